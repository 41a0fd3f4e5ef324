#include "orchestrator/verification/layer_decision.h"

#include <gtest/gtest.h>

#include <string_view>

#include "orchestrator/verification/problem_families.h"
#include "orchestrator/verification/public_problem.h"

namespace pellrun::orchestrator {
namespace {

TEST(LayerDecisionTest, LayerLabelsInOrder) {
  const std::string_view labels[] = {"toolgate", "deterministic_public", "numeric", "sympy", "z3", "lean4", "llm"};
  for (std::size_t i = 0; i < std::size(labels); ++i) {
    EXPECT_EQ(verifier_layer_label(static_cast<VerifierLayer>(i)), labels[i]);
  }
}

TEST(PublicProblemTest, FormsShareByteOffsets) {
  const PublicProblem problem("Angle C is 30\u00b0. What IS x? [ANS] [ANS]");
  EXPECT_EQ(problem.lowered(), "angle c is 30\u00b0. what is x? [ans] [ans]");
  EXPECT_EQ(problem.normalised(), "anglecis30\u00b0whatisx?ansans");
  EXPECT_TRUE(problem.says("what is"));
  EXPECT_FALSE(problem.says("What"));
  EXPECT_TRUE(problem.normalised_has("whatisx?"));
  const PublicProblem marked("**Angle C** is $30^\\circ$.");
  EXPECT_EQ(marked.unmarked(), "Angle C is 30^\\circ.");
  EXPECT_EQ(marked.unmarked_lowered(), "angle c is 30^\\circ.");
  EXPECT_EQ(problem.answer_blanks(), 2u);
  EXPECT_TRUE(contains("abc", ""));
  EXPECT_FALSE(contains("", "a"));
}

TEST(PublicProblemTest, ReadsAsAFamilyOnceAndAsTheFamilyReads) {
  const PublicProblem problem("What is 2 + 3*4?");
  for (ProblemFamily family : problem_families()) {
    const std::optional<TemplateMatch>& reading = problem.read_as(family);
    EXPECT_EQ(&problem.read_as(family), &reading) << family_name(family);
    const std::optional<TemplateMatch> fresh = read_as_family(family, problem);
    ASSERT_EQ(reading.has_value(), fresh.has_value()) << family_name(family);
    if (reading) {
      EXPECT_EQ(reading->captures().size(), fresh->captures().size()) << family_name(family);
    }
  }
  const NumericValue* value = problem.read_as(ProblemFamily::PublicArithmetic)->value_of("value");
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->approx, 14.0);
}

}  // namespace
}  // namespace pellrun::orchestrator
