/*
 * Checks that a catalogue of tool contracts reads the same from object and array forms, and that
 * refused input yields the exact message and, where it is stable, the exact position. Small
 * builders supply one valid contract in both forms; the refusal tests mostly splice a changed
 * piece into that text and compare what catalogue_error returns. The member list, the object
 * builder and the array literal describe the same 17 members in the same order, so a change to the
 * contract has to be made in all three. The last test takes the second route, from JSON that has
 * already been parsed.
 */
#include "contracts/embedded_tool_contract.h"

#include <gtest/gtest.h>

#include <string>

#include "core/validated_json.h"
#include "document_test_util.h"

namespace pellrun::contracts {
namespace {

// The tail of the unknown-field message, compared word for word. Adding, renaming or reordering a
// member changes this text, and the count in the "17 elements" message as well.
constexpr std::string_view kMemberList =
    "one of `schema_version`, `tool_id`, `capability`, `version`, `args_schema`, `result_schema`, "
    "`preconditions`, `postconditions`, `deterministic`, `idempotent`, `side_effect_class`, `trust_source`, "
    "`timeout_ms`, `error_codes`, `safety_class`, `complexity_policy`, `deadline_policy`";

// The members of a valid contract in object form, without braces; `timeout`
// and `deadline` replace those members' values.
std::string members(std::string_view timeout = "1000",
                    std::string_view deadline = R"({"mode":"soft","soft_deadline_ms":500,"hard_kill":true})") {
  // The pieces join without a line break, so the members take up a single line and a test controls
  // line numbers by adding its own newlines. deadline_policy has to stay last, because one test
  // removes it by cutting off the end of the text.
  std::string s =
      R"("schema_version":"embedded-tool-contract-v1","tool_id":"calc","capability":"math.eval","version":"1.0.0",)"
      R"("args_schema":{"type":"object","properties":{"x":{"type":"number"}}},"result_schema":{"type":"number"},)"
      R"("preconditions":["exists args.x"],"postconditions":[],"deterministic":true,"idempotent":true,)"
      R"("side_effect_class":"pure","trust_source":"embedded","timeout_ms":)";
  // The argument is pasted in as raw JSON: 1000 gives a number, while a caller who wants a string
  // must pass the quotes too.
  s += timeout;
  s += R"(,"error_codes":["bad_input"],"safety_class":"safe",)"
       R"("complexity_policy":{"class":"linear","handler_bound":"n-log-n","max_input_bytes":4096,"max_json_depth":8,)"
       R"("max_json_nodes":256,"max_output_bytes":1024},"deadline_policy":)";
  s += deadline;
  return s;
}

std::string contract_object() {
  std::string s = "{";
  s += members();
  s += "}";
  return s;
}

// Values are matched to members by position alone, and the two policies are arrays as well. They
// must equal the defaults of members(), since the first test expects both forms to give equal
// contracts.
constexpr std::string_view kContractArray =
    R"(["embedded-tool-contract-v1","calc","math.eval","1.0.0",)"
    R"({"type":"object","properties":{"x":{"type":"number"}}},{"type":"number"},)"
    R"(["exists args.x"],[],true,true,"pure","embedded",1000,["bad_input"],"safe",)"
    R"(["linear","n-log-n",4096,8,256,1024],["soft",500,true]])";

// Returns an empty string when the catalogue is accepted, so a test that expects a message also
// fails if bad input gets through.
std::string catalogue_error(std::string_view text) {
  auto r = read_embedded_tool_catalogue(text);
  return r ? std::string() : r.error().message();
}

TEST(EmbeddedToolCatalogueTest, ObjectAndArrayFormsReadAlike) {
  const std::string text = "[" + contract_object() + ",\n " + std::string(kContractArray) + "]  \n";
  const auto catalogue = read_embedded_tool_catalogue(text);
  ASSERT_TRUE(catalogue.has_value()) << catalogue.error().message();
  ASSERT_EQ(catalogue->size(), 2u);
  EXPECT_EQ((*catalogue)[0], (*catalogue)[1]);
  const PublishedEmbeddedToolContract& c = (*catalogue)[0];
  EXPECT_EQ(c.tool_id, "calc");
  EXPECT_EQ(c.timeout_ms, 1000u);
  EXPECT_EQ(c.complexity_policy.class_, "linear");
  EXPECT_EQ(c.complexity_policy.max_json_nodes, 256u);
  EXPECT_EQ(c.deadline_policy, (PublishedDeadlinePolicy{"soft", 500, true}));
  EXPECT_EQ(c.preconditions, std::vector<std::string>{"exists args.x"});
  // The input has type before properties; the compact text has them in name order, so this
  // compares content and not the source spelling.
  EXPECT_EQ(json::to_compact_string(c.args_schema), R"({"properties":{"x":{"type":"number"}},"type":"object"})");

  // A single contract is read here without the catalogue's outer array.
  const auto single = PublishedEmbeddedToolContract::deserialize(kContractArray);
  ASSERT_TRUE(single.has_value()) << single.error().message();
  EXPECT_EQ(*single, c);
  EXPECT_TRUE(read_embedded_tool_catalogue("[]")->empty());
  EXPECT_TRUE(read_embedded_tool_catalogue(" [ ] ")->empty());
}

TEST(EmbeddedToolCatalogueTest, RefusalsCarryTheirPositions) {
  // Columns count bytes from 1 up to where reading stopped; column 0 means that nothing was
  // consumed. In [["v1","calc"]] the brackets take 1 and 2, "v1" 3 to 6, the comma 7, "calc" 8 to
  // 13, and the closing bracket that reveals the short length is at 14.
  struct Case {
    std::string input;
    std::string error;
  } cases[] = {
      // The unknown name ends at byte 3 of line 2.
      {"[{" + members() + ",\n\"x\":null}]",
       "unknown field `x`, expected " + std::string(kMemberList) + " at line 2 column 3"},
      {R"({"a":1})", "invalid type: map, expected a sequence at line 1 column 0"},
      {R"("x")", R"(invalid type: string "x", expected a sequence at line 1 column 3)"},
      {"[5]", "invalid type: integer `5`, expected struct PublishedEmbeddedToolContract at line 1 column 2"},
      {"[] x", "trailing characters at line 1 column 4"},
      {"[[\"v1\",\"calc\"]]",
       "invalid length 2, expected struct PublishedEmbeddedToolContract with 17 elements at line 1 column 14"},
  };
  for (const Case& c : cases) {
    const std::string error = catalogue_error(c.input);
    // Compares only as many characters as the expected text has; anything after them is not
    // checked.
    EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.input;
  }

  // A contract without deadline_policy: the position is its closing brace.
  std::string no_deadline = members();
  no_deadline = no_deadline.substr(0, no_deadline.rfind(",\"deadline_policy\""));
  const std::string text = "[\n{" + no_deadline + "\n}]";
  EXPECT_EQ(catalogue_error(text), "missing field `deadline_policy` at line 3 column 1");

  const std::string extra = "[{" + members() + ",\"notes\":\"hi\"}]";
  const std::string extra_error = catalogue_error(extra);
  // The position is cut off because its column depends on the length of members().
  EXPECT_EQ(extra_error.substr(0, extra_error.find(" at line")),
            "unknown field `notes`, expected " + std::string(kMemberList));

  const std::string twice = R"([{"tool_id":"a","tool_id":"b"}])";
  // The second name spans columns 17 to 25, and the error comes as soon as it has been read. That
  // is why the duplicate is reported although most required members are missing too.
  EXPECT_EQ(catalogue_error(twice), "duplicate field `tool_id` at line 1 column 25");
}

TEST(EmbeddedToolCatalogueTest, MemberKindsAndWidths) {
  auto with_timeout = [](std::string_view t) { return "[{" + members(t) + "}]"; };
  // A negative integer is an invalid value, but 1000.0 is an invalid type although it is whole.
  // 18446744073709551616 is 2^64, one too large for u64, and so is reported as floating point. In
  // array form too few elements give a length error, while extra ones give "trailing characters".
  struct Case {
    std::string input;
    std::string_view error;
  } cases[] = {
      {with_timeout("-1"), "invalid value: integer `-1`, expected u64"},
      {with_timeout("1.5"), "invalid type: floating point `1.5`, expected u64"},
      {with_timeout("1000.0"), "invalid type: floating point `1000.0`, expected u64"},
      {with_timeout(R"("1000")"), R"(invalid type: string "1000", expected u64)"},
      {with_timeout("18446744073709551616"), "invalid type: floating point `1.8446744073709552e19`, expected u64"},
      {"[{" + members("1", R"({"mode":"m","soft_deadline_ms":1,"hard_kill":false,"extra":1})") + "}]",
       "unknown field `extra`, expected one of `mode`, `soft_deadline_ms`, `hard_kill`"},
      {"[{" + members("1", R"({"mode":"m","soft_deadline_ms":1,"hard_kill":"no"})") + "}]",
       R"(invalid type: string "no", expected a boolean)"},
      {"[{" + members("1", R"(["m",1])") + "}]",
       "invalid length 2, expected struct PublishedDeadlinePolicy with 3 elements"},
      {"[{" + members("1", R"(["m",1,true,4])") + "}]", "trailing characters"},
      {"[{" + members("1", R"(["m",1,true,])") + "}]", "trailing comma"},
      {"[{" + members("1", "null") + "}]", "invalid type: null, expected struct PublishedDeadlinePolicy"},
  };
  for (const Case& c : cases) {
    const std::string error = catalogue_error(c.input);
    EXPECT_EQ(error.substr(0, error.find(" at line")), c.error) << c.input;
  }

  std::string depth = contract_object();
  const std::string bad_depth = R"("max_json_depth":8)";
  // The search text must match the builder's spelling exactly: if find fails, replace throws
  // std::out_of_range. The message names usize here, where timeout_ms gives u64.
  depth.replace(depth.find(bad_depth), bad_depth.size(), R"("max_json_depth":-1)");
  const std::string depth_error = catalogue_error("[" + depth + "]");
  EXPECT_EQ(depth_error.substr(0, depth_error.find(" at line")), "invalid value: integer `-1`, expected usize");

  std::string list = contract_object();
  const std::string codes = R"(["bad_input"])";
  // The first element is a valid string, so the refusal comes from checking the second one.
  list.replace(list.find(codes), codes.size(), R"(["ok",3])");
  const std::string list_error = catalogue_error("[" + list + "]");
  EXPECT_EQ(list_error.substr(0, list_error.find(" at line")), "invalid type: integer `3`, expected a string");

  std::string complexity_long = std::string(kContractArray);
  // Gives the six-element complexity policy a seventh element, which shows that the nested array
  // checks its own end.
  complexity_long.replace(complexity_long.find("1024]"), 5, "1024,5]");
  const std::string long_error = catalogue_error("[" + complexity_long + "]");
  EXPECT_EQ(long_error.substr(0, long_error.find(" at line")), "trailing characters");

  // Dropping the last character reopens the contract array. The added text then supplies an 18th
  // element and closes both the contract and the catalogue.
  const std::string too_many = "[" + std::string(kContractArray).substr(0, kContractArray.size() - 1) + ",1]]";
  const std::string too_many_error = catalogue_error(too_many);
  EXPECT_EQ(too_many_error.substr(0, too_many_error.find(" at line")), "trailing characters");
  const std::string trailing_comma = "[" + std::string(kContractArray).substr(0, kContractArray.size() - 1) + ",]]";
  const std::string comma_error = catalogue_error(trailing_comma);
  EXPECT_EQ(comma_error.substr(0, comma_error.find(" at line")), "trailing comma");
}

TEST(EmbeddedToolCatalogueTest, NestingLimitCountsFromTheOuterArray) {
  // Outer array level 1, contract level 2, args_schema level 3: a schema
  // nesting 125 more arrays reaches level 128 and is refused.
  auto nested = [](int n) { return std::string(static_cast<std::size_t>(n), '[') + std::string(static_cast<std::size_t>(n), ']'); };
  std::string ok = contract_object();
  const std::string schema = R"("args_schema":{"type":"object","properties":{"x":{"type":"number"}}})";
  std::string deep_ok = ok;
  // With 125 brackets the innermost array is at level 2 + 125 = 127, which is accepted.
  deep_ok.replace(deep_ok.find(schema), schema.size(), "\"args_schema\":" + nested(125));
  EXPECT_TRUE(read_embedded_tool_catalogue("[" + deep_ok + "]").has_value());
  std::string too_deep = ok;
  // One more bracket reaches level 128, which is refused; the two cases together pin the limit
  // from both sides.
  too_deep.replace(too_deep.find(schema), schema.size(), "\"args_schema\":" + nested(126));
  EXPECT_FALSE(read_embedded_tool_catalogue("[" + too_deep + "]").has_value());
  // Hostile input does not crash.
  EXPECT_FALSE(read_embedded_tool_catalogue(std::string(100000, '[')).has_value());
  // The escape is a lone high surrogate, which stands for no character, and the text also ends
  // before its brackets close.
  EXPECT_FALSE(read_embedded_tool_catalogue("[{\"tool_id\":\"\\ud800\"").has_value());
  // Empty text is refused, unlike "[]", which is a valid catalogue without contracts.
  EXPECT_FALSE(read_embedded_tool_catalogue("").has_value());
}

TEST(EmbeddedToolCatalogueTest, ValidatedJsonCatalogueForm) {
  const auto validated = core::parse_json_text("[" + contract_object() + "]");
  ASSERT_TRUE(validated.has_value());
  const auto decoded = decode_validated_catalogue(*validated);
  ASSERT_TRUE(decoded.has_value()) << decoded.error().message();
  ASSERT_EQ(decoded->size(), 1u);
  EXPECT_EQ((*decoded)[0].tool_id, "calc");

  // Parsing checks only that the text is JSON, so an object passes this stage and is refused when
  // it is decoded as a catalogue.
  const auto not_a_list = core::parse_json_text(R"({"tool_id":"calc"})");
  ASSERT_TRUE(not_a_list.has_value());
  const auto refused = decode_validated_catalogue(*not_a_list);
  ASSERT_FALSE(refused.has_value());
  // The refusal arrives as a port error with a kind and a code, but its message keeps the wording
  // and position that reading an object directly from text gives.
  EXPECT_EQ(refused.error().kind(), core::PortErrorKind::Internal);
  EXPECT_EQ(refused.error().code(), "validated_json_decode_failed");
  EXPECT_EQ(refused.error().message(), "invalid type: map, expected a sequence at line 1 column 0");
}

}  // namespace
}  // namespace pellrun::contracts
