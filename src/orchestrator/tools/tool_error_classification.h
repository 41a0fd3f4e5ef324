// How the embedded tool port reports a tool callback's failure texts. The
// callback's own text is untrusted and never reaches a message: only the
// known tool error codes found in it are named, after a fixed fallback text.
// Pure functions, safe on any thread.
#pragma once

#include <string>
#include <string_view>

#include "core/port_error.h"

namespace pellrun::orchestrator {

// The code of every callback execution failure.
inline constexpr std::string_view kToolExecutionFailedCode = "embedded_tool_execution_failed";
// The fallback message of callback execution failures.
inline constexpr std::string_view kToolCallbackFailedMessage = "embedded tool callback failed";

// Looks (ASCII case-insensitively) for these codes in this order:
// doctor_failed, contracts_failed, invalid_arguments, unknown_capability,
// input_too_large, resource_exhausted, result_too_large, invalid_result,
// execution_failed, deadline_exceeded. At the first one contained the message
// is "{fallback} ({code})"; when none is contained, the fallback alone.
std::string classify_tool_error_message(std::string_view error_text, std::string_view fallback);

// The PortError of a failed callback `execute`: code
// "embedded_tool_execution_failed", message classify_tool_error_message with
// "embedded tool callback failed", and the kind read from the lower-cased
// text, first match winning: "deadline" or "timed out" gives
// DeadlineExceeded; "doctor_failed", "dependency check failed" or
// "unavailable" gives Unavailable; "invalid_arguments",
// "unknown_capability", "must be" or "malformed" gives InvalidInput;
// anything else Rejected.
core::PortError tool_callback_failure(std::string_view error_text);

}  // namespace pellrun::orchestrator
