/*
 * Retries a failed lineage candidate by feeding the verifier's findings back to the model. A round
 * turns the current decision into a patch, takes a unit of the shared budget and a ledger
 * reservation, runs the model and writes its answer into the execution. A changed candidate is
 * then verified again, and the next round starts from the new decision. The budget is guarded by a
 * mutex, while execution and decision are changed in place without a lock.
 */
#include "orchestrator/portfolio/feedback_patch_loop.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "contracts/feedback_patch.h"
#include "core/sort_unique.h"
#include "orchestrator/run/budget_charges.h"
#include "orchestrator/graph/reason_node_execution.h"
#include "orchestrator/portfolio/feedback_patch_application.h"
#include "orchestrator/portfolio/lineage_verification.h"
#include "orchestrator/run/canonical_json.h"
#include "orchestrator/run/run_usage.h"

namespace pellrun::orchestrator {

namespace {

// Hashes what the model would be told about a candidate. The evidence must already be sorted and
// deduplicated, because array order is part of the hashed JSON and the same set in another order
// would look like new feedback.
std::string feedback_fingerprint(const std::string& candidate_hash, const std::vector<std::string>& evidence,
                                 std::string_view source, std::string_view status) {
  json::Array refs;
  refs.reserve(evidence.size());
  for (const std::string& ref : evidence) refs.emplace_back(ref);
  json::Object object;
  object.insert_or_assign("candidate_hash", candidate_hash);
  object.insert_or_assign("evidence_refs", std::move(refs));
  object.insert_or_assign("source", source);
  object.insert_or_assign("status", status);
  return canonical_json_sha256(json::Value(std::move(object)));
}

// The patch call's inputs: the lineage values with the execution's outputs
// written over them, each encoded as compact JSON.
std::expected<std::vector<std::pair<std::string, core::ValidatedJson>>, core::PortError> encode_patch_inputs(
    const json::Object& lineage_values, const json::Object& outputs) {
  // Outputs win over lineage values of the same name, so after the first patch the model sees the
  // revised candidate and not the one the lineage started with.
  json::Object merged = lineage_values;
  for (const auto& [name, value] : outputs) merged.insert_or_assign(name, value);
  std::vector<std::pair<std::string, core::ValidatedJson>> encoded;
  encoded.reserve(merged.size());
  for (const auto& [name, value] : merged) {
    auto text = core::encode_json(value);
    if (!text) return std::unexpected(std::move(text).error());
    encoded.emplace_back(name, std::move(*text));
  }
  return encoded;
}

}  // namespace

// Test and decrement share one lock, so two threads cannot both take the last unit and the count
// cannot wrap below zero.
bool SharedPatchBudget::try_take() {
  std::lock_guard lock(mutex_);
  if (units_ == 0) return false;
  --units_;
  return true;
}

std::uint32_t SharedPatchBudget::remaining() const {
  std::lock_guard lock(mutex_);
  return units_;
}

// Success means only that the loop ended: the caller must read decision, which can still be Fail.
// An error may come after execution has already received patched outputs.
std::expected<void, SolveError> run_feedback_patch_loop(const PatchLoopRun& run, NodeExecution& execution,
                                                        VerifierDecision& decision) {
  std::uint32_t revision = 0;
  std::set<std::string, std::less<>> seen_fingerprints;
  for (std::uint32_t iteration = 1; run.patch_attempts > 0; ++iteration) {
    if (decision.status != VerificationStatus::Fail) break;
    auto candidate = typed_portfolio_candidate(execution);
    if (!candidate) return std::unexpected(std::move(candidate).error());
    if (revision >= run.patch_attempts) break;
    const std::string candidate_hash = canonical_json_sha256(*candidate);

    std::vector<std::string> feedback = decision.evidence_refs;
    std::string_view source = kPatchSourceVerification;
    // A tool transaction that did not commit changes the reported source and adds its own evidence
    // to the verifier's.
    if (execution.tool_transaction && !execution.tool_transaction->committed) {
      source = kPatchSourceToolFailure;
      feedback.insert(feedback.end(), execution.tool_transaction->evidence_refs.begin(),
                      execution.tool_transaction->evidence_refs.end());
    }
    core::sort_unique(feedback);
    const std::string_view status_name = verification_status_name(decision.status);
    // Stops a cycle before it costs a budget unit: if candidate A is revised to B and then back to
    // A with the same feedback, the second A ends the loop.
    if (!seen_fingerprints.insert(feedback_fingerprint(candidate_hash, feedback, source, status_name)).second) break;

    revision = revision + 1;  // below patch_attempts before, so no overflow
    // For lineage "b:lineage:1" the first patch is "b:lineage:1:patch:1" with base_revision 0 and
    // revision 1. The same id goes to the child context and the request's node_id, because
    // apply_strategy_feedback_patch refuses a patch that differs from either.
    contracts::StrategyFeedbackPatch patch{
        .schema_version = std::string(contracts::kStrategyFeedbackPatchVersion),
        .patch_id = fmt::format("{}:patch:{}", run.lineage_id, revision),
        .target_node_id = std::string(run.lineage_id),
        .base_revision = revision - 1,
        .revision = revision,
        .feedback_status = std::string(status_name),
        .feedback_source = std::string(source),
        .operation = std::string(contracts::kFeedbackPatchOperationReviseCandidate),
        .public_summary = decision.summary,
        .evidence_refs = std::move(feedback),
        .candidate_hash = candidate_hash,
    };
    // An exhausted budget is no error; the failed decision simply stands. A unit once taken is not
    // given back here, even when a later step fails.
    if (!run.budget.try_take()) break;

    auto inputs = encode_patch_inputs(run.lineage_values, execution.outputs);
    if (!inputs) return std::unexpected(node_failed_strategy_patch(patch.patch_id, std::move(inputs).error()));
    // The summary travels inside the patch, which is not yet among the inputs, so its size is
    // added separately.
    const std::uint64_t prompt = saturating_add(estimate_prompt_size(run.request.problem, run.current_node.object(), *inputs),
                                                std::uint64_t{decision.summary.size()});
    auto charge = model_call_charge(prompt, kReasonOutputCapTokens);
    if (!charge) return std::unexpected(std::move(charge).error());
    auto reservation = run.ledger.reserve(BudgetPhase::Retry, *charge);
    if (!reservation) return std::unexpected(std::move(reservation).error());
    // An open reservation is released when `reservation` is destroyed on
    // any early return below.
    auto context = core::OperationContext::child(run.parent, patch.patch_id);
    if (!context) return std::unexpected(node_failed_strategy_patch(patch.patch_id, std::move(context).error()));
    auto input_refs = run.current_node.input_refs();
    if (!input_refs) return std::unexpected(std::move(input_refs).error());
    auto output_slots = run.current_node.output_slots();
    if (!output_slots) return std::unexpected(std::move(output_slots).error());
    // Committed after the context, references and slots are ready but before the model call, so
    // earlier failures release the charge and a failed call does not.
    if (auto committed = reservation->commit(); !committed) return std::unexpected(std::move(committed).error());

    ReasonNodeRequest patch_request{
        .node_id = patch.patch_id,
        .kind = "reason",
        .input_refs = std::vector<std::string>(input_refs->begin(), input_refs->end()),
        .output_slots = std::vector<std::string>(output_slots->begin(), output_slots->end()),
        .problem = run.request.problem,
        .artifacts = {},
    };
    for (auto& [name, text] : *inputs) patch_request.artifacts.insert_or_assign(std::move(name), std::move(text));
    auto output = apply_strategy_feedback_patch(run.runtime.reason_port(), *context, std::move(patch_request), patch);
    if (!output) return std::unexpected(node_failed_strategy_patch(patch.patch_id, std::move(output).error()));
    auto artifact = core::decode_validated_json(output->output);
    if (!artifact) return std::unexpected(node_failed_strategy_patch(patch.patch_id, std::move(artifact).error()));

    auto slots = run.current_node.output_slots();
    if (!slots) return std::unexpected(std::move(slots).error());
    // Each output slot receives the same artifact; outputs under other names keep their values.
    for (const std::string& slot : *slots) execution.outputs.insert_or_assign(slot, *artifact);
    execution.evidence_refs.insert(execution.evidence_refs.end(), output->evidence_refs.begin(),
                                   output->evidence_refs.end());
    // Copied first because the patch is moved into applied_patches on the next line.
    const std::string patched_candidate_hash = patch.candidate_hash;
    execution.applied_patches.push_back(std::move(patch));

    auto revised = typed_portfolio_candidate(execution);
    if (!revised) return std::unexpected(std::move(revised).error());
    // An unchanged candidate is not verified again: the previous decision stays, though the patch
    // remains recorded as applied.
    if (canonical_json_sha256(*revised) == patched_candidate_hash) break;
    auto verdict = verify_lineage_candidate(run.runtime, run.parent, run.request, run.ledger, run.lineage_id, execution);
    if (!verdict) return std::unexpected(std::move(verdict).error());
    decision = std::move(*verdict);
    // With patch_attempts 2, round 1 continues and round 2 ends here after its verification,
    // whatever the verdict.
    if (iteration >= run.patch_attempts) break;
  }
  return {};
}

}  // namespace pellrun::orchestrator
