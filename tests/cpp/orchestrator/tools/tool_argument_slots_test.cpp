/*
 * Checks how a tool node's input_refs lead to one committed argument object, and which error is
 * reported when they do not. The helpers build a node and a committed artifact from JSON text, and
 * resolve turns the outcome into one string that the case tables compare. A reference has the form
 * tool_arguments:capability:step:index. The last test covers the splitting and filtering helpers
 * directly.
 */
#include "orchestrator/tools/tool_argument_slots.h"

#include <gtest/gtest.h>

#include "cpp/orchestrator/graph/graph_fakes.h"

namespace pellrun::orchestrator {
namespace {

using testing::parse_value;

// The artifact may be any JSON value, including a bare string, so the tests can commit artifacts
// of the wrong shape.
json::Object committed_under(std::string_view ref, std::string_view artifact) {
  json::Object committed;
  committed.insert_or_assign(std::string(ref), parse_value(artifact));
  return committed;
}

// "ok:{arguments}" or "{code}|{message}".
std::string resolve(std::string_view node, std::string_view capability, const json::Object& committed) {
  auto arguments = resolve_tool_argument_slot(parse_value(node), capability, committed);
  if (arguments) return "ok:" + std::string(arguments->text());
  // Runs for each failing case, so the tables need not repeat that slot errors are of kind
  // InvalidInput.
  EXPECT_EQ(arguments.error().kind(), core::PortErrorKind::InvalidInput);
  return arguments.error().code() + "|" + arguments.error().message();
}

// Inserts the text as raw JSON without quoting it, so a case can also pass something that is not
// an array.
std::string node_with_refs(std::string_view refs) { return R"({"input_refs":)" + std::string(refs) + "}"; }

TEST(ToolArgumentSlots, ResolvesTheSingleSlotReferenceOrNamesTheFirstFailure) {
  const std::string ref = "tool_arguments:sympy_solve:s1:0";
  // The keys are written b first, while the resolved text is expected with a first, so the result
  // does not keep the order of the source text.
  const json::Object good = committed_under(ref, R"({"tool_arguments":{"tool_arguments:sympy_solve:s1:0":{"b":2,"a":1}}})");
  struct Case {
    std::string node;
    std::string capability;
    json::Object committed;
    std::string expected;
  };
  // The cases follow the order of the checks: array, exactly one slot reference, its shape, the
  // capability, the artifact, the mapping, the value. The number 7 and "plan:x" are skipped rather
  // than refused, and the same reference given twice still counts as two. For
  // "tool_arguments:other:s1:-1" both index and capability are wrong, and the shape is reported.
  const Case cases[] = {
      {node_with_refs(R"([7, "plan:x", "tool_arguments:sympy_solve:s1:0"])"), "sympy_solve", good, R"(ok:{"a":1,"b":2})"},
      {R"({})", "sympy_solve", good, "tool_arguments_input_refs_invalid|tool node input_refs must be an array"},
      {node_with_refs(R"("tool_arguments:sympy_solve:s1:0")"), "sympy_solve", good,
       "tool_arguments_input_refs_invalid|tool node input_refs must be an array"},
      {node_with_refs(R"(["tool_arguments", "TOOL_ARGUMENTS:sympy_solve:s1:0"])"), "sympy_solve", good,
       "tool_arguments_slot_missing|sympy_solve"},
      {node_with_refs(R"(["tool_arguments:sympy_solve:s1:0", "tool_arguments:sympy_solve:s1:0"])"), "sympy_solve",
       good, "tool_arguments_slot_ambiguous|sympy_solve"},
      {node_with_refs(R"(["tool_arguments:"])"), "sympy_solve", good, "tool_arguments_slot_invalid|tool_arguments:"},
      {node_with_refs(R"(["tool_arguments:other:s1:-1"])"), "sympy_solve", good,
       "tool_arguments_slot_invalid|tool_arguments:other:s1:-1"},
      {node_with_refs(R"(["tool_arguments:Sympy_solve:s1:0"])"), "sympy_solve", good,
       "tool_arguments_capability_mismatch|slot tool_arguments:Sympy_solve:s1:0 does not bind capability sympy_solve"},
      {node_with_refs(R"(["tool_arguments:sympy_solve:s1:1"])"), "sympy_solve", good,
       "tool_arguments_artifact_missing|tool_arguments:sympy_solve:s1:1"},
      {node_with_refs(R"(["tool_arguments:sympy_solve:s1:0"])"), "sympy_solve", committed_under(ref, R"("text")"),
       "tool_arguments_mapping_missing|tool_arguments:sympy_solve:s1:0"},
      {node_with_refs(R"(["tool_arguments:sympy_solve:s1:0"])"), "sympy_solve", committed_under(ref, R"({"x":1})"),
       "tool_arguments_mapping_missing|tool_arguments:sympy_solve:s1:0"},
      {node_with_refs(R"(["tool_arguments:sympy_solve:s1:0"])"), "sympy_solve",
       committed_under(ref, R"({"tool_arguments":{}})"), "tool_arguments_value_missing|tool_arguments:sympy_solve:s1:0"},
      {node_with_refs(R"(["tool_arguments:sympy_solve:s1:0"])"), "sympy_solve",
       committed_under(ref, R"({"tool_arguments":{"tool_arguments:sympy_solve:s1:0":[1]}})"),
       "tool_arguments_value_not_object|tool_arguments:sympy_solve:s1:0"},
  };
  for (const Case& c : cases) EXPECT_EQ(resolve(c.node, c.capability, c.committed), c.expected) << c.node;
}

TEST(ToolArgumentSlots, TheIndexIsAnUnsignedDecimalAndTheStepIsNotEmpty) {
  struct Case {
    const char* ref;
    bool well_formed;
  };
  // 18446744073709551615 is the largest 64-bit unsigned value, and one more is refused rather than
  // wrapped. A leading plus and leading zeros are accepted. An extra colon makes a fifth piece and
  // fails, and an empty capability is a shape error, not a mismatch.
  const Case cases[] = {
      {"tool_arguments:c:s:+7", true},
      {"tool_arguments:c:s:007", true},
      {"tool_arguments:c:s:18446744073709551615", true},
      {"tool_arguments:c:s:18446744073709551616", false},
      {"tool_arguments:c:s:-1", false},
      {"tool_arguments:c:s:", false},
      {"tool_arguments:c:s:+", false},
      {"tool_arguments:c:s:1a", false},
      {"tool_arguments:c::0", false},
      {"tool_arguments:c:s:t:0", false},
      {"tool_arguments::s:0", false},
  };
  for (const Case& c : cases) {
    // Nothing is committed, so a well-formed reference passes the shape and capability checks and
    // fails only at the artifact lookup. That error is the sign that the shape was accepted.
    const std::string got = resolve(node_with_refs(std::string("[\"") + c.ref + "\"]"), "c", {});
    if (c.well_formed) {
      EXPECT_EQ(got, std::string("tool_arguments_artifact_missing|") + c.ref);
    } else {
      EXPECT_EQ(got, std::string("tool_arguments_slot_invalid|") + c.ref);
    }
  }
}

TEST(ToolArgumentSlots, SplitKeepsEmptyPieces) {
  EXPECT_EQ(split_colon_parts(""), (std::vector<std::string_view>{""}));
  // Three colons give four pieces, the last one empty. Dropping empty pieces would hide a missing
  // step or capability from the shape check.
  EXPECT_EQ(split_colon_parts("a::b:"), (std::vector<std::string_view>{"a", "", "b", ""}));
  // Only the prefix with its colon is tested. The rest may be empty or malformed, which resolving
  // the slot reports later.
  EXPECT_TRUE(is_tool_argument_slot("tool_arguments:"));
  EXPECT_FALSE(is_tool_argument_slot("tool_arguments"));
  // A named array keeps the strings alive while the filtered views are compared. The order of the
  // input is kept.
  const std::string texts[] = {"tool_arguments:a", "x", "tool_arguments:b"};
  EXPECT_EQ(filter_tool_argument_refs(texts), (std::vector<std::string_view>{"tool_arguments:a", "tool_arguments:b"}));
}

}  // namespace
}  // namespace pellrun::orchestrator
