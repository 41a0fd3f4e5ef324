/*
 * Pins the limits put on JSON that goes into or comes out of embedded tools: text size, nesting
 * depth, node count and string length. The helpers build values that sit exactly on a limit or one
 * step past it. The structural check works on a decoded value, while the decode functions first
 * compare the text size, then parse, then apply the structural check, and the tests tell these
 * stages apart by their error codes.
 */
#include "orchestrator/tools/bounded_tool_json.h"

#include <gtest/gtest.h>

#include <string>

#include "json/writer.h"

#include "tool_fixtures.h"

namespace pellrun::orchestrator {
namespace {

using testing::validated;

// Arrays nested `levels` deep around 1: "[[1]]" is two levels, its deepest
// node (the 1) at depth 2.
json::Value nested_arrays(std::size_t levels) {
  json::Value value(1);
  for (std::size_t i = 0; i < levels; ++i) value = json::Value(json::Array{std::move(value)});
  return value;
}

json::Value array_of(std::size_t elements) { return json::Value(json::Array(elements, json::Value(0))); }

// An object of strings whose compact text is exactly `bytes` long: full
// strings of 8000 bytes, then the last one trimmed to fit.
core::ValidatedJson text_of_length(std::size_t bytes) {
  // Kept below the 8192-byte string limit, so that the total size is the one limit these texts can
  // break.
  constexpr std::size_t kChunk = 8000;
  json::Object object;
  std::size_t length = 0;
  // Adds full strings until the text is at least long enough. For 10000 bytes, one member gives
  // 8009 and two give 16017.
  for (int i = 0; length < bytes; ++i) {
    object.insert_or_assign("k" + std::to_string(i), json::Value(std::string(kChunk, 'v')));
    length = json::to_compact_string(json::Value(object)).size();
  }
  std::string& last = (object.end() - 1)->value.as_string();
  // Takes the excess off the last string. In the 10000-byte example that is 6017 characters, which
  // leaves 1983. The letters are plain ASCII and need no escaping, so one character less is one
  // byte less.
  last.resize(last.size() - (length - bytes));
  core::ValidatedJson text = validated(json::Value(std::move(object)));
  EXPECT_EQ(text.length(), bytes);
  return text;
}

// An empty result stands for acceptance, which lets one comparison cover both outcomes.
std::string code_of(const json::Value& value) {
  auto checked = check_embedded_tool_input(value);
  return checked ? std::string() : checked.error().code();
}

TEST(CheckEmbeddedToolInput, DepthCountsTheRootAsZero) {
  // The innermost number lies at depth 10 and passes; one more level puts it at 11, which is too
  // deep.
  EXPECT_EQ(code_of(nested_arrays(10)), "");
  EXPECT_EQ(code_of(nested_arrays(11)), "embedded_tool_input_too_complex");
}

TEST(CheckEmbeddedToolInput, NodesCountContainersAndScalarsButNotNames) {
  EXPECT_EQ(code_of(array_of(4095)), "");  // 4096 nodes with the root
  EXPECT_EQ(code_of(array_of(4096)), "embedded_tool_input_too_complex");
  json::Object named;
  // 4095 values and the root make 4096 nodes, just within the limit. If member names counted as
  // well, the total would be 8191 and the object would be refused.
  for (int i = 0; i < 4095; ++i) named.insert_or_assign("member-" + std::to_string(i), json::Value(true));
  EXPECT_EQ(code_of(json::Value(std::move(named))), "");
}

TEST(CheckEmbeddedToolInput, StringsAreBoundedInBytes) {
  EXPECT_EQ(code_of(json::Value(std::string(8192, 's'))), "");
  // The overlong string sits inside an array, so the check has to reach nested values and not just
  // the root.
  const auto checked = check_embedded_tool_input(json::Value(json::Array{json::Value(std::string(8193, 's'))}));
  ASSERT_FALSE(checked.has_value());
  EXPECT_EQ(checked.error().kind(), core::PortErrorKind::Rejected);
  EXPECT_EQ(checked.error().code(), "embedded_tool_string_too_large");
  EXPECT_EQ(checked.error().message(), "embedded tool input string exceeds the byte limit");
}

TEST(CheckEmbeddedToolInput, TheFirstFaultInDocumentOrderDecides) {
  // Both arrays hold the same two faults in opposite order, and the error follows whichever comes
  // first. A check that measured the whole depth before looking at strings would fail the first
  // comparison.
  json::Value long_string(std::string(9000, 's'));
  EXPECT_EQ(code_of(json::Value(json::Array{long_string, nested_arrays(12)})), "embedded_tool_string_too_large");
  EXPECT_EQ(code_of(json::Value(json::Array{nested_arrays(12), long_string})), "embedded_tool_input_too_complex");
}

TEST(DecodeBoundedToolArguments, ExactlyTheByteLimitPasses) {
  EXPECT_TRUE(decode_bounded_tool_arguments(text_of_length(kMaxToolInputBytes)).has_value());
  auto over = decode_bounded_tool_arguments(text_of_length(kMaxToolInputBytes + 1));
  ASSERT_FALSE(over.has_value());
  EXPECT_EQ(over.error().kind(), core::PortErrorKind::Rejected);
  EXPECT_EQ(over.error().code(), "embedded_tool_input_too_large");
  EXPECT_EQ(over.error().message(), "embedded tool input exceeds the byte limit");
}

TEST(DecodeBoundedToolArguments, ReturnsTheDecodedValue) {
  auto value = decode_bounded_tool_arguments(testing::validated_text(R"({"expression":"x^2-4"})"));
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ(*value, testing::parse_json(R"({"expression":"x^2-4"})"));
}

TEST(DecodeBoundedJson, SizeIsCheckedBeforeDecodingAndStructureAfter) {
  // Nesting beyond what the reader accepts fails decoding, not the depth rule.
  auto deep = decode_bounded_json(validated(nested_arrays(300)), kMaxToolOutputBytes, "c", "m");
  ASSERT_FALSE(deep.has_value());
  EXPECT_EQ(deep.error().kind(), core::PortErrorKind::Internal);
  EXPECT_EQ(deep.error().code(), "validated_json_decode_failed");
  // The same text with a limit below its size fails on size first.
  auto small = decode_bounded_json(validated(nested_arrays(300)), 10, "result_code", "result message");
  ASSERT_FALSE(small.has_value());
  EXPECT_EQ(small.error().code(), "result_code");
  EXPECT_EQ(small.error().message(), "result message");
  // 20 levels are within the reader's reach but over the depth limit, so this one fails in the
  // last stage. The caller's own code and message are used for the size error alone.
  auto structural = decode_bounded_json(validated(nested_arrays(20)), kMaxToolOutputBytes, "c", "m");
  ASSERT_FALSE(structural.has_value());
  EXPECT_EQ(structural.error().code(), "embedded_tool_input_too_complex");
}

}  // namespace
}  // namespace pellrun::orchestrator
