/*
 * Gathers writes in arrival order and hands them back as batches once enough bytes or enough time
 * has accumulated. There is no timer: the window is tested only inside push, so a quiet buffer
 * keeps its writes until the next push or a drain. The pending list, its byte total, the window
 * start and the count are reset together under the mutex whenever writes leave.
 */
#include "filekv/engine/write_coalescer.h"

#include <cassert>

#include "filekv/log.h"

namespace pellrun::filekv {

namespace {
// One clock reading serves a whole push: the window check and the write's
// time. Zero when `now` was read before another thread moved `start` on.
std::uint64_t micros_between(std::chrono::steady_clock::time_point start, std::chrono::steady_clock::time_point now) {
  // Without this check a negative difference would become a huge unsigned number and release the
  // batch at once.
  if (now <= start) return 0;
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(now - start).count());
}
}  // namespace

WriteBuffer::WriteBuffer(std::uint64_t time_window_us, std::uint64_t size_threshold)
    : time_window_us_(time_window_us),
      size_threshold_(size_threshold),
      window_start_(std::chrono::steady_clock::now()) {}

// The caller must hold mutex_. Swapping with an empty vector leaves pending_ without capacity,
// unlike drain_into.
std::vector<BufferedWrite> WriteBuffer::take_locked() {
  std::vector<BufferedWrite> batch;
  batch.swap(pending_);
  pending_bytes_ = 0;
  window_start_ = std::chrono::steady_clock::now();
  pending_count_.store(0, std::memory_order_relaxed);
  return batch;
}

std::optional<std::vector<BufferedWrite>> WriteBuffer::push(std::string key, std::string value,
                                                            std::optional<std::uint64_t> digest,
                                                            WriteTicket* ticket) {
  const std::uint64_t size = key.size() + value.size();
  const auto now = std::chrono::steady_clock::now();
  std::lock_guard lock(mutex_);
  // The window runs from the last release or drain, not from the oldest write. With a 1000us
  // window, a write arriving 5000us after a drain is buffered because the buffer is empty, and the
  // next write releases both.
  if (!pending_.empty() && micros_between(window_start_, now) > time_window_us_) {
    pending_.push_back(BufferedWrite{std::move(key), std::move(value), now, digest, ticket});
    pending_bytes_ += size;
    // Read before take_locked, which restarts the window. pending_count_ is not raised on this
    // path because take_locked sets it to 0 anyway.
    const std::uint64_t elapsed = micros_between(window_start_, now);
    auto batch = take_locked();
    log::line(log::Level::Debug, log::kCoalescerTarget, "WriteBuffer: time window exceeded ({}us > {}us), flushing {} writes",
            elapsed, time_window_us_, batch.size());
    return batch;
  }
  pending_.push_back(BufferedWrite{std::move(key), std::move(value), now, digest, ticket});
  pending_bytes_ += size;
  pending_count_.fetch_add(1, std::memory_order_relaxed);
  // Reaching the threshold exactly releases too: with a threshold of 100, writes of 60 and 40
  // bytes leave together. A threshold of 0 releases every write immediately.
  if (pending_bytes_ < size_threshold_) return std::nullopt;
  const std::uint64_t total = pending_bytes_;
  auto batch = take_locked();
  log::line(log::Level::Debug, log::kCoalescerTarget, "WriteBuffer: size threshold exceeded ({} >= {} bytes), flushing {} writes",
          total, size_threshold_, batch.size());
  return batch;
}

std::vector<BufferedWrite> WriteBuffer::drain() {
  std::lock_guard lock(mutex_);
  return take_locked();
}

void WriteBuffer::drain_into(std::vector<BufferedWrite>& out) {
  assert(out.empty());
  std::lock_guard lock(mutex_);
  // `out` must be empty because its contents would otherwise become pending writes, missing from
  // the byte total and the count.
  out.swap(pending_);
  pending_bytes_ = 0;
  window_start_ = std::chrono::steady_clock::now();
  pending_count_.store(0, std::memory_order_relaxed);
}

}  // namespace pellrun::filekv
