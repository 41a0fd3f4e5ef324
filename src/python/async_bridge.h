// The bridge between native chat calls, which complete on the HTTP engine's
// I/O thread, and host asyncio futures.
//
// FutureCompletion holds a future, its loop and the context copy in which
// the completion runs. complete() may be called on any thread without the
// interpreter lock: it enters Python through a PythonEntry (unless the
// interpreter is shutting down), and schedules setting the future's result
// or exception on the future's loop with call_soon_threadsafe. A future
// that is already done (cancelled) is left alone; a loop that is already
// closed is skipped quietly.
//
// Interpreter shutdown (python_entry.h): a completion that finds the exit
// gate closed drops its outcome and deliberately keeps its references (the
// process is ending). New calls after the gate closed are refused with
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

class FutureCompletion {
 public:
  // Interpreter lock held; takes new references to the three objects.
  FutureCompletion(PyObject* loop, PyObject* future, PyObject* context);
  ~FutureCompletion();
  FutureCompletion(const FutureCompletion&) = delete;
  FutureCompletion& operator=(const FutureCompletion&) = delete;

  // Any thread, without the interpreter lock. The first call counts.
  void complete(Outcome outcome) noexcept;

 private:
  std::mutex mu_;
  bool done_ = false;
  PyObject* loop_;
  PyObject* future_;
  PyObject* context_;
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

// The blocking run: a new event loop, a future on it with the cancel
// callback, `start` (which starts the native call and returns its handle),
// run_until_complete, then shutdown_asyncgens, shutdown_default_executor
// (when the loop has it) and close, whatever the outcome. Returns the
// future's result or nullptr with the call's exception (or the closing
// failure, which takes precedence) set. Interpreter lock held.
PyObject* run_blocking(const std::function<client::CallHandle(std::shared_ptr<FutureCompletion>)>& start);

// The awaitable form: a future on the running loop (the host's RuntimeError
// without one), the cancel callback registered, the call started at once.
PyObject* start_awaitable(const std::function<client::CallHandle(std::shared_ptr<FutureCompletion>)>& start);

}  // namespace pellrun::python
