// SolveError: the one error type of a canonical run. Every stage of the
// driver, the run's ledgers, the event emitter and the node executor stop a
// run by returning one of its sixteen variants. Each variant has a fixed
// display text and maps to one failure record (a FailureCategory plus a
// PortError) that the failure trace stores and that decides the run's
// outcome.
//
// A SolveError is a plain value: copies are deep, it may move between
// threads, and none of its operations fail.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "context/error.h"
#include "core/failure_trace.h"
#include "core/port_error.h"
#include "core/tool_materialization.h"
#include "orchestrator/run/solve_state.h"
#include "reasoning/planning/planner_repair.h"

namespace pellrun::orchestrator {

// The variants, in declared order (the order is part of the interface).
enum class SolveErrorKind : std::uint8_t {
  InvalidTransition,
  PlannerModel,
  StrategyProfileRejected,
  StatePolicyRejected,
  Cancelled,
  DeadlineExceeded,
  BudgetExhausted,
  PlannerRejected,
  CompileFailed,
  InvalidGraph,
  NodeFailed,
  DependencyStall,
  ResultMissing,
  VerificationRejected,
  SynthesisCandidateMismatch,
  TraceArchiveFailed,
};

// The variant name ("InvalidTransition" ... "TraceArchiveFailed").
std::string_view solve_error_kind_name(SolveErrorKind kind) noexcept;

// Component texts of NodeFailed that the failure category reads; the set is
// open (every builder of a NodeFailed names its own component).
namespace component {
inline constexpr std::string_view kTool = "tool";
inline constexpr std::string_view kToolRegistry = "tool_registry";
inline constexpr std::string_view kModel = "model";
inline constexpr std::string_view kReasonNode = "reason_node";
inline constexpr std::string_view kStrategyPatch = "strategy_patch";
inline constexpr std::string_view kVerifier = "verifier";
inline constexpr std::string_view kResultAssembler = "result_assembler";
inline constexpr std::string_view kToolMaterializer = "tool-materializer";
inline constexpr std::string_view kArgumentMaterializer = "argument_materializer";
inline constexpr std::string_view kDeclaredToolArguments = "declared_tool_arguments";
inline constexpr std::string_view kOperationContext = "operation_context";
inline constexpr std::string_view kEventSink = "event_sink";
inline constexpr std::string_view kFactPublication = "fact_publication";
inline constexpr std::string_view kAdmission = "admission";
inline constexpr std::string_view kFailureTrace = "failure_trace";
inline constexpr std::string_view kUsageLedger = "usage_ledger";
}  // namespace component

// The payload of each variant.
namespace solve_error {
struct InvalidTransition {
  SolveState from = SolveState::Received;
  SolveState to = SolveState::Received;
};
struct PlannerModel {
  core::PortError error;
};
struct StrategyProfileRejected {
  core::PortError error;
};
struct StatePolicyRejected {
  core::PortError error;
};
struct Cancelled {};
struct DeadlineExceeded {};
// A spent budget leaves `cause` empty. A call refused because it alone is
// larger than the bound of one call (a prompt too large to send) names that
// size in `cause`, so the error says what was too large rather than only that
// a budget ran out.
struct BudgetExhausted {
  std::string cause;
};
struct PlannerRejected {
  reasoning::PlannerError error;
};
struct CompileFailed {
  std::vector<std::string> texts;
};
struct InvalidGraph {
  std::string field;  // the name of the offending graph member
};
struct NodeFailed {
  std::string node_id;
  std::string component;  // one of the component texts
  core::PortError error;
};
struct DependencyStall {};
struct ResultMissing {};
struct VerificationRejected {
  std::string node_id;
  std::string status;
};
struct SynthesisCandidateMismatch {};
struct TraceArchiveFailed {
  std::string text;
};
}  // namespace solve_error

// What the failure trace stores for a solve error.
struct SolveFailureRecord {
  core::FailureCategory category;
  core::PortError error;

  friend bool operator==(const SolveFailureRecord&, const SolveFailureRecord&) = default;
};

class SolveError {
 public:
  using Payload = std::variant<solve_error::InvalidTransition, solve_error::PlannerModel,
                               solve_error::StrategyProfileRejected, solve_error::StatePolicyRejected,
                               solve_error::Cancelled, solve_error::DeadlineExceeded, solve_error::BudgetExhausted,
                               solve_error::PlannerRejected, solve_error::CompileFailed, solve_error::InvalidGraph,
                               solve_error::NodeFailed, solve_error::DependencyStall, solve_error::ResultMissing,
                               solve_error::VerificationRejected, solve_error::SynthesisCandidateMismatch,
                               solve_error::TraceArchiveFailed>;

  // Any payload converts implicitly: `return solve_error::Cancelled{};`.
  template <class P>
    requires std::is_constructible_v<Payload, P&&>
  SolveError(P&& payload) : payload_(std::forward<P>(payload)) {}  // NOLINT(google-explicit-constructor)

  // Named constructors of the variants.
  static SolveError invalid_transition(SolveState from, SolveState to) {
    return solve_error::InvalidTransition{from, to};
  }
  static SolveError planner_model(core::PortError error) { return solve_error::PlannerModel{std::move(error)}; }
  static SolveError strategy_profile_rejected(core::PortError error) {
    return solve_error::StrategyProfileRejected{std::move(error)};
  }
  static SolveError state_policy_rejected(core::PortError error) {
    return solve_error::StatePolicyRejected{std::move(error)};
  }
  static SolveError cancelled() { return solve_error::Cancelled{}; }
  static SolveError deadline_exceeded() { return solve_error::DeadlineExceeded{}; }
  static SolveError budget_exhausted() { return solve_error::BudgetExhausted{}; }
  static SolveError budget_exhausted(std::string cause) { return solve_error::BudgetExhausted{std::move(cause)}; }
  static SolveError planner_rejected(reasoning::PlannerError error) {
    return solve_error::PlannerRejected{std::move(error)};
  }
  static SolveError compile_failed(std::vector<std::string> texts) {
    return solve_error::CompileFailed{std::move(texts)};
  }
  static SolveError invalid_graph(std::string_view field) { return solve_error::InvalidGraph{std::string(field)}; }
  static SolveError node_failed(std::string_view node_id, std::string_view component, core::PortError error) {
    return solve_error::NodeFailed{std::string(node_id), std::string(component), std::move(error)};
  }
  static SolveError dependency_stall() { return solve_error::DependencyStall{}; }
  static SolveError result_missing() { return solve_error::ResultMissing{}; }
  static SolveError verification_rejected(std::string_view node_id, std::string_view status) {
    return solve_error::VerificationRejected{std::string(node_id), std::string(status)};
  }
  static SolveError synthesis_candidate_mismatch() { return solve_error::SynthesisCandidateMismatch{}; }
  static SolveError trace_archive_failed(std::string text) { return solve_error::TraceArchiveFailed{std::move(text)}; }

  SolveErrorKind kind() const noexcept { return static_cast<SolveErrorKind>(payload_.index()); }
  const Payload& payload() const noexcept { return payload_; }
  // The payload when the variant is P, else nullptr.
  template <class P>
  const P* get_if() const noexcept {
    return std::get_if<P>(&payload_);
  }

  // The fixed display text of the variant, filled with its payload:
  //   InvalidTransition           "illegal solve transition: {from} -> {to}"
  //   PlannerModel                "planner model failed: {error}"
  //   StrategyProfileRejected     "strategy profile rejected before model dispatch: {error}"
  //   StatePolicyRejected         "state policy rejected before commit: {error}"
  //   Cancelled                   "solve cancelled"
  //   DeadlineExceeded            "solve deadline exceeded"
  //   BudgetExhausted             "solve budget exhausted", then ": {cause}" when it has one
  //   PlannerRejected             "planner rejected blueprint: {planner error}"
  //   CompileFailed               "blueprint compilation failed: [\"a\", \"b\"]"
  //   InvalidGraph                "invalid executable graph: {field}"
  //   NodeFailed                  "node {id} failed through {component}: {error}"
  //   DependencyStall             "graph scheduler stalled with unresolved dependencies"
  //   ResultMissing               "graph completed without competition_result"
  //   VerificationRejected        "verification rejected at {id} with status {status}"
  //   SynthesisCandidateMismatch  "synthesis answer does not match the terminally verified candidate"
  //   TraceArchiveFailed          "trace archive failed: {text}"
  // A PortError shows as its display ("{kind}/{code}: {message}"); the
  // CompileFailed list as quoted, escaped items separated by ", ".
  std::string display() const;

  // The failure record (category and PortError) of the error. The node id
  // of NodeFailed and VerificationRejected takes no part in it. Built
  // messages pass through PortError redaction. Never fails.
  SolveFailureRecord failure_record() const;

  // True exactly when classify_failure of the failure record says so: the
  // error carries kind Transient and its category is neither Cancellation
  // nor Budget.
  bool is_retryable() const;

 private:
  Payload payload_;
};

std::ostream& operator<<(std::ostream& os, const SolveError& error);

// The failure category of a NodeFailed component with its error's kind:
// "tool" and "tool_registry" give Tool; "model", "reason_node" and
// "strategy_patch" Model; "verifier" Verifier; "result_assembler" Contract;
// any other component Internal. Then kind Cancelled gives Cancellation and
// DeadlineExceeded Budget, whatever the component.
core::FailureCategory node_failure_category(std::string_view component, core::PortErrorKind kind) noexcept;

// Constructors of the recurring node failures. Node ids are copied; built
// messages are redacted by the PortError constructors.

// NodeFailed {node_id, "tool-materializer", error}.
SolveError node_failed_tool_materializer(std::string_view node_id, core::PortError error);
// NodeFailed {node_id, "tool-materializer", InvalidInput
// "tool_materialization_unresolved" "materialization status: {readiness}"}.
SolveError tool_materialization_unresolved(std::string_view node_id, core::MaterializationReadiness readiness);
// VerificationRejected {node_id, "missing_terminal_pass"}.
SolveError missing_terminal_pass(std::string_view node_id);
// NodeFailed {node_id, "reason_node", InvalidInput "reason_artifact_encode_failed" with the error's display}.
SolveError reason_artifact_encode_failed(std::string_view node_id, const core::PortError& error);
// NodeFailed {node_id, "reason_node", InvalidInput "reason_context_failed" with the error's display}.
SolveError reason_context_failed(std::string_view node_id, const core::PortError& error);
// NodeFailed {node_id, "reason_node", error}.
SolveError node_failed_reason_node(std::string_view node_id, core::PortError error);
// NodeFailed {node_id, "reason_node", Internal "reason_artifact_decode_failed" with the error's display}.
SolveError reason_artifact_decode_failed(std::string_view node_id, const core::PortError& error);
// NodeFailed {node_id, "reason_node", InvalidInput "strategy_candidate_missing"
// "strategy branch did not return an explicit typed candidate"}.
SolveError strategy_candidate_missing(std::string_view node_id);
// NodeFailed {node_id, "verifier", error}.
SolveError node_failed_verifier(std::string_view node_id, core::PortError error);
// VerificationRejected {node_id, "strategy_no_passing_candidate"}.
SolveError strategy_no_passing_candidate(std::string_view node_id);
// NodeFailed {node_id, "tool", error}.
SolveError node_failed_tool(std::string_view node_id, core::PortError error);
// NodeFailed {node_id, "strategy_patch", error}.
SolveError node_failed_strategy_patch(std::string_view node_id, core::PortError error);
// NodeFailed {"result", "failure_trace", error}.
SolveError node_failed_failure_trace(core::PortError error);
// StatePolicyRejected {Internal "brimsel_context_branch_failed" with the
// context-store error's display text}.
SolveError context_branch_failed(const context::ContextError& error);
// The same for an operating-system I/O error, shown as the context store
// shows one.
SolveError context_branch_io_failed(const std::error_code& error);

}  // namespace pellrun::orchestrator
