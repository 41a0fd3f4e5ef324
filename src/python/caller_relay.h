// CallerRelay: how one solve's native work and its calls into Python share
// the thread that called solve, so that the solve answers signals.
//
// The host runs signal handlers only on the main thread, and only when
// that thread looks. A solve that ran its native work on the main thread
// would not look while it waits in native code where no Python runs (a
// retry back-off, a verifier attempt, a portfolio join): Ctrl-C would wait
// for the wait. So on the main thread run() moves the work to a scoped
// worker thread, and the main thread waits for it with the interpreter
// lock released on an InterruptibleSemaphore, which a signal wakes as it
// wakes the Client's blocking calls (async_bridge.h). After every wake it
// runs the handlers (HostInterruption::check_signals); one that raises
// stops the solve, whose worker then unwinds on the cancelled token.
//
// The calls into Python that the worker makes come back to the waiting
// thread: the host's callbacks still run on the thread that called solve
// (its thread state, thread-locals and context variables, and the main
// thread's signal behaviour), one at a time, as before. Calls from the
// solve's other threads (portfolio branches) run on their own threads as
// before; the waiting thread looks at signals again after each. Running
// the callbacks on the worker instead would leave a chat that blocks (a
// socket read, a sleep) deaf to Ctrl-C: the host raises KeyboardInterrupt
// on the main thread only.
//
// Off the main thread signals are not the solve's business (the host never
// runs handlers there): run() does the work on the calling thread itself,
// with the lock released, and call() runs every call where it is made.
//
// Every call into Python goes through call(), which runs it inside a
// HostInterruption::Scope of the solve's record, and not at all once the
// record says stopped.
//
// A fork on the main thread inside the host's code that the waiting thread
// runs (a relayed call, a signal handler) leaves the child without the
// worker and the solve's other threads: in the child, run() throws
// ForkedChild as soon as that code returns, rather than wait for a worker
// that is not there. The parent's solve goes on. A fork inside a call that
// runs on one of the solve's own threads (off the main thread, or a
// portfolio branch) is not detected: the child goes on with that thread
// alone.
//
// Threads: the worker is a scoped thread per solve, joined before run()
// returns. What the relay costs is the wake-ups, two per relayed call and
// two per solve (bench/solve_threads.py); a thread kept between solves was
// measured no faster. No mutex of
// the relay is held while a call runs or while the interpreter lock is
// taken.
#pragma once

#include "python/py_ref.h"

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "python/host_interruption.h"

namespace pellrun::python {

class CallerRelay {
 public:
  // What run() throws in a forked child (see above), with its message.
  class ForkedChild : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  // `interruption` must outlive the relay.
  explicit CallerRelay(HostInterruption& interruption);
  ~CallerRelay();
  CallerRelay(const CallerRelay&) = delete;
  CallerRelay& operator=(const CallerRelay&) = delete;

  // Interpreter lock held, inside a module call; once per relay. Runs
  // work() to its end with the lock released, as described above, and
  // returns its result. An exception work() throws is thrown again here,
  // with the lock held, and so is ForkedChild. work must not touch Python
  // objects itself; it reaches Python only through call().
  template <class F>
  auto run(F&& work) -> std::invoke_result_t<F&> {
    std::optional<std::invoke_result_t<F&>> result;
    run_erased([&] { result.emplace(work()); });
    return std::move(*result);
  }

  // Without the interpreter lock, from any thread of the solve. Runs
  // `python_call` (which takes the lock itself, e.g. through PythonEntry)
  // inside a scope of the solve's record: on the thread waiting in run()
  // when called from run()'s worker, otherwise on this thread. False, and
  // nothing run, once the solve is stopped. An exception the call throws
  // is thrown again here.
  bool call(const std::function<void()>& python_call);

 private:
  struct Channel;  // what the waiting thread and the worker share

  void run_erased(const std::function<void()>& work);
  // The waiting thread's loop, until the work has finished (true) or this
  // turned out to be a forked child (false). Interpreter lock held on
  // entry and exit.
  bool serve();
  // The call in the record's scope, unless the solve is stopped.
  bool invoke(const std::function<void()>& python_call);

  HostInterruption& interruption_;
  // Made by run() on the main thread, before the worker starts; null
  // otherwise.
  std::unique_ptr<Channel> channel_;
};

}  // namespace pellrun::python
