/*
 * Checks the text forms of a verification status and the parser that reads them back. The name is
 * for C++ style display, while the label and the wire form are both accepted as input.
 */
#include "orchestrator/run/verification_status.h"

#include <gtest/gtest.h>

#include <string>

namespace pellrun::orchestrator {
namespace {

TEST(VerificationStatus, ThreeTextFormsOfEveryStatus) {
  struct Row {
    VerificationStatus status;
    std::string_view name, label, wire;
  } rows[] = {
      {VerificationStatus::Pass, "Pass", "pass", "pass"},
      {VerificationStatus::Fail, "Fail", "fail", "fail"},
      {VerificationStatus::Unavailable, "Unavailable", "unavailable", "unavailable"},
      {VerificationStatus::Error, "Error", "error", "error"},
      {VerificationStatus::SkippedByPolicy, "SkippedByPolicy", "skippedbypolicy", "skipped_by_policy"},
  };
  // Only SkippedByPolicy tells label and wire apart: skippedbypolicy against skipped_by_policy. In
  // the other rows the two are the same word.
  for (const Row& row : rows) {
    EXPECT_EQ(verification_status_name(row.status), row.name);
    EXPECT_EQ(verification_status_label(row.status), row.label);
    EXPECT_EQ(verification_status_wire(row.status), row.wire);
    // Both the record and the wire form read back.
    EXPECT_EQ(parse_verification_status(row.label).value(), row.status);
    EXPECT_EQ(parse_verification_status(row.wire).value(), row.status);
  }
}

TEST(VerificationStatus, ParserRefusesEveryOtherWord) {
  // Matching is exact: no trimming, no case folding, and the C++ name is refused although its
  // lower-case label is accepted.
  for (std::string_view word : {"", "Pass", "PASS", " pass", "pass ", "skipped", "skipped-by-policy",
                                "SkippedByPolicy", "passed", "ok"}) {
    SCOPED_TRACE(std::string(word));
    auto parsed = parse_verification_status(word);
    ASSERT_FALSE(parsed.has_value());
    EXPECT_EQ(parsed.error().kind(), core::PortErrorKind::InvalidInput);
    EXPECT_EQ(parsed.error().code(), "verification_status_unknown");
    // The message carries the refused word unchanged, the empty one included.
    EXPECT_EQ(parsed.error().message(), word);
  }
}

}  // namespace
}  // namespace pellrun::orchestrator
