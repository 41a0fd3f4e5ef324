// Triangle ABC with angle B twice angle A and angle C d degrees more than
// angle A: the wordings its template reads and decides, and those it
// leaves to the model verifier.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "cpp/orchestrator/verification/check_verdict.h"
#include "orchestrator/verification/generic_public_checks.h"

namespace pellrun::orchestrator {
namespace {

using testing::Decided;
using testing::expect_decided;
using testing::expect_withdrawn;
using testing::Withdrawn;

// The two relations and the angle sum fix one triangle: A + 2A + (A + d) = 180, so A = (180 - d) /
// 4, B = 2A and C = A + d. With d = 20 that is 160 / 4 = 40, then 80 and 60; with d = 50 it is
// 32.5, 65 and 82.5, so a triple may hold decimals. Work out the triple of a new case from the d
// in its own text, and list it in the order A, B, C whatever order the text tells the relations
// in.
TEST(TriangleAngleRelationWordings, DecidesInAWordingOfItsStatementQuestionAndBlanks) {
  // A case holds the problem text with an [ANS] mark for each blank, the triple that solves it as
  // a JSON array of strings, and a list of triples that do not. Those wrong triples break
  // different conditions. For d = 28, the triple 38, 76, 67 sums to 181, while 76, 38, 66 still
  // sums to 180 but has A and B exchanged. For d = 50, the triple 32, 64, 82 keeps B = 2A and C =
  // A + 50 and fails just on its sum of 178, so dropping the halves must not pass.
  expect_decided({
      // The blanks as a markdown table's row.
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Find the angles.\n\n"
       "| [ANS] | [ANS] | [ANS] |",
       R"(["40","80","60"])", {R"(["40","80","61"])"}},
      // LaTeX's row break before the blanks.
      {"\\item In triangle $ABC$, angle $B$ is twice angle $A$ and angle $C$ is $50^\\circ$ larger than angle $A$. "
       "Find $\\angle A$, $\\angle B$ and $\\angle C$. \\\\ [ANS], [ANS], [ANS]",
       R"(["32.5","65","82.5"])", {R"(["32","64","82"])"}},
      // The angles by their size or measure, the relation told in other words, blanks in parentheses.
      {"In triangle ABC, the size of angle B is twice angle A; also, the size of angle C is 28° greater than the "
       "size of angle A. What is the size of each angle? ([ANS]°, [ANS]°, [ANS]°)",
       R"(["38","76","66"])", {R"(["38","76","67"])", R"(["76","38","66"])"}},
      {"In triangle ABC the measure of angle B is twice as large as angle A, while angle C exceeds angle A by 12 "
       "degrees. Find the measures: A = [ANS], B = [ANS], C = [ANS].",
       R"(["42","84","54"])", {R"(["42","84","55"])", R"(["84","42","54"])"}},
      {"In triangle ABC, the measure of angle B is twice the measure of angle A and the measure of angle C is 24 "
       "degrees more than the measure of angle A. What are the measures of the three angles? [ANS]; [ANS]; [ANS]",
       R"(["39","78","63"])", {R"(["39","78","64"])", R"(["78","39","63"])"}},
      {"in triangle ABC angle B is twice angle A, angle C = angle A + 40°. find A, B, C: [ANS] [ANS] [ANS]",
       R"(["35","70","75"])", {R"(["35","70","76"])", R"(["70","35","75"])"}},
      {"In triangle ABC, angle C is 50° more than angle A and angle B is twice angle A. Find ∠A, ∠B and ∠C.\n∠A = "
       "[ANS]\n∠B = [ANS]\n∠C = [ANS]",
       R"(["32.5","65","82.5"])", {R"(["32.5","65","83.5"])", R"(["65","32.5","82.5"])"}},
      {"In triangle ABC, angle B is twice as big as angle A, and angle C exceeds A by 30 degrees. How large is each "
       "angle? [ANS], [ANS], [ANS]",
       R"(["37.5","75","67.5"])", {R"(["37.5","75","68.5"])", R"(["75","37.5","67.5"])"}},
      // The blanks as a table, a row an angle, or between any signs.
      {"In triangle ABC, angle B is twice angle A and angle C is 44 degrees more than angle A.\n\n| angle | measure "
       "(degrees) |\n|---|---|\n| A | [ANS] |\n| B | [ANS] |\n| C | [ANS] |",
       R"(["34","68","78"])", {R"(["34","68","79"])", R"(["68","34","78"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 8 degrees more than angle A.\n"
       "<table><tr><td>A</td><td>[ANS]</td></tr><tr><td>B</td><td>[ANS]</td></tr><tr><td>C</td>"
       "<td>[ANS]</td></tr></table>",
       R"(["43","86","51"])", {R"(["43","86","52"])", R"(["86","43","51"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 8 degrees more than angle A. Find the three angles: "
       "[ANS] / [ANS] / [ANS]",
       R"(["43","86","51"])", {R"(["43","86","52"])", R"(["86","43","51"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Find the angles.\n| A "
       "| B | C |\n|---|---|---|\n| [ANS] | [ANS] | [ANS] |",
       R"(["40","80","60"])", {R"(["40","80","61"])", R"(["80","40","60"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Find the angles.\n"
       "A,[ANS]\nB,[ANS]\nC,[ANS]",
       R"(["40","80","60"])", {R"(["40","80","61"])", R"(["80","40","60"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Find the angles. A = "
       "[ANS] \\\\ B = [ANS] \\\\ C = [ANS]",
       R"(["40","80","60"])", {R"(["40","80","61"])", R"(["80","40","60"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Find the angles.\n1. "
       "[ANS]\n2. [ANS]\n3. [ANS]",
       R"(["40","80","60"])", {R"(["40","80","61"])", R"(["80","40","60"])"}},
      // The question first, the statement after it.
      {"Find the three angles in triangle ABC if angle B is twice angle A and angle C is 20 degrees more than angle "
       "A. [ANS], [ANS], [ANS]",
       R"(["40","80","60"])", {R"(["40","80","61"])", R"(["80","40","60"])"}},
      // Labels, marks and remarks around the core; the question in its usual words; the blanks bare or labelled.
      {"In triangle ABC, angle B is twice angle A and angle C is 20^\\circ more than angle A. Find A = [ANS], B = "
       "[ANS], C = [ANS].",
       R"(["40","80","60"])", {R"(["40","80","61"])", R"(["80","40","60"])"}},
      {"Question 8 (5 points)\nIn triangle ABC, angle B is twice angle A, and angle C exceeds angle A by 18 degrees. "
       "Find m∠A = [ANS], m∠B = [ANS], m∠C = [ANS].",
       R"(["40.5","81","58.5"])", {R"(["40.5","81","59.5"])", R"(["81","40.5","58.5"])"}},
      {"In triangle ABC, angle B is twice angle A, and angle C is the sum of angle A and 54 degrees. What are the "
       "measures of angles A, B, and C? [ANS], [ANS], [ANS]",
       R"(["31.5","63","85.5"])", {R"(["31.5","63","86.5"])", R"(["63","31.5","85.5"])"}},
      {"In triangle ABC, angle B is twice as large as angle A, and angle C is 16 degrees larger than angle A. How "
       "many degrees are in each angle? [ANS], [ANS], [ANS]",
       R"(["41","82","57"])", {R"(["41","82","58"])", R"(["82","41","57"])"}},
      {"(ii) In triangle ABC, angle B is twice angle A, and angle C is 80 degrees more than angle A. Calculate the "
       "angles: A = [ANS], B = [ANS], C = [ANS]. Box your final answers.",
       R"(["25","50","105"])", {R"(["25","50","106"])", R"(["50","25","105"])"}},
      {"Given: in triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Find A, B and "
       "C. [ANS], [ANS], [ANS]",
       R"(["40","80","60"])", {R"(["40","80","61"])", R"(["80","40","60"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 80 degrees more than angle A. Find each angle, then "
       "check that they add to 180 degrees. [ANS], [ANS], [ANS]",
       R"(["25","50","105"])", {R"(["25","50","106"])", R"(["50","25","105"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 4 degrees greater than angle A. Give the size of "
       "each angle — angle A: [ANS], angle B: [ANS], angle C: [ANS].",
       R"(["44","88","48"])", {R"(["44","88","49"])", R"(["88","44","48"])"}},
      {"in triangle ABC angle B is twice angle A and angle C is 40 degrees more than angle A, find A [ANS] B [ANS] C "
       "[ANS]",
       R"(["35","70","75"])", {R"(["35","75","70"])", R"(["35","70","76"])", R"(["70","35","75"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 32 degrees more than angle A.\nWork out the size of "
       "each angle.\nA = ............ [ANS]\nB = ............ [ANS]\nC = ............ [ANS]",
       R"(["37","74","69"])", {R"(["37","74","70"])", R"(["74","37","69"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 52 degrees more than angle A. Calculate the size of "
       "angles A, B and C, giving your answers in degrees. [ANS], [ANS], [ANS]",
       R"(["32","64","84"])", {R"(["32","64","85"])", R"(["64","32","84"])"}},
      {"In triangle ABC, angle B is twice angle A, and angle C = angle A + 28°. Calculate each angle: A = [ANS], B = "
       "[ANS], C = [ANS].",
       R"(["38","76","66"])", {R"(["38","76","67"])", R"(["76","38","66"])"}},
      {"(1 point) In triangle ABC, angle B is twice angle A, and angle C is 16 degrees more than angle A.\nA = [ANS] "
       "degrees\nB = [ANS] degrees\nC = [ANS] degrees",
       R"(["41","82","57"])", {R"(["41","82","58"])", R"(["82","41","57"])"}},
      {"Using the fact that the angles of a triangle add up to one hundred and eighty degrees, solve: In triangle "
       "ABC, angle B is twice angle A and angle C is 92 degrees more than angle A. A = [ANS], B = [ANS], C = [ANS].",
       R"(["22","44","114"])", {R"(["22","44","115"])", R"(["44","22","114"])"}},
      {"hi!! so in triangle ABC angle B is twice angle A and angle C is 12 degrees more than angle A... what are the "
       "angles? [ANS] [ANS] [ANS]",
       R"(["42","84","54"])", {R"(["42","84","55"])", R"(["84","42","54"])"}},
      {"Can you find the angles of triangle ABC? In triangle ABC, angle B is twice angle A and angle C is 8 degrees "
       "more than angle A. [ANS], [ANS], [ANS]",
       R"(["43","86","51"])", {R"(["43","86","52"])", R"(["86","43","51"])"}},
      {"Note: the angles of a triangle sum to 180 degrees.\nIn triangle ABC, angle B is twice angle A and angle C is "
       "12 degrees more than angle A. State A = [ANS], B = [ANS], C = [ANS].",
       R"(["42","84","54"])", {R"(["42","84","55"])", R"(["84","42","54"])"}},
      {"In triangle ABC, angle B is twice angle A, and angle C is 48 degrees more than angle A. Compute the measures "
       "of the angles at A, B and C: A = [ANS]º, B = [ANS]º, C = [ANS]º",
       R"(["33","66","81"])", {R"(["33","66","82"])", R"(["66","33","81"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is exactly 20 degrees more than angle A. Give A = "
       "[ANS], B = [ANS] and C = [ANS], all in degrees.",
       R"(["40","80","60"])", {R"(["40","80","61"])", R"(["80","40","60"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 16 degrees more than angle A. Using an equation, "
       "solve it to find A, B and C: [ANS], [ANS], [ANS] (in degrees)",
       R"(["41","82","57"])", {R"(["41","82","58"])", R"(["82","41","57"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 24 degrees more than angle A. Find the angles. Give "
       "your answers in degrees: [ANS], [ANS], [ANS]",
       R"(["39","78","63"])", {R"(["39","78","64"])", R"(["78","39","63"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. The angles of a "
       "triangle add up to 180°. Find A = [ANS], B = [ANS], C = [ANS].",
       R"(["40","80","60"])", {R"(["40","80","61"])", R"(["80","40","60"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Find the angles of "
       "the triangle.\nAns: A = [ANS], B = [ANS], C = [ANS]",
       R"(["40","80","60"])", {R"(["40","80","61"])", R"(["80","40","60"])"}},
      {"Find the angles A = [ANS], B = [ANS], C = [ANS] in triangle ABC, where angle B is twice angle A and angle C "
       "is 20 degrees more than angle A.",
       R"(["40","80","60"])", {R"(["40","80","61"])", R"(["80","40","60"])"}},
      {"Find the three angles in triangle ABC if angle B is twice angle A and angle C is 20 degrees more than angle "
       "A. [ANS], [ANS], [ANS]",
       R"(["40","80","60"])", {R"(["40","80","61"])", R"(["80","40","60"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A.\nWork out each "
       "angle.\nA = .............. [ANS]\nB = .............. [ANS]\nC = .............. [ANS]",
       R"(["40","80","60"])", {R"(["40","80","61"])", R"(["80","40","60"])"}},
      {"in triangle ABC, angle B is twice angle A and angle C is 2 degrees more than angle A. what are the angles? "
       "[ANS] [ANS] [ANS] (A then B then C)",
       R"(["44.5","89","46.5"])", {R"(["44.5","89","47.5"])", R"(["89","44.5","46.5"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 40 degrees more than angle A. Find the angles. "
       "[ANS], [ANS], [ANS] (in the order A, B, C)",
       R"(["35","70","75"])", {R"(["35","70","76"])", R"(["70","35","75"])"}},
  });
}

// Here the difference may come without a unit, as in "angle C is A + 70", and still counts as
// degrees: A = 110 / 4 = 27.5, B = 55, C = 97.5. The texts also hold numbers that are not the
// difference, such as the 180 of the recalled sum and the labels "5." and "Example 3.". Taking the
// first number in the text for d would go wrong: the label 5 would give A = 175 / 4 = 43.75, where
// the d of 8 in the same text gives 43.
TEST(TriangleAngleRelationWordings, DecidesInOtherFormsOfItsRelationQuestionAndBlanks) {
  expect_decided({
      {"TRIANGLE ANGLE SUM - PRACTICE\nName: ______________________\n\nRemember: the interior angles of any triangle add "
       "up to 180\u00b0.\n\n5.  In triangle ABC, angle B is twice angle A and angle C is 8\u00b0 more than angle A. Find "
       "\u2220A, \u2220B and \u2220C.\n    \u2220A = [ANS]\u00b0     \u2220B = [ANS]\u00b0     \u2220C = [ANS]\u00b0",
       R"(["43","86","51"])", {R"(["43","86","52"])", R"(["86","43","51"])"}},
      // The sum recalled for every problem, then the problem's own label.
      {"The angles of any triangle add up to 180\u00b0.\n\nExample 3. In triangle ABC, the measure of angle B is twice "
       "the measure of angle A, and angle C is 30\u00b0 more than angle A. Find the measure of each angle.\n\n"
       "m\u2220A = [ANS]\u00b0,  m\u2220B = [ANS]\u00b0,  m\u2220C = [ANS]\u00b0",
       R"(["37.5","75","67.5"])", {R"(["75","37.5","67.5"])"}},
      // The difference without its unit, the relations joined in other words, the statement as what is supposed.
      {"in triangle ABC angle B is twice angle A and angle C is A + 70. what are the three angles (A, B, "
       "C)? [ANS] [ANS] [ANS]",
       R"(["27.5","55","97.5"])", {R"(["27.5","55","98.5"])", R"(["55","27.5","97.5"])"}},
      {"in triangle abc, angle b is twice angle a and angle c is 40 more than angle a. need A B C: [ANS] "
       "[ANS] [ANS]",
       R"(["35","70","75"])", {R"(["35","70","76"])", R"(["70","35","75"])"}},
      {"In triangle ABC, angle B is twice angle A; angle C = angle A + 50 degrees. Solve for all three "
       "angles, in the order A, B, C: [ANS], [ANS], [ANS]",
       R"(["32.5","65","82.5"])", {R"(["32.5","65","83.5"])", R"(["65","32.5","82.5"])"}},
      {"If in triangle ABC angle B is twice angle A and angle C is 32 degrees more than angle A, what are "
       "angles A, B and C? [ANS], [ANS], [ANS]",
       R"(["37","74","69"])", {R"(["37","74","70"])", R"(["74","37","69"])"}},
      {"In triangle ABC, angle B is twice angle A, and angle C is 10 degrees more than angle A. Using the "
       "fact that the angles of a triangle add to 180°, find angle A, angle B and angle C.\nA = [ANS], B = "
       "[ANS], C = [ANS]",
       R"(["42.5","85","52.5"])", {R"(["42.5","85","53.5"])", R"(["85","42.5","52.5"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C exceeds angle A by 36°. Calculate the size of "
       "each angle of the triangle, giving A, B and C in that order. [ANS] [ANS] [ANS]",
       R"(["36","72","72"])", {R"(["36","72","73"])", R"(["72","36","72"])"}},
      {"In triangle ABC, angle $B$ is twice angle $A$, and angle $C$ is $44^\\circ$ more than angle $A$. "
       "Find $m\\angle A$, $m\\angle B$, and $m\\angle C$.\n$m\\angle A=$ [ANS], $m\\angle B=$ [ANS], "
       "$m\\angle C=$ [ANS]",
       R"(["34","68","78"])", {R"(["34","68","79"])", R"(["68","34","78"])"}},
      {"In triangle ABC, angle B is twice angle A, and angle C is 60 degrees more than angle A. I need the "
       "three angles (A, B and C): [ANS], [ANS], [ANS].",
       R"(["30","60","90"])", {R"(["30","60","91"])", R"(["60","30","90"])"}},
      {"In triangle ABC, angle B is twice as large as angle A, and angle C is 8 degrees more than angle A. We have "
       "to fill in angle A = [ANS], angle B = [ANS], angle C = [ANS].",
       R"(["43","86","51"])", {R"(["43","86","52"])", R"(["86","43","51"])"}},
      {"In triangle ABC, angle B is twice angle A; angle C = angle A + 28°. Angles A / B / C? [ANS] / [ANS] "
       "/ [ANS]",
       R"(["38","76","66"])", {R"(["38","76","67"])", R"(["76","38","66"])"}},
      {"In triangle ABC, angle B is twice angle A, and angle C is 52 degrees more than angle A. What are "
       "the measures of angles A, B and C? (in degrees)\n1) [ANS]\n2) [ANS]\n3) [ANS]",
       R"(["32","64","84"])", {R"(["32","64","85"])", R"(["64","32","84"])"}},
      {"In triangle ABC we have: angle B is twice angle A. Furthermore, angle C is 20 more than angle A. "
       "What does each angle measure? (a) [ANS] (b) [ANS] (c) [ANS]",
       R"(["40","80","60"])", {R"(["40","80","61"])", R"(["80","40","60"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 24 degrees more than angle A. How many "
       "degrees is each angle? Angle A = [ANS] degrees, Angle B = [ANS] degrees, Angle C = [ANS] degrees",
       R"(["39","78","63"])", {R"(["39","78","64"])", R"(["78","39","63"])"}},
      {"In triangle ABC angle B is twice angle A, angle C = A + 12°. A? B? C? [ANS] [ANS] [ANS]",
       R"(["42","84","54"])", {R"(["42","84","55"])", R"(["84","42","54"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 16 degrees more than angle A. What is the "
       "measure, in degrees, of each angle? [ANS], [ANS], [ANS]",
       R"(["41","82","57"])", {R"(["41","82","58"])", R"(["82","41","57"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 8 degrees more than angle A. Hint: the "
       "angles in a triangle sum to 180°. Find A, B and C. [ANS], [ANS], [ANS]",
       R"(["43","86","51"])", {R"(["43","86","52"])", R"(["86","43","51"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 4 degrees more than angle A. Find the "
       "angles. List them in the order A, B, C. [ANS], [ANS], [ANS]",
       R"(["44","88","48"])", {R"(["44","88","49"])", R"(["88","44","48"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 30 degrees more than angle A, so what are "
       "the angles? [ANS], [ANS], [ANS]",
       R"(["37.5","75","67.5"])", {R"(["37.5","75","68.5"])", R"(["75","37.5","67.5"])"}},
      {"In triangle ABC, angle B is twice angle A, and angle C is angle A plus 48 degrees. Find the number "
       "of degrees in each angle. A: [ANS]° B: [ANS]° C: [ANS]°",
       R"(["33","66","81"])", {R"(["33","66","82"])", R"(["66","33","81"])"}},
      {"In triangle ABC, angle B is twice angle A. The third angle, angle C, is 22° more than angle A. Find "
       "the three angles, A, B and C. [ANS], [ANS], [ANS]",
       R"(["39.5","79","61.5"])", {R"(["39.5","79","62.5"])", R"(["79","39.5","61.5"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 18 degrees more than angle A. What are the "
       "three angles in degrees? Enter A, B, C: [ANS], [ANS], [ANS]",
       R"(["40.5","81","58.5"])", {R"(["40.5","81","59.5"])", R"(["81","40.5","58.5"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C exceeds angle A by 30 degrees. Find all three angles "
       "and type them in the order A, B, C: [ANS], [ANS], [ANS]",
       R"(["37.5","75","67.5"])", {R"(["37.5","75","68.5"])", R"(["75","37.5","67.5"])"}},
  });
}

// A triple read in the wrong order can go wrong both ways, so these texts must get no verdict from
// the template. For d = 20 the triple 40, 80, 60 fits A, B, C, but smallest to largest would need
// 40, 60, 80 and the order C, B, A would need 60, 80, 40, so deciding would accept misplaced
// values. In the case "(B then A then C)" with d = 40, the submitted 70, 35, 75 does match the
// order asked, and reading it as A, B, C would refuse it.
TEST(TriangleAngleRelationWordings, WithdrawsWhereTheAnglesAreAskedInAnotherOrder) {
  // The blanks are read in the order A, B, C; a question or a label that
  // names another order is not read.
  expect_withdrawn({
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Find the angles in "
       "order of size: [ANS], [ANS], [ANS].",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. List the angles from "
       "smallest to largest: [ANS], [ANS], [ANS].",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Find the angles, "
       "largest first: [ANS], [ANS], [ANS].",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Find the angles in "
       "descending order. [ANS], [ANS], [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Find C, B and A: "
       "[ANS], [ANS], [ANS].",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Find the angles and "
       "type them in the order C, B, A: [ANS], [ANS], [ANS].",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Find B = [ANS], A = "
       "[ANS], C = [ANS].",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. B, A and C: [ANS], "
       "[ANS], [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. \n| C | [ANS] |\n| B "
       "| [ANS] |\n| A | [ANS] |",
       R"(["40","80","60"])"},
      // The letters of another order in a heading, a hint or a line of their own.
      {"B, A and C:\nIn triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Find the "
       "angles: [ANS], [ANS], [ANS]",
       R"(["40","80","60"])"},
      {"Hint: B A C.\nIn triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Find "
       "the angles: [ANS], [ANS], [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Find the angles. "
       "[ANS], [ANS], [ANS]\nB, A, C\n",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Find the measures of "
       "angles B, A and C: [ANS], [ANS], [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A.\n(i) Find angle B. "
       "[ANS]\n(ii) Find angle A. [ANS]\n(iii) Find angle C. [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 40 degrees more than angle A. Find the angles. "
       "[ANS], [ANS], [ANS] (B then A then C)",
       R"(["70","35","75"])"},
      // Another order after a statement supposed, in parts lettered, or in questions of one letter each.
      {"If in triangle ABC angle B is twice angle A and angle C is 20 degrees more than angle A, what are "
       "angles B, A and C? [ANS], [ANS], [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Find each "
       "angle, in the order C, B, A: [ANS], [ANS], [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. What are the "
       "measures of the three angles, smallest first? [ANS], [ANS], [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. What does "
       "each angle measure? (b) [ANS] (a) [ANS] (c) [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC angle B is twice angle A, angle C = A + 20°. B? A? C? [ANS] [ANS] [ANS]",
       R"(["40","80","60"])"},
  });
}

// One changed phrase moves the answer while the rest of the text still looks like the template.
// With "20 degrees less than angle A" the sum is 4A - 20 = 180, so the angles are 50, 100 and 30.
// With "30 degrees more than angle B" it is 5A + 30 = 180, which gives 30, 60 and 90, yet the
// submitted 37.5, 75, 67.5 is what comes out if the difference is taken from angle A. A reader
// that skipped the phrase would therefore accept a wrong answer.
TEST(TriangleAngleRelationWordings, WithdrawsOnAWordThatChangesTheAnswer) {
  // A withdrawal says nothing about whether the submitted triple is right. In the case that adds
  // "so B is the largest", 44.5, 89, 46.5 does solve d = 2, and the words are still outside what
  // the template reads. Rounding to the nearest ten would leave 40, 80, 60 as it is, and that case
  // is withdrawn too. In the case that also asks for A + C there are four blanks but three
  // submitted values, so the triple cannot be matched to the blanks one for one.
  expect_withdrawn({
      // Another problem's number between the triangle and its question.
      {"15. In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A.\n16. Find A = [ANS], "
       "B = [ANS], C = [ANS].",
       R"(["40","80","60"])"},
      {"The angles of any triangle add up to 180\u00b0.\n\nExample 3. In triangle ABC, angle B is twice angle A and "
       "angle C is 20 degrees more than angle A.\n\nExample 4. Find A = [ANS], B = [ANS], C = [ANS].",
       R"(["40","80","60"])"},
      // Circular measure is radians.
      {"Triangles (unit: Circular Measure)\nIn triangle ABC, angle B is twice angle A and angle C is 20 degrees more "
       "than angle A. Find all three angles and type them in the order A, B, C: [ANS], [ANS], [ANS]",
       R"(["40","80","60"])"},
      // Another angle than the triangle's own.
      {"In triangle ABC, angle B is twice angle A and the exterior angle at C is 20 degrees more than angle A. Find "
       "angle A, angle B and angle C: [ANS], [ANS], [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than the supplement of angle A. "
       "Find A = [ANS], B = [ANS], C = [ANS].",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Find the supplement "
       "of each angle: [ANS], [ANS], [ANS].",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than half of angle A. Find A = "
       "[ANS], B = [ANS], C = [ANS].",
       R"(["40","80","60"])"},
      // A dash right before a letter is its minus.
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Find -A = [ANS], B = "
       "[ANS], C = [ANS].",
       R"(["40","80","60"])"},
      // Another relation, unit or number of blanks.
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees less than angle A. Find A = [ANS], B = "
       "[ANS], C = [ANS].",
       R"(["40","80","60"])"},
      {"in triangle ABC angle B is twice angle A and angle C is 20 percent more than angle A. A, B, C = [ANS] [ANS] "
       "[ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Find A = [ANS], B = "
       "[ANS], C = [ANS] and A + C = [ANS].",
       R"(["40","80","60"])"},
      // Another angle, unit, sum or question.
      {"In triangle ABC, angle B is twice angle A and angle C is 30 degrees more than angle B. Find A = [ANS], B = "
       "[ANS], C = [ANS].",
       R"(["37.5","75","67.5"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 80 degrees more than angle A. Find each angle, then "
       "check that they add to 360 degrees. [ANS], [ANS], [ANS]",
       R"(["25","50","105"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 52 degrees more than angle A. Calculate the size of "
       "angles A, B and C, giving your answers in radians. [ANS], [ANS], [ANS]",
       R"(["32","64","84"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Find the exterior "
       "angles at A, B and C: [ANS], [ANS], [ANS].",
       R"(["40","80","60"])"},
      {"Given: In triangle ABC, angle B is twice angle A; angle C is 20 degrees more than angle A.\nRequired: A = "
       "[ANS] radians, B = [ANS] radians, C = [ANS] radians",
       R"(["40","80","60"])"},
      {"Consider triangle ABC. In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle "
       "A. Students should find the exterior angles A = [ANS], B = [ANS], C = [ANS].",
       R"(["40","80","60"])"},
      {"How do I find the exterior angles? In triangle ABC, angle B is twice angle A and angle C is 20 degrees more "
       "than angle A. A = [ANS], B = [ANS], C = [ANS]",
       R"(["40","80","60"])"},
      {"Note: the angles of a triangle sum to 360 degrees.\nIn triangle ABC, angle B is twice angle A and angle C is "
       "12 degrees more than angle A. State A = [ANS], B = [ANS], C = [ANS].",
       R"(["42","84","54"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Find the angles. Give "
       "your answers in radians: [ANS], [ANS], [ANS]",
       R"(["40","80","60"])"},
      {"Find the angles A = [ANS], B = [ANS], C = [ANS] in triangle ABC, where angle B is twice angle A and angle C "
       "is 20 degrees more than angle B.",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is just 2 degrees more than angle A, so B is the "
       "largest. Find A = [ANS], B = [ANS], C = [ANS].",
       R"(["44.5","89","46.5"])"},
      // A relation to another angle or with another term, another sum, a count asked, rounding.
      {"In triangle ABC, angle B is twice angle A and angle C is 20 more than twice angle A. Find A = "
       "[ANS], B = [ANS], C = [ANS].",
       R"(["40","80","60"])"},
      {"in triangle ABC angle B is twice angle A and angle C is B + 20. what are the three angles (A, B, "
       "C)? [ANS] [ANS] [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A; angle C = angle A + 20° + 10°. A, B, C = [ANS], [ANS], "
       "[ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C = 20° + angle B. Find A, B and C: [ANS], "
       "[ANS], [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than the angle at B. Find "
       "A, B, C: [ANS] [ANS] [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Recall that "
       "A + B + C = 360. A = [ANS], B = [ANS], C = [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. How many "
       "angles are in the triangle? [ANS] [ANS] [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Find the "
       "angles, each rounded to the nearest ten degrees: [ANS], [ANS], [ANS]",
       R"(["40","80","60"])"},
  });
}

// The case with d = 8 submits 43, 86, 51, which solves its triangle, while the case with d = 28
// submits 76, 38, 66, which has A and B exchanged. Both are withdrawn, so it is the added sentence
// that matters here and not the arithmetic. "Let angle A = x" is withdrawn as well, although 39,
// 78, 63 solves its d of 24. Loose chat is a different matter: an opening such as "hi!! so" and
// the turns of a tutor and a student are among the decided cases.
TEST(TriangleAngleRelationWordings, WithdrawsOnASentenceAboutTheProblemsObjects) {
  // A story of who cuts or draws the triangle, or a method naming its
  // angles, is none of the shapes of text around a problem.
  expect_withdrawn({
      {"Lucy, a pupil in Bristol, is cutting out a paper triangle for a display. In triangle ABC, angle B is twice "
       "angle A and angle C is 8 degrees more than angle A. Find the three angles A, B and C: [ANS], [ANS], [ANS].",
       R"(["43","86","51"])"},
      {"A carpenter cuts a triangular brace. In triangle ABC, angle B is twice angle A and angle C is 28 degrees "
       "more than angle A. Find A = [ANS], B = [ANS], C = [ANS].",
       R"(["76","38","66"])"},
      {"Ines cuts out a paper triangle for her art project. In triangle ABC, angle B is twice angle A, and angle C "
       "is 40 degrees more than angle A. Help Ines find A = [ANS], B = [ANS], C = [ANS].",
       R"(["35","70","75"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 24 degrees more than angle A. Let angle A = x. Form "
       "an equation in terms of x and solve it to find A = [ANS], B = [ANS], C = [ANS].",
       R"(["39","78","63"])"},
  });
}

// The cases here have close neighbours among the withdrawn ones, and the two sets mark the border
// between them. "Find them." is decided but "Find them in radians." is not; "If angle C is 44
// degrees more" is decided but "If angle C were 30 degrees more" and "If instead angle C is" are
// not; a dash before "find all angles" is punctuation but a dash before "10" or "B" is a minus.
// When a new wording is admitted here, add its nearest wording with another meaning to the
// withdrawn cases.
TEST(TriangleAngleRelationWordings, DecidesAmongItsWordsAroundTheAnchors) {
  // The same mark can play different parts. In "Q: ... A: [ANS], [ANS], [ANS]" the "A:" leads the
  // whole answer, while in "A: [ANS], B: [ANS], C: [ANS]" it labels one angle. The "2." before
  // "Angle C is 8 degrees more" numbers a relation of the same problem, unlike the "16." before a
  // question in the withdrawn cases. For d = 36 angles B and C are both 72, so exchanging them
  // would change nothing and the wrong triples there exchange A and B or raise C by one.
  expect_decided({
      // The question among its words of asking ("how many degrees does each angle measure", "Find: the three
      // angles"), the relations joined by "also", "&" or a line, the angle sum given, a letter for an angle, the
      // blanks labelled after, after an arrow or in a table.
      {"In triangle ABC, angle B is twice angle A, and angle C is 8 degrees more than angle A. What is the measure of "
       "angle A, angle B, and angle C? [ANS], [ANS], [ANS]",
       R"(["43","86","51"])", {R"(["43","86","52"])", R"(["86","43","51"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 12° more than angle A. Find the measures of all "
       "three angles of the triangle. A = [ANS]°; B = [ANS]°; C = [ANS]°",
       R"(["42","84","54"])", {R"(["42","84","55"])", R"(["84","42","54"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 16 degrees more than angle A. Find the number of "
       "degrees in each angle. [ANS], [ANS], [ANS]",
       R"(["41","82","57"])", {R"(["41","82","58"])", R"(["82","41","57"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 24 degrees more than angle A. What are angle A, "
       "angle B and angle C equal to? [ANS], [ANS], [ANS]",
       R"(["39","78","63"])", {R"(["39","78","64"])", R"(["78","39","63"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 28 degrees more than angle A. Find the measure of "
       "each of the three angles. [ANS] [ANS] [ANS]",
       R"(["38","76","66"])", {R"(["38","76","67"])", R"(["76","38","66"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 32 degrees more than angle A. What is each angle's "
       "measure? [ANS] [ANS] [ANS]",
       R"(["37","74","69"])", {R"(["37","74","70"])", R"(["74","37","69"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 36 degrees more than angle A. How many degrees does "
       "each angle measure? [ANS] [ANS] [ANS]",
       R"(["36","72","72"])", {R"(["36","72","73"])", R"(["72","36","72"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 44 degrees more than angle A. Find the measures of "
       "angle A, angle B, and angle C respectively. [ANS] [ANS] [ANS]",
       R"(["34","68","78"])", {R"(["34","68","79"])", R"(["68","34","78"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 48 degrees more than angle A. Find the angles. A = "
       "[ANS] deg, B = [ANS] deg, C = [ANS] deg",
       R"(["33","66","81"])", {R"(["33","66","82"])", R"(["66","33","81"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 52 degrees more than angle A. Find the angles. ∠A = "
       "[ANS]°, ∠B = [ANS]°, and ∠C = [ANS]°",
       R"(["32","64","84"])", {R"(["32","64","85"])", R"(["64","32","84"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 8 degrees more than angle A. Find the angles. A) "
       "[ANS] B) [ANS] C) [ANS]",
       R"(["43","86","51"])", {R"(["43","86","52"])", R"(["86","43","51"])"}},
      {"In triangle ABC, the measure of angle B is twice that of angle A, and the measure of angle C is 12 degrees "
       "more than that of angle A. Find each angle. [ANS] [ANS] [ANS]",
       R"(["42","84","54"])", {R"(["42","84","55"])", R"(["84","42","54"])"}},
      {"In triangle ABC, angle B is twice angle A. Also, angle C is 16 degrees more than angle A. Find each angle. "
       "[ANS] [ANS] [ANS]",
       R"(["41","82","57"])", {R"(["41","82","58"])", R"(["82","41","57"])"}},
      {"In triangle ABC, angle B is twice angle A. Furthermore, angle C is 24 degrees more than angle A. Find all "
       "angles. [ANS] [ANS] [ANS]",
       R"(["39","78","63"])", {R"(["39","78","64"])", R"(["78","39","63"])"}},
      {"In triangle ABC, angle B is twice angle A, and angle C is 28 degrees more than angle A. What are the sizes of "
       "the angles? [ANS] [ANS] [ANS]",
       R"(["38","76","66"])", {R"(["38","76","67"])", R"(["76","38","66"])"}},
      {"In triangle ABC, angle B is twice angle A, and angle C is 32 degrees more than angle A. Calculate the size of "
       "each of the angles A, B and C. [ANS] [ANS] [ANS]",
       R"(["37","74","69"])", {R"(["37","74","70"])", R"(["74","37","69"])"}},
      {"Find the measures of angles A, B and C in triangle ABC if angle B is twice angle A and angle C is 36 degrees "
       "more than angle A. [ANS] [ANS] [ANS]",
       R"(["36","72","72"])", {R"(["36","72","73"])", R"(["72","36","72"])"}},
      {"In triangle ABC, find the angles if angle B is twice angle A and angle C is 44 degrees more than angle A. "
       "[ANS] [ANS] [ANS]",
       R"(["34","68","78"])", {R"(["34","68","79"])", R"(["68","34","78"])"}},
      {"In triangle ABC, angle B is twice angle A, and angle C is 48 degrees more than angle A. Find the measure of "
       "each angle. (Hint: the sum of the angles of a triangle is 180°.) [ANS] [ANS] [ANS]",
       R"(["33","66","81"])", {R"(["33","66","82"])", R"(["66","33","81"])"}},
      {"In triangle ABC, angle B is twice angle A, and angle C is 52 degrees more than angle A. Find the measure of "
       "each angle. [ANS] [ANS] [ANS] Remember: angles in a triangle add up to 180°.",
       R"(["32","64","84"])", {R"(["32","64","85"])", R"(["64","32","84"])"}},
      {"In triangle ABC, angle B is twice angle A, and angle C is 8 degrees more than angle A. The sum of angles in a "
       "triangle is 180°. Find A, B, C. [ANS] [ANS] [ANS]",
       R"(["43","86","51"])", {R"(["43","86","52"])", R"(["86","43","51"])"}},
      {"In triangle ABC, angle B is twice angle A, and angle C is 12 degrees more than angle A. Find the angle "
       "measures of triangle ABC.\nA = [ANS]\nB = [ANS]\nC = [ANS]",
       R"(["42","84","54"])", {R"(["42","84","55"])", R"(["84","42","54"])"}},
      {"In triangle ABC, angle B is twice angle A; angle C is 16 degrees more than angle A.\nFind:\na) angle A "
       "[ANS]\nb) angle B [ANS]\nc) angle C [ANS]",
       R"(["41","82","57"])", {R"(["41","82","58"])", R"(["82","41","57"])"}},
      {"In triangle ABC, angle B is twice angle A; angle C is 24 degrees more than angle A. Find each angle: [ANS] "
       "(A), [ANS] (B), [ANS] (C)",
       R"(["39","78","63"])", {R"(["39","78","64"])", R"(["78","39","63"])"}},
      {"In triangle ABC angle B is twice angle A and angle C is 28 degrees more than angle A. what's A, B and C? "
       "[ANS] [ANS] [ANS]",
       R"(["38","76","66"])", {R"(["38","76","67"])", R"(["76","38","66"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 32° larger than angle A. Find the measures (in "
       "degrees) of the three angles. [ANS] [ANS] [ANS]",
       R"(["37","74","69"])", {R"(["37","74","70"])", R"(["74","37","69"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 36° larger than angle A. Find the measure of each "
       "angle in the triangle, in degrees. [ANS] [ANS] [ANS]",
       R"(["36","72","72"])", {R"(["36","72","73"])", R"(["72","36","72"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 44° larger than angle A. Work out the angles. A = "
       "[ANS]  B = [ANS]  C = [ANS]",
       R"(["34","68","78"])", {R"(["34","68","79"])", R"(["68","34","78"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 48 degrees more than angle A. Find: angle A = [ANS], "
       "angle B = [ANS], angle C = [ANS]",
       R"(["33","66","81"])", {R"(["33","66","82"])", R"(["66","33","81"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 52 degrees more than angle A. Find the angles of the "
       "triangle: ∠A = [ANS], ∠B = [ANS], ∠C = [ANS].",
       R"(["32","64","84"])", {R"(["32","64","85"])", R"(["64","32","84"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 8 degrees more than angle A. Find the three "
       "angles.\n(i) ∠A = [ANS]\n(ii) ∠B = [ANS]\n(iii) ∠C = [ANS]",
       R"(["43","86","51"])", {R"(["43","86","52"])", R"(["86","43","51"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 12 degrees more than angle A. Find each angle (A, B, "
       "C): [ANS], [ANS], [ANS]",
       R"(["42","84","54"])", {R"(["42","84","55"])", R"(["84","42","54"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 16 degrees more than angle A. Enter the angles A, B "
       "and C: [ANS], [ANS], [ANS]",
       R"(["41","82","57"])", {R"(["41","82","58"])", R"(["82","41","57"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 24 degrees more than angle A. What are the angles in "
       "degrees? A: [ANS], B: [ANS], C: [ANS]",
       R"(["39","78","63"])", {R"(["39","78","64"])", R"(["78","39","63"])"}},
      {"In triangle ABC, angle B is twice the measure of angle A and angle C measures 28 degrees more than angle A. "
       "Determine the angles. [ANS] [ANS] [ANS]",
       R"(["38","76","66"])", {R"(["38","76","67"])", R"(["76","38","66"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is greater than angle A by 32 degrees. Determine the "
       "angles. [ANS] [ANS] [ANS]",
       R"(["37","74","69"])", {R"(["37","74","70"])", R"(["74","37","69"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 36 degrees more than angle A. Find the measure of "
       "every angle. [ANS] [ANS] [ANS]",
       R"(["36","72","72"])", {R"(["36","72","73"])", R"(["72","36","72"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C equals angle A plus 44 degrees. Find the angles. [ANS] "
       "[ANS] [ANS]",
       R"(["34","68","78"])", {R"(["34","68","79"])", R"(["68","34","78"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 48 degrees more than angle A. Solve for A, B, and C. "
       "[ANS] [ANS] [ANS]",
       R"(["33","66","81"])", {R"(["33","66","82"])", R"(["66","33","81"])"}},
      {"In triangle ABC:\n- angle B is twice angle A\n- angle C is 52° more than angle A\nFind each angle: A = [ANS], "
       "B = [ANS], C = [ANS]",
       R"(["32","64","84"])", {R"(["32","64","85"])", R"(["64","32","84"])"}},
      {"1. In triangle ABC, angle B is twice angle A.\n2. Angle C is 8 degrees more than angle A.\nFind: the three "
       "angles. [ANS], [ANS], [ANS]",
       R"(["43","86","51"])", {R"(["43","86","52"])", R"(["86","43","51"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 12 degrees more than angle A. A, B, C → [ANS], "
       "[ANS], [ANS]",
       R"(["42","84","54"])", {R"(["42","84","55"])", R"(["84","42","54"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 16 degrees more than angle A. Answer (A; B; C): "
       "[ANS]; [ANS]; [ANS]",
       R"(["41","82","57"])", {R"(["41","82","58"])", R"(["82","41","57"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 24 degrees more than angle A. "
       "A=[ANS]°,B=[ANS]°,C=[ANS]°",
       R"(["39","78","63"])", {R"(["39","78","64"])", R"(["78","39","63"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 28 degrees more than angle A. Angle A is [ANS]°, "
       "angle B is [ANS]° and angle C is [ANS]°.",
       R"(["38","76","66"])", {R"(["38","76","67"])", R"(["76","38","66"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 32 degrees more than angle A. The angles are [ANS], "
       "[ANS] and [ANS].",
       R"(["37","74","69"])", {R"(["37","74","70"])", R"(["74","37","69"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 36 degrees more than angle A. So A = [ANS], B = "
       "[ANS] and C = [ANS].",
       R"(["36","72","72"])", {R"(["36","72","73"])", R"(["72","36","72"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 44 degrees more than angle A. Hence, or otherwise, "
       "find the three angles. [ANS], [ANS], [ANS]",
       R"(["34","68","78"])", {R"(["34","68","79"])", R"(["68","34","78"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 48 degrees more than angle A. Find how much is each "
       "angle. [ANS], [ANS], [ANS]",
       R"(["33","66","81"])", {R"(["33","66","82"])", R"(["66","33","81"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 52 degrees more than angle A. can u find the angles? "
       "[ANS] [ANS] [ANS]",
       R"(["32","64","84"])", {R"(["32","64","85"])", R"(["64","32","84"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 8 degrees more than angle A.\n\n| A | B | C |\n| --- "
       "| --- | --- |\n| [ANS] | [ANS] | [ANS] |",
       R"(["43","86","51"])", {R"(["43","86","52"])", R"(["86","43","51"])"}},
      {"Q: In triangle ABC, angle B is twice angle A and angle C is 12 degrees more than angle A. What are the "
       "angles?\nA: [ANS], [ANS], [ANS]",
       R"(["42","84","54"])", {R"(["42","84","55"])", R"(["84","42","54"])"}},
      // The relations after "the following are known:", the angles asked "of A, B and C" or "all 3".
      {"In triangle ABC, the following are known:\n- angle B is twice angle A\n- angle C is 20° more than angle A\n"
       "Find the angles of A, B and C. [ANS], [ANS], [ANS]",
       R"(["40","80","60"])", {R"(["40","80","61"])", R"(["80","40","60"])"}},
      {"in triangle ABC angle B is twice angle A. angle C is 35 more than angle A. find all 3 angles [ANS] [ANS] [ANS]",
       R"(["36.25","72.5","71.25"])", {R"(["36.25","72.5","72.25"])", R"(["72.5","36.25","71.25"])"}},
      // The angles asked as "A, B, C = ?", "them", "the angles of ABC", each in a sentence of its own before the
      // blanks; the relation after "If"; a dash before the question; the order said "in order" or "(in that order)".
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. A, B, C = ? [ANS] "
       "[ANS] [ANS]",
       R"(["40","80","60"])", {R"(["80","40","60"])", R"(["40","80","61"])"}},
      {"Angles in triangle ABC: angle B is twice angle A and angle C is 28° more than angle A. Find them. [ANS], "
       "[ANS], [ANS]",
       R"(["38","76","66"])", {R"(["76","38","66"])", R"(["38","76","67"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 32 degrees more than angle A. Find the angle "
       "measures in order A, B, C: [ANS], [ANS], [ANS]",
       R"(["37","74","69"])", {R"(["74","37","69"])", R"(["37","74","70"])"}},
      {"In triangle ABC, angle B is twice angle A. If angle C is 44 degrees more than angle A, what are the angles? "
       "[ANS], [ANS], [ANS]",
       R"(["34","68","78"])", {R"(["68","34","78"])", R"(["34","68","79"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 12 degrees more than angle A — find all angles.\nA: "
       "[ANS]  B: [ANS]  C: [ANS]",
       R"(["42","84","54"])", {R"(["84","42","54"])", R"(["42","84","55"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 36 more degrees than angle A. Find the angles. "
       "[ANS], [ANS], [ANS]",
       R"(["36","72","72"])", {R"(["72","36","72"])", R"(["36","72","73"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 8 degrees more than angle A. Find angles A, B, C (in "
       "that order). [ANS], [ANS], [ANS]",
       R"(["43","86","51"])", {R"(["86","43","51"])", R"(["43","86","52"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 24 degrees more than angle A. Find the measure of "
       "each angle, A, B and C. [ANS], [ANS], [ANS]",
       R"(["39","78","63"])", {R"(["78","39","63"])", R"(["39","78","64"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 40 degrees more than angle A. Find the measurements "
       "of the angles. [ANS], [ANS], [ANS]",
       R"(["35","70","75"])", {R"(["70","35","75"])", R"(["35","70","76"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 16 degrees more than angle A. Find angle A. Find "
       "angle B. Find angle C. [ANS] [ANS] [ANS]",
       R"(["41","82","57"])", {R"(["82","41","57"])", R"(["41","82","58"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 52 degrees more than angle A. Find the angles of "
       "ABC. [ANS], [ANS], [ANS]",
       R"(["32","64","84"])", {R"(["64","32","84"])", R"(["32","64","85"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 4 degrees more than angle A. Find angles A, B, C. "
       "Answer in degrees. [ANS], [ANS], [ANS]",
       R"(["44","88","48"])", {R"(["88","44","48"])", R"(["44","88","49"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 60 degrees more than angle A. Find the angles. A → "
       "[ANS], B → [ANS], C → [ANS]",
       R"(["30","60","90"])", {R"(["60","30","90"])", R"(["30","60","91"])"}},
      // The order after the blanks said "(A, B, C in that order)".
      {"In triangle ABC, angle B is twice angle A and angle C exceeds angle A by 60 degrees. What are the three "
       "angles? [ANS], [ANS], [ANS] (A, B, C in that order)",
       R"(["30","60","90"])", {R"(["60","30","90"])", R"(["30","60","91"])"}},
  });
}

// Every case here submits 40, 80, 60, the triple for d = 20 in a plain wording, so a reader that
// passed over the extra word would accept it. That would be wrong wherever the word changes what
// is asked: the supplements would be 140, 100, 120, the doubled angles 80, 160, 120 and the halves
// 20, 40, 30. Keep the plain triple when adding a case, because an answer that fails the plain
// arithmetic anyway would not show a skipped word as clearly.
TEST(TriangleAngleRelationWordings, WithdrawsOnAWordBesideTheWordsItAdmits) {
  // Some changes sit inside the relation itself. "Increased by twice 20 degrees" makes d = 40 and
  // the angles 35, 70, 75, and "more than angle A - 10" leaves C = A + 10, so 42.5, 85, 52.5. A
  // stated sum of 200 would give A = 180 / 4 = 45. Other cases leave the values alone, such as
  // "Note: A is acute." and rounding to the nearest degree, and are withdrawn all the same, so a
  // remark need not alter the answer to stop the template.
  expect_withdrawn({
      // A word beside the words it admits that names another order, angle, unit, count or relation.
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. How many angles are in "
       "the triangle? [ANS] [ANS] [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. List the angles by "
       "size. [ANS] [ANS] [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Which angles are big? "
       "[ANS] [ANS] [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Find the angles in "
       "order of size. [ANS], [ANS], [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. What are the three "
       "angles, largest first? [ANS], [ANS], [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. List the angles from "
       "smallest to largest: [ANS], [ANS], [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Find the measures of "
       "angles B, A and C. [ANS], [ANS], [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Find the measure of "
       "each exterior angle. [ANS], [ANS], [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Find the supplement of "
       "each angle. [ANS], [ANS], [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. What is half of each "
       "angle? [ANS], [ANS], [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Find the measure of "
       "each angle in radians. [ANS], [ANS], [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Find each angle to the "
       "nearest degree. [ANS], [ANS], [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Find twice each angle. "
       "[ANS], [ANS], [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. What is the measure of "
       "angle A? [ANS], [ANS], [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A.\nWhat's angle A? "
       "[ANS]\nWhat's twice angle B? [ANS]\nAngle C? [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A.\nWhat's angle B? "
       "[ANS]\nAngle A? [ANS]\nAngle C? [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, the measure of angle B is twice that of angle A, and the measure of angle C is 20 degrees "
       "more than that of angle B. Find each angle. [ANS] [ANS] [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C equals angle A increased by twice 20 degrees. Find the "
       "angles. [ANS] [ANS] [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Find the angles of "
       "triangle DEF. [ANS], [ANS], [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABD, angle B is twice angle A and angle C is 20 degrees more than angle A. Find the angles in "
       "triangle ABC. [ANS] [ANS] [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. What would the angles "
       "be if angle C were 30 degrees more than angle A? [ANS], [ANS], [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A. Correction: angle C is 30 degrees more than angle A, not 20. And "
       "angle C is 20 degrees more than angle A. Find the angles. [ANS] [ANS] [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A.\nNote: A is acute.\nAnd angle C is 20 degrees more than angle A. "
       "Find the angles. [ANS] [ANS] [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Given that the angles "
       "sum to 200°, find the angles. [ANS] [ANS] [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Find each angle: [ANS] "
       "(B), [ANS] (A), [ANS] (C)",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. What are the angles at "
       "B, A and C? [ANS] [ANS] [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Find each angle in "
       "degrees and minutes. [ANS] [ANS] [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Find the other angles. "
       "[ANS] [ANS] [ANS]",
       R"(["40","80","60"])"},
      // Beside those words: "them" in another unit, order or changed, another order listed or asked in turn, a
      // relation after "If" that is supposed otherwise or to another angle, a dash before an operand, another
      // triangle.
      {"Angles in triangle ABC: angle B is twice angle A and angle C is 20° more than angle A. Find them in radians. "
       "[ANS], [ANS], [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Find them in order of "
       "size. [ANS], [ANS], [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Double them. [ANS], "
       "[ANS], [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. What are their "
       "supplements? [ANS], [ANS], [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. B, A, C = ? [ANS] "
       "[ANS] [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. A, B, C = ? (in "
       "radians) [ANS] [ANS] [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A. If angle C were 30 degrees more than angle A, what would the "
       "angles be? [ANS], [ANS], [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A. If angle C is 20 degrees more than angle B, what are the angles? "
       "[ANS], [ANS], [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A. If instead angle C is 20 degrees more than angle A, what are the "
       "angles? [ANS], [ANS], [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A — find the exterior "
       "angles.\nA: [ANS]  B: [ANS]  C: [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A - 10. Find all angles. "
       "[ANS], [ANS], [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A - B. Find all angles. "
       "[ANS], [ANS], [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Find the three angle "
       "measures in order C, B, A: [ANS], [ANS], [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Find the three angle "
       "measures in reverse order: [ANS], [ANS], [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 more degrees than angle B. Find the angles. "
       "[ANS], [ANS], [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Find the measurements "
       "of the angles in radians. [ANS], [ANS], [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Find the measure of "
       "each angle, B, A and C. [ANS], [ANS], [ANS]",
       R"(["40","80","60"])"},
      {"In a triangle ABD, angle B is twice angle A and angle C is 20 degrees more than angle A. Find the angles. "
       "[ANS], [ANS], [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Find angles B, A, C "
       "(in that order). [ANS], [ANS], [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Find angle B. Find "
       "angle A. Find angle C. [ANS] [ANS] [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Find the angles of "
       "ABD. [ANS], [ANS], [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. What are the three "
       "angles? [ANS], [ANS], [ANS] (B, A, C in that order)",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. What are the three "
       "angles? [ANS], [ANS], [ANS] (A, B, C in order of size)",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. We have to fill in "
       "the three exterior angles: [ANS], [ANS], [ANS]",
       R"(["40","80","60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. We have to halve the "
       "three angles: [ANS], [ANS], [ANS]",
       R"(["40","80","60"])"},
  });
}

// C - A = 20 is the relation C = A + 20 moved to one side, so the same formula holds and gives 40,
// 80, 60. It is written both with a plain hyphen and with a true minus sign, which are different
// characters. Saying afterwards that the angles add up to 180 brings in no new condition, since
// that sum is already used to find A. The spaces after the commas in these answers do not change
// the JSON arrays. For d = 45 the quarter shows: 135 / 4 = 33.75, then 67.5 and 78.75.
TEST(TriangleAngleRelationWordings, DecidesOnADifferenceATopicBulletsTheAngleSumOrTheDataAnnounced) {
  // Angle C less angle A as an equation, the unit after the relations, what the
  // problem practises, bulleted blanks, the angle sum told after the relations,
  // the data announced before the triangle, blanks to fill in.
  expect_decided({
      {"in triangle ABC -> angle B is twice angle A, angle C - angle A = 20°. so A, B, C = [ANS], [ANS], "
       "[ANS]?",
       R"(["40", "80", "60"])",
       {R"(["40", "80", "61"])", R"(["80", "40", "60"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C − angle A = 40 degrees. Find the angles. "
       "[ANS], [ANS], [ANS]",
       R"(["35", "70", "75"])",
       {R"(["35", "70", "76"])", R"(["70", "35", "75"])"}},
      {"in triangle ABC angle B is twice angle A and angle C is 12 more than angle A (in degrees). angles? "
       "[ANS] [ANS] [ANS]",
       R"(["42", "84", "54"])",
       {R"(["42", "84", "55"])", R"(["84", "42", "54"])"}},
      {"In triangle ABC, angle B is twice angle A, and angle C is 8 more than angle A (degrees). Find "
       "all three angles. [ANS], [ANS], [ANS]",
       R"(["43", "86", "51"])",
       {R"(["43", "86", "52"])", R"(["86", "43", "51"])"}},
      {"Triangle problem: In triangle ABC, angle B is twice angle A and angle C is 36 degrees more than "
       "angle A. Find all three angles.\n- A: [ANS]\n- B: [ANS]\n- C: [ANS]",
       R"(["36", "72", "72"])",
       {R"(["36", "72", "73"])", R"(["72", "36", "72"])"}},
      {"Triangle angles: in triangle ABC, angle B is twice angle A and angle C is 4 degrees more than "
       "angle A. Find A = [ANS], B = [ANS], C = [ANS].",
       R"(["44", "88", "48"])",
       {R"(["44", "88", "49"])", R"(["88", "44", "48"])"}},
      {"In triangle ABC, angle B is twice angle A. Also angle C is 24 degrees more than angle A, and "
       "the angles add up to 180 degrees. A = [ANS], B = [ANS], C = [ANS]",
       R"(["39", "78", "63"])",
       {R"(["39", "78", "64"])", R"(["78", "39", "63"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 32 degrees more than angle A, and the "
       "three angles sum to 180°. Find the angles. [ANS], [ANS], [ANS]",
       R"(["37", "74", "69"])",
       {R"(["37", "74", "70"])", R"(["74", "37", "69"])"}},
      {"Here is the data in triangle ABC: angle B is twice angle A, and angle C is 16 degrees more than "
       "angle A. Find angles A, B, C. [ANS], [ANS], [ANS]",
       R"(["41", "82", "57"])",
       {R"(["41", "82", "58"])", R"(["82", "41", "57"])"}},
      {"Here's what we know. In triangle ABC, angle B is twice angle A and angle C is 28 degrees more "
       "than angle A. Find the three angles. [ANS], [ANS], [ANS]",
       R"(["38", "76", "66"])",
       {R"(["38", "76", "67"])", R"(["76", "38", "66"])"}},
      {"Given: in triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A.\nFind: "
       "A = [ANS], B = [ANS], C = [ANS]",
       R"(["40", "80", "60"])",
       {R"(["40", "80", "61"])", R"(["80", "40", "60"])"}},
      {"In triangle ABC, angle B is twice angle A; angle C is 30° larger than angle A. Angles A, B, "
       "C?\n1) [ANS]\n2) [ANS]\n3) [ANS]",
       R"(["37.5", "75", "67.5"])",
       {R"(["37.5", "75", "68.5"])", R"(["75", "37.5", "67.5"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 40 degrees more than angle A.\n- A "
       "= [ANS]°\n- B = [ANS]°\n- C = [ANS]°",
       R"(["35", "70", "75"])",
       {R"(["35", "70", "76"])", R"(["70", "35", "75"])"}},
      {"In triangle ABC angle B is twice angle A, angle C is 8 degrees more than angle A. Find all three "
       "angles (degrees): [ANS], [ANS], [ANS]",
       R"(["43", "86", "51"])",
       {R"(["43", "86", "52"])", R"(["86", "43", "51"])"}},
      {"Angles practice - in triangle ABC, angle B is twice angle A and angle C - angle A = 12°. A = "
       "[ANS], B = [ANS], C = [ANS]",
       R"(["42", "84", "54"])",
       {R"(["42", "84", "55"])", R"(["84", "42", "54"])"}},
      {"In triangle ABC: angle B is twice angle A, and angle C is 24 degrees more than angle A (all "
       "in degrees). So what are A, B and C? [ANS], [ANS], [ANS]",
       R"(["39", "78", "63"])",
       {R"(["39", "78", "64"])", R"(["78", "39", "63"])"}},
      {"In triangle ABC, angle B is twice angle A, and angle C is 14 degrees more than angle A. What "
       "is each angle?\nA: [ANS]\nB: [ANS]\nC: [ANS]",
       R"(["41.5", "83", "55.5"])",
       {R"(["41.5", "83", "56.5"])", R"(["83", "41.5", "55.5"])"}},
      {"In triangle ABC angle B is twice angle A; angle C is 26 degrees greater than angle A. Give the "
       "angles in order A, B, C: [ANS], [ANS], [ANS]",
       R"(["38.5", "77", "64.5"])",
       {R"(["38.5", "77", "65.5"])", R"(["77", "38.5", "64.5"])"}},
      {"In triangle ABC:\n• angle B is twice angle A\n• angle C is 10 degrees more than angle A\nFind "
       "A, B, C: [ANS], [ANS], [ANS]",
       R"(["42.5", "85", "52.5"])",
       {R"(["42.5", "85", "53.5"])", R"(["85", "42.5", "52.5"])"}},
      {"Given that in triangle ABC angle B is twice angle A and angle C is 50 degrees more than angle "
       "A, work out the three angles. [ANS] / [ANS] / [ANS]",
       R"(["32.5", "65", "82.5"])",
       {R"(["32.5", "65", "83.5"])", R"(["65", "32.5", "82.5"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 6° more than angle A. Solve for all "
       "three angles, A, B and C.\n| angle | measure |\n|---|---|\n| A | [ANS] |\n| B | [ANS] |\n| C "
       "| [ANS] |",
       R"(["43.5", "87", "49.5"])",
       {R"(["43.5", "87", "50.5"])", R"(["87", "43.5", "49.5"])"}},
      {"<p>In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A.</p><p>A "
       "= [ANS], B = [ANS], C = [ANS]</p>",
       R"(["40", "80", "60"])",
       {R"(["40", "80", "61"])", R"(["80", "40", "60"])"}},
      {"**In triangle ABC**, angle B is twice angle A and angle C is 36 degrees more than angle A. Find "
       "the angles: [ANS], [ANS], [ANS]",
       R"(["36", "72", "72"])",
       {R"(["36", "72", "73"])", R"(["72", "36", "72"])"}},
      {"In triangle ABC, angle B is twice angle A, while angle C is 12° more than angle A. How big is "
       "each angle? A: [ANS]°, B: [ANS]°, C: [ANS]°",
       R"(["42", "84", "54"])",
       {R"(["42", "84", "55"])", R"(["84", "42", "54"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 44 degrees more than angle A. Find "
       "the measure of each angle.\n\\(A=\\) [ANS]\n\\(B=\\) [ANS]\n\\(C=\\) [ANS]",
       R"(["34", "68", "78"])",
       {R"(["34", "68", "79"])", R"(["68", "34", "78"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 16 degrees more than angle A. Determine "
       "angles A, B and C respectively: [ANS]; [ANS]; [ANS]",
       R"(["41", "82", "57"])",
       {R"(["41", "82", "58"])", R"(["82", "41", "57"])"}},
      {"In triangle ABC, angle C is 20 degrees more than angle A and angle B is twice angle A. Find "
       "A, B and C. [ANS], [ANS], [ANS]",
       R"(["40", "80", "60"])",
       {R"(["40", "80", "61"])", R"(["80", "40", "60"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 40 degrees bigger than A. What are "
       "the three angles? A = [ANS], B = [ANS], C = [ANS]",
       R"(["35", "70", "75"])",
       {R"(["35", "70", "76"])", R"(["70", "35", "75"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C = 30° + angle A. Find each angle: [ANS], "
       "[ANS], [ANS]",
       R"(["37.5", "75", "67.5"])",
       {R"(["37.5", "75", "68.5"])", R"(["75", "37.5", "67.5"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 8 degrees more than angle A.\n\nAngle "
       "A: [ANS]\nAngle B: [ANS]\nAngle C: [ANS]",
       R"(["43", "86", "51"])",
       {R"(["43", "86", "52"])", R"(["86", "43", "51"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 4 degrees more than angle A. Fill in: "
       "A = [ANS], B = [ANS], C = [ANS]",
       R"(["44", "88", "48"])",
       {R"(["44", "88", "49"])", R"(["88", "44", "48"])"}},
      {"In triangle ABC, angle B is twice angle A, and angle C is 52 degrees more than angle A. Work "
       "out the size of each angle, in degrees.\nA: [ANS]\nB: [ANS]\nC: [ANS]",
       R"(["32", "64", "84"])",
       {R"(["32", "64", "85"])", R"(["64", "32", "84"])"}},
      {"In triangle ABC, the measure of angle B is twice the measure of angle A, and angle C measures "
       "20° more than angle A. Find the measures of angles A, B and C. [ANS], [ANS], [ANS]",
       R"(["40", "80", "60"])",
       {R"(["40", "80", "61"])", R"(["80", "40", "60"])"}},
      {"In triangle ABC, angle B is twice angle A. Angle C is 30 degrees more than angle A. What are "
       "angles A, B and C? [ANS], [ANS], [ANS]",
       R"(["37.5", "75", "67.5"])",
       {R"(["37.5", "75", "68.5"])", R"(["75", "37.5", "67.5"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 45 degrees larger than angle A. Find "
       "A, B, C in degrees. A = [ANS], B = [ANS], C = [ANS]",
       R"(["33.75", "67.5", "78.75"])",
       {R"(["33.75", "67.5", "79.75"])", R"(["67.5", "33.75", "78.75"])"}},
      {"In triangle ABC, we know angle B is twice angle A, and angle C is 10 degrees more than angle "
       "A. Determine the three angles: [ANS], [ANS], [ANS]",
       R"(["42.5", "85", "52.5"])",
       {R"(["42.5", "85", "53.5"])", R"(["85", "42.5", "52.5"])"}},
      {"In triangle ABC angle B is twice angle A and angle C is 24 degrees more than angle A. What is "
       "the measure of each angle (A, B, C)? [ANS], [ANS], [ANS]",
       R"(["39", "78", "63"])",
       {R"(["39", "78", "64"])", R"(["78", "39", "63"])"}},
      {"In triangle ABC, angle B is twice angle A, and angle C is 60 degrees more than angle A. Calculate "
       "angle A, angle B and angle C.\nA = [ANS]\nB = [ANS]\nC = [ANS]",
       R"(["30", "60", "90"])",
       {R"(["30", "60", "91"])", R"(["60", "30", "90"])"}},
      {"Tutor: In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A.\nStudent: "
       "ok\nTutor: Find A, B and C. [ANS], [ANS], [ANS]",
       R"(["40", "80", "60"])",
       {R"(["40", "80", "61"])", R"(["80", "40", "60"])"}},
      {"Tutor: In triangle ABC, angle B is twice angle A.\nStudent: got it\nTutor: And angle C is 40 "
       "degrees more than angle A. Find the angles: [ANS], [ANS], [ANS]",
       R"(["35", "70", "75"])",
       {R"(["35", "70", "76"])", R"(["70", "35", "75"])"}},
      {"In triangle ABC the angle B is twice the angle A and the angle C is 20 degrees more than the "
       "angle A. Please find the angles. [ANS], [ANS], [ANS]",
       R"(["40", "80", "60"])",
       {R"(["40", "80", "61"])", R"(["80", "40", "60"])"}},
      {"In triangle ABC, angle B is twice angle A, angle C is 30 degree more than angle A. Find angle "
       "A, B, C. [ANS], [ANS], [ANS]",
       R"(["37.5", "75", "67.5"])",
       {R"(["37.5", "75", "68.5"])", R"(["75", "37.5", "67.5"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 36 degrees more than angle A. Find "
       "the angles A, B and C (in degrees).\nAnswer: [ANS], [ANS], [ANS]",
       R"(["36", "72", "72"])",
       {R"(["36", "72", "73"])", R"(["72", "36", "72"])"}},
      {"in triangle ABC angle B is twice angle A, angle C is 8 more than angle A. A=[ANS] B=[ANS] C=[ANS]",
       R"(["43", "86", "51"])",
       {R"(["43", "86", "52"])", R"(["86", "43", "51"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A.\n\n| "
       "A | B | C |\n|---|---|---|\n| [ANS] | [ANS] | [ANS] |",
       R"(["40", "80", "60"])",
       {R"(["40", "80", "61"])", R"(["80", "40", "60"])"}},
      {"<p>In triangle ABC, angle B is twice angle A and angle C is 40 degrees more than angle A.</p><ul><li>A "
       "= [ANS]</li><li>B = [ANS]</li><li>C = [ANS]</li></ul>",
       R"(["35", "70", "75"])",
       {R"(["35", "70", "76"])", R"(["70", "35", "75"])"}},
      {"**In triangle ABC**, angle B is twice angle A and angle C exceeds angle A by 24°.\n**Find:** "
       "A = [ANS], B = [ANS], C = [ANS]",
       R"(["39", "78", "63"])",
       {R"(["39", "78", "64"])", R"(["78", "39", "63"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Evaluate "
       "the three angles. [ANS], [ANS], [ANS]",
       R"(["40", "80", "60"])",
       {R"(["40", "80", "61"])", R"(["80", "40", "60"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Obtain "
       "the three angles. [ANS], [ANS], [ANS]",
       R"(["40", "80", "60"])",
       {R"(["40", "80", "61"])", R"(["80", "40", "60"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Provide "
       "the three angles. [ANS], [ANS], [ANS]",
       R"(["40", "80", "60"])",
       {R"(["40", "80", "61"])", R"(["80", "40", "60"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Derive "
       "the three angles. [ANS], [ANS], [ANS]",
       R"(["40", "80", "60"])",
       {R"(["40", "80", "61"])", R"(["80", "40", "60"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Hence "
       "find the three angles. [ANS], [ANS], [ANS]",
       R"(["40", "80", "60"])",
       {R"(["40", "80", "61"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Next, "
       "find the three angles. [ANS], [ANS], [ANS]",
       R"(["40", "80", "60"])",
       {R"(["40", "80", "61"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Your "
       "task: find the three angles. [ANS], [ANS], [ANS]",
       R"(["40", "80", "60"])",
       {R"(["40", "80", "61"])"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Using "
       "this, find the three angles. [ANS], [ANS], [ANS]",
       R"(["40", "80", "60"])",
       {R"(["40", "80", "61"])"}},
  });
}

// The order of the subtraction counts: A - C = 20 gives 4A - 20 = 180 and the angles 50, 100, 30,
// and C - B = 20 gives 5A + 20 = 180 and 32, 64, 84. Two other cases are withdrawn although their
// added words are true. For d = 76 the angles are 26, 52, 102, so angle C is obtuse as the text
// says, and for d = 36 angles B and C are both 72, so the triangle is isosceles. The added words
// are left alone rather than tested against the numbers.
TEST(TriangleAngleRelationWordings, WithdrawsOnAnotherConditionOrderUnitOrAngleBesideThoseWords) {
  // A further condition ("so angle C is obtuse"), the difference the other way,
  // another unit, the blanks in another order, exterior angles or another kind of
  // triangle.
  expect_withdrawn({
      {"In triangle ABC, angle B is twice angle A, and angle C is 76 degrees more than angle A, so angle "
       "C is obtuse. Find A = [ANS], B = [ANS] and C = [ANS].",
       R"(["26", "52", "102"])"},
      {"in triangle ABC -> angle B is twice angle A, angle A - angle C = 20°. so A, B, C = [ANS], [ANS], "
       "[ANS]?",
       R"(["40", "80", "60"])"},
      {"in triangle ABC angle B is twice angle A and angle C is 12 more than angle A (radians). angles? "
       "[ANS] [ANS] [ANS]",
       R"(["42", "84", "54"])"},
      {"in triangle ABC angle B is twice angle A and angle C is 12 more than angle A (in percent). angles? "
       "[ANS] [ANS] [ANS]",
       R"(["42", "84", "54"])"},
      {"Triangle problem: In triangle ABC, angle B is twice angle A and angle C is 36 degrees more than "
       "angle A. Find all three angles.\n- B: [ANS]\n- A: [ANS]\n- C: [ANS]",
       R"(["36", "72", "72"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 32 degrees more than angle A, and the "
       "three exterior angles sum to 360°. Find the angles. [ANS], [ANS], [ANS]",
       R"(["37", "74", "69"])"},
      {"Isosceles triangle problem: In triangle ABC, angle B is twice angle A and angle C is 36 degrees "
       "more than angle A. Find all three angles. [ANS], [ANS], [ANS]",
       R"(["36", "72", "72"])"},
      {"Here is the data in triangle ABC: angle B is twice angle A, and angle C is 16 degrees more than "
       "angle A. Find the exterior angles at A, B, C. [ANS], [ANS], [ANS]",
       R"(["41", "82", "57"])"},
      {"In triangle ABC, angle B is twice angle A and angle C - angle B = 20 degrees. Find the angles. "
       "[ANS], [ANS], [ANS]",
       R"(["40", "80", "60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C - angle A = 20 degrees, so angle A is "
       "acute. Find the angles. [ANS], [ANS], [ANS]",
       R"(["40", "80", "60"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 4 degrees more than angle A. Fill in: "
       "B = [ANS], A = [ANS], C = [ANS]",
       R"(["44", "88", "48"])"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Using "
       "this, find the exterior angles. [ANS], [ANS], [ANS]",
       R"(["40", "80", "60"])"},
  });
}

// A learner's "more big than angle A with 12 degree" for "12 degrees
// larger than angle A".
TEST(TriangleAngleRelationWordings, DecidesOnALearnersMoreBigThanWithTheDifference) {
  // "With 12 degree" gives d = 12, so A = 168 / 4 = 42, B = 84 and C = 54. The second wrong triple
  // of each case is the exact solution for another difference: 43, 86, 51 belongs to d = 8, and
  // 36, 72, 72 belongs to d = 36 where the text says 40. Both keep B = 2A and the sum of 180, so
  // nothing but the difference read from the "with" phrase can refuse them. The first wrong
  // triples exchange two angles and leave the sum at 180.
  expect_decided({
      {"In triangle ABC the angle B is twice of angle A and the angle C is more big than angle A with 12 degree. "
       "How much is every angle? [ANS] [ANS] [ANS]",
       R"(["42","84","54"])", {R"(["54","84","42"])", R"(["43","86","51"])"}},
      {"In triangle ABC, angle B is twice angle A, and angle C is bigger than angle A with 40 degrees. Find all "
       "three angles. [ANS] [ANS] [ANS]",
       R"(["35","70","75"])", {R"(["70","35","75"])", R"(["36","72","72"])"}},
  });
}

// "With" beside another difference, another angle, or another unit.
TEST(TriangleAngleRelationWordings, WithdrawsWhereWithGivesAnotherDifference) {
  // All of these submit 42, 84, 54, the solution for "more big than angle A with 12 degree", so
  // reading the number 12 without the words around it would accept them. "More small" makes 4A -
  // 12 = 180, which gives 48, 96, 36. Measured from angle B the sum is 5A + 12 = 180, which gives
  // 33.6, 67.2, 79.2. "12 degree times two" makes d = 24, which gives 39, 78, 63.
  expect_withdrawn({
      {"In triangle ABC the angle B is twice of angle A and the angle C is more small than angle A with 12 degree. "
       "How much is every angle? [ANS] [ANS] [ANS]",
       R"(["42","84","54"])"},
      {"In triangle ABC the angle B is twice of angle A and the angle C is more big than angle A with 12 degree "
       "less. How much is every angle? [ANS] [ANS] [ANS]",
       R"(["42","84","54"])"},
      {"In triangle ABC the angle B is twice of angle A and the angle C is more big than angle B with 12 degree. "
       "How much is every angle? [ANS] [ANS] [ANS]",
       R"(["42","84","54"])"},
      {"In triangle ABC the angle B is twice of angle A and the angle C is more big than angle A with 12 percent. "
       "How much is every angle? [ANS] [ANS] [ANS]",
       R"(["42","84","54"])"},
      {"In triangle ABC the angle B is twice of angle A and the angle C is more big than angle A with 12 degree "
       "times two. How much is every angle? [ANS] [ANS] [ANS]",
       R"(["42","84","54"])"},
      {"In triangle ABC the angle B is twice of angle A and the angle C is more big than the exterior angle A with "
       "12 degree. How much is every angle? [ANS] [ANS] [ANS]",
       R"(["42","84","54"])"},
      {"In triangle ABC the angle B is twice of angle A and the angle C is more big than angle A with 12 radian. "
       "How much is every angle? [ANS] [ANS] [ANS]",
       R"(["42","84","54"])"},
  });
}

// The question and its blanks before the statement ("Give the sizes of angles
// A, B and C: [ANS], [ANS], [ANS]. In triangle ABC, ..."), "all three angle"
// as a learner says it, and the order in brackets closing the sentence.
TEST(TriangleAngleRelationWordings, DecidesForTheBlanksBeforeTheStatementAndALearnersSingularAngle) {
  // In the first two cases the order of the blanks comes from the opening question and the
  // difference from the sentence after it, so both must be read before a value can be checked.
  // Each wrong triple in this test sums to 180: for d = 20, both 80, 40, 60 and 41, 80, 59 do. A
  // check of the sum alone would pass them, and it takes B = 2A or C = A + d to refuse them. The j
  // in the raw string marks is a delimiter and no part of the answer.
  expect_decided({
      {"Give the sizes of angles A, B and C: [ANS], [ANS], [ANS]. In triangle ABC, angle B is twice angle A "
       "and angle C is 20 degrees more than angle A.",
       R"j(["40", "80", "60"])j", {R"j(["80", "40", "60"])j", R"j(["41", "80", "59"])j"}},
      {"Determine the three angles A, B, C in degrees: [ANS]; [ANS]; [ANS]. In triangle ABC angle B is twice "
       "angle A, and angle C exceeds angle A by 30°.",
       R"j(["37.5", "75", "67.5"])j", {R"j(["75", "37.5", "67.5"])j", R"j(["38.5", "75", "66.5"])j"}},
      {"In triangle ABC the angle B is twice of angle A and the angle C is more than angle A by 40 degree. "
       "Find all three angle: [ANS], [ANS], [ANS].",
       R"j(["35", "70", "75"])j", {R"j(["70", "35", "75"])j", R"j(["36", "70", "74"])j"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 16 degrees more than angle A. Find the "
       "angles: [ANS], [ANS], [ANS] (A, B, C).",
       R"j(["41", "82", "57"])j", {R"j(["82", "41", "57"])j", R"j(["42", "82", "56"])j"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 8 degrees more than angle A. Give the three "
       "angle in degrees: [ANS], [ANS], [ANS]",
       R"j(["43", "86", "51"])j", {R"j(["86", "43", "51"])j", R"j(["44", "86", "50"])j"}},
  });
}

// Another order, unit, angle (an exterior one), figure or relation, one angle
// asked, or a sum asked after.
TEST(TriangleAngleRelationWordings, WithdrawsWhereTheseWaysNameAnotherOrderUnitAngleOrRelation) {
  // The relations are varied one at a time here. If angle B is twice angle C and C = A + 20, then
  // A + 2(A + 20) + (A + 20) = 180 and the angles are 30, 100, 50. If C is 40 less than A, then 4A
  // - 40 = 180 and they are 55, 110, 15. In quadrilateral ABCD the four angles sum to 360 and
  // angle D is not given, so the formula does not apply. The last case names the right order in
  // its brackets, but then asks for a sum that has no blank.
  expect_withdrawn({
      {"Find the measures of angles B, A and C in degrees: [ANS], [ANS], [ANS]. In triangle ABC, angle B is "
       "twice angle A, while angle C exceeds angle A by 20°.",
       R"j(["40", "80", "60"])j"},
      {"Find the measures of angles A, B and C in radians: [ANS], [ANS], [ANS]. In triangle ABC, angle B is "
       "twice angle A, while angle C exceeds angle A by 20°.",
       R"j(["40", "80", "60"])j"},
      {"Find the exterior angles at A, B and C in degrees: [ANS], [ANS], [ANS]. In triangle ABC, angle B is "
       "twice angle A, while angle C exceeds angle A by 20°.",
       R"j(["40", "80", "60"])j"},
      {"Find the measures of angles A, B and C in degrees: [ANS], [ANS], [ANS]. In triangle ABC, angle B is "
       "twice angle A, while angle C exceeds angle B by 20°.",
       R"j(["40", "80", "60"])j"},
      {"Find the measures of angles A, B and C in degrees: [ANS], [ANS], [ANS]. In triangle ABC, angle B is "
       "twice angle C, while angle C exceeds angle A by 20°.",
       R"j(["40", "80", "60"])j"},
      {"Find the measures of angles A, B and C in degrees: [ANS], [ANS], [ANS]. In quadrilateral ABCD, angle "
       "B is twice angle A, while angle C exceeds angle A by 20°.",
       R"j(["40", "80", "60"])j"},
      {"Find the measures of angles A, B and C in degrees: [ANS], [ANS], [ANS] in order of size. In triangle "
       "ABC, angle B is twice angle A, while angle C exceeds angle A by 20°.",
       R"j(["40", "80", "60"])j"},
      {"In triangle ABC the angle B is twice of angle A and the angle C is more than angle A by 40 degree. "
       "Find all three angle: [ANS], [ANS], [ANS] (B, A, C).",
       R"j(["35", "70", "75"])j"},
      {"In triangle ABC the angle B is twice of angle A and the angle C is more than angle A by 40 degree. "
       "Find one angle: [ANS], [ANS], [ANS].",
       R"j(["35", "70", "75"])j"},
      {"In triangle ABC the angle B is twice of angle A and the angle C is more than angle A by 40 degree. "
       "Find all three exterior angle: [ANS], [ANS], [ANS].",
       R"j(["35", "70", "75"])j"},
      {"In triangle ABC the angle B is twice of angle A and the angle C is less than angle A by 40 degree. "
       "Find all three angle: [ANS], [ANS], [ANS].",
       R"j(["35", "70", "75"])j"},
      {"In triangle ABC the angle B is twice of angle A and the angle C is more than angle A by 40 degree. "
       "Find all three angle in radians: [ANS], [ANS], [ANS].",
       R"j(["35", "70", "75"])j"},
      {"In triangle ABC, angle B is twice angle A and angle C is 16 degrees more than angle A. Find the "
       "angles: [ANS], [ANS], [ANS] (B, A, C).",
       R"j(["41", "82", "57"])j"},
      {"In triangle ABC, angle B is twice angle A and angle C is 16 degrees more than angle A. Find the "
       "angles: [ANS], [ANS], [ANS] (A, B, C). Then give their sum.",
       R"j(["41", "82", "57"])j"},
  });
}

// The triangle is named once, after the first relation, and the name has to hold for the second
// relation too. The relations come in both orders, angle C first in one case and angle B first in
// the other, so each must be known by the angle it defines and not by its place in the sentence.
// The blanks still follow A, B, C, although angle C is the first letter met in the first text.
TEST(TriangleAngleRelationWordings, DecidesWhereTheTriangleIsNamedBetweenTheRelations) {
  // For d = 30 the angles are 150 / 4 = 37.5, 75 and 67.5, and for d = 16 they are 164 / 4 = 41,
  // 82 and 57. The first wrong triple of each case exchanges B and C, which keeps the sum at 180
  // but breaks both relations. The second raises A by one, as in 38.5, 75, 67.5, so the sum is 181
  // and neither relation holds.
  expect_decided({
      // The triangle named between the two relations.
      {"Angle C is 30 degrees more than angle A in triangle ABC, and angle B is twice angle A. Find the "
       "three angles: [ANS], [ANS], [ANS]",
       R"j(["37.5", "75", "67.5"])j",
       {R"j(["37.5", "67.5", "75"])j",
        R"j(["38.5", "75", "67.5"])j"}},
      {"Angle B is twice angle A in triangle ABC, while angle C exceeds angle A by 16 degrees. Find A, B "
       "and C. [ANS], [ANS], [ANS]",
       R"j(["41", "82", "57"])j",
       {R"j(["41", "57", "82"])j",
        R"j(["42", "82", "57"])j"}},
  });
}

// Naming the triangle in the middle is admitted just where the name is ABC and the clause ends
// there. "ABC's copy" and "ABC and triangle DEF" both begin with the expected name and go on to
// something else, so matching the start of the name is not enough. "Twice angle D" names an angle
// that triangle ABC does not have. These cases guard the decided wording with the name between the
// relations, so change the two tests together.
TEST(TriangleAngleRelationWordings, WithdrawsWhereTheTriangleBetweenTheRelationsIsAnotherOrSaysMore) {
  // Each case submits 43, 86, 51, the solution for C = A + 8 in triangle ABC. With "8 degrees
  // less" the sum is 4A - 8 = 180 and the angles would be 47, 94, 39. The "if" in the last case
  // joins the two relations and makes one depend on the other, whereas the decided "If angle C is
  // 44 degrees more than angle A, what are the angles?" opens the question with a given fact. The
  // place of the word decides how it is taken.
  expect_withdrawn({
      // Another triangle or angle, a negated or other relation, another unit, a given angle.
      {"The measure of angle C is 8 degrees greater than the measure of angle A in triangle ABD, and angle "
       "B is twice angle A. Give A, B, C in degrees: [ANS], [ANS], [ANS]",
       R"j(["43", "86", "51"])j"},
      {"The measure of angle C is 8 degrees greater than the measure of angle A in triangle ABC, and angle "
       "B is twice angle D. Give A, B, C in degrees: [ANS], [ANS], [ANS]",
       R"j(["43", "86", "51"])j"},
      {"The measure of angle C is 8 degrees greater than the measure of angle A in triangle ABC and "
       "triangle DEF, and angle B is twice angle A. Give A, B, C in degrees: [ANS], [ANS], [ANS]",
       R"j(["43", "86", "51"])j"},
      {"The measure of angle C is 8 degrees greater than the measure of angle A in triangle ABC's copy, and "
       "angle B is twice angle A. Give A, B, C in degrees: [ANS], [ANS], [ANS]",
       R"j(["43", "86", "51"])j"},
      {"Angle B is twice angle A in triangle ABC, and angle C is 8 degrees less than angle A. Give A, B, C "
       "in degrees: [ANS], [ANS], [ANS]",
       R"j(["43", "86", "51"])j"},
      {"Angle B is twice angle A in triangle ABC if angle C is 8 degrees more than angle A. Give A, B, C in "
       "degrees: [ANS], [ANS], [ANS]",
       R"j(["43", "86", "51"])j"},
  });
}

// "More as" has to mean the same as "more than", so that "28 degrees more as angle A" is C = A +
// 28. The phrase stands directly between the difference and the angle it is measured from, and the
// sentence ends after that angle. The withdrawn cases for "more as" change one of those parts at a
// time.
TEST(TriangleAngleRelationWordings, DecidesOnALearnersMoreAs) {
  // With d = 28 the angles are 152 / 4 = 38, then 76 and 66. The triple 38, 66, 76 exchanges B and
  // C and still sums to 180, so it must fail on the relations. The triple 39, 76, 66 sums to 181
  // and also breaks B = 2A, since twice 39 is 78.
  expect_decided({
      // A learner's "more as" for "more than".
      {"In triangle ABC, angle B is twice angle A and angle C is 28 degrees more as angle A. Find all "
       "angles: [ANS], [ANS], [ANS]",
       R"j(["38", "76", "66"])j",
       {R"j(["38", "66", "76"])j",
        R"j(["39", "76", "66"])j"}},
  });
}

// The word "as" is common enough that admitting it loosely would let other meanings in. "More as
// well as angle A" adds something instead of comparing, "16 degrees as angle A" lacks the "more"
// that gives the direction, and "more as angle A is" carries on past the angle. Each is one small
// step from the decided wording, so these cases show how tightly the phrase must be matched on
// both sides.
TEST(TriangleAngleRelationWordings, WithdrawsWhereMoreAsNamesAnotherAngleOrSaysMore) {
  // "16 degrees more as angle B" and "16 degrees more as twice angle A" describe the same
  // triangle, because B = 2A. Both give 5A + 16 = 180, so the angles are 32.8, 65.6 and 81.6, and
  // not the ones measured from angle A. "16 degrees less as angle A" gives 4A - 16 = 180 and the
  // angles 49, 98, 33. Neither set of angles comes from the template's C = A + d with d = 16,
  // which gives 41, 82, 57.
  expect_withdrawn({
      // Another angle, no comparison, or more words after it.
      {"In triangle ABC, angle B is twice angle A and angle C is 16 degrees more as angle B. Give A, B, C "
       "in degrees: [ANS], [ANS], [ANS]",
       R"j(["43", "86", "51"])j"},
      {"In triangle ABC, angle B is twice angle A and angle C is 16 degrees more as twice angle A. Give A, "
       "B, C in degrees: [ANS], [ANS], [ANS]",
       R"j(["43", "86", "51"])j"},
      {"In triangle ABC, angle B is twice angle A and angle C is 16 degrees as angle A. Give A, B, C in "
       "degrees: [ANS], [ANS], [ANS]",
       R"j(["43", "86", "51"])j"},
      {"In triangle ABC, angle B is twice angle A and angle C is 16 degrees more as well as angle A. Give "
       "A, B, C in degrees: [ANS], [ANS], [ANS]",
       R"j(["43", "86", "51"])j"},
      {"In triangle ABC, angle B is twice angle A and angle C is 16 degrees more as angle A is. Give A, B, "
       "C in degrees: [ANS], [ANS], [ANS]",
       R"j(["43", "86", "51"])j"},
      {"In triangle ABC, angle B is twice angle A and angle C is 16 degrees less as angle A. Give A, B, C "
       "in degrees: [ANS], [ANS], [ANS]",
       R"j(["43", "86", "51"])j"},
  });
}

// A clause that uses the angle sum may stand between the statement and the question, within the
// question's own sentence. It gives nothing new, since the sum of 180 is already part of finding
// A. It does put a second number of degrees into the text, and that number must not be taken for
// the difference: with d = 180, angle A would be 0.
TEST(TriangleAngleRelationWordings, DecidesWhereTheAngleSumIsUsedBeforeTheQuestion) {
  // For d = 24 the angles are 156 / 4 = 39, 78 and 63, and for d = 12 they are 168 / 4 = 42, 84
  // and 54. In both cases the first wrong triple exchanges B and C and keeps the sum at 180, so
  // agreeing with the sum quoted in the text is not enough to pass. The second raises A by one and
  // sums to 181.
  expect_decided({
      // The angle sum used, the question after it.
      {"In triangle ABC, angle B is twice angle A and angle C is 24 degrees more than angle A. Using that "
       "the angles sum to 180 degrees, find A, B and C. [ANS], [ANS], [ANS]",
       R"j(["39", "78", "63"])j",
       {R"j(["39", "63", "78"])j",
        R"j(["40", "78", "63"])j"}},
      {"In triangle ABC, angle B is twice angle A and angle C is 12 degrees more than angle A. Using the "
       "fact that the angles of a triangle sum to 180 degrees, find the angles. [ANS], [ANS], [ANS]",
       R"j(["42", "84", "54"])j",
       {R"j(["42", "54", "84"])j",
        R"j(["43", "84", "54"])j"}},
  });
}

// The clause that starts with "using" may state the 180 degree sum and nothing else. A sum of 200
// would give 4A + 8 = 200 and the angles 48, 96, 56. "Angle A is 40 degrees" conflicts with the 43
// that follows from the relations. The exterior angles do sum to 360, but that is a different fact
// from the one the template reads. "Not using" holds the admitted words after a negation, so
// finding those words inside the sentence is not enough.
TEST(TriangleAngleRelationWordings, WithdrawsWhereTheSumUsedIsAnotherOrTheQuestionChanges) {
  // All six submit 43, 86, 51, which solves d = 8 when the ordinary sum is used and the blanks run
  // A, B, C. In the order C, B, A the blanks would need 51, 86, 43, and the exterior angles would
  // be 137, 94 and 129. Two of the cases keep the clause about 180 unchanged and alter just the
  // question after it, so reading the clause correctly must not end the checks on the rest of the
  // sentence.
  expect_withdrawn({
      // Another sum, another fact, another order or other angles.
      {"In triangle ABC, angle B is twice angle A and angle C is 8 degrees more than angle A. Using that "
       "the angles sum to 200 degrees, find A, B and C. [ANS], [ANS], [ANS]",
       R"j(["43", "86", "51"])j"},
      {"In triangle ABC, angle B is twice angle A and angle C is 8 degrees more than angle A. Using that "
       "the exterior angles sum to 360 degrees, find A, B and C. [ANS], [ANS], [ANS]",
       R"j(["43", "86", "51"])j"},
      {"In triangle ABC, angle B is twice angle A and angle C is 8 degrees more than angle A. Using that "
       "angle A is 40 degrees, find A, B and C. [ANS], [ANS], [ANS]",
       R"j(["43", "86", "51"])j"},
      {"In triangle ABC, angle B is twice angle A and angle C is 8 degrees more than angle A. Using that "
       "the angles sum to 180 degrees, find C, B and A. [ANS], [ANS], [ANS]",
       R"j(["43", "86", "51"])j"},
      {"In triangle ABC, angle B is twice angle A and angle C is 8 degrees more than angle A. Not using "
       "that the angles sum to 180 degrees, find A, B and C. [ANS], [ANS], [ANS]",
       R"j(["43", "86", "51"])j"},
      {"In triangle ABC, angle B is twice angle A and angle C is 8 degrees more than angle A. Using that "
       "the angles sum to 180 degrees, find the exterior angles. [ANS], [ANS], [ANS]",
       R"j(["43", "86", "51"])j"},
  });
}


// "Find each measure." over blanks named by the angles' measures.
TEST(TriangleAngleRelationWordings, DecidesWhereEachMeasureIsAsked) {
  // "Find each measure" does not say what is measured; the labels m∠A, m∠B and m∠C over the blanks
  // settle that, and their order too. The two relations stand in separate sentences, and the title
  // and the "5." before them are not part of the problem. With d = 12 the angles are 42, 84 and
  // 54. The wrong triple 42, 54, 84 exchanges B and C, so it has the right values and the right
  // sum and fails on their places alone.
  expect_decided({
      {"Triangle Angle Sum \u2014 Practice\n\n5. In triangle ABC, the measure of angle B is twice the measure of "
       "angle A. The measure of angle C is 12 degrees greater than the measure of angle A. Find each measure.\n\n"
       "m\u2220A = [ANS]     m\u2220B = [ANS]     m\u2220C = [ANS]",
       R"(["42", "84", "54"])", {R"(["42", "54", "84"])"}},
  });
}

// Each measure in another unit, or of another angle.
TEST(TriangleAngleRelationWordings, WithdrawsWhereEachMeasureIsOtherwise) {
  // Both cases submit 42, 84, 54, which is right in degrees for the interior angles, so skipping
  // "in radians" or "exterior" would accept it. In radians angle A would be about 0.733, and the
  // exterior angles would be 138, 96 and 126. The blanks here are labelled with bare letters,
  // which do not say which kind of measure is meant, so the question is the one place that tells
  // it.
  expect_withdrawn({
      {"In triangle ABC, the measure of angle B is twice the measure of angle A. The measure of angle C is 12 "
       "degrees greater than the measure of angle A. Find each measure in radians.\n\nA = [ANS], B = [ANS], C = [ANS]",
       R"(["42", "84", "54"])"},
      {"In triangle ABC, the measure of angle B is twice the measure of angle A. The measure of angle C is 12 "
       "degrees greater than the measure of angle A. Find each exterior measure.\n\nA = [ANS], B = [ANS], C = [ANS]",
       R"(["42", "84", "54"])"},
  });
}


// The blanks led by "Solution:" or said to be the blanks.
TEST(TriangleAngleRelationWordings, DecidesWhereTheBlanksAreLedBySolutionOrTheBlanksAre) {
  // "Solution:" and "The blanks are" only introduce the labelled blanks, and no worked solution
  // follows them that could add a condition or a value. The 3 of "Example 3" stands before the
  // statement without a full stop and must not be taken for the difference. With d = 60 the angles
  // are 120 / 4 = 30, 60 and 90, and with d = 30 they are 37.5, 75 and 67.5. The wrong triples
  // exchange two angles and keep the sum at 180.
  expect_decided({
      {"Example 3  In triangle ABC, angle B is twice angle A and angle C exceeds angle A by 60 degrees. Find all "
       "three angles.\nSolution: A = [ANS], B = [ANS], C = [ANS]",
       R"(["30", "60", "90"])", {R"(["60", "30", "90"])"}},
      {"In triangle ABC, angle B is twice as large as angle A, and angle C is 30 degrees greater than angle A. What "
       "are the three angles? The blanks are Angle A = [ANS], Angle B = [ANS], Angle C = [ANS].",
       R"(["37.5", "75", "67.5"])", {R"(["37.5", "67.5", "75"])"}},
  });
  // A fourth blank after the three angles takes the text outside the template, even behind the
  // admitted "Solution:". The submitted values are correct, since 30 + 60 + 90 = 180, and there
  // are as many values as blanks, so neither a wrong number nor a missing one explains the
  // withdrawal. The template covers the three angles, and a verdict on them alone would say
  // nothing about the last blank.
  expect_withdrawn({
      {"In triangle ABC, angle B is twice angle A and angle C exceeds angle A by 60 degrees. Find all three "
       "angles.\nSolution: A = [ANS], B = [ANS], C = [ANS], sum = [ANS]",
       R"(["30", "60", "90", "180"])"},
  });
}

}  // namespace
}  // namespace pellrun::orchestrator
