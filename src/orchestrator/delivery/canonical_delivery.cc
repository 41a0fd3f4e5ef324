/*
 * Turns a finished run and its recorded events into the delivery envelope, or into one projection
 * error. canonical_delivery first settles the answer, then asks the two checked_ helpers for the
 * records that back it, and compares the terminal commit with the one the second helper returns.
 * After these checks it works on a redacted copy of the result, whose ids go into both the runtime
 * evidence and the event chain. The helpers return pointers into the run's own records, so the run
 * must outlive their use.
 */
#include "orchestrator/delivery/canonical_delivery.h"

#include <algorithm>
#include <string>
#include <utility>

#include "contracts/sanitize.h"
#include "core/failure_trace.h"
#include "core/redaction.h"
#include "orchestrator/answers/terminal_candidate_commit.h"
#include "orchestrator/delivery/runtime_evidence.h"
#include "orchestrator/run/public_answer.h"
#include "orchestrator/run/public_trace_chain.h"

namespace pellrun::orchestrator {

namespace {

constexpr std::string_view kNotProjectable = "completed answer is not an official scalar/value-envelope projection";
constexpr std::string_view kSeveralSelected = "canonical delivery received more than one selected strategy candidate";
constexpr std::string_view kSelectedNotPassing = "selected strategy candidate lacked Pass status or verifier evidence";
constexpr std::string_view kNoTerminalPass =
    "completed delivery requires a real terminal Pass verifier decision with evidence";
constexpr std::string_view kNoAuditReceipt = "completed delivery requires a terminal verifier-audit receipt";
constexpr std::string_view kCommitNotBound = "terminal candidate commit was not bound to the delivered verifier decision";
constexpr std::string_view kPassStatus = "pass";

CanonicalFacadeError projection_error(std::string_view text) {
  return CanonicalFacadeError::delivery_projection(std::string(text));
}

}  // namespace

// The pass and evidence check waits until the loop has seen the whole span, so two selected
// candidates give the several-selected error even when the first of them failed. An empty span, or
// one with nothing selected, gives a null pointer as a success value.
std::expected<const OutcomeRecord*, std::string> checked_selected_candidate(std::span<const OutcomeRecord> candidates) {
  const OutcomeRecord* selected = nullptr;
  for (const OutcomeRecord& candidate : candidates) {
    if (!candidate.selected) continue;
    if (selected != nullptr) return std::unexpected(std::string(kSeveralSelected));
    selected = &candidate;
  }
  if (selected != nullptr && (selected->status != kPassStatus || selected->evidence_refs.empty())) {
    return std::unexpected(std::string(kSelectedNotPassing));
  }
  return selected;
}

std::expected<const VerificationRecord*, std::string> checked_terminal_decision(
    std::span<const VerificationRecord> records) {
  // The search stops at the first terminal pass with evidence, and the receipt is then looked for
  // in that record alone. If the first such record lacks a receipt and a second one holds it, the
  // call still fails with kNoAuditReceipt.
  const auto terminal = std::find_if(records.begin(), records.end(), [](const VerificationRecord& record) {
    return record.terminal && record.status == kPassStatus && !record.evidence_refs.empty();
  });
  if (terminal == records.end()) return std::unexpected(std::string(kNoTerminalPass));
  const bool receipted = std::any_of(terminal->evidence_refs.begin(), terminal->evidence_refs.end(),
                                     [&](const std::string& ref) {
                                       return is_verifier_audit_receipt(ref, terminal->run_id, terminal->trace_id);
                                     });
  if (!receipted) return std::unexpected(std::string(kNoAuditReceipt));
  return &*terminal;
}

std::expected<contracts::CanonicalDelivery, CanonicalFacadeError> canonical_delivery(const CanonicalRunResult& run,
                                                                                      std::vector<json::Value> events,
                                                                                      const EnvironmentLookup& lookup) {
  // The answer and its projection.
  std::optional<json::Value> projected = unwrap_value_envelope(run.result.answer);
  if (!projected) return std::unexpected(projection_error(kNotProjectable));
  if (auto valid = core::validate_success_answer(run.outcome, *projected); !valid) {
    return std::unexpected(CanonicalFacadeError::delivery_projection(valid.error().display()));
  }
  // Every accepted answer projects to itself again; one that does not is
  // refused all the same.
  if (!unwrap_value_envelope(*projected)) return std::unexpected(projection_error(kNotProjectable));

  // The evidence the answer rests on.
  auto selected = checked_selected_candidate(run.strategy_outcomes);
  // This tests the expected, not the pointer in it: a run without a selected candidate goes on,
  // and build_runtime_evidence is handed null.
  if (!selected) return std::unexpected(CanonicalFacadeError::delivery_projection(std::move(selected.error())));
  auto terminal = checked_terminal_decision(run.verification_records);
  if (!terminal) return std::unexpected(CanonicalFacadeError::delivery_projection(std::move(terminal.error())));
  // The null test must come first, as the comparison reads through the pointer.
  if (run.terminal_commit == nullptr || !(run.terminal_commit->verification == **terminal)) {
    return std::unexpected(projection_error(kCommitNotBound));
  }

  // The public result: the projected answer, redacted and read back. Its
  // trace ids are the ids everything delivered from here on names.
  contracts::CompetitionResultV1 result = run.result;
  // The projection replaces the answer before the round trip, so it is redacted along with the
  // rest; run.result itself stays as it was.
  result.answer = std::move(*projected);
  auto internal_result = contracts::redaction_round_trip(result);
  if (!internal_result) {
    return std::unexpected(CanonicalFacadeError::delivery_projection(internal_result.error().message()));
  }
  // These are references into internal_result, so it must not be moved from until the evidence and
  // the chain have been built; the return statement below is where it is given away.
  const std::string& run_id = internal_result->trace.run_id;
  const std::string& trace_id = internal_result->trace.trace_id;

  contracts::CanonicalRuntimeEvidence evidence =
      build_runtime_evidence(run, *selected, **terminal, run_id, trace_id, lookup);

  // Redacted first, chained last: nothing changes after hashing.
  for (json::Value& event : events) event = core::redact_json_value(std::move(event));
  auto chained = check_public_trace_chain(std::move(events), run_id, trace_id);
  if (!chained) return std::unexpected(CanonicalFacadeError::delivery_projection(std::move(chained.error())));

  return contracts::CanonicalDelivery{
      .internal_result = std::move(*internal_result),
      .public_trace = std::move(*chained),
      .runtime = std::move(evidence),
      .delivery_version = std::string(contracts::kCanonicalDeliveryVersion),
  };
}

}  // namespace pellrun::orchestrator
