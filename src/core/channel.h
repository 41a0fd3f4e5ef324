// Channel<T>: a bounded queue from any number of senders to one receiver.
//
// Channel<T>::open(capacity) gives the two ends. A Sender may be copied
// freely; each copy counts as one sender, and the channel closes for the
// receiver when the last sender goes (what was queued before is still
// received). The Receiver is one object (movable, not copyable); when it
// goes, or calls close(), later sends report Disconnected and senders
// waiting for room wake.
//
// Thread safety: every operation of either end may be called from any
// thread, also on one shared end object (several threads may send through
// one Sender). Values are received in the order they were queued.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace pellrun::core {

enum class SendStatus { Sent, Full, Disconnected };

template <class T>
class Channel;

namespace channel_detail {

template <class T>
struct Shared {
  explicit Shared(std::size_t capacity) : capacity(capacity == 0 ? 1 : capacity) {}

  const std::size_t capacity;  // at least 1
  std::mutex mutex;
  std::condition_variable readable;  // something queued, the last sender gone, or a wake
  std::condition_variable writable;  // room made, or the receiver gone
  std::deque<T> queue;               // guarded by mutex
  std::size_t senders = 0;           // guarded by mutex: live Sender objects
  bool receiver_closed = false;      // guarded by mutex
  bool woken = false;                // guarded by mutex

  // What lets a waiting receiver return. Caller holds mutex.
  bool receiver_may_return() const { return !queue.empty() || woken || senders == 0; }
};

}  // namespace channel_detail

template <class T>
class Sender {
 public:
  // A sender of no channel: every send reports Disconnected.
  Sender() = default;
  Sender(const Sender& other) : shared_(other.shared_) { attach(); }
  Sender& operator=(const Sender& other) {
    if (this != &other) {
      detach();
      shared_ = other.shared_;
      attach();
    }
    return *this;
  }
  Sender(Sender&& other) noexcept : shared_(std::move(other.shared_)) {}
  Sender& operator=(Sender&& other) noexcept {
    if (this != &other) {
      detach();
      shared_ = std::move(other.shared_);
    }
    return *this;
  }
  // The last sender to go closes the channel for the receiver.
  ~Sender() { detach(); }

  // Queues `value` without waiting. Moves from `value` only when Sent; Full
  // and Disconnected leave it as it was. Without `notify` a waiting receiver
  // is not woken (it finds the value when it next looks).
  SendStatus try_send(T& value, bool notify = true) const {
    if (!shared_) return SendStatus::Disconnected;
    {
      std::lock_guard lock(shared_->mutex);
      if (shared_->receiver_closed) return SendStatus::Disconnected;
      if (shared_->queue.size() >= shared_->capacity) return SendStatus::Full;
      shared_->queue.push_back(std::move(value));
    }
    if (notify) shared_->readable.notify_one();
    return SendStatus::Sent;
  }

  // Waits for room, then queues `value` (moved from when Sent). Fails only
  // when the receiver is gone, before or during the wait.
  SendStatus send(T& value) const {
    if (!shared_) return SendStatus::Disconnected;
    {
      std::unique_lock lock(shared_->mutex);
      shared_->writable.wait(lock, [&] { return shared_->receiver_closed || shared_->queue.size() < shared_->capacity; });
      if (shared_->receiver_closed) return SendStatus::Disconnected;
      shared_->queue.push_back(std::move(value));
    }
    shared_->readable.notify_one();
    return SendStatus::Sent;
  }

 private:
  friend class Channel<T>;
  explicit Sender(std::shared_ptr<channel_detail::Shared<T>> shared) : shared_(std::move(shared)) { attach(); }

  void attach() {
    if (!shared_) return;
    std::lock_guard lock(shared_->mutex);
    ++shared_->senders;
  }
  void detach() noexcept {
    if (!shared_) return;
    bool last = false;
    {
      std::lock_guard lock(shared_->mutex);
      last = --shared_->senders == 0;
    }
    if (last) shared_->readable.notify_all();
    shared_.reset();
  }

  std::shared_ptr<channel_detail::Shared<T>> shared_;  // null: no channel
};

template <class T>
class Receiver {
 public:
  // A receiver of no channel: closed and empty.
  Receiver() = default;
  Receiver(const Receiver&) = delete;
  Receiver& operator=(const Receiver&) = delete;
  Receiver(Receiver&&) noexcept = default;
  Receiver& operator=(Receiver&& other) noexcept {
    if (this != &other) {
      close();
      shared_ = std::move(other.shared_);
    }
    return *this;
  }
  // Closes the receiving end (see close()).
  ~Receiver() { close(); }

  // The next value, waiting for one; nothing once every sender has gone and
  // the queue is empty.
  std::optional<T> receive() {
    if (!shared_) return std::nullopt;
    std::optional<T> value;
    {
      std::unique_lock lock(shared_->mutex);
      shared_->readable.wait(lock, [&] { return !shared_->queue.empty() || shared_->senders == 0; });
      if (shared_->queue.empty()) return std::nullopt;
      value.emplace(std::move(shared_->queue.front()));
      shared_->queue.pop_front();
    }
    shared_->writable.notify_one();
    return value;
  }

  // Moves every queued value into `out` (appending, in order). When nothing
  // is queued, waits up to `timeout`, until wake() is called or until the
  // last sender goes. Returns the count taken.
  std::size_t receive_all(std::vector<T>& out, std::chrono::milliseconds timeout) {
    if (!shared_) return 0;
    std::size_t taken = 0;
    {
      std::unique_lock lock(shared_->mutex);
      wait_locked(lock, timeout);
      taken = shared_->queue.size();
      for (auto& v : shared_->queue) out.push_back(std::move(v));
      shared_->queue.clear();
    }
    if (taken > 0) shared_->writable.notify_all();
    return taken;
  }

  // Waits up to `timeout` until something is queued, wake() is called or
  // the last sender goes; true when something is queued. Takes nothing.
  bool wait_nonempty(std::chrono::milliseconds timeout) {
    if (!shared_) return false;
    std::unique_lock lock(shared_->mutex);
    wait_locked(lock, timeout);
    return !shared_->queue.empty();
  }

  // Wakes a waiting receive_all or wait_nonempty without sending anything
  // (a wake with nobody waiting ends the next such wait at once).
  void wake() {
    if (!shared_) return;
    {
      std::lock_guard lock(shared_->mutex);
      shared_->woken = true;
    }
    shared_->readable.notify_all();
  }

  // Closes the receiving end: later sends are refused with Disconnected and
  // senders waiting for room wake. What is queued can still be received.
  // Idempotent.
  void close() noexcept {
    if (!shared_) return;
    {
      std::lock_guard lock(shared_->mutex);
      shared_->receiver_closed = true;
    }
    shared_->writable.notify_all();
  }

  // True when every sender has gone (nothing more can arrive).
  bool senders_gone() const {
    if (!shared_) return true;
    std::lock_guard lock(shared_->mutex);
    return shared_->senders == 0;
  }

  std::size_t size() const {
    if (!shared_) return 0;
    std::lock_guard lock(shared_->mutex);
    return shared_->queue.size();
  }

 private:
  friend class Channel<T>;
  explicit Receiver(std::shared_ptr<channel_detail::Shared<T>> shared) : shared_(std::move(shared)) {}

  // Waits as receive_all describes and consumes a pending wake. Caller
  // holds the lock.
  void wait_locked(std::unique_lock<std::mutex>& lock, std::chrono::milliseconds timeout) {
    if (!shared_->receiver_may_return()) {
      shared_->readable.wait_for(lock, timeout, [&] { return shared_->receiver_may_return(); });
    }
    shared_->woken = false;
  }

  std::shared_ptr<channel_detail::Shared<T>> shared_;  // null: no channel
};

template <class T>
class Channel {
 public:
  Sender<T> sender;
  Receiver<T> receiver;

  // A new channel holding at most `capacity` values (0 counts as 1), with
  // one sender and its receiver.
  static Channel open(std::size_t capacity) {
    auto shared = std::make_shared<channel_detail::Shared<T>>(capacity);
    return Channel{Sender<T>(shared), Receiver<T>(shared)};
  }
};

}  // namespace pellrun::core
