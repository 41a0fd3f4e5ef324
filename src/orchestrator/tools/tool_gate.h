// The ToolGate: the only road by which a run calls a tool. One transaction
// resolves the capability's contract through the ToolPort, checks the input
// against the contract's preconditions, executes the call, reviews what
// comes back (capability, status, typed result, public evidence,
// postconditions) and audits the call through the port. Only a call that
// passes every review has a committed output: a committed, trusted tool
// observation. Review failures are not errors; they come back as a
// transaction with status Rejected or Quarantined and no committed output.
//
// The gate holds no state and takes no locks; it runs on the thread that
// executes the node, and the tool port must accept concurrent calls.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "core/operation_context.h"
#include "core/port_error.h"
#include "core/validated_json.h"
#include "orchestrator/run/canonical_runtime.h"
#include "orchestrator/run/solve_error.h"
#include "orchestrator/run/tool_call_records.h"
#include "orchestrator/run/tool_port.h"
#include "orchestrator/run/tool_transaction_record.h"

namespace pellrun::orchestrator {

// The gate's result: the resolved contract and the audited call record.
struct ToolGateOutcome {
  RuntimeToolContract contract;
  ToolCallRecord call;

  friend bool operator==(const ToolGateOutcome&, const ToolGateOutcome&) = default;
};

// Summaries the gate writes into the observations it builds or quarantines.
inline constexpr std::string_view kCapabilityMismatchSummary =
    "Tool observation capability did not match the resolved contract.";
inline constexpr std::string_view kMissingTypedResultSummary =
    "Completed tool observation did not contain a typed result.";
inline constexpr std::string_view kUnreviewedEvidenceSummary =
    "Completed tool observation did not contain reviewed public evidence.";

// One transaction, in this order (the first step that decides ends it):
//  1. a receipt's profile hash must be 64 hexadecimal digits (InvalidInput
//     "invalid_tool_dispatch_receipt_profile_hash");
//  2. the port's contract for the capability (its error as is);
//  3. the input decoded (its error as is);
//  4. each precondition ("input.") in order: false or unevaluable gives a
//     Rejected failure observation "Tool precondition failed: {condition}",
//     audited and returned as the transaction;
//  5. the port's execute: an error e is audited as a failure observation
//     "Tool execution failed with {code}." (TimedOut for DeadlineExceeded,
//     Cancelled for Cancelled, Failed otherwise) and then e is returned (or
//     the audit's error when the audit fails);
//  6. capability review, 7. a status other than Completed is returned
//     unchanged, 8. typed result review, 9. evidence review (every
//     reference a valid tool identity): failures quarantine the observation
//     (summary and status replaced, everything else kept);
//  10. the output decoded (its error as is, not audited);
//  11. each postcondition ("result.") in order: the first false or
//      unevaluable one quarantines "Tool postcondition failed: {condition}";
//  12. the committed output becomes a second handle on the output.
// Every returned transaction was audited once; an audit failure returns the
// audit's error instead. The receipt, when given, is carried in the record.
std::expected<ToolGateOutcome, core::PortError> execute_tool_transaction(ToolPort& port,
                                                                         const core::OperationContext& context,
                                                                         std::string_view capability,
                                                                         core::ValidatedJson input,
                                                                         std::optional<ToolDispatchReceipt> receipt);

// Audits the transaction's call record; the transaction on success, the
// audit's error otherwise (the transaction is dropped).
std::expected<ToolGateOutcome, core::PortError> audit_tool_call(ToolPort& port, const core::OperationContext& context,
                                                                ToolGateOutcome outcome);

// "tool-call:{run}:{trace}:{node}:{attempt}".
std::string tool_call_id(std::string_view run_id, std::string_view trace_id, std::string_view node_id,
                         std::uint32_t attempt);

// The canonical hash of the record's "tool-gate-transaction-v2" form
// {schema_version, run_id, trace_id, call_id, node_id, attempt, capability,
// contract_version, contract_hash, status, evidence_refs, input_hash,
// output_hash (null when absent), committed}; summary and artifact
// reference take no part. Its own transaction_hash is ignored.
std::string tool_transaction_hash(const ToolTransactionRecord& record);

// Completes a transaction record from the facts a caller filled (node id,
// attempt, capability, contract version and hash, status, summary, artifact
// reference, evidence, input and output hashes, committed flag): the run id
// and trace id of `context`, the call id and the transaction hash. Any
// identity fields in `facts` are overwritten. Never fails.
ToolTransactionRecord tool_gate_transaction_record(const core::OperationContext& context,
                                                   ToolTransactionRecord facts);

// The dispatch mode text of the run's events: "dispatch_unbound" without a
// descriptor, else the descriptor's mode ("blueprint_direct", ...).
std::string_view tool_dispatch_mode_label(const std::optional<core::ToolDispatchDescriptorV1>& descriptor) noexcept;

// Publishes the three ToolGate events of one transaction through
// CanonicalRuntime::emit_event, each with the record's node id and a copy of
// its evidence references:
//  "tool_gate_precondition_checked" "ToolGate admitted call {call} input
//     {input hash} for capability {capability} (dispatch_mode={mode}).";
//  "tool_gate_execution_recorded" "ToolGate recorded call {call} with status
//     {status}.";
//  "tool_gate_transaction_committed" "ToolGate committed transaction {call}
//     with hash {hash}." or, uncommitted, "tool_gate_transaction_rejected"
//     with "rejected".
// The first failure stops and is returned.
std::expected<void, SolveError> record_tool_gate_events(CanonicalRuntime& runtime,
                                                        const core::OperationContext& context,
                                                        std::uint64_t& event_sequence,
                                                        const ToolTransactionRecord& record);

}  // namespace pellrun::orchestrator
