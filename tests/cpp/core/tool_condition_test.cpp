/*
 * Evaluates small textual conditions on tool input or results against JSON roots. A condition is
 * trimmed, must begin with the caller's prefix, and then takes one of two forms: a path followed
 * by exists, or a path, equals and a JSON literal. The tests separate three outcomes: true, false
 * for a path that does not resolve or a value that differs, and an error for text of no known form
 * or a literal that does not parse. The cases also fix the order of these decisions.
 */
#include "core/tool_condition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/parser.h"

namespace pellrun::core {
namespace {

// Uses EXPECT rather than ASSERT because a fatal check needs a function that returns void. On a
// failed parse the caller gets a default value and the test goes on, already marked as failed.
json::Value parse(std::string_view text) {
  auto value = json::parse(text);
  EXPECT_TRUE(value.has_value()) << text;
  return value ? *value : json::Value();
}

// The root is JSON text, parsed afresh for each row. Rows hold well-formed conditions only, so
// false means a condition that does not hold, not an error.
struct TruthCase {
  const char* condition;
  const char* root;
  bool expected;
};

TEST(ToolConditionTest, EvaluatesExistsAndEqualsConditions) {
  // Numbers compare by kind as well as value, so 3 and 3.0 differ. Objects compare without regard
  // to member order, arrays with it. Paths step through objects only: a.b finds nothing when a is
  // an array, even if its first element has a member b.
  const std::vector<TruthCase> cases = {
      // exists: a present member counts whatever its value.
      {"  input.mode exists \n", R"({"mode":null})", true},
      {"input.mode exists", R"({"other":1})", false},
      {"input.a.b exists", R"({"a":{"b":0}})", true},
      {"input.a.b exists", R"({"a":[{"b":0}]})", false},
      {"input.a.b exists", R"({"a":"b"})", false},
      {"input.a.b.c exists", R"({"a":{"b":5}})", false},
      {"input. exists", R"({"":1})", false},  // empty path never resolves
      {"input.mode exists", "[1]", false},     // root is not an object
      {"input.mode exists", "\"mode\"", false},
      {"input.. exists", R"({"":{"":1}})", true},  // empty segments name ""
      {"input.a. exists", R"({"a":{"":1}})", true},
      {"input. a.b  exists", R"({"a":{"b":1}})", true},  // path trimmed as a whole
      {"input.A exists", R"({"a":1})", false},            // case-sensitive names
      // equals
      {"input.mode equals \"fast\"", R"({"mode":"fast"})", true},
      {"input.mode equals \"fast\"", R"({"mode":"FAST"})", false},
      {"input.n equals 3", R"({"n":3})", true},
      {"input.n equals 3", R"({"n":3.0})", false},
      {"input.n equals 3.0", R"({"n":3.0})", true},
      {"input.n equals -2", R"({"n":-2})", true},
      {"input.n equals -2", R"({"n":-2.0})", false},
      {"input.flag equals true", R"({"flag":true})", true},
      {"input.flag equals null", R"({"flag":null})", true},
      {"input.flag equals null", R"({})", false},
      {"input.o equals {\"b\": [1, {\"c\": null}], \"a\": 1}", R"({"o":{"a":1,"b":[1,{"c":null}]}})", true},
      {"input.o equals {\"a\": 1}", R"({"o":{"a":1,"b":2}})", false},
      {"input.l equals [1, 2]", R"({"l":[1,2]})", true},
      {"input.l equals [2, 1]", R"({"l":[1,2]})", false},
      {"input.s equals \"a equals b\"", R"({"s":"a equals b"})", true},  // split at the first separator
      {"input.missing equals 1", R"({"n":1})", false},
      {"input.a.b equals 1", R"({"a":{"b":1}})", true},
      {"input.x equals \t 7 \u3000", R"({"x":7})", true},  // literal trimmed
      // ends with " exists": an exists test on the whole text before it.
      {"input.mode equals 1 exists", R"({"mode":1})", false},
      {"input.mode equals 1 exists", R"({"mode equals 1":0})", true},
  };
  for (const TruthCase& c : cases) {
    auto result = evaluate_tool_condition(c.condition, "input.", parse(c.root));
    // Fatal, because the next line reads the value, which is there only on success.
    ASSERT_TRUE(result.has_value()) << c.condition << ": " << result.error();
    EXPECT_EQ(*result, c.expected) << c.condition << " on " << c.root;
  }
}

TEST(ToolConditionTest, ResultPrefixSelectsPostconditions) {
  // The prefix is the caller's choice, so the same forms work on a tool's result. Under the input
  // prefix a result condition is refused, as the next test shows.
  auto result = evaluate_tool_condition("result.status equals \"ok\"", "result.", parse(R"({"status":"ok"})"));
  ASSERT_TRUE(result.has_value());
  EXPECT_TRUE(*result);
}

TEST(ToolConditionTest, RefusesConditionsOfNoKnownForm) {
  // The message is the condition after trimming, with inner spaces kept, so the double space
  // before exists2 comes back unchanged.
  struct Case {
    const char* condition;
    const char* code;
    const char* message;
  };
  // Trimming runs before the form is recognised. An equals with nothing but spaces behind it is
  // therefore an unsupported form and not a bad literal: the separator has lost its closing space.
  const std::vector<Case> cases = {
      {"Input.mode exists", "unsupported_tool_condition", "Input.mode exists"},
      {"result.mode exists", "unsupported_tool_condition", "result.mode exists"},
      {"  mode exists ", "unsupported_tool_condition", "mode exists"},
      {"input.mode", "unsupported_tool_condition", "input.mode"},
      {" input.mode present\t", "unsupported_tool_condition", "input.mode present"},
      {"input.mode  exists2", "unsupported_tool_condition", "input.mode  exists2"},
      {"input.exists", "unsupported_tool_condition", "input.exists"},
      {"input.mode equals fast", "invalid_tool_condition_json", "input.mode equals fast"},
      {"input.n equals 1 2", "invalid_tool_condition_json", "input.n equals 1 2"},
      {"input.n equals ", "unsupported_tool_condition", "input.n equals"},  // trimmed away
      {"input.n equals  ", "unsupported_tool_condition", "input.n equals"},
      {"input.n equals {\"a\":", "invalid_tool_condition_json", "input.n equals {\"a\":"},
      {"input.missing equals nope", "invalid_tool_condition_json", "input.missing equals nope"},
      {"", "unsupported_tool_condition", ""},
  };
  // Has both mode and n, so rows on these are refused for their form or literal and not for a
  // missing member. The row for input.missing shows that the literal is parsed even when the path
  // leads nowhere.
  const json::Value root = parse(R"({"mode":"fast","n":1})");
  for (const Case& c : cases) {
    auto result = evaluate_tool_condition(c.condition, "input.", root);
    ASSERT_FALSE(result.has_value()) << c.condition;
    EXPECT_EQ(result.error().kind(), PortErrorKind::InvalidInput) << c.condition;
    EXPECT_EQ(result.error().code(), c.code) << c.condition;
    EXPECT_EQ(result.error().message(), c.message) << c.condition;
  }
}

TEST(ToolConditionTest, MessagesAreRedacted) {
  // The error message repeats the condition, which here contains a home path. The test looks only
  // for the absence of that path, so the text put in its place may change.
  auto result = evaluate_tool_condition("input.p equals /home/alice/secret.txt", "input.", json::Value());
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().code(), "invalid_tool_condition_json");
  EXPECT_EQ(result.error().message().find("/home/alice"), std::string::npos) << result.error().message();
}

TEST(ToolConditionTest, DeepLiteralsAreRefusedNotCrashed) {
  // The brackets balance, so nesting depth is the only ground for refusal. At 100000 levels a
  // parser that recursed without a limit could exhaust the stack.
  const std::string deep = "input.x equals " + std::string(100000, '[') + std::string(100000, ']');
  auto result = evaluate_tool_condition(deep, "input.", parse(R"({"x":1})"));
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().code(), "invalid_tool_condition_json");
}

}  // namespace
}  // namespace pellrun::core
