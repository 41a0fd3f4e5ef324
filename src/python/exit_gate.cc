#include "python/exit_gate.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "client/http/http_engine.h"
#include "python/call_boundary.h"
#include "python/interruptible_semaphore.h"

namespace pellrun::python {

namespace {

// This process's shutdown token; never destroyed (threads may look at it
// until the process ends).
const core::CancellationToken* g_shutdown = new core::CancellationToken();

// Posted by every thread that leaves the module while the gate closes; the
// closer waits on it. Never destroyed, as the token.
InterruptibleSemaphore& closer_wake() {
  static InterruptibleSemaphore& wake = *new InterruptibleSemaphore();
  return wake;
}

PyObject* exit_hook(PyObject*, PyObject*) {
  return call_boundary([]() -> PyObject* {
    ExitGate::close_and_wait();
    Py_RETURN_NONE;
  });
}

PyMethodDef kExitHookDef = {"_pellrun_exit_hook", exit_hook, METH_NOARGS,
                            "Waits for the threads inside pellrun before the interpreter finalizes."};

// Flushes the host's standard streams, then C's. Interpreter lock held.
void flush_standard_streams() {
  for (const char* name : {"stderr", "stdout"}) {
    PyObject* stream = PySys_GetObject(name);  // borrowed
    if (stream == nullptr || stream == Py_None) continue;
    PyRef flushed = PyRef::steal(PyObject_CallMethod(stream, "flush", nullptr));
    if (!flushed) PyErr_Clear();
  }
  std::fflush(nullptr);
}

// Writes `line` to the host's sys.stderr, or straight to descriptor 2 when
// that fails. Interpreter lock held.
void write_to_stderr(const std::string& line) {
  PyObject* stream = PySys_GetObject("stderr");  // borrowed
  if (stream != nullptr && stream != Py_None) {
    PyRef written = PyRef::steal(PyObject_CallMethod(stream, "write", "s", line.c_str()));
    if (written) return;
    PyErr_Clear();
  }
  [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, line.data(), line.size());
}

// Ends the process for the exception a signal handler raised while the
// closer waited for `threads` threads: names it on stderr, flushes the
// standard streams and ends the process without finishing the exit (the
// threads it waited for are still inside the module). Interpreter lock
// held, the exception set.
[[noreturn]] void end_interrupted_exit(std::uint32_t threads) {
  PyObject *type = nullptr, *value = nullptr, *traceback = nullptr;
  PyErr_Fetch(&type, &value, &traceback);
  PyErr_NormalizeException(&type, &value, &traceback);
  const bool interrupt = type != nullptr && PyErr_GivenExceptionMatches(type, PyExc_KeyboardInterrupt);
  int status = 1;
  if (type != nullptr && PyErr_GivenExceptionMatches(type, PyExc_SystemExit)) {
    status = 0;
    PyRef code = value != nullptr ? PyRef::steal(PyObject_GetAttrString(value, "code")) : PyRef();
    if (code && code.get() != Py_None) {
      const long number = PyLong_Check(code.get()) ? PyLong_AsLong(code.get()) : 1;
      status = PyErr_Occurred() != nullptr ? 1 : static_cast<int>(number & 0xff);
    }
    PyErr_Clear();
  }
  std::string name = "an exception";
  if (type != nullptr) {
    PyRef text = PyRef::steal(PyObject_GetAttrString(type, "__name__"));
    const char* utf8 = text ? PyUnicode_AsUTF8AndSize(text.get(), nullptr) : nullptr;
    if (utf8 != nullptr) name = utf8;
    PyErr_Clear();
  }
  flush_standard_streams();
  write_to_stderr("pellrun: interrupted (" + name + ") while the interpreter's exit waited for " +
                  std::to_string(threads) + (threads == 1 ? " thread" : " threads") +
                  " still inside pellrun; the process ends now\n");
  flush_standard_streams();
  if (interrupt) {
    // As the host itself ends on an uncaught KeyboardInterrupt: by the
    // signal, with its default action.
    ::signal(SIGINT, SIG_DFL);
    sigset_t interrupt_only;
    sigemptyset(&interrupt_only);
    sigaddset(&interrupt_only, SIGINT);
    pthread_sigmask(SIG_UNBLOCK, &interrupt_only, nullptr);
    ::kill(::getpid(), SIGINT);
    status = 128 + SIGINT;
  }
  std::_Exit(status);
}

}  // namespace

// A forked child has only the thread that forked: the gate counts that one
// alone, and the registrations of the others, which the child does not
// have, must never run there (a fresh token, cancelled when the gate was
// already closing).
void forget_other_threads_in_child() {
  const ThreadPresence& thread = this_thread();
  const bool inside = thread.inside > 0;
  const std::uint32_t shutting_down = ExitGate::callbacks_.load(std::memory_order_relaxed) & ExitGate::kShuttingDown;
  ExitGate::calls_.store(inside && thread.entry == ThreadPresence::Entry::kModuleCall ? 1 : 0,
                         std::memory_order_relaxed);
  ExitGate::callbacks_.store(shutting_down | (inside && thread.entry == ThreadPresence::Entry::kHostCallback ? 1 : 0),
                             std::memory_order_relaxed);
  g_shutdown = new core::CancellationToken();
  if (shutting_down != 0) g_shutdown->cancel();
}

bool ExitGate::install() {
  static bool installed = false;  // guarded by the interpreter lock
  if (installed) return true;
  closer_wake();  // made now: making it later may fail
  PyRef atexit = PyRef::steal(PyImport_ImportModule("atexit"));
  if (!atexit) return false;
  PyRef hook = PyRef::steal(PyCFunction_NewEx(&kExitHookDef, nullptr, nullptr));
  if (!hook) return false;
  PyRef registered = PyRef::steal(PyObject_CallMethod(atexit.get(), "register", "O", hook.get()));
  if (!registered) return false;
  if (const int failed = pthread_atfork(nullptr, nullptr, forget_other_threads_in_child); failed != 0) {
    PyErr_SetString(PyExc_OSError, "could not register the exit gate's fork handler");
    return false;
  }
  installed = true;
  return true;
}

bool ExitGate::admit_nested_callback(const ThreadPresence& thread) noexcept {
  return thread.closer || !shutting_down();
}

bool ExitGate::enter_as_callback(const ThreadPresence& thread) noexcept {
  std::uint32_t gate = callbacks_.load(std::memory_order_acquire);
  do {
    if ((gate & kShuttingDown) != 0 && !thread.closer) return false;
  } while (!callbacks_.compare_exchange_weak(gate, gate + 1, std::memory_order_acq_rel, std::memory_order_acquire));
  return true;
}

void ExitGate::wake_closer() noexcept { closer_wake().post(); }

const core::CancellationToken& ExitGate::shutdown_token() noexcept { return *g_shutdown; }

namespace {

// PyEval_RestoreThread, marked on the thread: once the interpreter
// finalizes, the host ends every thread but its own in that wait.
void restore_thread(ThreadPresence& thread, PyThreadState* state) {
  thread.ending = true;  // stays set if the host ends the thread here
  PyEval_RestoreThread(state);
  thread.ending = false;
}

}  // namespace

void ExitGate::take_lock_back(PyThreadState* state) {
  ThreadPresence& thread = this_thread();
  if (thread.inside > 0 || thread.closer) {
    restore_thread(thread, state);
    return;
  }
  const Inside inside(Admission::kHostCallback);
  if (!inside.admitted()) {
    for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
  }
  restore_thread(thread, state);
}

void ExitGate::close_and_wait() {
  ThreadPresence& thread = this_thread();
  thread.closer = true;
  // The hook runs inside its own module call: that one is the closer's.
  const bool own_call = thread.inside > 0 && thread.entry == ThreadPresence::Entry::kModuleCall;
  const bool own_callback = thread.inside > 0 && thread.entry == ThreadPresence::Entry::kHostCallback;
  callbacks_.fetch_or(kShuttingDown, std::memory_order_acq_rel);
  shutdown_token().cancel();
  for (;;) {
    const std::uint32_t threads =
        static_cast<std::uint32_t>(calls_.load(std::memory_order_acquire) - (own_call ? 1 : 0)) +
        (callbacks_.load(std::memory_order_acquire) & kCallbacksInside) - (own_callback ? 1 : 0);
    if (threads == 0) break;
    auto wake = InterruptibleSemaphore::Wake::Failed;
    {
      const ReleasedInterpreterLock released;
      wake = closer_wake().wait();
    }
    if (wake == InterruptibleSemaphore::Wake::Failed) throw NativePanic("waiting at exit for the threads inside failed");
    // A signal interrupted the wait: its Python handler runs now (the
    // closer is the main thread, where the host runs them). One that
    // raises ends the process; otherwise the wait goes on.
    if (wake == InterruptibleSemaphore::Wake::Signal && PyErr_CheckSignals() < 0) end_interrupted_exit(threads);
  }
  // Nothing of the module can start a call any more: the engine's thread is
  // stopped while the process's static objects, which it uses, still live.
  const ReleasedInterpreterLock released;
  client::HttpEngine::stop_shared();
}

}  // namespace pellrun::python
