// Shared fixtures of the delivery tests: a completed run result built by
// hand (every record the delivery, the evidence and the manifest read), a
// verifier-audit receipt, an environment of chosen variables and scratch
// directories.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "core/sha256.h"
#include "json/parser.h"
#include "orchestrator/answers/terminal_candidate_commit.h"
#include "orchestrator/run/host_limits.h"
#include "orchestrator/solve/canonical_run_result.h"

namespace pellrun::orchestrator::testing {
// Being inline, the namespace adds no step to the names: tests write testing::completed_run and
// testing::decision directly.
inline namespace delivery_fakes {

// For literals in tests: malformed text makes value() throw, so a typo stops the test instead of
// yielding an empty value.
inline json::Value parse_json(std::string_view text) { return json::parse(text).value(); }

// A receipt of the in-memory audit sink's form for the run and trace.
inline std::string audit_receipt(std::string_view run_id, std::string_view trace_id, int sequence = 1) {
  return fmt::format("verifier-audit:memory:{}:r={}:t={}:o={}:p={}:s={}:c={}:d={}", sequence, core::sha256_hex(run_id),
                     core::sha256_hex(trace_id), core::sha256_hex("verify-final"), core::sha256_hex("problem"),
                     core::sha256_hex("GeneralMathQuestion"), core::sha256_hex("42"), core::sha256_hex("decision"));
}

// A terminal (or not) verifier decision of the run about the answer 42,
// with its transaction hash.
inline VerificationRecord decision(std::string_view run_id, std::string_view trace_id, std::string node_id,
                                   bool terminal, std::vector<std::string> evidence_refs, std::string status = "pass") {
  VerificationRecord record;
  record.run_id = std::string(run_id);
  record.trace_id = std::string(trace_id);
  record.node_id = std::move(node_id);
  record.status = std::move(status);
  record.summary = "checked by the terminal verifier";
  record.evidence_refs = std::move(evidence_refs);
  record.candidate = json::Value(42);
  record.terminal = terminal;
  // Computed last, from the filled record. A caller that changes a field afterwards has to compute
  // it again, as the scripted driver does after replacing the summary.
  record.transaction_hash = verifier_transaction_hash(record);
  return record;
}

// Recipes differ only in their module id; version and profile reference are shared. The fallback
// module of the strategy below repeats the same "1.0.0".
inline contracts::StrategyRecipe recipe_of(std::string module_id) {
  contracts::StrategyRecipe recipe;
  recipe.contract_version = std::string(contracts::kStrategyRecipeVersion);
  recipe.strategy = contracts::RegisteredStrategyRef{std::move(module_id), "1.0.0"};
  recipe.profile_ref = "strategy-profile://conservative";
  return recipe;
}

// recipe_index is a zero-based position in the binding's recipe list, so nodes have to be numbered
// in the order the recipes are listed.
inline PortfolioPlanNode plan_node(std::string node_id, std::size_t recipe_index) {
  PortfolioPlanNode node;
  node.node_id = std::move(node_id);
  node.module_ref = "module";
  node.recipe_index = recipe_index;
  return node;
}

// Each branch proposes the same candidate 42, so outcomes differ by id, status, selection and
// evidence. completed_run() adds none; a test that needs strategy candidates appends them itself.
inline OutcomeRecord outcome(std::string branch_id, std::string status, bool selected,
                             std::vector<std::string> evidence_refs = {}) {
  OutcomeRecord record;
  record.branch_id = std::move(branch_id);
  record.status = std::move(status);
  record.summary = "branch finished";
  record.candidate = json::Value(42);
  record.evidence_refs = std::move(evidence_refs);
  record.selected = selected;
  return record;
}

// The strategy of the built-in conservative profile: three recipes (direct,
// plan-execute, react-tool) as a fallback chain, direct as the fallback
// module, and the composition nodes of the chain.
inline ExecutionStrategy conservative_strategy() {
  ExecutionStrategy strategy;
  strategy.binding.contract_version = std::string(contracts::kStrategyPortfolioBindingVersion);
  strategy.binding.config_ref = "strategy-config://competition-conservative-v1";
  strategy.binding.recipes = {recipe_of("direct"), recipe_of("plan-execute"), recipe_of("react-tool")};
  strategy.binding.fallback = contracts::RegisteredStrategyRef{"direct", "1.0.0"};
  // The source hash and the effective hash use different letters, so a mix-up between the two
  // shows in a comparison. The effective one appears again in the blueprint's profile reference
  // and in the terminal commit of completed_run().
  strategy.source_profile_hash = std::string(64, 'b');
  strategy.profile_hash = std::string(64, 'c');
  strategy.config_ref = "strategy-config://competition-conservative-v1";
  strategy.execution_policy.operation_path = {"reason", "verify", "synthesize"};
  strategy.execution_policy.plan_required = true;
  // Indices 0, 1 and 2 follow the recipe order above; reordering one list without the other would
  // pair a node with the wrong recipe.
  strategy.plan.nodes = {plan_node("direct", 0), plan_node("plan-execute", 1), plan_node("react-tool", 2)};
  // Each link names the node it stands in for: plan-execute backs up direct, and react-tool backs
  // up plan-execute. The first node names nothing and so heads the chain.
  strategy.plan.nodes[1].fallback_for = "direct";
  strategy.plan.nodes[2].fallback_for = "plan-execute";
  return strategy;
}

// A run that completed with the answer {"value": 42}, verified terminally
// at "verify-final" (with an audit receipt of its own run and trace),
// without strategy candidates, with one tool transaction.
inline CanonicalRunResult completed_run(std::string run_id = "run-1", std::string trace_id = "trace-1") {
  CanonicalRunResult run;
  run.result.request_id = "req-1";
  run.result.answer = parse_json(R"({"value":42})");
  run.result.reasoning_summary = "Solved the linear equation.";
  run.result.educational_explanation = "Subtract, then divide.";
  // The trace takes the trace id first, the reverse of this function's parameters. Both are
  // strings, so swapping them would still compile.
  run.result.trace = contracts::CompetitionResultV1Trace{trace_id, run_id};
  run.result.verification.report_id = "report-1";
  run.result.verification.calibration_version = "v1";
  run.result.verification.confidence = 1.0;

  run.strategy = conservative_strategy();
  // The binding repeats values set elsewhere in this record: the request id, the trace id, the
  // strategy's config reference with its hash, and the route. A change to one of them has to be
  // made in both places.
  run.blueprint_binding = contracts::BlueprintBinding{
      .blueprint_id = "bp-1",
      .revision = 1,
      .blueprint_identity = std::string(64, 'e'),
      .problem_ref = "problem:req-1",
      .route_ref = "route:competition_math_router@3:GeneralMathQuestion:algebra",
      .profile_ref = "strategy-config:strategy-config://competition-conservative-v1#" + std::string(64, 'c'),
      .request_id = "req-1",
      .trace_id = trace_id,
      .capability_snapshot_sha256 = std::string(64, 'd'),
  };
  // These four values are the parts of the route reference above: router, version 3, signature and
  // subdomain.
  run.routing_decision.router_id = "competition_math_router";
  run.routing_decision.router_version = "3";
  run.routing_decision.signature = "GeneralMathQuestion";
  run.routing_decision.subdomain = "algebra";
  run.routing_decision.strategy = "direct";
  // The blueprint id equals the one in the binding, and the graph id on the next line is the one
  // the terminal commit names.
  run.effective_blueprint = parse_json(R"({"blueprint_id":"bp-1","steps":[{"id":"s1"}]})");
  run.executable_graph = parse_json(R"({"graph_id":"graph-1","nodes":[]})");

  run.completion_order = {"reason-1", "verify-final", "synthesize"};
  ToolTransactionRecord tool;
  tool.run_id = run_id;
  tool.trace_id = trace_id;
  // With the default arguments this gives "tool-call:run-1:trace-1:solve-1:1"; its node part must
  // match the node_id set next.
  tool.call_id = fmt::format("tool-call:{}:{}:solve-1:1", run_id, trace_id);
  tool.node_id = "solve-1";
  tool.capability = "sympy_solve";
  tool.contract_version = "1.0.0";
  tool.contract_hash = std::string(64, 'f');
  tool.status = "completed";
  tool.summary = "solved";
  // The non-terminal verification record below cites this same reference, which ties that check to
  // this tool transaction.
  tool.evidence_refs = {"tool-transaction-sha256://" + std::string(64, '1')};
  tool.input_hash = std::string(64, '2');
  tool.transaction_hash = std::string(64, '3');
  tool.output_hash = std::string(64, '4');
  tool.attempt = 1;
  tool.committed = true;
  run.tool_transactions = {tool};

  // Order matters: the terminal record has to stay second, because the commit below copies the
  // element at index 1.
  run.verification_records = {
      decision(run_id, trace_id, "verify-step", false, {"tool-transaction-sha256://" + std::string(64, '1')}),
      decision(run_id, trace_id, "verify-final", true, {audit_receipt(run_id, trace_id), "tool-transaction-sha256://x"}),
  };
  auto commit = std::make_shared<TerminalCandidateCommit>();
  commit->answer = json::Value(42);
  // Derived from the commit's answer, which therefore has to be assigned first.
  commit->candidate_id = candidate_id_for(commit->answer);
  commit->verification = run.verification_records[1];
  commit->graph_id = "graph-1";
  commit->effective_strategy_config_hash = std::string(64, 'c');
  commit->run_id = run_id;
  commit->trace_id = trace_id;
  run.terminal_commit = commit;

  run.state_policy.contract_version = "state-policy-v1";
  run.state_policy.memory_policy = "single_run_verified";
  run.state_policy.history_policy = "public_summary";
  run.state_policy.isolation_scope = "run";

  run.request_limits = contracts::RequestBudgetLimits{
      .max_model_calls = 64, .max_tokens = 1250000, .max_tool_calls = 8, .max_verifier_calls = 64,
      .max_nodes = 128, .max_internal_concurrency = 1, .max_wall_time_ms = 1200000, .max_cost_micro_usd = 12500000};
  // The counts match the records above: one tool call for the single transaction and two verifier
  // calls for the two verification records. They also stay within the limits, for example 3 of 64
  // model calls.
  run.final_usage = contracts::RequestBudgetUsage{
      .model_calls = 3, .tokens = 0, .tool_calls = 1, .verifier_calls = 2,
      .nodes = 4, .peak_internal_concurrency = 1, .wall_time_ms = 12, .cost_micro_usd = 5};
  // Repeats the totals of final_usage in the snapshot's own fields, so the two have to be edited
  // together.
  run.run_usage = RunUsageSnapshot{.tokens = 0, .tool_calls = 1, .nodes = 4, .wall_ms = 12, .local_cost_micro_usd = 5};
  return run;
}

// An environment holding exactly `variables`.
inline EnvironmentLookup environment_of(std::map<std::string, std::string, std::less<>> variables) {
  // The lambda owns the moved map, so the lookup stays usable after the caller's map is gone. An
  // unknown name gives nullopt, while a variable set to empty text gives an empty string.
  return [variables = std::move(variables)](std::string_view name) -> std::optional<std::string> {
    // The map's std::less<> comparator lets a string_view be looked up without building a
    // std::string first.
    auto it = variables.find(name);
    if (it == variables.end()) return std::nullopt;
    return it->second;
  };
}

// An empty directory under the test scratch area (the system's temporary
// directory when the test runner names none, never the working tree).
inline std::filesystem::path scratch_dir(std::string_view name) {
  const char* base = std::getenv("PELLRUN_TEST_TMPDIR");
  const std::filesystem::path root =
      base ? std::filesystem::path(base) : std::filesystem::temp_directory_path() / "pellrun-tests";
  std::filesystem::path dir = root / "delivery" / name;
  // Clearing first matters for the archive tests, whose artifacts refuse to be overwritten: files
  // from an earlier run would make them fail. A directory that does not exist yet is no error
  // here. Two tests running at once must not share a name, or one would delete the other's files.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // inline namespace delivery_fakes
}  // namespace pellrun::orchestrator::testing
