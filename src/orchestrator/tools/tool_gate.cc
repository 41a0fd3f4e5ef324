/*
 * Runs one tool call as a checked transaction and turns its facts into hashed records and run
 * events. execute_tool_transaction carries a single ToolGateOutcome from contract lookup through
 * execution and review, and hands it to audit_tool_call wherever a review settles the result. A
 * review that fails changes the observation's status and summary and leaves the committed output
 * empty, while port and decoding failures come back as errors. Separately,
 * tool_gate_transaction_record completes the identity and hash of a record, which
 * record_tool_gate_events then publishes as three events in a fixed order.
 */
#include "orchestrator/tools/tool_gate.h"

#include <fmt/format.h>

#include <utility>
#include <vector>

#include "core/tool_condition.h"
#include "core/tool_dispatch.h"
#include "core/tool_identity.h"
#include "json/helpers.h"
#include "json/value.h"
#include "orchestrator/run/canonical_json.h"

namespace pellrun::orchestrator {

namespace {

// Conditions on the input are evaluated under this prefix and conditions on the output under the
// next one, so each list is checked against its own JSON value.
constexpr std::string_view kPreconditionPrefix = "input.";
constexpr std::string_view kPostconditionPrefix = "result.";

// The observation the gate builds itself when a call never produced one.
ToolObservation failure_observation(std::string_view capability, std::string summary, ToolTransactionStatus status) {
  // Output and evidence stay empty because no tool result was accepted; the summary and status
  // alone tell what happened.
  return ToolObservation{
      .capability = std::string(capability),
      .summary = std::move(summary),
      .evidence_refs = {},
      .artifact_ref = std::nullopt,
      .output = std::nullopt,
      .status = status,
  };
}

// The first condition that is false or cannot be evaluated, or none.
const std::string* first_failed_condition(const std::vector<std::string>& conditions, std::string_view prefix,
                                          const json::Value& value) {
  // The returned pointer refers into the caller's vector, so it must be used before that vector is
  // moved or changed. An empty list gives null, which means that nothing failed.
  for (const std::string& condition : conditions) {
    auto holds = core::evaluate_tool_condition(condition, prefix, value);
    // An evaluation error counts as a failed condition, so a condition that cannot be read blocks
    // the call or its commit instead of being skipped.
    if (!holds || !*holds) return &condition;
  }
  return nullptr;
}

// Only a deadline and a cancellation keep a status of their own; every other kind, InvalidInput
// and Unavailable included, becomes Failed.
ToolTransactionStatus status_of_execution_error(core::PortErrorKind kind) noexcept {
  switch (kind) {
    case core::PortErrorKind::DeadlineExceeded: return ToolTransactionStatus::TimedOut;
    case core::PortErrorKind::Cancelled: return ToolTransactionStatus::Cancelled;
    default: return ToolTransactionStatus::Failed;
  }
}

// Output and evidence are left in place so that the audit still shows what the tool returned. The
// caller must not set committed_output after this.
void quarantine(ToolObservation& observation, std::string summary) {
  observation.summary = std::move(summary);
  observation.status = ToolTransactionStatus::Quarantined;
}

// One invalid reference fails the whole list, and an empty list fails too, since the loop alone
// would accept it.
bool has_reviewed_evidence(const std::vector<std::string>& refs) {
  if (refs.empty()) return false;
  for (const std::string& ref : refs) {
    if (!core::is_valid_tool_identity(ref)) return false;
  }
  return true;
}

}  // namespace

// Takes the outcome by value, so callers move it in and must finish using any reference or pointer
// into it first.
std::expected<ToolGateOutcome, core::PortError> audit_tool_call(ToolPort& port, const core::OperationContext& context,
                                                                ToolGateOutcome outcome) {
  if (auto audited = port.audit(context, outcome.call); !audited) return std::unexpected(std::move(audited).error());
  return outcome;
}

std::expected<ToolGateOutcome, core::PortError> execute_tool_transaction(ToolPort& port,
                                                                         const core::OperationContext& context,
                                                                         std::string_view capability,
                                                                         core::ValidatedJson input,
                                                                         std::optional<ToolDispatchReceipt> receipt) {
  if (receipt) {
    // Only the profile hash is copied into a core receipt, to reuse that type's validation. This
    // runs before the port is used, so a malformed receipt causes no contract lookup and no
    // execution.
    core::ToolDispatchReceipt check{.profile_hash = receipt->profile_hash};
    if (auto valid = check.validate_profile_hash(); !valid) return std::unexpected(std::move(valid).error());
  }
  auto contract = port.contract(context, capability);
  if (!contract) return std::unexpected(std::move(contract).error());
  // The input is decoded here because the preconditions need its value and the encoded form is
  // moved into the execution request later.
  auto input_value = core::decode_validated_json(input);
  if (!input_value) return std::unexpected(std::move(input_value).error());

  // committed_output starts empty and is set at one place only, after the last review, so every
  // earlier return carries an uncommitted call.
  ToolGateOutcome outcome{
      .contract = std::move(*contract),
      .call = ToolCallRecord{.observation = {}, .receipt = std::move(receipt), .committed_output = std::nullopt},
  };

  if (const std::string* failed =
          first_failed_condition(outcome.contract.preconditions, kPreconditionPrefix, *input_value)) {
    // The text is formatted before the outcome is moved, because the failed condition lives inside
    // outcome.contract.
    outcome.call.observation = failure_observation(capability, fmt::format("Tool precondition failed: {}", *failed),
                                                   ToolTransactionStatus::Rejected);
    return audit_tool_call(port, context, std::move(outcome));
  }

  // The input is moved away here, so nothing below may read it. The outcome's contract must stay
  // intact, since its capability and postconditions are still needed for the review.
  auto observation =
      port.execute(context, ToolExecutionRequest{.contract = outcome.contract, .arguments = std::move(input)});
  if (!observation) {
    // The error is taken out first because it serves twice: its code and kind shape the audited
    // observation, and then it is returned itself. The summary names only the code, not the
    // error's message.
    core::PortError error = std::move(observation).error();
    outcome.call.observation =
        failure_observation(capability, fmt::format("Tool execution failed with {}.", error.code()),
                            status_of_execution_error(error.kind()));
    if (auto audited = port.audit(context, outcome.call); !audited) return std::unexpected(std::move(audited).error());
    return std::unexpected(std::move(error));
  }
  outcome.call.observation = std::move(*observation);
  ToolObservation& reviewed = outcome.call.observation;

  // The observation must match both the requested capability and the contract's, so a contract
  // resolved under another name is caught even when the tool echoes that name. Checking this
  // before the status means a mismatched observation is quarantined even if it reports a failure.
  if (reviewed.capability != capability || reviewed.capability != outcome.contract.capability) {
    quarantine(reviewed, std::string(kCapabilityMismatchSummary));
    return audit_tool_call(port, context, std::move(outcome));
  }
  // A call that did not complete keeps its own status and summary. The checks below apply to
  // completed calls only, so a failed call is not quarantined for lacking output or evidence.
  if (reviewed.status != ToolTransactionStatus::Completed) return audit_tool_call(port, context, std::move(outcome));
  // Must come before the decoding step, which dereferences the optional output.
  if (!reviewed.output) {
    quarantine(reviewed, std::string(kMissingTypedResultSummary));
    return audit_tool_call(port, context, std::move(outcome));
  }
  if (!has_reviewed_evidence(reviewed.evidence_refs)) {
    quarantine(reviewed, std::string(kUnreviewedEvidenceSummary));
    return audit_tool_call(port, context, std::move(outcome));
  }
  auto output_value = core::decode_validated_json(*reviewed.output);
  if (!output_value) return std::unexpected(std::move(output_value).error());
  if (const std::string* failed =
          first_failed_condition(outcome.contract.postconditions, kPostconditionPrefix, *output_value)) {
    quarantine(reviewed, fmt::format("Tool postcondition failed: {}", *failed));
    return audit_tool_call(port, context, std::move(outcome));
  }
  // Reached only when the observation has status Completed, matching capability, an output, valid
  // evidence and postconditions that all hold. The observation keeps its output as well.
  outcome.call.committed_output = reviewed.output;
  return audit_tool_call(port, context, std::move(outcome));
}

// The attempt number keeps retries of one node apart: run "r1", trace "t1", node "n1" and attempt
// 2 give "tool-call:r1:t1:n1:2".
std::string tool_call_id(std::string_view run_id, std::string_view trace_id, std::string_view node_id,
                         std::uint32_t attempt) {
  return fmt::format("tool-call:{}:{}:{}:{}", run_id, trace_id, node_id, attempt);
}

// call_id must be filled in before this is called, because it is part of the hash. Adding,
// renaming or dropping a member here changes the hash of every record.
std::string tool_transaction_hash(const ToolTransactionRecord& record) {
  json::Object hashed;
  hashed.insert_or_assign("schema_version", kToolGateTransactionSchema);
  hashed.insert_or_assign("run_id", record.run_id);
  hashed.insert_or_assign("trace_id", record.trace_id);
  hashed.insert_or_assign("call_id", record.call_id);
  hashed.insert_or_assign("node_id", record.node_id);
  hashed.insert_or_assign("attempt", record.attempt);
  hashed.insert_or_assign("capability", record.capability);
  hashed.insert_or_assign("contract_version", record.contract_version);
  hashed.insert_or_assign("contract_hash", record.contract_hash);
  hashed.insert_or_assign("status", record.status);
  hashed.insert_or_assign("evidence_refs", json::json_string_array(record.evidence_refs));
  hashed.insert_or_assign("input_hash", record.input_hash);
  // An absent output hash is written as null rather than left out, so each record hashes the same
  // set of members.
  hashed.insert_or_assign("output_hash", record.output_hash ? json::Value(*record.output_hash) : json::Value());
  hashed.insert_or_assign("committed", record.committed);
  return canonical_json_sha256(json::Value(std::move(hashed)));
}

ToolTransactionRecord tool_gate_transaction_record(const core::OperationContext& context,
                                                   ToolTransactionRecord facts) {
  // The order matters: the call id is built from the run and trace ids just set, and the hash
  // covers all three.
  facts.run_id = context.run_id();
  facts.trace_id = context.trace_id();
  facts.call_id = tool_call_id(facts.run_id, facts.trace_id, facts.node_id, facts.attempt);
  facts.transaction_hash = tool_transaction_hash(facts);
  return facts;
}

std::string_view tool_dispatch_mode_label(const std::optional<core::ToolDispatchDescriptorV1>& descriptor) noexcept {
  return descriptor ? core::tool_dispatch_mode_text(descriptor->mode) : std::string_view("dispatch_unbound");
}

// The record must already be completed by tool_gate_transaction_record, since the texts quote its
// call id and transaction hash. The same event_sequence reference goes to each emit_event call,
// and a failure returns before the later events are tried.
std::expected<void, SolveError> record_tool_gate_events(CanonicalRuntime& runtime,
                                                        const core::OperationContext& context,
                                                        std::uint64_t& event_sequence,
                                                        const ToolTransactionRecord& record) {
  const std::string_view node_id = record.node_id;
  if (auto emitted = runtime.emit_event(
          context, event_sequence, "tool_gate_precondition_checked",
          fmt::format("ToolGate admitted call {} input {} for capability {} (dispatch_mode={}).", record.call_id,
                      record.input_hash, record.capability, tool_dispatch_mode_label(runtime.tool_dispatch())),
          record.evidence_refs, node_id);
      !emitted) {
    return emitted;
  }
  if (auto emitted = runtime.emit_event(context, event_sequence, "tool_gate_execution_recorded",
                                        fmt::format("ToolGate recorded call {} with status {}.", record.call_id,
                                                    record.status),
                                        record.evidence_refs, node_id);
      !emitted) {
    return emitted;
  }
  // The committed flag picks the event kind here and the verb in the text below; keep the two in
  // step.
  const std::string_view kind = record.committed ? "tool_gate_transaction_committed" : "tool_gate_transaction_rejected";
  return runtime.emit_event(context, event_sequence, kind,
                            fmt::format("ToolGate {} transaction {} with hash {}.",
                                        record.committed ? "committed" : "rejected", record.call_id,
                                        record.transaction_hash),
                            record.evidence_refs, node_id);
}

}  // namespace pellrun::orchestrator
