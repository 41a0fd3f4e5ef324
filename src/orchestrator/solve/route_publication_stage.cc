/*
 * Publishes a routed run: it derives the reference strings, writes the routed signature into the
 * admitted request, and then announces the route and the strategy as a fixed series of events. The
 * references are computed without side effects before the first emission, and the router reference
 * among them serves as the evidence of the first event. All events share the scope's root context
 * and sequence, and the first refused emission ends the series, leaving earlier events published.
 * The references are returned only when the whole series has gone out.
 */
#include "orchestrator/solve/route_publication_stage.h"

#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "orchestrator/run/canonical_json.h"

namespace pellrun::orchestrator {

namespace {

// Fixes the root context and the run's event sequence in one place, so the calls below cannot
// publish under differing ones.
std::expected<void, SolveError> emit(const RunScope& scope, std::string_view kind, std::string message,
                                     std::vector<std::string> refs, std::string_view node_id) {
  return scope.runtime.emit_event(scope.root, scope.event_sequence, kind, message, std::move(refs), node_id);
}

// Every mode other than `Adaptive` is published as "Fixed", so a further enumerator would also
// read that way in the event text.
std::string_view routing_mode_name(contracts::PortfolioRoutingMode mode) noexcept {
  return mode == contracts::PortfolioRoutingMode::Adaptive ? "Adaptive" : "Fixed";
}

std::expected<RouteReferences, SolveError> publish_route(const RunScope& scope, const RoutedRun& routed,
                                                         SolveRequest& admitted_request) {
  // The frame hands over the strategy the routing stage fixed; a run
  // without one is a wiring fault, reported rather than dereferenced.
  if (!routed.strategy) {
    return std::unexpected(SolveError::strategy_profile_rejected(core::PortError(
        core::PortErrorKind::Internal, "execution_strategy_missing", "routed run carries no execution strategy")));
  }
  // The reference stays valid because `routed` holds the strategy for the whole call.
  const ExecutionStrategy& strategy = *routed.strategy;
  const contracts::RouterDecision& decision = routed.route.decision;
  // Refers into the admitted request, which is modified below; only `math_signature` is replaced
  // there, so the identifier stays usable.
  const std::string& request_id = admitted_request.request_id;

  RouteReferences references = route_references(routed, strategy, request_id);
  // Happens before any event, so the request already carries the routed signature even when the
  // first emission is refused.
  admitted_request.math_signature = std::string(reasoning::label(routed.route.evaluation.signature));

  if (auto emitted = emit(scope, "router_choice",
                          fmt::format("Validated blueprint selected {} ({}) for subdomain {} using strategy {}.",
                                      decision.signature, decision.tool_route, decision.subdomain, decision.strategy),
                          {references.router_ref}, "router");
      !emitted) {
    return std::unexpected(std::move(emitted).error());
  }
  // A strategy without a typed router decision skips this event and goes straight on to
  // `strategy_selected`; that is not an error.
  if (const auto& portfolio = strategy.router_decision) {
    if (auto emitted = emit(scope, "portfolio_router_choice",
                            fmt::format("Typed portfolio router {}@{} selected {} exact module(s) in {} mode.",
                                        portfolio->router_id, portfolio->router_version, portfolio->modules.size(),
                                        routing_mode_name(portfolio->mode)),
                            {fmt::format("portfolio-router://{}@{}/{}", portfolio->router_id,
                                         portfolio->router_version, request_id)},
                            "strategy-router");
        !emitted) {
      return std::unexpected(std::move(emitted).error());
    }
  }
  // The effective hash is the common key of the strategy events: it appears in the evidence of
  // `strategy_selected` and of each module event, which lets a reader join them.
  const std::string& effective = strategy.effective_config_hash();
  // The recipe path is joined in order, so the entries "a", "b" and "c" print as "a -> b -> c". An
  // empty path leaves nothing between the colon and the full stop.
  if (auto emitted = emit(scope, "strategy_selected",
                          fmt::format("Selected execution strategy profile {} with config hash {} and effective hash "
                                      "{}; generic recipe path: {}.",
                                      strategy.profile(), strategy.config_hash(), effective,
                                      fmt::join(strategy.recipe_path(), " -> ")),
                          {fmt::format("strategy-config://{}#{}", request_id, effective)}, "strategy");
      !emitted) {
    return std::unexpected(std::move(emitted).error());
  }
  // Modules are announced in the order the strategy lists them; with none selected the loop emits
  // nothing and the references are still returned.
  for (const SelectedStrategyModule& module : strategy.selected_modules()) {
    if (auto emitted = emit(scope, "strategy_module_selected",
                            fmt::format("Strategy module {}@{} uses profile {} from effective config hash {}.",
                                        module.module_id, module.module_version, module.profile_ref, effective),
                            {fmt::format("strategy-module://{}@{}#{}", module.module_id, module.module_version,
                                         effective)},
                            fmt::format("strategy:{}@{}", module.module_id, module.module_version));
        !emitted) {
      return std::unexpected(std::move(emitted).error());
    }
  }
  return references;
}

}  // namespace

RouteReferences route_references(const RoutedRun& routed, const ExecutionStrategy& strategy,
                                 const std::string& request_id) {
  const contracts::RouterDecision& decision = routed.route.decision;
  // Hashes the capabilities granted to the graph, not the whole catalogue. The routing stage
  // leaves this list empty when the strategy disables tools, so such runs get the hash of an empty
  // array.
  json::Array capabilities(routed.graph_capabilities.begin(), routed.graph_capabilities.end());
  RouteReferences references;
  references.capability_snapshot_sha256 = canonical_json_sha256(json::Value(std::move(capabilities)));
  references.route_ref = fmt::format("route:{}@{}:{}:{}", decision.router_id, decision.router_version,
                                     decision.signature, decision.subdomain);
  references.profile_ref = fmt::format("strategy-config:{}#{}", strategy.profile(), strategy.effective_config_hash());
  references.router_ref = fmt::format("router://{}@{}/{}", decision.router_id, decision.router_version, request_id);
  return references;
}

RoutePublicationStage make_route_publication_stage() { return publish_route; }

}  // namespace pellrun::orchestrator
