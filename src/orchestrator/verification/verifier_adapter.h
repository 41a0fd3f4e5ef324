// VerifierAdapter: the language-model VerifierPort. It judges whether a
// public candidate meets a verification obligation: it refuses malformed or
// private requests, settles known public problems when the benchmark
// fixtures switch is on, accepts a candidate without a model call when
// committed evidence already certifies it, otherwise asks the model once
// with a fixed judging prompt (through the host's model object or the
// chat-service client) and parses the reply strictly. Every decision it
// returns has been written to the audit sink first, and carries the sink's
// reference among its evidence.
//
// Host-backend calls have no time limit beyond the operation context's
// deadline, checked before and after the call; chat-service attempts are
// bounded by the attempt limit (run_verifier_chat_attempt).
//
// Keeps no state between calls and holds no lock; safe to call from several
// threads of one solve.
#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "client/http/client.h"
#include "core/cancellation.h"
#include "orchestrator/run/verifier_port.h"
#include "orchestrator/verification/official_chat_client.h"
#include "orchestrator/verification/verifier_audit_sink.h"

namespace pellrun::orchestrator {

// Longest obligation id, in bytes; longest math signature, in bytes untrimmed.
inline constexpr std::size_t kMaxObligationIdBytes = 256;
inline constexpr std::size_t kMaxMathSignatureBytes = 128;

// Prior evidence that certifies a candidate without a model call.
inline constexpr std::string_view kTrustedToolCertificatePrefix = "verification://trusted-tool-candidate-match/";
inline constexpr std::string_view kPriorPassCertificatePrefix = "verification://prior-pass-candidate-match/";

// The summary of a decision accepted on certificates.
inline constexpr std::string_view kCertificateSummary =
    "Public verifier certificate accepted: the candidate matches committed tool output or an earlier durable pass "
    "for the same candidate; no private CoT was inspected.";

// The judging instruction placed in every verifier prompt.
inline constexpr std::string_view kVerifierInstruction =
    "Judge only the public candidate against the stated obligation. Return exactly one JSON object with status "
    "(pass|fail|unavailable|error), summary, and evidence_refs. evidence_refs may contain only exact strings already "
    "present in prior_evidence; use an empty list otherwise. Never expose private reasoning.";

// The chat-service client with the model it asks.
struct ChatServiceVerifierBackend {
  client::Client client;
  std::string model_id;
};

// Where the verifier's model call goes: the host's model object (what the
// Python module builds) or the chat-service client.
using VerifierBackend = std::variant<std::shared_ptr<OfficialChatClient>, ChatServiceVerifierBackend>;

class VerifierAdapter final : public VerifierPort {
 public:
  // `audit` must not be null, nor a host backend's client. `cancellation`
  // is the solve's token (the one handed to the facade).
  VerifierAdapter(VerifierBackend backend, core::CancellationToken cancellation,
                  std::shared_ptr<VerifierAuditSink> audit);

  // The audited decision, or, by the step that failed: the context's error;
  // Cancelled "verifier_cancelled_before_dispatch" (message: the operation
  // id); InvalidInput "invalid_verification_request" (obligation id not 1 to
  // 256 bytes or holding white space; math signature blank or over 128
  // bytes); the candidate's decoding error; Rejected
  // "private_verifier_input"; the model call's error
  // ("official_client_verifier_{suffix}" or the attempt's codes); Cancelled
  // "verifier_cancelled_before_commit"; the context's error after the call;
  // the reply parser's error; Internal "verifier_audit_failed" or
  // "empty_verifier_evidence_ref" from the audit write.
  std::expected<VerifierDecision, core::PortError> verify(const core::OperationContext& context,
                                                          const VerificationRequest& request) override;

 private:
  std::expected<std::string, core::PortError> ask_model(const core::OperationContext& context,
                                                        const std::string& prompt) const;
  std::expected<VerifierDecision, core::PortError> audited(const core::OperationContext& context,
                                                           const VerificationRequest& request,
                                                           VerifierDecision decision) const;

  VerifierBackend backend_;
  core::CancellationToken cancellation_;
  std::shared_ptr<VerifierAuditSink> audit_;
};

// The judging prompt: the compact, key-sorted JSON text of {candidate (the
// candidate's JSON text as a string, its integers past 64 bits by their
// digits as the answer is delivered: json::with_integer_literals),
// instruction, math_signature, obligation_id, prior_evidence, problem, role
// "mathematical process verifier"}.
std::string process_verifier_prompt(const VerificationRequest& request);

// Copies of the references that begin with a certificate prefix, in order.
std::vector<std::string> certificate_evidence_refs(const std::vector<std::string>& refs);

// Internal "verifier_audit_failed"; the sink's failure text is not kept.
core::PortError verifier_audit_failed();

}  // namespace pellrun::orchestrator
