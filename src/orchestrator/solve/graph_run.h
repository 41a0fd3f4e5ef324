// The graph half of a canonical run: what the scheduler, the node-outcome
// commit and the result commit share once the compiled graph is running.
// GraphRun borrows the run's fixed facts (runtime, root context, event
// counter, state cell, admitted request, graph, budget ledger, strategy);
// GraphRunState owns what the run learns node by node (the artifact map,
// the completions, the committed records, the terminal commit, the
// selected portfolio outcome, the budget-fallback context and the
// state-policy session).
//
// Both belong to the solving thread for the duration of one solve; nothing
// here takes a lock of its own (the runtime's records guard themselves).
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "contracts/feedback_patch.h"
#include "contracts/problem_spec.h"
#include "contracts/routing_decisions.h"
#include "contracts/strategy_binding.h"
#include "core/operation_context.h"
#include "json/value.h"
#include "orchestrator/answers/terminal_candidate_commit.h"
#include "orchestrator/graph/executable_graph.h"
#include "orchestrator/graph/node_readiness.h"
#include "orchestrator/run/canonical_runtime.h"
#include "orchestrator/run/request_budget_ledger.h"
#include "orchestrator/run/run_records.h"
#include "orchestrator/run/solve_error.h"
#include "orchestrator/run/solve_request.h"
#include "orchestrator/run/solve_state.h"
#include "orchestrator/run/tool_transaction_record.h"
#include "orchestrator/solve/pipeline_stages.h"
#include "orchestrator/strategy/execution_strategy.h"
#include "orchestrator/strategy/state_policy_session.h"

namespace pellrun::orchestrator {

// The artifact seeds of a run.
inline constexpr std::string_view kProblemTextArtifact = "problem_text";
inline constexpr std::string_view kRouterChoiceArtifact = "router_choice";
inline constexpr std::string_view kBlueprintBindingArtifact = "blueprint_binding";
inline constexpr std::string_view kProblemSpecArtifact = "problem_spec_v2";
inline constexpr std::string_view kTheoremIntentArtifact = "theorem_intent";
inline constexpr std::string_view kTheoremIntentLoweringArtifact = "theorem_intent_lowering";
// The synthesized result the result commit reads.
inline constexpr std::string_view kCompetitionResultArtifact = "competition_result";
// The output slot that makes a verify node's decision terminal.
inline constexpr std::string_view kTerminalVerificationSlot = "verification:terminal";

// The fixed facts of a running graph, borrowed for the graph half of the
// driver. Every member outlives the run's driver call.
struct GraphRun {
  CanonicalRuntime& runtime;
  // The run's root context (operation "solve"); the budget ledger cancels
  // its token on exhaustion.
  const core::OperationContext& root;
  std::uint64_t& event_sequence;  // advanced only by emit_event
  SolveState& state;              // moved only through transition()
  std::chrono::steady_clock::time_point started_at;
  const SolveRequest& request;  // the admitted request
  const ExecutableGraph& graph;
  // The graph document's node objects in graph order, as the state-policy
  // preparation reads them.
  std::span<const json::Value> graph_nodes;
  RequestBudgetLedger& ledger;
  const ExecutionStrategy& strategy;
};

// What a running graph has learned so far. Moved, never copied.
struct GraphRunState {
  explicit GraphRunState(StatePolicySession opened) : session(std::move(opened)) {}
  GraphRunState(GraphRunState&&) noexcept = default;
  GraphRunState& operator=(GraphRunState&&) noexcept = default;
  GraphRunState(const GraphRunState&) = delete;
  GraphRunState& operator=(const GraphRunState&) = delete;

  // Artifact name -> value; node inputs are read from it and every
  // committed outcome is merged into it.
  json::Object artifacts;
  // Completed node id -> failed flag; a node completes exactly once.
  CompletionStatus completion_status;
  std::vector<std::string> completion_order;
  // The run's records, in commit order.
  std::vector<ToolTransactionRecord> tool_transactions;
  std::vector<VerificationRecord> verification_records;
  std::vector<OutcomeRecord> outcome_records;
  std::vector<contracts::StrategyFeedbackPatch> feedback_patches;
  // The run's single terminal candidate commit; null until one is made.
  std::shared_ptr<const TerminalCandidateCommit> terminal_commit;
  // The latest selected passing branch outcome with evidence.
  std::optional<OutcomeRecord> selected_portfolio_outcome;
  // Set by a budget fallback; from then on it carries the completion-side
  // events, the Completed transition and run_completed.
  std::optional<core::OperationContext> portfolio_budget_context;
  // True while the next reason node goes to the portfolio runtime; cleared
  // once one has been handed over.
  bool portfolio_mode = false;
  StatePolicySession session;

  bool completed(std::string_view node_id) const { return completion_status.contains(node_id); }
  // The completed node ids, as a set.
  std::set<std::string> completed_set() const;
  // portfolio_budget_context when set, else `root`.
  const core::OperationContext& event_context(const core::OperationContext& root) const noexcept {
    return portfolio_budget_context ? *portfolio_budget_context : root;
  }
};

// What the earlier stages hand to the artifact seeds.
struct ArtifactSeeds {
  const contracts::RouterDecision& route;
  const std::string& router_ref;  // "router://{id}@{version}/{request id}"
  const contracts::BlueprintBinding& binding;
  const std::optional<contracts::ProblemSpecV2>& problem_spec;
  const std::optional<TheoremIntentValues>& theorem_intent;
};

// The run's first artifacts: "problem_text" (the problem as a string),
// "router_choice" {"evidence_refs": [router_ref], "route": the decision's
// value form}, "blueprint_binding" (its value form), "problem_spec_v2" when
// there is a specification, "theorem_intent" and
// "theorem_intent_lowering" when the prepass produced them. The value
// writers cannot fail, so neither can this.
json::Object seed_run_artifacts(const SolveRequest& request, const ArtifactSeeds& seeds);

// One state-policy preparation in `context`: copy the state-policy trace,
// read the ledger's committed usage (its error is returned), build the
// prompt input (build_state_policy_prompt_input) with `continuation`,
// render it in the session (a refusal is StatePolicyRejected), store the
// record's value form under "state_policy:prepared" (replacing the last
// one) and emit "state_policy_prepared" with `stage_label` (the emission's
// error is returned).
std::expected<void, SolveError> prepare_state_policy(const GraphRun& run, GraphRunState& state,
                                                     const core::OperationContext& context,
                                                     std::string continuation, std::string_view stage_label);

}  // namespace pellrun::orchestrator
