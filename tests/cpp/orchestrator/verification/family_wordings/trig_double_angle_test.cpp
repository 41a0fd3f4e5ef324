// The double-angle problem as people write it: sin(a) and the sign of
// cos(a), then cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a
// asked in that order. Where the check decides, the right answer passes and
// wrong ones fail; where a word changes what is asked, the check leaves the
// problem to the model verifier.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "cpp/orchestrator/verification/check_verdict.h"
#include "orchestrator/verification/generic_public_checks.h"

namespace pellrun::orchestrator {
namespace {

using testing::Decided;
using testing::expect_decided;
using testing::expect_generic;
using testing::expect_withdrawn;
using testing::Withdrawn;

// A row holds the prompt, the right answer as a JSON array in the order asked, and the wrong
// answers. For sin(a)=0.6 with cos(a) < 0, cos(a) is -sqrt(1-0.36) = -0.8, sin(2a) is 2*0.6*(-0.8)
// = -0.96, cos(2a) is 1-2*0.36 = 0.28 and tan(2a) is -0.96/0.28 = -3.428571. A negative sine with
// a positive cosine puts 2a in IV. The first wrong answer changes just the quadrant. The second
// takes the other root for cos(a), which flips sin(2a) and tan(2a) too, leaves cos(2a) alone, and
// names the quadrant that follows from those signs.
TEST(TrigDoubleAngleWordings, DecidesWithTheFactsBeforeTheQuestion) {
  // The facts given, supposed, known or told, in a sentence of their own or
  // at the head of the question; the values asked in a list.
  expect_decided({
      {"Given sin(a)=0.6 and cos(a) < 0, find cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", {R"([-0.8, -0.96, 0.28, -3.428571, "I"])",
        R"([0.8, 0.96, 0.28, 3.428571, "I"])"}},
      {"Given sin(a)=0.6 and cos(a)<0, find cos(a), sin(2a), cos(2a), tan(2a), and the quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", {R"([-0.8, -0.96, 0.28, -3.428571, "I"])",
        R"([0.8, 0.96, 0.28, 3.428571, "I"])"}},
      {"If sin(A)= 0.8 and cos(A) > 0, find cos(A), sin(2A), cos(2A), tan(2A) and the quadrant in which 2A lies.",
       R"([0.6, 0.96, -0.28, -3.428571, "II"])", {R"([0.6, 0.96, -0.28, -3.428571, "III"])",
        R"([-0.6, -0.96, -0.28, 3.428571, "III"])"}},
      {"Let $\\sin(a)=0.96$ with $\\cos(a) > 0$. Find $\\cos(a)$, $\\sin(2a)$, $\\cos(2a)$, $\\tan(2a)$, and the "
       "quadrant of $2a$.",
       R"([0.28, 0.5376, -0.8432, -0.637571, "II"])", {R"([0.28, 0.5376, -0.8432, -0.637571, "III"])",
        R"([-0.28, -0.5376, -0.8432, 0.637571, "III"])"}},
      {"For an angle a with sin(a)=-0.8 and cos(a)<0, evaluate cos(a), sin(2a), cos(2a), tan(2a); then state the "
       "quadrant of 2a.",
       R"([-0.6, 0.96, -0.28, -3.428571, "II"])", {R"([-0.6, 0.96, -0.28, -3.428571, "III"])",
        R"([0.6, -0.96, -0.28, 3.428571, "III"])"}},
      {"We know sin(A)=0.8, and cos(A) > 0. Using double-angle identities, compute cos(A), sin(2A), cos(2A) and "
       "tan(2A), and identify the quadrant that contains 2A.",
       R"([0.6, 0.96, -0.28, -3.428571, "II"])", {R"([0.6, 0.96, -0.28, -3.428571, "III"])",
        R"([-0.6, -0.96, -0.28, 3.428571, "III"])"}},
      {"We are told sin(a)=0.6 and cos(a) < 0. Find cos(a), sin(2a), cos(2a), tan(2a), and the quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", {R"([-0.8, -0.96, 0.28, -3.428571, "I"])",
        R"([0.8, 0.96, 0.28, 3.428571, "I"])"}},
      {"It is known that sin(a)=0.6 and cos(a) < 0. Work out cos(a), sin(2a), cos(2a) and tan(2a), and say which "
       "quadrant 2a is in.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", {R"([-0.8, -0.96, 0.28, -3.428571, "I"])",
        R"([0.8, 0.96, 0.28, 3.428571, "I"])"}},
      {"Given that sin(a)=0.6 and that cos(a) < 0, calculate the following: cos(a), sin(2a), cos(2a), tan(2a), and "
       "the quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", {R"([-0.8, -0.96, 0.28, -3.428571, "I"])",
        R"([0.8, 0.96, 0.28, 3.428571, "I"])"}},
      {"Let a be an angle such that sin(a)=0.8 and cos(a)>0. Find cos(a), sin(2a), cos(2a) and tan(2a). Which "
       "quadrant is 2a in?",
       R"([0.6, 0.96, -0.28, -3.428571, "II"])", {R"([0.6, 0.96, -0.28, -3.428571, "III"])",
        R"([-0.6, -0.96, -0.28, 3.428571, "III"])"}},
      {"Angle a has sin(a)=0.6 and cos(a) < 0. Find cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", {R"([-0.8, -0.96, 0.28, -3.428571, "I"])",
        R"([0.8, 0.96, 0.28, 3.428571, "I"])"}},
      {"Suppose sin(a)=0.6 and cos(a) < 0. Find cos(a), sin(2a), cos(2a), and tan(2a), and determine the quadrant in "
       "which 2a lies.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", {R"([-0.8, -0.96, 0.28, -3.428571, "I"])",
        R"([0.8, 0.96, 0.28, 3.428571, "I"])"}},
      {"Knowing that sin(A)=0.8 and cos(A) < 0, find cos(A), sin(2A), cos(2A), tan(2A) and the quadrant in which 2A "
       "terminates.",
       R"([-0.6, -0.96, -0.28, 3.428571, "III"])", {R"([-0.6, -0.96, -0.28, 3.428571, "IV"])",
        R"([0.6, 0.96, -0.28, -3.428571, "II"])"}},
      {"With sin(a)=0.6 and cos(a) < 0, find cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", {R"([-0.8, -0.96, 0.28, -3.428571, "I"])",
        R"([0.8, 0.96, 0.28, 3.428571, "I"])"}},
      {"Assuming sin(a)=0.6 and cos(a)<0, find cos(a), sin(2a), cos(2a), tan(2a), and the quadrant where 2a lies.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", {R"([-0.8, -0.96, 0.28, -3.428571, "I"])",
        R"([0.8, 0.96, 0.28, 3.428571, "I"])"}},
      {"Given cos(a) < 0 and sin(a)=0.6, find cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", {R"([-0.8, -0.96, 0.28, -3.428571, "I"])",
        R"([0.8, 0.96, 0.28, 3.428571, "I"])"}},
      {"Given: sin(a)=0.6, cos(a)<0.\nRequired: cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", {R"([-0.8, -0.96, 0.28, -3.428571, "I"])",
        R"([0.8, 0.96, 0.28, 3.428571, "I"])"}},
      {"sin(a)=0.6 and cos(a) < 0. whats cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a?",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", {R"([-0.8, -0.96, 0.28, -3.428571, "I"])",
        R"([0.8, 0.96, 0.28, 3.428571, "I"])"}},
      {"sin(a)=0.6 with cos(a)<0 -- can someone get me cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a?",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", {R"([-0.8, -0.96, 0.28, -3.428571, "I"])",
        R"([0.8, 0.96, 0.28, 3.428571, "I"])"}},
      {"sin(a)=0.8, cos(a)>0. find cos(a), sin(2a), cos(2a), tan(2a), quadrant of 2a. pls help",
       R"([0.6, 0.96, -0.28, -3.428571, "II"])", {R"([0.6, 0.96, -0.28, -3.428571, "III"])",
        R"([-0.6, -0.96, -0.28, 3.428571, "III"])"}},
      {"hey guys, given sin(a)=0.6 and cos(a) < 0, how do i get cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of "
       "2a? thx",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", {R"([-0.8, -0.96, 0.28, -3.428571, "I"])",
        R"([0.8, 0.96, 0.28, 3.428571, "I"])"}},
      {"If $\\sin(a)=-0.6$ and $\\cos(a) > 0$, what are the values of $\\cos(a)$, $\\sin(2a)$, $\\cos(2a)$ and "
       "$\\tan(2a)$? In which quadrant does $2a$ fall?",
       R"([0.8, -0.96, 0.28, -3.428571, "IV"])", {R"([0.8, -0.96, 0.28, -3.428571, "I"])",
        R"([-0.8, 0.96, 0.28, 3.428571, "I"])"}},
  });
}

// The rows share one set of facts, sin(a)=0.6 and cos(a) < 0, and one set of answers, so a row
// that breaks alone points at its wording and not at the arithmetic. In this order cos(a) appears
// first as a value asked and later as a fact, and what tells the two apart is the inequality after
// the second. The last row is the tightest: the facts stand between the four values and the
// quadrant question, so neither the end of the values nor the end of the prompt marks where the
// facts are.
TEST(TrigDoubleAngleWordings, DecidesWithTheFactsAfterTheQuestion) {
  // The question first, and the facts after it: in its sentence, in one of
  // their own, or on a line of their own.
  expect_decided({
      {"Find cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a, given that sin(a)=0.6 and cos(a)<0.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", {R"([-0.8, -0.96, 0.28, -3.428571, "I"])",
        R"([0.8, 0.96, 0.28, 3.428571, "I"])"}},
      {"Could you please find cos(a), sin(2a), cos(2a), tan(2a), and the quadrant of 2a, given that sin(a)=0.6 and "
       "cos(a)<0? Thank you!",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", {R"([-0.8, -0.96, 0.28, -3.428571, "I"])",
        R"([0.8, 0.96, 0.28, 3.428571, "I"])"}},
      {"Find cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a when sin(a)=0.6 and cos(a) < 0.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", {R"([-0.8, -0.96, 0.28, -3.428571, "I"])",
        R"([0.8, 0.96, 0.28, 3.428571, "I"])"}},
      {"Use the given information to find cos(a), sin(2a), cos(2a) and tan(2a), and determine the quadrant in which "
       "2a lies.\nsin(a)=0.6, cos(a) < 0",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", {R"([-0.8, -0.96, 0.28, -3.428571, "I"])",
        R"([0.8, 0.96, 0.28, 3.428571, "I"])"}},
      {"Find: cos(a), sin(2a), cos(2a), tan(2a), quadrant of 2a. Given sin(a)=0.6 and cos(a)<0.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", {R"([-0.8, -0.96, 0.28, -3.428571, "I"])",
        R"([0.8, 0.96, 0.28, 3.428571, "I"])"}},
      {"Find cos(a), sin(2a), cos(2a) and tan(2a) given sin(a)=0.6 and cos(a) < 0. Which quadrant is 2a in?",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", {R"([-0.8, -0.96, 0.28, -3.428571, "I"])",
        R"([0.8, 0.96, 0.28, 3.428571, "I"])"}},
  });
}

// A request for a Roman numeral is accepted here because the expected answers already write the
// quadrant that way; asking for it as a number belongs with the withdrawn wordings. Two rows use
// sin(a)=0.5, one with ten decimals (-0.8660254038) and one with six (0.866025), so both
// precisions have to pass. Signs alone fix the quadrant: for sin(a)=0.8 and cos(a) < 0, sin(2a) is
// -0.96 and cos(2a) is -0.28, both negative, hence III. The first row numbers its facts 1 and 2
// and its questions 1 to 5, so a number that comes back is not a label out of order.
TEST(TrigDoubleAngleWordings, DecidesHoweverTheQuadrantOf2aIsAsked) {
  // The quadrant of 2a in the list, in a clause with a verb of its own, or
  // in a question of its own; and how to write it.
  expect_decided({
      // lists numbered anew, each in order
      {"Given:\n1. sin(a)=0.6\n2. cos(a) < 0\nFind:\n1. cos(a)\n2. sin(2a)\n3. cos(2a)\n4. tan(2a)\n5. the quadrant "
       "of 2a",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", {R"([-0.8, -0.96, 0.28, -3.428571, "I"])"}},
      {"Directions: Use the double-angle formulas. Write each answer on the line. Give the quadrant as a Roman "
       "numeral.\n\nsin(a)=0.5, cos(a) < 0\n   cos(a) = ______\n   sin(2a) = ______\n   cos(2a) = ______\n   "
       "tan(2a) = ______\n   quadrant of 2a: ______",
       R"([-0.8660254038, -0.8660254038, 0.5, -1.7320508076, "IV"])",
       {R"([-0.8660254038, -0.8660254038, 0.5, -1.7320508076, "II"])"}},
      {"If sin(a)=0.6 and cos(a) < 0, calculate cos(a), sin(2a), cos(2a), tan(2a). Also, in which quadrant does 2a "
       "lie?",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", {R"([-0.8, -0.96, 0.28, -3.428571, "I"])",
        R"([0.8, 0.96, 0.28, 3.428571, "I"])"}},
      {"Given sin(a)=0.6 and cos(a) < 0.\nFind cos(a), sin(2a), cos(2a) and tan(2a).\nIn which quadrant does 2a lie?",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", {R"([-0.8, -0.96, 0.28, -3.428571, "I"])",
        R"([0.8, 0.96, 0.28, 3.428571, "I"])"}},
      {"The angle a satisfies sin(a)=0.5 and cos(a) > 0. Determine cos(a), sin(2a), cos(2a) and tan(2a), and state in "
       "which quadrant 2a lies.",
       R"([0.866025, 0.866025, 0.5, 1.732051, "I"])", {R"([0.866025, 0.866025, 0.5, 1.732051, "II"])",
        R"([-0.866025, -0.866025, 0.5, -1.732051, "IV"])"}},
      {"For sin(a)=0.6 and cos(a) < 0, what are cos(a), sin(2a), cos(2a) and tan(2a), and in which quadrant is 2a?",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", {R"([-0.8, -0.96, 0.28, -3.428571, "I"])",
        R"([0.8, 0.96, 0.28, 3.428571, "I"])"}},
      {"Given sin(a)=0.6 and cos(a)<0, find cos(a), sin(2a), cos(2a), tan(2a), and identify which quadrant 2a lies in.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", {R"([-0.8, -0.96, 0.28, -3.428571, "I"])",
        R"([0.8, 0.96, 0.28, 3.428571, "I"])"}},
      {"Given that sin(a)=0.28 with cos(a) > 0, compute cos(a), sin(2a), cos(2a) and tan(2a). Which quadrant contains "
       "2a?",
       R"([0.96, 0.5376, 0.8432, 0.637571, "I"])", {R"([0.96, 0.5376, 0.8432, 0.637571, "II"])",
        R"([-0.96, -0.5376, 0.8432, -0.637571, "IV"])"}},
      {"Given sin(a)=0.6 and cos(a) < 0, find cos(a), sin(2a), cos(2a), tan(2a), and the quadrant of 2a. Enter the "
       "four values, then the quadrant as a Roman numeral.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", {R"([-0.8, -0.96, 0.28, -3.428571, "I"])",
        R"([0.8, 0.96, 0.28, 3.428571, "I"])"}},
      {"Given sin(a)=0.6 and cos(a) < 0, find cos(a), sin(2a), cos(2a), tan(2a), and the quadrant of 2a. Give the "
       "quadrant as a Roman numeral.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", {R"([-0.8, -0.96, 0.28, -3.428571, "I"])",
        R"([0.8, 0.96, 0.28, 3.428571, "I"])"}},
      {"Exercise 5.3, question 7.\nGiven that sin(a)=0.8 and cos(a) < 0, find the values of cos(a), sin(2a), cos(2a) "
       "and tan(2a), and hence state the quadrant in which 2a lies.",
       R"([-0.6, -0.96, -0.28, 3.428571, "III"])", {R"([-0.6, -0.96, -0.28, 3.428571, "IV"])",
        R"([0.6, 0.96, -0.28, -3.428571, "II"])"}},
      {"An angle a has sin(a)=0.6 and cos(a)<0. Find cos(a), sin(2a), cos(2a) and tan(2a). Also give the quadrant of "
       "2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", {R"([-0.8, -0.96, 0.28, -3.428571, "I"])",
        R"([0.8, 0.96, 0.28, 3.428571, "I"])"}},
      {"sin(a)=0.6, cos(a)<0. Compute: cos(a); sin(2a); cos(2a); tan(2a); the quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", {R"([-0.8, -0.96, 0.28, -3.428571, "I"])",
        R"([0.8, 0.96, 0.28, 3.428571, "I"])"}},
  });
}

// Blanks come as underscores, [ANS], empty table cells or a bare question mark, and none of them
// may be taken for a value. One row asks for the five values in a sentence and then repeats them
// as labelled blanks; it decides because both lists keep the same order, while the same prompt
// with sin(2a) before cos(a) is withdrawn further down. A part may also hold several values, as
// (b) does with sin(2a), cos(2a) and tan(2a). For sin(a)=0.936 and cos(a) < 0, cos(a) is -0.352,
// sin(2a) is -0.658944 and cos(2a) is -0.752192, so 2a lies in III.
TEST(TrigDoubleAngleWordings, DecidesWithTheValuesInLinesPartsBlanksOrATable) {
  // Each value on a line or in a part of its own, as a labelled blank, or
  // as a row of a table of what to find, in the order the check reads.
  expect_decided({
      // A number after '#' is a label, whatever stands after its blanks.
      {"Double-Angle Identities \u2014 Worksheet\nShow every step.\n\n#6   sin(a)=0.5, cos(a)>0.\n     cos(a) = ______    "
       "sin(2a) = ______    cos(2a) = ______    tan(2a) = ______    quadrant of 2a: ______",
       R"([0.866025, 0.866025, 0.5, 1.732051, "I"])", {R"([0.866025, 0.866025, 0.5, 1.732051, "II"])"}},
      {"Card 31 \u00b7 Trig\nGiven: sin(a)=0.936, cos(a) < 0\nAsk: cos(a), sin(2a), cos(2a), tan(2a), "
       "quadrant of 2a",
       R"([-0.352, -0.658944, -0.752192, 0.876032, "III"])", {R"([-0.352, -0.658944, -0.752192, 0.876032, "II"])"}},
      {"Suppose sin(a)=0.96 with cos(a)>0. Fill in each blank.\n   cos(a) = ________\n   sin(2a) = ________\n   "
       "cos(2a) = ________\n   tan(2a) = ________\n   quadrant of 2a: ________",
       R"([0.28, 0.5376, -0.8432, -0.637571, "II"])", {R"([0.28, 0.5376, -0.8432, -0.637571, "III"])"}},
      {"Data: sin(a)=0.28 and cos(a)>0.\nFind:\n(i) cos(a)\n(ii) sin(2a)\n(iii) cos(2a)\n(iv) tan(2a)\n(v) the "
       "quadrant of 2a",
       R"([0.96, 0.5376, 0.8432, 0.637571, "I"])", {R"([0.96, 0.5376, 0.8432, 0.637571, "II"])",
        R"([-0.96, -0.5376, 0.8432, -0.637571, "IV"])"}},
      {"Given sin(a)=0.6 and cos(a) < 0, find:\na) cos(a)\nb) sin(2a)\nc) cos(2a)\nd) tan(2a)\ne) the quadrant of 2a",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", {R"([-0.8, -0.96, 0.28, -3.428571, "I"])",
        R"([0.8, 0.96, 0.28, 3.428571, "I"])"}},
      {"Given sin(a)=0.6 and cos(a) < 0, find: (a) cos(a) (b) sin(2a) (c) cos(2a) (d) tan(2a) (e) the quadrant of 2a",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", {R"([-0.8, -0.96, 0.28, -3.428571, "I"])",
        R"([0.8, 0.96, 0.28, 3.428571, "I"])"}},
      {"Suppose that sin(a)=-0.6 and cos(a) < 0.\n(a) Find cos(a).\n(b) Find sin(2a), cos(2a) and tan(2a).\n(c) In "
       "which quadrant does 2a lie?",
       R"([-0.8, 0.96, 0.28, 3.428571, "I"])", {R"([-0.8, 0.96, 0.28, 3.428571, "II"])",
        R"([0.8, -0.96, 0.28, -3.428571, "IV"])"}},
      {"sin(a)=0.28, cos(a) > 0\nFind cos(a) = ____\nsin(2a) = ____\ncos(2a) = ____\ntan(2a) = ____\nquadrant of 2a = "
       "____",
       R"([0.96, 0.5376, 0.8432, 0.637571, "I"])", {R"([0.96, 0.5376, 0.8432, 0.637571, "II"])",
        R"([-0.96, -0.5376, 0.8432, -0.637571, "IV"])"}},
      {"Front: sin(a)=0.8, cos(a)<0 → cos(a), sin(2a), cos(2a), tan(2a), quadrant of 2a?\nBack: ???",
       R"([-0.6, -0.96, -0.28, 3.428571, "III"])", {R"([-0.6, -0.96, -0.28, 3.428571, "IV"])",
        R"([0.6, 0.96, -0.28, -3.428571, "II"])"}},
      {"Let sin(a)=-0.6 and cos(a)>0.\n1. Find cos(a).\n2. Find sin(2a).\n3. Find cos(2a).\n4. Find tan(2a).\n5. "
       "State the quadrant of 2a.",
       R"([0.8, -0.96, 0.28, -3.428571, "IV"])", {R"([0.8, -0.96, 0.28, -3.428571, "I"])",
        R"([-0.8, 0.96, 0.28, 3.428571, "I"])"}},
      {"Question 4\n\nIt is given that sin(a)=0.6 and cos(a) < 0.\n\n(a) Calculate cos(a).\n(b) Calculate sin(2a), "
       "cos(2a) and tan(2a).\n(c) State the quadrant in which 2a lies.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", {R"([-0.8, -0.96, 0.28, -3.428571, "I"])",
        R"([0.8, 0.96, 0.28, 3.428571, "I"])"}},
      {"Use the double-angle identities. Given sin(a)=0.6 and cos(a) < 0:\n(a) cos(a) = [ANS]\n(b) sin(2a) = "
       "[ANS]\n(c) cos(2a) = [ANS]\n(d) tan(2a) = [ANS]\n(e) the quadrant of 2a: [ANS]",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", {R"([-0.8, -0.96, 0.28, -3.428571, "I"])",
        R"([0.8, 0.96, 0.28, 3.428571, "I"])"}},
      {"Given sin(a)=0.6 and cos(a) < 0, find cos(a), sin(2a), cos(2a), tan(2a), and the quadrant of 2a.\ncos(a) = "
       "[ANS]\nsin(2a) = [ANS]\ncos(2a) = [ANS]\ntan(2a) = [ANS]\nQuadrant of 2a: [ANS]",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", {R"([-0.8, -0.96, 0.28, -3.428571, "I"])",
        R"([0.8, 0.96, 0.28, 3.428571, "I"])"}},
      // The quadrant asked in its own question, its blank after the mark.
      {"Given sin(a)=0.8 and cos(a) > 0:\n  1. cos(a) = ______\n  2. sin(2a) = ______\n  3. cos(2a) = ______\n  "
       "4. tan(2a) = ______\n  5. In which quadrant does 2a lie? ______",
       R"([0.6, 0.96, -0.28, -3.428571, "II"])", {R"([0.6, 0.96, -0.28, -3.428571, "I"])"}},
      {"Given sin(a)=0.6 and cos(a) < 0, find:\ncos(a) = [ANS]\nsin(2a) = [ANS]\ncos(2a) = [ANS]\ntan(2a) = [ANS]\n"
       "In which quadrant does 2a lie? [ANS]",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", {R"([-0.8, -0.96, 0.28, -3.428571, "I"])"}},
      {"## Practice\nGiven: sin(a)=0.6, cos(a) < 0\n\n| Find | Value |\n|---|---|\n| cos(a) | |\n| sin(2a) | |\n| "
       "cos(2a) | |\n| tan(2a) | |\n| quadrant of 2a | |",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", {R"([-0.8, -0.96, 0.28, -3.428571, "I"])",
        R"([0.8, 0.96, 0.28, 3.428571, "I"])"}},
  });
}

// Naming the method does not change the answer, since the forms of the identity agree: for
// sin(a)=0.6 and cos(a)=-0.8, cos(2a) is 0.64-0.36, or 1-2*0.36, or 2*0.64-1, and each gives 0.28.
// In the first row the phrase that names the formulas also carries the facts, through "with"; in
// the second it is a sentence of its own that has to be passed over. The allowance is narrow: a
// half-angle heading, or the identities named together with a demand for exact values, is
// withdrawn in other tests here.
TEST(TrigDoubleAngleWordings, DecidesWithTheDoubleAngleIdentitiesNamed) {
  // The method named before the facts or with them.
  expect_decided({
      {"Use the double-angle formulas with sin(a)=0.6 and cos(a) < 0. Find cos(a), sin(2a), cos(2a), tan(2a), and the "
       "quadrant in which 2a lies.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", {R"([-0.8, -0.96, 0.28, -3.428571, "I"])",
        R"([0.8, 0.96, 0.28, 3.428571, "I"])"}},
      {"Use the double-angle identities. Given sin(a)=0.6 and cos(a) < 0, find cos(a), sin(2a), cos(2a), tan(2a) and "
       "the quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", {R"([-0.8, -0.96, 0.28, -3.428571, "I"])",
        R"([0.8, 0.96, 0.28, 3.428571, "I"])"}},
  });
}

// The surrounding text brings numbers that are not facts, such as the chapter number and the
// exercise number 23, and letters that are not the angle. A greeting and sign-off change nothing,
// whereas a postscript that corrects a fact makes the prompt one to withdraw, as a later row
// shows. The email row writes the angle as A: with sin(A)=0.96 and cos(A) < 0, cos(A) is -0.28,
// sin(2A) is -0.5376 and cos(2A) is 1-2*0.9216 = -0.8432, so 2A lies in III. LaTeX dollars and
// HTML tags likewise have to leave the facts and their order intact.
TEST(TrigDoubleAngleWordings, DecidesAmongTheTextAroundTheProblem) {
  // Headings, labels, greetings, sign-offs, flashcard sides and markup
  // around the problem.
  expect_decided({
      {"Chapter 6 Review Exercises\n\n23. For an angle a with sin(a)=0.6 and cos(a)<0, evaluate cos(a), sin(2a), "
       "cos(2a), tan(2a); then state the quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", {R"([-0.8, -0.96, 0.28, -3.428571, "I"])",
        R"([0.8, 0.96, 0.28, 3.428571, "I"])"}},
      {"Subject: question about the homework\n\nHello Professor Lindqvist,\n\nThe problem reads: We know sin(A)=0.96, "
       "and cos(A) < 0. Using double-angle identities, compute cos(A), sin(2A), cos(2A) and tan(2A), and identify the "
       "quadrant that contains 2A.\n\nThank you for your time,\nMateo",
       R"([-0.28, -0.5376, -0.8432, 0.637571, "III"])", {R"([-0.28, -0.5376, -0.8432, 0.637571, "IV"])",
        R"([0.28, 0.5376, -0.8432, -0.637571, "II"])"}},
      {"Deck: Algebra review · card twelve\n[front]\nIf $\\sin(a)=0.5$ and $\\cos(a) < 0$, what are the values of "
       "$\\cos(a)$, $\\sin(2a)$, $\\cos(2a)$ and $\\tan(2a)$? In which quadrant does $2a$ fall?\n[back]\n(flip)",
       R"([-0.866025, -0.866025, 0.5, -1.732051, "IV"])", {R"([-0.866025, -0.866025, 0.5, -1.732051, "I"])",
        R"([0.866025, 0.866025, 0.5, 1.732051, "I"])"}},
      {"<div class=\"problem\" data-topic=\"review\">\n  <p style=\"margin:0\">We know sin(A)=-0.6, and cos(A) < 0. "
       "Using double-angle identities, compute cos(A), sin(2A), cos(2A) and tan(2A), and identify the quadrant that "
       "contains 2A.</p>\n</div>",
       R"([-0.8, 0.96, 0.28, 3.428571, "I"])", {R"([-0.8, 0.96, 0.28, 3.428571, "II"])",
        R"([0.8, -0.96, 0.28, -3.428571, "IV"])"}},
  });
}

// These rows carry one answer and no wrong ones, because no verdict is wanted for any answer. The
// answer is what the plain problem would give, so reading past the changing word would show up as
// a pass. In "(5)sin(a)=0.6" the sine is really 0.12, not 0.6. Denying cos(a) < 0 selects the root
// 0.8 and moves 2a from IV to I. Spacing counts as well: "cos(a)<0" and "cos(a) < 0" decide
// elsewhere, but "cos(a)< 0" and "sin(a) = 0.6" are withdrawn, as is an en dash used for a minus.
// Loosening how facts are matched would break those rows.
TEST(TrigDoubleAngleWordings, WithdrawsOnAWordThatChangesTheAnswer) {
  // A condition, a negation or a correction; another value, angle, form,
  // precision or unit asked; blanks in another order; facts the check does
  // not read as written.
  expect_withdrawn({
      {"Give the quadrant as a Roman numeral of the angle a.\nGiven sin(a)=0.6 and cos(a) < 0, find cos(a), sin(2a), "
       "cos(2a), tan(2a) and the quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"First, give the quadrant as a Roman numeral. Then, given sin(a)=0.6 and cos(a) < 0, find cos(a), sin(2a), "
       "cos(2a), tan(2a) and the quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      // Parts labelled out of order, wherever they stand.
      {"Given sin(a)=0.6 and cos(a) < 0, find b) cos(a), a) sin(2a), c) cos(2a), d) tan(2a) and e) the quadrant of "
       "2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Given sin(a)=0.6 and cos(a) < 0, find cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a.\n(b) cos(a) = "
       "[ANS]\n(a) sin(2a) = [ANS]\n(c) cos(2a) = [ANS]\n(d) tan(2a) = [ANS]\n(e) quadrant = [ANS]",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Given sin(a)=0.6 and it is not the case that cos(a) < 0, find cos(a), sin(2a), cos(2a), tan(2a) and the "
       "quadrant of 2a.", R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      // A number written on to sin(a) multiplies it.
      {"(5)sin(a)=0.6 and cos(a) < 0. Find cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Unit 6 sin(a)=0.6 and cos(a) < 0. Find cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Hello Dr. Brandt,\n\nIt is given that sin(a)=0.6, and it is not true that cos(a) < 0. Find cos(a), sin(2a), "
       "cos(2a), tan(2a), and the quadrant of 2a.\n\nBest,\nLeo", R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Given sin(a)=0.6, cos(a)<0 and that a lies in quadrant III, find cos(a), sin(2a), cos(2a), tan(2a), and the "
       "quadrant of 2a.", R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Given sin(a)=0.6 (sorry, I meant sin(a)=0.8) and cos(a)<0, find cos(a), sin(2a), cos(2a), tan(2a), and the "
       "quadrant of 2a.", R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Given sin(a)=0.6 and cos(a) < 0 and tan(a) > 0, find cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Dear tutor,\n\nData: sin(a)=0.8 and cos(a)<0.\nFind:\n(i) cos(a)\n(ii) sin(2a)\n(iii) cos(2a)\n(iv) "
       "tan(2a)\n(v) the quadrant of 2a\n\nWarm wishes,\nNadia\n\nP.S. Sorry, typo: The sine is 0.6, not 0.8.",
       R"([-0.6, -0.96, -0.28, 3.428571, "III"])"},
      {"Given sin(a)=0.6 and cos(a) < 0, find cos(a), sin(2a), cos(2a), tan(2a), sin(a) and the quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Given sin(a)=0.6 and cos(a) < 0, find cos(a), sin(2a), cos(2a), tan(2a) and which quadrant a lies in.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Given sin(a)=0.6 and cos(a)<0, find cos(a), sin(2a), cos(2a), tan(2a), the quadrant of 2a, and the quadrant "
       "of a.", R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"<p>Given sin(a)=0.6 and cos(a)<0, find cos(a), sin(2a), cos(2a), tan(2a), and the quadrant of 2a + π.</p>",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Given: sin(a)=0.6, cos(a) < 0\n\n| Find | Value |\n|---|---|\n| cos(a) | |\n| sin(2a) | |\n| cos(2a) | |\n| "
       "tan(2a) | |\n| quadrant of a | |", R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Amara's teacher gives her sin(a)=0.6 and cos(a) < 0. Find cos(a), sin(2a), cos(2a), tan(2a), and the quadrant "
       "of a.", R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"My teacher wrote sin(a)=0.6 and cos(a) < 0 on the board and asked us to find cos(a), sin(2a), cos(2a), "
       "tan(2a), and the quadrant of a.", R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"So my teacher gave us sin(a)=0.6 and cos(a) < 0 and wants cos(a), sin(2a), cos(2a), tan(2a) and the quadrant "
       "of a.", R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Given sin(a)=0.6 and cos(a) < 0, find cos(a), sin(2a), cos(2a), tan(2a) to two decimal places and the "
       "quadrant of 2a.", R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Given sin(a)=0.6 and cos(a)<0, find cos(a), sin(2a), cos(2a), tan(2a), and the quadrant of 2a. Round tan(2a) "
       "to one decimal place.", R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Side A: Given sin(a)=0.6 and cos(a)<0, find cos(a), sin(2a), cos(2a), tan(2a) as exact fractions, and the "
       "quadrant of 2a.\nSide B: ???", R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"The angle a has sin(a)=0.6 and cos(a) < 0. Use double-angle identities to find cos(a), sin(2a), cos(2a) and "
       "tan(2a) exactly. Then decide which quadrant 2a is in.", R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Given sin(a)=0.6 and cos(a) < 0, find cos(a) and use it to find sin(2a), cos(2a) and tan(2a), giving exact "
       "values. What quadrant is 2a in?", R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"If sin(a)=0.8 and cos(a) < 0, find the exact values of cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of "
       "2a.", R"([-0.6, -0.96, -0.28, 3.428571, "III"])"},
      {"Given sin(a)=0.6 and cos(a) < 0, find cos(a), sin(2a), cos(2a), tan(2a), and the quadrant of 2a. Enter the "
       "four values, then the quadrant as a number.", R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"sin(a)=0.6, cos(a)<0: find cos(a), sin(2a), cos(2a), tan(2a), and the quadrant of 2a, quadrant as 1, 2, 3 or "
       "4 not roman numerals", R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Given sin(a)=0.6 and cos(a)<0, find cos(a), sin(2a), cos(2a), tan(2a), and the quadrant of 2a, and give 2a "
       "itself in degrees between 0 and 360.", R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"sin(a)=0.6 with cos(a)<0 -- can someone get me cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a in "
       "degrees?", R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Given sin(a)=0.6 and cos(a)<0, find cos(a), sin(2a), cos(2a), tan(2a), and the quadrant of 2a. Give each of "
       "the four values multiplied by 25.", R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Given sin(a)=0.6 and cos(a) < 0, find cos(a), sin(2a), cos(2a), tan(2a), and the quadrant of 2a.\nsin(2a) = "
       "[ANS]\ncos(a) = [ANS]\ncos(2a) = [ANS]\ntan(2a) = [ANS]\nQuadrant of 2a: [ANS]",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Given sin(a)=0.6 and cos(a)<0.\n(a) cos(a) = [ANS]\n(b) sin(2a) = [ANS]\n(c) cos(2a) = [ANS]\n(d) tan(2a) = "
       "[ANS]", "[-0.8, -0.96, 0.28, -3.428571]"},
      {"Given sin(a) = 0.6 and cos(a) < 0, find cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Given sin(a)=0.6 and cos(a)< 0, find cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Given sin(a)=–0.6 and cos(a) > 0, find cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a.",
       R"([0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"ok last one i promise 🙏 If $\\sin(a)=-0.5$ and $\\cos(a) > 0$, what are the values of $\\cos(a)$, "
       "$\\sin(2a)$, $\\cos(2a)$ and $\\tan(2a)$? In which quadrant does $2a$ fall?\noops typo - the sine is 0.6, not "
       "-0.5.", R"([0.866025, -0.866025, 0.5, -1.732051, "IV"])"},
  });
}

// The two wrong answers test the halves of an answer separately: the first keeps the numbers and
// changes the quadrant, the second flips cos(a), sin(2a) and tan(2a) and keeps the right quadrant.
// Neither half may therefore stand in for the other. The sines vary more here, and sin(a)=0.7 is
// the delicate one: cos(2a) is 1-0.98 = 0.02, so tan(2a) is -0.9998/0.02 = -49.99, and a small
// error in the cosine would move it far. For sin(a)=0.42 and cos(a) < 0, cos(a) is -0.907524,
// sin(2a) is -0.76232 and 2a lies in IV.
TEST(TrigDoubleAngleWordings, DecidesOnTheFewWordsAQuestionCarriesAroundTheValues) {
  // Terse, chatty and listed questions: the facts and the values joined by
  // an arrow, a dash, dots or nothing; asked with "need", "+", "?" or
  // bullets; the quadrant of 2a named however it is asked.
  expect_decided({
      {"sin(a)=0.42, cos(a) < 0 ⇒ cos(a), sin(2a), cos(2a), tan(2a), quadrant of 2a?",
       R"([-0.907524, -0.76232, 0.6472, -1.17787, "IV"])",
       {R"([-0.907524, -0.76232, 0.6472, -1.17787, "I"])",
        R"([0.907524, 0.76232, 0.6472, 1.17787, "IV"])"}},
      {"sin(a)=0.05, cos(a)<0 -> find cos(a), sin(2a), cos(2a), tan(2a) + the quadrant of 2a pls",
       R"([-0.998749, -0.099875, 0.995, -0.100377, "IV"])",
       {R"([-0.998749, -0.099875, 0.995, -0.100377, "I"])",
        R"([0.998749, 0.099875, 0.995, 0.100377, "IV"])"}},
      {"sin(a)=-0.55 and cos(a)<0... need cos(a), sin(2a), cos(2a), tan(2a) and which quadrant 2a is in",
       R"([-0.835165, 0.918681, 0.395, 2.32577, "I"])",
       {R"([-0.835165, 0.918681, 0.395, 2.32577, "II"])",
        R"([0.835165, -0.918681, 0.395, -2.32577, "I"])"}},
      {"sin(a)=0.7, cos(a) < 0. cos(a)? sin(2a)? cos(2a)? tan(2a)? quadrant of 2a?",
       R"([-0.714143, -0.9998, 0.02, -49.99, "IV"])",
       {R"([-0.714143, -0.9998, 0.02, -49.99, "I"])",
        R"([0.714143, 0.9998, 0.02, 49.99, "IV"])"}},
      {"sin(a)=0.42 & cos(a)<0 → cos(a)? sin(2a)? cos(2a)? tan(2a)? quadrant(2a)?",
       R"([-0.907524, -0.76232, 0.6472, -1.17787, "IV"])",
       {R"([-0.907524, -0.76232, 0.6472, -1.17787, "I"])",
        R"([0.907524, 0.76232, 0.6472, 1.17787, "IV"])"}},
      {"i have sin(a)=0.9 and cos(a)<0, need to find cos(a), sin(2a), cos(2a), tan(2a) and what quadrant 2a "
       "is in",
       R"([-0.43589, -0.784602, -0.62, 1.26549, "III"])",
       {R"([-0.43589, -0.784602, -0.62, 1.26549, "IV"])",
        R"([0.43589, 0.784602, -0.62, -1.26549, "III"])"}},
      {"if sin(a)=0.28 and cos(a)<0 find cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a",
       R"([-0.96, -0.5376, 0.8432, -0.637571, "IV"])",
       {R"([-0.96, -0.5376, 0.8432, -0.637571, "I"])",
        R"([0.96, 0.5376, 0.8432, 0.637571, "IV"])"}},
      {"sin(a)=0.6 with cos(a)<0 -- can someone get me cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of "
       "2a?",
       R"([-0.8, -0.96, 0.28, -3.42857, "IV"])",
       {R"([-0.8, -0.96, 0.28, -3.42857, "I"])",
        R"([0.8, 0.96, 0.28, 3.42857, "IV"])"}},
      {"Let a be an angle with sin(a)=0.35 and cos(a)>0. Compute cos(a), sin(2a), cos(2a), tan(2a), and name "
       "the quadrant of 2a.",
       R"([0.93675, 0.655725, 0.755, 0.86851, "I"])",
       {R"([0.93675, 0.655725, 0.755, 0.86851, "II"])",
        R"([-0.93675, -0.655725, 0.755, -0.86851, "I"])"}},
      {"For an angle a, sin(a)=-0.28 and cos(a) < 0. Find cos(a), sin(2a), cos(2a) and tan(2a), and identify "
       "the quadrant of 2a.",
       R"([-0.96, 0.5376, 0.8432, 0.637571, "I"])",
       {R"([-0.96, 0.5376, 0.8432, 0.637571, "II"])",
        R"([0.96, -0.5376, 0.8432, -0.637571, "I"])"}},
      {"Knowing sin(a)=0.44 and cos(a) > 0, determine cos(a), sin(2a), cos(2a), tan(2a), and the quadrant "
       "that 2a is in.",
       R"([0.897998, 0.790238, 0.6128, 1.28955, "I"])",
       {R"([0.897998, 0.790238, 0.6128, 1.28955, "II"])",
        R"([-0.897998, -0.790238, 0.6128, -1.28955, "I"])"}},
      {"If sin(A)= 0.22 and cos(A) < 0, evaluate cos(A), sin(2A), cos(2A), tan(2A). Also give the quadrant "
       "containing 2A.",
       R"([-0.9755, -0.42922, 0.9032, -0.475221, "IV"])",
       {R"([-0.9755, -0.42922, 0.9032, -0.475221, "I"])",
        R"([0.9755, 0.42922, 0.9032, 0.475221, "IV"])"}},
      {"Given sin(a)=0.6 and cos(a) < 0, find each of the following: cos(a), sin(2a), cos(2a), tan(2a), and "
       "the quadrant in which the terminal side of 2a lies.",
       R"([-0.8, -0.96, 0.28, -3.42857, "IV"])",
       {R"([-0.8, -0.96, 0.28, -3.42857, "I"])",
        R"([0.8, 0.96, 0.28, 3.42857, "IV"])"}},
      {"Given sin(a)=0.6 (cos(a) < 0), find cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a (I, II, "
       "III or IV).",
       R"([-0.8, -0.96, 0.28, -3.42857, "IV"])",
       {R"([-0.8, -0.96, 0.28, -3.42857, "I"])",
        R"([0.8, 0.96, 0.28, 3.42857, "IV"])"}},
      {"sin(a)=0.6 and also cos(a) < 0. Find cos(a), sin(2a), cos(2a), tan(2a) and 2a's quadrant.",
       R"([-0.8, -0.96, 0.28, -3.42857, "IV"])",
       {R"([-0.8, -0.96, 0.28, -3.42857, "I"])",
        R"([0.8, 0.96, 0.28, 3.42857, "IV"])"}},
      {"What are cos(a), sin(2a), cos(2a) and tan(2a), and which quadrant contains 2a, when sin(a)=0.12 and "
       "cos(a) > 0?",
       R"([0.992774, 0.238266, 0.9712, 0.245331, "I"])",
       {R"([0.992774, 0.238266, 0.9712, 0.245331, "II"])",
        R"([-0.992774, -0.238266, 0.9712, -0.245331, "I"])"}},
      {"Find the following given sin(a)=0.6 and cos(a)<0:\n(a) cos(a)\n(b) sin(2a)\n(c) cos(2a)\n(d) "
       "tan(2a)\n(e) the quadrant of 2a",
       R"([-0.8, -0.96, 0.28, -3.42857, "IV"])",
       {R"([-0.8, -0.96, 0.28, -3.42857, "I"])",
        R"([0.8, 0.96, 0.28, 3.42857, "IV"])"}},
      {"Information: sin(a)=0.44, cos(a) < 0.\nFind:\n• cos(a)\n• sin(2a)\n• cos(2a)\n• tan(2a)\n• the "
       "quadrant of 2a",
       R"([-0.897998, -0.790238, 0.6128, -1.28955, "IV"])",
       {R"([-0.897998, -0.790238, 0.6128, -1.28955, "I"])",
        R"([0.897998, 0.790238, 0.6128, 1.28955, "IV"])"}},
      {"Given:\n• sin(a)=0.6\n• cos(a) < 0\nFind:\n• cos(a)\n• sin(2a)\n• cos(2a)\n• tan(2a)\n• the quadrant "
       "of 2a",
       R"([-0.8, -0.96, 0.28, -3.42857, "IV"])",
       {R"([-0.8, -0.96, 0.28, -3.42857, "I"])",
        R"([0.8, 0.96, 0.28, 3.42857, "IV"])"}},
      {"Given sin(a)=0.6 and cos(a) < 0:\ncos(a) = ?\nsin(2a) = ?\ncos(2a) = ?\ntan(2a) = ?\nquadrant of 2a "
       "= ?",
       R"([-0.8, -0.96, 0.28, -3.42857, "IV"])",
       {R"([-0.8, -0.96, 0.28, -3.42857, "I"])",
        R"([0.8, 0.96, 0.28, 3.42857, "IV"])"}},
      {"Given sin(a)=0.6 and cos(a)<0:\n1) cos(a) = ?\n2) sin(2a) = ?\n3) cos(2a) = ?\n4) tan(2a) = ?\n5) "
       "Quadrant of 2a?",
       R"([-0.8, -0.96, 0.28, -3.42857, "IV"])",
       {R"([-0.8, -0.96, 0.28, -3.42857, "I"])",
        R"([0.8, 0.96, 0.28, 3.42857, "IV"])"}},
      {"Find cos(a), sin(2a), cos(2a), tan(2a), and the quadrant in which 2a lies, if it is known that "
       "sin(a)=0.6 and cos(a)<0.",
       R"([-0.8, -0.96, 0.28, -3.42857, "IV"])",
       {R"([-0.8, -0.96, 0.28, -3.42857, "I"])",
        R"([0.8, 0.96, 0.28, 3.42857, "IV"])"}},
      {"Given sin(a)=0.6 and cos(a)<0, evaluate each: cos(a), sin(2a), cos(2a), tan(2a). Which quadrant is "
       "2a in?",
       R"([-0.8, -0.96, 0.28, -3.42857, "IV"])",
       {R"([-0.8, -0.96, 0.28, -3.42857, "I"])",
        R"([0.8, 0.96, 0.28, 3.42857, "IV"])"}},
  });
}

// One answer, the plain solution for sin(a)=0.6 and cos(a) < 0, is used throughout, though many of
// these prompts want something else. Asking for -cos(a) wants 0.8, and 1/tan(2a) wants about
// -0.291667. The product cos(a) * sin(2a) is 0.768 and leaves one value fewer to report. The
// quadrant of 4a is III, since sin(4a) is -0.5376 and cos(4a) is -0.8432. An added condition
// withdraws even where it agrees with the facts: a positive sine with a negative cosine does allow
// an obtuse angle, and that row still must not be decided.
TEST(TrigDoubleAngleWordings, WithdrawsOnAWordBesideTheFactsOrTheValues) {
  // A sign, factor or operator beside a value, another angle, unit or
  // condition, a value asked of the answers, or values given or used rather
  // than asked: no word beside the anchors may change what is asked.
  expect_withdrawn({
      {"Given sin(a)=0.6 and cos(a) < 0, find -cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Given sin(a)=0.6 and cos(a) < 0, find cos(a) * sin(2a), cos(2a), tan(2a) and the quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Given sin(a)=0.6 and cos(a) < 0, find cos(a) (2) sin(2a), cos(2a), tan(2a) and the quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Given sin(a)=0.6 and cos(a) < 0, find cos(a), sin(2a), cos(2a), 1/tan(2a) and the quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Given sin(a)=0.6 and cos(a) < 0, find the squares of cos(a), sin(2a), cos(2a), tan(2a) and the "
       "quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Given sin(a)=0.6 and cos(a) < 0, find cos(a) in degrees, sin(2a), cos(2a), tan(2a) and the quadrant "
       "of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Given sin(a)=0.6 and cos(a) < 0, find cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 4a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Given sin(a)=0.6 and cos(a) < 0, find cos(a), sin(2a), cos(2a), tan(2a) and the quadrant that 2a is "
       "not in.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Given sin(a)=0.6 and cos(a) < 0, find cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a (in "
       "degrees).",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Given sin(a)=0.6 and cos(a) < 0, find cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a, then "
       "double each value.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Given sin(a)=0.6 and cos(a) < 0, find cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a if a "
       "were in quadrant I.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Given sin(a)=0.6 and cos(a) < 0, find cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a, and "
       "2a's reference angle.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"If a is acute, sin(a)=0.6 and cos(a) < 0. Find cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of "
       "2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"For sin(a)=0.6 and cos(a) < 0 and for sin(a)=0.8 and cos(a) > 0, find cos(a), sin(2a), cos(2a), "
       "tan(2a) and the quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Find cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a if sin(a)=0.6 and cos(a) < 0 and a is "
       "obtuse.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Given:\n• sin(a)=0.6\n• cos(a) < 0\n• tan(a) > 0\nFind cos(a), sin(2a), cos(2a), tan(2a) and the "
       "quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Given sin(a)=0.6 and cos(a) < 0, use cos(a), sin(2a), cos(2a), tan(2a) to find the quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Given sin(a)=0.6 and cos(a) < 0. Given cos(a), sin(2a), cos(2a) and tan(2a), find the quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Find cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a, if it is not true that sin(a)=0.6 and "
       "cos(a) < 0.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
  });
}

TEST(TrigDoubleAngleWordings, DecidesOnTheAnchorsJoinedByTheWordsThatStateOrAsk) {
  // The facts stated with any of the words that state them ("consider",
  // "together with", "are given"), the values and the quadrant asked with
  // any of the words that ask ("figure out", "provide", "type", "in
  // addition"), in lists, lines, blanks, tables or turns of a dialogue.
  expect_decided({
      {"Consider an angle a for which sin(a)=0.6 and cos(a) < 0. Find cos(a), sin(2a), cos(2a) and tan(2a), "
       "and the quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.42857, "IV"])",
       {R"([-0.8, -0.96, 0.28, -3.42857, "I"])",
        R"([0.8, 0.96, 0.28, 3.42857, "IV"])"}},
      {"An angle a is such that sin(a)=0.6 and cos(a) < 0. Find cos(a), sin(2a), cos(2a) and tan(2a) and the "
       "quadrant in which 2a lies.",
       R"([-0.8, -0.96, 0.28, -3.42857, "IV"])",
       {R"([-0.8, -0.96, 0.28, -3.42857, "I"])",
        R"([0.8, 0.96, 0.28, 3.42857, "IV"])"}},
      {"You are given sin(a)=0.6 and cos(a) < 0. Find cos(a), sin(2a), cos(2a) and tan(2a). Also state the "
       "quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.42857, "IV"])",
       {R"([-0.8, -0.96, 0.28, -3.42857, "I"])",
        R"([0.8, 0.96, 0.28, 3.42857, "IV"])"}},
      {"Take sin(a)=0.6 together with cos(a) < 0. Find cos(a), sin(2a), cos(2a) and tan(2a) and say which "
       "quadrant 2a lies in.",
       R"([-0.8, -0.96, 0.28, -3.42857, "IV"])",
       {R"([-0.8, -0.96, 0.28, -3.42857, "I"])",
        R"([0.8, 0.96, 0.28, 3.42857, "IV"])"}},
      {"Given sin(a)=0.6 along with cos(a) < 0, find cos(a), sin(2a), cos(2a) and tan(2a) and the quadrant "
       "of 2a.",
       R"([-0.8, -0.96, 0.28, -3.42857, "IV"])",
       {R"([-0.8, -0.96, 0.28, -3.42857, "I"])",
        R"([0.8, 0.96, 0.28, 3.42857, "IV"])"}},
      {"sin(a)=0.6 and cos(a) < 0, so find cos(a), sin(2a), cos(2a) and tan(2a) and the quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.42857, "IV"])",
       {R"([-0.8, -0.96, 0.28, -3.42857, "I"])",
        R"([0.8, 0.96, 0.28, 3.42857, "IV"])"}},
      {"sin(a)=0.6 and cos(a) < 0. Hence find cos(a), sin(2a), cos(2a) and tan(2a) and the quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.42857, "IV"])",
       {R"([-0.8, -0.96, 0.28, -3.42857, "I"])",
        R"([0.8, 0.96, 0.28, 3.42857, "IV"])"}},
      {"Given sin(a)=0.6 and cos(a) < 0, find out cos(a), sin(2a), cos(2a) and tan(2a) and the quadrant of "
       "2a.",
       R"([-0.8, -0.96, 0.28, -3.42857, "IV"])",
       {R"([-0.8, -0.96, 0.28, -3.42857, "I"])",
        R"([0.8, 0.96, 0.28, 3.42857, "IV"])"}},
      {"Given sin(a)=0.6 and cos(a) < 0, figure out cos(a), sin(2a), cos(2a) and tan(2a) and which quadrant "
       "2a is in.",
       R"([-0.8, -0.96, 0.28, -3.42857, "IV"])",
       {R"([-0.8, -0.96, 0.28, -3.42857, "I"])",
        R"([0.8, 0.96, 0.28, 3.42857, "IV"])"}},
      {"Given sin(a)=0.6 and cos(a) < 0, provide cos(a), sin(2a), cos(2a) and tan(2a) and the quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.42857, "IV"])",
       {R"([-0.8, -0.96, 0.28, -3.42857, "I"])",
        R"([0.8, 0.96, 0.28, 3.42857, "IV"])"}},
      {"Given sin(a)=0.6 and cos(a) < 0, find cos(a), sin(2a), cos(2a) and tan(2a). Which quadrant contains "
       "2a?",
       R"([-0.8, -0.96, 0.28, -3.42857, "IV"])",
       {R"([-0.8, -0.96, 0.28, -3.42857, "I"])",
        R"([0.8, 0.96, 0.28, 3.42857, "IV"])"}},
      {"Given sin(a)=0.6 and cos(a) < 0, find cos(a), sin(2a), cos(2a) and tan(2a). 2a lies in which "
       "quadrant?",
       R"([-0.8, -0.96, 0.28, -3.42857, "IV"])",
       {R"([-0.8, -0.96, 0.28, -3.42857, "I"])",
        R"([0.8, 0.96, 0.28, 3.42857, "IV"])"}},
      {"Given sin(a)=0.6 and cos(a) < 0, find cos(a), sin(2a), cos(2a) and tan(2a). What quadrant does 2a "
       "end up in?",
       R"([-0.8, -0.96, 0.28, -3.42857, "IV"])",
       {R"([-0.8, -0.96, 0.28, -3.42857, "I"])",
        R"([0.8, 0.96, 0.28, 3.42857, "IV"])"}},
      {"Given sin(a)=0.6 and cos(a) < 0, find:\ni. cos(a)\nii. sin(2a)\niii. cos(2a)\niv. tan(2a)\nv. the "
       "quadrant of 2a",
       R"([-0.8, -0.96, 0.28, -3.42857, "IV"])",
       {R"([-0.8, -0.96, 0.28, -3.42857, "I"])",
        R"([0.8, 0.96, 0.28, 3.42857, "IV"])"}},
      {"Given sin(a)=0.6 and cos(a) < 0.\ncos(a): ___\nsin(2a): ___\ncos(2a): ___\ntan(2a): ___\nquadrant of "
       "2a: ___",
       R"([-0.8, -0.96, 0.28, -3.42857, "IV"])",
       {R"([-0.8, -0.96, 0.28, -3.42857, "I"])",
        R"([0.8, 0.96, 0.28, 3.42857, "IV"])"}},
      {"Given sin(a)=0.6 and cos(a) < 0, fill in: cos(a) = ___, sin(2a) = ___, cos(2a) = ___, tan(2a) = ___, "
       "quadrant of 2a = ___.",
       R"([-0.8, -0.96, 0.28, -3.42857, "IV"])",
       {R"([-0.8, -0.96, 0.28, -3.42857, "I"])",
        R"([0.8, 0.96, 0.28, 3.42857, "IV"])"}},
      {"Facts: sin(a)=0.6, cos(a) < 0.\nTask: find cos(a), sin(2a), cos(2a) and tan(2a), and the quadrant of "
       "2a.",
       R"([-0.8, -0.96, 0.28, -3.42857, "IV"])",
       {R"([-0.8, -0.96, 0.28, -3.42857, "I"])",
        R"([0.8, 0.96, 0.28, 3.42857, "IV"])"}},
      {"Let a satisfy sin(a)=0.6 and cos(a) < 0. Find cos(a), sin(2a), cos(2a) and tan(2a) and the quadrant "
       "of 2a.",
       R"([-0.8, -0.96, 0.28, -3.42857, "IV"])",
       {R"([-0.8, -0.96, 0.28, -3.42857, "I"])",
        R"([0.8, 0.96, 0.28, 3.42857, "IV"])"}},
      {"If sin(a)=0.6 and cos(a) < 0, then what are cos(a), sin(2a), cos(2a) and tan(2a), and in which "
       "quadrant does 2a lie?",
       R"([-0.8, -0.96, 0.28, -3.42857, "IV"])",
       {R"([-0.8, -0.96, 0.28, -3.42857, "I"])",
        R"([0.8, 0.96, 0.28, 3.42857, "IV"])"}},
      {"Find cos(a), sin(2a), cos(2a) and tan(2a) and the quadrant of 2a for an angle a with sin(a)=0.6 and "
       "cos(a) < 0.",
       R"([-0.8, -0.96, 0.28, -3.42857, "IV"])",
       {R"([-0.8, -0.96, 0.28, -3.42857, "I"])",
        R"([0.8, 0.96, 0.28, 3.42857, "IV"])"}},
      {"Use sin(a)=0.6 and cos(a) < 0 to find cos(a), sin(2a), cos(2a) and tan(2a) and the quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.42857, "IV"])",
       {R"([-0.8, -0.96, 0.28, -3.42857, "I"])",
        R"([0.8, 0.96, 0.28, 3.42857, "IV"])"}},
      {"sin(a)=0.6 and cos(a) < 0 are given. Find cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.42857, "IV"])",
       {R"([-0.8, -0.96, 0.28, -3.42857, "I"])",
        R"([0.8, 0.96, 0.28, 3.42857, "IV"])"}},
      {"We are given that sin(a)=0.6 and cos(a) < 0. Our task: find cos(a), sin(2a), cos(2a), tan(2a), and "
       "identify the quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.42857, "IV"])",
       {R"([-0.8, -0.96, 0.28, -3.42857, "I"])",
        R"([0.8, 0.96, 0.28, 3.42857, "IV"])"}},
      {"sin(a)=0.6 (with cos(a) < 0). Find cos(a), sin(2a), cos(2a), tan(2a) and quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.42857, "IV"])",
       {R"([-0.8, -0.96, 0.28, -3.42857, "I"])",
        R"([0.8, 0.96, 0.28, 3.42857, "IV"])"}},
      {"Let sin(a)=0.6, cos(a)<0. Then cos(a) = ___, sin(2a) = ___, cos(2a) = ___, tan(2a) = ___, and 2a is "
       "in quadrant ___.",
       R"([-0.8, -0.96, 0.28, -3.42857, "IV"])",
       {R"([-0.8, -0.96, 0.28, -3.42857, "I"])",
        R"([0.8, 0.96, 0.28, 3.42857, "IV"])"}},
      {"Suppose that sin(a)=0.6 and that cos(a) < 0. Determine cos(a), sin(2a), cos(2a), and tan(2a). In "
       "addition, state the quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.42857, "IV"])",
       {R"([-0.8, -0.96, 0.28, -3.42857, "I"])",
        R"([0.8, 0.96, 0.28, 3.42857, "IV"])"}},
      {"Q1. sin(a)=0.6 and cos(a) < 0. Type cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.42857, "IV"])",
       {R"([-0.8, -0.96, 0.28, -3.42857, "I"])",
        R"([0.8, 0.96, 0.28, 3.42857, "IV"])"}},
      {"sin(a)=0.6, cos(a)<0; find: cos(a); sin(2a); cos(2a); tan(2a); quadrant(2a).",
       R"([-0.8, -0.96, 0.28, -3.42857, "IV"])",
       {R"([-0.8, -0.96, 0.28, -3.42857, "I"])",
        R"([0.8, 0.96, 0.28, 3.42857, "IV"])"}},
      {"Given sin(a)=0.6 and cos(a) < 0, calculate:\n\ta. cos(a)\n\tb. sin(2a)\n\tc. cos(2a)\n\td. "
       "tan(2a)\n\te. the quadrant of 2a",
       R"([-0.8, -0.96, 0.28, -3.42857, "IV"])",
       {R"([-0.8, -0.96, 0.28, -3.42857, "I"])",
        R"([0.8, 0.96, 0.28, 3.42857, "IV"])"}},
      {"Given sin(a)=0.6 and cos(a) < 0.\n\n| | value |\n|---|---|\n| cos(a) | |\n| sin(2a) | |\n| cos(2a) | "
       "|\n| tan(2a) | |\n| quadrant of 2a | |",
       R"([-0.8, -0.96, 0.28, -3.42857, "IV"])",
       {R"([-0.8, -0.96, 0.28, -3.42857, "I"])",
        R"([0.8, 0.96, 0.28, 3.42857, "IV"])"}},
      {"Given sin(a)=0.6 and cos(a) < 0, find cos(a), sin(2a), cos(2a), tan(2a). Then find which quadrant 2a "
       "is located in.",
       R"([-0.8, -0.96, 0.28, -3.42857, "IV"])",
       {R"([-0.8, -0.96, 0.28, -3.42857, "I"])",
        R"([0.8, 0.96, 0.28, 3.42857, "IV"])"}},
      {"Compute cos(a), sin(2a), cos(2a), tan(2a) (in that order) and the quadrant of 2a, given sin(a)=0.28 "
       "and cos(a) > 0.",
       R"([0.96, 0.5376, 0.8432, 0.637571, "I"])",
       {R"([0.96, 0.5376, 0.8432, 0.637571, "II"])",
        R"([-0.96, -0.5376, 0.8432, -0.637571, "I"])"}},
      {"Given sin(a)=-0.8 and cos(a) > 0, find cos(a), sin(2a), cos(2a) and tan(2a), and the quadrant of 2a: "
       "I, II, III or IV?",
       R"([0.6, -0.96, -0.28, 3.42857, "III"])",
       {R"([0.6, -0.96, -0.28, 3.42857, "IV"])",
        R"([-0.6, 0.96, -0.28, -3.42857, "III"])"}},
  });
}

// Several rows use the same joining words as the test above, so accepting such a word must not
// also accept what follows it. If the facts hold for a/2, cos(a) becomes 0.64-0.36 = 0.28 instead
// of -0.8. For the angle a + π, cos(a) turns to 0.8. A plus between cos(2a) and tan(2a) asks for
// their sum, -3.148571, and not for two values. The quadrant of a is II, while the answer given
// says IV. Asking for the angle a as well adds a value that the five-part answer does not hold,
// wherever in the prompt that request stands.
TEST(TrigDoubleAngleWordings, WithdrawsOnAWordTheJoiningWordsDoNotHold) {
  // Another angle, unit, precision, order or form; a value used or given
  // rather than asked; a sign or operator between the values; a second
  // fact; a quadrant asked of a or not of 2a.
  expect_withdrawn({
      {"Take sin(a)=0.6 and cos(a) < 0 for the angle 2a. Find cos(a), sin(2a), cos(2a), tan(2a) and the "
       "quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Given sin(a)=0.6 and cos(a) < 0, fill in cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a in "
       "degrees.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Given sin(a)=0.6 and cos(a) < 0, enter cos(a), sin(2a), cos(2a), tan(2a) each rounded to 1 decimal "
       "place and the quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Given sin(a)=0.6 and cos(a) < 0, find the negatives of cos(a), sin(2a), cos(2a), tan(2a) and the "
       "quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Given sin(a)=0.6 and cos(a) < 0, find cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a. "
       "Data: sin(a)=0.8.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Given sin(a)=0.6 and cos(a) < 0, provide cos(a), sin(2a), cos(2a), tan(2a) and the quadrant where 2a "
       "lies when a is doubled.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Given sin(a)=0.6 and cos(a) < 0, figure out cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of "
       "2a, then the quadrant of a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Given sin(a)=0.6 and cos(a) < 0, what is the quadrant of 2a? Use cos(a), sin(2a), cos(2a), tan(2a).",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Given sin(a)=0.6 and cos(a) < 0, find cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a w/ a "
       "in degrees.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Both sin(a)=0.6 and cos(a) < 0 hold for the angle a/2. Find cos(a), sin(2a), cos(2a), tan(2a) and "
       "the quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Given sin(a)=0.6 and cos(a) < 0, find cos(a), sin(2a), cos(2a), tan(2a) to one decimal place, and "
       "the quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Given sin(a)=0.6 and cos(a) < 0, find cos(a), sin(2a), cos(2a), tan(2a), and the quadrant 2a is not "
       "in.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Given sin(a)=0.6 and cos(a) < 0, find cos(a), sin(2a), cos(2a), tan(2a), and the quadrant that 2a "
       "falls out of.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"sin(a)=0.6, cos(a) < 0 → cos(a)=? sin(2a)=? cos(2a)=? tan(2a)=? quadrant of a=?",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Given sin(a)=0.6 and cos(a) < 0, find cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a, and "
       "also of a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Given sin(a)=0.6 and cos(a) < 0, find cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a, each "
       "for the angle a + π.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Given sin(a)=0.6 and cos(a) < 0, find cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a, "
       "given instead that cos(a) > 0.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Given sin(a)=0.6 and cos(a) < 0 are both false, find cos(a), sin(2a), cos(2a), tan(2a) and the "
       "quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Consider sin(a)=0.6 and cos(a) < 0 as approximations. Find cos(a), sin(2a), cos(2a), tan(2a) and the "
       "quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Given sin(a)=0.6 and cos(a) < 0, find cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of "
       "2a.\nTutor: now do it for sin(a)=0.8.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Given sin(a)=0.6 and cos(a) < 0, tell me cos(a), sin(2a), cos(2a), tan(2a) in that order reversed, "
       "and the quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Given sin(a)=0.6 and cos(a) < 0, find cos(a), sin(2a), cos(2a) + tan(2a) and the quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Given sin(a)=0.6 and cos(a) < 0, find cos(a), sin(2a)/cos(2a), tan(2a) and the quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Given sin(a)=0.6 and cos(a) < 0, find cos(a), sin(2a), cos(2a), tan(2a) in reverse order, and the "
       "quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Given sin(a)=0.6 and cos(a) < 0, find cos(a), sin(2a), cos(2a), tan(2a) (in order of size) and the "
       "quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Find the angle a with sin(a)=0.6 and cos(a) < 0, and then find cos(a), sin(2a), cos(2a), tan(2a) and "
       "the quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Find cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a, and find the angle a with sin(a)=0.6 "
       "and cos(a) < 0.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Find cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a and the angle a, given sin(a)=0.6 and "
       "cos(a) < 0.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Find cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a, and of the angle a, given sin(a)=0.6 "
       "and cos(a) < 0.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
  });
}

TEST(TrigDoubleAngleWordings, DecidesOnBulletsFieldsTablesOrATopic) {
  // The facts or the values asked as bulleted lists, the facts and what is asked
  // as fields or a table's two rows, what the problem practises before its
  // facts, and a chat's fillers.
  expect_decided({
      {"Suppose sin(a)=0.6 and cos(a) < 0.\nFind:\n- cos(a)\n- sin(2a)\n- cos(2a)\n- tan(2a)\n- the "
       "quadrant of 2a",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])",
       {R"([0.8, 0.96, 0.28, 3.428571, "IV"])", R"([-0.8, -0.96, 0.28, -3.428571, "II"])"}},
      {"Given sin(a)=-0.8 and cos(a)>0, determine\n• cos(a)\n• sin(2a)\n• cos(2a)\n• tan(2a)\n• which "
       "quadrant 2a lies in",
       R"([0.6, -0.96, -0.28, 3.428571, "III"])",
       {R"([-0.6, 0.96, -0.28, -3.428571, "III"])", R"([0.6, -0.96, -0.28, 3.428571, "II"])"}},
      {"| given | sin(a)=0.28, cos(a) < 0 |\n|---|---|\n| find | cos(a), sin(2a), cos(2a), tan(2a), "
       "the quadrant of 2a |",
       R"([-0.96, -0.5376, 0.8432, -0.637571, "IV"])",
       {R"([0.96, 0.5376, 0.8432, 0.637571, "IV"])", R"([-0.96, -0.5376, 0.8432, -0.637571, "II"])"}},
      {"| Given | sin(a)=-0.6 and cos(a)>0 |\n| --- | --- |\n| Find | cos(a), sin(2a), cos(2a), tan(2a) "
       "and the quadrant of 2a |",
       R"([0.8, -0.96, 0.28, -3.428571, "IV"])",
       {R"([-0.8, 0.96, 0.28, 3.428571, "IV"])", R"([0.8, -0.96, 0.28, -3.428571, "II"])"}},
      {"Double angle drill - sin(a)=0.28, cos(a) > 0. Find cos(a), sin(2a), cos(2a), tan(2a) and the "
       "quadrant of 2a.",
       R"([0.96, 0.5376, 0.8432, 0.637571, "I"])",
       {R"([-0.96, -0.5376, 0.8432, -0.637571, "I"])", R"([0.96, 0.5376, 0.8432, 0.637571, "II"])"}},
      {"Double-angle identities: sin(a)=-0.6 and cos(a) < 0. Find cos(a), sin(2a), cos(2a), tan(2a), "
       "and the quadrant of 2a.",
       R"([-0.8, 0.96, 0.28, 3.428571, "I"])",
       {R"([0.8, -0.96, 0.28, -3.428571, "I"])", R"([-0.8, 0.96, 0.28, 3.428571, "II"])"}},
      {"Given: sin(a)=0.6, cos(a) < 0\nFind: cos(a), sin(2a), cos(2a), tan(2a), quadrant of 2a",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])",
       {R"([0.8, 0.96, 0.28, 3.428571, "IV"])", R"([-0.8, -0.96, 0.28, -3.428571, "II"])"}},
      {"Task: find cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a\nData: sin(a)=-0.8; cos(a)>0",
       R"([0.6, -0.96, -0.28, 3.428571, "III"])",
       {R"([-0.6, 0.96, -0.28, -3.428571, "III"])", R"([0.6, -0.96, -0.28, 3.428571, "II"])"}},
      {"Which values do cos(a), sin(2a), cos(2a) and tan(2a) take, and which quadrant is 2a in, if sin(a)=0.6 "
       "and cos(a)<0?",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])",
       {R"([0.8, 0.96, 0.28, 3.428571, "IV"])", R"([-0.8, -0.96, 0.28, -3.428571, "II"])"}},
      {"sin(a)=0.28, cos(a)<0 - find cos(a), sin(2a), cos(2a), tan(2a), quadrant of 2a, hmm",
       R"([-0.96, -0.5376, 0.8432, -0.637571, "IV"])",
       {R"([0.96, 0.5376, 0.8432, 0.637571, "IV"])", R"([-0.96, -0.5376, 0.8432, -0.637571, "II"])"}},
      {"Trig practice: sin(a)=-0.6 and cos(a) > 0. Find cos(a), sin(2a), cos(2a), tan(2a) and the quadrant "
       "of 2a.",
       R"([0.8, -0.96, 0.28, -3.428571, "IV"])",
       {R"([-0.8, 0.96, 0.28, 3.428571, "IV"])", R"([0.8, -0.96, 0.28, -3.428571, "II"])"}},
      {"If $\\sin(a)=0.6$ and $\\cos(a)<0$, then what are $\\cos(a)$, $\\sin(2a)$, $\\cos(2a)$, $\\tan(2a)$, "
       "and the quadrant of $2a$?",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])",
       {R"([0.8, 0.96, 0.28, 3.428571, "IV"])", R"([-0.8, -0.96, 0.28, -3.428571, "II"])"}},
      {"Known: sin(a)=-0.28, cos(a) > 0.\nUnknown: cos(a), sin(2a), cos(2a), tan(2a), quadrant of 2a.",
       R"([0.96, -0.5376, 0.8432, -0.637571, "IV"])",
       {R"([-0.96, 0.5376, 0.8432, 0.637571, "IV"])", R"([0.96, -0.5376, 0.8432, -0.637571, "II"])"}},
      {"quick q: sin(a)=0.96 & cos(a)<0 -> cos(a)? sin(2a)? cos(2a)? tan(2a)? quadrant of 2a?",
       R"([-0.28, -0.5376, -0.8432, 0.637571, "III"])",
       {R"([0.28, 0.5376, -0.8432, -0.637571, "III"])", R"([-0.28, -0.5376, -0.8432, 0.637571, "II"])"}},
      {"Use sin(a)=0.8 and cos(a)>0 to find cos(a), sin(2a), cos(2a) and tan(2a). Also state the quadrant "
       "of 2a.",
       R"([0.6, 0.96, -0.28, -3.428571, "II"])",
       {R"([-0.6, -0.96, -0.28, 3.428571, "II"])", R"([0.6, 0.96, -0.28, -3.428571, "I"])"}},
      {"**Given:** sin(a)=-0.8, cos(a) < 0\n**Find:** cos(a), sin(2a), cos(2a), tan(2a), and the quadrant "
       "of 2a",
       R"([-0.6, 0.96, -0.28, -3.428571, "II"])",
       {R"([0.6, -0.96, -0.28, 3.428571, "II"])", R"([-0.6, 0.96, -0.28, -3.428571, "I"])"}},
      {"sin(a)=0.28 and cos(a)>0. Determine cos(a), sin(2a), cos(2a) and tan(2a), then the quadrant "
       "in which 2a lies.",
       R"([0.96, 0.5376, 0.8432, 0.637571, "I"])",
       {R"([-0.96, -0.5376, 0.8432, -0.637571, "I"])", R"([0.96, 0.5376, 0.8432, 0.637571, "II"])"}},
      {"Suppose that sin(a)=-0.96 and cos(a)<0. What is cos(a)? sin(2a)? cos(2a)? tan(2a)? Which quadrant "
       "holds 2a?",
       R"([-0.28, 0.5376, -0.8432, -0.637571, "II"])",
       {R"([0.28, -0.5376, -0.8432, 0.637571, "II"])", R"([-0.28, 0.5376, -0.8432, -0.637571, "I"])"}},
      {"Compute cos(a), sin(2a), cos(2a), tan(2a) and name the quadrant of 2a for sin(a)=0.8, cos(a)<0.",
       R"([-0.6, -0.96, -0.28, 3.428571, "III"])",
       {R"([0.6, 0.96, -0.28, -3.428571, "III"])", R"([-0.6, -0.96, -0.28, 3.428571, "II"])"}},
      {"Given:\n- sin(a)=0.6\n- cos(a) < 0\nFind cos(a), sin(2a), cos(2a), tan(2a) and the quadrant "
       "of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])",
       {R"([0.8, 0.96, 0.28, 3.428571, "IV"])", R"([-0.8, -0.96, 0.28, -3.428571, "II"])"}},
      {"Data\n- sin(a)=-0.28\n- cos(a)>0\nAsked\n- cos(a)\n- sin(2a)\n- cos(2a)\n- tan(2a)\n- quadrant "
       "of 2a",
       R"([0.96, -0.5376, 0.8432, -0.637571, "IV"])",
       {R"([-0.96, 0.5376, 0.8432, 0.637571, "IV"])", R"([0.96, -0.5376, 0.8432, -0.637571, "II"])"}},
      {"Given sin(a)=0.8, cos(a)<0.\n| cos(a) | sin(2a) | cos(2a) | tan(2a) | quadrant of 2a |\n|---|---|---|---|---|\n| "
       "| | | | |",
       R"([-0.6, -0.96, -0.28, 3.428571, "III"])",
       {R"([0.6, 0.96, -0.28, -3.428571, "III"])", R"([-0.6, -0.96, -0.28, 3.428571, "II"])"}},
      {"Q: sin(a)=0.6 and cos(a)>0. cos(a), sin(2a), cos(2a), tan(2a) = ? And the quadrant of 2a = ?",
       R"([0.8, 0.96, 0.28, 3.428571, "I"])",
       {R"([-0.8, -0.96, 0.28, -3.428571, "I"])", R"([0.8, 0.96, 0.28, 3.428571, "II"])"}},
      {"From sin(a)=-0.6 and cos(a)<0, get cos(a), sin(2a), cos(2a), tan(2a) plus the quadrant of 2a.",
       R"([-0.8, 0.96, 0.28, 3.428571, "I"])",
       {R"([0.8, -0.96, 0.28, -3.428571, "I"])", R"([-0.8, 0.96, 0.28, 3.428571, "II"])"}},
      {"sin(a)=0.28; cos(a)<0. Evaluate: cos(a); sin(2a); cos(2a); tan(2a). State: the quadrant of 2a.",
       R"([-0.96, -0.5376, 0.8432, -0.637571, "IV"])",
       {R"([0.96, 0.5376, 0.8432, 0.637571, "IV"])", R"([-0.96, -0.5376, 0.8432, -0.637571, "II"])"}},
      {"sin(a)=0.6 where cos(a) < 0. Determine the values of cos(a), sin(2a), cos(2a), tan(2a), and "
       "identify 2a's quadrant.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])",
       {R"([0.8, 0.96, 0.28, 3.428571, "IV"])", R"([-0.8, -0.96, 0.28, -3.428571, "II"])"}},
      {"Suppose a satisfies sin(a)=0.28 with cos(a)<0. Find cos(a), sin(2a), cos(2a), tan(2a); also "
       "find the quadrant of 2a.",
       R"([-0.96, -0.5376, 0.8432, -0.637571, "IV"])",
       {R"([0.96, 0.5376, 0.8432, 0.637571, "IV"])", R"([-0.96, -0.5376, 0.8432, -0.637571, "II"])"}},
      {"Exercise: sin(a)=0.96, cos(a) > 0. Calculate cos(a), sin(2a), cos(2a) and tan(2a), and tell "
       "which quadrant 2a is in.",
       R"([0.28, 0.5376, -0.8432, -0.637571, "II"])",
       {R"([-0.28, -0.5376, -0.8432, 0.637571, "II"])", R"([0.28, 0.5376, -0.8432, -0.637571, "I"])"}},
      {"I have sin(a)=-0.6 and cos(a)<0. How do I get cos(a), sin(2a), cos(2a), tan(2a) and the quadrant "
       "of 2a?",
       R"([-0.8, 0.96, 0.28, 3.428571, "I"])",
       {R"([0.8, -0.96, 0.28, -3.428571, "I"])", R"([-0.8, 0.96, 0.28, 3.428571, "II"])"}},
      {"cos(a) < 0 and sin(a)=0.8. Find cos(a), sin(2a), cos(2a), tan(2a) and the quadrant where 2a "
       "terminates.",
       R"([-0.6, -0.96, -0.28, 3.428571, "III"])",
       {R"([0.6, 0.96, -0.28, -3.428571, "III"])", R"([-0.6, -0.96, -0.28, 3.428571, "II"])"}},
      {"Tutor: Suppose sin(a)=0.6 and cos(a) < 0.\nStudent: ok, got it.\nTutor: Find cos(a), sin(2a), "
       "cos(2a), tan(2a) and the quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])",
       {R"([0.8, 0.96, 0.28, 3.428571, "IV"])", R"([-0.8, -0.96, 0.28, -3.428571, "II"])"}},
      {"Please calculate cos(a), sin(2a), cos(2a), tan(2a) and also the quadrant of 2a when sin(a)=0.6 "
       "and cos(a)<0.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])",
       {R"([0.8, 0.96, 0.28, 3.428571, "IV"])", R"([-0.8, -0.96, 0.28, -3.428571, "II"])"}},
      {"It is given sin(a)=-0.8 and cos(a) > 0. Find the cos(a), the sin(2a), the cos(2a), the tan(2a) "
       "and the quadrant of 2a.",
       R"([0.6, -0.96, -0.28, 3.428571, "III"])",
       {R"([-0.6, 0.96, -0.28, -3.428571, "III"])", R"([0.6, -0.96, -0.28, 3.428571, "II"])"}},
      {"sin(a)=0.28,cos(a)>0 => cos(a),sin(2a),cos(2a),tan(2a),quadrant of 2a",
       R"([0.96, 0.5376, 0.8432, 0.637571, "I"])",
       {R"([-0.96, -0.5376, 0.8432, -0.637571, "I"])", R"([0.96, 0.5376, 0.8432, 0.637571, "II"])"}},
      {"Determine, given that sin(a)=0.96 and cos(a) < 0, the values cos(a), sin(2a), cos(2a) and tan(2a), "
       "together with the quadrant in which 2a lies.",
       R"([-0.28, -0.5376, -0.8432, 0.637571, "III"])",
       {R"([0.28, 0.5376, -0.8432, -0.637571, "III"])", R"([-0.28, -0.5376, -0.8432, 0.637571, "II"])"}},
      {"Let sin(a)=-0.6 and cos(a)>0.\na) cos(a) = ?\nb) sin(2a) = ?\nc) cos(2a) = ?\nd) tan(2a) = ?\ne) "
       "quadrant of 2a = ?",
       R"([0.8, -0.96, 0.28, -3.428571, "IV"])",
       {R"([-0.8, 0.96, 0.28, 3.428571, "IV"])", R"([0.8, -0.96, 0.28, -3.428571, "II"])"}},
      {"Given sin(a)=0.6 and cos(a) < 0, fill in the table.\n| quantity | value |\n|---|---|\n| cos(a) "
       "| |\n| sin(2a) | |\n| cos(2a) | |\n| tan(2a) | |\n| quadrant of 2a | |",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])",
       {R"([0.8, 0.96, 0.28, 3.428571, "IV"])", R"([-0.8, -0.96, 0.28, -3.428571, "II"])"}},
      {"### Double angle\nGiven **sin(a)=-0.8** and **cos(a) > 0**, find **cos(a)**, **sin(2a)**, **cos(2a)**, "
       "**tan(2a)** and the **quadrant of 2a**.",
       R"([0.6, -0.96, -0.28, 3.428571, "III"])",
       {R"([-0.6, 0.96, -0.28, -3.428571, "III"])", R"([0.6, -0.96, -0.28, 3.428571, "II"])"}},
      {"Given $\\sin(a)=0.96$ and $\\cos(a)<0$:\n1. $\\cos(a)$\n2. $\\sin(2a)$\n3. $\\cos(2a)$\n4. $\\tan(2a)$\n5. "
       "the quadrant of $2a$",
       R"([-0.28, -0.5376, -0.8432, 0.637571, "III"])",
       {R"([0.28, 0.5376, -0.8432, -0.637571, "III"])", R"([-0.28, -0.5376, -0.8432, 0.637571, "II"])"}},
      {"sin(a)=0.6, cos(a) < 0. Find, in order: cos(a), sin(2a), cos(2a), tan(2a), and the quadrant "
       "of 2a (I, II, III or IV).",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])",
       {R"([0.8, 0.96, 0.28, 3.428571, "IV"])", R"([-0.8, -0.96, 0.28, -3.428571, "II"])"}},
      {"Given sin(a)=0.6 and cos(a) < 0. Show cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of "
       "2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])",
       {R"([0.8, 0.96, 0.28, 3.428571, "IV"])"}},
      {"Given sin(a)=0.6 and cos(a) < 0. Derive cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of "
       "2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])",
       {R"([0.8, 0.96, 0.28, 3.428571, "IV"])"}},
      {"Given sin(a)=0.6 and cos(a) < 0. Report cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of "
       "2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])",
       {R"([0.8, 0.96, 0.28, 3.428571, "IV"])"}},
      {"Given sin(a)=0.6 and cos(a) < 0. Record cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of "
       "2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])",
       {R"([0.8, 0.96, 0.28, 3.428571, "IV"])"}},
      {"Given sin(a)=0.6 and cos(a) < 0. Hence find cos(a), sin(2a), cos(2a), tan(2a) and the quadrant "
       "of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])",
       {R"([0.8, 0.96, 0.28, 3.428571, "IV"])"}},
      {"Given sin(a)=0.6 and cos(a) < 0. Next, find cos(a), sin(2a), cos(2a), tan(2a) and the quadrant "
       "of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])",
       {R"([0.8, 0.96, 0.28, 3.428571, "IV"])"}},
      {"Given sin(a)=0.6 and cos(a) < 0. Your task: find cos(a), sin(2a), cos(2a), tan(2a) and the quadrant "
       "of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])",
       {R"([0.8, 0.96, 0.28, 3.428571, "IV"])"}},
      {"Given sin(a)=0.6 and cos(a) < 0. Using this, find cos(a), sin(2a), cos(2a), tan(2a) and the "
       "quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])",
       {R"([0.8, 0.96, 0.28, 3.428571, "IV"])"}},
  });
}

// Here the dash touches the value, which makes it a sign. With "-sin(a)=0.6" and "-cos(a) < 0" the
// sine is -0.6 and the cosine 0.8, so the true answer would differ from the one listed in its
// first entry alone: sin(2a) is still -0.96 and the rest follows. That makes a misread easy to
// overlook. Rows that place a in a quadrant come both ways, agreeing with the signs (sin(a)=0.8,
// cos(a) < 0, quadrant II) and contradicting them (quadrant III), and both are withdrawn, so
// nobody should add a shortcut for the agreeing case.
TEST(TrigDoubleAngleWordings, WithdrawsWhereAQuadrantIsSaidOfAOrABulletIsAMinus) {
  // A quadrant said of a, even the one its signs put it in (a condition the
  // facts do not state), or of 2a; a dash right before a value or a fact (its
  // minus), a fact bulleted alone; a unit, another identity or a row the table
  // does not hold.
  expect_withdrawn({
      {"An angle a lies in quadrant III, with sin(a)=0.8 and cos(a) < 0. Find cos(a), sin(2a), cos(2a), "
       "tan(2a) and the quadrant of 2a.",
       R"([-0.6, -0.96, -0.28, 3.428571, "III"])"},
      {"For an angle a in the first quadrant, sin(a)=0.6 and cos(a) < 0. Find cos(a), sin(2a), cos(2a), "
       "tan(2a) and the quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Let sin(a)=-0.96 with cos(a) > 0 (a is in quadrant II). Find cos(a), sin(2a), cos(2a), tan(2a) "
       "and the quadrant of 2a.",
       R"([0.28, -0.5376, -0.8432, 0.637571, "III"])"},
      {"sin(a)=-0.28 and cos(a)<0, so 2a is in the third quadrant. Find cos(a), sin(2a), cos(2a), tan(2a) "
       "and the quadrant of 2a.",
       R"([-0.96, 0.5376, 0.8432, 0.637571, "I"])"},
      {"Suppose sin(a)=0.6 and cos(a) < 0.\nFind:\n-cos(a)\n- sin(2a)\n- cos(2a)\n- tan(2a)\n- the quadrant "
       "of 2a",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Find -cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a, given sin(a)=0.6 and cos(a) "
       "< 0.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"| given | sin(a)=0.28, cos(a) < 0 |\n|---|---|\n| find | cos(a), sin(2a), cos(2a), tan(2a), "
       "the quadrant of 2a |\n| where | a in degrees |",
       R"([-0.96, -0.5376, 0.8432, -0.637571, "IV"])"},
      {"Double angle drill - sin(a)=0.28, cos(a) > 0 in degrees. Find cos(a), sin(2a), cos(2a), tan(2a) "
       "and the quadrant of 2a.",
       R"([0.96, 0.5376, 0.8432, 0.637571, "I"])"},
      {"Half-angle practice - sin(a)=0.28, cos(a) > 0. Find cos(a), sin(2a), cos(2a), tan(2a) and the "
       "quadrant of 2a.",
       R"([0.96, 0.5376, 0.8432, 0.637571, "I"])"},
      {"An angle a lies in quadrant II of the unit circle rotated, with sin(a)=0.8 and cos(a) < 0. Find "
       "cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a.",
       R"([-0.6, -0.96, -0.28, 3.428571, "III"])"},
      {"With sin(a)=0.28 and cos(a)<0, a is a third-quadrant angle. Find cos(a), sin(2a), cos(2a), tan(2a) "
       "and the quadrant of 2a.",
       R"([-0.96, -0.5376, 0.8432, -0.637571, "IV"])"},
      {"Angle a (in quadrant I) has sin(a)=-0.6 and cos(a) > 0. Compute cos(a), sin(2a), cos(2a), tan(2a) "
       "and the quadrant of 2a.",
       R"([0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"sin(a)=0.28, cos(a)<0 - find cos(a), sin(2a), cos(2a), tan(2a), quadrant of 2a, hmm, in degrees",
       R"([-0.96, -0.5376, 0.8432, -0.637571, "IV"])"},
      {"Known: sin(a)=-0.28, cos(a) > 0.\nUnknown: cos(a), sin(2a), cos(2a), tan(a), quadrant of 2a.",
       R"([0.96, -0.5376, 0.8432, -0.637571, "IV"])"},
      {"Given:\n-sin(a)=0.6\n-cos(a) < 0\nFind cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of "
       "2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Given:\n- sin(a)=0.6\ncos(a) < 0\nFind cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of "
       "2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"From sin(a)=-0.6 and cos(a)<0, get cos(a), sin(2a), cos(2a), tan(2a) plus the quadrant of a.",
       R"([-0.8, 0.96, 0.28, 3.428571, "I"])"},
      {"Suppose a satisfies sin(a)=0.28 with cos(a)<0 and a is in quadrant I. Find cos(a), sin(2a), "
       "cos(2a), tan(2a); also find the quadrant of 2a.",
       R"([-0.96, -0.5376, 0.8432, -0.637571, "IV"])"},
      {"An angle a lies in quadrant II, with sin(a)=0.8 and cos(a) < 0. Find cos(a), sin(2a), cos(2a), "
       "tan(2a) and the quadrant of 2a.",
       R"([-0.6, -0.96, -0.28, 3.428571, "III"])"},
      {"sin(a)=-0.28 and cos(a)<0, so a is in the third quadrant. Find cos(a), sin(2a), cos(2a), tan(2a) "
       "and the quadrant of 2a.",
       R"([-0.96, 0.5376, 0.8432, 0.637571, "I"])"},
      {"Let sin(a)=-0.96 with cos(a) > 0 (a is in the fourth quadrant). Find cos(a), sin(2a), cos(2a), "
       "tan(2a) and the quadrant of 2a.",
       R"([0.28, -0.5376, -0.8432, 0.637571, "III"])"},
      {"With sin(a)=0.28 and cos(a)<0, a is a second-quadrant angle. Find cos(a), sin(2a), cos(2a), "
       "tan(2a) and the quadrant of 2a.",
       R"([-0.96, -0.5376, 0.8432, -0.637571, "IV"])"},
      {"Given sin(a)=0.6 and cos(a) < 0, find cos(a), sin(2a), cos(2a) and tan(2a), together with the "
       "quadrant of a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"sin(a)=0.6, cos(a) < 0. Find, in order of size: cos(a), sin(2a), cos(2a), tan(2a), and the quadrant "
       "of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"sin(a)=0.6, cos(a) < 0. Find cos(a), sin(2a), cos(2a), tan(2a) in order from largest, and the "
       "quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Given sin(a)=0.6 and cos(a) < 0. Using this, find cos(a), sin(2a), cos(2a), tan(2a) and the "
       "quadrant of a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"Given sin(a)=0.6 and cos(a) < 0. Next, find cos(a), sin(2a), cos(2a), tan(2a) and the quadrant "
       "of 2a in degrees.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
  });
}

TEST(TrigDoubleAngleWordings, DecidesWhereTheAskerIsTrying) {
  // With sin(a)=0.6 and cos(a) > 0, cos(a) is 0.8, sin(2a) is 0.96, cos(2a) is 0.28 and tan(2a) is
  // 0.96/0.28; both sine and cosine of 2a are positive, so I. The tangent is written with sixteen
  // decimals, 3.4285714285714284, where other rows round it to six. The wrong answer is the
  // complete solution for cos(a) < 0, with its own matching quadrant IV. It is consistent in
  // itself, so checking the values against one another would not catch it; it fails only against
  // the stated sign of cos(a).
  expect_decided({
      // "I'm trying to find".
      {"sin(a)=0.6 and cos(a) > 0. I'm trying to find cos(a), sin(2a), cos(2a), tan(2a) and the "
       "quadrant of 2a.",
       "[0.8, 0.96, 0.28, 3.4285714285714284, \"I\"]",
       {"[-0.8, -0.96, 0.28, -3.4285714285714284, \"IV\"]"}},
  });
}

// These are the counterparts of the "trying to find" row: the first has the same opening but asks
// about another angle, and the second states the facts and then takes one of them back. The answer
// supplied in both is the one for sin(a)=0.6 and cos(a) > 0, exactly what a reading that skipped
// the extra words would accept. Withdrawing is the expected outcome even though that answer looks
// complete and its five entries agree with one another.
TEST(TrigDoubleAngleWordings, WithdrawsWhereTheAskerSaysMoreOfTheAngle) {
  // In the first row the supplied quadrant happens to be true of the angle asked about: with sine
  // 0.6 and cosine 0.8 both positive, a lies in I, and so does 2a, whose sine is 0.96 and cosine
  // 0.28. The prompt is withdrawn all the same, because the question decides and not the luck of
  // the numbers. In the second row the corrected sign gives cos(a) = -0.8, sin(2a) = -0.96 and
  // quadrant IV, so passing the listed answer would be wrong. Both signs of cos(a) stand in that
  // sentence, which makes taking the first one found a mistake.
  expect_withdrawn({
      // The quadrant of a, a sign said to be wrong.
      {"I'm trying to find cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of a given sin(a)=0.6 and "
       "cos(a) > 0.",
       "[0.8, 0.96, 0.28, 3.4285714285714284, \"I\"]"},
      {"My teacher says sin(a)=0.6 and cos(a) > 0 is a typo for cos(a) < 0; find cos(a), sin(2a), "
       "cos(2a), tan(2a) and the quadrant of 2a.",
       "[0.8, 0.96, 0.28, 3.4285714285714284, \"I\"]"},
  });
}

// Words that order the steps, such as "first", "then", "lastly" and "finally", are accepted as
// long as they lead through the values in the order the answer lists them: cos(a), sin(2a),
// cos(2a), tan(2a), quadrant. They say when to work something out and add nothing to what is
// reported. The same words around another order are withdrawn in the next test, so accepting a
// step word must not stop the order from being compared.
TEST(TrigDoubleAngleWordings, DecidesWhereTheValuesAreAskedInSteps) {
  // The rows mirror each other. With cos(a) > 0 the right answer is 0.8, 0.96, 0.28, 3.43 and I,
  // and the wrong one is the solution for cos(a) < 0; in the second row those roles are swapped. A
  // reader that lost the sign of cos(a) and always took one root would therefore break one of the
  // two rows whichever root it took. Both also place a "then" after cos(a), and the second
  // separates the quadrant with a semicolon and asks for it with "name" instead of listing it.
  expect_decided({
      // "first find ..., then ..., and lastly ...".
      {"Given sin(a)=0.6 and cos(a) > 0, first find cos(a), then sin(2a), cos(2a) and tan(2a), and "
       "lastly the quadrant of 2a.",
       "[0.8, 0.96, 0.28, 3.4285714285714284, \"I\"]",
       {"[-0.8, -0.96, 0.28, -3.4285714285714284, \"IV\"]"}},
      {"If sin(a)=0.6 with cos(a) < 0, compute cos(a), then sin(2a), cos(2a), tan(2a); finally name the "
       "quadrant of 2a.",
       "[-0.8, -0.96, 0.28, -3.4285714285714284, \"IV\"]",
       {"[0.8, 0.96, 0.28, 3.4285714285714284, \"I\"]"}},
  });
}

// Step words are no proof that the usual five values are asked in the usual order, and these rows
// keep the words while changing the task. A five-part answer is compared position by position with
// what is asked, so a value moved to another step changes which entry belongs where. The limit
// matters because the prompts look nearly the same as the accepted ones; a rule that skipped
// everything between "first" and "lastly" would let them through.
TEST(TrigDoubleAngleWordings, WithdrawsWhereTheStepsAskOtherwise) {
  expect_withdrawn({
      // The quadrant first, a value reordered or alone, the quadrant of a.
      {"Given sin(a)=0.6 and cos(a) > 0, first find the quadrant of 2a, then cos(a), sin(2a), cos(2a) "
       "and tan(2a).",
       "[0.8, 0.96, 0.28, 3.4285714285714284, \"I\"]"},
      {"Given sin(a)=0.6 and cos(a) > 0, first find cos(a) only, then sin(2a), cos(2a) and tan(2a), and "
       "lastly the quadrant of 2a.",
       "[0.8, 0.96, 0.28, 3.4285714285714284, \"I\"]"},
      {"Given sin(a)=0.6 and cos(a) > 0, firstly find cos(a), then sin(2a), cos(2a), tan(2a), and "
       "lastly the quadrant of a.",
       "[0.8, 0.96, 0.28, 3.4285714285714284, \"I\"]"},
      {"Given sin(a)=0.6 and cos(a) > 0, first find tan(2a), then cos(a), sin(2a), cos(2a), and lastly "
       "the quadrant of 2a.",
       "[0.8, 0.96, 0.28, 3.4285714285714284, \"I\"]"},
  });
}

// The five names can all be present, in the right order and next to a request to find something,
// while only the quadrant is wanted. What separates these prompts from the accepted ones is the
// verb in front of the values: "gives", "says" and "gave" hand them over, and "wants ... known"
// presupposes them. The word "find" comes after the list and governs the quadrant alone, so seeing
// an asking word somewhere in the prompt is not enough; it has to stand where it asks for the
// values.
TEST(TrigDoubleAngleWordings, WithdrawsWhereTheAskerStatesTheValues) {
  expect_withdrawn({
      // A verb that states before the values turns them into values given: only the quadrant is asked.
      {"sin(a)=0.6 and cos(a) > 0. The book gives us cos(a), sin(2a), cos(2a) and tan(2a); find the "
       "quadrant of 2a.",
       "[\"I\"]"},
      {"sin(a)=0.6 and cos(a) > 0. My teacher says cos(a), sin(2a), cos(2a), tan(2a); find the quadrant "
       "of 2a.",
       "[\"I\"]"},
      {"sin(a)=0.6 and cos(a) > 0. My teacher gave us cos(a), sin(2a), cos(2a) and tan(2a). Find the "
       "quadrant of 2a.",
       "[0.8, 0.96, 0.28, 3.4285714285714284, \"I\"]"},
      {"sin(a)=0.6 and cos(a) > 0. My teacher wants cos(a), sin(2a), cos(2a) and tan(2a) known; find "
       "the quadrant of 2a.",
       "[0.8, 0.96, 0.28, 3.4285714285714284, \"I\"]"},
  });
}

// A label stands in for a verb, with or without a capital, and the facts carry labels of their own
// ("given", "Data", "facts", "Known") or none at all. The one wrong answer in each row flips
// cos(a), sin(2a) and tan(2a) and keeps both cos(2a) and the correct quadrant, so it has to fail
// on the numbers. For sin(a)=-0.28 and cos(a) < 0, cos(a) is -0.96, sin(2a) is 2*0.28*0.96 =
// 0.5376 with the two minus signs cancelling, and cos(2a) is 1-2*0.0784 = 0.8432, so 2a lies in I.
TEST(TrigDoubleAngleWordings, DecidesWhereATerseLabelAsks) {
  // "need:", "Wanted:", "Want:", "asked:", "required:", "To find:" before
  // the values asked.
  expect_decided({
      {"given: sin(a)=0.6, cos(a) > 0\nneed: cos(a), sin(2a), cos(2a), tan(2a), quadrant of 2a",
       "[0.8, 0.96, 0.28, 3.428571, \"I\"]",
       {"[-0.8, -0.96, 0.28, -3.428571, \"I\"]"}},
      {"sin(a)=-0.28 and cos(a) < 0. Wanted: cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a.",
       "[-0.96, 0.5376, 0.8432, 0.637571, \"I\"]",
       {"[0.96, -0.5376, 0.8432, -0.637571, \"I\"]"}},
      {"Data: sin(a)=0.8; cos(a) < 0\nWant: cos(a), sin(2a), cos(2a), tan(2a), the quadrant of 2a",
       "[-0.6, -0.96, -0.28, 3.428571, \"III\"]",
       {"[0.6, 0.96, -0.28, -3.428571, \"III\"]"}},
      {"facts: sin(a)=0.28; cos(a) > 0\nasked: cos(a), sin(2a), cos(2a), tan(2a), quadrant of 2a",
       "[0.96, 0.5376, 0.8432, 0.637571, \"I\"]",
       {"[-0.96, -0.5376, 0.8432, -0.637571, \"I\"]"}},
      {"sin(a)=-0.6, cos(a) > 0\nrequired: cos(a), sin(2a), cos(2a), tan(2a), quadrant of 2a",
       "[0.8, -0.96, 0.28, -3.428571, \"IV\"]",
       {"[-0.8, 0.96, 0.28, 3.428571, \"IV\"]"}},
      {"Known: sin(a)=0.8 and cos(a) < 0. To find: cos(a), sin(2a), cos(2a), tan(2a), and the quadrant of 2a.",
       "[-0.6, -0.96, -0.28, 3.428571, \"III\"]",
       {"[0.6, 0.96, -0.28, -3.428571, \"III\"]"}},
      {"sin(a)=0.6; cos(a) < 0\nwanted: cos(a), sin(2a), cos(2a), tan(2a), quadrant of 2a",
       "[-0.8, -0.96, 0.28, -3.428571, \"IV\"]",
       {"[0.8, 0.96, 0.28, 3.428571, \"IV\"]"}},
      {"sin(a)=-0.8, cos(a) > 0\nneeded: cos(a), sin(2a), cos(2a), tan(2a), quadrant of 2a",
       "[0.6, -0.96, -0.28, 3.428571, \"III\"]",
       {"[-0.6, 0.96, -0.28, -3.428571, \"III\"]"}},
  });
}

// In the first row the answer is true for what is asked: with sin(a)=-0.8 and cos(a) < 0 the angle
// a lies in III, and III is listed. It is withdrawn nonetheless, since the question is not the one
// the check settles. Asking for sin(a) in place of cos(a) wants -0.8 where the list begins with
// -0.6. Rounding to one decimal wants -3.4 for the tangent, and doubling wants 1.2 for a cosine of
// 0.6. A label with "don't" or "not" before it asks for nothing, so matching "want" or "needed" by
// itself would misread it.
TEST(TrigDoubleAngleWordings, WithdrawsWhereWhatATerseLabelAsksIsChanged) {
  // Another value, another angle, a rounding, a unit, a negation.
  expect_withdrawn({
      {"notes: sin(a)=-0.8; cos(a) < 0\nwant: cos(a), sin(2a), cos(2a), tan(2a), quadrant of a",
       "[-0.6, 0.96, -0.28, -3.428571, \"III\"]"},
      {"notes: sin(a)=-0.8; cos(a) < 0\nwant: cos(a), sin(2a), cos(2a), tan(2a), quadrant of 2a, rounded to "
       "1 decimal",
       "[-0.6, 0.96, -0.28, -3.428571, \"II\"]"},
      {"notes: sin(a)=-0.8; cos(a) < 0\nwant: sin(a), sin(2a), cos(2a), tan(2a), quadrant of 2a",
       "[-0.6, 0.96, -0.28, -3.428571, \"II\"]"},
      {"given: sin(a)=0.6, cos(a) > 0\nwant: cos(a), sin(2a), cos(2a), tan(2a), quadrant of 2a in degrees",
       "[0.8, 0.96, 0.28, 3.428571, \"I\"]"},
      {"notes: sin(a)=-0.8; cos(a) < 0\ndon't want: cos(a), sin(2a), cos(2a), tan(2a), quadrant of 2a",
       "[-0.6, 0.96, -0.28, -3.428571, \"II\"]"},
      {"facts: sin(a)=0.28; cos(a) > 0\nasked: cos(a), sin(2a), cos(2a), tan(2a), quadrant of a",
       "[0.96, 0.5376, 0.8432, 0.637571, \"I\"]"},
      {"facts: sin(a)=0.28; cos(a) > 0\nasked: cos(a), sin(2a), cos(2a), tan(2a), quadrant of 2a, not in order",
       "[0.96, 0.5376, 0.8432, 0.637571, \"I\"]"},
      {"sin(a)=-0.8, cos(a) > 0\nneeded: cos(a), sin(2a), cos(2a), tan(2a), quadrant of 2a, each doubled",
       "[0.6, -0.96, -0.28, 3.428571, \"III\"]"},
      {"sin(a)=-0.8, cos(a) > 0\nnot needed: cos(a), sin(2a), cos(2a), tan(2a), quadrant of 2a",
       "[0.6, -0.96, -0.28, 3.428571, \"III\"]"},
  });
}

// A row here holds a prompt, one answer and the verdict expected for it, so a prompt is repeated
// for each answer tried. Two of the failing answers flip cos(a) alone: -0.6 beside sin(2a)=0.96,
// and 0.8 beside sin(2a)=-0.96. The remaining four entries are right, which means the first entry
// has to be compared by itself and cannot be excused by the others. In the bulleted rows "- cos(A)
// = ?" opens with a dash and a space, a bullet and not a minus, and the question mark is the blank
// to fill.
TEST(TrigDoubleAngleWordings, DecidesOnValuesAskedOneAfterAnotherOrAsBulletedBlanks) {
  // The values asked one after another ("after that"), or as a bulleted list with a blank each.
  expect_generic({
      {"We know that sin(a)=0.8 and also cos(a)>0. Please to find cos(a), after that sin(2a), cos(2a), tan(2a), and say the quadrant of the angle 2a.",
       "[0.6, 0.96, -0.28, -3.428571, \"II\"]", "pass"},
      {"We know that sin(a)=0.8 and also cos(a)>0. Please to find cos(a), after that sin(2a), cos(2a), tan(2a), and say the quadrant of the angle 2a.",
       "[0.6, 0.96, -0.28, -3.428571, \"III\"]", "fail"},
      {"We know that sin(a)=0.8 and also cos(a)>0. Please to find cos(a), after that sin(2a), cos(2a), tan(2a), and say the quadrant of the angle 2a.",
       "[-0.6, 0.96, -0.28, -3.428571, \"II\"]", "fail"},
      {"Angle A satisfies sin(A)=0.28 and cos(A) > 0.\n- cos(A) = ?\n- sin(2A) = ?\n- cos(2A) = ?\n- tan(2A) = ?\nQuadrant of 2A?",
       "[0.96, 0.5376, 0.8432, 0.637571, \"I\"]", "pass"},
      {"Angle A satisfies sin(A)=0.28 and cos(A) > 0.\n- cos(A) = ?\n- sin(2A) = ?\n- cos(2A) = ?\n- tan(2A) = ?\nQuadrant of 2A?",
       "[0.96, 0.5376, 0.8432, 0.637571, \"II\"]", "fail"},
      {"sin(a)=0.6 and cos(a) < 0. Find:\n- cos(a) = ?\n- sin(2a) = ?\n- cos(2a) = ?\n- tan(2a) = ?\n- the quadrant of 2a",
       "[-0.8, -0.96, 0.28, -3.428571, \"IV\"]", "pass"},
      {"sin(a)=0.6 and cos(a) < 0. Find:\n- cos(a) = ?\n- sin(2a) = ?\n- cos(2a) = ?\n- tan(2a) = ?\n- the quadrant of 2a",
       "[0.8, -0.96, 0.28, -3.428571, \"IV\"]", "fail"},
  });
}

// The quadrant of 3a looks harmless: with sine 0.8 and cosine 0.6, sin(3a) is 0.352 and cos(3a) is
// -0.936, so 3a lies in II just as 2a does, yet another angle is asked and the row is withdrawn.
// "After that double it" turns 0.6 into 1.2, and squaring sin(2a) makes it 0.9216. Among the
// blanks, "= -?" puts a sign on the value and "= 2 ?" a number beside it, while "cos(A) = 0.96"
// hands over a correct value and so no longer asks for it. A sixth line for sin(3A) asks more than
// five answers can hold.
TEST(TrigDoubleAngleWordings, WithdrawsWhereAWordBesideTheseFormsChangesWhatIsAsked) {
  // Beside those forms, a value given or worked on, another angle or another value asked.
  expect_withdrawn({
      {"We know that sin(a)=0.8 and also cos(a)>0. Please to find cos(a), after that double it, then sin(2a), cos(2a), tan(2a), and say the quadrant of the angle 2a.",
       "[0.6, 0.96, -0.28, -3.428571, \"II\"]"},
      {"We know that sin(a)=0.8 and also cos(a)>0. Please to find cos(a), after that sin(2a), cos(2a), tan(2a), and say the quadrant of the angle 3a.",
       "[0.6, 0.96, -0.28, -3.428571, \"II\"]"},
      {"We know that sin(a)=0.8 and also cos(a)>0. Please to find cos(a), after that sin(2a) squared, cos(2a), tan(2a), and say the quadrant of the angle 2a.",
       "[0.6, 0.96, -0.28, -3.428571, \"II\"]"},
      {"We know that sin(a)=0.8 and also cos(a)>0. Please to find cos(a), after that cos(a) < 0, then sin(2a), cos(2a), tan(2a), and say the quadrant of the angle 2a.",
       "[0.6, 0.96, -0.28, -3.428571, \"II\"]"},
      {"We know that sin(a)=0.8 and also cos(a)>0. Please to find cos(a), after that sin(3a), sin(2a), cos(2a), tan(2a), and say the quadrant of the angle 2a.",
       "[0.6, 0.96, -0.28, -3.428571, \"II\"]"},
      {"We know that sin(a)=0.8 and also cos(a)>0. Please to find cos(a), after that use sin(2a), cos(2a), tan(2a), and say the quadrant of the angle 2a.",
       "[0.6, 0.96, -0.28, -3.428571, \"II\"]"},
      {"Angle A satisfies sin(A)=0.28 and cos(A) > 0.\n- cos(A) = 0.96\n- sin(2A) = ?\n- cos(2A) = ?\n- tan(2A) = ?\nQuadrant of 2A?",
       "[0.96, 0.5376, 0.8432, 0.637571, \"I\"]"},
      {"Angle A satisfies sin(A)=0.28 and cos(A) > 0.\n- cos(A) = ?\n- sin(2A) = ?\n- cos(2A) = ?\n- tan(2A) = ?\n- sin(3A) = ?\nQuadrant of 2A?",
       "[0.96, 0.5376, 0.8432, 0.637571, \"I\"]"},
      {"Angle A satisfies sin(A)=0.28 and cos(A) > 0.\n- cos(A) = ?\n- sin(2A) = ?\n- cos(2A) = ?\n- tan(2A) = ?\nQuadrant of A?",
       "[0.96, 0.5376, 0.8432, 0.637571, \"I\"]"},
      {"Angle A satisfies sin(A)=0.28 and cos(A) > 0.\n- cos(A) = ?\n- sin(2A) = -?\n- cos(2A) = ?\n- tan(2A) = ?\nQuadrant of 2A?",
       "[0.96, 0.5376, 0.8432, 0.637571, \"I\"]"},
      {"Angle A satisfies sin(A)=0.28 and cos(A) > 0.\n- cos(A) = ?\n- sin(2A) = ?\n- cos(2A) = ? (in degrees)\n- tan(2A) = ?\nQuadrant of 2A?",
       "[0.96, 0.5376, 0.8432, 0.637571, \"I\"]"},
      {"Angle A satisfies sin(A)=0.28 and cos(A) > 0.\n- cos(A) = 2 ?\n- sin(2A) = ?\n- cos(2A) = ?\n- tan(2A) = ?\nQuadrant of 2A?",
       "[0.96, 0.5376, 0.8432, 0.637571, \"I\"]"},
  });
}

// "After that" is accepted between values in an earlier test, so these rows make sure it does not
// carry along whatever follows it. Halving cos(a) turns 0.8 into 0.4, and it is then unclear which
// of the two is to be reported. In the second row the usual five values are followed by a sixth
// request, the quadrant of a. That quadrant is I, the same as for 2a, but the answer has just five
// entries and cannot cover both. The answer listed is the one left when the added clause is
// ignored, which is the misreading to guard against.
TEST(TrigDoubleAngleWordings, WithdrawsWhereAnAdmittedFormIsJoinedToAnotherChange) {
  // A form read elsewhere in this file, joined to a word or clause that changes what is asked.
  expect_withdrawn({
      {"Given sin(a)=0.6 and cos(a) > 0, find cos(a), after that halve it, then sin(2a), cos(2a), tan(2a) and the quadrant of 2a.",
       "[0.8, 0.96, 0.28, 3.428571, \"I\"]"},
      {"Given sin(a)=0.6 and cos(a) > 0, find cos(a), after that sin(2a), cos(2a), tan(2a) and the quadrant of 2a, after that the quadrant of a.",
       "[0.8, 0.96, 0.28, 3.428571, \"I\"]"},
  });
}

// The angle said to "have" its facts, as a writer new to English says it.
TEST(TrigDoubleAngleWordings, DecidesWhereTheAngleHaveItsFacts) {
  // The second row puts cos(A) < 0 ahead of the sine and joins the two with "and also", so neither
  // the order of the facts nor the verb form may matter. Both rows have the same solution: cos(A)
  // = -0.8, sin(2A) = -0.96, cos(2A) = 0.28, and the signs of the last two place 2A in IV. Each
  // wrong answer says I, once after the values for the other root and once after the correct
  // values. The second of these shows that four right numbers do not make up for a wrong quadrant.
  // "Please" may stand before or after the verb.
  expect_decided({
      {"Angle A have sin(A)=0.6 and cos(A) < 0. Please calculate cos(A), sin(2A), cos(2A), tan(2A) and tell which "
       "quadrant the angle 2A is in.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", {R"([0.8, 0.96, 0.28, 3.428571, "I"])", R"([-0.8, -0.96, 0.28, -3.428571, "I"])"}},
      {"The angle A have cos(A) < 0 and also sin(A)=0.6. Find please cos(A), sin(2A), cos(2A), tan(2A) and say the "
       "quadrant for 2A.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", {R"([0.8, 0.96, 0.28, 3.428571, "I"])", R"([-0.8, -0.96, 0.28, -3.428571, "I"])"}},
  });
}

// Another angle, a qualified fact, or another quantity or form asked beside those words.
TEST(TrigDoubleAngleWordings, WithdrawsWhereTheAngleHaveMoreOrOtherFacts) {
  // With sin(A)=0.96 and cos(A) < 0 the listed answer is cos(A) = -0.28, sin(2A) = -0.5376,
  // cos(2A) = -0.8432 and III, which is correct as long as nothing is added to the facts. "Half of
  // sin(A)=0.96" would make the sine 1.92, beyond the range of a sine, so the words cannot simply
  // be dropped. "Would have ... if" turns facts into a condition, and "do not have" denies them.
  // The quadrant of A itself is II, not III. Accepting "have" as a stating verb must leave all
  // these neighbouring words still able to stop a decision.
  expect_withdrawn({
      {"Angle A have sin(A)=0.96 approximately and cos(A) < 0. Please calculate cos(A), sin(2A), cos(2A), tan(2A) and "
       "tell which quadrant the angle 2A is in.", R"([-0.28, -0.5376, -0.8432, 0.6375711575, "III"])"},
      {"Angle A have sin(A)=0.96 and cos(A) < 0 and angle B have sin(B)=0.5. Please calculate cos(A), sin(2A), "
       "cos(2A), tan(2A) and tell which quadrant the angle 2A is in.",
       R"([-0.28, -0.5376, -0.8432, 0.6375711575, "III"])"},
      {"Angle A have sin(A)=0.96 and cos(A) < 0 after a half turn. Please calculate cos(A), sin(2A), cos(2A), tan(2A) "
       "and tell which quadrant the angle 2A is in.", R"([-0.28, -0.5376, -0.8432, 0.6375711575, "III"])"},
      {"Angle A have half of sin(A)=0.96 and cos(A) < 0. Please calculate cos(A), sin(2A), cos(2A), tan(2A) and tell "
       "which quadrant the angle 2A is in.", R"([-0.28, -0.5376, -0.8432, 0.6375711575, "III"])"},
      {"Angle A have sin(A)=0.96 and cos(A) < 0. Please calculate cos(A), sin(2A), cos(2A), tan(2A) and tell which "
       "quadrant the angle A is in.", R"([-0.28, -0.5376, -0.8432, 0.6375711575, "III"])"},
      {"Angle A have sin(A)=0.96 and cos(A) < 0. Please calculate cos(A), sin(2A), cos(2A), tan(2A) in degrees and "
       "tell which quadrant the angle 2A is in.", R"([-0.28, -0.5376, -0.8432, 0.6375711575, "III"])"},
      {"Angle A have sin(A)=0.96 and cos(A) < 0. Please calculate cos(A), sin(2A), cos(2A), tan(2A) rounded to one "
       "decimal and tell which quadrant the angle 2A is in.", R"([-0.28, -0.5376, -0.8432, 0.6375711575, "III"])"},
      {"Angle A do not have sin(A)=0.96 and cos(A) < 0. Please calculate cos(A), sin(2A), cos(2A), tan(2A) and tell "
       "which quadrant the angle 2A is in.", R"([-0.28, -0.5376, -0.8432, 0.6375711575, "III"])"},
      {"Angle A would have sin(A)=0.96 if cos(A) < 0. Please calculate cos(A), sin(2A), cos(2A), tan(2A) and tell "
       "which quadrant the angle 2A is in.", R"([-0.28, -0.5376, -0.8432, 0.6375711575, "III"])"},
  });
}

// "given: ... | find: ...".
TEST(TrigDoubleAngleWordings, DecidesWhereTheFactsAndTheQuestionAreFieldsPartedByABar) {
  // One bar on a single line parts the facts from the question, with no header or separator row as
  // a Markdown table would have, so it works like the line break in other prompts. The labels on
  // both sides tell which field is which. From sin(A)=0.6 and cos(A) < 0 follow -0.8, -0.96, 0.28,
  // -3.428571 and IV. One wrong answer is the full solution for the other root; the other changes
  // just the quadrant. The next test adds fields to this same line, so splitting at the bar must
  // not mean ignoring what the further fields say.
  expect_decided({
      {"given: sin(A)=0.6, cos(A) < 0 | find: cos(A), sin(2A), cos(2A), tan(2A), quadrant of 2A",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", {R"([0.8, 0.96, 0.28, 3.428571, "I"])", R"([-0.8, -0.96, 0.28, -3.428571, "I"])"}},
  });
}

// A field with another unit, a rounding, a quadrant of the angle or another angle.
TEST(TrigDoubleAngleWordings, WithdrawsWhereAFieldBesideThemSaysMore) {
  // A further field may come last or stand between the facts and the question, so looking only at
  // the first and the last would miss some. "A in quadrant II" agrees with a positive sine and a
  // negative cosine, but it is still a condition of its own and withdraws. In the last row the
  // sign belongs to cos(B), which leaves cos(A) open between 0.8 and -0.8; the answer cannot be
  // settled although five values are asked as usual. Rounding to two decimals would want -3.43 for
  // the tangent, not -3.428571.
  expect_withdrawn({
      {"given: sin(A)=0.6, cos(A) < 0 | find: cos(A), sin(2A), cos(2A), tan(2A), quadrant of 2A | in degrees",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"given: sin(A)=0.6, cos(A) < 0 | A in quadrant II | find: cos(A), sin(2A), cos(2A), tan(2A), quadrant of 2A",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"given: sin(A)=0.6, cos(A) < 0 | find: cos(A), sin(2A), cos(2A), tan(2A), quadrant of 2A | round to 2 decimals",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
      {"given: sin(A)=0.6 | cos(B) < 0 | find: cos(A), sin(2A), cos(2A), tan(2A), quadrant of 2A",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])"},
  });
}

// "Moreover" and "furthermore" are read as plain joining words, like "and": they bring in the sign
// of cos(a) as the second fact and change nothing in it. The sine comes first, and a semicolon or
// a comma parts it from the added fact, so the end of a clause must not be taken for the end of
// the facts. Without the second fact the root would be undecided, since a sine of 0.8 fits a
// cosine of 0.6 as well as one of -0.6.
TEST(TrigDoubleAngleWordings, DecidesWhereAWordAddsTheSecondFact) {
  // For sin(a)=0.8 and cos(a) < 0, cos(a) is -0.6, sin(2a) is -0.96 and cos(2a) is -0.28, both
  // negative, so III. For sin(a)=-0.6 and cos(a) > 0, sin(2a) is -0.96 and cos(2a) is 0.28, so IV.
  // The first wrong answer in each row comes from the other sign of cos(a) but keeps the right
  // quadrant, so it shows whether the added fact was used for the numbers; the second changes only
  // the quadrant. The delimiter j ends a raw string just at its matching close, so the quotes
  // inside need no escapes.
  expect_decided({
      // A word that adds the second fact to the first.
      {"Let a be an angle with sin(a)=0.8; moreover cos(a) < 0. Find cos(a), sin(2a), cos(2a), tan(2a) and "
       "the quadrant of 2a.",
       R"j([-0.6, -0.96, -0.28, 3.428571, "III"])j",
       {R"j([0.6, 0.96, -0.28, -3.428571, "III"])j",
        R"j([-0.6, -0.96, -0.28, 3.428571, "IV"])j"}},
      {"sin(a)=-0.6, furthermore cos(a)>0. Determine cos(a), sin(2a), cos(2a), tan(2a) and which quadrant "
       "2a lies in.",
       R"j([0.8, -0.96, 0.28, -3.428571, "IV"])j",
       {R"j([-0.8, 0.96, 0.28, 3.428571, "IV"])j",
        R"j([0.8, -0.96, 0.28, -3.428571, "I"])j"}},
  });
}

// The joining words accepted above must not open the way for more than a second fact. What comes
// after "moreover" has to be the sign of cos(a) and nothing besides, whether the extra part stands
// before it ("not"), right after it ("twice", "is false") or in another joined clause. The same
// answer, the plain solution for sin(a)=0.6 and cos(a) > 0, is offered throughout, so a reader
// that stopped at the inequality would pass each of these rows.
TEST(TrigDoubleAngleWordings, WithdrawsWhereTheAddedFactSaysMore) {
  // "Not cos(a) > 0" and "cos(a) > 0 is false" both rule out the root 0.8 that the listed answer
  // uses, so passing it would be wrong. An obtuse angle contradicts a positive cosine, which
  // leaves no angle at all. The bound a > 90 degrees is different: 396.87 degrees has sine 0.6 and
  // cosine 0.8 and lies above it, and twice that angle is still in I, so the listed answer could
  // hold. It is withdrawn too, because an added fact is not weighed for its effect but is enough
  // by its presence.
  expect_withdrawn({
      // A third fact, another bound, a negation, another unit or another angle.
      {"Angle a satisfies sin(a)=0.6; moreover cos(a) > 0 and a is obtuse. Find cos(a), sin(2a), cos(2a), "
       "tan(2a) and the quadrant of 2a.",
       R"j([0.8, 0.96, 0.28, 3.4285714286, "I"])j"},
      {"Angle a satisfies sin(a)=0.6; moreover, not cos(a) > 0. Find cos(a), sin(2a), cos(2a), tan(2a) and "
       "the quadrant of 2a.",
       R"j([0.8, 0.96, 0.28, 3.4285714286, "I"])j"},
      {"Angle a satisfies sin(a)=0.6; moreover cos(a) > 0 twice. Find cos(a), sin(2a), cos(2a), tan(2a) and "
       "the quadrant of 2a.",
       R"j([0.8, 0.96, 0.28, 3.4285714286, "I"])j"},
      {"Angle a satisfies sin(a)=0.6; moreover cos(a) > 0 is false. Find cos(a), sin(2a), cos(2a), tan(2a) "
       "and the quadrant of 2a.",
       R"j([0.8, 0.96, 0.28, 3.4285714286, "I"])j"},
      {"sin(a)=0.6, furthermore cos(a) > 0, furthermore a > 90 degrees. Find cos(a), sin(2a), cos(2a), "
       "tan(2a) and the quadrant of 2a.",
       R"j([0.8, 0.96, 0.28, 3.4285714286, "I"])j"},
  });
}

// The prompt order and the answer order differ here, which is otherwise a reason to withdraw. The
// bracket "(state cos(a) first)" or "(find cos(a) first)" settles it: cos(a) is written after
// tan(2a) but belongs at the front, giving cos(a), sin(2a), cos(2a), tan(2a) and the quadrant. It
// is the one reordering accepted in these tests, and it depends on the exact value and the word
// "first"; the test that follows varies each part of the phrase and expects no decision.
TEST(TrigDoubleAngleWordings, DecidesWhereCosAIsAskedFirstAfterTheOtherValues) {
  // In the first row sin(a)=0.8 and cos(a) < 0 give -0.6 for the value named in the bracket, and
  // it fills the first entry, ahead of sin(2a) = -0.96, although the prompt names sin(2a) before
  // it. Read in prompt order the answer would start with -0.96 and the right list would fail. The
  // second row also states the sign of cos(a) before the sine, so cos(a) occurs as a fact at the
  // start and as a value asked near the end. The wrong answers are the flipped signs with the
  // right quadrant, and the right numbers with another one.
  expect_decided({
      // The double-angle values asked, then cos(a) asked before them.
      {"Suppose that sin(a)=0.8 and that cos(a)<0. Use the double-angle identities to determine sin(2a), "
       "cos(2a) and tan(2a) (state cos(a) first), and give the quadrant of 2a.",
       R"j([-0.6, -0.96, -0.28, 3.428571, "III"])j",
       {R"j([0.6, 0.96, -0.28, -3.428571, "III"])j",
        R"j([-0.6, -0.96, -0.28, 3.428571, "IV"])j"}},
      {"Angle a satisfies cos(a) > 0 and sin(a)=-0.6. Use double-angle identities to get sin(2a), cos(2a), "
       "tan(2a) (find cos(a) first) and give the quadrant of 2a.",
       R"j([0.8, -0.96, 0.28, -3.428571, "IV"])j",
       {R"j([-0.8, 0.96, 0.28, 3.428571, "IV"])j",
        R"j([0.8, -0.96, 0.28, -3.428571, "I"])j"}},
  });
}

// The order cos(a), sin(2a), cos(2a), tan(2a), quadrant has to come out of the prompt without
// doubt. Each row keeps the bracket after the three double-angle values and changes one thing: the
// word "first", the value named, the verb's sense, the list outside the bracket, or the angle of
// the quadrant. The same answer is offered every time and is correct for the accepted phrase, so
// it would pass wherever such a change went unnoticed. When the bracket rule is widened, these
// rows mark where it has to stop.
TEST(TrigDoubleAngleWordings, WithdrawsWhereTheValueAskedFirstOrTheBlanksNameAnotherOrder) {
  expect_withdrawn({
      // cos(a) elsewhere, another value first, labelled blanks, or more asked.
      {"Given sin(a)=0.6 and cos(a) > 0, find sin(2a), cos(2a) and tan(2a) (state cos(a) last), and the "
       "quadrant of 2a.",
       R"j([0.8, 0.96, 0.28, 3.4285714286, "I"])j"},
      {"Given sin(a)=0.6 and cos(a) > 0, find sin(2a), cos(2a) and tan(2a) (state cos(2a) first), and the "
       "quadrant of 2a.",
       R"j([0.8, 0.96, 0.28, 3.4285714286, "I"])j"},
      {"Given sin(a)=0.6 and cos(a) > 0, find sin(2a) = [ANS], cos(2a) = [ANS], tan(2a) = [ANS] (state "
       "cos(a) first), and the quadrant of 2a [ANS] [ANS].",
       R"j([0.8, 0.96, 0.28, 3.4285714286, "I"])j"},
      {"Given sin(a)=0.6 and cos(a) > 0, find sin(2a), cos(2a) and tan(2a) (state cos(a) first, then "
       "tan(a)), and the quadrant of 2a.",
       R"j([0.8, 0.96, 0.28, 3.4285714286, "I"])j"},
      {"Given sin(a)=0.6 and cos(a) > 0, find sin(2a), cos(2a) and tan(2a) (do not state cos(a) first), and "
       "the quadrant of 2a.",
       R"j([0.8, 0.96, 0.28, 3.4285714286, "I"])j"},
      {"Given sin(a)=0.6 and cos(a) > 0, find sin(2a), cos(2a) and tan(2a) (state cos(a) first in degrees), "
       "and the quadrant of 2a.",
       R"j([0.8, 0.96, 0.28, 3.4285714286, "I"])j"},
      {"Given sin(a)=0.6 and cos(a) > 0, find sin(2a), cos(2a) and tan(2a) (find cos(a) first, but do not "
       "report it), and the quadrant of 2a.",
       R"j([0.8, 0.96, 0.28, 3.4285714286, "I"])j"},
      {"Given sin(a)=0.6 and cos(a) > 0, find sin(2a), cos(2a) and tan(2a) (state sin(a) first), and the "
       "quadrant of 2a.",
       R"j([0.8, 0.96, 0.28, 3.4285714286, "I"])j"},
      {"Given sin(a)=0.6 and cos(a) > 0, find sin(2a), cos(2a) and tan(2a) (state cos(a) first), and the "
       "quadrant of a.",
       R"j([0.8, 0.96, 0.28, 3.4285714286, "I"])j"},
      {"Given sin(a)=0.6 and cos(a) > 0, find cos(2a), sin(2a) and tan(2a) (state cos(a) first), and the "
       "quadrant of 2a.",
       R"j([0.8, 0.96, 0.28, 3.4285714286, "I"])j"},
      {"Given sin(a)=0.6 and cos(a) > 0, find sin(2a), cos(2a) and tan(2a) (state cos(a) second), and the "
       "quadrant of 2a.",
       R"j([0.8, 0.96, 0.28, 3.4285714286, "I"])j"},
      {"Given sin(a)=0.6 and cos(a) > 0, find sin(2a), cos(2a) and tan(2a) (state cos(a) first and tan(a) "
       "last), and the quadrant of 2a.",
       R"j([0.8, 0.96, 0.28, 3.4285714286, "I"])j"},
  });
}


// The quadrant asked as where the terminal side of 2a lies, each value on a line with its blank.
TEST(TrigDoubleAngleWordings, DecidesWhereTheTerminalSideOf2aIsPlaced) {
  // The sheet has six blanks for five answers, since the one after "Name:" belongs to the pupil,
  // so blanks cannot just be counted from the top. The quadrant is asked by a statement with a gap
  // and no question word. For sin(a)=0.8 and cos(a) > 0, cos(a) is 0.6, sin(2a) is 0.96 and
  // cos(2a) is 1-1.28 = -0.28; a positive sine with a negative cosine gives II. The wrong answer
  // differs in the quadrant alone, so the last blank has to be read and compared and not merely
  // tolerated.
  expect_decided({
      {"Worksheet 7: Double-Angle Identities\nName: __________\n\nDirections: Use the given information to fill in "
       "each blank.\n\nGiven sin(a)=0.8 and cos(a) > 0.\n  cos(a) = ______\n  sin(2a) = ______\n  cos(2a) = "
       "______\n  tan(2a) = ______\n  The terminal side of 2a lies in quadrant ______.",
       R"([0.6, 0.96, -0.28, -3.4285714285714284, "II"])", {R"([0.6, 0.96, -0.28, -3.4285714285714284, "I"])"}},
  });
}

// The terminal side of a, not of 2a.
TEST(TrigDoubleAngleWordings, WithdrawsWhereTheTerminalSideIsOfA) {
  // The last line differs from the accepted sheet by the 2 alone: "the terminal side of a" in
  // place of "the terminal side of 2a". With sine 0.8 and cosine 0.6 both positive, a lies in I,
  // while the listed answer says II, which is right for 2a. Deciding here would therefore pass a
  // wrong quadrant. The heading and the name line are left out, so the angle is what the row
  // tests. Accepting "terminal side" as a way to ask for the quadrant has to keep the angle after
  // it part of the match.
  expect_withdrawn({
      {"Given sin(a)=0.8 and cos(a) > 0.\n  cos(a) = ______\n  sin(2a) = ______\n  cos(2a) = ______\n  tan(2a) = "
       "______\n  The terminal side of a lies in quadrant ______.",
       R"([0.6, 0.96, -0.28, -3.4285714285714284, "II"])"},
  });
}


// A sheet's direction to find each value from the given information.
TEST(TrigDoubleAngleWordings, DecidesUnderADirectionToFindEachValue) {
  // The numbered item is shared by all the prompts below, so that only the direction in front of
  // it varies. It begins with a blank line, which keeps the direction in a paragraph of its own,
  // and with the label "3)", whose number is not a factor of sin(a). The five blanks stand on one
  // line in the order the answer lists them. A string_view is enough to hold it, because a string
  // literal lives as long as the program.
  const std::string_view item =
      "\n\n3) sin(a)=-0.96, cos(a) < 0\n   cos(a) = ______   sin(2a) = ______   cos(2a) = ______   tan(2a) = ______   "
      "quadrant of 2a: ______";
  // Builds a whole prompt from one direction and the shared item. Both views are turned into
  // std::string before they are joined, and the result owns its characters, so it does not depend
  // on the direction once the call returns. The item is captured by reference, which holds because
  // the lambda is used only inside this test, while the item is still in scope. The direction goes
  // first, as on a printed sheet; the item brings its own line breaks, so a direction should not
  // end with any.
  const auto with = [&](std::string_view direction) { return std::string(direction) + std::string(item); };
  // For sin(a)=-0.96 and cos(a) < 0, cos(a) is -0.28, sin(2a) is 2*0.96*0.28 = 0.5376 since the
  // two minus signs cancel, and cos(2a) is 1-2*0.9216 = -0.8432, so 2a lies in II. The wrong
  // answer flips cos(a) alone to 0.28 and keeps the other entries, though 0.28 would go with
  // sin(2a) = -0.5376; it must fail on the first entry. The heading adds a worksheet number and a
  // "Period" blank that is no part of the answer, and "find each value" asks for the blanks below
  // without naming them.
  expect_decided({
      {with("Worksheet 9B: Double-Angle Identities\nPeriod ___\n\nDirections: Use the given information to find each "
            "value."),
       R"([-0.28, 0.5376, -0.8432, -0.6375711575, "II"])", {R"([0.28, 0.5376, -0.8432, -0.6375711575, "II"])"}},
  });
  // The item and the answer are the same as in the deciding row above, so the direction alone
  // accounts for the different outcome. "In degrees" names a unit that does not fit sines, cosines
  // or a quadrant, and "rounded" gives no number of places, so it cannot be told how closely
  // -0.6375711575 has to be matched. Each is a short addition after "find each value", and
  // accepting that sentence must not include what is added to its end. A direction stands far from
  // the values it governs, so the whole prompt has to be read before deciding.
  expect_withdrawn({
      {with("Directions: Use the given information to find each value in degrees."),
       R"([-0.28, 0.5376, -0.8432, -0.6375711575, "II"])"},
      {with("Directions: Use the given information to find each value, rounded."),
       R"([-0.28, 0.5376, -0.8432, -0.6375711575, "II"])"},
  });
}

// What is asked said to be asked ("It asks for", "The problem asks for"), a
// table to complete, and each value's line ending at its sign; beside
// them, the quadrant of a, or a value given on its line.
TEST(TrigDoubleAngleWordings, DecidesWhereItAsksForTheValuesOrATableIsCompleted) {
  // The verdict "none" marks prompts left undecided. Some of their answers are even true: with
  // sin(A)=0.96 and cos(A) < 0 the angle A does lie in II, and with sin(a)=-0.28 and cos(a) < 0
  // the angle a lies in III, but both ask about the undoubled angle. The failing table answer has
  // the right cos(a), -0.96, and goes wrong from sin(2a) on, as if the sine were 0.28. An equals
  // sign that ends its line is an empty blank; writing 0.96 after it gives the value away, and the
  // prompt is then withdrawn although 0.96 is correct.
  expect_generic({
      {"sin(A)=0.96 and cos(A)<0. It asks for cos(A), sin(2A), cos(2A), tan(2A) and the quadrant in which 2A "
       "terminates.",
       R"([-0.28, -0.5376, -0.8432, 0.637571, "III"])", "pass"},
      {"sin(A)=0.96 and cos(A)<0. It asks for cos(A), sin(2A), cos(2A), tan(2A) and the quadrant in which 2A "
       "terminates.",
       R"([-0.28, -0.5376, -0.8432, 0.637571, "II"])", "fail"},
      {"We are told that sin(a)=0.96 and that cos(a) < 0. The problem asks for cos(a), sin(2a), cos(2a), tan(2a), "
       "and the quadrant containing 2a.",
       R"([-0.28, -0.5376, -0.8432, 0.637571, "III"])", "pass"},
      {"sin(A)=0.96 and cos(A)<0. It asks for cos(A), sin(2A), cos(2A), tan(2A) and the quadrant in which A "
       "terminates.",
       R"([-0.28, -0.5376, -0.8432, 0.637571, "II"])", "none"},
      {"Complete the table for the angle a with sin(a)=-0.28 and cos(a) < 0.\n   cos(a) = ?      sin(2a) = ?      "
       "cos(2a) = ?      tan(2a) = ?\n   Quadrant of 2a: ?",
       R"([-0.96, 0.5376, 0.8432, 0.637571, "I"])", "pass"},
      {"Complete the table for the angle a with sin(a)=-0.28 and cos(a) < 0.\n   cos(a) = ?      sin(2a) = ?      "
       "cos(2a) = ?      tan(2a) = ?\n   Quadrant of 2a: ?",
       R"([-0.96, -0.5376, 0.8432, -0.637571, "IV"])", "fail"},
      {"Complete the table for the angle a with sin(a)=-0.28 and cos(a) < 0.\n   cos(a) = ?      sin(2a) = ?      "
       "cos(2a) = ?      tan(2a) = ?\n   Quadrant of a: ?",
       R"([-0.96, 0.5376, 0.8432, 0.637571, "III"])", "none"},
      {"Complete the table for the angle a in degrees with sin(a)=-0.28 and cos(a) < 0.\n   cos(a) = ?      sin(2a) = "
       "?      cos(2a) = ?      tan(2a) = ?\n   Quadrant of 2a: ?",
       R"([-0.96, 0.5376, 0.8432, 0.637571, "I"])", "none"},
      // Only a table is completed "for the angle a": asked for otherwise, the
      // angle is a value of its own.
      {"Solve for the angle a with sin(a)=0.6 and cos(a) < 0, then find cos(a), sin(2a), cos(2a), tan(2a) and the "
       "quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", "none"},
      {"Determine the value for the angle a with sin(a)=0.6 and cos(a) < 0, and find cos(a), sin(2a), cos(2a), "
       "tan(2a) and the quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", "none"},
      {"Find it for the angle a with sin(a)=0.6 and cos(a) < 0, then cos(a), sin(2a), cos(2a), tan(2a) and the "
       "quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", "none"},
      {"Given sin(a)=-0.28 and cos(a)>0, fill in:\n  a) cos(a) =\n  b) sin(2a) =\n  c) cos(2a) =\n  d) tan(2a) =\n"
       "  e) In which quadrant does 2a lie?",
       R"([0.96, -0.5376, 0.8432, -0.637571, "IV"])", "pass"},
      {"Given sin(a)=-0.28 and cos(a)>0, fill in:\n  a) cos(a) =\n  b) sin(2a) =\n  c) cos(2a) =\n  d) tan(2a) =\n"
       "  e) In which quadrant does 2a lie?",
       R"([0.96, 0.5376, 0.8432, 0.637571, "I"])", "fail"},
      {"Given sin(a)=-0.28 and cos(a)>0, fill in:\n  a) cos(a) = 0.96\n  b) sin(2a) =\n  c) cos(2a) =\n  d) tan(2a) "
       "=\n  e) In which quadrant does 2a lie?",
       R"([0.96, -0.5376, 0.8432, -0.637571, "IV"])", "none"},
      {"Given sin(a)=-0.28 and cos(a)>0, fill in:\n  a) cos(a) =\n  b) sin(2a) =\n  c) cos(2a) =\n  d) tan(2a) =\n"
       "  e) In which quadrant does a lie?",
       R"([0.96, -0.5376, 0.8432, -0.637571, "IV"])", "none"},
  });
}

// Where to answer all its parts, after the question; beside it, a unit or
// a rounding.
TEST(TrigDoubleAngleWordings, DecidesWithAllPartsAnsweredInTheSpaceBelow) {
  // For sin(A)=-0.5 and cos(A) > 0, cos(A) is sqrt(0.75) = 0.866025, sin(2A) is -0.866025 and
  // cos(2A) is 1-0.5 = 0.5, so 2A lies in IV. The paper, question and mark numbers in the heading
  // are not facts. The closing sentence is accepted only in its plain form: the row asking for two
  // decimals is undecided although its answer is properly rounded, and naming a count withdraws
  // for six parts and for five alike, so a count that happens to match the five values asked is no
  // exception.
  expect_generic({
      {"Paper 2 - Trigonometry\nQuestion 9   (6 marks)\nIt is given that sin(A)=-0.5 and cos(A) > 0.\nDetermine cos(A), "
       "sin(2A), cos(2A) and tan(2A), and state the quadrant in which 2A lies.\nAnswer all parts in the space below.",
       R"([0.866025403784, -0.866025403784, 0.5, -1.732050807569, "IV"])", "pass"},
      {"Paper 2 - Trigonometry\nQuestion 9   (6 marks)\nIt is given that sin(A)=-0.5 and cos(A) > 0.\nDetermine cos(A), "
       "sin(2A), cos(2A) and tan(2A), and state the quadrant in which 2A lies.\nAnswer all parts in the space below.",
       R"([0.866025403784, -0.866025403784, 0.5, -1.732050807569, "I"])", "fail"},
      {"It is given that sin(A)=-0.5 and cos(A) > 0.\nDetermine cos(A), sin(2A), cos(2A) and tan(2A), and state the "
       "quadrant in which 2A lies.\nAnswer all parts in degrees in the space below.",
       R"([0.866025403784, -0.866025403784, 0.5, -1.732050807569, "IV"])", "none"},
      {"It is given that sin(A)=-0.5 and cos(A) > 0.\nDetermine cos(A), sin(2A), cos(2A) and tan(2A), and state the "
       "quadrant in which 2A lies.\nAnswer all parts to 2 decimal places.",
       R"([0.87, -0.87, 0.5, -1.73, "IV"])", "none"},
      // A count of parts may name more than the question shows.
      {"It is given that sin(A)=-0.5 and cos(A) > 0.\nDetermine cos(A), sin(2A), cos(2A) and tan(2A), and state the "
       "quadrant in which 2A lies.\nAnswer all six parts in the space below.",
       R"([0.866025403784, -0.866025403784, 0.5, -1.732050807569, "IV"])", "none"},
      {"It is given that sin(A)=-0.5 and cos(A) > 0.\nDetermine cos(A), sin(2A), cos(2A) and tan(2A), and state the "
       "quadrant in which 2A lies.\nAnswer all five parts in the space below.",
       R"([0.866025403784, -0.866025403784, 0.5, -1.732050807569, "IV"])", "none"},
  });
}

}  // namespace
}  // namespace pellrun::orchestrator
