#include "orchestrator/strategy/recipe_run_budget.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace pellrun::orchestrator {

namespace {

// The calls a run makes around any recipe, beyond the recipe's own
// operations: three verifier calls and four model calls.
constexpr std::uint64_t kExtraVerifierCalls = 3;
constexpr std::uint64_t kExtraModelCalls = 4;
constexpr std::uint64_t kU32Max = std::numeric_limits<std::uint32_t>::max();

std::uint64_t saturated_u32(std::uint64_t sum) noexcept { return std::min(sum, kU32Max); }

}  // namespace

std::expected<void, core::PortError> check_recipe_run_budget(const contracts::StrategyExecutionPolicy& policy,
                                                             const contracts::RequestBudgetLimits& exact) {
  // Each operand is at most 2^32 - 1, so the unsaturated sums fit 64 bits.
  const std::uint64_t verifier = saturated_u32(std::uint64_t{policy.max_verify_operations} + kExtraVerifierCalls);
  const std::uint64_t model = saturated_u32(std::uint64_t{policy.max_reason_operations} +
                                            policy.max_patch_operations + verifier + kExtraModelCalls);
  const std::uint64_t tool = policy.max_tool_operations;
  if (model <= exact.max_model_calls && tool <= exact.max_tool_calls && verifier <= exact.max_verifier_calls) {
    return {};
  }
  return std::unexpected(core::PortError::with_format(
      core::PortErrorKind::Rejected, "strategy_recipe_exceeds_run_budget",
      "recipe model/tool/verifier worst case {}/{}/{} exceeds exact limits {}/{}/{}; node visits {}/{} remain "
      "ledger-truncated",
      model, tool, verifier, exact.max_model_calls, exact.max_tool_calls, exact.max_verifier_calls,
      policy.max_node_visits, exact.max_nodes));
}

}  // namespace pellrun::orchestrator
