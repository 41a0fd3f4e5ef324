/*
 * Turns the error that stopped a run into a display text and into a failure record of category
 * plus PortError. Both come from visiting the same payload variant, so a new payload needs an arm
 * in each visit and a name in the kind switch. Payloads that carry a PortError pass it into the
 * record unchanged, while the others get a new one with a fixed kind and code. Retryability is
 * read from the finished record. The free functions at the end wrap recurring failures in a
 * variant, and the component they name helps decide the category.
 */
#include "orchestrator/run/solve_error.h"

#include "core/quoted_text.h"

#include <optional>
#include <ostream>

namespace pellrun::orchestrator {

using core::FailureCategory;
using core::PortError;
using core::PortErrorKind;

namespace {

// Inherits the call operators of all the lambdas given to it, so one object can serve std::visit.
// A payload type that no lambda accepts is a compile error, which keeps the visits below complete.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
// Lets Overloaded{...} deduce its base classes from the lambdas, whose types cannot be written
// out.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Quoting keeps item borders visible when a text itself contains a comma. An empty list gives
// "[]", and the texts a and b give ["a", "b"].
std::string quoted_list(const std::vector<std::string>& texts) {
  std::string out = "[";
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) out += ", ";
    out += core::quoted_text(texts[i]);
  }
  out += ']';
  return out;
}

// Plain joining without quotes or brackets, used for the failure record's message: a and b with ";
// " give "a; b".
std::string joined(const std::vector<std::string>& texts, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) out += separator;
    out += texts[i];
  }
  return out;
}

// Cancelled and deadline-exceeded port errors file under Cancellation and
// Budget whatever stage carried them.
std::optional<FailureCategory> category_by_kind(PortErrorKind kind) {
  if (kind == PortErrorKind::DeadlineExceeded) return FailureCategory::Budget;
  if (kind == PortErrorKind::Cancelled) return FailureCategory::Cancellation;
  // No value means the kind does not settle the category, and callers then fall back on the stage
  // or component that failed.
  return std::nullopt;
}

}  // namespace

// The switch has no default, so compilers that check enum switches can point out a missing kind.
// The return after it serves only values outside the enum.
std::string_view solve_error_kind_name(SolveErrorKind kind) noexcept {
  switch (kind) {
    case SolveErrorKind::InvalidTransition: return "InvalidTransition";
    case SolveErrorKind::PlannerModel: return "PlannerModel";
    case SolveErrorKind::StrategyProfileRejected: return "StrategyProfileRejected";
    case SolveErrorKind::StatePolicyRejected: return "StatePolicyRejected";
    case SolveErrorKind::Cancelled: return "Cancelled";
    case SolveErrorKind::DeadlineExceeded: return "DeadlineExceeded";
    case SolveErrorKind::BudgetExhausted: return "BudgetExhausted";
    case SolveErrorKind::PlannerRejected: return "PlannerRejected";
    case SolveErrorKind::CompileFailed: return "CompileFailed";
    case SolveErrorKind::InvalidGraph: return "InvalidGraph";
    case SolveErrorKind::NodeFailed: return "NodeFailed";
    case SolveErrorKind::DependencyStall: return "DependencyStall";
    case SolveErrorKind::ResultMissing: return "ResultMissing";
    case SolveErrorKind::VerificationRejected: return "VerificationRejected";
    case SolveErrorKind::SynthesisCandidateMismatch: return "SynthesisCandidateMismatch";
    case SolveErrorKind::TraceArchiveFailed: return "TraceArchiveFailed";
  }
  return "TraceArchiveFailed";
}

// std::visit needs the same return type from every arm, which is why the arms with a fixed text
// wrap it in std::string instead of returning the literal.
std::string SolveError::display() const {
  using namespace solve_error;
  return std::visit(
      Overloaded{
          [](const InvalidTransition& e) {
            std::string out = "illegal solve transition: ";
            out += solve_state_name(e.from);
            out += " -> ";
            out += solve_state_name(e.to);
            return out;
          },
          [](const PlannerModel& e) { return "planner model failed: " + e.error.display(); },
          [](const StrategyProfileRejected& e) {
            return "strategy profile rejected before model dispatch: " + e.error.display();
          },
          [](const StatePolicyRejected& e) { return "state policy rejected before commit: " + e.error.display(); },
          [](const Cancelled&) { return std::string("solve cancelled"); },
          [](const DeadlineExceeded&) { return std::string("solve deadline exceeded"); },
          [](const BudgetExhausted& e) {
            // The colon appears only with a cause: the cause "prompt too large" gives "solve
            // budget exhausted: prompt too large".
            return e.cause.empty() ? std::string("solve budget exhausted") : "solve budget exhausted: " + e.cause;
          },
          [](const PlannerRejected& e) { return "planner rejected blueprint: " + e.error.display(); },
          [](const CompileFailed& e) { return "blueprint compilation failed: " + quoted_list(e.texts); },
          [](const InvalidGraph& e) { return "invalid executable graph: " + e.field; },
          [](const NodeFailed& e) {
            return "node " + e.node_id + " failed through " + e.component + ": " + e.error.display();
          },
          [](const DependencyStall&) { return std::string("graph scheduler stalled with unresolved dependencies"); },
          [](const ResultMissing&) { return std::string("graph completed without competition_result"); },
          [](const VerificationRejected& e) {
            return "verification rejected at " + e.node_id + " with status " + e.status;
          },
          [](const SynthesisCandidateMismatch&) {
            return std::string("synthesis answer does not match the terminally verified candidate");
          },
          [](const TraceArchiveFailed& e) { return "trace archive failed: " + e.text; },
      },
      payload_);
}

// The kind is tested before the component, so "tool" with DeadlineExceeded gives Budget, not Tool.
// Components are compared by their exact text: "tool-materializer" is not "tool" and falls through
// to Internal. A new component text also ends up as Internal until it is added here.
FailureCategory node_failure_category(std::string_view component, PortErrorKind kind) noexcept {
  if (auto by_kind = category_by_kind(kind)) return *by_kind;
  if (component == component::kTool || component == component::kToolRegistry) return FailureCategory::Tool;
  if (component == component::kModel || component == component::kReasonNode ||
      component == component::kStrategyPatch) {
    return FailureCategory::Model;
  }
  if (component == component::kVerifier) return FailureCategory::Verifier;
  if (component == component::kResultAssembler) return FailureCategory::Contract;
  return FailureCategory::Internal;
}

// The codes and kinds written here are what the failure trace stores, so changing one changes
// recorded data as well as the wording. The category comes from the variant, except where an arm
// also looks at the carried error's kind, code or component.
SolveFailureRecord SolveError::failure_record() const {
  using namespace solve_error;
  return std::visit(
      Overloaded{
          [this](const InvalidTransition&) {
            // This arm captures the object because it reuses display() as the message, so the
            // record names both states of the refused transition.
            return SolveFailureRecord{FailureCategory::Internal,
                                      PortError(PortErrorKind::Internal, "solve_state_transition_invalid", display())};
          },
          [](const PlannerModel& e) {
            // The planner's own error is kept whole. A Transient one files under Model, while one
            // with kind Cancelled files under Cancellation.
            return SolveFailureRecord{category_by_kind(e.error.kind()).value_or(FailureCategory::Model), e.error};
          },
          [](const StrategyProfileRejected& e) {
            // The kind decides first. Otherwise the error's code is searched for the lower-case
            // word "budget": a code such as "profile_budget_invalid" files under Budget, and one
            // without that word under Contract.
            FailureCategory category = category_by_kind(e.error.kind())
                                           .value_or(e.error.code().find("budget") != std::string::npos
                                                         ? FailureCategory::Budget
                                                         : FailureCategory::Contract);
            return SolveFailureRecord{category, e.error};
          },
          [](const StatePolicyRejected& e) { return SolveFailureRecord{FailureCategory::Contract, e.error}; },
          [](const Cancelled&) {
            return SolveFailureRecord{
                FailureCategory::Cancellation,
                PortError(PortErrorKind::Cancelled, "canonical_solve_cancelled", "canonical solve was cancelled")};
          },
          [](const DeadlineExceeded&) {
            return SolveFailureRecord{FailureCategory::Budget,
                                      PortError(PortErrorKind::DeadlineExceeded, "canonical_deadline_exceeded",
                                                "canonical solve exceeded its propagated deadline")};
          },
          [](const BudgetExhausted& e) {
            std::string message = "canonical request-wide budget was exhausted";
            // The cause is added to the message only; the code stays the same, so a refused
            // oversized call and a spent budget share "request_budget_exhausted".
            if (!e.cause.empty()) message += ": " + e.cause;
            return SolveFailureRecord{FailureCategory::Budget,
                                      PortError(PortErrorKind::Rejected, "request_budget_exhausted", message)};
          },
          [](const PlannerRejected& e) {
            // A PlannerError is not a PortError, so it enters the record only as message text
            // under a fixed kind and code.
            return SolveFailureRecord{
                FailureCategory::Contract,
                PortError(PortErrorKind::InvalidInput, "planner_blueprint_rejected", e.error.display())};
          },
          [](const CompileFailed& e) {
            // The texts are joined bare here, while display() shows the same list quoted and in
            // brackets.
            return SolveFailureRecord{
                FailureCategory::Contract,
                PortError(PortErrorKind::InvalidInput, "blueprint_compile_rejected", joined(e.texts, "; "))};
          },
          [](const InvalidGraph& e) {
            return SolveFailureRecord{FailureCategory::Contract,
                                      PortError(PortErrorKind::InvalidInput, "canonical_graph_invalid",
                                                "invalid canonical graph field: " + e.field)};
          },
          [](const NodeFailed& e) {
            // The component is used only to choose the category and is not stored in the record.
            // The error goes through unchanged, so its kind still counts for retrying.
            return SolveFailureRecord{node_failure_category(e.component, e.error.kind()), e.error};
          },
          [](const DependencyStall&) {
            return SolveFailureRecord{
                FailureCategory::Internal,
                PortError(PortErrorKind::Internal, "canonical_dependency_stall", "canonical graph scheduler stalled")};
          },
          [](const ResultMissing&) {
            return SolveFailureRecord{FailureCategory::Contract,
                                      PortError(PortErrorKind::Rejected, "canonical_result_missing",
                                                "graph completed without a competition result")};
          },
          [](const VerificationRejected& e) {
            // The status goes into the message as given, so missing_terminal_pass() reads
            // "terminal verifier status was missing_terminal_pass".
            return SolveFailureRecord{FailureCategory::Verifier,
                                      PortError(PortErrorKind::Rejected, "terminal_verification_rejected",
                                                "terminal verifier status was " + e.status)};
          },
          [](const SynthesisCandidateMismatch&) {
            return SolveFailureRecord{FailureCategory::Verifier,
                                      PortError(PortErrorKind::Rejected, "synthesis_candidate_mismatch",
                                                "synthesis did not preserve the terminally verified candidate")};
          },
          [](const TraceArchiveFailed& e) {
            return SolveFailureRecord{FailureCategory::Internal,
                                      PortError(PortErrorKind::Internal, "trace_archive_failed", e.text)};
          },
      },
      payload_);
}

// The decision rests on the record, not on the variant. None of the errors built in
// failure_record() has kind Transient, so only a variant that passes on a carried PortError can be
// retryable.
bool SolveError::is_retryable() const {
  const SolveFailureRecord record = failure_record();
  return core::classify_failure(record.category, record.error.kind()).retryable;
}

std::ostream& operator<<(std::ostream& os, const SolveError& error) { return os << error.display(); }

// This component has no category of its own, so the failure files under Internal unless the
// error's kind is Cancelled or DeadlineExceeded.
SolveError node_failed_tool_materializer(std::string_view node_id, PortError error) {
  return SolveError::node_failed(node_id, component::kToolMaterializer, std::move(error));
}

// The readiness appears only as a name in the message. Since the kind is fixed at InvalidInput,
// the category is Internal for every readiness.
SolveError tool_materialization_unresolved(std::string_view node_id, core::MaterializationReadiness readiness) {
  return SolveError::node_failed(
      node_id, component::kToolMaterializer,
      PortError::with_format(PortErrorKind::InvalidInput, "tool_materialization_unresolved",
                             "materialization status: {}", core::materialization_readiness_name(readiness)));
}

// A missing pass is reported as a rejected verification, not a failed node, so it files under
// Verifier and needs no PortError from the caller.
SolveError missing_terminal_pass(std::string_view node_id) {
  return SolveError::verification_rejected(node_id, "missing_terminal_pass");
}

// The given error survives only as message text. Its kind is replaced by InvalidInput, so the
// record files under Model and is not retryable even if the cause was Transient.
SolveError reason_artifact_encode_failed(std::string_view node_id, const PortError& error) {
  return SolveError::node_failed(
      node_id, component::kReasonNode,
      PortError(PortErrorKind::InvalidInput, "reason_artifact_encode_failed", error.display()));
}

// Wraps the cause in the same way as reason_artifact_encode_failed(); only the code tells the two
// apart in the record.
SolveError reason_context_failed(std::string_view node_id, const PortError& error) {
  return SolveError::node_failed(node_id, component::kReasonNode,
                                 PortError(PortErrorKind::InvalidInput, "reason_context_failed", error.display()));
}

// Unlike the wrapping builders around it, this one keeps the error's own kind and code: a
// Transient error stays retryable, and a Cancelled one files under Cancellation.
SolveError node_failed_reason_node(std::string_view node_id, PortError error) {
  return SolveError::node_failed(node_id, component::kReasonNode, std::move(error));
}

// Kind and category differ here: the error has kind Internal, but the reason-node component files
// the failure under Model.
SolveError reason_artifact_decode_failed(std::string_view node_id, const PortError& error) {
  return SolveError::node_failed(
      node_id, component::kReasonNode,
      PortError(PortErrorKind::Internal, "reason_artifact_decode_failed", error.display()));
}

SolveError strategy_candidate_missing(std::string_view node_id) {
  return SolveError::node_failed(node_id, component::kReasonNode,
                                 PortError(PortErrorKind::InvalidInput, "strategy_candidate_missing",
                                           "strategy branch did not return an explicit typed candidate"));
}

// Reports that the verifier itself failed with an error. A verdict other than a pass belongs in
// verification_rejected(), although both usually file under Verifier.
SolveError node_failed_verifier(std::string_view node_id, PortError error) {
  return SolveError::node_failed(node_id, component::kVerifier, std::move(error));
}

// The second argument takes the place of a verifier status, so this text shows up in both
// display() and the record's message.
SolveError strategy_no_passing_candidate(std::string_view node_id) {
  return SolveError::verification_rejected(node_id, "strategy_no_passing_candidate");
}

// Files under Tool unless the error's kind is Cancelled or DeadlineExceeded.
SolveError node_failed_tool(std::string_view node_id, PortError error) {
  return SolveError::node_failed(node_id, component::kTool, std::move(error));
}

// Shares the Model category with reason-node failures; the component text still tells them apart
// in display().
SolveError node_failed_strategy_patch(std::string_view node_id, PortError error) {
  return SolveError::node_failed(node_id, component::kStrategyPatch, std::move(error));
}

// There is no node id to pass in, so the fixed id "result" stands in the display text. The
// component is not one that node_failure_category() lists, which makes Internal the default
// category.
SolveError node_failed_failure_trace(PortError error) {
  return SolveError::node_failed("result", component::kFailureTrace, std::move(error));
}

// The kind is Internal, but as a rejected state policy the failure files under Contract.
SolveError context_branch_failed(const context::ContextError& error) {
  return SolveError::state_policy_rejected(
      PortError(PortErrorKind::Internal, "brimsel_context_branch_failed", error.text()));
}

// Uses the same code as context_branch_failed(), so code that matches on it treats both alike and
// only the message differs.
SolveError context_branch_io_failed(const std::error_code& error) {
  return SolveError::state_policy_rejected(
      PortError(PortErrorKind::Internal, "brimsel_context_branch_failed", context::io_error_text(error)));
}

}  // namespace pellrun::orchestrator
