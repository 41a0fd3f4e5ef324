/*
 * Checks how a finished run and its raw sink events become one delivery: an unwrapped answer, a
 * hash-chained public trace and a runtime section naming the winner. The tests start from the good
 * run of completed_run(), change at most a few parts and pass it through deliver(), so a refusal
 * can be traced to the part that was changed. Successful deliveries are compared with the run they
 * came from, and their trace is put through check_public_trace_chain again. Refusals are matched
 * on their exact message, which also pins the order of some checks. The last tests cover
 * redaction, which has to leave the chain verifiable.
 */
#include "orchestrator/delivery/canonical_delivery.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "contracts/public_trace_event.h"
#include "core/redaction.h"
#include "cpp/orchestrator/delivery/delivery_fixtures.h"
#include "orchestrator/answers/terminal_candidate_commit.h"
#include "orchestrator/run/public_event_chain.h"
#include "orchestrator/run/public_trace_chain.h"

namespace pellrun::orchestrator {
namespace {

using testing::audit_receipt;
using testing::completed_run;
using testing::environment_of;
using testing::outcome;
using testing::parse_json;

// The events as the facade reads them back from the sink.
std::vector<json::Value> sink_events() {
  // The source sequences run 1, 2, 3 without a gap, as the chain check demands. The events differ
  // in shape on purpose: the first has no references and no reason, the other two have both.
  std::vector<json::Value> events;
  events.push_back(contracts::public_trace_event_to_value(
      {1, "run_state_changed", "Solve request entered received state.", {}, std::nullopt}));
  events.push_back(contracts::public_trace_event_to_value(
      {2, "node_completed", "Node completed.", {"tool-transaction-sha256://x"}, "reason-1"}));
  events.push_back(contracts::public_trace_event_to_value(
      {3, "run_completed", "Terminally verified competition result committed.", {"result-sha256://r"}, "result"}));
  return events;
}

// The environment argument is the same for all tests, so differences in outcome come from the run
// and the events. The events are taken by value, so a caller can move in a list it has altered.
std::expected<contracts::CanonicalDelivery, CanonicalFacadeError> deliver(const CanonicalRunResult& run,
                                                                          std::vector<json::Value> events) {
  return canonical_delivery(run, std::move(events), environment_of({}));
}

// Keeps the order in which the object yields its members, so a comparison with a vector fails on a
// reordered key as well as on a missing or extra one.
std::vector<std::string> keys_of(const json::Value& value) {
  std::vector<std::string> keys;
  for (const auto& member : value.as_object()) keys.push_back(member.key);
  return keys;
}

TEST(CanonicalDelivery, EnvelopeOfACompletedRun) {
  const CanonicalRunResult run = completed_run();
  auto delivery = deliver(run, sink_events());
  // This has to be an ASSERT: the lines below dereference the expected, which is undefined when it
  // holds an error. The other tests guard their deliveries in the same way.
  ASSERT_TRUE(delivery.has_value()) << delivery.error().display();

  const json::Value value = contracts::canonical_delivery_to_value(*delivery);
  EXPECT_EQ(keys_of(value), (std::vector<std::string>{"delivery_version", "internal_result", "public_trace", "runtime"}));
  EXPECT_EQ(delivery->delivery_version, "canonical-delivery-v1");
  // The value envelope {"value": 42} is delivered as 42; the rest of the
  // result is unchanged.
  EXPECT_EQ(delivery->internal_result.answer, json::Value(42));
  // Starting from a copy of run.result and replacing only the answer lets one comparison cover the
  // other fields too, without listing them here.
  contracts::CompetitionResultV1 expected = run.result;
  expected.answer = json::Value(42);
  EXPECT_EQ(delivery->internal_result, expected);
  EXPECT_EQ(delivery->runtime.run_id, "run-1");
  EXPECT_EQ(delivery->runtime.trace_id, "trace-1");
  EXPECT_EQ(delivery->runtime.winner.source, "terminal_verifier");

  // The trace is chained; checking the delivered chain again confirms it
  // unchanged.
  ASSERT_EQ(delivery->public_trace.size(), 3U);
  // Starts empty because the first event has no predecessor. At i = 0 the loop expects seq 1 and
  // an empty prev_hash; at i = 1 it expects seq 2 and a prev_hash equal to the event_hash of event
  // 0.
  std::string previous;
  for (std::size_t i = 0; i < 3; ++i) {
    const json::Value& event = delivery->public_trace[i];
    EXPECT_EQ(event.find("seq")->as_u64(), i + 1);
    EXPECT_EQ(event.find("prev_hash")->as_string(), previous);
    EXPECT_EQ(event.find("run_id")->as_string(), "run-1");
    EXPECT_EQ(event.find("trace_id")->as_string(), "trace-1");
    previous = event.find("event_hash")->as_string();
  }
  auto verified = check_public_trace_chain(delivery->public_trace, "run-1", "trace-1");
  ASSERT_TRUE(verified.has_value()) << verified.error();
  EXPECT_EQ(*verified, delivery->public_trace);
}

// An empty event list is valid input: the delivery succeeds with an empty trace and is not refused
// for lacking events.
TEST(CanonicalDelivery, WithoutEventsTheTraceIsEmpty) {
  auto delivery = deliver(completed_run(), {});
  ASSERT_TRUE(delivery.has_value()) << delivery.error().display();
  EXPECT_TRUE(delivery->public_trace.empty());
}

TEST(CanonicalDelivery, ASelectedPassingCandidateWins) {
  CanonicalRunResult run = completed_run();
  // The losing outcome has status "fail" and no evidence, yet the delivery succeeds: the demand
  // for a pass with evidence applies to the selected candidate only.
  run.strategy_outcomes = {outcome("direct:0", "fail", false),
                           outcome("plan-execute:0", "pass", true, {audit_receipt("run-1", "trace-1")})};
  auto delivery = deliver(run, sink_events());
  ASSERT_TRUE(delivery.has_value()) << delivery.error().display();
  EXPECT_EQ(delivery->runtime.winner.branch_id, std::optional<std::string>("plan-execute:0"));
  EXPECT_EQ(delivery->runtime.winner.module, "plan-execute@1.0.0");
}

TEST(CanonicalDelivery, ALaterTerminalDecisionWithEvidenceIsTaken) {
  // The inserted record is terminal and passing but has no evidence, so the search must go on past
  // it instead of stopping at the first terminal pass. The winner's references are compared with
  // those of the commit, because the commit has to match the decision that was chosen.
  CanonicalRunResult run = completed_run();
  // A terminal pass without evidence before the one with evidence.
  run.verification_records.insert(run.verification_records.begin(),
                                  testing::decision("run-1", "trace-1", "verify-early", true, {}));
  auto delivery = deliver(run, {});
  ASSERT_TRUE(delivery.has_value()) << delivery.error().display();
  EXPECT_EQ(delivery->runtime.winner.evidence_refs, run.terminal_commit->verification.evidence_refs);
}

// Each completed-delivery check, refusing its tampering.
TEST(CanonicalDelivery, EveryCheckRefusesItsTampering) {
  using Tamper = std::function<void(CanonicalRunResult&, std::vector<json::Value>&)>;
  // The message leaves out the prefix that display() puts before it; the loop below adds that
  // prefix for all cases.
  struct Case {
    std::string name;
    Tamper tamper;
    std::string message;
  };
  // Shared by the cases that tamper with the answer. They mark the limits of the projection:
  // {"value": 42} is unwrapped to 42, but the same envelope with an extra "note" member is
  // refused, as are null, booleans, blank text and an empty array.
  const std::string not_projectable = "completed answer is not an official scalar/value-envelope projection";
  // Changes a copy of the commit and points the run at it. The run's own verification records stay
  // as they were, so commit and decision disagree only in what the caller altered.
  auto recommit = [](CanonicalRunResult& run, const VerificationRecord& record) {
    auto commit = std::make_shared<TerminalCandidateCommit>(*run.terminal_commit);
    commit->verification = record;
    run.terminal_commit = commit;
  };
  // Index 1 of verification_records is the terminal decision of the completed run. The receipt
  // cases change that record but not the commit, so the two no longer match either; that the
  // receipt message is still the one expected means the receipt is checked before the commit
  // binding. Some of the lambdas hold recommit by reference, so it must outlive this list.
  const std::vector<Case> cases = {
      {"null answer", [](auto& run, auto&) { run.result.answer = json::Value(nullptr); }, not_projectable},
      {"boolean answer", [](auto& run, auto&) { run.result.answer = json::Value(true); }, not_projectable},
      {"blank answer", [](auto& run, auto&) { run.result.answer = json::Value(std::string("  ")); }, not_projectable},
      {"empty array answer", [](auto& run, auto&) { run.result.answer = json::Value(json::Array{}); }, not_projectable},
      {"envelope with a foreign member",
       [](auto& run, auto&) { run.result.answer = parse_json(R"({"value":42,"note":"x"})"); }, not_projectable},
      {"run not completed", [](auto& run, auto&) { run.outcome = core::RunOutcome::VerificationRejected; },
       "Rejected/non_completed_result_cannot_succeed: only a completed canonical run may produce a success result"},
      {"two selected candidates",
       [](auto& run, auto&) {
         // Both candidates pass and have evidence, so only their number can cause the refusal.
         run.strategy_outcomes = {outcome("direct:0", "pass", true, {"e"}), outcome("plan-execute:0", "pass", true, {"e"})};
       },
       "canonical delivery received more than one selected strategy candidate"},
      {"selected candidate with status Pass",
       [](auto& run, auto&) { run.strategy_outcomes = {outcome("direct:0", "Pass", true, {"e"})}; },
       "selected strategy candidate lacked Pass status or verifier evidence"},
      {"selected candidate without evidence",
       [](auto& run, auto&) { run.strategy_outcomes = {outcome("direct:0", "pass", true)}; },
       "selected strategy candidate lacked Pass status or verifier evidence"},
      {"no terminal decision", [](auto& run, auto&) { run.verification_records[1].terminal = false; },
       "completed delivery requires a real terminal Pass verifier decision with evidence"},
      {"terminal decision failed", [](auto& run, auto&) { run.verification_records[1].status = "fail"; },
       "completed delivery requires a real terminal Pass verifier decision with evidence"},
      {"terminal pass without evidence", [](auto& run, auto&) { run.verification_records[1].evidence_refs.clear(); },
       "completed delivery requires a real terminal Pass verifier decision with evidence"},
      {"receipt of another run",
       [](auto& run, auto&) { run.verification_records[1].evidence_refs = {audit_receipt("run-2", "trace-1")}; },
       "completed delivery requires a terminal verifier-audit receipt"},
      {"receipt of another trace",
       [](auto& run, auto&) { run.verification_records[1].evidence_refs = {audit_receipt("run-1", "trace-2")}; },
       "completed delivery requires a terminal verifier-audit receipt"},
      {"commit differs in its summary",
       [&](auto& run, auto&) {
         // The altered record is a copy; the delivered decision keeps its own summary. A
         // difference in descriptive text alone is enough to break the binding.
         VerificationRecord record = run.verification_records[1];
         record.summary = "another summary";
         recommit(run, record);
       },
       "terminal candidate commit was not bound to the delivered verifier decision"},
      {"commit differs in its candidate",
       [&](auto& run, auto&) {
         VerificationRecord record = run.verification_records[1];
         record.candidate = json::Value(42.0);
         recommit(run, record);
       },
       "terminal candidate commit was not bound to the delivered verifier decision"},
      {"no commit", [](auto& run, auto&) { run.terminal_commit = nullptr; },
       "terminal candidate commit was not bound to the delivered verifier decision"},
      {"result does not read back",
       [](auto& run, auto&) { run.result.verification.confidence = std::numeric_limits<double>::quiet_NaN(); },
       "invalid type: null, expected f64"},
      {"event is not an object", [](auto&, auto& events) { events[1] = json::Value(7); },
       "public trace event 1 must be a JSON object"},
      {"event of another run",
       [](auto&, auto& events) { events[0].as_object().insert_or_assign("run_id", json::Value("run-2")); },
       "public trace event 0 has mismatched run_id"},
      {"events out of sequence",
       [](auto&, auto& events) { events[1].as_object().insert_or_assign("sequence", json::Value(5)); },
       "public trace event 1 has a non-contiguous source sequence"},
  };
  for (const auto& c : cases) {
    // Run and events are built anew for each case, so one tampering can't leak into the next.
    // Event numbers in the messages count from zero: setting the second event's sequence to 5
    // gives 1, 5, 3 and is reported as event 1.
    CanonicalRunResult run = completed_run();
    std::vector<json::Value> events = sink_events();
    c.tamper(run, events);
    auto delivery = deliver(run, std::move(events));
    // An ASSERT because error() may only be read when there is an error. It ends the whole test,
    // so the cases after a wrongly accepted one don't run.
    ASSERT_FALSE(delivery.has_value()) << c.name;
    EXPECT_EQ(delivery.error().kind(), CanonicalFacadeErrorKind::DeliveryProjection) << c.name;
    EXPECT_EQ(delivery.error().display(), "canonical delivery projection failed: " + c.message) << c.name;
  }
}

TEST(CanonicalDelivery, ResultThatDoesNotReadBackFailsBeforeTheChain) {
  CanonicalRunResult run = completed_run();
  // JSON has no infinity, so the number is written as null, and reading null back as an f64 fails.
  run.result.verification.confidence = std::numeric_limits<double>::infinity();
  std::vector<json::Value> events = sink_events();
  // This is a second fault, which alone would be refused because an event must be a JSON object.
  // The message expected below is the one for the result, which shows that the result is read back
  // before the events are chained.
  events[0] = json::Value("not an object");
  auto delivery = deliver(run, std::move(events));
  ASSERT_FALSE(delivery.has_value());
  EXPECT_EQ(delivery.error().message(), "invalid type: null, expected f64");
}

TEST(CanonicalDelivery, CallerIdHoldingACredentialStillGivesAVerifiableChain) {
  // Both ids hold a token=... pair that redaction rewrites. Redacting only after chaining would
  // alter ids inside events that were already hashed, so the ids have to be in their shown form
  // before the chain is built.
  const std::string run_id = "caller-token=abc";
  const std::string trace_id = "trace token=abc";
  const CanonicalRunResult run = completed_run(run_id, trace_id);
  auto delivery = deliver(run, sink_events());
  ASSERT_TRUE(delivery.has_value()) << delivery.error().display();

  const std::string shown_run = core::redact_secrets(run_id);
  const std::string shown_trace = core::redact_secrets(trace_id);
  // Makes sure redaction really changes the run id; otherwise the comparisons below would hold
  // even if nothing were redacted.
  ASSERT_NE(shown_run, run_id);
  EXPECT_EQ(delivery->internal_result.trace.run_id, shown_run);
  EXPECT_EQ(delivery->internal_result.trace.trace_id, shown_trace);
  EXPECT_EQ(delivery->runtime.run_id, shown_run);
  EXPECT_EQ(delivery->runtime.trace_id, shown_trace);
  // Every event names the shown ids, nothing in it changes under redaction,
  // and the chain verifies as delivered.
  for (const json::Value& event : delivery->public_trace) {
    EXPECT_EQ(event.find("run_id")->as_string(), shown_run);
    EXPECT_TRUE(core::json_survives_redaction(event));
  }
  // Verifies with the shown ids, since those are the ones the delivered events carry.
  auto verified = check_public_trace_chain(delivery->public_trace, shown_run, shown_trace);
  ASSERT_TRUE(verified.has_value()) << verified.error();
  EXPECT_EQ(*verified, delivery->public_trace);
  // Searching the text of the whole delivery also catches the secret in fields that aren't checked
  // one by one above.
  const std::string serialized = json::to_text(*delivery);
  EXPECT_EQ(serialized.find("token=abc"), std::string::npos);
}

TEST(CanonicalDelivery, IdsWithoutSecretsChainExactlyAsBefore) {
  // Chaining first and redacting afterwards gives the same bytes when the
  // ids hold nothing to redact.
  auto delivery = deliver(completed_run(), sink_events());
  ASSERT_TRUE(delivery.has_value());
  // Builds the expected trace in the opposite order, chaining with the plain ids first. value()
  // throws if the chain is refused, which fails the test.
  std::vector<json::Value> chained_first = check_public_trace_chain(sink_events(), "run-1", "trace-1").value();
  for (json::Value& event : chained_first) event = core::redact_json_value(std::move(event));
  EXPECT_EQ(delivery->public_trace, chained_first);
}

TEST(CanonicalDelivery, SecretsInTheResultAreRedacted) {
  CanonicalRunResult run = completed_run();
  // The two secrets are masked differently. For the key only the value after api_key= is replaced
  // and the name stays; the home path is replaced whole, together with the full stop that follows
  // it, so the expected text ends without one.
  run.result.reasoning_summary = "Used the key api_key=sk-123 and /home/alice/notes.";
  auto delivery = deliver(run, sink_events());
  ASSERT_TRUE(delivery.has_value());
  EXPECT_EQ(delivery->internal_result.reasoning_summary, "Used the key api_key=[REDACTED] and [REDACTED]");
}

}  // namespace
}  // namespace pellrun::orchestrator
