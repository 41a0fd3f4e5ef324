/*
 * Takes a planned blueprint to a routed run: it projects the problem specification, validates the
 * signature, classifies difficulty, routes, and compiles the route into an execution strategy. The
 * strategy is then held against the frozen request limits and any runtime dispatch descriptor
 * before it decides whether the graph may use tools. Without tools, the blueprint loses its tool
 * intents before it is handed on. Results gather in local values and move into `RoutedRun` at the
 * end, so a failing step returns an error and no partial run, though events already emitted stay
 * published.
 */
#include "orchestrator/solve/routing_stage.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "contracts/problem_spec.h"
#include "orchestrator/run/canonical_json.h"
#include "orchestrator/solve/stage_failures.h"
#include "orchestrator/strategy/execution_strategy.h"
#include "orchestrator/strategy/strategy_facade.h"
#include "orchestrator/strategy/tool_dispatch_hash.h"
#include "orchestrator/strategy/typed_route.h"
#include "reasoning/analysis/classification.h"
#include "reasoning/blueprint/blueprint_validator.h"
#include "reasoning/blueprint/problem_spec_projection.h"

namespace pellrun::orchestrator {

namespace {

// The router counts calls in 16 bits.
constexpr std::uint64_t kRouterBudgetMax = std::numeric_limits<std::uint16_t>::max();
// Nodes per router budget unit, and the most units the router is told of.
constexpr std::uint64_t kNodesPerBudgetUnit = 8;
constexpr std::uint64_t kMaxRouterBudgetUnits = 9;

constexpr std::string_view kProblemSpecNode = "problem-spec";
constexpr std::string_view kPlannerNode = "planner";

// Clamps before narrowing: a limit of 70000 becomes 65535, where a bare cast would wrap to 4464
// and tell the router of a far smaller budget.
std::uint16_t router_budget(std::uint64_t limit) noexcept {
  return static_cast<std::uint16_t>(std::min(limit, kRouterBudgetMax));
}

std::expected<void, SolveError> emit(const RunScope& scope, std::string_view kind, std::string_view message,
                                     std::vector<std::string> refs, std::string_view node_id) {
  return scope.runtime.emit_event(scope.root, scope.event_sequence, kind, message, std::move(refs), node_id);
}

// Step 1: the problem specification, announced either way.
std::expected<std::pair<std::optional<contracts::ProblemSpecV2>, bool>, SolveError> project_specification(
    const RunScope& scope, const json::Value& blueprint) {
  auto spec = reasoning::project_problem_spec(blueprint);
  // A failed projection does not stop routing: the specification stays empty, the escalation flag
  // is false, and the projection's own error is not passed on. Only a refused event is an error
  // here.
  if (!spec) {
    auto emitted = emit(scope, "problem_spec_unavailable",
                        "ProblemSpecV2 projection was unavailable; execution remains bound to the validated blueprint.",
                        {}, kProblemSpecNode);
    if (!emitted) return std::unexpected(std::move(emitted).error());
    return std::pair<std::optional<contracts::ProblemSpecV2>, bool>(std::nullopt, false);
  }
  // The review flag and the hash are both read from the specification before it is moved into the
  // returned pair.
  const bool escalation = reasoning::analysis_requires_review(*spec);
  const std::string hash = canonical_json_sha256(json::to_value(*spec));
  auto emitted = emit(scope, "problem_spec_projected",
                      fmt::format("Validated blueprint projected to ProblemSpecV2 (hash={}, escalation={}).", hash,
                                  escalation ? "true" : "false"),
                      {"problem-spec://" + hash}, kProblemSpecNode);
  if (!emitted) return std::unexpected(std::move(emitted).error());
  return std::pair<std::optional<contracts::ProblemSpecV2>, bool>(std::move(*spec), escalation);
}

std::expected<RoutedRun, SolveError> run_routing(const RunScope& scope, const RoutingInput& input) {
  CanonicalRuntime& runtime = scope.runtime;
  const json::Value& planned = input.planned_blueprint;

  // 1. Problem specification.
  auto specification = project_specification(scope, planned);
  if (!specification) return std::unexpected(std::move(specification).error());

  // 2. Exact signature.
  auto domain = reasoning::validate_blueprint_signature(planned, input.catalogue.run_capabilities);
  if (!domain) return std::unexpected(blueprint_diagnostics_failure(domain.error()));

  // 3-4. Difficulty and domain routing.
  const auto [difficulty, risk] = reasoning::classify_difficulty(input.admitted_request.problem);
  reasoning::RoutedDecision route = reasoning::route_validated_signature(
      build_router_input(input.catalogue, input.limits, *domain, difficulty, risk));

  // 5. Typed portfolio routing into the execution strategy.
  auto registry = build_checked_builtin_strategy_registry();
  if (!registry) {
    return std::unexpected(SolveError::strategy_profile_rejected(core::PortError::with_message(
        core::PortErrorKind::Internal, "builtin_strategy_registry_invalid", registry.error().display())));
  }
  // Uses the same node-to-unit conversion as `build_router_input`, so the domain router and the
  // typed portfolio router see the same size class for one request.
  const TypedRoute typed = typed_route_of(route.evaluation, router_node_budget_units(input.limits.max_nodes));
  auto strategy = build_routed_strategy_facade(*registry, runtime.strategy_config(), typed,
                                               input.catalogue.strategy_capability_snapshot, runtime.host_limits());
  if (!strategy) return std::unexpected(SolveError::strategy_profile_rejected(std::move(strategy).error()));

  // 6. The frozen request limits must have survived routing.
  if (strategy->request_limits != input.limits) {
    return std::unexpected(SolveError::strategy_profile_rejected(
        core::PortError(core::PortErrorKind::Internal, "request_budget_freeze_mismatch",
                        "blueprint-route strategy compilation changed the frozen request limits")));
  }

  // 7. A runtime descriptor must be bound to the configuration hash.
  if (const auto& descriptor = runtime.tool_dispatch()) {
    // The expected hash is recomputed from the compiled strategy's configuration hash and the
    // descriptor's mode, so a descriptor made for another configuration does not match. A run
    // without a descriptor skips the check and keeps the strategy's own dispatch setting.
    if (tool_dispatch_profile_hash(strategy->config_hash(), descriptor->mode) != descriptor->profile_hash) {
      return std::unexpected(SolveError::strategy_profile_rejected(
          core::PortError(core::PortErrorKind::Rejected, "tool_dispatch_profile_binding_mismatch",
                          "dispatch descriptor is not bound to the immutable strategy portfolio hash")));
    }
    strategy->tool_dispatch = *descriptor;
  }

  // 8. Tools.
  RoutedRun routed;
  // Only this branch fills `graph_capabilities`. In the other it stays empty, so the blueprint and
  // the capability list agree that no tool is available.
  if (strategy->tools_allowed()) {
    routed.graph_capabilities = input.catalogue.run_capabilities;
    routed.effective_blueprint = planned;
  } else {
    auto [effective, count] = strip_tool_intents(planned);
    routed.effective_blueprint = std::move(effective);
    // A blueprint that had no intents passes through silently. Otherwise the event cites the hash
    // of the stripped blueprint, the form that is bound and compiled.
    if (count > 0) {
      const std::string hash = canonical_json_sha256(routed.effective_blueprint);
      auto emitted = emit(scope, "blueprint_tool_intents_stripped",
                          fmt::format("Execution strategy disables tools; stripped {} public tool intent(s) before "
                                      "binding and graph compilation.",
                                      count),
                          {fmt::format("blueprint-no-tool://{}#{}", input.admitted_request.request_id, hash)},
                          kPlannerNode);
      if (!emitted) return std::unexpected(std::move(emitted).error());
    }
  }
  routed.problem_spec = std::move(specification->first);
  routed.problem_spec_escalation = specification->second;
  // Moved only now because the typed route above still reads `route.evaluation`.
  routed.route = std::move(route);
  // The strategy becomes shared and const here; changes such as attaching the dispatch descriptor
  // have to come before this line.
  routed.strategy = std::make_shared<const ExecutionStrategy>(std::move(*strategy));
  return routed;
}

}  // namespace

// Rounds up to whole units and stays within 1 to 9: 0 and 8 nodes give 1, 9 give 2, 64 give 8, and
// 65 or more give 9. Adding the remainder separately avoids the overflow that adding 7 before
// dividing would cause near the 64-bit maximum. The cap is applied before the cast to 8 bits.
std::uint8_t router_node_budget_units(std::uint64_t max_nodes) noexcept {
  if (max_nodes == 0) return 1;
  const std::uint64_t units = max_nodes / kNodesPerBudgetUnit + (max_nodes % kNodesPerBudgetUnit != 0 ? 1 : 0);
  return static_cast<std::uint8_t>(std::min(units, kMaxRouterBudgetUnits));
}

reasoning::RouteRequest build_router_input(const ToolCatalogue& catalogue, const contracts::RequestBudgetLimits& limits,
                                           reasoning::MathDomain domain, reasoning::Difficulty difficulty,
                                           reasoning::RiskBand risk) {
  reasoning::RouteRequest request;
  request.capabilities.reserve(catalogue.router_availability_names.size());
  // Each name in the catalogue's availability list is offered as exactly available; a tool that is
  // not available is expressed by its absence.
  for (const std::string& name : catalogue.router_availability_names) {
    request.capabilities.emplace_back(name, contracts::Availability::Exact);
  }
  // The router is told of one baseline verifier whatever the catalogue holds.
  request.verifiers = {{contracts::Availability::Exact, reasoning::VerifierKind::Baseline}};
  request.budget = reasoning::RouteBudget{
      .model_calls = router_budget(limits.max_model_calls),
      .tool_calls = router_budget(limits.max_tool_calls),
      .verifier_calls = router_budget(limits.max_verifier_calls),
      .budget_class = router_node_budget_units(limits.max_nodes),
  };
  request.domain = domain;
  request.difficulty = difficulty;
  request.risk = risk;
  return request;
}

// Works on a copy and leaves the planned blueprint untouched. Steps with 2, 0 and 3 intents give a
// count of 5, empty `tool_intents` arrays, a tool-call budget of 0 and a strategy text ending in
// "; no-tool execution". A blueprint that is not an object comes back unchanged with count 0.
std::pair<json::Value, std::size_t> strip_tool_intents(const json::Value& blueprint) {
  json::Value copy = blueprint;
  std::size_t count = 0;
  json::Object* root = copy.if_object();
  if (root == nullptr) return {std::move(copy), 0};
  if (json::Value* steps = root->find("steps"); steps != nullptr && steps->is_array()) {
    for (json::Value& step : steps->as_array()) {
      json::Object* object = step.if_object();
      // Steps that are not objects, or whose `tool_intents` is absent or not an array, are passed
      // over unchanged; judging their shape is not done here.
      if (object == nullptr) continue;
      json::Value* intents = object->find("tool_intents");
      if (intents == nullptr || !intents->is_array()) continue;
      // Counted before clearing, since the size is gone afterwards. The key stays with an empty
      // array rather than being removed.
      count += intents->as_array().size();
      intents->as_array().clear();
    }
  }
  // With nothing removed, the budget and strategy text stay as planned. This also makes a second
  // pass harmless: an already stripped blueprint counts 0 and does not gain the suffix twice.
  if (count == 0) return {std::move(copy), 0};
  // An existing `budgets` object gains `max_tool_calls` if it lacked the key, but a missing
  // `budgets` is not created.
  if (json::Value* budgets = root->find("budgets"); budgets != nullptr && budgets->is_object()) {
    budgets->as_object().insert_or_assign("max_tool_calls", json::Value(0));
  }
  if (json::Value* strategy = root->find("strategy"); strategy != nullptr && strategy->is_string()) {
    strategy->as_string() += "; no-tool execution";
  }
  return {std::move(copy), count};
}

RoutingStage make_routing_stage() { return run_routing; }

}  // namespace pellrun::orchestrator
