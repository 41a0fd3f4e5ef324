/*
 * Checks the reading of one stored event line, in object form and in the shorter array form. Good
 * lines are compared member by member, and bad ones by the full message, including the line and
 * column where reading stopped. Undeclared members are skipped however deep they go, while the
 * array form allows no extra element.
 */
#include "contracts/stored_event.h"

#include <gtest/gtest.h>

#include <string>

namespace pellrun::contracts {
namespace {

// Returns an empty text on success, so a line accepted by mistake fails its comparison instead of
// passing unnoticed.
std::string event_error(std::string_view line) {
  auto r = read_stored_event(line);
  return r ? std::string() : r.error().message();
}

TEST(StoredEventTest, ReadsObjectAndArrayFormsAndSkipsExtraMembers) {
  const auto e = read_stored_event(
      R"({"sequence":3,"extra":{"deep":[[[1]]]},"event":{"kind":"x"},"prev_hash":"p","event_hash":"h"})");
  ASSERT_TRUE(e.has_value()) << e.error().message();
  EXPECT_EQ(e->sequence, 3u);
  EXPECT_EQ(e->event.find("kind")->as_string(), "x");
  EXPECT_EQ(e->prev_hash, "p");
  EXPECT_EQ(e->event_hash, "h");

  const auto a = read_stored_event(R"([3,{"kind":"x"},"p","h"])");
  ASSERT_TRUE(a.has_value());
  EXPECT_EQ(*a, *e);

  // A null event counts as present: the value is kept as JSON null, and no missing field is
  // reported.
  const auto null_event = read_stored_event(R"({"sequence":1,"event":null,"prev_hash":"","event_hash":"h"})");
  ASSERT_TRUE(null_event.has_value());
  EXPECT_TRUE(null_event->event.is_null());
}

TEST(StoredEventTest, UndeclaredMemberNestedFarBeyondTheDepthLimitIsSkipped) {
  std::string line = R"({"sequence":1,"event":1,"prev_hash":"p","event_hash":"h","junk":)";
  // Three hundred nested arrays, closed properly, so only their depth could be a reason to refuse
  // the line.
  line += std::string(300, '[') + std::string(300, ']') + "}";
  EXPECT_TRUE(read_stored_event(line).has_value());
}

// Columns count from 1 and point at the character where the fault shows. A missing event_hash is
// known only at the closing brace, column 40, but a repeated "sequence" is refused at once, at the
// end of the second name in column 24, before the other missing members matter.
TEST(StoredEventTest, Refusals) {
  struct Case {
    std::string_view line;
    std::string_view error;
  } cases[] = {
      {R"({"sequence":1,"event":1,"prev_hash":"p"})", "missing field `event_hash` at line 1 column 40"},
      {R"({"sequence":-1,"event":1,"prev_hash":"p","event_hash":"h"})",
       "invalid value: integer `-1`, expected u64 at line 1 column 14"},
      {R"({"sequence":1,"sequence":2})", "duplicate field `sequence` at line 1 column 24"},
      {R"({"sequence":1,"event":1,"prev_hash":5,"event_hash":"h"})",
       "invalid type: integer `5`, expected a string at line 1 column 37"},
      {R"([1,null,"p"])", "invalid length 3, expected struct StoredEvent with 4 elements at line 1 column 12"},
      {R"([1,null,"p","h","x"])", "trailing characters at line 1 column 17"},
      {R"([1,null,"p","h",])", "trailing comma at line 1 column 17"},
      {R"("event")", R"(invalid type: string "event", expected struct StoredEvent at line 1 column 7)"},
      {R"([1,null,"p","h"] {})", "trailing characters at line 1 column 18"},
  };
  for (const Case& c : cases) EXPECT_EQ(event_error(c.line), c.error) << c.line;
}

}  // namespace
}  // namespace pellrun::contracts
