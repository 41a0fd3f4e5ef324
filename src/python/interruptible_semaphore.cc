/*
 * Wraps an unnamed POSIX semaphore, private to this process's threads, so a post made before the
 * wait is counted and not lost.
 */
#include "python/interruptible_semaphore.h"

#include <cerrno>

#include "python/call_boundary.h"

namespace pellrun::python {

InterruptibleSemaphore::InterruptibleSemaphore() {
  if (::sem_init(&sem_, 0, 0) != 0) throw NativePanic("could not create a wait semaphore");
}

InterruptibleSemaphore::~InterruptibleSemaphore() { ::sem_destroy(&sem_); }

void InterruptibleSemaphore::post() noexcept { ::sem_post(&sem_); }

InterruptibleSemaphore::Wake InterruptibleSemaphore::wait() noexcept {
  if (::sem_wait(&sem_) == 0) return Wake::Posted;
  // errno is read straight after sem_wait, before another call can overwrite it.
  return errno == EINTR ? Wake::Signal : Wake::Failed;
}

}  // namespace pellrun::python
