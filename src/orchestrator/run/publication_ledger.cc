/*
 * Guards the publication order of a run with one last sequence number and one set of kinds.
 * Comparing and storing the number happen under the same lock, so two threads offering the same
 * number cannot both be accepted.
 */
#include "orchestrator/run/publication_ledger.h"

namespace pellrun::orchestrator {

std::expected<void, SolveError> PublicationLedger::publish(std::uint64_t sequence, std::string_view kind) {
  std::lock_guard lock(mutex_);
  // With the last number at 0 after a reset, 0 itself is refused and 1 is accepted. Gaps are
  // allowed: 5 may follow 2.
  if (sequence <= last_sequence_) {
    return std::unexpected(SolveError::node_failed(
        "publication", component::kFactPublication,
        core::PortError::with_format(core::PortErrorKind::Internal, "publication_sequence_not_monotonic",
                                     "sequence {} followed {}", sequence, last_sequence_)));
  }
  last_sequence_ = sequence;
  if (!published_kinds_.contains(kind)) published_kinds_.emplace(kind);
  return {};
}

void PublicationLedger::reset() {
  std::lock_guard lock(mutex_);
  last_sequence_ = 0;
  published_kinds_.clear();
}

std::uint64_t PublicationLedger::last_sequence() const {
  std::lock_guard lock(mutex_);
  return last_sequence_;
}

std::set<std::string, std::less<>> PublicationLedger::published_kinds() const {
  std::lock_guard lock(mutex_);
  return published_kinds_;
}

}  // namespace pellrun::orchestrator
