/*
 * Takes a tool node from its slot names to a finished execution: find the capability, claim one of
 * the run's tool calls, build the arguments, charge the ledger, dispatch, then sort the result
 * into trusted or untrusted. Several failures do not fail the node but are written to its output
 * slots as an untrusted observation. The order carries the accounting: the charge and the claim
 * are committed once arguments exist and before dispatch, so failed arguments leave the claim
 * uncommitted while a failed dispatch still counts. The failure policy action decides how failures
 * after dispatch are treated.
 */
#include "orchestrator/graph/tool_node_execution.h"

#include <fmt/format.h>

#include <utility>

#include "core/sha256.h"
#include "orchestrator/run/budget_charges.h"
#include "orchestrator/graph/node_outputs.h"
#include "orchestrator/tools/tool_argument_materialization.h"
#include "orchestrator/tools/tool_gate.h"
#include "orchestrator/tools/tool_identity_records.h"
#include "orchestrator/tools/tool_observations.h"

namespace pellrun::orchestrator {

namespace {

constexpr std::string_view kObservationSlotPrefix = "observation:";

// The common exit for absorbed failures: the executor receives an ordinary execution whose outputs
// and transaction record describe the failure. The evidence references are read back from the
// observation object, so they agree with what the slots hold.
NodeExecution untrusted_execution(const NodeRun& run, const UntrustedToolCall& call) {
  UntrustedToolObservation observation = untrusted_tool_observation(run.parent, call);
  NodeExecution execution;
  execution.evidence_refs = evidence_refs_of(observation.object);
  execution.summary = observation.record.summary;
  execution.outputs = slot_outputs(run.output_slots, observation.object);
  // Moved last, because the summary above is copied from the same record.
  execution.tool_transaction = std::move(observation.record);
  return execution;
}

// An untrusted call whose contract was never resolved.
UntrustedToolCall unresolved_call(const NodeRun& run, std::string_view capability, std::string_view label,
                                  std::string_view sentinel, std::string input_hash) {
  // With no contract to hash, the contract hash is derived from the capability name and the
  // version is a fixed marker. The output hash stays empty because no output was obtained.
  return UntrustedToolCall{
      .node_id = run.node_id,
      .attempt = run.attempt,
      .capability = capability,
      .label = label,
      .sentinel = sentinel,
      .contract_hash = tool_contract_unavailable_hash(capability),
      .output_hash = std::nullopt,
      .input_hash = std::move(input_hash),
      .contract_version = std::string(kUnavailableContractVersion),
  };
}

}  // namespace

// "observation:algebra:result" and "observation:algebra" both give "algebra", since a missing
// second colon leaves the rest whole; "observation::x" has an empty name and the search moves on.
// The returned view points into the slot strings, which must outlive it.
std::optional<std::string_view> tool_output_capability(std::span<const std::string> output_slots) {
  for (std::string_view slot : output_slots) {
    if (!slot.starts_with(kObservationSlotPrefix)) continue;
    std::string_view rest = slot.substr(kObservationSlotPrefix.size());
    std::string_view capability = rest.substr(0, rest.find(':'));
    if (!capability.empty()) return capability;
  }
  return std::nullopt;
}

// Kinds listed here can be turned into an untrusted observation; an empty result tells the caller
// to report the error as a node failure. InvalidInput and Rejected share one label, so the label
// alone does not identify the kind.
std::optional<std::string_view> absorbed_failure_label(core::PortErrorKind kind) noexcept {
  switch (kind) {
    case core::PortErrorKind::InvalidInput: return "invalid";
    case core::PortErrorKind::Unavailable: return "unavailable";
    case core::PortErrorKind::Rejected: return "invalid";
    case core::PortErrorKind::Transient: return "failed";
    default: return std::nullopt;
  }
}

std::expected<NodeExecution, SolveError> execute_tool_node(const NodeRun& run) {
  const std::optional<std::string_view> capability = tool_output_capability(run.output_slots);
  if (!capability) return std::unexpected(SolveError::invalid_graph("tool output capability"));
  auto action = run.node.failure_policy_action();
  if (!action) return std::unexpected(std::move(action).error());
  // Any other action is refused before a tool call is claimed, so a malformed node uses up none of
  // the run's allowance.
  if (*action != kContinueToReason && *action != kAbortOnFailure) {
    return std::unexpected(SolveError::invalid_graph("node.failure_policy.action"));
  }
  const bool optional = *action == kContinueToReason;

  // Held until the budget commit; every earlier exit gives it back.
  std::optional<ToolCallClaim> claim = run.runtime.run_usage().claim_tool_call(run.runtime.host_limits().max_tool_calls);
  if (!claim) return std::unexpected(SolveError::budget_exhausted());

  // This failure is not absorbed, even for a node that may continue without its tool. The child
  // context serves both the argument building and the dispatch.
  auto child = core::OperationContext::child_str(run.parent, run.node_id);
  if (!child) return std::unexpected(SolveError::node_failed(run.node_id, component::kTool, std::move(child).error()));

  auto arguments = materialize_tool_arguments(run.runtime, run.ledger,
                                              ToolArgumentCall{
                                                  .node = run.node.object(),
                                                  .node_id = run.node_id,
                                                  .context = *child,
                                                  .capability = *capability,
                                                  .request = run.request,
                                                  .committed = run.committed,
                                                  .continue_to_reason = optional,
                                              });
  if (!arguments) {
    // Only a NodeFailed error can be absorbed; others, such as an exhausted budget, pass through
    // unchanged. `failed` points into `arguments`, which therefore must stay unmoved while it is
    // used.
    const auto* failed = arguments.error().get_if<solve_error::NodeFailed>();
    const std::optional<std::string_view> label =
        failed != nullptr ? absorbed_failure_label(failed->error.kind()) : std::nullopt;
    // Past this test `failed` cannot be null, because a label is produced only from it. The test
    // does not look at the failure action, so required nodes absorb these errors too.
    if (!label) return std::unexpected(std::move(arguments).error());
    const std::string sentinel =
        fmt::format("Tool boundary failed before dispatch at {} with {}.", failed->component, failed->error.code());
    // Nothing was dispatched, so no tool charge is reserved and the claim is left uncommitted.
    return untrusted_execution(
        run, unresolved_call(run, *capability, *label, sentinel,
                             tool_boundary_failure_input_hash(run.node_id, *capability, failed->component,
                                                              failed->error)));
  }
  // Hashed now because the arguments are moved into the transaction below, while the record needs
  // the hash on each later path.
  std::string input_hash = core::sha256_hex(arguments->text());

  auto reservation = run.ledger.reserve(BudgetPhase::Tool, tool_call_charge());
  if (!reservation) return std::unexpected(std::move(reservation).error());
  // The ledger goes first, so a refusal at the reservation or at this commit leaves the claim to
  // be given back.
  if (auto committed = reservation->commit(); !committed) return std::unexpected(std::move(committed).error());
  // From here the call counts against the run's limit whatever the tool returns.
  claim->commit();

  // Stays empty when the runtime has no dispatch descriptor; the transaction then runs without a
  // receipt.
  std::optional<ToolDispatchReceipt> receipt;
  if (const auto& descriptor = run.runtime.tool_dispatch()) {
    receipt = ToolDispatchReceipt{.profile_hash = descriptor->profile_hash, .mode = descriptor->mode};
  }
  auto transaction =
      execute_tool_transaction(run.runtime.tool_port(), *child, *capability, std::move(*arguments), std::move(receipt));
  if (!transaction) {
    core::PortError error = std::move(transaction).error();
    // An optional node absorbs every port error kind under the one label "failed", including kinds
    // for which absorbed_failure_label has no answer. A required node goes through that table:
    // Unavailable becomes "unavailable" there but "failed" here.
    if (optional) {
      const std::string sentinel = fmt::format("Optional tool execution failed with {}.", error.code());
      return untrusted_execution(run, unresolved_call(run, *capability, "failed", sentinel, std::move(input_hash)));
    }
    const std::optional<std::string_view> label = absorbed_failure_label(error.kind());
    if (!label) return std::unexpected(SolveError::node_failed(run.node_id, component::kTool, std::move(error)));
    const std::string sentinel = fmt::format("Required tool execution failed recoverably with {}.", error.code());
    return untrusted_execution(run, unresolved_call(run, *capability, *label, sentinel, std::move(input_hash)));
  }

  const ToolObservation& observation = transaction->call.observation;
  // The contract is known once a transaction returns, so records from here on carry its real hash
  // and version in place of the unavailable markers.
  const std::string contract_hash = tool_contract_hash(transaction->contract);
  const std::string_view status = tool_transaction_status_label(observation.status);
  // Trust hangs on the presence of a committed output, not on the status label. A required node
  // fails outright here, although it may absorb a port error above; an optional one passes the
  // observation on as untrusted.
  if (!transaction->call.committed_output) {
    if (!optional) {
      return std::unexpected(SolveError::node_failed(
          run.node_id, component::kTool,
          core::PortError(core::PortErrorKind::Rejected, "untrusted_tool_observation", observation.summary)));
    }
    // An output that was returned but not committed is still hashed, so the record can identify
    // it; without one the hash stays empty.
    return untrusted_execution(
        run, UntrustedToolCall{
                 .node_id = run.node_id,
                 .attempt = run.attempt,
                 .capability = *capability,
                 .label = status,
                 .sentinel = observation.summary,
                 .contract_hash = contract_hash,
                 .output_hash = observation.output ? std::optional(core::sha256_hex(observation.output->text()))
                                                   : std::nullopt,
                 .input_hash = std::move(input_hash),
                 .contract_version = transaction->contract.version,
             });
  }

  // Borrowed from `transaction`, which must stay in place until the output has been hashed and
  // decoded.
  const core::ValidatedJson& output = *transaction->call.committed_output;
  ToolTransactionRecord facts;
  facts.node_id = run.node_id;
  facts.capability = *capability;
  facts.contract_version = transaction->contract.version;
  facts.contract_hash = contract_hash;
  facts.status = status;
  facts.summary = observation.summary;
  facts.evidence_refs = observation.evidence_refs;
  facts.input_hash = std::move(input_hash);
  facts.artifact_ref = observation.artifact_ref;
  facts.output_hash = core::sha256_hex(output.text());
  facts.attempt = run.attempt;
  facts.committed = true;
  ToolTransactionRecord record = tool_gate_transaction_record(run.parent, std::move(facts));
  // A decoding failure here fails the node whatever its failure action, and the tool call remains
  // charged.
  auto typed_result = core::decode_validated_json(output);
  if (!typed_result) {
    return std::unexpected(SolveError::node_failed(run.node_id, component::kTool, std::move(typed_result).error()));
  }
  // Built from the finished record, so the observation in the slots and the stored transaction
  // describe the same facts.
  json::Value object = trusted_tool_observation(record, std::move(*typed_result));
  NodeExecution execution;
  execution.evidence_refs = evidence_refs_of(object);
  execution.summary = fmt::format("Math capability {} returned a trusted {} observation: {}", record.capability,
                                  record.status, record.summary);
  execution.outputs = slot_outputs(run.output_slots, object);
  // The record is given up last, after the observation and the summary have read from it.
  execution.tool_transaction = std::move(record);
  return execution;
}

}  // namespace pellrun::orchestrator
