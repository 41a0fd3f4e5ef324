/*
 * Exercises build_runtime_evidence, which gathers a finished run into the evidence document
 * delivered with its result, together with the helpers it builds on. Candidates are mapped to
 * module labels through the plan's node ids, the labels are tallied into usage and fallback data,
 * and audit receipts are picked out of the verification records. With a selected candidate the
 * winner is taken from it; with none, from the terminal verification record. Further tests cover
 * saturation of wide counters, the source digest from the environment and the redaction of record
 * texts.
 */
#include "orchestrator/delivery/runtime_evidence.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "cpp/orchestrator/delivery/delivery_fixtures.h"
#include "json/writer.h"
#include "orchestrator/run/canonical_json.h"

namespace pellrun::orchestrator {
namespace {

using testing::audit_receipt;
using testing::completed_run;
using testing::environment_of;
using testing::outcome;
using testing::parse_json;

// The fixture places the terminal record second. The reference points into the run, which must
// outlive its use.
const VerificationRecord& terminal_of(const CanonicalRunResult& run) { return run.verification_records[1]; }

// The run and trace ids are taken from the result's trace. By default no candidate is selected and
// the environment is empty.
contracts::CanonicalRuntimeEvidence evidence_of(const CanonicalRunResult& run, const OutcomeRecord* selected = nullptr,
                                                const EnvironmentLookup& env = environment_of({})) {
  return build_runtime_evidence(run, selected, terminal_of(run), run.result.trace.run_id, run.result.trace.trace_id,
                                env);
}

// Throws or fails if the value is not an object; the keys are kept in written order, so the
// comparisons below cover order too.
std::vector<std::string> keys_of(const json::Value& value) {
  std::vector<std::string> keys;
  for (const auto& member : value.as_object()) keys.push_back(member.key);
  return keys;
}

TEST(RuntimeEvidence, CompletedRunWithoutCandidates) {
  const CanonicalRunResult run = completed_run();
  const auto evidence = evidence_of(run);
  const json::Value value = json::to_value(evidence);
  // The list includes source_snapshot_sha256 although it has no value here: evidence writes it as
  // null, whereas the run manifest leaves the member out.
  EXPECT_EQ(keys_of(value),
            (std::vector<std::string>{"base_prompt_sha256", "blueprint_binding", "capability_snapshot_sha256",
                                      "executed_nodes", "fallback", "local_cost_model", "model_revision",
                                      "module_path", "module_usage", "operation_path", "profile",
                                      "request_budget_limits", "request_budget_usage", "router_choice", "run_id",
                                      "source_snapshot_sha256", "stop_reason", "strategy", "strategy_candidates",
                                      "strategy_config_hash", "strategy_config_ref", "tool_observations", "trace_id",
                                      "usage", "verification_decisions", "verifier_audit", "winner"}));
  EXPECT_EQ(evidence.run_id, "run-1");
  EXPECT_EQ(evidence.trace_id, "trace-1");
  EXPECT_EQ(evidence.profile, "competition-blueprint-v1");
  EXPECT_EQ(evidence.strategy_config_ref, "strategy-config://competition-conservative-v1");
  EXPECT_EQ(evidence.strategy_config_hash, std::string(64, 'b'));
  EXPECT_EQ(evidence.source_snapshot_sha256, std::nullopt);
  EXPECT_EQ(evidence.model_revision, "unbound-model-port");
  EXPECT_EQ(evidence.capability_snapshot_sha256, std::string(64, 'd'));
  // A run without strategy candidates is still counted as one module, under the general label, so
  // the path and the usage are not empty.
  EXPECT_EQ(evidence.module_path, std::vector<std::string>{"canonical-blueprint"});
  EXPECT_EQ(evidence.module_usage.at("canonical-blueprint"), (contracts::CanonicalModuleUsage{1, 1, 0, 1}));
  EXPECT_EQ(evidence.fallback, (contracts::CanonicalFallbackEvidence{false, false, "direct@1.0.0", {}}));
  // The candidate id is empty, and both the status and the evidence references come from the
  // terminal record.
  EXPECT_EQ(evidence.winner, (contracts::CanonicalWinnerEvidence{std::nullopt, "terminal_verifier", "canonical-blueprint",
                                                                 "pass", terminal_of(run).evidence_refs}));
  EXPECT_EQ(evidence.operation_path, (std::vector<std::string>{"reason", "verify", "synthesize"}));
  // The nodes are listed in the order they completed, not in the order of the graph.
  EXPECT_EQ(evidence.executed_nodes, run.completion_order);
  EXPECT_EQ(evidence.stop_reason, "completed");
  EXPECT_TRUE(evidence.strategy_candidates.empty());
  EXPECT_EQ(evidence.local_cost_model, contracts::LocalAdmissionCostModel::default_model());
  EXPECT_EQ(evidence.request_budget_limits.max_nodes, 128);
  EXPECT_EQ(evidence.request_budget_usage.model_calls, 3);

  // The strategy object and the records as delivered.
  EXPECT_EQ(keys_of(evidence.strategy),
            (std::vector<std::string>{"binding", "config_hash", "config_ref", "execution_policy", "portfolio_routing"}));
  // Routing that did not happen is written as null, which keeps the key set the same for every
  // run.
  EXPECT_TRUE(evidence.strategy.find("portfolio_routing")->is_null());
  ASSERT_EQ(evidence.tool_observations.size(), 1U);
  EXPECT_EQ(keys_of(evidence.tool_observations[0]),
            (std::vector<std::string>{"artifact_ref", "attempt", "call_id", "capability", "committed",
                                      "contract_hash", "contract_version", "evidence_refs", "input_hash", "node_id",
                                      "output_hash", "run_id", "status", "summary", "trace_id", "transaction_hash"}));
  // A tool record without an artifact likewise keeps the key with a null value.
  EXPECT_TRUE(evidence.tool_observations[0].find("artifact_ref")->is_null());
  ASSERT_EQ(evidence.verification_decisions.size(), 2U);
  EXPECT_EQ(keys_of(evidence.verification_decisions[1]),
            (std::vector<std::string>{"evidence_refs", "node_id", "run_id", "status", "summary", "terminal", "trace_id",
                                      "transaction_hash"}));

  // One audit entry: the terminal record's own receipt.
  ASSERT_EQ(evidence.verifier_audit.size(), 1U);
  EXPECT_EQ(evidence.verifier_audit[0],
            parse_json(R"({"evidence_refs":[")" + audit_receipt("run-1", "trace-1") +
                       R"("],"node_id":"verify-final","receipt_ref":")" + audit_receipt("run-1", "trace-1") +
                       R"(","run_id":"run-1","source":"verifier_audit_sink","trace_id":"trace-1"})"));

  // Usage: ledger tokens and cost, run counters for tools, nodes and time.
  EXPECT_EQ(evidence.usage, (contracts::CanonicalDeliveryUsage{
                                .tokens = 0,
                                .input_tokens = std::nullopt,
                                .output_tokens = std::nullopt,
                                .provider_tokens = std::nullopt,
                                .token_usage_source = contracts::ProviderTokenUsageSource::OfficialClientUnavailable,
                                .tool_calls = 1,
                                .nodes = 4,
                                .wall_time_ms = 12,
                                .cost_micro_usd = 5,
                                .cost_usage_source = "local_admission_budget",
                                .cost_model_version = "local-reserved-token-ceiling-v1",
                                .model_calls = 3,
                                .verifier_calls = 2}));
}

TEST(RuntimeEvidence, BasePromptDigestCoversTheRouteAndStrategy) {
  const CanonicalRunResult run = completed_run();
  // The expected digest is built from text that is parsed first, so its spacing does not matter:
  // the hash is taken over the canonical form of the value. The route is spliced in from the run,
  // and a change in any of the five members changes the digest.
  const std::string expected = canonical_json_sha256(parse_json(
      R"({"operation_path":["reason","verify","synthesize"],"profile":"competition-blueprint-v1","route":)" +
      json::to_compact_string(json::to_value(run.routing_decision)) + R"(,"strategy_config_hash":")" +
      std::string(64, 'b') + R"(","strategy_config_ref":"strategy-config://competition-conservative-v1"})"));
  EXPECT_EQ(evidence_of(run).base_prompt_sha256, expected);
}

TEST(RuntimeEvidence, CandidateModuleLabels) {
  ExecutionStrategy strategy = testing::conservative_strategy();
  // The second argument is the node's recipe index, and 2 stands for react-tool here. The id
  // extends "direct" on purpose, so that some branches match two nodes.
  strategy.plan.nodes.push_back(testing::plan_node("direct:deep", 2));
  struct Case {
    std::string branch_id;
    std::string label;
  };
  // A branch belongs to a node if it equals the node id or continues it with a colon.
  // "direct:deep:lineage-0" matches both "direct" (6 characters) and "direct:deep" (11), and the
  // longer one gives the label.
  const std::vector<Case> cases = {
      {"direct", "direct@1.0.0"},
      {"direct:lineage-1", "direct@1.0.0"},
      {"directx", "canonical-blueprint"},             // a prefix without the colon does not match
      {"direct:deep:lineage-0", "react-tool@1.0.0"},  // the longest node id wins
      {"plan-execute:0", "plan-execute@1.0.0"},
      {"unknown", "canonical-blueprint"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(candidate_module_label(strategy, outcome(c.branch_id, "pass", false)), c.label) << c.branch_id;
  }
  // Among equally long node ids the later node wins.
  strategy.plan.nodes.push_back(testing::plan_node("direct", 1));
  // Both nodes named "direct" match; the one added last has recipe index 1, so the label changes
  // from direct to plan-execute.
  EXPECT_EQ(candidate_module_label(strategy, outcome("direct:1", "pass", false)), "plan-execute@1.0.0");
}

TEST(RuntimeEvidence, ModuleCountersAndFallbackSets) {
  ExecutionStrategy strategy = testing::conservative_strategy();
  // Index 7 points to no recipe, so the node's candidates are counted under the general label
  // instead of causing an out-of-range access.
  strategy.plan.nodes.push_back(testing::plan_node("escalated", 7));  // recipe index out of range
  // Being named as a fallback and having an escalation level are separate marks; this node has
  // both, so it should appear in both node lists.
  strategy.plan.nodes.back().fallback_for = "react-tool";
  strategy.plan.nodes.back().escalation_level = 1;
  strategy.plan.nodes.push_back(testing::plan_node("level-zero", 0));
  // The level is present but zero, which differs from an unset level; only a test on the value,
  // not on its presence, leaves this node out.
  strategy.plan.nodes.back().escalation_level = 0;
  const std::vector<OutcomeRecord> candidates = {
      outcome("plan-execute:0", "pass", false, {"e"}),
      outcome("plan-execute:1", "fail", true),
      outcome("escalated:0", "pass", false),
      outcome("level-zero:0", "Pass", false),
  };
  const StrategyModuleTally tally = tally_strategy_modules(strategy, candidates, true);
  // Labels appear once each, in the order their first candidate is met: the second plan-execute
  // candidate adds nothing to the path.
  EXPECT_EQ(tally.module_path, (std::vector<std::string>{"plan-execute@1.0.0", "canonical-blueprint", "direct@1.0.0"}));
  // The first three counters are candidates, passes and non-passes: two plan-execute candidates,
  // one "pass" and one "fail", give 2, 1 and 1.
  EXPECT_EQ(tally.module_usage.at("plan-execute@1.0.0"), (contracts::CanonicalModuleUsage{2, 1, 1, 1}));
  EXPECT_EQ(tally.module_usage.at("canonical-blueprint"), (contracts::CanonicalModuleUsage{1, 1, 0, 0}));
  // "Pass" is not "pass".
  EXPECT_EQ(tally.module_usage.at("direct@1.0.0"), (contracts::CanonicalModuleUsage{1, 0, 1, 0}));
  // The nodes are sorted and free of duplicates: plan-execute comes first among the candidates,
  // and twice, yet is listed once and after escalated.
  EXPECT_EQ(tally.fallback_nodes, (std::vector<std::string>{"escalated", "plan-execute"}));
  // An escalation level of zero does not count.
  EXPECT_EQ(tally.escalation_nodes, std::vector<std::string>{"escalated"});

  // The same strategy and candidates go through the full build, to show that the evidence reports
  // what the tally found.
  CanonicalRunResult run = completed_run();
  run.strategy = strategy;
  run.strategy_outcomes = candidates;
  const auto evidence = evidence_of(run);
  EXPECT_TRUE(evidence.fallback.used);
  EXPECT_TRUE(evidence.fallback.escalated);
  EXPECT_EQ(evidence.fallback.executed_nodes, (std::vector<std::string>{"escalated", "plan-execute"}));
  // The module usage is written in label order.
  const json::Value written = json::to_value(evidence);
  std::vector<std::string> labels;
  for (const auto& member : written.find("module_usage")->as_object()) labels.push_back(member.key);
  EXPECT_EQ(labels, (std::vector<std::string>{"canonical-blueprint", "direct@1.0.0", "plan-execute@1.0.0"}));
}

TEST(RuntimeEvidence, SelectedCandidateIsTheWinner) {
  CanonicalRunResult run = completed_run();
  run.strategy_outcomes = {outcome("direct:0", "fail", false),
                           outcome("plan-execute:0", "pass", true, {audit_receipt("run-1", "trace-1")})};
  // The pointer refers to an element of the run's own vector, so the vector must not be changed
  // between this address being taken and the call's return.
  const auto evidence = evidence_of(run, &run.strategy_outcomes[1]);
  // The branch id is kept in full as the candidate id, while the label comes from its node. Status
  // and evidence are those of the candidate and not of the terminal record.
  EXPECT_EQ(evidence.winner, (contracts::CanonicalWinnerEvidence{"plan-execute:0", "strategy_candidate",
                                                                 "plan-execute@1.0.0", "pass",
                                                                 {audit_receipt("run-1", "trace-1")}}));
  ASSERT_EQ(evidence.strategy_candidates.size(), 2U);
  EXPECT_EQ(keys_of(evidence.strategy_candidates[0]),
            (std::vector<std::string>{"branch_id", "candidate", "evidence_refs", "selected", "status", "summary"}));
}

TEST(RuntimeEvidence, SourceSnapshotFromTheEnvironment) {
  const CanonicalRunResult run = completed_run();
  const std::string lower(64, 'a');
  EXPECT_EQ(evidence_of(run, nullptr, environment_of({{"CARNFELD_SOURCE_SNAPSHOT_SHA256", lower}}))
                .source_snapshot_sha256,
            lower);
  // The digest must be exactly 64 lower-case hexadecimal digits. The cases are upper case, one
  // digit short, a letter outside the range, and a leading space, which is not trimmed; each
  // yields no value and no error.
  for (const std::string& invalid : {std::string(64, 'A'), std::string(63, 'a'), std::string(64, 'g'),
                                     " " + std::string(64, 'a')}) {
    EXPECT_EQ(evidence_of(run, nullptr, environment_of({{"CARNFELD_SOURCE_SNAPSHOT_SHA256", invalid}}))
                  .source_snapshot_sha256,
              std::nullopt)
        << invalid;
  }
}

TEST(RuntimeEvidence, WideCountersSaturateOnlyInTheBudgetDocuments) {
  CanonicalRunResult run = completed_run();
  // The same counter feeds two members: the budget usage, which is capped, and the delivery usage,
  // which is not.
  run.final_usage.tokens = std::numeric_limits<std::uint64_t>::max();
  run.request_limits.max_tokens = std::numeric_limits<std::uint64_t>::max();
  const auto evidence = evidence_of(run);
  EXPECT_EQ(evidence.request_budget_usage.tokens, contracts::kMaxV1Integer);
  EXPECT_EQ(evidence.request_budget_limits.max_tokens, contracts::kMaxV1Integer);
  // Delivery usage has the full unsigned range, so the exact count survives here even though the
  // budget document shows the cap.
  EXPECT_EQ(evidence.usage.tokens, std::numeric_limits<std::uint64_t>::max());
}

TEST(RuntimeEvidence, AuditReceiptsOfTheRecordsOwnRun) {
  // A receipt carries digests of the run and trace ids, not the ids themselves, so the check
  // hashes the ids it is given and compares. A receipt from another run or another trace must not
  // count as evidence for this one.
  EXPECT_TRUE(is_verifier_audit_receipt(audit_receipt("run-1", "trace-1"), "run-1", "trace-1"));
  EXPECT_FALSE(is_verifier_audit_receipt(audit_receipt("run-2", "trace-1"), "run-1", "trace-1"));
  EXPECT_FALSE(is_verifier_audit_receipt(audit_receipt("run-1", "trace-2"), "run-1", "trace-1"));
  // Only the prefix and the run and trace part are looked at; the prefix's
  // last colon may begin the match.
  const std::string bare = "verifier-audit:r=" + core::sha256_hex("run-1") + ":t=" + core::sha256_hex("trace-1") + ":";
  EXPECT_TRUE(is_verifier_audit_receipt(bare, "run-1", "trace-1"));
  // The prefix has to stand at the very start; a receipt embedded in a longer text is not
  // accepted.
  EXPECT_FALSE(is_verifier_audit_receipt("x" + audit_receipt("run-1", "trace-1"), "run-1", "trace-1"));

  // Both records belong to the same run, so it is the receipt that decides: "tool:x" has no audit
  // prefix, and the reference of verify-b was issued for run-2.
  const std::vector<VerificationRecord> records = {
      testing::decision("run-1", "trace-1", "verify-a", true,
                        {audit_receipt("run-1", "trace-1", 1), "tool:x", audit_receipt("run-1", "trace-1", 2)}),
      testing::decision("run-1", "trace-1", "verify-b", false, {audit_receipt("run-2", "trace-1")}),
  };
  const auto entries = collect_verifier_audit(records, "run-1", "trace-1");
  // There is one entry per matching receipt, not per record: verify-a gives two and verify-b none.
  ASSERT_EQ(entries.size(), 2U);
  // Entries follow the order of the references within the record, with the unrelated one between
  // them skipped.
  EXPECT_EQ(entries[0].find("receipt_ref")->as_string(), audit_receipt("run-1", "trace-1", 1));
  EXPECT_EQ(entries[1].find("receipt_ref")->as_string(), audit_receipt("run-1", "trace-1", 2));
  EXPECT_EQ(entries[1].find("node_id")->as_string(), "verify-a");
}

TEST(RuntimeEvidence, SecretsInRecordsAreRedacted) {
  // No list of known secrets is passed in, so these values are found by their form alone: a name
  // such as token, api_key or password followed by an equals sign.
  CanonicalRunResult run = completed_run();
  run.completion_order.push_back("node token=abc");
  run.model_label = "model api_key=k1";
  run.tool_transactions[0].summary = "used password=hunter2";
  const auto evidence = evidence_of(run);
  // The name and the surrounding text stay readable; only the value after the equals sign is
  // replaced.
  EXPECT_EQ(evidence.executed_nodes.back(), "node token=[REDACTED]");
  EXPECT_EQ(evidence.model_revision, "model api_key=[REDACTED]");
  // Redaction reaches into the nested tool records as well as the top-level members.
  EXPECT_EQ(evidence.tool_observations[0].find("summary")->as_string(), "used password=[REDACTED]");
}

}  // namespace
}  // namespace pellrun::orchestrator
