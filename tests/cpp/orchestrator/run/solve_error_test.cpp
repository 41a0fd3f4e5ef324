/*
 * Pins what a failed solve tells the outside: its kind, display text, failure record and retry
 * hint. One table builds every error kind through its factory and compares all of these at once,
 * while the smaller tests cover category rules, shortcut constructors, redaction and payload
 * access. The display text names where the failure happened; the record holds a category plus a
 * port error with kind, code and message. Errors that wrap a port error pass its kind, code and
 * message on to the record, and the others supply fixed codes of their own.
 */
#include "orchestrator/run/solve_error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pellrun::orchestrator {
namespace {

using core::FailureCategory;
using core::PortError;
using core::PortErrorKind;

PortError err(PortErrorKind kind, std::string_view code, std::string_view message) {
  return PortError(kind, code, message);
}

// Builds a failure two levels deep. The repair-port kind and the inner port error must be set
// together, since the expected text joins both: "blueprint repair port failed: port rejected
// request: quota".
reasoning::PlannerError repair_port_failure() {
  reasoning::PlannerError e;
  e.kind = reasoning::PlannerError::Kind::RepairPort;
  e.port_error = reasoning::ModelPhaseError{reasoning::ModelPhaseError::Kind::PortRejected, "quota"};
  return e;
}

// One expected outcome per error. The display and the record message are separate fields because
// they often differ: a failed compile shows a quoted list in one and text joined by semicolons in
// the other.
struct Row {
  std::string name;
  SolveError error;
  SolveErrorKind kind;
  std::string display;
  // Chosen from the variant and, for some variants, from the wrapped error too: a planner model
  // failure is Model, but its deadline is Budget and its cancellation is Cancellation.
  FailureCategory category;
  // The port error kind in the record, not the variant in `kind`. An exhausted budget, for
  // instance, is recorded as Rejected.
  PortErrorKind record_kind;
  std::string code;
  std::string message;
  // True only for some variants that wrap a Transient error; the same kind inside a rejected
  // strategy profile stays false.
  bool retryable;
};

// Covers all 16 kinds, with extra rows where one kind has several outcomes. A strategy rejection
// turns from Contract to Budget when its code speaks of a budget: "request_budget_limit_invalid"
// and "budget_probe" do, "strategy_facade_rejected" does not. A state policy rejection stays
// Contract even for a Transient cause, yet keeps the retry hint. For a failed node, the component
// decides the category unless the cause is a cancellation or a deadline.
std::vector<Row> every_variant() {
  // A Transient cause gives the retryable planner row. Its display adds a prefix and
  // "Transient/official_client_model_timeout", while the record message is just "slow".
  const PortError model_timeout = err(PortErrorKind::Transient, "official_client_model_timeout", "slow");
  // Compile failures show their diagnostics as a quoted list with quotes, backslashes and newlines
  // escaped, but the record joins the raw strings: {"a", "b"} displays as ["a", "b"] and is
  // recorded as "a; b". An empty list gives "[]" and an empty message. Extra detail on an
  // exhausted budget is appended after a colon to both texts, and without detail the colon is left
  // out as well.
  return {
      {"InvalidTransition", SolveError::invalid_transition(SolveState::Running, SolveState::Completed),
       SolveErrorKind::InvalidTransition, "illegal solve transition: Running -> Completed", FailureCategory::Internal,
       PortErrorKind::Internal, "solve_state_transition_invalid", "illegal solve transition: Running -> Completed",
       false},
      {"PlannerModel", SolveError::planner_model(model_timeout), SolveErrorKind::PlannerModel,
       "planner model failed: Transient/official_client_model_timeout: slow", FailureCategory::Model,
       PortErrorKind::Transient, "official_client_model_timeout", "slow", true},
      {"PlannerModelDeadline",
       SolveError::planner_model(err(PortErrorKind::DeadlineExceeded, "deadline_exceeded", "late")),
       SolveErrorKind::PlannerModel, "planner model failed: DeadlineExceeded/deadline_exceeded: late",
       FailureCategory::Budget, PortErrorKind::DeadlineExceeded, "deadline_exceeded", "late", false},
      {"PlannerModelCancelled",
       SolveError::planner_model(err(PortErrorKind::Cancelled, "operation_cancelled", "stop")),
       SolveErrorKind::PlannerModel, "planner model failed: Cancelled/operation_cancelled: stop",
       FailureCategory::Cancellation, PortErrorKind::Cancelled, "operation_cancelled", "stop", false},
      {"StrategyBudgetCode",
       SolveError::strategy_profile_rejected(err(PortErrorKind::InvalidInput, "request_budget_limit_invalid", "x")),
       SolveErrorKind::StrategyProfileRejected,
       "strategy profile rejected before model dispatch: InvalidInput/request_budget_limit_invalid: x",
       FailureCategory::Budget, PortErrorKind::InvalidInput, "request_budget_limit_invalid", "x", false},
      {"StrategyFacade",
       SolveError::strategy_profile_rejected(err(PortErrorKind::InvalidInput, "strategy_facade_rejected", "y")),
       SolveErrorKind::StrategyProfileRejected,
       "strategy profile rejected before model dispatch: InvalidInput/strategy_facade_rejected: y",
       FailureCategory::Contract, PortErrorKind::InvalidInput, "strategy_facade_rejected", "y", false},
      {"StrategyTransientBudget",
       SolveError::strategy_profile_rejected(err(PortErrorKind::Transient, "budget_probe", "z")),
       SolveErrorKind::StrategyProfileRejected,
       "strategy profile rejected before model dispatch: Transient/budget_probe: z", FailureCategory::Budget,
       PortErrorKind::Transient, "budget_probe", "z", false},
      {"StatePolicyRejected",
       SolveError::state_policy_rejected(err(PortErrorKind::Transient, "state_policy_trace_lock_poisoned", "p")),
       SolveErrorKind::StatePolicyRejected,
       "state policy rejected before commit: Transient/state_policy_trace_lock_poisoned: p",
       FailureCategory::Contract, PortErrorKind::Transient, "state_policy_trace_lock_poisoned", "p", true},
      {"Cancelled", SolveError::cancelled(), SolveErrorKind::Cancelled, "solve cancelled",
       FailureCategory::Cancellation, PortErrorKind::Cancelled, "canonical_solve_cancelled",
       "canonical solve was cancelled", false},
      {"DeadlineExceeded", SolveError::deadline_exceeded(), SolveErrorKind::DeadlineExceeded,
       "solve deadline exceeded", FailureCategory::Budget, PortErrorKind::DeadlineExceeded,
       "canonical_deadline_exceeded", "canonical solve exceeded its propagated deadline", false},
      {"BudgetExhausted", SolveError::budget_exhausted(), SolveErrorKind::BudgetExhausted, "solve budget exhausted",
       FailureCategory::Budget, PortErrorKind::Rejected, "request_budget_exhausted",
       "canonical request-wide budget was exhausted", false},
      {"BudgetExhaustedBySize", SolveError::budget_exhausted("prompt too large: 9 bytes"),
       SolveErrorKind::BudgetExhausted, "solve budget exhausted: prompt too large: 9 bytes", FailureCategory::Budget,
       PortErrorKind::Rejected, "request_budget_exhausted",
       "canonical request-wide budget was exhausted: prompt too large: 9 bytes", false},
      {"PlannerRejected", SolveError::planner_rejected(repair_port_failure()), SolveErrorKind::PlannerRejected,
       "planner rejected blueprint: blueprint repair port failed: port rejected request: quota",
       FailureCategory::Contract, PortErrorKind::InvalidInput, "planner_blueprint_rejected",
       "blueprint repair port failed: port rejected request: quota", false},
      {"CompileFailed", SolveError::compile_failed({"a", "b"}), SolveErrorKind::CompileFailed,
       "blueprint compilation failed: [\"a\", \"b\"]", FailureCategory::Contract, PortErrorKind::InvalidInput,
       "blueprint_compile_rejected", "a; b", false},
      {"CompileFailedEscapes", SolveError::compile_failed({"say \"hi\"\\", "line\nbreak"}),
       SolveErrorKind::CompileFailed,
       "blueprint compilation failed: [\"say \\\"hi\\\"\\\\\", \"line\\nbreak\"]", FailureCategory::Contract,
       PortErrorKind::InvalidInput, "blueprint_compile_rejected", "say \"hi\"\\; line\nbreak", false},
      {"CompileFailedEmpty", SolveError::compile_failed({}), SolveErrorKind::CompileFailed,
       "blueprint compilation failed: []", FailureCategory::Contract, PortErrorKind::InvalidInput,
       "blueprint_compile_rejected", "", false},
      {"InvalidGraph", SolveError::invalid_graph("node.kind"), SolveErrorKind::InvalidGraph,
       "invalid executable graph: node.kind", FailureCategory::Contract, PortErrorKind::InvalidInput,
       "canonical_graph_invalid", "invalid canonical graph field: node.kind", false},
      {"NodeFailedTool", node_failed_tool("tool:s1:0", err(PortErrorKind::Transient, "tool_busy", "later")),
       SolveErrorKind::NodeFailed, "node tool:s1:0 failed through tool: Transient/tool_busy: later",
       FailureCategory::Tool, PortErrorKind::Transient, "tool_busy", "later", true},
      {"NodeFailedToolCancelled",
       node_failed_tool("t", err(PortErrorKind::Cancelled, "operation_cancelled", "c")), SolveErrorKind::NodeFailed,
       "node t failed through tool: Cancelled/operation_cancelled: c", FailureCategory::Cancellation,
       PortErrorKind::Cancelled, "operation_cancelled", "c", false},
      {"NodeFailedEventSink",
       SolveError::node_failed("planner", component::kEventSink,
                               err(PortErrorKind::IdempotencyConflict, "embedded_event_sequence_conflict", "7")),
       SolveErrorKind::NodeFailed,
       "node planner failed through event_sink: IdempotencyConflict/embedded_event_sequence_conflict: 7",
       FailureCategory::Internal, PortErrorKind::IdempotencyConflict, "embedded_event_sequence_conflict", "7", false},
      {"NodeFailedVerifierDeadline",
       node_failed_verifier("v", err(PortErrorKind::DeadlineExceeded, "deadline_exceeded", "d")),
       SolveErrorKind::NodeFailed, "node v failed through verifier: DeadlineExceeded/deadline_exceeded: d",
       FailureCategory::Budget, PortErrorKind::DeadlineExceeded, "deadline_exceeded", "d", false},
      {"NodeFailedResultAssembler",
       SolveError::node_failed("r", component::kResultAssembler, err(PortErrorKind::Rejected, "bad", "m")),
       SolveErrorKind::NodeFailed, "node r failed through result_assembler: Rejected/bad: m",
       FailureCategory::Contract, PortErrorKind::Rejected, "bad", "m", false},
      {"NodeFailedStrategyPatch",
       node_failed_strategy_patch("l:patch:1", err(PortErrorKind::Transient, "busy", "m")),
       SolveErrorKind::NodeFailed, "node l:patch:1 failed through strategy_patch: Transient/busy: m",
       FailureCategory::Model, PortErrorKind::Transient, "busy", "m", true},
      {"DependencyStall", SolveError::dependency_stall(), SolveErrorKind::DependencyStall,
       "graph scheduler stalled with unresolved dependencies", FailureCategory::Internal, PortErrorKind::Internal,
       "canonical_dependency_stall", "canonical graph scheduler stalled", false},
      {"ResultMissing", SolveError::result_missing(), SolveErrorKind::ResultMissing,
       "graph completed without competition_result", FailureCategory::Contract, PortErrorKind::Rejected,
       "canonical_result_missing", "graph completed without a competition result", false},
      {"VerificationRejected", SolveError::verification_rejected("verify:terminal", "fail"),
       SolveErrorKind::VerificationRejected, "verification rejected at verify:terminal with status fail",
       FailureCategory::Verifier, PortErrorKind::Rejected, "terminal_verification_rejected",
       "terminal verifier status was fail", false},
      {"SynthesisCandidateMismatch", SolveError::synthesis_candidate_mismatch(),
       SolveErrorKind::SynthesisCandidateMismatch,
       "synthesis answer does not match the terminally verified candidate", FailureCategory::Verifier,
       PortErrorKind::Rejected, "synthesis_candidate_mismatch",
       "synthesis did not preserve the terminally verified candidate", false},
      {"TraceArchiveFailed", SolveError::trace_archive_failed("disk full"), SolveErrorKind::TraceArchiveFailed,
       "trace archive failed: disk full", FailureCategory::Internal, PortErrorKind::Internal, "trace_archive_failed",
       "disk full", false},
  };
}

TEST(SolveError, EveryVariantDisplayRecordAndRetryHint) {
  for (const Row& row : every_variant()) {
    // Names the row in a failure report, since the checks below are the same lines for each row.
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.error.kind(), row.kind);
    EXPECT_EQ(row.error.display(), row.display);
    // The record is derived from the error on request, so it must agree with the display and the
    // retry hint without any earlier call.
    const SolveFailureRecord record = row.error.failure_record();
    EXPECT_EQ(record.category, row.category);
    EXPECT_EQ(record.error.kind(), row.record_kind);
    EXPECT_EQ(record.error.code(), row.code);
    EXPECT_EQ(record.error.message(), row.message);
    EXPECT_EQ(row.error.is_retryable(), row.retryable);
  }
}

TEST(SolveError, KindNamesFollowDeclaredOrder) {
  // The position in this list is the enumerator's number, so a kind inserted in the middle shifts
  // the later names and fails here.
  const char* names[] = {"InvalidTransition",     "PlannerModel",
                         "StrategyProfileRejected", "StatePolicyRejected",
                         "Cancelled",             "DeadlineExceeded",
                         "BudgetExhausted",       "PlannerRejected",
                         "CompileFailed",         "InvalidGraph",
                         "NodeFailed",            "DependencyStall",
                         "ResultMissing",         "VerificationRejected",
                         "SynthesisCandidateMismatch", "TraceArchiveFailed"};
  // The bound matches the list above by hand. A kind added at the end needs a new name and a
  // larger bound, or it goes unchecked.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(solve_error_kind_name(static_cast<SolveErrorKind>(i)), names[i]);
}

TEST(SolveError, NodeFailureCategoryByComponentThenKind) {
  // Cancelled and DeadlineExceeded win over the component: a cancelled tool is Cancellation and a
  // late verifier is Budget. For other kinds the component alone decides, so a tool failure is
  // Tool whether Internal or Rejected. Names match by exact case, and a name outside the known
  // groups, such as "Tool", falls back to Internal.
  struct Case {
    std::string_view component;
    PortErrorKind kind;
    FailureCategory expected;
  } cases[] = {
      {"tool", PortErrorKind::Internal, FailureCategory::Tool},
      {"tool_registry", PortErrorKind::Rejected, FailureCategory::Tool},
      {"model", PortErrorKind::Internal, FailureCategory::Model},
      {"reason_node", PortErrorKind::InvalidInput, FailureCategory::Model},
      {"strategy_patch", PortErrorKind::Internal, FailureCategory::Model},
      {"verifier", PortErrorKind::Unavailable, FailureCategory::Verifier},
      {"result_assembler", PortErrorKind::Internal, FailureCategory::Contract},
      {"operation_context", PortErrorKind::InvalidInput, FailureCategory::Internal},
      {"admission", PortErrorKind::Internal, FailureCategory::Internal},
      {"event_sink", PortErrorKind::Transient, FailureCategory::Internal},
      {"Tool", PortErrorKind::Internal, FailureCategory::Internal},
      {"tool", PortErrorKind::Cancelled, FailureCategory::Cancellation},
      {"verifier", PortErrorKind::DeadlineExceeded, FailureCategory::Budget},
      {"admission", PortErrorKind::Cancelled, FailureCategory::Cancellation},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.component));
    EXPECT_EQ(node_failure_category(c.component, c.kind), c.expected);
  }
}

TEST(SolveError, RecurringNodeFailureConstructors) {
  // The constructors use this cause in two ways. Some pass it through, so its own code
  // "empty_operation_id" appears right after the kind. Others put a new code in front and keep the
  // cause's whole text as the message, as in "InvalidInput/reason_context_failed:
  // InvalidInput/empty_operation_id: ...". The failed decode also changes the kind to Internal,
  // while the failed encode is InvalidInput.
  const PortError cause = err(PortErrorKind::InvalidInput, "empty_operation_id", "operation id must not be empty");
  // Only the display is compared, because for a failed node it already shows the node id,
  // component, kind, code and message. The last row takes its ending from the context error
  // itself, so rewording that error does not break this table.
  struct Case {
    SolveError error;
    std::string display;
  } cases[] = {
      {node_failed_tool_materializer("n1", cause),
       "node n1 failed through tool-materializer: InvalidInput/empty_operation_id: operation id must not be empty"},
      {tool_materialization_unresolved("n2", core::MaterializationReadiness::UnresolvedRequired),
       "node n2 failed through tool-materializer: InvalidInput/tool_materialization_unresolved: materialization "
       "status: UnresolvedRequired"},
      {missing_terminal_pass("synthesize:final"),
       "verification rejected at synthesize:final with status missing_terminal_pass"},
      {reason_artifact_encode_failed("r", cause),
       "node r failed through reason_node: InvalidInput/reason_artifact_encode_failed: "
       "InvalidInput/empty_operation_id: operation id must not be empty"},
      {reason_context_failed("r", cause),
       "node r failed through reason_node: InvalidInput/reason_context_failed: InvalidInput/empty_operation_id: "
       "operation id must not be empty"},
      {node_failed_reason_node("r", cause),
       "node r failed through reason_node: InvalidInput/empty_operation_id: operation id must not be empty"},
      {reason_artifact_decode_failed("r", cause),
       "node r failed through reason_node: Internal/reason_artifact_decode_failed: InvalidInput/empty_operation_id: "
       "operation id must not be empty"},
      {strategy_candidate_missing("b"),
       "node b failed through reason_node: InvalidInput/strategy_candidate_missing: strategy branch did not return "
       "an explicit typed candidate"},
      {strategy_no_passing_candidate("b"), "verification rejected at b with status strategy_no_passing_candidate"},
      {node_failed_failure_trace(cause),
       "node result failed through failure_trace: InvalidInput/empty_operation_id: operation id must not be empty"},
      {context_branch_failed(context::ContextError::parent_not_found("main")),
       "state policy rejected before commit: Internal/brimsel_context_branch_failed: " +
           context::ContextError::parent_not_found("main").text()},
  };
  for (const Case& c : cases) EXPECT_EQ(c.error.display(), c.display);
}

TEST(SolveError, ContextBranchIoFailureIsStatePolicyRejectedInternal) {
  const SolveError e = context_branch_io_failed(std::make_error_code(std::errc::no_such_file_or_directory));
  // The payload is read directly because the display alone would not prove which variant holds the
  // error.
  const auto* payload = e.get_if<solve_error::StatePolicyRejected>();
  ASSERT_NE(payload, nullptr);
  EXPECT_EQ(payload->error.kind(), PortErrorKind::Internal);
  EXPECT_EQ(payload->error.code(), "brimsel_context_branch_failed");
  // The expected text comes from the shared formatting function, as system error wording can
  // differ between platforms.
  EXPECT_EQ(payload->error.message(),
            context::io_error_text(std::make_error_code(std::errc::no_such_file_or_directory)));
  // The category follows the variant, not the kind: the port error is Internal, yet a state policy
  // rejection is recorded as Contract.
  EXPECT_EQ(e.failure_record().category, FailureCategory::Contract);
}

TEST(SolveError, BuiltMessagesAreRedacted) {
  // Only the word after "bearer" is replaced; the text on both sides stays, so the message remains
  // readable.
  const SolveError e = SolveError::trace_archive_failed("upload with bearer sk-live-123 failed");
  EXPECT_EQ(e.failure_record().error.message(), "upload with bearer [REDACTED] failed");
  // Redaction must also reach text placed behind a fixed prefix. The key before the equals sign is
  // kept and only its value is hidden.
  const SolveError g = SolveError::invalid_graph("token=abc");
  EXPECT_EQ(g.failure_record().error.message(), "invalid canonical graph field: token=[REDACTED]");
}

// Two failures that differ only in node id give equal records, although their displays differ.
// Code that needs the node must read it from the payload or the display, because the record cannot
// tell the two apart.
TEST(SolveError, NodeIdTakesNoPartInTheRecord) {
  const PortError e = err(PortErrorKind::Rejected, "c", "m");
  EXPECT_EQ(node_failed_tool("a", e).failure_record(), node_failed_tool("b", e).failure_record());
  EXPECT_EQ(SolveError::verification_rejected("a", "fail").failure_record(),
            SolveError::verification_rejected("b", "fail").failure_record());
}

TEST(SolveError, PayloadAccess) {
  const SolveError e = SolveError::node_failed("n", component::kTool, err(PortErrorKind::Internal, "c", "m"));
  ASSERT_NE(e.get_if<solve_error::NodeFailed>(), nullptr);
  EXPECT_EQ(e.get_if<solve_error::NodeFailed>()->node_id, "n");
  // Asking for a variant the error does not hold gives a null pointer, so callers must test the
  // result before using it.
  EXPECT_EQ(e.get_if<solve_error::Cancelled>(), nullptr);
  // Copy initialisation compiles only while the conversion from a payload struct is implicit.
  // Making that constructor explicit would break code that returns a payload where a SolveError is
  // expected.
  const SolveError implicit = solve_error::Cancelled{};
  EXPECT_EQ(implicit.kind(), SolveErrorKind::Cancelled);
}

}  // namespace
}  // namespace pellrun::orchestrator
