#include "orchestrator/verification/in_memory_verifier_audit_sink.h"

#include <system_error>

#include <fmt/format.h>

#include "core/sha256.h"
#include "json/value.h"
#include "json/writer.h"

namespace pellrun::orchestrator {

std::string audit_decision_document(const VerifierDecision& decision) {
  json::Array refs;
  refs.reserve(decision.evidence_refs.size());
  for (const std::string& ref : decision.evidence_refs) refs.emplace_back(ref);
  const json::Value document(json::Object{
      {"evidence_refs", json::Value(std::move(refs))},
      {"status", json::Value(verification_status_label(decision.status))},
      {"summary", json::Value(decision.summary)},
  });
  return json::to_compact_string(document);
}

std::expected<std::string, std::string> InMemoryVerifierAuditSink::record(const core::OperationContext& context,
                                                                          const VerificationRequest& request,
                                                                          const VerifierDecision& decision) {
  std::unique_lock<std::mutex> lock(mu_, std::defer_lock);
  try {
    lock.lock();
  } catch (const std::system_error&) {
    return std::unexpected(std::string(kAuditLockFailure));
  }
  const std::string document = audit_decision_document(decision);
  std::string reference = fmt::format(
      "{}{}:r={}:t={}:o={}:p={}:s={}:c={}:d={}", kInMemoryAuditRefPrefix, references_.size() + 1,
      core::sha256_hex(context.run_id()), core::sha256_hex(context.trace_id()), core::sha256_hex(request.obligation_id),
      core::sha256_hex(request.problem), core::sha256_hex(request.math_signature),
      core::sha256_hex(request.candidate.text()), core::sha256_hex(document));
  references_.push_back(reference);
  return reference;
}

std::vector<std::string> InMemoryVerifierAuditSink::issued_references() const {
  std::lock_guard lock(mu_);
  return references_;
}

}  // namespace pellrun::orchestrator
