// The slope of the line through two symbolic points: the wordings its check decides in, and the words that leave it to the model verifier.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "../check_verdict.h"
#include "orchestrator/verification/generic_public_checks.h"

namespace pellrun::orchestrator {
namespace {

using testing::Decided;
using testing::expect_decided;
using testing::expect_generic;
using testing::expect_withdrawn;
using testing::Withdrawn;

// Only expect_decides below hands this name over, so the four tables that go through it also say
// which check they mean. The tables that call expect_decided, expect_withdrawn or expect_generic
// directly pass rows alone and do not carry the name. If the check is renamed, this constant has
// to follow, as it is the one place in these tests where the name is written. The view points at a
// string literal, which lives as long as the program, so passing it on by value leaves nothing
// dangling.
constexpr std::string_view kCheck = "generic.symbolic_two_point_slope";

// Adds kCheck to the call, which is the whole difference from the imported expect_decided that
// later tables use with rows alone; the two names differ by one letter, so a slip between them
// silently drops or adds the check name. A row holds the question, the right answer and a list of
// wrong ones. Answers are text: a number stands bare, as "3", while a fraction keeps quotes of its
// own inside the literal, as in R"("2/3")". The call is qualified with testing:: and passes two
// arguments.
void expect_decides(const std::vector<Decided>& rows) { testing::expect_decided(rows, kCheck); }

// The slope asked in a question or an instruction, the points in it or stated first, h said not to be zero, the
// answer asked exact or in simplest form.
TEST(SymbolicTwoPointSlopeWordings, DecidesAsTheSlopeIsAsked) {
  // The expected value is the rise over the run with the letter cancelled. For (x, 6x) and (x +
  // 3h, 6(x + 3h)) the rise is 18h and the run 3h, so the answer is 6, and the wrong answer 18 is
  // the rise left undivided. Naming the later point first changes nothing: from (a + h, 9(a + h) -
  // 1) to (a, 9a - 1) gives -9h over -h, again 9. Other wrong answers lose the sign (3 for -3) or
  // turn the fraction over (4 for 0.25), so a new row should keep a near miss of this kind.
  expect_decides({
      {"Find the slope of the line passing through the points (a, 3a + 2) and (a + h, 3(a + h) + 2).",
       "3", {"2.5", "4"}},
      // A dash right before an operand is its sign.
      {"Find the slope of the line passing through the points (a, -3a + 5) and (a + h, -3(a + h) + 5).",
       "-3", {"3"}},
      {"What's the slope of the line passing through the points $(x, 6x)$ and $(x + 3h, 6(x + 3h))$ in "
       "simplest form?",
       "6", {"18"}},
      {"how do u get the slope of the line passing through the points (a, 5 - 3a) and (a + h, 5 - 3(a + h))",
       "-3", {"3"}},
      {"Determine the slope of the line passing through the points (a, 4a + 1) and (a + h, 4(a + h) + 1), "
       "assuming h is not zero.",
       "4", {"1"}},
      {"Two points, (x, 2x - 9) and (x + h, 2(x + h) - 9), are given. What's the slope of the line passing "
       "through these points?",
       "2", {"-9"}},
      {"Two points are given: (x, 6 - x) and (x + h, 6 - (x + h)). Find the slope of the line passing through "
       "the points.",
       "-1", {"1"}},
      {"P = (a, 5a - 2), Q = (a + h, 5(a + h) - 2). Find the slope of the line passing through the points P "
       "and Q.",
       "5", {"-2"}},
      {"Let h be a nonzero number. What is the slope of the line passing through the points (x, x/4 - 1) and "
       "(x + h, (x + h)/4 - 1)?",
       "0.25", {"4"}},
      {"Find the slope of the line passing through the points (a, 2a/3) and (a + h, 2(a + h)/3). Give your "
       "answer as a fraction.",
       R"("2/3")", {R"("3/2")"}},
      {"Determine the slope of the line passing through the points P(x, 4x - 3) and Q(x + h, 4(x + h) - 3).",
       "4", {"5"}},
      {"Find the slope of the line passing through the points (a + h, 9(a + h) - 1) and (a, 9a - 1), h ≠ 0.",
       "9", {"8"}},
      {"The points (x, 4 - 6x) and (x + h, 4 - 6(x + h)) lie on a line. Find the slope of the line passing "
       "through the points.",
       "-6", {"-5"}},
      {"$$P = (a, 5a - 2), \\quad Q = (a + h, 5(a + h) - 2)$$\nFind the slope of the line passing through the "
       "points P and Q.",
       "5", {"6"}},
      {"The slope of the line passing through the points (a, 0.75a - 3) and (a + h, 0.75(a + h) - 3) is what "
       "number?",
       "0.75", {"1.75"}},
      {"The points (a, 9a + 2) and (a + h, 9(a + h) + 2) are given. What is the slope of the line passing "
       "through them?",
       "9", {"10"}},
      {"Show that the slope of the line passing through the points (a, 4a + 7) and (a + h, 4(a + h) + 7) is a "
       "constant, and find it.",
       "4", {"5"}},
      {"Q.12 If two points are (a, 4a + 5) and (a + h, 4(a + h) + 5), find the slope of the line passing "
       "through the points.   [2 marks]",
       "4", {"5"}},
      {"Given that the points are (x, 2x) and (x + h, 2(x + h)), find the slope of the line passing through "
       "them.",
       "2", {"3"}},
      {"Good evening. I would appreciate it very much if you could find the slope of the line passing through "
       "the points (x, 0.5x + 6) and (x + h, 0.5(x + h) + 6). Thank you for your patience.",
       "0.5", {"1.5"}},
      {"Practice: The slope of the line passing through the points (a, 9 - 2a) and (a + h, 9 - 2(a + h)) is "
       "____.",
       "-2", {"-1"}},
      {"For the points (a, 7a + 2) and (a + h, 7(a + h) + 2), find the slope of the line passing through the "
       "points.",
       "7", {"8"}},
      {"Let h ≠ 0. Find the slope of the line passing through the points (x, 3x - 2) and (x + h, 3(x + h) - "
       "2).",
       "3", {"4"}},
      {"hey can someone help me find the slope of the line passing through the points (a, 3a+4) and (a+h, "
       "3(a+h)+4)? thx",
       "3", {"4"}},
      {"How do I find the slope of the line passing through the points (a, 4a + 3) and (a + h, 4(a + h) + 3)?",
       "4", {"5"}},
      {"Your task is to find the slope of the line passing through the points (x, 6x - 1) and (x + h, 6(x + "
       "h) - 1).",
       "6", {"5"}},
      {"Try It #3\nFind the slope of the line passing through the points (a, 3a) and (a + h, 3(a + h)). "
       "(Hint: a quick sketch helps.)",
       "3", {"4"}},
      {"Note: h ≠ 0.\nDetermine the slope of the line passing through the points (a, 7 - 4a) and (a + h, 7 - "
       "4(a + h)). State your answer.",
       "-4", {"-3"}},
      {"What would the slope of the line passing through the points (a, 4a - 1) and (a + h, 4(a + h) - 1) be?",
       "4", {"5"}},
      {"Slope of the line passing through the points (a, 2a + 5) and (a + h, 2(a + h) + 5) = ?",
       "2", {"5"}},
      {"Find m, the slope of the line passing through the points (a, 9a - 3) and (a + h, 9(a + h) - 3).",
       "9", {"10"}},
      {"Both of the points (a, 7 - 2a) and (a + h, 7 - 2(a + h)) lie on the same straight line. What is the "
       "slope of the line passing through the points?",
       "-2", {"-1"}},
      {"Find the slope of the line passing through the points (a, 6a + 1) and (a + h, 6(a + h) + 1). Give "
       "your answer as an integer.",
       "6", {"7"}},
      {"For h ≠ 0, work out the slope of the line passing through the points (a, 5a - 1) and (a + h, 5(a + h) "
       "- 1), giving your answer in its simplest form.",
       "5", {"6"}},
      {"Let h be a nonzero number. Consider the points (x, 2x + 9) and (x + h, 2(x + h) + 9). Evaluate and "
       "simplify the slope of the line passing through the points.",
       "2", {"3"}},
      {"Compute the slope of the line passing through the points (a, 8 - a) and (a + h, 8 - (a + h)) using "
       "the slope formula.",
       "-1", {"1"}},
      {"Q.12 Without graphing, find the slope of the line passing through the points (a, 5a + 2) and (a + h, "
       "5(a + h) + 2). Note that h ≠ 0.",
       "5", {"6"}},
      {"Algebraically find the slope of the line passing through the points (a, 5a + 2) and (a + h, 5(a + h) "
       "+ 2). [2 marks]",
       "5", {"4"}},
      {"Hey, how do I find the slope of the line passing through the points (a, 7a + 1) and (a + h, 7(a + h) "
       "+ 1), and show that h cancels? Your answer should not contain h.",
       "7", {"8"}},
      {"Determine algebraically the slope of the line passing through the points (a, 7a + 1) and (a + h, 7(a "
       "+ h) + 1). Simplify and enter a number.",
       "7", {"1"}},
      {"Find the slope of the line passing through the points (a, 3a + 2) & (a + h, 3(a + h) + 2). Answer "
       "with a number.",
       "3", {"4"}},
      {"Problem 6 (Section 2.3)\nGiven h ≠ 0, determine the slope of the line passing through the points (a, "
       "11 - 5a) and (a + h, 11 - 5(a + h)).\nSlope: ______",
       "-5", {"-4"}},
      {"From my revision guide: Find the slope of the line passing through the points (a, 3a + 2) and (a + h, "
       "3(a + h) + 2). Show your work.",
       "3", {"4"}},
      {"Giving an answer free of h, find the slope of the line passing through the points (x, 6x + 1) and (x "
       "+ h, 6(x + h) + 1).",
       "6", {"7"}},
      {"Find the slope of the line passing through the points (x, 2x - 5) and (x + h, 2(x + h) - 5), leaving "
       "your answer without h.",
       "2", {"3"}},
  });
}

// Greetings, sign-offs, headings, time stamps and courtesies around the core are the frame's.
TEST(SymbolicTwoPointSlopeWordings, DecidesAmongTheTextAroundAProblem) {
  // Text around the question brings numbers and words of its own, and none of them may reach the
  // arithmetic. In the row stamped [21:07] the slope comes from 7a + 2 alone: 7h over h is 7. The
  // wrong answer in these four rows is the constant term of the expression, here 2, which drops
  // out when the two heights are subtracted. The points also change place: they stand inside the
  // question in two rows and in a sentence before it in the other two.
  expect_decides({
      {"Dear tutor,\n\nTwo points, (x, x/4 - 1) and (x + h, (x + h)/4 - 1), are given. What's the slope of "
       "the line passing through these points?\n\nWarm wishes,\nNadia",
       "0.25", {"-1"}},
      {"Homework (due Friday)\n• Give the slope of the line passing through the points $(a, 12a + 5)$ and $(a "
       "+ h, 12(a + h) + 5)$ in simplest form.",
       "12", {"5"}},
      {"[21:07] Determine the slope of the line passing through the points (a, 7a + 2) and (a + h, 7(a + h) + "
       "2), assuming h is not zero. lmk",
       "7", {"2"}},
      {"Two points, (a, 6 - 2a) and (a + h, 6 - 2(a + h)), are given. What's the slope of the line passing "
       "through these points? pls and thank u",
       "-2", {"6"}},
  });
}

// Another quantity asked, another form or unit, a correction, a condition on h, a hint, a story: the slope of
// the points is not the answer, or not surely.
TEST(SymbolicTwoPointSlopeWordings, LeavesWordsThatChangeTheSlopeToTheModelVerifier) {
  // A withdrawn row has a question and a single answer, with no wrong ones, because no verdict is
  // wanted whatever the answer is. Most answers are the plain slope of the points, the value that
  // would pass if the extra words were skipped. With "multiply it by h" the points give 3 but the
  // question wants 3h; rounded to the nearest ten, 11 becomes 10; as a percent grade, 4 becomes
  // 400. In the row with -4(a + h) + 1 the rise is -8a - 4h, so the quotient still holds a and h
  // and there is no constant slope at all.
  expect_withdrawn({
      {"Find the slope of the line passing through the points (a, 3a + 1) and (a + h, 3(a + h) + 1), then "
       "multiply it by h.", "3"},
      {"Find the negative reciprocal of the slope of the line passing through the points (a, 3a) and (a + h, "
       "3(a + h)).", "3"},
      {"Find the slope of the line passing through the points (a, 3a + 1) and (a + h, 3(a + h) + 1) after "
       "both points are reflected in the x-axis.", "3"},
      {"Find the slope of the line passing through the points (a, 2a) and (a + h, 2(a + h)). Answer in "
       "degrees.", "2"},
      {"Find the slope of the line passing through the points (x, 2.5x + 1) and (x + h, 2.5(x + h) + 1), "
       "rounded down to a whole number.", "2"},
      {"Side A: Find the slope of the line passing through the points (a, 4a + 1) and (a + h, 4(a + h) + 1) "
       "as a percent grade.\nSide B: ???", "4"},
      {"Find the slope of the line passing through the points (a, 4a + 1) and (a + h, 4(a + h) + 1), and also "
       "its y-intercept.", "[4, 1]"},
      {"book says the slope of the line passing through the points (a, 4a + 1) and (a + h, 4(a + h) + 1) is "
       "4h. is that right?", R"("no")"},
      // The sign of the second point makes the points differ in more than h.
      {"Find the slope of the line passing through the points (a, 4a + 1) and (a + h, -4(a + h) + 1).", "4"},
      // A point named but not stated.
      {"P = (a, 5a - 2), Q = (a + h, 5(a + h) - 2). Find the slope of the line passing through the points P "
       "and R.", "5"},
      {"Partner practice: one person reads, the other writes.\n\nTwo points, (a, 7a + 2) and (a + h, 7(a + h) "
       "+ 2), are given. What's the slope of the line passing through these points?\n\nTeacher's note: I need "
       "the slope of the line perpendicular to it.", "7"},
      // Who plotted the points is a story the template does not read.
      {"Jordan plotted the points (a, 11a - 2) and (a + h, 11(a + h) - 2). Find the slope of the line passing "
       "through these points.", "11"},
      {"Find the slope of the line perpendicular to the line passing through the points (a, 3a + 2) and (a + "
       "h, 3(a + h) + 2).", "3"},
      {"Jordan plotted the points (a, 11a - 2) and (a + h, 11(a + h) - 2). Find the slope of the line passing "
       "through these points, rounded to the nearest ten.", "11"},
      {"Task 4 — Determine the slope of the line passing through the points A(x, 2x + 7) and B(x + h, 2(x + "
       "h) + 7). Hint: subtract the y-coordinates first.", "3"},
      {"Hint: subtract the x-coordinates first, then divide by the y-coordinates. Find the slope of the line "
       "passing through the points (a, 3a + 2) and (a + h, 3(a + h) + 2).", "3"},
      {"Find the slope of the line passing through the points (a, 3a + 2) and (a + h, 3(a + h) + 2). Hint: "
       "the slope is negative.", "3"},
      {"Ms. Okafor's class in Lagos was asked: what is the reciprocal of the slope of the line passing "
       "through the points (a, 3a + 2) and (a + h, 3(a + h) + 2)?", "3"},
      {"Your task is to write the equation of the line, then find the slope of the line passing through the "
       "points (a, 3a + 2) and (a + h, 3(a + h) + 2).", "3"},
      {"Note: the slope is negative.\nDetermine the slope of the line passing through the points (a, 7 - 4a) "
       "and (a + h, 7 - 4(a + h)).", "-4"},
      {"What would the slope of the line passing through the points (a, 4a - 1) and (a + h, 4(a + h) - 1) be "
       "if h were 2?", "4"},
      // A decimal asked of a slope whose decimal does not end: the answer is rounded.
      {"Find the slope of the line passing through the points (a, a/3 + 2) and (a + h, (a + h)/3 + 2). Express "
       "the answer as a decimal.", "0.333"},
      {"For h = 2, find the slope of the line passing through the points (a, 3a + 2) and (a + h, 3(a + h) + "
       "2).", "3"},
      {"A student claims it is 3. Find the slope of the line passing through the points (a, 3a + 2) and (a + "
       "h, 3(a + h) + 2).", "3"},
      {"Good morning! My son's homework asks: find the slope of the line passing through the points (x, 4x - "
       "7) and (x + h, 4(x + h) - 7). Could you check it's 4? Thanks.", "4"},
      {"Find the slope of the line passing through the points (a, 0.5a + 1) and (a + h, 0.5(a + h) + 1). "
       "Write your answer as an integer.", "0.5"},
  });
}

// The kinds of sentence the slope is asked in: a need, the slope alone with a question mark, the points stated in
// a sentence of their own (on a line, named, a line through them), the slope proved constant and found, h said
// not to be zero in other words.
TEST(SymbolicTwoPointSlopeWordings, DecidesInEveryKindOfSentenceTheSlopeIsAskedIn) {
  // Many rows write the second height multiplied out, so the check cannot rely on seeing the same
  // expression twice. From (a, 2 - 5a) to (a + h, 2 - 5a - 5h) the rise is -5h, which gives -5.
  // Steps longer than h test the division: 6a + 12h + 1 against 6a + 1 rises 12h over a run of 2h,
  // so 6 is right and 12 is listed as wrong. A request to prove or show something decides only
  // because it ends with "and find it"; the next table holds the same kind of request without
  // those words.
  expect_decides({
      {"hey, what is the slope of the line passing through the points (a, 3a) and (a+h, 3a+3h)?? thx",
       "3", {"4", "-3"}},
      {"Consider the points (a, 2 - 5a) and (a + h, 2 - 5a - 5h), where h ≠ 0. Find the slope of the line "
       "passing through these two points.",
       "-5", {"5", "2"}},
      {"The points A(a, 6a + 1) and B(a + 2h, 6a + 12h + 1) both lie on a line. Determine the slope of the "
       "line passing through the points A and B.",
       "6", {"12", "3"}},
      {"Points (x, -2x + 7) and (x + h, -2(x + h) + 7). Find the slope of the line passing through the "
       "points.",
       "-2", {"2", "7"}},
      {"I need the slope of the line passing through the points (a, 2a + 3) and (a + h, 2a + 2h + 3), h ≠ "
       "0.",
       "2", {"3", "-2"}},
      {"Find the slope of the line passing through the points (a, 5a + 2) and (a + 3h, 5a + 15h + 2). Show "
       "that h cancels.",
       "5", {"15", "3"}},
      {"The slope of the line passing through the points (x, 7 - 3x) and (x + h, 7 - 3x - 3h) is ______.",
       "-3", {"3", "7"}},
      {"A line passes through the points (x, 2 - 7x) and (x + h, 2 - 7(x + h)). Find the slope of the line "
       "passing through these points.",
       "-7", {"7", "2"}},
      {"Find, in simplest form, the slope of the line passing through the points (a, 5a) and (a + 4h, 5a + "
       "20h).",
       "5", {"20", "4"}},
      {"Give the slope of the line passing through the points (x, 3x/2) and (x + h, 3(x + h)/2). Assume h "
       "does not equal 0.",
       "1.5", {"3", "2"}},
      {"Can you work out the slope of the line passing through the points (a, 4 - 2a) and (a + h, 4 - 2a - "
       "2h)?",
       "-2", {"2", "4"}},
      {"Using the slope formula, find the slope of the line passing through the points (a, 3a - 8) and (a + "
       "h, 3a + 3h - 8).",
       "3", {"-8", "4"}},
      {"Prove that the slope of the line passing through the points (x, 3x) and (x + h, 3x + 3h) is the "
       "same for every value of x, and find it.",
       "3", {"0", "-3"}},
      {"Find the slope of the line passing through the points (a, 3a + 2) and (a + h, 3(a + h) + 2) for any "
       "nonzero h.",
       "3", {"2", "-3"}},
      {"Points: (x, 3x) and (x + h, 3x + 3h). Slope of the line passing through the points?",
       "3", {"1", "-3"}},
      {"slope of the line passing through the points (x, 12x - 7) and (x + h, 12(x + h) - 7)?",
       "12", {"13", "-7"}},
      {"Two points on a line are given: (x, 10x + 2) and (x + h, 10(x + h) + 2). Find the slope of the line "
       "passing through these points.",
       "10", {"11", "2"}},
      {"Show that the slope of the line passing through the points (x, 4 - x/3) and (x + h, 4 - (x + h)/3) "
       "does not depend on x, and find it.",
       "\"-1/3\"", {"\"1/3\"", "-3"}},
  });
}

// A question of yes or no, a line other than the one through the two points, arithmetic on the slope, another
// unit, a third point, h said to be zero: the slope of the line through the points is not the answer.
TEST(SymbolicTwoPointSlopeWordings, LeavesAnotherQuestionOrAnotherLineToTheModelVerifier) {
  // The answer in these rows is the slope the two points give, so reading the points and skipping
  // the rest would pass a wrong reply: doubling 2 asks for 4, and the negative reciprocal of 4 is
  // -0.25. With h = 0 the two points become one and the quotient is 0 over 0. A third point
  // withdraws the check whether or not it fits: the origin lies on y = 3x with (a, 3a), while (0,
  // 1) does not. The row naming y = 3x + 1 contradicts its own points, since 3a is not 3a + 1.
  expect_withdrawn({
      {"Find the slope of the line perpendicular to the line passing through the points (a, 3a) and (a + h, "
       "3a + 3h).",
       "3"},
      {"Find the slope of the line passing through the points (a, 2a + 1) and (a + h, 2(a + h) + 1), then "
       "double it.",
       "2"},
      {"Find the negative reciprocal of the slope of the line passing through the points (x, 4x) and (x + "
       "h, 4(x + h)).",
       "4"},
      {"What is the slope of the line passing through the points (a, 5a) and (a + h, 5(a + h)) when it is "
       "reflected in the x-axis?",
       "5"},
      {"Find the slope of the line passing through the points (a, 6a + 1) and (a + h, 6(a + h) + 1). Give "
       "the answer in degrees.",
       "6"},
      {"Find the slope of the line passing through the points (a, 3a) and (a + h, 3(a + h)), with x and y "
       "swapped.",
       "3"},
      {"Is the slope of the line passing through the points (a, 3a) and (a + h, 3a + 3h) constant?",
       "3"},
      {"Does the slope of the line passing through the points (a, 3a) and (a + h, 3a + 3h) depend on h?",
       "3"},
      {"Show that the slope of the line passing through the points (a, 3a) and (a + h, 3a + 3h) is a "
       "constant.",
       "3"},
      {"Two points on a line are given: (a, 3a) and (a + h, 3a + 3h). Find the slope of the line passing "
       "through these points and the origin.",
       "3"},
      {"Let (a, 3a) and (a + h, 3a + 3h) be two points reflected in the x-axis. Find the slope of the line "
       "passing through these points.",
       "3"},
      {"Find the slope of the line passing through the points (a, 3a) and (a + h, 3a + 3h), then subtract "
       "1.",
       "3"},
      {"Find the slope of the line passing through the points (a, 3a) and (a + h, 3a + 3h) when h = 0.",
       "3"},
      {"Find the slope of the line passing through the points (a, 3a) and (a + h, 3a + 3h) in degrees.",
       "3"},
      {"Find the slope of the line perpendicular to the line passing through the points (a, 3a) and (a + h, "
       "3a + 3h).",
       "3"},
      {"What is the negative of the slope of the line passing through the points (a, 3a) and (a + h, 3a + "
       "3h)?",
       "3"},
      {"Consider the points (a, 3a) and (a + h, 3a + 3h) on the line y = 3x + 1. Find the slope of the line "
       "passing through these points.",
       "3"},
      {"Find the slope of the line passing through the points (a, 3a) and (a + h, 3a + 3h) and the point "
       "(0, 1).",
       "3"},
  });
}

// The slope asked around its two anchors, the slope of the line through the points and the points, in either
// order and in any style: a quiz app's blank, lines broken anywhere, LaTeX, markdown, HTML, a text message, a
// speaker's turns, the points on lines of their own or bulleted or named, the difference quotient or the average
// rate of change named as the slope.
TEST(SymbolicTwoPointSlopeWordings, DecidesWithItsAnchorsInEitherOrderInAnyStyle) {
  // Layout must neither hide the points nor add numbers to them. "Question 3 of 10" and the marks
  // "[2]" stay out of the working, and so do the bold tags, backticks and dollar signs around a
  // point. The points may be split over lines, listed after the question or spoken in an earlier
  // turn. Where the step is 2h, the heights 4 - (a + 2h) and 4 - a differ by -2h, and dividing by
  // 2h gives -1. For 3a/5 the answer is 0.6, with the bare 3 and 5 as wrong answers.
  expect_decides({
      {"Question 3 of 10\nFind the slope of the line passing through the points (a, 7 - 3a) and (a + h, 7 - "
       "3(a + h)).\nYour answer: ____\n[Check]",
       "-3", {"3", "7"}},
      {"Find the slope of the line passing through the\npoints (a, 2a - 3) and\n(a + h, 2(a + h) - 3) .",
       "2", {"-3", "1"}},
      {"Find the slope of the line passing through the points $(a, 6a+1)$ and $(a+h, 6(a+h)+1)$.",
       "6", {"1", "7"}},
      {"**Problem:** Find the slope of the line passing through the points `(x, 3x + 8)` and `(x + h, 3(x + "
       "h) + 8)`.",
       "3", {"8", "-3"}},
      {"<p>What is the slope of the line passing through the points <b>(a, 10a - 1)</b> and <b>(a + h, 10(a "
       "+ h) - 1)</b>?</p>",
       "10", {"-1", "11"}},
      {"hey wats the slope of the line passing through the points (x, 4x) and (x+h, 4(x+h))? thx",
       "4", {"0", "5"}},
      {"slope of the line passing through the points (a, -a + 9), (a + h, -(a + h) + 9)?",
       "-1", {"1", "9"}},
      {"Determine, with justification, the slope of the line passing through the points (x, 13x - 2) and (x "
       "+ h, 13(x + h) - 2), where h is a non-zero real number.",
       "13", {"-2", "12"}},
      {"I want know the slope of the line passing through the points (x, 2x + 7) and (x + h, 2x + 2h + 7), "
       "how much is it?",
       "2", {"7", "-2"}},
      {"What is the slope of the line passing through the points below?\n(a, 8a - 3)\n(a + h, 8(a + h) - 3)",
       "8", {"-3", "5"}},
      {"Points:\n- (x, 6 - 2x)\n- (x + h, 6 - 2(x + h))\nFind the slope of the line passing through the "
       "points.",
       "-2", {"2", "6"}},
      {"The slope of the line passing through the points (a, 0.5a + 4) and (a + h, 0.5(a + h) + 4) is m = "
       "______.",
       "0.5", {"4", "-0.5"}},
      {"Slope of the line passing through the points (a, 9a) and (a + h, 9a + 9h): m = [ANS]",
       "9", {"0", "-9"}},
      {"Consider the points P = (x, 7x - 1) and Q = (x + h, 7(x + h) - 1), h ≠ 0. Find the slope of the "
       "line passing through the points P and Q.",
       "7", {"-1", "6"}},
      {"(a) Find the slope of the line passing through the points (a, 4 - a) and (a + 2h, 4 - (a + 2h)). "
       "[2]",
       "-1", {"1", "4"}},
      {"Student: I have the points (a, 2a + 9) and (a + h, 2(a + h) + 9).\nStudent: what is the slope of "
       "the line passing through the points?",
       "2", {"9", "-2"}},
      {"can someone explain how to get the slope of the line passing through the points (a, 3a/5) and (a + "
       "h, 3(a + h)/5) 🙏",
       "0.6", {"3", "5"}},
      {"Given two points (x, 1 - x) and (x + h, 1 - (x + h)), calculate the slope of the line passing "
       "through the points.",
       "-1", {"1", "0"}},
      {"FIND THE SLOPE OF THE LINE PASSING THROUGH THE POINTS (a, 4a + 3) AND (a + h, 4(a + h) + 3).",
       "4", {"3", "-4"}},
      {"My book says: \"Find the slope of the line passing through the points (x, 9 - x) and (x + h, 9 - (x "
       "+ h)).\" How?",
       "-1", {"1", "9"}},
      {"Let P = (a, 5a - 2) and Q = (a + h, 5(a + h) - 2) with h ≠ 0. Find the slope of the line passing "
       "through the points P and Q.",
       "5", {"-2", "-5"}},
      {"Slope of the line passing through the points (a, a/4) and (a + h, (a + h)/4):\n\n__________",
       "0.25", {"4", "1"}},
      {"Could you show me how to find the slope of the line passing through the points (a, 1 - 2a) and (a + "
       "h, 1 - 2(a + h))?",
       "-2", {"2", "1"}},
      {"Need help: slope of the line passing through the points (a, 0.2a) and (a + h, 0.2(a + h)), h "
       "nonzero.",
       "0.2", {"2", "0"}},
  });
}

// Questions built of the words the core admits that ask something else: yes or no, the points or a letter asked,
// a second slope or blank, a condition on h, a point a name does not state, a dash before a point.
TEST(SymbolicTwoPointSlopeWordings, LeavesOtherQuestionsOfItsOwnWordsToTheModelVerifier) {
  // The same two points and the answer 3 appear throughout, so only the added words can explain a
  // withdrawal, and 3 is what a reader of the points alone would pass. "Find 2m" wants 6 and the
  // squared slope is 9. The third bullet (a + 2h, 3a + 7h) is off the line, which has height 3a +
  // 6h + 1 there. A name must match a stated point: P and R are given where P and Q are asked. The
  // dash before the first point could be its sign, so it is not taken for punctuation.
  expect_withdrawn({
      {"Do both points lie on the line? Find the slope of the line passing through the points (a, 3a + 1) "
       "and (a + h, 3(a + h) + 1).",
       "3"},
      {"Find the slope of the line passing through the points (a, 3a + 1) and (a + h, 3(a + h) + 1). Do "
       "they lie on the same line?",
       "3"},
      {"Let h = 0. Find the slope of the line passing through the points (a, 3a + 1) and (a + h, 3(a + h) + "
       "1).",
       "3"},
      {"Find the slope of the line passing through the points (a, 3a + 1) and (a + h, 3(a + h) + 1). Hence "
       "find h.",
       "3"},
      {"What's the slope of the line passing through the points below, and what is it squared?\n(a, 3a + 1)\n"
       "(a + h, 3(a + h) + 1)",
       "3"},
      {"m = slope of the line passing through the points (a, 3a + 1) and (a + h, 3(a + h) + 1). Find 2m.",
       "3"},
      {"Points:\n- (a, 3a + 1)\n- (a + h, 3(a + h) + 1)\n- (a + 2h, 3a + 7h)\nFind the slope of the line "
       "passing through the points.",
       "3"},
      {"Find the slope of the line passing through the points P and Q, where P = (a, 3a + 1) and R = (a + "
       "h, 3(a + h) + 1).",
       "3"},
      {"Can you find the slope of the line passing through the points (a, 3a + 1) and (a + h, 3(a + h) + 1) "
       "if h is negative?",
       "3"},
      {"Is the answer the slope of the line passing through the points (a, 3a + 1) and (a + h, 3(a + h) + "
       "1)?",
       "3"},
      {"Tell me the slope of the line passing through the points (a, 3a + 1) and (a + h, 3(a + h) + 1) as a "
       "percentage.",
       "3"},
      {"What is the slope of the line passing through the points (a, 3a + 1) and (a + h, 3(a + h) + 1), to "
       "the nearest whole number?",
       "3"},
      {"I need the slope of the line passing through the points (a, 3a + 1) and (a + h, 3(a + h) + 1) and "
       "the y-intercept.",
       "3"},
      {"Find a, given the slope of the line passing through the points (a, 3a + 1) and (a + h, 3(a + h) + "
       "1).",
       "3"},
      {"Find the points given the slope of the line passing through the points (a, 3a + 1) and (a + h, 3(a "
       "+ h) + 1).",
       "3"},
      {"Find the slope of the line passing through the points (a, 3a + 1) and (a + h, 3(a + h) + 1). What "
       "is h?",
       "3"},
      {"Find the slope of the line passing through the points (a, 3a + 1) and (a + h, 3(a + h) + 1), where "
       "h is zero.",
       "3"},
      {"Is the slope of the line passing through the points (a, 3a + 1) and (a + h, 3(a + h) + 1) given?",
       "3"},
      {"Find the slope of the line passing through the points (a, 3a + 1) and (a + h, 3(a + h) + 1) and the "
       "slope of the line passing through the points (a, a) and (a + h, a + h).",
       "3"},
      {"The slope of the line passing through the points (a, 3a + 1) and (a + h, 3(a + h) + 1) is ____ and "
       "____.",
       "3"},
      {"Show that the slope of the line passing through the points (a, 3a + 1) and (a + h, 3(a + h) + 1) is "
       "not constant.",
       "3"},
      {"How much is the slope of the line passing through the points (a, 3a + 1) and (a + h, 3(a + h) + 1) "
       "times h?",
       "3"},
      {"What would the slope of the line passing through the points (a, 3a + 1) and (a + h, 3(a + h) + 1) "
       "be for h = 2?",
       "3"},
      {"Do you know if the slope of the line passing through the points (a, 3a + 1) and (a + h, 3(a + h) + "
       "1) is positive?",
       "3"},
      {"Find the slope of the line passing through the points (a, 3a + 1) and (a + h, 3(a + h) + 1). What "
       "is it for a = 2?",
       "3"},
      {"Consider the points (a, 3a + 1) and (a + h, 3(a + h) + 1). If h is nonzero, find the slope of the "
       "line passing through them and tell me h.",
       "3"},
      {"Express the slope of the line passing through the points (a, 3a + 1) and (a + h, 3(a + h) + 1) as a "
       "fraction of h.",
       "3"},
      {"What is the slope of the line passing through the points (a, 3a + 1) and (a + h, 3(a + h) + 1)? Is "
       "it the same for all h?",
       "3"},
      {"How do you find the slope of the line passing through the points (a, 3a + 1) and (a + h, 3(a + h) + "
       "1)? Explain how, but don't give it.",
       "3"},
      {"Find the slope of the line passing through the points – (a, 3a + 1) and (a + h, 3(a + h) + 1).",
       "3"},
      {"Let P = (a, 3a + 1) and Q = (a + h, 3(a + h) + 1). Find the slope of the line passing through the "
       "points Q and R.",
       "3"},
  });
}

// Abbreviated points and arrows, the slope asked of the line named before, asked again, in decimal form.
TEST(SymbolicTwoPointSlopeWordings, DecidesOnTerseAndRestatedQuestionsOfTheSlope) {
  // These rows go to expect_decided without the name of the check. An arrow or a colon may stand
  // between the points and the question, and the dash in "->" must not be read as a minus sign.
  // "As a decimal" is harmless where the value ends: 3 and 0.5 are exact, so no rounding is chosen
  // for the asker. A second sentence that asks for the slope of the same line again adds no new
  // question, so -2 answers both.
  expect_decided({
      // terse arrow
      {"pts (a, 3a + 1) and (a + h, 3(a + h) + 1) -> slope of the line passing through the points = ?",
       R"(3)", {R"(1)", R"(-3)"}},
      // An integer asked as a decimal.
      {"Find the slope of the line passing through the points (a, 3a + 2) and (a + h, 3(a + h) + 2). Express "
       "the answer as a decimal.",
       R"(3)", {R"(2)", R"(0.3)"}},
      // decimal form
      {"Find the slope of the line passing through the points (a, 0.5a) and (a + h, 0.5(a + h)), as a decimal.",
       R"(0.5)", {R"(2)", R"(-0.5)"}},
      // restated
      {"Find the slope of the line passing through the points (a, 4 - 2a) and (a + h, 4 - 2(a + h)). I need "
       "the slope of the line as a number.",
       R"(-2)", {R"(2)", R"(4)"}},
      // terse colon
      {"points (a, 5a) and (a + h, 5(a + h)): slope of the line passing through the points = ?",
       R"(5)", {R"(1)", R"(-5)"}},
  });
}

// Another line or value asked beside the slope, rounding, or a decimal form the slope has no end in.
TEST(SymbolicTwoPointSlopeWordings, WithdrawsOnAnotherValueAskedBesideTheSlope) {
  // The openings repeat those of the table before, and the words after them decide. From 8a - 1
  // the slope is 8, but the doubled slope is 16 and the perpendicular one -1/8. From 12 - a the
  // slope is -1, its square is 1 and the intercept 12. For a/3 and 2a/3 the decimals never end, so
  // 0.333 and 0.667 are already rounded and no exact decimal exists to compare with. Asking for
  // 0.25 to one place changes the value too.
  expect_withdrawn({
      // perpendicular
      {"The line passing through the points (a, 8a - 1) and (a + h, 8(a + h) - 1) has what slope? I need the "
       "slope of the line perpendicular to it.",
       R"(8)"},
      // doubled
      {"The line passing through the points (a, 8a - 1) and (a + h, 8(a + h) - 1) has what slope? I need the "
       "slope of the line, doubled.",
       R"(8)"},
      // rounded
      {"Find the slope of the line passing through the points (a, 0.25a) and (a + h, 0.25(a + h)), in decimal "
       "form rounded to one place.",
       R"(0.25)"},
      // non-terminating decimal
      {"Find the slope of the line passing through the points (a, a/3) and (a + h, (a + h)/3), in decimal form.",
       R"(0.333)"},
      // non-terminating decimal 2
      {"Find the slope of the line passing through the points (a, 2a/3) and (a + h, 2(a + h)/3), as a decimal.",
       R"(0.667)"},
      // intercept
      {"pts (a, 12 - a) and (a + h, 12 - (a + h)) -> slope of the line passing through the points = ? -> then "
       "the y-intercept",
       R"(-1)"},
      // squared
      {"pts (a, 12 - a) and (a + h, 12 - (a + h)) -> slope of the line passing through the points, squared = "
       "?",
       R"(-1)"},
      // times h
      {"The line passing through the points (a, 8a - 1) and (a + h, 8(a + h) - 1) has what slope? I need the "
       "slope of the line, a number, times h.",
       R"(8)"},
      // what intercept
      {"The line passing through the points (a, 8a - 1) and (a + h, 8(a + h) - 1) has what y-intercept? I need "
       "the slope of the line, a number.",
       R"(8)"},
  });
}

// Points named or abbreviated, an ampersand, the slope simplified or asked as a decimal that ends.
TEST(SymbolicTwoPointSlopeWordings, DecidesOnPointsNamedOrAbbreviatedAndTheSlopeSimplified) {
  // A name set straight against its point, as in P(a, 2a + 1), labels the point and is neither a
  // factor nor a function call. From (a, -a) to (a + h, -(a + h)) the rise is -h, so the slope is
  // -1, with 0 listed as wrong. The decimal requests use 1.5 and 2.5, which can be written out in
  // full. "Simplified" leaves a value as it is, so it does not stand in the way of a verdict.
  expect_decided({
      // pts colon
      {"Pts: (a, 6a + 5) and (a + h, 6(a + h) + 5). Find the slope of the line passing through the points.",
       R"(6)", {R"(5)", R"(-6)"}},
      // has what slope + give
      {"A line passing through the points (a, 9 - 3a) and (a + h, 9 - 3(a + h)) has what slope? Give the slope "
       "of the line.",
       R"(-3)", {R"(3)", R"(9)"}},
      // answer in decimal form
      {"Find the slope of the line passing through the points (a, 1.5a + 2) and (a + h, 1.5(a + h) + 2). Answer "
       "in decimal form.",
       R"(1.5)", {R"(2)", R"(-1.5)"}},
      // unicode arrow
      {"points (a, -a) and (a + h, -(a + h)) → slope of the line passing through the points?",
       R"(-1)", {R"(1)", R"(0)"}},
      // named points
      {"Given P(a, 2a + 1) and Q(a + h, 2(a + h) + 1), find the slope of the line passing through the points "
       "P and Q.",
       R"(2)", {R"(1)", R"(-2)"}},
      // ampersand
      {"slope of the line passing through the points (a, 4a) & (a + h, 4(a + h))?",
       R"(4)", {R"(1)", R"(-4)"}},
      // simplified
      {"Compute the slope of the line passing through the points (a, 10 - 5a) and (a + h, 10 - 5(a + h)), simplified.",
       R"(-5)", {R"(5)", R"(10)"}},
      // decimal answer please
      {"Find the slope of the line passing through the points (a, 2.5a - 1) and (a + h, 2.5(a + h) - 1). Decimal "
       "answer please.",
       R"(2.5)", {R"(2)", R"(-2.5)"}},
  });
}

// A decimal rounded, or asked of a slope whose decimal does not end.
TEST(SymbolicTwoPointSlopeWordings, WithdrawsOnADecimalRoundedOrEndless) {
  // The first row takes the points and the words "Decimal answer please" from the last row of the
  // table above and adds only "to the nearest whole", which alone must stop the verdict, since 2.5
  // is no longer the reply wanted. In the second row nothing is added, but the slope is 1/7, or
  // 0.142857 repeating, and 0.143 is a rounding to three places that the question does not ask
  // for.
  expect_withdrawn({
      // decimal rounded
      {"Find the slope of the line passing through the points (a, 2.5a - 1) and (a + h, 2.5(a + h) - 1). Decimal "
       "answer please, to the nearest whole.",
       R"(2.5)"},
      // decimal non-ending
      {"Find the slope of the line passing through the points (a, a/7) and (a + h, (a + h)/7). Decimal answer "
       "please.",
       R"(0.143)"},
  });
}

// The slope asked simplified fully.
TEST(SymbolicTwoPointSlopeWordings, DecidesOnTheSlopeSimplifiedFully) {
  // "Fully" at the end of the question must not be taken for a further step: simplifying changes
  // the form of a value and not the value, unlike rounding or doubling. The heights 5(a + h) - 2
  // and 5a - 2 differ by 5h, so the slope is 5. The wrong answers are that value with its sign
  // turned and the size of the constant term.
  expect_decided({
      // simplified fully
      {"Consider the points (a, 5a - 2) and (a + h, 5(a + h) - 2). Find the slope of the line passing through "
       "the points, simplified fully.",
       R"(5)", {R"(-5)", R"(2)"}},
  });
}

// The letters said to be real numbers, the answer asked free of them.
TEST(SymbolicTwoPointSlopeWordings, DecidesWithTheLettersSaidToBeNumbers) {
  // Calling a and h real numbers restricts nothing that the quotient depends on, and h ≠ 0 is what
  // lets 3h be divided by h. An answer free of a and h can be given here because both letters drop
  // out: 3(a + h) + 1 less 3a + 1 is 3h, and over h that is 3. A row in which a letter stayed in
  // the quotient would not belong in this table.
  expect_decided({
      // the letters said to be real numbers
      {"Find the slope of the line passing through the points (a, 3a + 1) and (a + h, 3(a + h) + 1), where a "
       "and h are real numbers and h ≠ 0.",
       R"(3)", {R"(1)", R"(-3)"}},
      // an answer free of the letters
      {"Find the slope of the line passing through the points (a, 3a + 1) and (a + h, 3(a + h) + 1). Your answer "
       "should not contain a or h.",
       R"(3)", {R"(1)", R"(-3)"}},
  });
}

// The letters said to be integers, or the answer asked to hold h.
TEST(SymbolicTwoPointSlopeWordings, WithdrawsOnTheLettersRestrictedOrHAsked) {
  // The same two points as in the table before, with the condition changed by a few words. Letters
  // limited to integers withdraw the check although 3h over h is still 3: the limit is not words
  // the check accepts, and it does not reason about whether the limit matters. An answer that
  // should contain h contradicts the slope itself, which is 3 and has no h left in it, so the
  // question must mean something else.
  expect_withdrawn({
      // integers
      {"Find the slope of the line passing through the points (a, 3a + 1) and (a + h, 3(a + h) + 1), where a "
       "and h are integers and h ≠ 0.",
       R"(3)"},
      // contains h
      {"Find the slope of the line passing through the points (a, 3a + 1) and (a + h, 3(a + h) + 1). Your answer "
       "should contain h.",
       R"(3)"},
  });
}

// "What is the slope?" asked before the line through the points is named.
TEST(SymbolicTwoPointSlopeWordings, DecidesWithTheSlopeAskedBeforeTheLine) {
  // Here the question mark comes before any line or point has been named, so the first sentence
  // cannot be answered by itself. It decides because the later request names the line through the
  // points, and both sentences then ask for one and the same slope: 7(a + h) less 7a is 7h, and
  // over h that is 7.
  expect_decided({
      // question first
      {"What is the slope? The line is passing through the points (a, 7a) and (a + h, 7(a + h)). I need the "
       "slope of the line passing through the points.",
       R"(7)", {R"(1)", R"(-7)"}},
  });
}

// The slope asked, then that of a perpendicular line.
TEST(SymbolicTwoPointSlopeWordings, WithdrawsOnAnotherLineAfterTheSlopeAsked) {
  // The first two sentences are those of the table above, and only the close differs. The line
  // through the points has slope 7, but the line asked for last has -1/7, so the opening question
  // must not settle the matter before the whole text is read. The answer 7 would pass if reading
  // stopped too early.
  expect_withdrawn({
      // perpendicular after what is the slope
      {"What is the slope? The line is passing through the points (a, 7a) and (a + h, 7(a + h)). I need the "
       "slope of the line perpendicular to it.",
       R"(7)"},
  });
}

// "By taking rise over run" names the same quotient that the check works out, so it can follow the
// question without changing the answer. "Take the line passing through the points" only introduces
// the line, and the short "the slope of the line" after it has to refer back to that line, as no
// other is named.
TEST(SymbolicTwoPointSlopeWordings, DecidesWithRiseOverRunAndTheLineTakenFirst) {
  // In the first row the second height is multiplied out: 6x + 6h + 1 less 6x + 1 is 6h, and over
  // the run h it is 6. In the second the heights 4 - 2.5(a + h) and 4 - 2.5a differ by -2.5h, so
  // the slope is -2.5, and 2.5 is the answer that loses the sign.
  expect_decided({
      // Rise over run as the way to work; the line through the points taken before the question.
      {"Determine the slope of the line passing through the points (x, 6x + 1) and (x + h, 6x + 6h + 1) "
       "by taking rise over run.",
       "6",
       {"7"}},
      {"Take the line passing through the points (a, 4 - 2.5a) and (a + h, 4 - 2.5(a + h)). What is the "
       "slope of the line?",
       "-2.5",
       {"2.5"}},
  });
}

// Each question starts with the accepted words and then turns the quotient over, adds a step or
// moves to another line. "Doubling it" after "rise over run" shows that the way of working must be
// the end of the request, and "the line parallel to the line" that "Take the line" has to be
// followed by the points themselves.
TEST(SymbolicTwoPointSlopeWordings, WithdrawsWhereRiseOverRunOrTheLineTakenChangesTheSlope) {
  // The answers here suit the changed question and are not all the slope of the points, which is
  // 5. Run over rise is h over 5h, or 0.2; the doubled slope is 10; a perpendicular line has -0.2.
  // A check that ignored the added words would therefore mark these right replies as wrong. The
  // parallel line does have slope 5, and the check still stays out, since the line asked about is
  // another one.
  expect_withdrawn({
      // Run over rise, a change after the way to work, another line taken, another slope asked.
      {"Find the slope of the line passing through the points (a, 5a + 2) and (a + h, 5(a + h) + 2) by "
       "taking run over rise.",
       "0.2"},
      {"Find the slope of the line passing through the points (a, 5a + 2) and (a + h, 5(a + h) + 2) by "
       "taking rise over run, then doubling it.",
       "10"},
      {"Take the line passing through the points (a, 5a + 2) and (a + h, 5(a + h) + 2). What is the "
       "slope of the perpendicular line?",
       "-0.2"},
      {"Take the line parallel to the line passing through the points (a, 5a + 2) and (a + h, 5(a + h) "
       "+ 2). What is the slope of the line?",
       "5"},
      {"Take the line passing through the points (a, 5a + 2) and (a + h, 5(a + h) + 2). What is twice "
       "the slope of the line?",
       "10"},
  });
}

// Who asks, why and how urgently has no bearing on the quotient, so such words may stand before or
// after the request. The request may also be a fragment with no question mark and no command, as
// in "Trying to find" or a bare "need". What still has to be there is the slope of the line and
// both points.
TEST(SymbolicTwoPointSlopeWordings, DecidesWhereTheAskerSaysWhoAsksOrThatTheyAreTrying) {
  // The middle row gives 5(x + h) - 3 less 5x - 3, which is 5h, so 5 passes and -5 does not. In
  // the last row "asap" comes directly after the second point, where a condition on h or another
  // step would also stand, so the end of the text is read and not dropped.
  expect_decided({
      // "Trying to find", "Our book asks for", "asap".
      {"Trying to find the slope of the line passing through the points (a, 2a + 5) and (a + h, 2(a + "
       "h) + 5).",
       "2",
       {"3"}},
      {"Our book asks for the slope of the line passing through the points (x, 5x - 3) and (x + h, 5(x "
       "+ h) - 3).",
       "5",
       {"-5"}},
      {"need the slope of the line passing through the points (a, 4a - 1) and (a + h, 4(a + h) - 1) asap",
       "4",
       {"5"}},
  });
}

// The opening words are the ones the table above accepts, which shows that they do not carry a
// question through by themselves. What is said about the slope after them, or about which line is
// meant, is still read and still withdraws the check.
TEST(SymbolicTwoPointSlopeWordings, WithdrawsWhereTheAskerSaysMoreOfTheSlope) {
  // With h = 2 the rise is 4 and the run 2, so the slope would still be 2, yet giving h a value
  // withdraws the check without asking whether it matters. The answer -0.5 belongs to a
  // perpendicular line, as the points give 2. In the last row 3 only echoes the teacher's claim,
  // and "Is it?" asks for a yes or no, so no number can be judged against it.
  expect_withdrawn({
      // A value of h, another line, a slope said and questioned.
      {"I'm trying to find the slope of the line passing through the points (a, 2a + 5) and (a + h, 2(a "
       "+ h) + 5) for h = 2.",
       "2"},
      {"Our book asks for the slope of the perpendicular line passing through the points (a, 2a + 5) "
       "and (a + h, 2(a + h) + 5).",
       "-0.5"},
      {"My teacher says the slope of the line passing through the points (a, 2a + 5) and (a + h, 2(a + "
       "h) + 5) is 3. Is it?",
       "3"},
  });
}

// The verb comes before its subject and the points before both, so the first sentence holds
// everything but the request, and "them" in the second must lead back to it. The coefficient may
// be unwritten: from (x, x + 1) to (x + h, (x + h) + 1) the rise is h, so the slope is 1, and for
// 5 - a it is -1. The wrong answer in each row is the slope plus one, a value close enough to show
// that the number is really compared.
TEST(SymbolicTwoPointSlopeWordings, DecidesWhereALineRunsThroughThePoints) {
  // "Through the points P and Q passes a line.", "... goes a straight line.",
  // "... there runs a line", "Through these two points, P and Q, passes one line."
  expect_decided({
      {"Through the points (a, 4a - 1) and (a + h, 4(a + h) - 1) passes a line. Find the slope of the line "
       "passing through them.",
       "4",
       {"5"}},
      {"Through the two points (x, 3 - 2x) and (x + h, 3 - 2(x + h)) goes a straight line. What is the "
       "slope of the line passing through these points?",
       "-2",
       {"-1"}},
      {"Through the points (a, 2a + 9) and (a + h, 2(a + h) + 9) there runs a line. Find the slope of the "
       "line passing through them.",
       "2",
       {"3"}},
      {"Through these two points, (x, 6x) and (x + h, 6(x + h)), passes one line. What is the slope of the "
       "line passing through them?",
       "6",
       {"7"}},
      {"Through the points (a, 5 - a) and (a + h, 5 - (a + h)) runs a straight line. Determine the slope of "
       "the line passing through the points.",
       "-1",
       {"0"}},
      {"Through points (x, x + 1) and (x + h, (x + h) + 1) goes a line. Give the slope of the line passing "
       "through them.",
       "1",
       {"2"}},
  });
}

// In the rows with 7x + 4 the later point comes first and the step is 2h: -14h over -2h is 7, so
// the order and the step are not what withdraws the check. The sentence about the line is. "Runs
// no line" denies it, "parallel to another" brings in a second one, and a line parallel to y = x
// would have slope 1 where the points give 2. With one point and the origin, the quotient keeps
// its letters and 7 is not the slope at all.
TEST(SymbolicTwoPointSlopeWordings, WithdrawsWhereTheLineThroughThePointsIsAnother) {
  // A perpendicular, an intercept, another line, another point, no line, a change.
  expect_withdrawn({
      {"Through the points (x + 2h, 7(x + 2h) + 4) and (x, 7x + 4) runs a line. Give the slope of the line "
       "perpendicular to it.",
       "7"},
      {"Through the points (x + 2h, 7(x + 2h) + 4) and (x, 7x + 4) runs a line. Give the y-intercept of the "
       "line passing through them.",
       "7"},
      {"Through the points (x + 2h, 7(x + 2h) + 4) and (x, 7x + 4) runs a line parallel to another. Give "
       "the slope of the other line.",
       "7"},
      {"Through the point (x + 2h, 7(x + 2h) + 4) and the origin runs a line. Give the slope of the line "
       "passing through them.",
       "7"},
      {"Through the points (x + 2h, 7(x + 2h) + 4) and (x, 7x + 4) runs no line. Give the slope of the line "
       "passing through them.",
       "7"},
      {"Through the points (x + 2h, 7(x + 2h) + 4) and (x, 7x + 4) runs a line. Give the slope of the line "
       "passing through them, doubled.",
       "7"},
      {"Through the points (a, 2a + 9) and (a + h, 2(a + h) + 9) there runs a line parallel to y = x. Find "
       "the slope of the line passing through them.",
       "2"},
      {"Through these two points, (x, 6x) and (x + h, 6(x + h)), passes one line and the origin. What is "
       "the slope of the line passing through them?",
       "6"},
  });
}

// A row for expect_generic carries the verdict itself, so each question appears twice, once with
// the right answer and "pass" and once with a wrong one and "fail". The points need not share an
// expression: 9 + 4h less 9 over 2 + h less 2 is 4h over h, or 4, and for (a, 5) and (a + h, 5 +
// 8h) it is 8. "3/2 a" is a coefficient of 1.5 and not a division by 2a. A doubled dash with
// spaces around it separates and negates nothing.
TEST(SymbolicTwoPointSlopeWordings, DecidesOnADoubledDashALineThatIsPassingAndTheLettersLet) {
  // A doubled dash between the points and the question, "which is passing through", and "Let a and h be real numbers".
  expect_generic({
      {"points (2 + h, 9 + 4h) and (2, 9) -- slope of the line passing through them = ?",
       "4", "pass"},
      {"points (2 + h, 9 + 4h) and (2, 9) -- slope of the line passing through them = ?",
       "-4", "fail"},
      {"Calculate please the slope of the line which is passing through the two points (a, 3/2 a + 6) and (a+h, 3/2(a+h) + 6).",
       "1.5", "pass"},
      {"Calculate please the slope of the line which is passing through the two points (a, 3/2 a + 6) and (a+h, 3/2(a+h) + 6).",
       "-1.5", "fail"},
      {"Let a and h be real numbers with h ≠ 0. Determine the slope of the line passing through the points (a, 5) and (a + h, 5 + 8h).",
       "8", "pass"},
      {"Let a and h be real numbers with h ≠ 0. Determine the slope of the line passing through the points (a, 5) and (a + h, 5 + 8h).",
       "5", "fail"},
      {"Find please the slope of the line which is passing through the points (x, 2x - 5) and (x + h, 2(x + h) - 5).",
       "2", "pass"},
      {"Find please the slope of the line which is passing through the points (x, 2x - 5) and (x + h, 2(x + h) - 5).",
       "-2", "fail"},
  });
}

// The answer in each row is the slope of the points, so only the added words can withdraw the
// check. A dash that touches what follows, as in "--2" or "-(3, 1)", may be a sign and is not
// taken as a separator. "The point" in the singular does not fit two points. "a = 2h" and a third
// letter k leave 8h over h at 8, but the check does not weigh that: a condition beyond real
// letters and a nonzero h is enough. "h = 1" withdraws it even beside h ≠ 0.
TEST(SymbolicTwoPointSlopeWordings, WithdrawsWhereAWordBesideTheseFormsChangesTheSlope) {
  // Beside those forms, another line or value asked, a dash before a number, or h or a given a value.
  expect_withdrawn({
      {"points (2 + h, 9 + 4h) and (2, 9) -- slope of the line perpendicular to the line passing through them = ?",
       "4"},
      {"points (2 + h, 9 + 4h) and (2, 9) -- y-intercept and slope of the line passing through them = ?",
       "4"},
      {"points (2 + h, 9 + 4h) and (2, 9) --2 slope of the line passing through them = ?",
       "4"},
      {"points (2 + h, 9 + 4h) and (2, 9) -(3, 1) -- slope of the line passing through them = ?",
       "4"},
      {"points (2 + h, 9 + 4h) and (2, 9) -- twice the slope of the line passing through them = ?",
       "4"},
      {"Calculate please the slope of the line which is not passing through the two points (a, 3/2 a + 6) and (a+h, 3/2(a+h) + 6).",
       "1.5"},
      {"Calculate please the slope of the line which is passing through the point (a, 3/2 a + 6) and (a+h, 3/2(a+h) + 6).",
       "1.5"},
      {"Calculate please the slope of the line which is passing through the two points (a, 3/2 a + 6) and (a+h, 3/2(a+h) + 6) and the origin.",
       "1.5"},
      {"Calculate please the slope of the line which is perpendicular to the line passing through the two points (a, 3/2 a + 6) and (a+h, 3/2(a+h) + 6).",
       "1.5"},
      {"Let a and h be real numbers with h = 0. Determine the slope of the line passing through the points (a, 5) and (a + h, 5 + 8h).",
       "8"},
      {"Let a and h be integers with h ≠ 0. Determine the slope of the line passing through the points (a, 5) and (a + h, 5 + 8h).",
       "8"},
      {"Let a and h be real numbers with h ≠ 0. Determine the slope of the line passing through the points (a, 5) and (a + h, 5 + 8h), times h.",
       "8"},
      {"Let a and h be real numbers with h ≠ 0 and a = 2h. Determine the slope of the line passing through the points (a, 5) and (a + h, 5 + 8h).",
       "8"},
      {"Let a and h and k be real numbers with h ≠ 0. Determine the slope of the line passing through the points (a, 5) and (a + h, 5 + 8h).",
       "8"},
      {"Let a and h be real numbers, h = 1, with h ≠ 0. Determine the slope of the line passing through the points (a, 5) and (a + h, 5 + 8h).",
       "8"},
  });
}

// "this two points", as a writer new to English says it; the points said to lie on the graph of a linear function; the slope in terms of the given symbols.
TEST(SymbolicTwoPointSlopeWordings, DecidesWhereThisTwoPointsLieOnTheGraphOfALinearFunction) {
  // "This" for "these" is accepted because the plural "points" still shows that two are meant.
  // Saying that the points lie on the graph of a linear function adds nothing to work out: the
  // line through two points of that graph is the graph itself. With a step of 2h, 5(x + 2h) - 2
  // less 5x - 2 is 10h, and over 2h it is 5. "In terms of the given symbols" allows letters in the
  // answer but does not demand them, so the number 4 passes.
  expect_decided({
      {"I need the slope of the line passing through this two points: (x, 6x - 1) and (x + h, 6(x + h) - 1).",
       R"(6)", {R"(-6)", R"(7)"}},
      {"What is the slope of the line passing through this points (a, -2a + 3) and (a + h, -2(a + h) + 3)?",
       R"(-2)", {R"(2)", R"(-3)"}},
      {"On the graph of a linear function lie the points (a, 4a + 1) and (a + h, 4(a + h) + 1). Find the slope of the "
       "line passing through these points in terms of the given symbols.",
       R"(4)", {R"(-4)", R"(5)"}},
      {"The points (x, 5x - 2) and (x + 2h, 5(x + 2h) - 2) lie on the graph of a linear function. Find the slope of "
       "the line passing through them.",
       R"(5)", {R"(-5)", R"(6)"}},
  });
}

// Another point, another function or line, or another quantity beside those words.
TEST(SymbolicTwoPointSlopeWordings, WithdrawsWhereAnotherPointFunctionOrQuantityStandsBesideThoseWords) {
  // Some of these changes would leave the slope alone, and the check withdraws all the same. A
  // graph moved up by 3 keeps its slope of 5, and the line through the two points has slope -3
  // even if they lie on a curve of second degree. Others do change the question: (0, 0) is not on
  // the line with height -3a + 10, whose height there is 10, and an answer in terms of t names a
  // letter the points do not have. "This point" in the singular fails where "this two points" is
  // accepted.
  expect_withdrawn({
      {"I need the slope of the line passing through this two points and the origin: (a, -3a + 7) and (a + 2h, -3(a + "
       "2h) + 7).", R"(-3)"},
      {"I need the slope of the line perpendicular to the line passing through this two points: (a, -3a + 7) and (a + "
       "2h, -3(a + 2h) + 7).", R"(-3)"},
      {"I need the slope of the line passing through this point: (a, -3a + 7) and (a + 2h, -3(a + 2h) + 7).", R"(-3)"},
      {"I need the slope of the line passing through this two points: (a, -3a + 7) and (a + 2h, -3(a + 2h) + 7), times "
       "h.", R"(-3)"},
      {"On the graph of a linear function lie the points (a, -3a + 10) and (a + h, -3(a + h) + 10). Find the slope of "
       "the line perpendicular to it, in terms of the given symbols.", R"(-3)"},
      {"On the graph of a quadratic function lie the points (a, -3a + 10) and (a + h, -3(a + h) + 10). Find the slope "
       "of the line passing through these points in terms of the given symbols.", R"(-3)"},
      {"On the graph of a linear function lie the points (a, -3a + 10) and (a + h, -3(a + h) + 10) and (0, 0). Find "
       "the slope of the line passing through these points in terms of the given symbols.", R"(-3)"},
      {"On the graph of a linear function lie the points (a, -3a + 10) and (a + h, -3(a + h) + 10). Find the slope of "
       "the line passing through these points in terms of the given symbols, then add h.", R"(-3)"},
      {"On the graph of a linear function lie the points (a, -3a + 10) and (a + h, -3(a + h) + 10). Find the "
       "y-intercept of the line passing through these points in terms of the given symbols.", R"(-3)"},
      {"On the graph of a linear function lie the points (a, -3a + 10) and (a + h, -3(a + h) + 10). Find the slope of "
       "the line passing through these points in terms of t.", R"(-3)"},
      {"The points (x, 5x - 2) and (x + h, 5(x + h) - 2) lie on the graph of a linear function shifted up 3. Find the "
       "slope of the line passing through them.", R"(5)"},
      {"The points (x, 5x - 2) and (x + h, 5(x + h) - 2) lie on the graph of a linear function. Find the slope of the "
       "line passing through them and the point (1, 1).", R"(5)"},
  });
}

// "points: ... | slope of the line passing through them: [ANS]".
TEST(SymbolicTwoPointSlopeWordings, DecidesWhereThePointsAndTheSlopeAreFieldsPartedByABar) {
  // The bar parts two fields and is neither a division nor an absolute value. The points are
  // joined by a comma alone, so the comma between them has to be told from the commas inside them.
  // "Them" in the second field points back over the bar to the first. The rise is 2h over h, which
  // gives 2, and the bracketed blank at the end marks where the answer goes.
  expect_decided({
      {"points: (a, 2a + 5), (a + h, 2(a + h) + 5) | slope of the line passing through them: [ANS]",
       R"(2)", {R"(-2)", R"(3)"}},
  });
}

// A field with another line, a value of h, another point or another quantity.
TEST(SymbolicTwoPointSlopeWordings, WithdrawsWhereAFieldBesideThemSaysMore) {
  // Every field counts, not only the one with the points and the one with the slope. "h = 2"
  // withdraws the check from a field of its own, and a second blank for the intercept means that
  // one number cannot be the whole reply. The third point (0, 1) is not on the line, whose height
  // at 0 is 5. The points give 2 in all four rows, which is the answer that would pass if a field
  // were skipped.
  expect_withdrawn({
      {"points: (a, 2a + 5), (a + h, 2(a + h) + 5) | slope of the line perpendicular to the line passing through them: "
       "[ANS]", R"(2)"},
      {"points: (a, 2a + 5), (a + h, 2(a + h) + 5) | h = 2 | slope of the line passing through them: [ANS]", R"(2)"},
      {"points: (a, 2a + 5), (a + h, 2(a + h) + 5), (0, 1) | slope of the line passing through them: [ANS]", R"(2)"},
      {"points: (a, 2a + 5) | (a + h, 2(a + h) + 5) | slope of the line passing through them: [ANS] | y-intercept: "
       "[ANS]", R"(2)"},
  });
}

// "(the points are distinct since h is nonzero)", "h ≠ 0, so the points are different".
TEST(SymbolicTwoPointSlopeWordings, DecidesWhereThePointsAreSaidDistinctSinceHIsNotZero) {
  // The remark gives the reason the quotient exists: with h nonzero the run is not zero, so the
  // points differ and the division by h is allowed. It may give the reason first or last, after a
  // semicolon or in brackets, and it asks for nothing. The heights -(a + h) + 1 and -a + 1 differ
  // by -h, so the slope is -1. In each row the wrong answers are the slope with its sign turned
  // and the slope plus one.
  expect_decided({
      {"Compute the slope of the line passing through (a, -a + 1) and (a + h, -(a + h) + 1); the points are "
       "distinct since h is nonzero.",
       R"(-1)", {R"(1)", R"(0)"}},
      {"Given two points (a, 10a - 4) and (a + h, 10(a + h) - 4), find the slope of the line passing "
       "through them; h ≠ 0, so the points are different.",
       R"(10)", {R"(-10)", R"(11)"}},
      {"Find the slope of the line passing through the points (x, 2 - 6x) and (x + h, 2 - 6(x + h)) (the "
       "two points are different because h is nonzero).",
       R"(-6)", {R"(6)", R"(-5)"}},
  });
}

// A value of h, another letter, or a change of the slope beside the points said distinct.
TEST(SymbolicTwoPointSlopeWordings, WithdrawsWhereTheReasonGivesHAValueOrAddsAStep) {
  // All rows use the same points with slope 3, so only the remark varies. Both "h is 2" and "h =
  // 3" give h a value, in words or with a sign. "a is nonzero" is no reason for the points to
  // differ, because with h = 0 they coincide whatever a is. The other rows hide a change behind a
  // sound reason: a doubled slope is 6, a perpendicular one -1/3, and a mirrored line no longer
  // has to rise by 3. The remark must therefore be read to its end.
  expect_withdrawn({
      {"Given two points (a, 3a - 4) and (a + h, 3(a + h) - 4), calculate the slope of the line passing "
       "through them (the points are distinct since h is 2).",
       R"(3)"},
      {"Given two points (a, 3a - 4) and (a + h, 3(a + h) - 4), calculate the slope of the line passing "
       "through them (the points are distinct since h = 3).",
       R"(3)"},
      {"Given two points (a, 3a - 4) and (a + h, 3(a + h) - 4), calculate the slope of the line passing "
       "through them (the points are distinct since a is nonzero).",
       R"(3)"},
      {"Given two points (a, 3a - 4) and (a + h, 3(a + h) - 4), calculate the slope of the line passing "
       "through them (the points are distinct since h is nonzero, and the slope is doubled).",
       R"(3)"},
      {"Given two points (a, 3a - 4) and (a + h, 3(a + h) - 4), calculate the slope of the line passing "
       "through them (the points are distinct since h is nonzero); give the slope of a perpendicular line.",
       R"(3)"},
      {"Given two points (a, 3a - 4) and (a + h, 3(a + h) - 4), calculate the slope of the line passing "
       "through them; h ≠ 0, so the points are distinct and the line is reflected.",
       R"(3)"},
  });
}

// "h different of zero", "h is non equal to 0".
TEST(SymbolicTwoPointSlopeWordings, DecidesWhereHIsSaidNotZeroAsAWriterNewToEnglishSaysIt) {
  // Both phrases say that h is not zero, once with the word and once with the digit, and both have
  // to be recognised as that condition, or they would count as unread words and withdraw the
  // check. The condition does not enter the arithmetic: 4h over h is 4 and 2h over h is 2. The
  // wrong answers turn the sign or add one.
  expect_decided({
      {"Find the slope of the line passing through the points (a, 4a + 3) and (a + h, 4(a + h) + 3), h "
       "different of zero.",
       R"(4)", {R"(-4)", R"(5)"}},
      {"Find the slope of the line passing through the points (a, 2a - 1) and (a + h, 2(a + h) - 1) where h "
       "is non equal to 0.",
       R"(2)", {R"(-2)", R"(3)"}},
  });
}

// Another value than zero, another letter, or a value of h beside them.
TEST(SymbolicTwoPointSlopeWordings, WithdrawsWhereThoseWordsGiveHOrAAValue) {
  // The phrasing is accepted only for the letter h and the value zero. "Different of one" and "non
  // equal to 2" leave h = 0 open, where the two points are one and no line is fixed, and a nonzero
  // a does not exclude that either. In the last row the accepted condition is followed by a value
  // for h, which withdraws the check although 4h over h would still be 4.
  expect_withdrawn({
      {"Find the slope of the line passing through the points (a, 4a + 3) and (a + h, 4(a + h) + 3), h "
       "different of one.",
       R"(4)"},
      {"Find the slope of the line passing through the points (a, 4a + 3) and (a + h, 4(a + h) + 3), h non "
       "equal to 2.",
       R"(4)"},
      {"Find the slope of the line passing through the points (a, 4a + 3) and (a + h, 4(a + h) + 3), a "
       "different of zero.",
       R"(4)"},
      {"Find the slope of the line passing through the points (a, 4a + 3) and (a + h, 4(a + h) + 3), h "
       "different than zero and h = 2.",
       R"(4)"},
  });
}

// "Hint: use the slope formula.", "(Hint: the h cancels.)"
TEST(SymbolicTwoPointSlopeWordings, DecidesWhereAHintSaysHCancels) {
  // Both hints are true of the working and leave the result alone. The slope formula is the
  // quotient the check uses, and h does cancel: 5(a + h) less 5a is 5h, and over h that is 5. A
  // hint is not accepted just for being one: an earlier table withdraws on hints that call the
  // slope negative or turn the division round.
  expect_decided({
      {"Find the slope of the line passing through the points (a, 3a + 2) and (a + h, 3(a + h) + 2). Hint: "
       "use the slope formula.",
       R"(3)", {R"(-3)", R"(4)"}},
      {"Find the slope of the line passing through the points (a, 5a) and (a + h, 5(a + h)). (Hint: the h "
       "cancels.)",
       R"(5)", {R"(-5)", R"(6)"}},
  });
}

// Another letter, a repeat or another step in the hint.
TEST(SymbolicTwoPointSlopeWordings, WithdrawsWhereTheHintSaysMore) {
  // One word more or another letter is enough, as the hint is taken only in the form known to be
  // harmless. In 5h over h the h cancels once, so "twice" describes some other working. The a goes
  // out in the subtraction, 5a + 5h - 5a, and not in the division. "Then double it" makes the
  // value asked for 10, while the answer 5 is the plain slope.
  expect_withdrawn({
      {"Find the slope of the line passing through the points (a, 5a) and (a + h, 5(a + h)). (Hint: the h "
       "cancels twice.)",
       R"(5)"},
      {"Find the slope of the line passing through the points (a, 5a) and (a + h, 5(a + h)). (Hint: the a "
       "cancels.)",
       R"(5)"},
      {"Find the slope of the line passing through the points (a, 5a) and (a + h, 5(a + h)). Hint: the h "
       "cancels, then double it.",
       R"(5)"},
  });
}

// The answer asked simplified "fully" or "as far as possible"; beside those
// words, another step asked.
TEST(SymbolicTwoPointSlopeWordings, DecidesWhereTheAnswerIsSimplifiedFully) {
  // The rows marked "none" repeat a deciding question and add a step, and their answers are what
  // that step would give: -8 is -4 doubled, and 0.3 is 1/3 to one decimal place. Simplifying,
  // however fully, keeps the value exact, and that is why it may decide where rounding may not.
  // The right answer for x/3 is the fraction as a quoted string, and the wrong 3 is the same
  // fraction turned over.
  expect_generic({
      {"The points (a, -4a + 9) and (a + h, -4(a + h) + 9) lie on a line. Determine the slope of the line passing "
       "through these points, simplifying your answer fully.",
       "-4", "pass"},
      {"The points (a, -4a + 9) and (a + h, -4(a + h) + 9) lie on a line. Determine the slope of the line passing "
       "through these points, simplifying your answer fully.",
       "4", "fail"},
      {"Find the slope of the line passing through the points (x, x/3 + 4) and (x + h, (x + h)/3 + 4). Simplify "
       "your answer as far as possible.",
       R"("1/3")", "pass"},
      {"Find the slope of the line passing through the points (x, x/3 + 4) and (x + h, (x + h)/3 + 4). Simplify "
       "your answer as far as possible.",
       "3", "fail"},
      {"The points (a, -4a + 9) and (a + h, -4(a + h) + 9) lie on a line. Determine the slope of the line passing "
       "through these points, simplifying your answer fully and then doubling it.",
       "-8", "none"},
      {"Find the slope of the line passing through the points (x, x/3 + 4) and (x + h, (x + h)/3 + 4). Simplify "
       "your answer as far as possible, rounding to 1 decimal place.",
       "0.3", "none"},
  });
}

// The points labelled "Points:" on a line after the line through them;
// beside the label, a third point, a value of h, another line or other
// points.
TEST(SymbolicTwoPointSlopeWordings, DecidesWhereThePointsAreLabelledAfterTheLine) {
  // Neither point is the plain (a, ...): the run is a + 5h less a + 2h, or 3h, the rise is 1.5
  // times that, 4.5h, and the quotient is 1.5. The wrong 4.5 is the rise left undivided. The mark
  // "(c)" is an item label and not a letter of the problem. A third point gives "none" even though
  // (a, 1.5a + 4) lies on the same line, and "New points" does so because they may not be the
  // given points the question speaks of.
  expect_generic({
      {"Find the slope of the line passing through the given points. Simplify.\n(c)  Points: (a + 2h, 1.5(a + 2h) + "
       "4) and (a + 5h, 1.5(a + 5h) + 4)\nSlope = ________",
       "1.5", "pass"},
      {"Find the slope of the line passing through the given points. Simplify.\n(c)  Points: (a + 2h, 1.5(a + 2h) + "
       "4) and (a + 5h, 1.5(a + 5h) + 4)\nSlope = ________",
       "4.5", "fail"},
      {"Find the slope of the line passing through the given points. Simplify.\n(c)  Points: (a + 2h, 1.5(a + 2h) + "
       "4) and (a + 5h, 1.5(a + 5h) + 4) and (a, 1.5a + 4)\nSlope = ________",
       "1.5", "none"},
      {"Find the slope of the line passing through the given points. Simplify.\n(c)  Points: (a + 2h, 1.5(a + 2h) + "
       "4) and (a + 5h, 1.5(a + 5h) + 4), h = 2\nSlope = ________",
       "1.5", "none"},
      {"Find the slope of the line perpendicular to the line passing through the given points.\nPoints: (a + 2h, "
       "1.5(a + 2h) + 4) and (a + 5h, 1.5(a + 5h) + 4)",
       "1.5", "none"},
      {"Find the slope of the line passing through the given points.\nNew points: (a + 2h, 1.5(a + 2h) + 4) and (a + "
       "5h, 1.5(a + 5h) + 4)",
       "1.5", "none"},
  });
}

// A hint that says how to work the slope out: the slope formula, the
// quotient of the differences, the numerator simplified first. Beside it,
// the differences turned, another step, a value of h or another line.
TEST(SymbolicTwoPointSlopeWordings, DecidesWithAHintOnHowToWorkItOut) {
  // Most rows here expect "none"; the name fits the first question, whose hint writes out the same
  // quotient the check works out. There the rise is -4h over 2h, so -2 passes and the undivided -4
  // fails. With x_1 - x_2 below, the quotient turns to 2 and the check stays out. The backslashes
  // are doubled for C++, so the check receives a single one before frac. A direction about the
  // numerator gives "none" even with the right slope as the answer, because "it" may then mean -2h
  // and not -2.
  expect_generic({
      {"**Find** the slope of the line passing through the points $(a, -2a + 9)$ and $(a + 2h, -2(a + 2h) + 9)$.\n> "
       "_Hint:_ compute $\\frac{y_2 - y_1}{x_2 - x_1}$ and simplify.",
       "-2", "pass"},
      {"**Find** the slope of the line passing through the points $(a, -2a + 9)$ and $(a + 2h, -2(a + 2h) + 9)$.\n> "
       "_Hint:_ compute $\\frac{y_2 - y_1}{x_2 - x_1}$ and simplify.",
       "-4", "fail"},
      {"**Find** the slope of the line passing through the points $(a, -2a + 9)$ and $(a + 2h, -2(a + 2h) + 9)$.\n> "
       "_Hint:_ compute $\\frac{y_2 - y_1}{x_1 - x_2}$ and simplify.",
       "2", "none"},
      {"**Find** the slope of the line passing through the points $(a, -2a + 9)$ and $(a + 2h, -2(a + 2h) + 9)$.\n> "
       "_Hint:_ compute $\\frac{y_2 - y_1}{x_2 - x_1}$ and double it.",
       "-4", "none"},
      {"Find the slope of the line passing through the points (a, 7 - 2a) and (a + h, 7 - 2(a + h)).\n> Hint: "
       "simplify the numerator first, then divide by 2.",
       "-1", "none"},
      // A hint on the numerator names a value of its own: what follows it
      // may ask for it.
      {"Find the slope of the line passing through the points (a, 7 - 2a) and (a + h, 7 - 2(a + h)).\n> Hint: "
       "simplify the numerator first.",
       "-2", "none"},
      {"Find the slope of the line passing through the points (a, 3a + 2) and (a + h, 3(a + h) + 2). Hint: simplify "
       "the numerator first and give it.",
       "3", "none"},
      {"Find the slope of the line passing through the points (a, 3a + 2) and (a + h, 3(a + h) + 2). Simplify the "
       "numerator first and enter it.",
       "3", "none"},
      {"Find the slope of the line passing through the points (a, 3a + 2) and (a + h, 3(a + h) + 2). (Simplify the "
       "numerator first.) Give it.",
       "3", "none"},
      {"Find the slope of the line passing through the points (a, 7 - 2a) and (a + h, 7 - 2(a + h)).\n> Hint: use the "
       "slope formula with h = 1.",
       "-2", "none"},
      {"Find the slope of the line passing through the points (a, 7 - 2a) and (a + h, 7 - 2(a + h)).\nHint: compute "
       "(y2 - y1)/(x2 - x1) for the perpendicular line.",
       "0.5", "none"},
  });
}

// A sheet's direction to fill the blank with a simplified number; beside
// it, rounding or an h kept in the answer.
TEST(SymbolicTwoPointSlopeWordings, DecidesUnderADirectionToFillTheBlankWithANumber) {
  // The points lie on both sides of a, so the run is 2h: 3(a + h) less 3(a - h) is 6h, and over 2h
  // that is 3. The wrong 6 forgets the second half of the run. The unit and item numbers on the
  // sheet play no part in the working. Rounding to the nearest whole would leave 3 as it is and
  // still gives "none", and "a number times h" asks for an h that the slope does not have.
  expect_generic({
      {"Unit 2 · Secant lines\nFill in the blank with a simplified number.\n5. Find the slope of the line passing "
       "through the points (a - h, 3(a - h) + 8) and (a + h, 3(a + h) + 8).\n   Slope = __________",
       "3", "pass"},
      {"Unit 2 · Secant lines\nFill in the blank with a simplified number.\n5. Find the slope of the line passing "
       "through the points (a - h, 3(a - h) + 8) and (a + h, 3(a + h) + 8).\n   Slope = __________",
       "6", "fail"},
      {"Fill in the blank with a simplified number rounded to the nearest whole.\nFind the slope of the line passing "
       "through the points (a - h, 3(a - h) + 8) and (a + h, 3(a + h) + 8).\nSlope = __________",
       "3", "none"},
      {"Fill in the blank with a number times h.\nFind the slope of the line passing through the points (a - h, 3(a - "
       "h) + 8) and (a + h, 3(a + h) + 8).\nSlope = __________",
       "3", "none"},
  });
}

}  // namespace
}  // namespace pellrun::orchestrator
