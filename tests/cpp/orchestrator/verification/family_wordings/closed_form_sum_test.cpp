// The closed form of a sum of k/n as people ask for it: where the check
// decides (the right closed form passes, a wrong one fails) and where a
// word changes the sum or what is asked, so the check leaves the problem to
// the model verifier.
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

// A row holds a problem, the answer that must pass and a list of answers that must fail. The right
// answer is c*(n+1)/2, because the sum of c*k/n is c/n times n(n+1)/2. For 5k/n at n = 3 the terms
// are 5/3, 10/3 and 5, which add to 10 = 5*4/2, while the wrong 5*n/2 gives 7.5. The last three
// rows write the wrong answer reduced, 3*n for 6*n/2 and 2*n for 4*n/2, so the fail is also held
// for another spelling of that value.
TEST(ClosedFormSumWordings, DecidesHowEverItAsksForTheClosedForm) {
  // "Find a closed form for", "write ... in closed form", "what's the closed
  // form of", "simplify to a closed form:", "evaluate ... and write it in
  // closed form", a request, the sum alone; the factor written with a
  // product sign or none; what n is.
  expect_decided({
      {"Find a closed form for $\\sum\\limits_{k=1}^{n} 5\\left(\\frac{k}{n}\\right)$: [ANS]",
       R"("5*(n+1)/2")", {R"("5*n/2")"}},
      {"pls what's the closed form for $\\sum\\limits_{k=1}^{n} 4\\frac{k}{n}$ -> [ANS]\nquiz in 10 min \U0001F62C",
       R"("4*(n+1)/2")", {R"("4*n/2")"}},
      {"Find a closed form for $\\sum\\limits_{k=1}^{n} 5\\left(\\frac{k}{n}\\right)$ (your answer should depend on n "
       "only): [ANS]",
       R"("5*(n+1)/2")", {R"("5*n/2")"}},
      {"Find a closed form for the sum $\\sum\\limits_{k=1}^{n} 2\\frac{k}{n}$. [ANS]",
       R"("2*(n+1)/2")", {R"("2*n/2")"}},
      {"Find a closed form for $\\sum\\limits_{k=1}^{n} \\frac{k}{n}$ = [ANS]",
       R"("1*(n+1)/2")", {R"("1*n/2")"}},
      {"Write $$\\sum\\limits_{k=1}^{n} 10\\left(\\frac{k}{n}\\right)$$ in closed form: [ANS]",
       R"("10*(n+1)/2")", {R"("10*n/2")"}},
      {"Express $\\sum\\limits_{k=1}^{n} 6\\frac{k}{n}$ in closed form as a function of n. [ANS]",
       R"("6*(n+1)/2")", {R"("6*n/2")"}},
      {"What's the closed form of $$\\sum\\limits_{k=1}^{n} 4\\left(\\frac{k}{n}\\right)$$? ([ANS])",
       R"("4*(n+1)/2")", {R"("4*n/2")"}},
      {"closed form for \\(\\sum\\limits_{k=1}^{n} 8\\frac{k}{n}\\) ?? [ANS]",
       R"("8*(n+1)/2")", {R"("8*n/2")"}},
      {"Simplify to a closed form: $\\sum\\limits_{k=1}^{n} 3.5\\cdot\\frac{k}{n}$ = [ANS]",
       R"("3.5*(n+1)/2")", {R"("3.5*n/2")"}},
      {"Determine a closed form for $\\sum\\limits_{k=1}^{n} 20 \\times \\frac{k}{n}$. [ANS]",
       R"("20*(n+1)/2")", {R"("20*n/2")"}},
      {"Find a closed form for $\\sum\\limits_{k=1}^{n} 7\\frac{k}{n}$ (n a positive integer). [ANS]",
       R"("7*(n+1)/2")", {R"("7*n/2")"}},
      {"Evaluate $\\sum\\limits_{k=1}^{n} 5\\frac{k}{n}$ and write the result in closed form. [ANS]",
       R"("5*(n+1)/2")", {R"("5*n/2")"}},
      {"$\\sum\\limits_{k=1}^{n} 6\\frac{k}{n}$ in closed form = [ANS]",
       R"("6*(n+1)/2")", {R"("6*n/2")"}},
      {"Find a closed form for $\\sum\\limits_{k=1}^{n} 16\\frac{k}{n}$, valid for all positive integers n. [ANS]",
       R"("16*(n+1)/2")", {R"("16*n/2")"}},
      {"Hello! Could you show me the closed form of $\\sum\\limits_{k=1}^{n} 2.5\\frac{k}{n}$, please? [ANS]",
       R"("2.5*(n+1)/2")", {R"("2.5*n/2")"}},
      {"Directions: write the sum in closed form.\n(a) $\\sum\\limits_{k=1}^{n} 6\\left(\\frac{k}{n}\\right)$ = [ANS]",
       R"("6*(n+1)/2")", {R"("3*n")"}},
      {"Directions: Write each sum in closed form (in terms of n).\n\n3)  $\\sum\\limits_{k=1}^{n} "
       "4\\left(\\frac{k}{n}\\right)$ = [ANS]",
       R"("4*(n+1)/2")", {R"("2*n")"}},
      {"Write the closed form in the box.\n\n$\\sum\\limits_{k=1}^{n} 4\\left(\\frac{k}{n}\\right)$  =  [ANS]",
       R"("4*(n+1)/2")", {R"("2*n")"}},
  });
}

// The first two problems hold two sums written alike, and only the one with k/n is asked. The
// quoted formula is a given fact: 14/n times n(n+1)/2 leaves 14*(n+1)/2, which is 21 at n = 2.
// Taking the quoted sum for the question would give 3 there, so a change to how sums are found in
// the text must keep the given one apart from the asked one.
TEST(ClosedFormSumWordings, DecidesWithTheMethodNamed) {
  // The formula for the sum of the first n integers, named or written as it
  // is, before the question or after it.
  expect_decided({
      {"Using $\\sum\\limits_{k=1}^{n} k = \\frac{n(n+1)}{2}$, find a closed form for $\\sum\\limits_{k=1}^{n} "
       "14\\frac{k}{n}$. [ANS]",
       R"("14*(n+1)/2")", {R"("14*n/2")"}},
      {"Recall that $\\sum\\limits_{k=1}^{n} k = \\frac{n(n+1)}{2}$. Find a closed form for $\\sum\\limits_{k=1}^{n} "
       "5\\frac{k}{n}$. [ANS]",
       R"("5*(n+1)/2")", {R"("5*n/2")"}},
      {"Using the formula for the sum of the first n positive integers, find a closed form for "
       "$\\sum\\limits_{k=1}^{n} 12\\frac{k}{n}$. [ANS]",
       R"("12*(n+1)/2")", {R"("12*n/2")"}},
      {"Find a closed form for $\\sum\\limits_{k=1}^{n} 3\\left(\\frac{k}{n}\\right)$ using the formula for $1 + 2 + "
       "\\cdots + n$. [ANS]",
       R"("3*(n+1)/2")", {R"("3*n/2")"}},
      {"Express $\\sum\\limits_{k=1}^{n} 8\\frac{k}{n}$ in closed form after factoring out the constant. [ANS]",
       R"("8*(n+1)/2")", {R"("8*n/2")"}},
  });
}

// Several rows carry numbers that have nothing to do with the sum: the mark "[3]" after the blank,
// "Chapter 6", the exercise number 23 and "Question 4". None of them may enter the value, so the
// row with 6k/n still wants 6*(n+1)/2, which is 9 at n = 2. Compare "[ANS] + 1" in the next test,
// where the number after the blank does change what the blank holds.
TEST(ClosedFormSumWordings, DecidesAmongTheTextAroundAProblem) {
  // Labels, marks, headings, rubrics, greetings, sign-offs, remarks,
  // environments and notes on the answer's form.
  expect_decided({
      {"Find a closed form for $\\sum\\limits_{k=1}^{n} 5\\left(\\frac{k}{n}\\right)$ = [ANS] [3]",
       R"("5*(n+1)/2")", {R"("5*n/2")"}},
      {"Find a closed form for $\\sum\\limits_{k=1}^{n} 5\\frac{k}{n}$. [ANS] Enter your answer as an expression in "
       "n.",
       R"("5*(n+1)/2")", {R"("5*n/2")"}},
      {"Find a closed form for $\\sum\\limits_{k=1}^{n} 8\\frac{k}{n}$. Show your work. [ANS]",
       R"("8*(n+1)/2")", {R"("8*n/2")"}},
      {"Chapter 6 Review Exercises\n\n23. Express $\\sum\\limits_{k=1}^{n} 6\\frac{k}{n}$ in closed form as a "
       "function of n. [ANS]",
       R"("6*(n+1)/2")", {R"("6*n/2")"}},
      {"Time allowed: one hour. Calculators may be used.\n\nclosed form for \\(\\sum\\limits_{k=1}^{n} "
       "5\\frac{k}{n}\\) ?? [ANS]\n\n[Turn over for Question 4]",
       R"("5*(n+1)/2")", {R"("5*n/2")"}},
      {"Hi Coach Barros,\n\nSorry to bother you during the break. I'm stuck on this one.\n\nclosed form for "
       "\\(\\sum\\limits_{k=1}^{n} 18\\frac{k}{n}\\) ?? [ANS]\n\nCheers,\nFinn\n\nSent from my iPad",
       R"("18*(n+1)/2")", {R"("18*n/2")"}},
      {"\\begin{exercise}\nSimplify to a closed form: $\\sum\\limits_{k=1}^{n} 7\\cdot\\frac{k}{n}$ = [ANS]\n"
       "\\end{exercise}",
       R"("7*(n+1)/2")", {R"("7*n/2")"}},
  });
}

// A row here is a problem and one answer, with no list of wrong ones, since no verdict is expected
// at all. The answer is the closed form of the plain sum, the one that would pass if the changing
// word were overlooked. With "+ 6" after 6k/n the asked value at n = 1 is 12, but 6*(n+1)/2 gives
// 6. Some rows are only doubtful: "(2)" written straight on to the sum can be a part's number or a
// factor that doubles it. The key's 3n + 3 is the true value of its sum, yet that problem asks for
// a yes or a no.
TEST(ClosedFormSumWordings, WithdrawsWhereAWordChangesTheSumOrWhatIsAsked) {
  // More in the sum, another thing asked, another variable, a formula
  // other than the true one, another number system, a correction.
  expect_withdrawn({
      {"Find a closed form for $\\frac{1}{n}\\sum\\limits_{k=1}^{n} 5\\left(\\frac{k}{n}\\right)$ = [ANS]",
       R"("5*(n+1)/2")"},
      // The sum's limit may be what is asked.
      {"This is the limit question I mentioned after class:\nFind a closed form for $\\sum\\limits_{k=1}^{n} "
       "5\\left(\\frac{k}{n}\\right)$: [ANS]",
       R"("5*(n+1)/2")"},
      {"For my limit homework:\nFind a closed form for $\\sum\\limits_{k=1}^{n} 5\\left(\\frac{k}{n}\\right)$: [ANS]",
       R"("5*(n+1)/2")"},
      {"Find a closed form for $\\sum\\limits_{k=1}^{n} 6\\frac{k}{n} + 6$. [ANS]",
       R"("6*(n+1)/2")"},
      {"Find a closed form for $\\sum\\limits_{k=1}^{n} 6\\frac{k}{n}\\cdot k$. [ANS]",
       R"("6*(n+1)/2")"},
      {"closed form for $\\sum\\limits_{k=1}^{n} 6-\\frac{k}{n}$ ?? [ANS]",
       R"("6*(n+1)/2")"},
      {"Side A: Find a closed form for twice $\\sum\\limits_{k=1}^{n} 6\\frac{k}{n}$. [ANS]\nSide B: ???",
       R"("6*(n+1)/2")"},
      {"Could you show me the closed form of $\\sum\\limits_{k=1}^{n} 5\\frac{k}{n}$ squared? [ANS]",
       R"("5*(n+1)/2")"},
      {"Find, in closed form, $\\sum\\limits_{k=1}^{n} 5\\frac{k}{n}$, then double it. [ANS]",
       R"("5*(n+1)/2")"},
      {"Find a closed form for $\\sum\\limits_{k=1}^{n} 6\\frac{k}{n}$ and evaluate it for n = 10. [ANS]",
       R"("6*(n+1)/2")"},
      {"Hello Dr. Mei,\n\nFind a closed form for the average of the n terms of $\\sum\\limits_{k=1}^{n} "
       "6\\frac{k}{n}$. [ANS]\n\nBest,\nAbe",
       R"("6*(n+1)/2")"},
      {"Is $\\sum\\limits_{k=1}^{n} 5\\frac{k}{n}$ in closed form? [ANS]",
       R"("5*(n+1)/2")"},
      {"Find a closed form for $\\sum\\limits_{k=1}^{n} 5\\frac{k}{n}$. Is it n? [ANS]",
       R"("5*(n+1)/2")"},
      {"Can the sum $\\sum\\limits_{k=1}^{n} 5\\frac{k}{n}$ be written in closed form? [ANS]",
       R"("5*(n+1)/2")"},
      {"The key says 3n + 3. Is that a closed form for $\\sum\\limits_{k=1}^{n} 6\\frac{k}{n}$? [ANS]",
       R"("6*(n+1)/2")"},
      {"<p>Find a closed form for $\\sum\\limits_{k=1}^{n} 6\\frac{k}{n}$ when n is even, written in terms of m = "
       "n/2. [ANS]</p>",
       R"("6*(n+1)/2")"},
      {"Express $\\sum\\limits_{k=1}^{n} 5\\frac{k}{n}$ in closed form as a function of m. [ANS]",
       R"("5*(n+1)/2")"},
      {"Write the closed form in terms of k.\n\n$\\sum\\limits_{k=1}^{n} 4\\left(\\frac{k}{n}\\right)$  =  [ANS]",
       R"("4*(n+1)/2")"},
      // a part's number written on to the sum, or after a sentence before it
      {"Write the closed form in the space provided: (2)\\sum\\limits_{k=1}^{n} 4\\frac{k}{n} = [ANS]",
       R"("4*(n+1)/2")"},
      {"Sums. (2) $\\sum\\limits_{k=1}^{n} 4\\frac{k}{n}$ in closed form = [ANS]", R"("4*(n+1)/2")"},
      {"Write the closed form in the box.\n\n$\\sum\\limits_{k=1}^{n} 4\\left(\\frac{k}{n}\\right)$  =  [ANS] + 1",
       R"("4*(n+1)/2")"},
      {"Write the sum in closed form.\n(a) $\\sum\\limits_{k=1}^{n} 5\\frac{k}{n}$ = [ANS]\n(b) "
       "$\\sum\\limits_{k=1}^{n} 7\\frac{k}{n}$ = [ANS]",
       R"("5*(n+1)/2")"},
      {"Hint: use $\\sum\\limits_{k=1}^{n} k = \\frac{n(n-1)}{2}$. Find a closed form for $\\sum\\limits_{k=1}^{n} "
       "16\\frac{k}{n}$. [ANS]",
       R"("16*(n+1)/2")"},
      {"Recall that $\\sum\\limits_{k=1}^{n} k = \\frac{n^2}{2}$. Find a closed form for $\\sum\\limits_{k=1}^{n} "
       "5\\frac{k}{n}$. [ANS]",
       R"("5*(n+1)/2")"},
      {"Using the formula for the sum of the first n odd integers, find a closed form for $\\sum\\limits_{k=1}^{n} "
       "5\\frac{k}{n}$. [ANS]",
       R"("5*(n+1)/2")"},
      {"For her binary arithmetic homework, Priya must find a closed form for $\\sum\\limits_{k=1}^{n} "
       "10\\frac{k}{n}$. [ANS]",
       R"("10*(n+1)/2")"},
      {"Find a closed form for $\\sum\\limits_{k=1}^{n} 6\\frac{k}{n}$ (typo: the 6 should be an 8). [ANS]",
       R"("6*(n+1)/2")"},
      {"ok last one i promise 🙏 closed form for \\(\\sum\\limits_{k=1}^{n} 4\\frac{k}{n}\\) ?? [ANS]\noops typo - "
       "the constant in front of the fraction is 5, not 4.",
       R"("4*(n+1)/2")"},
      {"Dear tutor,\n\nSimplify to a closed form: $\\sum\\limits_{k=1}^{n} 12\\cdot\\frac{k}{n}$ = [ANS]\n\nWarm "
       "wishes,\nNadia\n\nP.S. Sorry, typo: The constant in front of the fraction is 13, not 12.",
       R"("12*(n+1)/2")"},
  });
}

// The row with factor -2 also fails 2*(n+1)/2, the right answer with its sign lost: at n = 3 the
// sum is -4, not 4. The row for S_n fails 11*(n-1)/2, which is off by one the other way and gives
// 0 at n = 1, where the sum is 11. In the row with 35 the dash only parts the sum from the
// request; the next test has a dash followed by 2, which may be a subtraction. "n ≥ 1" and the
// braces round the term leave the value as it is.
TEST(ClosedFormSumWordings, DecidesWhereTheSumIsNamedSignedOrAskedAfterIt) {
  // A factor's own sign, a sum given a name and asked by it, the request
  // after the sum and a dash, the following sum, a terse request.
  expect_decided({
      {"Riemann-sum warm-up: express \\(\\sum\\limits_{k=1}^{n} -2\\cdot\\frac{k}{n}\\) as a closed form. Answer: "
       "[ANS]",
       R"("-2*(n+1)/2")", {R"("-2*n/2")", R"("2*(n+1)/2")"}},
      {"Simplify the sum $S = \\sum\\limits_{k=1}^{n} 25\\frac{k}{n}$ to a closed form. $S =$ [ANS]",
       R"("25*(n+1)/2")", {R"("25*n/2")"}},
      {"Let $S_n = \\sum\\limits_{k=1}^{n} 11\\frac{k}{n}$. Find a closed form for $S_n$. [ANS]",
       R"("11*(n+1)/2")", {R"("11*(n-1)/2")"}},
      {"$\\displaystyle\\sum\\limits_{k=1}^{n} 35\\frac{k}{n}$ - write this in closed form. [ANS]",
       R"("35*(n+1)/2")", {R"("35*n/2")"}},
      {"need closed form for $\\sum\\limits_{k=1}^{n} 7\\frac{k}{n}$ pls [ANS]",
       R"("7*(n+1)/2")", {R"("7*n/2")"}},
      {"Closed form: $\\sum\\limits_{k=1}^{n} 16\\frac{k}{n} =$ [ANS]",
       R"("16*(n+1)/2")", {R"("16*n/2")"}},
      {"What does $\\sum\\limits_{k=1}^{n} 6\\frac{k}{n}$ equal in closed form? [ANS]",
       R"("6*(n+1)/2")", {R"("6*n/2")"}},
      {"Find a closed form for the following sum: $\\sum\\limits_{k=1}^{n} 6\\frac{k}{n}$ [ANS]",
       R"("6*(n+1)/2")", {R"("6*n/2")"}},
      {"Find a closed form (in terms of n) for $\\sum\\limits_{k=1}^{n} {9\\frac{k}{n}}$, n ≥ 1. [ANS]",
       R"("9*(n+1)/2")", {R"("9*n/2")"}},
      {"In closed form, what is $\\sum\\limits_{k=1}^{n} 12\\frac{k}{n}$? [ANS]",
       R"("12*(n+1)/2")", {R"("12*n/2")"}},
      {"Evaluate the sum $\\sum\\limits_{k=1}^{n} 3\\cdot\\frac{k}{n}$. Give your answer in closed form. [ANS]",
       R"("3*(n+1)/2")", {R"("3*n/2")"}},
      {"Write $\\sum\\limits_{k=1}^{n} 14\\frac{k}{n}$ as a closed form function of n. [ANS]",
       R"("14*(n+1)/2")", {R"("14*n/2")"}},
      {"Write the following sum in closed form: $$\\sum\\limits_{k=1}^{n} 27\\left(\\frac{k}{n}\\right)$$ [ANS]",
       R"("27*(n+1)/2")", {R"("27*n/2")"}},
      {"$\\sum\\limits_{k=1}^{n} 15\\frac{k}{n}$: find its closed form. [ANS]",
       R"("15*(n+1)/2")", {R"("15*n/2")"}},
      {"Using the formula $\\sum\\limits_{k=1}^{n} k = \\frac{n(n+1)}{2}$, write $\\sum\\limits_{k=1}^{n} "
       "44\\frac{k}{n}$ in closed form. [ANS]",
       R"("44*(n+1)/2")", {R"("44*n/2")"}},
      {"Evaluate $\\sum\\limits_{k=1}^{n} 48\\frac{k}{n}$ in closed form (as a function of n). [ANS]",
       R"("48*(n+1)/2")", {R"("48*n/2")"}},
      {"What's $\\sum\\limits_{k=1}^{n} 3\\frac{k}{n}$ in closed form? [ANS]",
       R"("3*(n+1)/2")", {R"("3*n/2")"}},
      {"$\\sum\\limits_{k=1}^{n} 5.5\\frac{k}{n}$ = ? (closed form) [ANS]",
       R"("5.5*(n+1)/2")", {R"("5.5*n/2")"}},
  });
}

// These problems sit one small step from decided ones. S_{2n} is 11*(2n+1)/2, so at n = 1 it is
// 16.5, while the answer given for S_n is 11. A bare minus before the fraction makes the sum -1 at
// n = 1, where the answer gives 1. A 5 in front of the sum sign, not inside the sum, makes the
// value five times the answer in the row. T_n and T are never tied to the sum in the text, so
// nothing says what they are worth.
TEST(ClosedFormSumWordings, WithdrawsWhereANameOrASignChangesTheSum) {
  // A name the sum was never given, or another sum of it; a sign with no
  // factor; a number after the dash.
  expect_withdrawn({
      {"Let $S_n = \\sum\\limits_{k=1}^{n} 11\\frac{k}{n}$. Find a closed form for $T_n$. [ANS]",
       R"("11*(n+1)/2")"},
      {"Let $S_n = \\sum\\limits_{k=1}^{n} 11\\frac{k}{n}$. Find a closed form for $S_{2n}$. [ANS]",
       R"("11*(n+1)/2")"},
      {"Simplify the sum $S = \\sum\\limits_{k=1}^{n} 25\\frac{k}{n}$ to a closed form. $T =$ [ANS]",
       R"("25*(n+1)/2")"},
      {"Find a closed form for $\\sum\\limits_{k=1}^{n} -\\frac{k}{n}$. [ANS]",
       R"("1*(n+1)/2")"},
      {"$\\sum\\limits_{k=1}^{n} 6\\frac{k}{n}$ - 2, write this in closed form. [ANS]",
       R"("6*(n+1)/2")"},
      {"Find a closed form for $5\\sum\\limits_{k=1}^{n} \\frac{k}{n}$. [ANS]",
       R"("1*(n+1)/2")"},
  });
}

// The second wrong answer, c*(n+1), forgets the half: for 6k/n at n = 3 it gives 24 where the sum
// is 12. It ends in a bracket followed by a quote, which would close a plain R"( string too early,
// so these literals need the j delimiter. Keep it when adding an answer that ends that way.
// Several sums here stand without dollar signs, and one stands on lines of its own between the
// request and the blank.
TEST(ClosedFormSumWordings, DecidesWhereTheClosedFormIsAskedInOtherWords) {
  // The form said to exist and then asked, "closed form needed",
  // "closed form, please", "how do i get", the method before "to find",
  // a sum label and a task line, the sum with a dash and "closed form?",
  // notes on how the answer is written.
  expect_decided({
      {"Write the sum $\\sum\\limits_{k=1}^{n} 6\\frac{k}{n}$ in closed form (as an expression in n): [ANS]",
       R"j("6*(n+1)/2")j", {R"j("6*n/2")j", R"j("6*(n+1)")j"}},
      {"Riemann-type sum: $\\sum\\limits_{k=1}^{n} 20\\left(\\frac{k}{n}\\right)$. Give its closed form. [ANS]",
       R"j("20*(n+1)/2")j", {R"j("20*n/2")j", R"j("20*(n+1)")j"}},
      {"**Closed form** needed:\n"
       "\n"
       "$$\\sum\\limits_{k=1}^{n} 32\\left(\\frac{k}{n}\\right)$$\n"
       "\n"
       "Answer: [ANS]",
       R"j("32*(n+1)/2")j", {R"j("32*n/2")j", R"j("32*(n+1)")j"}},
      {"Use $\\sum\\limits_{k=1}^{n} k = \\frac{n(n+1)}{2}$ to find a closed form for $\\sum\\limits_{k=1}^{n} "
       "4.5\\frac{k}{n}$. [ANS]",
       R"j("4.5*(n+1)/2")j", {R"j("4.5*n/2")j", R"j("4.5*(n+1)")j"}},
      {"how do i get the closed form for \\sum\\limits_{k=1}^{n} 90\\frac{k}{n} ?? [ANS]",
       R"j("90*(n+1)/2")j", {R"j("90*n/2")j", R"j("90*(n+1)")j"}},
      {"Closed form, please: \\sum\\limits_{k=1}^{n} 23\\left(\\frac{k}{n}\\right) = [ANS]",
       R"j("23*(n+1)/2")j", {R"j("23*n/2")j", R"j("23*(n+1)")j"}},
      {"The sum $\\sum\\limits_{k=1}^{n} 50\\frac{k}{n}$ simplifies to a closed form in n. Write it: [ANS]",
       R"j("50*(n+1)/2")j", {R"j("50*n/2")j", R"j("50*(n+1)")j"}},
      {"Closed form of the sum $\\sum\\limits_{k=1}^{n} 8.5\\frac{k}{n}$? Enter an expression in n. [ANS]",
       R"j("8.5*(n+1)/2")j", {R"j("8.5*n/2")j", R"j("8.5*(n+1)")j"}},
      {"Sum: $\\sum\\limits_{k=1}^{n} 38\\frac{k}{n}$\n"
       "Task: closed form -> [ANS]",
       R"j("38*(n+1)/2")j", {R"j("38*n/2")j", R"j("38*(n+1)")j"}},
      {"Is there a closed form for $\\sum\\limits_{k=1}^{n} 2.5\\left(\\frac{k}{n}\\right)$? Write it. [ANS]",
       R"j("2.5*(n+1)/2")j", {R"j("2.5*n/2")j", R"j("2.5*(n+1)")j"}},
      {"Closed form needed for $\\sum\\limits_{k=1}^{n} 19\\frac{k}{n}$ (no sigma in the answer). [ANS]",
       R"j("19*(n+1)/2")j", {R"j("19*n/2")j", R"j("19*(n+1)")j"}},
      {"$\\sum\\limits_{k=1}^{n} 12\\frac{k}{n}$ — closed form? [ANS]",
       R"j("12*(n+1)/2")j", {R"j("12*n/2")j", R"j("12*(n+1)")j"}},
      {"Closed form (in n) of $\\sum\\limits_{k=1}^{n} 0.75\\frac{k}{n}$: [ANS]",
       R"j("0.75*(n+1)/2")j", {R"j("0.75*n/2")j", R"j("0.75*(n+1)")j"}},
  });
}

// Most of these are problems from the test above with a few words added. With n = 10 the sum of
// 19k/n is the number 104.5, not an expression in n. The derivative of 50*(n+1)/2 is 25, and
// 20*(n+1)/2 has no finite limit as n grows. The squared term changes the sum itself: 32(k/n)^2 at
// n = 2 adds to 8 + 32 = 40, where the answer in the row gives 48. "Then add 1." comes after the
// blank, so the text has to be read past it.
TEST(ClosedFormSumWordings, WithdrawsWhereTheAskedFormOrTheSumChanges) {
  // The closed form times a number, its derivative or limit, n given, twice
  // the sum, the sum divided or shifted, another variable for the answer, a
  // step after the blank, a squared term.
  expect_withdrawn({
      {"The sum $\\sum\\limits_{k=1}^{n} 50\\frac{k}{n}$ simplifies to a closed form in n. Write it times 2: "
       "[ANS]",
       R"j("50*(n+1)/2")j"},
      {"Is there a closed form for $\\sum\\limits_{k=1}^{n} 50\\frac{k}{n}$? Write its derivative. [ANS]",
       R"j("50*(n+1)/2")j"},
      {"Closed form needed for $\\sum\\limits_{k=1}^{n} 19\\frac{k}{n}$ (no sigma in the answer), for n = 10. "
       "[ANS]",
       R"j("19*(n+1)/2")j"},
      {"Sum: $\\sum\\limits_{k=1}^{n} 38\\frac{k}{n}$\n"
       "Task: closed form of twice the sum -> [ANS]",
       R"j("38*(n+1)/2")j"},
      {"Riemann-type sum: $\\sum\\limits_{k=1}^{n} 20\\frac{k}{n}$. Give its limit as n grows. [ANS]",
       R"j("20*(n+1)/2")j"},
      {"how do i get the closed form for \\sum\\limits_{k=1}^{n} 90\\frac{k}{n} divided by n ?? [ANS]",
       R"j("90*(n+1)/2")j"},
      {"Closed form, please: \\sum\\limits_{k=1}^{n} 23\\frac{k}{n} + 1 = [ANS]",
       R"j("23*(n+1)/2")j"},
      {"Closed form of the sum $\\sum\\limits_{k=1}^{n} 8.5\\frac{k}{n}$? Enter an expression in m. [ANS]",
       R"j("8.5*(n+1)/2")j"},
      {"$\\sum\\limits_{k=1}^{n} 12\\frac{k}{n}$ — closed form? [ANS] Then add 1.",
       R"j("12*(n+1)/2")j"},
      {"Closed form (in m) of $\\sum\\limits_{k=1}^{n} 0.75\\frac{k}{n}$: [ANS]",
       R"j("0.75*(n+1)/2")j"},
      {"**Closed form** needed:\n"
       "\n"
       "$$\\sum\\limits_{k=1}^{n} 32\\left(\\frac{k}{n}\\right)^2$$\n"
       "\n"
       "Answer: [ANS]",
       R"j("32*(n+1)/2")j"},
  });
}

// In the first row the request for a closed form comes only after the blank, so the equation
// before it cannot settle alone what is wanted. The four problems share one sum, 9k/n, which is
// 13.5 at n = 2; the two wrong answers give 9 and 27 there. "Simple" and "For each positive
// integer n" ask for no other value, since the sum is defined for just those n.
TEST(ClosedFormSumWordings, DecidesForTheFormNamedAfterTheBlankOrAfterAnEvaluation) {
  // "... = [ANS] (closed form)", "Evaluate ... and give a closed form", "a
  // simple closed form", "For each positive integer n, find ...".
  expect_decided({
      {"\\sum\\limits_{k=1}^{n} 9\\frac{k}{n} = [ANS] (closed form)",
       R"j("9*(n+1)/2")j", {R"j("9*n/2")j", R"j("9*(n+1)")j"}},
      {"Evaluate \\sum\\limits_{k=1}^{n} 9\\frac{k}{n} and give a closed form. [ANS]",
       R"j("9*(n+1)/2")j", {R"j("9*n/2")j", R"j("9*(n+1)")j"}},
      {"Find a simple closed form for \\sum\\limits_{k=1}^{n} 9\\frac{k}{n}. [ANS]",
       R"j("9*(n+1)/2")j", {R"j("9*n/2")j", R"j("9*(n+1)")j"}},
      {"For each positive integer n, find a closed form for \\sum\\limits_{k=1}^{n} 9\\frac{k}{n}. [ANS]",
       R"j("9*(n+1)/2")j", {R"j("9*n/2")j", R"j("9*(n+1)")j"}},
  });
}

// The three problems reuse sentences decided above and add a few words at the end. At n = 2 the
// plain sum is 13.5, but times n it is 27, squared it is 182.25 and with n added it is 15.5. The
// answer in the rows is right only for the plain sum, so a pass here would accept a wrong answer.
TEST(ClosedFormSumWordings, WithdrawsWhereTheFormNamedAfterwardsAsksSomethingElse) {
  // A multiple, a square or a shifted sum asked with the same words.
  expect_withdrawn({
      {"\\sum\\limits_{k=1}^{n} 9\\frac{k}{n} = [ANS] (closed form, times n)",
       R"j("9*(n+1)/2")j"},
      {"Evaluate \\sum\\limits_{k=1}^{n} 9\\frac{k}{n} and give a closed form for its square. [ANS]",
       R"j("9*(n+1)/2")j"},
      {"For each positive integer n, find a closed form for \\sum\\limits_{k=1}^{n} 9\\frac{k}{n} + n. [ANS]",
       R"j("9*(n+1)/2")j"},
  });
}

// None of these notes changes the value. "(n ≥ 1)" is what the sum already needs to have a first
// term, and at n = 1 that one term is 9 = 9*2/2. The hint names no number, so it cannot disagree
// with the factor in the sum. The method in the last row is the one that gives the answer: 9/n
// times n(n+1)/2.
TEST(ClosedFormSumWordings, DecidesForNotesOnTheAnswerAndTheMethod) {
  // "(n ≥ 1)", "Your answer should be in terms of n.", "Hint: factor out
  // the constant.", "by using the formula for ...".
  expect_decided({
      {"Find a closed form for \\sum\\limits_{k=1}^{n} 9\\frac{k}{n} (n ≥ 1). [ANS]",
       R"j("9*(n+1)/2")j", {R"j("9*n/2")j", R"j("9*(n+1)")j"}},
      {"Find a closed form for \\sum\\limits_{k=1}^{n} 9\\frac{k}{n}. Your answer should be in terms of n. [ANS]",
       R"j("9*(n+1)/2")j", {R"j("9*n/2")j", R"j("9*(n+1)")j"}},
      {"Find a closed form for \\sum\\limits_{k=1}^{n} 9\\frac{k}{n}. Hint: factor out the constant. [ANS]",
       R"j("9*(n+1)/2")j", {R"j("9*n/2")j", R"j("9*(n+1)")j"}},
      {"Find a closed form for \\sum\\limits_{k=1}^{n} 9\\frac{k}{n} by using the formula for the sum of the "
       "first n positive integers. [ANS]",
       R"j("9*(n+1)/2")j", {R"j("9*n/2")j", R"j("9*(n+1)")j"}},
  });
}

// The formula 9*(n+1)/2 still holds for n ≥ 2, for example 13.5 at n = 2, yet that row expects no
// verdict. A condition on n that is not the plain one is left alone even where the answer would be
// true. In the hint row the constant 2 does not match the 9 in the sum, so the text speaks of a
// factor that is not there as written.
TEST(ClosedFormSumWordings, WithdrawsWhereTheNoteChangesTheAnswer) {
  // Another variable, another constant, another bound.
  expect_withdrawn({
      {"Find a closed form for \\sum\\limits_{k=1}^{n} 9\\frac{k}{n}. Your answer should be in terms of m. [ANS]",
       R"j("9*(n+1)/2")j"},
      {"Find a closed form for \\sum\\limits_{k=1}^{n} 9\\frac{k}{n}. Hint: factor out the constant 2 first. [ANS]",
       R"j("9*(n+1)/2")j"},
      {"Find a closed form for \\sum\\limits_{k=1}^{n} 9\\frac{k}{n} (n ≥ 2). [ANS]",
       R"j("9*(n+1)/2")j"},
  });
}

TEST(ClosedFormSumWordings, DecidesForASumNamedAndAskedByItsNameOrAsIts) {
  // "Let S_n denote ...", "Consider S_n = .... Find its closed form.", "A
  // closed form for S_n is [ANS].".
  expect_decided({
      {"Let S_n denote \\sum\\limits_{k=1}^{n} 9\\frac{k}{n}. Find a closed form for S_n. [ANS]",
       R"j("9*(n+1)/2")j", {R"j("9*n/2")j", R"j("9*(n+1)")j"}},
      {"Consider S_n = \\sum\\limits_{k=1}^{n} 9\\frac{k}{n}. Find its closed form. [ANS]",
       R"j("9*(n+1)/2")j", {R"j("9*n/2")j", R"j("9*(n+1)")j"}},
      {"Let S_n = \\sum\\limits_{k=1}^{n} 9\\frac{k}{n}. A closed form for S_n is [ANS].",
       R"j("9*(n+1)/2")j", {R"j("9*n/2")j", R"j("9*(n+1)")j"}},
  });
}

// These are the two last problems above with one thing changed in each. T_n has no definition in
// the text, so there is no sum to compare the answer with. "Times n" after "closed form" turns
// 13.5 at n = 2 into 27, while the answer in the row stays 13.5.
TEST(ClosedFormSumWordings, WithdrawsWhereAnotherNameOrAnotherThingIsAsked) {
  // A name the problem never gave, a derivative of the named sum.
  expect_withdrawn({
      {"Let S_n = \\sum\\limits_{k=1}^{n} 9\\frac{k}{n}. A closed form for T_n is [ANS].",
       R"j("9*(n+1)/2")j"},
      {"Consider S_n = \\sum\\limits_{k=1}^{n} 9\\frac{k}{n}. Find its closed form times n. [ANS]",
       R"j("9*(n+1)/2")j"},
  });
}

// In the first problem the word "sum" stands right before the sum sign with no article, and it
// names the same sum, not a sum of sums. In the second, "it" is the closed form just claimed to
// exist, so the task to show something still ends in one value. At n = 4 that value is 50, against
// 40 and 100 from the wrong answers.
TEST(ClosedFormSumWordings, DecidesForABareSumAndAClosedFormShownToExist) {
  // "closed form of sum ...", "Show that ... has a closed form and find it.".
  expect_decided({
      {"Please find closed form of sum \\sum\\limits_{k=1}^{n} 20\\frac{k}{n}. [ANS]",
       R"j("20*(n+1)/2")j", {R"j("20*n/2")j", R"j("20*(n+1)")j"}},
      {"Show that \\sum\\limits_{k=1}^{n} 20\\frac{k}{n} has a closed form and find it. [ANS]",
       R"j("20*(n+1)/2")j", {R"j("20*n/2")j", R"j("20*(n+1)")j"}},
  });
}

// "Sum of squares" contradicts the written term 20k/n, which has no square, so the text does not
// settle which sum is meant. "For n + 1" moves the formula to 20*(n+2)/2, which is 30 at n = 1,
// where the answer in the row gives 20.
TEST(ClosedFormSumWordings, WithdrawsWhereTheSumIsOfSomethingElse) {
  // A sum of other terms named before it, no closed form, a shifted sum.
  expect_withdrawn({
      {"Please find closed form of sum of squares \\sum\\limits_{k=1}^{n} 20\\frac{k}{n}. [ANS]",
       R"j("20*(n+1)/2")j"},
      {"Show that \\sum\\limits_{k=1}^{n} 20\\frac{k}{n} has a closed form and find it for n + 1. [ANS]",
       R"j("20*(n+1)/2")j"},
  });
}

// "The following" has no noun after it and "Closed form?" has no verb, so in both the sum after
// the mark is the only thing they can point to. "Simplify fully" may change how the answer is
// written but not its value: at n = 3 the sum is 18, and the wrong answers give 13.5 and 36.
TEST(ClosedFormSumWordings, DecidesForTheFollowingAndATerseClosedFormQuestion) {
  // "Express the following in closed form: ...", "Closed form? ...", "; simplify fully".
  expect_decided({
      {"Express the following in closed form: \\sum\\limits_{k=1}^{n} 9\\frac{k}{n} [ANS]",
       R"j("9*(n+1)/2")j", {R"j("9*n/2")j", R"j("9*(n+1)")j"}},
      {"Closed form? \\sum\\limits_{k=1}^{n} 9\\frac{k}{n} [ANS]",
       R"j("9*(n+1)/2")j", {R"j("9*n/2")j", R"j("9*(n+1)")j"}},
      {"Find a closed form for \\sum\\limits_{k=1}^{n} 9\\frac{k}{n}; simplify fully. [ANS]",
       R"j("9*(n+1)/2")j", {R"j("9*n/2")j", R"j("9*(n+1)")j"}},
  });
}

// The extra words come after the sum and right before the blank. With "+ 1" the value at n = 1 is
// 10, not 9. With n = 4 the answer is the single number 22.5, so an expression in n is no longer
// what the blank asks for.
TEST(ClosedFormSumWordings, WithdrawsWhereTheFollowingIsMoreThanTheSum) {
  // The sum with a term added, or asked of another variable.
  expect_withdrawn({
      {"Express the following in closed form: \\sum\\limits_{k=1}^{n} 9\\frac{k}{n} + 1 [ANS]",
       R"j("9*(n+1)/2")j"},
      {"Closed form? \\sum\\limits_{k=1}^{n} 9\\frac{k}{n} for n = 4 [ANS]",
       R"j("9*(n+1)/2")j"},
  });
}

// The arrow here ends at the blank and stands for "gives", as an equals sign would. "Asap" tells
// how soon the answer is wanted and nothing about the sum. At n = 1 the sum of 14k/n is 14, while
// the two wrong answers give 7 and 28.
TEST(ClosedFormSumWordings, DecidesWithAnArrowToTheBlankOrAHurriedRequest) {
  // The answers are ordinary strings with escaped quotes, and they hold the same kind of text as
  // the raw strings above: the quote marks are part of the answer. The lists of wrong answers may
  // differ in length from row to row, as these two do.
  expect_decided({
      // "in closed form → [ANS]", "asap" after the sum.
      {"$\\sum\\limits_{k=1}^{n} 14\\frac{k}{n}$ in closed form → [ANS]",
       "\"14*(n+1)/2\"",
       {"\"14*n/2\"", "\"14*(n+1)\""}},
      {"need the closed form of $\\sum\\limits_{k=1}^{n} 6\\frac{k}{n}$ asap [ANS]",
       "\"6*(n+1)/2\"",
       {"\"6*n/2\""}},
  });
}

// An arrow can also lead to something other than the blank. "→ n = 4" fixes n, which makes the sum
// 100*5/2 = 250, and "→ its limit" asks about large n. So an arrow may be passed over only where
// the blank comes right after it.
TEST(ClosedFormSumWordings, WithdrawsWhereTheArrowOrTheRequestCarriesMore) {
  // "Squared" stands before "asap" and "times 2" after it, so both sides of the hurried word have
  // to be read. At n = 1 the sum of 30k/n is 30, squared it is 900 and doubled it is 60, while the
  // answer in both rows gives 30.
  expect_withdrawn({
      // A power, a factor, a value of n or a limit beside the new words.
      {"need the closed form of $\\sum\\limits_{k=1}^{n} 30\\frac{k}{n}$ squared asap [ANS]",
       "\"30*(n+1)/2\""},
      {"need the closed form of $\\sum\\limits_{k=1}^{n} 30\\frac{k}{n}$ asap, times 2 [ANS]",
       "\"30*(n+1)/2\""},
      {"$\\sum\\limits_{k=1}^{n} 100\\frac{k}{n}$ in closed form → n = 4 [ANS]",
       "\"100*(n+1)/2\""},
      {"$\\sum\\limits_{k=1}^{n} 100\\frac{k}{n}$ in closed form → its limit [ANS]",
       "\"100*(n+1)/2\""},
  });
}

// The opening words say who wants the closed form, and the request after them is the usual one.
// The two rows test different slips: 24*n/2 lacks the +1 and gives 12 at n = 1 instead of 24, and
// 8*(n+1) lacks the half and gives 16 instead of 8.
TEST(ClosedFormSumWordings, DecidesWhereTheAskerSaysWhoAsksOrThatTheyAreTrying) {
  expect_decided({
      // "I'm trying to find", "My textbook wants".
      {"I'm trying to find a closed form for $\\sum\\limits_{k=1}^{n} 24\\frac{k}{n}$. [ANS]",
       "\"24*(n+1)/2\"",
       {"\"24*n/2\""}},
      {"My textbook wants a closed form for $\\sum\\limits_{k=1}^{n} 8\\frac{k}{n}$. [ANS]",
       "\"8*(n+1)/2\"",
       {"\"8*(n+1)\""}},
  });
}

// One verb parts these from the test above: a textbook that "wants" a closed form passes on a
// request, and one that "says" something makes a claim to be judged.
TEST(ClosedFormSumWordings, WithdrawsWhereTheAskerSaysMoreOfTheSum) {
  // The claim 4n is short of the true 4n + 4 by 4 at every n, but the blank asks for a judgement
  // on it, so the answer in the row cannot be compared. With n = 10 the sum is the number 44, and
  // times n the value at n = 2 is 24 instead of 12.
  expect_withdrawn({
      // A factor, a value of n, a closed form said.
      {"My textbook wants a closed form for $\\sum\\limits_{k=1}^{n} 8\\frac{k}{n}$ times n. [ANS]",
       "\"8*(n+1)/2\""},
      {"I'm trying to find a closed form for $\\sum\\limits_{k=1}^{n} 8\\frac{k}{n}$ with n = 10 asap. "
       "[ANS]",
       "\"8*(n+1)/2\""},
      {"My textbook says a closed form for $\\sum\\limits_{k=1}^{n} 8\\frac{k}{n}$ is 4n. Check it. "
       "[ANS]",
       "\"8*(n+1)/2\""},
  });
}

// In the first row "closed form" stands straight before the sum, with no "of" or "for" to join
// them. "For me" in the second names the person, and it must not be taken as "for" some value, as
// "for n = 3" would be.
TEST(ClosedFormSumWordings, DecidesForTheFormNamedBeforeTheSumOrAskedForSomeone) {
  // The rows share one sum, worth 6 at n = 3, but each fails a different answer: 3*n/2 gives 4.5
  // there and 3*(n+1) gives 12.
  expect_decided({
      // "closed form S pls", "find for me the closed form of S".
      {"closed form $\\sum\\limits_{k=1}^{n} 3\\frac{k}{n}$ pls [ANS]",
       "\"3*(n+1)/2\"",
       {"\"3*n/2\""}},
      {"Please find for me the closed form of $\\sum\\limits_{k=1}^{n} 3\\frac{k}{n}$. [ANS]",
       "\"3*(n+1)/2\"",
       {"\"3*(n+1)\""}},
  });
}

// The terse wording gives few words to go by, so a small addition is easily lost: a 2 written
// against the dollar sign, or a second sum after a plus.
TEST(ClosedFormSumWordings, WithdrawsWhereTheSumAfterTheFormIsChanged) {
  // The second sum equals the first, so the two add to 3*(n+1), which is 12 at n = 3 where the
  // answer in the row gives 6. The 2 in front gives the same 12. The derivative is 1.5 whatever n
  // is, and for n = 3 alone the blank wants a number.
  expect_withdrawn({
      // A power, a value of n, a factor, a second sum, a derivative.
      {"closed form $\\sum\\limits_{k=1}^{n} 3\\frac{k}{n}$ squared pls [ANS]",
       "\"3*(n+1)/2\""},
      {"closed form $\\sum\\limits_{k=1}^{n} 3\\frac{k}{n}$ for n = 3 pls [ANS]",
       "\"3*(n+1)/2\""},
      {"closed form 2$\\sum\\limits_{k=1}^{n} 3\\frac{k}{n}$ pls [ANS]",
       "\"3*(n+1)/2\""},
      {"closed form $\\sum\\limits_{k=1}^{n} 3\\frac{k}{n}$ + $\\sum\\limits_{k=1}^{n} 3\\frac{k}{n}$ "
       "pls [ANS]",
       "\"3*(n+1)/2\""},
      {"Please find for me the derivative of the closed form of $\\sum\\limits_{k=1}^{n} "
       "3\\frac{k}{n}$. [ANS]",
       "\"3*(n+1)/2\""},
  });
}

// The form is named before the question, and "equal?" closes it after the sum. "What" is the sum's
// own value, 33 at n = 1, where the wrong answer gives 16.5.
TEST(ClosedFormSumWordings, DecidesWhereTheFormNamedFirstAsksWhatTheSumEquals) {
  expect_decided({
      // "In closed form, what does ... equal?".
      {"In closed form, what does $\\sum\\limits_{k=1}^{n} 33\\frac{k}{n}$ equal? [ANS]",
       "\"33*(n+1)/2\"",
       {"\"33*n/2\""}},
  });
}

// The added words come after "equal" in two rows and before the sum in the third, so both ends of
// the question matter.
TEST(ClosedFormSumWordings, WithdrawsWhereWhatTheSumEqualsIsTakenFurther) {
  // At n = 1 the plain sum is 33, its square is 1089 and twice it is 66. For n = 2 the value asked
  // is the number 49.5.
  expect_withdrawn({
      // Squared, for one n, a factor before the sum.
      {"In closed form, what does $\\sum\\limits_{k=1}^{n} 33\\frac{k}{n}$ equal squared? [ANS]",
       "\"33*(n+1)/2\""},
      {"In closed form, what does $\\sum\\limits_{k=1}^{n} 33\\frac{k}{n}$ equal for n = 2? [ANS]",
       "\"33*(n+1)/2\""},
      {"In closed form, what does 2$\\sum\\limits_{k=1}^{n} 33\\frac{k}{n}$ equal? [ANS]",
       "\"33*(n+1)/2\""},
  });
}

// Plain round brackets hold the fraction in some rows, as in 3(\frac{k}{n}), and they mean the
// same product as \left( and \right). Saying that S_n or T is defined for all, each or every
// positive integer n adds no condition, because the sum from 1 to n already needs such an n. Where
// the name comes back before the blank, as in "S_n = [ANS]", it has to be the name given at the
// start. At n = 1 the sum of 1.5k/n is 1.5, against 0.75 and 3 from the wrong answers.
TEST(ClosedFormSumWordings, DecidesWithoutAnArticleOrWhereWhichFormIsAsked) {
  // "as function of n", "Which closed form does ... have?", the sum named
  // for every positive integer n, then asked by its name.
  expect_decided({
      {"Find the closed form of $\\sum\\limits_{k=1}^{n} 5\\frac{k}{n}$ as function of n. [ANS]",
       "\"5*(n+1)/2\"",
       {"\"5*n/2\"", "\"5*(n+1)\""}},
      {"Write $\\sum\\limits_{k=1}^{n} 2(\\frac{k}{n})$ in closed form as function of n: [ANS]",
       "\"2*(n+1)/2\"",
       {"\"2*n/2\"", "\"2*(n+1)\""}},
      {"Which closed form does the sum $\\sum\\limits_{k=1}^{n} 4\\frac{k}{n}$ have? [ANS]",
       "\"4*(n+1)/2\"",
       {"\"4*n/2\"", "\"4*(n+1)\""}},
      {"What closed form in n does $\\sum\\limits_{k=1}^{n} 3(\\frac{k}{n})$ have? [ANS]",
       "\"3*(n+1)/2\"",
       {"\"3*n/2\"", "\"3*(n+1)\""}},
      {"Let $S_n=\\sum\\limits_{k=1}^{n} 6\\frac{k}{n}$ for all positive integers n. Find $S_n$ in closed "
       "form. [ANS]",
       "\"6*(n+1)/2\"",
       {"\"6*n/2\"", "\"6*(n+1)\""}},
      {"Let $T=\\sum\\limits_{k=1}^{n} 8(\\frac{k}{n})$ for each positive integer $n$. Write T in closed "
       "form. T = [ANS]",
       "\"8*(n+1)/2\"",
       {"\"8*n/2\"", "\"8*(n+1)\""}},
      {"What is the closed form of $\\sum\\limits_{k=1}^{n} 11\\frac{k}{n}$ as function of n? [ANS]",
       "\"11*(n+1)/2\"",
       {"\"11*n/2\"", "\"11*(n+1)\""}},
      {"Which closed form does $\\sum\\limits_{k=1}^{n} 1.5\\frac{k}{n}$ have as a function of n? [ANS]",
       "\"1.5*(n+1)/2\"",
       {"\"1.5*n/2\"", "\"1.5*(n+1)\""}},
      {"Let $S_n=\\sum\\limits_{k=1}^{n} 9\\frac{k}{n}$ for every positive integer n. What is the closed "
       "form of $S_n$? [ANS]",
       "\"9*(n+1)/2\"",
       {"\"9*n/2\"", "\"9*(n+1)\""}},
      {"Which closed form in terms of n does $\\sum\\limits_{k=1}^{n} 14\\frac{k}{n}$ have? [ANS]",
       "\"14*(n+1)/2\"",
       {"\"14*n/2\"", "\"14*(n+1)\""}},
      {"Let $S_n=\\sum\\limits_{k=1}^{n} 3\\frac{k}{n}$ for each positive integer n. Give $S_n$ in closed "
       "form. $S_n$ = [ANS]",
       "\"3*(n+1)/2\"",
       {"\"3*n/2\"", "\"3*(n+1)\""}},
      {"Give closed form of sum $\\sum\\limits_{k=1}^{n} 4\\frac{k}{n}$ as function of n: [ANS]",
       "\"4*(n+1)/2\"",
       {"\"4*n/2\"", "\"4*(n+1)\""}},
  });
}

// With 20k/n, S_n is 20 at n = 1, S_{2n} is 30 and 2S_n is 40, so the index and the factor on the
// name both count. For even n the formula stays true, 30 at n = 2, but n no longer ranges over all
// positive integers and no verdict is expected. In the row that ends in "T_n =" the request names
// S_n and the blank names something else. A function of k makes no sense for the result, as k is
// summed away.
TEST(ClosedFormSumWordings, WithdrawsWhereTheNameOrTheFormIsTakenFurther) {
  // Another variable, a power, a product, one n, another index, a multiple.
  expect_withdrawn({
      {"Please give the closed form of the sum $\\sum\\limits_{k=1}^{n} 12\\left(\\frac{k}{n}\\right)$ as "
       "function of n squared. [ANS]",
       "\"12*(n+1)/2\""},
      {"Please give the closed form of the sum $\\sum\\limits_{k=1}^{n} 12\\left(\\frac{k}{n}\\right)$ as "
       "function of k. [ANS]",
       "\"12*(n+1)/2\""},
      {"Please give the closed form of the sum $\\sum\\limits_{k=1}^{n} 12\\left(\\frac{k}{n}\\right)$ as "
       "function of n, times 2. [ANS]",
       "\"12*(n+1)/2\""},
      {"Which closed form in n does the sum $\\sum\\limits_{k=1}^{n} 9\\left(\\frac{k}{n}\\right)$ have for "
       "n = 5? [ANS]",
       "\"9*(n+1)/2\""},
      {"Which closed form in n does the sum $\\sum\\limits_{k=1}^{n} 9\\left(\\frac{k}{n}\\right)$ have, "
       "plus one? [ANS]",
       "\"9*(n+1)/2\""},
      {"Which closed form in n does the square of the sum $\\sum\\limits_{k=1}^{n} "
       "9\\left(\\frac{k}{n}\\right)$ have? [ANS]",
       "\"9*(n+1)/2\""},
      {"Let $S_n=\\sum\\limits_{k=1}^{n} 20\\left(\\frac{k}{n}\\right)$ for every positive integer $n$. "
       "Determine $S_{2n}$ in closed form. [ANS]",
       "\"20*(n+1)/2\""},
      {"Let $S_n=\\sum\\limits_{k=1}^{n} 20\\left(\\frac{k}{n}\\right)$ for every positive even integer "
       "$n$. Determine $S_n$ in closed form. $S_n=$ [ANS]",
       "\"20*(n+1)/2\""},
      {"Let $S_n=\\sum\\limits_{k=1}^{n} 20\\left(\\frac{k}{n}\\right)$ for every positive integer $n$. "
       "Determine $S_n$ in closed form. $T_n=$ [ANS]",
       "\"20*(n+1)/2\""},
      {"Let $S_n=\\sum\\limits_{k=1}^{n} 20\\left(\\frac{k}{n}\\right)$ for every positive integer $n$. "
       "Determine $2S_n$ in closed form. [ANS]",
       "\"20*(n+1)/2\""},
  });
}

// A row of expect_generic names its verdict, so the same problem stands twice, once with an answer
// that passes and once with one that fails; "none" means the check gives no verdict. The answers
// are written reduced: 20*(n+1)/2 as 10*(n+1), and 3.5*(n+1)/2 as 1.75*(n+1). At n = 3 the terms
// of 3.5k/n add to 7 = 1.75*4, so the comparison has to go by value and not by the way the answer
// is written.
TEST(ClosedFormSumWordings, DecidesOnNNamedFirstAndTheFormAskedInTermsOfN) {
  // n said to be a positive integer first, the closed form asked in terms of n before the sum, and "what closed form does ... simplify to".
  expect_generic({
      {"Let n be a positive integer. Determine a closed form for S_n = \\sum\\limits_{k=1}^{n} 20(\\frac{k}{n}).\nS_n = [ANS]",
       "\"10*(n+1)\"", "pass"},
      {"Let n be a positive integer. Determine a closed form for S_n = \\sum\\limits_{k=1}^{n} 20(\\frac{k}{n}).\nS_n = [ANS]",
       "\"10*n\"", "fail"},
      {"What closed form does \\sum\\limits_{k=1}^{n}11(\\frac{k}{n}) simplify to, as a function of n? [ANS]",
       "\"11*(n+1)/2\"", "pass"},
      {"What closed form does \\sum\\limits_{k=1}^{n}11(\\frac{k}{n}) simplify to, as a function of n? [ANS]",
       "\"11*n/2\"", "fail"},
      {"Simplify to a closed form in terms of n:\n S_n = \\sum\\limits_{k=1}^{n} 3.5(\\frac{k}{n}) \nS_n = [ANS]",
       "\"1.75*(n+1)\"", "pass"},
      {"Simplify to a closed form in terms of n:\n S_n = \\sum\\limits_{k=1}^{n} 3.5(\\frac{k}{n}) \nS_n = [ANS]",
       "\"1.75*n\"", "fail"},
      // "should" or "will" for "does" in the closed form asked first.
      {"What closed form should $\\sum\\limits_{k=1}^{n} 4\\frac{k}{n}$ reduce to? [ANS]",
       "\"2*(n+1)\"", "pass"},
      {"What closed form should $\\sum\\limits_{k=1}^{n} 4\\frac{k}{n}$ reduce to? [ANS]",
       "\"2*n\"", "fail"},
      {"What closed form will \\sum\\limits_{k=1}^{n}6(\\frac{k}{n}) simplify to? [ANS]",
       "\"3*(n+1)\"", "pass"},
      // Beside them, the sum changed or taken at a value still withdraws.
      {"What closed form should $\\sum\\limits_{k=1}^{n} 4\\frac{k}{n}$ reduce to when n is even? [ANS]",
       "\"2*(n+1)\"", "none"},
      {"What closed form should $\\sum\\limits_{k=1}^{n} 4\\frac{k}{n}$ squared reduce to? [ANS]",
       "\"2*(n+1)\"", "none"},
  });
}

// Here n is introduced first, and one word there is enough to stop the verdict. For "greater than
// 3" the answer 10*(n+1) would still be true, but n no longer ranges over all positive integers.
// "Let n be 5" makes the sum the number 60. S_{n+1} is 10*(n+2), so at n = 1 it is 30 where the
// answer gives 20. Dividing 11*(n+1)/2 by n changes nothing at n = 1 but gives 8.25 instead of
// 16.5 at n = 2.
TEST(ClosedFormSumWordings, WithdrawsWhereAWordBesideTheseFormsChangesTheSum) {
  // Beside those forms, n of another kind or given a value, another letter, or more done to the sum.
  expect_withdrawn({
      {"Let n be an even positive integer. Determine a closed form for S_n = \\sum\\limits_{k=1}^{n} 20(\\frac{k}{n}).\nS_n = [ANS]",
       "\"10*(n+1)\""},
      {"Let n be a positive integer greater than 3. Determine a closed form for S_n = \\sum\\limits_{k=1}^{n} 20(\\frac{k}{n}).\nS_n = [ANS]",
       "\"10*(n+1)\""},
      {"Let n be a negative integer. Determine a closed form for S_n = \\sum\\limits_{k=1}^{n} 20(\\frac{k}{n}).\nS_n = [ANS]",
       "\"10*(n+1)\""},
      {"Let n be a positive integer. Determine a closed form for S_n = \\sum\\limits_{k=1}^{n} 20(\\frac{k}{n}) + n.\nS_n = [ANS]",
       "\"10*(n+1)\""},
      {"Let n be 5. Determine a closed form for S_n = \\sum\\limits_{k=1}^{n} 20(\\frac{k}{n}).\nS_n = [ANS]",
       "\"10*(n+1)\""},
      {"Let n be a positive integer. Determine a closed form for S_n = \\sum\\limits_{k=1}^{n} 20(\\frac{k}{n}).\nS_{n+1} = [ANS]",
       "\"10*(n+1)\""},
      {"What closed form does \\sum\\limits_{k=1}^{n}11(\\frac{k}{n}) simplify to when n = 5, as a function of n? [ANS]",
       "\"11*(n+1)/2\""},
      {"What closed form does \\sum\\limits_{k=1}^{n}11(\\frac{k}{n}) simplify to, as n goes to infinity? [ANS]",
       "\"11*(n+1)/2\""},
      {"What closed form does \\sum\\limits_{k=1}^{n}11(\\frac{k}{n}) simplify to after dividing by n, as a function of n? [ANS]",
       "\"11*(n+1)/2\""},
      {"What closed form does \\sum\\limits_{k=1}^{n}11(\\frac{k}{n}) simplify to, as a function of k? [ANS]",
       "\"11*(n+1)/2\""},
      {"Simplify to a closed form in terms of k:\n S_n = \\sum\\limits_{k=1}^{n} 3.5(\\frac{k}{n}) \nS_n = [ANS]",
       "\"1.75*(n+1)\""},
      {"Simplify to a closed form in terms of n squared:\n S_n = \\sum\\limits_{k=1}^{n} 3.5(\\frac{k}{n}) \nS_n = [ANS]",
       "\"1.75*(n+1)\""},
      {"Simplify to a closed form in terms of n:\n S_n = \\sum\\limits_{k=1}^{n} 3.5(\\frac{k}{n}) \nS_{2n} = [ANS]",
       "\"1.75*(n+1)\""},
      {"Simplify to a closed form in terms of n and the limit:\n S_n = \\sum\\limits_{k=1}^{n} 3.5(\\frac{k}{n}) \nS_n = [ANS]",
       "\"1.75*(n+1)\""},
  });
}

// The question mark after the equals sign stands for the unknown value and is not the blank, which
// comes only after the second sentence. The factor 2 cancels the half, so the right answer is n+1
// with no number in front: at n = 3 the terms 2/3, 4/3 and 2 add to 4. The wrong answer n gives 3
// there.
TEST(ClosedFormSumWordings, DecidesOnTheSumAskedThenItsClosedFormInASentence) {
  // The sum written with "= ?", then the closed form asked in a sentence of its own.
  expect_generic({
      {"\\sum\\limits_{k=1}^{n} 4(\\frac{k}{n}) = ? Write a closed form. [ANS]",
       "\"2*(n+1)\"", "pass"},
      {"\\sum\\limits_{k=1}^{n} 4(\\frac{k}{n}) = ? Write a closed form. [ANS]",
       "\"2*n\"", "fail"},
      {"\\sum\\limits_{k=1}^{n} 6(\\frac{k}{n}) = ?? find the closed form in terms of n [ANS]",
       "\"3*(n+1)\"", "pass"},
      {"\\sum\\limits_{k=1}^{n} 6(\\frac{k}{n}) = ?? find the closed form in terms of n [ANS]",
       "\"3*n\"", "fail"},
      {"S = \\sum\\limits_{k=1}^{n} 2(\\frac{k}{n}) = ? Give its closed form: [ANS]",
       "\"n+1\"", "pass"},
      {"S = \\sum\\limits_{k=1}^{n} 2(\\frac{k}{n}) = ? Give its closed form: [ANS]",
       "\"n\"", "fail"},
  });
}

// For S with factor 2 the closed form is n+1, so 2S is 2*(n+1). The answer in that row is
// therefore right for what is asked, and still no verdict is expected: the check does not work out
// a multiple of a named sum. "Without k" asks for nothing new, as 2*(n+1) has no k in it, but the
// extra words are enough to withdraw. "Then evaluate it at n = 10" would make the last value the
// number 22.
TEST(ClosedFormSumWordings, WithdrawsWhereTheSentenceAsksForMoreThanTheClosedForm) {
  // A closed form of something else, in another letter, at a value, or more done with it.
  expect_withdrawn({
      {"\\sum\\limits_{k=1}^{n} 4(\\frac{k}{n}) = ? Write a closed form of its square. [ANS]",
       "\"2*(n+1)\""},
      {"\\sum\\limits_{k=1}^{n} 4(\\frac{k}{n}) = ? Write a closed form in terms of k. [ANS]",
       "\"2*(n+1)\""},
      {"\\sum\\limits_{k=1}^{n} 4(\\frac{k}{n}) = ? Write a closed form for n = 3. [ANS]",
       "\"2*(n+1)\""},
      {"\\sum\\limits_{k=1}^{n} 4(\\frac{k}{n}) = ? Write a closed form. Then evaluate it at n = 10. [ANS]",
       "\"2*(n+1)\""},
      {"S = \\sum\\limits_{k=1}^{n} 2(\\frac{k}{n}) = ? Give its closed form times n: [ANS]",
       "\"2*(n+1)\""},
      {"S = \\sum\\limits_{k=1}^{n} 2(\\frac{k}{n}) = ? Give the closed form of 2S: [ANS]",
       "\"2*(n+1)\""},
      {"\\sum\\limits_{k=1}^{n} 4(\\frac{k}{n}) + n = ? Write a closed form. [ANS]",
       "\"2*(n+1)\""},
      {"\\sum\\limits_{k=1}^{n} 4(\\frac{k}{n}) = ? Write a closed form without k. [ANS]",
       "\"2*(n+1)\""},
  });
}

// "This sum" points forward, over the colon, to the sum that follows. For 6k/n at n = 2 the terms
// 3 and 6 add to 9 = 3*(2+1), while the wrong 3*n gives 6.
TEST(ClosedFormSumWordings, DecidesWhereTheAskerWantsTheClosedForm) {
  // "I want the closed form for this sum: ...".
  expect_generic({
      {"I want the closed form for this sum: \\sum\\limits_{k=1}^{n} 6(\\frac{k}{n}) [ANS]",
       "\"3*(n+1)\"", "pass"},
      {"I want the closed form for this sum: \\sum\\limits_{k=1}^{n} 6(\\frac{k}{n}) [ANS]",
       "\"3*n\"", "fail"},
  });
}

// The change comes before the colon, so the sum after it looks untouched in these rows. "Plus n"
// gives 7 at n = 1 instead of 6, n = 4 gives the number 15, and without the factor the value is
// (n+1)/2, only 1 at n = 1. "A different closed form" does not say which form it must differ from.
// "Don't want" turns the request round with one word.
TEST(ClosedFormSumWordings, WithdrawsWhereWhatTheAskerWantsIsAnother) {
  // Another sum, a value, a different form, a limit, or the form not wanted.
  expect_withdrawn({
      {"I want the closed form for this sum plus n: \\sum\\limits_{k=1}^{n} 6(\\frac{k}{n}) [ANS]",
       "\"3*(n+1)\""},
      {"I want the closed form for this sum at n = 4: \\sum\\limits_{k=1}^{n} 6(\\frac{k}{n}) [ANS]",
       "\"3*(n+1)\""},
      {"I want a different closed form for this sum: \\sum\\limits_{k=1}^{n} 6(\\frac{k}{n}) [ANS]",
       "\"3*(n+1)\""},
      {"I want the closed form for this sum without the factor: \\sum\\limits_{k=1}^{n} 6(\\frac{k}{n}) [ANS]",
       "\"3*(n+1)\""},
      {"I want the limit of the closed form for this sum: \\sum\\limits_{k=1}^{n} 6(\\frac{k}{n}) [ANS]",
       "\"3*(n+1)\""},
      {"I don't want the closed form for this sum: \\sum\\limits_{k=1}^{n} 6(\\frac{k}{n}) [ANS]",
       "\"3*(n+1)\""},
  });
}

// The words stand in an unusual order, but each problem has one sum, one request and one blank,
// and nothing in it touches the value. At n = 1 the three sums are 4, 6 and 2, which is what the
// right answers give, and the wrong answers give half of that.
TEST(ClosedFormSumWordings, DecidesInTheWordsOfAWriterNewToEnglish) {
  // "Find please the closed form of", "Which is the closed form of", "Write in closed form the sum".
  expect_generic({
      {"Find please the closed form of \\sum\\limits_{k=1}^{n} 4(\\frac{k}{n}). [ANS]",
       "\"2*(n+1)\"", "pass"},
      {"Find please the closed form of \\sum\\limits_{k=1}^{n} 4(\\frac{k}{n}). [ANS]",
       "\"2*n\"", "fail"},
      {"Which is the closed form of \\sum\\limits_{k=1}^{n} 6(\\frac{k}{n})? [ANS]",
       "\"3*(n+1)\"", "pass"},
      {"Which is the closed form of \\sum\\limits_{k=1}^{n} 6(\\frac{k}{n})? [ANS]",
       "\"3*n\"", "fail"},
      {"Write in closed form the sum \\sum\\limits_{k=1}^{n} 2(\\frac{k}{n}). [ANS]",
       "\"n+1\"", "pass"},
      {"Write in closed form the sum \\sum\\limits_{k=1}^{n} 2(\\frac{k}{n}). [ANS]",
       "\"n\"", "fail"},
  });
}

// The same word order as above with a word put in. Squared, the sum of 4k/n is 16 at n = 1 instead
// of 4, and the limit is asked of an expression that grows without bound. "Not" and "wrong" come
// before "closed form" and make the question one with many possible answers, so no single
// expression can be compared.
TEST(ClosedFormSumWordings, WithdrawsWhereTheseWordsAskForAnotherForm) {
  // Another sum, a limit, a form that is not the closed form.
  expect_withdrawn({
      {"Find please the closed form of \\sum\\limits_{k=1}^{n} 4(\\frac{k}{n}) squared. [ANS]",
       "\"2*(n+1)\""},
      {"Find please the limit of the closed form of \\sum\\limits_{k=1}^{n} 4(\\frac{k}{n}). [ANS]",
       "\"2*(n+1)\""},
      {"Which is the closed form of \\sum\\limits_{k=1}^{n} 6(\\frac{k}{n}) plus n? [ANS]",
       "\"2*(n+1)\""},
      {"Which is not the closed form of \\sum\\limits_{k=1}^{n} 6(\\frac{k}{n})? [ANS]",
       "\"2*(n+1)\""},
      {"Which is the wrong closed form of \\sum\\limits_{k=1}^{n} 6(\\frac{k}{n})? [ANS]",
       "\"2*(n+1)\""},
  });
}

// The first sentence only presents the sum, and "it" or "its" in the second refers back to it over
// the full stop. The two sentences must be read together, since the second alone holds no sum. At
// n = 1 the sums are 6 and 2, and the wrong answers give 3 and 1.
TEST(ClosedFormSumWordings, DecidesWhereTheSumIsTakenOrLookedAtFirst) {
  // "Take the sum ...", "Look at the sum ..." before the closed form is asked.
  expect_generic({
      {"Take the sum \\sum\\limits_{k=1}^{n} 6(\\frac{k}{n}). Write it in closed form. [ANS]",
       "\"3*(n+1)\"", "pass"},
      {"Take the sum \\sum\\limits_{k=1}^{n} 6(\\frac{k}{n}). Write it in closed form. [ANS]",
       "\"3*n\"", "fail"},
      {"Look at the sum \\sum\\limits_{k=1}^{n} 2(\\frac{k}{n}). What is its closed form? [ANS]",
       "\"n+1\"", "pass"},
      {"Look at the sum \\sum\\limits_{k=1}^{n} 2(\\frac{k}{n}). What is its closed form? [ANS]",
       "\"n\"", "fail"},
  });
}

// The change may be in either sentence. "And double it" in the first means that "it" in the second
// is already twice the sum, 12 at n = 1 for 6k/n instead of 6. "Its square" in the second gives 36
// there. "The first term of the sum" is 2/n for 2k/n, a part of the sum and not the whole,
// although the words "the sum" still stand right before the sign.
TEST(ClosedFormSumWordings, WithdrawsWhereTheSumTakenIsAnotherOrAnotherFormIsAsked) {
  // The sum changed or another form of it asked.
  expect_withdrawn({
      {"Take the sum \\sum\\limits_{k=1}^{n} 6(\\frac{k}{n}). Write its square in closed form. [ANS]",
       "\"3*(n+1)\""},
      {"Take the sum \\sum\\limits_{k=1}^{n} 6(\\frac{k}{n}) and double it. Write it in closed form. [ANS]",
       "\"3*(n+1)\""},
      {"Look at the sum \\sum\\limits_{k=1}^{n} 2(\\frac{k}{n}). What is its limit? [ANS]",
       "\"3*(n+1)\""},
      {"Look at the sum \\sum\\limits_{k=1}^{n} 2(\\frac{k}{n}) + n. What is its closed form? [ANS]",
       "\"3*(n+1)\""},
      {"Take twice the sum \\sum\\limits_{k=1}^{n} 6(\\frac{k}{n}). Write it in closed form. [ANS]",
       "\"3*(n+1)\""},
      {"Look at the first term of the sum \\sum\\limits_{k=1}^{n} 2(\\frac{k}{n}). What is its closed form? [ANS]",
       "\"3*(n+1)\""},
  });
}

// There is no sentence to read here: line breaks part the fields, and "Wanted", "Required" or
// "Task" tells what the blank after them holds. So the sum and the request are joined only by
// standing in the same problem. The right answers are reduced, 3*(n+1), n+1 and 2*(n+1), as the
// half goes into the factors 6, 2 and 4.
TEST(ClosedFormSumWordings, DecidesOnTheSumAndItsClosedFormAsLabelledLines) {
  // The sum, then what is wanted and the answer's blank, each on a labelled line.
  expect_generic({
      {"S = \\sum\\limits_{k=1}^{n} 6(\\frac{k}{n})\nWanted: the closed form\nAnswer: [ANS]",
       "\"3*(n+1)\"", "pass"},
      {"S = \\sum\\limits_{k=1}^{n} 6(\\frac{k}{n})\nWanted: the closed form\nAnswer: [ANS]",
       "\"3*n\"", "fail"},
      {"\\sum\\limits_{k=1}^{n} 2(\\frac{k}{n})\nRequired: closed form → [ANS]",
       "\"n+1\"", "pass"},
      {"\\sum\\limits_{k=1}^{n} 2(\\frac{k}{n})\nRequired: closed form → [ANS]",
       "\"n\"", "fail"},
      {"Sum: \\sum\\limits_{k=1}^{n} 4(\\frac{k}{n})\nTask: closed form\nAnswer: [ANS]",
       "\"2*(n+1)\"", "pass"},
      {"Sum: \\sum\\limits_{k=1}^{n} 4(\\frac{k}{n})\nTask: closed form\nAnswer: [ANS]",
       "\"2*n\"", "fail"},
  });
}

// One line more or a few words on a line change the task. "Given: n = 5" makes the sum of 4k/n the
// number 12, and "k = 2" gives a value to the letter that is summed over. With two lines "Answer:
// [ANS]" there are two blanks and a single answer, so the text does not say which blank it belongs
// to.
TEST(ClosedFormSumWordings, WithdrawsWhereALabelledLineAsksOrGivesMore) {
  // A form of something else, a value given, another blank, or another task.
  expect_withdrawn({
      {"Sum: \\sum\\limits_{k=1}^{n} 4(\\frac{k}{n})\nTask: closed form of its square\nAnswer: [ANS]",
       "\"2*(n+1)\""},
      {"Sum: \\sum\\limits_{k=1}^{n} 4(\\frac{k}{n})\nTask: closed form for n = 3\nAnswer: [ANS]",
       "\"2*(n+1)\""},
      {"Sum: \\sum\\limits_{k=1}^{n} 4(\\frac{k}{n})\nTask: closed form\nAnswer: [ANS]\nAnswer: [ANS]",
       "\"2*(n+1)\""},
      {"Sum: \\sum\\limits_{k=1}^{n} 4(\\frac{k}{n})\nGiven: n = 5\nTask: closed form\nAnswer: [ANS]",
       "\"2*(n+1)\""},
      {"Sum: \\sum\\limits_{k=1}^{n} 4(\\frac{k}{n})\nTask: closed form times n\nAnswer: [ANS]",
       "\"2*(n+1)\""},
      {"Sum: \\sum\\limits_{k=1}^{n} 4(\\frac{k}{n})\nTask: not the closed form\nAnswer: [ANS]",
       "\"2*(n+1)\""},
      {"Sum: \\sum\\limits_{k=1}^{n} 4(\\frac{k}{n})\nk = 2\nTask: closed form\nAnswer: [ANS]",
       "\"2*(n+1)\""},
  });
}

// The blank after an arrow, after the closed form named before the sum, or after ", write it using n".
TEST(ClosedFormSumWordings, DecidesWhereTheBlankFollowsAnArrowOrTheFormNamedOrItIsWrittenInN) {
  // The blank may also stand before the sum, as in "[ANS] equals ..." and "the closed form [ANS]
  // of ...", so its place cannot be taken to be the end. Both spellings of the arrow, → and ->,
  // lead to it in the same way. The second wrong answer is off by one downwards: for 9k/n at n = 1
  // it gives 0 and 9*n/2 gives 4.5, where the sum is 9.
  expect_decided({
      {"Please give me closed form of this sum: \\sum\\limits_{k=1}^{n} 9(\\frac{k}{n}) → [ANS]",
       R"("9*(n+1)/2")", {R"("9*n/2")", R"("9*(n-1)/2")"}},
      {"Find the closed form of the sum \\sum\\limits_{k=1}^{n} 4(\\frac{k}{n}) -> [ANS]",
       R"("4*(n+1)/2")", {R"("4*n/2")", R"("4*(n-1)/2")"}},
      {"Fill in the closed form: [ANS] equals \\sum\\limits_{k=1}^{n} 14(\\frac{k}{n}).",
       R"("14*(n+1)/2")", {R"("14*n/2")", R"("14*(n-1)/2")"}},
      {"Complete with the closed form: [ANS] = \\sum\\limits_{k=1}^{n} 10(\\frac{k}{n})",
       R"("10*(n+1)/2")", {R"("10*n/2")", R"("10*(n-1)/2")"}},
      {"What is the closed form [ANS] of \\sum\\limits_{k=1}^{n} 20(\\frac{k}{n})?",
       R"("20*(n+1)/2")", {R"("20*n/2")", R"("20*(n-1)/2")"}},
      {"Give the closed form [ANS] for \\sum\\limits_{k=1}^{n} 3(\\frac{k}{n}).",
       R"("3*(n+1)/2")", {R"("3*n/2")", R"("3*(n-1)/2")"}},
      {"Please find the closed form of the sum \\sum\\limits_{k=1}^{n} 5(\\frac{k}{n}), write it using n: [ANS]",
       R"("5*(n+1)/2")", {R"("5*n/2")", R"("5*(n-1)/2")"}},
      {"Find the closed form of \\sum\\limits_{k=1}^{n} 7(\\frac{k}{n}), and express it in terms of n: [ANS]",
       R"("7*(n+1)/2")", {R"("7*n/2")", R"("7*(n-1)/2")"}},
  });
}

// Another sum, another blank, another letter or a value of n beside those words.
TEST(ClosedFormSumWordings, WithdrawsWhereTheSumOrTheBlankBesideThoseWordsIsChanged) {
  // Work done on the blank counts as much as work done on the sum. The sum of 2k/n is n+1, so
  // "2[ANS] equals" leaves (n+1)/2 for the blank and "[ANS] + 1 equals" leaves n, while the answer
  // in these rows is n+1 in value. "Minus" in place of "equals" gives no equation at all. In the
  // rows with "write it using" the same opening is decided above when plain n follows; "k", "n -
  // 1" or "n and double it" is not plain n.
  expect_withdrawn({
      {"Please give me closed form of this sum: \\sum\\limits_{k=1}^{n} 6(\\frac{k}{n}) → [ANS] divided by n",
       R"("6*(n+1)/2")"},
      {"Please give me closed form of this sum: \\sum\\limits_{k=1}^{n} 6(\\frac{k}{n}) + 1 → [ANS]", R"("6*(n+1)/2")"},
      {"Please give me closed form of this sum: \\sum\\limits_{k=1}^{n} 6(\\frac{k}{n}) squared → [ANS]",
       R"("6*(n+1)/2")"},
      {"Fill in the closed form: [ANS] equals \\sum\\limits_{k=1}^{n} 2(\\frac{k}{n}) + n.", R"("2*(n+1)/2")"},
      {"Fill in the closed form: [ANS] equals \\sum\\limits_{k=1}^{n} 2(\\frac{k}{n}) for n = 10.", R"("2*(n+1)/2")"},
      {"Fill in the closed form: [ANS] equals twice \\sum\\limits_{k=1}^{n} 2(\\frac{k}{n}).", R"("2*(n+1)/2")"},
      {"Fill in the closed form: 2[ANS] equals \\sum\\limits_{k=1}^{n} 2(\\frac{k}{n}).", R"("2*(n+1)/2")"},
      {"Fill in the closed form: [ANS] + 1 equals \\sum\\limits_{k=1}^{n} 2(\\frac{k}{n}).", R"("2*(n+1)/2")"},
      {"Fill in the closed form: [ANS] minus \\sum\\limits_{k=1}^{n} 2(\\frac{k}{n}).", R"("2*(n+1)/2")"},
      {"Fill in the closed form of n times: [ANS] equals \\sum\\limits_{k=1}^{n} 2(\\frac{k}{n}).", R"("2*(n+1)/2")"},
      {"What is the closed form [ANS] of \\sum\\limits_{k=1}^{n} 7(\\frac{k}{n}) when n is even?", R"("7*(n+1)/2")"},
      {"What is the closed form [ANS] of the square of \\sum\\limits_{k=1}^{n} 7(\\frac{k}{n})?", R"("7*(n+1)/2")"},
      {"What is the closed form [ANS] of \\sum\\limits_{k=1}^{n} 7(\\frac{k}{n}) divided by n?", R"("7*(n+1)/2")"},
      {"Please find the closed form of the sum \\sum\\limits_{k=1}^{n} 3(\\frac{k}{n}), write it using k: [ANS]",
       R"("3*(n+1)/2")"},
      {"Please find the closed form of the sum \\sum\\limits_{k=1}^{n} 3(\\frac{k}{n}), write it using n - 1: [ANS]",
       R"("3*(n+1)/2")"},
      {"Please find the closed form of the sum \\sum\\limits_{k=1}^{n} 3(\\frac{k}{n}), write it using n and double "
       "it: [ANS]", R"("3*(n+1)/2")"},
      {"Please find the closed form of the sum \\sum\\limits_{k=1}^{n} 3(\\frac{k}{n}), write its square using n: "
       "[ANS]", R"("3*(n+1)/2")"},
      {"Please find the closed form of the sum \\sum\\limits_{k=1}^{n} 3(\\frac{k}{n}), and express it in terms of m: "
       "[ANS]", R"("3*(n+1)/2")"},
  });
}

// "What closed form has the sum ...?", "this sum please:".
TEST(ClosedFormSumWordings, DecidesWhereTheSumHasTheFormAskedOrIsAskedPolitely) {
  // "What closed form has the sum" puts the verb before the sum, and the sum is still the thing
  // that has the form. In the second row the blank is alone on the next line with nothing to label
  // it. At n = 1 the sum of 3k/n is 3, against 1.5 and 0 from the wrong answers.
  expect_decided({
      {"What closed form has the sum \\sum\\limits_{k=1}^{n} 3(\\frac{k}{n})? [ANS]",
       R"("3*(n+1)/2")", {R"("3*n/2")", R"("3*(n-1)/2")"}},
      {"Find closed form for this sum please: \\sum\\limits_{k=1}^{n} 2(\\frac{k}{n})\n[ANS]",
       R"("2*(n+1)/2")", {R"("2*n/2")", R"("2*(n-1)/2")"}},
  });
}

// Another sum or a value of n beside those words.
TEST(ClosedFormSumWordings, WithdrawsWhereTheSumThatHasTheFormIsChanged) {
  // The row with "twice the sum" carries 3*(n+1), which is the true value of twice 3*(n+1)/2, so
  // no verdict is expected even for an answer that is right for the changed question. That literal
  // ends in a bracket and a quote, which is why it alone has the j delimiter here. The other rows
  // carry the plain sum's closed form.
  expect_withdrawn({
      {"What closed form has the sum \\sum\\limits_{k=1}^{n} 3(\\frac{k}{n}) + 1? [ANS]", R"("3*(n+1)/2")"},
      {"What closed form has the sum \\sum\\limits_{k=1}^{n} 3(\\frac{k}{n}) for n = 4? [ANS]", R"("3*(n+1)/2")"},
      {"What closed form has twice the sum \\sum\\limits_{k=1}^{n} 3(\\frac{k}{n})? [ANS]", R"j("3*(n+1)")j"},
      {"What closed form has the square of the sum \\sum\\limits_{k=1}^{n} 3(\\frac{k}{n})? [ANS]", R"("3*(n+1)/2")"},
      {"Find closed form for this sum please: \\sum\\limits_{k=1}^{n} 2(\\frac{k}{n}) squared\n[ANS]",
       R"("2*(n+1)/2")"},
      {"Find closed form for this sum please: \\sum\\limits_{k=1}^{n} 2(\\frac{k}{n}) - n\n[ANS]", R"("2*(n+1)/2")"},
  });
}

// "What is ... equal to in closed form?"
TEST(ClosedFormSumWordings, DecidesWhereWhatTheSumIsEqualToIsAsked) {
  // "Equal to" is parted from "What is" by the whole sum, so the question closes only after it. At
  // n = 3 the sum of 4k/n is 8, and the wrong answers give 6 and 4.
  expect_decided({
      {"What is \\sum\\limits_{k=1}^{n} 4(\\frac{k}{n}) equal to in closed form? [ANS]",
       R"("4*(n+1)/2")", {R"("4*n/2")", R"("4*(n-1)/2")"}},
  });
}

// Another sum, a value of n or a denial beside those words.
TEST(ClosedFormSumWordings, WithdrawsWhereWhatAnotherSumIsEqualToIsAsked) {
  // At n = 1 the plain sum is 4, with 1 added it is 5 and twice it is 8, while the answer in each
  // row gives 4. The additions stand before the sum, right after it, inside "equal to" and after
  // "closed form", so the whole question has to be read. "Not equal to" is true of countless
  // expressions, so there is nothing to compare.
  expect_withdrawn({
      {"What is \\sum\\limits_{k=1}^{n} 4(\\frac{k}{n}) equal to in closed form when n = 3? [ANS]", R"("4*(n+1)/2")"},
      {"What is \\sum\\limits_{k=1}^{n} 4(\\frac{k}{n}) plus 1 equal to in closed form? [ANS]", R"("4*(n+1)/2")"},
      {"What is \\sum\\limits_{k=1}^{n} 4(\\frac{k}{n}) equal to in closed form, times n? [ANS]", R"("4*(n+1)/2")"},
      {"What is twice \\sum\\limits_{k=1}^{n} 4(\\frac{k}{n}) equal to in closed form? [ANS]", R"("4*(n+1)/2")"},
      {"What is \\sum\\limits_{k=1}^{n} 4(\\frac{k}{n}) not equal to in closed form? [ANS]", R"("4*(n+1)/2")"},
  });
}

// "Work out the closed form of ...", "Turn ... into closed form".
TEST(ClosedFormSumWordings, DecidesWhereTheClosedFormIsWorkedOutOrTheSumTurnedIntoIt) {
  // In the second row the sum is the object of "Turn" and the form comes after "into", so no "of"
  // or "for" joins the two. At n = 2 the sum of 6k/n is 9, and the wrong answers give 6 and 3.
  expect_decided({
      {"Work out the closed form of \\sum\\limits_{k=1}^{n} 3(\\frac{k}{n}). [ANS]",
       R"("3*(n+1)/2")", {R"("3*n/2")", R"("3*(n-1)/2")"}},
      {"Turn \\sum\\limits_{k=1}^{n} 6(\\frac{k}{n}) into closed form. [ANS]",
       R"("6*(n+1)/2")", {R"("6*n/2")", R"("6*(n-1)/2")"}},
  });
}

// Another sum, a value of n or another form beside those words.
TEST(ClosedFormSumWordings, WithdrawsWhereAnotherSumOrFormIsWorkedOut) {
  // "Into a decimal" never names the closed form, and without a value of n there is no decimal to
  // give. "Around and into" puts unknown words in the middle of a known request, which is enough
  // to withdraw. With n = 5 the sum of 6k/n is the number 18, and "plus n" gives 4 at n = 1 for
  // 3k/n instead of 3.
  expect_withdrawn({
      {"Work out the closed form of \\sum\\limits_{k=1}^{n} 3(\\frac{k}{n}) plus n. [ANS]", R"("3*(n+1)/2")"},
      {"Turn \\sum\\limits_{k=1}^{n} 6(\\frac{k}{n}) into closed form for n = 5. [ANS]", R"("6*(n+1)/2")"},
      {"Turn \\sum\\limits_{k=1}^{n} 6(\\frac{k}{n}) into a decimal. [ANS]", R"("6*(n+1)/2")"},
      {"Turn \\sum\\limits_{k=1}^{n} 6(\\frac{k}{n}) around and into closed form. [ANS]", R"("6*(n+1)/2")"},
  });
}

// The sum on a line of its own, then asked in closed form; asked if it has one, then "If yes, write it".
TEST(ClosedFormSumWordings, DecidesWhereTheSumStandsOnItsLineOrIsAskedIfItHasAClosedForm) {
  // "If yes, write it" leads to the ordinary request, because this sum does have a closed form and
  // the condition is met. The blank then holds that form and not the word "yes". In the first row
  // "this sum" points back to the line above, and no colon or equals sign joins them. At n = 2 the
  // sum of 4k/n is 6, against 4 and 2 from the wrong answers.
  expect_decided({
      {"\\sum\\limits_{k=1}^{n} 4(\\frac{k}{n})\nWrite this sum in closed form.\n[ANS]",
       R"("4*(n+1)/2")", {R"("4*n/2")", R"("4*(n-1)/2")"}},
      {"Does \\sum\\limits_{k=1}^{n} 6(\\frac{k}{n}) have a closed form? If yes, write it: [ANS]",
       R"("6*(n+1)/2")", {R"("6*n/2")", R"("6*(n-1)/2")"}},
  });
}

// Another sum, another line, a value of n or a denial beside those words.
TEST(ClosedFormSumWordings, WithdrawsWhereTheSumOnItsLineOrAskedOfIsChanged) {
  // "If not" makes the request hang on a condition that is false for this sum, so the answer in
  // the row is not what it asks for. The line "x = 2" sets a letter that the sum does not use, and
  // still an unread line between the sum and the request stops the verdict. At n = 1 the sum of
  // 6k/n is 6, squared it is 36 and with one added it is 7.
  expect_withdrawn({
      {"Does \\sum\\limits_{k=1}^{n} 6(\\frac{k}{n}) have a closed form? If not, write it: [ANS]", R"("6*(n+1)/2")"},
      {"Does \\sum\\limits_{k=1}^{n} 6(\\frac{k}{n}) have a closed form? If yes, write it times n: [ANS]",
       R"("6*(n+1)/2")"},
      {"Does \\sum\\limits_{k=1}^{n} 6(\\frac{k}{n}) have a closed form? If yes, write its square: [ANS]",
       R"("6*(n+1)/2")"},
      {"Does \\sum\\limits_{k=1}^{n} 6(\\frac{k}{n}) have a closed form for n = 2? If yes, write it: [ANS]",
       R"("6*(n+1)/2")"},
      {"\\sum\\limits_{k=1}^{n} 6(\\frac{k}{n})\nWrite this sum squared in closed form.\n[ANS]", R"("6*(n+1)/2")"},
      {"\\sum\\limits_{k=1}^{n} 6(\\frac{k}{n})\nWrite this sum in closed form for n = 3.\n[ANS]", R"("6*(n+1)/2")"},
      {"\\sum\\limits_{k=1}^{n} 6(\\frac{k}{n})\nWrite this sum plus one in closed form.\n[ANS]", R"("6*(n+1)/2")"},
      {"\\sum\\limits_{k=1}^{n} 6(\\frac{k}{n})\nx = 2\nWrite this sum in closed form.\n[ANS]", R"("6*(n+1)/2")"},
  });
}

// The sum and the blank as fields parted by a bar, or named "Sum =".
TEST(ClosedFormSumWordings, DecidesWhereItsFieldsArePartedByBars) {
  // The bar parts the fields as a line break does in the labelled rows further up. "Sum =" and
  // "Closed form =" are labels, so their equals signs do not say that the sum and the blank are
  // parts of one longer equation. At n = 1 the sum of 5k/n is 5, and the wrong answers give 2.5
  // and 0.
  expect_decided({
      {"sum: \\sum\\limits_{k=1}^{n} 3(\\frac{k}{n}) | closed form: [ANS]",
       R"("3*(n+1)/2")", {R"("3*n/2")", R"("3*(n-1)/2")"}},
      {"Sum = \\sum\\limits_{k=1}^{n} 5(\\frac{k}{n}). Closed form = [ANS]",
       R"("5*(n+1)/2")", {R"("5*n/2")", R"("5*(n-1)/2")"}},
  });
}

// A field that gives n, changes the sum or asks another thing.
TEST(ClosedFormSumWordings, WithdrawsWhereAFieldBesideThemSaysMore) {
  // A field between the sum and the blank, such as "squared", changes the question although
  // neither neighbour is touched. A field after the blank counts too: "n = 3" makes the sum of
  // 3k/n the number 6. In the last row "+ 1" stands inside the sum's own field and gives 6 at n =
  // 1 instead of 5.
  expect_withdrawn({
      {"sum: \\sum\\limits_{k=1}^{n} 3(\\frac{k}{n}) | closed form: [ANS] | n = 3", R"("3*(n+1)/2")"},
      {"sum: \\sum\\limits_{k=1}^{n} 3(\\frac{k}{n}) | squared | closed form: [ANS]", R"("3*(n+1)/2")"},
      {"sum: \\sum\\limits_{k=1}^{n} 3(\\frac{k}{n}) | derivative | closed form: [ANS]", R"("3*(n+1)/2")"},
      {"Sum = \\sum\\limits_{k=1}^{n} 5(\\frac{k}{n}) + 1. Closed form = [ANS]", R"("5*(n+1)/2")"},
  });
}

// "(a formula in n)".
TEST(ClosedFormSumWordings, DecidesWhereTheFormIsAFormulaInN) {
  // The note in brackets stands between the request and the blank and says only which letter the
  // answer uses. At n = 1 the sum of 4k/n is 4, against 2 and 0 from the wrong answers.
  expect_decided({
      {"Express \\sum\\limits_{k=1}^{n} 4(\\frac{k}{n}) in closed form (a formula in n): [ANS]",
       R"("4*(n+1)/2")", {R"("4*n/2")", R"("4*(n-1)/2")"}},
  });
}

// Another letter or a change in the formula asked.
TEST(ClosedFormSumWordings, WithdrawsWhereTheFormulaIsInAnotherLetterOrChanged) {
  // One letter decides here. The sum runs over k, so its value holds no k and cannot be a formula
  // in it, and m appears nowhere else in the problem. "Times 2" inside the brackets asks for 8 at
  // n = 1, where the answer in the row gives 4.
  expect_withdrawn({
      {"Express \\sum\\limits_{k=1}^{n} 4(\\frac{k}{n}) in closed form (a formula in k): [ANS]", R"("4*(n+1)/2")"},
      {"Express \\sum\\limits_{k=1}^{n} 4(\\frac{k}{n}) in closed form (a formula in m): [ANS]", R"("4*(n+1)/2")"},
      {"Express \\sum\\limits_{k=1}^{n} 4(\\frac{k}{n}) in closed form (a formula in n, times 2): [ANS]",
       R"("4*(n+1)/2")"},
  });
}

// "the closed form of this sum, please:"
TEST(ClosedFormSumWordings, DecidesWhereTheSumIsAskedForPolitely) {
  // "Please" stands between "sum" and the mark that leads to the sum, a colon in one row and a
  // question mark in the other. The question mark does not end the problem: the sum it asks about
  // comes after it. At n = 2 the sum of 8k/n is 12, and the wrong answers give 8 and 4.
  expect_decided({
      {"Find the closed form of this sum, please: \\sum\\limits_{k=1}^{n}7(\\frac{k}{n}) Answer: [ANS]",
       R"("7*(n+1)/2")", {R"("7*n/2")", R"("7*(n-1)/2")"}},
      {"What's the closed form of the following sum, please? \\sum\\limits_{k=1}^{n} 8(\\frac{k}{n}) [ANS]",
       R"("8*(n+1)/2")", {R"("8*n/2")", R"("8*(n-1)/2")"}},
  });
}

// The blank labelled by the form asked: "Closed form: [ANS]".
TEST(ClosedFormSumWordings, DecidesWhereItsBlankIsLabelledClosedForm) {
  // "Closed form" occurs twice in each problem, first as the request and then as the label of the
  // blank. The label repeats the request and does not ask for a second thing, so there is still
  // one value to compare. At n = 4 the sum of 6k/n is 15, against 12 and 9 from the wrong answers.
  expect_decided({
      {"Write \\sum\\limits_{k=1}^{n} 3\\frac{k}{n} in closed form. Closed form: [ANS]",
       R"("3*(n+1)/2")", {R"("3*n/2")", R"("3*(n-1)/2")"}},
      {"Find the closed form of \\sum\\limits_{k=1}^{n} 6(\\frac{k}{n}).\nClosed form = [ANS]",
       R"("6*(n+1)/2")", {R"("6*n/2")", R"("6*(n-1)/2")"}},
      {"What is the closed form for \\sum\\limits_{k=1}^{n} 4(\\frac{k}{n})? The closed form: [ANS]",
       R"("4*(n+1)/2")", {R"("4*n/2")", R"("4*(n-1)/2")"}},
  });
}

// A label or a request that asks for another value.
TEST(ClosedFormSumWordings, WithdrawsWhereTheClosedFormLabelNamesAnotherValue) {
  // The last three rows have a plain request and a label that goes on after "Closed form", so the
  // label must be read to its end. "At n = 3" makes the blank the number 10, and "of the square"
  // makes it 25 at n = 1 instead of 5. In the first row the value n = 4 stands between "please"
  // and the colon and gives 12.5.
  expect_withdrawn({
      {"I need the closed form of this sum, please, for n = 4: \\sum\\limits_{k=1}^{n}5(\\frac{k}{n}) "
       "Answer: [ANS]",
       R"("5*(n+1)/2")"},
      {"What's the closed form of the following sum, please? \\sum\\limits_{k=1}^{n}5(\\frac{k}{n}) times 2 "
       "[ANS]",
       R"("5*(n+1)/2")"},
      {"Find a closed form for \\sum\\limits_{k=1}^{n}5(\\frac{k}{n}). Closed form times n: [ANS]",
       R"("5*(n+1)/2")"},
      {"Find a closed form for \\sum\\limits_{k=1}^{n}5(\\frac{k}{n}). Closed form at n = 3: [ANS]",
       R"("5*(n+1)/2")"},
      {"Find a closed form for \\sum\\limits_{k=1}^{n}5(\\frac{k}{n}). Closed form of the square: [ANS]",
       R"("5*(n+1)/2")"},
  });
}

// The sum of the first n integers to use, before the question or in brackets after it or its blank.
TEST(ClosedFormSumWordings, DecidesWhereTheSumOfKIsHintedAnywhere) {
  // The formula is written in short, \sum k = n(n+1)/2, with no limits and a slash for the
  // fraction, and it puts a second sum sign in the problem. It may come before the request, in
  // brackets before the blank, after a comma or after the blank. The asked sum is the one with
  // k/n: 7/n times n(n+1)/2 is 7*(n+1)/2, which is 14 at n = 3.
  expect_decided({
      {"closed form of \\sum\\limits_{k=1}^{n} 2 \\frac{k}{n} = [ANS] (use the formula for the sum of k)",
       R"("2*(n+1)/2")", {R"("2*n/2")", R"("2*(n-1)/2")"}},
      {"Using \\sum k = n(n+1)/2, find the closed form of \\sum\\limits_{k=1}^{n} 7(\\frac{k}{n}). [ANS]",
       R"("7*(n+1)/2")", {R"("7*n/2")", R"("7*(n-1)/2")"}},
      {"Write \\sum\\limits_{k=1}^{n} 5\\frac{k}{n} in closed form (hint: use \\sum k = n(n+1)/2). Answer: "
       "[ANS]",
       R"("5*(n+1)/2")", {R"("5*n/2")", R"("5*(n-1)/2")"}},
      {"Rewrite the sum \\sum\\limits_{k=1}^{n} 3(\\frac{k}{n}) as a closed form in n, using \\sum k = "
       "n(n+1)/2. [ANS]",
       R"("3*(n+1)/2")", {R"("3*n/2")", R"("3*(n-1)/2")"}},
  });
}

// Another formula, or a further step, in the hint.
TEST(ClosedFormSumWordings, WithdrawsWhereTheHintIsAnotherFormulaOrStep) {
  // A hint is passed over only when it is the true formula for the sum of k. With n(n-1)/2 the
  // value at n = 3 is 3, but 1 + 2 + 3 = 6. The formula for squares is true, 2*3*5/6 = 5 = 1 + 4
  // at n = 2, but it does not fit terms in k. "Then double it" adds a step inside the brackets
  // after a hint that is fine on its own.
  expect_withdrawn({
      {"closed form of \\sum\\limits_{k=1}^{n}5(\\frac{k}{n}) = [ANS] (use the k^2 sum formula)",
       R"("5*(n+1)/2")"},
      {"closed form of \\sum\\limits_{k=1}^{n}5(\\frac{k}{n}) = [ANS] (use \\sum k = n(n-1)/2)",
       R"("5*(n+1)/2")"},
      {"closed form of \\sum\\limits_{k=1}^{n}5(\\frac{k}{n}) = [ANS] (use the formula for the sum of k, "
       "then double it)",
       R"("5*(n+1)/2")"},
      {"Using \\sum k = n(n-1)/2, rewrite the sum \\sum\\limits_{k=1}^{n}5(\\frac{k}{n}) as a closed form "
       "in n. [ANS]",
       R"("5*(n+1)/2")"},
      {"Using \\sum k^2 = n(n+1)(2n+1)/6, rewrite the sum \\sum\\limits_{k=1}^{n}5(\\frac{k}{n}) as a "
       "closed form in n. [ANS]",
       R"("5*(n+1)/2")"},
  });
}

// ", simplify it:", ", and simplify it:".
TEST(ClosedFormSumWordings, DecidesWhereItIsToBeSimplified) {
  // To simplify changes the writing and not the value: 12*(n+1)/2, 6*(n+1) and 6*n + 6 are equal
  // at every n. So these requests leave the same thing to compare, whether "simplify" comes after
  // a comma, after "and" or in a sentence of its own.
  expect_decided({
      {"Find a closed form for the sum \\sum\\limits_{k=1}^{n} 9\\frac{k}{n}, and simplify it: [ANS]",
       R"("9*(n+1)/2")", {R"("9*n/2")", R"("9*(n-1)/2")"}},
      {"Give the closed form of \\sum\\limits_{k=1}^{n} 4(\\frac{k}{n}), simplify fully. [ANS]",
       R"("4*(n+1)/2")", {R"("4*n/2")", R"("4*(n-1)/2")"}},
      {"Closed form for the sum \\sum\\limits_{k=1}^{n} 12\\frac{k}{n}? Simplify it. [ANS]",
       R"("12*(n+1)/2")", {R"("12*n/2")", R"("12*(n-1)/2")"}},
  });
}

// A value of n, another step or another object after "simplify".
TEST(ClosedFormSumWordings, WithdrawsWhereSimplifyingAsksForMore) {
  // What follows "simplify" decides. "It for n = 10" asks for the number 27.5, "it and multiply by
  // n" gives 15 at n = 2 instead of 7.5, and the derivative of 5*(n+1)/2 is 2.5. In the first two
  // rows the words "simplify it" are the same as in decided problems, so they cannot be matched
  // without what comes after them.
  expect_withdrawn({
      {"Give closed form for the sum \\sum\\limits_{k=1}^{n}5(\\frac{k}{n}), simplify it for n = 10: [ANS]",
       R"("5*(n+1)/2")"},
      {"Give closed form for the sum \\sum\\limits_{k=1}^{n}5(\\frac{k}{n}), simplify it and multiply by n: "
       "[ANS]",
       R"("5*(n+1)/2")"},
      {"Give closed form for the sum \\sum\\limits_{k=1}^{n}5(\\frac{k}{n}), then simplify its derivative: "
       "[ANS]",
       R"("5*(n+1)/2")"},
  });
}

// "In closed form, ... is what?", "... equals what in closed form?"
TEST(ClosedFormSumWordings, DecidesWhereTheSumIsAskedToEqualWhat) {
  // "What" stands in the place of the value, after "equals", "is" or "comes to". The form may be
  // named before the sum or after "what". At n = 3 the sum of 3k/n is 6, and the wrong answers
  // give 4.5 and 3.
  expect_decided({
      {"\\sum\\limits_{k=1}^{n} 3\\frac{k}{n} equals what in closed form? [ANS]",
       R"("3*(n+1)/2")", {R"("3*n/2")", R"("3*(n-1)/2")"}},
      {"In closed form, the sum \\sum\\limits_{k=1}^{n} 5(\\frac{k}{n}) is what? [ANS]",
       R"("5*(n+1)/2")", {R"("5*n/2")", R"("5*(n-1)/2")"}},
      {"In closed form, \\sum\\limits_{k=1}^{n} 2\\frac{k}{n} comes to what? [ANS]",
       R"("2*(n+1)/2")", {R"("2*n/2")", R"("2*(n-1)/2")"}},
  });
}

// A value of n, or another value made of the sum, beside "equals what".
TEST(ClosedFormSumWordings, WithdrawsWhereWhatTheSumEqualsIsAskedOfAnotherValue) {
  // The same change can stand at several places: "times 2" before "equals", "squared" after
  // "what", "plus n" between the sum and "is", "divided by n" at the very end. At n = 1 the plain
  // sum is 3, twice it is 6, its square is 9 and with n added it is 4. With n = 4 or n = 5 the
  // answer would be the number 7.5 or 9.
  expect_withdrawn({
      {"\\sum\\limits_{k=1}^{n} 3\\frac{k}{n} equals what for n = 4 in closed form? [ANS]",
       R"("3*(n+1)/2")"},
      {"\\sum\\limits_{k=1}^{n} 3\\frac{k}{n} times 2 equals what in closed form? [ANS]",
       R"("3*(n+1)/2")"},
      {"\\sum\\limits_{k=1}^{n} 3\\frac{k}{n} equals what squared, in closed form? [ANS]",
       R"("3*(n+1)/2")"},
      {"In closed form, the sum \\sum\\limits_{k=1}^{n} 3\\frac{k}{n} is what when n = 5? [ANS]",
       R"("3*(n+1)/2")"},
      {"In closed form, the sum \\sum\\limits_{k=1}^{n} 3\\frac{k}{n} plus n is what? [ANS]",
       R"("3*(n+1)/2")"},
      {"In closed form, \\sum\\limits_{k=1}^{n} 3\\frac{k}{n} comes to what, divided by n? [ANS]",
       R"("3*(n+1)/2")"},
  });
}

// "What does ... reduce to? Write its closed form."
TEST(ClosedFormSumWordings, DecidesWhereWhatItReducesToIsAskedThenItsClosedForm) {
  // There are two questions and one blank, but both ask for the same value, so one answer serves
  // both. "Its" in the first row refers back over the question mark to the sum. At n = 3 the sum
  // of 5k/n is 10, and the wrong answers give 7.5 and 5.
  expect_decided({
      {"What does \\sum\\limits_{k=1}^{n} 4\\frac{k}{n} reduce to? Write its closed form. [ANS]",
       R"("4*(n+1)/2")", {R"("4*n/2")", R"("4*(n-1)/2")"}},
      {"What does \\sum\\limits_{k=1}^{n} 5\\frac{k}{n} equal? Give the closed form in n. [ANS]",
       R"("5*(n+1)/2")", {R"("5*n/2")", R"("5*(n-1)/2")"}},
  });
}

// A value of n, a change, or another value after "What does ... reduce to?".
TEST(ClosedFormSumWordings, WithdrawsWhereWhatItReducesToIsAskedOfAnotherValue) {
  // The first two rows change the question and the last two change the sentence after it, so
  // neither can be skipped. At n = 1 the sum of 4k/n is 4, but squared it is 16 and times 2 it is
  // 8. Its derivative is 2 for any n, and for n = 2 the value is the number 6.
  expect_withdrawn({
      {"What does \\sum\\limits_{k=1}^{n} 4\\frac{k}{n} reduce to for n = 2? Write its closed form. [ANS]",
       R"("4*(n+1)/2")"},
      {"What does \\sum\\limits_{k=1}^{n} 4\\frac{k}{n} squared reduce to? Write its closed form. [ANS]",
       R"("4*(n+1)/2")"},
      {"What does \\sum\\limits_{k=1}^{n} 4\\frac{k}{n} equal? Give the closed form of its derivative. [ANS]",
       R"("4*(n+1)/2")"},
      {"What does \\sum\\limits_{k=1}^{n} 4\\frac{k}{n} equal? Give the closed form in n, times 2. [ANS]",
       R"("4*(n+1)/2")"},
  });
}

// "the closed form to ...", as a writer new to English says "of".
TEST(ClosedFormSumWordings, DecidesWhereTheClosedFormIsAskedToTheSum) {
  // "To" joins the form and the sum here, as "of" does elsewhere, and takes nothing further from
  // the sum. At n = 1 the sum of 6k/n is 6, against 3 and 0 from the wrong answers.
  expect_decided({
      {"Find the closed form to \\sum\\limits_{k=1}^{n} 6\\frac{k}{n}. [ANS]",
       R"("6*(n+1)/2")", {R"("6*n/2")", R"("6*(n-1)/2")"}},
      {"closed form to the sum \\sum\\limits_{k=1}^{n} 3\\frac{k}{n} = [ANS]",
       R"("3*(n+1)/2")", {R"("3*n/2")", R"("3*(n-1)/2")"}},
  });
}

// Another value made of the sum after "the closed form to".
TEST(ClosedFormSumWordings, WithdrawsWhereTheClosedFormToIsOfAnotherValue) {
  // "To" cannot be read as "of" in every place: "the closed form to add to" the sum asks for
  // something that is added to it, and the text never says what the total should be. At n = 1 the
  // sum of 6k/n is 6, with 1 added it is 7 and squared it is 36. For n = 3 the blank wants the
  // number 12.
  expect_withdrawn({
      {"Find the closed form to \\sum\\limits_{k=1}^{n} 6\\frac{k}{n} plus 1. [ANS]",
       R"("6*(n+1)/2")"},
      {"Find the closed form to \\sum\\limits_{k=1}^{n} 6\\frac{k}{n} for n = 3. [ANS]",
       R"("6*(n+1)/2")"},
      {"Find the closed form to add to \\sum\\limits_{k=1}^{n} 6\\frac{k}{n}. [ANS]",
       R"("6*(n+1)/2")"},
      {"Find the closed form to the square of \\sum\\limits_{k=1}^{n} 6\\frac{k}{n}. [ANS]",
       R"("6*(n+1)/2")"},
  });
}

// "the sum below:", "the summation shown below."
TEST(ClosedFormSumWordings, DecidesWhereTheSumIsNamedBelow) {
  // The sum stands on a line after the request, bare, between dollar signs or inside \[ and \]. In
  // the last row the note about the answer box and a blank line come between "the sum below." and
  // the sum, so the sum need not follow those words at once. The full stop inside the display
  // belongs to the sentence and not to the sum. At n = 3 the sum of 8k/n is 16, and the wrong
  // answer gives 12.
  expect_decided({
      {"Find the closed form of the sum below:\n\\sum\\limits_{k=1}^{n} 3\\frac{k}{n}\nAnswer: [ANS]",
       R"("3*(n+1)/2")", {R"("3*n/2")", R"("3*(n-1)/2")"}},
      {"Give a closed form for the summation shown below.\n\\sum\\limits_{k=1}^{n} 5\\frac{k}{n} = [ANS]",
       R"("5*(n+1)/2")", {R"("5*n/2")", R"("5*(n-1)/2")"}},
      // the answer's line said to be in terms of n
      {"\\begin{exercise}\nFind a closed form for the sum\n\\[\n\\sum\\limits_{k=1}^{n} 8\\left(\\frac{k}{n}\\right)."
       "\n\\]\nEnter your answer in terms of $n$: [ANS]\n\\end{exercise}",
       R"("8*(n+1)/2")", {R"("8*n/2")"}},
      // text around a problem between "the sum below." and the sum
      {"Riemann Sums Worksheet\nWrite a closed form for the sum below. Put your answer in the answer box.\n\n"
       "$\\sum\\limits_{k=1}^{n} 8\\left(\\frac{k}{n}\\right)$\n\nClosed form: [ANS]",
       R"("8*(n+1)/2")", {R"("8*n/2")"}},
  });
}

// A change, a value of n, or a second sum beside "the sum below".
TEST(ClosedFormSumWordings, WithdrawsWhereTheSumBelowIsChanged) {
  // Text between the request and the sum is passed over only when it leaves the value alone. "In
  // cents" may change the unit and so the number, and "Then double it." changes the value,
  // although both stand where a harmless note is allowed above. "Asymptotic:" alone on a line may
  // turn the task into one about large n. "And of its square" asks for two values with a single
  // blank. With n = 6 the sum of 3k/n is the number 10.5.
  expect_withdrawn({
      {"Find the closed form of the sum below, doubled:\n\\sum\\limits_{k=1}^{n} 3\\frac{k}{n}\nAnswer: "
       "[ANS]",
       R"("3*(n+1)/2")"},
      {"Find the closed form of the sum below for n = 6:\n\\sum\\limits_{k=1}^{n} 3\\frac{k}{n}\nAnswer: "
       "[ANS]",
       R"("3*(n+1)/2")"},
      {"Find the closed form of the sum below:\n\\sum\\limits_{k=1}^{n} 3\\frac{k}{n} + n\nAnswer: [ANS]",
       R"("3*(n+1)/2")"},
      {"Give a closed form for the summation shown below, squared.\n\\sum\\limits_{k=1}^{n} 3\\frac{k}{n} = "
       "[ANS]",
       R"("3*(n+1)/2")"},
      {"Find the closed form of the sum below and of its square:\n\\sum\\limits_{k=1}^{n} "
       "3\\frac{k}{n}\nAnswer: [ANS]",
       R"("3*(n+1)/2")"},
      {"Write a closed form for the sum below. Put your answer in cents.\n\\sum\\limits_{k=1}^{n} 8\\frac{k}{n}\n"
       "Closed form: [ANS]",
       R"("8*(n+1)/2")"},
      {"Write a closed form for the sum below. Then double it.\n\\sum\\limits_{k=1}^{n} 8\\frac{k}{n}\n"
       "Closed form: [ANS]",
       R"("8*(n+1)/2")"},
      {"Find a closed form for the sum \\sum\\limits_{k=1}^{n} 8\\frac{k}{n}. Enter your answer in terms of k: [ANS]",
       R"("8*(n+1)/2")"},
      {"Find a closed form for the sum below.\nAsymptotic:\n\\sum\\limits_{k=1}^{n} 3\\frac{k}{n}\nEnter your answer "
       "in terms of n: [ANS]",
       R"("3*(n+1)/2")"},
  });
}

// "closed form → ... = [ANS]"
TEST(ClosedFormSumWordings, DecidesWhereAnArrowLeadsFromTheFormToTheSum) {
  // Here the arrow stands before the sum and the blank follows an equals sign, the reverse of
  // "closed form → [ANS]". It leads from the request to the thing it is about. At n = 1 the sum of
  // 2k/n is 2, against 1 and 0 from the wrong answers.
  expect_decided({
      {"closed form → \\sum\\limits_{k=1}^{n} 2(\\frac{k}{n}) = [ANS]",
       R"("2*(n+1)/2")", {R"("2*n/2")", R"("2*(n-1)/2")"}},
  });
}

// Another value made of the sum after the arrow.
TEST(ClosedFormSumWordings, WithdrawsWhereTheSumAfterTheArrowIsChanged) {
  // In the last row the same sum is taken away from itself, so the expression is 0 at every n,
  // while the first sum alone would fit the answer. The other rows give 3 with 1 added and 4 with
  // the 2 in front at n = 1, where the answer gives 2, and the number 3 for n = 2.
  expect_withdrawn({
      {"closed form → \\sum\\limits_{k=1}^{n} 2(\\frac{k}{n}) + 1 = [ANS]",
       R"("2*(n+1)/2")"},
      {"closed form → \\sum\\limits_{k=1}^{n} 2(\\frac{k}{n}) for n = 2 = [ANS]",
       R"("2*(n+1)/2")"},
      {"closed form → 2\\sum\\limits_{k=1}^{n} 2(\\frac{k}{n}) = [ANS]",
       R"("2*(n+1)/2")"},
      {"closed form → \\sum\\limits_{k=1}^{n} 2(\\frac{k}{n}) - \\sum\\limits_{k=1}^{n} 2(\\frac{k}{n}) = "
       "[ANS]",
       R"("2*(n+1)/2")"},
  });
}

// "How to write ... in closed form?", "closed form for this: ...".
TEST(ClosedFormSumWordings, DecidesWhereTheSumIsAskedHowToWriteOrForThis) {
  // "How to write" looks like a question about a method, but the blank takes the closed form
  // itself. "This" has no noun after it, and the sum after the colon supplies one. At n = 1 the
  // sum of 5k/n is 5, and the wrong answers give 2.5 and 0.
  expect_decided({
      {"Please find closed form for this: \\sum\\limits_{k=1}^{n} 4\\frac{k}{n} [ANS]",
       R"("4*(n+1)/2")", {R"("4*n/2")", R"("4*(n-1)/2")"}},
      {"How to write \\sum\\limits_{k=1}^{n} 5\\frac{k}{n} in closed form? [ANS]",
       R"("5*(n+1)/2")", {R"("5*n/2")", R"("5*(n-1)/2")"}},
  });
}

// A change, a value of n, a second sum or another form beside "How to write" or "this:".
TEST(ClosedFormSumWordings, WithdrawsWhereHowToWriteOrThisNamesAnotherValue) {
  // The row with "and this:" has two sums and one blank, and the two being equal does not tell
  // what to write there. "Without a closed form" keeps the words "closed form" and denies them. At
  // n = 1 the sum of 4k/n is 4, its square is 16 and with 1 added it is 5; for n = 3 the value is
  // the number 8.
  expect_withdrawn({
      {"Please find closed form for this: \\sum\\limits_{k=1}^{n} 4\\frac{k}{n} + 1 [ANS]",
       R"("4*(n+1)/2")"},
      {"How to write \\sum\\limits_{k=1}^{n} 4\\frac{k}{n} in closed form for n = 3? [ANS]",
       R"("4*(n+1)/2")"},
      {"How to write the square of \\sum\\limits_{k=1}^{n} 4\\frac{k}{n} in closed form? [ANS]",
       R"("4*(n+1)/2")"},
      {"Please find closed form for this: \\sum\\limits_{k=1}^{n} 4\\frac{k}{n} and this: "
       "\\sum\\limits_{k=1}^{n} 4\\frac{k}{n} [ANS]",
       R"("4*(n+1)/2")"},
      {"How to write \\sum\\limits_{k=1}^{n} 4\\frac{k}{n} without a closed form? [ANS]",
       R"("4*(n+1)/2")"},
  });
}

// "Given the sum ..., find its closed form.", "Consider .... Write it in closed form."
TEST(ClosedFormSumWordings, DecidesWhereTheSumIsGivenOrConsideredFirst) {
  // A comma joins the sum to the request in one row and a full stop parts them in the other, and
  // "its" or "it" points back in both. At n = 5 the sum of 4k/n is 12, and the wrong answers give
  // 10 and 8.
  expect_decided({
      {"Given the sum \\sum\\limits_{k=1}^{n} 4\\frac{k}{n}, find its closed form. [ANS]",
       R"("4*(n+1)/2")", {R"("4*n/2")", R"("4*(n-1)/2")"}},
      {"Consider \\sum\\limits_{k=1}^{n} 5\\frac{k}{n}. Write it in closed form. [ANS]",
       R"("5*(n+1)/2")", {R"("5*n/2")", R"("5*(n-1)/2")"}},
  });
}

// Another value made of the sum, or a value of n, beside "Given" or "Consider".
TEST(ClosedFormSumWordings, WithdrawsWhereTheGivenSumIsChanged) {
  // "Given" may bring in more than the sum: with "n = 5 and the sum" the value is the number 12
  // and not an expression in n. "Twice it" puts the factor on the pronoun, so the sum's own
  // sentence looks plain while the value at n = 1 goes from 4 to 8. "+ 1" before the full stop
  // belongs to what "it" refers to.
  expect_withdrawn({
      {"Given the sum \\sum\\limits_{k=1}^{n} 4\\frac{k}{n}, find the closed form of its square. [ANS]",
       R"("4*(n+1)/2")"},
      {"Consider \\sum\\limits_{k=1}^{n} 4\\frac{k}{n} + 1. Write it in closed form. [ANS]",
       R"("4*(n+1)/2")"},
      {"Given n = 5 and the sum \\sum\\limits_{k=1}^{n} 4\\frac{k}{n}, find its closed form. [ANS]",
       R"("4*(n+1)/2")"},
      {"Consider \\sum\\limits_{k=1}^{n} 4\\frac{k}{n}. Write twice it in closed form. [ANS]",
       R"("4*(n+1)/2")"},
  });
}

// "Derive", "Obtain", "Work out", "Provide", "State", "Calculate" the closed form.
TEST(ClosedFormSumWordings, DecidesWhereOtherVerbsAskForTheClosedForm) {
  // The verbs differ and the value asked does not. At n = 1 the sum is its one term, c*1/1, so the
  // right answers give the factors 3 to 8 themselves there, while c*n/2 gives half the factor and
  // c*(n-1)/2 gives 0. "Calculate" could call for a number, but with no value of n given only the
  // expression can be meant.
  expect_decided({
      {"Derive a closed form for \\sum\\limits_{k=1}^{n} 3\\frac{k}{n}. [ANS]",
       R"("3*(n+1)/2")", {R"("3*n/2")", R"("3*(n-1)/2")"}},
      {"Obtain the closed form of \\sum\\limits_{k=1}^{n} 4\\frac{k}{n}. [ANS]",
       R"("4*(n+1)/2")", {R"("4*n/2")", R"("4*(n-1)/2")"}},
      {"Work out a closed form for \\sum\\limits_{k=1}^{n} 5\\frac{k}{n}. [ANS]",
       R"("5*(n+1)/2")", {R"("5*n/2")", R"("5*(n-1)/2")"}},
      {"Provide a closed form for \\sum\\limits_{k=1}^{n} 6\\frac{k}{n}. [ANS]",
       R"("6*(n+1)/2")", {R"("6*n/2")", R"("6*(n-1)/2")"}},
      {"State the closed form of \\sum\\limits_{k=1}^{n} 7\\frac{k}{n}. [ANS]",
       R"("7*(n+1)/2")", {R"("7*n/2")", R"("7*(n-1)/2")"}},
      {"Calculate the closed form of \\sum\\limits_{k=1}^{n} 8\\frac{k}{n}. [ANS]",
       R"("8*(n+1)/2")", {R"("8*n/2")", R"("8*(n-1)/2")"}},
  });
}

// Another value made of the sum, a value of n, or a decimal.
TEST(ClosedFormSumWordings, WithdrawsWhereThoseVerbsAskForAnotherValue) {
  // A decimal can be given only for a known n, and "as a decimal" comes with none. "At n = 2" asks
  // for the number 9. At n = 1 the sum of 6k/n is 6, and "plus one" makes it 7. "Times n" leaves
  // the value at n = 1 alone but doubles it at n = 2, from 9 to 18.
  expect_withdrawn({
      {"Provide a closed form for \\sum\\limits_{k=1}^{n} 6\\frac{k}{n} plus one. [ANS]",
       R"("6*(n+1)/2")"},
      {"Calculate the closed form of \\sum\\limits_{k=1}^{n} 6\\frac{k}{n} at n = 2. [ANS]",
       R"("6*(n+1)/2")"},
      {"Present the closed form of \\sum\\limits_{k=1}^{n} 6\\frac{k}{n} as a decimal. [ANS]",
       R"("6*(n+1)/2")"},
      {"Produce a closed form for \\sum\\limits_{k=1}^{n} 6\\frac{k}{n} times n. [ANS]",
       R"("6*(n+1)/2")"},
  });
}

// "closed form of following sum:"
TEST(ClosedFormSumWordings, DecidesWhereTheFollowingSumHasNoArticle) {
  // Only the article is left out, and "following" still points over the colon to the sum. At n = 5
  // the sum of 5k/n is 15, against 12.5 and 10 from the wrong answers.
  expect_decided({
      {"Find closed form of following sum: \\sum\\limits_{k=1}^{n} 5\\frac{k}{n} [ANS]",
       R"("5*(n+1)/2")", {R"("5*n/2")", R"("5*(n-1)/2")"}},
  });
}

// Another value made of the sum, or a value of n.
TEST(ClosedFormSumWordings, WithdrawsWhereTheFollowingSumIsChanged) {
  // The added words stand before the colon, far from the sum they change, so what is written at
  // the sum itself gives no sign of them. "Plus 1" gives 6 at n = 1 instead of 5, and n = 3 gives
  // the number 10.
  expect_withdrawn({
      {"Find closed form of following sum plus 1: \\sum\\limits_{k=1}^{n} 5\\frac{k}{n} [ANS]",
       R"("5*(n+1)/2")"},
      {"Find closed form of following sum for n = 3: \\sum\\limits_{k=1}^{n} 5\\frac{k}{n} [ANS]",
       R"("5*(n+1)/2")"},
  });
}

// "Show your steps and find the closed form of ...".
TEST(ClosedFormSumWordings, DecidesWhereTheStepsAreToBeShown) {
  // Showing the work adds to what is written out and not to the value in the blank. The request
  // for it may follow the sum in a sentence of its own or come first and be joined by "and". At n
  // = 1 the sum of 3k/n is 3, and the wrong answers give 1.5 and 0.
  expect_decided({
      {"Find a closed form for \\sum\\limits_{k=1}^{n} 3\\frac{k}{n}. Show your work. [ANS]",
       R"("3*(n+1)/2")", {R"("3*n/2")", R"("3*(n-1)/2")"}},
      {"Show your steps and find the closed form of \\sum\\limits_{k=1}^{n} 4\\frac{k}{n}. [ANS]",
       R"("4*(n+1)/2")", {R"("4*n/2")", R"("4*(n-1)/2")"}},
  });
}

// Another value made of the sum, a claim to show, or a value of n.
TEST(ClosedFormSumWordings, WithdrawsWhereShowingAsksForAnotherValueOrClaim) {
  // "Show that ... has no closed form and find it" differs by one word from a problem decided
  // further up, and it contradicts itself, so no answer can be judged right. "Squared" makes the
  // value 16 at n = 1 instead of 4, and for n = 2 the value is the number 6.
  expect_withdrawn({
      {"Show your steps and find the closed form of \\sum\\limits_{k=1}^{n} 4\\frac{k}{n} squared. [ANS]",
       R"("4*(n+1)/2")"},
      {"Show that \\sum\\limits_{k=1}^{n} 4\\frac{k}{n} has no closed form and find it. [ANS]",
       R"("4*(n+1)/2")"},
      {"Show your steps and find the closed form of \\sum\\limits_{k=1}^{n} 4\\frac{k}{n} for n = 2. [ANS]",
       R"("4*(n+1)/2")"},
  });
}

// "Hint: factor out the constant.", "... . (Hint: use the formula for 1 + 2 + ... + n.)"
TEST(ClosedFormSumWordings, DecidesWhereAHintInBracketsFollowsTheSentence) {
  // The hint is in brackets with its own full stop inside, so the bracket after the sentence
  // closes nothing that belongs to the sum. The formula for 1 + 2 + ... + n is the one the answer
  // needs: at n = 3 it gives 6, and 6/3 times 6 is 12 = 6*4/2.
  expect_decided({
      {"Find a closed form for \\sum\\limits_{k=1}^{n} 3\\frac{k}{n}. Hint: factor out the constant. [ANS]",
       R"("3*(n+1)/2")", {R"("3*n/2")", R"("3*(n-1)/2")"}},
      {"Find a closed form for \\sum\\limits_{k=1}^{n} 6\\frac{k}{n}. (Hint: use the formula for 1 + 2 + "
       "\\cdots + n.) [ANS]",
       R"("6*(n+1)/2")", {R"("6*n/2")", R"("6*(n-1)/2")"}},
  });
}

// Another sum in the formula, or a further step.
TEST(ClosedFormSumWordings, WithdrawsWhereTheBracketedHintIsAnotherFormulaOrStep) {
  // Both hints begin like the one above and differ only near the end. The sum up to 2n is n(2n+1),
  // which is 3 at n = 1 where the sum up to n is 1. "Then add 1" would take the value at n = 1
  // from 6 to 7.
  expect_withdrawn({
      {"Find a closed form for \\sum\\limits_{k=1}^{n} 6\\frac{k}{n}. (Hint: use the formula for 1 + 2 + "
       "\\cdots + 2n.) [ANS]",
       R"("6*(n+1)/2")"},
      {"Find a closed form for \\sum\\limits_{k=1}^{n} 6\\frac{k}{n}. (Hint: use the formula for 1 + 2 + "
       "\\cdots + n, then add 1.) [ANS]",
       R"("6*(n+1)/2")"},
  });
}

// "without sigma notation", "with no summation sign", before the form asked.
TEST(ClosedFormSumWordings, DecidesWhereTheSumIsToBeWrittenWithoutItsSign) {
  // "Without" and "with no" usually take something away, but a closed form has no sum sign in any
  // case, so these words ask for nothing new. At n = 1 the sum of 9k/n is 9, and the wrong answers
  // give 4.5 and 0.
  expect_decided({
      {"Write \\sum\\limits_{k=1}^{n} 3\\frac{k}{n} without sigma notation, in closed form. [ANS]",
       R"("3*(n+1)/2")", {R"("3*n/2")", R"("3*(n-1)/2")"}},
      {"Rewrite the sum \\sum\\limits_{k=1}^{n} 5\\frac{k}{n} with no summation sign, as a closed form. "
       "[ANS]",
       R"("5*(n+1)/2")", {R"("5*n/2")", R"("5*(n-1)/2")"}},
      {"Write the sum \\sum\\limits_{k=1}^{n} 9\\frac{k}{n} without the sigma, as a closed form. [ANS]",
       R"("9*(n+1)/2")", {R"("9*n/2")", R"("9*(n-1)/2")"}},
  });
}

// A value of n, a term left out, n left out, or another value made of the sum.
TEST(ClosedFormSumWordings, WithdrawsWhereMoreThanTheSignIsLeftOut) {
  // Without the first term the value is 3*(n+1)/2 - 3/n, which is 0 at n = 1 where the answer in
  // the row gives 3. With no n allowed there is no answer, because the sum is 3 at n = 1 and 4.5
  // at n = 2. So it matters what "without" and "no" refer to, and only the sum sign may be left
  // out.
  expect_withdrawn({
      {"Write \\sum\\limits_{k=1}^{n} 3\\frac{k}{n} without sigma notation, in closed form, for n = 4. [ANS]",
       R"("3*(n+1)/2")"},
      {"Write \\sum\\limits_{k=1}^{n} 3\\frac{k}{n} without the first term, in closed form. [ANS]",
       R"("3*(n+1)/2")"},
      {"Write \\sum\\limits_{k=1}^{n} 3\\frac{k}{n} with no summation sign and no n, in closed form. [ANS]",
       R"("3*(n+1)/2")"},
      {"Write \\sum\\limits_{k=1}^{n} 3\\frac{k}{n} plus 2 without sigma notation, in closed form. [ANS]",
       R"("3*(n+1)/2")"},
  });
}

// "| sum | closed form |" over the sum and its blank, "sum: ... | task: closed form | answer: [ANS]".
TEST(ClosedFormSumWordings, DecidesWhereTheSumAndItsBlankStandInATableOrFields) {
  // In the table the heading over the blank says what goes into it, so the request and the blank
  // are joined by their column and not by word order. The row of dashes and the outer bars carry
  // no minus sign or other meaning for the sum. At n = 1 the sum of 3k/n is 3, against 1.5 and 0
  // from the wrong answers.
  expect_decided({
      {"| sum | closed form |\n|---|---|\n| \\sum\\limits_{k=1}^{n} 3\\frac{k}{n} | [ANS] |",
       R"("3*(n+1)/2")", {R"("3*n/2")", R"("3*(n-1)/2")"}},
      {"sum: \\sum\\limits_{k=1}^{n} 4\\frac{k}{n} | task: closed form | answer: [ANS]",
       R"("4*(n+1)/2")", {R"("4*n/2")", R"("4*(n-1)/2")"}},
  });
}

// Another value made of the sum, or a value of n, in the table or the fields.
TEST(ClosedFormSumWordings, WithdrawsWhereTheTableOrFieldsChangeTheSum) {
  // A heading can change the value as much as a cell can. "Sum squared" over an untouched sum
  // gives 9 at n = 1 instead of 3, and "closed form at n = 2" asks for the number 4.5. In the
  // cell, "+ 1" gives 4 at n = 1.
  expect_withdrawn({
      {"| sum | closed form |\n|---|---|\n| \\sum\\limits_{k=1}^{n} 3\\frac{k}{n} + 1 | [ANS] |",
       R"("3*(n+1)/2")"},
      {"| sum | closed form at n = 2 |\n|---|---|\n| \\sum\\limits_{k=1}^{n} 3\\frac{k}{n} | [ANS] |",
       R"("3*(n+1)/2")"},
      {"| sum squared | closed form |\n|---|---|\n| \\sum\\limits_{k=1}^{n} 3\\frac{k}{n} | [ANS] |",
       R"("3*(n+1)/2")"},
      {"sum: \\sum\\limits_{k=1}^{n} 3\\frac{k}{n} + n | task: closed form | answer: [ANS]",
       R"("3*(n+1)/2")"},
      {"sum: \\sum\\limits_{k=1}^{n} 3\\frac{k}{n} | task: closed form of its square | answer: [ANS]",
       R"("3*(n+1)/2")"},
  });
}

// "Determine, in closed form, the value of the sum ... as a function of n."
TEST(ClosedFormSumWordings, DecidesWhereTheValueOfTheSumIsAskedInClosedForm) {
  // "The value of the sum" could mean a single number, but "in closed form" before it and "as a
  // function of n" after it leave only the expression. At n = 1 the sum of 2k/n is 2, and the
  // wrong answers give 1 and 0.
  expect_decided({
      {"Determine, in closed form, the value of the sum \\sum\\limits_{k=1}^{n} 2\\frac{k}{n} as a function "
       "of n. [ANS]",
       R"("2*(n+1)/2")", {R"("2*n/2")", R"("2*(n-1)/2")"}},
  });
}

// A value of n, or another value made of the sum.
TEST(ClosedFormSumWordings, WithdrawsWhereTheValueAskedIsAnotherValue) {
  // The long opening is the same in the three rows, and the change comes only near the end. For n
  // = 4 the value is the number 5. At n = 1 the sum of 2k/n is 2, with one added it is 3 and twice
  // it is 4.
  expect_withdrawn({
      {"Determine, in closed form, the value of the sum \\sum\\limits_{k=1}^{n} 2\\frac{k}{n} at n = 4. "
       "[ANS]",
       R"("2*(n+1)/2")"},
      {"Determine, in closed form, the value of the sum \\sum\\limits_{k=1}^{n} 2\\frac{k}{n} plus one. "
       "[ANS]",
       R"("2*(n+1)/2")"},
      {"Determine, in closed form, the value of twice the sum \\sum\\limits_{k=1}^{n} 2\\frac{k}{n}. [ANS]",
       R"("2*(n+1)/2")"},
  });
}


// A sheet's direction over a labelled sum and its blank.
TEST(ClosedFormSumWordings, DecidesUnderADirectionToSimplifyEachSum) {
  // "Each sum" covers more sums than the one shown, and the single sum with its own blank is still
  // a whole problem. "(c)" on the sum's line is a part's letter and not a factor. At n = 1 the sum
  // of 10k/n is 10, and the wrong answer gives 5.
  expect_decided({
      {"Riemann Sums Worksheet\nSimplify each sum to a closed form in terms of n.\n\n(c)  "
       "$\\sum\\limits_{k=1}^{n} 10\\frac{k}{n}$  = [ANS]",
       R"("10*(n+1)/2")", {R"("10*n/2")"}},
  });
}

// In terms of another letter, or more asked of the sum.
TEST(ClosedFormSumWordings, WithdrawsWhereTheDirectionAsksMore) {
  // In the last row the direction and the sum are plain, and the change is on the blank: the sum
  // equals [ANS] + 1, so the blank holds 10*(n+1)/2 - 1, which is 9 at n = 1 where the answer
  // gives 10. "And double it" in the direction makes the value 20 there.
  expect_withdrawn({
      {"Simplify each sum to a closed form in terms of k.\n\n$\\sum\\limits_{k=1}^{n} 10\\frac{k}{n}$  = [ANS]",
       R"("10*(n+1)/2")"},
      {"Simplify each sum to a closed form and double it.\n\n$\\sum\\limits_{k=1}^{n} 10\\frac{k}{n}$  = [ANS]",
       R"("10*(n+1)/2")"},
      {"Simplify each sum to a closed form.\n\n$\\sum\\limits_{k=1}^{n} 10\\frac{k}{n}$  = [ANS] + 1",
       R"("10*(n+1)/2")"},
  });
}


// A card's answer side that says the answer is in terms of n.
TEST(ClosedFormSumWordings, DecidesWhereTheCardsAnswerSideSaysInTermsOfN) {
  // The blank stands on the question side, and the answer side after it holds only the note on n.
  // That side offers no value and no second blank, so it adds nothing to compare. At n = 1 the sum
  // of 8k/n is 8, and the wrong answer gives 4.
  expect_decided({
      {"Riemann-sum warm-up card\nQ: Find a closed form for $\\sum\\limits_{k=1}^{n} 8\\left(\\frac{k}{n}\\right)$. "
       "[ANS]\nA: (in terms of n)",
       R"("8*(n+1)/2")", {R"("8*n/2")"}},
  });
  // The same card without its title, with the note changed. The sum's value holds no k, so it
  // cannot be given in terms of it, and "doubled" asks for 16 at n = 1 where the answer in the row
  // gives 8. Both changes come after the blank.
  expect_withdrawn({
      {"Q: Find a closed form for $\\sum\\limits_{k=1}^{n} 8\\left(\\frac{k}{n}\\right)$. [ANS]\nA: (in terms of k)",
       R"("8*(n+1)/2")"},
      {"Q: Find a closed form for $\\sum\\limits_{k=1}^{n} 8\\left(\\frac{k}{n}\\right)$. [ANS]\nA: (in terms of n, "
       "doubled)",
       R"("8*(n+1)/2")"},
  });
}


// The blank named after "and enter it in" (perhaps "in one box"), "we
// need", the sum after "this?", and a sheet's direction for the sum below
// it, perhaps after "Simplify each sum." or with the formula allowed.
TEST(ClosedFormSumWordings, DecidesWhereTheBlankIsEnteredOrTheDirectionStandsOverTheSum) {
  // The rows with "none" are the decided problems with a word added. "One box" is the blank
  // itself, while "two boxes" speaks of more blanks than the text has. The wrong answer
  // 7*n*(n+1)/2 keeps an n that should cancel: at n = 1 it equals the right one, 7, and only from
  // n = 2 do they part, 21 against 10.5. So comparing at n = 1 alone could not fail it.
  expect_generic({
      {"Find the closed form for $\\sum\\limits_{k=1}^{n} 14\\left(\\frac{k}{n}\\right)$ and enter it in [ANS].",
       R"j("14*(n+1)/2")j", "pass"},
      {"Find the closed form for $\\sum\\limits_{k=1}^{n} 14\\left(\\frac{k}{n}\\right)$ and enter it in [ANS].",
       R"j("14*n/2")j", "fail"},
      {"I have to find a closed form for $\\sum\\limits_{k=1}^{n} 4\\frac{k}{n}$ and enter it in one box [ANS].",
       R"j("4*(n+1)/2")j", "pass"},
      {"I have to find a closed form for $\\sum\\limits_{k=1}^{n} 4\\frac{k}{n}$ and enter it in one box [ANS].",
       R"j("4*(n-1)/2")j", "fail"},
      {"We need a closed form for \\sum\\limits_{k=1}^{n} 3\\frac{k}{n}. [ANS]",
       R"j("3*(n+1)/2")j", "pass"},
      {"We need a closed form for \\sum\\limits_{k=1}^{n} 3\\frac{k}{n}. [ANS]",
       R"j("3*n/2")j", "fail"},
      {"can someone find the closed form of this? $\\sum\\limits_{k=1}^{n} 5\\left(\\frac{k}{n}\\right)$ [ANS]",
       R"j("5*(n+1)/2")j", "pass"},
      {"can someone find the closed form of this? $\\sum\\limits_{k=1}^{n} 5\\left(\\frac{k}{n}\\right)$ [ANS]",
       R"j("5*(n-1)/2")j", "fail"},
      {"Directions: Write a closed form (in terms of n) for the sum. You may use the formula for 1 + 2 + ... + n.\n\n"
       "$\\sum\\limits_{k=1}^{n} 8\\left(\\frac{k}{n}\\right) =$ [ANS]",
       R"j("8*(n+1)/2")j", "pass"},
      {"Directions: Write a closed form (in terms of n) for the sum. You may use the formula for 1 + 2 + ... + n.\n\n"
       "$\\sum\\limits_{k=1}^{n} 8\\left(\\frac{k}{n}\\right) =$ [ANS]",
       R"j("8*(n+1)")j", "fail"},
      {"Simplify each sum. Write a closed form in the box.\n\n$\\sum\\limits_{k=1}^{n} 7\\left(\\frac{k}{n}\\right)$  "
       "=  [ANS]",
       R"j("7*(n+1)/2")j", "pass"},
      {"Simplify each sum. Write a closed form in the box.\n\n$\\sum\\limits_{k=1}^{n} 7\\left(\\frac{k}{n}\\right)$  "
       "=  [ANS]",
       R"j("7*n*(n+1)/2")j", "fail"},
      {"Express the sum in closed form.\n$\\sum\\limits_{k=1}^{n} 12\\left(\\frac{k}{n}\\right) =$ [ANS]",
       R"j("12*(n+1)/2")j", "pass"},
      {"Express the sum in closed form.\n$\\sum\\limits_{k=1}^{n} 12\\left(\\frac{k}{n}\\right) =$ [ANS]",
       R"j("12*n/2")j", "fail"},
      {"Rewrite each sum in closed form.\n\n$\\sum\\limits_{k=1}^{n} 3\\left(\\frac{k}{n}\\right) =$ [ANS]",
       R"j("3*(n+1)/2")j", "pass"},
      // Something else entered, more than the sum after "this", the direction
      // for another sum or another form.
      {"Find the closed form for $\\sum\\limits_{k=1}^{n} 14\\left(\\frac{k}{n}\\right)$ and enter it doubled in "
       "[ANS].",
       R"j("14*(n+1)/2")j", "none"},
      {"I have to find a closed form for $\\sum\\limits_{k=1}^{n} 4\\frac{k}{n}$ and enter it in two boxes [ANS].",
       R"j("4*(n+1)/2")j", "none"},
      {"We need a closed form for \\sum\\limits_{k=1}^{n} 3\\frac{k}{n} squared. [ANS]",
       R"j("3*(n+1)/2")j", "none"},
      {"can someone find the closed form of this? $\\sum\\limits_{k=1}^{n} 5\\left(\\frac{k}{n}\\right)$ times n "
       "[ANS]",
       R"j("5*(n+1)/2")j", "none"},
      {"Directions: Write a closed form (in terms of n) for the sum squared.\n\n"
       "$\\sum\\limits_{k=1}^{n} 8\\left(\\frac{k}{n}\\right) =$ [ANS]",
       R"j("8*(n+1)/2")j", "none"},
      {"Simplify each sum. Write a closed form for n = 4 in the box.\n\n$\\sum\\limits_{k=1}^{n} "
       "7\\left(\\frac{k}{n}\\right)$  =  [ANS]",
       R"j("7*(n+1)/2")j", "none"},
      {"Express the sum in closed form, then double it.\n$\\sum\\limits_{k=1}^{n} 12\\left(\\frac{k}{n}\\right) =$ "
       "[ANS]",
       R"j("12*(n+1)/2")j", "none"},
      {"Express the sum in closed form for n = 3.\n$\\sum\\limits_{k=1}^{n} 12\\left(\\frac{k}{n}\\right) =$ [ANS]",
       R"j("12*(n+1)/2")j", "none"},
  });
}

}  // namespace
}  // namespace pellrun::orchestrator
