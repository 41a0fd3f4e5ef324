// Winner selection and loser cancellation of a portfolio runtime: which
// completed branch wins under the plan's winner policy (selection and tie
// breaker), when that may be decided, and what the commit does to the other
// branches under the cancellation policy.
#include <fmt/format.h>

#include <algorithm>
#include <compare>
#include <map>
#include <string>
#include <vector>

#include "json/writer.h"
#include "orchestrator/portfolio/evidence_key.h"
#include "orchestrator/portfolio/portfolio_runtime.h"
#include "orchestrator/run/run_usage.h"

namespace pellrun::orchestrator {

namespace {

using Selection = contracts::StrategyPortfolioConfigV1WinnerPolicySelection;
using TieBreaker = contracts::StrategyPortfolioConfigV1WinnerPolicyTieBreaker;
using CancellationMode = contracts::StrategyPortfolioConfigV1CancellationPolicyMode;

// The weights of the lowest-cost rules: a tool call costs as much as 1000
// tokens, an executed node as much as 100.
constexpr std::uint64_t kToolCallCostWeight = 1000;
constexpr std::uint64_t kNodeCostWeight = 100;

constexpr std::string_view kWinnerCommittedMessage = "Verified portfolio winner committed.";
constexpr std::string_view kNonFallbackLoserMessage =
    "Non-fallback loser cancelled; configured fallback leases were retained until terminal selection.";

std::uint64_t saturating_mul(std::uint64_t a, std::uint64_t b) noexcept {
  std::uint64_t product = 0;
  return __builtin_mul_overflow(a, b, &product) ? ~std::uint64_t{0} : product;
}

// A verified candidate: a terminal plan node whose branch completed with pass.
struct Candidate {
  const PortfolioPlanNode* node;
  const branch_state::Completed* completion;

  std::uint64_t cost() const noexcept { return portfolio_candidate_cost(completion->outcome.usage); }
};

// The tie breaker between two candidates: less when `a` is preferred,
// greater when `b` is, equivalent when the rule cannot tell them apart.
std::weak_ordering tie_break(TieBreaker rule, const Candidate& a, const Candidate& b) {
  switch (rule) {
    case TieBreaker::ConfigOrder: return a.node->position <=> b.node->position;
    case TieBreaker::LowestCost:
      if (auto by_cost = a.cost() <=> b.cost(); by_cost != 0) return by_cost;
      return a.node->node_id <=> b.node->node_id;
    case TieBreaker::StableInstanceId: return a.node->module_ref <=> b.node->module_ref;
  }
  return std::weak_ordering::equivalent;
}

// Whether `next` replaces `best` under the selection: only when strictly
// better, so among fully equal candidates the earliest in plan order wins.
bool strictly_better(Selection selection, TieBreaker rule, const Candidate& next, const Candidate& best) {
  switch (selection) {
    case Selection::FirstVerified:
      return next.completion->completion_sequence < best.completion->completion_sequence;
    case Selection::LowestCostVerified:
      if (next.cost() != best.cost()) return next.cost() < best.cost();
      return tie_break(rule, next, best) < 0;
    case Selection::HighestVerificationScore:
    case Selection::AllComplete:
    case Selection::QuorumEquivalent:
      if (next.completion->outcome.score != best.completion->outcome.score) {
        return next.completion->outcome.score > best.completion->outcome.score;
      }
      return tie_break(rule, next, best) < 0;
  }
  return false;
}

// Quorum selection over the verified candidates (plan order).
WinnerSelection select_quorum(const std::vector<Candidate>& candidates, TieBreaker rule, std::uint32_t required,
                              bool final) {
  std::vector<std::string> seen_keys;
  std::map<std::string, std::vector<Candidate>> groups;  // by answer text
  for (const Candidate& candidate : candidates) {
    const BranchOutcome& outcome = candidate.completion->outcome;
    if (outcome.evidence_refs.empty()) continue;
    std::string key = evidence_key(outcome.evidence_refs);
    if (std::find(seen_keys.begin(), seen_keys.end(), key) != seen_keys.end()) continue;
    seen_keys.push_back(std::move(key));
    groups[json::to_compact_string(outcome.candidate)].push_back(candidate);
  }

  const std::vector<Candidate>* best = nullptr;
  for (const auto& [answer, members] : groups) {
    if (best == nullptr || members.size() > best->size()) {
      best = &members;
    } else if (members.size() == best->size() && tie_break(rule, members.front(), best->front()) <= 0) {
      best = &members;  // preferred, or equal even by the tie breaker: the later group wins
    }
  }

  const auto passing = static_cast<std::uint32_t>(std::min<std::size_t>(candidates.size(), UINT32_MAX));
  const auto agreement = static_cast<std::uint32_t>(best ? std::min<std::size_t>(best->size(), UINT32_MAX) : 0);
  if (agreement < required || best == nullptr) {
    if (final) return winner_selection::PartialQuorum{passing, agreement, required};
    return winner_selection::Pending{};
  }
  const Candidate* earliest = &best->front();
  for (const Candidate& member : *best) {
    if (member.completion->completion_sequence < earliest->completion->completion_sequence) earliest = &member;
  }
  return winner_selection::Winner{earliest->node->node_id};
}

}  // namespace

std::uint64_t portfolio_candidate_cost(const PortfolioUsage& usage) noexcept {
  std::uint64_t cost = saturating_add(usage.tokens, usage.cost_micro_usd);
  cost = saturating_add(cost, saturating_mul(kToolCallCostWeight, usage.tool_calls));
  return saturating_add(cost, saturating_mul(kNodeCostWeight, usage.nodes));
}

WinnerSelection PortfolioRuntime::select_winner(bool final) const {
  if (winner_) return winner_selection::Winner{*winner_};

  std::vector<Candidate> candidates;
  for (const PortfolioPlanNode& node : plan_.nodes) {
    const branch_state::Completed* done = completed(node.node_id);
    if (done && node.terminal && done->outcome.status == LineageStatus::Pass) {
      candidates.push_back(Candidate{&node, done});
    }
  }
  if (candidates.empty()) {
    if (final) return winner_selection::NoWinner{std::string(kNoVerifiedCandidate)};
    return winner_selection::Pending{};
  }
  if (plan_.selection == Selection::AllComplete && any_in_flight()) return winner_selection::Pending{};
  if (!final && plan_.cancellation_mode == CancellationMode::AwaitAll && any_in_flight()) {
    return winner_selection::Pending{};
  }
  if (plan_.selection == Selection::QuorumEquivalent) {
    return select_quorum(candidates, plan_.tie_breaker, plan_.quorum, final);
  }

  const Candidate* best = &candidates.front();  // never null: there is a candidate
  for (const Candidate& next : candidates) {
    if (strictly_better(plan_.selection, plan_.tie_breaker, next, *best)) best = &next;
  }
  return winner_selection::Winner{best->node->node_id};
}

void PortfolioRuntime::commit_winner(std::string_view branch_id) {
  if (winner_) return;
  const auto in_flight = [](const PortfolioBranchState& state) {
    return std::holds_alternative<branch_state::Pending>(state) || std::holds_alternative<branch_state::Leased>(state);
  };
  switch (plan_.cancellation_mode) {
    case CancellationMode::CancelLosers: {
      const std::string message = fmt::format(
          "Loser branch cancelled; grace={}ms. In-flight synchronous callbacks may finish but cannot commit.",
          plan_.grace_period_ms);
      for (auto& [id, state] : branches_) {  // ascending branch id
        if (id == branch_id || !in_flight(state)) continue;
        state = branch_state::Cancelled{};
        record_event(PortfolioEventKind::LoserCancelled, id, PortfolioEventStatus::Cancelled, message);
      }
      break;
    }
    case CancellationMode::KeepFallbacks:
      for (const PortfolioPlanNode& node : plan_.nodes) {
        if (node.node_id == branch_id || node.fallback_for) continue;
        auto it = branches_.find(node.node_id);
        if (it == branches_.end() || !in_flight(it->second)) continue;
        it->second = branch_state::Cancelled{};
        record_event(PortfolioEventKind::NonFallbackLoserCancelled, node.node_id, PortfolioEventStatus::Cancelled,
                     std::string(kNonFallbackLoserMessage));
      }
      break;
    case CancellationMode::AwaitAll: break;
  }
  winner_ = std::string(branch_id);
  record_event(PortfolioEventKind::WinnerCommitted, branch_id, PortfolioEventStatus::Pass,
               std::string(kWinnerCommittedMessage));
}

}  // namespace pellrun::orchestrator
