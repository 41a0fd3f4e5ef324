/*
 * Tests the functions that work on a blueprint before any step rules apply: reading text into an
 * object, reading the exact math signature, naming the domains, printing diagnostics and deriving
 * the identity. The readers return either a value or a list of findings, so the refusal tests look
 * at the number, code and message of those findings. The identity tests depend on the compact JSON
 * form, because equal content must give equal text before it is hashed.
 */
#include "reasoning/blueprint/blueprint.h"

#include <gtest/gtest.h>

#include "blueprint_fixture.h"
#include "json/writer.h"

namespace pellrun::reasoning {
namespace {

using testing::parse_or_die;

TEST(BlueprintTest, ParseAcceptsOneObjectWithSurroundingWhiteSpace) {
  auto ok = parse_blueprint_json(" \n\t{\"a\":1}\r\n  \n");
  ASSERT_TRUE(ok.has_value());
  EXPECT_TRUE(ok->is_object());
}

TEST(BlueprintTest, ParseRefusesTrailingTextAsOneInvalidJsonFinding) {
  auto bad = parse_blueprint_json("{\"a\":1} x");
  ASSERT_FALSE(bad.has_value());
  ASSERT_EQ(bad.error().size(), 1u);
  EXPECT_EQ(bad.error()[0].code, BlueprintDiagnosticCode::InvalidJson);
  // Text that does not parse has no steps yet, so the finding names none.
  EXPECT_FALSE(bad.error()[0].step.has_value());
  // Checks that the parser's position reaches the message, without fixing the rest of its wording.
  EXPECT_NE(bad.error()[0].message.find("line 1"), std::string::npos);
}

TEST(BlueprintTest, ParseRefusesNonObjects) {
  // All four are well-formed JSON, so the code is InvalidShape; InvalidJson is kept for text that
  // the parser refuses.
  for (const char* text : {"[1,2]", "\"plan\"", "3", "null"}) {
    auto bad = parse_blueprint_json(text);
    ASSERT_FALSE(bad.has_value()) << text;
    ASSERT_EQ(bad.error().size(), 1u);
    EXPECT_EQ(format_diagnostic(bad.error()[0]), "InvalidShape: SolutionBlueprintV1 must be a JSON object");
  }
}

TEST(BlueprintTest, ParseKeepsTheLastOfARepeatedMember) {
  auto ok = parse_blueprint_json(R"({"revision":0,"revision":7})");
  ASSERT_TRUE(ok.has_value());
  EXPECT_EQ(ok->find("revision")->as_u64(), 7u);
}

TEST(BlueprintTest, ParseRefusesTheHundredTwentyEighthLevel) {
  // The two codes show which layer refused. With 127 nested arrays the text parses and is turned
  // down for not being an object; with 128 the parser itself gives up. Neither can succeed, so
  // error() is read without a check.
  std::string deep127 = std::string(127, '[') + std::string(127, ']');
  std::string deep128 = std::string(128, '[') + std::string(128, ']');
  EXPECT_EQ(parse_blueprint_json(deep127).error()[0].code, BlueprintDiagnosticCode::InvalidShape);
  EXPECT_EQ(parse_blueprint_json(deep128).error()[0].code, BlueprintDiagnosticCode::InvalidJson);
}

TEST(BlueprintTest, MathSignatureReadsBothDomainForms) {
  EXPECT_EQ(parse_exact_math_signature(parse_or_die(R"({"domain":"number_theory"})")).value(),
            MathDomain::NumberTheory);
  // The domain may also be an object whose single key is the label, with null as its value.
  EXPECT_EQ(parse_exact_math_signature(parse_or_die(R"({"domain":{"number_theory":null}})")).value(),
            MathDomain::NumberTheory);
  // The topic may be absent, null or a string, and has no effect on the domain returned.
  EXPECT_EQ(parse_exact_math_signature(parse_or_die(R"({"domain":"general","topic":null})")).value(),
            MathDomain::General);
  EXPECT_EQ(parse_exact_math_signature(parse_or_die(R"({"domain":"ode","topic":"linear"})")).value(), MathDomain::Ode);
}

TEST(BlueprintTest, MathSignatureFailuresGiveOneFindingEach) {
  // Labels match exactly, with no change of case and no space for an underscore. The object form
  // takes one key only, a topic must be a string or null, and a member other than these two is
  // refused.
  for (const char* text : {
           R"({"domain":"Number_Theory"})",
           R"({"domain":"number theory"})",
           R"({"domain":3})",
           R"({"domain":{"algebra":null,"geometry":null}})",
           R"({"topic":"x"})",
           R"({"domain":"algebra","topic":3})",
           R"({"domain":"algebra","subdomain":"x"})",
       }) {
    auto bad = parse_exact_math_signature(parse_or_die(text));
    ASSERT_FALSE(bad.has_value()) << text;
    ASSERT_EQ(bad.error().size(), 1u);
    EXPECT_EQ(bad.error()[0].code, BlueprintDiagnosticCode::InvalidMathSignature);
    // Only the common beginning is compared, since the rest may differ with the cause.
    EXPECT_TRUE(bad.error()[0].message.starts_with("math_signature must contain exactly one exact domain label: "))
        << bad.error()[0].message;
  }
}

TEST(BlueprintTest, DomainNamesInDeclaredOrder) {
  const auto& all = all_math_domains();
  ASSERT_EQ(all.size(), 19u);
  EXPECT_EQ(math_domain_wire_label(all.front()), "algebra");
  EXPECT_EQ(math_domain_wire_label(all.back()), "general");
  // The variant name is a second spelling beside the wire label: the same domain is written "ode"
  // in a signature.
  EXPECT_EQ(math_domain_variant_name(MathDomain::Ode), "ODE");
  EXPECT_EQ(math_domain_variant_name(MathDomain::Pde), "PDE");
  EXPECT_EQ(math_domain_wire_label(MathDomain::DifferentialGeometry), "differential_geometry");
  EXPECT_EQ(json::to_compact_string(json::to_value(MathDomain::LinearAlgebra)), "\"linear_algebra\"");
}

TEST(BlueprintTest, DiagnosticPrintedForms) {
  EXPECT_EQ(format_diagnostic({BlueprintDiagnosticCode::DuplicateStepId, "solve", "step_id solve is duplicated"}),
            "DuplicateStepId step=solve: step_id solve is duplicated");
  // Without a step, the " step=" part is left out entirely.
  EXPECT_EQ(format_diagnostic({BlueprintDiagnosticCode::InvalidBudget, std::nullopt, "m"}), "InvalidBudget: m");
  auto lifecycle = BlueprintDiagnostic::lifecycle_identity_mismatch("x");
  EXPECT_EQ(format_diagnostic(lifecycle), "LifecycleIdentityMismatch: x");
  EXPECT_EQ(format_diagnostic_list({lifecycle, {BlueprintDiagnosticCode::UnknownField, "a", "b"}}),
            (std::vector<std::string>{"LifecycleIdentityMismatch: x", "UnknownField step=a: b"}));
}

TEST(BlueprintTest, IdentityIsStableAcrossMemberOrderAndTracksEveryValue) {
  // a and b hold the same values in a different member order, both at the top and inside the step.
  // c differs from b only in its revision, 1 instead of 0.
  const auto a = parse_or_die(R"({"revision":0,"blueprint_id":"bp","steps":[{"b":1,"a":2}]})");
  const auto b = parse_or_die(R"({"steps":[{"a":2,"b":1}],"blueprint_id":"bp","revision":0})");
  const auto c = parse_or_die(R"({"steps":[{"a":2,"b":1}],"blueprint_id":"bp","revision":1})");
  const std::string id = blueprint_identity(a);
  EXPECT_EQ(id, blueprint_identity(b));
  EXPECT_NE(id, blueprint_identity(c));
  // The 7 characters of the prefix plus 32 hex digits written without dashes.
  ASSERT_EQ(id.size(), 39u);
  EXPECT_TRUE(id.starts_with("uuidv5:"));
  // Skipping the prefix, digit 12 of a UUID holds the version and digit 16 the variant, counted
  // from zero.
  EXPECT_EQ(id[7 + 12], '5');  // version nibble
  EXPECT_TRUE(std::string("89ab").find(id[7 + 16]) != std::string::npos);  // variant 10xx
}

TEST(BlueprintTest, IdentityMatchesTheVersionFiveUuidOfTheCompactText) {
  // Reference values from an independent RFC 4122 implementation.
  EXPECT_EQ(blueprint_identity(json::Value(json::Object{})), "uuidv5:56bd00e89408567fb0ccaab82ef285b4");
  // The spaces in the input do not count: the hashed text is {"a":[1,"x"]}.
  EXPECT_EQ(blueprint_identity(parse_or_die(R"({ "a" : [1, "x"] })")), "uuidv5:b30c949ccd3356c6a49a0c7b4b465eb7");
}

}  // namespace
}  // namespace pellrun::reasoning
