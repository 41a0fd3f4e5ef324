// The route publication stage: after context admission, the references a
// routed run is bound and published under, the routed exact signature in
// place of the admitted request's, and the public routing and strategy
// events. The run stays in Received.
//
// Events, in order: "router_choice" (node "router"),
// "portfolio_router_choice" (node "strategy-router") when the strategy
// carries a typed router decision, "strategy_selected" (node "strategy")
// and one "strategy_module_selected" per selected module (node
// "strategy:{module}@{version}").
#pragma once

#include <string>

#include "orchestrator/solve/pipeline_stages.h"
#include "orchestrator/strategy/execution_strategy.h"
#include "reasoning/analysis/domain_router.h"

namespace pellrun::orchestrator {

// The references of a routed run with its strategy for `request_id`:
// capability_snapshot_sha256 (canonical_json_sha256 of the array of graph
// capabilities), route_ref "route:{router}@{version}:{signature}:{subdomain}",
// profile_ref "strategy-config:{profile}#{effective hash}" and router_ref
// "router://{router}@{version}/{request id}".
RouteReferences route_references(const RoutedRun& routed, const ExecutionStrategy& strategy,
                                 const std::string& request_id);

// Builds the references, replaces the admitted request's math signature by
// the name of the routed exact signature and emits the events. Any
// emission error stops the run; a routed run without a strategy (a wiring
// fault) stops it with StrategyProfileRejected Internal
// "execution_strategy_missing".
RoutePublicationStage make_route_publication_stage();

}  // namespace pellrun::orchestrator
