/*
 * Checks how a model's reply is turned into a typed relation document. The path under test runs
 * from picking one JSON object out of the reply, through the scan for forbidden markers, to the
 * checks of shape and schema version, and the error kind tells which of them refused the input.
 * The later tests call the marker functions directly, without a document around them.
 */
#include "reasoning/ir/math_relation_ir.h"

#include <gtest/gtest.h>

#include <string>

namespace pellrun::reasoning {
namespace {

using Kind = MathRelationIrError::Kind;

// A complete document that starts and ends with a brace, so the tests can put fences, prose or a
// second copy directly against it.
constexpr std::string_view kDoc =
    R"({"schema_version":"math-relation-ir/v1","problem_kind":"algebra","variables":["x"],)"
    R"("relations":[{"relation_id":"r1","kind":"equation","lhs":"x^2","op":"=","rhs":"4"}],)"
    R"("target":{"kind":"solve_equation","variable":"x"}})";

// Adds no separator of its own; callers pass the line feeds and blanks, since these decide whether
// a fence is recognised.
std::string with(std::string_view prefix, std::string_view suffix) {
  return std::string(prefix) + std::string(kDoc) + std::string(suffix);
}

TEST(MathRelationIrTest, ReadsBareFencedAndProseWrappedDocuments) {
  // Bare, tagged fence, untagged fence, prose on both sides and plain whitespace must lead to the
  // same document.
  for (const std::string& reply :
       {std::string(kDoc), with("```json\n", "\n```"), with("```\n", "\n```"), with("  Here it is: ", " done."),
        with("\n\t", "\n")}) {
    auto doc = parse_math_relation_ir(reply);
    ASSERT_TRUE(doc) << reply << " -> " << doc.error().code();
    EXPECT_EQ(doc->target.kind, "solve_equation");
    ASSERT_EQ(doc->relations.size(), 1u);
    EXPECT_EQ(doc->relations[0].lhs, "x^2");
    EXPECT_FALSE(doc->public_derivation_summary.has_value());
  }
}

TEST(MathRelationIrTest, SelectionFailuresAreNotObject) {
  // Whatever the cause, a reply from which no single object can be taken ends in the same kind.
  // The fence tag is case-sensitive, so JSON in capitals fails where json passes. The last two
  // inputs, deeply nested brackets and thousands of unclosed braces, must also return an error in
  // the normal way.
  const std::string cases[] = {
      "",
      " \n\t ",
      with("```JSON\n", "\n```"),
      with("```python\n", "\n```"),
      with("```", "```"),                         // no line feed after the fence
      with("```json\nsee: ", "\n```"),            // prose inside a fence
      with("hidden reasoning: ", ""),             // marker in the prose before
      with("", " expected_answer follows"),       // marker in the prose after
      with("", std::string(" and ") + std::string(kDoc)),  // two objects in prose
      with("", std::string(kDoc)),                // two objects, braces at both ends
      "[1,2]",
      "\"text\"",
      "not json at all",
      std::string(200, '[') + std::string(200, ']'),
      std::string(5000, '{'),
  };
  for (const std::string& reply : cases) {
    auto doc = parse_math_relation_ir(reply);
    ASSERT_FALSE(doc) << reply;
    EXPECT_EQ(doc.error().kind, Kind::NotObject) << reply;
    EXPECT_EQ(doc.error().code(), "not_object");
  }
}

// A scan that counted braces without tracking strings would reach depth zero at the brace in a}b
// and cut the object off in the middle of problem_kind.
TEST(MathRelationIrTest, BraceInsideStringDoesNotEndTheObject) {
  const std::string reply =
      R"(Text {"schema_version":"math-relation-ir/v1","problem_kind":"a}b","target":{"kind":"gcd"}} end)";
  auto doc = parse_math_relation_ir(reply);
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->problem_kind, "a}b");
}

struct ShapeCase {
  const char* json;
  Kind kind;
};

TEST(MathRelationIrTest, MarkersShapesAndSchema) {
  // Hidden_COT_x is also an unknown member, yet ForbiddenField is expected, so the marker scan
  // takes precedence over the shape check. A missing schema_version is a shape failure, while a
  // present but different one is SchemaVersion; the comparison is exact, so a leading blank or
  // changed case fails. Null is refused for variables and relations, although leaving them out is
  // allowed.
  const ShapeCase cases[] = {
      {R"({"schema_version":"math-relation-ir/v1","problem_kind":"a","target":{"kind":"gcd"},"relations":[{"relation_id":"r","kind":"k","description":"OFFICIAL_ANSWER"}]})",
       Kind::ForbiddenField},
      {R"({"schema_version":"math-relation-ir/v1","problem_kind":"a","target":{"kind":"gcd"},"Hidden_COT_x":1})",
       Kind::ForbiddenField},
      {R"({"schema_version":"math-relation-ir/v1","problem_kind":"a","target":{"kind":"gcd"},"confidence":0.5})",
       Kind::UnsupportedShape},
      {R"({"schema_version":"math-relation-ir/v1","problem_kind":"a","target":{"kind":"factor","integer":56}})",
       Kind::UnsupportedShape},
      {R"({"schema_version":"math-relation-ir/v1","problem_kind":"a","target":{"kind":"gcd"},"relations":[{"relation_id":"r"}]})",
       Kind::UnsupportedShape},
      {R"({"schema_version":"math-relation-ir/v1","problem_kind":"a","target":{}})", Kind::UnsupportedShape},
      {R"({"schema_version":"math-relation-ir/v1","problem_kind":"a","target":["k",null,null,null,null,null,null,null,null]})",
       Kind::UnsupportedShape},
      {R"({"schema_version":"math-relation-ir/v1","problem_kind":"a","target":{"kind":"gcd"},"variables":null})",
       Kind::UnsupportedShape},
      {R"({"schema_version":"math-relation-ir/v1","problem_kind":"a","target":{"kind":"gcd"},"relations":null})",
       Kind::UnsupportedShape},
      {R"({"problem_kind":"a","target":{"kind":"gcd"}})", Kind::UnsupportedShape},
      {R"({"schema_version":"math-relation-ir/v2","problem_kind":"a","target":{"kind":"gcd"}})", Kind::SchemaVersion},
      {R"({"schema_version":" math-relation-ir/v1","problem_kind":"a","target":{"kind":"gcd"}})", Kind::SchemaVersion},
      {R"({"schema_version":"Math-Relation-IR/v1","problem_kind":"a","target":{"kind":"gcd"}})", Kind::SchemaVersion},
  };
  // "official answer" with a blank is no marker.
  EXPECT_TRUE(parse_math_relation_ir(
      R"({"schema_version":"math-relation-ir/v1","problem_kind":"a","target":{"kind":"gcd"},"relations":[{"relation_id":"r","kind":"k","description":"the official answer"}]})"));
  for (const ShapeCase& c : cases) {
    auto doc = parse_math_relation_ir(c.json);
    ASSERT_FALSE(doc) << c.json;
    EXPECT_EQ(doc.error().kind, c.kind) << c.json;
  }
}

TEST(MathRelationIrTest, OptionalMembersAndPositionalTarget) {
  // A target may also be an array whose positions stand for its members: kind comes first and
  // variable fifth. Members beyond the end of the array stay unset, which is why relation_refs has
  // no value here. A null summary reads the same as a missing one.
  auto doc = parse_math_relation_ir(
      R"({"schema_version":"math-relation-ir/v1","problem_kind":"a","public_derivation_summary":null,)"
      R"("target":["solve_equation",null,null,null,"x"]})");
  ASSERT_TRUE(doc);
  EXPECT_TRUE(doc->variables.empty());
  EXPECT_TRUE(doc->relations.empty());
  EXPECT_FALSE(doc->public_derivation_summary);
  EXPECT_EQ(doc->target.kind, "solve_equation");
  EXPECT_EQ(doc->target.variable, "x");
  EXPECT_FALSE(doc->target.relation_refs.has_value());

  // An empty list must stay distinct from a missing one, so the optional holds a value with no
  // elements.
  auto empty_refs = parse_math_relation_ir(
      R"({"schema_version":"math-relation-ir/v1","problem_kind":"a","target":{"kind":"solve_system","relation_refs":[]}})");
  ASSERT_TRUE(empty_refs);
  ASSERT_TRUE(empty_refs->target.relation_refs.has_value());
  EXPECT_TRUE(empty_refs->target.relation_refs->empty());
}

// Markers match anywhere in the text and in either case, but the separators count: hidden_cot is
// found inside other letters, whereas a blank in place of the underscore is no match.
TEST(MathRelationIrTest, MarkerTests) {
  EXPECT_TRUE(contains_private_reasoning_marker("My Private Chain-Of-Thought"));
  EXPECT_TRUE(contains_private_reasoning_marker("xhidden_cotx"));
  EXPECT_FALSE(contains_private_reasoning_marker("hidden cot"));
  EXPECT_TRUE(contains_answer_leak_marker("Problem_ID"));
  EXPECT_FALSE(contains_answer_leak_marker("official answer"));
}

TEST(MathRelationIrTest, ForbiddenContentScanIsIterativeAndOrdered) {
  json::Value deep("clean");
  // Wraps the value in one more array per pass, giving 100000 levels. A scan that called itself
  // for each level would need as many stack frames. The value is also destroyed at this depth when
  // the test ends, so json::Value has to cope with that too.
  for (int i = 0; i < 100000; ++i) {
    json::Array a;
    a.push_back(std::move(deep));
    deep = json::Value(std::move(a));
  }
  EXPECT_FALSE(json_has_forbidden_content(deep));
  json::Object o;
  o.insert_or_assign("ok", json::Value("ground_truth here"));
  EXPECT_TRUE(json_has_forbidden_content(json::Value(std::move(o))));
  EXPECT_FALSE(json_has_forbidden_content(json::Value(3.5)));
}

}  // namespace
}  // namespace pellrun::reasoning
