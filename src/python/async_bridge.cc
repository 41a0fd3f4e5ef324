#include "python/async_bridge.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <optional>
#include <string_view>

#include "client/http/http_engine.h"
#include "python/call_boundary.h"
#include "python/interruptible_semaphore.h"

namespace pellrun::python {

namespace {

// Names and functions the awaitable path uses on every call, made once and
// kept for the process (the module lives in one interpreter).
struct BridgeNames {
  PyObject* done;
  PyObject* set_result;
  PyObject* set_exception;
  PyObject* cancelled;
  PyObject* call_soon_threadsafe;
  PyObject* context;
  PyObject* create_future;
  PyObject* add_done_callback;
  PyObject* get_running_loop;  // asyncio.get_running_loop
  PyObject* copy_context;      // contextvars.copy_context
  PyObject* set_future;        // the function below
};

PyObject* set_future(PyObject*, PyObject* args);
PyMethodDef kSetFutureDef = {"_pellrun_set_future", set_future, METH_VARARGS, nullptr};

PyObject* attribute_of(const char* module_name, const char* name) {
  PyRef module = PyRef::steal(PyImport_ImportModule(module_name));
  if (!module) return nullptr;
  return PyObject_GetAttrString(module.get(), name);
}

// nullptr with the exception set when they cannot be made. Interpreter
// lock held.
const BridgeNames* bridge_names() {
  static BridgeNames names{};
  static bool ready = false;
  if (ready) return &names;
  const auto intern = [](const char* text) { return PyUnicode_InternFromString(text); };
  BridgeNames made{intern("done"),          intern("set_result"),
                   intern("set_exception"), intern("cancelled"),
                   intern("call_soon_threadsafe"), intern("context"),
                   intern("create_future"), intern("add_done_callback"),
                   attribute_of("asyncio", "get_running_loop"), attribute_of("contextvars", "copy_context"),
                   PyCFunction_NewEx(&kSetFutureDef, nullptr, nullptr)};
  PyObject* all[] = {made.done, made.set_result, made.set_exception, made.cancelled, made.call_soon_threadsafe,
                     made.context, made.create_future, made.add_done_callback, made.get_running_loop,
                     made.copy_context, made.set_future};
  bool complete = true;
  for (PyObject* item : all) complete = complete && item != nullptr;
  if (!complete) {
    for (PyObject* item : all) Py_XDECREF(item);
    return nullptr;
  }
  names = made;
  ready = true;
  return &names;
}

// The boundary of a function that a call's event loop runs for the module
// (the setting of its outcome, the cancel when its future is cancelled).
// Once the interpreter is shutting down, the module refuses it
// (call_boundary), and whoever awaits the call goes with the process: it is
// then dropped quietly, as a setting for a closed loop is, rather than raise
// an error that only the loop would print.
template <class Body>
PyObject* loop_callback_boundary(Body&& body) {
  bool admitted = false;
  PyObject* result = call_boundary([&]() -> PyObject* {
    admitted = true;
    return body();
  });
  if (result != nullptr || admitted) return result;
  PyErr_Clear();  // the refusal's RuntimeError
  Py_RETURN_NONE;
}

// Runs on the future's loop: future.set_result(value) or
// future.set_exception(value), unless the future is already done.
PyObject* set_future(PyObject*, PyObject* args) {
  return loop_callback_boundary([&]() -> PyObject* {
    PyObject* future = nullptr;
    PyObject* ok = nullptr;
    PyObject* value = nullptr;
    if (!PyArg_UnpackTuple(args, "set_future", 3, 3, &future, &ok, &value)) return nullptr;
    const BridgeNames* names = bridge_names();
    if (names == nullptr) return nullptr;
    PyRef done = PyRef::steal(PyObject_CallMethodObjArgs(future, names->done, nullptr));
    if (!done) return nullptr;
    const int is_done = PyObject_IsTrue(done.get());
    if (is_done < 0) return nullptr;
    if (is_done) Py_RETURN_NONE;
    PyObject* method = PyObject_IsTrue(ok) ? names->set_result : names->set_exception;
    return PyObject_CallMethodObjArgs(future, method, value, nullptr);
  });
}

constexpr const char* kCapsuleName = "pellrun.call_canceller";

void free_canceller_capsule(PyObject* capsule) {
  delete static_cast<std::shared_ptr<CallCanceller>*>(PyCapsule_GetPointer(capsule, kCapsuleName));
}

PyObject* cancel_if_cancelled(PyObject* capsule, PyObject* future) {
  return loop_callback_boundary([&]() -> PyObject* {
    auto* canceller = static_cast<std::shared_ptr<CallCanceller>*>(PyCapsule_GetPointer(capsule, kCapsuleName));
    if (canceller == nullptr) return nullptr;
    const BridgeNames* names = bridge_names();
    if (names == nullptr) return nullptr;
    PyRef cancelled = PyRef::steal(PyObject_CallMethodObjArgs(future, names->cancelled, nullptr));
    if (!cancelled) return nullptr;
    const int yes = PyObject_IsTrue(cancelled.get());
    if (yes < 0) return nullptr;
    if (yes) (*canceller)->cancel();
    Py_RETURN_NONE;
  });
}

PyMethodDef kCancelDef = {"_pellrun_cancel_call", cancel_if_cancelled, METH_O, nullptr};

// The refusal of a wait on the HTTP engine's I/O thread (see the header).
// False with the exception set there.
bool waiting_allowed(const client::Client& client) {
  auto allowed = client.check_blocking_allowed();
  if (allowed) return true;
  BindingError::from_client_error(allowed.error()).into_pending().raise();
  return false;
}

// A blocking call that the process forked under, inside the loop its
// thread ran (HttpEngine::lead_while_waiting), in the child.
constexpr std::string_view kForkedInFlight =
    "request failed: the process forked inside the HTTP loop while this call was in flight; the call stays with "
    "the parent process";

// The child's copy of a thread that led the HTTP loop, forked inside a
// completion it delivered in a state of its own (no other thread could be
// started): the host deleted the thread's own state, with the Python frames
// of this very call. The copy never goes back to them: it ends here, as the
// copy of the engine's own thread does, and the child ends with its last
// thread. Nothing it unwinds touches Python.
[[noreturn]] void end_forked_copy_of_leading_thread() {
  this_thread().ending = true;
  pthread_exit(nullptr);
}

PyObject* refuse_after_shutdown() {
  PyErr_SetString(PyExc_RuntimeError, "the interpreter is shutting down; no new chat call can start");
  return nullptr;
}

// Schedules set_future(future, ok, value) on `loop` with
// loop.call_soon_threadsafe, in `context`. False with the exception set
// when that fails. Interpreter lock held.
bool schedule_set_future(PyObject* loop, PyObject* future, PyObject* context, bool ok, PyObject* value) {
  const BridgeNames* names = bridge_names();
  if (names == nullptr) return false;
  PyRef call_soon = PyRef::steal(PyObject_GetAttr(loop, names->call_soon_threadsafe));
  if (!call_soon) return false;
  PyRef args = PyRef::steal(PyTuple_Pack(4, names->set_future, future, ok ? Py_True : Py_False, value));
  if (!args) return false;
  PyRef kwargs = PyRef::steal(PyDict_New());
  if (!kwargs || PyDict_SetItem(kwargs.get(), names->context, context) != 0) return false;
  PyRef result = PyRef::steal(PyObject_Call(call_soon.get(), args.get(), kwargs.get()));
  return static_cast<bool>(result);
}

// Completes a host asyncio future on its loop (the awaitable call).
class HostFutureCompletion final : public FutureCompletion,
                                   public std::enable_shared_from_this<HostFutureCompletion> {
 public:
  // Interpreter lock held; takes new references to the three objects.
  HostFutureCompletion(PyObject* loop, PyObject* future, PyObject* context);
  ~HostFutureCompletion() override;

  void complete(Outcome outcome) override;

 private:
  // Enters Python on this thread and hands the outcome to the future's loop.
  void deliver(Outcome outcome);

  std::mutex mu_;
  bool done_ = false;
  PyObject* loop_;
  PyObject* future_;
  PyObject* context_;
};

HostFutureCompletion::HostFutureCompletion(PyObject* loop, PyObject* future, PyObject* context)
    : loop_(loop), future_(future), context_(context) {
  Py_INCREF(loop_);
  Py_INCREF(future_);
  Py_INCREF(context_);
}

HostFutureCompletion::~HostFutureCompletion() {
  if (ExitGate::shutting_down()) return;  // the process is ending: keep them
  release_later(loop_);
  release_later(future_);
  release_later(context_);
}

void HostFutureCompletion::complete(Outcome outcome) {
  {
    std::lock_guard lock(mu_);
    if (done_) return;
    done_ = true;
  }
  // A thread that leads the engine's loop (a blocking caller's) would enter
  // Python in its own thread state, which is its caller's: an exception
  // pending for that caller would be raised in the delivery instead, and
  // the caller's depth of calls would count against it. The delivery goes
  // to an I/O thread of the engine's own instead.
  std::function<void()> deliver = [self = shared_from_this(), outcome = std::move(outcome)]() mutable {
    self->deliver(std::move(outcome));
  };
  if (!client::HttpEngine::post_off_leading_thread(deliver)) deliver();
}

void HostFutureCompletion::deliver(Outcome outcome) {
  // Completions run on the HTTP engine's I/O thread, which keeps its thread
  // state from one to the next until its loop ends (see
  // let_go_of_the_completion_thread_state). On a thread that leads the
  // loop, where no thread could be started for it, the completion enters
  // in a state of its own: the thread's own is its blocking caller's. A
  // fork does not wait for this one: the forking thread may hold the
  // interpreter lock this waits for.
  const client::HttpEngine::OutsideWait outside;
  const PythonEntry entry(client::HttpEngine::on_leading_thread() ? PythonEntry::ThreadState::kOwn
                                                                  : PythonEntry::ThreadState::kKeep);
  if (!entry.entered()) {
    loop_ = future_ = context_ = nullptr;  // deliberately kept: see the header
    return;
  }
  PyRef loop = PyRef::steal(loop_);
  PyRef future = PyRef::steal(future_);
  PyRef context = PyRef::steal(context_);
  loop_ = future_ = context_ = nullptr;
  bool ok = outcome.has_value();
  PyRef value;
  if (ok) {
    value = PyRef::steal(PyUnicode_FromStringAndSize(outcome->data(), static_cast<Py_ssize_t>(outcome->size())));
  } else {
    value = outcome.error().to_exception();
  }
  if (!value) {
    // The outcome could not be made (out of memory): the future fails with
    // that error rather than never completing.
    PyObject *type, *val, *tb;
    PyErr_Fetch(&type, &val, &tb);
    PyErr_NormalizeException(&type, &val, &tb);
    Py_XDECREF(type);
    Py_XDECREF(tb);
    value = PyRef::steal(val);
    ok = false;
  }
  if (value && schedule_set_future(loop.get(), future.get(), context.get(), ok, value.get())) return;
  if (PyErr_Occurred() == nullptr) return;
  PyObject *type, *val, *tb;
  PyErr_Fetch(&type, &val, &tb);
  // A closed loop refuses new callbacks: its caller has gone, and the
  // outcome has nobody to go to.
  PyRef closed = PyRef::steal(PyObject_CallMethod(loop.get(), "is_closed", nullptr));
  const bool loop_closed = closed && PyObject_IsTrue(closed.get()) == 1;
  PyErr_Clear();
  if (loop_closed) {
    Py_XDECREF(type);
    Py_XDECREF(val);
    Py_XDECREF(tb);
    return;
  }
  // Anything else that failed the delivery (an exception the host raised
  // in this thread meanwhile, a loop that refused the callback once, no
  // memory) becomes the future's exception, so that its caller does not
  // wait for an answer that was lost. Only a loop that takes no callback
  // at all leaves the error to be reported here.
  PyErr_NormalizeException(&type, &val, &tb);
  if (val != nullptr && tb != nullptr) PyException_SetTraceback(val, tb);
  Py_XDECREF(type);
  Py_XDECREF(tb);
  PyRef error = PyRef::steal(val);
  if (error && schedule_set_future(loop.get(), future.get(), context.get(), false, error.get())) return;
  if (PyErr_Occurred() != nullptr) PyErr_WriteUnraisable(loop.get());
}

// A child forked on a thread other than the main one ends once its last
// thread has ended, and an awaitable call may still complete after that.
// Its completion must not make a thread state then: with no other state
// left in the interpreter, CPython 3.11 and 3.12 reuse the interpreter's
// first one, which the main thread of the parent left marked as in use,
// and end the process ("init_threadstate: thread state already
// initialized"). So in such a process the first awaitable call makes a
// spare state, which no thread uses and which stays for the process's life:
// the interpreter always has a state, and a completion that enters after
// the last thread has ended makes its own beside it (and finds a closed
// loop, or one that nobody runs). A process that has its main thread has
// that thread's state until it finalizes, and needs none.
std::atomic<bool> g_off_main_thread{false};    // this process is such a child
thread_local bool t_forking_off_main = false;  // the forking thread's view, for the child
PyThreadState* g_spare_state = nullptr;        // interpreter lock

void note_fork_thread() {
  t_forking_off_main = g_off_main_thread.load(std::memory_order_relaxed) || ::gettid() != ::getpid();
}

// On the child's one thread. The parent's spare state, if any, is not the
// child's (the host deletes the states of the threads the child lacks).
void note_forked_child() {
  g_off_main_thread.store(t_forking_off_main, std::memory_order_relaxed);
  g_spare_state = nullptr;
}

// Interpreter lock held. False with the exception set when no state can
// be made.
bool keep_a_spare_thread_state() {
  if (g_spare_state != nullptr || !g_off_main_thread.load(std::memory_order_relaxed)) return true;
  g_spare_state = PyThreadState_New(PyInterpreterState_Get());
  if (g_spare_state != nullptr) return true;
  PyErr_NoMemory();
  return false;
}

}  // namespace

bool install_completion_fork_handler() {
  static bool installed = false;  // guarded by the interpreter lock
  if (installed) return true;
  if (const int failed = pthread_atfork(note_fork_thread, nullptr, note_forked_child); failed != 0) {
    PyErr_SetString(PyExc_OSError, "could not register the awaitable calls' fork handler");
    return false;
  }
  installed = true;
  return true;
}

void let_go_of_the_completion_thread_state() {
  if (this_thread().kept_state == nullptr) return;
  const client::HttpEngine::OutsideWait outside;  // as for a completion
  PythonEntry entry(PythonEntry::ThreadState::kKeep);
  if (entry.entered()) entry.let_go_of_kept_state();
}

void CallCanceller::set(client::CallHandle handle) {
  std::lock_guard lock(mu_);
  handle_ = std::move(handle);
  has_handle_ = true;
  if (cancelled_) handle_.cancel();
}

void CallCanceller::cancel() {
  std::lock_guard lock(mu_);
  cancelled_ = true;
  if (has_handle_) handle_.cancel();
}

PyRef make_cancel_callback(std::shared_ptr<CallCanceller> canceller) {
  auto* holder = new std::shared_ptr<CallCanceller>(std::move(canceller));
  PyRef capsule = PyRef::steal(PyCapsule_New(holder, kCapsuleName, free_canceller_capsule));
  if (!capsule) {
    delete holder;
    return {};
  }
  return PyRef::steal(PyCFunction_NewEx(&kCancelDef, capsule.get(), nullptr));
}

namespace {

// Runs loop.run_until_complete(loop.<method>()). On failure the coroutine
// is closed (it never ran) and the exception is left set.
bool run_loop_method(PyObject* loop, const char* method) {
  PyRef coro = PyRef::steal(PyObject_CallMethod(loop, method, nullptr));
  if (!coro) return false;
  PyRef done = PyRef::steal(PyObject_CallMethod(loop, "run_until_complete", "O", coro.get()));
  if (done) return true;
  PyObject *type, *value, *traceback;
  PyErr_Fetch(&type, &value, &traceback);
  PyRef closed = PyRef::steal(PyObject_CallMethod(coro.get(), "close", nullptr));
  PyErr_Clear();
  PyErr_Restore(type, value, traceback);
  return false;
}

// shutdown_asyncgens, shutdown_default_executor (when present), close. Every
// step is tried; the first failure is left set and reported.
bool close_loop(PyObject* loop) {
  PyObject *type = nullptr, *value = nullptr, *traceback = nullptr;
  const auto keep_first_failure = [&] {
    if (type == nullptr) {
      PyErr_Fetch(&type, &value, &traceback);
    } else {
      PyErr_Clear();
    }
  };
  if (!run_loop_method(loop, "shutdown_asyncgens")) keep_first_failure();
  const int has = PyObject_HasAttrString(loop, "shutdown_default_executor");
  if (has && !run_loop_method(loop, "shutdown_default_executor")) keep_first_failure();
  PyRef closed = PyRef::steal(PyObject_CallMethod(loop, "close", nullptr));
  if (!closed) keep_first_failure();
  if (type == nullptr) return true;
  PyErr_Restore(type, value, traceback);
  return false;
}

struct PreparedFuture {
  PyRef future;
  std::shared_ptr<CallCanceller> canceller;
  std::shared_ptr<FutureCompletion> completion;
};

// A future on `loop` with the cancel callback, and its completion.
bool prepare_future(const BridgeNames& names, PyObject* loop, PreparedFuture& out) {
  PyRef context = PyRef::steal(PyObject_CallNoArgs(names.copy_context));
  if (!context) return false;
  PyRef future = PyRef::steal(PyObject_CallMethodObjArgs(loop, names.create_future, nullptr));
  if (!future) return false;
  auto canceller = std::make_shared<CallCanceller>();
  PyRef callback = make_cancel_callback(canceller);
  if (!callback) return false;
  PyRef added = PyRef::steal(PyObject_CallMethodObjArgs(future.get(), names.add_done_callback, callback.get(), nullptr));
  if (!added) return false;
  out.completion = std::make_shared<HostFutureCompletion>(loop, future.get(), context.get());
  out.future = std::move(future);
  out.canceller = std::move(canceller);
  return true;
}

// The future a blocking call waits on: the outcome and a semaphore posted
// once it is in. The semaphore's wait gives way to signals, so the waiter
// can run the Python handlers at once (interruptible_semaphore.h).
class NativeFuture final : public FutureCompletion {
 public:
  void complete(Outcome outcome) noexcept override {
    {
      std::lock_guard lock(mu_);
      if (outcome_) return;
      outcome_.emplace(std::move(outcome));
    }
    ready_.post();
  }

  // Waits for the outcome with the interpreter lock released. True once it
  // is in; false with the exception set when a signal handler raised.
  // Interpreter lock held.
  bool wait() {
    for (;;) {
      auto wake = InterruptibleSemaphore::Wake::Failed;
      {
        ReleasedInterpreterLock released;
        wake = ready_.wait();
      }
      if (wake == InterruptibleSemaphore::Wake::Posted) return true;
      if (wake == InterruptibleSemaphore::Wake::Failed) throw NativePanic("waiting for a blocking call failed");
      // Runs the Python handlers of the signals that arrived (on the main
      // thread; elsewhere a no-op, and the wait goes on).
      if (PyErr_CheckSignals() < 0) return false;
    }
  }

  // Whether the outcome is in. Any thread.
  bool ready() {
    std::lock_guard lock(mu_);
    return outcome_.has_value();
  }

  // The outcome; only after wait() returned true.
  Outcome take() {
    std::lock_guard lock(mu_);
    return std::move(*outcome_);
  }

 private:
  InterruptibleSemaphore ready_;
  std::mutex mu_;
  std::optional<Outcome> outcome_;  // guarded by mu_; set once
};

// The host refuses to run an event loop in a thread where one is running;
// a blocking call there raises the host's own error. Asked of a new loop
// that runs a cancelled future, so nothing is started, and closed again.
PyObject* refuse_inside_running_loop(PyObject* asyncio) {
  PyRef loop = PyRef::steal(PyObject_CallMethod(asyncio, "new_event_loop", nullptr));
  if (!loop) return nullptr;
  PyObject* result = nullptr;
  PyRef future = PyRef::steal(PyObject_CallMethod(loop.get(), "create_future", nullptr));
  if (future) {
    PyRef cancelled = PyRef::steal(PyObject_CallMethod(future.get(), "cancel", nullptr));
    if (!cancelled) PyErr_Clear();
    result = PyObject_CallMethod(loop.get(), "run_until_complete", "O", future.get());
  }
  PyObject *type = nullptr, *value = nullptr, *traceback = nullptr;
  if (result == nullptr) PyErr_Fetch(&type, &value, &traceback);
  if (!close_loop(loop.get())) {
    Py_XDECREF(result);
    Py_XDECREF(type);
    Py_XDECREF(value);
    Py_XDECREF(traceback);
    return nullptr;
  }
  if (result == nullptr) {
    PyErr_Restore(type, value, traceback);
    return nullptr;
  }
  // A cancelled future has no result, so run_until_complete always raises
  // (CancelledError where a host lets loops nest); should it not, the call
  // is still not made here.
  Py_DECREF(result);
  PyErr_SetString(PyExc_RuntimeError, "a blocking chat call cannot run inside a running event loop");
  return nullptr;
}

// asyncio._get_running_loop, looked up once asyncio is imported: the loop
// running in this thread, or None. Nothing is imported here: no loop runs
// before asyncio is imported whole, and an import inside a blocking call
// could leave a forked child stuck for good (the module lock of an import
// that another thread is making at the fork stays taken in the child).
// Interpreter lock held.
PyObject* running_loop(PyObject*& asyncio_out) {
  static PyObject* asyncio = nullptr;  // kept for the process
  static PyObject* get_running = nullptr;
  if (get_running == nullptr) {
    PyObject* modules = PySys_GetObject("modules");  // borrowed
    PyRef module = modules != nullptr ? PyRef::steal(PyMapping_GetItemString(modules, "asyncio")) : PyRef();
    PyRef getter = module ? PyRef::steal(PyObject_GetAttrString(module.get(), "_get_running_loop")) : PyRef();
    if (!getter) {
      // Not imported, or still being imported by another thread.
      PyErr_Clear();
      Py_RETURN_NONE;
    }
    asyncio = module.release();
    get_running = getter.release();
  }
  asyncio_out = asyncio;
  return PyObject_CallNoArgs(get_running);
}

}  // namespace

PyObject* run_blocking(const client::Client& client,
                       const std::function<client::CallHandle(std::shared_ptr<FutureCompletion>)>& start) {
  if (ExitGate::shutting_down()) return refuse_after_shutdown();
  if (!waiting_allowed(client)) return nullptr;
  PyObject* asyncio = nullptr;
  PyRef running = PyRef::steal(running_loop(asyncio));
  if (!running) return nullptr;
  if (running.get() != Py_None) return refuse_inside_running_loop(asyncio);

  auto future = std::make_shared<NativeFuture>();
  // The interpreter's exit waits for this thread: the shutdown cancels the
  // call (at once when it has begun already).
  auto canceller = std::make_shared<CallCanceller>();
  const core::CancellationCallback on_shutdown =
      ExitGate::shutdown_token().on_cancel([canceller] { canceller->cancel(); });
  if (on_finalizing_thread()) {
    // The main thread waits on the semaphore alone: a signal wakes it there,
    // and its handlers run at once.
    canceller->set(start(future));
  } else {
    // Elsewhere the thread runs the HTTP engine's loop while it waits, when
    // no thread runs it (http_engine.h): the call then starts no thread.
    bool may_complete = true;
    without_interpreter_lock([&] {
      may_complete = client::HttpEngine::shared()->lead_while_waiting([&] { canceller->set(start(future)); },
                                                                      [&] { return future->ready(); });
      if (this_thread().own_state_gone) end_forked_copy_of_leading_thread();
    });
    // On the child's copy of a thread that led the loop when a native
    // callback forked, the call stays the parent's.
    if (!may_complete) future->complete(std::unexpected(PendingError(PendingError::Kind::RuntimeError,
                                                                     std::string(kForkedInFlight))));
  }
  if (!future->wait()) {
    // Interrupted: the call is abandoned; its outcome, when it still comes,
    // goes nowhere.
    canceller->cancel();
    return nullptr;
  }
  Outcome outcome = future->take();
  if (!outcome) {
    outcome.error().raise();
    return nullptr;
  }
  return PyUnicode_FromStringAndSize(outcome->data(), static_cast<Py_ssize_t>(outcome->size()));
}

PyObject* start_awaitable(const client::Client& client,
                          const std::function<client::CallHandle(std::shared_ptr<FutureCompletion>)>& start) {
  if (ExitGate::shutting_down()) return refuse_after_shutdown();
  const BridgeNames* names = bridge_names();
  if (names == nullptr) return nullptr;
  PyRef loop = PyRef::steal(PyObject_CallNoArgs(names->get_running_loop));
  if (!loop) return nullptr;
  // A loop running on the I/O thread holds it while it waits for the future.
  if (!waiting_allowed(client)) return nullptr;
  if (!keep_a_spare_thread_state()) return nullptr;
  PreparedFuture prepared;
  if (!prepare_future(*names, loop.get(), prepared)) return nullptr;
  prepared.canceller->set(start(prepared.completion));
  return prepared.future.release();
}

}  // namespace pellrun::python
