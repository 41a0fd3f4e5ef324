#include "core/cancellation.h"

namespace pellrun::core {

// Relaxed ordering is enough: no other data is published through a flag and
// nothing waits on one, so a cancel only has to become visible to other
// threads at their next check. The reference counts of the shared cells are
// atomic (shared_ptr), so copies may be dropped on any thread.

CancellationToken::CancellationToken() : flag_(std::make_shared<Flag>(false)) {}

CancellationToken CancellationToken::child() const {
  auto ancestors = std::make_shared<Ancestors>();
  ancestors->reserve(depth() + 1);
  if (ancestors_) ancestors->insert(ancestors->end(), ancestors_->begin(), ancestors_->end());
  ancestors->push_back(flag_);
  return CancellationToken(std::make_shared<Flag>(false), std::move(ancestors));
}

void CancellationToken::cancel() const noexcept { flag_->store(true, std::memory_order_relaxed); }

bool CancellationToken::is_cancelled() const noexcept {
  if (flag_->load(std::memory_order_relaxed)) return true;
  if (!ancestors_) return false;
  for (const auto& flag : *ancestors_) {
    if (flag->load(std::memory_order_relaxed)) return true;
  }
  return false;
}

}  // namespace pellrun::core
