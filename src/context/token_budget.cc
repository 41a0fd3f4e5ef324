/*
 * Selects conversation turns for a limited token budget. Each turn is wrapped in a candidate
 * holding its cost and, for the scoring strategies, a score, and the candidates are sorted into
 * the strategy's order. Up to three passes then take from that order: system turns, the top
 * candidate, and whatever else still fits, all sharing one running total and one set of taken ids.
 * The item cap comes last and trims what the passes took. Candidates point into the caller's
 * turns; copies are made only when the result is filled.
 */
#include "context/token_budget.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <unordered_set>

namespace pellrun::context {
namespace {

constexpr std::uint64_t kU64Max = std::numeric_limits<std::uint64_t>::max();
// Flat cost added to every uncounted turn for its framing.
constexpr std::uint64_t kTurnOverheadTokens = 10;
// Rough bytes per token of the uncounted estimate.
constexpr std::uint64_t kBytesPerToken = 4;

// Compares against the room left below the maximum before adding, because an unsigned sum that
// wrapped would look like a small, affordable total.
std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) noexcept { return b > kU64Max - a ? kU64Max : a + b; }

// Whole minutes from `then` to `now`, truncated toward zero; a time in the
// future gives 0. Computed in 128 bits so extreme timestamps cannot wrap.
double age_minutes(core::UtcTime then, core::UtcTime now) noexcept {
  const __int128 diff = static_cast<__int128>(now.time_since_epoch().count()) - then.time_since_epoch().count();
  if (diff <= 0) return 0.0;
  constexpr __int128 kNanosPerMinute = static_cast<__int128>(60) * 1'000'000'000;
  // The division is done on integers, so partial minutes are dropped before the conversion: 90
  // seconds give 1.0 and 59 seconds give 0.0.
  return static_cast<double>(diff / kNanosPerMinute);
}

// Descending order on scores that is a strict weak ordering even with NaN:
// NaN scores form one class after every number.
bool score_before(double a, double b) noexcept {
  // A NaN never sorts before anything, itself included, so two NaNs count as equal and the stable
  // sort keeps them in input order. A bare a > b would make NaN equal to every number, which
  // std::stable_sort does not allow.
  if (std::isnan(a)) return false;
  if (std::isnan(b)) return true;
  return a > b;
}

// Holds a pointer, not a copy, so sorting moves no message text; the turns must outlive the
// candidate.
struct Candidate {
  const Turn* turn;
  std::uint64_t cost;
  double score;
};

}  // namespace

std::uint64_t turn_cost(const Turn& turn) noexcept {
  if (turn.tokens_used) return *turn.tokens_used;
  const std::uint64_t len = turn.content.size();
  // Rounds the division up without adding to len first, which could overflow. For 9 bytes: 2 + 1 +
  // 10 = 13; an empty turn still costs 10.
  return saturating_add(len / kBytesPerToken + (len % kBytesPerToken != 0 ? 1 : 0), kTurnOverheadTokens);
}

double default_role_weight(Role role) noexcept {
  switch (role) {
    case Role::System: return 1.0;
    case Role::User: return 0.8;
    case Role::Assistant: return 0.6;
    case Role::Tool: return 0.4;
  }
  // Reached only by a value outside the four enumerators.
  return 0.0;
}

TokenBudgetManager::TokenBudgetManager(TokenBudgetConfig config) : config_(config) {
  // Relies on the roles being numbered 0 to kRoleCount - 1, since role_weight later uses the same
  // number as an unchecked index.
  for (std::size_t r = 0; r < kRoleCount; ++r) role_weights_[r] = default_role_weight(static_cast<Role>(r));
}

BudgetAllocation TokenBudgetManager::allocate(std::span<const Turn> turns) const {
  // The clock is read once, so every turn of a selection is aged against the same instant.
  return allocate_at(turns, core::utc_now());
}

BudgetAllocation TokenBudgetManager::allocate_at(std::span<const Turn> turns, core::UtcTime now) const {
  BudgetAllocation result;
  result.strategy = config_.strategy;
  if (turns.empty()) return result;

  std::vector<Candidate> cands;
  cands.reserve(turns.size());
  std::uint64_t largest_cost = 0;
  for (const Turn& t : turns) {
    const std::uint64_t cost = turn_cost(t);
    largest_cost = std::max(largest_cost, cost);
    cands.push_back({&t, cost, 0.0});
  }

  const double half_life = config_.half_life_minutes;
  switch (config_.strategy) {
    case BudgetStrategy::NewestFirst:
      std::stable_sort(cands.begin(), cands.end(),
                       [](const Candidate& a, const Candidate& b) { return a.turn->timestamp > b.turn->timestamp; });
      break;
    case BudgetStrategy::DecayedRole:
      for (Candidate& c : cands) {
        // The weight halves with each half-life. With a half-life of 30, a user turn 60 minutes
        // old scores 0.25 * 0.8 = 0.2.
        c.score = std::exp2(-age_minutes(c.turn->timestamp, now) / half_life) * role_weight(c.turn->role);
      }
      break;
    case BudgetStrategy::RolePerToken:
      for (Candidate& c : cands) {
        const double w = role_weight(c.turn->role);
        // A recorded count of 0 would divide by zero, so such a turn keeps its plain role weight.
        c.score = c.cost == 0 ? w : w / static_cast<double>(c.cost);
      }
      break;
    case BudgetStrategy::Weighted:
      for (Candidate& c : cands) {
        const double decay = std::exp2(-age_minutes(c.turn->timestamp, now) / half_life);
        // fmin returns the number when one side is NaN: a NaN decay counts as 1.
        const double recency = std::fmin(decay, 1.0);
        // Cheaper turns score higher, relative to the costliest turn of this input: with a largest
        // cost of 100, a cost of 60 gives 0.4 and the largest itself gives 0. When every cost is 0
        // the term is 1.
        const double size_term =
            largest_cost > 0 ? 1.0 - static_cast<double>(c.cost) / static_cast<double>(largest_cost) : 1.0;
        c.score = (config_.recency_weight * recency + config_.importance_weight * role_weight(c.turn->role)) +
                  config_.size_weight * size_term;
      }
      break;
  }
  if (config_.strategy != BudgetStrategy::NewestFirst) {
    std::stable_sort(cands.begin(), cands.end(),
                     [](const Candidate& a, const Candidate& b) { return score_before(a.score, b.score); });
  }

  const std::uint64_t budget = config_.budget_tokens;
  std::uint64_t total = 0;
  std::unordered_set<std::string_view> taken_ids;
  std::vector<const Candidate*> taken;
  taken.reserve(cands.size());
  // The first test keeps budget - total from wrapping, since the system pass can push the total
  // above the budget.
  auto fits = [&](std::uint64_t cost) { return total <= budget && cost <= budget - total; };
  auto take = [&](const Candidate& c) {
    // The set views ids inside the caller's turns and the list points into cands, so cands must
    // not be sorted or resized from here on.
    total = saturating_add(total, c.cost);
    taken_ids.insert(c.turn->id);
    taken.push_back(&c);
  };

  if (config_.system_first) {
    for (const Candidate& c : cands) {
      // A system turn needs only some budget left, not room for its whole cost. With a budget of
      // 100, system turns costing 80 and 50 are both taken, the total becomes 130, and the later
      // passes add nothing.
      if (c.turn->role == Role::System && total < budget) take(c);
    }
  }
  if (config_.keep_top_candidate) {
    // The early return for empty input guarantees that a front element exists.
    const Candidate& top = cands.front();
    if (!taken_ids.contains(top.turn->id) && total < budget && fits(top.cost)) take(top);
  }
  for (const Candidate& c : cands) {
    if (taken_ids.contains(c.turn->id)) continue;
    // A turn that does not fit is passed over without ending the loop, so cheaper ones behind it
    // can still be taken: a budget of 100 and costs 70, 50, 20 select 70 and 20.
    if (fits(c.cost)) take(c);
  }

  result.selected.reserve(taken.size());
  for (const Candidate* c : taken) result.selected.push_back(*c->turn);
  for (const Candidate& c : cands) {
    if (!taken_ids.contains(c.turn->id)) result.excluded.push_back(*c.turn);
  }
  result.used_tokens = total;
  result.excluded_count = cands.size() > taken.size() ? cands.size() - taken.size() : 0;
  // Also true when every turn was taken but the total reached the budget exactly.
  result.truncated = taken.size() < cands.size() || total >= budget;

  // The cap applies after the budget passes, and the tokens it frees are not offered to other
  // turns. Taken costs of 40, 30 and 20 with a cap of 2 leave 70 used tokens.
  if (config_.max_items > 0 && taken.size() > config_.max_items) {
    const std::size_t keep = static_cast<std::size_t>(config_.max_items);
    const std::size_t cut = taken.size() - keep;
    std::uint64_t kept_tokens = 0;
    // Summed afresh because subtracting the cut costs from a saturated total would give a wrong
    // number.
    for (std::size_t i = 0; i < keep; ++i) kept_tokens = saturating_add(kept_tokens, taken[i]->cost);
    // selected and taken share their order, so index i names the same turn in both; the tail must
    // be moved out before resize destroys it.
    for (std::size_t i = keep; i < taken.size(); ++i) result.excluded.push_back(std::move(result.selected[i]));
    result.selected.resize(keep);
    result.used_tokens = kept_tokens;
    result.excluded_count += cut;
    result.truncated = true;
  }
  return result;
}

}  // namespace pellrun::context
