// ExitGate: how the module's threads stay clear of the interpreter's
// finalization.
//
// Once the interpreter finalizes, the host ends every thread but its own
// that asks for the interpreter lock, by unwinding the thread's stack from
// inside that wait (pthread_exit). A thread that asks from inside the
// module (a frame that catches at its boundary or cannot throw) would abort
// the process, and native work still running when the main thread reaches
// exit() would use objects that static destruction has destroyed. The
// limited API of 3.11 has no Py_IsFinalizing. So the module counts every
// thread that is inside it and lets none of them be there once
// finalization begins:
//
// - A thread is inside the module while it runs a module call (every
//   call_boundary frame, and with it everything the call does: the host's
//   code it runs, imports and I/O included, and its native work with the
//   interpreter lock let go) or a callback into the host from a native
//   thread (PythonEntry). Inside counts per thread: nested scopes count the
//   thread once.
// - An atexit hook (installed when the module is imported) closes the gate.
//   The host runs atexit hooks before finalization starts. The hook's
//   thread, the closer, releases the lock, cancels the shutdown token
//   (which cancels every solve and blocking chat call in flight, so they end
//   soon), waits until no thread but itself is inside the module, stops the
//   HTTP engine's I/O thread (no native work of the module runs after the
//   hook, while static objects are destroyed), takes the lock back and
//   returns.
// - Once the gate has begun to close, nothing new comes in (Admission
//   below): a module call on a thread that is not inside the module raises
//   RuntimeError at once, before it runs any host code or lets the lock
//   go, and every callback into the host is refused, so that native work
//   winds down. A thread already inside goes on with its nested module
//   calls and takes the lock back after native work: the closer waits for
//   it, so finalization cannot have begun. The closer itself is never
//   refused (an atexit hook that runs after this one may call the module;
//   its chat calls and solves end at once, cancelled).
//
// A thread inside the module therefore never waits for itself, and the
// exit waits for every thread inside: a host callback that never returns
// holds the interpreter's exit, as it holds its solve.
//
// A forked child counts only the thread that forked, with a fresh shutdown
// token (the other threads are not in the child).
//
// Thread safety: everything here may be called from any thread; the
// counting is lock-free (one atomic word and a per-thread depth).
#pragma once

#include "python/py_ref.h"

#include "core/cancellation.h"

namespace pellrun::python {

class ExitGate {
 public:
  // Registers the atexit hook once. Interpreter lock held. False with an
  // exception set on failure.
  static bool install();

  // How a thread comes into the module.
  enum class Admission : bool {
    // A module call (or a deallocation that releases host references):
    // admitted while the gate is open, on a thread already inside, and on
    // the closer.
    kModuleCall,
    // A native thread's call into the host (PythonEntry): admitted while the
    // gate is open and on the closer, so that native work winds down once
    // the gate closes.
    kHostCallback,
  };

  // Counts this thread inside the module for the scope's life, when
  // admitted. Create and destroy on the same thread. Not copyable.
  class Inside {
   public:
    explicit Inside(Admission admission) noexcept;
    ~Inside();
    Inside(const Inside&) = delete;
    Inside& operator=(const Inside&) = delete;

    bool admitted() const noexcept { return admitted_; }

   private:
    bool admitted_;
  };

  // True once the hook has begun to close the gate (the interpreter is
  // shutting down).
  static bool shutting_down() noexcept;

  // Cancelled when the gate starts closing, never reset. Every native
  // operation of the module that a thread inside it waits for (a solve, a
  // blocking chat call) registers its own cancel here for its life
  // (on_cancel), so that the closer's wait ends soon; one registered once
  // the shutdown has begun is cancelled at once.
  static const core::CancellationToken& shutdown_token() noexcept;

  // Takes the interpreter lock back for `state`, which a thread let go of
  // inside the module (PyEval_SaveThread). A thread inside the module, or
  // the closer, takes it as usual: finalization cannot have begun. Any other
  // thread (outside the contract of ReleasedInterpreterLock) is counted for
  // the wait when the gate is open, and otherwise never asks: it sleeps
  // until the process ends.
  static void take_lock_back(PyThreadState* state) noexcept;

  // The hook's work, described above. Interpreter lock held; released while
  // waiting.
  static void close_and_wait();
};

}  // namespace pellrun::python
