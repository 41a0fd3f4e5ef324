// The deterministic rules around the terminal synthesis turn, whose
// envelope must carry, unchanged, the answer the layered verifier already
// accepted: the check of a completed synthesis envelope against the
// terminal candidate, the rebinding of an equivalent answer to the exact
// candidate, the repair of an envelope damaged by formatting drift, and the
// decision which node errors count as formatting drift.
//
// Answers are equal when their answer_key_text is byte-equal. None of these
// calls a model or keeps state; safe on any thread.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "core/port_error.h"
#include "json/value.h"
#include "orchestrator/answers/terminal_candidate_commit.h"
#include "orchestrator/run/solve_error.h"

namespace pellrun::orchestrator {

inline constexpr std::string_view kSynthesisRecoveryRequiresCommittedPass =
    "terminal_synthesis_recovery_requires_committed_pass";

// The public texts of a valid synthesis.
struct SynthesisTexts {
  std::string reasoning_summary;        // as written (untrimmed)
  std::string educational_explanation;  // as written, or the summary when absent

  friend bool operator==(const SynthesisTexts&, const SynthesisTexts&) = default;
};

// Checks, in this order, each failure a Rejected PortError:
// "terminal_synthesis_object_missing" (not an object),
// "terminal_synthesis_answer_missing" (no "answer"),
// "terminal_candidate_synthesis_mismatch" (answer key differs from the
// candidate's), "terminal_synthesis_reasoning_summary_missing" (absent, not
// a string or blank), "terminal_synthesis_educational_explanation_invalid"
// (present but not a string, or blank).
std::expected<SynthesisTexts, core::PortError> validate_terminal_synthesis(const json::Value& envelope,
                                                                           const json::Value& candidate);

// When the envelope is an object whose "answer" projects to an answer with
// the candidate's key, that answer becomes an exact copy of the candidate.
// Otherwise the envelope is left alone and the result is
// SynthesisCandidateMismatch.
std::expected<void, SolveError> rebind_equivalent_answer(json::Value& envelope, const json::Value& candidate);

// Rebuilds an envelope lost to formatting drift from the commit, only when
// the commit is intact: its verification is a terminal "pass" with
// evidence, of the commit's run and trace, whose recorded transaction hash
// matches the recomputed one and whose candidate projects to the commit's
// answer, and the candidate id matches the answer. A commit that is not
// intact gives VerificationRejected {verification node id,
// kSynthesisRecoveryRequiresCommittedPass}; an envelope that already has an
// "answer" is never overwritten (SynthesisCandidateMismatch). Otherwise the
// envelope becomes {schema_version "v1", status "completed", answer (copy of
// the commit's answer), reasoning_summary, educational_explanation}.
std::expected<void, SolveError> repair_synthesis_envelope(json::Value& envelope, const TerminalCandidateCommit& commit);

// True when the error's kind is InvalidInput or Rejected and its code
// reports a malformed envelope ("reason_response_not_object",
// "reason_response_invalid_json", "terminal_synthesis_object_missing",
// "terminal_synthesis_answer_missing",
// "terminal_synthesis_reasoning_summary_missing",
// "terminal_synthesis_educational_explanation_invalid"); a wrong answer is
// not formatting drift.
bool is_format_recovery_error(const core::PortError& error) noexcept;

}  // namespace pellrun::orchestrator
