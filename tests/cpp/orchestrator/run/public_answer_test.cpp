/*
 * Pins the text keys by which public answers are compared, and the limits on what may be
 * published. An answer text is normalized to a prefixed key, JSON values are keyed through the
 * same forms, and a value envelope is unwrapped to its bare value first when a comparison text is
 * made. Most cases are tables of input and expected key, where nothing means that the input has no
 * key. Oversized and deeply nested inputs check that the limits refuse a value without exhausting
 * the stack.
 */
#include "orchestrator/run/public_answer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "json/parser.h"
#include "json/writer.h"

namespace pellrun::orchestrator {
namespace {

json::Value parse(std::string_view text) { return json::parse(text).value(); }

// A value nested `levels` arrays deep around the number 1.
json::Value nested_arrays(std::size_t levels) {
  // Built from the inside out, moving the value into its new wrapper at each step. Copying instead
  // would repeat the whole nested value on every round, which matters for the 100000-level
  // callers.
  json::Value v(1);
  for (std::size_t i = 0; i < levels; ++i) {
    json::Array wrapper;
    wrapper.push_back(std::move(v));
    v = json::Value(std::move(wrapper));
  }
  return v;
}

// The prefix shows the form that was recognized. "rat" is a reduced fraction with its sign on the
// numerator, "seq" and "matrix" hold the keys of their parts, "sym" is lowercased text without
// blanks, and "text" is the fallback that keeps single blanks.
TEST(NormalizePublicAnswer, KeysOfAnswerTexts) {
  const std::string matrix = "\\begin{pmatrix}1 & 2 \\\\ 3 & 4\\end{pmatrix}";
  const std::string mismatched = "\\begin{pmatrix}1 & 2 \\\\ 3 & 4\\end{bmatrix}";
  // Some rows sit on a limit. 170141183460469231731687303715884105727 is the largest signed
  // 128-bit integer, so one more falls back to "text". The 512-byte bound applies after trimming:
  // 512 letters with blanks around them still get a key, while 513 letters get none.
  struct Row {
    std::string input;
    std::optional<std::string> key;
  } rows[] = {
      {"\\boxed{\\frac{1}{2}}", "rat:1/2"},
      {"$\\frac{1}{2}$", "rat:1/2"},
      {"0.5", "rat:1/2"},
      {"1/2", "rat:1/2"},
      {"2/4", "rat:1/2"},
      {"(1)/(2)", "rat:1/2"},
      {"-3/4", "rat:-3/4"},
      {"3/-4", "rat:-3/4"},
      {"0", "rat:0/1"},
      {"-0.0", "rat:0/1"},
      {"1,000", "rat:1000/1"},
      {"5 cm", "rat:5/1"},
      {"5 CM", "rat:5/1"},
      {"5 meters.", "rat:5/1"},
      {"90^\\circ", "rat:90/1"},
      {"5 kg", "sym:5kg"},
      {"(1, 2)", "seq:[rat:1/1,rat:2/1]"},
      {"[1,2]", "seq:[rat:1/1,rat:2/1]"},
      {"[[1,2],(3, x)]", "seq:[seq:[rat:1/1,rat:2/1],seq:[rat:3/1,sym:x]]"},
      {"(1)", "rat:1/1"},
      {"(1, )", "rat:1/1"},
      {matrix, "matrix:[[rat:1/1,rat:2/1],[rat:3/1,rat:4/1]]"},
      {"\\begin{bmatrix}1 & 2 \\\\\\end{bmatrix}", "matrix:[[rat:1/1,rat:2/1]]"},
      // The spacing pass deletes the backslash-blank inside the row break.
      {mismatched, "text:\\begin{pmatrix}1 & 2 \\3 & 4\\end{bmatrix}"},
      {"x = 3", "sym:x=3"},
      {"Yes", "sym:yes"},
      {"\\sqrt{2}", "sym:sqrt(2)"},
      {"\\sqrt[3]{2}", "sym:\\sqrt[3]{2}"},
      {"\\text{ Blue }", "sym:blue"},
      {"\\textbf{Red}", "sym:red"},
      {"\\left( 1, 2 \\right)", "seq:[rat:1/1,rat:2/1]"},
      {"\\(\\dfrac{3}{4}\\)", "sym:\\dfrac{3}{4}"},
      {"$$x$$", "sym:x"},
      {"$ 7 $", "rat:7/1"},
      {"\\fbox{12}", "rat:12/1"},
      {"\\boxed 42 more", "rat:42/1"},
      {"2π", "text:2π"},
      {"$$", "text:"},
      {"$", "text:$"},
      {"a  b\tc", "sym:abc"},
      {"a  b\tc!", "text:a b c!"},
      {"1.5e3", "text:1.5e3"},
      {"170141183460469231731687303715884105727", "rat:170141183460469231731687303715884105727/1"},
      {"170141183460469231731687303715884105728", "text:170141183460469231731687303715884105728"},
      {"1/0", "sym:1/0"},
      {"", std::nullopt},
      {" \t\n", std::nullopt},
      {std::string(512, '7'), "text:" + std::string(512, '7')},
      {std::string(513, 'x'), std::nullopt},
      {"  " + std::string(512, 'y') + "  ", "sym:" + std::string(512, 'y')},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.input);
    EXPECT_EQ(normalize_public_answer(row.input), row.key);
  }
}

TEST(NormalizePublicAnswer, HostileInputsStayBounded) {
  // Nested sequences and fractions up to the length bound return a key.
  std::string nested(250, '(');
  nested += "1,2";
  nested += std::string(250, ')');
  // The text is 250 + 3 + 250 = 503 bytes, just under the 512-byte bound, so it is the nesting
  // that is tested and not the length refusal.
  EXPECT_TRUE(normalize_public_answer(nested).has_value());
  std::string fractions;
  while (fractions.size() < 480) fractions = "\\frac{" + fractions + "}{1}";
  // Each round adds 10 bytes, so the loop stops at 480 bytes with 48 fractions nested in one
  // another.
  EXPECT_TRUE(normalize_public_answer(fractions).has_value());
  // Braces that are never closed must still end in a key, here and inside \boxed below.
  EXPECT_TRUE(normalize_public_answer(std::string(500, '{')).has_value());
  EXPECT_TRUE(normalize_public_answer("\\boxed{" + std::string(400, '{')).has_value());
  // The first two bytes are not valid UTF-8, and the explicit length of 7 also takes in the
  // literal's terminating null byte.
  EXPECT_TRUE(normalize_public_answer(std::string("\xff\xfe 1/2", 7)).has_value());
}

TEST(LatexCommandArgument, BraceGroupOrFirstRun) {
  // The argument ends at the brace that balances the first one, so the inner {a} stays whole, and
  // the result is trimmed.
  EXPECT_EQ(latex_command_argument("\\boxed{ {a} b }", "\\boxed"), "{a} b");
  EXPECT_EQ(latex_command_argument("x \\boxed  $5$ y", "\\boxed"), "5");
  // An argument that is only dollar signs is present but empty, unlike the cases below, where
  // there is no argument at all.
  EXPECT_EQ(latex_command_argument("\\boxed $$", "\\boxed"), "");
  // An unclosed group gives nothing; it does not fall back to reading "{open" as a plain run.
  EXPECT_EQ(latex_command_argument("\\boxed{open", "\\boxed"), std::nullopt);
  EXPECT_EQ(latex_command_argument("\\boxed   ", "\\boxed"), std::nullopt);
  EXPECT_EQ(latex_command_argument("no box", "\\boxed"), std::nullopt);
}

TEST(ParseDecimalRational, ExactDecimals) {
  auto check = [](std::string_view text, __int128 n, __int128 d) {
    SCOPED_TRACE(std::string(text));
    auto r = parse_decimal_rational(text);
    ASSERT_TRUE(r.has_value());
    // Compared inside EXPECT_TRUE, so that no printing support for __int128 is needed.
    EXPECT_TRUE(r->numerator == n);
    EXPECT_TRUE(r->denominator == d);
  };
  check("12", 12, 1);
  // The fraction is left unreduced: two decimals give -125 over 100. Reduction shows up only in
  // the keys, where "0.5" becomes rat:1/2.
  check("-1.25", -125, 100);
  check("+.5", 5, 10);
  check("3.", 3, 1);
  check("((7))", 7, 1);
  // Exponents, hex digits, inner blanks, doubled signs and unbalanced parentheses are refused
  // whole; no leading number is salvaged from them.
  for (std::string_view bad : {"", ".", "-", "1.2.3", "1e5", "0x10", "1 2", "--1", "1)2"}) {
    EXPECT_FALSE(parse_decimal_rational(bad).has_value()) << bad;
  }
  // 10^39 does not fit a signed 128-bit denominator.
  EXPECT_FALSE(parse_decimal_rational("0." + std::string(39, '1')).has_value());
}

TEST(CanonicalAnswerKey, KeysOfJsonValues) {
  // One element without a key leaves the whole array without one, as [1,null] shows. Objects have
  // no key here even when they are envelopes, because unwrapping belongs to answer_key_text.
  struct Row {
    std::string json;
    std::optional<std::string> key;
  } rows[] = {
      {"0.5", "rat:1/2"},
      {"[1,\"x\"]", "seq:[rat:1/1,sym:x]"},
      {"-7", "rat:-7/1"},
      {"12.0", "rat:12/1"},
      {"\"\\\\frac{2}{4}\"", "rat:1/2"},
      {"[]", std::nullopt},
      {"true", std::nullopt},
      {"null", std::nullopt},
      {"{\"value\":1}", std::nullopt},
      {"[1,null]", std::nullopt},
      // A double of 2^53 or more in magnitude is keyed by its exponent form,
      // never as an integer: 9007199254740993.0 reads as 9007199254740992.0,
      // which may be either. Integers keep their digits, smaller doubles
      // their value, larger ones the form they are written in.
      {"9007199254740993.0", "text:9.007199254740992e15"},
      {"-9007199254740992.0", "text:-9.007199254740992e15"},
      {"9999999999999998.0", "text:9.999999999999998e15"},
      {"9007199254740992", "rat:9007199254740992/1"},
      {"9007199254740991.0", "rat:9007199254740991/1"},
      {"1.152921504606847e18", "text:1.152921504606847e18"},
      {"1e30", "sym:1e30"},
      {"[9007199254740993.0]", "seq:[text:9.007199254740992e15]"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.json);
    EXPECT_EQ(canonical_answer_key(parse(row.json)), row.key);
  }
  // Eight array levels around a number are the most that get a key.
  EXPECT_TRUE(canonical_answer_key(nested_arrays(8)).has_value());
  EXPECT_FALSE(canonical_answer_key(nested_arrays(9)).has_value());
}

TEST(BoundedPublicValue, LeavesDepthAndShapes) {
  // The counter is passed by reference and adds up across calls, so it is set back to 0 before
  // each independent check.
  std::uint32_t leaves = 0;
  json::Array three_hundred(300, json::Value(1));
  EXPECT_FALSE(bounded_public_value(json::Value(three_hundred), 0, leaves).has_value());
  EXPECT_EQ(leaves, 257u);  // the 257th number failed and stays counted

  leaves = 0;
  EXPECT_EQ(bounded_public_value(parse("[\" 7 \",3]"), 0, leaves), parse("[\"7\",3]"));
  // Both the trimmed string and the number count as leaves.
  EXPECT_EQ(leaves, 2u);
  leaves = 0;
  // An empty array is refused at any level shown here, and refuses the array that holds it.
  EXPECT_FALSE(bounded_public_value(parse("[[]]"), 0, leaves).has_value());
  leaves = 0;
  EXPECT_FALSE(bounded_public_value(parse("[\"  \"]"), 0, leaves).has_value());
  EXPECT_EQ(leaves, 0u);  // a blank text is not counted
  leaves = UINT32_MAX;
  EXPECT_FALSE(bounded_public_value(json::Value(1), 0, leaves).has_value());
  EXPECT_EQ(leaves, UINT32_MAX);  // saturated, never wrapped back to a small count

  leaves = 0;
  EXPECT_TRUE(bounded_public_value(nested_arrays(8), 0, leaves).has_value());
  leaves = 0;
  EXPECT_FALSE(bounded_public_value(nested_arrays(9), 0, leaves).has_value());
  leaves = 0;
  // A null is not skipped: it refuses the whole array.
  EXPECT_FALSE(bounded_public_array(parse("[1,null]").as_array(), 0, leaves).has_value());
}

TEST(UnwrapValueEnvelope, ProjectionTable) {
  // An object passes only if it has "value" and, beside it, nothing but well-formed reference
  // members. An empty reference list is fine, but a blank reference, a non-string entry or an
  // unknown key such as "note" refuses the envelope. The value itself may not be or contain an
  // object, so envelopes do not nest.
  struct Row {
    std::string json;
    std::optional<std::string> projected;  // compact text, or nothing
  } rows[] = {
      {"5", "5"},
      {"\" 7 \"", "\"7\""},
      {"\"\"", std::nullopt},
      {"\"   \"", std::nullopt},
      {"{\"value\":3}", "3"},
      {"{\"value\":3,\"artifact_ref\":\"artifact://a\"}", "3"},
      {"{\"value\":3,\"evidence_refs\":[]}", "3"},
      {"{\"value\":3,\"artifact_refs\":[\"a\",\"b\"]}", "3"},
      {"{\"value\":3,\"note\":1}", std::nullopt},
      {"{\"value\":3,\"artifact_ref\":\"  \"}", std::nullopt},
      {"{\"value\":3,\"evidence_refs\":[\"a\",1]}", std::nullopt},
      {"{\"value\":3,\"evidence_refs\":\"a\"}", std::nullopt},
      {"{\"artifact_ref\":\"a\"}", std::nullopt},
      {"{}", std::nullopt},
      {"{\"value\":{\"value\":3}}", std::nullopt},
      {"{\"value\":[1,{\"a\":1}]}", std::nullopt},
      {"[1,[2,3]]", "[1,[2,3]]"},
      {"[]", std::nullopt},
      {"true", std::nullopt},
      {"null", std::nullopt},
      {"{\"value\":null}", std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.json);
    auto projected = unwrap_value_envelope(parse(row.json));
    // Must stop the test on a mismatch, because the comparison below dereferences both optionals.
    ASSERT_EQ(projected.has_value(), row.projected.has_value());
    if (projected) {
      EXPECT_EQ(json::to_compact_string(*projected), *row.projected);
    }
  }
}

TEST(UnwrapValueEnvelope, SizeDepthAndReferenceBounds) {
  // 16384 bytes of compact text is accepted, 16385 is not.
  const std::string fits(16382, 'a');  // plus two quotes
  // 16382 letters and two quotes make exactly 16384 bytes, so the quotes count towards the bound.
  EXPECT_TRUE(unwrap_value_envelope(json::Value(fits)).has_value());
  EXPECT_FALSE(unwrap_value_envelope(json::Value(fits + "a")).has_value());
  // More than 256 envelope references.
  json::Object envelope;
  envelope.insert_or_assign("value", json::Value(1));
  envelope.insert_or_assign("evidence_refs", json::Value(json::Array(257, json::Value("r"))));
  EXPECT_FALSE(unwrap_value_envelope(json::Value(envelope)).has_value());
  // Replaces the list of 257, so the envelope accepted next differs from the refused one only by a
  // single reference.
  envelope.insert_or_assign("evidence_refs", json::Value(json::Array(256, json::Value("r"))));
  EXPECT_TRUE(unwrap_value_envelope(json::Value(envelope)).has_value());
  // Deep and huge values give nothing, without exhausting the stack.
  EXPECT_FALSE(unwrap_value_envelope(nested_arrays(100000)).has_value());
  EXPECT_FALSE(unwrap_value_envelope(json::Value(json::Array(100000, json::Value(1)))).has_value());
}

TEST(AnswerKeyText, ComparisonTexts) {
  EXPECT_EQ(answer_key_text(parse("{\"value\":42}")), answer_key_text(parse("42")));
  EXPECT_EQ(answer_key_text(parse("42")), "rat:42/1");
  EXPECT_EQ(answer_key_text(parse("\"\\\\boxed{\\\\frac{2}{4}}\"")), answer_key_text(parse("0.5")));
  // No canonical key: the trimmed string, else the JSON text.
  const std::string long_text(600, 'q');
  // 600 letters exceed the 512-byte bound of a key, so the trimmed string itself is returned,
  // without a prefix.
  EXPECT_EQ(answer_key_text(json::Value("  " + long_text + " ")), long_text);
  EXPECT_EQ(answer_key_text(parse("{\"a\":1}")), "{\"a\":1}");
  EXPECT_EQ(answer_key_text(parse("null")), "null");
  EXPECT_EQ(answer_key_text(parse("[true]")), "[true]");
  // Values without a key never collapse onto one text.
  EXPECT_NE(answer_key_text(parse("{\"a\":1}")), answer_key_text(parse("{\"a\":2}")));
  EXPECT_NE(answer_key_text(parse("{\"a\":1}")), answer_key_text(parse("null")));
  // Any depth is written without recursion.
  EXPECT_FALSE(answer_key_text(nested_arrays(100000)).empty());
}

TEST(SameAnswer, EqualKeysAndADoubleFromTwoToTheFiftyThreeUpOnlyAsItself) {
  // Equal keys are needed but not enough. The number 1e30 and the string "1e30" both have the key
  // sym:1e30, yet they are not the same answer, because the double may stand for several integers.
  // An integer such as 1180591620717411303424 keeps its digits and does match its string.
  const struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"42", "{\"value\":42}", true},
      {"9007199254740991.0", "\"9007199254740991\"", true},
      {"1180591620717411303424", "\"1180591620717411303424\"", true},
      {"9007199254740992.0", "9007199254740992.0", true},
      {"[1,-9007199254740992.0]", "[1,-9007199254740992.0]", true},
      {"{\"value\":9007199254740992.0}", "9007199254740992.0", true},
      // Such a double's key is also a string's, whose digits are exact.
      {"9007199254740992.0", "\"9.007199254740992e15\"", false},
      {"[1,9007199254740992.0]", "[1,\"9.007199254740992e15\"]", false},
      {"{\"value\":9007199254740992.0}", "\"9.007199254740992e15\"", false},
      {"\"1e30\"", "1e30", false},
      {"42", "43", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(same_answer(parse(c.a), parse(c.b)), c.same) << c.a << " " << c.b;
    // Swapping the arguments must not change the result.
    EXPECT_EQ(same_answer(parse(c.b), parse(c.a)), c.same) << c.b << " " << c.a;
  }
}

TEST(UnionSortedRefs, SortedDistinctUnion) {
  std::vector<std::string> list = {"b", "a"};
  // The list is changed in place: its unsorted start is sorted, and the shared "a" is kept once.
  union_sorted_refs(list, {"a", "c"});
  EXPECT_EQ(list, (std::vector<std::string>{"a", "b", "c"}));
  // The cells are already keys; the row only joins them with commas inside brackets.
  EXPECT_EQ(format_matrix_row({"rat:1/1", "sym:x"}), "[rat:1/1,sym:x]");
}

}  // namespace
}  // namespace pellrun::orchestrator
