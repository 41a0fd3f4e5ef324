/*
 * Builds a completed run whose ids, hashes and receipts agree, breaks it in one place, and checks
 * which error code commit_fact_chain_check answers with. A table case gets a fresh CompletedRun,
 * edits it, and then takes facts(), so an edit must come before that call. Records carry a hash
 * over their own fields: a case that aims at another rule calls rehash after its edit, while a
 * case that leaves the old hash in place tests the hash itself. The later tests pin the refusal
 * texts, the result and provenance assembled from an intact run, and the way statuses aggregate.
 */
#include "orchestrator/graph/fact_chain_check.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/sha256.h"
#include "graph_fakes.h"
#include "json/record.h"
#include "orchestrator/graph/terminal_candidate.h"
#include "orchestrator/tools/tool_gate.h"
#include "orchestrator/strategy/tool_dispatch_hash.h"

namespace pellrun::orchestrator {
namespace {

using testing::parse_value;

// Feeds both strategy.source_profile_hash and the dispatch descriptor's profile hash. The two must
// come from the same text, or the intact run would be refused with dispatch_fact_chain_invalid.
constexpr std::string_view kConfigHash = "config-hash-1";

// The records of one completed run, owned, every binding intact.
struct CompletedRun {
  // The ids are repeated as literals in binding and bound_record, so a change here has to be made
  // there too.
  SolveRequest request{.request_id = "req-1", .problem = "p", .math_signature = "general",
                       .run_id = "run-1", .trace_id = "trace-1"};
  // The answer must equal the candidate 12 that bound_record sets, since the commit is built from
  // that record. Setting 13 here instead gives terminal_candidate_synthesis_mismatch.
  json::Value synthesis = parse_value(R"({"answer":12,"reasoning_summary":"The sum is computed directly.",
                                          "educational_explanation":"Add the two numbers."})");
  json::Value blueprint = parse_value(R"({"blueprint_id":"bp-1","steps":[]})");
  contracts::BlueprintBinding binding{.blueprint_id = "bp-1", .revision = 1, .blueprint_identity = "id",
                                      .problem_ref = "problem:req-1", .route_ref = "route", .profile_ref = "profile",
                                      .request_id = "req-1", .trace_id = "trace-1",
                                      .capability_snapshot_sha256 = std::string(64, 'c')};
  // The graph has no nodes, although the records name tool-node and verify-final. The intact case
  // still passes, so the check does not require a record's node to be in the graph.
  ExecutableGraph graph =
      ExecutableGraph::read(parse_value(R"({"graph_id":"graph-1","nodes":[],"edges":[]})")).value();
  std::vector<ToolTransactionRecord> tools;
  std::vector<VerificationRecord> records;
  // Optional because it can be built only once the strategy and the terminal record are filled in.
  // The constructor always sets it, and facts() dereferences it without a test.
  std::optional<TerminalCandidateCommit> commit;
  ExecutionStrategy strategy;
  std::vector<OutcomeRecord> outcomes;
  contracts::RouterDecision router;
  contracts::RequestBudgetUsage ledger_usage;
  // The 800 tokens differ from the 900 in ledger_usage, so the metrics test can tell the run's own
  // usage from the amounts reserved in the ledger.
  RunUsageSnapshot usage{.tokens = 800, .tool_calls = 1, .nodes = 5, .wall_ms = 40, .local_cost_micro_usd = 9};

  // Fills the members in dependency order: the tool record, the terminal verification record, the
  // strategy, and last the commit that is derived from the request, graph, strategy and record.
  CompletedRun() {
    router.router_id = "router";
    router.router_version = "1";
    ledger_usage.model_calls = 3;
    ledger_usage.tokens = 900;
    ledger_usage.verifier_calls = 1;
    ToolTransactionRecord tool;
    tool.node_id = "tool-node";
    tool.attempt = 1;
    tool.capability = "calc";
    tool.contract_version = "1.0.0";
    // Sixty-four hex digits, the length of a SHA-256 digest in text. The cases below show the form
    // being enforced: 63 digits, the letter g and the short text abc are refused, while upper case
    // is accepted here.
    tool.contract_hash = std::string(64, 'a');
    tool.status = "completed";
    tool.summary = "Portable in-process capability calc completed.";
    tool.evidence_refs = {testing::embedded_tool_ref()};
    tool.input_hash = std::string(64, 'b');
    tool.output_hash = std::string(64, 'd');
    tool.committed = true;
    // The run id, trace id and transaction hash are not set by hand above. The record goes through
    // the tool gate's own function with the root context, so the intact case also shows that the
    // gate's records satisfy the check.
    tools.push_back(tool_gate_transaction_record(testing::test_root(), tool));

    // This one record is terminal, passes and carries evidence. Clearing the terminal flag or the
    // evidence, even with a fresh hash, gives verifier_fact_chain_invalid.
    records.push_back(bound_record("verify-final", "pass", true));
    strategy.source_profile_hash = std::string(kConfigHash);
    strategy.profile_hash = "effective-hash";
    strategy.config_ref = "strategy-config://x";
    strategy.execution_policy.operation_path = {"reason", "verify"};
    // The profile hash is derived from the configuration hash and the mode together. Changing the
    // mode or the strategy's source hash alone therefore leaves a descriptor that no longer
    // matches.
    strategy.tool_dispatch = core::ToolDispatchDescriptorV1{
        .schema_version = "v1", .mode = core::ToolDispatchMode::BlueprintDirect,
        .profile_hash = tool_dispatch_profile_hash(kConfigHash, core::ToolDispatchMode::BlueprintDirect)};
    // Must come last, because it reads the strategy and records[0]. Later edits to those members
    // do not rebuild it, so a case that needs a different commit has to edit the commit itself.
    commit = build_terminal_candidate_commit(request, graph, strategy, records[0]).value();
  }

  // A record of this run whose audit receipt carries the run's binding.
  static VerificationRecord bound_record(std::string node_id, std::string status, bool terminal) {
    // Static, so a case can append further records of the same run without having a second
    // CompletedRun. Every record made here has the candidate 12 and the same two evidence
    // references.
    VerificationRecord record;
    record.run_id = "run-1";
    record.trace_id = "trace-1";
    record.node_id = std::move(node_id);
    record.status = std::move(status);
    record.summary = "decision";
    // One tool reference and one verifier receipt. The receipt contains the binding computed from
    // this run and trace id; a receipt computed from other ids is refused even when the record's
    // hash is fresh.
    record.evidence_refs = {"mcp:calc", "verifier-audit:memory:1" + verifier_audit_binding("run-1", "trace-1") + "o=x"};
    record.candidate = json::Value(12);
    record.terminal = terminal;
    // Taken after the fields are set, because it covers their contents. A later change, such as a
    // new summary, makes the stored hash stale until rehash is called.
    record.transaction_hash = verifier_transaction_hash(record);
    return record;
  }

  RunCommitFacts facts() const {
    // The signature is given here as an enumerator and not taken from the request, whose own text
    // is general. The provenance test expects NumericalQuestion.
    return RunCommitFacts{
        .request = request, .synthesis_output = synthesis, .blueprint = blueprint, .blueprint_binding = binding,
        .graph = graph, .tool_transactions = tools, .verification_records = records, .terminal_commit = *commit,
        .strategy = strategy, .outcomes = outcomes, .router_decision = router,
        .math_signature = contracts::MathSignature::NumericalQuestion, .ledger_usage = ledger_usage,
        .run_usage = usage};
  }
};

// Makes an edited record agree with its own hash again, so a refusal that follows comes from the
// edited field and not from a stale hash. The two overloads differ in the hash function for their
// record type.
void rehash(ToolTransactionRecord& record) { record.transaction_hash = tool_transaction_hash(record); }
void rehash(VerificationRecord& record) { record.transaction_hash = verifier_transaction_hash(record); }

struct Tampering {
  const char* name;
  // Receives the run by reference and edits it in place, before the facts are taken.
  std::function<void(CompletedRun&)> tamper;
  const char* code;  // empty: the chain still holds
};

// Runs one tampering at a time and compares the error code. Cases with an empty code mark where
// the check is deliberately tolerant: upper-case contract hashes, failed tools that were not
// committed, and runs without tools.
TEST(CommitFactChainCheck, RefusesEachKindOfTampering) {
  const std::string binding = verifier_audit_binding("run-1", "trace-1");
  const Tampering cases[] = {
      {"intact", [](CompletedRun&) {}, ""},
      {"blank trace id", [](CompletedRun& r) { r.request.trace_id = " "; }, "fact_chain_identity_missing"},
      {"blank request id without ids",
       [](CompletedRun& r) {
         // With both optional ids dropped, request_id is the one id left in the request. Blanking
         // it as well leaves nothing to identify the run by, so the answer is the same as for a
         // blank trace id.
         r.request.run_id.reset();
         r.request.trace_id.reset();
         r.request.request_id = "";
       },
       "fact_chain_identity_missing"},
      {"tool of another run", [](CompletedRun& r) { r.tools[0].run_id = "run-2"; rehash(r.tools[0]); },
       "tool_fact_chain_invalid"},
      {"tool of another trace", [](CompletedRun& r) { r.tools[0].trace_id = "trace-2"; rehash(r.tools[0]); },
       "tool_fact_chain_invalid"},
      {"tool call id of another attempt", [](CompletedRun& r) { r.tools[0].attempt = 2; rehash(r.tools[0]); },
       "tool_fact_chain_invalid"},
      {"tool status rewritten", [](CompletedRun& r) { r.tools[0].status = "failed"; }, "tool_fact_chain_invalid"},
      {"tool hash with a trailing blank", [](CompletedRun& r) { r.tools[0].transaction_hash += " "; },
       "tool_fact_chain_invalid"},
      {"tool contract hash of 63 digits",
       [](CompletedRun& r) { r.tools[0].contract_hash.pop_back(); rehash(r.tools[0]); }, "tool_fact_chain_invalid"},
      {"tool contract hash in upper case",
       [](CompletedRun& r) { r.tools[0].contract_hash = std::string(64, 'A'); rehash(r.tools[0]); }, ""},
      {"tool input hash not hex",
       [](CompletedRun& r) { r.tools[0].input_hash = std::string(64, 'g'); rehash(r.tools[0]); },
       "tool_fact_chain_invalid"},
      {"tool output hash too short",
       [](CompletedRun& r) { r.tools[0].output_hash = "abc"; rehash(r.tools[0]); }, "tool_fact_chain_invalid"},
      {"completed tool uncommitted",
       [](CompletedRun& r) { r.tools[0].committed = false; rehash(r.tools[0]); }, "tool_fact_chain_invalid"},
      {"failed tool uncommitted",
       [](CompletedRun& r) {
         // The same flag with the status completed is refused in the case above. Being committed
         // is thus demanded of a completed call but not of a failed one.
         r.tools[0].committed = false;
         r.tools[0].status = "failed";
         rehash(r.tools[0]);
       },
       ""},
      {"no tools", [](CompletedRun& r) { r.tools.clear(); }, ""},
      {"record of another trace",
       [](CompletedRun& r) { r.records[0].trace_id = "trace-2"; rehash(r.records[0]); },
       "verifier_fact_chain_identity_invalid"},
      {"record summary rewritten", [](CompletedRun& r) { r.records[0].summary = "better"; },
       "verifier_fact_chain_identity_invalid"},
      {"record hash in upper case",
       [](CompletedRun& r) {
         // The stored hash is compared as exact text, unlike the tool contract hash, which may be
         // upper case. The inner cast is needed because toupper is undefined for negative char
         // values.
         for (char& c : r.records[0].transaction_hash) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
       },
       "verifier_fact_chain_identity_invalid"},
      {"audit receipt of another run",
       [](CompletedRun& r) {
         // The correct receipt stays in the list and a foreign one is added after it. The refusal
         // shows that one good receipt does not make up for another bound to a different run.
         r.records[0].evidence_refs.push_back("verifier-audit:memory:2" + verifier_audit_binding("run-2", "trace-1"));
         rehash(r.records[0]);
       },
       "verifier_fact_chain_identity_invalid"},
      {"audit receipt with the hashes swapped",
       [](CompletedRun& r) {
         // Both hashes are genuine, but the trace id's hash stands under r= and the run id's under
         // t=. Finding the two values somewhere in the receipt is therefore not enough; their
         // positions count.
         r.records[0].evidence_refs = {"verifier-audit:memory:1:r=" + core::sha256_hex("trace-1") + ":t=" +
                                       core::sha256_hex("run-1") + ":"};
         rehash(r.records[0]);
       },
       "verifier_fact_chain_identity_invalid"},
      {"no records", [](CompletedRun& r) { r.records.clear(); }, "verifier_fact_chain_invalid"},
      {"terminal pass without evidence",
       [](CompletedRun& r) { r.records[0].evidence_refs.clear(); rehash(r.records[0]); },
       "verifier_fact_chain_invalid"},
      {"no terminal record", [](CompletedRun& r) { r.records[0].terminal = false; rehash(r.records[0]); },
       "verifier_fact_chain_invalid"},
      {"no dispatch descriptor", [](CompletedRun& r) { r.strategy.tool_dispatch.reset(); },
       "dispatch_fact_chain_missing"},
      {"profile hash in upper case",
       [](CompletedRun& r) {
         // As with the record hash, the comparison is by exact text, so the same digest in upper
         // case does not match.
         for (char& c : r.strategy.tool_dispatch->profile_hash) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
       },
       "dispatch_fact_chain_invalid"},
      {"descriptor of another mode",
       [](CompletedRun& r) { r.strategy.tool_dispatch->mode = core::ToolDispatchMode::JsonArgumentMaterialization; },
       "dispatch_fact_chain_invalid"},
      {"descriptor of another configuration", [](CompletedRun& r) { r.strategy.source_profile_hash = "other"; },
       "dispatch_fact_chain_invalid"},
      {"commit of another run", [](CompletedRun& r) { r.commit->run_id = "run-2"; },
       "terminal_candidate_fact_chain_invalid"},
      {"commit without evidence", [](CompletedRun& r) { r.commit->verification.evidence_refs.clear(); },
       "terminal_candidate_fact_chain_invalid"},
      {"synthesis of another answer", [](CompletedRun& r) { r.synthesis.as_object()["answer"] = json::Value(13); },
       "terminal_candidate_synthesis_mismatch"},
      {"synthesis without a summary", [](CompletedRun& r) { r.synthesis.as_object().erase("reasoning_summary"); },
       "terminal_synthesis_reasoning_summary_missing"},
      {"synthesis not an object", [](CompletedRun& r) { r.synthesis = json::Value(12); },
       "terminal_synthesis_object_missing"},
      {"an empty answer",
       [](CompletedRun& r) {
         // Commit and synthesis are changed together so that they still agree. Changing one alone
         // would stop at the mismatch code, as the case with 13 does, and the rule on empty
         // answers would not be reached.
         r.commit->answer = json::Value("");
         r.synthesis.as_object()["answer"] = json::Value("");
       },
       "completed_answer_empty"},
      {"an unknown status",
       [](CompletedRun& r) { r.records.push_back(CompletedRun::bound_record("verify-step", "PASS", false)); },
       "verification_status_unknown"},
      {"one failed verification among passes",
       [](CompletedRun& r) { r.records.push_back(CompletedRun::bound_record("verify-step", "fail", false)); },
       "terminal_candidate_not_verified"},
      {"a skipped verification",
       [](CompletedRun& r) { r.records.push_back(CompletedRun::bound_record("verify-step", "skippedbypolicy", false)); },
       "terminal_candidate_not_verified"},
  };
  for (const Tampering& c : cases) {
    // A new run for each case, so no edit carries over into the next one.
    CompletedRun run;
    c.tamper(run);
    auto result = commit_fact_chain_check(run.facts());
    if (std::string_view(c.code).empty()) {
      // GoogleTest evaluates the streamed text only when the expectation fails. That matters here,
      // because error() may not be called on a result that holds a value.
      EXPECT_TRUE(result.has_value()) << c.name << ": " << result.error().display();
      continue;
    }
    // An assertion and not an expectation, since the next line reads error(), which needs a
    // refused result. A failure here ends the whole table.
    ASSERT_FALSE(result.has_value()) << c.name;
    EXPECT_EQ(result.error().code(), c.code) << c.name;
  }
}

// Pins the wording as well as the code. display() joins the kind, the code and the message, as in
// Rejected/code: message, while message() gives the last part alone.
TEST(CommitFactChainCheck, RefusalTextsAreFixed) {
  CompletedRun run;
  run.records[0].summary = "tampered";
  auto result = commit_fact_chain_check(run.facts());
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().display(),
            "Rejected/verifier_fact_chain_identity_invalid: verifier record is not bound to the exact request run and "
            "trace");
  CompletedRun tool;
  tool.tools[0].committed = false;
  // Without this the stale hash would be a second reason for refusal, and the uncommitted flag
  // would not be tested by itself.
  rehash(tool.tools[0]);
  EXPECT_EQ(commit_fact_chain_check(tool.facts()).error().message(),
            "tool observation is not committed and bound to the request run");
}

TEST(CommitFactChainCheck, AnIntactChainAssemblesTheInternalResult) {
  CompletedRun run;
  // The new record is not terminal and goes in front, so the terminal one moves to index 1. The
  // report keeps this order: layers[0] is verify-step and obligations[1] is verify-final.
  run.records.insert(run.records.begin(), CompletedRun::bound_record("verify-step", "pass", false));
  // Two branches are selected, b1 and b2, and the provenance names b1. The winner is thus the
  // first selected outcome, not the first in the list, which is the unselected b0.
  run.outcomes = {OutcomeRecord{.branch_id = "b0", .status = "fail", .summary = "", .candidate = {},
                                .evidence_refs = {}, .selected = false},
                  OutcomeRecord{.branch_id = "b1", .status = "pass", .summary = "", .candidate = {},
                                .evidence_refs = {"verifier-audit:q"}, .selected = true},
                  OutcomeRecord{.branch_id = "b2", .status = "pass", .summary = "", .candidate = {},
                                .evidence_refs = {}, .selected = true}};
  auto result = commit_fact_chain_check(run.facts());
  ASSERT_TRUE(result.has_value()) << result.error().display();
  const contracts::CompetitionResultV1& r = *result;
  EXPECT_EQ(r.request_id, "req-1");
  EXPECT_EQ(r.status, contracts::CompetitionResultV1Status::Completed);
  EXPECT_EQ(r.answer, json::Value(12));
  EXPECT_EQ(r.reasoning_summary, "The sum is computed directly.");
  EXPECT_EQ(r.educational_explanation, "Add the two numbers.");
  EXPECT_EQ(r.trace, (contracts::CompetitionResultV1Trace{.trace_id = "trace-1", .run_id = "run-1"}));
  EXPECT_TRUE(r.errors.empty());

  const contracts::VerificationReportV1& report = r.verification;
  EXPECT_EQ(report.report_id, "verification:req-1");
  EXPECT_EQ(report.problem_ref, "req-1");
  EXPECT_EQ(report.candidate_ref, run.commit->candidate_id);
  // One obligation for each of the two verification records, and one layer for each as well.
  ASSERT_EQ(report.obligations.size(), 2u);
  EXPECT_EQ(json::Value(report.obligations[1]),
            parse_value(R"({"obligation_id":"verify-final","status":"pass","summary":"decision"})"));
  ASSERT_EQ(report.layers.size(), 2u);
  EXPECT_EQ(report.layers[0].layer, "verify-step");
  EXPECT_EQ(report.aggregate_status, contracts::VerificationReportV1AggregateStatus::Pass);
  EXPECT_EQ(report.confidence, 1.0);
  EXPECT_EQ(report.calibration_version, "canonical-runtime-v1");
  // Each classified reference once, in first-seen order.
  ASSERT_EQ(report.evidence_refs.size(), 2u);
  // Both records carry the same two references, so four mentions shrink to two entries.
  EXPECT_EQ(report.evidence_refs[0].evidence_id, "mcp:calc");
  EXPECT_EQ(report.evidence_refs[0].kind, contracts::EvidenceRefV1Kind::Tool);
  EXPECT_EQ(report.evidence_refs[1].kind, contracts::EvidenceRefV1Kind::Verifier);

  ASSERT_EQ(r.tools.size(), 1u);
  EXPECT_EQ(json::Value(r.tools[0]),
            parse_value(R"({"node_id":"tool-node","capability":"calc","status":"completed",
                            "summary":"Portable in-process capability calc completed."})"));
  // The reserved amounts and verifier_calls come from the ledger (3, 900, 1), the other five from
  // the run's usage snapshot. Two names change on the way: wall_ms becomes wall_time_ms and
  // local_cost_micro_usd becomes cost_micro_usd.
  EXPECT_EQ(json::Value(r.metrics),
            parse_value(R"({"tokens":800,"tool_calls":1,"nodes":5,"wall_time_ms":40,"cost_micro_usd":9,
                            "reserved_model_calls":3,"reserved_tokens":900,"verifier_calls":1})"));

  const json::Object& provenance = r.provenance;
  // Equals the number of keys looked up below, so adding a provenance entry fails here until the
  // test covers it.
  EXPECT_EQ(provenance.size(), 16u);
  EXPECT_EQ(*provenance.find("blueprint_id"), json::Value("bp-1"));
  EXPECT_EQ(*provenance.find("blueprint_binding"), json::to_value(run.binding));
  EXPECT_EQ(*provenance.find("graph_id"), json::Value("graph-1"));
  EXPECT_EQ(*provenance.find("runtime"), json::Value("brimsel-canonical-v1"));
  EXPECT_EQ(*provenance.find("run_id"), json::Value("run-1"));
  EXPECT_EQ(*provenance.find("trace_id"), json::Value("trace-1"));
  EXPECT_EQ(*provenance.find("router"), json::to_value(run.router));
  EXPECT_EQ(*provenance.find("math_signature"), json::Value("NumericalQuestion"));
  EXPECT_EQ(*provenance.find("strategy_config_ref"), json::Value("strategy-config://x"));
  // The source hash is reported as the configuration hash, and the strategy's profile_hash
  // separately as the effective one.
  EXPECT_EQ(*provenance.find("strategy_config_hash"), json::Value(kConfigHash));
  EXPECT_EQ(*provenance.find("effective_strategy_config_hash"), json::Value("effective-hash"));
  // The mode appears in two spellings: the enumerator's name at the top level and snake case
  // inside the descriptor.
  EXPECT_EQ(*provenance.find("dispatch_mode"), json::Value("BlueprintDirect"));
  EXPECT_EQ(*provenance.find("dispatch_descriptor")->find("mode"), json::Value("blueprint_direct"));
  EXPECT_EQ(*provenance.find("strategy_operation_path"), parse_value(R"(["reason","verify"])"));
  // The key is present with a null value, so it still counts towards the sixteen.
  EXPECT_TRUE(provenance.find("portfolio_routing")->is_null());
  EXPECT_EQ(*provenance.find("strategy_winner"),
            parse_value(R"({"branch_id":"b1","status":"pass","evidence_refs":["verifier-audit:q"]})"));
}

TEST(CommitFactChainCheck, ProvenanceCopiesWhatTheRunHolds) {
  CompletedRun run;
  // A blueprint without an id is not refused; the id is reported as null. The same holds for the
  // winner, because this run has no outcomes.
  run.blueprint = parse_value(R"({"steps":[]})");
  run.graph = ExecutableGraph::read(parse_value(R"({"graph_id":"graph-1","nodes":[],"edges":[]})")).value();
  auto result = commit_fact_chain_check(run.facts());
  ASSERT_TRUE(result.has_value()) << result.error().display();
  EXPECT_TRUE(result->provenance.find("blueprint_id")->is_null());
  EXPECT_TRUE(result->provenance.find("strategy_winner")->is_null());
  // A numeric graph id is copied as the number.
  CompletedRun numbered;
  numbered.graph = ExecutableGraph::read(parse_value(R"({"graph_id":42,"nodes":[],"edges":[]})")).value();
  // Calls result_provenance directly, without the chain check. The id stays the number 42 and does
  // not become the text 42.
  EXPECT_EQ(*result_provenance(numbered.facts()).find("graph_id"), json::Value(42));
}

TEST(InternalResult, StatusesAggregateToTheWorst) {
  // Makes one non-terminal record per status, so the cases below differ in their statuses and the
  // order of these alone.
  auto records_of = [](std::initializer_list<const char*> statuses) {
    std::vector<VerificationRecord> records;
    for (const char* status : statuses) records.push_back(CompletedRun::bound_record("n", status, false));
    return records;
  };
  // No records aggregate to Pass. The chain check refuses an empty list separately, with
  // verifier_fact_chain_invalid, so this does not let an unverified run through.
  EXPECT_EQ(aggregate_verification_status(records_of({})).value(), VerificationStatus::Pass);
  // One skipped step outweighs a pass. The table above spells the status skippedbypolicy and is
  // not told it is unknown, so both spellings are read.
  EXPECT_EQ(aggregate_verification_status(records_of({"pass", "skipped_by_policy"})).value(),
            VerificationStatus::SkippedByPolicy);
  // Error wins over the fail that comes before it, so the result depends on severity and not on
  // which bad status is met first.
  EXPECT_EQ(aggregate_verification_status(records_of({"pass", "fail", "error"})).value(), VerificationStatus::Error);
  EXPECT_EQ(aggregate_verification_status(records_of({"unavailable", "pass"})).value(), VerificationStatus::Unavailable);
  // Statuses are matched exactly: a leading blank or a capital letter makes them unknown. The
  // message is the offending text itself.
  EXPECT_EQ(aggregate_verification_status(records_of({"pass", " pass"})).error().code(), "verification_status_unknown");
  EXPECT_EQ(aggregate_verification_status(records_of({"Pass"})).error().message(), "Pass");
}

}  // namespace
}  // namespace pellrun::orchestrator
