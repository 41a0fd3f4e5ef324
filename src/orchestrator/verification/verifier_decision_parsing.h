// Turning a verifier model's raw reply into a VerifierDecision, or refusing
// it. Only a bare JSON object or one fenced code block holding it is
// accepted; private members and private markers are refused; the summary
// must survive redaction unchanged; evidence references are kept only when
// they were already part of the run's committed evidence. A reply that is
// not JSON is described by its shape, never quoted, so its content never
// reaches an error message.
//
// Pure; safe on any thread. Deeply nested replies are refused by the JSON
// parser's depth limit; every walk over the parsed value is iterative.
#pragma once

#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "core/port_error.h"
#include "orchestrator/run/verifier_port.h"

namespace pellrun::orchestrator {

// Longest accepted summary, in bytes after trimming.
inline constexpr std::size_t kMaxVerifierSummaryBytes = 4096;

// The decision in the reply, checked against `prior_evidence`. Errors:
// InvalidInput "empty_verifier_response" (blank reply), "invalid_verifier_json"
// (no object or fenced block, or unparsable; message: the shape description),
// Rejected "private_verifier_decision" (a private member anywhere),
// InvalidInput "invalid_verifier_decision_contract" (not exactly status,
// summary and evidence_refs), Rejected "invalid_verifier_summary" (blank,
// over 4096 bytes, private marker, or changed by redaction), Rejected
// "invalid_verifier_evidence_ref" (a reference that is not public or that
// redaction would change; the first stops the parse). Kept references are
// the trimmed ones equal to a prior reference, first occurrence only, in
// reply order; others are dropped silently.
std::expected<VerifierDecision, core::PortError> parse_verifier_decision(std::string_view reply,
                                                                        std::span<const std::string> prior_evidence);

// "verifier returned invalid public decision JSON; shape={}; bytes={};
// json_objects={}; verdict_marker={}" for the trimmed reply: shape fenced,
// json_like, verdict_like or plain_text; its length in bytes; the number of
// top-level brace-balanced objects; whether it mentions a verdict.
std::string describe_verifier_reply_shape(std::string_view reply);

}  // namespace pellrun::orchestrator
