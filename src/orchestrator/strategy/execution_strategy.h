// ExecutionStrategy: the strategy a run executes, as the strategy facade
// builds it and the routing stage fixes it for the rest of the run. One
// record serves every caller: the solve facade's preflight (a facade
// without typed routing), the routing stage (the routed facade plus the
// run's tool dispatch descriptor) and the later stages that read it (context
// admission, binding, the portfolio, the fact-chain check). The names
// StrategyFacade and StrategyRunBinding denote this same record.
//
// Plain value: copies are deep. Once the routing stage has filled the tool
// dispatch descriptor it is shared read-only (std::shared_ptr<const>) by the
// run's stages and threads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "contracts/budget.h"
#include "contracts/portfolio_policies.h"
#include "contracts/routing_decisions.h"
#include "contracts/strategy_binding.h"
#include "core/tool_dispatch.h"
#include "orchestrator/run/portfolio_records.h"

namespace pellrun::orchestrator {

using ContextFallbackMode = contracts::StrategyPortfolioConfigV1ContextAdmissionPolicyLowConfidenceFallbackMode;

// The context admission settings of a run: present only when the
// configuration carries a context admission policy whose mode is not
// disabled. max_route_decisions is always 1 to 6.
struct ContextAdmissionRoute {
  ContextFallbackMode low_confidence_fallback_mode = ContextFallbackMode::CompressedHistoryPath;
  std::uint8_t max_route_decisions = 0;

  friend bool operator==(const ContextAdmissionRoute&, const ContextAdmissionRoute&) = default;
};

// One selected strategy module: a bound recipe's module and profile.
struct SelectedStrategyModule {
  std::string module_id;
  std::string module_version;
  std::string profile_ref;

  friend bool operator==(const SelectedStrategyModule&, const SelectedStrategyModule&) = default;
};

struct ExecutionStrategy {
  // The bound portfolio: one recipe per selected module, in selection order.
  contracts::StrategyPortfolioBinding binding;
  // The typed portfolio router's decision; absent when the strategy was
  // built without typed routing (the solve facade's preflight).
  std::optional<contracts::PortfolioRouteDecision> router_decision;
  // The configuration's config_hash, or without a configuration the hash of
  // the built-in profile. The tool dispatch hash binds this value.
  std::string source_profile_hash;
  // The hash of the profile that was bound (the routed one after typed
  // routing); the run's effective configuration hash.
  std::string profile_hash;
  // config_ref of the profile that was bound.
  std::string config_ref;
  // What the recipes allow and need: tools_allowed, the operation path, the
  // summed operation limits, the branch counts.
  contracts::StrategyExecutionPolicy execution_policy;
  // The portfolio runtime plan of the binding.
  PortfolioRuntimePlan plan;
  // The exact request limits the strategy was checked against.
  contracts::RequestBudgetLimits request_limits;
  // The context admission settings; absent without a configured, enabled
  // context admission policy.
  std::optional<ContextAdmissionRoute> context_admission_route;
  // The run's tool dispatch descriptor: absent from the facade builders; the
  // routing stage sets it to the runtime's descriptor once that descriptor
  // is shown to be bound to source_profile_hash.
  std::optional<core::ToolDispatchDescriptorV1> tool_dispatch;

  // The profile reference a run is bound and published under (config_ref).
  const std::string& profile() const noexcept { return config_ref; }
  // The configuration hash (source_profile_hash).
  const std::string& config_hash() const noexcept { return source_profile_hash; }
  // The effective configuration hash (profile_hash).
  const std::string& effective_config_hash() const noexcept { return profile_hash; }
  // The generic recipe path (execution_policy.operation_path).
  const std::vector<std::string>& recipe_path() const noexcept { return execution_policy.operation_path; }
  bool tools_allowed() const noexcept { return execution_policy.tools_allowed; }

  // One entry per bound recipe, in binding order.
  std::vector<SelectedStrategyModule> selected_modules() const;

  friend bool operator==(const ExecutionStrategy&, const ExecutionStrategy&) = default;
};

// The same record under the names the strategy adapter and the run records
// use.
using StrategyFacade = ExecutionStrategy;
using StrategyRunBinding = ExecutionStrategy;

}  // namespace pellrun::orchestrator
