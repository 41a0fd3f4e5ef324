/*
 * Runs one verify node from candidate to result: it projects the candidate, gathers evidence, pays
 * for and makes the verifier call, then packs the decision into outputs and a hashed record. A
 * Fail on a terminal node may lead to a second, separately charged call on a corrected candidate.
 * After that call the candidate, status, summary and evidence are replaced together, so the hash,
 * the output and the record all describe the same decision. An error at any step returns at once,
 * without a partial result.
 */
#include "orchestrator/graph/verify_node_execution.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "contracts/evidence_refs.h"
#include "core/sort_unique.h"
#include "json/helpers.h"
#include "orchestrator/answers/terminal_candidate_commit.h"
#include "orchestrator/answers/verifier_feedback.h"
#include "orchestrator/run/budget_charges.h"
#include "orchestrator/graph/node_outputs.h"
#include "orchestrator/graph/terminal_candidate.h"
#include "orchestrator/graph/verifier_transactions.h"
#include "orchestrator/run/canonical_json.h"

namespace pellrun::orchestrator {

namespace {

// The result is sorted and distinct, so the evidence that is sent, hashed and recorded does not
// depend on the order in which references were found.
std::vector<std::string> concat_sorted(std::vector<std::string> first, const std::vector<std::string>& second) {
  first.insert(first.end(), second.begin(), second.end());
  core::sort_unique(first);
  return first;
}

// Charges, reserves, derives the call's context, commits and calls the
// verifier once through the boundary.
std::expected<VerifierDecision, SolveError> charged_verification(const NodeRun& run, std::string_view operation_id,
                                                                 const VerificationRequest& request,
                                                                 const json::Value& candidate) {
  // The charge is worked out before the ledger is touched, so a request that is too large leaves
  // nothing to give back.
  auto charge = verification_call_charge(request);
  if (!charge) return std::unexpected(std::move(charge).error());
  auto reservation = run.ledger.reserve(BudgetPhase::Critic, *charge);
  if (!reservation) return std::unexpected(std::move(reservation).error());
  auto context = core::OperationContext::child_str(run.parent, operation_id);
  if (!context) {
    // Destroying the still-open reservation gives it back.
    { RuntimeReservation released = std::move(*reservation); }
    return std::unexpected(node_failed_verifier(run.node_id, std::move(context).error()));
  }
  // The commit comes before the port call, so a call that then fails is still paid for.
  if (auto committed = reservation->commit(); !committed) return std::unexpected(std::move(committed).error());
  return verify_with_boundary_failure(run.runtime.verifier_port(), *context, request, candidate);
}

}  // namespace

json::Value verify_node_output(std::string_view summary, std::span<const std::string> evidence_refs,
                               std::string_view status, const json::Value& candidate) {
  json::Object output;
  output.insert_or_assign("status", status);
  output.insert_or_assign("summary", summary);
  output.insert_or_assign("evidence_refs", json::json_string_array(evidence_refs));
  output.insert_or_assign("candidate", candidate);
  return json::Value(std::move(output));
}

std::expected<NodeExecution, SolveError> execute_verify_node(const NodeRun& run) {
  auto projected = project_terminal_candidate_answer(run.node, &run.inputs);
  if (!projected) return std::unexpected(std::move(projected).error());
  json::Value candidate = std::move(*projected);
  // Evidence, trusted tool values and earlier passes are looked up in this merge of the node's
  // inputs and the run's committed outputs, not in the inputs alone.
  const json::Object context_map = merge_outputs_and_inputs(run.inputs, run.committed);

  // The numeric envelope changes only the payload sent to the verifier. The plain candidate is
  // what gets hashed, written to the output and recorded.
  std::optional<json::Value> numeric = trusted_tool_verification_inputs(candidate, context_map);
  auto payload = core::encode_json(numeric ? *numeric : candidate);
  if (!payload) return std::unexpected(node_failed_verifier(run.node_id, std::move(payload).error()));

  std::vector<std::string> prior = contracts::collect_typed_evidence_refs(context_map);
  std::vector<std::string> shortcuts = verification_shortcut_refs(run.parent, candidate, context_map);
  prior = concat_sorted(std::move(prior), shortcuts);

  // The evidence is copied into the request, not moved, because it is merged again with the
  // decision's references after the call.
  VerificationRequest request{
      .obligation_id = std::string(run.node_id),
      .problem = run.request.problem,
      .math_signature = run.request.math_signature,
      .evidence_refs = prior,
      .candidate = std::move(*payload),
  };
  auto decision = charged_verification(run, run.node_id, request, candidate);
  if (!decision) return std::unexpected(std::move(decision).error());

  // The slot must match exactly; a longer name that merely starts with the same text does not make
  // the node terminal.
  const bool terminal = std::find(run.output_slots.begin(), run.output_slots.end(), kTerminalVerificationSlot) !=
                        run.output_slots.end();
  VerificationStatus status = decision->status;
  std::string summary = std::move(decision->summary);
  std::vector<std::string> evidence = concat_sorted(prior, decision->evidence_refs);

  // Error and Unavailable do not qualify, which keeps recorded boundary failures out: their
  // summary describes the port's failure, not a wrong answer.
  if (status == VerificationStatus::Fail && terminal) {
    // When the summary yields no correction, the first Fail stands as the node's decision.
    if (std::optional<json::Value> corrected = verifier_feedback_correction(summary, candidate)) {
      // The added reference holds the hashes of the old and the corrected candidate, linking the
      // two. The first call's evidence is kept beside it, so the failed attempt stays traceable.
      std::vector<std::string> repair_evidence = concat_sorted(
          evidence, {fmt::format("verification://verifier-feedback-repair/{}/{}/{}", run.parent.trace_id(),
                                 canonical_json_sha256(candidate), canonical_json_sha256(*corrected))});
      // The corrected answer is sent bare; the numeric check is not built again for it.
      auto repair_payload = core::encode_json(*corrected);
      if (!repair_payload) return std::unexpected(node_failed_verifier(run.node_id, std::move(repair_payload).error()));
      const std::string repair_id = fmt::format("{}:feedback-repair:1", run.node_id);
      VerificationRequest repair{
          .obligation_id = repair_id,
          .problem = run.request.problem,
          .math_signature = run.request.math_signature,
          .evidence_refs = repair_evidence,
          .candidate = std::move(*repair_payload),
      };
      auto repaired = charged_verification(run, repair_id, repair, *corrected);
      // An error here, such as a spent budget, fails the whole node; it does not fall back to the
      // first Fail.
      if (!repaired) return std::unexpected(std::move(repaired).error());
      // The correction replaces the candidate whatever the second decision is, even another Fail.
      // There is no loop, so a second Fail is final.
      candidate = std::move(*corrected);
      status = repaired->status;
      evidence = concat_sorted(std::move(repair_evidence), repaired->evidence_refs);
      summary = fmt::format("Verifier-feedback candidate repair attempted after terminal Fail; repaired decision: {}",
                            repaired->summary);
    }
  }

  const std::string_view status_text = verification_status_label(status);
  // The hash, the output and the execution summary must be built before the record below, which
  // moves summary, evidence and candidate away.
  std::string transaction_hash = verifier_transaction_hash(run.parent.run_id(), run.parent.trace_id(), run.node_id,
                                                           status_text, summary, evidence, candidate, terminal);
  json::Value output = verify_node_output(summary, evidence, status_text, candidate);
  NodeExecution execution;
  execution.evidence_refs = evidence_refs_of(output);
  execution.summary = fmt::format("Verifier decision for {} was {}: {}", run.node_id, status_text, summary);
  execution.outputs = slot_outputs(run.output_slots, output);
  execution.verification = VerificationRecord{
      .run_id = run.parent.run_id(),
      .trace_id = run.parent.trace_id(),
      .node_id = std::string(run.node_id),
      .status = std::string(status_text),
      .summary = std::move(summary),
      .evidence_refs = std::move(evidence),
      .transaction_hash = std::move(transaction_hash),
      .candidate = std::move(candidate),
      .terminal = terminal,
  };
  return execution;
}

}  // namespace pellrun::orchestrator
