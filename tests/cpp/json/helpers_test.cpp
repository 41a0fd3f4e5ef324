/*
 * Checks the small JSON helpers against exact output text, exact error text and returned pointers.
 * The cases build or parse a value, pass it to a helper and compare the result with the source
 * object or its compact text. No case depends on another, so their order is free.
 */
#include "json/helpers.h"

#include <gtest/gtest.h>

#include "json/parser.h"

namespace pellrun::json {
namespace {

TEST(HelpersTest, TextAndNumberForms) {
  // Members come out in name order whatever the input order. The exponent makes 1e2 a double,
  // written 100.0, and -0 is a double too, since an integer has no negative zero.
  EXPECT_EQ(json_value_to_string(parse(R"({"b":[1e2,-0],"a":"\u0001"})").value()), R"({"a":"\u0001","b":[100.0,-0.0]})");
  std::string out = "n=";
  // Numbers are appended to what the buffer already holds. The string "7" gives false and leaves
  // the buffer as it was.
  EXPECT_TRUE(write_json_number(Value(1e16), out));
  EXPECT_TRUE(write_json_number(Value(-3), out));
  EXPECT_FALSE(write_json_number(Value("7"), out));
  EXPECT_EQ(out, "n=1e16-3");
}

TEST(HelpersTest, StringValues) {
  EXPECT_EQ(json_string("x"), Value("x"));
  EXPECT_EQ(json_optional_string(std::nullopt), Value());
  EXPECT_EQ(json_optional_string("y"), Value("y"));
}

TEST(HelpersTest, MapsAndInvalidType) {
  Object o;
  o.insert_or_assign("b", Value(1));
  o.insert_or_assign("a", Value(Array{}));
  EXPECT_EQ(json_map_to_value(o).as_object(), o);
  EXPECT_EQ(json_value_invalid_type(Value(2.0), "a string").text, "invalid type: floating point `2.0`, expected a string");
  EXPECT_EQ(deserialize_json_object_map(Value(o)).value(), o);
  EXPECT_EQ(deserialize_json_object_map(Value(Array{})).error().text, "invalid type: sequence, expected a map");
}

TEST(HelpersTest, FixedKeyLookups) {
  Object o;
  o.insert_or_assign("source_step_id", Value("s1"));
  o.insert_or_assign("required", Value(false));
  EXPECT_EQ(*json_map_get_source_step_id(o), Value("s1"));
  EXPECT_EQ(*json_map_get_required(o), Value(false));
  Object empty;
  EXPECT_EQ(json_map_get_source_step_id(empty), nullptr);
  EXPECT_EQ(json_map_get_required(empty), nullptr);
}

TEST(HelpersTest, ToolVersionsEntryIsCreatedOnceAndThenReturned) {
  Object versions;
  Value& entry = tool_versions_entry_or_default(versions, "tool.a");
  EXPECT_EQ(json_value_to_string(entry), R"({"contract_versions":[],"transactions":[]})");
  // Changes the stored entry through the returned reference, so a second call that rebuilt the
  // default would lose the 1.
  entry.as_object()["transactions"].as_array().push_back(Value(1));
  EXPECT_EQ(json_value_to_string(tool_versions_entry_or_default(versions, "tool.a")),
            R"({"contract_versions":[],"transactions":[1]})");
  EXPECT_EQ(versions.size(), 1u);
}

TEST(HelpersTest, FeedbackPatchKey) {
  const std::vector<std::string> with = {"a", "strategy_feedback_patch"};
  // One key is longer and one shorter than the wanted key, so a prefix match would fail here.
  const std::vector<std::string> without = {"strategy_feedback_patch_", "strategy_feedback"};
  EXPECT_TRUE(has_strategy_feedback_patch_key(with));
  EXPECT_FALSE(has_strategy_feedback_patch_key(without));
  EXPECT_FALSE(has_strategy_feedback_patch_key({}));
}

}  // namespace
}  // namespace pellrun::json
