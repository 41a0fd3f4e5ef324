#include "reasoning/enrichment_prompts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/parser.h"

namespace pellrun::reasoning {
namespace {

using Names = std::vector<std::string>;
using Kind = OperationDecision::Kind;

const Names kHelpers = {"pari_gcd", "pari_factor", "sympy_solve"};

json::Value parse(std::string_view text) { return *json::parse(text); }

TEST(EnrichmentPromptsTest, Summaries) {
  EXPECT_EQ(blueprint_summary(parse(R"({"strategy":3,"steps":[{"goal":["x"]}],"math_signature":{"domain":"algebra"}})")),
            R"({"first_step_goal":["x"],"math_signature":{"domain":"algebra"},"normalized_goal":null,"strategy":3})");
  EXPECT_EQ(blueprint_summary(parse(R"({"steps":{}})")),
            R"({"first_step_goal":null,"math_signature":null,"normalized_goal":null,"strategy":null})");
  const PlannerRequest request{"p", "Solve x.", "algebra"};
  const std::string prompt = render_relation_ir_prompt(
      request, parse(R"({"steps":[{"goal":"a"},{"goal":7},{},{"goal":""},{"goal":"e"}],"strategy":"s"})"),
      Names{"sympy_solve"});
  EXPECT_TRUE(prompt.starts_with("Return one compact public MathRelationIRV1 JSON object only."));
  EXPECT_NE(prompt.find("Downstream CAS capabilities: sympy_solve. Shape: {\"schema_version\""), std::string::npos);
  EXPECT_TRUE(prompt.ends_with(
      "\nProblem:\nSolve x.\nBlueprint summary:\n"
      R"({"math_signature":null,"normalized_goal":null,"step_goals":["a",""],"strategy":"s"})"));
}

TEST(EnrichmentPromptsTest, ChoicePrompts) {
  const std::string op = render_operation_choice_prompt(Names{"sympy_solve", "pari_factor"}, "P?", "{}");
  EXPECT_NE(op.find(R"(Available operation branches: [{"mapped_helper":"sympy_solve","meaning":)"), std::string::npos);
  EXPECT_NE(op.find(R"("operation":"integer_factorization"}]; always also allowed: proof_only, unsupported.)"),
            std::string::npos);
  EXPECT_TRUE(op.ends_with("tool arguments.\nProblem:\nP?\nBlueprint summary:\n{}"));

  const PlannerRequest request{"p", "Factor 91.", "number_theory"};
  const std::string helper = render_helper_choice_prompt(request, parse("{}"), Names{"pari_gcd", "pari_factor"});
  EXPECT_NE(helper.find(R"(Available choices: ["none", "pari_gcd", "pari_factor"]. Tool menu: [{"choice":"pari_gcd",)"),
            std::string::npos);
  EXPECT_NE(helper.find(R"({"choice":"none|pari_gcd|pari_factor","confidence":0.0,)"), std::string::npos);
  EXPECT_TRUE(helper.ends_with(
      "\nProblem:\nFactor 91.\nBlueprint summary:\n"
      R"({"first_step_goal":null,"math_signature":null,"normalized_goal":null,"strategy":null})"));
  EXPECT_TRUE(kHelperChoiceReviewNote.starts_with("\nReview instruction: "));
  EXPECT_TRUE(kRelationIrReviewNote.ends_with("return target.kind=\"unsupported\"."));
}

TEST(EnrichmentPromptsTest, OperationChoiceReader) {
  const std::pair<const char*, OperationDecision> cases[] = {
      {R"({"operation":"none","confidence":0.9})", {Kind::NoTool, {}}},
      {R"({"operation":"proof_only"})", {Kind::NoTool, {}}},
      {R"({"operation":"none","confidence":0.2})", {Kind::Undecided, {}}},
      {R"({"operation":3,"choice":"gcd"})", {Kind::Undecided, {}}},
      {R"({"choice":" gcd "})", {Kind::Helper, "pari_gcd"}},
      {R"({"operation":"GCD"})", {Kind::Undecided, {}}},
      {R"({"operation":"factor","confidence":0.25})", {Kind::Helper, "pari_factor"}},
      {R"({"operation":"roots","confidence":1.0})", {Kind::Helper, "sympy_solve"}},
      {R"({"operation":"roots","confidence":1.01})", {Kind::Undecided, {}}},
      {R"({"operation":"roots","confidence":"high"})", {Kind::Helper, "sympy_solve"}},
      {R"({"operation":"symbolic_expression"})", {Kind::Undecided, {}}},  // sympy_simplify not offered
      {R"({"operation":"unsupported"})", {Kind::Undecided, {}}},
      {R"({"operation":"gcd","public_rationale_summary":"my chain_of_thought"})", {Kind::Undecided, {}}},
      {"```json\n{\"operation\":\"gcd\"}\n```", {Kind::Helper, "pari_gcd"}},
      {R"({"operation":"gcd"} extra)", {Kind::Undecided, {}}},
      {"[\"gcd\"]", {Kind::Undecided, {}}},
      {"", {Kind::Undecided, {}}},
  };
  for (const auto& [reply, expected] : cases) EXPECT_EQ(parse_operation_choice(reply, kHelpers), expected) << reply;
}

TEST(EnrichmentPromptsTest, HelperChoiceReader) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {R"({"choice":"sympy_solve","confidence":0.1})", std::nullopt},
      {R"({"choice":"sympy_solve","confidence":-0.5})", std::nullopt},
      {R"({"choice":"sympy_solve"})", "sympy_solve"},
      {R"({"capability":" pari_gcd "})", "pari_gcd"},
      {R"({"choice":null,"capability":"pari_gcd"})", std::nullopt},
      {R"({"choice":"proof_only"})", std::nullopt},
      {R"({"choice":"none"})", std::nullopt},
      {R"({"choice":"sympy_simplify"})", std::nullopt},
      {R"({"choice":"Pari_gcd"})", std::nullopt},
      {R"({"choice":"pari_gcd","Final_Answer":1})", std::nullopt},
  };
  for (const auto& [reply, expected] : cases) EXPECT_EQ(parse_exact_helper_choice(reply, kHelpers), expected) << reply;
}

}  // namespace
}  // namespace pellrun::reasoning
