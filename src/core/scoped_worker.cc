#include "core/scoped_worker.h"

#include <cxxabi.h>

#include <condition_variable>

namespace pellrun::core {

namespace {
// The worker whose body runs on this thread, if any.
thread_local const ScopedWorker* t_current_worker = nullptr;
}  // namespace

ScopedWorker::ScopedWorker(Body body)
    : thread_([this, body = std::move(body)](std::stop_token stop) {
        t_current_worker = this;
        try {
          body(std::move(stop));
        } catch (const abi::__forced_unwind&) {
          throw;  // the thread is being ended (pthread_exit): never stopped
        } catch (...) {
          failed_.store(true, std::memory_order_release);
        }
      }) {}

ScopedWorker::~ScopedWorker() {
  stop();
  // Destroyed by its own body: the thread cannot join itself and ends on
  // its own once the body returns.
  if (t_current_worker == this) thread_.detach();
}

void ScopedWorker::stop() noexcept {
  thread_.request_stop();
  if (t_current_worker == this) return;
  std::lock_guard lock(join_mutex_);
  if (thread_.joinable()) thread_.join();
}

bool wait_for_stop(const std::stop_token& stop, std::chrono::nanoseconds timeout) {
  std::mutex mutex;
  std::condition_variable_any woken;
  std::unique_lock lock(mutex);
  // The predicate never holds: the wait ends by the timeout or the stop.
  woken.wait_for(lock, stop, timeout, [] { return false; });
  return stop.stop_requested();
}

}  // namespace pellrun::core
