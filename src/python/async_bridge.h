// The bridge between native chat calls, which complete on the HTTP engine's
// I/O thread, and the Python callers that wait for them.
//
// A call's starter is handed a FutureCompletion and calls complete() once
// with the outcome, on any thread, without the interpreter lock. Two kinds
// of future stand behind it:
//
// - the blocking calls (create, stream_sync) wait on a native future: the
//   outcome is stored and the caller, which waits with the interpreter lock
//   released, is woken. The I/O thread never enters Python for them. Off
//   the main thread, a caller that finds no I/O thread running runs the
//   engine's loop itself while it waits (HttpEngine::lead_while_waiting),
//   so that its call starts no thread, and returns once its call is done,
//   whatever it carried; while another thread leads the loop, it waits for
//   its call inside the engine, which may hand it the loop. The main thread
//   leaves that to the I/O thread, so that its wait stays open to signals
//   (where no thread can be started for it, its call fails at once). The
//   wait behaves as the host's own blocking waits do: other Python threads
//   run meanwhile, and on the main thread a signal runs its Python handler
//   at once; a handler that raises (KeyboardInterrupt) abandons the call.
//   A blocking call from a thread whose host event loop is running is
//   refused with the host's own RuntimeError before anything starts, as the
//   host refuses to run a second loop in that thread.
//
// - the awaitable call (create_async) completes a host asyncio future: the
//   completion enters Python through a PythonEntry (unless the interpreter
//   is shutting down) and schedules setting the future's result or
//   exception on the future's loop with call_soon_threadsafe, in the
//   context copied when the call started. A future that is already done
//   (cancelled) is left alone; a loop that is already closed is skipped
//   quietly, and so is what the loop runs for the call (the setting, or the
//   cancel of a cancelled future) once the interpreter is shutting down.
//   The completion enters Python on an I/O thread of the engine's own: one
//   that comes on a thread that leads the loop, whose thread state is its
//   blocking caller's, is handed to such a thread
//   (HttpEngine::post_off_leading_thread). Only where no thread can be
//   started then (the process's thread limit reached) is it delivered on
//   the leading thread, in a thread state made for the delivery
//   (PythonEntry::ThreadState::kOwn): an exception pending for the leading
//   thread stays its own, and the answer reaches its caller. A call that no thread can run at all completes at once, on the
//   calling thread inside create_async: its future holds the RuntimeError.
//   A delivery that fails all the same (an exception the host raised in
//   that thread meanwhile, a loop that refused the callback) sets that
//   error on the future instead, so its caller never waits for an answer
//   that was lost; only a loop that takes no callback at all leaves it to
//   sys.unraisablehook, and its caller waits for ever. In a child forked
//   on a thread other than the main one, the first awaitable call leaves a
//   spare thread state in the interpreter, so that a completion that comes
//   after the child's last thread has ended never makes the interpreter's
//   first one (async_bridge.cc).
//
// Python code can run on the HTTP engine's I/O thread itself (a custom
// loop's call_soon_threadsafe, which an awaitable's completion calls
// there). A call that waits there, blocking or awaited by a loop running on
// that thread, would wait for an outcome only that thread can deliver: it
// is refused before anything starts, with the ValueError of the client's
// own refusal (Client::check_blocking_allowed). A child forked there is a
// copy of that thread: once the code returns, the copy leaves the parent's
// loop and ends (http_engine.h). So does the copy of a thread that leads
// the loop, forked inside a completion it delivered where no thread could
// be started: the host keeps only the delivery's state in the child, not
// the thread's own, to which the copy could not go back.
//
// Interpreter shutdown (exit_gate.h): a blocking call in flight when the
// shutdown begins is cancelled (its thread is inside the module, and the
// exit waits for it); an awaitable's call is abandoned when the gate stops
// the HTTP engine, and a completion that comes after the gate began to
// close drops its outcome and deliberately keeps its references (the
// process is ending). New calls from then on are refused with
// RuntimeError.
#pragma once

#include "python/py_ref.h"

#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "client/http/client.h"
#include "python/binding_error.h"
#include "python/python_entry.h"

namespace pellrun::python {

using Outcome = std::expected<std::string, PendingError>;

// Receives the outcome of one native call. complete() may be called on any
// thread, without the interpreter lock; the first call counts, later ones
// are ignored.
class FutureCompletion {
 public:
  FutureCompletion() = default;
  virtual ~FutureCompletion() = default;
  FutureCompletion(const FutureCompletion&) = delete;
  FutureCompletion& operator=(const FutureCompletion&) = delete;

  // Not noexcept: a completion that enters Python may meet the host ending
  // its thread (exit_gate.h).
  virtual void complete(Outcome outcome) = 0;
};

// Cancels a native call once its handle is known; a cancel that comes
// before the handle is applied when the handle arrives. Thread-safe.
class CallCanceller {
 public:
  void set(client::CallHandle handle);
  void cancel();

 private:
  std::mutex mu_;
  client::CallHandle handle_;
  bool has_handle_ = false;
  bool cancelled_ = false;
};

// A callable for future.add_done_callback: cancels the call when the future
// was cancelled. Interpreter lock held.
PyRef make_cancel_callback(std::shared_ptr<CallCanceller> canceller);

// The blocking run: `start` starts the native call (and returns its handle)
// with a completion that fills a native future, which the caller waits for
// with the interpreter lock released. Returns the call's text, or nullptr
// with the exception set: the call's, a signal handler's (the call is then
// cancelled and abandoned), the host's RuntimeError when an event loop
// runs in this thread, or the refusal above on the HTTP engine's I/O
// thread (nothing is started in either case). `client` is the one `start`
// calls. Interpreter lock held.
PyObject* run_blocking(const client::Client& client,
                       const std::function<client::CallHandle(std::shared_ptr<FutureCompletion>)>& start);

// The awaitable form: a future on the running loop (the host's RuntimeError
// without one; the refusal on the HTTP engine's I/O thread when that loop
// runs there), the cancel callback registered, the call started at once.
PyObject* start_awaitable(const client::Client& client,
                          const std::function<client::CallHandle(std::shared_ptr<FutureCompletion>)>& start);

// Registers, once, the fork handler that tells a child forked on a thread
// other than the main one, where an awaitable call keeps a spare thread
// state (async_bridge.cc). Interpreter lock held. False with an exception
// set on failure.
bool install_completion_fork_handler();

// The HTTP engine's loop-ending hook (HttpEngine::set_loop_ending_hook): on
// the I/O thread, whose loop is about to end, deletes the thread state that
// awaitable completions keep there. Nothing when the thread keeps none, or
// when the interpreter is shutting down (it deletes the state itself).
void let_go_of_the_completion_thread_state();

}  // namespace pellrun::python
