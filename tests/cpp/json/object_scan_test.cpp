#include "json/object_scan.h"

#include <gtest/gtest.h>

#include <string_view>

namespace pellrun::json {
namespace {

struct ScanCase {
  std::string_view text;
  std::size_t count;
  std::string_view first;
  bool open;
};

TEST(ObjectScanTest, CountsBalancedTopLevelObjects) {
  const ScanCase cases[] = {
      {"no braces here", 0, "", false},
      {R"(The answer: {"a": 1} done.)", 1, R"({"a": 1})", false},
      {R"({"a": {"b": 2}} and {"c": 3})", 2, R"({"a": {"b": 2}})", false},
      // A brace inside a string value, escaped quotes included, is text.
      {R"({"a": "}\"{"} tail)", 1, R"({"a": "}\"{"})", false},
      // A quote outside an object opens no string: the braces after it count.
      {R"(it's "quoted" {"x": 1})", 1, R"({"x": 1})", false},
      {R"({"a": 1} then {"b": )", 1, R"({"a": 1})", true},
      {R"({"never closed")", 0, "", true},
      {"} stray closers {} }", 1, "{}", false},
  };
  for (const ScanCase& c : cases) {
    const TopLevelObjects found = scan_top_level_objects(c.text);
    EXPECT_EQ(found.count, c.count) << c.text;
    EXPECT_EQ(c.text.substr(found.first_begin, found.first_end - found.first_begin), c.first) << c.text;
    EXPECT_EQ(found.open, c.open) << c.text;
  }
}

}  // namespace
}  // namespace pellrun::json
