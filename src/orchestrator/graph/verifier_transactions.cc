/*
 * Makes one verifier call whose recoverable port failures come back as ordinary non-pass
 * decisions, and compares a candidate with earlier node outputs to build a numeric check or
 * shortcut references. Tool values are held to a stricter test than earlier passes: equal answer
 * keys and no rounding double on either side, against same_answer for a prior pass. No state is
 * kept between calls; the context, the candidate and the map of outputs all come from the caller.
 * The hashes that end up inside references are taken over canonical JSON, so a reference
 * identifies a candidate without carrying it.
 */
#include "orchestrator/graph/verifier_transactions.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/sort_unique.h"
#include "core/text.h"
#include "orchestrator/answers/tool_observation_values.h"
#include "orchestrator/run/canonical_json.h"
#include "orchestrator/run/public_answer.h"

namespace pellrun::orchestrator {

namespace {

// The boundary-failure references made below start with this prefix too, so its presence alone
// does not show a pass; verification_shortcut_refs also requires the status "pass".
constexpr std::string_view kVerifierAuditPrefix = "verifier-audit:";

// The kinds left out, such as a deadline or a cancellation, end the node with an error instead of
// becoming a decision.
bool is_recoverable_verifier_failure(core::PortErrorKind kind) noexcept {
  return kind == core::PortErrorKind::InvalidInput || kind == core::PortErrorKind::Unavailable ||
         kind == core::PortErrorKind::Rejected || kind == core::PortErrorKind::Transient;
}

// A decimal floating-point text (one optional sign), or nothing.
std::optional<double> parse_decimal(std::string_view text) {
  text = core::trim_white_space(text);
  // std::from_chars reads a leading minus but refuses a plus, so one plus is dropped by hand: "+5"
  // gives 5 and "++5" gives nothing.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return std::nullopt;
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be consumed: "12abc" stops at the 'a' and gives nothing, as does a number
  // out of double's range. The texts "inf" and "nan" do parse, which is why the caller tests for a
  // finite number.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<double> candidate_number(const json::Value& candidate) {
  if (candidate.is_number()) return candidate.number_as_double();
  if (candidate.is_string()) return parse_decimal(candidate.as_string());
  return std::nullopt;
}

// The first "verifier-audit:" text of a passing verification output.
bool has_verifier_audit_ref(const json::Value& output) {
  const json::Value* refs = output.find("evidence_refs");
  if (refs == nullptr || !refs->is_array()) return false;
  for (const json::Value& ref : refs->as_array()) {
    if (ref.is_string() && ref.as_string().starts_with(kVerifierAuditPrefix)) return true;
  }
  return false;
}

// Whether a value's answer (its public answer, else the value) holds no
// double that stands for several integers (holds_rounding_double), whose key
// names the double and not one answer.
bool names_one_answer(const json::Value& value) {
  const std::optional<json::Value> answer = unwrap_value_envelope(value);
  return !holds_rounding_double(answer ? *answer : value);
}

// Whether a trusted tool's value certifies a candidate as the answer: both
// name one answer, and it is the same (answer_keys_match). A tool's double of
// 2^53 or more certifies nothing, not even itself: it is the rounding of
// every integer that rounds to it.
bool tool_value_certifies(const json::Value& candidate, const json::Value& tool_value) {
  return names_one_answer(candidate) && names_one_answer(tool_value) && answer_keys_match(candidate, tool_value);
}

}  // namespace

// The error's message is not hashed, so two failures that differ only in their message share one
// hash. The candidate enters as its own hash, not as its content.
std::string verifier_boundary_failure_hash(const core::OperationContext& context, std::string_view obligation_id,
                                           const core::PortError& error, const json::Value& candidate) {
  json::Object record;
  record.insert_or_assign("schema_version", "verifier-boundary-failure-v1");
  record.insert_or_assign("run_id", context.run_id());
  record.insert_or_assign("trace_id", context.trace_id());
  record.insert_or_assign("node_id", obligation_id);
  record.insert_or_assign("operation_id", context.operation_id());
  record.insert_or_assign("error_kind", core::port_error_kind_name(error.kind()));
  record.insert_or_assign("error_code", error.code());
  record.insert_or_assign("candidate_hash", canonical_json_sha256(candidate));
  return canonical_json_sha256(json::Value(std::move(record)));
}

// The port is called once, with no retry. The candidate argument serves only the failure hash;
// what the port checks is the request's own encoded payload.
std::expected<VerifierDecision, SolveError> verify_with_boundary_failure(VerifierPort& port,
                                                                         const core::OperationContext& context,
                                                                         const VerificationRequest& request,
                                                                         const json::Value& candidate) {
  auto decision = port.verify(context, request);
  if (decision) return std::move(*decision);
  core::PortError error = std::move(decision).error();
  if (!is_recoverable_verifier_failure(error.kind())) {
    return std::unexpected(SolveError::node_failed(request.obligation_id, component::kVerifier, std::move(error)));
  }
  // This only picks the status label, telling a verifier that could not be reached from one that
  // refused the request. Neither label is a pass or a Fail, so the failure cannot start a terminal
  // repair.
  const bool unavailable =
      error.kind() == core::PortErrorKind::Unavailable || error.kind() == core::PortErrorKind::Transient;
  std::string hash = verifier_boundary_failure_hash(context, request.obligation_id, error, candidate);
  return VerifierDecision{
      .status = unavailable ? VerificationStatus::Unavailable : VerificationStatus::Error,
      .summary = fmt::format(
          "Verifier boundary failure was recorded as a non-pass decision; kind={}; code={}; public_detail={}",
          core::port_error_kind_name(error.kind()), error.code(), error.message()),
      .evidence_refs = {std::string(kBoundaryFailureRefPrefix) + hash},
  };
}

// Equal keys do not rule out a rounded double; use tool_value_certifies where a tool's value is to
// confirm an answer.
bool answer_keys_match(const json::Value& a, const json::Value& b) { return answer_key_text(a) == answer_key_text(b); }

std::optional<json::Value> trusted_tool_verification_inputs(const json::Value& candidate,
                                                            const json::Object& outputs) {
  std::optional<json::Value> trusted = trusted_tool_values(outputs, std::nullopt);
  // Without a single trusted value, or when it does not certify the candidate, the caller falls
  // back to sending the bare candidate.
  if (!trusted || !tool_value_certifies(candidate, *trusted)) return std::nullopt;
  // The number is read from the candidate as given, not from an unwrapped answer, so an object
  // candidate gets no numeric input even when its answer key matches.
  std::optional<double> number = candidate_number(candidate);
  if (!number || !std::isfinite(*number)) return std::nullopt;
  // The numeric input of the layered verifier's VerificationInputs document.
  json::Object numeric;
  // Both sides carry the candidate's number because the comparison with the tool's value was
  // already made by answer key. A candidate of "42" yields actual 42, expected 42 and tolerance 0.
  numeric.insert_or_assign("actual", *number);
  numeric.insert_or_assign("expected", *number);
  numeric.insert_or_assign("tolerance", 0.0);
  json::Object inputs;
  inputs.insert_or_assign("numeric", std::move(numeric));
  json::Object envelope;
  envelope.insert_or_assign("candidate", candidate);
  envelope.insert_or_assign("verification_inputs", std::move(inputs));
  return json::Value(std::move(envelope));
}

std::vector<std::string> verification_shortcut_refs(const core::OperationContext& context,
                                                    const json::Value& candidate, const json::Object& outputs) {
  std::vector<std::string> refs;
  std::optional<json::Value> answer = unwrap_value_envelope(candidate);
  if (!answer) return refs;
  // The hash covers the unwrapped answer, so an answer and its envelope lead to the same
  // reference. The boundary failure hash differs here: it covers the candidate as passed.
  const std::string hash = canonical_json_sha256(*answer);
  for (const json::Member& entry : outputs) {
    const json::Value& output = entry.value;
    if (is_committed_trusted_tool_observation(output)) {
      const json::Value* typed = output.find("typed_result");
      const json::Value* value = typed != nullptr ? typed->find("value") : nullptr;
      if (value != nullptr) {
        std::optional<json::Value> tool_answer = unwrap_value_envelope(*value);
        if (tool_answer && tool_value_certifies(*answer, *tool_answer)) {
          refs.push_back(fmt::format("verification://trusted-tool-candidate-match/{}/{}", context.trace_id(), hash));
        }
      }
    }
    const json::Value* status = output.find("status");
    // This test is independent of the tool test above, so each output is examined for both kinds
    // of match.
    if (status != nullptr && status->is_string() && status->as_string() == "pass" && has_verifier_audit_ref(output)) {
      const json::Value* prior = output.find("candidate");
      if (prior != nullptr) {
        std::optional<json::Value> prior_answer = unwrap_value_envelope(*prior);
        // same_answer is used because a prior pass judged that very value, so a large double may
        // match itself here although it certifies nothing as a tool value.
        if (prior_answer && same_answer(*answer, *prior_answer)) {
          refs.push_back(fmt::format("verification://prior-pass-candidate-match/{}/{}", context.trace_id(), hash));
        }
      }
    }
  }
  // A reference holds only the trace and the candidate's hash, so three matching tool observations
  // push three equal strings. After this step at most one reference of each kind is left.
  core::sort_unique(refs);
  return refs;
}

}  // namespace pellrun::orchestrator
