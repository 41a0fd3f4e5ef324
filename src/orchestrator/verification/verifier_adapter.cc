#include "orchestrator/verification/verifier_adapter.h"

#include <algorithm>
#include <cassert>

#include "core/sort_unique.h"
#include "core/text.h"
#include "core/validated_json.h"
#include "json/writer.h"
#include "orchestrator/verification/failure_mapping.h"
#include "orchestrator/verification/fixture_check.h"
#include "orchestrator/verification/model_call_policy.h"
#include "orchestrator/verification/public_evidence.h"
#include "orchestrator/verification/verifier_chat_attempt.h"
#include "orchestrator/verification/verifier_decision_parsing.h"

namespace pellrun::orchestrator {

namespace {

using core::PortError;
using core::PortErrorKind;

constexpr std::string_view kVerifierRole = "mathematical process verifier";

bool is_valid_obligation_id(std::string_view id) {
  return !id.empty() && id.size() <= kMaxObligationIdBytes && !has_white_space_character(id);
}

bool is_valid_math_signature(std::string_view signature) {
  return signature.size() <= kMaxMathSignatureBytes && !core::is_blank(signature);
}

}  // namespace

std::string process_verifier_prompt(const VerificationRequest& request) {
  json::Array prior;
  prior.reserve(request.evidence_refs.size());
  for (const std::string& ref : request.evidence_refs) prior.emplace_back(ref);
  const json::Value prompt(json::Object{
      // The candidate as it is delivered: an integer past 64 bits by its
      // digits, not by the double nearest to it that the stored text holds.
      {"candidate", json::Value(json::with_integer_literals(request.candidate.text(),
                                                            request.candidate.literal_doubles()))},
      {"instruction", json::Value(kVerifierInstruction)},
      {"math_signature", json::Value(request.math_signature)},
      {"obligation_id", json::Value(request.obligation_id)},
      {"prior_evidence", json::Value(std::move(prior))},
      {"problem", json::Value(request.problem)},
      {"role", json::Value(kVerifierRole)},
  });
  return json::to_compact_string(prompt);
}

std::vector<std::string> certificate_evidence_refs(const std::vector<std::string>& refs) {
  std::vector<std::string> certificates;
  for (const std::string& ref : refs) {
    if (ref.starts_with(kTrustedToolCertificatePrefix) || ref.starts_with(kPriorPassCertificatePrefix)) {
      certificates.push_back(ref);
    }
  }
  return certificates;
}

core::PortError verifier_audit_failed() {
  return PortError(PortErrorKind::Internal, "verifier_audit_failed",
                   "verifier decision could not be written to the audit sink");
}

VerifierAdapter::VerifierAdapter(VerifierBackend backend, core::CancellationToken cancellation,
                                 std::shared_ptr<VerifierAuditSink> audit)
    : backend_(std::move(backend)), cancellation_(std::move(cancellation)), audit_(std::move(audit)) {
  assert(audit_ != nullptr);
  assert(!std::holds_alternative<std::shared_ptr<OfficialChatClient>>(backend_) ||
         std::get<std::shared_ptr<OfficialChatClient>>(backend_) != nullptr);
}

std::expected<VerifierDecision, core::PortError> VerifierAdapter::verify(const core::OperationContext& context,
                                                                         const VerificationRequest& request) {
  if (auto active = context.check_active(); !active) return std::unexpected(std::move(active.error()));
  if (cancellation_.is_cancelled() || context.cancellation().is_cancelled()) {
    return std::unexpected(
        PortError(PortErrorKind::Cancelled, "verifier_cancelled_before_dispatch", context.operation_id()));
  }

  if (!is_valid_obligation_id(request.obligation_id) || !is_valid_math_signature(request.math_signature)) {
    return std::unexpected(PortError(PortErrorKind::InvalidInput, "invalid_verification_request",
                                     "verification request had an invalid obligation or math signature"));
  }
  auto candidate = core::decode_validated_json(request.candidate);
  if (!candidate) return std::unexpected(std::move(candidate.error()));
  const bool private_input =
      json_contains_private_field(*candidate) ||
      !std::all_of(request.evidence_refs.begin(), request.evidence_refs.end(),
                   [](const std::string& ref) { return is_public_evidence_ref(ref); });
  if (private_input) {
    return std::unexpected(PortError(PortErrorKind::Rejected, "private_verifier_input",
                                     "verifier input contained a private field or non-public evidence reference"));
  }

  if (benchmark_public_fixtures_enabled()) {
    if (std::optional<VerifierDecision> known = deterministic_public_checks(request)) {
      return audited(context, request, std::move(*known));
    }
  }

  std::vector<std::string> certificates = certificate_evidence_refs(request.evidence_refs);
  if (!certificates.empty()) {
    core::sort_unique(certificates);
    return audited(context, request,
                   VerifierDecision{VerificationStatus::Pass, std::string(kCertificateSummary), std::move(certificates)});
  }

  auto reply = ask_model(context, process_verifier_prompt(request));
  if (!reply) return std::unexpected(std::move(reply.error()));
  if (cancellation_.is_cancelled() || context.cancellation().is_cancelled()) {
    return std::unexpected(PortError(PortErrorKind::Cancelled, "verifier_cancelled_before_commit",
                                     "verifier call was cancelled before its decision could be committed"));
  }
  if (auto active = context.check_active(); !active) return std::unexpected(std::move(active.error()));

  auto decision = parse_verifier_decision(*reply, request.evidence_refs);
  if (!decision) return std::unexpected(std::move(decision.error()));
  return audited(context, request, std::move(*decision));
}

std::expected<std::string, core::PortError> VerifierAdapter::ask_model(const core::OperationContext& context,
                                                                       const std::string& prompt) const {
  if (const auto* host = std::get_if<std::shared_ptr<OfficialChatClient>>(&backend_)) {
    auto reply = (*host)->chat(prompt, kVerifierMaxTokens, kVerifierTemperature);
    if (!reply) return std::unexpected(official_verifier_client_error(std::move(reply.error())));
    return std::move(*reply);
  }
  const auto& service = std::get<ChatServiceVerifierBackend>(backend_);
  return run_verifier_chat_attempt(service.client, service.model_id, prompt, cancellation_, context.clone());
}

std::expected<VerifierDecision, core::PortError> VerifierAdapter::audited(const core::OperationContext& context,
                                                                          const VerificationRequest& request,
                                                                          VerifierDecision decision) const {
  const auto reference = audit_->record(context, request, decision);
  if (!reference) return std::unexpected(verifier_audit_failed());
  const std::string_view trimmed = core::trim_white_space(*reference);
  if (!is_public_evidence_ref(trimmed)) {
    return std::unexpected(PortError(PortErrorKind::Internal, "empty_verifier_evidence_ref",
                                     "verifier audit returned an invalid public evidence reference"));
  }
  if (std::find(decision.evidence_refs.begin(), decision.evidence_refs.end(), trimmed) == decision.evidence_refs.end()) {
    decision.evidence_refs.emplace_back(trimmed);
  }
  return decision;
}

}  // namespace pellrun::orchestrator
