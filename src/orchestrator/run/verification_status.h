// VerificationStatus: the verdict of a verifier on one candidate, with its
// three text forms and the one parser of status words.
#pragma once

#include <cstdint>
#include <expected>
#include <string_view>

#include "core/port_error.h"

namespace pellrun::orchestrator {

enum class VerificationStatus : std::uint8_t { Pass, Fail, Unavailable, Error, SkippedByPolicy };

// The variant name, as texts and feedback patches print it: "Pass", "Fail",
// "Unavailable", "Error", "SkippedByPolicy".
std::string_view verification_status_name(VerificationStatus status) noexcept;
// The record form, the variant name lower-cased without separators: "pass",
// "fail", "unavailable", "error", "skippedbypolicy". Verification records
// and node outputs carry this form.
std::string_view verification_status_label(VerificationStatus status) noexcept;
// The wire form of verifier replies and documents: "pass", "fail",
// "unavailable", "error", "skipped_by_policy".
std::string_view verification_status_wire(VerificationStatus status) noexcept;

// The one status parser: exactly "pass", "fail", "unavailable", "error",
// "skipped_by_policy" or "skippedbypolicy" (both of the last mean
// SkippedByPolicy; the comparison is byte for byte, no trimming, no case
// folding). Any other word gives InvalidInput "verification_status_unknown"
// whose message is the word.
std::expected<VerificationStatus, core::PortError> parse_verification_status(std::string_view word);

}  // namespace pellrun::orchestrator
