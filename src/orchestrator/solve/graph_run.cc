/*
 * Builds the artifact map a graph run starts from and refreshes the state-policy record in it as
 * the run goes on. Seeding is a pure step over the earlier stages' results. Each later preparation
 * reads the completions and records gathered so far, renders them through the run's session and
 * replaces the previous record in the same map.
 */
#include "orchestrator/solve/graph_run.h"

#include <utility>

#include "json/codec.h"
#include "orchestrator/graph/node_executor.h"
#include "orchestrator/solve/state_policy_preparation.h"

namespace pellrun::orchestrator {

// The failed flag is dropped, so a node that completed as failed is in the set too. The end
// position is just an insertion hint: it affects speed, not the result.
std::set<std::string> GraphRunState::completed_set() const {
  std::set<std::string> ids;
  for (const auto& [id, failed] : completion_status) ids.insert(ids.end(), id);
  return ids;
}

json::Object seed_run_artifacts(const SolveRequest& request, const ArtifactSeeds& seeds) {
  json::Object artifacts;
  artifacts.insert_or_assign(std::string(kProblemTextArtifact), json::Value(request.problem));
  json::Object router_choice;
  router_choice.insert_or_assign("route", json::to_value(seeds.route));
  router_choice.insert_or_assign("evidence_refs", json::Value(json::Array{json::Value(seeds.router_ref)}));
  artifacts.insert_or_assign(std::string(kRouterChoiceArtifact), json::Value(std::move(router_choice)));
  artifacts.insert_or_assign(std::string(kBlueprintBindingArtifact), json::to_value(seeds.binding));
  // A missing specification leaves its key out altogether; no null is stored in its place.
  if (seeds.problem_spec) {
    artifacts.insert_or_assign(std::string(kProblemSpecArtifact), json::to_value(*seeds.problem_spec));
  }
  if (seeds.theorem_intent) {
    artifacts.insert_or_assign(std::string(kTheoremIntentArtifact), seeds.theorem_intent->intent);
    artifacts.insert_or_assign(std::string(kTheoremIntentLoweringArtifact), seeds.theorem_intent->lowering);
  }
  return artifacts;
}

std::expected<void, SolveError> prepare_state_policy(const GraphRun& run, GraphRunState& state,
                                                     const core::OperationContext& context,
                                                     std::string continuation, std::string_view stage_label) {
  // One local copy feeds both the prompt input and the rendering, so the two work from the same
  // trace entries.
  const std::vector<StatePolicyTraceEntry> trace = run.runtime.state_policy_trace_snapshot();
  auto committed_usage = run.ledger.committed_usage();
  if (!committed_usage) return std::unexpected(std::move(committed_usage).error());
  const StatePolicyPromptInput input = build_state_policy_prompt_input(
      run.request, run.graph_nodes, state.completed_set(), state.tool_transactions, state.verification_records,
      *committed_usage, run.runtime.host_limits().max_nodes, std::move(continuation), trace);
  auto record = state.session.render_context(input, trace);
  if (!record) return std::unexpected(SolveError::state_policy_rejected(std::move(record).error()));
  // Stored after a successful rendering, so a refusal keeps the previous record; stored before the
  // event, so an emission error leaves the new one in place.
  state.artifacts.insert_or_assign(std::string(kStatePolicyPreparedKey), json::to_value(*record));
  return record_state_policy_prepared(run.runtime, context, run.event_sequence, stage_label, *record);
}

}  // namespace pellrun::orchestrator
