#include "python/python_entry.h"

namespace pellrun::python {

namespace {

// This thread's kept thread state (PythonEntry::ThreadState::kKeep).
thread_local PyThreadState* t_kept_state = nullptr;

}  // namespace

PythonEntry::PythonEntry(ThreadState policy) noexcept : inside_(ExitGate::Admission::kHostCallback) {
  if (!inside_.admitted()) return;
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
}

}  // namespace pellrun::python
