// CancellationToken: cooperative cancellation that flows only downwards.
//
// A token is an own flag plus the flags of all its ancestors (root first,
// nearest parent last). Copies share both parts, so a copy is the same token.
// A token is cancelled when its own flag or any ancestor's flag is set, and
// stays cancelled. Cancelling a token therefore cancels every token derived
// from it, before or after the cancel, and never its parent or siblings.
//
// Thread safety: every operation may be called from any thread on any copy.
// Cancelling is one relaxed atomic store: it does not block, wake anybody or
// run callbacks. Work observes it by polling `is_cancelled` at its next check.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace pellrun::core {

class CancellationToken {
 public:
  // A root token: a fresh unset flag and no ancestors.
  CancellationToken();

  // A new token with a fresh unset flag whose ancestors are this token's
  // ancestors followed by this token's own flag (shared, not copied). Deriving
  // never changes this token. A child of a cancelled token is cancelled.
  CancellationToken child() const;

  // Sets this token's own flag (shared by every copy). Idempotent; there is
  // no way to clear a flag.
  void cancel() const noexcept;

  // True when the own flag or any ancestor flag is set. Tests the own flag
  // first, then the ancestors root first, and stops at the first set flag.
  // Allocates nothing.
  bool is_cancelled() const noexcept;

  // True when both refer to the same own flag (one is a copy of the other).
  bool same_token(const CancellationToken& other) const noexcept { return flag_ == other.flag_; }

  // Number of ancestors: 0 for a root token.
  std::size_t depth() const noexcept { return ancestors_ ? ancestors_->size() : 0; }

 private:
  using Flag = std::atomic<bool>;
  using Ancestors = std::vector<std::shared_ptr<const Flag>>;

  CancellationToken(std::shared_ptr<Flag> flag, std::shared_ptr<const Ancestors> ancestors) noexcept
      : flag_(std::move(flag)), ancestors_(std::move(ancestors)) {}

  std::shared_ptr<Flag> flag_;                   // never null
  std::shared_ptr<const Ancestors> ancestors_;   // null for a root; never changed once built
};

}  // namespace pellrun::core
