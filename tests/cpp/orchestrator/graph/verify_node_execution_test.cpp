/*
 * Runs verify nodes through a harness with a scripted verifier, from committed inputs to the
 * hashed record, the node outputs and the charged budget. A run builds a request from the
 * candidate and its evidence and calls the verifier; after a terminal Fail whose summary states a
 * correct answer, it calls once more with that answer. Replies are queued before the run, and the
 * captured requests and usage are read after it. Refused requests must leave the verifier
 * uncalled.
 */
#include "orchestrator/graph/verify_node_execution.h"

#include <gtest/gtest.h>

#include "graph_fakes.h"
#include "orchestrator/answers/terminal_candidate_commit.h"
#include "orchestrator/run/canonical_json.h"

namespace pellrun::orchestrator {
namespace {

using testing::GraphHarness;
using testing::parse_value;
using testing::port_error;

// The two nodes differ in id and output slot and share their input. The tests expect the first to
// be terminal, which makes a failed decision open to repair.
constexpr std::string_view kTerminalNode =
    R"({"node_id":"verify-final","kind":"verify","output_slots":["verification:terminal"],"input_refs":["candidate:r"]})";
constexpr std::string_view kPlainNode =
    R"({"node_id":"verify-step","kind":"verify","output_slots":["verification:step"],"input_refs":["candidate:r"]})";

// The candidate is spliced in as raw JSON. The second reference has no recognised scheme, so a
// request can be checked for carrying the first alone.
json::Object candidate_of(std::string_view candidate) {
  json::Object committed;
  committed.insert_or_assign("candidate:r", parse_value(std::string(R"({"candidate":)") + std::string(candidate) +
                                                        R"(,"evidence_refs":["artifact://r","not-a-ref"]})"));
  return committed;
}

// Reading error() on a success is undefined behaviour, so that branch returns a fixed word and a
// result in either state can go into a message.
std::string display(const std::expected<NodeExecution, SolveError>& result) {
  return result ? "success" : result.error().display();
}

VerifierDecision decision(VerificationStatus status, std::string summary, std::vector<std::string> refs = {}) {
  return VerifierDecision{.status = status, .summary = std::move(summary), .evidence_refs = std::move(refs)};
}

TEST(VerifyNodeExecution, DecisionsBecomeHashedRecordsAndOutputs) {
  struct Case {
    const char* name;
    std::string_view node;
    std::vector<std::expected<VerifierDecision, core::PortError>> replies;
    const char* status;     // the record's status, or the error display
    const char* summary;
    json::Value candidate;
    std::size_t calls;
  };
  const json::Value twelve(12);
  // The text "the correct answer is 15" brings a second call on the terminal node, and the record
  // then holds 15 with the second decision, pass or fail. The plain node with the same text keeps
  // 12 after one call. The first row lists its references out of order, which gives the sorting
  // check something to catch.
  const Case cases[] = {
      {"pass", kTerminalNode, {decision(VerificationStatus::Pass, "ok", {"verifier-audit:b", "verifier-audit:a"})},
       "pass", "ok", twelve, 1},
      {"fail without a correction", kTerminalNode, {decision(VerificationStatus::Fail, "wrong")}, "fail", "wrong",
       twelve, 1},
      {"skipped", kPlainNode, {decision(VerificationStatus::SkippedByPolicy, "policy")}, "skippedbypolicy", "policy",
       twelve, 1},
      {"non-terminal fail never repairs", kPlainNode,
       {decision(VerificationStatus::Fail, "the correct answer is 15")}, "fail", "the correct answer is 15", twelve,
       1},
      {"repaired", kTerminalNode,
       {decision(VerificationStatus::Fail, "No: the correct answer is 15", {"verifier-audit:first"}),
        decision(VerificationStatus::Pass, "fixed", {"verifier-audit:second"})},
       "pass", "Verifier-feedback candidate repair attempted after terminal Fail; repaired decision: fixed",
       json::Value(15), 2},
      {"repair that fails again", kTerminalNode,
       {decision(VerificationStatus::Fail, "the correct answer is 15"), decision(VerificationStatus::Fail, "still no")},
       "fail", "Verifier-feedback candidate repair attempted after terminal Fail; repaired decision: still no",
       json::Value(15), 2},
      {"transient", kTerminalNode, {std::unexpected(port_error(core::PortErrorKind::Transient, "verifier_busy", "d"))},
       "unavailable", "Verifier boundary failure was recorded as a non-pass decision; kind=Transient; "
                      "code=verifier_busy; public_detail=d", twelve, 1},
      {"cancelled", kTerminalNode,
       {std::unexpected(port_error(core::PortErrorKind::Cancelled, "operation_cancelled", "stop"))},
       "node verify-final failed through verifier: Cancelled/operation_cancelled: stop", "", twelve, 1},
  };
  for (const Case& c : cases) {
    GraphHarness h;
    for (const auto& reply : c.replies) h.verifier->replies.push_back(reply);
    auto result = h.run(c.node, candidate_of("12"));
    EXPECT_EQ(h.verifier->requests.size(), c.calls) << c.name;
    // A call that reaches the verifier is charged even when it fails, as in the cancelled row, and
    // a repaired row is charged twice. Whatever the outcome, no reservation may stay open.
    EXPECT_EQ(h.committed_usage().verifier_calls, c.calls) << c.name;
    EXPECT_EQ(h.ledger->open_reservations(), 0u) << c.name;
    if (std::string_view(c.status).starts_with("node ")) {
      ASSERT_FALSE(result.has_value()) << c.name;
      EXPECT_EQ(result.error().display(), c.status);
      continue;
    }
    ASSERT_TRUE(result.has_value()) << c.name << ": " << display(result);
    ASSERT_TRUE(result->verification.has_value());
    const VerificationRecord& record = *result->verification;
    const std::string node_id = std::string(*GraphNode(parse_value(c.node)).node_id());
    EXPECT_EQ(record.run_id, "run-1");
    EXPECT_EQ(record.trace_id, "trace-1");
    EXPECT_EQ(record.node_id, node_id);
    EXPECT_EQ(record.status, c.status) << c.name;
    EXPECT_EQ(record.summary, c.summary) << c.name;
    EXPECT_EQ(record.candidate, c.candidate) << c.name;
    EXPECT_EQ(record.terminal, c.node == kTerminalNode);
    EXPECT_TRUE(std::is_sorted(record.evidence_refs.begin(), record.evidence_refs.end()));
    // This finds duplicates only when they are neighbours, so it relies on the sorted order
    // checked just before.
    EXPECT_TRUE(std::adjacent_find(record.evidence_refs.begin(), record.evidence_refs.end()) ==
                record.evidence_refs.end());
    // Recomputing from the finished record fails if a field the hash covers was changed after
    // hashing.
    EXPECT_EQ(record.transaction_hash, verifier_transaction_hash(record)) << c.name;
    EXPECT_EQ(result->summary, "Verifier decision for " + node_id + " was " + c.status + ": " + c.summary);
    const json::Value& output = *result->outputs.find(std::string(c.node == kTerminalNode ? "verification:terminal"
                                                                                           : "verification:step"));
    EXPECT_EQ(*output.find("status"), json::Value(c.status));
    EXPECT_EQ(*output.find("candidate"), c.candidate);
    EXPECT_EQ(result->evidence_refs, record.evidence_refs);
    EXPECT_FALSE(result->tool_transaction.has_value());
    EXPECT_EQ(h.verifier->operation_ids[0], node_id);
    // The typed evidence of the input is prior evidence; its unclassified
    // reference is not.
    const std::vector<std::string>& prior = h.verifier->requests[0].evidence_refs;
    EXPECT_EQ(prior, (std::vector<std::string>{"artifact://r"}));
  }
}

// Evidence accumulates over the two calls: the repair request holds the input evidence, a
// reference for the repair itself and those of the failed decision, and the record adds those of
// the second decision.
TEST(VerifyNodeExecution, TheRepairRunsUnderItsOwnOperationWithItsEvidence) {
  GraphHarness h;
  h.verifier->replies.push_back(decision(VerificationStatus::Fail, "the correct answer is 15", {"verifier-audit:1"}));
  h.verifier->replies.push_back(decision(VerificationStatus::Pass, "fixed", {"verifier-audit:2"}));
  auto result = h.run(kTerminalNode, candidate_of("12"));
  ASSERT_TRUE(result.has_value()) << display(result);
  EXPECT_EQ(h.verifier->operation_ids,
            (std::vector<std::string>{"verify-final", "verify-final:feedback-repair:1"}));
  // Names the step from 12 to 15 by the hashes of both answers, the old one first.
  const std::string repair_ref = "verification://verifier-feedback-repair/trace-1/" +
                                 canonical_json_sha256(json::Value(12)) + "/" + canonical_json_sha256(json::Value(15));
  const VerificationRequest& repair = h.verifier->requests.at(1);
  EXPECT_EQ(repair.obligation_id, "verify-final:feedback-repair:1");
  EXPECT_EQ(repair.candidate.text(), "15");
  EXPECT_EQ(repair.evidence_refs, (std::vector<std::string>{"artifact://r", repair_ref, "verifier-audit:1"}));
  EXPECT_EQ(result->verification->evidence_refs,
            (std::vector<std::string>{"artifact://r", repair_ref, "verifier-audit:1", "verifier-audit:2"}));
  EXPECT_EQ(h.committed_usage().verifier_calls, 2u);
}

TEST(VerifyNodeExecution, ASingleTrustedToolValueMakesTheNumericPayload) {
  GraphHarness h;
  h.verifier->replies.push_back(decision(VerificationStatus::Pass, "ok", {"verifier-audit:x"}));
  json::Object committed = candidate_of("12");
  committed.insert_or_assign("observation:calc:s:0",
                             parse_value(R"({"status":"completed","trusted":true,"tool_transaction_committed":true,
                                 "capability":"calc","typed_result":{"value":12},"evidence_refs":["mcp:calc"]})"));
  ASSERT_TRUE(h.run(kTerminalNode, committed).has_value());
  // The verifier gets the envelope in place of the bare 12. Its text is parsed before comparing,
  // so spacing does not matter.
  const VerificationRequest& request = h.verifier->requests.at(0);
  EXPECT_EQ(parse_value(request.candidate.text()),
            parse_value(R"({"candidate":12,"verification_inputs":{"numeric":{"actual":12.0,"expected":12.0,"tolerance":0.0}}})"));
  // The match is hashed over the bare answer, not over the envelope that was sent.
  const std::string hash = canonical_json_sha256(json::Value(12));
  // The tool reference is typed evidence of the committed outputs; the
  // match is a shortcut reference; each appears once.
  EXPECT_EQ(request.evidence_refs,
            (std::vector<std::string>{"artifact://r", "mcp:calc",
                                      "verification://trusted-tool-candidate-match/trace-1/" + hash}));
}

TEST(VerifyNodeExecution, RefusalsBeforeTheCall) {
  {
    GraphHarness h;
    // The problem alone takes 16384 bytes and the other fields come on top, so the reported total
    // starts with 16 as long as they add less than 616.
    h.request.problem = std::string(16384, 'p');
    auto result = h.run(kTerminalNode, candidate_of("12"));
    ASSERT_FALSE(result.has_value());
    EXPECT_TRUE(result.error().display().starts_with(
        "solve budget exhausted: verifier request too large: 16"))  // the problem and what the request adds
        << result.error().display();
    EXPECT_TRUE(h.verifier->requests.empty());
    EXPECT_EQ(h.committed_usage(), SearchBudgetUsage{});
  }
  {
    GraphHarness h;
    // The extra member keeps 12 from being projected as the answer, so the node is rejected before
    // the verifier sees the object.
    auto result = h.run(kTerminalNode, candidate_of(R"({"value":12,"secret":1})"));
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().display(),
              "verification rejected at verify-final with status terminal_candidate_answer_not_projectable");
    EXPECT_TRUE(h.verifier->requests.empty());
  }
  {
    GraphHarness h;
    // An id of one space counts as empty. The error prints it between two separators, hence the
    // three spaces after "node". Unlike the cancelled call, this one charges nothing.
    auto result = h.run(R"({"node_id":" ","kind":"verify","output_slots":[],"input_refs":["candidate:r"]})",
                        candidate_of("12"));
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().display(),
              "node   failed through verifier: InvalidInput/empty_operation_id: operation id must not be empty");
    EXPECT_EQ(h.ledger->open_reservations(), 0u);
    EXPECT_EQ(h.committed_usage(), SearchBudgetUsage{});
  }
}

TEST(VerifyNodeExecution, TheChargeCountsEveryByteOfTheRequest) {
  GraphHarness h;
  h.verifier->replies.push_back(decision(VerificationStatus::Pass, "ok"));
  ASSERT_TRUE(h.run(kTerminalNode, candidate_of("12")).has_value());
  const VerificationRequest& request = h.verifier->requests.at(0);
  const std::uint64_t estimate = request.obligation_id.size() + request.problem.size() +
                                 request.math_signature.size() + request.candidate.length() +
                                 std::string_view("artifact://r").size();
  EXPECT_EQ(h.committed_usage().tokens, estimate + 1280);
  // The one verifier call also counts as a model call.
  EXPECT_EQ(h.committed_usage().model_calls, 1u);
}

}  // namespace
}  // namespace pellrun::orchestrator
