// WriteTicket: how a writer waiting on the log channel learns that its write
// was logged and applied, or why it was not. Completed exactly once, by the
// thread that logged the write; the writer owns the ticket and waits on it.
#pragma once

#include <atomic>
#include <cstdint>
#include <expected>
#include <optional>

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
  bool done() const { return state_.load(std::memory_order_acquire) != 0; }
  // Blocks until completed.
  std::expected<void, StoreError> wait() {
    state_.wait(0, std::memory_order_acquire);
    if (error_) return std::unexpected(std::move(*error_));
    return {};
  }

 private:
  void finish() {
    state_.store(1, std::memory_order_release);
    state_.notify_one();
  }
  std::atomic<std::uint32_t> state_{0};
  std::optional<StoreError> error_;
};

}  // namespace pellrun::filekv
