// ScopedWorker: one background thread owned by a scope (a std::jthread with
// its stop_token). The body runs at once on the new thread and should
// return soon after a stop is requested: wait with the stop token
// (std::condition_variable_any's stop-token waits, std::stop_callback, or
// wait_for_stop below), never with a flag polled on a timer.
//
// stop() requests the stop and joins; the destructor does the same, so the
// thread never outlives its owner. Declare the worker after the members its
// body uses: it is then destroyed (and joined) before them.
//
// An exception escaping the body ends the thread instead of the process and
// is recorded: failed() is true afterwards. The unwinding that ends a thread
// (pthread_exit) passes through untouched.
//
// Thread safety: every method may be called from any thread. From the worker's own thread stop() only requests the stop (a
// thread cannot join itself), and the destructor lets the thread end on its
// own; the body must then touch nothing of the worker afterwards.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>

namespace pellrun::core {

class ScopedWorker {
 public:
  using Body = std::function<void(std::stop_token)>;

  // Starts the thread running `body`. Throws std::system_error when no
  // thread can be started (as std::thread does).
  explicit ScopedWorker(Body body);
  // Requests the stop and joins (see stop()).
  ~ScopedWorker();
  ScopedWorker(const ScopedWorker&) = delete;
  ScopedWorker& operator=(const ScopedWorker&) = delete;

  // Requests the stop without waiting (stop() then joins). Idempotent.
  void request_stop() noexcept { thread_.request_stop(); }

  // Requests the stop and waits until the body has returned. Idempotent;
  // concurrent calls all return once the thread has ended. Called from the
  // worker's own thread it only requests the stop.
  void stop() noexcept;

  // True once a stop has been requested.
  bool stop_requested() const noexcept { return thread_.get_stop_token().stop_requested(); }

  // True when the body ended by an exception. Meaningful after stop().
  bool failed() const noexcept { return failed_.load(std::memory_order_acquire); }

 private:
  std::atomic<bool> failed_{false};
  std::mutex join_mutex_;  // serialises the joins of concurrent stop() calls
  std::jthread thread_;    // last: started after the members above exist
};

// Sleeps for `timeout` or until a stop is requested through `stop`,
// whichever comes first. True when a stop was requested.
bool wait_for_stop(const std::stop_token& stop, std::chrono::nanoseconds timeout);

}  // namespace pellrun::core
