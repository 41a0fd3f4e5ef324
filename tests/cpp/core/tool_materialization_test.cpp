/*
 * Checks two gates around turning a plan into tool arguments: one on the request's identity and
 * one on the finished result. Each gate reports the first rule that is broken, so the tables
 * include inputs that break two rules at once and fix which error wins. For a result the order is
 * reason length, argument size, then readiness and the shape of the arguments. For a request it is
 * invocation, capability, then the hashes. Small helpers build the values that the rows then vary.
 */
#include "core/tool_materialization.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/validated_json.h"

namespace pellrun::core {
namespace {

// Wraps JSON text in a handle. Callers must pass text that parses, because the value is
// dereferenced right after the check.
ValidatedJson json_text(std::string text) {
  auto parsed = parse_json_text(std::move(text));
  EXPECT_TRUE(parsed.has_value());
  return *parsed;
}

// A compact object {"a":"xx..."} of exactly `bytes` bytes.
ValidatedJson object_of_size(std::size_t bytes) {
  // The wrapper takes 8 bytes, six before the filler and two after, so 16384 gives 16376 letters.
  // The size must be at least 8, or the unsigned subtraction would wrap.
  const std::string text = "{\"a\":\"" + std::string(bytes - 8, 'x') + "\"}";
  EXPECT_EQ(text.size(), bytes);
  return json_text(text);
}

// Builds a result that is not ready, with or without arguments. The byte count agrees with the
// arguments, so a row with small ones is refused for their presence and not for their size.
ToolArgumentMaterialization unresolved(MaterializationReadiness readiness, std::optional<ValidatedJson> arguments) {
  ToolArgumentMaterialization m;
  m.readiness = readiness;
  m.arguments = std::move(arguments);
  // Reads the member, not the parameter, whose value has just been moved out.
  m.argument_bytes = m.arguments ? static_cast<std::uint32_t>(m.arguments->length()) : 0;
  m.reason = "unresolved_optional_input";
  return m;
}

// The code of the check's error, or "" on success.
std::string outcome(const ToolArgumentMaterialization& m) {
  // Success maps to an empty string so that one column in the table can stand for both outcomes.
  auto result = validate_materialized_arguments(m);
  return result ? std::string() : result.error().code();
}

TEST(MaterializedArgumentsTest, RowsInOrder) {
  struct Case {
    const char* name;
    ToolArgumentMaterialization materialization;
    std::string code;
  };
  // Breaks two rules, with 16385 bytes of arguments and a reason of 1025 characters, so the code
  // shows which is checked first. The bound on the reason is 1024.
  ToolArgumentMaterialization long_reason = ToolArgumentMaterialization::ready(object_of_size(16385), "");
  long_reason.reason = std::string(1025, 'r');
  ToolArgumentMaterialization reason_at_bound = ToolArgumentMaterialization::ready(json_text("{}"), "");
  reason_at_bound.reason = std::string(1024, 'r');
  ToolArgumentMaterialization count_too_large = ToolArgumentMaterialization::ready(json_text("{}"), "r");
  // The text is still the two bytes {}, so only the carried count can exceed the bound of 16384.
  count_too_large.argument_bytes = 16385;
  ToolArgumentMaterialization count_at_bound = ToolArgumentMaterialization::ready(json_text("{}"), "r");
  count_at_bound.argument_bytes = 16384;
  // Set by hand because ready() is given an argument text; this leaves a Ready result with no
  // arguments at all.
  ToolArgumentMaterialization ready_without_arguments;
  ready_without_arguments.readiness = MaterializationReadiness::Ready;

  // Both limits are inclusive, so each is tried at the bound and one above it. The row with a JSON
  // string holds text that looks like an object but decodes to a string, which the shape check
  // must refuse. An unresolved result may not carry arguments of any shape, not even an empty
  // object.
  const std::vector<Case> cases = {
      {"reason over the bound is checked first", long_reason, "materialization_reason_too_large"},
      {"reason at the bound", reason_at_bound, ""},
      {"carried count over the bound", count_too_large, "materialized_arguments_too_large"},
      {"carried count at the bound", count_at_bound, ""},
      {"text at the bound", ToolArgumentMaterialization::ready(object_of_size(16384), "r"), ""},
      {"text over the bound", ToolArgumentMaterialization::ready(object_of_size(16385), "r"),
       "materialized_arguments_too_large"},
      {"unresolved with an object", unresolved(MaterializationReadiness::UnresolvedRequired, json_text("{}")),
       "unresolved_materialization_has_arguments"},
      {"optional with arguments", unresolved(MaterializationReadiness::UnresolvedOptional, json_text("[1]")),
       "unresolved_materialization_has_arguments"},
      {"unresolved required without arguments", unresolved(MaterializationReadiness::UnresolvedRequired, {}), ""},
      {"unresolved optional without arguments", unresolved(MaterializationReadiness::UnresolvedOptional, {}), ""},
      {"ready without arguments", ready_without_arguments, "materialization_missing_arguments"},
      {"ready with an array", ToolArgumentMaterialization::ready(json_text("[]"), "r"),
       "materialization_arguments_not_object"},
      {"ready with a string", ToolArgumentMaterialization::ready(json_text("\"{}\""), "r"),
       "materialization_arguments_not_object"},
      {"ready with an empty object", ToolArgumentMaterialization::ready(json_text("{}"), "r"), ""},
      {"ready with arguments", ToolArgumentMaterialization::ready(json_text(R"({"x": [1, 2], "y": null})"), "r"), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(outcome(c.materialization), c.code) << c.name;
}

TEST(MaterializedArgumentsTest, AWrongCarriedCountDoesNotHideOversizedArguments) {
  // ready() fills in the count itself, so it is overwritten below to disagree with the text. The
  // check must measure the 20000 bytes and not rely on the carried 2.
  ToolArgumentMaterialization m = ToolArgumentMaterialization::ready(object_of_size(20000), "r");
  m.argument_bytes = 2;  // understated by the materializer
  auto result = validate_materialized_arguments(m);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().kind(), PortErrorKind::InvalidInput);
  EXPECT_EQ(result.error().code(), "materialized_arguments_too_large");
  EXPECT_EQ(result.error().message(), "materialized arguments exceed the request bound");

  // An unresolved result with understated oversized arguments hits the bound
  // before the readiness rule.
  ToolArgumentMaterialization unresolved_big =
      unresolved(MaterializationReadiness::UnresolvedRequired, object_of_size(16385));
  // The helper stored the true 16385, which would trip the bound through the count alone; zero
  // leaves the measured length as the one thing that can.
  unresolved_big.argument_bytes = 0;
  EXPECT_EQ(outcome(unresolved_big), "materialized_arguments_too_large");
}

TEST(MaterializedArgumentsTest, MessagesAndKinds) {
  struct Case {
    ToolArgumentMaterialization materialization;
    std::string message;
  };
  // Only the reason is set. Its length is checked before the readiness and the arguments, so their
  // default values do not matter.
  ToolArgumentMaterialization long_reason;
  long_reason.reason = std::string(2000, 'r');
  ToolArgumentMaterialization missing;
  missing.readiness = MaterializationReadiness::Ready;
  // Pairs each failure with its exact wording, as the table of codes does not look at messages.
  // The wording for oversized arguments is checked in the test before this one.
  const std::vector<Case> cases = {
      {long_reason, "materialization reason exceeds the public bound"},
      {unresolved(MaterializationReadiness::UnresolvedOptional, json_text("{}")),
       "unresolved materialization cannot carry executable arguments"},
      {missing, "ready materialization has no argument object"},
      {ToolArgumentMaterialization::ready(json_text("[]"), "r"), "tool arguments must be a JSON object"},
  };
  for (const Case& c : cases) {
    auto result = validate_materialized_arguments(c.materialization);
    ASSERT_FALSE(result.has_value()) << c.message;
    EXPECT_EQ(result.error().kind(), PortErrorKind::InvalidInput);
    EXPECT_EQ(result.error().message(), c.message);
  }
}

TEST(MaterializedArgumentsTest, ArgumentsThatDoNotDecodePassTheDecoderErrorOn) {
  // A handle's text is well formed but may nest deeper than the reader
  // accepts; the check passes the decoder's refusal on.
  const std::string deep = std::string(128, '[') + std::string(128, ']');
  // At 256 bytes the text is far below the size bound, so the check gets as far as decoding it,
  // and depth is what makes it fail.
  auto too_deep = encode_json_text(deep);
  ASSERT_TRUE(too_deep.has_value()) << too_deep.error().display();
  auto result = validate_materialized_arguments(ToolArgumentMaterialization::ready(*too_deep, "r"));
  ASSERT_FALSE(result.has_value());
  // A refusal by the decoder is reported as Internal, unlike the rules above, which report invalid
  // input.
  EXPECT_EQ(result.error().kind(), PortErrorKind::Internal);
  EXPECT_EQ(result.error().code(), "validated_json_decode_failed");
  // Searches for a fragment, so other detail in the decoder's message may vary.
  EXPECT_NE(result.error().message().find("recursion limit exceeded"), std::string::npos);
}

TEST(MaterializedArgumentsTest, ReadyCountsTheMeasuredLength) {
  const ToolArgumentMaterialization m = ToolArgumentMaterialization::ready(json_text(R"({"a": 1})"), "why");
  EXPECT_EQ(m.readiness, MaterializationReadiness::Ready);
  // Compared with the handle's own length and not with a literal number, so the test holds whether
  // or not the space after the colon is kept.
  EXPECT_EQ(m.argument_bytes, m.arguments->length());
  EXPECT_EQ(m.reason, "why");
}

// The names match the enumerators letter for letter, so a changed spelling on the function's side
// fails here.
TEST(MaterializationReadinessTest, DisplayNamesAreTheVariantNames) {
  EXPECT_EQ(materialization_readiness_name(MaterializationReadiness::Ready), "Ready");
  EXPECT_EQ(materialization_readiness_name(MaterializationReadiness::UnresolvedOptional), "UnresolvedOptional");
  EXPECT_EQ(materialization_readiness_name(MaterializationReadiness::UnresolvedRequired), "UnresolvedRequired");
}

const std::string kHash(64, 'c');

// A request that passes the identity check. It is built afresh for each row, so one row's change
// cannot reach the next. One hash is in capitals, which shows that either case is accepted.
ToolMaterializationRequest valid_request() {
  return ToolMaterializationRequest{
      .invocation_id = "call-1",
      .capability = "sympy_solve",
      .plan_schema_hash = kHash,
      .capability_schema_hash = std::string(64, 'D'),
      .capability_contract_hash = kHash,
      .plan = json_text("{}"),
  };
}

TEST(MaterializationIdentityTest, RowsInOrder) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing; kHash has namespace
    // scope and needs no capture.
    void (*change)(ToolMaterializationRequest&);
    std::string code;
    std::string message;
  };
  // Rows change a single field of the valid request, except the two on order, which break two
  // fields and expect the error of the one checked earlier. White space at the ends of a
  // capability is refused and not trimmed, and a hash of 63 digits and a space fails though it has
  // 64 characters.
  const std::vector<Case> cases = {
      {"valid", [](ToolMaterializationRequest&) {}, "", ""},
      {"empty invocation", [](ToolMaterializationRequest& r) { r.invocation_id = std::string(""); },
       "materialization_invocation_missing", "materialization invocation identity is required"},
      {"invocation of spaces", [](ToolMaterializationRequest& r) { r.invocation_id = std::string("  \u3000"); },
       "materialization_invocation_missing", "materialization invocation identity is required"},
      {"invocation checked before capability",
       [](ToolMaterializationRequest& r) {
         r.invocation_id = std::string(" ");
         r.capability = std::string("");
       },
       "materialization_invocation_missing", "materialization invocation identity is required"},
      {"capability with spaces at the ends", [](ToolMaterializationRequest& r) { r.capability = std::string(" sum "); },
       "materialization_capability_invalid", "materialization capability must be a non-whitespace name"},
      {"capability with inner space", [](ToolMaterializationRequest& r) { r.capability = std::string("a b"); },
       "materialization_capability_invalid", "materialization capability must be a non-whitespace name"},
      {"capability with unicode space", [](ToolMaterializationRequest& r) { r.capability = std::string("a\u00a0b"); },
       "materialization_capability_invalid", "materialization capability must be a non-whitespace name"},
      {"empty capability", [](ToolMaterializationRequest& r) { r.capability = std::string(""); },
       "materialization_capability_invalid", "materialization capability must be a non-whitespace name"},
      {"plan hash with prefix", [](ToolMaterializationRequest& r) { r.plan_schema_hash = "sha256:" + kHash; },
       "materialization_plan_schema_hash_invalid", "plan_schema_hash must be a 64-character hexadecimal hash"},
      {"capability schema hash short",
       [](ToolMaterializationRequest& r) { r.capability_schema_hash = std::string(63, 'a') + " "; },
       "materialization_capability_schema_hash_invalid",
       "capability_schema_hash must be a 64-character hexadecimal hash"},
      {"contract hash empty", [](ToolMaterializationRequest& r) { r.capability_contract_hash = std::string(""); },
       "materialization_capability_contract_hash_invalid",
       "capability_contract_hash must be a 64-character hexadecimal hash"},
      {"plan hash checked before the others",
       [](ToolMaterializationRequest& r) {
         // Neither value is a hash, so getting the plan hash error proves that it is looked at
         // before the contract hash.
         r.plan_schema_hash = std::string("x");
         r.capability_contract_hash = std::string("y");
       },
       "materialization_plan_schema_hash_invalid", "plan_schema_hash must be a 64-character hexadecimal hash"},
  };
  for (const Case& c : cases) {
    ToolMaterializationRequest request = valid_request();
    c.change(request);
    auto result = validate_materialization_identity(request);
    // An empty code marks a row that must pass. It has no error to read, so the rest of the loop
    // is skipped.
    if (c.code.empty()) {
      EXPECT_TRUE(result.has_value()) << c.name;
      continue;
    }
    // Fatal, because the lines below read the error, which is there only when the check has
    // refused the request.
    ASSERT_FALSE(result.has_value()) << c.name;
    EXPECT_EQ(result.error().kind(), PortErrorKind::InvalidInput) << c.name;
    EXPECT_EQ(result.error().code(), c.code) << c.name;
    EXPECT_EQ(result.error().message(), c.message) << c.name;
  }
}

}  // namespace
}  // namespace pellrun::core
