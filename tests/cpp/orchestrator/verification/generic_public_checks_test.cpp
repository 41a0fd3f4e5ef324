/*
 * Tests the table of generic checks and the dispatcher that walks it. A request is offered to the
 * checks in table order, and the first one that applies settles the verdict, so the order is part
 * of the behaviour. A decision names its check in the evidence field, which lets the cases tell
 * which check answered as well as what it said.
 */
#include "orchestrator/verification/generic_public_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "check_verdict.h"

namespace pellrun::orchestrator {
namespace {

using testing::request;
using testing::verdict;

TEST(GenericPublicChecksTest, TableOrder) {
  const std::vector<std::string_view> expected = {
      "generic.public_arithmetic",         "generic.rotation_rate",
      "generic.trig_double_angle",         "generic.trig_cos_sum_roots",
      "generic.compound_upper_bound_inequality", "generic.symbolic_two_point_slope",
      "generic.percent_higher_base_value", "generic.linear_table_equation",
      "generic.linear_system_solution",    "generic.public_structural_formula",
  };
  std::vector<std::string_view> ids;
  for (const GenericCheckEntry& entry : generic_check_table()) ids.push_back(entry.id);
  // Comparing whole vectors fixes both order and count, so a new check must also be entered here
  // at its place.
  EXPECT_EQ(ids, expected);
}

struct DispatchCase {
  std::string_view problem;
  std::string_view candidate;
  std::string_view expected;   // "pass", "fail" or "none"
  std::string_view deciding;   // the check id, empty for none
};

// The wrong answer 20 comes from working left to right, (2 + 3) * 4, while precedence gives 14.
// For the fan, 360 / 30 = 12 degrees per second and 180 / 12 = 15 seconds.
TEST(GenericPublicChecksTest, FirstApplicableCheckDecides) {
  const DispatchCase cases[] = {
      {"What is 2 + 3*4?", "14", "pass", "generic.public_arithmetic"},
      {"What is 2 + 3*4?", "20", "fail", "generic.public_arithmetic"},
      // Also a linear system, but the arithmetic evaluates and comes first.
      {"Linear system: what is 2+2?", "4", "pass", "generic.public_arithmetic"},
      // The arithmetic check does not apply, so the next checks run.
      {"Solve the linear system:\nx+y=2\nx-y=0\nx = [ANS], y = [ANS]", R"({"x":1,"y":1})", "pass",
       "generic.linear_system_solution"},
      {"A fan makes one complete revolution every 30 seconds. How many degrees does it turn per second, and how "
       "long does it take to turn 180 degrees?",
       "[12, 15]", "pass", "generic.rotation_rate"},
      {"Capitals of Europe: name one.", R"("Paris")", "none", ""},
      {"", "1", "none", ""},
  };
  for (const DispatchCase& c : cases) {
    const std::optional<LayerDecision> decision = generic_public_checks(request(c.problem, c.candidate));
    EXPECT_EQ(verdict(decision), c.expected) << c.problem;
    // Without a decision there are no fields to read, and the verdict comparison above has already
    // covered that case.
    if (!decision) continue;
    EXPECT_EQ(decision->evidence, std::string(c.deciding)) << c.problem;
    EXPECT_EQ(decision->layer, VerifierLayer::DeterministicPublic);
    EXPECT_TRUE(decision->authoritative);
    EXPECT_TRUE(decision->evidence_refs.empty());
    EXPECT_TRUE(decision->summary.starts_with("Generic public")) << decision->summary;
  }
}

// The slope is (3(A + H) + 2 - (3A + 2)) / H = 3H / H = 3, so the symbols cancel and a plain
// number is the right answer.
TEST(GenericPublicChecksTest, CapitalLettersInPhrasesMatch) {
  EXPECT_EQ(verdict(generic_public_checks(request("WHAT IS 6*7?", "42"))), "pass");
  EXPECT_EQ(verdict(generic_public_checks(request(
                "FIND THE SLOPE OF THE LINE PASSING THROUGH THE POINTS (A, 3A + 2) AND (A + H, 3(A + H) + 2).", "3"))),
            "pass");
}

}  // namespace
}  // namespace pellrun::orchestrator
