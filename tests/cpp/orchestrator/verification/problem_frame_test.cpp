// The frame every problem is read in: text around a problem's core in one
// of the frame's shapes, whose open words carry no word that may change the
// answer and no number outside a label or a mark.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "cpp/orchestrator/verification/check_verdict.h"

namespace pellrun::orchestrator {
namespace {

using testing::expect_generic;

constexpr std::string_view kCore = "What is 2 + 3*4?";

// `before`, the core, then `after`: decided as the core alone is (14 is
// right, 15 wrong), or left to the model verifier.
void expect_around(std::initializer_list<std::pair<std::string_view, std::string_view>> frames, bool decides) {
  for (const auto& [before, after] : frames) {
    const std::string problem = std::string(before) + std::string(kCore) + std::string(after);
    expect_generic({{problem, "14", decides ? "pass" : "none"}, {problem, "15", decides ? "fail" : "none"}});
  }
}

TEST(ProblemFrame, TextAroundAProblemInOneOfTheFramesShapesIsAdmitted) {
  expect_around(
      {
          // Labels and marks.
          {"23. ", ""},
          {"Q17) ", " [2 mks]"},
          {"16 (b)  ", "\n\nAnswer ________________ [2]"},
          {"Exercise 3.1, question 4. ", " (Total for Question 1 is 1 mark)"},
          {"Exercise 9C, question 7\n\n", ""},
          {"Exercise 9 part 7. ", " - 2 marks"},
          {"Card 21/37\nQ: ", "\nA: ________"},
          {"", "\n(two marks)"},
          // Headings and titles, on a line of their own or ending in a stop.
          {"Chapter 6 Review Exercises\n\n", ""},
          {"Brain-teaser #4\n\n", ""},
          {"Gift card question\n", " (Hint: a quick sketch often helps.)"},
          {"Crossposting from the homework subforum:\n", "\n\nSent from my phone"},
          {"Sorry, I'm stuck on this order of operations problem.\n", "\nThanks for the help with the percent increase homework!"},
          {"Paper 2 \u00b7 Calculator allowed\n\nForwarding the problem from today's class:\n\n", "\n\n\u2605 Challenge level: medium"},
          {"Practice quiz \u00b7 Multiple attempts allowed\nStuck on #14 from tonight's set:\nOn the practice test: ", ""},
          // A sheet's class codes, dates, page numbers and examiner's boxes.
          {"Name: ____________   Class: 7A\nDate: Fri, 7 May\nItem 9            Total: 7 marks\n",
           "\n- 6 -\n[Examiner use only: Q10 ____ ]\n\nWarm regards from Mateo"},
          {"SECTION – C (3 marks each)\n", ""},
          {"SECTION B: Rates (answer ALL questions in this section)\n\nQuestion 6\n", "\n\n[2 + 2 marks]"},
          {"Directions: Use the given information to fill in each blank.\n\n", ""},
          {"FRONT: Pythagorean models\n", ""},
          {"ok chem/math crossover question lol. ", ""},
          {"help!! stuck on this for like an hour\n", ""},
          // Exam papers' furniture: a bare number before a capital, marks of a
          // section or a question, credits, where to write only the answer.
          {"Part II\nAnswer all questions in this part. Each correct answer will receive 2 credits.\n\n27. ", ""},
          {"CBSE Sample Question Paper - Mathematics, Class VI\nSECTION A (Each question carries 1 mark)\n\n4. ",
           "\n\nWrite only the final answer on the answer sheet."},
          {"5. [Maximum mark: 7]\n", "\n\n_Post your answers in the thread below._"},
          {"<div class=\"qtext\"><p dir=\"ltr\" style=\"text-align: left;\">Warm-up (no calculators please!)</p><p>", "</p></div>"},
          {"<section class=\"question\" data-marks=\"3\"><p>Evaluate the expression, remembering that multiplication and "
           "division are carried out before addition and subtraction.</p><p>",
           "</p></section>"},
          // The order of operations restated step by step, by the operations'
          // names or by their verbs.
          {"Work inside parentheses first, then multiply and divide from left to right, then add and subtract.\n", ""},
          {"Recall the convention: brackets first, then powers, then multiplication and division from left to right, "
           "and last of all addition and subtraction.\n",
           ""},
          {"", "\nRemember: powers first, then multiplication and division, then addition and subtraction."},
          {"Paper 2 (Calculator)\nQuestion 8\n", "\n\nEND OF QUESTION"},
          {"Skill Builder. ", ""},
          {"Order of operations again - ", ""},
          {"Quiz 5 (timed, 15 minutes)\n\n", ""},
          {"Year 8 Maths - Homework 3, card C (non-calculator)\n", ""},
          {"Try These\n\n", ""},
          {"Simplifying Rational Expressions: Check-in\n\n", ""},
          {"Example 3 (Modeling with the Order of Operations)\n\n", ""},
          // A book's direction for a range of its exercises, and how to work.
          {"In Exercises 31\u201336, ", ""},
          {"In Exercises 19\u201324, use the double-angle formulas.\n\n21.  ", ""},
          {"", "\n\nShow how you use the sum-to-product identity before listing your solutions."},
          {"", "\n\nCheck your equation by substituting every row of the table."},
          {"", "\n\nCheck by recombining."},
          {"Evaluate the expression below, working from the innermost parentheses outward. ", ""},
          {"pasting from my online homework: ", " [ANS] what goes in the box?"},
          // Where a problem came from, and who asks.
          {"I'm preparing for Thursday's quiz and got stuck on this one: ", "\n\nWould you be able to go over it "
           "during office hours?"},
          {"I'm confused by tonight's homework problem: ", ""},
          {"On the practice exam there is this question:\n", ""},
          {"This is the bonus question I mentioned after class:\n\n", "\n\nKind regards,\nJordan Whitfield\nAlgebra "
           "II, fifth period"},
          {"Here's the problem I couldn't finish in study hall:\n", ""},
          {"I was stuck on the last question from today's class:\n", ""},
          {"FRONT \u27f6 Order of operations\n", "\nBACK \u27f6 (hidden \u2014 tap to flip)"},
          {"Homework 3, problem 2\n", "\nCheck your solution in both original equations."},
          {"Card: Order of operations  (deck: Calc I)\n", "\n\nSee you at 4 in the library,\nLeah"},
          {"", "\n\ncan someone double check this?\n\nSee you at 4:30,\nMr. Okafor"},
          {"Trig \u2726 Double-angle drill\nDifference quotient warm-up \u27e1 card 9\n", ""},
          {"Posted in Homework Help \u203a Maths  \u2014  by turntable_tom\n\n", "\n\n\u2014 Reply  \u00b7  Quote  \u00b7  Report"},
          {"Subject: Homework for next Tuesday\n\nHere's the question I'd like you to try:\n\n",
           "\n\nWould it be possible to go over it in Wednesday's office hour?\n\nTalk soon,\nAisha (peer tutor)"},
          {"Nadia: ok last one from the pythag sheet\nBen: yo can u check this geo one\n", ""},
          {"**Exercise 5 (synthetic division)**\n", ""},
          {"Precalc \u203a Power functions  (review in 3 days)\nNo notes or calculators.\n", ""},
          {"UNIVERSITY OF NORTHFIELD \u2014 Mathematics, Mid-semester test\n", ""},
          {"Title: order of operations question, probably overthinking it\n\nhey r u still up?? stuck on the last one from "
           "tonight's set\n", ""},
          // Fields of a message's or a sheet's head.
          {"Subject: question about the homework\n\n", ""},
          {"To: maths.help@school.example\nSubject: Re: revision\n\n", ""},
          {"Name: ____________  Date: _______\n\n", "\n\nScore: ____"},
          {"Name ______  Hour ____\n\n", ""},
          {"Exam cram · Practice mode\n", ""},
          {"Time allowed: one hour. Calculators may be used.\n\n", ""},
          {"PAPER 1 (NON-CALCULATOR)      Time allowed: 1 hour 30 minutes\n\n", ""},
          {"Homework 8, graded for completion\n\n", ""},
          {"Example 4 (a repeated linear factor).\n\n", ""},
          {"FRONT:\n", "\n\nBACK:\n(hidden until you tap)"},
          {"Posted in Homework Help › Algebra\n\n", "\n\nEdit: formatting"},
          {"Posted by throwaway_hw · 9h ago\n\n", ""},
          // Greetings, sign-offs and courtesies.
          {"Hello Professor Lindqvist,\n\nThe problem reads: ", "\n\nThank you for your time,\nMateo"},
          {"Hi Coach Barros,\n\nSorry to bother you during the break. I'm stuck on this one.\n\n",
           "\n\nCheers,\nFinn\n\nSent from my iPad"},
          {"yo ", " ty!!"},
          {"heyy can u help w this one\n", " lmk"},
          {"Long time lurker, first question. ", " I keep getting a different answer from my friend."},
          {"Hi there! Hope you are doing well. Could you kindly help me with this one? ", " Cheers, thanks a lot!"},
          {"Dear tutor,\nI am stuck on this question.\n", "\nWith many thanks."},
          {"Dear Mr. Okonkwo,\n\n", "\n\nThank you for your help,\nPriya S."},
          {"", "\n\nThanks, Priya S"},
          {"", " (not homework, just practising for a test)"},
          // Remarks on how to work, where to write and how it is marked.
          {"Evaluate without a calculator. ", " Circle your final answer."},
          {"Instructions: Read each question carefully, then write your answer in the box.\n", ""},
          {"Part II - Each correct answer will receive credit.\n\n", " You must show your working."},
          {"Work through the following questions without a calculator. ",
           " Enter your answer in the answer box and then click Submit."},
          {"", "\n\n(Answers to odd-numbered problems appear at the back of the book.)"},
          {"Skill Builder. ", " Check your answer by substituting it back."},
          {"Partner practice: one person reads, the other writes.\n\n", ""},
          {"", "\nWrite your answers in the boxes on the right."},
          {"FRONT: ", "\n\nBACK: (write the values)"},
          // Layout: rules, flashcards, markup, time stamps, tags.
          {"Deck: Algebra review · card twelve\n[front]\n", "\n[back]\n(flip)"},
          {"Side A: ", "\nSide B: ???"},
          {"[21:07] ", ""},
          {"#flashcards #review\n", "\n\n---"},
          {"<div class=\"problem\" data-topic=\"review\">\n  <p style=\"margin:0\">", "</p>\n</div>"},
          {"Algebra help needed!! \U0001F4D0\n\n", ""},
          {"---------- Forwarded message ----------\nFrom: Ms. Ibarra\n\n", ""},
          // Quiz apps, tutoring transcripts, dates and times, names.
          {"Q 7/15 \u00b7 10 XP\n", "\n\nHint available (costs 1 point)"},
          {"Tutor (Ana): Let's do a warm-up.\nStudent: got it, working on it now\n", "\n\nAny ideas?\nLuis"},
          {"(tutoring notes, 12 May)\n", ""},
          {"Posted by mathnewbie_92 \u00bb Tue 3:14 pm\n\n", "\n\nEDIT: fixed a typo in the title."},
          {"Quick question (not homework, I'm revising): ", ""},
          {"Student ID 20237055\nDue at 9:30\n", ""},
          {"Tutor: OK, read me the next one.\nStudent: ", "\nTutor: You tell me!"},
          {"Tutor: Here's the next one.\nStudent: ", "\nStudent: ok give me a sec"},
          {"", "\nStudent: on it\nTutor: Sounds good, let me check."},
          // A book's unnumbered example, a card's empty back, an answer's line
          // set off by a comma, and asking whether one is right.
          {"Example  ", ""},
          {"[Front]\n", "\n\n[Back]\n\u2014"},
          {"", ", answer box is here: [ANS]"},
          {"", " \u2026 answer: [ANS]"},
          {"", "\n\nCould you tell me if I'm setting it up right?"},
          {"", "\n\nLet me know whether I'm on the right track."},
          {"", "\n\nlmk if I did it right"},
          {"I didn't finish this one in time. ", "\n\nThe back of the book disagrees with me."},
          {"Calc II \u00b7 Integration techniques\n\n", "\n\n_Enter each value in its own box._"},
          {"ok quick sanity check before the quiz tmrw \U0001F605 ", " and i'm totally blanking lol"},
          {"", " i keep getting something different every time lol, thx!!"},
          {"Been staring at it for ages. ", " Am I doing this right?"},
          {"Percent question \u2013 am I doing this right?\n\n", ""},
          // A box's edge or an empty box drawn in text, a table's rows to an equation named
          // as a topic, a direction to set up a system or to simplify as far
          // as possible, thanks for tutoring.
          {"+----------------------+\n", "\n+----------------------+"},
          {"", "\n\n+----------+\n|          |\n+----------+"},
          {"Linear Functions \u2014 Tables to Equations\n\n", ""},
          {"## Practice: tables to equations\n\n", ""},
          {"Directions: Set up a system and solve.\n\n", ""},
          {"Simplify as far as possible.\n\n", ""},
          {"", "\n\nThanks again for tutoring me last week."},
          // That the askers can't agree on the answer.
          {"hey quick one lol, ", " we can't agree on the answer \U0001F605"},
          // Who is stuck and why, when the lab is, a request for the answer.
          {"hiii sorry to spam the group chat \U0001F648 chem lab prep question and I have no clue:\n\n",
           "\n\nanyone?? lab is tomorrow morning"},
          {"I missed class on Friday and I'm stuck on the homework.\n\n", ""},
          // A post's tags with a field of its head after them.
          {"#maths #BIDMAS  deck: mental arithmetic\n\n", ""},
          {"", "\n\n#maths #BIDMAS  deck: mental arithmetic"},
          {"", "\n\nCould you let us know the answer so she can check her working?"},
      },
      true);
}

TEST(ProblemFrame, ASentenceOfNoShapeAroundAProblemLeavesItToTheModelVerifier) {
  // Stories of who works on a problem and where, and remarks on what it is
  // about, say something of the problem: the frame admits none of them.
  expect_around(
      {
          {"Omar, a pupil at a school in Leeds, is checking his homework at the kitchen table. ", ""},
          // A heading's remark, a direction or a mark that says more.
          {"SECTION B: Rates (round answers to the nearest whole number)\n\n", ""},
          {"Directions: Write an equation, solve it, and box your answer.\n\n", ""},
          {"Directions: Use the given information to round each blank.\n\n", ""},
          {"", "\n\n[2 + 2 marks] + 1"},
          {"help!! stuck on this for like an hour and 2 minutes\n", ""},
          {"", "\n\n[2 + 2 points]"},
          {"", " Am I doing this right in base 5?"},
          {"", " Am I doing this right to the nearest ten?"},
          {"ok chem/math crossover question in base 5 lol. ", ""},
          {"Sam and Priya are studying together in the library after school. ", ""},
          {"Arjun's teacher in Bengaluru gave him this problem: ", ""},
          {"The motor is geared down for the demonstration. ", ""},
          // Parts or answers the text does not show.
          {"", "\nAnswer all parts in the space below."},
          {"Answer both parts in the space below.\n", ""},
          {"", "\nWrite both answers in the boxes on the right."},
          {"FRONT: ", "\n\nBACK: (write both numbers)"},
          // A line of words with no shape is no heading nor a form's field.
          {"Her coupon applies\n", ""},
          {"The motor is geared down\n", ""},
          {"", " Her coupon still applies."},
          {"", " The answer printed in the book is 14."},
          // Asking whether one is right names nothing of the problem.
          {"", "\n\nLet me know if I should round it."},
          {"", "\n\nTell me if the answer is in cents."},
          {"", "\n\nCheck by recombining in base 5."},
          // Writing the answer by a way of working may ask for its form.
          {"", "\n\nWrite your answer by expanding it."},
          {"", "\n\nSimplify your answer by multiplying out."},
          {"Evaluate the expression below, working from the outermost parentheses inward. ", ""},
          {"pasting from the answer key: ", ""},
          {"", " [ANS]\nwhat goes in the first box?"},
          {"[Front]\n", "\n\n[Back]\n\u2014 14"},
          {"Example 2 + ", ""},
          {"Unit 5 Worksheet: Angular Speed        Frequency: ________\n\n", ""},
          // A blank named by no field of a sheet's head may ask for another
          // quantity, beside a field too, and so may a scan's misreading of one.
          {"Name: ________   Frequency: ________\n\n", ""},
          {"Narne: ____________   Class: 7A\n\n", ""},
          {"Frequency: ________\n\n", ""},
          {"", " and round it"},
          {"", " so i think it's 15"},
          {"", " so the answer should be a fraction one"},
          {"", "\n\nlmk if i'm on the right track, the answer should be a percentage one"},
          {"", "\n\nTell me if the answer is a fraction one."},
          {"", "\n\nThe back of the book disagrees with me: it says 15."},
          {"", "\n\nEnter each value in its own box, rounded."},
          // A heading ends with its line: the next line is no more of it.
          {"Chapter Review\nCoupons apply.\n", ""},
          {"", "\nSwipe up to check\nMary paid with coupons."},
          {"Homework Help\nHer coupon applies.\n", ""},
          // Nor does a heading's clause that changes a price.
          {"Chapter Review: coupons apply.\n", ""},
          {"Homework Help: a voucher was used\n", ""},
          // A title or a field's value names its subject; a clause that
          // tells of the problem is neither.
          {"Subject: the motor is geared down\n\n", ""},
          {"", "\nStudent: ok the belt slips"},
          {"Her gift card applies to this question\n", ""},
          {"Review sheet - motor geared down\n", ""},
          {"Difficulty: the belt slips\n", ""},
          {"Q3 (her membership card applies)\n", ""},
          // Words joined by hyphens into a phrase keep their classes.
          {"Subject: answer-in-cents\n\n", ""},
          {"", "\n\n#round-to-tens"},
          {"", "\nRound [2]"},
          {"Hint: the wheel wobbles\n", ""},
          // A topic in talk names what a problem is about, never how to give
          // the answer.
          {"", "\nI need it in percent please."},
          {"", "\nShow percent thanks"},
          {"", "\nok give it as percentages"},
          {"", "\nSource: review packet I need it in percentages please."},
          {"", "\nSource: review packet\nI need it in percentages please."},
          {"", "\n\nSent from my Mary used her gift card"},
          {"From the her membership card applies worksheet:\n", ""},
          {"This is the rounding question I mentioned:\n", ""},
          {"On the practice exam, in cents, there is this question:\n", ""},
          {"", "\n\nUse the rounding formula."},
          // A card's back names no topic and shows no value.
          {"", "\nBack \u2192 Percent"},
          {"", "\nBack \u2192 20"},
          // A place in a set that is one of the answers, a way of working that computes another quantity, an
          // arrow that converts.
          {"", "\nGive me the last one in the set."},
          {"", "\ncan someone double check it and double it?"},
          {"", "\nstuck on the last one in the set, give it"},
          {"", "\nBack \u2726 20"},
          {"", "\n\nThanks,\nMaria\n4, section 2"},
          {"", "\n\nThanks,\nBen\n15"},
          {"", "\n\nThanks,\nBen 15"},
          {"", "\n\nThanks,\ndp2"},
          {"", "\n\nPosted by nearest10"},
          {"Roundoff \u2726 Quiz 3\n", ""},
          // A sheet's tier after a problem may name the answer's form.
          {"", "\nQuiz 3 \u2726 Mixed"},
          {"", "\nQuiz 3 \u00b7 Standard"},
          {"Directions: Write an equation, then solve it.\n", ""},
          {"Review (unit: Truncating)\n", ""},
          {"Here's the question I'd like you to try in cents:\n", ""},
          {"Precalc (review in 3 days, rounded)\n", ""},
          {"Subject: Homework for next Tuesday, in percent\n\n", ""},
          {"", "\nwrite the first one on the card"},
          {"", "\nUse the percent formula."},
          {"", "\nHint: use the sum formula."},
          {"In Exercises 3\u20135, apply the power rule.\n", ""},
          {"Fraction \u2192 Percent\n", ""},
          {"FRONT \u27f6 Division \u27f6 Percent\n", ""},
          {"Homework 3, problem 2 asks, in cents:\n", ""},
          {"", "\nCheck your solution in both original equations twice."},
          {"Card: Order of operations (deck: rounding)\n", ""},
          {"Show your work by her membership card applies.\n", ""},
          {"Evaluate each expression in binary.\n", ""},
          {"Algebra question (probably easy, round it)\n\n", ""},
          {"", " Could you look at problem 12 from tonight's packet?"},
          {"Could you look at problem 12 and double it? ", ""},
          // The order of operations restated in another order, or another way along a line, is another rule.
          {"Remember that addition and subtraction are carried out before multiplication and division.\n", ""},
          {"Remember that multiplication and division are carried out before addition and subtraction, working from "
           "right to left.\n",
           ""},
          {"Work inside parentheses first, then add and subtract, then multiply and divide.\n", ""},
          {"Remember: powers first, then multiplication and division, then addition and subtraction from right to "
           "left.\n",
           ""},
          {"Exercises 31-36 in binary\n\n", ""},
          // A source that names the problem's place, where a label names another.
          {"Could you look at problem 12 from tonight's packet?\nProblem 11: ", ""},
          {"I'm stuck on the last homework problem.\nProblem 7 of 8: ", ""},
          {"Can you check part b?\n(a) ", ""},
          // So does a direction or a heading that names the problems asked, where the problem's label is another.
          {"Do problem 4.\nProblem 3: ", ""},
          {"Answer questions 1 to 5.\nQuestion 6: ", ""},
          {"Exercises 31-36\n\n30. ", ""},
          {"In Exercises 31\u201336, work without a calculator.\n\n37. ", ""},
          {"Algebra question - I'm confused, answer in cents\n\n", ""},
          {"Remember to work inside parentheses first and round.\n", ""},
          {"", "\nBack: \u2026 then double it"},
          // The same shapes carrying a word that changes the answer.
          {"+--- in base 5 ---+\n", "\n+----------------------+"},
          {"+----------------------+\n", "\n+-----5-----+"},
          {"", "\n\n+----------+\n| in base 5 |\n+----------+"},
          {"", "\n\n+----------+\n|    15    |\n+----------+"},
          {"Tables to Percentages\n\n", ""},
          {"Linear Functions \u2014 Tables to Equations in Base Five\n\n", ""},
          {"Directions: Set up a system and solve, rounding to the nearest ten.\n\n", ""},
          {"Simplify as far as possible, then double it.\n\n", ""},
          {"", "\n\nThanks again for tutoring me in base 5."},
          {"", " we can't agree on the answer in base 5 \U0001F605"},
          {"", " we can't agree on the answer to the next one \U0001F605"},
          {"", "\n\nanyone?? lab is tomorrow morning, round to the nearest ten"},
          {"sorry to spam the group chat in base 5 \U0001F648\n\n", ""},
          {"I missed class on Friday and I'm stuck on the homework in base 5.\n\n", ""},
          {"Kemi was stuck on the last question of tonight's sheet, written in base 5. It reads: ", ""},
          {"Kemi was stuck on twice this one. ", ""},
          // A name may be the problem's own object; a term may be the one asked.
          {"Wheel was stuck. ", ""},
          {"Term: 5\n", ""},
          {"To: percent\n", ""},
          {"#algebra #sequences  term: 5\n", ""},
          {"", " Money was lost."},
          {"#maths #BIDMAS  deck: mental arithmetic in base 5\n\n", ""},
          {"#maths #BIDMAS  deck: rounding to tenths\n\n", ""},
          {"#maths #BIDMAS  deck: in percent\n\n", ""},
          {"", "\n\n#maths #BIDMAS  deck: mental arithmetic in base 5"},
          {"", "\n\n#maths #BIDMAS  deck: rounding"},
          {"", "\n\n#maths #BIDMAS #percent"},
          {"", "\n\nCould you let us know the answer in base 5?"},
          {"", "\n\nCould you let us know the answer to the next one?"},
      },
      false);
}

TEST(ProblemFrame, AShapesOpenWordsNeverCarryAWordThatChangesTheAnswer) {
  // Each shape around the problem, with a word of a class that may change
  // what is asked: another number system, rounding, a number, a negation,
  // a condition or a correction, another order, a unit, or asking again.
  expect_around(
      {
          {"Binary Practice\n", ""},
          {"Modular arithmetic drill, card B: ", ""},
          // A name in a field, a greeting, a turn, a by-line or a sign-off is never such a word.
          {"Topic: Rounding\n", ""},
          {"Hi Round,\n", ""},
          {"Tutor (Round): ", ""},
          {"Asked by Round\n", ""},
          {"", "\nThanks, Double"},
          {"", "\n\nThanks,\nRound"},
          {"Dear Round,\n\n", ""},
          {"", "\n\nKind regards,\nTriple (parent)"},
          {"Hint: use base 2. ", ""},
          {"", " Round to the nearest ten."},
          {"", "\n\nEdit: it's 3*5, not 3*4."},
          {"", " Sorry, typo: the 4 should be a 5."},
          {"", " Then double it."},
          {"Title: twice the answer please\n\n", ""},
          // A topic after "in", "to" or "using" names how to give the answer.
          {"", "\nThink in percent."},
          {"", "\nReply in percent."},
          {"", "\nHomework in fractions review\n"},
          // After a problem, a topic or a word of the classes alone on a line
          // is neither a heading nor a name that signs it.
          {"", "\n\nPercent."},
          {"", "\n\nFractions"},
          {"", "\n\nRound"},
          {"", "\nShow percent."},
          {"", " (percent)"},
          {"", "\n(percent)"},
          {"", " [Percent]"},
          {"", "\n\nStudy tip: don't skip the 3."},
          {"", "\n\nStudy tip: don't round."},
          {"", "\n\nEDIT: fixed a typo in the question."},
          // A dialogue's turn that says more than waiting or going on.
          {"", "\nStudent: is it 15?"},
          {"", "\nTutor: now try it with 5 instead of 4"},
          {"", "\nTutor: next one, but without the brackets"},
          {"Tutor: read me the next one, but double it.\nStudent: ", ""},

      },
      false);
}

TEST(ProblemFrame, TalkAppsBooksAndTranscriptsAroundAProblemAreAdmitted) {
  expect_around(
      {
          // Talk that says nothing of the problem, and who says it, when.
          {"", " You too."},
          {"I couldn't make office hours today. Quick question about tonight's homework. ",
           " Where am I going wrong? Is there a trick I'm missing?"},
          {"Self-studying algebra as an adult, so bear with me. I was absent on Monday and missed the lesson. ",
           " I've been at this for an hour. I have a test on this Friday. Please advise."},
          {"I want to make sure I have set this one up correctly. ", ""},
          {"heyy physics q lol\n", ""},
          {"Here's the warm-up for Thursday's session, just so you can have a go beforehand:\n\n",
           "\n\nDon't worry if you get stuck - we'll go through it together."},
          {"Order of Operations in Real Life - Worksheet\n", ""},
          {"On question 4 of the quiz, ", ""},
          {"", "\nwhat goes in each box??"},
          {"Question 3 of 10 | 2 pts\n", " (CBSE 2019)"},
          {"ok next one: ", ""},
          {"Here's another one:\n", ""},
          {"", "\n\nSee the worked example earlier in this section for a similar problem."},
          {"", " Sorry if this is a dumb question."},
          {"", "\nI need help with a homework question."},
          {"", "\nThis is the first question on the sheet, can you help?"},
          {"", "\nTurn over for the next question."},
          {"", "\nSource: Khan Academy"},
          {"", "\nSent from my Pixel"},
          {"", "\nlmk what u get for the order of operations thing pls"},
          {"", "\nCould you give me a hint for this one?"},
          {"", "\n\nCan someone explain how to approach order of operations problems like this one?"},
          {"Question 4. For question 4 on the homework: ", ""},
          // A card's back left blank or sent to the key.
          {"Front: ", "\nBack: -"},
          {"Front: ", "\nBack: (see answer key)"},
          // A stop or a dash after the quotes is the quoting sentence's.
          {"The sheet says: \"", "\". No clue how to start."},
          {"ugh help. \"", "\" - no clue how to set it up"},
          {"\"", "\", no clue how to start"},
          {"", "\nAnswers obtained from a graphing calculator without working will not score full marks."},
          {"", "\nFull marks are not necessarily awarded for a correct answer with no working."},
          {"hey quick one \u2014 my little bro asked me this for his homework and now im second guessing myself lol\n",
           "\nthx!!"},
          {"My son is not understanding this question from his homework and I also cannot solve it. The question is: "
           "\"",
           "\"\n\nPlease help us."},
          {"I have a doubt in Problem 7 of the assignment. It says: ", ""},
          {"hey quick one, my little sister asked me this and now im doubting myself \U0001F605 ",
           "\n\nJust bring what you get and we'll go through it together."},
          {"", "\n\nBACK (turn it over)"},
          {"I was absent on Friday and I'm trying to catch up on the homework. ", ""},
          {"Hi all, doing some revision for my physics mock and got a bit muddled. ", " Cheers in advance!"},
          {"Hope this makes sense. ", " I'd like to check before he hands it in. Thank you for your patience with all my "
           "questions!"},
          {"Hello! I hope this message finds you well. Long-time lurker, first-time poster. ",
           " Not looking for the answer, just a hint. Sorry if this is a dumb question. I'm sure it's something simple."},
          {"My niece is stuck and I'm completely lost. ",
           " I tried looking it up online but couldn't find anything. Still confused. Please let me know when you have "
           "a moment."},
          {"ugh i hate these. ", " my study group is split on this one. I think I'm close. brb dinner"},
          {"Dear Ms. Costa,\n\nThank you for the extra practice. I worked through most of it, but this one doesn't "
           "come out for me:\n\n",
           "\n\nWould you be able to show the first step?\n\nAll the best,\nDaniel"},
          {"", "\n\nme too lol"},
          {"Kai: hey can u help\nKai: ", "\nRiley: sure, one sec"},
          {"Student: can we do one more?\nTutor: Sure.\nTutor: ", "\nStudent: I'll write it down first."},
          {"TUTOR: Here's one for you to try.\nTUTOR: ", "\nSTUDENT: mhm\nSTUDENT: can I think out loud?"},
          {"[10:42 PM] sam: ", "\n[10:43 PM] sam: anyone?"},
          {"00:03:15 Instructor: ", "\n00:03:40 Student: give me a sec"},
          {"17/5/24, 8:15 - Priya: ", ""},
          {"alex.k  9:02 AM\n", ""},
          {"sam.r wrote:\n", ""},
          {"My son is working on this and neither of us can get it:\n\n", ""},
          {"Dear Professor Alvarez,\n\nI hope you are well. I am working through the practice set and I am unsure "
           "about this problem:\n\n",
           "\n\nKind regards,\nTomas"},
          {"Mom says I should ask u. ", ""},
          {"", "\n\nI tried it twice and got two different answers, so any pointers are welcome."},
          {"Tutor: First, the setup.\nTutor: And the question: ", "\nStudent: hmm let me try."},
          {"Parent here. ", ""},
          // Quiz apps, books and sheets: their buttons, counts, places for answers and marks.
          {"Question 3 of 10\nPoints: 2\n\n", "\n\nFlag this question"},
          {"Time remaining: 14:32\n\n", "\n\n◀ Previous   Next ▶"},
          {"Not yet answered\nMarked out of 1.00\n\n", "\n\nSave and continue"},
          {"", "\n\nYou have 3 attempts remaining."},
          {"", "\n\n12 comments \u00b7 share \u00b7 save"},
          {"Front side:\n", "\n\nReverse side: write your answer here. Reviewed 3 times."},
          {"► Self-check\n", "\n\nAnswers to self-check items appear in Appendix B."},
          {"Checkpoint 4.2\n", "\n\n(Solution on page 231.)"},
          {"TRY IT YOURSELF\n\n", "\n\nCheck your answer at the end of the chapter."},
          {"Q5 ", "\n\nSpace for working:\n\n\n"},
          {"UNIT TEST (no notes allowed)\n\n", "\n\n/4"},
          {"Q4 (short answer, 2 pts)\n", "\nYour response:"},
          {"", "\n\nThis question is worth 5 points."},
          // Messages and forums: quoted mail, a quoted core, signatures, edits, transcripts.
          {"On Tue, Mar 5, 2024 at 9:14 AM Priya Shah <priya@example.com> wrote:\n> ", ""},
          {"Question from my textbook:\n\n\"", "\""},
          {"Here it is:\n\n", "\n\nSee you at 4,\nLuis"},
          {"", "\n\n-- \nJae Lee"},
          {"MATH 101 - HOMEWORK 3\nDue: Friday\n\n2. ", "\n\n© 2023 Westfield Publishing"},
          {"DO NOT WRITE IN THIS MARGIN\n\n", ""},
          {"Maya: ", "\nMaya: (from the review sheet)"},
          {"Posted by u/quietotter \u00b7 3h\n\n", "\n\n(edited for clarity)"},
          {"[Recording starts]\nTEACHER: ", ""},
          {"**Q:** ", "\n\n**A:** _(your answer here)_"},
          // Headings, cards and instructions of sheets, and the kinds of talk around a question.
          {"Question about a textbook exercise\n\n", ""},
          {"", "\n\nStudy tip: don't skip steps."},
          {"Q7 \u2022 Slopes\n", "\n\u25ef Submit"},
          {"Q: ", "\nA:"},
          {"Compute the value. ", ""},
          {"Without the use of a calculator, ", ""},
          {"ok different one.\n", ""},
          {"I keep second-guessing myself.\n", ""},
          {"My little brother and I disagree about this one -\n", ""},
          {"Jamie (10:05): hey\nJamie (10:05): ", "\nTutor (10:07): sure, let's look at it together"},
          {"Hello, my name is Leo and I am in grade 8.\n\n", "\n\nPoints possible: 2"},
          {"Candidate number: ______\n\nQuestion 6\n\n", "\n\nTurn over for Question 7 ▶"},
          // A flashcard's sides, and a sheet's fields left blank.
          {"Tutor: Okay, let's look at the next one together.\nStudent: Sure. It says: ", "\n\nI've attached my working."},
          {"FRONT\n", "\n\nBACK\n(flip to check)"},
          {"Deck: Algebra\nFront \u2192 ", "\nBack \u2192 (reveal)"},
          {"Front: ", "\nBack: \u2014"},
          {"Name ____________  Per ___\n\n", ""},
          // Chat lines that call someone by name, and study talk.
          {"[13:41] Lucia: Fatima are you awake lol\n[13:42] Lucia: ", "\n[13:44] Lucia: thx Fatima, ur a lifesaver"},
          {"Please explain like I'm a beginner at order of operations.\n", ""},
          {"I was absent for the order of operations lesson and tried the exercise on my own.\n", ""},
          {"I was absent on Thursday, so I'm not sure how to do this one from the packet:\n\n",
           "\n\nCould you clarify it for me?"},
          {"", "\nAny help with the order of operations steps would be massively appreciated."},
          {"Posted in: Precalculus Help\nQuote from original post:\n", "\n\u2014 posted by quietstorm \u00b7 2 replies"},
          {"[Tue 20:14] Sam: can u help w this one\n", "\nReply #0 \u00b7 3 views"},
          {"Hi everyone, I've been staring at this for way too long:\n", "\nAny hints would be much appreciated."},
          {"I'm having trouble getting started with this problem:\n", "\nI would appreciate any guidance you can offer."},
          {"Directions: Work each problem without a calculator.\n", "\nNo calculators are permitted for this question."},
          {"For problem 8 on the algebra homework:\n", "\nCould someone walk me through the setup? Thank you."},
          {"Hello, here is the problem exactly as written in the book:\n", ""},
          {"6.2  Solving Systems by Elimination\n", "\nmy calculator and i disagree \U0001F605\nsooo stuck\nneed it for tmrw"},
          {"<div class=\"problem\" id=\"q7\" lang=\"en\">\n<p>", "</p>\n</div>"},
          {"<div class=\"problem\" lang=\"en-GB\">\n<p>", "</p>\n</div>"},
          {"<html lang=\"en\"><body><p lang='en-US'>", "</p></body></html>"},
          {"<span xml:lang=\"EN\" class = \"q\">", "</span>"},
          {"\\documentclass{article}\n\\pagestyle{empty}\n\\begin{document}\n", "\n\\end{document}"},
          {"Posted in: Homework Help\n", "\nReply #3 \u00b7 12 views \u00b7 1 like"},
          {"", "\nAnswer: <input type=\"text\" placeholder=\"Type your answer...\">"},
          // Pasted LaTeX: comments on lines of their own, or after an environment's command.
          {"\\begin{exercise} % order of operations\n% Posted for the order of operations study group.\n",
           "\n\\end{exercise}\n% set typed up by Lena"},
          // A whole document: its class, its packages and an empty solution.
          {"\\documentclass[11pt, a4paper]{article}\n\\usepackage{amsmath,amssymb}\n\\usepackage[margin=2cm]{geometry}"
           "\n\\begin{document}\n",
           "\n\\begin{solution}\n\\end{solution}\n\\end{document}"},
      },
      true);
}

TEST(ProblemFrame, TalkOrAnAppsLineThatChangesTheAnswerLeavesItToTheModelVerifier) {
  // Talk is a run of words of one closed class; a word outside it (a number,
  // a unit, an order, a way to read or report) ends it, and so does a
  // question that asks for something else.
  expect_around(
      {
          // "the one" or "that one" alone may point at another problem.
          {"I did this one. Can you do the one on page 40?\n", ""},
          {"(can you do that quiz one)\n", ""},
          {"Could you do that review one?\n", ""},
          {"", "\nCan you show me the one from the lecture?"},
          {"", "\nCould you check the one in my notes?"},
          {"", "\nStudent: I think it's about 5."},
          {"Thank you for the extra practice problems in base 5.\n\n", ""},
          {"", " I've been at this for an hour in base 5."},
          {"", " Where am I going wrong with the rounding?"},
          {"", " Make sure it is rounded."},
          {"", "\n\nWrite only the final answer in cents."},
          {"", "\n\nJust bring what you get in cents."},
          {"Evaluate the expression, remembering that addition is carried out before multiplication. ", ""},
          {"now im second guessing myself, is it in base 5? ", ""},
          {"I also cannot solve it in cents. ", ""},
          // A problem named by its place in talk, then another's label.
          {"I'm stuck on problem 7. Problem 8: ", ""},
          {"A quick question about problem 7. Problem 8: ", ""},
          {"I have a doubt in Problem 7 of the assignment. Problem 8: ", ""},
          // A problem named in talk after a label that numbers another.
          {"Question 3.\nWrite only the final answer to question 5.\n", ""},
          {"Question 3.2\n", "\nI'm stuck on question 5."},
          {"Question iv.\n", "\nI'm stuck on question 5."},
          {"Question four.\n", "\nI have a doubt in question 5."},
          {"Question 3.\nFor question 5: ", ""},
          {"Question 3. On question 5 of the quiz, ", ""},
          {"Question 3. ", " I'm stuck on question 5."},
          {"Practice 2. ", " I'm stuck on question 5."},
          {"Question 2\nI'm stuck on question 3:\n", ""},
          {"Question 2\nQuestion 3:\n", ""},
          {"Worksheet 2\n\nI'm stuck on question 2 of worksheet 3:\n", ""},
          {"Question No. 2\nQuestion No. 3\n", ""},
          {"HW 2\nHW 3\n", ""},
          {"#2\nI'm stuck on #3:\n", ""},
          {"Question  #  2\nQuestion  #  3\n", ""},
          {"Question II\nQuestion III:\n", ""},
          {"Question two\nQuestion three\n", ""},
          {"Question 2 (a)\nQuestion 2 (b)\n", ""},
          {"Q2a\nQ2b\n", ""},
          // A head of more kinds of label than a problem's has is a list of problems.
          {"Unit 1, Lesson 2, Set 3, Level 4, Module 5, Chapter 6, Page 8, Card 9, Slide 10, Step 11, Stage 12, "
           "Station 13, Drill 14, Activity 15, Version 16, Room 17, Year 18\n",
           ""},
          {"2.\n3.\n", ""},
          {"Question 4.1\nI'm stuck on question 4.2:\n", ""},
          {"Question 2, question 3:\n", ""},
          {"Activity 4: ", "\nI'm stuck on question 2."},
          {"Problem 4: ", " I have a doubt in problem 6."},
          {"", " I have a test on this Friday, answer in cents."},
          {"", " Not looking for the answer in cents, just a hint."},
          {"", " I'm so close to 15."},
          {"", "\n\nDon't worry if you get 15."},
          {"", "\n\nDon't worry about the brackets."},
          {"", " Don't worry about the order of operations."},
          {"Do not worry about the order of operations.\n", ""},
          // Talk that asks for another problem than the one shown, after it,
          // or one like it anywhere.
          {"", " I need a different one like this."},
          {"", "\nThe following one."},
          {"", " Another one like this."},
          {"The sheet says \"", "\" - the following one."},
          {"Chem homework - another one like this\n", ""},
          {"", " Can you give me a tough one?"},
          {"", " And the one before it?"},
          {"", " Give me a hard problem."},
          {"", " Let's do a percent one."},
          {"", " a quick one like that pls"},
          {"Another one like it:\n", ""},
          {"Can you explain the question before this one?\n", ""},
          {"The sheet says \"", "\" - and the one before it?"},
          // A title or a field of open words beside a shape's own word after
          // the problem, and words of the classes in a title or a field
          // before it: a unit, a count, an order, a correction.
          {"", "\nQuiz 3: Reordered"},
          {"", "\nFactorial Homework"},
          {"Unit: Lakhs\n", ""},
          {"Corrigendum:\n", ""},
          {"Hint: the factorial\n", ""},
          {"Tenfold:\n", ""},
          {"Tags: centiseconds\n", ""},
          {"", " Tell me another arithmetic problem."},
          {"", " Could you send me practice problems?"},
          {"", " Can you give me a quick and easy question?"},
          {"", "\nI'm stuck on the physics one."},
          {"Unit: eighths\n", ""},
          {"", "\nUnit: billions"},
          {"", "\nTags: miscopied"},
          {"Trinary Arithmetic Practice\n", ""},
          {"Rebol Practice\n", ""},
          {"", "\n#trinary"},
          {"", "\nStudent: can we do one more?"},
          {"\"", "\", in cents"},
          {"\"", "\" - in cents"},
          {"\"", "\". Round it."},
          {"", "\nAnswers obtained from a graphing calculator will be rounded."},
          {"", " We're practising percent rn"},
          {"", " Don't worry, take your time."},
          {"", "\nwhat goes in each box in cents??"},
          {"Rounded answers\n", ""},
          {"Left to right\n", ""},
          {"Reverse polish\n", ""},
          // A line of open words alone, which no shape's own word admits: its
          // words cannot be listed (units, notations, corrections).
          {"Radar antenna\n", ""},
          {"[Radar sweep]\n", ""},
          {"Corrigendum pending\n", ""},
          {"Centiseconds\n", ""},
          {"# Chain calculation\n", ""},
          {"", "\nCentiseconds"},
          {"", " Postfix interpretation."},
          {"Front: ", "\nBack: - 2"},
          {"Front: ", "\nBack: (see answer key for the rounded value)"},
          {"", " I'm completely lost on the rounding."},
          {"", "\n\nWould you be able to show the first step in cents?"},
          // Talk that asks for more problems than the one shown.
          {"", ", pls these too"},
          {"", " thanks, and the next one too!"},
          {"", " and this one too"},
          // Parts solved one by one, and a rounding verb in a title.
          {"", "\n\nI've attached my working separately."},
          {"", "\n\npls solve them separately"},
          {"Floor it - ungraded\n\n", ""},
          {"Floor it prep\n\n", ""},
          {"Unit 6 Worksheet: Approximation\n\n", ""},
          {"Unit 6 Worksheet: Chopping\n\n", ""},
          {"Unit 6 Worksheet: Orders of Magnitude\n\n", ""},
          // A package's option or a command's definition may change how the
          // problem reads.
          {"\\documentclass{article}\n\\usepackage[binary]{units}\n\\begin{document}\n", "\n\\end{document}"},
          {"\\documentclass{article}\n\\newcommand{\\half}{2}\n\\begin{document}\n", "\n\\end{document}"},
          {"\\begin{document}\n", "\n\\begin{solution}Round it.\\end{solution}\n\\end{document}"},
          {"<div class=\"problem\" lang=\"python\">\n<p>", "</p>\n</div>"},
          {"", "\nthis is problem 4, use the answer from problem 3"},
          {"", "\nfor problem 8 on the homework, round it"},
          {"", "\nQuote from original post:"},
          {"", "\nCan you do it in cents?"},
          {"", "\nTutor: Give me the first one."},
          {"", "\nTutor: now do it again."},
          {"", "\nTutor: Tell me the one that is bigger."},
          {"", "\nStudent: is it negative?"},
          {"", "\nTutor: what do you get if you double it?"},
          {"Mom says to ignore the last part. ", ""},
          {"", "\nI tried it twice and got two different answers: 5 and 7."},
          {"", "\nI tried it twice and got two different answers, so use the second one."},
          {"Parent here. We want the exact answer. ", ""},
          {"", "\nsure, one sec... it's 42"},
          {"", "\nDoes it hold?"},
          {"", "\nWhat do you get?"},
          {"Time remaining: 14:32\n", "\nAnswer in seconds."},
          {"", "\nYou have 3 attempts remaining. Enter the answer in reverse order."},
          {"", "\nReviewed 3 times. Last answer: 12"},
          {"", "\nAnswers to self-check items appear in Appendix B, rounded to the nearest ten."},
          {"Space for working:\n\n", "\n\nAnswer in cm."},
          {"So the question is not ", ""},
          {"\"", "\" but with 5 instead of 3"},
          {"", "\n(edited for clarity: the 3 is a 5)"},
          {"First, double every number. ", ""},
          {"Deck: Algebra II\nFront:\n", "\n\nBack: 42"},
          {"Front: ", "\nBack: \u2013 15"},
          {"Name ____________  Per hour: ___\n\n", ""},
          {"", "\n\nThanks,\nSam 2x"},
          {"", "\n\n-- \nSam\nP.S. use 2 for the first number"},
          {"", "\n\nMarks: 4 (1 mark for the answer in cm)"},
          // A name opens talk only before "are": elsewhere it may be a verb.
          {"", "\nHalve it."},
          {"", "\nNegate, can you?"},
          {"", "\nFatima are you sure it's 12?"},
          // A LaTeX comment is read as any other line.
          {"", "\n% round to the nearest ten"},
          {"\\begin{exercise} % in cents\n", ""},
          {"Please explain like I'm a beginner at cents.\n", ""},
      },
      false);
}

TEST(ProblemFrame, ATopicsNameBylinesAndTheProblemNamedByItsTopicAreAdmitted) {
  // A title names its subject in the subject's own words, joined by "of",
  // "and" or "in triangles"; a by-line says who wrote or passed on the
  // sheet, and when; talk and remarks may name the problem by its topic.
  expect_around(
      {
          {"Section 10.3  Angle sums in triangles\n\n", ""},
          {"Section 4.3  Percent of Increase\n\n", ""},
          {"Percent Increase and Decrease \u2014 Practice Sheet\n\n", ""},
          {"Unit 6 Worksheet: Working Backwards with Percentages\nShow your working in the space under each question.\n\n", ""},
          {"I can't get question 5 to match the back of the book:\n\n", ""},
          {"GRADE 7 END-OF-COURSE PRACTICE TEST\n\n", ""},
          {"my calculator app is being weird lol\n", "\nCould you proofread this item before I print the quiz?"},
          {"Percent increase (work backwards)  \u00b7  card 7\n", ""},
          {"Calc II \u00b7 Partial fractions\n\n", ""},
          {"Here's the triangle problem we ran out of time for:\n\n", "\n\nGive it a try and bring your work on Tuesday."},
          {"Here's the one we didn't get to finish: ", ""},
          {"Power Functions and Their Graphs\n\n", ""},
          {"Summation Practice \u2014 Riemann sums prep\n\n", ""},
          {"Anki \u2014 Physics::Circular motion\n", ""},
          {"Secant Slopes \u2014 Skill Builder\n\n", ""},
          {"## Exercise \u2014 Guy wire\n", ""},
          {"Partial Fractions with a Repeated Linear Factor\n\n", ""},
          {"Section 3.1  Systems of Linear Equations in Two Variables\n\n", ""},
          {"Unit Rates & Rotation \u2014 Practice B\n\n", ""},
          {"[Card] Precalculus \u203a Difference quotient\nQ: ", "\nA: (flip)"},
          {"Secant Lines \u2014 Warm-up\n\nDirections: Work each problem in the space provided.\n\n",
           "\n\nShow your work on the back."},
          {"Lecture 2: Rotational speed\nDeck: Summation notation \u00b7 card 15\n", ""},
          {"Homework Helper \u00b7 Math \u203a Horner's scheme\nAsked by Chloe \u00b7 9:17\n\n", ""},
          {"Notes taken by Felix, 1 January\n\n", "\n\n\u2022 Handout on power functions prepared by Mr Rossi"},
          {"", "\n\nSource: order of operations practice set, copied by Omar"},
          {"", "\n\n*Posted for the percent increase study group by Kwame.*"},
          {"Example 10. This exercise practises angle sums in triangles.\n\n", ""},
          {"Tutor (Ms Novak): Okay Kwame, let's look at a compound inequalities problem together. Can you read this "
           "one out for me, Kwame?\nStudent (Kwame): Sure, the compound inequalities problem says:\n",
           ""},
          {"", "\n\nShow all working for the order of operations question; method marks are available."},
          {"", "\n\u2022 Compare your order of operations answer with a partner"},
          // A remark is a verb of working, what it works on and where or how.
          {"", "\n\nCheck your result by substituting back. Write legibly. Discuss your method with your partner."},
          {"", "\n\nCan someone explain how to approach order of operations problems like this one? Thanks in "
               "advance, Omar"},
          // A forum's handle signs or asks; a breadcrumb names where a question was asked.
          {"New question from kiwi_kid at 8:36\nlost_in_algebra asked on Wednesday at 10:20\n\n",
           "\n\nThanks in advance, coffee_and_chalk"},
          {"Homework help > Maths > Order of operations\n\n", "\n\nMuch appreciated! (ledger_lad)"},
          {"", "\n\nShared by Kwame for order of operations practice."},
          {"*From the order of operations review packet.*\n\n", ""},
          {"Lecture 20 (20 February): Order of operations\n\n",
           "\n\nEnd of notes for the order of operations lecture"},
          {"[14:54] Kofi: yo Ravi, quick math thing\nStudent (Owen): Here, from the order of operations worksheet:\n",
           "\n\n*From the order of operations review packet.*"},
          {"Student: ________________   Tutor: Rosa\nPosted by pixelpanda on 20 June, 13:47\n\n", ""},
          {"Answer ALL questions in this section on order of operations.\nTutor (Chloe): Let's warm up with one "
           "order of operations problem from your sheet.\nStudent (Grace): It's this one from Tuesday:\n",
           "\n\nThis order of operations question is worth 5 marks\n\nAnswers to odd-numbered exercises on order of "
           "operations appear at the back of the book.\n\nThank you all, pixelpanda"},
          {"[16:56] Aiko: ok so this is the one I'm stuck on:\n", ""},
          {"Homework Sheet 21 * Order of Operations\nQuick order of operations question from my course\n\n",
           "\n\nWrite your answer to this order of operations question in the box."},
          {"[17:07] copying it from the order of operations slide\n* worked example on order of operations, copied "
           "from the board:\n> From the order of operations review notes, copied as-is.\n\n",
           ""},
          // A topic's words joined by hyphens before a noun; a mark, a form's line, a card's side and a
          // direction that name the topic.
          {"Tutor (Daniel Whitfield): Okay, let's look at the order-of-operations problem you flagged.\n"
           "Student: Sure, here is the order-of-operations one I pasted:\n",
           "\n[2 marks \u2014 order-of-operations]\nBack: tap to reveal the order-of-operations answer."},
          {"[10:14] Aiko: hey u around?? got a order-of-operations q from tonight's set\n", ""},
          {"Subject: Math \u00b7 Topic: Order of Operations \u00b7 asked by Fatima Kowalski\n", ""},
          // Where to work and where an item ends, whose example it is, and a form's line that names its topic.
          {"Worked example from today's order-of-operations lecture:\n- The lecturer's order of operations example:\n",
           "\n\\vfill % room for order of operations working\n*End of order of operations item 1*\n"
           "(click for the order of operations solution)"},
          // Mail's closings, chat, a dated heading, who posted it, and remarks on strategies.
          {"Warm-up for 2 December:\nPosted 3 November by a student named Freya\nHi math people,\n"
           "Here is the problem as it is written on the sheet:\n",
           "\n\u2022 Compare strategies\n\u2022 Explain to your neighbour\n*Copied from Mei's order of operations "
           "notes.*\n\nI look forward to your reply. See you on Monday, and thank you.\n-p_ortiz"},
          {"Student: I'll paste it in the chat:\n", "\nPlease help, due soon. ill wait"},
          {"HANDOUT: Order of operations (session of 2 December)\nChapter 20 Review: Angle relationships\n"
           "Student (Leila): Sure, I copied it from the board:\n",
           "\nSolutions to selected exercises are on the companion website.\nThank you for taking a look.\n\n"
           "Best wishes from Aisha (Algebra I, 6 June)"},
          {"Hi Chlo\u00e9,\n\n", "\n\nKind regards,\nTom\u00e1s (parent)"},
          {"Dear teaching assistant,\nApologies for the long email.\nNot homework, just practice for a placement test.\n"
           "Copying the problem word for word below.\n",
           "\nAll working must be shown in the answer booklet.\nLooking forward to your reply,\nTom\u00e1s"},
          {"Yuki: Here is the text:\n",
           "\n\u2014 10 marks \u2014\n\u2022 Check with your table group\n\u2022 Circle the key information\n"
           "\u2014 page 7 \u2014\nCheers, Sofia (synthetic division group)"},
          {"", "\n\nWarmly, Aisha"},
          {"[13:36] brooo\n[14:24] quick math q\nImportant for the midterm.\nPlease calculate for me: ",
           "\n(Discussed in recitation.)"},
          {"Determine the value of the following expression. ", ""},
          {"Quiz: Order of operations (2 of 6)\n> **Problem statement**\n[Help] Order of operations problem, stuck\n"
           "Answer ALL parts of this question.\n",
           "\nSpace for working is provided below.\nTap Submit when done."},
          {"", "\n\n\u2014 Mei (Algebra II)"},
          {"Ask a tutor > Maths > Order of operations\nWhat am I missing here?\n",
           "\n(Answers to the order of operations practice set appear at the back of the book.)\nlmk what u get for "
           "the order of operations thing pls, Tomasz\nThanks for your patience with my questions."},
          {"", "\n\n-- Leila, Algebra II student"},
          {"Is anyone here good at order of operations and able to look at this:\n"
           "Name: ____________   Class: ______   (Order of Operations worksheet)\n",
           "\nTeacher check: _____"},
          {"Answer every part of this order-of-operations question in the space provided.\n",
           "\nTeacher check for order-of-operations: ____\n\nLooking for a step-by-step order-of-operations "
           "explanation, please."},
      },
      true);
}

TEST(ProblemFrame, ATopicsWordsAndABylineSayNothingOfTheProblem) {
  // A topic's words are a title's, never a clause ("the solutions were
  // boiled"); a word that says how to read the answer ("order") stands only
  // in its subject's name; a by-line's verb is one of writing or passing on.
  expect_around(
      {
          {"Difficulty: the solution was boiled\n", ""},
          {"", "\nStudent: ok the solutions were boiled"},
          {"Subject: ok the fractions are simplified\n\n", ""},
          {"Operations in order\n\n", ""},
          {"Percents and Their Inverses\n\n", ""},
          {"Percent Increase and Rounding\n\n", ""},
          {"Working Backwards with Rounding\n\n", ""},
          {"I can't get question 5 to match the rounded answer:\n\n", ""},
          {"", "\n\nGive it a try and round it."},
          {"", "\nCould you print this item rounded?"},
          {"", "\n\nBring your work rounded on Tuesday."},
          {"Here's the problem we ran out of time for, in binary:\n\n", ""},
          {"", "\nPercent of Increase"},
          // A heading's word that shows an answer, or asks for another.
          {"Key 20 (no calculators!)\n", ""},
          {"Deck: Mental Math \u25b8 Ans 20\n", ""},
          {"Deck: Mental Math \u25b8 Back 15\n", ""},
          {"Deck: Mental Math \u25b8 Card 12 of 40 \u25b8 20\n", ""},
          {"[Card] Precalculus \u203a Difference quotient \u203a 5\n", ""},
          {"Solution 20\n", ""},
          {"Words (no calculators!)\n", ""},
          {"Deck: Mental Math \u25b8 Parity\n", ""},
          {"Prime Factorization\n", ""},
          {"[Radar rounded]\n", ""},
          {"", "\nRepeated"},
          {"Solve each expression: ", ""},
          {"Read carefully and fill in the blanks and round.\n\n", " [ANS]"},
          // "both" counts the blanks, which a direction does not check.
          {"Read carefully and fill in both blanks.\n\n", " [ANS]"},
          {"", " ____ ____"},
          {"Percent notation\n\n", ""},
          {"Notes rounded by Felix\n\n", ""},
          {"", "\n\nSource: practice set, copied by Omar in fractions"},
          {"", "\n\nShow all working for the question in percent."},
          {"Solve each expression: ", ""},
          {"", "\n\nThanks in advance, rounded_to_tens"},
          {"New question from kiwi_kid at 8:36 in cents\n\n", ""},
          {"Homework help > Percent > 50\n\n", ""},
          {"", "\n\nWrite your fraction answer."},
          {"", "\n\nCompare your answer with 15."},
          {"", "\n\nThis order of operations question is worth 5 marks in cents"},
          {"", "\nAnswer: _____ (percent)"},
          {"Student: ____  Tutor: Rosa Round\n\n", ""},
          {"[17:07] copying it from the slide in cents\n\n", ""},
          {"\nWorked example, copied from the board rounded:\n\n", ""},
          {"Homework Sheet 21 * 3\n\n", ""},
          {"Answer ALL questions in this section on rounding.\n", ""},
          {"Let's warm up with one order of operations problem from your sheet, rounded.\n", ""},
          {"", "\n[2 marks \u2014 in cents]"},
          {"", "\nBack: tap to reveal the rounded answer."},
          {"", "\nTeacher check for rounding: ____"},
          {"I'm stuck on this order-of-rounding problem.\n", ""},
          {"Answer every part of this question in cents.\n", ""},
          {"The lecturer's rounding example:\n", ""},
          {"", "\n(click for the rounded solution)"},
          {"Name: ____   (Rounding worksheet)\n", ""},
          {"", "\n*End of rounding item 1*"},
          {"", "\nSpace for working: in cents"},
          {"Posted by a student named Round\n", ""},
          {"Warm-up for 2 December in cents:\n", ""},
          {"", "\n\u2022 Compare strategies in cents"},
          {"", "\nCopied from Mei's rounding notes."},
          {"", "\n\nBest wishes from Aisha (Rounding, 6 June)"},
          {"", "\n\n\u2014 Mei (in cents)"},
          {"Order of operations (handed out in cents)\n", ""},
          {"", "\nWhat am I missing in cents?"},
          {"", "\nlmk what u get for it in cents"},
          {"", "\n(Answers to the rounding practice set appear at the back of the book.)"},
          {"[Help] Fractions problem, in cents.\n", ""},
          {"Quiz: Order of operations (2/6)\n", ""},
          {"Not homework, just round it.\n", ""},
          {"Determine the value of the following expression in cents. ", ""},
          {"[14:24] quick math q in binary\n", ""},
          {"", "\n\nWarmly, Round"},
          {"", "\n\u2022 Circle the key information in cents"},
          {"", "\n\nCheers, Sofia (rounding group)"},
          {"", "\nShow your working in the answer booklet in cents."},
      },
      false);
}

TEST(ProblemFrame, AFormsLineEndsWithItsLine) {
  // A form's line holds its blanks and what names them; a word after a filled
  // field is not carried over the line break to the next form's label.
  constexpr std::string_view kDoubleAngle =
      "We know sin(A)=0.8, and cos(A) > 0. Using double-angle identities, compute cos(A), sin(2A), cos(2A) and "
      "tan(2A), and identify the quadrant that contains 2A.";
  const std::string right = "[0.6, 0.96, -0.28, -3.428571, \"II\"]";
  const std::string admitted = "Name: ______  Teacher: Aiko\nDate: 24 December\n\n" + std::string(kDoubleAngle);
  const std::string carried = "Name: ______  Teacher: Aiko rounds\n\nName: ______  Date: ______\n\n" +
                              std::string(kDoubleAngle);
  testing::expect_generic({{admitted, right, "pass"}, {carried, right, "none"}});
  // A sheet's heading may share its line with the blanks of the sheet's head;
  // a field that names the answer, its units or its rounding never stands so.
  expect_around({{"Unit 3 · Inequalities                Name: ______________\n\n", ""},
                 {"Unit 5 Worksheet: Angular Speed      Name: __________   Date: _______\n\n", ""}},
                true);
  expect_around({{"Unit 5 Worksheet: Angular Speed      Round: __________\n\n", ""},
                 {"Unit 5 Worksheet: Angular Speed      Units: __________\n\n", ""},
                 {"Unit 3 · Inequalities      Answer: __________\n\n", ""}},
                false);
}

TEST(ProblemFrame, ScannedSheetsChatLinesAppButtonsAndQuotedMailAroundAProblemAreAdmitted) {
  expect_around(
      {
          // A scanned sheet: "l." read for "1.", its fields left blank or numbered.
          {"Warm-up sheet\n l. ", "\n\n Checked by: _____ /4"},
          {"Name: ________  Date: ___/___  Per: 3\n\n", ""},
          {"", "\n\u25a1 I checked my answer (2 pts)"},
          // Chat lines, and who says them.
          {"Leo: hey r u around\nLeo: ", "\nLeo: due at 9pm"},
          {"kim: are you free rn\nkim: ", ""},
          {"Tutor: OK Ben, let's look at number 4.\nStudent: It says: um ", ""},
          {"Student: So: basically ", ""},
          {"Tutor: right, read it out: ", ""},
          // An app's buttons, icons and counts.
          {"Card 3/40\n", "\n[Reveal] \u00b7 flag"},
          {"", "\n\u21bb flip \u00b7 \u2b50"},
          {"\u2b50 Streak: 12 days\n", ""},
          {"Deck: Algebra review (20 cards)\n", ""},
          {"Level 2 \u2022 Order of operations\n", "\nType your answer below:"},
          // Who set the problem, for which topic, and what came of it.
          {"My son brought this home for partial fractions (no. 4) and neither of us can finish it:\n\n", ""},
          {"Long-time lurker, first post, and this came up in systems of equations:\n\n", ""},
          {"For Monday's session #2 please prepare this one:\n\n", ""},
          {"Apologies for the formatting - my tutor set this for order of operations:\n\n", ""},
          {"Question from my algebra class, #17\n", "\nGrateful for replies :)"},
          {"Worked example (order of operations, slide 4)\n", ""},
          // Mail: thanks for a session, a quoted thread.
          {"Thanks for yesterday's session, Ana; one more, number 6:\n", "\n\nWith thanks, and apologies,\nLena Ortiz"},
          {"Subject: RE: RE: homework set 3\n\n",
           "\n\nThanks,\nBea\n\n-----Original Message----- sent 3/11\n(earlier thread trimmed, 4 messages)"},
          // Exam papers: what is available and where to answer.
          {"Q5. ", "\nMarks available: 2 of 60"},
          {"", "\n\nTurn over for question 8."},
          {"SECTION B \u2014 Answer each question on lined paper.\n\n4. ", ""},
          {"Candidates should attempt question 3 in the answer booklet.\nQ3. ", ""},
          {"27. ", "  (2 marks, 1 min)"},
          {"Practice 6: ", "\nHint available (\u22126 XP)"},
          {"", "\n\n\u2014 Problem 19, \u00a73.7, Order of operations"},
          {"", "\nKey idea on the handout."},
          // Chat headings and lines, a forum's handle, LaTeX's layout.
          {"omg order of operations again #13: ", " halp"},
          {"Ana \u279C study group (24 members): ", ""},
          {"Leo: ", "\nLeo: need it by 9pm"},
          {"hey can u check something real quick\n", ""},
          {"Posted by u/mateo12\n\n", ""},
          {"Posted by mathnewbie22 \u00bb Tue Mar 04, 2025 7:41 pm\n\n", "\n\nThanks,\nBen15"},
          {"Here's the bonus question you mentioned at practice: ", ""},
          {"Evaluate each expression. Remember to work inside parentheses first.\n\n17. ", ""},
          {"Front: ", "\nBack: \u2026"},
          {"Algebra question (probably easy but I'm confused)\n\n", ""},
          {"I'm stuck on the last homework problem. ", ""},
          {"Could you look at problem 12 from tonight's packet? It says: ", ""},
          {"Do problem 4.\nProblem 4: ", ""},
          {"Exercises 5.3\n\nIn Exercises 19\u201324, work without a calculator.\n\n21. ", ""},
          {"Exercises 31-36\n\n33. Remember that multiplication and division are carried out before addition and "
           "subtraction, working from left to right.\n\n",
           "\n\n_Show your working below the line._"},
          {"Remember: grouping symbols first, then exponents, then multiplication and division from left to right, "
           "and last of all addition and subtraction.\n\nFRONT\n",
           "\n\n(tap the card to flip)"},
          {"Our prof posted: ", ""},
          {"the last homework question was: ", ""},
          {"\\begin{enumerate}\n\\setcounter{enumi}{10}\n\\item ", "\n\\end{enumerate}"},
          {"\\noindent \\hrule ", "\n\\vspace{2.0cm}"},
          {"*** Order of operations ***\n", ""},
          {"S. ", "\n\n(See Example 2 in this section.)"},
          {"In class, Tuesday\nExample 3: ", "\nTOTAL FOR PAPER: 80 MARKS"},
          {"I am having trouble with this one:\n", "\nJo: need it before class pls"},
          {"Quick Quiz \u2022 Question 4 of 8 \u2022 30 s left\n", "\n\nShow your steps in the margin."},
          {"Lecture 17 \u00b7 Order of operations\n\nHere's the one I'm stuck on: ", "\n\u23f1 90 s"},
          {"I think I'm overthinking this one. The question is: ", ""},
          {"ok next one \U0001F629 ", ""},
          {"[Session 3 transcript, 14:05]\nTutor: Read the problem out loud for me.\nStudent: ", " \u2026im so lost lol"},
          {"", "\n(Compare with Worked Example 2 above.)\nMarks are awarded for correct working."},
          {"[Homework help] Order of operations\n\nPosted by u/kiwi_77\n\n", "\n\nThanks for any replies :)"},
          {"HOMEWORK 2 \u2022 due Mon\n", "\n\u2610 I showed my working (3 pts)"},
          {"Student: Okay, it reads:\num, ", ""},
          {"u/x_ray_9 asked:\n\nThis came up in class:\n\n", "\n\nMany thanks, and apologies for the long email,\nDana"},
          {"My daughter brought this home (no. 6) and we can't finish it:\n\n", ""},
          // A lecture's agenda, an exam's ink, a forum's promise of upvotes, a page's number.
          {"Quick recap (5 min), then:\n", "\nTrick boxed on the slide."},
          {"SECTION B \u2014 Answer ALL questions in blue or black ink.\n\n", "\n\nShow all working in ink."},
          {"Long-time lurker, first post, and we got this in partial fractions:\n\n", "\n\nWill upvote all answers."},
          {"Hope you are well - this is a short one. I'm stuck on exercise 22:\n\n", "\n\nThank you, in advance,\nSam"},
          {"Morning all, quick prep note,\n\n", "\n\nKind regards, from both of us,\nAna"},
          {"Name: ______  Date: ___/___  Period: 5  Rnr 67\n\n", "\n\n-1-   \u00a92012 all rights reserved"},
          {"  Score: ______ (/10)\n", "\n[Tap to flip]\n[ Submit ]   [ Skip ]   (9 answered)"},
          {"Difficulty: hard  |  Seen 2\u00d7\n", "\nEnter your answer \u2328"},
          {"Dear colleagues,\n\n", "\n\nMany thanks, as always,\nFarid Novak\nMath Dept., room 15"},
          {"TUTOR: Here's one from your homework.\nTUTOR: ", "\nSTUDENT: Can I use my calculator?\nTUTOR: Yes, go ahead."},
          {"Zoe: my teacher gave this for practice \u2014 ", "\nStudent: can I use a calculator (tutor: up to you)"},
          {"Section 1.2  Order of operations\n\nExample 1. ", "\n\nSolution \u2014 first record the given facts."},
          {"", "\nShow every step for full credit.\nWorking must be shown in ink.\nTakeaway in red."},
          {"Definitions first, followed by:\n", "\nTutor: Alright, start by writing down the given information.\nCheck your result by substituting it back."},
          {"Piazza \u00b7 Question @214\nLevel 3 \u00b7 Question 5 of 10 \u00b7 \u23f1 0:45\n", "\nfollowup discussions"},
          {"Discord \u00b7 #algebra\nLiam Chen  9:02\nQ. ", "\nA. ______"},
          {"EXAMPLE 7 (page 12)\nReply #3: ", "\nBubble your answer on the answer sheet.\nTimer: 5:00\n\n\u2014 sent via the class app"},
          {"To: tutor12@learning.example\nCc: parent12@home.example\nSubject: help w/ problem 13\n\nHello,\n\n", "\n\nThank you,\nAna Silva\n\nSent from my phone"},
          {"Hope you are well and sorry for the late email.\n\n", "\n(tap card to reveal) \u00b7 report\nAnswer in the box:"},
          {"[Session 83 \u00b7 Order of operations]\nSTUDENT: I don't get this one. ", "\nTUTOR: Let's read it slowly together."},
          {"\u00a72.4 Exercises\n\nHere is the problem from today:\n\n", "\n\nThanks in advance to anyone who replies."},
          {"Practice (from the board)\n", "\n\nBest regards,\nNoor Haddad\nStudent ID: 448201"},
          // An exam's page furniture and an app's rating buttons.
          {"", "\nWrite your answer in the space provided and show all working."},
          {"Begin your answer on a fresh page.\n", "\nBox or circle the result.\nLeave this margin blank.\nTurn over for the next question."},
          {"", "\nShow your working; a bare answer may not earn full credit.\nAnswer below the line."},
          {"", "\nEnter your answer to continue.\nYour answer is saved automatically.\nNext question \u203a"},
          {"", "\nRate this order-of-operations card: Again / Hard / Good / Easy"},
          {"", "\n\nFor further practice with order of operations, see the exercises at the end of Chapter 3."},
          {"Full marks require a complete method.\n", "\nMarks may be lost for missing working."},
          {"Progress: 15 of 19 done\n", "\nPress space to reveal.\nUnanswered so far \u00b7 Notify me"},
          {"hey been staring at this forever\n", "\nhelpp"},
          {"I'm preparing for the quiz and came across this.\n", "\n\nGrateful as always.\nSam"},
          {"Time allowed for this section: 40 minutes.\nRead the question carefully before you begin.\nYou may use the formula sheet.\n\n",
           "\nShow your method for question 11 in full.\nCross out any working you do not want marked.\nDo not detach this sheet."},
      },
      true);
}

TEST(ProblemFrame, AWordBesideTheseShapesThatChangesTheAnswerLeavesItToTheModelVerifier) {
  expect_around(
      {
          {"Practice with 10\n", ""},
          {"Tutor: OK Ben, let's look at number 4 again with 10.\nStudent: ", ""},
          {"Leo: are you free\nLeo: ", "\nLeo: due at 9pm, in cents"},
          {"", "\n[Show answer] \u00b7 answer in cents"},
          {"\u2b50 Streak: 12 days\n", "\nAnswer in days."},
          {"My son brought this home for partial fractions (use 5 instead) and neither of us can finish it:\n", ""},
          {"This came up in order of operations with 3 for 2:\n", ""},
          {"For Monday's session #2 please prepare this one in cents:\n", ""},
          {"Thanks for yesterday's session, Ana; one more, number 6, in reverse:\n", ""},
          {"Worked example (order of operations, rounded)\n", ""},
          {"Student: It says: basically, use 5 for 3: ", ""},
          {"", "\nMarks available: 2 of 60 (round to 1 decimal place)"},
          {"", "\n\u25a1 I gave my answer in cents (2 pts)"},
          {"", "\n\nTurn over for question 8, which doubles this."},
          {"Candidates should attempt question 3 to two decimal places.\n", ""},
          {"", "\n\n-----Original Message-----\n(use the second number twice)"},
          {"", "\n(earlier thread trimmed, 10 messages, answer is 15)"},
          {"Nane: ________  Per: 3  Answer: 15\n\n", ""},
          {"", "  (2 marks, 1 min, in cents)"},
          {"", "\nHint available (\u22126 XP): it is 12"},
          {"", "\n\n\u2014 Problem 19, rounded"},
          {"", "\nKey idea on the handout: use 3 for 2."},
          {"omg order of operations again #13 in reverse: ", ""},
          {"Ana \u279C study group (use 5 instead): ", ""},
          {"Leo: ", "\nLeo: need it by 9pm in cents"},
          {"Posted by u/mateo12 \u00b7 answer in cents\n\n", ""},
          {"\\setcounter{enumi}{10}\\item ", " Then halve it."},
          {"", "\n\n(See Example 2, which uses 5 instead.)"},
          {"", "\nTOTAL FOR PAPER: 80 MARKS, answers in cents"},
          {"I am having trouble with the 3, it should be 4:\n", ""},
          {"x. ", "\ny. Now halve it."},
          {"", "\n\u23f1 90 s, answer in seconds"},
          {"Here's the one I'm stuck on, in cents: ", ""},
          {"", "\n\nThanks in advance to anyone who answers in cents."},
          {"", "\nStudent ID: 448201\nAnswer: 12"},
          {"ok next one \U0001F629 in cents ", ""},
          {"", " \U0001F629 double it"},
          {"", "\n(Compare with Example 2 above, which uses 5.)"},
          {"", " \u2026double it lol"},
          {"", "\n\u2610 I showed my working in cents (3 pts)"},
          {"[Homework help] Order of operations in cents\n\n", ""},
          {"um double ", ""},
          {"This came up in class with 4 instead:\n\n", ""},
          {"My daughter brought this home (no. 6) and we got 12:\n\n", ""},
          {"Quick recap (5 min), then: double each number\n", ""},
          {"", "\nWill upvote all answers in cents."},
          {"", "\nTrick boxed on the slide: use 3 for 2."},
          {"", "\nShow all working in ink, to 2 d.p."},
          {"Hey all, Wen here. This one beat me twice.\n", ""},
          {"", "\n[ Submit ]   [ Skip ]   (9 answered, 12 right)"},
          {"", "\n\nRegards,\nFarid Novak\nMath Dept., room 15, answer in cents"},
          {"[Session 83 \u00b7 rounded to tens]\n", ""},
          {"", "\nSTUDENT: Can I use my calculator to round it?"},
          {"", "\nStudent: can I use a calculator (tutor: use 3 for 2)"},
          {"", "\n\nSolution: collect the data, then double it."},
          {"", "\nWorking must be shown to 2 d.p."},
          {"", "\nTakeaway in red: the answer is 12."},
          {"", "\nCheck your result by substituting 5 back in."},
          {"", "\n\n[ Submit percent ]"},
          {"", "\n\n(Percent Review)"},
          {"Liam Chen  9:02 use 5 instead\n", ""},
          {"Q. ", "\nA. 12"},
          {"", "\n\n#percent"},
          {"EXAMPLE 7 (continued from page 12, rounded)\n", ""},
          {"", "\nTimer: 5:00 answer 12"},
          {"To: tutor12@learning.example use 5\n\n", ""},
          {"", "\nTutor: start by writing down the given information, then halve it."},
          {"TUTOR: Here's one from your homework, with 5 instead.\nTUTOR: ", ""},
          {"Tutor: let's look at number 4 in radians.\nStudent: ", ""},
          {"", "\n\n\u2014 Problem 19, \u00a73.7, in cents"},
          // Answering a question or a part by its label: the problem may have
          // more than the one read, or another may be meant.
          {"", "\nWrite your answer to Question 3 in the space provided and show all working."},
          {"", "\nAnswer question (b)."},
          {"", "\nCandidates should answer question 2."},
          {"", "\ncan you do #5 too?"},
          {"", "\nPart B: answer it too."},
          {"", "\nQuestion 5: can you do it too?"},
          {"", " [ANS]\nQuestion 2: help"},
          {"", " [ANS]\nPart (b): help"},
          {"", " [ANS]\nTask 2: help"},
          {"", " [ANS]\nAnswer both parts of this question."},
          {"Question 3 (Incorrect)\n", ""},
          {"", "\n(2 marks \u2014 answer for question 2)"},
          {"", "\nproblem 5 too pls"},
          {"(a) ", " Show your steps, then answer part (b)."},
          {"3. ", " Show your steps, then write the answer for question 7."},
          {"", "\nMy teacher is picky about fractions."},
          // A page's script, a tooltip or a margin that moves text away may
          // show another problem than the text.
          {"<body onload=\"show()\"><p>", "</p></body>"},
          {"<p title=\"Give the answer in binary\">", "</p>"},
          {"<p style=\"margin-left:-9999px\">Round it.</p><p>", "</p>"},
          // A tag whose quote is left open cannot be read.
          {"<div class=\"q>", "</div>"},
          {"", "\nWrite your answer to Question 3 in cents in the space provided."},
          {"", "\nWrite your answer to Question 3 and double it."},
          {"", "\nBox or circle the result, rounded."},
          {"", "\n(Question 21 continues on the next page, where it is doubled.)"},
          {"", "\nQuestion 4 continues on the next page with a new price."},
          {"", "\nTurn over for the next question, which doubles this."},
          // A problem that goes on over the page, or began on one before,
          // may say more than is read.
          {"", "\n\n- continued on next page -"},
          {"", "\n(Question 3 continues on the next page.)"},
          {"Order of operations (cont.)\n\n", ""},
          {"Lecture 20: Order of operations, continued\n\n", ""},
          {"EXAMPLE 7 (continued from page 12)\n", ""},
          {"", "\nA bare answer may not earn full credit unless rounded."},
          {"", "\nEnter your answer to continue in cents."},
          {"", "\nRate this card: Again / Hard / Good / Easy / Double"},
          {"", "\n\nFor further practice, see the exercises at the end of Chapter 3 and double it."},
          {"", "\nFull marks require a complete method in cents."},
          {"Progress: 15 of 19 done, answer in cents\n", ""},
          {"hey been staring at this forever, it's doubled\n", ""},
          {"", "\nPress space to reveal the doubled answer."},
          {"", "\nhelpp its 15"},
          // Verbs and plurals that tell what to do with the answer are words of the classes.
          {"Halve.\n", ""},
          {"", "\nNegate."},
          {"Errata\n", ""},
          {"Topic: Opposites\n", ""},
          {"", "\nisnt it"},
          {"Time allowed for this section: 40 minutes, answer in minutes.\n", ""},
          {"Time allowed: 1 hour 30 minutes, answer in minutes.\n", ""},
          {"Homework 8, graded for accuracy\n", ""},
          {"Example 4 (a rounded percent).\n", ""},
          {"", "\nYou may use the formula sheet to convert."},
          {"", "\nShow your method for question 11 in full, in cents."},
          {"Read the question carefully before you begin, then double it.\n", ""},
          {"", "\nCross out any working you do not want marked, and round."},
      },
      false);
}

TEST(ProblemFrame, AnItemsNumberAfterTheDirectionForItsRangeNumbersTheOneItem) {
  // A book's direction for a range of exercises, then one of them by its
  // number, on a line of its own: the direction is said of every item. A
  // number outside the range, another item's number (also one the markup
  // layer drops, "(14)" on its own line), a number before the range on its
  // line, or a direction left open may part the direction from another
  // item's data, so the problem is left to the model verifier.
  constexpr std::string_view kItem =
      "$\\frac{x^2+5}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$\n"
      "f = [ANS], g = [ANS], h = [ANS]";
  const auto with = [kItem](std::string_view before) { return std::string(before) + std::string(kItem); };
  const std::string right = R"(["-5", "5", "6"])";
  const std::string wrong = R"(["5", "-5", "6"])";
  expect_generic({
      {with("In Exercises 13\u201318, find the partial fraction decomposition.\n\n"), right, "pass"},
      {with("In Exercises 13\u201318, find the partial fraction decomposition.\n\n15. "), right, "pass"},
      {with("Section 7.4 Exercises\n\nIn Exercises 13\u201318, find the partial fraction decomposition.\n\n15. "), wrong,
       "fail"},
      {"In Exercises 31\u201336, solve the compound inequality and write the solution in interval notation.\n\n"
       "33. $x \\leq 14$ and $x \\leq 0$",
       "\"(-infinity, 0]\"", "pass"},
      {"Exercises 1.6\nIn Exercises 13\u201318, identify the exponent and the coefficient.\n\n13. The graph of y=7x is a "
       "power function. exponent=[ANS], coefficient=[ANS]",
       R"(["1", "7"])", "pass"},
      {with("Unit 4, Worksheet 2\nIn Exercises 13\u201318, find the partial fraction decomposition.\n\n15. "), right,
       "pass"},
      {with("Question 2\nIn Exercises 13\u201318, find the partial fraction decomposition.\n\n15. "), right, "none"},
      {with("In Exercises 13\u201318, find the partial fraction decomposition.\n\n19. "), right, "none"},
      {with("Find the partial fraction decomposition.\n\n15. "), right, "none"},
      {with("In Exercises 13\u201318, find the partial fraction decomposition.\n\n(14)\n15. "), right, "none"},
      {with("In Exercises 13\u201318, find the partial fraction decomposition.\n\n[14]\n15. "), right, "none"},
      {with("19. In Exercises 13\u201318, find the partial fraction decomposition.\n\n15. "), right, "none"},
      {with("In Exercises 13\u201318, find the partial fraction decomposition.\n\n(14)\n(15) "), right, "none"},
      {with("In Exercises 13\u201318, find the partial\nfraction decomposition.\n\n15. "), right, "none"},
      {with("In Exercises 13\u201318, find the partial fraction decomposition\n\n15. "), right, "none"},
      {"In Exercises 31\u201336, solve the compound inequality x <= 4 and\n\n33. x <= 15", "\"(-infinity, 4]\"", "none"},
      {"In Exercises 31\u201336, solve the compound inequality.\n\n33. x <= 15 and x <= 9\n34. x <= 4 and x <= 2",
       "\"(-infinity, 9]\"", "none"},
      {"In Exercises 13\u201318, solve the system of equations by elimination. Fill in the blanks.\n(14) 2x+3y=7\n"
       "x-y=1\n15. x = [ANS], y = [ANS]",
       "\"x=2, y=1\"", "none"},
      {"In Exercises 13\u201318, identify the exponent and the coefficient.\n\n13. The graph of y=7x is a power function."
       "\n14. exponent=[ANS], coefficient=[ANS]",
       R"(["1", "7"])", "none"},
      {"Identify the exponent and the coefficient.\n\n13. The graph of y=7x is a power function.\n14. exponent=[ANS], "
       "coefficient=[ANS]",
       R"(["1", "7"])", "none"},
      // Another item after it, named in words or by a list's markup, or the
      // direction itself numbered as another item.
      {"In Exercises 13\u201318, identify the exponent and the coefficient.\n\n15. The graph of y=7x is a power function."
       "\nExercise sixteen: exponent=[ANS], coefficient=[ANS]",
       R"(["1", "7"])", "none"},
      {"In Exercises 13\u201318, find the partial fraction decomposition.\n\n15. $\\frac{x^2+5}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$\n(16)\nf = [ANS], g = [ANS], h = [ANS]",
       right, "none"},
      {with("<ol start=\"19\"><li>In Exercises 13\u201318, find the partial fraction decomposition.</li></ol>\n15. "), right,
       "none"},
      {with("Exercise 19.\nIn Exercises 13\u201318, find the partial fraction decomposition.\n\n15. "), right, "none"},
      {"In Exercises 31\u201336, solve the compound inequality.\n<ol start=\"33\">\n<li>x \u2264 15</li>\n<li>x \u2264 9</li>\n"
       "</ol>",
       "\"(-infinity, 15]\"", "none"},
      {"In Exercises 13\u201318, solve the system of equations by elimination.\n\\begin{enumerate}\\setcounter{enumi}{14}\n"
       "\\item 2x+3y=7\n\\item x-y=1\n\\end{enumerate}\nx = [ANS], y = [ANS]",
       "\"x=2, y=1\"", "none"},
  });
}

TEST(ProblemFrame, ASourceNamesItsSheetByItsOwnWords) {
  // Where a problem comes from is named by the words of sheets, topics and
  // school subjects: a name of its own may say how the problem's numbers
  // read or which arithmetic applies (a language of code, a country).
  const auto from = [](std::string_view source) { return std::string(source) + "What is 2 + 3*4?"; };
  expect_generic({
      {from("From my algebra worksheet: "), "14", "pass"},
      {from("For my maths class: "), "14", "pass"},
      {from("My maths tutor gave us this: "), "14", "pass"},
      {from("This came up in my homework: "), "14", "pass"},
      {from("We got this in our algebra worksheet: "), "14", "pass"},
      {from("Here's the question for the study group: "), "14", "pass"},
      {from("Quick question from my algebra homework: "), "14", "pass"},
      {from("From my Pharo worksheet: "), "14", "none"},
      {from("For my Pharo class: "), "14", "none"},
      {from("My Pharo tutor gave us this: "), "14", "none"},
      {from("We got this in our Dyalog worksheet: "), "14", "none"},
      {from("This came up in my BQN homework: "), "14", "none"},
      {from("For Monday's Pharo worksheet, please try this one: "), "14", "none"},
      {from("Here's the question for the Pharo group: "), "14", "none"},
      {from("Forwarding this from the Pharo club: "), "14", "none"},
      {from("from my Pharo notes: "), "14", "none"},
      {from("pasting from pharo: "), "14", "none"},
      {from("pasting from my online homework: "), "14", "pass"},
      {"From my German textbook: What is 1.000 + 3*4?", "13", "none"},
      {"For my French class: A coat now costs $1,500, which is 25 percent higher than last year's price. Find last "
       "year's price.",
       "1200", "none"},
      // A post's tags: topics, sheets and words of asking for help; never a
      // name of its own.
      {"What is 2 + 3*4?\n#mathhelp #homework", "14", "pass"},
      {"#flashcards #review\nWhat is 2 + 3*4?", "14", "pass"},
      {"What is 2 + 3*4?\n#pharo #squeak", "14", "none"},
      // a sheet's tier may name an answer's form ("standard form", "mixed numbers")
      {"What is 7/2 + 1? #mixed #homework", "4.5", "none"},
      {"A coat now costs $1.500, which is 25 percent higher than last year's price. Find last year's price.\n"
       "#argentina #precios",
       "1.2", "none"},
  });
}

TEST(ProblemFrame, ANumberThatMayGroupThousandsLeavesItToTheModelVerifier) {
  // A point before exactly three digits ending in a zero, after a whole part
  // of one to three digits, groups thousands where many languages write
  // numbers: "1.500" may be 1500. A decimal written as one stands.
  expect_generic({
      {"What is 1.500 + 1.000?", "2.5", "none"},
      {"Copied word for word from my Argentine textbook:\nA bicycle now costs $2.400, which is 20 percent higher "
       "than last year's price. Find last year's price.",
       "2", "none"},
      {"A rotating restaurant makes one complete revolution every 3.600 seconds. How many degrees does it turn per "
       "second, and how many seconds does it take to turn 180 degrees?",
       "[0.1, 1.8]", "none"},
      {"What is 1.125 + 1?", "2.125", "pass"},
      {"What is 0.500 + 1?", "1.5", "pass"},
      {"What is 2.5 + 1.25?", "3.75", "pass"},
  });
}

TEST(ProblemFrame, ADirectionWorksOnWhatItNamesByItsNoun) {
  // A direction names what it works on by its noun ("the compound
  // inequality", "the system of equations"); a topic alone may name another
  // quantity, and an equation written, stated or entered may be asked for.
  constexpr std::string_view kPercent =
      "A coat now costs $150, which is 25 percent higher than last year's price. Find last year's price.";
  constexpr std::string_view kTree =
      "A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than the "
      "height of the tree. Using the variable $x$ for the length of the wire, write an equation and find $x$. [ANS], "
      "[ANS]";
  expect_generic({
      {"Solve the price increase.\n\n" + std::string(kPercent), "120", "none"},
      {std::string(kPercent) + "\nSolve the percent decrease.", "120", "none"},
      {"Solve the triangle.\n\n" + std::string(kTree), R"(["8^2 + (x-2)^2 = x^2", "17"])", "none"},
      {"Set up an equation and solve it, then write the equation in the box.\n\n" + std::string(kPercent), "120",
       "none"},
      {"Work it out in your head, then state the equation.\n\n" + std::string(kPercent), "120", "none"},
      {"Solve the system of equations. Write the equations in the boxes. 2x + y = 5, x - y = 1", R"("x=2, y=1")",
       "none"},
      {"Solve the compound inequality. Calculator allowed: x <= 7 and x <= 4", "\"x <= 4\"", "pass"},
      {"Solve the system of equations.\nQuiz:\n2x+3y=7\nx-y=1", R"("x=2, y=1")", "pass"},
      {"What is 2 + 3*4?\n\nCheck your equation by substituting every row of the table.", "14", "pass"},
      {std::string(kPercent) + " Show the equation in the answer box.", "120", "none"},
      {std::string(kPercent) + " Verify the equation in the box below.", "120", "none"},
  });
}

TEST(ProblemFrame, ASheetsDirectionNamesTheOneItemNumberedAfterIt) {
  // A sheet's direction on a line of its own is said of every item on it:
  // the one item numbered after it is the one asked. The number of the sheet
  // or the unit above it numbers no item. Another item, an item's number
  // before the direction, a direction running on over two lines or a number
  // after the item may part the direction from another item's data.
  constexpr std::string_view kDirection =
      "Directions: Circle every choice that is equivalent to the given expression, then write the letter(s) in the "
      "box.\n\n";
  constexpr std::string_view kItem =
      "8. Given expression: \\frac{x+1}{x-3}\n   A. \\frac{x-1}{x+3}\n   B. \\frac{2x+2}{2x-6}\n   C. "
      "\\frac{x+1}{3-x}\n   D. \\frac{3x+3}{3x-9}\n   Letters: [ANS]";
  const auto sheet = [&](std::string_view before, std::string_view after) {
    return std::string(before) + std::string(kDirection) + std::string(kItem) + std::string(after);
  };
  expect_generic({
      {sheet("", ""), R"("BD")", "pass"},
      {sheet("", ""), R"("B")", "fail"},
      {sheet("Simplifying Rational Expressions - Practice B\nName __________   Date ______\n", ""), R"("BD")", "pass"},
      {"Directions: Find last year's price.\n\n4. A coat now costs $150, which is 25 percent higher than last year's "
       "price.",
       "120", "pass"},
      {sheet("", "\n\n9. Given expression: \\frac{x}{x+2}\n   A. \\frac{2x}{2x+4}\n   Letters: [ANS]"), R"("BD")",
       "none"},
      {sheet("Rational Expressions - Practice 2\n", ""), R"("BD")", "pass"},
      {sheet("Worksheet 3\nUnit 4, Lesson 2\n", ""), R"("BD")", "pass"},
      {sheet("Worksheet 3\n", ""), R"("B")", "fail"},
      {sheet("Exercise 5\n", ""), R"("BD")", "none"},
      {sheet("Worksheet 3, Question 5\n", ""), R"("BD")", "none"},
      {sheet("Day 3\n", ""), R"("BD")", "none"},
      {sheet("", "\n9."), R"("BD")", "none"},
      {"Directions: Circle every choice that is equivalent to the given expression.\nWrite the letter(s) in the "
       "box.\n\n" + std::string(kItem),
       R"("BD")", "none"},
      {"Directions: Give each answer in cents.\n\n4. A coat now costs $150, which is 25 percent higher than last "
       "year's price. Find last year's price.",
       "120", "none"},
  });
}

TEST(ProblemFrame, AProblemsLabelBetweenTheCoresSentencesStartsAnother) {
  // A problem's label with its number, or "Next exercise:", between the
  // statement and the question may start another problem; a part's label,
  // a bare "Question:", or a problem's label after the core's last words
  // says nothing of which problem is asked.
  constexpr std::string_view kFacts = "A coat now costs $150, which is 25 percent higher than last year's price.";
  const auto with = [kFacts](std::string_view after) { return std::string(kFacts) + std::string(after); };
  const auto triangle_with = [](std::string_view between) {
    return "In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A." +
           std::string(between) + "Find the angles. [ANS], [ANS], [ANS]";
  };
  expect_generic({
      {with("\nExercise 16: Find last year's price."), "120", "none"},
      {with("\nExercise sixteen: Find last year's price."), "120", "none"},
      {with("\n**Question 2 (3 marks)**\nFind last year's price."), "120", "none"},
      {with("\nNext exercise: Find last year's price."), "120", "none"},
      {with("\n#16:\nFind last year's price."), "120", "none"},
      {with("\nQuiz 3, #4:\nFind last year's price."), "120", "none"},
      {with("\nSection B:\nFind last year's price."), "120", "none"},
      {with("\nProblem XVI:\nFind last year's price."), "120", "none"},
      {with("\nNext one:\nFind last year's price."), "120", "none"},
      {"What is 2 + 3*4?\n#16:\nAnswer: [ANS]", "14", "none"},
      {triangle_with("\nQ 16:\n"), R"(["40","80","60"])", "none"},
      {triangle_with("\nTutor:\n"), R"(["40","80","60"])", "pass"},
      {with(" The question reads: Find last year's price."), "120", "pass"},
      {with(" This question is worth 2 marks. Find last year's price."), "120", "pass"},
      {with(" Your task: find last year's price."), "120", "pass"},
      {with(" (See Example 3.) Find last year's price."), "120", "pass"},
      {with(" Answer the following question. Find last year's price."), "120", "pass"},
      {with(" Our test is next week. Find last year's price."), "100", "fail"},
      {with("\nProblem\u00a016:\nFind last year's price."), "120", "none"},
      {with("\nProblem \u2013 16:\nFind last year's price."), "120", "none"},
      {with("\nExercise\n16.\nFind last year's price."), "120", "none"},
      {with("\nQuestion Ninety:\nFind last year's price."), "120", "none"},
      {with("\nAssignment 6:\nFind last year's price."), "120", "none"},
      {with("\nok one more:\nFind last year's price."), "120", "none"},
      {with("\nnew one:\nFind last year's price."), "120", "none"},
      {with(" ok last one from the sheet: Find last year's price."), "120", "pass"},
      {with("\nPart (b): Find last year's price."), "120", "pass"},
      {with("\nQuestion: Find last year's price."), "100", "fail"},
      {with(" Find last year's price.\n[Turn over for Question 4]"), "120", "pass"},
      {"ok next one: " + with(" Find last year's price."), "120", "pass"},
  });
}

TEST(ProblemFrame, TalkLendsNoWordToTheQuestionBeforeIt) {
  // A run of talk starts and ends in a word of its own, and names no time:
  // it cannot carry on a question that has not ended ("... for a student",
  // "... today").
  expect_generic({
      {"What is 2 + 3*4 for my son?", "14", "none"},
      {"What is 2 + 3*4 today?", "14", "none"},
      {"What is 2 + 3*4? Today.", "14", "none"},
      {"What is 2 + 3*4? Thursday.", "14", "none"},
      {"What is 2 + 3*4?\nThe star stands for addition.", "14", "none"},
      {"What is 2 + 3*4?\nI need the one on Thursday.", "14", "none"},
      {"Tickets cost $23 now, which is 15 percent higher than last year. Find last year's price on Thursday.", "20",
       "none"},
      {"What is 2 + 3*4? Is it even?", "14", "none"},
      {"What is 2 + 3*4? Do I even round it?", "14", "none"},
      {"How do I even approach this?\n\nWhat is 2 + 3*4?", "14", "pass"},
      {"What is 2 + 3*4? Can you even do this one?", "15", "fail"},
      {"Tickets cost $23 now, which is 15 percent higher than last year. Find last year's price for a student.", "20",
       "none"},
      {"Tickets cost $23 now, which is 15 percent higher than last year. Find last year's price. Now.", "20", "none"},
      {"Tickets cost $23 now, which is 15 percent higher than last year. Find last year's price in year 2019.", "20",
       "none"},
      {"Tickets cost $23 now, which is 15 percent higher than last year. Find last year's price, student Saver.", "20",
       "none"},
      {"A fan makes one complete revolution every 4 seconds. How many degrees per second does it turn, and how many "
       "seconds does it take to turn 180 degrees? my answer: 90.",
       "[90, 2]", "none"},
  });
}

TEST(ProblemFrame, TalkAndBylinesAfterAProblemStartASentenceOfTheirOwn) {
  // After a problem, talk starts after a stop and a by-line's participle on
  // a line of its own: right after a question's last noun a word such as
  // "found" or "made by Kwame" would say which things the question counts.
  // A courtesy ("pls help") may follow the last word.
  constexpr std::string_view kRule =
      "In a game, you score 5 points for the first target hit, and each additional target hit triples the previous "
      "score. Write the function for the score of the nth target";
  const std::string right = "\"5*3**(n-1)\"";
  testing::expect_generic({{std::string(kRule) + ". [ANS]\nStuck on this, thanks!", right, "pass"},
                           {std::string(kRule) + " pls help. [ANS]", right, "pass"}});
  for (std::string_view word : {"finished", "found", "attached", "done", "checked", "attempted", "typed", "asked",
                                "made by Kwame", "shared by Kwame", "it lost", "posted by Ana"}) {
    testing::expect_generic({{std::string(kRule) + " " + std::string(word) + ". [ANS]", right, "none"}});
  }
}

TEST(ProblemFrame, ANumberAfterAProblemStandsOnlyInAMarkSetApart) {
  // A number right after a problem's last number may be a part of it; a
  // mark stands apart by brackets, a dash or a line of its own, and a label
  // only comes first.
  expect_generic({
      {"Solve the compound inequality x ≤ 7 and x ≤ 4, 2 marks.", "\"(-infinity, 4]\"", "none"},
      {"Solve the compound inequality x ≤ 7 and x ≤ 4; 2.", "\"(-infinity, 4]\"", "none"},
      {"Solve the compound inequality x ≤ 7 and x ≤ 4 (2 marks)", "\"(-infinity, 4]\"", "pass"},
      {"What is 2 + 3*4? 2", "14", "none"},
      {"What is 2 + 3*4? - 2 marks", "14", "pass"},
  });
}

TEST(ProblemFrame, WhatStandsAfterAProblemsLastAnchorNamesNoTopicAndNoLoneNumber) {
  // Between a core's sentences and after its blanks stand only the shapes
  // that may follow a problem: a topic there may ask for the answer's form,
  // and a number standing alone may be a value.
  constexpr std::string_view kHorner =
      "Use Horner's method: f(x)=2x^3-6x^2+2x-1 is evaluated at f({\\color{blue}3}). Steps: [ANS] [ANS] [ANS] [ANS]";
  const std::string right = R"(["2","-6+3*2","2+3*0","-1+3*2"])";
  expect_generic({
      {std::string(kHorner), right, "pass"},
      {std::string(kHorner) + "\nQ1 (b)", right, "pass"},
      {std::string(kHorner) + "\npercent", right, "none"},
      {std::string(kHorner) + "\n[Homework help] percent", right, "none"},
  });
}

TEST(ProblemFrame, ACardsSideOrAnExamplesHeadingBetweenAProblemsSentencesStartsAnother) {
  // The back of a card holds its answer, or another card follows; a heading
  // that names an example alone starts another. A card's back that holds the
  // blanks, and a label that leads on to the question ("Task:"), do not.
  constexpr std::string_view kWheel = "A wheel makes one complete revolution every 30 seconds.";
  constexpr std::string_view kAsked =
      "How many degrees does it turn per second, and how many seconds does it take to turn 180 degrees?";
  const auto text = [&](std::string_view before, std::string_view between, std::string_view after) {
    return std::string(before) + std::string(kWheel) + std::string(between) + std::string(kAsked) + std::string(after);
  };
  expect_generic({
      {text("[Front]\n", "\n[Back]\n\u2014\n[Front]\n", ""), "[12, 15]", "none"},
      {text("Front: ", "\nBack: ", ""), "[12, 15]", "none"},
      {text("Example\n", "\nExample\n", ""), "[12, 15]", "none"},
      {text("Front: ", "\nCard back: ", ""), "[12, 15]", "none"},
      {text("[Front]\n", "\n(back) \u2014\n[Front]\n", ""), "[12, 15]", "none"},
      {text("Example\n", "\nExample \u2014\n", ""), "[12, 15]", "none"},
      {text("", "\nWorked example\n", ""), "[12, 15]", "none"},
      {text("", "\nBonus question\n", ""), "[12, 15]", "none"},
      // Talk that presents a problem, or one, before the rest.
      {text("", " This is the one from class: ", ""), "[12, 15]", "none"},
      {text("", " I found the problem you mentioned: ", ""), "[12, 15]", "none"},
      {text("", " the percent one: ", ""), "[12, 15]", "none"},
      {text("Example\n", " ", ""), "[12, 15]", "pass"},
      {text("", "\nTask: ", ""), "[12, 15]", "pass"},
      {text("[Front]\n", " ", "\n[Back]\n\u2014"), "[12, 15]", "pass"},
      {"Front: Solve the system of equations: x + 3y = 11, 2x - y = 1\nBack: x = ?, y = ?", "\"x=2, y=3\"", "pass"},
      {"[Front]\nSolve the following system of equations for x and y.\n[Back]\n\u2014\n[Front]\n2x+3y=7\nx-y=1",
       "\"x=2, y=1\"", "none"},
  });
}

TEST(ProblemFrame, ASourceBetweenAProblemsSentencesMayStartAnotherProblem) {
  // "The next question is:" or a question someone mentioned, after a fact,
  // may start a problem of its own, without that fact; the problem's words
  // said to follow ("it says") go on with the same one.
  expect_generic({
      {"In 2023, the price of a coat was 25 percent higher than the year before. The next question is: The coat now "
       "costs $150. Find the earlier price.",
       "120", "none"},
      {"In 2023, the price of a coat was 25 percent higher than the year before. Here's the bonus question you "
       "mentioned at practice: The coat now costs $150. Find the earlier price.",
       "120", "none"},
      {"In 2023, the price of a coat was 25 percent higher than the year before. Here's the question you mentioned at "
       "practice: The coat now costs $150. Find the earlier price.",
       "120", "none"},
      {"In 2023, the price of a coat was 25 percent higher than the year before. Here's the one you sent me: The coat "
       "now costs $150. Find the earlier price.",
       "120", "none"},
      // Talk between them that ends on a colon and thanks, doubts or names a
      // problem; what shows one's own or hands it over; a card's turn.
      {"In 2023, the price of a coat was 25 percent higher than the year before. Thanks for the extra practice: The "
       "coat now costs $150. Find the earlier price.",
       "120", "none"},
      {"In 2023, the price of a coat was 25 percent higher than the year before. Quick question about the bonus: The "
       "coat now costs $150. Find the earlier price.",
       "120", "none"},
      {"In 2023, the price of a coat was 25 percent higher than the year before. Here you go. The coat now costs "
       "$150. Find the earlier price.",
       "120", "none"},
      {"In 2023, the price of a coat was 25 percent higher than the year before. Here's my brother's. The coat now "
       "costs $150. Find the earlier price.",
       "120", "none"},
      {"In 2023, the price of a coat was 25 percent higher than the year before. (turn the card over) The coat now "
       "costs $150. Find the earlier price.",
       "120", "none"},
      {"In 2023, the price of a coat was 25 percent higher than the year before.\nThx for the help:\nThe coat now "
       "costs $150. Find the earlier price.",
       "120", "none"},
      {"In 2023, the price of a coat was 25 percent higher than the year before.\nmy friend's:\nThe coat now costs "
       "$150. Find the earlier price.",
       "120", "none"},
      {"In 2023, the price of a coat was 25 percent higher than the year before.\nHere ya go!\nThe coat now costs "
       "$150. Find the earlier price.",
       "120", "none"},
      {"In 2023, the price of a coat was 25 percent higher than the year before.\nYour turn.\nThe coat now costs "
       "$150. Find the earlier price.",
       "120", "none"},
      // What presents with a colon, named or not.
      {"In 2023, the price of a coat was 25 percent higher than the year before. Here's mine: The coat now costs "
       "$150. Find the earlier price.",
       "120", "none"},
      {"In 2023, the price of a coat was 25 percent higher than the year before. here: The coat now costs $150. Find "
       "the earlier price.",
       "120", "none"},
      // Before the problem, it presents this one.
      {"Here's mine: In 2023, the price of a coat was 25 percent higher than the year before. The coat now costs "
       "$150. Find the earlier price.",
       "120", "pass"},
      {"Here's the problem I asked about in class: In 2023, the price of a coat was 25 percent higher than the "
       "year before. The coat now costs $150. Find the earlier price.",
       "120", "pass"},
      // So does another question's or card's label; a part's goes on with the same problem.
      {"In 2023, the price of a coat was 25 percent higher than the year before. Question 2 says: The coat now costs "
       "$150. Find the earlier price.",
       "120", "none"},
      {"In 2023, the price of a coat was 25 percent higher than the year before. Card 2 says: The coat now costs "
       "$150. Find the earlier price.",
       "120", "none"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. The next question "
       "is: Find all three angles and type them in the order A, B, C: [ANS], [ANS], [ANS]",
       "[\"40\", \"80\", \"60\"]", "none"},
      {"Given sin(a)=0.6 and cos(a) < 0. The next question is: find cos(a), sin(2a), cos(2a), tan(2a) and the "
       "quadrant of 2a.",
       "[-0.8, -0.96, 0.28, -3.4285714285714284, \"IV\"]", "none"},
      {"Which choice is equivalent to the expression \\frac{2x+2}{x+1}? The next question is: Write the letter(s). "
       "A. \\frac{4x+4}{2x+2} B. \\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2} [ANS]",
       "\"AC\"", "none"},
      {"which is equivalent to the expression \\frac{3x+3}{6}?? it says write the letter  A. \\frac{x+1}{2} B. "
       "\\frac{x+3}{6} C. \\frac{x+1}{6}  [ANS]",
       "\"A\"", "pass"},
  });
}

TEST(ProblemFrame, ABareNumberAtALinesStartIsNoLabel) {
  // It may count what follows ("3 Shirts now cost $150 ... the price of a
  // shirt" asks 40, not 120), capital or not; a label is marked as one
  // ("27.", "Q27").
  expect_generic({
      {"27 What is 2 + 3*4?", "14", "none"},
      {"3 Shirts now cost $150, which is 25 percent higher than last year's price. Find last year's price of a shirt.",
       "40", "none"},
      {"3 Shirts now cost $150, which is 25 percent higher than last year's price. Find last year's price of a shirt.",
       "120", "none"},
      {"27. What is 2 + 3*4?", "14", "pass"},
  });
}

TEST(ProblemFrame, AProblemsBlanksStandInOnePlace) {
  // All in the core, or all in one answer line after a core that has none:
  // a blank anywhere else asks for more than the core says.
  const std::string double_angle =
      "Given sin(a)=0.6 and cos(a) < 0. Find cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a";
  constexpr std::string_view kDoubleAngleAnswer = "[-0.8, -0.96, 0.28, -3.4285714285714284, \"IV\"]";
  expect_generic({
      {"What is 2 + 3*4?\nAnswer: [ANS]", "14", "pass"},
      {"What is 2 + 3*4? [ANS]", "14", "pass"},
      {"Find a closed form for \\sum\\limits_{k=1}^{n} 12\\left(\\frac{k}{n}\\right). Answer box: [ANS]",
       "\"12*(n+1)/2\"", "pass"},
      {"Find a closed form for \\sum\\limits_{k=1}^{n} 12\\left(\\frac{k}{n}\\right)\nThe answer box is [ANS]",
       "\"12*(n+1)/2\"", "pass"},
      {"Find a closed form for \\sum\\limits_{k=1}^{n} 12\\left(\\frac{k}{n}\\right) [ANS]\nAnswer box: [ANS]",
       "\"12*(n+1)/2\"", "none"},
      // An answer's line names no letter a problem may name ("a ="), nor a
      // question by its topic, which may be another's.
      {double_angle + ", a = [ANS]", kDoubleAngleAnswer, "none"},
      {double_angle + ", a: [ANS]", kDoubleAngleAnswer, "none"},
      {"What is 2 + 3*4?, enter your answer for the percent question: [ANS]", "14", "none"},
      {"What is 2 + 3*4? Enter your answer in the box provided: [ANS]", "14", "pass"},
      {"The problem reads: \"What is 2 + 3*4?\"\n\nMy answer: [ANS]", "14", "pass"},
      {"What is 2 + 3*4?\n\nMy answer: [ANS] cents", "14", "none"},
      // A line to write on right before a blank is the blank's own place.
      {"What is 2 + 3*4?  ______ [ANS]", "14", "pass"},
      {"What is 2 + 3*4?  ______, [ANS]", "14", "none"},
      {"What is 2 + 3*4?  ______ and [ANS]", "14", "none"},
      {"What is 2 + 3*4? [ANS] ______", "14", "none"},
      // A table's one column named the answer, its cells left empty, is a
      // line to write on: alone, or beside a blank it is one place more.
      {"What is 2 + 3*4?\n\n| Answer |\n|--------|\n|        |", "14", "pass"},
      {"What is 2 + 3*4?\n| Final answer |\n|:---:|\n| |", "14", "pass"},
      // More cells than the answer has values ask for more.
      {"What is 2 + 3*4?\n| Final answer |\n|:---:|\n| |\n| |", "14", "none"},
      {"What is 2 + 3*4? [ANS]\n\n| Answer |\n|---|\n| |", "14", "none"},
      {"What is 2 + 3*4?\n\n| Answer |\n|---|\n| 15 |", "14", "none"},
      {"What is 2 + 3*4?\n\n| Answer | Units |\n|---|---|\n| | |", "14", "none"},
      {"What is 2 + 3*4? [ANS]\nAnswer: [ANS]", "14", "none"},
      {"What is 2 + 3*4? [ANS]\nAnswer: [ANS]", "[\"14\", \"14\"]", "none"},
      {"What is 2 + 3*4?\nAnswer: [ANS]\nAnswer: [ANS]", "[\"14\", \"14\"]", "none"},
      // Five values asked in fewer blanks than five but more than one.
      {"Given sin(a)=0.6 and cos(a) < 0, find cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a.\nAnswer: "
       "[ANS], [ANS]",
       "[-0.8, -0.96, 0.28, -3.4285714285714284, \"IV\"]", "none"},
      {"Given sin(a)=0.6 and cos(a) < 0, find cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a.\nAnswer: "
       "[ANS]",
       "[-0.8, -0.96, 0.28, -3.4285714285714284, \"IV\"]", "pass"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. "
       "Find A = [ANS], B = [ANS], C = [ANS].",
       "[\"40\", \"80\", \"60\"]", "pass"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. "
       "Find A = [ANS], B = [ANS], C = [ANS].\nAnswer: [ANS]",
       "[\"40\", \"80\", \"60\", \"60\"]", "none"},
      {"A 10% solution is mixed with a 40% solution to make 30 grams of a 20% solution. Grams of each: [ANS] and "
       "[ANS].\nFinal answer: [ANS]",
       "[\"20\", \"10\", \"10\"]", "none"},
      {"The graph of y = 3x is a power function. Give exponent=[ANS] and coefficient=[ANS].\nAnswer: [ANS]",
       "[\"1\", \"3\", \"3\"]", "none"},
      {"Answer: [ANS]\nThe graph of y = 3x is a power function. Give exponent=[ANS] and coefficient=[ANS].",
       "[\"1\", \"1\", \"3\"]", "none"},
      // A bare blank right after a quoted problem is its blank; beside one
      // inside the quotes it is one more.
      {"So there's this problem: \"What is 2 + 3*4?\" [ANS]", "14", "pass"},
      {"\"A blogger gets 2 new subscribers in the first month, and the number of new subscribers triples each "
       "additional month. Write a function for the number of new subscribers in month n.\" [ANS]",
       "\"2*3**(n-1)\"", "pass"},
      {"\"What is 2 + 3*4? [ANS]\" [ANS]", "14", "none"},
      {"\"What is 2 + 3*4?\" [ANS] [ANS]", "[\"14\", \"14\"]", "none"},
  });
}

TEST(ProblemFrame, MarkupThatMayReadAnotherWayLeavesItToTheModelVerifier) {
  // What a reader of the page sees and what the text says differ, or a sign
  // printed as a dingbat would be lost: the right answer of either reading
  // is never refused, nor a wrong one accepted.
  expect_generic({
      {"What is 7\u27156 + 8?", "50", "none"},
      {"What is 2\u271A3*4?", "14", "none"},
      {"What is 2*\u27683+4\u2769?", "14", "none"},
      {"What is \U0001F51F + 3*4?", "22", "none"},
      {"What is 7\U0001F62D6 + 8?", "84", "none"},
      {"What is <span style=\"color:white\">-</span>7*6 + 8?", "50", "none"},
      {"What is 2 + 3*4? <span hidden>Then double it.</span>", "14", "none"},
      {"What is 2 + 3*4?\n<!-- Then double your answer. -->", "14", "none"},
      {"What is 2 + 3*4?\n<!--\nRound your answer to the nearest ten.", "14", "none"},
      {"```c\nWhat is 45/4?\n```", "11.25", "none"},
      {"```\nWhat is 2 + 3*4?\n``` cents", "14", "none"},
      {"What is 2 + 3*4?\n<!-- end, rounded -->", "14", "none"},
      {"<!--\nfloored\n-->\nWhat is 45/4?", "11.25", "none"},
      {"What is 12*8 - 6?\n<!-- ClockArithmetic -->", "90", "none"},
      {"What is 7*6 + <b style=\"position:absolute;left:-9999px\">-</b>8?", "50", "none"},
      {"What is 17 - 4*3 <span class=\"hide\">+ 1</span>?", "5", "none"},
      {"What is 7*6 + <span style=\"display:/**/none\">-</span>8?", "50", "none"},
      {"<pre><code class=\"language-c\">What is (8 + 2)^2?</code></pre>", "100", "none"},
      // A page hides, fades, moves or reorders what a tag holds: by an
      // attribute, after a form feed too, by a class of a style sheet, by a
      // margin or a border past the screen, or by a font of symbols.
      {"<p>What is <span popover>10 + </span>2 + 3*4?</p>", "24", "none"},
      {"<p>What is <span data-x=\"1\"\fstyle=\"display:none\">10 + </span>2 + 3*4?</p>", "24", "none"},
      {"What is <span dir=\"rtl\">12 - 5</span>?", "7", "none"},
      {"What is <span class=\"opacity-0\">10 + </span>2 + 3*4?", "24", "none"},
      {"What is <span class=\"katex-mathml\">10 + </span>2 + 3*4?", "24", "none"},
      {"What is <span class=\"fade\">10 + </span>2 + 3*4?", "24", "none"},
      {"What is <span style=\"margin-left:100vw\">10 + </span>2 + 3*4?", "24", "none"},
      {"What is <span style=\"padding-left: 5000px\">10 + </span>2 + 3*4?", "24", "none"},
      {"What is <span style=\"border-left: 20000px solid white\">10 + </span>2 + 3*4?", "24", "none"},
      {"What is <span style=\"font-family: Wingdings\">2 + 3*4</span>?", "14", "none"},
      {"What is 7\U0001F5D9-6 + 8?", "-34", "none"},
      {"What is 7\U0001F62D-6 + 8?", "-34", "none"},
      {"What is \U0001F4AF+7*8 - 6?", "150", "none"},
      {"Subject: ClockArithmetic\nWhat is 9 + 5?", "14", "none"},
      {"RoundDown Drill\nWhat is 45/4?", "11.25", "none"},
      {"Topic: Euclidean division\nWhat is 45/4?", "11.25", "none"},
      {"What is 9 + 5?\n#modten", "14", "none"},
      {"What is 9 + 5?\n#incm", "14", "none"},
      // Words joined by a hyphen, or run together in a tag, keep their classes.
      {"Topic: clock-arithmetic\nWhat is 9 + 5?", "14", "none"},
      {"Integer-Division Worksheet\n\nWhat is 45/4?", "11.25", "none"},
      {"What is 9 + 5?\n#clockarithmetic", "14", "none"},
      {"What is 9 + 5?\n#inpence", "14", "none"},
      {"Tags: floor-division\nWhat is 45/4?", "11.25", "none"},
      {"Topic: sig-figs\nWhat is 4.25 + 0.75?", "5", "none"},
      {"What is 9 + 5?\n#review #homework", "14", "pass"},
      // A tag of words run together is a name of its own ("#Hornersmethod",
      // "#pharo"), which may say which arithmetic applies.
      {"What is 9 + 5?\n#review #Hornersmethod", "14", "none"},
      // Markup that reads one way still decides: comments that name, date
      // or end the problem among them.
      {"<p class=\"q\">What is 2 + 3*4?</p>", "14", "pass"},
      {"<p style=\"margin:0; font-family: Georgia, serif\">What is 2 + 3*4?</p>", "14", "pass"},
      {"<p dir=\"ltr\" style=\"margin:0px; border: 1px solid #000000\">What is 2 + 3*4?</p>", "14", "pass"},
      {"<!-- imported from LMS -->\nWhat is 2 + 3*4?\n<!-- end of problem -->", "14", "pass"},
      {"<!-- Order of operations, item 35 -->What is 2 + 3*4?<!-- end of problem -->", "15", "fail"},
      {"```text\nWhat is 2 + 3*4?\n```", "15", "fail"},
      {"What is 2 + 3*4? \U0001F62D", "14", "pass"},
  });
}

TEST(ProblemFrame, SignsCodeAndCutOffTextThatMayReadAnotherWayLeaveItToTheModelVerifier) {
  // A cross or an asterisk of the extended shapes is a sign, never a blank;
  // two signs written as one mark are "\u00b1" or a dash; a language of code
  // or a code block's class sets the arithmetic; "3!" may be a factorial.
  expect_generic({
      {"Find the slope of the line passing through the points (a, 3a \U0001F7A3 2) and (a + h, 3(a + h) \U0001F7A3 2).",
       "6", "none"},
      {"What is 3 \U0001F7B1 -2?", "1", "none"},
      {"Solve the compound inequality x \\leq 10 and x \\leq 4 \U0001F7A3 2.", "\"(-infinity, 4]\"", "none"},
      {"Solve the system of equations: 4x - y = 9, 2x + 3y = 1 \U0001F7A3 2.", "\"x=2, y=-1\"", "none"},
      {"Java: What is 7/2?", "3.5", "none"},
      {"XOR: What is 2^3?", "8", "none"},
      {"Python\nWhat is 2^3?", "8", "none"},
      {"What is 45/4? #intdiv", "11.25", "none"},
      {"<div class=\"highlight highlight-source-java\"><pre>What is 45/4?</pre></div>", "11.25", "none"},
      {"<div class=\"highlight-c\"><div class=\"highlight\"><pre>What is 7/2?</pre></div></div>", "3.5", "none"},
      {"Find the slope of the line passing through the points (a, +-3a) and (a + h, +-3(a + h)).", "-3", "none"},
      {"What is 7 - 8?", "\"+-1\"", "none"},
      {"Solve the compound inequality x \\leq 10 and x \\leq -4.", "\"(-infinity, +-4]\"", "none"},
      {"What is 10 - 3 -- 2?", "9", "none"},
      {"What is 0^0?", "1", "none"},
      {"Solve the compound inequality x \\leq 30 and x \\leq 3!", "\"(-infinity, 3]\"", "none"},
      // A problem cut off where its sentence cannot end, or that says there
      // is more than it holds.
      {"Solve the compound inequality x \\leq 7 and x \\leq 4 and", "\"(-infinity, 4]\"", "none"},
      {"Solve the compound inequality x \\leq 7 and x \\leq 4 with", "\"(-infinity, 4]\"", "none"},
      {"Write the linear equation for the table with x-values and y-values: x: 1, y: 5; x: 2, y: 7; and", "\"y=2x+3\"",
       "none"},
      {"Solve the system of equations: 4x - y = 9, 2x + 3y = 1 and\nTurn over", "\"x=2, y=-1\"", "none"},
      {"Solve the system of equations: 4x - y = 9, 2x + 3y = 1,", "\"x=2, y=-1\"", "none"},
      {"Solve the system of equations: 4x - y = 9, 2x + 3y = 1 and so on", "\"x=2, y=-1\"", "none"},
      {"Solve the system of equations: 4x - y = 9, 2x + 3y = 1.\nTurn over for the next question.", "\"x=2, y=-1\"",
       "pass"},
      // The equations read already settle the solution: more of them on the
      // next page agree with it or leave none.
      {"Solve the system of equations: 4x - y = 9, 2x + 3y = 1\n\n[Turn over]", "\"x=2, y=-1\"", "pass"},
      {"Solve the following system of equations for x and y.\n7x + y = 23\nx + y = 5\n\n[Turn over]", "\"x=3, y=2\"",
       "pass"},
      {"Solve the following system of equations for x and y.\n7x + y = 23\nx + y = 5 where\n\n[Turn over]",
       "\"x=3, y=2\"", "none"},
      {"how do u get the slope of the line passing through the points (x, 2.5x + 1) and (x + h, 2.5(x + h) + 1)\n\n"
       "[Turn over]", "2.5", "pass"},
      {"Use Horner's method to evaluate f(x)=x^2+5x+6 at x=-1. Steps: [ANS] [ANS]\nTurn over",
       "[\"1\", \"5+-1*1\", \"6+-1*4\"]", "none"},
      {"Solve the system of equations: 4x - y = 9, 2x + 3y = 1. Find x and y.\n\n[Turn over]", "\"x=2, y=-1\"", "pass"},
      // Blanks after a question that has ended hold its answer; after a
      // field's name or an open sentence, more may follow on the next page.
      {"What is 2^7 - 2^5? [ANS]\n\n[Turn over]", "96", "pass"},
      {"What is 2^7 - 2^5?\n[ANS]\n\n[Turn over]", "96", "pass"},
      // Horner's steps are as many as the blanks, up to one more than the
      // degree: fewer blanks may go on on the next page.
      {"Use Horner's method to evaluate f(x)=x^2+5x+6 at x=-1. What are the steps? [ANS], [ANS], [ANS]\nTurn over",
       "[\"1\", \"5+-1*1\", \"6+-1*4\"]", "pass"},
      {"Use Horner's method to evaluate f(x)=x^3+x^2+5x+6 at x=-1. What are the steps? [ANS], [ANS], [ANS]\nTurn over",
       "[\"1\", \"1+-1*1\", \"5+-1*0\"]", "none"},
      {"Find a closed form for $\\sum\\limits_{k=1}^{n} 5\\frac{k}{n}$ ?? [ANS]\n\n[Turn over]", "\"5(n+1)/2\"", "pass"},
      {"What is 2^7 - 2^5? ____\nOverleaf", "96", "pass"},
      {"What is 2^7 - 2^5?\nAnswer: ____\nPTO", "96", "pass"},
      {"What is 2^7 - 2^5 [ANS]\n\n[Turn over]", "96", "none"},
      {"Use Horner's method to evaluate f(x)=x^2+5x+6 at x=-1. Steps: [ANS], [ANS], [ANS]\nTurn over",
       "[\"1\", \"5+-1*1\", \"6+-1*4\"]", "none"},
      {"Use Horner's method to evaluate f(x)=x^2+5x+6 at x=-1. What are the steps? [ANS], [ANS], [ANS],\nTurn over",
       "[\"1\", \"5+-1*1\", \"6+-1*4\"]", "none"},
      {"Solve the compound inequality x \\leq 7 and x \\leq 4 where", "\"(-infinity, 4]\"", "none"},
      {"Solve the system of equations: x + y = 5, x - y = 3 where", "\"x=4, y=1\"", "none"},
      {"Solve the compound inequality x \\leq 7 and x \\leq 4 and \u2026", "\"(-infinity, 4]\"", "none"},
      {"Find the linear equation for the x-values and y-values in the table:\n1 5\n2 7\n...", "\"y=2x+3\"", "none"},
      {"Solve the compound inequality x \\leq 7 and x \\leq 4 \u2192", "\"(-infinity, 4]\"", "none"},
      {"Solve the compound inequality x \\leq 7 and x \\leq 4:", "\"(-infinity, 4]\"", "none"},
      {"Find the linear equation for the x-values and y-values in the table:\n1 5\n2 7\n. . .", "\"y=2x+3\"", "none"},
      // A page turned, in any of its words, after what may go on.
      {"Which choice is equivalent to the expression \\frac{2x+2}{x+1}? Letter(s): [ANS] A. \\frac{4x+4}{2x+2} B. "
       "\\frac{x}{1} C. \\frac{2}{1}\nPTO", "\"AC\"", "none"},
      {"Which choice is equivalent to the expression \\frac{2x+2}{x+1}? Letter(s): [ANS] A. \\frac{4x+4}{2x+2} B. "
       "\\frac{x}{1} C. \\frac{2}{1}.\nTurn over", "\"AC\"", "none"},
      {"Which choice is equivalent to the expression \\frac{2x+2}{x+1}? Letter(s): [ANS] A. \\frac{4x+4}{2x+2} B. "
       "\\frac{x}{1} C. \\frac{2}{1}\nback (turn over)", "\"AC\"", "none"},
      {"Which choice is equivalent to the expression \\frac{2x+2}{x+1}? Letter(s): [ANS] A. \\frac{4x+4}{2x+2} B. "
       "\\frac{x}{1} C. \\frac{2}{1} and the\nBack: (turn over)", "\"AC\"", "none"},
      {"What is 2 + 3*4 and the\nback\n(turn over)", "14", "none"},
      // A card's back, named or on a line of its own, where its answer stands.
      {"FRONT\nWhat is 2 + 3*4? [ANS]\n\nBACK\n(turn over)", "14", "pass"},
      {"FRONT\nWhat is 2 + 3*4? [ANS]\n\nBACK\n(turn over)", "15", "fail"},
      // Three rows or more of a table lie on its one line: rows on the next
      // page could only agree or contradict, unless its last row leads on.
      // Any two rows lie on a line.
      {"Find the linear equation for the x-values and y-values in the table:\n1 5\n2 7\n3 9\nnext page", "\"y=2x+3\"",
       "pass"},
      {"Find the linear equation for the x-values and y-values in the table:\n| x | y |\n|---|---|\n| 1 | 5 |\n| 2 | 7 |"
       "\n| 3 | 9 |\n\n[Turn over]", "\"y=2x+3\"", "pass"},
      {"Find the linear equation for the x-values and y-values in the table:\n| x | y |\n|---|---|\n| 1 | 5 |\n| 2 | 7 |"
       "\n\n[Turn over]", "\"y=2x+3\"", "none"},
      {"Write the linear equation for the table with x-values and y-values: x: 1, y: 5; x: 2, y: 7; x: 3, y: 9;\n"
       "[Turn over]", "\"y=2x+3\"", "none"},
      {"Find the linear equation for the x-values and y-values in the table:\n1 5\n2 7\n3 9,\n[Turn over]", "\"y=2x+3\"",
       "none"},
      {"Find the linear equation for the x-values and y-values in the table:\n1 5\n2 7\n3 9 and the answer\n(turn over)",
       "\"y=2x+3\"", "none"},
      {"Solve the system of equations: x + y = 5, x - y = 3\nContinued on page 2", "\"x=4, y=1\"", "none"},
      // "+-" in a point, and "+ -" in a candidate.
      {"Find the slope of the line passing through the points (a, 2 +- a) and (a + h, 2 +- (a + h)).", "-1", "none"},
      {"What is 7 - 8?", "\"+ -1\"", "none"},
      // A factorial's '!' after an equation, a table's row or a bound, and
      // an exclamation mark printed as an emoji.
      {"Solve the system of equations: x + y = 5, x - y = 3!", "\"x=4, y=1\"", "none"},
      {"Find the linear equation for the x-values and y-values in the table:\n1 1\n2 2\n3 3!", "\"y=x\"", "none"},
      {"Solve the compound inequality x \\leq 30 and x \\leq 3 !", "\"(-infinity, 3]\"", "none"},
      {"What is 4 \u2757 / 2?", "2", "none"},
      // Languages of code named around a problem.
      {"Rust: What is 7/2?", "3.5", "none"},
      {"NumPy: What is 2^3?", "8", "none"},
      {"Sheets: What is -3^2?", "-9", "none"},
      {"```go\nWhat is 7/2?\n```", "3.5", "none"},
      {"GF(2): What is 2^3?", "8", "none"},
      // A heading that names a form.
      {"Standard Form\nWrite the linear equation for the table with x-values and y-values: x: 1, y: 5; x: 2, y: 7; x: 3, "
       "y: 9.", "\"y=2x+3\"", "none"},
      // With a blank between, each sign is read.
      {"What is 10 - 3 - -2?", "9", "pass"},
      {"Solve the compound inequality x \\leq 10 and x \\leq -4.", "\"(-infinity, -4]\"", "pass"},
  });
}

TEST(ProblemFrame, MarksSignersCardsCommentsAndSourcesAroundAProblemAreAdmitted) {
  // A total on its own line, a signer's year, a card's answer side, a
  // comment's due day and the sheet a question comes from; a word of a
  // class in any of them still withdraws.
  expect_generic({
      {"What is 2 + 3*4?\nTotal for Question 7 is 4 marks", "14", "pass"},
      {"What is 2 + 3*4?\n-- Tom (Year 11)", "14", "pass"},
      {"What is 2 + 3*4?\n(flip the card to check your answer)", "14", "pass"},
      {"What is 2 + 3*4?\n[answer on the reverse side]", "14", "pass"},
      {"<!-- due Friday -->\nWhat is 2 + 3*4?", "14", "pass"},
      {"The question from our revision pack is:\nWhat is 2 + 3*4?", "14", "pass"},
      {"The question from our rounding pack is:\nWhat is 45/4?", "11.25", "none"},
      {"Front -- What is 2 + 3*4?\nBack -- ", "14", "pass"},
      {"What is 2 + 3*4?\n\n---\nAnswer on back", "14", "pass"},
      {"Front -- What is 45/4?\nBack -- rounded", "11.25", "none"},
      {"What is 45/4?\nAnswer on back, rounded", "11.25", "none"},
      {"What is 2 + 3*4?\nTotal for Question 7 is 4 marks, rounded", "14", "none"},
      // A mark with how to work inside its brackets, a section's letter and
      // number as a label, a title that names the topic.
      {"What is 2 + 3*4?\n(3 points \u2014 show your work)", "14", "pass"},
      {"What is 45/4?\n(3 points \u2014 round your answer)", "11.25", "none"},
      {"What is 2 + 3*4?\n(2 marks \u2014 record your answer by squaring it)", "14", "none"},
      {"What is 2 + 3*4?\nRecord your answer by squaring it.", "14", "none"},
      {"What is 2 + 3*4?\nWrite your answer to question (b) here.", "14", "none"},
      {"B3)  What is 2 + 3*4?", "14", "pass"},
      {"Exponents Warm-Up\n\nWhat is 2^5 - 10?", "22", "pass"},
      // An exercise's title in brackets, titles of rates and relations, a
      // card's sides set off by a rule, a note on marks for working.
      {"\\begin{exercise}[Double angles]\\label{ex:1}\nWhat is 2 + 3*4?\n\\end{exercise}", "14", "pass"},
      {"Rates Worksheet - Section B\n\nWhat is 2 + 3*4?", "14", "pass"},
      {"Triangle angle relations\n\nWhat is 2 + 3*4?", "14", "pass"},
      {"FRONT \u2500 What is 2 + 3*4?\nBACK \u2500 ?", "14", "pass"},
      {"What is 2 + 3*4?\nYou must show your working. Answers without working may not gain full marks.", "14", "pass"},
      {"What is 45/4?\nAnswers without working may not gain full marks unless rounded.", "11.25", "none"},
      {"What is 45/4?\nBACK \u2500 in cents", "11.25", "none"},
      // Asking how to reach the answer, and when it is due.
      {"Subject: quick check on tonight's homework\n\nWhat is 2 + 3*4?\n\nCould you explain how to get the answer? "
       "pls help this is due at midnight\nWould you mind showing me how to set this up? I'd appreciate seeing how to "
       "work it out.",
       "14", "pass"},
      {"What is 45/4?\nCould you explain how to get the answer in cents?", "11.25", "none"},
      {"What is 45/4?\nCould you explain how to get the other answer?", "11.25", "none"},
      // Steps of working joined by "then".
      {"Show your steps, then write the answer on the line.\n\nWhat is 2 + 3*4?", "14", "pass"},
      {"3. What is 2 + 3*4? Show your steps, then write the answer on the line.", "14", "pass"},
      {"What is 45/4?\nShow your steps, then round the answer.", "11.25", "none"},
      {"What is 45/4?\nShow your work, then write your answer in cents.", "11.25", "none"},
      // Who signs: a pupil's year and set, a parent named by the child.
      {"I'm working through the review problems for the midterm and got stuck on this one:\n\nWhat is 2 + 3*4?\n\n"
       "Kind regards,\nPriya Nair (Year 8, set 2)",
       "14", "pass"},
      {"Thanks for running the review session yesterday.\n\nWhat is 2 + 3*4?\n\nBest wishes,\nKaren (Leo's mum)", "14",
       "pass"},
      {"What is 45/4?\n\nKind regards,\nPriya Nair (Year 8, set 2, rounded)", "11.25", "none"},
      {"What is 45/4?\n\nBest wishes,\nKaren (Leo's mum, in cents)", "11.25", "none"},
      {"What is 45/4?\npls help this is due at midnight, rounded", "11.25", "none"},
      // Where the problem was copied from.
      {"Original problem (copied from my online homework):\nWhat is 2 + 3*4?", "14", "pass"},
      {"Quoting the problem exactly from my book:\n\nWhat is 2 + 3*4?", "14", "pass"},
      {"Copied word for word from the textbook: What is 2 + 3*4?", "14", "pass"},
      {"Original problem (copied from my rounding homework):\nWhat is 45/4?", "11.25", "none"},
      {"Copied from my homework, in cents: What is 45/4?", "11.25", "none"},
      // A direction to set up an equation and solve; a card's back that
      // only holds the answer.
      {"Directions: Set up equations and solve.\n\nWhat is 2 + 3*4?", "14", "pass"},
      {"Directions: Set up an equation, then solve it.\n\nWhat is 2 + 3*4?", "14", "pass"},
      {"Directions: Set up an equation.\n\nWhat is 45/4?", "11.25", "none"},
      {"Set up an equation and solve for y.\nWhat is 45/4?", "11.25", "none"},
      {"Write an equation, then solve it twice.\nWhat is 45/4?", "11.25", "none"},
      {"What is 2 + 3*4?\nBACK: answers", "14", "pass"},
      {"What is 2 + 3*4?\nAnswer: on the back", "14", "pass"},
      {"What is 45/4?\nBACK: answers in cents", "11.25", "none"},
      {"What is 45/4?\nA: on the back, doubled", "11.25", "none"},
      {"What is 45/4?\nBACK: the answer to question 2", "11.25", "none"},
      // What the problem is not for.
      {"What is 2 + 3*4?\n\nNot homework, just prepping for a placement test. Thanks!", "14", "pass"},
      // A post's title on the problem's line; a quick question on the last
      // problem.
      {"Arithmetic problem, can't set it up: what is 2 + 3*4?", "14", "pass"},
      {"Arithmetic problem, can't set it up in cents: what is 45/4?", "11.25", "none"},
      {"Arithmetic problem, the second one: what is 45/4?", "11.25", "none"},
      {"Hi Professor,\nQuick question on the last homework problem: what is 2 + 3*4?\nThanks!", "14", "pass"},
      // Which item of which sheet one is stuck on, and how to set it up.
      {"I got stuck on one of the homework problems and hoped you could explain it.\nWhat is 2 + 3*4?", "14", "pass"},
      {"I got stuck on number 6 of the arithmetic worksheet and wasn't sure how to set it up. The problem says:\n\n"
       "\"What is 2 + 3*4?\"", "14", "pass"},
      {"I got stuck on number 6 of the rounding worksheet and wasn't sure how to set it up. The problem says:\n\n"
       "\"What is 45/4?\"", "11.25", "none"},
      // A school subject named in talk.
      {"ugh econ hw again \U0001F629 what is 2 + 3*4? pls help", "14", "pass"},
      // An interjection before the question.
      {"omg what is 2 + 3*4?", "14", "pass"},
      {"omg 2 what is 2 + 3*4?", "14", "none"},
      // Which way to work, asked without what by.
      {"What is 2 + 3*4? Do I divide or multiply?? Thanks in advance", "14", "pass"},
      {"What is 2 + 3*4? idk if i divide or multiply", "14", "pass"},
      {"What is 45/4? Do I divide or multiply by 2?", "11.25", "none"},
      {"What is 45/4? Do I divide or multiply the answer?", "11.25", "none"},
      // A post's tags before it; a card's back turned by a sign.
      {"#algebra #mixtures\nWhat is 2 + 3*4?", "14", "pass"},
      {"#arithmetic #rounding\nWhat is 45/4?", "11.25", "none"},
      {"What is 2 + 3*4?\nBack: \u27f2 flip", "14", "pass"},
      {"What is 45/4?\nBack: \u27f2 flip and round", "11.25", "none"},
      // A label and a topic parted by a stop; an exam's note on its figures.
      // After "in", a heading's title word may name a language or a unit.
      {"Order of Operations in Pharo\nWhat is 2 + 3*4?", "14", "none"},
      {"Example 4. Order of operations\nWhat is 2 + 3*4?", "14", "pass"},
      {"Example 4. Rounding\nWhat is 45/4?", "11.25", "none"},
      {"Answer all parts. Diagrams are not drawn to scale.\n\nWhat is 2 + 3*4?", "14", "pass"},
      {"Diagrams are not drawn to scale; the answer is doubled.\n\nWhat is 45/4?", "11.25", "none"},
      {"Not homework, just prepping for a test in cents. Thanks!\nWhat is 45/4?", "11.25", "none"},
  });
}

TEST(ProblemFrame, SignOffsHelpRequestsAndAnswerFieldsAroundAProblemAreAdmitted) {
  // A sign-off whose name is left out ends the text on its comma; doubt and
  // requests for help that name nothing of the problem; an empty text field
  // of a page is a blank; an answer on a card's back is no page of the
  // problem turned. A word of a class, a cut-off line or a field that shows
  // words still withdraws.
  const std::string table = "Find the linear equation for the x-values and y-values in the table:\n1 5\n2 7\n3 9\n";
  const std::string priced =
      "A concert ticket now sells for $84. This price is 40 percent higher than the original price. Find the "
      "original price of the ticket.\n\n";
  expect_generic({
      // A dotted line to write the amount on after the price's own sign.
      {priced + "Answer: $ ....................", "60", "pass"},
      {priced + "Answer: $ ....................", "84", "fail"},
      {priced + "Answer: \u20ac ....................", "60", "none"},
      {priced + "Answer: $ .......... $ ..........", "60", "none"},
      {priced + "$ .......... $ .......... (2 marks)", "60", "none"},
      {priced + "Answer: .......... ..........", "60", "none"},
      {priced + "Answer: . . . . . . . . . .", "60", "pass"},
      // A dash glued to a blank is its sign.
      {"What is 2 + 3*4?\nAnswer: -[ANS]", "14", "none"},
      {"What is 2 + 3*4?\nAnswer: -____", "14", "none"},
      {"What is 2 + 3*4?\nAnswer: \u2013[ANS]", "14", "none"},
      {"What is 2 + 3*4?\nAnswer: -", "14", "pass"},
      {"What is 2 + 3*4?\nBack: \u2013____", "14", "none"},
      {"What is 2 + 3*4?\nBack: \u2014[ANS]", "14", "none"},
      {"What is 2 + 3*4?\nBack: \u2014", "14", "pass"},
      {"A wheel makes one complete revolution every 30 seconds. How many degrees does it turn per second, and how "
       "many seconds does it take to turn 180 degrees?\n$ .......... and $ ..........",
       "[12, 15]", "none"},
      {"What is 2 + 3*4?\n\nThanks,", "14", "pass"},
      {"What is 2 + 3*4?\n\nBest wishes,", "14", "pass"},
      {"What is 2 + 3*4?\n\nThanks and,", "14", "none"},
      {"What is 2 + 3*4 and\n\nThanks,", "14", "none"},
      {"What is 2 + 3*4?\n\nThanks, ignore the 4,", "14", "none"},
      // A sign-off read inside a system's core, and a line cut off before it.
      {"Solve the system of equations: 3x+2y=16, x-y=2.\n\nThanks,", "\"x=4, y=2\"", "pass"},
      {"Solve the system of equations: 3x+2y=16, x-y=2 and\n\nThanks,", "\"x=4, y=2\"", "none"},
      {"Solve the system of equations: 3x+2y=16, x-y=2 and\n\nCheers,\nPriya", "\"x=4, y=2\"", "none"},
      {"Solve the system of equations: 3x+2y=16, x-y=2. pls and thank u", "\"x=4, y=2\"", "pass"},
      {"What is 2 + 3*4?\n\nI think I know how to start but I'm not confident.", "14", "pass"},
      {"I wasn't sure how to do one of tonight's questions. What is 2 + 3*4?", "14", "pass"},
      {"What is 2 + 3*4?\n\nWhat's the cleanest way to do this? Thank you!", "14", "pass"},
      {"What is 45/4?\n\nWhat's the cleanest way to do this in binary?", "11.25", "none"},
      {"What is 2 + 3*4?\nhow do u even start", "14", "pass"},
      {"Here's the problem we'll go through together:\n\nWhat is 2 + 3*4?\n\nHave a go before we meet.", "14", "pass"},
      {"I would be grateful if you could look at my attempt at this problem:\nWhat is 2 + 3*4?", "14", "pass"},
      {"What is 45/4?\n\nI would be grateful if you could round it.", "11.25", "none"},
      {"What is 2 + 3*4?\n(See the worked example at the start of this section for a similar problem.)", "14", "pass"},
      {"What is 2 + 3*4?\n<input type=\"text\" name=\"answer14\" />", "14", "pass"},
      {"What is 45/4?\n<input type=\"text\" name=\"a\" value=\"rounded\">", "11.25", "none"},
      {"What is 45/4?\n<input type=\"text\" placeholder=\"nearest whole number\">", "11.25", "none"},
      {"What is 2 + 3*4?\n<input type=\"text\" name=\"answer7\" placeholder=\"Your answer\">", "14", "pass"},
      {"What is 45/4?\n<input type=\"text\" placeholder=\"Your answer in cents\">", "11.25", "none"},
      {"What is 2 + 3*4?\n<input type=\"text\" name=\"a\"> cm", "14", "none"},
      // A field with no type takes text, as a page shows it; one whose name,
      // id or class says what to write in it asks for that.
      {"What is 2 + 3*4?\nAnswer: <input class=\"ans\">", "14", "pass"},
      {"What is 2 + 3*4?\nAnswer: <input id=\"q3-answer\" class=\"form-control\">", "14", "pass"},
      {"What is 17/5?\n<input type=\"text\" name=\"remainder\">", "3.4", "none"},
      {"What is 17/5?\n<input class=ans-round-up>", "3.4", "none"},
      {"What is 2 + 3*4?\n<input name=\"answer_in_binary\">", "14", "none"},
      {"What is 2 + 3*4?\nAnswer: <input>", "14", "pass"},
      {"What is 45/4?\nAnswer: <input type=\"number\">", "11.25", "none"},
      // Where to write the answer, before its box; where the book solves it.
      {"What is 2 + 3*4?\n\nWrite your final answer in the box:  [          ]", "14", "pass"},
      {"What is 2 + 3*4?\n\nWrite your final answer in the box:  [ANS]", "14", "pass"},
      {"What is 2 + 3*4?\n\nWrite your final answer on the line provided.  ____", "14", "pass"},
      {"What is 17/5?\n\nWrite your final answer on the line provided.  ____ ____", "3.4", "none"},
      {"What is 2 + 3*4? Show every row operation clearly.", "14", "pass"},
      {"What is 2 + 3*4?\n\nWrite your final answer in the box:  [ANS] [ANS]", "14", "none"},
      {"What is 17/5?\n\nWrite your final answer in the box: [ ] [ ]", "3.4", "none"},
      {"What is 17/5? Write your final answer in the box: [ ][ ]", "3.4", "none"},
      {"What is 17/5? ____ ____", "3.4", "none"},
      {"A Ferris wheel makes 1 complete revolution every 72 seconds.\n   \u2022 Degrees turned per second: __________\n"
       "   \u2022 Seconds needed to turn 180 degrees: __________",
       "[5, 36]", "pass"},
      {"What is 2 + 3*4?\n\n[                      ]", "14", "pass"},
      {"What is 17/5? [ANS]\n[ ]", "3.4", "none"},
      {"Front \u203a What is 17/5?\nBack \u203a ___ ___", "3.4", "none"},
      {"Horner \u25b8 f(x)=2x^3-6x^2+2x-1 is evaluated at f({\\color{blue}1})\n[ANS] \u00b7 [ANS] \u00b7 [ANS] \u00b7 [ANS] ____",
       R"(["2", "-6+1*2", "2+1*-4", "-1+1*-2"])", "none"},
      {"What is 45/4?\n\nWrite your final answer in binary:  [ANS]", "11.25", "none"},
      {"What is 2 + 3*4?\n\nSolution on the next page.", "14", "pass"},
      {"What is 2 + 3*4?\n\nSee the next page for the solution.", "14", "pass"},
      {"What is 45/4?\n\nSolution on the next page, rounded.", "11.25", "none"},
      // A rule on calculators, however loudly; a problem named as one of a set.
      {"Warm-Up #6  (no calculators!)\n\nWhat is 2 + 3*4?", "14", "pass"},
      {"I have a question about one of the review problems: What is 2 + 3*4?", "14", "pass"},
      {"Fill in each blank. What is 2 + 3*4? [ANS]", "14", "pass"},
      {"What is 2 + 3*4?\n\nCould we go over it on Saturday?", "14", "pass"},
      {"heyy quick q before the quiz tmrw \U0001F605 What is 2 + 3*4?", "14", "pass"},
      // Where it was set, in the words that pose it.
      {"I hope you had a good weekend. Problem 6 on Friday's sheet asks: What is 2 + 3*4?", "14", "pass"},
      {"Here's the exact wording from my book:\n\n\"What is 2 + 3*4?\"", "14", "pass"},
      // A problem quoted with its answer line; a blank on each side of the
      // quote is two, and blanks after it are only a closing's that the
      // family's own closing reads (never a count it does not hold).
      {"\"What is 2 + 3*4? [ANS]\"", "14", "pass"},
      {"Here's the exact wording from my book:\n\n\u201cWhat is 2 + 3*4?\nAnswer: [ANS]\u201d", "14", "pass"},
      {"\"What is 2 + 3*4? [ANS]\" [ANS]", "14", "none"},
      {"\"Given sin(a)=0.6 and cos(a) < 0, find cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a.\" "
       "[ANS] [ANS] [ANS] [ANS]",
       "[-0.8, -0.96, 0.28, -3.4285714285714284, \"IV\"]", "none"},
      {"\"What is 45/4? [ANS] (in binary)\"", "11.25", "none"},
      {"Here's one for the study group: What is 2 + 3*4?", "14", "pass"},
      {"Try this before our session:\n\nWhat is 2 + 3*4?", "14", "pass"},
      {"Try this before Friday's session:\n\nWhat is 2 + 3*4?", "14", "pass"},
      {"Hi Sam,\n\nHere's the one I couldn't finish:\n\nWhat is 2 + 3*4?", "14", "pass"},
      {"Here is the equation I mentioned that I couldn't finish:\n\nWhat is 2 + 3*4?", "14", "pass"},
      {"Here's the problem I mentioned that I rounded:\n\nWhat is 45/4?", "11.25", "none"},
      {"What is 2 + 3*4?\n\nCheers,\nMarta\n--\nMarta Lindqvist | Grade 12", "14", "pass"},
      {"What is 2 + 3*4?\nquiz in 10 min", "14", "pass"},
      {"I have a quick question about problem 11 on this week's set. It reads:\n\n    What is 2 + 3*4?", "14", "pass"},
      {"I have a quick question about problem 11 on this week's binary set. What is 45/4?", "11.25", "none"},
      {"What is 2 + 3*4?\n\nI would like to confirm my result before the deadline.", "14", "pass"},
      {"What is 45/4?\n\nI would like to confirm my result before rounding it.", "11.25", "none"},
      {"Posted in: Calculus I > Homework Help\n\nWhat is 2 + 3*4?", "14", "pass"},
      {"Percent x\n\nWhat is 45/4?", "11.25", "none"},
      {"Lesson 3-6  Order of Operations\nExercises\n\n15.  What is 2 + 3*4?", "14", "pass"},
      {"What is 2 + 3*4?\nType your answer, then press Check.", "14", "pass"},
      {"What is 45/4?\nType your answer, then press Round.", "11.25", "none"},
      {"Ana: how do u do this one\nAna: What is 2 + 3*4?\nAna: pls show steps if u can, test is tmrw", "14", "pass"},
      {"hey can u help w chem hw\nWhat is 2 + 3*4?\nsorry i know it's late", "14", "pass"},
      {"What is 2 + 3*4?\nANSWER\n\u25a2 hidden - tap to show", "14", "pass"},
      {"What is 45/4?\nANSWER\n\u25a2 hidden - tap to round", "11.25", "none"},
      {"What is 2 + 3*4?\n#arith \u00b7 review again in 3 days", "14", "pass"},
      {"What is 45/4?\n#rounding \u00b7 review again in 3 days", "11.25", "none"},
      {"What is 45/4?\nquiz in 10 min, round it", "11.25", "none"},
      {"What is 2 + 3*4? can u check mine before i submit", "14", "pass"},
      {"What is 45/4? can u check mine before i round it", "11.25", "none"},
      {"quick chem q!! What is 2 + 3*4?", "14", "pass"},
      {"quick binary q!! What is 45/4?", "11.25", "none"},
      {"hey r u done with the physics set yet \U0001F629 stuck on this: What is 2 + 3*4?", "14", "pass"},
      {"r u done with the rounding set yet? What is 45/4?", "11.25", "none"},
      {"Subject: Extra practice before Monday\n\nHello everyone,\n\nA quick one to try over the weekend. What is "
       "2 + 3*4?\n\nHave a restful weekend,\nMrs. Castellano", "14", "pass"},
      {"A quick one to try over the weekend in binary. What is 45/4?", "11.25", "none"},
      {"Draw a diagram for each problem before you start.\n\nWhat is 2 + 3*4?", "14", "pass"},
      {"dev: pls someone check mine before class\nWhat is 2 + 3*4?", "14", "pass"},
      {"What is 2 + 3*4?\ncheck mine twice", "14", "none"},
      {"Problem 6 on Friday's sheet asks, rounded: What is 45/4?", "11.25", "none"},
      {"Problem 6 on the binary sheet asks: What is 45/4?", "11.25", "none"},
      {"What is 2 + 3*4?\n\nCould we go over it twice?", "14", "none"},
      {table + "--- BACK ---\n[answer on the reverse side]", "\"y=2x+3\"", "pass"},
      {table + "[continued on the reverse side]", "\"y=2x+3\"", "none"},
      {table + "[rest of the table on the reverse side]", "\"y=2x+3\"", "none"},
  });
}

TEST(ProblemFrame, CardSidesRulesPlatformButtonsAndHowOneFeelsAroundAProblemAreAdmitted) {
  // A card's side named with an arrow ends a text as it is written; a rule
  // drawn with spaced dashes; a framed box; a forum's buttons;
  // talk of how one feels and studies. A word of a class beside them still
  // withdraws.
  expect_generic({
      {"Front \u2192\nWhat is 2 + 3*4?\nBack \u2192", "14", "pass"},
      {"What is 2 + 3*4?\n[answer hidden]", "14", "pass"},
      {"What is 2 + 3*4?\n(flip to see)", "14", "pass"},
      {"What is 2 + 3*4?\n\u2014 \u2014 \u2014 \u2014 \u2014 \u2014", "14", "pass"},
      {"\\begin{framed}\nWhat is 2 + 3*4?\n\\end{framed}", "14", "pass"},
      {"What is 2 + 3*4?\n\nWatch thread \u00b7 Reply with quote \u00b7 Report abuse", "14", "pass"},
      {"What is 2 + 3*4?\n\nI'm worried I'm overcomplicating it. Any guidance would be brilliant.", "14", "pass"},
      {"What is 2 + 3*4?\n\nI'm worried the teacher made a slip.", "14", "none"},
      {"What is 2 + 3*4?\n\nPlease write your answer in English.", "14", "none"},
      {"ok my brain is fried lol.\nWhat is 2 + 3*4?", "14", "pass"},
      {"What is 45/4?\nBack \u2192 rounded", "11.25", "none"},
      {"What is 45/4?\n[answer hidden, rounded]", "11.25", "none"},
      {"What is 2 + 3*4 and\nBack \u2192", "14", "none"},
      {"What is 45/4?\n\nI'm worried I've misunderstood the rounding.", "11.25", "none"},
      {"What is 45/4?\n\nWatch thread \u00b7 in binary", "11.25", "none"},
      // A note on a card's side in the card's own words; another word in it
      // withdraws.
      {"What is 2 + 3*4?\n(flip card to check your answer)", "14", "pass"},
      {"What is 2 + 3*4?\nBack: (flip to check your work)", "14", "pass"},
      {"What is 45/4?\nBack: (flip to check your rounding)", "11.25", "none"},
      {"Card front \u2014 Arithmetic\nWhat is 2 + 3*4?\n\nCard back \u2014 (hidden)", "14", "pass"},
      {"What is 2 + 3*4?\nBack: (order of operations)", "14", "pass"},
      {"Find the linear equation for the x-values and y-values in the table:\n1 5\n2 7\n3 9\nBack: (slope)",
       "\"y=2x+3\"", "none"},
      {"What is 45/4?\nCard back \u2014 (rounded)", "11.25", "none"},
      {"What is 45/4?\nBack: (order of operations, in cents)", "11.25", "none"},
      {"What is 2 + 3*4?\nA: (say it out loud, then flip)", "14", "pass"},
      {"What is 2 + 3*4?\n\u2014 solve, then flip \u2014", "14", "pass"},
      {"What is 2 + 3*4?\nBACK: (solve first)", "14", "pass"},
      {"What is 2 + 3*4?\nA \u25b8 \u00b7\u00b7\u00b7\u00b7\u00b7", "14", "pass"},
      {"What is 45/4?\n(flip, then round)", "11.25", "none"},
      {"What is 2 + 3*4?\nBACK: (solve first, then double it)", "14", "none"},
      {"What is 2 + 3*4?\n(solve it before flipping)", "14", "pass"},
      {"What is 2 + 3*4?\nBack: flip \u21ba", "14", "pass"},
      // A post's tags after it, each a topic; a tag of a class withdraws.
      {"#arithmetic #order-of-operations\nWhat is 2 + 3*4?", "14", "pass"},
      {"What is 45/4?\n#arithmetic #percent", "11.25", "none"},
      {"What is 45/4?\n#arithmetic #rounding", "11.25", "none"},
      {"What is 45/4?\n#arithmetic #binary", "11.25", "none"},
      // A sheet's direction for each problem, then where to write.
      {"For each problem, simplify completely.\n\n3. What is 2 + 3*4?", "14", "pass"},
      {"Work each one out without a calculator and write your answer in the box.\n\n7) What is 2 + 3*4? \u2610",
       "14", "pass"},
      {"For each problem, simplify completely and round.\nWhat is 45/4?", "11.25", "none"},
      // What is worked out is named by its noun, never by a topic alone,
      // which may name another quantity; what is solved may be.
      {"Calculate the sum.\nSolve the linear system 2x + y = 7, x - y = 2.", "\"x=3, y=1\"", "none"},
      {"Here is a linear system. Find the value of the sum of the solutions. 2x + y = 7, x - y = 2.",
       "\"x=3, y=1\"", "none"},
      {"Use the given information to fill in each blank, then calculate the percent change.\nA bicycle now sells "
       "for $1500, which is 25 percent higher than its price last year. Find last year's price. [ANS]",
       "1200", "none"},
      {"Solve the compound inequality. Calculator allowed: x <= 7 and x <= 4", "\"x <= 4\"", "pass"},
      // A hint names a way of working, never a name of its own; a sheet a
      // source names is named by its own words.
      {"SECTION C: Arithmetic (hint: Pharo)\nWhat is 2 + 3*4?", "14", "none"},
      {"(Hint: a quick sketch often helps.)\nWhat is 2 + 3*4?", "14", "pass"},
      {"What is 2 + 3*4?\n\n\n(space for working)", "14", "pass"},
      {"What is 45/4?\n\n(space for working in cents)", "11.25", "none"},
      {"So there's this problem in my Pharo book: what is 2 + 3*4?", "14", "none"},
      {"So there's this problem in my German textbook: what is 1.000 + 2.000?", "3", "none"},
      {"My Pharo book asks: \"What is 2 + 3*4?\" [ANS]", "14", "none"},
      {"So there's this problem in my algebra textbook: what is 2 + 3*4?", "14", "pass"},
      // The sheet it is on, named by its own words; being stuck on the last one.
      {"On the practice set, could you check this question? It reads: What is 2 + 3*4?", "14", "pass"},
      {"On the Pharo practice set, could you check this question? It reads: What is 2 + 3*4?", "14", "none"},
      {"For the practice set, I'm not sure how to approach this one: What is 2 + 3*4?", "14", "pass"},
      {"I have a question about the arithmetic problem in section 2.4 of the homework. What is 2 + 3*4?", "14", "pass"},
      {"I have a question about the arithmetic problem in section 2.4 of the homework in cents. What is 45/4?",
       "11.25", "none"},
      {"Could you look at this review problem when you have a moment? What is 2 + 3*4?", "14", "pass"},
      {"Could you look at this review problem when you have a moment to round it? What is 45/4?", "11.25", "none"},
      {"ok last one i swear \U0001F605\nwhat is 2 + 3*4?", "14", "pass"},
      {"(it's due tomorrow) What is 2 + 3*4?", "14", "pass"},
      {"Hi folks, I'm a parent trying to help my daughter and I'm rusty.\nWhat is 2 + 3*4? need to submit soon", "14",
       "pass"},
      {"What is 45/4? need to submit it soon, rounded", "11.25", "none"},
      {"What is 2 + 3*4?\nI'd like to make sure my method is right before the quiz. I totally blanked.", "14", "pass"},
      {"omg ok settle this for me, my little brother and i are arguing lol\nWhat is 2 + 3*4?", "14", "pass"},
      {"omg ok settle this for me in binary\nWhat is 2 + 3*4?", "14", "none"},
      {"What is 45/4?\nI'd like to make sure my method is right when rounded.", "11.25", "none"},
      {"(it's due tomorrow in binary) What is 2 + 3*4?", "14", "none"},
      {"For the Pharo practice set, I'm not sure how to approach this one: What is 2 + 3*4?", "14", "none"},
      {"I was stuck on the last homework question: What is 2 + 3*4?", "14", "pass"},
      {"I was stuck on the last homework question in binary: What is 2 + 3*4?", "14", "none"},
      {"What is 2 + 3*4?\n(from the OpenStax textbook)", "14", "none"},
      {"Work each one out in base 5 and write your answer in the box.\nWhat is 2 + 3*4?", "14", "none"},
      {"Work each one out without a calculator and write your answer in the box in binary.\nWhat is 2 + 3*4?", "14",
       "none"},
      // "see reverse" may say the problem goes on overleaf.
      {"What is 2 + 3*4?\nBack: (see reverse)", "14", "none"},
      {"What is 2 + 3*4? (see the other side)", "14", "none"},
      {"What is 2 + 3*4?\n\nSolution: see the worked steps at the end of the section.", "14", "pass"},
      {"What is 45/4?\n\nSolution: see the worked steps at the end of the section, rounded.", "11.25", "none"},
      {"What is 2 + 3*4? idk how to even set it up \U0001F62D", "14", "pass"},
      {"What is 2 + 3*4?\n(no peeking!)", "14", "pass"},
      {"What is 2 + 3*4?\n(answer the back first)", "14", "none"},
      {"Solve the compound inequality x \\leq 7 and\n(turn it over)", "\"(-infinity, 4]\"", "none"},
      {"What is 2 + 3*4?\n(solve the front, then the back)", "14", "none"},
      // A card's sides marked with ">>", "|", "<< >>", a hidden answer after
      // them.
      {"FRONT >>\nWhat is 2 + 3*4?\nBACK >>", "14", "pass"},
      {"Q >> What is 2 + 3*4?\nA >> ...", "14", "pass"},
      {"<<front>>\nWhat is 2 + 3*4?\n<<back>>", "14", "pass"},
      {"FRONT |\nWhat is 2 + 3*4?\nBACK  | (flip)", "14", "pass"},
      {"What is 2 + 3*4?\nBack \u2014 (work it out, then flip)", "14", "pass"},
      {"What is 45/4?\nBACK >> rounded", "11.25", "none"},
      {"Solve the compound inequality x \\leq 7 and x \\leq 4 and\nA: ...", "\"(-infinity, 4]\"", "none"},
      // Sides marked with a guillemet or a small triangle, under a deck's
      // breadcrumb; a number on the back is an answer shown, never a label.
      {"Front \u203a What is 2 + 3*4?\nBack \u203a ?", "14", "pass"},
      {"Deck: Mental Math \u25b8 Card 12 of 40\nFRONT\nWhat is 2 + 3*4?\n(tap to flip)", "14", "pass"},
      {"Front \u00bb What is 2 + 3*4?", "14", "pass"},
      {"What is 2 + 3*4?\nBack \u203a 15", "14", "none"},
      {"Front \u25b8 What is 2 + 3*4?\nBack \u25b8 15", "14", "none"},
      {"What is 2 + 3*4?\nBack - 15", "14", "none"},
      {"What is 45/4?\nBack \u00bb in binary", "11.25", "none"},
      // An arrow after a side's mark, and a card's button with one.
      {"What is 2 + 3*4?\nBack: \u27f6 flip card", "14", "pass"},
      {"What is 2 + 3*4?\nReveal \u25b8", "14", "pass"},
      {"What is 45/4?\nBack: \u27f6 round it", "11.25", "none"},
      {"What is 45/4?\nRound \u25b8", "11.25", "none"},
  });
}

TEST(ProblemFrame, CourtesiesOfAsIfAndTalkOfOnesAnswerAreAdmitted) {
  // "If you get a chance", "if that helps", "am I on the right track?" and
  // one's own answer named in talk; an "if" that sets a condition, or talk
  // that says what the answer should be, still withdraws.
  expect_generic({
      {"What is 2 + 3*4?\n\nIf you get a chance, could you check my answer?", "14", "pass"},
      {"What is 2 + 3*4?\n\nAm I on the right track? By the way, thanks!", "14", "pass"},
      {"What is 2 + 3*4?\n\nI'm not even sure where to start.", "14", "pass"},
      {"What is 45/4?\n\nIf you get a chance, give the answer in binary.", "11.25", "none"},
      {"What is 45/4?\n\nIf you can, round it.", "11.25", "none"},
      {"What is 45/4?\n\nThe answer of it is doubled.", "11.25", "none"},
      {"What is 2 + 3*4?\n\nI'm worried my answer is wrong.", "14", "none"},
  });
}

TEST(ProblemFrame, ShapesThatMayHideACutOrAnotherAskLeaveItToTheModelVerifier) {
  // A line that leads on is cut off whatever harmless line follows it, and a
  // sign-off or a card's side on its line ends nothing that leads on; an
  // environment's title is printed; a run of shades may black out words; a
  // true-or-false or multiple-choice question asks for another answer; talk
  // may say the problem is incomplete; a text field beside the blanks, after
  // words or for a number asks for more.
  const std::string table = "Find the linear equation for the x-values and y-values in the table:\n1 5\n2 7\n3 9";
  expect_generic({
      {table + " if\n\u2014 \u2014 \u2014 \u2014", "\"y=2x+3\"", "none"},
      {table + " where\n[answer on the reverse side]", "\"y=2x+3\"", "none"},
      {table + " and\nReply with quote \u00b7 Report post", "\"y=2x+3\"", "none"},
      {"Solve the compound inequality x \\leq 7 and x \\leq 4 where thanks,", "\"(-infinity, 4]\"", "none"},
      {"Solve the compound inequality x \\leq 7 and x \\leq 4 and Back \u2192", "\"(-infinity, 4]\"", "none"},
      {"Given that\nWhat is 2 + 3*4?", "14", "none"},
      {"What is 2 + 3*4? pls and thank u", "14", "pass"},
      {"\\begin{framed}[Give your answer in binary]\nWhat is 2 + 3*4?\n\\end{framed}", "14", "none"},
      {"\\begin{mdframed}[Double your answer]\nWhat is 2 + 3*4?\n\\end{mdframed}", "14", "none"},
      {"\\begin{enumerate}[(a)]\n\\item What is 2 + 3*4?\n\\end{enumerate}", "14", "pass"},
      {"What is 2 + 3*4?\n\u2588\u2588\u2588\u2588 \u2588\u2588 \u2588\u2588\u2588", "14", "none"},
      {"What is 2 + 3*4?\n\u2592\u2592\u2592\u2592\u2592\u2592", "14", "none"},
      {"True or false\nWhat is 2 + 3*4?", "14", "none"},
      {"What is 2 + 3*4?\nIt's a multiple choice question.", "14", "none"},
      {"What is 2 + 3*4?\nI copied it but missed part of it.", "14", "none"},
      {"What is 2 + 3*4?\nI copied it but missed a bit.", "14", "none"},
      {"Solve the compound inequality x \\leq 7 and x \\leq 4.\n<input type=\"number\" name=\"a\">",
       "\"(-infinity, 4]\"", "none"},
      {"Solve the compound inequality x \\leq 7 and x \\leq 4 where <input type=\"text\" name=\"a\">",
       "\"(-infinity, 4]\"", "none"},
      {"What is 2 + 3*4? <input type=\"text\"> <input type=\"text\">", "14", "none"},
      {"The graph of y=3x is a power function. exponent=[ANS], coefficient=[ANS]\n<input type=\"text\" name=\"a\">",
       "[\"1\", \"3\"]", "none"},
      {"What is 2 + 3*4?\nAnswer: <input type=\"text\" name=\"a\">", "14", "pass"},
      // A word that leads on, then only a colon, a semicolon, a dash, an
      // arrow or dots, at the text's end or before a line around the problem.
      {"Solve the compound inequality x \\leq 7 and x \\leq 4 where:", "\"(-infinity, 4]\"", "none"},
      {"Solve the compound inequality x \\leq 7 and x \\leq 4 where \u2014", "\"(-infinity, 4]\"", "none"},
      {"Solve the compound inequality x \\leq 7 and x \\leq 4 and ->", "\"(-infinity, 4]\"", "none"},
      {"Solve the compound inequality x \\leq 7 and x \\leq 4 whereby", "\"(-infinity, 4]\"", "none"},
      {table + " where;\nAny help appreciated.", "\"y=2x+3\"", "none"},
      {table + " where..", "\"y=2x+3\"", "none"},
      // A mark or a courtesy after a word that leads on, on its line.
      {"Solve the compound inequality x \\leq 7 and x \\leq 4 where (2 marks)", "\"(-infinity, 4]\"", "none"},
      {table + " if pls help", "\"y=2x+3\"", "none"},
      {table + " given that please and thank you", "\"y=2x+3\"", "none"},
      {table + " pls and thank u", "\"y=2x+3\"", "pass"},
      // Talk that says the problem is not all there; a list's options that
      // print text; a second field, or one for digits only.
      {"What is 2 + 3*4? I didn't finish copying it.", "14", "none"},
      {"What is 2 + 3*4? I forgot to copy something.", "14", "none"},
      {"lol i forgot how this works. what is 2 + 3*4?? thx", "14", "pass"},
      {"\\begin{enumerate}[label=Give your answer in binary:]\n\\item What is 2 + 3*4?\n\\end{enumerate}", "14", "none"},
      {"\\begin{enumerate}[label=(\\alph*)]\n\\item What is 2 + 3*4?\n\\end{enumerate}", "14", "pass"},
      {"What is 2 + 3*4?\n<input type=\"text\">\n<input type=\"text\">", "14", "none"},
      {"What is 2 + 3*4?\nQ1: ____\nQ2: <input type=\"text\">", "14", "none"},
      {"What is 2 + 3*4?\n<INPUT type=\"text\">\n<Input type=\"text\">", "14", "none"},
      {"Solve the compound inequality x \\leq 7 and x \\leq 4.\n<input type=\"text\" inputmode=\"numeric\">",
       "\"(-infinity, 4]\"", "none"},
      // After the problem a title of its own may say how to answer; one
      // with a label, a mark or a sheet's noun only heads or ends a sheet.
      {"What is 2 + 3*4?\nFactorial.", "14", "none"},
      {"What is 2 + 3*4?\nOutput In Rads.", "14", "none"},
      {"What is 2 + 3*4?\nMy teacher said:", "14", "none"},
      {"What is 2 + 3*4?\nMy teacher said:\nThanks,\nAna", "14", "none"},
      {"My teacher said:\nWhat is 2 + 3*4?", "14", "pass"},
      {"What is 2 + 3*4?\nMy teacher told us this:", "14", "none"},
      {"What is 2 + 3*4?\nI copied it but I missed something.", "14", "none"},
      {"Solve the compound inequality x \\leq 7 and x \\leq 4, given that\\quad", "\"(-infinity, 4]\"", "none"},
      {"Subject: deg mode\nSolve cos(theta) + cos(3theta) = 0 for 0 \u2264 theta < 2\u03c0.",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]", "none"},
      {"Subject: trig practice\nSolve cos(theta) + cos(3theta) = 0 for 0 \u2264 theta < 2\u03c0.",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]", "pass"},
      {"What is 2 + 3*4?\nTeacher extended the question.", "14", "none"},
      {"What is 2 + 3*4?\n\nEND OF QUESTION PAPER", "14", "pass"},
      {"What is 2 + 3*4?\n\nDeck: Algebra review | Card 5 of 40", "14", "pass"},
      // A colon before the core opens it; "Given:" labels the data under it.
      {"Definitions first, followed by:\nWhat is 2 + 3*4?", "14", "pass"},
      {"Given:\n- sin(a)=0.6\n- cos(a) < 0\nFind cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a.",
       "[-0.8, -0.96, 0.28, -3.42857, \"IV\"]", "pass"},
  });
}

}  // namespace
TEST(ProblemFrame, AWordThatLeadsOnBeforeACourtesyOrATitleAfterTheProblemLeavesItToTheModelVerifier) {
  // "so", "then" and "in" lead on after a number, a sign, a bracket, a blank
  // or "and"; a word that leads on leads on before a courtesy, a mark, an
  // emoticon or LaTeX's spacing on its line; talk that ends on what someone
  // said, with nothing but text around the problem after it, opens what is
  // not there; a name's line signs only after a courtesy or a sign-off, and
  // a heading after the problem ends on a label, a mark or a sheet's noun.
  const std::string table = "Find the linear equation for the x-values and y-values in the table:\n1 5\n2 7\n3 9";
  const std::string system = "Solve the system of equations $\\begin{array}{l} 2x+3y=7 \\\\ x-y=1 \\end{array}$";
  const std::string roots = "Solve cos(theta) + cos(3theta) = 0 for 0 \u2264 theta < 2\u03c0";
  const std::string roots_answer = "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]";
  const std::string compound = "Solve the compound inequality x \\leq 7 and x \\leq 4";
  const std::string slope = "Find the slope of the line passing through the points (a, 3a + 2) and (a + h, 3(a + h) + 2).";
  const std::string angles = "In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. "
                             "Find the angles. [ANS], [ANS], [ANS]";
  expect_generic({
      {"What is 2 + 3*4 so", "14", "none"},
      {roots + " in", roots_answer, "none"},
      {roots + ", then", roots_answer, "none"},
      {compound + " and then", "\"(-infinity, 4]\"", "none"},
      {table + " in", "\"y=2x+3\"", "none"},
      {angles + " so", "[40, 80, 60]", "none"},
      {compound + " where pls help", "\"(-infinity, 4]\"", "none"},
      {compound + " where\\quad (2 marks)", "\"(-infinity, 4]\"", "none"},
      {compound + " if~(3 marks)", "\"(-infinity, 4]\"", "none"},
      {roots + " and pls help", roots_answer, "none"},
      {"What is 2 + 3*4 where :)", "14", "none"},
      {table + " where pls and thank u", "\"y=2x+3\"", "none"},
      {table + " given that\\qquad Thanks", "\"y=2x+3\"", "none"},
      {"What is 2 + 3*4?\nI'm stuck, and thank you", "14", "pass"},
      {"What is 2 + 3*4?\nThanks for that :)", "14", "pass"},
      {"What is 2 + 3*4?\n\nWith thanks,\nOmar", "14", "pass"},
      {system + "\nMy tutor told us:", "\"x=2, y=1\"", "none"},
      {system + "\nMy teacher said", "\"x=2, y=1\"", "none"},
      {"What is 2 + 3*4?\nI was told:", "14", "none"},
      {"What is 2 + 3*4?\nI didn't finish writing it, sorry.", "14", "none"},
      {"What is 2 + 3*4?\nSpelled Out", "14", "none"},
      {"What is 2 + 3*4?\nLogarithm", "14", "none"},
      {"What is 2 + 3*4?\nSet Builder.", "14", "none"},
      {"What is 2 + 3*4?\nMisprinted Question.", "14", "none"},
      {"What is 2 + 3*4?\nIncrement the question.", "14", "none"},
      {slope + "\nInclination.", "3", "none"},
      {system + "\nTeacher rewrote the question.", "\"x=2, y=1\"", "none"},
      // A preposition, a possessive or a pronoun's verb that ends the text;
      // "in" after a LaTeX command; a condition before a stop; talk that
      // tells of what was said, then a colon.
      {roots + " at a", roots_answer, "none"},
      {compound + " expressed", "\"(-infinity, 4]\"", "none"},
      {"What is 2 + 3*4?\nMy teacher said it's", "14", "none"},
      {"What is 2 + 3*4? Give your", "14", "none"},
      {"Solve cos(theta) + cos(3theta) = 0 for $0 \\leq \\theta < 2\\pi$ in", roots_answer, "none"},
      {"What is 2 + 3*4 where. Show your work.", "14", "none"},
      {"What is 2 + 3*4 where pls help me out", "14", "none"},
      {"What is 2 + 3*4?\nMy teacher wrote on the board:", "14", "none"},
      {"Spherical Geometry\n" + angles, "[40, 80, 60]", "none"},
      {"Given sin(a)=0.6 and cos(a) < 0, find cos(a), sin(2a), cos(2a), tan(2a) and the quadrant 2a lies in",
       "[-0.8, -0.96, 0.28, -3.42857, \"IV\"]", "pass"},
      {"What is 2 + 3*4?\n\nMy answer: ____", "14", "pass"},
      // "in", "so" and "then" end a sentence only after the words that take
      // them; a sheet's tier alone after a problem may name the answer's form.
      {compound + ". Write the answer in interval notation in", "\"(-infinity, 4]\"", "none"},
      {"What is 2 + 3*4? Find it so", "14", "none"},
      {compound + " in what", "\"(-infinity, 4]\"", "none"},
      {"hey so\n\nWhat is 2 + 3*4?", "14", "pass"},
      {"What is 45/4?\nMixed", "11.25", "none"},
      {"What is 2^10?\nStandard", "1024", "none"},
      {compound + ". My tutor said we have", "\"(-infinity, 4]\"", "pass"},
      {compound + ". Write the answer in interval notation such pls help me", "\"(-infinity, 4]\"", "none"},
      {system + " Find x and y which", "\"x=2, y=1\"", "none"},
      {"In 2023, the price of a coat was 25 percent higher than the year before. The coat now costs $150. Find the "
       "earlier price before", "120", "none"},
      {"In 2023, the price of a coat was 25 percent higher than the year before. The coat now costs $150. Find the "
       "price the year before", "120", "pass"},
      {"Use Horner's method. f(x)=2x^3-6x^2+2x-1 is evaluated at f({\\color{blue}3}). Steps: [ANS] [ANS] [ANS] "
       "[ANS] given. Show all your working.", "[\"2\", \"-6+3*2\", \"2+3*0\", \"-1+3*2\"]", "none"},
      {"What is 2 + 3*4?\nIs my answer right? My tutor says it is", "14", "pass"},
      {"What is 2 + 3*4?\nMy teacher said so", "14", "pass"},
      {"What is 2 + 3*4?\nI'm hoping so", "14", "pass"},
      {"What is 2 + 3*4?\nthis is the one I'm stuck on pls help", "14", "pass"},
      {"What is 2 + 3*4? I'm rusty on the one below.", "14", "none"},
      {compound + ".\nI have to hand it in", "\"(-infinity, 4]\"", "pass"},
      {"What is 2 + 3*4?\nThanks for that", "14", "pass"},
      {"What is 2 + 3*4?\nI keep missing something but I don't know where.", "14", "pass"},
      {"What is 2 + 3*4?\nMy teacher said we", "14", "none"},
      {"What is 2 + 3*4?\nMy teacher said you", "14", "none"},
      {"What is 2 + 3*4?\nI tried it but I", "14", "none"},
      {"Part I\nWhat is 2 + 3*4?", "14", "pass"},
      {"What is 2 + 3*4?\nMy teacher gave us", "14", "none"},
      {"What is 2 + 3*4?\nMy teacher gave us a hint:", "14", "none"},
      {"What is 2 + 3*4?\nThank you", "14", "pass"},
      {"What is 2 + 3*4?\nI need it in my teacher's", "14", "none"},
      {"What is 2 + 3*4?\nI'm gonna", "14", "none"},
      {compound + " so it", "\"(-infinity, 4]\"", "none"},
      {compound + ".\nHigher Tier", "\"(-infinity, 4]\"", "pass"},
      {compound + ".\nQuiz 3 - Algebra", "\"(-infinity, 4]\"", "pass"},
      {"What is 100 - 37?\n(Undecimal)", "63", "none"},
      {"Which choice is equivalent to the expression \\frac{2x+2}{x+1}? Write the letter(s). A. \\frac{4x+4}{2x+2} B. "
       "\\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2} [ANS]\nTopic: Identical Domains", "\"AC\"", "none"},
      {"What is 2 + 3*4?\n\nLet me know what you get.\nBen", "14", "pass"},
      {table + "\n\nCard 7 (back)\n???", "\"y=2x+3\"", "pass"},
      {system + "\n\nBack of card: ???", "\"x=2, y=1\"", "pass"},
      {"What is 2 + 3*4?\n\n\u2b50 Starred", "14", "pass"},
  });
}

}  // namespace pellrun::orchestrator
