// The arithmetic that the last "what is" asks for, at the problem's end.
#include <gtest/gtest.h>

#include "cpp/orchestrator/verification/check_verdict.h"

namespace pellrun::orchestrator {
namespace {

using testing::expect_decided;
using testing::expect_generic;
using testing::expect_withdrawn;

// Greetings, exam labels, marks, markup, thanks and sign-offs may stand around the question
// without changing its value, so a verdict is still expected. The "in binary" row is here as a
// contrast: its lead is close to the decided "Example 5" row and its expression is the same, yet
// the two added words turn the expected verdict from "pass" to "none". A new row belongs here only
// if nothing around the question can alter the number asked for.
TEST(PublicArithmeticWordings, DecidesInTheWordsOfItsStatementAndQuestion) {
  // A row gives the problem, the answer offered and the verdict expected. The "fail" rows matter
  // as much as the "pass" rows, since they show that the value is worked out and compared, not
  // merely that the wording is accepted. For 36 - 4*(8 - 3) the value is 36 - 20 = 16, while 160
  // comes from going left to right, (36 - 4)*5. Some others are near misses, such as 41 for (12 -
  // 4)*(3 + 2), which is 40. Adjacent literals in a row join into one string.
  expect_generic({
      {"Simplify completely: what is (250 - 50)/8?", "25", "pass"},
      {"Fill in the blank. What is 81/9 + 16/4?\nAnswer: [ANS]", "13", "pass"},
      {"Fill in the blank. What is 81/9 + 16/4?\nAnswer: [ANS]", "12", "fail"},
      {"Problem: What is 2 + 3*4?",
       "14", "pass"},
      {"\\[ \\text{What is } 2 + 3*4? \\]",
       "14", "pass"},
      {"What is **2 + 3*4**?",
       "15", "fail"},
      {"Using the order of operations, what is 20 - 4*3?",
       "8", "pass"},
      {"Using the order of operations, what is 20 - 4*3?",
       "9", "fail"},
      {"Using the standard order of operations, what is 48 / (6 - 2) + 5 * 3?",
       "27", "pass"},
      {"Mental math: What is 25*4?\nFinal answer: [ANS]",
       "100", "pass"},
      {"Work it out: what is 9*9 - 17?",
       "64", "pass"},
      {"Teacher: Class, what is 7 + 3*3?",
       "16", "pass"},
      {"Question 1 of 10\nWhat is 2.5*4 + 0.5?\nType your answer below.",
       "10.5", "pass"},
      {"Moodle quiz, question 4 (1 mark). What is 81/9 + 2*2? Answer: [ANS]",
       "14", "fail"},
      {"Can you tell me what is 9*9 - 1?",
       "80", "pass"},
      {"Would you mind telling me: what is 14*3 - 2?",
       "40", "pass"},
      {"Dear tutor, could you check this for me? What is 9*3 + 3?",
       "31", "fail"},
      {"Use BODMAS to answer: what is 18/3 + 2*5?",
       "16", "pass"},
      {"Q. Simplify using the BODMAS rule and write the value. What is 36 - 4*(8 - 3)?   [1]",
       "16", "pass"},
      {"Q. Simplify using the BODMAS rule and write the value. What is 36 - 4*(8 - 3)?   [1]",
       "160", "fail"},
      {"Theory — Answer ALL questions\nWhat is 7 + 2*5?",
       "17", "pass"},
      {"What is 9 - 6/3? (Total 2 marks)",
       "7", "pass"},
      {"Name _____________  Date ________  Period ___\nWhat is 4*(6 - 1)?",
       "20", "pass"},
      {"FRONT\nWhat is 4*(6 - 1)?\nBACK\n(answer)",
       "20", "pass"},
      {"FRONT: What is 4*(6 - 1)?\nBACK: [ANS]",
       "20", "pass"},
      // Who asks, in a chat's words.
      {"yo quick one, my little sis asked me what is 2^5 - 3*7? and i'm totally blanking lol", "11", "pass"},
      {"hey quick q \U0001F605 my little brother's homework asks what is 9 + 6*2 - 2^3?", "13", "pass"},
      {"```\nWhat is 4*(6 - 1)?\n```",
       "20", "pass"},
      {"`What is 4*(6 - 1)?`<br>Answer: [ANS]",
       "20", "pass"},
      {"pls what is 90/3/3",
       "10", "pass"},
      {"can someone help, what is 64/8 + 2*3? my calculator died lol",
       "14", "pass"},
      {"stuck on this: what is 64/8 + 2*3",
       "14", "pass"},
      {"\\section*{Problem 2}\nWhat is 5 + 6*2?",
       "17", "pass"},
      {"\\begin{enumerate}[(a)]\n\\item What is 5 + 6*2? \\hfill [2]\n\\end{enumerate}",
       "17", "pass"},
      {"\\noindent\\textbf{Question 1.} What is 5 + 6*2? \\vspace{2cm}",
       "17", "pass"},
      {"<p>What is 5 + 6*2?</p><p><b>Show your work.</b></p>",
       "17", "pass"},
      {"Respected sir, what is 5 + 6*2? Thank you sir.",
       "17", "pass"},
      {"Hi everyone, first time posting here. What is 5 + 6*2? Thanks in advance!! :)\n\nSent from my "
       "iPhone",
       "17", "pass"},
      {"What is 5 + 6*2? 🙏🙏",
       "17", "pass"},
      {"Card 3 of 20\nWhat is 5 + 6*2?",
       "17", "pass"},
      {"Question 1(b): What is 5 + 6*2?\nAnswer: ______________ (2)",
       "17", "pass"},
      {"Time: 1 hour\nWhat is 5 + 6*2?\n(Total for question = 2 marks)",
       "17", "pass"},
      {"What is 5 + 6*2?\n(Total for Question 3 is 2 marks)",
       "18", "fail"},
      {"URGENT!! 50 POINTS\nWhat is 5 + 6*2? Will mark brainliest!! its due tomorrow!!",
       "17", "pass"},
      {"Question 3 of 10 | 2 pts\nWhat is 5 + 6*2? (CBSE 2019)",
       "17", "pass"},
      {"Q4 [Total: 6] What is 5 + 6*2? [Edexcel, June 2018]",
       "17", "pass"},
      {"Problem:\nWhat is 5 + 6*2?\nSolution:",
       "17", "pass"},
      {"Transcribed image text: [High School Math] What is 5 + 6*2? Edit: formatting\nShow transcribed "
       "image text",
       "17", "pass"},
      {"Hi Ms. Lopez,\nWhat is 5 + 6*2? Thanks for any help.\nSincerely,\nJake",
       "17", "pass"},
      {"hey guys idk how to do this what is 5 + 6*2? need help pls",
       "17", "pass"},
      {"Q. Simplify using the BODMAS rule and write the value. What is 48 - 8*(9 - 4)?",
       "8", "pass"},
      {"My niece asked me: what is 3 + 3*3 - 3?",
       "9", "pass"},
      {"What is (12 - 4)*(3 + 2)?\nA = [ANS]",
       "41", "fail"},
      {"Apply the order of operations and find the value: what is 30/5 + 2^3?",
       "14", "pass"},
      {"Example 5. Use the standard order of operations to simplify the following. What is 48 / (6 - 2) + 5*3?",
       "27", "pass"},
      {"Use the order of operations to simplify the following in binary. What is 48 / (6 - 2) + 5*3?",
       "27", "none"},
      {"Find the value of the following. What is 64/8 - 3*2?",
       "2", "pass"},
      {"Remember BODMAS! What is 10 - 2*3 + 4?",
       "8", "pass"},
      {"What is 14 - 2*(3 + 1)? Give the value.",
       "6", "pass"},
      {"hi sir, i'm stuck on one question: what is 100 - 3*20? thank u so much",
       "40", "pass"},
      {"Dear Mr Brown,\nCould you check this one for me: what is (4 + 6)*3 - 2?\nBest regards,\nAmy",
       "27", "fail"},
      {"Flashcard 3\nFront: What is 18/3 + 2?\nBack: (flip the card)",
       "8", "pass"},
      {"Hi Mr. Okafor, I'm not sure about this one from the worksheet: what is 7*(8 - 3) + 15? Thanks, "
       "Ana",
       "50", "pass"},
      {"ok last one i promise lol: what is 7*(8 - 3) + 15?",
       "50", "pass"},
      {"lol i forgot how this works. what is 7*(8 - 3) + 15?? thx",
       "50", "pass"},
      {"pls help w/ this: What is 7*(8 - 3) + 15?",
       "50", "pass"},
      {"Hi, for this one: what is 7*(8 - 3) + 15?",
       "40", "fail"},
      {"hi sir, what is 7*(8 - 3) + 15? thank u",
       "50", "pass"},
      {"what is 7*(8 - 3) + 15? confused",
       "50", "pass"},
      {"what is 7*(8 - 3) + 15? pls explain",
       "50", "pass"},
      {"What is 7*(8 - 3) + 15? (i always forget the order lol)",
       "50", "pass"},
      {"What is 7*(8 - 3) + 15? I don't get how to set it up.",
       "50", "pass"},
      {"What is 7*(8 - 3) + 15? She isn't sure how to do it.",
       "50", "pass"},
      {"Q: What is 7*(8 - 3) + 15?\n(Flip for answer)",
       "50", "pass"},
      {"FRONT: What is 7*(8 - 3) + 15?\nBACK: (flip the card)",
       "50", "pass"},
      {"Subject: homework help\n\nHi Ms Patel,\nFor tonight's sheet I'm stuck on one: what is 7*(8 - 3) "
       "+ 15?\nThanks,\nLeo",
       "50", "pass"},
      {"Arithmetic (Score: 0/1)\nWhat is 7*(8 - 3) + 15?",
       "50", "pass"},
      {"(Score: 0/1)\nWhat is 7*(8 - 3) + 15?",
       "40", "fail"},
      {"What is 7*(8 - 3) + 15? how do i do it??",
       "50", "pass"},
      {"What is 7*(8 - 3) + 15? I keep missing something",
       "50", "pass"},
      {"need help with my hw: what is 7*(8 - 3) + 15?",
       "50", "pass"},
      {"What is 7*(8 - 3) + 15? for my algebra hw",
       "40", "fail"},
      {"Good morning Mrs. Lee,\nMy son Tom is stuck on this one from his homework: What is 7*(8 - 3) + "
       "15?\nKind regards,\nAnna",
       "50", "pass"},
      {"Posted by Sam: What is 7*(8 - 3) + 15?\nReply",
       "50", "pass"},
      {"What is 7*(8 - 3) + 15?\nEdit: thanks, got it",
       "50", "pass"},
  });
}

// The question "what is" after a few words of who asks (`asking_word`) and
// how it is worked out.
TEST(PublicArithmeticWordings, DecidesAfterTheWordsOfWhoAsks) {
  // With one expression throughout, only the lead varies from row to row: 6*7 - 2 is 42 - 2 = 40.
  // The row that offers 42 stops before the subtraction and must get "fail", so the lead there has
  // to be accepted and the whole expression evaluated.
  expect_generic({
      {"I need to know, what is 6*7 - 2?", "40", "pass"},
      {"I was wondering, what is 6*7 - 2?", "40", "pass"},
      {"Could somebody tell us what is 6*7 - 2?", "42", "fail"},
      {"Kindly tell me: what is 6*7 - 2?", "40", "pass"},
      {"So, using BODMAS, what is 6*7 - 2?", "40", "pass"},
  });
}

// The verdict wanted here is "none", neither "pass" nor "fail". A number can match the bare
// expression and still not answer the problem: 101 + 11 is 112 in decimal, but in binary it is 5 +
// 3 = 8, written 1000. A "pass" on 112 would accept a wrong answer, and a "fail" on some other
// number could reject a right one, so a qualifying word before, inside or after the question has
// to stop the decision.
TEST(PublicArithmeticWordings, WithdrawsOnAWordThatChangesTheAnswer) {
  // The answer offered is usually the plain decimal value, so a reader that skips the qualifying
  // word would pass it. Other rows offer the altered reading: 110 is 101 + 1 in binary, and that
  // stays undecided too. Where no question mark closes the expression, a bracketed number may be
  // marks or a factor: 9 - 6 (3) could be 3 or 9 - 18 = -9. The same kind of mark after a question
  // mark is accepted in the test above. A second question or a later change to the expression also
  // leaves the answer undecided.
  expect_generic({
      // A number with a point and nothing after it may be an item's number.
      {"What is\n10. - 3*4?", "-2", "none"},
      {"What is\n2. + 3*4?", "14", "none"},
      {"What is <ol start=\"10\"><li>- 3*4?</li></ol>", "-12", "none"},
      {"In base 8, what is 7 + 1?",
       "8", "none"},
      // A name that is also a language of code, whose division may keep only the whole part.
      {"On the Ada exam there is this question: What is 45/4?", "11.25", "none"},
      {"Working modulo 5, what is 3 + 4?",
       "7", "none"},
      {"Rounded to the nearest ten, what is 12 + 1?",
       "13", "none"},
      {"In thousands, what is 2000 + 1000?",
       "3000", "none"},
      {"If + means subtraction, what is 5 + 3?",
       "8", "none"},
      {"Tom is doing his binary homework. What is 101 + 11?",
       "112", "none"},
      {"Tom is practising clock arithmetic at the kitchen table. What is 9 + 5?",
       "14", "none"},
      {"Modular arithmetic drill, card B: what is 9 + 5?",
       "14", "none"},
      {"In the notebook of base seven sums, what is 6 + 1?",
       "7", "none"},
      {"[Binary] What is 101 + 11?",
       "112", "none"},
      {"Hint: use base 2. What is 101 + 11?",
       "112", "none"},
      {"Alright class, in binary now: what is 101 + 11?",
       "112", "none"},
      {"Jordan is studying binary numbers. What is 101 + 11?",
       "112", "none"},
      {"My son's binary homework says: what is 101 + 11?",
       "112", "none"},
      {"Arjun's teacher in binary gave him this problem: what is 101 + 11?",
       "112", "none"},
      {"Binary problem help! What is 101 + 11?",
       "112", "none"},
      {"The following question is about binary numbers. What is 101 + 11?",
       "112", "none"},
      {"Hey guys, quick question from my binary homework: what is 101 + 11?",
       "112", "none"},
      {"Dear tutor, my son is stuck on his integer division homework: what is 7/2?",
       "3.5", "none"},
      {"In binary, what is 101 + 11?",
       "112", "none"},
      {"Use percentages. What is 7/8?",
       "0.875", "none"},
      {"For clock arithmetic homework, what is 9 + 5?",
       "14", "none"},
      {"Work it out in binary: what is 101 + 11?",
       "112", "none"},
      {"Sam is using a left-to-right calculator. What is 2 + 3*4?",
       "14", "none"},
      {"I am a parent with a right-to-left calculator. What is 2 + 3*4?",
       "14", "none"},
      {"Teacher: Class, what is 7 + 3*3? Round to the nearest ten.",
       "16", "none"},
      {"Sam has a binary calculator. What is 10 + 1?",
       "11", "none"},
      {"Line one: `What is 4*(6 - 1)?`",
       "20", "none"},
      {"pls what is 90/3/3 in binary",
       "10", "none"},
      {"What is 9 - 6/3? Round to the nearest ten. [2]",
       "7", "none"},
      {"What is 9 - 6\n(3)",
       "3", "none"},
      {"What is 9 - 6 (3)",
       "3", "none"},
      {"FRONT\nWhat is 4*(6 - 1)?\nBACK\nWhat is 2*2?",
       "20", "none"},
      {"```\nWhat is 4*(6 - 1)?\n```\nAnswer in base 2.",
       "20", "none"},
      {"What is 4*(6 - 1)?\n........................ (3)\nWhat is 7 - 1?",
       "20", "none"},
      {"\\begin{enumerate}\n\\item What is 5 + 6*2?\n\\item What is 9 - 3?\n\\end{enumerate}",
       "17", "none"},
      {"<p>What is 5 + 6*2?</p><p>Give the answer in binary.</p>",
       "17", "none"},
      {"What is 5 + 6*2 \\hfill (3)",
       "17", "none"},
      {"What is 5 + 6*2? 🙏 Round to the nearest ten.",
       "17", "none"},
      {"i dont get this what is 5 + 6*2 i got 27 but the answer is 17??",
       "17", "none"},
      {"What is 5 + 6*2? (CBSE 2019) Give the answer in Roman numerals.",
       "17", "none"},
      {"What is 5 + 6*2 (2019)",
       "17", "none"},
      {"ugh binary question again... what is 101+1?",
       "110", "none"},
      {"<p>What is 5 + 6*2?</p><p>Now subtract 1.</p>",
       "17", "none"},
      {"\\begin{enumerate}\\item What is 5 + 6*2? \\item Double it. \\end{enumerate}",
       "17", "none"},
      {"What is 5 + 6*2? Thanks!! :) Actually make it 5 + 6*3.",
       "17", "none"},
      {"Simplify, then state the result in binary: what is 2 + 3?",
       "5", "none"},
      {"My niece asked me: what is 3 + 3*3 - 3? Answer in base 2.",
       "9", "none"},
      {"Find the value of the following in binary. What is 2 + 3?",
       "5", "none"},
      {"What is 14 - 2*(3 + 1)? Give the value in binary.",
       "6", "none"},
      {"Flashcard 3\nFront: What is 18/3 + 2?\nBack: give it in binary",
       "8", "none"},
      {"hi sir, what is 0.6*0.5 + 1.7? thank u, and round it to a whole number",
       "2", "none"},
      {"For tonight's sheet I'm stuck on one: what is 7*(8 - 3) + 15? Score: 3/4 in base 2",
       "50", "none"},
      {"What is 7*(8 - 3) + 15? I keep getting 45",
       "50", "none"},
      {"What is 7*(8 - 3) + 15?\nEdit: thanks, got it, it's 45",
       "50", "none"},
      {"need help with my hw: what is 7*(8 - 3) + 15? for my binary hw",
       "50", "none"},
      {"ok last one i promise lol: what is 7*(8 - 3) + 15? in binary",
       "50", "none"},
      {"What is 7*(8 - 3) + 15? — my textbook's answer key says 45",
       "50", "none"},
      {"What is 7*(8 - 3) + 15? (i always forget to round lol)",
       "50", "none"},
      {"Q: What is 7*(8 - 3) + 15?\n(Flip for the answer to the next card: 2 + 2)",
       "50", "none"},
      {"What is 7*(8 - 3) + 15? She isn't sure how to do it in base 2.",
       "50", "none"},
      // A word of another kind among the words of who asks.
      {"I need to know in binary, what is 101 + 11?", "112", "none"},
      {"Can you tell me, rounded, what is 7/2?", "3.5", "none"},
      {"Please tell me what is 2 + 3*4 left to right?", "14", "none"},
      {"So tell me what is 2 + 3*4 if + means times?", "14", "none"},
  });
}

// A sentence before or after the problem that is none of the frame's shapes
// (a story of who works on it and where, a remark on its objects) leaves it
// to the model verifier.
TEST(PublicArithmeticWordings, WithdrawsOnASentenceAroundItOfNoShapeOfTheFrame) {
  // Nearly all rows offer the correct value, so it is the sentence alone that holds back the
  // verdict. The row with 6 + 6/3 offers 4, which is (6 + 6)/3 where the value is 8, and even that
  // must give "none" and not "fail". Several leads lie close to decided ones: "My niece asked me:"
  // is accepted in the first test, while "Mum asked me to check my little brother's homework" is
  // not. Widening the accepted wordings can therefore change the outcome of these rows.
  expect_generic({
      {"Unit 5 Practice, #3\nAt the school fair math booth, the sign asks: What is 11*11 - 21?",
       "100", "none"},
      {"Quick question: your teacher asks, what is 2 + 3*4?\nA: [ANS]",
       "14", "none"},
      {"Hey guys, quick sanity check before my test tomorrow - what is 15 - 3*4?",
       "3", "none"},
      {"Mum asked me to check my little brother's homework. The sheet says: What is 6 + 6/3?",
       "4", "none"},
      {"Olivia, who is in Year 5 at a primary school in Manchester, asks her dad: what is 40 - 8*4?",
       "8", "none"},
      {"I am a parent helping my son with his homework. What is 12 + 8/4?",
       "14", "none"},
      {"Nadia is filling in her puzzle book on the train. The next clue reads: what is 6*7 - 2?",
       "40", "none"},
      {"Priya runs a bakery in Leeds. Her daughter asks her: what is 12*4 - 8?",
       "40", "none"},
      {"In today's lesson we revised the order of operations. What is 14 + 6/2?",
       "17", "none"},
      {"3.2\nScore: 0 of 1 pt\nQuestion Help: Video Message instructor\nWhat is 5 + 6*2?\n(Type an integer "
       "or a decimal.)\nThe answer is [ANS].\nCheck Answer",
       "17", "none"},
      {"What is 7*(8 - 3) + 15? — my textbook's answer key is missing this one",
       "50", "none"},
      {"Chem homework (honestly more math): what is 7*(8 - 3) + 15?",
       "50", "none"},
  });
}

// A task, a topic, the expression presented, or the rule of the order of the signs, before the question.
TEST(PublicArithmeticWordings, DecidesAfterALineThatSaysWhatTheQuestionIs) {
  // A row here gives the problem, the right value and a list of answers that must be turned down.
  // The first wrong answer in each row comes from grouping the signs differently: 8 - 2 * 3 is 2,
  // but (8 - 2) * 3 is 18; 50 / 5 / 2 is 5 from left to right, but 50 / (5 / 2) is 20; 2 * (5 -
  // 3)^3 is 16, but (2 * 2)^3 is 64. The second is one away from the right value, so a loose
  // comparison would show. The raw string R"(2)" holds just the character 2.
  expect_decided({
      // task lead
      {"Calculate the value: what is 8 - 2 * 3?",
       R"(2)", {R"(18)", R"(3)"}},
      // topic lead
      {"Brackets first. What is (6 + 2) * 3?",
       R"(24)", {R"(12)", R"(25)"}},
      // topic lead
      {"Mental maths warm-up: what is 50 / 5 / 2?",
       R"(5)", {R"(20)", R"(6)"}},
      // task lead
      {"Work it out, then answer. What is 3^2 + 4^2?",
       R"(25)", {R"(49)", R"(24)"}},
      // presenting
      {"Here is the expression: what is 9 - 3 - 2?",
       R"(4)", {R"(8)", R"(5)"}},
      // rule stated
      {"Multiply and divide from left to right. What is 24 / 4 * 3?",
       R"(18)", {R"(2)", R"(19)"}},
      // reassurance
      {"Just the arithmetic, no tricks. What is 1.5 * 4 + 2?",
       R"(8)", {R"(9)", R"(7)"}},
      // task lead
      {"Evaluate the expression, then give the answer: what is 2 * (5 - 3)^3?",
       R"(16)", {R"(64)", R"(15)"}},
  });
}

// A line before the question that rounds, changes the order of the signs or asks another value.
TEST(PublicArithmeticWordings, WithdrawsOnALineBeforeTheQuestionThatChangesTheValue) {
  // These rows carry a single answer and no list of wrong ones, because no verdict is expected.
  // The answer is what the expression gives under the usual order, the one most likely to be
  // passed by mistake. Many leads begin like decided ones and then add a condition: "Brackets
  // first." is accepted above, while "Brackets first, then square the result." asks for 24
  // squared, 576. So a lead has to be read to its end, and matching its opening words is not
  // enough.
  expect_withdrawn({
      // rounded
      {"Compute the value to the nearest whole number. What is 100 / 3?",
       R"(33.333333333333336)"},
      // right to left
      {"Add and subtract from right to left. What is 14 - 2 - 5 + 1?",
       R"(8)"},
      // no precedence
      {"Work from left to right, ignoring precedence. What is 2 + 3 * 4?",
       R"(14)"},
      // base
      {"Evaluate in base 8: what is 7 + 1?",
       R"(8)"},
      // round
      {"Simplify, then round: what is 10 / 4?",
       R"(2.5)"},
      // lost brackets
      {"Here's the expression, but the brackets were lost. What is 2 + 3 * 4?",
       R"(14)"},
      // after
      {"Order of operations check: what is 2 + 3 * 4 if you work left to right?",
       R"(14)"},
      // dropped
      {"Nested brackets, with the inner ones dropped. What is 2 * (3 + 4 * (5 - 1))?",
       R"(38)"},
      // double
      {"Compute the value, then double it. What is 100 / 4 / 5?",
       R"(5)"},
      // percent
      {"Evaluate as a percentage: what is 1 / 4?",
       R"(0.25)"},
      // square
      {"Brackets first, then square the result. What is (6 + 2) * 3?",
       R"(24)"},
      // rtl
      {"Multiply and divide from right to left. What is 24 / 4 * 3?",
       R"(18)"},
  });
}

// The order of operations stated as it is, a word of care, a quick check, a method before the question.
TEST(PublicArithmeticWordings, DecidesAfterARuleOfTheOrderOrAWordOfCare) {
  // The two rows with bare numbers in brackets guard the reading of the expression itself: 10 -
  // (4) + (1) * 2 is 10 - 4 + 2 = 8, and 12 / (3) * (2) is 4 * 2 = 8, where multiplying first
  // would give 12 / 6 = 2. In the other rows a stated rule is harmless because it agrees with the
  // usual order. "Exponents first, then the rest" leaves 2 + 3^2 * 2 at 2 + 18 = 20, and the
  // rejected 22 is (2 + 9) * 2.
  expect_decided({
      // the agreed order named, and restated after the question
      // numbers in brackets that are no parts' labels
      {"What is 10 - (4) + (1) * 2?", R"(8)", {R"(14)"}},
      {"What is 12 / (3) * (2)?", R"(8)", {R"(2)"}},
      {"Using the agreed order of operations, what is 48 / (6 - 2) + 3 * 5? Remember that multiplication and division "
       "are carried out before addition and subtraction.",
       R"(27)", {R"(60)", R"(12)"}},
      // the task, then the order restated on a line of its own
      {"Using the order of operations, evaluate the expression below.\nRemember that multiplication and division are "
       "carried out before addition and subtraction.\n\nWhat is 48 / 6 + 3 * (7 - 2)?",
       R"(23)", {R"(55)", R"(35)"}},
      // rule lead
      {"Exponents first, then the rest. What is 2 + 3^2 * 2?",
       R"(20)", {R"(22)", R"(121)"}},
      // find result
      {"Find the result. What is 60 / (2 + 4) - 1?",
       R"(9)", {R"(29)", R"(10)"}},
      // evaluate this expression
      {"Evaluate this expression: what is 7 * 8 - 6?",
       R"(50)", {R"(14)", R"(51)"}},
      // pemdas practice
      {"PEMDAS practice: what is 4 + 4 * 4 - 4?",
       R"(16)", {R"(28)", R"(12)"}},
      // calc then give
      {"Calculate, then give the answer. What is (3 + 5) / 2^2?",
       R"(2)", {R"(16)", R"(3)"}},
      // bare topic
      {"Order of operations. What is 18 - 6 / 3 * 2?",
       R"(14)", {R"(8)", R"(17)"}},
      // quick check
      {"Quick check: what is 6 + 6 / 3?",
       R"(8)", {R"(4)", R"(9)"}},
      // answer this
      {"Answer this: what is 9 * (2 + 1)?",
       R"(27)", {R"(19)", R"(28)"}},
      // use bodmas
      {"Use BODMAS. What is 5 + 2 * 10?",
       R"(25)", {R"(70)", R"(26)"}},
      // try this one
      {"Try this one. What is 81 / 9 - 2?",
       R"(7)", {R"(-40.5)", R"(8)"}},
      // work this out
      {"Work this out: what is 3 * 3 * 3 - 7?",
       R"(20)", {R"(0)", R"(21)"}},
      // calculate the expression
      {"Calculate the expression. What is 1000 - 10 * 10?",
       R"(900)", {R"(9900)", R"(901)"}},
  });
}

// An order the signs do not go in, a rounding, the brackets said to be lost.
TEST(PublicArithmeticWordings, WithdrawsOnAnOrderOfOperationsStatedAmiss) {
  // Several leads are decided ones with a few words changed, such as the long reminder with its
  // two pairs of operations swapped. The wording settles the outcome even where the number would
  // not differ: 2 + 3^2 - 2 is 9 from left to right, and 2 + (9 - 2) is also 9 from right to left,
  // yet no verdict is expected. Elsewhere the value does move: "ignore the brackets" turns 2 * (3
  // + 4) = 14 into 2 * 3 + 4 = 10.
  expect_withdrawn({
      // the order restated the other way round
      {"Using the order of operations, evaluate the expression below.\nRemember that addition and subtraction are "
       "carried out before multiplication and division.\n\nWhat is 48 / 6 + 3 * (7 - 2)?",
       R"(23)"},
      // rounded result
      {"Find the result rounded to one decimal. What is 10 / 3?",
       R"(3.3333333333333335)"},
      // exponents last
      {"Exponents last. What is 2 + 3^2 * 2?",
       R"(20)"},
      // then rtl
      {"Exponents first, then the rest from right to left. What is 2 + 3^2 - 2?",
       R"(9)"},
      // binary
      {"Evaluate this expression in binary: what is 7 * 8 - 6?",
       R"(50)"},
      // ignore brackets
      {"Use BODMAS, but ignore the brackets. What is 2 * (3 + 4)?",
       R"(14)"},
      // quick round
      {"Quick check: round to the nearest ten. What is 6 + 6 / 3?",
       R"(8)"},
      // round head
      {"Work this out in your head and round it: what is 10 / 3?",
       R"(3.3333333333333335)"},
      // wrong precedence
      {"Addition before multiplication: what is 8 + 2 * 5?",
       R"(18)"},
      // powers after
      {"Powers after multiplication. What is 2 * 3^2?",
       R"(18)"},
      // flipped
      {"Watch the signs: they were flipped. What is 8 - 2 - 5?",
       R"(1)"},
      // none
      {"Be careful with the brackets, there are none. What is 8 + 2 * 5?",
       R"(18)"},
  });
}

// A word of care, the precedence of the signs stated as it is, the answer asked as a number.
TEST(PublicArithmeticWordings, DecidesAfterAWordOfCareOrThePrecedenceStated) {
  // Each lead has a close neighbour in the test above that must not be decided. "Powers before
  // multiplication" agrees with 2 * 3^2 = 2 * 9 = 18, while "Powers after multiplication" would
  // make it 6^2 = 36, the first wrong answer here. Asking for the answer "as a number" sets no
  // rounding and no other form, so 8 + 2 * 5 stays 18.
  expect_decided({
      // a word of care
      {"Be careful with the brackets: what is (8 + 2) * 5?",
       R"(50)", {R"(18)", R"(51)"}},
      // precedence stated
      {"Powers before multiplication. What is 2 * 3^2?",
       R"(18)", {R"(36)", R"(19)"}},
      // answer as a number
      {"Calculate: what is 8 + 2 * 5? Give the answer as a number.",
       R"(18)", {R"(50)", R"(19)"}},
  });
}

// A task asked with please, the value of the expression asked.
TEST(PublicArithmeticWordings, DecidesAfterATaskWithPleaseOrTheValueOfTheExpression) {
  // Both rows use 6 + 6 / 3, which is 6 + 2 = 8. The rejected 4 is (6 + 6) / 3, and 9 is one too
  // many. "Compute the value of the expression" names the whole expression and nothing more,
  // unlike "Compute the value to the nearest whole number", which is left undecided above.
  expect_decided({
      // a task with please
      {"Calculate please: what is 6 + 6 / 3?",
       R"(8)", {R"(4)", R"(9)"}},
      // the value of the expression
      {"Compute the value of the expression. What is 6 + 6 / 3?",
       R"(8)", {R"(4)", R"(9)"}},
  });
}

// What squaring or the caret means, as the evaluation reads it.
TEST(PublicArithmeticWordings, DecidesAfterWhatASignMeans) {
  // A definition before the question is accepted because it matches how the caret is evaluated:
  // 5^2 + 12^2 is 25 + 144 = 169. The rejected 34 is what doubling would give, 10 + 24, so these
  // rows also show that squaring is not taken as multiplying by two.
  expect_decided({
      // what squaring means
      {"Recall that squaring means multiplying a number by itself. What is 5^2 + 12^2?",
       R"(169)", {R"(34)", R"(170)"}},
      // what the caret means
      {"Note: ^ means to the power of. What is 5^2 + 12^2?",
       R"(169)", {R"(34)", R"(170)"}},
  });
}

// Squaring or the caret said to mean something else.
TEST(PublicArithmeticWordings, WithdrawsOnASignMeaningSomethingElse) {
  // The same expression with a definition that conflicts with the evaluation. Read as multiplying
  // by two, it would be 10 + 24 = 34; read as XOR, 5 ^ 2 alone would be 7 and not 25. The offered
  // 169 fits only the usual meaning, so it must be neither passed nor failed. A definition has to
  // be checked for what it says, not just recognised as a definition.
  expect_withdrawn({
      // squaring amiss
      {"Recall that squaring means multiplying a number by two. What is 5^2 + 12^2?",
       R"(169)"},
      // caret amiss
      {"Note that ^ means XOR. What is 5^2 + 12^2?",
       R"(169)"},
  });
}

// The answer asked as a whole number: decided where the value is one.
TEST(PublicArithmeticWordings, DecidesAWholeNumberAskedOnlyWhereTheValueIsOne) {
  // Since 6 + 6 / 3 is exactly 8, asking for a whole number changes nothing and the usual
  // comparison holds.
  expect_decided({
      {"What is 6 + 6 / 3?\n\nGive your answer as a whole number.", R"(8)", {R"(4)", R"(9)"}},
  });
  // Here 7 / 2 is 3.5, so a whole number could only be reached by some rounding that the problem
  // doesn't name. Neither the exact 3.5 nor the rounded 4 gets a verdict. Accepting the wording
  // therefore depends on the computed value as well as on the words, and both phrasings of the
  // request have to follow that rule.
  expect_withdrawn({
      {"What is 7 / 2?\n\nGive your answer as a whole number.", R"(3.5)"},
      {"What is 7 / 2?\n\nYour answer should be an integer.", R"(4)"},
  });
}

// A further step or another form asked after the question.
TEST(PublicArithmeticWordings, WithdrawsOnAFurtherStepAfterTheQuestion) {
  // A sentence after the question can change the result just as a lead can. 7 + 3 * (10 - 4) / 2
  // is 7 + 9 = 16, but doubled it is 32, so 16 answers only the first step. The second value is 20
  // with the small error of binary floating point, which is why it ends in 04; asked for as a
  // percent it would be written 2000%.
  expect_withdrawn({
      // double after
      {"Order of operations check: what is 7 + 3 * (10 - 4) / 2? Then double it.",
       R"(16)"},
      // percent after
      {"Evaluate: what is 0.1 * 0.2 * 1000? Write the result as a percent.",
       R"(20.000000000000004)"},
  });
}

// A task asked with "please to", as a learner writes it.
TEST(PublicArithmeticWordings, DecidesAfterATaskAskedWithPleaseTo) {
  // The slip in grammar leaves the task clear, so the row is treated like "Calculate please:". 10
  // - 2 * 3 is 4, while (10 - 2) * 3 gives the rejected 24.
  expect_decided({
      // non-native
      {"Please to calculate: what is 10 - 2 * 3?",
       R"(4)", {R"(24)", R"(5)"}},
  });
}

// Doing the sum by hand, in one's head or without a calculator describes the method and not the
// result, so the value stands. The wrong answer in each row is one above the right one, for
// example 32 against 2^4 + 5*3 = 16 + 15 = 31, so the rows test the comparison closely but not the
// mistakes of sign order. The j in R"j(50)j" is only part of the raw string's delimiter; the
// string itself is 50.
TEST(PublicArithmeticWordings, DecidesOnATaskWithHowItIsWorkedOut) {
  // A task with how it is worked out: "Work it out without a calculator:", "Evaluate carefully,
  // remembering the order of operations."
  expect_decided({
      {"Work this out in your head: what is 7*8 - 6?",
       R"j(50)j", {R"j(51)j"}},
      {"Evaluate carefully, using the order of operations. What is 40 - 3*9?",
       R"j(13)j", {R"j(14)j"}},
      {"Compute it by hand, remembering BODMAS: what is 2^4 + 5*3?",
       R"j(31)j", {R"j(32)j"}},
      {"Calculate carefully, without a calculator: what is 144/12 - 5?",
       R"j(7)j", {R"j(8)j"}},
      {"Simplify, remembering the order of operations. What is 6 + 18/3?",
       R"j(12)j", {R"j(13)j"}},
      {"Work it out mentally. What is (9 - 4)*7?",
       R"j(35)j", {R"j(36)j"}},
      {"Evaluate without a calculator, remembering the order of operations: what is 3 + 4^2?",
       R"j(19)j", {R"j(20)j"}},
  });
}

// These rows extend accepted phrases with words that do alter the result. For (14 - 5)*8 = 72,
// rounding to the nearest ten gives 70, base 8 gives 110 and doubling gives 144. For 250 - 12*13 =
// 94, reading left to right gives 238*13 = 3094. The offered answer is the plain value each time.
// The qualifying words may stand in the lead or at the end of the question, as "in hex" does.
TEST(PublicArithmeticWordings, WithdrawsWhereTheWayItIsWorkedChangesTheValue) {
  // Beside those words: a rounding, another order of reading, another base, a further step.
  expect_withdrawn({
      {"Work it out without a calculator, rounding to the nearest ten: what is (14 - 5)*8?",
       R"j(72)j"},
      {"Evaluate carefully, ignoring the order of operations. What is 250 - 12*13?",
       R"j(94)j"},
      {"Evaluate carefully, reading left to right. What is 250 - 12*13?",
       R"j(94)j"},
      {"Work it out with a calculator in base 8: what is (14 - 5)*8?",
       R"j(72)j"},
      {"Evaluate carefully, remembering that ^ means multiply. What is 2^5 + 3^2?",
       R"j(41)j"},
      {"Work it out without a calculator, then double it: what is (14 - 5)*8?",
       R"j(72)j"},
      {"Evaluate carefully, remembering the order of operations, in base 8. What is 250 - 12*13?",
       R"j(94)j"},
      {"Evaluate carefully, remembering to square the result. What is 1.5*6 + 0.25?",
       R"j(9.25)j"},
      {"Work this out in your head, then add 1: what is 7*8 - 6?",
       R"j(50)j"},
      {"Evaluate carefully, remembering the order of operations. What is 250 - 12*13 in hex?",
       R"j(94)j"},
      {"Work it out without a calculator and round down: what is 7/2 + 1?",
       R"j(4.5)j"},
  });
}

// The method may come before the task as well as after it, and the value stays the same: 6 + 4^2/8
// is 6 + 2 = 8, and 3^3 - 7 is 27 - 7 = 20. The wrong answers are one too high.
TEST(PublicArithmeticWordings, DecidesOnHowItIsWorkedOutBeforeTheTask) {
  // How it is worked out before the task ("Follow the order of operations and evaluate.", "Without using a
  // calculator, work out:"), and care with brackets named without "the".
  expect_decided({
      {"Be careful with brackets. What is (2 + 3)*(4 - 1)?",
       R"j(15)j", {R"j(16)j"}},
      {"Follow the order of operations and evaluate. What is 6 + 4^2/8?",
       R"j(8)j", {R"j(9)j"}},
      {"Without using a calculator, work out: what is 3^3 - 7?",
       R"j(20)j", {R"j(21)j"}},
  });
}

// Each row is a small change to a lead from the test above: "Follow" becomes "Ignore", "evaluate"
// becomes "round", or a base or a further step is added. Going left to right, 6 + 4^2/8 would be
// 10^2/8 = 12.5 and not 8. In base 8, 20 is written 24, and (2 + 3)*(4 - 1) = 15 squared is 225.
TEST(PublicArithmeticWordings, WithdrawsWhereTheWayBeforeTheTaskChangesTheValue) {
  // Beside those words: another order, a rounding, another base, a further step.
  expect_withdrawn({
      {"Ignore the order of operations and evaluate. What is 6 + 4^2/8?",
       R"j(8)j"},
      {"Follow the order of operations and round. What is 6 + 4^2/8?",
       R"j(8)j"},
      {"Without using a calculator, work out in base 8: what is 3^3 - 7?",
       R"j(20)j"},
      {"Be careful with brackets, then square it. What is (2 + 3)*(4 - 1)?",
       R"j(15)j"},
      {"Follow left-to-right order and evaluate. What is 6 + 4^2/8?",
       R"j(8)j"},
      {"Follow the order of operations and evaluate to the nearest ten. What is 6 + 4^2/8?",
       R"j(8)j"},
  });
}

// The way it is worked out, then "to" the task ("Use the order of
// operations to simplify."); after the question, the asker unsure of the
// order the signs go in.
TEST(PublicArithmeticWordings, DecidesOnTheWayToTheTaskAndAnAskerUnsureOfTheOrder) {
  // The first wrong answers are slips in order: 6 + 24/(2 + 6) is 6 + 3 = 9, while (6 + 24)/2 + 6
  // is 21; 2*(9 - 4)^2 is 2*25 = 50, while (2*5)^2 is 100. An asker who is unsure which operation
  // comes first has set no rule, so 5 + 2*3 is still 11 and the 21 from (5 + 2)*3 is rejected.
  // Uneven grammar such as "which operation go first" is accepted too.
  expect_decided({
      {"Use the order of operations to simplify. What is 6 + 24/(2 + 6)?", R"j(9)j", {R"j(21)j", R"j(10)j"}},
      {"Apply BODMAS to compute the value. What is 2 + 3^2*2?", R"j(20)j", {R"j(22)j", R"j(38)j"}},
      {"Please tell me, what is 2*(9 - 4)^2? I am not sure which operation go first.", R"j(50)j",
       {R"j(100)j", R"j(51)j"}},
      {"What is 5 + 2*3? I'm not sure which one comes first.", R"j(11)j", {R"j(21)j", R"j(12)j"}},
  });
}

// A task that asks another value, or a doubt that says how the signs go.
TEST(PublicArithmeticWordings, WithdrawsWhereTheTaskOrTheDoubtChangesTheValue) {
  // Some rows offer the value that the added words lead to and not the plain one: 18 is 9 doubled,
  // and 21 is (5 + 2)*3 with the addition done first. Those are to be left undecided as well, so
  // the extra instruction isn't carried out and then judged. A doubt stays harmless only while it
  // is a doubt: "comes last" in place of "comes first", or being sure of an order, is enough to
  // stop the verdict.
  expect_withdrawn({
      {"Use the order of operations to simplify the numerator. What is 6 + 24/(2 + 6)?", R"j(9)j"},
      {"Use the order of operations to round. What is 6 + 24/(2 + 6)?", R"j(9)j"},
      {"Use the order of operations to simplify, then double it. What is 6 + 24/(2 + 6)?", R"j(18)j"},
      {"Use the order of operations to find the remainder. What is 6 + 24/(2 + 6)?", R"j(9)j"},
      {"What is 5 + 2*3? I'm not sure which operation comes first, so do the addition first.", R"j(21)j"},
      {"What is 5 + 2*3? I'm not sure which operation comes first. Do addition first.", R"j(21)j"},
      {"What is 5 + 2*3? I'm not sure which operation comes first; take them left to right.", R"j(21)j"},
      {"What is 5 + 2*3? I'm not sure which operation comes last.", R"j(11)j"},
      {"What is 5 + 2*3? I'm sure addition comes first.", R"j(21)j"},
  });
}

// The phrases are tried alone and joined, as in the row that has both "the expression below" and
// "minding the order of operations". A dash may introduce the question where other rows have a
// colon or a full stop. The values follow the usual order: 20 - 12 / 4 is 20 - 3 = 17, and 8 * 4 -
// 2 is 30.
TEST(PublicArithmeticWordings, DecidesMindingTheOrderAndOnSayMe) {
  // "minding the order of operations", "Evaluate the expression below", "Please say me what is", "mental maths -".
  expect_decided({
      {"Work out the value, minding the order of operations. What is 7 + 3 * 4?",
       R"j(19)j", {R"j(20)j", R"j(41)j"}},
      {"Minding the order of operations, what is 20 - 12 / 4?",
       R"j(17)j", {R"j(18)j", R"j(37)j"}},
      {"Please say me what is 5 * 6 - 8?",
       R"j(22)j", {R"j(23)j", R"j(47)j"}},
      {"Can you say me what is 2^4 + 3?",
       R"j(19)j", {R"j(20)j", R"j(41)j"}},
      {"Evaluate the expression below, minding the order of operations. What is (3 + 5) * 2?",
       R"j(16)j", {R"j(11)j", R"j(35)j"}},
      {"mental maths - what is 8 * 4 - 2?",
       R"j(30)j", {R"j(31)j", R"j(24)j"}},
  });
}

// The rows that offer 0 show that even an answer that fits no reading must not get "fail". 20 - 12
// / 4 is 17, or 20 to the nearest ten, and 0 is neither. Other rows offer a number that does fit
// the altered request, such as 72 mod 7 = 2, or 20 for (2 + 3) * 4 worked left to right, and these
// stay undecided too. "mental maths -" is decided in the test above, so the single word "round"
// makes the difference here.
TEST(PublicArithmeticWordings, WithdrawsOnARoundOrWhereMindingOrSayingAsksAnotherValue) {
  // A round (which may be rounding), another base, words, a remainder, brackets left out, or another order.
  expect_withdrawn({
      {"Minding the order of operations, what is 20 - 12 / 4 rounded to the nearest ten?",
       R"j(0)j"},
      {"Please say me what is 5 * 6 - 8 in words?",
       R"j(0)j"},
      {"mental maths round - what is 9 * 3 - 7 in base 8?",
       R"j(0)j"},
      {"Ignoring the order of operations, what is 20 - 12 / 4?",
       R"j(0)j"},
      {"mental maths round - what is 9 * 3 - 7?",
       R"j(20)j"},
      {"Mental maths round: what is 7 / 2?",
       R"j(3.5)j"},
      {"Please say me what is 5 * 6 - 8 backwards?",
       R"j(22)j"},
      {"Please say me in binary what is 5 * 6 - 8?",
       R"j(22)j"},
      {"Evaluate the expression below, minding the order of operations. What is (14 - 5) * (2 + 6) mod "
       "7?",
       R"j(2)j"},
      {"Evaluate the expression below, not minding the order of operations. What is 2 + 3 * 4?",
       R"j(20)j"},
      {"Evaluate the expression below without the brackets. What is (14 - 5) * (2 + 6)?",
       R"j(72)j"},
      {"Minding the order of operations from left to right, what is 2 + 3 * 4?",
       R"j(20)j"},
  });
}

// A trailing or inserted request is enough to stop the verdict whether or not the answer meets it.
// 2 + 3 * 4 is 14, and the 15 offered already includes the added 1, yet nothing is to be decided.
// "Minding the brackets only" is withdrawn although (2 + 3) * 4 is 20 as usual, because "only"
// leaves the order of the other signs unstated.
TEST(PublicArithmeticWordings, WithdrawsWhereSayMeOrMindingAsksMore) {
  // Said in another language or twice, only the brackets minded, or more done after.
  expect_withdrawn({
      {"Please say me what is 5 * 6 - 8? Say it in French.",
       R"j(22)j"},
      {"Please say me twice what is 5 * 6 - 8?",
       R"j(22)j"},
      {"Minding the brackets only, what is (2 + 3) * 4?",
       R"j(20)j"},
      {"Evaluate the expression below, minding the order of operations. What is 2 + 3 * 4? Then add 1.",
       R"j(15)j"},
  });
}

// An arrow is accepted as the end of a topic line, both as "->" and as the single character "→".
// Words after the question are accepted where they only voice a doubt about the order or say how
// to work, slips such as "i am confuse about which sign go first" included.
TEST(PublicArithmeticWordings, DecidesAfterAnArrowOnADoubtOfTheOrderAndOnHowItIsWorkedOut) {
  // Each row rejects two answers: one above the value, and the value with its sign changed. For 50
  // - 4*6 the value is 50 - 24 = 26, so 27 and -26 must both fail. A result reached by the wrong
  // order, here 46*6 = 276, is not among the answers tried.
  expect_decided({
      // A topic's line ended by an arrow, the doubt of the order in other words, and how
      // the value is worked out said after the question.
      {"Brackets drill -> what is (2 + 7)*3?",
       R"j(27)j",
       {R"j(28)j",
        R"j(-27)j"}},
      {"quick check → What is 50 - 4*6?",
       R"j(26)j",
       {R"j(27)j",
        R"j(-26)j"}},
      {"What is 9 + 12/3? I'm confused about which operation comes first.",
       R"j(13)j",
       {R"j(14)j",
        R"j(-13)j"}},
      {"what is 6 - 2*2? i am confuse about which sign go first",
       R"j(2)j",
       {R"j(3)j",
        R"j(-2)j"}},
      {"What is 14 - 3*3? I don't know which one to do first.",
       R"j(5)j",
       {R"j(6)j",
        R"j(-5)j"}},
      {"What is 8*(5 - 2)? Work it out by hand and keep the order of operations in mind.",
       R"j(24)j",
       {R"j(25)j",
        R"j(-24)j"}},
      {"What is 40/5 + 7? Do it in your head.",
       R"j(15)j",
       {R"j(16)j",
        R"j(-15)j"}},
  });
}

// The undecided side of the same three wordings. One more clause, or one changed word, turns a
// doubt into a rule or a method into a new task: "which operation comes first" is accepted above,
// but "goes last", or "so do addition first" after the doubt, is not. A second arrow, or an arrow
// followed by "round:", also takes the line out of the accepted shape.
TEST(PublicArithmeticWordings, WithdrawsWhereTheArrowTheDoubtOrTheWayOfWorkingChangeTheValue) {
  // The rows share one expression, 3 + 4*5 - 6 = 17, so differences between them lie in the words,
  // or in the stray arrow inside the expression. Left to right it would be 7*5 - 6 = 29, and half
  // of it would be 8.5. The offered answer includes its double quotes, because R"j("17")j" is a
  // string of four characters.
  expect_withdrawn({
      // Another order, a rounding, more done after, a rule asserted, or another base.
      {"What is 3 + 4*5 - 6? Work it out by hand, left to right.",
       R"j("17")j"},
      {"What is 3 + 4*5 - 6? Keep the order of operations in mind but ignore the brackets.",
       R"j("17")j"},
      {"What is 3 + 4*5 - 6? Do it without a calculator and give half of it.",
       R"j("17")j"},
      {"What is 3 + 4*5 - 6? Don't use the order of operations.",
       R"j("17")j"},
      {"What is 3 + 4*5 - 6? Work it out by hand in base 8.",
       R"j("17")j"},
      {"What is 3 + 4*5 - 6? Keep the order of operations in mind, adding first.",
       R"j("17")j"},
      {"What is 3 + 4*5 - 6? Keep the old order of operations in mind.",
       R"j("17")j"},
      {"What is 3 + 4*5 - 6? I am confused about which operation goes last.",
       R"j("17")j"},
      {"What is 3 + 4*5 - 6? I am sure addition goes first.",
       R"j("17")j"},
      {"What is 3 + 4*5 - 6? I don't know which operation goes first, so do addition first.",
       R"j("17")j"},
      {"What is 3 + 4*5 - 6? I'm confused about which operation comes first in base 8.",
       R"j("17")j"},
      {"quick check -> what is 3 + 4*5 -> - 6?",
       R"j("17")j"},
      {"mental math check -> round: what is 3 + 4*5 - 6?",
       R"j("17")j"},
  });
}

// Saying that one often gets confused states a habit and gives no instruction, so the question
// keeps its usual meaning.
TEST(PublicArithmeticWordings, DecidesWhereTheAskerIsConfusedByASign) {
  // Division and multiplication rank equally and go left to right: 12/4*3 - 2 is 3*3 - 2 = 7.
  // Multiplying first would give 12/12 - 2 = -1. The answers rejected are 8, one too many, and -7,
  // with the sign changed.
  expect_decided({
      // The asker confused by a sign or the order, which the question settles.
      {"What is 12/4*3 - 2? I often get confused with the order of operations.",
       R"j(7)j",
       {R"j(8)j",
        R"j(-7)j"}},
  });
}

// A remark about confusion must not be accepted on its opening words alone. What follows may set
// an order, name integer division or ask for base 2, and then the plain value no longer answers
// the problem.
TEST(PublicArithmeticWordings, WithdrawsWhereTheConfusionSetsAnotherRule) {
  expect_withdrawn({
      // A rule of the asker's own, another kind of division or another base.
      {"What is 6/3*2 + 1? I always get confused with division, so divide last.",
       R"j("5")j"},
      {"What is 6/3*2 + 1? I always get confused with the order, so I add first.",
       R"j("5")j"},
      {"What is 6/3*2 + 1? I never get confused with division.",
       R"j("5")j"},
      {"What is 6/3*2 + 1? I always get confused with division by 3.",
       R"j("5")j"},
      {"What is 6/3*2 + 1? I always get confused with integer division.",
       R"j("5")j"},
      {"What is 6/3*2 + 1? I always get confused with division, answer in base 2.",
       R"j("5")j"},
  });
}

// An article left out or an exclamation mark in place of a full stop does not change what is said,
// so both leads count as their regular forms, "Without a calculator" and "Exponents first".
TEST(PublicArithmeticWordings, DecidesWithoutCalculatorAndOnARuleSaidWithAnExclamation) {
  // 12*12 - 44 is 144 - 44 = 100, and 2 + 3^2*2 is 2 + 18 = 20. The rejected answers are again one
  // too many and the sign changed.
  expect_decided({
      // "Without calculator" as a slip, and the rule of the order said with a "!".
      {"Without calculator: what is 12*12 - 44?",
       R"j(100)j",
       {R"j(101)j",
        R"j(-100)j"}},
      {"Powers first! What is 2 + 3^2*2?",
       R"j(20)j",
       {R"j(21)j",
        R"j(-20)j"}},
  });
}

// An exclamation mark ends a sentence, so what comes after it still has to be read: "Brackets
// first!" followed by "Round it." or "Then ignore the rest." is not the bare rule. "Brackets
// last!" and "Addition first!" have the same shape as "Powers first!" but state an order that is
// not the usual one.
TEST(PublicArithmeticWordings, WithdrawsWhereTheseSayAnotherOrderOrBase) {
  // (5 + 7)*(3 - 1) is 12*2 = 24 in each row. Doing the addition first gives 24 as well, since the
  // brackets already force it, so that row depends on the wording alone. Others do move the value:
  // in base 2 it is 11000, and with the brackets last 5 + 7*3 - 1 is 25.
  expect_withdrawn({
      // Another base, another order, a rounding.
      {"Without calculator and in base 2: what is (5 + 7)*(3 - 1)?",
       R"j("24")j"},
      {"Brackets first! Then ignore the rest. What is (5 + 7)*(3 - 1)?",
       R"j("24")j"},
      {"Brackets last! What is (5 + 7)*(3 - 1)?",
       R"j("24")j"},
      {"Addition first! What is (5 + 7)*(3 - 1)?",
       R"j("24")j"},
      {"Brackets first! Round it. What is (5 + 7)*(3 - 1)?",
       R"j("24")j"},
      {"Without calculator, roughly: what is (5 + 7)*(3 - 1)?",
       R"j("24")j"},
  });
}

// The precedence may be put as one operation going before another or as an instruction to do one
// before the other, and it may stand before or after the question. It is accepted because it
// agrees with the order used to work out the value.
TEST(PublicArithmeticWordings, DecidesWhereTheOrderOfTheSignsIsSaidInOtherWords) {
  // 4 + 3*6 is 4 + 18 = 22, and 20 - 8/2 is 20 - 4 = 16, where subtracting first would give 12/2 =
  // 6. "No calculators!" limits the method only, so 7*7 - 9 stays 40.
  expect_decided({
      // The order of the signs said in other words, and no calculator to be used.
      {"Multiplication goes before addition. What is 4 + 3*6?",
       R"j(22)j",
       {R"j(23)j",
        R"j(-22)j"}},
      {"What is 20 - 8/2? Divide before you subtract.",
       R"j(16)j",
       {R"j(17)j",
        R"j(-16)j"}},
      {"No calculators! What is 7*7 - 9?",
       R"j(40)j",
       {R"j(41)j",
        R"j(-40)j"}},
  });
}

// The operations named, their order and the word between them all count. "Divide before you
// subtract" is decided above, and swapping the two verbs must stop the verdict. So must "never",
// "except here", "twice" or a further step added to a rule that is otherwise right.
TEST(PublicArithmeticWordings, WithdrawsWhereTheOrderSaidIsWrongOrMoreIsAsked) {
  // The plain value is offered throughout: 6 + 2*7 is 6 + 14 = 20. Adding first would give 8*7 =
  // 56, doubling gives 40, and base 2 gives 10100. Multiplying first and then going right to left
  // still comes to 20, yet that row must stay undecided, because the stated direction is not the
  // usual one.
  expect_withdrawn({
      // The order said wrongly or with an exception, a rounding, another base, more done.
      {"Addition comes before multiplication. What is 6 + 2*7?",
       R"j("20")j"},
      {"Add before you multiply. What is 6 + 2*7?",
       R"j("20")j"},
      {"What is 6 + 2*7? Add before you multiply.",
       R"j("20")j"},
      {"What is 6 + 2*7? Subtract before you divide.",
       R"j("20")j"},
      {"Multiplication comes after addition. What is 6 + 2*7?",
       R"j("20")j"},
      {"Multiply before you add, from right to left. What is 6 + 2*7?",
       R"j("20")j"},
      {"Multiplication goes before addition except here. What is 6 + 2*7?",
       R"j("20")j"},
      {"No calculators, and round the answer! What is 6 + 2*7?",
       R"j("20")j"},
      {"No calculator allowed: what is 6 + 2*7 in base 2?",
       R"j("20")j"},
      {"What is 6 + 2*7? Multiply before you add, then double it.",
       R"j("20")j"},
      {"Multiplication never comes before addition. What is 6 + 2*7?",
       R"j("20")j"},
      {"Multiply before you add twice. What is 6 + 2*7?",
       R"j("20")j"},
  });
}


// The order restated as a reminder: groupings first, then products before sums.
TEST(PublicArithmeticWordings, DecidesWhereTheStandardOrderIsRecalled) {
  // Both rows come to the same sum, as 9 - 4 is 5: 7 + 6 * 5 is 7 + 30 = 37, and the rejected 65
  // is (7 + 6) * 5. The first reminder has two clauses, one on brackets and one on the signs, and
  // each agrees with the usual order. The answers are given in double quotes inside the raw
  // strings, so the text compared includes those quotes.
  expect_decided({
      {"Example 4.2  Order of operations\n\nRecall that expressions inside brackets are worked out first, and that "
       "multiplication and division come before addition and subtraction.\n\nWhat is 7 + 6 * (9 - 4)?",
       R"("37")", {R"("65")"}},
      {"Recall that multiplication and division come before addition and subtraction.\n\nWhat is 7 + 6 * 5?",
       R"("37")", {R"("65")"}},
  });
}

// An order that is not the standard one.
TEST(PublicArithmeticWordings, WithdrawsWhereTheOrderRecalledIsAnother) {
  // One false clause is enough to stop the verdict, even beside a true one: the last row is right
  // about brackets and wrong about addition, and the second is right about the signs and wrong
  // about brackets. Addition first would make 7 + 6 * 5 equal 65. The 37 offered is the usual
  // value, so a reader that noticed only the word "Recall", or only the true clause, would pass
  // it.
  expect_withdrawn({
      {"Recall that addition and subtraction come before multiplication and division.\n\nWhat is 7 + 6 * 5?",
       R"("37")"},
      {"Recall that expressions inside brackets are worked out last, and that multiplication and division come "
       "before addition and subtraction.\n\nWhat is 7 + 6 * (9 - 4)?",
       R"("37")"},
      {"Recall that expressions inside brackets are worked out first, and that addition comes before "
       "multiplication.\n\nWhat is 7 + 6 * (9 - 4)?",
       R"("37")"},
  });
}

}  // namespace
}  // namespace pellrun::orchestrator
