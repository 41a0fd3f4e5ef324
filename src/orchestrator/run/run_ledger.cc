/*
 * Tracks admissions as a set of open ids plus an epoch that changes with a reset. Opening puts an
 * id into the set and stamps the token with the current epoch; committing takes the id out again,
 * so it succeeds at most once. The token carries its own share of the ledger, which is how the
 * static commit finds the state and mutex to use.
 */
#include "orchestrator/run/run_ledger.h"

#include "orchestrator/run/run_usage.h"

namespace pellrun::orchestrator {

namespace {

SolveError admission_failure(AdmissionKind kind, std::string_view code, std::string_view message) {
  return SolveError::node_failed(admission_kind_name(kind), component::kAdmission,
                                 core::PortError(core::PortErrorKind::Internal, code, message));
}

}  // namespace

std::string_view admission_kind_name(AdmissionKind kind) noexcept {
  switch (kind) {
    case AdmissionKind::Planning: return "planning";
    case AdmissionKind::Graph: return "graph";
    case AdmissionKind::Portfolio: return "portfolio";
    case AdmissionKind::Tool: return "tool";
    case AdmissionKind::Verification: return "verification";
    case AdmissionKind::Synthesis: return "synthesis";
    case AdmissionKind::Publication: return "publication";
  }
  // Reached only by a value outside the enumerators, since the switch handles each of them.
  return "publication";
}

// The shared_ptr must own the ledger before open runs, because shared_from_this throws otherwise.
// The constructor is private, so std::make_shared could not call it.
std::shared_ptr<RunLedger> RunLedger::create() { return std::shared_ptr<RunLedger>(new RunLedger()); }

void RunLedger::reset(std::string_view trace_id) {
  std::lock_guard lock(mutex_);
  trace_id_ = std::string(trace_id);
  next_token_id_ = 1;
  open_tokens_.clear();
  committed_count_ = 0;
  // Ids restart at 1, so the id alone cannot tell an old token from a new one; the epoch can.
  epoch_ = saturating_add<std::uint64_t>(epoch_, 1);
}

AdmissionToken RunLedger::open(AdmissionKind kind) {
  std::lock_guard lock(mutex_);
  const std::uint64_t id = next_token_id_;
  next_token_id_ = saturating_add<std::uint64_t>(id, 1);
  open_tokens_.insert(id);
  return AdmissionToken(id, epoch_, shared_from_this(), kind);
}

std::expected<void, SolveError> RunLedger::commit(AdmissionToken& token) {
  if (token.committed_) {
    return std::unexpected(
        admission_failure(token.kind_, "admission_double_commit", "runtime admission token was committed twice"));
  }
  if (token.ledger_ == nullptr) {  // a moved-from token
    return std::unexpected(
        admission_failure(token.kind_, "admission_token_missing", "runtime admission token was not open"));
  }
  RunLedger& ledger = *token.ledger_;
  std::lock_guard lock(ledger.mutex_);
  // The epoch is tested first so that a stale token never reaches the erase. With token 1 of epoch
  // 1 still held and a new token 1 opened in epoch 2, committing the old one fails and leaves the
  // new one open.
  if (token.epoch_ != ledger.epoch_ || ledger.open_tokens_.erase(token.id_) == 0) {
    return std::unexpected(
        admission_failure(token.kind_, "admission_token_missing", "runtime admission token was not open"));
  }
  ledger.committed_count_ = saturating_add<std::uint64_t>(ledger.committed_count_, 1);
  token.committed_ = true;
  return {};
}

std::optional<std::string> RunLedger::trace_id() const {
  std::lock_guard lock(mutex_);
  return trace_id_;
}

std::uint64_t RunLedger::committed_count() const {
  std::lock_guard lock(mutex_);
  return committed_count_;
}

std::size_t RunLedger::open_count() const {
  std::lock_guard lock(mutex_);
  return open_tokens_.size();
}

}  // namespace pellrun::orchestrator
