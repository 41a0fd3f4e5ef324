// The compound inequality of upper bounds as people write it: the interval
// below the tightest bound x <= m. Where the check decides, the right
// interval passes and wrong ones fail; where a sign, a word or another
// relation changes the set, the check leaves the problem to the model
// verifier.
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

// Each row holds the problem text, the right answer, then a list of wrong ones. The right end is
// the smallest bound: for x ≤ 100, x ≤ 50 and x ≤ 103 it is 50. The first wrong answer takes the
// largest bound, 103, which is what "or" would give; the second ends one below the right one, 49,
// and loses the numbers between 49 and 50. The smallest bound stands first in some rows and last
// in others, so a reading that takes a bound by its place fails. The double quotes inside the raw
// literals are part of the answer text.
TEST(CompoundUpperBoundWordings, DecidesWithTheTaskBeforeTheBounds) {
  // Solving it, finding or giving its solution set, or asking which interval
  // or values solve it, then the bounds; the form of the answer in the task's
  // sentence, after it or before the bounds.
  expect_decided({
      {"Solve the compound inequality x \\leq 7 and x \\leq 4.",
       R"("(-infinity, 4]")", {R"("(-infinity, 7]")", R"("(-infinity, 3]")"}},
      {"Solve the compound inequality x ≤ 7 and x ≤ 4.",
       R"("(-infinity, 4]")", {R"("(-infinity, 7]")", R"("(-infinity, 3]")"}},
      {"Solve the compound inequality x <= 7 and x <= 4.",
       R"("(-infinity, 4]")", {R"("(-infinity, 7]")", R"("(-infinity, 3]")"}},
      {"Solve the inequality x ≤ 7 and x ≤ 4.", R"("(-infinity, 4]")", {R"("(-infinity, 7]")", R"("(-infinity, 3]")"}},
      {"Solve the compound inequality: x ≤ 100, x ≤ 50, and x ≤ 103.",
       R"("(-infinity, 50]")", {R"("(-infinity, 103]")", R"("(-infinity, 49]")"}},
      {"Solve the compound inequality $x \\leq 12$ and $x \\leq 15$. Write the answer in interval notation.",
       R"("(-infinity, 12]")", {R"("(-infinity, 15]")", R"("(-infinity, 11]")"}},
      {"Find the solution set of the compound inequality x ≤ 8 and x ≤ 5, written in interval notation.",
       R"("(-infinity, 5]")", {R"("(-infinity, 8]")", R"("(-infinity, 4]")"}},
      {"What is the solution of the compound inequality $x \\leq -3$ and $x \\leq 4$ in interval notation?",
       R"("(-infinity, -3]")", {R"("(-infinity, 4]")", R"("(-infinity, -4]")"}},
      {"What is the solution of the compound inequality $x \\leq 4$ and $x \\leq -6$? Write it in interval notation.",
       R"("(-infinity, -6]")", {R"("(-infinity, 4]")", R"("(-infinity, -7]")"}},
      {"Which interval is the solution of the compound inequality x ≤ 7 and also x ≤ 4?",
       R"("(-infinity, 4]")", {R"("(-infinity, 7]")", R"("(-infinity, 3]")"}},
      {"What interval is the solution to the compound inequality x ≤ 3 and x ≤ 8?",
       R"("(-infinity, 3]")", {R"("(-infinity, 8]")", R"("(-infinity, 2]")"}},
      {"What values of x satisfy the compound inequality x ≤ 3 and x ≤ 8?",
       R"("(-infinity, 3]")", {R"("(-infinity, 8]")", R"("(-infinity, 2]")"}},
      {"Find all x that satisfy the compound inequality x ≤ 16 and x ≤ 12.",
       R"("(-infinity, 12]")", {R"("(-infinity, 16]")", R"("(-infinity, 11]")"}},
      {"Find all real numbers x satisfying the compound inequality x ≤ 3 and x ≤ 8.",
       R"("(-infinity, 3]")", {R"("(-infinity, 8]")", R"("(-infinity, 2]")"}},
      {"Give the solution set, in interval notation, of the compound inequality x ≤ 3 and x ≤ 8.",
       R"("(-infinity, 3]")", {R"("(-infinity, 8]")", R"("(-infinity, 2]")"}},
      {"Express the solution set of the compound inequality x ≤ 3 and x ≤ 8 in interval notation.",
       R"("(-infinity, 3]")", {R"("(-infinity, 8]")", R"("(-infinity, 2]")"}},
      {"Determine the solution set of the compound inequality x ≤ 3 and x ≤ 8.",
       R"("(-infinity, 3]")", {R"("(-infinity, 8]")", R"("(-infinity, 2]")"}},
      {"Write the compound inequality x ≤ 1 and x ≤ 0 as a single interval.",
       R"("(-infinity, 0]")", {R"("(-infinity, 1]")", R"("(-infinity, -1]")"}},
      {"Solve the compound inequality and write the solution in interval notation: x ≤ 5 and x ≤ 2.",
       R"("(-infinity, 2]")", {R"("(-infinity, 5]")", R"("(-infinity, 1]")"}},
      {"Solve the compound inequality x ≤ -8 and x ≤ -3 and describe the solution set in interval notation.",
       R"("(-infinity, -8]")", {R"("(-infinity, -3]")", R"("(-infinity, -9]")"}},
      {"Solve the compound inequality x ≤ 3 and x ≤ 8; give your answer in interval notation.",
       R"("(-infinity, 3]")", {R"("(-infinity, 8]")", R"("(-infinity, 2]")"}},
      {"Solve the compound inequality x ≤ 3 and x ≤ 8, then write the solution set in interval notation.",
       R"("(-infinity, 3]")", {R"("(-infinity, 8]")", R"("(-infinity, 2]")"}},
      {"Solve the compound inequality x ≤ 12 and x ≤ 20 for x. Give the answer in interval notation.",
       R"("(-infinity, 12]")", {R"("(-infinity, 20]")", R"("(-infinity, 11]")"}},
      {"Solve the compound inequality below. Write your answer in interval notation.\nx ≤ 3 and x ≤ 8",
       R"("(-infinity, 3]")", {R"("(-infinity, 8]")", R"("(-infinity, 2]")"}},
      {"Hey, how do I solve the compound inequality x ≤ 8 and x ≤ 5? Answer in interval notation pls.",
       R"("(-infinity, 5]")", {R"("(-infinity, 8]")", R"("(-infinity, 4]")"}},
      {"how do u solve the compound inequality x <= 6 and x <= 20 in interval notation",
       R"("(-infinity, 6]")", {R"("(-infinity, 20]")", R"("(-infinity, 5]")"}},
      {"Good morning! Please solve the compound inequality x ≤ 3 and x ≤ 8 and send me the answer in interval "
       "notation. Thanks!", R"("(-infinity, 3]")", {R"("(-infinity, 8]")", R"("(-infinity, 2]")"}},
      {"Solve the compound inequality x ≤ 5 and x ≤ 2. Show your steps and write the answer in interval notation.",
       R"("(-infinity, 2]")", {R"("(-infinity, 5]")", R"("(-infinity, 1]")"}},
      {"Solve the compound inequality x ≤ 4 and x ≤ 10. Use interval notation. Type inf for ∞.",
       R"("(-infinity, 4]")", {R"("(-infinity, 10]")", R"("(-infinity, 3]")"}},
      {"Solve the compound inequality x ≤ 5 (2 marks) and x ≤ 7 [3 pts].",
       R"("(-infinity, 5]")", {R"("(-infinity, 7]")", R"("(-infinity, 4]")"}},
      {"Solve the following compound inequality, writing the answer in interval notation: x ≤ 6 and x ≤ 2.",
       R"("(-infinity, 2]")", {R"("(-infinity, 6]")", R"("(-infinity, 1]")"}},
      {"Find the set of all x satisfying the compound inequality x ≤ 6 and x ≤ 2.",
       R"("(-infinity, 2]")", {R"("(-infinity, 6]")", R"("(-infinity, 1]")"}},
      {"Which interval represents the solution of the compound inequality x ≤ 6 and x ≤ 2?",
       R"("(-infinity, 2]")", {R"("(-infinity, 6]")", R"("(-infinity, 1]")"}},
      {"Solve this compound inequality for x: x ≤ 3 and x ≤ 8.",
       R"("(-infinity, 3]")", {R"("(-infinity, 8]")", R"("(-infinity, 2]")"}},
      {"solve the compound inequality x <= 8 and x <= 2 pls",
       R"("(-infinity, 2]")", {R"("(-infinity, 8]")", R"("(-infinity, 1]")"}},
      {"Hi Ms. Lee,\nHow do I solve the compound inequality x ≤ 5 and x ≤ 0? Could you give the answer in interval "
       "notation?\nThanks,\nSam", R"("(-infinity, 0]")", {R"("(-infinity, 5]")", R"("(-infinity, -1]")"}},
  });
}

// The bounds are read before anything is asked, and the question then points back to them with
// "its" or "which interval". The last row both tells the reader to solve and asks for the
// solution, which is still one problem with one set; a second pair of bounds after "Then solve" is
// withdrawn further down. The four rows share the bounds 3 and 8, so only the wording differs
// between them, and a row that breaks alone points at its own phrase.
TEST(CompoundUpperBoundWordings, DecidesWithTheInequalityNamedThenAskedAbout) {
  // The compound inequality stated, then what is asked of it.
  expect_decided({
      {"Consider the compound inequality x ≤ 3 and x ≤ 8. Write its solution set in interval notation.",
       R"("(-infinity, 3]")", {R"("(-infinity, 8]")", R"("(-infinity, 2]")"}},
      {"For the compound inequality x ≤ 3 and x ≤ 8, find the solution set.",
       R"("(-infinity, 3]")", {R"("(-infinity, 8]")", R"("(-infinity, 2]")"}},
      {"The compound inequality x ≤ 3 and x ≤ 8 describes which interval?",
       R"("(-infinity, 3]")", {R"("(-infinity, 8]")", R"("(-infinity, 2]")"}},
      {"Solve the compound inequality x ≤ 3 and x ≤ 8. What is the solution in interval notation?",
       R"("(-infinity, 3]")", {R"("(-infinity, 8]")", R"("(-infinity, 2]")"}},
  });
}

// What follows the last bound here is a colon or a full stop, and neither can be taken for
// arithmetic: "x <= 11: solve" still ends at 11. Compare "x ≤ 12 - solve", withdrawn below, where
// the hyphen after the number may be a minus. The capital AND in the first row has to join the
// bounds as the small one does, giving the smaller of 15 and 11.
TEST(CompoundUpperBoundWordings, DecidesWithTheBoundsBeforeTheTask) {
  // The bounds first, then the task on them.
  expect_decided({
      {"x <= 15 AND x <= 11: solve this compound inequality and give it in interval notation please",
       R"("(-infinity, 11]")", {R"("(-infinity, 15]")", R"("(-infinity, 10]")"}},
      {"x ≤ 3 and x ≤ 8. Solve this compound inequality.",
       R"("(-infinity, 3]")", {R"("(-infinity, 8]")", R"("(-infinity, 2]")"}},
  });
}

// Bounds on separate lines have no joining word, so it is the announced compound inequality, or
// the remark that both must hold, that makes them one set. Line labels must not reach the bounds:
// "1) x ≤ 10" and "2) x ≤ 4" give 4, with neither 1 nor 2 taken as a bound or a factor. In "x \leq
// 21." the full stop ends the sentence and is no decimal point. The four backslashes of the cases
// row are two in the text, the LaTeX line break between the bounds.
TEST(CompoundUpperBoundWordings, DecidesWithTheBoundsOnLinesOrAsCases) {
  // The bounds on lines of their own (bulleted, numbered or joined by
  // "and"), in display math or as LaTeX cases; that both must hold.
  expect_decided({
      {"Solve the compound inequality (both must hold):\nx ≤ 12\nx ≤ 20\nUse interval notation.",
       R"("(-infinity, 12]")", {R"("(-infinity, 20]")", R"("(-infinity, 11]")"}},
      {"Solve the compound inequality (both conditions must be true): x ≤ 3 and x ≤ 8.",
       R"("(-infinity, 3]")", {R"("(-infinity, 8]")", R"("(-infinity, 2]")"}},
      {"Solve the compound inequality:\n1) x ≤ 10\n2) x ≤ 4",
       R"("(-infinity, 4]")", {R"("(-infinity, 10]")", R"("(-infinity, 3]")"}},
      {"Solve the compound inequality and write the answer in interval notation.\n1) x ≤ 4 and x ≤ 7",
       R"("(-infinity, 4]")", {R"("(-infinity, 7]")", R"("(-infinity, 3]")"}},
      {"Solve the compound inequality:\nx ≤ 5\nand\nx ≤ 9",
       R"("(-infinity, 5]")", {R"("(-infinity, 9]")", R"("(-infinity, 4]")"}},
      {"Solve the compound inequality\n\\[x \\leq 16 \\quad\\text{and}\\quad x \\leq 21.\\]\nExplain your reasoning.",
       R"("(-infinity, 16]")", {R"("(-infinity, 21]")", R"("(-infinity, 15]")"}},
      {"Solve the compound inequality $\\begin{cases} x \\leq 3 \\\\ x \\leq 5 \\end{cases}$",
       R"("(-infinity, 3]")", {R"("(-infinity, 5]")", R"("(-infinity, 2]")"}},
  });
}

TEST(CompoundUpperBoundWordings, DecidesOnInequalitiesSolvedEachWhereOneSetIsAsked) {
  // "Solve each inequality" with the bounds joined by "and" and one set
  // asked: the solution set, their intersection, or them combined.
  expect_decided({
      {"Solve each inequality: x ≤ 25 and x ≤ 20. Give the solution set in interval notation.",
       R"("(-infinity, 20]")", {R"("(-infinity, 25]")", R"("(-infinity, 19]")"}},
      {"Solve each inequality, then find the intersection: x ≤ 7 and x ≤ 0.",
       R"("(-infinity, 0]")", {R"("(-infinity, 7]")", R"("(-infinity, -1]")"}},
      {"Solve each inequality and then combine them: x ≤ 3 and x ≤ 12.",
       R"("(-infinity, 3]")", {R"("(-infinity, 12]")", R"("(-infinity, 2]")"}},
      {"Solve each inequality and give the solution of the compound inequality in interval notation: x ≤ 2 and x ≤ 8.",
       R"("(-infinity, 2]")", {R"("(-infinity, 8]")", R"("(-infinity, 1]")"}},
      // A worksheet's direction, the problem's own number and the line to write on.
      {"Unit 3 \u00b7 Inequalities Review\nDirections: Solve each inequality. Write the solution set in interval "
       "notation on the line.\n\n5.  x \u2264 -1 and x \u2264 3\n\n    ______________________",
       R"("(-infinity, -1]")", {R"("(-infinity, 3]")", R"("(-infinity, -2]")"}},
      // A sheet's compound inequalities solved each: the one here joins its bounds by "and".
      {"Solve each compound inequality.\n\n5)  x \u2264 12 and x \u2264 5", R"("(-infinity, 5]")",
       {R"("(-infinity, 12]")"}},
      {"Solve each compound inequality: x \u2264 3 and x \u2264 5 and x \u2264 1", R"("(-infinity, 1]")",
       {R"("(-infinity, 3]")"}},
  });
}

// Numbers that belong to the page must stay out of the bounds. In the row numbered 16 (b) the text
// also holds "[2]", yet the set comes from 60 and 40 alone and ends at 40. The Q4 row has the
// bounds 25, 40 and 31, with the smallest first, and lists 31 as a wrong answer so that taking the
// last bound fails. A mark or "Thanks!" may stand between the task and the bounds because it says
// nothing about x; "Only integers." in the same place is withdrawn in the next test.
TEST(CompoundUpperBoundWordings, DecidesAmongTheTextAroundTheProblem) {
  // Headings, labels, marks, fields, courtesies and markup around the
  // problem.
  expect_decided({
      {"Chapter 6 Review Exercises\n\n23. Find the solution set of the compound inequality x ≤ 8 and x ≤ 5, written "
       "in interval notation.", R"("(-infinity, 5]")", {R"("(-infinity, 8]")", R"("(-infinity, 4]")"}},
      {"Part II - Each correct answer will receive credit.\n\nSolve the compound inequality (both must hold):\nx ≤ "
       "12\nx ≤ 20\nUse interval notation.", R"("(-infinity, 12]")", {R"("(-infinity, 20]")", R"("(-infinity, 11]")"}},
      {"Title: can't figure this out\n\nx <= 15 AND x <= 11: solve this compound inequality and give it in interval "
       "notation please\n\nAny help appreciated!",
       R"("(-infinity, 11]")", {R"("(-infinity, 15]")", R"("(-infinity, 10]")"}},
      {"16 (b)  What is the solution of the compound inequality $x \\leq 60$ and $x \\leq 40$ in interval "
       "notation?\n\nAnswer ________________ [2]",
       R"("(-infinity, 40]")", {R"("(-infinity, 60]")", R"("(-infinity, 39]")"}},
      {"SECTION – C (3 marks each)\n26. x <= -9 AND x <= 0: solve this compound inequality and give it in interval "
       "notation please", R"("(-infinity, -9]")", {R"("(-infinity, 0]")", R"("(-infinity, -10]")"}},
      {"<p><em>Practice:</em> Find the solution set of the compound inequality x ≤ 22 and x ≤ 16, written in interval "
       "notation.</p>", R"("(-infinity, 16]")", {R"("(-infinity, 22]")", R"("(-infinity, 15]")"}},
      // a mark or a courtesy between the task and the bounds it sets out
      {"Q4. Solve the compound inequality below, giving your answer in interval notation.   (3 marks)\n\n   x ≤ 25"
       "   and   x ≤ 40   and   x ≤ 31", R"("(-infinity, 25]")", {R"("(-infinity, 40]")", R"("(-infinity, 31]")"}},
      {"Solve the compound inequality below, giving your answer in interval notation.\n(3 marks)\nx ≤ 25 and x ≤ 40",
       R"("(-infinity, 25]")", {R"("(-infinity, 40]")"}},
      {"Solve the compound inequality in interval notation. Thanks!\n\nx ≤ 25 and x ≤ 40", R"("(-infinity, 25]")",
       {R"("(-infinity, 40]")"}},
  });
}

// Each row pairs a text with an answer that must get no verdict from the check. Often that answer
// is what the bounds give when the changing part is overlooked: for "-x ≤ 19 and x ≤ 29" the set
// is -19 to 29, but dropping the minus gives an end of 19. Likewise 10 - 4 is 6 where the row
// offers 9, and 3! is 6 where it offers 3. Other rows, such as the \le one, carry the very set
// their text describes, so being withdrawn does not mean that the answer is wrong.
TEST(CompoundUpperBoundWordings, WithdrawsOnASignOrAWordThatChangesTheAnswer) {
  // A dash before x (a minus), a number or a dash after a bound, another
  // relation or coefficient, a union, a negation; integers only, another
  // form or thing asked; two problems, a correction, an answer key.
  expect_withdrawn({
      {"Solve the compound inequality -x ≤ 19 and x ≤ 29.", R"("(-infinity, 19]")"},
      {"Solve the compound inequality below, giving your answer in interval notation. (3 marks) Only integers.\n\nx "
       "≤ 25 and x ≤ 40", R"("(-infinity, 25]")"},
      {"Solve the compound inequality below, giving your answer in interval notation. Round to the nearest ten.\n\nx "
       "≤ 25 and x ≤ 40", R"("(-infinity, 25]")"},
      {"Solve the compound inequality in interval notation. Question 2.\nx ≤ 25 and x ≤ 40", R"("(-infinity, 25]")"},
      // a heading that says which numbers, a number alone in brackets before x, a number's form asked
      {"Solve the compound inequality. Positives: x <= 7 and x <= 4.", R"("(-infinity, 4]")"},
      {"Solve the compound inequality.\nNonnegatives:\nx <= 7 and x <= 4", R"("(-infinity, 4]")"},
      {"Solve the compound inequality; Unions: x <= 7 and x <= 4.", R"("(-infinity, 4]")"},
      {"Solve the compound inequality. Midpoint: x <= 7 and x <= 4.", R"("(-infinity, 4]")"},
      {"Solve the compound inequality. (2) x <= 12 and x <= 9.", R"("(-infinity, 9]")"},
      {"Solve the compound inequality. Numeric response: x <= 7 and x <= 4.", R"("(-infinity, 4]")"},
      {"Topic: Wholes\nSolve the compound inequality x <= 7 and x <= 4.", R"("(-infinity, 4]")"},
      // two values asked of the one set
      {"Solve the compound inequality. Write both values. x <= 7 and x <= 4", R"("(-infinity, 4]")"},
      {"Solve the compound inequality - x ≤ 19 and x ≤ 29.", R"("(-infinity, 19]")"},
      {"Solve the compound inequality – x ≤ 19 and x ≤ 29.", R"("(-infinity, 19]")"},
      {"Solve the compound inequality $-x \\leq 19$ and $x \\leq 29$.", R"("(-infinity, 19]")"},
      {"Solve the compound inequality:\n-x ≤ 19\nx ≤ 29", R"("(-infinity, 19]")"},
      // A "- " before x that is no bullet of a list of every bound may as well be a minus.
      {"Solve the compound inequality:\n- x ≤ 10\nx ≤ 4\nBoth conditions must hold.", R"("(-infinity, 4]")"},
      {"Solve the compound inequality:\nx ≤ 10\n- x ≤ 4\nBoth conditions must hold.", R"("(-infinity, 4]")"},
      {"Solve the compound inequality: - x ≤ 10\n- x ≤ 4\nBoth conditions must hold.", R"("(-infinity, 4]")"},
      {"- x ≤ 19 and x ≤ 29: solve this compound inequality.", R"("(-infinity, 19]")"},
      {"Question 3 – x ≤ 19 and x ≤ 29: solve this compound inequality.", R"("(-infinity, 19]")"},
      {"x ≤ 29 and -x ≤ 19: solve this compound inequality.", R"("(-infinity, 19]")"},
      {"Solve the compound inequality x ≤ 4, 2 marks, and x ≤ 9.", R"("(-infinity, 4]")"},
      {"Solve the compound inequality x ≤ 9 and x ≤ 4; 2.", R"("(-infinity, 4]")"},
      {"Solve the compound inequality x ≤ 9 and x ≤ 4 for 3 marks.", R"("(-infinity, 4]")"},
      {"Solve the compound inequality x ≤ 9 and x ≤ 10 - 4.", R"("(-infinity, 9]")"},
      {"compound inequality x ≤ 15 and x ≤ 12 - solve, interval notation.", R"("(-infinity, 12]")"},
      {"<p>Solve the compound inequality x ≤ 5 + 2 and x ≤ 9.</p>", R"("(-infinity, 5]")"},
      {"Solve the compound inequality 2x \\leq 18 and x \\leq 19.", R"("(-infinity, 18]")"},
      {"solve the compound inequality 2x ≤ 10 and x ≤ 7", R"("(-infinity, 7]")"},
      {"Solve the compound inequality x \\leq 5 and x \\leq 7 and x \\geq 1.", R"("(-infinity, 5]")"},
      {"Solve the compound inequality x ≤ 8 and x ≤ 12 and x ≥ 3.", R"("(-infinity, 8]")"},
      {"Solve the compound inequality x \\leq 3, or x \\leq 5.", R"("(-infinity, 5]")"},
      {"Solve the compound inequality x ≤ 4 or x ≤ 9.", R"("(-infinity, 9]")"},
      {"Solve the compound inequality: it is not true that x \\leq 3 and x \\leq 5.", R"("(-infinity, 3]")"},
      {"Solve the compound inequality $x \\leq 10000000000$ and $x \\leq 3!$.", R"("(-infinity, 3]")"},
      {"Solve the compound inequality x \\le 7 and x \\le 4.", R"("(-infinity, 4]")"},
      {"Solve the inequalities x \\leq 7 and x \\leq 4.", R"("(-infinity, 4]")"},
      {"How do I solve the compound inequality x ≤ 8 and x ≤ 5 over the integers?", R"("(-infinity, 5]")"},
      {"Solve the compound inequality x ≤ 7 and x ≤ 4 in the set of whole numbers.", R"("(-infinity, 4]")"},
      {"Find all integers x that satisfy the compound inequality x ≤ 16 and x ≤ 12.", R"("(-infinity, 12]")"},
      {"Find all integers x that satisfy the compound inequality x ≤ 9 and x ≤ 13, and write them in interval "
       "notation.", R"("(-infinity, 9]")"},
      {"What integer values of x satisfy the compound inequality x ≤ 3 and x ≤ 8?", R"("(-infinity, 3]")"},
      {"Solve the compound inequality x ≤ 8 and x ≤ 5, where x is a positive integer. List the solutions.",
       R"("(-infinity, 5]")"},
      {"Maria is solving the compound inequality x ≤ 18 and x ≤ 6 for her algebra homework. What is the largest "
       "integer solution?", R"("(-infinity, 6]")"},
      {"Card (front): Solve the compound inequality x ≤ 3 and x ≤ 7, and give the largest x that satisfies it.\nCard "
       "(back):", R"("(-infinity, 3]")"},
      {"Solve the compound inequality x ≤ 3 and x ≤ 7. Write the answer in set-builder notation.",
       R"("(-infinity, 3]")"},
      {"Solve and write in interval notation: x ≤ 2 and x ≤ 9. (x is an integer.)", R"("(-infinity, 2]")"},
      {"Solve the compound inequality x ≤ -8 and x ≤ -3 and describe the solution set on a number line.",
       R"("(-infinity, -8]")"},
      {"Solve the compound inequality x ≤ 4 and x ≤ 2 and graph... no, just write the solution in interval notation.",
       R"("(-infinity, 2]")"},
      {"Solve the compound inequality x ≤ 0 and x ≤ 3 and graph the solution.", R"("(-infinity, 0]")"},
      {"Leo is stuck on his algebra homework: solve the compound inequality x ≤ 12 and x ≤ 30. Help him write the "
       "answer as an integer.", R"("(-infinity, 12]")"},
      {"Solve the compound inequality x ≤ 7 and x ≤ 4. Then solve the compound inequality x ≤ 2 and x ≤ 9.",
       R"("(-infinity, 4]")"},
      {"Hi Mr. Sato,\n\nSolve the compound inequality x ≤ 6 and x ≤ 11. Correction: the first bound should be "
       "16.\n\nThanks,\nMia", R"("(-infinity, 6]")"},
      {"Find the solution set of the compound inequality x ≤ 44 and x ≤ 17, written in interval notation.\n\nSee the "
       "worked example earlier in this section for a similar problem.\n\nErratum: The smaller bound is 7, not 17.",
       R"("(-infinity, 17]")"},
      {"Solve the compound inequality x ≤ 12 and x ≤ 20. The key says the answer is everything up to 20 - is that "
       "right?", R"("(-infinity, 12]")"},
  });
}

// The bounds -297 and 651 in the first row are parted by a comma under "each", so there are two
// answers and no single set to check. Two numbered lines that each hold an "and" are two problems,
// and so are two such lines without numbers. Spacing matters for labels: "(5)x ≤ 10" means x ≤ 2,
// which is tighter than the 3 the row offers, so a number written against x cannot be dropped as
// an item number. A blank under a label of its own, as in "6) [ANS]", shows that the sheet has
// another item.
TEST(CompoundUpperBoundWordings, WithdrawsOnInequalitiesSolvedEachWithoutOneSetAsked) {
  // Each inequality solved apart has an answer of its own, unless "and"
  // joins them and one set is asked for.
  expect_withdrawn({
      {"Solve each inequality: x \\leq -297, x \\leq 651.", R"("(-infinity, -297]")"},
      {"Solve each inequality: x ≤ 3 and x ≤ 5.", R"("(-infinity, 3]")"},
      {"Directions: Solve each inequality.\n\nx ≤ -1 and x ≤ 3", R"("(-infinity, -1]")"},
      // Numbered lines that each hold a compound inequality are problems of their own.
      {"Solve the compound inequality.\n4.  x ≤ 7 and x ≤ 4\n5.  x ≤ -1 and x ≤ 3\nWrite the solution set in interval "
       "notation on the line.", R"("(-infinity, -1]")"},
      {"Solve the compound inequality.\n1.  x ≤ -1 and x ≤ 3\n2.  x ≤ 0 and x ≤ 2", R"("(-infinity, -1]")"},
      {"Solve the compound inequality.\n(i) x ≤ -1 and x ≤ 3\n(ii) x ≤ 0 and x ≤ 2", R"("(-infinity, -1]")"},
      {"Solve the compound inequality.\nx ≤ 7 and x ≤ 4\nx ≤ 1 and x ≤ 2", R"("(-infinity, 1]")"},
      {"Solve the compound inequality.\nx ≤ 7, x ≤ 4\nx ≤ 1, x ≤ 2", R"("(-infinity, 1]")"},
      {"Unit 6 x ≤ 7 and x ≤ 1\nSolve the compound inequality.", R"("(-infinity, 1]")"},
      // A number or a bracket written on to x multiplies it.
      {"Solve the compound inequality.\n(5)x ≤ 10 and x ≤ 3", R"("(-infinity, 3]")"},
      {"Solve the compound inequality.\n5.x ≤ 10 and x ≤ 3", R"("(-infinity, 3]")"},
      {"Solve the compound inequality x ≤ -1 and x ≤ 3. pls solve them separately", R"("(-infinity, -1]")"},
      {"Directions: Solve these inequalities.\n\n5. x ≤ -1 and x ≤ 3", R"("(-infinity, -1]")"},
      {"Solve each inequality: x ≤ 3 and x ≤ 5. Use interval notation.", R"("(-infinity, 3]")"},
      {"Solve each inequality: x ≤ 3 and x ≤ 5. Give the solution sets in interval notation.", R"("(-infinity, 3]")"},
      {"Solve each inequality, then find the union: x ≤ 7 and x ≤ 0.", R"("(-infinity, 7]")"},
      {"Solve each inequality and then combine them: x ≤ 3 and x ≤ 12. Give integer solutions only.",
       R"("(-infinity, 3]")"},
      // Compound inequalities solved each, parted by a comma or a line, or joined by "or".
      {"Solve each compound inequality: x ≤ 3 and x ≤ 5, x ≤ 1 and x ≤ 2", R"("(-infinity, 1]")"},
      {"Solve each compound inequality: x ≤ 3, x ≤ 1", R"("(-infinity, 1]")"},
      {"Solve each compound inequality.\nx ≤ 3 and x ≤ 5\nx ≤ 1 and x ≤ 2", R"("(-infinity, 1]")"},
      {"Solve each compound inequality.\n\n5)  x ≤ 12 or x ≤ 5", R"("(-infinity, 5]")"},
      // A blank under a label of its own is another item's.
      {"Solve each compound inequality.\n5) x ≤ 12 and x ≤ 5\n6) [ANS]", R"("(-infinity, 5]")"},
      {"Solve the compound inequality.\n4) [ANS]\n5) x ≤ 12 and x ≤ 5", R"("(-infinity, 5]")"},
      {"Solve the compound inequality.\n5) x ≤ 12 and x ≤ 5 (1 mark)\n(b) [ANS]", R"("(-infinity, 5]")"},
  });
}

// The words "compound inequality" may come as a label, in brackets after the bounds or in a
// sentence of their own, and the bounds still make one set. A comma between bounds is enough where
// the text says both must be true, as with 21 and 18, which give 18. In "x<=-2 whats the interval"
// the minus belongs to the number, so the end is -2 and not 2. The spaced em dash before "solve
// this" is accepted, while "— then add 1" after the same bounds is withdrawn below.
TEST(CompoundUpperBoundWordings, DecidesOnTheFewWordsATaskCarriesAroundTheBounds) {
  // The task before the bounds, after them or both, as a label, an arrow, a
  // bracket or a sentence of its own; the bounds quoted or said to hold
  // both.
  expect_decided({
      {"The task is to solve the compound inequality x ≤ 33 and x ≤ 44 and state the solution in interval "
       "notation.",
       R"("(-infinity, 33]")",
       {R"("(-infinity, 44]")",
        R"("(-infinity, 32]")"}},
      {"Compound inequality: x ≤ 16 and x ≤ 24 → interval notation?",
       R"("(-infinity, 16]")",
       {R"("(-infinity, 24]")",
        R"("(-infinity, 15]")"}},
      {"compound inequality x<=50 and x<=-2 whats the interval",
       R"("(-infinity, -2]")",
       {R"("(-infinity, 50]")",
        R"("(-infinity, -3]")"}},
      {"Solve each inequality and combine them (both must be true): x ≤ 21, x ≤ 18.",
       R"("(-infinity, 18]")",
       {R"("(-infinity, 21]")",
        R"("(-infinity, 17]")"}},
      {"Solve each inequality and find the solution set of the compound inequality: x ≤ 14 and x ≤ 10.",
       R"("(-infinity, 10]")",
       {R"("(-infinity, 14]")",
        R"("(-infinity, 9]")"}},
      {"Solve: x ≤ 4 and x ≤ 7 (compound inequality). Give the answer in interval notation.",
       R"("(-infinity, 4]")",
       {R"("(-infinity, 7]")",
        R"("(-infinity, 3]")"}},
      {"compound inequality: x ≤ 3 and x ≤ 11. what's the solution in interval notation?",
       R"("(-infinity, 3]")",
       {R"("(-infinity, 11]")",
        R"("(-infinity, 2]")"}},
      {"Solve the compound inequality below and write your answer in interval notation.\nx ≤ 6\nx ≤ 2",
       R"("(-infinity, 2]")",
       {R"("(-infinity, 6]")",
        R"("(-infinity, 1]")"}},
      {"Solve the following compound inequality. Give your answer in interval notation.\nx ≤ 3 and x ≤ 8",
       R"("(-infinity, 3]")",
       {R"("(-infinity, 8]")",
        R"("(-infinity, 2]")"}},
      {"Solve the compound inequality x ≤ 60 and x ≤ 90; give the solution set as an interval.",
       R"("(-infinity, 60]")",
       {R"("(-infinity, 90]")",
        R"("(-infinity, 59]")"}},
      {"x ≤ 3 and x ≤ 8 — solve this compound inequality",
       R"("(-infinity, 3]")",
       {R"("(-infinity, 8]")",
        R"("(-infinity, 2]")"}},
      {"Both x ≤ 3 and x ≤ 8 must hold. Solve this compound inequality.",
       R"("(-infinity, 3]")",
       {R"("(-infinity, 8]")",
        R"("(-infinity, 2]")"}},
      {"Solve the compound inequality 'x ≤ 4 and x ≤ 6'. Use interval notation for your answer.",
       R"("(-infinity, 4]")",
       {R"("(-infinity, 6]")",
        R"("(-infinity, 3]")"}},
      {"Find all values of x for which x ≤ 3 and x ≤ 8 (compound inequality).",
       R"("(-infinity, 3]")",
       {R"("(-infinity, 8]")",
        R"("(-infinity, 2]")"}},
      {"What is the solution of x ≤ 9 and x ≤ 13? (compound inequality)",
       R"("(-infinity, 9]")",
       {R"("(-infinity, 13]")",
        R"("(-infinity, 8]")"}},
      {"Solve the compound inequality x ≤ 3 and x ≤ 8 [interval notation]",
       R"("(-infinity, 3]")",
       {R"("(-infinity, 8]")",
        R"("(-infinity, 2]")"}},
      {"In interval notation, solve the compound inequality x ≤ 3 and x ≤ 8.",
       R"("(-infinity, 3]")",
       {R"("(-infinity, 8]")",
        R"("(-infinity, 2]")"}},
      {"What is the solution set of the following compound inequality? x ≤ 3 and x ≤ 8",
       R"("(-infinity, 3]")",
       {R"("(-infinity, 8]")",
        R"("(-infinity, 2]")"}},
      {"x ≤ 3 and x ≤ 8\nSolve the compound inequality above.",
       R"("(-infinity, 3]")",
       {R"("(-infinity, 8]")",
        R"("(-infinity, 2]")"}},
      {"Solve the compound inequality given by (x ≤ 3 and x ≤ 8).",
       R"("(-infinity, 3]")",
       {R"("(-infinity, 8]")",
        R"("(-infinity, 2]")"}},
  });
}

// The rows reuse the bounds 3 and 8 and the answer ending at 3, so nothing but the extra words can
// cause the withdrawal. Some do change the set: "or x ≤ 10" after the pair widens it to everything
// up to 10. Others ask for something that is not an interval, such as a largest solution. The row
// with 3 ≥ x describes the same set as x ≤ 3 and is withdrawn all the same, because a bound with
// the number on the left is another way of writing it.
TEST(CompoundUpperBoundWordings, WithdrawsOnAWordBesideTheBoundsThatChangesTheAnswer) {
  // Another form (an inequality, set notation, the complement), another
  // variable or relation, a largest value, each inequality's own answer, a
  // second compound inequality.
  expect_withdrawn({
      {"Solve the compound inequality x ≤ 3 and x ≤ 8. Write the solution as inequality.",
       R"("(-infinity, 3]")"},
      {"Write the compound inequality x ≤ 3 and x ≤ 8 as a single inequality.",
       R"("(-infinity, 3]")"},
      {"Solve the compound inequality x ≤ 3 and x ≤ 8. What is the largest solution?",
       R"("(-infinity, 3]")"},
      {"Solve the compound inequality x ≤ 3 and x ≤ 8 for positive x.",
       R"("(-infinity, 3]")"},
      {"Solve the compound inequality x ≤ 3 and x ≤ 8 in set notation.",
       R"("(-infinity, 3]")"},
      {"Solve the compound inequality x ≤ 3 and x ≤ 8. Write the complement of the solution in interval "
       "notation.",
       R"("(-infinity, 3]")"},
      {"Solve the compound inequality x ≤ 3 and x ≤ 8 for x + 1.",
       R"("(-infinity, 3]")"},
      {"What interval is not the solution of the compound inequality x ≤ 3 and x ≤ 8?",
       R"("(-infinity, 3]")"},
      {"Solve each inequality: x ≤ 3 and x ≤ 8. Write the answers in interval notation.",
       R"("(-infinity, 3]")"},
      {"Solve each inequality and write each solution in interval notation: x ≤ 3 and x ≤ 8.",
       R"("(-infinity, 3]")"},
      {"Solve the compound inequality x ≤ 3 and x ≤ 8 — then add 1.",
       R"("(-infinity, 3]")"},
      {"Both x ≤ 3 and x ≤ 8 must hold, or x ≤ 10. Solve this compound inequality.",
       R"("(-infinity, 3]")"},
      {"Find all values of x for which x ≤ 3 and x ≤ 8 and x > 0 (a compound inequality).",
       R"("(-infinity, 3]")"},
      {"Compound inequality: x ≤ 3 and x ≤ 8 → smallest integer solution?",
       R"("(-infinity, 3]")"},
      {"Solve the compound inequality 3 ≥ x and x ≤ 8.",
       R"("(-infinity, 3]")"},
      {"Solve the compound inequality x ≤ 3 and x ≤ 8 and the compound inequality x ≤ 1 and x ≤ 5.",
       R"("(-infinity, 3]")"},
      {"Solve the compound inequality (x ≤ 3 and x ≤ 8) or x ≤ 10.",
       R"("(-infinity, 3]")"},
      {"x ≤ 3 and x ≤ 8\nSolve the compound inequality above for integers.",
       R"("(-infinity, 3]")"},
  });
}

// Phrases that add no condition must not stop the check. "Where x is a real number" leaves the set
// of x ≤ 12 and x ≤ 30 as it is, while "a real number greater than 2" is withdrawn in the next
// test. Graphing is accepted only beside a request for the interval, since the interval can then
// still be compared. For an "inequality system" the comma between 4 and 9 counts as "and", and so
// does "&". The underscores after "is" or "answer" mark one place for one answer.
TEST(CompoundUpperBoundWordings, DecidesOnTheBoundsWithTheTaskWordsAround) {
  // The task in any of its words around the bounds ("for which x", "here is
  // a compound inequality", "the inequality system", "by finding the
  // intersection"), the bounds joined by "as well as" or "and also", a
  // blank for the answer.
  expect_decided({
      {"For which x is the compound inequality x ≤ 4 and x ≤ 9 true?",
       R"("(-infinity, 4]")",
       {R"("(-infinity, 9]")",
        R"("(-infinity, 3]")"}},
      {"Solve the compound inequality x ≤ 4 as well as x ≤ 9.",
       R"("(-infinity, 4]")",
       {R"("(-infinity, 9]")",
        R"("(-infinity, 3]")"}},
      {"Here is a compound inequality: x ≤ 4 and x ≤ 9. Find its solution set.",
       R"("(-infinity, 4]")",
       {R"("(-infinity, 9]")",
        R"("(-infinity, 3]")"}},
      {"Solve the compound inequality x ≤ 4 and x ≤ 9 by finding the intersection.",
       R"("(-infinity, 4]")",
       {R"("(-infinity, 9]")",
        R"("(-infinity, 3]")"}},
      {"Solve the inequality system x ≤ 4, x ≤ 9.",
       R"("(-infinity, 4]")",
       {R"("(-infinity, 9]")",
        R"("(-infinity, 3]")"}},
      {"Solve the system of inequalities x ≤ 4 and x ≤ 9 (a compound inequality).",
       R"("(-infinity, 4]")",
       {R"("(-infinity, 9]")",
        R"("(-infinity, 3]")"}},
      {"Solve each inequality and give the interval where both hold: x ≤ 4 and x ≤ 9.",
       R"("(-infinity, 4]")",
       {R"("(-infinity, 9]")",
        R"("(-infinity, 3]")"}},
      {"Determine all real numbers x satisfying the compound inequality x ≤ 4 and x ≤ 9.",
       R"("(-infinity, 4]")",
       {R"("(-infinity, 9]")",
        R"("(-infinity, 3]")"}},
      {"The solution of the compound inequality x ≤ 4 and x ≤ 9 is ____.",
       R"("(-infinity, 4]")",
       {R"("(-infinity, 9]")",
        R"("(-infinity, 3]")"}},
      {"compound inequality: x ≤ 4 & x ≤ 9\nanswer (interval notation): ___",
       R"("(-infinity, 4]")",
       {R"("(-infinity, 9]")",
        R"("(-infinity, 3]")"}},
      {"Solve each inequality in the compound inequality x ≤ 4 and x ≤ 9, then give the solution set.",
       R"("(-infinity, 4]")",
       {R"("(-infinity, 9]")",
        R"("(-infinity, 3]")"}},
      {"Find x if x ≤ 4 and x ≤ 9 (compound inequality). Answer with an interval.",
       R"("(-infinity, 4]")",
       {R"("(-infinity, 9]")",
        R"("(-infinity, 3]")"}},
      {"Solve the compound inequality x ≤ 4 and also x ≤ 9.",
       R"("(-infinity, 4]")",
       {R"("(-infinity, 9]")",
        R"("(-infinity, 3]")"}},
      {"Solve the compound inequality: both x ≤ 4 and x ≤ 9.",
       R"("(-infinity, 4]")",
       {R"("(-infinity, 9]")",
        R"("(-infinity, 3]")"}},
      {"Solve the compound inequality x ≤ -2 and x ≤ 5. Graph the solution set and write it in interval "
       "notation.",
       R"("(-infinity, -2]")",
       {R"("(-infinity, 5]")",
        R"("(-infinity, -3]")"}},
      {"Solve the compound inequality x ≤ 9 and x ≤ 13. Graph the solution set on a number line and write it in "
       "interval notation.",
       R"("(-infinity, 9]")",
       {R"("(-infinity, 13]")"}},
      {"Solve the compound inequality $x \\leq 0$ and $x \\leq 9$.\nGraph it on the number line, then write the "
       "interval:  ____________",
       R"("(-infinity, 0]")",
       {R"("(-infinity, 9]")"}},
      {"Solve the compound inequality x ≤ 12 and x ≤ 30, where x is a real number.",
       R"("(-infinity, 12]")",
       {R"("(-infinity, 30]")",
        R"("(-infinity, 11]")"}},
  });
}

// Many rows differ from a decided one by a single word: "finding the union" for "finding the
// intersection", or a graph asked for without the interval. Several would be wrong if the extra
// clause were skipped: with x ≤ 9 replaced by x ≤ 1 the end is 1, with 2x ≤ 6 added it is 3, and
// after a shift right by 2 it is 6, yet the answer offered ends at 4. A stray x after the last
// number, as in "x ≤ 9 x", may multiply the bound, so the number cannot be taken alone.
TEST(CompoundUpperBoundWordings, WithdrawsOnAWordTheTaskWordsDoNotHold) {
  // Integers, a union, another relation, coefficient, form or variable; a
  // value asked rather than the set; inequalities solved each with no one
  // set asked; a correction, a minus before x.
  expect_withdrawn({
      {"Solve the compound inequality x ≤ 4 and x ≤ 9 where x is an integer.",
       R"("(-infinity, 4]")"},
      {"Solve the compound inequality x ≤ 4 and x ≤ 9, then find the largest integer solution.",
       R"("(-infinity, 4]")"},
      {"Solve the compound inequality x ≤ 4 and x ≤ 9 by finding the union.",
       R"("(-infinity, 4]")"},
      {"Solve the compound inequality x ≤ 4 or x ≤ 9.",
       R"("(-infinity, 4]")"},
      {"Solve the compound inequality x ≤ 4 and x ≥ 9.",
       R"("(-infinity, 4]")"},
      {"Solve the compound inequality x ≤ 4 and x < 9 and x ≤ 12.",
       R"("(-infinity, 4]")"},
      {"Solve the compound inequality x ≤ 4 and x ≤ 9 and 2x ≤ 6.",
       R"("(-infinity, 4]")"},
      {"Solve the compound inequality x ≤ 4 and x ≤ 9, given that x ≥ 0.",
       R"("(-infinity, 4]")"},
      {"Solve the compound inequality x ≤ 4 and x ≤ 9 in set-builder notation.",
       R"("(-infinity, 4]")"},
      {"Solve the compound inequality x ≤ 4 and x ≤ 9. Write the solution as an inequality.",
       R"("(-infinity, 4]")"},
      {"Solve the compound inequality x ≤ 4 and x ≤ 9 at the same time as x ≤ 2.",
       R"("(-infinity, 4]")"},
      {"Solve each inequality: x ≤ 4 and x ≤ 9. Give each solution set in interval notation.",
       R"("(-infinity, 4]")"},
      {"Solve each inequality x ≤ 4 and x ≤ 9 and give me the interval where either holds.",
       R"("(-infinity, 4]")"},
      {"Solve the compound inequality x ≤ 4 and x ≤ 9 for all real x except 3.",
       R"("(-infinity, 4]")"},
      {"Solve the compound inequality x ≤ 4 and x ≤ 9. Both must hold, or neither.",
       R"("(-infinity, 4]")"},
      {"Solve the compound inequality x ≤ 4 and x ≤ 9, all three must hold.",
       R"("(-infinity, 4]")"},
      {"Solve the compound inequality x ≤ 4 and x ≤ 9 when x is measured in thousands.",
       R"("(-infinity, 4]")"},
      {"What is the length of the solution interval of the compound inequality x ≤ 4 and x ≤ 9?",
       R"("(-infinity, 4]")"},
      {"Solve the compound inequality x ≤ 4 and x ≤ 9; write the complement in interval notation.",
       R"("(-infinity, 4]")"},
      {"Solve the compound inequality x ≤ 4 and x ≤ 9 with x ≤ 9 replaced by x ≤ 1.",
       R"("(-infinity, 4]")"},
      {"Solve the compound inequality x ≤ 4 and x ≤ 9, then shift the interval right by 2.",
       R"("(-infinity, 4]")"},
      {"Solve the compound inequality x ≤ 4 and x ≤ 9 for y = x + 1.",
       R"("(-infinity, 4]")"},
      {"Graph and solve the compound inequality x ≤ 4 and x ≤ 9 for the opposite of x.",
       R"("(-infinity, 4]")"},
      {"Solve the compound inequality x ≤ 4 and x ≤ 9. Give a single value of x that satisfies both.",
       R"("(-infinity, 4]")"},
      {"Solve the compound inequality x ≤ 4 and x ≤ 9. Find a value in the interval.",
       R"("(-infinity, 4]")"},
      {"Solve the compound inequality x ≤ 4 and x ≤ 9 as integers.",
       R"("(-infinity, 4]")"},
      {"Solve each inequality: x ≤ 4 and x ≤ 9. Write the solutions in interval notation.",
       R"("(-infinity, 4]")"},
      {"Solve the compound inequality x ≤ 4 and x ≤ 9 (it's a compound one, but drop the second condition).",
       R"("(-infinity, 4]")"},
      {"Tutor: Solve the compound inequality x ≤ 4 and x ≤ 9.\nStudent: ok\nTutor: sorry, the 9 should be a "
       "1.",
       R"("(-infinity, 4]")"},
      {"Solve the compound inequality x ≤ 4 and x ≤ 9 -x ≤ 2.",
       R"("(-infinity, 4]")"},
      {"Solve the compound inequality x ≤ 4 and x ≤ 9 and - x ≤ 2.",
       R"("(-infinity, 4]")"},
      {"Solve the compound inequality x ≤ 4 and x ≤ 9. Graph the solution set.",
       R"("(-infinity, 4]")"},
      {"Solve the compound inequality x ≤ 4 and x ≤ 9. Graph the solution set on a number line.",
       R"("(-infinity, 4]")"},
      {"Solve each compound inequality.\n\n1. x ≤ 4 and x ≤ 9\n2. x ≤ 1 and x ≤ 6",
       R"("(-infinity, 1]")"},
      {"Solve the compound inequality x ≤ 4 and x ≤ 9. Graph the solution and find its largest integer.",
       R"("(-infinity, 4]")"},
      {"Solve the compound inequality x ≤ 4 and x ≤ 9, where x is a real number greater than 2.",
       R"("(-infinity, 4]")"},
      {"Solve the compound inequality x ≤ 4 and x ≤ 9. Graph it and shade the complement.",
       R"("(-infinity, 4]")"},
      {"Solve the compound inequality x ≤ 4 and x ≤ 9 x.",
       R"("(-infinity, 4]")"},
      {"Solve the compound inequality x ≤ 4 and x ≤ 9 x and x ≤ 2.",
       R"("(-infinity, 4]")"},
  });
}

// Bounds bulleted, in a table row, joined by "and"; the set of x that satisfy both asked.
TEST(CompoundUpperBoundWordings, DecidesOnBoundsListedOrTabledAndTheSetAskedOfThemAll) {
  // Dashes count as bullets here because every bound has one, followed by a blank, on a line of
  // its own. Read as minuses, "- x ≤ 10" and "- x ≤ 4" would be lower bounds at -10 and -4; read
  // as bullets they give an end of 4. In the table the bounds sit in one row under the headings,
  // and the sentence below says that "and" joins them, so 8 and 11 give 8. The second wrong answer
  // is one above the right end or has its sign turned, as with 2 for -2.
  expect_decided({
      // question first
      {"Solve each inequality and give the values of x that satisfy both:\nx <= 12\nx <= 20",
       R"("(-infinity, 12]")", {R"("(-infinity, 20]")", R"("(-infinity, 13]")"}},
      // A list whose every bound stands after a dash and a blank on a line of its own.
      {"Solve the compound inequality:\n- x ≤ 10\n- x ≤ 4\nBoth conditions must hold.",
       R"("(-infinity, 4]")", {R"("(-infinity, 10]")", R"("(-infinity, -4]")"}},
      // bullets
      {"Compound inequality, both must be true:\n- x ≤ 3\n- x ≤ -2\nAnswer in interval notation.",
       R"("(-infinity, -2]")", {R"("(-infinity, 3]")", R"("(-infinity, 2]")"}},
      // table
      {"| first | second |\n|---|---|\n| x ≤ 8 | x ≤ 11 |\n\nSolve the compound inequality (the two joined by "
       "'and').",
       R"("(-infinity, 8]")", {R"("(-infinity, 11]")", R"("(-infinity, 9]")"}},
      // numbered
      {"Solve each inequality, then write the solution of the compound inequality:\n1) x <= 9\n2) x <= 4",
       R"("(-infinity, 4]")", {R"("(-infinity, 9]")", R"("(-infinity, 5]")"}},
      // inline
      {"Compound inequality (both hold): x ≤ 14 and x ≤ 6. Give the solution set in interval notation.",
       R"("(-infinity, 6]")", {R"("(-infinity, 14]")", R"("(-infinity, 7]")"}},
  });
}

// A dash that may be a minus, another relation, "or", a missing cell, another set asked.
TEST(CompoundUpperBoundWordings, WithdrawsOnAListOrTableThatChangesTheBounds) {
  // In the first row one line begins "-x" and the next "- x", so the dashes are no longer plain
  // bullets: with a true minus, -x ≤ -1 means x ≥ 1. A lower bound of -9 would cut the set to -9
  // through -6. Three headings over two filled cells leave a bound unstated, so 45 cannot be
  // trusted as the smallest. In the last row 2x ≤ 4 means x ≤ 2 and would not move the end from
  // -6, but a coefficient is enough to withdraw.
  expect_withdrawn({
      // minus first
      {"Compound inequality (both conditions must hold):\n-x ≤ -1\n- x ≤ -6\nGive the solution in interval notation.",
       R"("(-infinity, -6]")"},
      // lower bound
      {"Compound inequality (both conditions must hold):\n- x ≤ -1\n- x ≤ -6\n- x ≥ -9\nGive the solution in "
       "interval notation.",
       R"("(-infinity, -6]")"},
      // ge
      {"| condition 1 | condition 2 |\n|---|---|\n| x ≤ 50 | x ≥ 45 |\n\nSolve the compound inequality formed "
       "by joining the two conditions with 'and'.",
       R"("(-infinity, 50]")"},
      // or
      {"| condition 1 | condition 2 |\n|---|---|\n| x ≤ 50 | x ≤ 45 |\n\nSolve the compound inequality formed "
       "by joining the two conditions with 'or'.",
       R"("(-infinity, 45]")"},
      // missing cell
      {"| condition 1 | condition 2 | condition 3 |\n|---|---|---|\n| x ≤ 50 | x ≤ 45 |\n\nSolve the compound "
       "inequality formed by joining the conditions with 'and'.",
       R"("(-infinity, 45]")"},
      // either
      {"Solve each inequality, then give the set of x that satisfy either:\n x <= 15\n x <= 9",
       R"("(-infinity, 9]")"},
      // integers
      {"Solve each inequality, then give the set of integers x that satisfy both:\n x <= 15\n x <= 9",
       R"("(-infinity, 9]")"},
      // largest
      {"Solve each inequality, then give the largest x that satisfy both:\n x <= 15\n x <= 9",
       R"("(-infinity, 9]")"},
      // coefficient
      {"Compound inequality (both conditions must hold):\n* x ≤ -1\n* x ≤ -6\n* 2x ≤ 4\nGive the solution in "
       "interval notation.",
       R"("(-infinity, -6]")"},
  });
}

// Bounds after bullets or in a table row under headings of their own, short tasks around them.
TEST(CompoundUpperBoundWordings, DecidesOnBoundsInOtherListsAndShortTasks) {
  // The digits in the headings "inequality 1" and "inequality 2" are labels, so the table gives 6
  // and 1 and the end is 1. A hyphen after the words "Compound inequality" follows no number and
  // is punctuation, unlike a hyphen after a bound. The second wrong answer in each row lies one
  // above the right end: 5 against 4 lets in 4.5, which x ≤ 4 excludes. That complements the
  // earlier rows, whose near miss lies one below.
  expect_decided({
      // dot bullets
      {"Solve the compound inequality:\n• x ≤ 4\n• x ≤ 10",
       R"("(-infinity, 4]")", {R"("(-infinity, 10]")", R"("(-infinity, 5]")"}},
      // all x both
      {"Solve each inequality and find all x that satisfy both: x <= -3 and x <= 2.",
       R"("(-infinity, -3]")", {R"("(-infinity, 2]")", R"("(-infinity, -2]")"}},
      // table row
      {"| inequality 1 | inequality 2 |\n|---|---|\n| x <= 6 | x <= 1 |\nSolve the compound inequality.",
       R"("(-infinity, 1]")", {R"("(-infinity, 6]")", R"("(-infinity, 2]")"}},
      // dash bullets terse
      {"Compound inequality - both must hold:\n- x ≤ 30\n- x ≤ 25\nInterval notation please.",
       R"("(-infinity, 25]")", {R"("(-infinity, 30]")", R"("(-infinity, 26]")"}},
      // solve colon
      {"Solve: x ≤ 5 and x ≤ 2 (compound inequality).",
       R"("(-infinity, 2]")", {R"("(-infinity, 5]")", R"("(-infinity, 3]")"}},
      // terse
      {"compound inequality: x<=4, x<=9; answer as an interval",
       R"("(-infinity, 4]")", {R"("(-infinity, 9]")", R"("(-infinity, 5]")"}},
      // find all x with
      {"Find all x with x ≤ 3 and x ≤ 7 (compound inequality).",
       R"("(-infinity, 3]")", {R"("(-infinity, 7]")", R"("(-infinity, 4]")"}},
      // caps AND
      {"Solve the compound inequality x ≤ 11 AND x ≤ 13.",
       R"("(-infinity, 11]")", {R"("(-infinity, 13]")", R"("(-infinity, 12]")"}},
  });
}

// A turn of a dialogue that only says ok between the bounds and the task.
TEST(CompoundUpperBoundWordings, DecidesWithATurnOfCourtesyBetweenBoundsAndTask) {
  // "Solve it" in the third turn refers to the bounds of the first, so the turn between may be
  // passed over only because "ok" says nothing about x. Speaker names at the start of the lines
  // must not count as part of the problem. The smaller of 4 and 9 is the end, and 5, one above it,
  // has to fail.
  expect_decided({
      // a turn of courtesy between
      {"Tutor: Here's a compound inequality: x ≤ 4 and x ≤ 9.\nStudent: ok\nTutor: Solve it in interval notation.",
       R"("(-infinity, 4]")", {R"("(-infinity, 9]")", R"("(-infinity, 5]")"}},
  });
}

// A turn that restricts x or adds a bound.
TEST(CompoundUpperBoundWordings, WithdrawsOnATurnThatSaysMore) {
  // These rows keep the dialogue of the test above and change the student's turn or what the tutor
  // replies. If x is an integer, the solutions are 4, 3, 2 and so on, which an interval of real
  // numbers does not describe. "Or x ≥ 12?" brings in a second piece that the interval up to 4
  // does not have. A middle turn therefore has to be read, not skipped by its place.
  expect_withdrawn({
      // integer turn
      {"Tutor: Here's a compound inequality: x ≤ 4 and x ≤ 9.\nStudent: is x an integer?\nTutor: Yes. Solve "
       "it in interval notation.",
       R"("(-infinity, 4]")"},
      // or turn
      {"Tutor: Here's a compound inequality: x ≤ 4 and x ≤ 9.\nStudent: ok, or x ≥ 12?\nTutor: Solve it in interval "
       "notation.",
       R"("(-infinity, 4]")"},
  });
}

// The bounds joined by "or" in a follow-up or after "and".
TEST(CompoundUpperBoundWordings, WithdrawsOnOrAskedAfterAnd) {
  // Finding "and" in the text is not enough, because a later "or" can ask for more or replace it.
  // For 50 and 45 joined first one way and then the other there are two answers, ending at 45 and
  // at 50, and one interval cannot serve for both. In the dialogue the tutor asks only for "or",
  // so the set would end at 9 while the answer offered ends at 4.
  expect_withdrawn({
      // and then or
      {"| condition 1 | condition 2 |\n|---|---|\n| x ≤ 50 | x ≤ 45 |\n\nSolve the compound inequality formed by "
       "joining the two conditions with 'and', then with 'or'.",
       R"("(-infinity, 45]")"},
      // or follow-up
      {"Tutor: Here's a compound inequality: x ≤ 4 and x ≤ 9.\nStudent: ok\nTutor: Now join them with 'or' and "
       "solve it.",
       R"("(-infinity, 4]")"},
  });
}

// One blank alone after the task; more blanks than one ask for more than
// the interval.
TEST(CompoundUpperBoundWordings, DecidesOnOneBlankAloneAndWithdrawsOnTwo) {
  // A lone [ANS] after the full stop marks where one answer goes and asks for nothing beyond the
  // interval, so the smaller of 3 and 5 decides as it would without the blank.
  expect_decided({
      {"Solve the compound inequality x ≤ 3 and x ≤ 5. [ANS]", R"("(-infinity, 3]")", {R"("(-infinity, 5]")"}},
  });
  // The last two rows have the same text and differ in the answer: first one interval, then a list
  // of two endpoints. Both must be withdrawn, so the number of blanks in the problem settles it
  // and not the shape of the answer. Two blanks may want the two ends, or two separate things, and
  // the bounds 3 and 5 do not say which.
  expect_withdrawn({
      {"Solve the compound inequality x ≤ 3 and x ≤ 5. [ANS] [ANS]", R"("(-infinity, 3]")"},
      {"Solve the compound inequality x ≤ 3 and x ≤ 5. The answer is [ANS], [ANS]", R"("(-infinity, 3]")"},
      {"Solve the compound inequality x ≤ 3 and x ≤ 5. The answer is [ANS], [ANS]", R"(["-infinity","3"])"},
  });
}

// A stated number of parts works as a check on the bounds that were read: "three parts" has to be
// followed by three bounds. When the numbers agree, phrases such as "all of which must hold" or
// "together" say the same as "and", and the smallest bound is the end.
TEST(CompoundUpperBoundWordings, DecidesWithTheCountOfPartsAndTheBoundsHeldTogether) {
  // In the first row the smallest of 6, 2 and 9 stands in the middle, and both other bounds are
  // listed as wrong answers, so neither the first nor the last bound can pass. The answers are
  // ordinary literals with escaped quotes, which give the same quoted text as the raw literals
  // used above.
  expect_decided({
      // How many parts, then that many bounds; "all of which must hold"; "together"; the inequality pair.
      {"Solve the compound inequality made of three parts, x ≤ 6, x ≤ 2 and x ≤ 9, all of which must "
       "hold.",
       "\"(-infinity, 2]\"",
       {"\"(-infinity, 9]\"", "\"(-infinity, 6]\""}},
      {"Solve the compound inequality with two parts: x <= -3 and x <= 4.",
       "\"(-infinity, -3]\"",
       {"\"(-infinity, 4]\""}},
      {"Compound inequality: solve x ≤ 21 and x ≤ 18 together.",
       "\"(-infinity, 18]\"",
       {"\"(-infinity, 21]\""}},
      {"Solve the compound inequality given by the pair of inequalities x <= 11 and x <= 14.",
       "\"(-infinity, 11]\"",
       {"\"(-infinity, 14]\""}},
  });
}

// Where the count and the bounds disagree, a bound may have been left out or an extra one taken
// in, and the smallest number seen may not be the true end. The joining words are held to the same
// standard: they must say that all the bounds hold, and for one compound inequality only.
TEST(CompoundUpperBoundWordings, WithdrawsWhereTheCountOrTheJoiningWordsDisagree) {
  // "Three parts" with only 5 and 1 given leaves a third bound that could be below 1. The row with
  // 3 and 5, then 2 and 8, holds two pairs whose sets end at 3 and at 2, so one answer cannot
  // cover both. In the row "one of which must hold", read as at least one, the offered end of 5
  // even fits, and the problem is still withdrawn because the bounds are no longer joined by
  // "and".
  expect_withdrawn({
      // A count unlike the bounds stated, pairs solved each, one of the bounds to hold, "or", a kind of number.
      {"Solve the compound inequality made of three parts, x ≤ 5 and x ≤ 1.",
       "\"(-infinity, 1]\""},
      {"Solve the compound inequality with two parts: x ≤ 5, x ≤ 1 and x ≤ 8.",
       "\"(-infinity, 1]\""},
      {"Solve the compound inequality made of two parts, x ≤ 5 and x ≤ 1, one of which must hold.",
       "\"(-infinity, 5]\""},
      {"Solve each inequality pair: x ≤ 3 and x ≤ 5; x ≤ 2 and x ≤ 8. Give the solution set of the "
       "compound inequality.",
       "\"(-infinity, 2]\""},
      {"Compound inequality: solve x ≤ 40 or x ≤ 35 together.",
       "\"(-infinity, 40]\""},
      {"Compound inequality: solve x ≤ 40 and x ≤ 35 together for integers.",
       "\"(-infinity, 35]\""},
      {"Solve the inequality pair x ≤ 4 and x ≤ 9 as a union.",
       "\"(-infinity, 9]\""},
  });
}

// The instruction to combine with "and" supplies the joining word that the comma between the
// bounds does not. Without it, "solve each inequality" over a comma would mean two separate
// answers, as in the withdrawn rows above.
TEST(CompoundUpperBoundWordings, DecidesWithTheSolutionsCombinedByAnd) {
  // The word "and" stands in quotes inside the instruction, away from the bounds, and has to be
  // understood as the way to join -4 and 7. The smaller is -4, so an answer ending at 7 fails.
  expect_decided({
      // Each inequality solved, then combined with "and".
      {"Solve each inequality and combine with \"and\": x ≤ -4, x ≤ 7. State the solution interval.",
       "\"(-infinity, -4]\"",
       {"\"(-infinity, 7]\""}},
  });
}

// The same instruction with another joining word gives another set, so the word after "combine
// with" has to be read to its end. A dash after a number is treated with the same care, since it
// may carry on the arithmetic of the bound.
TEST(CompoundUpperBoundWordings, WithdrawsWhereTheSolutionsAreCombinedOtherwise) {
  // With "or" the bounds 4 and 10 give everything up to 10, the answer offered, and no verdict is
  // expected even so. In "x ≤ 2 - 1 -" the first dash is a true minus that makes the bound 1,
  // while the second only leads on to the question; one sign in two roles is left undecided. "13 -
  // half" would be 12.5, so stopping at 13 would accept too large a set.
  expect_withdrawn({
      // Combined with "or", or with "and" then "or"; a short dash after a bound (a minus).
      {"Solve each inequality and combine them with \"or\": x ≤ 4, x ≤ 10. Give the solution interval.",
       "\"(-infinity, 10]\""},
      {"Solve each inequality and combine with 'and' then 'or': x ≤ 4, x ≤ 10.",
       "\"(-infinity, 4]\""},
      {"compound inequality x ≤ 13 and x ≤ 2 - 1 - what's the solution set in interval notation?",
       "\"(-infinity, 1]\""},
      {"Solve the compound inequality x ≤ 13 - half and x ≤ 20.",
       "\"(-infinity, 13]\""},
  });
}

// Someone who says they are trying to solve the inequality wants the same set as someone who gives
// the order to solve it, so no imperative or question mark is needed for the check to decide.
TEST(CompoundUpperBoundWordings, DecidesWhereTheAskerIsTrying) {
  // The sentence is a fragment without a subject, and the bounds stand in the middle of it, before
  // the words on notation. The tightest bound comes second, so 4 passes and the first bound, 9,
  // fails.
  expect_decided({
      // "Trying to solve".
      {"Trying to solve the compound inequality x ≤ 9 and x ≤ 4 in interval notation.",
       "\"(-infinity, 4]\"",
       {"\"(-infinity, 9]\""}},
  });
}

// Talk about the problem is harmless only while it adds nothing. A reported answer, a note that
// another word was meant or a restriction on x each change what a right reply would be, even when
// the bounds and the "and" between them look complete.
TEST(CompoundUpperBoundWordings, WithdrawsWhereTheAskerSaysMoreOfTheInequality) {
  // The teacher's answer ends at 9, the looser bound, while the bounds joined by "and" end at 4,
  // so the text disputes its own problem. In the second row "but it means or" turns the set into
  // everything up to 9, which shows that words after the last bound can undo an "and" already
  // read.
  expect_withdrawn({
      // An answer said, "or" meant, integers, a third bound later.
      {"My teacher says the answer is (-infinity, 9]. Solve the compound inequality x ≤ 9 and x ≤ 4.",
       "\"(-infinity, 9]\""},
      {"Our book says to solve the compound inequality x ≤ 9 and x ≤ 4 but it means or.",
       "\"(-infinity, 9]\""},
      {"I'm trying to solve the compound inequality x ≤ 9 and x ≤ 4 over the integers asap.",
       "\"(-infinity, 4]\""},
  });
}

// Brackets round a whole bound only group it, so they may be taken off without changing the
// relation, as long as nothing is attached to them from outside.
TEST(CompoundUpperBoundWordings, DecidesWithEachBoundInBracketsOfItsOwn) {
  // The second row has a bracket inside each pair of dollar signs, so the math marks and the
  // brackets both have to come off before the bounds are seen. The bounds -2 and 5 then give an
  // end of -2, with the minus kept.
  expect_decided({
      // "(x <= 4) and (x <= 7)".
      {"Solve the compound inequality (x ≤ 4) and (x ≤ 7).",
       "\"(-infinity, 4]\"",
       {"\"(-infinity, 7]\""}},
      {"Solve the compound inequality $(x \\leq -2)$ and $(x \\leq 5)$ in interval notation.",
       "\"(-infinity, -2]\"",
       {"\"(-infinity, 5]\""}},
  });
}

// Once something stands directly beside a bracket, the bracket is no longer mere grouping: a
// factor, an added term or a "not" acts on what is inside, and removing the brackets would lose
// that.
TEST(CompoundUpperBoundWordings, WithdrawsWhereABracketedBoundIsTakenFurther) {
  // The last row shows how far a small word can move the set: x ≤ 4 and not x ≤ 7 asks for numbers
  // up to 4 that are also above 7, and there are none, yet the bounds alone would suggest an end
  // of 4. With "or" in the first row the set runs up to 7.
  expect_withdrawn({
      // "or", a factor, a term or a negation beside the brackets.
      {"Solve the compound inequality (x ≤ 4) or (x ≤ 7).",
       "\"(-infinity, 7]\""},
      {"Solve the compound inequality 2(x ≤ 4) and (x ≤ 7).",
       "\"(-infinity, 4]\""},
      {"Solve the compound inequality (x ≤ 4) and (x ≤ 7) + 1.",
       "\"(-infinity, 4]\""},
      {"Solve the compound inequality (x ≤ 4) and not (x ≤ 7).",
       "\"(-infinity, 4]\""},
  });
}

// Shorthand for "answer" is accepted where the full word would be, provided that the form named
// after it is an interval.
TEST(CompoundUpperBoundWordings, DecidesWhereTheAnswerIsAbbreviated) {
  // No blanks surround the signs, so "x≤-1" has to be read as a bound of -1 and not as a
  // subtraction. The word "ans" follows the number directly, without a stop, and must not be taken
  // as part of the bound. The smaller of 4 and -1 is -1.
  expect_decided({
      // "ans in interval notation".
      {"compound inequality x≤4 and x≤-1 ans in interval notation pls",
       "\"(-infinity, -1]\"",
       {"\"(-infinity, 4]\""}},
  });
}

// The abbreviation does not settle the form by itself; what follows it does. These rows keep the
// bounds 4 and -1 from the test above, so the words after "ans" are the only difference.
TEST(CompoundUpperBoundWordings, WithdrawsWhereTheAbbreviatedAnswerIsAnotherForm) {
  // For "largest x" the reply would be the single number -1 and not the interval that ends there.
  // Set-builder notation describes the same set in another form, and integers leave out the
  // numbers between, such as -1.5.
  expect_withdrawn({
      // Set-builder notation, integers, a largest x.
      {"compound inequality x≤4 and x≤-1 ans in set-builder notation pls",
       "\"(-infinity, -1]\""},
      {"compound inequality x≤4 and x≤-1 ans as integers pls",
       "\"(-infinity, -1]\""},
      {"compound inequality x≤4 and x≤-1 ans: largest x",
       "\"(-infinity, -1]\""},
  });
}

// A friendly introduction puts the bounds in one sentence and the task in the next, where "it"
// stands for the whole inequality. "For you" after the name says who it is meant for and is no
// condition on x, unlike "for integers".
TEST(CompoundUpperBoundWordings, DecidesWhereTheInequalityIsPresented) {
  // The number 16 is followed by a full stop that ends the sentence, and the task comes after it.
  // The smaller of 4 and 16 is 4, so the answer that ends at 16 has to fail.
  expect_decided({
      // "Here's a compound inequality for you:".
      {"Here's a compound inequality for you: x <= 4 and x <= 16. Solve it and give an interval.",
       "\"(-infinity, 4]\"",
       {"\"(-infinity, 16]\""}},
  });
}

// After such an introduction the task may still ask for something other than the set of the
// bounds, so the sentence after them has to be understood and not assumed to say "solve it".
TEST(CompoundUpperBoundWordings, WithdrawsWhereThePresentedInequalityIsTakenFurther) {
  // The negation of x ≤ 4 and x ≤ 16 is x > 4, the opposite side of the answer offered. With "or"
  // the set runs up to 16, and that answer is withdrawn as well, although it fits, since the check
  // decides on bounds joined by "and".
  expect_withdrawn({
      // Its negation, "or", integers.
      {"Here's a compound inequality for you: x <= 4 and x <= 16. Solve its negation.",
       "\"(-infinity, 4]\""},
      {"Here's a compound inequality for you: x <= 4 or x <= 16.",
       "\"(-infinity, 16]\""},
      {"Here's a compound inequality for you: x <= 4 and x <= 16, over the integers.",
       "\"(-infinity, 4]\""},
  });
}

// Here AND stands without quotes or brackets and is still an instruction on how to join, also
// where commas part the bounds: -2, 5 and 1 give -2. "Like an interval" is taken as "as an
// interval". The wrong answer in each row is the largest of its bounds, so a reading that joins
// them with "or" fails every row.
TEST(CompoundUpperBoundWordings, DecidesWhereAndIsNamedBareOrTheIntervalIsAskedLikeOne) {
  // "combine with AND", "combine them using AND"; "like an interval".
  expect_decided({
      {"Solve each inequality and combine using AND: x <= 4 and x <= 9",
       "\"(-infinity, 4]\"",
       {"\"(-infinity, 9]\""}},
      {"solve each inequality then combine them with AND: x ≤ -2, x ≤ 5, x ≤ 1",
       "\"(-infinity, -2]\"",
       {"\"(-infinity, 5]\""}},
      {"Solve the compound inequality x ≤ 3 and x ≤ 12 and give the answer like an interval.",
       "\"(-infinity, 3]\"",
       {"\"(-infinity, 12]\""}},
      {"Solve the inequality x <= 7 and x <= 2, write it like interval.",
       "\"(-infinity, 2]\"",
       {"\"(-infinity, 7]\""}},
      {"Solve each inequality, then combine the solutions with AND: x <= 10, x <= 3",
       "\"(-infinity, 3]\"",
       {"\"(-infinity, 10]\""}},
      {"Solve the inequality system x ≤ 8 and x ≤ 5 and write the answer like an interval.",
       "\"(-infinity, 5]\"",
       {"\"(-infinity, 8]\""}},
      {"Solve each inequality, then combine the results with AND: x <= 6 and x <= 15",
       "\"(-infinity, 6]\"",
       {"\"(-infinity, 15]\""}},
      {"Solve each inequality and combine by AND: x ≤ 1, x ≤ 4",
       "\"(-infinity, 1]\"",
       {"\"(-infinity, 4]\""}},
      {"Solve the compound inequality x ≤ 9 and x ≤ 0. Write answer like interval notation.",
       "\"(-infinity, 0]\"",
       {"\"(-infinity, 9]\""}},
      {"solve each inequality, combine using AND: x <= 20 and x <= 12",
       "\"(-infinity, 12]\"",
       {"\"(-infinity, 20]\""}},
  });
}

// The words after AND count too: "AND NOT" reverses a bound, and a shift by 1 after combining 6
// and 15 moves the end to 7. A lower bound of 6 beside 8 and 11 leaves only 6 through 8. "Like an
// open interval" would leave out the endpoint -3, which x ≤ -3 includes, so "like" followed by
// other words than a plain interval is not enough to decide.
TEST(CompoundUpperBoundWordings, WithdrawsBesideTheBareAndOrTheIntervalAskedLikeOne) {
  // "or", "and not", another relation, integers; another form of the answer.
  expect_withdrawn({
      {"solve each inequality, then combine with OR: x <= 8 and x <= 11 and x <= 6",
       "\"(-infinity, 6]\""},
      {"solve each inequality, then combine with AND NOT: x <= 8 and x <= 11 and x <= 6",
       "\"(-infinity, 6]\""},
      {"solve each inequality, then combine with AND: x <= 8 and x <= 11 and x >= 6",
       "\"(-infinity, 8]\""},
      {"solve each inequality, then combine with AND: x <= 8 and x <= 11, for integers",
       "\"(-infinity, 8]\""},
      {"Please solve the inequality system where x ≤ 0 and also x ≤ -3, and write answer like an open "
       "interval.",
       "\"(-infinity, -3]\""},
      {"Please solve the inequality system where x ≤ 0 and also x ≤ -3, and write answer like an inequality.",
       "\"(-infinity, -3]\""},
      {"Please solve the inequality system where x ≤ 0 and also x ≤ -3, and write answer like a union of "
       "intervals.",
       "\"(-infinity, -3]\""},
      {"Please solve the inequality system where x ≤ 0 or also x ≤ -3, and write answer like an interval.",
       "\"(-infinity, -3]\""},
      {"Solve each inequality, then combine the results with AND, then shift by 1: x <= 6 and x <= 15",
       "\"(-infinity, 6]\""},
      {"Solve each inequality, then combine the results with OR: x <= 6 and x <= 15",
       "\"(-infinity, 15]\""},
      {"Solve the compound inequality x ≤ 9 and x ≤ 0. Write answer like set-builder notation.",
       "\"(-infinity, 0]\""},
      {"Solve the compound inequality x ≤ 9 and x ≤ 0. Write answer like interval notation for integers.",
       "\"(-infinity, 0]\""},
  });
}

TEST(CompoundUpperBoundWordings, DecidesOnTheNumbersThatSatisfyAllAndBoundsHeldAtOnce) {
  // Inequalities solved each, then the numbers that satisfy all of them; two bounds joined by "and in same time".
  expect_generic({
      {"Solve each inequality and find the numbers that satisfy all of them: x ≤ 6, x ≤ 2, x ≤ 10. Give the answer as an interval.",
       "\"(-\\u221e, 2]\"", "pass"},
      {"Solve each inequality and find the numbers that satisfy all of them: x ≤ 6, x ≤ 2, x ≤ 10. Give the answer as an interval.",
       "\"(-\\u221e, 10]\"", "fail"},
      {"Solve each inequality, then find the values that satisfy both of them: x ≤ 7 and x ≤ -1.",
       "\"(-\\u221e, -1]\"", "pass"},
      {"Solve each inequality, then find the values that satisfy both of them: x ≤ 7 and x ≤ -1.",
       "\"(-\\u221e, 7]\"", "fail"},
      {"Solve the inequality system where x ≤ 1 and in same time x ≤ -2, give answer like interval.",
       "\"(-\\u221e, -2]\"", "pass"},
      {"Solve the inequality system where x ≤ 1 and in same time x ≤ -2, give answer like interval.",
       "\"(-\\u221e, 1]\"", "fail"},
  });
}

// Each row changes one part of a decided text. "At least one of them" would run up to 10, "none of
// them" would begin above 10, and negative numbers alone would stop short of 0. "All of them but
// the first" leaves 2 and 10, whose end is still 2, and is withdrawn because a part of the bounds
// is singled out. In the systems, -x ≤ -2 means x ≥ 2, which no number up to 1 satisfies.
TEST(CompoundUpperBoundWordings, WithdrawsWhereAWordBesideTheseFormsChangesTheSet) {
  // Beside those forms, numbers of a kind, some of the bounds, a count, a largest value, another notation, or a reversed bound.
  expect_withdrawn({
      {"Solve each inequality and find the whole numbers that satisfy all of them: x ≤ 6, x ≤ 2, x ≤ 10. Give the answer as an interval.",
       "\"(-\\u221e, 2]\""},
      {"Solve each inequality and find the numbers that satisfy at least one of them: x ≤ 6, x ≤ 2, x ≤ 10. Give the answer as an interval.",
       "\"(-\\u221e, 2]\""},
      {"Solve each inequality and find how many numbers satisfy all of them: x ≤ 6, x ≤ 2, x ≤ 10. Give the answer as an interval.",
       "\"(-\\u221e, 2]\""},
      {"Solve each inequality and find the largest of the numbers that satisfy all of them: x ≤ 6, x ≤ 2, x ≤ 10. Give the answer as an interval.",
       "\"(-\\u221e, 2]\""},
      {"Solve each inequality and find the numbers that satisfy all of them: x ≤ 6, x ≤ 2, x ≤ 10. Give the answer in set-builder notation.",
       "\"(-\\u221e, 2]\""},
      {"Solve each inequality and find the negative numbers that satisfy all of them: x ≤ 6, x ≤ 2, x ≤ 10. Give the answer as an interval.",
       "\"(-\\u221e, 2]\""},
      {"Solve each inequality and find the numbers that satisfy none of them: x ≤ 6, x ≤ 2, x ≤ 10. Give the answer as an interval.",
       "\"(-\\u221e, 2]\""},
      {"Solve each inequality and find the numbers that satisfy all of them but the first: x ≤ 6, x ≤ 2, x ≤ 10. Give the answer as an interval.",
       "\"(-\\u221e, 2]\""},
      {"Solve each inequality and find the integers that satisfy all of them: x ≤ 6, x ≤ 2, x ≤ 10. Give the answer as an interval.",
       "\"(-\\u221e, 2]\""},
      {"Solve the inequality system where x ≤ 1 and in same time x ≥ -2, give answer like interval.",
       "\"(-\\u221e, -2]\""},
      {"Solve the inequality system where x ≤ 1 or in same time x ≤ -2, give answer like interval.",
       "\"(-\\u221e, -2]\""},
      {"Solve the inequality system where x ≤ 1 and in same time x ≤ -2, give answer like integer.",
       "\"(-\\u221e, -2]\""},
      {"Solve the inequality system where x ≤ 1 and in same time -x ≤ -2, give answer like interval.",
       "\"(-\\u221e, -2]\""},
      {"Solve the inequality system where x ≤ 1 and not in same time x ≤ -2, give answer like interval.",
       "\"(-\\u221e, -2]\""},
      {"Solve the inequality system where x ≤ 1 and in same time, for x > 0, x ≤ -2, give answer like interval.",
       "\"(-\\u221e, -2]\""},
  });
}

// "It" and "this" refer to the pair of bounds, wherever the sentence stands: before them, after a
// colon or after a question. Calling the pair one compound inequality confirms the "and" already
// written, so 5 and 0 give 0. "Fully" and "completely" ask for no extra result, while "completely,
// then square it" is withdrawn in the next test.
TEST(CompoundUpperBoundWordings, DecidesWhereTheBoundsAreTreatedAsOneCompoundInequality) {
  // "Treat it as a compound inequality", the bounds treated as one, a solution asked fully or completely.
  expect_generic({
      {"Treat x ≤ 3 and x ≤ 8 as one compound inequality and solve it.",
       "\"(-\\u221e, 3]\"", "pass"},
      {"Treat x ≤ 3 and x ≤ 8 as one compound inequality and solve it.",
       "\"(-\\u221e, 8]\"", "fail"},
      {"Solve the compound inequality x ≤ -1 and x ≤ 4 completely. Write the interval.",
       "\"(-\\u221e, -1]\"", "pass"},
      {"Solve the compound inequality x ≤ -1 and x ≤ 4 completely. Write the interval.",
       "\"(-\\u221e, 4]\"", "fail"},
      {"Which interval holds every x with x ≤ 9 and x ≤ 12? Treat this as a compound inequality.",
       "\"(-\\u221e, 9]\"", "pass"},
      {"Which interval holds every x with x ≤ 9 and x ≤ 12? Treat this as a compound inequality.",
       "\"(-\\u221e, 12]\"", "fail"},
      {"x ≤ 5 and x ≤ 0: treat it as a compound inequality and solve the inequality fully.",
       "\"(-\\u221e, 0]\"", "pass"},
      {"x ≤ 5 and x ≤ 0: treat it as a compound inequality and solve the inequality fully.",
       "\"(-\\u221e, 5]\"", "fail"},
      {"Which interval describes every x with x \\leq 6 and x \\leq 2? Treat it as a compound inequality and solve the inequality fully.",
       "\"(-\\u221e, 2]\"", "pass"},
      {"Which interval describes every x with x \\leq 6 and x \\leq 2? Treat it as a compound inequality and solve the inequality fully.",
       "\"(-\\u221e, 6]\"", "fail"},
  });
}

// What the bounds are to be treated as decides the reading. As two separate inequalities they have
// two answers, and "with or" over 6 and 2 gives an end of 6. "Without the endpoint" would turn the
// closed end at 2 into an open one, and "partly" leaves unsaid what the result is. With x ≥ 2 in
// place of the second bound the set is 2 through 6, closed on both sides.
TEST(CompoundUpperBoundWordings, WithdrawsWhereTheyAreTreatedOtherwiseOrMoreIsAsked) {
  // Treated as something else, as another kind of number, or more asked after solving.
  expect_withdrawn({
      {"Which interval describes every x with x \\leq 6 and x \\leq 2? Treat it as two separate inequalities and solve the inequality fully.",
       "\"(-\\u221e, 2]\""},
      {"Which interval describes every x with x \\leq 6 and x \\leq 2? Treat it as a compound inequality with or and solve the inequality fully.",
       "\"(-\\u221e, 2]\""},
      {"Which interval describes every x with x \\leq 6 and x \\leq 2? Treat it as a compound inequality and solve the inequality fully, then give the largest value.",
       "\"(-\\u221e, 2]\""},
      {"Which interval describes every x with x \\leq 6 and x \\leq 2? Treat it as a compound inequality and solve the inequality partly.",
       "\"(-\\u221e, 2]\""},
      {"Which interval describes every x with x \\leq 6 and x \\leq 2? Treat x as an integer and solve the inequality fully.",
       "\"(-\\u221e, 2]\""},
      {"Which interval describes every x with x \\leq 6 and x \\leq 2? Treat it as a compound inequality and solve the inequality fully, without the endpoint.",
       "\"(-\\u221e, 2]\""},
      {"Which interval describes every x with x \\leq 6 and x \\leq 2? Treat the first one as a compound inequality and solve the inequality fully.",
       "\"(-\\u221e, 2]\""},
      {"Which interval describes every x with x \\leq 6 and x \\geq 2? Treat it as a compound inequality and solve the inequality fully.",
       "\"(-\\u221e, 2]\""},
      {"Treat x ≤ 3 and x ≤ 8 as one compound inequality and give the answer as an inequality.",
       "\"(-\\u221e, 2]\""},
      {"Treat x ≤ 3 and x ≥ 8 as one compound inequality and solve it.",
       "\"(-\\u221e, 2]\""},
      {"Treat x ≤ 3 and x ≤ 8 as one compound inequality over the integers and solve it.",
       "\"(-\\u221e, 2]\""},
      {"Treat x ≤ 3 and x ≤ 8 as one or another compound inequality and solve it.",
       "\"(-\\u221e, 2]\""},
      {"Solve the compound inequality x ≤ -1 and x ≤ 4 completely, then square it.",
       "\"(-\\u221e, 2]\""},
      {"Solve the compound inequality x ≤ -1 and x ≤ 4 completely in integers.",
       "\"(-\\u221e, 2]\""},
  });
}

// Asking which x make both true is asking for the intersection, so the question may stand before
// the bounds, after a colon or in a clause with "by finding" without changing the result. For 8
// and 0 the values that make both hold end at 0. Each text is given once with the smaller bound,
// to pass, and once with the larger, to fail.
TEST(CompoundUpperBoundWordings, DecidesWhereTheXAskedMakeBothTrue) {
  // The values asked as those that make both (inequalities) true or hold.
  expect_generic({
      {"Solve the compound inequality x ≤ 2 and x ≤ 5: which x make both true? Interval notation.",
       "\"(-\\u221e, 2]\"", "pass"},
      {"Solve the compound inequality x ≤ 2 and x ≤ 5: which x make both true? Interval notation.",
       "\"(-\\u221e, 5]\"", "fail"},
      {"Find the x that make both inequalities true: x ≤ -1 and x ≤ 3. This is a compound inequality; give an interval.",
       "\"(-\\u221e, -1]\"", "pass"},
      {"Find the x that make both inequalities true: x ≤ -1 and x ≤ 3. This is a compound inequality; give an interval.",
       "\"(-\\u221e, 3]\"", "fail"},
      {"Solve the compound inequality x ≤ 8 and x ≤ 0 by finding the values that make both of them hold.",
       "\"(-\\u221e, 0]\"", "pass"},
      {"Solve the compound inequality x ≤ 8 and x ≤ 0 by finding the values that make both of them hold.",
       "\"(-\\u221e, 8]\"", "fail"},
  });
}

// A small change of the truth asked for gives quite another set. For 2 and 5, both are false above
// 5, and only one is true above 2 and up to 5. With x > 0 added, the numbers are those above 0 and
// up to 2. "Make both true" can therefore be accepted only when nothing after it adds a condition,
// a largest value or another form.
TEST(CompoundUpperBoundWordings, WithdrawsWhereOtherValuesOrAnotherTruthIsAsked) {
  // Another truth of the bounds, other values, or another form asked.
  expect_withdrawn({
      {"Solve the compound inequality x ≤ 2 and x ≤ 5: which x make both false? Interval notation.",
       "\"(-\\u221e, 2]\""},
      {"Solve the compound inequality x ≤ 2 and x ≤ 5: which x make only one true? Interval notation.",
       "\"(-\\u221e, 2]\""},
      {"Solve the compound inequality x ≤ 2 and x ≤ 5: which x make both true and x > 0? Interval notation.",
       "\"(-\\u221e, 2]\""},
      {"Solve the compound inequality x ≤ 2 and x ≤ 5: which integers make both true? Interval notation.",
       "\"(-\\u221e, 2]\""},
      {"Solve the compound inequality x ≤ 2 and x ≤ 5: which x make both true? Give the largest. Interval notation.",
       "\"(-\\u221e, 2]\""},
      {"Find the x that make both inequalities true and the first false: x ≤ -1 and x ≤ 3. This is a compound inequality; give an interval.",
       "\"(-\\u221e, 2]\""},
      {"Find the x that make not both inequalities true: x ≤ -1 and x ≤ 3. This is a compound inequality; give an interval.",
       "\"(-\\u221e, 2]\""},
      {"Find the x that make both inequalities true: x ≤ -1 and x ≤ 3. This is a compound inequality; give an integer.",
       "\"(-\\u221e, 2]\""},
  });
}

// Finding a known phrase must not settle a row while the rest of its text goes unread. In the
// first row "which x make both true" is known, but a second question asks for those that make only
// one true, above 2 and up to 5. In the last, "and in same time" joins 1 and -2, and the "or x ≤
// 3" after it widens the set to everything up to 3.
TEST(CompoundUpperBoundWordings, WithdrawsWhereAnAdmittedFormIsJoinedToAnotherChange) {
  // A form read elsewhere in this file, joined to a word or clause that changes what is asked.
  expect_withdrawn({
      {"Solve the compound inequality x ≤ 2 and x ≤ 5: which x make both true and which make only one true? Interval notation.",
       "\"(-\\u221e, 2]\""},
      {"Treat it as a compound inequality: x ≤ 2 or x ≤ 5. Solve.",
       "\"(-\\u221e, 5]\""},
      {"Solve the inequality system where x ≤ 1 and in same time x ≤ -2 or x ≤ 3, give answer like interval.",
       "\"(-\\u221e, -2]\""},
  });
}

// The intersection of the solution sets, the set of all x with the bounds, the x that satisfy every one of them.
TEST(CompoundUpperBoundWordings, DecidesWhereTheIntersectionOfTheSolutionSetsOrEveryBoundIsAsked) {
  // The request for an intersection of the solution sets says how to join the bounds, so a
  // semicolon between 7 and 11 is no obstacle and the end is 7. In the last row the smallest of 9,
  // 5 and 12 stands in the middle and both others are listed as wrong. The answers hold the sign ∞
  // itself, where other tests spell the word or use an escape, so more than one spelling of
  // infinity has to be read.
  expect_decided({
      {"Solve each inequality and give the intersection of their solution sets in interval notation: x ≤ 7; x ≤ 11.",
       R"("(-∞, 7]")", {R"("(-∞, 11]")", R"("(-∞, 6]")"}},
      {"Solve each inequality and write the intersection of the solution sets as an interval: x ≤ -2 and x ≤ 4.",
       R"("(-∞, -2]")", {R"("(-∞, 4]")", R"("(-∞, -3]")"}},
      {"Write in interval notation the set of all x with x ≤ 3 and x ≤ 8 (a compound inequality).",
       R"("(-∞, 3]")", {R"("(-∞, 8]")", R"("(-∞, 2]")"}},
      {"Solve each inequality and give, as an interval, all x that satisfy every one of them: x ≤ 9, x ≤ 5, x ≤ 12.",
       R"("(-∞, 5]")", {R"("(-∞, 12]")", R"("(-∞, 9]")"}},
  });
}

// Another set, another kind of x, another bound or a part of the bounds beside those words.
TEST(CompoundUpperBoundWordings, WithdrawsWhereAnotherSetOrKindOfXOrAnotherBoundStandsBesideThoseWords) {
  expect_withdrawn({
      {"Solve each inequality and give the union of their solution sets in interval notation: x ≤ 12; x ≤ 15.",
       R"("(-\u221e, 12]")"},
      {"Solve each inequality and give the intersection of their solution sets with x ≥ 0 in interval notation: x ≤ "
       "12; x ≤ 15.", R"("(-\u221e, 12]")"},
      {"Solve each inequality and give the intersection of their integer solution sets in interval notation: x ≤ 12; x "
       "≤ 15.", R"("(-\u221e, 12]")"},
      {"Solve each inequality and give the intersection of their solution sets in interval notation and its largest "
       "value: x ≤ 12; x ≤ 15.", R"("(-\u221e, 12]")"},
      {"Solve each inequality and give the complement of the intersection of their solution sets in interval notation: "
       "x ≤ 12; x ≤ 15.", R"("(-\u221e, 12]")"},
      {"Write in interval notation the set of all integers x with x ≤ 2 and x ≤ 9 (a compound inequality).",
       R"("(-\u221e, 2]")"},
      {"Write in interval notation the set of all x with x ≤ 2 and x ≤ 9 and x > 0 (a compound inequality).",
       R"("(-\u221e, 2]")"},
      {"Write in interval notation the set of all x with x ≤ 2 or x ≤ 9 (a compound inequality).", R"("(-\u221e, 9]")"},
      {"Write the largest x with x ≤ 2 and x ≤ 9 (a compound inequality).", R"("(-\u221e, 2]")"},
      {"Write in interval notation the set of all x with 2x ≤ 2 and x ≤ 9 (a compound inequality).",
       R"("(-\u221e, 1]")"},
      {"Write in interval notation the set of all x with not x ≤ 2 and x ≤ 9 (a compound inequality).",
       R"("(-\u221e, 2]")"},
      {"Solve each inequality and give, as an interval, all x that satisfy at least one of them: x ≤ 10, x ≤ 2, x ≤ 6.",
       R"("(-\u221e, 10]")"},
      {"Solve each inequality and give, as an interval, all x that satisfy exactly one of them: x ≤ 10, x ≤ 2, x ≤ 6.",
       R"("(-\u221e, 2]")"},
      {"Solve each inequality and give, as an interval, all x that satisfy every one of them but the first: x ≤ 10, x "
       "≤ 2, x ≤ 6.", R"("(-\u221e, 2]")"},
      {"Solve each inequality and give, as an interval, all integers x that satisfy every one of them: x ≤ 10, x ≤ 2, "
       "x ≤ 6.", R"("(-\u221e, 2]")"},
      {"Solve each inequality and give, as an interval, all x that satisfy every one of them: x ≤ 10, x ≤ 2, x ≤ 6, x "
       "≥ -4.", R"("(-\u221e, 2]")"},
      {"Solve each inequality and give, as an interval, all x that satisfy none of them: x ≤ 10, x ≤ 2, x ≤ 6.",
       R"("(-\u221e, 2]")"},
  });
}

// "Figure out the solution set of ...".
TEST(CompoundUpperBoundWordings, DecidesWhereTheSolutionSetIsFiguredOut) {
  // "Figure out" has to be read as two words that belong to the task. The tightest bound is 0,
  // which counts like any other number: the end is 0 with a closed bracket, and an answer ending
  // at -1 loses the numbers between -1 and 0.
  expect_decided({
      {"Figure out the solution set of the compound inequality x ≤ 0 and x ≤ 3 as an interval.",
       R"("(-∞, 0]")", {R"("(-∞, 3]")", R"("(-∞, -1]")"}},
  });
}

// Another value, another kind of number or another set beside those words.
TEST(CompoundUpperBoundWordings, WithdrawsWhereAnotherValueOrSetIsFiguredOut) {
  // After "figure out" the object named decides. A largest value would be the number 0 alone,
  // integer solutions would skip the numbers between, and the union of x ≤ 0 and x ≤ 3 runs up to
  // 3, which the row offers and which still gets no verdict.
  expect_withdrawn({
      {"Figure out the largest value of the compound inequality x ≤ 0 and x ≤ 3.", R"("(-\u221e, 0]")"},
      {"Figure out the integer solutions of the compound inequality x ≤ 0 and x ≤ 3 as an interval.",
       R"("(-\u221e, 0]")"},
      {"Figure out the union of x ≤ 0 and x ≤ 3 as an interval.", R"("(-\u221e, 3]")"},
  });
}

// "Find the set of x such that ...".
TEST(CompoundUpperBoundWordings, DecidesWhereTheSetOfXIsAsked) {
  // "Such that" introduces the bounds as a condition on x, and the remark in brackets after them
  // names the kind of problem without adding to the number 1 before it. The smaller bound comes
  // second here, and both 3 and 0 have to fail.
  expect_decided({
      {"Find the set of x such that x ≤ 3 and x ≤ 1 (compound inequality). Use interval notation.",
       R"("(-∞, 1]")", {R"("(-∞, 3]")", R"("(-∞, 0]")"}},
  });
}

// Another kind of x, another bound or another set beside those words.
TEST(CompoundUpperBoundWordings, WithdrawsWhereTheSetOfOtherXOrAnotherSetIsAsked) {
  // Words on either side of "x such that" can narrow or turn the set. Positive x would leave the
  // numbers above 0 and up to 1, x ≥ 0 would also keep 0 itself, and the complement begins just
  // above 1. None of these is the interval up to 1 that the two bounds give.
  expect_withdrawn({
      {"Find the set of integers x such that x ≤ 3 and x ≤ 1 (compound inequality). Use interval notation.",
       R"("(-\u221e, 1]")"},
      {"Find the set of x such that x ≤ 3 or x ≤ 1 (compound inequality). Use interval notation.", R"("(-\u221e, 3]")"},
      {"Find the set of x such that x ≤ 3 and x ≤ 1 and x ≥ 0 (compound inequality). Use interval notation.",
       R"("(-\u221e, 1]")"},
      {"Find the set of positive x such that x ≤ 3 and x ≤ 1 (compound inequality). Use interval notation.",
       R"("(-\u221e, 1]")"},
      {"Find the largest element of the set of x such that x ≤ 3 and x ≤ 1 (compound inequality).",
       R"("(-\u221e, 1]")"},
      {"Find the complement of the set of x such that x ≤ 3 and x ≤ 1 (compound inequality). Use interval notation.",
       R"("(-\u221e, 1]")"},
  });
}

// "compound inequality: ... | interval notation: [ANS]".
TEST(CompoundUpperBoundWordings, DecidesWhereTheBoundsAndTheBlankAreFieldsPartedByABar) {
  // The bar ends the field with the bounds, so the second bound is 9 and nothing after the bar
  // belongs to it. The next field names the form and holds the single blank for it. Inside the
  // first field "and" joins 4 and 9, which gives 4.
  expect_decided({
      {"compound inequality: x ≤ 4 and x ≤ 9 | interval notation: [ANS]",
       R"("(-∞, 4]")", {R"("(-∞, 9]")", R"("(-∞, 3]")"}},
  });
}

// A field with another kind of x, another set or another bound, or bounds parted by a bar.
TEST(CompoundUpperBoundWordings, WithdrawsWhereAFieldBesideThemSaysMore) {
  // A field between the bounds and the blank can restrict or change the set, so each one has to be
  // understood before deciding. "Union" would move the end to 9, and x > 0 would leave the numbers
  // above 0 and up to 4. In the third row a bar stands between the bounds instead of "and", and a
  // bar does not say that both must hold.
  expect_withdrawn({
      {"compound inequality: x ≤ 4 and x ≤ 9 | integers only | interval notation: [ANS]", R"("(-\u221e, 4]")"},
      {"compound inequality: x ≤ 4 and x ≤ 9 | union | interval notation: [ANS]", R"("(-\u221e, 9]")"},
      {"compound inequality: x ≤ 4 | x ≤ 9 | interval notation: [ANS]", R"("(-\u221e, 4]")"},
      {"compound inequality: x ≤ 4 and x ≤ 9 | x > 0 | interval notation: [ANS]", R"("(-\u221e, 4]")"},
  });
}

// The values asked, then called "them".
TEST(CompoundUpperBoundWordings, DecidesWhereTheValuesAreCalledThem) {
  // "Them" is plural because it stands for the values of x, not for several answers, so writing
  // them in interval notation still asks for one interval. Of 2 and -3 the smaller is -3, and the
  // near miss of -4 must fail.
  expect_decided({
      {"What values of x satisfy the compound inequality x ≤ 2 and x ≤ -3? Write them in interval notation.",
       R"("(-∞, -3]")", {R"("(-∞, 2]")", R"("(-∞, -4]")"}},
  });
}

// The values called "them" written apart, counted, as integers, or another set of them.
TEST(CompoundUpperBoundWordings, WithdrawsWhereThemAreWrittenOtherwise) {
  // The same "them" with one more word asks for something else. "Separately" splits the answer,
  // "the largest of them" is the number -3, and the union of the two sets runs up to 2. "Count
  // them" asks how many there are, and there are infinitely many.
  expect_withdrawn({
      {"What values of x satisfy the compound inequality x ≤ 2 and x ≤ -3? Write them separately in interval notation.",
       R"("(-\u221e, -3]")"},
      {"What values of x satisfy the compound inequality x ≤ 2 and x ≤ -3? Write the largest of them.",
       R"("(-\u221e, -3]")"},
      {"What values of x satisfy the compound inequality x ≤ 2 and x ≤ -3? Write them as integers in interval "
       "notation.", R"("(-\u221e, -3]")"},
      {"Solve them one at a time and write the union of them in interval notation: x ≤ 2 and x ≤ -3 (compound "
       "inequality).", R"("(-\u221e, 2]")"},
      {"What values of x satisfy the compound inequality x ≤ 2 and x ≤ -3? Count them.", R"("(-\u221e, -3]")"},
  });
}

// "solve each inequality, then combine (AND):"
TEST(CompoundUpperBoundWordings, DecidesWhereTheSolutionsAreCombinedByAndInBrackets) {
  // Where the answer ends in a round bracket, the raw literal needs a delimiter, here c: the text
  // ends in a bracket followed by a quote, which would otherwise close the literal too early. That
  // wrong answer is the ray on the other side of the bound: [2, infinity) has only the number 2 in
  // common with x ≤ 2. It makes the check look at the direction of the interval and not just at
  // the number in it.
  expect_decided({
      {"solve each inequality then combine (and): x <= 8, x <= 2. interval?",
       R"("(-infinity, 2]")", {R"("(-infinity, 8]")", R"c("[2, infinity)")c"}},
      {"Solve each inequality and combine (AND): x <= 14 and x <= 20 -> interval notation?",
       R"("(-infinity, 14]")", {R"("(-infinity, 20]")", R"c("[14, infinity)")c"}},
      {"solve each inequality, combine them (and): x <= 3; x <= -5 → interval?",
       R"("(-infinity, -5]")", {R"("(-infinity, 3]")", R"c("[-5, infinity)")c"}},
  });
}

// Another way to combine them in the brackets, or another form asked.
TEST(CompoundUpperBoundWordings, WithdrawsWhereTheyAreCombinedAnotherWay) {
  // The word in the brackets carries the whole change. For 12 and 9, OR and union both give an end
  // of 12, and AND NOT gives the numbers above 9 and up to 12, while the answer offered ends at 9.
  // The last row keeps AND and asks for integers after the arrow, so what follows the bounds has
  // to be read as well.
  expect_withdrawn({
      {"solve each inequality, then combine (OR): x <= 12; x <= 9  -> interval?",
       R"("(-infinity, 9]")"},
      {"solve each inequality, then combine (union): x <= 12; x <= 9  -> interval?",
       R"("(-infinity, 9]")"},
      {"solve each inequality, then combine (AND NOT): x <= 12; x <= 9  -> interval?",
       R"("(-infinity, 9]")"},
      {"solve each inequality, then combine (AND): x <= 12; x <= 9  -> integers?",
       R"("(-infinity, 9]")"},
  });
}

// "the set of all real x satisfying every part", "each part", "every condition".
TEST(CompoundUpperBoundWordings, DecidesWhereEveryPartIsToBeSatisfied) {
  // "Each part" after "satisfying" says that x must meet all the bounds, which is the
  // intersection; it does not ask for an answer to each part as "solve each inequality" does. The
  // bounds 4 and 10 therefore give 4, and -3 and 6 give -3. The interval that runs the other way
  // from the same end has to fail too.
  expect_decided({
      {"Consider the compound inequality x ≤ 4 and x ≤ 10. Give all x satisfying each part, in interval "
       "notation.",
       R"("(-infinity, 4]")", {R"("(-infinity, 10]")", R"c("[4, infinity)")c"}},
      {"For the compound inequality x <= -3 and x <= 6, find the real numbers satisfying every part as an "
       "interval.",
       R"("(-infinity, -3]")", {R"("(-infinity, 6]")", R"c("[-3, infinity)")c"}},
  });
}

// Some of the parts, or numbers of a kind.
TEST(CompoundUpperBoundWordings, WithdrawsWhereNotEveryPartIsToBeSatisfied) {
  // For 12 and 9, at least one part holds up to 12, and exactly one part holds above 9 and up to
  // 12. The answer offered ends at 9, where both parts hold. Integers that satisfy every part are
  // separate points below the same end, which the interval does not describe.
  expect_withdrawn({
      {"Consider the compound inequality x ≤ 12 and x ≤ 9. Express the set of all real x satisfying at "
       "least one part in interval notation.",
       R"("(-infinity, 9]")"},
      {"Consider the compound inequality x ≤ 12 and x ≤ 9. Express the set of all real x satisfying exactly "
       "one part in interval notation.",
       R"("(-infinity, 9]")"},
      {"Consider the compound inequality x ≤ 12 and x ≤ 9. Express the set of all integers satisfying every "
       "part in interval notation.",
       R"("(-infinity, 9]")"},
  });
}

// "A number x must satisfy ...", "The number x satisfies ...".
TEST(CompoundUpperBoundWordings, DecidesWhereANumberXIsToSatisfyTheBounds) {
  // A sentence that presents x as a number and states what it satisfies only sets out the bounds;
  // the task follows in a sentence of its own. "Real" changes nothing, since an interval already
  // stands for real numbers. With 9 and 4 the end is 4, and with 12 and 15 it is 12.
  expect_decided({
      {"A real number x must satisfy x <= 9 and x <= 4. Solve the compound inequality and give the interval.",
       R"("(-infinity, 4]")", {R"("(-infinity, 9]")", R"c("[4, infinity)")c"}},
      {"The number x satisfies x ≤ 12 and x ≤ 15. Write the solution of this compound inequality in "
       "interval notation.",
       R"("(-infinity, 12]")", {R"("(-infinity, 15]")", R"c("[12, infinity)")c"}},
  });
}

// A number of a kind, one number asked, or the bounds joined by "or".
TEST(CompoundUpperBoundWordings, WithdrawsWhereTheNumberIsOfAKindOrOneIsAsked) {
  // One adjective before "number" can change the set: whole numbers up to 9 start at 0 and go in
  // steps, and positive numbers fill only the part above 0. "The largest such number" asks for 9
  // itself. With "or" between 12 and 9 the end would be 12 and not the 9 that is offered.
  expect_withdrawn({
      {"A whole number x must satisfy x \\leq 12 and at the same time x \\leq 9. Solve the compound "
       "inequality and express the solution as an interval.",
       R"("(-infinity, 9]")"},
      {"A positive number x must satisfy x \\leq 12 and at the same time x \\leq 9. Solve the compound "
       "inequality and express the solution as an interval.",
       R"("(-infinity, 9]")"},
      {"A number x must satisfy x \\leq 12 and at the same time x \\leq 9. Solve the compound inequality "
       "and give the largest such number.",
       R"("(-infinity, 9]")"},
      {"A number x must satisfy x \\leq 12 or x \\leq 9. Solve the compound inequality and express the "
       "solution as an interval.",
       R"("(-infinity, 9]")"},
  });
}

// "(both conditions have to hold)", "both need to hold".
TEST(CompoundUpperBoundWordings, DecidesWhereBothConditionsHaveToHold) {
  // The remark in brackets comes straight after the second bound, and its words must not be taken
  // as part of the number 2. It repeats what "and" already says, so the set is the one up to the
  // smaller of 6 and 2.
  expect_decided({
      {"Solve the compound inequality x <= 6 and x <= 2 (both have to hold). Write it in interval notation.",
       R"("(-infinity, 2]")", {R"("(-infinity, 6]")", R"c("[2, infinity)")c"}},
  });
}

// One condition, either, integers, or failing.
TEST(CompoundUpperBoundWordings, WithdrawsWhereNotBothHaveToHold) {
  // The remark stands before the bounds here and contradicts their "and" or adds to it. If exactly
  // one condition is to hold, the numbers lie above 9 and up to 12; if either will do, the end is
  // 12; if both are to fail, the numbers start above 12. The words in the brackets therefore
  // cannot be skipped as a mere comment.
  expect_withdrawn({
      {"Please solve the compound inequality (only one condition has to hold): x<=12 and x<=9. The answer "
       "should be in interval form.",
       R"("(-infinity, 9]")"},
      {"Please solve the compound inequality (either condition has to hold): x<=12 and x<=9. The answer "
       "should be in interval form.",
       R"("(-infinity, 9]")"},
      {"Please solve the compound inequality (both conditions have to hold for integers): x<=12 and x<=9. "
       "The answer should be in interval form.",
       R"("(-infinity, 9]")"},
      {"Please solve the compound inequality (both conditions have to fail): x<=12 and x<=9. The answer "
       "should be in interval form.",
       R"("(-infinity, 9]")"},
  });
}

// "I'm stuck on the compound inequality", "stuck with this compound inequality:".
TEST(CompoundUpperBoundWordings, DecidesWhereTheWriterIsStuckOnIt) {
  // Saying that one is stuck names the problem without setting a further condition, and the
  // request comes after a full stop, an arrow or a semicolon. In the third row the semicolon after
  // 0 closes the bound before the question starts, and the smaller of -3 and 0 is -3.
  expect_decided({
      {"I'm stuck on the compound inequality x ≤ 6 and x ≤ 2. Solve it in interval notation please.",
       R"("(-infinity, 2]")", {R"("(-infinity, 6]")", R"c("[2, infinity)")c"}},
      {"stuck with this compound inequality: x <= 1 and x <= 5 → interval?",
       R"("(-infinity, 1]")", {R"("(-infinity, 5]")", R"c("[1, infinity)")c"}},
      {"I got stuck on solving the compound inequality x <= -3 and x <= 0; what is the interval?",
       R"("(-infinity, -3]")", {R"("(-infinity, 0]")", R"c("[-3, infinity)")c"}},
  });
}

// A claimed answer, "or", another form or another inequality beside "stuck on" or "solved".
TEST(CompoundUpperBoundWordings, WithdrawsWhereTheStuckWriterAsksOrClaimsMore) {
  // The first row offers the right end, 2, but its text also claims an answer that ends at 6, so
  // the problem holds more than the bounds and is withdrawn. "The second compound inequality"
  // points to another one that is not given, and "solved twice" asks for more than one solving.
  // The remaining rows turn to "or", integers or a largest value, as in the tests above.
  expect_withdrawn({
      {"I'm stuck on the compound inequality x ≤ 6 and x ≤ 2. I think the answer is (-infinity, 6]. Solve "
       "it in interval notation please.",
       R"("(-infinity, 2]")"},
      {"I'm stuck on the compound inequality x ≤ 6 or x ≤ 2. Solve it in interval notation please.",
       R"("(-infinity, 2]")"},
      {"I'm stuck on the compound inequality x ≤ 6 and x ≤ 2. Solve it in integers please.",
       R"("(-infinity, 2]")"},
      {"stuck with this compound inequality: x <= 6 and x <= 2 → largest value?",
       R"("(-infinity, 2]")"},
      {"I was stuck on the second compound inequality x <= 6 and x <= 2; what is the interval?",
       R"("(-infinity, 2]")"},
      {"I need the compound inequality x ≤ 6 and x ≤ 2 solved for integers please.",
       R"("(-infinity, 2]")"},
      {"I need the compound inequality x ≤ 6 and x ≤ 2 solved twice in interval notation please.",
       R"("(-infinity, 2]")"},
  });
}

// "... in interval notation = ?"
TEST(CompoundUpperBoundWordings, DecidesWhereTheSetIsAskedWithEqualsAQuestionMark) {
  // The "= ?" follows the words "interval notation", not a bound, so it stands for the place of
  // the answer and is no relation on x. The end is 0, the smaller of 0 and 10, and the ray that
  // starts at 0 and goes up must fail.
  expect_decided({
      {"Solution of compound inequality x <= 0 and x <= 10 in interval notation = ?",
       R"("(-infinity, 0]")", {R"("(-infinity, 10]")", R"c("[0, infinity)")c"}},
  });
}

// A largest value, "or", integers, or a sum after "= ?".
TEST(CompoundUpperBoundWordings, WithdrawsWhereEqualsAQuestionMarkAsksForAnotherValue) {
  // What stands round the "= ?" still matters: "+ 1" after it asks for a value worked out from the
  // answer, and "(integers only)" restricts x. "Largest solution" at the start would be the number
  // 0 and not an interval, and "or" would move the end from 0 to 10.
  expect_withdrawn({
      {"Largest solution of compound inequality x <= 0 and x <= 10 = ?",
       R"("(-infinity, 0]")"},
      {"Solution of compound inequality x <= 0 or x <= 10 in interval notation = ?",
       R"("(-infinity, 0]")"},
      {"Solution of compound inequality x <= 0 and x <= 10 in interval notation = ? (integers only)",
       R"("(-infinity, 0]")"},
      {"Solution of compound inequality x <= 0 and x <= 10 in interval notation = ? + 1",
       R"("(-infinity, 0]")"},
  });
}

// "Let x satisfy ...", "Two conditions: ...".
TEST(CompoundUpperBoundWordings, DecidesWhereTheBoundsAreLedByLetXOrTheirCount) {
  // Both rows give the bounds first and name the compound inequality only in the next sentence.
  // "Two" has to agree with the number of bounds listed, here 8 and 1, and it is not itself a
  // bound, although it is smaller than 8. The comma counts as "and" because both conditions belong
  // to the one inequality solved afterwards.
  expect_decided({
      {"Let x satisfy x <= 3 and x <= -6. Solve the compound inequality and state the interval.",
       R"("(-infinity, -6]")", {R"("(-infinity, 3]")", R"c("[-6, infinity)")c"}},
      {"Two conditions: x ≤ 8, x ≤ 1. Solve the compound inequality (interval notation).",
       R"("(-infinity, 1]")", {R"("(-infinity, 8]")", R"c("[1, infinity)")c"}},
  });
}

// A count that is not the bounds', "or", a lower bound or an integer asked.
TEST(CompoundUpperBoundWordings, WithdrawsWhereTheCountOrLetXDoesNotFit) {
  // Two conditions announced and three given leave it open which ones count: 8 and 1 would end at
  // 1, and all three at 0. Three announced and two given leave one unknown. After "Let x satisfy",
  // the added x > -3 would leave the numbers above -3 and up to 1, so a fitting start does not
  // settle the rest.
  expect_withdrawn({
      {"Two conditions: x ≤ 8, x ≤ 1, x ≤ 0. Solve the compound inequality (interval notation).",
       R"("(-infinity, 1]")"},
      {"Three conditions: x ≤ 8, x ≤ 1. Solve the compound inequality (interval notation).",
       R"("(-infinity, 1]")"},
      {"Two conditions: x ≤ 8 or x ≤ 1. Solve the compound inequality (interval notation).",
       R"("(-infinity, 1]")"},
      {"Let x satisfy x <= 8 or x <= 1. Solve the compound inequality and state the interval.",
       R"("(-infinity, 1]")"},
      {"Let x satisfy x <= 8 and x <= 1 and x > -3. Solve the compound inequality and state the interval.",
       R"("(-infinity, 1]")"},
      {"Let x satisfy x <= 8 and x <= 1. Solve the compound inequality and state the largest integer.",
       R"("(-infinity, 1]")"},
  });
}

// "x ⩽ 4", "x =< 4", "x is at most 4", "x is less than or equal to 4".
TEST(CompoundUpperBoundWordings, DecidesWhereAtMostIsWrittenWithAnotherSignOrInWords) {
  // These signs and phrases all include the number itself, which is why the right answers close
  // with a square bracket. "No more than -2" keeps its minus, so 3 and -2 give -2. In the sentence
  // with "less than or equal to", the part "or equal to" belongs to the relation, and its "or"
  // must not be taken as joining two bounds.
  expect_decided({
      {"Solve the compound inequality x ⩽ 6 and x ⩽ 2 in interval notation.",
       R"("(-infinity, 2]")", {R"("(-infinity, 6]")", R"c("[2, infinity)")c"}},
      {"Solve the compound inequality x \\leqslant 3 and x \\leqslant 8. Interval notation.",
       R"("(-infinity, 3]")", {R"("(-infinity, 8]")", R"c("[3, infinity)")c"}},
      {"Solve the compound inequality x =< 7 and x =< 10, write the interval.",
       R"("(-infinity, 7]")", {R"("(-infinity, 10]")", R"c("[7, infinity)")c"}},
      {"Solve the compound inequality: x is at most 5 and x is at most 1. Give the interval.",
       R"("(-infinity, 1]")", {R"("(-infinity, 5]")", R"c("[1, infinity)")c"}},
      {"Solve the compound inequality x is less than or equal to 12 and x is less than or equal to 4, in "
       "interval notation.",
       R"("(-infinity, 4]")", {R"("(-infinity, 12]")", R"c("[4, infinity)")c"}},
      {"Solve the compound inequality where x is no more than 3 and x is no more than -2. Interval notation.",
       R"("(-infinity, -2]")", {R"("(-infinity, 3]")", R"c("[-2, infinity)")c"}},
  });
}

// A strict or lower bound, another letter, a coefficient, a factor, an excluded value or integers.
TEST(CompoundUpperBoundWordings, WithdrawsWhereTheSignOrWordsAreNotAtMost) {
  // "Less than" without "or equal to" is strict, and "at least" points the other way: at least 5
  // and at most 3 leaves no number at all. Words after the number can change it as well: "5 times
  // 2" is 10, and "in absolute value" would add a lower end at -3. Leaving out 0 would break the
  // interval in two. In the last row 2x ≤ 5 means x ≤ 2.5, tighter than the 3 offered.
  expect_withdrawn({
      {"Solve the compound inequality: x is less than 5 and x is at most 3. Give the interval.",
       R"("(-infinity, 3]")"},
      {"Solve the compound inequality: x is at least 5 and x is at most 3. Give the interval.",
       R"("(-infinity, 3]")"},
      {"Solve the compound inequality: x is at most 5 times 2 and x is at most 3. Give the interval.",
       R"("(-infinity, 3]")"},
      {"Solve the compound inequality: x is at most 5 and x is at most 3 in absolute value. Give the "
       "interval.",
       R"("(-infinity, 3]")"},
      {"Solve the compound inequality: x is at most 5 and y is at most 3. Give the interval.",
       R"("(-infinity, 3]")"},
      {"Solve the compound inequality $x \\ge 5$ and $x \\le 3$. Give the interval.",
       R"("(-infinity, 3]")"},
      {"Solve the compound inequality x \\le 5 and x \\lt 3. Give the interval.",
       R"("(-infinity, 3]")"},
      {"Solve the compound inequality x \\leq 5 and x \\le 3 and x \\ne 0. Give the interval.",
       R"("(-infinity, 3]")"},
      {"Solve the compound inequality x =< 5 and x => 3, write the interval.",
       R"("(-infinity, 3]")"},
      {"Solve the compound inequality x is no more than 5 and x is no more than 3, where x is an integer. "
       "Give the interval.",
       R"("(-infinity, 3]")"},
      {"Solve the compound inequality -x ⩽ 5 and x ⩽ 3. Give the interval.",
       R"("(-infinity, 3]")"},
      {"Solve the compound inequality 2x \\le 5 and x \\le 3. Give the interval.",
       R"("(-infinity, 3]")"},
  });
}

// "x ∈ [ANS]" after a stop.
TEST(CompoundUpperBoundWordings, DecidesWhereTheBlankIsTheSetXIsIn) {
  // The full stop after the last bound is what makes "x ∈ [ANS]" a separate statement about where
  // the answer goes. The set that x lies in is the solution set, so one interval fills the blank,
  // ending at 3 in the first row and at 0 in the second.
  expect_decided({
      {"Solve the compound inequality x ≤ 3 and x ≤ 8. x ∈ [ANS]",
       R"("(-infinity, 3]")", {R"("(-infinity, 8]")", R"c("[3, infinity)")c"}},
      {"Solve the compound inequality x ≤ 9 and x ≤ 0. Answer: x ∈ [ANS]",
       R"("(-infinity, 0]")", {R"("(-infinity, 9]")", R"c("[0, infinity)")c"}},
  });
}

// Right after a bound (a product), another number system, another letter or expression, or "not in".
TEST(CompoundUpperBoundWordings, WithdrawsWhereTheSetAskedIsNotXsOrStandsAfterABound) {
  // Without the stop, "x ≤ 8 x ∈" could mean 8 times x. In the other rows the blank holds a
  // different set: for x up to 3, 2x runs up to 6 and -x starts at -3. The sign ∉ asks for a set
  // that x is not in, ℤ restricts x to the integers, and y is not bounded by the text at all.
  expect_withdrawn({
      {"Solve the compound inequality x ≤ 3 and x ≤ 8 x ∈ [ANS]",
       R"("(-infinity, 3]")"},
      {"Solve the compound inequality x ≤ 3 and x ≤ 8. x ∈ ℤ. x ∈ [ANS]",
       R"("(-infinity, 3]")"},
      {"Solve the compound inequality x ≤ 3 and x ≤ 8. 2x ∈ [ANS]",
       R"("(-infinity, 3]")"},
      {"Solve the compound inequality x ≤ 3 and x ≤ 8. x ∉ [ANS]",
       R"("(-infinity, 3]")"},
      {"Solve the compound inequality x ≤ 3 and x ≤ 8. Answer: -x ∈ [ANS]",
       R"("(-infinity, 3]")"},
      {"Solve the compound inequality x ≤ 3 and x ≤ 8. y ∈ [ANS]",
       R"("(-infinity, 3]")"},
  });
}

// "Compute", "Show", "Provide", "Tell me", "Calculate", "Obtain" the solution set.
TEST(CompoundUpperBoundWordings, DecidesWhereOtherVerbsAskForTheSet) {
  // The verb may vary because the object stays the same, either the solution set or the interval
  // that solves the inequality. The right end is found as before, 0 for 7 and 0 and -4 for -4 and
  // -1, and each row also rejects the larger bound and the ray in the other direction.
  expect_decided({
      {"Compute the solution set of the compound inequality x ≤ 4 and x ≤ 9 in interval notation.",
       R"("(-infinity, 4]")", {R"("(-infinity, 9]")", R"c("[4, infinity)")c"}},
      {"Show the solution of the compound inequality x ≤ 2 and x ≤ 5 as an interval.",
       R"("(-infinity, 2]")", {R"("(-infinity, 5]")", R"c("[2, infinity)")c"}},
      {"Provide the solution of the compound inequality x ≤ 1 and x ≤ 8 in interval notation.",
       R"("(-infinity, 1]")", {R"("(-infinity, 8]")", R"c("[1, infinity)")c"}},
      {"Tell me the solution set of the compound inequality x ≤ 3 and x ≤ 6, in interval notation.",
       R"("(-infinity, 3]")", {R"("(-infinity, 6]")", R"c("[3, infinity)")c"}},
      {"Calculate the interval that solves the compound inequality x ≤ 7 and x ≤ 0.",
       R"("(-infinity, 0]")", {R"("(-infinity, 7]")", R"c("[0, infinity)")c"}},
      {"Obtain the solution set of the compound inequality x ≤ -4 and x ≤ -1 in interval notation.",
       R"("(-infinity, -4]")", {R"("(-infinity, -1]")", R"c("[-4, infinity)")c"}},
  });
}

// A claim to show, a largest value, a number line, a count, a length, "or", another notation.
TEST(CompoundUpperBoundWordings, WithdrawsWhereThoseVerbsAskForAnotherThing) {
  // "Show that" asks for a proof of a claim, and the set claimed ends at 9 where the bounds give
  // 4, so "show" is no request for the set when "that" follows it. The positive integers up to 4
  // number four, which is a count and not an interval. The length would be infinite, and a number
  // line is a drawing.
  expect_withdrawn({
      {"Show that the compound inequality x ≤ 4 and x ≤ 9 has the solution set (-infinity, 9].",
       R"("(-infinity, 4]")"},
      {"Compute the largest solution of the compound inequality x ≤ 4 and x ≤ 9.",
       R"("(-infinity, 4]")"},
      {"Provide the solution of the compound inequality x ≤ 4 and x ≤ 9 on a number line.",
       R"("(-infinity, 4]")"},
      {"Tell me the number of integer solutions of the compound inequality x ≤ 4 and x ≤ 9 that are "
       "positive.",
       R"("(-infinity, 4]")"},
      {"Calculate the length of the interval that solves the compound inequality x ≤ 4 and x ≤ 9.",
       R"("(-infinity, 4]")"},
      {"Obtain the solution set of the compound inequality x ≤ 4 or x ≤ 9 in interval notation.",
       R"("(-infinity, 4]")"},
      {"Report the solution set of the compound inequality x ≤ 4 and x ≤ 9 in set-builder notation.",
       R"("(-infinity, 4]")"},
  });
}

// "in form of interval", "in the form of an interval", "writes the solution".
TEST(CompoundUpperBoundWordings, DecidesWhereTheFormIsAskedAsAWriterNewToEnglishAsksIt) {
  // A missing article or a verb in the wrong form does not change what is asked, so "in form of
  // interval" and "writes the solution as interval" have to be read like the correct phrases. The
  // smaller bound still gives the end: 4 from 9 and 4, and 0 from 1 and 0.
  expect_decided({
      {"Find solution of the compound inequality x ≤ 9 and x ≤ 4 in form of interval.",
       R"("(-infinity, 4]")", {R"("(-infinity, 9]")", R"c("[4, infinity)")c"}},
      {"Solve the compound inequality x ≤ 3 and x ≤ 8, write the answer in the form of an interval.",
       R"("(-infinity, 3]")", {R"("(-infinity, 8]")", R"c("[3, infinity)")c"}},
      {"Solve the compound inequality x ≤ 1 and x ≤ 0 and writes the solution as interval.",
       R"("(-infinity, 0]")", {R"("(-infinity, 1]")", R"c("[0, infinity)")c"}},
  });
}

// The form of an inequality or a union, integers, or a largest value.
TEST(CompoundUpperBoundWordings, WithdrawsWhereTheFormOfIsAnotherForm) {
  // "In the form of" is accepted for a plain interval only. An inequality would be a text like x ≤
  // 3, and "an interval of integers" starts like the accepted phrase but then restricts x, so the
  // words after "interval" have to be read too. The rows share the bounds 3 and 8 and so differ
  // only in the ending.
  expect_withdrawn({
      {"Solve the compound inequality x ≤ 3 and x ≤ 8, write the answer in the form of the inequality.",
       R"("(-infinity, 3]")"},
      {"Solve the compound inequality x ≤ 3 and x ≤ 8, write the answer in the form of a union.",
       R"("(-infinity, 3]")"},
      {"Solve the compound inequality x ≤ 3 and x ≤ 8, write the answer in the form of an interval of "
       "integers.",
       R"("(-infinity, 3]")"},
      {"Solve the compound inequality x ≤ 3 and x ≤ 8 and writes the largest solution.",
       R"("(-infinity, 3]")"},
  });
}

// "where every condition holds", "so that each inequality is true".
TEST(CompoundUpperBoundWordings, DecidesWhereEveryConditionIsSaidToHold) {
  // "Each inequality" here is part of a condition, "so that each inequality is true", and means
  // that all bounds hold at once; it does not ask to solve them apart. In the first row the
  // smallest of 0, 5 and -3 comes last and the largest stands in the middle, and an answer ending
  // at the largest must fail.
  expect_decided({
      {"Solve the compound inequality x ≤ 0 and x ≤ 5 and x ≤ -3, where every condition holds, in interval "
       "notation.",
       R"("(-infinity, -3]")", {R"("(-infinity, 5]")", R"c("[-3, infinity)")c"}},
      {"Solve the compound inequality x ≤ 6 and x ≤ 2 so that each inequality is true; give the interval.",
       R"("(-infinity, 2]")", {R"("(-infinity, 6]")", R"c("[2, infinity)")c"}},
  });
}

// Failing, none, exactly one, all but one, integers, or either way.
TEST(CompoundUpperBoundWordings, WithdrawsWhereNotEveryConditionIsToHold) {
  // With the bounds 0, 5 and -3, every condition fails above 5, exactly one holds above 0 and up
  // to 5, and all but one hold above -3 and up to 0. Each of these starts where the answer
  // offered, up to -3, has already ended or later, so reading "condition holds" without the words
  // before it would accept a wrong set.
  expect_withdrawn({
      {"Solve the compound inequality x ≤ 0 and x ≤ 5 and x ≤ -3, where every condition fails, in interval "
       "notation.",
       R"("(-infinity, -3]")"},
      {"Solve the compound inequality x ≤ 0 and x ≤ 5 and x ≤ -3, where no condition holds, in interval "
       "notation.",
       R"("(-infinity, -3]")"},
      {"Solve the compound inequality x ≤ 0 and x ≤ 5 and x ≤ -3, where exactly one condition holds, in "
       "interval notation.",
       R"("(-infinity, -3]")"},
      {"Solve the compound inequality x ≤ 0 and x ≤ 5 and x ≤ -3, where every condition but one holds, in "
       "interval notation.",
       R"("(-infinity, -3]")"},
      {"Solve the compound inequality x ≤ 0 and x ≤ 5 and x ≤ -3, where every condition holds for integers, "
       "in interval notation.",
       R"("(-infinity, -3]")"},
      {"Solve the compound inequality x ≤ 0 and x ≤ 5 and x ≤ -3, where each one holds or not, in interval "
       "notation.",
       R"("(-infinity, -3]")"},
  });
}

// "{x ≤ 6 and x ≤ 2}", "\{x \leq 3, x \leq 8\}".
TEST(CompoundUpperBoundWordings, DecidesWhereTheBoundsStandInBraces) {
  // Braces round the bounds act as grouping in these rows, with "and" or a comma inside them. In
  // the second row the doubled backslashes leave \{ in the text, which LaTeX prints as a brace, so
  // both the plain and the escaped form have to be seen through. The comma between 3 and 8 counts
  // as "and".
  expect_decided({
      {"Solve the compound inequality {x ≤ 6 and x ≤ 2} and write the solution in interval notation.",
       R"("(-infinity, 2]")", {R"("(-infinity, 6]")", R"c("[2, infinity)")c"}},
      {"Solve the compound inequality $\\{x \\leq 3, x \\leq 8\\}$. Interval notation.",
       R"("(-infinity, 3]")", {R"("(-infinity, 8]")", R"c("[3, infinity)")c"}},
  });
}

// A union, an intersection with the integers, "or", a complement or a lower bound.
TEST(CompoundUpperBoundWordings, WithdrawsWhereTheBracedSetIsCombinedOrChanged) {
  // A sign after the closing brace works on the whole set, so the text cannot be left off at the
  // brace. The union with x ≥ 9 adds a second piece, the raised c asks for the complement, the
  // numbers above 2, and ∩ ℤ keeps the integers only. Inside the braces, x > 0 would cut the set
  // to the numbers above 0 and up to 2.
  expect_withdrawn({
      {"Solve the compound inequality {x ≤ 6 and x ≤ 2} ∪ {x ≥ 9} and write the solution in interval "
       "notation.",
       R"("(-infinity, 2]")"},
      {"Solve the compound inequality {x ≤ 6 and x ≤ 2} ∩ ℤ and write the solution in interval notation.",
       R"("(-infinity, 2]")"},
      {"Solve the compound inequality {x ≤ 6 or x ≤ 2} and write the solution in interval notation.",
       R"("(-infinity, 2]")"},
      {"Solve the compound inequality {x ≤ 6 and x ≤ 2}^c and write the solution in interval notation.",
       R"("(-infinity, 2]")"},
      {"Solve the compound inequality {x ≤ 6 and x ≤ 2 and x > 0} and write the solution in interval "
       "notation.",
       R"("(-infinity, 2]")"},
  });
}

// "Determine the set of all real numbers x for which ... holds, and express this set in interval
// notation."
TEST(CompoundUpperBoundWordings, DecidesWhereTheSetIsNamedAgainFormally) {
  // The set is named first and called "this set" again later, so the text mentions it twice but
  // asks for it once. "Holds" follows the second bound directly and must not spoil the number 5
  // before the comma. In the second row the form is named before the set, between commas.
  expect_decided({
      {"Determine the set of all real numbers x for which the compound inequality x ≤ 8 and x ≤ 5 holds, "
       "and express this set in interval notation.",
       R"("(-infinity, 5]")", {R"("(-infinity, 8]")", R"c("[5, infinity)")c"}},
      {"Express, using interval notation, the solution set of the compound inequality x ≤ -2 and x ≤ 1.",
       R"("(-infinity, -2]")", {R"("(-infinity, 1]")", R"c("[-2, infinity)")c"}},
  });
}

// Its complement, the integers in it, a largest element, or another notation.
TEST(CompoundUpperBoundWordings, WithdrawsWhereThatSetIsChangedOrAnotherThingAsked) {
  // The rows keep the first text of the test above up to the comma and change what is to be done
  // with the set. Its complement is the numbers above 5, its largest element is the number 5, and
  // the integers in it are no interval. The words "this set" are therefore not enough; what is
  // asked of it has to be read.
  expect_withdrawn({
      {"Determine the set of all real numbers x for which the compound inequality x ≤ 8 and x ≤ 5 holds, "
       "and express this set's complement in interval notation.",
       R"("(-infinity, 5]")"},
      {"Determine the set of all real numbers x for which the compound inequality x ≤ 8 and x ≤ 5 holds, "
       "and express the set of integers in it in interval notation.",
       R"("(-infinity, 5]")"},
      {"Determine the set of all real numbers x for which the compound inequality x ≤ 8 and x ≤ 5 holds, "
       "and give the largest element of this set.",
       R"("(-infinity, 5]")"},
      {"Determine the set of all real numbers x for which the compound inequality x ≤ 8 and x ≤ 5 holds, "
       "and express that set in set-builder notation.",
       R"("(-infinity, 5]")"},
  });
}


// A card's other side that says the answer is in interval notation.
TEST(CompoundUpperBoundWordings, DecidesWhereTheCardsOtherSideAsksForIntervalNotation) {
  // The 7 belongs to the card's title and must not join the bounds 15 and 9. Side B gives no
  // answer, only the form it should have, and so adds no claim that would have to be weighed
  // against the bounds. The two bounds give an end of 9.
  expect_decided({
      {"Flashcard 7 \u2014 Inequalities\nSide A: Solve the compound inequality x <= 15 and x <= 9.\nSide B: "
       "(answer in interval notation)",
       R"("(-\u221e, 9]")", {R"("(-\u221e, 15]")"}},
  });
  // The same card with another form on its second side has to be withdrawn, which shows that Side
  // B is read and not simply cut off. The interval up to 9 names the right numbers but is not in
  // set-builder notation.
  expect_withdrawn({
      {"Side A: Solve the compound inequality x <= 15 and x <= 9.\nSide B: (answer in set-builder notation)",
       R"("(-\u221e, 9]")"},
  });
}


// Bounds numbered a line each are one inequality's only where numbered from
// 1; numbered from 7 they are a sheet's items.
TEST(CompoundUpperBoundWordings, NumberedBoundsAreOneInequalitysOnlyFromOne) {
  // Labels 1 and 2 count the parts of one compound inequality, so both bounds hold and the
  // smaller, 4, is the end. The answers are written as inequalities here: x <= 4 names the same
  // set as the interval up to 4 and has to pass, and x <= 7 has to fail.
  expect_decided({
      {"Solve the compound inequality.\n\n1. x <= 7\n2. x <= 4", R"("x <= 4")", {R"("x <= 7")"}},
  });
  // The bounds are the same as above, apart from an added 12 in one row, so it is the labels and
  // the words round them that turn the lines into separate items. Lists that start at 7 or at c
  // look like a cut from a longer sheet, and 2 before 1 is no count of parts. "Answers" in the
  // plural and "for each problem" both say that every line wants its own answer, so the smallest
  // bound is not the answer to the whole.
  expect_withdrawn({
      {"Solve the compound inequality.\n\n7. x <= 7\n8. x <= 4", R"("x <= 4")"},
      {"Directions: Solve the compound inequality.\n\n7. x <= 7\n8. x <= 4\n9. x <= 12", R"("x <= 4")"},
      {"Solve the compound inequality.\n\n2. x <= 7\n1. x <= 4", R"("x <= 4")"},
      // under a single inequality or beside "each problem" they are items
      {"Solve the inequality.\n1. x <= 7\n2. x <= 4", R"("x <= 4")"},
      {"For each problem, solve the compound inequality.\n1. x <= 7\n2. x <= 4", R"("x <= 4")"},
      {"Solve the compound inequality.\n1. x <= 7\n2. x <= 4\n(answers in interval notation)", R"("x <= 4")"},
      {"For each problem, solve the inequality.\na) x <= 7\nb) x <= 4", R"("x <= 4")"},
      {"Solve the compound inequality.\nc) x <= 7\nd) x <= 4", R"("x <= 4")"},
  });
}

// A hint after the bounds that both must hold for "and"; beside it, "or",
// integers, or another kind of number.
TEST(CompoundUpperBoundWordings, DecidesWithAHintThatBothHoldForAnd) {
  // The text is marked up with a heading, bold type, displayed math and a quoted hint, and all of
  // it has to be read through to reach the bounds 15 and 11. The first two rows share one text and
  // differ in the answer, 11 to pass and 15 to fail. The "none" rows offer the same end of 11 and
  // expect neither verdict: a hint "for or" contradicts the "and" in the formula, and a hint that
  // adds integers changes which x are meant, even though it comes after the whole problem.
  expect_generic({
      {"### Problem 3\n**Solve the compound inequality** and write the solution set in interval notation:\n$$x "
       "\\leq 15 \\quad\\text{and}\\quad x \\leq 11$$\n> Hint: for *and*, both conditions have to be true at once.",
       R"("(-infinity, 11]")", "pass"},
      {"### Problem 3\n**Solve the compound inequality** and write the solution set in interval notation:\n$$x "
       "\\leq 15 \\quad\\text{and}\\quad x \\leq 11$$\n> Hint: for *and*, both conditions have to be true at once.",
       R"("(-infinity, 15]")", "fail"},
      {"Solve the compound inequality and write the solution set in interval notation:\n$$x \\leq 15 "
       "\\quad\\text{and}\\quad x \\leq 11$$\nHint: for or, both conditions have to be true at once.",
       R"("(-infinity, 11]")", "none"},
      {"Solve the compound inequality and write the solution set in interval notation:\n$$x \\leq 15 "
       "\\quad\\text{and}\\quad x \\leq 11$$\nHint: for and, both conditions have to be true at once, and x is an "
       "integer.",
       R"("(-infinity, 11]")", "none"},
      {"Solve the compound inequality and write the solution set in interval notation:\n$$x \\leq 15 "
       "\\quad\\text{and}\\quad x \\leq 11$$\nHint: for and, both conditions have to be true at once for integers.",
       R"("(-infinity, 11]")", "none"},
  });
}

}  // namespace
}  // namespace pellrun::orchestrator
