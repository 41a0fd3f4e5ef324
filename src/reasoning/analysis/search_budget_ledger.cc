/*
 * Keeps the running account of one bounded search and decides, charge by charge, whether the
 * search may go on. A ledger comes from create, start_branch hands out handles, and
 * record_candidate and charge pass the handle through lookup before they touch any state. A charge
 * is worked out on a copy of the totals and committed only when every dimension fits. The first
 * refused charge fills exhaustion_, logs the refusal and cancels the active branches, after which
 * no branch can be started. Because append snapshots totals_, callers must finish changing the
 * totals before they log.
 */
#include "reasoning/analysis/search_budget_ledger.h"

#include <atomic>
#include <limits>
#include <utility>

#include "core/text.h"
#include "json/writer.h"

namespace pellrun::reasoning {
namespace {

// Numbers ledgers from 1 in each process; never reset.
std::atomic<std::uint64_t> g_search_budget_ledger_instances{1};

template <class Int>
bool checked_add(Int a, Int b, Int& out) noexcept {
  // Tests before adding, because an unsigned sum would wrap silently. With a 32-bit a of
  // 4294967290 the room left is 5, so b = 5 passes and b = 6 returns false, leaving out untouched.
  if (b > std::numeric_limits<Int>::max() - a) return false;
  out = a + b;
  return true;
}

SearchBudgetError exceeded(SearchBudgetDimension d) noexcept {
  switch (d) {
    case SearchBudgetDimension::ModelCalls: return SearchBudgetError::ModelCallsExceeded;
    case SearchBudgetDimension::Tokens: return SearchBudgetError::TokensExceeded;
    case SearchBudgetDimension::ToolCalls: return SearchBudgetError::ToolCallsExceeded;
    case SearchBudgetDimension::VerifierCalls: return SearchBudgetError::VerifierCallsExceeded;
    case SearchBudgetDimension::WallTime: return SearchBudgetError::WallTimeExceeded;
  }
  return SearchBudgetError::LedgerExhausted;
}

}  // namespace

SearchBudgetLedger::SearchBudgetLedger(std::string trace_id, SearchBudgetConfig config, std::uint64_t instance)
    : trace_id_(std::move(trace_id)), config_(std::move(config)), ledger_instance_(instance) {}

std::expected<SearchBudgetLedger, SearchBudgetError> SearchBudgetLedger::create(std::string_view trace_id,
                                                                               SearchBudgetConfig config) {
  std::string trace(trace_id);
  if (core::is_blank(trace) || core::is_blank(config.budget_ref) || config.max_model_calls == 0 ||
      config.max_tokens == 0 || config.max_concurrency == 0 || config.max_wall_time_ms == 0) {
    return std::unexpected(SearchBudgetError::InvalidInput);
  }
  // Taken after validation and stored in each handle, so that lookup can tell this ledger's
  // handles from those of another.
  const std::uint64_t instance = g_search_budget_ledger_instances.fetch_add(1, std::memory_order_seq_cst);
  return SearchBudgetLedger(std::move(trace), std::move(config), instance);
}

void SearchBudgetLedger::append(std::string_view kind, std::optional<std::string> branch_id,
                                const SearchBudgetUsage& usage, std::optional<BudgetPhase> phase,
                                std::optional<SearchBudgetExhaustion> exhaustion) {
  SearchBudgetEvent e;
  // Derived from the list length, so the numbering stays gapless only while events are appended
  // and never removed.
  e.sequence = static_cast<std::uint64_t>(events_.size()) + 1;
  e.kind = std::string(kind);
  e.branch_id = std::move(branch_id);
  e.usage = usage;
  // The totals as they stand at this call: a "charged" event already includes its charge, while a
  // rejected one shows the totals without it.
  e.totals = totals_;
  e.phase = phase;
  e.exhaustion = std::move(exhaustion);
  events_.push_back(std::move(e));
}

std::expected<BudgetBranchHandle, SearchBudgetError> SearchBudgetLedger::start_branch(std::string_view owner,
                                                                                      std::string_view owner_version) {
  if (exhaustion_) return std::unexpected(SearchBudgetError::LedgerExhausted);
  if (core::is_blank(owner) || core::is_blank(owner_version)) return std::unexpected(SearchBudgetError::InvalidInput);
  std::size_t active = 0;
  // Cancelled branches stay in the map, so its size is not the active count and the states have to
  // be counted.
  for (const auto& [id, state] : branches_) {
    if (state == BudgetBranchState::Active) ++active;
  }
  if (active >= config_.max_concurrency) {
    append("concurrency_rejected", std::nullopt, {}, std::nullopt, std::nullopt);
    return std::unexpected(SearchBudgetError::ConcurrencyLimit);
  }
  // The number advances only after admission is settled, so a refused start does not use one up.
  std::string id = "budget-branch-";
  json::write_u64(next_branch_number_, id);
  if (next_branch_number_ != std::numeric_limits<std::uint64_t>::max()) ++next_branch_number_;
  branches_.insert_or_assign(id, BudgetBranchState::Active);
  append("branch_started", id, {}, std::nullopt, std::nullopt);
  return BudgetBranchHandle{std::move(id), std::string(owner), std::string(owner_version), ledger_instance_};
}

std::expected<void, SearchBudgetError> SearchBudgetLedger::lookup(const BudgetBranchHandle& handle) const {
  // The instance is compared first because every ledger numbers its branches from 1:
  // "budget-branch-1" of another ledger would otherwise match here by id. A cancelled branch gets
  // the same UnknownBranch as an id that was never issued.
  if (handle.ledger_instance != ledger_instance_) return std::unexpected(SearchBudgetError::ForeignBranch);
  auto it = branches_.find(handle.branch_id);
  if (it == branches_.end() || it->second != BudgetBranchState::Active) {
    return std::unexpected(SearchBudgetError::UnknownBranch);
  }
  return {};
}

std::expected<void, SearchBudgetError> SearchBudgetLedger::record_candidate(const BudgetBranchHandle& handle,
                                                                            SearchBudgetCandidate candidate) {
  if (auto found = lookup(handle); !found) return found;
  if (core::is_blank(candidate.candidate_ref) || core::is_blank(candidate.trace_ref) ||
      core::is_blank(candidate.source_ref) || candidate.disqualified) {
    return std::unexpected(SearchBudgetError::InvalidCandidate);
  }
  // Equal costs are settled by the smaller candidate_ref, so the winner does not depend on arrival
  // order. With cost 5 and ref "b" held, cost 5 with "a" replaces it and cost 5 with "c" does not.
  if (!best_candidate_ || candidate.cost < best_candidate_->cost ||
      (candidate.cost == best_candidate_->cost && candidate.candidate_ref < best_candidate_->candidate_ref)) {
    best_candidate_ = std::move(candidate);
  }
  // Logged for every accepted candidate, including one that did not become the best.
  append("candidate_recorded", handle.branch_id, {}, std::nullopt, std::nullopt);
  return {};
}

std::expected<SearchBudgetUsage, SearchBudgetError> SearchBudgetLedger::charge(const BudgetBranchHandle& handle,
                                                                               BudgetPhase phase,
                                                                               const SearchBudgetUsage& usage) {
  // A refused charge cancels its own branch too, so a later charge with the same handle ends here
  // with UnknownBranch.
  if (auto found = lookup(handle); !found) return std::unexpected(found.error());
  if (exhaustion_) return std::unexpected(SearchBudgetError::LedgerExhausted);

  SearchBudgetUsage next;
  // Wall time is a high-water mark, not a sum, so callers pass elapsed time rather than an
  // increment. From a total of 400, a charge of 250 leaves 400 and a charge of 900 gives 900.
  next.wall_time_ms = std::max(totals_.wall_time_ms, usage.wall_time_ms);
  std::optional<SearchBudgetDimension> overflow;
  // The chain stops at the first overflow and leaves the later fields of next at zero, which does
  // no harm because next is then discarded.
  if (!checked_add(totals_.model_calls, usage.model_calls, next.model_calls)) {
    overflow = SearchBudgetDimension::ModelCalls;
  } else if (!checked_add(totals_.tokens, usage.tokens, next.tokens)) {
    overflow = SearchBudgetDimension::Tokens;
  } else if (!checked_add(totals_.tool_calls, usage.tool_calls, next.tool_calls)) {
    overflow = SearchBudgetDimension::ToolCalls;
  } else if (!checked_add(totals_.verifier_calls, usage.verifier_calls, next.verifier_calls)) {
    overflow = SearchBudgetDimension::VerifierCalls;
  }
  auto refuse = [&](SearchBudgetDimension dimension, std::string_view kind) {
    // Set before the calls below, which copy it into their events. It stores the charge itself as
    // attempted, not the sum, next to the unchanged totals.
    exhaustion_ = SearchBudgetExhaustion{config_.budget_ref, usage, totals_, dimension, phase};
    append(kind, handle.branch_id, usage, phase, exhaustion_);
    cancel_active_branches(*exhaustion_);
  };
  if (overflow) {
    refuse(*overflow, "charge_overflow_rejected");
    return std::unexpected(SearchBudgetError::ArithmeticOverflow);
  }
  std::optional<SearchBudgetDimension> over;
  // A charge may land exactly on a limit: with a limit of 10 and a total of 7, 3 passes and 4 is
  // refused. When several limits break at once, the first in this order is the one reported.
  if (next.model_calls > config_.max_model_calls) {
    over = SearchBudgetDimension::ModelCalls;
  } else if (next.tokens > config_.max_tokens) {
    over = SearchBudgetDimension::Tokens;
  } else if (next.tool_calls > config_.max_tool_calls) {
    over = SearchBudgetDimension::ToolCalls;
  } else if (next.verifier_calls > config_.max_verifier_calls) {
    over = SearchBudgetDimension::VerifierCalls;
  } else if (next.wall_time_ms > config_.max_wall_time_ms) {
    over = SearchBudgetDimension::WallTime;
  }
  if (over) {
    refuse(*over, "charge_rejected");
    return std::unexpected(exceeded(*over));
  }
  // All five totals change together, and before the event is logged.
  totals_ = next;
  append("charged", handle.branch_id, usage, phase, std::nullopt);
  return totals_;
}

void SearchBudgetLedger::cancel_active_branches(const SearchBudgetExhaustion& exhaustion) {
  // Ids come in byte order, so the cancel events for "budget-branch-10" precede those for
  // "budget-branch-2". The find needs no check, since the ids were just read from the same map.
  for (const auto& id : running_branch_ids(*this)) {
    branches_.find(id)->second = BudgetBranchState::Cancelled;
    append("branch_cancelled", id, {}, std::nullopt, exhaustion);
  }
}

std::vector<std::string> running_branch_ids(const SearchBudgetLedger& ledger) {
  std::vector<std::string> out;
  for (const auto& [id, state] : ledger.branches()) {
    if (state == BudgetBranchState::Active) out.push_back(id);
  }
  return out;
}

}  // namespace pellrun::reasoning
