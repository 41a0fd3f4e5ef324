// VerifierAuditSink: where every verifier decision the solver may rely on is
// written before it is used. Both the language-model verifier (its final
// decision) and the layered verifier (each layer record) write here; the
// returned audit reference is added to the decision's public evidence, so a
// delivered verdict names the entry that backs it.
//
// Sinks are shared (std::shared_ptr) for the life of one solve and must
// accept writes from several threads of that solve at once.
#pragma once

#include <expected>
#include <string>

#include "core/operation_context.h"
#include "orchestrator/run/verifier_port.h"

namespace pellrun::orchestrator {

class VerifierAuditSink {
 public:
  VerifierAuditSink() = default;
  VerifierAuditSink(const VerifierAuditSink&) = delete;
  VerifierAuditSink& operator=(const VerifierAuditSink&) = delete;
  virtual ~VerifierAuditSink() = default;

  // Stores the decision about the request and returns its audit reference,
  // or a failure text. Callers check the reference's form themselves and
  // never pass a failure text on (they report their own fixed error).
  virtual std::expected<std::string, std::string> record(const core::OperationContext& context,
                                                         const VerificationRequest& request,
                                                         const VerifierDecision& decision) = 0;
};

}  // namespace pellrun::orchestrator
