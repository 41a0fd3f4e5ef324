// Reading records straight from text: the same rules as from a value, plus
// duplicate members refused, the array form's overlong tail refused by the
// parser, and a position on every message.
#include <gtest/gtest.h>

#include "json/record.h"
#include "record_fixtures.h"

namespace pellrun::json {
namespace {

using namespace pellrun::json::testing;

// Uses message(), which includes the line and column, where the helper for parsed values returns
// only the bare text.
template <class T>
std::string error_of(std::string_view text) {
  auto r = read_text<T>(text);
  return r ? std::string("read") : r.error().message();
}

TEST(RecordTextTest, ReadsObjectAndArrayFormsInOneList) {
  // Besides mixing both forms, the input has spaces and newlines before, between and after the
  // elements; the trailing ones must not count as trailing characters.
  auto r = read_text<std::vector<Policy>>(
      " [ {\"mode\":\"a\",\"soft_deadline_ms\":1,\"hard_kill\":true},\n [\"b\", 2, false] ] \n");
  ASSERT_TRUE(r) << r.error().message();
  EXPECT_EQ(*r, (std::vector<Policy>{{"a", 1, true}, {"b", 2, false}}));
  // An empty list is a valid result, not an error.
  EXPECT_EQ(read_text<std::vector<Policy>>("[]").value(), std::vector<Policy>{});
  // An enumeration in its single-key object form.
  auto r2 = read_text<Report>(R"({"schema_version":{"v1":null},"status":{"fail":null},"policy":["m",1,false]})");
  ASSERT_TRUE(r2) << r2.error().message();
  EXPECT_EQ(r2->status, Status::Fail);
}

TEST(RecordTextTest, MessagesCarryPositions) {
  struct Case {
    std::string message;
    std::string actual;
  };
  const Case cases[] = {
      {"EOF while parsing a value at line 1 column 0", error_of<Policy>("")},
      {"invalid type: integer `5`, expected struct Policy at line 1 column 1", error_of<Policy>("5")},
      // A container found where another kind is expected is reported before it is read.
      {"invalid type: map, expected a sequence at line 1 column 0", error_of<std::vector<Policy>>("{}")},
      {"duplicate field `mode` at line 1 column 18", error_of<Policy>(R"({"mode":"a","mode":"b"})")},
      {"duplicate field `mode` at line 1 column 23", error_of<Policy>(R"({"mode":"a","mo\u0064e":"b"})")},
      {"missing field `soft_deadline_ms` at line 1 column 12", error_of<Policy>(R"({"mode":"a"})")},
      {"invalid length 4, expected struct Report with 10 elements at line 1 column 13",
       error_of<Report>(R"(["v1","pass"])")},
      {"invalid value: map, expected map with a single key at line 1 column 20", error_of<Report>(R"({"schema_version":{}})")},
      {"invalid value: map, expected map with a single key at line 2 column 38",
       error_of<Report>("{\"status\":\"pass\",\n\"schema_version\":{\"v1\":null,\"v2\":null}}")},
      {"invalid type: sequence, expected a map at line 1 column 12", error_of<Report>(R"({"metadata":[]})")},
      {"unknown field `x`, expected one of `mode`, `soft_deadline_ms`, `hard_kill` at line 1 column 4",
       error_of<Policy>(R"({"x":1})")},
      {"missing field `soft_deadline_ms` at line 1 column 29", error_of<Policy>(R"({"mode":"a","hard_kill":true})")},
      {"missing field `soft_deadline_ms` at line 4 column 1",
       error_of<Policy>("{\n  \"mode\": \"a\",\n  \"hard_kill\": true\n}")},
      {"invalid length 2, expected struct Policy with 3 elements at line 1 column 7", error_of<Policy>(R"(["a",1])")},
      {"trailing characters at line 1 column 13", error_of<Policy>(R"(["a",1,true,5])")},
      {"trailing comma at line 1 column 13", error_of<Policy>(R"(["a",1,true,])")},
      {"trailing characters at line 1 column 13", error_of<Policy>(R"(["a",1,true]x)")},
      {"EOF while parsing a list at line 1 column 11", error_of<Policy>(R"(["a",1,true)")},
      {"invalid value: integer `-1`, expected u64 at line 1 column 33",
       error_of<Policy>(R"({"mode":"a","soft_deadline_ms":-1,"hard_kill":true})")},
      {"invalid type: floating point `1.5`, expected u64 at line 1 column 34",
       error_of<Policy>(R"({"mode":"a","soft_deadline_ms":1.5,"hard_kill":true})")},
      {"invalid type: floating point `1000.0`, expected u64 at line 1 column 37",
       error_of<Policy>(R"({"mode":"a","soft_deadline_ms":1000.0,"hard_kill":true})")},
      {"invalid type: string \"1000\", expected u64 at line 1 column 37",
       error_of<Policy>(R"({"mode":"a","soft_deadline_ms":"1000","hard_kill":true})")},
      {"invalid type: map, expected a string at line 1 column 8", error_of<Policy>(R"({"mode":{}})")},
      {"invalid value: integer `-1`, expected usize at line 1 column 11", error_of<Limits>(R"({"bytes":-1})")},
      {"expected `:` at line 1 column 9", error_of<Policy>(R"({"mode" "a"})")},
      {"unknown variant `bogus`, expected `v1` at line 1 column 25", error_of<Report>(R"({"schema_version":"bogus"})")},
      {"invalid type: integer `1`, expected unit at line 1 column 26",
       error_of<Report>(R"({"schema_version":{"v1":1}})")},
      {"invalid type: integer `7`, expected string or map at line 1 column 19", error_of<Report>(R"({"schema_version":7})")},
      {"missing field `event_hash` at line 1 column 49",
       error_of<Event>(R"({"sequence":1,"event":null,"prev_hash":"p","x":2})")},
      {"invalid value: integer `-1`, expected u64 at line 1 column 14", error_of<Event>(R"({"sequence":-1})")},
      {"number out of range at line 1 column 17", error_of<Event>(R"({"sequence":1e999})")},
      {"invalid type: boolean `true`, expected a string at line 1 column 12", error_of<Bag>(R"({"name":true})")},
  };
  // The actual text goes first, so a failure prints the reader's output before the expected
  // message.
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.message);
}

TEST(RecordTextTest, DuplicateFieldsAreRefusedInNestedRecordsToo) {
  // The second hard_kill ends at column 41. It is reported although soft_deadline_ms is missing as
  // well, because the missing check waits for the closing brace.
  EXPECT_EQ(error_of<std::vector<Policy>>(R"([{"mode":"a","hard_kill":true,"hard_kill":false}])"),
            "duplicate field `hard_kill` at line 1 column 41");
}

TEST(RecordTextTest, OpenRecordSkipsUndeclaredMembersOfAnyDepth) {
  // Both depths exceed the nesting limit tested below, so skipping must not be subject to it. The
  // larger one would also risk exhausting the stack if skipping used one call per level.
  for (const int depth : {200, 100'000}) {
    // The innermost object contains the string "]", so a skip that counted brackets inside strings
    // would end too early.
    const std::string deep = std::string(static_cast<std::size_t>(depth), '[') + "{\"a\":[1,\"]\"]}" +
                             std::string(static_cast<std::size_t>(depth), ']');
    // Declared members come after the deep one, so they read correctly only if the skip stops
    // exactly at its end. The last member, y, is undeclared too.
    const std::string text =
        R"({"sequence":1,"x":)" + deep + R"(,"event":{"k":[true]},"prev_hash":"p","event_hash":"h","y":{}})";
    auto e = read_text<Event>(text);
    ASSERT_TRUE(e) << e.error().message();
    EXPECT_EQ(e->sequence, 1u);
    EXPECT_EQ(e->event_hash, "h");
    EXPECT_TRUE(e->event.find("k")->is_array());
  }
  // A malformed undeclared member is still a parse error.
  EXPECT_EQ(error_of<Event>(R"({"x":[1,}")"), "expected value at line 1 column 9");
  // Input that ends inside the skipped value is reported at the last character, the third bracket
  // in column 8.
  EXPECT_EQ(error_of<Event>(R"({"x":[[[)"), "EOF while parsing a list at line 1 column 8");
}

TEST(RecordTextTest, NestingLimitCountsFromTheOutermostBracket) {
  // Opens the list and the record, so two levels are in use before the event value begins.
  const std::string prefix = R"([{"sequence":1,"event":)";
  // Produces the given number of nested arrays as the event. The required members after it are
  // complete, so only the depth can make the read fail.
  auto text_with = [&](std::size_t levels) {
    return prefix + std::string(levels, '[') + std::string(levels, ']') + R"(,"prev_hash":"p","event_hash":"h"}])";
  };
  // The list is level 1 and the record level 2, so the event may hold 125 more.
  EXPECT_TRUE(read_text<std::vector<Event>>(text_with(125)));
  // With 126 arrays the total is 2 + 126 = 128 levels, one more than the 127 accepted above. The
  // column is that of the bracket that crosses the limit: the prefix length plus 126.
  EXPECT_EQ(error_of<std::vector<Event>>(text_with(126)),
            "recursion limit exceeded at line 1 column " + std::to_string(prefix.size() + 126));
}

TEST(RecordTextTest, ArrayFormWithDefaultsMayBeShort) {
  EXPECT_EQ(read_text<Limits>("[]").value(), Limits{});
  // Index 1 is concurrency, so the 5 lands there; the space after the comma has no effect.
  EXPECT_EQ(read_text<Limits>("[4, 5]").value().concurrency, 5u);
  // Limits has eight members, and the eighth, tags, takes the []. The ninth element starts at
  // column 21 and is refused there, even though the first eight are valid.
  EXPECT_EQ(error_of<Limits>("[1,2,3,4,5,6,7.5,[],9]"), "trailing characters at line 1 column 21");
}

}  // namespace
}  // namespace pellrun::json
