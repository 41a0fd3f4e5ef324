// A displayed system of linear equations: the wordings its check decides in, and the words that leave it to the model verifier.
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

// A table of wordings that must get a verdict is usually followed by a table of near neighbours,
// where a changed word, sign or number means that no verdict may be given. The rows are plain
// data: problem text and answers go to the helpers from check_verdict.h, no test keeps state for
// another, and their order does not matter. This name reaches the helpers through the local
// wrapper below; tables that call the shared helpers directly leave it out.
constexpr std::string_view kCheck = "generic.linear_system_solution";

// One letter separates this wrapper from the imported expect_decided, which later tables call with
// the rows alone. Going through here also hands over kCheck, so the rows are tied to this check by
// name. A row holds the problem text, one answer that must pass and a list of answers that must
// fail.
void expect_decides(const std::vector<Decided>& rows) { testing::expect_decided(rows, kCheck); }

// The system in an array or listed (parted by commas, semicolons, lines, LaTeX row breaks, numbered or
// bulleted), solved by any method named, its values asked by blanks, by name or as the ordered pair.
TEST(LinearSystemSolutionWordings, DecidesAsTheSystemIsAskedAndWritten) {
  // Answers come as "x=2, y=1" text, as a list or as an object with keys; a bare list follows the
  // order of the blanks, so with y asked before x, ["-37", "12"] is right for 7x+y=47 and x-2y=86.
  // Two neighbouring rows pin the reading of "1.": before "2x + y = 7" it is a label, and the
  // wrong answer x=2.25, y=2.5 is what comes out if the next label makes "2.x - y = 2" into 2x - y
  // = 2. In "1.5x + 2y = 9" the same characters are a coefficient, since 1.5*2 + 2*3 = 9.
  expect_decides({
      {"Solve the system of equations $\\begin{array}{l} 2x+3y=7 \\\\ x-y=1 \\end{array}$",
       R"("x=2, y=1")", {R"("x=1, y=2")"}},
      {"Solve the system of equations $\\begin{array}{l} 2x+3y=7 \\\\ x-y=1 \\end{array}$ x = [ANS], y = [ANS]",
       R"("x=2, y=1")", {R"("x=1, y=2")"}},
      // A count said of the system that is its own.
      {"Solve the 3x3 linear system:\nx + y + z = 6\nx - y = 0\nz = 2", R"("x=2, y=2, z=2")", {R"("x=2, y=2, z=3")"}},
      {"Solve the system of equations in x, y and z:\nx + y + z = 6\nx - y = 0\nz = 2", R"("x=2, y=2, z=2")",
       {R"("x=2, y=2, z=3")"}},
      {"Solve the system of equations.\n(1) x + y = 4\n(2) -x + y = 2", R"("x=1, y=3")", {R"("x=3, y=1")"}},
      {"Find the values that satisfy both equations of the linear system: 3x+2y=16, x-y=2.", R"("x=4, y=2")",
       {R"("x=2, y=4")"}},
      // A dash right before an operand is its sign.
      {"Solve the system of equations:\n-x + y = 2\nx + y = 4",
       R"("x=1, y=3")", {R"("x=-1, y=3")"}},
      {"this linear system is killing me\n• 2x - 3y = 1\n• x + y = 3\nwhat are x and y?",
       R"("x=2, y=1")", {R"("x=1, y=2")"}},
      {"Solve the system of equations. 2x + y = 10; x = y + 2. What do x and y come out as?",
       R"("x=4, y=2")", {R"("x=2, y=4")"}},
      {"Apply Gaussian elimination to the equations below.\n[1] 5x - y = 14\n[2] x + 2y = 5",
       R"("x=3, y=1")", {R"("x=1, y=3")"}},
      {"Solve the system of equations:<br>\n4x + y = 6<br>\nx - 3y = 8",
       R"("x=2, y=-2")", {R"("x=-2, y=2")"}},
      {"Use the elimination method on this linear system: x + y = 7; x - y = 1.\nx = [ANS], y = [ANS]",
       R"("x=4, y=3")", {R"("x=3, y=4")"}},
      // LaTeX's row break parts the equations.
      {"Solve the system of equations 2x + y = 5 \\\\ x - y = 1.",
       R"("x=2, y=1")", {R"("x=1, y=2")"}},
      {"Solve the linear system:\n1) x + y = 4\n2) x - y = 0",
       R"("x=2, y=2")", {R"("x=4, y=0")"}},
      {"Solve the system of equations:\nx + y = 5\nx - y = 1\n(x, y) = ([ANS], [ANS])",
       R"(["3", "2"])", {R"(["2", "3"])"}},
      {"Solve the following system of equations for x, y and z.\nx + y + z = 9\nx - y + z = 3\n2x + y - z = 0",
       R"("x=1, y=3, z=5")", {R"("x=5, y=3, z=1")"}},
      {"Solve the system of equations:\n2a + b = 7\na - b = 2\na = [ANS], b = [ANS]",
       R"("a=3, b=1")", {R"("a=1, b=3")"}},
      {"Solve the system of equations: x+y=3,x-y=-1; x = [ANS], y = [ANS]",
       R"({"x":1,"y":2})", {R"({"x":2,"y":2})"}},
      {"Solve the system of equations $\\left\\{\\begin{array}{l} 7x+y=47 \\\\ x-2y=86 \\end{array}\\right.$ "
       "y = [ANS], x = [ANS]",
       R"(["-37", "12"])", {R"(["12", "-37"])"}},
      {"Solve the system of equations $\\left\\{\\begin{array}{l} 7x+y=47 \\\\ x-2y=86 \\end{array}\\right.$ "
       "Find y and x.",
       R"(["-37", "12"])", {R"(["-36", "12"])"}},
      {"Solve the system of equations: x+y=3, x-y=-1; x = [ANS], y = [ANS]",
       R"({"x":1,"y":2})", {R"({"x":2,"y":2})"}},
      {"Exercise 5.1\nSolve the system of equations using substitution:\ny = 3x - 5\n2x + y = 15",
       R"("x=4, y=7")", {R"("x=5, y=7")"}},
      {"Use Gaussian elimination to solve the system. Give your answer as x = [ANS], y = [ANS].\n$x - 3y = "
       "-7$\n$2x + y = 7$",
       R"("x=2, y=3")", {R"("x=3, y=2")"}},
      {"Solve the system of equations: $3x + 2y = 7$; $x + 4y = -1$. Express the solution as an ordered pair "
       "(x, y).",
       "[3, -1]", {"[4, -1]"}},
      {"What is the solution to the system of equations 2x + y = 5, x - y = 1?",
       R"("x=2, y=1")", {R"("x=3, y=1")"}},
      {"Solve the following system of equations:\n(1) 2x + y = 5\n(2) x - y = 1",
       R"("x=2, y=1")", {R"("x=3, y=1")"}},
      {"Solve the system of equations 2x + y = 5, x - y = 1 and find the values of x and y.",
       R"("x=2, y=1")", {R"("x=1, y=2")"}},
      {"Solve the system of equations 2x + y = 5, x - y = 1. Write your answer as an ordered pair.",
       "[2, 1]", {"[1, 2]"}},
      {"Apply Gaussian elimination to the system: 2x + 3y = 7, x - y = 1.\nFind its solution.",
       R"("x=2, y=1")", {R"("x=3, y=1")"}},
      {"Use Gaussian elimination to solve the linear system.\nR1: 2x + 3y = 7\nR2: x - y = 1",
       R"("x=2, y=1")", {R"("x=1, y=2")"}},
      {"Use any method to solve the linear system below.\n2x + 3y = 7\nx - y = 1\nEnter x: [ANS]\nEnter y: "
       "[ANS]",
       R"(["2","1"])", {R"(["3","1"])"}},
      {"system of equations!!\n x = 3y\n x + y = 16\nsolve for x and y",
       R"("x=12, y=4")", {R"("x=13, y=4")"}},
      {"Solve the system of equations with three unknowns:\n2x + y + z = 7\nx - y + 2z = 5\nx + y - z = 1",
       R"("x=2, y=1, z=2")", {R"("x=3, y=1, z=2")"}},
      {"Solve using elimination. The system of equations is 3x + 2y = 12 and x - 2y = -4.",
       R"("x=2, y=3")", {R"("x=3, y=3")"}},
      {"Find the solution of the system of equations 4x + 3y = 10, 2x - y = 0. Write it as an ordered pair "
       "(x, y).",
       R"("x=1, y=2")", {R"("x=2, y=2")"}},
      {"Solve the linear system given by\nx + 2y = 4\n3x - 4y = 2",
       R"("x=2, y=1")", {R"("x=3, y=1")"}},
      {"Solve the system of equations defined by x + 2y = 4 and 3x - 4y = 2.",
       R"("x=2, y=1")", {R"("x=1, y=2")"}},
      {"SIMULTANEOUS EQUATIONS\nLinear system practice\n\n6x + y = 20\nx + y = 5",
       R"("x=3, y=2")", {R"("x=4, y=2")"}},
      {"hey can u solve this system of equations for me: 2x + y = 7, x - y = 2. thx!",
       R"("x=3, y=1")", {R"("x=4, y=1")"}},
      {"The following is a linear system in x and y: x + y = 10, x - y = 4. What is the solution?",
       R"("x=7, y=3")", {R"("x=3, y=7")"}},
      {"Please use Gauss-Jordan elimination to solve the system below and give the ordered pair (x, y).\n2x - "
       "3y = -4\nx + y = 3",
       "[1, 2]", {"[2, 2]"}},
      {"How do I solve this system of equations? 2x + 3y = 12 and x - y = 1",
       R"("x=3, y=2")", {R"("x=4, y=2")"}},
      {"Find the values of x and y that satisfy the system of equations 2x + y = 9 and x - y = 3.",
       R"("x=4, y=1")", {R"("x=5, y=1")"}},
      {"Solve for x and y in the linear system 3x + 2y = 8, x + y = 3.",
       R"("x=2, y=1")", {R"("x=1, y=2")"}},
      {"Solve the system of equations and write the solution as (x, y): 5x + y = 11, x - y = 1.",
       "[2, 1]", {"[3, 1]"}},
      {"Solve the system of equations:\n2x + y = 5 (1)\nx - y = 1 (2)",
       R"("x=2, y=1")", {R"("x=3, y=1")"}},
      {"Solve the system of equations $\\left\\{\\begin{array}{l} x + y = 9 \\\\ x - y = 1 "
       "\\end{array}\\right.$ for x and y.",
       R"("x=5, y=4")", {R"("x=6, y=4")"}},
      {"Work out x and y from the system of equations: 2x + y = 11, x - y = 1.",
       R"("x=4, y=3")", {R"("x=5, y=3")"}},
      {"Kindly solve the system of equations and give the ordered pair (x, y):\nx + 3y = 7\n2x - y = 0",
       R"("x=1, y=2")", {R"("x=2, y=2")"}},
      {"Solve the given system of equations:\n2x + y = 8 ... (1)\nx - y = 1 ... (2)\nFind the value of x and "
       "the value of y.",
       R"("x=3, y=2")", {R"("x=4, y=2")"}},
      {"Solve the system of equations:\n1. 2x + y = 7\n2. x - y = 2",
       R"("x=3, y=1")", {R"("x=2.25, y=2.5")"}},
      {"Solve the system of equations:\n1.5x + 2y = 9\nx - 2y = -4",
       R"("x=2, y=3")", {R"("x=3, y=3")"}},
      {"Could someone please walk me through solving the system of equations 3x + y = 10, x - y = 2 "
       "simultaneously?",
       R"("x=3, y=1")", {R"("x=4, y=1")"}},
      {"Solve the system of equations {3x + y = 10, x - y = 2}.",
       R"("x=3, y=1")", {R"("x=1, y=3")"}},
  });
}

// Headings, labels, fields, courtesies and marks around the core are the frame's.
TEST(LinearSystemSolutionWordings, DecidesAmongTheTextAroundAProblem) {
  // Numbers in the surrounding text, such as "Question 3 (6 marks)", "23." or "Worksheet 5", must
  // stay out of the equations. The reverse holds for "Example" above "2x+3y=7": if the 2 went to
  // the heading, x+3y=7 with x-y=1 would give x=2.5, y=1.5 and the right answer x=2, y=1 would
  // fail. Blanks for a name, a date or a score stand beside the problem without counting as values
  // asked.
  expect_decides({
      // A heading's word on the line above an equation is no label of the
      // number that starts it ("Example\n2x+3y=7" is not "Example 2").
      {"Solve the linear system.\nExample\n2x+3y=7\nx-y=1", R"("x=2, y=1")", {R"("x=1, y=2")"}},
      {"Solve the system of equations.\nQuiz:\n2x+3y=7\nx-y=1", R"("x=2, y=1")", {R"("x=1, y=2")"}},
      {"FINAL EXAMINATION - LINEAR ALGEBRA              Question 3 (6 marks)\n\nUse Gaussian elimination to solve "
       "the linear system below. Show every row operation clearly.\n\n    x + y + z = 6\n    2x - y + z = 3\n    "
       "x + 2y - z = 2\n\nWrite your final answer on the line provided.  ____________________",
       R"("x=1, y=2, z=3")", {R"("x=2, y=1, z=3")"}},
      {"Elimination Practice  -  Worksheet 5\n\nSolve the system of equations by elimination. Fill in the blanks.\n\n"
       "    4x - 3y = -1\n    2x + y = 7\n\n    x = [ANS]        y = [ANS]",
       R"("x=2, y=3")", {R"("x=3, y=2")"}},
      {"Chapter 6 Review Exercises\n\n23. Solve the following system of equations for x and "
       "y.\n3x+2y=12\nx-y=-1",
       R"("x=2, y=3")", {R"("x=3, y=2")"}},
      {"Mathematics Advanced - Question 12 (c)\nUse the elimination method on this linear system: x + y = 7; "
       "x - y = 1.\nx = [ANS], y = [ANS]\n\nEND OF QUESTION",
       R"("x=4, y=3")", {R"("x=3, y=4")"}},
      {"Title: can't figure this out\n\nApply Gaussian elimination to the equations below.\n[1] 5x - y = "
       "14\n[2] x + 2y = 5\n\nAny help appreciated!",
       R"("x=3, y=1")", {R"("x=1, y=3")"}},
      {"Name: ____________  Date: _______\n\nthis linear system is killing me\n• 2x - 3y = 1\n• x + y = "
       "3\nwhat are x and y?\n\nScore: ____",
       R"("x=2, y=1")", {R"("x=1, y=2")"}},
      // A letter's blank after math that ends on '='.
      {"Could you show me how you would approach this linear system?\n\n5x - 2y = 1\n2x + 3y = 27\n\nx = [ANS], y = "
       "[ANS]",
       R"("x=3, y=7")", {R"("x=7, y=3")"}},
      {"Solve the system of equations\n\\[\n\\left\\{\\begin{array}{l}\n-x+4y=10\\\\\n3x+2y=-2\n\\end{array}\\right.\n\\]\n"
       "and enter $x = $ [ANS], $y = $ [ANS].",
       R"("x=-2, y=2")", {R"("x=2, y=-2")"}},
      // Checking the solution by putting it back into the equations.
      {"Example 3  Solve the system of equations using elimination.\n\n3x + 2y = 16\nx - y = 2\n\nCheck your "
       "solution by substituting it into both equations.",
       R"("x=4, y=2")", {R"("x=2, y=4")"}},
  });
}

// Arithmetic on the values, one value only, a condition, a correction, another unit, a second system, a system
// without one solution, a story: the solution is not the answer, or not surely.
TEST(LinearSystemSolutionWordings, LeavesWordsThatChangeTheSolutionToTheModelVerifier) {
  // Most rows offer the solution of the equations as printed, so a check that overlooked the extra
  // words would wrongly give a verdict. Read as bullets, "- 2x + y = 5" and "- x - y = 1" give
  // x=2, y=1; read as minus signs they give x=-2, y=1. A count must fit the system: "3x3" before
  // two equations withdraws, while the table of decided wordings takes it before three. In the
  // dependent system 2x+4y=8 is twice x+2y=4, so x=0, y=2 is just one solution of many.
  expect_withdrawn({
      // A list's "- " before a term may as well be its minus sign.
      {"Solve the system of equations:\n- 2x + y = 5\n- x - y = 1", R"("x=2, y=1")"},
      // A number or a bracket written on to an equation multiplies it, or subtracts from it.
      {"(5)x-y=1, 2x+3y=7. Solve the system of equations.", R"("x=2, y=1")"},
      // A card's "A: ???" under a system in a, b and c may ask for a alone.
      {"Use Gaussian elimination to solve\n a + b + c = 6\n 2a - b + c = 3\n a + 2b - c = 2\nA: ???", R"("a=1, b=2, c=3")"},
      {"5.x-y=1, 2x+3y=7. Solve the system of equations.", R"("x=2, y=1")"},
      {"Lesson 3-6 x-y=1, 2x+3y=7. Solve the system of equations.", R"("x=2, y=1")"},
      {"Lesson 3 A-B=1, 2A+3B=7. Solve the system of equations.", R"("A=2, B=1")"},
      // A count said of the system that is not its own.
      {"Solve the system of equations:\nx + y + z = 6\nx - y = 0\nz = 2\nWrite both values.", R"("x=2, y=2, z=2")"},
      {"Solve the 2x2 linear system:\nx + y + z = 6\nx - y = 0\nz = 2", R"("x=2, y=2, z=2")"},
      {"Solve the 3x3 linear system: 3x+2y=16, x-y=2.", R"("x=4, y=2")"},
      {"Solve the linear system of three equations: 3x+2y=16, x-y=2.", R"("x=4, y=2")"},
      {"Solve the system of equations in x and y:\nx + y + z = 6\nx - y = 0\nz = 2", R"("x=2, y=2, z=2")"},
      {"Solve the system of equations, giving the answer as an ordered pair:\nx + y + z = 6\nx - y = 0\nz = 2",
       R"("x=2, y=2, z=2")"},
      {"Linear Equations in Two Variables\nSolve the system of equations:\nx + y + z = 6\nx - y = 0\nz = 2",
       R"("x=2, y=2, z=2")"},
      {"Solve the system of equations:\nx + y + z = 6\nx - y = 0\nz = 2\nCheck your solution by substituting it back "
       "into both equations.", R"("x=2, y=2, z=2")"},
      // A number before one equation alone may multiply it.
      {"Q4. (2) x + y = 4 and -x + y = 2. Solve the system of equations.", R"("x=1, y=3")"},
      {"Solve the system of equations. (2) x + y = 4, -x + y = 2", R"("x=1, y=3")"},
      {"Lesson 3 A - B=1, 2A+3B=7. Solve the system of equations.", R"("A=2, B=1")"},
      {"Solve the system of equations below and give x + y.\n3x+2y=12\nx-y=-1", R"("x=2, y=3")"},
      {"Solve the system of equations and give only x.\n3x+2y=12\nx-y=-1", R"("x=2, y=3")"},
      {"Solve the system of equations. Fill in the blanks.\n3x+2y=12\nx-y=-1\nx + y = [ANS]", R"("x=2, y=3")"},
      {"Solve the system of equations where x and y are integers greater than five.\n3x+2y=12\nx-y=-1", R"("x=2, y=3")"},
      {"Solve the system of equations:\n3x+2y=12\nx-y=-1\nTypo: in the second equation the minus should be a "
       "plus.", R"("x=2, y=3")"},
      {"linear system, x and y are in hours but i need them in minutes:\n3x+2y=12\nx-y=-1", R"("x=2, y=3")"},
      {"Solve the system of equations.\n3x+2y=12\nx-y=-1\nCheck your solution by substituting it into both equations "
       "in minutes.",
       R"("x=2, y=3")"},
      {"Hi Coach,\n\nSolve this system of equations and then double each "
       "value.\n\n3x+2y=12\nx-y=-1\n\nThanks,\nAli", R"("x=2, y=3")"},
      {"Solve the system of equations:\n3x+2y=12\nx-y=-1\nThen solve it again with the second equation "
       "replaced by:\nx-y=4", R"("x=2, y=3")"},
      {"Solve the system of equations:\n3x+2y=12\nx-y=-1\nMy answer key swaps the two values; which one is "
       "printed wrong first?", R"("x=2, y=3")"},
      // The letters asked in one order and their blanks in another: which order a list follows is not known.
      {"Solve the system of equations for x and y:\nx + y = 5\nx - y = 1\ny = [ANS], x = [ANS]", R"(["3", "2"])"},
      // A dependent system has many solutions, an inconsistent one none.
      {"Side A: Solve the system of equations:\n2x+4y=8\nx+2y=4\nSide B: ???", R"("x=0, y=2")"},
      {"<p>Solve the linear system:<br>\nx+y=3<br>\nx+y=5</p>", R"("no solution")"},
      // Who solved the system is a story the template does not read.
      {"Mei used Gaussian elimination on this system. Find its solution.\n8x - 3y = 7\n2x + y = 7", R"({"x": 2, "y": 3})"},
      {"Solve the system of equations $\\left\\{\\begin{array}{l} 2x+3y=7 \\\\ x-y=1 \\end{array}\\right.$ "
       "Give 2x = [ANS] and 3y = [ANS]", R"({"x":2,"y":1})"},
      {"Solve the system of equations: 2x + 3y = 7, x - y = 1. Express the solution as an ordered pair (y, x).", "[2, 1]"},
      {"Solve the system of equations: 2x + 3y = 7, x - y = 1, and give x + y.", R"("x=2, y=1")"},
      {"For the school play, adult tickets cost $6 and student tickets cost $4. Solve the system of "
       "equations:\na + s = 150\n6a + 4s = 760", R"("a=80, s=70")"},
      {"Use Gaussian elimination.\nx + y = 10\nx - y = 4\nGive the ordered pair (y, x).", "[3, 7]"},
      {"Marcus, a student in Toronto, is solving a system of equations for his homework:\n3u + v = 11\nu - v "
       "= 1\nFind u + v = [ANS].", R"("u=3, v=2")"},
      {"The following is a linear system in x and y: x + y = 10, x - y = 4. What is the solution if x is "
       "negative?", R"("x=7, y=3")"},
      {"How do I solve this system of equations and find x + y? 2x + 3y = 12 and x - y = 1", R"("x=3, y=2")"},
      {"What values of x and y make both equations in this system of equations false? x + y = 5, x - y = 1", R"("x=3, y=2")"},
      {"Solve this system of equations, where one equation is already solved for x, and give x rounded to the "
       "nearest tenth:\nx = 2y + 1\n3x - 4y = 7", R"("x=5, y=2")"},
  });
}

// The kinds of instruction a system is given with: solving it by a method, being stuck on it, a question for the
// values that satisfy it or the ordered pair that solves it, the system named as a label; the values asked after
// it in any form (a question each, a blank with a question mark, "a and b?").
TEST(LinearSystemSolutionWordings, DecidesInEveryKindOfInstruction) {
  // The wrong answers are chosen to look close: the letters swapped, one value off by one, or a
  // sign turned. A swap can still satisfy part of a system, so one equation is not enough to judge
  // by. With x+y+z=6, 2x-y+z=3 and x+2y-z=2, the answer x=3, y=2, z=1 meets the first equation but
  // gives 6-2+1=5 in the second. "Gauss-Jordan" is written once with a hyphen and once with an en
  // dash, and both must be read.
  expect_decides({
      {"Find x and y from the system of equations 4x + y = 9 and 2x - y = 3.",
       "\"x=2, y=1\"", {"\"x=1, y=2\"", "\"x=2, y=-1\""}},
      {"Hi Professor,\nI keep getting a different answer for this linear system: x + 3y = 11 and 2x - y = "
       "1. What are x and y?\nThanks,\nAmir",
       "\"x=2, y=3\"", {"\"x=3, y=2\"", "\"x=2, y=4\""}},
      {"linear system pls: 2a + b = 7, a - b = 2. a and b?",
       "\"a=3, b=1\"", {"\"a=1, b=3\"", "\"a=3, b=2\""}},
      {"Using Gauss-Jordan elimination, solve for x, y and z:\nx + y + z = 6\n2x - y + z = 3\nx + 2y - z = "
       "2",
       "\"x=1, y=2, z=3\"", {"\"x=3, y=2, z=1\"", "\"x=1, y=3, z=2\""}},
      {"Use Gauss\u2013Jordan elimination to solve\nx + y + z = 6\n2x - y + z = 3\nx + 2y - z = 2",
       "\"x=1, y=2, z=3\"", {"\"x=3, y=2, z=1\""}},
      {"Could someone walk me through this system of equations?\n• 3x + 4y = 18\n• 5x - 2y = 4\nThanks!",
       "\"x=2, y=3\"", {"\"x=3, y=2\"", "\"x=2, y=2\""}},
      {"Given the system of equations x + 4y = 14, 3x - 2y = 0, find x and y.",
       "\"x=2, y=3\"", {"\"x=3, y=2\"", "\"x=2, y=4\""}},
      {"Consider the system of equations\n4x - y = 5\nx + y = 5\nSolve it.",
       "\"x=2, y=3\"", {"\"x=3, y=2\"", "\"x=2, y=2\""}},
      {"What values of x and y satisfy the system of equations 7x + y = 15 and x + y = 3?",
       "\"x=2, y=1\"", {"\"x=1, y=2\"", "\"x=2, y=2\""}},
      {"Find the ordered pair (x, y) that solves the system of equations 3x - y = 1 and x + y = 7.",
       "\"x=2, y=5\"", {"\"x=5, y=2\"", "\"x=2, y=4\""}},
      {"Solve the system of equations and check your solution.\nx + y = 9\nx - y = 5",
       "\"x=7, y=2\"", {"\"x=2, y=7\"", "\"x=7, y=3\""}},
      {"Gauss-Jordan elimination:\nx + y = 3\n2x - y = 0\nx = [ANS]\ny = [ANS]",
       "\"x=1, y=2\"", {"\"x=2, y=1\"", "\"x=1, y=1\""}},
      {"Using Cramer's rule, solve the system of equations 2x + 3y = 12 and 4x - y = 10.",
       "\"x=3, y=2\"", {"\"x=2, y=3\"", "\"x=3, y=3\""}},
      {"Solve the following system of equations for p and q.\n2p + 3q = 13\np - q = -1",
       "\"p=2, q=3\"", {"\"p=3, q=2\"", "\"p=2, q=2\""}},
      {"Solve the system of equations: x + y = 5, x - y = 3. x = ?, y = ?",
       "\"x=4, y=1\"", {"\"x=1, y=4\""}},
      {"Solve the system of equations.\nx + y = 5\nx - y = 3\nWhat is x? What is y?",
       "\"x=4, y=1\"", {"\"x=1, y=4\""}},
      {"Solve the system of equations for the unknowns x and y:\nx + y = 5\nx - y = 3",
       "\"x=4, y=1\"", {"\"x=1, y=4\""}},
      {"How do I solve this with Gaussian elimination?\n\n  x + y + z = 6\n  2x - y + 3z = 9\n  x + 2y - z "
       "= 2",
       "\"x=1, y=2, z=3\"", {"\"x=3, y=2, z=1\""}},
      {"gauss elimination on these two:\ns - t = 1\n2s + 3t = 12\n??",
       "\"s=3, t=2\"", {"\"s=2, t=3\""}},
  });
}

// A question of yes or no, arithmetic on the values, a single letter, an equation left out, letters swapped,
// another number system, a bullet's dash before an equation: the solution is not the answer, or not surely.
TEST(LinearSystemSolutionWordings, LeavesAnotherQuestionOrAnotherSystemToTheModelVerifier) {
  // Small additions are enough to withdraw, and many come after a sentence that would be decided
  // without them. Correcting the second equation to x - y = 1 moves the solution from x=4, y=1 to
  // x=3, y=2. Bullets are doubtful here too: "- 5x + 2y = 16" with "- x - y = -1" gives x=2, y=3
  // as a list but x=-2, y=3 with minus signs. Yes-or-no questions withdraw although the system
  // itself has one clear solution.
  expect_withdrawn({
      {"Solve the system of equations 2x + y = 8, x - y = 1 and give x + y.",
       "\"x=3, y=2\""},
      {"Solve the system of equations 2x + y = 8, x - y = 1, then double each value.",
       "\"x=3, y=2\""},
      {"hey can someone help me with this system of equations\n- 5x + 2y = 16\n- x - y = -1\nwhat are x and "
       "y",
       "\"x=2, y=3\""},
      {"Solve the linear system x + y = 5, x - y = 3, where x is measured in hundreds.",
       "\"x=4, y=1\""},
      {"Solve the system of equations x + y = 5 and x - y = 3. Actually the second equation should be x - y "
       "= 1.",
       "\"x=4, y=1\""},
      {"Solve the system of equations 3x + y = 10, x + 2y = 5, swapping x and y in the answer.",
       "\"x=3, y=1\""},
      {"How do I solve this system of equations for x and y? x + y = 5, x - y = 3. Then give x + y.",
       "\"x=4, y=1\""},
      {"Solve the linear system x + y = 5, x - y = 3 for x.",
       "\"x=4, y=1\""},
      {"What is the solution to the system of equations x + y = 5 and x - y = 3 in the first quadrant?",
       "\"x=4, y=1\""},
      {"Solve this system of equations using Cramer's rule and give the determinant: x + y = 5, x - y = 3",
       "\"x=4, y=1\""},
      {"Does the system of equations x + y = 5, x - y = 3 have a solution?",
       "\"x=4, y=1\""},
      {"Is the linear system x + y = 5, x - y = 3 consistent?",
       "\"x=4, y=1\""},
      {"Solve the system of equations x + y = 5, x - y = 3 and double x.",
       "\"x=4, y=1\""},
      {"Solve the first equation of the system of equations: x + y = 5, x - y = 3.",
       "\"x=4, y=1\""},
      {"gauss elimination on these two, but swap x and y:\nx + y = 5\nx - y = 3",
       "\"x=4, y=1\""},
      {"linear system pls: x + y = 5, x - y = 3. x - y?",
       "\"x=4, y=1\""},
      {"Solve the system of equations:\n- x + y = 5\n- x - y = 3",
       "\"x=4, y=1\""},
      {"Solve the linear system over the integers mod 7: x + y = 5, x - y = 3",
       "\"x=4, y=1\""},
  });
}

// The solution asked around its anchors, the system named and the system, in any style: a speaker's turns, a
// quiz app's blanks, HTML, a text message, a question before the system, equations labelled or bulleted, the
// letters asked one at a time.
TEST(LinearSystemSolutionWordings, DecidesWithItsAnchorsInAnyStyle) {
  expect_decides({
      {"Tutor: solve this system of equations:\n2x + y = 8\nx - y = 1\nStudent: ok",
       "\"x=3, y=2\"", {"\"x=2, y=3\"", "\"x=3, y=1\""}},
      {"Solve the system of equations.\n3x + y = 10\nx + y = 4\nx = ____  y = ____",
       "\"x=3, y=1\"", {"\"x=1, y=3\"", "\"x=3, y=2\""}},
      {"Solve the system of equations .\n2x + 3y = 12\nx - y = 1 .",
       "\"x=3, y=2\"", {"\"x=2, y=3\"", "\"x=3, y=3\""}},
      {"solve linear system for me: x+y=7, x-y=3\nthx",
       "\"x=5, y=2\"", {"\"x=2, y=5\"", "\"x=5, y=3\""}},
      {"system of equations: 2a + b = 5; a - b = 1\na, b?",
       "\"a=2, b=1\"", {"\"a=1, b=2\"", "\"a=2, b=2\""}},
      {"Solve the following system of equations for x and y, showing all working.\n\n5x + 2y = 1\n3x - y = "
       "5",
       "\"x=1, y=-2\"", {"\"x=-2, y=1\"", "\"x=1, y=2\""}},
      {"What is the solution of the system of equations below?\n4x - 3y = 6\n2x + y = 8",
       "\"x=3, y=2\"", {"\"x=2, y=3\"", "\"x=3, y=1\""}},
      {"System of equations:\nx + y + z = 6\nx - y = -1\ny + z = 5\nSolve.",
       "\"x=1, y=2, z=3\"", {"\"x=3, y=2, z=1\"", "\"x=1, y=2, z=4\""}},
      {"Solve the linear system: x + y = 12, x - y = 2\n(x, y) = (___, ___)",
       "\"x=7, y=5\"", {"\"x=5, y=7\"", "\"x=7, y=6\""}},
      {"Apply Gauss elimination to the system\nx + y + z = 6\n2x - y + z = 3\nx + 2y - z = 2",
       "\"x=1, y=2, z=3\"", {"\"x=3, y=2, z=1\"", "\"x=1, y=2, z=4\""}},
      {"Using Gaussian elimination, find x, y and z:\nx + y + z = 2\nx - y + z = 0\nx + y - z = 4",
       "\"x=2, y=1, z=-1\"", {"\"x=-1, y=1, z=2\"", "\"x=2, y=1, z=1\""}},
      {"ugh linear system again\n5p + q = 13\np + q = 5\nwhat are p and q",
       "\"p=2, q=3\"", {"\"p=3, q=2\"", "\"p=2, q=4\""}},
      {"Determine the unique solution of the system of equations: 2x - 5y = -1, x + y = 3",
       "\"x=2, y=1\"", {"\"x=1, y=2\"", "\"x=2, y=2\""}},
      {"Q: Solve the linear system.\n7x + 3y = 17\n2x - y = 3\nA: x = [ANS], y = [ANS]",
       "\"x=2, y=1\"", {"\"x=1, y=2\"", "\"x=2, y=2\""}},
      {"Solve the system of equations by elimination.\n\\[\\begin{cases}\nx + 4y = 9 \\\\\n2x - y = 0\n"
       "\\end{cases}\\]",
       "\"x=1, y=2\"", {"\"x=2, y=1\"", "\"x=1, y=3\""}},
      {"Linear system (two equations):\n6x - y = 4\n2x + y = 4\nGive x and y.",
       "\"x=1, y=2\"", {"\"x=2, y=1\"", "\"x=1, y=1\""}},
      {"Solve the simultaneous equations below, which form a linear system.\n4u + v = 9\nu - v = 1",
       "\"u=2, v=1\"", {"\"u=1, v=2\"", "\"u=2, v=2\""}},
      {"<p>Solve the system of equations:</p>\n<p>x + y = 9</p>\n<p>x - 2y = 3</p>",
       "\"x=7, y=2\"", {"\"x=2, y=7\"", "\"x=7, y=3\""}},
      {"Solve please this system of equations:\nx + 2y = 8\n3x - y = 3",
       "\"x=2, y=3\"", {"\"x=3, y=2\"", "\"x=2, y=4\""}},
      {"SOLVE THE SYSTEM OF EQUATIONS:\n3X + Y = 7\nX - Y = 1",
       "\"x=2, y=1\"", {"\"x=1, y=2\"", "\"x=2, y=2\""}},
      {"Solve the system of equations using the substitution method.\ny = 3x\nx + y = 8",
       "\"x=2, y=6\"", {"\"x=6, y=2\"", "\"x=2, y=5\""}},
      {"Linear system:\n2x + 3y = 8\n3x + 2y = 7\nWhat is x? What is y?",
       "\"x=1, y=2\"", {"\"x=2, y=1\"", "\"x=1, y=3\""}},
      {"Hello, I am stuck on this linear system:\nx + 2y = 5\n3x - y = 1\nWhat are x and y?",
       "\"x=1, y=2\"", {"\"x=2, y=1\"", "\"x=1, y=3\""}},
      {"Stuck on this Gaussian elimination problem\n\nx - 2y = -1\n3x + y = 11\n\nWhat do x and y equal?",
       "\"x=3, y=2\"", {"\"x=2, y=3\"", "\"x=3, y=1\""}},
  });
}

// Questions built of the words the core admits that ask something else: one value, yes or no, a second system,
// a blank for one letter, arithmetic on the values, a dash before an equation taken for a minus.
TEST(LinearSystemSolutionWordings, LeavesOtherQuestionsOfItsOwnWordsToTheModelVerifier) {
  // Nearly the same two equations serve the whole table and x=4, y=1 is the answer offered
  // throughout, so the verdict turns on the words around them. A dash taken for a sign is the
  // sharpest case: "– x + y = 5" read as -x + y = 5 contradicts x - y = 3, since adding them gives
  // 0 = 8. Asking for z withdraws because the system has no z, and a blank for x alone asks for
  // less than the solution.
  expect_withdrawn({
      {"What is x? Solve the system of equations x + y = 5, x - y = 3.",
       "\"x=4, y=1\""},
      {"Solve the system of equations:\nx + y = 5\nx - y = 3\nWhat is x?",
       "\"x=4, y=1\""},
      {"Solve the system of equations:\nx + y = 5\nx - y = 3\nGive x + y.",
       "\"x=4, y=1\""},
      {"Solve each system of equations:\nx + y = 5\nx - y = 3\nand\nx + y = 7\nx - y = 1",
       "\"x=4, y=1\""},
      {"Teacher: Here is a system of equations.\nTeacher: x + y = 5\nTeacher: x - y = 3\nStudent: Do x and "
       "y have to be integers?",
       "\"x=4, y=1\""},
      {"Using Gaussian elimination, solve the following linear system, giving x only.\nx + y = 5\nx - y = 3",
       "\"x=4, y=1\""},
      {"Is x = 4, y = 1 the solution of the system of equations x + y = 5, x - y = 3?",
       "\"x=4, y=1\""},
      {"Does the linear system x + y = 5, x - y = 3 have a unique solution?",
       "\"x=4, y=1\""},
      {"Solve the system of equations and enter the ordered pair (y, x).\nx + y = 5\nx - y = 3",
       "\"x=4, y=1\""},
      {"Solve the system of equations for x and y.\nx + y = 5\nx - y = 3\n(y, x) = ([ANS], [ANS])",
       "\"x=4, y=1\""},
      {"linear system:\nx + y = 5\nx - y = 3\nwhat do x and y come out as, in cents?",
       "\"x=4, y=1\""},
      {"Solve the system of equations:\nx + y = 5\nx - y = 3\nx = [ANS]",
       "\"x=4, y=1\""},
      {"Solve the system of equations: x + y = 5, x - y = 3, and find 2x.",
       "\"x=4, y=1\""},
      {"Solve the system of equations given that x = 2y:\nx + y = 5\nx - y = 3",
       "\"x=4, y=1\""},
      {"Here is a system of equations: x + y = 5, x - y = 3. Which equation has x = 4?",
       "\"x=4, y=1\""},
      {"Let's solve the linear system x + y = 5, x - y = 3 in the integers mod 5.",
       "\"x=4, y=1\""},
      {"What values of x and y solve the linear system below, rounded?\nx + y = 5\nx - y = 3",
       "\"x=4, y=1\""},
      {"gauss-jordan pls\nx + y = 5\nx - y = 3\nthen x times y",
       "\"x=4, y=1\""},
      {"Solve the system of equations. What is y? What is z?\nx + y = 5\nx - y = 3",
       "\"x=4, y=1\""},
      {"Solve the system of equations – x + y = 5, x - y = 3",
       "\"x=4, y=1\""},
      {"Solve the linear system and give the answer as the ordered pair (y, x).\nx + y = 5\nx - y = 3",
       "\"x=4, y=1\""},
      {"Solve the system of equations x + y = 5, x - y = 3 using x = 4.",
       "\"x=4, y=1\""},
      {"Solve the system of equations x + y = 5 and x - y = 3 for x and y, and then solve for x + y.",
       "\"x=4, y=1\""},
      {"Stuck on this problem: which system of equations has x = 4, y = 1? x + y = 5, x - y = 3",
       "\"x=4, y=1\""},
      {"Solve the linear system — - x + y = 5; x - y = 3",
       "\"x=4, y=1\""},
  });
}

// A markdown table of equations, numbered equations named by their numbers, "we have", a method not needed.
TEST(LinearSystemSolutionWordings, DecidesOnEquationsTabledOrNumberedAndNamedByTheirNumbers) {
  // These rows go straight to the shared helper without the check's name. The table row needs its
  // header and ruling lines skipped, and its bars kept out of the equations. In "(1) and (2)" the
  // direction names exactly the equations that are listed, so nothing is left out. A semicolon
  // stands both after "equations" and between the equations, and the first must not be taken for
  // an empty equation.
  expect_decided({
      // plain lines
      {"Solve the system of equations:\n2x + y = 5\nx - y = 1",
       R"("x=2, y=1")", {R"("x=1, y=2")", R"("x=2, y=2")"}},
      // markdown table
      {"| equations |\n|---|\n| x + y = 7 |\n| x - y = 3 |\n\nSolve this linear system for x and y.",
       R"("x=5, y=2")", {R"("x=2, y=5")", R"("x=5, y=3")"}},
      // we are given
      {"We are given a linear system:\n2x + 3y = 12\nx + y = 5\nWhat are x and y?",
       R"("x=3, y=2")", {R"("x=2, y=3")", R"("x=3, y=3")"}},
      // labels
      {"(1) x + y = 4\n(2) 2x - y = 5\nSolve the system of equations (1) and (2).",
       R"("x=3, y=1")", {R"("x=1, y=3")", R"("x=3, y=2")"}},
      // method
      {"Solve the linear system by substitution:\nx = 2y\nx + y = 9",
       R"("x=6, y=3")", {R"("x=3, y=6")", R"("x=6, y=4")"}},
      // semicolons
      {"Solve the system of equations; x + y = 10; x - y = 4",
       R"("x=7, y=3")", {R"("x=3, y=7")", R"("x=7, y=4")"}},
      // other letters
      {"Solve the system of equations for p and q.\np + q = 9\np - q = 1",
       R"("p=5, q=4")", {R"("p=4, q=5")", R"("p=5, q=5")"}},
  });
}

// A row set aside, numbers that name other equations, a value changed or another quantity asked.
TEST(LinearSystemSolutionWordings, WithdrawsOnEquationsLeftOutOrNamedAmiss) {
  // Set beside the table before it, these rows keep the layout and change what is to be solved.
  // With the third row marked to be ignored, x=1, y=-2 solves 7x+2y=3 and 3x+y=1 but gives -1
  // where x+y=9 stands, so using all three would reject the answer meant. The choice of [1] and
  // [2] from three withdraws even though x=4, y=-2 also meets x+y=2. Doubling [2] withdraws too,
  // although doubling both sides would leave the solution as it is.
  expect_withdrawn({
      // sum asked
      {"We have a linear system:\n-x + 4y = 6\n3x + 2y = 10\nWhat is x + y?",
       R"("x=2, y=2")"},
      // row ignored
      {"| equation |\n|---|\n| 7x + 2y = 3 |\n| 3x + y = 1 |\n| x + y = 9 (ignore this one) |\n\nSolve this "
       "linear system for x and y.",
       R"("x=1, y=-2")"},
      // note column
      {"| equation | note |\n|---|---|\n| 7x + 2y = 3 | |\n| 3x + y = 1 | typo |\n\nSolve this linear system "
       "for x and y.",
       R"("x=1, y=-2")"},
      // subset
      {"[1] x + 2y = 0\n[2] 3x - y = 14\n[3] x + y = 2\nSolve the system of equations [1] and [2].",
       R"("x=4, y=-2")"},
      // wrong ref
      {"[1] x + 2y = 0\n[2] 3x - y = 14\nSolve the system of equations [1] and [3].",
       R"("x=4, y=-2")"},
      // changed
      {"[1] x + 2y = 0\n[2] 3x - y = 14\nSolve the system of equations [1] and [2] after doubling [2].",
       R"("x=4, y=-2")"},
      // rounded
      {"linear system, no matrices needed, but round x to the nearest whole:\n9x + y = 20\nx + y = 4",
       R"("x=2, y=2")"},
      // typo
      {"We have a linear system with a typo in it:\n-x + 4y = 6\n3x + 2y = 10\nWhat are x and y?",
       R"("x=2, y=2")"},
      // changed value
      {"We have a linear system:\n-x + 4y = 6\n3x + 2y = 10\nWhat are x and y when the first right side is 7?",
       R"("x=2, y=2")"},
      // one letter
      {"(1) x + y = 4\n(2) 2x - y = 5\nSolve the system of equations (2) and (1) for y only.",
       R"("x=3, y=1")"},
  });
}

// The system given, tabled or braced, a method named or not needed, the values reported.
TEST(LinearSystemSolutionWordings, DecidesOnTheSystemGivenOrTabledAndItsValuesReported) {
  // Text after the equations must be read as well as text before them: "and report x and y" closes
  // a sentence that the indented system interrupts. "No calculator needed" holds no value and must
  // not hide the two equations that follow its colon. The curly brackets in "{x + y = 10, x - y =
  // 2}" enclose the system without joining the first or last equation. Naming (1) and (2) is
  // accepted because both listed equations are named.
  expect_decided({
      // eq table
      {"| eq |\n|---|\n| 2x + y = 7 |\n| x - y = 2 |\nSolve the system of equations.",
       R"("x=3, y=1")", {R"("x=1, y=3")", R"("x=3, y=2")"}},
      // we have this
      {"We have this system of equations:\n3x + y = 11\nx + y = 5\nFind x and y.",
       R"("x=3, y=2")", {R"("x=2, y=3")", R"("x=3, y=3")"}},
      // paren refs
      {"(1) 2x - y = 1\n(2) x + y = 5\nSolve the linear system (1) and (2) for x and y.",
       R"("x=2, y=3")", {R"("x=3, y=2")", R"("x=2, y=2")"}},
      // no calculator
      {"Solve the linear system, no calculator needed:\nx + 2y = 8\nx - y = 2",
       R"("x=4, y=2")", {R"("x=2, y=4")", R"("x=4, y=3")"}},
      // indented, report
      {"Solve the system of equations\n\n  3x + 2y = 16\n  x - 2y = 0\n\nand report x and y.",
       R"("x=4, y=2")", {R"("x=2, y=4")", R"("x=4, y=3")"}},
      // braces
      {"Solve the system of equations {x + y = 10, x - y = 2}.",
       R"("x=6, y=4")", {R"("x=4, y=6")", R"("x=6, y=5")"}},
      // via elimination
      {"Solve via elimination: the linear system 2a + b = 5, a - b = 1.",
       R"("a=2, b=1")", {R"("a=1, b=2")", R"("a=2, b=2")"}},
      // is given
      {"The following linear system is given:\n5x - y = 9\nx + y = 3\nDetermine x and y.",
       R"("x=2, y=1")", {R"("x=1, y=2")", R"("x=2, y=2")"}},
  });
}

// Another value reported, or the values rounded.
TEST(LinearSystemSolutionWordings, WithdrawsOnAnotherValueReported) {
  // The frame is the indented one that the table before it decides, with the last words alone
  // changed. For 3x + 2y = 16 and x - 2y = 0 the values are x=4, y=2, but "report x + y" asks for
  // 6. "Rounded" withdraws even where the values are whole numbers, because the word asks for
  // something other than the exact solution.
  expect_withdrawn({
      // report sum
      {"Solve the system of equations\n\n  3x + 2y = 16\n  x - 2y = 0\n\nand report x + y.",
       R"("x=4, y=2")"},
      // report rounded
      {"Solve the system of equations\n\n  3x + 2y = 16\n  x - 2y = 0\n\nand report x and y rounded.",
       R"("x=4, y=2")"},
  });
}

// A dash before an equation that may be a minus, equations aligned at their signs.
TEST(LinearSystemSolutionWordings, WithdrawsOnEquationsWhoseDashOrAlignmentMayChangeThem) {
  // With the dashes as list marks the first system gives x=2, y=1; as minus signs, -2x + y = 5 and
  // -x - y = 1 give x=-2, y=1. Both are proper systems, so the text alone cannot settle it. In the
  // aligned block a "&" stands inside each equation, just before its equals sign, which the array
  // and cases layouts decided elsewhere do not have.
  expect_withdrawn({
      // dash may be minus
      {"**Solve the linear system:**\n- 2x + y = 5\n- x - y = 1",
       R"("x=2, y=1")"},
      // aligned
      {"Solve the system of equations\n\\begin{align} 2x + y &= 5 \\\\ x - y &= 1 \\end{align}",
       R"("x=2, y=1")"},
  });
}

// Equations numbered in brackets, in words or in numerals; the one solution said.
TEST(LinearSystemSolutionWordings, DecidesOnEquationsNumberedInWordsOrNumerals) {
  // The numbering may stand in a word, a bracket or a Roman numeral, and none of it may enter the
  // equation: "I. 2x + y = 5" still has 2 as the coefficient of x and no further letter. The last
  // row states that there is one solution and then asks for it, so it is decided, while asking
  // whether the system has a unique solution is a yes-or-no question and withdraws.
  expect_decided({
      // equations numbered in brackets
      {"Solve the system of equations:\nEquation (1): 2x + y = 5\nEquation (2): x - y = 1",
       R"("x=2, y=1")", {R"("x=1, y=2")", R"("x=2, y=2")"}},
      // first and second equation
      {"Solve the system of equations:\nFirst equation: 2x + y = 5\nSecond equation: x - y = 1",
       R"("x=2, y=1")", {R"("x=1, y=2")", R"("x=2, y=2")"}},
      // roman numbers
      {"Solve the system of equations:\nI. 2x + y = 5\nII. x - y = 1",
       R"("x=2, y=1")", {R"("x=1, y=2")", R"("x=2, y=2")"}},
      // one solution said
      {"The linear system 2x + y = 5, x - y = 1 has one solution. Find it.",
       R"("x=2, y=1")", {R"("x=1, y=2")", R"("x=2, y=2")"}},
  });
}

// The values' blanks with their letters after them, bulleted, or in a
// table under their letters; a dash that may be a minus, or a table whose
// letters and blanks differ, withdraws.
TEST(LinearSystemSolutionWordings, DecidesOnBlanksLabelledAfterBulletedOrTabled) {
  // The answers are bare lists, so the letters beside the blanks have to give the order. In the
  // first row the letter follows its blank, in the second each blank has a bullet, and in the
  // third the letters are column heads. All three put x before y, so ["2","1"] is right and
  // ["1","2"] must fail, as 2*1 + 2 = 4 and not 5.
  expect_decided({
      {"Solve the system of equations 2x + y = 5 and x - y = 1.\n[ANS] (x), [ANS] (y)", R"(["2","1"])",
       {R"(["1","2"])", R"(["2","2"])"}},
      {"Solve the system of equations 2x + y = 5 and x - y = 1.\n- x = [ANS]\n- y = [ANS]", R"(["2","1"])",
       {R"(["1","2"])", R"(["2","2"])"}},
      {"Solve the system of equations 2x + y = 5 and x - y = 1.\n| x | y |\n|---|---|\n| [ANS] | [ANS] |",
       R"(["2","1"])", {R"(["1","2"])", R"(["2","2"])"}},
  });
  // A dash on both blank lines is a list, but a dash on the y line alone may ask for -y, which
  // would be -1 instead of 1. Written in running text, "-x = [ANS]" asks for -2. In the table
  // three letters head two blanks, so it is not certain which value each blank is for.
  expect_withdrawn({
      {"Solve the system of equations 2x + y = 5 and x - y = 1.\nx = [ANS]\n- y = [ANS]", R"(["2","1"])"},
      {"Solve the system of equations 2x + y = 5 and x - y = 1.\n| x | y | z |\n|---|---|\n| [ANS] | [ANS] |",
       R"(["2","1"])"},
      {"Solve the system of equations 2x + y = 5 and x - y = 1. Find -x = [ANS], y = [ANS]", R"(["2","1"])"},
  });
}

// The asker speaks of the work in progress and makes no direct request. Such an opening counts as
// asking for the full solution when nothing else is asked, even though neither row says "find x
// and y".
TEST(LinearSystemSolutionWordings, DecidesWhereTheAskerIsTryingOrWorkingOnIt) {
  // In the first row the equations follow on the same line, parted by a semicolon; in the second
  // they stand on lines of their own. The swapped answers fail on the numbers: x=1, y=3 gives 3*1
  // + 3 = 6 against 10, and x=2, y=3 gives 2*2 + 3*3 = 13 against 12.
  expect_decided({
      // "Trying to solve", "I'm working on" before the system.
      {"Trying to solve this system of equations: 3x + y = 10; x - y = 2",
       "\"x=3, y=1\"",
       {"\"x=1, y=3\""}},
      {"I'm working on this system of equations:\n2x + 3y = 12\nx - y = 1",
       "\"x=3, y=2\"",
       {"\"x=2, y=3\""}},
  });
}

// The same openings stand here with one more demand, which shows that "trying to solve" does not
// settle the question by itself. The rest of the sentence has to be read before a verdict is
// given.
TEST(LinearSystemSolutionWordings, WithdrawsWhereTheAskerTriesSomethingElse) {
  // For 2x + y = 7 and x - y = 2 the values are x=3, y=1, but the first row wants their sum, 4,
  // and the last wants 2x, which is 6. Changing the 8 to 9 in x + 2y = 8 turns x from 2 into 15/7,
  // so an answer that solves the printed equations would not solve the ones meant.
  expect_withdrawn({
      // Another value asked, a changed equation, a third equation.
      {"Trying to solve this system of equations: 2x + y = 7; x - y = 2. What is x + y?",
       "\"x=3, y=1\""},
      {"I'm trying to solve the system of equations x + 2y = 8 and 3x - y = 3 after changing the 8 to 9.",
       "\"x=2, y=3\""},
      {"I'm working on the system 2x + y = 7; x - y = 2 and I am trying to find 2x.",
       "\"x=3, y=1\""},
  });
}

// Words about a teacher or about haste sit next to the request and carry no condition on the
// values. They are let through as long as the request itself still asks for the whole solution.
TEST(LinearSystemSolutionWordings, DecidesWhereTheAskerSaysWhoWantsItSolved) {
  // "asap" stands between the name of the system and its colon, so the letters in it must not be
  // taken for unknowns. The wrong answer in that row meets one equation, as 1 + 2 = 3, and fails
  // the other, as 2*1 + 2 = 4 and not 5; both equations have to be tried.
  expect_decided({
      // "My teacher wants us to solve", "asap".
      {"My teacher wants us to solve this system of equations: x + y = 6 and x - y = 2. Find x and y.",
       "\"x=4, y=2\"",
       {"\"x=2, y=4\""}},
      {"solve the system of equations asap: 2x + y = 5, x + y = 3",
       "\"x=2, y=1\"",
       {"\"x=1, y=2\""}},
  });
}

// Who set the problem does not matter here, but what that person wants or says about the values
// does. These rows keep the teacher or add a book and change the question.
TEST(LinearSystemSolutionWordings, WithdrawsWhereTheAskerSaysMoreOfTheSystem) {
  // In the first row the teacher wants x + y, which is 6, not the pair x=4, y=2. In the second the
  // book's x = 1 disagrees with the solution x=4; whether it is a remark, a condition or a mistake
  // cannot be told from the words, so no verdict is given.
  expect_withdrawn({
      // Another value asked, a value given.
      {"My teacher gave us this system of equations: x + y = 6 and x - y = 2, and wants x + y.",
       "\"x=4, y=2\""},
      {"Our book says x = 1. I'm trying to solve the system of equations x + y = 6 and x - y = 2.",
       "\"x=4, y=2\""},
  });
}

// A full stop after a number is easily confused with a decimal point or the end of the problem.
// Here the label that follows shows that another equation of the same system is coming.
TEST(LinearSystemSolutionWordings, DecidesForLabelledEquationsEndedByAStop) {
  // The stop after "x + 5y = 7" ends that equation, and "Equation 2:" opens the next; the digits
  // in the labels belong to neither. Both equations are needed for the verdict: x=2, y=1 gives 2 +
  // 5 = 7 and 4 - 1 = 3, while the swapped pair gives 1 + 10 = 11 in the first.
  expect_decided({
      // "Equation 1: ... . Equation 2: ... ."
      {"Solve the system of equations. Equation 1: x + 5y = 7. Equation 2: 2x - y = 3.",
       "\"x=2, y=1\"",
       {"\"x=1, y=2\""}},
  });
}

// The labelled form is accepted when the text ends with its equations. Without labels, or with a
// further sentence about an equation or the values, the check has to step back.
TEST(LinearSystemSolutionWordings, WithdrawsWhereAStopPartsEquationsWithoutALabelOrALabelSaysMore) {
  // In "x + 5y = 7. 2x - y = 3." nothing but a stop and a space parts the 7 from the 2, and no
  // label confirms that a new equation begins. The other rows have the labels, but a later
  // sentence reports a typo, drops an equation or asks for x + y, which is 3 here. Each text has
  // to be read to its end before the equations are trusted as the question.
  expect_withdrawn({
      // A stop between equations with no label after it; an equation said wrong or dropped; another value asked.
      {"Solve the system of equations x + 5y = 7. 2x - y = 3.",
       "\"x=2, y=1\""},
      {"Solve the system of equations. Equation 1: x + 5y = 7. Equation 2: 2x - y = 3. Equation 1 has a "
       "typo.",
       "\"x=2, y=1\""},
      {"Solve the system of equations. Equation 1: x + 5y = 7. Equation 2: 2x - y = 3. Drop equation 1.",
       "\"x=2, y=1\""},
      {"Solve the system of equations. Equation 1: x + 5y = 7. Equation 2: 2x - y = 3. Find x + y.",
       "\"x=2, y=1\""},
  });
}

// "Both", "all", "each" and "every" are alike here, because the solution is by definition the
// point where every equation is true. The row with 2x - y = 3 and x + y = 6 has x=3, y=3, so
// swapping the letters would give the same right answer; its wrong answer is x=4, y=3 instead.
// Anyone adding a row with equal values must also avoid a plain swap as the wrong answer.
TEST(LinearSystemSolutionWordings, DecidesWhereEveryEquationIsToHold) {
  // "satisfy both equations", "satisfy all equations of", "make both
  // equations ... true", "make the system ... hold", "so that all the
  // equations ... hold".
  expect_decided({
      {"Find x and y that satisfy both equations of the linear system: 2x + y = 7, x - y = -1",
       "\"x=2, y=3\"",
       {"\"x=3, y=2\""}},
      {"Which x and y satisfy all equations of the system of equations?\nx + 2y = 8\n3x - y = 3",
       "\"x=2, y=3\"",
       {"\"x=3, y=2\""}},
      {"Which values of x and y make both equations of this linear system true?\n4x + y = 9\nx - y = 1",
       "\"x=2, y=1\"",
       {"\"x=1, y=2\""}},
      {"Find the values of x and y that make the system of equations below hold.\n5x - 2y = 1\nx + y = 3",
       "\"x=1, y=2\"",
       {"\"x=2, y=1\""}},
      {"Find x and y that satisfy each equation of the linear system: x + y = 5, x - y = 1",
       "\"x=3, y=2\"",
       {"\"x=2, y=3\""}},
      {"Determine x and y so that all the equations of this system of equations hold:\n2x + 3y = 12\nx - y = 1",
       "\"x=3, y=2\"",
       {"\"x=2, y=3\""}},
      {"Which values of x and y satisfy both equations of the system of equations?\n3x + y = 10\nx + 2y = 5",
       "\"x=3, y=1\"",
       {"\"x=1, y=3\""}},
      {"Find x and y such that both equations of this linear system hold: x + 4y = 9, 2x - y = 0",
       "\"x=1, y=2\"",
       {"\"x=2, y=1\""}},
      {"Find x and y that satisfy every equation in the system of equations: 2x - y = 3, x + y = 6",
       "\"x=3, y=3\"",
       {"\"x=4, y=3\""}},
      {"What x and y make every equation of this linear system true?\nx + y = 7\nx - 2y = 1",
       "\"x=5, y=2\"",
       {"\"x=2, y=5\""}},
  });
}

// The phrases are close to those just decided, and the difference often lies in one small word:
// "but", "no", "false", "only", "except", "when". With 2x + 3y = 12, x - y = 1 and x + y = 9, the
// answer x=3, y=2 meets the first two and gives 5 in the last, which the text says is not to hold.
// A check that used all three would reject an answer that fits the words.
TEST(LinearSystemSolutionWordings, WithdrawsWhereNotEveryEquationIsToHold) {
  // All but one, none, false, the first only, a change, another value asked.
  expect_withdrawn({
      {"Find x and y which satisfy every equation of this linear system but the last.\n7x + 2y = -4\n3x + y "
       "= -1\nx + y = 5",
       "\"x=2, y=-9\""},
      {"Find x and y which satisfy every equation of this linear system after doubling y.\n7x + 2y = -4\n3x "
       "+ y = -1",
       "\"x=2, y=-9\""},
      {"Find x and y which satisfy no equation of this linear system.\n7x + 2y = -4\n3x + y = -1",
       "\"x=2, y=-9\""},
      {"Find x and y which satisfy every equation of this linear system. What is x + y?\n7x + 2y = -4\n3x + "
       "y = -1",
       "\"x=2, y=-9\""},
      {"What values of a and b make the system of equations below false?\n2a + 5b = 1\n3a - 2b = 11",
       "\"a=3, b=-1\""},
      {"What values of a and b make the first equation below true?\n2a + 5b = 1\n3a - 2b = 11",
       "\"a=3, b=-1\""},
      {"What values of a and b make the system of equations below true when doubled?\n2a + 5b = 1\n3a - 2b "
       "= 11",
       "\"a=3, b=-1\""},
      {"What values of a and b make only one equation below true?\n2a + 5b = 1\n3a - 2b = 11",
       "\"a=3, b=-1\""},
      {"Determine x and y so that all the equations of this system of equations hold except the last:\n2x + "
       "3y = 12\nx - y = 1\nx + y = 9",
       "\"x=3, y=2\""},
      {"Determine x and y so that none of the equations of this system of equations hold:\n2x + 3y = 12\nx "
       "- y = 1",
       "\"x=3, y=2\""},
      {"Determine x and y so that all the equations of this system of equations hold when y is doubled:\n2x "
       "+ 3y = 12\nx - y = 1",
       "\"x=3, y=2\""},
  });
}

// This helper takes the verdict as a word, so a wording appears twice, once with an answer that
// must pass and once with one that must fail. In the pair rows the list is read as (p, q): [3, 1]
// gives 3 + 4*1 = 7 and 3*3 - 1 = 8, while [1, 3] gives 13 in the first equation. In the Gauss
// rows [3, 2, 1] meets x + y + z = 6 and fails the second equation with 5 against 3.
TEST(LinearSystemSolutionWordings, DecidesOnTheGaussMethodAPairOfLettersAndEquationsMadeTrue) {
  // The Gauss method named, the values asked as a pair of letters in their own order, and "make true both equation".
  expect_generic({
      {"Please solve this system of equations by the Gauss method, x + y + z = 6, 2x - y + z = 3, x + 2y - z = 2.",
       "[1, 2, 3]", "pass"},
      {"Please solve this system of equations by the Gauss method, x + y + z = 6, 2x - y + z = 3, x + 2y - z = 2.",
       "[3, 2, 1]", "fail"},
      {"Determine the solution (p, q) of the linear system\n  p + 4q = 7\n  3p - q = 8",
       "[3, 1]", "pass"},
      {"Determine the solution (p, q) of the linear system\n  p + 4q = 7\n  3p - q = 8",
       "[1, 3]", "fail"},
      {"Find x and y which make true both equation of this linear system:\n4x - y = -6\nx + 3y = 5",
       "[-1, 2]", "pass"},
      {"Find x and y which make true both equation of this linear system:\n4x - y = -6\nx + 3y = 5",
       "[2, -1]", "fail"},
  });
}

// The letters in the pair must be those of the system, in the same number. (p, r) names a letter
// the equations lack, (p, q, r) names one too many, and (x, y) shares none with them. For (q, p)
// the list [3, 1] would stand for q=3, p=1, which is not the solution p=3, q=1. In the last rows
// "only", "false", "swapping" or "one" changes which equations are to be true.
TEST(LinearSystemSolutionWordings, WithdrawsWhereAWordBesideTheseFormsChangesTheValuesAsked) {
  // Beside those forms, another value asked, a pair in another order or of letters the system lacks, or other equations made true.
  expect_withdrawn({
      {"Please solve this system of equations by the Gauss method, x + y + z = 6, 2x - y + z = 3, x + 2y - z = 2. Give x + y.",
       "[1, 2, 3]"},
      {"Please solve this system of equations by the Gauss method, x + y + z = 6, 2x - y + z = 3, x + 2y - z = 2, after doubling the first equation.",
       "[1, 2, 3]"},
      {"Please solve this system of equations by the Gauss method, x + y + z = 6, 2x - y + z = 3, x + 2y - z = 2. What is x?",
       "[1, 2, 3]"},
      {"Please solve this system of equations by the Gauss method for x only, x + y + z = 6, 2x - y + z = 3, x + 2y - z = 2.",
       "[1, 2, 3]"},
      {"Determine the solution (q, p) of the linear system\n  p + 4q = 7\n  3p - q = 8",
       "[3, 1]"},
      {"Determine the solution (p, r) of the linear system\n  p + 4q = 7\n  3p - q = 8",
       "[3, 1]"},
      {"Determine the solution (x, y) of the linear system\n  p + 4q = 7\n  3p - q = 8",
       "[3, 1]"},
      {"Determine p + q for the solution (p, q) of the linear system\n  p + 4q = 7\n  3p - q = 8",
       "[3, 1]"},
      {"Determine the solution (p, q, r) of the linear system\n  p + 4q = 7\n  3p - q = 8",
       "[3, 1]"},
      {"Find x and y which make true only the first equation of this linear system:\n4x - y = -6\nx + 3y = 5",
       "[-1, 2]"},
      {"Find x and y which make false both equation of this linear system:\n4x - y = -6\nx + 3y = 5",
       "[-1, 2]"},
      {"Find x and y which make true both equation after swapping them of this linear system:\n4x - y = -6\nx + 3y = 5",
       "[-1, 2]"},
      {"Find x and y which make true one equation of this linear system:\n4x - y = -6\nx + 3y = 5",
       "[-1, 2]"},
  });
}

// An arrow holds characters that also occur in equations: "->" starts with a minus and "=>" with
// an equals sign. It has to be taken as a whole, or the right side of the last equation would be
// damaged. What follows it are blanks and not equations, whether written as [ANS] or as a question
// mark. For x + y = 7 and x - y = 1, [4, 3] passes, while [3, 4] has the right sum but a
// difference of -1.
TEST(LinearSystemSolutionWordings, DecidesOnTheBlanksAfterAnArrow) {
  // The blanks parted from the system by an arrow ("->", "→", "=>").
  expect_generic({
      {"Linear system 3x + y = 5, x - y = -1 → x = [ANS], y = [ANS]",
       "[1, 2]", "pass"},
      {"Linear system 3x + y = 5, x - y = -1 → x = [ANS], y = [ANS]",
       "[2, 1]", "fail"},
      {"system of equations: x + 2y = 5; 2x - y = 0 => x = ?, y = ?",
       "[1, 2]", "pass"},
      {"system of equations: x + 2y = 5; 2x - y = 0 => x = ?, y = ?",
       "[2, 1]", "fail"},
      {"Solve the linear system x + y = 7, x - y = 1 -> x = ?, y = ?",
       "[4, 3]", "pass"},
      {"Solve the linear system x + y = 7, x - y = 1 -> x = ?, y = ?",
       "[3, 4]", "fail"},
  });
}

// Each row keeps the system with the solution x=4, y=3 and changes what the arrow leads to. "x + y
// = ?" asks for 7 and "2x = ?" for 8, while "x = 2" contradicts the solution. With two arrows the
// middle part, x - y = 3, disagrees with x - y = 1 and may be a replacement for it; that would
// give x=5, y=2. A lone "y = ?" asks for one value where the answer offers two.
TEST(LinearSystemSolutionWordings, WithdrawsWhereTheArrowLeadsToAnotherValueOrEquation) {
  // After the arrow, another value asked, a value given, one letter only, or another equation.
  expect_withdrawn({
      {"Solve the linear system x + y = 7, x - y = 1 -> x + y = ?",
       "[4, 3]"},
      {"Solve the linear system x + y = 7, x - y = 1 -> x = 2, y = ?",
       "[4, 3]"},
      {"Solve the linear system x + y = 7, x - y = 1 -> y = ?",
       "[4, 3]"},
      {"Solve the linear system x + y = 7, x - y = 1 -> x = ?, y = ? (swap them)",
       "[4, 3]"},
      {"Solve the linear system x + y = 7, x - y = 1 => 2x = ?, y = ?",
       "[4, 3]"},
      {"Solve the linear system x + y = 7, x - y = 1 -> x - y = 3 -> x = ?, y = ?",
       "[4, 3]"},
      {"Solve the linear system x + y = 7, x - y = 1 -> x = ? squared, , y = ?",
       "[4, 3]"},
  });
}

// For x + y = 5 and x - y = 1 the list [3, 2] is right if the pair is read in the order x, y.
// Three letters for a system in two leave one without a value. "Then add them" asks for 5 in place
// of the pair, and a closing "(q, p) please" turns the order to [2, 3] after (p, q) was named
// first.
TEST(LinearSystemSolutionWordings, WithdrawsWhereAnAdmittedFormIsJoinedToAnotherChange) {
  // A form read elsewhere in this file, joined to a word or clause that changes what is asked.
  expect_withdrawn({
      {"Determine the solution (x, y, z) of the linear system x + y = 5, x - y = 1.",
       "[3, 2]"},
      {"Determine the solution (x, y) of the linear system x + y = 5, x - y = 1, then add them.",
       "[3, 2]"},
      {"Determine the solution (p, q) of the linear system p + q = 5, p - q = 1, (q, p) please.",
       "[3, 2]"},
  });
}

// Unusual word order is accepted where the request is still plain: "How much are x and y?" asks
// for two values and nothing else. Each wording comes once with the solution and once with its
// swap. The swaps are not wrong everywhere: [3, 6] meets x + y = 9 and [1, 3] meets x + y = 4, so
// the verdict has to come from the other equation, where they give -3 against 3 and 5 against 7.
TEST(LinearSystemSolutionWordings, DecidesInTheWordsOfAWriterNewToEnglish) {
  // "Solve please this system", "How much are x and y?", "Find the values of x and y from the system".
  expect_generic({
      {"Solve please this system of equations: x + y = 9 and x - y = 3, and find x and y.",
       "[6, 3]", "pass"},
      {"Solve please this system of equations: x + y = 9 and x - y = 3, and find x and y.",
       "[3, 6]", "fail"},
      {"We have the linear system 2x + y = 7, x + y = 4. How much are x and y?",
       "[3, 1]", "pass"},
      {"We have the linear system 2x + y = 7, x + y = 4. How much are x and y?",
       "[1, 3]", "fail"},
      {"Find the values of x and y from the system of equations x + 2y = 8, x - y = 2.",
       "[4, 2]", "pass"},
      {"Find the values of x and y from the system of equations x + 2y = 8, x - y = 2.",
       "[2, 4]", "fail"},
  });
}

// The system and its answer [3, 1] are the same in all five rows, and it is decided when both
// letters are asked. "x + y" and "together" ask for 4, "how much more" for the difference 2, and
// "2x" for 6. "How much is x?" asks for 3 alone. The word "together" is the easiest to miss,
// because "x and y" stands right before it.
TEST(LinearSystemSolutionWordings, WithdrawsWhereHowMuchAsksForAnotherValue) {
  // "How much" asking a sum, a difference, one letter or another expression.
  expect_withdrawn({
      {"We have the linear system 2x + y = 7, x + y = 4. How much is x + y?",
       "[3, 1]"},
      {"We have the linear system 2x + y = 7, x + y = 4. How much more is x than y?",
       "[3, 1]"},
      {"We have the linear system 2x + y = 7, x + y = 4. How much are x and y together?",
       "[3, 1]"},
      {"We have the linear system 2x + y = 7, x + y = 4. How much are 2x and y?",
       "[3, 1]"},
      {"We have the linear system 2x + y = 7, x + y = 4. How much is x?",
       "[3, 1]"},
  });
}

// The letters asked if they satisfy the system, every letter asked, the method abbreviated.
TEST(LinearSystemSolutionWordings, DecidesWhereTheLettersSatisfyItOrEveryLetterIsAsked) {
  // "If they satisfy" is no condition on top of the system but another way to name its solution.
  // "Every variable" and "each unknown" ask for the full set without spelling the letters out, so
  // the letters come from the equations. In the three-letter row [3, 2, 1] gives 6 and 2 in the
  // first two equations as required, then 3 + 2 - 1 = 4 where 0 is needed.
  expect_decided({
      {"Find x and y if they satisfy the system of equations: 3x + y = 11, x - 2y = -1.",
       R"([3,2])", {R"([2,3])", R"([3,-2])"}},
      {"Determine a and b if both satisfy the system of equations: a + b = 7, a - b = 1",
       R"([4,3])", {R"([3,4])", R"([4,-3])"}},
      {"Please solve this linear system for me, I need every variable:\n2x + y = 7\nx - y = -1",
       R"([2,3])", {R"([3,2])", R"([2,-3])"}},
      {"By Gauss-Jordan elimination, find the solution of the system\nx + y + z = 6\nx - y + z = 2\nx + y - z = "
       "0\nGive the value of each unknown.",
       R"([1,2,3])", {R"([3,2,1])", R"([1,2,4])"}},
      {"Gauss elim.\nx + y = 5\nx - y = 1\nfind x, y",
       R"([3,2])", {R"([2,3])", R"([3,-2])"}},
  });
}

// A condition, a part of the system, another value or a step beside those words.
TEST(LinearSystemSolutionWordings, WithdrawsWhereAConditionAnotherValueOrAStepStandsBesideThoseWords) {
  // Words that follow an accepted phrase can undo it. "And x > 0" withdraws even though x=2 is
  // positive, since the condition is not part of the form that is read. "Every variable" followed
  // by "doubled" would want [4, 6] in place of [2, 3], "in reverse order" [3, 2], and "the sum of"
  // 5. "On the first two equations" leaves two equations for three letters, and "with z = 0"
  // contradicts the z=3 of the answer.
  expect_withdrawn({
      {"Find x and y if they satisfy the system of equations: 4x + y = 9, 2x - 3y = 1, and x > 0.", R"([2,1])"},
      {"Find x and y if they satisfy the first of the system of equations: 4x + y = 9, 2x - 3y = 1.", R"([2,1])"},
      {"Find x and y if they do not satisfy the system of equations: 4x + y = 9, 2x - 3y = 1.", R"([2,1])"},
      {"Find x and y if they satisfy the system of equations: 4x + y = 9, 2x - 3y = 1. Give x + y.", R"([2,1])"},
      {"Find x and y if 2x and y satisfy the system of equations: 4x + y = 9, 2x - 3y = 1.", R"([2,1])"},
      {"Find x and y if they nearly satisfy the system of equations: 4x + y = 9, 2x - 3y = 1.", R"([2,1])"},
      {"Please solve this linear system for me, I need every variable except y:\n5x - 2y = 4\n3x + y = 9", R"([2,3])"},
      {"Please solve this linear system for me, I need every variable doubled:\n5x - 2y = 4\n3x + y = 9", R"([2,3])"},
      {"Please solve this linear system for me, I need every variable in reverse order:\n5x - 2y = 4\n3x + y = 9",
       R"([2,3])"},
      {"Please solve this linear system for me, I need the sum of every variable:\n5x - 2y = 4\n3x + y = 9",
       R"([2,3])"},
      {"By Gauss-Jordan elimination, find the solution of the system\n2x + y - z = 3\nx - y + z = 6\nx + 2y + z = "
       "9\nGive the value of each unknown squared.", R"([3,-1,2])"},
      {"By Gauss-Jordan elimination, find the solution of the system\n2x + y - z = 3\nx - y + z = 6\nx + 2y + z = "
       "9\nGive the value of each unknown but z.", R"([3,-1,2])"},
      {"By Gauss-Jordan elimination, find the solution of the system\n2x + y - z = 3\nx - y + z = 6\nx + 2y + z = "
       "9\nGive the value of each unknown after the first step.", R"([3,-1,2])"},
      {"Gauss elim. on the first two equations:\n2x + y - z = 1\nx - y + 2z = 5\nx + 2y + z = 8\nfind x, y, z",
       R"([1,2,3])"},
      {"Gauss elim.\n2x + y - z = 1\nx - y + 2z = 5\nx + 2y + z = 8\nfind x, y, z after one step", R"([1,2,3])"},
      {"Gauss elim. with z = 0\n2x + y - z = 1\nx - y + 2z = 5\nx + 2y + z = 8\nfind x, y, z", R"([1,2,3])"},
  });
}

// The system and its blanks as fields parted by a bar.
TEST(LinearSystemSolutionWordings, DecidesWhereTheBlanksAreAFieldPartedByABar) {
  // The bar parts the last equation from the blanks, so it must end "x - y = -1" and stay out of
  // both sides. After it come the letters asked, which fix the order of the bare list: [2, 3]
  // gives 4 + 3 = 7 and 2 - 3 = -1. The answer [2, -3] has the right x but gives 1 in the first
  // equation.
  expect_decided({
      {"system of equations: 2x + y = 7; x - y = -1 | x = [ANS], y = [ANS]",
       R"([2,3])", {R"([3,2])", R"([2,-3])"}},
  });
}

// A field that asks another value or order, or restricts the values.
TEST(LinearSystemSolutionWordings, WithdrawsWhereAFieldBesideThemSaysMore) {
  // Every field has to be understood before a verdict is given, not just the ones that look
  // familiar. In the first row the blanks for x and y are complete, yet a third field asks for
  // their sum. "In reverse" makes the order of the list uncertain, and "integers only" withdraws
  // although 2 and 3 are integers. The second row parts the equations by bars as well, but has a
  // blank for x and none for y.
  expect_withdrawn({
      {"system of equations: 2x + y = 7; x - y = -1 | x = [ANS], y = [ANS] | x + y = [ANS]", R"([2,3])"},
      {"system of equations: 2x + y = 7 | x - y = -1 | x = [ANS]", R"([2,3])"},
      {"system of equations: 2x + y = 7; x - y = -1 | y = [ANS], x = [ANS] | in reverse", R"([3,2])"},
      {"system of equations: 2x + y = 7; x - y = -1 | integers only | x = [ANS], y = [ANS]", R"([2,3])"},
  });
}

// "the x and the y", as a writer new to English says it; "by substitution or elimination".
TEST(LinearSystemSolutionWordings, DecidesWhereTheLettersHaveArticlesOrTwoMethodsAreNamed) {
  // An article before a letter does not make it another quantity, so "the x and the y" asks for
  // the same pair as "x and y". Two methods joined by "or" leave the solution the same whichever
  // is used. The swapped answer [3, 2] shows that both equations count: it meets x + y = 5 and
  // gives 3*3 - 2*2 = 5 where 3x - 2y = 0 is asked.
  expect_decided({
      {"Solve the system of equations and find the x and the y:\n2x + y = 7\nx - y = -1",
       R"([2,3])", {R"([3,2])", R"([2,-3])"}},
      {"Solve the system of equations by substitution or elimination:\n3x - 2y = 0\nx + y = 5",
       R"([2,3])", {R"([3,2])", R"([2,-3])"}},
  });
}

// Another order, a change, another value or a method that is none beside those words.
TEST(LinearSystemSolutionWordings, WithdrawsWhereTheLettersOrTheMethodsSayMore) {
  // Several answers here are what the changed words ask for and not the plain solution x=2, y=3:
  // [3,2] in reverse, [4,6] doubled, [2,5] for x and the sum, [5] for the sum alone. A check that
  // overlooked the extra words would test these against the equations and reject right answers,
  // which is why it has to give no verdict. "With x = 2" withdraws even though it agrees with the
  // solution.
  expect_withdrawn({
      {"Solve the system of equations and find the x and the y in reverse order:\n2x + y = 7\nx - y = -1", R"([3,2])"},
      {"Solve the system of equations and find the x and the y doubled:\n2x + y = 7\nx - y = -1", R"([4,6])"},
      {"Solve the system of equations and find the x and the y that satisfy only the first one:\n2x + y = 7\nx - y = "
       "-1", R"([2,3])"},
      {"Solve the system of equations and find the x and the sum of x and y:\n2x + y = 7\nx - y = -1", R"([2,5])"},
      {"Solve the system of equations by substitution or by guessing:\n3x - 2y = 0\nx + y = 5", R"([2,3])"},
      {"Solve the system of equations by substitution or elimination, with x = 2:\n3x - 2y = 0\nx + y = 5", R"([2,3])"},
      {"Solve the system of equations by substitution or elimination and give x + y:\n3x - 2y = 0\nx + y = 5",
       R"([5])"},
  });
}

// "system of equations -", then the equations on lines of their own.
TEST(LinearSystemSolutionWordings, DecidesWhereADashEndsTheLineNamingTheSystem) {
  // A dash at the end of the heading line is punctuation, while a dash at the start of an
  // equation's own line is a sign, and one row has both. Carrying the heading's dash over to "2x +
  // y = 7" would give -2x + y = 7 and, with x - y = 2, x=-9, y=-11. Dropping the real sign in
  // "-m+2n = 4" would be wrong as well, since m=2, n=3 gives -2 + 6 = 4 only with it.
  expect_decided({
      {"Linear system -\n  2x + y = 7\n  x - y = 2\nsolve for x, y",
       R"([3, 1])", {R"([1, 3])", R"([3, -1])"}},
      {"system of equations -\n-m+2n = 4\n3m+n = 9\nsolve for m, n",
       R"([2, 3])", {R"([3, 2])", R"([2, -3])"}},
      {"system of equations -\n  p+3q = 11\n  4p-q = 5\nsolve for p, q",
       R"([2, 3])", {R"([3, 2])", R"([2, -3])"}},
  });
}

// A dash after an equation, an equation left out or added, or another value asked.
TEST(LinearSystemSolutionWordings, WithdrawsWhereADashAtALineEndIsNotAHeadingMark) {
  // After an equation the dash is no heading mark: "p+3q = 11 -" with a 4 on the next line may be
  // the subtraction 11 - 4, which makes the right side 7. When an equation follows the dash
  // directly, it may belong to either line. The single equation p+3q = 11 has many solutions, so
  // it cannot single out p=2, q=3. The added "p = 2" fits the solution, but the question then is
  // for q alone.
  expect_withdrawn({
      {"system of equations -\n  p+3q = 11 -\n  4\n  4p-q = 5\nsolve for p, q",
       R"([2, 3])"},
      {"system of equations -\n  p+3q = 11\n  4p-q = 5\nsolve for p + q",
       R"([2, 3])"},
      {"system of equations -\n  p+3q = 11\n  4p-q = 5\n  p = 2\nsolve for q",
       R"([2, 3])"},
      {"system of equations -\n  p+3q = 11\nsolve for p, q",
       R"([2, 3])"},
      {"system of equations -\n  p+3q = 11 -\n  4p-q = 5\nsolve for p, q",
       R"([2, 3])"},
  });
}

// "What is x, and what is y?"
TEST(LinearSystemSolutionWordings, DecidesWhereEachLetterIsAskedWithWhatIs) {
  // Two questions joined by "and" ask for both values when each names one letter of the system,
  // and "what's" is read like "what is". The order of the questions gives the order of the list:
  // [4, 2] is x then y. A right x with the wrong sign on y fails, as [4, -2] makes x + y equal to
  // 2 and not 6.
  expect_decided({
      {"Solve the linear system x + y = 6, x - y = 2. What is x, and what is y?",
       R"([4, 2])", {R"([2, 4])", R"([4, -2])"}},
      {"System of equations: 2p + q = 7, p - q = -1. What's p and what's q?",
       R"([2, 3])", {R"([3, 2])", R"([2, -3])"}},
  });
}

// Another expression of the values, or another letter, after "what is".
TEST(LinearSystemSolutionWordings, WithdrawsWhereWhatIsAsksOfAnotherValue) {
  // The first question is harmless in four of the five rows; it is the second that has to be read
  // to its end. For x=4, y=2, "2y" asks for 4, "x + y" for 6, and "y squared" for 4. "What is x
  // times y?" begins like a question for x alone but asks for the product 8. The last row asks for
  // z, which neither equation contains.
  expect_withdrawn({
      {"Solve the linear system x + y = 6, x - y = 2. What is x, and what is 2y?",
       R"([4, 2])"},
      {"Solve the linear system x + y = 6, x - y = 2. What is x, and what is x + y?",
       R"([4, 2])"},
      {"Solve the linear system x + y = 6, x - y = 2. What is x, and what is y squared?",
       R"([4, 2])"},
      {"Solve the linear system x + y = 6, x - y = 2. What is x times y?",
       R"([4, 2])"},
      {"Solve the linear system x + y = 6, x - y = 2. What is x, and what is z?",
       R"([4, 2])"},
  });
}

// "what x and y are?", "(m, n) = ?", in the order asked.
TEST(LinearSystemSolutionWordings, DecidesWhereTheLettersAreAskedWhatTheyAreOrAsAPairEqualToAQuestionMark) {
  // The same list can be right or wrong depending on the order asked. For 2m + n = 10 and m - n =
  // 2, "(m, n) = ?" takes [4, 2] and rejects [2, 4], and "(n, m) = ?" does the opposite. The rows
  // with "what x and y are?" and "what y and x are?" pin this for words as well. A list read in
  // alphabetical order or in the order of the equations would fail the turned rows.
  expect_decided({
      {"Solve the system of equations: x + y = 11 and x - y = 3, what x and y are?",
       R"([7, 4])", {R"([4, 7])", R"([7, -4])"}},
      {"Find the solution of this system of equations:\n2m + n = 10\nm - n = 2\n(m, n) = ?",
       R"([4, 2])", {R"([2, 4])", R"([4, -2])"}},
      {"Find the solution of this system of equations:\n2m + n = 10\nm - n = 2\n(n, m) = ?",
       R"([2, 4])", {R"([4, 2])"}},
      {"Solve the system of equations: x + y = 11 and x - y = 3, what y and x are?",
       R"([4, 7])", {R"([7, 4])"}},
  });
}

// Another expression, another letter, a value given or an equation left out.
TEST(LinearSystemSolutionWordings, WithdrawsWhereWhatTheyAreOrThePairAsksMore) {
  // A word after the familiar phrase changes the values: "squared" would turn 7 and 4 into 49 and
  // 16. "(m, n) = ?" is followed once by a second question for the sum and once by "if m = 1",
  // which contradicts m=4. In the last row the form of the question is intact but one equation is
  // gone, so 2m + n = 10 alone leaves more than one pair possible.
  expect_withdrawn({
      {"Solve the system of equations: x + y = 11 and x - y = 3, what x and y are squared?",
       R"([7, 4])"},
      {"Solve the system of equations: x + y = 11 and x - y = 3, what x + y is?",
       R"([7, 4])"},
      {"Solve the system of equations: x + y = 11 and x - y = 3, what x and z are?",
       R"([7, 4])"},
      {"Find the solution of this system of equations:\n2m + n = 10\nm - n = 2\n(m, n) = ? and m + n = ?",
       R"([4, 2])"},
      {"Find the solution of this system of equations:\n2m + n = 10\nm - n = 2\n(m, n) = ? if m = 1",
       R"([4, 2])"},
      {"Find the solution of this system of equations:\n2m + n = 10\n(m, n) = ?",
       R"([4, 2])"},
  });
}

// "Let ... be a system of equations."
TEST(LinearSystemSolutionWordings, DecidesWhereLetNamesTheSystem) {
  // "Let" usually introduces a given value, but here it introduces both equations and "be a system
  // of equations" names them afterwards. The "and" between them parts two equations and does not
  // belong to either. [3, 1] gives 3*3 + 1 = 10 and 3 - 1 = 2, while the swap gives 6 in the first
  // equation.
  expect_decided({
      {"Let 3p + q = 10 and p - q = 2 be a system of equations. Solve for p and q.",
       R"([3, 1])", {R"([1, 3])", R"([3, -1])"}},
  });
}

// A value given, another value asked, or one equation of the system.
TEST(LinearSystemSolutionWordings, WithdrawsWhereLetGivesAValueOrLeavesAnEquationOut) {
  // "Let x = 1" sets a value that does not fit the system, whose solution has x=2, so it cannot be
  // passed over as an opening. In the second row the accepted "Let ... be a system" is followed by
  // a request for p + q. In the third "the first equation of" says that there are more equations
  // than the one written, and that one cannot fix two letters.
  expect_withdrawn({
      {"Let x = 1. Solve the system of equations x + y = 5, x - y = -1 for x and y.",
       R"([2, 3])"},
      {"Let 3p + q = 10 and p - q = 2 be a system of equations. Solve for p and q, then give p + q.",
       R"([2, 3])"},
      {"Let 3p + q = 10 be the first equation of a system of equations. Solve for p and q.",
       R"([2, 3])"},
  });
}

// "(a system of equations)", "(the linear system)".
TEST(LinearSystemSolutionWordings, DecidesWhereTheSystemIsNamedInBracketsWithAnArticle) {
  // The bracket repeats what the equations are and adds no condition, whether it comes before them
  // or after them. In the second row it follows "x + y = 3" directly and must not be read as a
  // factor of that side. The swapped answer there, [1, 2], still meets x + y = 3 and is rejected
  // by the other equation, as 2*1 + 2 = 4 and not 5.
  expect_decided({
      {"Find x and y (a system of equations): x + y = 4, x - y = 2.",
       R"([3, 1])", {R"([1, 3])", R"([3, -1])"}},
      {"Solve: 2x + y = 5, x + y = 3 (the linear system). Give x and y.",
       R"([2, 1])", {R"([1, 2])", R"([2, -1])"}},
  });
}

// A remark on the system, another count, another value asked, an equation added or a denial.
TEST(LinearSystemSolutionWordings, WithdrawsWhereTheBracketedNameSaysMore) {
  // The bracket's content must be read and not skipped: "with a typo" puts the equations in doubt,
  // "three equations" does not fit the two given, and "not" denies the name. Two rows keep the
  // accepted bracket and change something else. One asks for x + y, which is 4, and the other adds
  // x = 5, which contradicts the x=3 that the first two equations give.
  expect_withdrawn({
      {"Find x and y (a system of equations with a typo): x + y = 4, x - y = 2.",
       R"([3, 1])"},
      {"Find x and y (a system of three equations): x + y = 4, x - y = 2.",
       R"([3, 1])"},
      {"Find x + y (a system of equations): x + y = 4, x - y = 2.",
       R"([3, 1])"},
      {"Find x and y (a system of equations): x + y = 4, x - y = 2, x = 5.",
       R"([3, 1])"},
      {"Find x and y (not a system of equations): x + y = 4, x - y = 2.",
       R"([3, 1])"},
  });
}

// "Show your work and find x and y.", "Show all work: solve ...".
TEST(LinearSystemSolutionWordings, DecidesWhereTheWorkIsToBeShown) {
  // Showing the work concerns how the answer is presented and leaves the values alone, so these
  // words may stand before the request or after the equations. In the first row the letters are
  // not asked until after "show your work", so reading cannot stop at the end of the system. For x
  // + y = 8 and x - y = 2 the swap [3, 5] keeps the sum and turns the difference to -2.
  expect_decided({
      {"Solve the system of equations 2x + y = 5, x - y = 1. Show your work and find x and y.",
       R"([2, 1])", {R"([1, 2])", R"([2, -1])"}},
      {"Show all work: solve the system of equations x + y = 8, x - y = 2 for x and y.",
       R"([5, 3])", {R"([3, 5])", R"([5, -3])"}},
  });
}

// Another value, a value shown, an equation left out, or a remark on showing.
TEST(LinearSystemSolutionWordings, WithdrawsWhereShowingAsksForMoreOrLess) {
  // "Show that x = 2" looks like the accepted phrase but gives one value away and asks for the
  // other, so the pair is no longer the question. "Twice" is a remark the accepted form does not
  // include, and it withdraws even though the values would not change. With 2x + y = 5 as the sole
  // equation, x=0, y=5 fits as well as x=2, y=1.
  expect_withdrawn({
      {"Solve the system of equations 2x + y = 5, x - y = 1. Show your work and find x + y.",
       R"([2, 1])"},
      {"Solve the system of equations 2x + y = 5, x - y = 1. Show that x = 2 and find y.",
       R"([2, 1])"},
      {"Solve the system of equations 2x + y = 5, x - y = 1. Show your work twice and find x and y.",
       R"([2, 1])"},
      {"Solve the system of equations 2x + y = 5. Show your work and find x and y.",
       R"([2, 1])"},
  });
}

// "Hint: add the two equations.", "(hint: use elimination)".
TEST(LinearSystemSolutionWordings, DecidesWhereAHintNamesTheMethod) {
  // A hint that names a method changes nothing about the result: adding x + y = 7 and x - y = 3
  // gives 2x = 10, so x=5 and then y=2. "The two equations" also agrees with the number given. The
  // hint may be a sentence of its own or a bracket before the final stop, and in both places the
  // letters were already asked for earlier.
  expect_decided({
      {"Solve the system of equations x + y = 7, x - y = 3 for x and y. Hint: add the two equations.",
       R"([5, 2])", {R"([2, 5])", R"([5, -2])"}},
      {"Solve the system of equations 2x + y = 8, x - y = 1 for x and y (hint: use elimination).",
       R"([3, 2])", {R"([2, 3])", R"([3, -2])"}},
  });
}

// A value given, another step or another value asked in the hint.
TEST(LinearSystemSolutionWordings, WithdrawsWhereTheHintGivesAValueOrAnotherStep) {
  // A hint is read like the rest of the text because it can carry a value or a further task. "x =
  // 4" disagrees with the solution x=5. "Double x" would turn 5 into 10, and "then give x + y"
  // asks for 7. "Subtract 2 from both equations" resembles the accepted hint but brings in a
  // number of its own, and it withdraws as well.
  expect_withdrawn({
      {"Solve the system of equations x + y = 7, x - y = 3 for x and y. Hint: x = 4.",
       R"([5, 2])"},
      {"Solve the system of equations x + y = 7, x - y = 3 for x and y. Hint: add the two equations and "
       "double x.",
       R"([5, 2])"},
      {"Solve the system of equations x + y = 7, x - y = 3 for x and y (hint: use elimination, then give x "
       "+ y).",
       R"([5, 2])"},
      {"Solve the system of equations x + y = 7, x - y = 3 for x and y. Hint: subtract 2 from both "
       "equations.",
       R"([5, 2])"},
  });
}

// "The solution is (x, y) = ([ANS], [ANS]).", "give x and y in that order" (either order).
TEST(LinearSystemSolutionWordings, DecidesWhereTheBlanksFollowTheSolutionIsOrTheOrderIsSaid) {
  // The order is stated outright in each row, by the pair of letters or by "in that order", and
  // the bare list is read accordingly. For x + y = 9 and x - y = 5, [7, 2] is right when x comes
  // first, and the same list must fail when y and x are asked. "The solution is" followed by
  // blanks leaves the values to be filled in and does not give them away.
  expect_decided({
      {"Solve the system of equations x + y = 9, x - y = 5. The solution is (x, y) = ([ANS], [ANS]).",
       R"([7, 2])", {R"([2, 7])", R"([7, -2])"}},
      {"Solve the system of equations x + y = 5; 3x - y = 7 and give x and y in that order.",
       R"([3, 2])", {R"([2, 3])", R"([3, -2])"}},
      {"Solve the system of equations x + y = 9, x - y = 5 and give y and x in that order.",
       R"([2, 7])", {R"([7, 2])"}},
  });
}

// A denial, a sum, a solution told, another value or a change.
TEST(LinearSystemSolutionWordings, WithdrawsWhereTheSolutionIsOrTheOrderSaysMore) {
  // What follows the accepted words decides: adding (1, 1) to the pair would make it (8, 3), and
  // "doubled" after "in that order" would make it 14 and 4. "x + y and y in that order" asks for 9
  // and 2. In the third row the solution (7, 2) is told already, so the blanks after "Check:" ask
  // for something else. A single "not" withdraws the first row.
  expect_withdrawn({
      {"Solve the system of equations x + y = 9, x - y = 5. The solution is not (x, y) = ([ANS], [ANS]).",
       R"([7, 2])"},
      {"Solve the system of equations x + y = 9, x - y = 5. The solution is (x, y) = ([ANS], [ANS]) + (1, "
       "1).",
       R"([7, 2])"},
      {"Solve the system of equations x + y = 9, x - y = 5. The solution is (x, y) = (7, 2). Check: [ANS], "
       "[ANS]",
       R"([7, 2])"},
      {"Solve the system of equations x + y = 9, x - y = 5 and give x + y and y in that order.",
       R"([7, 2])"},
      {"Solve the system of equations x + y = 9, x - y = 5 and give x and y in that order, doubled.",
       R"([7, 2])"},
  });
}

// "x + y = 8 | x - y = 2 | x = [ANS] | y = [ANS]", and tables of both.
TEST(LinearSystemSolutionWordings, DecidesWhereBarsPartTheEquationsAndBlanks) {
  // The same bar parts equations from each other and from the blanks, so each field has to be
  // sorted by what it holds. In the first row there are two tables with the request between them:
  // one lists equations under a heading, the other has letters over blanks. Both rows ask x before
  // y, and swapping [4, 1] gives 2*1 + 4 = 6 where 9 is needed.
  expect_decided({
      {"| equation |\n|---|\n| 2x + y = 9 |\n| x - y = 3 |\nSolve the system of equations.\n| x | y "
       "|\n|---|---|\n| [ANS] | [ANS] |",
       R"([4, 1])", {R"([1, 4])", R"([4, -1])"}},
      {"linear system: x + y = 8 | x - y = 2 | x = [ANS] | y = [ANS]",
       R"([5, 3])", {R"([3, 5])", R"([5, -3])"}},
  });
}

// Another value asked, a value given, an equation left out, an absolute value, another letter.
TEST(LinearSystemSolutionWordings, WithdrawsWhereTheBarredFieldsAskMoreOrLess) {
  // Fields that look like blanks or equations may be something else. "x = 1" is a value that
  // contradicts x=5, and "x + y = [ANS]" asks for the sum. In "|x| - y = 2" the bars mark an
  // absolute value while other bars on the same line part the fields, so the line cannot be split
  // at each bar. One row has a single equation for two letters, and another asks for z, which is
  // not in the system.
  expect_withdrawn({
      {"linear system: x + y = 8 | x - y = 2 | x + y = [ANS]",
       R"([5, 3])"},
      {"linear system: x + y = 8 | x - y = 2 | x = 1 | y = [ANS]",
       R"([5, 3])"},
      {"linear system: x + y = 8 | x = [ANS] | y = [ANS]",
       R"([5, 3])"},
      {"linear system: x + y = 8 | |x| - y = 2 | x = [ANS] | y = [ANS]",
       R"([5, 3])"},
      {"linear system: x + y = 8 | x - y = 2 | x = [ANS] | z = [ANS]",
       R"([5, 3])"},
  });
}


// A remark on where to write after the direction's stop; how long the asker has been stuck.
TEST(LinearSystemSolutionWordings, DecidesBesideARemarkAfterTheDirectionOrTimeSpent) {
  // The "4)" on its own line numbers the exercise and must not be joined to "y=2x-1" below it.
  // "Each linear system" is accepted with just one system present. In the second row "like an
  // hour" tells how long the asker has been stuck; the unknowns there are a and b, and the closing
  // question names them, so the time does not compete with them.
  expect_decided({
      {"Systems Practice: Set B\nSolve each linear system by substitution. Write your answers in the blanks.\n\n4)\n"
       "  y=2x-1\n  4x+y=11\n\n  x = [ANS]   y = [ANS]",
       R"("x=2, y=3")", {R"("x=3, y=2")"}},
      {"help!! stuck on this system of equations for like an hour\n2a+b=7\na-b=-1\nwhat are a and b",
       R"("a=2, b=3")", {R"("a=3, b=2")"}},
  });
}

// A remark that asks another form or order; a time with a number.
TEST(LinearSystemSolutionWordings, WithdrawsWhereTheRemarkOrTimeSaysMore) {
  // These remarks start like the accepted ones and then add a demand: "as decimals" sets a form,
  // and "y first" sets an order that goes against the blanks, which have x first. "An hour and 5
  // minutes" puts a number into the text that belongs to no equation, and that is enough to
  // withdraw although the request at the end is unchanged.
  expect_withdrawn({
      {"Solve each linear system by substitution. Write your answers as decimals in the blanks.\n  y=2x-1\n  "
       "4x+y=11\n  x = [ANS]   y = [ANS]",
       R"("x=2, y=3")"},
      {"Solve each linear system by substitution. Write your answers in the blanks, y first.\n  y=2x-1\n  "
       "4x+y=11\n  x = [ANS]   y = [ANS]",
       R"("x=2, y=3")"},
      {"help!! stuck on this system of equations for like an hour and 5 minutes\n2a+b=7\na-b=-1\nwhat are a and b",
       R"("a=2, b=3")"},
  });
}


// "for hours", "for days" may ask for h or d; blanks fewer than the values
// but more than one do not say which value each holds.
TEST(LinearSystemSolutionWordings, WithdrawsWhereTimeMayNameALetterOrTheBlanksAreTooFew) {
  // In "for days" and "for hours" the first letter of the word is also an unknown of the system,
  // so the phrase may be naming a letter to solve for. Two unlabelled blanks for three values do
  // not say which value is missing, and here x, y and z are all 2, so the answer itself gives no
  // clue. "Leave this box blank" is an instruction about filling in that the accepted forms do not
  // include.
  expect_withdrawn({
      {"Solve this linear system for days: 2d + h = 10, d - h = 2.", R"("d=4, h=2")"},
      {"Solve the system of equations. Leave this box blank.\n2x + y = 7\nx - y = 2\nx = [ANS], y = [ANS]",
       R"("x=3, y=1")"},
      {"Solve the linear system for hours: 3h + 2m = 12, h - m = -1.", R"("h=2, m=3")"},
      {"Solve the linear system x + y + z = 6, x - y = 0, y - z = 0.\nAnswer: [ANS] [ANS]", R"("x=2, y=2, z=2")"},
      {"\"Solve the linear system x + y + z = 6, x - y = 0, y - z = 0.\" [ANS] [ANS]", R"("x=2, y=2, z=2")"},
  });
  // The same system as above is decided once the blanks are clear. A single blank can hold the
  // whole solution, and three labelled blanks take one value each. The wrong answer x=1, y=2, z=3
  // has the right sum of 6, so it is the equation x - y = 0 that rejects it, with -1.
  expect_decided({
      {"Solve the linear system x + y + z = 6, x - y = 0, y - z = 0.\nAnswer: [ANS]", R"("x=2, y=2, z=2")",
       {R"("x=1, y=2, z=3")"}},
      {"Solve the linear system x + y + z = 6, x - y = 0, y - z = 0.\nx = [ANS], y = [ANS], z = [ANS]",
       R"("x=2, y=2, z=2")", {R"("x=1, y=2, z=3")"}},
  });
}


// "anyone good at ...?", "stuck on this one".
TEST(LinearSystemSolutionWordings, DecidesWhereAnyoneGoodAtItIsAskedAndTheAskerIsStuckOnThisOne) {
  // The first question is addressed to the readers and is not about the system, so its question
  // mark must not turn the problem into one of yes or no. "Need a and b" is the real request, with
  // an emoji after it that has to be passed over. The solution a=2, b=-3 gives 4 - 3 = 1 and 2 + 9
  // = 11.
  expect_decided({
      {"anyone good at gaussian elimination? stuck on this one\n2a + b = 1\na - 3b = 11\nneed a and b \U0001F629",
       R"("a=2, b=-3")", {R"("a=-3, b=2")"}},
  });
  // The text matches the decided one up to the last line, where "one of" asks for either value and
  // not for both. An answer with both letters cannot be judged against that request, so there is
  // no verdict, even though the values solve the system.
  expect_withdrawn({
      {"anyone good at gaussian elimination? stuck on this one\n2a + b = 1\na - 3b = 11\nneed one of a and b",
       R"("a=2, b=-3")"},
  });
}


// A chat's "bro", "w/", and a test tomorrow.
TEST(LinearSystemSolutionWordings, DecidesInAChatsWords) {
  // Short forms such as "u", "w/" and "tmrw" must not be read as letters or division in the
  // equations; the unknowns are x and y alone. The remark about a test follows the request after a
  // comma and adds nothing to it. With negative values the signs matter: x=2, y=-1 gives 2 - 4 =
  // -2 and 6 + 2 = 8.
  expect_decided({
      {"bro can u help w/ this system of equations\nx + 4y = -2\n3x - 2y = 8\nneed x and y, test tmrw \U0001F62D",
       R"("x=2, y=-1")", {R"("x=-1, y=2")"}},
  });
  // The "w/" accepted above introduces a demand in the first row, where "w/ 2 decimals" fixes how
  // the values are to be written. "And that one" points to a second system besides the one shown,
  // so the solution of the printed equations may be just part of what is asked.
  expect_withdrawn({
      {"bro can u help w/ this system of equations\nx + 4y = -2\n3x - 2y = 8\nneed x and y w/ 2 decimals",
       R"("x=2, y=-1")"},
      {"bro can u help w/ this system of equations and that one\nx + 4y = -2\n3x - 2y = 8\nneed x and y",
       R"("x=2, y=-1")"},
  });
}


// Equations numbered a line each are one system's only where numbered from 1.
TEST(LinearSystemSolutionWordings, NumberedEquationsAreOneSystemsOnlyFromOne) {
  // Numbers 1 and 2 count the equations of one system, so both lines are solved together and x=2,
  // y=1 meets each of them. The numbers themselves are labels and not factors, as in "1. 2x + y =
  // 5", where the coefficient of x stays 2.
  expect_decided({
      {"Solve the linear system.\n\n1. 2x + y = 5\n2. x - y = 1", R"("x=2, y=1")", {R"("x=1, y=2")"}},
  });
  // Numbers that start at 7 may be those of exercises on a sheet, and with "solve each linear
  // system" every line could be a task of its own. "Eq 3" and "Eq 4" suggest that other equations
  // come before them. In both rows the two printed lines would give x=2, y=1, but it is not
  // certain that they make up the whole system.
  expect_withdrawn({
      {"Directions: Solve each linear system.\n\n7. 2x + y = 5\n8. x - y = 1", R"("x=2, y=1")"},
      {"Solve the system of equations.\nEq 3: 2x + y = 5\nEq 4: x - y = 1", R"("x=2, y=1")"},
  });
}

// Asking to check the system asks for its solution; a value given to check,
// or a question of the system, is not read.
TEST(LinearSystemSolutionWordings, DecidesWhereTheSystemIsToBeChecked) {
  // This table mixes verdicts: "none" marks a text the check must leave alone, so accepted and
  // refused readings of "check" stand side by side. "Check this linear system for me" is a request
  // for the values, while "check this linear system has one solution" asks about a property. Where
  // the values are already given to be verified, no verdict is due either, although they do solve
  // the equations. The failing answer x=2, y=1, z=3 meets x + y + z = 6 but gives 4 - 1 + 3 = 6 in
  // the second equation, where 3 is needed.
  expect_generic({
      {"can someone check this linear system for me\nx + y + z = 6\n2x - y + z = 3\nx + 2y - z = 2\nneed x, y and z",
       R"("x=1, y=2, z=3")", "pass"},
      {"can someone check this linear system for me\nx + y + z = 6\n2x - y + z = 3\nx + 2y - z = 2\nneed x, y and z",
       R"("x=2, y=1, z=3")", "fail"},
      {"can someone check this linear system for me\n5a + 2b = 16\na - b = -1\nwhat are a and b?",
       R"("a=2, b=3")", "pass"},
      {"can someone check this linear system for me\n5a + 2b = 16\na - b = -1\nwhat are a and b?",
       R"("a=3, b=2")", "fail"},
      {"Check that x = 1, y = 2, z = 3 solves the system of equations:\nx + y + z = 6\n2x - y + z = 3\nx + 2y - z = 2",
       R"("x=1, y=2, z=3")", "none"},
      {"Check whether this system has a solution:\nx + y + z = 6\n2x - y + z = 3\nx + 2y - z = 2",
       R"("x=1, y=2, z=3")", "none"},
      {"Can someone check this linear system has one solution? 2x + y = 5, x - y = 1", R"("x=2, y=1")", "none"},
      {"Could someone check this linear system has exactly one solution? 2x + y = 5, x - y = 1", R"("x=2, y=1")",
       "none"},
  });
}

// The letters asked as what they should come out as, or as what one is
// supposed to find; another expression of them is not read.
TEST(LinearSystemSolutionWordings, DecidesWhereTheLettersAreWhatTheyShouldComeOutAs) {
  // The system is the same in every row, so the verdict depends on the closing words and the
  // answer. The wrong answers x=1, y=3, z=2 and x=2, y=1, z=3 both add up to 6 and are caught by
  // the second equation, where they give 1 and 6 against 3. A plus sign in place of a comma is
  // enough to withdraw: "x + y + z" asks for 6, and "x + y and z" asks for 3 and 3, not for the
  // three values.
  expect_generic({
      {"Solve the system of equations:\nx + y + z = 6\n2x - y + z = 3\nx + 2y - z = 2\nWhat should x, y and z come out as?",
       R"("x=1, y=2, z=3")", "pass"},
      {"Solve the system of equations:\nx + y + z = 6\n2x - y + z = 3\nx + 2y - z = 2\nWhat should x, y and z come out as?",
       R"("x=1, y=3, z=2")", "fail"},
      {"Solve the system of equations:\nx + y + z = 6\n2x - y + z = 3\nx + 2y - z = 2\n\nWe're supposed to find x, y and z.",
       R"("x=1, y=2, z=3")", "pass"},
      {"Solve the system of equations:\nx + y + z = 6\n2x - y + z = 3\nx + 2y - z = 2\n\nWe're supposed to find x, y and z.",
       R"("x=2, y=1, z=3")", "fail"},
      {"Solve the system of equations:\nx + y + z = 6\n2x - y + z = 3\nx + 2y - z = 2\nWhat should x + y + z come out as?",
       R"("x=1, y=2, z=3")", "none"},
      {"Solve the system of equations:\nx + y + z = 6\n2x - y + z = 3\nx + 2y - z = 2\n\nWe're supposed to find x + y and z.",
       R"("x=1, y=2, z=3")", "none"},
  });
}

}  // namespace
}  // namespace pellrun::orchestrator
