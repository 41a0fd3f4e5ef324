#include "python/python_entry.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace pellrun::python {

namespace {

std::mutex g_gate_mu;
std::condition_variable g_gate_cv;
bool g_gate_closed = false;  // guarded by g_gate_mu
int g_gate_inside = 0;       // guarded by g_gate_mu
std::thread::id g_gate_closer;  // the thread that closed the gate; guarded by g_gate_mu

PyObject* exit_hook(PyObject*, PyObject*) {
  return call_boundary([]() -> PyObject* {
    ExitGate::close_and_wait();
    Py_RETURN_NONE;
  });
}

PyMethodDef kExitHookDef = {"_pellrun_exit_hook", exit_hook, METH_NOARGS,
                            "Stops native threads from taking the interpreter lock during shutdown."};

// This thread's kept thread state (PythonEntry::ThreadState::kKeep).
thread_local PyThreadState* t_kept_state = nullptr;

}  // namespace

bool ExitGate::install() {
  static bool installed = false;  // guarded by the interpreter lock
  if (installed) return true;
  PyRef atexit = PyRef::steal(PyImport_ImportModule("atexit"));
  if (!atexit) return false;
  PyRef hook = PyRef::steal(PyCFunction_NewEx(&kExitHookDef, nullptr, nullptr));
  if (!hook) return false;
  PyRef registered = PyRef::steal(PyObject_CallMethod(atexit.get(), "register", "O", hook.get()));
  if (!registered) return false;
  installed = true;
  return true;
}

bool ExitGate::enter() {
  std::lock_guard lock(g_gate_mu);
  if (g_gate_closed) return false;
  ++g_gate_inside;
  return true;
}

void ExitGate::leave() {
  std::lock_guard lock(g_gate_mu);
  if (--g_gate_inside == 0) g_gate_cv.notify_all();
}

bool ExitGate::closed() {
  std::lock_guard lock(g_gate_mu);
  return g_gate_closed;
}

void ExitGate::take_lock_back(PyThreadState* state) noexcept {
  if (enter()) {
    PyEval_RestoreThread(state);
    leave();
    return;
  }
  bool closer = false;
  {
    std::lock_guard lock(g_gate_mu);
    closer = g_gate_closer == std::this_thread::get_id();
  }
  if (closer) {
    PyEval_RestoreThread(state);
    return;
  }
  for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

void ExitGate::close_and_wait() {
  Py_BEGIN_ALLOW_THREADS
  {
    std::unique_lock lock(g_gate_mu);
    g_gate_closed = true;
    g_gate_closer = std::this_thread::get_id();
    g_gate_cv.wait(lock, [] { return g_gate_inside == 0; });
  }
  Py_END_ALLOW_THREADS
}

PythonEntry::PythonEntry(ThreadState policy) noexcept {
  if (!ExitGate::enter()) return;
  if (inside_module_call()) {
    // Already holds the lock (tolerated, though outside the contract).
    gil_ = PyGILState_Ensure();
  } else if (t_kept_state != nullptr) {
    PyEval_RestoreThread(t_kept_state);
    kept_state_ = true;
  } else if (policy == ThreadState::kKeep && PyGILState_GetThisThreadState() == nullptr) {
    // The thread's first entry: its state is made here and kept (the one
    // count of ownership it opens is never closed).
    PyGILState_Ensure();
    t_kept_state = PyGILState_GetThisThreadState();
    kept_state_ = true;
  } else {
    gil_ = PyGILState_Ensure();
  }
  frame_.emplace();
  entered_ = true;
}

PythonEntry::~PythonEntry() {
  if (!entered_) return;
  frame_.reset();
  if (kept_state_) {
    PyEval_SaveThread();
  } else {
    PyGILState_Release(gil_);
  }
  ExitGate::leave();
}

}  // namespace pellrun::python
