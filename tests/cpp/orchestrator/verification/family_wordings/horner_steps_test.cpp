// A polynomial evaluated at a point by Horner's method: the steps of the
// scheme, as many as there are blanks, from the leading coefficient.
#include <gtest/gtest.h>

#include "cpp/orchestrator/verification/check_verdict.h"

namespace pellrun::orchestrator {
namespace {

using testing::expect_decided;
using testing::expect_generic;
using testing::expect_withdrawn;

// Pins down which prompts asking for the steps of Horner's scheme get a verdict, and which are
// left undecided because a word changes the task. A case pairs a prompt, whose [ANS] marks are the
// blanks, with a JSON array of what was entered. The right entries start with the leading
// coefficient and go on with the next coefficient plus the point times the value before.
// expect_generic takes the verdict with each case, expect_decided takes a right array and then
// wrong ones, and expect_withdrawn takes prompts that must stay undecided. The cases share no
// state.
TEST(HornerStepsWordings, DecidesWithTheMethodNamedBeforeOrInTheStatement) {
  // Most prompts come twice, and the failing twin spoils only the last entry, so a check that
  // stops early would let it through. For 2x^3-6x^2+2x-1 at 3 the values are 2, -6+6=0, 2+0=2 and
  // -1+6=5, while the twin's "-1+3*2+1" gives 6. A power that the polynomial skips still takes a
  // step with coefficient 0: x^3-5x+2 at 2 runs 1, 0+2*1=2, -5+2*2=-1, 2+2*-1=0. The "none" cases
  // here carry correct steps for the stated point, so their wording alone has to hold back the
  // verdict.
  expect_generic({
      // The method in a sentence of its own, the steps asked by the blanks alone.
      {"Use Horner's method. f(x)=2x^3-6x^2+2x-1 is evaluated at f({\\color{blue}3}). [ANS] [ANS] [ANS] [ANS]",
       R"(["2","-6+3*2","2+3*0","-1+3*2"])", "pass"},
      {"Use Horner's method. f(x)=2x^3-6x^2+2x-1 is evaluated at f({\\color{blue}3}). [ANS] [ANS] [ANS] [ANS]",
       R"(["2","-6+3*2","2+3*0","-1+3*2+1"])", "fail"},
      {"Use Horner's method: f(x)=x^2+5x+6 is evaluated at f({\\color{blue}-1}). Steps: [ANS] [ANS] [ANS]",
       R"(["1","5+-1*1","6+-1*4"])", "pass"},
      {"Use Horner's method: f(x)=x^2+5x+6 is evaluated at f({\\color{blue}-1}). Steps: [ANS] [ANS] [ANS]",
       R"(["1","5+-1*1","6+-1*4+1"])", "fail"},
      {"Horner's scheme: $f(x)=3x^3+2x^2-5x+4$ is to be evaluated at $f({\\color{blue}2})$. Fill in the steps: "
       "[ANS]; [ANS]; [ANS]; [ANS].",
       R"(["3","2+2*3","-5+2*8","4+2*11"])", "pass"},
      {"Horner's scheme: $f(x)=3x^3+2x^2-5x+4$ is to be evaluated at $f({\\color{blue}2})$. Fill in the steps: "
       "[ANS]; [ANS]; [ANS]; [ANS].",
       R"(["3","2+2*3","-5+2*8","4+2*11+1"])", "fail"},
      // A direction that speaks of a value given may give it apart from the
      // statement ("at the given value: (2)").
      {"Use Horner's method to evaluate the polynomial at the given value.\n\nThe polynomial f(x)=x^3-4x^2+2x+5 is "
       "to be evaluated at f({\\color{blue}3}) using Horner's method. Enter the successive values of the scheme: "
       "[ANS], [ANS], [ANS], [ANS]",
       R"(["1","-4+3*1","2+3*-1","5+3*-1"])", "none"},
      {"Use Horner's method to evaluate the polynomial at the given value: (2)\n\nThe polynomial f(x)=x^3-4x^2+2x+5 "
       "is to be evaluated at f({\\color{blue}3}) using Horner's method. Enter the successive values of the scheme: "
       "[ANS], [ANS], [ANS], [ANS]",
       R"(["1","-4+3*1","2+3*-1","5+3*-1"])", "none"},
      {"Use Horner's method to evaluate the polynomial at the given value, then double it.\n\nThe polynomial "
       "f(x)=x^3-4x^2+2x+5 is to be evaluated at f({\\color{blue}3}) using Horner's method. Enter the successive "
       "values of the scheme: [ANS], [ANS], [ANS], [ANS]",
       R"(["1","-4+3*1","2+3*-1","5+3*-1"])", "none"},
      // The method named in talk before the problem.
      {"I'm learning Horner's method. If f(x)=x^2+5x+6 is evaluated at f({\\color{blue}-2}), what are the steps? "
       "[ANS], [ANS], [ANS]",
       R"(["1","3","0"])", "pass"},
      {"I'm learning Horner's method. If f(x)=x^2+5x+6 is evaluated at f({\\color{blue}-2}), what are the steps? "
       "[ANS], [ANS], [ANS]",
       R"(["1","3","1"])", "fail"},
      // The evaluation asked outright, the point written f(3), x = 3 or alone after "at".
      {"Use Horner's method to evaluate f(x) = 2x^3 - 6x^2 + 2x - 1 at x = 3. Steps: [ANS] [ANS] [ANS] [ANS]",
       R"(["2","-6+3*2","2+3*0","-1+3*2"])", "pass"},
      {"Use Horner's method to evaluate f(x) = 2x^3 - 6x^2 + 2x - 1 at x = 3. Steps: [ANS] [ANS] [ANS] [ANS]",
       R"(["2","-6+3*2","2+3*0","-1+3*2+1"])", "fail"},
      {"Evaluate f(x)=x^2+5x+6 at -1 using Horner's rule. Steps: [ANS] [ANS] [ANS]", R"(["1","5+-1*1","6+-1*4"])",
       "pass"},
      {"Use Horner's method to find f(2) for f(x)=x^3-5x+2. Steps: [ANS], [ANS], [ANS], [ANS]",
       R"(["1","0+2*1","-5+2*2","2+2*-1"])", "pass"},
      {"Use Horner's method to find f(2) for f(x)=x^3-5x+2. Steps: [ANS], [ANS], [ANS], [ANS]",
       R"(["1","0+2*1","-5+2*2","2+2*-1+1"])", "fail"},
      {"f(x)=x^2+5x+6 is evaluated at f(-1) by Horner's method. Steps: [ANS] [ANS] [ANS]",
       R"(["1","5+-1*1","6+-1*4"])", "pass"},
      // A second point, or a condition on the point, is more than the core says.
      {"Use Horner's method to evaluate f(x)=2x^3-6x^2+2x-1 at x=3 and x=4. Steps: [ANS] [ANS] [ANS] [ANS]",
       R"(["2","-6+3*2","2+3*0","-1+3*2"])", "none"},
      {"Use Horner's method to evaluate f(x)=2x^3-6x^2+2x-1 at x=3 if x>0. Steps: [ANS] [ANS] [ANS] [ANS]",
       R"(["2","-6+3*2","2+3*0","-1+3*2"])", "none"},
      {"Use Horner's method to evaluate f(x)=2x^3-6x^2+2x-1 at x=3 and at x=4. Steps: [ANS] [ANS] [ANS] [ANS]",
       R"(["2","-6+3*2","2+3*0","-1+3*2"])", "none"},
      // The method in the statement, before it or after the point.
      {"With Horner's rule, f(x)=3x^3-2x^2+x-5 is computed at f({\\color{blue}2}). Write down the intermediate "
       "steps: [ANS]; [ANS]; [ANS]; [ANS]",
       R"(["3","-2+2*3","1+2*4","-5+2*9"])", "pass"},
      {"With Horner's rule, f(x)=3x^3-2x^2+x-5 is computed at f({\\color{blue}2}). Write down the intermediate "
       "steps: [ANS]; [ANS]; [ANS]; [ANS]",
       R"(["3","-2+2*3","1+2*4","-5+2*9+1"])", "fail"},
      {"f(x)=2x^3-x^2+4 is evaluated at f({\\color{blue}-1}) using Horner's method. What are the intermediate "
       "values? [ANS] [ANS] [ANS] [ANS]",
       R"(["2","-1+-1*2","0+-1*-3","4+-1*3"])", "pass"},
      {"f(x)=2x^3-x^2+4 is evaluated at f({\\color{blue}-1}) using Horner's method. What are the intermediate "
       "values? [ANS] [ANS] [ANS] [ANS]",
       R"(["2","-1+-1*2","0+-1*-3","4+-1*3+1"])", "fail"},
      {"Horner's scheme is applied, where f(x)=2x^2-3x+1 is evaluated at f({\\color{blue}2}). Enter the steps: "
       "[ANS] [ANS] [ANS]",
       R"(["2","-3+2*2","1+2*1"])", "pass"},
      {"Horner's scheme is applied, where f(x)=2x^2-3x+1 is evaluated at f({\\color{blue}2}). Enter the steps: "
       "[ANS] [ANS] [ANS]",
       R"(["2","-3+2*2","1+2*1+1"])", "fail"},
      {"Demonstrate Horner's rule when the quadratic f(x)=x^2+4x-2 is evaluated at f({\\color{blue}-1}). Give "
       "the steps: [ANS] [ANS] [ANS]",
       R"(["1","4+-1*1","-2+-1*3"])", "pass"},
      {"Demonstrate Horner's rule when the quadratic f(x)=x^2+4x-2 is evaluated at f({\\color{blue}-1}). Give "
       "the steps: [ANS] [ANS] [ANS]",
       R"(["1","4+-1*1","-2+-1*3+1"])", "fail"},
      {"Using synthetic substitution (Horner's method), f(x)=x^3-5x+2 is evaluated at f({\\color{blue}2}).\nThe "
       "steps are: [ANS], [ANS], [ANS], [ANS]",
       R"(["1","0+2*1","-5+2*2","2+2*-1"])", "pass"},
      {"Using synthetic substitution (Horner's method), f(x)=x^3-5x+2 is evaluated at f({\\color{blue}2}).\nThe "
       "steps are: [ANS], [ANS], [ANS], [ANS]",
       R"(["1","0+2*1","-5+2*2","2+2*-1+1"])", "fail"},
      {"horner's method q: f(x)=x^2+3x-10 is evaluated at f({\\color{blue}-2}) - steps? [ANS] [ANS] [ANS]",
       R"(["1","3+-2*1","-10+-2*1"])", "pass"},
      {"horner's method q: f(x)=x^2+3x-10 is evaluated at f({\\color{blue}-2}) - steps? [ANS] [ANS] [ANS]",
       R"(["1","3+-2*1","-10+-2*1+1"])", "fail"},
      {"Q.7 Evaluate using Horner's method. Here f(x)=2x^3+x^2-3x+4 is evaluated at f({\\color{blue}2}). Write "
       "all the steps: [ANS] [ANS] [ANS] [ANS]",
       R"(["2","1+2*2","-3+2*5","4+2*7"])", "pass"},
      {"Q.7 Evaluate using Horner's method. Here f(x)=2x^3+x^2-3x+4 is evaluated at f({\\color{blue}2}). Write "
       "all the steps: [ANS] [ANS] [ANS] [ANS]",
       R"(["2","1+2*2","-3+2*5","4+2*7+1"])", "fail"},
      // Requests in chat: the method asked for, the question without its mark.
      {"hey can u help me with horner's method?? f(x)=3x^2-7x+2 is evaluated at f({\\color{blue}2}). what are "
       "the steps [ANS] [ANS] [ANS]",
       R"(["3","-7+2*3","2+2*-1"])", "pass"},
      {"hey can u help me with horner's method?? f(x)=3x^2-7x+2 is evaluated at f({\\color{blue}2}). what are "
       "the steps [ANS] [ANS] [ANS]",
       R"(["3","-7+2*3","2+2*-1+1"])", "fail"},
      {"can someone do horner for this, f(x)=x^3-1 is evaluated at f({\\color{blue}2})?? [ANS] [ANS] [ANS] [ANS]",
       R"(["1","0+2*1","0+2*2","-1+2*4"])", "pass"},
      {"can someone do horner for this, f(x)=x^3-1 is evaluated at f({\\color{blue}2})?? [ANS] [ANS] [ANS] [ANS]",
       R"(["1","0+2*1","0+2*2","-1+2*4+1"])", "fail"},
      {"using horners method where f(x)=2x^2+x-1 is evaluated at f({\\color{blue}3}) what r the steps [ANS] "
       "[ANS] [ANS] ty",
       R"(["2","1+3*2","-1+3*7"])", "pass"},
      {"using horners method where f(x)=2x^2+x-1 is evaluated at f({\\color{blue}3}) what r the steps [ANS] "
       "[ANS] [ANS] ty",
       R"(["2","1+3*2","-1+3*7+1"])", "fail"},
      {"hi, we have to use horner's method where f(x)=x^3+x-4 is evaluated at f({\\color{blue}2}). steps: [ANS] "
       "[ANS] [ANS] [ANS]",
       R"(["1","0+2*1","1+2*2","-4+2*5"])", "pass"},
      {"hi, we have to use horner's method where f(x)=x^3+x-4 is evaluated at f({\\color{blue}2}). steps: [ANS] "
       "[ANS] [ANS] [ANS]",
       R"(["1","0+2*1","1+2*2","-4+2*5+1"])", "fail"},
      // The steps asked before the statement.
      {"I would be grateful if you could show the steps of Horner's method. f(x)=2x^2+3x-1 is evaluated at "
       "f({\\color{blue}2}). [ANS] [ANS] [ANS]",
       R"(["2","3+2*2","-1+2*7"])", "pass"},
      {"I would be grateful if you could show the steps of Horner's method. f(x)=2x^2+3x-1 is evaluated at "
       "f({\\color{blue}2}). [ANS] [ANS] [ANS]",
       R"(["2","3+2*2","-1+2*7+1"])", "fail"},
      {"List the intermediate values when f(x)=3x^2-x+5 is evaluated at f({\\color{blue}2}) by Horner's method: "
       "[ANS] [ANS] [ANS]",
       R"(["3","-1+2*3","5+2*5"])", "pass"},
      {"List the intermediate values when f(x)=3x^2-x+5 is evaluated at f({\\color{blue}2}) by Horner's method: "
       "[ANS] [ANS] [ANS]",
       R"(["3","-1+2*3","5+2*5+1"])", "fail"},
      {"horner q: f(x)=2x^2-7x+3 is evaluated at f({\\color{blue}3}), steps pls [ANS] [ANS] [ANS]",
       R"(["2","-7+3*2","3+3*-1"])", "pass"},
      {"horner q: f(x)=2x^2-7x+3 is evaluated at f({\\color{blue}3}), steps pls [ANS] [ANS] [ANS]",
       R"(["2","-7+3*2","3+3*-1+1"])", "fail"},
      {"need help w horner's method: f(x)=x^2+x-12 is evaluated at f({\\color{blue}4}). Give the Horner steps: "
       "[ANS] [ANS] [ANS]",
       R"(["1","1+4*1","-12+4*5"])", "pass"},
      {"need help w horner's method: f(x)=x^2+x-12 is evaluated at f({\\color{blue}4}). Give the Horner steps: "
       "[ANS] [ANS] [ANS]",
       R"(["1","1+4*1","-12+4*5+1"])", "fail"},
      {"By Horner's scheme, the cubic f(x)=2x^3-4x^2+x-3 is evaluated at f({\\color{blue}2}). Give the sequence "
       "of values: [ANS], [ANS], [ANS], [ANS]",
       R"(["2","-4+2*2","1+2*0","-3+2*1"])", "pass"},
      {"By Horner's scheme, the cubic f(x)=2x^3-4x^2+x-3 is evaluated at f({\\color{blue}2}). Give the sequence "
       "of values: [ANS], [ANS], [ANS], [ANS]",
       R"(["2","-4+2*2","1+2*0","-3+2*1+1"])", "fail"},
      {"Let's practise Horner's method! f(x)=3x^3-3x^2+3x-3 is evaluated at f({\\color{blue}2}). Write down the "
       "steps. [ANS] [ANS] [ANS] [ANS]",
       R"(["3","3","9","15"])", "pass"},
      {"TASK 2 (4 marks)\nUse Horner's method to work through the evaluation: f(x)=3x^3+2x^2-5x+7 is evaluated "
       "at f({\\color{blue}1}).\nb_3 = [ANS]\nb_2 = [ANS]\nb_1 = [ANS]\nb_0 = [ANS]",
       R"(["3","5","0","7"])", "pass"},
      {"Item 4 of 10\nUse Horner's method: f(x)=2x^2+3x-1 is evaluated at f({\\color{blue}2}). Give the steps: "
       "[ANS] [ANS] [ANS]",
       R"(["2","7","13"])", "pass"},
      {"Dear Prof. Kim, in Horner's scheme, f(x)=4x^2-3x+2 is evaluated at f({\\color{blue}2}). I have to enter "
       "the steps: [ANS], [ANS], [ANS]. Thank you!",
       R"(["4","-3+2*4","2+2*5"])", "pass"},
  });
}

// An entry may be the unevaluated sum or the number it comes to, and both are held against the
// same expected value. This matters for upkeep: a comparison by text alone would reject "5" where
// "1+2*2" is accepted, although the two are the same step.
TEST(HornerStepsWordings, ReadsAStepAsWrittenOrByItsValue) {
  // The first case enters 2, 5, 7, 18 for 2x^3+x^2-3x+4 at 2, from 1+2*2=5, -3+2*5=7 and 4+2*7=18.
  // In the second, 4x^3-8x+2 at 2 should end in 2+2*8=18, so the entered 17 fails although the
  // three values before it are right. The pair on 2x^2+3x-1 separates 13 from 14 in the same way.
  // The last prompt asks for expressions and gets them.
  expect_generic({
      // A step written as its value.
      {"Q.7 Evaluate using Horner's method. Here f(x)=2x^3+x^2-3x+4 is evaluated at f({\\color{blue}2}). Write "
       "all the steps: [ANS] [ANS] [ANS] [ANS]",
       R"(["2","5","7","18"])", "pass"},
      {"Use Horner's method where f(x)=4x^3-8x+2 is evaluated at f({\\color{blue}2}), and give every "
       "intermediate value, separated by commas: [ANS], [ANS], [ANS], [ANS]",
       R"(["4","8","8","17"])", "fail"},
      {"Use Horner's method: f(x)=2x^2+3x-1 is evaluated at f({\\color{blue}2}). Give the steps: [ANS] [ANS] "
       "[ANS]",
       R"(["2","7","13"])", "pass"},
      {"Use Horner's method: f(x)=2x^2+3x-1 is evaluated at f({\\color{blue}2}). Give the steps: [ANS] [ANS] "
       "[ANS]",
       R"(["2","7","14"])", "fail"},
      {"1) By Horner's method, f(x)=x^3-7x+6 is evaluated at f({\\color{blue}2}). Enter each step as an "
       "expression. [ANS] [ANS] [ANS] [ANS]",
       R"(["1","0+2*1","-7+2*2","6+2*-3"])", "pass"},
  });
}

// The prompt may ask for the value f(p) and only afterwards say that the blanks hold steps. The
// later words are what allow a verdict: the request for f(p) alone would call for one number, not
// for a row of them.
TEST(HornerStepsWordings, DecidesWhereThePointIsAskedAndTheStepsAfterIt) {
  // In the first pair x^3+2x^2-4 at 3 gives 1, 2+3*1=5, 0+3*5=15 and -4+3*15=41, with 0 standing
  // in for the skipped x term. Two cases must give no verdict. One adds "rounded" to an otherwise
  // accepted request. The other puts "Unit 6" directly before f(x), where the 6 can be read as a
  // factor of the polynomial, and asks nothing about the blanks after naming the method.
  expect_generic({
      // The point's value asked, then the steps in words of their own.
      {"Apply Horner's method where f(x)=x^3+2x^2-4 is the polynomial; we want f({\\color{blue}3}). Steps: [ANS] "
       "[ANS] [ANS] [ANS]",
       R"(["1","2+3*1","0+3*5","-4+3*15"])", "pass"},
      {"Apply Horner's method where f(x)=x^3+2x^2-4 is the polynomial; we want f({\\color{blue}3}). Steps: [ANS] "
       "[ANS] [ANS] [ANS]",
       R"(["1","2+3*1","0+3*5","-4+3*15+1"])", "fail"},
      {"> Evaluate the polynomial using Horner's rule, where f(x)=x^3-7x+6 is the polynomial and the value "
       "wanted is f({\\color{blue}3}).\n> Intermediate values: [ANS] [ANS] [ANS] [ANS]",
       R"(["1","0+3*1","-7+3*3","6+3*2"])", "pass"},
      {"> Evaluate the polynomial using Horner's rule, where f(x)=x^3-7x+6 is the polynomial and the value "
       "wanted is f({\\color{blue}3}).\n> Intermediate values: [ANS] [ANS] [ANS] [ANS]",
       R"(["1","0+3*1","-7+3*3","6+3*2+1"])", "fail"},
      {"Evaluate f({\\color{blue}2}) using Horner's method, where f(x)=x^3-4x^2+5x-2 is the polynomial. List the "
       "intermediate values: [ANS], [ANS], [ANS], [ANS]",
       R"(["1","-4+2*1","5+2*-2","-2+2*1"])", "pass"},
      {"Evaluate f({\\color{blue}2}) using Horner's method, where f(x)=x^3-4x^2+5x-2 is the polynomial. List the "
       "intermediate values: [ANS], [ANS], [ANS], [ANS]",
       R"(["1","-4+2*1","5+2*-2","-2+2*1+1"])", "fail"},
      {"The polynomial f(x)=x^3-4x^2+5x-2 is evaluated at f({\\color{blue}2}) using Horner's method. Write each "
       "intermediate value as it is computed.\n[ANS] [ANS] [ANS] [ANS]",
       R"(["1","-4+2*1","5+2*-2","-2+2*1"])", "pass"},
      {"The polynomial f(x)=x^3-4x^2+5x-2 is evaluated at f({\\color{blue}2}) using Horner's method. Write each "
       "intermediate value as it is computed.\n[ANS] [ANS] [ANS] [ANS]",
       R"(["1","-4+2*1","5+2*-2","-2+2*1+1"])", "fail"},
      {"The polynomial f(x)=x^3-4x^2+5x-2 is evaluated at f({\\color{blue}2}) using Horner's method. Write each "
       "intermediate value as it is computed, rounded.\n[ANS] [ANS] [ANS] [ANS]",
       R"(["1","-4+2*1","5+2*-2","-2+2*1"])", "none"},
      {"Unit 6 f(x)=2x^3-6x^2+2x-1 is evaluated at f({\\color{blue}3}). Use Horner's method. [ANS] [ANS] [ANS] [ANS]",
       R"(["2","-6+3*2","2+3*0","-1+3*2"])", "none"},
      {"Use Horner's method. f(x)=3x^3+2x^2-5x+4 is evaluated at f({\\color{blue}2}). Fill in each intermediate value "
       "of the nested computation.\n[ANS] [ANS] [ANS] [ANS]",
       R"(["3","2+2*3","-5+2*8","4+2*11"])", "pass"},
      {"Use Horner's method to evaluate f({\\color{blue}3}), where f(x)=3x^3-2x^2-x+4 is given. Give each step "
       "in order: [ANS] [ANS] [ANS] [ANS]",
       R"(["3","-2+3*3","-1+3*7","4+3*20"])", "pass"},
      {"Use Horner's method to evaluate f({\\color{blue}3}), where f(x)=3x^3-2x^2-x+4 is given. Give each step "
       "in order: [ANS] [ANS] [ANS] [ANS]",
       R"(["3","-2+3*3","-1+3*7","4+3*20+1"])", "fail"},
      {"f(x)=2x^2+3x-1 is given. Use Horner's method to find f({\\color{blue}2}). Give the steps, from the "
       "leading coefficient down: [ANS] [ANS] [ANS]",
       R"(["2","3+2*2","-1+2*7"])", "pass"},
      {"f(x)=2x^2+3x-1 is given. Use Horner's method to find f({\\color{blue}2}). Give the steps, from the "
       "leading coefficient down: [ANS] [ANS] [ANS]",
       R"(["2","3+2*2","-1+2*7+1"])", "fail"},
  });
}

// The layout around the blanks must not change how they are read: whichever separator stands
// between them, they fill from left to right and from top to bottom. A word between the separators
// still counts, so a heading trail made of the same signs can withdraw the verdict.
TEST(HornerStepsWordings, ReadsTheBlanksByTheirShape) {
  // The first prompt has five blanks for a quartic at 1, with the values 2, 3, 0, 5, -1. The next
  // two use the same triangle sign, but "in binary" asks for another notation and "Reverse" for
  // another order, so both expect "none". The table row works out as 1, 0+1=1, -2+1=-1, 0-1=-1,
  // 1-1=0 for x^4-2x^2+1 at 1. In the closing pair the C++ text "\\\\" reaches the checker as two
  // backslashes, the LaTeX line break, and has to count as a separator.
  expect_generic({
      // Blanks on lines, parted by signs, in brackets or a table's row.
      {"Horner \u25b8 f(x)=2x^4+x^3-3x^2+5x-6 is evaluated at f({\\color{blue}1})\n[ANS] \u00b7 [ANS] \u00b7 [ANS] "
       "\u00b7 [ANS] \u00b7 [ANS]",
       R"(["2", "1+1*2", "-3+1*3", "5+1*0", "-6+1*5"])", "pass"},
      {"Horner \u25b8 f(x)=2x^4+x^3-3x^2+5x-6 is evaluated at f({\\color{blue}1}) \u25b8 in binary\n[ANS] \u00b7 "
       "[ANS] \u00b7 [ANS] \u00b7 [ANS] \u00b7 [ANS]",
       R"(["2", "1+1*2", "-3+1*3", "5+1*0", "-6+1*5"])", "none"},
      {"Horner \u25b8 Reverse \u25b8 f(x)=2x^3-6x^2+2x-1 is evaluated at f({\\color{blue}1})\n[ANS] \u00b7 [ANS] \u00b7 "
       "[ANS] \u00b7 [ANS]",
       R"(["2", "-6+1*2", "2+1*-4", "-1+1*-2"])", "none"},
      {"Horner's method: f(x)=2x^3+x^2-6x+1 is to be evaluated at f({\\color{blue}2}). Fill in each "
       "step.\n[ANS]\n[ANS]\n[ANS]\n[ANS]",
       R"(["2","1+2*2","-6+2*5","1+2*4"])", "pass"},
      {"Horner's method: f(x)=2x^3+x^2-6x+1 is to be evaluated at f({\\color{blue}2}). Fill in each "
       "step.\n[ANS]\n[ANS]\n[ANS]\n[ANS]",
       R"(["2","1+2*2","-6+2*5","1+2*4+1"])", "fail"},
      {"Use Horner's method to evaluate f({\\color{blue}4}), where f(x)=x^3-2x^2-5 is the polynomial. Steps: "
       "[ANS] → [ANS] → [ANS] → [ANS]",
       R"(["1","-2+4*1","0+4*2","-5+4*8"])", "pass"},
      {"Use Horner's method to evaluate f({\\color{blue}4}), where f(x)=x^3-2x^2-5 is the polynomial. Steps: "
       "[ANS] → [ANS] → [ANS] → [ANS]",
       R"(["1","-2+4*1","0+4*2","-5+4*8+1"])", "fail"},
      {"Use Horner's method where f(x)=4x^3-8x+2 is evaluated at f({\\color{blue}2}), and give every "
       "intermediate value, separated by commas: [ANS], [ANS], [ANS], [ANS]",
       R"(["4","0+2*4","-8+2*8","2+2*8"])", "pass"},
      {"Use Horner's method where f(x)=4x^3-8x+2 is evaluated at f({\\color{blue}2}), and give every "
       "intermediate value, separated by commas: [ANS], [ANS], [ANS], [ANS]",
       R"(["4","0+2*4","-8+2*8","2+2*8+1"])", "fail"},
      {"Use Horner's method: f(x)=x^2-9 is evaluated at f({\\color{blue}3}). Steps: ([ANS], [ANS], [ANS])",
       R"(["1","0+3*1","-9+3*3"])", "pass"},
      {"Use Horner's method: f(x)=x^2-9 is evaluated at f({\\color{blue}3}). Steps: ([ANS], [ANS], [ANS])",
       R"(["1","0+3*1","-9+3*3+1"])", "fail"},
      {"Work through Horner's method: f(x)=x^4-2x^2+1 is evaluated at f({\\color{blue}1}).\n| [ANS] | [ANS] | "
       "[ANS] | [ANS] | [ANS] |",
       R"(["1","0+1*1","-2+1*1","0+1*-1","1+1*-1"])", "pass"},
      {"Work through Horner's method: f(x)=x^4-2x^2+1 is evaluated at f({\\color{blue}1}).\n| [ANS] | [ANS] | "
       "[ANS] | [ANS] | [ANS] |",
       R"(["1","0+1*1","-2+1*1","0+1*-1","1+1*-1+1"])", "fail"},
      {"Use Horners method: f(x)=2x^2+3x-1 is computed at the point f({\\color{blue}2}). Record the running "
       "values (one per box): [ANS] [ANS] [ANS]",
       R"(["2","3+2*2","-1+2*7"])", "pass"},
      {"Use Horners method: f(x)=2x^2+3x-1 is computed at the point f({\\color{blue}2}). Record the running "
       "values (one per box): [ANS] [ANS] [ANS]",
       R"(["2","3+2*2","-1+2*7+1"])", "fail"},
      {"(2 pts) Horner's method: f(x)=x^2-4 is evaluated at f({\\color{blue}2}). Enter each step as an "
       "expression of the form a+b*c.\n[ANS]\n[ANS]\n[ANS]",
       R"(["1","0+2*1","-4+2*2"])", "pass"},
      {"(2 pts) Horner's method: f(x)=x^2-4 is evaluated at f({\\color{blue}2}). Enter each step as an "
       "expression of the form a+b*c.\n[ANS]\n[ANS]\n[ANS]",
       R"(["1","0+2*1","-4+2*2+1"])", "fail"},
      // A note after the blanks on how to enter the steps.
      {"Use Horner's method: f(x)=2x^2+3x-1 is evaluated at f({\\color{blue}2}). Give the steps: [ANS] [ANS] "
       "[ANS] Enter each step as an expression.",
       R"(["2","3+2*2","-1+2*7"])", "pass"},
      {"Use Horner's method: f(x)=2x^2+3x-1 is evaluated at f({\\color{blue}2}). Give the steps: [ANS] [ANS] "
       "[ANS] Enter each step as an expression.",
       R"(["2","3+2*2","-1+2*7+1"])", "fail"},
      {"Use Horner's method: f(x)=x^2-9 is evaluated at f({\\color{blue}3}). Steps: [ANS] \\\\ [ANS] \\\\ [ANS]",
       R"(["1","0+3*1","-9+3*3"])", "pass"},
      {"Use Horner's method: f(x)=x^2-9 is evaluated at f({\\color{blue}3}). Steps: [ANS] \\\\ [ANS] \\\\ [ANS]",
       R"(["1","0+3*1","-9+3*3+1"])", "fail"},
  });
}

// Labels have two directions that mean the same order of work. An index such as b_4 counts down,
// because it belongs to the power whose coefficient is taken, while step numbers, letters and
// roman numerals count up. A label that agrees with its blank's position is harmless, and one that
// disagrees must stop the verdict.
TEST(HornerStepsWordings, ReadsStepsNamedInTheirOrder) {
  // For x^4-3x^3+2x-5 at 3 the labels pair up as b_4=1, b_3=-3+3=0, b_2=0, b_1=2 and b_0=-5+6=1,
  // so b_0 is the value of the polynomial itself. With x^2+4x-2 at -1 the letters a, b, c hold 1,
  // 3, -5. The last prompt puts "Step b" before "Step a": its first blank would then need 3 and
  // not 1, so the entries in working order must not be judged.
  expect_generic({
      // b_d down to b_0 from the leading coefficient; Step 1 up; (a), (b), ... and (i), (ii), ...
      {"#11 Horner's scheme. $f(x)=x^4-3x^3+2x-5$ is evaluated at $f({\\color{blue}3})$.\nb_4 = [ANS]\nb_3 = "
       "[ANS]\nb_2 = [ANS]\nb_1 = [ANS]\nb_0 = [ANS]",
       R"(["1","-3+3*1","0+3*0","2+3*0","-5+3*2"])", "pass"},
      {"#11 Horner's scheme. $f(x)=x^4-3x^3+2x-5$ is evaluated at $f({\\color{blue}3})$.\nb_4 = [ANS]\nb_3 = "
       "[ANS]\nb_2 = [ANS]\nb_1 = [ANS]\nb_0 = [ANS]",
       R"(["1","-3+3*1","0+3*0","2+3*0","-5+3*2+1"])", "fail"},
      {"(1 point) Use Horner's method: f(x)=x^3+4x^2-3x+2 is evaluated at f({\\color{blue}-1}).\nb3 = [ANS]\nb2 "
       "= [ANS]\nb1 = [ANS]\nb0 = [ANS]",
       R"(["1","4+-1*1","-3+-1*3","2+-1*-6"])", "pass"},
      {"(1 point) Use Horner's method: f(x)=x^3+4x^2-3x+2 is evaluated at f({\\color{blue}-1}).\nb3 = [ANS]\nb2 "
       "= [ANS]\nb1 = [ANS]\nb0 = [ANS]",
       R"(["1","4+-1*1","-3+-1*3","2+-1*-6+1"])", "fail"},
      {"**Horner evaluation.** f(x)=9x^2-6x+1 is evaluated at f({\\color{blue}3}).\nStep 1: [ANS]\nStep 2: "
       "[ANS]\nStep 3: [ANS]",
       R"(["9","-6+3*9","1+3*21"])", "pass"},
      {"**Horner evaluation.** f(x)=9x^2-6x+1 is evaluated at f({\\color{blue}3}).\nStep 1: [ANS]\nStep 2: "
       "[ANS]\nStep 3: [ANS]",
       R"(["9","-6+3*9","1+3*21+1"])", "fail"},
      {"Q3. By Horner's method, f(x)=5x^2+2x-7 is evaluated at f({\\color{blue}1}). Write down each step.\n(a) "
       "[ANS]\n(b) [ANS]\n(c) [ANS]",
       R"(["5","2+1*5","-7+1*7"])", "pass"},
      {"Q3. By Horner's method, f(x)=5x^2+2x-7 is evaluated at f({\\color{blue}1}). Write down each step.\n(a) "
       "[ANS]\n(b) [ANS]\n(c) [ANS]",
       R"(["5","2+1*5","-7+1*7+1"])", "fail"},
      {"By Horner's method, f(x)=x^2+4x-2 is evaluated at f({\\color{blue}-1}).\n(i) [ANS]\n(ii) [ANS]\n(iii) "
       "[ANS]",
       R"(["1","4+-1*1","-2+-1*3"])", "pass"},
      {"By Horner's method, f(x)=x^2+4x-2 is evaluated at f({\\color{blue}-1}).\n(i) [ANS]\n(ii) [ANS]\n(iii) "
       "[ANS]",
       R"(["1","4+-1*1","-2+-1*3+1"])", "fail"},
      {"Demonstrate Horner's rule when the quadratic f(x)=x^2+4x-2 is evaluated at f({\\color{blue}-1}).\n(a) "
       "[ANS]\n(b) [ANS]\n(c) [ANS]",
       R"(["1","3","-5"])", "pass"},
      {"Using Horner's method, the polynomial f(x)=x^2+4x-2 is evaluated at f({\\color{blue}-1}). Complete the steps "
       "below.\nStep a: [ANS]\nStep b: [ANS]\nStep c: [ANS]",
       R"(["1","4+-1*1","-2+-1*3"])", "pass"},
      {"Using Horner's method, the polynomial f(x)=x^2+4x-2 is evaluated at f({\\color{blue}-1}). Complete the steps "
       "below.\nStep a: [ANS]\nStep b: [ANS]\nStep c: [ANS]",
       R"(["1","4+-1*1","-2+-1*3+1"])", "fail"},
      {"Using Horner's method, the polynomial f(x)=x^2+4x-2 is evaluated at f({\\color{blue}-1}).\nStep b: [ANS]\n"
       "Step a: [ANS]\nStep c: [ANS]",
       R"(["1","4+-1*1","-2+-1*3"])", "none"},
  });
}

// A number word in the prompt is a cross-check on the number of blanks. When the two agree, the
// steps run from the leading coefficient for that many blanks, even if the polynomial has more.
// When they disagree, there is no telling which steps the blanks stand for, and no verdict may
// follow.
TEST(HornerStepsWordings, ACountOfTheStepsIsTheCountOfTheBlanks) {
  // For x^4-2x^2+7 at 3 the five boxes hold 1, 3, 7, 21 and 7+3*21=70, so "five boxes" agrees and
  // "four boxes" does not. "Only the first two values" of 3x^4-x^3+2x^2-4x+5 at 1 needs just 3 and
  // -1+3=2. A multiplier in a described step form is checked against the point as well:
  // "coefficient+2*previous" suits the point 2, while "coefficient+3*previous" contradicts it. The
  // point 0.5 shows that decimals work: 2, 5+0.5*2=6, -3+0.5*6=0.
  expect_generic({
      // A step's form written with the point, which is this point.
      {"Use Horner's scheme. f(x)=3x^3+2x^2-5x+4 is evaluated at f({\\color{blue}2}). Enter the leading coefficient, "
       "then each step as coefficient+2*previous: [ANS] [ANS] [ANS] [ANS]",
       R"(["3","2+2*3","-5+2*8","4+2*11"])", "pass"},
      {"Use Horner's scheme. f(x)=3x^3+2x^2-5x+4 is evaluated at f({\\color{blue}2}). Write each step as the next "
       "coefficient plus 2 times the previous result, without simplifying: [ANS] [ANS] [ANS] [ANS]",
       R"(["3","2+2*3","-5+2*8","4+2*12"])", "fail"},
      {"Use Horner's scheme. f(x)=3x^3+2x^2-5x+4 is evaluated at f({\\color{blue}2}). Enter the leading coefficient, "
       "then each step as coefficient+3*previous: [ANS] [ANS] [ANS] [ANS]",
       R"(["3","2+2*3","-5+2*8","4+2*11"])", "none"},
      {"Use Horner's scheme. f(x)=3x^3+2x^2-5x+4 is evaluated at f({\\color{blue}2}). Enter the leading coefficient of "
       "the quotient, then each step as coefficient+2*previous: [ANS] [ANS] [ANS] [ANS]",
       R"(["3","2+2*3","-5+2*8","4+2*11"])", "none"},
      // The boxes that hold the steps, counted as the blanks.
      {"Use Horner's rule. f(x)=x^4-2x^2+7 is evaluated at f({\\color{blue}3}). The five boxes are: [ANS] [ANS] [ANS] "
       "[ANS] [ANS]",
       R"(["1","0+3*1","-2+3*3","0+3*7","7+3*21"])", "pass"},
      {"Use Horner's rule. f(x)=x^4-2x^2+7 is evaluated at f({\\color{blue}3}). The five boxes are: [ANS] [ANS] [ANS] "
       "[ANS] [ANS]",
       R"(["1","0+3*1","-2+3*3","0+3*7","7+3*22"])", "fail"},
      {"Use Horner's rule. f(x)=x^4-2x^2+7 is evaluated at f({\\color{blue}3}). The four boxes are: [ANS] [ANS] [ANS] "
       "[ANS] [ANS]",
       R"(["1","0+3*1","-2+3*3","0+3*7","7+3*21"])", "none"},
      // A count of the steps asked that is the count of the blanks.
      {"Horner's method question: f(x)=3x^4-x^3+2x^2-4x+5 is evaluated at f({\\color{blue}1}). Give only the "
       "first two values: [ANS] [ANS]",
       R"(["3","-1+1*3"])", "pass"},
      {"Horner's method question: f(x)=3x^4-x^3+2x^2-4x+5 is evaluated at f({\\color{blue}1}). Give only the "
       "first two values: [ANS] [ANS]",
       R"(["3","-1+1*3+1"])", "fail"},
      {"Horner's method. f(x)=x^4-2x^3+3x^2-4x+5 is evaluated at f({\\color{blue}1}). Write down the five values "
       "you obtain. [ANS] [ANS] [ANS] [ANS] [ANS]",
       R"(["1","-2+1*1","3+1*-1","-4+1*2","5+1*-2"])", "pass"},
      {"Horner's method. f(x)=x^4-2x^3+3x^2-4x+5 is evaluated at f({\\color{blue}1}). Write down the five values "
       "you obtain. [ANS] [ANS] [ANS] [ANS] [ANS]",
       R"(["1","-2+1*1","3+1*-1","-4+1*2","5+1*-2+1"])", "fail"},
      {"Use Horner's method where f(x)=2x^2+5x-3 is evaluated at f({\\color{blue}0.5}). Give all three steps. "
       "[ANS] [ANS] [ANS]",
       R"(["2","5+0.5*2","-3+0.5*6"])", "pass"},
      {"Use Horner's method where f(x)=2x^2+5x-3 is evaluated at f({\\color{blue}0.5}). Give all three steps. "
       "[ANS] [ANS] [ANS]",
       R"(["2","5+0.5*2","-3+0.5*6+1"])", "fail"},
      {"Use Horner's method: f(x)=5x^3-2x+7 is evaluated at f({\\color{blue}3}). Write down the first 2 steps. "
       "[ANS] [ANS]",
       R"(["5","0+3*5"])", "pass"},
      {"Use Horner's method: f(x)=5x^3-2x+7 is evaluated at f({\\color{blue}3}). Write down the first 2 steps. "
       "[ANS] [ANS]",
       R"(["5","0+3*5+1"])", "fail"},
      // Another count than the blanks: the steps it names are not those the blanks hold.
      {"Use Horner's method: f(x)=2x^3-6x^2+2x-1 is evaluated at f({\\color{blue}3}). Enter the first two steps: "
       "[ANS] [ANS] [ANS]",
       R"(["2","-6+3*2","2+3*0"])", "none"},
      {"Horner's method. f(x)=x^4-2x^3+3x^2-4x+5 is evaluated at f({\\color{blue}1}). Write down the four values "
       "you obtain. [ANS] [ANS] [ANS] [ANS] [ANS]",
       R"(["1","-1","2","-2","3"])", "none"},
      {"Use Horner's method: f(x)=5x^3-2x+7 is evaluated at f({\\color{blue}3}). Write down the first 3 steps. "
       "[ANS] [ANS]",
       R"(["5","0+3*5"])", "none"},
  });
}

// The entries are often correct for the polynomial and point as first stated, so a reader that
// skips the odd words would pass them. That makes these cases the guard against loosening the
// accepted wording: a new phrase may be admitted only if every prompt here still ends in "none".
TEST(HornerStepsWordings, WithdrawsOnAWordThatChangesTheAnswer) {
  // Take 3x^3-2x^2+x-5 at 2, whose values are 3, 4, 9, 13. The correction to x = 3 would make them
  // 3, 7, 22, 61, and the lost minus sign would make them 3, -8, 17, -39. In both prompts the
  // change comes after the blanks, so the text has to be read to its end. The form "a-b*c" is the
  // counterpart of the "a+b*c" accepted in another test, and only the sign differs. Where "Give
  // the value" stands over three blanks, f(2) is a single number and the blanks are unexplained.
  expect_generic({
      // Another point, polynomial, order or thing asked.
      {"Use Horner's method: f(x)=3x^3-2x^2+x-5 is evaluated at f({\\color{blue}2}). Steps: [ANS] [ANS] [ANS] "
       "[ANS] (Correction: evaluate at x = 3 instead.)",
       R"(["3","-2+2*3","1+2*4","-5+2*9"])", "none"},
      {"Use Horner's method: f(x)=3x^3-2x^2+x-5 is evaluated at f({\\color{blue}2}). Give the coefficients of "
       "the quotient and the remainder: [ANS] [ANS] [ANS] [ANS]",
       R"(["3","-2+2*3","1+2*4","-5+2*9"])", "none"},
      {"Use Horner's method: f(x)=3x^3-2x^2+x-5 is evaluated at f({\\color{blue}2}). Give the remainders: [ANS] "
       "[ANS] [ANS] [ANS]",
       R"(["3","-2+2*3","1+2*4","-5+2*9"])", "none"},
      {"Use Horner's method: f(x)=3x^3-2x^2+x-5 is evaluated at f({\\color{blue}2}). Steps: [ANS] [ANS] [ANS] "
       "[ANS] First divide every coefficient of f by 2.",
       R"(["3","-2+2*3","1+2*4","-5+2*9"])", "none"},
      {"Use Horner's method: f(x)=3x^3-2x^2+x-5 is evaluated at f({\\color{blue}2}) for the polynomial f(x) + 1. "
       "Steps: [ANS] [ANS] [ANS] [ANS]",
       R"(["3","-2+2*3","1+2*4","-5+2*9"])", "none"},
      {"horner's method: f(x)=3x^3-2x^2+x-5 is evaluated at f({\\color{blue}2}). just give f(2) and f(2)/2: "
       "[ANS] [ANS]",
       R"(["3","-2+2*3"])", "none"},
      {"Hi Ms. Grey,\n\nUse Horner's method: f(x)=3x^3-2x^2+x-5 is evaluated at f({\\color{blue}2}). Steps: "
       "[ANS] [ANS] [ANS] [ANS] The minus sign of the blue 2 was lost in printing: it is -2.\n\nThanks,\nAmir",
       R"(["3","-2+2*3","1+2*4","-5+2*9"])", "none"},
      {"Use Horner's method: f(x)=3x^3-2x^2+x-5 is evaluated at f({\\color{blue}2}). Steps: [ANS] [ANS] [ANS] "
       "[ANS] Write the steps last first.",
       R"(["3","-2+2*3","1+2*4","-5+2*9"])", "none"},
      {"Use Horner's method: f(x)=2x^2+3x-1 is evaluated at f({\\color{blue}2}). Give the steps: [ANS] [ANS] "
       "[ANS] Enter the steps in reverse order.",
       R"(["2","7","13"])", "none"},
      {"Use Horner's method: f(x)=2x^3-6x^2+2x-1 is evaluated at f({\\color{blue}3}). Give the last two steps: "
       "[ANS] [ANS]",
       R"(["2","-6+3*2"])", "none"},
      {"Horner's method, final step: f(x)=x^2+1 is evaluated at f({\\color{blue}2}). [ANS] [ANS]",
       R"(["1","0+2*1"])", "none"},
      {"Side A: Use Horner's method: f(x)=3x^3-2x^2+x-5 is evaluated at f({\\color{blue}2}) and again at x = 3. "
       "Steps: [ANS] [ANS] [ANS] [ANS]\nSide B: ???",
       R"(["3","-2+2*3","1+2*4","-5+2*9"])", "none"},
      {"<p>Use Horner's method: f(x)=3x^3-2x^2+x-5 is evaluated at f({\\color{blue}2}). Steps: [ANS] [ANS] [ANS] "
       "[ANS] The key's last step is -5+2*8; where is its error?</p>",
       R"(["3","-2+2*3","1+2*4","-5+2*9"])", "none"},
      {"Use Horner's method: f(x)=3x^3-2x^2+x-5 is evaluated at f({\\color{blue}2}), but apply it to the "
       "derivative f'(x). Steps: [ANS] [ANS] [ANS]",
       R"(["3","-2+2*3","1+2*4"])", "none"},
      {"Title: can't figure this out\n\nhorner's method q: f(x)=4x^2-4x+1 is evaluated at f({\\color{blue}2}) - "
       "steps? [ANS] [ANS] [ANS]\n\nAny help appreciated!\n\nEdit: evaluate at 3, not at 2.",
       R"(["4","-4+2*4","1+2*4"])", "none"},
      {"Using Horner's method, f(x)=x^3-4x^2+x+6 is evaluated at f({\\color{blue}3}). Find the remainder and the "
       "quotient. [ANS], [ANS], [ANS], [ANS]",
       R"(["1","-1","-2","0"])", "none"},
      {"In the binary system, f(x)=x^3+x-10 is evaluated at f({\\color{blue}2}) by Horner's method. What should "
       "the steps be? [ANS] [ANS] [ANS] [ANS]",
       R"(["1","2","5","0"])", "none"},
      {"Dear Prof. Kim, in Horner's scheme, f(x)=4x^2-3x+2 is evaluated at f({\\color{blue}2}). I have to enter "
       "the steps in binary: [ANS], [ANS], [ANS]. Thank you!",
       R"(["4","-3+2*4","2+2*5"])", "none"},
      {"(2 pts) Horner's method: f(x)=x^2-4 is evaluated at f({\\color{blue}2}). Enter each step as an "
       "expression of the form a-b*c.\n[ANS]\n[ANS]\n[ANS]",
       R"(["1","0+2*1","-4+2*2"])", "none"},
      {"Is Horner's method used when f(x)=x^2+1 is evaluated at f({\\color{blue}2})? [ANS] [ANS]",
       R"(["1","2"])", "none"},
      // The value asked with bare blanks: what they hold is not said to be the steps.
      {"Horner's method: compute f({\\color{blue}2}) where f(x)=2x^2+3x-1 is the polynomial. [ANS] [ANS] [ANS]",
       R"(["2","7","13"])", "none"},
      {"Use Horner's method: f(x)=2x^2+3x-1 is evaluated at f({\\color{blue}2}). Give the value: [ANS] [ANS] "
       "[ANS]",
       R"(["2","7","13"])", "none"},
      // Steps named out of their order, or in two kinds of names.
      {"Horner's scheme. f(x)=x^4-3x^3+2x-5 is evaluated at f({\\color{blue}3}).\nb_3 = [ANS]\nb_4 = [ANS]",
       R"(["1","-3+3*1"])", "none"},
      {"Horner's scheme. f(x)=x^4-3x^3+2x-5 is evaluated at f({\\color{blue}3}).\nStep 2: [ANS]\nStep 3: [ANS]",
       R"(["1","-3+3*1"])", "none"},
      {"By Horner's method, f(x)=x^2+4x-2 is evaluated at f({\\color{blue}-1}).\n(b) [ANS]\n(a) [ANS]",
       R"(["1","3"])", "none"},
      {"By Horner's method, f(x)=x^2+4x-2 is evaluated at f({\\color{blue}-1}).\nStep 1: [ANS]\n(b) [ANS]",
       R"(["1","3"])", "none"},
  });
}

// These phrasings vary the statement, the request and the line labels at once, yet keep one
// polynomial, one point and steps in working order. The right and wrong twins show that a real
// comparison took place, since a reader that merely recognised the sentence could not tell them
// apart.
TEST(HornerStepsWordings, DecidesOnTheKindsOfAskingItAdmits) {
  // The failing twin alters the value carried into the last step. For 3x^3+x^2-8x-4 at -2 the
  // values are 3, -5, 2, so the last step is -4+-2*2=-8, and the twin's "-4+-2*3" takes 3 for the
  // 2. Several skipped powers are handled in x^5-x^4+2x^2-3 at 2: the coefficients 1, -1, 0, 2, 0,
  // -3 give 1, 1, 2, 6, 12, 21. A polynomial without a constant still ends with a step:
  // 9x^3-4x^2+x at 2 closes with 0+2*29=58.
  expect_generic({
      // The statement in other words: nested products, an evaluation required, the polynomial and the point wanted.
      {"Nested multiplication (Horner): f(x)=3x^3+x^2-8x-4 is factored into nested products and evaluated at "
       "f({\\color{blue}-2}). [ANS] [ANS] [ANS] [ANS]",
       R"(["3","1+-2*3","-8+-2*-5","-4+-2*2"])", "pass"},
      {"Nested multiplication (Horner): f(x)=3x^3+x^2-8x-4 is factored into nested products and evaluated at "
       "f({\\color{blue}-2}). [ANS] [ANS] [ANS] [ANS]",
       R"(["3","1+-2*3","-8+-2*-5","-4+-2*3"])", "fail"},
      {"Horner evaluation of f(x)=-2x^2+3x+5 is required at f({\\color{blue}2}). Give each step: [ANS]; [ANS]; [ANS]",
       R"(["-2","3+2*-2","5+2*-1"])", "pass"},
      {"Horner evaluation of f(x)=-2x^2+3x+5 is required at f({\\color{blue}2}). Give each step: [ANS]; [ANS]; [ANS]",
       R"(["-2","3+2*-2","5+2*0"])", "fail"},
      {"using horner how do i do this, f(x)=9x^3-4x^2+x is the poly and i want f({\\color{blue}2}). steps [ANS], "
       "[ANS], [ANS], [ANS]",
       R"(["9","-4+2*9","1+2*14","0+2*29"])", "pass"},
      {"using horner how do i do this, f(x)=9x^3-4x^2+x is the poly and i want f({\\color{blue}2}). steps [ANS], "
       "[ANS], [ANS], [ANS]",
       R"(["9","-4+2*9","1+2*14","0+2*30"])", "fail"},
      {"If f(x)=3x^3-2x^2+x-5 is evaluated at f({\\color{blue}2}) by Horner's method, what are the intermediate "
       "values? [ANS] [ANS] [ANS] [ANS]",
       R"(["3","-2+2*3","1+2*4","-5+2*9"])", "pass"},
      {"If f(x)=3x^3-2x^2+x-5 is evaluated at f({\\color{blue}2}) by Horner's method, what are the intermediate "
       "values? [ANS] [ANS] [ANS] [ANS]",
       R"(["3","-2+2*3","1+2*4","-5+2*10"])", "fail"},
      {"horner pls: f(x)=3x^3-2x^2+x-5 is evaluated at f({\\color{blue}2}), steps? [ANS] [ANS] [ANS] [ANS]",
       R"(["3","-2+2*3","1+2*4","-5+2*9"])", "pass"},
      {"horner pls: f(x)=3x^3-2x^2+x-5 is evaluated at f({\\color{blue}2}), steps? [ANS] [ANS] [ANS] [ANS]",
       R"(["3","-2+2*3","1+2*4","-5+2*10"])", "fail"},
      // The steps asked in words of asking around what they are called, counted or named by their coefficients.
      {"Horner's method: f(x)=x^5-x^4+2x^2-3 is to be evaluated at f({\\color{blue}2}). Fill in the nested steps: "
       "[ANS], [ANS], [ANS], [ANS], [ANS], [ANS]",
       R"(["1","-1+2*1","0+2*1","2+2*2","0+2*6","-3+2*12"])", "pass"},
      {"Horner's method: f(x)=x^5-x^4+2x^2-3 is to be evaluated at f({\\color{blue}2}). Fill in the nested steps: "
       "[ANS], [ANS], [ANS], [ANS], [ANS], [ANS]",
       R"(["1","-1+2*1","0+2*1","2+2*2","0+2*6","-3+2*13"])", "fail"},
      {"Use Horner's method: f(x)=3x^3-2x^2+x-5 is evaluated at f({\\color{blue}2}). What values do you get at each "
       "step? [ANS] [ANS] [ANS] [ANS]",
       R"(["3","-2+2*3","1+2*4","-5+2*9"])", "pass"},
      {"Use Horner's method: f(x)=3x^3-2x^2+x-5 is evaluated at f({\\color{blue}2}). What values do you get at each "
       "step? [ANS] [ANS] [ANS] [ANS]",
       R"(["3","-2+2*3","1+2*4","-5+2*10"])", "fail"},
      {"Use Horner's method: f(x)=3x^3-2x^2+x-5 is evaluated at f({\\color{blue}2}). Give every step, separated by "
       "commas: [ANS], [ANS], [ANS], [ANS]",
       R"(["3","-2+2*3","1+2*4","-5+2*9"])", "pass"},
      {"Use Horner's method: f(x)=3x^3-2x^2+x-5 is evaluated at f({\\color{blue}2}). Give every step, separated by "
       "commas: [ANS], [ANS], [ANS], [ANS]",
       R"(["3","-2+2*3","1+2*4","-5+2*10"])", "fail"},
      {"Use Horner's method: f(x)=3x^3-2x^2+x-5 is evaluated at f({\\color{blue}2}). Write down the successive values "
       "b_3, b_2, b_1, b_0.\nb_3 = [ANS]\nb_2 = [ANS]\nb_1 = [ANS]\nb_0 = [ANS]",
       R"(["3","-2+2*3","1+2*4","-5+2*9"])", "pass"},
      {"Use Horner's method: f(x)=3x^3-2x^2+x-5 is evaluated at f({\\color{blue}2}). Write down the successive values "
       "b_3, b_2, b_1, b_0.\nb_3 = [ANS]\nb_2 = [ANS]\nb_1 = [ANS]\nb_0 = [ANS]",
       R"(["3","-2+2*3","1+2*4","-5+2*10"])", "fail"},
      {"Use Horner's method: f(x)=3x^3-2x^2+x-5 is evaluated at f({\\color{blue}2}). Give the values b_3, b_2, b_1, "
       "b_0: [ANS] [ANS] [ANS] [ANS]",
       R"(["3","-2+2*3","1+2*4","-5+2*9"])", "pass"},
      {"Use Horner's method: f(x)=3x^3-2x^2+x-5 is evaluated at f({\\color{blue}2}). Give the values b_3, b_2, b_1, "
       "b_0: [ANS] [ANS] [ANS] [ANS]",
       R"(["3","-2+2*3","1+2*4","-5+2*10"])", "fail"},
      {"Use Horner's method: f(x)=3x^3-2x^2+x-5 is evaluated at f({\\color{blue}2}). Give only the first two values: "
       "[ANS] [ANS]",
       R"(["3","-2+2*3"])", "pass"},
      {"Use Horner's method: f(x)=3x^3-2x^2+x-5 is evaluated at f({\\color{blue}2}). Give only the first two values: "
       "[ANS] [ANS]",
       R"(["3","-2+2*4"])", "fail"},
      // Blanks on numbered lines.
      {"Use Horner's method: f(x)=3x^3-2x^2+x-5 is evaluated at f({\\color{blue}2}).\nSteps:\n1. [ANS]\n2. [ANS]\n3. "
       "[ANS]\n4. [ANS]",
       R"(["3","-2+2*3","1+2*4","-5+2*9"])", "pass"},
      {"Use Horner's method: f(x)=3x^3-2x^2+x-5 is evaluated at f({\\color{blue}2}).\nSteps:\n1. [ANS]\n2. [ANS]\n3. "
       "[ANS]\n4. [ANS]",
       R"(["3","-2+2*3","1+2*4","-5+2*10"])", "fail"},
  });
}

// Each prompt is close to one that is decided elsewhere in this suite and differs in which steps
// are wanted or what is done to the value. Labels have to start at the leading coefficient, or at
// number 1, for the entries to line up with them.
TEST(HornerStepsWordings, WithdrawsOnStepsAskedOtherwise) {
  // For the cubic at 2 the names b_3 to b_0 stand for 3, 4, 9, 13. "b_2, b_1, b_0" therefore asks
  // for 4, 9, 13, while the entries begin with 3. Lines numbered from 2 to 5 raise the same doubt.
  // "Every other step" would be 3 and 9, which is just what is entered, and it must still give
  // "none", so a fitting answer is no ground for a verdict. In the last case "- 1" after the point
  // would turn f(2)=13 into 12.
  expect_generic({
      // Other steps than the blanks hold, or steps named out of their order.
      {"Use Horner's method: f(x)=3x^3-2x^2+x-5 is evaluated at f({\\color{blue}2}). Give the values b_2, b_1, b_0: "
       "[ANS] [ANS] [ANS]",
       R"(["3","-2+2*3","1+2*4"])", "none"},
      {"Use Horner's method: f(x)=3x^3-2x^2+x-5 is evaluated at f({\\color{blue}2}). Give the values b_3, b_2: [ANS] "
       "[ANS] [ANS] [ANS]",
       R"(["3","-2+2*3","1+2*4","-5+2*9"])", "none"},
      {"Use Horner's method: f(x)=3x^3-2x^2+x-5 is evaluated at f({\\color{blue}2}). Give every other step: [ANS] "
       "[ANS]",
       R"(["3","1+2*4"])", "none"},
      {"Use Horner's method: f(x)=3x^3-2x^2+x-5 is evaluated at f({\\color{blue}2}). Give the steps, last first: "
       "[ANS] [ANS] [ANS] [ANS]",
       R"(["3","-2+2*3","1+2*4","-5+2*9"])", "none"},
      {"Use Horner's method: f(x)=3x^3-2x^2+x-5 is evaluated at f({\\color{blue}2}). Give the first step: [ANS] [ANS]",
       R"(["3","-2+2*3"])", "none"},
      {"Use Horner's method: f(x)=3x^3-2x^2+x-5 is evaluated at f({\\color{blue}2}). Give the steps of the "
       "derivative: [ANS] [ANS] [ANS]",
       R"(["3","-2+2*3","1+2*4"])", "none"},
      {"Use Horner's method: f(x)=3x^3-2x^2+x-5 is evaluated at f({\\color{blue}2}).\n2. [ANS]\n3. [ANS]\n4. "
       "[ANS]\n5. [ANS]",
       R"(["3","-2+2*3","1+2*4","-5+2*9"])", "none"},
      // A dash before a number after the point is a minus, not a dash between sentences.
      {"Use Horner's method: f(x)=3x^3-2x^2+x-5 is evaluated at f({\\color{blue}2}) - 1. Steps: [ANS] [ANS] [ANS] "
       "[ANS]",
       R"(["3","-2+2*3","1+2*4","-5+2*9"])", "none"},
  });
}

// Noise around the request is tolerated here: speaker names, loose spacing, a learner's grammar, a
// separator sign after the method's name. What must survive the noise is the method, one
// polynomial, one point and a request for steps.
TEST(HornerStepsWordings, DecidesWithTheStepsNamedByWhereTheyComeFrom) {
  // In the spaced-out prompt 2x^2-3x+7 at 4 gives 2, 5, 27, and its twin's "7+4*6" fails because
  // the value before was 5. The table names its columns b_3 to b_0 in the header, then has a row
  // of dashes, then the blanks; the names have to run downwards from the cubic's degree. Its
  // values are 2, -5+3*2=1, 0+3*1=3, 4+3*3=13. A negative point keeps its sign inside the product,
  // as in 4x^3+2x^2-x+3 at -2: 4, -6, 11, -19.
  expect_generic({
      // Speaker turns between sentences; the method named anywhere; the steps named by where their values come from.
      {"Tutor: Let's do Horner's method.\nTutor: f(x)=3x^3+2x^2-5x+4 is evaluated at "
       "f({\\color{blue}2}).\nTutor: Write each step.\nStudent: [ANS] [ANS] [ANS] [ANS]",
       R"(["3", "2+2*3", "-5+2*8", "4+2*11"])", "pass"},
      {"Tutor: Let's do Horner's method.\nTutor: f(x)=3x^3+2x^2-5x+4 is evaluated at "
       "f({\\color{blue}2}).\nTutor: Write each step.\nStudent: [ANS] [ANS] [ANS] [ANS]",
       R"(["3", "2+2*3", "-5+2*8", "4+2*12"])", "fail"},
      {"5)  Horner 's method :  f(x)=2x^2-3x+7 is evaluated at f({\\color{blue}4}) .  Steps  [ANS]  [ANS]  "
       "[ANS]",
       R"(["2", "-3+4*2", "7+4*5"])", "pass"},
      {"5)  Horner 's method :  f(x)=2x^2-3x+7 is evaluated at f({\\color{blue}4}) .  Steps  [ANS]  [ANS]  "
       "[ANS]",
       R"(["2", "-3+4*2", "7+4*6"])", "fail"},
      {"Use the Horner method for calculate: f(x)=x^3+5x^2-2x+7 is evaluated at f({\\color{blue}-3}). Write "
       "all step please: [ANS] [ANS] [ANS] [ANS]",
       R"(["1", "5+-3*1", "-2+-3*2", "7+-3*-8"])", "pass"},
      {"Use the Horner method for calculate: f(x)=x^3+5x^2-2x+7 is evaluated at f({\\color{blue}-3}). Write "
       "all step please: [ANS] [ANS] [ANS] [ANS]",
       R"(["1", "5+-3*1", "-2+-3*2", "7+-3*-7"])", "fail"},
      {"Horner's scheme: f(x)=2x^3-5x^2+4 is evaluated at f({\\color{blue}3}).\n| b_3 | b_2 | b_1 | b_0 "
       "|\n|---|---|---|---|\n| [ANS] | [ANS] | [ANS] | [ANS] |",
       R"(["2", "-5+3*2", "0+3*1", "4+3*3"])", "pass"},
      {"Horner's scheme: f(x)=2x^3-5x^2+4 is evaluated at f({\\color{blue}3}).\n| b_3 | b_2 | b_1 | b_0 "
       "|\n|---|---|---|---|\n| [ANS] | [ANS] | [ANS] | [ANS] |",
       R"(["2", "-5+3*2", "0+3*1", "4+3*4"])", "fail"},
      {"Horner's method · f(x)=x^2-8x+2 is evaluated at f({\\color{blue}6}). Steps: [ANS] → [ANS] → [ANS]",
       R"(["1", "-8+6*1", "2+6*-2"])", "pass"},
      {"Horner's method · f(x)=x^2-8x+2 is evaluated at f({\\color{blue}6}). Steps: [ANS] → [ANS] → [ANS]",
       R"(["1", "-8+6*1", "2+6*-1"])", "fail"},
      {"f(x)=2x^3-6x^2+2x-1 is evaluated by Horner's method at f({\\color{blue}3}). List the intermediate "
       "values: [ANS] [ANS] [ANS] [ANS]",
       R"(["2", "-6+3*2", "2+3*0", "-1+3*2"])", "pass"},
      {"f(x)=2x^3-6x^2+2x-1 is evaluated by Horner's method at f({\\color{blue}3}). List the intermediate "
       "values: [ANS] [ANS] [ANS] [ANS]",
       R"(["2", "-6+3*2", "2+3*0", "-1+3*3"])", "fail"},
      {"f(x)=4x^3+2x^2-x+3 is the polynomial. Using Horner's method, find f({\\color{blue}-2}), giving each "
       "intermediate value. [ANS] [ANS] [ANS] [ANS]",
       R"(["4", "2+-2*4", "-1+-2*-6", "3+-2*11"])", "pass"},
      {"f(x)=4x^3+2x^2-x+3 is the polynomial. Using Horner's method, find f({\\color{blue}-2}), giving each "
       "intermediate value. [ANS] [ANS] [ANS] [ANS]",
       R"(["4", "2+-2*4", "-1+-2*-6", "3+-2*12"])", "fail"},
      {"In Horner's method, f(x)=x^3-2x+5 is evaluated at f({\\color{blue}2}). Give the numbers you get at "
       "each stage: [ANS] [ANS] [ANS] [ANS]",
       R"(["1", "0+2*1", "-2+2*2", "5+2*2"])", "pass"},
      {"In Horner's method, f(x)=x^3-2x+5 is evaluated at f({\\color{blue}2}). Give the numbers you get at "
       "each stage: [ANS] [ANS] [ANS] [ANS]",
       R"(["1", "0+2*1", "-2+2*2", "5+2*3"])", "fail"},
      {"Horner's method: f(x)=2x^2+x-3 is evaluated at f({\\color{blue}2}).\nStep 1 [ANS]\nStep 2 "
       "[ANS]\nStep 3 [ANS]",
       R"(["2", "1+2*2", "-3+2*5"])", "pass"},
      {"Horner's method: f(x)=2x^2+x-3 is evaluated at f({\\color{blue}2}).\nStep 1 [ANS]\nStep 2 "
       "[ANS]\nStep 3 [ANS]",
       R"(["2", "1+2*2", "-3+2*6"])", "fail"},
      {"What are the steps of Horner's method when f(x)=3x^3-x+2 is evaluated at f({\\color{blue}2})? [ANS] "
       "[ANS] [ANS] [ANS]",
       R"(["3", "0+2*3", "-1+2*6", "2+2*11"])", "pass"},
      {"What are the steps of Horner's method when f(x)=3x^3-x+2 is evaluated at f({\\color{blue}2})? [ANS] "
       "[ANS] [ANS] [ANS]",
       R"(["3", "0+2*3", "-1+2*6", "2+2*12"])", "fail"},
  });
}

// One polynomial, one point and one pair of entries are held fixed while the words around them
// change. A failure here therefore points straight at the phrase that was let through, because
// nothing else differs between the cases.
TEST(HornerStepsWordings, WithdrawsOnAQuestionThatNamesNoStepsOrAWordOutsideItsList) {
  // The entries 2 and -6+3*2=0 are the true first two steps of 2x^3-6x^2+2x-1 at 3, so deciding
  // any of these prompts would show as a wrong "pass". The wording matters in small ways: "with x
  // = 4" contradicts the point 3, where the second step would be -6+4*2=2, and "Step 1" followed
  // by "Step 3" leaves out that 0. "What do you get?" and "How many steps are there?" are
  // questions whose answers are not the steps, although the second one uses the word.
  expect_generic({
      // A question of its own with bare blanks, another order, step, count, point or thing asked.
      {"Use Horner's method: f(x)=2x^3-6x^2+2x-1 is evaluated at f({\\color{blue}3}). What is the final "
       "value? [ANS] [ANS]",
       R"(["2", "-6+3*2"])", "none"},
      {"Use Horner's method: f(x)=2x^3-6x^2+2x-1 is evaluated at f({\\color{blue}3}). Give the steps in "
       "reverse order: [ANS] [ANS]",
       R"(["2", "-6+3*2"])", "none"},
      {"Use Horner's method: f(x)=2x^3-6x^2+2x-1 is evaluated at f({\\color{blue}3}). Give the last two "
       "steps: [ANS] [ANS]",
       R"(["2", "-6+3*2"])", "none"},
      {"Use Horner's method: f(x)=2x^3-6x^2+2x-1 is evaluated at f({\\color{blue}3}). Give the steps of "
       "synthetic division by (x-3): [ANS] [ANS]",
       R"(["2", "-6+3*2"])", "none"},
      {"Is Horner's method used when f(x)=2x^3-6x^2+2x-1 is evaluated at f({\\color{blue}3})? [ANS] [ANS]",
       R"(["2", "-6+3*2"])", "none"},
      {"Do we use Horner's method when f(x)=2x^3-6x^2+2x-1 is evaluated at f({\\color{blue}3})? [ANS] [ANS]",
       R"(["2", "-6+3*2"])", "none"},
      {"Horner's method: f(x)=2x^3-6x^2+2x-1 is evaluated at f({\\color{blue}3}). Show the steps and the "
       "remainder: [ANS] [ANS]",
       R"(["2", "-6+3*2"])", "none"},
      {"Horner's method: f(x)=2x^3-6x^2+2x-1 is evaluated at f({\\color{blue}3}). Give the steps for "
       "f({\\color{blue}4}) too: [ANS] [ANS]",
       R"(["2", "-6+3*2"])", "none"},
      {"Horner's method: f(x)=2x^3-6x^2+2x-1 is evaluated at f({\\color{blue}3}). Which step is largest? "
       "[ANS] [ANS]",
       R"(["2", "-6+3*2"])", "none"},
      {"Horner's method: f(x)=2x^3-6x^2+2x-1 is evaluated at f({\\color{blue}3}). Fill in the table:\n| b_0 "
       "| b_1 |\n|---|---|\n| [ANS] | [ANS] |",
       R"(["2", "-6+3*2"])", "none"},
      {"Horner's method: f(x)=2x^3-6x^2+2x-1 is evaluated at f({\\color{blue}3}). Steps: (b) [ANS] (a) [ANS]",
       R"(["2", "-6+3*2"])", "none"},
      {"Horner's method: f(x)=2x^3-6x^2+2x-1 is evaluated at f({\\color{blue}3}). The first three steps: "
       "[ANS] [ANS]",
       R"(["2", "-6+3*2"])", "none"},
      {"Horner's method: f(x)=2x^3-6x^2+2x-1 is evaluated at f({\\color{blue}3}) and f(x)=x^2+1 is evaluated "
       "at f({\\color{blue}2}). [ANS] [ANS]",
       R"(["2", "-6+3*2"])", "none"},
      {"Using Horner's method with x = 4, f(x)=2x^3-6x^2+2x-1 is evaluated at f({\\color{blue}3}). [ANS] "
       "[ANS]",
       R"(["2", "-6+3*2"])", "none"},
      {"Horner's method for the derivative: f(x)=2x^3-6x^2+2x-1 is evaluated at f({\\color{blue}3}). [ANS] "
       "[ANS]",
       R"(["2", "-6+3*2"])", "none"},
      {"Horner's method: f(x)=2x^3-6x^2+2x-1 is evaluated at f({\\color{blue}3}). Then add 1 to each step: "
       "[ANS] [ANS]",
       R"(["2", "-6+3*2"])", "none"},
      {"Horner's method: f(x)=2x^3-6x^2+2x-1 is evaluated at f({\\color{blue}3}). Write each step as a "
       "decimal: [ANS] [ANS]",
       R"(["2", "-6+3*2"])", "none"},
      {"Horner's method: f(x)=2x^3-6x^2+2x-1 is evaluated at f({\\color{blue}3}). What is "
       "f({\\color{blue}3})? [ANS] [ANS]",
       R"(["2", "-6+3*2"])", "none"},
      {"Horner's method: f(x)=2x^3-6x^2+2x-1 is evaluated at f({\\color{blue}3}). Is that right? [ANS] [ANS]",
       R"(["2", "-6+3*2"])", "none"},
      {"Horner's method: f(x)=2x^3-6x^2+2x-1 is evaluated at f({\\color{blue}3}). Should it be used? [ANS] "
       "[ANS]",
       R"(["2", "-6+3*2"])", "none"},
      {"Horner's method: f(x)=2x^3-6x^2+2x-1 is evaluated at f({\\color{blue}3}). What do you get? [ANS] "
       "[ANS]",
       R"(["2", "-6+3*2"])", "none"},
      {"Horner's method: f(x)=2x^3-6x^2+2x-1 is evaluated at f({\\color{blue}3}). How many steps are there? "
       "[ANS] [ANS]",
       R"(["2", "-6+3*2"])", "none"},
      {"Horner's method: f(x)=2x^3-6x^2+2x-1 is evaluated at f({\\color{blue}3}). Give every other step: "
       "[ANS] [ANS]",
       R"(["2", "-6+3*2"])", "none"},
      {"Horner's method: f(x)=2x^3-6x^2+2x-1 is evaluated at f({\\color{blue}3}). Steps of the quotient: "
       "[ANS] [ANS]",
       R"(["2", "-6+3*2"])", "none"},
      {"Horner's method (nested form): f(x)=2x^3-6x^2+2x-1 is evaluated at f({\\color{blue}3}). Write the "
       "nested form: [ANS] [ANS]",
       R"(["2", "-6+3*2"])", "none"},
      {"Horner's method: f(x)=2x^3-6x^2+2x-1 is evaluated at f({\\color{blue}3}). Step 2 [ANS] Step 3 [ANS]",
       R"(["2", "-6+3*2"])", "none"},
      {"Horner's method: f(x)=2x^3-6x^2+2x-1 is evaluated at f({\\color{blue}3}). Step 1 [ANS] Step 3 [ANS]",
       R"(["2", "-6+3*2"])", "none"},
      {"Horner's method: f(x)=2x^3-6x^2+2x-1 is evaluated at f({\\color{blue}3}). 2 [ANS] 3 [ANS]",
       R"(["2", "-6+3*2"])", "none"},
      {"Horner's method: f(x)=2x^3-6x^2+2x-1 is evaluated at f({\\color{blue}3}). Give each of the last "
       "values: [ANS] [ANS]",
       R"(["2", "-6+3*2"])", "none"},
      {"Horner's method: f(x)=2x^3-6x^2+2x-1 is evaluated at f({\\color{blue}3}). Give the steps of the "
       "calculation of the derivative: [ANS] [ANS]",
       R"(["2", "-6+3*2"])", "none"},
  });
}

// A blank that belongs to another request cannot be counted as a further step. The number of
// blanks sets how many steps are expected, so one stray blank would shift what the whole array is
// checked against.
TEST(HornerStepsWordings, WithdrawsOnABlankOutsideTheCore) {
  // The three entries are consecutive steps, 2, 0 and 2, but the blank behind "Final answer" or
  // "Answer" wants f(3) = -1+3*2 = 5. Taking it as the third step would pass a 2 where 5 was
  // asked. The label may follow a full stop, open a new line or come before the steps, and the
  // last case covers that order.
  expect_generic({
      // A blank in an answer line around the core asks for more than the core says.
      {"Horner's method: f(x)=2x^3-6x^2+2x-1 is evaluated at f({\\color{blue}3}). Steps: [ANS] [ANS]. Final "
       "answer: [ANS]",
       R"(["2","-6+3*2","2+3*0"])", "none"},
      {"Horner's method: f(x)=2x^3-6x^2+2x-1 is evaluated at f({\\color{blue}3}). Steps: [ANS] "
       "[ANS]\nAnswer: [ANS]",
       R"(["2","-6+3*2","2+3*0"])", "none"},
      {"Horner's method: f(x)=2x^3-6x^2+2x-1 is evaluated at f({\\color{blue}3}). Answer: [ANS]. Steps: "
       "[ANS] [ANS]",
       R"(["2","-6+3*2","2+3*0"])", "none"},
  });
}

// Each right array is followed by one whose last entry has 1 added, so the decision has to depend
// on the final step too. The listed coefficients in the table case, 2, -1, 0, 4, agree with
// 2x^3-x^2+4, including the 0 for the skipped power, and the blanks below them are 2, -3, 3, 1.
// Decimal coefficients work as well: 1.5x^2+2x-4 at 2 gives 1.5, 2+2*1.5=5, -4+2*5=6, with the 5
// written "5.0". For x^2-5x+6 at 2 the steps 1, -3, 0 end in the zero that the prompt speaks of.
TEST(HornerStepsWordings, DecidesWhereThePointOrTheBlanksAreWrittenOtherwise) {
  // The point said plainly ("the point is f(2)", "f(4) the target", "Find:
  // f(3)"), the method set to work before the value is asked, the blanks as
  // bullets, a table listing the polynomial's coefficients, the steps counted
  // before the polynomial, the polynomial shown to vanish at the point.
  expect_decided({
      {"Horner's method\n"
       "Given: f(x)=x^3-3x^2+2x+5 is the polynomial.\n"
       "Find: f({\\color{blue}2})\n"
       "Steps:\n"
       "b3 = [ANS]\n"
       "b2 = [ANS]\n"
       "b1 = [ANS]\n"
       "b0 = [ANS]",
       R"j(["1", "-3+2*1", "2+2*-1", "5+2*0"])j", {R"j(["1", "-3+2*1", "2+2*-1", "5+2*0+1"])j"}},
      {"Set up Horner's table: f(x)=2x^3-x^2+4 is evaluated at f({\\color{blue}-1}).\n"
       "| coefficients | 2 | -1 | 0 | 4 |\n"
       "| running values | [ANS] | [ANS] | [ANS] | [ANS] |",
       R"j(["2", "-1+-1*2", "0+-1*-3", "4+-1*3"])j", {R"j(["2", "-1+-1*2", "0+-1*-3", "4+-1*3+1"])j"}},
      {"horner for f(x)=2x^2-x+3 is what i need, at f({\\color{blue}5}) -> [ANS] [ANS] [ANS]",
       R"j(["2", "-1+5*2", "3+5*9"])j", {R"j(["2", "-1+5*2", "3+5*9+1"])j"}},
      {"Evaluate with Horner's method where f(x)=x^3+2x is the polynomial and the point is f({\\color{blue}3}). "
       "Steps: [ANS] [ANS] [ANS] [ANS]",
       R"j(["1", "0+3*1", "2+3*3", "0+3*11"])j", {R"j(["1", "0+3*1", "2+3*3", "0+3*11+1"])j"}},
      {"Use Horner's method. f(x)=-2x^2+5x-1 is the function; compute f({\\color{blue}2}).\n"
       "- [ANS]\n"
       "- [ANS]\n"
       "- [ANS]",
       R"j(["-2", "5+2*-2", "-1+2*1"])j", {R"j(["-2", "5+2*-2", "-1+2*1+1"])j"}},
      {"Set up Horner's scheme where f(x)=1.5x^2+2x-4 is the polynomial and f({\\color{blue}2}) the target. "
       "Values: [ANS], [ANS], [ANS]",
       R"j(["1.5", "2+2*1.5", "-4+2*5.0"])j", {R"j(["1.5", "2+2*1.5", "-4+2*5.0+1"])j"}},
      {"Horner's method, first two steps only: f(x)=3x^3+x^2-x+2 is evaluated at f({\\color{blue}2}). [ANS], "
       "[ANS]",
       R"j(["3", "1+2*3"])j", {R"j(["3", "1+2*3+1"])j"}},
      {"Using Horner's method, show that f(x)=x^2-5x+6 is zero at f({\\color{blue}2}). Steps: [ANS]; [ANS]; "
       "[ANS]",
       R"j(["1", "-5+2*1", "6+2*-3"])j", {R"j(["1", "-5+2*1", "6+2*-3+1"])j"}},
      {"Compute f({\\color{blue}-1}) for f(x)=x^3+2x^2-3 with Horner's method, showing all steps. [ANS] [ANS] "
       "[ANS] [ANS]",
       R"j(["1", "2+-1*1", "0+-1*1", "-3+-1*-1"])j", {R"j(["1", "2+-1*1", "0+-1*1", "-3+-1*-1+1"])j"}},
  });
}

// These are near copies of prompts that are decided, changed at one place. In the first altered
// table the second coefficient reads 1 where the polynomial has -1, and in the other the 0 column
// is gone, so that table lists three numbers for a cubic's four coefficients. The hyphen touching
// f(x) matters because it would flip every sign: 9x^2-6x+1 at -1 gives 9, -15, 16, and its
// negative gives -9, 15, -16. "All steps but the last" and "first two steps only" over three
// blanks show that a limit on the steps has to be understood, not skipped.
TEST(HornerStepsWordings, WithdrawsWhereThePointTheTableOrTheBlanksSaySomethingElse) {
  // Two points, a derivative, a changed point, a table whose coefficients
  // are not the polynomial's, a count of steps that is not the blanks', a
  // dash glued to f(x) (a minus), a value asked under a heading alone.
  expect_withdrawn({
      {"Use Horner's method. f(x)=-2x^2+5x-1 is the function; compute f({\\color{blue}2}) and f({\\color{blue}3}).\n"
       "- [ANS]\n"
       "- [ANS]\n"
       "- [ANS]",
       R"j(["-2", "5+2*-2", "-1+2*1"])j"},
      {"Use Horner's method. f(x)=-2x^2+5x-1 is the function; compute f'({\\color{blue}2}).\n"
       "- [ANS]\n"
       "- [ANS]\n"
       "- [ANS]",
       R"j(["-2", "5+2*-2", "-1+2*1"])j"},
      {"Evaluate with Horner's method where f(x)=x^3+2x is the polynomial and the point is f({\\color{blue}3}) "
       "plus 1. Steps: [ANS] [ANS] [ANS] [ANS]",
       R"j(["1", "0+3*1", "2+3*3", "0+3*11"])j"},
      {"Set up Horner's table: f(x)=2x^3-x^2+4 is evaluated at f({\\color{blue}-1}).\n"
       "| coefficients | 2 | 1 | 0 | 4 |\n"
       "| running values | [ANS] | [ANS] | [ANS] | [ANS] |",
       R"j(["2", "-1+-1*2", "0+-1*-3", "4+-1*3"])j"},
      {"Set up Horner's table: f(x)=2x^3-x^2+4 is evaluated at f({\\color{blue}-1}).\n"
       "| coefficients | 2 | -1 | 4 |\n"
       "| running values | [ANS] | [ANS] | [ANS] |",
       R"j(["2", "-1+-1*2", "0+-1*-3"])j"},
      {"Horner's method, first two steps only: f(x)=3x^3+x^2-x+2 is evaluated at f({\\color{blue}2}). [ANS], "
       "[ANS], [ANS]",
       R"j(["3", "1+2*3", "-1+2*7"])j"},
      {"Quick Horner check -f(x)=9x^2-6x+1 is evaluated at f({\\color{blue}-1}). [ANS] [ANS] [ANS]",
       R"j(["9", "-6+-1*9", "1+-1*-15"])j"},
      {"Set up Horner's scheme where f(x)=1.5x^2+2x-4 is the polynomial and f({\\color{blue}2}) the target, "
       "then halve each value. Values: [ANS], [ANS], [ANS]",
       R"j(["1.5", "2+2*1.5", "-4+2*5.0"])j"},
      {"Horner's rule: f(x)=x^3+x^2+x+1 is the polynomial, evaluate it at f({\\color{blue}3}). [ANS] [ANS] [ANS] "
       "[ANS]",
       R"j(["1", "1+3*1", "1+3*4", "1+3*13"])j"},
      {"Compute f({\\color{blue}-1}) for f(x)=x^3+2x^2-3 with Horner's method, showing all steps but the last. "
       "[ANS] [ANS] [ANS]",
       R"j(["1", "2+-1*1", "0+-1*1"])j"},
  });
}

// Ordinal words, short ordinals and row numbers are three ways to write the same labels 1, 2, 3.
// The prompt, apart from its labels, is identical in the three cases, and so are the entries:
// 2x^2-3x+1 at 2 gives 2, -3+2*2=1, 1+2*1=3. The wrong array ends in "1+2*1+1", which is 4. In the
// table the header words and the row of dashes hold no blank, so only the numbered rows supply
// steps.
TEST(HornerStepsWordings, DecidesForStepsNamedByOrdinalsOrInATableOfSteps) {
  // "First step: [ANS]", "1st: [ANS]", or a table of the steps ("| step |
  // value |" over "| 1 | [ANS] |" rows), each named in its order.
  expect_decided({
      {"Use Horner's method: f(x)=2x^2-3x+1 is evaluated at f({\\color{blue}2}).\n"
       "First step: [ANS]\n"
       "Second step: [ANS]\n"
       "Third step: [ANS]",
       R"j(["2", "-3+2*2", "1+2*1"])j", {R"j(["2", "-3+2*2", "1+2*1+1"])j"}},
      {"Use Horner's method: f(x)=2x^2-3x+1 is evaluated at f({\\color{blue}2}).\n"
       "1st: [ANS]\n"
       "2nd: [ANS]\n"
       "3rd: [ANS]",
       R"j(["2", "-3+2*2", "1+2*1"])j", {R"j(["2", "-3+2*2", "1+2*1+1"])j"}},
      {"Use Horner's method: f(x)=2x^2-3x+1 is evaluated at f({\\color{blue}2}).\n"
       "| step | value |\n"
       "|---|---|\n"
       "| 1 | [ANS] |\n"
       "| 2 | [ANS] |\n"
       "| 3 | [ANS] |",
       R"j(["2", "-3+2*2", "1+2*1"])j", {R"j(["2", "-3+2*2", "1+2*1+1"])j"}},
  });
}

// The entries stay in working order while the labels do not, which makes the labels the only
// ground for withdrawing. With "Third step" on the second line the blanks would need 2, 3, 1, but
// the array holds 2, 1, 3. The last table counts 2, 3, 4: its rows rise evenly, yet they do not
// begin at the first step, and a quadratic has only three steps to number. Checking that labels
// rise is therefore not enough; they must also start at 1.
TEST(HornerStepsWordings, WithdrawsWhereOrdinalsOrTableRowsLeaveTheirOrder) {
  // Steps named by ordinals or in a table's rows out of their order.
  expect_withdrawn({
      {"Use Horner's method: f(x)=2x^2-3x+1 is evaluated at f({\\color{blue}2}).\n"
       "First step: [ANS]\n"
       "Third step: [ANS]\n"
       "Second step: [ANS]",
       R"j(["2", "-3+2*2", "1+2*1"])j"},
      {"Use Horner's method: f(x)=2x^2-3x+1 is evaluated at f({\\color{blue}2}).\n"
       "2nd: [ANS]\n"
       "1st: [ANS]\n"
       "3rd: [ANS]",
       R"j(["2", "-3+2*2", "1+2*1"])j"},
      {"Use Horner's method: f(x)=2x^2-3x+1 is evaluated at f({\\color{blue}2}).\n"
       "| step | value |\n"
       "|---|---|\n"
       "| 1 | [ANS] |\n"
       "| 3 | [ANS] |\n"
       "| 2 | [ANS] |",
       R"j(["2", "-3+2*2", "1+2*1"])j"},
      {"Use Horner's method: f(x)=2x^2-3x+1 is evaluated at f({\\color{blue}2}).\n"
       "| step | value |\n"
       "|---|---|\n"
       "| 2 | [ANS] |\n"
       "| 3 | [ANS] |\n"
       "| 4 | [ANS] |",
       R"j(["2", "-3+2*2", "1+2*1"])j"},
  });
}

// "The value at each stage" is singular but means one value for every blank, so "each stage" has
// to carry the plural sense. The bracketed note about the leading coefficient only confirms the
// order that is expected anyway. For 2x^3-x^2+3x-4 at 2 the values are 2, -1+4=3, 3+6=9, -4+18=14.
// The wrong array multiplies by 10 in the last step where the value before was 9, and so reaches
// 16.
TEST(HornerStepsWordings, DecidesForTheValueAtEachStageAndTheLeadingCoefficientFirst) {
  // "the value at each stage", "(leading coefficient first)".
  expect_decided({
      {"Horner's method: f(x)=2x^3-x^2+3x-4 is evaluated at f({\\color{blue}2}). Work out the value at each "
       "stage: [ANS] [ANS] [ANS] [ANS]",
       R"j(["2","-1+2*2","3+2*3","-4+2*9"])j", {R"j(["2","-1+2*2","3+2*3","-4+2*10"])j"}},
      {"Horner's method: f(x)=2x^3-x^2+3x-4 is evaluated at f({\\color{blue}2}). Enter the results of each step "
       "(leading coefficient first): [ANS] [ANS] [ANS] [ANS]",
       R"j(["2","-1+2*2","3+2*3","-4+2*9"])j", {R"j(["2","-1+2*2","3+2*3","-4+2*10"])j"}},
  });
}

// "Work out the value" lacks the words "at each stage" that make the same sentence decidable in
// the test before, and without them it means f(2)=14 alone, which four blanks cannot share.
// "Constant term first" sits in the same brackets as the accepted "leading coefficient first" but
// turns the order round. The entries 2, 3, 9, 14 run from the leading coefficient, so they must
// not be judged against that request.
TEST(HornerStepsWordings, WithdrawsWhereOneValueOrAnotherOrderIsAsked) {
  // A single value asked over the blanks; the constant term first.
  expect_withdrawn({
      {"Horner's method: f(x)=2x^3-x^2+3x-4 is evaluated at f({\\color{blue}2}). Give the value obtained: [ANS] "
       "[ANS] [ANS] [ANS]",
       R"j(["2","-1+2*2","3+2*3","-4+2*9"])j"},
      {"Horner's method: f(x)=2x^3-x^2+3x-4 is evaluated at f({\\color{blue}2}). Work out the value: [ANS] [ANS] "
       "[ANS] [ANS]",
       R"j(["2","-1+2*2","3+2*3","-4+2*9"])j"},
      {"Horner's method: f(x)=2x^3-x^2+3x-4 is evaluated at f({\\color{blue}2}). Enter the results of each step "
       "(constant term first): [ANS] [ANS] [ANS] [ANS]",
       R"j(["2","-1+2*2","3+2*3","-4+2*9"])j"},
  });
}

// Bars between blanks on one line are plain separators here, with no header or label cells as in a
// table. Numbers in brackets at the start of a line are labels, and they have to count 1, 2, 3, 4
// beside the blanks. Both prompts share the steps 2, 3, 9, 14 for 2x^3-x^2+3x-4 at 2, so a
// difference in the outcome between them could only come from the layout.
TEST(HornerStepsWordings, DecidesForBlanksBetweenBarsOrNumberedInBrackets) {
  // "[ANS] | [ANS]", "(1) [ANS]" on lines.
  expect_decided({
      {"Use Horner's method: f(x)=2x^3-x^2+3x-4 is evaluated at f({\\color{blue}2}). Steps: [ANS] | [ANS] | "
       "[ANS] | [ANS]",
       R"j(["2","-1+2*2","3+2*3","-4+2*9"])j", {R"j(["2","-1+2*2","3+2*3","-4+2*10"])j"}},
      {"Use Horner's method: f(x)=2x^3-x^2+3x-4 is evaluated at f({\\color{blue}2}). Steps:\n"
       "(1) [ANS]\n"
       "(2) [ANS]\n"
       "(3) [ANS]\n"
       "(4) [ANS]",
       R"j(["2","-1+2*2","3+2*3","-4+2*9"])j", {R"j(["2","-1+2*2","3+2*3","-4+2*10"])j"}},
  });
}

// Swapping the two middle labels asks for 2, 9, 3, 14 from top to bottom, whereas the entries come
// to 2, 3, 9, 14. The first and last labels are in their right places, so looking only at the ends
// of the list would miss the swap.
TEST(HornerStepsWordings, WithdrawsWhereBracketedNumbersLeaveTheirOrder) {
  // "(1)", "(3)", "(2)".
  expect_withdrawn({
      {"Use Horner's method: f(x)=2x^3-x^2+3x-4 is evaluated at f({\\color{blue}2}). Steps:\n"
       "(1) [ANS]\n"
       "(3) [ANS]\n"
       "(2) [ANS]\n"
       "(4) [ANS]",
       R"j(["2","-1+2*2","3+2*3","-4+2*9"])j"},
  });
}

// A leading "Suppose" puts the whole statement into a subordinate role, and the request then comes
// as a sentence of its own. In the second prompt the equals sign ties the word "Steps" to the row
// of blanks, which says what they hold just as a colon would. The expected values are 2, 3, 9, 14,
// and the wrong array ends in -4+2*10=16.
TEST(HornerStepsWordings, DecidesForSupposeAndStepsEqualToTheirBlanks) {
  // "Suppose f(x)=... is evaluated ...", "Steps = [ANS], ...".
  expect_decided({
      {"Suppose f(x)=2x^3-x^2+3x-4 is evaluated at f({\\color{blue}2}) by Horner's method. Give the steps. [ANS] "
       "[ANS] [ANS] [ANS]",
       R"j(["2","-1+2*2","3+2*3","-4+2*9"])j", {R"j(["2","-1+2*2","3+2*3","-4+2*10"])j"}},
      {"Horner's method: f(x)=2x^3-x^2+3x-4 is evaluated at f({\\color{blue}2}). Steps = [ANS], [ANS], [ANS], "
       "[ANS]",
       R"j(["2","-1+2*2","3+2*3","-4+2*9"])j", {R"j(["2","-1+2*2","3+2*3","-4+2*10"])j"}},
  });
}

// What stands before the equals sign decides what the blanks mean. With f(2) or "Value" there, the
// right side is the single number 14, and four blanks cannot each be that number, even though the
// entries are correct steps. This is the counterpart to "Steps = [ANS], ...", so the equals sign
// must not be accepted without looking at its left side.
TEST(HornerStepsWordings, WithdrawsWhereTheBlanksAreSetEqualToTheValue) {
  // The point's value, not the steps, set equal to the blanks.
  expect_withdrawn({
      {"Horner's method: f(x)=2x^3-x^2+3x-4 is evaluated at f({\\color{blue}2}) = [ANS], [ANS], [ANS], [ANS]",
       R"j(["2","-1+2*2","3+2*3","-4+2*9"])j"},
      {"Horner's method: f(x)=2x^3-x^2+3x-4 is evaluated at f({\\color{blue}2}). Value = [ANS], [ANS], [ANS], "
       "[ANS]",
       R"j(["2","-1+2*2","3+2*3","-4+2*9"])j"},
  });
}

// In the dash case the em dash with spaces round it separates the method from the statement, so
// the polynomial keeps its signs and gives 2, 3, 9, 14. The names in the last prompt are listed
// once in front of all the blanks; the four names b3 to b0 match the four blanks one to one, with
// b3=2 and b0=14. Here the index is written without an underscore, which must read the same as
// b_3.
TEST(HornerStepsWordings, DecidesForGivenThatAnEmDashAndNamedStepsSetEqualToTheBlanks) {
  // "given that ...", "Horner's method — f(x)=..." (an em dash is no minus),
  // "b3, b2, b1, b0 = [ANS], ...".
  expect_decided({
      {"Horner's method: given that f(x)=2x^3-x^2+3x-4 is evaluated at f({\\color{blue}2}), list the steps. "
       "[ANS] [ANS] [ANS] [ANS]",
       R"j(["2","-1+2*2","3+2*3","-4+2*9"])j", {R"j(["2","-1+2*2","3+2*3","-4+2*10"])j"}},
      {"Horner's method — f(x)=2x^3-x^2+3x-4 is evaluated at f({\\color{blue}2}). Steps: [ANS] [ANS] [ANS] [ANS]",
       R"j(["2","-1+2*2","3+2*3","-4+2*9"])j", {R"j(["2","-1+2*2","3+2*3","-4+2*10"])j"}},
      {"Horner: f(x)=2x^3-x^2+3x-4 is evaluated at f({\\color{blue}2}). b3, b2, b1, b0 = [ANS], [ANS], [ANS], "
       "[ANS]",
       R"j(["2","-1+2*2","3+2*3","-4+2*9"])j", {R"j(["2","-1+2*2","3+2*3","-4+2*10"])j"}},
  });
}

// Listing b0 first would ask for 14, 9, 3, 2, the reverse of the entries. Three names over four
// blanks leave one blank without a meaning, and b0 is the name left out. The hyphen case differs
// from the accepted em dash in that it touches f(x): read as a minus it negates the polynomial,
// and the steps would be -2, -3, -9, -14.
TEST(HornerStepsWordings, WithdrawsWhereNamedStepsLeaveTheirOrderOrCount) {
  // Steps named from b_0 up, or fewer names than blanks; a hyphen glued as a minus.
  expect_withdrawn({
      {"Horner: f(x)=2x^3-x^2+3x-4 is evaluated at f({\\color{blue}2}). b0, b1, b2, b3 = [ANS], [ANS], [ANS], "
       "[ANS]",
       R"j(["2","-1+2*2","3+2*3","-4+2*9"])j"},
      {"Horner: f(x)=2x^3-x^2+3x-4 is evaluated at f({\\color{blue}2}). b3, b2, b1 = [ANS], [ANS], [ANS], [ANS]",
       R"j(["2","-1+2*2","3+2*3","-4+2*9"])j"},
      {"Horner's method -f(x)=2x^3-x^2+3x-4 is evaluated at f({\\color{blue}2}). Steps: [ANS] [ANS] [ANS] [ANS]",
       R"j(["2","-1+2*2","3+2*3","-4+2*9"])j"},
  });
}

// The statement is loosely joined: the polynomial is introduced first, and the point follows
// through "its at" without an apostrophe. The pronoun has to refer back to the polynomial for the
// point to belong to it.
TEST(HornerStepsWordings, DecidesWhereThePolynomialIsGivenAndItsPointSaid) {
  // For 5x^3-x^2+2 at -1 the values are 5, -1-5=-6, 0+6=6 and 2-6=-4, and the wrong array ends one
  // higher at -3. The arrays are written as ordinary strings with escaped quotes here, which
  // yields the same kind of JSON text as the raw strings used elsewhere.
  expect_decided({
      // "f(x)=... is the poly and it's at f(...)", the steps then named.
      {"can u do horner for this, f(x)=5x^3-x^2+2 is the poly and its at f({\\color{blue}-1}), steps "
       "[ANS] [ANS] [ANS] [ANS]",
       "[\"5\",\"-1+-1*5\",\"0+-1*-6\",\"2+-1*6\"]",
       {"[\"5\",\"-1+-1*5\",\"0+-1*-6\",\"2+-1*6+1\"]"}},
  });
}

// The same loose "and it's at" is kept, and a few words are added that change the object, the
// result or the order. The pronoun reading is only good when nothing stands between it and the
// point, and nothing follows the point that acts on it.
TEST(HornerStepsWordings, WithdrawsWhereWhatIsAtThePointIsNotThePolynomial) {
  // The entries are the steps of 6x^3-x^2+4 at -2: 6, -13, 26, -48. The derivative 18x^2-2x would
  // give 18, -38, 76 at the same point, three steps where there are four blanks. "Plus 1" would
  // move the result to -47, and the reversed request would start with -48. None of these can be
  // judged against the entered row.
  expect_withdrawn({
      // Its derivative, a term after the point, a change of x, the steps in another order.
      {"can u do horner for this, f(x)=6x^3-x^2+4 is the poly and its derivative at "
       "f({\\color{blue}-2}), steps [ANS] [ANS] [ANS] [ANS]",
       "[\"6\",\"-1+-2*6\",\"0+-2*-13\",\"4+-2*26\"]"},
      {"f(x)=6x^3-x^2+4 is the poly and it's at f({\\color{blue}-2}) plus 1, steps [ANS] [ANS] [ANS] "
       "[ANS]",
       "[\"6\",\"-1+-2*6\",\"0+-2*-13\",\"4+-2*26\"]"},
      {"f(x)=6x^3-x^2+4 is the poly and it's evaluated at f({\\color{blue}-2}) after shifting x by 1, "
       "steps [ANS] [ANS] [ANS] [ANS]",
       "[\"6\",\"-1+-2*6\",\"0+-2*-13\",\"4+-2*26\"]"},
      {"f(x)=6x^3-x^2+4 is the poly and it's at f({\\color{blue}-2}), steps in reverse order [ANS] "
       "[ANS] [ANS] [ANS]",
       "[\"6\",\"-1+-2*6\",\"0+-2*-13\",\"4+-2*26\"]"},
  });
}

// Words about the asker's own effort in front of the method say nothing about the task, so they
// may be passed over. The statement and the request after them are of the ordinary kind.
TEST(HornerStepsWordings, DecidesWhereTheAskerIsTrying) {
  // 2x^2+3x-1 at 2 gives 2, 3+2*2=7 and -1+2*7=13. The wrong array adds 1 to the last entry and so
  // ends in 14.
  expect_decided({
      // "trying to use Horner's method".
      {"trying to use Horner's method: f(x)=2x^2+3x-1 is evaluated at f({\\color{blue}2}). steps [ANS] "
       "[ANS] [ANS]",
       "[\"2\",\"3+2*2\",\"-1+2*7\"]",
       {"[\"2\",\"3+2*2\",\"-1+2*7+1\"]"}},
  });
}

// An opening about the asker or a teacher may be ignored only as far as it holds no instruction.
// Here the personal words carry one, which is why they cannot be dropped wholesale.
TEST(HornerStepsWordings, WithdrawsWhereTheAskerWantsOtherSteps) {
  expect_withdrawn({
      // The last step only, the steps backwards.
      {"trying to use Horner's method: f(x)=2x^2+3x-1 is evaluated at f({\\color{blue}2}). I need only "
       "the last step [ANS] [ANS] [ANS]",
       "[\"2\",\"3+2*2\",\"-1+2*7\"]"},
      {"My teacher wants Horner's method backwards: f(x)=2x^2+3x-1 is evaluated at f({\\color{blue}2}). "
       "steps [ANS] [ANS] [ANS]",
       "[\"2\",\"3+2*2\",\"-1+2*7\"]"},
  });
}

// The request for steps hangs on the evaluation as a participle and is no sentence of its own. It
// still has to count as saying what the blanks hold, since they follow it bare.
TEST(HornerStepsWordings, DecidesWhereTheStepsAreAskedWhileWriting) {
  // x^3+2x^2-3x+6 at 3 runs 1, 2+3=5, -3+15=12, 6+36=42. The wrong array has 43 in the last place,
  // written as the right expression with 1 added.
  expect_decided({
      // "writing each step", "listing the steps".
      {"Evaluate f(x)=x^3+2x^2-3x+6 at f({\\color{blue}3}) with Horner's scheme, writing each step. "
       "[ANS] [ANS] [ANS] [ANS]",
       "[\"1\",\"2+3*1\",\"-3+3*5\",\"6+3*12\"]",
       {"[\"1\",\"2+3*1\",\"-3+3*5\",\"6+3*12+1\"]"}},
  });
}

// The participle may name other steps than the full row, so the words after "writing" or "listing"
// have to be read one by one and not merely searched for "step".
TEST(HornerStepsWordings, WithdrawsWhereTheStepsWrittenAreOthers) {
  // With the true values 1, 5, 12, 42, "only the last step" means 42 alone, "backwards" means 42,
  // 12, 5, 1, and "each step plus one" means 2, 6, 13, 43. The entered row fits none of these, and
  // it would wrongly pass if the qualifying word were skipped.
  expect_withdrawn({
      // Only the last, backwards, plus one, in reverse order.
      {"Evaluate f(x)=x^3+2x^2-3x+6 at f({\\color{blue}3}) with Horner's scheme, writing only the last "
       "step. [ANS] [ANS] [ANS] [ANS]",
       "[\"1\",\"2+3*1\",\"-3+3*5\",\"6+3*12\"]"},
      {"Evaluate f(x)=x^3+2x^2-3x+6 at f({\\color{blue}3}) with Horner's scheme, writing each step "
       "backwards. [ANS] [ANS] [ANS] [ANS]",
       "[\"1\",\"2+3*1\",\"-3+3*5\",\"6+3*12\"]"},
      {"Evaluate f(x)=x^3+2x^2-3x+6 at f({\\color{blue}3}) with Horner's scheme, listing each step plus "
       "one. [ANS] [ANS] [ANS] [ANS]",
       "[\"1\",\"2+3*1\",\"-3+3*5\",\"6+3*12\"]"},
  });
}

// In the written scheme the bottom row holds the running values, so its entries are the steps
// under another name. For x^2-4x+3 at 5 that row is 1, -4+5=1, 3+5=8. Some prompts state the
// evaluation first and name the point only with the row, "the bottom row for f(5)", so the point
// has to be picked up from the request. With 3x^3-x+2 at 1 the row is 3, 3, 2, 4, where the 0 for
// the skipped power gives the second 3. Each wrong array adds 1 to the last entry.
TEST(HornerStepsWordings, DecidesWhereTheStepsAreTheSuccessiveValuesOrTheBottomRow) {
  // "the successive Horner steps", "the intermediate Horner values"; the
  // method set first and the bottom row asked for the point ("the bottom row
  // entries").
  expect_decided({
      {"Give the successive Horner steps when f(x)=2x^2+3x-1 is evaluated at f({\\color{blue}2}): [ANS], "
       "[ANS], [ANS]",
       "[\"2\", \"3+2*2\", \"-1+2*7\"]",
       {"[\"2\", \"3+2*2\", \"-1+2*7+1\"]"}},
      {"What are the intermediate Horner values when f(x)=x^3+2x^2-x+4 is evaluated at "
       "f({\\color{blue}-2})? [ANS] [ANS] [ANS] [ANS]",
       "[\"1\", \"2+-2*1\", \"-1+-2*0\", \"4+-2*-1\"]",
       {"[\"1\", \"2+-2*1\", \"-1+-2*0\", \"4+-2*-1+1\"]"}},
      {"The polynomial f(x)=x^2-4x+3 is to be evaluated by Horner's method. Give the entries of the bottom "
       "row for f({\\color{blue}5}): [ANS], [ANS], [ANS]",
       "[\"1\", \"-4+5*1\", \"3+5*1\"]",
       {"[\"1\", \"-4+5*1\", \"3+5*1+1\"]"}},
      {"f(x)=3x^3-x+2 is evaluated using Horner's rule. List the bottom row of the scheme for "
       "f({\\color{blue}1}): [ANS] [ANS] [ANS] [ANS]",
       "[\"3\", \"0+1*3\", \"-1+1*3\", \"2+1*2\"]",
       {"[\"3\", \"0+1*3\", \"-1+1*3\", \"2+1*2+1\"]"}},
      {"List the successive Horner values for f(x)=x^2+5x+2 is evaluated at f({\\color{blue}1}): [ANS], "
       "[ANS], [ANS]",
       "[\"1\", \"5+1*1\", \"2+1*6\"]",
       {"[\"1\", \"5+1*1\", \"2+1*6+1\"]"}},
      {"Using Horner's method, f(x)=4x^2-2x+1 is evaluated at f({\\color{blue}3}). Record the bottom row: "
       "[ANS] [ANS] [ANS]",
       "[\"4\", \"-2+3*4\", \"1+3*10\"]",
       {"[\"4\", \"-2+3*4\", \"1+3*10+1\"]"}},
      {"The polynomial f(x)=x^3-x^2+2x-3 is to be evaluated with Horner's method. Find the bottom row "
       "entries for f({\\color{blue}2}): [ANS], [ANS], [ANS], [ANS]",
       "[\"1\", \"-1+2*1\", \"2+2*1\", \"-3+2*4\"]",
       {"[\"1\", \"-1+2*1\", \"2+2*1\", \"-3+2*4+1\"]"}},
      {"What are the successive Horner steps when f(x)=2x^3+x-7 is evaluated at f({\\color{blue}-1})? [ANS] "
       "[ANS] [ANS] [ANS]",
       "[\"2\", \"0+-1*2\", \"1+-1*-2\", \"-7+-1*3\"]",
       {"[\"2\", \"0+-1*2\", \"1+-1*-2\", \"-7+-1*3+1\"]"}},
      {"f(x)=x^2+x+1 is to be evaluated by Horner's method. Give the bottom row for f({\\color{blue}-2}): "
       "[ANS], [ANS], [ANS]",
       "[\"1\", \"1+-2*1\", \"1+-2*-1\"]",
       {"[\"1\", \"1+-2*1\", \"1+-2*-1+1\"]"}},
      {"What are successive Horner values when f(x)=x^2-3x+5 is evaluated at f({\\color{blue}4})? [ANS], "
       "[ANS], [ANS]",
       "[\"1\", \"-3+4*1\", \"5+4*1\"]",
       {"[\"1\", \"-3+4*1\", \"5+4*1+1\"]"}},
  });
}

// For 6x^2-x+4 at -3 the scheme has three rows: the coefficients 6, -1, 4 on top, the products -18
// and 57 in the middle, and the running values 6, -19, 61 at the bottom. Only the bottom one is
// the list of steps, and the entries hold just that, so a word like "top" or "middle" must
// withdraw. The same goes for words acting on the row: the values 1, 1, 4, 5 of x^3-x^2+2x-3 at 2
// have the sum 11, one number for four blanks. Dollar signs round the formulas are not what
// withdraws these cases.
TEST(HornerStepsWordings, WithdrawsWhereAnotherRowOrOrderIsAsked) {
  // Squared, a derivative, reversed, the top or middle row, two points, one entry.
  expect_withdrawn({
      {"What are the successive Horner values when $f(x)=3x^4+x^3-4x^2+2$ is evaluated at "
       "$f({\\color{blue}-1})$, squared? [ANS], [ANS], [ANS], [ANS], [ANS]",
       "[\"3\", \"1+-1*3\", \"-4+-1*-2\", \"0+-1*-2\", \"2+-1*2\"]"},
      {"What are the successive Horner values when $f'(x)=3x^4+x^3-4x^2+2$ is evaluated at "
       "$f'({\\color{blue}-1})$? [ANS], [ANS], [ANS], [ANS], [ANS]",
       "[\"3\", \"1+-1*3\", \"-4+-1*-2\", \"0+-1*-2\", \"2+-1*2\"]"},
      {"What are the successive Horner values in reverse when $f(x)=3x^4+x^3-4x^2+2$ is evaluated at "
       "$f({\\color{blue}-1})$? [ANS], [ANS], [ANS], [ANS], [ANS]",
       "[\"3\", \"1+-1*3\", \"-4+-1*-2\", \"0+-1*-2\", \"2+-1*2\"]"},
      {"The polynomial $f(x)=6x^2-x+4$ is to be evaluated by Horner's rule. Record the entries of the top "
       "row of the scheme for $f({\\color{blue}-3})$: [ANS], [ANS], [ANS].",
       "[\"6\", \"-1+-3*6\", \"4+-3*-19\"]"},
      {"The polynomial $f(x)=6x^2-x+4$ is to be evaluated by Horner's rule. Record the entries of the "
       "middle row of the scheme for $f({\\color{blue}-3})$: [ANS], [ANS], [ANS].",
       "[\"6\", \"-1+-3*6\", \"4+-3*-19\"]"},
      {"The polynomial $f(x)=6x^2-x+4$ is to be evaluated by Horner's rule. Record the entries of the "
       "bottom row of the scheme for $f({\\color{blue}-3})$ in reverse: [ANS], [ANS], [ANS].",
       "[\"6\", \"-1+-3*6\", \"4+-3*-19\"]"},
      {"The polynomial $f(x)=6x^2-x+4$ is to be evaluated by Horner's rule. Record the entries of the "
       "bottom row of the scheme for $f({\\color{blue}-3})$ and $f({\\color{blue}2})$: [ANS], [ANS], [ANS].",
       "[\"6\", \"-1+-3*6\", \"4+-3*-19\"]"},
      {"The polynomial $f(x)=6x^2-x+4$ is to be evaluated by Horner's rule. Record the last entry of the "
       "bottom row of the scheme for $f({\\color{blue}-3})$: [ANS], [ANS], [ANS].",
       "[\"6\", \"-1+-3*6\", \"4+-3*-19\"]"},
      {"The polynomial $f(x)=x^3-x^2+2x-3$ is to be evaluated with Horner's method. Find the top row "
       "entries for $f({\\color{blue}2})$: [ANS], [ANS], [ANS], [ANS]",
       "[\"1\", \"-1+2*1\", \"2+2*1\", \"-3+2*4\"]"},
      {"The polynomial $f(x)=x^3-x^2+2x-3$ is to be evaluated with Horner's method. Find the bottom row "
       "entries for $f({\\color{blue}2})$ reversed: [ANS], [ANS], [ANS], [ANS]",
       "[\"1\", \"-1+2*1\", \"2+2*1\", \"-3+2*4\"]"},
      {"The polynomial $f(x)=x^3-x^2+2x-3$ is to be evaluated with Horner's method. Find the sum of the "
       "bottom row entries for $f({\\color{blue}2})$: [ANS], [ANS], [ANS], [ANS]",
       "[\"1\", \"-1+2*1\", \"2+2*1\", \"-3+2*4\"]"},
  });
}

// Two wrong arrays follow each right one, and several of them are slips a solver could make. For
// x^3-2x+5 at 2 the steps are 1, 2, 2, 9; one wrong array ends in 8 and the other merely copies
// the coefficients 1, 0, -2, 5. For 3x^2+2x-4 at -1 the row 3, 5, 1 comes from using +1 as the
// point. For x^2-4x+1 at 3 the row 1, 7, 22 comes from losing the minus of -4. The bare label
// "step:" repeated on three lines carries no number, so the blanks keep their order from the top.
TEST(HornerStepsWordings, DecidesOnTheStepsForThePointAndOnStepLines) {
  // The steps asked for the point where the polynomial is given after it, and a blank to a line after "step:".
  expect_decided({
      {"What are the Horner steps for f({\\color{blue}2}) when f(x)=x^3-2x+5 is the polynomial? [ANS], [ANS], "
       "[ANS], [ANS]",
       R"j(["1", "2", "2", "9"])j", {R"j(["1", "2", "2", "8"])j", R"j(["1", "0", "-2", "5"])j"}},
      {"Fill in the Horner steps for f({\\color{blue}-1}), where f(x)=3x^2+2x-4 is the given polynomial: [ANS] "
       "[ANS] [ANS]",
       R"j(["3", "-1", "-3"])j", {R"j(["3", "5", "1"])j", R"j(["3", "-1", "-5"])j"}},
      {"Horner: f(x)=x^2-4x+1 is given; compute f({\\color{blue}3}) step by step.\nstep: [ANS]\nstep: "
       "[ANS]\nstep: [ANS]",
       R"j(["1", "-1", "-2"])j", {R"j(["1", "-1", "-3"])j", R"j(["1", "7", "22"])j"}},
  });
}

// The changes sit at different distances from the point: right behind it ("+ 1", "mod 3"), at the
// polynomial ("divided by x", "in base 2") and at the request ("except the last"). Reducing the
// steps 3, -1, -3 modulo 3 would give 0, 2, 0, so the entered row does not fit that prompt. Among
// the labelled lines, a "remainder:" in the middle or a "step 2:" on the first line breaks the
// plain sequence of "step:" labels. For x^3+4x^2-2x+1 at 3 the entries 1, 7, 19, 58 are the
// forward row, while the request is for the reversed one.
TEST(HornerStepsWordings, WithdrawsWhereThePointThePolynomialOrTheStepsChange) {
  // A point changed or added, another polynomial, another row, another count or order of the steps.
  expect_withdrawn({
      {"What are the Horner steps for f({\\color{blue}2}) + 1 when f(x)=x^3-2x+5 is the polynomial? [ANS], [ANS], "
       "[ANS], [ANS]",
       R"j(["1", "2", "2", "9"])j"},
      {"What are the Horner steps for f({\\color{blue}2}) when f(x)=x^3-2x+5 is the derivative? [ANS], [ANS], "
       "[ANS], [ANS]",
       R"j(["1", "2", "2", "9"])j"},
      {"Fill in the Horner steps for f({\\color{blue}-1}), where f(x)=3x^2+2x-4 is the given polynomial divided "
       "by x: [ANS] [ANS] [ANS]",
       R"j(["3", "-1", "-3"])j"},
      {"Horner: f(x)=x^2-4x+1 is given; compute f({\\color{blue}3}) step by step.\nstep: [ANS]\nremainder: "
       "[ANS]\nstep: [ANS]",
       R"j(["1", "-1", "-2"])j"},
      {"Horner: f(x)=x^2-4x+1 is given; compute f({\\color{blue}3}) step by step.\nstep 2: [ANS]\nstep: "
       "[ANS]\nstep: [ANS]",
       R"j(["1", "-1", "-2"])j"},
      {"Fill in the Horner steps for f({\\color{blue}-1}) and f({\\color{blue}1}), where f(x)=3x^2+2x-4 is the "
       "given polynomial: [ANS] [ANS] [ANS]",
       R"j(["3", "-1", "-3"])j"},
      {"Evaluate using Horner's rule. The function f(x)=x^3+4x^2-2x+1 is to be evaluated at f({\\color{blue}3}); "
       "record the values of the synthetic-division row in reverse order: [ANS] [ANS] [ANS] [ANS]",
       R"j(["1", "7", "19", "58"])j"},
      {"Evaluate using Horner's rule. The function f(x)=x^3+4x^2-2x+1 is to be evaluated at f({\\color{blue}3}); "
       "record the values of the synthetic-division row except the last: [ANS] [ANS] [ANS] [ANS]",
       R"j(["1", "7", "19", "58"])j"},
      {"What are the Horner steps for f({\\color{blue}2}) when f(x)=x^3-2x+5 is the polynomial? Give the first "
       "two steps only: [ANS], [ANS], [ANS], [ANS]",
       R"j(["1", "2", "2", "9"])j"},
      {"What are the Horner steps for the derivative of f({\\color{blue}2}) when f(x)=x^3-2x+5 is the polynomial? "
       "[ANS], [ANS], [ANS], [ANS]",
       R"j(["1", "2", "2", "9"])j"},
      {"What are the Horner steps for f({\\color{blue}2}) when f(x)=x^3-2x+5 is the polynomial in base 2? [ANS], "
       "[ANS], [ANS], [ANS]",
       R"j(["1", "2", "2", "9"])j"},
      {"Fill in the Horner steps for f({\\color{blue}-1}) mod 3, where f(x)=3x^2+2x-4 is the given polynomial: "
       "[ANS] [ANS] [ANS]",
       R"j(["3", "-1", "-3"])j"},
  });
}

// The method is the subject here and the polynomial its object, with no verb of evaluation needed
// in "Horner's rule for" or "Horner's scheme on". The point may be written x = 2 or f(-2) in the
// same place. For x^3+1 at 3 the steps are 1, 3, 9, 28; the wrong 27 is what comes out if the
// constant 1 is not added, and the second wrong array repeats the coefficients. With 2x^2+x-1 at
// -2 the values are 2, 1-4=-3, -1+6=5.
TEST(HornerStepsWordings, DecidesOnTheMethodAppliedToThePolynomialAtThePoint) {
  // "Horner's method is applied to f(x)=... at x = 2", "Horner's rule for f(x)=... at f(-2)", with the steps named
  // or bare blanks.
  expect_decided({
      {"Horner's method is applied to f(x)=x^2-3x+4 at x = 2. Steps: [ANS] [ANS] [ANS]",
       R"j(["1", "-1", "2"])j", {R"j(["1", "-1", "3"])j", R"j(["1", "-3", "4"])j"}},
      {"Horner's rule for f(x)=2x^2+x-1 at f({\\color{blue}-2}): give the steps [ANS], [ANS], [ANS]",
       R"j(["2", "-3", "5"])j", {R"j(["2", "-3", "6"])j", R"j(["2", "1", "-1"])j"}},
      {"Horner's scheme on f(x)=x^3+1 at x = 3, all steps please: [ANS] [ANS] [ANS] [ANS]",
       R"j(["1", "3", "9", "28"])j", {R"j(["1", "3", "9", "27"])j", R"j(["1", "0", "0", "1"])j"}},
  });
}

// In several cases the entries are what the changed request calls for, and the verdict is withheld
// all the same. The reversed row is entered as 5, -3, 2, the row modulo 5 as 1, 3, 4, 3 (from 9
// and 28), and the row for the corrected point 3 as 1, 0, 4. The quotient's coefficients 2, -3 are
// entered for the quotient prompt. So these requests are outside what gets decided, whichever
// answer comes with them, and a "fail" would be just as wrong as a "pass".
TEST(HornerStepsWordings, WithdrawsWhereTheMethodIsAppliedToAnotherThingOrPoint) {
  // Two points, the derivative, another base or modulus, another order, the quotient, or a value added.
  expect_withdrawn({
      {"Horner's method is applied to f(x)=x^2-3x+4 at x = 2 and x = 3. Steps: [ANS] [ANS] [ANS]",
       R"j(["1", "-1", "2"])j"},
      {"Horner's method is applied to the derivative of f(x)=x^2-3x+4 at x = 2. Steps: [ANS] [ANS] [ANS]",
       R"j(["1", "-1", "2"])j"},
      {"Horner's method is applied to f(x)=x^2-3x+4 at x = 2 in base 3. Steps: [ANS] [ANS] [ANS]",
       R"j(["1", "-1", "2"])j"},
      {"Horner's rule for f(x)=2x^2+x-1 at f({\\color{blue}-2}): give the steps in reverse order [ANS], [ANS], [ANS]",
       R"j(["5", "-3", "2"])j"},
      {"Horner's rule for f(x)=2x^2+x-1 at f({\\color{blue}-2}): give the last step [ANS], [ANS], [ANS]",
       R"j(["2", "-3", "5"])j"},
      {"Horner's scheme on f(x)=x^3+1 at x = 3 mod 5, all steps please: [ANS] [ANS] [ANS] [ANS]",
       R"j(["1", "3", "4", "3"])j"},
      {"Horner's method was used on f(x)=x^2-3x+4 at x = 2 by mistake; use it at x = 3. Steps: [ANS] [ANS] [ANS]",
       R"j(["1", "0", "4"])j"},
      {"Horner's rule for f(x)=2x^2+x-1 at f({\\color{blue}-2}): give the steps of the quotient [ANS], [ANS]",
       R"j(["2", "-3"])j"},
      {"Horner's rule for f(x)=2x^2+x-1 at f({\\color{blue}-2}) plus 1: give the steps [ANS], [ANS], [ANS]",
       R"j(["2", "-3", "6"])j"},
  });
}

// The polynomial stands alone in the first sentence and the point shows up only in the request, so
// the two have to be joined across the full stop. They belong together through the function's
// name: the f of f(2) is the f just given. x^2+2x-1 at 2 gives 1, 4, 7, and 2x^3-x+3 at -1 gives
// 2, -2, 1, 2. One wrong array is off by 1 at the end and the other is the bare list of
// coefficients, with 0 for skipped powers.
TEST(HornerStepsWordings, DecidesOnThePolynomialGivenThenItsStepsAskedForThePoint) {
  // The polynomial given (after a slip of "let", or written in nested form), then its steps asked for the point.
  expect_decided({
      {"Let f(x)=x^2+2x-1 is written in nested (Horner) form. Give the nested evaluation steps for "
       "f({\\color{blue}2}): [ANS] [ANS] [ANS]",
       R"j(["1", "4", "7"])j", {R"j(["1", "4", "8"])j", R"j(["1", "2", "-1"])j"}},
      {"Let f(x)=2x^3-x+3 is the polynomial. Write the Horner steps for f({\\color{blue}-1}): [ANS], [ANS], "
       "[ANS], [ANS]",
       R"j(["2", "-2", "1", "2"])j", {R"j(["2", "-2", "1", "3"])j", R"j(["2", "0", "-1", "3"])j"}},
      {"f(x)=x^3+3x^2-2 is the given polynomial. List the Horner steps of f({\\color{blue}1}): [ANS] [ANS] [ANS] [ANS]",
       R"j(["1", "4", "4", "2"])j", {R"j(["1", "4", "4", "3"])j", R"j(["1", "3", "0", "-2"])j"}},
  });
}

// The join across the sentences fails if the names differ, as with g(-1) after a polynomial called
// f, or if a second function is defined beside it. Some entries are again worked out for the
// changed task: replacing x by 2x turns x^2+2x-1 into 4x^2+4x-1, whose steps at 2 are 4, 12, 23,
// and the row 1, 4, 4, 2 modulo 3 is 1, 1, 1, 2. "The first two Horner steps" over four blanks
// disagrees with the number of blanks, whatever the entries are.
TEST(HornerStepsWordings, WithdrawsWhereTheStepsForThePointAskForMore) {
  // Two points, a derivative, another function, another count, a value divided, another order, a modulus, or x
  // replaced.
  expect_withdrawn({
      {"Let f(x)=x^2+2x-1 is written in nested (Horner) form. Give the nested evaluation steps for "
       "f({\\color{blue}2}) and f({\\color{blue}3}): [ANS] [ANS] [ANS]",
       R"j(["1", "4", "7"])j"},
      {"Let f(x)=x^2+2x-1 is written in nested (Horner) form. Give the nested evaluation steps for "
       "f'({\\color{blue}2}): [ANS] [ANS] [ANS]",
       R"j(["1", "4", "7"])j"},
      {"Let f(x)=2x^3-x+3 is the polynomial. Write the Horner steps for g({\\color{blue}-1}): [ANS], [ANS], "
       "[ANS], [ANS]",
       R"j(["2", "-2", "1", "2"])j"},
      {"Let f(x)=2x^3-x+3 is the polynomial. Write the first two Horner steps for f({\\color{blue}-1}): [ANS], "
       "[ANS], [ANS], [ANS]",
       R"j(["2", "-2", "1", "2"])j"},
      {"f(x)=x^3+3x^2-2 is the given polynomial. List the Horner steps of f({\\color{blue}1}) divided by 2: [ANS] "
       "[ANS] [ANS] [ANS]",
       R"j(["1", "4", "4", "2"])j"},
      {"Let f(x)=2x^3-x+3 is the polynomial and g(x)=x+1. Write the Horner steps for f({\\color{blue}-1}): [ANS], "
       "[ANS], [ANS], [ANS]",
       R"j(["2", "-2", "1", "2"])j"},
      {"f(x)=x^3+3x^2-2 is the given polynomial. List the Horner steps of f({\\color{blue}1}) in reverse: [ANS] "
       "[ANS] [ANS] [ANS]",
       R"j(["2", "4", "4", "1"])j"},
      {"Let f(x)=x^2+2x-1 is written in nested (Horner) form with x replaced by 2x. Give the nested evaluation "
       "steps for f({\\color{blue}2}): [ANS] [ANS] [ANS]",
       R"j(["4", "12", "23"])j"},
      {"f(x)=x^3+3x^2-2 is the given polynomial. List the Horner steps of f({\\color{blue}1}) mod 3: [ANS] [ANS] "
       "[ANS] [ANS]",
       R"j(["1", "1", "1", "2"])j"},
  });
}

// The point named without "at" ("evaluated as f(4)", "that is we compute
// f(-2)", "at the blue point, f(2)", "used to compute f(-3)", "when
// evaluating f(4)"), the steps named after the point ("f(3) steps:"), the
// blanks before the point and the polynomial after them, intermediate
// expressions, and a step's form in words.
TEST(HornerStepsWordings, DecidesForThePointNamedOtherwiseAndTheStepsAskedAroundIt) {
  // Both wrong arrays after a right one are complete, consistent runs of the scheme, so checking
  // that each step follows from the one before would not catch them. The first uses the point with
  // its sign turned, the second takes the coefficients from the constant up. For 2x^3-x^2+3x+5 at
  // 2 the right values are 2, 3, 9, 23; with -2 they are 2, -5, 13, -21, and from the constant 5,
  // 13, 25, 52. The entries must therefore be tied to this polynomial, this point and this order.
  // In two prompts the blanks come before the polynomial is given.
  expect_decided({
      {"List the Horner steps for evaluating f({\\color{blue}2}): [ANS] [ANS] [ANS] [ANS] where "
       "f(x)=2x^3-x^2+3x+5 is the given polynomial.",
       R"j(["2", "-1+2*2", "3+2*3", "5+2*9"])j",
       {R"j(["2", "-1+-2*2", "3+-2*-5", "5+-2*13"])j",
        R"j(["5", "3+2*5", "-1+2*13", "2+2*25"])j"}},
      {"What are the Horner steps [ANS], [ANS], [ANS], [ANS] for f({\\color{blue}-2}) if f(x)=x^3+4x^2-2x+1 "
       "is the polynomial?",
       R"j(["1", "4+-2*1", "-2+-2*2", "1+-2*-6"])j",
       {R"j(["1", "4+2*1", "-2+2*6", "1+2*10"])j",
        R"j(["1", "-2+-2*1", "4+-2*-4", "1+-2*12"])j"}},
      {"Horner's method: f(x)=3x^3-x+2 is given\n\nf({\\color{blue}3}) steps: [ANS] [ANS] [ANS] [ANS]",
       R"j(["3", "0+3*3", "-1+3*9", "2+3*26"])j",
       {R"j(["3", "0+-3*3", "-1+-3*-9", "2+-3*26"])j",
        R"j(["2", "-1+3*2", "0+3*5", "3+3*15"])j"}},
      {"The polynomial f(x)=2x^2+5x-3 is written in nested form for Horner's method. Give the successive "
       "values obtained when evaluating f({\\color{blue}4}): [ANS], [ANS], [ANS].",
       R"j(["2", "5+4*2", "-3+4*13"])j", {R"j(["2", "5+-4*2", "-3+-4*-3"])j", R"j(["-3", "5+4*-3", "2+4*-7"])j"}},
      {"Horner's rule: f(x)=x^3-2x^2+4 is to be evaluated at the blue point, f({\\color{blue}-1}). "
       "Intermediate values: [ANS] [ANS] [ANS] [ANS]",
       R"j(["1", "-2+-1*1", "0+-1*-3", "4+-1*3"])j",
       {R"j(["1", "-2+1*1", "0+1*-1", "4+1*-1"])j",
        R"j(["4", "0+-1*4", "-2+-1*-4", "1+-1*2"])j"}},
      {"Suppose f(x)=4x^2-3x+2 is to be evaluated as f({\\color{blue}2}) using Horner's rule. Write down the "
       "intermediate expressions: [ANS], [ANS], [ANS]",
       R"j(["4", "-3+2*4", "2+2*5"])j", {R"j(["4", "-3+-2*4", "2+-2*-11"])j", R"j(["2", "-3+2*2", "4+2*1"])j"}},
      {"f(x)=2x^3-5x+1 is evaluated by Horner's method, that is we compute f({\\color{blue}3}). Give each "
       "step: [ANS] [ANS] [ANS] [ANS]",
       R"j(["2", "0+3*2", "-5+3*6", "1+3*13"])j",
       {R"j(["2", "0+-3*2", "-5+-3*-6", "1+-3*13"])j",
        R"j(["1", "-5+3*1", "0+3*-2", "2+3*-6"])j"}},
      {"With Horner's method, f(x)=x^3+3x^2-4x+2 is used to compute f({\\color{blue}-3}). Write the steps: "
       "[ANS], [ANS], [ANS], [ANS]",
       R"j(["1", "3+-3*1", "-4+-3*0", "2+-3*-4"])j",
       {R"j(["1", "3+3*1", "-4+3*6", "2+3*14"])j",
        R"j(["2", "-4+-3*2", "3+-3*-10", "1+-3*33"])j"}},
      {"f(x)=3x^2-2x+1 is given. Evaluate f({\\color{blue}5}) by Horner's rule, writing each step as "
       "coefficient + point * previous value: [ANS] [ANS] [ANS]",
       R"j(["3", "-2+5*3", "1+5*13"])j", {R"j(["3", "-2+-5*3", "1+-5*-17"])j", R"j(["1", "-2+5*1", "3+5*3"])j"}},
  });
}

// Another polynomial (a derivative, a quotient, a multiple), another point or
// two of them, another step form, order or count, or the steps of another
// evaluation.
TEST(HornerStepsWordings, WithdrawsWhereTheseWaysNameAnotherPointPolynomialOrOrder) {
  // The entries are the right arrays of the test before, so only the altered wording can keep them
  // from passing. The step form is an instructive pair: "coefficient - point * previous value" for
  // 3x^2-2x+1 at 5 would give 3, -17, 86 in place of 3, 13, 66, and "point + coefficient *
  // previous value" swaps the roles of two words that are both expected there. Text behind the
  // blanks counts too, as with "is the derivative of the given polynomial" or "times 2". "The
  // other point" refers to a point that the prompt does not give.
  expect_withdrawn({
      {"List the Horner steps for evaluating f({\\color{blue}2}): [ANS] [ANS] [ANS] [ANS] where "
       "f(x)=2x^3-x^2+3x+5 is the derivative of the given polynomial.",
       R"j(["2", "-1+2*2", "3+2*3", "5+2*9"])j"},
      {"What are the Horner steps [ANS], [ANS], [ANS], [ANS] for f({\\color{blue}-2}) if f(x)=x^3+4x^2-2x+1 "
       "is the quotient?",
       R"j(["1", "4+-2*1", "-2+-2*2", "1+-2*-6"])j"},
      {"Horner's method: f(x)=3x^3-x+2 is given\n\nf'({\\color{blue}3}) steps: [ANS] [ANS] [ANS] [ANS]",
       R"j(["3", "0+3*3", "-1+3*9", "2+3*26"])j"},
      {"The polynomial f(x)=2x^2+5x-3 is written in nested form for Horner's method. Give the successive "
       "values obtained when evaluating f({\\color{blue}4}) twice: [ANS], [ANS], [ANS].",
       R"j(["2", "5+4*2", "-3+4*13"])j"},
      {"Horner's rule: f(x)=x^3-2x^2+4 is to be evaluated at the other point, f({\\color{blue}-1}). "
       "Intermediate values: [ANS] [ANS] [ANS] [ANS]",
       R"j(["1", "-2+-1*1", "0+-1*-3", "4+-1*3"])j"},
      {"Horner's rule: f(x)=x^3-2x^2+4 is to be evaluated at the blue point, f({\\color{blue}-1}). "
       "Intermediate values in reverse order: [ANS] [ANS] [ANS] [ANS]",
       R"j(["1", "-2+-1*1", "0+-1*-3", "4+-1*3"])j"},
      {"Suppose f(x)=4x^2-3x+2 is to be evaluated as f({\\color{blue}2}) + 1 using Horner's rule. Write down "
       "the intermediate expressions: [ANS], [ANS], [ANS]",
       R"j(["4", "-3+2*4", "2+2*5"])j"},
      {"Suppose f(x)=4x^2-3x+2 is to be evaluated as f({\\color{blue}2}) using Horner's rule. Write down the "
       "intermediate expressions in decimal: [ANS], [ANS], [ANS]",
       R"j(["4", "-3+2*4", "2+2*5"])j"},
      {"f(x)=2x^3-5x+1 is evaluated by Horner's method, that is we compute f({\\color{blue}3}) divided by 2. "
       "Give each step: [ANS] [ANS] [ANS] [ANS]",
       R"j(["2", "0+3*2", "-5+3*6", "1+3*13"])j"},
      {"f(x)=2x^3-5x+1 is evaluated by Horner's method, that is we compute the derivative at "
       "f({\\color{blue}3}). Give each step: [ANS] [ANS] [ANS] [ANS]",
       R"j(["2", "0+3*2", "-5+3*6", "1+3*13"])j"},
      {"With Horner's method, f(x)=x^3+3x^2-4x+2 is used to compute f({\\color{blue}-3}) and "
       "f({\\color{blue}1}). Write the steps: [ANS], [ANS], [ANS], [ANS]",
       R"j(["1", "3+-3*1", "-4+-3*0", "2+-3*-4"])j"},
      {"f(x)=3x^2-2x+1 is given. Evaluate f({\\color{blue}5}) by Horner's rule, writing each step as "
       "coefficient - point * previous value: [ANS] [ANS] [ANS]",
       R"j(["3", "-2+5*3", "1+5*13"])j"},
      {"f(x)=3x^2-2x+1 is given. Evaluate f({\\color{blue}5}) by Horner's rule, writing each step as point + "
       "coefficient * previous value: [ANS] [ANS] [ANS]",
       R"j(["3", "-2+5*3", "1+5*13"])j"},
      {"What are the Horner steps [ANS], [ANS], [ANS], [ANS] for f({\\color{blue}-2}) if f(x)=x^3+4x^2-2x+1 "
       "is the polynomial divided by 2?",
       R"j(["1", "4+-2*1", "-2+-2*2", "1+-2*-6"])j"},
      {"Suppose f(x)=4x^2-3x+2 is to be evaluated as f({\\color{blue}2}) and f({\\color{blue}1}) using "
       "Horner's rule. Write down the intermediate expressions: [ANS], [ANS], [ANS]",
       R"j(["4", "-3+2*4", "2+2*5"])j"},
      {"What are the Horner steps [ANS], [ANS], [ANS], [ANS] for f({\\color{blue}-2}) if f(x)=x^3+4x^2-2x+1 "
       "is the polynomial and f(x)=x^2 is another?",
       R"j(["1", "4+-2*1", "-2+-2*2", "1+-2*-6"])j"},
      {"List the Horner steps for evaluating f({\\color{blue}2}): [ANS] [ANS] [ANS] [ANS] where "
       "f(x)=2x^3-x^2+3x+5 is the given polynomial times 2.",
       R"j(["2", "-1+2*2", "3+2*3", "5+2*9"])j"},
      {"Horner's method: f(x)=3x^3-x+2 is given\n\nf({\\color{blue}3}) steps backwards: [ANS] [ANS] [ANS] [ANS]",
       R"j(["3", "0+3*3", "-1+3*9", "2+3*26"])j"},
      {"With Horner's method, f(x)=x^3+3x^2-4x+2 is used to compute f({\\color{blue}-3}) squared. Write the "
       "steps: [ANS], [ANS], [ANS], [ANS]",
       R"j(["1", "3+-3*1", "-4+-3*0", "2+-3*-4"])j"},
      {"f(x)=2x^3-5x+1 is evaluated by Horner's method, that is we compute f({\\color{blue}3}). Give each "
       "step but the first: [ANS] [ANS] [ANS] [ANS]",
       R"j(["2", "0+3*2", "-5+3*6", "1+3*13"])j"},
  });
}

// The request is shortened to "f(2)?" or "f(-1) = ?", or the steps are described by what happens
// in them: a number obtained at every stage, numbers that appear or occur in the scheme. The
// singular "the value" is acceptable only because "in each step" multiplies it.
TEST(HornerStepsWordings, DecidesForABarePointOneValueAtEachStepAndTheNumbersThatAppear) {
  // The passing twin uses expressions and the failing twin plain values, so both notations are
  // exercised on the same prompt. A failing row is right up to its last value, which is 1 too
  // high: x^2+4x-3 at 2 gives 1, 6, 9 against an entered 10, and 2x^3-x+1 at -1 gives 2, -2, 1, 0
  // against an entered 1.
  expect_generic({
      // The point asked bare after the polynomial, one value named for each step, and the
      // numbers that appear in the scheme.
      {"Use Horner's method. f(x)=x^2+4x-3 is given; f({\\color{blue}2})? Steps: [ANS] [ANS] [ANS]",
       R"j(["1", "4+2*1", "-3+2*6"])j", "pass"},
      {"Use Horner's method. f(x)=x^2+4x-3 is given; f({\\color{blue}2})? Steps: [ANS] [ANS] [ANS]",
       R"j(["1", "6", "10"])j", "fail"},
      {"Horner's rule: f(x)=2x^3-x+1 is the cubic. f({\\color{blue}-1}) = ? Give the steps [ANS], [ANS], "
       "[ANS], [ANS]",
       R"j(["2", "0+-1*2", "-1+-1*-2", "1+-1*1"])j", "pass"},
      {"Horner's rule: f(x)=2x^3-x+1 is the cubic. f({\\color{blue}-1}) = ? Give the steps [ANS], [ANS], "
       "[ANS], [ANS]",
       R"j(["2", "-2", "1", "1"])j", "fail"},
      {"With Horner's method evaluate f({\\color{blue}3}) where f(x)=x^2-2x+5 is the polynomial, writing "
       "the value you get in each step: [ANS], [ANS], [ANS]",
       R"j(["1", "-2+3*1", "5+3*1"])j", "pass"},
      {"With Horner's method evaluate f({\\color{blue}3}) where f(x)=x^2-2x+5 is the polynomial, writing "
       "the value you get in each step: [ANS], [ANS], [ANS]",
       R"j(["1", "1", "9"])j", "fail"},
      {"f(x)=3x^2+x-2 is evaluated at f({\\color{blue}2}) by Horner's rule. List the number obtained at "
       "every stage: [ANS] [ANS] [ANS]",
       R"j(["3", "1+2*3", "-2+2*7"])j", "pass"},
      {"f(x)=3x^2+x-2 is evaluated at f({\\color{blue}2}) by Horner's rule. List the number obtained at "
       "every stage: [ANS] [ANS] [ANS]",
       R"j(["3", "7", "13"])j", "fail"},
      {"What numbers appear in Horner's scheme for f({\\color{blue}2}) if f(x)=x^3+x^2-4 is the cubic? "
       "[ANS], [ANS], [ANS], [ANS]",
       R"j(["1", "1+2*1", "0+2*3", "-4+2*6"])j", "pass"},
      {"What numbers appear in Horner's scheme for f({\\color{blue}2}) if f(x)=x^3+x^2-4 is the cubic? "
       "[ANS], [ANS], [ANS], [ANS]",
       R"j(["1", "3", "6", "9"])j", "fail"},
      {"f(x)=2x^2-5x+1 is evaluated at f({\\color{blue}4}) by Horner's method. Give the values that occur "
       "in the scheme: [ANS]; [ANS]; [ANS]",
       R"j(["2", "-5+4*2", "1+4*3"])j", "pass"},
      {"f(x)=2x^2-5x+1 is evaluated at f({\\color{blue}4}) by Horner's method. Give the values that occur "
       "in the scheme: [ANS]; [ANS]; [ANS]",
       R"j(["2", "3", "14"])j", "fail"},
  });
}

// The short question and the phrase about appearing numbers leave little text to rely on, so one
// added sign or word is enough to change them. What directly follows the point, and what directly
// follows "numbers" or "step", has to be checked.
TEST(HornerStepsWordings, WithdrawsWhereTheBarePointOrTheValuesAppearingAreOthers) {
  // Everything here rests on 2x^2+x-1 at 3, whose steps are 2, 7, 20. "f(3)=0?" asks about a root
  // and "f(3)^2?" about 400. "The number you add in each step" is not the running value, though it
  // differs from the accepted "the value you get in each step" by one verb. "Which coefficients
  // appear" would be 2, 1, -1, and the middle row holds the products 6 and 21.
  expect_withdrawn({
      // Another function of the point, one step, a step's index or another row.
      {"Use Horner's method. f(x)=2x^2+x-1 is given; f'({\\color{blue}3})? steps [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Use Horner's method. f(x)=2x^2+x-1 is given; f({\\color{blue}3})? f(4)? steps [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Use Horner's method. f(x)=2x^2+x-1 is given; f({\\color{blue}3})=0? steps [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Use Horner's method. f(x)=2x^2+x-1 is given; f({\\color{blue}3})^2? steps [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"With Horner's rule compute f({\\color{blue}3}) when f(x)=2x^2+x-1 is the function. Write the number "
       "you get in the last step: [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"With Horner's rule compute f({\\color{blue}3}) when f(x)=2x^2+x-1 is the function. Write the number "
       "you get in each step except the first: [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"With Horner's rule compute f({\\color{blue}3}) when f(x)=2x^2+x-1 is the function. Write the number "
       "you add in each step: [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"With Horner's rule compute f({\\color{blue}3}) when f(x)=2x^2+x-1 is the function. Write the number "
       "of each step: [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Which numbers appear twice in the Horner scheme for f({\\color{blue}3}) if f(x)=2x^2+x-1 is the "
       "quadratic? [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Which coefficients appear in the Horner scheme for f({\\color{blue}3}) if f(x)=2x^2+x-1 is the "
       "quadratic? [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Which numbers appear in the middle row of the Horner scheme for f({\\color{blue}3}) if "
       "f(x)=2x^2+x-1 is the quadratic? [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Which numbers appear in the Horner scheme for f({\\color{blue}3}) if f(x)=2x^2+x-1 is the "
       "quadratic, in reverse order? [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Which numbers appear in the Horner scheme for f({\\color{blue}3}) if f(x)=2x^2+x-1 is the quotient? "
       "[ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Which numbers appear most in the Horner scheme for f({\\color{blue}3}) if f(x)=2x^2+x-1 is the "
       "quadratic? [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
  });
}

// The method can be the subject of "gives which values?", with the question word near the end and
// the blanks after it. "As you go" only describes when the steps are written down and adds no
// condition.
TEST(HornerStepsWordings, DecidesWhereTheMethodGivesTheValuesOrTheyAreWrittenAsOneGoes) {
  // x^2+3x-5 at 2 gives 1, 5 and -5+2*5=5, so the two last values are equal and the entered 6 is
  // wrong. 2x^2-x+4 at 3 gives 2, 5, 19 against an entered 20. The point may be introduced twice
  // over, "at the point f(3)", without counting as two points.
  expect_generic({
      // The method giving the values, and the steps written as one goes.
      {"Horner's rule for f(x)=x^2+3x-5 at x = 2 gives which values? [ANS], [ANS], [ANS]",
       R"j(["1", "3+2*1", "-5+2*5"])j", "pass"},
      {"Horner's rule for f(x)=x^2+3x-5 at x = 2 gives which values? [ANS], [ANS], [ANS]",
       R"j(["1", "5", "6"])j", "fail"},
      {"Evaluate f(x)=2x^2-x+4 at the point f({\\color{blue}3}) with Horner's method, writing out each step "
       "as you go: [ANS]; [ANS]; [ANS]",
       R"j(["2", "-1+3*2", "4+3*5"])j", "pass"},
      {"Evaluate f(x)=2x^2-x+4 at the point f({\\color{blue}3}) with Horner's method, writing out each step "
       "as you go: [ANS]; [ANS]; [ANS]",
       R"j(["2", "5", "20"])j", "fail"},
  });
}

// "Gives which" is followed by a noun that settles the task, and the singular "value" already asks
// for something else than "values". The words around "as you go" matter as well, since they may
// act on the steps.
TEST(HornerStepsWordings, WithdrawsWhereTheMethodGivesOtherValues) {
  // For 2x^2+x-1 at 3 the single value is 20, so three blanks cannot be filled from "which
  // value?". The prompt that says "gives 44" states a result that does not fit the polynomial and
  // then asks. Squared steps would be 4, 49, 400 and doubled ones 4, 14, 40. "Never gives" has all
  // the accepted words plus a negation.
  expect_withdrawn({
      // One value, other numbers, another order or form of the steps.
      {"Horner's method for f(x)=2x^2+x-1 at x = 3 gives which value? [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Horner's method for f(x)=2x^2+x-1 at x = 3 gives which sequence of coefficients? [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Horner's method for f(x)=2x^2+x-1 at x = 3 gives 44. Which sequence of values? [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Horner's method for f(x)=2x^2+x-1 at x = 3 gives which sequence of values in reverse? [ANS], [ANS], "
       "[ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Horner's method for f(x)=2x^2+x-1 at x = 3 gives which sequence of values, squared? [ANS], [ANS], "
       "[ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Horner's method for f(x)=2x^2+x-1 at x = 3 never gives which sequence of values? [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Evaluate the polynomial f(x)=2x^2+x-1 at the point f({\\color{blue}3}) with Horner's rule, writing "
       "down each step doubled as you go: [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Evaluate the polynomial f(x)=2x^2+x-1 at the point f({\\color{blue}3}) with Horner's rule, writing "
       "down each step as you go backwards: [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Evaluate the polynomial f(x)=2x^2+x-1 at the point f({\\color{blue}3}) with Horner's rule, writing "
       "down each coefficient as you go: [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
  });
}

// "In" and "for" are weaker signs of a point than "at", so in these prompts they come with "x ="
// before the number. The comma form "f(x)=..., x = 3" has no preposition, and the equation alone
// marks the point.
TEST(HornerStepsWordings, DecidesForThePointAfterInOrForAndAfterTheBarePolynomial) {
  // x^2-3x+4 at 2 gives 1, -1, 2, with 3 as the wrong ending. 2x^3+x-1 at -1 gives 2, -2, 3, -4,
  // where the twin's -3 has the right sign but is 1 off. x^3-4x^2+1 at 3 gives 1, -1, -3, -8. In
  // "f(2) of f(x)=3x^2+2x-5" the name f occurs twice but means one function, and the steps are 3,
  // 8, 11.
  expect_generic({
      // The point after "in" or "for", the point's value "of" the polynomial, and the
      // point after the polynomial in a note's shorthand.
      {"Using Horner's method evaluate f(x)=x^2-3x+4 in x = 2. Give all steps: [ANS], [ANS], [ANS]",
       R"j(["1", "-3+2*1", "4+2*-1"])j", "pass"},
      {"Using Horner's method evaluate f(x)=x^2-3x+4 in x = 2. Give all steps: [ANS], [ANS], [ANS]",
       R"j(["1", "-1", "3"])j", "fail"},
      {"Use Horner's rule to evaluate f(x)=2x^3+x-1 for x = -1. Steps: [ANS] [ANS] [ANS] [ANS]",
       R"j(["2", "0+-1*2", "1+-1*-2", "-1+-1*3"])j", "pass"},
      {"Use Horner's rule to evaluate f(x)=2x^3+x-1 for x = -1. Steps: [ANS] [ANS] [ANS] [ANS]",
       R"j(["2", "-2", "3", "-3"])j", "fail"},
      {"With Horner's scheme compute f({\\color{blue}2}) of f(x)=3x^2+2x-5. The steps are: [ANS], [ANS], "
       "[ANS]",
       R"j(["3", "2+2*3", "-5+2*8"])j", "pass"},
      {"With Horner's scheme compute f({\\color{blue}2}) of f(x)=3x^2+2x-5. The steps are: [ANS], [ANS], "
       "[ANS]",
       R"j(["3", "8", "12"])j", "fail"},
      {"Horner's method: f(x)=x^3-4x^2+1, x = 3. Steps: [ANS], [ANS], [ANS], [ANS]",
       R"j(["1", "-4+3*1", "0+3*-1", "1+3*-3"])j", "pass"},
      {"Horner's method: f(x)=x^3-4x^2+1, x = 3. Steps: [ANS], [ANS], [ANS], [ANS]",
       R"j(["1", "-1", "-3", "-7"])j", "fail"},
  });
}

// After a bare comma or a weak preposition the point must end where the number ends. If "x = 3/2"
// or "x = 3 + 1" were cut off after the 3, the entries for 3 would pass for a different point.
TEST(HornerStepsWordings, WithdrawsWhereThePointAfterInForOrTheBarePolynomialSaysMore) {
  // The steps of 2x^2+x-1 are 2, 7, 20 at 3, but 2, 4, 5 at 3/2 and 2, 9, 35 at 4. "x > 3" names
  // no point at all, and g(3) or f'(3) belongs to another function. A factor in front of the
  // definition counts too: if 2f(x) is 2x^2+x-1, then f has half of each coefficient. "For x = 3
  // and for x = 3" repeats the same point and is withdrawn like a second one.
  expect_withdrawn({
      // A second point, a condition, another function or polynomial, another order.
      {"Using Horner method evaluate f(x)=2x^2+x-1 in x = 3 and x = 2. Give all step: [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Using Horner method evaluate f(x)=2x^2+x-1 for x = 3 and f(x)=x^2 for x = 2. Give all step: [ANS], "
       "[ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Using Horner method evaluate f(x)=2x^2+x-1 in x = 3 twice. Give all step: [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Using Horner method evaluate f(x)=2x^2+x-1 for x = 3 and for x = 3. Give all step: [ANS], [ANS], "
       "[ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"By Horner's scheme compute f({\\color{blue}3}) of the derivative f(x)=2x^2+x-1. The steps are: "
       "[ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"By Horner's scheme compute f({\\color{blue}3}) of f(x)=2x^2+x-1 squared. The steps are: [ANS], "
       "[ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"By Horner's scheme compute f({\\color{blue}3}) of 2f(x)=2x^2+x-1. The steps are: [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Horner's method: f(x)=2x^2+x-1, x = 3, x = 2. Steps: [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Horner's method: f(x)=2x^2+x-1, x > 3. Steps: [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Horner's method: f(x)=2x^2+x-1, x = 3 twice. Steps: [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Horner's method: f(x)=2x^2+x-1, g(3). Steps: [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Horner's method: f(x)=2x^2+x-1, x = 3/2. Steps: [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Horner's method: f(x)=2x^2+x-1, x = 3 is a root. Steps: [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Horner's method: f(x)=2x^2+x-1, x = 3 + 1. Steps: [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Horner's method: f(x)=2x^2+x-1, x = 3. Steps backwards: [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Horner's method: f(x)=2x^2+x-1, f'(3). Steps: [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
  });
}

// The method, the point and the polynomial are three parts whose order is free, as long as each
// occurs once and nothing is attached to it. "If f(x)=..." may close the sentence with no verb
// after the polynomial.
TEST(HornerStepsWordings, DecidesWhereTheMethodThePointAndThePolynomialStandInOtherOrders) {
  // x^2-x-4 at 3 gives 1, 2, 2 and the wrong row ends in 3. For 2x^3-x+3 at -1 the values are 2,
  // -2, 1, 2, for x^2+4x-1 at 2 they are 1, 6, 11, and for 3x^2-2x+1 at -2 they are 3, -8, 17. The
  // failing rows are again 1 too high at the end and right before it.
  expect_generic({
      // The method between the point and the polynomial, the polynomial named first, or
      // the method before both.
      {"Evaluate f({\\color{blue}3}) using Horner's rule if f(x)=x^2-x-4. Steps: [ANS] [ANS] [ANS]",
       R"j(["1", "-1+3*1", "-4+3*2"])j", "pass"},
      {"Evaluate f({\\color{blue}3}) using Horner's rule if f(x)=x^2-x-4. Steps: [ANS] [ANS] [ANS]",
       R"j(["1", "2", "3"])j", "fail"},
      {"For f(x)=2x^3-x+3 evaluate f({\\color{blue}-1}) with Horner's method and give all steps: [ANS], "
       "[ANS], [ANS], [ANS]",
       R"j(["2", "0+-1*2", "-1+-1*-2", "3+-1*1"])j", "pass"},
      {"For f(x)=2x^3-x+3 evaluate f({\\color{blue}-1}) with Horner's method and give all steps: [ANS], "
       "[ANS], [ANS], [ANS]",
       R"j(["2", "-2", "1", "3"])j", "fail"},
      {"By Horner's scheme, f(x)=x^2+4x-1 at x = 2: list the steps [ANS], [ANS], [ANS]",
       R"j(["1", "4+2*1", "-1+2*6"])j", "pass"},
      {"By Horner's scheme, f(x)=x^2+4x-1 at x = 2: list the steps [ANS], [ANS], [ANS]",
       R"j(["1", "6", "12"])j", "fail"},
      {"Evaluate by Horner's method f(x)=3x^2-2x+1 at x = -2 and give the steps: [ANS], [ANS], [ANS]",
       R"j(["3", "-2+-2*3", "1+-2*-8"])j", "pass"},
      {"Evaluate by Horner's method f(x)=3x^2-2x+1 at x = -2 and give the steps: [ANS], [ANS], [ANS]",
       R"j(["3", "-8", "18"])j", "fail"},
  });
}

// Free order makes it easier for an extra piece to slip between the parts, so each gap gets its
// own case: before the point, behind the point, behind the polynomial, and between the polynomial
// and the point.
TEST(HornerStepsWordings, WithdrawsWhereTheseOrdersNameAnotherPointPolynomialOrValue) {
  // With f(3)=20, "2f(3)" asks for 40 and "f(3) - 1" for 19. "At x = 3 is 20" states the true
  // value and is still expected to be withdrawn, so a claim about the result is not weighed for
  // its truth. "Near x = 3" replaces the one word that ties the point to the polynomial. In the
  // first case the polynomial is called a derivative only after it has been written out.
  expect_withdrawn({
      // Another function, point or polynomial, a second point, a value said, another order.
      {"Evaluate f({\\color{blue}3}) using Horner's method if f(x)=2x^2+x-1 is the derivative. Steps: [ANS] "
       "[ANS] [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Evaluate f({\\color{blue}3}) using Horner's method if f(x)=2x^2+x-1 and g(x)=x. Steps: [ANS] [ANS] "
       "[ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Evaluate f({\\color{blue}3}) using Horner's method if f(x)=2x^2+x-1 plus 1. Steps: [ANS] [ANS] [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"For f(x)=2x^2+x-1 evaluate f({\\color{blue}3}) and f(2) with Horner's method and give all steps: "
       "[ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"For f(x)=2x^2+x-1 evaluate f'({\\color{blue}3}) with Horner's method and give all steps: [ANS], "
       "[ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"For f(x)=2x^2+x-1 evaluate f({\\color{blue}3}) - 1 with Horner's method and give all steps: [ANS], "
       "[ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"For f(x)=2x^2+x-1 and g(x)=x evaluate f({\\color{blue}3}) with Horner's method and give all steps: "
       "[ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"For f(x)=2x^2+x-1 evaluate 2f({\\color{blue}3}) with Horner's method and give all steps: [ANS], "
       "[ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"By Horner's method, f(x)=2x^2+x-1 at x = 3 and x = 4: list the steps [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"By Horner's method, f(x)=2x^2+x-1 at x = 3 is 20: list the steps [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"By Horner's method, f(x)=2x^2+x-1 divided by 2 at x = 3: list the steps [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"By Horner's method, f(x)=2x^2+x-1 near x = 3: list the steps [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Evaluate by Horner's method f(x)=2x^2+x-1 at x = 3 twice and give the steps: [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Evaluate by Horner's method f(x)=2x^2+x-1 at x = 3 and give the steps in reverse: [ANS], [ANS], "
       "[ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Evaluate by Horner's method the derivative f(x)=2x^2+x-1 at x = 3 and give the steps: [ANS], [ANS], "
       "[ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
  });
}

// The steps are named first and the polynomial with its point comes as their object, so the
// request and the statement share one sentence. The third prompt has "on" for the polynomial and
// "with x =" for the point.
TEST(HornerStepsWordings, DecidesOnThePolynomialAndItsPointAfterTheStepsNamed) {
  // x^2+5x-2 at 1 gives 1, 6, 4, x^3+2x-5 at 2 gives 1, 2, 6, 7, and 3x^2-x+1 at 2 gives 3, 5, 11.
  // Each failing row has its last value raised by 1. In the middle pair "evaluating" follows
  // "steps of Horner's rule for" and adds nothing to the task.
  expect_generic({
      // After the steps named: the polynomial and its point, perhaps while evaluating.
      {"What are the Horner steps for f(x)=x^2+5x-2 at x = 1? [ANS], [ANS], [ANS]",
       R"j(["1", "5+1*1", "-2+1*6"])j", "pass"},
      {"What are the Horner steps for f(x)=x^2+5x-2 at x = 1? [ANS], [ANS], [ANS]",
       R"j(["1", "6", "5"])j", "fail"},
      {"Give the steps of Horner's rule for evaluating f(x)=3x^2-x+1 at f({\\color{blue}2}): [ANS] [ANS] "
       "[ANS]",
       R"j(["3", "-1+2*3", "1+2*5"])j", "pass"},
      {"Give the steps of Horner's rule for evaluating f(x)=3x^2-x+1 at f({\\color{blue}2}): [ANS] [ANS] "
       "[ANS]",
       R"j(["3", "5", "12"])j", "fail"},
      {"Horner's method on f(x)=x^3+2x-5 with x = 2. Intermediate values: [ANS], [ANS], [ANS], [ANS]",
       R"j(["1", "0+2*1", "2+2*2", "-5+2*6"])j", "pass"},
      {"Horner's method on f(x)=x^3+2x-5 with x = 2. Intermediate values: [ANS], [ANS], [ANS], [ANS]",
       R"j(["1", "2", "6", "8"])j", "fail"},
  });
}

// A number behind the polynomial is not yet a point. The 3 in "with 3 steps" equals the point used
// in the entries and also the number of blanks, so a reader that took it for the point would find
// everything in agreement and pass.
TEST(HornerStepsWordings, WithdrawsWhereACountOrASecondPointStandsForThePoint) {
  // "In 3 steps", "for 3 values" and even the bare "for 3" lack the "x =" or the f( ) that marks a
  // point after these words. The later cases do have x = 3 and add to it: replaced by 4, the steps
  // would be 2, 9, 35 and not 2, 7, 20. "The derivative of" stands between the named steps and the
  // polynomial, so what they are steps of has to be read as well.
  expect_withdrawn({
      // A count that is no point, a second point, another function or what follows the point.
      {"Horner's method on f(x)=2x^2+x-1 with 3 steps: [ANS] [ANS] [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Evaluate f(x)=2x^2+x-1 in 3 steps with Horner's method: [ANS] [ANS] [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Use Horner's rule to evaluate f(x)=2x^2+x-1 for 3 values. Steps: [ANS] [ANS] [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Use Horner's rule to evaluate f(x)=2x^2+x-1 for 3. Steps: [ANS] [ANS] [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"What are the Horner steps for f(x)=2x^2+x-1 at x = 3 and the quotient? [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"What are the Horner steps for f(x)=2x^2+x-1 at x = 3 divided by 2? [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Give the steps of Horner's method for evaluating f(x)=2x^2+x-1 at f({\\color{blue}3}) twice: [ANS] "
       "[ANS] [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Using Horner's method, what values do you get when evaluating f(x)=2x^2+x-1 at x = 3 and x = 4? "
       "[ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Horner's method on f(x)=2x^2+x-1 with x = 3 replaced by 4. Intermediate values: [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Horner's method on f(x)=2x^2+x-1 with x = 3 in binary. Intermediate values: [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"What are the Horner steps for the derivative of f(x)=2x^2+x-1 at x = 3? [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"What are the Horner steps for f(x)=2x^2+x-1 at x = 3, x = 4? [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
  });
}

// The plural after "each" is a slip of grammar with only one sensible reading. Admitting it must
// not loosen what may follow the noun.
TEST(HornerStepsWordings, DecidesOnALearnersEachSteps) {
  // x^2-4x+1 at 3 gives 1, -4+3=-1 and 1-3=-2. The failing row repeats -1 in the last place, which
  // is 1 too high, and not a sign error of the step before.
  expect_generic({
      // A learner's "each steps".
      {"Evaluate f(x)=x^2-4x+1 at x = 3 by Horner's method, write each steps: [ANS], [ANS], [ANS]",
       R"j(["1", "-4+3*1", "1+3*-1"])j", "pass"},
      {"Evaluate f(x)=x^2-4x+1 at x = 3 by Horner's method, write each steps: [ANS], [ANS], [ANS]",
       R"j(["1", "-1", "-1"])j", "fail"},
  });
}

// Because "each steps" is accepted as it stands, the word right behind it needs the same care as
// after "each step". These cases keep the slip and change what is asked of the steps.
TEST(HornerStepsWordings, WithdrawsWhereEachStepsAsksOtherValues) {
  // For 2x^2+x-1 at 3, "but the last" leaves 2 and 7 for three blanks, "reversed" asks for 20, 7,
  // 2, and "each steps coefficient" would be 2, 1, -1. "Twice" calls for more entries than there
  // are blanks. The entered row 2, 7, 20 is right for none of them.
  expect_withdrawn({
      // The steps twice, other numbers, fewer or reversed.
      {"Evaluate f(x)=2x^2+x-1 at x = 3 by Horner method, write each steps twice: [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Evaluate f(x)=2x^2+x-1 at x = 3 by Horner method, write each steps coefficient: [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Evaluate f(x)=2x^2+x-1 at x = 3 by Horner method, write each steps but the last: [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Evaluate f(x)=2x^2+x-1 at x = 3 by Horner method, write each values reversed: [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
  });
}

// Laid across, the labels and the blanks are in different rows, so a blank gets its step number
// from its column. The row of dashes between them is table markup and holds no content.
TEST(HornerStepsWordings, DecidesOnATableOfTheStepsLaidAcross) {
  // The cells "step" and "value" head their rows and are not columns of data, which leaves the
  // numbers 1, 2, 3 over three blanks. x^2-2x+3 at 2 gives 1, -2+2=0 and 3+0=3, and the failing
  // row ends in 4.
  expect_generic({
      // A table of the steps laid across: the step numbers over their values.
      {"Use Horner's method on f(x)=x^2-2x+3 at x = 2, and fill in the table:\n| step | 1 | 2 | 3 "
       "|\n|---|---|---|---|\n| value | [ANS] | [ANS] | [ANS] |",
       R"j(["1", "-2+2*1", "3+2*0"])j", "pass"},
      {"Use Horner's method on f(x)=x^2-2x+3 at x = 2, and fill in the table:\n| step | 1 | 2 | 3 "
       "|\n|---|---|---|---|\n| value | [ANS] | [ANS] | [ANS] |",
       R"j(["1", "0", "4"])j", "fail"},
  });
}

// Both the numbers in the top row and the word heading the blanks' row have to fit. One of them
// alone is not enough, since a table with proper step numbers may still ask for something else in
// the row below.
TEST(HornerStepsWordings, WithdrawsWhereTheTableAcrossNamesOtherStepsOrRows) {
  // The columns 3, 2, 1 ask for 20, 7, 2, and the columns 2, 3, 4 do not start at the first step.
  // A row headed "product" would hold the products, such as 3*2=6 and 3*7=21. The added second row
  // doubles the blanks to six, more than a quadratic has steps. In the last table the numbers 1,
  // 2, 3 are called coefficients, and those of 2x^2+x-1 are 2, 1, -1.
  expect_withdrawn({
      // Steps out of order or not from the first, another row, or a second row.
      {"Using Horner's method on f(x)=2x^2+x-1 at x = 3, fill in the table:\n| step | 3 | 2 | 1 "
       "|\n|---|---|---|---|\n| value | [ANS] | [ANS] | [ANS] |",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Using Horner's method on f(x)=2x^2+x-1 at x = 3, fill in the table:\n| step | 2 | 3 | 4 "
       "|\n|---|---|---|---|\n| value | [ANS] | [ANS] | [ANS] |",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Using Horner's method on f(x)=2x^2+x-1 at x = 3, fill in the table:\n| step | 1 | 3 | 2 "
       "|\n|---|---|---|---|\n| value | [ANS] | [ANS] | [ANS] |",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Using Horner's method on f(x)=2x^2+x-1 at x = 3, fill in the table:\n| step | 1 | 2 | 3 "
       "|\n|---|---|---|---|\n| product | [ANS] | [ANS] | [ANS] |",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Using Horner's method on f(x)=2x^2+x-1 at x = 3, fill in the table:\n| step | 1 | 2 | 3 "
       "|\n|---|---|---|---|\n| value | [ANS] | [ANS] | [ANS] |\n| product | [ANS] | [ANS] | [ANS] |",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Using Horner's method on f(x)=2x^2+x-1 at x = 3, fill in the table:\n| coefficient | 1 | 2 | 3 "
       "|\n|---|---|---|---|\n| value | [ANS] | [ANS] | [ANS] |",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
  });
}

// "By means of" is another way of saying "using" and comes before the method's name. The rest of
// the prompt follows the ordinary pattern of an evaluation at x = 4 with the steps named.
TEST(HornerStepsWordings, DecidesWhereTheMethodIsNamedByMeansOf) {
  // x^2-3x+5 at 4 gives 1, -3+4=1 and 5+4=9. The first two values are equal, so a row can hold a
  // repeated number and still be right; the failing one ends in 10.
  expect_generic({
      // The method named with "by means of".
      {"By means of Horner's rule, evaluate f(x)=x^2-3x+5 at x = 4. Steps: [ANS], [ANS], [ANS]",
       R"j(["1", "-3+4*1", "5+4*1"])j", "pass"},
      {"By means of Horner's rule, evaluate f(x)=x^2-3x+5 at x = 4. Steps: [ANS], [ANS], [ANS]",
       R"j(["1", "1", "10"])j", "fail"},
  });
}

// The phrase itself is harmless, so the cases change the task around it. One changes the phrase:
// "By no means use" shares its words with the accepted opening and says the opposite.
TEST(HornerStepsWordings, WithdrawsWhereByMeansOfComesWithAnotherTask) {
  // At x = 1 the steps of 2x^2+x-1 would be 2, 3, 2, so a second point calls for a second row.
  // "Last first" stands between the word "Steps" and the colon, and would turn the entered 2, 7,
  // 20 round. The derivative case calls the printed polynomial a derivative without saying of
  // what.
  expect_withdrawn({
      // A second point, another function, the method refused, another order.
      {"By means of Horner's scheme, evaluate f(x)=2x^2+x-1 at x = 3 and x = 1. Steps: [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"By means of Horner's scheme, evaluate the derivative f(x)=2x^2+x-1 at x = 3. Steps: [ANS], [ANS], "
       "[ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"By no means use Horner's scheme: evaluate f(x)=2x^2+x-1 at x = 3. Steps: [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"By means of Horner's scheme, evaluate f(x)=2x^2+x-1 at x = 3. Steps, last first: [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
  });
}

// Two layouts are covered: short labelled fields ending in full stops, and a passive sentence in
// which f(-1) is what gets evaluated. In the fields the labels "Polynomial" and "Point" do the
// work that verbs do elsewhere.
TEST(HornerStepsWordings, DecidesOnThePolynomialAndPointAsFieldsOrThePointsValueComputedForIt) {
  // x^2+2x-3 at 2 gives 1, 4, 5, against an entered 6. 2x^3+x^2-4 at -1 gives 2, 1-2=-1, 0+1=1 and
  // -4-1=-5; its failing row ends in -4, which is the constant taken over without the product.
  expect_generic({
      // The polynomial and the point as fields, or the point's value said computed for it.
      {"Horner's method. Polynomial: f(x)=x^2+2x-3. Point: x = 2. Steps: [ANS], [ANS], [ANS]",
       R"j(["1", "2+2*1", "-3+2*4"])j", "pass"},
      {"Horner's method. Polynomial: f(x)=x^2+2x-3. Point: x = 2. Steps: [ANS], [ANS], [ANS]",
       R"j(["1", "4", "6"])j", "fail"},
      {"With Horner's rule, f({\\color{blue}-1}) is evaluated for f(x)=2x^3+x^2-4. Give the steps: [ANS], "
       "[ANS], [ANS], [ANS]",
       R"j(["2", "1+-1*2", "0+-1*-1", "-4+-1*1"])j", "pass"},
      {"With Horner's rule, f({\\color{blue}-1}) is evaluated for f(x)=2x^3+x^2-4. Give the steps: [ANS], "
       "[ANS], [ANS], [ANS]",
       R"j(["2", "-1", "1", "-4"])j", "fail"},
  });
}

// A field is only as good as its label and its full content. "Quotient" in place of "Polynomial",
// or "Derivative point" in place of "Point", changes the object although the formula behind it is
// the same.
TEST(HornerStepsWordings, WithdrawsWhereTheFieldsOrTheComputedValueSaySomethingElse) {
  // "x = 3 + 1" would move the point to 4 and the steps from 2, 7, 20 to 2, 9, 35. "x > 3" is a
  // condition and no point. In the passive sentences a single word in the middle is decisive: "is
  // not computed" denies the evaluation, and "is computed twice" asks for something beyond one
  // run. A g(x)=x beside the polynomial leaves open which of the two is meant.
  expect_withdrawn({
      // A second point, a condition, another object, another order, a negation.
      {"Horner's method. Polynomial: f(x)=2x^2+x-1. Point: x = 3, x = 4. Steps: [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Horner's method. Polynomial: f(x)=2x^2+x-1. Point: x > 3. Steps: [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Horner's method. Polynomial: f(x)=2x^2+x-1. Derivative point: x = 3. Steps: [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Horner's method. Polynomial: f(x)=2x^2+x-1. Point: x = 3. Steps backwards: [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Horner's method. Quotient: f(x)=2x^2+x-1. Point: x = 3. Steps: [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Horner's method. Polynomial: f(x)=2x^2+x-1. Point: x = 3 + 1. Steps: [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Using Horner's method, f({\\color{blue}3}) is computed for f(x)=2x^2+x-1 and g(x)=x. Write the "
       "steps: [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Using Horner's method, f({\\color{blue}3}) is computed for the derivative f(x)=2x^2+x-1. Write the "
       "steps: [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Using Horner's method, f({\\color{blue}3}) is not computed for f(x)=2x^2+x-1. Write the steps: "
       "[ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Using Horner's method, f({\\color{blue}3}) is computed twice for f(x)=2x^2+x-1. Write the steps: "
       "[ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
  });
}

// The polynomial can be set up in one sentence and used in the next, asked about through "what is
// f(-2)", or paired with its point by "and". Writing it in nested form first does not alter the
// steps, because that form is what the scheme evaluates.
TEST(HornerStepsWordings, DecidesOnThePolynomialLetThePointAskedForItOrBothGivenTogether) {
  // x^2-5x+2 at 3 gives 1, -2, -4, x^3+x-4 at -2 gives 1, -2, 5, -14, and 2x^2+3x-1 at 1 gives 2,
  // 5, 4. At -2 the square x^2+4x+4 gives 1, 2, 0. A failing row ends 1 higher, so its last entry
  // is -3, -13, 5 or 1. In "evaluate it at x = -2" the pronoun stands for the polynomial.
  expect_generic({
      // The polynomial let or considered, the point's value asked for it, the two given
      // together, or the nested form written and evaluated.
      {"Let f(x)=x^2-5x+2. Use Horner's method to evaluate f({\\color{blue}3}). Steps: [ANS], [ANS], [ANS]",
       R"j(["1", "-5+3*1", "2+3*-2"])j", "pass"},
      {"Let f(x)=x^2-5x+2. Use Horner's method to evaluate f({\\color{blue}3}). Steps: [ANS], [ANS], [ANS]",
       R"j(["1", "-2", "-3"])j", "fail"},
      {"Horner's rule: what is f({\\color{blue}-2}) for f(x)=x^3+x-4? Give the intermediate steps: [ANS], "
       "[ANS], [ANS], [ANS]",
       R"j(["1", "0+-2*1", "1+-2*-2", "-4+-2*5"])j", "pass"},
      {"Horner's rule: what is f({\\color{blue}-2}) for f(x)=x^3+x-4? Give the intermediate steps: [ANS], "
       "[ANS], [ANS], [ANS]",
       R"j(["1", "-2", "5", "-13"])j", "fail"},
      {"Horner's method with f(x)=2x^2+3x-1 and x = 1: intermediate values? [ANS], [ANS], [ANS]",
       R"j(["2", "3+1*2", "-1+1*5"])j", "pass"},
      {"Horner's method with f(x)=2x^2+3x-1 and x = 1: intermediate values? [ANS], [ANS], [ANS]",
       R"j(["2", "5", "5"])j", "fail"},
      {"Write f(x)=x^2+4x+4 in nested form and evaluate it at x = -2 with Horner's method. Steps: [ANS], "
       "[ANS], [ANS]",
       R"j(["1", "4+-2*1", "4+-2*2"])j", "pass"},
      {"Write f(x)=x^2+4x+4 in nested form and evaluate it at x = -2 with Horner's method. Steps: [ANS], "
       "[ANS], [ANS]",
       R"j(["1", "2", "1"])j", "fail"},
  });
}

// "And" is accepted between a polynomial and one point, so what stands on its right has to be
// looked at closely: a further point, a condition or another function's value joins in just the
// same way.
TEST(HornerStepsWordings, WithdrawsWhereTheseNameAnotherFunctionPointOrForm) {
  // Over the integers modulo 5 the steps 2, 7, 20 would become 2, 2, 0. "f(3) - f(2)" is 20-9=11,
  // a difference and not one evaluation. "Differentiate it" stands where "evaluate it" is
  // accepted, and "expanded form" where "nested form" is. These pairs differ in one word, so the
  // verb and the name of the form cannot be treated as filler.
  expect_withdrawn({
      // A second function or point, a condition, another form, more done to the value.
      {"Let f(x)=2x^2+x-1 and g(x)=x. Use Horner's method to evaluate f({\\color{blue}3}). Steps: [ANS], "
       "[ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Let f(x)=2x^2+x-1 be the derivative of p(x). Use Horner's method to evaluate f({\\color{blue}3}). "
       "Steps: [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Consider f(x)=2x^2+x-1. Use Horner's method to evaluate f({\\color{blue}3}) - f(2). Steps: [ANS], "
       "[ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Consider f(x)=2x^2+x-1 over the integers mod 5. Use Horner's method to evaluate "
       "f({\\color{blue}3}). Steps: [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Horner's method: what is f({\\color{blue}3}) for f(x)=2x^2+x-1 and f(x)=x^2? Give the intermediate "
       "steps: [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Horner's method: what is f({\\color{blue}3}) - 1 for f(x)=2x^2+x-1? Give the intermediate steps: "
       "[ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Horner's method: what is f({\\color{blue}3}) for f(x)=2x^2+x-1 divided by 2? Give the intermediate "
       "steps: [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Horner's method with f(x)=2x^2+x-1 and x = 3 and x = 4: intermediate values? [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Horner's method with f(x)=2x^2+x-1 and x > 3: intermediate values? [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Horner's method with f(x)=2x^2+x-1 and g(3): intermediate values? [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Horner's method with f(x)=2x^2+x-1 and x = 3: intermediate values in reverse? [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Write f(x)=2x^2+x-1 in nested form and evaluate it at x = 3 twice with Horner's method. Steps: "
       "[ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Write f(x)=2x^2+x-1 in nested form and differentiate it at x = 3 with Horner's method. Steps: "
       "[ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Write f(x)=2x^2+x-1 in expanded form and evaluate it at x = 3 with Horner's method. Steps: [ANS], "
       "[ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
  });
}

// The polynomial may be a sentence by itself, "f(x)=2x^3+x-3.", with no verb at all. The point
// then belongs to it because no other polynomial or function is named in the prompt.
TEST(HornerStepsWordings, DecidesOnThePolynomialGivenBareThenItsPoint) {
  // x^2+x-2 at 3 gives 1, 4, 10, with 11 as the wrong ending. 2x^3+x-3 at 2 gives 2, 4, 9, 15, and
  // x^2-4x+1 at -1 gives 1, -5, 6. In the last pair the two values grow in size with alternating
  // signs, because each product takes the sign of the point.
  expect_generic({
      // The polynomial given bare or after "given", then its point, perhaps after "and".
      {"Given f(x)=x^2+x-2, use Horner's method to find f({\\color{blue}3}). Show all steps: [ANS], [ANS], "
       "[ANS]",
       R"j(["1", "1+3*1", "-2+3*4"])j", "pass"},
      {"Given f(x)=x^2+x-2, use Horner's method to find f({\\color{blue}3}). Show all steps: [ANS], [ANS], "
       "[ANS]",
       R"j(["1", "4", "11"])j", "fail"},
      {"f(x)=2x^3+x-3. Horner's method at x = 2, the intermediate values: [ANS], [ANS], [ANS], [ANS]",
       R"j(["2", "0+2*2", "1+2*4", "-3+2*9"])j", "pass"},
      {"f(x)=2x^3+x-3. Horner's method at x = 2, the intermediate values: [ANS], [ANS], [ANS], [ANS]",
       R"j(["2", "4", "9", "16"])j", "fail"},
      {"Take f(x)=x^2-4x+1 and x = -1. Using Horner's method, report the steps: [ANS], [ANS], [ANS]",
       R"j(["1", "-4+-1*1", "1+-1*-5"])j", "pass"},
      {"Take f(x)=x^2-4x+1 and x = -1. Using Horner's method, report the steps: [ANS], [ANS], [ANS]",
       R"j(["1", "-5", "7"])j", "fail"},
  });
}

// With the polynomial standing bare, whatever is said next about it may be a condition or a
// change. Only its point, the method and the request for steps may follow, and these cases add one
// thing more or turn the order of the steps.
TEST(HornerStepsWordings, WithdrawsWhereTheBarePolynomialOrItsPointComeWithMore) {
  // "Were doubled" would give 4, 14, 40 in place of 2, 7, 20, and "x = 3 squared" would move the
  // point to 9, with 2, 19, 170. Some additions leave the numbers alone, such as "has a root", and
  // withdraw nonetheless: an unread statement is reason enough. The prompt saying that the
  // polynomial is zero at 3 does not agree with its value 20.
  expect_withdrawn({
      // A second function or point, a condition, a changed polynomial or point, another order.
      {"Given f(x)=2x^2+x-1 and g(x)=x, use Horner's method to find f({\\color{blue}3}). Show all steps: "
       "[ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"f(x)=2x^2+x-1. Horner's method at x = 3 and at x = 4, the intermediate values: [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Take f(x)=2x^2+x-1 and x = 3 and x = 4. Using Horner's method, list the steps: [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Take f(x)=2x^2+x-1 and x > 3. Using Horner's method, list the steps: [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"If f(x)=2x^2+x-1 were doubled, find f({\\color{blue}3}) by Horner's method and give the "
       "intermediate values: [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"f(x)=2x^2+x-1. g(x)=x. Horner's method at x = 3, the intermediate values: [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"f(x)=2x^2+x-1. Horner's method at x = 3 for the derivative, the intermediate values: [ANS], [ANS], "
       "[ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Evaluate the polynomial f(x)=2x^2+x-1 at x = 3 via Horner's scheme; report the steps backwards: "
       "[ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Suppose f(x)=2x^2+x-1 has a root. Evaluate f({\\color{blue}3}) using Horner's rule; steps: [ANS], "
       "[ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Take f(x)=2x^2+x-1 and x = 3 squared. Using Horner's method, list the steps: [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"f(x)=2x^2+x-1 and at x = 3 it is zero. Horner's method, the intermediate values: [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
  });
}

// "Find the value" alone would ask for one number, but the same sentence goes on to ask for the
// intermediate results. It is this second half that gives the blanks their meaning.
TEST(HornerStepsWordings, DecidesWhereTheValueOfThePolynomialAtThePointIsAsked) {
  // x^2+x+1 at 2 gives 1, 1+2=3 and 1+6=7, and the failing row ends in 8. The last step is the
  // value of the polynomial itself, so the row answers both halves of the request.
  expect_generic({
      // The value of the polynomial at the point asked, its steps named.
      {"With Horner's rule find the value of f(x)=x^2+x+1 at x = 2 and write the intermediate results: "
       "[ANS], [ANS], [ANS]",
       R"j(["1", "1+2*1", "1+2*3"])j", "pass"},
      {"With Horner's rule find the value of f(x)=x^2+x+1 at x = 2 and write the intermediate results: "
       "[ANS], [ANS], [ANS]",
       R"j(["1", "3", "8"])j", "fail"},
  });
}

// Both halves of the accepted sentence can be altered: the kind of value, or the kind of result.
// "Final result" differs from "intermediate results" by little but asks for a single number.
TEST(HornerStepsWordings, WithdrawsWhereAnotherValueOrResultIsAsked) {
  // For 2x^2+x-1 at 3 the final result is 20. The division by x-3 has the quotient 2x+7, so the
  // running values 2 and 7 are also its coefficients and 20 is the remainder; asking for the
  // quotient beside the steps therefore mixes two readings of the same blanks. "Rounded" would
  // leave these whole numbers as they are, and it still withdraws.
  expect_withdrawn({
      // Another value, another result, a changed point, a rounding.
      {"Find the value of f(x)=2x^2+x-1 at x = 3 using Horner's method, step by step, and the quotient: "
       "[ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Find the absolute value of f(x)=2x^2+x-1 at x = 3 using Horner's method and write the intermediate "
       "results: [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Find the value of f(x)=2x^2+x-1 at x = 3 using Horner's method and write the final result: [ANS], "
       "[ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Find the value of f(x)=2x^2+x-1 at x = 3 squared using Horner's method and write the intermediate "
       "results: [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
      {"Find the value of f(x)=2x^2+x-1 at x = 3 using Horner's method, rounded, and write the intermediate "
       "results: [ANS], [ANS], [ANS]",
       R"j(["2", "1+3*2", "-1+3*7"])j"},
  });
}


// The point written again after "that is", the boxes counted after
// "there are", the polynomial "is what i'm evaluating", and the blanks laid
// out as a LaTeX tabular row or named from the leading coefficient on.
TEST(HornerStepsWordings, DecidesOnThePointWrittenAgainTheBoxesCountedAndTheBlanksLaidOut) {
  // Unlike in most pairs, the twin that says "what i'm evaluating" goes wrong in the middle:
  // "-2+2*2" is 2 where the step is 4, while its last entry is right. For 3x^2-2x+5 at 2 the
  // values are 3, 4, 13. The restated point has to agree with the first one, since f(4) would give
  // 3, 10, 45. "Leading coefficient", "Next", "Next" covers three of a cubic's four steps, 3, 5,
  // 12; calling the third blank "Constant term" breaks that sequence. The tabular with a
  // coefficient row above the blanks is withdrawn although 3, -2, 5 are the right coefficients.
  expect_generic({
      {"Use Horner's method. The polynomial f(x)=3x^2-2x+5 is evaluated at x = 2, that is, we compute "
       "f({\\color{blue}2}). Record each step: [ANS] [ANS] [ANS]",
       R"j(["3", "-2+2*3", "5+2*4"])j", "pass"},
      {"Use Horner's method. The polynomial f(x)=3x^2-2x+5 is evaluated at x = 2, that is, we compute "
       "f({\\color{blue}2}). Record each step: [ANS] [ANS] [ANS]",
       R"j(["3", "-2+2*3", "5+2*5"])j", "fail"},
      {"Use Horner's method. f(x)=3x^2-2x+5 is evaluated at f({\\color{blue}2}) with Horner's scheme, and there are "
       "three answer blanks: [ANS] [ANS] [ANS].",
       R"j(["3", "-2+2*3", "5+2*4"])j", "pass"},
      {"Use Horner's method. f(x)=3x^2-2x+5 is evaluated at f({\\color{blue}2}) with Horner's scheme, and there are "
       "three answer blanks: [ANS] [ANS] [ANS].",
       R"j(["3", "-2+2*3", "5+2*5"])j", "fail"},
      {"horner q: f(x)=3x^2-2x+5 is what i'm evaluating at f({\\color{blue}2}), the boxes are [ANS] [ANS] [ANS]",
       R"j(["3", "-2+2*3", "5+2*4"])j", "pass"},
      {"horner q: f(x)=3x^2-2x+5 is what i'm evaluating at f({\\color{blue}2}), the boxes are [ANS] [ANS] [ANS]",
       R"j(["3", "-2+2*2", "5+2*4"])j", "fail"},
      {"\\textbf{Horner's scheme.} The polynomial $f(x)=3x^2-2x+5$ is evaluated at $f({\\color{blue}2})$ by "
       "Horner's method.\n\n\\begin{tabular}{ccc}\n[ANS] & [ANS] & [ANS]\n\\end{tabular}",
       R"j(["3", "-2+2*3", "5+2*4"])j", "pass"},
      {"\\textbf{Horner's scheme.} The polynomial $f(x)=3x^2-2x+5$ is evaluated at $f({\\color{blue}2})$ by "
       "Horner's method.\n\n\\begin{tabular}{ccc}\n[ANS] & [ANS] & [ANS]\n\\end{tabular}",
       R"j(["3", "-2+2*3", "5+2*3"])j", "fail"},
      {"Use Horner's scheme. $f(x)=3x^3-x^2+2x-6$ is evaluated at $f({\\color{blue}2})$.\n"
       "Leading coefficient: [ANS]\nNext: [ANS]\nNext: [ANS]",
       R"j(["3", "-1+2*3", "2+2*5"])j", "pass"},
      {"Use Horner's scheme. $f(x)=3x^3-x^2+2x-6$ is evaluated at $f({\\color{blue}2})$.\n"
       "Leading coefficient: [ANS]\nNext: [ANS]\nNext: [ANS]",
       R"j(["3", "-1+2*3", "2+2*6"])j", "fail"},
      // Another point after "that is", another count of boxes, a second point
      // evaluated, another row in the tabular, another value named among the
      // blanks.
      {"Use Horner's method. The polynomial f(x)=3x^2-2x+5 is evaluated at x = 2, that is, we compute "
       "f({\\color{blue}4}). Record each step: [ANS] [ANS] [ANS]",
       R"j(["3", "-2+2*3", "5+2*4"])j", "none"},
      {"Use Horner's method. f(x)=3x^2-2x+5 is evaluated at f({\\color{blue}2}) with Horner's scheme, and there are "
       "two answer blanks: [ANS] [ANS] [ANS].",
       R"j(["3", "-2+2*3", "5+2*4"])j", "none"},
      {"horner q: f(x)=3x^2-2x+5 is what i'm evaluating at f({\\color{blue}2}) and f({\\color{blue}3}), the boxes "
       "are [ANS] [ANS] [ANS]",
       R"j(["3", "-2+2*3", "5+2*4"])j", "none"},
      {"\\textbf{Horner's scheme.} The polynomial $f(x)=3x^2-2x+5$ is evaluated at $f({\\color{blue}2})$ by "
       "Horner's method.\n\n\\begin{tabular}{ccc}\n3 & -2 & 5 \\\\\n[ANS] & [ANS] & [ANS]\n\\end{tabular}",
       R"j(["3", "-2+2*3", "5+2*4"])j", "none"},
      {"Use Horner's scheme. $f(x)=3x^3-x^2+2x-6$ is evaluated at $f({\\color{blue}2})$.\n"
       "Leading coefficient: [ANS]\nNext: [ANS]\nConstant term: [ANS]",
       R"j(["3", "-1+2*3", "2+2*5"])j", "none"},
  });
}

// A step form written out in the prompt is compared with the scheme: its multiplier must be the
// point, given as the number or as x, and its sign must be a plus. The brackets round the names do
// not matter. Words about how the entries should look are a separate concern, because a step is
// accepted both as an expression and as its value.
TEST(HornerStepsWordings, DecidesOnTheStepFormBracketedAndThePolynomialWeHave) {
  // x^3-4x^2+2x+7 at 2 gives 1, -2, -2 and 7+2*-2=3, and the failing twin carries -3 into the last
  // step and gets 1. A multiplier of 3 contradicts the point 2. "Simplified" is withdrawn with
  // expressions entered, and "unsimplified" with the values 3, 4, 13: in both cases the entries
  // equal the true steps, and judging by value alone could not see that the wrong form was used.
  // "What we had before" withdraws where "what we have" is decided, so the tense has to be read
  // too.
  expect_generic({
      // The step's form with its names bracketed, the point as a number or as x.
      {"Use Horner's method. f(x)=x^3-4x^2+2x+7 is to be evaluated at f({\\color{blue}2}). Write each step as "
       "(coefficient)+2*(previous result), starting with the leading coefficient.\n"
       "[ANS] [ANS] [ANS] [ANS]",
       R"j(["1", "-4+2*1", "2+2*-2", "7+2*-2"])j", "pass"},
      {"Use Horner's method. f(x)=x^3-4x^2+2x+7 is to be evaluated at f({\\color{blue}2}). Write each step as "
       "(coefficient)+2*(previous result), starting with the leading coefficient.\n"
       "[ANS] [ANS] [ANS] [ANS]",
       R"j(["1", "-4+2*1", "2+2*-2", "7+2*-3"])j", "fail"},
      {"Use Horner's method. f(x)=3x^2-2x+5 is evaluated at f({\\color{blue}2}). Record each step as "
       "(coefficient)+x*(previous value), beginning with the leading coefficient: [ANS] [ANS] [ANS]",
       R"j(["3", "-2+2*3", "5+2*4"])j", "pass"},
      {"Use Horner's method. f(x)=3x^2-2x+5 is evaluated at f({\\color{blue}2}). Record each step as "
       "(coefficient)+x*(previous value), beginning with the leading coefficient: [ANS] [ANS] [ANS]",
       R"j(["3", "-2+2*3", "5+2*5"])j", "fail"},
      // The polynomial "is what we have", its point asked after it.
      {"Use Horner's method. f(x)=3x^2-2x+5 is what we have, evaluate at f({\\color{blue}2}). Steps: [ANS] [ANS] "
       "[ANS]",
       R"j(["3", "-2+2*3", "5+2*4"])j", "pass"},
      {"Use Horner's method. f(x)=3x^2-2x+5 is what we have, evaluate at f({\\color{blue}2}). Steps: [ANS] [ANS] "
       "[ANS]",
       R"j(["3", "-2+2*3", "5+2*5"])j", "fail"},
      {"Use Horner's method. f(x)=3x^2-2x+5 is what I was given; evaluate at f({\\color{blue}2}). Steps: [ANS] [ANS] "
       "[ANS]",
       R"j(["3", "-2+2*3", "5+2*4"])j", "pass"},
      // Another form's point or sign, the steps reversed or simplified, another polynomial or a second
      // point.
      {"Use Horner's method. f(x)=x^3-4x^2+2x+7 is to be evaluated at f({\\color{blue}2}). Write each step as "
       "(coefficient)+3*(previous result).\n[ANS] [ANS] [ANS] [ANS]",
       R"j(["1", "-4+2*1", "2+2*-2", "7+2*-2"])j", "none"},
      {"Use Horner's method. f(x)=3x^2-2x+5 is evaluated at f({\\color{blue}2}). Record each step as "
       "(coefficient)-2*(previous value): [ANS] [ANS] [ANS]",
       R"j(["3", "-2+2*3", "5+2*4"])j", "none"},
      {"Use Horner's method. f(x)=3x^2-2x+5 is evaluated at f({\\color{blue}2}). Record each step as "
       "(coefficient)+2*(previous value) in reverse: [ANS] [ANS] [ANS]",
       R"j(["3", "-2+2*3", "5+2*4"])j", "none"},
      {"Use Horner's method. f(x)=3x^2-2x+5 is evaluated at f({\\color{blue}2}). Record each step simplified: "
       "[ANS] [ANS] [ANS]",
       R"j(["3", "-2+2*3", "5+2*4"])j", "none"},
      // Steps said apart to stay unsimplified or unevaluated: a step's value alone would be taken.
      {"Use Horner's method. f(x)=3x^2-2x+5 is evaluated at f({\\color{blue}2}). Record each step unsimplified: "
       "[ANS] [ANS] [ANS]",
       R"j(["3", "4", "13"])j", "none"},
      {"Use Horner's method. f(x)=3x^2-2x+5 is evaluated at f({\\color{blue}2}). Do not simplify. Record each step: "
       "[ANS] [ANS] [ANS]",
       R"j(["3", "4", "13"])j", "none"},
      {"Use Horner's method. f(x)=x^3-4x^2+2x+7 is to be evaluated at f({\\color{blue}2}). Write each step as an "
       "unevaluated expression (coefficient)+2*(previous result).\n[ANS] [ANS] [ANS] [ANS]",
       R"j(["1", "-2", "-2", "3"])j", "none"},
      {"Use Horner's method. f(x)=3x^2-2x+5 is what we had before, evaluate at f({\\color{blue}2}). Steps: [ANS] "
       "[ANS] [ANS]",
       R"j(["3", "-2+2*3", "5+2*4"])j", "none"},
      {"Use Horner's method. f(x)=3x^2-2x+5 is what we have, evaluate at f({\\color{blue}2}) and "
       "f({\\color{blue}3}). Steps: [ANS] [ANS] [ANS]",
       R"j(["3", "-2+2*3", "5+2*4"])j", "none"},
  });
}

}  // namespace
}  // namespace pellrun::orchestrator
