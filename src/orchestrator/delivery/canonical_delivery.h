// The canonical delivery: the envelope a completed run is handed back in,
// and the checks that refuse to hand out an answer the run's own evidence
// does not back. The answer must project to the official scalar or value-
// envelope form; the run must have completed; at most one strategy
// candidate may be selected and it must have passed with evidence; a
// terminal verifier decision must have passed with evidence and carry a
// verifier-audit receipt of its own run and trace; the run's terminal
// commit must be exactly that decision. Only then is the envelope built:
// the redacted public result, the hash-chained public trace, the runtime
// evidence and the version text.
//
// The ids the public trace and the runtime evidence name are those of the
// redacted result, and the events are redacted before they are chained, so
// nothing changes after hashing: a delivered chain always verifies, even
// when a caller's run or trace id held something that looks like a secret.
//
// Every failure is a DeliveryProjection error; nothing is written and the
// run result is not changed. Pure apart from the environment read of the
// runtime evidence; safe on any thread.
#pragma once

#include <expected>
#include <span>
#include <vector>

#include "contracts/canonical_delivery.h"
#include "json/value.h"
#include "orchestrator/delivery/build_provenance.h"
#include "orchestrator/delivery/facade_error.h"
#include "orchestrator/solve/canonical_run_result.h"

namespace pellrun::orchestrator {

// The delivery of `run` with its public `events` (JSON objects in recording
// order, consumed). In this order, the first failure ending the call:
//  1. the answer's official projection (unwrap_value_envelope), else
//     "completed answer is not an official scalar/value-envelope projection";
//  2. validate_success_answer (not completed, or an empty answer) with the
//     PortError's display; the projection must project again (else the
//     text of step 1);
//  3. selected candidates: more than one gives "canonical delivery received
//     more than one selected strategy candidate"; one whose status is not
//     exactly "pass" or without evidence "selected strategy candidate
//     lacked Pass status or verifier evidence";
//  4. the first terminal record with status exactly "pass" and evidence,
//     else "completed delivery requires a real terminal Pass verifier
//     decision with evidence";
//  5. one of its evidence refs a receipt of its own run and trace, else
//     "completed delivery requires a terminal verifier-audit receipt";
//  6. the terminal commit equal to that record in every field, else
//     "terminal candidate commit was not bound to the delivered verifier
//     decision";
//  7. the result with the projected answer, written, redacted and read
//     back (the reader's message on failure);
//  8. the runtime evidence, naming the redacted result's ids;
//  9. each event redacted, then check_public_trace_chain with the redacted
//     result's ids (its message on failure).
std::expected<contracts::CanonicalDelivery, CanonicalFacadeError> canonical_delivery(
    const CanonicalRunResult& run, std::vector<json::Value> events,
    const EnvironmentLookup& lookup = process_environment_lookup());

// The selected strategy candidates of step 3, checked; null when none is
// selected. The error is the step's text.
std::expected<const OutcomeRecord*, std::string> checked_selected_candidate(std::span<const OutcomeRecord> candidates);

// The terminal decision of steps 4 and 5, checked.
std::expected<const VerificationRecord*, std::string> checked_terminal_decision(
    std::span<const VerificationRecord> records);

}  // namespace pellrun::orchestrator
