#include "python/python_entry.h"

#include "core/per_process.h"
#include "python/thread_presence.h"

namespace pellrun::python {

PythonEntry::PythonEntry(ThreadState policy)
    : thread_(this_thread()), inside_(ExitGate::Admission::kHostCallback, thread_) {
  if (!inside_.admitted() || !python_reachable()) return;
  ThreadPresence& thread = thread_;
  if (thread.call_depth > 0) {
    // Already holds the lock (tolerated, though outside the contract).
    gil_ = PyGILState_Ensure();
  } else {
    thread.ending = true;  // stays set if the host ends the thread in the wait
    PyThreadState* const current = PyGILState_GetThisThreadState();
    if (thread.kept_state != nullptr) {
      PyEval_RestoreThread(thread.kept_state);
      kept_state_ = true;
    } else if (policy == ThreadState::kOwn && current != nullptr) {
      // The thread's own state stays as its caller left it, let go.
      own_state_ = PyThreadState_New(PyThreadState_GetInterpreter(current));
      if (own_state_ == nullptr) {
        thread.ending = false;
        return;  // no memory for a state: nothing of Python may run
      }
      process_ = core::fork_generation();
      PyEval_RestoreThread(own_state_);
    } else if (policy == ThreadState::kKeep && current == nullptr) {
      // The thread's first entry: its state is made here and kept (the one
      // count of ownership it opens is never closed).
      PyGILState_Ensure();
      thread.kept_state = PyGILState_GetThisThreadState();
      kept_state_ = true;
    } else {
      gil_ = PyGILState_Ensure();
    }
    thread.ending = false;
  }
  frame_.emplace(thread);
  entered_ = true;
}

PythonEntry::~PythonEntry() {
  if (!entered_) return;
  frame_.reset();
  ThreadPresence& thread = thread_;
  if (thread.ending || !python_reachable()) {
    // The host ended this thread in a wait for the lock (in host code the
    // scope ran), and this runs as it unwinds: the lock is not held.
    thread.ending = true;
    return;
  }
  if (own_state_ != nullptr && process_ != core::fork_generation()) {
    // Forked inside the scope: the host deleted every other state.
    PyEval_SaveThread();
    thread.own_state_gone = true;
  } else if (own_state_ != nullptr) {
    PyThreadState_Clear(own_state_);
    PyEval_SaveThread();
    PyThreadState_Delete(own_state_);
  } else if (let_go_) {
    // The kept state's one count of ownership (its first entry's
    // PyGILState_Ensure) is closed: the state is cleared and deleted, and
    // the lock let go.
    thread.kept_state = nullptr;
    PyGILState_Release(PyGILState_UNLOCKED);
  } else if (kept_state_) {
    PyEval_SaveThread();
  } else {
    PyGILState_Release(gil_);
  }
}

}  // namespace pellrun::python
