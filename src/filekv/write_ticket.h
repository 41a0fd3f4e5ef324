// WriteTicket: how a writer waiting on the log channel learns that its write
// was logged and applied, or why it was not. Completed exactly once, by the
// thread that logged the write; the writer owns the ticket and waits on it.
#pragma once

#include <atomic>
#include <cstdint>
#include <expected>
#include <optional>
#include <thread>

#include "filekv/errors.h"

namespace pellrun::filekv {

class WriteTicket {
 public:
  WriteTicket() = default;
  WriteTicket(const WriteTicket&) = delete;
  WriteTicket& operator=(const WriteTicket&) = delete;

  void complete() { finish(); }
  void fail(StoreError error) {
    error_.emplace(std::move(error));
    finish();
  }
  bool done() const { return state_.load(std::memory_order_acquire) != kPending; }
  // Blocks until completed and the completing thread has let go of the
  // ticket, so that the waiter may destroy it on return.
  std::expected<void, StoreError> wait() {
    state_.wait(kPending, std::memory_order_acquire);
    while (state_.load(std::memory_order_acquire) != kReleased) std::this_thread::yield();
    if (error_) return std::unexpected(std::move(*error_));
    return {};
  }

 private:
  static constexpr std::uint32_t kPending = 0;
  static constexpr std::uint32_t kNotifying = 1;  // completed; the notify is under way
  static constexpr std::uint32_t kReleased = 2;   // the completing thread no longer touches it
  void finish() {
    state_.store(kNotifying, std::memory_order_release);
    state_.notify_one();
    state_.store(kReleased, std::memory_order_release);
  }
  std::atomic<std::uint32_t> state_{kPending};
  std::optional<StoreError> error_;
};

}  // namespace pellrun::filekv
