// A function y = kx said to be a power function, its exponent and
// coefficient asked: the wordings its template reads and decides, and those
// it leaves to the model verifier.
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

// Each row holds a prompt, the answer to accept and the answers to refuse. An answer is a JSON
// array of strings, one for each [ANS] in the order the blanks stand in the prompt. The expected
// values come from writing the x with its unseen power: y = 4x is 4·x^1, so the exponent is 1, the
// coefficient is 4 and the pair is ["1","4"]. When you add a row, keep the exponent blank first,
// since the tests below expect a prompt that asks for the coefficient first to be withdrawn.
TEST(PowerFunctionWordings, DecidesInAWordingOfItsStatementQuestionAndBlanks) {
  // The refused answers stand for two separate mistakes. One raises the coefficient by one step,
  // so 4 becomes 5, -3 becomes -2 and 2.5 becomes 3.5; the other swaps the two values, as in
  // ["4","1"]. Some negative coefficients, such as -15, also refuse the same number without its
  // sign. A swapped pair only tests something while the coefficient is not 1, because ["1","1"]
  // reads the same both ways, so choose another coefficient for a new row.
  expect_decided({
      // The function told as a power function in other words; the blanks after an arrow, a bar or a gloss.
      {"Written as a power function, y = 4x has exponent=[ANS] and coefficient=[ANS].",
       R"(["1","4"])", {R"(["1","5"])", R"(["4","1"])"}},
      {"Identify the parts of the power function y = 6x: exponent=[ANS], coefficient=[ANS].",
       R"(["1","6"])", {R"(["1","7"])", R"(["6","1"])"}},
      {"Treat $y = -3x$ as a power function and fill in: exponent=[ANS] (the power of x) and coefficient=[ANS] (the "
       "constant multiplier).",
       R"(["1","-3"])", {R"(["1","-2"])", R"(["-3","1"])"}},
      {"power function y = 9x → exponent=[ANS] | coefficient=[ANS]",
       R"(["1","9"])", {R"(["1","10"])", R"(["9","1"])"}},
      {"y = -4x is a power function.\nexponent=[ANS]\ncoefficient=[ANS]",
       R"(["1","-4"])", {R"(["1","-3"])", R"(["-4","1"])"}},
      {"For the power function y = 2.5x, give exponent=[ANS] and coefficient=[ANS].",
       R"(["1","2.5"])", {R"(["1","3.5"])", R"(["2.5","1"])"}},
      {"The function $g(x) = 15x$ is a power function. State exponent=[ANS] and coefficient=[ANS].",
       R"(["1","15"])", {R"(["1","16"])", R"(["15","1"])"}},
      // Labels and remarks around the core; the function told and the blanks asked in their usual words, before or
      // after each other.
      {"Exercise 3: Identify the parts of the power function y = 2x: exponent=[ANS], coefficient=[ANS].",
       R"(["1","2"])", {R"(["1","3"])", R"(["2","1"])"}},
      {"State exponent=[ANS] and coefficient=[ANS] for the power function h(x) = -15x.",
       R"(["1","-15"])", {R"(["1","15"])", R"(["1","-14"])", R"(["-15","1"])"}},
      {"y = 3x is a power function with exponent=[ANS] and coefficient=[ANS].",
       R"(["1","3"])", {R"(["1","4"])", R"(["3","1"])"}},
      {"The function f(x) = 3x is a power function. What is its exponent=[ANS] and coefficient=[ANS]?",
       R"(["1","3"])", {R"(["1","4"])", R"(["3","1"])"}},
      {"Express y = 3x as a power function and find its exponent=[ANS] and its coefficient=[ANS].",
       R"(["1","3"])", {R"(["1","4"])", R"(["3","1"])"}},
      {"The line y = 16x can be viewed as a power function. exponent=[ANS], coefficient=[ANS]",
       R"(["1","16"])", {R"(["1","17"])", R"(["16","1"])"}},
      {"f(x) = 18x is a power function — what goes in exponent=[ANS] and coefficient=[ANS]?",
       R"(["1","18"])", {R"(["1","19"])", R"(["18","1"])"}},
      {"Rewrite y = 12x as a power function and give exponent=[ANS] and coefficient=[ANS].",
       R"(["1","12"])", {R"(["1","13"])", R"(["12","1"])"}},
      {"Is y = 8x a power function? Yes. Give exponent=[ANS] and coefficient=[ANS].",
       R"(["1","8"])", {R"(["1","9"])", R"(["8","1"])"}},
      {"The function h(x) = -7x is a power function. Fill in: exponent=[ANS] and coefficient=[ANS]. Enter integers "
       "or decimals.",
       R"(["1","-7"])", {R"(["1","-6"])", R"(["-7","1"])"}},
      {"Given the power function P(x) = 12x.\n(a) exponent=[ANS]\n(b) coefficient=[ANS]",
       R"(["1","12"])", {R"(["1","13"])", R"(["12","1"])"}},
      {"How do I find exponent=[ANS] and coefficient=[ANS] for the power function y = 8x?",
       R"(["1","8"])", {R"(["1","9"])", R"(["8","1"])"}},
      {"We know that y = -3x is a power function. What are exponent=[ANS] and coefficient=[ANS]?",
       R"(["1","-3"])", {R"(["1","3"])", R"(["1","-2"])", R"(["-3","1"])"}},
      {"Write exponent=[ANS] and coefficient=[ANS] for y = 40x, a power function.",
       R"(["1","40"])", {R"(["1","41"])", R"(["40","1"])"}},
      {"What are the exponent and coefficient of the power function y = 9x? exponent=[ANS], coefficient=[ANS]",
       R"(["1","9"])", {R"(["1","10"])", R"(["9","1"])"}},
      {"The linear function h(x) = 22x is also a power function. Give exponent=[ANS] and coefficient=[ANS].",
       R"(["1","22"])", {R"(["1","23"])", R"(["22","1"])"}},
      {"Treat P = -6x as a power function. Write exponent=[ANS] and coefficient=[ANS]. Enter integers.",
       R"(["1","-6"])", {R"(["1","-5"])", R"(["-6","1"])"}},
      {"Since k(x) = 12x is a power function, give exponent=[ANS] and coefficient=[ANS].",
       R"(["1","12"])", {R"(["1","13"])", R"(["12","1"])"}},
      {"Consider y = 2x, which is a power function. What would exponent=[ANS] and coefficient=[ANS] be?",
       R"(["1","2"])", {R"(["1","3"])", R"(["2","1"])"}},
      {"Knowing that y = 4x is a power function, determine the exponent and the coefficient: exponent=[ANS], "
       "coefficient=[ANS].",
       R"(["1","4"])", {R"(["1","5"])", R"(["4","1"])"}},
      {"The function y = 4x is a power function, so give exponent=[ANS] and coefficient=[ANS].",
       R"(["1","4"])", {R"(["1","5"])", R"(["4","1"])"}},
      {"The power function y = 7x can be written as y = kx^p. Give exponent=[ANS] and coefficient=[ANS].",
       R"(["1","7"])", {R"(["1","8"])", R"(["7","1"])"}},
      {"Hey, y = 5x is a power function right? What's exponent=[ANS] and then coefficient=[ANS], in that order? Both "
       "are integers.",
       R"(["1","5"])", {R"(["1","6"])", R"(["5","1"])"}},
      {"For y = 6x, which is a power function, give exponent=[ANS] and coefficient=[ANS] as numbers.",
       R"(["1","6"])", {R"(["1","7"])", R"(["6","1"])"}},
      {"Unit 5 Test, Problem 2. The function y = 3x is a power function. Give exponent=[ANS] and coefficient=[ANS].",
       R"(["1","3"])", {R"(["1","4"])", R"(["3","1"])"}},
      {"For the power function y = -6x, what are exponent=[ANS] and coefficient=[ANS]??",
       R"(["1","-6"])", {R"(["1","6"])", R"(["1","-5"])", R"(["-6","1"])"}},
  });
}

// These rows change the layout and the notation while the function stays y = kx. A general form
// such as f(x) = a·x^p only names the parts by letters, so it gives no value for either blank, and
// a power written out as 5x^1 agrees with the 1 that is expected anyway. A form with a number
// other than 1 as its power would contradict the function, and the test of withdrawals below has
// such a row with kx^2.
TEST(PowerFunctionWordings, DecidesInOtherFormsOfItsStatementAndQuestion) {
  // The strings with \\cdot are ordinary literals, so the prompt itself holds a single backslash,
  // as it would in LaTeX: 5 \cdot x is read as 5x and gives ["1","5"]. In the row whose blanks
  // form a table head, nothing follows the |---|---| rule. A later test adds a row of figures, | 2
  // | 3 |, under the same head and expects the prompt to be withdrawn, so the empty table body
  // matters here.
  expect_decided({
      // The function written as a power function of a form, asked after a question of its own, as a table's rows, as
      // bullets, its coefficient written with a product sign, its exponent 1 written.
      {"Write f(x) = 19x as a power function f(x) = a·x^p.\nexponent=[ANS]\ncoefficient=[ANS]",
       R"(["1","19"])", {R"(["19","1"])", R"(["1","20"])"}},
      // The parts asked of the function below; the blanks as a table's head.
      {"For the power function below, fill in the exponent and the coefficient.\n\nh(x) = 9x\n\nexponent=[ANS]  "
       "coefficient=[ANS]",
       R"(["1","9"])", {R"(["9","1"])"}},
      {"Identify the exponent and the coefficient of the power function $h(x)=7x$.\n\n| exponent=[ANS] | "
       "coefficient=[ANS] |\n|---|---|",
       R"(["1","7"])", {R"(["7","1"])"}},
      {"Power function: y = 24x\n- exponent=[ANS]\n- coefficient=[ANS]",
       R"(["1","24"])", {R"(["24","1"])", R"(["1","25"])"}},
      {"Is y = -11x a power function? Yes - state its exponent=[ANS] and coefficient=[ANS].",
       R"(["1","-11"])", {R"(["-11","1"])", R"(["1","-10"])"}},
      {"y=-15x as a power function -> exponent=[ANS], coefficient=[ANS] ?",
       R"(["1","-15"])", {R"(["-15","1"])", R"(["1","-14"])"}},
      {"Identify the exponent and the coefficient of the power function g(x) = "
       "22x.\nexponent=[ANS]\ncoefficient=[ANS]",
       R"(["1","22"])", {R"(["22","1"])", R"(["1","23"])"}},
      {"The function f(x) = 7x is a power function. Find its exponent and coefficient. exponent=[ANS], "
       "coefficient=[ANS]",
       R"(["1","7"])", {R"(["7","1"])", R"(["1","8"])"}},
      {"y = 5 \\cdot x is a power function. exponent=[ANS], coefficient=[ANS]",
       R"(["1","5"])", {R"(["5","1"])", R"(["1","6"])"}},
      {"y = 5x^1 is a power function. exponent=[ANS], coefficient=[ANS]",
       R"(["1","5"])", {R"(["5","1"])", R"(["1","6"])"}},
      {"When y = 3x is written as a power function, exponent=[ANS] and coefficient=[ANS].",
       R"(["1","3"])", {R"(["3","1"])", R"(["1","4"])"}},
      {"y=3x (power function): exponent=[ANS], coefficient=[ANS]",
       R"(["1","3"])", {R"(["3","1"])", R"(["1","4"])"}},
      {"Let f(x) = 3x be a power function with the form f(x) = k \\cdot x^p. Answer: exponent=[ANS], "
       "coefficient=[ANS]",
       R"(["1","3"])", {R"(["3","1"])", R"(["1","4"])"}},
      {"Power function f(x) = 8x\n| exponent= | [ANS] |\n| coefficient= | [ANS] |",
       R"(["1","8"])", {R"(["8","1"])", R"(["1","9"])"}},
      {"Given the power function y = 2.5x, what are its exponent and "
       "coefficient?\nexponent=[ANS]\ncoefficient=[ANS]",
       R"(["1","2.5"])", {R"(["2.5","1"])", R"(["1","3.5"])"}},
      {"Write the function y = 12x in the form of a power function y = kx^p. Then exponent=[ANS] and "
       "coefficient=[ANS].",
       R"(["1","12"])", {R"(["12","1"])", R"(["1","13"])"}},
      {"Here is a power function: y = 6x. exponent=[ANS], coefficient=[ANS]",
       R"(["1","6"])", {R"(["6","1"])", R"(["1","7"])"}},
      {"Write the power function y = 9x in the form y = kx^p: exponent=[ANS], coefficient=[ANS]",
       R"(["1","9"])", {R"(["9","1"])", R"(["1","10"])"}},
      {"Given y = -4x is a power function, exponent=[ANS] and coefficient=[ANS].",
       R"(["1","-4"])", {R"(["-4","1"])", R"(["1","-3"])"}},
      {"What are the exponent and coefficient of y = 2x as a power function? exponent=[ANS], "
       "coefficient=[ANS]",
       R"(["1","2"])", {R"(["2","1"])", R"(["1","3"])"}},
  });
}

// A withdrawn row has a prompt and a single answer, with no list of refusals, because no verdict
// on the answer is expected. The wording alone must cause the withdrawal. Some of the answers are
// right for their prompt: y = -x really has exponent 1 and coefficient -1, and the row is still
// withdrawn. A change that made the outcome depend on the submitted values would therefore go
// against this table.
TEST(PowerFunctionWordings, WithdrawsOnAWordThatChangesTheAnswer) {
  // Many answers here are what a reader would give after skipping the word that matters: for y =
  // 4x^2 it is ["1","4"], though the exponent is 2. Other rows contradict themselves, such as a
  // price of $4 beside C(x) = 3x, 40 pages a minute beside 35x, or integers demanded for a
  // coefficient of 2.5. The dash in y = – 3x is a typographic one set apart from the number, and
  // the answer beside it is the one that loses the sign. Two functions in one prompt, 2x and 3x,
  // also leave the asked one open.
  expect_withdrawn({
      // Another function than y = kx.
      {"The graph of y = 4x^2 is a power function. Give exponent=[ANS] and coefficient=[ANS].",
       R"(["1","4"])"},
      {"Side A: y = 4x² is a power function. exponent=[ANS] coefficient=[ANS]",
       R"(["1","4"])"},
      {"The graph of y = 4x + 1 is a power function. Give exponent=[ANS] and coefficient=[ANS].",
       R"(["1","4"])"},
      {"The graph of y = x/4 is a power function. Give exponent=[ANS] and coefficient=[ANS].",
       R"(["1","1"])"},
      {"The graph of y = -x is a power function. Give exponent=[ANS] and coefficient=[ANS].",
       R"(["1","-1"])"},
      {"The graph of y = – 3x is a power function. Give exponent=[ANS] and coefficient=[ANS].",
       R"(["1","3"])"},
      // The function changed, or another asked.
      {"The power function y = 3x is shifted up 2 units. Give exponent=[ANS] and coefficient=[ANS].",
       R"(["1","3"])"},
      {"The graph of y = 3x is a power function. Give exponent=[ANS] and coefficient=[ANS] of its reciprocal.",
       R"(["1","3"])"},
      {"y = 4x is a power function. give exponent=[ANS] and coefficient=[ANS] after replacing x by 2x",
       R"(["1","4"])"},
      // The blanks asked in the other order.
      {"The graph of y = 3x is a power function. Give coefficient=[ANS] and exponent=[ANS].",
       R"(["1","3"])"},
      // Another function, a transformation, a correction, another form of answer.
      {"Is y = 8x a power function? No. Give exponent=[ANS] and coefficient=[ANS].",
       R"(["1","8"])"},
      {"The cost of x notebooks at $4 each is C(x) = 3x, which is a power function. Find exponent=[ANS] and "
       "coefficient=[ANS].",
       R"(["1","3"])"},
      {"A printer prints 40 pages per minute, so P = 35x pages are printed in x minutes, a power function. Give "
       "exponent=[ANS] and coefficient=[ANS].",
       R"(["1","35"])"},
      {"The function f(x) = 4x, shifted up 3 units, is a power function. Give exponent=[ANS] and coefficient=[ANS].",
       R"(["1","4"])"},
      {"The reciprocal of y = 4x is a power function. Give exponent=[ANS] and coefficient=[ANS].",
       R"(["1","4"])"},
      {"Recall that a power function has the form f(x) = kx^p. For f(x) = 6x, find exponent=[ANS] and "
       "coefficient=[ANS] of its inverse.",
       R"(["1","6"])"},
      {"Flashcard: power function f(x) = 9x shifted up 2 → exponent=[ANS], coefficient=[ANS]",
       R"(["1","9"])"},
      {"Each box holds 20 pencils, so x boxes hold N = 24x pencils, a power function of x. Give exponent=[ANS] and "
       "coefficient=[ANS].",
       R"(["1","24"])"},
      {"How do I find exponent=[ANS] and coefficient=[ANS] for the inverse of the power function y = 8x?",
       R"(["1","8"])"},
      {"Suppose f(x) = 5x is a power function. Find exponent=[ANS] and coefficient=[ANS] of f(2x).",
       R"(["1","5"])"},
      {"The function f(x) = 2.5x is a power function. Enter exponent=[ANS] and coefficient=[ANS]. Enter integers.",
       R"(["1","2.5"])"},
      {"Since y = 2x is a power function, for the power function y = 3x give exponent=[ANS] and coefficient=[ANS].",
       R"(["1","3"])"},
      {"My hw says y = 25x is a power function. exponent=[ANS]; coefficient=[ANS] of its inverse",
       R"(["1","25"])"},
      // A form or a function of another power, the blanks in the other order, another function asked, a sign alone.
      {"Write y = 4x as a power function of the form y = kx^2. exponent=[ANS], coefficient=[ANS]",
       R"(["1","4"])"},
      {"Is y = 4x a power function? No - but state its exponent=[ANS] and coefficient=[ANS].",
       R"(["1","4"])"},
      {"The function y = 4x is a power function. Give coefficient=[ANS] and exponent=[ANS].",
       R"(["1","4"])"},
      {"Given the power function y = 4x, what are the exponent and coefficient of its "
       "derivative?\nexponent=[ANS]\ncoefficient=[ANS]",
       R"(["1","4"])"},
      {"For y = 4 x² (a power function), find: exponent=[ANS], coefficient=[ANS]",
       R"(["1","4"])"},
      {"Power function: y = 4x^1.5\nexponent=[ANS]\ncoefficient=[ANS]",
       R"(["1","4"])"},
      {"y = 4·x^3 is a power function. exponent=[ANS], coefficient=[ANS]",
       R"(["1","4"])"},
      {"y = -x is a power function. exponent=[ANS] coefficient=[ANS]",
       R"(["1","1"])"},
  });
}

// The numbers of these stories agree with their functions, and the answers are right: 35 pages a
// minute gives P = 35x and ["1","35"]. They are withdrawn all the same, so agreement between story
// and formula is no ground for deciding. The rows where a named person calls it a power function
// belong here too, while a later test decides the same claim when it comes from a book or a
// worksheet. Keep that border in mind before widening the words that may introduce a source.
TEST(PowerFunctionWordings, WithdrawsOnASentenceAboutTheProblemsObjects) {
  // What the function counts, told in a story with numbers of its own, and
  // who says it is a power function: none of the shapes of text around a
  // problem.
  expect_withdrawn({
      {"A printer prints 35 pages per minute, so P = 35x pages are printed in x minutes, a power function. Give "
       "exponent=[ANS] and coefficient=[ANS].",
       R"(["1","35"])"},
      {"The cost of x notebooks at $3 each is C(x) = 3x, which is a power function. Find exponent=[ANS] and "
       "coefficient=[ANS].",
       R"(["1","3"])"},
      {"Priya says y = 16x is a power function. Find exponent=[ANS] and coefficient=[ANS] for it.",
       R"(["1","16"])"},
      {"The number of minutes in x hours is given by M = 60x. Since M is a power function of x, write exponent=[ANS] "
       "and coefficient=[ANS].",
       R"(["1","60"])"},
      {"The perimeter of a square with side x centimetres is P = 4x. Show that P is a power function of x by stating "
       "exponent=[ANS] and coefficient=[ANS].",
       R"(["1","4"])"},
      {"A cyclist in Amsterdam rides at a steady speed, so the distance in kilometres after x hours is d = 18x, a "
       "power function. Give exponent=[ANS] and coefficient=[ANS].",
       R"(["1","18"])"},
      {"A printer prints 40 pages per minute, so the page count p = 40x after x minutes is a power function. Give "
       "exponent=[ANS] and coefficient=[ANS].",
       R"(["1","40"])"},
      {"Ali says that y = 7x is a power function. Give exponent=[ANS] and coefficient=[ANS].",
       R"(["1","7"])"},
      {"Ms. Obi tells her class that y = -2x is a power function and asks for exponent=[ANS] and coefficient=[ANS].",
       R"(["1","-2"])"},
  });
}

// The anchors are the function, the words "power function" and the two blanks; what varies is the
// text between and around them. A prompt may mention a part twice, once in the question and once
// as the label of its blank, and still ask for only two values. The test after this one takes many
// of the same sentences and adds one word that matters, so a word admitted to satisfy a row here
// should be tried against that table as well.
TEST(PowerFunctionWordings, DecidesAmongItsWordsAroundTheAnchors) {
  // Several rows name the function twice, and the second mention has to agree with the first: y =
  // 5x beside y = 5x^1, "for y = 21x" after y = 21x, or "of g" after g(x) = -2x. The glosses (p)
  // and (k) also agree with the form y = kx^p, where p is the power and k the multiplier. The
  // LaTeX spacing command in $y=-4\,x$ parts the number from the letter without changing the
  // product, so the answer stays ["1","-4"]. For -2 the refused neighbour is -1, one step up.
  expect_decided({
      // The function told among the words of telling ("an example of", "the relationship", "Look at"), the blanks
      // asked among the words of asking, each part asked before its blank, the blanks in a table's head.
      {"The function f(x) = 3x is a power function. What are its exponent and coefficient? exponent=[ANS] "
       "coefficient=[ANS]",
       R"(["1","3"])", {R"(["3","1"])", R"(["1","4"])"}},
      {"f(x) = 5x is an example of a power function. exponent=[ANS], coefficient=[ANS]",
       R"(["1","5"])", {R"(["5","1"])", R"(["1","6"])"}},
      {"Consider f(x) = -4x, which is a power function. Find exponent=[ANS] and coefficient=[ANS].",
       R"(["1","-4"])", {R"(["-4","1"])", R"(["1","-3"])"}},
      {"y = 7x is a power function of x. Give its exponent=[ANS] and its coefficient=[ANS].",
       R"(["1","7"])", {R"(["7","1"])", R"(["1","8"])"}},
      {"Let f(x) = 12x. This is a power function. exponent=[ANS] coefficient=[ANS]",
       R"(["1","12"])", {R"(["12","1"])", R"(["1","13"])"}},
      {"The power function is y = 2.5x. exponent=[ANS]; coefficient=[ANS]",
       R"(["1","2.5"])", {R"(["2.5","1"])", R"(["1","3.5"])"}},
      {"For the power function f(x) = 9x: exponent=[ANS], coefficient=[ANS].",
       R"(["1","9"])", {R"(["9","1"])", R"(["1","10"])"}},
      {"The function y = -2x can be written as a power function. Enter exponent=[ANS] and coefficient=[ANS].",
       R"(["1","-2"])", {R"(["-2","1"])", R"(["1","-1"])"}},
      {"y = 3x is a power function. Fill in the blanks: exponent=[ANS], coefficient=[ANS]",
       R"(["1","3"])", {R"(["3","1"])", R"(["1","4"])"}},
      {"y = 5x is a power function. Answer: exponent=[ANS], coefficient=[ANS]",
       R"(["1","5"])", {R"(["5","1"])", R"(["1","6"])"}},
      {"y = -4x is a power function.\n(a) exponent=[ANS]\n(b) coefficient=[ANS]",
       R"(["1","-4"])", {R"(["-4","1"])", R"(["1","-3"])"}},
      {"The equation y = 7x describes a power function. exponent=[ANS], coefficient=[ANS].",
       R"(["1","7"])", {R"(["7","1"])", R"(["1","8"])"}},
      {"Write y = 12x in the form of a power function. exponent=[ANS], coefficient=[ANS]",
       R"(["1","12"])", {R"(["12","1"])", R"(["1","13"])"}},
      {"y = 2.5*x is a power function: exponent=[ANS], coefficient=[ANS]",
       R"(["1","2.5"])", {R"(["2.5","1"])", R"(["1","3.5"])"}},
      {"$f(x)=9x$ is a power function. exponent=[ANS], coefficient=[ANS].",
       R"(["1","9"])", {R"(["9","1"])", R"(["1","10"])"}},
      {"The function $y = -2x$ is a power function of the form $y = kx^a$. exponent=[ANS], coefficient=[ANS].",
       R"(["1","-2"])", {R"(["-2","1"])", R"(["1","-1"])"}},
      {"Since f(x) = 3x is a power function, find the exponent and the coefficient: exponent=[ANS], coefficient=[ANS].",
       R"(["1","3"])", {R"(["3","1"])", R"(["1","4"])"}},
      {"Express f(x) = 5x as a power function and state exponent=[ANS], coefficient=[ANS].",
       R"(["1","5"])", {R"(["5","1"])", R"(["1","6"])"}},
      {"Given that y = -4x is a power function, give exponent=[ANS] and coefficient=[ANS].",
       R"(["1","-4"])", {R"(["-4","1"])", R"(["1","-3"])"}},
      {"y = 7x is a power function. Find the exponent and coefficient.\nexponent=[ANS]\ncoefficient=[ANS]",
       R"(["1","7"])", {R"(["7","1"])", R"(["1","8"])"}},
      {"y = 12x is a power function. What is the exponent and what is the coefficient? exponent=[ANS], "
       "coefficient=[ANS]",
       R"(["1","12"])", {R"(["12","1"])", R"(["1","13"])"}},
      {"The relationship y = 2.5x is a power function. State its exponent=[ANS] and coefficient=[ANS].",
       R"(["1","2.5"])", {R"(["2.5","1"])", R"(["1","3.5"])"}},
      {"y = 9x is a power function. Write the exponent and coefficient: exponent=[ANS], coefficient=[ANS]",
       R"(["1","9"])", {R"(["9","1"])", R"(["1","10"])"}},
      {"The function g(x) = -2x is a power function. Determine exponent=[ANS] and coefficient=[ANS] of g.",
       R"(["1","-2"])", {R"(["-2","1"])", R"(["1","-1"])"}},
      {"Power function: f(x) = 3x. Enter exponent=[ANS] and coefficient=[ANS].",
       R"(["1","3"])", {R"(["3","1"])", R"(["1","4"])"}},
      {"power function y = 5x\nexponent=[ANS]\ncoefficient=[ANS]",
       R"(["1","5"])", {R"(["5","1"])", R"(["1","6"])"}},
      {"In the power function y = -4x, exponent=[ANS] and coefficient=[ANS].",
       R"(["1","-4"])", {R"(["-4","1"])", R"(["1","-3"])"}},
      {"The power function y = 7x has an exponent=[ANS] and a coefficient=[ANS].",
       R"(["1","7"])", {R"(["7","1"])", R"(["1","8"])"}},
      {"y = 12x is a power function, where exponent=[ANS] and coefficient=[ANS].",
       R"(["1","12"])", {R"(["12","1"])", R"(["1","13"])"}},
      {"y = 2.5x is a power function. Identify: exponent=[ANS], coefficient=[ANS].",
       R"(["1","2.5"])", {R"(["2.5","1"])", R"(["1","3.5"])"}},
      {"| function | y = 9x |\n| type | power function |\n| exponent= | [ANS] |\n| coefficient= | [ANS] |",
       R"(["1","9"])", {R"(["9","1"])", R"(["1","10"])"}},
      {"What are the exponent and coefficient? y = -2x is a power function. exponent=[ANS] coefficient=[ANS]",
       R"(["1","-2"])", {R"(["-2","1"])", R"(["1","-1"])"}},
      {"The function y = 3x is a power function. What is exponent=[ANS] and what is coefficient=[ANS]?",
       R"(["1","3"])", {R"(["3","1"])", R"(["1","4"])"}},
      {"Consider the power function $y = 5 \\times x$. exponent=[ANS], coefficient=[ANS]",
       R"(["1","5"])", {R"(["5","1"])", R"(["1","6"])"}},
      {"Consider the power function $y=-4\\,x$. exponent=[ANS], coefficient=[ANS]",
       R"(["1","-4"])", {R"(["-4","1"])", R"(["1","-3"])"}},
      {"Tutor: y = 7x is a power function.\nStudent: so what's exponent=[ANS] and coefficient=[ANS]?",
       R"(["1","7"])", {R"(["7","1"])", R"(["1","8"])"}},
      {"The function y = 12x is a power function. Please find the exponent= [ANS] and coefficient= [ANS].",
       R"(["1","12"])", {R"(["12","1"])", R"(["1","13"])"}},
      {"y = 2.5x is a power function\nexponent=[ANS]\ncoefficient=[ANS]",
       R"(["1","2.5"])", {R"(["2.5","1"])", R"(["1","3.5"])"}},
      {"f(x) = 9x\nThis is a power function.\nexponent=[ANS]\ncoefficient=[ANS]",
       R"(["1","9"])", {R"(["9","1"])", R"(["1","10"])"}},
      {"y = -2x is a power function. Give the exponent and coefficient, exponent=[ANS] and coefficient=[ANS].",
       R"(["1","-2"])", {R"(["-2","1"])", R"(["1","-1"])"}},
      // The function treated, viewed, classified or explained as one, written again with x^1, given by a rule,
      // named again after the blanks; a question or a full stop between the blanks, the letters of a form after them.
      {"y = 7x is a power function. What is exponent=[ANS]? What is coefficient=[ANS]?",
       R"(["1","7"])", {R"(["7","1"])", R"(["1","8"])"}},
      {"Let g be the power function given by g(x) = -4x. Find exponent=[ANS] and coefficient=[ANS].",
       R"(["1","-4"])", {R"(["-4","1"])", R"(["1","-3"])"}},
      {"Viewing y = 6x as a power function, find exponent=[ANS] and coefficient=[ANS].",
       R"(["1","6"])", {R"(["6","1"])", R"(["1","7"])"}},
      {"y = 11x → power function\nexponent=[ANS]\ncoefficient=[ANS]",
       R"(["1","11"])", {R"(["11","1"])", R"(["1","12"])"}},
      {"The power function y = 5x can be written as y = 5x^1. exponent=[ANS], coefficient=[ANS]",
       R"(["1","5"])", {R"(["5","1"])", R"(["1","6"])"}},
      {"The function y = 13x is a power function. Find exponent=[ANS] and coefficient=[ANS] of the function.",
       R"(["1","13"])", {R"(["13","1"])", R"(["1","14"])"}},
      {"The function y = 21x is a power function. Find exponent=[ANS] and coefficient=[ANS] for y = 21x.",
       R"(["1","21"])", {R"(["21","1"])", R"(["1","22"])"}},
      {"Is y = 2x a power function? If so, give exponent=[ANS] and coefficient=[ANS].",
       R"(["1","2"])", {R"(["2","1"])", R"(["1","3"])"}},
      {"Classify y = 8x as a power function and give exponent=[ANS] and coefficient=[ANS].",
       R"(["1","8"])", {R"(["8","1"])", R"(["1","9"])"}},
      {"y = 5x is a power function of the form y = kx^p. Give exponent=[ANS] (p) and coefficient=[ANS] (k).",
       R"(["1","5"])", {R"(["5","1"])", R"(["1","6"])"}},
      {"We can write y = 12x as a power function. exponent=[ANS], coefficient=[ANS]",
       R"(["1","12"])", {R"(["12","1"])", R"(["1","13"])"}},
      {"f(x) = -5x is a power function. Find f's exponent=[ANS] and coefficient=[ANS].",
       R"(["1","-5"])", {R"(["-5","1"])", R"(["1","-4"])"}},
      {"Explain why y = 3x is a power function. exponent=[ANS], coefficient=[ANS]",
       R"(["1","3"])", {R"(["3","1"])", R"(["1","4"])"}},
      {"In the form y = kx^p, the power function y = 9x has exponent=[ANS] and coefficient=[ANS].",
       R"(["1","9"])", {R"(["9","1"])", R"(["1","10"])"}},
      {"y = 4x is a power function. exponent=[ANS] coefficient=[ANS] (enter numbers)",
       R"(["1","4"])", {R"(["4","1"])", R"(["1","5"])"}},
      {"The power function in question is y = 14x. exponent=[ANS], coefficient=[ANS]",
       R"(["1","14"])", {R"(["14","1"])", R"(["1","15"])"}},
  });
}

// Most of these prompts lie one word or one symbol away from a prompt decided elsewhere in this
// file. They keep the list of admitted words honest: a reader that merely looked for the function,
// the phrase and two blanks would decide nearly all of them, and would do so for the wrong
// function. When a new wording is admitted, a close neighbour with a change in it belongs in a
// table like this one.
TEST(PowerFunctionWordings, WithdrawsOnAWordBesideTheWordsItAdmits) {
  // The answers are those of the function as first printed, ["1","3"] for y = 3x, so a skipped
  // word would show up as a verdict. Some rows fail only on agreement between two mentions: "of h"
  // after g(x), "g's" after f(x), 4x^1 after 3x, or the glosses (k) and (p) placed on the wrong
  // blanks. The row with y = 6x/2 is withdrawn although 6x/2 equals 3x, and so is the one limited
  // to x > 0, although its exponent and coefficient stay the same.
  expect_withdrawn({
      {"For the power function below, fill in the exponent and the coefficient of its inverse.\nh(x) = 9x\n"
       "exponent=[ANS]  coefficient=[ANS]",
       R"(["1","9"])"},
      {"Identify the exponent and the coefficient of the power function $h(x)=7x$.\n\n| exponent=[ANS] | "
       "coefficient=[ANS] |\n|---|---|\n| 2 | 3 |",
       R"(["1","7"])"},
      // A word beside the words it admits that says the function is not one, changes it, names another, or asks the
      // blanks in another order.
      {"The function y = 3x is not a power function. exponent=[ANS], coefficient=[ANS]",
       R"(["1","3"])"},
      {"The function y = 3x is a power function. Give exponent=[ANS] and coefficient=[ANS] of its inverse.",
       R"(["1","3"])"},
      {"Find the exponent and coefficient of the derivative of the power function y = 3x. exponent=[ANS], "
       "coefficient=[ANS]",
       R"(["1","3"])"},
      {"y = 3x and y = 4x^2 are power functions. exponent=[ANS], coefficient=[ANS]",
       R"(["1","3"])"},
      {"The function y = 3x squared is a power function. exponent=[ANS], coefficient=[ANS]",
       R"(["1","3"])"},
      {"y = 3x for x > 0 is a power function. exponent=[ANS], coefficient=[ANS]",
       R"(["1","3"])"},
      {"y = 3x is a power function, x in metres. exponent=[ANS] and coefficient=[ANS] for x in centimetres.",
       R"(["1","3"])"},
      {"The function y = 3x is a power function. coefficient=[ANS], exponent=[ANS]",
       R"(["1","3"])"},
      {"**Power function:** $y = 3x$\n\n| coefficient= | exponent= |\n|---|---|\n| [ANS] | [ANS] |",
       R"(["1","3"])"},
      {"The function g(x) = 3x is a power function. Determine exponent=[ANS] and coefficient=[ANS] of h.",
       R"(["1","3"])"},
      {"If y = 3x is doubled, it is a power function. exponent=[ANS], coefficient=[ANS]",
       R"(["1","3"])"},
      {"The function y = 3x is a power function. Then square it: exponent=[ANS], coefficient=[ANS]",
       R"(["1","3"])"},
      {"y = 3x times a power function. exponent=[ANS], coefficient=[ANS]",
       R"(["1","3"])"},
      {"y = 3x (x in thousands) is a power function. exponent=[ANS], coefficient=[ANS]",
       R"(["1","3"])"},
      {"The line y = 3x is shifted up 2 and is then a power function? exponent=[ANS], coefficient=[ANS]",
       R"(["1","3"])"},
      {"The function y = 3x is a power function. What are the exponent and coefficient of its reciprocal? "
       "exponent=[ANS], coefficient=[ANS]",
       R"(["1","3"])"},
      {"The function y = 3x, like y = 5x^2, is a power function. exponent=[ANS], coefficient=[ANS]",
       R"(["1","3"])"},
      {"y = 3x (it should be y = 3x^2) is a power function. exponent=[ANS], coefficient=[ANS]",
       R"(["1","3"])"},
      {"y = 3x is a power function, and the graph is scaled by 2. exponent=[ANS], coefficient=[ANS]",
       R"(["1","3"])"},
      {"The function y = -x is a power function. exponent=[ANS], coefficient=[ANS]",
       R"(["1","-1"])"},
      // The function written again or named after the blanks with another coefficient, exponent or name, a word
      // between the blanks that changes one, a function changed before it is treated as one, glosses swapped.
      {"The power function y = 3x can be written as y = 4x^1. exponent=[ANS], coefficient=[ANS]",
       R"(["1","3"])"},
      {"The power function y = 3x can be written as y = 3x^2. exponent=[ANS], coefficient=[ANS]",
       R"(["1","3"])"},
      {"The function y = 3x is a power function. Find exponent=[ANS] and coefficient=[ANS] for y = 6x.",
       R"(["1","3"])"},
      {"The function y = 3x is a power function. Find exponent=[ANS] and coefficient=[ANS] for g(x) = 3x^2.",
       R"(["1","3"])"},
      {"The function y = 3x is a power function. Find exponent=[ANS] and coefficient=[ANS] of the inverse function.",
       R"(["1","3"])"},
      {"The function y = 3x is a power function. What is its exponent=[ANS]? Its coefficient squared=[ANS]?",
       R"(["1","3"])"},
      {"The function y = 3x is a power function. exponent=[ANS], then double the coefficient=[ANS]",
       R"(["1","3"])"},
      {"Treating y = 3x + 2 as a power function, exponent=[ANS], coefficient=[ANS].",
       R"(["1","3"])"},
      {"Let f be the derivative of the power function g(x) = 3x. Determine exponent=[ANS] and coefficient=[ANS].",
       R"(["1","3"])"},
      {"y = 3x → y = 3x^2 power function\nexponent=[ANS]\ncoefficient=[ANS]",
       R"(["1","3"])"},
      {"Is y = 3x a power function? If not, give exponent=[ANS] and coefficient=[ANS] of y = 3x^2.",
       R"(["1","3"])"},
      {"y = 3x is a power function of the form y = kx^p. Give exponent=[ANS] (k) and coefficient=[ANS] (p).",
       R"(["1","3"])"},
      {"We can write y = 3x as the power function y = 6x/2. exponent=[ANS], coefficient=[ANS]",
       R"(["1","3"])"},
      {"Classify y = 3x reflected in the x-axis as a power function and give exponent=[ANS] and coefficient=[ANS].",
       R"(["1","3"])"},
      {"f(x) = 5x is a power function. Find g's exponent=[ANS] and coefficient=[ANS].",
       R"(["1","5"])"},
  });
}

// The answers here are written with a space after the comma, unlike the compact ones above; both
// are the same JSON array. The prompts also bring in HTML tags, markdown emphasis, quote marks and
// dialogue, none of which changes the function. In "f(x)=6x - power function?" the hyphen is
// punctuation and not a minus sign, so the coefficient stays 6. Coefficients below 1 occur as
// well: 0.25 is accepted, and 1.25 and the swapped pair are refused. The rows led by "Hence",
// "Next", "Your task" and "Using this" refuse only the raised coefficient.
TEST(PowerFunctionWordings, DecidesOnWhatTheFunctionCountsAsOrGivesAndWhatAPowerFunctionIs) {
  // Said to count or qualify as a power function, marked one after a dash,
  // glossed as a constant times a power of x, said to model or give a quantity,
  // or broken down.
  expect_decided({
      {"y = 4x counts as a power function. Give its exponent=[ANS] and coefficient=[ANS].",
       R"(["1", "4"])",
       {R"(["1", "5"])", R"(["4", "1"])"}},
      {"The function h(x) = 2.5x qualifies as a power function. exponent=[ANS], coefficient=[ANS]",
       R"(["1", "2.5"])",
       {R"(["1", "3.5"])", R"(["2.5", "1"])"}},
      {"f(x)=6x - power function?\nexponent= [ANS]\ncoefficient= [ANS]",
       R"(["1", "6"])",
       {R"(["1", "7"])", R"(["6", "1"])"}},
      {"y = 12x — a power function.\nexponent=[ANS]\ncoefficient=[ANS]",
       R"(["1", "12"])",
       {R"(["1", "13"])", R"(["12", "1"])"}},
      {"Treat y = 7x as a power function (a constant times a power of x). exponent=[ANS] coefficient=[ANS]",
       R"(["1", "7"])",
       {R"(["1", "8"])", R"(["7", "1"])"}},
      {"Think of g(x) = 3x as a power function (a constant multiple of a power of x). Give exponent=[ANS], "
       "coefficient=[ANS].",
       R"(["1", "3"])",
       {R"(["1", "4"])", R"(["3", "1"])"}},
      {"A power function models revenue: R(x) = 40x. exponent=[ANS], coefficient=[ANS]",
       R"(["1", "40"])",
       {R"(["1", "41"])", R"(["40", "1"])"}},
      {"The power function A(x) = 8x gives an area. Enter exponent=[ANS] and coefficient=[ANS].",
       R"(["1", "8"])",
       {R"(["1", "9"])", R"(["8", "1"])"}},
      {"Break down the power function f(x) = 5x: exponent=[ANS], coefficient=[ANS]",
       R"(["1", "5"])",
       {R"(["1", "6"])", R"(["5", "1"])"}},
      {"Analyze the power function y = 15x.\nexponent=[ANS]\ncoefficient=[ANS]",
       R"(["1", "15"])",
       {R"(["1", "16"])", R"(["15", "1"])"}},
      {"Power function: h(x) = 12x\n- exponent=[ANS]\n- coefficient=[ANS]",
       R"(["1", "12"])",
       {R"(["1", "13"])", R"(["12", "1"])"}},
      {"Function: y = 5x (a power function). Fill in: exponent=[ANS], coefficient=[ANS]",
       R"(["1", "5"])",
       {R"(["1", "6"])", R"(["5", "1"])"}},
      {"y = 5x is an example of a power function — exponent=[ANS]; coefficient=[ANS]",
       R"(["1", "5"])",
       {R"(["1", "6"])", R"(["5", "1"])"}},
      {"The power function V(x) = 30x gives a volume. exponent=[ANS], coefficient=[ANS]",
       R"(["1", "30"])",
       {R"(["1", "31"])", R"(["30", "1"])"}},
      {"Examine the power function k(x) = 0.5x. exponent=[ANS] and coefficient=[ANS]",
       R"(["1", "0.5"])",
       {R"(["1", "1.5"])", R"(["0.5", "1"])"}},
      {"Consider the power function $f(x)=11x$. exponent=[ANS], coefficient=[ANS]",
       R"(["1", "11"])",
       {R"(["1", "12"])", R"(["11", "1"])"}},
      {"Is y = 2x a power function? Yes. Give exponent=[ANS] and coefficient=[ANS].",
       R"(["1", "2"])",
       {R"(["1", "3"])", R"(["2", "1"])"}},
      {"For the power function T(x) = 45x, state exponent=[ANS] and coefficient=[ANS].",
       R"(["1", "45"])",
       {R"(["1", "46"])", R"(["45", "1"])"}},
      {"The function y = -4x is a power function.\n(a) exponent=[ANS]\n(b) coefficient=[ANS]",
       R"(["1", "-4"])",
       {R"(["1", "-3"])", R"(["-4", "1"])"}},
      {"power function y=16x: exponent=[ANS] coefficient=[ANS] pls",
       R"(["1", "16"])",
       {R"(["1", "17"])", R"(["16", "1"])"}},
      {"Write the power function q(x) = 1.5x in the form kx^p. exponent=[ANS], coefficient=[ANS]",
       R"(["1", "1.5"])",
       {R"(["1", "2.5"])", R"(["1.5", "1"])"}},
      {"<p>The power function f(x) = 13x.</p><p>exponent=[ANS]<br>coefficient=[ANS]</p>",
       R"(["1", "13"])",
       {R"(["1", "14"])", R"(["13", "1"])"}},
      {"**Power function:** y = 9x\nexponent=[ANS]\ncoefficient=[ANS]",
       R"(["1", "9"])",
       {R"(["1", "10"])", R"(["9", "1"])"}},
      {"Let f(x) = 21x, a power function. Find exponent=[ANS] and coefficient=[ANS].",
       R"(["1", "21"])",
       {R"(["1", "22"])", R"(["21", "1"])"}},
      {"As a power function, y = 3.5x has exponent=[ANS] and coefficient=[ANS].",
       R"(["1", "3.5"])",
       {R"(["1", "4.5"])", R"(["3.5", "1"])"}},
      {"We can view y = 60x as a power function. So exponent=[ANS], coefficient=[ANS].",
       R"(["1", "60"])",
       {R"(["1", "61"])", R"(["60", "1"])"}},
      {"f(x) = 9x. It's a power function. exponent=[ANS], coefficient=[ANS]",
       R"(["1", "9"])",
       {R"(["1", "10"])", R"(["9", "1"])"}},
      {"The function m(x) = 0.25x is a power function; fill in exponent=[ANS] and coefficient=[ANS].",
       R"(["1", "0.25"])",
       {R"(["1", "1.25"])", R"(["0.25", "1"])"}},
      {"Power function y = 2x\nFill in the blanks:\nexponent=[ANS]\ncoefficient=[ANS]",
       R"(["1", "2"])",
       {R"(["1", "3"])", R"(["2", "1"])"}},
      {"y = 14x is a power function. What are its exponent and coefficient? exponent=[ANS], coefficient=[ANS]",
       R"(["1", "14"])",
       {R"(["1", "15"])", R"(["14", "1"])"}},
      {"Identify the parts of the power function f(x) = 6x: exponent=[ANS], coefficient=[ANS]",
       R"(["1", "6"])",
       {R"(["1", "7"])", R"(["6", "1"])"}},
      {"g(x) = 3x is a power function of the form kx^p. exponent=[ANS]; coefficient=[ANS]",
       R"(["1", "3"])",
       {R"(["1", "4"])", R"(["3", "1"])"}},
      {"Determine the exponent and coefficient of the power function y = 5x. exponent=[ANS], coefficient=[ANS]",
       R"(["1", "5"])",
       {R"(["1", "6"])", R"(["5", "1"])"}},
      {"y = 8x (power function) → exponent=[ANS], coefficient=[ANS]",
       R"(["1", "8"])",
       {R"(["1", "9"])", R"(["8", "1"])"}},
      {"The power function is f(x) = 20x. Give its exponent=[ANS] and its coefficient=[ANS].",
       R"(["1", "20"])",
       {R"(["1", "21"])", R"(["20", "1"])"}},
      {"Here is a power function: y = 0.1x. exponent=[ANS], coefficient=[ANS]",
       R"(["1", "0.1"])",
       {R"(["1", "1.1"])", R"(["0.1", "1"])"}},
      {"Consider y = 33x, a power function. What are exponent=[ANS] and coefficient=[ANS]?",
       R"(["1", "33"])",
       {R"(["1", "34"])", R"(["33", "1"])"}},
      {"For the power function F(x) = 2.2x:\nexponent=[ANS]\ncoefficient=[ANS]",
       R"(["1", "2.2"])",
       {R"(["1", "3.2"])", R"(["2.2", "1"])"}},
      {"Tutor: y = 4x is a power function.\nStudent: ok\nTutor: exponent=[ANS], coefficient=[ANS]",
       R"(["1", "4"])",
       {R"(["1", "5"])", R"(["4", "1"])"}},
      {"Tutor: Look at the power function f(x) = 12x.\nStudent: yes\nTutor: Give exponent=[ANS] and "
       "coefficient=[ANS].",
       R"(["1", "12"])",
       {R"(["1", "13"])", R"(["12", "1"])"}},
      {"The y = 7x is power function. Please give exponent=[ANS] and coefficient=[ANS].",
       R"(["1", "7"])",
       {R"(["1", "8"])", R"(["7", "1"])"}},
      {"y=3x power function exponent=[ANS] coefficient=[ANS]",
       R"(["1", "3"])",
       {R"(["1", "4"])", R"(["3", "1"])"}},
      {"State, for the power function y = 25x, exponent=[ANS] and coefficient=[ANS].",
       R"(["1", "25"])",
       {R"(["1", "26"])", R"(["25", "1"])"}},
      {"Given the power function f(x) = 0.75x, write exponent=[ANS] and coefficient=[ANS].",
       R"(["1", "0.75"])",
       {R"(["1", "1.75"])", R"(["0.75", "1"])"}},
      {"y = 11x is a power function. exponent=[ANS]. coefficient=[ANS].",
       R"(["1", "11"])",
       {R"(["1", "12"])", R"(["11", "1"])"}},
      {"<p>The power function y = 9x.</p><ul><li>exponent=[ANS]</li><li>coefficient=[ANS]</li></ul>",
       R"(["1", "9"])",
       {R"(["1", "10"])", R"(["9", "1"])"}},
      {"Power function $y = -2x$. exponent=[ANS], coefficient=[ANS]",
       R"(["1", "-2"])",
       {R"(["1", "-1"])", R"(["-2", "1"])"}},
      {"> y = 6x is a power function.\n> exponent=[ANS], coefficient=[ANS]",
       R"(["1", "6"])",
       {R"(["1", "7"])", R"(["6", "1"])"}},
      {"y = 3x is a power function. Compute exponent=[ANS] and coefficient=[ANS].",
       R"(["1", "3"])",
       {R"(["1", "4"])", R"(["3", "1"])"}},
      {"y = 3x is a power function. Calculate exponent=[ANS] and coefficient=[ANS].",
       R"(["1", "3"])",
       {R"(["1", "4"])", R"(["3", "1"])"}},
      {"y = 3x is a power function. Evaluate exponent=[ANS] and coefficient=[ANS].",
       R"(["1", "3"])",
       {R"(["1", "4"])", R"(["3", "1"])"}},
      {"y = 3x is a power function. Work out exponent=[ANS] and coefficient=[ANS].",
       R"(["1", "3"])",
       {R"(["1", "4"])", R"(["3", "1"])"}},
      {"y = 3x is a power function. Hence give exponent=[ANS] and coefficient=[ANS].",
       R"(["1", "3"])",
       {R"(["1", "4"])"}},
      {"y = 3x is a power function. Next, give exponent=[ANS] and coefficient=[ANS].",
       R"(["1", "3"])",
       {R"(["1", "4"])"}},
      {"y = 3x is a power function. Your task: give exponent=[ANS] and coefficient=[ANS].",
       R"(["1", "3"])",
       {R"(["1", "4"])"}},
      {"y = 3x is a power function. Using this, give exponent=[ANS] and coefficient=[ANS].",
       R"(["1", "3"])",
       {R"(["1", "4"])"}},
  });
}

// These are the neighbours of the quantity and gloss wordings just above. A bare quantity such as
// revenue or an area leaves the coefficient alone, but a unit can change it: 100x in cents is 1x
// in dollars, so ["1","100"] would no longer answer the question. In the same way C(x) = 100x with
// x doubled becomes 200x. The answers listed are those of the function before the change, which is
// what a reader that passed over "in dollars", "twice" or "after a shift" would accept.
TEST(PowerFunctionWordings, WithdrawsOnAChangeOrAUnitBesideThoseWords) {
  // A unit, another unit asked, a change of the function or of x, the inverse
  // of it, or twice the quantity.
  expect_withdrawn({
      {"A power function models cost in cents: C(x) = 100x. Give the coefficient in dollars. exponent=[ANS], "
       "coefficient=[ANS]",
       R"(["1", "100"])"},
      {"The power function d(x) = 50x gives a distance after a shift. Enter exponent=[ANS] and coefficient=[ANS].",
       R"(["1", "50"])"},
      {"f(x)=6x - power function? Its graph is stretched by 2.\nexponent= [ANS]\ncoefficient= [ANS]",
       R"(["1", "6"])"},
      {"Treat y = 7x as a power function (a constant times a power of x, shifted up 1). exponent=[ANS] "
       "coefficient=[ANS]",
       R"(["1", "7"])"},
      {"Break down the inverse of the power function f(x) = 5x: exponent=[ANS], coefficient=[ANS]",
       R"(["1", "5"])"},
      {"y = 4x counts as a power function after it is reflected. Give its exponent=[ANS] and coefficient=[ANS].",
       R"(["1", "4"])"},
      {"A power function models cost: C(x) = 100x, with x doubled. exponent=[ANS], coefficient=[ANS]",
       R"(["1", "100"])"},
      {"The power function A(x) = 8x gives twice an area. Enter exponent=[ANS] and coefficient=[ANS].",
       R"(["1", "8"])"},
      {"f(x) = 9x. It's a power function after a shift. exponent=[ANS], coefficient=[ANS]",
       R"(["1", "9"])"},
      {"y = 3x is a power function. Using this, give exponent=[ANS] and coefficient=[ANS] of its inverse.",
       R"(["1", "3"])"},
  });
}

// A book or a worksheet may be the one who says it, because such a source only repeats that y = kx
// is a power function and adds no number. The story test above withdraws the same claim from a
// named person, so the kind of source matters and not merely the verb "says" or "calls".
TEST(PowerFunctionWordings, DecidesWhereASourceCallsItAPowerFunctionOrDotsPartTheBlanks) {
  // The middle dot stands between whole parts here: the function with its remark, then one blank,
  // then the other. The same character is a product sign when it joins a number to x, as in 5·x,
  // so its place decides its meaning. These literals use escaped quotes where others are raw
  // strings, but they hold the same JSON. The refusals differ from row to row: for -7 both the
  // swapped pair and -6, for 2.5 only 3.5, for 16 only the swapped pair.
  expect_decided({
      // Who calls it a power function, "wants" the blanks, a middle dot between the parts.
      {"Our book calls y = -7x a power function and wants exponent=[ANS] and coefficient=[ANS].",
       "[\"1\",\"-7\"]",
       {"[\"-7\",\"1\"]", "[\"1\",\"-6\"]"}},
      {"The worksheet says y = 2.5x is a power function. exponent=[ANS], coefficient=[ANS]",
       "[\"1\",\"2.5\"]",
       {"[\"1\",\"3.5\"]"}},
      {"y = 16x (power function) · exponent=[ANS] · coefficient=[ANS]",
       "[\"1\",\"16\"]",
       {"[\"16\",\"1\"]"}},
  });
}

// What follows the source or the dot must not alter the function. A dot followed by x or by a
// number may be a factor, so these prompts cannot be read as parts merely set side by side, and a
// "but" or an "after" beside the source brings in a change that the plain wording lacks.
TEST(PowerFunctionWordings, WithdrawsWhereTheSourceOrTheDotsSayMore) {
  // Some answers already take the change into account, and the row is withdrawn even so. Doubling
  // 8x gives 16x, hence ["1","16"]; 24x · x is 24x^2, hence ["2","24"]; 24x times 2 is 48x, hence
  // ["1","48"]. The others keep the values of the function as printed, such as ["1","8"] for the
  // one shifted up by 2. Neither kind is to be judged by the template, so the table holds for
  // right and wrong answers alike.
  expect_withdrawn({
      // A change said beside the source, a factor after a dot, the parts asked of another function.
      {"Our book calls y = 8x a power function, but it is shifted up 2. exponent=[ANS], "
       "coefficient=[ANS]",
       "[\"1\",\"8\"]"},
      {"My teacher says y = 8x is a power function after doubling it. exponent=[ANS], coefficient=[ANS]",
       "[\"1\",\"16\"]"},
      {"Our book calls y = 8x a power function and wants its inverse's exponent=[ANS] and "
       "coefficient=[ANS].",
       "[\"1\",\"8\"]"},
      {"y = 24x · x (power function) · exponent=[ANS] · coefficient=[ANS]",
       "[\"2\",\"24\"]"},
      {"y = 24x (power function) · 2 · exponent=[ANS] · coefficient=[ANS]",
       "[\"1\",\"48\"]"},
      {"The teacher calls y = 2x + 1 a power function. exponent=[ANS], coefficient=[ANS]",
       "[\"1\",\"2\"]"},
  });
}

// The hurried request hangs on the statement by a comma, with no full stop and no subject before
// "need". The word "asap" comes after the last blank, where a phrase such as "of its square" would
// change the question, so the tail of the prompt has to be read and not just dropped.
TEST(PowerFunctionWordings, DecidesWhereTheBlanksAreNeededAsap) {
  // The one refusal is the swapped pair. For y = 3x the exponent 1 goes into the first blank, so
  // ["3","1"] puts the coefficient where the exponent is asked.
  expect_decided({
      // "need ... asap".
      {"y = 3x is a power function, need exponent=[ANS] and coefficient=[ANS] asap",
       "[\"1\",\"3\"]",
       {"[\"3\",\"1\"]"}},
  });
}

// The first prompt opens with a source and the second ends in "asap", both of which are admitted
// in the tests above. What makes them fail is the extra fact beside those words, so admitting the
// words must not bring the fact along with them.
TEST(PowerFunctionWordings, WithdrawsWhereTheAskerSaysMoreOfTheFunction) {
  // A stated exponent of 2 contradicts y = 3x, whose power is 1, so the prompt has no single
  // reading. In the other row the square is asked: (3x)^2 = 9x^2, which would give ["2","9"]. Both
  // answers follow the added words and are still left undecided.
  expect_withdrawn({
      // An exponent said, the parts of its square.
      {"The book says y = 3x is a power function with exponent 2. exponent=[ANS], coefficient=[ANS]",
       "[\"2\",\"3\"]"},
      {"y = 3x is a power function, need exponent=[ANS] and coefficient=[ANS] of its square asap",
       "[\"2\",\"9\"]"},
  });
}

// Several of these ask in a second sentence that has no function of its own: "it has" or "its
// parts" leans on the function told just before. The word "two" in "its two parts" agrees with the
// number of blanks. The general form kx^p lends only letters, so y = 12x still gives ["1","12"].
// Each row refuses the swapped pair and the coefficient raised by 1, such as -2 in place of -3.
TEST(PowerFunctionWordings, DecidesWhereItsPartsAreAskedOrItIsViewedAsOne) {
  // "Name its two parts", "identify its parts"; "Viewed as a power function of
  // the form kx^p, it has".
  expect_decided({
      {"y = 9x is a power function. Name its two parts: exponent=[ANS], coefficient=[ANS]",
       "[\"1\", \"9\"]",
       {"[\"9\", \"1\"]", "[\"1\", \"10\"]"}},
      {"The power function f(x)=-3x: identify its parts. exponent=[ANS] coefficient=[ANS]",
       "[\"1\", \"-3\"]",
       {"[\"-3\", \"1\"]", "[\"1\", \"-2\"]"}},
      {"Take y = 12x. Viewed as a power function of the form kx^p, it has exponent=[ANS] and "
       "coefficient=[ANS].",
       "[\"1\", \"12\"]",
       {"[\"12\", \"1\"]", "[\"1\", \"13\"]"}},
      {"The function y = 4x is a power function. Find its two parts: exponent=[ANS] and coefficient=[ANS]",
       "[\"1\", \"4\"]",
       {"[\"4\", \"1\"]", "[\"1\", \"5\"]"}},
      {"Let f(x) = 2.5x. Seen as a power function, it has exponent=[ANS] and coefficient=[ANS].",
       "[\"1\", \"2.5\"]",
       {"[\"2.5\", \"1\"]", "[\"1\", \"3.5\"]"}},
      {"y = 0.5x is a power function. State its parts: exponent=[ANS], coefficient=[ANS]",
       "[\"1\", \"0.5\"]",
       {"[\"0.5\", \"1\"]", "[\"1\", \"1.5\"]"}},
      {"Consider h(x) = 8x. Treated as a power function, it has exponent=[ANS], coefficient=[ANS].",
       "[\"1\", \"8\"]",
       {"[\"8\", \"1\"]", "[\"1\", \"9\"]"}},
      {"The function y = 6x is power function. Identify its parts: exponent=[ANS], coefficient=[ANS]",
       "[\"1\", \"6\"]",
       {"[\"6\", \"1\"]", "[\"1\", \"7\"]"}},
  });
}

// The change sits in the same sentence as the words "its parts" or "it has", where it is easy to
// pass over. Regarded as a function of 2x, 6x is 3·(2x), so the coefficient would be 3 and not 6.
// The square of 6x is 36x^2, and its derivative is the constant 6, whose exponent is 0. The
// answers still show the unchanged function, so a reader that skipped the change would take them
// as right.
TEST(PowerFunctionWordings, WithdrawsWhereThePartsAreOfAnotherFunction) {
  // A shift, a square, an inverse, a derivative, another argument.
  expect_withdrawn({
      {"The function f(x)=7x is a power function. Identify its parts after a shift: exponent=[ANS], "
       "coefficient=[ANS]",
       "[\"1\", \"7\"]"},
      {"The function f(x)=7x is a power function. Identify its parts when squared: exponent=[ANS], "
       "coefficient=[ANS]",
       "[\"1\", \"7\"]"},
      {"The function f(x)=7x is a power function. Identify the parts of its inverse: exponent=[ANS], "
       "coefficient=[ANS]",
       "[\"1\", \"7\"]"},
      {"Consider f(x) = 6x. Regarded as a power function of the form kx^n after doubling, it has "
       "exponent=[ANS] and coefficient=[ANS].",
       "[\"1\", \"6\"]"},
      {"Consider f(x) = 6x. Regarded as a power function of the form kx^n, its square has exponent=[ANS] "
       "and coefficient=[ANS].",
       "[\"1\", \"6\"]"},
      {"Consider f(x) = 6x. Regarded as a power function of 2x, it has exponent=[ANS] and coefficient=[ANS].",
       "[\"1\", \"6\"]"},
      {"Consider f(x) = 6x. Regarded as a power function of the form kx^n, its derivative has "
       "exponent=[ANS] and coefficient=[ANS].",
       "[\"1\", \"6\"]"},
  });
}

// The function written as a power function by a participle ("Writing it as
// a power function"), its form spaced ("k x^p"), its two values asked.
TEST(PowerFunctionWordings, DecidesWhereItIsWrittenAsOneAndItsValuesAsked) {
  // Here "it" takes the place of the function, so the participle is only harmless because one
  // function has been told before it. The space in "k x^p" parts two letters of the form and gives
  // no new term. The refusals differ from most earlier tables: besides the swapped pair they flip
  // the sign, 6 for -6 and -4 for 4, so a comparison of sizes alone would not pass this test.
  expect_decided({
      {"Consider P(x) = -6x. Writing it as a power function P(x) = k x^p, state exponent=[ANS] and "
       "coefficient=[ANS].",
       "[\"1\", \"-6\"]", {"[\"-6\", \"1\"]", "[\"1\", \"6\"]"}},
      {"Take f(x) = 4x. Expressing it as a power function, give exponent=[ANS] and coefficient=[ANS].",
       "[\"1\", \"4\"]", {"[\"4\", \"1\"]", "[\"1\", \"-4\"]"}},
      {"Write the power function y = 12x in the form y = kx^n and state the values. exponent=[ANS], "
       "coefficient=[ANS]",
       "[\"1\", \"12\"]", {"[\"12\", \"1\"]", "[\"1\", \"-12\"]"}},
  });
}

// Another function written as one, another form, or the values of
// another function or in another order.
TEST(PowerFunctionWordings, WithdrawsWhereAnotherFunctionOrItsValuesAreWritten) {
  // The changes sit in three places: in what is written ("its inverse", "it squared"), in the form
  // (a + c at the end, or x+1 in place of x) and in what is asked of the values. A value at x = 2
  // would be 12·2 = 24, which is neither the exponent nor the coefficient. "In reverse order"
  // leaves the function alone but turns the pair around, so the order of the blanks alone can be
  // reason enough to withdraw.
  expect_withdrawn({
      {"Consider P(x) = -6x. Writing its inverse as a power function P(x) = k x^p, state exponent=[ANS] and "
       "coefficient=[ANS].",
       "[\"1\", \"-6\"]"},
      {"Consider P(x) = -6x. Writing it squared as a power function P(x) = k x^p, state exponent=[ANS] and "
       "coefficient=[ANS].",
       "[\"1\", \"-6\"]"},
      {"Consider P(x) = -6x. Writing it as a power function P(x) = k x^p + c, state exponent=[ANS] and "
       "coefficient=[ANS].",
       "[\"1\", \"-6\"]"},
      {"Consider P(x) = -6x. Writing it as a power function P(x) = k (x+1)^p, state exponent=[ANS] and "
       "coefficient=[ANS].",
       "[\"1\", \"-6\"]"},
      {"Write the power function y = 12x in the form y = kx^n and state the values of its inverse. "
       "exponent=[ANS], coefficient=[ANS]",
       "[\"1\", \"12\"]"},
      {"Write the power function y = 12x in the form y = kx^n and state the values at x = 2. exponent=[ANS], "
       "coefficient=[ANS]",
       "[\"1\", \"12\"]"},
      {"Write the power function y = 12x in the form y = kx^n and state the new values. exponent=[ANS], "
       "coefficient=[ANS]",
       "[\"1\", \"12\"]"},
      {"Write the power function y = 12x in the form y = kx^n and state the two values in reverse order. "
       "exponent=[ANS], coefficient=[ANS]",
       "[\"1\", \"12\"]"},
  });
}

// The function to be written as a power function, asked if it is one, its parts asked first, its form in words.
TEST(PowerFunctionWordings, DecidesWhereItIsToBeWrittenAsOneOrAskedIfItIsOne) {
  // The condition "If it is" or "If yes" is harmless because y = kx is a power function, so the
  // request always holds. The name in "Writing g as a power function" has to be the one just
  // defined. A form in words, "k times x to a power", leaves the power open, just as kx^p does.
  // One row asks about "it" before the function is shown, so the reference may point forward as
  // well as back.
  expect_decided({
      {"The power function f(x) = 11x is to be written in the form f(x) = kx^p. Give exponent=[ANS] and "
       "coefficient=[ANS].",
       R"(["1","11"])", {R"(["11","1"])", R"(["1","12"])"}},
      {"Consider g(x) = -8x. Writing g as a power function a·x^n, state exponent=[ANS] and coefficient=[ANS].",
       R"(["1","-8"])", {R"(["-8","1"])", R"(["1","-7"])"}},
      {"What exponent and what coefficient does it have? y = 14x, a power function. exponent=[ANS]; coefficient=[ANS]",
       R"(["1","14"])", {R"(["14","1"])", R"(["1","15"])"}},
      {"Is y = 5x a power function? If it is, give exponent=[ANS] and coefficient=[ANS].",
       R"(["1","5"])", {R"(["5","1"])", R"(["1","6"])"}},
      {"Is f(x) = -9x a power function? If yes, state exponent=[ANS], coefficient=[ANS].",
       R"(["1","-9"])", {R"(["-9","1"])", R"(["1","-8"])"}},
      {"Is $f(x)=-4x$ a power function? It is - identify its parts.\n\n- exponent=[ANS]\n- coefficient=[ANS]",
       R"(["1","-4"])", {R"(["-4","1"])", R"(["1","4"])"}},
      {"The function f(x) = 2x is a power function of the form k times x to a power. Identify exponent=[ANS], "
       "coefficient=[ANS].",
       R"(["1","2"])", {R"(["2","1"])", R"(["1","3"])"}},
      {"Given q(x) = 13x. As a power function, what are its exponent=[ANS] and coefficient=[ANS]?",
       R"(["1","13"])", {R"(["13","1"])", R"(["1","14"])"}},
  });
}

// A change, another function or another form beside those words.
TEST(PowerFunctionWordings, WithdrawsWhereTheFunctionToBeWrittenOrAskedOfIsChanged) {
  // Small differences separate these from the decided rows: "It is not" for "It is", g named after
  // h(x) was defined, or "to the power 2" where "to a power" would leave it open. Others change
  // the value asked: (6x)^2 is 36x^2, and p(2x) for p(x) = 3x is 6x, with coefficient 6. The
  // listed answers all keep the coefficient as printed, so none of them can show that the change
  // was noticed; only the withdrawal does.
  expect_withdrawn({
      {"Is $f(x)=-4x$ a power function? It is not - identify its parts.\n\n- exponent=[ANS]\n- coefficient=[ANS]",
       R"(["1","-4"])"},
      {"The power function f(x) = 4x is to be doubled and written in the form f(x) = kx^p. Give exponent=[ANS] and "
       "coefficient=[ANS].", R"(["1","4"])"},
      {"The power function f(x) = 4x is to be squared. Give exponent=[ANS] and coefficient=[ANS].", R"(["1","4"])"},
      {"The power function f(x) = 4x is to be shifted up 2 and written in the form f(x) = kx^p. Give exponent=[ANS] "
       "and coefficient=[ANS].", R"(["1","4"])"},
      {"Is y=6x a power function? If it is, give exponent=[ANS] and coefficient=[ANS] of y^2.", R"(["1","6"])"},
      {"Is y=6x a power function? If it is not, give exponent=[ANS] and coefficient=[ANS].", R"(["1","6"])"},
      {"Is y=6x a power function? If it is, give exponent=[ANS] and coefficient=[ANS] of its inverse.", R"(["1","6"])"},
      {"Consider h(x) = 9x. Writing g as a power function a·x^n, state exponent=[ANS] and coefficient=[ANS].",
       R"(["1","9"])"},
      {"Consider h(x) = 9x. Writing h squared as a power function a·x^n, state exponent=[ANS] and coefficient=[ANS].",
       R"(["1","9"])"},
      {"Consider h(x) = 9x. Writing 2h as a power function a·x^n, state exponent=[ANS] and coefficient=[ANS].",
       R"(["1","9"])"},
      {"Which exponent and which coefficient has its inverse? f(x) = 8x, a power function. exponent=[ANS]; "
       "coefficient=[ANS]", R"(["1","8"])"},
      {"Which exponent and which coefficient has it after doubling? f(x) = 8x, a power function. exponent=[ANS]; "
       "coefficient=[ANS]", R"(["1","8"])"},
      {"Which exponent and which coefficient has it? f(x) = 8x + 1, a power function. exponent=[ANS]; "
       "coefficient=[ANS]", R"(["1","8"])"},
      {"The function f(x)=4x is a power function of the form k times x to a power plus c. Identify exponent=[ANS], "
       "coefficient=[ANS].", R"(["1","4"])"},
      {"The function f(x)=4x is a power function of the form k times (x+1) to a power. Identify exponent=[ANS], "
       "coefficient=[ANS].", R"(["1","4"])"},
      {"The function f(x)=4x is a power function of the form k times x to the power 2. Identify exponent=[ANS], "
       "coefficient=[ANS].", R"(["1","4"])"},
      {"Given p(x) = 3x. As a power function of x^2, what are its exponent=[ANS] and coefficient=[ANS]?",
       R"(["1","3"])"},
      {"Given p(x) = 3x. As a power function in reverse, what are its exponent=[ANS] and coefficient=[ANS]?",
       R"(["1","3"])"},
      {"Given p(x) = 3x. As a power function, what are its exponent=[ANS] and coefficient=[ANS] when doubled?",
       R"(["1","3"])"},
      {"Given p(x) = 3x. As a power function, what are the exponent=[ANS] and coefficient=[ANS] of p(2x)?",
       R"(["1","3"])"},
  });
}

// The function known to be a power function, the question led on by "but", the blanks asked before the function told in a sentence of its own or "in" it.
TEST(PowerFunctionWordings, DecidesWhereItIsKnownOrToldAfterItsBlanks) {
  // The word "but" may lead on to the question as long as no change follows it; the next table has
  // "but doubled" and "but not what its inverse has". Where the blanks come first, the function
  // told in the next sentence, or after "in", is the one they belong to, and there is only one to
  // choose. The refusals are the swapped pair and the coefficient one higher, which for -9 is -8.
  expect_decided({
      {"We know y = 6x is a power function. What is its exponent=[ANS] and what is its coefficient=[ANS]?",
       R"(["1","6"])", {R"(["6","1"])", R"(["1","7"])"}},
      {"I know f(x) = 4x is a power function, but what are exponent=[ANS] and coefficient=[ANS]?",
       R"(["1","4"])", {R"(["4","1"])", R"(["1","5"])"}},
      {"Give exponent=[ANS] and coefficient=[ANS]. The power function is y = 7x.",
       R"(["1","7"])", {R"(["7","1"])", R"(["1","8"])"}},
      {"Identify exponent=[ANS] and coefficient=[ANS] in the power function h(x) = -9x.",
       R"(["1","-9"])", {R"(["-9","1"])", R"(["1","-8"])"}},
  });
}

// A change, another function or a denial beside those words.
TEST(PowerFunctionWordings, WithdrawsWhereTheFunctionKnownOrToldAfterItsBlanksIsChanged) {
  // Several answers are worked out for the changed function, and the prompt is withdrawn
  // regardless. With f(x) = 4x, f(2x) is 8x, so ["1","8"]; the inverse is x/4, so 0.25. For y =
  // 7x, squaring gives 49x^2, doubling gives 14x, and the inverse has the coefficient 1/7, written
  // 0.142857. The rows with + 1, + 2 or a shift keep the printed coefficient. A change may also
  // come in a sentence after the function, as "Then double it." does.
  expect_withdrawn({
      {"We know y = 6x is not a power function. What is its exponent=[ANS] and what is its coefficient=[ANS]?",
       R"(["1","6"])"},
      {"We know y = 6x is a power function after a shift. What is its exponent=[ANS] and what is its "
       "coefficient=[ANS]?", R"(["1","6"])"},
      {"We know y = 6x + 2 is a power function. What is its exponent=[ANS] and what is its coefficient=[ANS]?",
       R"(["1","6"])"},
      {"I know f(x) = 4x is a power function, but what are exponent=[ANS] and coefficient=[ANS] of f(2x)?",
       R"(["1","8"])"},
      {"I know f(x) = 4x is a power function, but doubled, what are exponent=[ANS] and coefficient=[ANS]?",
       R"(["1","8"])"},
      {"I know f(x) = 4x is a power function, but not what its inverse has: exponent=[ANS] and coefficient=[ANS]?",
       R"(["1","0.25"])"},
      {"Give exponent=[ANS] and coefficient=[ANS]. The power function is y = 7x squared.", R"(["2","49"])"},
      {"Give exponent=[ANS] and coefficient=[ANS] of its inverse. The power function is y = 7x.",
       R"(["1","0.142857"])"},
      {"Give exponent=[ANS] and coefficient=[ANS]. The power function is y = 7x + 1.", R"(["1","7"])"},
      {"Give exponent=[ANS] and coefficient=[ANS]. The power function is y = 7x, shifted up 1.", R"(["1","7"])"},
      {"Give exponent=[ANS] and coefficient=[ANS]. The power function is y = 7x. Then double it.", R"(["1","14"])"},
      {"Identify exponent=[ANS] and coefficient=[ANS] in the inverse of the power function h(x) = 9x.",
       R"(["1","0.111111"])"},
      {"Identify exponent=[ANS] and coefficient=[ANS] in the square of the power function h(x) = 9x.", R"(["2","81"])"},
  });
}

// The blanks read off from the power function.
TEST(PowerFunctionWordings, DecidesWhereItsBlanksAreReadOffFromIt) {
  // With the blanks first, "from" is what ties them to the function that follows, so nothing may
  // stand between "from" and "the power function". For y = 2x the accepted pair is ["1","2"]; the
  // refusals are the swapped pair and a coefficient of 3.
  expect_decided({
      {"Read off exponent=[ANS] and coefficient=[ANS] from the power function y = 2x.",
       R"(["1","2"])", {R"(["2","1"])", R"(["1","3"])"}},
  });
}

// Another function or a change beside those words.
TEST(PowerFunctionWordings, WithdrawsWhereTheBlanksAreReadOffFromAnotherFunction) {
  // The change can come on either side of the function: before it, as "the inverse of", or behind
  // it, as "shifted up 1", "squared" or "+ 3". Reading has to go on past 2x to the end of the
  // sentence. Squared, the function is (2x)^2 = 4x^2, which is where ["2","4"] comes from.
  expect_withdrawn({
      {"Read off exponent=[ANS] and coefficient=[ANS] from the inverse of the power function y = 2x.",
       R"(["-1","0.5"])"},
      {"Read off exponent=[ANS] and coefficient=[ANS] from the graph of the power function y = 2x shifted up 1.",
       R"(["1","2"])"},
      {"Read off exponent=[ANS] and coefficient=[ANS] from the power function y = 2x squared.", R"(["2","4"])"},
      {"Read off exponent=[ANS] and coefficient=[ANS] from the power function y = 2x + 3.", R"(["1","2"])"},
  });
}

// The blanks asked first, then the power function told after "if".
TEST(PowerFunctionWordings, DecidesWhereItsBlanksAreAskedIfItIsTheFunction) {
  // The "if" clause tells the function and sets no real condition, so the blanks in front of it
  // can be filled at once: y = 14x gives 1 and 14. This is another use of "if" than "Is it a power
  // function? If so", where the function has already been told before the blanks.
  expect_decided({
      {"Find exponent=[ANS] and coefficient=[ANS] if the power function is y = 14x.",
       R"(["1","14"])", {R"(["14","1"])", R"(["1","15"])"}},
  });
}

// Another function, a change or a denial after "if".
TEST(PowerFunctionWordings, WithdrawsWhereTheBlanksAreAskedIfItIsAnotherFunction) {
  // Changes are placed before "if", behind the function and in a clause joined by "and". The
  // numbers for y = 14x are 196 from 14·14 when squared, 28 when doubled, and 0.071429 for the
  // inverse, which is 1/14 rounded to six places. One row denies the function with "is not y =
  // 14x", which leaves no function to read at all, although the formula is still printed in the
  // prompt.
  expect_withdrawn({
      {"Find exponent=[ANS] and coefficient=[ANS] if the power function is y = 14x + 1.", R"(["1","14"])"},
      {"Find exponent=[ANS] and coefficient=[ANS] if the power function is y = 14x squared.", R"(["2","196"])"},
      {"Find exponent=[ANS] and coefficient=[ANS] of its inverse if the power function is y = 14x.",
       R"(["1","0.071429"])"},
      {"Find exponent=[ANS] and coefficient=[ANS] given that the power function is not y = 14x.", R"(["1","14"])"},
      {"Find exponent=[ANS] and coefficient=[ANS] if the power function is y = 14x and it is doubled.",
       R"(["1","28"])"},
  });
}

// "Which is the exponent=[ANS] and which is the coefficient=[ANS]?"
TEST(PowerFunctionWordings, DecidesWhereEachBlankIsAskedWithWhich) {
  // Each "which is the ..." names the very part its blank is labelled with, so the question adds
  // nothing to the two labels and the pair for y = 3x stays ["1","3"]. The order still counts, and
  // the swapped pair is refused.
  expect_decided({
      {"y = 3x is a power function. Which is the exponent=[ANS] and which is the coefficient=[ANS]?",
       R"(["1","3"])", {R"(["3","1"])", R"(["1","4"])"}},
  });
}

// Another function, two functions or a comparison asked with "which".
TEST(PowerFunctionWordings, WithdrawsWhereWhichAsksOfAnotherFunctionOrACompare) {
  // "Which" can also ask for a choice: which function, or which of the two values is larger. Then
  // the blanks are no longer a plain request for both parts. With 3x and 5x in one sentence the
  // coefficient could be 3 or 5. The inverse of 3x has the coefficient 1/3, written 0.333333, and
  // that row shows how a tail after the second blank can change what both ask.
  expect_withdrawn({
      {"y = 3x is a power function. Which is the exponent=[ANS] and which is the coefficient=[ANS] of its inverse?",
       R"(["1","0.333333"])"},
      {"y = 3x is a power function. Which function has exponent=[ANS] and coefficient=[ANS]?", R"(["1","3"])"},
      {"y = 3x is a power function. Which is larger, exponent=[ANS] or coefficient=[ANS]?", R"(["1","3"])"},
      {"y = 3x and y = 5x are power functions. Which is the exponent=[ANS] and which is the coefficient=[ANS]?",
       R"(["1","3"])"},
  });
}

// "Say which number is the exponent and which is the coefficient."
TEST(PowerFunctionWordings, DecidesWhereItsPartsAreAskedAsWhichNumberIsWhich) {
  // From this test on, many refusals have a wrong exponent beside the right coefficient, such as
  // ["0","6"] for y = 6x. The tables before this one mostly varied the coefficient, so a check
  // that ignored the first value would only have been caught by the swapped pair. The question
  // repeats both parts in words before the labelled blanks; these are the same two values and not
  // two more.
  expect_decided({
      {"For the power function y = 6x, say which number is the exponent and which is the coefficient. "
       "exponent=[ANS], coefficient=[ANS]",
       R"(["1", "6"])", {R"(["6", "1"])", R"(["0", "6"])"}},
      {"The power function g(x) = -2x: what number is its exponent and what number is its coefficient? "
       "exponent=[ANS], coefficient=[ANS]",
       R"(["1", "-2"])", {R"(["-2", "1"])", R"(["0", "-2"])"}},
      {"Power function f(x) = 9x. Which is the exponent and which is the coefficient? exponent=[ANS], "
       "coefficient=[ANS]",
       R"(["1", "9"])", {R"(["9", "1"])", R"(["0", "9"])"}},
  });
}

// Another function, a denial or a change beside "which number is".
TEST(PowerFunctionWordings, WithdrawsWhereWhichNumberIsWhichAsksOfAnotherFunction) {
  // Here the change is buried between the two halves of the question. The exponent "of h(x)^2" is
  // 2, since (5x)^2 = 25x^2, while the coefficient asked next seems to belong to h again. "Not the
  // exponent" turns the first half around, and "of its reciprocal" follows only the second half.
  // Both halves have to be read in full, because a change in either one is enough to withdraw the
  // prompt.
  expect_withdrawn({
      {"For the power function h(x) = 5x, please write which number is the exponent of h(x)^2 and which is "
       "the coefficient. exponent=[ANS], coefficient=[ANS]",
       R"(["1", "5"])"},
      {"For the power function h(x) = 5x, please write which number is not the exponent and which is the "
       "coefficient. exponent=[ANS], coefficient=[ANS]",
       R"(["1", "5"])"},
      {"For the power function h(x) = 5x, please write which number is the exponent and which is the "
       "coefficient of its reciprocal. exponent=[ANS], coefficient=[ANS]",
       R"(["1", "5"])"},
      {"For the power function y = 5x, say which number is the exponent after a shift and which is the "
       "coefficient. exponent=[ANS], coefficient=[ANS]",
       R"(["1", "5"])"},
  });
}

// The two values to be given "as" the blanks: "entering them as", "giving them as".
TEST(PowerFunctionWordings, DecidesWhereTheBlanksAreGivenAsThem) {
  // "Them" refers to the exponent and the coefficient in the order they were just named, and the
  // blanks keep that order, so the first takes 1. Nothing may stand between "them" and "as" or
  // between "as" and the first blank, as the next test shows. For -4x the refusals are the swapped
  // pair and ["0","-4"], which has the right coefficient and the wrong exponent.
  expect_decided({
      {"Find the exponent and coefficient of the power function y = 5x, giving them as exponent=[ANS] and "
       "coefficient=[ANS].",
       R"(["1", "5"])", {R"(["5", "1"])", R"(["0", "5"])"}},
      {"State the exponent and the coefficient of the power function f(x) = -4x, writing them as "
       "exponent=[ANS], coefficient=[ANS].",
       R"(["1", "-4"])", {R"(["-4", "1"])", R"(["0", "-4"])"}},
      {"Identify the exponent and coefficient for the power function q(x) = 13x and enter them as "
       "exponent=[ANS] and coefficient=[ANS].",
       R"(["1", "13"])", {R"(["13", "1"])", R"(["0", "13"])"}},
  });
}

// The values changed or given in another form before "as".
TEST(PowerFunctionWordings, WithdrawsWhereThemAsChangesTheValues) {
  // One added word is enough, and its place varies: "them doubled as", "them in reverse as", "them
  // as fractions:". For p(x) = 5x the doubled values would be 2 and 10, and the reversed ones 5
  // and 1. A demand for fractions leaves the values but sets another form of answer, so the plain
  // pair ["1","5"] is not judged there either.
  expect_withdrawn({
      {"Identify the exponent and the coefficient of the power function p(x)=5x, entering them doubled as "
       "exponent=[ANS] and coefficient=[ANS].",
       R"(["1", "5"])"},
      {"Identify the exponent and the coefficient of the power function p(x)=5x, entering them in reverse "
       "as exponent=[ANS] and coefficient=[ANS].",
       R"(["1", "5"])"},
      {"Identify the exponent and the coefficient of the power function p(x)=5x, entering them as "
       "fractions: exponent=[ANS] and coefficient=[ANS].",
       R"(["1", "5"])"},
  });
}

// "Which exponent and coefficient does the power function y = 3x have?"
TEST(PowerFunctionWordings, DecidesWhereItsPartsAreAskedWithDoesItHave) {
  // The verb is split around the function, "does ... have", so the question ends only after the
  // formula. The words between the formula and "have", or between "have" and the question mark,
  // must add nothing; "as a power function" is allowed there because it only repeats what the
  // function is. For g(x) = -3x both ["-3","1"] and ["0","-3"] are refused.
  expect_decided({
      {"What exponent and coefficient does the power function y = 7x have? exponent=[ANS], coefficient=[ANS]",
       R"(["1", "7"])", {R"(["7", "1"])", R"(["0", "7"])"}},
      {"Which exponent and which coefficient does the power function g(x) = -3x have? exponent=[ANS] "
       "coefficient=[ANS]",
       R"(["1", "-3"])", {R"(["-3", "1"])", R"(["0", "-3"])"}},
      {"What exponent and coefficient does the function f(x) = 12x have as a power function? "
       "exponent=[ANS], coefficient=[ANS]",
       R"(["1", "12"])", {R"(["12", "1"])", R"(["0", "12"])"}},
  });
}

// A change, a point or another function in the question with "does ... have".
TEST(PowerFunctionWordings, WithdrawsWhereDoesItHaveAsksOfAChangedFunction) {
  // A change can stand in each gap of the split question: before the function ("the inverse of"),
  // between the formula and "have" ("squared"), and after "have" ("after it is doubled", "at x =
  // 2"). Asking for the parts at a point makes no sense for a whole function, since 5x has the
  // same exponent and coefficient everywhere, and such a prompt is left undecided although its
  // answer would be right for the function.
  expect_withdrawn({
      {"Which exponent and coefficient does the power function f(x)=5x have after it is doubled? "
       "exponent=[ANS], coefficient=[ANS]",
       R"(["1", "5"])"},
      {"Which exponent and coefficient does the power function f(x)=5x squared have? exponent=[ANS], "
       "coefficient=[ANS]",
       R"(["1", "5"])"},
      {"Which exponent and coefficient does the inverse of the power function f(x)=5x have? exponent=[ANS], "
       "coefficient=[ANS]",
       R"(["1", "5"])"},
      {"Which exponent and coefficient does the power function f(x)=5x have at x = 2? exponent=[ANS], "
       "coefficient=[ANS]",
       R"(["1", "5"])"},
  });
}

// Why it is a power function asked beside its parts: "Explain why it is a power function".
TEST(PowerFunctionWordings, DecidesWhereWhyItIsAPowerFunctionIsAsked) {
  // "Explain why" and "Show that" ask for reasoning that has no blank of its own, so the two
  // blanks still settle the answer. The clause may name the function as "f", "it" or "this", which
  // all point to the one function told before. For f(x) = 4x the reasoning would be that 4x is
  // 4·x^1, the same step that gives ["1","4"].
  expect_decided({
      {"Let f(x) = 4x. Explain why f is a power function, then give exponent=[ANS] and coefficient=[ANS].",
       R"(["1", "4"])", {R"(["4", "1"])", R"(["0", "4"])"}},
      {"Consider y = -7x. Show that it is a power function and state its exponent and coefficient: "
       "exponent=[ANS], coefficient=[ANS].",
       R"(["1", "-7"])", {R"(["-7", "1"])", R"(["0", "-7"])"}},
      {"Take g(x) = 10x. Explain why this is a power function, and find its exponent and coefficient. "
       "exponent=[ANS]; coefficient=[ANS].",
       R"(["1", "10"])", {R"(["10", "1"])", R"(["0", "10"])"}},
  });
}

// A denial, or another function made of it, after "explain why" or "show that".
TEST(PowerFunctionWordings, WithdrawsWhereWhyIsAskedOfAnotherFunction) {
  // The clause after "why" or "that" may quietly bring in a new function, and the "its" in the
  // rest of the sentence then points to that one. With h(x) = 5x, h(2x) is 10x, the square is
  // 25x^2 and the inverse is x/5, so the coefficients would be 10, 25 and 0.2. The denial row
  // differs from a decided wording only by the word "not".
  expect_withdrawn({
      {"Consider h(x) = 5x. Explain why it is not a power function, and state its exponent and its "
       "coefficient: exponent=[ANS]; coefficient=[ANS].",
       R"(["1", "5"])"},
      {"Consider h(x) = 5x. Explain why h(2x) is a power function, and state its exponent and its "
       "coefficient: exponent=[ANS]; coefficient=[ANS].",
       R"(["1", "5"])"},
      {"Consider h(x) = 5x. Show that its square is a power function, and state its exponent and its "
       "coefficient: exponent=[ANS]; coefficient=[ANS].",
       R"(["1", "5"])"},
      {"Consider h(x) = 5x. Explain why its inverse is a power function, and state its exponent and its "
       "coefficient: exponent=[ANS]; coefficient=[ANS].",
       R"(["1", "5"])"},
  });
}

// The blanks first, then asked again for the function: "exponent=[ANS], coefficient=[ANS]:
// state them for the power function y = 15x."
TEST(PowerFunctionWordings, DecidesWhereTheBlanksComeFirstAndAreAskedForTheFunctionAfter) {
  // The blanks stand first with no function in sight, and "these", "them" or "both" ties them to
  // the one named later. The whole prompt therefore has to be read before anything is decided.
  // Since the pronoun keeps the order of the blanks, p(x) = -8x gives ["1","-8"]; the swapped pair
  // and an exponent of 0 are refused.
  expect_decided({
      {"exponent=[ANS]; coefficient=[ANS]. Find these for the power function y = 12x.",
       R"(["1", "12"])", {R"(["12", "1"])", R"(["0", "12"])"}},
      {"Give exponent=[ANS] and coefficient=[ANS], both for the power function p(x) = -8x.",
       R"(["1", "-8"])", {R"(["-8", "1"])", R"(["0", "-8"])"}},
      {"exponent=[ANS], coefficient=[ANS]: state them for the power function f(x) = 15x.",
       R"(["1", "15"])", {R"(["15", "1"])", R"(["0", "15"])"}},
  });
}

// Another or a changed function, or a value made of the two, after "these", "them", "both".
TEST(PowerFunctionWordings, WithdrawsWhereTheBlanksAreAskedForAChangedFunctionAfter) {
  // The pronoun stays the same, and the words around it change what is wanted. "The sum of these"
  // would be 1 + 12 = 13, one value for two blanks. "These doubled" would be 2 and 24. With "both
  // for p(x) = 12x and for q(x) = 3x" there are two functions and no way to tell whose coefficient
  // belongs in the blank. The printed answer is ["1","12"] in each row, so only the wording can
  // lead to the withdrawal.
  expect_withdrawn({
      {"exponent=[ANS]; coefficient=[ANS]. Find these for the inverse of the power function y = 12x.",
       R"(["1", "12"])"},
      {"exponent=[ANS]; coefficient=[ANS]. Find these doubled for the power function y = 12x.",
       R"(["1", "12"])"},
      {"exponent=[ANS]; coefficient=[ANS]. Find these for the power function y = 12x + 1.",
       R"(["1", "12"])"},
      {"exponent=[ANS]; coefficient=[ANS]. Find the sum of these for the power function y = 12x.",
       R"(["1", "12"])"},
      {"exponent=[ANS], coefficient=[ANS]: state them for the power function f(x) = 12x after a shift.",
       R"(["1", "12"])"},
      {"exponent=[ANS], coefficient=[ANS]: state them for the power function f(x) = 12x squared.",
       R"(["1", "12"])"},
      {"Give exponent=[ANS] and coefficient=[ANS], both for the power function p(x) = 12x and for q(x) = 3x.",
       R"(["1", "12"])"},
  });
}

// "it's exponent" for "its", and "What exponent does it have and what coefficient?"
TEST(PowerFunctionWordings, DecidesWhereItsIsWrittenItsOrTheyAreAskedWithHasIt) {
  // "It's" is read as the possessive "its" when a part follows it, so "what is it's exponent" asks
  // for a value and does not state one. The last two rows ask for one part, then the verb, then
  // the other part, so the second part has no verb of its own and borrows the first one. The order
  // of the parts still matches the blanks.
  expect_decided({
      {"Find it's exponent and it's coefficient for the power function y = 3x. exponent=[ANS], "
       "coefficient=[ANS]",
       R"(["1", "3"])", {R"(["3", "1"])", R"(["0", "3"])"}},
      {"The power function f(x) = 9x: what is it's exponent and coefficient? exponent=[ANS], "
       "coefficient=[ANS]",
       R"(["1", "9"])", {R"(["9", "1"])", R"(["0", "9"])"}},
      {"For the power function y = 2x, which exponent does it have, and which coefficient? exponent=[ANS], "
       "coefficient=[ANS]",
       R"(["1", "2"])", {R"(["2", "1"])", R"(["0", "2"])"}},
      {"Take the power function h(x) = -4x. What exponent has it and what coefficient? exponent=[ANS], "
       "coefficient=[ANS]",
       R"(["1", "-4"])", {R"(["-4", "1"])", R"(["0", "-4"])"}},
  });
}

// A change, a value told, or another function beside "it's" or "has it".
TEST(PowerFunctionWordings, WithdrawsWhereItsOrHasItSpeaksOfAChange) {
  // "It's exponent is 2" shows the danger of admitting the misspelling: there it opens a statement
  // that gives a value, and one that contradicts 3x. In the split question the second half can
  // move to another function, as in "what coefficient has 2h", where 2·3x = 6x has the coefficient
  // 6. "Does its inverse have" differs from the decided wording only in the subject of the verb.
  expect_withdrawn({
      {"Find it's exponent and it's coefficient for the inverse of the power function y = 3x. "
       "exponent=[ANS], coefficient=[ANS]",
       R"(["1", "3"])"},
      {"Find it's exponent doubled and it's coefficient for the power function y = 3x. exponent=[ANS], "
       "coefficient=[ANS]",
       R"(["1", "3"])"},
      {"The power function f(x) = 3x: it's exponent is 2, what is it's coefficient? exponent=[ANS], "
       "coefficient=[ANS]",
       R"(["1", "3"])"},
      {"For the power function y = 3x, which exponent does it have after squaring, and which coefficient? "
       "exponent=[ANS], coefficient=[ANS]",
       R"(["1", "3"])"},
      {"For the power function y = 3x, which exponent does its inverse have, and which coefficient? "
       "exponent=[ANS], coefficient=[ANS]",
       R"(["1", "3"])"},
      {"Take the power function h(x) = 3x. What exponent has it and what coefficient has 2h? "
       "exponent=[ANS], coefficient=[ANS]",
       R"(["1", "3"])"},
  });
}

// "Find for the power function y = 7x its exponent and its coefficient.", and "what r" for "what are".
TEST(PowerFunctionWordings, DecidesWhereTheVerbComesBeforeTheFunctionAndItsParts) {
  // The function comes between the verb and the things asked for, with or without commas around
  // it. The single letter in "what r" counts as the word "are" because it stands where the verb
  // belongs; the next test has the same letter as a term of the function. The coefficients here
  // are small numbers other than 1, so the swapped pair stays a different answer in each row.
  expect_decided({
      {"Find for the power function y = 7x its exponent and its coefficient. exponent=[ANS], "
       "coefficient=[ANS]",
       R"(["1", "7"])", {R"(["7", "1"])", R"(["0", "7"])"}},
      {"State, for the power function g(x) = -3x, the exponent and the coefficient: exponent=[ANS], "
       "coefficient=[ANS]",
       R"(["1", "-3"])", {R"(["-3", "1"])", R"(["0", "-3"])"}},
      {"what r exponent and coefficient for power function y = 5x? exponent=[ANS], coefficient=[ANS]",
       R"(["1", "5"])", {R"(["5", "1"])", R"(["0", "5"])"}},
      {"power function y = 2x, what r its exponent and coefficient? exponent=[ANS], coefficient=[ANS]",
       R"(["1", "2"])", {R"(["2", "1"])", R"(["0", "2"])"}},
  });
}

// A change, a point or another function beside the verb before the function, or beside "what r".
TEST(PowerFunctionWordings, WithdrawsWhereTheFunctionOrItsPartsAreChangedAroundThem) {
  // In "y = 7x + r, what r its exponent" the letter occurs twice: first as a term that makes it
  // another function than y = kx, then as the verb. Reading it as a verb in both places would lose
  // the term. The other rows put the change right after the formula, in a clause between commas,
  // or behind the last part, as in "its coefficient doubled", which would turn 7 into 14.
  expect_withdrawn({
      {"Find for the power function y = 7x squared its exponent and its coefficient. exponent=[ANS], "
       "coefficient=[ANS]",
       R"(["1", "7"])"},
      {"Find for the power function y = 7x the inverse's exponent and coefficient. exponent=[ANS], "
       "coefficient=[ANS]",
       R"(["1", "7"])"},
      {"Find for the power function y = 7x, shifted up 2, its exponent and its coefficient. exponent=[ANS], "
       "coefficient=[ANS]",
       R"(["1", "7"])"},
      {"Find for the power function y = 7x its exponent and its coefficient doubled. exponent=[ANS], "
       "coefficient=[ANS]",
       R"(["1", "7"])"},
      {"what r exponent and coefficient for the inverse of power function y = 7x? exponent=[ANS], "
       "coefficient=[ANS]",
       R"(["1", "7"])"},
      {"power function y = 7x, what r its exponent and coefficient when x = 2? exponent=[ANS], "
       "coefficient=[ANS]",
       R"(["1", "7"])"},
      {"power function y = 7x + r, what r its exponent and coefficient? exponent=[ANS], coefficient=[ANS]",
       R"(["1", "7"])"},
  });
}

// "exponent? coefficient?", "Please tell the exponent ...", "How I find exponent and coefficient ...".
TEST(PowerFunctionWordings, DecidesWhereItsPartsAreAskedTersely) {
  expect_decided({
      {"power function y = 3x. exponent? coefficient? exponent=[ANS], coefficient=[ANS]",
       R"(["1", "3"])", {R"(["3", "1"])", R"(["0", "3"])"}},
      {"Please tell the exponent and coefficient for power function f(x)=8x. exponent=[ANS], "
       "coefficient=[ANS]",
       R"(["1", "8"])", {R"(["8", "1"])", R"(["0", "8"])"}},
      {"How I find exponent and coefficient of the power function y = -5x? exponent=[ANS], coefficient=[ANS]",
       R"(["1", "-5"])", {R"(["-5", "1"])", R"(["0", "-5"])"}},
  });
}

// Another function, a change, or another value beside the terse ask.
TEST(PowerFunctionWordings, WithdrawsWhereATerseAskSpeaksOfAnotherFunctionOrValue) {
  // A terse fragment can still ask for something else. "Coefficient of y^2?" would be 64, because
  // (8x)^2 = 64x^2, and "sum?" adds a third thing, 1 + 8 = 9, for which there is no blank. "A
  // different power function than y = 8x" uses the formula only to rule it out, so the function
  // printed in the prompt is the one that is not asked for.
  expect_withdrawn({
      {"Please tell the exponent and coefficient for the inverse of power function f(x)=8x. exponent=[ANS], "
       "coefficient=[ANS]",
       R"(["1", "8"])"},
      {"How I find exponent and coefficient of the power function y = 8x after reflecting it? "
       "exponent=[ANS], coefficient=[ANS]",
       R"(["1", "8"])"},
      {"power function y = 8x. exponent? coefficient of y^2? exponent=[ANS], coefficient=[ANS]",
       R"(["1", "8"])"},
      {"power function y = 8x. exponent? coefficient? sum? exponent=[ANS], coefficient=[ANS]",
       R"(["1", "8"])"},
      {"Please tell me a different power function than y = 8x with exponent=[ANS], coefficient=[ANS]",
       R"(["1", "8"])"},
      {"How to find exponent and coefficient of the power function y = 8x + 1? exponent=[ANS], "
       "coefficient=[ANS]",
       R"(["1", "8"])"},
  });
}

// "Give its exponent and coefficient as exponent=...", "What is its exponent, and what is its
// coefficient?", "It has an exponent and a coefficient."
TEST(PowerFunctionWordings, DecidesWhereItsPartsAreAskedOrToldInMoreWays) {
  // "As" after the parts leads straight to the blanks here and sets no form of answer. The
  // sentence "has an exponent and a coefficient" states that both exist without giving a value, so
  // it cannot conflict with the function. The question in two halves keeps the order of the
  // blanks, and for y = 4x it gives ["1","4"].
  expect_decided({
      {"Consider the power function p(x) = -7x. Give its exponent and coefficient as exponent=[ANS], "
       "coefficient=[ANS].",
       R"(["1", "-7"])", {R"(["-7", "1"])", R"(["0", "-7"])"}},
      {"We have the power function y = 4x. What is its exponent, and what is its coefficient? "
       "exponent=[ANS], coefficient=[ANS]",
       R"(["1", "4"])", {R"(["4", "1"])", R"(["0", "4"])"}},
      {"The power function y = 2x has an exponent and a coefficient. exponent=[ANS], coefficient=[ANS]",
       R"(["1", "2"])", {R"(["2", "1"])", R"(["0", "2"])"}},
  });
}

// Another form, a change, or a value told beside them.
TEST(PowerFunctionWordings, WithdrawsWhereThosePartsAreChangedOrValued) {
  // These change the meaning of the same small words. "As fractions as" sets a form of answer, "as
  // if it were doubled" sets another function, and "an exponent of 2" gives a value where the
  // decided row gave none. That value contradicts -7x, whose exponent is 1. In the row about the
  // square, the blanks follow the new subject: (-7x)^2 is 49x^2, so the pair would be 2 and 49.
  expect_withdrawn({
      {"Consider the power function p(x) = -7x. Give its exponent and coefficient as fractions as "
       "exponent=[ANS], coefficient=[ANS].",
       R"(["1", "-7"])"},
      {"Consider the power function p(x) = -7x. Give its exponent and coefficient as if it were doubled: "
       "exponent=[ANS], coefficient=[ANS].",
       R"(["1", "-7"])"},
      {"We have the power function y = -7x. What is its exponent, and what is its coefficient when doubled? "
       "exponent=[ANS], coefficient=[ANS]",
       R"(["1", "-7"])"},
      {"The power function y = -7x has an exponent and a coefficient; its square has exponent=[ANS], "
       "coefficient=[ANS]",
       R"(["1", "-7"])"},
      {"The power function y = -7x has an exponent of 2 and a coefficient. exponent=[ANS], coefficient=[ANS]",
       R"(["1", "-7"])"},
  });
}

// "Exponent and coefficient, please.", before the function or after it.
TEST(PowerFunctionWordings, DecidesWhereItsPartsAreAskedPolitelyFirst) {
  // A sentence without a verb names the parts, and "please" or "pls" makes it a request. It may
  // come before the function, with nothing yet to refer to, or after it. Since it holds no more
  // than the two parts and the courtesy word, it can be set beside the blanks without changing
  // them: y = 9x gives ["1","9"].
  expect_decided({
      {"Exponent and coefficient, please. Power function: y = 8x. exponent=[ANS], coefficient=[ANS]",
       R"(["1", "8"])", {R"(["8", "1"])", R"(["0", "8"])"}},
      {"For the power function y = 9x: the exponent and the coefficient, please. exponent=[ANS], "
       "coefficient=[ANS]",
       R"(["1", "9"])", {R"(["9", "1"])", R"(["0", "9"])"}},
      {"Power function g(x) = -2x. Its exponent and coefficient, pls: exponent=[ANS], coefficient=[ANS]",
       R"(["1", "-2"])", {R"(["-2", "1"])", R"(["0", "-2"])"}},
  });
}

// Another function, a change, or another value beside the polite ask.
TEST(PowerFunctionWordings, WithdrawsWhereThePoliteAskSpeaksOfAChange) {
  // The courtesy word can be followed by more of the request: "please, of its inverse" or "please,
  // after doubling". The reading must not stop at "please". A change can also come before it, as
  // in "coefficient squared, please", or in the function itself, where 8x + 2 has a second term.
  // Doubled, 8x would have the coefficient 16, so the printed 8 would be wrong.
  expect_withdrawn({
      {"Exponent and coefficient, please, of its inverse. Power function: y = 8x. exponent=[ANS], "
       "coefficient=[ANS]",
       R"(["1", "8"])"},
      {"Exponent and coefficient, please, after doubling. Power function: y = 8x. exponent=[ANS], "
       "coefficient=[ANS]",
       R"(["1", "8"])"},
      {"Exponent and coefficient, please. Power function: y = 8x + 2. exponent=[ANS], coefficient=[ANS]",
       R"(["1", "8"])"},
      {"Exponent and coefficient squared, please. Power function: y = 8x. exponent=[ANS], coefficient=[ANS]",
       R"(["1", "8"])"},
  });
}

// "his exponent and his coefficient", as a writer new to English says it.
TEST(PowerFunctionWordings, DecidesWhereItsIsWrittenHis) {
  // "His" is taken like "its", since the prompt holds one function and nobody else for the word to
  // point to. The accepted pair for y = 8x is still ["1","8"], and the refusals cover both a
  // swapped order and a wrong exponent.
  expect_decided({
      {"The power function y = 8x, find his exponent and his coefficient. exponent=[ANS], coefficient=[ANS]",
       R"(["1", "8"])", {R"(["8", "1"])", R"(["0", "8"])"}},
  });
}

// A change or another function beside "his".
TEST(PowerFunctionWordings, WithdrawsWhereHisSpeaksOfAChange) {
  // Admitting "his" must not admit what follows it. "After he is doubled" refers to the function
  // by the same pronoun and changes 8x to 16x, and "his inverse's" moves both parts to x/8. Each
  // row keeps the answer of the function as printed, which would be wrong for the changed one.
  expect_withdrawn({
      {"The power function y = 8x, find his exponent and his coefficient after he is doubled. "
       "exponent=[ANS], coefficient=[ANS]",
       R"(["1", "8"])"},
      {"The power function y = 8x, find his inverse's exponent and coefficient. exponent=[ANS], "
       "coefficient=[ANS]",
       R"(["1", "8"])"},
  });
}

// "Hint: 4x = 4x^1.", the definition recalled in a hint.
TEST(PowerFunctionWordings, DecidesWhereAHintWritesItWithItsExponent) {
  // The hint comes after both blanks, where a changed function would otherwise be a reason to
  // withdraw. It is harmless when it repeats the function itself: 4x = 4x^1 has the same
  // coefficient on both sides as y = 4x and a power of 1. A hint that only recalls the general
  // form y = kx^p gives letters and no numbers, so nothing in it has to be compared.
  expect_decided({
      {"For the power function y = 4x, give exponent=[ANS] and coefficient=[ANS]. Hint: 4x = 4x^1.",
       R"(["1", "4"])", {R"(["4", "1"])", R"(["0", "4"])"}},
      {"For the power function y = 2x, give exponent=[ANS] and coefficient=[ANS]. (Hint: a power function "
       "has the form y = kx^p.)",
       R"(["1", "2"])", {R"(["2", "1"])", R"(["0", "2"])"}},
  });
}

// Another coefficient or exponent, a sum, or another function in the hint.
TEST(PowerFunctionWordings, WithdrawsWhereTheHintWritesAnotherFunction) {
  // The numbers of the hint have to be compared with the function, each side of the equals sign on
  // its own. 5x^1 has another coefficient, 4x^2 another power, and 4x^1 + 1 a further term. The
  // last hint, 2x = 2x^1, is true in itself but speaks of 2x while the prompt asks about 4x, so it
  // is not enough that the hint agrees with itself.
  expect_withdrawn({
      {"For the power function y = 4x, give exponent=[ANS] and coefficient=[ANS]. Hint: 4x = 5x^1.",
       R"(["1", "4"])"},
      {"For the power function y = 4x, give exponent=[ANS] and coefficient=[ANS]. Hint: 4x = 4x^2.",
       R"(["1", "4"])"},
      {"For the power function y = 4x, give exponent=[ANS] and coefficient=[ANS]. Hint: 4x = 4x^1 + 1.",
       R"(["1", "4"])"},
      {"For the power function y = 4x, give exponent=[ANS] and coefficient=[ANS]. Hint: 2x = 2x^1.",
       R"(["1", "4"])"},
  });
}

// "the exponent is exponent=[ANS] and the coefficient is coefficient=[ANS]"
TEST(PowerFunctionWordings, DecidesWhereEachPartIsSaidToBeItsBlank) {
  // "The exponent is" would normally state a value, but here the labelled blank stands in the
  // place of that value, so nothing is given away and the prompt says the same as the two labels
  // alone. For y = 10x the first blank takes 1 and the second 10; ["10","1"] and ["0","10"] are
  // refused.
  expect_decided({
      {"Given the power function y = 10x, the exponent is exponent=[ANS] and the coefficient is "
       "coefficient=[ANS].",
       R"(["1", "10"])", {R"(["10", "1"])", R"(["0", "10"])"}},
  });
}

// A value told, a change, another function, or a denial beside "is".
TEST(PowerFunctionWordings, WithdrawsWhereAPartIsGivenChangedOrDenied) {
  // Whatever stands between "is" and its blank counts. "Is 2 and" gives a value that contradicts
  // 10x, "is doubled:" changes the part, and "is not" denies the blank itself. The row about "the
  // coefficient of its inverse" mixes two functions: the first blank belongs to y = 10x and the
  // second to x/10, where the value would be 0.1 and not 10.
  expect_withdrawn({
      {"Given the power function y = 10x, the exponent is 2 and exponent=[ANS] and the coefficient is "
       "coefficient=[ANS].",
       R"(["1", "10"])"},
      {"Given the power function y = 10x, the exponent is doubled: exponent=[ANS] and the coefficient is "
       "coefficient=[ANS].",
       R"(["1", "10"])"},
      {"Given the power function y = 10x, the exponent is exponent=[ANS] and the coefficient of its inverse "
       "is coefficient=[ANS].",
       R"(["1", "10"])"},
      {"Given the power function y = 10x, the exponent is not exponent=[ANS] and the coefficient is "
       "coefficient=[ANS].",
       R"(["1", "10"])"},
  });
}

// "| power function | y = 6x |", "|---|---|", then a row a blank.
TEST(PowerFunctionWordings, DecidesWhereATableHeadTellsTheFunction) {
  // In the first prompt the table head carries the function as a label and a value, and the body
  // has one row for each part with its blank in the second cell. The |---|---| rule between them
  // holds no data. In the second prompt the bars only part the pieces of a single line. Both
  // layouts keep the exponent before the coefficient, so y = 6x still gives ["1","6"].
  expect_decided({
      {"| power function | y = 6x |\n|---|---|\n| exponent= | [ANS] |\n| coefficient= | [ANS] |",
       R"(["1", "6"])", {R"(["6", "1"])", R"(["0", "6"])"}},
      {"power function: y = 2x | exponent=[ANS] | coefficient=[ANS]",
       R"(["1", "2"])", {R"(["2", "1"])", R"(["0", "2"])"}},
  });
}

// Another function, another function's part, or a change in the table.
TEST(PowerFunctionWordings, WithdrawsWhereTheTableTellsAnotherFunctionOrAsksMore) {
  // A change can hide in any cell: a term added to the formula, a longer label such as
  // "coefficient of its inverse=", the word "inverse" before "power function" in the head, or a
  // third head cell that says "doubled". The cells therefore have to be read in full, and a cell
  // that fits none of the known parts cannot be passed over. Doubled, 6x would be 12x.
  expect_withdrawn({
      {"| power function | y = 6x + 1 |\n|---|---|\n| exponent= | [ANS] |\n| coefficient= | [ANS] |",
       R"(["1", "6"])"},
      {"| power function | y = 6x |\n|---|---|\n| exponent= | [ANS] |\n| coefficient of its inverse= | "
       "[ANS] |",
       R"(["1", "6"])"},
      {"| inverse power function | y = 6x |\n|---|---|\n| exponent= | [ANS] |\n| coefficient= | [ANS] |",
       R"(["1", "6"])"},
      {"| power function | y = 6x | doubled |\n|---|---|---|\n| exponent= | [ANS] |\n| coefficient= | [ANS] "
       "|",
       R"(["1", "6"])"},
  });
}


// Each function of a sheet said to be a power function before the one shown.
TEST(PowerFunctionWordings, DecidesWhereEachFunctionIsSaidToBeAPowerFunction) {
  expect_decided({
      {"In Exercises 11\u201320, each function is a power function. Give its exponent and its coefficient.\n\n15.  "
       "f(x) = -6x\n\nexponent=[ANS], coefficient=[ANS]",
       R"(["1", "-6"])", {R"(["-6", "1"])"}},
      {"Each function is a power function. Give its exponent and its coefficient.\n\nf(x) = -6x\n\nexponent=[ANS], "
       "coefficient=[ANS]",
       R"(["1", "-6"])", {R"(["1", "6"])"}},
  });
}

// Another function, another item, or more asked.
TEST(PowerFunctionWordings, WithdrawsWhereEachFunctionSaidSoIsNotTheOneAsked) {
  // Once a second function is shown, on the same line or as item 16, nothing says which one the
  // blanks belong to. In the third row the range is 21–30 while the item is 15, so the opening
  // statement does not cover the function shown. The last row asks for a third part, the degree,
  // which needs three values where the wording tested here has two. The function -6x itself is the
  // same as in the decided rows.
  expect_withdrawn({
      {"Each function is a power function. Give its exponent and its coefficient.\n\nf(x) = -6x, g(x) = 2x\n\n"
       "exponent=[ANS], coefficient=[ANS]",
       R"(["1", "-6"])"},
      {"In Exercises 11\u201320, each function is a power function. Give its exponent and its coefficient.\n\n15.  "
       "f(x) = -6x\n\n16.  f(x) = 3x\n\nexponent=[ANS], coefficient=[ANS]",
       R"(["1", "-6"])"},
      {"In Exercises 21\u201330, each function is a power function. Give its exponent and its coefficient.\n\n15.  "
       "f(x) = -6x\n\nexponent=[ANS], coefficient=[ANS]",
       R"(["1", "-6"])"},
      {"Each function is a power function. Give its exponent and its coefficient.\n\nf(x) = -6x\n\nexponent=[ANS], "
       "coefficient=[ANS], degree=[ANS]",
       R"(["1", "-6", "1"])"},
  });
}


// The exponent and the coefficient of each power function, one shown.
TEST(PowerFunctionWordings, DecidesWhereThePartsOfEachPowerFunctionAreAsked) {
  // With f(x) = x no number is written at all, so both values are the unseen 1: x is 1·x^1. This
  // is the case where swapping the values changes nothing, and the refused answer is ["1","0"]
  // instead. The bare x is decided here, while the withdrawals near the top of the file include y
  // = -x, where a sign stands alone. The empty name line above the problem has no bearing on the
  // answer.
  expect_decided({
      {"Name: ____________\nIdentify the exponent and the coefficient of each power function.\n\nf(x)=x\n\n"
       "exponent=[ANS]     coefficient=[ANS]",
       R"(["1", "1"])", {R"(["1", "0"])"}},
  });
  // "Each power function" is only clear while a single one follows. With f(x) = x and g(x) = 2x
  // the exponents are both 1, but the coefficients are 1 and 2, so the second blank has two
  // possible values. The answer given would suit f and is still left undecided.
  expect_withdrawn({
      {"Identify the exponent and the coefficient of each power function.\n\nf(x)=x, g(x)=2x\n\nexponent=[ANS]     "
       "coefficient=[ANS]",
       R"(["1", "1"])"},
  });
}


// What is asked as a markdown heading over the problem.
TEST(PowerFunctionWordings, DecidesUnderAHeadingThatAsksForItsParts) {
  // The heading speaks of "a power function" in general and names no function of its own, so it
  // cannot conflict with y = -3x below it. Its hash signs are markdown and belong to the layout.
  // The form y = kx^p follows the function within the same sentence and gives letters only, so the
  // pair is ["1","-3"], with the minus sign kept.
  expect_decided({
      {"#### Identify the parts of a power function\n\nThe function $y = -3x$ is a power function of the form $y = "
       "kx^p$.\n\n- exponent=[ANS]\n- coefficient=[ANS]",
       R"(["1", "-3"])", {R"(["-3", "1"])"}},
  });
  // A heading is part of the question and has to be read like the rest. The single word "doubled"
  // in it would make -3x into -6x, or double the parts themselves; since the prompt does not say
  // which, ["1","-3"] cannot be judged. The text below the heading is otherwise plain and would be
  // decided if it stood alone.
  expect_withdrawn({
      {"#### Identify the parts of a power function, doubled\n\nThe function $y = -3x$ is a power function.\n\n- "
       "exponent=[ANS]\n- coefficient=[ANS]",
       R"(["1", "-3"])"},
  });
}

// A sheet's saying, "fill" alone, "described as", and the function shown after
// the sheet's lead that it is a power function.
TEST(PowerFunctionWordings, DecidesWhereASheetDescribesItOrLeadsToIt) {
  // In two rows the function stands alone on a line after a lead that calls it "the function" or
  // "the following", so the lead and the formula have to be joined before anything is decided. A
  // source such as "my sheet" or "the homework" is admitted like the book and the worksheet
  // earlier. The refusals vary by row: a swapped pair, an exponent of 0, a lost sign for -4x, or 8
  // in place of 9.
  expect_decided({
      {"The graph of y=-4x is a power function, fill exponent=[ANS], coefficient=[ANS].",
       R"(["1", "-4"])", {R"(["1", "4"])", R"(["-4", "1"])"}},
      {"My sheet says y = 9x is a power function and wants exponent=[ANS], coefficient=[ANS].",
       R"(["1", "9"])", {R"(["0", "9"])", R"(["9", "1"])"}},
      {"The homework says y = 9x is a power function. exponent=[ANS], coefficient=[ANS]",
       R"(["1", "9"])", {R"(["1", "8"])"}},
      {"The function f(x) = 12x is described as a power function. Fill in exponent=[ANS], coefficient=[ANS].",
       R"(["1", "12"])", {R"(["12", "1"])"}},
      {"For the following exercise, the function is a power function. Identify its exponent and its "
       "coefficient.\n\ny=6x\n\nexponent=[ANS], coefficient=[ANS]",
       R"(["1", "6"])", {R"(["0", "6"])", R"(["6", "1"])"}},
      {"Write the following as a power function and fill in the boxes:\n\ny=9x\n\nexponent=[ANS], "
       "coefficient=[ANS]",
       R"(["1", "9"])", {R"(["0", "9"])"}},
      {"The function y = 7x is a power function. Fill out exponent=[ANS] and coefficient=[ANS].",
       R"(["1", "7"])", {R"(["7", "1"])"}},
      {"The function y = 7x is a power function. Identify the exponent and the coefficient in the boxes: "
       "exponent=[ANS], coefficient=[ANS]",
       R"(["1", "7"])", {R"(["0", "7"])"}},
  });
  // The lead, the source and the closing words are each taken up again with a change in them.
  // "Fill twice" and "the function doubled" touch the request and the function before the formula
  // has appeared. As a power function of 2x, 9x is 4.5·(2x), so its coefficient would be 4.5. In
  // the last row the parts are squared: 1·1 = 1 and 7·7 = 49, which gives ["1","49"], and that
  // pair is left undecided as well.
  expect_withdrawn({
      {"The graph of y=-4x is a power function, fill twice exponent=[ANS], coefficient=[ANS].",
       R"(["1", "-4"])"},
      {"My sheet says y = 9x squared is a power function and wants exponent=[ANS], coefficient=[ANS].",
       R"(["1", "9"])"},
      {"The homework says y = 9x is a power function after a shift. exponent=[ANS], coefficient=[ANS]",
       R"(["1", "9"])"},
      {"The function f(x) = 12x is described as a power function once doubled. Fill in exponent=[ANS], "
       "coefficient=[ANS].",
       R"(["1", "12"])"},
      {"For the following exercise, the function doubled is a power function. Identify its exponent and its "
       "coefficient.\n\ny=6x\n\nexponent=[ANS], coefficient=[ANS]",
       R"(["1", "6"])"},
      {"Write the following as a power function of 2x and fill in the boxes:\n\ny=9x\n\nexponent=[ANS], "
       "coefficient=[ANS]",
       R"(["1", "9"])"},
      {"The function y = 7x is a power function. Fill out exponent=[ANS] and coefficient=[ANS] of its inverse.",
       R"(["1", "7"])"},
      {"The function y = 7x is a power function. Identify the exponent and the coefficient in the boxes, "
       "squared: exponent=[ANS], coefficient=[ANS]",
       R"(["1", "49"])"},
  });
}

// What a power function is, recalled with its parts named as its form
// writes them, or said beside the function.
TEST(PowerFunctionWordings, DecidesWhereTheDefinitionNamesItsParts) {
  // A definition may stand beside the function when it names the parts the way the blanks do: k as
  // the coefficient and p as the exponent of kx^p. The same holds for words that are true of each
  // y = kx. Its graph is a straight line through the origin because k·0 = 0, so saying so gives no
  // new fact, whatever k is. For y = 20x the refused ["1","2"] has lost a digit of the
  // coefficient, and other rows refuse a wrong exponent or the swapped pair.
  expect_decided({
      {"Recall that a power function has the form kx^p, where k is the coefficient and p is the exponent. The "
       "function y = 11x is a power function. exponent=[ANS] coefficient=[ANS]",
       R"(["1", "11"])", {R"(["0", "11"])", R"(["11", "1"])"}},
      {"Power functions are a constant multiplied by a power of the variable. The linear function y = 20x is a "
       "power function. exponent=[ANS], coefficient=[ANS].",
       R"(["1", "20"])", {R"(["1", "2"])"}},
      {"The equation y = 12x describes a power function, where the exponent is the power of x and the coefficient "
       "is the constant multiplier. Give exponent=[ANS] and coefficient=[ANS].",
       R"(["1", "12"])", {R"(["12", "1"])"}},
      {"Power functions are a constant multiplied by a power of the variable. Written in that way, the linear "
       "function $y = 20x$ is a power function. Identify its parts: exponent=[ANS], coefficient=[ANS].",
       R"(["1", "20"])", {R"(["1", "2"])"}},
      // What the graph of every y = kx is.
      {"Example 3. The graph of y = 10x is a straight line through the origin, and the function is a power "
       "function. State its exponent and coefficient: exponent=[ANS], coefficient=[ANS].",
       R"(["1", "10"])", {R"(["0", "10"])"}},
      {"The graph of y=2x is a line through the origin, and it is also a power function. State its exponent and "
       "coefficient.\nexponent=[ANS]   coefficient=[ANS]",
       R"(["1", "2"])", {R"(["2", "1"])"}},
      {"Exercise 14. The graph of y=2x is a line through the origin, but it is also a power function. State its "
       "exponent and coefficient.\nexponent=[ANS]   coefficient=[ANS]",
       R"(["1", "2"])", {R"(["2", "1"])"}},
  });
  // The definition has to be checked and not just recognised: with k called the exponent, the
  // labels of the blanks take the opposite meaning, and a constant "added" describes another kind
  // of function. Doubling 20x gives the 40 of one answer. The points (1, 10) and (1, 2) do lie on
  // y = 10x and y = 2x, since 10·1 = 10 and 2·1 = 2, yet those rows are withdrawn; only the origin
  // is admitted, because it fits all y = kx without any arithmetic.
  expect_withdrawn({
      // The parts named the other way round, or another thing than the parts.
      {"Recall that a power function has the form kx^p, where k is the exponent and p is the coefficient. The "
       "function y = 11x is a power function. exponent=[ANS] coefficient=[ANS]",
       R"(["1", "11"])"},
      {"Power functions are a constant added to a power of the variable. The linear function y = 20x is a power "
       "function. exponent=[ANS], coefficient=[ANS].",
       R"(["1", "20"])"},
      {"The equation y = 12x describes a power function, where the exponent is the power of x and the coefficient "
       "is the constant added. Give exponent=[ANS] and coefficient=[ANS].",
       R"(["1", "12"])"},
      {"Power functions are a constant multiplied by a power of the variable. Written in that way, the linear "
       "function $y = 20x$ doubled is a power function. Identify its parts: exponent=[ANS], coefficient=[ANS].",
       R"(["1", "40"])"},
      // A line through another point, or the line changed.
      {"Example 3. The graph of y = 10x is a straight line through the point (1, 10), and the function is a power "
       "function. State its exponent and coefficient: exponent=[ANS], coefficient=[ANS].",
       R"(["1", "10"])"},
      {"Example 3. The graph of y = 10x is a straight line through the origin once shifted up, and the function is "
       "a power function. State its exponent and coefficient: exponent=[ANS], coefficient=[ANS].",
       R"(["1", "10"])"},
      {"The graph of y=2x is a line through the origin after a stretch, and it is also a power function. State its "
       "exponent and coefficient.\nexponent=[ANS]   coefficient=[ANS]",
       R"(["1", "2"])"},
      {"The graph of y=2x is a line through the point (1, 2), and it is also a power function. State its exponent "
       "and coefficient.\nexponent=[ANS]   coefficient=[ANS]",
       R"(["1", "2"])"},
      {"The graph of y=2x is a line through the origin, but shifted up it is also a power function. State its "
       "exponent and coefficient.\nexponent=[ANS]   coefficient=[ANS]",
       R"(["1", "2"])"},
      {"The graph of y=2x is a line through the origin, but not a power function. State its exponent and "
       "coefficient.\nexponent=[ANS]   coefficient=[ANS]",
       R"(["1", "2"])"},
  });
}

// Its parts asked of its name, below, or in a question each.
TEST(PowerFunctionWordings, DecidesWhereItsPartsAreAskedOfItsNameBelowOrEachInAQuestion) {
  // The parts are asked once in words and once by the labelled blanks, and the two requests agree.
  // Where the question uses a name, "of f", it is the name the function was given. "Below" only
  // points at the blanks that follow. Two questions of one part each keep the order exponent, then
  // coefficient, so y = 7x is answered by ["1","7"] in the same way as a joint question.
  expect_decided({
      {"The function f(x) = 7x is a power function. Find the exponent and the coefficient of f. exponent=[ANS], "
       "coefficient=[ANS]",
       R"(["1", "7"])", {R"(["7", "1"])"}},
      {"The function y = 7x is a power function. What is its exponent? What is its coefficient? exponent=[ANS], "
       "coefficient=[ANS]",
       R"(["1", "7"])", {R"(["0", "7"])"}},
      {"The function y = 7x is a power function. Enter the exponent and the coefficient below. exponent=[ANS], "
       "coefficient=[ANS]",
       R"(["1", "7"])", {R"(["1", "8"])"}},
  });
  // One character can be the whole difference: g in place of f, or the prime in f'. The derivative
  // of 7x is the constant 7, which is 7·x^0, so its pair would be ["0","7"]. The squared
  // coefficient is 49, and doubling both parts gives 2 and 14. Three of the four answers follow
  // the change they are asked with, and a withdrawal is expected for them too, so a name or a mark
  // after the parts has to be matched exactly.
  expect_withdrawn({
      // Another function's parts, a changed part, or the parts changed.
      {"The function f(x) = 7x is a power function. Find the exponent and the coefficient of g. exponent=[ANS], "
       "coefficient=[ANS]",
       R"(["1", "7"])"},
      {"The function f(x) = 7x is a power function. Find the exponent and the coefficient of f'. exponent=[ANS], "
       "coefficient=[ANS]",
       R"(["0", "7"])"},
      {"The function y = 7x is a power function. What is its exponent? What is its coefficient squared? "
       "exponent=[ANS], coefficient=[ANS]",
       R"(["1", "49"])"},
      {"The function y = 7x is a power function. Enter the exponent and the coefficient below, doubled. "
       "exponent=[ANS], coefficient=[ANS]",
       R"(["2", "14"])"},
  });
}

}  // namespace
}  // namespace pellrun::orchestrator
