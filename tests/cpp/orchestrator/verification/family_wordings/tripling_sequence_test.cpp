// The tripling prizes as people write them: where the check decides (the
// right function passes, a wrong one fails) and where a word changes the
// function, so the check leaves the problem to the model verifier.
#include <gtest/gtest.h>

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

// Feeds whole problem statements to the check and pins which ones it may judge. A decided row
// holds the statement, the function that must pass and a list of functions that must fail. For a
// first prize of $100, 100*3**(n-1) gives 100, 300, 900 at n = 1, 2, 3, while 100*3**n already
// gives 300 at n = 1. The delimiter j is needed where a literal contains a bracket followed by a
// quote, which would close a plain R"( literal early. Many tests come in pairs, a decided wording
// and then close neighbours that must be withdrawn.
TEST(TriplingSequenceWordings, DecidesHowEverItsStatementTellsThePrizes) {
  // The first prize, then each additional prize three times the one before
  // (or the rule first), perhaps of an event or its giver, in dollars or
  // another unit, tersely or under a title naming the prizes; a reward paid
  // for each thing done.
  expect_decided({
      {"The first prize is $100 and each additional prize triples the last; write the function [ANS].",
       R"j("100*3**(n-1)")j", {R"("100*3**n")"}},
      {"The allowance is $5 in the first month, and in each additional month it triples. Write a function for the "
       "allowance in month n: [ANS]",
       R"j("5*3**(n-1)")j", {R"("5*3**n")"}},
      {"A club collects $15 the first month, and the amount it collects triples each additional month. Write a "
       "function for the amount collected in month n. [ANS]",
       R"j("15*3**(n-1)")j", {R"("15*3**n")"}},
      {"The first prize is $12, and each additional prize triples the last. Write the function for the nth prize. "
       "Use n for the prize number. [ANS]",
       R"j("12*3**(n-1)")j", {R"j("12*3**n")j"}},
      {"In a contest, the first prize is $5 and each additional prize triples the last prize. Write a function for "
       "the nth prize: [ANS]",
       R"j("5*3**(n-1)")j", {R"("5*3**n")"}},
      {"A raffle's first prize is 2 dollars, and each additional prize triples the previous one. Write the function "
       "that gives the nth prize. [ANS]",
       R"j("2*3**(n-1)")j", {R"("2*3**n")"}},
      {"At the school's Eisteddfod, the first prize is R50 and each additional prize triples the previous prize. "
       "Write a function for the nth prize. [ANS]",
       R"j("50*3**(n-1)")j", {R"("50*3**n")"}},
      {"In a video game, the first bonus is worth 50 coins and each additional bonus triples the previous bonus. "
       "Write the function that gives the nth bonus. [ANS]",
       R"j("50*3**(n-1)")j", {R"("50*3**n")"}},
      {"At the fair, the first prize is worth 9 dollars and each additional prize triples the one before. Function "
       "for the nth prize = [ANS]",
       R"j("9*3**(n-1)")j", {R"("9*3**n")"}},
      {"first prize $40, each additional prize triples → give the function for prize number n ([ANS])",
       R"j("40*3**(n-1)")j", {R"("40*3**n")"}},
      {"the first prize is $20 n each additional prize triples the last... function for nth prize?? [ANS]",
       R"j("20*3**(n-1)")j", {R"("20*3**n")"}},
      {"hey so in our school's raffle the first prize is $3 and each additional prize triples the last one. whats "
       "the function for the nth prize? [ANS]",
       R"j("3*3**(n-1)")j", {R"("3*3**n")"}},
      {"Prize ladder: the first prize is $7; every additional prize triples the previous prize. Find a function f(n) "
       "for the nth prize. [ANS]",
       R"j("7*3**(n-1)")j", {R"("7*3**n")"}},
      {"Tripling prizes: the first prize is $2 and each additional prize triples the previous prize. Find the "
       "function for the nth prize. [ANS]",
       R"j("2*3**(n-1)")j", {R"("2*3**n")"}},
      {"**Prizes.** A radio quiz gives $3 for the first prize, and each additional prize triples the previous one. "
       "Find a function p(n) for the nth prize, in dollars.\np(n) = [ANS]",
       R"j("3*3**(n-1)")j", {R"("3*3**n")"}},
      {"Each additional prize triples the previous prize, and the first prize is $5. Write the nth prize as a "
       "function of n. [ANS]",
       R"j("5*3**(n-1)")j", {R"("5*3**n")"}},
      {"A video game awards $120 for the first level cleared, and the reward for each additional level triples the "
       "previous reward. Write the function that gives the reward for the nth level. [ANS]",
       R"j("120*3**(n-1)")j", {R"("120*3**n")"}},
  });
}

// The facts stay simple here and the request varies, so a failure points at how the question was
// read. A request may stand before the facts, and a name such as P(n) may stand right before the
// blank. Saying that n = 1 is the first prize only repeats the usual start, so it must still
// decide. A price of $2.50 is matched by 2.5*3**(n-1), because the two are one number written
// differently. The form a times 3^{n-1} agrees with the right answer when a is 9.
TEST(TriplingSequenceWordings, DecidesHowEverItsQuestionAsksForTheFunction) {
  // A function, perhaps named, of the nth prize; asked first or as a
  // request; the function's own form; what n counts.
  expect_decided({
      {"Write a function for the nth prize in a karaoke contest where the first prize is $75 and each additional "
       "prize triples the previous prize. [ANS]",
       R"j("75*3**(n-1)")j", {R"("75*3**n")"}},
      {"Please write the function for the nth award. At the county fair, the first award is $40 and each additional "
       "award triples the award right before it. [ANS]",
       R"j("40*3**(n-1)")j", {R"("40*3**n")"}},
      {"Could you please write a function for the nth award? At the county fair, the first award is $40 and each "
       "additional award triples the award right before it. [ANS]",
       R"j("40*3**(n-1)")j", {R"("40*3**n")"}},
      {"At a science fair, the first prize is $9 and each additional prize triples the previous prize. Give a "
       "function for the nth prize in the form $a\\cdot 3^{n-1}$: [ANS]",
       R"j("9*3**(n-1)")j", {R"("9*3**n")"}},
      {"Q3. The first prize is $7, and each additional prize triples the last. Write a function that represents the "
       "nth prize.\nP(n) = [ANS]",
       R"j("7*3**(n-1)")j", {R"("7*3**n")"}},
      {"The first prize is $2.50 and each additional prize triples the previous prize. Write the function that gives "
       "the nth prize, where n = 1 is the first prize. [ANS]",
       R"j("2.5*3**(n-1)")j", {R"("2.5*3**n")"}},
      // Who asks before the verb.
      {"A culture starts with 6 cells in the first hour, and the number of cells triples every additional hour. We "
       "have to write a function for the number of cells in hour n: [ANS]",
       R"j("6*3**(n-1)")j", {R"("6*3**n")"}},
  });
  // A withdrawn row holds a statement and one answer, the one that would look right if the extra
  // word were overlooked. It lists no wrong answers, because neither a pass nor a fail is wanted.
  // Doubling the culture makes hour 1 hold 12 cells, so 6*3**(n-1) no longer fits. Asking for hour
  // 2n calls for 6*3**(2*n-1), which is 18 at n = 1 where the listed answer gives 6.
  expect_withdrawn({
      // ... never with another thing done or another hour asked.
      {"A culture starts with 6 cells in the first hour, and the number of cells triples every additional hour. We "
       "have to double it and write a function for the number of cells in hour n: [ANS]",
       R"j("6*3**(n-1)")j"},
      {"A culture starts with 6 cells in the first hour, and the number of cells triples every additional hour. We "
       "have to write a function for the number of cells in hour 2n: [ANS]",
       R"j("6*3**(n-1)")j"},
  });
}

// Numbers in the surrounding text must not be taken for the first prize. In the row that opens
// with "16 (b)" and closes with "[2]", the first amount is 14, and the other two numbers belong to
// the paper. A ruled line is accepted there because the word Answer names it; the same kind of
// line left unnamed beside the blank is withdrawn in a later test. Attributes inside the HTML tags
// hold words and numbers too, and they must have no say in the function.
TEST(TriplingSequenceWordings, DecidesAmongTheTextAroundAProblem) {
  // Marks, notes on writing the function, answer lines, greetings,
  // sign-offs, headings, hints and markup.
  expect_decided({
      {"In a contest, the first prize is $100 and each additional prize triples the previous prize. Write a function "
       "for the nth prize. [ANS]\n(Total: 3 marks)",
       R"j("100*3**(n-1)")j", {R"("100*3**n")"}},
      {"In a contest, the first prize is $100 and each additional prize triples the previous prize. Write a function "
       "for the nth prize. [ANS] Use * for multiplication and ** for powers.",
       R"j("100*3**(n-1)")j", {R"("100*3**n")"}},
      {"16 (b)  first prize $14, each additional prize triples → give the function for prize number n ([ANS])\n\n"
       "Answer ________________ [2]",
       R"j("14*3**(n-1)")j", {R"("14*3**n")"}},
      {"Dear tutor,\n\nAt the fair, the first prize is worth 9 dollars and each additional prize triples the one "
       "before. Function for the nth prize = [ANS]\n\nWarm wishes,\nNadia",
       R"j("9*3**(n-1)")j", {R"("9*3**n")"}},
      {"CHECKPOINT\nA video game awards $120 for the first level cleared, and the reward for each additional level "
       "triples the previous reward. Write the function that gives the reward for the nth level. [ANS] (Hint: a "
       "quick sketch helps.)",
       R"j("120*3**(n-1)")j", {R"("120*3**n")"}},
      {"<div class=\"problem\" data-topic=\"review\">\n  <p style=\"margin:0\">Prize ladder: the first prize is $50; "
       "every additional prize triples the previous prize. Find a function f(n) for the nth prize. [ANS]</p>\n</div>",
       R"j("50*3**(n-1)")j", {R"("50*3**n")"}},
  });
}

// These rows stay close to decided ones, and the changed word moves the values. A $10 prize asked
// in cents needs 1000*3**(n-1). The sum of the first two prizes from $5 is 20, where the nth-prize
// function gives 15. Counting from n = 0 turns 5*3**(n-1) into 5*3**n. Losing $10 after tripling
// makes the second prize 350 instead of 360. The book's 40*3**n equals 120*3**(n-1) for every n,
// yet that row asks a yes or no question, so a function is not the reply it wants.
TEST(TriplingSequenceWordings, WithdrawsWhereAWordChangesTheFunction) {
  // Another unit, another thing asked or another start of n; another
  // object or thing counted; another number system, a change, a cap, a
  // condition or a correction.
  expect_withdrawn({
      {"In a video game, the first bonus is worth 50 coins and each additional bonus triples the previous bonus. "
       "Write the function that gives the nth bonus in dollars. [ANS]",
       R"j("50*3**(n-1)")j"},
      {"Hi Ms. Lopez, I'm stuck on number 5: the first prize is $10 and each additional prize triples the previous "
       "prize. Write a function for the nth prize, in cents. [ANS]",
       R"j("10*3**(n-1)")j"},
      {"The first prize is $120 and each additional prize triples the last. Write the function for the nth prize in "
       "cents. [ANS]",
       R"j("120*3**(n-1)")j"},
      {"<p>The first prize is $120 and each additional prize triples the last. Write the function for the nth prize "
       "in thousands of dollars. [ANS]</p>",
       R"j("120*3**(n-1)")j"},
      {"Could you please write a function for the nth award in cents? At the county fair, the first award is $40 and "
       "each additional award triples the award right before it. [ANS]",
       R"j("40*3**(n-1)")j"},
      {"The first prize is $120 and each additional prize triples the last. Write the function for the total of the "
       "first n prizes. [ANS]",
       R"j("120*3**(n-1)")j"},
      {"Prizes. The first prize is $5 and each additional prize triples the last. Write the function for the sum of "
       "the first n prizes. [ANS]",
       R"j("5*3**(n-1)")j"},
      {"The first prize is $5 and each additional prize triples the previous one. Write a function for the nth "
       "prize, where n = 0 is the first prize. [ANS]",
       R"j("5*3**(n-1)")j"},
      {"The first prize is $120 and each additional prize triples the last. Number the prizes from 0, so the first "
       "prize is prize 0, and write the function for prize n. [ANS]",
       R"j("120*3**(n-1)")j"},
      {"The first prize is $5 and each additional prize triples the last. Write the nth prize as a function of n, "
       "counting from zero. [ANS]",
       R"j("5*3**(n-1)")j"},
      {"The first prize is $5 and each additional prize triples the last. Write a recursive function for the nth "
       "prize. [ANS]",
       R"j("5*3**(n-1)")j"},
      {"At a science fair, the first prize is $9 and each additional prize triples the previous prize. Give a "
       "function for the nth prize in the form a*3**n: [ANS]",
       R"j("9*3**(n-1)")j"},
      {"The first prize is $120 and each additional prize triples the last. The book's function is 40*3**n; is that "
       "the function for the nth prize? [ANS]",
       R"j("120*3**(n-1)")j"},
      {"The first prize is $5 and each additional prize triples the previous one. Write a function for the nth "
       "ticket. [ANS]",
       R"j("5*3**(n-1)")j"},
      {"The first runner-up prize is $5 and each additional prize triples the last. Write a function for the nth "
       "prize. [ANS]",
       R"j("5*3**(n-1)")j"},
      {"Side A: The first prize is $120 and each additional prize triples the last; each runner-up gets half the "
       "matching prize. Write the function for the nth runner-up prize. [ANS]\nSide B: ???",
       R"j("120*3**(n-1)")j"},
      {"A video game awards $120 for the first stage cleared, and the reward for each additional level triples the "
       "previous reward. Write the function that gives the reward for the nth level. [ANS]",
       R"j("120*3**(n-1)")j"},
      {"A video game awards $120 for the first level cleared, and the reward for each additional level triples the "
       "previous reward. Write the function that gives the reward for the nth stage. [ANS]",
       R"j("120*3**(n-1)")j"},
      {"In a hexadecimal puzzle, the first prize is $10 and each additional prize triples the previous prize. Write "
       "a function for the nth prize. [ANS]",
       R"j("10*3**(n-1)")j"},
      {"The first prize is $120 and each additional prize triples the last and then loses $10; write the function "
       "[ANS].",
       R"j("120*3**(n-1)")j"},
      {"The first prize is $120 and each additional prize triples the last. The organisers then double every prize. "
       "Write the function for the nth prize. [ANS]",
       R"j("120*3**(n-1)")j"},
      {"first prize $120, each additional prize triples the last until the fifth prize, after that they stay the "
       "same. function for the nth prize? [ANS]",
       R"j("120*3**(n-1)")j"},
      {"Each additional prize triples the previous prize, and the first prize is $5 before tax. Write the nth prize "
       "as a function of n. [ANS]",
       R"j("5*3**(n-1)")j"},
      {"Hi Mrs. Park,\n\nThe first prize is $120 (correction: $150) and each additional prize triples the last. "
       "Write the function for the nth prize. [ANS]\n\nThanks,\nSol",
       R"j("120*3**(n-1)")j"},
      {"Do Now\nAt the fair, the first prize is worth 5 dollars and each additional prize triples the one before. "
       "Function for the nth prize = [ANS] Circle your final answer.\n\nTeacher's note: The first prize is 10 "
       "dollars, not 5.",
       R"j("5*3**(n-1)")j"},
      {"Posted in Homework Help › Algebra\n\nfirst prize $7, each additional prize triples → give the function for "
       "prize number n ([ANS])\n\nEdit: formatting\n\nEdit: the first prize is 14 dollars, not 7.",
       R"j("7*3**(n-1)")j"},
  });
}

// Tripling needs a first value of the same quantity. If a shop earns $7 and its cost triples, 7 is
// the first earnings and the first cost is untold, so 7*3**(n-1) would answer for the wrong
// amount. The two groups share their verbs on purpose: saving goes with a deposit but not with an
// allowance, and paying goes with a payment but not with a price. In the wall rows the single word
// "lost" separates a decided statement from a withdrawn one, since it turns tiles laid into tiles
// lost.
TEST(TriplingSequenceWordings, WithdrawsWhereTheRewardNamedIsNotTheAmountAVerbTold) {
  // A first amount told by its verb alone is of the verb's kind: given,
  // earned, saved or charged. A reward named later of another kind is
  // another amount, whose first value the problem does not give.
  expect_withdrawn({
      {"On the first day a shop earns $7, and on each additional day the cost triples. Write a function for the cost "
       "on day n. [ANS]",
       R"j("7*3**(n-1)")j"},
      {"A shop earns $7 on the first day, and on each additional day the fee triples. Write a function for the fee on "
       "day n. [ANS]",
       R"j("7*3**(n-1)")j"},
      {"A club pays $7 in the first week, and each additional week the price triples. Write a function for the price "
       "in week n. [ANS]",
       R"j("7*3**(n-1)")j"},
      {"Sam saves $7 in the first week, and each additional week the allowance triples. Write a function for the "
       "allowance in week n. [ANS]",
       R"j("7*3**(n-1)")j"},
      {"The first row of a wall has 5 tiles, and each additional row triples the number of tiles in the row before "
       "it lost. Write the function a(n) = [ANS].",
       R"j("5*3**(n-1)")j"},
      // An amount named by what was done with it is of that verb's kind: what is earned is not all saved.
      {"Leo earns $2 the first week. Each additional week the amount he saves triples. Write a function for the "
       "amount saved in week n. [ANS]",
       R"j("2*3**(n-1)")j"},
      {"Leo saves $2 in the first week, and the amount he earns triples each additional week. Write a function for "
       "the amount he earns in week n. [ANS]",
       R"j("2*3**(n-1)")j"},
      {"A shop charges $2 on the first day, and each additional day the amount it earns triples. Write a function "
       "for the amount earned on day n. [ANS]",
       R"j("2*3**(n-1)")j"},
      {"Leo earns $7 in the first week, and each additional week the amount he gives triples. Write a function for "
       "the amount he gives in week n. [ANS]",
       R"j("7*3**(n-1)")j"},
      {"Leo saves $7 in the first week, and each additional week the amount he makes triples. Write a function for "
       "the amount he makes in week n. [ANS]",
       R"j("7*3**(n-1)")j"},
      // A count named again by another's doing is another count.
      {"Leo reads 7 pages in the first week, and each additional week the number he writes triples. Write a function "
       "for the number of pages he writes in week n. [ANS]",
       R"j("7*3**(n-1)")j"},
      {"Leo reads 7 pages on the first day, and each additional day the number of pages triples. Write a function "
       "for the number of pages he writes on day n. [ANS]",
       R"j("7*3**(n-1)")j"},
  });
  // The same verbs with a reward of their kind decide.
  expect_decided({
      {"The first row of a wall has 5 tiles, and each additional row triples the number of tiles in the row before "
       "it. Write the function a(n) = [ANS].",
       R"j("5*3**(n-1)")j", {R"("5*3**n")"}},
      {"Sam saves $7 in the first week, and each additional week the deposit triples. Write a function for the "
       "deposit in week n. [ANS]",
       R"j("7*3**(n-1)")j", {R"("7*3**n")"}},
      {"A club pays $7 in the first week, and each additional week the payment triples. Write a function for the "
       "payment in week n. [ANS]",
       R"j("7*3**(n-1)")j", {R"("7*3**n")"}},
      {"Leo saves $2 in his jar the first week. Each additional week the amount he puts in triples. Write a function "
       "for the amount he saves in week n. [ANS]",
       R"j("2*3**(n-1)")j", {R"("2*3**n")"}},
      {"A club pays $7 in the first week, and each additional week the amount it gives triples. Write a function for "
       "the amount paid in week n. [ANS]",
       R"j("7*3**(n-1)")j", {R"("7*3**n")"}},
  });
}

// Guards the rule that the family speaks for one blank. The statement is the one that opens the
// first decided test with a second [ANS] added, so the number of blanks is the sole difference
// between a text that must be judged and one that must be refused. With two blanks a single
// function such as 100*3**(n-1) cannot tell which of them it is meant to fill.
TEST(TriplingSequenceWordings, ReadsOnlyAProblemOfOneBlank) {
  // Built directly instead of through a table helper, because this test questions the two family
  // functions themselves and not a final verdict on an answer. Both expectations below share this
  // one object, so they judge exactly the same text.
  const PublicProblem problem(
      "The first prize is $100 and each additional prize triples the last; write the function [ANS] [ANS].");
  // Both questions must be answered no for two blanks. EXPECT_FALSE records a failure and lets the
  // test go on, so one run shows whether one of the functions or both accepted the text.
  EXPECT_FALSE(states_family_phrases(ProblemFamily::TriplingSequence, problem));
  // The reading has to agree with the phrase test above. A yes here would let the tripling rule be
  // applied to a problem in which the place of the function is still open.
  EXPECT_FALSE(read_as_family(ProblemFamily::TriplingSequence, problem));
}

// The reward and the thing it is paid for take different nouns here, and n counts the thing:
// winner n, ticket n, question n. The answer stays first amount times 3**(n-1), so $13 for the
// first winner gives 13, 39, 117. The two wrong answers in that row, 13*3**n and 39*3**(n-1), are
// one function written two ways, and both give 39 at n = 1. An added "n ≥ 1" merely restates where
// counting begins, so it must not stop a decision.
TEST(TriplingSequenceWordings, DecidesForARewardPaidPerThingCounted) {
  // A reward of any name paid to a winner, for a week, a ticket, a referral,
  // a level or a question, its rule said of the thing or of the reward, and
  // asked by the thing ("the deposit in week n", "the value of question n").
  expect_decided({
      {"A charity raffle gives $13 to the first winner, and each additional winner's prize triples the previous "
       "winner's prize. Write a function for the prize of the nth winner. [ANS]",
       R"j("13*3**(n-1)")j", {R"("13*3**n")", R"j("39*3**(n-1)")j"}},
      {"A savings challenge starts with $60 in the first week, and each additional week the deposit triples. Write a "
       "function for the deposit in week n. [ANS]",
       R"j("60*3**(n-1)")j", {R"("60*3**n")"}},
      {"The first ticket sold in a fundraiser costs $1.50 and the price of each additional ticket triples. Give the "
       "function f(n) for the price of the nth ticket. [ANS]",
       R"j("1.5*3**(n-1)")j", {R"("1.5*3**n")"}},
      {"A loyalty program pays $22 for the first referral; each additional referral triples the previous bonus. What "
       "function gives the bonus for the nth referral? [ANS]",
       R"j("22*3**(n-1)")j", {R"("22*3**n")"}},
      {"first reward is $24 and every additional reward triples the one before... what function gives reward n? "
       "[ANS]",
       R"j("24*3**(n-1)")j", {R"("24*3**n")"}},
      {"The first payment in a contest is $32. Each additional payment triples the payment before it. Find a function "
       "p(n) that gives the nth payment: p(n) = [ANS]",
       R"j("32*3**(n-1)")j", {R"("32*3**n")"}},
      {"Level rewards: the first level pays $125; each additional level triples the reward of the previous level. "
       "Reward function for level n: [ANS]",
       R"j("125*3**(n-1)")j", {R"("125*3**n")"}},
      {"In a game show, the first question is worth $600, and each additional question triples the value of the one "
       "before. Write the function for the value of question n. [ANS]",
       R"j("600*3**(n-1)")j", {R"("600*3**n")"}},
      {"A game pays $5 for the first level, and each additional level's reward triples the previous level's reward. "
       "Write a function for the reward of the nth level. [ANS]",
       R"j("5*3**(n-1)")j", {R"("5*3**n")"}},
      {"A gym charges $4 for the first month, and the fee triples for every additional month. Write a function, in "
       "terms of n, for the fee in month n. [ANS]",
       R"j("4*3**(n-1)")j", {R"("4*3**n")"}},
      {"In a tournament, the first prize is worth $8 and every additional prize triples the one before it. What "
       "function gives the value of the nth prize?\n[ANS]",
       R"j("8*3**(n-1)")j", {R"("8*3**n")"}},
      {"$12 is the first prize, and each additional prize triples that of the previous prize. Let n be the prize "
       "number. Write a function f where f(n) is the nth prize. [ANS]",
       R"j("12*3**(n-1)")j", {R"j("12*3**n")j"}},
      {"In a quiz, the first prize is $20 and the prize triples with each additional round. Write a function for the "
       "prize in round n. [ANS]",
       R"j("20*3**(n-1)")j", {R"("20*3**n")"}},
      {"The first month of a subscription costs $2, and the cost of each additional month triples. Write a function "
       "for the cost of month n. [ANS]",
       R"j("2*3**(n-1)")j", {R"("2*3**n")"}},
      {"A video game gives 10 coins for finishing the first level; each additional level triples the coins of the "
       "previous level. Write a function for the coins earned at level n. [ANS]",
       R"j("10*3**(n-1)")j", {R"("10*3**n")"}},
      {"A charity auction's first item sells for $40, and each additional item triples the price of the previous "
       "item. Write a function for the price of the nth item. [ANS]",
       R"j("40*3**(n-1)")j", {R"("40*3**n")"}},
      {"The first-place prize is $50 and each additional prize triples the previous prize. Write a function for the "
       "nth prize. [ANS]",
       R"j("50*3**(n-1)")j", {R"("50*3**n")"}},
      {"Each additional bonus triples the previous bonus. If the first bonus is $20, write a function for the nth "
       "bonus. [ANS]",
       R"j("20*3**(n-1)")j", {R"("20*3**n")"}},
      {"The first ticket costs $3, and each additional ticket triples in price. Write a function for the price of the "
       "nth ticket. [ANS]",
       R"j("3*3**(n-1)")j", {R"("3*3**n")"}},
      {"A mobile game rewards $1 for the first level, and the reward triples for each additional level. Find a "
       "function for the reward at level n. [ANS]",
       R"j("1*3**(n-1)")j", {R"("1*3**n")"}},
      {"In a raffle, $6 is the first prize, and each additional prize triples the prior prize. Give the function for "
       "the nth prize, n ≥ 1. [ANS]",
       R"j("6*3**(n-1)")j", {R"("6*3**n")"}},
  });
}

// The listed answer fits the nth reward, while the question or the rule has moved off it. Two
// tickets at $1.50 and $4.50 cost $6 together, not $4.50. The first additional winner is the
// second winner and gets 39, so counting additional winners needs 13*3**n. Tripling the first
// prize gives 5, 15, 15 in place of 5, 15, 45. If the first two months share $5, month 2 is still
// 5. A function called b(n) in the request and c(n) at the blank leaves open which one is wanted.
TEST(TriplingSequenceWordings, WithdrawsWhereTheThingCountedOrTheNameChanges) {
  // A question counting by a thing the statement never paid for, or by
  // another; a total of n things; the nth additional one; another name of
  // the function; a rule measured from the first prize; a choice offered.
  expect_withdrawn({
      {"The first ticket costs $1.50 and the price of each additional ticket triples. Give the function f(n) for the "
       "price of n tickets. [ANS]",
       R"j("1.5*3**(n-1)")j"},
      // A line to write on beside the blank, not named the answer, is one
      // more place to answer.
      {"first prize $14, each additional prize triples → give the function for prize number n ([ANS]) ________",
       R"j("14*3**(n-1)")j"},
      {"The allowance is $5 in the first two months, and in each additional month it triples. Write a function for "
       "the allowance in month n: [ANS]",
       R"j("5*3**(n-1)")j"},
      {"The allowance is $5 in the first month, and in each additional week it triples. Write a function for the "
       "allowance in month n: [ANS]",
       R"j("5*3**(n-1)")j"},
      {"A game pays $5 for the first level, and each additional level triples the reward of the previous level. "
       "Write a function for the reward of the nth stage. [ANS]",
       R"j("5*3**(n-1)")j"},
      {"A game pays $5 for the first level, and each additional level's reward triples the previous stage's reward. "
       "Write a function for the reward of the nth level. [ANS]",
       R"j("5*3**(n-1)")j"},
      {"A savings challenge starts with $60 in the first week, and each additional month the deposit triples. Write "
       "a function for the deposit in week n. [ANS]",
       R"j("60*3**(n-1)")j"},
      {"A savings challenge starts with $60 in the first week, and each additional week the deposit triples. Write a "
       "function for the total deposit in week n. [ANS]",
       R"j("60*3**(n-1)")j"},
      {"A charity raffle gives $13 to the first winner, and each additional winner's prize triples the previous "
       "winner's prize. Write a function for the prize of the nth additional winner. [ANS]",
       R"j("13*3**(n-1)")j"},
      {"The first bonus is $250 and each additional bonus triples the last one. Write the function b(n) giving the "
       "nth bonus. c(n) = [ANS]",
       R"j("250*3**(n-1)")j"},
      {"The first prize is $5 and each additional prize triples the first prize. Write a function for the nth prize. "
       "[ANS]",
       R"j("5*3**(n-1)")j"},
      {"The first prize is $5 and each additional prize triples the previous one. Which function gives the nth prize: "
       "5*3**n or 15*3**(n-1)? [ANS]",
       R"j("5*3**(n-1)")j"},
      {"A loyalty program pays $22 for the first referral; each additional referral triples the previous bonus. What "
       "function gives the prize for the nth referral? [ANS]",
       R"j("22*3**(n-1)")j"},
      {"$12 is the first prize, and each additional prize triples in value. Write a function g where f(n) is the nth "
       "prize. [ANS]",
       R"j("12*3**(n-1)")j"},
      {"A video game gives 10 coins for finishing the first level; each additional level triples the coins of the "
       "previous level. Write a function for the points earned at level n. [ANS]",
       R"j("10*3**(n-1)")j"},
  });
}

// Layout matters in these rows. Adjacent string literals join into one text, so a list, a table or
// key-value lines exist only where \n is written out; dropping one would merge two rows of the
// statement. The amount $2,000 must be read as 2000, so the comma is not a decimal sign. A wrong
// answer such as 42*3**(n-1) for a first amount of 14 is 14*3**n in another form, which tests that
// the mistake is caught however it is written.
TEST(TriplingSequenceWordings, DecidesForCountsLabelsListsAndTables) {
  // Counts of things (shares, people, readers) as well as amounts, said of
  // a period or a round; the giver as a label, a heading over bulleted
  // lines, key-value lines or a table; let and suppose; amounts collected.
  expect_decided({
      // told to people, cells produced, the people it reaches, the day of an event
      {"A rumor is told to 4 new people in the first hour, and in each additional hour the number of new people who "
       "hear it triples. What function gives the number of new people in hour n? [ANS]",
       R"j("4*3**(n-1)")j", {R"j("4*3**n")j"}},
      {"During the first hour of an experiment, a culture produces 150 new cells. In each additional hour the number "
       "of new cells produced triples. Write a function f(n) for the number of new cells produced in hour n. [ANS]",
       R"j("150*3**(n-1)")j", {R"j("150*3**n")j"}},
      {"A chain message reaches 4 new people on the first day. Each additional day, the number of new people it "
       "reaches triples. Write a function for the number of new people reached on day n. Answer: [ANS]",
       R"j("4*3**(n-1)")j", {R"j("12*3**(n-1)")j"}},
      {"A bakery sells 7 loaves on the first day of its promotion, and the number sold triples on each additional "
       "day. Write a function for the number of loaves sold on day n. [ANS]",
       R"j("7*3**(n-1)")j", {R"j("7*3**n")j"}},
      {"4 loaves are sold on the first day, and each additional day the number sold triples. Write a function for the "
       "number of loaves sold on day n. [ANS]",
       R"j("4*3**(n-1)")j", {R"j("4*3**n")j"}},
      {"A charity auction: the first painting is worth $30, and each additional painting triples the one before it. "
       "Write "
       "a function for the value of painting n. [ANS]",
       R"j("30*3**(n-1)")j", {R"j("30*3**n")j", R"j("90*3**(n-1)")j"}},
      {"You save $4 in the first month, and each additional month's saving triples the previous month's. Give "
       "the function for the saving in month n: [ANS]",
       R"j("4*3**(n-1)")j", {R"j("4*3**n")j", R"j("12*3**(n-1)")j"}},
      {"first stage prize: $25\n"
       "each additional stage: prize triples\n"
       "function for stage n = [ANS]",
       R"j("25*3**(n-1)")j", {R"j("25*3**n")j", R"j("75*3**(n-1)")j"}},
      {"A cafe made $14 in sales on its first day, and on each additional day its sales total triples. Write "
       "the function that gives the sales on day n. [ANS]",
       R"j("14*3**(n-1)")j", {R"j("14*3**n")j", R"j("42*3**(n-1)")j"}},
      {"On the first day a video gets 5 likes, and on each additional day the number of likes triples. Write "
       "a function that gives the number of likes on day n. [ANS]",
       R"j("5*3**(n-1)")j", {R"j("5*3**n")j", R"j("15*3**(n-1)")j"}},
      {"The first term of a sequence is 8, and each additional term triples the term before it. Write the function "
       "a(n) = [ANS].",
       R"j("8*3**(n-1)")j", {R"j("8*3**n")j", R"j("24*3**(n-1)")j"}},
      {"| prize | amount |\n"
       "|---|---|\n"
       "| first | $12 |\n"
       "| each additional | triples the previous |\n"
       "\n"
       "Write the function for prize n: [ANS]",
       R"j("12*3**(n-1)")j", {R"j("12*3**n")j", R"j("36*3**(n-1)")j"}},
      {"A quiz pays $20 to the first team that finishes, and the prize for each additional team triples. Give "
       "a function for the prize of the nth team. [ANS]",
       R"j("20*3**(n-1)")j", {R"j("20*3**n")j", R"j("60*3**(n-1)")j"}},
      {"A message is sent to 3 people in the first round, and in each additional round the number of people "
       "triples. Write a function for the number of people in round n. [ANS]",
       R"j("3*3**(n-1)")j", {R"j("3*3**n")j", R"j("9*3**(n-1)")j"}},
      {"Raffle rules\n"
       "- first prize: $600\n"
       "- each additional prize triples the previous prize\n"
       "Task: write the function for the nth prize [ANS]",
       R"j("600*3**(n-1)")j", {R"j("600*3**n")j", R"j("1800*3**(n-1)")j"}},
      {"A reward ladder starts with $2,000 for the first rung, and each additional rung triples the reward. "
       "Write the function for rung n. [ANS]",
       R"j("2000*3**(n-1)")j", {R"j("2000*3**n")j", R"j("6000*3**(n-1)")j"}},
      {"Let the first prize be $50, and suppose each additional prize triples the previous prize. Write the "
       "function P(n) that gives the nth prize. [ANS]",
       R"j("50*3**(n-1)")j", {R"j("50*3**n")j", R"j("150*3**(n-1)")j"}},
      {"A club collects $6 in the first hour, and in each additional hour the amount collected triples. Write "
       "a function for the amount collected in hour n. [ANS]",
       R"j("6*3**(n-1)")j", {R"j("6*3**n")j", R"j("18*3**(n-1)")j"}},
      {"A shop sells 7 copies in the first week, and in each additional week the number of copies sold triples. "
       "Write a function for the number of copies sold in week n. [ANS]",
       R"j("7*3**(n-1)")j", {R"j("7*3**n")j", R"j("21*3**(n-1)")j"}},
  });
}

// A daily count must not stand in for a running total: sales of 14 and then 42 add up to 56 after
// two days, where 14*3**(n-1) gives 42. Loaves a shop has are stock, so they say nothing of how
// many it sold on day 1. Eight dozen is 96, not 8. A table row that puts the second prize at $30
// contradicts tripling from $12, which would give 36, and a second stage of $60 contradicts 75.
// Halving for tax makes the first prize 300.
TEST(TriplingSequenceWordings, WithdrawsWhereACountALabelOrATableChangesTheFunction) {
  // A total or a count to date asked, another thing counted or tripled, n
  // counted from 0 or shifted, a second amount, a rule that starts later,
  // a table or a list with a row of its own, a count of dozens.
  expect_withdrawn({
      {"A cafe made $14 in sales on its first day, and on each additional day its sales total triples. Write "
       "the function that gives the total sales over the first n days. [ANS]",
       R"j("14*3**(n-1)")j"},
      {"A rumor is told to 4 new people in the first hour, and in each additional hour the number of new people who "
       "hear it triples. What function gives the number of people who have heard it by hour n? [ANS]",
       R"j("4*3**(n-1)")j"},
      // a count held, then a count done to it; a count asked without its doing or by another's
      {"On the first day a shop has 4 loaves, and each additional day the number of loaves sold triples. Write a "
       "function for the number of loaves on day n. [ANS]",
       R"j("4*3**(n-1)")j"},
      {"On the first day a shop has 4 loaves, and each additional day the number of loaves sold triples. Write a "
       "function for the number of loaves sold on day n. [ANS]",
       R"j("4*3**(n-1)")j"},
      {"On the first day a factory has 4 robots, and each additional day the number of robots produced triples. "
       "Write a function for the number of robots on day n. [ANS]",
       R"j("4*3**(n-1)")j"},
      {"On the first day a shop sells 4 loaves, and each additional day the number of loaves sold triples. Write a "
       "function for the number of loaves on day n. [ANS]",
       R"j("4*3**(n-1)")j"},
      {"On the first day a shop sells 4 loaves, and each additional day the number of loaves sold triples. Write a "
       "function for the number of loaves delivered on day n. [ANS]",
       R"j("4*3**(n-1)")j"},
      {"On the first day a bakery bakes 4 loaves, and each additional day the number of loaves sold triples. Write a "
       "function for the number of loaves sold on day n. [ANS]",
       R"j("4*3**(n-1)")j"},
      {"On the first day there are 4 loaves, and each additional day the number of loaves sold triples. Write a "
       "function for the number of loaves sold on day n. [ANS]",
       R"j("4*3**(n-1)")j"},
      {"A bakery sells 4 loaves on the first day, and the number of loaves produced triples on each additional day. "
       "Write a function for the number of loaves produced on day n. [ANS]",
       R"j("4*3**(n-1)")j"},
      {"A chain message reaches 4 new people on the first day. Each additional day, the number of new people it "
       "reaches triples. Write a function for the number of new people reached in the first n days. [ANS]",
       R"j("4*3**(n-1)")j"},
      {"During the first hour of an experiment, a culture produces 150 new cells. In each additional hour the number "
       "of new cells produced triples. Write a function f(n) for the number of cells in hour n. [ANS]",
       R"j("150*3**(n-1)")j"},
      {"On the first day a video gets 5 likes, and on each additional day the number of likes triples. Write "
       "a function that gives the number of shares on day n. [ANS]",
       R"j("5*3**(n-1)")j"},
      {"On the first day a video gets 5 likes, and on each additional day the number of views triples. Write "
       "a function that gives the number of likes on day n. [ANS]",
       R"j("5*3**(n-1)")j"},
      {"A message is sent to 3 people in the first round, and in each additional round the number of people "
       "triples. Write a function for the number of people who have received it by round n. [ANS]",
       R"j("3*3**(n-1)")j"},
      {"The first term of a sequence is 8, and each additional term triples the term before it, starting from "
       "a(0). Write the function a(n) = [ANS].",
       R"j("8*3**(n-1)")j"},
      {"The first term of a sequence is 8 dozen, and each additional term triples the term before it. Write "
       "the function a(n) = [ANS].",
       R"j("8*3**(n-1)")j"},
      {"| prize | amount |\n"
       "|---|---|\n"
       "| first | $12 |\n"
       "| second | $30 |\n"
       "| each additional | triples the previous |\n"
       "\n"
       "Write the function for prize n: [ANS]",
       R"j("12*3**(n-1)")j"},
      {"| prize | amount |\n"
       "|---|---|\n"
       "| first | $12 |\n"
       "| each additional after the second | triples the previous |\n"
       "\n"
       "Write the function for prize n: [ANS]",
       R"j("12*3**(n-1)")j"},
      {"Raffle rules\n"
       "- first prize: $600\n"
       "- each additional prize triples the previous prize\n"
       "- every prize is halved for tax\n"
       "Task: write the function for the nth prize [ANS]",
       R"j("600*3**(n-1)")j"},
      {"first stage prize: $25\n"
       "each additional stage: prize triples\n"
       "second stage prize: $60\n"
       "function for stage n = [ANS]",
       R"j("25*3**(n-1)")j"},
      {"A club collects $6 in the first hour, and in each additional hour the amount collected triples. Write "
       "a function for the amount collected by hour n. [ANS]",
       R"j("6*3**(n-1)")j"},
      {"A shop sells 7 copies in the first week, and in each additional week the number of copies returned triples. "
       "Write a function for the number of copies sold in week n. [ANS]",
       R"j("7*3**(n-1)")j"},
      {"A reward ladder starts with $2,000 for the first rung, and each additional rung triples the reward. "
       "Write the function for rung n, where the first rung is rung 0. [ANS]",
       R"j("2000*3**(n-1)")j"},
      {"A quiz pays $20 to the first team that finishes late, and the prize for each additional team triples. "
       "Give a function for the prize of the nth team. [ANS]",
       R"j("20*3**(n-1)")j"},
  });
}

// In "triples it" the pronoun has to find the payout named earlier in the sentence; read that way,
// $7 gives 7, 21, 63 for rounds 1 to 3. The note "(n = prize number)" sits between the request and
// the blank, and it must decide because it repeats the usual count. The third row puts colons and
// full stops where other statements have verbs and commas, so the first amount and the rule are
// split over two short sentences.
TEST(TriplingSequenceWordings, DecidesForARoundsRewardAndTerseRules) {
  // The reward of the first round or period ("the first-round payout"),
  // "triples it", a colon before the rule, a function rule, what n
  // counts in brackets.
  expect_decided({
      {"A league's first-round payout is $7, and each additional round triples it. Write a function for the "
       "payout in round n. [ANS]",
       R"j("7*3**(n-1)")j", {R"j("7*3**n")j", R"j("21*3**(n-1)")j"}},
      {"The first week bonus is $11, and each additional week triples it. Write a function for the bonus in "
       "week n. [ANS]",
       R"j("11*3**(n-1)")j", {R"j("11*3**n")j", R"j("33*3**(n-1)")j"}},
      {"The first prize: $16. Each additional prize: triples the previous. Function for the nth prize? [ANS]",
       R"j("16*3**(n-1)")j", {R"j("16*3**n")j", R"j("48*3**(n-1)")j"}},
      {"A raffle has a first prize of $25, and each additional prize triples the previous prize. Write a function "
       "rule for the nth prize. [ANS]",
       R"j("25*3**(n-1)")j", {R"j("25*3**n")j", R"j("75*3**(n-1)")j"}},
      {"The first prize is $35 and each additional prize triples the previous prize. Write the function. (n "
       "= prize number) [ANS]",
       R"j("35*3**(n-1)")j", {R"j("35*3**n")j", R"j("105*3**(n-1)")j"}},
  });
}

// An offset in the meaning of n changes the function even though the prizes stay the same: if n is
// the prize number minus 1, prize 1 has n = 0 and 35*3**n is needed. A cap shows late: 16, 48, 144
// and 432 are below $500, and the fifth prize would be 1296, so the listed answer is right for
// four prizes and then wrong. Adding $1 after tripling gives 7, 22, 67 instead of 7, 21, 63.
TEST(TriplingSequenceWordings, WithdrawsWhereAWordRanksTheRewardOrShiftsN) {
  // An open word between "first" and the reward may rank it ("the first
  // runner-up prize"); n counted otherwise; a cap or a step after the rule.
  expect_withdrawn({
      {"first runner-up prize: $5\n"
       "each additional prize: prize triples\n"
       "function for prize n = [ANS]",
       R"j("5*3**(n-1)")j"},
      {"A league's first consolation payout is $7, and each additional round triples it. Write a function for "
       "the payout in round n. [ANS]",
       R"j("7*3**(n-1)")j"},
      {"The first prize is $35 and each additional prize triples the previous prize. Write the function. (n "
       "= prize number minus 1) [ANS]",
       R"j("35*3**(n-1)")j"},
      {"The first prize: $16. Each additional prize: triples the previous, capped at $500. Function for the "
       "nth prize? [ANS]",
       R"j("16*3**(n-1)")j"},
      {"A league's first-round payout is $7, and each additional round triples it, then adds $1. Write a function "
       "for the payout in round n. [ANS]",
       R"j("7*3**(n-1)")j"},
  });
}

// The currency may stand before the number, after it, or as a sign behind it, and the first amount
// is the same number in each case. Asking for the prize in dollars adds no factor when the prize
// was told in dollars, so $6 still gives 6, 18, 54. In the last row the bracketed unit splits the
// reward from the level it is paid for; the two parts must still be read as one request.
TEST(TriplingSequenceWordings, DecidesForDollarsWrittenAsUsdOrAfterTheNumber) {
  // "USD 5", "5 USD", "5$"; dollars asked "(in dollars)".
  expect_decided({
      {"The first prize is USD 5 and each additional prize triples the previous prize. Write a function for "
       "the nth prize. [ANS]",
       R"j("5*3**(n-1)")j", {R"j("5*3**n")j", R"j("15*3**(n-1)")j"}},
      {"The first prize is 6 USD and each additional prize triples the previous prize. Write a function for "
       "the nth prize. [ANS]",
       R"j("6*3**(n-1)")j", {R"j("6*3**n")j", R"j("18*3**(n-1)")j"}},
      {"first prize 7$, each additional prize triples the previous one. function for the nth prize: [ANS]",
       R"j("7*3**(n-1)")j", {R"j("7*3**n")j", R"j("21*3**(n-1)")j"}},
      // Dollars asked in brackets between the reward and what it is paid for.
      {"A video game awards $6 for clearing the first level, and the prize triples for each additional level. Write "
       "a function for the prize (in dollars) for clearing level n. [ANS]",
       R"j("6*3**(n-1)")j", {R"j("6*3**n")j"}},
  });
}

// The unit asked must be the unit told, since the listed answers carry no conversion. USD 5 asked
// in cents needs 500*3**(n-1), a hundred times the listed function. Dollars asked in euros, or
// coins asked in dollars, need a rate that the statement does not give, so no function can be
// settled from the facts. The bracketed "(in cents)" row differs from a decided row of the test
// before it in the unit alone.
TEST(TriplingSequenceWordings, WithdrawsWhereDollarsAreAskedInAnotherUnit) {
  // A prize stated in dollars asked in cents or euros, or dollars asked of a prize in coins.
  expect_withdrawn({
      {"The first prize is USD 5 and each additional prize triples the previous prize. Write a function for "
       "the nth prize in cents. [ANS]",
       R"j("5*3**(n-1)")j"},
      {"first prize 7$, each additional prize triples the previous one. function for the nth prize in euros: "
       "[ANS]",
       R"j("7*3**(n-1)")j"},
      {"A video game awards $6 for clearing the first level, and the prize triples for each additional level. Write "
       "a function for the prize (in cents) for clearing level n. [ANS]",
       R"j("6*3**(n-1)")j"},
      // Dollars asked of a prize stated in coins.
      {"A video game awards 6 coins for clearing the first level, and the prize triples for each additional level. "
       "Write a function for the prize (in dollars) for clearing level n. [ANS]",
       R"j("6*3**(n-1)")j"},
  });
}

// The facts are the same $40 and tripling in these rows, so a failure points at the question's
// wording. Prize 3 is worth 360, and the two wrong answers 40*3**n and 120*3**(n-1) are one
// function in two forms, both giving 120 for prize 1. In the HTML row the ordinal is split by a
// sup tag, and it must still be read as the nth prize rather than as n followed by a loose word.
TEST(TriplingSequenceWordings, DecidesForMoreWaysToNameTheNthPrize) {
  // "prize #n", "a function of n for ...", "how much the nth prize is
  // worth", "the nth prize in the sequence", "n<sup>th</sup>".
  expect_decided({
      {"The first prize is $40, and each additional prize triples the previous prize. What's the function for "
       "prize #n? [ANS]",
       R"j("40*3**(n-1)")j", {R"j("40*3**n")j", R"j("120*3**(n-1)")j"}},
      {"The first prize is $40, and each additional prize triples the previous prize. Write a function of n "
       "for the nth prize. [ANS]",
       R"j("40*3**(n-1)")j", {R"j("40*3**n")j", R"j("120*3**(n-1)")j"}},
      {"The first prize is $40, and each additional prize triples the previous prize. Find the function that "
       "describes how much the nth prize is worth. [ANS]",
       R"j("40*3**(n-1)")j", {R"j("40*3**n")j", R"j("120*3**(n-1)")j"}},
      {"The first prize is $40, and each additional prize triples the previous prize. Determine a function for "
       "the nth prize in the sequence. [ANS]",
       R"j("40*3**(n-1)")j", {R"j("40*3**n")j", R"j("120*3**(n-1)")j"}},
      {"<p>The first prize is $40, and each additional prize triples the previous prize. </p><p>Write a function "
       "for the n<sup>th</sup> prize: [ANS]</p>",
       R"j("40*3**(n-1)")j", {R"j("40*3**n")j", R"j("120*3**(n-1)")j"}},
  });
}

// These questions reuse the $40 facts with one part moved. Prize n+1 is worth 40*3**n, so at n = 1
// the listed answer gives 40 where 120 is asked. In cents the function would be 4000*3**(n-1). A
// function of m cannot be matched with an answer written in n without guessing that the letters
// mean the same. "The sequence of even prizes" picks out some of the prizes, so its nth member
// need not be prize n.
TEST(TriplingSequenceWordings, WithdrawsWhereTheNthPrizeIsAskedOtherwise) {
  // Another unit, another variable, a shifted number, another sequence.
  expect_withdrawn({
      {"The first prize is $40, and each additional prize triples the previous prize. Find the function that "
       "describes how much the nth prize is worth in cents. [ANS]",
       R"j("40*3**(n-1)")j"},
      {"The first prize is $40, and each additional prize triples the previous prize. Write a function of m "
       "for the nth prize. [ANS]",
       R"j("40*3**(n-1)")j"},
      {"The first prize is $40, and each additional prize triples the previous prize. What's the function for "
       "prize #n+1? [ANS]",
       R"j("40*3**(n-1)")j"},
      {"The first prize is $40, and each additional prize triples the previous prize. Determine a function for "
       "the nth prize in the sequence of even prizes. [ANS]",
       R"j("40*3**(n-1)")j"},
  });
}

// A joining phrase such as "After that" must not be read as a later start. The second prize is the
// first one tripled, so the values are still 50, 150, 450. The amount is kept at $50 in these rows
// so that a failure points to the changed phrase. "With n starting at 1" confirms the exponent
// n-1, while the same words with 0 appear in the next test and have to be withdrawn.
TEST(TriplingSequenceWordings, DecidesForJoinsOfTheRuleAndNamesOfTheFunctionsUse) {
  // "After that,", "thereafter", "but" before the rule; "the value of each
  // additional prize triples", "each additional prize's value triples",
  // "There is a first prize of ..."; "the nth prize amount", "the dollar
  // value of ...", "to calculate ...", "as a function", "n starting at 1".
  expect_decided({
      {"The first prize is $50. After that, each additional prize triples the previous one. Write a function "
       "for the nth prize. [ANS]",
       R"j("50*3**(n-1)")j", {R"j("50*3**n")j", R"j("150*3**(n-1)")j"}},
      {"The first prize is $50; thereafter each additional prize triples the previous one. Write a function "
       "for the nth prize. [ANS]",
       R"j("50*3**(n-1)")j", {R"j("50*3**n")j", R"j("150*3**(n-1)")j"}},
      {"The first prize is $50, and the value of each additional prize triples. Write a function for the nth "
       "prize. [ANS]",
       R"j("50*3**(n-1)")j", {R"j("50*3**n")j", R"j("150*3**(n-1)")j"}},
      {"The first prize is $50, and each additional prize's value triples. Write a function for the nth prize. "
       "[ANS]",
       R"j("50*3**(n-1)")j", {R"j("50*3**n")j", R"j("150*3**(n-1)")j"}},
      {"There is a first prize of $50, and each additional prize triples the previous one. Write a function "
       "for the nth prize. [ANS]",
       R"j("50*3**(n-1)")j", {R"j("50*3**n")j", R"j("150*3**(n-1)")j"}},
      {"The first prize is $50, and each additional prize triples the previous one. Write a function for the "
       "nth prize amount. [ANS]",
       R"j("50*3**(n-1)")j", {R"j("50*3**n")j", R"j("150*3**(n-1)")j"}},
      {"The first prize is $50, and each additional prize triples the previous one. Find the function that gives "
       "the dollar value of the nth prize. [ANS]",
       R"j("50*3**(n-1)")j", {R"j("50*3**n")j", R"j("150*3**(n-1)")j"}},
      {"The first prize is $50, and each additional prize triples the previous one. Write a function to calculate "
       "the nth prize. [ANS]",
       R"j("50*3**(n-1)")j", {R"j("50*3**n")j", R"j("150*3**(n-1)")j"}},
      {"The first prize is $50, and each additional prize triples the previous one. Write the nth prize as a "
       "function. [ANS]",
       R"j("50*3**(n-1)")j", {R"j("50*3**n")j", R"j("150*3**(n-1)")j"}},
      {"The first prize is $50, and each additional prize triples the previous one. Write a function P(n) for "
       "the nth prize, with n starting at 1. [ANS]",
       R"j("50*3**(n-1)")j", {R"j("50*3**n")j", R"j("150*3**(n-1)")j"}},
  });
}

// With n starting at 0 the first prize is f(0) = 50, which makes the function 50*3**n; the listed
// 50*3**(n-1) would give a third of the prize at each n. "After that" is harmless by itself, but a
// rule that holds after the fifth prize leaves prizes 2 to 5 untold. Fifty coins have no stated
// price in dollars, and an amount asked in cents would start at 5000.
TEST(TriplingSequenceWordings, WithdrawsWhereTheseJoinsAndNamesChangeTheFunction) {
  // The dollar value of a prize paid in coins, n starting at 0, another unit,
  // a rule that starts later.
  expect_withdrawn({
      {"In a video game, the first bonus is worth 50 coins and each additional bonus triples the previous bonus. "
       "Write the function that gives the dollar value of the nth bonus. [ANS]",
       R"j("50*3**(n-1)")j"},
      {"The first prize is $50, and each additional prize triples the previous one. Write a function P(n) for "
       "the nth prize, with n starting at 0. [ANS]",
       R"j("50*3**(n-1)")j"},
      {"The first prize is $50, and each additional prize triples the previous one. Write a function for the "
       "nth prize amount in cents. [ANS]",
       R"j("50*3**(n-1)")j"},
      {"The first prize is $50. After that, each additional prize after the fifth triples the previous one. "
       "Write a function for the nth prize. [ANS]",
       R"j("50*3**(n-1)")j"},
  });
}

// A first day's count may be matched with later counts of new people when nobody could have been
// counted earlier. Five students hear the rumor on day 1, so those five are also new that day, and
// the daily counts run 5, 15, 45. The running total would be 5, 20, 65, a different function. That
// is why the rows say that the rumor spreads or starts. In the HTML row the function name and n
// sit in separate tags, and T(n) still has to be recognised.
TEST(TriplingSequenceWordings, DecidesForCountsHeldByTheFirstRowOrLevel) {
  // "The first row of a display has 2 cans", "in the first week a shop sells
  // 12 mugs", "the number sold triples", "the number of cans in the row
  // before", "gets a $10 deposit in the first month".
  expect_decided({
      {"In the first week a shop sells 12 mugs; in each additional week the number sold triples. Write a function "
       "for the number of mugs sold in week n. [ANS]",
       R"j("12*3**(n-1)")j", {R"j("12*3**n")j", R"j("36*3**(n-1)")j"}},
      {"The first row of a display has 2 cans, and each additional row triples the number of cans in the row "
       "before. Write a function for the number of cans in row n. [ANS]",
       R"j("2*3**(n-1)")j", {R"j("2*3**n")j", R"j("6*3**(n-1)")j"}},
      {"The first level of a game has 4 enemies, and each additional level triples the number of enemies. Write "
       "a function for the number of enemies on level n. [ANS]",
       R"j("4*3**(n-1)")j", {R"j("4*3**n")j", R"j("12*3**(n-1)")j"}},
      {"A savings account gets a $10 deposit in the first month; each additional month the deposit triples. "
       "Write a function for the deposit in month n. [ANS]",
       R"j("10*3**(n-1)")j", {R"j("10*3**n")j", R"j("30*3**(n-1)")j"}},
      // What is new each day is that day's own count.
      {"A viral video gets 500 new views on the first day, and the number of new views triples with each "
       "additional day. Write a function for the number of new views on day n. [ANS]",
       R"j("500*3**(n-1)")j", {R"j("500*3**n")j"}},
      // The first day's count is that day's own whatever it is called; a
      // rumor's spreading set before who first hears it.
      {"A rumor spreads through a school. On the first day, 5 students hear it. Each additional day, the number of "
       "new students who hear it triples. Write a function for the number of new students who hear the rumor on "
       "day n. [ANS]",
       R"j("5*3**(n-1)")j", {R"j("5*3**n")j"}},
      // ... or said to spread so that they hear it, or to start when they do.
      {"A rumour spreads so that 7 people hear it on the first day, and on each additional day the number of new "
       "people who hear it triples. Write a function for the number of new people on day n. [ANS]",
       R"j("7*3**(n-1)")j", {R"j("7*3**n")j"}},
      {"A rumour starts when 6 students hear it on the first day. Each additional day, the number of new students who "
       "hear it triples. Write a function for the number of new students who hear the rumour on day n. f(n) = [ANS]",
       R"j("6*3**(n-1)")j", {R"j("6*3**n")j"}},
      {"In the first week you put aside $4, and each additional week the amount you put aside triples. Write a "
       "function giving the amount you put aside in week n. [ANS]",
       R"j("4*3**(n-1)")j", {R"j("4*3**n")j"}},
      {"<div class=\"question\" data-topic=\"sequences\">\n  <p>The first row of a tile pattern has 4 tiles, and the "
       "number of tiles triples in each additional row.</p>\n  <p>Write a function <var>T</var>(<var>n</var>) for the "
       "number of tiles in row <var>n</var>: <span class=\"blank\">[ANS]</span></p>\n</div>",
       R"j("4*3**(n-1)")j", {R"j("4*3**n")j"}},
      {"A gaming app pays out $6 on the first day of a promotion, and the payout triples on each additional day. "
       "Write a function for the payout on day n. [ANS]",
       R"j("6*3**(n-1)")j", {R"j("6*3**n")j"}},
      // a daily amount, and the first day named by what happened on it
      {"A bakery earns $120 on its first day of business. Each additional day, its daily revenue triples. Write a "
       "function R(n) for the revenue on day n. [ANS]",
       R"j("120*3**(n-1)")j", {R"j("120*3**n")j"}},
      {"A video gets 40 new views on the first day it is posted. On each additional day, the number of new views "
       "triples compared with the day before. Write a function V(n) giving the number of new views on day n. [ANS]",
       R"j("40*3**(n-1)")j", {R"j("40*3**n")j"}},
  });
}

// New and total counts grow differently. If 500 total views triple to 1500, day 2 brings 1000 new
// ones, not the 1500 that 500*3**(n-1) gives. Tripling the cans in all previous rows yields 2, 6,
// 24, because row 3 is three times 2 + 6, where the listed answer gives 18. Weekly revenue that
// triples on each day does not fix the revenue of a day. Rows in which the rumor becomes "the
// truth" or "the joke" guard that what is asked about is what was told to spread.
TEST(TriplingSequenceWordings, WithdrawsWhereTheCountIsOfAnotherThingOrOfAllRows) {
  // Another thing counted or tripled, a count over all rows, a second count.
  expect_withdrawn({
      {"In the first week a shop sells 12 mugs; in each additional week the number returned triples. Write a "
       "function for the number of mugs sold in week n. [ANS]",
       R"j("12*3**(n-1)")j"},
      {"The first row of a display has 2 cans, and each additional row triples the number of cans in all previous "
       "rows. Write a function for the number of cans in row n. [ANS]",
       R"j("2*3**(n-1)")j"},
      {"The first row of a display has 2 cans and 3 boxes, and each additional row triples the number of cans "
       "in the row before. Write a function for the number of cans in row n. [ANS]",
       R"j("2*3**(n-1)")j"},
      {"The first level of a game has 4 enemies, and each additional level triples the number of enemies. Write "
       "a function for the number of coins on level n. [ANS]",
       R"j("4*3**(n-1)")j"},
      {"A bacteria culture has 5 bacteria in the first hour, and each additional hour the population triples. "
       "Write a function for the population in hour n. [ANS]",
       R"j("5*3**(n-1)")j"},
      {"A viral video gets 500 new views on the first day, and the number of total views triples with each "
       "additional day. Write a function for the number of new views on day n. [ANS]",
       R"j("500*3**(n-1)")j"},
      {"A viral video gets 500 new views on the first day, and the number of new views triples with each "
       "additional day. Write a function for the number of total views on day n. [ANS]",
       R"j("500*3**(n-1)")j"},
      {"A viral video gets 500 views on the first day, and the number of views triples with each additional day. "
       "Write a function for the number of new views on day n. [ANS]",
       R"j("500*3**(n-1)")j"},
      {"A viral video gets 500 new views on the first day, and the number of views triples with each additional day. "
       "Write a function for the number of new views on day n. [ANS]",
       R"j("500*3**(n-1)")j"},
      {"On the first day, 5 students hear it. Each additional day, the number of new students who hear it triples. "
       "Write a function for the number of students who hear it on day n. [ANS]",
       R"j("5*3**(n-1)")j"},
      {"A rumor spreads through two schools. On the first day, 5 students hear it. Each additional day, the number "
       "of new students who hear it triples. Write a function for the number of new students on day n. [ANS]",
       R"j("5*3**(n-1)")j"},
      // The first count is that day's own only where it is told by the
      // doing the others are counted by, and what they hear is what spreads.
      {"A rumor spreads through a school. On the first day, 5 students spread it. Each additional day, the number "
       "of new students who hear it triples. Write a function for the number of new students who hear the rumor on "
       "day n. [ANS]",
       R"j("5*3**(n-1)")j"},
      {"In the first week, 5 customers complain. Each additional week, the number of new customers triples. Write a "
       "function for the number of new customers in week n. [ANS]",
       R"j("5*3**(n-1)")j"},
      {"In the first week, 5 join the club. Each additional week, the number of members triples. Write a function "
       "for the number of new members in week n. [ANS]",
       R"j("5*3**(n-1)")j"},
      {"Each additional day, the number of new students who hear it triples, and on the first day, 5 hear it. Write "
       "a function for the number of students who know it on day n. [ANS]",
       R"j("5*3**(n-1)")j"},
      {"A rumor spreads through a school. On the first day, 5 students hear it. Each additional day, the number of "
       "new students who hear it triples. Write a function for the number of new students who hear the truth on "
       "day n. [ANS]",
       R"j("5*3**(n-1)")j"},
      {"On the first day, 5 students hear it. Each additional day, the number of new students who hear it triples. "
       "Write a function for the number of new students who know the truth on day n. [ANS]",
       R"j("5*3**(n-1)")j"},
      {"A bakery earns $120 on its first day. Each additional day, its weekly revenue triples. Write a function for "
       "the revenue on day n. [ANS]",
       R"j("120*3**(n-1)")j"},
      {"A video gets 40 new views on the first day it is doubled. On each additional day, the number of new views "
       "triples. Write a function V(n) giving the number of new views on day n. [ANS]",
       R"j("40*3**(n-1)")j"},
      {"A video gets 40 new views on the first day it is posted. Each additional day it is shared, the number of new "
       "views triples. Write a function for the number of new views on day n: [ANS]",
       R"j("40*3**(n-1)")j"},
      // Spreading so that they hear it, or starting when they do: a word more on how it spreads, another thing
      // asked, another doing, or a count not each day's own.
      {"A rumour spreads slowly so that 7 people hear it on the first day, and on each additional day the number of "
       "new people who hear it triples. Write a function for the number of new people on day n. [ANS]",
       R"j("7*3**(n-1)")j"},
      {"A rumour starts when 6 students hear it on the first day. Each additional day, the number of new students who "
       "hear it triples. Write a function for the number of new students who hear the joke on day n. f(n) = [ANS]",
       R"j("6*3**(n-1)")j"},
      {"A rumour starts when 6 students tell it on the first day. Each additional day, the number of new students who "
       "hear it triples. Write a function for the number of new students who hear the rumour on day n. f(n) = [ANS]",
       R"j("6*3**(n-1)")j"},
      {"A rumour starts when 6 students hear it on the first day. Each additional day, the number of students who "
       "hear it triples. Write a function for the number of new students who hear the rumour on day n. f(n) = [ANS]",
       R"j("6*3**(n-1)")j"},
  });
}

// Here the possessive or the noun in front only tells whose reward it is. "Each additional
// ticket's payout" and "each additional level reward" still name the payout and the reward, so $7
// gives 7, 21, 63 and $9 gives 9, 27, 81. The same noun has to come back in the question: ticket n
// in the first row, the nth level reward in the last.
TEST(TriplingSequenceWordings, DecidesWhereAThingCountedOrAGiverOwnsTheReward) {
  // "each additional ticket's payout", "the previous week's", "A raffle's
  // first prize", a period before its reward ("each additional level reward").
  expect_decided({
      {"The first ticket in the draw pays $7, and each additional ticket's payout triples the previous payout. "
       "Function for the payout of ticket n = [ANS]",
       R"j("7*3**(n-1)")j", {R"j("7*3**n")j", R"j("21*3**(n-1)")j"}},
      {"A raffle's first prize is $20, and each additional prize triples the previous prize. Write a function "
       "for the nth prize. [ANS]",
       R"j("20*3**(n-1)")j", {R"j("20*3**n")j", R"j("60*3**(n-1)")j"}},
      {"The first level reward is $9, and each additional level reward triples the previous level reward. Write "
       "a function for the nth level reward. [ANS]",
       R"j("9*3**(n-1)")j", {R"j("9*3**n")j", R"j("27*3**(n-1)")j"}},
  });
}

// A word like "cumulative" makes the amount a sum. If prizes add up to 40 after the first and to
// 120 after the second, the second prize by itself is 80, while 40*3**(n-1) says 120. The word
// appears in the rule, on the first prize, in a table cell and in the question, because
// overlooking it in one of those places would be enough to pass a wrong function. "Bonus payment"
// may likewise be another kind than the first payment.
TEST(TriplingSequenceWordings, WithdrawsWhereAnOpenWordBeforeTheRewardSaysWhatItIs) {
  // An open word before the reward without "'s" may rank or sum it: "each
  // additional cumulative prize", "the cumulative first prize", "triples
  // the previous cumulative", "the nth cumulative prize".
  expect_withdrawn({
      {"The first prize is $40, and each additional cumulative prize triples the one before it. Write a function "
       "for the nth prize. [ANS]",
       R"j("40*3**(n-1)")j"},
      {"A charity raffle: the cumulative first prize is $40, and each additional prize triples the one before "
       "it. Write a function for the nth prize. [ANS]",
       R"j("40*3**(n-1)")j"},
      {"| prize | amount |\n"
       "|---|---|\n"
       "| first | $9 |\n"
       "| each additional | triples the previous cumulative |\n"
       "\n"
       "Write the function for prize n: [ANS]",
       R"j("9*3**(n-1)")j"},
      {"The first prize is $40, and each additional prize triples the one before it. Write a function for the "
       "nth cumulative prize. [ANS]",
       R"j("40*3**(n-1)")j"},
      {"The first payment is $8. Each additional bonus payment triples the previous one. Write a function for "
       "payment number n: [ANS]",
       R"j("8*3**(n-1)")j"},
  });
}

// Dropping "the" or "a" leaves the first amount, the rule and the question in place, so these must
// decide like the full sentences: 25, 75, 225 for the first row. "n-th" with a hyphen has to match
// "nth". In "the previous prize's value" the extra noun names the same amount, as nothing is added
// to it or taken from it; the next test shows the same phrase with something added.
TEST(TriplingSequenceWordings, DecidesWithoutArticlesAndInFormalWords) {
  // "triples previous prize", "shall be", "the previous prize's value".
  expect_decided({
      {"In contest, first prize is $25 and every additional prize triples previous prize. Write function for "
       "n-th prize. [ANS]",
       R"j("25*3**(n-1)")j", {R"j("25*3**n")j", R"j("75*3**(n-1)")j"}},
      {"The first prize shall be $12, and each additional prize triples the preceding prize. Determine the function "
       "giving the nth prize. [ANS]",
       R"j("12*3**(n-1)")j", {R"j("12*3**n")j", R"j("36*3**(n-1)")j"}},
      {"The first prize is worth $18; each additional prize triples the previous prize's value. Write a function "
       "for the value of the nth prize. [ANS]",
       R"j("18*3**(n-1)")j", {R"j("18*3**n")j", R"j("54*3**(n-1)")j"}},
  });
}

// Adding $5 spoils the function however it is grouped: tripling 18 and then adding 5 gives 59, and
// tripling 23 gives 69, while the listed answer gives 54 for the second prize. "Previous two
// prizes" has no meaning for the second prize, which has only one before it, so the sequence
// cannot even be started from the facts told. Both rows otherwise match decided rows of the test
// before.
TEST(TriplingSequenceWordings, WithdrawsWhereThePreviousValueIsChanged) {
  // The previous prize's value changed before it triples.
  expect_withdrawn({
      {"The first prize is worth $18; each additional prize triples the previous prize's value plus $5. Write "
       "a function for the value of the nth prize. [ANS]",
       R"j("18*3**(n-1)")j"},
      {"In contest, first prize is $25 and every additional prize triples previous two prizes. Write function "
       "for n-th prize. [ANS]",
       R"j("25*3**(n-1)")j"},
  });
}

// "One" stands for a prize, so "each additional one triples the previous one" is the ordinary rule
// and gives 50, 150, 450. "Prize amount" and "in value" name what triples without changing it. In
// the last row the amount is the subject and the prizes come after "for", which turns the usual
// order round; the step is still one tripling per prize.
TEST(TriplingSequenceWordings, DecidesForEachAdditionalOneAndTheAmountTripling) {
  // "each additional one triples", "the previous prize amount", "in value",
  // "the amount triples for each additional prize".
  expect_decided({
      {"The first prize is $50, and each additional one triples the previous one. Write a function for the nth "
       "prize. [ANS]",
       R"j("50*3**(n-1)")j", {R"j("50*3**n")j", R"j("150*3**(n-1)")j"}},
      {"The first prize is $50 and each additional prize triples the previous prize amount. Write a function "
       "for the nth prize. [ANS]",
       R"j("50*3**(n-1)")j", {R"j("50*3**n")j", R"j("150*3**(n-1)")j"}},
      {"The first prize is $50 and each additional prize triples the previous prize in value. Write a function "
       "for the nth prize. [ANS]",
       R"j("50*3**(n-1)")j", {R"j("50*3**n")j", R"j("150*3**(n-1)")j"}},
      {"The first prize is $50 and the amount triples for each additional prize. Write a function for the nth "
       "prize. [ANS]",
       R"j("50*3**(n-1)")j", {R"j("50*3**n")j", R"j("150*3**(n-1)")j"}},
  });
}

// Tripling the first prize each time gives 50, 150, 150, so the listed answer is right for two
// prizes and wrong at the third, where it says 450. "After the third" leaves prizes 2 and 3
// without a rule. Taking off $1 makes the second prize 149. Each of these is a decided wording
// with a few words changed or added, so the reading has to account for the words after the rule as
// well.
TEST(TriplingSequenceWordings, WithdrawsWhereTheOneTripledOrTheStartChanges) {
  // The first one tripled, a later start, a change of the amount.
  expect_withdrawn({
      {"The first prize is $50, and each additional one triples the first one. Write a function for the nth "
       "prize. [ANS]",
       R"j("50*3**(n-1)")j"},
      {"The first prize is $50 and the amount triples for each additional prize after the third. Write a function "
       "for the nth prize. [ANS]",
       R"j("50*3**(n-1)")j"},
      {"The first prize is $50 and each additional prize triples the previous prize in value, minus $1. Write "
       "a function for the nth prize. [ANS]",
       R"j("50*3**(n-1)")j"},
  });
}

// The facts may come after the request, inside brackets or after "where", and the blank then ends
// the sentence. Order has no effect on the values: 5, 15, 45 in these rows. In the last row
// nothing says what the function is of, apart from the name P(n) beside the blank, so the prizes
// in the statement have to supply it.
TEST(TriplingSequenceWordings, DecidesForTheStatementInBracketsOrAfterWhereAndTheNamedBlank) {
  // "Function for the nth prize (first prize $5; ...): [ANS]", "..., where
  // ...: [ANS]", "Find the function, P(n) = [ANS]".
  expect_decided({
      {"Give a function for the nth prize, where the first prize is $5 and each additional prize triples the "
       "previous one: [ANS]",
       R"j("5*3**(n-1)")j", {R"j("5*3**n")j", R"j("15*3**(n-1)")j"}},
      {"Function for the nth prize (first prize $5; each additional prize triples the previous one): [ANS]",
       R"j("5*3**(n-1)")j", {R"j("5*3**n")j", R"j("15*3**(n-1)")j"}},
      {"The first prize is $5 and each additional prize triples the previous one. Find the function, P(n) = "
       "[ANS]",
       R"j("5*3**(n-1)")j", {R"j("5*3**n")j", R"j("15*3**(n-1)")j"}},
  });
}

// With P(n) and Q(n) both named, the blank belongs to Q(n), while the request was for P(n), and
// nothing says they are equal. In the second row "from the third" delays the rule: the second
// prize is then untold, so the listed 15 at n = 2 has no support. That row differs from a decided
// bracketed row of the test before by those few words.
TEST(TriplingSequenceWordings, WithdrawsWhereTwoFunctionsAreNamed) {
  // Two names for the function asked.
  expect_withdrawn({
      {"The first prize is $5 and each additional prize triples the previous one. Find the function P(n), Q(n) "
       "= [ANS]",
       R"j("5*3**(n-1)")j"},
      {"Function for the nth prize (first prize $5; each additional prize triples the previous one, from the "
       "third): [ANS]",
       R"j("5*3**(n-1)")j"},
  });
}

// The value and the prize are one amount here, so "the value of the first prize is $5" must count
// as telling the first prize. In the last row the statement counts winners while the question
// counts prizes. It decides because each winner has a prize, which makes the nth prize the one of
// the nth winner: 5, 15, 45.
TEST(TriplingSequenceWordings, DecidesForTheFirstPrizesValueAndAWinnerGettingIt) {
  // "The value of the first prize is ...", "The first prize's value is ...",
  // "The first winner gets a $5 prize".
  expect_decided({
      {"The value of the first prize is $5, and each additional prize triples the previous one. Write a function "
       "for the nth prize. [ANS]",
       R"j("5*3**(n-1)")j", {R"j("5*3**n")j", R"j("15*3**(n-1)")j"}},
      {"The first prize's value is $5, and each additional prize triples the previous one. Write a function "
       "for the nth prize. [ANS]",
       R"j("5*3**(n-1)")j", {R"j("5*3**n")j", R"j("15*3**(n-1)")j"}},
      {"The first winner gets a $5 prize, and each additional winner's prize triples the previous winner's prize. "
       "Write a function for the nth prize. [ANS]",
       R"j("5*3**(n-1)")j", {R"j("5*3**n")j", R"j("15*3**(n-1)")j"}},
  });
}

// A $5 bonus to the first winner does not tell that winner's prize, yet the prizes are what
// triple. An amount after tax is not the amount the prize was set at, and the rule does not say
// which of the two is tripled. A dollar value told as 5 coins mixes two units, so the number 5
// cannot be taken for either of them.
TEST(TriplingSequenceWordings, WithdrawsWhereTheFirstValueIsOfAnotherThing) {
  // Another reward, a value after tax, a dollar value of coins.
  expect_withdrawn({
      {"The first winner gets a $5 bonus, and each additional winner's prize triples the previous winner's prize. "
       "Write a function for the nth prize. [ANS]",
       R"j("5*3**(n-1)")j"},
      {"The first prize's size is $5 after tax, and each additional prize triples the previous one. Write a "
       "function for the nth prize. [ANS]",
       R"j("5*3**(n-1)")j"},
      {"The dollar value of the first prize is 5 coins, and each additional prize triples the previous one. "
       "Write a function for the nth prize. [ANS]",
       R"j("5*3**(n-1)")j"},
  });
}

// The number need not have its noun repeated: after "5 campers see a shooting star", "the number
// triples" means the campers, giving 5, 15, 45. The "bonus round" row pays a prize for the round,
// so "bonus" describes the round and is not a second reward. "Triples what she saved the week
// before" makes a person the subject, but the step is the same, 30 and then 90. Questions like
// "function for night n" name only the period, and the counted thing is taken from the statement.
TEST(TriplingSequenceWordings, DecidesOnACountToldFirstAGiversPromiseAndWhatWasSavedBefore) {
  // A count told before what it does ("23 people hear a rumour"), a giver's promise ("says she'll pay"),
  // the first without a preposition ("$12 the first week"), a thing done ("the first ticket drawn"), a
  // level's score, and each additional one tripling what someone saved the one before.
  expect_decided({
      {"Leo puts away $12 the first week, and each additional week the amount he puts away triples. What function "
       "gives the amount in week n? [ANS]",
       R"j("12*3**(n-1)")j", {R"j("12*3**n")j"}},
      {"On the first night 5 campers see a shooting star; on each additional night the number triples. Write a "
       "function for night n. [ANS]",
       R"j("5*3**(n-1)")j", {R"j("5*3**n")j"}},
      {"In the first hour 8 visitors arrive at the stall, and every additional hour the number triples. Find the "
       "function for hour n. [ANS]",
       R"j("8*3**(n-1)")j", {R"j("8*3**n")j"}},
      {"The first stage sends 6 messages, and each additional stage triples the number of messages sent. Write the "
       "function for the number of messages sent in stage n. [ANS]",
       R"j("6*3**(n-1)")j", {R"j("6*3**n")j"}},
      {"A quiz show pays $50 for the first question answered, and each additional question answered triples the "
       "previous amount. Write the function for the payout of the nth question. [ANS]",
       R"j("50*3**(n-1)")j", {R"j("50*3**n")j"}},
      {"A lottery gives $15 for the first ticket drawn, and each additional ticket drawn triples the previous "
       "amount. Write a function for the prize of the nth ticket. [ANS]",
       R"j("15*3**(n-1)")j", {R"j("15*3**n")j"}},
      {"In a puzzle app, the first level gives 20 stars and each additional level's score triples the previous "
       "level's score. Write the function for the stars at level n. [ANS]",
       R"j("20*3**(n-1)")j", {R"j("20*3**n")j"}},
      {"dad says he'll pay $2 for the first lawn and the pay triples for each additional lawn. function for lawn n? "
       "[ANS]",
       R"j("2*3**(n-1)")j", {R"j("2*3**n")j"}},
      {"A game show awards $25 for the first bonus round, and each additional round the prize triples. Write a "
       "function for the prize in round n. [ANS]",
       R"j("25*3**(n-1)")j", {R"j("25*3**n")j"}},
      {"Mia saves $30 in the first week. Each additional week she triples what she saved the week before. Write the "
       "function giving her savings in week n: [ANS]",
       R"j("30*3**(n-1)")j", {R"j("30*3**n")j"}},
      {"Tom earns $4 on the first day. Each additional day he triples what he earned the day before. Find a function "
       "for his earnings on day n. [ANS]",
       R"j("4*3**(n-1)")j", {R"j("4*3**n")j"}},
      {"grandma will give $3 for the first chore, and the pay triples for each additional chore. Write the function "
       "for chore n. [ANS]",
       R"j("3*3**(n-1)")j", {R"j("3*3**n")j"}},
  });
}

// Starting from the second week makes week n worth 12*3**(n-2), so the listed answer is three
// times too large. Tripling the amount of two weeks before leaves week 2 untold. After two
// questions the total payout is 50 + 150 = 200, not 150. With 2 stars beside 5 campers, "the
// number triples" has two numbers to choose from. When the brother's savings are tripled, the
// saver's own first $30 no longer fixes week 2. A cent question for $37 would start at 3700.
TEST(TriplingSequenceWordings, WithdrawsWhereTheCountTheThingCountedOrWhatIsTripledChanges) {
  // Beside those words: a second number, another thing counted or unit asked, a total, another person's
  // amount, or a thing done in the question that the statement did not count by.
  expect_withdrawn({
      {"Leo puts away $12 the first week, and each additional week the amount he puts away triples. What function "
       "gives the total in week n? [ANS]",
       R"j("12*3**(n-1)")j"},
      {"Leo puts away $12 the second week, and each additional week the amount he puts away triples. What function "
       "gives the amount in week n? [ANS]",
       R"j("12*3**(n-1)")j"},
      {"Leo puts away $12 the first week, and each additional week the amount he spends triples. What function gives "
       "the amount in week n? [ANS]",
       R"j("12*3**(n-1)")j"},
      {"Leo puts away $12 the first week, and each additional week the amount he puts away triples. What function "
       "gives the amount in month n? [ANS]",
       R"j("12*3**(n-1)")j"},
      {"On the first night 5 campers see 2 shooting stars; on each additional night the number triples. Write a "
       "function for night n. [ANS]",
       R"j("5*3**(n-1)")j"},
      {"In the first hour 8 visitors arrive at the stall, and every additional hour the number triples. Find the "
       "function for minute n. [ANS]",
       R"j("8*3**(n-1)")j"},
      {"In the first hour 8 visitors arrive at the stall, and every additional hour the number triples. Find the "
       "function for the number of visitors in hour n, in dollars. [ANS]",
       R"j("8*3**(n-1)")j"},
      {"In the first hour 8 visitors arrive at the stall every minute, and every additional hour the number triples. "
       "Find the function for hour n. [ANS]",
       R"j("8*3**(n-1)")j"},
      {"The first stage sends 6 messages, and each additional stage triples the number of messages sent. Write the "
       "function for the number of messages received in stage n. [ANS]",
       R"j("6*3**(n-1)")j"},
      {"A quiz show pays $50 for the first question answered, and each additional question answered triples the "
       "previous amount. Write the function for the total payout after n questions. [ANS]",
       R"j("50*3**(n-1)")j"},
      {"A lottery gives $15 for the first ticket drawn, and each additional ticket drawn triples the previous "
       "amount. Write a function for the prize of the nth ticket sold. [ANS]",
       R"j("15*3**(n-1)")j"},
      {"dad says he'll pay $2 for the first lawn and the pay triples for each additional lawn. function for the "
       "total pay after lawn n? [ANS]",
       R"j("2*3**(n-1)")j"},
      {"dad says he'll pay $2 for the first lawn and mom says she'll pay $3. the pay triples for each additional "
       "lawn. function for lawn n? [ANS]",
       R"j("2*3**(n-1)")j"},
      {"A game show awards $25 for the first bonus round, and each additional round the prize triples. Write a "
       "function for the prize in bonus round n. [ANS]",
       R"j("25*3**(n-1)")j"},
      {"Mia saves $30 in the first week. Each additional week she triples what she saved the week before. Write the "
       "function giving her total savings in week n: [ANS]",
       R"j("30*3**(n-1)")j"},
      {"Mia saves $30 in the first week. Each additional week she triples what her brother saved the week before. "
       "Write the function giving her savings in week n: [ANS]",
       R"j("30*3**(n-1)")j"},
      {"Mia saves $30 in the first week. Each additional week she triples what she saved two weeks before. Write the "
       "function giving her savings in week n: [ANS]",
       R"j("30*3**(n-1)")j"},
      {"Tom earns $4 on the first day. Each additional day he triples what he earned the day before. Find a function "
       "for his earnings on week n. [ANS]",
       R"j("4*3**(n-1)")j"},
      {"Tom earns $4 on the first day. Each additional day he triples what he spent the day before. Find a function "
       "for his earnings on day n. [ANS]",
       R"j("4*3**(n-1)")j"},
      {"grandma will give $3 for the first chore, and the pay triples for each additional chore after the fifth. "
       "Write the function for chore n. [ANS]",
       R"j("3*3**(n-1)")j"},
      {"On the first day 23 people hear a rumour and 4 more join; on each additional day the number triples. Write a "
       "function for day n. [ANS]",
       R"j("23*3**(n-1)")j"},
      {"In a puzzle app, the first level gives 20 stars and each additional level's score triples the previous "
       "level's score. Write the function for the stars at stage n. [ANS]",
       R"j("20*3**(n-1)")j"},
      {"In a puzzle app, the first level gives 20 stars and each additional level's bonus score triples the previous "
       "level's score. Write the function for the stars at level n. [ANS]",
       R"j("20*3**(n-1)")j"},
      {"A contest awards $37 for the first prize round, and each additional round the prize triples. Write a "
       "function for the prize in round n, in cents. [ANS]",
       R"j("37*3**(n-1)")j"},
  });
}

// The rule may borrow its subject: in "starts at $2 in the first week and triples" the jackpot
// does both, giving 2, 6, 18. A plan phrased as an order, "deposit $7", tells the first deposit as
// well as a sentence would. $0.50 must match 0.5 in the answer, since trailing zeros do not change
// the number. Several rows ask with the verb of the statement, such as sold or raised, and that
// shared verb ties the question to the first amount.
TEST(TriplingSequenceWordings, DecidesOnMoreWaysToTellTheFirstAndTheRule) {
  // A rule whose subject is the first's ("starts at $2 ... and triples with each additional week"), an
  // instruction ("deposit $7 the first month"), a mile counted, a gift, a score, the number sold.
  expect_decided({
      {"A charity walk raises $5 for the first mile, and for each additional mile the amount raised triples. Write a "
       "function for the amount raised for mile n. [ANS]",
       R"j("5*3**(n-1)")j", {R"j("5*3**n")j"}},
      {"The jackpot starts at $2 in the first week and triples with each additional week. Write a function for the "
       "jackpot in week n. [ANS]",
       R"j("2*3**(n-1)")j", {R"j("2*3**n")j"}},
      {"A savings plan: deposit $7 the first month; each additional month, the deposit triples. Write the function "
       "for the deposit in month n. [ANS]",
       R"j("7*3**(n-1)")j", {R"j("7*3**n")j"}},
      {"Write a function for the nth prize if the first prize is $9 and each additional prize triples. [ANS]",
       R"j("9*3**(n-1)")j", {R"j("9*3**n")j"}},
      {"Each additional prize triples the previous prize, and the first prize is $11. Write the function for the nth "
       "prize. [ANS]",
       R"j("11*3**(n-1)")j", {R"j("11*3**n")j"}},
      {"A bakery sells 6 cupcakes on the first day, and on each additional day the number sold triples. Find a "
       "function for the number sold on day n. [ANS]",
       R"j("6*3**(n-1)")j", {R"j("6*3**n")j"}},
      {"In a game, you score 5 points for the first target hit, and each additional target hit triples the previous "
       "score. Write the function for the score of the nth target. [ANS]",
       R"j("5*3**(n-1)")j", {R"j("5*3**n")j"}},
      {"Grandpa gives $4 on the first birthday and each additional birthday the gift triples. Write the function for "
       "the gift on birthday n. [ANS]",
       R"j("4*3**(n-1)")j", {R"j("4*3**n")j"}},
      {"A tree has 2 branches in the first year, and each additional year the number of branches triples. Write a "
       "function for the number of branches in year n. [ANS]",
       R"j("2*3**(n-1)")j", {R"j("2*3**n")j"}},
      {"The first stamp costs $0.50, and each additional stamp's price triples. Write a function for the price of "
       "stamp n. [ANS]",
       R"j("0.5*3**(n-1)")j", {R"j("0.5*3**n")j"}},
  });
}

// By month 2 the deposits add up to 7 + 21 = 28, where 7*3**(n-1) gives 21. A jackpot that triples
// with each winner says nothing of how it moves per week. Withdrawing $7 is not a first deposit of
// $7. The number left, the number sold by day n and the number of muffins are each another count
// than cupcakes sold on day n. A target missed earns no score by the rule, and a kilometre is not
// the mile that was paid for.
TEST(TriplingSequenceWordings, WithdrawsWhereTheseWaysChangeWhatIsCountedOrAsked) {
  // Beside those ways: a later start, another thing counted or asked, a total, another verb or object.
  expect_withdrawn({
      {"The jackpot starts at $2 in the first week and triples with each additional week after the third. Write a "
       "function for the jackpot in week n. [ANS]",
       R"j("2*3**(n-1)")j"},
      {"The jackpot starts at $2 in the first week and triples with each additional winner. Write a function for the "
       "jackpot in week n. [ANS]",
       R"j("2*3**(n-1)")j"},
      {"A savings plan: deposit $7 the first month; each additional month, the deposit triples. Write the function "
       "for the total deposited by month n. [ANS]",
       R"j("7*3**(n-1)")j"},
      {"A savings plan: withdraw $7 the first month; each additional month, the deposit triples. Write the function "
       "for the deposit in month n. [ANS]",
       R"j("7*3**(n-1)")j"},
      {"A bakery sells 6 cupcakes on the first day, and on each additional day the number sold triples. Find a "
       "function for the number left on day n. [ANS]",
       R"j("6*3**(n-1)")j"},
      {"A bakery sells 6 cupcakes on the first day, and on each additional day the number sold triples. Find a "
       "function for the number sold by day n. [ANS]",
       R"j("6*3**(n-1)")j"},
      {"A charity walk raises $5 for the first mile, and for each additional mile the amount raised triples. Write a "
       "function for the amount raised for kilometre n. [ANS]",
       R"j("5*3**(n-1)")j"},
      {"Grandpa gives $4 on the first birthday and each additional birthday the gift triples. Write the function for "
       "the gift on birthday n, in cents. [ANS]",
       R"j("4*3**(n-1)")j"},
      {"In a game, you score 5 points for the first target hit, and each additional target hit triples the previous "
       "score. Write the function for the score of the nth target missed. [ANS]",
       R"j("5*3**(n-1)")j"},
      {"In a game, you score 5 points for the first target hit, and each additional target hit triples the previous "
       "score. Write the function for the total score after n targets. [ANS]",
       R"j("5*3**(n-1)")j"},
      {"In a game, you score 5 points for the first target hit, and each additional target hit triples the previous "
       "score. Write the function for the score of the nth level. [ANS]",
       R"j("5*3**(n-1)")j"},
      {"A bakery sells 6 cupcakes on the first day, and on each additional day the number sold triples. Find a "
       "function for the number of muffins sold on day n. [ANS]",
       R"j("6*3**(n-1)")j"},
  });
}

// These rows tell the first amount and the rule in plain separate steps, split by a full stop, a
// semicolon or "and". "Suppose" in front of the first term is only a way of giving it, so the
// terms are 7, 21, 63. The last question asks "What is the function" instead of telling someone to
// write one, and it must be taken as the same request. The wrong answers are one step ahead, for
// instance 15*3**n, which gives 45 for the first payment.
TEST(TriplingSequenceWordings, DecidesOnACountSoldOnTheFirstDay) {
  // A count told after the first day, with what is done to it ("9 shirts are sold").
  expect_decided({
      {"The first payment is $15. Each additional payment triples the one before. Write a function for the nth "
       "payment. [ANS]",
       R"j("15*3**(n-1)")j", {R"j("15*3**n")j"}},
      {"Suppose the first term is 7 and each additional term triples the previous term. Write the function for the "
       "nth term. [ANS]",
       R"j("7*3**(n-1)")j", {R"j("7*3**n")j"}},
      {"A plant has 4 leaves in the first week. Each additional week the number of leaves triples. Give a function "
       "for the number of leaves in week n. [ANS]",
       R"j("4*3**(n-1)")j", {R"j("4*3**n")j"}},
      {"The first bonus is worth $50; every additional bonus triples the previous bonus. What is the function for "
       "the nth bonus? [ANS]",
       R"j("50*3**(n-1)")j", {R"j("50*3**n")j"}},
  });
}

// Changing the period changes the size as well as the name: with 9 shirts on day 1 and tripling
// each day, the first seven days add up to 9*(3**7-1)/2 = 9837, so 9*3**(n-1) cannot serve for
// week n. "Sold twice" leaves it open whether day 1 counts 9 or 18. Shirts returned have no first
// number at all. In each row the rule itself is untouched, so the change lies in the first count
// or in the question.
TEST(TriplingSequenceWordings, WithdrawsWhereTheCountSoldIsAskedOtherwise) {
  // Another thing done, a count told twice, another period asked.
  expect_withdrawn({
      {"On the first day 9 shirts are sold, and each additional day the number sold triples. Write a function for "
       "the number returned on day n. [ANS]",
       R"j("9*3**(n-1)")j"},
      {"On the first day 9 shirts are sold twice, and each additional day the number sold triples. Write a function "
       "for the number sold on day n. [ANS]",
       R"j("9*3**(n-1)")j"},
      {"On the first day 9 shirts are sold, and each additional day the number sold triples. Write a function for "
       "the number sold in week n. [ANS]",
       R"j("9*3**(n-1)")j"},
  });
}

// A label such as "Culture:" or "A gym challenge:" may take the place of a subject and verb, and
// the amount after it is still the first count: 12, 36, 108. Words like "she mows" or "cleared"
// say how the thing was counted without picking out some of the things. In the last row the
// question repeats "for clearing", the very doing the first prize was paid for; the test after
// this one swaps it for another doing.
TEST(TriplingSequenceWordings, DecidesOnACountTheFirstRoundReceivesAndARewardForWhatSomeoneDoes) {
  // A count told before the first round ("3 people receive it in the first round"), under a label
  // ("Culture: 12 bacteria in the first hour"), the first told with "for" before the giver, the number
  // who hear it, and a thing counted as someone does it ("the first lawn she mows").
  expect_decided({
      {"A rumour starts with 6 people on the first day, and each additional day the number who hear it triples. "
       "Write a function for day n. [ANS]",
       R"j("6*3**(n-1)")j", {R"j("6*3**n")j"}},
      {"A bacteria colony has 40 cells in the first hour; each additional hour the number of cells triples. Find the "
       "function for the number of cells in hour n. [ANS]",
       R"j("40*3**(n-1)")j", {R"j("40*3**n")j"}},
      {"In a chain email, 3 people receive it in the first round, and the number triples each additional round. "
       "Write the function for round n. [ANS]",
       R"j("3*3**(n-1)")j", {R"j("3*3**n")j"}},
      {"A video game gives 15 coins for clearing the first level, and each additional level cleared triples the "
       "coins. Write the function for the coins for level n. [ANS]",
       R"j("15*3**(n-1)")j", {R"j("15*3**n")j"}},
      {"The prize for the first round of a quiz is $10, and each additional round the prize triples. Write a "
       "function for the prize in round n. [ANS]",
       R"j("10*3**(n-1)")j", {R"j("10*3**n")j"}},
      {"For the first chore, Dad pays $2, and the pay triples with each additional chore. What function gives the "
       "pay for chore n? [ANS]",
       R"j("2*3**(n-1)")j", {R"j("2*3**n")j"}},
      {"A gym challenge: 10 push-ups on the first day, and each additional day the number of push-ups triples. Write "
       "a function for day n. [ANS]",
       R"j("10*3**(n-1)")j", {R"j("10*3**n")j"}},
      {"Culture: 12 bacteria in the first hour, number triples every additional hour. Function for hour n? [ANS]",
       R"j("12*3**(n-1)")j", {R"j("12*3**n")j"}},
      {"A contest gives $25 to the first winner, and each additional winner's prize triples. Write the function for "
       "the prize of winner n. [ANS]",
       R"j("25*3**(n-1)")j", {R"j("25*3**n")j"}},
      {"Zoe earns $6 for the first lawn she mows, and for each additional lawn her pay triples. Write a function for "
       "her pay for lawn n. [ANS]",
       R"j("6*3**(n-1)")j", {R"j("6*3**n")j"}},
      // The doing the first is paid for, asked again before "level n".
      {"A video game awards $6 for clearing the first level, and the prize triples for each additional level. Write "
       "a function for the prize for clearing level n. [ANS]",
       R"j("6*3**(n-1)")j", {R"j("6*3**n")j"}},
  });
}

// Tripling per two hours puts 36 at hour 3, where the listed 12*3**(n-1) gives 108. With $2 from
// one giver and $3 from another, "the pay" could be 2 or 5. Reaching level 2 may happen on
// clearing level 1, so a prize for reaching level n can be one step off the prize for clearing it.
// The last row has "clearing" in the question alone: the first prize was told for the level, and
// matching the two would take a guess.
TEST(TriplingSequenceWordings, WithdrawsWhereTheCountTheGiverOrWhatIsCountedChanges) {
  // Beside those words: another group counted, a total, a second giver, another period or thing.
  expect_withdrawn({
      {"A rumour starts with 6 people on the first day, and each additional day the number who forget it triples. "
       "Write a function for day n. [ANS]",
       R"j("6*3**(n-1)")j"},
      {"In a chain email, 3 people receive it in the first round, and the number triples each additional round. "
       "Write the function for the total after round n. [ANS]",
       R"j("3*3**(n-1)")j"},
      {"In a chain email, 3 people receive it twice in the first round, and the number triples each additional "
       "round. Write the function for round n. [ANS]",
       R"j("3*3**(n-1)")j"},
      {"For the first chore, Dad pays $2 and Mom pays $3, and the pay triples with each additional chore. What "
       "function gives the pay for chore n? [ANS]",
       R"j("2*3**(n-1)")j"},
      {"Culture: 12 bacteria in the first hour, number triples every additional hour. Function for minute n? [ANS]",
       R"j("12*3**(n-1)")j"},
      {"Culture: 12 bacteria in the first hour, number triples every additional two hours. Function for hour n? [ANS]",
       R"j("12*3**(n-1)")j"},
      {"Zoe earns $6 for the first lawn she mows, and for each additional lawn her pay triples. Write a function for "
       "her pay for hour n. [ANS]",
       R"j("6*3**(n-1)")j"},
      {"Zoe earns $6 for the first lawn she mows, and for each additional lawn her pay triples. Write a function for "
       "her total pay after lawn n. [ANS]",
       R"j("6*3**(n-1)")j"},
      {"Culture: 12 bacteria in the first hour, number triples every additional hour. Function for the number of "
       "viruses in hour n? [ANS]",
       R"j("12*3**(n-1)")j"},
      {"Culture: 12 bacteria die in the first hour, number triples every additional hour after the second. Function "
       "for hour n? [ANS]",
       R"j("12*3**(n-1)")j"},
      // A doing asked before "level n" that is not the one the first is paid for, or where none is.
      {"A video game awards $6 for clearing the first level, and the prize triples for each additional level. Write "
       "a function for the prize for reaching level n. [ANS]",
       R"j("6*3**(n-1)")j"},
      {"A video game awards $6 for the first level, and the prize triples for each additional level. Write a "
       "function for the prize for clearing level n. [ANS]",
       R"j("6*3**(n-1)")j"},
  });
}

// Here the request ends in "is" with no unit after it, so the amount is meant in the dollars
// already told: 5, 15, 45. The test that follows continues the same ending with "in cents", which
// is why the end of the sentence has to be read before a verdict is given.
TEST(TriplingSequenceWordings, DecidesOnHowMuchTheNthPrizeIs) {
  // The nth prize asked as how much it is.
  expect_decided({
      {"The first prize is $5 and each additional prize triples the previous prize. Write a function for how much "
       "the nth prize is. [ANS]",
       R"j("5*3**(n-1)")j", {R"j("5*3**n")j"}},
  });
}

// In cents the first prize is 500, a hundred times what the listed answer gives. The plural in
// "the first n prizes are" asks for them together: at n = 2 that is 5 + 15 = 20, while 5*3**(n-1)
// gives 15. Both rows share their facts and most of their question with the decided row just
// before.
TEST(TriplingSequenceWordings, WithdrawsWhereHowMuchIsAskedOfAnotherUnitOrOfSeveral) {
  // Another unit, or the first n prizes together.
  expect_withdrawn({
      {"The first prize is $5 and each additional prize triples the previous prize. Write a function for how much "
       "the nth prize is in cents. [ANS]",
       R"j("5*3**(n-1)")j"},
      {"The first prize is $5 and each additional prize triples the previous prize. Write a function for how much "
       "the first n prizes are. [ANS]",
       R"j("5*3**(n-1)")j"},
  });
}

// "Start at" and "starting with" fix the first prize itself and not a value before it, so $20
// belongs to n = 1 and the prizes run 20, 60, 180. Reading the start as n = 0 would make 20*3**n
// right, which is the answer listed here as wrong. In the second row the first prize is told in a
// phrase hung in front of the rule, with no verb "is".
TEST(TriplingSequenceWordings, DecidesOnPrizesThatStartAtTheFirst) {
  // Prizes that start at the first ("The prizes start at $20 for the first prize", "Starting with a
  // first prize of $20").
  expect_decided({
      {"The prizes start at $20 for the first prize, and each additional prize triples. Write a function for the nth "
       "prize. [ANS]",
       R"j("20*3**(n-1)")j", {R"j("20*3**n")j"}},
      {"Starting with a first prize of $20, each additional prize triples the previous one. Write a function for the "
       "nth prize. [ANS]",
       R"j("20*3**(n-1)")j", {R"j("20*3**n")j"}},
  });
}

// Taking $5 off after tripling gives 20, 55, 160, which leaves the listed function at the second
// prize. A told second prize of $40 contradicts the 60 that tripling from 20 would give, so the
// rule can hold from the third prize at the earliest. "After the third" also leaves prizes 2 and 3
// open. The opening words are those of the decided rows, so the opening alone must not settle the
// matter.
TEST(TriplingSequenceWordings, WithdrawsWherePrizesStartOtherwise) {
  // A later start, a second prize told, a sum after the rule.
  expect_withdrawn({
      {"The prizes start at $20 for the first prize, and each additional prize triples after the third. Write a "
       "function for the nth prize. [ANS]",
       R"j("20*3**(n-1)")j"},
      {"Starting with a first prize of $20, each additional prize triples the previous one, minus $5. Write a "
       "function for the nth prize. [ANS]",
       R"j("20*3**(n-1)")j"},
      {"Starting with a first prize of $20 and a second prize of $40, each additional prize triples the previous "
       "one. Write a function for the nth prize. [ANS]",
       R"j("20*3**(n-1)")j"},
  });
}

// The facts hang on "Given that" and the request follows after a comma in the same sentence, so
// the rule ends where "find" begins. The tripled thing is "the last", meaning the prize before,
// which gives 8, 24, 72.
TEST(TriplingSequenceWordings, DecidesAfterGivenBeforeTheFacts) {
  // The facts after "Given" ("Given that the first prize is $8 ...", "Given a coat now costs ...").
  expect_decided({
      {"Given that the first prize is $8 and each additional prize triples the last, find the function for the nth "
       "prize. [ANS]",
       R"j("8*3**(n-1)")j", {R"j("8*3**n")j"}},
  });
}

// The total of the first two prizes is 8 + 24 = 32, while 8*3**(n-1) gives 24. With "until the
// fifth" the rule carries the prizes to 8*3**4 = 648 at most, and what comes later is not told, so
// a function for every n cannot be checked. In both rows the "Given that" opening is intact and
// the change comes after it.
TEST(TriplingSequenceWordings, WithdrawsWhereTheGivenFactsOrTheQuestionChange) {
  // A sum or a later stop asked, a discount told, another year asked.
  expect_withdrawn({
      {"Given that the first prize is $8 and each additional prize triples the last, find the function for the total "
       "of the first n prizes. [ANS]",
       R"j("8*3**(n-1)")j"},
      {"Given that the first prize is $8 and each additional prize triples the last until the fifth, find the "
       "function for the nth prize. [ANS]",
       R"j("8*3**(n-1)")j"},
  });
}

// Free wording is allowed where a count or a deed is told, which makes it easy to let one word too
// many through. "Hear a rumour and tell it" counts two deeds. People who have heard it by day 2
// number 23 + 69 = 92, not the 69 of that day alone. The balance after two deposits of 7 and 21 is
// 28, not 21. Those who forget or who reply were given no first count, so tripling has nothing to
// start from.
TEST(TriplingSequenceWordings, WithdrawsWhereTheOpenWordsOfACountOrADeedSayMore) {
  // The open words a count or a deed may take ("23 people hear a rumour", "the first lawn she mows") beside
  // words that change what is counted or asked: a second deed, those who forget, a total, another measure.
  expect_withdrawn({
      {"On the first day 23 people hear a rumour and tell it; on each additional day the number triples. Write a "
       "function for day n. [ANS]",
       R"j("23*3**(n-1)")j"},
      {"On the first day 23 people hear a rumour; on each additional day the number who forget it triples. Write a "
       "function for day n. [ANS]",
       R"j("23*3**(n-1)")j"},
      {"On the first day 23 people hear a rumour; on each additional day the number triples. Write a function for "
       "the people who have heard it by day n. [ANS]",
       R"j("23*3**(n-1)")j"},
      {"On the first day 23 people hear a rumour at school; on each additional day the number triples. Write a "
       "function for day n. [ANS]",
       R"j("23*3**(n-1)")j"},
      {"In the first hour 8 visitors leave the stall, and every additional hour the number triples. Find the "
       "function for hour n. [ANS]",
       R"j("23*3**(n-1)")j"},
      {"Zoe earns $6 for the first lawn she mows, and for each additional lawn she mows her pay triples. Write a "
       "function for her pay for the lawn n. [ANS]",
       R"j("23*3**(n-1)")j"},
      {"Zoe earns $6 for the first lawn she mows twice, and for each additional lawn her pay triples. Write a "
       "function for her pay for lawn n. [ANS]",
       R"j("23*3**(n-1)")j"},
      {"deposit $7 the first month; each additional month, the deposit triples. Write the function for the balance "
       "in month n. [ANS]",
       R"j("23*3**(n-1)")j"},
      {"Mia saves $30 in the first week. Each additional week she triples what she spent the week before. Write the "
       "function giving her savings in week n: [ANS]",
       R"j("23*3**(n-1)")j"},
      {"Culture: 12 bacteria in the first hour, number triples every additional hour. Function for the total in hour "
       "n? [ANS]",
       R"j("23*3**(n-1)")j"},
      {"3 people receive it in the first round, and the number triples each additional round. Write the function for "
       "the number who reply in round n. [ANS]",
       R"j("23*3**(n-1)")j"},
  });
}

// "A bonus of $300" puts the reward before its amount, the reverse of "a $300 bonus"; both give
// 300 for year 1 and 900 for year 2. In the second row the plant is the giver and the seeds are
// what is counted, so n runs over seasons and the function starts at 4 seeds, not at one plant.
TEST(TriplingSequenceWordings, DecidesOnABonusOfAnAmountInTheFirstYearAndWhatAPlantProduces) {
  // A reward of an amount in the first period ("pays a bonus of $300 in the first year"), and a count
  // produced ("A plant produces 4 seeds in the first season").
  expect_decided({
      {"A company pays a bonus of $300 in the first year; each additional year the bonus triples. Find a function "
       "for the bonus in year n. [ANS]",
       R"j("300*3**(n-1)")j", {R"j("300*3**n")j"}},
      {"A plant produces 4 seeds in the first season, and each additional season the number of seeds triples. Write "
       "a function for the number of seeds in season n. [ANS]",
       R"j("4*3**(n-1)")j", {R"j("4*3**n")j"}},
  });
}

// The total bonus by year 2 is 300 + 900 = 1200, which no single year's function gives. A second
// year told as $500 contradicts the 900 that tripling needs. Growing 4 leaves and losing 1 leaves
// 3, so the first count could be 3 or 4. Plants are not seeds, and a season need not be a year, so
// neither question can borrow the first count told.
TEST(TriplingSequenceWordings, WithdrawsWhereTheBonusOrTheCountProducedChanges) {
  // A total, a second amount, another thing or period asked, a count lost.
  expect_withdrawn({
      {"A company pays a bonus of $300 in the first year; each additional year the bonus triples. Find a function "
       "for the total bonus by year n. [ANS]",
       R"j("4*3**(n-1)")j"},
      {"A company pays a bonus of $300 in the first year and $500 in the second; each additional year the bonus "
       "triples. Find a function for the bonus in year n. [ANS]",
       R"j("4*3**(n-1)")j"},
      {"A plant produces 4 seeds in the first season, and each additional season the number of seeds triples. Write "
       "a function for the number of plants in season n. [ANS]",
       R"j("4*3**(n-1)")j"},
      {"A plant produces 4 seeds in the first season, and each additional season the number of seeds triples. Write "
       "a function for the number of seeds in year n. [ANS]",
       R"j("4*3**(n-1)")j"},
      {"A plant grows 4 leaves and loses 1 in the first season, and each additional season the number of leaves "
       "triples. Write a function for season n. [ANS]",
       R"j("4*3**(n-1)")j"},
  });
}

// The receiver stands between the verb and the amount, and must not be taken for the thing counted
// or for the giver. "The amount" in the rule then points back to the $2, and n counts visits: 2,
// 6, 18.
TEST(TriplingSequenceWordings, DecidesOnAGiftToSomeoneAndTheAmountTripling) {
  // A giver's gift to someone ("grandma gives me $2"), and the amount tripling.
  expect_decided({
      {"grandma gives me $2 on the first visit and each additional visit the amount triples. function for visit n? "
       "[ANS]",
       R"j("2*3**(n-1)")j", {R"j("2*3**n")j"}},
  });
}

// With $3 for a sister beside the $2, "the amount" may be either gift or both, so the first value
// is unsettled. After two visits the total is 2 + 6 = 8, where 2*3**(n-1) gives 6. Visits are not
// said to happen once a week, so a function of the week cannot be drawn from a rule about visits.
TEST(TriplingSequenceWordings, WithdrawsWhereTheGiftOrTheAmountIsOfOthersOrAllTogether) {
  // A second gift, a total, another period asked.
  expect_withdrawn({
      {"grandma gives me $2 on the first visit and gives my sister $3, and each additional visit the amount triples. "
       "function for visit n? [ANS]",
       R"j("2*3**(n-1)")j"},
      {"grandma gives me $2 on the first visit and each additional visit the amount triples. function for the total "
       "after visit n? [ANS]",
       R"j("2*3**(n-1)")j"},
      {"grandma gives me $2 on the first visit and each additional visit the amount triples. function for week n? "
       "[ANS]",
       R"j("2*3**(n-1)")j"},
  });
}

// A period said of the reward ("each additional weekly bonus"), the
// reward tripling "on" or "during" each additional one, and a first term
// had ("A sequence has first term 6").
TEST(TriplingSequenceWordings, DecidesForAWeeklyRewardARewardTriplingOnEachDayAndAFirstTermHad) {
  // The adjective has to fit the period asked: "monthly deposit" goes with month n. The second
  // wrong answer swaps the first amount and the factor. For $15 it is 3*15**(n-1), which gives 3
  // at n = 1 but 45 at n = 2, the same as the right function, so a comparison made at n = 2 alone
  // would let it through. A swapped answer is a wrong one only when the first amount is not 3,
  // which matters when adding rows.
  expect_decided({
      {"Which function gives the deposit in month n? The first deposit is $15, and each additional monthly deposit "
       "triples the previous one. [ANS]",
       R"j("15*3**(n-1)")j", {R"("15*3**n")", R"j("3*15**(n-1)")j"}},
      {"Write a function f(n) for the reward on day n: on the first day a player earns $5, and the reward triples "
       "on every additional day. f(n) = [ANS]",
       R"j("5*3**(n-1)")j", {R"("5*3**n")", R"j("3*5**(n-1)")j"}},
      {"A sequence has first term 10, and each additional term triples the one before it. Give a function a(n) for "
       "the nth term: a(n) = [ANS]",
       R"j("10*3**(n-1)")j", {R"("10*3**n")", R"j("3*10**(n-1)")j"}},
      // What someone earns named again by the verb; a stall that is a stand.
      {"A lemonade stand earns $5 on the first day. On each additional day, the amount it earns triples. Write a "
       "function for the earnings on day n. [ANS]",
       R"j("5*3**(n-1)")j", {R"("5*3**n")"}},
      // A profit named with the amount earned, its period said of it.
      {"A small business earns $1.50 in profit during its first week. Its weekly profit triples each additional "
       "week. Write a function that models the profit in week n. [ANS]",
       R"j("1.5*3**(n-1)")j", {R"("1.5*3**n")"}},
  });
}

// The period of the reward other than the one asked by, a first value of
// another thing, or what is asked another function.
TEST(TriplingSequenceWordings, WithdrawsWhereThePeriodTheFirstValueOrTheAskedChanges) {
  // Biweekly and nightly bonuses step by another span than the week asked, so n would count the
  // wrong steps. Two first terms of 6 give 6, 6, 18, one place behind 6, 18, 54. The sum of two
  // terms from 6 is 24, not 18. The shop rows turn on the word profit: $1.50 taken in or earned is
  // money received, from which costs may come off, so it does not give the first profit. "My
  // profit" belongs to someone other than the business told of.
  expect_withdrawn({
      {"The first bonus is $12, and each additional weekly bonus triples the previous one. Write a function for the "
       "bonus in month n. [ANS]",
       R"j("12*3**(n-1)")j"},
      {"The first bonus is $12, and each additional biweekly bonus triples the previous one. Write a function for "
       "the bonus in week n. [ANS]",
       R"j("12*3**(n-1)")j"},
      {"The first bonus is $12, and each additional nightly bonus triples the previous one. Write a function for "
       "the bonus in week n. [ANS]",
       R"j("12*3**(n-1)")j"},
      {"On the first day a player earns $2, and the reward triples during every additional week. Write a function "
       "for the reward on day n. [ANS]",
       R"j("2*3**(n-1)")j"},
      {"On the first day a player earns $2, and the reward triples on every additional second day. Write a "
       "function for the reward on day n. [ANS]",
       R"j("2*3**(n-1)")j"},
      {"A sequence has first difference 6, and each additional term triples the previous term. Write a function "
       "for the nth term. [ANS]",
       R"j("6*3**(n-1)")j"},
      {"A sequence has first two terms 6, and each additional term triples the previous term. Write a function for "
       "the nth term. [ANS]",
       R"j("6*3**(n-1)")j"},
      {"A sequence has first term 6, and each additional term triples the previous term. Write a function for the "
       "sum of the first n terms. [ANS]",
       R"j("6*3**(n-1)")j"},
      {"A small business earns $1.50 in profit during its first week. Its monthly profit triples each additional "
       "week. Write a function for the profit in week n. [ANS]",
       R"j("1.5*3**(n-1)")j"},
      {"A small business saves $1.50 during its first week. Its profit triples each additional week. Write a "
       "function for the profit in week n. [ANS]",
       R"j("1.5*3**(n-1)")j"},
      {"A small business earns $1.50 in profit during its first week. Its profit triples each additional week. "
       "Write a function for the revenue in week n. [ANS]",
       R"j("1.5*3**(n-1)")j"},
      // What was taken in, earned or collected is not a profit, which only
      // the amount's own name tells.
      {"A shop takes in $1.50 in the first week, and its weekly profit triples each additional week. Write a "
       "function that models the profit in week n. [ANS]",
       R"j("1.5*3**(n-1)")j"},
      {"A shop collects $1.50 in the first week, and its weekly profit triples each additional week. Write a "
       "function that models the profit in week n. [ANS]",
       R"j("1.5*3**(n-1)")j"},
      {"A shop earns $1.50 in the first week, and its profit triples each additional week. Write a function for the "
       "profit in week n. [ANS]",
       R"j("1.5*3**(n-1)")j"},
      {"A shop has $1.50 in the first week, and its profit triples each additional week. Write a function for the "
       "profit in week n. [ANS]",
       R"j("1.5*3**(n-1)")j"},
      {"A shop donates $1.50 in profit during its first week. Its profit triples each additional week. Write a "
       "function for the profit in week n. [ANS]",
       R"j("1.5*3**(n-1)")j"},
      {"A small business earns $1.50 in profit during its first week. My weekly profit triples each additional "
       "week. Write a function for the profit in week n. [ANS]",
       R"j("1.5*3**(n-1)")j"},
      {"A small business earns $1.50 in profit during its first week. Its weekly profit triples each additional "
       "week. Write a function that models my profit in week n. [ANS]",
       R"j("1.5*3**(n-1)")j"},
      // The first period of an event that is one of several.
      {"Lena deposits $2.50 in the first week of the penultimate phase, and the deposit triples every additional "
       "week. Write a function that gives the amount deposited in week n. [ANS]",
       R"j("2.5*3**(n-1)")j"},
  });
}

// A count of things there is on the first floor, each next one tripling
// "the count of the floor below", and the nth asked "as a function of" n
// before it is named.
TEST(TriplingSequenceWordings, DecidesForACountThereIsTheFloorBelowAndTheNthAskedAsAFunctionFirst) {
  // Floors are counted upwards, so "the floor below" is the one before: 12, 36, 108. The words "as
  // a function of" may come before the thing asked, with the nth count named only afterwards, and
  // in the last row the whole request stands ahead of the facts. The swapped wrong answer
  // 3*12**(n-1) agrees with the right one at n = 2, where both give 36, and differs at n = 1,
  // where it gives 3.
  expect_decided({
      {"On the first floor of a display there are 12 cans; each additional floor triples the count of the floor "
       "below. Express, as a function of the floor number n, the number of cans on floor n: [ANS]",
       R"j("12*3**(n-1)")j", {R"j("12*3**n")j", R"j("3*12**(n-1)")j"}},
      {"There are 4 bacteria in the first hour, and each additional hour the number of bacteria triples. Write a "
       "function for the number of bacteria in hour n: [ANS]",
       R"j("4*3**(n-1)")j", {R"j("4*3**n")j", R"j("3*4**(n-1)")j"}},
      {"Write, as a function of n, the number of seats in row n: the first row has 6 seats and each additional row "
       "triples the one before it. [ANS]",
       R"j("6*3**(n-1)")j", {R"j("6*3**n")j", R"j("3*6**(n-1)")j"}},
  });
}

// The floor above, another thing counted or asked, another n, a sum, an
// amount with no thing named, or more than the first floor's count.
TEST(TriplingSequenceWordings, WithdrawsWhereTheCountTheFloorOrTheNthAskedChanges) {
  // Tripling the floor above ties floor 2 to floor 3, so the 12 cans on floor 1 no longer fix
  // anything higher. Floors 1 and 2 together hold 48, where 12*3**(n-1) gives 36. "12 more cans"
  // is more than some number that is not told. Six bacteria in each dish need the number of
  // dishes, and those in a corner may be a part of the whole. A function of m or of the day number
  // does not count the floor asked for.
  expect_withdrawn({
      {"On the first floor of a display there are 12 cans; each additional floor triples the count of the floor "
       "above. Express, as a function of the floor number n, the number of cans on floor n: [ANS]",
       R"j("12*3**(n-1)")j"},
      {"On the first floor of a display there are 12 cans; each additional floor triples the count of the floor "
       "below. Express, as a function of the day number n, the number of cans on floor n: [ANS]",
       R"j("12*3**(n-1)")j"},
      {"On the first floor of a display there are 12 cans; each additional shelf triples the count of the floor "
       "below. Express, as a function of the floor number n, the number of cans on floor n: [ANS]",
       R"j("12*3**(n-1)")j"},
      {"On the first floor of a display there are 12 cans; each additional floor triples the count of the floor "
       "below. Express, as a function of the floor number n, the number of boxes on floor n: [ANS]",
       R"j("12*3**(n-1)")j"},
      {"On the first floor of a display there are 12 cans; each additional floor triples the count of the floor "
       "below. Express, as a function of the floor number n, the total number of cans on floors 1 to n: [ANS]",
       R"j("12*3**(n-1)")j"},
      {"On the first floor of a display there are 12 cans; each additional floor triples the count of the floor "
       "below. Express, as a function of m, the number of cans on floor n: [ANS]",
       R"j("12*3**(n-1)")j"},
      {"There is $12 in the first envelope, and each additional envelope the fee triples. Write a function for the "
       "fee of envelope n. [ANS]",
       R"j("12*3**(n-1)")j"},
      // Where the things are may hold a part of them ("in the corner", "in a teaspoon").
      {"In the first hour there are 6 bacteria in each dish, and in each additional hour the number triples. Write a "
       "function for the number of bacteria in hour n. [ANS]",
       R"j("6*3**(n-1)")j"},
      {"In the first hour there are 6 bacteria in the corner, and in each additional hour the number triples. Write a "
       "function for the number of bacteria in hour n. [ANS]",
       R"j("6*3**(n-1)")j"},
      {"On the first two floors there are 12 cans; each additional floor triples the count of the floor below. "
       "Write a function for the number of cans on floor n. [ANS]",
       R"j("12*3**(n-1)")j"},
      {"There are 12 more cans on the first floor, and each additional floor triples the count of the floor below. "
       "Write a function for the number of cans on floor n. [ANS]",
       R"j("12*3**(n-1)")j"},
  });
}

// Other verbs for the first amount ("contains", "puts $2 in a box",
// "receives"), slips of agreement and a missing article ("In first week Tom
// save $4"), the first round's prize ("The prize in the first game"), the
// blank in a question asked first, and a terse note ("$20 first week; triples
// each additional week").
TEST(TriplingSequenceWordings, DecidesOnOtherVerbsForTheFirstAmountSlipsAndTerseNotes) {
  // Slips such as "the bakery sell" or "In first week" must not cost a learner the verdict,
  // because amount, period and rule are all there. In one row the blank stands in the middle,
  // before the "if" that gives the facts, so the text after it still has to be read. The terse
  // notes leave out the verb and the subject of "triples", and the label in front, Donations or
  // Tips, says what the amount is: 20, 60, 180.
  expect_decided({
      {"A tank contains 4 fish in the first week; in every additional week the count triples. Give a "
       "function for the count in week n: [ANS]",
       R"j("4*3**(n-1)")j", {R"j("4*3**n")j", R"j("3*4**(n-1)")j"}},
      {"A student puts $2 in a box in the first week, and in each additional week the amount put in triples. "
       "Find a function for the amount put in during week n. [ANS]",
       R"j("2*3**(n-1)")j", {R"j("2*3**n")j", R"j("3*2**(n-1)")j"}},
      {"A garden have 5 flowers in the first week, and the number of flowers triples every additional week. "
       "Give the function for week n: [ANS]",
       R"j("5*3**(n-1)")j", {R"j("5*3**n")j", R"j("3*5**(n-1)")j"}},
      {"A museum receives $40 in the first month, and the amount triples in each additional month. Write a "
       "function for the amount received in month n: [ANS]",
       R"j("40*3**(n-1)")j", {R"j("40*3**n")j", R"j("3*40**(n-1)")j"}},
      {"In first month the bakery sell 8 pies, and each additional month the number triples. Which function "
       "give the pies for month n? [ANS]",
       R"j("8*3**(n-1)")j", {R"j("8*3**n")j", R"j("3*8**(n-1)")j"}},
      {"In first week Tom save $4, after that each additional week his saving triples. Give function for "
       "week n: [ANS]",
       R"j("4*3**(n-1)")j", {R"j("4*3**n")j", R"j("3*4**(n-1)")j"}},
      {"The prize in the first game is $30; each additional game triples it. Find the function P(n) for the "
       "prize in game n. [ANS]",
       R"j("30*3**(n-1)")j", {R"j("30*3**n")j", R"j("3*30**(n-1)")j"}},
      {"The bonus in the first month is $15; each additional month triples it. Write the function for the "
       "bonus in month n. [ANS]",
       R"j("15*3**(n-1)")j", {R"j("15*3**n")j", R"j("3*15**(n-1)")j"}},
      {"Which function gives the number of members in week n, [ANS], if a club has 6 members the first week "
       "and the count triples each additional week?",
       R"j("6*3**(n-1)")j", {R"j("6*3**n")j", R"j("3*6**(n-1)")j"}},
      {"Donations: $20 first week; triples each additional week. function d(n) = [ANS]",
       R"j("20*3**(n-1)")j", {R"j("20*3**n")j", R"j("3*20**(n-1)")j"}},
      {"Tips: $7 first day; triples each additional day. function t(n) = [ANS]",
       R"j("7*3**(n-1)")j", {R"j("7*3**n")j", R"j("3*7**(n-1)")j"}},
  });
}

// Another amount than the verb told, another start, period or rule, a total
// or another n asked, or another thing counted.
TEST(TriplingSequenceWordings, WithdrawsWhereTheseVerbsAndNotesChangeTheAmountOrTheThingCounted) {
  // The words match those of the decided test, so single changes carry the rows. Doubling gives 5,
  // 10, 20, and the listed answer leaves it at n = 2 with 15. Asking for hour n+1 needs 5*3**n,
  // and round 2n needs 5*3**(2*n-1). "$5 in each jar" hides how many jars there are. In the note
  // about savings the words "for the total saved" come after the blank, so reading may not stop at
  // [ANS].
  expect_withdrawn({
      {"A shop receives $5 in the first week, and the cost triples in each additional week. Write a function "
       "for the amount received in week n. [ANS]",
       R"j("5*3**(n-1)")j"},
      {"A club receives 5 letters in the first month, and the fee triples in each additional month. Write a "
       "function for the fee in month n. [ANS]",
       R"j("5*3**(n-1)")j"},
      {"A savings plan puts $5 in a jar in the second week, and in each additional week the amount put in "
       "triples. Write a function for the amount put in during week n. [ANS]",
       R"j("5*3**(n-1)")j"},
      {"A savings plan puts $5 in a jar in the first week, and in each additional week the amount put in "
       "doubles. Write a function for the amount put in during week n. [ANS]",
       R"j("5*3**(n-1)")j"},
      {"A savings plan puts $5 in a jar in the first week, and in each additional week the amount put in "
       "triples. Write a function for the total amount put in during week n. [ANS]",
       R"j("5*3**(n-1)")j"},
      {"A savings plan puts $5 in a jar in the first week, and in each additional week the amount put in "
       "triples. Write a function for the amount put in during the first n weeks. [ANS]",
       R"j("5*3**(n-1)")j"},
      {"A savings plan puts $5 in each jar in the first week, and in each additional week the amount put in "
       "triples. Write a function for the amount put in during week n. [ANS]",
       R"j("5*3**(n-1)")j"},
      {"A bacterial culture contains 5 cells in the first hour of observation; in every additional hour the "
       "count triples. Give a function describing the count in hour n+1: [ANS]",
       R"j("5*3**(n-1)")j"},
      {"A bacterial culture contains 5 cells in the first hour of the second day; in every additional hour "
       "the count triples. Give a function describing the count in hour n: [ANS]",
       R"j("5*3**(n-1)")j"},
      {"A bacterial culture contains 5 cells in the first hour of observation; in every additional day the "
       "count triples. Give a function describing the count in hour n: [ANS]",
       R"j("5*3**(n-1)")j"},
      {"In first day the shop sell 5 cups, and each additional day the number triples. Which function give "
       "the plates for day n? [ANS]",
       R"j("5*3**(n-1)")j"},
      {"In first day the shop sell 5 cups, and each additional week the number triples. Which function give "
       "the cups for day n? [ANS]",
       R"j("5*3**(n-1)")j"},
      {"In first day the shop sell 5 cups, and each additional day the number triples. Which function give "
       "the cups for week n? [ANS]",
       R"j("5*3**(n-1)")j"},
      {"In first day the shop sell 5 cups, and each additional day the number triples. Which function give "
       "the total cups for day n? [ANS]",
       R"j("5*3**(n-1)")j"},
      {"The prize in the first round is $5; each additional round triples it. Find the function P(n) for the "
       "prize in round 2n. [ANS]",
       R"j("5*3**(n-1)")j"},
      {"The prize in the first round is $5; each additional round triples it. Find the function P(n) for the "
       "bonus in round n. [ANS]",
       R"j("5*3**(n-1)")j"},
      {"The prize in the second round is $5; each additional round triples it. Find the function P(n) for "
       "the prize in round n. [ANS]",
       R"j("5*3**(n-1)")j"},
      {"The prize in the first two rounds is $5; each additional round triples it. Find the function P(n) "
       "for the prize in round n. [ANS]",
       R"j("5*3**(n-1)")j"},
      {"Savings: $5 first month; doubles each additional month. function a(n) = [ANS]",
       R"j("5*3**(n-1)")j"},
      {"Savings: $5 first two months; triples each additional month. function a(n) = [ANS]",
       R"j("5*3**(n-1)")j"},
      {"Savings: $5 first month; triples each additional two months. function a(n) = [ANS]",
       R"j("5*3**(n-1)")j"},
      {"Savings: $5 first month; triples each additional month. function a(n) = [ANS] for the total saved",
       R"j("5*3**(n-1)")j"},
      {"Which function gives the number of followers in month n, [ANS], if an account has 5 followers the "
       "second month and the count triples each additional month?",
       R"j("5*3**(n-1)")j"},
      {"Which function gives the total number of followers in month n, [ANS], if an account has 5 followers "
       "the first month and the count triples each additional month?",
       R"j("5*3**(n-1)")j"},
      {"Which function gives the number of followers in month n, [ANS], if an account has 5 followers the "
       "first month and the count triples each additional week?",
       R"j("5*3**(n-1)")j"},
      {"A plant have 5 leaves in the first week, and the number of leaves triples every additional month. "
       "Give the function for week n: [ANS]",
       R"j("5*3**(n-1)")j"},
      {"A charity receives $5 in the first week, and the amount triples in each additional week. Write a "
       "function for the amount spent in week n: [ANS]",
       R"j("5*3**(n-1)")j"},
      {"A charity receives $5 in the first week, and the amount triples in each additional week. Write a "
       "function for the amount received in week n, in euros: [ANS]",
       R"j("5*3**(n-1)")j"},
  });
}

// The function named with its blank and asked "for this:" before the
// statement, a round or period numbered one ("if level one pays $25?"), the
// rule after a question mark, and "each additional level after the first".
TEST(TriplingSequenceWordings, DecidesForTheFunctionAskedForThisAndARoundNumberedOne) {
  // "After the first" adds nothing, since an additional round is already one after round one, so
  // $7 gives 7, 21, 63. This makes the phrase the exception among the later starts, which are
  // withdrawn elsewhere. The number one may be spelled out or written as 1. With the blank placed
  // before "for this:", the statement that follows holds every fact, and the function's name is
  // settled before a shelf or floor is mentioned.
  expect_decided({
      {"Write a function g(n) = [ANS] for this: the first shelf of a store has 5 boxes, and every additional "
       "shelf triples the number of boxes of the shelf before it.",
       R"j("5*3**(n-1)")j", {R"j("5*3**n")j", R"j("3*5**(n-1)")j"}},
      {"Find the function P(n) = [ANS] for the following: the first floor of a tower has 2 rooms, and every "
       "additional floor triples the number of rooms of the floor before it.",
       R"j("2*3**(n-1)")j", {R"j("2*3**n")j", R"j("3*2**(n-1)")j"}},
      {"Which function gives the reward on round n, if round one pays $7? The reward triples with each "
       "additional round after the first. [ANS]",
       R"j("7*3**(n-1)")j", {R"j("7*3**n")j", R"j("3*7**(n-1)")j"}},
      {"What function gives the bonus in week n, if week 1 pays $30? The bonus triples with every additional "
       "week after the first. [ANS]",
       R"j("30*3**(n-1)")j", {R"j("30*3**n")j", R"j("3*30**(n-1)")j"}},
  });
}

// Another round numbered, another start or rule, another thing counted or
// reward, a total, a question of the rule, or an amount more.
TEST(TriplingSequenceWordings, WithdrawsWhereTheseWaysNameAnotherRoundRuleOrThingCounted) {
  // "After the second" leaves round 2 without a rule, so one ordinal decides between this row and
  // a decided one. Paying for round two gives no amount for round one. Tripling the first shelf
  // each time gives 5, 15, 15, and doubling gives 5, 10, 20. "$7 more" compares with an untold
  // amount. When the rule is put as a question, "Is it true", it is no longer a fact to build on.
  expect_withdrawn({
      {"Write a function g(n) = [ANS] for this: the first shelf of a store has 5 boxes, and every additional "
       "shelf triples the number of boxes of the shelf after it.",
       R"j("5*3**(n-1)")j"},
      {"Write a function g(n) = [ANS] for this: the first shelf of a store has 5 boxes, and every additional "
       "shelf doubles the number of boxes of the shelf before it.",
       R"j("5*3**(n-1)")j"},
      {"Write a function g(n) = [ANS] for this: the second shelf of a store has 5 boxes, and every "
       "additional shelf triples the number of boxes of the shelf before it.",
       R"j("5*3**(n-1)")j"},
      {"Write a function g(n) = [ANS] for this and the total: the first shelf of a store has 5 boxes, and "
       "every additional shelf triples the number of boxes of the shelf before it.",
       R"j("5*3**(n-1)")j"},
      {"Write a function g(n) = [ANS] for this: the first shelf of a store has 5 boxes, and every additional "
       "shelf triples the number of boxes of the first shelf.",
       R"j("5*3**(n-1)")j"},
      {"Write a function g(n) = [ANS] for this: the first shelf of a store has 5 boxes, and every additional "
       "shelf triples the number of cans of the shelf before it.",
       R"j("5*3**(n-1)")j"},
      {"Which function gives the reward on round n, if round two pays $7? The reward triples with each "
       "additional round after the first. [ANS]",
       R"j("7*3**(n-1)")j"},
      {"Which function gives the reward on round n, if round one pays $7? The reward triples with each "
       "additional round after the second. [ANS]",
       R"j("7*3**(n-1)")j"},
      {"Which function gives the reward on round n, if round one pays $7? The fee triples with each "
       "additional round after the first. [ANS]",
       R"j("7*3**(n-1)")j"},
      {"Which function gives the reward on week n, if round one pays $7? The reward triples with each "
       "additional round after the first. [ANS]",
       R"j("7*3**(n-1)")j"},
      {"Which function gives the total reward on round n, if round one pays $7? The reward triples with each "
       "additional round after the first. [ANS]",
       R"j("7*3**(n-1)")j"},
      {"Which function gives the reward on round n, if round one pays $7? Is it true the reward triples with "
       "each additional round after the first? [ANS]",
       R"j("7*3**(n-1)")j"},
      {"Which function gives the reward on round n, if round 1 pays $7 more? The reward triples with each "
       "additional round after the first. [ANS]",
       R"j("7*3**(n-1)")j"},
  });
}

// The first period of an event named after it ("in the first month of the
// drive", "the first year of the study").
TEST(TriplingSequenceWordings, DecidesForTheFirstPeriodOfANamedEvent) {
  // The event tells when counting begins and leaves n as it was: month 1 is the drive's first
  // month, so the books run 6, 18, 54. "Of the drive" and "of the study" name a single event with
  // nothing to set it against another one, which is what the next test varies.
  expect_decided({
      {"A school has 6 books in the first month of the drive, and in each additional month the number of "
       "books triples. Write a function for the number of books in month n. [ANS]",
       R"j("6*3**(n-1)")j", {R"j("6*3**n")j", R"j("3*6**(n-1)")j"}},
      {"A pond contains 9 frogs in the first year of the study; in every additional year the count triples. "
       "Give a function for the count in year n: [ANS]",
       R"j("9*3**(n-1)")j", {R"j("9*3**n")j", R"j("3*9**(n-1)")j"}},
  });
}

// The first period of another event ("of the second drive", "of each drive",
// "of the two drives"), another period tripling, or the nth period of another
// span.
TEST(TriplingSequenceWordings, WithdrawsWhereThePeriodIsOfAnotherOrOfEachEvent) {
  // "Month n of the year" counts from January, while the rule counts from the start of the drive;
  // a drive that began in March would have its 6 books in month 3, where 6*3**(n-1) gives 54. A
  // second drive implies an earlier one that might be counted too. With two drives, or each of
  // several, 6 may be one drive's count or a shared one.
  expect_withdrawn({
      {"A school collects 6 books in the first month of the second drive, and in each additional month the "
       "number collected triples. Write a function for the number collected in month n. [ANS]",
       R"j("6*3**(n-1)")j"},
      {"A school collects 6 books in the first month of the drive, and in each additional week the number "
       "collected triples. Write a function for the number collected in month n. [ANS]",
       R"j("6*3**(n-1)")j"},
      {"A school collects 6 books in the first month of the drive, and in each additional month the number "
       "collected triples. Write a function for the number collected in month n of the year. [ANS]",
       R"j("6*3**(n-1)")j"},
      {"A school collects 6 books in the first month of each drive, and in each additional month the number "
       "collected triples. Write a function for the number collected in month n. [ANS]",
       R"j("6*3**(n-1)")j"},
      {"A school collects 6 books in the first month of the two drives, and in each additional month the "
       "number collected triples. Write a function for the number collected in month n. [ANS]",
       R"j("6*3**(n-1)")j"},
  });
}

// The first period of an event told before the giver ("On the first week of a
// challenge, a runner saves $5.").
TEST(TriplingSequenceWordings, DecidesOnTheFirstPeriodOfAnEventBeforeItsGiver) {
  // The period and its event come first, so the comma before the giver ends the event's name and
  // the amount belongs to the runner or the shop that follows. In the first row the rule says "the
  // amount saved", which repeats the verb of the $5 and keeps it one quantity: 5, 15, 45.
  expect_decided({
      {"On the first week of a challenge, a runner saves $5. On each additional week, the amount saved "
       "triples. Write a function for the amount saved in week n. [ANS]",
       R"j("5*3**(n-1)")j", {R"j("5*3**n")j", R"j("3*5**(n-1)")j"}},
      {"In the first month of the season, a shop sells 10 hats, and in each additional month the number of "
       "hats triples. Write a function for the number of hats in month n. [ANS]",
       R"j("10*3**(n-1)")j", {R"j("10*3**n")j", R"j("3*10**(n-1)")j"}},
  });
}

// The first period of another event or of each one, another period tripling,
// or another thing asked.
TEST(TriplingSequenceWordings, WithdrawsWhereThatPeriodIsOfAnotherOrEachEvent) {
  // Moving "of a challenge" to the front must not loosen what an event may be: the second
  // challenge and each challenge are withdrawn here as they are when the event stands at the end.
  // Tripling per month says nothing of the weeks within it, so week 2 has no value. Caps are not
  // the hats whose first count was told.
  expect_withdrawn({
      {"On the first week of the second challenge, a runner saves $5. On each additional week, the amount "
       "saved triples. Write a function for the amount saved in week n. [ANS]",
       R"j("5*3**(n-1)")j"},
      {"On the first week of each challenge, a runner saves $5. On each additional week, the amount saved "
       "triples. Write a function for the amount saved in week n. [ANS]",
       R"j("5*3**(n-1)")j"},
      {"On the first week of a challenge, a runner saves $5. On each additional month, the amount saved "
       "triples. Write a function for the amount saved in week n. [ANS]",
       R"j("5*3**(n-1)")j"},
      {"In the first month of the season, a shop sells 10 hats, and in each additional month the number of "
       "hats triples. Write a function for the number of caps in month n. [ANS]",
       R"j("10*3**(n-1)")j"},
  });
}

// The things counted named again in the rule ("5 customers ... the customers
// triples"), one head noun wherever they are named.
TEST(TriplingSequenceWordings, DecidesWhereTheThingsCountedAreNamedAgainInTheRule) {
  // The rule names the customers themselves instead of "the number of customers", and the sense is
  // still their count: 5, 15, 45. It is the same noun in the first count, the rule and the
  // question that makes this certain. A plural subject with "triples" is a slip of agreement that
  // must not matter.
  expect_decided({
      {"In first week, a shop has 5 customers, and every additional week the customers triples. Which "
       "function give the customers in week n? [ANS]",
       R"j("5*3**(n-1)")j", {R"j("5*3**n")j", R"j("3*5**(n-1)")j"}},
      {"A channel has 7 subscribers in the first month, and each additional month the subscribers triples. "
       "Write a function for the subscribers in month n. [ANS]",
       R"j("7*3**(n-1)")j", {R"j("7*3**n")j", R"j("3*7**(n-1)")j"}},
  });
}

// Other things named in the rule or the question, a word before them that
// says which, a total, another rule.
TEST(TriplingSequenceWordings, WithdrawsWhereTheRuleNamesOtherThingsOrATotal) {
  // One changed noun breaks the chain from first count to rule to question: if the visitors
  // triple, the customers are left without a rule, and if the visitors are asked, they have no
  // first count. Tripling twice multiplies by 9, so week 2 would have 45 customers and not 15. New
  // customers and lost subscribers are parts of a count, and their first numbers are not told.
  expect_withdrawn({
      {"In first week, a shop has 5 customers, and every additional week the visitors triples. Which "
       "function give the customers in week n? [ANS]",
       R"j("5*3**(n-1)")j"},
      {"In first week, a shop has 5 customers, and every additional week the customers triples. Which "
       "function give the visitors in week n? [ANS]",
       R"j("5*3**(n-1)")j"},
      {"In first week, a shop has 5 customers, and every additional week the new customers triples. Which "
       "function give the customers in week n? [ANS]",
       R"j("5*3**(n-1)")j"},
      {"In first week, a shop has 5 customers, and every additional week the customers doubles. Which "
       "function give the customers in week n? [ANS]",
       R"j("5*3**(n-1)")j"},
      {"In first week, a shop has 5 customers, and every additional week the total triples. Which function "
       "give the customers in week n? [ANS]",
       R"j("5*3**(n-1)")j"},
      {"In first week, a shop has 5 customers, and every additional week the customers triples twice. Which "
       "function give the customers in week n? [ANS]",
       R"j("5*3**(n-1)")j"},
      {"A channel has 7 subscribers in the first month, and each additional month the subscribers triples. "
       "Write a function for the total subscribers in month n. [ANS]",
       R"j("7*3**(n-1)")j"},
      {"A channel has 7 subscribers in the first month, and each additional month the subscribers lost "
       "triples. Write a function for the subscribers in month n. [ANS]",
       R"j("7*3**(n-1)")j"},
  });
}

// The rule after "then", what someone does as the amount ("Sam reads 8
// pages"), and a first period's amount as a field ("first day: $6").
TEST(TriplingSequenceWordings, DecidesOnThenOnWhatIsDoneAndOnAPeriodField) {
  // "Then" joins the rule to the first day without delaying it, so day 2 already has 30 views. In
  // "it triples" the pronoun has to reach back to the pages read, the one amount told. In the
  // field "first day: $6" there is neither verb nor reward name, and "the amount" in the next
  // sentence can mean nothing but those 6 dollars.
  expect_decided({
      {"In the first day a video have 10 views, then every additional day the views triples. Write the function for "
       "day n: [ANS]",
       R"j("10*3**(n-1)")j", {R"j("10*3**n")j", R"j("3*10**(n-1)")j"}},
      {"In first week Sam reads 8 pages and each additional week it triples. Which function gives the pages in week "
       "n? [ANS]",
       R"j("8*3**(n-1)")j", {R"j("8*3**n")j", R"j("3*8**(n-1)")j"}},
      {"first day: $6. each additional day the amount triples. function of day n = [ANS]",
       R"j("6*3**(n-1)")j", {R"j("6*3**n")j", R"j("3*6**(n-1)")j"}},
  });
}

// A start later than "then" says, more done than the amount, another period
// or reward, or a population (of what is counted, or of what holds it: a
// town's, whose houses were counted).
TEST(TriplingSequenceWordings, WithdrawsWhereThenTheDoingThePeriodOrThePopulationChanges) {
  // "From the fifth day" leaves days 2 to 4 untold, although the word "then" before it is the one
  // decided above. Eight pages read twice may count as 8 or 16. A cost has no first value where
  // pages were read. New houses in a town do not give the town's population, and a population of
  // viruses is not the 20 cells counted, so in both cases the number 20 belongs to something else.
  expect_withdrawn({
      {"In the first day a video have 10 views, then from the fifth day every additional day the views triples. "
       "Write the function for day n: [ANS]",
       R"j("10*3**(n-1)")j"},
      {"In first week Sam reads 8 pages twice and each additional week it triples. Which function gives the pages "
       "in week n? [ANS]",
       R"j("8*3**(n-1)")j"},
      {"In first week Sam reads 8 pages and each additional week the cost triples. Which function gives the cost "
       "in week n? [ANS]",
       R"j("8*3**(n-1)")j"},
      {"In first week Sam reads 8 pages and each additional week it triples. Which function gives the pages in week "
       "n in total? [ANS]",
       R"j("8*3**(n-1)")j"},
      {"first day: $6. each additional week the amount triples. function of day n = [ANS]",
       R"j("6*3**(n-1)")j"},
      {"first day: $6. each additional day the amount triples. function of week n = [ANS]",
       R"j("6*3**(n-1)")j"},
      {"A bacterial culture contains 20 cells in the first hour of observation; during each additional hour the "
       "population of viruses triples. Express the population in the n-th hour as a function of n. [ANS]",
       R"j("20*3**(n-1)")j"},
      {"A town has 20 new houses in the first year; during each additional year the population triples. Express "
       "the population in the n-th year as a function of n. [ANS]",
       R"j("20*3**(n-1)")j"},
  });
}

// The rewards said to follow: "A sequence of deposits is defined as
// follows:", "The bonuses are given as follows:".
TEST(TriplingSequenceWordings, DecidesWhereTheRewardsAreSaidToFollow) {
  // The opening sentence announces the rewards and carries no number, so it may be passed over
  // once its noun agrees with the rule: deposits with deposit, bonuses with bonus. The wrong
  // answers are of different kinds. 21*3**(n-1) is one step ahead of a first deposit of 7, and
  // 3*20**(n-1) swaps the first bonus with the factor and gives 3 in place of 20 at n = 1.
  expect_decided({
      {"A sequence of deposits is defined as follows: the first deposit is $7, and each additional deposit triples "
       "the one before it. Find a function a(n) giving the n-th deposit. a(n) = [ANS]",
       R"j("7*3**(n-1)")j", {R"j("7*3**n")j", R"j("21*3**(n-1)")j"}},
      {"The bonuses are given as follows: the first bonus is $20 and each additional bonus triples the previous "
       "bonus. Find a function for the nth bonus. [ANS]",
       R"j("20*3**(n-1)")j", {R"j("20*3**n")j", R"j("3*20**(n-1)")j"}},
  });
}

// Other rewards than those that follow, a rule said otherwise, or a part
// of the sequence only.
TEST(TriplingSequenceWordings, WithdrawsWhereWhatFollowsIsOtherOrSaidOtherwise) {
  // The announcing sentence is skipped only while it says nothing more. Prizes announced and
  // deposits described may be two sequences. "Recursively" could call for a rule in terms of the
  // previous deposit in place of a formula in n. "Except for the last" takes one deposit out of
  // the rule, and "in euros" clashes with the dollar sign on the first bonus, so each one adds a
  // fact that 7*3**(n-1) or 20*3**(n-1) ignores.
  expect_withdrawn({
      {"A sequence of prizes is defined as follows: the first deposit is $7, and each additional deposit triples "
       "the one before it. Find a function a(n) giving the n-th deposit. a(n) = [ANS]",
       R"j("7*3**(n-1)")j"},
      {"A sequence of deposits is defined recursively as follows: the first deposit is $7, and each additional "
       "deposit triples the one before it. Find a function a(n) giving the n-th deposit. a(n) = [ANS]",
       R"j("7*3**(n-1)")j"},
      {"A sequence of deposits after the first year is defined as follows: the first deposit is $7, and each "
       "additional deposit triples the one before it. Find a function a(n) giving the n-th deposit. a(n) = [ANS]",
       R"j("7*3**(n-1)")j"},
      {"A sequence of deposits is defined as follows, except for the last: the first deposit is $7, and each "
       "additional deposit triples the one before it. Find a function a(n) giving the n-th deposit. a(n) = [ANS]",
       R"j("7*3**(n-1)")j"},
      {"The bonuses are given as follows in euros: the first bonus is $20 and each additional bonus triples the "
       "previous bonus. Find a function for the nth bonus. [ANS]",
       R"j("20*3**(n-1)")j"},
  });
}

// The things counted done in other words: "each additional customer
// referred", "the first friend invited", "each additional member recruited".
TEST(TriplingSequenceWordings, DecidesOnOtherWordsForTheThingCountedDone) {
  // The verb after the noun, referred or invited, describes the counted thing in the first amount
  // and in the rule alike, so it adds no condition that sets some customers apart. The question
  // may then drop it and ask for the nth customer. The values follow as 2, 6, 18 for the payout
  // and 4, 12, 36 for the reward.
  expect_decided({
      {"A shop pays $2 for the first customer referred, and each additional customer referred triples the payout. "
       "Write a function for the payout for the nth customer. [ANS]",
       R"j("2*3**(n-1)")j", {R"j("2*3**n")j", R"j("6*3**(n-1)")j"}},
      {"A gym gives a $4 reward for the first friend invited, and each additional friend invited triples the "
       "reward. Find a function for the reward for the nth friend. [ANS]",
       R"j("4*3**(n-1)")j", {R"j("4*3**n")j", R"j("12*3**(n-1)")j"}},
  });
}

// Done by someone else, done more than once, or other things done.
TEST(TriplingSequenceWordings, WithdrawsWhereTheThingCountedIsDoneOtherwise) {
  // "Referred by a friend" covers some customers and leaves the others without a payout rule.
  // "Referred twice" may mean two referrals per step, so the count of steps is unclear. The nth
  // friend after the tenth is friend n + 10, whose reward would be 4*3**(n+9), far from the listed
  // 4*3**(n-1). A member invited need not be a friend.
  expect_withdrawn({
      {"A shop pays $2 for the first customer referred, and each additional customer referred by a friend triples "
       "the payout. Write a function for the payout for the nth customer. [ANS]",
       R"j("2*3**(n-1)")j"},
      {"A shop pays $2 for the first customer referred, and each additional customer referred twice triples the "
       "payout. Write a function for the payout for the nth customer. [ANS]",
       R"j("2*3**(n-1)")j"},
      {"A gym gives a $4 reward for the first friend invited, and each additional member invited triples the "
       "reward. Find a function for the reward for the nth friend. [ANS]",
       R"j("4*3**(n-1)")j"},
      {"A gym gives a $4 reward for the first friend invited, and each additional friend invited triples the "
       "reward. Find a function for the reward for the nth friend invited after the tenth. [ANS]",
       R"j("4*3**(n-1)")j"},
  });
}

// A first period named without "in": "The first week Leo earns $9".
TEST(TriplingSequenceWordings, DecidesOnAFirstPeriodNamedWithoutIn) {
  // With "in" left out, the period stands directly against the person's name, and the two must be
  // told apart: week 1 is the period and the one who earns is the giver. "His earnings" then names
  // the $9 by its verb, giving 9, 27, 81. The second row drops the article as well and has no
  // comma before the rule.
  expect_decided({
      {"The first week Leo earns $9, and each additional week his earnings triples. Write a function for his "
       "earnings in week n. [ANS]",
       R"j("9*3**(n-1)")j", {R"j("9*3**n")j", R"j("27*3**(n-1)")j"}},
      {"First month Ana saves $6 and each additional month her savings triples. Find a function for her savings in "
       "month n. [ANS]",
       R"j("6*3**(n-1)")j", {R"j("6*3**n")j", R"j("18*3**(n-1)")j"}},
  });
}

// More than one period, a period after another time, or more than the
// amount.
TEST(TriplingSequenceWordings, WithdrawsWhereTheFirstPeriodWithoutInSaysMore) {
  // If $9 covers the first two weeks, week 2 is not 27, and one week's share is not told. The
  // first week after the holiday may not be week 1 of the count. "Twice" makes the first amount 9
  // or 18. Tripling per month leaves the weeks inside a month without values. In each row the
  // extra words sit right beside the first amount or the period.
  expect_withdrawn({
      {"The first two weeks Leo earns $9, and each additional week his earnings triples. Write a function for his "
       "earnings in week n. [ANS]",
       R"j("9*3**(n-1)")j"},
      {"The first week after the holiday Leo earns $9, and each additional week his earnings triples. Write a "
       "function for his earnings in week n. [ANS]",
       R"j("9*3**(n-1)")j"},
      {"The first week Leo earns $9 twice, and each additional week his earnings triples. Write a function for his "
       "earnings in week n. [ANS]",
       R"j("9*3**(n-1)")j"},
      {"The first week Leo earns $9, and each additional month his earnings triples. Write a function for his "
       "earnings in week n. [ANS]",
       R"j("9*3**(n-1)")j"},
  });
}

// "the reward n" asked, and "get" for "gets".
TEST(TriplingSequenceWordings, DecidesOnTheRewardNAndOnGetForGets) {
  // "The reward n" puts an article before a numbered reward, and it still means reward number n,
  // so the values are 4, 12, 36. The second row ends with "a function for week n", which names no
  // quantity; the orders, told first and tripled in the rule, are what is meant.
  expect_decided({
      {"The first reward is $4 and each additional reward triples the previous reward. Find the function for the "
       "reward n. [ANS]",
       R"j("4*3**(n-1)")j", {R"j("4*3**n")j", R"j("12*3**(n-1)")j"}},
      {"In the first week a shop get 7 orders and each additional week the orders triples. Write a function for "
       "week n. [ANS]",
       R"j("7*3**(n-1)")j", {R"j("7*3**n")j", R"j("21*3**(n-1)")j"}},
  });
}

// Another reward asked than the nth, or more than the amount got.
TEST(TriplingSequenceWordings, WithdrawsWhereTheRewardAskedOrWhatIsGotChanges) {
  // The first three rows list the function that the changed statement really calls for: reward n +
  // 1 is 4*3**n, reward 2n is 4*3**(2*n-1), and 7 orders twice make 14*3**(n-1). Even these get no
  // verdict, which shows that the family leaves such wording alone rather than working out the
  // changed function. The last row has refunds beside the orders, so two numbers compete for the
  // first count.
  expect_withdrawn({
      {"The first reward is $4 and each additional reward triples the previous reward. Find the function for the "
       "reward n + 1. [ANS]",
       R"j("4*3**n")j"},
      {"The first reward is $4 and each additional reward triples the previous reward. Find the function for the "
       "reward 2n. [ANS]",
       R"j("4*3**(2*n-1)")j"},
      {"In the first week a shop get 7 orders twice and each additional week the orders triples. Write a function "
       "for week n. [ANS]",
       R"j("14*3**(n-1)")j"},
      {"In the first week a shop get 7 orders and 2 refunds and each additional week the orders triples. Write a "
       "function for week n. [ANS]",
       R"j("7*3**(n-1)")j"},
  });
}

// The first named after a heading that names the rewards: "Prizes: the
// first is $11, ...".
TEST(TriplingSequenceWordings, DecidesOnTheFirstNamedAfterAHeadingOfTheRewards) {
  // "The first" has no noun of its own, and the heading "Prizes:" supplies it. That is sound
  // because the rule and the question speak of prizes too, so the prizes run 11, 33, 99.
  expect_decided({
      {"Prizes: the first is $11, and each additional prize triples the previous one. Function for the nth prize: "
       "[ANS]",
       R"j("11*3**(n-1)")j", {R"j("11*3**n")j", R"j("33*3**(n-1)")j"}},
  });
}

// Another reward in the rule than the heading names, more than one first,
// or more than one of each.
TEST(TriplingSequenceWordings, WithdrawsWhereTheHeadingAndTheRuleNameOtherRewards) {
  // A heading of prizes followed by a rule about bonuses leaves "the first" hanging between two
  // rewards. If the first two prizes are both $11, the third could be 33, where 11*3**(n-1) gives
  // 99. "$11 each" says that there is more than one first prize, so it is unclear which of them
  // prize 2 is counted from.
  expect_withdrawn({
      {"Prizes: the first is $11, and each additional bonus triples the previous one. Function for the nth bonus: "
       "[ANS]",
       R"j("11*3**(n-1)")j"},
      {"Prizes: the first two are $11, and each additional prize triples the previous one. Function for the nth "
       "prize: [ANS]",
       R"j("11*3**(n-1)")j"},
      {"Prizes: the first is $11 each, and each additional prize triples the previous one. Function for the nth "
       "prize: [ANS]",
       R"j("11*3**(n-1)")j"},
  });
}

// The first period named, then its reward: "In the first round, the prize
// is $10".
TEST(TriplingSequenceWordings, DecidesOnTheFirstPeriodNamedBeforeItsReward) {
  // The round is set first and the reward takes its amount after it, so n counts rounds while the
  // dollars belong to the prize: 10, 30, 90. The rule may repeat that order, round before prize,
  // and the two sentences are matched part by part. In the second row "the bonus" has to be the
  // same reward in the facts, the rule and the question.
  expect_decided({
      {"In the first round, the prize is $10. Each additional round, the prize triples. Write a function for the "
       "prize in round n. [ANS]",
       R"j("10*3**(n-1)")j", {R"j("10*3**n")j", R"j("30*3**(n-1)")j"}},
      {"For the first level the bonus is $7; each additional level the bonus triples. Find the function for the "
       "bonus at level n. [ANS]",
       R"j("7*3**(n-1)")j", {R"j("7*3**n")j", R"j("21*3**(n-1)")j"}},
  });
}

// Another prize of the period, more periods, a share of the prize, or
// another reward in the rule.
TEST(TriplingSequenceWordings, WithdrawsWhereThePeriodOrItsRewardIsAnother) {
  // A second prize within round 1 is another prize than the one that triples. "$10 per player"
  // needs the number of players before a round's prize is known. When two rounds share $10, round
  // 2 is not 30. A prize in the facts and a bonus in the rule leave the bonus without a first
  // value, although the question about it is clear.
  expect_withdrawn({
      {"In the first round, the second prize is $10. Each additional round, the prize triples. Write a function for "
       "the prize in round n. [ANS]",
       R"j("10*3**(n-1)")j"},
      {"In the first two rounds, the prize is $10. Each additional round, the prize triples. Write a function for "
       "the prize in round n. [ANS]",
       R"j("10*3**(n-1)")j"},
      {"In the first round, the prize is $10 per player. Each additional round, the prize triples. Write a function "
       "for the prize in round n. [ANS]",
       R"j("10*3**(n-1)")j"},
      {"In the first round, the prize is $10. Each additional round, the bonus triples. Write a function for the "
       "bonus in round n. [ANS]",
       R"j("10*3**(n-1)")j"},
  });
}

// The event set before the statement: "There is a contest where ...",
// "Consider a game in which ...".
TEST(TriplingSequenceWordings, DecidesOnTheEventSetBeforeTheStatement) {
  // The opening clause only sets the scene, so what follows "where" or "in which" is read as an
  // ordinary statement: 5, 15, 45 and 2, 6, 18. The clause holds no number and no condition. The
  // second row also names the reward late, as "the pay" in the rule, taken from the verb "pays".
  expect_decided({
      {"There is a contest where the first prize is $5 and each additional prize triples the previous prize. Write a "
       "function for the nth prize. [ANS]",
       R"j("5*3**(n-1)")j", {R"j("5*3**n")j", R"j("15*3**(n-1)")j"}},
      {"Consider a game in which the first level pays $2 and each additional level triples the pay. Write a function "
       "for the pay at level n. [ANS]",
       R"j("2*3**(n-1)")j", {R"j("2*3**n")j", R"j("6*3**(n-1)")j"}},
  });
}

// Two events, a condition in the event, or a change after the rule.
TEST(TriplingSequenceWordings, WithdrawsWhereTheEventSetBeforeSaysMore) {
  // Half of the first prize is $5, so the first prize is 10 and the row lists 10*3**(n-1); even
  // this function gets no verdict, because the step from 5 to 10 is left to other judgement. Level
  // 5 would pay 2*3**4 = 162 by the rule but pays nothing, so no plain tripling function fits. Two
  // contests, or a prize for each team, leave open whose nth prize is asked.
  expect_withdrawn({
      {"There are two contests where the first prize is $5 and each additional prize triples the previous prize. "
       "Write a function for the nth prize. [ANS]",
       R"j("5*3**(n-1)")j"},
      {"There is a contest where, for each team, the first prize is $5 and each additional prize triples the "
       "previous prize. Write a function for the nth prize. [ANS]",
       R"j("5*3**(n-1)")j"},
      {"Consider a game in which the first level pays $2 and each additional level triples the pay, but level 5 pays "
       "nothing. Write a function for the pay at level n. [ANS]",
       R"j("2*3**(n-1)")j"},
      {"There is a contest where half the first prize is $5 and each additional prize triples the previous prize. "
       "Write a function for the nth prize. [ANS]",
       R"j("10*3**(n-1)")j"},
  });
}

// A rank below the first is no thing counted: the first runner-up gets the
// second prize.
TEST(TriplingSequenceWordings, WithdrawsWhereTheFirstIsARankBelowTheFirst) {
  // If the first runner-up holds second place, $11 is prize 2 and prize n is 11*3**(n-2); the
  // listed answer then gives 33 where 11 was paid. The word "first" therefore does not mean n = 1
  // here, although the sentence has the shape of the decided ones about a first winner. A finalist
  // has reached a last stage but has no told place among the prizes, so the same doubt applies.
  expect_withdrawn({
      {"Prizes: the first runner-up is $11, and each additional prize triples the previous one. Function for the "
       "nth prize: [ANS]",
       R"j("11*3**(n-1)")j"},
      {"The first runner-up gets $11, and each additional prize triples the previous one. Function for the nth "
       "prize: [ANS]",
       R"j("11*3**(n-1)")j"},
      {"The first finalist wins $11, and each additional finalist triples the previous prize. Function for the nth "
       "prize: [ANS]",
       R"j("11*3**(n-1)")j"},
  });
}

// The question asked "how do I ...": "How do I write a function for the
// nth prize?".
TEST(TriplingSequenceWordings, DecidesOnAQuestionAskedHowDoI) {
  // Asking how to write the function is treated as asking for the function, so the answer is still
  // the formula. With a first bonus of $3 the right function 3*3**(n-1) equals 3**n, giving 3, 9,
  // 27. The swapped wrong answer used in other tests would here be the right one, so the row lists
  // 3*3**n and 9*3**(n-1), which both give 9 for the first bonus.
  expect_decided({
      {"The first prize is $5 and each additional prize triples the previous prize. How do I write a function for "
       "the nth prize? [ANS]",
       R"j("5*3**(n-1)")j", {R"j("5*3**n")j", R"j("15*3**(n-1)")j"}},
      {"The first bonus is $3, and each additional bonus triples the previous bonus. How should we write the "
       "function for bonus n? [ANS]",
       R"j("3*3**(n-1)")j", {R"j("3*3**n")j", R"j("9*3**(n-1)")j"}},
  });
}

// A sum asked, another rule, or a condition after the question.
TEST(TriplingSequenceWordings, WithdrawsWhereTheHowDoIQuestionAsksOtherwise) {
  // The first two rows list the function the changed question calls for: the total 5*(3**n-1)/2 is
  // 20 at n = 2, and doubling gives 5*2**(n-1), which is 10 there. They must still be withdrawn,
  // as the family judges the nth tripled prize and nothing else. In the last row the small word
  // "not" turns the request round, so a correct formula would not be an answer to it.
  expect_withdrawn({
      {"The first prize is $5 and each additional prize triples the previous prize. How do I write a function for "
       "the total of the first n prizes? [ANS]",
       R"j("5*(3**n-1)/2")j"},
      {"The first prize is $5 and each additional prize triples the previous prize. How do I write a function for "
       "the nth prize if it doubles instead? [ANS]",
       R"j("5*2**(n-1)")j"},
      {"The first prize is $5 and each additional prize triples the previous prize. How do I not write a function "
       "for the nth prize? [ANS]",
       R"j("5*3**(n-1)")j"},
  });
}

// The reward before may be reached through its thing: "the level below it" is the level before,
// and "the sale before it" the previous sale, so each step is still one tripling, such as 12, 36,
// 108. Where a doing comes back with the nth, as with "clearing the nth level", it is the one the
// first was paid for. "Question 9" and "[2 marks]" stand beside a payment of $250 and must not be
// taken for amounts. Cashback of $0.50 is 0.5 in the answer.
TEST(TriplingSequenceWordings, DecidesWhereTheRewardBeforeIsNamedByItsThingOrItsPaying) {
  // The reward before named by the thing it was paid for ("the gems given
  // for the previous level", "what the round before was worth", "from the
  // week before", "the level below it"), the thing done before the nth
  // ("for clearing the nth level"), dollars named beside the reward asked,
  // a sale counted.
  expect_decided({
      {"A video game gives 2 gems for clearing the first level. Each additional level cleared triples the gems given "
       "for the previous level. Write a function g(n) for the number of gems given for clearing the nth level. [ANS]",
       R"j("2*3**(n-1)")j", {R"j("2*3**n")j", R"j("6*3**(n-1)")j"}},
      {"The first question is worth $5, and each additional question triples the prize. Write a function that gives "
       "the prize, in dollars, for the nth question. [ANS]",
       R"j("5*3**(n-1)")j", {R"j("5*3**n")j"}},
      {"A savings challenge starts with $7 put away in the first week. In every additional week, the amount saved "
       "triples from the week before. Write a function A(n) for the amount saved in week n.\n\nA(n) = [ANS]",
       R"j("7*3**(n-1)")j", {R"j("7*3**n")j"}},
      {"the first round is worth 3 points and each additional round triples what the round before was worth. need "
       "the function for points in the nth round [ANS]",
       R"j("3*3**(n-1)")j", {R"j("3*3**n")j"}},
      {"A shop pays a bonus of $25 for the first sale, and each additional sale triples the bonus paid for the sale "
       "before it. Write the function giving the bonus paid for the nth sale. [ANS]",
       R"j("25*3**(n-1)")j", {R"j("25*3**n")j"}},
      {"The first level of a tower climb pays $12. Each additional level triples the pay for the level below it. "
       "Write a function for the pay on the nth level: [ANS]",
       R"j("12*3**(n-1)")j", {R"j("12*3**n")j"}},
      {"a game gives you $8 for opening the first chest and each additional chest triples the prize from the chest "
       "before. what's the function for the prize from the nth chest? [ANS]",
       R"j("8*3**(n-1)")j", {R"j("8*3**n")j"}},
      {"A shop awards $0.50 cashback on the first purchase. With each additional purchase, the cashback triples "
       "compared with the purchase before. Give the function C(n) that models the cashback on the nth purchase.\n[ANS]",
       R"j("0.5*3**(n-1)")j", {R"j("0.5*3**n")j"}},
      {"Question 9   [2 marks]\n\nA company pays $250 into a fund in the first year, and the payment triples in each "
       "additional year. Write a function P(n) for the payment made in year n.\n\nAnswer: [ANS]",
       R"j("250*3**(n-1)")j", {R"j("250*3**n")j"}},
  });
}

// Tripling from the first week gives 7, 21, 21 instead of 7, 21, 63, and tripling what comes after
// gives no way forward from the first. Reaching level 2 may be paid when level 1 is completed, so
// its reward could be 10 where the listed answer gives 30. What someone had the week before can
// include older savings. A stray "Level: 3" may be the level asked, and "2 points" beside rewards
// in points may be a reward, so both leave doubt.
TEST(TriplingSequenceWordings, WithdrawsWhereTheRewardBeforeIsAnotherOne) {
  // The reward measured from another than the one before, another unit
  // asked, an amount put away that is not the one tripled.
  expect_withdrawn({
      {"the first round is worth 3 points and each additional round triples what the round after it was worth. "
       "need the function for points in the nth round [ANS]",
       R"j("3*3**(n-1)")j"},
      {"A savings challenge starts with $7 put away in the first week. In every additional week, the amount saved "
       "triples from the first week. Write a function A(n) for the amount saved in week n. [ANS]",
       R"j("7*3**(n-1)")j"},
      {"The first question is worth $5, and each additional question triples the prize. Write a function that gives "
       "the prize, in cents, for the nth question. [ANS]",
       R"j("5*3**(n-1)")j"},
      {"A savings challenge starts with $7 put away in the first week. In every additional week, the amount spent "
       "triples. Write a function A(n) for the amount spent in week n. [ANS]",
       R"j("7*3**(n-1)")j"},
      {"A shop pays a bonus of $25 for the first sale, and each additional sale triples the bonus paid for the sale "
       "after it. Write the function giving the bonus paid for the nth sale. [ANS]",
       R"j("25*3**(n-1)")j"},
      {"A video game gives 2 gems for clearing the first level. Each additional level cleared triples the gems given "
       "for the previous level. Write a function g(n) for the number of gems given for clearing the first n levels. "
       "[ANS]",
       R"j("2*3**(n-1)")j"},
      // What is done for the nth is not what was done for the first: reaching
      // a level may be paid as the one before it was completed.
      {"A game pays 10 coins for completing the first level, and each additional level triples the reward. Write a "
       "function for the reward for reaching the nth level: [ANS]",
       R"j("10*3**(n-1)")j"},
      // The thing before is another than the one paid for, or all of them.
      {"The first prize is $10 and each additional prize triples over the previous day. Write a function for the nth "
       "prize: [ANS]",
       R"j("10*3**(n-1)")j"},
      {"The first prize is $10 and each additional prize triples from the previous levels. Write a function for the "
       "nth prize: [ANS]",
       R"j("10*3**(n-1)")j"},
      {"The first bonus is $10 and each additional bonus triples the bonus paid for the ones below it. Write a "
       "function for the nth bonus: [ANS]",
       R"j("10*3**(n-1)")j"},
      // What is made is no price, prize or deposit; a number given is a count.
      {"A bakery starts with $50 made in the first week, and each additional week the cost triples. Write a function "
       "for the cost in week n: [ANS]",
       R"j("50*3**(n-1)")j"},
      {"A charity gives $5 in the first week, and each additional week the donation triples. Write a function for the "
       "number given for the nth week: [ANS]",
       R"j("5*3**(n-1)")j"},
      {"A shop awards $0.50 cashback on the first purchase. With each additional purchase, the cashback triples "
       "compared with the first purchase. Give the function C(n) that models the cashback on the nth purchase.\n[ANS]",
       R"j("0.5*3**(n-1)")j"},
      {"a game gives you $8 for opening the first chest and each additional chest triples the money from the chest "
       "after. what's the function for the money from the nth chest? [ANS]",
       R"j("8*3**(n-1)")j"},
      // What one had is all saved so far; a level's field or label may hold
      // the level asked.
      {"Mia saves $5 in the first week, and each additional week she triples what she had the week before. Write a "
       "function for the amount she saves in the nth week. [ANS]",
       R"j("5*3**(n-1)")j"},
      {"Level: 3\nA video game gives $5 for completing the first level, and each additional level triples the reward "
       "of the previous level. Write a function for the reward for completing the nth level. [ANS]",
       R"j("5*3**(n-1)")j"},
      // Marks counted in the family's own unit may be what is asked.
      {"(Each question carries 2 points)\nIn a quiz, the first question answered earns 5 points and each additional "
       "question answered triples the previous. Write a function for the points for the nth question [ANS].",
       R"j("5*3**(n-1)")j"},
      // Money or cash may be all one has; cashback is given, not charged.
      {"Sam deposits $5 in the first week, and each additional week his money triples. Write the function [ANS].",
       R"j("5*3**(n-1)")j"},
      {"A shop charges $5 for the first purchase, and each additional purchase triples the cashback. Write the "
       "function [ANS].",
       R"j("5*3**(n-1)")j"},
      // The reward named by the things counted is all of them.
      {"The first sale brings in $5, and each additional sale triples the sales. Write a function for the sales from "
       "the nth sale: [ANS]",
       R"j("5*3**(n-1)")j"},
  });
}


// "the number of new people hearing it": the same doing as "who hear it".
TEST(TriplingSequenceWordings, DecidesWhereThoseCountedAreHearingIt) {
  // "Hearing it" in the rule and "who hear it" in the question are one verb in two forms, so the
  // daily counts of new people stay 12, 36, 108. The rumour is named in the first sentence only,
  // and "it" stands for it in both later places.
  expect_decided({
      {"On the first day, 12 people hear a rumour. Each additional day, the number of new people hearing it "
       "triples. Give a function for the number of new people who hear it on day n. [ANS]",
       R"j("12*3**(n-1)")j", {R"j("12*3**n")j"}},
  });
}

// Another doing beside it.
TEST(TriplingSequenceWordings, WithdrawsWhereAnotherDoingStandsBesideHearingIt) {
  // Knowing is a state that lasts, while hearing happens on a day. If those who know it go from 12
  // to 36, day 2 has 24 new hearers, not the 36 of the listed answer. People who join are doing
  // something whose first count was not told. Each row changes one verb, one in the rule and the
  // other in the question.
  expect_withdrawn({
      {"On the first day, 12 people hear a rumour. Each additional day, the number of new people knowing it "
       "triples. Give a function for the number of new people who hear it on day n. [ANS]",
       R"j("12*3**(n-1)")j"},
      {"On the first day, 12 people hear a rumour. Each additional day, the number of new people hearing it "
       "triples. Give a function for the number of new people who join on day n. [ANS]",
       R"j("12*3**(n-1)")j"},
  });
}


// A mark in points beside prizes counted in points may tell a prize.
TEST(TriplingSequenceWordings, WithdrawsWhereAMarkInPointsStandsBesidePrizesInPoints) {
  expect_withdrawn({
      {"The first prize is 10 points and each additional prize triples the last (20 points). Write the function "
       "[ANS].",
       R"j("10*3**(n-1)")j"},
      {"The first prize is 10 points and each additional prize triples the last. Write the function [ANS]. (20 "
       "points)",
       R"j("10*3**(n-1)")j"},
      {"The first prize is 10 points and each additional prize triples the last (10 + 20 points). Write the "
       "function [ANS].",
       R"j("10*3**(n-1)")j"},
      {"The first prize is 10 points and each additional prize triples the last. Write the function [ANS].\nHint "
       "available (\u221230 points)",
       R"j("10*3**(n-1)")j"},
  });
  // The same layout decides once the units differ. Twenty points cannot be a prize when the prizes
  // are in dollars, and two marks cannot be one when they are in points, so both brackets are
  // scores for the question and 10*3**(n-1) stands. This keeps the caution of the rows above from
  // spreading to every statement with a mark in it.
  expect_decided({
      {"The first prize is $10 and each additional prize triples the last. Write the function [ANS]. (20 points)",
       R"j("10*3**(n-1)")j", {R"j("10*3**n")j"}},
      {"The first prize is 10 points and each additional prize triples the last. Write the function [ANS]. (2 "
       "marks)",
       R"j("10*3**(n-1)")j", {R"j("10*3**n")j"}},
  });
}


// The blank after "the box is", the first day without "on" after what
// people do to it, money put in a jar, and a first day online.
TEST(TriplingSequenceWordings, DecidesForTheBoxNamedAndTheFirstPeriodSaidPlainly) {
  // Rows of expect_generic hold a statement, one answer and the verdict wanted: "pass", "fail", or
  // "none" where the family gives no verdict. A statement therefore appears twice, once with the
  // right function and once with a wrong one. For five hearers the wrong 3*5**(n-1) gives 3, 15,
  // 75 and meets the right 5, 15, 45 at n = 2 alone. In the "none" rows, money put in before the
  // first week, or earned before the first day online, leaves the first period itself without an
  // amount.
  expect_generic({
      {"my aunt's chain-gift thing: first week she gives $3, every additional week it triples. need a function for "
       "week n, the box is [ANS]",
       R"j("3*3**(n-1)")j", "pass"},
      {"my aunt's chain-gift thing: first week she gives $3, every additional week it triples. need a function for "
       "week n, the box is [ANS]",
       R"j("3*3**n")j", "fail"},
      {"a rumor: 5 people hear it the first day and each additional day the number who hear it triples. write a "
       "function for day n [ANS]",
       R"j("5*3**(n-1)")j", "pass"},
      {"a rumor: 5 people hear it the first day and each additional day the number who hear it triples. write a "
       "function for day n [ANS]",
       R"j("3*5**(n-1)")j", "fail"},
      {"my grandpa's savings jar: he put $6 in the jar the first week and every additional week the amount "
       "triples. need a function for week n [ANS]",
       R"j("6*3**(n-1)")j", "pass"},
      {"my grandpa's savings jar: he put $6 in the jar the first week and every additional week the amount "
       "triples. need a function for week n [ANS]",
       R"j("18*3**(n-1)")j", "fail"},
      {"A small business earned $8 on its first day online, and each additional day the amount it earns triples. "
       "Write a function for the amount it earns on day n: [ANS]",
       R"j("8*3**(n-1)")j", "pass"},
      {"A small business earned $8 on its first day online, and each additional day the amount it earns triples. "
       "Write a function for the amount it earns on day n: [ANS]",
       R"j("8*3**n")j", "fail"},
      // The total asked, the first two days, the amount before the first
      // week, the days before it went online.
      {"my aunt's chain-gift thing: first week she gives $3, every additional week it triples. need a function for "
       "the total by week n, the box is [ANS]",
       R"j("3*3**(n-1)")j", "none"},
      {"a rumor: 5 people hear it the first two days and each additional day the number who hear it triples. write "
       "a function for day n [ANS]",
       R"j("5*3**(n-1)")j", "none"},
      {"my grandpa's savings jar: he put $6 in the jar before the first week and every additional week the amount "
       "triples. need a function for week n [ANS]",
       R"j("6*3**(n-1)")j", "none"},
      {"A small business earned $8 before its first day online, and each additional day the amount it earns "
       "triples. Write a function for the amount it earns on day n: [ANS]",
       R"j("8*3**(n-1)")j", "none"},
  });
}

}  // namespace
}  // namespace pellrun::orchestrator
