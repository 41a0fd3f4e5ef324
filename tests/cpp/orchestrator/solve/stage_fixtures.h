// A run through the real routing, route publication and compilation stages:
// a runtime over the run fakes whose compile port is the CompilerAdapter,
// stand-in theorem, planning and context admission stages (the planned
// blueprint is given), and the frame that drives them.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cpp/orchestrator/run/runtime_fakes.h"
#include "orchestrator/graph/compiler_adapter.h"
#include "orchestrator/solve/compilation_stage.h"
#include "orchestrator/solve/route_publication_stage.h"
#include "orchestrator/solve/routing_stage.h"
#include "orchestrator/solve/solve_pipeline.h"

// Each test folder's helpers sit in an inline namespace of their own: all
// orchestrator tests link into one binary, where two helpers of one name
// would silently share a definition.
namespace pellrun::orchestrator::testing {
inline namespace solve_stage_fixtures {

// The run fakes with the real compile port.
struct CompilingRuntime : FakeRuntime {
  CompilingRuntime() {
    runtime = std::make_unique<CanonicalRuntime>(RuntimePorts{
        .model = std::make_shared<FakeModelPort>(),
        .tool = tool,
        .verifier = std::make_shared<FakeVerifierPort>(),
        .event_sink = sink,
        .compile = std::make_shared<CompilerAdapter>(),
        .reason = std::make_shared<FakeReasonPort>(),
    });
    set_host_limits(CanonicalHostLimits{.max_tokens = 1250000, .max_tool_calls = 8, .max_nodes = 128,
                                        .max_wall_time_ms = 1200000, .max_cost_micro_usd = 12500000});
  }
};

// The real stages after a planner that returns `planned`.
inline SolvePipelineStages stages_planning(json::Value planned) {
  return SolvePipelineStages{
      .theorem_intent = [](const RunScope&, const core::OperationContext&, const reasoning::PlannerRequest&,
                           RequestBudgetLedger&) -> std::expected<std::optional<TheoremIntentValues>, SolveError> {
        return std::nullopt;
      },
      .planning = [planned = std::move(planned)](const RunScope&, const PlanningInput&)
          -> std::expected<json::Value, SolveError> { return planned; },
      .routing = make_routing_stage(),
      .context_admission = [](const RunScope&, const ContextAdmissionInput&)
          -> std::expected<std::shared_ptr<const ContextAdmissionRecord>, SolveError> { return nullptr; },
      .route_publication = make_route_publication_stage(),
      .compilation = make_compilation_stage(),
  };
}

inline SolveRequest request_for(std::string request_id, std::string problem = "Find x such that x + 2 = 4.") {
  return SolveRequest{.request_id = std::move(request_id), .problem = std::move(problem),
                      .math_signature = "GeneralMathQuestion", .run_id = std::nullopt, .trace_id = std::nullopt};
}

struct PipelineOutcome {
  std::expected<void, SolveError> result;
  std::optional<CompiledRun> compiled;
  SolveState final_state = SolveState::Failed;
};

// Runs the frame as the run's driver.
inline PipelineOutcome run_to_running(CanonicalRuntime& runtime, const SolveRequest& request,
                                      const SolvePipelineStages& stages) {
  PipelineOutcome outcome;
  outcome.result = run_solve(runtime, request, [&](const RunScope& scope) -> std::expected<void, SolveError> {
    auto compiled = run_pipeline_to_running(scope, stages);
    outcome.final_state = scope.state;
    if (!compiled) return std::unexpected(std::move(compiled).error());
    outcome.compiled.emplace(std::move(*compiled));
    return {};
  });
  return outcome;
}

// The kept events from the first of `kind` on, as kinds.
inline std::vector<std::string> kinds_from(const RecordingSink& sink, std::string_view kind) {
  std::vector<std::string> kinds = sink.kept_kinds();
  auto first = std::find(kinds.begin(), kinds.end(), kind);
  return std::vector<std::string>(first, kinds.end());
}

// The first kept event of `kind`; a default event when there is none.
inline PublicTraceEvent event_of(const RecordingSink& sink, std::string_view kind) {
  for (const PublicTraceEvent& e : sink.kept()) {
    if (e.kind == kind) return e;
  }
  return {};
}

}  // inline namespace solve_stage_fixtures
}  // namespace pellrun::orchestrator::testing
