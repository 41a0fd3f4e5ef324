// A tree held by a wire anchored g from its base, the wire w longer than
// the tree: the wordings its template reads and decides, and those it
// leaves to the model verifier.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "cpp/orchestrator/verification/check_verdict.h"
#include "orchestrator/verification/generic_public_checks.h"
#include "orchestrator/verification/problem_families.h"

namespace pellrun::orchestrator {
namespace {

using testing::Decided;
using testing::expect_decided;
using testing::expect_generic;
using testing::expect_withdrawn;
using testing::Withdrawn;

// A row holds a problem text, the answer pair that solves it, and pairs that do not. With the
// anchor b from the base and the wire d longer than the tree, the tree's height is x - d, so b^2 +
// (x-d)^2 = x^2, which gives x = (b^2 + d^2) / (2d). In the first row 20 and 8 give (400 + 64) /
// 16 = 29. A new row has to keep this relation in its solving pair, and the two entries follow the
// order in which the blanks stand: the equation, then the number.
TEST(TreeHeldByWireWordings, DecidesInAWordingOfItsStatementQuestionAndBlanks) {
  // The wrong pairs come in two sorts. One keeps the equation and moves x, as 30 for 29. The other
  // keeps the right number but writes 10^2 + x^2 = (x+4)^2, where x is the tree's height, 10.5,
  // and not the wire's 14.5. Each blank therefore has to be judged by itself. Results such as 7.5,
  // from (36 + 9) / 6, keep the decision from leaning on whole numbers. The answers are raw
  // strings, so the quotes of their arrays need no escapes; a raw string ends at the first closing
  // parenthesis followed by a quote.
  expect_decided({
      // Directions one after another before it.
      {"Read carefully and fill in the blanks.\n\nA tree is supported by a wire anchored in the ground 20 units "
       "from the tree. The wire is 8 units longer than the height of the tree. Using the variable $x$ for the length "
       "of the wire, write the equation [ANS] and find x [ANS].",
       R"(["20^2 + (x-8)^2 = x^2","29"])", {R"(["20^2 + (x-8)^2 = x^2","30"])"}},
      // The base in other words, the tree any tree, standing in a place; the blanks in parentheses.
      {"A young tree is supported by a wire anchored in the ground 10 feet from the bottom of the trunk, and the "
       "wire is 4 feet longer than the height of the tree. With the variable $x$ for the wire length, set up the "
       "equation ([ANS]) and solve for x ([ANS]).",
       R"(["10^2 + (x-4)^2 = x^2","14.5"])",
       {R"(["10^2 + (x-4)^2 = x^2","15.5"])", R"(["10^2 + x^2 = (x+4)^2","14.5"])"}},
      {"tree is supported by a wire anchored in the ground 9 ft out from the trunk, wire is 3 ft longer than the "
       "height of the tree. variable $x$ = wire. eqn [ANS] and x [ANS]?",
       R"(["9^2 + (x-3)^2 = x^2","15"])", {R"(["9^2 + (x-3)^2 = x^2","16"])", R"(["9^2 + x^2 = (x+3)^2","15"])"}},
      {"A tree is supported by a wire anchored in the ground 6 m away from the tree; this wire is 3 m longer than "
       "the height of the tree. Take the variable $x$ to be the length of the wire.\nEquation: [ANS]\nx = [ANS] m",
       R"(["6^2 + (x-3)^2 = x^2","7.5"])", {R"(["6^2 + (x-3)^2 = x^2","8.5"])", R"(["6^2 + x^2 = (x+3)^2","7.5"])"}},
      {"In a park, a tree is supported by a wire anchored in the ground 12 yards from its base. The wire is 3 yards "
       "longer than the height of the tree. Write a Pythagorean equation in the variable $x$ (the wire's length) "
       "[ANS], then solve for x [ANS].",
       R"(["12^2 + (x-3)^2 = x^2","25.5"])",
       {R"(["12^2 + (x-3)^2 = x^2","26.5"])", R"(["12^2 + x^2 = (x+3)^2","25.5"])"}},
      {"An oak tree is supported by a wire anchored in the ground 20 feet from the foot of the tree. The wire is 10 "
       "feet longer than the height of the tree. Let the variable $x$ be the length of the wire. Write an equation "
       "[ANS] and solve it for x [ANS].",
       R"(["20^2 + (x-10)^2 = x^2","25"])",
       {R"(["20^2 + (x-10)^2 = x^2","26"])", R"(["20^2 + x^2 = (x+10)^2","25"])"}},
      // Each asked in a part of its own.
      {"A tree is supported by a wire anchored in the ground 30 yards from the bottom of the tree. The wire is 10 "
       "yards longer than the height of the tree. Use the variable $x$ for the length of the wire.\n(a) Write an "
       "equation. [ANS]\n(b) Find x. [ANS]",
       R"(["30^2 + (x-10)^2 = x^2","50"])",
       {R"(["30^2 + (x-10)^2 = x^2","51"])", R"(["30^2 + x^2 = (x+10)^2","50"])"}},
      // Labels, marks and remarks around the core; x named and the two asked in their usual words; the unit in any of
      // its spellings.
      {"Exercise 6: A tree is supported by a wire anchored in the ground 7 feet from its base. The wire is 1 foot "
       "longer than the height of the tree. Write an equation using the variable $x$ for the length of the wire, and "
       "find x. Equation: [ANS]; x = [ANS]",
       R"(["7^2 + (x-1)^2 = x^2","25"])", {R"(["7^2 + (x-1)^2 = x^2","26"])", R"(["7^2 + x^2 = (x+1)^2","25"])"}},
      {"A right triangle is formed when a tree is supported by a wire anchored in the ground 16 m from its base. The "
       "wire is 8 m longer than the height of the tree. If the variable $x$ stands for the length of the wire, what "
       "equation relates the sides, and how long is the wire? [ANS]; [ANS]",
       R"(["16^2 + (x-8)^2 = x^2","20"])", {R"(["16^2 + (x-8)^2 = x^2","21"])", R"(["16^2 + x^2 = (x+8)^2","20"])"}},
      {"**Guy-wire problem.** A tree is supported by a wire anchored in the ground 18 ft from its base. The wire is "
       "2 ft longer than the height of the tree. Let the variable $x$ equal the length of the wire. Equation = "
       "[ANS]. x = [ANS]. No calculators.",
       R"(["18^2 + (x-2)^2 = x^2","82"])", {R"(["18^2 + (x-2)^2 = x^2","83"])", R"(["18^2 + x^2 = (x+2)^2","82"])"}},
      {"A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than "
       "the height of the tree. Using the variable $x$ for the length of the wire, use the Pythagorean theorem to "
       "write an equation [ANS] and find the length of the wire, x [ANS].",
       R"(["8^2 + (x-2)^2 = x^2","17"])", {R"(["8^2 + (x-2)^2 = x^2","18"])", R"(["8^2 + x^2 = (x+2)^2","17"])"}},
      {"A tree is supported by a wire anchored in the ground 8 feet away from its base. The wire is 2 feet longer "
       "than the height of the tree. Let the variable $x$ be the length of the wire (in feet). Write an equation "
       "[ANS] and find x [ANS].",
       R"(["8^2 + (x-2)^2 = x^2","17"])", {R"(["8^2 + (x-2)^2 = x^2","18"])", R"(["8^2 + x^2 = (x+2)^2","17"])"}},
      {"The wire is 8 yards longer than the height of the tree it holds up. A tree is supported by a wire anchored "
       "in the ground 12 yards from its base. Using the variable $x$ for the length of the wire, give the equation "
       "[ANS] and the value of x [ANS].",
       R"(["12^2 + (x-8)^2 = x^2","13"])", {R"(["12^2 + (x-8)^2 = x^2","14"])", R"(["12^2 + x^2 = (x+8)^2","13"])"}},
      {"In a park, a tree is supported by a wire anchored in the ground 20 ft from its base; the wire is 4 ft longer "
       "than the height of the tree. Denote by the variable $x$ the length of the wire.\nEquation: [ANS]\nSolution: "
       "x = [ANS]",
       R"(["20^2 + (x-4)^2 = x^2","52"])", {R"(["20^2 + (x-4)^2 = x^2","53"])", R"(["20^2 + x^2 = (x+4)^2","52"])"}},
      {"A tree is supported by a wire anchored in the ground 12 ft from its base. The wire is 6 ft longer than the "
       "height of the tree. Letting the variable $x$ be the length of the wire, give the equation [ANS] and find x "
       "[ANS].",
       R"(["12^2 + (x-6)^2 = x^2","15"])", {R"(["12^2 + (x-6)^2 = x^2","16"])", R"(["12^2 + x^2 = (x+6)^2","15"])"}},
      {"A tree is supported by a wire anchored in the ground 16 feet from its base. The wire is 8 feet longer than "
       "the height of the tree. Using the variable $x$ for the length of the wire, write an equation and find x.\n"
       "(a) [ANS]\n(b) [ANS]",
       R"(["16^2 + (x-8)^2 = x^2","20"])", {R"(["16^2 + (x-8)^2 = x^2","21"])", R"(["16^2 + x^2 = (x+8)^2","20"])"}},
      {"A tree is supported by a wire anchored in the ground 4 m from its base. The wire is 2 m longer than the "
       "height of the tree. Using the variable $x$ for the length of the wire, write the equation [ANS] and find x "
       "in metres [ANS].",
       R"(["4^2 + (x-2)^2 = x^2","5"])",
       {R"(["4^2 + (x-2)^2 = x^2","4"])", R"(["4^2 + (x-2)^2 = x^2","6"])", R"(["4^2 + x^2 = (x+2)^2","5"])"}},
      {"A tree is supported by a wire anchored in the ground 20 ft from its base. The wire is 8 ft longer than the "
       "height of the tree. Variable $x$ = wire length. Equation: [ANS]. x: [ANS].",
       R"(["20^2 + (x-8)^2 = x^2","29"])", {R"(["20^2 + (x-8)^2 = x^2","30"])", R"(["20^2 + x^2 = (x+8)^2","29"])"}},
      {"A tree is supported by a wire anchored in the ground 21 metres from its base. The wire is 7 metres longer "
       "than the height of the tree. Denote by the variable $x$ the length of the wire. Write the equation [ANS] and "
       "find x [ANS].",
       R"(["21^2 + (x-7)^2 = x^2","35"])", {R"(["21^2 + (x-7)^2 = x^2","36"])", R"(["21^2 + x^2 = (x+7)^2","35"])"}},
      {"A tree is supported by a wire anchored in the ground 9 meters from the base of the tree. The wire is 3 "
       "meters longer than the height of the tree. Using the variable $x$ for the length of the wire, what equation "
       "can you write? [ANS] What is x? [ANS]",
       R"(["9^2 + (x-3)^2 = x^2","15"])", {R"(["9^2 + (x-3)^2 = x^2","16"])", R"(["9^2 + x^2 = (x+3)^2","15"])"}},
      {"a tree is supported by a wire anchored in the ground 10 feet from its base the wire is 2 feet longer than "
       "the height of the tree using the variable $x$ for the length of the wire write the equation [ANS] and find x "
       "[ANS]",
       R"(["10^2 + (x-2)^2 = x^2","26"])", {R"(["10^2 + (x-2)^2 = x^2","27"])", R"(["10^2 + x^2 = (x+2)^2","26"])"}},
      {"A tree is supported by a wire anchored in the ground 12 feet from its base. The wire is 4 feet longer than "
       "the height of the tree. Using the variable $x$ for the length of the wire, write an equation that can be "
       "used to find x [ANS]. Solve it [ANS].",
       R"(["12^2 + (x-4)^2 = x^2","20"])", {R"(["12^2 + (x-4)^2 = x^2","21"])", R"(["12^2 + x^2 = (x+4)^2","20"])"}},
      {"A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than "
       "the height of the tree. Using the variable $x$ for the length of the wire, write the equation and find x.\n"
       "Equation: [ANS]\nLength of wire: [ANS] ft",
       R"(["8^2 + (x-2)^2 = x^2","17"])", {R"(["8^2 + (x-2)^2 = x^2","18"])", R"(["8^2 + x^2 = (x+2)^2","17"])"}},
      {"A tree is supported by a wire anchored in the ground 12 meters away from its base. The wire is 6 meters "
       "longer than the height of the tree. Calling the length of the wire the variable $x$, form an equation [ANS] "
       "and solve it to find x [ANS] in meters.",
       R"(["12^2 + (x-6)^2 = x^2","15"])", {R"(["12^2 + (x-6)^2 = x^2","16"])", R"(["12^2 + x^2 = (x+6)^2","15"])"}},
      {"A tree is supported by a wire anchored in the ground 9 feet from its base. The wire is 3 feet longer than "
       "the height of the tree. Using the variable $x$ for the length of the wire, write an equation you could use "
       "to find x [ANS], then find the wire's length x [ANS].",
       R"(["9^2 + (x-3)^2 = x^2","15"])", {R"(["9^2 + (x-3)^2 = x^2","16"])", R"(["9^2 + x^2 = (x+3)^2","15"])"}},
      {"A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than "
       "the height of the tree. Using the variable $x$ for the length of the wire, what equation can you write "
       "[ANS]? What is x [ANS] (in feet)? The answer is a whole number.",
       R"(["8^2 + (x-2)^2 = x^2","17"])", {R"(["8^2 + (x-2)^2 = x^2","18"])", R"(["8^2 + x^2 = (x+2)^2","17"])"}},
      {"A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than "
       "the height of the tree. The ground, the wire and the tree form a right triangle. Using the variable $x$ for "
       "the length of the wire, write the equation [ANS] and find x [ANS]. Units: feet.",
       R"(["8^2 + (x-2)^2 = x^2","17"])", {R"(["8^2 + (x-2)^2 = x^2","18"])", R"(["8^2 + x^2 = (x+2)^2","17"])"}},
      {"A tree is supported by a wire anchored in the ground 28 meters from its base. The wire is 14 meters longer "
       "than the height of the tree. Call the variable $x$ the length of the wire. Equation: [ANS]; x = [ANS].",
       R"(["28^2 + (x-14)^2 = x^2","35"])",
       {R"(["28^2 + (x-14)^2 = x^2","36"])", R"(["28^2 + x^2 = (x+14)^2","35"])"}},
      {"A tree is supported by a wire anchored in the ground 24 m from the base of the tree. The wire is 6 m longer "
       "than the height of the tree. Let the variable $x$ represent the length of the wire. Write down an equation "
       "in x. [ANS] Hence solve for x. [ANS]",
       R"(["24^2 + (x-6)^2 = x^2","51"])", {R"(["24^2 + (x-6)^2 = x^2","52"])", R"(["24^2 + x^2 = (x+6)^2","51"])"}},
      {"A tree is supported by a wire anchored in the ground 24 m from the base of the tree. The wire is 6 m longer "
       "than the height of the tree. Let the variable $x$ represent the length of the wire. Write an equation [ANS] "
       "and hence solve for x [ANS].",
       R"(["24^2 + (x-6)^2 = x^2","51"])", {R"(["24^2 + (x-6)^2 = x^2","52"])", R"(["24^2 + x^2 = (x+6)^2","51"])"}},
  });
}

// However the sentences are arranged, the rows here share four fragments: "is supported by a
// wire", "anchored in the ground", "longer than the height of the tree" and "variable $x$". What
// moves is the text between and around them. The naming of x may open the text, the anchor may
// stand in a second sentence ("The wire is anchored in the ground 21 feet from the base"), and a
// remark that the wire runs to the top of the tree may be added, since the right triangle takes
// that for granted.
TEST(TreeHeldByWireWordings, DecidesInOtherFormsOfItsStatementNamingAndQuestions) {
  // In the first row the heading brings in 9 and 4, which are a question number and marks, not
  // distances; the answer must come from 15 and 5: (225 + 25) / 10 = 25. Where the blanks end the
  // text with no labels, as in "[ANS] [ANS]", only the order of asking tells which is which, so
  // the equation has to be asked before x. Other rows check a small base with a fraction, 10 and 5
  // giving 125 / 10 = 12.5, and a long wire, 24 and 4 giving 592 / 8 = 74.
  expect_decided({
      {"Question 9                                                    (4 marks)\n\nA tree is supported by a wire "
       "anchored in the ground 15 feet from the base of the tree. The wire is 5 feet longer than the height of the "
       "tree. Using the variable $x$ for the length of the wire,\n(a) write an equation relating the three lengths:  "
       "[ANS]\n(b) solve your equation for x:  [ANS]",
       R"(["15^2 + (x-5)^2 = x^2","25"])", {R"(["15^2 + (x-5)^2 = x^2","26"])"}},
      // What the formula takes for granted told, the base in other words, x named either way round, the two asked by
      // one verb or in terse questions, the blanks labelled or numbered.
      {"After a storm, a tree is supported by a wire anchored in the ground 20 feet from the trunk. The "
       "wire is tied to the top of the tree and is 10 feet longer than the height of the tree. Write an "
       "equation in the variable $x$, the length of the wire: [ANS]. Then find x: [ANS].",
       R"(["20^2 + (x-10)^2 = x^2","25"])",
       {R"(["20^2 + (x-10)^2 = x^2","26"])", R"(["20^2 + x^2 = (x+10)^2","25"])"}},
      {"Tree is supported by a wire anchored in the ground 20 ft out; wire is 4 ft longer than the height "
       "of the tree. Variable $x$ = wire. Equation? [ANS] x? [ANS]",
       R"(["20^2 + (x-4)^2 = x^2","52"])",
       {R"(["20^2 + (x-4)^2 = x^2","53"])", R"(["20^2 + x^2 = (x+4)^2","52"])"}},
      {"ok so a tree is supported by a wire anchored in the ground 10 ft away from it, and the wire is 5 ft "
       "longer than the height of the tree. with the variable $x$ = length of the wire, whats the equation "
       "[ANS] and what's x [ANS]",
       R"(["10^2 + (x-5)^2 = x^2","12.5"])",
       {R"(["10^2 + (x-5)^2 = x^2","13.5"])", R"(["10^2 + x^2 = (x+5)^2","12.5"])"}},
      {"A tree is supported by a wire anchored in the ground 24 metres from the base of the tree. The wire "
       "is 4 metres longer than the height of the tree, and it runs to the very top of the tree. In terms "
       "of the variable $x$ (the length of the wire in metres), give the Pythagorean equation [ANS] and the "
       "value of x [ANS].",
       R"(["24^2 + (x-4)^2 = x^2","74"])",
       {R"(["24^2 + (x-4)^2 = x^2","75"])", R"(["24^2 + x^2 = (x+4)^2","74"])"}},
      {"A tree is supported by a wire anchored in the ground 6 m from the base. The wire is 2 m longer than "
       "the height of the tree. Represent the length of the wire by the variable $x$.\ni) Write down an "
       "equation in x. [ANS]\nii) Find x. [ANS]",
       R"(["6^2 + (x-2)^2 = x^2","10"])",
       {R"(["6^2 + (x-2)^2 = x^2","11"])", R"(["6^2 + x^2 = (x+2)^2","10"])"}},
      {"A tree is supported by a wire anchored in the ground 10 feet from its base; the wire is 2 feet "
       "longer than the height of the tree. Let the variable $x$ be the wire's length. Determine the "
       "equation and the value of x.\nEquation | [ANS]\nx | [ANS]",
       R"(["10^2 + (x-2)^2 = x^2","26"])",
       {R"(["10^2 + (x-2)^2 = x^2","27"])", R"(["10^2 + x^2 = (x+2)^2","26"])"}},
      {"A tree is supported by a wire anchored in the ground 12 ft. from its base. The wire stretches from "
       "the top of the tree to the ground. The wire is 8 ft. longer than the height of the tree. Let the "
       "variable $x$ be the length of the wire. Equation: [ANS] x = [ANS] ft.",
       R"(["12^2 + (x-8)^2 = x^2","13"])",
       {R"(["12^2 + (x-8)^2 = x^2","14"])", R"(["12^2 + x^2 = (x+8)^2","13"])"}},
      {"A tree is supported by a wire anchored in the ground 16 yards from its base. The wire is 8 yards "
       "longer than the height of the tree. Let the length of the wire be the variable $x$. Set up and "
       "solve an equation for x. [ANS] [ANS]",
       R"(["16^2 + (x-8)^2 = x^2","20"])",
       {R"(["16^2 + (x-8)^2 = x^2","21"])", R"(["16^2 + x^2 = (x+8)^2","20"])"}},
      {"A tree is supported by a wire anchored in the ground 40 cm from the base of the tree. The wire is "
       "20 cm longer than the height of the tree. Taking the variable $x$ as the length of the wire, give "
       "an equation and solve it: [ANS] and x = [ANS].",
       R"(["40^2 + (x-20)^2 = x^2","50"])",
       {R"(["40^2 + (x-20)^2 = x^2","51"])", R"(["40^2 + x^2 = (x+20)^2","50"])"}},
      {"A tree is supported by a wire that is anchored in the ground 30 feet from the base of the tree. The "
       "wire is 10 feet longer than the height of the tree. Let the variable $x$ be the length of the wire "
       "in feet. Write the Pythagorean equation that models the situation, then solve for x.\n1. [ANS]\n2. "
       "[ANS]",
       R"(["30^2 + (x-10)^2 = x^2","50"])",
       {R"(["30^2 + (x-10)^2 = x^2","51"])", R"(["30^2 + x^2 = (x+10)^2","50"])"}},
      {"A tree is supported by a wire anchored in the ground 9 feet from the base of the tree. The wire is "
       "3 feet longer than the height of the tree. Let the variable $x$ be the length of the wire. Find: "
       "(a) an equation in x [ANS] (b) the value of x [ANS]",
       R"(["9^2 + (x-3)^2 = x^2","15"])",
       {R"(["9^2 + (x-3)^2 = x^2","16"])", R"(["9^2 + x^2 = (x+3)^2","15"])"}},
      {"A tree is supported by a wire anchored in the ground, 15 feet from its base. The wire is 9 feet "
       "longer than the height of the tree. Let the variable $x$ be the length of the wire. What is the "
       "equation? What is x? [ANS] [ANS]",
       R"(["15^2 + (x-9)^2 = x^2","17"])",
       {R"(["15^2 + (x-9)^2 = x^2","18"])", R"(["15^2 + x^2 = (x+9)^2","17"])"}},
      {"A tree is supported by a wire anchored in the ground 15 feet from its base. The wire is 5 feet "
       "longer than the height of the tree. With the variable $x$ standing for the length of the wire, "
       "write and solve an equation. [ANS] [ANS]",
       R"(["15^2 + (x-5)^2 = x^2","25"])",
       {R"(["15^2 + (x-5)^2 = x^2","26"])", R"(["15^2 + x^2 = (x+5)^2","25"])"}},
      {"A tree is supported by a wire. The wire is anchored in the ground 21 feet from the base of the tree "
       "and is 9 feet longer than the height of the tree. Let the variable $x$ be the length of the wire. "
       "Write an equation to model this, and then find x. [ANS] [ANS]",
       R"(["21^2 + (x-9)^2 = x^2","29"])",
       {R"(["21^2 + (x-9)^2 = x^2","30"])", R"(["21^2 + x^2 = (x+9)^2","29"])"}},
      {"Let the variable $x$ be the length of the wire. A tree is supported by a wire anchored in the "
       "ground 8 feet from its base. The wire is 4 feet longer than the height of the tree. (a) Write an "
       "equation and (b) solve it. [ANS] [ANS]",
       R"(["8^2 + (x-4)^2 = x^2","10"])",
       {R"(["8^2 + (x-4)^2 = x^2","11"])", R"(["8^2 + x^2 = (x+4)^2","10"])"}},
  });
}

// The distances, the relation and the two questions are worded here much as in the deciding
// tables, and 8 and 2 would give (64 + 4) / 4 = 17, so the way x is written is the only thing at
// issue. The backslashes are doubled because this is an ordinary string literal; the problem text
// itself holds a single backslash before each parenthesis. No answer is supplied, since the test
// asks whether the family claims the problem at all, a question that comes before any judging of
// an answer.
TEST(TreeHeldByWireWordings, IsReadOnlyWhereItsChecksPhrasesAreStated) {
  // The check names "variable $x$"; x in other math delimiters is not it.
  const PublicProblem problem(
      "A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than the "
      "height of the tree. Using the variable \\(x\\) for the length of the wire, write the equation [ANS] and find "
      "x [ANS].");
  // The phrase test looks at the wording alone. With "variable \(x\)" in the text the family's
  // phrase with dollar signs is not there, so the result must be false although the tree, the wire
  // and both distances are all stated. Should another way of writing x be admitted one day, this
  // expectation and the next one have to change together, and the deciding tables would need rows
  // for the new delimiters.
  EXPECT_FALSE(states_family_phrases(ProblemFamily::TreeHeldByWire, problem));
  // Reading is asserted apart from the phrase test, so that a reader which understood the
  // sentences without regard to the phrases would be noticed here. Both lines use EXPECT_FALSE,
  // which records a failure and carries on, so one run shows whether the phrases, the reading or
  // both went the other way. The rule being kept is that a problem lacking the phrases must not be
  // read as this family, however plain its meaning is to a person.
  EXPECT_FALSE(read_as_family(ProblemFamily::TreeHeldByWire, problem));
}

// A row here holds only a text and one answer pair, since no verdict is expected for it. The pairs
// are what b^2 + (x-d)^2 = x^2 gives from the two numbers in the text, so a reader that picked out
// the numbers and skipped the odd word would accept them. One row asks for x + 5 with 15 and 5:
// the formula gives 25, but the value asked is 30. Passing 25 there would be a wrong verdict, and
// giving none is the only outcome that stays right.
TEST(TreeHeldByWireWordings, WithdrawsOnAWordThatChangesTheAnswer) {
  // Units show why a changed word matters. With 67 yards and 15 feet, putting the bare numbers in
  // the formula gives (4489 + 225) / 30 = 157.13, while in one unit, 201 and 15 feet, the wire is
  // (40401 + 225) / 30 = 1354.2 feet. Remarks are weighed against the result too: "The answer is a
  // whole number" goes with 17 in a deciding row, but here it stands beside 10 and 3, which give
  // 109 / 6 = 18.17, so the text contradicts itself and gets no verdict.
  expect_withdrawn({
      // Another problem's number between its sentences: the question may be another's.
      {"15. A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than "
       "the height of the tree.\n16. Using the variable $x$ for the length of the wire, write the equation [ANS] and "
       "find x [ANS].",
       R"(["8^2 + (x-2)^2 = x^2","17"])"},
      {"A tree is supported by a wire anchored in the ground 15 feet from the base of the tree. The wire is 5 feet "
       "longer than the height of the tree. Using the variable $x$ for the length of the wire, write the equation "
       "[ANS] and solve your equation for x + 5 [ANS].",
       R"(["15^2 + (x-5)^2 = x^2","25"])"},
      // Another base, another x, another tree or ground.
      {"A tree is supported by a wire anchored in the ground 10 feet from the shadow of the tree. The wire is 4 feet "
       "longer than the height of the tree. Using the variable $x$ for the length of the wire, write the equation "
       "[ANS] and find x [ANS].",
       R"(["10^2 + (x-4)^2 = x^2","14.5"])"},
      {"A tree is supported by a wire anchored in the ground 10 feet from the top of its shadow. The wire is 4 feet "
       "longer than the height of the tree. Using the variable $x$ for the length of the wire, write the equation "
       "[ANS] and find x [ANS].",
       R"(["10^2 + (x-4)^2 = x^2","14.5"])"},
      {"A tree is supported by a wire anchored in the ground 10 feet from its base. The wire is 4 feet longer than "
       "the height of the tree. Using the variable $x$ for the height of the tree, write the equation [ANS] and find "
       "x [ANS].",
       R"(["10^2 + (x-4)^2 = x^2","14.5"])"},
      {"A leaning tree is supported by a wire anchored in the ground 10 feet from its base. The wire is 4 feet "
       "longer than the height of the tree. Using the variable $x$ for the length of the wire, write the equation "
       "[ANS] and find x [ANS].",
       R"(["10^2 + (x-4)^2 = x^2","14.5"])"},
      {"On a steep hillside, a tree is supported by a wire anchored in the ground 10 feet from its base. The wire is "
       "4 feet longer than the height of the tree. Using the variable $x$ for the length of the wire, write the "
       "equation [ANS] and find x [ANS].",
       R"(["10^2 + (x-4)^2 = x^2","14.5"])"},
      {"A tree is supported by a wire anchored in the ground 10 feet from its base, tied 3 feet below the top of the "
       "tree. The wire is 4 feet longer than the height of the tree. Using the variable $x$ for the length of the "
       "wire, write the equation [ANS] and find x [ANS].",
       R"(["10^2 + (x-4)^2 = x^2","14.5"])"},
      // A dash right before x is its minus.
      {"A tree is supported by a wire anchored in the ground 10 feet from its base. The wire is 4 feet longer than "
       "the height of the tree. Using the variable $x$ for the length of the wire, write the equation and find x.\n"
       "Equation: [ANS]\nAnswer -x = [ANS]",
       R"(["10^2 + (x-4)^2 = x^2","14.5"])"},
      // The two asked in the other order.
      {"A tree is supported by a wire anchored in the ground 10 feet from its base. The wire is 4 feet longer than "
       "the height of the tree. Using the variable $x$ for the length of the wire, find x [ANS] and write the "
       "equation [ANS].",
       R"(["10^2 + (x-4)^2 = x^2","14.5"])"},
      // Another unit, rounding, form or question.
      {"A tree is supported by a wire anchored in the ground 67 yards from its base. The wire is 15 feet longer than "
       "the height of the tree. Using the variable $x$ for the length of the wire, write the equation [ANS] and find "
       "x [ANS].",
       R"(["67^2 + (x-15)^2 = x^2","157.133333333333"])"},
      {"A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than "
       "the height of the tree was last year; the tree has since grown 2 feet. Using the variable $x$ for the "
       "height, write the equation [ANS] and the height [ANS].",
       R"(["8^2 + (x-2)^2 = x^2","17"])"},
      {"A tree is supported by a wire anchored in the ground 4 m from its base. The wire is 2 m longer than the "
       "height of the tree. Using the variable $x$ for the length of the wire, write the equation [ANS] and find x "
       "in feet [ANS].",
       R"(["4^2 + (x-2)^2 = x^2","5"])"},
      {"The wire is 8 yards longer than the height of the tree it holds up. A tree is supported by a wire anchored "
       "in the ground 12 yards from its base. Using the variable $x$ for the length of the wire, give the equation "
       "[ANS] and the value of x to the nearest yard [ANS].",
       R"(["12^2 + (x-8)^2 = x^2","13"])"},
      {"A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than "
       "the height of the tree. Using the variable $x$ for the length of the wire in inches, write the equation "
       "[ANS] and find x [ANS].",
       R"(["8^2 + (x-2)^2 = x^2","17"])"},
      {"A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than "
       "the height of the tree. Using the variable $x$ for the length of the wire, write the equation [ANS] and find "
       "x to the nearest foot [ANS].",
       R"(["8^2 + (x-2)^2 = x^2","17"])"},
      {"A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than "
       "the height of the tree. Denote by the variable $x$ the height of the tree. Write the equation [ANS] and find "
       "x [ANS].",
       R"(["8^2 + (x-2)^2 = x^2","17"])"},
      {"A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than "
       "the height of the tree. Using the variable $x$ for the length of the wire, what equation can you write? "
       "[ANS] What is the height of the tree? [ANS]",
       R"(["8^2 + (x-2)^2 = x^2","17"])"},
      {"A tree is supported by a wire anchored in the ground 10 feet from its base. The wire is 4 feet longer than "
       "the height of the tree. Using the variable $x$ for the length of the wire, write the equation [ANS] and find "
       "x [ANS]. Enter x as a decimal.",
       R"(["10^2 + (x-4)^2 = x^2","14.5"])"},
      {"A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than "
       "the height of the tree. Using the variable $x$ for the length of the wire, write the equation and find x.\n"
       "Equation: [ANS]\nLength of wire: [ANS] m",
       R"(["8^2 + (x-2)^2 = x^2","17"])"},
      {"A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than "
       "the height of the tree. Using the variable $x$ for the length of the wire, write an equation [ANS] and find "
       "x [ANS]. Give x in inches.",
       R"(["8^2 + (x-2)^2 = x^2","17"])"},
      {"A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than "
       "the height of the tree. Using the variable $x$ for the length of the wire, write the equation [ANS] and find "
       "x [ANS]. Round if needed.",
       R"(["8^2 + (x-2)^2 = x^2","17"])"},
      {"A tree is supported by a wire anchored in the ground 10 feet from its base. The wire is 3 feet longer than "
       "the height of the tree. Using the variable $x$ for the length of the wire, write the equation [ANS] and find "
       "x [ANS]. The answer is a whole number.",
       R"(["10^2 + (x-3)^2 = x^2","18.1666666667"])"},
      {"A tree is supported by a wire anchored in the ground 10 feet from its base. The wire is 3 feet longer than "
       "the height of the tree. Using the variable $x$ for the length of the wire, write an equation [ANS] and find "
       "x [ANS] in inches.",
       R"(["10^2 + (x-3)^2 = x^2","18.1666666667"])"},
      // The wire tied elsewhere, anchored from another thing, another quantity or unit asked, x another length.
      {"A tree is supported by a wire anchored in the ground 10 feet from its base. The wire is tied to the "
       "middle of the tree and is 4 feet longer than the height of the tree. Let the variable $x$ be the "
       "length of the wire. Equation: [ANS] x = [ANS]",
       R"(["10^2 + (x-4)^2 = x^2","14.5"])"},
      {"A tree is supported by a wire anchored in the ground 10 feet from its base. The wire runs to a "
       "branch 2 feet below the top, and the wire is 4 feet longer than the height of the tree. Let the "
       "variable $x$ be the length of the wire. Equation: [ANS] x = [ANS]",
       R"(["10^2 + (x-4)^2 = x^2","14.5"])"},
      {"A tree is supported by a wire anchored in the ground 10 feet away from the fence. The wire is 4 "
       "feet longer than the height of the tree. Let the variable $x$ be the length of the wire. Equation: "
       "[ANS] x = [ANS]",
       R"(["10^2 + (x-4)^2 = x^2","14.5"])"},
      {"Tree is supported by a wire anchored in the ground 10 ft out; wire is 4 ft longer than the height "
       "of the tree. Variable $x$ = wire. Equation? [ANS] Height? [ANS]",
       R"(["10^2 + (x-4)^2 = x^2","14.5"])"},
      {"A tree is supported by a wire anchored in the ground 10 feet from its base. The wire is 4 feet "
       "longer than the height of the tree. Let the variable $x$ be the length of the wire. Write an "
       "equation and find x - 4. [ANS] [ANS]",
       R"(["10^2 + (x-4)^2 = x^2","14.5"])"},
      {"A tree is supported by a wire anchored in the ground 10 feet from its base. The wire is 4 feet "
       "longer than the height of the tree. In terms of the variable $x$ (the height of the tree), give the "
       "equation [ANS] and the value of x [ANS].",
       R"(["10^2 + (x-4)^2 = x^2","14.5"])"},
      {"After the tree grew 2 feet, a tree is supported by a wire anchored in the ground 10 feet from its "
       "base. The wire is 4 feet longer than the height of the tree. Let the variable $x$ be the length of "
       "the wire. Equation: [ANS] x = [ANS]",
       R"(["10^2 + (x-4)^2 = x^2","14.5"])"},
      {"A tree is supported by a wire anchored in the ground 10 feet from its base. The wire is 4 feet "
       "longer than the height of the tree. Let the variable $x$ be the length of the wire. Write an "
       "equation and find its length. [ANS] [ANS]",
       R"(["10^2 + (x-4)^2 = x^2","14.5"])"},
      {"A tree is supported by a wire anchored in the ground 10 feet from its base. The wire is 4 feet "
       "longer than the height of the tree. Let the variable $x$ be the length of the wire. Find the "
       "equation and the length of the wire in inches. [ANS] [ANS]",
       R"(["10^2 + (x-4)^2 = x^2","14.5"])"},
  });
}

// The pairs in this table are deliberately of both kinds for the formula. The first row's 9 and 3
// give (81 + 9) / 6 = 15 but its pair says 16, and the third row's 8 and 2 give 17 but its pair
// says 18; the other pairs agree with the formula. None may get a verdict, neither a pass nor a
// fail, because it is the text that is not read. Short openings such as "In a park," or "After a
// storm," are decided elsewhere, so the line runs between a place or time and a story about
// people.
TEST(TreeHeldByWireWordings, WithdrawsOnASentenceAboutTheProblemsObjects) {
  // A story of who planted or looks at the tree is none of the shapes of
  // text around a problem.
  expect_withdrawn({
      {"Ravi's family planted a young tree last spring. The tree is supported by a wire anchored in the ground 9 "
       "feet from its base, and the wire is 3 feet longer than the height of the tree. Taking the variable $x$ as "
       "the length of the wire, set up the Pythagorean equation [ANS] and solve it for x [ANS].",
       R"(["9^2 + (x-3)^2 = x^2","16"])"},
      {"At a nursery in Kent, Mr Hughes checks that a young birch tree is supported by a wire anchored in the ground "
       "15 feet from its base. The wire is 9 feet longer than the height of the tree. Using the variable $x$ for the "
       "length of the wire, write the equation [ANS] and find x [ANS].",
       R"(["15^2 + (x-9)^2 = x^2","17"])"},
      {"A gardener notices that a tree is supported by a wire anchored in the ground 8 yards from its base. The wire "
       "is 2 yards longer than the height of the tree. Using the variable $x$ for the length of the wire, your task "
       "is to write the equation [ANS] and find x [ANS].",
       R"(["8^2 + (x-2)^2 = x^2","18"])"},
      {"In Kemal's garden, a young plum tree is supported by a wire anchored in the ground 24 feet out from its "
       "base. The wire is 6 feet longer than the height of the tree. If we use the variable $x$ for the length of "
       "the wire, help Kemal set up and solve an equation.\nEquation: [ANS]\nx = [ANS]",
       R"(["24^2 + (x-6)^2 = x^2","51"])"},
      {"Last spring, Omar planted a cherry tree in his yard. The tree is supported by a wire anchored in the ground "
       "8 feet from its base; the wire, the tree and the ground form a right triangle. The wire is 2 feet longer "
       "than the height of the tree. Using the variable $x$ for the length of the wire, write the equation [ANS] and "
       "find x [ANS].",
       R"(["8^2 + (x-2)^2 = x^2","17"])"},
  });
}

// Two quantities are wanted from each text, and this table varies how the second one is asked.
// "Solve it" after "write an equation" means x, because x is the unknown of that equation; "How
// long is the wire?" means x as well, because x was named as the wire's length. That second
// equivalence holds only with this naming, which is why texts naming x as the tree's height belong
// in the withdrawing tables. A row added here should have a near neighbour there that differs by
// one telling word.
TEST(TreeHeldByWireWordings, DecidesAmongItsWordsAroundTheAnchors) {
  // Two of the wrong answers are the tree's height and not just a neighbouring number: 15 and 5
  // give 25 with 20 offered, and 15 and 9 give 17 with 8 offered, which is x - d in both cases.
  // That is the slip of a solver who finds the other leg. Several rows wrap the same sentences in
  // markup, a TeX unit, a tutor's dialogue or a heading with points, and the numbers of the
  // heading must stay out of the formula. The TeX commands need doubled backslashes in these
  // ordinary literals.
  expect_decided({
      // The equation and x asked among the words of asking ("What equation can be written?", "how long is the
      // wire?"), the excess and the naming in other words, the blanks after a fill line, an arrow or in parts.
      {"A tree is supported by a wire anchored in the ground 12 feet from the base of the tree. The wire is 4 feet "
       "longer than the height of the tree. Using the variable $x$ for the length of the wire, write an equation and "
       "solve it. [ANS] [ANS]",
       R"(["12^2 + (x-4)^2 = x^2","20"])", {R"(["12^2 + (x-4)^2 = x^2","21"])", R"(["12^2 + x^2 = (x+4)^2","20"])"}},
      // Parts labelled at their lines' starts.
      {"Question 21 (4 points)\nA tree is supported by a wire anchored in the ground 15 meters from the trunk. The "
       "wire is 5 meters longer than the height of the tree.\nPart A: Using the variable $x$ for the length of the "
       "wire, write an equation. [ANS]\nPart B: Solve for x. [ANS]",
       R"(["15^2 + (x-5)^2 = x^2","25"])", {R"(["15^2 + (x-5)^2 = x^2","20"])"}},
      // A card's back that says to turn it over, after the blanks.
      {"Front: A tree is supported by a wire anchored in the ground 15 m from the trunk. The wire is 9 m longer than "
       "the height of the tree. Using the variable $x$ for the wire's length, (a) write the equation [ANS] (b) solve "
       "for x [ANS]\nBack: (turn over)",
       R"(["15^2 + (x-9)^2 = x^2","17"])", {R"(["15^2 + (x-9)^2 = x^2","8"])"}},
      {"A tree is supported by a wire, which is anchored in the ground 9 feet from its base. The wire is 3 feet "
       "longer than the height of the tree. Let the variable $x$ be the length of the wire. What equation can be "
       "written? [ANS] What is the value of x? [ANS]",
       R"(["9^2 + (x-3)^2 = x^2","15"])", {R"(["9^2 + (x-3)^2 = x^2","16"])", R"(["9^2 + x^2 = (x+3)^2","15"])"}},
      {"A tree is supported by a wire anchored in the ground 15 feet from the trunk of the tree. The wire is exactly "
       "5 feet longer than the height of the tree. Let the variable $x$ represent the wire's length. Write an "
       "equation to model the situation and solve for x. [ANS], [ANS]",
       R"(["15^2 + (x-5)^2 = x^2","25"])", {R"(["15^2 + (x-5)^2 = x^2","26"])", R"(["15^2 + x^2 = (x+5)^2","25"])"}},
      {"A tree is supported by a wire anchored in the ground 20 feet from where the tree stands. The wire is 8 feet "
       "longer than the height of the tree. Use the variable $x$ for the wire length. Write the equation: [ANS] Solve "
       "for x: [ANS]",
       R"(["20^2 + (x-8)^2 = x^2","29"])", {R"(["20^2 + (x-8)^2 = x^2","30"])", R"(["20^2 + x^2 = (x+8)^2","29"])"}},
      {"A tree is supported by a wire anchored in the ground 24 ft. from its base. The wire is 6 ft. longer than the "
       "height of the tree. Use the variable $x$ to stand for the length of the wire. Equation = [ANS]; x = [ANS]",
       R"(["24^2 + (x-6)^2 = x^2","51"])", {R"(["24^2 + (x-6)^2 = x^2","52"])", R"(["24^2 + x^2 = (x+6)^2","51"])"}},
      {"A tree is supported by a wire anchored in the ground 10 feet from its base. The wire is 2 feet longer than "
       "the height of the tree. Let the variable $x$ be the length of the wire. Use the Pythagorean Theorem to write "
       "an equation, then solve it.\nEquation: [ANS]\nx = [ANS] feet",
       R"(["10^2 + (x-2)^2 = x^2","26"])", {R"(["10^2 + (x-2)^2 = x^2","27"])", R"(["10^2 + x^2 = (x+2)^2","26"])"}},
      {"A tree is supported by a wire anchored in the ground 16 feet from its base. The wire is 4 feet longer than "
       "the height of the tree. Let the variable $x$ be the length of the wire.\na) Write an equation for x. "
       "[ANS]\nb) How long is the wire? [ANS]",
       R"(["16^2 + (x-4)^2 = x^2","34"])", {R"(["16^2 + (x-4)^2 = x^2","35"])", R"(["16^2 + x^2 = (x+4)^2","34"])"}},
      {"A tree is supported by a wire anchored in the ground 21 feet from its base. The wire is 7 feet longer than "
       "the height of the tree. Let the variable $x$ be the length of the wire (in feet). Find the equation [ANS] and "
       "the length of the wire [ANS].",
       R"(["21^2 + (x-7)^2 = x^2","35"])", {R"(["21^2 + (x-7)^2 = x^2","36"])", R"(["21^2 + x^2 = (x+7)^2","35"])"}},
      {"A tree is supported by a wire anchored in the ground 12 feet from its base. The wire is 4 feet longer than "
       "the height of the tree. With the variable $x$ representing the length of the wire, what is the equation? "
       "[ANS] And what is x? [ANS]",
       R"(["12^2 + (x-4)^2 = x^2","20"])", {R"(["12^2 + (x-4)^2 = x^2","21"])", R"(["12^2 + x^2 = (x+4)^2","20"])"}},
      {"A tree is supported by a wire anchored in the ground 9 feet from its base. The wire is 3 feet longer than the "
       "height of the tree. If the variable $x$ is the length of the wire, write an equation and determine "
       "x.\nEquation: [ANS]\nWire length: [ANS]",
       R"(["9^2 + (x-3)^2 = x^2","15"])", {R"(["9^2 + (x-3)^2 = x^2","16"])", R"(["9^2 + x^2 = (x+3)^2","15"])"}},
      {"A tree is supported by a wire anchored in the ground 15 feet from its base, and the wire is 5 feet longer "
       "than the height of the tree. Taking the variable $x$ as the length of the wire, write down an equation "
       "satisfied by x and hence find x. [ANS] [ANS]",
       R"(["15^2 + (x-5)^2 = x^2","25"])", {R"(["15^2 + (x-5)^2 = x^2","26"])", R"(["15^2 + x^2 = (x+5)^2","25"])"}},
      {"A tree is supported by a wire anchored in the ground 20 feet from its base. The wire is 8 feet longer than "
       "the height of the tree. Let the variable $x$ be the length of the wire. Write and solve an equation. [ANS] "
       "[ANS]",
       R"(["20^2 + (x-8)^2 = x^2","29"])", {R"(["20^2 + (x-8)^2 = x^2","30"])", R"(["20^2 + x^2 = (x+8)^2","29"])"}},
      {"A tree is supported by a wire anchored in the ground 24 feet from its base. The wire is 6 feet longer than "
       "the height of the tree. Let the variable $x$ be the length of the wire. Find an equation in x and solve it: "
       "equation [ANS], x [ANS]",
       R"(["24^2 + (x-6)^2 = x^2","51"])", {R"(["24^2 + (x-6)^2 = x^2","52"])", R"(["24^2 + x^2 = (x+6)^2","51"])"}},
      {"A tree is supported by a wire anchored in the ground 10 feet from its base. The wire is 2 feet longer than "
       "the height of the tree. Let the variable $x$ be the length of the wire. Set up an equation and find the "
       "wire's length. [ANS] [ANS]",
       R"(["10^2 + (x-2)^2 = x^2","26"])", {R"(["10^2 + (x-2)^2 = x^2","27"])", R"(["10^2 + x^2 = (x+2)^2","26"])"}},
      {"A tree is supported by a wire anchored in the ground 16 feet from its base. The wire is 4 feet longer than "
       "the height of the tree. Let the variable $x$ be the length of the wire. Write an equation relating x to the "
       "other lengths, and solve it. [ANS] [ANS]",
       R"(["16^2 + (x-4)^2 = x^2","34"])", {R"(["16^2 + (x-4)^2 = x^2","35"])", R"(["16^2 + x^2 = (x+4)^2","34"])"}},
      {"A tree is supported by a wire anchored in the ground 21 feet from its base. The wire is 7 feet longer than "
       "the height of the tree. Let the variable $x$ be the length of the wire.\nEquation | [ANS]\nx | [ANS]",
       R"(["21^2 + (x-7)^2 = x^2","35"])", {R"(["21^2 + (x-7)^2 = x^2","36"])", R"(["21^2 + x^2 = (x+7)^2","35"])"}},
      {"A tree is supported by a wire anchored in the ground 12 feet from its base. The wire is 4 feet longer than "
       "the height of the tree. Let the variable $x$ be the length of the wire. What is the equation, and how long is "
       "the wire? Equation: [ANS] Length: [ANS] ft",
       R"(["12^2 + (x-4)^2 = x^2","20"])", {R"(["12^2 + (x-4)^2 = x^2","21"])", R"(["12^2 + x^2 = (x+4)^2","20"])"}},
      {"Let the variable $x$ be the length of the wire. A tree is supported by a wire anchored in the ground 9 feet "
       "from its base. The wire is 3 feet longer than the height of the tree. Write an equation [ANS] and solve for x "
       "[ANS].",
       R"(["9^2 + (x-3)^2 = x^2","15"])", {R"(["9^2 + (x-3)^2 = x^2","16"])", R"(["9^2 + x^2 = (x+3)^2","15"])"}},
      {"A tree is supported by a wire anchored in the ground 15 feet from its base. The wire is 5 feet longer than "
       "the height of the tree. Using the variable $x$ for the wire's length, form a Pythagorean equation [ANS] and "
       "solve it to find x [ANS].",
       R"(["15^2 + (x-5)^2 = x^2","25"])", {R"(["15^2 + (x-5)^2 = x^2","26"])", R"(["15^2 + x^2 = (x+5)^2","25"])"}},
      {"A tree is supported by a wire anchored in the ground 20 feet from its base. The wire is 8 feet longer than "
       "the height of the tree. Write an equation using the variable $x$ for the length of the wire, then solve. "
       "[ANS] [ANS]",
       R"(["20^2 + (x-8)^2 = x^2","29"])", {R"(["20^2 + (x-8)^2 = x^2","30"])", R"(["20^2 + x^2 = (x+8)^2","29"])"}},
      {"A tree is supported by a wire anchored in the ground 24 feet from its base. The wire is 6 feet longer than "
       "the height of the tree. Write an equation in terms of the variable $x$, where x is the length of the wire. "
       "Then find x. [ANS] [ANS]",
       R"(["24^2 + (x-6)^2 = x^2","51"])", {R"(["24^2 + (x-6)^2 = x^2","52"])", R"(["24^2 + x^2 = (x+6)^2","51"])"}},
      {"A tree is supported by a wire anchored in the ground 10 feet from its base. The wire is 2 feet longer than "
       "the height of the tree. Let the variable $x$ be the length of the wire. Give the equation and the value of x: "
       "[ANS] ; [ANS]",
       R"(["10^2 + (x-2)^2 = x^2","26"])", {R"(["10^2 + (x-2)^2 = x^2","27"])", R"(["10^2 + x^2 = (x+2)^2","26"])"}},
      {"A tree is supported by a wire anchored in the ground 16 feet from its base. The wire is 4 feet longer than "
       "the height of the tree. Let the variable $x$ be the length of the wire.\n1) Write the equation. [ANS]\n2) "
       "Solve for x. [ANS]",
       R"(["16^2 + (x-4)^2 = x^2","34"])", {R"(["16^2 + (x-4)^2 = x^2","35"])", R"(["16^2 + x^2 = (x+4)^2","34"])"}},
      {"A tree is supported by a wire anchored in the ground 21 feet from its base. The wire is 7 feet longer than "
       "the height of the tree. Let the variable $x$ be the length of the wire. Write an equation that models this. "
       "[ANS] Then solve it. [ANS]",
       R"(["21^2 + (x-7)^2 = x^2","35"])", {R"(["21^2 + (x-7)^2 = x^2","36"])", R"(["21^2 + x^2 = (x+7)^2","35"])"}},
      {"A tree is supported by a wire anchored in the ground 12 feet from its base. The wire is 4 feet longer than "
       "the height of the tree. Let the variable $x$ be the length of the wire. Equation → [ANS]; x → [ANS]",
       R"(["12^2 + (x-4)^2 = x^2","20"])", {R"(["12^2 + (x-4)^2 = x^2","21"])", R"(["12^2 + x^2 = (x+4)^2","20"])"}},
      {"A tree is supported by a wire anchored in the ground 9 feet from its base. The wire is 3 feet longer than the "
       "height of the tree. Let the variable $x$ is the length of the wire. Find equation and x. [ANS] [ANS]",
       R"(["9^2 + (x-3)^2 = x^2","15"])", {R"(["9^2 + (x-3)^2 = x^2","16"])", R"(["9^2 + x^2 = (x+3)^2","15"])"}},
      {"A tree is supported by a wire anchored in the ground $15\\text{ ft}$ from its base. The wire is $5\\text{ "
       "ft}$ longer than the height of the tree. Let the variable $x$ be the length of the wire. Write an equation "
       "[ANS] and solve for $x$ [ANS].",
       R"(["15^2 + (x-5)^2 = x^2","25"])", {R"(["15^2 + (x-5)^2 = x^2","26"])", R"(["15^2 + x^2 = (x+5)^2","25"])"}},
      {"<p>A tree is supported by a wire anchored in the ground <b>20 feet</b> from its base. The wire is <b>8 "
       "feet</b> longer than the height of the tree.</p><p>Let the variable $x$ be the length of the "
       "wire.</p><ol><li>Write an equation: [ANS]</li><li>Find x: [ANS]</li></ol>",
       R"(["20^2 + (x-8)^2 = x^2","29"])", {R"(["20^2 + (x-8)^2 = x^2","30"])", R"(["20^2 + x^2 = (x+8)^2","29"])"}},
      {"Tutor: A tree is supported by a wire anchored in the ground 24 feet from its base.\nTutor: The wire is 6 feet "
       "longer than the height of the tree.\nTutor: Let the variable $x$ be the length of the wire.\nStudent: "
       "ok\nTutor: Write an equation. [ANS]\nTutor: And x? [ANS]",
       R"(["24^2 + (x-6)^2 = x^2","51"])", {R"(["24^2 + (x-6)^2 = x^2","52"])", R"(["24^2 + x^2 = (x+6)^2","51"])"}},
      {"A tree is supported by a wire anchored in the ground 10 feet from its base. The wire is 2 feet longer than "
       "the height of the tree. Using the variable $x$ for the length of the wire, write an equation.\nEquation: "
       "____________ [ANS]\nx = ____________ [ANS]",
       R"(["10^2 + (x-2)^2 = x^2","26"])", {R"(["10^2 + (x-2)^2 = x^2","27"])", R"(["10^2 + x^2 = (x+2)^2","26"])"}},
      {"A tree is supported by a wire anchored in the ground 16 feet from its base. The wire is 4 feet longer than "
       "the height of the tree. Let the variable $x$ be the length of the wire. Set up an equation and solve it.\n(a) "
       "[ANS]\n(b) [ANS] feet",
       R"(["16^2 + (x-4)^2 = x^2","34"])", {R"(["16^2 + (x-4)^2 = x^2","35"])", R"(["16^2 + x^2 = (x+4)^2","34"])"}},
      {"A tree is supported by a wire anchored in the ground 21 feet from its base. The wire is 7 feet longer than "
       "the height of the tree. If we let the variable $x$ be the length of the wire, what equation do we get, and "
       "what is x? [ANS] [ANS]",
       R"(["21^2 + (x-7)^2 = x^2","35"])", {R"(["21^2 + (x-7)^2 = x^2","36"])", R"(["21^2 + x^2 = (x+7)^2","35"])"}},
      {"A tree is supported by a wire anchored in the ground 12 feet from its base. The wire is 4 feet longer than "
       "the height of the tree. Let the variable $x$ be the length of the wire. Write an equation, and use it to find "
       "the length of the wire. [ANS] [ANS]",
       R"(["12^2 + (x-4)^2 = x^2","20"])", {R"(["12^2 + (x-4)^2 = x^2","21"])", R"(["12^2 + x^2 = (x+4)^2","20"])"}},
      // The wire anchored "far from" the tree, x named "with" the variable, the blanks each in parentheses.
      {"A tree is supported by a wire anchored in the ground 10 feet far from its base. The wire is 2 feet longer "
       "than the height of the tree. Represent the length of the wire with the variable $x$. Write an equation [ANS] "
       "and solve for the x [ANS].",
       R"(["10^2 + (x-2)^2 = x^2","26"])", {R"(["10^2 + (x-2)^2 = x^2","27"])", R"(["10^2 + x^2 = (x+2)^2","26"])"}},
      {"A tree is supported by a wire anchored in the ground 40 m from its base. The wire is 16 m longer than the "
       "height of the tree. The variable $x$ is the length of the wire. Write an equation for x, then find x. ([ANS]) "
       "([ANS])",
       R"(["40^2 + (x-16)^2 = x^2","58"])", {R"(["40^2 + (x-16)^2 = x^2","59"])", R"(["40^2 + x^2 = (x+16)^2","58"])"}},
      // The equation asked before a semicolon, as a quadratic, as one to find x or relating x to the given lengths;
      // x asked as the variable, after "solve.", with its unit; the unit alone in brackets; a tall tree.
      {"A tree is supported by a wire anchored in the ground 12 feet from its base. The wire is 4 feet longer than "
       "the height of the tree. With the variable $x$ for the length of the wire, (a) form an equation in x; [ANS] "
       "(b) hence find x. [ANS]",
       R"(["12^2 + (x-4)^2 = x^2","20"])", {R"(["12^2 + (x-4)^2 = x^2","21"])", R"(["12^2 + x^2 = (x+4)^2","20"])"}},
      {"A tree is supported by a wire anchored in the ground 15 ft from its base. The wire is 5 ft longer than the "
       "height of the tree. Let the variable $x$ be the length of the wire (ft). Equation? [ANS] x? [ANS]",
       R"(["15^2 + (x-5)^2 = x^2","25"])", {R"(["15^2 + (x-5)^2 = x^2","26"])", R"(["15^2 + x^2 = (x+5)^2","25"])"}},
      {"A tree is supported by a wire anchored in the ground 24 feet from its base. The wire is 8 feet longer than "
       "the height of the tree. Let the variable $x$ be the length of the wire. Write an equation that could be used "
       "to find x, then find x. [ANS] [ANS]",
       R"(["24^2 + (x-8)^2 = x^2","40"])", {R"(["24^2 + (x-8)^2 = x^2","41"])", R"(["24^2 + x^2 = (x+8)^2","40"])"}},
      {"A tree is supported by a wire anchored in the ground 12 feet from its base. The wire is 4 feet longer than "
       "the height of the tree. Let the variable $x$ be the length of the wire. Write an equation relating x to the "
       "given lengths and solve it. [ANS] [ANS]",
       R"(["12^2 + (x-4)^2 = x^2","20"])", {R"(["12^2 + (x-4)^2 = x^2","21"])", R"(["12^2 + x^2 = (x+4)^2","20"])"}},
      {"A tree is supported by a wire anchored in the ground 20 m from its base. The wire is 8 m longer than the "
       "height of the tree. Let the variable $x$ be the length of the wire. Write a quadratic equation and solve it. "
       "[ANS] [ANS]",
       R"(["20^2 + (x-8)^2 = x^2","29"])", {R"(["20^2 + (x-8)^2 = x^2","30"])", R"(["20^2 + x^2 = (x+8)^2","29"])"}},
      {"A tree is supported by a wire anchored in the ground 16 feet from its base. The wire is 2 feet longer than "
       "the height of the tree. Let the variable $x$ be the length of the wire. Write an equation and solve. What is "
       "x? [ANS] [ANS]",
       R"(["16^2 + (x-2)^2 = x^2","65"])", {R"(["16^2 + (x-2)^2 = x^2","66"])", R"(["16^2 + x^2 = (x+2)^2","65"])"}},
      {"A tree is supported by a wire anchored in the ground 9 yards from its base. The wire is 3 yards longer than "
       "the height of the tree. Let the variable $x$ be the length of the wire. Write an equation and solve for the "
       "variable x. [ANS] [ANS]",
       R"(["9^2 + (x-3)^2 = x^2","15"])", {R"(["9^2 + (x-3)^2 = x^2","16"])", R"(["9^2 + x^2 = (x+3)^2","15"])"}},
      {"A tree is supported by a wire anchored in the ground 10 feet from its base. The wire is 2 feet longer than "
       "the height of the tree. Let the variable $x$ be the length of the wire. Write an equation and solve it, in "
       "feet. [ANS] [ANS]",
       R"(["10^2 + (x-2)^2 = x^2","26"])", {R"(["10^2 + (x-2)^2 = x^2","27"])", R"(["10^2 + x^2 = (x+2)^2","26"])"}},
      {"A tall pine tree is supported by a wire anchored in the ground 30 feet from its base. The wire is 10 feet "
       "longer than the height of the tree. Using the variable $x$ for the length of the wire, write an equation and "
       "solve it. [ANS] [ANS]",
       R"(["30^2 + (x-10)^2 = x^2","50"])", {R"(["30^2 + (x-10)^2 = x^2","51"])", R"(["30^2 + x^2 = (x+10)^2","50"])"}},
      {"A tree is supported by a wire anchored in the ground 14 feet from its base. The wire is 2 feet longer than "
       "the height of the tree. Let the variable $x$ represent the length, in feet, of the wire. Write an equation to "
       "find x. Then find x. [ANS] [ANS]",
       R"(["14^2 + (x-2)^2 = x^2","50"])", {R"(["14^2 + (x-2)^2 = x^2","51"])", R"(["14^2 + x^2 = (x+2)^2","50"])"}},
  });
}

// One problem runs through the whole table: 8 feet, 2 feet and the pair with (64 + 4) / 4 = 17.
// With the numbers and the answer held fixed, the changed wording is what each row tests. The
// changes are small and sit inside phrases that are otherwise admitted, as "find x in inches"
// beside "find x", or "an equation relating x to the given lengths doubled" beside the same words
// without "doubled". Matching a known phrase is thus not enough; what follows it must be accounted
// for as well.
TEST(TreeHeldByWireWordings, WithdrawsOnAWordBesideTheWordsItAdmits) {
  // Some rows have a true answer that can be worked out and is not 17. "Longer by 2 feet plus 1
  // foot" makes the excess 3, so x is (64 + 9) / 6, about 12.17. "2 feet longer than twice the
  // height" gives a height of 10/3 and a wire of 26/3, about 8.67. Asking for 2x wants 34, for
  // half of x 8.5, for x plus 1 foot 18, for inches 204, and for the tree's height 15. Reading any
  // of them as the plain problem would pass a wrong value.
  expect_withdrawn({
      // A word beside the words it admits that asks x first, another length, unit or quantity, or changes the tree or
      // the wire.
      {"A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than the "
       "height of the tree. Let the variable $x$ be the length of the wire. Find x and write the equation. [ANS] [ANS]",
       R"(["8^2 + (x-2)^2 = x^2","17"])"},
      {"A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than the "
       "height of the tree. Let the variable $x$ be the length of the wire. Solve for x by writing an equation: [ANS] "
       "[ANS]",
       R"(["8^2 + (x-2)^2 = x^2","17"])"},
      {"A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than the "
       "height of the tree. Let the variable $x$ be the length of the wire. Write an equation and find the height of "
       "the tree. [ANS] [ANS]",
       R"(["8^2 + (x-2)^2 = x^2","17"])"},
      {"A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than the "
       "height of the tree. Let the variable $x$ be the height of the tree. Write an equation and solve it. [ANS] "
       "[ANS]",
       R"(["8^2 + (x-2)^2 = x^2","17"])"},
      {"A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than the "
       "height of the tree. Let the variable $x$ be the length of the wire. Write an equation for the height of the "
       "tree and find x. [ANS] [ANS]",
       R"(["8^2 + (x-2)^2 = x^2","17"])"},
      {"A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than the "
       "height of the tree. Let the variable $x$ be the length of the wire. Write an equation [ANS] and find x to the "
       "nearest tenth [ANS].",
       R"(["8^2 + (x-2)^2 = x^2","17"])"},
      {"A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than the "
       "height of the tree. Let the variable $x$ be the length of the wire. Write an equation [ANS] and find x plus 1 "
       "foot for the knot [ANS].",
       R"(["8^2 + (x-2)^2 = x^2","17"])"},
      {"A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than the "
       "height of the tree. Let the variable $x$ be the length of the wire. Write an equation [ANS] and find the cost "
       "of the wire [ANS].",
       R"(["8^2 + (x-2)^2 = x^2","17"])"},
      {"A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than the "
       "height of the tree. Let the variable $x$ be the length of the wire. Write an equation [ANS] and find x in "
       "inches [ANS].",
       R"(["8^2 + (x-2)^2 = x^2","17"])"},
      {"A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is longer than the height "
       "of the tree by 2 feet plus 1 foot. Let the variable $x$ be the length of the wire. Write an equation and find "
       "x. [ANS] [ANS]",
       R"(["8^2 + (x-2)^2 = x^2","17"])"},
      {"A tree is supported by a wire anchored in the ground 8 feet from its base. The length of the wire is 2 feet "
       "longer than twice the height of the tree. Let the variable $x$ be the length of the wire. Write an equation "
       "and find x. [ANS] [ANS]",
       R"(["8^2 + (x-2)^2 = x^2","17"])"},
      {"A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than the "
       "height of the tree. Write an equation in terms of the variable $x$, where x is the height of the tree. Then "
       "find x. [ANS] [ANS]",
       R"(["8^2 + (x-2)^2 = x^2","17"])"},
      {"A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than the "
       "height of the tree. Let the variable $x$ be the length of the wire. Write down an equation satisfied by the "
       "height and hence find x. [ANS] [ANS]",
       R"(["8^2 + (x-2)^2 = x^2","17"])"},
      {"A tree is supported by a wire anchored in the ground 8 feet from its base.\nNote: the tree leans.\nThe wire "
       "is 2 feet longer than the height of the tree. Let the variable $x$ be the length of the wire. Write an "
       "equation and find x. [ANS] [ANS]",
       R"(["8^2 + (x-2)^2 = x^2","17"])"},
      {"A tree is supported by a wire anchored in the ground 8 feet from the base of the fence. The wire is 2 feet "
       "longer than the height of the tree. Let the variable $x$ be the length of the wire. Write an equation and "
       "find x. [ANS] [ANS]",
       R"(["8^2 + (x-2)^2 = x^2","17"])"},
      {"A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than the "
       "height of the tree. Let the variable $x$ be the length of the wire. Give (x, equation): ([ANS], [ANS])",
       R"(["8^2 + (x-2)^2 = x^2","17"])"},
      {"A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than the "
       "height of the tree. Let the variable $x$ be the length of the wire. Write an equation [ANS] and find the "
       "total length of two such wires [ANS].",
       R"(["8^2 + (x-2)^2 = x^2","17"])"},
      {"On a hillside, a tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet "
       "longer than the height of the tree. Let the variable $x$ be the length of the wire. Write an equation and "
       "find x. [ANS] [ANS]",
       R"(["8^2 + (x-2)^2 = x^2","17"])"},
      {"A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than the "
       "height of the tree, and is tied 1 foot below the top of the tree. Let the variable $x$ be the length of the "
       "wire. Write an equation and find x. [ANS] [ANS]",
       R"(["8^2 + (x-2)^2 = x^2","17"])"},
      {"A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than the "
       "height of the tree. Let the variable $x$ be the length of the wire. Write an equation [ANS]. Then solve for "
       "the height [ANS].",
       R"(["8^2 + (x-2)^2 = x^2","17"])"},
      // Beside those words: another unit for x, another length the equation finds or relates, x changed after it
      // is found, a tree that leans.
      {"A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than the "
       "height of the tree. Taking the variable $x$ to denote the length of the wire, (a) obtain an equation in x; "
       "[ANS] (b) hence determine x in inches. [ANS]",
       R"(["8^2 + (x-2)^2 = x^2","17"])"},
      {"A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than the "
       "height of the tree. Let the variable $x$ = the length of the wire (in). Equation? [ANS] Length of wire? [ANS]",
       R"(["8^2 + (x-2)^2 = x^2","17"])"},
      {"A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than the "
       "height of the tree. Let the variable $x$ be the length of the wire. Write an equation that could be used to "
       "find the height of the tree, then find x. [ANS] [ANS]",
       R"(["8^2 + (x-2)^2 = x^2","17"])"},
      {"A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than the "
       "height of the tree. Let the variable $x$ be the length of the wire. Write an equation that could be used to "
       "find x, then find 2x. [ANS] [ANS]",
       R"(["8^2 + (x-2)^2 = x^2","17"])"},
      {"A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than the "
       "height of the tree. Let the variable $x$ be the length of the wire. Write an equation that relates x to the "
       "height of the tree and solve it. [ANS] [ANS]",
       R"(["8^2 + (x-2)^2 = x^2","17"])"},
      {"A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than the "
       "height of the tree. Let the variable $x$ be the length of the wire. Write a quadratic equation in the height "
       "and solve it. [ANS] [ANS]",
       R"(["8^2 + (x-2)^2 = x^2","17"])"},
      {"A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than the "
       "height of the tree. Let the variable $x$ be the length of the wire. Write an equation; [ANS] then find half "
       "of x. [ANS]",
       R"(["8^2 + (x-2)^2 = x^2","17"])"},
      {"A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than the "
       "height of the tree. Let the variable $x$ be the length of the wire (cm). Write an equation and find x. [ANS] "
       "[ANS]",
       R"(["8^2 + (x-2)^2 = x^2","17"])"},
      {"A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than the "
       "height of the tree. Let the variable $x$ be the length of the wire. Write an equation that helps to find the "
       "distance from the stake to the top. [ANS] [ANS]",
       R"(["8^2 + (x-2)^2 = x^2","17"])"},
      {"A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than the "
       "height of the tree. Let the variable $x$ be the length of the wire. Write an equation relating x to the given "
       "lengths doubled and solve it. [ANS] [ANS]",
       R"(["8^2 + (x-2)^2 = x^2","17"])"},
      {"A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than the "
       "height of the tree. Let the variable $x$ represent the length, in inches, of the wire. Write an equation and "
       "find x. [ANS] [ANS]",
       R"(["8^2 + (x-2)^2 = x^2","17"])"},
      {"A tall leaning tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet "
       "longer than the height of the tree. Let the variable $x$ be the length of the wire. Write an equation and "
       "find x. [ANS] [ANS]",
       R"(["8^2 + (x-2)^2 = x^2","17"])"},
  });
}

// The wire named again without its article, the right triangle first, a sentence adverb, blanks bulleted or labelled after them.
TEST(TreeHeldByWireWordings, DecidesOnRestatedFactsAndBlanksLabelledOrBulleted) {
  // In the first row x is named again at its own blank, "find the length of the wire: x = [ANS]
  // feet", which agrees with x standing for the wire, so 12 and 8 give (144 + 64) / 16 = 13. The
  // restated facts add no new number: "that wire" is the one already told, and a right triangle of
  // tree, ground and wire is what the formula assumes. "Decimals are fine" permits a form without
  // asking for rounding, so the exact 26 from 10 and 2 still stands.
  expect_decided({
      // x named at its blank after its question
      {"A tree is supported by a wire anchored in the ground 12 feet from the base of the tree. The wire is 8 feet "
       "longer than the height of the tree. Using the variable $x$ for the length of the wire, write an equation: "
       "[ANS]. Then find the length of the wire: x = [ANS] feet.",
       R"(["12^2 + (x-8)^2 = x^2", "13"])", {R"(["12^2 + (x-8)^2 = x^2", "14"])"}},
      // article dropped
      {"A tree is supported by a wire, wire anchored in the ground 20 ft from the base. The wire is 4 ft longer "
       "than the height of the tree. Using the variable $x$ for the length of the wire, write the equation [ANS] "
       "and find x [ANS].",
       R"(["20^2 + (x-4)^2 = x^2", "52"])", {R"(["20^2 + (x-4)^2 = x^2", "53"])", R"(["20^2 + x^2 = (x+4)^2", "52"])"}},
      // geometry first
      {"Imagine a right triangle formed by a tree, the ground and a wire. A tree is supported by a wire anchored "
       "in the ground 12 m from its base. The wire is 8 m longer than the height of the tree. Using the variable "
       "$x$ for the length of the wire, write the equation [ANS] and solve for x [ANS].",
       R"(["12^2 + (x-8)^2 = x^2", "13"])", {R"(["12^2 + (x-8)^2 = x^2", "14"])", R"(["12^2 + x^2 = (x+8)^2", "13"])"}},
      // bullet blanks
      {"A tree is supported by a wire anchored in the ground 15 feet from its base. The wire is 5 feet longer "
       "than the height of the tree. Let the variable $x$ be the length of the wire.\n- Equation: [ANS]\n- x: "
       "[ANS]",
       R"(["15^2 + (x-5)^2 = x^2", "25"])", {R"(["15^2 + (x-5)^2 = x^2", "26"])", R"(["15^2 + x^2 = (x+5)^2", "25"])"}},
      // that wire
      {"A tree is supported by a wire anchored in the ground 9 feet from the trunk, and that wire is 3 feet "
       "longer than the height of the tree. Using the variable $x$ for the length of the wire, give the equation "
       "[ANS] and x [ANS].",
       R"(["9^2 + (x-3)^2 = x^2", "15"])", {R"(["9^2 + (x-3)^2 = x^2", "16"])", R"(["9^2 + x^2 = (x+3)^2", "15"])"}},
      // sentence adverb
      {"A tree is supported by a wire anchored in the ground 30 feet from the tree. Interestingly, the wire "
       "is 10 feet longer than the height of the tree. Using the variable $x$ for the length of the wire, write "
       "the equation [ANS] and find x [ANS].",
       R"(["30^2 + (x-10)^2 = x^2", "50"])", {R"(["30^2 + (x-10)^2 = x^2", "51"])", R"(["30^2 + x^2 = (x+10)^2", "50"])"}},
      // labels after blanks
      {"A tree is supported by a wire anchored in the ground 8 m from its base. The wire is 4 m longer than "
       "the height of the tree. Using the variable $x$ for the length of the wire: [ANS] (the equation), [ANS] "
       "(x)",
       R"(["8^2 + (x-4)^2 = x^2", "10"])", {R"(["8^2 + (x-4)^2 = x^2", "11"])", R"(["8^2 + x^2 = (x+4)^2", "10"])"}},
      // dash after naming
      {"A tree is supported by a wire anchored in the ground 21 ft away; the wire is 7 ft longer than the height "
       "of the tree. using the variable $x$ for the wire length — equation [ANS], x [ANS]",
       R"(["21^2 + (x-7)^2 = x^2", "35"])", {R"(["21^2 + (x-7)^2 = x^2", "36"])", R"(["21^2 + x^2 = (x+7)^2", "35"])"}},
      // topic label, decimals
      {"Tree and wire: a tree is supported by a wire anchored in the ground 10 feet from its base. The wire "
       "is 2 feet longer than the height of the tree. Using the variable $x$ for the length of the wire, write "
       "the equation [ANS] and find x [ANS]. Decimals are fine.",
       R"(["10^2 + (x-2)^2 = x^2", "26"])", {R"(["10^2 + (x-2)^2 = x^2", "27"])", R"(["10^2 + x^2 = (x+2)^2", "26"])"}},
  });
}

// Another wire, another triangle, another quantity labelled, a measure along another line, a rounding.
TEST(TreeHeldByWireWordings, WithdrawsOnAWordBesideTheRestatedFactsAndLabels) {
  // Most rows mirror one from the deciding table just before and change a word of it: "- x:"
  // becomes "- height:", "that wire" becomes "another wire", "a tree" becomes "a pole". The pairs
  // still satisfy the formula on the stated numbers, so accepting one would mean the word was
  // skipped. "10 feet shorter" cannot hold at all: with 30 as the base the relation would give x =
  // (900 + 100) / -20 = -50, for a wire that is the longest side of the triangle cannot be shorter
  // than the tree.
  expect_withdrawn({
      // a heading that may name the unit
      {"In fathoms, a tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet "
       "longer than the height of the tree. Using the variable $x$ for the length of the wire, write an equation and "
       "find x. [ANS] [ANS]",
       R"(["8^2 + (x-2)^2 = x^2", "17"])"},
      {"On a mountainside, a tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 "
       "feet longer than the height of the tree. Using the variable $x$ for the length of the wire, write an equation "
       "and find x. [ANS] [ANS]",
       R"(["8^2 + (x-2)^2 = x^2", "17"])"},
      {"Tree Problems in Cubits\nA tree is supported by a wire anchored in the ground 8 feet from its base. The wire "
       "is 2 feet longer than the height of the tree. Using the variable $x$ for the length of the wire, write an "
       "equation and find x. [ANS] [ANS]",
       R"(["8^2 + (x-2)^2 = x^2", "17"])"},
      {"Right triangles. In Fathoms\nA tree is supported by a wire anchored in the ground 8 feet from the base of the "
       "tree. The wire is 2 feet longer than the height of the tree. Using the variable $x$ for the length of the "
       "wire, write the equation [ANS] and find x [ANS].",
       R"(["8^2 + (x-2)^2 = x^2", "17"])"},
      {"A tree is supported by a wire anchored in the ground 12 feet from the base of the tree. The wire is 8 feet "
       "longer than the height of the tree. Using the variable $x$ for the length of the wire, write an equation: "
       "[ANS]. Then find the height of the tree: x = [ANS] feet.",
       R"(["12^2 + (x-8)^2 = x^2", "13"])"},
      // measured otherwise
      {"A tree is supported by a wire anchored in the ground 30 feet from the tree. Measured along the ground, "
       "the wire is 10 feet longer than the height of the tree. Using the variable $x$ for the length of the "
       "wire, write the equation [ANS] and find x [ANS].",
       R"(["30^2 + (x-10)^2 = x^2", "50"])"},
      // shorter
      {"A tree is supported by a wire anchored in the ground 30 feet from the tree. Interestingly, the wire "
       "is 10 feet shorter than the height of the tree. Using the variable $x$ for the length of the wire, write "
       "the equation [ANS] and find x [ANS].",
       R"(["30^2 + (x-10)^2 = x^2", "50"])"},
      // pole
      {"Imagine a right triangle formed by a pole, the ground and a wire. A tree is supported by a wire anchored "
       "in the ground 12 m from its base. The wire is 8 m longer than the height of the tree. Using the variable "
       "$x$ for the length of the wire, write the equation [ANS] and find x [ANS].",
       R"(["12^2 + (x-8)^2 = x^2", "13"])"},
      // not right triangle
      {"Imagine a triangle formed by a tree, the ground and a wire. A tree is supported by a wire anchored in "
       "the ground 12 m from its base. The wire is 8 m longer than the height of the tree. Using the variable "
       "$x$ for the length of the wire, write the equation [ANS] and find x [ANS].",
       R"(["12^2 + (x-8)^2 = x^2", "13"])"},
      // another wire
      {"A tree is supported by a wire anchored in the ground 9 feet from the trunk, and another wire is 3 feet "
       "longer than the height of the tree. Using the variable $x$ for the length of the wire, write the equation "
       "[ANS] and find x [ANS].",
       R"(["9^2 + (x-3)^2 = x^2", "15"])"},
      // second wire
      {"A tree is supported by a wire, a second wire anchored in the ground 20 ft from the base. The wire is "
       "4 ft longer than the height of the tree. Using the variable $x$ for the length of the wire, write the "
       "equation [ANS] and find x [ANS].",
       R"(["20^2 + (x-4)^2 = x^2", "52"])"},
      // height asked
      {"A tree is supported by a wire anchored in the ground 8 m from its base. The wire is 4 m longer than "
       "the height of the tree. Using the variable $x$ for the length of the wire: [ANS] (the equation), [ANS] "
       "(height)",
       R"(["8^2 + (x-4)^2 = x^2", "10"])"},
      // order swapped
      {"A tree is supported by a wire anchored in the ground 8 m from its base. The wire is 4 m longer than "
       "the height of the tree. Using the variable $x$ for the length of the wire: [ANS] (x), [ANS] (the equation)",
       R"(["8^2 + (x-4)^2 = x^2", "10"])"},
      // bullet height
      {"A tree is supported by a wire anchored in the ground 15 feet from its base. The wire is 5 feet longer "
       "than the height of the tree. Let the variable $x$ be the length of the wire.\n- Equation: [ANS]\n- height: "
       "[ANS]",
       R"(["15^2 + (x-5)^2 = x^2", "25"])"},
      // two wires
      {"Tree and two wires: a tree is supported by a wire anchored in the ground 10 feet from its base. The "
       "wire is 2 feet longer than the height of the tree. Using the variable $x$ for the length of the wire, "
       "write the equation [ANS] and find x [ANS].",
       R"(["10^2 + (x-2)^2 = x^2", "26"])"},
      // decimals not allowed
      {"A tree is supported by a wire anchored in the ground 10 feet from its base. The wire is 2 feet longer "
       "than the height of the tree. Using the variable $x$ for the length of the wire, write the equation [ANS] "
       "and find x [ANS]. Decimals are not allowed.",
       R"(["10^2 + (x-2)^2 = x^2", "26"])"},
      // round
      {"A tree is supported by a wire anchored in the ground 10 feet from its base. The wire is 2 feet longer "
       "than the height of the tree. Using the variable $x$ for the length of the wire, write the equation [ANS] "
       "and find x [ANS]. Decimals are fine, round to the nearest foot.",
       R"(["10^2 + (x-2)^2 = x^2", "26"])"},
      // dash then height
      {"A tree is supported by a wire anchored in the ground 21 ft away; the wire is 7 ft longer than the height "
       "of the tree. using the variable $x$ for the wire length — height [ANS], x [ANS]",
       R"(["21^2 + (x-7)^2 = x^2", "35"])"},
      // x is height
      {"A tree is supported by a wire anchored in the ground 21 ft away; the wire is 7 ft longer than the height "
       "of the tree. using the variable $x$ for the tree height - equation [ANS], x [ANS]",
       R"(["21^2 + (x-7)^2 = x^2", "35"])"},
      // twice
      {"A tree is supported by a wire anchored in the ground 30 feet from the tree. As measured, the wire is "
       "10 feet longer than twice the height of the tree. Using the variable $x$ for the length of the wire, "
       "write the equation [ANS] and find x [ANS].",
       R"(["30^2 + (x-10)^2 = x^2", "50"])"},
      // slope
      {"A tree is supported by a wire anchored in the ground 30 feet from the tree. As measured along the slope, "
       "the wire is 10 feet longer than the height of the tree. Using the variable $x$ for the length of the "
       "wire, write the equation [ANS] and find x [ANS].",
       R"(["30^2 + (x-10)^2 = x^2", "50"])"},
      // stake
      {"A tree is supported by a wire... wire anchored in the ground 45 ft from a stake. The wire is 15 ft longer "
       "than the height of the tree. Using the variable $x$ for the length of the wire, write the equation [ANS] "
       "and find x [ANS].",
       R"(["45^2 + (x-15)^2 = x^2", "75"])"},
  });
}

// A fact told as noted or known, blanks bulleted, labelled with "=", after both asked, or in parts.
TEST(TreeHeldByWireWordings, DecidesOnFactsToldAsKnownAndBlanksAfterBothAsked) {
  // Lead-ins such as "Note that" and "Also," leave the fact behind them as it was, so the relation
  // is read as if they were absent: 24 and 12 give (576 + 144) / 24 = 30. "Decimal answers are OK"
  // stands beside a result that is a decimal, 14 and 7 giving 245 / 14 = 17.5, and asks for no
  // rounding. The stars at the line starts are list marks and not products, and the singular "1
  // yard" is the same unit as "5 yards", so 5 and 1 give 26 / 2 = 13.
  expect_decided({
      // note that
      {"A tree is supported by a wire anchored in the ground 12 ft from its base. Note that the wire is 6 ft "
       "longer than the height of the tree. Using the variable $x$ for the length of the wire, write the equation "
       "[ANS] and find x [ANS].",
       R"(["12^2 + (x-6)^2 = x^2", "15"])", {R"(["12^2 + (x-6)^2 = x^2", "16"])", R"(["12^2 + x^2 = (x+6)^2", "15"])"}},
      // star bullets
      {"A tree is supported by a wire anchored in the ground 20 m from its base. The wire is 10 m longer than "
       "the height of the tree. Using the variable $x$ for the length of the wire:\n* Equation: [ANS]\n* x = "
       "[ANS]",
       R"(["20^2 + (x-10)^2 = x^2", "25"])", {R"(["20^2 + (x-10)^2 = x^2", "26"])", R"(["20^2 + x^2 = (x+10)^2", "25"])"}},
      // decimal ok
      {"A tree is supported by a wire anchored in the ground 14 ft from its base; that wire is 7 ft longer than "
       "the height of the tree. Using the variable $x$ for the length of the wire, write the equation [ANS] "
       "and find x [ANS]. Decimal answers are OK.",
       R"(["14^2 + (x-7)^2 = x^2", "17.5"])", {R"(["14^2 + (x-7)^2 = x^2", "18.5"])", R"(["14^2 + x^2 = (x+7)^2", "17.5"])"}},
      // triangle made
      {"A right triangle is made by a tree, the ground and a wire. A tree is supported by a wire anchored in "
       "the ground 16 feet from its base. The wire is 8 feet longer than the height of the tree. Using the variable "
       "$x$ for the length of the wire, write the equation [ANS] and find x [ANS].",
       R"(["16^2 + (x-8)^2 = x^2", "20"])", {R"(["16^2 + (x-8)^2 = x^2", "21"])", R"(["16^2 + x^2 = (x+8)^2", "20"])"}},
      // parts
      {"A tree is supported by a wire anchored in the ground 5 yards from its base; the wire is 1 yard longer "
       "than the height of the tree. Let the variable $x$ represent the length of the wire. (a) Write the equation. "
       "[ANS] (b) Solve for x. [ANS]",
       R"(["5^2 + (x-1)^2 = x^2", "13"])", {R"(["5^2 + (x-1)^2 = x^2", "14"])", R"(["5^2 + x^2 = (x+1)^2", "13"])"}},
      // both then blanks
      {"A tree is supported by a wire anchored in the ground 18 ft from its base. The wire is 2 ft longer than "
       "the height of the tree. Using the variable $x$ for the length of the wire, write the equation and find "
       "x: [ANS], [ANS]",
       R"(["18^2 + (x-2)^2 = x^2", "82"])", {R"(["18^2 + (x-2)^2 = x^2", "83"])", R"(["18^2 + x^2 = (x+2)^2", "82"])"}},
      // also, what is
      {"A tree is supported by a wire anchored in the ground 24 m from its base. Also, the wire is 12 m longer "
       "than the height of the tree. With the variable $x$ as the length of the wire, what is the equation [ANS] "
       "and what is x [ANS]?",
       R"(["24^2 + (x-12)^2 = x^2", "30"])", {R"(["24^2 + (x-12)^2 = x^2", "31"])", R"(["24^2 + x^2 = (x+12)^2", "30"])"}},
      // equals labels
      {"A tree is supported by a wire anchored in the ground 4 ft from its base, and the wire is 2 ft longer "
       "than the height of the tree. Using the variable $x$ for the length of the wire:\nEquation = [ANS]\nx "
       "= [ANS]",
       R"(["4^2 + (x-2)^2 = x^2", "5"])", {R"(["4^2 + (x-2)^2 = x^2", "6"])", R"(["4^2 + x^2 = (x+2)^2", "5"])"}},
  });
}

// A fact told as known, blanks labelled after them and joined by "and".
TEST(TreeHeldByWireWordings, DecidesOnAFactToldAsKnown) {
  // Both rows use 12 and 6, so x is (144 + 36) / 12 = 15. The last wrong pair puts 15 beside 12^2
  // + x^2 = (x+6)^2, an equation whose own root is (144 - 36) / 12 = 9, the height of the tree.
  // The number is right and the equation is not, so the pair has to fail on its first entry. In
  // the second row the labels follow their blanks, "(equation)" and "(x)", and a label must be
  // tied to the blank before it, not to the one after.
  expect_decided({
      // a fact told as known
      {"A tree is supported by a wire anchored in the ground 12 feet from its base. It is known that the wire "
       "is 6 feet longer than the height of the tree. Using the variable $x$ for the length of the wire, write "
       "the equation [ANS] and find x [ANS].",
       R"(["12^2 + (x-6)^2 = x^2", "15"])", {R"(["12^2 + (x-6)^2 = x^2", "16"])", R"(["12^2 + x^2 = (x+6)^2", "15"])"}},
      // labels after blanks joined by and
      {"A tree is supported by a wire anchored in the ground 12 ft from its base. The wire is 6 ft longer than "
       "the height of the tree. Using the variable $x$ for the length of the wire: [ANS] (equation) and [ANS] "
       "(x).",
       R"(["12^2 + (x-6)^2 = x^2", "15"])", {R"(["12^2 + (x-6)^2 = x^2", "16"])", R"(["12^2 + x^2 = (x+6)^2", "15"])"}},
  });
}

// The height of the tree itself or of where the wire is attached, the unit named after x.
TEST(TreeHeldByWireWordings, DecidesOnTheTreeItselfAndTheUnitOfX) {
  // The formula needs the height at which the wire meets the tree, because that height is the
  // upright side of the triangle. "The height where it is attached to the tree" names that side
  // directly, so 5 and 1 give 26 / 2 = 13, and the wrong answer 12 is the side itself. This
  // differs from a wire tied to the middle of the tree but compared with the tree's full height,
  // which is withdrawn elsewhere. "(in feet)" after x is admitted because the distances are in
  // feet.
  expect_decided({
      // the tree itself, the unit after x
      {"A tree is supported by a wire anchored in the ground 12 feet from its base. The wire is 6 feet longer "
       "than the height of the tree itself. Using the variable $x$ (in feet) for the length of the wire, write "
       "the equation [ANS] and find x [ANS].",
       R"(["12^2 + (x-6)^2 = x^2", "15"])", {R"(["12^2 + (x-6)^2 = x^2", "16"])", R"(["12^2 + x^2 = (x+6)^2", "15"])"}},
      // the height where the wire meets the tree
      {"A tree is supported by a wire anchored in the ground 5 feet from the base of the tree. The wire is 1 foot "
       "longer than the height where it is attached to the tree. Using the variable $x$ for the length of the wire, "
       "write an equation [ANS] and find x [ANS].",
       R"(["5^2 + (x-1)^2 = x^2", "13"])", {R"(["5^2 + (x-1)^2 = x^2", "12"])", R"(["5^2 + x^2 = (x+1)^2", "13"])"}},
  });
}

// x in another unit than the distances, a height the tree does not have.
TEST(TreeHeldByWireWordings, WithdrawsOnAnotherUnitOfXOrAnotherHeight) {
  // In the first row the distances are in feet and x is in inches, so the wire's 15 feet would
  // have to be answered as 180, and the given pair is not what is asked. In the second the excess
  // is taken over more than the tree's height, by an amount the text does not give. The last two
  // spoil the attached height: one adds a further place, 2 feet below the top, and the other
  // attaches the wire to a pole, so the upright side is no longer the tree's.
  expect_withdrawn({
      // x in inches
      {"A tree is supported by a wire anchored in the ground 12 feet from its base. The wire is 6 feet longer "
       "than the height of the tree. Using the variable $x$ (in inches) for the length of the wire, write the "
       "equation [ANS] and find x [ANS].",
       R"(["12^2 + (x-6)^2 = x^2", "15"])"},
      // roots
      {"A tree is supported by a wire anchored in the ground 12 feet from its base. The wire is 6 feet longer "
       "than the height of the tree itself plus its roots. Using the variable $x$ for the length of the wire, "
       "write the equation [ANS] and find x [ANS].",
       R"(["12^2 + (x-6)^2 = x^2", "15"])"},
      // attached somewhere said otherwise
      {"A tree is supported by a wire anchored in the ground 5 feet from the base of the tree. The wire is 1 foot "
       "longer than the height where it is attached to the tree, 2 feet below the top. Using the variable $x$ for "
       "the length of the wire, write an equation [ANS] and find x [ANS].",
       R"(["5^2 + (x-1)^2 = x^2", "13"])"},
      {"A tree is supported by a wire anchored in the ground 5 feet from the base of the tree. The wire is 1 foot "
       "longer than the height where it is attached to the pole. Using the variable $x$ for the length of the wire, "
       "write an equation [ANS] and find x [ANS].",
       R"(["5^2 + (x-1)^2 = x^2", "13"])"},
  });
}

// The statement asked back with question marks, as a chat asks it.
TEST(TreeHeldByWireWordings, DecidesOnAStatementEndedByQuestionMarks) {
  // Punctuation must not turn a told fact into a question. The double question mark ends the
  // statement that the wire is 6 m longer, and only the part after it, with the two blanks, asks
  // for anything. With 12 and 6 the pair is (144 + 36) / 12 = 15, and the wrong ones are its
  // neighbour 16 and the equation written with x as the tree's height. The text also opens with
  // "so" and a small letter, and it joins both distances in one sentence with "and".
  expect_decided({
      {"so a tree is supported by a wire anchored in the ground 12 m from its base and the wire is 6 m longer than "
       "the height of the tree?? using the variable $x$ for the length of the wire, what's the equation [ANS] and x "
       "[ANS]",
       R"(["12^2 + (x-6)^2 = x^2","15"])", {R"(["12^2 + (x-6)^2 = x^2","16"])", R"(["12^2 + x^2 = (x+6)^2","15"])"}},
  });
}

// The equation and x asked with their blanks first, x named after the statement.
TEST(TreeHeldByWireWordings, DecidesWithTheBlanksAskedFirstAndXNamedLast) {
  // When the request opens the text, both blanks have gone by before the distances and the meaning
  // of x are known. The answers still follow the blanks, the equation first, so the whole text has
  // to be read before either entry is judged: 20 and 8 give 464 / 16 = 29. The second row keeps
  // the usual order and varies the grammar: "One tree", "9 meter" without its plural, and "the x".
  // Those slips leave the quantities alone, and 9 and 1 give 82 / 2 = 41.
  expect_decided({
      // question first
      {"Write the equation [ANS] and find x [ANS]. A tree is supported by a wire anchored in the ground 20 ft "
       "from its base. The wire is 8 ft longer than the height of the tree. Use the variable $x$ for the length "
       "of the wire.",
       R"(["20^2 + (x-8)^2 = x^2", "29"])", {R"(["20^2 + (x-8)^2 = x^2", "30"])", R"(["20^2 + x^2 = (x+8)^2", "29"])"}},
      // non-native
      {"One tree is supported by a wire anchored in the ground 9 meter from its base. The wire is 1 meter longer "
       "than the height of the tree. Using the variable $x$ for the length of the wire, please write the equation "
       "[ANS] and find the x [ANS].",
       R"(["9^2 + (x-1)^2 = x^2", "41"])", {R"(["9^2 + (x-1)^2 = x^2", "42"])", R"(["9^2 + x^2 = (x+1)^2", "41"])"}},
  });
}

// x named after the statement as the height of the tree.
TEST(TreeHeldByWireWordings, WithdrawsOnXNamedLastAsAnotherLength) {
  // The text is the question-first row of the deciding test above with its last words changed from
  // the wire to the tree. If x is the height, the right equation is 20^2 + x^2 = (x+8)^2 and its
  // root is (400 - 64) / 16 = 21, not 29. The pair offered fits the wire, so a reader that fixed
  // the meaning of x before reaching the last sentence would pass a wrong answer. A name given
  // after the blanks has to count as much as one given before them.
  expect_withdrawn({
      // x the height, question first
      {"Write the equation [ANS] and find x [ANS]. A tree is supported by a wire anchored in the ground 20 ft "
       "from its base. The wire is 8 ft longer than the height of the tree. Use the variable $x$ for the height "
       "of the tree.",
       R"(["20^2 + (x-8)^2 = x^2", "29"])"},
  });
}

// The two blanks in a table under the equation and x; under x first, the
// order is another.
TEST(TreeHeldByWireWordings, DecidesOnBlanksTabledUnderTheEquationAndX) {
  // The table lies flat in the text as lines of bars: a row of heads, a row of dashes and a row
  // with the blanks. A blank takes its meaning from the head in the same column, so the first is
  // the equation and the second is x. The sentence above the table asks for the same two in the
  // same order, and the two sources agree. With 12 and 6 the pair is (144 + 36) / 12 = 15, judged
  // like any other.
  expect_decided({
      {"A tree is supported by a wire anchored in the ground 12 ft from its base. The wire is 6 ft longer than the "
       "height of the tree. Using the variable $x$ for the length of the wire, write the equation and find x.\n| "
       "equation | x |\n|---|---|\n| [ANS] | [ANS] |",
       R"(["12^2 + (x-6)^2 = x^2","15"])", {R"(["12^2 + (x-6)^2 = x^2","16"])", R"(["12^2 + x^2 = (x+6)^2","15"])"}},
  });
  // Only the heads trade places here, while the sentence above the table still asks for the
  // equation first. The blanks now stand under x and then the equation, yet the pair offered lists
  // the equation first. Sentence and table disagree about the order, so there is no one reading to
  // judge by, and the row expects no verdict although 15 is the right length. Keeping this case
  // beside the accepted one shows that the heads have to be compared with the order of the
  // answers.
  expect_withdrawn({
      {"A tree is supported by a wire anchored in the ground 12 ft from its base. The wire is 6 ft longer than the "
       "height of the tree. Using the variable $x$ for the length of the wire, write the equation and find x.\n| x "
       "| equation |\n|---|---|\n| [ANS] | [ANS] |",
       R"(["12^2 + (x-6)^2 = x^2","15"])"},
  });
}

// The wire's lower end anchored, "at" before the distance, the base or the
// tree named without an article, the equation's blank labelled "eq".
TEST(TreeHeldByWireWordings, DecidesOnTheWiresLowerEndAndShorthandsOfTheBase) {
  // A wire told in two steps, first as holding the tree and then by its lower end, is still one
  // wire: "Its lower end" points back to the wire just named, and the end in the ground is the one
  // the base distance is measured to. Shorthand such as "from tree" and "height of tree" drops the
  // article without changing the thing meant. The distances give (144 + 36) / 12 = 15, (64 + 16) /
  // 8 = 10 and (81 + 9) / 6 = 15, so "at" and "far from" add nothing to the numbers.
  expect_decided({
      {"One tree is supported by a wire. Its lower end is anchored in the ground at 12 ft away from the tree, and "
       "this wire is 6 ft longer than the height of the tree. Let the variable $x$ be the length of the wire. "
       "Equation: [ANS] x = [ANS]",
       R"(["12^2 + (x-6)^2 = x^2","15"])", {R"(["12^2 + (x-6)^2 = x^2","16"])", R"(["12^2 + x^2 = (x+6)^2","15"])"}},
      {"A tree is supported by a wire whose bottom end is anchored in the ground 8 m far from the trunk. The wire "
       "is 4 m longer than the height of the tree. Using the variable $x$ for the length of the wire, write an "
       "equation [ANS] and find x [ANS]",
       R"(["8^2 + (x-4)^2 = x^2","10"])", {R"(["8^2 + (x-4)^2 = x^2","11"])", R"(["8^2 + x^2 = (x+4)^2","10"])"}},
      {"tree is supported by a wire; wire anchored in the ground at 9 ft from tree; wire is 3 ft longer than the "
       "height of tree. variable $x$ = wire length.\neq: [ANS]   x: [ANS]",
       R"(["9^2 + (x-3)^2 = x^2","15"])", {R"(["9^2 + (x-3)^2 = x^2","16"])", R"(["9^2 + x^2 = (x+3)^2","15"])"}},
  });
}

// Another end of the wire, or a distance not along the ground from the base.
TEST(TreeHeldByWireWordings, WithdrawsOnAnotherEndOrADistanceNotFromTheBase) {
  // The numbers 6 and 3 and the pair with (36 + 9) / 6 = 7.5 stay the same in every row, so only
  // the telling of the anchor, or of the last blank, is on trial. An upper end in the ground, a
  // point above the base, the tree's top, its shadow, or the end of a rope each breaks the
  // triangle with the base as its level side. In the last row the statement is sound but the
  // second blank is the height, which would be 7.5 - 3 = 4.5.
  expect_withdrawn({
      {"A tree is supported by a wire. Its upper end is anchored in the ground 6 m from the trunk. The wire is 3 m "
       "longer than the height of the tree. Let the variable $x$ be the length of the wire. Equation: [ANS] x = "
       "[ANS]",
       R"(["6^2 + (x-3)^2 = x^2","7.5"])"},
      {"A tree is supported by a wire whose upper end is anchored in the ground 6 m from the trunk. The wire is 3 m "
       "longer than the height of the tree. Let the variable $x$ be the length of the wire. Equation: [ANS] x = "
       "[ANS]",
       R"(["6^2 + (x-3)^2 = x^2","7.5"])"},
      {"A tree is supported by a wire anchored in the ground at 6 m above its base. The wire is 3 m longer than the "
       "height of the tree. Let the variable $x$ be the length of the wire. Equation: [ANS] x = [ANS]",
       R"(["6^2 + (x-3)^2 = x^2","7.5"])"},
      {"A tree is supported by a wire anchored in the ground at 6 m far from tree top. The wire is 3 m longer than "
       "the height of the tree. Let the variable $x$ be the length of the wire. Equation: [ANS] x = [ANS]",
       R"(["6^2 + (x-3)^2 = x^2","7.5"])"},
      {"A tree is supported by a wire anchored in the ground 6 m from tree shadow. The wire is 3 m longer than the "
       "height of the tree. Let the variable $x$ be the length of the wire. Equation: [ANS] x = [ANS]",
       R"(["6^2 + (x-3)^2 = x^2","7.5"])"},
      {"A tree is supported by a wire. The lower end of the rope is anchored in the ground 6 m from the trunk. The "
       "wire is 3 m longer than the height of the tree. Let the variable $x$ be the length of the wire. Equation: "
       "[ANS] x = [ANS]",
       R"(["6^2 + (x-3)^2 = x^2","7.5"])"},
      {"A tree is supported by a wire anchored in the ground 6 m from the trunk. The wire is 3 m longer than the "
       "height of the tree. Let the variable $x$ be the length of the wire. eq: [ANS] height: [ANS]",
       R"(["6^2 + (x-3)^2 = x^2","7.5"])"},
  });
}

// x asked before the statement, or named before it with the model asked;
// the blanks labelled after it. The wire told first is longer than "a
// tree", then "the tree".
TEST(TreeHeldByWireWordings, DecidesWithXAskedOrNamedBeforeTheStatement) {
  // In the first row x is asked twice, by the opening question and by the label at the last blank,
  // yet there is only one blank for it. The labels settle the order of the answers, so the early
  // question must not be taken as asking x before the equation. In the second row the wire is
  // compared with "a tree" before that tree is introduced, and "the tree" that follows ties the
  // two clauses to one tree. The results are 68 / 4 = 17 and 26 / 2 = 13.
  expect_decided({
      {"How long is the wire? A young tree is supported by a wire anchored in the ground 8 ft from the trunk; the "
       "wire is 2 ft longer than the height of the tree. Let the variable $x$ be the wire's length. Equation [ANS] "
       "; x = [ANS]",
       R"(["8^2 + (x-2)^2 = x^2","17"])", {R"(["8^2 + (x-2)^2 = x^2","18"])", R"(["8^2 + x^2 = (x+2)^2","17"])"}},
      {"Using the variable $x$ for the length of the wire, model this situation: the wire is 1 yd longer than the "
       "height of a tree, and the tree is supported by a wire anchored in the ground 5 yd from its base.\nEquation: "
       "[ANS]\nWire length: [ANS]",
       R"(["5^2 + (x-1)^2 = x^2","13"])", {R"(["5^2 + (x-1)^2 = x^2","14"])", R"(["5^2 + x^2 = (x+1)^2","13"])"}},
  });
}

// Another length asked first, another unit, another tree, or another
// model asked.
TEST(TreeHeldByWireWordings, WithdrawsWhereWhatIsAskedOrNamedFirstIsAnother) {
  // Here an early question or name cannot be squared with the blanks that follow. "How tall is the
  // tree?" wants 20 - 4 = 16 while the label says x, and "in inches" would want 240 where the
  // distances give 20 feet. With "a nearby tree" or "another tree" the excess belongs to one tree
  // and the anchor to a different one, so 9 and 3 do not describe the same triangle and 15 is not
  // its wire. A wire made 2 ft shorter changes the relation itself.
  expect_withdrawn({
      {"How tall is the tree? A tree is supported by a wire anchored in the ground 12 ft from its base. The wire is "
       "4 ft longer than the height of the tree. Use the variable $x$ for the length of the wire.\nEquation: "
       "[ANS]\nx = [ANS]",
       R"(["12^2 + (x-4)^2 = x^2","20"])"},
      {"How long is the wire in inches? A tree is supported by a wire anchored in the ground 12 ft from its base. "
       "The wire is 4 ft longer than the height of the tree. Use the variable $x$ for the length of the "
       "wire.\nEquation: [ANS]\nx = [ANS]",
       R"(["12^2 + (x-4)^2 = x^2","20"])"},
      {"How long is the other wire? A tree is supported by a wire anchored in the ground 12 ft from its base. The "
       "wire is 4 ft longer than the height of the tree. Use the variable $x$ for the length of the "
       "wire.\nEquation: [ANS]\nx = [ANS]",
       R"(["12^2 + (x-4)^2 = x^2","20"])"},
      {"With the variable $x$ for the wire's length, model this: the wire is 3 ft longer than the height of a tree, "
       "and a nearby tree is supported by a wire anchored in the ground 9 ft from its base. Equation: [ANS] x = "
       "[ANS]",
       R"(["9^2 + (x-3)^2 = x^2","15"])"},
      {"With the variable $x$ for the wire's length, model this: the wire is 3 ft longer than the height of a tree, "
       "and another tree is supported by a wire anchored in the ground 9 ft from its base. Equation: [ANS] x = "
       "[ANS]",
       R"(["9^2 + (x-3)^2 = x^2","15"])"},
      {"With the variable $x$ for the wire's length, find the height of the tree: the wire is 3 ft longer than the "
       "height of a tree, and the tree is supported by a wire anchored in the ground 9 ft from its base. Equation: "
       "[ANS] x = [ANS]",
       R"(["9^2 + (x-3)^2 = x^2","15"])"},
      {"With the variable $x$ for the wire's length, model this with the wire 2 ft shorter: the wire is 3 ft longer "
       "than the height of a tree, and the tree is supported by a wire anchored in the ground 9 ft from its base. "
       "Equation: [ANS] x = [ANS]",
       R"(["9^2 + (x-3)^2 = x^2","15"])"},
  });
}

// A tree said to stand upright ("a vertical tree"), slips in how the wire is
// anchored ("the wire gets anchored", "a wire which one end is anchored"),
// the quantities related, and the task asked before the statement, x named in
// it or after it.
TEST(TreeHeldByWireWordings, DecidesForAnUprightTreeSlipsOfTheAnchoringAndTheTaskBeforeTheStatement) {
  // The second wrong pair in each row swaps base and excess and is then solved correctly for that
  // swap: 4^2 + (x-12)^2 = x^2 has the root (16 + 144) / 24 = 6.66667. Such an answer agrees with
  // itself, so checking only that the number solves the written equation would let it through; the
  // equation has to be held against the text. The raw strings carry the delimiter j, so that a
  // closing parenthesis followed by a quote inside them would not end the literal.
  expect_decided({
      {"An upright tree is supported by a wire anchored in the ground 12 feet from its base. The wire is 4 "
       "feet longer than the height of the tree. Using the variable $x$ for the length of the wire, write an "
       "equation [ANS] and solve it, x = [ANS].",
       R"j(["12^2 + (x-4)^2 = x^2", "20"])j", {R"j(["12^2 + (x-4)^2 = x^2", "21"])j", R"j(["4^2 + (x-12)^2 = x^2", "6.66667"])j"}},
      {"A vertical palm tree is supported by a wire, which is anchored in the ground at a point 9 metres "
       "from the foot of the tree. The wire is 3 metres longer than the height of the tree. Let the variable "
       "$x$ denote the length of the wire. (a) Write an equation relating the quantities: [ANS] (b) Find the "
       "length of the wire: [ANS]",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j", {R"j(["9^2 + (x-3)^2 = x^2", "16"])j", R"j(["3^2 + (x-9)^2 = x^2", "5"])j"}},
      {"One tree is supported by a wire, the wire gets anchored in the ground at 8 meters from tree. The "
       "wire is 4 meters longer than the height of tree. With variable $x$ as wire length, write the "
       "equation [ANS] and solve it [ANS].",
       R"j(["8^2 + (x-4)^2 = x^2", "10"])j", {R"j(["8^2 + (x-4)^2 = x^2", "11"])j", R"j(["4^2 + (x-8)^2 = x^2", "5"])j"}},
      {"A tree is supported by a wire which one end is anchored in the ground at 20 feet from the tree. This "
       "wire is 8 feet longer than the height of the tree. With variable $x$ as length of wire, make the "
       "equation [ANS] and solve it, x = [ANS].",
       R"j(["20^2 + (x-8)^2 = x^2", "29"])j", {R"j(["20^2 + (x-8)^2 = x^2", "30"])j", R"j(["8^2 + (x-20)^2 = x^2", "11.6"])j"}},
      {"Which equation [ANS] describes this, and how long is the wire [ANS]? Use the variable $x$ for the "
       "length of the wire. A tree is supported by a wire anchored in the ground 12 feet from it, and the "
       "wire is 6 feet longer than the height of the tree.",
       R"j(["12^2 + (x-6)^2 = x^2", "15"])j", {R"j(["12^2 + (x-6)^2 = x^2", "16"])j", R"j(["6^2 + (x-12)^2 = x^2", "7.5"])j"}},
      {"Form an equation in the variable $x$ (the length of the wire) and solve it: [ANS]; x = [ANS]. A "
       "young tree is supported by a wire that is anchored in the ground 16 m from the trunk, and the wire "
       "is 8 m longer than the height of the tree.",
       R"j(["16^2 + (x-8)^2 = x^2", "20"])j", {R"j(["16^2 + (x-8)^2 = x^2", "21"])j", R"j(["8^2 + (x-16)^2 = x^2", "10"])j"}},
  });
}

// Another thing the wire is anchored from or the tree measured against, a
// leaning tree, a shorter wire, the wire's other end, x named as the tree's
// height or not at all, or another value asked.
TEST(TreeHeldByWireWordings, WithdrawsWhereTheseWaysNameAnotherThingOrAskAnotherValue) {
  // Row by row one noun or one relation of an accepted text is replaced: the foot of a pole, the
  // height of a pole, "shorter" for "longer", the other end, or the tree's height for x. One row
  // leaves x unnamed altogether, so nothing says which length the root should be. Another puts "in
  // feet" after distances told in metres. A further question at the very end, "Then find the
  // height of the tree", also counts, although both blanks were filled long before it: the text
  // asks for more than the pair answers.
  expect_withdrawn({
      {"A vertical tree is supported by a wire, which is anchored in the ground at a point 9 metres from the "
       "foot of the pole. The wire is 3 metres longer than the height of the tree. Let the variable $x$ "
       "denote the length of the wire. (a) Write an equation relating the quantities: [ANS] (b) Find the "
       "length of the wire: [ANS]",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
      {"An upright tree is supported by a wire anchored in the ground 12 feet from its base. The wire is 4 "
       "feet longer than the height of the pole. Using the variable $x$ for the length of the wire, write an "
       "equation [ANS] and solve it, x = [ANS].",
       R"j(["12^2 + (x-4)^2 = x^2", "20"])j"},
      {"A leaning tree is supported by a wire anchored in the ground 12 feet from its base. The wire is 4 "
       "feet longer than the height of the tree. Using the variable $x$ for the length of the wire, write an "
       "equation [ANS] and solve it, x = [ANS].",
       R"j(["12^2 + (x-4)^2 = x^2", "20"])j"},
      {"One tree is supported by a wire, the wire gets anchored in the ground at 8 meters from tree. The "
       "wire is 4 meters shorter than the height of tree. With variable $x$ as wire length, write the "
       "equation [ANS] and solve it [ANS].",
       R"j(["8^2 + (x-4)^2 = x^2", "10"])j"},
      {"A tree is supported by a wire which one end is anchored in the ground at 20 feet from the tree. This "
       "wire is 8 feet longer than the height of the tree. With variable $x$ as height of tree, make the "
       "equation [ANS] and solve it, x = [ANS].",
       R"j(["20^2 + (x-8)^2 = x^2", "29"])j"},
      {"A tree is supported by a wire which other end is anchored in the ground at 20 feet from the tree. "
       "This wire is 8 feet longer than the height of the tree. With variable $x$ as length of wire, make "
       "the equation [ANS] and solve it, x = [ANS].",
       R"j(["20^2 + (x-8)^2 = x^2", "29"])j"},
      {"Which equation [ANS] describes this, and how long is the wire [ANS]? Use the variable $x$ for the "
       "height of the tree. A tree is supported by a wire anchored in the ground 12 feet from it, and the "
       "wire is 6 feet longer than the height of the tree.",
       R"j(["12^2 + (x-6)^2 = x^2", "15"])j"},
      {"Which equation [ANS] describes this, and how tall is the tree [ANS]? Use the variable $x$ for the "
       "length of the wire. A tree is supported by a wire anchored in the ground 12 feet from it, and the "
       "wire is 6 feet longer than the height of the tree.",
       R"j(["12^2 + (x-6)^2 = x^2", "15"])j"},
      {"Which equation [ANS] describes the tree, and how long is the wire [ANS]? Use the variable $x$ for "
       "the length of the wire. A tree is supported by a wire anchored in the ground 12 feet from it, and "
       "the wire is 6 feet longer than the height of the tree.",
       R"j(["12^2 + (x-6)^2 = x^2", "15"])j"},
      {"Form an equation in the variable $x$ (the length of the wire) and solve it: [ANS]; x = [ANS]. A "
       "young tree is supported by a wire that is anchored in the ground 16 m from the trunk, and the wire "
       "is 8 m longer than the height of the tree. Then find the height of the tree.",
       R"j(["16^2 + (x-8)^2 = x^2", "20"])j"},
      {"Form an equation in the variable $x$ (the height of the tree) and solve it: [ANS]; x = [ANS]. A "
       "young tree is supported by a wire that is anchored in the ground 16 m from the trunk, and the wire "
       "is 8 m longer than the height of the tree.",
       R"j(["16^2 + (x-8)^2 = x^2", "20"])j"},
      {"Form an equation and solve it: [ANS]; x = [ANS]. A young tree is supported by a wire that is "
       "anchored in the ground 16 m from the trunk, and the wire is 8 m longer than the height of the tree.",
       R"j(["16^2 + (x-8)^2 = x^2", "20"])j"},
      {"Form an equation in the variable $x$ (the length of the wire) and solve it: [ANS]; x = [ANS]. A "
       "young tree is supported by a wire that is anchored in the ground 16 m from the trunk, and the wire "
       "is 8 m longer than the height of the tree, in feet.",
       R"j(["16^2 + (x-8)^2 = x^2", "20"])j"},
  });
}

// x introduced as the wire's length ("Introduce the variable x for the length
// of the wire").
TEST(TreeHeldByWireWordings, DecidesWhereTheVariableIsIntroduced) {
  // "Introduce the variable $x$ for the length of the wire" gives the naming a sentence of its
  // own, apart from the request that follows, so the meaning of x has to be carried over to "Write
  // an equation" and "solve it". With 12 and 4 the pair is (144 + 16) / 8 = 20, the sides being
  // 12, 16 and 20. Of the wrong pairs, one has 21 beside the right equation, and the other swaps
  // the two distances and gives that swap's own root, 160 / 24 = 6.66667.
  expect_decided({
      {"A tree is supported by a wire anchored in the ground 12 feet from its base. The wire is 4 feet "
       "longer than the height of the tree. Introduce the variable $x$ for the length of the wire. Write an "
       "equation [ANS] and solve it [ANS].",
       R"j(["12^2 + (x-4)^2 = x^2", "20"])j",
       {R"j(["12^2 + (x-4)^2 = x^2", "21"])j",
        R"j(["4^2 + (x-12)^2 = x^2", "6.66667"])j"}},
  });
}

// x introduced as the tree's height or as half the wire's length.
TEST(TreeHeldByWireWordings, WithdrawsWhereTheVariableIntroducedIsAnotherLength) {
  // Both texts differ from the accepted one in what x is introduced for, and both would have other
  // answers. As the tree's height x is 16, with 12^2 + x^2 = (x+4)^2. As half the wire's length it
  // satisfies 12^2 + (2x-4)^2 = (2x)^2, whose root is 10. The pair offered, with 20, fits neither.
  // The word "half" stands before "the length of the wire", so finding that phrase behind "for" is
  // not enough to take x as the wire.
  expect_withdrawn({
      {"A tree is supported by a wire anchored in the ground 12 feet from its base. The wire is 4 feet "
       "longer than the height of the tree. Introduce the variable $x$ for the height of the tree. Write an "
       "equation [ANS] and solve it [ANS].",
       R"j(["12^2 + (x-4)^2 = x^2", "20"])j"},
      {"A tree is supported by a wire anchored in the ground 12 feet from its base. The wire is 4 feet "
       "longer than the height of the tree. Introduce the variable $x$ for half the length of the wire. "
       "Write an equation [ANS] and solve it [ANS].",
       R"j(["12^2 + (x-4)^2 = x^2", "20"])j"},
  });
}

// The equation and x asked first, the statement as their condition ("..., if
// a tree is supported by ...?"), x named after it and the blanks labelled.
TEST(TreeHeldByWireWordings, DecidesWhereTheTwoAreAskedIfTheStatementHolds) {
  // After "if" or "given that" the distances are still told as facts, so the relation is read from
  // the condition just as from a plain sentence. In the first row the whole condition ends with a
  // question mark that belongs to the question before it. The labels "Equation" and "length" or
  // "x" then tie the blanks to the two things asked. The results are 160 / 8 = 20 and 68 / 4 = 17,
  // and the swapped equations carry their own roots, 160 / 24 = 6.66667 and 68 / 16 = 4.25.
  expect_decided({
      {"Which equation describes this, and what is the length of the wire, if a tree is supported by a wire "
       "anchored in the ground 12 feet from its base and the wire is 4 feet longer than the height of the "
       "tree? Use the variable $x$ for the length of the wire. Equation [ANS]; length [ANS]",
       R"j(["12^2 + (x-4)^2 = x^2", "20"])j",
       {R"j(["12^2 + (x-4)^2 = x^2", "21"])j",
        R"j(["4^2 + (x-12)^2 = x^2", "6.66667"])j"}},
      {"Write an equation and solve it, given that a tree is supported by a wire anchored in the ground 8 m "
       "from the tree, and the wire is 2 m longer than the height of the tree. Let the variable $x$ be the "
       "length of the wire. Equation: [ANS] x = [ANS]",
       R"j(["8^2 + (x-2)^2 = x^2", "17"])j",
       {R"j(["8^2 + (x-2)^2 = x^2", "18"])j",
        R"j(["2^2 + (x-8)^2 = x^2", "4.25"])j"}},
  });
}

// x named as the tree's height, the tree's height asked or labelled, a
// shorter wire, another joining word, or the blanks labelled in another
// order.
TEST(TreeHeldByWireWordings, WithdrawsWhereTheConditionTheNameOrTheLabelsChange) {
  // "Unless" turns the condition round, so what follows it is no longer a fact to compute from,
  // though the sentence is otherwise word for word the accepted one. "4 feet shorter" would lead
  // to x = (144 + 16) / -8 = -20, which is no length. In the third row question and label
  // disagree: the length is asked, but the last blank is marked as the height, 16. In the last row
  // the labels put x first while the pair lists the equation first, so each entry would fall on
  // the wrong blank.
  expect_withdrawn({
      {"Which equation describes this, and what is the length of the wire, if a tree is supported by a wire "
       "anchored in the ground 12 feet from its base and the wire is 4 feet longer than the height of the "
       "tree? Use the variable $x$ for the height of the tree. Equation [ANS]; length [ANS]",
       R"j(["12^2 + (x-4)^2 = x^2", "20"])j"},
      {"Which equation describes this, and how tall is the tree, if a tree is supported by a wire anchored "
       "in the ground 12 feet from its base and the wire is 4 feet longer than the height of the tree? Use "
       "the variable $x$ for the length of the wire. Equation [ANS]; height [ANS]",
       R"j(["12^2 + (x-4)^2 = x^2", "20"])j"},
      {"Which equation describes this, and what is the length of the wire, if a tree is supported by a wire "
       "anchored in the ground 12 feet from its base and the wire is 4 feet longer than the height of the "
       "tree? Use the variable $x$ for the length of the wire. Equation [ANS]; height [ANS]",
       R"j(["12^2 + (x-4)^2 = x^2", "20"])j"},
      {"Which equation describes this, and what is the length of the wire, if a tree is supported by a wire "
       "anchored in the ground 12 feet from its base and the wire is 4 feet shorter than the height of the "
       "tree? Use the variable $x$ for the length of the wire. Equation [ANS]; length [ANS]",
       R"j(["12^2 + (x-4)^2 = x^2", "20"])j"},
      {"Which equation describes this, and what is the length of the wire, unless a tree is supported by a "
       "wire anchored in the ground 12 feet from its base and the wire is 4 feet longer than the height of "
       "the tree? Use the variable $x$ for the length of the wire. Equation [ANS]; length [ANS]",
       R"j(["12^2 + (x-4)^2 = x^2", "20"])j"},
      {"Write an equation and solve it, given that a tree is supported by a wire anchored in the ground 8 m "
       "from the tree, and the wire is 2 m longer than the height of the tree. Let the variable $x$ be the "
       "length of the wire. x = [ANS] Equation: [ANS]",
       R"j(["8^2 + (x-2)^2 = x^2", "17"])j"},
  });
}

// Sentence order is free as long as each distance stays tied to its own object. Here the excess
// may be told before the anchor, and a later "it is anchored" or "the wire is anchored" has to go
// back to the wire of the sentence before. A reader that took the first number as the base would
// mix up the two lengths: with 2 yards told first and 8 yards last, the base is 8 and the excess
// is 2, which the wrong pairs with swapped distances are there to catch.
TEST(TreeHeldByWireWordings, DecidesWhereTheAnchorIsToldLastOrTheRelationIsACondition) {
  // The swapped pairs here keep the right number: 2^2 + (x-8)^2 = x^2 is put beside 17, although
  // its own root is 68 / 16 = 4.25. Such a pair must fail on the equation, since the number alone
  // would pass. "If the wire is 8 feet longer" states the relation, and the request follows in the
  // same sentence, with x named in the middle of it. "Model the situation" asks for the equation
  // without using that word, and the blank after the colon is where it goes.
  expect_decided({
      // Where the wire is anchored told last, the relation first or as a condition, a
      // place without a comma, and the equation asked as a model of the situation.
      {"A tree is supported by a wire. The wire is 2 yards longer than the height of the tree, and it is "
       "anchored in the ground 8 yards from its base. Using the variable $x$ for the length of the wire, "
       "write an equation [ANS] and find x = [ANS].",
       R"j(["8^2 + (x-2)^2 = x^2", "17"])j",
       {R"j(["8^2 + (x-2)^2 = x^2", "18"])j",
        R"j(["2^2 + (x-8)^2 = x^2", "17"])j"}},
      {"A tall tree is supported by a wire, which is 4 ft longer than the height of the tree, and the wire "
       "is anchored in the ground 12 ft from the trunk. Let the variable $x$ be the length of the wire. "
       "Equation: [ANS] x = [ANS]",
       R"j(["12^2 + (x-4)^2 = x^2", "20"])j",
       {R"j(["12^2 + (x-4)^2 = x^2", "21"])j",
        R"j(["4^2 + (x-12)^2 = x^2", "20"])j"}},
      {"The wire is 5 m longer than the height of the tree it holds: a tree is supported by a wire anchored "
       "in the ground 15 m from its base. With the variable $x$ for the length of the wire, write an "
       "equation [ANS] and find x = [ANS].",
       R"j(["15^2 + (x-5)^2 = x^2", "25"])j",
       {R"j(["15^2 + (x-5)^2 = x^2", "26"])j",
        R"j(["5^2 + (x-15)^2 = x^2", "25"])j"}},
      {"A tree is supported by a wire anchored in the ground 16 feet from the tree. If the wire is 8 feet "
       "longer than the height of the tree, write an equation in the variable $x$, the length of the wire "
       "[ANS], and find x [ANS].",
       R"j(["16^2 + (x-8)^2 = x^2", "20"])j",
       {R"j(["16^2 + (x-8)^2 = x^2", "21"])j",
        R"j(["8^2 + (x-16)^2 = x^2", "20"])j"}},
      {"Behind the school a tree is supported by a wire anchored in the ground 9 m from its base. The wire "
       "is 3 m longer than the height of the tree. Using the variable $x$ for the length of the wire, write "
       "an equation [ANS] and find x = [ANS].",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j",
       {R"j(["9^2 + (x-3)^2 = x^2", "16"])j",
        R"j(["3^2 + (x-9)^2 = x^2", "15"])j"}},
      {"A tree is supported by a wire anchored in the ground 10 feet from its base. The wire is 2 feet "
       "longer than the height of the tree. Model the situation with the variable $x$ standing for the "
       "length of the wire: [ANS]. Then x = [ANS]",
       R"j(["10^2 + (x-2)^2 = x^2", "26"])j",
       {R"j(["10^2 + (x-2)^2 = x^2", "27"])j",
        R"j(["2^2 + (x-10)^2 = x^2", "26"])j"}},
  });
}

// Conditions are admitted in the table before this one, so the point here is which conditions are
// not. "If the wire were 3 m longer" speaks of a case that is not so, "Even if" sets the request
// against the condition, and "If not" denies it; in none of them is the 3 m a plain fact. The same
// care goes for "it is anchored": with "another wire" or "a second wire" in its place, the two
// distances no longer belong to one wire and the triangle falls apart.
TEST(TreeHeldByWireWordings, WithdrawsWhereTheAnchorTheConditionOrTheModelSaySomethingElse) {
  // The rows hold on to 9 and 3 and to the pair with (81 + 9) / 6 = 15, so a verdict on any of
  // them would show that its odd words were skipped. Some of those words stand at the very end of
  // a sentence that is otherwise accepted, as "on a slope" or "then cut". Others stand where an
  // opening place is admitted: "Behind the school a tree" is decided, while "On a slope a tree",
  // "Halfway up a tree a tree" and "After 3 years a tree" are not.
  expect_withdrawn({
      // Another place, wire, tree or length; a condition otherwise; a slope; another model.
      {"A tree is supported by a wire. The wire is 3 m longer than the height of the tree, and it is "
       "anchored in the ground 9 m from the fence. Using the variable $x$ for the length of the wire, write "
       "an equation [ANS] and find x = [ANS].",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
      {"A tree is supported by a wire. The wire is 3 m longer than the height of the tree, and another wire "
       "is anchored in the ground 9 m from the tree. Using the variable $x$ for the length of the wire, "
       "write an equation [ANS] and find x = [ANS].",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
      {"A tree is supported by a wire. The wire is 3 m longer than the height of the tree, and it is "
       "anchored in the ground 9 m from the tree's shadow. Using the variable $x$ for the length of the "
       "wire, write an equation [ANS] and find x = [ANS].",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
      {"A tree is supported by a wire. The wire is 3 m longer than the height of the tree, and it is "
       "anchored in the ground 9 m from the tree on a slope. Using the variable $x$ for the length of the "
       "wire, write an equation [ANS] and find x = [ANS].",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
      {"A tree is supported by a wire. The wire is 3 m longer than the height of the tree, and then it is "
       "anchored in the ground 9 m from the tree. Using the variable $x$ for the length of the wire, write "
       "an equation [ANS] and find x = [ANS].",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
      {"A tree is supported by a wire. If the wire were 3 m longer than the height of the tree, it would be "
       "anchored in the ground 9 m from the tree. Using the variable $x$ for the length of the wire, write "
       "an equation [ANS] and find x = [ANS].",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
      {"A tree is supported by a wire anchored in the ground 9 m from the tree. Even if the wire is 3 m "
       "longer than the height of the tree, write an equation in the variable $x$, the length of the wire "
       "[ANS], and find x [ANS].",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
      {"A tree is supported by a wire anchored in the ground 9 m from the tree. If not the wire is 3 m "
       "longer than the height of the tree, write an equation in the variable $x$, the length of the wire "
       "[ANS], and find x [ANS].",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
      {"The wire is 3 m longer than the height of the tree it holds: the tree is supported by a second wire "
       "anchored in the ground 9 m away. Using the variable $x$ for the length of the wire, write an "
       "equation [ANS] and find x = [ANS].",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
      {"The wire is 3 m longer than the height of the tree it holds: the tree is supported by a wire "
       "anchored in the ground 9 m away, then cut. Using the variable $x$ for the length of the wire, write "
       "an equation [ANS] and find x = [ANS].",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
      {"On a slope a tree is supported by a wire anchored in the ground 9 m from its base. The wire is 3 m "
       "longer than the height of the tree. Using the variable $x$ for the length of the wire, write an "
       "equation [ANS] and find x = [ANS].",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
      {"Halfway up a tree a tree is supported by a wire anchored in the ground 9 m from its base. The wire "
       "is 3 m longer than the height of the tree. Using the variable $x$ for the length of the wire, write "
       "an equation [ANS] and find x = [ANS].",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
      {"After 3 years a tree is supported by a wire anchored in the ground 9 m from its base. The wire is 3 "
       "m longer than the height of the tree. Using the variable $x$ for the length of the wire, write an "
       "equation [ANS] and find x = [ANS].",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
      {"A tree is supported by a wire anchored in the ground 9 m from its base. The wire is 3 m longer than "
       "the height of the tree. Model the shadow situation with the variable $x$ for the length of the "
       "wire: [ANS]. Then find x: [ANS]",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
      {"A tree is supported by a wire anchored in the ground 9 m from its base. The wire is 3 m longer than "
       "the height of the tree. Model the situation in a year with the variable $x$ for the length of the "
       "wire: [ANS]. Then find x: [ANS]",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
      {"A tree is supported by a wire anchored in the ground 9 m from its base. The wire is 3 m longer than "
       "the height of the tree. With the variable $x$ standing for the height of the tree, model the "
       "situation: [ANS]. Then find x: [ANS]",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
  });
}

// Notes taken in shorthand break a sentence where plain prose would not. "anchored in the ground
// 16 ft from base." has no subject of its own, and it is taken to speak of the wire because the
// words just before it end with the wire. A dash in the same place does the same work. Naming the
// Pythagorean theorem as the source of the equation changes nothing either, since that theorem is
// where b^2 + (x-d)^2 = x^2 comes from.
TEST(TreeHeldByWireWordings, DecidesWhereTheAnchorIsANoteOrTheEquationsSourceIsNamed) {
  // The three results are (256 + 64) / 16 = 20, (64 + 4) / 4 = 17 and (225 + 25) / 10 = 25. In the
  // second row the dash between "wire" and "anchored" joins the fragment to the wire and is no
  // minus sign, so 8 stays positive and no extra term comes in. The wrong pairs take the next
  // number up, and then the equation with base and excess swapped beside the right x, which makes
  // the equation's entry decide. "State" and "given by" are admitted beside "write" as ways of
  // asking for the equation.
  expect_decided({
      // Where the wire is anchored told in a note's fragment, and the equation's source named.
      {"tree is supported by a wire. anchored in the ground 16 ft from base. wire is 8 ft longer than the "
       "height of tree. variable $x$ = wire length. eq: [ANS] x: [ANS]",
       R"j(["16^2 + (x-8)^2 = x^2", "20"])j",
       {R"j(["16^2 + (x-8)^2 = x^2", "21"])j",
        R"j(["8^2 + (x-16)^2 = x^2", "20"])j"}},
      {"A tree is supported by a wire — anchored in the ground 8 m from its base. The wire is 2 m longer "
       "than the height of the tree. Using the variable $x$ for the length of the wire, write an equation "
       "[ANS] and find x = [ANS].",
       R"j(["8^2 + (x-2)^2 = x^2", "17"])j",
       {R"j(["8^2 + (x-2)^2 = x^2", "18"])j",
        R"j(["2^2 + (x-8)^2 = x^2", "17"])j"}},
      {"A tree is supported by a wire anchored in the ground 15 feet from its base. The wire is 5 feet "
       "longer than the height of the tree. Let the variable $x$ be the length of the wire. State the "
       "equation given by the Pythagorean theorem: [ANS]. Solve for x: [ANS]",
       R"j(["15^2 + (x-5)^2 = x^2", "25"])j",
       {R"j(["15^2 + (x-5)^2 = x^2", "26"])j",
        R"j(["5^2 + (x-15)^2 = x^2", "25"])j"}},
  });
}

// A fragment has no subject, so a single word before it can change what it says. "not anchored"
// denies the distance, "once anchored" puts it in the past, "half anchored" limits it, and "- 2
// anchored" sets a stray number between the wire and its anchor. Any of these could be lost if the
// fragment were looked for from the word "anchored" on. Naming the source of the equation is under
// the same rule: the theorem may be named, and what is added to the name has to be read too.
TEST(TreeHeldByWireWordings, WithdrawsWhereTheNoteOrTheSourceSaySomethingElse) {
  // Each pair is 9^2 + (x-3)^2 = x^2 with (81 + 9) / 6 = 15, the answer to the plain problem, so
  // only the added words keep a row from being decided. The law of cosines, the theorem in three
  // dimensions and the theorem for the other wire point to another relation or figure. The word
  // "squared" after the theorem's name could ask for a changed equation, and the form offered
  // would not answer that. The first five rows change the anchor's fragment, and the last four
  // change the source.
  expect_withdrawn({
      // Another place, thing or time in the fragment; another theorem, figure or relation.
      {"tree is supported by a wire. anchored in the ground 9 ft from the fence. wire is 3 ft longer than "
       "the height of tree. variable $x$ = wire length. eq: [ANS] x: [ANS]",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
      {"tree is supported by a wire. not anchored in the ground 9 ft from base. wire is 3 ft longer than "
       "the height of tree. variable $x$ = wire length. eq: [ANS] x: [ANS]",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
      {"tree is supported by a wire - 2 anchored in the ground 9 ft from base. wire is 3 ft longer than the "
       "height of tree. variable $x$ = wire length. eq: [ANS] x: [ANS]",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
      {"tree is supported by a wire. once anchored in the ground 9 ft from base. wire is 3 ft longer than "
       "the height of tree. variable $x$ = wire length. eq: [ANS] x: [ANS]",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
      {"tree is supported by a wire. half anchored in the ground 9 ft from base. wire is 3 ft longer than "
       "the height of tree. variable $x$ = wire length. eq: [ANS] x: [ANS]",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
      {"A tree is supported by a wire anchored in the ground 9 m from its base. The wire is 3 m longer than "
       "the height of the tree. Let the variable $x$ be the length of the wire. Write the equation given by "
       "the law of cosines: [ANS]. Solve for x: [ANS]",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
      {"A tree is supported by a wire anchored in the ground 9 m from its base. The wire is 3 m longer than "
       "the height of the tree. Let the variable $x$ be the length of the wire. Write the equation given by "
       "the Pythagorean theorem in three dimensions: [ANS]. Solve for x: [ANS]",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
      {"A tree is supported by a wire anchored in the ground 9 m from its base. The wire is 3 m longer than "
       "the height of the tree. Let the variable $x$ be the length of the wire. Write the equation given by "
       "the Pythagorean theorem, squared: [ANS]. Solve for x: [ANS]",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
      {"A tree is supported by a wire anchored in the ground 9 m from its base. The wire is 3 m longer than "
       "the height of the tree. Let the variable $x$ be the length of the wire. Write the equation "
       "according to the Pythagorean theorem for the other wire: [ANS]. Solve for x: [ANS]",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
  });
}

// Calling turns the usual order of naming round: the length comes first and the variable after it,
// "call the length of the wire the variable $x$". Nothing stands between the two but an article,
// so the length meant is the one right after "call". The "If" belongs to the naming alone and puts
// no condition on the distances, which were told as facts in the sentences before. What follows
// the comma is the usual request, with the equation's blank ahead of the one for x.
TEST(TreeHeldByWireWordings, DecidesWhereTheWiresLengthIsCalledXInACondition) {
  // With 12 as the base and 4 as the excess the wire is (144 + 16) / 8 = 20 and the tree 16, since
  // 144 + 256 = 400. The first wrong pair changes the number to 21 and leaves the equation alone.
  // The second leaves 20 in place and swaps the distances in the equation, whose own root would be
  // 160 / 24, about 6.67. Between them each entry is wrong once while the other is right, so a
  // check that looked at one blank only would miss one of the two.
  expect_decided({
      // The wire's length called x in a condition.
      {"A tree is supported by a wire anchored in the ground 12 feet from its base. The wire is 4 feet "
       "longer than the height of the tree. If you call the length of the wire the variable $x$, write an "
       "equation [ANS] and find x [ANS].",
       R"j(["12^2 + (x-4)^2 = x^2", "20"])j",
       {R"j(["12^2 + (x-4)^2 = x^2", "21"])j",
        R"j(["4^2 + (x-12)^2 = x^2", "20"])j"}},
  });
}

// In this form of naming, both what stands after "call" and what stands after the variable decide
// what x is. The height of the tree or the length of the shadow in the first place gives x another
// value. So does an offset in the last place: "the variable $x$ minus 3" makes the wire x - 3 and
// not x. The name is thus finished only at the comma after it, and a reader that stopped at the
// dollar sign would take the second row for the accepted wording.
TEST(TreeHeldByWireWordings, WithdrawsWhereAnotherLengthIsCalledX) {
  // With 9 and 3 the wire is 15 and the tree 12. Named as the height, x would be 12 and the
  // equation 9^2 + x^2 = (x+3)^2. If the wire's length is x - 3, then x is 18. The shadow's length
  // cannot be found from the text at all. The pair with 15 answers none of these, yet it is just
  // what the formula gives when the naming is passed over, so the rows expect no verdict and the
  // pair is not to be counted as right.
  expect_withdrawn({
      // Another length called x, or x set off from it.
      {"A tree is supported by a wire anchored in the ground 9 m from its base. The wire is 3 m longer than "
       "the height of the tree. If we call the height of the tree the variable $x$, what equation do we get "
       "[ANS], and what is x [ANS]?",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
      {"A tree is supported by a wire anchored in the ground 9 m from its base. The wire is 3 m longer than "
       "the height of the tree. If we call the length of the wire the variable $x$ minus 3, what equation "
       "do we get [ANS], and what is x [ANS]?",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
      {"A tree is supported by a wire anchored in the ground 9 m from its base. The wire is 3 m longer than "
       "the height of the tree. If we call the length of the shadow the variable $x$, what equation do we "
       "get [ANS], and what is x [ANS]?",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
  });
}

// The task here is told in full before the problem: x is named, the equation and x are asked, and
// after a colon come the facts. The two blanks stand alone at the very end, separated from the
// request by the whole statement. They carry no labels, so their meaning rests on the order of
// asking, the equation and then x. Carrying that order across the statement is what this wording
// adds to the ones where the blanks follow the request directly.
TEST(TreeHeldByWireWordings, DecidesWhereXIsNamedBeforeTheTwoAskedFirst) {
  // "find x: a tree is supported" must not be read as giving a value after the colon; the colon
  // only opens the statement. From 16 and 8 the wire is (256 + 64) / 16 = 20 and the tree is 12.
  // The pair with 21 fails on the number. The pair with 8^2 + (x-16)^2 = x^2 keeps 20 but has the
  // root 320 / 32 = 10, so it fails on the equation. The small letter in "a tree" after the colon
  // makes no difference.
  expect_decided({
      // x named before the two asked, and the statement after them.
      {"Using the variable $x$ for the length of the wire, write an equation and find x: a tree is "
       "supported by a wire anchored in the ground 16 feet from its base, and the wire is 8 feet longer "
       "than the height of the tree. [ANS] [ANS]",
       R"j(["16^2 + (x-8)^2 = x^2", "20"])j",
       {R"j(["16^2 + (x-8)^2 = x^2", "21"])j",
        R"j(["8^2 + (x-16)^2 = x^2", "20"])j"}},
  });
}

// Since the blanks have no labels in this wording, whatever disturbs the match between the things
// asked and the blanks has to stop the reading. Three blanks for two things leave one without a
// meaning, and "x first:" before the blanks reverses the order that the request had set. The
// naming at the head of the text governs all that follows it, so another length there, the tree's
// height or a shadow, changes the task even though the statement after the colon is word for word
// the same.
TEST(TreeHeldByWireWordings, WithdrawsWhereXNamedFirstIsAnotherLengthOrTheTaskChanges) {
  // The pair, with (81 + 9) / 6 = 15, solves the plain problem but not what these rows ask. Where
  // the height is asked, or x is the height, the value is 12. Where an inequality is asked, an
  // equation is not the thing wanted, whatever its root. With three blanks a pair of answers does
  // not fill them. With "x first:" the two entries stand in the wrong places. The shadow's length
  // has nothing in the text to be found from, so there no number could be judged.
  expect_withdrawn({
      // Another length named or asked, another relation, or other blanks.
      {"Using the variable $x$ for the height of the tree, write an equation and find x: a tree is "
       "supported by a wire anchored in the ground 9 m from its base, and the wire is 3 m longer than the "
       "height of the tree. [ANS] [ANS]",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
      {"Using the variable $x$ for the length of the wire, write an equation and find x: a tree is "
       "supported by a wire anchored in the ground 9 m from its base, and the wire is 3 m longer than the "
       "height of the tree. [ANS] [ANS] [ANS]",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
      {"Using the variable $x$ for the length of the wire, write an equation and find the height of the "
       "tree: a tree is supported by a wire anchored in the ground 9 m from its base, and the wire is 3 m "
       "longer than the height of the tree. [ANS] [ANS]",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
      {"Using the variable $x$ for the length of the wire, write an equation and find x: a tree is "
       "supported by a wire anchored in the ground 9 m from its base, and the wire is 3 m longer than the "
       "height of the tree. x first: [ANS] [ANS]",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
      {"Using the variable $x$ for the length of the shadow, write an equation and find x: a tree is "
       "supported by a wire anchored in the ground 9 m from its base, and the wire is 3 m longer than the "
       "height of the tree. [ANS] [ANS]",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
      {"Using the variable $x$ for the length of the wire, write an inequality and find x: a tree is "
       "supported by a wire anchored in the ground 9 m from its base, and the wire is 3 m longer than the "
       "height of the tree. [ANS] [ANS]",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
  });
}

// In the first row no sentence asks for anything: the naming of x ends with a colon, and the heads
// "equation" and "x" say what the blanks want. An earlier test puts such a table under a sentence
// that asks for the same two, and here the heads have to do the asking alone. In the second row
// the question comes first and the blanks last, with the statement and the naming of x between
// them, so the order of the two questions has to be kept until the blanks are reached.
TEST(TreeHeldByWireWordings, DecidesOnATableOfTheTwoAndXNamedAfterTheStatement) {
  // The table gives (256 + 64) / 16 = 20 and the other text (144 + 16) / 8 = 20, so the two rows
  // share the number and differ in the equation. Keeping 20 with the distances swapped must
  // therefore fail by the equation in both. The line of dashes in the table is layout and carries
  // no minus. "from it's base" is read as "from its base": the apostrophe leaves the base as the
  // thing measured from, and the thing named after the slip still has to be the base.
  expect_decided({
      // The two asked by a table's heads, or asked first with x named after the statement;
      // "it's base" as a slip for "its".
      {"A tree is supported by a wire anchored in the ground 16 m from its base. The wire is 8 m longer "
       "than the height of the tree. Using the variable $x$ for the length of the wire:\n| equation | x "
       "|\n|---|---|\n| [ANS] | [ANS] |",
       R"j(["16^2 + (x-8)^2 = x^2", "20"])j",
       {R"j(["16^2 + (x-8)^2 = x^2", "21"])j",
        R"j(["8^2 + (x-16)^2 = x^2", "20"])j"}},
      {"What is the equation, and what is x? A tree is supported by a wire anchored in the ground 12 ft "
       "from it's base. The wire is 4 ft longer than the height of the tree. Use the variable $x$ for the "
       "length of the wire. [ANS] [ANS]",
       R"j(["12^2 + (x-4)^2 = x^2", "20"])j",
       {R"j(["12^2 + (x-4)^2 = x^2", "21"])j",
        R"j(["4^2 + (x-12)^2 = x^2", "20"])j"}},
  });
}

// A table's heads are the whole request when no sentence asks, so each head has to be one of the
// two expected, in the expected order and with no third beside them. "height" for "x",
// "inequality" for "equation", a reversed pair and an added column each break that. In the texts
// that ask first, the naming that comes late is checked up to its end, since "the length of the
// wire minus 3" begins like the accepted name and means another length.
TEST(TreeHeldByWireWordings, WithdrawsWhereTheTableOrTheLateNameSaySomethingElse) {
  // With 9 and 3 the wire is 15 and the tree 12, and the pair offered is the plain problem's. In
  // the row with three columns the text wants a third value, the height, which the pair does not
  // hold. In the reversed table the entries would fall under the wrong heads. The last row joins
  // the admitted slip "it's" to a thing that is not admitted, the shadow, so the slip is forgiven
  // only where the base follows it, and a forgiving match on "it's" by itself would be too wide.
  expect_withdrawn({
      // Another head, order or length named; another relation asked.
      {"A tree is supported by a wire anchored in the ground 9 m from its base. The wire is 3 m longer than "
       "the height of the tree. Using the variable $x$ for the length of the wire:\n| equation | height "
       "|\n|---|---|\n| [ANS] | [ANS] |",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
      {"A tree is supported by a wire anchored in the ground 9 m from its base. The wire is 3 m longer than "
       "the height of the tree. Using the variable $x$ for the length of the wire:\n| x | equation "
       "|\n|---|---|\n| [ANS] | [ANS] |",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
      {"A tree is supported by a wire anchored in the ground 9 m from its base. The wire is 3 m longer than "
       "the height of the tree. Using the variable $x$ for the height of the tree:\n| equation | x "
       "|\n|---|---|\n| [ANS] | [ANS] |",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
      {"A tree is supported by a wire anchored in the ground 9 m from its base. The wire is 3 m longer than "
       "the height of the tree. Using the variable $x$ for the length of the wire:\n| inequality | x "
       "|\n|---|---|\n| [ANS] | [ANS] |",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
      {"A tree is supported by a wire anchored in the ground 9 m from its base. The wire is 3 m longer than "
       "the height of the tree. Using the variable $x$ for the length of the wire:\n| equation | x | height "
       "|\n|---|---|---|\n| [ANS] | [ANS] | [ANS] |",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
      {"What is the equation, and what is x? A tree is supported by a wire anchored in the ground 9 m from "
       "its base. The wire is 3 m longer than the height of the tree. Use the variable $x$ for the height "
       "of the tree. [ANS] [ANS]",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
      {"What is the equation, and what is x? A tree is supported by a wire anchored in the ground 9 m from "
       "its base. The wire is 3 m longer than the height of the tree. Use the variable $x$ for the length "
       "of the wire minus 3. [ANS] [ANS]",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
      {"What is the equation, and what is the height? A tree is supported by a wire anchored in the ground "
       "9 m from its base. The wire is 3 m longer than the height of the tree. Use the variable $x$ for the "
       "length of the wire. [ANS] [ANS]",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
      {"What is the inequality, and what is x? A tree is supported by a wire anchored in the ground 9 m "
       "from its base. The wire is 3 m longer than the height of the tree. Use the variable $x$ for the "
       "length of the wire. [ANS] [ANS]",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
      {"a tree is supported by a wire anchored in the ground 9 m from it's shadow. the wire is 3 m longer "
       "than the height of the tree. using the variable $x$ for the length of the wire write a equation "
       "[ANS] and find x [ANS]",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
  });
}

// Small slips of grammar are read through when just one meaning is left. "from it base" can only
// be the base of the tree, which is the thing just spoken of, and "feets" is the unit "feet" with
// a second plural. The unit matters beyond its spelling, because the base is told in "feet" and
// the excess in "feets": the two must count as one unit, or the text would look like a mix of
// units, and such texts get no verdict.
TEST(TreeHeldByWireWordings, DecidesOnALearnersItBaseAndFeets) {
  // Read as feet on both sides, 12 and 4 give (144 + 16) / 8 = 20, with the tree at 16. The wrong
  // pairs are the ones used in the neighbouring tests: 21 beside the right equation, and 20 beside
  // 4^2 + (x-12)^2 = x^2, whose root is about 6.67. They show that forgiving the spelling does not
  // loosen the judging of the answer. A learner's text is held to the same equation and the same
  // number as a well written one.
  expect_decided({
      // A learner's "it base" and "feets".
      {"A tree is supported by a wire anchored in the ground 12 feet from it base. The wire is 4 feets "
       "longer than the height of the tree. Using the variable $x$ for the length of the wire, write an "
       "equation [ANS] and find x [ANS].",
       R"j(["12^2 + (x-4)^2 = x^2", "20"])j",
       {R"j(["12^2 + (x-4)^2 = x^2", "21"])j",
        R"j(["4^2 + (x-12)^2 = x^2", "20"])j"}},
  });
}

// A slip is forgiven only for what it plainly stands for, and the words around it are read as
// strictly as ever. "it base of the hill" has the same slip as the accepted text, but the base
// belongs to something else. "9 feets" beside "3 m" is a true mix of units once "feets" is known
// to be feet. Understanding more spellings thus brings with it the duty to compare the units they
// stand for, and this table keeps the two together.
TEST(TreeHeldByWireWordings, WithdrawsWhereTheseSlipsStandBesideAnotherThing) {
  // In the mixed row 3 m is about 9.84 feet, so the wire would be about (81 + 96.9) / 19.7, or
  // 9.04 feet, far from the 15 that the bare numbers 9 and 3 give. In the last row the wire is
  // shorter than the tree, and the relation would yield (81 + 9) / -6 = -15, which is no length.
  // The pair is the same in the three rows and fits none of them, so a pass would mean that the
  // unit, the base or the direction was not read.
  expect_withdrawn({
      // Another base, another unit, a shorter wire.
      {"A tree is supported by a wire anchored in the ground 9 m from it base of the hill. The wire is 3 m "
       "longer than the height of the tree. Using the variable $x$ for the length of the wire, write an "
       "equation [ANS] and find x = [ANS].",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
      {"A tree is supported by a wire anchored in the ground 9 feets from its base. The wire is 3 m longer "
       "than the height of the tree. Using the variable $x$ for the length of the wire, write an equation "
       "[ANS] and find x = [ANS].",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
      {"A tree is supported by a wire anchored in the ground 9 feets from its base. The wire is 3 feets "
       "shorter than the height of the tree. Using the variable $x$ for the length of the wire, write an "
       "equation [ANS] and find x = [ANS].",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
  });
}

// "It" has two things it could point to, the wire and the tree, and both have just been named. The
// reading as the wire rests on the clause before: the variable was named for the length of the
// wire, and "how long" asks for a length of the same kind. The second quantity is therefore x
// without x being written again. This holds only while the wire is the last thing named before
// "it", so a text naming x for the tree's height gets no verdict.
TEST(TreeHeldByWireWordings, DecidesWhereXIsAskedAsHowLongItIs) {
  // From 20 and 8 the wire is (400 + 64) / 16 = 29 and the tree 21, and 400 + 441 = 841 confirms
  // it. The pair with 30 has the right equation and the wrong number. The pair with 8^2 + (x-20)^2
  // = x^2 has the right number beside an equation whose root is 464 / 40 = 11.6. The blanks come
  // after the full stop with no labels, so the order of the request, the equation and then how
  // long it is, decides which entry is which.
  expect_decided({
      // x asked as how long "it" is, after x named as the wire.
      {"A tree is supported by a wire anchored in the ground 20 ft from its base. The wire is 8 ft longer "
       "than the height of the tree. Write an equation using the variable $x$ for the length of the wire "
       "and find how long it is. [ANS] [ANS]",
       R"j(["20^2 + (x-8)^2 = x^2", "29"])j",
       {R"j(["20^2 + (x-8)^2 = x^2", "30"])j",
        R"j(["8^2 + (x-20)^2 = x^2", "29"])j"}},
  });
}

// The accepted request ends at "how long it is", and most rows here go on after those words. What
// follows can change the unit ("in inches"), ask for one thing more, deny the question ("not"),
// double the length ("twice") or move it in time ("after a year"). So the question has to be read
// to its full stop, and finding the accepted words at its start proves nothing. The other two rows
// change what "it" points to or what is long: x named for the tree, and "its shadow".
TEST(TreeHeldByWireWordings, WithdrawsWhereHowLongItIsAsksAnotherLength) {
  // With 9 and 3 the wire is 15 m, and that is the pair given throughout. Twice the length would
  // be 30, and the length of a wire or tree a year later is not to be found in the text. Where the
  // tree's height is asked as well, 12 is wanted too, and two blanks cannot hold the equation and
  // both lengths. Where x is the height, "how long it is" no longer means x, and the equation
  // would have to be 9^2 + x^2 = (x+3)^2.
  expect_withdrawn({
      // Another unit, another length, more asked, or x named otherwise.
      {"A tree is supported by a wire anchored in the ground 9 m from its base. The wire is 3 m longer than "
       "the height of the tree. Write an equation using the variable $x$ for the length of the wire and "
       "find how long it is in inches. [ANS] [ANS]",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
      {"A tree is supported by a wire anchored in the ground 9 m from its base. The wire is 3 m longer than "
       "the height of the tree. Write an equation using the variable $x$ for the length of the wire and "
       "find how long it is and how tall the tree is. [ANS] [ANS]",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
      {"A tree is supported by a wire anchored in the ground 9 m from its base. The wire is 3 m longer than "
       "the height of the tree. Write an equation using the variable $x$ for the length of the wire and "
       "find how long it is not. [ANS] [ANS]",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
      {"A tree is supported by a wire anchored in the ground 9 m from its base. The wire is 3 m longer than "
       "the height of the tree. Write an equation using the variable $x$ for the height of the tree and "
       "find how long it is. [ANS] [ANS]",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
      {"A tree is supported by a wire anchored in the ground 9 m from its base. The wire is 3 m longer than "
       "the height of the tree. Write an equation using the variable $x$ for the length of the wire and "
       "find how long it is twice. [ANS] [ANS]",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
      {"A tree is supported by a wire anchored in the ground 9 m from its base. The wire is 3 m longer than "
       "the height of the tree. Write an equation using the variable $x$ for the length of the wire and "
       "find how long it is after a year. [ANS] [ANS]",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
      {"A tree is supported by a wire anchored in the ground 9 m from its base. The wire is 3 m longer than "
       "the height of the tree. Write an equation using the variable $x$ for the length of the wire and "
       "find how long its shadow is. [ANS] [ANS]",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
  });
}

// A hint in brackets may stand between the word "equation" and its blank without parting them. The
// blank after the bracket is still the equation's, and the hint asks for no value of its own, so
// the count stays at two things for two blanks. The theorem it names is the one the formula rests
// on, with the ground and the tree as the two short sides and the wire as the long one, so
// following the hint leads to the very equation that is expected.
TEST(TreeHeldByWireWordings, DecidesWhereTheTheoremToUseIsSaidInBrackets) {
  // Here 16 and 8 give (256 + 64) / 16 = 20, with the tree at 12, and 256 + 144 = 400 bears it
  // out. The wrong pairs test both blanks as before: 21 spoils the number, and 8^2 + (x-16)^2 =
  // x^2 beside 20 spoils the equation, since its own root is 320 / 32 = 10. The hint is skipped
  // when the blanks are matched, so an answer is judged just as it would be if the brackets were
  // not there.
  expect_decided({
      // The theorem to use said in brackets after the equation.
      {"A tree is supported by a wire anchored in the ground 16 m from its base. The wire is 8 m longer "
       "than the height of the tree. With the variable $x$ for the length of the wire, write the equation "
       "(use the Pythagorean theorem) [ANS] and find x [ANS].",
       R"j(["16^2 + (x-8)^2 = x^2", "20"])j",
       {R"j(["16^2 + (x-8)^2 = x^2", "21"])j",
        R"j(["8^2 + (x-16)^2 = x^2", "20"])j"}},
  });
}

// Words in brackets are easy to drop as an aside, and these rows show why they cannot be dropped
// unread. Between "use the Pythagorean theorem" and "do not use the Pythagorean theorem" the
// theorem's name is the same and the request is the opposite. "Twice" and "on the shadow" come
// after the name and point to more steps or another figure. Only the bracket whose whole content
// is the plain hint is admitted, and any rest inside it leaves the text without a verdict.
TEST(TreeHeldByWireWordings, WithdrawsWhereTheTheoremInBracketsIsAnotherOrRefused) {
  // The pair is the plain problem's, (81 + 9) / 6 = 15 for 9 and 3, and it would be right if the
  // brackets were ignored. That is the trap: a reader which skips them gives a pass to a text that
  // forbids the theorem behind the expected equation or asks for another law. The expected outcome
  // in the four rows is no verdict and not a fail, because the pair has not been shown wrong; it
  // is the question that is no longer the one the formula answers.
  expect_withdrawn({
      // The theorem twice, refused, another law or another figure.
      {"A tree is supported by a wire anchored in the ground 9 m from its base. The wire is 3 m longer than "
       "the height of the tree. With the variable $x$ for the length of the wire, write the equation (use "
       "the Pythagorean theorem twice) [ANS] and find x [ANS].",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
      {"A tree is supported by a wire anchored in the ground 9 m from its base. The wire is 3 m longer than "
       "the height of the tree. With the variable $x$ for the length of the wire, write the equation (use "
       "the law of cosines) [ANS] and find x [ANS].",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
      {"A tree is supported by a wire anchored in the ground 9 m from its base. The wire is 3 m longer than "
       "the height of the tree. With the variable $x$ for the length of the wire, write the equation (do "
       "not use the Pythagorean theorem) [ANS] and find x [ANS].",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
      {"A tree is supported by a wire anchored in the ground 9 m from its base. The wire is 3 m longer than "
       "the height of the tree. With the variable $x$ for the length of the wire, write the equation (use "
       "the Pythagorean theorem on the shadow) [ANS] and find x [ANS].",
       R"j(["9^2 + (x-3)^2 = x^2", "15"])j"},
  });
}

// The equation asked as relating the three distances; a change of them is
// not read.
TEST(TreeHeldByWireWordings, DecidesWhereTheEquationRelatesTheThreeDistances) {
  // These rows name their expected verdict, so passing, failing and undecided texts can share one
  // table. The first two have the same text with 15 and 9: (225 + 81) / 18 = 17 passes, while 8,
  // the tree's height 17 - 9, fails. One added word, "squared", then turns the same right pair
  // into "none". In the last two, 20 and 8 give 29 and the pair is right for x, but "the three
  // lengths" or "the three distances" are asked as well, and one blank cannot answer for them.
  expect_generic({
      {"A young tree is supported by a wire anchored in the ground 15 meters from the tree. The wire is 9 meters "
       "longer than the height of the tree. Let the variable $x$ represent the length of the wire. Write an equation "
       "relating the three distances [ANS] and solve it for x [ANS].",
       R"(["15^2 + (x-9)^2 = x^2", "17"])", "pass"},
      {"A young tree is supported by a wire anchored in the ground 15 meters from the tree. The wire is 9 meters "
       "longer than the height of the tree. Let the variable $x$ represent the length of the wire. Write an equation "
       "relating the three distances [ANS] and solve it for x [ANS].",
       R"(["15^2 + (x-9)^2 = x^2", "8"])", "fail"},
      {"A young tree is supported by a wire anchored in the ground 15 meters from the tree. The wire is 9 meters "
       "longer than the height of the tree. Let the variable $x$ represent the length of the wire. Write an equation "
       "relating the three distances squared [ANS] and solve it for x [ANS].",
       R"(["15^2 + (x-9)^2 = x^2", "17"])", "none"},
      // The distances asked apart from the equation are values of their own.
      {"A tree is supported by a wire anchored in the ground 20 feet from the tree. The wire is 8 feet longer than "
       "the height of the tree. Using the variable $x$ for the length of the wire, write the equation [ANS] and find x "
       "and the three lengths [ANS].",
       R"(["20^2 + (x-8)^2 = x^2", "29"])", "none"},
      {"A tree is supported by a wire anchored in the ground 20 feet from the tree. The wire is 8 feet longer than "
       "the height of the tree. Using the variable $x$ for the length of the wire, write the equation [ANS] and find "
       "the three distances, x [ANS].",
       R"(["20^2 + (x-8)^2 = x^2", "29"])", "none"},
  });
}

}  // namespace
}  // namespace pellrun::orchestrator
