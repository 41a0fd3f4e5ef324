// ExitGate: how the module's threads stay clear of the interpreter's
// finalization.
//
// Once the interpreter finalizes, the host ends every thread but its own
// that asks for the interpreter lock, by unwinding the thread's stack from
// inside that wait (pthread_exit), and native work still running when the
// main thread reaches exit() runs while static objects are destroyed. The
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
//   refused: an atexit hook that runs after this one may still call the
//   module, but a chat call it starts raises RuntimeError at once (as every
//   new one does once the gate closes), and a solve it starts is cancelled
//   at once (RuntimeError as well).
//
// The wait lasts as long as the longest host callback in flight: a callback
// that never returns holds the interpreter's exit, as it holds its solve.
// A signal handler that raises while the closer waits (KeyboardInterrupt at
// Ctrl-C) ends the process at once instead: the cause goes to stderr, the
// standard streams are flushed, and the process ends by SIGINT (by the
// status of a SystemExit the handler raised; 1 for anything else).
//
// The hook is the first defense, not the only one. A module first imported
// while the exit hooks already run (a thread that imports it late) has a
// hook the host never calls, and a C-level exit() (another extension's, or
// ctypes') calls none. The host then finalizes with threads inside: a
// native thread asks for the lock only while the interpreter is not
// finalizing (PythonEntry), and a thread that the host ends while it waits
// for the lock unwinds cleanly. No frame between that wait and the thread's
// start may be noexcept, every catch-all on the way lets
// abi::__forced_unwind through, and the destructors it runs touch no Python
// object (ThreadPresence::ending, python_reachable()). And the objects with
// static storage that native threads use are never destroyed; OpenSSL's
// state outlives the digests in flight (core/libcrypto_use.h).
//
// A forked child counts only the thread that forked, with a fresh shutdown
// token (the other threads are not in the child).
//
// Thread safety: everything here may be called from any thread. A module
// call is counted without an atomic read-modify-write: it enters and leaves
// with the interpreter lock held, which orders its count. A callback from a
// native thread counts in one atomic word with the shutting-down flag.
#pragma once

#include "python/py_ref.h"

#include <atomic>
#include <cstdint>

#include "core/cancellation.h"
#include "python/thread_presence.h"

namespace pellrun::python {

class ExitGate {
 public:
  // Registers the atexit hook once. Interpreter lock held. False with an
  // exception set on failure.
  static bool install();

  // How a thread comes into the module.
  enum class Admission : bool {
    // A module call (or a deallocation that releases host references),
    // interpreter lock held: admitted while the gate is open, on a thread
    // already inside, and on the closer.
    kModuleCall,
    // A native thread's call into the host (PythonEntry), lock not held:
    // admitted while the gate is open and on the closer, so that native
    // work winds down once the gate closes.
    kHostCallback,
  };

  // Counts this thread inside the module for the scope's life, when
  // admitted. Create and destroy on the same thread (`thread` is its
  // presence, when the caller has it at hand). Not copyable.
  class Inside {
   public:
    explicit Inside(Admission admission, ThreadPresence& thread = this_thread()) noexcept;
    ~Inside();
    Inside(const Inside&) = delete;
    Inside& operator=(const Inside&) = delete;

    bool admitted() const noexcept { return admitted_; }

   private:
    ThreadPresence& thread_;
    bool admitted_ = false;
  };

  // True once the hook has begun to close the gate (the interpreter is
  // shutting down).
  static bool shutting_down() noexcept {
    return (callbacks_.load(std::memory_order_acquire) & kShuttingDown) != 0;
  }

  // Cancelled when the gate starts closing, never reset. Every native
  // operation of the module that a thread inside it waits for (a solve, a
  // blocking chat call) registers its own cancel here for its life
  // (on_cancel), so that the closer's wait ends soon; one registered once
  // the shutdown has begun is cancelled at once.
  static const core::CancellationToken& shutdown_token() noexcept;

  // Takes the interpreter lock back for `state`, which a thread let go of
  // inside the module (PyEval_SaveThread). A thread inside the module, or
  // the closer, takes it as usual: the closer waits for it, so
  // finalization has not begun, unless the hook never ran (then the host
  // may end the thread in this wait; ThreadPresence::ending says so while
  // it unwinds). Any other thread (outside the contract of
  // ReleasedInterpreterLock) counts only for the wait itself while the gate
  // is open, and otherwise never asks: it sleeps until the process ends.
  static void take_lock_back(PyThreadState* state);

  // The hook's work, described above. Interpreter lock held; released while
  // waiting. Does not return when a signal handler raises meanwhile.
  static void close_and_wait();

 private:
  friend void forget_other_threads_in_child();

  // Set in callbacks_ once the gate begins to close.
  static constexpr std::uint32_t kShuttingDown = 1u << 31;
  static constexpr std::uint32_t kCallbacksInside = kShuttingDown - 1;

  // Module calls inside, counted with the interpreter lock held (a relaxed
  // atomic only so that the closer may read it while it waits without the
  // lock: every change is followed by a post of its wake-up).
  static inline std::atomic<std::int32_t> calls_{0};
  // Host callbacks inside (native threads), and the shutting-down flag: one
  // word, so that a callback either came in before the closer looked (and
  // is waited for) or sees the flag (and stays out).
  static inline std::atomic<std::uint32_t> callbacks_{0};

  static bool admit_nested_callback(const ThreadPresence& thread) noexcept;
  static bool enter_as_callback(const ThreadPresence& thread) noexcept;
  // Wakes the closer after a thread left.
  static void wake_closer() noexcept;
};

inline ExitGate::Inside::Inside(Admission admission, ThreadPresence& thread) noexcept : thread_(thread) {
  if (thread.inside > 0) {
    // Nested: the closer waits for this thread anyway. Only a callback into
    // the host is refused once the gate closes, so the native work ends.
    if (admission == Admission::kHostCallback && !admit_nested_callback(thread)) return;
  } else if (admission == Admission::kModuleCall) {
    // The interpreter lock orders this with the closer, which set the flag
    // holding it.
    if ((callbacks_.load(std::memory_order_relaxed) & kShuttingDown) != 0 && !thread.closer) return;
    calls_.store(calls_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    thread.entry = ThreadPresence::Entry::kModuleCall;
  } else {
    if (!enter_as_callback(thread)) return;
    thread.entry = ThreadPresence::Entry::kHostCallback;
  }
  ++thread.inside;
  admitted_ = true;
}

inline ExitGate::Inside::~Inside() {
  if (!admitted_) return;
  ThreadPresence& thread = thread_;
  if (--thread.inside > 0) return;
  std::uint32_t gate = 0;
  if (thread.entry == ThreadPresence::Entry::kModuleCall) {
    // With the lock held; but for a thread that the host ends, which
    // unwinds without it once the interpreter finalizes, when nobody counts
    // any more.
    calls_.store(calls_.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
    gate = callbacks_.load(std::memory_order_relaxed);
  } else {
    gate = callbacks_.fetch_sub(1, std::memory_order_acq_rel);
  }
  thread.entry = ThreadPresence::Entry::kNone;
  if ((gate & kShuttingDown) != 0) wake_closer();
}

}  // namespace pellrun::python
