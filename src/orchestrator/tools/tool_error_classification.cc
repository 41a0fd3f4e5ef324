/*
 * Turns the free text of a failed tool callback into a PortError that repeats none of that text.
 * tool_callback_failure scans a lower-cased copy for phrases that pick the error kind, then has
 * classify_tool_error_message scan again for a known code to name in the message. The two scans
 * are independent, so kind and named code can come from different words.
 */
#include "orchestrator/tools/tool_error_classification.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include <fmt/format.h>

#include "core/text.h"

namespace pellrun::orchestrator {
namespace {

// Tried in this order; the first contained code is named.
constexpr std::array<std::string_view, 10> kToolErrorCodes = {
    "doctor_failed",      "contracts_failed", "invalid_arguments", "unknown_capability", "input_too_large",
    "resource_exhausted", "result_too_large", "invalid_result",    "execution_failed",   "deadline_exceeded",
};

// Needles must be lower case, because callers pass lowered text; an empty list gives false.
bool contains_any(std::string_view text, std::initializer_list<std::string_view> needles) {
  return std::any_of(needles.begin(), needles.end(),
                     [text](std::string_view needle) { return text.find(needle) != std::string_view::npos; });
}

}  // namespace

std::string classify_tool_error_message(std::string_view error_text, std::string_view fallback) {
  const std::string lowered = core::ascii_lower(error_text);
  for (std::string_view code : kToolErrorCodes) {
    // Table order decides, not position in the text: "deadline_exceeded after invalid_result"
    // names invalid_result.
    if (lowered.find(code) != std::string::npos) return fmt::format("{} ({})", fallback, code);
  }
  return std::string(fallback);
}

core::PortError tool_callback_failure(std::string_view error_text) {
  const std::string lowered = core::ascii_lower(error_text);
  core::PortErrorKind kind = core::PortErrorKind::Rejected;
  // Deadline phrases are tested first, so "invalid_arguments, timed out" gets kind
  // DeadlineExceeded although its message names invalid_arguments.
  if (contains_any(lowered, {"deadline", "timed out"})) {
    kind = core::PortErrorKind::DeadlineExceeded;
  } else if (contains_any(lowered, {"doctor_failed", "dependency check failed", "unavailable"})) {
    kind = core::PortErrorKind::Unavailable;
  } else if (contains_any(lowered, {"invalid_arguments", "unknown_capability", "must be", "malformed"})) {
    kind = core::PortErrorKind::InvalidInput;
  }
  return core::PortError::with_message(kind, std::string(kToolExecutionFailedCode),
                                       classify_tool_error_message(error_text, kToolCallbackFailedMessage));
}

}  // namespace pellrun::orchestrator
