// A bounded multi-producer channel with one receiver.
//
// Senders may send without waiting (full or disconnected is reported) or
// wait for room. The receiver takes everything queued at once. The channel is
// disconnected for senders once the receiver closes its end.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <vector>

namespace pellrun::filekv {

enum class SendStatus { Sent, Full, Disconnected };

template <class T>
class Channel {
 public:
  explicit Channel(std::size_t capacity) : capacity_(capacity == 0 ? 1 : capacity) {}
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;

  // Moves from `value` only when it is sent. Without `notify` a waiting
  // receiver is not woken (it finds the value when it next looks).
  SendStatus try_send(T& value, bool notify = true) {
    {
      std::lock_guard lock(mutex_);
      if (receiver_closed_) return SendStatus::Disconnected;
      if (queue_.size() >= capacity_) return SendStatus::Full;
      queue_.push_back(std::move(value));
    }
    if (notify) readable_.notify_one();
    return SendStatus::Sent;
  }

  // Waits for room; fails only when the receiver is gone.
  SendStatus send(T& value) {
    {
      std::unique_lock lock(mutex_);
      writable_.wait(lock, [&] { return receiver_closed_ || queue_.size() < capacity_; });
      if (receiver_closed_) return SendStatus::Disconnected;
      queue_.push_back(std::move(value));
    }
    readable_.notify_one();
    return SendStatus::Sent;
  }

  // Moves every queued value into `out` (appending). When nothing is queued,
  // waits up to `timeout` or until wake() is called. Returns the count taken.
  std::size_t receive_all(std::vector<T>& out, std::chrono::milliseconds timeout) {
    std::size_t taken = 0;
    {
      std::unique_lock lock(mutex_);
      if (queue_.empty() && !woken_) readable_.wait_for(lock, timeout, [&] { return !queue_.empty() || woken_; });
      woken_ = false;
      taken = queue_.size();
      for (auto& v : queue_) out.push_back(std::move(v));
      queue_.clear();
    }
    if (taken > 0) writable_.notify_all();
    return taken;
  }

  // Waits up to `timeout` until something is queued or wake() is called;
  // true when something is queued. Takes nothing.
  bool wait_nonempty(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    if (queue_.empty() && !woken_) readable_.wait_for(lock, timeout, [&] { return !queue_.empty() || woken_; });
    woken_ = false;
    return !queue_.empty();
  }

  // Wakes a waiting receiver without sending anything.
  void wake() {
    {
      std::lock_guard lock(mutex_);
      woken_ = true;
    }
    readable_.notify_all();
  }

  // The receiver is gone: later sends are refused, waiting senders wake.
  void close_receiver() {
    {
      std::lock_guard lock(mutex_);
      receiver_closed_ = true;
    }
    writable_.notify_all();
  }

  std::size_t size() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
  }

 private:
  const std::size_t capacity_;
  mutable std::mutex mutex_;
  std::condition_variable readable_;
  std::condition_variable writable_;
  std::deque<T> queue_;
  bool receiver_closed_ = false;
  bool woken_ = false;
};

}  // namespace pellrun::filekv
