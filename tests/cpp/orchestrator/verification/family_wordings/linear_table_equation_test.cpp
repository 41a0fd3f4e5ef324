// The line through a table of x-values and y-values: the wordings its check decides in, and the words that leave it to the model verifier.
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

// Handed on only by expect_decides below, so the tests that call the other helpers directly never
// mention it. The name is a plain string that nothing in this file ties to the check at compile
// time: if the check is named otherwise, the five tests that go through expect_decides are where
// the mismatch can show. The view points at a string literal, which lives as long as the program,
// so passing it around needs no copy.
constexpr std::string_view kCheck = "generic.linear_table_equation";

// Its name differs by one letter from the imported expect_decided, and the two are not the same
// call: this one passes kCheck as second argument, while the later tests call expect_decided with
// the rows alone. A row holds the problem text, the right answer, then a list of wrong ones. The
// answers carry their own double quotes, as a JSON string does, so a new row needs the inner
// quotes as well, whether written as a raw string or with escapes.
void expect_decides(const std::vector<Decided>& rows) { testing::expect_decided(rows, kCheck); }

// The rows (1, 5), (2, 7), (3, 9), y = 2x + 3, in the layouts tables are written in: pairs, rows of any
// separator, CSV, markdown, HTML, LaTeX, rows across and columns.
TEST(LinearTableEquationWordings, DecidesInEveryLayoutOfATable) {
  // Points and answers stay the same in all these rows, so a failure speaks of the layout alone.
  // The slope is (7 - 5) / (2 - 1) = 2 and the intercept 5 - 2 * 1 = 3. The wrong answers are
  // picked to miss in different ways: y=2x+4 misses each point by one, while y=3x+2, slope and
  // intercept exchanged, still gives 5 at x = 1 and is only caught at x = 2, where it gives 8 and
  // not 7. Testing the first row alone would let it through.
  expect_decides({
      {"Find the linear equation through the x-values and y-values of the table: (1, 5), (2, 7), (3, 9).",
       R"("y=2x+3")", {R"("y=2x+4")", R"("y=3x+2")"}},
      {"Find the linear equation through the x-values and y-values of the table: (1,5), (2,7), (3,9).",
       R"("y=2x+3")", {R"("y=2x+4")", R"("y=3x+2")"}},
      {"Find the linear equation through the x-values and y-values of the table: (1,5),(2,7),(3,9)",
       R"("y=2x+3")", {R"("y=2x+4")", R"("y=3x+2")"}},
      {"Find the linear equation through the x-values and y-values of the table: 1 and 5, 2 and 7, 3 and 9.",
       R"("y=2x+3")", {R"("y=2x+4")", R"("y=3x+2")"}},
      {"Find the linear equation through the x-values and y-values of the table: \n1 5\n2 7\n3 9",
       R"("y=2x+3")", {R"("y=2x+4")", R"("y=3x+2")"}},
      {"Find the linear equation through the x-values and y-values of the table: \n1, 5\n2, 7\n3, 9\n",
       R"("y=2x+3")", {R"("y=2x+4")", R"("y=3x+2")"}},
      {"Find the linear equation through the x-values and y-values of the table: \nx | y\n1 | 5\n2 | 7\n3 | 9",
       R"("y=2x+3")", {R"("y=2x+4")", R"("y=3x+2")"}},
      {"Find the linear equation through the x-values and y-values of the table: \nx | y\n--+---\n1 | 5\n2 | 7\n3 | 9",
       R"("y=2x+3")", {R"("y=2x+4")", R"("y=3x+2")"}},
      {"Find the linear equation through the x-values and y-values of the table: \n| x | y |\n|---|---|\n| 1 "
       "| 5 |\n| 2 | 7 |\n| 3 | 9 |",
       R"("y=2x+3")", {R"("y=2x+4")", R"("y=3x+2")"}},
      {"Find the linear equation through the x-values and y-values of the table: $\\begin{array}{c|c} x & y "
       "\\\\ \\hline 1 & 5 \\\\ 2 & 7 \\\\ 3 & 9 \\end{array}$",
       R"("y=2x+3")", {R"("y=2x+4")", R"("y=3x+2")"}},
      {"Find the linear equation through the x-values and y-values of the table: \n1\t5\n2\t7\n3\t9",
       R"("y=2x+3")", {R"("y=2x+4")", R"("y=3x+2")"}},
      {"Find the linear equation through the x-values and y-values of the table: 1, 5; 2, 7; 3, 9.",
       R"("y=2x+3")", {R"("y=2x+4")", R"("y=3x+2")"}},
      {"Find the linear equation through the x-values and y-values of the table: x-values: 1, 2, 3; y-values: "
       "5, 7, 9.",
       R"("y=2x+3")", {R"("y=2x+4")", R"("y=3x+2")"}},
      {"Find the linear equation through the x-values and y-values of the table: \n1 → 5\n2 → 7\n3 → 9",
       R"("y=2x+3")", {R"("y=2x+4")", R"("y=3x+2")"}},
      {"Find the linear equation through the x-values and y-values of the table: \n1 ↦ 5\n2 ↦ 7\n3 ↦ 9",
       R"("y=2x+3")", {R"("y=2x+4")", R"("y=3x+2")"}},
      {"Find the linear equation through the x-values and y-values of the table: \n  x : y\n  1 : 5\n  2 : 7\n  3 : 9",
       R"("y=2x+3")", {R"("y=2x+4")", R"("y=3x+2")"}},
      {"Find the linear equation through the x-values and y-values of the table: 1 → 5, 2 → 7, 3 → 9.",
       R"("y=2x+3")", {R"("y=2x+4")", R"("y=3x+2")"}},
      {"Find the linear equation through the x-values and y-values of the table: \n1 & 5 \\\\\n2 & 7 \\\\\n3 "
       "& 9",
       R"("y=2x+3")", {R"("y=2x+4")", R"("y=3x+2")"}},
      {"Find the linear equation through the x-values and y-values of the table: 1 & 5 \\\\ 2 & 7 \\\\ 3 & 9",
       R"("y=2x+3")", {R"("y=2x+4")", R"("y=3x+2")"}},
      {"Find the linear equation through the x-values and y-values of the table: \nx,y\n1,5\n2,7\n3,9",
       R"("y=2x+3")", {R"("y=2x+4")", R"("y=3x+2")"}},
      {"Find the linear equation through the x-values and y-values of the table: \nx, y\n1, 5\n2, 7\n3, 9",
       R"("y=2x+3")", {R"("y=2x+4")", R"("y=3x+2")"}},
      {"Find the linear equation through the x-values and y-values of the table: \n<table "
       "class=\"data\"><tr><th>x</th><th>y</th></tr><tr><td>1</td><td>5</td></tr><tr><td>2</td><td>7</td></tr>"
       "<tr><td>3</td><td>9</td></tr></table>",
       R"("y=2x+3")", {R"("y=2x+4")", R"("y=3x+2")"}},
      {"Find the linear equation through the x-values and y-values of the table: \n| x | y |\n|:-:|:-:|\n| 1 "
       "| 5 |\n| 2 | 7 |\n| 3 | 9 |",
       R"("y=2x+3")", {R"("y=2x+4")", R"("y=3x+2")"}},
      {"Find the linear equation through the x-values and y-values of the table: x = 1, y = 5; x = 2, y = 7; "
       "x = 3, y = 9.",
       R"("y=2x+3")", {R"("y=2x+4")", R"("y=3x+2")"}},
      {"Find the linear equation through the x-values and y-values of the table: x: 1, y: 5; x: 2, y: 7; x: "
       "3, y: 9.",
       R"("y=2x+3")", {R"("y=2x+4")", R"("y=3x+2")"}},
      {"Find the linear equation through the x-values and y-values of the table: (1, 5), 2 and 7, (3, 9).",
       R"("y=2x+3")", {R"("y=2x+4")", R"("y=3x+2")"}},
      {"Find the linear equation through the x-values and y-values of the table: \nx | 1 | 2 | 3\ny | 5 | 7 | "
       "9",
       R"("y=2x+3")", {R"("y=2x+4")", R"("y=3x+2")"}},
      {"Find the linear equation through the x-values and y-values of the table: \n(1, 5)\n(2, 7)\n(3, 9)",
       R"("y=2x+3")", {R"("y=2x+4")", R"("y=3x+2")"}},
      {"Find the linear equation through the x-values and y-values of the table: {(1, 5), (2, 7), (3, 9)}",
       R"("y=2x+3")", {R"("y=2x+4")", R"("y=3x+2")"}},
  });
}

// The question before the table or after it, the values given or said to lie on a line first.
TEST(LinearTableEquationWordings, DecidesAsTheEquationIsAsked) {
  // Here the sentence varies and the points vary with it. In the rows "1 -1", "2 1", "3 3" the
  // sign matters: the slope is (1 - (-1)) / 1 = 2 and the intercept -1 - 2 = -3, whereas a dash
  // taken for a separator would turn the first point into (1, 1) and leave no common line. Two
  // points are enough: (1, 4) and (2, 5) give y=x+3. Steps need not be one either: (10, 35), (20,
  // 65) give 30 / 10 = 3, then 35 - 30 = 5. The 3 of "[3 marks]" must not become a value.
  expect_decides({
      {"Find the linear equation for the x-values and y-values in the table:\n1 5\n2 7\n3 9",
       R"("y=2x+3")", {R"("y=2x+4")"}},
      // A dash right before a number is its sign, never a separator.
      {"Find the linear equation for the x-values and y-values:\n1 -1\n2 1\n3 3",
       R"("y=2x-3")", {R"("y=x-2")"}},
      {"These x-values and y-values were produced by one linear equation. Write it in the form y = mx + "
       "b.\nx,y\n1,5\n2,8\n3,11",
       R"("y=3x+2")", {R"("y=2x+3")"}},
      {"Which linear equation produces these y-values from these x-values?\n0 ↦ -3\n1 ↦ -1\n2 ↦ 1\n3 ↦ 3",
       R"("y=2x-3")", {R"("y=-3x+2")"}},
      {"got these x-values and y-values: (-1, -4), (0, 0), (1, 4). what linear equation fits them?",
       R"("y=4x")", {R"("y=-4x")"}},
      {"<table class=\"data-table\">\n  <thead><tr><th>x</th><th>y</th></tr></thead>\n  <tbody>\n    "
       "<tr><td>2</td><td>4</td></tr>\n    <tr><td>3</td><td>3</td></tr>\n    <tr><td>4</td><td>2</td></tr>\n "
       " </tbody>\n</table>\nFind the linear equation relating the x-values and y-values in the table above.",
       R"("y=-x+6")", {R"("y=x+2")"}},
      {"Find the linear equation for the x-values and y-values shown.\n\n| x | y |\n|:-:|:-:|\n| 1 | 6 |\n| 3 "
       "| 8 |\n| 5 | 10 |",
       R"("y=x+5")", {R"("y=x+6")"}},
      {"x-values: 0, 1, 2, 3\ny-values: 2, 6, 10, 14\nFind the linear equation.",
       R"("y=4x+2")", {R"("y=2x+4")"}},
      {"Find the linear equation through the x-values and y-values of the table: x-values: 1, 2; y-values: 4, "
       "5.",
       R"("y=x+3")", {R"("y=3x+1")"}},
      {"The table below shows x-values and y-values for a linear function.\n\nx | y\n0 | 3\n1 | 5\n2 | "
       "7\n\nWrite the linear equation for the table.",
       R"("y=2x+3")", {R"("y=3x+3")"}},
      {"Find the linear equation that passes through these x-values and y-values: (2, 1), (4, 5), (6, 9).",
       R"("y=2x-3")", {R"("y=2x+3")"}},
      {"Here are x-values and y-values from a linear equation: (1, 5), (2, 7), and (3, 9). Find the linear "
       "equation.",
       R"("y=2x+3")", {R"("y=3x+3")"}},
      {"Use the table of x-values and y-values to write a linear equation.\nx | 1 | 2 | 3\ny | 5 | 7 | 9",
       R"("y=2x+3")", {R"("y=3x+3")"}},
      {"Write the linear equation that models these x-values and y-values.\nx: 1, 2, 3\ny: 5, 7, 9",
       R"("y=2x+3")", {R"("y=2x+4")"}},
      {"Find the linear equation for the x-values and y-values. Write your answer in slope-intercept form y = "
       "mx + b.\n1 5\n2 7\n3 9",
       R"("y=2x+3")", {R"("y=3x+3")"}},
      {"Determine the linear equation in slope-intercept form for the x-values and y-values listed: x: 0, y: "
       "10; x: 5, y: 0; x: 10, y: -10.",
       R"("y=-2x+10")", {R"("y=-1x+10")"}},
      {"Write the linear equation relating the x-values and y-values in the "
       "table.\n\n$\\begin{array}{|c|c|}\\hline x & y \\\\ \\hline -2 & 7 \\\\ \\hline 0 & 3 \\\\ \\hline 2 & "
       "-1 \\\\ \\hline\\end{array}$",
       R"("y=-2x+3")", {R"("y=-1x+3")"}},
      {"The x-values and y-values come in pairs: 0 with 3, 1 with 5, 2 with 7. Find the linear equation.",
       R"("y=2x+3")", {R"("y=3x+3")"}},
      {"Find the linear equation represented by the x-values and y-values in the "
       "table.\n\\begin{tabular}{|c|c|}\\hline x & y \\\\ \\hline 0 & 3 \\\\ 1 & 5 \\\\ 2 & 7 \\\\ "
       "\\hline\\end{tabular}",
       R"("y=2x+3")", {R"("y=3x+3")"}},
      {"A linear equation gives the following x-values and y-values: (0, 3), (1, 5), (2, 7). Find it.",
       R"("y=2x+3")", {R"("y=3x+2")"}},
      {"Using the x-values and y-values listed as ordered pairs {(0, 3), (1, 5), (2, 7)}, determine the "
       "linear equation.",
       R"("y=2x+3")", {R"("y=3x+3")"}},
      {"The x-values 1, 2, 3 go with the y-values 8, 11, 14. Find the linear equation.",
       R"("y=3x+5")", {R"("y=3x+8")"}},
      {"Find the linear equation for the following x-values and y-values. [3 marks]\n(1, 6), (2, 8), (3, 10)",
       R"("y=2x+4")", {R"("y=3x+4")"}},
      {"Find the linear equation from these x-values and y-values:\nx=1 → y=-1; x=2 → y=-4; x=3 → y=-7",
       R"("y=-3x+2")", {R"("y=-2x+2")"}},
      {"We want the linear equation that passes through these x-values and y-values: (1, 1), (3, 7), (5, 13).",
       R"("y=3x-2")", {R"("y=3x+2")"}},
      {"When x = 1, y = 5; when x = 2, y = 7; when x = 3, y = 9. Find the linear equation for these x-values "
       "and y-values.",
       R"("y=2x+3")", {R"("y=3x+3")"}},
      {"Find the linear equation for the x-values and y-values.\n\n| Input (x) | Output (y) |\n|---|---|\n| 1 "
       "| 5 |\n| 2 | 7 |\n| 3 | 9 |",
       R"("y=2x+3")", {R"("y=3x+3")"}},
      {"The x-values and y-values (0, 1), (2, 7), (4, 13) lie on a line. What is its linear equation? Use y = "
       "mx + b.",
       R"("y=3x+1")", {R"("y=4x+1")"}},
      {"Find the linear equation relating the x-values to the y-values: (1, 0), (2, 4), (3, 8).",
       R"("y=4x-4")", {R"("y=5x-4")"}},
      {"(c) The table shows corresponding x-values and y-values for a straight-line relationship.\n\n    x | y\n    1 "
       "| 8\n    2 | 6\n    3 | 4\n\n    Write the linear equation that fits the table.",
       R"("y=-2x+10")", {R"("y=2x+10")"}},
      {"The table lists x-values and y-values of points that lie on a straight line. Find the linear equation that "
       "relates y to x.\n\n   x  |  y\n  ----+----\n   0  |  7\n   1  |  4\n   2  |  1\n   3  | -2",
       R"("y=-3x+7")", {R"("y=3x+7")"}},
      {"Determine the linear equation for the following x-values and y-values:\n\nx | 1 | 2 | "
       "3\n--|---|---|---\ny | 4 | 7 | 10",
       R"("y=3x+1")", {R"("y=4x+1")"}},
      {"Find the linear equation for the x-values and y-values {(1, 4), (2, 7), (3, 10)}.",
       R"("y=3x+1")", {R"("y=4x+1")"}},
      {"Find the linear equation for the x-values and y-values: x = 1 gives y = 4, x = 2 gives y = 7, x = 3 "
       "gives y = 10.",
       R"("y=3x+1")", {R"("y=4x+1")"}},
      {"Find the linear equation for the x-values and y-values.\nx: 1 | 2 | 3\ny: 4 | 7 | 10",
       R"("y=3x+1")", {R"("y=4x+1")"}},
      {"Find the linear equation for the x-values and y-values.\n(x, y) = (1, 4), (2, 7), (3, 10)",
       R"("y=3x+1")", {R"("y=4x+1")"}},
      {"Find the linear equation for the x-values and y-values.\nx | y\n---|---\n1 | 4\n2 | 7\n3 | 10",
       R"("y=3x+1")", {R"("y=3x")"}},
      {"<table><tr><th>x</th><th>y</th></tr><tr><td>1</td><td>5</td></tr><tr><td>2</td><td>7</td></tr><tr><td>"
       "3</td><td>9</td></tr></table>\nWrite the linear equation for these x-values and y-values.",
       R"("y=2x+3")", {R"("y=3x+3")"}},
      {"Find the linear equation through the x-values and y-values of the "
       "table:\n<table>\n<tr><td>1</td><td>5</td></tr>\n<tr><td>2</td><td>7</td></tr>\n<tr><td>3</td><td>9</td"
       "></tr>\n</table>",
       R"("y=2x+3")", {R"("y=2x+4")"}},
      {"State the linear equation satisfied by every pair of x-values and y-values in the list (10, 35), (20, "
       "65), (30, 95).",
       R"("y=3x+5")", {R"("y=4x+5")"}},
  });
}

// Greetings, sign-offs, headings, bullets and remarks around the core are the frame's.
TEST(LinearTableEquationWordings, DecidesAmongTheTextAroundAProblem) {
  // The surrounding text must add no value to the table and change nothing that is asked. In the
  // letter the rows stop at the blank line before the sign-off, and 4,18 with 5,23 gives slope 5
  // and intercept 18 - 20 = -2. The bullet stands before the question, not before a row, so it
  // cannot be taken for a sign. In the last case the wrong y=8x+2 does meet the second row, 8 + 2
  // = 10, but gives 2 at x = 0 where the table has 8.
  expect_decides({
      {"Dear tutor,\n\nThese x-values and y-values were produced by one linear equation. Write it in the form "
       "y = mx + b.\nx,y\n4,18\n5,23\n6,28\n\nWarm wishes,\nNadia",
       R"("y=5x-2")", {R"("y=5x+2")"}},
      {"Homework (due Friday)\n• Which linear equation produces these y-values from these x-values?\n4 ↦ "
       "27\n5 ↦ 33\n6 ↦ 39",
       R"("y=6x+3")", {R"("y=6x")"}},
      {"Find the linear equation for the x-values and y-values shown.\n\n| x | y |\n|:-:|:-:|\n| 0 | 8 |\n| 1 "
       "| 10 |\n| 2 | 12 |\n| 3 | 14 |\n\nSee the worked example earlier in this section for a similar "
       "problem.",
       R"("y=2x+8")", {R"("y=8x+2")"}},
  });
}

// A value or another form asked, x in terms of y, another unit, a correction, columns swapped, a row the
// template does not read, a story: the line through the rows is not the answer, or not surely.
TEST(LinearTableEquationWordings, LeavesWordsThatChangeTheLineToTheModelVerifier) {
  // The answer beside each text is mostly the line a plain reading of the rows gives, so reading
  // the numbers without the words would produce a verdict. Take the correction case: with the
  // y-values reversed the points are (1, 9), (2, 7), (3, 5) and the line is y=-2x+11, not y=2x+3.
  // In the binary case y=10x fits the digits read in base ten, 10 * 11 = 110, but the words put
  // the base in doubt. Allowing a new phrase in the check must leave these cases without a
  // verdict.
  expect_withdrawn({
      {"Write the linear equation for the x-values and y-values shown.\nx,y\n1,5\n2,7\n3,9\nAnswer in the form "
       "x=my+b.", R"("y=2x+3")"},
      {"Write the linear equation for the x-values and y-values shown.\nx,y\n1,5\n2,7\n3,9\nAnswer in the form "
       "y=mx+b, with m as a fraction.", R"("y=2x+3")"},
      {"The table lists x-values and y-values of a relationship that is not linear. Find the linear equation "
       "of best fit.\nx,y\n1,5\n2,7\n3,9", R"("y=2x+3")"},
      {"The table lists x-values and y-values of a relationship that is linear in x squared. Find the linear "
       "equation.\nx,y\n1,5\n2,7\n3,9", R"("y=2x+3")"},
      {"The table shows the x-values and y-values of an inverse relationship. Find the linear equation for the "
       "x-values and y-values in the table.\nx,y\n1,5\n2,7\n3,9", R"("y=2x+3")"},
      {"The table shows the x-values and y-values of a relationship, with y in thousands. Find the linear equation "
       "for the x-values and y-values in the table.\nx,y\n1,5\n2,7\n3,9", R"("y=2x+3")"},
      {"Find the linear equation for these x-values and y-values, then give y when x is "
       "ten.\nx,y\n1,5\n2,7\n3,9", R"("y=2x+3")"},
      {"Write x as a linear equation in y for these x-values and y-values.\nx,y\n1,5\n2,7\n3,9", R"("y=2x+3")"},
      {"The y-values below are in thousands of dollars. Write the linear equation for these x-values and "
       "y-values with y in dollars.\nx,y\n1,5\n2,7\n3,9", R"("y=2x+3")"},
      {"Find the linear equation for these x-values and y-values:\nx,y\n1,5\n2,7\n3,9\nCorrection: the "
       "y-values were typed in reverse order.", R"("y=2x+3")"},
      {"Write the linear equation for these x-values and y-values in standard form Ax + By = "
       "C.\n\nx,y\n1,5\n2,7\n3,9", R"("y=2x+3")"},
      {"<p>The first column holds the y-values and the second column the x-values. Find the linear "
       "equation.</p>\n<table "
       "class=\"data\">\n<tr><td>5</td><td>1</td></tr>\n<tr><td>7</td><td>2</td></tr>\n<tr><td>9</td><td>3</td"
       "></tr>\n</table>", R"("y=2x+3")"},
      // The columns named y before x.
      {"Find the linear equation for the x-values and y-values:\ny x\n5 1\n7 2\n9 3", R"("y=2x+3")"},
      // A dash between blanks is no separator of a row, nor surely a sign.
      {"Find the linear equation for the x-values and y-values:\n1 - 5\n2 - 7\n3 - 9", R"("y=2x-3")"},
      // A bare list of numbers may be the x-values, then the y-values.
      {"Find the linear equation for the x-values and y-values: 1, 2, 3, 5, 7, 9.", R"("y=x+1")"},
      // The last row is the table's though a line of numbers might read as a heading: the points lie on no
      // line.
      {"Find the linear equation for the x-values and y-values of the table:\n0\t3\n1\t5\n2\t7\n3\t10.", R"("y=2x+3")"},
      {"Find the linear equation for the x-values and y-values:\n1 5\n2 7\n3 9\n4 11 (corrected)", R"("y=2x+3")"},
      // Who recorded the values is a story the template does not read.
      {"For her science project, Ana recorded x-values and y-values that follow a linear equation: (0, 12), "
       "(3, 18), (6, 24). Write the linear equation.", R"("y=2x+12")"},
      {"Find the linear equation for the x-values and y-values in the table in point-slope form.\n1 5\n2 7\n3 "
       "9", R"("y=2x+3")"},
      {"Find the linear equation for the x-values and y-values, but use the y-values as inputs and the "
       "x-values as outputs: (1, 5), (2, 7), (3, 9).", R"("y=2x+3")"},
      {"Swap the x-values and y-values and find the linear equation: (1, 5), (2, 7), (3, 9).", R"("y=2x+3")"},
      {"A linear equation gives the following x-values and y-values: (0, 3), (1, 5), (2, 7). Find it when x = "
       "4.", R"("y=2x+3")"},
      {"Rahul recorded the times as y-values and the heights as x-values: (0, 20), (1, 18), (2, 16). Find the "
       "linear equation.", R"("y=-2x+20")"},
      {"The x-values (hours) and y-values (minutes) are (1, 60), (2, 120), (3, 180). Find the linear equation "
       "giving y in hours.", R"("y=60x")"},
      {"A plumber charges a fee plus a rate per hour, but the y-values are doubled. Find the linear equation "
       "for the x-values and y-values (1, 5), (2, 7), (3, 9).", R"("y=2x+3")"},
      {"Jordan is checking binary patterns. Find the linear equation for the x-values and y-values (1, 10), "
       "(10, 100), (11, 110).", R"("y=10x")"},
      {"How do I find the linear equation of the inverse for these x-values and y-values? (1, 5), (2, 7), (3, "
       "9)", R"("y=2x+3")"},
      {"<table><tr><td>1</td><td>5</td></tr><tr><td>2</td><td>7</td></tr><tr><td>3</td><td>9</td></tr></table>"
       "\nWrite the linear equation for these x-values and y-values. Then find y when x = 10.", R"("y=2x+3")"},
  });
}

// The kinds of sentence around a table: a statement of what the values are, a question or a request for the
// equation, in any order, the table before, after or inside them, in each layout (markdown, tabs, arrows,
// bullets, pairs in the text, columns, HTML, LaTeX, CSV).
TEST(LinearTableEquationWordings, DecidesInEveryKindOfSentenceAroundATable) {
  // The right answers also vary in how they are written: "-2x+11" has no "y=", and slopes appear
  // as decimals, such as (9 - 7) / (5 - 0) = 0.4, where the wrong 2.5 is the same quotient upside
  // down. The points (-4, 3), (0, 3), (4, 3) have slope 0, so the answer is "y=3" with no x in it,
  // and y=3x fails at x = 0. A list number or dash may stand before a pair in brackets, since the
  // brackets show where the point begins.
  expect_decides({
      {"**Problem.** Write the linear equation for the x-values and y-values shown.\n\n| x | y |\n|---|---|\n| 0 | 7 "
       "|\n| 5 | 9 |\n| 10 | 11 |\n| 15 | 13 |\n\n> Answer in the form `y=mx+b`.",
       "\"y=0.4x+7\"", {"\"y=2.5x+7\""}},
      {"The table below lists x-values and y-values of a relationship that is linear. Find the linear equation that "
       "relates y to x.\n\n x | y\n---|---\n 1 | 9\n 3 | 5\n 5 | 1\n 7 | -3",
       "\"-2x+11\"", {"\"2x+7\""}},
      {"The table shows the x-values and y-values of a relationship. Find the linear equation for the x-values and "
       "y-values in the table.\n\n| x | y |\n|---|---|\n| 0 | -4 |\n| 1 | -1 |\n| 2 | 2 |\n| 3 | 5 |",
       "\"y=3x-4\"", {"\"y=3x+4\""}},
      {"Write a linear equation that relates the x-values and y-values below.\n1. (1, 5)\n2. (2, 7)\n3. (3, 9)",
       "\"y=2x+3\"", {"\"y=3x+2\""}},
      {"Write a linear equation that relates the x-values and y-values below.\nx → y\n1 → 5\n2 → 7\n3 → 9",
       "\"y=2x+3\"", {"\"y=3x+2\""}},
      {"Find the linear equation that fits the x-values and y-values in the table.\n\n| x | y |\n|---|---|\n"
       "| 0 | 2 |\n| 1 | 5 |\n| 2 | 8 |",
       "\"y=3x+2\"", {"\"y=2x+3\"", "\"y=3x+3\""}},
      {"Write a linear equation for these x-values and y-values.\nx\ty\n1\t4\n2\t6\n3\t8",
       "\"y=2x+2\"", {"\"y=2x+1\"", "\"y=4x\""}},
      {"The x-values and y-values below come from a linear equation. Find it.\n-2 → 7\n0 → 3\n2 → -1",
       "\"y=-2x+3\"", {"\"y=2x+3\"", "\"y=-2x-3\""}},
      {"What linear equation matches these x-values and y-values?\n- (1, 5)\n- (2, 9)\n- (3, 13)",
       "\"y=4x+1\"", {"\"y=4x-1\"", "\"y=5x\""}},
      {"The x-values and y-values (0, -1), (2, 3) and (4, 7) lie on a line. Find its linear equation.",
       "\"y=2x-1\"", {"\"y=2x+1\"", "\"y=-x+2\""}},
      {"ok so x-values 1 2 3 and y-values 6 11 16, need the linear equation pls",
       "\"y=5x+1\"", {"\"y=5x-1\"", "\"y=x+5\""}},
      {"Hi Mr. Chen,\nCould you help me find the linear equation for these x-values and y-values?\n(2, 1), "
       "(4, 2), (6, 3)\nThanks,\nLiam",
       "\"y=0.5x\"", {"\"y=2x\"", "\"y=0.5x+1\""}},
      {"Given the x-values and y-values in the table, find the linear equation.\nx   y\n-3  -5\n0   1\n3   "
       "7",
       "\"y=2x+1\"", {"\"y=2x-1\"", "\"y=-2x+1\""}},
      {"Find the linear equation of the x-values and y-values: x = 1, y = 3; x = 2, y = 5; x = 3, y = 7.",
       "\"y=2x+1\"", {"\"y=2x+3\"", "\"y=x+2\""}},
      {"The following x-values and y-values lie on a straight line: (0, 5), (1, 3), (2, 1). Write its "
       "linear equation.",
       "\"y=-2x+5\"", {"\"y=2x+5\"", "\"y=-2x+3\""}},
      {"x | 2 | 4 | 6 | 8\ny | 1 | 2 | 3 | 4\nWrite a linear equation relating the x-values and y-values.",
       "\"y=0.5x\"", {"\"y=2x\"", "\"y=0.5x+1\""}},
      {"Determine a linear equation that matches the x-values and y-values in the table below.\n\nx    y\n"
       "10   25\n20   45\n30   65",
       "\"y=2x+5\"", {"\"y=2x+25\"", "\"y=20x+5\""}},
      {"What is the linear equation of the line through these x-values and y-values? (1, 1), (2, 3), (3, 5)",
       "\"y=2x-1\"", {"\"y=2x+1\"", "\"y=x+1\""}},
      {"A linear equation produces these x-values and y-values: (4, 0), (5, 2), (6, 4). What is the linear "
       "equation?",
       "\"y=2x-8\"", {"\"y=2x+8\"", "\"y=2x-4\""}},
      {"Here are some x-values and y-values:\n1 → 10\n2 → 20\n3 → 30\nFind the linear equation.",
       "\"y=10x\"", {"\"y=10x+10\"", "\"y=x+10\""}},
      {"Write the linear equation (y = mx + b) for the x-values and y-values in the table.\nx,y\n-2,0\n0,4\n"
       "2,8",
       "\"y=2x+4\"", {"\"y=2x-4\"", "\"y=4x+2\""}},
      {"Find the linear equation for these x-values and y-values: (-4, 3) (0, 3) (4, 3)",
       "\"y=3\"", {"\"y=3x\"", "\"y=x+3\""}},
      {"these x-values and y-values fit a linear equation, what is it?\n1, 4\n2, 9\n3, 14",
       "\"y=5x-1\"", {"\"y=5x+1\"", "\"y=4x\""}},
      {"Find the linear equation connecting the x-values and y-values:\nwhen x = 1, y = 2; when x = 3, y = "
       "6; when x = 5, y = 10.",
       "\"y=2x\"", {"\"y=2x+2\"", "\"y=x+1\""}},
      {"What linear equation gives these y-values for these x-values?\n1 5\n2 7\n3 9",
       "\"y=2x+3\"", {"\"y=3x+2\""}},
      {"Determine the linear equation that represents the relationship between the x-values and y-values.\n"
       "1 5\n2 7\n3 9",
       "\"y=2x+3\"", {"\"y=3x+2\""}},
      {"Write a linear equation to describe the x-values and y-values below.\n1 5\n2 7\n3 9",
       "\"y=2x+3\"", {"\"y=3x+2\""}},
      {"Each pair of x-values and y-values below lies on the same line.\n(1, 5)\n(2, 7)\n(3, 9)\nFind the "
       "linear equation.",
       "\"y=2x+3\"", {"\"y=3x+2\""}},
      {"Look at the table of x-values and y-values.\nx | y\n1 | 5\n2 | 7\n3 | 9\nWhich linear equation has "
       "these x-values and y-values?",
       "\"y=2x+3\"", {"\"y=3x+2\""}},
      {"The table shows x-values and y-values that satisfy a linear equation. Write the linear equation.\n\n"
       "x; y\n0; 15\n1; 25\n2; 35",
       "\"y=10x+15\"", {"\"y=15x+10\""}},
      {"got a table of x-values and y-values, need the linear equation:\n- (1, 5)\n- (2, 3)\n- (3, 1)",
       "\"y=-2x+7\"", {"\"y=7x-2\""}},
  });
}

// A question of yes or no, the values asked, x from y, another form, a row the template does not read, a
// bullet's dash before a bare number, another line: the line through the rows is not the answer, or not surely.
TEST(LinearTableEquationWordings, LeavesAnotherQuestionOrAnotherLineToTheModelVerifier) {
  // Several of these differ by little from a text that is decided above. A dash before "(1, 5)" is
  // a bullet, but before a bare "1, 5" it may be a minus: the rows then read (-1, 5), (-2, 7),
  // (-3, 9), whose line is y=-2x+3, against y=2x+3 for a bullet. A row off the line also withdraws
  // the case: "4 12" lies one above 2 * 4 + 3 = 11, and in the typo case the steps are 3 and then
  // 1.
  expect_withdrawn({
      // A line of "1,5" may be the number 1.5: without the header "x,y" no row is read so.
      {"Write a linear equation that relates the x-values and y-values below.\n1,5\n2,7\n3,9", "\"y=2x+3\""},
      {"Find the linear equation for the x-values and y-values, giving x in terms of y.\nx | y\n1 | 5\n2 | "
       "7\n3 | 9",
       "\"y=2x+3\""},
      {"Find the linear equation that relates x to y for the x-values and y-values in the table:\n1 5\n2 7\n3 9",
       "\"y=2x+3\""},
      {"Find the linear equation for the x-values and y-values in the table. The y-values are in hundreds.\n"
       "1, 5\n2, 7\n3, 9",
       "\"y=2x+3\""},
      {"The x-values and y-values below lie on a line, but the second row has a typo.\n1 5\n2 8\n3 9\nFind "
       "the linear equation.",
       "\"y=2x+3\""},
      {"Find the linear equation for the x-values and y-values after swapping the columns.\nx y\n1 5\n2 7\n"
       "3 9",
       "\"y=2x+3\""},
      {"Find the linear equation for the x-values and y-values, shifted up by 2.\n(1, 5), (2, 7), (3, 9)",
       "\"y=2x+3\""},
      {"Write a linear equation for these x-values and y-values.\n- 1, 5\n- 2, 7\n- 3, 9",
       "\"y=2x+3\""},
      {"Do the x-values and y-values below come from one linear equation?\n1 5\n2 7\n3 9",
       "\"y=2x+3\""},
      {"Are these x-values and y-values on a line?\n(1, 5), (2, 7), (3, 9)",
       "\"y=2x+3\""},
      {"Which x-values and y-values fit the linear equation?\n1 5\n2 7\n3 9",
       "\"y=2x+3\""},
      {"Find the x-values and y-values of the linear equation.\n1 5\n2 7\n3 9",
       "\"y=2x+3\""},
      {"Give the table of the linear equation for these x-values and y-values: (1, 5), (2, 7), (3, 9).",
       "\"y=2x+3\""},
      {"Is there a linear equation for these x-values and y-values? (1, 5), (2, 7), (3, 9)",
       "\"y=2x+3\""},
      {"The x-values and y-values below are not from one linear equation. Find the linear equation.\n1 5\n2 "
       "7\n3 9",
       "\"y=2x+3\""},
      {"Find the linear equation of the line through the first two x-values and y-values: (1, 5), (2, 7), "
       "(3, 9).",
       "\"y=2x+3\""},
      {"Write the linear equation for the y-values and x-values: (5, 1), (7, 2), (9, 3).",
       "\"y=2x+3\""},
      {"Find a linear equation for these x-values and y-values in the form x = my + b.\n1 5\n2 7\n3 9",
       "\"y=2x+3\""},
      {"Find the linear equation that gives the x-values from the y-values: (1, 5), (2, 7), (3, 9).",
       "\"y=2x+3\""},
      {"Find the linear equation from the y-values to the x-values: (1, 5), (2, 7), (3, 9).",
       "\"y=2x+3\""},
      {"Find the linear equation for the x-values and y-values, in that order reversed: (1, 5), (2, 7), (3, "
       "9).",
       "\"y=2x+3\""},
      {"The table shows x-values and y-values. Find the linear equation for twice the y-values.\n1 5\n2 7\n"
       "3 9",
       "\"y=2x+3\""},
      {"Use the x-values and y-values to write a linear equation, then its slope.\nx | y\n1 | 5\n2 | 7\n3 | "
       "9",
       "\"y=2x+3\""},
      {"Find the linear equation for the x-values and y-values:\n1 5\n2 7\n3 9\n4 12",
       "\"y=2x+3\""},
      {"Find the linear equation for the x-values and y-values:\n- 1, 5\n- 2, 7\n- 3, 9",
       "\"y=2x+3\""},
      {"Find the linear equation for the x-values and y-values:\n1 - 5\n2 - 7\n3 - 9",
       "\"y=2x+3\""},
      {"Does a linear equation fit these x-values and y-values?\n1 5\n2 7\n3 9",
       "\"y=2x+3\""},
      {"What is the linear equation's slope for these x-values and y-values?\n1 5\n2 7\n3 9",
       "\"y=2x+3\""},
  });
}

// The equation asked around its anchors, the values, the linear equation and the table, in any style: a
// speaker's turns, a quiz app's blank before or after the table, rows spaced as an OCR reads them, pairs
// written without spaces, a request made for the values ("For the x-values and y-values below, find ..."),
// a markdown heading, a non-native wording.
TEST(LinearTableEquationWordings, DecidesWithItsAnchorsInAnyStyle) {
  // Inside brackets a comma without a blank parts the two values, so "(1,3)" needs no header,
  // unlike the bare line "1,5" in the test before. A text that ends in "y = [ANS]" or "y = ____"
  // may be answered with the right-hand side alone, as in "2x+2". A fractional slope is accepted
  // as x/3 for (3, 1), (6, 2), (9, 3) and as 0.5x+1 for (2, 2), (4, 3). The wrong y=2x+5 meets (2,
  // 9) and is caught at x = 4, where it gives 13 and not 15.
  expect_decides({
      {"Find the linear equation for the x-values and y-values in the table.\n\nx | y\n2 | 9\n4 | 15\n6 | "
       "21\n\nType your answer: ________",
       "\"y=3x+3\"", {"\"y=3x+9\"", "\"y=2x+5\""}},
      {"Find the linear equation that fits the x-values and y-values: $(0,-3),(2,1),(4,5)$.",
       "\"y=2x-3\"", {"\"y=-3x+2\"", "\"y=2x+3\""}},
      {"<p>Write the linear equation for these x-values and "
       "y-values.</p><table><tr><td>x</td><td>y</td></tr><tr><td>3</td><td>1</td></tr><tr><td>6</td><td>2</t"
       "d></tr><tr><td>9</td><td>3</td></tr></table>",
       "\"y=x/3\"", {"\"y=3x\"", "\"y=x/3+1\""}},
      {"need the linear equation for these x-values n y-values: (1,3) (2,5) (3,7) plz",
       "\"y=2x+1\"", {"\"y=x+2\"", "\"y=2x+3\""}},
      {"The ordered pairs of x-values and y-values given below satisfy a linear equation. Determine that "
       "linear equation.\n(-2, 11), (0, 7), (2, 3)",
       "\"y=-2x+7\"", {"\"y=2x+7\"", "\"y=7x-2\""}},
      {"x-values and y-values:\n• x = -3, y = 0\n• x = 0, y = 6\n• x = 3, y = 12\nFind the linear equation.",
       "\"y=2x+6\"", {"\"y=6x+2\"", "\"y=2x-6\""}},
      {"The x-values and y-values (1, 4), (2, 6), (3, 8) fit a linear equation.\nLinear equation: y = [ANS]",
       "\"2x+2\"", {"\"2x+4\"", "\"x+3\""}},
      {"Find the linear equation for the x-values and y-values.\n\n| x-values | y-values |\n|---|---|\n| 1 "
       "| 1 |\n| 2 | -1 |\n| 3 | -3 |",
       "\"y=-2x+3\"", {"\"y=2x-1\"", "\"y=3x-2\""}},
      {"x,y\n0,10\n5,20\n10,30\nWhich linear equation produces these y-values from the x-values?",
       "\"y=2x+10\"", {"\"y=10x+2\"", "\"y=2x+20\""}},
      {"A linear equation connects the x-values and y-values below. Find it.\n(5, 20)\n(10, 30)\n(15, 40)",
       "\"y=2x+10\"", {"\"y=10x+2\"", "\"y=2x+20\""}},
      {"Enter the linear equation for the x-values and y-values.\nx\ty\n-1\t1\n1\t5\n3\t9\n\nAnswer: [ANS]",
       "\"y=2x+3\"", {"\"y=3x+2\"", "\"y=2x+1\""}},
      {"linear equation for x-values/y-values (2,-1) (3,1) (4,3)?",
       "\"y=2x-5\"", {"\"y=-5x+2\"", "\"y=2x-1\""}},
      {"\\begin{tabular}{|c|c|}\\hline x & y \\\\ \\hline 0 & 9 \\\\ 1 & 7 \\\\ 2 & 5 \\\\ "
       "\\hline\\end{tabular}\nWrite the linear equation for the x-values and y-values.",
       "\"y=-2x+9\"", {"\"y=9x-2\"", "\"y=2x+9\""}},
      {"Find the linear equation for the x-values and y-values .\nx  y\n0  3\n2  4\n4  5",
       "\"y=0.5x+3\"", {"\"y=3x+0.5\"", "\"y=2x+3\""}},
      {"Find please the linear equation of this x-values and y-values: x=1 y=3; x=2 y=5; x=3 y=7",
       "\"y=2x+1\"", {"\"y=x+2\"", "\"y=2x+3\""}},
      {"Which linear equation fits? x-values and y-values:\n(-1, 2)\n(0, 0)\n(1, -2)",
       "\"y=-2x\"", {"\"y=2x\"", "\"y=-2x+1\""}},
      {"x-values and y-values r (0,3) (1,1) (2,-1) whats the linear equation",
       "\"y=-2x+3\"", {"\"y=2x+3\"", "\"y=3x-2\""}},
      {"Complete: the linear equation for the x-values and y-values below is y = ________\n(2, 2)\n(4, 3)\n"
       "(6, 4)",
       "\"0.5x+1\"", {"\"2x+1\"", "\"x+1\""}},
      {"Could you please help me write the linear equation for the x-values and y-values in this table?\n\n"
       "x    y\n0    -1\n1    2\n2    5",
       "\"y=3x-1\"", {"\"y=-x+3\"", "\"y=3x+1\""}},
      {"Determine the linear equation that models the x-values and y-values shown.\nx | y\n-1 | 3\n0 | 1\n1 "
       "| -1",
       "\"y=-2x+1\"", {"\"y=2x+1\"", "\"y=x-2\""}},
      {"Fill in the blank: the linear equation that fits these x-values and y-values is y = ____.\n(0, 8), "
       "(1, 6), (2, 4)",
       "\"-2x+8\"", {"\"2x+8\"", "\"-2x+6\""}},
      {"I have a table of x-values and y-values and I'm supposed to find the linear equation:\n(2, 5)\n(4, "
       "11)\n(6, 17)",
       "\"y=3x-1\"", {"\"y=-x+3\"", "\"y=3x+5\""}},
      {"Student: my table has x-values 2, 4, 6 and y-values 7, 11, 15\nStudent: how do i get the linear "
       "equation",
       "\"y=2x+3\"", {"\"y=3x+2\"", "\"y=2x+7\""}},
  });
}

// Questions built of the words the core admits that ask something else: yes or no, the values asked, the
// values the other way round, blanks for the equation's parts, a second table, a dash before a row's first
// number taken for a minus.
TEST(LinearTableEquationWordings, LeavesOtherQuestionsOfItsOwnWordsToTheModelVerifier) {
  // One blank for the whole right-hand side is decided in the test before; two blanks, for slope
  // and intercept apart, are not, since the answer expected there is two numbers. The dash cases
  // hold even where one reading works: with a minus, "- 1 ↦ 1, 2 ↦ 7, 3 ↦ 9" does lie on y=2x+3,
  // because -2 + 3 = 1, but with a plain dash the steps are 6 and 2 and there is no line. The
  // second table (1, 6), (2, 8) would give y=2x+4, so the text has no single answer.
  expect_withdrawn({
      {"Which x-values and y-values fit the linear equation? (1, 5), (2, 7), (3, 9)",
       "\"y=2x+3\""},
      {"Find the x-values and y-values of the linear equation. (1, 5), (2, 7), (3, 9)",
       "\"y=2x+3\""},
      {"Do these x-values and y-values lie on a line? (1, 5), (2, 7), (3, 9). Find the linear equation.",
       "\"y=2x+3\""},
      {"Are the x-values and y-values (1, 5), (2, 7), (3, 9) on a line?",
       "\"y=2x+3\""},
      {"For the x-values and y-values below, find the linear equation and its slope.\n(1, 5), (2, 7), (3, "
       "9)",
       "\"y=2x+3\""},
      {"Use the x-values and y-values below to find the linear equation, then the y-intercept.\nx,y\n1,5\n"
       "2,7\n3,9",
       "\"y=2x+3\""},
      {"Complete the table for the x-values and y-values, then find the linear equation.\n1 | 5\n2 | 7\n3 | "
       "____",
       "\"y=2x+3\""},
      {"The x-values and y-values r (1, 5), (2, 7), (3, 9). Whats the linear equation for the y-values and "
       "x-values?",
       "\"y=2x+3\""},
      {"Linear equation? Use the y-values and x-values below.\nx,y\n1,5\n2,7\n3,9",
       "\"y=2x+3\""},
      {"Show that the x-values and y-values (1, 5), (2, 7), (3, 9) do not satisfy a linear equation.",
       "\"y=2x+3\""},
      {"What linear equation do the x-values and y-values give for x = 4? (1, 5), (2, 7), (3, 9)",
       "\"y=2x+3\""},
      {"Find the linear equation for the x-values and y-values, and write it as x = my + b. (1, 5), (2, 7), "
       "(3, 9)",
       "\"y=2x+3\""},
      {"Find the linear equation for the x-values and y-values (1, 5), (2, 7), (3, 9) in standard form.",
       "\"y=2x+3\""},
      {"Give the linear equation for the x-values and y-values (1, 5), (2, 7), (3, 9) with x in minutes.",
       "\"y=2x+3\""},
      {"### Linear equation\nFind the y-intercept for these x-values and y-values:\n(1, 5), (2, 7), (3, 9)",
       "\"y=2x+3\""},
      {"Which is the linear equation for the x-values and y-values: y = 2x + 3 or y = 3x + 2? (1, 5), (2, "
       "7), (3, 9)",
       "\"y=2x+3\""},
      {"Student: my x-values and y-values are (1, 5), (2, 7), (3, 9)\nTutor: which linear equation fits all "
       "but the last?",
       "\"y=2x+3\""},
      {"Find the linear equation for the x-values and y-values shown, all of them doubled. (1, 5), (2, 7), "
       "(3, 9)",
       "\"y=2x+3\""},
      {"Great, now find the linear equation for the x-values and y-values (1, 5), (2, 7), (3, 9) and the "
       "next y-value.",
       "\"y=2x+3\""},
      {"Complete: the linear equation for the x-values and y-values is y = ____ and its slope is ____\n(1, "
       "5), (2, 7), (3, 9)",
       "\"y=2x+3\""},
      {"Find the linear equation that fits these x-values and y-values: (1, 5), (2, 7), (3, 9)\nand these: "
       "(1, 6), (2, 8)",
       "\"y=2x+3\""},
      {"Find the linear equation for the x-values and y-values on the graph of f(x) + 1: (1, 5), (2, 7), "
       "(3, 9)",
       "\"y=2x+3\""},
      {"Find the linear equation for the x-values and y-values (1, 5), (2, 7), (3, 9): y = [ANS]x + [ANS]",
       "\"y=2x+3\""},
      {"Find the linear equation for the x-values and y-values.\n(1, 5), (2, 7), (3, 9)\nAnswer: y = ____ x "
       "+ ____",
       "\"y=2x+3\""},
      {"For the x-values and y-values below, find the linear equation of the line through the first and "
       "last points.\n(1, 5), (2, 7), (3, 9)",
       "\"y=2x+3\""},
      {"Write the linear equation and write the x-values and y-values in a table.\n(1, 5), (2, 7), (3, 9)",
       "\"y=2x+3\""},
      {"Which linear equation fits these x-values and y-values best?\n(1, 5), (2, 7), (3, 9)",
       "\"y=2x+3\""},
      {"Give the linear equation that the x-values and y-values below do not fit.\n(1, 5), (2, 7), (3, 9)",
       "\"y=2x+3\""},
      {"Here is table with x-values and y-values swapped. Find linear equation.\n(1, 5), (2, 7), (3, 9)",
       "\"y=2x+3\""},
      {"Find the linear equation for the x-values and y-values of the table:\n– 1 5\n2 7\n3 9",
       "\"y=2x+3\""},
      {"Find the linear equation for the x-values and y-values of the table —\n-1 1\n2 7\n3 9",
       "\"y=2x+3\""},
      {"Which linear equation produces these y-values from these x-values? - 1 ↦ 1, 2 ↦ 7, 3 ↦ 9",
       "\"y=2x+3\""},
  });
}

// Rows bulleted, columns parted by blanks or tabs, CSV pairs in one line, y asked in terms of x, the source of the values.
TEST(LinearTableEquationWordings, DecidesOnRowsBulletedSpacedOrInOneLine) {
  // From here on the rows are passed without the check's name. The pairs in "1,5; 2,8; 3,11" have
  // no header, but the semicolons part them, which the bare lines of "1,5" above lack; the slope
  // is 3 and the intercept 5 - 3 = 2. The case marked tabs holds real tab characters in the
  // source, not escapes, so an editor that turns tabs into blanks would quietly change what it
  // tests. The arrows in the last case stand between parts of the sentence and not between the
  // cells of a row.
  expect_decided({
      // bullet named rows
      {"- x = 0, y = 1\n- x = 1, y = 4\n- x = 2, y = 7\nThe x-values and y-values above fit a linear equation. "
       "Find it.",
       R"("y=3x+1")", {R"("y=x+3")", R"("y=3x")"}},
      // y in terms of x
      {"Some x-values and y-values:\nx: 1   y: 3\nx: 2   y: 5\nx: 3   y: 7\nWhich linear equation gives y in "
       "terms of x?",
       R"("y=2x+1")", {R"("y=x+2")", R"("y=2x")"}},
      // source, parenthetical
      {"x-values and y-values from a lab (they lie on a linear equation):\nx  y\n0  -1\n2  3\n4  7\nWrite the "
       "linear equation.",
       R"("y=2x-1")", {R"("y=-x+2")", R"("y=2x")"}},
      // tabs
      {"These x-values and y-values come from a linear equation:\nx	y\n1	10\n2	20\n3	30\nFind the equation.",
       R"("y=10x")", {R"("y=x+10")", R"("y=10x+1")"}},
      // terse request
      {"Linear equation needed. The x-values and y-values are:\n- x = 1, y = 2\n- x = 2, y = 0\n- x = 3, y = "
       "-2",
       R"("y=-2x+4")", {R"("y=4x-2")", R"("y=2x+4")"}},
      // csv in a line
      {"x-values and y-values: 1,5; 2,8; 3,11 | linear equation?",
       R"("y=3x+2")", {R"("y=2x+3")", R"("y=3x")"}},
      // arrows
      {"x-values and y-values -> (0, 2), (1, 6), (2, 10) -> linear equation?",
       R"("y=4x+2")", {R"("y=2x+4")", R"("y=4x")"}},
  });
}

// x in terms of y, rounding, a third cell or column, dashes that may be minus signs, another value asked.
TEST(LinearTableEquationWordings, WithdrawsOnRowsOrWordsThatChangeTheLine) {
  // Many of these are one step away from the decided cases above. With blanks as thousands marks,
  // the rows "1 000 5" and "2 000 7" are (1000, 5) and (2000, 7), with slope 0.002 and not 2. In
  // the mixed dashes case only some rows begin with a dash, so it may belong to x: x = -1 with y =
  // 4 and x = -2 with y = 7 lie on y=-3x+1, while bullets give y=3x+1. The tabs in the three cells
  // case are real characters and must stay so.
  expect_withdrawn({
      // slope asked
      {"x-values and y-values -> 2,4; 4,9; 6,14 | slope of the linear equation?",
       R"("y=2.5x-1")"},
      // intercept asked
      {"x-values and y-values -> 2,4; 4,9; 6,14 | linear equation? | y-intercept?",
       R"("y=2.5x-1")"},
      // x in terms of y
      {"Some x-values and y-values:\nx: 1   y: 3\nx: 2   y: 5\nx: 3   y: 7\nWhich linear equation gives x in "
       "terms of y?",
       R"("y=2x+1")"},
      // rounded
      {"x-values and y-values from an experiment (they follow a linear equation, rounded):\nx  y\n0  3\n1  10\n2 "
       " 17\nWrite the linear equation.",
       R"("y=7x+3")"},
      // errors
      {"x-values and y-values from an experiment with errors:\nx  y\n0  3\n1  10\n2  17\nWrite the linear equation.",
       R"("y=7x+3")"},
      // three cells
      {"A linear equation gives these x-values and y-values:\nx	y\n10	55\n20	105	7\n30	155\nFind the equation.",
       R"("y=5x+5")"},
      // thousands groups
      {"A linear equation gives these x-values and y-values:\nx y\n1 000 5\n2 000 7\n3 000 9\nFind the equation.",
       R"("y=2x+3")"},
      // three columns
      {"A linear equation gives these x-values and y-values:\nx  y  z\n1  5  2\n2  7  3\nFind the equation.",
       R"("y=2x+3")"},
      // correction
      {"- x = 0, y = 1\n- x = 1, y = 4\n- x = 2, y = 8 (typo: should be 7)\nThe x-values and y-values above "
       "fit a linear equation. Find it.",
       R"("y=3x+1")"},
      // z
      {"- x = 0, y = 1\n- x = 1, y = 4, z = 2\n- x = 2, y = 7\nThe x-values and y-values above fit a linear "
       "equation. Find it.",
       R"("y=3x+1")"},
      // other form
      {"Linear equation wanted, in the form x = my + b. The x-values and y-values are:\n- x = 2, y = 18\n- x "
       "= 3, y = 12",
       R"("y=-6x+30")"},
      // origin
      {"x-values and y-values: 1,5; 2,8; 3,11 | linear equation through the origin?",
       R"("y=3x+2")"},
      // value asked
      {"Linear equation wanted. The x-values and y-values are:\n- x = 1, y = 2\n- x = 2, y = 0\nWhat is y when "
       "x = 5?",
       R"("y=-2x+4")"},
      // mixed dashes
      {"x = 0, y = 1\n- x = 1, y = 4\n- x = 2, y = 7\nThe x-values and y-values above fit a linear equation. "
       "Find it.",
       R"("y=3x+1")"},
      // dash mid-line
      {"The x-values and y-values: - x = 0, y = 1\n- x = 1, y = 4\n- x = 2, y = 7\nFind the linear equation.",
       R"("y=3x+1")"},
  });
}

// Rows after bullets of any kind, wide columns, a table across, CSV pairs, pairs after "(x, y):".
TEST(LinearTableEquationWordings, DecidesOnRowsInListsAndTablesOfEveryShape) {
  // In "5    100" the wide gap parts two cells, so the row is (5, 100) and the slope (200 - 100) /
  // (10 - 5) = 20. The leading "(x, y):" names the order of the values and must not be counted as
  // a point. In the table across, the first cell of each line names its values, and the points
  // come from pairing by position: (1, 4), (2, 6), (3, 8). The wrong y=2x+3 for "0,2; 1,5; 2,8"
  // meets only the middle pair, so the outer ones have to be tested too.
  expect_decided({
      // star bullet rows
      {"x-values and y-values:\n* x = 1, y = 1\n* x = 2, y = 3\n* x = 3, y = 5\nFind the linear equation.",
       R"("y=2x-1")", {R"("y=x+1")", R"("y=2x")"}},
      // spaced 3-digit
      {"The x-values and y-values below follow a linear equation.\nx    y\n5    100\n10   200\n15   300\nFind "
       "it.",
       R"("y=20x")", {R"("y=x+20")", R"("y=20x+1")"}},
      // csv line period
      {"x-values and y-values: 0,2; 1,5; 2,8. Linear equation?",
       R"("y=3x+2")", {R"("y=2x+3")", R"("y=3x")"}},
      // y in terms of x first
      {"Which linear equation gives y in terms of x for these x-values and y-values: (1, 4), (2, 6), (3, 8)?",
       R"("y=2x+2")", {R"("y=x+3")", R"("y=2x")"}},
      // across
      {"x | 1 | 2 | 3\ny | 4 | 6 | 8\nThe x-values and y-values above satisfy a linear equation. Write it.",
       R"("y=2x+2")", {R"("y=x+3")", R"("y=2x")"}},
      // columns terse
      {"x-values: 1, 2, 3; y-values: 5, 8, 11. Linear equation?",
       R"("y=3x+2")", {R"("y=2x+3")", R"("y=3x")"}},
      // markdown after
      {"Write the linear equation for these x-values and y-values.\n\n| x | y |\n|---|---|\n| 0 | 5 |\n| 1 | "
       "3 |\n| 2 | 1 |",
       R"("y=-2x+5")", {R"("y=5x-2")", R"("y=2x+5")"}},
      // xy colon pairs
      {"(x, y): (1, 2), (3, 6), (5, 10). These x-values and y-values lie on a linear equation; find it.",
       R"("y=2x")", {R"("y=x+1")", R"("y=2x+1")"}},
  });
}

// Cells parted by blanks with no header, rows numbered, the equation asked in brackets.
TEST(LinearTableEquationWordings, DecidesOnRowsOfBlankPartedCellsOrNumbered) {
  // A row such as "10 55" cannot be one number with its thousands parted, because the second group
  // has two digits; the next test holds rows where that reading is open. The slope is (105 - 55) /
  // (20 - 10) = 5 and the intercept 55 - 50 = 5, while the wrong y=55x+10 merely takes the first
  // row for slope and intercept. In the numbered case "1." to "3." count the rows; the values are
  // those named by x and y, here (0, 1), (1, 3), (2, 5).
  expect_decided({
      // columns parted by blanks, no header
      {"x-values and y-values:\n10 55\n20 105\n30 155\nFind the linear equation.",
       R"("y=5x+5")", {R"("y=55x+10")", R"("y=5x")"}},
      // the equation asked in brackets
      {"x-values and y-values (linear equation):\n0, 1\n1, 3\n2, 5\nEquation?",
       R"("y=2x+1")", {R"("y=x+2")", R"("y=2x")"}},
      // numbered rows
      {"x-values and y-values\n1. x = 0, y = 1\n2. x = 1, y = 3\n3. x = 2, y = 5\nFind the linear equation.",
       R"("y=2x+1")", {R"("y=x+2")", R"("y=2x")"}},
  });
}

// Numbers whose thousands are parted by a comma or a blank, a row of three groups.
TEST(LinearTableEquationWordings, WithdrawsOnNumbersInThousands) {
  // The answer y=0x+0 is what the wrong reading yields: "1,000; 2,000; 3,000" taken as pairs is
  // (1, 0), (2, 0), (3, 0), a flat line through zero. Read as numbers they are 1000, 2000 and
  // 3000, with no second value to go with them. Blanks raise the same doubt. The last text is the
  // decided table of the test before with a 7 added to its middle row; dropping that cell would
  // give y=5x+5 for a row whose meaning is open.
  expect_withdrawn({
      // thousands commas
      {"x-values and y-values: 1,000; 2,000; 3,000. Linear equation?",
       R"("y=0x+0")"},
      // thousands blanks
      {"x-values and y-values:\n1 000\n2 000\n3 000\nFind the linear equation.",
       R"("y=0x+0")"},
      // three groups
      {"x-values and y-values:\n10 55\n20 105 7\n30 155\nFind the linear equation.",
       R"("y=5x+5")"},
  });
}

// y asked as a linear equation in x, or which equation it is.
TEST(LinearTableEquationWordings, DecidesOnYAskedAsALinearEquationInX) {
  // The three texts share the points (1, 3), (2, 5), (3, 7), so only the wording is on trial:
  // slope (5 - 3) / 1 = 2, intercept 3 - 2 = 1. The wrong y=x+2 passes through the first point and
  // fails at x = 2 with 4 instead of 5; y=2x keeps the slope and misses each point by one. In
  // "x=1: y=3" the colon joins the two halves of one row and does not start a new one.
  expect_decided({
      // x and y named with a colon between them
      {"Find the linear equation for the x-values and y-values:\nx=1: y=3\nx=2: y=5\nx=3: y=7",
       R"("y=2x+1")", {R"("y=x+2")", R"("y=2x")"}},
      // y written as a linear equation in x
      {"Given the x-values and y-values (1, 3), (2, 5), (3, 7), write y as a linear equation in x.",
       R"("y=2x+1")", {R"("y=x+2")", R"("y=2x")"}},
      // which one
      {"The x-values and y-values (1, 3), (2, 5), (3, 7) come from a linear equation. Which one?",
       R"("y=2x+1")", {R"("y=x+2")", R"("y=2x")"}},
  });
}

// x asked as a linear equation in y, or which equation is wrong.
TEST(LinearTableEquationWordings, WithdrawsOnXAskedInTermsOfYOrAWrongOne) {
  // These mirror the last two texts of the test before with a small change each, to keep the
  // wording that was admitted there narrow. With x and y exchanged in the request the answer would
  // be x = (y - 1) / 2, yet the rows alone still give y=2x+1, and that must not earn a verdict.
  // Likewise "Which one?" asks for the equation, but "Which one is wrong?" asks for something
  // else, so the words after the admitted question count.
  expect_withdrawn({
      // x in y
      {"Given the x-values and y-values (1, 3), (2, 5), (3, 7), write x as a linear equation in y.",
       R"("y=2x+1")"},
      // which wrong
      {"The x-values and y-values (1, 3), (2, 5), (3, 7) come from a linear equation. Which one is wrong?",
       R"("y=2x+1")"},
  });
}

// A shift asked after the terse question, values in thousands said in brackets.
TEST(LinearTableEquationWordings, WithdrawsOnAShiftOrAnotherUnitBesideTheNewLayouts) {
  // Both texts start like layouts that are decided elsewhere and then add a change to the line.
  // For "2,4; 4,9; 6,14" the slope is 5 / 2 = 2.5 and the intercept 4 - 5 = -1; shifted up by 4
  // the answer would be y=2.5x+3, so passing y=2.5x-1 would be wrong. A remark in brackets that
  // the values lie on a linear equation is accepted above, but the same brackets with "in
  // thousands" put the scale of the values in doubt.
  expect_withdrawn({
      // shift
      {"x-values and y-values -> 2,4; 4,9; 6,14 | linear equation? | then shift it up by 4",
       R"("y=2.5x-1")"},
      // thousands
      {"x-values and y-values from an experiment (they follow a linear equation, in thousands):\nx  y\n0  3\n1 "
       " 10\n2  17\nWrite the linear equation.",
       R"("y=7x+3")"},
  });
}

// The raw strings use the delimiter j from here on in many tests; it is not part of the answer,
// which is the same quoted text as before. The x-values may be unevenly spaced: (1, 3), (2, 5),
// (4, 9) rise by 2 and then by 4 over a step of 2, so the slope stays 2 and the intercept is 1.
// Taking differences of y alone would see no line there. The wrong y=x/2 for (1, 2), (2, 4), (3,
// 6) is the line with x and y exchanged.
TEST(LinearTableEquationWordings, DecidesOnOrderedPairsTheRowOrderInWordsAndTheTableNamedFirst) {
  // Rows as ordered pairs, the order of a row said in words, the table named first, and the values that go together.
  expect_decided({
      {"Find a linear equation for the x-values and y-values given by the ordered pairs (1, 3), (2, 5), (4, 9).",
       R"j("y=2x+1")j", {R"j("y=x+2")j", R"j("y=2x-1")j"}},
      {"The ordered pairs (0, 5), (2, 1), (3, -1) have x-values and y-values that fit a linear equation. What is it?",
       R"j("y=-2x+5")j", {R"j("y=5x-2")j", R"j("y=2x+5")j"}},
      {"Find the linear equation for these x-values and y-values (each row is x, then y):\n0, 1\n1, 4\n2, 7",
       R"j("y=3x+1")j", {R"j("y=x+3")j", R"j("y=3x-1")j"}},
      {"Each row below gives x-values and y-values (x first, then y):\n1 2\n2 4\n3 6\nFind the linear equation.",
       R"j("y=2x")j", {R"j("y=x/2")j", R"j("y=2x+1")j"}},
      {"In the table, the x-values and y-values are coming from a linear equation. Find it.\nx | y\n0 | 3\n1 | "
       "5\n2 | 7",
       R"j("y=2x+3")j", {R"j("y=3x+2")j", R"j("y=2x-3")j"}},
      {"In this table the x-values are going with the y-values. Find the linear equation.\nx | y\n1 | 1\n2 | 4\n3 | 7",
       R"j("y=3x-2")j", {R"j("y=-2x+3")j", R"j("y=3x+2")j"}},
  });
}

// Each text stays close to a wording that is decided in the test before, so that test and this one
// should be changed together. If the rows "0, 1", "1, 4", "2, 7" are y first, the points are (1,
// 0), (4, 1), (7, 2) and the line is y=(x-1)/3, while the answer offered is y=3x+1, from x first.
// With all values doubled, (1, 3), (2, 5) become (2, 6), (4, 10) and the intercept moves from 1 to
// 2 though the slope stays.
TEST(LinearTableEquationWordings, WithdrawsWhereTheRowOrderThePairsOrWhatIsAskedChanges) {
  // y before x, a row left out, values changed, another table, or a value of the line asked.
  expect_withdrawn({
      {"Each row below is y, then x:\n1 2\n2 4\n3 6\nFind the linear equation for the x-values and y-values.",
       R"j("y=2x")j"},
      {"Find the linear equation for these x-values and y-values (y first, then x):\n0, 1\n1, 4\n2, 7",
       R"j("y=3x+1")j"},
      {"Find the linear equation for these x-values and y-values (each row is y, then x):\n0, 1\n1, 4\n2, 7",
       R"j("y=3x+1")j"},
      {"The ordered pairs (1, 3), (2, 5), (4, 9) have x-values and y-values that fit a linear equation. Find the "
       "linear equation of it at x = 5.",
       R"j("y=2x+1")j"},
      {"Find the linear equation for the x-values and y-values given in reverse order: (3, 1), (5, 2), (9, 4).",
       R"j("y=2x+1")j"},
      {"In the table, the x-values are coming from the y-values. Find the linear equation.\nx | y\n0 | 3\n1 | 5\n2 | 7",
       R"j("y=2x+3")j"},
      {"In this table the x-values are going with the y-values squared. Find the linear equation.\nx | y\n1 | "
       "1\n2 | 4\n3 | 7",
       R"j("y=3x-2")j"},
      {"In the second table, the x-values and y-values are coming from a linear equation. Find it.\nx | y\n0 | "
       "3\n1 | 5\n2 | 7",
       R"j("y=2x+3")j"},
      {"The ordered pairs (0, 5), (2, 1), (3, -1) have x-values and y-values that fit a linear equation. Find the "
       "slope of it.",
       R"j("y=-2x+5")j"},
      {"Determine the linear equation satisfied by all of the following (x, y) pairs, with the x-values and "
       "y-values given in order y then x: (1, 3); (2, 5); (4, 9).",
       R"j("y=2x+1")j"},
      {"Determine the linear equation satisfied by all of the following (x, y) pairs, with the x-values and "
       "y-values doubled: (1, 3); (2, 5); (4, 9).",
       R"j("y=2x+1")j"},
      {"Find the linear equation for the x-values and y-values given by the ordered pairs (1, 3), (2, 5), (4, 9), "
       "except the last.",
       R"j("y=2x+1")j"},
      {"Each row below pairs y-values with x-values:\n1 3\n2 5\n4 9\nFind the linear equation.",
       R"j("y=2x+1")j"},
      {"Find the linear equation of it in terms of y.\nIn the table, the x-values and y-values are coming from a "
       "linear equation.\nx | y\n0 | 3\n1 | 5\n2 | 7",
       R"j("y=2x+3")j"},
  });
}

// The direction is what counts in these sentences: y depends on x, or x is turned into y, which is
// the direction of y = mx + b. Loose grammar such as "depends linear from" is accepted as long as
// that direction is plain. For (0, 7), (1, 4), (2, 1) the slope is -3 and the intercept 7. The
// exchanged y=7x-3 still gives 4 at x = 1, as an exchange of slope and intercept does at that x
// for whatever numbers, so the other points must expose it.
TEST(LinearTableEquationWordings, DecidesWhereTheYValuesDependOnTheXValuesOrAreTurnedInto) {
  // The y-values depending on the x-values, an equation that turns the x-values into the y-values, and a linear
  // relation said first.
  expect_decided({
      {"In this table the y-values depend linearly on the x-values. Find the linear equation.\nx=1, y=3\nx=2, "
       "y=5\nx=3, y=7",
       R"j("y=2x+1")j", {R"j("y=x+2")j", R"j("y=2x-1")j"}},
      {"The y-values depends linear from the x-values here. Please find the linear equation.\nx=0, y=-1\nx=1, "
       "y=2\nx=2, y=5",
       R"j("y=3x-1")j", {R"j("y=-x+3")j", R"j("y=3x+1")j"}},
      {"Which linear equation turns these x-values into these y-values?\nx: 1 -> y: 4\nx: 2 -> y: 6\nx: 3 -> y: 8",
       R"j("y=2x+2")j", {R"j("y=x+3")j", R"j("y=2x-2")j"}},
      {"Find the linear equation that turns the x-values into the y-values.\n(0, 7)\n(1, 4)\n(2, 1)",
       R"j("y=-3x+7")j", {R"j("y=7x-3")j", R"j("y=3x+7")j"}},
      {"A relationship between x and y is linear. The x-values and y-values below were recorded, one pair per "
       "line. Find the linear equation.\n(1, 1)\n(2, 3)\n(3, 5)",
       R"j("y=2x-1")j", {R"j("y=x+1")j", R"j("y=2x+1")j"}},
  });
}

// One word or one clause separates these from the test before. Doubling the pairs (1, 1), (2, 3),
// (3, 5) gives (2, 2), (4, 6), (6, 10), whose line is y=2x-2 and not the y=2x-1 offered. With y
// depending on the squares of x, the points are (1, 3), (4, 5), (9, 7), which rise by 2 over steps
// of 3 and 5 and so lie on no line at all. "Then its slope" asks for a second result that the
// equation alone does not give.
TEST(LinearTableEquationWordings, WithdrawsWhereTheDependenceOrTheRelationIsAnother) {
  // x from y, another kind of relation, values changed, or more asked.
  expect_withdrawn({
      {"In this table the x-values depend linearly on the y-values. Find the linear equation.\nx=1, y=3\nx=2, "
       "y=5\nx=3, y=7",
       R"j("y=2x+1")j"},
      {"Which linear equation turns these y-values into these x-values?\nx: 1 -> y: 4\nx: 2 -> y: 6\nx: 3 -> y: 8",
       R"j("y=2x+2")j"},
      {"A relationship between x and y is quadratic. The x-values and y-values below were recorded, one pair per "
       "line. Find the linear equation.\n(1, 1)\n(2, 3)\n(3, 5)",
       R"j("y=2x-1")j"},
      {"A relationship between x and y is linear. The x-values and y-values below were recorded, one pair per "
       "line, then doubled. Find the linear equation.\n(1, 1)\n(2, 3)\n(3, 5)",
       R"j("y=2x-1")j"},
      {"The y-values depend linearly on the squares of the x-values. Find the linear equation.\nx=1, y=3\nx=2, "
       "y=5\nx=3, y=7",
       R"j("y=2x+1")j"},
      {"Find the linear equation that turns the x-values into the y-values, then its slope.\n(0, 7)\n(1, 4)\n(2, 1)",
       R"j("y=-3x+7")j"},
  });
}

// None of these tables has a header, so the order of the cells comes from the sentence or from the
// usual x before y. For "2 | 5", "4 | 7", "6 | 9" the slope is 2 / 2 = 1 and the intercept 5 - 2 =
// 3, and the right answer writes the coefficient out as 1x, which has to count the same as x. The
// m and b in "form y = mx + b" are names for slope and intercept, not values to be read.
TEST(LinearTableEquationWordings, DecidesOnRowsEveryPairAndTheRowOrderSaidByLineOrSide) {
  // "in the rows below", "every pair below (x-values on the left, y-values on the right)", "Each line gives an x and its y".
  expect_decided({
      {"Find the linear equation that matches the x-values and y-values in the rows below.\n1 | 7\n2 | "
       "9\n3 | 11",
       R"j("y=2x+5")j", {R"j("y=5x+2")j", R"j("y=3x+5")j"}},
      {"Which linear equation fits the x-values and y-values in the rows below?\n0 | 4\n1 | 1\n2 | -2\n3 "
       "| -5",
       R"j("y=-3x+4")j", {R"j("y=4x-3")j", R"j("y=-2x+4")j"}},
      {"The x-values and y-values below satisfy a linear equation (each line gives x, then y). Find the "
       "linear equation.\n1 | 3\n2 | 7\n3 | 11",
       R"j("y=4x-1")j", {R"j("y=-1x+4")j", R"j("y=5x-1")j"}},
      {"Find the linear equation for the x-values and y-values below. Each line gives an x and its y:\n2 "
       "| 5\n4 | 7\n6 | 9",
       R"j("y=1x+3")j", {R"j("y=3x+1")j", R"j("y=2x+3")j"}},
      {"From the x-values and y-values below, find the linear equation (form y = mx + b).\n0 | 1\n2 | "
       "7\n4 | 13",
       R"j("y=3x+1")j", {R"j("y=1x+3")j", R"j("y=4x+1")j"}},
      {"Write the linear equation (form y=mx+b) for the x-values and y-values below.\n1 | 7\n3 | 3\n5 | "
       "-1",
       R"j("y=-2x+9")j", {R"j("y=9x-2")j", R"j("y=-1x+9")j"}},
      {"Determine the linear equation y = mx + b satisfied by every pair below (x-values on the left, "
       "y-values on the right).\n1 | 4\n2 | 7\n3 | 10",
       R"j("y=3x+1")j", {R"j("y=1x+3")j", R"j("y=4x+1")j"}},
  });
}

// A withdrawal says nothing about whether the answer is right. Where each line gives y, then x,
// the rows "3 | 1", "5 | 2", "7 | 3" stand for (1, 3), (2, 5), (3, 7), and y=2x+1 is correct, yet
// no verdict is expected, because the check is not meant to turn the columns round. In the first
// case the last row is off the line, 8 against 7, but the words leave it out; both a fail and a
// pass would rest on having read that exception.
TEST(LinearTableEquationWordings, WithdrawsWhereTheRowsThePairsOrTheOrderChange) {
  // Some rows only, swapped or removed, y on the left, y squared, the slope asked, or another form.
  expect_withdrawn({
      {"Find the linear equation that matches the x-values and y-values in the rows below, except the "
       "last.\n1 | 3\n2 | 5\n3 | 8",
       R"j("y=2x+1")j"},
      {"Find the linear equation for the x-values and y-values below. Each line gives a y and its x:\n1 "
       "| 3\n2 | 5\n3 | 7",
       R"j("y=2x+1")j"},
      {"The x-values and y-values below satisfy a linear equation (each line gives y, then x). Find the "
       "linear equation.\n3 | 1\n5 | 2\n7 | 3",
       R"j("y=2x+1")j"},
      {"From the x-values and y-values below, find the linear equation (form x = my + b).\n1 | 3\n2 | "
       "5\n3 | 7",
       R"j("y=2x+1")j"},
      {"Find the linear equation that matches the x-values and y-values in the first two rows below.\n1 "
       "| 3\n2 | 5\n3 | 7",
       R"j("y=2x+1")j"},
      {"Find the linear equation that matches the x-values and y-values in the rows below, swapped.\n1 | "
       "3\n2 | 5\n3 | 7",
       R"j("y=2x+1")j"},
      {"Determine the linear equation y = mx + b satisfied by every pair below but one (x-values on the "
       "left, y-values on the right).\n1 | 3\n2 | 5\n3 | 7",
       R"j("y=2x+1")j"},
      {"Determine the linear equation y = mx + b satisfied by every pair below (y-values on the left, "
       "x-values on the right).\n1 | 3\n2 | 5\n3 | 7",
       R"j("y=2x+1")j"},
      {"Determine the linear equation y = mx + b satisfied by every other pair below (x-values on the "
       "left, y-values on the right).\n1 | 3\n2 | 5\n3 | 7",
       R"j("y=2x+1")j"},
      {"Each line gives an x and its y squared:\n1 | 3\n2 | 5\n3 | 7\nFind the linear equation.",
       R"j("y=2x+1")j"},
      {"Each line gives an x and its y:\n1 | 3\n2 | 5\n3 | 7\nFind the linear equation's slope.",
       R"j("y=2x+1")j"},
      {"From the table with x-values and y-values below, find the linear equation (form y=mx+b, b "
       "first).\n1 | 3\n2 | 5\n3 | 7",
       R"j("y=2x+1")j"},
      {"What linear equation matches the x-values and y-values in the rows below, after removing the "
       "last row?\n1 | 3\n2 | 5\n3 | 7\n4 | 10",
       R"j("y=2x+1")j"},
  });
}

// In all four texts y=2x+1 is in fact the line the words describe, and still the check has to
// stand back. The odd rows "1 | 3" and "3 | 7" give slope 4 / 2 = 2 and intercept 1, though the
// fourth row, 10 against 9, is off that line. With "x, then 2y" the cells 6, 10, 14 stand for 3,
// 5, 7; taken as they are they would give y=4x+2 and fail a correct answer.
TEST(LinearTableEquationWordings, WithdrawsWhereSomeRowsOrTheSidesChange) {
  // Odd rows only, a pair left out, y on the left, or 2y in a row.
  expect_withdrawn({
      {"Find the linear equation that matches the x-values and y-values in the odd rows below.\n1 | 3\n2 "
       "| 5\n3 | 7\n4 | 10",
       R"j("y=2x+1")j"},
      {"Find the linear equation satisfied by each pair below except one.\n1 | 3\n2 | 5\n3 | 7\n4 | 10",
       R"j("y=2x+1")j"},
      {"Determine the linear equation y = mx + b satisfied by every pair below (x-values on the right, "
       "y-values on the left).\n3 | 1\n5 | 2\n7 | 3",
       R"j("y=2x+1")j"},
      {"The x-values and y-values below satisfy a linear equation (each line gives x, then 2y). Find the "
       "linear equation.\n1 | 6\n2 | 10\n3 | 14",
       R"j("y=2x+1")j"},
  });
}

// "In the next table", the form asked for itself ("find y = mx + b"), and
// the order of a pair's values said by their names.
TEST(LinearTableEquationWordings, DecidesOnTheNextTableTheFormAskedAndTheValuesOrderSaid) {
  // Asking for "y = mx + b" by itself counts as asking for the equation, since the form names y in
  // terms of x with both parts left open. The brackets "(x-values first, then y-values)" state an
  // order and must not be read as a point beside (1, 3), (2, 5), (3, 7). In the first text the
  // right line is y=3x+1: the step is 3 and 4 - 3 = 1, and the wrong y=x+3 meets only the first
  // row.
  expect_decided({
      {"In the next table the x-values and y-values are from a linear equation. Which is this equation?\nx = 1, "
       "y = 4\nx = 2, y = 7\nx = 3, y = 10",
       R"j("y=3x+1")j", {R"j("y=3x+2")j", R"j("y=x+3")j"}},
      {"Write the linear equation for the table.\nx | y\n0 | 3\n1 | 5\n2 | 7\nUse the x-values and y-values to "
       "find y = mx + b.",
       R"j("y=2x+3")j", {R"j("y=3x+2")j"}},
      {"Find the linear equation whose graph contains these points (x-values first, then y-values): (1, 3), (2, "
       "5), (3, 7).",
       R"j("y=2x+1")j", {R"j("y=x+2")j"}},
  });
}

// The values in the other order, a part of the form asked, or the form at
// a point.
TEST(LinearTableEquationWordings, WithdrawsWhereTheOrderOrTheAskedPartChanges) {
  // The phrases admitted in the test before must not let a longer request through. "Find b in y =
  // mx + b" wants the single number 3, and the form "at x = 4" wants 2 * 4 + 3 = 11, although both
  // contain the form that is otherwise decided. In the first text the names come y before x, so
  // "1, 4" may be the point (4, 1); the line would then be y=(x-1)/3 and not y=3x+1.
  expect_withdrawn({
      {"In the next table the y-values and x-values are from a linear equation. Which is this equation?\n1, 4\n2, "
       "7\n3, 10",
       R"j("y=3x+1")j"},
      {"Write the linear equation for the table.\nx | y\n0 | 3\n1 | 5\n2 | 7\nUse the x-values and y-values to "
       "find b in y = mx + b.",
       R"j("y=2x+3")j"},
      {"Write the linear equation for the table.\nx | y\n0 | 3\n1 | 5\n2 | 7\nUse the x-values and y-values to "
       "find y = mx + b at x = 4.",
       R"j("y=2x+3")j"},
      {"Write the linear equation for the table.\nx | y\n0 | 3\n1 | 5\n2 | 7\nUse the x-values and y-values to "
       "find y = mx + b and m.",
       R"j("y=2x+3")j"},
      {"Find the linear equation whose graph contains these points (y-values first, then x-values): (3, 1), (5, "
       "2), (7, 3).",
       R"j("y=2x+1")j"},
      {"Find the linear equation whose graph contains these points (x-values first, then 2y): (1, 6), (2, 10), (3, "
       "14).",
       R"j("y=2x+1")j"},
      {"In the next table but one the x-values and y-values are from a linear equation. Which is this "
       "equation?\nx = 1, y = 4\nx = 2, y = 7\nx = 3, y = 10",
       R"j("y=3x+1")j"},
  });
}

// Rows in one line parted by bars, where each row is marked as one.
TEST(LinearTableEquationWordings, DecidesOnMarkedRowsPartedByBars) {
  // A bar elsewhere parts the cells of one row, as in "1 | 5", so here something else has to show
  // that it parts whole rows. The names x and y do so in the first text and the brackets in the
  // second. The points are then (1, 5), (2, 7), (3, 9) with slope 2 and intercept 3, and (0, 1),
  // (1, 4), (2, 7) with slope 3 and intercept 1. Each wrong answer meets its table at x = 1 and
  // nowhere else.
  expect_decided({
      {"Find the linear equation for the x-values and y-values.\nx:1, y:5 | x:2, y:7 | x:3, y:9",
       R"j("y=2x+3")j", {R"j("y=3x+2")j"}},
      {"Which linear equation fits these x-values and y-values: (0, 1) | (1, 4) | (2, 7)?",
       R"j("y=3x+1")j", {R"j("y=x+3")j"}},
  });
}

// A row not marked as one, a lone value, or a row left out.
TEST(LinearTableEquationWordings, WithdrawsWhereRowsPartedByBarsAreNotAllMarked) {
  // What is left over must not be dropped without notice. In the second text the three pairs in
  // brackets lie on y=3x+1, and skipping the single 3 after them would lead to a pass. In the
  // first, "1, 4" would even fit the line, 3 * 1 + 1 = 4, but without brackets its bars may part
  // cells instead of rows. In the third, "y:9" has no x: the value 3 would suit it, yet nothing in
  // the text says so.
  expect_withdrawn({
      {"Which linear equation fits these x-values and y-values: (0, 1) | 1, 4 | (2, 7)?", R"j("y=3x+1")j"},
      {"Which linear equation fits these x-values and y-values: (0, 1) | (1, 4) | (2, 7) | 3?", R"j("y=3x+1")j"},
      {"Find the linear equation for the x-values and y-values.\nx:1, y:5 | x:2, y:7 | y:9", R"j("y=2x+3")j"},
      {"Which linear equation fits these x-values and y-values but the last: (0, 1) | (1, 4) | (2, 8)?",
       R"j("y=3x+1")j"},
  });
}

// The values named again after a statement of them: "Use them to find
// ...", "using these,".
TEST(LinearTableEquationWordings, DecidesOnTheValuesNamedAgainInARequest) {
  // "Them" has to refer back to the whole set of values named in the sentence before, with nothing
  // taken away. The first text asks for the form alone and the second names the linear equation
  // twice, once as a statement and once as the request, and both still want a single line. For (0,
  // 1), (1, 3), (2, 5) the slope is 2 and the intercept is the y-value at x = 0, which is 1; the
  // wrong y=x+2 agrees only at x = 1.
  expect_decided({
      {"The table lists x-values and y-values of a linear equation. Use them to find y = mx + b.\nx | y\n0 | 3\n1 | "
       "5\n2 | 7",
       R"j("y=2x+3")j", {R"j("y=3x+2")j"}},
      {"These x-values and y-values satisfy a linear equation; using them, find the linear equation: (0, 1), (1, 3), "
       "(2, 5).",
       R"j("y=2x+1")j", {R"j("y=x+2")j"}},
  });
}

// Some of them used, or the line asked otherwise.
TEST(LinearTableEquationWordings, WithdrawsWhereTheValuesNamedAgainAreUsedOtherwise) {
  // Two of the answers here suit the changed request and not the plain rows, so no verdict may
  // come from comparing them with y=2x+3: x=(y-3)/2 is that line solved for x, and y=x/2-1.5 is
  // the line through the swapped points (3, 0), (5, 1), (7, 2). Judged against the rows as
  // written, both would be failed though they answer what was asked. Half of three pairs is no
  // whole number of pairs, so that text names no definite set of points.
  expect_withdrawn({
      {"The table lists x-values and y-values of a linear equation. Use them, except the first row, to find y = mx + "
       "b.\nx | y\n0 | 3\n1 | 5\n2 | 7",
       R"j("y=2x+3")j"},
      {"The table lists x-values and y-values of a linear equation. Use them to find x in terms of y.\nx | y\n0 | "
       "3\n1 | 5\n2 | 7",
       R"j("x=(y-3)/2")j"},
      {"The table lists x-values and y-values of a linear equation. Use them swapped to find y = mx + b.\nx | y\n0 | "
       "3\n1 | 5\n2 | 7",
       R"j("y=x/2-1.5")j"},
      {"These x-values and y-values satisfy a linear equation; using half of them, find the linear equation: (0, 1), "
       "(1, 3), (2, 5).",
       R"j("y=2x+1")j"},
  });
}

// Rows that name x and y in other words: "for x = 0, y = 2", "if x = 1
// then y = 4", "(x=0, y=1)", "x-value 2 -> y-value 3", and such rows
// parted by stops.
TEST(LinearTableEquationWordings, DecidesOnRowsThatNameXAndYInOtherWords) {
  // The same point may be written in many ways, and each must yield x first and y second. In "When
  // x is 0, y is 6. When x is 1" the stop ends a row and is no decimal point, so the values are 6
  // and then 4, the slope is -2 and the intercept 6. For the arrow rows (2, 3), (4, 7), (6, 11)
  // the slope is 4 / 2 = 2 and the intercept 3 - 4 = -1; "x-value" and "y-value" inside the rows
  // are labels there, not part of the question.
  expect_decided({
      {"Find the linear equation for these x-values and y-values: for x = 0, y = 2; for x = 1, y = 5; for x = 2, "
       "y = 8.",
       R"j("y=3x+2")j", {R"j("y=2x+3")j"}},
      {"The x-values and y-values of a linear equation: if x = 1 then y = 4, if x = 2 then y = 6, if x = 3 then y "
       "= 8. Find the equation.",
       R"j("y=2x+2")j", {R"j("y=2x+3")j"}},
      {"Find the linear equation for the x-values and y-values (x=0, y=1), (x=1, y=4), (x=2, y=7).",
       R"j("y=3x+1")j", {R"j("y=x+3")j"}},
      {"Find the linear equation from the x-values and y-values:\nx-value 2 -> y-value 3\nx-value 4 -> y-value "
       "7\nx-value 6 -> y-value 11",
       R"j("y=2x-1")j", {R"j("y=2x+1")j"}},
      {"When x is 0, y is 6. When x is 1, y is 4. When x is 2, y is 2. Find the linear equation for these x-values "
       "and y-values.",
       R"j("y=-2x+6")j", {R"j("y=2x+6")j"}},
  });
}

// A row that is not exact, y named before x, or a value left alone.
TEST(LinearTableEquationWordings, WithdrawsWhereRowsNamedInOtherWordsChange) {
  // Each text has one row altered among rows that are otherwise read, and that one is enough to
  // withdraw the whole. "y is 2 or 3" leaves two points possible at x = 2, and only the first lies
  // on y=-2x+6. The row "(y=4, x=1)" is clear to a person and fits y=3x+1, but the order of names
  // differs from its neighbours and the check is not expected to sort them. The lone "y-value 11"
  // would fit x = 6, which the text does not give.
  expect_withdrawn({
      {"When x is 0, y is 6. When x is 1, y is 4. When x is 2, y is 2 or 3. Find the linear equation for these "
       "x-values and y-values.",
       R"j("y=-2x+6")j"},
      {"Find the linear equation for the x-values and y-values (x=0, y=1), (y=4, x=1), (x=2, y=7).",
       R"j("y=3x+1")j"},
      {"Find the linear equation from the x-values and y-values:\nx-value 2 -> y-value 3\nx-value 4 -> y-value "
       "7\ny-value 11",
       R"j("y=2x-1")j"},
      {"The x-values and y-values of a linear equation: if x = 1 then y = 4, if x = 2 then y = 6, if x = 3 then y "
       "= 8 twice. Find the equation.",
       R"j("y=2x+2")j"},
  });
}


// "the linear equation relating y and x", the form asked after it.
TEST(LinearTableEquationWordings, DecidesWhereTheEquationRelatesYAndX) {
  // Naming y before x is harmless here, because "relating y and x" keeps the equation in its usual
  // direction and the header "x | y" fixes the columns. Turned round, as in "relates x to y", the
  // text is withdrawn in an earlier test. The rows step by 3 in the first table, so the slope is
  // (10 - 4) / 3 = 2, not 6, and the intercept 4 is read at x = 0. The section heading and the
  // marks in words belong to the frame and add no value.
  expect_decided({
      {"SECTION C\nAnswer in the space provided.\n\nThe table shows some x-values and y-values of a linear "
       "function.\n\nx | y\n0 | 4\n3 | 10\n6 | 16\n9 | 22\n\nFind the linear equation relating y and x. Write your "
       "answer in slope-intercept form.\n\n[Total: three marks]",
       R"("y=2x+4")", {R"("y=4x+2")"}},
      {"The table shows a linear relationship. Write a linear equation that relates the y-values to the "
       "x-values.\n\nx | y\n0 | 4\n1 | 7\n2 | 10\n3 | 13",
       R"("y=3x+4")", {R"("y=4x+3")"}},
  });
}

// What it relates is another quantity.
TEST(LinearTableEquationWordings, WithdrawsWhereTheEquationRelatesAnother) {
  // The check has to read what follows "relating y and" to its end, since stopping at the x would
  // accept all three. Against 2x the first table reads (0, 4), (6, 10), (12, 16), which is a line
  // of slope 1 and not 2. Against x squared the points are (0, 4), (9, 10), (36, 16), and equal
  // rises over steps of 9 and 27 make no line. The answers offered are those of the plain tables,
  // so a loose reading would show up as a pass.
  expect_withdrawn({
      {"The table shows some x-values and y-values of a linear function.\n\nx | y\n0 | 4\n3 | 10\n6 | 16\n\nFind "
       "the linear equation relating y and 2x.",
       R"("y=2x+4")"},
      {"The table shows some x-values and y-values of a linear function.\n\nx | y\n0 | 4\n3 | 10\n6 | 16\n\nFind "
       "the linear equation relating y and x squared.",
       R"("y=2x+4")"},
      {"The table shows a linear relationship. Write a linear equation that relates the y-values to the x-values "
       "squared.\n\nx | y\n0 | 4\n1 | 7\n2 | 10\n3 | 13",
       R"("y=3x+4")"},
  });
}


// The form asked in brackets after the table, as on a card's back.
TEST(LinearTableEquationWordings, DecidesWhereTheFormFollowsInBrackets) {
  // A request that trails after the table must still be read as part of the question and not as
  // another row. The form it names is the one the answer already has, so it changes nothing. The
  // rows are indented and step by 2: (-5 - 1) / (4 - 2) = -3, then 1 + 3 * 2 = 7. The wrong y=3x-7
  // has both signs turned and gives -1 at x = 2 where the table has 1.
  expect_decided({
      {"Find the linear equation for these x-values and y-values.\n  x | y\n  2 | 1\n  4 | -5\n  6 | -11\n\n(write "
       "it in slope-intercept form)",
       R"("y=-3x+7")", {R"("y=3x-7")"}},
  });
}

// Another form in brackets.
TEST(LinearTableEquationWordings, WithdrawsWhereTheFormInBracketsIsAnother) {
  // These keep the table and the brackets of the test before and change only the words inside. The
  // point-slope form is the same line written as y - 1 = -3(x - 2), so y=-3x+7 has the right graph
  // but not the form asked, which the check leaves open. In the second text the admitted words
  // come first and a step follows: doubled, the line would be y=-6x+14, so reading must not end at
  // "slope-intercept form".
  expect_withdrawn({
      {"Find the linear equation for these x-values and y-values.\n  x | y\n  2 | 1\n  4 | -5\n  6 | -11\n\n(write "
       "it in point-slope form)",
       R"("y=-3x+7")"},
      {"Find the linear equation for these x-values and y-values.\n  x | y\n  2 | 1\n  4 | -5\n  6 | -11\n\n(write "
       "it in slope-intercept form, then double it)",
       R"("y=-3x+7")"},
  });
}


// The values said to stand in the table's two columns.
TEST(LinearTableEquationWordings, DecidesWhereTheValuesStandInTheColumns) {
  // The underscores after "Name" and after "Equation:" are blanks to write in; the one blank for
  // the equation asks for the whole of it, unlike separate blanks for slope and intercept. The
  // request also comes before the sentence that says where the values stand. With x = 0 in the
  // first row the intercept is its y-value, -4, and the step to -1 gives slope 3. The wrong y=3x+4
  // loses only the sign of the intercept and so is off by 8 at each row.
  expect_decided({
      {"Linear Functions \u2014 Practice B\nName ____________\n\nWrite a linear equation for the table. The x-values "
       "and y-values are listed in the two columns.\n\n x | y\n 0 | -4\n 1 | -1\n 2 | 2\n 3 | 5\n\nEquation: "
       "______________",
       R"("y=3x-4")", {R"("y=3x+4")"}},
  });
  // The same table as above, so the count of columns in the sentence is what should turn the
  // verdict. The text speaks of three columns while each row has two cells, and it is then unsure
  // which columns hold x and y. The answer is still y=3x-4, the line of the rows as written, so a
  // check that skipped the number word would pass it. Keeping this beside the decided case shows
  // how far that sentence may vary.
  expect_withdrawn({
      {"Write a linear equation for the table. The x-values and y-values are listed in the three columns.\n\n x | "
       "y\n 0 | -4\n 1 | -1\n 2 | 2\n 3 | 5",
       R"("y=3x-4")"},
  });
}

// The equation asked after the table as "y = ?"; a value of y asked so is
// not read.
TEST(LinearTableEquationWordings, DecidesWhereTheEquationIsAskedAsYEqualsQuestionMark) {
  // These rows state the verdict by name, so the right and the wrong answer to a text are two
  // rows, and "none" stands for no verdict. The first table skips x = 4, so its last step is (20 -
  // 12) / (5 - 3) = 4, the same slope as before. The wrong y=2x+5 meets (0, 5) and fails at x = 1
  // with 7 instead of 3. In the last text "y = ?" follows "When x = 4" and asks for the number -2
  // * 4 + 5 = -3, so the correct equation must not be passed.
  expect_generic({
      {"FRONT: Find the linear equation through these x-values and y-values.\n  x: 1 → y: 4\n  x: 2 → y: 8\n"
       "  x: 3 → y: 12\n  x: 5 → y: 20\nBACK: y = ?",
       R"("y=4x")", "pass"},
      {"FRONT: Find the linear equation through these x-values and y-values.\n  x: 1 → y: 4\n  x: 2 → y: 8\n"
       "  x: 3 → y: 12\n  x: 5 → y: 20\nBACK: y = ?",
       R"("y=4x+1")", "fail"},
      {"Find the linear equation through these x-values and y-values.\n  x: -1 → y: 7\n  x: 0 → y: 5\n"
       "  x: 1 → y: 3\ny = ?",
       R"("y=-2x+5")", "pass"},
      {"Find the linear equation through these x-values and y-values.\n  x: -1 → y: 7\n  x: 0 → y: 5\n"
       "  x: 1 → y: 3\ny = ?",
       R"("y=2x+5")", "fail"},
      {"Find the linear equation through these x-values and y-values.\n  x: -1 → y: 7\n  x: 0 → y: 5\n"
       "  x: 1 → y: 3\nWhen x = 4, y = ?",
       R"("y=-2x+5")", "none"},
  });
}

}  // namespace
}  // namespace pellrun::orchestrator
