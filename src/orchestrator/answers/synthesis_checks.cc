/*
 * Guards the final step, in which a model's JSON envelope has to restate an answer that was
 * already accepted. The validator only reads the envelope and hands back copies of its texts,
 * while its rejection codes let is_format_recovery_error tell a malformed envelope from a
 * differing answer. Rebinding and repair change the envelope in place and divide the work by the
 * "answer" member: rebinding needs one, repair refuses one. Both write only after their checks
 * have passed, so a failed call leaves the envelope as it was.
 */
#include "orchestrator/answers/synthesis_checks.h"

#include <array>

#include "core/text.h"
#include "orchestrator/run/public_answer.h"

namespace pellrun::orchestrator {

namespace {

using core::PortError;
using core::PortErrorKind;

// Ends up as reasoning_summary of a repaired envelope, so it must stay non-blank or
// validate_terminal_synthesis would reject the repair.
constexpr std::string_view kRepairedSummary =
    "The public synthesis envelope was repaired after model formatting drift by copying the exact terminally verified "
    "candidate; no mathematical answer was generated or replaced.";
constexpr std::string_view kRepairedExplanation =
    "Only the output envelope was normalized. The answer and supporting evidence remain those of the committed "
    "terminal verifier decision.";

// The terminal_synthesis_ codes repeat literals used by validate_terminal_synthesis. Renaming one
// there without changing it here would stop that failure from counting as format drift.
constexpr std::array<std::string_view, 6> kFormatRecoveryCodes = {
    "reason_response_not_object",
    "reason_response_invalid_json",
    "terminal_synthesis_object_missing",
    "terminal_synthesis_answer_missing",
    "terminal_synthesis_reasoning_summary_missing",
    "terminal_synthesis_educational_explanation_invalid",
};

// Fixes the kind to Rejected, one of the two kinds that is_format_recovery_error lets through.
PortError rejected(std::string_view code, std::string_view message) {
  return PortError(PortErrorKind::Rejected, code, message);
}

// The candidate id covers only the answer and the transaction hash covers only the verification
// record. The closing comparison ties the two together; without it, an answer and a record that
// are each consistent but belong to different decisions would pass.
bool commit_is_intact(const TerminalCandidateCommit& commit) {
  const VerificationRecord& record = commit.verification;
  if (record.status != "pass" || !record.terminal || record.evidence_refs.empty()) return false;
  if (commit.run_id != record.run_id || commit.trace_id != record.trace_id) return false;
  if (commit.candidate_id != candidate_id_for(commit.answer)) return false;
  if (record.transaction_hash != verifier_transaction_hash(record)) return false;
  const auto projected = unwrap_value_envelope(record.candidate);
  return projected && *projected == commit.answer;
}

}  // namespace

std::expected<SynthesisTexts, PortError> validate_terminal_synthesis(const json::Value& envelope,
                                                                     const json::Value& candidate) {
  if (!envelope.is_object()) {
    return std::unexpected(rejected("terminal_synthesis_object_missing",
                                    "completed canonical synthesis must be an exact public JSON object"));
  }
  const json::Value* answer = envelope.find("answer");
  if (answer == nullptr) {
    return std::unexpected(rejected("terminal_synthesis_answer_missing",
                                    "completed canonical synthesis requires the exact top-level answer field"));
  }
  // The answer is compared as written, without unwrap_value_envelope. One that matches only after
  // projection fails here, but passes once rebind_equivalent_answer has replaced it with the
  // candidate.
  if (answer_key_text(*answer) != answer_key_text(candidate)) {
    return std::unexpected(rejected("terminal_candidate_synthesis_mismatch",
                                    "synthesis answer differs from the immutable terminal candidate"));
  }
  const json::Value* summary = envelope.find("reasoning_summary");
  if (summary == nullptr || !summary->is_string() || core::is_blank(summary->as_string())) {
    return std::unexpected(rejected("terminal_synthesis_reasoning_summary_missing",
                                    "completed canonical synthesis requires a non-empty exact reasoning_summary"));
  }
  const json::Value* explanation = envelope.find("educational_explanation");
  // Absence is allowed, but a member that is present with a null or a number is not a string and
  // is rejected.
  if (explanation != nullptr && (!explanation->is_string() || core::is_blank(explanation->as_string()))) {
    return std::unexpected(rejected("terminal_synthesis_educational_explanation_invalid",
                                    "educational_explanation must be a non-empty string when present"));
  }
  return SynthesisTexts{
      .reasoning_summary = summary->as_string(),
      .educational_explanation = explanation != nullptr ? explanation->as_string() : summary->as_string(),
  };
}

std::expected<void, SolveError> rebind_equivalent_answer(json::Value& envelope, const json::Value& candidate) {
  json::Object* object = envelope.if_object();
  json::Value* answer = object == nullptr ? nullptr : object->find("answer");
  if (answer == nullptr) return std::unexpected(SolveError::synthesis_candidate_mismatch());
  const auto projected = unwrap_value_envelope(*answer);
  if (!projected || answer_key_text(*projected) != answer_key_text(candidate)) {
    return std::unexpected(SolveError::synthesis_candidate_mismatch());
  }
  *answer = candidate;
  return {};
}

std::expected<void, SolveError> repair_synthesis_envelope(json::Value& envelope, const TerminalCandidateCommit& commit) {
  // The commit is tested before the envelope is looked at, so a bad commit is reported even when
  // an answer is present.
  if (!commit_is_intact(commit)) {
    return std::unexpected(
        SolveError::verification_rejected(commit.verification.node_id, kSynthesisRecoveryRequiresCommittedPass));
  }
  // Presence alone blocks the repair, whatever the answer holds, even one equal to the commit's.
  if (envelope.is_object() && envelope.find("answer") != nullptr) {
    return std::unexpected(SolveError::synthesis_candidate_mismatch());
  }
  // The whole value is replaced, so members of the damaged envelope are dropped. The result meets
  // each rule of validate_terminal_synthesis when checked against the commit's answer.
  envelope = json::Value(json::Object{
      {"schema_version", json::Value("v1")},
      {"status", json::Value("completed")},
      {"answer", commit.answer},
      {"reasoning_summary", json::Value(kRepairedSummary)},
      {"educational_explanation", json::Value(kRepairedExplanation)},
  });
  return {};
}

bool is_format_recovery_error(const PortError& error) noexcept {
  if (error.kind() != PortErrorKind::InvalidInput && error.kind() != PortErrorKind::Rejected) return false;
  for (std::string_view code : kFormatRecoveryCodes) {
    if (error.code() == code) return true;
  }
  return false;
}

}  // namespace pellrun::orchestrator
