#include "core/port_error.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>

namespace pellrun::core {
namespace {

TEST(PortErrorTest, KindNamesAreTheVariantNames) {
  const std::pair<PortErrorKind, std::string_view> cases[] = {
      {PortErrorKind::InvalidInput, "InvalidInput"},
      {PortErrorKind::Unavailable, "Unavailable"},
      {PortErrorKind::DeadlineExceeded, "DeadlineExceeded"},
      {PortErrorKind::Cancelled, "Cancelled"},
      {PortErrorKind::IdempotencyConflict, "IdempotencyConflict"},
      {PortErrorKind::Rejected, "Rejected"},
      {PortErrorKind::Transient, "Transient"},
      {PortErrorKind::Internal, "Internal"},
  };
  std::uint8_t expected_index = 0;
  for (const auto& [kind, name] : cases) {
    EXPECT_EQ(port_error_kind_name(kind), name);
    EXPECT_EQ(static_cast<std::uint8_t>(kind), expected_index++) << name;  // declaration order
  }
  static_assert(sizeof(PortErrorKind) == 1);
}

TEST(PortErrorTest, MessageIsRedactedCodeIsKept) {
  const PortError error(PortErrorKind::InvalidInput, "bad_token=abc", "request failed: token=abc123 rejected");
  EXPECT_EQ(error.kind(), PortErrorKind::InvalidInput);
  EXPECT_EQ(error.code(), "bad_token=abc");
  EXPECT_EQ(error.message(), "request failed: token=[REDACTED] rejected");
  EXPECT_EQ(error.display(), "InvalidInput/bad_token=abc: request failed: token=[REDACTED] rejected");
}

TEST(PortErrorTest, DisplayTable) {
  struct Case {
    PortErrorKind kind;
    std::string_view code, message, display;
  };
  const Case cases[] = {
      {PortErrorKind::Internal, "", "", "Internal/: "},
      {PortErrorKind::Cancelled, "operation_cancelled", "operation solve was cancelled",
       "Cancelled/operation_cancelled: operation solve was cancelled"},
      {PortErrorKind::DeadlineExceeded, "deadline_exceeded", "operation solve exceeded its deadline",
       "DeadlineExceeded/deadline_exceeded: operation solve exceeded its deadline"},
      {PortErrorKind::Transient, "  spaced code ", " message ", "Transient/  spaced code :  message "},
  };
  for (const auto& c : cases) {
    const PortError error(c.kind, c.code, c.message);
    EXPECT_EQ(error.display(), c.display);
    std::ostringstream os;
    os << error;
    EXPECT_EQ(os.str(), c.display);
  }
}

TEST(PortErrorTest, WithMessageMatchesBorrowedForm) {
  const std::string text = "open https://alice:pw@example.com/x failed: password=hunter2";
  const PortError borrowed(PortErrorKind::Unavailable, "fetch_failed", text);
  const PortError owned = PortError::with_message(PortErrorKind::Unavailable, "fetch_failed", std::string(text));
  const PortError made = PortError::make(PortErrorKind::Unavailable, "fetch_failed", text);
  EXPECT_EQ(owned, borrowed);
  EXPECT_EQ(made, borrowed);
  EXPECT_EQ(owned.message(), "open https://[REDACTED]@example.com/x failed: password=[REDACTED]");
}

TEST(PortErrorTest, DebugListsKindCodeMessageEscaped) {
  const PortError plain(PortErrorKind::Rejected, "verifier_rejected", "no proof");
  EXPECT_EQ(plain.debug(), R"(PortError { kind: Rejected, code: "verifier_rejected", message: "no proof" })");
  const PortError quoted(PortErrorKind::Internal, "a\"b", "line1\nline2\t\\ \x01");
  EXPECT_EQ(quoted.debug(), R"(PortError { kind: Internal, code: "a\"b", message: "line1\nline2\t\\ \u{1}" })");
}

TEST(PortErrorTest, CopiesOwnTheirTexts) {
  PortError original(PortErrorKind::Transient, "retry_later", "busy");
  const PortError copy = original;
  original = PortError(PortErrorKind::Internal, "other", "changed");
  EXPECT_EQ(copy.kind(), PortErrorKind::Transient);
  EXPECT_EQ(copy.code(), "retry_later");
  EXPECT_EQ(copy.message(), "busy");
}

}  // namespace
}  // namespace pellrun::core
