// Stand-ins for portfolio tests: reason and verifier ports answered by
// handlers (safe to call from branch and lineage threads), recipes, plans
// and a fixture holding everything a portfolio node run borrows.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "contracts/strategy_binding.h"
#include "cpp/orchestrator/run/runtime_fakes.h"
#include "core/validated_json.h"
#include "json/parser.h"
#include "orchestrator/graph/executable_graph.h"
#include "orchestrator/graph/node_readiness.h"
#include "orchestrator/portfolio/portfolio_coordinator.h"
#include "orchestrator/portfolio/portfolio_run_context.h"
#include "orchestrator/run/canonical_runtime.h"
#include "orchestrator/run/request_budget_ledger.h"
#include "orchestrator/strategy/execution_strategy.h"

namespace pellrun::orchestrator::testing {
// The inline namespace lets a test file reach these helpers straight through `testing`, as `using
// testing::parallel_plan` does, without naming the inner namespace.
inline namespace portfolio_fakes {

using contracts::StrategyOperation;
using contracts::StrategyRecipe;

// Unwraps the parse result without checking it, so it is meant for literals known to be valid
// JSON.
inline json::Value parse(std::string_view text) { return json::parse(text).value(); }

// The lineage a projected node id names: the text after ":portfolio:".
inline std::string lineage_of(std::string_view node_id) {
  // "s1:portfolio:a" gives "a": the marker is found at 2 and is 11 characters long, so the text is
  // cut at 13. The first marker counts, so a later one stays in the lineage. An id without the
  // marker comes back unchanged.
  constexpr std::string_view kMarker = ":portfolio:";
  const std::size_t at = node_id.find(kMarker);
  return at == std::string_view::npos ? std::string(node_id) : std::string(node_id.substr(at + kMarker.size()));
}

// A reason reply whose artifact is {"candidate": candidate}.
inline ReasonNodeOutput candidate_reply(json::Value candidate, std::vector<std::string> evidence = {}) {
  // The artifact travels as encoded JSON, so even a plain number such as 42 has to be wrapped in
  // an object and encoded here.
  json::Object artifact;
  artifact.insert_or_assign("candidate", std::move(candidate));
  return ReasonNodeOutput{
      .reasoning_summary = "Scripted public step.",
      .evidence_refs = std::move(evidence),
      .output = core::encode_json(json::Value(std::move(artifact))).value(),
  };
}

inline VerifierDecision decision(VerificationStatus status, std::vector<std::string> evidence,
                                 std::string summary = "Scripted verdict.") {
  return VerifierDecision{.status = status, .summary = std::move(summary), .evidence_refs = std::move(evidence)};
}

// The requests a scripted port received and the operation each came in,
// recorded from any thread.
template <class Request>
class RecordedCalls {
 public:
  // One lock covers both appends, so entry i of `requests_` and entry i of `operation_ids_` belong
  // to the same call, even when several threads record at once.
  void record(const core::OperationContext& context, const Request& request) {
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
    operation_ids_.push_back(context.operation_id());
  }
  // Returns a copy made under the lock, so a test can walk it while other threads still record.
  // The two readers lock separately: to pair their entries by index, read them after the run has
  // ended, or one list may be longer.
  std::vector<Request> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  std::vector<std::string> operation_ids() const {
    std::lock_guard lock(mutex_);
    return operation_ids_;
  }

 private:
  // Mutable because the const readers must lock it too.
  mutable std::mutex mutex_;
  std::vector<Request> requests_;
  std::vector<std::string> operation_ids_;
};

// Answers every request with `handler`; keeps a copy of each request.
class ScriptedReasonPort final : public ReasonPort, public RecordedCalls<ReasonNodeRequest> {
 public:
  using Handler = std::function<std::expected<ReasonNodeOutput, core::PortError>(const core::OperationContext&,
                                                                                 const ReasonNodeRequest&)>;
  explicit ScriptedReasonPort(Handler handler) : handler_(std::move(handler)) {}

  // The request is recorded before the handler runs, so calls the handler answers with an error
  // are listed as well. The handler runs outside the recording lock: calls from several branches
  // can overlap in it, and one that blocks does not hold up the others. A handler that changes
  // captured state must therefore guard that state itself.
  std::expected<ReasonNodeOutput, core::PortError> run(const core::OperationContext& context,
                                                       ReasonNodeRequest request) override {
    record(context, request);
    return handler_(context, request);
  }

 private:
  // Const, so it cannot be replaced after construction and concurrent calls can read it without a
  // lock.
  const Handler handler_;
};

class ScriptedVerifierPort final : public VerifierPort, public RecordedCalls<VerificationRequest> {
 public:
  using Handler = std::function<std::expected<VerifierDecision, core::PortError>(const core::OperationContext&,
                                                                                 const VerificationRequest&)>;
  explicit ScriptedVerifierPort(Handler handler) : handler_(std::move(handler)) {}

  // Follows the same order as the reason port: record first, then answer outside the lock.
  std::expected<VerifierDecision, core::PortError> verify(const core::OperationContext& context,
                                                          const VerificationRequest& request) override {
    record(context, request);
    return handler_(context, request);
  }

 private:
  const Handler handler_;
};

// The lineage an obligation "portfolio-candidate:{lineage}" names.
inline std::string obligation_lineage(std::string_view obligation_id) {
  // "portfolio-candidate:a" gives "a". The prefix counts at the start of the id only, and an id
  // without it is returned whole.
  constexpr std::string_view kPrefix = "portfolio-candidate:";
  return std::string(obligation_id.starts_with(kPrefix) ? obligation_id.substr(kPrefix.size()) : obligation_id);
}

// The candidate a verification request carries (its numeric envelope
// unwrapped).
inline json::Value request_candidate(const VerificationRequest& request) {
  json::Value value = core::decode_validated_json(request.candidate).value();
  // Unwraps only when both keys are present. {"candidate": 42, "verification_inputs": ...} gives
  // 42, while a candidate that is itself {"candidate": 42} is returned whole, so an ordinary
  // object that happens to use that key is not mistaken for an envelope.
  if (const json::Value* inner = value.find("candidate"); inner != nullptr && value.find("verification_inputs")) {
    return *inner;
  }
  return value;
}

// A recipe of `module` running `operations` in node order, with generous
// limits (patch operations `patches`).
inline StrategyRecipe recipe(std::string_view module, std::vector<StrategyOperation> operations,
                             std::uint32_t patches = 8) {
  StrategyRecipe r;
  r.contract_version = std::string(contracts::kStrategyRecipeVersion);
  r.strategy = contracts::RegisteredStrategyRef{std::string(module), "1.0.0"};
  r.profile_ref = "strategy-profile://" + std::string(module);
  for (std::size_t i = 0; i < operations.size(); ++i) {
    // Ids follow the position: three operations become "n0", "n1" and "n2".
    r.nodes.push_back(contracts::StrategyRecipeNode{"n" + std::to_string(i), std::move(operations[i]), {}, {}});
  }
  // An empty operation list leaves the entry and terminal lists empty, since front() and back()
  // need at least one node. With a single operation, "n0" is both entry and terminal.
  if (!r.nodes.empty()) {
    r.entry_nodes = {r.nodes.front().node_id};
    r.terminal_nodes = {r.nodes.back().node_id};
  }
  // The values are positional, and `patches` has to stay the fourth.
  r.limits = contracts::StrategyRecipeLimits{8, 8, 8, patches, 8, 64};
  return r;
}

inline StrategyOperation reason_op() { return StrategyOperation{StrategyOperation::Reason{}}; }
inline StrategyOperation verify_op() { return StrategyOperation{StrategyOperation::Verify{}}; }
inline StrategyOperation tool_op(bool required) {
  return StrategyOperation{StrategyOperation::Tool{contracts::ToolSelection::DeclaredIntent, required}};
}
inline StrategyOperation patch_op(std::uint32_t attempts) {
  return StrategyOperation{StrategyOperation::Patch{attempts}};
}
inline StrategyOperation fanout_op(std::uint32_t branches) {
  return StrategyOperation{StrategyOperation::Fanout{branches, {"solve"}}};
}
// Both counts have the same type, so swapped arguments would still compile: the number of outcomes
// comes first, the agreement second.
inline StrategyOperation quorum_op(std::uint32_t outcomes, std::uint32_t agreement) {
  return StrategyOperation{StrategyOperation::Quorum{outcomes, agreement}};
}

// A plan node running recipe `recipe_index`, an entry and terminal node.
inline PortfolioPlanNode plan_node(std::string id, std::size_t recipe_index) {
  // The node gets no dependency, fallback target or escalation level; a test sets those
  // afterwards. It is also not listed in any plan's `entry_nodes`, which parallel_plan() does for
  // its own nodes. `position` copies the recipe index, so nodes sharing recipe 0 share position 0
  // too.
  PortfolioPlanNode node;
  node.node_id = std::move(id);
  node.module_ref = node.node_id;
  node.recipe_index = recipe_index;
  node.position = recipe_index;
  node.terminal = true;
  return node;
}

// A plan of parallel entry nodes named `ids`, node i running recipe i.
inline PortfolioRuntimePlan parallel_plan(std::vector<std::string> ids) {
  // A strategy that runs this plan needs at least as many recipes as there are ids, in the same
  // order. FirstVerified is only the starting policy, which tests overwrite when they need another
  // one.
  PortfolioRuntimePlan plan;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    plan.nodes.push_back(plan_node(ids[i], i));
    plan.entry_nodes.push_back(ids[i]);
  }
  plan.selection = contracts::StrategyPortfolioConfigV1WinnerPolicySelection::FirstVerified;
  plan.mode = contracts::StrategyPortfolioConfigV1CompositionMode::Parallel;
  return plan;
}

// Concurrency is the one limit a caller can vary here; the rest stay at high fixed values, so that
// they do not end a small test early. The wall time of 600000 ms is ten minutes.
inline RequestBudgetLimits roomy_limits(std::uint16_t concurrency = 8) {
  RequestBudgetLimits limits;
  limits.max_model_calls = 10000;
  limits.max_tokens = 100000000;
  limits.max_tool_calls = 100;
  limits.max_verifier_calls = 10000;
  limits.max_nodes = 10000;
  limits.max_internal_concurrency = concurrency;
  limits.max_wall_time_ms = 600000;
  limits.max_cost_micro_usd = 1000000000000;
  return limits;
}

// The portfolio node "s1:reason:0" reads "problem_text" and writes
// "artifact:s1"; a terminal verify node "s1:verify:0" follows it.
inline constexpr std::string_view kPortfolioNodeId = "s1:reason:0";
// Any graph given to the fixture in place of this one must still contain the node
// kPortfolioNodeId, because the fixture looks it up and dereferences the result.
inline constexpr std::string_view kSimpleGraph = R"({
  "graph_id": "graph-1",
  "nodes": [
    {"node_id": "s1:reason:0", "kind": "reason", "input_refs": ["problem_text"], "output_slots": ["artifact:s1"]},
    {"node_id": "s1:verify:0", "kind": "verify", "input_refs": ["artifact:s1"],
     "output_slots": ["verification:terminal"]}
  ],
  "edges": [
    {"from": "s1:reason:0", "to": "s1:verify:0", "on_status": "success", "condition": "upstream completed",
     "priority": 0}
  ]
})";

// Waits (polling, at most 10 s) until no more than `most` concurrency
// slots of `ledger` are in use. A branch holds its slot until it has sent
// its result, so a branch that waits for another's slot to come back
// reports after it: this orders arrivals without timing guesses.
inline void wait_for_slots_at_most(const RequestBudgetLedger& ledger, std::uint16_t most) {
  // Uses the steady clock, so a change of the system time cannot shorten or stretch the wait.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The caller's own slot counts: with two branches running, the one that should report last waits
  // for 1, whereas 0 would use up the full ten seconds. Running out of time is not reported; the
  // function just returns and the test goes on.
  while (ledger.active_concurrency() > most && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

// A strategy of `recipes` run by `plan`.
inline ExecutionStrategy strategy_of(std::vector<StrategyRecipe> recipes, PortfolioRuntimePlan plan) {
  // The plan refers to recipes by index, so the order of `recipes` must match the `recipe_index`
  // values in `plan`.
  ExecutionStrategy strategy;
  strategy.binding.contract_version = std::string(contracts::kStrategyPortfolioBindingVersion);
  strategy.binding.config_ref = "strategy-config://portfolio-test";
  strategy.binding.recipes = std::move(recipes);
  strategy.plan = std::move(plan);
  return strategy;
}

// Everything a portfolio node run borrows, over scripted ports.
struct PortfolioFixture {
  // The context, the ledger and the request must agree on "trace-1", and the context and request
  // on "run-1". `strategy` starts out empty, so a test assigns it before calling run().
  explicit PortfolioFixture(ScriptedReasonPort::Handler reason_handler, ScriptedVerifierPort::Handler verify_handler,
                            RequestBudgetLimits limits = roomy_limits(), std::string_view graph_text = kSimpleGraph)
      : reason(std::make_shared<ScriptedReasonPort>(std::move(reason_handler))),
        verifier(std::make_shared<ScriptedVerifierPort>(std::move(verify_handler))),
        runtime(std::make_unique<CanonicalRuntime>(RuntimePorts{
            .model = std::make_shared<FakeModelPort>(),
            .tool = tool,
            .verifier = verifier,
            .event_sink = sink,
            .compile = std::make_shared<FakeCompilePort>(),
            .reason = reason,
        })),
        context(core::OperationContext::root("run-1", "trace-1", std::nullopt, runtime->cancellation()).value()),
        ledger(RequestBudgetLedger::create("trace-1", limits, runtime->cancellation(),
                                           std::make_shared<LedgerUsageCell>())
                   .value()),
        graph(ExecutableGraph::read(parse(graph_text)).value()),
        node(*graph.find_node(kPortfolioNodeId)) {
    request.request_id = "req-1";
    request.problem = "What is 6 times 7?";
    request.math_signature = "GeneralMathQuestion";
    request.run_id = "run-1";
    request.trace_id = "trace-1";
    // Commits the input that the portfolio node of kSimpleGraph reads, as if an earlier step had
    // produced it.
    committed.insert_or_assign("problem_text", request.problem);
  }

  // Passes the same objects as run(), except for the event sequence, the completion status and the
  // strategy, for tests that work below the level of a whole node run.
  PortfolioRunContext shared() {
    return PortfolioRunContext{*runtime, context, request, node, graph, committed, *ledger};
  }

  // Repeated calls share one ledger, one sink and the recorded requests, so a second run starts
  // with the budget already used and adds to the earlier records. Use a new fixture for an
  // independent run.
  std::expected<NodeExecution, SolveError> run() {
    return run_portfolio_branches(PortfolioNodeRun{
        .runtime = *runtime,
        .context = context,
        .event_sequence = event_sequence,
        .request = request,
        .node = node,
        .graph = graph,
        .committed = committed,
        .completed = completed,
        .ledger = *ledger,
        .strategy = strategy,
    });
  }

  std::vector<std::string> event_kinds() const { return sink->kept_kinds(); }

  // The order of the members matters, because C++ initializes them as declared: the runtime takes
  // the tool, sink, reason and verifier ports, the context and ledger take the runtime's
  // cancellation, and the node is looked up in the graph. Moving one above what it needs would
  // read an object that does not exist yet.
  std::shared_ptr<FakeToolPort> tool = std::make_shared<FakeToolPort>();
  std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
  std::shared_ptr<ScriptedReasonPort> reason;
  std::shared_ptr<ScriptedVerifierPort> verifier;
  std::unique_ptr<CanonicalRuntime> runtime;
  core::OperationContext context;
  std::shared_ptr<RequestBudgetLedger> ledger;
  SolveRequest request;
  ExecutableGraph graph;
  // A copy of the graph's node, so changing it here does not change `graph`.
  GraphNode node;
  json::Object committed;
  CompletionStatus completed;
  std::uint64_t event_sequence = 0;
  ExecutionStrategy strategy;
};

}  // inline namespace portfolio_fakes
}  // namespace pellrun::orchestrator::testing
