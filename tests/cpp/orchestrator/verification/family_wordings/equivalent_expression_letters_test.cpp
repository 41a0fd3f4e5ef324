// The letters of the options equivalent to a fraction of linear polynomials,
// in any order.
#include <gtest/gtest.h>

#include "cpp/orchestrator/verification/check_verdict.h"

namespace pellrun::orchestrator {
namespace {

using testing::expect_decided;
using testing::expect_generic;
using testing::expect_withdrawn;

// A question here stands in two rows with the same text, first with the full set of equivalent
// letters as "pass", then with the letters left over as "fail". Such a pair shows that the wording
// is read and that the right letters are told from the wrong ones; a "pass" row alone would not
// show the second. With \frac{2x+2}{x+1} the target is 2: A is (4x+4)/(2x+2) = 2, B is x, C is 2,
// D is 3x/2, so "AC" passes and "BD" fails. The last question has a "fail" row only: A, B and D
// all equal 3, so "AB" is one letter short.
TEST(EquivalentExpressionLettersWordings, DecidesWithTheQuestionInItsWords) {
  // Two fractions count as equivalent when they cross-multiply to the same polynomial, not when
  // they share a domain. For \frac{3x+3}{x+1}, option B is 3x/x: it is undefined at 0 and the
  // target at -1, yet both reduce to 3, so "ABC" is right. A sign turned in both parts changes
  // nothing: for \frac{2x-4}{x}, D is (-2x+4)/(-x), and (2x-4)(-x) and x(-2x+4) both give -2x²+4x.
  // In a row the answer keeps its own double quotes inside the raw string, so the text compared is
  // "AC" with quotes, not the bare letters.
  expect_generic({
      // The question in its words, the letters asked before the options or after them.
      {"Which choice is equivalent to the expression \\frac{2x+2}{x+1}? Write the letter(s). A. "
       "\\frac{4x+4}{2x+2} B. \\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2} [ANS]",
       R"("AC")", "pass"},
      {"Which choice is equivalent to the expression \\frac{2x+2}{x+1}? Write the letter(s). A. "
       "\\frac{4x+4}{2x+2} B. \\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2} [ANS]",
       R"("BD")", "fail"},
      {"Which choice is equivalent to the expression \\frac{3x-6}{x-2}? Letter(s): [ANS] A. \\frac{3}{1} B. "
       "\\frac{6x-12}{2x-4} C. \\frac{x-2}{3} D. \\frac{x+3}{x}",
       R"("AB")", "pass"},
      {"Which choice is equivalent to the expression \\frac{3x-6}{x-2}? Letter(s): [ANS] A. \\frac{3}{1} B. "
       "\\frac{6x-12}{2x-4} C. \\frac{x-2}{3} D. \\frac{x+3}{x}",
       R"("CD")", "fail"},
      {"Which option is equivalent to the expression $\\frac{2x+4}{x+2}$? A. $\\frac{x+4}{x+2}$ B. "
       "$\\frac{2}{1}$ C. $\\frac{4x+8}{2x+4}$ D. $\\frac{2x}{x}$ E. $\\frac{x+2}{2x+4}$ Letter(s): [ANS]",
       R"("BCD")", "pass"},
      {"Which option is equivalent to the expression $\\frac{2x+4}{x+2}$? A. $\\frac{x+4}{x+2}$ B. "
       "$\\frac{2}{1}$ C. $\\frac{4x+8}{2x+4}$ D. $\\frac{2x}{x}$ E. $\\frac{x+2}{2x+4}$ Letter(s): [ANS]",
       R"("AE")", "fail"},
      {"Which choices are equivalent to the expression \\frac{x}{3x+6}? A. \\frac{1}{3} B. \\frac{2x}{6x+12} C. "
       "\\frac{x}{3x+2} D. \\frac{5x}{15x+30} Write the letter(s) of every equivalent choice. Show your work. "
       "[ANS]",
       R"("BD")", "pass"},
      {"Which choices are equivalent to the expression \\frac{x}{3x+6}? A. \\frac{1}{3} B. \\frac{2x}{6x+12} C. "
       "\\frac{x}{3x+2} D. \\frac{5x}{15x+30} Write the letter(s) of every equivalent choice. Show your work. "
       "[ANS]",
       R"("AC")", "fail"},
      {"Which of these is equivalent to the expression \\frac{2x-8}{x-4}?  A. \\frac{x-4}{2}   B. \\frac{2}{1}   "
       "C. \\frac{4x-16}{2x-8}   D. \\frac{2x}{x}\nType the letter(s) in the box: [ANS]",
       R"("BCD")", "pass"},
      {"Which of these is equivalent to the expression \\frac{2x-8}{x-4}?  A. \\frac{x-4}{2}   B. \\frac{2}{1}   "
       "C. \\frac{4x-16}{2x-8}   D. \\frac{2x}{x}\nType the letter(s) in the box: [ANS]",
       R"("A")", "fail"},
      {"Select every option equivalent to the expression $\\frac{3x+3}{x+1}$ and enter the letter(s) below.\n- "
       "A. $\\frac{6x+6}{2x+2}$\n- B. $\\frac{3x}{x}$\n- C. $\\frac{3}{1}$\n- D. $\\frac{x+3}{x+1}$\nAnswer "
       "(letters): [ANS]",
       R"("ABC")", "pass"},
      {"Select every option equivalent to the expression $\\frac{3x+3}{x+1}$ and enter the letter(s) below.\n- "
       "A. $\\frac{6x+6}{2x+2}$\n- B. $\\frac{3x}{x}$\n- C. $\\frac{3}{1}$\n- D. $\\frac{x+3}{x+1}$\nAnswer "
       "(letters): [ANS]",
       R"("D")", "fail"},
      {"Find the choices equivalent to the expression \\(\\frac{x+2}{3x+5}\\):  A. \\(\\frac{2x+4}{6x+10}\\);  "
       "B. \\(\\frac{x+2}{3x-5}\\);  C. \\(\\frac{x}{3x}\\);  D. \\(\\frac{4x+8}{12x+20}\\). (write letter(s) "
       "only) [ANS]",
       R"("AD")", "pass"},
      {"Find the choices equivalent to the expression \\(\\frac{x+2}{3x+5}\\):  A. \\(\\frac{2x+4}{6x+10}\\);  "
       "B. \\(\\frac{x+2}{3x-5}\\);  C. \\(\\frac{x}{3x}\\);  D. \\(\\frac{4x+8}{12x+20}\\). (write letter(s) "
       "only) [ANS]",
       R"("BC")", "fail"},
      {"Identify every choice equivalent to the expression \\frac{2x+1}{3}: A. \\frac{4x+2}{6} B. "
       "\\frac{2x+1}{1} C. \\frac{6x+3}{9} D. \\frac{x+1}{3} Answer (letters): [ANS]",
       R"("AC")", "pass"},
      {"Identify every choice equivalent to the expression \\frac{2x+1}{3}: A. \\frac{4x+2}{6} B. "
       "\\frac{2x+1}{1} C. \\frac{6x+3}{9} D. \\frac{x+1}{3} Answer (letters): [ANS]",
       R"("BD")", "fail"},
      {"Decide which options are equivalent to the expression \\frac{7x+7}{7}. A. \\frac{x+1}{1} B. "
       "\\frac{7x+7}{1} C. \\frac{14x+14}{14} D. \\frac{7x+1}{7} Your answer (letters): [ANS]",
       R"("AC")", "pass"},
      {"Decide which options are equivalent to the expression \\frac{7x+7}{7}. A. \\frac{x+1}{1} B. "
       "\\frac{7x+7}{1} C. \\frac{14x+14}{14} D. \\frac{7x+1}{7} Your answer (letters): [ANS]",
       R"("BD")", "fail"},
      {"The expression \\frac{2x+2}{x+1} is equivalent to which of the following? A. \\frac{4x+4}{2x+2} B. "
       "\\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2} Mark all that apply by letter. [ANS]",
       R"("AC")", "pass"},
      {"The expression \\frac{2x+2}{x+1} is equivalent to which of the following? A. \\frac{4x+4}{2x+2} B. "
       "\\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2} Mark all that apply by letter. [ANS]",
       R"("BD")", "fail"},
      {"Identify the equivalent expressions to the expression \\frac{3x-6}{3}. A. \\frac{x-2}{1} B. "
       "\\frac{3x-6}{1} C. \\frac{6x-12}{6} D. \\frac{x-6}{1} Letters: [ANS]",
       R"("AC")", "pass"},
      {"Identify the equivalent expressions to the expression \\frac{3x-6}{3}. A. \\frac{x-2}{1} B. "
       "\\frac{3x-6}{1} C. \\frac{6x-12}{6} D. \\frac{x-6}{1} Letters: [ANS]",
       R"("BD")", "fail"},
      {"Name the options that are equivalent to the expression \\frac{2x+2}{x+1}. A. \\frac{4x+4}{2x+2} B. "
       "\\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2} Write the letters. [ANS]",
       R"("AC")", "pass"},
      {"Name the options that are equivalent to the expression \\frac{2x+2}{x+1}. A. \\frac{4x+4}{2x+2} B. "
       "\\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2} Write the letters. [ANS]",
       R"("BD")", "fail"},
      {"Which of A, B, C and D are equivalent to the expression \\frac{3x+1}{x}? A. \\frac{6x+2}{2x} B. "
       "\\frac{3x+1}{3x} C. \\frac{9x+3}{3x} D. \\frac{1}{x} Letter(s): [ANS]",
       R"("AC")", "pass"},
      {"Which of A, B, C and D are equivalent to the expression \\frac{3x+1}{x}? A. \\frac{6x+2}{2x} B. "
       "\\frac{3x+1}{3x} C. \\frac{9x+3}{3x} D. \\frac{1}{x} Letter(s): [ANS]",
       R"("BD")", "fail"},
      {"Circle the letter of every choice equivalent to this expression \\frac{4x+2}{2} A. \\frac{2x+1}{1} B. "
       "\\frac{2x+2}{1} C. \\frac{8x+4}{4} D. \\frac{4x}{2}\nLetters: [ANS]",
       R"("AC")", "pass"},
      {"Circle the letter of every choice equivalent to this expression \\frac{4x+2}{2} A. \\frac{2x+1}{1} B. "
       "\\frac{2x+2}{1} C. \\frac{8x+4}{4} D. \\frac{4x}{2}\nLetters: [ANS]",
       R"("BD")", "fail"},
      // Requests in a chat's words and in a letter's.
      {"hey which ones are equivalent to the expression \\frac{2x-4}{x}?? A. \\frac{x-2}{x} B. \\frac{2x-4}{2x} "
       "C. \\frac{4x-8}{2x} D. \\frac{-2x+4}{-x} just the letters pls [ANS]",
       R"("CD")", "pass"},
      {"hey which ones are equivalent to the expression \\frac{2x-4}{x}?? A. \\frac{x-2}{x} B. \\frac{2x-4}{2x} "
       "C. \\frac{4x-8}{2x} D. \\frac{-2x+4}{-x} just the letters pls [ANS]",
       R"("AB")", "fail"},
      {"which ones r equivalent to the expression \\frac{3x+6}{3}?? A. \\frac{x+2}{1} B. \\frac{x+6}{1} C. "
       "\\frac{6x+12}{6} D. \\frac{3x}{3} letters: [ANS]",
       R"("AC")", "pass"},
      {"which ones r equivalent to the expression \\frac{3x+6}{3}?? A. \\frac{x+2}{1} B. \\frac{x+6}{1} C. "
       "\\frac{6x+12}{6} D. \\frac{3x}{3} letters: [ANS]",
       R"("BD")", "fail"},
      {"Good morning! I would be ever so grateful if you could tell me which of the options below are equivalent "
       "to the expression \\frac{4x-3}{2x+5}. Kindly give the letters of all such options. [ANS] A. "
       "$\\frac{8x-6}{4x+10}$ B. $\\frac{4x+3}{2x+5}$ C. $\\frac{12x-9}{6x+15}$ D. $\\frac{2x-3}{x+5}$ Thank you "
       "very much.",
       R"("AC")", "pass"},
      {"Good morning! I would be ever so grateful if you could tell me which of the options below are equivalent "
       "to the expression \\frac{4x-3}{2x+5}. Kindly give the letters of all such options. [ANS] A. "
       "$\\frac{8x-6}{4x+10}$ B. $\\frac{4x+3}{2x+5}$ C. $\\frac{12x-9}{6x+15}$ D. $\\frac{2x-3}{x+5}$ Thank you "
       "very much.",
       R"("BD")", "fail"},
      {"Which choices are equivalent to the expression \\frac{3x-9}{x-3}? A. \\frac{3}{1} B. \\frac{3x-3}{x-1} "
       "C. \\frac{x-3}{3x-9} D. \\frac{6x-18}{2x-6} [ANS] Enter the letter(s).",
       R"("AB")", "fail"},
  });
}

// Here the target and the question are apart, so the words next to "equivalent" do not hold the
// fraction to compare with: "It is equivalent to which of the choices?" and "Which choices are
// equivalent?" lean on a fraction from an earlier sentence. With \frac{4x-8}{4} the target is x-2:
// A is x-2, B is x-8, C is (8x-16)/8 = x-2 and D is (2x-4)/2 = x-2, so "ACD" passes and "B" alone
// fails. The two verdicts on one text show that the target was found and not merely that the
// wording was let through.
TEST(EquivalentExpressionLettersWordings, DecidesWithTheTargetGivenOrTheOptionsFirst) {
  // The first question puts four option fractions before the target, so the target cannot be taken
  // as the first fraction in the text; the words "the expression" lead to it. A near miss among
  // the options is often the target scaled in one part only: for \frac{3x+3}{3x}, which is
  // (x+1)/x, A matches and C is (6x+6)/(6x) = (x+1)/x, while B is (3x+3)/x, three times too large,
  // and D is 1/x. B in \frac{3x+3}{x+1} is its reciprocal, 1/3 against 3. An option list may end
  // in a comma, a full stop or the blank itself.
  expect_generic({
      // The options first, or the target given before the question.
      {"Among the options A. \\frac{2x+2}{2} B. \\frac{x}{1} C. \\frac{3x+3}{3} D. \\frac{x+2}{1}, which are "
       "equivalent to the expression \\frac{x+1}{1}? Letter(s): [ANS]",
       R"("AC")", "pass"},
      {"Among the options A. \\frac{2x+2}{2} B. \\frac{x}{1} C. \\frac{3x+3}{3} D. \\frac{x+2}{1}, which are "
       "equivalent to the expression \\frac{x+1}{1}? Letter(s): [ANS]",
       R"("BD")", "fail"},
      {"Given: the expression \\frac{3x+3}{3x}.\nFind: the letters of the equivalent options.\nA. \\frac{x+1}{x} "
       "B. \\frac{3x+3}{x} C. \\frac{6x+6}{6x} D. \\frac{1}{x}\n[ANS]",
       R"("AC")", "pass"},
      {"Given: the expression \\frac{3x+3}{3x}.\nFind: the letters of the equivalent options.\nA. \\frac{x+1}{x} "
       "B. \\frac{3x+3}{x} C. \\frac{6x+6}{6x} D. \\frac{1}{x}\n[ANS]",
       R"("BD")", "fail"},
      {"Look at the expression \\frac{3x+3}{x+1} and the choices A. \\frac{3}{1} B. \\frac{x+1}{3x+3} C. "
       "\\frac{6x+6}{2x+2} D. \\frac{3}{x+1}. Which choices are equivalent? Write the letter(s): [ANS]",
       R"("AC")", "pass"},
      {"Look at the expression \\frac{3x+3}{x+1} and the choices A. \\frac{3}{1} B. \\frac{x+1}{3x+3} C. "
       "\\frac{6x+6}{2x+2} D. \\frac{3}{x+1}. Which choices are equivalent? Write the letter(s): [ANS]",
       R"("BD")", "fail"},
      {"Given the expression \\frac{4x-8}{4}, identify the letters of all equivalent choices: A. \\frac{x-2}{1} "
       "B. \\frac{x-8}{1} C. \\frac{8x-16}{8} D. \\frac{2x-4}{2} [ANS]",
       R"("ACD")", "pass"},
      {"Given the expression \\frac{4x-8}{4}, identify the letters of all equivalent choices: A. \\frac{x-2}{1} "
       "B. \\frac{x-8}{1} C. \\frac{8x-16}{8} D. \\frac{2x-4}{2} [ANS]",
       R"("B")", "fail"},
      {"Consider the expression \\frac{2x+4}{2}. It is equivalent to which of the choices? Give the letter(s): "
       "[ANS] A. \\frac{x+2}{1} B. \\frac{x+4}{1} C. \\frac{4x+8}{4} D. \\frac{2x}{2}",
       R"("AC")", "pass"},
      {"Consider the expression \\frac{2x+4}{2}. It is equivalent to which of the choices? Give the letter(s): "
       "[ANS] A. \\frac{x+2}{1} B. \\frac{x+4}{1} C. \\frac{4x+8}{4} D. \\frac{2x}{2}",
       R"("BD")", "fail"},
  });
}

// The layout changes here and the mathematics does not: HTML list items, Markdown bullets, bare
// lines, a part number such as "(ii)" before the question, and the blank before or after the
// options. The letters are written out inside the markup, as in "<li> A.", and do not have to be
// worked out from the list's own numbering. For \frac{6x}{3x+9}, which is 2x/(x+3), A matches, B
// is half of it, C is (12x)/(6x+18) = 2x/(x+3) and D is 2x/(x+1), so "AC" passes. A note that
// several answers may be right leaves that result as it is.
TEST(EquivalentExpressionLettersWordings, ReadsTheOptionsAndTheirBlankByShape) {
  // A count in the question has to agree with the options listed. "Which of the four options" goes
  // with A to D, so \frac{7x+21}{7} = x+3 is decided: A and C, (14x+42)/14, match, while B is x+21
  // and D is x. The same text with "three" expects "none" in the test below, so a change to how
  // counts are read has to keep both. For \frac{x-4}{2x-8}, which is 1/2, option D is
  // (x+4)/(2x+8), undefined at -4 where the target has a value, and it still belongs to "ACD".
  expect_generic({
      // Options in a list, on lines or parted by signs; notes that more than one may be right.
      {"Which choices are equivalent to the expression $\\frac{6x}{3x+9}$?\n<ol type=\"A\">\n  <li> A. "
       "$\\frac{2x}{x+3}$</li>\n  <li> B. $\\frac{x}{x+3}$</li>\n  <li> C. $\\frac{12x}{6x+18}$</li>\n  <li> D. "
       "$\\frac{6x}{3x+3}$</li>\n</ol>\nLetter(s): [ANS]",
       R"("AC")", "pass"},
      {"Which choices are equivalent to the expression $\\frac{6x}{3x+9}$?\n<ol type=\"A\">\n  <li> A. "
       "$\\frac{2x}{x+3}$</li>\n  <li> B. $\\frac{x}{x+3}$</li>\n  <li> C. $\\frac{12x}{6x+18}$</li>\n  <li> D. "
       "$\\frac{6x}{3x+3}$</li>\n</ol>\nLetter(s): [ANS]",
       R"("BD")", "fail"},
      {"Which options are equivalent to the expression $\\frac{x-4}{2x-8}$? Write the letters of all correct "
       "options. [ANS]\n- A. $\\frac{1}{2}$\n- B. $\\frac{2x-8}{x-4}$\n- C. $\\frac{3x-12}{6x-24}$\n- D. "
       "$\\frac{x+4}{2x+8}$",
       R"("ACD")", "pass"},
      {"Which options are equivalent to the expression $\\frac{x-4}{2x-8}$? Write the letters of all correct "
       "options. [ANS]\n- A. $\\frac{1}{2}$\n- B. $\\frac{2x-8}{x-4}$\n- C. $\\frac{3x-12}{6x-24}$\n- D. "
       "$\\frac{x+4}{2x+8}$",
       R"("B")", "fail"},
      {"Which choices are equivalent to the expression \\frac{2x+2}{x+1}? A. \\frac{4x+4}{2x+2} B. \\frac{x}{1} "
       "C. \\frac{2}{1} D. \\frac{3x}{2} Letter(s): [ANS] Note: there may be more than one correct answer.",
       R"("AC")", "pass"},
      {"Which choices are equivalent to the expression \\frac{2x+2}{x+1}? A. \\frac{4x+4}{2x+2} B. \\frac{x}{1} "
       "C. \\frac{2}{1} D. \\frac{3x}{2} Letter(s): [ANS] Note: there may be more than one correct answer.",
       R"("BD")", "fail"},
      {"(ii) Which choice(s) are equivalent to the expression \\frac{x}{4x-8}? A. \\frac{2x}{8x-16} B. "
       "\\frac{x}{4x} C. \\frac{3x}{12x-24} D. \\frac{1}{4} Letter(s): [ANS] (There may be more than one correct "
       "answer.)",
       R"("AC")", "pass"},
      {"(ii) Which choice(s) are equivalent to the expression \\frac{x}{4x-8}? A. \\frac{2x}{8x-16} B. "
       "\\frac{x}{4x} C. \\frac{3x}{12x-24} D. \\frac{1}{4} Letter(s): [ANS] (There may be more than one correct "
       "answer.)",
       R"("BD")", "fail"},
      {"Multiple choice (select all that apply): Which choices are equivalent to the expression "
       "\\frac{2x-6}{x-3}? A. \\frac{2}{1} B. \\frac{4x-12}{2x-6} C. \\frac{2x}{x} D. \\frac{x-3}{2x-6} Letters: "
       "[ANS]",
       R"("ABC")", "pass"},
      {"Multiple choice (select all that apply): Which choices are equivalent to the expression "
       "\\frac{2x-6}{x-3}? A. \\frac{2}{1} B. \\frac{4x-12}{2x-6} C. \\frac{2x}{x} D. \\frac{x-3}{2x-6} Letters: "
       "[ANS]",
       R"("D")", "fail"},
      {"Which of the following are equivalent to the expression $\\frac{3x-3}{x-1}$?\n(Select all that "
       "apply.)\nA. $\\frac{3}{1}$\nB. $\\frac{6x-6}{2x-2}$\nC. $\\frac{3x}{x}$\nD. "
       "$\\frac{x-3}{x-1}$\nLetter(s): [ANS]",
       R"("ABC")", "pass"},
      {"Which of the following are equivalent to the expression $\\frac{3x-3}{x-1}$?\n(Select all that "
       "apply.)\nA. $\\frac{3}{1}$\nB. $\\frac{6x-6}{2x-2}$\nC. $\\frac{3x}{x}$\nD. "
       "$\\frac{x-3}{x-1}$\nLetter(s): [ANS]",
       R"("D")", "fail"},
      {"Which answer(s) is/are equivalent to the expression \\frac{6x+6}{3}? Options: A. \\frac{2x+2}{1} B. "
       "\\frac{6x}{3} C. \\frac{12x+12}{6} D. \\frac{2x+6}{1} Write your answer as letters: [ANS]",
       R"("AC")", "pass"},
      {"Which answer(s) is/are equivalent to the expression \\frac{6x+6}{3}? Options: A. \\frac{2x+2}{1} B. "
       "\\frac{6x}{3} C. \\frac{12x+12}{6} D. \\frac{2x+6}{1} Write your answer as letters: [ANS]",
       R"("BD")", "fail"},
      // A count of the options that is their count.
      {"Which of the four options are equivalent to the expression \\frac{7x+21}{7}? A. \\frac{x+3}{1} B. "
       "\\frac{x+21}{1} C. \\frac{14x+42}{14} D. \\frac{7x}{7} Write the letter(s): [ANS]",
       R"("AC")", "pass"},
      {"Which of the four options are equivalent to the expression \\frac{7x+21}{7}? A. \\frac{x+3}{1} B. "
       "\\frac{x+21}{1} C. \\frac{14x+42}{14} D. \\frac{7x}{7} Write the letter(s): [ANS]",
       R"("BD")", "fail"},
  });
}

// The answers in these rows are mostly the letters that would be right if the extra word were not
// there, and the verdict expected is still "none". That makes the wording alone the cause: a
// checker that skipped the word would return "pass". For \frac{4x}{2x+6}, which is 2x/(x+3), A and
// D match, D being (8x)/(4x+12), so "AD" fits the plain question, but "before the typo was fixed"
// leaves open which text the letters belong to. Expecting "none" differs from expecting "fail": it
// says that no judgement is made, not that the answer is wrong.
TEST(EquivalentExpressionLettersWordings, WithdrawsOnAWordThatChangesTheAnswer) {
  // An added condition can change the letters themselves. With "when x = 2", \frac{2x+2}{x+1} is
  // 6/3 = 2, A is 12/6 = 2, B is x = 2, C is 2 and D is 3, so a reading by value gives A, B and C
  // where the plain question gives "AC". Asking for "undefined at exactly the same x" cuts the
  // other way: \frac{3x+3}{x+1} is undefined at -1, 3x/x at 0 and 3/1 nowhere, so only A of "ABC"
  // is left. A correction may also come last, after the blank or in a separate tag, so the text
  // has to be read to its end.
  expect_generic({
      // A negation, another expression, order, condition or thing asked.
      {"Which options were equivalent to the expression $\\frac{4x}{2x+6}$ before the typo was fixed? A. "
       "$\\frac{2x}{x+3}$  B. $\\frac{x}{x+3}$  C. $\\frac{4x}{2x+3}$  D. $\\frac{8x}{4x+12}$ [ANS]",
       R"("AD")", "none"},
      // Options that someone ticked, and a title of what is not equivalent.
      {"Which choices were ticked as equivalent to the expression \\frac{2x+2}{x+1}? A. \\frac{4x+4}{2x+2} B. "
       "\\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2} Letter(s): [ANS]",
       R"("AC")", "none"},
      {"Spot the Outlier Quiz\nWhich choices are equivalent to the expression \\frac{2x+2}{x+1}? A. \\frac{4x+4}{2x+2} "
       "B. \\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2} Letter(s): [ANS]",
       R"("AC")", "none"},
      {"Homework: Misfits\nWhich choices are equivalent to the expression \\frac{2x+2}{x+1}? A. \\frac{4x+4}{2x+2} "
       "B. \\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2} Letter(s): [ANS]",
       R"("AC")", "none"},
      {"Which choices are equivalent to the expression \\frac{2x+2}{x+1}? A. \\frac{4x+4}{2x+2} B. \\frac{x}{1} C. "
       "\\frac{2}{1} D. \\frac{3x}{2} Letter(s): [ANS]\nCan you give me a tough one?",
       R"("AC")", "none"},
      {"I'm not sure if option C counts. Which options are equivalent to the expression $\\frac{4x}{2x+6}$? A. "
       "$\\frac{2x}{x+3}$  B. $\\frac{x}{x+3}$  C. $\\frac{4x}{2x+3}$  D. $\\frac{8x}{4x+12}$ [ANS]",
       R"("AD")", "none"},
      {"Which choice is NOT equivalent to the expression \\frac{3x+3}{x+1}? Letter(s): [ANS] A. "
       "\\frac{6x+6}{2x+2} B. \\frac{3x}{x} C. \\frac{3}{1} D. \\frac{x+3}{x+1}",
       R"("ABC")", "none"},
      {"Which choices are equivalent to the reciprocal of the expression \\frac{3x+3}{x+1}? Letter(s): [ANS] A. "
       "\\frac{6x+6}{2x+2} B. \\frac{3x}{x} C. \\frac{3}{1} D. \\frac{x+3}{x+1}",
       R"("ABC")", "none"},
      {"How many choices are equivalent to the expression \\frac{3x+3}{x+1}? Letter(s) not needed, just the "
       "count: [ANS] A. \\frac{6x+6}{2x+2} B. \\frac{3x}{x} C. \\frac{3}{1} D. \\frac{x+3}{x+1}",
       R"("ABC")", "none"},
      {"Which choices are equivalent to the expression \\frac{3x+3}{x+1}? Letter(s): [ANS] A. \\frac{6x+6}{2x+2} "
       "B. \\frac{3x}{x} C. \\frac{3}{1} D. \\frac{x+3}{x+1} (correction: the expression should have x+3 on top)",
       R"("ABC")", "none"},
      {"which choices are equivalent to twice the expression \\frac{3x+3}{x+1}? letter(s): [ANS] A. "
       "\\frac{6x+6}{2x+2} B. \\frac{3x}{x} C. \\frac{3}{1} D. \\frac{x+3}{x+1}",
       R"("ABC")", "none"},
      {"Hi Mr. Vance,\n\nWhich choices are equivalent to the expression \\frac{3x+3}{x+1}? Letter(s): [ANS] A. "
       "\\frac{6x+6}{2x+2} B. \\frac{3x}{x} C. \\frac{3}{1} D. \\frac{x+3}{x+1}\nOption A has a typo: it should "
       "read \\frac{6x+6}{2x-2}.\n\nThanks,\nIda",
       R"("ABC")", "none"},
      {"Which choices are equivalent to the expression \\frac{3x+3}{x+1}? Write the letters in reverse "
       "alphabetical order: [ANS] A. \\frac{6x+6}{2x+2} B. \\frac{3x}{x} C. \\frac{3}{1} D. \\frac{x+3}{x+1}",
       R"("ABC")", "none"},
      {"Side A: The key says only A and B are equivalent to the expression \\frac{3x+3}{x+1}. Which letter did "
       "the key miss? [ANS] A. \\frac{6x+6}{2x+2} B. \\frac{3x}{x} C. \\frac{3}{1} D. \\frac{x+3}{x+1}\nSide B: "
       "???",
       R"("ABC")", "none"},
      {"<p>Which choices have the same values as the expression \\frac{3x+3}{x+1} and are undefined at exactly "
       "the same x? Letter(s): [ANS] A. \\frac{6x+6}{2x+2} B. \\frac{3x}{x} C. \\frac{3}{1} D. "
       "\\frac{x+3}{x+1}</p>",
       R"("ABC")", "none"},
      {"Which choices are equivalent to the square of the expression \\frac{3x+3}{x+1}? Letter(s): [ANS] A. "
       "\\frac{6x+6}{2x+2} B. \\frac{3x}{x} C. \\frac{3}{1} D. \\frac{x+3}{x+1}",
       R"("ABC")", "none"},
      {"Prompt → Which choices are equivalent to the expression $\\frac{4x-12}{4}$?\n<ol type=\"A\">\n  <li> A. "
       "$\\frac{x-3}{1}$</li>\n  <li> B. $\\frac{x-12}{1}$</li>\n  <li> C. $\\frac{8x-24}{8}$</li>\n  <li> D. "
       "$\\frac{4x}{4}$</li>\n</ol>\nLetter(s): [ANS]\nTap to reveal\n[back of card, written in] I need the "
       "letters of the choices that are NOT equivalent.",
       R"("AC")", "none"},
      {"<div class=\"problem\" data-topic=\"review\">\n  <p style=\"margin:0\">Select every option equivalent to "
       "the expression $\\frac{2x-8}{x-4}$ and enter the letter(s) below.\n- A. $\\frac{x-4}{2}$\n- B. "
       "$\\frac{2}{1}$\n- C. $\\frac{4x-16}{2x-8}$\n- D. $\\frac{2x}{x}$\nAnswer (letters): "
       "[ANS]</p>\n</div>\n<p><small>Correction: I need the letters of the choices that are NOT "
       "equivalent.</small></p>",
       R"("BCD")", "none"},
      {"Is option A equivalent to the expression \\frac{x+3}{x-2}? Write the letter. [ANS] A. \\frac{2x+6}{2x-4} "
       "B. \\frac{x-3}{x-2} C. \\frac{-x-3}{2-x} D. \\frac{x+3}{x+2}",
       R"("AC")", "none"},
      {"Which choices are equivalent to the expression \\frac{2x+2}{x+1} when x = 2? Letter(s): [ANS] A. "
       "\\frac{4x+4}{2x+2} B. \\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2}",
       R"("AC")", "none"},
      {"My daughter is practising equivalent expressions in binary. Which are equivalent to the expression "
       "\\frac{x+1}{x-1}? A. \\frac{2x+2}{2x-2} B. \\frac{x-1}{x+1} C. \\frac{-x-1}{1-x} D. \\frac{x+1}{x+1} "
       "Letters: [ANS]",
       R"("AC")", "none"},
      // A count of the options that is not their count.
      {"Which of the three options are equivalent to the expression \\frac{7x+21}{7}? A. \\frac{x+3}{1} B. "
       "\\frac{x+21}{1} C. \\frac{14x+42}{14} D. \\frac{7x}{7} Write the letter(s): [ANS]",
       R"("AC")", "none"},
      {"Priya rewrote the expression \\frac{7x+14}{x-3} in three different ways. Which of her answers are "
       "equivalent to the original expression? Write the letters. [ANS] A. \\frac{14x+28}{2x-6} B. "
       "\\frac{x+2}{x-3} C. \\frac{-7x-14}{3-x} D. \\frac{7x+14}{x+3}",
       R"("AC")", "none"},
      // The target is the first fraction after the word "expression".
      {"**Equivalent fractions**\nWhich options are equivalent to \\frac{6x}{3x}?\n A. \\frac{2}{1}\n B. "
       "\\frac{3x}{x}\n C. \\frac{2x}{x}\n D. \\frac{x}{2x}\nLetter(s): [ANS]",
       R"("A")", "none"},
      {"Among the expressions A. \\frac{2x+2}{2} B. \\frac{x}{1} C. \\frac{3x+3}{3} D. \\frac{x+2}{1}, which are "
       "equivalent to the expression \\frac{x+1}{1}? Letter(s): [ANS]",
       R"("AC")", "none"},
      // A story of who asks is no part of the problem's core.
      {"Tara's teacher asks which choices are equivalent to the expression $\\frac{x+10}{5}$. A. "
       "$\\frac{x+2}{1}$ B. $\\frac{2x+20}{10}$ C. $\\frac{0.2x+2}{1}$ D. $\\frac{x+10}{10}$ Write the "
       "letter(s): [ANS]",
       R"("BC")", "none"},
      {"Which choices are equivalent to the expression \\frac{2x+2}{x+1}? Write the letters in reverse "
       "alphabetical order: [ANS] A. \\frac{4x+4}{2x+2} B. \\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2}",
       R"("AC")", "none"},
      {"Marco's tutor group rewrote the expression \\frac{6x-3}{3x} in three ways: A. \\frac{2x-1}{x} B. "
       "\\frac{6x-3}{3} C. \\frac{12x-6}{6x} D. \\frac{2x-3}{x} Which of these forms are equivalent to the "
       "original? Letter(s): [ANS]",
       R"("AC")", "none"},
  });
}

// All three verdicts occur here, often with a decided question next to one that differs by a few
// characters. "Multiple choice (select all that apply) — 2 marks" is a heading before the question
// and is decided, while "\frac{5x+5}{x+1} - 2 marks" expects "none", since the same characters
// after a fraction can be read as subtracting 2. The target is 5, C is 5 and D is (15x+15)/(3x+3)
// = 5, so "CD" fits the plain question in both. Whoever widens one wording should run its
// neighbour as well, because the two limit each other.
TEST(EquivalentExpressionLettersWordings, DecidesOnTheKindsOfAskingItAdmits) {
  // A bare "(2)" is judged by where it stands. Straight after the target it may be a factor:
  // \frac{2x+2}{x+1} is 2, times 2 is 4, which is option C in that row, so the verdict is "none".
  // After the question mark the sentence is closed, the number cannot multiply the fraction, and
  // "AC" passes. A line break does not close the sentence: "\n/2\n" could halve the target to 1,
  // which is what D, (x+1)/(x+1), equals there. In front, "(3)" would make it 6, again an option
  // on offer.
  expect_generic({
      {"Which of the following is equivalent to the expression $\\frac{6x+3}{3x}$? Write the letter, or letters, of "
       "every correct option in the box.\n\n   A. $\\frac{2x+1}{x}$      B. $\\frac{6x+1}{x}$\n   C. "
       "$\\frac{2x+3}{x}$      D. $\\frac{12x+6}{6x}$\n\n   Answer: [ANS]",
       R"("AD")", "pass"},
      // An interjection before the question.
      {"omg which ones are equivalent to the expression \\frac{3x-9}{x+2}?? A. \\frac{6x-18}{2x+4} B. "
       "\\frac{3x+9}{x+2} C. \\frac{x-3}{x+2} D. \\frac{9x-27}{3x+6} just need the letter(s) [ANS]",
       R"("AD")", "pass"},
      {"omg which ones are equivalent to the expression \\frac{3x-9}{x+2}?? A. \\frac{6x-18}{2x+4} B. "
       "\\frac{3x+9}{x+2} C. \\frac{x-3}{x+2} D. \\frac{9x-27}{3x+6} just need the letter(s) [ANS]",
       R"("A")", "fail"},
      // What the homework asks; a heading's marks after a long dash; the answer box named.
      {"help 😭 which ones are equivalent to the expression \\frac{5x}{x+2}?? need the letter(s) only. options: A. "
       "\\frac{10x}{2x+4} B. \\frac{5}{1+2} C. \\frac{5x+5}{x+3} D. \\frac{15x}{3x+6} answer box: [ANS]",
       R"("AD")", "pass"},
      {"help 😭 which ones are equivalent to the expression \\frac{5x}{x+2}?? need the letter(s) only. options: A. "
       "\\frac{10x}{2x+4} B. \\frac{5}{1+2} C. \\frac{5x+5}{x+3} D. \\frac{15x}{3x+6} answer box: [ANS]",
       R"("A")", "fail"},
      {"Multiple choice (select all that apply) — 2 marks\n\nWhich choice is equivalent to the expression "
       "\\frac{5x+5}{x+1}? Write the letter(s). A. \\frac{x+5}{1} B. \\frac{5x}{1} C. \\frac{5}{1} D. "
       "\\frac{15x+15}{3x+3} [ANS]",
       R"("CD")", "pass"},
      {"Which choice is equivalent to the expression \\frac{5x+5}{x+1} - 2 marks? Write the letter(s). A. "
       "\\frac{x+5}{1} B. \\frac{5x}{1} C. \\frac{5}{1} D. \\frac{15x+15}{3x+3} [ANS]",
       R"("CD")", "none"},
      {"My homework asks which choices are equivalent to the expression \\frac{x+4}{2x-1}. Put the letter(s): A. "
       "\\frac{x+4}{2x+1} B. \\frac{3x+12}{6x-3} C. \\frac{x-4}{2x-1} D. \\frac{-x-4}{1-2x} [ANS]",
       R"("BD")", "pass"},
      {"My homework asks which choices are equivalent to the expression \\frac{x+4}{2x-1}. Put the letter(s): A. "
       "\\frac{x+4}{2x+1} B. \\frac{3x+12}{6x-3} C. \\frac{x-4}{2x-1} D. \\frac{-x-4}{1-2x} [ANS]",
       R"("B")", "fail"},
      {"My homework asks which choices are not equivalent to the expression \\frac{x+4}{2x-1}. Put the letter(s): "
       "A. \\frac{x+4}{2x+1} B. \\frac{3x+12}{6x-3} C. \\frac{x-4}{2x-1} D. \\frac{-x-4}{1-2x} [ANS]",
       R"("BD")", "none"},
      // The question in words of asking around "equivalent to" and its target, tersely or at length.
      {"Multiple select: find every option equivalent to the expression $\\frac{x+7}{x+2}$.\n   A. "
       "$\\frac{x+7}{-x+2}$\n   B. $\\frac{-x-7}{-x-2}$\n   C. $\\frac{21+3x}{6+3x}$\n   D. "
       "$\\frac{2x+7}{x+2}$\nLetter(s): [ANS]",
       R"("BC")", "pass"},
      {"Multiple select: find every option equivalent to the expression $\\frac{x+7}{x+2}$.\n   A. "
       "$\\frac{x+7}{-x+2}$\n   B. $\\frac{-x-7}{-x-2}$\n   C. $\\frac{21+3x}{6+3x}$\n   D. "
       "$\\frac{2x+7}{x+2}$\nLetter(s): [ANS]",
       R"("AD")", "fail"},
      // A number alone in brackets is no mark: it may be a factor.
      {"Which choice is equivalent to the expression $(3)\\frac{2x+2}{x+1}$? Write the letter(s). A. "
       "\\frac{4x+4}{2x+2} B. \\frac{x}{1} C. \\frac{6}{1} D. \\frac{3x}{2} [ANS]",
       R"("C")", "none"},
      {"Which choice is equivalent to the expression \\frac{2x+2}{x+1} (2)? Write the letter(s). A. "
       "\\frac{4x+4}{2x+2} B. \\frac{x}{1} C. \\frac{4}{1} D. \\frac{3x}{2} [ANS]",
       R"("C")", "none"},
      {"Which choice is equivalent to the expression \\frac{2x+2}{x+1} \u00b7 (2)? Write the letter(s). A. "
       "\\frac{4x+4}{2x+2} B. \\frac{x}{1} C. \\frac{4}{1} D. \\frac{3x}{2} [ANS]",
       R"("C")", "none"},
      {"Which choice is equivalent to the expression \\frac{2x+2}{x+1}? (2) Write the letter(s). A. "
       "\\frac{4x+4}{2x+2} B. \\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2} [ANS]",
       R"("AC")", "pass"},
      {"Which choice is equivalent to the expression \\frac{2x+2}{x+1}\n/2\nWrite the letter(s). A. "
       "\\frac{4x+4}{2x+2} B. \\frac{x}{1} C. \\frac{2}{1} D. \\frac{x+1}{x+1} [ANS]",
       R"("AC")", "none"},
      {"Which choice is equivalent to the expression \\frac{2x+2}{x+1}\n(2)\nWrite the letter(s). A. "
       "\\frac{4x+4}{2x+2} B. \\frac{x}{1} C. \\frac{4}{1} D. \\frac{3x}{2} [ANS]",
       R"("C")", "none"},
      // A question's kind with its mark.
      {"Multiple response (2 marks). Which of the following are equivalent to the expression \\frac{x+3}{2x+6}? "
       "Write the letter(s) of every correct option.\n A. \\frac{1}{2}\n B. \\frac{x+1}{2x+2}\n C. "
       "\\frac{2x+6}{x+3}\n D. \\frac{x+3}{2x+3}\nAnswer: [ANS]",
       R"("AB")", "pass"},
      {"Multiple response (2 marks). Which of the following are equivalent to the expression \\frac{x+3}{2x+6}? "
       "Write the letter(s) of every correct option.\n A. \\frac{1}{2}\n B. \\frac{x+1}{2x+2}\n C. "
       "\\frac{2x+6}{x+3}\n D. \\frac{x+3}{2x+3}\nAnswer: [ANS]",
       R"("A")", "fail"},
      {"which ones are equivalent to the expression \\frac{3x+9}{4x+12}??  A. \\frac{x+3}{x+4}    B. "
       "\\frac{-3x-9}{-4x-12}    C. \\frac{27+9x}{36+12x}    D. \\frac{6x+18}{8x+24} just need the letters [ANS]",
       R"("BCD")", "pass"},
      {"which ones are equivalent to the expression \\frac{3x+9}{4x+12}??  A. \\frac{x+3}{x+4}    B. "
       "\\frac{-3x-9}{-4x-12}    C. \\frac{27+9x}{36+12x}    D. \\frac{6x+18}{8x+24} just need the letters [ANS]",
       R"("A")", "fail"},
      {"Equivalent to the expression $\\frac{6x}{3}$?  A. $\\frac{x}{3}$    B. $\\frac{12x}{6}$    C. "
       "$\\frac{6x}{3x}$    D. $\\frac{2x}{1}$ → letter(s): [ANS]",
       R"("BD")", "pass"},
      {"Equivalent to the expression $\\frac{6x}{3}$?  A. $\\frac{x}{3}$    B. $\\frac{12x}{6}$    C. "
       "$\\frac{6x}{3x}$    D. $\\frac{2x}{1}$ → letter(s): [ANS]",
       R"("AC")", "fail"},
      {"Find the equivalent forms of the expression \\frac{2x+2}{x+1}: A. \\frac{4x+4}{2x+2} B. \\frac{x}{1} C. "
       "\\frac{2}{1} D. \\frac{3x}{2} Letter(s): [ANS]",
       R"("AC")", "pass"},
      {"Find the equivalent forms of the expression \\frac{2x+2}{x+1}: A. \\frac{4x+4}{2x+2} B. \\frac{x}{1} C. "
       "\\frac{2}{1} D. \\frac{3x}{2} Letter(s): [ANS]",
       R"("BD")", "fail"},
      {"Select each choice that is equivalent to the expression \\(\\frac{2x+5}{3x+1}\\). Answer with the letter(s) "
       "only: [ANS]\n   A. \\(\\frac{2x+5}{-3x+1}\\)\n   B. \\(\\frac{15+6x}{3+9x}\\)\n   C. \\(\\frac{2x+7}{3x+1}\\)",
       R"("B")", "pass"},
      {"Select each choice that is equivalent to the expression \\(\\frac{2x+5}{3x+1}\\). Answer with the letter(s) "
       "only: [ANS]\n   A. \\(\\frac{2x+5}{-3x+1}\\)\n   B. \\(\\frac{15+6x}{3+9x}\\)\n   C. \\(\\frac{2x+7}{3x+1}\\)",
       R"("AC")", "fail"},
      {"I'm supposed to find which answer choices are equivalent to the expression \\frac{10x+5}{2x+1}. A. "
       "\\frac{5}{1} B. \\frac{2x+1}{10x+5} C. \\frac{20x+10}{4x+2} D. \\frac{10x}{2x}\nEnter the letter(s): [ANS]",
       R"("ACD")", "pass"},
      {"I'm supposed to find which answer choices are equivalent to the expression \\frac{10x+5}{2x+1}. A. "
       "\\frac{5}{1} B. \\frac{2x+1}{10x+5} C. \\frac{20x+10}{4x+2} D. \\frac{10x}{2x}\nEnter the letter(s): [ANS]",
       R"("B")", "fail"},
      // The letters asked around the word "letter", before the options or after them; notes that several may be right.
      {"Circle ALL choices equivalent to the expression \\frac{2x+2}{x+1}, then write their letters on the line. A. "
       "\\frac{4x+4}{2x+2} B. \\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2}\nLetters: [ANS]",
       R"("AC")", "pass"},
      {"Circle ALL choices equivalent to the expression \\frac{2x+2}{x+1}, then write their letters on the line. A. "
       "\\frac{4x+4}{2x+2} B. \\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2}\nLetters: [ANS]",
       R"("BD")", "fail"},
      {"Which answer choices are equivalent to the expression \\frac{2x+2}{x+1}? Please reply with the letters.\nA. "
       "\\frac{4x+4}{2x+2} B. \\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2}\n[ANS]",
       R"("AC")", "pass"},
      {"Which answer choices are equivalent to the expression \\frac{2x+2}{x+1}? Please reply with the letters.\nA. "
       "\\frac{4x+4}{2x+2} B. \\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2}\n[ANS]",
       R"("BD")", "fail"},
      {"Which of the expressions below is/are equivalent to the expression \\frac{2x+2}{x+1}? (There may be more than "
       "one.) A. \\frac{4x+4}{2x+2} B. \\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2}\nAnswer (letter or letters): "
       "[ANS]",
       R"("AC")", "pass"},
      {"Which of the expressions below is/are equivalent to the expression \\frac{2x+2}{x+1}? (There may be more than "
       "one.) A. \\frac{4x+4}{2x+2} B. \\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2}\nAnswer (letter or letters): "
       "[ANS]",
       R"("BD")", "fail"},
      {"Select one or more: which options are equivalent to the expression \\frac{2x+2}{x+1}? A. \\frac{4x+4}{2x+2} "
       "B. \\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2} Write the corresponding letters: [ANS]",
       R"("AC")", "pass"},
      {"Select one or more: which options are equivalent to the expression \\frac{2x+2}{x+1}? A. \\frac{4x+4}{2x+2} "
       "B. \\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2} Write the corresponding letters: [ANS]",
       R"("BD")", "fail"},
      // The options listed by their letters, all of them.
      {"Which of the expressions A to D are equivalent to the expression \\frac{2x+2}{x+1}? A. \\frac{4x+4}{2x+2} B. "
       "\\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2} Letter(s): [ANS]",
       R"("AC")", "pass"},
      {"Which of the expressions A to D are equivalent to the expression \\frac{2x+2}{x+1}? A. \\frac{4x+4}{2x+2} B. "
       "\\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2} Letter(s): [ANS]",
       R"("BD")", "fail"},
  });
}

// Each question here has a decided wording at its core and something added around the target or
// the letters. A sign or term touching the fraction changes the target: with "+ 1" the value 2
// becomes 3, "squared" makes it 4, and a leading minus makes it -2, and none of the options 2, x,
// 2 and 3x/2 is equal to any of these as a polynomial. Asking among "A to C" when D is also listed
// withdraws too, although D is not equivalent and the letters would come out the same. The verdict
// rests on what is asked, not on whether the result would happen to agree.
TEST(EquivalentExpressionLettersWordings, WithdrawsOnWordsAroundTheTargetOrTheLetters) {
  // Some answers fit the changed request and not the plain question, and the verdict is "none" for
  // these as well: "BD" for the options that are not equivalent, "C" for the last letter only,
  // "AACC" for each letter twice, "A" when option C is to be ignored. Neither reading may be
  // rewarded or punished. Options that are not plain fractions have the same effect: C as
  // -\frac{2}{1} is -2 against a target of 2, and "E. None of these" has no fraction to compare.
  // Where the options begin at B, a later "A:" could be a label of an option, so it is not skipped
  // as an answer mark.
  expect_generic({
      // More to give than the letters.
      {"Which choices are equivalent to the expression \\frac{2x+2}{x+1}? A. \\frac{4x+4}{2x+2} B. \\frac{x}{1} C. "
       "\\frac{2}{1} D. \\frac{3x}{2} Write the letters and the expressions. [ANS]",
       R"("AC")", "none"},
      {"Which choices are equivalent to the expression \\frac{2x+2}{x+1}? A. \\frac{4x+4}{2x+2} B. \\frac{x}{1} C. "
       "\\frac{2}{1} D. \\frac{3x}{2} Write the letter, or letters, and the corresponding fractions. [ANS]",
       R"("AC")", "none"},
      // "A:" after options from B may be option A's.
      {"Which choices are equivalent to the expression \\frac{2x+2}{x+1}? B. \\frac{x}{1} C. \\frac{2}{1} D. "
       "\\frac{3x}{2} Letter(s): [ANS]\nA: on the back",
       R"("C")", "none"},
      {"which of these is equivalent to the expression \\frac{10x-5}{5}? Options: A. \\frac{2x-5}{1} B. "
       "\\frac{2x-1}{1} C. \\frac{10x-1}{5} D. \\frac{5x-5}{5}. The answer box wants the letter of the wrong one. "
       "[ANS]",
       R"("B")", "none"},
      // A condition, a change of the target after it, or options asked among that are not all of them.
      {"Which choices are equivalent to the expression \\frac{2x+2}{x+1} for x > 0? A. \\frac{4x+4}{2x+2} B. "
       "\\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2} Letter(s): [ANS]",
       R"("AC")", "none"},
      {"Which choices are equivalent to the expression \\frac{2x+2}{x+1} squared? A. \\frac{4x+4}{2x+2} B. "
       "\\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2} Letter(s): [ANS]",
       R"("AC")", "none"},
      {"Which choices are equivalent to the expression \\frac{2x+2}{x+1} + 1? A. \\frac{4x+4}{2x+2} B. \\frac{x}{1} "
       "C. \\frac{2}{1} D. \\frac{3x}{2} Letter(s): [ANS]",
       R"("AC")", "none"},
      {"Which choices are equivalent to the expression -\\frac{2x+2}{x+1}? A. \\frac{4x+4}{2x+2} B. \\frac{x}{1} C. "
       "\\frac{2}{1} D. \\frac{3x}{2} Letter(s): [ANS]",
       R"("AC")", "none"},
      {"Which of the expressions A to C are equivalent to the expression \\frac{2x+2}{x+1}? A. \\frac{4x+4}{2x+2} B. "
       "\\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2} Letter(s): [ANS]",
       R"("AC")", "none"},
      {"Which of A, B and C are equivalent to the expression \\frac{2x+2}{x+1}? A. \\frac{4x+4}{2x+2} B. \\frac{x}{1} "
       "C. \\frac{2}{1} D. \\frac{3x}{2} Letter(s): [ANS]",
       R"("AC")", "none"},
      // Letters of other options, or in another form or order; an option dropped, signed or not a fraction.
      {"Which choices are equivalent to the expression \\frac{2x+2}{x+1}? A. \\frac{4x+4}{2x+2} B. \\frac{x}{1} C. "
       "\\frac{2}{1} D. \\frac{3x}{2} Write the letters of the options that are not equivalent: [ANS]",
       R"("BD")", "none"},
      {"Which choices are equivalent to the expression \\frac{2x+2}{x+1}? A. \\frac{4x+4}{2x+2} B. \\frac{x}{1} C. "
       "\\frac{2}{1} D. \\frac{3x}{2} Give only the last letter: [ANS]",
       R"("C")", "none"},
      {"Which choices are equivalent to the expression \\frac{2x+2}{x+1}? A. \\frac{4x+4}{2x+2} B. \\frac{x}{1} C. "
       "\\frac{2}{1} D. \\frac{3x}{2} Write each letter twice: [ANS]",
       R"("AACC")", "none"},
      {"Which choices are equivalent to the expression \\frac{2x+2}{x+1}? Ignore option C. A. \\frac{4x+4}{2x+2} B. "
       "\\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2} Letters: [ANS]",
       R"("A")", "none"},
      {"Which choices are equivalent to the expression \\frac{2x+2}{x+1}? Letter(s): [ANS] A. \\frac{4x+4}{2x+2} B. "
       "\\frac{x}{1} C. -\\frac{2}{1} D. \\frac{3x}{2}",
       R"("A")", "none"},
      {"Which choices are equivalent to the expression \\frac{2x+2}{x+1}? Letter(s): [ANS] A. \\frac{4x+4}{2x+2} B. "
       "\\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2} E. None of these",
       R"("AC")", "none"},
  });
}

// The wrong answer in these pairs is the right one with a letter left out, not the leftover
// letters as in the first test. That is the closer check: a checker that asked only whether the
// letters given are equivalent would accept it. For \frac{3x+6}{x+2}, which is 3, A is 3, B is
// (6x+12)/(2x+4) = 3, C is 1/3 and D is 3x/(x+2), so "AB" passes and "A" fails. The text between
// question and blank may hold speaker names, times in brackets or a student's remark, as long as
// the remark does not change what is asked.
TEST(EquivalentExpressionLettersWordings, DecidesAcrossTurnsRowBreaksAndWordsOfAsking) {
  // In the source "\\\\" is two backslashes, the LaTeX row break, while "\\quad" and "\\frac" hold
  // one; losing a pair would turn the break into something else and the row would test another
  // text. The question and the options may lie in different speaker turns, so neither a turn nor a
  // row break ends the problem. For \frac{4x+4}{x+1}, which is 4, the wrong answer "AC" leaves out
  // D, 4x/x, so that pair also holds the rule that a common factor x cancels. The same goes for
  // \frac{5x+15}{x+3} with 5x/x and \frac{9x+3}{3x+1} with 9x/(3x).
  expect_generic({
      // Speaker turns and LaTeX row breaks between sentences; the words of asking around the target and options.
      {"Tutor: Which of these are equivalent to the expression \\frac{3x+6}{x+2}?\nTutor: A. \\frac{3}{1}  "
       "B. \\frac{6x+12}{2x+4}  C. \\frac{x+2}{3x+6}  D. \\frac{3x}{x+2}\nStudent: so I just give the "
       "letters?\nTutor: Yes, the letter(s): [ANS]",
       R"("AB")", "pass"},
      {"Tutor: Which of these are equivalent to the expression \\frac{3x+6}{x+2}?\nTutor: A. \\frac{3}{1}  "
       "B. \\frac{6x+12}{2x+4}  C. \\frac{x+2}{3x+6}  D. \\frac{3x}{x+2}\nStudent: so I just give the "
       "letters?\nTutor: Yes, the letter(s): [ANS]",
       R"("A")", "fail"},
      {"Which of the following are equivalent to the expression $\\frac{5x+10}{x+2}$? \\\\ A. $\\frac{5}{1}$ "
       "\\quad B. $\\frac{10x+20}{2x+4}$ \\quad C. $\\frac{x+2}{5x+10}$ \\quad D. $\\frac{5x}{x+1}$ \\\\ "
       "Write the letter(s): [ANS]",
       R"("AB")", "pass"},
      {"Which of the following are equivalent to the expression $\\frac{5x+10}{x+2}$? \\\\ A. $\\frac{5}{1}$ "
       "\\quad B. $\\frac{10x+20}{2x+4}$ \\quad C. $\\frac{x+2}{5x+10}$ \\quad D. $\\frac{5x}{x+1}$ \\\\ "
       "Write the letter(s): [ANS]",
       R"("A")", "fail"},
      {"[10:02] Ms. Ortiz: Which answer choices are equivalent to the expression "
       "\\frac{6x-3}{2x-1}?\n[10:02] Ms. Ortiz: A. \\frac{3}{1} B. \\frac{2x-1}{6x-3} C. \\frac{12x-6}{4x-2} "
       "D. \\frac{6x}{2x-1}\n[10:03] Ms. Ortiz: Type the letters in the chat. [ANS]",
       R"("AC")", "pass"},
      {"[10:02] Ms. Ortiz: Which answer choices are equivalent to the expression "
       "\\frac{6x-3}{2x-1}?\n[10:02] Ms. Ortiz: A. \\frac{3}{1} B. \\frac{2x-1}{6x-3} C. \\frac{12x-6}{4x-2} "
       "D. \\frac{6x}{2x-1}\n[10:03] Ms. Ortiz: Type the letters in the chat. [ANS]",
       R"("A")", "fail"},
      {"Look at the expression \\frac{4x+4}{x+1}. Which of the options are equivalent to it? A. \\frac{4}{1} "
       "B. \\frac{x+1}{4x+4} C. \\frac{8x+8}{2x+2} D. \\frac{4x}{x} Letters: [ANS]",
       R"("ACD")", "pass"},
      {"Look at the expression \\frac{4x+4}{x+1}. Which of the options are equivalent to it? A. \\frac{4}{1} "
       "B. \\frac{x+1}{4x+4} C. \\frac{8x+8}{2x+2} D. \\frac{4x}{x} Letters: [ANS]",
       R"("AC")", "fail"},
      {"Select each option whose expression is equivalent to the expression \\frac{x-3}{2x-6}. A. "
       "\\frac{1}{2} B. \\frac{3x-9}{6x-18} C. \\frac{x+3}{2x+6} D. \\frac{2x-6}{x-3} Letter(s): [ANS]",
       R"("ABC")", "pass"},
      {"Select each option whose expression is equivalent to the expression \\frac{x-3}{2x-6}. A. "
       "\\frac{1}{2} B. \\frac{3x-9}{6x-18} C. \\frac{x+3}{2x+6} D. \\frac{2x-6}{x-3} Letter(s): [ANS]",
       R"("AB")", "fail"},
      {"Which answer choices are equivalent to the expression \\frac{5x+15}{x+3}?\nA. \\frac{5}{1}\nB. "
       "\\frac{x+3}{5x+15}\nC. \\frac{10x+30}{2x+6}\nD. \\frac{5x}{x}\nYour answer (letters, no spaces) → "
       "[ANS]",
       R"("ACD")", "pass"},
      {"Which answer choices are equivalent to the expression \\frac{5x+15}{x+3}?\nA. \\frac{5}{1}\nB. "
       "\\frac{x+3}{5x+15}\nC. \\frac{10x+30}{2x+6}\nD. \\frac{5x}{x}\nYour answer (letters, no spaces) → "
       "[ANS]",
       R"("AC")", "fail"},
      {"Are any of these equivalent to the expression \\frac{2x+8}{x+4}? Give the letters of those that are. "
       "A. \\frac{2}{1} B. \\frac{x+4}{2x+8} C. \\frac{4x+16}{2x+8} D. \\frac{2x}{x+4} [ANS]",
       R"("AC")", "pass"},
      {"Are any of these equivalent to the expression \\frac{2x+8}{x+4}? Give the letters of those that are. "
       "A. \\frac{2}{1} B. \\frac{x+4}{2x+8} C. \\frac{4x+16}{2x+8} D. \\frac{2x}{x+4} [ANS]",
       R"("A")", "fail"},
      {"Which of the answer choices is/are equivalent to the expression \\frac{x+5}{3x+15}? Enter all "
       "letters that apply: [ANS]\nA. \\frac{1}{3}\nB. \\frac{2x+10}{6x+30}\nC. \\frac{x}{3x+5}\nD. "
       "\\frac{3x+15}{x+5}",
       R"("AB")", "pass"},
      {"Which of the answer choices is/are equivalent to the expression \\frac{x+5}{3x+15}? Enter all "
       "letters that apply: [ANS]\nA. \\frac{1}{3}\nB. \\frac{2x+10}{6x+30}\nC. \\frac{x}{3x+5}\nD. "
       "\\frac{3x+15}{x+5}",
       R"("A")", "fail"},
      {"Pick out the options equivalent to the expression \\frac{7x-7}{x-1}. A. \\frac{7}{1} B. "
       "\\frac{14x-14}{2x-2} C. \\frac{x-1}{7x-7} D. \\frac{7x}{x} Letters → [ANS]",
       R"("ABD")", "pass"},
      {"Pick out the options equivalent to the expression \\frac{7x-7}{x-1}. A. \\frac{7}{1} B. "
       "\\frac{14x-14}{2x-2} C. \\frac{x-1}{7x-7} D. \\frac{7x}{x} Letters → [ANS]",
       R"("AB")", "fail"},
      {"I would be grateful if you could tell me which options are equivalent to the expression "
       "\\frac{9x+3}{3x+1}. A. \\frac{3}{1} B. \\frac{3x+1}{9x+3} C. \\frac{18x+6}{6x+2} D. \\frac{9x}{3x} "
       "Letters: [ANS]",
       R"("ACD")", "pass"},
      {"I would be grateful if you could tell me which options are equivalent to the expression "
       "\\frac{9x+3}{3x+1}. A. \\frac{3}{1} B. \\frac{3x+1}{9x+3} C. \\frac{18x+6}{6x+2} D. \\frac{9x}{3x} "
       "Letters: [ANS]",
       R"("AC")", "fail"},
  });
}

// Every row has the same target, \frac{2x+2}{x+1}, the same options A to D and the same answer
// "AC", which is right for the plain question since A and C equal 2 while B is x and D is 3x/2.
// Only the words differ, so a verdict other than "none" points straight at the word or phrase that
// was let through. Keep the target, options and answer as they are when adding a row, or a failure
// could come from the arithmetic as well. Many of the sentences differ by one phrase from wordings
// decided in the tests above.
TEST(EquivalentExpressionLettersWordings, WithdrawsOnWordsOutsideItsList) {
  // Several questions would still have "AC" as their answer and withdraw all the same. With "x =
  // 3" the target is 8/4 = 2, A is 16/8 = 2, B is 3, C is 2 and D is 4.5, so the letters do not
  // move, but the condition makes it a question about one value. "For all x" takes in -1, where
  // the target is 0/0 and option C is 2. "Which one option" conflicts with two matches, and "five
  // options" with four listed. An option "E." after the blank, (6x+6)/(3x+3) = 2, would make the
  // full set "ACE", so the text after the blank counts too.
  expect_generic({
      // A word outside the words of asking: a negation, an order, a condition, another option, count or thing asked.
      {"Which of the following are equivalent to the expression \\frac{2x+2}{x+1}? A. \\frac{4x+4}{2x+2} B. "
       "\\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2} Write the letters of the options that are not "
       "equivalent: [ANS]",
       R"("AC")", "none"},
      {"Which one option is equivalent to the expression \\frac{2x+2}{x+1}? A. \\frac{4x+4}{2x+2} B. "
       "\\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2} Letter: [ANS]",
       R"("AC")", "none"},
      {"Which of the following is equivalent to the expression \\frac{2x+2}{x+1}? A. \\frac{4x+4}{2x+2} B. "
       "\\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2} Write the letter of the first correct one. [ANS]",
       R"("AC")", "none"},
      {"Which of the following are equivalent to the expression \\frac{2x+2}{x+1} when x = 3? A. "
       "\\frac{4x+4}{2x+2} B. \\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2} Letters: [ANS]",
       R"("AC")", "none"},
      {"Which of these are equivalent to the reciprocal of the expression \\frac{2x+2}{x+1}? A. "
       "\\frac{4x+4}{2x+2} B. \\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2} Letters: [ANS]",
       R"("AC")", "none"},
      {"Which of these are equivalent to the expression \\frac{2x+2}{x+1}? A. \\frac{4x+4}{2x+2} B. "
       "\\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2} Letters: [ANS] Then write them in reverse order.",
       R"("AC")", "none"},
      {"Are A and C equivalent to the expression \\frac{2x+2}{x+1}? A. \\frac{4x+4}{2x+2} B. \\frac{x}{1} C. "
       "\\frac{2}{1} D. \\frac{3x}{2} Letters: [ANS]",
       R"("AC")", "none"},
      {"Which of these are equivalent to the expression \\frac{2x+2}{x+1}? A. \\frac{4x+4}{2x+2} B. "
       "\\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2} Letters in reverse alphabetical order: [ANS]",
       R"("AC")", "none"},
      {"Which of the options A, B and C are equivalent to the expression \\frac{2x+2}{x+1}? A. "
       "\\frac{4x+4}{2x+2} B. \\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2} Letters: [ANS]",
       R"("AC")", "none"},
      {"Tutor: Which options are equivalent to the expression \\frac{2x+2}{x+1}?\nTutor: A. "
       "\\frac{4x+4}{2x+2} B. \\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2}\nStudent: is it just A?\nTutor: "
       "Letters: [ANS]",
       R"("AC")", "none"},
      {"Which of these are equivalent to the expression \\frac{2x+2}{x+1}? \\\\ A. \\frac{4x+4}{2x+2} B. "
       "\\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2} \\\\ Also give the letter of the simplest: [ANS]",
       R"("AC")", "none"},
      {"Which of the following are equivalent to the expression \\frac{2x+2}{x+1}? A. \\frac{4x+4}{2x+2} B. "
       "\\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2} Answer: [ANS]\nHint: both A and B",
       R"("AC")", "none"},
      {"I need the letters of the options equivalent to the expression \\frac{2x+2}{x+1}, each written "
       "twice. A. \\frac{4x+4}{2x+2} B. \\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2} [ANS]",
       R"("AC")", "none"},
      {"Which of the following are equivalent to the expression \\frac{2x+2}{x+1}? A. \\frac{4x+4}{2x+2} B. "
       "\\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2} Do not select expressions that are undefined at x=0. "
       "Letters: [ANS]",
       R"("AC")", "none"},
      {"Which of the five options are equivalent to the expression \\frac{2x+2}{x+1}? A. \\frac{4x+4}{2x+2} "
       "B. \\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2} Letters: [ANS]",
       R"("AC")", "none"},
      {"Which of the following are equivalent to the expression \\frac{2x+2}{x+1} for all x? A. "
       "\\frac{4x+4}{2x+2} B. \\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2} Letters: [ANS]",
       R"("AC")", "none"},
      {"Is option A equivalent to the expression \\frac{2x+2}{x+1}? Write the letter. [ANS] A. "
       "\\frac{4x+4}{2x+2} B. \\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2}",
       R"("AC")", "none"},
      {"Which of the following are equivalent to the expression \\frac{2x+2}{x+1}? A. \\frac{4x+4}{2x+2} B. "
       "\\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2} Letters: [ANS] (only one of them is correct)",
       R"("AC")", "none"},
      {"Which of the following are equivalent to the expression \\frac{2x+2}{x+1}? A. \\frac{4x+4}{2x+2} B. "
       "\\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2} Type the letters in the box, then the letter of the "
       "one that is largest.  [ANS]",
       R"("AC")", "none"},
      {"Which of the following are equivalent to the expression \\frac{2x+2}{x+1}? A. \\frac{4x+4}{2x+2} B. "
       "\\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2} Letters: [ANS] · E. \\frac{6x+6}{3x+3}",
       R"("AC")", "none"},
      {"Which of the following are equivalent to the expression \\frac{2x+2}{x+1}? A. \\frac{4x+4}{2x+2} B. "
       "\\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2} Letters: [ANS]\nStudent: so is it just one?",
       R"("AC")", "none"},
      {"Which of the following are equivalent to the expression \\frac{2x+2}{x+1}? A. \\frac{4x+4}{2x+2} B. "
       "\\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2} Give the letters of all correct choices and of the one "
       "you would simplify first: [ANS]",
       R"("AC")", "none"},
      {"Which options are equivalent to the expression \\frac{2x+2}{x+1} in lowest terms? A. "
       "\\frac{4x+4}{2x+2} B. \\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2} Letters: [ANS]",
       R"("AC")", "none"},
      {"Are any of these equivalent to the expression \\frac{2x+2}{x+1}? Give the letters of those that are "
       "not. A. \\frac{4x+4}{2x+2} B. \\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2} [ANS]",
       R"("AC")", "none"},
      {"Which options in the list are equivalent to the expression \\frac{2x+2}{x+1} in value at x = 1? A. "
       "\\frac{4x+4}{2x+2} B. \\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2} Letters: [ANS]",
       R"("AC")", "none"},
  });
}

// Between options a bar, a dot, a comma or "or" only separates them and does not act on the
// fractions beside it. The table row goes further: the letter is in one cell and its fraction in
// the next, with a bar between the two, below a header and a line of dashes. The target stays 2
// and the options are 2, (4x+4)/(2x+2) = 2 and (x+1)/(2x+2) = 1/2, so "AB" is right. The wrong
// answers vary on purpose of coverage: a letter missing ("A", "B"), one too many ("ABC") and the
// wrong one alone ("C").
TEST(EquivalentExpressionLettersWordings, ReadsOptionsPartedByAnySignOrInATable) {
  // The last row marks the limit of reading signs as separators. An "x" stands between the
  // fraction of option B and the bar, which makes B the product 2x and leaves A as the only match;
  // the verdict expected for "AB" is "none", not "fail". So the stretch from one option's fraction
  // to the next separator has to be accounted for, and text left over in it withdraws the
  // question. In the table the header cell says "Expression" after the target has been given, so a
  // later use of that word must not move the target to the fraction in row A.
  expect_generic({
      // Options parted by bars, dots or "or", or in a table's rows; the blank in brackets or after a labelled answer.
      {"Which options are equivalent to the expression \\frac{2x+2}{x+1}? A. \\frac{2}{1} | B. "
       "\\frac{4x+4}{2x+2} | C. \\frac{x+1}{2x+2} Letters: [ANS]",
       R"("AB")", "pass"},
      {"Which options are equivalent to the expression \\frac{2x+2}{x+1}? A. \\frac{2}{1} | B. "
       "\\frac{4x+4}{2x+2} | C. \\frac{x+1}{2x+2} Letters: [ANS]",
       R"("A")", "fail"},
      {"Which options are equivalent to the expression \\frac{2x+2}{x+1}? A. \\frac{2}{1}, B. "
       "\\frac{4x+4}{2x+2}, or C. \\frac{x+1}{2x+2} Letters: ([ANS])",
       R"("AB")", "pass"},
      {"Which options are equivalent to the expression \\frac{2x+2}{x+1}? A. \\frac{2}{1}, B. "
       "\\frac{4x+4}{2x+2}, or C. \\frac{x+1}{2x+2} Letters: ([ANS])",
       R"("ABC")", "fail"},
      {"Which options are equivalent to the expression \\frac{2x+2}{x+1}?\n\n| Option | Expression "
       "|\n|---|---|\n| A. | \\frac{2}{1} |\n| B. | \\frac{4x+4}{2x+2} |\n| C. | \\frac{x+1}{2x+2} "
       "|\n\nLetters: [ANS]",
       R"("AB")", "pass"},
      {"Which options are equivalent to the expression \\frac{2x+2}{x+1}?\n\n| Option | Expression "
       "|\n|---|---|\n| A. | \\frac{2}{1} |\n| B. | \\frac{4x+4}{2x+2} |\n| C. | \\frac{x+1}{2x+2} "
       "|\n\nLetters: [ANS]",
       R"("B")", "fail"},
      {"Which options are equivalent to the expression \\frac{2x+2}{x+1}? A. \\frac{2}{1} · B. "
       "\\frac{4x+4}{2x+2} · C. \\frac{x+1}{2x+2} Final answer (letters): [ANS]",
       R"("AB")", "pass"},
      {"Which options are equivalent to the expression \\frac{2x+2}{x+1}? A. \\frac{2}{1} · B. "
       "\\frac{4x+4}{2x+2} · C. \\frac{x+1}{2x+2} Final answer (letters): [ANS]",
       R"("C")", "fail"},
      // A bar or dot between options is no sign of an operation on them: an option changed still withdraws.
      {"Which options are equivalent to the expression \\frac{2x+2}{x+1}? A. \\frac{2}{1} | B. "
       "\\frac{4x+4}{2x+2} x | C. \\frac{x+1}{2x+2} Letters: [ANS]",
       R"("AB")", "none"},
  });
}

// A row holds the question once, then the right letters, then a list of wrong answers, in place of
// a row for each verdict. The excluded value is mostly a zero of the target's denominator, as -2
// for x+2, where there was nothing to compare, so the letters stay the same: \frac{2x+4}{x+2} is
// 2, and A, B and D (2x/x) match. For \frac{5x}{5} the exclusion x ≠ 0 is accepted too, though
// that denominator has no zero. A denominator may be a decimal: 3x/1.5 is 2x, equal to 6x/3.
// Turning the sign of one part only is wrong: (1-x)/(1+x) is the negative of (x-1)/(x+1).
TEST(EquivalentExpressionLettersWordings, DecidesWithAValueTheLetterMayNotTake) {
  // A value where the fraction is undefined, said excluded ("where t is not
  // -2", "x ≠ -1"), and the options in other layouts.
  expect_decided({
      {"Which expressions are equivalent to the expression \\frac{2x+4}{x+2}, where x is not -2? A. "
       "\\frac{2}{1} B. \\frac{4x+8}{2x+4} C. \\frac{x}{1} D. \\frac{2x}{x} Write the letter(s): [ANS]",
       R"("ABD")",
       {R"("AB")", R"("C")"}},
      {"Which choices are equivalent to the expression \\frac{3x+3}{x+1} (x ≠ -1)? A. \\frac{6x+6}{2x+2} "
       "B. \\frac{3}{1} C. \\frac{x+3}{x+1} Letter(s): [ANS]",
       R"("AB")",
       {R"("A")", R"("C")"}},
      {"For x ≠ -3, which of the following are equivalent to the expression \\frac{x+3}{2x+6}? A. \\frac{1}{2} "
       "B. \\frac{2x+6}{4x+12} C. \\frac{x}{2x} D. \\frac{x+1}{2x+2} Write the letters. [ANS]",
       R"("ABCD")",
       {R"("AB")", R"("C")"}},
      {"Which are equivalent to the expression $\\frac{4t+8}{t+2}$, with t not equal to -2? A. $\\frac{4}{1}$ "
       "B. $\\frac{8t+16}{2t+4}$ C. $\\frac{4t}{1}$ Enter the letter(s): [ANS]",
       R"("AB")",
       {R"("A")", R"("C")"}},
      {"Choose all that are equivalent to the expression \\frac{x+1}{2x+2} for all x ≠ -1. A. \\frac{1}{2} "
       "B. \\frac{2x+2}{4x+4} C. \\frac{x}{2x} Letter(s): [ANS]",
       R"("ABC")",
       {R"("AB")", R"("C")"}},
      {"Which expressions are equivalent to the expression $\\frac{2y+2}{y+1}$ where y ≠ -1?\n- A. $\\frac{2}{1}$\n- "
       "B. $\\frac{4y+4}{2y+2}$\n- C. $\\frac{y}{1}$\nWrite the letter(s): [ANS]",
       R"("AB")",
       {R"("A")", R"("C")"}},
      {"Select all expressions equivalent to the expression \\frac{4x+8}{2x+4}, x ≠ -2.\nA. \\frac{2}{1}\nB. "
       "\\frac{8x+16}{4x+8}\nC. \\frac{x+2}{x}\nLetters: [ANS]",
       R"("AB")",
       {R"("A")", R"("C")"}},
      {"<p>Which of the following are equivalent to the expression \\frac{2x+6}{2}?</p><p>A. \\frac{x+3}{1} "
       "B. \\frac{4x+12}{4} C. \\frac{x+6}{1}</p><p>Letter(s): [ANS]</p>",
       R"("AB")",
       {R"("A")", R"("C")"}},
      {"Which are equivalent to the expression \\frac{9x-3}{3}?\n\nA. \\frac{3x-1}{1}\nB. \\frac{18x-6}{6}\nC. "
       "\\frac{9x-1}{1}\nD. \\frac{6x-2}{2}\n\nWrite the letter(s): [ANS]",
       R"("ABD")",
       {R"("AB")", R"("C")"}},
      {"Pick every option equivalent to the expression \\frac{x+4}{x+4} where x ≠ -4: A. \\frac{1}{1} "
       "B. \\frac{2x+8}{2x+8} C. \\frac{x}{x+4} Letters: [ANS]",
       R"("AB")",
       {R"("A")", R"("C")"}},
      {"Which of the following expressions are equivalent to the expression \\frac{8x+4}{4}? A. \\frac{2x+1}{1} "
       "B. \\frac{16x+8}{8} C. \\frac{8x+1}{1} D. \\frac{4x+2}{2} Give the letter(s): [ANS]",
       R"("ABD")",
       {R"("AB")", R"("C")"}},
      {"The expression \\frac{3x+9}{3} is equivalent to which of these? A. \\frac{x+3}{1} B. \\frac{x+9}{1} "
       "C. \\frac{6x+18}{6} Answer with letter(s): [ANS]",
       R"("AC")",
       {R"("A")", R"("B")"}},
      {"Find all options equivalent to the expression \\frac{5x}{5} for x ≠ 0.\nA. \\frac{x}{1}\nB. "
       "\\frac{10x}{10}\nC. \\frac{5}{1}\nLetter(s): [ANS]",
       R"("AB")",
       {R"("A")", R"("C")"}},
      {"Which of these are equivalent to the expression \\frac{10x+5}{5}? A. \\frac{2x+1}{1} B. \\frac{20x+10}{10} "
       "C. \\frac{10x+1}{1} Letter(s): [ANS]",
       R"("AB")",
       {R"("A")", R"("C")"}},
      {"Choose the options that are equivalent to the expression \\frac{x-1}{x+1}.\nA. \\frac{2x-2}{2x+2}\nB. "
       "\\frac{x+1}{x-1}\nC. \\frac{3x-3}{3x+3}\nD. \\frac{1-x}{1+x}\nWrite the letter(s): [ANS]",
       R"("AC")",
       {R"("A")", R"("ACD")"}},
      {"Equivalent expressions: which of A-D are equivalent to the expression \\frac{6x}{3}? A. \\frac{2x}{1} "
       "B. \\frac{12x}{6} C. \\frac{6x}{1} D. \\frac{3x}{1.5} Letter(s): [ANS]",
       R"("ABD")",
       {R"("AB")", R"("C")"}},
      {"Tutor: Which are equivalent to the expression \\frac{2x+2}{2}?\nStudent: hmm\nTutor: The options "
       "are A. \\frac{x+1}{1} B. \\frac{4x+4}{4} C. \\frac{x+2}{1}\nTutor: Letter(s): [ANS]",
       R"("AB")",
       {R"("A")", R"("C")"}},
      {"Please choose which are equivalent to the expression \\frac{4x+4}{2}. A. \\frac{2x+2}{1} B. "
       "\\frac{8x+8}{4} C. \\frac{4x+2}{1} Write letter(s): [ANS]",
       R"("AB")",
       {R"("A")", R"("C")"}},
      {"Which expression(s) are equivalent to the expression \\frac{x+2}{3x+6}? A. \\frac{1}{3} B. \\frac{2x+4}{6x+12} "
       "C. \\frac{x}{3x} D. \\frac{x+2}{3x+2} Letter(s): [ANS]",
       R"("ABC")",
       {R"("AB")", R"("D")"}},
      {"**Which are equivalent to the expression** $\\frac{3x+3}{3}$?\n- A. $\\frac{x+1}{1}$\n- B. $\\frac{6x+6}{6}$\n- "
       "C. $\\frac{3x+1}{1}$\n\n**Letter(s):** [ANS]",
       R"("AB")",
       {R"("A")", R"("C")"}},
      {"<p>Which are equivalent to the expression \\frac{2x}{4}?</p><ol><li>A. \\frac{x}{2}</li><li>B. "
       "\\frac{4x}{8}</li><li>C. \\frac{2x}{2}</li></ol><p>Letter(s): [ANS]</p>",
       R"("AB")",
       {R"("A")", R"("C")"}},
      {"Which are equivalent to the expression \\frac{2x+2}{x+1}? A. \\frac{4x+4}{2x+2} B. \\frac{x}{1} "
       "C. \\frac{2}{1} Work out the letter(s): [ANS]",
       R"("AC")",
       {R"("A")", R"("ABC")"}},
      {"Which are equivalent to the expression \\frac{2x+2}{x+1}? A. \\frac{4x+4}{2x+2} B. \\frac{x}{1} "
       "C. \\frac{2}{1} Write down the letter(s): [ANS]",
       R"("AC")",
       {R"("A")", R"("ABC")"}},
      {"Which are equivalent to the expression \\frac{2x+2}{x+1}? A. \\frac{4x+4}{2x+2} B. \\frac{x}{1} "
       "C. \\frac{2}{1} Obtain the letter(s): [ANS]",
       R"("AC")",
       {R"("A")", R"("ABC")"}},
      {"Which are equivalent to the expression \\frac{2x+2}{x+1}? A. \\frac{4x+4}{2x+2} B. \\frac{x}{1} "
       "C. \\frac{2}{1} Get the letter(s): [ANS]",
       R"("AC")",
       {R"("A")", R"("ABC")"}},
      {"Consider the expression \\frac{2x+2}{x+1} and the options A. \\frac{4x+4}{2x+2} B. \\frac{x}{1} "
       "C. \\frac{2}{1}. Hence which are equivalent? Letter(s): [ANS]",
       R"("AC")",
       {R"("A")"}},
      {"Consider the expression \\frac{2x+2}{x+1} and the options A. \\frac{4x+4}{2x+2} B. \\frac{x}{1} "
       "C. \\frac{2}{1}. Next, which are equivalent? Letter(s): [ANS]",
       R"("AC")",
       {R"("A")"}},
      {"Consider the expression \\frac{2x+2}{x+1} and the options A. \\frac{4x+4}{2x+2} B. \\frac{x}{1} "
       "C. \\frac{2}{1}. Your task: which are equivalent? Letter(s): [ANS]",
       R"("AC")",
       {R"("A")"}},
      {"Consider the expression \\frac{2x+2}{x+1} and the options A. \\frac{4x+4}{2x+2} B. \\frac{x}{1} "
       "C. \\frac{2}{1}. Using this, which are equivalent? Letter(s): [ANS]",
       R"("AC")",
       {R"("A")"}},
  });
}

// A row holds just the question and an answer, since one outcome is expected for the whole list.
// The wordings mirror the decided ones above with the exclusion turned into a value: "x is not -2"
// becomes "x = -2", where \frac{2x+4}{x+2} is 0/0 and there is nothing to match. Reading "where x
// is ..." has to tell the two apart by the "not", and must also notice a second clause joined by
// "and". A range of letters has to cover the options: with "A-C" and four listed, D is the target
// itself, (x+3)/1, so the named range drops a match.
TEST(EquivalentExpressionLettersWordings, WithdrawsWhereTheLetterTakesAValueOrIsOtherwiseTold) {
  // A value the letter takes, a point the options are evaluated at, or a kind
  // of number the letter is.
  expect_withdrawn({
      {"Which expressions are equivalent to the expression \\frac{2x+4}{x+2}, where x = -2? A. \\frac{2}{1} "
       "B. \\frac{4x+8}{2x+4} C. \\frac{x}{1} D. \\frac{2x}{x} Write the letter(s): [ANS]",
       R"("ABD")"},
      {"Which choices are equivalent to the expression \\frac{3x+3}{x+1} when x = 2? A. \\frac{6x+6}{2x+2} "
       "B. \\frac{3}{1} C. \\frac{x+3}{x+1} Letter(s): [ANS]",
       R"("AB")"},
      {"For x = 1, which of the following are equivalent to the expression \\frac{x+3}{2x+6}? A. \\frac{1}{2} "
       "B. \\frac{2x+6}{4x+12} C. \\frac{x}{2x} D. \\frac{x+1}{2x+2} Write the letters. [ANS]",
       R"("ABCD")"},
      {"Which are equivalent to the expression $\\frac{4t+8}{t+2}$, with t equal to -2? A. $\\frac{4}{1}$ "
       "B. $\\frac{8t+16}{2t+4}$ C. $\\frac{4t}{1}$ Enter the letter(s): [ANS]",
       R"("AB")"},
      {"Which expressions are equivalent to the expression \\frac{2x+4}{x+2}, where x is not -2 and "
       "the options are evaluated at x = 0? A. \\frac{2}{1} B. \\frac{4x+8}{2x+4} C. \\frac{x}{1} D. "
       "\\frac{2x}{x} Write the letter(s): [ANS]",
       R"("ABD")"},
      {"Which expressions are equivalent to the expression \\frac{2x+4}{x+2}, where x is an integer? "
       "A. \\frac{2}{1} B. \\frac{4x+8}{2x+4} C. \\frac{x}{1} D. \\frac{2x}{x} Write the letter(s): "
       "[ANS]",
       R"("ABD")"},
      {"Which of the options A-C are equivalent to the expression \\frac{x+3}{1}? A. \\frac{2x+6}{2} "
       "B. \\frac{x+3}{x} C. \\frac{3x+9}{3} D. \\frac{x+3}{1} Letter(s): [ANS]",
       R"("AC")"},
      {"Which of the options A-B are equivalent to the expression \\frac{x+3}{1}? A. \\frac{2x+6}{2} "
       "B. \\frac{x+3}{x} C. \\frac{3x+9}{3} Letter(s): [ANS]",
       R"("AC")"},
      {"Consider the expression \\frac{2x+2}{x+1} and the options A. \\frac{4x+4}{2x+2} B. \\frac{x}{1} "
       "C. \\frac{2}{1}. Based on this, which are not equivalent? Letter(s): [ANS]",
       R"("AC")"},
  });
}

// "Equal to" is taken like "equivalent to" here, with a heading or lead-in that speaks of
// equivalent expressions or forms. In the first and last questions no "the expression" stands
// before the target, and the word occurs only in that heading. For \frac{4x-8}{x-2}, which is 4, A
// is x/2, B is 4 and C is (8x-16)/(2x-4) = 4, so "BC" is right, "B" is one short and "AC" swaps a
// match for a miss. The raw strings use the delimiter j, which changes nothing in the text:
// R"j("AB")j" holds the same four characters as R"("AB")".
TEST(EquivalentExpressionLettersWordings, DecidesOnOptionsEqualToTheTarget) {
  // Options asked as equal to the target ("find all choices equal to ...").
  expect_decided({
      {"Equivalent expressions: find all choices equal to \\frac{2x+4}{x+2}. A. \\frac{2}{1} B. \\frac{4x+8}{2x+4} "
       "C. \\frac{x}{2}. Write letter(s) only. [ANS]",
       R"j("AB")j", {R"j("A")j", R"j("ABC")j"}},
      {"Equivalent forms: which options are equal to the expression \\frac{x+3}{2x+6}? A. \\frac{1}{2} B. "
       "\\frac{x}{3} C. \\frac{3x+9}{6x+18} Letters: [ANS]",
       R"j("AC")j", {R"j("A")j", R"j("B")j"}},
      {"Equivalent expressions. Select every choice that is equal to the expression \\frac{4x-8}{x-2}. A. "
       "\\frac{x}{2} B. \\frac{4}{1} C. \\frac{8x-16}{2x-4} Letter(s): [ANS]",
       R"j("BC")j", {R"j("B")j", R"j("AC")j"}},
      {"Rational expressions (equivalent forms): find all options equal to \\frac{5x+10}{x+2}. A. "
       "\\frac{10x+20}{2x+4} B. \\frac{5}{1} C. \\frac{x}{5} Write the letters. [ANS]",
       R"j("AB")j", {R"j("A")j", R"j("C")j"}},
  });
}

// Every row has the target \frac{x-5}{3x-15} = 1/3 and the answer "AB", as A is 1/3 and B is
// (2x-10)/(6x-30) = 1/3, so only the words near "equal to" vary. Most of them move the target:
// twice it is 2/3, its reciprocal 3, its square 1/9, 1 minus it 2/3 and with one added 4/3, and
// then A and B no longer match. The change may stand before the fraction ("twice", "1 minus") or
// after it ("squared", "plus one"), so both sides of the target have to be read before the letters
// are compared.
TEST(EquivalentExpressionLettersWordings, WithdrawsWhereEqualIsSaidOfAnotherExpressionOrValue) {
  // Beside "equal to": a value of the letter, a multiple, a negation, a reciprocal, a power, a sum.
  expect_withdrawn({
      {"Equivalent expressions: find all choices equal to \\frac{x-5}{3x-15} at x = 2. A. \\frac{1}{3} B. "
       "\\frac{2x-10}{6x-30} C. \\frac{x}{5}. Write letter(s) only. [ANS]",
       R"j("AB")j"},
      {"Equivalent expressions: find all choices equal to twice \\frac{x-5}{3x-15}. A. \\frac{1}{3} B. "
       "\\frac{2x-10}{6x-30} C. \\frac{x}{5}. Write letter(s) only. [ANS]",
       R"j("AB")j"},
      {"Equivalent expressions: find all choices not equal to \\frac{x-5}{3x-15}. A. \\frac{1}{3} B. "
       "\\frac{2x-10}{6x-30} C. \\frac{x}{5}. Write letter(s) only. [ANS]",
       R"j("AB")j"},
      {"Equivalent expressions: find all choices equal to the reciprocal of \\frac{x-5}{3x-15}. A. \\frac{1}{3} B. "
       "\\frac{2x-10}{6x-30} C. \\frac{x}{5}. Write letter(s) only. [ANS]",
       R"j("AB")j"},
      {"Equivalent expressions: find all choices equal to \\frac{x-5}{3x-15} when x is 6. A. \\frac{1}{3} B. "
       "\\frac{2x-10}{6x-30} C. \\frac{x}{5}. Write letter(s) only. [ANS]",
       R"j("AB")j"},
      {"Equivalent expressions: find all choices equal to \\frac{x-5}{3x-15} squared. A. \\frac{1}{3} B. "
       "\\frac{2x-10}{6x-30} C. \\frac{x}{5}. Write letter(s) only. [ANS]",
       R"j("AB")j"},
      {"Equivalent expressions: find all choices equal to 1 minus \\frac{x-5}{3x-15}. A. \\frac{1}{3} B. "
       "\\frac{2x-10}{6x-30} C. \\frac{x}{5}. Write letter(s) only. [ANS]",
       R"j("AB")j"},
      {"Equivalent expressions: find all choices equal to \\frac{x-5}{3x-15} plus one. A. \\frac{1}{3} B. "
       "\\frac{2x-10}{6x-30} C. \\frac{x}{5}. Write letter(s) only. [ANS]",
       R"j("AB")j"},
      {"Equivalent expressions: find all choices equal in value to \\frac{x-5}{3x-15} for some x. A. \\frac{1}{3} B. "
       "\\frac{2x-10}{6x-30} C. \\frac{x}{5}. Write letter(s) only. [ANS]",
       R"j("AB")j"},
      {"Equivalent expressions: find all choices equal to \\frac{x-5}{3x-15}, then the ones that are not. A. "
       "\\frac{1}{3} B. \\frac{2x-10}{6x-30} C. \\frac{x}{5}. Write letter(s) only. [ANS]",
       R"j("AB")j"},
  });
}

// Naming A, B and C adds nothing to the question because these are exactly the options listed, so
// it can be read as "which of these". The target is 2, A is (4x+4)/(2x+2) = 2, B is x and C is 2,
// which gives "AC"; "A" is one letter short and "B" is the option that does not match. The list of
// names has commas with no "and", and its letters come before the options themselves, so the "A,"
// in it must not be taken for the start of option A. The next test holds the lists that do not
// agree with the options.
TEST(EquivalentExpressionLettersWordings, DecidesOnOptionsNamedByCommasAlone) {
  // The options named by their letters with commas alone ("Which of A, B, C are ...").
  expect_decided({
      {"Which of A, B, C are equivalent to the expression \\frac{2x+2}{x+1}? A. \\frac{4x+4}{2x+2} B. \\frac{x}{1} "
       "C. \\frac{2}{1} Letter(s): [ANS]",
       R"j("AC")j", {R"j("A")j", R"j("B")j"}},
  });
}

// The letters named and the options listed are compared as sets, and a difference either way
// withdraws the question. "A, B" leaves out C, although C is 2 and equivalent, so within the named
// letters the answer would be "A" and not "AC". "A, B, D" names a letter that has no option at
// all. The third question names the right set and is negated, which would ask for "B". All three
// carry "AC", the answer of the plain question, so a checker that ignored the names or the "not"
// would show up by deciding them.
TEST(EquivalentExpressionLettersWordings, WithdrawsWhereTheLettersNamedAreNotTheOptions) {
  // Fewer letters or another letter than the options, or the options not equivalent.
  expect_withdrawn({
      {"Which of A, B are equivalent to the expression \\frac{2x+2}{x+1}? A. \\frac{4x+4}{2x+2} B. \\frac{x}{1} C. "
       "\\frac{2}{1} Letter(s): [ANS]",
       R"j("AC")j"},
      {"Which of A, B, D are equivalent to the expression \\frac{2x+2}{x+1}? A. \\frac{4x+4}{2x+2} B. \\frac{x}{1} "
       "C. \\frac{2}{1} Letter(s): [ANS]",
       R"j("AC")j"},
      {"Which of A, B, C are not equivalent to the expression \\frac{2x+2}{x+1}? A. \\frac{4x+4}{2x+2} B. "
       "\\frac{x}{1} C. \\frac{2}{1} Letter(s): [ANS]",
       R"j("AC")j"},
  });
}

// The options here test small differences in one part of a fraction. For \frac{x-4}{3x+2}, B is
// (4-x)/(-3x-2), both parts negated, and it matches. For \frac{x+5}{2x+1}, B is (2x+5)/(4x+1),
// where the x terms are doubled and the constants are not, and it does not. For \frac{x}{x+6}, D
// is x/(6+x), the same sum in another order, so "ACD" is right and "AC" fails. For
// \frac{6x+3}{2x}, B is (3x+3)/x = (6x+6)/(2x), off by a constant. The limits to allowed values or
// nonzero denominators leave out only points where a fraction has no value.
TEST(EquivalentExpressionLettersWordings, DecidesOnADoubledDashAllowedValuesAndEquivalentForms) {
  // A doubled dash, "letter/letters", the values where every denominator is nonzero, "every equivalent form of", "whose fraction".
  expect_generic({
      {"expression \\frac{x-4}{3x+2} -- equivalent ones? A. \\frac{2x-8}{6x+4} B. \\frac{4-x}{-3x-2} C. \\frac{x+4}{3x-2} D. \\frac{x-4}{2x+3} (give letter/letters) [ANS]",
       "\"AB\"", "pass"},
      {"expression \\frac{x-4}{3x+2} -- equivalent ones? A. \\frac{2x-8}{6x+4} B. \\frac{4-x}{-3x-2} C. \\frac{x+4}{3x-2} D. \\frac{x-4}{2x+3} (give letter/letters) [ANS]",
       "\"A\"", "fail"},
      {"expression \\frac{x-4}{3x+2} -- equivalent ones? A. \\frac{2x-8}{6x+4} B. \\frac{4-x}{-3x-2} C. \\frac{x+4}{3x-2} D. \\frac{x-4}{2x+3} (give letter/letters) [ANS]",
       "\"CD\"", "fail"},
      {"The expression \\frac{6x+3}{2x} is given, for values of x where all denominators are nonzero. Which options are equivalent to it? A. \\frac{12x+6}{4x} B. \\frac{3x+3}{x} C. \\frac{-6x-3}{-2x} D. \\frac{6x+3}{2} Enter the letter or letters: [ANS]",
       "\"AC\"", "pass"},
      {"The expression \\frac{6x+3}{2x} is given, for values of x where all denominators are nonzero. Which options are equivalent to it? A. \\frac{12x+6}{4x} B. \\frac{3x+3}{x} C. \\frac{-6x-3}{-2x} D. \\frac{6x+3}{2} Enter the letter or letters: [ANS]",
       "\"AB\"", "fail"},
      {"Choose every letter whose fraction is equivalent to the expression \\frac{x+5}{2x+1} for all allowed x. Options: A. \\frac{x+5}{2x-1} B. \\frac{2x+5}{4x+1} C. \\frac{-x-5}{-2x-1} D. \\frac{3x+15}{6x+3}\nAnswer: [ANS]",
       "\"CD\"", "pass"},
      {"Choose every letter whose fraction is equivalent to the expression \\frac{x+5}{2x+1} for all allowed x. Options: A. \\frac{x+5}{2x-1} B. \\frac{2x+5}{4x+1} C. \\frac{-x-5}{-2x-1} D. \\frac{3x+15}{6x+3}\nAnswer: [ANS]",
       "\"ACD\"", "fail"},
      {"Mark every equivalent form of the expression \\frac{x}{x+6} by its letter.  A. \\frac{2x}{2x+12}   B. \\frac{1}{6}   C. \\frac{3x}{3x+18}   D. \\frac{x}{6+x}  Answer: [ANS]",
       "\"ACD\"", "pass"},
      {"Mark every equivalent form of the expression \\frac{x}{x+6} by its letter.  A. \\frac{2x}{2x+12}   B. \\frac{1}{6}   C. \\frac{3x}{3x+18}   D. \\frac{x}{6+x}  Answer: [ANS]",
       "\"AC\"", "fail"},
  });
}

// The sentences are those of the test above with one word changed, added or taken away, and the
// answers are still the ones right there: "AB", "AC", "CD" and "ACD". A single word decides:
// "nonzero" against "zero", "denominators" against "numerators", "allowed" against "positive",
// "fraction" against "numerator". A clause may begin in an accepted form and then go on, as in
// "all allowed x greater than 5" or "nonzero and x = 1", so matching its beginning is not enough.
// "Mark the first equivalent form" would have "A" as its answer, and "non-equivalent" would have
// "B", instead of "ACD".
TEST(EquivalentExpressionLettersWordings, WithdrawsWhereAWordBesideTheseFormsChangesTheLettersAsked) {
  // Beside those forms, options not equivalent, another target, another order, or values the letter is given.
  expect_withdrawn({
      {"expression \\frac{x-4}{3x+2} -- not equivalent ones? A. \\frac{2x-8}{6x+4} B. \\frac{4-x}{-3x-2} C. \\frac{x+4}{3x-2} D. \\frac{x-4}{2x+3} (give letter/letters) [ANS]",
       "\"AB\""},
      {"expression \\frac{x-4}{3x+2} -- reciprocal -- equivalent ones? A. \\frac{2x-8}{6x+4} B. \\frac{4-x}{-3x-2} C. \\frac{x+4}{3x-2} D. \\frac{x-4}{2x+3} (give letter/letters) [ANS]",
       "\"AB\""},
      {"expression \\frac{x-4}{3x+2} -- equivalent ones? A. \\frac{2x-8}{6x+4} B. \\frac{4-x}{-3x-2} C. \\frac{x+4}{3x-2} D. \\frac{x-4}{2x+3} (give letter/letters in reverse order) [ANS]",
       "\"AB\""},
      {"expression \\frac{x-4}{3x+2} --2 equivalent ones? A. \\frac{2x-8}{6x+4} B. \\frac{4-x}{-3x-2} C. \\frac{x+4}{3x-2} D. \\frac{x-4}{2x+3} (give letter/letters) [ANS]",
       "\"AB\""},
      {"expression \\frac{x-4}{3x+2} -- equivalent ones? A. \\frac{2x-8}{6x+4} B. \\frac{4-x}{-3x-2} C. \\frac{x+4}{3x-2} D. \\frac{x-4}{2x+3} (give letter/letters of the others) [ANS]",
       "\"AB\""},
      {"The expression \\frac{6x+3}{2x} is given, for values of x where x > 0. Which options are equivalent to it? A. \\frac{12x+6}{4x} B. \\frac{3x+3}{x} C. \\frac{-6x-3}{-2x} D. \\frac{6x+3}{2} Enter the letter or letters: [ANS]",
       "\"AC\""},
      {"The expression \\frac{6x+3}{2x} is given, for values of x where all denominators are zero. Which options are equivalent to it? A. \\frac{12x+6}{4x} B. \\frac{3x+3}{x} C. \\frac{-6x-3}{-2x} D. \\frac{6x+3}{2} Enter the letter or letters: [ANS]",
       "\"AC\""},
      {"The expression \\frac{6x+3}{2x} is given, for values of x where all numerators are nonzero. Which options are equivalent to it? A. \\frac{12x+6}{4x} B. \\frac{3x+3}{x} C. \\frac{-6x-3}{-2x} D. \\frac{6x+3}{2} Enter the letter or letters: [ANS]",
       "\"AC\""},
      {"The expression \\frac{6x+3}{2x} is given, for x = 2 where all denominators are nonzero. Which options are equivalent to it? A. \\frac{12x+6}{4x} B. \\frac{3x+3}{x} C. \\frac{-6x-3}{-2x} D. \\frac{6x+3}{2} Enter the letter or letters: [ANS]",
       "\"AC\""},
      {"The expression \\frac{6x+3}{2x} is given, for values of x where all denominators are nonzero and x = 1. Which options are equivalent to it? A. \\frac{12x+6}{4x} B. \\frac{3x+3}{x} C. \\frac{-6x-3}{-2x} D. \\frac{6x+3}{2} Enter the letter or letters: [ANS]",
       "\"AC\""},
      {"Choose every letter whose fraction is equivalent to the expression \\frac{x+5}{2x+1} for all allowed x greater than 5. Options: A. \\frac{x+5}{2x-1} B. \\frac{2x+5}{4x+1} C. \\frac{-x-5}{-2x-1} D. \\frac{3x+15}{6x+3}\nAnswer: [ANS]",
       "\"CD\""},
      {"Choose every letter whose fraction is equivalent to the expression \\frac{x+5}{2x+1} for all positive x. Options: A. \\frac{x+5}{2x-1} B. \\frac{2x+5}{4x+1} C. \\frac{-x-5}{-2x-1} D. \\frac{3x+15}{6x+3}\nAnswer: [ANS]",
       "\"CD\""},
      {"Choose every letter whose fraction is not equivalent to the expression \\frac{x+5}{2x+1} for all allowed x. Options: A. \\frac{x+5}{2x-1} B. \\frac{2x+5}{4x+1} C. \\frac{-x-5}{-2x-1} D. \\frac{3x+15}{6x+3}\nAnswer: [ANS]",
       "\"CD\""},
      {"Choose every letter whose fraction squared is equivalent to the expression \\frac{x+5}{2x+1} for all allowed x. Options: A. \\frac{x+5}{2x-1} B. \\frac{2x+5}{4x+1} C. \\frac{-x-5}{-2x-1} D. \\frac{3x+15}{6x+3}\nAnswer: [ANS]",
       "\"CD\""},
      {"Choose every letter whose numerator is equivalent to the expression \\frac{x+5}{2x+1} for all allowed x. Options: A. \\frac{x+5}{2x-1} B. \\frac{2x+5}{4x+1} C. \\frac{-x-5}{-2x-1} D. \\frac{3x+15}{6x+3}\nAnswer: [ANS]",
       "\"CD\""},
      {"Choose every letter whose fraction is equivalent to the reciprocal of the expression \\frac{x+5}{2x+1} for all allowed x. Options: A. \\frac{x+5}{2x-1} B. \\frac{2x+5}{4x+1} C. \\frac{-x-5}{-2x-1} D. \\frac{3x+15}{6x+3}\nAnswer: [ANS]",
       "\"CD\""},
      {"Choose every letter whose fraction is equivalent to the expression \\frac{x+5}{2x+1} for x = 2. Options: A. \\frac{x+5}{2x-1} B. \\frac{2x+5}{4x+1} C. \\frac{-x-5}{-2x-1} D. \\frac{3x+15}{6x+3}\nAnswer: [ANS]",
       "\"CD\""},
      {"Mark every non-equivalent form of the expression \\frac{x}{x+6} by its letter.  A. \\frac{2x}{2x+12}   B. \\frac{1}{6}   C. \\frac{3x}{3x+18}   D. \\frac{x}{6+x}  Answer: [ANS]",
       "\"ACD\""},
      {"Mark every equivalent form of the expression \\frac{x}{x+6} by its letter, in reverse order.  A. \\frac{2x}{2x+12}   B. \\frac{1}{6}   C. \\frac{3x}{3x+18}   D. \\frac{x}{6+x}  Answer: [ANS]",
       "\"ACD\""},
      {"Mark every equivalent form of the square of the expression \\frac{x}{x+6} by its letter.  A. \\frac{2x}{2x+12}   B. \\frac{1}{6}   C. \\frac{3x}{3x+18}   D. \\frac{x}{6+x}  Answer: [ANS]",
       "\"ACD\""},
      {"Mark the first equivalent form of the expression \\frac{x}{x+6} by its letter.  A. \\frac{2x}{2x+12}   B. \\frac{1}{6}   C. \\frac{3x}{3x+18}   D. \\frac{x}{6+x}  Answer: [ANS]",
       "\"ACD\""},
  });
}

// All rows share the target \frac{x+1}{x-3} and its options. A is (2x+2)/(2x-6) and C is
// (-x-1)/(3-x), both equal to the target, so "AC" passes and "A" fails. The denominators x-3, 2x-6
// and 3-x are zero at x = 3 alone, so "wherever both are defined" takes away no value at which the
// fractions could differ. Asking to decide for each option in turn gives the same set, as the
// letters wanted are still those of the equivalent ones. "Whether it is equivalent" is a task for
// every option here, not a yes or no question about one.
TEST(EquivalentExpressionLettersWordings, DecidesWhereBothAreDefinedAndEachOptionIsDecided) {
  // "wherever both are defined", "decide whether it is equivalent", "check whether each option is equivalent".
  expect_generic({
      {"Which options are equivalent to the expression \\frac{x+1}{x-3} wherever both are defined? A. \\frac{2x+2}{2x-6} B. \\frac{x-1}{x+3} C. \\frac{-x-1}{3-x} D. \\frac{x}{x-3} Letters: [ANS]",
       "\"AC\"", "pass"},
      {"Which options are equivalent to the expression \\frac{x+1}{x-3} wherever both are defined? A. \\frac{2x+2}{2x-6} B. \\frac{x-1}{x+3} C. \\frac{-x-1}{3-x} D. \\frac{x}{x-3} Letters: [ANS]",
       "\"A\"", "fail"},
      {"Select the letters of the options equivalent to the expression \\frac{x+1}{x-3} where both expressions are defined. A. \\frac{2x+2}{2x-6} B. \\frac{x-1}{x+3} C. \\frac{-x-1}{3-x} D. \\frac{x}{x-3} [ANS]",
       "\"AC\"", "pass"},
      {"Select the letters of the options equivalent to the expression \\frac{x+1}{x-3} where both expressions are defined. A. \\frac{2x+2}{2x-6} B. \\frac{x-1}{x+3} C. \\frac{-x-1}{3-x} D. \\frac{x}{x-3} [ANS]",
       "\"A\"", "fail"},
      {"For each option, decide whether it is equivalent to the expression \\frac{x+1}{x-3}, then write the letters of the equivalent ones. A. \\frac{2x+2}{2x-6} B. \\frac{x-1}{x+3} C. \\frac{-x-1}{3-x} D. \\frac{x}{x-3} [ANS]",
       "\"AC\"", "pass"},
      {"For each option, decide whether it is equivalent to the expression \\frac{x+1}{x-3}, then write the letters of the equivalent ones. A. \\frac{2x+2}{2x-6} B. \\frac{x-1}{x+3} C. \\frac{-x-1}{3-x} D. \\frac{x}{x-3} [ANS]",
       "\"A\"", "fail"},
      {"Check whether each option is equivalent to the expression \\frac{x+1}{x-3} and give the letters. A. \\frac{2x+2}{2x-6} B. \\frac{x-1}{x+3} C. \\frac{-x-1}{3-x} D. \\frac{x}{x-3} [ANS]",
       "\"AC\"", "pass"},
      {"Check whether each option is equivalent to the expression \\frac{x+1}{x-3} and give the letters. A. \\frac{2x+2}{2x-6} B. \\frac{x-1}{x+3} C. \\frac{-x-1}{3-x} D. \\frac{x}{x-3} [ANS]",
       "\"A\"", "fail"},
  });
}

// These keep the target, the options and the answer "AC" of the test above and change the clause
// on values or what is to be written. "Undefined" for "defined" leaves only x = 3, where the
// target is 4/0. "Defined and x > 2" starts as the accepted clause and then narrows it. A request
// for the non-equivalent ones would have "BD" as its answer, and the number of letters would be 2.
// In the long sentences a change can sit in the first half ("whether it is not equivalent") or in
// the second ("the non-equivalent ones"), so both halves matter.
TEST(EquivalentExpressionLettersWordings, WithdrawsWhereTheValuesOrTheOptionsAskedAreOthers) {
  // Values the letter is given, options not equivalent, another target, a count.
  expect_withdrawn({
      {"Which options are equivalent to the expression \\frac{x+1}{x-3} wherever both are undefined? A. \\frac{2x+2}{2x-6} B. \\frac{x-1}{x+3} C. \\frac{-x-1}{3-x} D. \\frac{x}{x-3} Letters: [ANS]",
       "\"AC\""},
      {"Which options are equivalent to the expression \\frac{x+1}{x-3} wherever both are positive? A. \\frac{2x+2}{2x-6} B. \\frac{x-1}{x+3} C. \\frac{-x-1}{3-x} D. \\frac{x}{x-3} Letters: [ANS]",
       "\"AC\""},
      {"Which options are equivalent to the expression \\frac{x+1}{x-3} wherever both are defined and x > 2? A. \\frac{2x+2}{2x-6} B. \\frac{x-1}{x+3} C. \\frac{-x-1}{3-x} D. \\frac{x}{x-3} Letters: [ANS]",
       "\"AC\""},
      {"Which options are equivalent to the expression \\frac{x+1}{x-3} wherever x = 3? A. \\frac{2x+2}{2x-6} B. \\frac{x-1}{x+3} C. \\frac{-x-1}{3-x} D. \\frac{x}{x-3} Letters: [ANS]",
       "\"AC\""},
      {"For each option, decide whether it is equivalent to the expression \\frac{x+1}{x-3}, then write the letters of the non-equivalent ones. A. \\frac{2x+2}{2x-6} B. \\frac{x-1}{x+3} C. \\frac{-x-1}{3-x} D. \\frac{x}{x-3} [ANS]",
       "\"AC\""},
      {"For each option, decide whether it is equivalent to the reciprocal of the expression \\frac{x+1}{x-3}, then write the letters of the equivalent ones. A. \\frac{2x+2}{2x-6} B. \\frac{x-1}{x+3} C. \\frac{-x-1}{3-x} D. \\frac{x}{x-3} [ANS]",
       "\"AC\""},
      {"For each option, decide whether it is equivalent to the expression \\frac{x+1}{x-3}, then write the number of letters of the equivalent ones. A. \\frac{2x+2}{2x-6} B. \\frac{x-1}{x+3} C. \\frac{-x-1}{3-x} D. \\frac{x}{x-3} [ANS]",
       "\"AC\""},
      {"For each option, decide whether it is not equivalent to the expression \\frac{x+1}{x-3}, then write the letters of the equivalent ones. A. \\frac{2x+2}{2x-6} B. \\frac{x-1}{x+3} C. \\frac{-x-1}{3-x} D. \\frac{x}{x-3} [ANS]",
       "\"AC\""},
  });
}

// Several admitted pieces in one sentence do not make the sentence admitted. "Decide whether" is
// decided elsewhere, but with "or not" and "the ones that are not" the letters asked are B and D.
// "Whose fraction is" is admitted before "equivalent to" and not before "larger than". The third
// question has a right count, "four fractions", and "for all allowed x", then adds "except x = 0":
// the target is -1/3 there, so this takes out a value at which it is defined. "AC" would remain
// the matching set, and the question still withdraws.
TEST(EquivalentExpressionLettersWordings, WithdrawsWhereAnAdmittedFormIsJoinedToAnotherChange) {
  // A form read elsewhere in this file, joined to a word or clause that changes what is asked.
  expect_withdrawn({
      {"For each option, decide whether it is equivalent to the expression \\frac{x+1}{x-3} or not, then write the letters of the ones that are not. A. \\frac{2x+2}{2x-6} B. \\frac{x-1}{x+3} C. \\frac{-x-1}{3-x} D. \\frac{x}{x-3} [ANS]",
       "\"AC\""},
      {"Choose every letter whose fraction is larger than the expression \\frac{x+1}{x-3} for all allowed x. A. \\frac{2x+2}{2x-6} B. \\frac{x-1}{x+3} C. \\frac{-x-1}{3-x} D. \\frac{x}{x-3} [ANS]",
       "\"AC\""},
      {"Which of the four fractions are equivalent to the expression \\frac{x+1}{x-3} for all allowed x except x = 0? A. \\frac{2x+2}{2x-6} B. \\frac{x-1}{x+3} C. \\frac{-x-1}{3-x} D. \\frac{x}{x-3} letter/letters [ANS]",
       "\"AC\""},
  });
}

// Two slips of grammar that leave the meaning whole are decided as if they were written correctly:
// the plural "equivalents" for the adjective, and "what" for "that". Both texts use
// \frac{x+1}{x-3} with "AC" right and "A" one letter short. Option B shows why equality has to
// hold as polynomials and not at one trial value: at x = 0 the target is 1/(-3) and B,
// (x-1)/(x+3), is (-1)/3, the same number, while at x = 1 they are -1 and 0. Comparing at 0 alone
// would wrongly add B.
TEST(EquivalentExpressionLettersWordings, DecidesInTheWordsOfAWriterNewToEnglish) {
  // "equivalents to the expression", "options what are equivalent".
  expect_generic({
      {"Which options are equivalents to the expression \\frac{x+1}{x-3}? Write letters. A. \\frac{2x+2}{2x-6} B. \\frac{x-1}{x+3} C. \\frac{-x-1}{3-x} D. \\frac{x}{x-3} [ANS]",
       "\"AC\"", "pass"},
      {"Which options are equivalents to the expression \\frac{x+1}{x-3}? Write letters. A. \\frac{2x+2}{2x-6} B. \\frac{x-1}{x+3} C. \\frac{-x-1}{3-x} D. \\frac{x}{x-3} [ANS]",
       "\"A\"", "fail"},
      {"Please find all options what are equivalent to the expression \\frac{x+1}{x-3} and write the letters. A. \\frac{2x+2}{2x-6} B. \\frac{x-1}{x+3} C. \\frac{-x-1}{3-x} D. \\frac{x}{x-3} [ANS]",
       "\"AC\"", "pass"},
      {"Please find all options what are equivalent to the expression \\frac{x+1}{x-3} and write the letters. A. \\frac{2x+2}{2x-6} B. \\frac{x-1}{x+3} C. \\frac{-x-1}{3-x} D. \\frac{x}{x-3} [ANS]",
       "\"A\"", "fail"},
  });
}

// Admitting "equivalents" must not loosen the words around it, so the same sentence returns here
// with a new target, a "not" or other letters asked. The reciprocal of the target is (x-3)/(x+1),
// and none of the four options equals it, so that question would have no letters at all. With
// "not", or with "the others", the letters would be B and D. The rows still hold "AC", which is
// right only if the added words are overlooked, so an outcome of "pass" would show that this had
// happened.
TEST(EquivalentExpressionLettersWordings, WithdrawsWhereEquivalentsAreOfAnotherTargetOrNegated) {
  // Another target, options not equivalent, the letters of the others.
  expect_withdrawn({
      {"Which options are equivalents to the reciprocal of the expression \\frac{x+1}{x-3}? Write letters. A. \\frac{2x+2}{2x-6} B. \\frac{x-1}{x+3} C. \\frac{-x-1}{3-x} D. \\frac{x}{x-3} [ANS]",
       "\"AC\""},
      {"Which options are not equivalents to the expression \\frac{x+1}{x-3}? Write letters. A. \\frac{2x+2}{2x-6} B. \\frac{x-1}{x+3} C. \\frac{-x-1}{3-x} D. \\frac{x}{x-3} [ANS]",
       "\"AC\""},
      {"Which options are equivalents to the expression \\frac{x+1}{x-3}? Write letters of the others. A. \\frac{2x+2}{2x-6} B. \\frac{x-1}{x+3} C. \\frac{-x-1}{3-x} D. \\frac{x}{x-3} [ANS]",
       "\"AC\""},
  });
}

// The target taken on its domain or its denominators assumed non-zero, the fields parted by bars, the options called "them".
TEST(EquivalentExpressionLettersWordings, DecidesOnItsDomainOrWithBarsBetweenItsFields) {
  // The target \frac{x+1}{2x-1} is matched by A, doubled in both parts, B, tripled, and D,
  // negated, which gives "ABD"; C is (x-1)/(2x+1). The wrong answers cover a letter missing, the
  // odd one out alone and all four letters. Where bars part the fields, an option can follow a bar
  // by itself: E is (4x+4)/(8x-4), four times both parts, so the right answer there is "ABDE", and
  // "ABD" has moved to the wrong list. An assumption about nonzero denominators may stand in a
  // sentence of its own before the question, and changes no letter.
  expect_decided({
      {"Consider the expression \\frac{x+1}{2x-1} on its domain. Identify, by letter, each option that is equivalent "
       "to it. [ANS] A. \\frac{2x+2}{4x-2} B. \\frac{3x+3}{6x-3} C. \\frac{x-1}{2x+1} D. \\frac{-x-1}{-2x+1}",
       R"("ABD")", {R"("AB")", R"("C")", R"("ABCD")"}},
      {"Assume the denominators are non-zero. Determine which of the options are equivalent to the expression "
       "\\frac{x+1}{2x-1} and respond with the corresponding letter(s).\nA. \\frac{2x+2}{4x-2} B. \\frac{3x+3}{6x-3} "
       "C. \\frac{x-1}{2x+1} D. \\frac{-x-1}{-2x+1}\nResponse: [ANS]",
       R"("ABD")", {R"("AB")", R"("C")", R"("ABCD")"}},
      {"Assuming that no denominator is zero, which options are equivalent to the expression \\frac{x+1}{2x-1}? "
       "Letters: [ANS] A. \\frac{2x+2}{4x-2} B. \\frac{3x+3}{6x-3} C. \\frac{x-1}{2x+1} D. \\frac{-x-1}{-2x+1}",
       R"("ABD")", {R"("AB")", R"("C")", R"("ABCD")"}},
      {"expression: \\frac{x+1}{2x-1} | equivalent? A. \\frac{2x+2}{4x-2} B. \\frac{3x+3}{6x-3} C. \\frac{x-1}{2x+1} "
       "D. \\frac{-x-1}{-2x+1} | letter(s): [ANS]",
       R"("ABD")", {R"("AB")", R"("C")", R"("ABCD")"}},
      {"expression: \\frac{x+1}{2x-1} | equivalent? A. \\frac{2x+2}{4x-2} B. \\frac{3x+3}{6x-3} C. \\frac{x-1}{2x+1} "
       "D. \\frac{-x-1}{-2x+1} | E. \\frac{4x+4}{8x-4} | letter(s): [ANS]",
       R"("ABDE")", {R"("ABD")", R"("ABCDE")"}},
      {"Find which expressions is equivalent with the expression \\frac{x+1}{2x-1}. Put the letter or letters of them: "
       "A. \\frac{2x+2}{4x-2} B. \\frac{3x+3}{6x-3} C. \\frac{x-1}{2x+1} D. \\frac{-x-1}{-2x+1} [ANS]",
       R"("ABD")", {R"("AB")", R"("C")", R"("ABCD")"}},
  });
}

// A value, a range, another domain, another relation or another choice of the options beside those words.
TEST(EquivalentExpressionLettersWordings, WithdrawsWhereTheDomainTheFieldsOrThemSayMore) {
  // The answer is "ABD" in all of these, right for the question without its change. Some changes
  // continue an accepted phrase: "on its domain" becomes "on its domain restricted to x > 1", and
  // "the domain of option C" is another set, since 2x+1 is zero at -1/2 and 2x-1 at 1/2. Others
  // fill a field of their own between bars, like "| squared |", where no grammar ties the word to
  // the fraction. "Of them" may be followed by an order or an exception, so the words after it
  // count as well. The letters of the others would be "C".
  expect_withdrawn({
      {"Consider the expression \\frac{x+1}{2x-1} on its domain restricted to x > 1. Identify, by letter, each option "
       "that is equivalent to it. [ANS] A. \\frac{2x+2}{4x-2} B. \\frac{3x+3}{6x-3} C. \\frac{x-1}{2x+1} D. "
       "\\frac{-x-1}{-2x+1}", R"("ABD")"},
      {"Consider the expression \\frac{x+1}{2x-1} on the domain of option C. Identify, by letter, each option that is "
       "equivalent to it. [ANS] A. \\frac{2x+2}{4x-2} B. \\frac{3x+3}{6x-3} C. \\frac{x-1}{2x+1} D. "
       "\\frac{-x-1}{-2x+1}", R"("ABD")"},
      {"Consider the reciprocal of the expression \\frac{x+1}{2x-1} on its domain. Identify, by letter, each option "
       "that is equivalent to it. [ANS] A. \\frac{2x+2}{4x-2} B. \\frac{3x+3}{6x-3} C. \\frac{x-1}{2x+1} D. "
       "\\frac{-x-1}{-2x+1}", R"("ABD")"},
      {"Consider the expression \\frac{x+1}{2x-1} on its domain. Identify, by letter, each option that is not "
       "equivalent to it. [ANS] A. \\frac{2x+2}{4x-2} B. \\frac{3x+3}{6x-3} C. \\frac{x-1}{2x+1} D. "
       "\\frac{-x-1}{-2x+1}", R"("ABD")"},
      {"Assume the denominators are non-zero and x = 2. Determine which of the options are equivalent to the "
       "expression \\frac{x+1}{2x-1} and respond with the corresponding letter(s). A. \\frac{2x+2}{4x-2} B. "
       "\\frac{3x+3}{6x-3} C. \\frac{x-1}{2x+1} D. \\frac{-x-1}{-2x+1} Response: [ANS]", R"("ABD")"},
      {"Assume the denominators are zero. Determine which of the options are equivalent to the expression "
       "\\frac{x+1}{2x-1} and respond with the corresponding letter(s). A. \\frac{2x+2}{4x-2} B. \\frac{3x+3}{6x-3} "
       "C. \\frac{x-1}{2x+1} D. \\frac{-x-1}{-2x+1} Response: [ANS]", R"("ABD")"},
      {"Assume the numerators are non-zero. Determine which of the options are equivalent to the expression "
       "\\frac{x+1}{2x-1} and respond with the corresponding letter(s). A. \\frac{2x+2}{4x-2} B. \\frac{3x+3}{6x-3} "
       "C. \\frac{x-1}{2x+1} D. \\frac{-x-1}{-2x+1} Response: [ANS]", R"("ABD")"},
      {"Assume x > 0. Determine which of the options are equivalent to the expression \\frac{x+1}{2x-1} and respond "
       "with the corresponding letter(s). A. \\frac{2x+2}{4x-2} B. \\frac{3x+3}{6x-3} C. \\frac{x-1}{2x+1} D. "
       "\\frac{-x-1}{-2x+1} Response: [ANS]", R"("ABD")"},
      {"Assume the denominators are non-zero. Determine which of the options are greater than the expression "
       "\\frac{x+1}{2x-1} and respond with the corresponding letter(s). A. \\frac{2x+2}{4x-2} B. \\frac{3x+3}{6x-3} "
       "C. \\frac{x-1}{2x+1} D. \\frac{-x-1}{-2x+1} Response: [ANS]", R"("ABD")"},
      {"expression: \\frac{x+1}{2x-1} | reciprocal? A. \\frac{2x+2}{4x-2} B. \\frac{3x+3}{6x-3} C. \\frac{x-1}{2x+1} "
       "D. \\frac{-x-1}{-2x+1} | letter(s): [ANS]", R"("ABD")"},
      {"expression: \\frac{x+1}{2x-1} | not equivalent? A. \\frac{2x+2}{4x-2} B. \\frac{3x+3}{6x-3} C. "
       "\\frac{x-1}{2x+1} D. \\frac{-x-1}{-2x+1} | letter(s): [ANS]", R"("ABD")"},
      {"expression: \\frac{x+1}{2x-1} | equivalent? A. \\frac{2x+2}{4x-2} B. \\frac{3x+3}{6x-3} C. \\frac{x-1}{2x+1} "
       "D. \\frac{-x-1}{-2x+1} | letter(s) of the others: [ANS]", R"("ABD")"},
      {"expression: \\frac{x+1}{2x-1} | squared | equivalent? A. \\frac{2x+2}{4x-2} B. \\frac{3x+3}{6x-3} C. "
       "\\frac{x-1}{2x+1} D. \\frac{-x-1}{-2x+1} | letter(s): [ANS]", R"("ABD")"},
      {"Find which expressions is equivalent with the expression \\frac{x+1}{2x-1}. Put the letter or letters of them "
       "in reverse order: A. \\frac{2x+2}{4x-2} B. \\frac{3x+3}{6x-3} C. \\frac{x-1}{2x+1} D. \\frac{-x-1}{-2x+1} "
       "[ANS]", R"("ABD")"},
      {"Find which expressions is equivalent with the expression \\frac{x+1}{2x-1}. Put the letter or letters of the "
       "reciprocals of them: A. \\frac{2x+2}{4x-2} B. \\frac{3x+3}{6x-3} C. \\frac{x-1}{2x+1} D. \\frac{-x-1}{-2x+1} "
       "[ANS]", R"("ABD")"},
      {"Find which expressions is not equivalent with the expression \\frac{x+1}{2x-1}. Put the letter or letters of "
       "them: A. \\frac{2x+2}{4x-2} B. \\frac{3x+3}{6x-3} C. \\frac{x-1}{2x+1} D. \\frac{-x-1}{-2x+1} [ANS]",
       R"("ABD")"},
      {"Find which expressions is equivalent with the expression \\frac{x+1}{2x-1}. Put the letter or letters of them "
       "except the first: A. \\frac{2x+2}{4x-2} B. \\frac{3x+3}{6x-3} C. \\frac{x-1}{2x+1} D. \\frac{-x-1}{-2x+1} "
       "[ANS]", R"("ABD")"},
  });
}

// "Which of this options", as a writer new to English says it.
TEST(EquivalentExpressionLettersWordings, DecidesWhereThisOptionsAreAsked) {
  // "This" before a plural is taken as "these", so the question is the ordinary one on the whole
  // list. A, B and D are \frac{x+1}{2x-1} with both parts times 2, 3 and -1, and C has its signs
  // changed inside the sums, so "ABD" is right. "AB" checks that the negated form D is required
  // and not only allowed; "C" checks that the one option that does not match is refused. Reading
  // "this options" as pointing at a single option would make several letters impossible, which the
  // right answer here rules out.
  expect_decided({
      {"Which of this options are equivalent to the expression \\frac{x+1}{2x-1}? Write the letter(s). A. "
       "\\frac{2x+2}{4x-2} B. \\frac{3x+3}{6x-3} C. \\frac{x-1}{2x+1} D. \\frac{-x-1}{-2x+1} [ANS]",
       R"("ABD")", {R"("AB")", R"("C")"}},
  });
}

// Another relation, another target, a value or other letters beside those words.
TEST(EquivalentExpressionLettersWordings, WithdrawsWhereThisOptionsAreAskedOfSomethingElse) {
  // The slip "this options" is kept in all four, so a failure here is about the change and not the
  // grammar. With "when x = 1" the target is 2/1 = 2, A is 4/2, B is 6/3, D is (-2)/(-1) and C is
  // 0/3, so the letters would even stay "ABD", and the verdict is withheld because a value was
  // given. The reciprocal, (2x-1)/(x+1), equals none of the options. "Of the others", like the
  // "not" in the first question, would ask for "C" and stands in the second sentence, after the
  // question itself is complete.
  expect_withdrawn({
      {"Which of this options are not equivalent to the expression \\frac{x+1}{2x-1}? Write the letter(s). A. "
       "\\frac{2x+2}{4x-2} B. \\frac{3x+3}{6x-3} C. \\frac{x-1}{2x+1} D. \\frac{-x-1}{-2x+1} [ANS]", R"("ABD")"},
      {"Which of this options are equivalent to the reciprocal of the expression \\frac{x+1}{2x-1}? Write the "
       "letter(s). A. \\frac{2x+2}{4x-2} B. \\frac{3x+3}{6x-3} C. \\frac{x-1}{2x+1} D. \\frac{-x-1}{-2x+1} [ANS]",
       R"("ABD")"},
      {"Which of this options are equivalent to the expression \\frac{x+1}{2x-1} when x = 1? Write the letter(s). A. "
       "\\frac{2x+2}{4x-2} B. \\frac{3x+3}{6x-3} C. \\frac{x-1}{2x+1} D. \\frac{-x-1}{-2x+1} [ANS]", R"("ABD")"},
      {"Which of this options are equivalent to the expression \\frac{x+1}{2x-1}? Write the letter(s) of the others. "
       "A. \\frac{2x+2}{4x-2} B. \\frac{3x+3}{6x-3} C. \\frac{x-1}{2x+1} D. \\frac{-x-1}{-2x+1} [ANS]", R"("ABD")"},
  });
}

// "target expression:", "original expression:".
TEST(EquivalentExpressionLettersWordings, DecidesWhereTheTargetExpressionIsNamedSo) {
  // This question has no verb and no question mark. It is three fields parted by bars: the target
  // after a label, the options after another, and the request, which is only the adjective
  // "equivalent" in front of "letter(s)". The reading has to take the relation from that last
  // field, as nothing earlier states it. The bars part fields here and do not mean an absolute
  // value. "ABD" is right for the same reason as above: the three fractions are the target with
  // both parts times 2, 3 and -1, and "AB" leaves out the last of them.
  expect_decided({
      {"target expression: \\frac{x+1}{2x-1} | options: A. \\frac{2x+2}{4x-2} B. \\frac{3x+3}{6x-3} C. "
       "\\frac{x-1}{2x+1} D. \\frac{-x-1}{-2x+1} | equivalent letter(s): [ANS]",
       R"("ABD")", {R"("AB")", R"("C")"}},
  });
}

// A change of the target or another relation beside those words.
TEST(EquivalentExpressionLettersWordings, WithdrawsWhereTheTargetExpressionIsChanged) {
  // In a labelled layout a change can sit in the target's field, before or after the fraction, in
  // a field of its own, or in the last field. The field "simplified" is telling: \frac{x+1}{2x-1}
  // has no common factor to cancel, so the target and the letters would stay as they are, yet a
  // word outside the expected fields withdraws the question whatever its effect. "Non-equivalent
  // letter(s)" holds the accepted word "equivalent" after a hyphen, so it has to be read as a
  // whole; its answer would be "C" and not "ABD".
  expect_withdrawn({
      {"target expression: \\frac{x+1}{2x-1} squared | options: A. \\frac{2x+2}{4x-2} B. \\frac{3x+3}{6x-3} C. "
       "\\frac{x-1}{2x+1} D. \\frac{-x-1}{-2x+1} | equivalent letter(s): [ANS]", R"("ABD")"},
      {"target expression: the reciprocal of \\frac{x+1}{2x-1} | options: A. \\frac{2x+2}{4x-2} B. \\frac{3x+3}{6x-3} "
       "C. \\frac{x-1}{2x+1} D. \\frac{-x-1}{-2x+1} | equivalent letter(s): [ANS]", R"("ABD")"},
      {"original expression: \\frac{x+1}{2x-1} | simplified | options: A. \\frac{2x+2}{4x-2} B. \\frac{3x+3}{6x-3} C. "
       "\\frac{x-1}{2x+1} D. \\frac{-x-1}{-2x+1} | equivalent letter(s): [ANS]", R"("ABD")"},
      {"target expression: \\frac{x+1}{2x-1} | options: A. \\frac{2x+2}{4x-2} B. \\frac{3x+3}{6x-3} C. "
       "\\frac{x-1}{2x+1} D. \\frac{-x-1}{-2x+1} | non-equivalent letter(s): [ANS]", R"("ABD")"},
  });
}

// "Write the letter of each one."
TEST(EquivalentExpressionLettersWordings, DecidesWhereTheLetterOfEachOneIsAsked) {
  // "The letter" is in the singular, but "of each one" or "of every one" spreads it over all the
  // matches, so more than one letter is expected. \frac{4x+2}{2} is 2x+1: A is 2x+1, B is (8x+4)/4
  // = 2x+1, C is 4x+1, where the constant alone was halved, and D is (x+2)/2, so "AB" is right and
  // "ABC" has one too many. In the second question D is (x-3)/(2x), half of \frac{x-3}{x}, because
  // only the denominator was doubled, which is why "ACD" is wrong.
  expect_decided({
      {"Which options are equivalent to the expression \\frac{4x+2}{2}? Give the letter of each one. A. "
       "\\frac{2x+1}{1} B. \\frac{8x+4}{4} C. \\frac{4x+1}{1} D. \\frac{x+2}{2} Answer: [ANS]",
       R"("AB")", {R"("A")", R"("ABC")"}},
      {"Which from the choices are equivalent to the expression \\frac{x-3}{x}? Write the letter of every "
       "one. A. \\frac{2x-6}{2x} B. \\frac{x+3}{x} C. \\frac{3x-9}{3x} D. \\frac{x-3}{2x} [ANS]",
       R"("AC")", {R"("A")", R"("ACD")"}},
  });
}

// A denial beside "each one", or another target.
TEST(EquivalentExpressionLettersWordings, WithdrawsWhereEachOneIsDeniedOrTheTargetChanged) {
  // The denial can stand on either side: in the question ("are not equivalent") or at the end of
  // the request ("each one that is not"). In both the letters asked would be C and D, whereas "AB"
  // is right without the denial: for \frac{2x+1}{x+1}, A is (4x+2)/(2x+2) and B is (6x+3)/(3x+3).
  // So "the letter of each one" may be accepted only when the sentence ends there. The square of
  // the target is (2x+1)²/(x+1)², which no option equals, and D is the reciprocal.
  expect_withdrawn({
      {"Which from the options are equivalent with the expression \\frac{2x+1}{x+1}? Write the letter of "
       "each one that is not. A. \\frac{4x+2}{2x+2} B. \\frac{6x+3}{3x+3} C. \\frac{2x-1}{x+1} D. "
       "\\frac{x+1}{2x+1} Answer: [ANS]",
       R"("AB")"},
      {"Which from the options are not equivalent with the expression \\frac{2x+1}{x+1}? Write the letter "
       "of each one. A. \\frac{4x+2}{2x+2} B. \\frac{6x+3}{3x+3} C. \\frac{2x-1}{x+1} D. \\frac{x+1}{2x+1} "
       "Answer: [ANS]",
       R"("AB")"},
      {"Which from the options are equivalent with the square of the expression \\frac{2x+1}{x+1}? Write "
       "the letter of each one. A. \\frac{4x+2}{2x+2} B. \\frac{6x+3}{3x+3} C. \\frac{2x-1}{x+1} D. "
       "\\frac{x+1}{2x+1} Answer: [ANS]",
       R"("AB")"},
  });
}

// "Letter(s) of the equivalent form(s): [ANS]. The expression is F; the options are ..."
TEST(EquivalentExpressionLettersWordings, DecidesWhereTheExpressionAndTheOptionsAreStatedAfterTheBlank) {
  // The parts come in an unusual order: the request with its blank first, then the target, then
  // the options, so nothing may be assumed to be over once the blank is reached. The comma after
  // an option and the full stop after the last belong to the sentence and not to the fraction.
  // \frac{2x+4}{x+2} is 2, A is (4x+8)/(2x+4) = 2, B is 2, and C is (x+4)/(x+2), so "AB" is right.
  // In the second text B is the reciprocal of the target, and C is the target with both parts
  // negated, hence "AC".
  expect_decided({
      {"Letter(s) of the equivalent option(s): [ANS]. The expression is \\frac{2x+4}{x+2}; the options are "
       "A. \\frac{4x+8}{2x+4}, B. \\frac{2}{1}, C. \\frac{x+4}{x+2}, D. \\frac{2x+4}{x-2}.",
       R"("AB")", {R"("A")", R"("ABC")"}},
      {"The expression is \\frac{x+1}{x-1}. The options are A. \\frac{2x+2}{2x-2} B. \\frac{x-1}{x+1} C. "
       "\\frac{-x-1}{1-x} D. \\frac{x+1}{x+1}. Which are equivalent? Letters: [ANS]",
       R"("AC")", {R"("A")", R"("ABC")"}},
  });
}

// A change of the target after "The expression is", or the letters of the others asked.
TEST(EquivalentExpressionLettersWordings, WithdrawsWhereTheExpressionIsChangedAfterIs) {
  // Words between "is" and the fraction, or right after the fraction, change the target though the
  // sentence starts as in the decided form. The reciprocal of \frac{2x+1}{x+1} is (x+1)/(2x+1),
  // which is option D, so the answer would be "D" and share no letter with "AB". Times 2 the
  // target is (4x+2)/(x+1); A has that numerator, but its denominator is doubled too, so A does
  // not match. The non-equivalent forms would be C and D. In each of these the checker has to
  // withhold a verdict and not work out the new answer.
  expect_withdrawn({
      {"Letter(s) of the non-equivalent form(s): [ANS]. The expression is \\frac{2x+1}{x+1}; the options "
       "are A. \\frac{4x+2}{2x+2} B. \\frac{6x+3}{3x+3} C. \\frac{2x-1}{x+1} D. \\frac{x+1}{2x+1}.",
       R"("AB")"},
      {"Letter(s) of the equivalent form(s): [ANS]. The expression is squared: \\frac{2x+1}{x+1}; the "
       "options are A. \\frac{4x+2}{2x+2} B. \\frac{6x+3}{3x+3} C. \\frac{2x-1}{x+1} D. \\frac{x+1}{2x+1}.",
       R"("AB")"},
      {"Letter(s) of the equivalent form(s): [ANS]. The expression is the reciprocal of \\frac{2x+1}{x+1}; "
       "the options are A. \\frac{4x+2}{2x+2} B. \\frac{6x+3}{3x+3} C. \\frac{2x-1}{x+1} D. "
       "\\frac{x+1}{2x+1}.",
       R"("AB")"},
      {"Letter(s) of the equivalent form(s): [ANS]. The expression is \\frac{2x+1}{x+1} times 2; the "
       "options are A. \\frac{4x+2}{2x+2} B. \\frac{6x+3}{3x+3} C. \\frac{2x-1}{x+1} D. \\frac{x+1}{2x+1}.",
       R"("AB")"},
  });
}

// "(for x where defined)", "For all x at which both sides are defined".
TEST(EquivalentExpressionLettersWordings, DecidesWhereTheLetterIsTakenWhereTheFractionsAreDefined) {
  // The clause in brackets stands between the target and the colon that opens the options, a place
  // where other words may change the target. This one does not: \frac{5x-5}{x+3}, A with 2x+6 and
  // D with -x-3 all lose their value at x = -3 and nowhere else. A is the target with both parts
  // doubled and D with both negated, so "AD" is right. C, (x-1)/(x+3), is a fifth of the target,
  // because only the numerator was divided by 5, and B has both signs turned, so "ABD" fails.
  expect_decided({
      {"Select the letters of the options equivalent to the expression \\frac{5x-5}{x+3} (for x where it is "
       "defined): A. \\frac{10x-10}{2x+6} B. \\frac{5x+5}{x-3} C. \\frac{x-1}{x+3} D. \\frac{-5x+5}{-x-3} "
       "Letters: [ANS]",
       R"("AD")", {R"("A")", R"("ABD")"}},
  });
}

// A range, a sign or a value given to the letter beside "where defined".
TEST(EquivalentExpressionLettersWordings, WithdrawsWhereTheLetterIsTakenOnARange) {
  // The clause has the same shape as the accepted one but limits the letter to a range or a value.
  // With "defined and equal to 1", 2x+1 = x+1 gives x = 0; there A is 2/2, B is 3/3 and D is 1/1,
  // all equal to 1, so D would join "AB" on values alone. With x = 2 the target is 5/3, A is 10/6,
  // B is 15/9, C is 1 and D is 3/5, and the letters would not change. Both withdraw, so whether
  // the limit has an effect is not what decides.
  expect_withdrawn({
      {"Select each letter whose fraction is equivalent to the expression \\frac{2x+1}{x+1} (for x where "
       "the numerator is positive): A. \\frac{4x+2}{2x+2} B. \\frac{6x+3}{3x+3} C. \\frac{2x-1}{x+1} D. "
       "\\frac{x+1}{2x+1} Letters: [ANS]",
       R"("AB")"},
      {"Select each letter whose fraction is equivalent to the expression \\frac{2x+1}{x+1} (for x > 0 "
       "where defined): A. \\frac{4x+2}{2x+2} B. \\frac{6x+3}{3x+3} C. \\frac{2x-1}{x+1} D. "
       "\\frac{x+1}{2x+1} Letters: [ANS]",
       R"("AB")"},
      {"For all x at which both sides are positive, determine which options are equivalent to the "
       "expression \\frac{2x+1}{x+1}. Options: A. \\frac{4x+2}{2x+2} B. \\frac{6x+3}{3x+3} C. "
       "\\frac{2x-1}{x+1} D. \\frac{x+1}{2x+1}. Enter the letters: [ANS]",
       R"("AB")"},
      {"For all x at which both sides are defined and equal to 1, determine which options are equivalent to "
       "the expression \\frac{2x+1}{x+1}. Options: A. \\frac{4x+2}{2x+2} B. \\frac{6x+3}{3x+3} C. "
       "\\frac{2x-1}{x+1} D. \\frac{x+1}{2x+1}. Enter the letters: [ANS]",
       R"("AB")"},
      {"For x = 2 where both sides are defined, determine which options are equivalent to the expression "
       "\\frac{2x+1}{x+1}. Options: A. \\frac{4x+2}{2x+2} B. \\frac{6x+3}{3x+3} C. \\frac{2x-1}{x+1} D. "
       "\\frac{x+1}{2x+1}. Enter the letters: [ANS]",
       R"("AB")"},
  });
}

// "write there letters", as a writer new to English writes "their".
TEST(EquivalentExpressionLettersWordings, DecidesWhereTheirIsWrittenThere) {
  // "There" is read as "their" only where it stands before "letters" or "letter(s)" in a request
  // to write or give them. The rest of the question is plain: for \frac{3x-6}{x+1}, A is
  // (6x-12)/(2x+2) and D is (9x-18)/(3x+3), the target with both parts doubled and tripled. C is
  // (x-2)/(x+1), a third of it, since only the numerator was divided, and B has other signs. So
  // "AD" is right, "A" is one letter short and "ABD" has one too many.
  expect_decided({
      {"Which options are equivalent to the expression \\frac{3x-6}{x+1}? Write there letters. A. "
       "\\frac{6x-12}{2x+2} B. \\frac{3x+6}{x-1} C. \\frac{x-2}{x+1} D. \\frac{9x-18}{3x+3} [ANS]",
       R"("AD")", {R"("A")", R"("ABD")"}},
      {"Pick the options equivalent to the expression \\frac{3x-6}{x+1} and give there letter(s): A. "
       "\\frac{6x-12}{2x+2} B. \\frac{3x+6}{x-1} C. \\frac{x-2}{x+1} D. \\frac{9x-18}{3x+3} [ANS]",
       R"("AD")", {R"("A")", R"("ABD")"}},
  });
}

// A denial, another order, a question of its own or another target beside "there".
TEST(EquivalentExpressionLettersWordings, WithdrawsWhereThereLettersAreAskedOfOthers) {
  // The word "there" keeps its own sense in "Is there a letter missing?", which asks something new
  // and must not be taken for the misspelt request. The other three keep the misspelt request and
  // change what is around it. "Backwards" after the letters would make the answer "DA", the "not"
  // would make it "BC", and "squared" gives a target of (3x-6)²/(x+1)², which no option equals.
  // The answer in all four is "AD", right for the decided form above, so a verdict here would show
  // that the change had been passed over.
  expect_withdrawn({
      {"Which options are not equivalent to the expression \\frac{3x-6}{x+1}? Write there letters. A. "
       "\\frac{6x-12}{2x+2} B. \\frac{3x+6}{x-1} C. \\frac{x-2}{x+1} D. \\frac{9x-18}{3x+3} [ANS]",
       R"("AD")"},
      {"Which options are equivalent to the expression \\frac{3x-6}{x+1}? Write there letters backwards. A. "
       "\\frac{6x-12}{2x+2} B. \\frac{3x+6}{x-1} C. \\frac{x-2}{x+1} D. \\frac{9x-18}{3x+3} [ANS]",
       R"("AD")"},
      {"Which options are equivalent to the expression \\frac{3x-6}{x+1}? Is there a letter missing? A. "
       "\\frac{6x-12}{2x+2} B. \\frac{3x+6}{x-1} C. \\frac{x-2}{x+1} D. \\frac{9x-18}{3x+3} [ANS]",
       R"("AD")"},
      {"Pick the options equivalent to the expression \\frac{3x-6}{x+1} squared and give there letter(s): "
       "A. \\frac{6x-12}{2x+2} B. \\frac{3x+6}{x-1} C. \\frac{x-2}{x+1} D. \\frac{9x-18}{3x+3} [ANS]",
       R"("AD")"},
  });
}

// "the letter of all correct one", "every right one", as a writer new to English says them.
TEST(EquivalentExpressionLettersWordings, DecidesWhereAllTheRightOnesAreAskedInTheSingular) {
  // The number of the noun is wrong but the word before it settles the amount: "all" and "every"
  // ask for the whole set, so "one" is not read as a single option. For \frac{5x+10}{x-3}, A is
  // (10x+20)/(2x-6) and D is (15x+30)/(3x-9), which gives "AD". C is (x+2)/(x-3), a fifth of the
  // target, and B has its signs turned. "A" in the wrong list guards exactly this point: if "one"
  // were taken as one option, a single right letter would be enough.
  expect_decided({
      {"Which options are equivalent to the expression \\frac{5x+10}{x-3}? Give the letter of all correct "
       "one: A. \\frac{10x+20}{2x-6} B. \\frac{5x-10}{x+3} C. \\frac{x+2}{x-3} D. \\frac{15x+30}{3x-9} [ANS]",
       R"("AD")", {R"("A")", R"("ABD")"}},
      {"Find the options equivalent to the expression \\frac{5x+10}{x-3} and write the letters of every "
       "right one. A. \\frac{10x+20}{2x-6} B. \\frac{5x-10}{x+3} C. \\frac{x+2}{x-3} D. "
       "\\frac{15x+30}{3x-9} [ANS]",
       R"("AD")", {R"("A")", R"("ABD")"}},
  });
}

// One option, the wrong ones, some of them, or another order.
TEST(EquivalentExpressionLettersWordings, WithdrawsWhereOneOrSomeAreAsked) {
  // Close neighbours of "all correct one" ask for something else. "The correct one" and "one
  // correct one" want a single letter where two options match, so neither "A" nor "D" could be
  // preferred. "All correct one but the first" would leave "D", and "reversed" would give "DA".
  // "All incorrect one" asks for B and C; the word holds "correct" within it, so it has to be
  // matched as a whole word and not by a search inside the text. The answer given is "AD"
  // throughout.
  expect_withdrawn({
      {"Which options are equivalent to the expression \\frac{5x+10}{x-3}? Give the letter of the correct "
       "one: A. \\frac{10x+20}{2x-6} B. \\frac{5x-10}{x+3} C. \\frac{x+2}{x-3} D. \\frac{15x+30}{3x-9} [ANS]",
       R"("AD")"},
      {"Which options are equivalent to the expression \\frac{5x+10}{x-3}? Give the letter of all correct "
       "one but the first: A. \\frac{10x+20}{2x-6} B. \\frac{5x-10}{x+3} C. \\frac{x+2}{x-3} D. "
       "\\frac{15x+30}{3x-9} [ANS]",
       R"("AD")"},
      {"Which options are equivalent to the expression \\frac{5x+10}{x-3}? Give the letter of all incorrect "
       "one: A. \\frac{10x+20}{2x-6} B. \\frac{5x-10}{x+3} C. \\frac{x+2}{x-3} D. \\frac{15x+30}{3x-9} [ANS]",
       R"("AD")"},
      {"Which options are equivalent to the expression \\frac{5x+10}{x-3}? Give the letter of one correct "
       "one: A. \\frac{10x+20}{2x-6} B. \\frac{5x-10}{x+3} C. \\frac{x+2}{x-3} D. \\frac{15x+30}{3x-9} [ANS]",
       R"("AD")"},
      {"Which options are equivalent to the expression \\frac{5x+10}{x-3}? Give the letter of all correct "
       "one, reversed: A. \\frac{10x+20}{2x-6} B. \\frac{5x-10}{x+3} C. \\frac{x+2}{x-3} D. "
       "\\frac{15x+30}{3x-9} [ANS]",
       R"("AD")"},
  });
}

// Options lettered "A)" or "(A)".
TEST(EquivalentExpressionLettersWordings, DecidesWhereTheLettersAreWrittenWithABracket) {
  // A bracket after the letter, or on both sides of it, marks an option just as a full stop does,
  // and semicolons may part the options. The letter's bracket must not be mixed up with a bracket
  // in the mathematics or around a remark. For \frac{2x+10}{x-1}, A is (4x+20)/(2x-2) and D is
  // (-2x-10)/(1-x), both parts negated, so "AD" is right, while C is half the target. In the
  // second question C is (3x+12)/(3x-6), the target tripled, and D is x/x = 1, so "AC" is right
  // and "ACD" fails.
  expect_decided({
      {"Which options are equivalent to the expression \\frac{2x+10}{x-1}? A) \\frac{4x+20}{2x-2}; B) "
       "\\frac{2x-10}{x+1}; C) \\frac{x+5}{x-1}; D) \\frac{-2x-10}{1-x}. Letters: [ANS]",
       R"("AD")", {R"("A")", R"("ABD")"}},
      {"Which options are equivalent to the expression \\frac{x+4}{x-2}? (A) \\frac{2x+8}{2x-4} (B) "
       "\\frac{x-4}{x+2} (C) \\frac{3x+12}{3x-6} (D) \\frac{x}{x} Letter(s): [ANS]",
       R"("AC")", {R"("A")", R"("ACD")"}},
  });
}

// A denial, a letter given twice, the others asked, another target or changed options.
TEST(EquivalentExpressionLettersWordings, WithdrawsWhereBracketedLettersNameAnotherQuestion) {
  // The option list itself can be what goes wrong. One question gives the letter A to two
  // fractions, (4x+20)/(2x-2), which matches, and x/2, which does not, so "A" in an answer no
  // longer has one meaning. Another writes "squared" after each option's fraction: the target
  // stays as it is, and A and D are then the squares of fractions equal to it and do not match.
  // There the labels use a colon in place of a bracket. The others keep the list and change the
  // question: a "not", the letters of the others, which would be "BC", or the square of the
  // target.
  expect_withdrawn({
      {"Which options are not equivalent to the expression \\frac{2x+10}{x-1}? A) \\frac{4x+20}{2x-2}; B) "
       "\\frac{2x-10}{x+1}; C) \\frac{x+5}{x-1}; D) \\frac{-2x-10}{1-x}. Letters: [ANS]",
       R"("AD")"},
      {"Which options are equivalent to the expression \\frac{2x+10}{x-1}? A) \\frac{4x+20}{2x-2}; B) "
       "\\frac{2x-10}{x+1}; C) \\frac{x+5}{x-1}; D) \\frac{-2x-10}{1-x}; A) \\frac{x}{2}. Letters: [ANS]",
       R"("AD")"},
      {"Which options are equivalent to the expression \\frac{2x+10}{x-1}? (A) \\frac{4x+20}{2x-2} (B) "
       "\\frac{2x-10}{x+1} (C) \\frac{x+5}{x-1} (D) \\frac{-2x-10}{1-x} Letters of the others: [ANS]",
       R"("AD")"},
      {"Which options are equivalent to the square of the expression \\frac{2x+10}{x-1}? (A) "
       "\\frac{4x+20}{2x-2} (B) \\frac{2x-10}{x+1} (C) \\frac{x+5}{x-1} (D) \\frac{-2x-10}{1-x} Letters: "
       "[ANS]",
       R"("AD")"},
      {"Which options are equivalent to the expression \\frac{2x+10}{x-1}? A: \\frac{4x+20}{2x-2} squared "
       "B: \\frac{2x-10}{x+1} squared C: \\frac{x+5}{x-1} squared D: \\frac{-2x-10}{1-x} squared Letters: "
       "[ANS]",
       R"("AD")"},
  });
}

// The options named first as "the choices are", set as a LaTeX list's items,
// the blank boxed or named as the answer box, and what the task wants.
TEST(EquivalentExpressionLettersWordings, DecidesWhereTheChoicesAreListedOrTheBoxWantsTheLetters) {
  // The test has two lists, so a wording and its changed form are kept together. The decided ones
  // include an option off by a single number: for \frac{x+5}{2x+1}, A is (2x+10)/(4x+1), where
  // doubling would give 4x+2, so "BD" is right and "ABD" is not. For \frac{9-3x}{6}, D is
  // (-3x+9)/6, the same numerator in another order, and "AD" fails for leaving out B, (6-2x)/4.
  // Where one option matches, as 2x-1 for \frac{10x-5}{5}, a single letter is the full answer.
  // Notes on commas or spaces concern how the letters are written and not which ones.
  expect_decided({
      {"Which options are equivalent to the expression \\frac{4x}{2x+6}? The choices were: A. \\frac{2x}{x+3}  B. "
       "\\frac{x}{x+3}  C. \\frac{4x}{2x+3}  D. \\frac{8x}{4x+12}. Write the letter or letters: [ANS]",
       R"("AD")", {R"("A")"}},
      {"Which choices are equivalent to the expression \\frac{9-3x}{6}? Write the letter(s). The choices are: A. "
       "\\frac{3-x}{2}, B. \\frac{6-2x}{4}, C. \\frac{9-x}{2}, D. \\frac{-3x+9}{6}. The answer box is [ANS].",
       R"("ABD")", {R"("AD")", R"("A")"}},
      {"Select every choice that is equivalent to the expression $\\frac{x+1}{2x+3}$. Enter the letter(s) of your "
       "choice(s) in the box.\n\\begin{enumerate}\n  \\item[] A. $\\frac{2x+2}{4x+6}$\n  \\item[] B. "
       "$\\frac{x+1}{3x+2}$\n  \\item[] C. $\\frac{1}{2}$\n  \\item[] D. $\\frac{3x+3}{6x+9}$\n\\end{enumerate}\n"
       "\\fbox{[ANS]}",
       R"("AD")", {R"("A")", R"("ACD")"}},
      {"which ones are equivalent to the expression \\frac{x+5}{2x+1}? A. \\frac{2x+10}{4x+1} B. \\frac{3x+15}{6x+3} "
       "C. \\frac{x+5}{x+2} D. \\frac{-x-5}{-2x-1} it wants the letter(s) in [ANS]",
       R"("BD")", {R"("ABD")", R"("B")"}},
      {"which of these is equivalent to the expression \\frac{10x-5}{5}? Options: A. \\frac{2x-5}{1} B. "
       "\\frac{2x-1}{1} C. \\frac{10x-1}{5} D. \\frac{5x-5}{5}. The answer box wants the letter. [ANS]",
       R"("B")", {R"("A")"}},
      {"Which choices are equivalent to the expression \\frac{5x+10}{5}? Options: A. \\frac{x+10}{1}, B. "
       "\\frac{x+2}{1}, C. \\frac{5x+2}{1}, D. \\frac{x+2}{5}, E. \\frac{10x+20}{10}. It says to write the letter "
       "of each correct choice: [ANS]",
       R"("BE")", {R"("B")"}},
      {"Which options are equivalent to the expression $\\frac{4x}{2x+6}$? The choices were: A. $\\frac{2x}{x+3}$  "
       "B. $\\frac{x}{x+3}$  C. $\\frac{4x}{2x+3}$  D. $\\frac{8x}{4x+12}$. We had to write the letter or letters: "
       "[ANS]",
       R"("AD")", {R"("A")"}},
      {"Which choices are equivalent to the expression \\frac{2x+2}{x+1}? Write the letter(s) without commas. A. "
       "\\frac{4x+4}{2x+2} B. \\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2} [ANS]",
       R"("AC")", {R"("A")", R"("BD")"}},
      {"Which choices are equivalent to the expression \\frac{2x+2}{x+1}? Write the letter(s) with no commas or "
       "spaces. A. \\frac{4x+4}{2x+2} B. \\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2} [ANS]",
       R"("AC")", {R"("C")"}},
  });
  // Several rows hold the answer to the changed request, so an outcome other than withdrawal would
  // be wrong even for letters that fit it: "CA", "DA" and "DB" are reversed, "C" is "AC" without
  // its vowel, and "ACD" names the wrong choices where B and E match. The changes sit close to
  // accepted words: "no commas or spaces" goes on with "or vowels", and "The choices were:" turns
  // into "The choices were halved:". A remark inside a single list item, "(reciprocal)" after
  // option B, is enough as well, though A and D are untouched.
  expect_withdrawn({
      // The choices, the items or what is wanted changed by a word.
      {"Which choices are equivalent to the expression \\frac{2x+2}{x+1}? Write the letter(s) without commas, "
       "reversed. A. \\frac{4x+4}{2x+2} B. \\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2} [ANS]",
       R"("CA")"},
      {"Which choices are equivalent to the expression \\frac{2x+2}{x+1}? Write the letter(s) with no commas or "
       "spaces or vowels. A. \\frac{4x+4}{2x+2} B. \\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2} [ANS]",
       R"("C")"},
      {"Which choices are equivalent to the expression \\frac{5x+10}{5}? Options: A. \\frac{x+10}{1}, B. "
       "\\frac{x+2}{1}, C. \\frac{5x+2}{1}, D. \\frac{x+2}{5}, E. \\frac{10x+20}{10}. It says to write the letter "
       "of each wrong choice: [ANS]",
       R"("ACD")"},
      {"Which options are equivalent to the expression $\\frac{4x}{2x+6}$? The choices were: A. $\\frac{2x}{x+3}$  "
       "B. $\\frac{x}{x+3}$  C. $\\frac{4x}{2x+3}$  D. $\\frac{8x}{4x+12}$. We had to write the letter or letters "
       "in reverse: [ANS]",
       R"("DA")"},
      {"Which options are equivalent to the expression \\frac{4x}{2x+6}? The choices were halved: A. "
       "\\frac{2x}{x+3}  B. \\frac{x}{x+3}  C. \\frac{4x}{2x+3}  D. \\frac{8x}{4x+12}. Write the letter or "
       "letters: [ANS]",
       R"("AD")"},
      {"Select every choice that is equivalent to the expression $\\frac{x+1}{2x+3}$. Enter the letter(s) of your "
       "choice(s) in the box.\n\\begin{enumerate}\n  \\item[] A. $\\frac{2x+2}{4x+6}$\n  \\item[] B. "
       "$\\frac{x+1}{3x+2}$ (reciprocal)\n  \\item[] C. $\\frac{1}{2}$\n  \\item[] D. $\\frac{3x+3}{6x+9}$\n"
       "\\end{enumerate}\n\\fbox{[ANS]}",
       R"("AD")"},
      {"which ones are equivalent to the expression \\frac{x+5}{2x+1}? A. \\frac{2x+10}{4x+1} B. \\frac{3x+15}{6x+3} "
       "C. \\frac{x+5}{x+2} D. \\frac{-x-5}{-2x-1} it wants the letter(s) reversed in [ANS]",
       R"("DB")"},
      {"which of these is equivalent to the expression \\frac{10x-5}{5}? Options: A. \\frac{2x-5}{1} B. "
       "\\frac{2x-1}{1} C. \\frac{10x-1}{5} D. \\frac{5x-5}{5}. The answer box wants the letter that is not "
       "equivalent. [ANS]",
       R"("A")"},
  });
}

// A question told in the past ("asked", "we had to type") is still a live question when the
// target, the options and the blank are all there. This differs from an earlier test, where
// options "were equivalent before the typo was fixed" and the past tense pointed to another
// version of the problem. For \frac{2x}{x+4}, A is (4x)/(2x+8) and D is (6x)/(3x+12), so "AD"
// passes and "A" fails. B is 2/5, the value the target takes at x = 1, so a comparison at that one
// value would wrongly let it in.
TEST(EquivalentExpressionLettersWordings, DecidesOnWhatTheQuestionAskedAndWhatWeHadToType) {
  // An option may be two plain numbers that still have to be divided: \frac{3x+6}{x+2} is 3, B is
  // (6x+12)/(2x+4) = 3 and D is 12/4 = 3, so "BD" passes and "B" alone fails. Chat words such as
  // "pls" and "lol" beside the request carry no condition and are passed over. The three "none"
  // rows keep the opening of the accepted sentence and change what had to be typed or done: the
  // expressions as well, the letters in reverse, which would be "DA", or simplifying the options
  // instead of naming them.
  expect_generic({
      // "the question asked ..., and we had to type the letters", "lol".
      {"the question asked which answers are equivalent to the expression \\frac{2x}{x+4}, and we had to type the "
       "letter(s): A. \\frac{4x}{2x+8} B. \\frac{2}{5} C. \\frac{x}{x+2} D. \\frac{6x}{3x+12} [ANS]",
       R"j("AD")j", "pass"},
      {"the question asked which answers are equivalent to the expression \\frac{2x}{x+4}, and we had to type the "
       "letter(s): A. \\frac{4x}{2x+8} B. \\frac{2}{5} C. \\frac{x}{x+2} D. \\frac{6x}{3x+12} [ANS]",
       R"j("A")j", "fail"},
      {"which of these is equivalent to the expression \\frac{3x+6}{x+2}?? pls just give me the letter(s) lol A. "
       "\\frac{x+6}{x+2} B. \\frac{6x+12}{2x+4} C. \\frac{3x}{x+2} D. \\frac{12}{4} [ANS]",
       R"j("BD")j", "pass"},
      {"which of these is equivalent to the expression \\frac{3x+6}{x+2}?? pls just give me the letter(s) lol A. "
       "\\frac{x+6}{x+2} B. \\frac{6x+12}{2x+4} C. \\frac{3x}{x+2} D. \\frac{12}{4} [ANS]",
       R"j("B")j", "fail"},
      // What we had to type besides the letters, in reverse, or to simplify.
      {"the question asked which answers are equivalent to the expression \\frac{2x}{x+4}, and we had to type the "
       "letter(s) and the expressions: A. \\frac{4x}{2x+8} B. \\frac{2}{5} C. \\frac{x}{x+2} D. \\frac{6x}{3x+12} "
       "[ANS]",
       R"j("AD")j", "none"},
      {"the question asked which answers are equivalent to the expression \\frac{2x}{x+4}, and we had to type the "
       "letter(s) in reverse: A. \\frac{4x}{2x+8} B. \\frac{2}{5} C. \\frac{x}{x+2} D. \\frac{6x}{3x+12} [ANS]",
       R"j("AD")j", "none"},
      {"the question asked which answers are equivalent to the expression \\frac{2x}{x+4}, and we had to simplify "
       "them: A. \\frac{4x}{2x+8} B. \\frac{2}{5} C. \\frac{x}{x+2} D. \\frac{6x}{3x+12} [ANS]",
       R"j("AD")j", "none"},
  });
}

}  // namespace
}  // namespace pellrun::orchestrator
