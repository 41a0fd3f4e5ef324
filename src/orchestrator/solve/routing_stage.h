// The routing stage: from the planned blueprint, every decision that
// binding and compilation rest on. In order: the optional problem
// specification, the exact signature, the difficulty, the domain route, the
// execution strategy chosen by typed portfolio routing, the check that
// routing kept the frozen request limits, the check that the runtime's tool
// dispatch descriptor is bound to the chosen configuration, and the
// effective blueprint (tool intents stripped when the strategy forbids
// tools) with the graph capabilities. The run stays in Received; nothing
// touches the ledgers.
//
// Events: "problem_spec_projected" or "problem_spec_unavailable" (node
// "problem-spec"), and "blueprint_tool_intents_stripped" (node "planner")
// when tool intents were removed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "contracts/budget.h"
#include "json/value.h"
#include "orchestrator/solve/pipeline_stages.h"
#include "orchestrator/solve/tool_catalogue.h"
#include "reasoning/analysis/domain_router.h"

namespace pellrun::orchestrator {

// The node budget units the domain router sees: 1 when max_nodes is 0, else
// max_nodes / 8 rounded up, at most 9.
std::uint8_t router_node_budget_units(std::uint64_t max_nodes) noexcept;

// The router's input: each router availability name with availability
// exact; one verifier, the baseline kind with availability exact; the
// model, tool and verifier budgets of the exact limits capped at 65535; the
// node budget units; the blueprint's exact domain; the difficulty and the
// risk band of the problem text.
reasoning::RouteRequest build_router_input(const ToolCatalogue& catalogue, const contracts::RequestBudgetLimits& limits,
                                           reasoning::MathDomain domain, reasoning::Difficulty difficulty,
                                           reasoning::RiskBand risk);

// A copy of `blueprint` without tool intents, with the number removed: the
// "tool_intents" array of every object element of an array "steps" is
// emptied. When any were removed, an object "budgets" gets max_tool_calls
// 0 and a text "strategy" gets "; no-tool execution" appended.
std::pair<json::Value, std::size_t> strip_tool_intents(const json::Value& blueprint);

// The routing stage. A projection failure is announced and tolerated; the
// specification's JSON cannot fail to write. Stops the run with:
// CompileFailed for signature diagnostics; StrategyProfileRejected with the
// facade's PortError when typed routing refuses, with Internal
// "request_budget_freeze_mismatch" "blueprint-route strategy compilation
// changed the frozen request limits" when the strategy's limits differ from
// the admitted ones, and with Rejected
// "tool_dispatch_profile_binding_mismatch" "dispatch descriptor is not bound
// to the immutable strategy portfolio hash" when the runtime's descriptor
// does not carry tool_dispatch_profile_hash of the strategy's configuration
// hash and the descriptor's mode (a bound descriptor is copied into the
// strategy); and with any event emission error.
RoutingStage make_routing_stage();

}  // namespace pellrun::orchestrator
