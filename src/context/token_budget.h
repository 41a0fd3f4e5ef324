// TokenBudgetManager: orders conversation turns by one of four strategies
// and takes as many as fit a token budget. Selection is pure: it reads the
// turns, the clock and the configuration and returns copies; several
// selections may run on one manager at once.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "context/turn.h"

namespace pellrun::context {

enum class BudgetStrategy : std::uint8_t { NewestFirst = 0, DecayedRole = 1, RolePerToken = 2, Weighted = 3 };

// No member is validated: any value, NaN weights or a zero half-life
// included, gives a well-defined selection (see allocate).
struct TokenBudgetConfig {
  std::uint64_t budget_tokens = 0;
  double recency_weight = 0.4;
  double importance_weight = 0.35;
  double size_weight = 0.25;
  double half_life_minutes = 30.0;
  std::uint64_t max_items = 0;  // 0: no cap
  BudgetStrategy strategy = BudgetStrategy::Weighted;
  bool system_first = true;
  bool keep_top_candidate = true;
};

struct BudgetAllocation {
  std::vector<Turn> selected;  // in the order they were taken
  std::vector<Turn> excluded;  // candidates not taken, then the turns cut by max_items
  std::uint64_t used_tokens = 0;
  std::uint64_t excluded_count = 0;
  bool truncated = false;
  BudgetStrategy strategy = BudgetStrategy::Weighted;
};

// The cost of a turn: tokens_used when present, otherwise
// ceil(content bytes / 4) + 10.
std::uint64_t turn_cost(const Turn& turn) noexcept;

// Role weights: system 1.0, user 0.8, assistant 0.6, tool 0.4.
double default_role_weight(Role role) noexcept;

class TokenBudgetManager {
 public:
  explicit TokenBudgetManager(TokenBudgetConfig config);

  const TokenBudgetConfig& config() const noexcept { return config_; }
  double role_weight(Role role) const noexcept { return role_weights_[static_cast<std::size_t>(role)]; }

  // The budgeted selection. Never fails and does not change its input.
  // Candidates are ordered by the strategy (stable: ties keep input order;
  // a score that is not a number sorts after every number), then taken
  // while they fit: system turns first when system_first is on, then every
  // turn whose cost still fits. Token sums saturate instead of wrapping.
  BudgetAllocation allocate(std::span<const Turn> turns) const;
  // As allocate, with "now" given (for reproducible ages).
  BudgetAllocation allocate_at(std::span<const Turn> turns, core::UtcTime now) const;

 private:
  std::array<double, kRoleCount> role_weights_;
  TokenBudgetConfig config_;
};

}  // namespace pellrun::context
