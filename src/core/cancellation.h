// CancellationToken: cooperative cancellation that flows only downwards.
//
// A token is an own flag plus the flags of all its ancestors (root first,
// nearest parent last). Copies share both parts, so a copy is the same token.
// A token is cancelled when its own flag or any ancestor's flag is set, and
// stays cancelled. Cancelling a token therefore cancels every token derived
// from it, before or after the cancel, and never its parent or siblings.
//
// Work observes a cancel either by checking `is_cancelled` at its next step,
// or without polling: `on_cancel` registers a callback that runs once when
// the token (or any ancestor) is cancelled, and `wait_for`/`wait_until`
// sleep until a deadline or the cancel, whichever comes first.
//
// Thread safety: every operation may be called from any thread on any copy.
// Setting a flag is a relaxed atomic store (nothing else is published
// through it); cancel() then runs the callbacks registered on that flag, on
// the cancelling thread, after it has released the flag's lock.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace pellrun::core {

class CancellationCallback;

class CancellationToken {
 public:
  using Clock = std::chrono::steady_clock;

  // A root token: a fresh unset flag and no ancestors.
  CancellationToken();

  // A new token with a fresh unset flag whose ancestors are this token's
  // ancestors followed by this token's own flag (shared, not copied). Deriving
  // never changes this token. A child of a cancelled token is cancelled.
  CancellationToken child() const;

  // Sets this token's own flag (shared by every copy) and runs, on this
  // thread, the callbacks registered through this token, its copies and its
  // descendants that have not run yet. Idempotent: only the first cancel of
  // a flag runs callbacks; there is no way to clear a flag. Never blocks on
  // anything but the brief lock of the flag's callback list and the
  // callbacks themselves.
  void cancel() const noexcept;

  // True when the own flag or any ancestor flag is set. Tests the own flag
  // first, then the ancestors root first, and stops at the first set flag.
  // Allocates nothing.
  bool is_cancelled() const noexcept;

  // Registers `callback` to run once when this token is cancelled (its own
  // flag or any ancestor's). When the token is already cancelled the
  // callback runs at once, on this thread, before on_cancel returns.
  // Otherwise it runs on the thread that cancels, outside every lock of the
  // token. The callback must not throw (an exception is dropped) and should
  // be short: it delays the cancel() that runs it. Dropping or resetting the
  // returned registration deregisters the callback (see
  // CancellationCallback). Throws std::bad_alloc like any allocation.
  [[nodiscard]] CancellationCallback on_cancel(std::function<void()> callback) const;

  // Sleeps until `deadline` or until the token is cancelled, whichever comes
  // first, without polling. True when the token is cancelled on return.
  // A deadline of Clock::time_point::max() (or a timeout reaching past it)
  // waits for the cancel alone.
  bool wait_until(Clock::time_point deadline) const;
  template <class Rep, class Period>
  bool wait_for(std::chrono::duration<Rep, Period> timeout) const {
    const Clock::time_point now = Clock::now();
    // Compared as floating point: converting a huge timeout to the clock's
    // unit would overflow.
    if (std::chrono::duration<double>(timeout) >= std::chrono::duration<double>(Clock::time_point::max() - now)) {
      return wait_until(Clock::time_point::max());
    }
    return wait_until(now + std::chrono::ceil<Clock::duration>(timeout));
  }

  // True when both refer to the same own flag (one is a copy of the other).
  bool same_token(const CancellationToken& other) const noexcept { return state_ == other.state_; }

  // Number of ancestors: 0 for a root token.
  std::size_t depth() const noexcept { return ancestors_ ? ancestors_->size() : 0; }

 private:
  friend class CancellationCallback;
  struct State;  // one flag and the callbacks registered on it
  struct Node;   // one registered callback
  using Ancestors = std::vector<std::shared_ptr<State>>;

  CancellationToken(std::shared_ptr<State> state, std::shared_ptr<const Ancestors> ancestors) noexcept
      : state_(std::move(state)), ancestors_(std::move(ancestors)) {}

  std::shared_ptr<State> state_;                 // never null
  std::shared_ptr<const Ancestors> ancestors_;   // null for a root; never changed once built
};

// A callback registered with CancellationToken::on_cancel. Movable, not
// copyable. Dropping it (or reset()) deregisters the callback: afterwards
// it never starts. When it is running on another thread at that moment,
// the deregistration waits until it has returned, so whatever the callback
// uses may be destroyed right after; deregistering from inside the
// callback itself does not wait.
class CancellationCallback {
 public:
  CancellationCallback() = default;
  CancellationCallback(CancellationCallback&&) noexcept = default;
  CancellationCallback& operator=(CancellationCallback&& other) noexcept {
    if (this != &other) {
      reset();
      node_ = std::move(other.node_);
    }
    return *this;
  }
  CancellationCallback(const CancellationCallback&) = delete;
  CancellationCallback& operator=(const CancellationCallback&) = delete;
  ~CancellationCallback() { reset(); }

  // Deregisters (see above). Idempotent.
  void reset() noexcept;

 private:
  friend class CancellationToken;
  explicit CancellationCallback(std::shared_ptr<CancellationToken::Node> node) noexcept : node_(std::move(node)) {}
  std::shared_ptr<CancellationToken::Node> node_;  // null: nothing registered
};

}  // namespace pellrun::core
