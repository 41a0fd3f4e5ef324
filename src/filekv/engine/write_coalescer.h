// WriteBuffer: collects writes on their way to the write-ahead log and
// releases them in batches, so they are logged as one batch record.
//
// A batch is released when the buffered bytes (key + value lengths) reach
// `size_threshold`, or when a write arrives after `time_window_us` has run
// out since the last release or drain (the window is not checked while the
// buffer is empty). `drain` takes whatever is left. Released and drained
// writes leave the buffer for good. Thread-safe: every operation holds the
// buffer's mutex.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace pellrun::filekv {

class WriteTicket;

struct BufferedWrite {
  std::string key;
  std::string value;
  std::chrono::steady_clock::time_point buffered_at;
  std::optional<std::uint64_t> digest;  // XXH3-64 of the value, when known
  WriteTicket* ticket = nullptr;    // completed once the write is logged
};

class WriteBuffer {
 public:
  WriteBuffer(std::uint64_t time_window_us, std::uint64_t size_threshold);
  WriteBuffer(const WriteBuffer&) = delete;
  WriteBuffer& operator=(const WriteBuffer&) = delete;

  // Takes one write; returns a released batch (oldest first) or nothing.
  std::optional<std::vector<BufferedWrite>> push(std::string key, std::string value,
                                                 std::optional<std::uint64_t> digest = std::nullopt,
                                                 WriteTicket* ticket = nullptr);
  // Takes every buffered write (possibly none) and restarts the window.
  std::vector<BufferedWrite> drain();
  // The same into `out`, which must be empty: the buffer keeps `out`'s
  // storage for the writes to come, so a caller draining into one reused
  // vector costs no allocation per drain.
  void drain_into(std::vector<BufferedWrite>& out);

  std::uint64_t pending_count() const { return pending_count_.load(std::memory_order_relaxed); }
  std::uint64_t time_window_us() const { return time_window_us_; }
  std::uint64_t size_threshold() const { return size_threshold_; }

 private:
  std::vector<BufferedWrite> take_locked();

  const std::uint64_t time_window_us_;
  const std::uint64_t size_threshold_;
  std::mutex mutex_;
  std::vector<BufferedWrite> pending_;
  std::chrono::steady_clock::time_point window_start_;
  std::uint64_t pending_bytes_ = 0;
  std::atomic<std::uint64_t> pending_count_{0};
};

}  // namespace pellrun::filekv
