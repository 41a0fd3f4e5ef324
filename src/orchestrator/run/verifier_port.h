// VerifierPort: judges one public candidate against one verification
// obligation and returns a decision.
//
// Ports are shared (std::shared_ptr) for the life of one solve and must be
// safe to call from several threads of that solve at once.
#pragma once

#include <expected>
#include <string>
#include <vector>

#include "core/operation_context.h"
#include "core/port_error.h"
#include "core/validated_json.h"
#include "orchestrator/run/verification_status.h"

namespace pellrun::orchestrator {

struct VerificationRequest {
  std::string obligation_id;               // 1 to 256 bytes after trimming
  std::string problem;                     // the whole problem statement
  std::string math_signature;              // at most 128 bytes after trimming
  std::vector<std::string> evidence_refs;  // evidence already committed in the run
  core::ValidatedJson candidate;           // the candidate as compact JSON

  friend bool operator==(const VerificationRequest&, const VerificationRequest&) = default;
};

struct VerifierDecision {
  VerificationStatus status = VerificationStatus::Error;
  std::string summary;
  std::vector<std::string> evidence_refs;

  friend bool operator==(const VerifierDecision&, const VerifierDecision&) = default;
};

class VerifierPort {
 public:
  VerifierPort() = default;
  VerifierPort(const VerifierPort&) = delete;
  VerifierPort& operator=(const VerifierPort&) = delete;
  virtual ~VerifierPort() = default;

  // A decision (any status) or a PortError when no decision could be made.
  virtual std::expected<VerifierDecision, core::PortError> verify(const core::OperationContext& context,
                                                                  const VerificationRequest& request) = 0;
};

}  // namespace pellrun::orchestrator
