/*
 * Exercises the port through which planner phases reach the model, and the log that it fills. A
 * turn passes the prompt size check and the ledger's reservation, goes to the model, is noted in
 * the log if its operation is an observed one, and is returned only if the context is still live.
 * Failures along the way come back as a ModelPhaseError carrying the text of the cause. Later,
 * record_model_phase_observation turns the log into events, one per entry, and stops at the first
 * that the sink refuses.
 */
#include "orchestrator/solve/planner_phase_port.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cpp/orchestrator/solve/planning_fakes.h"
#include "json/writer.h"
#include "orchestrator/run/canonical_json.h"

namespace pellrun::orchestrator {
namespace {

using core::PortErrorKind;
using reasoning::ModelPhaseError;
using testing::PlanningHarness;
using testing::port_error;

// Builds the port over the harness's model and ledger and keeps a share of the log, so tests can
// read what the port wrote.
struct PortUnderTest {
  // Must stay declared before port: members are initialised in declaration order, and the port's
  // initialiser uses this pointer.
  std::shared_ptr<PhaseObservationLog> observations = std::make_shared<PhaseObservationLog>();
  reasoning::ModelPhasePort port;

  explicit PortUnderTest(PlanningHarness& h)
      : port(planner_model_phase_port(h.planner.clone(), h.model, h.ledger, observations)) {}
};

TEST(PlannerPhasePort, SchemaIdsAndObservationsFollowTheOperationTable) {
  struct Row {
    std::string_view operation;
    std::optional<std::string_view> schema;
    bool observed;
  };
  // Schema and observation are independent: blueprint has a schema but is not observed, and
  // blueprint_tool_choice is the reverse. Names are matched whole and by case, so neither
  // Blueprint_Repair nor blueprint_relation_ir_review picks up the entry of a similar name.
  const Row rows[] = {
      {"blueprint", "solution-blueprint.json", false},
      {"blueprint_repair", "solution-blueprint.json", false},
      {"blueprint_tool_intent", "solution-blueprint.json", false},
      {"theorem_intent", "theorem-intent-ir-v1.json", true},
      {"blueprint_relation_ir", "math-relation-ir-v1.json", true},
      {"blueprint_tool_choice", std::nullopt, true},
      {"blueprint_tool_choice_review", std::nullopt, true},
      {"blueprint_tool_operation_choice", std::nullopt, true},
      {"blueprint_relation_ir_review", std::nullopt, false},
      {"Blueprint_Repair", std::nullopt, false},
      {"", std::nullopt, false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(phase_response_schema_id(row.operation), row.schema) << row.operation;
    EXPECT_EQ(is_observed_phase(row.operation), row.observed) << row.operation;
  }
}

TEST(PlannerPhasePort, SendsTheTurnChargedAndObserved) {
  PlanningHarness h;
  h.model->reply("blueprint_relation_ir", "{\"relations\":[]}");
  PortUnderTest p(h);
  auto reply = p.port("blueprint_relation_ir", "relation prompt");
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(*reply, "{\"relations\":[]}");
  ASSERT_EQ(h.model->requests.size(), 1U);
  EXPECT_EQ(h.model->requests[0],
            (ModelRequest{.operation = "blueprint_relation_ir", .prompt = "relation prompt",
                          .response_schema_id = "math-relation-ir-v1.json"}));
  EXPECT_EQ(h.model->context_operations[0], "planner");
  // The number in an observation is the prompt's size in bytes, 15 for "relation prompt", not the
  // size of the reply.
  EXPECT_EQ(p.observations->snapshot(),
            (std::vector<PhaseObservation>{{"blueprint_relation_ir", "completed", "math-relation-ir-v1.json", 15}}));
  auto used = h.ledger->committed_usage();
  EXPECT_EQ(used->model_calls, 1U);
  // Phase turns add 1280 tokens to the prompt bytes, less than the 2304 of the main planner call:
  // 15 + 1280 = 1295.
  EXPECT_EQ(used->tokens, 15U + 1280U);
}

TEST(PlannerPhasePort, AnUnobservedTurnGoesWithoutSchemaAndLeavesNoObservation) {
  PlanningHarness h;
  // The two operations differ in schema, one without and one with, but neither is observed, so the
  // log must stay empty although both turns succeed.
  h.model->reply("blueprint_relation_ir_review", "r").reply("blueprint_repair", "{}");
  PortUnderTest p(h);
  ASSERT_TRUE(p.port("blueprint_relation_ir_review", "x").has_value());
  ASSERT_TRUE(p.port("blueprint_repair", "y").has_value());
  EXPECT_EQ(h.model->requests[0].response_schema_id, std::nullopt);
  EXPECT_EQ(h.model->requests[1].response_schema_id, "solution-blueprint.json");
  EXPECT_TRUE(p.observations->snapshot().empty());
}

TEST(PlannerPhasePort, AModelFailureIsRejectedWithItsDisplayAndObserved) {
  PlanningHarness h;
  h.model->fail("blueprint_tool_choice", port_error(PortErrorKind::Transient, "socket_reset", "reset by peer"));
  PortUnderTest p(h);
  auto reply = p.port("blueprint_tool_choice", "choose");
  ASSERT_FALSE(reply.has_value());
  // The detail is the port error's own display, kind/code: message. ModelPhaseError::display then
  // puts its prefix in front, so the detail must not contain that prefix already.
  EXPECT_EQ(reply.error(), (ModelPhaseError{ModelPhaseError::Kind::PortRejected, "Transient/socket_reset: reset by peer"}));
  EXPECT_EQ(reply.error().display(), "port rejected request: Transient/socket_reset: reset by peer");
  // A failed turn is logged too, with "error:" and the code as outcome, and with no schema because
  // this operation has none. The 6 is the length of "choose".
  EXPECT_EQ(p.observations->snapshot(),
            (std::vector<PhaseObservation>{{"blueprint_tool_choice", "error:socket_reset", std::nullopt, 6}}));
}

TEST(PlannerPhasePort, AnOversizedPromptIsRefusedUnsent) {
  PlanningHarness h;
  PortUnderTest p(h);
  // Uses an observed operation on purpose: the empty log then shows that the refusal came before
  // the turn was noted, not that the operation is never noted.
  auto reply = p.port("blueprint_relation_ir", std::string(16385, 'x'));
  ASSERT_FALSE(reply.has_value());
  EXPECT_EQ(reply.error(),
            (ModelPhaseError{ModelPhaseError::Kind::PortRejected,
                             "solve budget exhausted: prompt too large: 16385 bytes, over the 16384-byte bound of "
                             "one call"}));
  EXPECT_TRUE(p.observations->snapshot().empty());
  EXPECT_EQ(h.ledger->committed_usage()->model_calls, 0U);
}

TEST(PlannerPhasePort, ARefusedReservationIsRejectedUnsent) {
  PlanningHarness h;
  // Cancelling the root before the turn makes the reservation fail, so the detail is the solve
  // error's text and not one from the model.
  h.root.cancellation().cancel();
  PortUnderTest p(h);
  auto reply = p.port("blueprint_repair", "prompt");
  ASSERT_FALSE(reply.has_value());
  EXPECT_EQ(reply.error().detail, "solve cancelled");

  RequestBudgetLimits limits = testing::generous_limits();
  // The six-byte prompt needs 6 + 1280 = 1286 tokens, far over 100, so the ledger refuses. Its
  // text has no further detail, unlike that of an oversized prompt.
  limits.max_tokens = 100;
  PlanningHarness small(limits);
  PortUnderTest q(small);
  auto refused = q.port("blueprint_repair", "prompt");
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().detail, "solve budget exhausted");
}

TEST(PlannerPhasePort, AReplyInACancelledContextIsRejectedButStaysObservedAsCompleted) {
  PlanningHarness h;
  // The port was given a clone of this context, and cancelling the harness's copy still reaches
  // it, so clones share their cancellation state.
  h.model->reply("theorem_intent", "{}", [&h] { h.planner.cancellation().cancel(); });
  PortUnderTest p(h);
  auto reply = p.port("theorem_intent", "p");
  ASSERT_FALSE(reply.has_value());
  EXPECT_EQ(reply.error().detail, "Cancelled/operation_cancelled: operation planner was cancelled");
  ASSERT_EQ(p.observations->snapshot().size(), 1U);
  // The outcome describes the model's answer and is logged before the context is checked again. An
  // entry marked completed therefore does not prove that the caller received the reply.
  EXPECT_EQ(p.observations->snapshot()[0].outcome, "completed");
}

TEST(RecordModelPhaseObservation, PublishesOneEventPerObservationInOrder) {
  PlanningHarness h;
  PhaseObservationLog log;
  // One entry lacks a schema and the other carries an error, so together they cover both forms of
  // each field in the summary.
  log.append({"blueprint_tool_operation_choice", "completed", std::nullopt, 42});
  log.append({"blueprint_relation_ir", "error:socket_reset", "math-relation-ir-v1.json", 7});
  ASSERT_TRUE(record_model_phase_observation(h.runtime(), h.root, h.sequence, "r-1", log).has_value());

  const auto events = h.events_of("algorithm_model_phase");
  ASSERT_EQ(events.size(), 2U);
  EXPECT_EQ(events[0].summary,
            "Planner requested bounded public model phase blueprint_tool_operation_choice; schema=none; "
            "prompt_bytes=42; outcome=completed.");
  EXPECT_EQ(events[1].summary,
            "Planner requested bounded public model phase blueprint_relation_ir; schema=math-relation-ir-v1.json; "
            "prompt_bytes=7; outcome=error:socket_reset.");
  EXPECT_EQ(events[0].node_id, "planner");

  // A missing schema is null in the document but "none" in the summary. The reference below hashes
  // this document, so changing a field or its name changes every reference.
  const json::Value document = phase_observation_document("r-1", log.snapshot()[0]);
  EXPECT_EQ(json::to_compact_string(document),
            R"({"outcome":"completed","phase":"blueprint_tool_operation_choice","prompt_bytes":42,)"
            R"("request_id":"r-1","response_schema_id":null,"schema_version":"algorithm-model-phase-observation-v1"})");
  EXPECT_EQ(events[0].evidence_refs,
            std::vector<std::string>{"algorithm-model-phase://r-1/blueprint_tool_operation_choice/" +
                                     canonical_json_sha256(document)});
  // The sequence is passed by reference and moves on by one per event, so events published later
  // with the same counter follow these.
  EXPECT_EQ(h.sequence, 2U);
  // Publishing leaves the log as it was.
  EXPECT_EQ(log.snapshot().size(), 2U);
}

TEST(RecordModelPhaseObservation, AnEmptyLogPublishesNothingAndARefusalStopsPublishing) {
  PlanningHarness h;
  PhaseObservationLog empty;
  ASSERT_TRUE(record_model_phase_observation(h.runtime(), h.root, h.sequence, "r-1", empty).has_value());
  EXPECT_TRUE(h.event_kinds().empty());

  PhaseObservationLog log;
  log.append({"blueprint_tool_choice", "completed", std::nullopt, 1});
  log.append({"blueprint_tool_choice_review", "completed", std::nullopt, 1});
  // The first publish is refused, so the sink sees one attempt. Two entries are needed in the log:
  // with a single one, stopping early would look the same as finishing.
  h.sink->refuse_from = 1;
  auto recorded = record_model_phase_observation(h.runtime(), h.root, h.sequence, "r-1", log);
  ASSERT_FALSE(recorded.has_value());
  EXPECT_EQ(recorded.error().kind(), SolveErrorKind::NodeFailed);
  EXPECT_EQ(h.sink->attempts.size(), 1U);
}

}  // namespace
}  // namespace pellrun::orchestrator
