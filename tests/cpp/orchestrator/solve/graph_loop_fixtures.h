// A graph run over hand-written graphs: the graph executor's scripted ports
// (graph_fakes.h), a budget ledger over the root context's token, a run in
// Running, and the run state with its state-policy session open (memory
// off unless a policy is given). Tests drive the scheduler, the outcome
// commit and the result commit on it directly.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cpp/orchestrator/graph/graph_fakes.h"
#include "orchestrator/graph/terminal_candidate.h"
#include "orchestrator/solve/graph_run.h"
#include "orchestrator/solve/graph_scheduler.h"
#include "orchestrator/solve/node_outcome_commit.h"
#include "orchestrator/solve/state_policy_preparation.h"
#include "orchestrator/strategy/state_policy_session.h"

// Each test folder's helpers sit in an inline namespace of their own: all
// orchestrator tests link into one binary, where two helpers of one name
// would silently share a definition.
namespace pellrun::orchestrator::testing {
inline namespace graph_loop_fixtures {

using StatePolicyConfig = contracts::StrategyPortfolioConfigV1StatePolicy;

// A single-run memory policy with room for a few lemmas.
inline StatePolicyConfig single_run_memory() {
  StatePolicyConfig policy;
  policy.memory_policy = contracts::StrategyPortfolioConfigV1StatePolicyMemoryPolicy::SingleRun;
  policy.max_memory_chars = 4096;
  policy.max_prompt_tokens = 8192;
  return policy;
}

// A graph document {"graph_id": "g-1", "nodes": [...], "edges": [...]}.
inline std::string graph_text(std::string_view nodes, std::string_view edges = "") {
  return std::string(R"({"graph_id":"g-1","nodes":[)") + std::string(nodes) + R"(],"edges":[)" +
         std::string(edges) + "]}";
}

// A node object text; `extra` adds members after a comma.
inline std::string node_text(std::string_view id, std::string_view kind, std::string_view output_slots = "[]",
                             std::string_view input_refs = "[]", std::uint32_t max_attempts = 3,
                             std::string_view extra = "") {
  return std::string(R"({"node_id":")") + std::string(id) + R"(","kind":")" + std::string(kind) +
         R"(","output_slots":)" + std::string(output_slots) + R"(,"input_refs":)" + std::string(input_refs) +
         R"(,"retry_policy":{"max_attempts":)" + std::to_string(max_attempts) + "}" +
         (extra.empty() ? "" : "," + std::string(extra)) + "}";
}

// An edge object text.
inline std::string edge_text(std::string_view from, std::string_view to, std::string_view on_status = "success",
                             std::uint64_t priority = 0, std::string_view condition = "upstream completed") {
  return std::string(R"({"from":")") + std::string(from) + R"(","to":")" + std::string(to) + R"(","on_status":")" +
         std::string(on_status) + R"(","condition":")" + std::string(condition) + R"(","priority":)" +
         std::to_string(priority) + "}";
}

// A reason port reply whose artifact is {"candidate": candidate}.
inline ReasonNodeOutput reason_output(std::string_view candidate, std::vector<std::string> evidence = {}) {
  return ReasonNodeOutput{.reasoning_summary = "Public step.", .evidence_refs = std::move(evidence),
                          .output = validated(std::string(R"({"candidate":)") + std::string(candidate) + "}")};
}

// A terminal (or not) Pass of the run about `candidate`, hashed.
inline VerificationRecord pass_record(std::string node_id, json::Value candidate, bool terminal,
                                      std::vector<std::string> evidence = {"verifier-audit:memory:1"},
                                      std::string status = "pass") {
  VerificationRecord record{.run_id = "run-1", .trace_id = "trace-1", .node_id = std::move(node_id),
                            .status = std::move(status), .summary = "checked", .evidence_refs = std::move(evidence),
                            .transaction_hash = "", .candidate = std::move(candidate), .terminal = terminal};
  record.transaction_hash = verifier_transaction_hash(record);
  return record;
}

struct GraphLoop : GraphHarness {
  json::Value document;
  std::unique_ptr<ExecutableGraph> graph;
  ExecutionStrategy strategy;
  SolveState state = SolveState::Running;
  std::uint64_t sequence = 0;
  std::chrono::steady_clock::time_point started_at = std::chrono::steady_clock::now();
  std::unique_ptr<GraphRunState> run_state;

  explicit GraphLoop(std::string_view graph_json, std::optional<StatePolicyConfig> policy = std::nullopt,
                     RequestBudgetLimits limits = roomy_request_limits())
      : GraphHarness(limits), document(parse_value(graph_json)) {
    runtime->reset_run_state("trace-1");
    ledger = RequestBudgetLedger::create("trace-1", limits, root.cancellation(), runtime->ledger_usage()).value();
    strategy.profile_hash = std::string(64, 'e');
    auto read = ExecutableGraph::read(document);
    EXPECT_TRUE(read.has_value()) << graph_json;
    if (read) graph = std::make_unique<ExecutableGraph>(std::move(*read));
    auto session = start_state_policy_session(policy, state_policy_isolation_of(request, strategy),
                                              graph_output_slot_refs(document));
    EXPECT_TRUE(session.has_value());
    if (session) run_state = std::make_unique<GraphRunState>(std::move(*session));
  }

  GraphRun run() {
    const json::Value* nodes = document.find("nodes");
    return GraphRun{.runtime = *runtime, .root = root, .event_sequence = sequence, .state = state,
                    .started_at = started_at, .request = request, .graph = *graph,
                    .graph_nodes = nodes->as_array(), .ledger = *ledger, .strategy = strategy};
  }
  GraphRunState& st() { return *run_state; }

  std::expected<void, SolveError> loop(const PortfolioNodeRunner& portfolio = {}) {
    return run_graph_loop(run(), st(), portfolio);
  }

  // Commits `outcome` for the graph node `id` as attempt `attempt` of
  // `bound`, under a fresh admission.
  std::expected<void, SolveError> commit(std::string_view id, NodeExecution outcome, std::uint32_t attempt = 1,
                                         std::uint32_t bound = 3) {
    const GraphNode* node = graph->find_node(id);
    EXPECT_NE(node, nullptr) << id;
    AdmissionToken admission = runtime->run_ledger()->open(AdmissionKind::Graph);
    const std::string kind(node->kind_text().value());
    return commit_node_outcome(run(), st(), CommittedNode{.node_id = id, .node = *node, .kind = kind,
                                                          .attempt = attempt, .max_attempts = bound,
                                                          .admission = admission},
                               std::move(outcome));
  }

  // Makes `record` (a terminal Pass) the run's terminal commit.
  void commit_terminal(VerificationRecord record) {
    auto commit = commit_terminal_candidate(*runtime, request, *graph, strategy, std::move(record));
    ASSERT_TRUE(commit.has_value()) << commit.error().display();
    st().terminal_commit = *commit;
  }

  std::vector<std::string> kinds() const { return sink->kept_kinds(); }
  std::vector<PublicTraceEvent> events_of(std::string_view kind) const {
    std::vector<PublicTraceEvent> found;
    for (const PublicTraceEvent& e : sink->kept()) {
      if (e.kind == kind) found.push_back(e);
    }
    return found;
  }
  core::FailureTrace trace() const { return runtime->failure_log().snapshot(); }
};

}  // inline namespace graph_loop_fixtures
}  // namespace pellrun::orchestrator::testing
