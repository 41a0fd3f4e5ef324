// InMemoryVerifierAuditSink: the audit sink of one solve. It keeps the
// references it issued, in issue order, for the life of the solve, and
// derives each reference from digests of the decision and of everything it
// was about, so a reference fixes the content it vouches for without showing
// any of it:
//
//   verifier-audit:memory:{seq}:r={}:t={}:o={}:p={}:s={}:c={}:d={}
//
// seq counts the sink's references from 1; the seven fields are sha256_hex
// of the context's run id and trace id, the request's obligation id,
// problem and math signature, the candidate's JSON text, and the compact
// key-sorted decision document {"evidence_refs", "status", "summary"} with
// the status in record form ("skippedbypolicy"). A reference is 491 bytes
// plus the digits of seq, no white space, no private marker.
//
// Thread safety: one mutex guards the list from the sequence number to the
// append, so sequence numbers are unique and gap-free in lock order.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "orchestrator/verification/verifier_audit_sink.h"

namespace pellrun::orchestrator {

// The beginning of every reference this sink issues.
inline constexpr std::string_view kInMemoryAuditRefPrefix = "verifier-audit:memory:";
// Failure text when the list's lock cannot be taken; nothing is stored.
inline constexpr std::string_view kAuditLockFailure = "in-memory verifier audit lock poisoned";

class InMemoryVerifierAuditSink final : public VerifierAuditSink {
 public:
  InMemoryVerifierAuditSink() = default;

  // The new reference; the context serves only for its run and trace ids
  // (no cancellation or deadline check here).
  std::expected<std::string, std::string> record(const core::OperationContext& context,
                                                 const VerificationRequest& request,
                                                 const VerifierDecision& decision) override;

  // A copy of the references issued so far, in issue order.
  std::vector<std::string> issued_references() const;

 private:
  mutable std::mutex mu_;
  std::vector<std::string> references_;  // guarded by mu_; only appended
};

// The compact text of the decision document that the d field digests.
std::string audit_decision_document(const VerifierDecision& decision);

}  // namespace pellrun::orchestrator
