// The mixture of two solutions as people write it: where the check decides
// (the right grams pass, wrong ones fail) and where a word changes the
// grams, so the check leaves the problem to the model verifier.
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

// A row holds the statement, the JSON answer that must pass and the answers that must fail. The
// right pair comes from keeping the solute: with strengths p and q, T grams made at r, the first
// blank is T*(q-r)/(q-p) and the second is the rest. For 10% and 40% into 30 grams of 20% that is
// 30*20/30 = 20, then 10. Where the two amounts are equal, as with 8% and 28% into 18%, swapping
// them changes nothing, so the wrong answer moves one number instead (25 and 26).
TEST(MixtureOfSolutionsWordings, DecidesHowEverItsStatementTellsTheMixing) {
  // The two solutions mixed, in the order named, into grams of a third
  // strength: mixed with, mixed and, "+", the purpose first, the result
  // after, who has and who mixes them.
  expect_decided({
      {"A 10% solution is mixed with a 40% solution to make 30 grams of a 20% solution. Grams of each: [ANS] and "
       "[ANS].",
       R"(["20","10"])", {R"(["10","20"])", R"(["20","11"])"}},
      {"A 10% solution and a 40% solution are mixed to give 30 grams of a 20% solution. How many grams of each?\n\n"
       "| [ANS] | [ANS] |",
       R"(["20","10"])", {R"(["10","20"])"}},
      {"A 10% salt solution is mixed with a 40% salt solution to make 30 grams of a 20% salt solution. Grams of "
       "each: [ANS] and [ANS].",
       R"(["20","10"])", {R"(["10","20"])"}},
      {"A 10% acid solution is mixed with a 40% acid solution to make 30 grams of a 20% acid solution. Grams of "
       "each: [ANS] and [ANS].",
       R"(["20","10"])", {R"(["10","20"])"}},
      {"A 10% solution and a 40% solution are mixed to give 30 grams of a 20% solution. How many grams of each? "
       "[ANS], [ANS]",
       R"(["20","10"])", {R"(["10","20"])"}},
      {"A 10% acid solution is mixed with a 40% acid solution to produce 30 grams of 20% acid solution. How many "
       "grams of each are used? [ANS], [ANS]",
       R"(["20","10"])", {R"(["10","20"])"}},
      {"A 10% solution is mixed with a 40% solution to make 30 grams of a solution that is 20% acid. How many grams "
       "of the 10% solution and the 40% solution are needed? [ANS], [ANS]",
       R"(["20","10"])", {R"(["10","20"])"}},
      {"a 20% soln is mixed with a 60% solution to make 80 grams of a 50% solution... how many grams of each?? [ANS] "
       "[ANS]",
       R"(["20","60"])", {R"(["40","40"])"}},
      {"8% solution + 28% solution are mixed to give 50 grams of an 18% solution. Grams of each? [ANS]; [ANS]",
       R"(["25","25"])", {R"(["25","26"])"}},
      {"yo can u solve this: a 12% solution and a 20% solution r mixed to give 24 grams of a 15% solution. how many "
       "grams of each? [ANS], [ANS]",
       R"(["15","9"])", {R"(["9","15"])"}},
      {"A 4% solution of salt is mixed with a 16% solution of salt to make 120 grams of a 10% solution of salt. How "
       "many grams of each solution? [ANS], [ANS]",
       R"(["60","60"])", {R"(["60","61"])"}},
      {"Two solutions, a 22% salt solution and a 40% salt solution, are mixed to make 90 grams of a 28% salt "
       "solution. How many grams of each solution are used? [ANS], [ANS]",
       R"(["60","30"])", {R"(["30","60"])"}},
      {"When a 20% salt-water solution is mixed with a 60% salt-water solution, the result is 100 grams of a 35% "
       "solution. Grams needed of each: first [ANS], second [ANS].",
       R"(["62.5","37.5"])", {R"(["37.5","62.5"])"}},
      {"A 45% solution is mixed with a 15% solution, and the result is 60 grams of a 25% solution. How much of each "
       "solution was used (in grams)? [ANS], [ANS]",
       R"(["20","40"])", {R"(["40","20"])"}},
      {"A 15% iodine solution is mixed with a 45% iodine solution. The mixture weighs 90 grams and is a 25% iodine "
       "solution. How many grams of each solution were mixed? [ANS] grams and [ANS] grams",
       R"(["60","30"])", {R"(["30","60"])"}},
      {"A 10% salt solution is mixed with a 40% salt solution. The mixture weighs 30 grams and is 20% salt. How many "
       "grams of the first solution and how many grams of the second solution are used? [ANS] [ANS]",
       R"(["20","10"])", {R"(["10","20"])"}},
      {"If some 10% acid solution is mixed with some 40% acid solution to make 60 grams of a 30% acid solution, how "
       "many grams of each solution are used?\n[ANS] grams of the 10% solution\n[ANS] grams of the 40% solution",
       R"(["20","40"])", {R"(["30","30"])"}},
      {"A gardener has a 6% fertilizer solution and a 16% fertilizer solution. They are mixed to make 200 grams of a "
       "10% fertilizer solution. How many grams of each solution are mixed?\n6%: [ANS] g\n16%: [ANS] g",
       R"(["120","80"])", {R"(["80","120"])"}},
      {"A lab technician has a 5% and a 25% hydrochloric acid solution. They are mixed to give 80 grams of a 15% "
       "solution. Grams of each used: [ANS] and [ANS].",
       R"(["40","40"])", {R"(["40","41"])"}},
      {"Mei Ling mixed an 8% sugar solution with a 20% sugar solution. She obtained 90 grams of a 12% sugar "
       "solution. How many grams of each solution did Mei Ling mix? [ANS] g, [ANS] g",
       R"(["60","30"])", {R"(["30","60"])"}},
      {"Kai mixed a 40% alcohol solution with a 10% alcohol solution to make 120 grams of a 20% alcohol solution. "
       "How many grams of the 40% solution and how many grams of the 10% solution did Kai use?\n40% solution: [ANS] "
       "grams\n10% solution: [ANS] grams",
       R"(["40","80"])", {R"(["80","40"])"}},
  });
}

// Every failing answer here is the right pair swapped. It still adds up to the grams made, so
// these rows catch a check that looks only at the sum or ignores which blank comes first. The
// first blank follows the order the solutions are named, not the size of the strengths: 30% with
// 10% into 50 grams of 22% needs 50*12/20 = 30 grams of the 30% solution, then 20. In the first
// row "grams" is said only for the 12% one and must carry over to the 30% one.
TEST(MixtureOfSolutionsWordings, DecidesHowEverItsQuestionAsksForTheGrams) {
  // The grams, mass or amount of each, needed, used or mixed; the two named
  // by their strengths in order; asked as a request; asked first.
  expect_decided({
      // "w" for "with", and the grams said once for both.
      {"chem q: a 12% sugar solution gets mixed w a 30% sugar solution to make 90 grams of 18% solution. how many "
       "grams of the 12% one and how many of the 30% one? [ANS] [ANS]",
       R"(["60","30"])", {R"(["30","60"])"}},
      {"A 10% solution is mixed with a 40% solution to make 30 grams of a 20% solution. What mass of each solution "
       "is required? [ANS], [ANS]",
       R"(["20","10"])", {R"(["10","20"])"}},
      {"A 25% acid solution and a 75% acid solution are mixed to obtain 100 grams of a 45% acid solution. Find the "
       "number of grams of each solution used.\n25% solution: [ANS] g\n75% solution: [ANS] g",
       R"(["60","40"])", {R"(["40","60"])"}},
      {"A 10% solution is mixed with a 60% solution to make 100 g of a 20% solution. Find the mass of each solution "
       "in grams: [ANS], [ANS]",
       R"(["80","20"])", {R"(["20","80"])"}},
      {"A 10% solution is mixed with a 40% solution to make 30 grams of a 20% solution. How many grams of each go "
       "into the mix? [ANS] and [ANS]",
       R"(["20","10"])", {R"(["10","20"])"}},
      {"If a 10% salt solution is mixed with a 40% salt solution to make 30 grams of a 20% salt solution, how many "
       "grams of each do I need? First [ANS], second [ANS].",
       R"(["20","10"])", {R"(["10","20"])"}},
      {"A 30% acid solution is mixed with a 10% acid solution to make 50 grams of a 22% acid solution. Enter the "
       "grams of the 30% solution and then the grams of the 10% solution: [ANS], [ANS]",
       R"(["30","20"])", {R"(["20","30"])"}},
      {"A 9% salt solution is mixed with an 18% salt solution to make 27 grams of a 12% salt solution. Your answers "
       "(grams of each solution): [ANS], [ANS]",
       R"(["18","9"])", {R"(["9","18"])"}},
      {"A 10% solution is mixed with a 40% solution to make 30 grams of a 20% solution. Could you tell me how many "
       "grams of each solution are needed, please? [ANS], [ANS]",
       R"(["20","10"])", {R"(["10","20"])"}},
      {"How many grams of a 10% brine solution and of a 50% brine solution must be mixed to make 40 grams of a 20% "
       "brine solution? ([ANS] g, [ANS] g)",
       R"(["30","10"])", {R"(["10","30"])"}},
      {"How many grams of each? A 20% salt solution is mixed with a 50% salt solution to make 60 grams of a 30% salt "
       "solution. [ANS] grams of the 20% solution and [ANS] grams of the 50% solution.",
       R"(["40","20"])", {R"(["20","40"])"}},
      {"Compute the number of grams of each solution, given that a 12% acid solution is mixed with a 32% acid "
       "solution to make 100 grams of a 20% acid solution. [ANS], [ANS]",
       R"(["60","40"])", {R"(["40","60"])"}},
      {"Calculate how many grams of each solution are needed when a 15% salt solution is mixed with a 45% salt "
       "solution to make 90 grams of a 25% salt solution. [ANS], [ANS]",
       R"(["60","30"])", {R"(["30","60"])"}},
      {"Kindly work out the grams of each solution: a 40% alcohol solution is mixed with a 70% alcohol solution to "
       "make 60 grams of a 50% alcohol solution. [ANS] [ANS]",
       R"(["40","20"])", {R"(["20","40"])"}},
  });
}

// What a blank holds may be told by a label before it, words after it, a column head or the row it
// stands in, and each of these has to agree with the order of the solutions. For 5% and 25% into
// 60 grams of 12% the pair is 60*13/20 = 39, then 21. The closing row turns the labels round and
// stores 21, 39, which is the true filling for those labels, yet it expects a withdrawal and not a
// pass. The pipes in the "solution A: 12% | ..." row separate fields and make no table.
TEST(MixtureOfSolutionsWordings, DecidesWithItsBlanksInAnyLayout) {
  // Two blanks with any sign between them or none, on lines named by the
  // strengths, one question each, a table (markdown or HTML), or a row of
  // fields that each name what they hold.
  expect_decided({
      {"A 10% salt solution is mixed with a 40% salt solution to make 30 grams of a 20% salt solution.\nGrams of 10% "
       "solution = [ANS]\nGrams of 40% solution = [ANS]",
       R"(["20","10"])", {R"(["10","20"])"}},
      {"A 15% salt solution is mixed with a 35% salt solution to make 50 grams of a 25% salt solution. How many "
       "grams of each solution are mixed? [ANS] grams of the first and [ANS] grams of the second.",
       R"(["25","25"])", {R"(["25","26"])"}},
      {"A 10% glucose solution is mixed with a 40% glucose solution to produce 30 grams of a 20% glucose solution.\n"
       "(a) How many grams of the 10% solution are used? [ANS]\n(b) How many grams of the 40% solution are used? "
       "[ANS]",
       R"(["20","10"])", {R"(["10","20"])"}},
      {"A 5% solution is mixed with a 45% solution to make 160 grams of a 15% solution.\n  a) Grams of the 5% "
       "solution: [ANS]\n  b) Grams of the 45% solution: [ANS]",
       R"(["120","40"])", {R"(["40","120"])"}},
      {"A 30% solution and a 70% solution are mixed to make 40 grams of a 45% solution. Grams of each? [ANS] / [ANS]",
       R"(["25","15"])", {R"(["15","25"])"}},
      {"A 10% solution is mixed with a 40% solution to make 30 grams of a 20% solution. How many grams of each?\n\n| "
       "10% solution | 40% solution |\n|---|---|\n| [ANS] | [ANS] |",
       R"(["20","10"])", {R"(["10","20"])"}},
      {"A 10% solution is mixed with a 40% solution to make 30 grams of a 20% solution. How many grams of each?\n\n| "
       "solution | grams |\n|---|---|\n| 10% | [ANS] |\n| 40% | [ANS] |",
       R"(["20","10"])", {R"(["10","20"])"}},
      {"<p>A 10% solution is mixed with a 40% solution to make 30 grams of a 20% solution. How many grams of "
       "each?</p><table><tr><th>10% solution</th><th>40% "
       "solution</th></tr><tr><td>[ANS]</td><td>[ANS]</td></tr></table>",
       R"(["20","10"])", {R"(["10","20"])"}},
      {"solution A: 12% | solution B: 36% | mixed total: 60 grams | target: 20%\ngrams of A = [ANS], grams of B = "
       "[ANS]",
       R"(["40","20"])", {R"(["20","40"])"}},
      {"how many grams of a 5% acid solution and a 25% acid solution have to be mixed to get 60 grams of 12% acid "
       "solution? first one: [ANS] second one: [ANS]",
       R"(["39","21"])", {R"(["21","39"])"}},
      {"A pharmacist mixed a 30% alcohol solution with a 60% alcohol solution to make 90 grams of a 50% alcohol "
       "solution. How many grams of each solution did she use? The answer spaces are [ANS] and [ANS].",
       R"(["30","60"])", {R"(["60","30"])"}},
  });
  // Blanks named the other way round are not read in the question's order.
  expect_withdrawn({
      {"how many grams of a 5% acid solution and a 25% acid solution have to be mixed to get 60 grams of 12% acid "
       "solution? second one: [ANS] first one: [ANS]",
       R"(["21","39"])"},
  });
}

// Numbers in the text around a problem, such as "Question 6 (3 marks)", "1 pts", "Q11" or "[Total:
// 3]", must not be taken for a strength or for grams. The row with 12% and 28% into 160 grams of
// 22% still gives 160*6/16 = 60, then 100, whatever its question number and points say. In the
// card row "Answer: on the back" holds no answer to compare with, and the stronger solution comes
// first: 24*5/8 = 15 grams of the 12%, then 9 of the 4%.
TEST(MixtureOfSolutionsWordings, DecidesAmongTheTextAroundAProblem) {
  // Labels, marks, headings, greetings, sign-offs, courtesies and remarks
  // on how to work or how to enter the answer.
  expect_decided({
      // a card whose answer side says the answer stands on its back
      {"Card: Mixtures\nQ: How many grams of a 12% solution and of a 4% solution must be mixed to get 24 grams of a "
       "9% solution?\n12%: [ANS] g, 4%: [ANS] g\nAnswer: on the back",
       R"(["15","9"])", {R"(["9","15"])"}},
      {"Question 4\n1 pts\nA 12% salt solution is mixed with a 28% salt solution to produce 160 grams of a 22% salt "
       "solution. How many grams of each solution are required?\n[ANS]\n[ANS]",
       R"(["60","100"])", {R"(["100","60"])"}},
      {"Question 6 (3 marks)\nA 50% bleach solution was mixed with a 10% bleach solution, which made 200 grams of a "
       "20% bleach solution.\n(i) How many grams of each solution were mixed? [ANS], [ANS]",
       R"(["50","150"])", {R"(["150","50"])"}},
      {"Marks: 4\nA 10% salt solution is mixed with a 40% salt solution to make 30 grams of a 20% salt solution. How "
       "many grams of each solution are used? [ANS], [ANS]",
       R"(["20","10"])", {R"(["10","20"])"}},
      // A label's number, then a sentence that starts with "A".
      {"Q11  A chemist has a 15% acid solution and a 35% acid solution. They are mixed to make 50 grams of a 27% acid "
       "solution. How many grams of the 15% solution and how many grams of the 35% solution are used?\n\n15% "
       "solution: [ANS] g        35% solution: [ANS] g\n\n(4 marks)",
       R"(["20","30"])", {R"(["30","20"])"}},
      {"A 10% salt solution is mixed with a 40% salt solution to make 30 grams of a 20% salt solution. How many "
       "grams of each solution are used? [ANS], [ANS] Enter numbers only.",
       R"(["20","10"])", {R"(["10","20"])"}},
      {"Q: A 12% sugar solution and a 30% sugar solution are mixed to make 90 grams of an 18% sugar solution. How "
       "much of each solution is needed (in grams)? A: [ANS] and [ANS]",
       R"(["60","30"])", {R"(["30","60"])"}},
      {"Problem: A 24% saline solution is mixed with a 6% saline solution to make 36 grams of an 18% saline "
       "solution. How many grams of each solution are needed?\nSolution: [ANS] g, [ANS] g",
       R"(["24","12"])", {R"(["12","24"])"}},
      {"**Mixture problem.** A 40% solution is mixed with a 15% solution to make 200 grams of a 25% solution. How "
       "many grams of each are needed? Answer: [ANS] grams and [ANS] grams.",
       R"(["80","120"])", {R"(["120","80"])"}},
      {"SECTION B\nAnswer all questions in this section.\n\nA lab technician has a 5% and a 25% hydrochloric acid "
       "solution. They are mixed to give 80 grams of a 15% solution. Grams of each used: [ANS] and [ANS].\n\n[Total: "
       "3]",
       R"(["40","40"])", {R"(["40","41"])"}},
      {"Hi Coach Barros,\n\nSorry to bother you during the break. I'm stuck on this one.\n\nWhen a 6% salt-water "
       "solution is mixed with a 14% salt-water solution, the result is 40 grams of a 9% solution. Grams needed of "
       "each: first [ANS], second [ANS].\n\nCheers,\nFinn\n\nSent from my iPad",
       R"(["25","15"])", {R"(["15","25"])"}},
      {"Skill Builder. A lab technician has an 8% and a 24% hydrochloric acid solution. They are mixed to give 32 "
       "grams of a 12% solution. Grams of each used: [ANS] and [ANS]. Check your answer by substituting it back.",
       R"(["24","8"])", {R"(["8","24"])"}},
  });
}

// A row here has a statement and one answer and expects no verdict, so neither a pass nor a fail
// will do. Many stored pairs fit the bare numbers, which means only the changed word can stop a
// decision. In the correction row 30 and 10 fit the 20% first told, but a 30% target would need
// 40*20/40 = 20 of each. In the last row 50*20/30 = 33.33 and 16.67 are exact, while the nearest
// gram asks for 33 and 17.
TEST(MixtureOfSolutionsWordings, WithdrawsWhereAWordChangesTheGrams) {
  // Another unit or thing asked, another order of the blanks, another
  // mixer or solute, more in the mixture, a change, a correction, rounding.
  expect_withdrawn({
      {"a 12% sugar solution is mixed with a 30% sugar solution to make 90 grams of an 18% solution. how many grams "
       "of the 12% solution and how many bottles of the 30% solution? [ANS] [ANS]",
       R"(["60","30"])"},
      {"Unit: Carats\nA 10% solution is mixed with a 40% solution to make 30 grams of a 20% solution. How much of "
       "each solution is needed? [ANS], [ANS]",
       R"(["20","10"])"},
      {"Topic: Decigrams\nA 10% solution is mixed with a 40% solution to make 30 grams of a 20% solution. How much "
       "of each solution is needed? [ANS], [ANS]",
       R"(["20","10"])"},
      // A title of open words beside a word of the statement's own.
      {"Centigrams required\nA 10% solution is mixed with a 40% solution to make 30 grams of a 20% solution. How many "
       "grams of each are needed? [ANS] [ANS]",
       R"(["20","10"])"},
      {"a 12% sugar solution is mixed w water and a 30% sugar solution to make 90 grams of an 18% solution. how many "
       "grams of the 12% solution and how many of the 30% solution? [ANS] [ANS]",
       R"(["60","30"])"},
      {"A 10% solution is mixed with a 40% solution to make 30 grams of a 20% solution. Kilograms of each: [ANS] and "
       "[ANS].",
       R"(["20","10"])"},
      {"In kilograms, a 10% solution is mixed with a 40% solution to make 30 grams of a 20% solution. How many grams "
       "of each solution are used? [ANS], [ANS]",
       R"(["20","10"])"},
      {"A 10% solution is mixed with a 50% solution to make 40 kilograms of a 20% solution. How many grams of each "
       "go into the mix? [ANS] and [ANS]",
       R"(["30","10"])"},
      {"Chem homework: a 30% solution is mixed with a 10% solution to get 50 kilograms of a 14% solution. grams of "
       "each = [ANS] and [ANS]",
       R"(["10","40"])"},
      {"A 10% solution is mixed with a 40% solution to make 30 grams of a 20% solution. How many grams of each are "
       "needed, in kilograms? [ANS], [ANS]",
       R"(["20","10"])"},
      {"solution A: 12% | solution B: 36% | mixed total: 60 kilograms | target: 20%\ngrams of A = [ANS], grams of B "
       "= [ANS]",
       R"(["40","20"])"},
      {"solution A: 12% | solution B: 36% | mixed total: 60 grams | target: 20% by volume\ngrams of A = [ANS], grams "
       "of B = [ANS]",
       R"(["40","20"])"},
      {"A 10% solution is mixed with a 40% solution to make 30 grams of a 20% solution. How many grams of acid are "
       "in each solution? [ANS], [ANS]",
       R"(["20","10"])"},
      {"A 10% solution is mixed with a 40% solution to make 30 grams of a 20% solution. How many more grams of the "
       "first solution are used than of the second? [ANS], [ANS]",
       R"(["20","10"])"},
      {"A 10% solution is mixed with a 40% solution to make 30 grams of a 20% solution. Is each solution mixed? "
       "[ANS], [ANS]",
       R"(["20","10"])"},
      {"10% solution mixed with 50% solution to make 40 grams of 20% solution. grams of each and how many more of "
       "the first: [ANS] [ANS] [ANS]",
       R"(["30","10"])"},
      {"A 10% solution is mixed with a 40% solution to make 30 grams of a 20% solution. How many grams of each are "
       "needed to make 60 grams? [ANS], [ANS]",
       R"(["20","10"])"},
      {"A 10% solution is mixed with a 50% solution to make 40 grams of a 20% solution. The key says 25 g and 15 g; "
       "explain which is wrong. [ANS] [ANS]",
       R"(["30","10"])"},
      {"A 10% solution is mixed with a 40% solution to make 30 grams of a 20% solution. How many grams of the 40% "
       "solution and the 10% solution are needed? [ANS], [ANS]",
       R"(["20","10"])"},
      {"A 25% acid solution and a 75% acid solution are mixed to obtain 100 grams of a 45% acid solution. Find the "
       "number of grams of each solution used.\n75% solution: [ANS] g\n25% solution: [ANS] g",
       R"(["60","40"])"},
      {"A 10% salt solution is mixed with a 40% salt solution to make 30 grams of a 20% salt solution. How many "
       "grams of each solution are used?\n[ANS] grams of the 40% solution\n[ANS] grams of the 10% solution",
       R"(["20","10"])"},
      {"Kai mixed a 40% alcohol solution with a 10% alcohol solution to make 120 grams of a 20% alcohol solution. "
       "How many grams of the 10% solution and how many grams of the 40% solution did Kai use?\n40% solution: [ANS] "
       "grams\n10% solution: [ANS] grams",
       R"(["40","80"])"},
      {"A 10% solution is mixed with a 50% solution to make 40 grams of a 20% solution. Give the grams of the 50% "
       "solution first, then of the 10% solution: [ANS], [ANS]",
       R"(["30","10"])"},
      {"A 10% solution is mixed with a 40% solution to make 30 grams of a 20% solution. Grams of each (the second "
       "solution first): [ANS] and [ANS].",
       R"(["20","10"])"},
      {"A 10% solution is mixed with a 40% solution to make 30 grams of a 20% solution. How many grams of each?\n\n| "
       "40% solution | 10% solution |\n|---|---|\n| [ANS] | [ANS] |",
       R"(["20","10"])"},
      {"A 10% solution is mixed with a 40% solution to make 30 grams of a 20% solution. How many grams of each?\n\n| "
       "solution | grams |\n|---|---|\n| 40% | [ANS] |\n| 10% | [ANS] |",
       R"(["20","10"])"},
      {"solution A: 12% | solution B: 36% | mixed total: 60 grams | target: 20%\ngrams of B = [ANS], grams of A = "
       "[ANS]",
       R"(["40","20"])"},
      {"Sam mixed a 10% solution with a 40% solution to make 30 grams of a 20% solution. How many grams of each "
       "solution did Tom use? [ANS], [ANS]",
       R"(["20","10"])"},
      {"Mei Ling mixed an 8% sugar solution with a 20% sugar solution. She obtained 90 grams of a 12% sugar "
       "solution. How many grams of each solution did Tom mix? [ANS] g, [ANS] g",
       R"(["60","30"])"},
      {"A 25% salt solution is mixed with a 80% sugar solution to make 1100 grams of a 60% acid solution. Grams of "
       "each: [ANS] and [ANS].",
       R"(["400","700"])"},
      {"A 10% solution is mixed with a 50% solution and 5 grams of pure water to make 40 grams of a 20% solution. "
       "Grams of each solution: [ANS] and [ANS].",
       R"(["30","10"])"},
      {"A lab technician has a 5% and a 25% acid solution. They are mixed with 10 grams of water to give 80 grams of "
       "a 15% solution. Grams of each used: [ANS] and [ANS].",
       R"(["40","40"])"},
      {"<p>A 10% solution is mixed with a 50% solution, and then 8 grams of water evaporate, leaving 40 grams of a "
       "20% solution. How many grams of each were mixed? [ANS] and [ANS]</p>",
       R"(["30","10"])"},
      {"A 10% solution is mixed with a 40% solution, and the result is 30 grams of a 20% solution after 5 grams of "
       "water evaporate. Grams of each: [ANS] and [ANS]",
       R"(["20","10"])"},
      {"A chemist has a 10% and a 40% acid solution. They are mixed to make 30 grams of a 20% acid solution twice. "
       "Grams of each: [ANS] and [ANS].",
       R"(["20","10"])"},
      {"A 10% solution is mixed with a 50% solution to make 40 grams of a solution that is 20% stronger than the "
       "first one. How many grams of each go into the mix? [ANS] and [ANS]",
       R"(["30","10"])"},
      {"Side A: A 10% solution is mixed with a 50% solution to make 40 grams of a 20% solution, where the "
       "percentages are by volume and the two solutions have different densities. Grams of each: [ANS] [ANS]\nSide "
       "B: ???",
       R"(["30","10"])"},
      {"Dear lab staff,\n\nA 10% solution is mixed with a 50% solution to make 40 grams of a 20% solution "
       "(correction: the target is 30%). Grams of each: [ANS] and [ANS].\n\nRegards,\nTess",
       R"(["30","10"])"},
      {"Chapter 6 Review Exercises\n\n23. How many grams of a 20% brine solution and of a 35% brine solution must be "
       "mixed to make 45 grams of a 25% brine solution? ([ANS] g, [ANS] g)\n\nErratum: The final strength is 26%, "
       "not 25%.",
       R"(["30","15"])"},
      {"16 (b)  A lab technician has a 16% and a 28% hydrochloric acid solution. They are mixed to give 36 grams of "
       "a 24% solution. Grams of each used: [ANS] and [ANS].\n\nAnswer ________________ [2]\n\nAmendment to this "
       "question: The final strength is 25%, not 24%.",
       R"(["12","24"])"},
      {"A 10% solution is mixed with a 40% solution to make 50 grams of a 20% solution. How many grams of each, to "
       "the nearest gram? [ANS] [ANS]",
       R"(["33.333333333333","16.666666666667"])"},
  });
}

// Some failing answers change one number of the right pair, so the first blank alone must not be
// enough for a pass. For 8% and 20% into 72 grams of 12% the first blank is 72*8/12 = 48 and the
// second 24; 48 and 25 fails because it makes 73 grams. A row may name the solute only in the
// result, as in "a mixture of 30 grams that is 20% salt", or the stronger solution first, as with
// 55% and 15% into 80 grams of 25%, which gives 20 and then 60.
TEST(MixtureOfSolutionsWordings, DecidesHowEverTheTwoAreIntroducedAndTheResultTold) {
  // Two solutions named together ("one 8% alcohol and one 20% alcohol",
  // "Two salt solutions, 10% and 30%", "2% and 8% saline solutions"), had
  // without a subject in a chat, mixed as a gerund; the result given at a
  // strength, as a mixture of grams, for a total.
  expect_decided({
      {"Two solutions, one 8% alcohol and one 20% alcohol, are mixed to produce 72 grams of a solution that is 12% "
       "alcohol. Find the grams of each solution used. ([ANS] g, [ANS] g)",
       R"(["48","24"])", {R"(["24","48"])", R"(["48","25"])"}},
      {"Two salt solutions, 10% and 30%, are mixed to make 40 grams of a 15% salt solution. How many grams of each "
       "solution are needed? [ANS] [ANS]",
       R"(["30","10"])", {R"(["10","30"])"}},
      {"2% and 8% saline solutions are mixed together to produce 300 grams of 6% saline. Find the number of grams of "
       "each. [ANS], [ANS]",
       R"(["100","200"])", {R"(["200","100"])"}},
      {"have a 10% and a 60% solution, they get mixed to make 300 grams at 25%. how many grams of each?? [ANS] [ANS]",
       R"(["210","90"])", {R"(["90","210"])", R"(["210","91"])"}},
      {"Mixing a 4% iodine solution with a 16% iodine solution gives 120 grams of a 7% iodine solution. How many "
       "grams of each were mixed? [ANS] and [ANS]",
       R"(["90","30"])", {R"(["30","90"])"}},
      {"A chemist mixed a 1% saline solution with a 11% saline solution and ended up with 25 grams of a 3% saline "
       "solution. How many grams of each did she use?\nFirst solution: [ANS] g\nSecond solution: [ANS] g",
       R"(["20","5"])", {R"(["5","20"])", R"(["20","6"])"}},
      {"A 10% solution and a 40% solution were mixed together, giving a mixture of 30 grams that is 20% salt. How "
       "much of each, in grams? [ANS], [ANS]",
       R"(["20","10"])", {R"(["10","20"])"}},
      {"A 10% solution is mixed with a 40% solution for a total of 30 grams with a concentration of 20%. Grams of "
       "each: [ANS] g (first), [ANS] g (second)",
       R"(["20","10"])", {R"(["10","20"])"}},
      {"What masses of a 30% and a 70% solution must be mixed to make 200 grams of a 60% solution? [ANS] grams of "
       "30% solution, [ANS] grams of 70% solution.",
       R"(["50","150"])", {R"(["150","50"])"}},
      {"Two salt solutions, 10% and 30%, are mixed to make 40 grams of a 15% salt solution. What are the masses of "
       "the two solutions? [ANS] g, [ANS] g",
       R"(["30","10"])", {R"(["10","30"])"}},
      {"Two solutions are mixed: a 10% solution and a 40% one, to make 30 grams of a 20% solution. How many g of "
       "each are in the final mixture? [ANS], [ANS]",
       R"(["20","10"])", {R"(["10","20"])"}},
      {"A chemist mixed a 10% solution with a 40% solution to make 30 grams of a 20% solution. Determine the "
       "required mass of each solution the chemist used. [ANS], [ANS]",
       R"(["20","10"])", {R"(["10","20"])"}},
      {"Some 20% sugar solution was mixed with some 50% sugar solution, and 60 grams of 30% sugar solution resulted. "
       "Find the mass of each solution. [ANS] g, [ANS] g",
       R"(["40","20"])", {R"(["20","40"])"}},
      {"Two solutions of strengths 15% and 35% are mixed to give 80 grams of a 20% solution. Determine how many grams "
       "of each solution are used. [ANS] [ANS]",
       R"(["60","20"])", {R"(["20","60"])"}},
      {"An 8% saline solution and a 20% saline solution are mixed, producing 60 grams of a 12% saline solution. How "
       "many grams of each solution are in the mixture?\n(a) [ANS] g (b) [ANS] g",
       R"(["40","20"])", {R"(["20","40"])"}},
      {"A chemist has two acid solutions: one is 10% acid and the other is 40% acid. They are mixed to make 30 grams "
       "of a 20% acid solution. How many grams of each does the chemist need? [ANS], [ANS]",
       R"(["20","10"])", {R"(["10","20"])"}},
      {"Some 55% solution and some 15% solution are mixed together, producing 80 grams of a 25% solution. How much of "
       "each solution (in grams) was used? [ANS] g; [ANS] g",
       R"(["20","60"])", {R"(["60","20"])"}},
      {"When a 5% vinegar solution is mixed with an 11% vinegar solution, 60 grams of a 7% vinegar solution result. "
       "How many grams of each were mixed? [ANS], [ANS]",
       R"(["40","20"])", {R"(["20","40"])"}},
      {"A 50% solution is mixed with a 20% solution. This gives 150 grams of a 30% solution. How many grams of each "
       "are needed? [ANS] g, [ANS] g",
       R"(["50","100"])", {R"(["100","50"])"}},
  });
}

// A letter is tied to a strength by the statement, not by the alphabet or by size: where A is 40%
// and B is 10%, 150 grams of 20% need 150*10/30 = 50 grams of A and 100 of B. The letter may stand
// before the strength, after it in brackets, or before the grams as an unknown, as in "x grams of
// a 25% sugar solution", where x is 200*10/25 = 80 and y is 120. Capital A has to be told from the
// article that opens so many other statements.
TEST(MixtureOfSolutionsWordings, DecidesWhereTheSolutionsAreNamedByLetters) {
  // Letters the statement gives the two ("Solution A", "x grams of"), asked
  // and answered in the order the statement names them.
  expect_decided({
      {"When x grams of a 25% sugar solution are mixed with y grams of a 50% sugar solution, the result is 200 grams "
       "of a 40% sugar solution. Find x = [ANS] and y = [ANS].",
       R"(["80","120"])", {R"(["120","80"])", R"(["80","121"])"}},
      {"When x grams of a 25% sugar solution are mixed with y grams of a 50% sugar solution, the result is 200 grams "
       "of a 40% sugar solution. Solve for x and y. [ANS], [ANS]",
       R"(["80","120"])", {R"(["120","80"])"}},
      {"Solution P: 30 percent | Solution Q: 80 percent | mixed to make 250 grams at 50 percent\nP (grams) = [ANS], Q "
       "(grams) = [ANS]",
       R"(["150","100"])", {R"(["100","150"])", R"(["150","101"])"}},
      {"Solution A is 40% alcohol and solution B is 10% alcohol. They are mixed to make 150 grams of a 20% alcohol "
       "solution. How many grams of A and how many grams of B are needed? A = [ANS] g, B = [ANS] g",
       R"(["50","100"])", {R"(["100","50"])"}},
      {"Solution X is 45% acid and Solution Y is 15% acid. X and Y are mixed to make 90 grams of a 25% acid solution. "
       "How many grams of X and Y are needed? X: [ANS] g, Y: [ANS] g",
       R"(["30","60"])", {R"(["60","30"])"}},
      {"8% solution (A) and 32% solution (B) are mixed to make 96 grams of a 14% solution. Grams of A = [ANS], grams "
       "of B = [ANS]",
       R"(["72","24"])", {R"(["24","72"])"}},
  });
}

// Most care is needed where the letters exist but do not match the blanks one to one. With x for
// the 25% solution and y for the 50%, "Find y and x" wants 120 and then 80, so the stored 80, 120
// must not pass by its position. Where both solutions are called A, no blank can be tied to one
// strength. "The mass of both solutions" may mean the single sum of 40 grams, and a question about
// the technician leaves open whether the chemist's mixture is meant.
TEST(MixtureOfSolutionsWordings, WithdrawsWhereLettersOrWordsChangeWhatIsAsked) {
  // Letters asked in another order, or that the statement never gave; one
  // letter for both; the mass of both together; another measure of the
  // result; another solute; more asked of the mixture.
  expect_withdrawn({
      {"When x grams of a 25% sugar solution are mixed with y grams of a 50% sugar solution, the result is 200 grams "
       "of a 40% sugar solution. Find y = [ANS] and x = [ANS].",
       R"(["80","120"])"},
      {"When x grams of a 25% sugar solution are mixed with y grams of a 50% sugar solution, the result is 200 grams "
       "of a 40% sugar solution. Find x and z. [ANS], [ANS]",
       R"(["80","120"])"},
      {"A 10% solution is mixed with a 40% solution to make 30 grams of a 20% solution. Find x = [ANS] and y = "
       "[ANS].",
       R"(["20","10"])"},
      {"Solution A is 40% alcohol and solution B is 10% alcohol. They are mixed to make 150 grams of a 20% alcohol "
       "solution. How many grams of B and how many grams of A are needed? [ANS] g, [ANS] g",
       R"(["50","100"])"},
      {"Solution A is 40% alcohol and solution B is 10% alcohol. They are mixed to make 150 grams of a 20% alcohol "
       "solution. How many grams of each are needed? B = [ANS] g, A = [ANS] g",
       R"(["50","100"])"},
      {"Solution A is 40% alcohol and solution A is 10% alcohol. They are mixed to make 150 grams of a 20% alcohol "
       "solution. A = [ANS] g, A = [ANS] g",
       R"(["50","100"])"},
      {"Solution P: 30 percent | Solution Q: 80 percent | mixed to make 250 grams at 50 percent\nQ (grams) = [ANS], P "
       "(grams) = [ANS]",
       R"(["150","100"])"},
      {"Two salt solutions, 10% and 30%, are mixed to make 40 grams of a 15% salt solution. What is the mass of both "
       "solutions? [ANS] g, [ANS] g",
       R"(["30","10"])"},
      {"Two salt solutions, 10% and 30%, are mixed to make 40 grams of a 15% salt solution. How many grams of both "
       "solutions are needed? [ANS] g, [ANS] g",
       R"(["30","10"])"},
      {"have a 10% and a 60% solution, they get mixed to make 300 grams at 25% by volume. how many grams of each?? "
       "[ANS] [ANS]",
       R"(["210","90"])"},
      {"Two solutions, one 8% alcohol and one 20% alcohol, are mixed to produce 72 grams of a solution that is 12% "
       "sugar. Find the grams of each solution used. ([ANS] g, [ANS] g)",
       R"(["48","24"])"},
      {"A 10% solution is mixed with a 40% solution to make 30 grams of a 20% solution. How many grams of each are "
       "needed to make the mixture twice? [ANS], [ANS]",
       R"(["20","10"])"},
      {"A 10% solution is mixed with a 40% solution to make 30 grams of a 20% solution. How many grams of the second "
       "and the first are needed? [ANS], [ANS]",
       R"(["20","10"])"},
      {"A 10% solution is mixed with a 40% solution to make 30 grams of a 20% solution. Grams of each: [ANS] g "
       "(second), [ANS] g (first)",
       R"(["20","10"])"},
      {"A chemist mixed a 10% solution with a 40% solution to make 30 grams of a 20% solution. How many grams of each "
       "did the technician use? [ANS], [ANS]",
       R"(["20","10"])"},
      {"An 8% saline solution and a 20% saline solution are mixed, producing 60 grams of a 12% saline solution. How "
       "many grams of each solution are in the mixture?\n(b) [ANS] g (a) [ANS] g",
       R"(["40","20"])"},
      {"Solution X is 45% acid and Solution Y is 15% acid. Y and X are mixed to make 90 grams of a 25% acid solution. "
       "How many grams of each are needed? [ANS] g, [ANS] g",
       R"(["30","60"])"},
      {"A chemist has two solutions: one is 10% acid and the other is 40% salt. They are mixed to make 30 grams of a "
       "20% acid solution. How many grams of each are needed? [ANS], [ANS]",
       R"(["20","10"])"},
      {"8% solution (A) and 32% solution (B) are mixed to make 96 grams of a 14% solution. Grams of B = [ANS], grams "
       "of A = [ANS]",
       R"(["72","24"])"},
  });
}

// Words of rank have to agree with the order in which the strengths are told. With 45% named
// before 15%, "the stronger and the weaker" keeps that order and 60 grams of 25% give 20, then 40.
// With 15% named first, "the weaker and the stronger" keeps it too and gives 40, then 20. In the
// comma table the rows "P,5%" and "Q,20%" set the letters, and 60 grams at 10% take 60*10/15 = 40
// grams of P and 20 of Q.
TEST(MixtureOfSolutionsWordings, DecidesInTablesFieldsAndTerseNotes) {
  // The two in a table of letters or of first and second, in a list of
  // fields, mixed by no one named, asked by which is stronger.
  expect_decided({
      {"solution,concentration\nP,5%\nQ,20%\nP and Q are mixed to make 60 grams at 10%. Grams of P = [ANS], grams of "
       "Q = [ANS]",
       R"(["40","20"])", {R"(["20","40"])"}},
      {"| solution | strength |\n|---|---|\n| first | 20% |\n| second | 60% |\n\nThey are mixed to give 80 grams of "
       "a 30% solution.\nGrams of first: [ANS]; grams of second: [ANS]",
       R"(["60","20"])", {R"(["20","60"])"}},
      {"- Solution A: 6% iodine\n- Solution B: 30% iodine\n- A and B mixed together: 96 grams at 12% iodine\nGrams "
       "of A: [ANS]\nGrams of B: [ANS]",
       R"(["72","24"])", {R"(["24","72"])"}},
      {"mixed a 4% solution w/ a 12% solution, ended up with 20 grams of 6%... how many grams of each?? [ANS] [ANS]",
       R"(["15","5"])", {R"(["5","15"])"}},
      {"A vet has a 3% solution and a 9% solution of a disinfectant. They are mixed to make 60 grams of a 5% "
       "solution. Grams of the 3% solution: [ANS]. Grams of the 9% solution: [ANS].",
       R"(["40","20"])", {R"(["20","40"])"}},
      {"What mass, in grams, of a 50% solution and of a 10% solution should be mixed to give 80 grams of a 20% "
       "solution? [ANS] g and [ANS] g respectively.",
       R"(["20","60"])", {R"(["60","20"])"}},
      {"Find the grams of a 6% solution and of a 24% solution that, when mixed, make 90 grams of a 12% "
       "solution.\nAnswer: [ANS] g, [ANS] g",
       R"(["60","30"])", {R"(["30","60"])"}},
      {"When a 45% syrup solution is mixed with a 15% syrup solution, 60 grams of a 25% solution result. Find the "
       "grams of the stronger and the weaker solution: [ANS] and [ANS].",
       R"(["20","40"])", {R"(["40","20"])"}},
      {"A 10% iodine solution and a 45% iodine solution are to be mixed so that the result is 70 grams of 25% iodine "
       "solution. Grams of the first solution: [ANS]. Grams of the second solution: [ANS].",
       R"(["40","30"])", {R"(["30","40"])"}},
      {"When a 15% syrup solution is mixed with a 45% syrup solution, 60 grams of a 25% solution result. Find the "
       "grams of the weaker and the stronger solution: [ANS] and [ANS].",
       R"(["40","20"])", {R"(["20","40"])"}},
  });
}

// These rows stay close to the tables, fields and ranks that are decided, with one thing moved.
// Where the table lists "B,6%" before "A,15%", A is the stronger one, so 90 grams at 9% need
// 90*3/9 = 30 grams of A and 60 of B, and the stored 60, 30 would be wrong. A head that says
// "volume" above the percents, or a row for C that is never mixed, also has to stop the check,
// since the table then no longer says plainly what the two strengths are.
TEST(MixtureOfSolutionsWordings, WithdrawsBesideATableAFieldOrARankThatChangesTheGrams) {
  // A third row, rows or blanks in another order, another head, another
  // solute or unit, a step after, the stronger asked first of a weaker
  // first, one rank twice, water for a solution.
  expect_withdrawn({
      {"A 45% iodine solution and a 10% iodine solution are to be mixed so that the result is 70 grams of 20% iodine "
       "solution after 10 grams evaporate. Grams of the first solution: [ANS]. Grams of the second solution: [ANS].",
       R"(["20","50"])"},
      {"A 45% iodine solution and a 10% iodine solution are to be mixed so that the result is 70 grams of 20% iodine "
       "solution. Grams of the second solution: [ANS]. Grams of the first solution: [ANS].",
       R"(["20","50"])"},
      {"A 45% iodine solution and a 10% iodine solution are to be mixed so that the result is 70 grams of 20% salt "
       "solution. Grams of the first solution: [ANS]. Grams of the second solution: [ANS].",
       R"(["20","50"])"},
      {"A 45% iodine solution and a 10% iodine solution are to be mixed so that the result is 70 grams of 20% iodine "
       "solution. Grams of the first solution: [ANS]. Grams of iodine in the second solution: [ANS].",
       R"(["20","50"])"},
      {"solution,concentration\nA,6%\nB,15%\nC,20%\nA and B are mixed to make 90 grams at 9%. Grams of A = [ANS], "
       "grams of B = [ANS]",
       R"(["60", "30"])"},
      {"solution,concentration\nA,6%\nB,15%\nB and A are mixed to make 90 grams at 9%. Grams of A = [ANS], grams of "
       "B = [ANS]",
       R"(["60", "30"])"},
      {"solution,concentration\nB,6%\nA,15%\nA and B are mixed to make 90 grams at 9%. Grams of A = [ANS], grams of "
       "B = [ANS]",
       R"(["60", "30"])"},
      {"solution,volume\nA,6%\nB,15%\nA and B are mixed to make 90 grams at 9%. Grams of A = [ANS], grams of B = "
       "[ANS]",
       R"(["60", "30"])"},
      {"| solution | strength |\n|---|---|\n| second | 15% |\n| first | 40% |\n\nThey are mixed to give 200 grams of "
       "a 25% solution.\nGrams of first: [ANS]; grams of second: [ANS]",
       R"(["120", "80"])"},
      {"| solution | strength |\n|---|---|\n| first | 15% |\n| second | 40% |\n\nThey are mixed to give 200 grams of "
       "a 25% solution.\nGrams of second: [ANS]; grams of first: [ANS]",
       R"(["120", "80"])"},
      {"- Solution P: 8% alcohol\n- Solution Q: 20% alcohol\n- P and Q mixed together: 48 grams at 12% salt\nGrams "
       "of P: [ANS]\nGrams of Q: [ANS]",
       R"(["32", "16"])"},
      {"- Solution P: 8% alcohol\n- Solution Q: 20% alcohol\n- P and Q mixed together: 48 milliliters at 12% "
       "alcohol\nGrams of P: [ANS]\nGrams of Q: [ANS]",
       R"(["32", "16"])"},
      {"- Solution P: 8% alcohol\n- Solution Q: 20% alcohol\n- P and Q mixed together: 48 grams at 12% "
       "alcohol\nGrams of Q: [ANS]\nGrams of P: [ANS]",
       R"(["32", "16"])"},
      {"mixed a 2% solution w/ a 10% solution, ended up with 40 grams of 4%, then let 5 grams evaporate... how many "
       "grams of each?? [ANS] [ANS]",
       R"(["30", "10"])"},
      {"mixed a 2% solution w/ water, ended up with 40 grams of 4%... how many grams of each?? [ANS] [ANS]",
       R"(["30", "10"])"},
      {"A pharmacist has a 1% solution and a 4% solution of a medicine. They are mixed with 10 grams of water to "
       "make 30 grams of a 2% solution. Grams of the 1% solution: [ANS]. Grams of the 4% solution: [ANS].",
       R"(["20", "10"])"},
      {"What mass, in kilograms, of a 60% solution and of a 20% solution should be mixed to give 100 grams of a 50% "
       "solution? [ANS] g and [ANS] g respectively.",
       R"(["75", "25"])"},
      {"What mass, in grams, of a 60% solution and of a 20% solution should be mixed to give 100 grams of a 50% "
       "solution? [ANS] g and [ANS] g respectively, to the nearest 10 grams.",
       R"(["75", "25"])"},
      {"What mass, in grams, of a 60% solution and of a 20% solution should be mixed to give 100 grams of a 50% "
       "solution? [ANS] g and [ANS] g in reverse order.",
       R"(["75", "25"])"},
      {"When a 50% bleach solution is mixed with a 5% bleach solution, 90 grams of a 20% solution result. Find the "
       "grams of the weaker and the stronger solution: [ANS] and [ANS].",
       R"(["30", "60"])"},
      {"When a 5% bleach solution is mixed with a 50% bleach solution, 90 grams of a 20% solution result. Find the "
       "grams of the stronger and the weaker solution: [ANS] and [ANS].",
       R"(["60", "30"])"},
      {"When a 50% bleach solution is mixed with a 5% bleach solution, 90 grams of a 20% solution result. Find the "
       "grams of the stronger and the stronger solution: [ANS] and [ANS].",
       R"(["30", "60"])"},
      {"When a 50% bleach solution is mixed with a 5% bleach solution, 90 grams of a 20% solution result. Find the "
       "grams of the stronger solution and of water: [ANS] and [ANS].",
       R"(["30", "60"])"},
      {"Find the grams of a 14% solution and of a 35% solution that, when mixed with 10 grams of water, make 63 "
       "grams of a 21% solution.\nAnswer: [ANS] g, [ANS] g",
       R"(["42", "21"])"},
      {"Find the grams of a 14% solution and of a 35% solution that, when mixed, make 63 grams of a 21% solution "
       "after boiling.\nAnswer: [ANS] g, [ANS] g",
       R"(["42", "21"])"},
  });
}
// The grams made and their strength stand inside the question here, not in a sentence before it.
// For 10% and 35% sugar into 50 grams of 20%, P is 50*15/25 = 30 and Q is 20. "How should ... be
// mixed" asks for a manner and not for a number, so it is the next question, "How many grams of
// each?", that says what the blanks hold. The same saline numbers are asked with named and with
// bare blanks, and both give 60*15/20 = 45, then 15.
TEST(MixtureOfSolutionsWordings, DecidesWhereTheQuestionSaysWhatTheMixingMakes) {
  // The two named by letters, then asked how much of each makes the mixture.
  expect_decided({
      {"Solution P: 10% sugar. Solution Q: 35% sugar. How many grams of each must be mixed to get 50 grams of 20% "
       "sugar? P = [ANS] g, Q = [ANS] g",
       R"(["30","20"])", {R"(["20","30"])"}},
      // How the two are to be mixed, then the grams of each asked.
      {"How should a 5% saline solution and a 25% saline solution be mixed to get 60 grams of a 10% saline solution? "
       "How many grams of each? 5% solution: [ANS] g, 25% solution: [ANS] g",
       R"(["45","15"])", {R"(["15","45"])"}},
      {"I need to know how a 5% saline solution and a 25% saline solution should be mixed to get 60 grams of a 10% "
       "saline solution. How many grams of each? [ANS], [ANS]",
       R"(["45","15"])", {R"(["15","45"])"}},
  });
}

// With water there are three unknown amounts but only two balances, the total and the solute, so
// no single pair is right: 45, 15 and no water, or 20 of each, both put 6 grams of solute in 60
// grams. The row with one blank stores a bare JSON string instead of an array. Its 15 is the true
// amount of the 25% solution, but a question for one amount alone is still left undecided. C in
// another row names a solution the statement never gave.
TEST(MixtureOfSolutionsWordings, WithdrawsWhereTheQuestionMixesInMoreOrAsksOtherwise) {
  // Water mixed in, another letter or order, another solute or unit.
  expect_withdrawn({
      {"How should a 5% saline solution and a 25% saline solution be mixed with water to get 60 grams of a 10% saline "
       "solution? How many grams of each? [ANS], [ANS]",
       R"(["45","15"])"},
      {"How should a 5% saline solution and a 25% saline solution be mixed to get 60 grams of a 10% saline solution? "
       "How many grams of the 25% solution? [ANS]",
       R"("15")"},
      {"Solution A: 12% acid. Solution B: 40% acid. How many grams of each must be mixed with water to get 70 grams "
       "of 20% acid? A = [ANS] g, B = [ANS] g",
       R"(["50","20"])"},
      {"Solution A: 12% acid. Solution B: 40% acid. How many grams of each must be mixed to get 70 grams of 20% "
       "acid? A = [ANS] g, C = [ANS] g",
       R"(["50","20"])"},
      {"Solution A: 12% acid. Solution B: 40% acid. How many grams of each must be mixed to get 70 grams of 20% "
       "acid? B = [ANS] g, A = [ANS] g",
       R"(["50","20"])"},
      {"Solution A: 12% acid. Solution B: 40% acid. How many grams of each must be mixed to get 70 grams of 20% "
       "salt? A = [ANS] g, B = [ANS] g",
       R"(["50","20"])"},
      {"Solution A: 12% acid. Solution B: 40% acid. How many grams of each must be mixed to get 70 milliliters of "
       "20% acid? A = [ANS] g, B = [ANS] g",
       R"(["50","20"])"},
  });
}

TEST(MixtureOfSolutionsWordings, DecidesInTerseAndNonNativeWordings) {
  // Who got the mixture, "from each", "some of".
  expect_decided({
      {"I mixed 4% solution with 24% solution and I got 50 grams of 8% solution. How many grams from each solution I "
       "used? [ANS] [ANS]",
       R"(["40","10"])", {R"(["10","40"])"}},
      {"Some of a 5% solution is mixed with some of a 15% solution to make 40 grams of a 10% solution. Grams of "
       "each: [ANS] and [ANS]",
       R"(["20","20"])", {R"(["10","30"])"}},
  });
}

// A share told for one solution is a further condition, and it may contradict the rest. 36 grams
// of 10% from 6% and 18% need 24 and 12, while "twice as much" of the 18% would mean 12 and 24,
// which make a 14% mixture. Asking for acid asks another quantity altogether: 40 grams of 8% and
// 20 grams of 20% hold 3.2 and 4 grams of it, not 40 and 20. "Some of" alone changes nothing, so
// it must not hide the words that come after it.
TEST(MixtureOfSolutionsWordings, WithdrawsBesideTheWordsOfTerseWordings) {
  // Water added, a solute asked, a share of one, another step.
  expect_withdrawn({
      {"I mixed 8% solution with 20% solution and I got 60 grams of 12% solution after adding water. How many grams "
       "from each solution I used? [ANS] [ANS]",
       R"(["40","20"])"},
      {"I mixed 8% solution with 20% solution and I got 60 grams of 12% solution. How many grams of acid from each "
       "solution I used? [ANS] [ANS]",
       R"(["40","20"])"},
      {"Some of a 6% solution is mixed with twice as much of a 18% solution to make 36 grams of a 10% solution. "
       "Grams of each: [ANS] and [ANS]",
       R"(["24","12"])"},
      {"Some of a 6% solution is mixed with some of a 18% solution and water to make 36 grams of a 10% solution. "
       "Grams of each: [ANS] and [ANS]",
       R"(["24","12"])"},
  });
}

// The two halves of one question may be far apart: "How many grams of a 10% solution must be mixed
// with how many grams of a 60% solution" asks for both amounts, and 50 grams of 20% take 50*40/50
// = 40, then 10. "She wants 90 grams" and "Together they make 60 grams" state the result in a
// sentence of its own, after the mixing. In the field row the total, 60 grams at 15%, belongs to
// the mixture and not to either solution, which gives 45 and 15.
TEST(MixtureOfSolutionsWordings, DecidesWhereTheTwoAreHadOrWantedOrListedAsFields) {
  // Had by "it", wanted after the mixing, made "together", asked one by one, listed as fields.
  expect_decided({
      {"A 2% solution is mixed with an 8% solution. Together they make 60 grams of a 4% solution. Grams of each? "
       "[ANS], [ANS]",
       R"(["40","20"])", {R"(["20","40"])"}},
      {"How many grams of a 10% solution must be mixed with how many grams of a 60% solution to make 50 grams of a "
       "20% solution? [ANS] and [ANS]",
       R"(["40","10"])", {R"(["10","40"])"}},
      {"A 50% solution is mixed with a 10% solution to make 80 grams of a 20% solution. How many grams of the 50% "
       "solution are needed, and how many grams of the 10% solution? [ANS], [ANS]",
       R"(["20","60"])", {R"(["60","20"])"}},
      {"A chemist mixes a 40% acid solution with a 10% acid solution. She wants 90 grams of a 20% acid solution. How "
       "many grams of each should be mixed? [ANS] and [ANS]",
       R"(["30","60"])", {R"(["60","30"])"}},
      {"A 5% solution was mixed with a 25% solution. The result: 40 grams of a 10% solution. Grams of the 5% "
       "solution = [ANS]; grams of the 25% solution = [ANS].",
       R"(["30","10"])", {R"(["10","30"])"}},
      {"solutions mixed: 10% and 30%. total: 60 grams at 15%. grams of each: [ANS], [ANS]",
       R"(["45","15"])", {R"(["15","45"])"}},
  });
}

// One number or noun is turned in a sentence that would else be decided. The question for "the 20%
// solution" names a strength that was never mixed, and the one that asks for the 15% before the
// 60% wants 60 and then 30, the reverse of the stored pair. A result in milliliters cannot be
// split into grams without a density. After a spill it is unclear whether 50 grams is the weight
// before or after the loss, so the 20 and 30 that fit 50 grams prove nothing.
TEST(MixtureOfSolutionsWordings, WithdrawsBesideWhatIsHadOrWantedOrListed) {
  // Water mixed in, another solute, unit or label, a spill or a step after.
  expect_withdrawn({
      {"A lab needs 50 grams of a 16% solution. It has a 10% solution and a 40% solution, which are mixed with "
       "water. How many grams of each? [ANS] [ANS]",
       R"(["40","10"])"},
      {"A lab needs 50 grams of a 16% solution. It has a 10% solution and a 40% solution, which are mixed. How many "
       "grams of water? [ANS] [ANS]",
       R"(["40","10"])"},
      {"A 3% solution is mixed with a 9% solution. Together they make 30 grams of a 5% solution after 5 grams "
       "evaporate. Grams of each? [ANS], [ANS]",
       R"(["20","10"])"},
      {"A 3% solution is mixed with a 9% solution. Together they make 30 milliliters of a 5% solution. Grams of "
       "each? [ANS], [ANS]",
       R"(["20","10"])"},
      {"How many grams of a 20% solution must be mixed with how many grams of a 70% solution and 10 grams of water "
       "to make 100 grams of a 40% solution? [ANS] and [ANS]",
       R"(["60","40"])"},
      {"A 60% solution is mixed with a 15% solution to make 90 grams of a 30% solution. How many grams of the 15% "
       "solution are needed, and how many grams of the 60% solution? [ANS], [ANS]",
       R"(["30","60"])"},
      {"A 60% solution is mixed with a 15% solution to make 90 grams of a 30% solution. How many grams of the 60% "
       "solution are needed, and how many grams of the 20% solution? [ANS], [ANS]",
       R"(["30","60"])"},
      {"A chemist mixes a 45% acid solution with a 5% acid solution. She wants 80 grams of a 15% salt solution. How "
       "many grams of each should be mixed? [ANS] and [ANS]",
       R"(["20","60"])"},
      {"A chemist mixes a 45% acid solution with a 5% acid solution. She wants 80 grams of a 15% acid solution but "
       "spills 5 grams. How many grams of each should be mixed? [ANS] and [ANS]",
       R"(["20","60"])"},
      {"A 10% solution was mixed with a 30% solution. The result: 50 grams of a 22% solution, minus 5 grams spilled. "
       "Grams of the 10% solution = [ANS]; grams of the 30% solution = [ANS].",
       R"(["20","30"])"},
      {"solutions mixed: 8% and 28%. total: 100 grams at 13%. water: 10 grams. grams of each: [ANS], [ANS]",
       R"(["75","25"])"},
      {"solutions mixed: 8% and 28%. total: 100 milliliters at 13%. grams of each: [ANS], [ANS]",
       R"(["75","25"])"},
  });
}

// The mass and the strength of the mixture may come as two nouns joined by "and": "a mass of 80
// grams and a concentration of 6%". From 4% and 12% that gives 80*6/8 = 60, then 20. The letters
// in "(solution P)" and "(solution Q)" are brackets that matter, because the blanks are labelled
// by them alone: P is 90*20/30 = 60 and Q is 30. "How much" gets its unit from "in grams" in the
// middle of the sentence, so the unit has to be found there.
TEST(MixtureOfSolutionsWordings, DecidesOnSolutionsOfTwoStrengthsNamedOrNeeded) {
  // "Solutions of", a letter after each, what is needed first, the mixture's mass and concentration.
  expect_decided({
      {"Solutions of 5% and 25% are mixed to make 60 grams of a 10% solution. Grams of each: [ANS], [ANS]",
       R"(["45","15"])", {R"(["15","45"])"}},
      {"A 20% solution (solution P) is mixed with a 50% solution (solution Q) to make 90 grams of a 30% solution. P: "
       "[ANS] g, Q: [ANS] g",
       R"(["60","30"])", {R"(["30","60"])"}},
      {"A 4% solution is mixed with a 12% solution, and the mixture has a mass of 80 grams and a concentration of "
       "6%. Grams of each: [ANS], [ANS]",
       R"(["60","20"])", {R"(["20","60"])"}},
      {"How much of a 10% solution and of a 40% solution, in grams, must be mixed to make 60 grams of a 20% "
       "solution? [ANS] and [ANS]",
       R"(["40","20"])", {R"(["20","40"])"}},
  });
}

// Every stored answer is 30, 10, which fits 10% and 30% into 40 grams of 15% (40*15/20 = 30), so
// the bare numbers would pass and only the words can withdraw. With a 50% solution in the mix, 35
// grams of the 10% and 5 of the 50% also make 40 grams with 6 grams of solute, and the pair is no
// longer the only one. With the blanks labelled B and then A, the true filling is 10, 30. Two
// solutions both called A leave the blanks without a meaning.
TEST(MixtureOfSolutionsWordings, WithdrawsBesideSolutionsNamedOrNeeded) {
  // Water or a third strength mixed in, letters swapped or repeated, another measure.
  expect_withdrawn({
      {"Solutions of 10% and 30% are mixed with water to make 40 grams of a 15% solution. Grams of each: [ANS], [ANS]",
       R"(["30","10"])"},
      {"Solutions of 10% and 30% and 50% are mixed to make 40 grams of a 15% solution. Grams of each: [ANS], [ANS]",
       R"(["30","10"])"},
      {"A 10% solution (solution A) is mixed with a 30% solution (solution B) to make 40 grams of a 15% solution. B: "
       "[ANS] g, A: [ANS] g",
       R"(["30","10"])"},
      {"A 10% solution (solution A) is mixed with a 30% solution (solution A) to make 40 grams of a 15% solution. A: "
       "[ANS] g, A: [ANS] g",
       R"(["30","10"])"},
      {"We need 40 grams of a 15% solution. A 10% solution and a 30% solution are mixed with 5 grams of water. Find "
       "the grams of each. [ANS] [ANS]",
       R"(["30","10"])"},
      {"We need 40 grams of a 15% solution. A 10% solution and a 30% solution are mixed. Find the grams of water. "
       "[ANS] [ANS]",
       R"(["30","10"])"},
      {"A 10% solution is mixed with a 30% solution, and the mixture has a mass of 40 grams and a concentration of "
       "15% by volume. Grams of each: [ANS], [ANS]",
       R"(["30","10"])"},
      {"A 10% acid solution is mixed with a 30% acid solution, and the mixture has a mass of 40 grams and a "
       "concentration of 15% salt. Grams of each: [ANS], [ANS]",
       R"(["30","10"])"},
      {"How much of a 10% solution and of a 30% solution, in kilograms, must be mixed to make 40 grams of a 15% "
       "solution? [ANS] and [ANS]",
       R"(["30","10"])"},
  });
}

// The strengths are said a second time when the letters are defined, after the grams and the
// strength made. These repeats tie x to the 5% solution and y to the 25%; they are not two more
// solutions. With 40 grams of 10% made, x is 40*15/20 = 30 and y is 10. "Find both amounts" asks
// for two values, one a blank, in the order the solutions were named, and so it is decided like
// "the grams of each". The swapped pair has to fail in both rows.
TEST(MixtureOfSolutionsWordings, DecidesWithLettersDefinedForTheGramsAndTheMixtureMadeFirst) {
  // Letters defined for the grams of each, "both amounts", the mixture made first.
  expect_decided({
      {"A 5% solution is mixed with a 25% solution to make 40 grams of a 10% solution. Let x be the grams of the 5% "
       "solution and y the grams of the 25% solution. Find x and y. [ANS], [ANS]",
       R"(["30","10"])", {R"(["10","30"])"}},
      {"A 5% solution is mixed with a 25% solution to make 40 grams of a 10% solution. Find both amounts. [ANS], "
       "[ANS]",
       R"(["30","10"])", {R"(["10","30"])"}},
  });
}

// All the stored pairs are 20, 10, right for 10% and 40% into 30 grams of 20%, so what differs is
// what the blanks ask. If x is the grams of the 40% solution, "Find x and y" wants 10 and then 20.
// If y is tied to the 20% solution, it means the mixture itself, 30 grams. "Both amounts together"
// is one sum, also 30, and "both amounts of solute" are 2 and 4 grams. One word after "both
// amounts" is enough to leave the pair.
TEST(MixtureOfSolutionsWordings, WithdrawsBesideLettersDefinedOrTheMixtureMadeFirst) {
  // Letters for other strengths or in another order, one letter twice, a sum, water or another solute.
  expect_withdrawn({
      {"A 10% solution is mixed with a 40% solution to make 30 grams of a 20% solution. Find both amounts together. "
       "[ANS], [ANS]",
       R"(["20","10"])"},
      {"A 10% solution is mixed with a 40% solution to make 30 grams of a 20% solution. Find both amounts of solute. "
       "[ANS], [ANS]",
       R"(["20","10"])"},
      {"A 10% solution is mixed with a 40% solution to make 30 grams of a 20% solution. Let x be the grams of the "
       "40% solution and y the grams of the 10% solution. Find x and y. [ANS], [ANS]",
       R"(["20","10"])"},
      {"A 10% solution is mixed with a 40% solution to make 30 grams of a 20% solution. Let x be the grams of the "
       "10% solution and y the grams of the 40% solution. Find y and x. [ANS], [ANS]",
       R"(["20","10"])"},
      {"A 10% solution is mixed with a 40% solution to make 30 grams of a 20% solution. Let x be the grams of the "
       "10% solution and x the grams of the 40% solution. Find x and x. [ANS], [ANS]",
       R"(["20","10"])"},
      {"A 10% solution is mixed with a 40% solution to make 30 grams of a 20% solution. Let x be the grams of the "
       "10% solution and y the grams of the 20% solution. Find x and y. [ANS], [ANS]",
       R"(["20","10"])"},
      {"Exactly 30 grams of a 20% solution are made when a 10% solution is mixed with a 40% solution and 5 grams of "
       "water. How many grams of each? [ANS] and [ANS]",
       R"(["20","10"])"},
      {"Exactly 30 grams of a 20% salt solution are made when a 10% sugar solution is mixed with a 40% sugar "
       "solution. How many grams of each? [ANS] and [ANS]",
       R"(["20","10"])"},
  });
}

// The name may stand after its blank ("[ANS] grams of the 20% solution") or before it without a
// colon ("20% solution [ANS] g"), and the blank must go with the right strength in both cases.
// Five of the rows share one mixture, 20% and 50% into 60 grams of 30%, or 60*20/30 = 40, then 20,
// so a failure there points at the wording and not at the numbers. In the chat row the result
// comes last, with no noun after "4%", and the pair is 50*8/10 = 40, then 10.
TEST(MixtureOfSolutionsWordings, DecidesInChatAndWorksheetWordingsOfTheResultAndTheBlanks) {
  // The question first with "if", the result obtained or to be made, numbered solutions, a bare result, blanks named
  // without a colon or after "Fill in:".
  expect_decided({
      {"how many grams of each do i need if i mixed a 2% solution and a 12% solution to get 50 grams of 4%?? [ANS] "
       "[ANS]",
       R"(["40","10"])", {R"(["10","40"])"}},
      {"A 20% solution and a 50% solution were mixed together; 60 grams of a 30% solution were obtained. Grams of "
       "each: [ANS], [ANS]",
       R"(["40","20"])", {R"(["20","40"])"}},
      {"A 20% solution is mixed with a 50% solution. Result: 60 grams, 30% concentration. Grams of each? [ANS], [ANS]",
       R"(["40","20"])", {R"(["20","40"])"}},
      {"A 20% solution is mixed with a 50% solution to make 60 grams of a 30% solution. How many grams of each "
       "solution are required? Answer: 20% solution [ANS] g; 50% solution [ANS] g",
       R"(["40","20"])", {R"(["20","40"])"}},
      {"A 20% solution is mixed with a 50% solution to make 60 grams of a 30% solution. Fill in: [ANS] grams of the "
       "20% solution and [ANS] grams of the 50% solution.",
       R"(["40","20"])", {R"(["20","40"])"}},
      {"A 20% solution is mixed with a 50% solution to make 60 grams of a 30% solution. What are the amounts, in "
       "grams, of the two solutions? [ANS], [ANS]",
       R"(["40","20"])", {R"(["20","40"])"}},
  });
}

// A short tail can undo a question that was complete: "then double it" turns 40 and 20 into 80 and
// 40. In the rows that turn the labels round, 10% and 40% into 90 grams of 20% give 90*20/30 = 60
// and 30, but the blanks ask for the 40% solution first, so the stored 60, 30 is in the wrong
// order. Solution 1 named twice, or a blank for solution 3, cannot be tied to the strengths told.
// None of these may end in a pass or a fail.
TEST(MixtureOfSolutionsWordings, WithdrawsBesideTheResultAndTheBlanksOfChatAndWorksheetWordings) {
  // Water or a step after, names or labels in another order, another measure.
  expect_withdrawn({
      {"how many grams of each do i need if i mixed a 5% solution and a 20% solution with water to get 60 grams of "
       "10%?? [ANS] [ANS]",
       R"(["40","20"])"},
      {"how many grams of each do i need if i mixed a 5% solution and a 20% solution to get 60 grams of 10%?? then "
       "double it [ANS] [ANS]",
       R"(["40","20"])"},
      {"A 10% solution and a 40% solution were mixed together; 90 grams of a 20% solution were obtained after "
       "boiling. Grams of each: [ANS], [ANS]",
       R"(["60","30"])"},
      {"Solution 1 is 10% acid and solution 2 is 40% acid. They are mixed to make 90 grams of 20% acid. Grams of "
       "solution 2: [ANS]; grams of solution 1: [ANS]",
       R"(["60","30"])"},
      {"Solution 1 is 10% acid and solution 1 is 40% acid. They are mixed to make 90 grams of 20% acid. Grams of "
       "solution 1: [ANS]; grams of solution 1: [ANS]",
       R"(["60","30"])"},
      {"Solution 1 is 10% acid and solution 2 is 40% acid. They are mixed to make 90 grams of 20% acid. Grams of "
       "solution 1: [ANS]; grams of solution 3: [ANS]",
       R"(["60","30"])"},
      {"A 10% solution is mixed with a 40% solution. Result: 90 grams, 20% concentration by volume. Grams of each? "
       "[ANS], [ANS]",
       R"(["60","30"])"},
      {"A 10% solution is mixed with a 40% solution. Result: 90 grams, 20% concentration, minus 5 grams spilled. "
       "Grams of each? [ANS], [ANS]",
       R"(["60","30"])"},
      {"A 10% solution is mixed with a 40% solution to make 90 grams of a 20% solution. How many grams of each "
       "solution are required? Answer: 40% solution [ANS] g; 10% solution [ANS] g",
       R"(["60","30"])"},
      {"A 10% solution is mixed with a 40% solution to make 90 grams of a 20% solution. Fill in: [ANS] grams of the "
       "40% solution and [ANS] grams of the 10% solution.",
       R"(["60","30"])"},
      {"90 grams of a 20% solution is to be made by mixing a 10% solution with a 40% solution and water. How many "
       "grams of each are mixed? [ANS], [ANS]",
       R"(["60","30"])"},
      {"90 grams of a 20% solution is to be made by mixing a 10% solution with a 40% solution. How many grams of "
       "water are mixed? [ANS], [ANS]",
       R"(["60","30"])"},
  });
}

// "In total" only says that 80 grams is the whole mixture, so it must not be taken for a further
// amount. The three rows share their numbers: 5% and 25% into 80 grams of 10% give 80*15/20 = 60,
// then 20, which hold 3 + 5 = 8 grams of solute, as the mixture must. "The 5% and 25% solutions"
// uses one noun for two strengths and does not name a single solution. The one wrong answer in
// each row is the swap, which keeps the total of 80.
TEST(MixtureOfSolutionsWordings, DecidesOnTheSolutionsNamedWithTheAndTheMixtureInTotal) {
  // "The 8% and 20% solutions", the mixture in total, "so the mixture is".
  expect_decided({
      {"The 5% and 25% solutions are mixed to make 80 grams of a 10% solution. Find how many grams of each are used. "
       "[ANS] and [ANS]",
       R"(["60","20"])", {R"(["20","60"])"}},
      {"A 5% solution is mixed with a 25% solution, making 80 grams of a 10% solution in total. Grams of each: "
       "[ANS], [ANS]",
       R"(["60","20"])", {R"(["20","60"])"}},
      {"A 5% solution is mixed with a 25% solution so the mixture is 80 grams of a 10% solution. Grams of each? "
       "[ANS] [ANS]",
       R"(["60","20"])", {R"(["20","60"])"}},
  });
}

TEST(MixtureOfSolutionsWordings, WithdrawsBesideTheSolutionsNamedWithTheOrTheMixtureInTotal) {
  // A third solution or water, a step after, another unit or solute.
  expect_withdrawn({
      {"The 8% and 20% solutions and the 30% solution are mixed to make 60 grams of a 12% solution. Find how many "
       "grams of each are used. [ANS] and [ANS]",
       R"(["40","20"])"},
      {"The 8% and 20% solutions are mixed with water to make 60 grams of a 12% solution. Find how many grams of "
       "each are used. [ANS] and [ANS]",
       R"(["40","20"])"},
      {"A 10% solution is mixed with a 40% solution, making 90 grams of a 20% solution in total, plus 10 grams of "
       "water. Grams of each: [ANS], [ANS]",
       R"(["60","30"])"},
      {"A 10% solution is mixed with a 40% solution to make a 20% solution weighing 90 grams after evaporation. "
       "Grams of each: [ANS], [ANS]",
       R"(["60","30"])"},
      {"A 10% solution is mixed with a 40% solution to make a 20% solution weighing 90 milligrams. Grams of each: "
       "[ANS], [ANS]",
       R"(["60","30"])"},
      {"A 10% acid solution is mixed with a 40% acid solution so the mixture is 90 grams of a 20% salt solution. "
       "Grams of each? [ANS] [ANS]",
       R"(["60","30"])"},
  });
}

// Each stored pair is correct for its statement, for example 60 grams of 40% from 25% and 50%,
// where 60*10/25 = 24 and the rest is 36. They are withdrawn all the same, because numbers read by
// their place would be put to the wrong use: 60, 40, 25, 50 would make 60% and 40% the two
// solutions and 25 the grams. In "Solution 1 is 20% acid" the 1 and the 2 are names, but they too
// are numbers that come before the data.
TEST(MixtureOfSolutionsWordings, WithdrawsWhereTheDataComeInAnotherOrder) {
  // The grams or the strength made told before the two strengths, or
  // solutions numbered before their strengths: the numbers no longer come
  // in the order strengths, grams, strength made.
  expect_withdrawn({
      {"To make 60 grams of a 40% acid solution, a 25% acid solution is mixed with a 50% acid solution. How many "
       "grams of each solution are needed? [ANS], [ANS]",
       R"(["24","36"])"},
      {"A nurse needs 500 grams of a 12% saline solution. She has a 10% and a 20% saline solution, which are mixed. "
       "How many grams of each does she use? [ANS], [ANS]",
       R"(["400","100"])"},
      {"A lab needs 60 grams of a 12% solution. It has a 6% solution and a 30% solution, which are mixed. How many "
       "grams of each? [ANS] [ANS]",
       R"(["45","15"])"},
      {"We need 50 grams of a 20% solution. A 10% solution and a 60% solution are mixed. Find the grams of each. "
       "[ANS] [ANS]",
       R"(["40","10"])"},
      {"Exactly 40 grams of a 10% solution are made when a 5% solution is mixed with a 25% solution. How many grams "
       "of each? [ANS] and [ANS]",
       R"(["30","10"])"},
      {"Solution 1 is 20% acid and solution 2 is 50% acid. They are mixed to make 60 grams of 30% acid. Grams of "
       "solution 1: [ANS]; grams of solution 2: [ANS]",
       R"(["40","20"])"},
      {"60 grams of a 30% solution is to be made by mixing a 20% solution with a 50% solution. How many grams of "
       "each are mixed? [ANS], [ANS]",
       R"(["40","20"])"},
      {"A 10% solution is mixed with a 40% solution to make a 20% solution weighing 60 grams. How many grams of each "
       "do I need? [ANS] [ANS]",
       R"(["40","20"])"},
  });
}

TEST(MixtureOfSolutionsWordings, DecidesOnAConcentrationNamedBeforeItAndANeedToKnow) {
  // The strength made named before its number ("with concentration 45%"), and the question asked as
  // a need to know ("We need to know how many grams ...").
  expect_decided({
      {"Two salt solutions, 10% and 30%, are to be mixed so the result is 80 grams with concentration 15%. Determine "
       "the mass of each one. [ANS] [ANS]",
       R"j(["60", "20"])j", {R"j(["20", "60"])j"}},
      {"A 5% and a 20% acid solution are mixed so that the result is 60 grams with a concentration of 10%. How many "
       "grams of each? [ANS] [ANS]",
       R"j(["40", "20"])j", {R"j(["20", "40"])j"}},
      {"I need to know how many grams of a 12% saline solution and a 30% saline solution should be mixed to make 90 "
       "grams of an 18% solution. [ANS] g and [ANS] g.",
       R"j(["60", "30"])j", {R"j(["30", "60"])j"}},
      {"We want to know how many grams of a 40% and a 70% sugar solution must be mixed to make 120 grams of a 50% "
       "solution. [ANS] [ANS]",
       R"j(["80", "40"])j", {R"j(["40", "80"])j"}},
      {"Two alcohol solutions, 8% and 20%, are mixed to give 60 grams with strength 12%. Find the grams of each. "
       "[ANS] [ANS]",
       R"j(["40", "20"])j", {R"j(["20", "40"])j"}},
  });
}

// The noun after "mass of" or "grams of" decides what the blanks hold. "The mass of water in each
// one" would be 54 and 14 grams for 60 grams of 10% and 20 grams of 30%, not 60 and 20. In the
// peroxide row the mixture needs 40*6/8 = 30 grams of the 2% solution and 10 of the 10%, but the
// blanks name the 10% first, so 30, 10 is in the wrong order. A question in ml with blanks in g
// leaves the unit asked in doubt.
TEST(MixtureOfSolutionsWordings, WithdrawsWhereTheResultOrTheAmountAskedChanges) {
  // Beside those words: water lost or added, what is measured by volume, another solute, another unit, the
  // solutions asked in the other order.
  expect_withdrawn({
      {"Two salt solutions, 10% and 30%, are to be mixed so the result is 80 grams with concentration 15% after 10 "
       "grams of water evaporate. Determine the mass of each one. [ANS] [ANS]",
       R"j(["60", "20"])j"},
      {"Two salt solutions, 10% and 30%, are to be mixed so the result is 80 grams with concentration 15%. Determine "
       "the mass of water in each one. [ANS] [ANS]",
       R"j(["60", "20"])j"},
      {"Two salt solutions, 10% and 30%, are to be mixed so the result is 80 grams with concentration 15% by volume. "
       "Determine the mass of each one. [ANS] [ANS]",
       R"j(["60", "20"])j"},
      {"I need to know how many grams of a 12% saline solution and a 30% saline solution should be mixed to make 90 "
       "grams of an 18% solution, plus 10 grams of water. [ANS] g and [ANS] g.",
       R"j(["60", "30"])j"},
      {"I need to know how many grams of salt are in a 12% saline solution and a 30% saline solution mixed to make "
       "90 grams of an 18% solution. [ANS] g and [ANS] g.",
       R"j(["60", "30"])j"},
      {"I need to know how many ml of a 12% saline solution and a 30% saline solution should be mixed to make 90 "
       "grams of an 18% solution. [ANS] g and [ANS] g.",
       R"j(["60", "30"])j"},
      {"We need to know how many grams of a 2% hydrogen peroxide solution and a 10% hydrogen peroxide solution "
       "should be mixed to make 40 grams of a 4% solution. Amounts: [ANS] g of the 10% and [ANS] g of the 2%.",
       R"j(["30", "10"])j"},
      {"I need to know how many grams of a 12% saline solution and a 30% saline solution should be mixed to make 90 "
       "grams of an 18% sugar solution. [ANS] g and [ANS] g.",
       R"j(["60", "30"])j"},
      {"Two salt solutions, 10% and 30%, are to be mixed so the result is 80 grams with concentration 15% sugar. "
       "Determine the mass of each one. [ANS] [ANS]",
       R"j(["60", "20"])j"},
      {"I need to know how many grams of a 12% saline solution and a 30% saline solution should be mixed to make 90 "
       "grams of an 18% solution twice. [ANS] g and [ANS] g.",
       R"j(["60", "30"])j"},
  });
}

// "How many grams of a 15% salt solution must be mixed with a 35% salt solution" by itself asks
// for one amount. The two labelled blanks, "g of 15%" and "g of 35%", show that both are wanted,
// and they keep the order told, so the row can be decided: 80*15/20 = 60, then 20. In "What
// amounts (in grams) of 20% and 60% sugar solutions" the unit stands in brackets and has to be
// kept: 40 grams of 30% take 30 and then 10.
TEST(MixtureOfSolutionsWordings, DecidesOnMoreWordingsAndOneSolutionAskedMixedWithTheOther) {
  // More wordings, and the grams of one asked as mixed with the other, the blanks asking for both.
  expect_decided({
      {"How many grams of a 15% salt solution must be mixed with a 35% salt solution to get 80 grams of a 20% salt "
       "solution? [ANS] g of 15%, [ANS] g of 35%",
       R"j(["60", "20"])j", {R"j(["20", "60"])j"}},
      {"A pharmacist mixed a 2% solution and a 12% solution to obtain 50 grams of a 6% solution. Find the grams of "
       "each. [ANS] [ANS]",
       R"j(["30", "20"])j", {R"j(["20", "30"])j"}},
      {"Solutions of 30% and 80% alcohol are mixed to produce 250 grams of 50% alcohol. How many grams of each were "
       "mixed? [ANS] and [ANS]",
       R"j(["150", "100"])j", {R"j(["100", "150"])j"}},
      {"A 5% solution and a 25% solution are mixed together, giving 200 grams of a 10% solution. Determine how many "
       "grams of each solution were used. [ANS] [ANS]",
       R"j(["150", "50"])j", {R"j(["50", "150"])j"}},
      {"What amounts (in grams) of 20% and 60% sugar solutions should be mixed to produce 40 grams of a 30% sugar "
       "solution? [ANS] [ANS]",
       R"j(["30", "10"])j", {R"j(["10", "30"])j"}},
  });
}

// Only small changes part these rows from the 15% and 35% row that is decided as 60 and 20. "With
// 20 grams of a 35% salt solution" tells an amount that is also asked; 60 and 20 would still
// balance, but the extra number breaks the plain form and no verdict is given. With 10 grams of
// water in the 80, the two solutions make 70 grams and would have to be 42.5 and 27.5. The turned
// labels ask for 20 first and 60 second.
TEST(MixtureOfSolutionsWordings, WithdrawsWhereTheOtherSolutionIsMeasuredOrAskedOtherwise) {
  // Grams of the other told, the blanks in the other order, another solute, water added.
  expect_withdrawn({
      {"How many grams of a 15% salt solution must be mixed with 20 grams of a 35% salt solution to get 80 grams of "
       "a 20% salt solution? [ANS] g of 15%, [ANS] g of 35%",
       R"j(["60", "20"])j"},
      {"How many grams of a 15% salt solution must be mixed with a 35% salt solution to get 80 grams of a 20% salt "
       "solution? [ANS] g of 35%, [ANS] g of 15%",
       R"j(["60", "20"])j"},
      {"How many grams of a 15% salt solution must be mixed with a 35% sugar solution to get 80 grams of a 20% salt "
       "solution? [ANS] g of 15%, [ANS] g of 35%",
       R"j(["60", "20"])j"},
      {"How many grams of a 15% salt solution must be mixed with a 35% salt solution and 10 grams of water to get 80 "
       "grams of a 20% salt solution? [ANS] [ANS]",
       R"j(["60", "20"])j"},
  });
}

// Text in brackets is often an aside that can be dropped, but "(15% and 45%)" holds the only two
// strengths of its statement. Read in order they give 90*20/30 = 60 grams, then 30. In the other
// row the strength made is tied to the grams by "that are", with no word for the mixture itself;
// 60 grams at 20% from 10% and 40% are 40 and 20. The swap has the same sum, but 20 and 40 grams
// would hold 18 grams of solute instead of 12.
TEST(MixtureOfSolutionsWordings, DecidesOnTwoSolutionsInParenthesesAndGramsThatAreAStrength) {
  // The two strengths in parentheses ("Two solutions (15% and 45%)"), and the grams made that are a strength
  // ("60 grams that are 20% saline").
  expect_decided({
      {"A 10% saline solution is mixed with a 40% saline solution to produce 60 grams that are 20% saline. How many "
       "grams of each? [ANS] [ANS]",
       R"j(["40", "20"])j", {R"j(["20", "40"])j"}},
      {"Two solutions (15% and 45%) are mixed to make 90 grams of 25% solution. How many grams of each? [ANS] [ANS]",
       R"j(["60", "30"])j", {R"j(["30", "60"])j"}},
  });
}

// Words that change the measure may hide in the brackets: "(15% and 45% by volume)" differs from
// the decided row by two words, and a mass balance no longer follows from them. Water told after
// the brackets changes the amounts: if 10 of the 90 grams are water, the solutions would be 45 and
// 35 grams and not 60 and 30. "That are 20% sugar" names a solute that neither saline solution
// holds. So the text must be read inside the brackets and behind the last percent alike.
TEST(MixtureOfSolutionsWordings, WithdrawsWhereTheParenthesesOrTheStrengthMadeSayMore) {
  // Another solute, water mixed in, a measure by volume, a step after mixing.
  expect_withdrawn({
      {"A 10% saline solution is mixed with a 40% saline solution to produce 60 grams that are 20% sugar. How many "
       "grams of each? [ANS] [ANS]",
       R"j(["40", "20"])j"},
      {"Two solutions (15% and 45%) and 10 grams of water are mixed to make 90 grams of 25% solution. How many grams "
       "of each? [ANS] [ANS]",
       R"j(["60", "30"])j"},
      {"Two solutions (15% and 45% by volume) are mixed to make 90 grams of 25% solution. How many grams of each? "
       "[ANS] [ANS]",
       R"j(["60", "30"])j"},
      {"A 10% saline solution is mixed with a 40% saline solution to produce 60 grams that are 20% saline after "
       "boiling. How many grams of each? [ANS] [ANS]",
       R"j(["40", "20"])j"},
  });
}

// "Getting" and "obtaining" after the comma join the result to the mixing in one sentence, where
// other statements begin a new one or say "to make". The grams that follow are those of the
// mixture: 100 grams of 30% from 20% and 60% take 100*30/40 = 75, then 25, and 40 grams of 20%
// from 15% and 35% take 30, then 10. Each row also has the swapped pair as a failing answer, so
// the order of the two solutions must have been read as well.
TEST(MixtureOfSolutionsWordings, DecidesOnTheMixtureGotOrObtained) {
  // What mixing gets ("..., getting 100 grams of a 30% solution", "obtaining 40 grams").
  expect_decided({
      {"A pharmacist mixed a 20% solution with a 60% solution, getting 100 grams of a 30% solution. How many grams "
       "of each solution are needed? [ANS] [ANS]",
       R"j(["75", "25"])j", {R"j(["25", "75"])j"}},
      {"A 15% solution and a 35% solution are mixed, obtaining 40 grams of a 20% solution. Find the grams of each. "
       "[ANS] [ANS]",
       R"j(["30", "10"])j", {R"j(["10", "30"])j"}},
  });
}

// "Getting" alone does not prove that what follows was made. In "getting rid of 10 grams and 100
// grams of a 30% solution" the next words turn the meaning round and put another mass before the
// 100 grams. In the other row the 100 grams are what is left after evaporation, so the two
// solutions together weighed more, while the stored 75 and 25 add up to just 100. Both pairs fit
// the plain statement, and for that reason a pass would be the likely slip here.
TEST(MixtureOfSolutionsWordings, WithdrawsWhereWhatIsGotSaysMore) {
  // A step after mixing, or grams got rid of.
  expect_withdrawn({
      {"A pharmacist mixed a 20% solution with a 60% solution, getting 100 grams of a 30% solution after "
       "evaporation. How many grams of each solution are needed? [ANS] [ANS]",
       R"j(["75", "25"])j"},
      {"A pharmacist mixed a 20% solution with a 60% solution, getting rid of 10 grams and 100 grams of a 30% "
       "solution. How many grams of each solution are needed? [ANS] [ANS]",
       R"j(["75", "25"])j"},
  });
}

// A lone word in the text around a problem can be a heading and be passed over, and "Higher" with
// its capital letter looks like one. Here no stop or line break parts it from the strength, so it
// belongs to the number: "20% higher" has to be higher than something, and the strength made is
// not known. The stored 40 and 20 fit the plain readings, 60 grams at 12% from 8% and 20%, and 60
// grams at 20% from 10% and 40%, which must not be used.
TEST(MixtureOfSolutionsWordings, WithdrawsWhereAWordAfterTheStrengthMadeIsNoHeading) {
  // A word right after the strength made, before any stop or line break, says more of it ("60 grams at 12%
  // higher."): it is not a heading of the text around the problem.
  expect_withdrawn({
      {"Two alcohol solutions, 8% and 20%, are mixed to give 60 grams at 12% higher. Find the grams of each. [ANS] "
       "[ANS]",
       R"j(["40", "20"])j"},
      {"A 10% solution is mixed with a 40% solution to make 60 grams of a 20% solution Higher. How many grams of "
       "each? [ANS] [ANS]",
       R"j(["40", "20"])j"},
      {"How many grams of each? A 10% solution is mixed with a 40% solution to make 60 grams at 20% higher [ANS] "
       "[ANS]",
       R"j(["40", "20"])j"},
  });
}

// Each row has two wrong answers, the swap and a second split that also adds up to the grams made.
// For X at 30% and Y at 60% into 90 grams of 40%, the right pair is 90*20/30 = 60 and 30. The pair
// 50 and 40 also makes 90 grams, but it holds 15 + 24 = 39 grams of solute where 36 are needed.
// Such a pair fails only if the strengths are weighed, and the order of the blanks cannot account
// for it.
TEST(MixtureOfSolutionsWordings, DecidesOnStrengthsSaidAfterTheSolutionAndWithPercent) {
  // A solution's letter or name before its strength, strengths of solutions named together, a strength after "with",
  // and the amounts asked.
  expect_decided({
      {"Solution X (30%) and solution Y (60%) are mixed to give 90 grams at 40%. Grams of X: [ANS], grams of Y: [ANS]",
       R"j(["60", "30"])j", {R"j(["30", "60"])j", R"j(["50", "40"])j"}},
      {"Solutions of strengths 10% and 50% are mixed to make 80 grams of a 20% solution. How many grams of each? "
       "[ANS], [ANS]",
       R"j(["60", "20"])j", {R"j(["20", "60"])j", R"j(["50", "30"])j"}},
      {"Acid solutions with concentrations of 5% and 20% are mixed to give 30 grams of a 15% solution. How many "
       "grams of each solution are needed? [ANS], [ANS]",
       R"j(["10", "20"])j", {R"j(["20", "10"])j", R"j(["15", "15"])j"}},
      {"I have one solution with 10 percent salt and another solution with 30 percent salt. They are mixed to "
       "make 40 grams of a 15 percent solution. How many grams of each? [ANS], [ANS]",
       R"j(["30", "10"])j", {R"j(["10", "30"])j", R"j(["20", "20"])j"}},
      {"We have a solution with 20% acid and another with 50% acid. They are mixed to get 60 grams of a 30% "
       "solution. How many grams from each one? [ANS], [ANS]",
       R"j(["40", "20"])j", {R"j(["20", "40"])j", R"j(["30", "30"])j"}},
  });
}

// "By mass" for the two strengths does not help when the strength made is "by volume", since the
// two measures cannot be put in one balance. Words after the last percent weigh as much: "12
// percent more" and "25 percent alcohol added" no longer give the strength made. "Grams of sugar
// from each one" would be 1.92 and 2.4 for the stored 24 and 12 grams of 8% and 20%. "The first
// solution only" asks for one amount, though two blanks follow it.
TEST(MixtureOfSolutionsWordings, WithdrawsWhereTheSoluteTheMeasureOrWhatIsAskedChanges) {
  // Another solute, a measure by volume, water added, a blank of another solution, or more said of the strength.
  expect_withdrawn({
      {"Solution A (40% by volume) is mixed with solution B (10%) to give 90 grams at 20%. Grams of A: [ANS], "
       "grams of B: [ANS]",
       R"j(["30", "60"])j"},
      {"sugar solution 12% + salt solution 30% mixed -> 45 grams at 18%. grams of each? [ANS], [ANS]",
       R"j(["30", "15"])j"},
      {"The chemist has one solution with 15 percent of alcohol and another solution with 45 percent of acid. "
       "They are mixed to get 90 grams with 25 percent alcohol. How many grams from each one? First: [ANS], "
       "second: [ANS]",
       R"j(["60", "30"])j"},
      {"The chemist has one solution with 15 percent of alcohol and another solution with 45 percent. They are "
       "mixed to get 90 grams with 25 percent water. How many grams from each one? First: [ANS], second: [ANS]",
       R"j(["60", "30"])j"},
      {"Solutions of concentrations 70% and 20% by volume are mixed so that the result is 50 grams of solution at "
       "40% concentration. How many grams of each? [ANS], [ANS]",
       R"j(["20", "30"])j"},
      {"Find the amounts of water: a 35% iodine solution and a 5% iodine solution were mixed, giving 120 grams of "
       "15% solution. [ANS] grams of the first, [ANS] grams of the second.",
       R"j(["40", "80"])j"},
      {"Solutions of concentrations 70% and 20% are mixed so that the result is 50 grams of solution at 40% "
       "concentration. Determine the mass, in grams, of the first solution [ANS] and of the water [ANS].",
       R"j(["20", "30"])j"},
      {"We have sugar solution with 8 percent and other sugar solution with 20 percent. They are mixed and we get "
       "36 grams of solution with 12 percent more. How much grams from each one? [ANS], [ANS]",
       R"j(["24", "12"])j"},
      {"We have sugar solution with 8 percent and other sugar solution with 20 percent. They are mixed and we get "
       "36 grams of solution with 12 percent. How much grams of sugar from each one? [ANS], [ANS]",
       R"j(["24", "12"])j"},
      {"The chemist has one solution with 15 percent of alcohol and another solution with 45 percent. They are "
       "mixed to get 90 grams with 25 percent alcohol added. How many grams from each one? First: [ANS], second: "
       "[ANS]",
       R"j(["60", "30"])j"},
      {"Solution A (40%) is mixed with solution B (10%) to give 90 grams at 20%. Grams of A: [ANS], grams of C: [ANS]",
       R"j(["30", "60"])j"},
      {"Two alcohol solutions, of concentrations 25% and 45% by mass, are mixed to produce 200 grams of a "
       "solution of concentration 40% by volume. Determine the mass in grams of each solution used: [ANS] "
       "(first), [ANS] (second).",
       R"j(["50", "150"])j"},
      {"The chemist has one solution with 15 percent of alcohol and another solution with 45 percent. They are "
       "mixed with 10 grams of water to get 90 grams with 25 percent alcohol. How many grams from each one? "
       "First: [ANS], second: [ANS]",
       R"j(["60", "30"])j"},
      {"Solutions with concentrations of 5% and 20% are mixed to give 30 grams of a 15% solution. Find the "
       "amounts of the first solution only: [ANS], [ANS]",
       R"j(["10", "20"])j"},
  });
}

// An arrow takes the place of the verb: "mixed -> 60 grams at 20%" says what the mixing makes, and
// "grams X" drops the "of". For X at 10% and Y at 40% the pair is 60*20/30 = 40, then 20. The
// equal split, 30 and 30, fails because it holds 15 grams of solute instead of 12. With "first is
// 10% and second is 30%" the ranks are bound to their strengths before the mixing is told, and 50
// grams at 18% take 50*12/20 = 30, then 20.
TEST(MixtureOfSolutionsWordings, DecidesOnLetteredStrengthsInAListAndOnFirstAndSecond) {
  // Solutions listed by letter and strength, and two solutions said as first and second.
  expect_decided({
      {"salt solution X 10%, salt solution Y 40%\nmixed -> 60 grams at 20%\ngrams X = [ANS], grams Y = [ANS]",
       R"j(["40", "20"])j", {R"j(["20", "40"])j", R"j(["30", "30"])j"}},
      {"acid solution A 5%, acid solution B 25%, mixed -> 100 grams at 10%. grams A: [ANS], grams B: [ANS]",
       R"j(["75", "25"])j", {R"j(["25", "75"])j", R"j(["50", "50"])j"}},
      {"We have two solutions of salt, first is 10% and second is 30%. They are mixed to get 50 grams with 18% "
       "salt. How many grams of each? [ANS] and [ANS]",
       R"j(["30", "20"])j", {R"j(["20", "30"])j", R"j(["25", "25"])j"}},
      {"I have two solution of acid, the first is 20% and the second is 60%. They are mixed to make 40 grams with "
       "30% acid. How much grams from each one? [ANS], [ANS]",
       R"j(["30", "10"])j", {R"j(["10", "30"])j", R"j(["20", "20"])j"}},
  });
}

// In a list each entry has its own solute, so "sugar solution Y" beside "salt solution X" must be
// noticed although the letters and numbers stay the same. A third entry, Z at 5%, makes three
// amounts out of two balances. In the row that asks for Y and Z, 20 would be right for Y, but Z
// has no strength, so the pair cannot be judged even in part. "First" followed by "third" leaves
// it open whether a second solution was left out.
TEST(MixtureOfSolutionsWordings, WithdrawsWhereAListedSolutionOrItsSoluteChanges) {
  // Another solute, a third solution, a letter not named, water added, or a measure by volume.
  expect_withdrawn({
      {"salt solution X 10%, sugar solution Y 40%\nmixed -> 60 grams at 20%\ngrams X = [ANS], grams Y = [ANS]",
       R"j(["40", "20"])j"},
      {"salt solution X 10%, salt solution Y 40%, salt solution Z 5%\nmixed -> 60 grams at 20%\ngrams X = [ANS], "
       "grams Y = [ANS]",
       R"j(["40", "20"])j"},
      {"salt solution X 10%, salt solution Y 40%\nmixed -> 60 grams at 20%\ngrams Y = [ANS], grams Z = [ANS]",
       R"j(["20", "40"])j"},
      {"We have two solutions of salt, first is 10% and second is 30%. They are mixed with water to get 50 grams "
       "with 18% salt. How many grams of each? [ANS] and [ANS]",
       R"j(["30", "20"])j"},
      {"We have two solutions of salt, first is 10% and second is 30% sugar. They are mixed to get 50 grams with "
       "18% salt. How many grams of each? [ANS] and [ANS]",
       R"j(["30", "20"])j"},
      {"We have two solutions of salt, first is 10% and third is 30%. They are mixed to get 50 grams with 18% "
       "salt. How many grams of each? [ANS] and [ANS]",
       R"j(["30", "20"])j"},
      {"salt solution 10%, salt solution 40% by volume mixed -> 60 grams at 20%. grams of each? [ANS], [ANS]",
       R"j(["40", "20"])j"},
  });
}

// Two strengths set between commas inside the question, "each solution, 6% and 18%, must be
// mixed", say which solutions "each" means. They give 36*8/12 = 24 and 12 grams. In the other row
// two sentence parts, "solution with 30% acid" and "solution with 80% acid", are equal but for the
// number, and they must be kept as two solutions: 100*30/50 = 60, then 40. The equal splits fail
// since they would be 55% and 12% strong, not 50% and 10%.
TEST(MixtureOfSolutionsWordings, DecidesOnTwoSolutionsWithTheirStrengthsAndEachAskedBeforeThem) {
  // Two solutions each said with its strength, and the grams of each asked before the two strengths.
  expect_decided({
      {"Solution with 30% acid and solution with 80% acid are mixed to get 100 grams with 50% acid. How many "
       "grams of each? [ANS] [ANS]",
       R"j(["60", "40"])j", {R"j(["40", "60"])j", R"j(["50", "50"])j"}},
      {"How many grams of each solution, 6% and 18%, must be mixed to obtain 36 grams of a 10% solution? [ANS] "
       "and [ANS]",
       R"j(["24", "12"])j", {R"j(["12", "24"])j", R"j(["18", "18"])j"}},
  });
}

// "Give the 18% one first" makes 12 and then 24 the true filling, and this is the pair stored, yet
// the row expects a withdrawal: an order that departs from the one told is not worked out. With
// 6%, 12% and 18% there is more than one mixture: 12 grams of 6% with 24 of 12% make 36 grams of
// 10% as well as 24 of 6% with 12 of 18% do. The note on the order comes after a complete question
// and before the blanks, so it is easy to miss.
TEST(MixtureOfSolutionsWordings, WithdrawsWhereTheTwoWithStrengthsOrTheQuestionBeforeThemChange) {
  // Another solute, water, a third strength, a measure by volume, boiling, or another order asked.
  expect_withdrawn({
      {"Solution with 30% acid and solution with 80% salt are mixed to get 100 grams with 50% acid. How many "
       "grams of each? [ANS] [ANS]",
       R"j(["60", "40"])j"},
      {"Solution with 30% acid and solution with 80% acid are mixed with water to get 100 grams with 50% acid. "
       "How many grams of each? [ANS] [ANS]",
       R"j(["60", "40"])j"},
      {"Solution with 30% acid and solution with 80% acid are mixed to get 100 grams with 50% acid. How many "
       "grams of water? [ANS] [ANS]",
       R"j(["60", "40"])j"},
      {"How many grams of each solution, 6% and 18%, must be mixed with 5 grams of water to obtain 36 grams of a "
       "10% solution? [ANS] and [ANS]",
       R"j(["24", "12"])j"},
      {"How many grams of each solution, 6%, 12% and 18%, must be mixed to obtain 36 grams of a 10% solution? "
       "[ANS] and [ANS]",
       R"j(["24", "12"])j"},
      {"How many grams of each solution, 6% and 18% by volume, must be mixed to obtain 36 grams of a 10% "
       "solution? [ANS] and [ANS]",
       R"j(["24", "12"])j"},
      {"How many grams of each solution, 6% and 18%, must be mixed to obtain 36 grams of a 10% solution after "
       "boiling? [ANS] and [ANS]",
       R"j(["24", "12"])j"},
      {"How many grams of each solution, 6% and 18%, must be mixed to obtain 36 grams of a 10% solution? Give the "
       "18% one first. [ANS] and [ANS]",
       R"j(["12", "24"])j"},
  });
}

// No "of", article or comma stands between the noun and its strengths, so "solutions 20% and 50%"
// has to be read as two solutions in a row. The strength made also stands bare, as "60 grams of
// 30%". The right pair is 60*20/30 = 40, then 20. Of the wrong pairs, the swap would be 40% strong
// and the equal split 35%, though both make 60 grams. The same sentence comes back with single
// changes in the withdrawals that follow, which makes this row their base case.
TEST(MixtureOfSolutionsWordings, DecidesOnSolutionsNamedWithTheirTwoStrengths) {
  // "solutions 20% and 50% are mixed ..."
  expect_decided({
      {"solutions 20% and 50% are mixed to get 60 grams of 30%. how many grams of each? [ANS] [ANS]",
       R"j(["40", "20"])j", {R"j(["20", "40"])j", R"j(["30", "30"])j"}},
  });
}

// One change at a time is made to "solutions 20% and 50% are mixed to get 60 grams of 30%", and
// the answer stays at 40 and 20. With 80% as a third strength, 50 grams of the 20% and 10 of the
// 80% also make 60 grams with 18 grams of solute, so no single answer exists. The row that asks
// "how many grams of water" leaves the mixing as it was and changes only the last noun, so the
// question must be read as closely as the data.
TEST(MixtureOfSolutionsWordings, WithdrawsWhereSolutionsNamedWithStrengthsChange) {
  // A third strength, a measure by volume, water added, or water asked.
  expect_withdrawn({
      {"solutions 20% and 50% and 80% are mixed to get 60 grams of 30%. how many grams of each? [ANS] [ANS]",
       R"j(["40", "20"])j"},
      {"solutions 20% and 50% by volume are mixed to get 60 grams of 30%. how many grams of each? [ANS] [ANS]",
       R"j(["40", "20"])j"},
      {"solutions 20% and 50% are mixed with water to get 60 grams of 30%. how many grams of each? [ANS] [ANS]",
       R"j(["40", "20"])j"},
      {"solutions 20% and 50% are mixed to get 60 grams of 30%. how many grams of water? [ANS] [ANS]",
       R"j(["40", "20"])j"},
  });
}

// "For" is taken as "to get" only where grams of a strength follow, or "get" itself and then the
// grams. "Mixed for 80 grams of a 30% solution" from 20% and 60% gives 80*30/40 = 60, then 20, and
// "mixed for 40 grams of 15% solution" from 10% and 30% gives 30, then 10. The equal splits fail:
// 40 and 40 would make a 40% solution. "Get" in "get mixed" is part of the verb and says nothing
// yet of a result.
TEST(MixtureOfSolutionsWordings, DecidesOnForAsASlipForToGet) {
  // "mixed for get 60 grams", "mixed for 80 grams of a 30% solution", "get mixed" in a question.
  expect_decided({
      {"We have two solution of salt, first is 10% and second is 40%. They are mixed for get 60 grams with 20% "
       "salt. How much grams from each one? [ANS] and [ANS]",
       R"j(["40", "20"])j", {R"j(["20", "40"])j", R"j(["30", "30"])j"}},
      {"how many grams of 10% and 30% solution get mixed for 40 grams of 15% solution? [ANS] [ANS]",
       R"j(["30", "10"])j", {R"j(["10", "30"])j", R"j(["20", "20"])j"}},
      {"A 20% and a 60% solution are mixed for 80 grams of a 30% solution. How many grams of each? [ANS], [ANS]",
       R"j(["60", "20"])j", {R"j(["20", "60"])j", R"j(["40", "40"])j"}},
  });
}

// After "mixed for" a number need not be a mass: "10 minutes" and "2 days" are times, even when
// "80 grams of a 30% solution" follows later in the same sentence. "Each" at the end, or "for each
// of 80 grams", leaves open how many mixtures are made, so the grams of the two cannot be fixed.
// The stored pairs, 60 and 20 or 30 and 10, fit the sentence without these words and would pass if
// they were skipped over.
TEST(MixtureOfSolutionsWordings, WithdrawsWhereForMeasuresATimeOrTheMixtureSaysMore) {
  // A time mixed, each, water added, a measure by volume, or another amount.
  expect_withdrawn({
      {"A 20% and a 60% solution are mixed for 10 minutes to get 80 grams of a 30% solution. How many grams of "
       "each? [ANS], [ANS]",
       R"j(["60", "20"])j"},
      {"A 20% and a 60% solution are mixed for 80 grams of a 30% solution each. How many grams of each? [ANS], [ANS]",
       R"j(["60", "20"])j"},
      {"A 20% and a 60% solution are mixed for 80 grams of a 30% solution plus 10 grams of water. How many grams "
       "of each? [ANS], [ANS]",
       R"j(["60", "20"])j"},
      {"how many grams of 10% and 30% solution get mixed for 40 grams of 15% solution by volume? [ANS] [ANS]",
       R"j(["30", "10"])j"},
      {"how many grams of 10% and 30% solution get mixed with water for 40 grams of 15% solution? [ANS] [ANS]",
       R"j(["30", "10"])j"},
      {"A 20% and a 60% solution are mixed for 2 days for 80 grams of a 30% solution. How many grams of each? "
       "[ANS], [ANS]",
       R"j(["60", "20"])j"},
      {"A 20% and a 60% solution are mixed for each of 80 grams of a 30% solution. How many grams of each? [ANS], "
       "[ANS]",
       R"j(["60", "20"])j"},
  });
}

// The second wrong answer in each row is the equal split. It would give the mean of the two
// strengths, 12% for 6% and 18%, while the mixture told is 10% and needs 48*8/12 = 32, then 16.
// "Respectively" confirms the order told and adds no number. "For getting" and "for making" are
// read like "to get", and "now have 36 grams" like a result. Near the stronger end the second
// amount is the larger: 5% and 25% into 80 grams of 20% give 20, then 60.
TEST(MixtureOfSolutionsWordings, DecidesOnRespectivelyWhoseConcentrationAndMixedForGetting) {
  // "of concentrations 10% and 30% respectively", "a solution whose concentration is 10%", "mixed for getting".
  expect_decided({
      {"A lab worker has a solution with 10% salt and another solution with 40% salt. They are mixed for "
       "getting 60 grams of solution with 20% salt. How many grams from each? [ANS] and [ANS]",
       R"j(["40", "20"])j", {R"j(["20", "40"])j", R"j(["30", "30"])j"}},
      {"Two sugar solutions, 5% and 25%, are mixed for making 80 grams of a 20% solution. How many grams "
       "of each solution are needed? [ANS], [ANS]",
       R"j(["20", "60"])j", {R"j(["60", "20"])j", R"j(["40", "40"])j"}},
      {"Two acid solutions, of concentrations 10% and 30% respectively, are mixed to make 50 grams of a "
       "solution of concentration 18%. Find the grams of each: [ANS], [ANS].",
       R"j(["30", "20"])j", {R"j(["20", "30"])j", R"j(["25", "25"])j"}},
      {"Two salt solutions of strengths 8% and 20% respectively are mixed to give 60 grams of a 12% "
       "solution. How many grams of each solution are needed? [ANS], [ANS]",
       R"j(["40", "20"])j", {R"j(["20", "40"])j", R"j(["30", "30"])j"}},
      {"Two sugar solutions, of concentrations 6% and 18%, are mixed to produce 48 grams of a solution "
       "whose concentration is 10%. How many grams of each solution are needed? [ANS], [ANS]",
       R"j(["32", "16"])j", {R"j(["16", "32"])j", R"j(["24", "24"])j"}},
      {"A 20% acid solution is mixed with a 50% acid solution to make 90 grams of a solution whose "
       "strength is 30%. How many grams of each solution are used? [ANS], [ANS]",
       R"j(["60", "30"])j", {R"j(["30", "60"])j", R"j(["45", "45"])j"}},
      {"I mixed 6% solution and 12% solution of vinegar and now have 36 grams with 10% concentration. "
       "How many grams from each one I used? [ANS], [ANS]",
       R"j(["12", "24"])j", {R"j(["24", "12"])j", R"j(["18", "18"])j"}},
      {"Two salt solutions, of concentrations 5% and 20% respectively, are mixed to produce 60 grams of "
       "a solution of concentration 10%. Determine the mass in grams taken of each: [ANS], [ANS].",
       R"j(["40", "20"])j", {R"j(["20", "40"])j", R"j(["30", "30"])j"}},
  });
}

// Some answers are 1 and 2, which do not add up to the grams made. If such a statement were taken
// for the plain one, the verdict would be a fail, and a fail is as wrong here as a pass. Other
// rows store the pair that fits the plain numbers, such as 36 and 12 for 4% and 16% into 48 grams
// of 7%, and watch for a false pass. "36 grams left" hints at some taken away, and "respectively
// reversed" turns round which strength belongs to which solution.
TEST(MixtureOfSolutionsWordings, WithdrawsWhereTheseWordsSayMoreOfTheMixtureOrTheGrams) {
  // Grams left or more, a strength by volume or higher, water made, grams taken twice or away, an order reversed.
  expect_withdrawn({
      {"Two acid solutions, of concentrations 10% and 30% respectively, are mixed to make 50 grams of a "
       "solution of concentration 18% by volume. Find the grams of each: [ANS], [ANS].",
       R"j(["1", "2"])j"},
      {"Two sugar solutions, of concentrations 6% and 18%, are mixed to produce 48 grams of a solution "
       "whose concentration is 10% higher. How many grams of each solution are needed? [ANS], [ANS]",
       R"j(["1", "2"])j"},
      {"A lab worker has a solution with 10% salt and another solution with 40% salt. They are mixed for "
       "getting 60 grams of water with 20% salt. How many grams from each? [ANS] and [ANS]",
       R"j(["1", "2"])j"},
      {"I mixed 6% solution and 12% solution of vinegar and now have 36 grams left with 10% "
       "concentration. How many grams from each one I used? [ANS], [ANS]",
       R"j(["12","24"])j"},
      {"I mixed 6% solution and 12% solution of vinegar and now have 36 grams more with 10% "
       "concentration. How many grams from each one I used? [ANS], [ANS]",
       R"j(["12","24"])j"},
      {"I mixed 6% solution and 12% solution of vinegar and now have 36 grams with 10% concentration by "
       "volume. How many grams from each one I used? [ANS], [ANS]",
       R"j(["12","24"])j"},
      {"Two saline solutions, of concentrations 4% and 16% respectively, are mixed to produce 48 grams "
       "of a solution of concentration 7%. Determine the mass in grams taken twice of each: [ANS], "
       "[ANS].",
       R"j(["36","12"])j"},
      {"Two saline solutions, of concentrations 4% and 16% respectively, are mixed to produce 48 grams "
       "of a solution of concentration 7%. Determine the mass in grams taken away from each: [ANS], "
       "[ANS].",
       R"j(["36","12"])j"},
      {"Two saline solutions, of concentrations 4% and 16% respectively reversed, are mixed to produce "
       "48 grams of a solution of concentration 7%. Determine the mass in grams of each: [ANS], [ANS].",
       R"j(["36","12"])j"},
      {"Two sugar solutions, 5% and 25%, are mixed for making 80 grams of a 20% solution twice. How many "
       "grams of each solution are needed? [ANS], [ANS]",
       R"j(["20","60"])j"},
      {"A 20% acid solution is mixed with a 50% acid solution to make 90 grams of a solution whose "
       "strength is 30% by volume. How many grams of each solution are used? [ANS], [ANS]",
       R"j(["60","30"])j"},
  });
}

// Under the label "Percent of salt:" the strengths are bare numbers, 10 and 40, and get their unit
// from the label alone. The mixture's "60 grams at 20 percent" has its own unit, so the three
// strengths can be compared, and the pair is 60*20/30 = 40, then 20. "Mixed to give" and "Mixed
// together ->" have no subject, and the solutions meant are the two listed before. A blank may end
// its phrase with no sign at all, as in "grams of first solution [ANS]".
TEST(MixtureOfSolutionsWordings, DecidesOnStrengthsUnderALabelAndMixedWithNoOneNamed) {
  // "Percent of salt: first solution 10, second solution 40", "Mixed together -> 60 grams at 20%".
  expect_decided({
      {"Solution A: 10% salt. Solution B: 40% salt. Mixed together -> 60 grams at 20%.\ngrams of A = "
       "[ANS], grams of B = [ANS]",
       R"j(["40", "20"])j", {R"j(["20", "40"])j", R"j(["30", "30"])j"}},
      {"Solution A: 30% sugar. Solution B: 70% sugar. Mixed to give 100 grams of a 40% solution. grams "
       "of A = [ANS], grams of B = [ANS]",
       R"j(["75", "25"])j", {R"j(["25", "75"])j", R"j(["50", "50"])j"}},
      {"Percent of salt: first solution 10, second solution 40. They are mixed to give 60 grams at 20 "
       "percent. Find grams of first solution [ANS] and grams of second solution [ANS].",
       R"j(["40", "20"])j", {R"j(["20", "40"])j", R"j(["30", "30"])j"}},
      {"A 15% and a 35% alcohol solution are mixed to make 40 grams of a 20% solution. Find grams of "
       "first solution [ANS] and grams of second solution [ANS].",
       R"j(["30", "10"])j", {R"j(["10", "30"])j", R"j(["20", "20"])j"}},
  });
}

// The answer is 1 and 2 in every row and does not add up to the 60 grams, so what these rows would
// catch is a fail given where no verdict is due. "10 grams" and "40 grams" under a label of
// percent contradict the label, and the strengths are not known. In the rows with the blanks
// turned, the true filling would be 20, then 40. "Grams of salt in" each solution would be 4 and 8
// for the 40 and 20 grams that the mixture takes.
TEST(MixtureOfSolutionsWordings, WithdrawsWhereTheLabelTheMixingOrTheBlanksChange) {
  // Water added, mixed twice, blanks in another order, a third solution, grams as strengths, or grams of salt.
  expect_withdrawn({
      {"Solution A: 10% salt. Solution B: 40% salt. Mixed together with water -> 60 grams at 20%.\ngrams "
       "of A = [ANS], grams of B = [ANS]",
       R"j(["1", "2"])j"},
      {"Solution A: 10% salt. Solution B: 40% salt. Mixed together -> 60 grams at 20%.\ngrams of B = "
       "[ANS], grams of A = [ANS]",
       R"j(["1", "2"])j"},
      {"Solution A: 10% salt. Solution B: 40% salt. Mixed twice -> 60 grams at 20%.\ngrams of A = [ANS], "
       "grams of B = [ANS]",
       R"j(["1", "2"])j"},
      {"Percent of salt: first solution 10, second solution 40. They are mixed to give 60 grams at 20 "
       "percent. Find grams of second solution [ANS] and grams of first solution [ANS].",
       R"j(["1", "2"])j"},
      {"Percent of salt by volume: first solution 10, second solution 40. They are mixed to give 60 "
       "grams at 20 percent. Find grams of first solution [ANS] and grams of second solution [ANS].",
       R"j(["1", "2"])j"},
      {"Percent of salt: first solution 10, second solution 40, third solution 30. They are mixed to "
       "give 60 grams at 20 percent. Find grams of first solution [ANS] and grams of second solution "
       "[ANS].",
       R"j(["1", "2"])j"},
      {"Percent of salt: first solution 10 grams, second solution 40 grams. They are mixed to give 60 "
       "grams at 20 percent. Find grams of first solution [ANS] and grams of second solution [ANS].",
       R"j(["1", "2"])j"},
      {"Percent of salt: first solution 10, second solution 40. They are mixed to give 60 grams at 20 "
       "percent. Find grams of salt in first solution [ANS] and grams of salt in second solution [ANS].",
       R"j(["1", "2"])j"},
  });
}

// In "so that 120 grams of a 20% alcohol solution are made" the verb comes after the grams and the
// strength, so it has to be looked for behind them. From 40% and 10% the pair is 120*10/30 = 40,
// then 80, with the stronger solution first and the smaller amount. "To made" is read as "to
// make", and "gram" as "grams"; such slips leave the data as they are. The equal split of 60 and
// 60 would be 25% strong and has to fail.
TEST(MixtureOfSolutionsWordings, DecidesOnSoThatItIsObtainedToMadeAndHowManyGram) {
  // "mixed with ... so that 90 grams of an 18% solution are obtained", "mixed to made", "How many gram of each".
  expect_decided({
      {"A 5% and a 20% solution were mixed to made 30 grams of 10% solution. How many gram of each "
       "solution? [ANS], [ANS]",
       R"j(["20", "10"])j", {R"j(["10", "20"])j", R"j(["15", "15"])j"}},
      {"A 40% alcohol solution is mixed with a 10% alcohol solution so that 120 grams of a 20% alcohol "
       "solution are made. How many grams of each are used? [ANS], [ANS]",
       R"j(["40", "80"])j", {R"j(["80", "40"])j", R"j(["60", "60"])j"}},
      {"A 10% solution and 40% solution were mixed to made 60 grams of 20% solution. How many gram of "
       "each solution? [ANS], [ANS]",
       R"j(["40", "20"])j", {R"j(["20", "40"])j", R"j(["30", "30"])j"}},
      {"A 12% acid solution is mixed with a 30% acid solution so that 90 grams of an 18% acid solution "
       "are obtained. How many grams of each solution are used? [ANS], [ANS]",
       R"j(["60", "30"])j", {R"j(["30", "60"])j", R"j(["45", "45"])j"}},
  });
}

// Because the verb comes last after "so that", the words beside it can turn the whole statement:
// "are not made" denies the result, and "are made twice" would need 80 and 160 instead of 40 and
// 80. In the row that asks for salt, the stored 1 and 2 are in fact the grams of it in 20 grams of
// 5% and 10 grams of 20%. The row still expects no verdict, since the question is for another
// thing than the grams of each solution.
TEST(MixtureOfSolutionsWordings, WithdrawsWhereSoThatOrToMadeSaysMore) {
  // Made twice, water made, not made, grams of salt asked, or a strength by volume.
  expect_withdrawn({
      {"A 40% alcohol solution is mixed with a 10% alcohol solution so that 120 grams of a 20% alcohol "
       "solution are made twice. How many grams of each are used? [ANS], [ANS]",
       R"j(["1", "2"])j"},
      {"A 40% alcohol solution is mixed with a 10% alcohol solution so that 120 grams of water are made. "
       "How many grams of each are used? [ANS], [ANS]",
       R"j(["1", "2"])j"},
      {"A 40% alcohol solution is mixed with a 10% alcohol solution so that 120 grams of a 20% alcohol "
       "solution are not made. How many grams of each are used? [ANS], [ANS]",
       R"j(["1", "2"])j"},
      {"A 5% and a 20% solution were mixed to made 30 grams of 10% solution. How many gram of salt in "
       "each solution? [ANS], [ANS]",
       R"j(["1", "2"])j"},
      {"A 5% and a 20% solution were mixed to made 30 grams of 10% solution by volume. How many gram of "
       "each solution? [ANS], [ANS]",
       R"j(["1", "2"])j"},
  });
}

// Here the answers fit the plain statement, so a skipped word would end in a pass. 36 and 12 grams
// are 0.036 and 0.012 in the kilograms that the second row asks for, and in the third row only the
// second blank changes its unit. In the last row the stored 10 and 30 already make the 40 grams.
// With 10 grams of water in them, the other 30 grams would need 8 grams of sugar, more than the
// 7.5 that even the 25% solution could bring.
TEST(MixtureOfSolutionsWordings, WithdrawsWhereGettingTheMassOrTheMixingSaysMore) {
  // Getting rid of, kilograms asked, or water mixed in.
  expect_withdrawn({
      {"Chemist has solution with 25% alcohol and another solution with 50% alcohol. They are mixed for "
       "getting rid of 40 grams of solution with 35% alcohol. How many grams from each? [ANS] and [ANS]",
       R"j(["24","16"])j"},
      {"Two saline solutions, of concentrations 4% and 16% respectively, are mixed to produce 48 grams "
       "of a solution of concentration 7%. Determine the mass in grams needed of each, in kilograms: "
       "[ANS], [ANS].",
       R"j(["36","12"])j"},
      {"Percent of acid: first solution 25, second solution 75. They are mixed to give 200 grams at 40 "
       "percent. Find grams of first solution [ANS] and kilograms of second solution [ANS].",
       R"j(["140","60"])j"},
      {"Solution P: 5% sugar. Solution Q: 25% sugar. Mixed together with 10 grams of water -> 40 grams "
       "at 20%.\ngrams of P = [ANS], grams of Q = [ANS]",
       R"j(["10","30"])j"},
  });
}

// The unit is in the label, "in percent", and holds for both bare numbers after it, so 5 and 25
// can be put beside the "20 percent" of the mixture. The pair is 80*5/20 = 20, then 60. As 20% is
// nearer to 25% than to 5%, most of the mixture comes from the second solution, and the swap would
// give 10% instead. The equal split would give 15%. This is the plain form from which the rows
// with other units depart.
TEST(MixtureOfSolutionsWordings, DecidesOnStrengthsUnderAConcentrationInPercent) {
  // "Concentration of sugar in percent: first solution 5, second solution 25".
  expect_decided({
      {"Concentration of sugar in percent: first solution 5, second solution 25. They are mixed to make "
       "80 grams at 20 percent. How many grams of each? [ANS], [ANS]",
       R"j(["20", "60"])j", {R"j(["60", "20"])j", R"j(["40", "40"])j"}},
  });
}

// A single phrase is changed in the sugar statement whose plain form gives 20 and 60. "In grams
// per litre" makes 5 and 25 a mass in a volume, which has no place beside 20 percent unless the
// densities are known. "At 20 grams" puts a mass where the strength made should be, so only two
// strengths are left. "In percent by volume" keeps the word percent and still changes the measure.
// The stored 1 and 2 do not add up to 80, so a fail must not be given either.
TEST(MixtureOfSolutionsWordings, WithdrawsWhereTheConcentrationIsInAnotherUnit) {
  // Grams per litre, a strength made in grams, or percent by volume.
  expect_withdrawn({
      {"Concentration of sugar in grams per litre: first solution 5, second solution 25. They are mixed "
       "to make 80 grams at 20 percent. How many grams of each? [ANS], [ANS]",
       R"j(["1", "2"])j"},
      {"Concentration of sugar in percent: first solution 5, second solution 25. They are mixed to make "
       "80 grams at 20 grams. How many grams of each? [ANS], [ANS]",
       R"j(["1", "2"])j"},
      {"Concentration of sugar in percent by volume: first solution 5, second solution 25. They are "
       "mixed to make 80 grams at 20 percent. How many grams of each? [ANS], [ANS]",
       R"j(["1", "2"])j"},
  });
}

// "Respectively" is what ties the first letter to the first percent and the second to the second,
// and the blanks then ask in that same order. For A at 10% and B at 40%, 60 grams at 20% take 40
// and 20, which hold 4 + 8 = 12 grams of salt. "By mass" in the second row is no change, since a
// balance in grams is by mass already: X is 80*5/20 = 20 and Y is 60. The letters alone are mixed
// in the last row, without "Amounts of".
TEST(MixtureOfSolutionsWordings, DecidesOnLettersWhoseStrengthsAreGivenRespectively) {
  // "Solutions A and B contain 10% and 40% salt, respectively. Amounts of A and B are mixed ...", "the mass of A, [ANS] g".
  expect_decided({
      {"Solutions A and B contain 10% and 40% salt, respectively. Amounts of A and B are mixed to make "
       "60 grams of a solution containing 20% salt. Determine the mass of A, [ANS] g, and the mass of B, "
       "[ANS] g.",
       R"j(["40", "20"])j", {R"j(["20", "40"])j", R"j(["30", "30"])j"}},
      {"Solutions X and Y contain 5% and 25% acid by mass, respectively. Amounts of X and Y are mixed to "
       "produce 80 grams of a solution containing 20% acid. Find the mass of X, [ANS] g, and the mass of "
       "Y, [ANS] g.",
       R"j(["20", "60"])j", {R"j(["60", "20"])j", R"j(["40", "40"])j"}},
      {"Solutions P and Q contain 30% and 70% sugar, respectively. P and Q are mixed to give 100 grams "
       "of a 40% solution. Grams of P: [ANS], grams of Q: [ANS]",
       R"j(["75", "25"])j", {R"j(["25", "75"])j", R"j(["50", "50"])j"}},
  });
}

// Without "respectively" the letters and the percents are only two lists side by side, and that
// row is withdrawn even though its order looks the same. Turning the letters where they are mixed
// is enough for a withdrawal too, though it would leave the amounts as they are. If B is asked
// first, the blanks hold 20 and then 40. "The mass of salt in A" is 4 grams and not 40. All rows
// store 1 and 2, which do not add up to the 60 grams.
TEST(MixtureOfSolutionsWordings, WithdrawsWhereTheLettersOrderOrWhatTheyHoldChanges) {
  // Blanks or mixing in another order, no "respectively", salt asked, water added, by volume, another solute made.
  expect_withdrawn({
      {"Solutions A and B contain 10% and 40% salt, respectively. Amounts of A and B are mixed to make "
       "60 grams of a solution containing 20% salt. Determine the mass of B, [ANS] g, and the mass of A, "
       "[ANS] g.",
       R"j(["1", "2"])j"},
      {"Solutions A and B contain 10% and 40% salt. Amounts of A and B are mixed to make 60 grams of a "
       "solution containing 20% salt. Determine the mass of A, [ANS] g, and the mass of B, [ANS] g.",
       R"j(["1", "2"])j"},
      {"Solutions A and B contain 10% and 40% salt, respectively. Amounts of B and A are mixed to make "
       "60 grams of a solution containing 20% salt. Determine the mass of A, [ANS] g, and the mass of B, "
       "[ANS] g.",
       R"j(["1", "2"])j"},
      {"Solutions A and B contain 10% and 40% salt, respectively. Amounts of A and B are mixed to make "
       "60 grams of a solution containing 20% salt. Determine the mass of salt in A, [ANS] g, and the "
       "mass of salt in B, [ANS] g.",
       R"j(["1", "2"])j"},
      {"Solutions A and B contain 10% and 40% salt, respectively. Amounts of A and B are mixed with "
       "water to make 60 grams of a solution containing 20% salt. Determine the mass of A, [ANS] g, and "
       "the mass of B, [ANS] g.",
       R"j(["1", "2"])j"},
      {"Solutions A and B contain 10% and 40% salt by volume, respectively. Amounts of A and B are mixed "
       "to make 60 grams of a solution containing 20% salt. Determine the mass of A, [ANS] g, and the "
       "mass of B, [ANS] g.",
       R"j(["1", "2"])j"},
      {"Solutions A and B contain 10% and 40% salt, respectively. Amounts of A and B are mixed to make "
       "60 grams of a solution containing 20% sugar. Determine the mass of A, [ANS] g, and the mass of "
       "B, [ANS] g.",
       R"j(["1", "2"])j"},
  });
}

// Two solutions "containing" their strengths, the two named as what is used
// ("Using ..., a technician mixed ..."), a solution "of" its strength,
// "sol" for a solution, grams "total", the blanks' order after the
// question, and a note that the solutions are mixed by mass.
TEST(MixtureOfSolutionsWordings, DecidesOnContainingUsingOfSolAndTheOrderOrMassSaid) {
  // In "a technician mixed 60 grams of a 30% solution" the 60 grams are what was made, not
  // something put in; the two used come before, after "Using". The pair is 60*10/30 = 20, then 40.
  // In the arrow row "200 grams total, 60%" gives the result as two fields, and the pair is
  // 200*15/50 = 60, then 140. The closing note "mixed by mass" agrees with grams and so may stand.
  // "One of 5%" has only "one" for the solution, and 35% and 5% into 120 grams give 40, then 80.
  expect_decided({
      {"Two solutions, containing 30% and 70% alcohol by mass, are mixed to produce 100 grams of a solution that is "
       "40% alcohol. Determine the mass in grams of each solution used: [ANS], [ANS].",
       R"j(["75", "25"])j", {R"j(["25", "75"])j"}},
      {"Using a 10% solution and a 40% solution, a technician mixed 60 grams of a 30% solution. Find the grams of "
       "the first and of the second solution: [ANS], [ANS].",
       R"j(["20", "40"])j", {R"j(["40", "20"])j"}},
      {"Two sugar solutions, 10 percent and 40 percent, are mixed. The result is 30 grams at 20 percent. Find the "
       "grams of each solution (first, second): [ANS], [ANS]",
       R"j(["20", "10"])j", {R"j(["10", "20"])j"}},
      {"We mixed a solution of 35% with one of 5% and we got 120 grams of solution with 15%. How much grams of the "
       "first and of the second we used? First [ANS], second [ANS]",
       R"j(["40", "80"])j", {R"j(["80", "40"])j"}},
      {"mixing: sol A 25%, sol B 75% -> 200 grams total, 60%. grams of A = [ANS], grams of B = [ANS]. (solution "
       "mixed by mass)",
       R"j(["60", "140"])j", {R"j(["140", "60"])j"}},
  });
}

// Another unit or a third thing beside those words, the order turned, or a
// note that says more.
TEST(MixtureOfSolutionsWordings, WithdrawsWhereContainingUsingOfSolOrTheNoteSaysMore) {
  // "60% of it A" shows why the words after a percent count: it is then a share of the mixture and
  // no strength, and A would be 120 of the 200 grams instead of 60. "(second, first)" asks for 10
  // and then 20 where 20, 10 is stored. The note in brackets is read to its end, for "mixed by
  // mass" may stand, but "mixed by mass, then diluted" may not. "30 grams and 70 grams of alcohol"
  // are masses of solute and give no strength at all.
  expect_withdrawn({
      {"Two solutions, containing 30% and 70% alcohol by volume, are mixed to produce 100 grams of a solution that "
       "is 40% alcohol. Determine the mass in grams of each solution used: [ANS], [ANS].",
       R"j(["75", "25"])j"},
      {"Two solutions, containing 30 grams and 70 grams of alcohol, are mixed to produce 100 grams of a solution "
       "that is 40% alcohol. Determine the mass in grams of each solution used: [ANS], [ANS].",
       R"j(["75", "25"])j"},
      {"Using a 10% solution and a 40% solution and water, a technician mixed 60 grams of a 30% solution. Find the "
       "grams of the first and of the second solution: [ANS], [ANS].",
       R"j(["20", "40"])j"},
      {"Using a 10% solution and a 40% solution, a technician mixed 60 grams of a 30% solution twice. Find the "
       "grams of the first and of the second solution: [ANS], [ANS].",
       R"j(["20", "40"])j"},
      {"Two sugar solutions, 10 percent and 40 percent, are mixed. The result is 30 grams at 20 percent. Find the "
       "grams of each solution (second, first): [ANS], [ANS]",
       R"j(["20", "10"])j"},
      {"We mixed a solution of 35% with one of 5% and 10 grams of water and we got 120 grams of solution with 15%. "
       "How much grams of the first and of the second we used? First [ANS], second [ANS]",
       R"j(["40", "80"])j"},
      {"mixing: sol A 25%, sol B 75% -> 200 grams total, 60%. grams of A = [ANS], grams of B = [ANS]. (solution "
       "mixed by volume)",
       R"j(["60", "140"])j"},
      {"mixing: sol A 25%, sol B 75% -> 200 grams total, 60%. grams of A = [ANS], grams of B = [ANS]. (solution "
       "mixed by mass, then diluted)",
       R"j(["60", "140"])j"},
      {"mixing: sol A 25%, sol B 75% -> 200 grams total, 60% of it A. grams of A = [ANS], grams of B = [ANS].",
       R"j(["60", "140"])j"},
      {"mixing: sol A 25%, sol B 75% -> 200 grams total, 60%. grams of B = [ANS], grams of A = [ANS]. (solution "
       "mixed by mass)",
       R"j(["60", "140"])j"},
  });
}

// The mixing in labelled fields, what it makes said as in a sentence:
// "Mixed: a 4% solution and a 12% solution. Result: 40 grams of a 6%
// solution."
TEST(MixtureOfSolutionsWordings, DecidesOnLabelledFieldsOfTheMixingAndItsResult) {
  // The mixing and its result are two fields, each with its label, and have to be joined before
  // the numbers can be used. "Result: 40 grams of a 6% solution" gives the mass and the strength
  // made, so 4% and 12% take 40*6/8 = 30, then 10. In the second row the strengths follow the
  // label as a bare list, and "with 10% concentration" ends the result: 100*15/20 = 75, then 25.
  // The swapped pair has the same total and must fail in both.
  expect_decided({
      {"Mixed: a 4% solution and a 12% solution. Result: 40 grams of a 6% solution. Grams of each: [ANS], [ANS]",
       R"j(["30", "10"])j", {R"j(["10", "30"])j"}},
      {"Two salt solutions mixed: 5% and 25%. Result: 100 grams with 10% concentration. Grams of each: [ANS], [ANS]",
       R"j(["75", "25"])j", {R"j(["25", "75"])j"}},
  });
}

// A third thing mixed, another thing made, or a change after.
TEST(MixtureOfSolutionsWordings, WithdrawsWhereTheLabelledFieldsSayMore) {
  // A list under "Mixed:" must be read to its last entry: with "and water" at its end, 20 grams of
  // the 12% solution and 20 of water would also be 40 grams of 6%, so 30 and 10 are not the only
  // answer. "Mixed twice" changes the label and not the field behind it, which means the label has
  // to be read as well. "Result: 40 grams of water" keeps the mass but gives no strength made. The
  // stored 30 and 10 fit the plain form in each case.
  expect_withdrawn({
      {"Mixed: a 4% solution and a 12% solution. Result: 40 grams of a 6% solution after evaporation. Grams of "
       "each: [ANS], [ANS]",
       R"j(["30", "10"])j"},
      {"Mixed: a 4% solution, a 12% solution and water. Result: 40 grams of a 6% solution. Grams of each: [ANS], "
       "[ANS]",
       R"j(["30", "10"])j"},
      {"Mixed: a 4% solution and a 12% solution. Result: 40 grams of water. Grams of each: [ANS], [ANS]",
       R"j(["30", "10"])j"},
      {"Mixed twice: a 4% solution and a 12% solution. Result: 40 grams of a 6% solution. Grams of each: [ANS], "
       "[ANS]",
       R"j(["30", "10"])j"},
  });
}

// The blanks' order said in words after the question: "in the order they
// are listed".
TEST(MixtureOfSolutionsWordings, DecidesWhereTheOrderIsSaidInWords) {
  // "In the order they are listed" and "in the order they were mentioned" say in words what is the
  // rule for blanks without names, so they confirm the reading and change no amount. 10% and 40%
  // into 30 grams of 20% give 20, then 10; 6% and 30% into 48 grams of 12% give 48*18/24 = 36,
  // then 12. The failing pairs are the swaps, which would be right only if the solutions were
  // listed the other way round.
  expect_decided({
      {"A 10% solution is mixed with a 40% solution to make 30 grams of a 20% solution. Give the grams of each "
       "solution in the order they are listed. [ANS], [ANS]",
       R"j(["20", "10"])j", {R"j(["10", "20"])j"}},
      {"A 6% solution and a 30% solution are mixed to make 48 grams of a 12% solution. Find the grams of each, in "
       "the order they were mentioned: [ANS], [ANS]",
       R"j(["36", "12"])j", {R"j(["12", "36"])j"}},
  });
}

// Another order, or an order by something else.
TEST(MixtureOfSolutionsWordings, WithdrawsWhereTheOrderSaidIsAnother) {
  // "The reverse of the order they are listed" contains the whole phrase that is decided
  // elsewhere, so finding that phrase is not enough. For this row and for "from strongest" the
  // stored 10, 20 is the true filling, the 40% solution first, and no verdict is expected even so.
  // "Smallest first" clashes with the listed order, where 20 comes before 10. "Listed below"
  // points to a list that the statement does not have, so 20, 10 cannot be confirmed either.
  expect_withdrawn({
      {"A 10% solution is mixed with a 40% solution to make 30 grams of a 20% solution. Give the grams of each "
       "solution in the reverse of the order they are listed. [ANS], [ANS]",
       R"j(["10", "20"])j"},
      {"A 10% solution is mixed with a 40% solution to make 30 grams of a 20% solution. Give the grams of each "
       "solution in the order they are listed, smallest first. [ANS], [ANS]",
       R"j(["10", "20"])j"},
      {"A 10% solution is mixed with a 40% solution to make 30 grams of a 20% solution. Give the grams of each "
       "solution in the order of their strengths from strongest. [ANS], [ANS]",
       R"j(["10", "20"])j"},
      {"A 10% solution is mixed with a 40% solution to make 30 grams of a 20% solution. Give the grams of each "
       "solution in the order they are listed below. [ANS], [ANS]",
       R"j(["20", "10"])j"},
  });
}

// A strength written "10-percent", and what is made "of" its strength ("30
// grams of solution of 20%").
TEST(MixtureOfSolutionsWordings, DecidesOnHyphenedPercentsAndAStrengthAfterOf) {
  // A hyphen joins the number to its unit, so "5-percent" has to be read as 5%, and the hyphen is
  // neither a minus sign nor a range. 40 grams of 10% from 5% and 25% take 40*15/20 = 30, then 10.
  // In "30 grams of solution of 20%" two phrases with "of" follow each other, the first for what
  // is made and the second for its strength. Together with "a solution of 10%" and "a solution of
  // 40%" this gives 20, then 10.
  expect_decided({
      {"A 5-percent solution is mixed with a 25-percent solution to make 40 grams of a 10-percent solution. How many "
       "grams of each? [ANS], [ANS]",
       R"j(["30", "10"])j", {R"j(["10", "30"])j"}},
      {"A solution of 10% is mixed with a solution of 40% to make 30 grams of solution of 20%. How many grams of "
       "each? [ANS], [ANS]",
       R"j(["20", "10"])j", {R"j(["10", "20"])j"}},
  });
}

// More said of the strength, or a third thing in what is made.
TEST(MixtureOfSolutionsWordings, WithdrawsWhereTheHyphenedOrTheOfStrengthSaysMore) {
  // A second hyphen carries on the word: "5-percent-stronger" compares the solution with another
  // and does not tell its strength, so reading must not stop at "percent". The same holds after
  // "of": "solution of 20 grams" has the form of "solution of 20%" but gives a mass where the
  // strength is due. "Of 20% and water" leaves a third thing behind the strength. The stored
  // pairs, 30 and 10 or 20 and 10, are right for the plain sentences, so a missed word would show
  // as a pass.
  expect_withdrawn({
      {"A 5-percent-stronger solution is mixed with a 25-percent solution to make 40 grams of a 10-percent "
       "solution. How many grams of each? [ANS], [ANS]",
       R"j(["30", "10"])j"},
      {"A 5-percent solution is mixed with a 25-percent solution to make 40 grams of a 10-percent solution by "
       "volume. How many grams of each? [ANS], [ANS]",
       R"j(["30", "10"])j"},
      {"A solution of 10% is mixed with a solution of 40% to make 30 grams of solution of 20% and water. How many "
       "grams of each? [ANS], [ANS]",
       R"j(["20", "10"])j"},
      {"A solution of 10% is mixed with a solution of 40% to make 30 grams of solution of 20 grams. How many grams "
       "of each? [ANS], [ANS]",
       R"j(["20", "10"])j"},
  });
}

// The two named first and second after "Two solutions are mixed:".
TEST(MixtureOfSolutionsWordings, DecidesOnTheTwoNamedFirstAndSecondAfterTheyAreMixed) {
  // The mixing is told first and the strengths only afterwards, but the numbers still come as
  // first strength, second strength, grams and strength made. "The mixture is 30 grams at 20%"
  // closes the data, and 10% and 40% take 30*20/30 = 20, then 10. The question names the two by
  // their ranks, which have to be in the same order as in the statement. In the second row the
  // strengths stand between commas and the same verb goes on with "to make": 90*20/30 = 60, then
  // 30.
  expect_decided({
      {"Two solutions are mixed: the first is 10% and the second is 40%. The mixture is 30 grams at 20%. How many "
       "grams of the first and the second? [ANS], [ANS]",
       R"j(["20", "10"])j", {R"j(["10", "20"])j"}},
      {"Two solutions were mixed, the first 20% and the second 50%, to make 90 grams of a 30% solution. Grams of "
       "each: [ANS], [ANS]",
       R"j(["60", "30"])j", {R"j(["30", "60"])j"}},
  });
}

// A third named, the order turned in the question, or another unit.
TEST(MixtureOfSolutionsWordings, WithdrawsWhereTheTwoNamedFirstAndSecondSayMore) {
  // "The second is 40 grams" has the form of a strength but is a mass, so the second solution has
  // no strength and no balance can be set up. "By volume" said of the first solution alone makes
  // the two strengths unlike, and one of them cannot be weighed against the other. In the row that
  // asks for the second before the first, the blanks should hold 10 and then 20, not the stored
  // 20, 10. A third ingredient after a comma is part of the mixture even if it is only water.
  expect_withdrawn({
      {"Two solutions are mixed: the first is 10%, the second is 40% and the third is water. The mixture is 30 grams "
       "at 20%. How many grams of the first and the second? [ANS], [ANS]",
       R"j(["20", "10"])j"},
      {"Two solutions are mixed: the first is 10% and the second is 40%. The mixture is 30 grams at 20%. How many "
       "grams of the second and the first? [ANS], [ANS]",
       R"j(["20", "10"])j"},
      {"Two solutions are mixed: the first is 10% and the second is 40 grams. The mixture is 30 grams at 20%. How "
       "many grams of the first and the second? [ANS], [ANS]",
       R"j(["20", "10"])j"},
      {"Two solutions were mixed, the first 20% by volume and the second 50%, to make 90 grams of a 30% solution. "
       "Grams of each: [ANS], [ANS]",
       R"j(["60", "30"])j"},
  });
}

// Solutions named by their letters alone ("A: 10% solution, B: 40%
// solution"), asked by them with the unit ("Find A and B in grams").
TEST(MixtureOfSolutionsWordings, DecidesOnSolutionsNamedByLettersAlone) {
  // "A: 10% solution" and "A 10% solution" differ only in the colon, which makes A a name here and
  // not an article. The blanks depend on it, because "Find A and B in grams" has no other word for
  // the solutions. A letter stands first for a solution and then for its grams: A is 30*20/30 = 20
  // and B is 10. For P at 30% and Q at 70%, 80 grams of 60% need 80*10/40 = 20 and 60, and "How
  // many grams of P and Q" asks for the two apart.
  expect_decided({
      {"A: 10% solution, B: 40% solution. Mixed to make 30 grams at 20%. Find A and B in grams: [ANS], [ANS]",
       R"j(["20", "10"])j", {R"j(["10", "20"])j"}},
      {"P: 30% acid. Q: 70% acid. They are mixed to make 80 grams of a 60% acid solution. How many grams of P and "
       "Q? [ANS], [ANS]",
       R"j(["20", "60"])j", {R"j(["60", "20"])j"}},
  });
}

// The letters asked in another order, a letter not named, a third thing,
// or a letter that names grams.
TEST(MixtureOfSolutionsWordings, WithdrawsWhereTheLettersAloneAreAskedOrNamedOtherwise) {
  // "Find B and A in grams" wants 10 and then 20, and that is what is stored; the row is withdrawn
  // nonetheless, as an order other than the one told is left undecided. C has no strength in the
  // row that asks for it, and in the next one C is water and enters the mixture. "Y = 25 grams"
  // gives the amount that is asked for but not the strength, so even the fitting 75 and 25 do not
  // rest on the balance that is to be checked.
  expect_withdrawn({
      {"A: 10% solution, B: 40% solution. Mixed to make 30 grams at 20%. Find B and A in grams: [ANS], [ANS]",
       R"j(["10", "20"])j"},
      {"A: 10% solution, B: 40% solution. Mixed to make 30 grams at 20%. Find A and C in grams: [ANS], [ANS]",
       R"j(["20", "10"])j"},
      {"A: 10% solution, B: 40% solution, C: water. Mixed to make 30 grams at 20%. Find A and B in grams: [ANS], "
       "[ANS]",
       R"j(["20", "10"])j"},
      {"X = 5% solution, Y = 25 grams; X and Y are mixed to make 100 grams of a 10% solution. Grams of X = [ANS], "
       "grams of Y = [ANS]",
       R"j(["75", "25"])j"},
  });
}

// A solution's strength after "at", the two then "They're mixed"; the two
// said to "need to be mixed" and measured out; a chat's "want" with no one
// named; and each named with its blank in one question. Beside them, water
// or a third amount mixed in, another amount asked, or the blanks named in
// another order.
TEST(MixtureOfSolutionsWordings, DecidesOnStrengthsAfterAtAndMoreWaysOfMixingAndAsking) {
  // The third field of a row is the verdict expected: "pass", "fail" or "none", the last where the
  // problem is left undecided. The same statement can thus stand beside its own near changes. 45
  // grams of 20% from 12% and 30% take 45*10/18 = 25, then 20, and the strength made may be a
  // decimal: 300 grams of 3.5% from 2% and 8% take 225, then 75. "Per 100 grams" would make the
  // stored 75 and 25 right, but it asks for another amount and gets no verdict.
  expect_generic({
      {"I have an acid solution at 12% and another one at 30%. They're mixed to give 45 grams of a 20% solution. How "
       "many grams of each do I need? [ANS], [ANS]",
       R"j(["25", "20"])j", "pass"},
      {"I have an acid solution at 12% and another one at 30%. They're mixed to give 45 grams of a 20% solution. How "
       "many grams of each do I need? [ANS], [ANS]",
       R"j(["20", "25"])j", "fail"},
      {"I have an acid solution at 12% and another one at 30%. They're mixed with water to give 45 grams of a 20% "
       "solution. How many grams of each do I need? [ANS], [ANS]",
       R"j(["25", "20"])j", "none"},
      {"I have an acid solution at 12% and another one at 30% by volume. They're mixed to give 45 grams of a 20% "
       "solution. How many grams of each do I need? [ANS], [ANS]",
       R"j(["25", "20"])j", "none"},
      {"We have a 2% saline solution and an 8% saline solution; these need to be mixed to give 300 grams of a 3.5% "
       "solution. How many grams of each should I measure out? [ANS] and [ANS]",
       R"j(["225", "75"])j", "pass"},
      {"We have a 2% saline solution and an 8% saline solution; these need to be mixed to give 300 grams of a 3.5% "
       "solution. How many grams of each should I measure out? [ANS] and [ANS]",
       R"j(["75", "225"])j", "fail"},
      {"We have a 2% saline solution and an 8% saline solution; these need to be mixed with water to give 300 grams "
       "of a 3.5% solution. How many grams of each should I measure out? [ANS] and [ANS]",
       R"j(["225", "75"])j", "none"},
      {"We have a 2% saline solution and an 8% saline solution; these need to be mixed to give 300 grams of a 3.5% "
       "solution. How many grams of each should I measure out per 100 grams? [ANS] and [ANS]",
       R"j(["75", "25"])j", "none"},
      {"5% acid solution mixed with 30% acid solution, want 50 grams of 20% solution. how many grams of each?? first "
       "one [ANS], second one [ANS]",
       R"j(["20", "30"])j", "pass"},
      {"5% acid solution mixed with 30% acid solution, want 50 grams of 20% solution. how many grams of each?? first "
       "one [ANS], second one [ANS]",
       R"j(["30", "20"])j", "fail"},
      {"5% acid solution mixed with 30% acid solution, want 50 grams of 20% solution after 10 grams evaporate. how "
       "many grams of each?? first one [ANS], second one [ANS]",
       R"j(["20", "30"])j", "none"},
      {"5% acid solution mixed with 30% acid solution, want 50 more grams of 20% solution. how many grams of each?? "
       "first one [ANS], second one [ANS]",
       R"j(["20", "30"])j", "none"},
      {"A 30% sugar solution and a 70% sugar solution are to be mixed to produce 80 grams of a 45% sugar solution. "
       "How many grams of the 30% solution [ANS] and of the 70% solution [ANS] do I need?",
       R"j(["50", "30"])j", "pass"},
      {"A 30% sugar solution and a 70% sugar solution are to be mixed to produce 80 grams of a 45% sugar solution. "
       "How many grams of the 30% solution [ANS] and of the 70% solution [ANS] do I need?",
       R"j(["30", "50"])j", "fail"},
      {"A 30% sugar solution and a 70% sugar solution are to be mixed to produce 80 grams of a 45% sugar solution. "
       "How many grams of the 70% solution [ANS] and of the 30% solution [ANS] do I need?",
       R"j(["30", "50"])j", "none"},
      {"A 30% sugar solution and a 70% sugar solution are to be mixed to produce 80 grams of a 45% sugar solution. "
       "How many grams of the 30% solution [ANS] and of water [ANS] do I need?",
       R"j(["50", "30"])j", "none"},
  });
}

// After the blanks: how to work it (a table of amounts, the pure solute
// kept), or the order of the blanks by the strengths. Beside them, another
// solute or unit, a change, or the strengths in another order.
TEST(MixtureOfSolutionsWordings, DecidesWithAWorkingNoteOrTheBlanksOrderAfterIt) {
  // A note after the blanks is read too, and it must agree with the statement. "First the 20%,
  // then the 50%" repeats the order told, so 90*20/30 = 60, then 30 passes. With the 50% first, 30
  // and 60 would be the true filling, but the verdict is "none", as it is for a 40% that was never
  // mixed. The hint on pure alcohol holds for the right pair, 12 + 15 = 27 grams on both sides; "+
  // 10" or "pure salt" makes it another problem.
  expect_generic({
      {"A 20% solution and a 50% solution are mixed to give 90 grams of a 30% solution. How many grams of each? "
       "[ANS], [ANS]\n(first the 20%, then the 50%)",
       R"j(["60", "30"])j", "pass"},
      {"A 20% solution and a 50% solution are mixed to give 90 grams of a 30% solution. How many grams of each? "
       "[ANS], [ANS]\n(first the 20%, then the 50%)",
       R"j(["30", "60"])j", "fail"},
      {"A 20% solution and a 50% solution are mixed to give 90 grams of a 30% solution. How many grams of each? "
       "[ANS], [ANS]\n(first the 50%, then the 20%)",
       R"j(["30", "60"])j", "none"},
      {"A 20% solution and a 50% solution are mixed to give 90 grams of a 30% solution. How many grams of each? "
       "[ANS], [ANS]\n(first the 20%, then the 40%)",
       R"j(["60", "30"])j", "none"},
      {"A 20% solution and a 50% solution are mixed to give 90 grams of a 30% solution. How many grams of each? "
       "[ANS], [ANS]\n\nShow your table of amounts below.",
       R"j(["60", "30"])j", "pass"},
      {"A 20% solution and a 50% solution are mixed to give 90 grams of a 30% solution. How many grams of each? "
       "[ANS], [ANS]\n\nShow your table of amounts below.",
       R"j(["30", "60"])j", "fail"},
      {"A 20% solution and a 50% solution are mixed to give 90 grams of a 30% solution. How many grams of each? "
       "[ANS], [ANS]\nShow your table of amounts in ounces below.",
       R"j(["60", "30"])j", "none"},
      {"A 20% alcohol solution is mixed with a 50% alcohol solution to make 90 grams of a 30% alcohol solution.\nHow "
       "many grams of the 20% solution and how many grams of the 50% solution are needed?\n20% solution: [ANS] g\n50% "
       "solution: [ANS] g\n\nBACK\nUse the amount of pure alcohol: before mixing = after mixing.",
       R"j(["60", "30"])j", "pass"},
      {"A 20% alcohol solution is mixed with a 50% alcohol solution to make 90 grams of a 30% alcohol solution.\nHow "
       "many grams of the 20% solution and how many grams of the 50% solution are needed?\n20% solution: [ANS] g\n50% "
       "solution: [ANS] g\n\nBACK\nUse the amount of pure alcohol: before mixing = after mixing.",
       R"j(["30", "60"])j", "fail"},
      {"A 20% alcohol solution is mixed with a 50% alcohol solution to make 90 grams of a 30% alcohol solution.\nHow "
       "many grams of the 20% solution and how many grams of the 50% solution are needed?\n20% solution: [ANS] g\n50% "
       "solution: [ANS] g\n\nBACK\nUse the amount of pure salt: before mixing = after mixing.",
       R"j(["60", "30"])j", "none"},
      {"A 20% alcohol solution is mixed with a 50% alcohol solution to make 90 grams of a 30% alcohol solution.\nHow "
       "many grams of the 20% solution and how many grams of the 50% solution are needed?\n20% solution: [ANS] g\n50% "
       "solution: [ANS] g\nUse the amount of pure alcohol: before mixing = after mixing + 10.",
       R"j(["60", "30"])j", "none"},
  });
}

}  // namespace
}  // namespace pellrun::orchestrator
