// PythonEntry: a scope in which a native thread that does not hold the
// interpreter lock may call into Python.
//
// Construction asks the exit gate for admission as a host callback
// (exit_gate.h) and, when admitted, takes the lock and opens a module call
// frame (queued references are released; references dropped inside are
// released at once). The thread counts as inside the module for the
// scope's life, so the interpreter does not finalize before it leaves.
// entered() then says whether the scope may touch Python: false means the
// interpreter is shutting down (refused on every thread but the gate's
// closer, also on one already inside the module, so that native work winds
// down), or finalizing already because the gate's hook never ran (refused
// on every thread but the finalizing one, which the host would end in the
// wait for the lock). Nothing of Python may be used then: the caller
// reports its work as unavailable, and a reference it would drop is queued
// or kept (the process is ending).
// Destruction undoes what construction did, in reverse order (frame, lock,
// gate).
//
// The host may still end the thread while it waits for the lock, or while
// the host's code it calls waits for it again, when finalization begins
// meanwhile: construction (not noexcept) and the caller's frames then
// unwind, and destruction while the thread unwinds leaves the lock alone
// (ThreadPresence::ending).
//
// Each entry of a native thread makes a Python thread state and deletes it
// again on leaving, which costs a memory map and unmap of its frame stack
// each time. A thread that enters often (the HTTP engine's I/O thread, once
// per completed call) passes ThreadState::kKeep: its state is made by its
// first entry and kept for the later ones, until an entry that calls
// let_go_of_kept_state() before it ends, or until the interpreter
// finalizes, which deletes it. A thread that keeps its state must make
// such an entry before it ends: its state would stay behind. A thread
// that already has a state (a Python thread that let the lock go) uses
// that one with either policy.
//
// ThreadState::kOwn is for work done for another caller on a thread whose
// state belongs to a caller of its own (a Python thread that leads the
// HTTP engine's loop while it waits for its call): the scope runs in a
// state made for it and deleted as it ends, so that what the host holds in
// the thread's state stays there: an exception pending for that thread
// (KeyboardInterrupt, SystemExit, an asynchronous one) is raised in its own
// code once it runs again, never in the work, and its depth of calls does
// not count against the work. On a thread without a state it is
// kMakeEachTime. In a child forked inside the scope, the state made for it
// is the only one the host kept for the thread: it is let go and kept, and
// the thread marked (ThreadPresence::own_state_gone).
//
// Contract: create it on the stack of a thread that does not hold the
// interpreter lock, and do not hold a mutex while creating it that a thread
// holding the interpreter lock may want (that thread would wait for the
// mutex while this one waits for the lock). Leave no Python exception set
// when the scope ends (report it, e.g. PyErr_WriteUnraisable). Not copyable,
// not movable.
#pragma once

#include "python/py_ref.h"

#include <cstdint>
#include <optional>

#include "python/call_boundary.h"
#include "python/exit_gate.h"
#include "python/thread_presence.h"

namespace pellrun::python {

class PythonEntry {
 public:
  enum class ThreadState : unsigned char { kMakeEachTime, kKeep, kOwn };

  explicit PythonEntry(ThreadState policy = ThreadState::kMakeEachTime);
  ~PythonEntry();
  PythonEntry(const PythonEntry&) = delete;
  PythonEntry& operator=(const PythonEntry&) = delete;

  bool entered() const noexcept { return entered_; }
  // On an entered scope that uses the thread's kept state: the state is
  // deleted as the scope ends, rather than kept for the next entry.
  void let_go_of_kept_state() noexcept { let_go_ = kept_state_; }

 private:
  ThreadPresence& thread_;
  ExitGate::Inside inside_;  // first made, last gone
  bool entered_ = false;
  bool kept_state_ = false;  // entered through this thread's kept state
  bool let_go_ = false;      // that state is deleted as the scope ends
  PyThreadState* own_state_ = nullptr;  // made for this scope (kOwn)
  std::uint64_t process_ = 0;           // core::fork_generation() as it was made (kOwn)
  PyGILState_STATE gil_{};
  std::optional<CallDepth> frame_;
};

}  // namespace pellrun::python
