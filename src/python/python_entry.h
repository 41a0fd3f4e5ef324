// Entering Python from a native thread: the interpreter-shutdown gate and
// the guard every such entry goes through.
//
// A native thread (the HTTP engine's I/O thread completing a call, a worker
// running a Python callback) must not take the interpreter lock once
// finalization has begun, and the limited API of 3.11 has no
// Py_IsFinalizing. The ExitGate stands in for it: an atexit hook (installed
// when the module is imported) closes the gate and waits, with the lock released, until every entry that
// already passed the gate has left. Python runs atexit hooks before
// finalization starts, so a thread that finds the gate open may safely take
// the lock; one that finds it closed must not touch Python at all (it drops
// its outcome and deliberately keeps its references: the process is ending).
#pragma once

#include "python/py_ref.h"

#include <optional>

#include "python/call_boundary.h"

namespace pellrun::python {

class ExitGate {
 public:
  // Registers the atexit hook once. Interpreter lock held. False with an
  // exception set on failure.
  static bool install();
  // True while native threads may still take the interpreter lock; the
  // caller must call leave() after it released the lock again. Prefer
  // PythonEntry, which pairs the two.
  static bool enter();
  static void leave();
  // Whether the gate has closed (the interpreter is shutting down).
  static bool closed();
  // Takes the interpreter lock back for `state`, which a thread let go of
  // inside a module call (PyEval_SaveThread). Once the interpreter
  // finalizes, the host ends every thread but its own that asks for the
  // lock by unwinding the thread's stack from inside that wait
  // (pthread_exit), and the module's call frames, which catch everything
  // at their boundary, would stop that unwinding and abort the process. So
  // a thread other than the one that closed the gate never asks once the
  // gate has closed: it sleeps until the process ends (only daemon threads
  // still run then). Passing the gate before asking closes the race with a
  // closing gate. The closing thread itself (an atexit hook that calls the
  // module after the gate's own hook) takes the lock as usual.
  static void take_lock_back(PyThreadState* state) noexcept;
  // The atexit hook's work: close the gate and wait for those inside.
  // Interpreter lock held; released while waiting.
  static void close_and_wait();
};

// PythonEntry: a scope in which a native thread that does not hold the
// interpreter lock may call into Python.
//
// Construction passes the exit gate and, when it is open, takes the lock
// and opens a module call frame (queued references are released; references
// dropped inside are released at once). entered() then says whether the
// scope may touch Python: false means the interpreter is shutting down, and
// nothing of Python may be used. Destruction undoes what construction did,
// in reverse order (frame, lock, gate).
//
// Each entry of a native thread makes a Python thread state and deletes it
// again on leaving, which costs a memory map and unmap of its frame stack
// each time. A thread that lives until the process ends and enters often
// (the HTTP engine's I/O thread, once per completed call) passes
// ThreadState::kKeep: its state is made by its first entry and kept for
// the later ones (the interpreter deletes it when it finalizes). Never pass
// it from a thread that may end earlier: its state would stay behind. A
// thread that already has a state (a Python thread that let the lock go)
// uses that one either way.
//
// Contract: create it on the stack of a thread that does not hold the
// interpreter lock, and do not hold a mutex while creating it that a thread
// holding the interpreter lock may want (that thread would wait for the
// mutex while this one waits for the lock). Leave no Python exception set
// when the scope ends (report it, e.g. PyErr_WriteUnraisable). Not copyable,
// not movable.
class PythonEntry {
 public:
  enum class ThreadState : bool { kMakeEachTime, kKeep };

  explicit PythonEntry(ThreadState policy = ThreadState::kMakeEachTime) noexcept;
  ~PythonEntry();
  PythonEntry(const PythonEntry&) = delete;
  PythonEntry& operator=(const PythonEntry&) = delete;

  bool entered() const noexcept { return entered_; }

 private:
  bool entered_ = false;
  bool kept_state_ = false;  // entered through this thread's kept state
  PyGILState_STATE gil_{};
  std::optional<CallDepth> frame_;
};

}  // namespace pellrun::python
