/*
 * Converts verdicts to their three text forms and back, with the wire form built on the lower-case
 * label and the parser accepting what either of those two produces.
 */
#include "orchestrator/run/verification_status.h"

namespace pellrun::orchestrator {

std::string_view verification_status_name(VerificationStatus status) noexcept {
  switch (status) {
    case VerificationStatus::Pass: return "Pass";
    case VerificationStatus::Fail: return "Fail";
    case VerificationStatus::Unavailable: return "Unavailable";
    case VerificationStatus::Error: return "Error";
    case VerificationStatus::SkippedByPolicy: return "SkippedByPolicy";
  }
  // Reached only by a value outside the five enumerators, such as one cast from an integer;
  // leaving `default` out of the switch lets compilers warn when a new enumerator has no case.
  return "Error";
}

std::string_view verification_status_label(VerificationStatus status) noexcept {
  switch (status) {
    case VerificationStatus::Pass: return "pass";
    case VerificationStatus::Fail: return "fail";
    case VerificationStatus::Unavailable: return "unavailable";
    case VerificationStatus::Error: return "error";
    case VerificationStatus::SkippedByPolicy: return "skippedbypolicy";
  }
  return "error";
}

std::string_view verification_status_wire(VerificationStatus status) noexcept {
  // The one status whose wire word differs from its label: "skipped_by_policy" against
  // "skippedbypolicy".
  if (status == VerificationStatus::SkippedByPolicy) return "skipped_by_policy";
  return verification_status_label(status);
}

std::expected<VerificationStatus, core::PortError> parse_verification_status(std::string_view word) {
  if (word == "pass") return VerificationStatus::Pass;
  if (word == "fail") return VerificationStatus::Fail;
  if (word == "unavailable") return VerificationStatus::Unavailable;
  if (word == "error") return VerificationStatus::Error;
  // Both spellings are needed so that label and wire output each parse back.
  if (word == "skipped_by_policy" || word == "skippedbypolicy") return VerificationStatus::SkippedByPolicy;
  return std::unexpected(core::PortError(core::PortErrorKind::InvalidInput, "verification_status_unknown", word));
}

}  // namespace pellrun::orchestrator
