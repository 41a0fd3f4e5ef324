/*
 * Checks how free error text from a tool callback becomes a port error with a fixed code. The kind
 * is taken from words in the text, while the message is a fixed sentence with at most one known
 * code appended. The last test calls classify_tool_error_message directly with different fallback
 * sentences.
 */
#include "orchestrator/tools/tool_error_classification.h"

#include <gtest/gtest.h>

#include <string>

#include "support/case_name.h"

namespace pellrun::orchestrator {
namespace {

using core::PortErrorKind;

// The text is what the callback reported, and the other two fields are what the port error must
// carry for it.
struct FailureCase {
  std::string text;
  PortErrorKind kind;
  std::string message;
};

class ToolCallbackFailure : public ::testing::TestWithParam<FailureCase> {};

// The error code is the same for all texts, so callers can tell failures apart only by kind and
// message.
TEST_P(ToolCallbackFailure, KindFromTheTextMessageFromKnownCodesOnly) {
  const FailureCase& c = GetParam();
  const core::PortError error = tool_callback_failure(c.text);
  EXPECT_EQ(error.code(), "embedded_tool_execution_failed");
  EXPECT_EQ(error.kind(), c.kind) << c.text;
  EXPECT_EQ(error.message(), c.message) << c.text;
}

// Kind and message are decided separately. "Call TIMED OUT after 5s" sets the kind but holds no
// known code, while "execution_failed" adds a code and stays Rejected, the kind used when nothing
// else matches, as for empty text. The word "invalid" alone does not blame the input:
// invalid_arguments is InvalidInput, but invalid_result is Rejected.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolCallbackFailure,
    ::testing::Values(
        FailureCase{"Call TIMED OUT after 5s", PortErrorKind::DeadlineExceeded, "embedded tool callback failed"},
        FailureCase{"deadline_exceeded", PortErrorKind::DeadlineExceeded,
                    "embedded tool callback failed (deadline_exceeded)"},
        FailureCase{"doctor_failed", PortErrorKind::Unavailable, "embedded tool callback failed (doctor_failed)"},
        FailureCase{"dependency check failed: numpy", PortErrorKind::Unavailable, "embedded tool callback failed"},
        FailureCase{"backend Unavailable", PortErrorKind::Unavailable, "embedded tool callback failed"},
        FailureCase{"INVALID_ARGUMENTS", PortErrorKind::InvalidInput,
                    "embedded tool callback failed (invalid_arguments)"},
        FailureCase{"unknown_capability", PortErrorKind::InvalidInput,
                    "embedded tool callback failed (unknown_capability)"},
        FailureCase{"x must be positive", PortErrorKind::InvalidInput, "embedded tool callback failed"},
        FailureCase{"malformed polynomial", PortErrorKind::InvalidInput, "embedded tool callback failed"},
        FailureCase{"invalid_result", PortErrorKind::Rejected, "embedded tool callback failed (invalid_result)"},
        FailureCase{"rate_limited", PortErrorKind::Rejected, "embedded tool callback failed"},
        FailureCase{"", PortErrorKind::Rejected, "embedded tool callback failed"},
        // The codes are tried in a fixed order, not by position in the text.
        FailureCase{"execution_failed after result_too_large", PortErrorKind::Rejected,
                    "embedded tool callback failed (result_too_large)"},
        FailureCase{"input_too_large; doctor_failed", PortErrorKind::Unavailable,
                    "embedded tool callback failed (doctor_failed)"},
        // The callback's own words never reach the message.
        FailureCase{"execution_failed: token=sk-live-123 at /home/alice/tools.py", PortErrorKind::Rejected,
                    "embedded tool callback failed (execution_failed)"},
        FailureCase{"project tool callback input: Expecting value", PortErrorKind::Rejected,
                    "embedded tool callback failed"}),
    [](const auto& info) { return test_support::indexed_case_name(info.index, info.param.text); });

TEST(ClassifyToolErrorMessage, AppendsTheFirstKnownCodeToTheFallback) {
  // Matching ignores case, and the code is appended in its own lower-case spelling, not as it
  // stood in the text.
  EXPECT_EQ(classify_tool_error_message("Contracts_Failed", "discovery failed"), "discovery failed (contracts_failed)");
  EXPECT_EQ(classify_tool_error_message("resource_exhausted", "x"), "x (resource_exhausted)");
  // Without a known code the fallback comes back unchanged, and the unknown text is dropped.
  EXPECT_EQ(classify_tool_error_message("nothing known", "discovery failed"), "discovery failed");
}

}  // namespace
}  // namespace pellrun::orchestrator
