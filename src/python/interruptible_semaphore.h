// InterruptibleSemaphore: a counting semaphore whose wait gives way to
// signals.
//
// A thread that waits for native work with the interpreter lock released
// must still let the host run its signal handlers at once when it is the
// main thread: the host runs them only there, and only when that thread
// looks. A condition variable's wait sleeps on through a signal; a POSIX
// semaphore's wait returns (EINTR) when a signal handler ran on the
// waiting thread, so the waiter can take the lock back and run the Python
// handlers (PyErr_CheckSignals) before it waits again.
//
// Thread safety: post() from any thread, with or without the interpreter
// lock; wait() from one thread at a time, without the lock. Not copyable.
#pragma once

#include <semaphore.h>

namespace pellrun::python {

class InterruptibleSemaphore {
 public:
  // Count zero. Throws NativePanic when no semaphore can be made.
  InterruptibleSemaphore();
  ~InterruptibleSemaphore();
  InterruptibleSemaphore(const InterruptibleSemaphore&) = delete;
  InterruptibleSemaphore& operator=(const InterruptibleSemaphore&) = delete;

  void post() noexcept;

  enum class Wake { Posted, Signal, Failed };
  // Waits for a post and consumes it (Posted), or returns early when a
  // signal handler interrupted the wait (Signal, nothing consumed). Failed
  // only when the system refuses the wait, which a valid semaphore never
  // sees: callers treat it as an internal fault once they hold the
  // interpreter lock again. Never throws, so it may run inside
  // Py_BEGIN_ALLOW_THREADS.
  Wake wait() noexcept;

 private:
  sem_t sem_;
};

}  // namespace pellrun::python
