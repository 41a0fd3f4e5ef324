#include "orchestrator/verification/problem_families.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "check_verdict.h"
#include "orchestrator/verification/generic_public_checks.h"

namespace pellrun::orchestrator {
namespace {

using testing::request;
using testing::verdict;

TEST(ProblemFamilies, ATemplateReadsOnlyWhereItsChecksPhrasesAreStated) {
  // Each family's template would read these, but the phrases or blanks its
  // check names are not as it names them.
  const struct {
    ProblemFamily family;
    std::string_view problem;
  } rows[] = {
      {ProblemFamily::TreeHeldByWire,
       "A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than the "
       "height of the tree. Using the variable \\(x\\) for the length of the wire, write the equation [ANS] and find "
       "x [ANS]."},
      {ProblemFamily::TriplingSequence,
       "The first prize is $100 and each additional prize triples the last; write the function [ANS] [ANS]."},
      {ProblemFamily::TrigCosSumRoots, "Solve $\\cos(\\theta) + \\cos(3\\theta) = 0$ for $0 \\le \\theta < 2\\pi$."},
  };
  for (const auto& row : rows) {
    const PublicProblem problem(row.problem);
    EXPECT_FALSE(states_family_phrases(row.family, problem)) << row.problem;
    EXPECT_FALSE(read_as_family(row.family, problem)) << row.problem;
  }
  const PublicProblem stated("Solve $\\cos(\\theta) + \\cos(3\\theta) = 0$ for $0 \\leq \\theta < 2\\pi$.");
  EXPECT_TRUE(states_family_phrases(ProblemFamily::TrigCosSumRoots, stated));
  EXPECT_TRUE(read_as_family(ProblemFamily::TrigCosSumRoots, stated));
}

TEST(ProblemFamilies, EveryGrammarCompiles) {
  for (ProblemFamily family : problem_families()) {
    const std::expected<ProblemTemplate, std::string> t =
        ProblemTemplate::compile(family_grammar(family), shared_grammar());
    EXPECT_TRUE(t.has_value()) << family_name(family) << ": " << (t ? "" : t.error());
  }
}

struct Row {
  std::string_view problem;
  std::string_view candidate;
  std::string_view expected;  // "pass", "fail" or "none"
};

void expect_rows(std::initializer_list<Row> rows) {
  for (const Row& row : rows) {
    EXPECT_EQ(verdict(generic_public_checks(request(row.problem, row.candidate))), row.expected)
        << "problem: " << row.problem << "\ncandidate: " << row.candidate;
  }
}

constexpr std::string_view kWheel =
    "A wheel makes one complete revolution every 30 seconds. How many degrees does it turn per second, and how "
    "many seconds does it take to turn 180 degrees?";

TEST(ProblemFamilies, ProblemsWhoseWordsChangeTheFormulaAreLeftToTheModelVerifier) {
  // Each problem states a check's phrase and numbers as its family does, but
  // asks for something else around them; the candidate is the family's
  // formula on the phrase read alone.
  expect_rows({
      // A count or an object.
      {"A wheel makes 2 complete revolutions every 30 seconds. How many degrees does it turn per second, and how "
       "many seconds does it take to turn 180 degrees?",
       "[12, 15]", "none"},
      {"Two coats now cost $150 for the pair, which is 25 percent higher than last year's price. Find last year's "
       "price of one coat.",
       "120", "none"},
      {"In triangle ABC, angle B is twice angle A and angle C is 30 degrees more than angle B. Find A = [ANS], "
       "B = [ANS], C = [ANS].",
       R"(["37.5","75","67.5"])", "none"},
      {"Find the slope of the line perpendicular to the line passing through the points (a, 3a + 2) and (a + h, "
       "3(a + h) + 2).",
       "3", "none"},
      {"Find the linear equation through the x-values and y-values of the table: x-values: 1, 2; y-values: 4, 5.",
       R"("y=x+3")", "pass"},  // columns are read as columns
      {"Find the linear equation through the x-values and y-values of the table: x-values: 1, 2; y-values: 4, 5.",
       R"("y=3x+1")", "fail"},
      {"This year, the price of a lamp is 6 percent higher than it was last year. Find the original price if the "
       "laptop now costs $106.",
       "100", "none"},
      {"A 25% salt solution is mixed with a 80% sugar solution to make 1100 grams of a 60% acid solution. Grams of "
       "each: [ANS] and [ANS].",
       R"(["400","700"])", "none"},
      {"Solve each inequality: x \\leq -297, x \\leq 651.", R"("(-infinity, -297]")", "none"},  // two answers
      // Two objects of one kind: the one asked about is not the one stated.
      {"A wheel makes one complete revolution every 30 seconds. How many degrees does the fan turn per second, and "
       "how many seconds does it take to turn 180 degrees?",
       "[12, 15]", "none"},
      {"A coat now costs $150, which is 25 percent higher than last year's price. Find last year's price of the "
       "jacket.",
       "120", "none"},
      {"A 25% acid solution and a 75% acid solution are mixed to obtain 100 grams of a 45% acid solution. Find the "
       "number of grams of each solution used.\n75% solution: [ANS] g\n25% solution: [ANS] g",
       R"(["60","40"])", "none"},
      {"A tree is supported by a wire anchored in the ground 67 yards from its base. The wire is 15 feet longer than "
       "the height of the tree. Using the variable $x$ for the length of the wire, write the equation [ANS] and find "
       "x [ANS].",
       R"(["67^2 + (x-15)^2 = x^2","157.133333333333"])", "none"},
      // The year asked.
      {"Prices in 2024 are 10 percent higher than in 2023. Find the 2021 price if the price is now $110.", "100",
       "none"},
      {"Prices in 2024 are 4 percent higher than in 2020. Find last year's price if the price is now $104.", "100",
       "none"},
      // The unit asked.
      {"A wheel makes one complete revolution every 30 seconds. How many degrees does it turn per minute, and how "
       "many seconds does it take to turn 180 degrees?",
       "[12, 15]", "none"},
      {"A 10% solution is mixed with a 40% solution to make 30 grams of a 20% solution. Kilograms of each: [ANS] "
       "and [ANS].",
       R"(["20","10"])", "none"},
      {"This year the price is 25 percent higher than last year. Find last year's price in cents if the price is "
       "now $150.",
       "120", "none"},
      // A direction.
      {"A coat costs $120 now. Last year's price was 25 percent higher than this year's price. Find last year's "
       "price.",
       "96", "none"},
      // A negation, a condition, a correction, a change over time.
      {"The manual says a wheel makes one complete revolution every 30 seconds, but it takes 40 seconds per turn. "
       "How many degrees does it turn per second, and how many seconds does it take to turn 180 degrees?",
       "[12, 15]", "none"},
      {"A wheel does not make one complete revolution every 30 seconds. How many degrees does it turn per second, "
       "and how many seconds does it take to turn 180 degrees?",
       "[12, 15]", "none"},
      {"If a wheel made one complete revolution every 30 seconds, how many degrees would it turn per second, and "
       "how many seconds would it take to turn 180 degrees?",
       "[12, 15]", "none"},
      {"Solve the compound inequality: it is not true that x \\leq 3 and x \\leq 5.", R"("(-infinity, 3]")", "none"},
      {"Given sin(a)=0.6 and it is not the case that cos(a) < 0, find cos(a), sin(2a), cos(2a), tan(2a) and the "
       "quadrant of 2a.",
       R"(["-0.8","-0.96","0.28","-3.428571","IV"])", "none"},
      {"A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than "
       "the height of the tree was last year; the tree has since grown 2 feet. Using the variable $x$ for the "
       "height, write the equation [ANS] and the height [ANS].",
       R"(["8^2 + (x-2)^2 = x^2","17"])", "none"},
      // More in the formula than the check reads.
      {"Solve the compound inequality 2x \\leq 18 and x \\leq 19.", R"("(-infinity, 18]")", "none"},
      {"Solve the compound inequality x \\leq 5 and x \\leq 7 and x \\geq 1.", R"("(-infinity, 5]")", "none"},
      {"Solve the compound inequality x \\leq 3, or x \\leq 5.", R"("(-infinity, 5]")", "none"},
      {"Solve $\\cos(3\\theta) - \\cos(5\\theta) = 0$ for $0 \\leq \\theta < 2\\pi$.",
       "[0.392699, 1.178097, 1.570796, 1.963495, 2.748894, 3.534292, 4.319690, 4.712389, 5.105088, 5.890486]",
       "none"},
      {"Find a closed form for $\\frac{1}{n}\\sum\\limits_{k=1}^{n} 5\\left(\\frac{k}{n}\\right)$ = [ANS]",
       R"("5*(n+1)/2")", "none"},
      {"Solve the system of equations $\\left\\{\\begin{array}{l} 2x+3y=7 \\\\ x-y=1 \\end{array}\\right.$ Give "
       "2x = [ANS] and 3y = [ANS]",
       R"({"x":2,"y":1})", "none"},
      // A context before the arithmetic.
      {"In base 8, what is 7 + 1?", "8", "none"},
      {"Working modulo 5, what is 3 + 4?", "7", "none"},
      {"Rounded to the nearest ten, what is 12 + 1?", "13", "none"},
      {"In thousands, what is 2000 + 1000?", "3000", "none"},
      {"If + means subtraction, what is 5 + 3?", "8", "none"},
      // A list.
      {"A wheel makes one complete revolution every 30, 60 or 90 seconds depending on the gear; it is in the "
       "slowest gear. How many degrees does it turn per second, and how many seconds does it take to turn 180 "
       "degrees?",
       "[12, 15]", "none"},
      {"A wheel makes one complete revolution every 2 and a 1/2 seconds. How many degrees does it turn per second, "
       "and how many seconds does it take to turn 180 degrees?",
       "[180, 1]", "none"},
  });
}

TEST(ProblemFamilies, OrdinaryRewordingsStillDecide) {
  expect_rows({
      {kWheel, "[12, 15]", "pass"},
      {"Solve the following. A fan makes one complete revolution every 30 seconds. How many degrees does it turn "
       "per second, and how many seconds does it take to turn 180 degrees?",
       "[12, 15]", "pass"},
      {"A carousel makes one complete revolution every 30 seconds. How many seconds does it take to turn 180 "
       "degrees, and how many degrees does it turn per second?",
       "[15, 12]", "pass"},  // the answers in the questions' order
      {"A gear makes one complete revolution every 30 seconds. How many seconds does it take to turn 180 degrees, "
       "and how many degrees does it turn per second?",
       "[12, 15]", "fail"},
      {"A wheel makes one complete revolution every **5** seconds. How many degrees does it turn per second, and "
       "how many seconds does it take to turn 180 degrees?",
       "[72, 2.5]", "pass"},
      {"A wheel makes one complete revolution every +5 seconds. How many degrees does it turn per second, and how "
       "many seconds does it take to turn 180 degrees?",
       "[72, 2.5]", "pass"},
      {"Problem: What is 2 + 3*4?", "14", "pass"},
      // The question read in the text the template reads, its markup out.
      {"\\[ \\text{What is } 2 + 3*4? \\]", "14", "pass"},
      {"What is **2 + 3*4**?", "15", "fail"},
      {"A 10% salt solution is mixed with a 40% salt solution to make 30 grams of a 20% salt solution. Grams of "
       "each: [ANS] and [ANS].",
       R"(["20","10"])", "pass"},
      {"A 10% acid solution is mixed with a 40% acid solution to make 30 grams of a 20% acid solution. Grams of "
       "each: [ANS] and [ANS].",
       R"(["20","10"])", "pass"},
      {"Solve the system of equations: x+y=3,x-y=-1; x = [ANS], y = [ANS]", R"({"x":1,"y":2})", "pass"},
      // A list of values answers the blanks in their order.
      {"Solve the system of equations $\\left\\{\\begin{array}{l} 7x+y=47 \\\\ x-2y=86 \\end{array}\\right.$ y = [ANS], "
       "x = [ANS]",
       R"(["-37", "12"])", "pass"},
      {"Solve the system of equations $\\left\\{\\begin{array}{l} 7x+y=47 \\\\ x-2y=86 \\end{array}\\right.$ y = [ANS], "
       "x = [ANS]",
       R"(["12", "-37"])", "fail"},
      {"Solve the system of equations $\\left\\{\\begin{array}{l} 7x+y=47 \\\\ x-2y=86 \\end{array}\\right.$ Find y "
       "and x.",
       R"(["-37", "12"])", "pass"},
      {"Prices in 2024 are 10 percent higher than in 2023. Find the 2023 price if the price is now $110.", "100",
       "pass"},
      {"Prices in 2024 are 10 percent higher than in 2023. Find last year's price if the price is now $110.", "100",
       "pass"},
      {"This year, the price of a lamp is 6 percent higher than it was last year. Find the original price if the "
       "lamp now costs $106.",
       "100", "pass"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20^\\circ more than angle A. Find A = [ANS], B = "
       "[ANS], C = [ANS].",
       R"(["40","80","60"])", "pass"},
      {"Solve $\\cos(4\\theta) + \\cos(6\\theta) = 0$ for $0 \\leq \\theta < 2\\pi$.",
       "[0.314159, 0.942478, 1.570796, 2.199115, 2.827433, 3.455752, 4.084070, 4.712389, 5.340708, 5.969026]",
       "pass"},
      {"Solve the system of equations: x+y=3, x-y=-1; x = [ANS], y = [ANS]", R"({"x":1,"y":2})", "pass"},
  });
}

TEST(ProblemFamilies, StructuralFormsDecideAsPeopleWriteThem) {
  expect_rows({
      // A prize of any event, held by someone, asked before it is stated,
      // or in coins.
      {"Maya's bakery holds a contest. The first prize is $2, and each additional prize triples the prize before "
       "it. Write a function P(n) for the nth prize, in dollars.\nP(n) = [ANS]",
       "\"2*3**(n-1)\"", "pass"},
      {"Maya's bakery holds a contest. The first prize is $2, and each additional prize triples the prize before "
       "it. Write a function P(n) for the nth prize, in dollars.\nP(n) = [ANS]",
       "\"2*3**n\"", "fail"},
      {"Write a function for the nth prize in a karaoke contest where the first prize is $75 and each additional "
       "prize triples the previous prize. [ANS]",
       "\"75*3**(n-1)\"", "pass"},
      {"In a video game, the first bonus is worth 50 coins and each additional bonus triples the previous bonus. "
       "Write the function that gives the nth bonus. [ANS]",
       "\"50*3**(n-1)\"", "pass"},
      // A sum asked for someone's homework, or after the formula it needs.
      {"For her calculus homework, Priya must find a closed form for $\\sum\\limits_{k=1}^{n} 3\\cdot\\frac{k}{n}$. "
       "Write it: [ANS]",
       R"("3*(n+1)/2")", "pass"},
      {"Using $\\sum\\limits_{k=1}^{n} k = \\frac{n(n+1)}{2}$, find a closed form for $\\sum\\limits_{k=1}^{n} "
       "14\\frac{k}{n}$. [ANS]",
       R"("14*n/2")", "fail"},
      // Letters asked by someone, or after the blank.
      {"Tara's teacher asks which choices are equivalent to the expression $\\frac{x+10}{5}$. A. $\\frac{x+2}{1}$ "
       "B. $\\frac{2x+20}{10}$ C. $\\frac{0.2x+2}{1}$ D. $\\frac{x+10}{10}$ Write the letter(s): [ANS]",
       R"("BC")", "pass"},
      {"Which choices are equivalent to the expression \\frac{3x-9}{x-3}? A. \\frac{3}{1} B. \\frac{3x-3}{x-1} C. "
       "\\frac{x-3}{3x-9} D. \\frac{6x-18}{2x-6} [ANS] Enter the letter(s).",
       R"("AB")", "fail"},
      // A decomposition whose title names the partial fractions; blanks
      // labelled (a), (b), (c).
      {"**Partial fractions.** Express \\frac{x^2+2}{x^3+x^2} as \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. "
       "f = [ANS]; g = [ANS]; h = [ANS]",
       R"(["-2","2","3"])", "pass"},
      {"Question 5 (6 points)\nUse partial fractions to write \\[\\frac{x^2-4}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}\\] and determine f, g and h.\n(a) f = [ANS]\n(b) g = "
       "[ANS]\n(c) h = [ANS]",
       R"(["4","-4","-3"])", "pass"},
      // Steps named b_d ... b_0 or Step 1, 2, ..., and a count of steps
      // before as many blanks.
      {"#11 Horner's scheme. $f(x)=x^4-3x^3+2x-5$ is evaluated at $f({\\color{blue}3})$.\nb_4 = [ANS]\nb_3 = "
       "[ANS]\nb_2 = [ANS]\nb_1 = [ANS]\nb_0 = [ANS]",
       R"(["1","-3+3*1","0+3*0","2+3*0","-5+3*2"])", "pass"},
      {"**Horner evaluation.** f(x)=9x^2-6x+1 is evaluated at f({\\color{blue}3}).\nStep 1: [ANS]\nStep 2: "
       "[ANS]\nStep 3: [ANS]",
       R"(["9","-6+3*9","1+3*20"])", "fail"},
      {"Horner's method question: f(x)=3x^4-x^3+2x^2-4x+5 is evaluated at f({\\color{blue}1}). Give only the first "
       "two values: [ANS] [ANS]",
       R"(["3","-1+1*3"])", "pass"},
  });
}

TEST(ProblemFamilies, StructuralFormsLeaveWordsThatChangeTheirAnswerToTheModelVerifier) {
  expect_rows({
      // The words "partial fraction" after the fraction: the fraction
      // decomposed is the first one after them.
      {"Decompose \\frac{x^2+3}{x^2(x+1)} into partial fractions \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. "
       "f = [ANS], g = [ANS], h = [ANS]",
       R"(["-3","3","4"])", "none"},
      // A fraction restated as another.
      {"Find the partial fraction decomposition of \\frac{x^2+12}{x^3+x^2}, that is, \\frac{x^2+5}{x^3+x^2} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. f = [ANS]; g = [ANS]; h = [ANS]",
       R"(["-12","12","13"])", "none"},
      // Another unit, another start, another form, another object.
      {"In a video game, the first bonus is worth 50 coins and each additional bonus triples the previous bonus. "
       "Write the function that gives the nth bonus in dollars. [ANS]",
       "\"50*3**(n-1)\"", "none"},
      {"The first prize is $5 and each additional prize triples the previous one. Write a function for the nth "
       "prize, where n = 0 is the first prize. [ANS]",
       "\"5*3**(n-1)\"", "none"},
      {"The first prize is $5 and each additional prize triples the last. Write a recursive function for the nth "
       "prize. [ANS]",
       "\"5*3**(n-1)\"", "none"},
      {"The first prize is $5 and each additional prize triples the previous one. Write a function for the nth "
       "ticket. [ANS]",
       "\"5*3**(n-1)\"", "none"},
      // A hint that is not the formula.
      {"Hint: use $\\sum\\limits_{k=1}^{n} k = \\frac{n(n-1)}{2}$. Find a closed form for $\\sum\\limits_{k=1}^{n} "
       "16\\frac{k}{n}$. [ANS]",
       R"("16*(n+1)/2")", "none"},
      {"Which choices are equivalent to the expression \\frac{2x+2}{x+1}? Write the letters in reverse "
       "alphabetical order: [ANS] A. \\frac{4x+4}{2x+2} B. \\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2}",
       R"("AC")", "none"},
      // Steps named out of Horner's order, or other steps than the blanks.
      {"Horner's scheme. f(x)=x^4-3x^3+2x-5 is evaluated at f({\\color{blue}3}).\nb_3 = [ANS]\nb_4 = [ANS]",
       R"(["1","-3+3*1"])", "none"},
      {"Horner's scheme. f(x)=x^4-3x^3+2x-5 is evaluated at f({\\color{blue}3}).\nStep 2: [ANS]\nStep 3: [ANS]",
       R"(["1","-3+3*1"])", "none"},
      {"Use Horner's method: f(x)=2x^3-6x^2+2x-1 is evaluated at f({\\color{blue}3}). Enter the first two steps: "
       "[ANS] [ANS] [ANS]",
       R"(["2","-6+3*2","2+3*0"])", "none"},
      {"Use Horner's method: f(x)=2x^3-6x^2+2x-1 is evaluated at f({\\color{blue}3}). Give the last two steps: "
       "[ANS] [ANS]",
       R"(["2","-6+3*2"])", "none"},
  });
}

TEST(ProblemFamilies, AFrameAnyProblemMayHave) {
  // Numbered sections and exercises, a part or a roman numeral, titles of
  // topics or of a few words, and remarks that change nothing asked.
  for (std::string_view problem : {
           "Exercise 8.4\nWhat is 2 + 3*4?",
           "Part (a) What is 2 + 3*4?",
           "(ii) What is 2 + 3*4? Box your final answer.",
           "Section 4.3 Practice\nWhat is 2 + 3*4? No calculators.",
           "**Mental math problem.** What is 2 + 3*4? Use the method of your choice.",
           "Triangle angles. What is 2 + 3*4? Give exact values.",
           "Geometry worksheet, problem 5: What is 2 + 3*4?",
           // A label of the item inside a numbered exercise or homework.
           "Exercise 9.3 Q7. What is 2 + 3*4?",
           "Homework 5 Q7 What is 2 + 3*4?",
           "Section 2.1 Exercise 5(b) What is 2 + 3*4?",
       }) {
    expect_rows({{problem, "14", "pass"}, {problem, "15", "fail"}});
  }
}

TEST(ProblemFamilies, SheetsDirectionsCourtesiesAndStoriesFrameAnyProblem) {
  // Headings of sheets and cards, directions that ask nothing more,
  // courtesies, and a story of who works on the problem and where.
  for (std::string_view problem : {
           "NUMBER WORK\n===========\nStarter (ten minutes)\nWhat is 2 + 3*4?",
           "Year 8 Maths - Homework 3, card C (non-calculator)\nWhat is 2 + 3*4?",
           "Instructions: Read each question carefully, then write your answer in the box.\nWhat is 2 + 3*4?",
           "Work through the following questions without a calculator. What is 2 + 3*4? Enter your answer in the "
           "answer box and then click Submit.",
           "Hi there! Hope you are doing well. Could you kindly help me with this one? What is 2 + 3*4? Cheers, "
           "thanks a lot!",
           "Dear Mr. Okafor,\nWhat is 2 + 3*4?\nBest regards,\nAmina",
           "Omar, a pupil at a school in Leeds, is checking his homework at the kitchen table. What is 2 + 3*4?",
           "My daughter Sofia is stuck on her maths homework and would be grateful for the answer to this: what is 2 + "
           "3*4?",
           "The last question on the worksheet from her tutor asks: what is 2 + 3*4?",
           "What is 2 + 3*4? Note: You can earn partial credit on this problem.",
           "[Grade 7 math] Okay so what is 2 + 3*4?",
           "Ex. 4) Alright class, let's warm up. What is 2 + 3*4?\nHint: multiplication comes before addition.",
           "Time allowed: 2 minutes.\nHelp!!! What is 2 + 3*4?",
           "Sam and Priya are studying together in the library after school. What is 2 + 3*4?",
       }) {
    expect_rows({{problem, "14", "pass"}, {problem, "15", "fail"}});
  }
  // A story or heading that sets another number system or reading.
  expect_rows({
      {"Tom is doing his binary homework. What is 101 + 11?", "112", "none"},
      {"Tom is practising clock arithmetic at the kitchen table. What is 9 + 5?", "14", "none"},
      {"Modular arithmetic drill, card B: what is 9 + 5?", "14", "none"},
      {"In the notebook of base seven sums, what is 6 + 1?", "7", "none"},
      {"[Binary] What is 101 + 11?", "112", "none"},
      {"Hint: use base 2. What is 101 + 11?", "112", "none"},
      {"Alright class, in binary now: what is 101 + 11?", "112", "none"},
  });
}

TEST(ProblemFamilies, RequestsStoriesAndSheetLinesFrameAnyProblem) {
  // Who set the problem, the lines of a sheet's head, courtesies before and
  // after it, and remarks on how to work; none names a number or a context
  // of its own.
  for (std::string_view problem : {
           "Algebra II Homework\nDue Friday\nWhat is 2 + 3*4?",
           "Arjun's teacher in Bengaluru gave him this problem: what is 2 + 3*4?",
           "Hi! My son's homework from his school in Denver says: What is 2 + 3*4? Can you help?",
           "Tutor's question for Priya: What is 2 + 3*4? Thank you ever so much.",
           "Ms. Okafor's class in Lagos was asked: what is 2 + 3*4?",
           "Exercise 2B. What is 2 + 3*4? Explain your answer briefly.",
           "Name: ____\nTopic: order of operations\nWhat is 2 + 3*4? Show clear algebraic working.",
           "Dear tutor,\nI am stuck on this question.\nWhat is 2 + 3*4?\nWith many thanks.",
           "Tutoring session, problem B: What is 2 + 3*4?",
           "Year 11 Maths Methods\nWhat is 2 + 3*4?",
           "Teacher's note: What is 2 + 3*4?",
           "Good day. What is 2 + 3*4? Regards, Tunde",
           "### Problem 2\nHow do I do this? What is 2 + 3*4?",
           "Try It #3\nWhat is 2 + 3*4? Show each step.",
           "Arithmetic problem help!\n\nI'm stuck on this: what is 2 + 3*4? Any ideas?",
           "[Calculator not allowed] What is 2 + 3*4? State your answer.",
           "Difficulty: easy\nThe following question is about order of operations. What is 2 + 3*4?",
           "My kid's teacher sent this home: What is 2 + 3*4?",
       }) {
    expect_rows({{problem, "14", "pass"}, {problem, "15", "fail"}});
  }
  // A scene, a setting or a homework of another number system is no frame.
  expect_rows({
      {"Jordan is studying binary numbers. What is 101 + 11?", "112", "none"},
      {"My son's binary homework says: what is 101 + 11?", "112", "none"},
      {"Arjun's teacher in binary gave him this problem: what is 101 + 11?", "112", "none"},
      {"Binary problem help! What is 101 + 11?", "112", "none"},
      {"The following question is about binary numbers. What is 101 + 11?", "112", "none"},
  });
}

TEST(ProblemFamilies, AMixtureDecidesAsPeopleWriteIt) {
  expect_rows({
      // Who mixes, the result, the purpose first, the question naming both.
      {"In chemistry lab, Marco mixed a 12% copper sulfate solution with a 30% copper sulfate solution and got 54 "
       "grams of an 18% copper sulfate solution. How many grams of each solution did he use? [ANS], [ANS]",
       R"(["36","18"])", "pass"},
      {"To make 60 grams of a 40% acid solution, a 25% acid solution is mixed with a 50% acid solution. How many "
       "grams of each solution are needed? [ANS], [ANS]",
       R"(["36","24"])", "fail"},
      {"A gardener has a 6% fertilizer solution and a 16% fertilizer solution. They are mixed to make 200 grams of a "
       "10% fertilizer solution. How many grams of each solution are mixed?\n6%: [ANS] g\n16%: [ANS] g",
       R"(["120","80"])", "pass"},
      {"A 15% iodine solution is mixed with a 45% iodine solution. The mixture weighs 90 grams and is a 25% iodine "
       "solution. How many grams of each solution were mixed? [ANS] grams and [ANS] grams",
       R"(["60","30"])", "pass"},
      {"A 10% solution is mixed with a 40% solution to make 30 grams of a solution that is 20% acid. How many grams of "
       "the 10% solution and the 40% solution are needed? [ANS], [ANS]",
       R"(["20","10"])", "pass"},
      {"A 10% acid solution is mixed with a 40% acid solution to produce 30 grams of 20% acid solution. How many "
       "grams of each are used? [ANS], [ANS]",
       R"(["20","10"])", "pass"},
      {"A 10% solution is mixed with a 40% solution to make 30 grams of a 20% solution. How many grams of the 40% "
       "solution and the 10% solution are needed? [ANS], [ANS]",
       R"(["20","10"])", "none"},
      // Another person, another quantity or unit, a difference.
      {"Sam mixed a 10% solution with a 40% solution to make 30 grams of a 20% solution. How many grams of each "
       "solution did Tom use? [ANS], [ANS]",
       R"(["20","10"])", "none"},
      {"A 10% solution is mixed with a 40% solution to make 30 grams of a 20% solution. How many grams of acid are in "
       "each solution? [ANS], [ANS]",
       R"(["20","10"])", "none"},
      {"A 10% solution is mixed with a 40% solution to make 30 grams of a 20% solution. How many more grams of the "
       "first solution are used than of the second? [ANS], [ANS]",
       R"(["20","10"])", "none"},
      {"In kilograms, a 10% solution is mixed with a 40% solution to make 30 grams of a 20% solution. How many grams "
       "of each solution are used? [ANS], [ANS]",
       R"(["20","10"])", "none"},
  });
}

TEST(ProblemFamilies, ATreeHeldByAWireDecidesAsPeopleWriteIt) {
  expect_rows({
      // Any tree, the unit in any of its spellings, x named and the two
      // asked in the usual words.
      {"Exercise 6: A tree is supported by a wire anchored in the ground 7 feet from its base. The wire is 1 foot "
       "longer than the height of the tree. Write an equation using the variable $x$ for the length of the wire, and "
       "find x. Equation: [ANS]; x = [ANS]",
       R"(["7^2 + (x-1)^2 = x^2","25"])", "pass"},
      {"Ravi's family planted a young tree last spring. The tree is supported by a wire anchored in the ground 9 feet "
       "from its base, and the wire is 3 feet longer than the height of the tree. Taking the variable $x$ as the "
       "length of the wire, set up the Pythagorean equation [ANS] and solve it for x [ANS].",
       R"(["9^2 + (x-3)^2 = x^2","16"])", "fail"},
      {"A right triangle is formed when a tree is supported by a wire anchored in the ground 16 m from its base. The "
       "wire is 8 m longer than the height of the tree. If the variable $x$ stands for the length of the wire, what "
       "equation relates the sides, and how long is the wire? [ANS]; [ANS]",
       R"(["16^2 + (x-8)^2 = x^2","20"])", "pass"},
      {"**Guy-wire problem.** A tree is supported by a wire anchored in the ground 18 ft from its base. The wire is 2 "
       "ft longer than the height of the tree. Let the variable $x$ equal the length of the wire. Equation = [ANS]. x "
       "= [ANS]. No calculators.",
       R"(["18^2 + (x-2)^2 = x^2","82"])", "pass"},
      {"A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than the "
       "height of the tree. Using the variable $x$ for the length of the wire, use the Pythagorean theorem to write "
       "an equation [ANS] and find the length of the wire, x [ANS].",
       R"(["8^2 + (x-2)^2 = x^2","17"])", "pass"},
      {"A tree is supported by a wire anchored in the ground 8 feet away from its base. The wire is 2 feet longer "
       "than the height of the tree. Let the variable $x$ be the length of the wire (in feet). Write an equation "
       "[ANS] and find x [ANS].",
       R"(["8^2 + (x-2)^2 = x^2","17"])", "pass"},
      // The wire told first, x named in a terse line, the answers labelled.
      {"The wire is 8 yards longer than the height of the tree it holds up. A tree is supported by a wire anchored in "
       "the ground 12 yards from its base. Using the variable $x$ for the length of the wire, give the equation [ANS] "
       "and the value of x [ANS].",
       R"(["12^2 + (x-8)^2 = x^2","13"])", "pass"},
      {"In a park, a tree is supported by a wire anchored in the ground 20 ft from its base; the wire is 4 ft longer "
       "than the height of the tree. Denote by the variable $x$ the length of the wire.\nEquation: [ANS]\nSolution: x "
       "= [ANS]",
       R"(["20^2 + (x-4)^2 = x^2","52"])", "pass"},
      {"A tree is supported by a wire anchored in the ground 12 ft from its base. The wire is 6 ft longer than the "
       "height of the tree. Letting the variable $x$ be the length of the wire, give the equation [ANS] and find x "
       "[ANS].",
       R"(["12^2 + (x-6)^2 = x^2","15"])", "pass"},
      {"A tree is supported by a wire anchored in the ground 16 feet from its base. The wire is 8 feet longer than the "
       "height of the tree. Using the variable $x$ for the length of the wire, write an equation and find x.\n(a) "
       "[ANS]\n(b) [ANS]",
       R"(["16^2 + (x-8)^2 = x^2","20"])", "pass"},
      {"A tree is supported by a wire anchored in the ground 4 m from its base. The wire is 2 m longer than the height "
       "of the tree. Using the variable $x$ for the length of the wire, write the equation [ANS] and find x in metres "
       "[ANS].",
       R"(["4^2 + (x-2)^2 = x^2","4"])", "fail"},
      {"A tree is supported by a wire anchored in the ground 4 m from its base. The wire is 2 m longer than the height "
       "of the tree. Using the variable $x$ for the length of the wire, write the equation [ANS] and find x in feet "
       "[ANS].",
       R"(["4^2 + (x-2)^2 = x^2","5"])", "none"},
      {"For my woodwork class: A tree is supported by a wire anchored in the ground 12 ft from its base.. the wire is "
       "8 ft longer than the height of the tree. variable $x$ = length of the wire. what's the equation [ANS] and "
       "what's x [ANS]?",
       R"(["12^2 + (x-8)^2 = x^2","12"])", "fail"},
      {"The wire is 8 yards longer than the height of the tree it holds up. A tree is supported by a wire anchored in "
       "the ground 12 yards from its base. Using the variable $x$ for the length of the wire, give the equation [ANS] "
       "and the value of x to the nearest yard [ANS].",
       R"(["12^2 + (x-8)^2 = x^2","13"])", "none"},
      // Another unit asked, rounding.
      {"A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than the "
       "height of the tree. Using the variable $x$ for the length of the wire in inches, write the equation [ANS] and "
       "find x [ANS].",
       R"(["8^2 + (x-2)^2 = x^2","17"])", "none"},
      {"A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than the "
       "height of the tree. Using the variable $x$ for the length of the wire, write the equation [ANS] and find x to "
       "the nearest foot [ANS].",
       R"(["8^2 + (x-2)^2 = x^2","17"])", "none"},
  });
}

TEST(ProblemFamilies, ATriangleDecidesAsPeopleWriteIt) {
  expect_rows({
      // Each relation in its own words, the angles asked in the order A, B,
      // C.
      {"Question 8 (5 points)\nIn triangle ABC, angle B is twice angle A, and angle C exceeds angle A by 18 degrees. "
       "Find m∠A = [ANS], m∠B = [ANS], m∠C = [ANS].",
       R"(["40.5","81","58.5"])", "pass"},
      {"In triangle ABC, angle B is twice angle A, and angle C is the sum of angle A and 54 degrees. What are the "
       "measures of angles A, B, and C? [ANS], [ANS], [ANS]",
       R"(["31.5","63","85.5"])", "pass"},
      {"In triangle ABC, angle B is twice as large as angle A, and angle C is 16 degrees larger than angle A. How "
       "many degrees are in each angle? [ANS], [ANS], [ANS]",
       R"(["82","41","57"])", "fail"},
      {"(ii) In triangle ABC, angle B is twice angle A, and angle C is 80 degrees more than angle A. Calculate the "
       "angles: A = [ANS], B = [ANS], C = [ANS]. Box your final answers.",
       R"(["25","50","105"])", "pass"},
      {"Given: in triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Find A, B and C. "
       "[ANS], [ANS], [ANS]",
       R"(["40","80","60"])", "pass"},
      {"In triangle ABC, angle B is twice angle A and angle C is 80 degrees more than angle A. Find each angle, then "
       "check that they add to 180 degrees. [ANS], [ANS], [ANS]",
       R"(["25","50","105"])", "pass"},
      {"In triangle ABC, angle B is twice angle A and angle C is 4 degrees greater than angle A. Give the size of "
       "each angle \u2014 angle A: [ANS], angle B: [ANS], angle C: [ANS].",
       R"(["44","88","48"])", "pass"},
      {"in triangle ABC angle B is twice angle A and angle C is 40 degrees more than angle A, find A [ANS] B [ANS] C "
       "[ANS]",
       R"(["35","75","70"])", "fail"},
      {"In triangle ABC, angle B is twice angle A and angle C is 32 degrees more than angle A.\nWork out the size of "
       "each angle.\nA = ............ [ANS]\nB = ............ [ANS]\nC = ............ [ANS]",
       R"(["37","74","69"])", "pass"},
      {"In triangle ABC, angle B is twice angle A and angle C is 80 degrees more than angle A. Find each angle, then "
       "check that they add to 360 degrees. [ANS], [ANS], [ANS]",
       R"(["25","50","105"])", "none"},
      {"In triangle ABC, angle B is twice angle A and angle C is 52 degrees more than angle A. Calculate the size of "
       "angles A, B and C, giving your answers in degrees. [ANS], [ANS], [ANS]",
       R"(["32","64","84"])", "pass"},
      {"In triangle ABC, angle B is twice angle A and angle C is 52 degrees more than angle A. Calculate the size of "
       "angles A, B and C, giving your answers in radians. [ANS], [ANS], [ANS]",
       R"(["32","64","84"])", "none"},
      // Another order, another angle.
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Find the measures of "
       "angles B, A and C: [ANS], [ANS], [ANS]",
       R"(["40","80","60"])", "none"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Find the exterior "
       "angles at A, B and C: [ANS], [ANS], [ANS].",
       R"(["40","80","60"])", "none"},
  });
}

TEST(ProblemFamilies, APowerFunctionDecidesAsPeopleWriteIt) {
  expect_rows({
      // Named first or last, and what it models.
      {"Exercise 3: Identify the parts of the power function y = 2x: exponent=[ANS], coefficient=[ANS].",
       R"(["1","2"])", "pass"},
      {"State exponent=[ANS] and coefficient=[ANS] for the power function h(x) = -15x.", R"(["1","15"])", "fail"},
      {"y = 3x is a power function with exponent=[ANS] and coefficient=[ANS].", R"(["1","3"])", "pass"},
      {"The function f(x) = 3x is a power function. What is its exponent=[ANS] and coefficient=[ANS]?",
       R"(["1","3"])", "pass"},
      {"Express y = 3x as a power function and find its exponent=[ANS] and its coefficient=[ANS].", R"(["3","1"])",
       "fail"},
      {"A printer prints 35 pages per minute, so P = 35x pages are printed in x minutes, a power function. Give "
       "exponent=[ANS] and coefficient=[ANS].",
       R"(["1","35"])", "pass"},
      {"The cost of x notebooks at $3 each is C(x) = 3x, which is a power function. Find exponent=[ANS] and "
       "coefficient=[ANS].",
       R"(["1","3"])", "pass"},
      {"The line y = 16x can be viewed as a power function. exponent=[ANS], coefficient=[ANS]", R"(["1","16"])",
       "pass"},
      {"f(x) = 18x is a power function \u2014 what goes in exponent=[ANS] and coefficient=[ANS]?", R"(["18","1"])",
       "fail"},
      {"Priya says y = 16x is a power function. Find exponent=[ANS] and coefficient=[ANS] for it.", R"(["1","16"])",
       "pass"},
      {"Rewrite y = 12x as a power function and give exponent=[ANS] and coefficient=[ANS].", R"(["1","12"])", "pass"},
      {"Is y = 8x a power function? Yes. Give exponent=[ANS] and coefficient=[ANS].", R"(["1","8"])", "pass"},
      {"Is y = 8x a power function? No. Give exponent=[ANS] and coefficient=[ANS].", R"(["1","8"])", "none"},
      {"The function h(x) = -7x is a power function. Fill in: exponent=[ANS] and coefficient=[ANS]. Enter integers "
       "or decimals.",
       R"(["1","-7"])", "pass"},
      {"The cost of x notebooks at $4 each is C(x) = 3x, which is a power function. Find exponent=[ANS] and "
       "coefficient=[ANS].",
       R"(["1","3"])", "none"},
      // A number beside it that is not its coefficient, a change of it.
      {"A printer prints 40 pages per minute, so P = 35x pages are printed in x minutes, a power function. Give "
       "exponent=[ANS] and coefficient=[ANS].",
       R"(["1","35"])", "none"},
      {"The function f(x) = 4x, shifted up 3 units, is a power function. Give exponent=[ANS] and coefficient=[ANS].",
       R"(["1","4"])", "none"},
      {"The reciprocal of y = 4x is a power function. Give exponent=[ANS] and coefficient=[ANS].", R"(["1","4"])",
       "none"},
  });
}

TEST(ProblemFamilies, ATableDecidesAsPeopleWriteIt) {
  expect_rows({
      // The question before or after the table, in its own words, and a
      // form that keeps the answer.
      {"The table below shows x-values and y-values for a linear function.\n\nx | y\n0 | 3\n1 | 5\n2 | 7\n\nWrite "
       "the linear equation for the table.",
       R"("y=2x+3")", "pass"},
      {"Find the linear equation that passes through these x-values and y-values: (2, 1), (4, 5), (6, 9).",
       R"("y=2x+3")", "fail"},
      {"For her science project, Ana recorded x-values and y-values that follow a linear equation: (0, 12), (3, 18), "
       "(6, 24). Write the linear equation.",
       R"("y=2x+12")", "pass"},
      {"Here are x-values and y-values from a linear equation: (1, 5), (2, 7), and (3, 9). Find the linear equation.",
       R"("y=2x+3")", "pass"},
      {"Use the table of x-values and y-values to write a linear equation.\nx | 1 | 2 | 3\ny | 5 | 7 | 9",
       R"("y=2x+3")", "pass"},
      {"Write the linear equation that models these x-values and y-values.\nx: 1, 2, 3\ny: 5, 7, 9", R"("y=2x+4")",
       "fail"},
      {"Find the linear equation for the x-values and y-values. Write your answer in slope-intercept form y = mx + "
       "b.\n1 5\n2 7\n3 9",
       R"("y=2x+3")", "pass"},
      {"Determine the linear equation in slope-intercept form for the x-values and y-values listed: x: 0, y: 10; x: "
       "5, y: 0; x: 10, y: -10.",
       R"("y=-2x+10")", "pass"},
      {"Write the linear equation relating the x-values and y-values in the table.\n\n$\\begin{array}{|c|c|}\\hline x "
       "& y \\\\ \\hline -2 & 7 \\\\ \\hline 0 & 3 \\\\ \\hline 2 & -1 \\\\ \\hline\\end{array}$",
       R"("y=-2x+3")", "pass"},
      // Another form, roles reversed or swapped.
      {"Find the linear equation for the x-values and y-values in the table in point-slope form.\n1 5\n2 7\n3 9",
       R"("y=2x+3")", "none"},
      {"Find the linear equation for the x-values and y-values, but use the y-values as inputs and the x-values as "
       "outputs: (1, 5), (2, 7), (3, 9).",
       R"("y=2x+3")", "none"},
      {"Swap the x-values and y-values and find the linear equation: (1, 5), (2, 7), (3, 9).", R"("y=2x+3")", "none"},
      // Pairs told with "with", a LaTeX tabular, a remark on the working,
      // the equation asked as "it".
      {"The x-values and y-values come in pairs: 0 with 3, 1 with 5, 2 with 7. Find the linear equation.",
       R"("y=2x+3")", "pass"},
      {"Find the linear equation represented by the x-values and y-values in the table.\n\\begin{tabular}{|c|c|}"
       "\\hline x & y \\\\ \\hline 0 & 3 \\\\ 1 & 5 \\\\ 2 & 7 \\\\ \\hline\\end{tabular}",
       R"("y=2x+3")", "pass"},
      {"A linear equation gives the following x-values and y-values: (0, 3), (1, 5), (2, 7). Find it.", R"("y=3x+2")",
       "fail"},
      {"Write the linear equation for the x-values and y-values in the table, and show how you found the slope.\n"
       "| x | y |\n|---|---|\n| 0 | 3 |\n| 1 | 5 |\n| 2 | 7 |",
       R"("y=2x+3")", "pass"},
      {"Using the x-values and y-values listed as ordered pairs {(0, 3), (1, 5), (2, 7)}, determine the linear "
       "equation.",
       R"("y=2x+3")", "pass"},
      {"A linear equation gives the following x-values and y-values: (0, 3), (1, 5), (2, 7). Find it when x = 4.",
       R"("y=2x+3")", "none"},
      {"Sipho recorded these x-values and y-values in his lab book: (1, 4), (2, 7), (3, 10). Find the linear equation "
       "that fits them.",
       R"("y=3x+1")", "pass"},
      {"Data set A \u2014 x-values: 0, 2, 4; y-values: 1, 5, 9. Write the linear equation.", R"("y=2x+1")", "pass"},
      {"The x-values 1, 2, 3 go with the y-values 8, 11, 14. Find the linear equation.", R"("y=3x+8")", "fail"},
      {"Each pair below gives x-values and y-values of a linear equation. Write the equation.\n(0, 7)\n(1, 4)\n(2, 1)",
       R"("y=-3x+7")", "pass"},
      {"Find the linear equation for the following x-values and y-values. [3 marks]\n(1, 6), (2, 8), (3, 10)",
       R"("y=2x+4")", "pass"},
  });
}

TEST(ProblemFamilies, ASystemDecidesAsPeopleWriteIt) {
  expect_rows({
      // By any method, its blanks before or after it, or its pair.
      {"Exercise 5.1\nSolve the system of equations using substitution:\ny = 3x - 5\n2x + y = 15", R"("x=4, y=7")",
       "pass"},
      {"Use Gaussian elimination to solve the system. Give your answer as x = [ANS], y = [ANS].\n$x - 3y = -7$\n$2x "
       "+ y = 7$",
       R"("x=3, y=2")", "fail"},
      {"Mei used Gaussian elimination on this system. Find its solution.\n8x - 3y = 7\n2x + y = 7",
       R"({"x": 2, "y": 3})", "pass"},
      {"Solve the system of equations: $3x + 2y = 7$; $x + 4y = -1$. Express the solution as an ordered pair (x, y).",
       "[3, -1]", "pass"},
      {"What is the solution to the system of equations 2x + y = 5, x - y = 1?", R"("x=2, y=1")", "pass"},
      {"Solve the following system of equations:\n(1) 2x + y = 5\n(2) x - y = 1", R"("x=2, y=1")", "pass"},
      {"Solve the system of equations 2x + y = 5, x - y = 1 and find the values of x and y.", R"("x=1, y=2")",
       "fail"},
      {"Solve the system of equations 2x + y = 5, x - y = 1. Write your answer as an ordered pair.", "[1, 2]", "fail"},
      // Another order, a second question, numbers the system does not hold.
      {"Solve the system of equations: 2x + 3y = 7, x - y = 1. Express the solution as an ordered pair (y, x).",
       "[2, 1]", "none"},
      {"Solve the system of equations: 2x + 3y = 7, x - y = 1, and give x + y.", R"("x=2, y=1")", "none"},
      // A method applied to the system, rows labelled, answers entered one
      // a line, three unknowns.
      {"Apply Gaussian elimination to the system: 2x + 3y = 7, x - y = 1.\nFind its solution.", R"("x=2, y=1")",
       "pass"},
      {"Use Gaussian elimination to solve the linear system.\nR1: 2x + 3y = 7\nR2: x - y = 1", R"("x=1, y=2")",
       "fail"},
      {"Use any method to solve the linear system below.\n2x + 3y = 7\nx - y = 1\nEnter x: [ANS]\nEnter y: [ANS]",
       R"(["2","1"])", "pass"},
      {"system of equations!!\n x = 3y\n x + y = 16\nsolve for x and y", R"("x=12, y=4")", "pass"},
      {"Solve the system of equations with three unknowns:\n2x + y + z = 7\nx - y + 2z = 5\nx + y - z = 1",
       R"("x=2, y=1, z=2")", "pass"},
      {"Solve using elimination. The system of equations is 3x + 2y = 12 and x - 2y = -4.", R"("x=2, y=3")", "pass"},
      {"Solve the system of equations (show all steps): 6x - 2y = 8; 3x + y = 11.", R"("x=3.5, y=2.5")", "fail"},
      {"Find the solution of the system of equations 4x + 3y = 10, 2x - y = 0. Write it as an ordered pair (x, y).",
       R"("x=1, y=2")", "pass"},
      {"For the school play, adult tickets cost $6 and student tickets cost $4. Solve the system of equations:\na + s "
       "= 150\n6a + 4s = 760",
       R"("a=80, s=70")", "none"},
  });
}

TEST(ProblemFamilies, ATableDecidesInEveryLayout) {
  // The rows (1, 5), (2, 7), (3, 9): y = 2x + 3.
  constexpr std::string_view kAsk = "Find the linear equation through the x-values and y-values of the table: ";
  for (std::string_view layout : {
           "(1, 5), (2, 7), (3, 9).",
           "(1,5), (2,7), (3,9).",
           "(1,5),(2,7),(3,9)",
           "1 and 5, 2 and 7, 3 and 9.",
           "1 5 2 7 3 9.",
           "\n1 5\n2 7\n3 9",
           "\n1, 5\n2, 7\n3, 9\n",
           "\nx | y\n1 | 5\n2 | 7\n3 | 9",
           "\n| x | y |\n|---|---|\n| 1 | 5 |\n| 2 | 7 |\n| 3 | 9 |",
           "$\\begin{array}{c|c} x & y \\\\ \\hline 1 & 5 \\\\ 2 & 7 \\\\ 3 & 9 \\end{array}$",
           "\n1\t5\n2\t7\n3\t9",
           "1, 5; 2, 7; 3, 9.",
           "x-values: 1, 2, 3; y-values: 5, 7, 9.",
       }) {
    const std::string problem = std::string(kAsk) + std::string(layout);
    expect_rows({{problem, R"("y=2x+3")", "pass"}, {problem, R"("y=2x+4")", "fail"}});
  }
}

TEST(ProblemFamilies, ArithmeticTrigonometryBoundsAndSlopesDecideAsPeopleWriteThem) {
  expect_rows({
      // Words that say how to work it out, or who asks; a heading, where it is set.
      {"Using the order of operations, what is 20 - 4*3?", "8", "pass"},
      {"Using the order of operations, what is 20 - 4*3?", "9", "fail"},
      {"Unit 5 Practice, #3\nAt the school fair math booth, the sign asks: What is 11*11 - 21?", "100", "pass"},
      {"Mental math: What is 25*4?\nFinal answer: [ANS]", "100", "pass"},
      {"Quick question: your teacher asks, what is 2 + 3*4?\nA: [ANS]", "14", "pass"},
      // The facts as someone is told them, the angle named, the quadrant asked apart or labelled.
      {"Let a be an angle such that sin(a)=0.8 and cos(a)>0. Find cos(a), sin(2a), cos(2a) and tan(2a). Which "
       "quadrant is 2a in?",
       R"([0.6, 0.96, -0.28, -3.428571, "II"])", "pass"},
      {"Jamal is told that sin(a)=0.6 and cos(a) < 0. Help him find cos(a), sin(2a), cos(2a), tan(2a), and the "
       "quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", "pass"},
      {"Use the double-angle identities. Given sin(a)=0.6 and cos(a) < 0:\n(a) cos(a) = [ANS]\n(b) sin(2a) = "
       "[ANS]\n(c) cos(2a) = [ANS]\n(d) tan(2a) = [ANS]\n(e) the quadrant of 2a: [ANS]",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", "pass"},
      {"Given that sin(a)=0.6 and that cos(a) < 0, calculate the following: cos(a), sin(2a), cos(2a), tan(2a), "
       "and the quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", "pass"},
      {"Find cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a, given that sin(a)=0.6 and cos(a)<0.",
       R"([-0.8, -0.96, 0.28, -3.428571, "I"])", "fail"},
      // The interval first, a method named, the values of theta asked.
      {"On $0 \\leq \\theta < 2\\pi$, find all solutions of $\\cos 3\\theta + \\cos 5\\theta = 0$.",
       "[0.392699, 1.178097, 1.570796, 1.963495, 2.748894, 3.534292, 4.319690, 4.712389, 5.105088, 5.890486]",
       "pass"},
      {"Nadia is studying sum-to-product formulas. Use a sum-to-product identity to solve cos(theta) + "
       "cos(3theta) = 0, 0 ≤ theta < 2π.",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]", "pass"},
      {"Find all solutions in the interval 0 ≤ theta < 2π of cos(theta) + cos(3theta) = 0.",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]", "pass"},
      {"Solve: cos(theta) + cos(3theta) = 0 (0 ≤ theta < 2π).",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]", "pass"},
      {"Find each theta, 0 ≤ theta < 2π, for which cos(theta) + cos(3theta) = 0.",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.6]", "fail"},
      // The solution set asked for, before or after the bounds; bounds one a line.
      {"Solve the compound inequality and write the solution in interval notation: x ≤ 5 and x ≤ 2.",
       R"("(-infinity, 2]")", "pass"},
      {"What is the solution of the compound inequality $x \\leq 4$ and $x \\leq -6$? Write it in interval "
       "notation.",
       R"("(-infinity, 4]")", "fail"},
      {"Solve the compound inequality:\n- x ≤ 10\n- x ≤ 4\nBoth conditions must hold.", R"("(-infinity, 4]")",
       "pass"},
      // Named points, the points in either order, h said not to be zero, the points named first.
      {"Determine the slope of the line passing through the points P(x, 4x - 3) and Q(x + h, 4(x + h) - 3).", "4",
       "pass"},
      {"Find the slope of the line passing through the points (a + h, 9(a + h) - 1) and (a, 9a - 1), h ≠ 0.", "8",
       "fail"},
      {"The points (x, 4 - 6x) and (x + h, 4 - 6(x + h)) lie on a line. Find the slope of the line passing through "
       "the points.",
       "-6", "pass"},
      // Who plotted the points, points named first, the secant line, asked
      // as "is what number?".
      {"Jordan plotted the points (a, 11a - 2) and (a + h, 11(a + h) - 2). Find the slope of the line passing "
       "through these points.",
       "11", "pass"},
      {"$$P = (a, 5a - 2), \\quad Q = (a + h, 5(a + h) - 2)$$\nFind the slope of the line passing through the points "
       "P and Q.",
       "5", "pass"},
      {"Find the slope of the secant line, that is, the slope of the line passing through the points (x, 3 - x) and "
       "(x + h, 3 - (x + h)).",
       "1", "fail"},
      {"The slope of the line passing through the points (a, 0.75a - 3) and (a + h, 0.75(a + h) - 3) is what number?",
       "0.75", "pass"},
      {"The points (a, 9a + 2) and (a + h, 9(a + h) + 2) are given. What is the slope of the line passing through "
       "them?",
       "9", "pass"},
      {"Show that the slope of the line passing through the points (a, 4a + 7) and (a + h, 4(a + h) + 7) is a "
       "constant, and find it.",
       "4", "pass"},
      {"Jordan plotted the points (a, 11a - 2) and (a + h, 11(a + h) - 2). Find the slope of the line passing "
       "through these points, rounded to the nearest ten.",
       "11", "none"},
  });
}

TEST(ProblemFamilies, RequestsInOtherStylesDecide) {
  // The question stands among words of a request in any order: polite or
  // terse, as a task someone has, with the facts before or after it.
  const std::string_view rotation = "[18, 10]";
  const std::string_view double_angle = R"([-0.8, -0.96, 0.28, -3.428571, "IV"])";
  const std::string_view cos_sum = "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]";
  expect_rows({
      {"Hey guys, quick sanity check before my test tomorrow - what is 15 - 3*4?", "3", "pass"},
      {"Mum asked me to check my little brother's homework. The sheet says: What is 6 + 6/3?", "4", "fail"},
      {"A carousel at Luna Park in Melbourne makes one complete revolution every 20 seconds while the music plays. "
       "Find how many degrees it turns per second and how many seconds it takes to turn 180 degrees.",
       rotation, "pass"},
      {"Tutor's notes: a carousel makes one complete revolution every 20 seconds. Ask the student for the degrees "
       "turned per second and the seconds needed to turn 180 degrees.",
       "[10, 18]", "fail"},
      {"Consider a carousel that makes one complete revolution every 20 seconds. What is its rate in degrees per "
       "second? How many seconds does it need to turn 180 degrees?",
       rotation, "pass"},
      {"Hey everyone, my gym membership is now $49.50 a month, which is 10 percent higher than last year's monthly "
       "price. Can someone find last year's monthly price?",
       "45", "pass"},
      {"A car rental company charges $71.50 per day, which is 10 percent higher than it charged last summer. Find the "
       "daily charge last summer.",
       "65", "pass"},
      {"Nadia sells handmade candles at a market in Leeds. Each candle now costs $18, which is 20 percent higher "
       "than last year's price. Find last year's price.",
       "14.4", "fail"},
      {"Given: sin(a)=0.6, cos(a)<0.\nRequired: cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a.",
       double_angle, "pass"},
      {"Use the given information to find cos(a), sin(2a), cos(2a) and tan(2a), and determine the quadrant in which "
       "2a lies.\nsin(a)=0.6, cos(a) < 0",
       double_angle, "pass"},
      {"Question 4\n\nIt is given that sin(a)=0.6 and cos(a) < 0.\n\n(a) Calculate cos(a).\n(b) Calculate "
       "sin(2a), cos(2a) and tan(2a).\n(c) State the quadrant in which 2a lies.",
       R"([-0.8, -0.96, 0.28, -3.428571, "III"])", "fail"},
      {"Hey all, stuck on this one: solve cos(theta) + cos(3theta) = 0 for 0 ≤ theta < 2π. Any help appreciated!",
       cos_sum, "pass"},
      {"Wei is preparing for an exam in Beijing. He must solve cos(theta) + cos(3theta) = 0 for 0 ≤ theta < 2π. "
       "Find all the solutions for him.",
       cos_sum, "pass"},
      {"Would you be so kind as to find every theta with 0 ≤ theta < 2π for which cos(3theta) + cos(theta) = 0?",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.6]", "fail"},
      {"Hey, how do I solve the compound inequality x ≤ 8 and x ≤ 5? Answer in interval notation pls.",
       R"("(-infinity, 5]")", "pass"},
      {"Mr. Okafor wrote the compound inequality x ≤ 5 and x ≤ 2 on the board in his classroom in Lagos. Solve the "
       "compound inequality.",
       R"("(-infinity, 5]")", "fail"},
      {"Solve the compound inequality\n\\[x \\leq 16 \\quad\\text{and}\\quad x \\leq 21.\\]\nExplain your "
       "reasoning.",
       R"("(-infinity, 16]")", "pass"},
      {"Which interval is the solution of the compound inequality x ≤ 7 and also x ≤ 4?", R"("(-infinity, 4]")",
       "pass"},
      {"A coat costs $150 this year. That's 25 percent higher than last year's price. Find last year's price.", "120",
       "pass"},
      {"Find the original price of a jacket that now sells for $90, which is 20 percent higher than the original "
       "price.",
       "75", "pass"},
      {"A wheel, turning at a steady rate, makes exactly one complete revolution every 30 seconds. Assuming a "
       "constant rate, how many degrees does it turn in a single second, and how long does it take to turn 180 "
       "degrees (in seconds)?",
       "[12, 15]", "pass"},
      {"The angle a has sin(a)=0.6 and cos(a) < 0. Use double-angle identities to find cos(a), sin(2a), cos(2a) and "
       "tan(2a) exactly. Then decide which quadrant 2a is in.",
       double_angle, "pass"},
      {"What values of theta in 0 ≤ theta < 2π satisfy cos(theta) + cos(3theta) = 0? Give them as exact values in "
       "radians.",
       cos_sum, "pass"},
      // Who asks whom, and stories inside the statement.
      {"Olivia, who is in Year 5 at a primary school in Manchester, asks her dad: what is 40 - 8*4?", "8", "pass"},
      {"At the county fair in Ohio, Maria rides a Ferris wheel that makes one complete revolution every 20 seconds. "
       "I would really appreciate it if you could tell me how many degrees the wheel turns per second and how many "
       "seconds it takes to turn 180 degrees.",
       "[18, 10]", "pass"},
      {"Grace pays $210 a month for her phone and internet, which is 5 percent higher than last year. Find what she "
       "paid a month last year.",
       "200", "pass"},
      {"During a trig lesson at a school in Leeds, Ms Khan tells the class that sin(a)=0.6 and cos(a) < 0. Find "
       "cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a.",
       double_angle, "pass"},
      {"During a trig lesson, Ms Khan asks the class to solve cos(theta) + cos(3theta) = 0 for 0 ≤ theta < 2π.",
       cos_sum, "pass"},
      {"compound inequality x ≤ 15 and x ≤ 12 - solve, interval notation.", R"("(-infinity, 15]")", "fail"},
  });
}

TEST(ProblemFamilies, WordsOutsideARequestLeaveItToTheModelVerifier) {
  const std::string_view double_angle = R"([-0.8, -0.96, 0.28, -3.428571, "IV"])";
  const std::string_view cos_sum = "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]";
  expect_rows({
      {"Hey guys, quick question from my binary homework: what is 101 + 11?", "112", "none"},
      {"Dear tutor, my son is stuck on his integer division homework: what is 7/2?", "3.5", "none"},
      {"A fan makes one complete revolution every 30 seconds while the motor slows. How many degrees does it turn "
       "per second, and how many seconds does it take to turn 180 degrees?",
       "[12, 15]", "none"},
      {"Tutor's notes: a fan makes one complete revolution every 30 seconds. Ask the student for the degrees turned "
       "per minute and the seconds needed to turn 180 degrees.",
       "[12, 15]", "none"},
      // What a price is for, named twice.
      {"A pass costs $50 per week, which is 25 percent higher than last year. Find last year's monthly cost.", "40",
       "none"},
      {"A monthly pass costs $60, which is 20 percent higher than last year's weekly pass price. Find last year's "
       "weekly pass price.",
       "50", "none"},
      // Another value, unit, order or precision asked.
      {"Given sin(a)=0.6 and cos(a) < 0, find cos(a), sin(2a), cos(2a), tan(2a), sin(a) and the quadrant of 2a.",
       double_angle, "none"},
      {"Given sin(a)=0.6 and cos(a) < 0, find cos(a), sin(2a), cos(2a), tan(2a) and which quadrant a lies in.",
       double_angle, "none"},
      {"Given sin(a)=0.6 and cos(a) < 0, find cos(a), sin(2a), cos(2a), tan(2a) to two decimal places and the "
       "quadrant of 2a.",
       double_angle, "none"},
      {"How do I find the number of solutions of cos(theta) + cos(3theta) = 0 for 0 ≤ theta < 2π?", cos_sum, "none"},
      {"Find a solution of cos(theta) + cos(3theta) = 0 in the interval 0 ≤ theta < 2π.", cos_sum, "none"},
      {"Solve cos(theta) + cos(3theta) = 0 for 0 ≤ theta < 2π, and give the sum of the solutions.", cos_sum, "none"},
      {"How do I solve the compound inequality x ≤ 8 and x ≤ 5 over the integers?", R"("(-infinity, 5]")", "none"},
      {"Solve the compound inequality x ≤ 7 and x ≤ 4 in the set of whole numbers.", R"("(-infinity, 4]")", "none"},
      {"Solve the compound inequality x ≤ 7 and x ≤ 4. Then solve the compound inequality x ≤ 2 and x ≤ 9.",
       R"("(-infinity, 4]")", "none"},
      {"Solve the compound inequality $x \\leq 10000000000$ and $x \\leq 3!$.", R"("(-infinity, 3]")", "none"},
  });
}

TEST(ProblemFamilies, ASlopeIsAskedInManyWays) {
  expect_rows({
      // The points given in a clause of their own.
      {"Q.12 If two points are (a, 4a + 5) and (a + h, 4(a + h) + 5), find the slope of the line passing through the "
       "points.   [2 marks]",
       "4", "pass"},
      {"Given that the points are (x, 2x) and (x + h, 2(x + h)), find the slope of the line passing through them.", "3",
       "fail"},
      // Asked politely or as someone set it, as a blank to fill, the points
      // named first, a tip on the steps, h said not to be zero first.
      {"Good evening. I would appreciate it very much if you could find the slope of the line passing through the "
       "points (x, 0.5x + 6) and (x + h, 0.5(x + h) + 6). Thank you for your patience.",
       "0.5", "pass"},
      {"Mrs. Singh asked her Class XI students in Lucknow to find the slope of the line passing through the points "
       "(a, 6a + 5) and (a + h, 6(a + h) + 5). What slope should they get?",
       "5", "fail"},
      {"Practice: The slope of the line passing through the points (a, 9 - 2a) and (a + h, 9 - 2(a + h)) is ____.",
       "-2", "pass"},
      {"For the points (a, 7a + 2) and (a + h, 7(a + h) + 2), find the slope of the line passing through the points.",
       "7", "pass"},
      {"Task 4 \u2014 Determine the slope of the line passing through the points A(x, 2x + 7) and B(x + h, 2(x + h) + "
       "7). Hint: subtract the y-coordinates first.",
       "3", "fail"},
      {"Let h \u2260 0. Find the slope of the line passing through the points (x, 3x - 2) and (x + h, 3(x + h) - 2).",
       "3", "pass"},
      {"hey can someone help me find the slope of the line passing through the points (a, 3a+4) and (a+h, "
       "3(a+h)+4)? thx",
       "3", "pass"},
      {"Please find, showing all steps, the slope of the line passing through the points (a, 8a) and (a + 4h, 8(a + "
       "4h)).",
       "8", "pass"},
      {"How do I find the slope of the line passing through the points (a, 4a + 3) and (a + h, 4(a + h) + 3)?", "4",
       "pass"},
      {"Your task is to find the slope of the line passing through the points (x, 6x - 1) and (x + h, 6(x + h) - 1).",
       "5", "fail"},
      {"Try It #3\nFind the slope of the line passing through the points (a, 3a) and (a + h, 3(a + h)). (Hint: the h's "
       "cancel.)",
       "3", "pass"},
      {"Note: h \u2260 0.\nDetermine the slope of the line passing through the points (a, 7 - 4a) and (a + h, 7 - 4(a + "
       "h)). State your answer.",
       "-4", "pass"},
      {"What would the slope of the line passing through the points (a, 4a - 1) and (a + h, 4(a + h) - 1) be?", "4",
       "pass"},
      {"Slope of the line passing through the points (a, 2a + 5) and (a + h, 2(a + h) + 5) = ?", "5", "fail"},
      {"Find m, the slope of the line passing through the points (a, 9a - 3) and (a + h, 9(a + h) - 3).", "9", "pass"},
      // A tip that changes the quotient, a claim, another slope.
      {"Hint: subtract the x-coordinates first, then divide by the y-coordinates. Find the slope of the line passing "
       "through the points (a, 3a + 2) and (a + h, 3(a + h) + 2).",
       "3", "none"},
      {"Find the slope of the line passing through the points (a, 3a + 2) and (a + h, 3(a + h) + 2). Hint: the slope "
       "is negative.",
       "3", "none"},
      {"Ms. Okafor's class in Lagos was asked: what is the reciprocal of the slope of the line passing through the "
       "points (a, 3a + 2) and (a + h, 3(a + h) + 2)?",
       "3", "none"},
      {"Your task is to write the equation of the line, then find the slope of the line passing through the points "
       "(a, 3a + 2) and (a + h, 3(a + h) + 2).",
       "3", "none"},
      {"Note: the slope is negative.\nDetermine the slope of the line passing through the points (a, 7 - 4a) and (a + "
       "h, 7 - 4(a + h)).",
       "-4", "none"},
      {"What would the slope of the line passing through the points (a, 4a - 1) and (a + h, 4(a + h) - 1) be if h "
       "were 2?",
       "4", "none"},
  });
}

TEST(ProblemFamilies, ATableDecidesAmongTheSentencesAroundIt) {
  expect_rows({
      // A scene and what the values measure, the question before or after
      // the table or asked twice, terse and chat wordings, labelled parts.
      {"A plumber in Leeds charges a call-out fee plus an hourly rate. The x-values are hours worked and the y-values "
       "are the charges in pounds: (1, 75), (2, 115), (3, 155). Find the linear equation.",
       R"("y=40x+35")", "pass"},
      {"Maya records the cost y, in dollars, of renting a kayak for x hours at a lake in Oregon. Her x-values and "
       "y-values are (1, 25), (2, 40), (3, 55). Find the linear equation.",
       R"("y=15x+11")", "fail"},
      {"The x-values (degrees Celsius) and y-values (degrees Fahrenheit) are (0, 32), (10, 50), (20, 68). Find the "
       "linear equation.",
       R"("y=1.8x+32")", "pass"},
      {"Linear Functions\nTable Practice\n\nx | y\n-1 | -4\n0 | -1\n1 | 2\n\nWrite the linear equation for these "
       "x-values and y-values.",
       R"("y=3x-1")", "pass"},
      {"Linear equation? x-values/y-values: (0, 4), (1, 1), (2, -2).", R"("y=-3x+4")", "pass"},
      {"Data: x-values 1, 2, 3, 4; y-values 3, 7, 11, 15.\nTask: find the linear equation.", R"("y=4x+1")", "fail"},
      {"hey so my teacher gave us these x-values and y-values: (2, 3), (4, 4), (6, 5). whats the linear equation??",
       R"("y=0.5x+2")", "pass"},
      {"A candle burns down steadily. Rahul recorded its height y (in cm) after x hours as x-values and y-values: (0, "
       "20), (1, 18), (2, 16). Find the linear equation.",
       R"("y=-2x+20")", "pass"},
      {"Find the linear equation from these x-values and y-values:\nx=1 \u2192 y=-1; x=2 \u2192 y=-4; x=3 \u2192 y=-7",
       R"("y=-3x+2")", "pass"},
      {"A gym charges a joining fee plus a monthly fee. Let x be the number of months and y the total cost in dollars. "
       "The x-values and y-values are (1, 70), (2, 100), (3, 130). Find the linear equation.",
       R"("y=30x+40")", "pass"},
      {"We want the linear equation that passes through these x-values and y-values: (1, 1), (3, 7), (5, 13).",
       R"("y=3x+2")", "fail"},
      {"When x = 1, y = 5; when x = 2, y = 7; when x = 3, y = 9. Find the linear equation for these x-values and "
       "y-values.",
       R"("y=2x+3")", "pass"},
      {"Find the linear equation for the x-values and y-values.\n\n| Input (x) | Output (y) |\n|---|---|\n| 1 | 5 "
       "|\n| 2 | 7 |\n| 3 | 9 |",
       R"("y=2x+3")", "pass"},
      // Roles told the other way, another unit asked, a change of the values.
      {"Rahul recorded the times as y-values and the heights as x-values: (0, 20), (1, 18), (2, 16). Find the linear "
       "equation.",
       R"("y=-2x+20")", "none"},
      {"The x-values (hours) and y-values (minutes) are (1, 60), (2, 120), (3, 180). Find the linear equation giving "
       "y in hours.",
       R"("y=60x")", "none"},
      {"A plumber charges a fee plus a rate per hour, but the y-values are doubled. Find the linear equation for the "
       "x-values and y-values (1, 5), (2, 7), (3, 9).",
       R"("y=2x+3")", "none"},
      {"Jordan is checking binary patterns. Find the linear equation for the x-values and y-values (1, 10), (10, "
       "100), (11, 110).",
       R"("y=10x")", "none"},
      {"How do I find the linear equation of the inverse for these x-values and y-values? (1, 5), (2, 7), (3, 9)",
       R"("y=2x+3")", "none"},
  });
}

TEST(ProblemFamilies, ASystemDecidesAmongTheSentencesAroundIt) {
  expect_rows({
      // The system said to be given or defined by its equations.
      {"Solve the linear system given by\nx + 2y = 4\n3x - 4y = 2", R"("x=2, y=1")", "pass"},
      {"Solve the system of equations defined by x + 2y = 4 and 3x - 4y = 2.", R"("x=1, y=2")", "fail"},
      // Who has the system, what its letters stand for, the ask before or
      // after it or only a heading, politely or in a chat.
      {"Dear tutor,\nMy daughter Aanya, who studies in Class X in Kochi, is stuck on this system of equations:\n3x - "
       "y = 7\nx + 2y = 7\nCould you please find x and y? Thank you.",
       R"("x=3, y=2")", "pass"},
      {"A pupil at a school in Norwich has written down the following linear system and would like it solved, "
       "please:\nx + 4y = 18\n3x - y = 2",
       R"("x=4, y=2")", "fail"},
      {"Tickets for a school play in Ohio: the system of equations below models the sales, where s is the number of "
       "student tickets and t is the number of teacher tickets.\ns + t = 50\n3s + 5t = 170\nFind s = [ANS] and t = "
       "[ANS].",
       R"("s=40, t=10")", "pass"},
      {"SIMULTANEOUS EQUATIONS\nLinear system practice\n\n6x + y = 20\nx + y = 5", R"("x=3, y=2")", "pass"},
      {"hey can u solve this system of equations for me: 2x + y = 7, x - y = 2. thx!", R"("x=3, y=1")", "pass"},
      {"The following is a linear system in x and y: x + y = 10, x - y = 4. What is the solution?", R"("x=3, y=7")",
       "fail"},
      {"Please use Gauss-Jordan elimination to solve the system below and give the ordered pair (x, y).\n2x - 3y = "
       "-4\nx + y = 3",
       "[1, 2]", "pass"},
      {"How do I solve this system of equations? 2x + 3y = 12 and x - y = 1", R"("x=3, y=2")", "pass"},
      {"A farmer counts chickens c and goats g, giving the system of equations c + g = 20 and 2c + 4g = 56. Solve it.",
       R"("c=8, g=12")", "fail"},
      {"Find the values of x and y that satisfy the system of equations 2x + y = 9 and x - y = 3.", R"("x=4, y=1")",
       "pass"},
      {"Solve for x and y in the linear system 3x + 2y = 8, x + y = 3.", R"("x=1, y=2")", "fail"},
      {"Solve the system of equations and write the solution as (x, y): 5x + y = 11, x - y = 1.", "[2, 1]", "pass"},
      {"Solve the system of equations:\n2x + y = 5 (1)\nx - y = 1 (2)", R"("x=2, y=1")", "pass"},
      // The pair asked the other way, another value asked, a condition.
      {"Use Gaussian elimination.\nx + y = 10\nx - y = 4\nGive the ordered pair (y, x).", "[3, 7]", "none"},
      {"Marcus, a student in Toronto, is solving a system of equations for his homework:\n3u + v = 11\nu - v = "
       "1\nFind u + v = [ANS].",
       R"("u=3, v=2")", "none"},
      {"The following is a linear system in x and y: x + y = 10, x - y = 4. What is the solution if x is negative?",
       R"("x=7, y=3")", "none"},
      {"How do I solve this system of equations and find x + y? 2x + 3y = 12 and x - y = 1", R"("x=3, y=2")", "none"},
      {"What values of x and y make both equations in this system of equations false? x + y = 5, x - y = 1",
       R"("x=3, y=2")", "none"},
  });
}

TEST(ProblemFamilies, ATriangleIsAskedInManyWays) {
  expect_rows({
      // A scene or a fact before, relations in symbols, each angle asked
      // apart, blanks with their unit, polite and terse wordings.
      {"Lucy, a pupil in Bristol, is cutting out a paper triangle for a display. In triangle ABC, angle B is twice "
       "angle A and angle C is 8 degrees more than angle A. Find the three angles A, B and C: [ANS], [ANS], [ANS].",
       R"(["43","86","51"])", "pass"},
      {"In triangle ABC, angle B is twice angle A, and angle C = angle A + 28\u00b0. Calculate each angle: A = "
       "[ANS], B = [ANS], C = [ANS].",
       R"(["38","76","66"])", "pass"},
      {"(1 point) In triangle ABC, angle B is twice angle A, and angle C is 16 degrees more than angle A.\nA = [ANS] "
       "degrees\nB = [ANS] degrees\nC = [ANS] degrees",
       R"(["41","82","58"])", "fail"},
      {"Angles in a triangle\nIn triangle ABC, angle B is twice angle A and angle C is 16\u00b0 more than angle "
       "A.\n(i) Find angle A. [ANS]\n(ii) Find angle B. [ANS]\n(iii) Find angle C. [ANS]",
       R"(["41","82","57"])", "pass"},
      {"Using the fact that the angles of a triangle add up to one hundred and eighty degrees, solve: In triangle "
       "ABC, angle B is twice angle A and angle C is 92 degrees more than angle A. A = [ANS], B = [ANS], C = [ANS].",
       R"(["22","44","114"])", "pass"},
      {"hi!! so in triangle ABC angle B is twice angle A and angle C is 12 degrees more than angle A... what are the "
       "angles? [ANS] [ANS] [ANS]",
       R"(["42","84","54"])", "pass"},
      {"Can you find the angles of triangle ABC? In triangle ABC, angle B is twice angle A and angle C is 8 degrees "
       "more than angle A. [ANS], [ANS], [ANS]",
       R"(["43","86","51"])", "pass"},
      {"A carpenter cuts a triangular brace. In triangle ABC, angle B is twice angle A and angle C is 28 degrees more "
       "than angle A. Find A = [ANS], B = [ANS], C = [ANS].",
       R"(["76","38","66"])", "fail"},
      {"Note: the angles of a triangle sum to 180 degrees.\nIn triangle ABC, angle B is twice angle A and angle C is "
       "12 degrees more than angle A. State A = [ANS], B = [ANS], C = [ANS].",
       R"(["42","84","54"])", "pass"},
      {"In triangle ABC, angle B is twice angle A, and angle C is 48 degrees more than angle A. Compute the measures "
       "of the angles at A, B and C: A = [ANS]\u00ba, B = [ANS]\u00ba, C = [ANS]\u00ba",
       R"(["33","66","81"])", "pass"},
      // Angles asked out of order, in another unit, other angles.
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A.\n(i) Find angle B. "
       "[ANS]\n(ii) Find angle A. [ANS]\n(iii) Find angle C. [ANS]",
       R"(["40","80","60"])", "none"},
      {"Given: In triangle ABC, angle B is twice angle A; angle C is 20 degrees more than angle A.\nRequired: A = "
       "[ANS] radians, B = [ANS] radians, C = [ANS] radians",
       R"(["40","80","60"])", "none"},
      {"Consider triangle ABC. In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle "
       "A. Students should find the exterior angles A = [ANS], B = [ANS], C = [ANS].",
       R"(["40","80","60"])", "none"},
      {"How do I find the exterior angles? In triangle ABC, angle B is twice angle A and angle C is 20 degrees more "
       "than angle A. A = [ANS], B = [ANS], C = [ANS]",
       R"(["40","80","60"])", "none"},
      {"Note: the angles of a triangle sum to 360 degrees.\nIn triangle ABC, angle B is twice angle A and angle C is "
       "12 degrees more than angle A. State A = [ANS], B = [ANS], C = [ANS].",
       R"(["42","84","54"])", "none"},
  });
}

TEST(ProblemFamilies, ATreeIsAskedInManyWays) {
  expect_rows({
      // Where it stands and who looks at it, x named tersely or "denoted",
      // the two asked politely, apart, or on answer lines.
      {"At a nursery in Kent, Mr Hughes checks that a young birch tree is supported by a wire anchored in the ground "
       "15 feet from its base. The wire is 9 feet longer than the height of the tree. Using the variable $x$ for the "
       "length of the wire, write the equation [ANS] and find x [ANS].",
       R"(["15^2 + (x-9)^2 = x^2","17"])", "pass"},
      {"A tree is supported by a wire anchored in the ground 20 ft from its base. The wire is 8 ft longer than the "
       "height of the tree. Variable $x$ = wire length. Equation: [ANS]. x: [ANS].",
       R"(["20^2 + (x-8)^2 = x^2","29"])", "pass"},
      {"A tree is supported by a wire anchored in the ground 21 metres from its base. The wire is 7 metres longer "
       "than the height of the tree. Denote by the variable $x$ the length of the wire. Write the equation [ANS] and "
       "find x [ANS].",
       R"(["21^2 + (x-7)^2 = x^2","36"])", "fail"},
      {"A tree is supported by a wire anchored in the ground 9 meters from the base of the tree. The wire is 3 meters "
       "longer than the height of the tree. Using the variable $x$ for the length of the wire, what equation can you "
       "write? [ANS] What is x? [ANS]",
       R"(["9^2 + (x-3)^2 = x^2","15"])", "pass"},
      {"I would be very grateful for your help with this one. In my garden, a cherry tree is supported by a wire "
       "anchored in the ground 24 feet from its base. The wire is 8 feet longer than the height of the tree. Using "
       "the variable $x$ for the length of the wire, could you please write the equation [ANS] and then find x "
       "[ANS]? Thank you.",
       R"(["24^2 + (x-8)^2 = x^2","40"])", "pass"},
      {"a tree is supported by a wire anchored in the ground 10 feet from its base the wire is 2 feet longer than the "
       "height of the tree using the variable $x$ for the length of the wire write the equation [ANS] and find x "
       "[ANS]",
       R"(["10^2 + (x-2)^2 = x^2","26"])", "pass"},
      {"A gardener notices that a tree is supported by a wire anchored in the ground 8 yards from its base. The wire "
       "is 2 yards longer than the height of the tree. Using the variable $x$ for the length of the wire, your task "
       "is to write the equation [ANS] and find x [ANS].",
       R"(["8^2 + (x-2)^2 = x^2","18"])", "fail"},
      {"A tree is supported by a wire anchored in the ground 12 feet from its base. The wire is 4 feet longer than the "
       "height of the tree. Using the variable $x$ for the length of the wire, write an equation that can be used to "
       "find x [ANS]. Solve it [ANS].",
       R"(["12^2 + (x-4)^2 = x^2","20"])", "pass"},
      {"A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than the "
       "height of the tree. Using the variable $x$ for the length of the wire, write the equation and find "
       "x.\nEquation: [ANS]\nLength of wire: [ANS] ft",
       R"(["8^2 + (x-2)^2 = x^2","17"])", "pass"},
      // x named as another length, another length asked, rounding.
      {"A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than the "
       "height of the tree. Denote by the variable $x$ the height of the tree. Write the equation [ANS] and find x "
       "[ANS].",
       R"(["8^2 + (x-2)^2 = x^2","17"])", "none"},
      {"A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than the "
       "height of the tree. Using the variable $x$ for the length of the wire, what equation can you write? [ANS] "
       "What is the height of the tree? [ANS]",
       R"(["8^2 + (x-2)^2 = x^2","17"])", "none"},
      {"A tree is supported by a wire anchored in the ground 10 feet from its base. The wire is 4 feet longer than "
       "the height of the tree. Using the variable $x$ for the length of the wire, write the equation [ANS] and find "
       "x [ANS]. Enter x as a decimal.",
       R"(["10^2 + (x-4)^2 = x^2","14.5"])", "none"},
      {"A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than the "
       "height of the tree. Using the variable $x$ for the length of the wire, write the equation and find "
       "x.\nEquation: [ANS]\nLength of wire: [ANS] m",
       R"(["8^2 + (x-2)^2 = x^2","17"])", "none"},
  });
}

TEST(ProblemFamilies, APowerFunctionIsAskedInManyWays) {
  expect_rows({
      // Said to be one in a sentence of its own, what it counts told
      // around it, the function named in the request, the blanks labelled.
      {"The number of minutes in x hours is given by M = 60x. Since M is a power function of x, write exponent=[ANS] "
       "and coefficient=[ANS].",
       R"(["1","60"])", "pass"},
      {"POWER FUNCTIONS\nCard B\n\ny = 4x\nThis is a power function. Fill in: exponent=[ANS], coefficient=[ANS]",
       R"(["1","4"])", "pass"},
      {"I should be most grateful if you could tell me, for the power function k(x) = -5x, exponent=[ANS] and "
       "coefficient=[ANS]. With thanks.",
       R"(["1","5"])", "fail"},
      {"The perimeter of a square with side x centimetres is P = 4x. Show that P is a power function of x by stating "
       "exponent=[ANS] and coefficient=[ANS].",
       R"(["1","4"])", "pass"},
      {"A cyclist in Amsterdam rides at a steady speed, so the distance in kilometres after x hours is d = 18x, a "
       "power function. Give exponent=[ANS] and coefficient=[ANS].",
       R"(["1","18"])", "pass"},
      {"Given the power function P(x) = 12x.\n(a) exponent=[ANS]\n(b) coefficient=[ANS]", R"(["1","12"])", "pass"},
      {"How do I find exponent=[ANS] and coefficient=[ANS] for the power function y = 8x?", R"(["1","8"])", "pass"},
      {"We know that y = -3x is a power function. What are exponent=[ANS] and coefficient=[ANS]?", R"(["1","3"])",
       "fail"},
      {"Write exponent=[ANS] and coefficient=[ANS] for y = 40x, a power function.", R"(["1","40"])", "pass"},
      {"What are the exponent and coefficient of the power function y = 9x? exponent=[ANS], coefficient=[ANS]",
       R"(["9","1"])", "fail"},
      // Another function asked, a change of it, a number it does not restate.
      {"Recall that a power function has the form f(x) = kx^p. For f(x) = 6x, find exponent=[ANS] and "
       "coefficient=[ANS] of its inverse.",
       R"(["1","6"])", "none"},
      {"Flashcard: power function f(x) = 9x shifted up 2 \u2192 exponent=[ANS], coefficient=[ANS]", R"(["1","9"])",
       "none"},
      {"Each box holds 20 pencils, so x boxes hold N = 24x pencils, a power function of x. Give exponent=[ANS] and "
       "coefficient=[ANS].",
       R"(["1","24"])", "none"},
      {"How do I find exponent=[ANS] and coefficient=[ANS] for the inverse of the power function y = 8x?",
       R"(["1","8"])", "none"},
      {"Suppose f(x) = 5x is a power function. Find exponent=[ANS] and coefficient=[ANS] of f(2x).", R"(["1","5"])",
       "none"},
  });
}

TEST(ProblemFamilies, WordsThatChangeTheirAnswerLeaveThemToTheModelVerifier) {
  expect_rows({
      // A number system, a unit or a form the check does not compute in.
      {"In binary, what is 101 + 11?", "112", "none"},
      {"Use percentages. What is 7/8?", "0.875", "none"},
      {"For clock arithmetic homework, what is 9 + 5?", "14", "none"},
      {"Solve cos(theta) + cos(3theta) = 0 for 0 ≤ theta < 2π and list only the solutions less than π.",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]", "none"},
      {"Find the slope of the line passing through the points (a, 3a + 2) and (a + h, 3(a + h) + 2). Express the "
       "answer as a decimal.",
       "3", "none"},
      // The sign of cos(a) not as the check reads it, or the quadrant not asked.
      {"Given sin(a)=0.6 and cos(a)< 0, find cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", "none"},
      {"Given sin(a)=0.6 and cos(a)<0.\n(a) cos(a) = [ANS]\n(b) sin(2a) = [ANS]\n(c) cos(2a) = [ANS]\n(d) tan(2a) = "
       "[ANS]",
       R"([-0.8, -0.96, 0.28, -3.428571])", "none"},
      // Bounds the check does not read, inequalities that may each be asked.
      {"Solve the compound inequality x \\le 7 and x \\le 4.", R"("(-infinity, 4]")", "none"},
      {"Solve the inequalities x \\leq 7 and x \\leq 4.", R"("(-infinity, 4]")", "none"},
      {"Maria is solving the compound inequality x ≤ 18 and x ≤ 6 for her algebra homework. What is the largest "
       "integer solution?",
       R"("(-infinity, 6]")", "none"},
  });
}

TEST(ProblemFamilies, NumericPhrasesTrigonometryAndBoundsDecideInMoreVoices) {
  // Who speaks and to whom ("Teacher:", "Class,"), where a sheet is set
  // ("Question 1 of 10", a quiz platform), who someone is, what a seller
  // says, facts given first or after the question, a turner that sets a
  // wheel turning, both blanks after both questions (read in the order
  // asked), the values entered in order, and a sum written as a product.
  expect_rows({
      {"Work it out: what is 9*9 - 17?",
       "64", "pass"},
      {"Teacher: Class, what is 7 + 3*3?",
       "16", "pass"},
      {"Question 1 of 10\nWhat is 2.5*4 + 0.5?\nType your answer below.",
       "10.5", "pass"},
      {"Moodle quiz, question 4 (1 mark). What is 81/9 + 2*2? Answer: [ANS]",
       "14", "fail"},
      {"I am a parent helping my son with his homework. What is 12 + 8/4?",
       "14", "pass"},
      {"Can you tell me what is 9*9 - 1?",
       "80", "pass"},
      {"Nadia is filling in her puzzle book on the train. The next clue reads: what is 6*7 - 2?",
       "40", "pass"},
      {"A water wheel turns through one complete revolution every 40 seconds. Find the number of degrees it "
       "turns each second and the number of seconds it takes to turn 180 degrees.",
       "[9, 20]", "pass"},
      {"A ceiling fan makes one complete revolution every 0.4 seconds. Enter the number of degrees it turns per "
       "second, then the number of seconds it takes to turn 180 degrees: [ANS], [ANS]",
       "[900, 0.2]", "pass"},
      {"A ceiling fan makes one complete revolution every 0.4 seconds. Enter the number of seconds it takes to "
       "turn 180 degrees, then the number of degrees it turns per second: [ANS], [ANS]",
       "[0.2, 900]", "pass"},
      {"A ceiling fan makes one complete revolution every 0.4 seconds. Enter the number of seconds it takes to "
       "turn 180 degrees, then the number of degrees it turns per second: [ANS], [ANS]",
       "[900, 0.2]", "fail"},
      {"Kofi is riding a big wheel at the fair. The wheel makes one complete revolution every 40 seconds. How "
       "many degrees does Kofi's wheel turn per second, and how many seconds pass while it turns 180 degrees?",
       "[9, 20]", "pass"},
      {"A searchlight on a pier makes one complete revolution every 16 seconds. How many degrees does the beam "
       "turn per second, and how many seconds does the beam take to turn 180 degrees?",
       "[22.5, 8]", "pass"},
      {"Given that a satellite dish motor makes one complete revolution every 40 seconds, how many degrees does "
       "the dish turn per second and how many seconds does it take to turn 180 degrees?",
       "[20, 9]", "fail"},
      {"A kid on a playground spins a merry-go-round so that it makes one complete revolution every 6 seconds. "
       "How far, in degrees, does the merry-go-round turn each second? How long, in seconds, does it take to "
       "turn 180 degrees?",
       "[60, 3]", "pass"},
      {"Could you please help me with a question about my turntable? The platter makes one complete revolution "
       "every 1.5 seconds. I'd like to know how many degrees it turns per second and how many seconds it takes "
       "to turn 180 degrees. Thank you!",
       "[240, 0.75]", "pass"},
      {"Grace wants to buy a cello priced at $575 in a music shop. The shop owner says this is 15 percent higher "
       "than last year's price. Find last year's price of the cello.",
       "500", "pass"},
      {"Could you please help me find the price of a heater last year? It costs $66 now, which is 10 percent "
       "higher than last year's price. Thank you!",
       "60", "pass"},
      {"Mrs. Okafor pays $84 for a sack of flour, which is 12 percent higher than last year's price. Find last "
       "year's price.",
       "74", "fail"},
      {"Given that a toaster costs $39 now, which is 30 percent higher than last year's price, find last year's "
       "price.",
       "30", "pass"},
      {"A carton of eggs is now $4.20, which is 40 percent higher than last year's price. What was last year's "
       "price? Find it.",
       "3", "pass"},
      {"(1 point) A yearly magazine subscription costs $33 now, which is 10 percent higher than last year's "
       "price. Find last year's price in dollars. Enter a number only.",
       "30", "pass"},
      {"Teacher: A textbook now costs $63, which is 5 percent higher than last year's price. Class, find last "
       "year's price, showing your working.",
       "60", "pass"},
      {"Use the double-angle formulas with sin(a)=0.6 and cos(a) < 0. Find cos(a), sin(2a), cos(2a), tan(2a), "
       "and the quadrant in which 2a lies.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", "pass"},
      {"Amara's teacher gives her sin(a)=0.6 and cos(a) < 0. Find cos(a), sin(2a), cos(2a), tan(2a), and the "
       "quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", "pass"},
      {"Could you please find cos(a), sin(2a), cos(2a), tan(2a), and the quadrant of 2a, given that sin(a)=0.6 "
       "and cos(a)<0? Thank you!",
       R"([-0.8, -0.96, 0.28, -3.428571, "III"])", "fail"},
      {"We are told sin(a)=0.6 and cos(a) < 0. Find cos(a), sin(2a), cos(2a), tan(2a), and the quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", "pass"},
      {"Given sin(a)=0.6 and cos(a) < 0, find cos(a), sin(2a), cos(2a), tan(2a), and the quadrant of 2a. Enter "
       "the four values, then the quadrant as a Roman numeral.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", "pass"},
      {"Jonah's tutor tells him that sin(a)=0.6 and cos(a) < 0, and asks him for cos(a), sin(2a), cos(2a), "
       "tan(2a) and the quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", "pass"},
      {"Teacher: Class, with sin(a)=0.6 and cos(a) < 0, what are cos(a), sin(2a), cos(2a), tan(2a), and the "
       "quadrant of 2a?",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", "pass"},
      {"By writing the left side as a product, solve cos(theta) + cos(3theta) = 0 for 0 ≤ theta < 2π.",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]", "pass"},
      {"Question 4 of 6\nSolve cos(theta) + cos(3theta) = 0 for 0 ≤ theta < 2π.\nEnter all solutions separated "
       "by commas.",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]", "pass"},
      {"Solve cos(theta) + cos(3theta) = 0 on the interval 0 ≤ theta < 2π, showing your method.",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.6]", "fail"},
      {"Teacher: Class, solve cos(theta) + cos(3theta) = 0 for 0 ≤ theta < 2π.",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]", "pass"},
      {"Solve the compound inequality x ≤ -8 and x ≤ -3 and describe the solution set in interval notation.",
       R"("(-infinity, -8]")", "pass"},
      {"Leo is stuck on his algebra homework: solve the compound inequality x ≤ 12 and x ≤ 30. Help him write "
       "the answer in interval notation.",
       R"("(-infinity, 12]")", "pass"},
      {"Find all x that satisfy the compound inequality x ≤ 16 and x ≤ 12.",
       R"("(-infinity, 16]")", "fail"},
      {"I am a parent helping my son. Solve the compound inequality x ≤ 6 and x ≤ 4.",
       R"("(-infinity, 4]")", "pass"},
      {"Solve the compound inequality x ≤ 5 and x ≤ 2. Show your steps and write the answer in interval notation.",
       R"("(-infinity, 2]")", "pass"},
      // A clock's hand, a rate said after the period, what someone notices, a value used for the next.
      {"Mia's grandfather has an old clock whose second hand makes one complete revolution every 60 seconds. How "
       "many degrees does the second hand turn per second, and how many seconds does it take to turn 180 degrees?",
       "[6, 30]", "pass"},
      {"A wheel makes one complete revolution every 30 seconds, turning at a constant rate. How many degrees "
       "does it turn per second, and how many seconds does it take to turn 180 degrees? Do not include units.",
       "[15, 12]", "fail"},
      {"Suppose a carousel makes one complete revolution every 32 seconds. How far, in degrees, does it turn "
       "each second? How long, in seconds, does it take to turn 180 degrees?",
       "[11.25, 16]", "pass"},
      {"Sofia notices that a bike helmet costs $39 now, which is 30 percent higher than last year's price. Find "
       "last year's price.",
       "30", "pass"},
      {"A carton of eggs is now $4.20, which is 40 percent higher than last year's price. What was last year's "
       "price? Find it. Type only the number.",
       "3.2", "fail"},
      {"Given sin(a)=0.6 and cos(a) < 0, find cos(a) and use it to find sin(2a), cos(2a) and tan(2a), giving "
       "exact values. What quadrant is 2a in?",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", "pass"},
      {"Would you mind helping me solve cos(theta) + cos(3theta) = 0 for 0 ≤ theta < 2π?",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]", "pass"},
      {"Sofia must solve cos(theta) + cos(3theta) = 0 for 0 ≤ theta < 2π. Help her find all the solutions.",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.6]", "fail"},
      {"What values of x satisfy the compound inequality x ≤ 3 and x ≤ 8?",
       R"("(-infinity, 3]")", "pass"},
      {"The compound inequality x ≤ 3 and x ≤ 8 describes which interval?",
       R"("(-infinity, 8]")", "fail"},
      {"Would you mind telling me: what is 14*3 - 2?",
       "40", "pass"},
      {"Priya runs a bakery in Leeds. Her daughter asks her: what is 12*4 - 8?",
       "40", "pass"},
      // Each answer's blank on a line of its own after the questions, labelled in the order asked.
      {"A wheel makes one complete revolution every 30 seconds. How many degrees does it turn per second, and "
       "how many seconds does it take to turn 180 degrees?\nDegrees per second: [ANS]\nSeconds to turn 180 "
       "degrees: [ANS]",
       "[12, 15]", "pass"},
      {"A wheel makes one complete revolution every 30 seconds. How many seconds does it take to turn 180 "
       "degrees, and how many degrees does it turn per second?\nSeconds to turn 180 degrees: [ANS]\nDegrees per "
       "second: [ANS]",
       "[12, 15]", "fail"},
      {"A wheel makes one complete revolution every 30 seconds. Find (a) the degrees it turns per second and (b) "
       "the seconds it takes to turn 180 degrees.\n(a) [ANS] degrees per second\n(b) [ANS] seconds",
       "[12, 15]", "pass"},
      {"Given sin(a)=0.6 and cos(a) < 0, find cos(a), sin(2a), cos(2a), tan(2a), and the quadrant of 2a.\ncos(a) "
       "= [ANS]\nsin(2a) = [ANS]\ncos(2a) = [ANS]\ntan(2a) = [ANS]\nQuadrant of 2a: [ANS]",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", "pass"},
      {"Given sin(a)=0.6 and cos(a) < 0, find cos(a), sin(2a), cos(2a), tan(2a), and the quadrant of 2a. Give "
       "the quadrant as a Roman numeral.",
       R"([-0.8, -0.96, 0.28, -3.428571, "III"])", "fail"},
      // Stories of who has, visits or shops where.
      {"A museum in Paris has a rotating globe. The globe makes one complete revolution every 40 seconds. How "
       "many degrees does it turn per second, and how many seconds does it take to turn 180 degrees?",
       "[9, 20]", "pass"},
      {"Every Saturday, Ana visits the fair. The Ferris wheel makes one complete revolution every 50 seconds. "
       "How many degrees does it turn per second, and how many seconds does it take to turn 180 degrees?",
       "[25, 7.2]", "fail"},
      {"Elena's family shops at a local market. A basket of apples now costs $6.60 there, which is 10 percent "
       "higher than last year's price. Find last year's price.",
       "6", "pass"},
      // The blanks inside the sentences that ask, in the order written.
      {"Fill in the blanks: a wheel makes one complete revolution every 30 seconds, so it turns [ANS] degrees "
       "per second and takes [ANS] seconds to turn 180 degrees.",
       "[12, 15]", "pass"},
      {"A wheel makes one complete revolution every 30 seconds, so it takes [ANS] seconds to turn 180 degrees and "
       "turns [ANS] degrees per second.",
       "[12, 15]", "fail"},
      // Who wrote the problem and asked whom, and where to send the answer.
      {"My teacher wrote cos(theta) + cos(3theta) = 0 on the board and asked us to solve it for 0 ≤ theta < 2π.",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]", "pass"},
      {"Good morning! Please solve the compound inequality x ≤ 3 and x ≤ 8 and send me the answer in interval "
       "notation. Thanks!",
       R"("(-infinity, 8]")", "fail"},
      {"My teacher wrote sin(a)=0.6 and cos(a) < 0 on the board and asked us to find cos(a), sin(2a), cos(2a), "
       "tan(2a), and the quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", "pass"},
      {"Good morning! A lamp costs $48 now, which is 20 percent higher than last year's price. Please find last "
       "year's price and send me the answer. Thanks!",
       "40", "pass"},
      // What the lesson covered, a check asked for, whose mother buys, a part's label before the question.
      {"In today's lesson we revised the order of operations. What is 14 + 6/2?", "17", "pass"},
      {"Dear tutor, could you check this for me? What is 9*3 + 3?", "31", "fail"},
      {"Use BODMAS to answer: what is 18/3 + 2*5?", "16", "pass"},
      {"Kofi's mother buys a bag of rice for $26 now, which is 30 percent higher than last year's price. Find last "
       "year's price.",
       "20", "pass"},
      {"A laptop bag costs $56 now, which is 40 percent higher than last year's price.\n(a) Find last year's price.",
       "41", "fail"},
      {"Solve cos(2theta) + cos(4theta) = 0 for 0 ≤ theta < 2π, and list the solutions from smallest to largest.",
       "[0.523599, 1.570796, 2.617994, 3.665191, 4.712389, 5.759587]", "pass"},
  });
}

TEST(ProblemFamilies, TheseVoicesLeaveWordsThatChangeTheAnswerToTheModelVerifier) {
  // The same frames around another notation, a rounding, another unit,
  // object or time, a third blank, another quadrant or a restriction of x.
  expect_rows({
      {"Work it out in binary: what is 101 + 11?",
       "112", "none"},
      // A story whose one word sets another order of operations.
      {"Sam is using a left-to-right calculator. What is 2 + 3*4?", "14", "none"},
      {"I am a parent with a right-to-left calculator. What is 2 + 3*4?", "14", "none"},
      {"Teacher: Class, what is 7 + 3*3? Round to the nearest ten.",
       "16", "none"},
      {"A water wheel turns through two complete revolutions every 40 seconds. Find the number of degrees it "
       "turns each second and the number of seconds it takes to turn 180 degrees.",
       "[9, 20]", "none"},
      {"A searchlight on a pier makes one complete revolution every 16 seconds. How many degrees does the beam "
       "turn per minute, and how many seconds does the beam take to turn 180 degrees?",
       "[22.5, 8]", "none"},
      {"A ceiling fan makes one complete revolution every 0.4 seconds. Enter the number of degrees it turns per "
       "second, then the number of seconds it takes to turn 180 degrees: [ANS], [ANS], [ANS]",
       "[900, 0.2]", "none"},
      {"Kofi is riding a big wheel at the fair. The wheel makes one complete revolution every 40 seconds. How "
       "many degrees does Kofi's carousel turn per second, and how many seconds pass while it turns 180 degrees?",
       "[9, 20]", "none"},
      {"Grace wants to buy 2 cellos priced at $575 in a music shop. The shop owner says this is 15 percent "
       "higher than last year's price. Find last year's price of the cello.",
       "500", "none"},
      {"Grace wants to buy a cello priced at $575 in a music shop. The shop owner says this is 15 percent higher "
       "than last month's price. Find last year's price of the cello.",
       "500", "none"},
      {"Mrs. Okafor pays $84 for a sack of flour, which is 12 percent higher than last year's price. Please find "
       "last year's price, rounding to the nearest dollar.",
       "75", "none"},
      {"Amara's teacher gives her sin(a)=0.6 and cos(a) < 0. Find cos(a), sin(2a), cos(2a), tan(2a), and the "
       "quadrant of a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", "none"},
      {"Given sin(a)=0.6 and cos(a) < 0, find cos(a), sin(2a), cos(2a), tan(2a), and the quadrant of 2a. Enter "
       "the four values, then the quadrant as a number.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", "none"},
      {"Solve the compound inequality x ≤ -8 and x ≤ -3 and describe the solution set on a number line.",
       R"("(-infinity, -8]")", "none"},
      {"Find all integers x that satisfy the compound inequality x ≤ 16 and x ≤ 12.",
       R"("(-infinity, 12]")", "none"},
      {"Solve the compound inequality x ≤ 4 and x ≤ 2 and graph... no, just write the solution in interval "
       "notation.",
       R"("(-infinity, 2]")", "none"},
      {"Leo is stuck on his algebra homework: solve the compound inequality x ≤ 12 and x ≤ 30. Help him write "
       "the answer as an integer.",
       R"("(-infinity, 12]")", "none"},
      // Another hand of the clock, another unit, another part of the object, whole numbers only.
      {"Mia's grandfather has an old clock whose second hand makes one complete revolution every 60 seconds. How "
       "many degrees does the hour hand turn per second, and how many seconds does it take to turn 180 degrees?",
       "[6, 30]", "none"},
      {"A kid spins a merry-go-round so that it makes one complete revolution every 6 seconds. How far, in "
       "meters, does the merry-go-round turn each second? How long, in seconds, does it take to turn 180 degrees?",
       "[60, 3]", "none"},
      {"Sofia notices that a bike helmet costs $39 now, which is 30 percent higher than last year's price. Find "
       "last year's price of the strap.",
       "30", "none"},
      {"What integer values of x satisfy the compound inequality x ≤ 3 and x ≤ 8?",
       R"("(-infinity, 3]")", "none"},
      // Blanks labelled in another order than the questions asked them.
      {"A wheel makes one complete revolution every 30 seconds. How many seconds does it take to turn 180 "
       "degrees, and how many degrees does it turn per second?\nDegrees per second: [ANS]\nSeconds to turn 180 "
       "degrees: [ANS]",
       "[12, 15]", "none"},
      {"Given sin(a)=0.6 and cos(a) < 0, find cos(a), sin(2a), cos(2a), tan(2a), and the quadrant of "
       "2a.\nsin(2a) = [ANS]\ncos(a) = [ANS]\ncos(2a) = [ANS]\ntan(2a) = [ANS]\nQuadrant of 2a: [ANS]",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", "none"},
      // A story's second object of the kind, or a number system.
      {"A museum in Paris has a small globe. A large globe makes one complete revolution every 40 seconds. How "
       "many degrees does the small globe turn per second, and how many seconds does it take to turn 180 degrees?",
       "[9, 20]", "none"},
      {"Sam has a binary calculator. What is 10 + 1?",
       "11", "none"},
      {"My teacher wrote cos(theta) + cos(3theta) = 0 on the board and asked us to count the solutions for 0 ≤ "
       "theta < 2π.",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]", "none"},
      {"My teacher wrote sin(a)=0.6 and cos(a) < 0 on the board and asked us to find cos(a), sin(2a), cos(2a), "
       "tan(2a), and the quadrant of a.",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", "none"},
  });
}

TEST(ProblemFamilies, StructuralFormsDecideInTheStylesOfLettersQuizzesAndForums) {
  // Courtesies, help requests, quiz headers and notes around the problem;
  // names of two words, titles and phrases that say who someone is; the
  // question in any courteous words, first or last, per blank or by
  // strength, and the answer lines "Ans." or named.
  expect_rows({
      {"Question 4\n1 pts\nA 12% salt solution is mixed with a 28% salt solution to produce 160 grams of a 22% salt "
       "solution. How many grams of each solution are required?\n[ANS]\n[ANS]",
       R"(["60","100"])", "pass"},
      {"Mei Ling mixed an 8% sugar solution with a 20% sugar solution. She obtained 90 grams of a 12% sugar solution. "
       "How many grams of each solution did Mei Ling mix? [ANS] g, [ANS] g",
       R"(["30","60"])", "fail"},
      {"Kai mixed a 40% alcohol solution with a 10% alcohol solution to make 120 grams of a 20% alcohol solution. How "
       "many grams of the 40% solution and how many grams of the 10% solution did Kai use?\n40% solution: [ANS] "
       "grams\n10% solution: [ANS] grams",
       R"(["40","80"])", "pass"},
      {"Compute the number of grams of each solution, given that a 12% acid solution is mixed with a 32% acid "
       "solution to make 100 grams of a 20% acid solution. [ANS], [ANS]",
       R"(["60","40"])", "pass"},
      {"Hi Ms. Lopez, I'm stuck on number 5: the first prize is $10 and each additional prize triples the previous "
       "prize. Write a function for the nth prize. [ANS] Thanks, Jordan",
       "\"10*3**(n-1)\"", "pass"},
      {"Consider a contest in which the first prize is $80 and each additional prize triples the previous prize. "
       "Determine the function for the nth prize. [ANS]",
       R"("80*3**n")", "fail"},
      {"At the school's Eisteddfod, the first prize is R50 and each additional prize triples the previous prize. "
       "Write a function for the nth prize. [ANS]",
       "\"50*3**(n-1)\"", "pass"},
      {"Siti is revising sums for her exam. Help her find a closed form for $\\sum\\limits_{k=1}^{n} 20\\frac{k}{n}$. "
       "[ANS]",
       "\"20*(n+1)/2\"", "pass"},
      {"Known: $S_n = \\sum\\limits_{k=1}^{n} 4\\frac{k}{n}$. Required: the closed form of $S_n$. [ANS]",
       R"("4*n/2")", "fail"},
      {"Priya rewrote the expression \\frac{7x+14}{x-3} in four different ways. Which of her answers are equivalent "
       "to the original expression? Write the letters. [ANS] A. \\frac{14x+28}{2x-6} B. \\frac{x+2}{x-3} C. "
       "\\frac{-7x-14}{3-x} D. \\frac{7x+14}{x+3}",
       R"("AC")", "pass"},
      {"Good morning! I would be ever so grateful if you could tell me which of the options below are equivalent to "
       "the expression \\frac{4x-3}{2x+5}. Kindly give the letters of all such options. [ANS] A. "
       "$\\frac{8x-6}{4x+10}$ B. $\\frac{4x+3}{2x+5}$ C. $\\frac{12x-9}{6x+15}$ D. $\\frac{2x-3}{x+5}$ Thank you very "
       "much.",
       R"("A")", "fail"},
      {"I'm trying to do the partial fraction decomposition $\\frac{x^2+4}{x^3+x^2} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$ but I keep getting it wrong. What are f, g and h? [ANS], "
       "[ANS], [ANS]",
       R"(["-4","4","5"])", "pass"},
      {"Dear Dr. Singh, could you check my work on this partial fraction decomposition? $\\frac{x^2+2}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$, f = [ANS], g = [ANS], h = [ANS]. Best regards, Tom",
       R"(["2","-2","3"])", "fail"},
      {"I'm learning Horner's method. If f(x)=x^2+5x+6 is evaluated at f({\\color{blue}-2}), what are the steps? "
       "[ANS], [ANS], [ANS]",
       R"(["1","3","0"])", "pass"},
      {"Wei Jie uses Horner's method on f(x)=x^3+6x^2+12x+8, which is evaluated at f({\\color{blue}-2}). Write down "
       "his steps. [ANS] [ANS] [ANS] [ANS]",
       R"(["1","4","4","1"])", "fail"},
      {"(1 point) Use Horner's method: f(x)=x^3+4x^2-3x+2 is evaluated at f({\\color{blue}-1}).\nb3 = [ANS]\nb2 = "
       "[ANS]\nb1 = [ANS]\nb0 = [ANS]",
       R"(["1","3","-6","8"])", "pass"},
  });
}

TEST(ProblemFamilies, StructuralFormsInTheseStylesLeaveOtherQuestionsToTheModelVerifier) {
  expect_rows({
      // A question that asks yes or no, from the words a question may use.
      {"Is $\\sum\\limits_{k=1}^{n} 5\\frac{k}{n}$ in closed form? [ANS]", "\"5*(n+1)/2\"", "none"},
      {"Find a closed form for $\\sum\\limits_{k=1}^{n} 5\\frac{k}{n}$. Is it n? [ANS]", "\"5*(n+1)/2\"", "none"},
      {"Can the sum $\\sum\\limits_{k=1}^{n} 5\\frac{k}{n}$ be written in closed form? [ANS]", "\"5*(n+1)/2\"",
       "none"},
      {"Is option A equivalent to the expression \\frac{x+3}{x-2}? Write the letter. [ANS] A. \\frac{2x+6}{2x-4} B. "
       "\\frac{x-3}{x-2} C. \\frac{-x-3}{2-x} D. \\frac{x+3}{x+2}",
       R"("AC")", "none"},
      {"A 10% solution is mixed with a 40% solution to make 30 grams of a 20% solution. Is each solution mixed? "
       "[ANS], [ANS]",
       R"(["20","10"])", "none"},
      // A count of rewritings that names other options than there are.
      {"Priya rewrote the expression \\frac{7x+14}{x-3} in three different ways. Which of her answers are "
       "equivalent to the original expression? Write the letters. [ANS] A. \\frac{14x+28}{2x-6} B. "
       "\\frac{x+2}{x-3} C. \\frac{-7x-14}{3-x} D. \\frac{7x+14}{x+3}",
       R"("AC")", "none"},
      // Strengths named in the question in another order than on the lines.
      {"Kai mixed a 40% alcohol solution with a 10% alcohol solution to make 120 grams of a 20% alcohol solution. How "
       "many grams of the 10% solution and how many grams of the 40% solution did Kai use?\n40% solution: [ANS] "
       "grams\n10% solution: [ANS] grams",
       R"(["40","80"])", "none"},
      // Integers asked where the constants are not.
      {"Find the partial fraction decomposition $\\frac{x^2+0.5}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$. Give f = [ANS], g = [ANS], h = [ANS] as integers.",
       R"(["-0.5","0.5","1.5"])", "none"},
      // Another person, another place of the steps, a second question.
      {"Mei Ling mixed an 8% sugar solution with a 20% sugar solution. She obtained 90 grams of a 12% sugar solution. "
       "How many grams of each solution did Tom mix? [ANS] g, [ANS] g",
       R"(["60","30"])", "none"},
      {"Using Horner's method, f(x)=x^3-4x^2+x+6 is evaluated at f({\\color{blue}3}). Find the remainder and the "
       "quotient. [ANS], [ANS], [ANS], [ANS]",
       R"(["1","-1","-2","0"])", "none"},
      {"Hi Ms. Lopez, I'm stuck on number 5: the first prize is $10 and each additional prize triples the previous "
       "prize. Write a function for the nth prize, in cents. [ANS]",
       "\"10*3**(n-1)\"", "none"},
  });
}

TEST(ProblemFamilies, AlgebraAndStructuralFormsTakeMoreOfTheWaysTheyAreWritten) {
  expect_rows({
      // The points said to lie on one line first; "in simplest form" and
      // "given:" around the points; who is asked, and what they report.
      {"Both of the points (a, 7 - 2a) and (a + h, 7 - 2(a + h)) lie on the same straight line. What is the slope "
       "of the line passing through the points?",
       "-2", "pass"},
      {"Determine, in lowest terms, the slope of the line passing through the points listed: (x, 5x + 4) and (x + h, "
       "5(x + h) + 4).",
       "4", "fail"},
      {"Mr. Osei asks the class for the slope of the line passing through the points (a, 9a - 1) and (a + h, 9(a + "
       "h) - 1). What slope should Ama report??",
       "9", "pass"},
      {"Tutor's note: this one is quick.\nFind the slope of the line passing through the points (a, 4a) and (a + h, "
       "4(a + h)). (Assume h \u2260 0.) Your answer should be a number.",
       "4", "pass"},
      {"Find the slope of the line passing through the points (a, 6a + 1) and (a + h, 6(a + h) + 1). Give your "
       "answer as an integer.",
       "6", "pass"},
      // A table measured for a report.
      {"Femi measured the x-values and y-values below for his physics report: (1, 3.5), (2, 5), (3, 6.5). Find the "
       "linear equation.",
       R"("y=1.5x+2")", "pass"},
      // A system solved for the letters named after it, its shape told, the
      // ordered pair asked, the values someone should get.
      {"Solve the system of equations $\\left\\{\\begin{array}{l} x + y = 9 \\\\ x - y = 1 \\end{array}\\right.$ for "
       "x and y.",
       R"("x=5, y=4")", "pass"},
      {"Work out x and y from the system of equations: 2x + y = 11, x - y = 1.", R"("x=4, y=3")", "pass"},
      {"Solve this system of equations, in which the first equation is already solved for y:\ny = 3x - 2\n2x + y = 8",
       R"("x=2, y=4")", "pass"},
      {"Kwame is solving a system of equations for homework:\n3x + y = 10\nx + y = 4\nWhat values of x and y should "
       "he get?",
       R"("x=4, y=1")", "fail"},
      {"Kindly solve the system of equations and give the ordered pair (x, y):\nx + 3y = 7\n2x - y = 0",
       R"("x=1, y=2")", "pass"},
      {"Solve the simultaneous equations below (this is a system of equations in m and n).\nm + n = 10\nm - n = 2",
       R"("m=6, n=4")", "pass"},
      // The angles asked in degrees, "just", a helper named, an equation.
      {"In triangle ABC, angle B is twice angle A and angle C is exactly 20 degrees more than angle A. Give A = [ANS], "
       "B = [ANS] and C = [ANS], all in degrees.",
       R"(["40","80","60"])", "pass"},
      {"Ines cuts out a paper triangle for her art project. In triangle ABC, angle B is twice angle A, and angle C is "
       "40 degrees more than angle A. Help Ines find A = [ANS], B = [ANS], C = [ANS].",
       R"(["35","70","75"])", "pass"},
      {"In triangle ABC, angle B is twice angle A and angle C is 16 degrees more than angle A. Using an equation, "
       "solve it to find A, B and C: [ANS], [ANS], [ANS] (in degrees)",
       R"(["41","82","57"])", "pass"},
      // The wire's length named by "calling" or "if we use"; the equation set
      // up and solved on lines; x solved for, with its unit after.
      {"A tree is supported by a wire anchored in the ground 12 meters away from its base. The wire is 6 meters "
       "longer than the height of the tree. Calling the length of the wire the variable $x$, form an equation [ANS] "
       "and solve it to find x [ANS] in meters.",
       R"(["12^2 + (x-6)^2 = x^2","15"])", "pass"},
      {"In Kemal's garden, a young plum tree is supported by a wire anchored in the ground 24 feet out from its base. "
       "The wire is 6 feet longer than the height of the tree. If we use the variable $x$ for the length of the wire, "
       "help Kemal set up and solve an equation.\nEquation: [ANS]\nx = [ANS]",
       R"(["24^2 + (x-6)^2 = x^2","51"])", "pass"},
      {"A tree is supported by a wire anchored in the ground 9 feet from its base. The wire is 3 feet longer than the "
       "height of the tree. Using the variable $x$ for the length of the wire, write an equation you could use to "
       "find x [ANS], then find the wire's length x [ANS].",
       R"(["9^2 + (x-3)^2 = x^2","16"])", "fail"},
      // A power function that is "also" one, treated as one, named with what
      // it measures, given first with "since", asked politely.
      {"The linear function h(x) = 22x is also a power function. Give exponent=[ANS] and coefficient=[ANS].",
       R"(["1","22"])", "pass"},
      {"Treat P = -6x as a power function. Write exponent=[ANS] and coefficient=[ANS]. Enter integers.",
       R"(["1","-6"])", "pass"},
      {"A printer prints 40 pages per minute, so the page count p = 40x after x minutes is a power function. Give "
       "exponent=[ANS] and coefficient=[ANS].",
       R"(["1","40"])", "pass"},
      {"Since k(x) = 12x is a power function, give exponent=[ANS] and coefficient=[ANS].", R"(["12","1"])", "fail"},
      {"Consider y = 2x, which is a power function. What would exponent=[ANS] and coefficient=[ANS] be?",
       R"(["1","2"])", "pass"},
  });
}

TEST(ProblemFamilies, QuestionsOfTheseFamiliesInMoreOfTheirClauses) {
  expect_rows({
      {"For h \u2260 0, work out the slope of the line passing through the points (a, 5a - 1) and (a + h, 5(a + h) - "
       "1), giving your answer in its simplest form.",
       "5", "pass"},
      {"Let h be a nonzero number. Consider the points (x, 2x + 9) and (x + h, 2(x + h) + 9). Evaluate and simplify "
       "the slope of the line passing through the points.",
       "2", "pass"},
      {"Compute the slope of the line passing through the points (a, 8 - a) and (a + h, 8 - (a + h)) using the slope "
       "formula. A sketch is not required.",
       "1", "fail"},
      {"The x-values and y-values (0, 1), (2, 7), (4, 13) lie on a line. What is its linear equation? Use y = mx + b.",
       R"("y=3x+1")", "pass"},
      {"Find the linear equation relating the x-values to the y-values: (1, 0), (2, 4), (3, 8).", R"("y=4x-4")",
       "pass"},
      {"The system of equations 3x + y = 7 and x - y = 1 has a unique solution. Find it.", R"("x=2, y=1")", "pass"},
      {"Solve the given system of equations:\n2x + y = 8 ... (1)\nx - y = 1 ... (2)\nFind the value of x and the "
       "value of y.",
       R"("x=3, y=2")", "pass"},
      {"In triangle ABC, angle B is twice angle A and angle C is 24 degrees more than angle A. Let angle A = x. Form "
       "an equation in terms of x and solve it to find A = [ANS], B = [ANS], C = [ANS].",
       R"(["39","78","63"])", "pass"},
      {"In triangle ABC, angle B is twice angle A and angle C is 24 degrees more than angle A. Find the angles. Give "
       "your answers in degrees: [ANS], [ANS], [ANS]",
       R"(["78","39","63"])", "fail"},
      {"A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than the "
       "height of the tree. Using the variable $x$ for the length of the wire, write an equation using the "
       "Pythagorean theorem [ANS] and find how long the wire is [ANS]. Give x in feet. Draw a diagram first.",
       R"(["8^2 + (x-2)^2 = x^2","17"])", "pass"},
      {"Knowing that y = 4x is a power function, determine the exponent and the coefficient: exponent=[ANS], "
       "coefficient=[ANS].",
       R"(["1","4"])", "pass"},
      {"The function y = 4x is a power function, so give exponent=[ANS] and coefficient=[ANS].", R"(["4","1"])",
       "fail"},
      // A unit or a measure other than the problem's, an h that is a number.
      {"For h = 2, find the slope of the line passing through the points (a, 3a + 2) and (a + h, 3(a + h) + 2).", "3",
       "none"},
      {"A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than the "
       "height of the tree. Using the variable $x$ for the length of the wire, write an equation [ANS] and find x "
       "[ANS]. Give x in inches.",
       R"(["8^2 + (x-2)^2 = x^2","17"])", "none"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Find the angles. Give "
       "your answers in radians: [ANS], [ANS], [ANS]",
       R"(["40","80","60"])", "none"},
  });
}

TEST(ProblemFamilies, WhoIsAskedAndWhereTheseProblemsComeFrom) {
  expect_rows({
      {"In her calculus lesson in Nairobi, Wanjiru was asked to find the exact slope of the line passing through the "
       "points (a, 6a + 5) and (a + h, 6(a + h) + 5) in simplest form. What answer should she give?",
       "6", "pass"},
      {"Our teacher gave us this: find the slope of the line passing through the points (a, 2a - 3) and (a + h, 2(a + "
       "h) - 3). Then state your answer.",
       "3", "fail"},
      {"Jamal recorded the x-values and y-values (1, 4), (2, 7), (3, 10) in a science lab. Find the linear equation.",
       R"("y=3x+1")", "pass"},
      {"Determine the linear equation for the following x-values and y-values:\n\nx | 1 | 2 | 3\n--|---|---|---\ny | 4 | "
       "7 | 10",
       R"("y=3x+1")", "pass"},
      {"Li Wei is practising the elimination method. Solve the system of equations 2x + y = 7 and x - y = 2 by adding "
       "the equations.",
       R"("x=3, y=1")", "pass"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. The angles of a "
       "triangle add up to 180\u00b0. Find A = [ANS], B = [ANS], C = [ANS].",
       R"(["40","80","60"])", "pass"},
      {"Last spring, Omar planted a cherry tree in his yard. The tree is supported by a wire anchored in the ground 8 "
       "feet from its base; the wire, the tree and the ground form a right triangle. The wire is 2 feet longer than "
       "the height of the tree. Using the variable $x$ for the length of the wire, write the equation [ANS] and find "
       "x [ANS].",
       R"(["8^2 + (x-2)^2 = x^2","17"])", "pass"},
      {"Ali says that y = 7x is a power function. Give exponent=[ANS] and coefficient=[ANS].", R"(["1","7"])", "pass"},
      {"The power function y = 7x can be written as y = kx^p. Give exponent=[ANS] and coefficient=[ANS].",
       R"(["7","1"])", "fail"},
      // A claim about the answer before the question.
      {"A student claims it is 3. Find the slope of the line passing through the points (a, 3a + 2) and (a + h, 3(a + "
       "h) + 2).",
       "3", "none"},
  });
}

TEST(ProblemFamilies, ExamPaperMarksTagsAndHintsAroundTheseProblems) {
  expect_rows({
      {"Q.12 Without graphing, find the slope of the line passing through the points (a, 5a + 2) and (a + h, 5(a + h) "
       "+ 2). Note that h \u2260 0. [CBSE 2019]",
       "5", "pass"},
      {"Marks: 2\nAlgebraically find the slope of the line passing through the points (a, 5a + 2) and (a + h, 5(a + "
       "h) + 2).",
       "4", "fail"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Find the angles of the "
       "triangle.\nAns: A = [ANS], B = [ANS], C = [ANS]",
       R"(["40","80","60"])", "pass"},
      {"A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than the "
       "height of the tree. Using the variable $x$ for the length of the wire, write the equation [ANS] and find x "
       "[ANS]. Show that your equation is correct.\n(Hint: use Pythagoras' theorem.)",
       R"(["8^2 + (x-2)^2 = x^2","17"])", "pass"},
      {"The function y = 9x is a power function. Give exponent=[ANS] and coefficient=[ANS]. Explain briefly.\n(Hint: "
       "a power function has the form y = kx^p.)",
       R"(["1","9"])", "pass"},
      // Rounding asked of the wire's length.
      {"A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than the "
       "height of the tree. Using the variable $x$ for the length of the wire, write the equation [ANS] and find x "
       "[ANS]. Round if needed.",
       R"(["8^2 + (x-2)^2 = x^2","17"])", "none"},
  });
}

TEST(ProblemFamilies, ANumberedListOfEquationsIsReadAsItsEquations) {
  // "2." numbers the second equation; it is no coefficient of its x.
  expect_rows({
      {"Solve the system of equations:\n1. 2x + y = 7\n2. x - y = 2", R"("x=3, y=1")", "pass"},
      {"Solve the system of equations:\n1. 2x + y = 7\n2. x - y = 2", R"("x=2.25, y=2.5")", "fail"},
      // A coefficient with a point is no item's number.
      {"Solve the system of equations:\n1.5x + 2y = 9\nx - 2y = -4", R"("x=2, y=3")", "pass"},
  });
}

TEST(ProblemFamilies, ForumQuestionsAndListsOfTheseFamilies) {
  expect_rows({
      {"Hey, how do I find the slope of the line passing through the points (a, 7a + 1) and (a + h, 7(a + h) + 1), "
       "and show that h cancels? Your answer should not contain h.",
       "7", "pass"},
      {"Determine algebraically the slope of the line passing through the points (a, 7a + 1) and (a + h, 7(a + h) + "
       "1). Simplify and enter a number.",
       "1", "fail"},
      {"Could someone please walk me through solving the system of equations 3x + y = 10, x - y = 2 simultaneously?",
       R"("x=3, y=1")", "pass"},
      {"Solve the system of equations {3x + y = 10, x - y = 2}.", R"("x=1, y=3")", "fail"},
      {"Find the linear equation for the x-values and y-values {(1, 4), (2, 7), (3, 10)}.", R"("y=3x+1")", "pass"},
      {"Find the linear equation for the x-values and y-values: x = 1 gives y = 4, x = 2 gives y = 7, x = 3 gives y "
       "= 10.",
       R"("y=3x+1")", "pass"},
      {"Help! In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. I need to find A "
       "= [ANS], B = [ANS] and C = [ANS]. Show your equation. Check that they add up to 180\u00b0.",
       R"(["40","80","60"])", "pass"},
      {"A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than the "
       "height of the tree. Using the variable $x$ for the length of the wire, what equation can you write [ANS]? "
       "What is x [ANS] (in feet)? The answer is a whole number.",
       R"(["8^2 + (x-2)^2 = x^2","17"])", "pass"},
      {"Hey, y = 5x is a power function right? What's exponent=[ANS] and then coefficient=[ANS], in that order? Both "
       "are integers.",
       R"(["1","5"])", "pass"},
      // A whole number said of an answer that is none.
      {"A tree is supported by a wire anchored in the ground 10 feet from its base. The wire is 3 feet longer than the "
       "height of the tree. Using the variable $x$ for the length of the wire, write the equation [ANS] and find x "
       "[ANS]. The answer is a whole number.",
       R"(["10^2 + (x-3)^2 = x^2","18.1666666667"])", "none"},
  });
}

TEST(ProblemFamilies, TheseFamiliesAskedFirstAndTabledWithoutFrames) {
  expect_rows({
      {"Find the angles A = [ANS], B = [ANS], C = [ANS] in triangle ABC, where angle B is twice angle A and angle C "
       "is 20 degrees more than angle A.",
       R"(["40","80","60"])", "pass"},
      {"Find the three angles in triangle ABC if angle B is twice angle A and angle C is 20 degrees more than angle "
       "A. [ANS], [ANS], [ANS]",
       R"(["80","40","60"])", "fail"},
      {"A tree is supported by a wire anchored in the ground 8 feet from its base. The wire is 2 feet longer than the "
       "height of the tree. The ground, the wire and the tree form a right triangle. Using the variable $x$ for the "
       "length of the wire, write the equation [ANS] and find x [ANS]. Units: feet.",
       R"(["8^2 + (x-2)^2 = x^2","17"])", "pass"},
      {"For y = 6x, which is a power function, give exponent=[ANS] and coefficient=[ANS] as numbers.", R"(["1","6"])",
       "pass"},
      {"Ms. Obi tells her class that y = -2x is a power function and asks for exponent=[ANS] and coefficient=[ANS].",
       R"(["1","-2"])", "pass"},
      {"Find the slope of the line passing through the points (a, 3a + 2) & (a + h, 3(a + h) + 2). Answer with a "
       "number.",
       "3", "pass"},
      {"Problem 6 (Section 2.3)\nGiven h \u2260 0, determine the slope of the line passing through the points (a, 11 - "
       "5a) and (a + h, 11 - 5(a + h)).\nSlope: ______",
       "-5", "pass"},
      {"Tutor note: quick one for Jade.\nFind the slope of the line passing through the points (a, 0.2a + 3) and (a + "
       "h, 0.2(a + h) + 3).",
       "0.3", "fail"},
      // A claim of the answer in the request.
      {"Good morning! My son's homework asks: find the slope of the line passing through the points (x, 4x - 7) and (x "
       "+ h, 4(x + h) - 7). Could you check it's 4? Thanks.",
       "4", "none"},
      {"Find the linear equation for the x-values and y-values.\nx: 1 | 2 | 3\ny: 4 | 7 | 10", R"("y=3x+1")", "pass"},
      {"Find the linear equation for the x-values and y-values.\n(x, y) = (1, 4), (2, 7), (3, 10)", R"("y=3x+1")",
       "pass"},
      {"Find the linear equation for the x-values and y-values.\nx | y\n---|---\n1 | 4\n2 | 7\n3 | 10", R"("y=3x")",
       "fail"},
      // The relation asked of angle B rather than angle A.
      {"Find the angles A = [ANS], B = [ANS], C = [ANS] in triangle ABC, where angle B is twice angle A and angle C "
       "is 20 degrees more than angle B.",
       R"(["40","80","60"])", "none"},
  });
}

TEST(ProblemFamilies, AnswerFormsTheseFamiliesAdmitDecideOnlyWhereTheyKeepTheAnswer) {
  expect_rows({
      // Asked as integers where the answer is none.
      {"Find the slope of the line passing through the points (a, 0.5a + 1) and (a + h, 0.5(a + h) + 1). Write your "
       "answer as an integer.",
       "0.5", "none"},
      {"The function f(x) = 2.5x is a power function. Enter exponent=[ANS] and coefficient=[ANS]. Enter integers.",
       R"(["1","2.5"])", "none"},
      // A power function written twice with two coefficients.
      {"Since y = 2x is a power function, for the power function y = 3x give exponent=[ANS] and coefficient=[ANS].",
       R"(["1","3"])", "none"},
      // Another object of the system's shape, a claim about the angles, a
      // rounding of x.
      {"Solve this system of equations, where one equation is already solved for x, and give x rounded to the "
       "nearest tenth:\nx = 2y + 1\n3x - 4y = 7",
       R"("x=5, y=2")", "none"},
      {"In triangle ABC, angle B is twice angle A and angle C is just 2 degrees more than angle A, so B is the "
       "largest. Find A = [ANS], B = [ANS], C = [ANS].",
       R"(["44.5","89","46.5"])", "none"},
      {"A tree is supported by a wire anchored in the ground 10 feet from its base. The wire is 3 feet longer than the "
       "height of the tree. Using the variable $x$ for the length of the wire, write an equation [ANS] and find x "
       "[ANS] in inches.",
       R"(["10^2 + (x-3)^2 = x^2","18.1666666667"])", "none"},
  });
}

TEST(ProblemFamilies, WhereAProblemComesFromAndHowItIsHandedInFrameIt) {
  expect_rows({
      {"From my revision guide: Find the slope of the line passing through the points (a, 3a + 2) and (a + h, 3(a + h) "
       "+ 2). Show your work for full credit.",
       "3", "pass"},
      {"Here is today's warm-up. Find the linear equation for the x-values and y-values (1, 5), (2, 7), (3, 9).",
       R"("y=2x+3")", "pass"},
      {"Try this one on your own first.\nSolve the system of equations:\n2x + y = 7\nx - y = 2", R"("x=2, y=3")",
       "fail"},
      {"Lesson 4.3 \u2014 Check your understanding\nIn triangle ABC, angle B is twice angle A and angle C is 20 degrees "
       "more than angle A. Find A = [ANS], B = [ANS], C = [ANS].",
       R"(["40","80","60"])", "pass"},
      {"Kindly help me solve this.\nA tree is supported by a wire anchored in the ground 8 feet from its base. The "
       "wire is 2 feet longer than the height of the tree. Using the variable $x$ for the length of the wire, write "
       "the equation [ANS] and find x [ANS]. Please help, this is due tomorrow!",
       R"(["8^2 + (x-2)^2 = x^2","17"])", "pass"},
      // A heading's number is no number of the problem.
      {"Unit 5 Test, Problem 2. The function y = 3x is a power function. Give exponent=[ANS] and coefficient=[ANS].",
       R"(["1","3"])", "pass"},
  });
}

TEST(ProblemFamilies, StructuralFormsDecideWithTheMethodOrTheQuestionAroundTheStatement) {
  // The method named before the statement in a clause of its own ("is
  // applied, where", "Demonstrate ... when"), the steps asked first, who
  // checks the work; a question before the prizes; a sum's factor taken out
  // first; options before the question of who rewrote them; integers asked
  // where the constants are integers.
  expect_rows({
      {"Horner's scheme is applied, where f(x)=2x^2-3x+1 is evaluated at f({\\color{blue}2}). Enter the steps: [ANS] "
       "[ANS] [ANS]",
       R"(["2","-3+2*2","1+2*1"])", "pass"},
      {"Demonstrate Horner's rule when the quadratic f(x)=x^2+4x-2 is evaluated at f({\\color{blue}-1}).\n(a) "
       "[ANS]\n(b) [ANS]\n(c) [ANS]",
       R"(["1","3","-5"])", "pass"},
      {"Priya checks her work with Horner's method: f(x)=x^3-2x+4 is evaluated at f({\\color{blue}3}). List the "
       "values she gets: [ANS], [ANS], [ANS], [ANS]",
       R"(["1","3","7","24"])", "fail"},
      {"List the intermediate values when f(x)=3x^2-x+5 is evaluated at f({\\color{blue}2}) by Horner's method: "
       "[ANS] [ANS] [ANS]",
       R"(["3","5","15"])", "pass"},
      {"Please write the function for the nth award. At the county fair, the first award is $40 and each additional "
       "award triples the award right before it. [ANS]",
       "\"40*3**(n-1)\"", "pass"},
      {"At a science fair, the first prize is $9 and each additional prize triples the previous prize. Give a "
       "function for the nth prize in the form $a\\cdot 3^{n-1}$: [ANS]",
       "\"9*3**n\"", "fail"},
      {"Express $\\sum\\limits_{k=1}^{n} 8\\frac{k}{n}$ in closed form after factoring out the constant. [ANS]",
       "\"8*(n+1)/2\"", "pass"},
      {"A closed form is needed: $\\sum\\limits_{k=1}^{n} 12\\frac{k}{n}$ = [ANS]", "\"12*n/2\"", "fail"},
      {"Marco's tutor group rewrote the expression \\frac{6x-3}{3x} in four ways: A. \\frac{2x-1}{x} B. "
       "\\frac{6x-3}{3} C. \\frac{12x-6}{6x} D. \\frac{2x-3}{x} Which of these forms are equivalent to the original? "
       "Letter(s): [ANS]",
       R"("AC")", "pass"},
      {"Find the partial fraction decomposition $\\frac{x^2+7}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$. Give integers: f = [ANS], g = [ANS], h = [ANS].",
       R"(["-7","7","8"])", "pass"},
      {"Omar needs the partial fraction decomposition $\\frac{x^2-5}{x^3+x^2} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$. Help him find f = [ANS], g = [ANS], h = [ANS].",
       R"(["5","-5","-3"])", "fail"},
      {"A 30% acid solution is mixed with a 10% acid solution to make 50 grams of a 22% acid solution. Enter the "
       "grams of the 30% solution and then the grams of the 10% solution: [ANS], [ANS]",
       R"(["30","20"])", "pass"},
  });
}

TEST(ProblemFamilies, StructuralFormsAroundTheStatementLeaveOtherQuestionsToTheModelVerifier) {
  expect_rows({
      // Only the last step asked, in a heading.
      {"Horner's method, final step: f(x)=x^2+1 is evaluated at f({\\color{blue}2}). [ANS] [ANS]", R"(["1","0+2*1"])",
       "none"},
      // Steps lettered out of order; a question of yes or no.
      {"By Horner's method, f(x)=x^2+4x-2 is evaluated at f({\\color{blue}-1}).\n(b) [ANS]\n(a) [ANS]",
       R"(["1","3"])", "none"},
      {"Is Horner's method used when f(x)=x^2+1 is evaluated at f({\\color{blue}2})? [ANS] [ANS]", R"(["1","2"])",
       "none"},
      // A form other than the first prize times 3^(n-1).
      {"At a science fair, the first prize is $9 and each additional prize triples the previous prize. Give a "
       "function for the nth prize in the form a*3**n: [ANS]",
       "\"9*3**(n-1)\"", "none"},
      // A count of rewritings that is not the count of the options.
      {"Marco's tutor group rewrote the expression \\frac{6x-3}{3x} in three ways: A. \\frac{2x-1}{x} B. "
       "\\frac{6x-3}{3} C. \\frac{12x-6}{6x} D. \\frac{2x-3}{x} Which of these forms are equivalent to the original? "
       "Letter(s): [ANS]",
       R"("AC")", "none"},
      // Integers asked where the constants are not.
      {"Find the partial fraction decomposition $\\frac{x^2+0.5}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$. Enter integers: f = [ANS], g = [ANS], h = [ANS].",
       R"(["-0.5","0.5","1.5"])", "none"},
  });
}

TEST(ProblemFamilies, StructuralFormsDecideInChatsMessagesAndQuizzes) {
  // Chat shorthand ("can u", "??", "whats"), the subject line of a message,
  // who wants the method used, a question left without its mark, answer
  // lines "A:" and "Answer (letters):", and the points the identity does
  // not hold at.
  expect_rows({
      {"Q.7 Evaluate using Horner's method. Here f(x)=2x^3+x^2-3x+4 is evaluated at f({\\color{blue}2}). Write all "
       "the steps: [ANS] [ANS] [ANS] [ANS]",
       R"(["2","5","7","18"])", "pass"},
      {"hey can u help me with horner's method?? f(x)=3x^2-7x+2 is evaluated at f({\\color{blue}2}). what are the "
       "steps [ANS] [ANS] [ANS]",
       R"(["3","-1","0"])", "pass"},
      {"Subject: Horner question\n\nHi Mr. Patel,\nIn tonight's homework, f(x)=x^3+x-10 is evaluated at "
       "f({\\color{blue}2}) by Horner's method. What should the steps be? [ANS] [ANS] [ANS] [ANS]\nThanks,\nLeo",
       R"(["1","2","5","1"])", "fail"},
      {"Dear tutor, my teacher wants us to use Horner's rule. f(x)=x^4-x^3+x^2-x+1 is evaluated at "
       "f({\\color{blue}2}). Could you give me the steps? [ANS] [ANS] [ANS] [ANS] [ANS]",
       R"(["1","1","3","5","11"])", "pass"},
      {"TASK 2 (4 marks)\nUse Horner's method to work through the evaluation: f(x)=3x^3+2x^2-5x+7 is evaluated at "
       "f({\\color{blue}1}).\nb_3 = [ANS]\nb_2 = [ANS]\nb_1 = [ANS]\nb_0 = [ANS]",
       R"(["3","5","0","7"])", "pass"},
      {"Q: A 12% sugar solution and a 30% sugar solution are mixed to make 90 grams of an 18% sugar solution. How "
       "much of each solution is needed (in grams)? A: [ANS] and [ANS]",
       R"(["60","30"])", "pass"},
      {"Two solutions, a 22% salt solution and a 40% salt solution, are mixed to make 90 grams of a 28% salt "
       "solution. How many grams of each solution are used? [ANS], [ANS]",
       R"(["30","60"])", "fail"},
      {"hey so in our school's raffle the first prize is $3 and each additional prize triples the last one. whats the "
       "function for the nth prize? [ANS]",
       "\"3*3**(n-1)\"", "pass"},
      {"hey which ones are equivalent to the expression \\frac{2x-4}{x}?? A. \\frac{x-2}{x} B. \\frac{2x-4}{2x} C. "
       "\\frac{4x-8}{2x} D. \\frac{-2x+4}{-x} just the letters pls [ANS]",
       R"("CD")", "pass"},
      {"Identify every choice equivalent to the expression \\frac{2x+1}{3}: A. \\frac{4x+2}{6} B. \\frac{2x+1}{1} "
       "C. \\frac{6x+3}{9} D. \\frac{x+1}{3} Answer (letters): [ANS]",
       R"("AC")", "pass"},
      {"hey how do i do partial fractions for $\\frac{x^2-3}{x^3+x^2} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$?? f = [ANS], g = [ANS], h = [ANS]",
       R"(["3","-3","-2"])", "pass"},
      {"(1 point) The partial fraction decomposition $\\frac{x^2+4}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$ holds for all x other than 0 and -1. Enter f, g, h: "
       "[ANS], [ANS], [ANS]",
       R"(["-4","4","6"])", "fail"},
  });
}

TEST(ProblemFamilies, StructuralFormsInAnotherNumberSystemOrNotationAreLeftToTheModelVerifier) {
  // A story or heading that sets another number system, notation or
  // operation around the problem.
  expect_rows({
      {"In the binary system, f(x)=x^3+x-10 is evaluated at f({\\color{blue}2}) by Horner's method. What should the "
       "steps be? [ANS] [ANS] [ANS] [ANS]",
       R"(["1","2","5","0"])", "none"},
      {"For his modular arithmetic class, Ben must find the partial fraction decomposition $\\frac{x^2+3}{x^2(x+1)} "
       "= \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$. f = [ANS], g = [ANS], h = [ANS]",
       R"(["-3","3","4"])", "none"},
      {"In a hexadecimal puzzle, the first prize is $10 and each additional prize triples the previous prize. Write a "
       "function for the nth prize. [ANS]",
       "\"10*3**(n-1)\"", "none"},
      {"In the hexadecimal system, a wheel makes one complete revolution every 30 seconds. How many degrees does it "
       "turn per second, and how many seconds does it take to turn 180 degrees?",
       "[12, 15]", "none"},
      {"In the octal system, a coat now costs $150, which is 25 percent higher than last year's price. Find last "
       "year's price.",
       "120", "none"},
      {"For her binary arithmetic homework, Priya must find a closed form for $\\sum\\limits_{k=1}^{n} "
       "10\\frac{k}{n}$. [ANS]",
       "\"10*(n+1)/2\"", "none"},
  });
}

TEST(ProblemFamilies, StructuralFormsDecideUnderWorksheetAndTutorialLayouts) {
  // "Let's ..." openers, "Problem: ... Solution:" layouts, who writes the
  // problem on the board, titles of the topic, solutions "of salt", and the
  // letters of the equivalent options asked after the expression is given.
  expect_rows({
      {"Let's practise Horner's method! f(x)=3x^3-3x^2+3x-3 is evaluated at f({\\color{blue}2}). Write down the "
       "steps. [ANS] [ANS] [ANS] [ANS]",
       R"(["3","3","9","15"])", "pass"},
      {"On the board, Mr. Kim writes: use Horner's method, where f(x)=x^2+x-20 is evaluated at f({\\color{blue}4}). "
       "Copy the steps: [ANS] [ANS] [ANS]",
       R"(["1","5","1"])", "fail"},
      {"1) By Horner's method, f(x)=x^3-7x+6 is evaluated at f({\\color{blue}2}). Enter each step as an expression. "
       "[ANS] [ANS] [ANS] [ANS]",
       R"(["1","0+2*1","-7+2*2","6+2*-3"])", "pass"},
      {"Problem: A 24% saline solution is mixed with a 6% saline solution to make 36 grams of an 18% saline solution. "
       "How many grams of each solution are needed?\nSolution: [ANS] g, [ANS] g",
       R"(["24","12"])", "pass"},
      {"Mixing solutions: a 4% solution of salt is mixed with a 16% solution of salt to make 120 grams of a 10% "
       "solution of salt. How many grams of each solution? [ANS], [ANS]",
       R"(["60","60"])", "pass"},
      {"Tripling prizes: the first prize is $2 and each additional prize triples the previous prize. Find the "
       "function for the nth prize. [ANS]",
       "\"2*3**(n-1)\"", "pass"},
      {"Let's simplify! Write $\\sum\\limits_{k=1}^{n} 19\\frac{k}{n}$ in closed form. [ANS]", "\"19*n/2\"", "fail"},
      {"Given: the expression \\frac{3x+3}{3x}.\nFind: the letters of the equivalent options.\nA. \\frac{x+1}{x} B. "
       "\\frac{3x+3}{x} C. \\frac{6x+6}{6x} D. \\frac{1}{x}\n[ANS]",
       R"("AC")", "pass"},
      {"Decide which options are equivalent to the expression \\frac{7x+7}{7}. A. \\frac{x+1}{1} B. "
       "\\frac{7x+7}{1} C. \\frac{14x+14}{14} D. \\frac{7x+1}{7} Your answer (letters): [ANS]",
       R"("AC")", "pass"},
      {"Problem: Find the partial fraction decomposition $\\frac{x^2+7}{x^3+x^2} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$.\nSolution: f = [ANS], g = [ANS], h = [ANS]",
       R"(["-7","7","8"])", "pass"},
  });
}

TEST(ProblemFamilies, StructuralFormsDecideInMoreWordsOfTheirOwn) {
  // The method misspelt "Horners", a polynomial "computed at the point",
  // running values one per box; a mixture that "is 20% salt", solutions
  // named first and second, blanks before what they measure, "if" before
  // the mixing; the sum of the first n integers recalled; the expression
  // "equivalent to which of the following"; "perform" and "where f, g, h
  // are constants".
  expect_rows({
      {"Use Horners method: f(x)=2x^2+3x-1 is computed at the point f({\\color{blue}2}). Record the running values "
       "(one per box): [ANS] [ANS] [ANS]",
       R"(["2","7","13"])", "pass"},
      {"A 10% salt solution is mixed with a 40% salt solution. The mixture weighs 30 grams and is 20% salt. How many "
       "grams of the first solution and how many grams of the second solution are used? [ANS] [ANS]",
       R"(["20","10"])", "pass"},
      {"If some 10% acid solution is mixed with some 40% acid solution to make 60 grams of a 30% acid solution, how "
       "many grams of each solution are used?\n[ANS] grams of the 10% solution\n[ANS] grams of the 40% solution",
       R"(["30","30"])", "fail"},
      {"Recall that $\\sum\\limits_{k=1}^{n} k = \\frac{n(n+1)}{2}$. Find a closed form for $\\sum\\limits_{k=1}^{n} "
       "5\\frac{k}{n}$. [ANS]",
       "\"5*(n+1)/2\"", "pass"},
      {"The expression \\frac{2x+2}{x+1} is equivalent to which of the following? A. \\frac{4x+4}{2x+2} B. "
       "\\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2} Mark all that apply by letter. [ANS]",
       R"("AC")", "pass"},
      {"Identify the equivalent expressions to the expression \\frac{3x-6}{3}. A. \\frac{x-2}{1} B. \\frac{3x-6}{1} "
       "C. \\frac{6x-12}{6} D. \\frac{x-6}{1} Letters: [ANS]",
       R"("AB")", "fail"},
      {"f(x)=2x^2+3x-1 is given. Use Horner's method to find f({\\color{blue}2}). Give the steps, from the leading "
       "coefficient down: [ANS] [ANS] [ANS]",
       R"(["2","7","13"])", "pass"},
      {"Horner's method: compute f({\\color{blue}2}) where f(x)=2x^2+3x-1 is the polynomial. [ANS] [ANS] [ANS]",
       R"(["2","7","12"])", "fail"},
      {"Perform the partial fraction decomposition $\\frac{x^2+3}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$, where f, g, h are constants. [ANS], [ANS], [ANS]",
       R"(["-3","3","4"])", "pass"},
  });
  // A blank before a strength other than the first named, or a hint that
  // is not the sum of the first n integers.
  expect_rows({
      {"A 10% salt solution is mixed with a 40% salt solution to make 30 grams of a 20% salt solution. How many grams "
       "of each solution are used?\n[ANS] grams of the 40% solution\n[ANS] grams of the 10% solution",
       R"(["20","10"])", "none"},
      {"Recall that $\\sum\\limits_{k=1}^{n} k = \\frac{n^2}{2}$. Find a closed form for $\\sum\\limits_{k=1}^{n} "
       "5\\frac{k}{n}$. [ANS]",
       "\"5*(n+1)/2\"", "none"},
  });
}

TEST(ProblemFamilies, EveryFamilyDecidesInTheFramesOfForumsLettersCardsAndExamPapers) {
  expect_rows({
      // Exam papers: a paper's heading and directions, marks in the margin,
      // totals, and a dotted answer line.
      {"Q. Simplify using the BODMAS rule and write the value. What is 36 - 4*(8 - 3)?   [1]", "16", "pass"},
      {"Q. Simplify using the BODMAS rule and write the value. What is 36 - 4*(8 - 3)?   [1]", "160", "fail"},
      {"Theory \u2014 Answer ALL questions\nWhat is 7 + 2*5?", "17", "pass"},
      {"SECTION C (Answer all questions)\nA lamp now costs $60, which is 20 percent higher than last year's price. "
       "Find last year's price.",
       "50", "pass"},
      {"A lamp now costs $60, which is 20 percent higher than last year's price. Find last year's price.\n"
       "........................................ (3)",
       "50", "pass"},
      {"What is 9 - 6/3? (Total 2 marks)", "7", "pass"},
      {"In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A.\nWork out each "
       "angle.\nA = .............. [ANS]\nB = .............. [ANS]\nC = .............. [ANS]",
       R"(["40","80","60"])", "pass"},
      // Worksheet heads without colons, flash cards and code blocks.
      {"Name _____________  Date ________  Period ___\nWhat is 4*(6 - 1)?", "20", "pass"},
      {"FRONT\nWhat is 4*(6 - 1)?\nBACK\n(answer)", "20", "pass"},
      {"FRONT: What is 4*(6 - 1)?\nBACK: [ANS]", "20", "pass"},
      {"```\nWhat is 4*(6 - 1)?\n```", "20", "pass"},
      {"Line one: `What is 4*(6 - 1)?`", "20", "none"},
      {"`What is 4*(6 - 1)?`<br>Answer: [ANS]", "20", "pass"},
      // Forum posts and letters: lower case, no question mark, "pls",
      // "lol", a parent asking.
      {"pls what is 90/3/3", "10", "pass"},
      {"can someone help, what is 64/8 + 2*3? my calculator died lol", "14", "pass"},
      {"stuck on this: what is 64/8 + 2*3", "14", "pass"},
      {"Hi, my son has this question: A kettle now costs $66, which is 10 percent higher than last year's price. Find "
       "last year's price. Thank you!",
       "60", "pass"},
      {"Dear Sir, I could not do this mixture question: A 10% solution is mixed with a 30% solution to make 100 grams "
       "of a 25% solution. How many grams of each solution are mixed? [ANS] grams of the 10% solution and [ANS] "
       "grams of the 30% solution.",
       R"(["25","75"])", "pass"},
      {"geometry hw: In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Find A = "
       "[ANS], B = [ANS], C = [ANS]. pls",
       R"(["40","80","60"])", "pass"},
      // What changes the answer still withdraws, however it is framed.
      {"pls what is 90/3/3 in binary", "10", "none"},
      {"What is 9 - 6/3? Round to the nearest ten. [2]", "7", "none"},
      {"What is 9 - 6\n(3)", "3", "none"},
      {"What is 9 - 6 (3)", "3", "none"},
      {"FRONT\nWhat is 4*(6 - 1)?\nBACK\nWhat is 2*2?", "20", "none"},
      {"```\nWhat is 4*(6 - 1)?\n```\nAnswer in base 2.", "20", "none"},
      {"What is 4*(6 - 1)?\n........................ (3)\nWhat is 7 - 1?", "20", "none"},
  });
  // LaTeX problem sets, web pages, messages with emoji and sign-offs,
  // cards, and exam totals.
  expect_rows({
      {"\\section*{Problem 2}\nWhat is 5 + 6*2?", "17", "pass"},
      {"\\begin{enumerate}[(a)]\n\\item What is 5 + 6*2? \\hfill [2]\n\\end{enumerate}", "17", "pass"},
      {"\\noindent\\textbf{Question 1.} What is 5 + 6*2? \\vspace{2cm}", "17", "pass"},
      {"<p>What is 5 + 6*2?</p><p><b>Show your work.</b></p>", "17", "pass"},
      {"Respected sir, what is 5 + 6*2? Thank you sir.", "17", "pass"},
      {"Hi everyone, first time posting here. What is 5 + 6*2? Thanks in advance!! :)\n\nSent from my iPhone",
       "17", "pass"},
      {"What is 5 + 6*2? \U0001F64F\U0001F64F", "17", "pass"},
      {"Card 3 of 20\nWhat is 5 + 6*2?", "17", "pass"},
      {"Question 1(b): What is 5 + 6*2?\nAnswer: ______________ (2)", "17", "pass"},
      {"Time: 1 hour\nWhat is 5 + 6*2?\n(Total for question = 2 marks)", "17", "pass"},
      {"What is 5 + 6*2?\n(Total for Question 3 is 2 marks)", "18", "fail"},
      // Layout around what changes the answer: it still withdraws.
      {"\\begin{enumerate}\n\\item What is 5 + 6*2?\n\\item What is 9 - 3?\n\\end{enumerate}", "17", "none"},
      {"<p>What is 5 + 6*2?</p><p>Give the answer in binary.</p>", "17", "none"},
      {"What is 5 + 6*2 \\hfill (3)", "17", "none"},
      {"What is 5 + 6*2? \U0001F64F Round to the nearest ten.", "17", "none"},
  });
  // Homework sites and past papers: "[tex]" math, points and a promise,
  // a paper's source and totals, an empty answer line.
  expect_rows({
      {"URGENT!! 50 POINTS\nWhat is 5 + 6*2? Will mark brainliest!! its due tomorrow!!", "17", "pass"},
      {"Solve [tex]\\cos(4\\theta) + \\cos(6\\theta) = 0[/tex] for [tex]0 \\leq \\theta < 2\\pi[/tex]. pls help",
       "[0.314159, 0.942478, 1.570796, 2.199115, 2.827433, 3.455752, 4.084070, 4.712389, 5.340708, 5.969026]",
       "pass"},
      {"Question 3 of 10 | 2 pts\nWhat is 5 + 6*2? (CBSE 2019)", "17", "pass"},
      {"Q4 [Total: 6] What is 5 + 6*2? [Edexcel, June 2018]", "17", "pass"},
      {"Problem:\nWhat is 5 + 6*2?\nSolution:", "17", "pass"},
      {"Transcribed image text: [High School Math] What is 5 + 6*2? Edit: formatting\nShow transcribed image text",
       "17", "pass"},
      {"3.2\nScore: 0 of 1 pt\nQuestion Help: Video Message instructor\nWhat is 5 + 6*2?\n(Type an integer or a "
       "decimal.)\nThe answer is [ANS].\nCheck Answer",
       "17", "pass"},
      {"Knowledge/Understanding [3 marks]\nGood evening sir, a lamp now costs $60, which is 20 percent higher than "
       "last year's price. Find last year's price. Thanks so much!!! \U0001F60A",
       "50", "pass"},
      {"Hi Ms. Lopez,\nWhat is 5 + 6*2? Thanks for any help.\nSincerely,\nJake", "17", "pass"},
      {"Find a closed form for $\\sum\\limits_{k=1}^{n} 5\\left(\\frac{k}{n}\\right)$ = [ANS] [3]", "\"5*(n+1)/2\"",
       "pass"},
      {"hey guys idk how to do this what is 5 + 6*2? need help pls", "17", "pass"},
      {"hw help: can you pls help a lamp now costs $60, which is 20 percent higher than last year's price. find last "
       "year's price, show steps. thx in advance",
       "50", "pass"},
      {"i dont get this what is 5 + 6*2 i got 27 but the answer is 17??", "17", "none"},
      {"What is 5 + 6*2? (CBSE 2019) Give the answer in Roman numerals.", "17", "none"},
      {"What is 5 + 6*2 (2019)", "17", "none"},
      {"ugh binary question again... what is 101+1?", "110", "none"},
      {"<p>What is 5 + 6*2?</p><p>Now subtract 1.</p>", "17", "none"},
      {"\\begin{enumerate}\\item What is 5 + 6*2? \\item Double it. \\end{enumerate}", "17", "none"},
      {"What is 5 + 6*2? Thanks!! :) Actually make it 5 + 6*3.", "17", "none"},
  });
}

TEST(ProblemFamilies, QuizPositionsMarksAndExactAnswersFrameAProblem) {
  // "Item 4 of 10" and "Marks: 4" above a problem, "(Total: 3 marks)" and
  // "Enter an exact answer." after it.
  expect_rows({
      {"Item 4 of 10\nUse Horner's method: f(x)=2x^2+3x-1 is evaluated at f({\\color{blue}2}). Give the steps: [ANS] "
       "[ANS] [ANS]",
       R"(["2","7","13"])", "pass"},
      {"Marks: 4\nA 10% salt solution is mixed with a 40% salt solution to make 30 grams of a 20% salt solution. How "
       "many grams of each solution are used? [ANS], [ANS]",
       R"(["10","20"])", "fail"},
      {"In a contest, the first prize is $100 and each additional prize triples the previous prize. Write a function "
       "for the nth prize. [ANS]\n(Total: 3 marks)",
       "\"100*3**(n-1)\"", "pass"},
      {"Find the partial fraction decomposition $\\frac{x^2+3}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$. f = [ANS], g = [ANS], h = [ANS] Enter an exact answer.",
       R"(["-3","3","4"])", "pass"},
  });
}

TEST(ProblemFamilies, StructuralFormsDecideInStoriesOfWhoAsksAndWhoWorks) {
  // Who someone is ("Maria is a lab assistant."), what a teacher showed or
  // asked, who needs or wants to know the answer, and a scene before a
  // colon.
  expect_rows({
      {"My teacher showed us Horner's method today. f(x)=2x^2+3x-1 is evaluated at f({\\color{blue}2}). What are the "
       "steps? [ANS] [ANS] [ANS]",
       R"(["2","7","13"])", "pass"},
      {"I would be grateful if you could show the steps of Horner's method. f(x)=2x^2+3x-1 is evaluated at "
       "f({\\color{blue}2}). [ANS] [ANS] [ANS]",
       R"(["2","7","14"])", "fail"},
      {"Maria is a lab assistant. In the lab, a 10% salt solution is mixed with a 40% salt solution to make 30 grams "
       "of a 20% salt solution. How many grams of each solution does she use? [ANS], [ANS]",
       R"(["20","10"])", "pass"},
      {"My little brother's school holds a raffle: the first prize is $100 and each additional prize triples the "
       "previous prize. Write a function for the nth prize. [ANS]",
       "\"100*3**(n-1)\"", "pass"},
      {"Jamal, a student in Leeds, needs a closed form for $\\sum\\limits_{k=1}^{n} 5\\frac{k}{n}$. [ANS]",
       "\"5*(n+1)/2\"", "pass"},
      {"Jamal, a student in Leeds, wants to know which choices are equivalent to the expression \\frac{2x+2}{x+1}. A. "
       "\\frac{4x+4}{2x+2} B. \\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2} Letters: [ANS]",
       R"("AB")", "fail"},
      {"My teacher asked us for the partial fraction decomposition $\\frac{x^2+3}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$. f = [ANS], g = [ANS], h = [ANS]",
       R"(["-3","3","4"])", "pass"},
  });
}

TEST(ProblemFamilies, StructuralFormsDecideWithTheQuestionBeforeTheStatement) {
  // The grams asked before the mixing ("when", "if", a colon), the question
  // in the parentheses of the answer line, a sub label before it and a
  // mixture "which made"; a count of steps among a question's words, steps
  // asked after ", and"; the letters picked "for him", options "A, B, C
  // and D", "whose".
  expect_rows({
      {"Calculate how many grams of each solution are needed when a 15% salt solution is mixed with a 45% salt "
       "solution to make 90 grams of a 25% salt solution. [ANS], [ANS]",
       R"(["60","30"])", "pass"},
      {"Kindly work out the grams of each solution: a 40% alcohol solution is mixed with a 70% alcohol solution to "
       "make 60 grams of a 50% alcohol solution. [ANS] [ANS]",
       R"(["20","40"])", "fail"},
      {"A 9% salt solution is mixed with an 18% salt solution to make 27 grams of a 12% salt solution. Your answers "
       "(grams of each solution): [ANS], [ANS]",
       R"(["18","9"])", "pass"},
      {"Question 6 (3 marks)\nA 50% bleach solution was mixed with a 10% bleach solution, which made 200 grams of a "
       "20% bleach solution.\n(i) How many grams of each solution were mixed? [ANS], [ANS]",
       R"(["50","150"])", "pass"},
      {"Horner's method. f(x)=x^4-2x^3+3x^2-4x+5 is evaluated at f({\\color{blue}1}). Write down the five values you "
       "obtain. [ANS] [ANS] [ANS] [ANS] [ANS]",
       R"(["1","-1","2","-2","3"])", "pass"},
      {"Use Horner's method where f(x)=4x^3-8x+2 is evaluated at f({\\color{blue}2}), and give every intermediate "
       "value, separated by commas: [ANS], [ANS], [ANS], [ANS]",
       R"(["4","8","8","17"])", "fail"},
      {"Name the options that are equivalent to the expression \\frac{2x+2}{x+1}. A. \\frac{4x+4}{2x+2} B. "
       "\\frac{x}{1} C. \\frac{2}{1} D. \\frac{3x}{2} Write the letters. [ANS]",
       R"("AC")", "pass"},
      {"Which of A, B, C and D are equivalent to the expression \\frac{3x+1}{x}? A. \\frac{6x+2}{2x} B. "
       "\\frac{3x+1}{3x} C. \\frac{9x+3}{3x} D. \\frac{1}{x} Help him pick the letters: [ANS]",
       R"("AC")", "pass"},
  });
  // A count of steps other than the blanks.
  expect_rows({
      {"Horner's method. f(x)=x^4-2x^3+3x^2-4x+5 is evaluated at f({\\color{blue}1}). Write down the four values you "
       "obtain. [ANS] [ANS] [ANS] [ANS] [ANS]",
       R"(["1","-1","2","-2","3"])", "none"},
  });
}

TEST(ProblemFamilies, NotesOnHowToEnterTheAnswerCloseAStructuralProblem) {
  // Notes after the blanks that say how to enter what is asked, in the form
  // the check compares already.
  expect_rows({
      {"Use Horner's method: f(x)=2x^2+3x-1 is evaluated at f({\\color{blue}2}). Give the steps: [ANS] [ANS] [ANS] "
       "Enter each step as an expression.",
       R"(["2","3+2*2","-1+2*7"])", "pass"},
      {"A 10% salt solution is mixed with a 40% salt solution to make 30 grams of a 20% salt solution. How many grams "
       "of each solution are used? [ANS], [ANS] Enter numbers only.",
       R"(["10","20"])", "fail"},
      {"In a contest, the first prize is $100 and each additional prize triples the previous prize. Write a function "
       "for the nth prize. [ANS] Use * for multiplication and ** for powers.",
       "\"100*3**(n-1)\"", "pass"},
      {"Find a closed form for $\\sum\\limits_{k=1}^{n} 5\\frac{k}{n}$. [ANS] Enter your answer as an expression in n.",
       "\"5*n/2\"", "fail"},
      {"Which choices are equivalent to the expression \\frac{2x+2}{x+1}? A. \\frac{4x+4}{2x+2} B. \\frac{x}{1} C. "
       "\\frac{2}{1} D. \\frac{3x}{2} Letter(s): [ANS] Note: there may be more than one correct answer.",
       R"("AC")", "pass"},
      {"Find the partial fraction decomposition $\\frac{x^2+3}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$. f = [ANS], g = [ANS], h = [ANS] Each of f, g and h is a "
       "constant.",
       R"(["-3","3","4"])", "pass"},
  });
  // A note that asks for another order of the steps.
  expect_rows({
      {"Use Horner's method: f(x)=2x^2+3x-1 is evaluated at f({\\color{blue}2}). Give the steps: [ANS] [ANS] [ANS] "
       "Enter the steps in reverse order.",
       R"(["2","7","13"])", "none"},
  });
}

TEST(ProblemFamilies, NumericPhrasesTrigonometryAndBoundsInMoreOfTheirOwnWords) {
  expect_rows({
      // Words that say its value is wanted, a labelled blank.
      {"Q. Simplify using the BODMAS rule and write the value. What is 48 - 8*(9 - 4)?", "8", "pass"},
      {"My niece asked me: what is 3 + 3*3 - 3?", "9", "pass"},
      {"What is (12 - 4)*(3 + 2)?\nA = [ANS]", "41", "fail"},
      // How it runs told between the object and its verb; the rate stated first.
      {"A potter's wheel, at its slowest speed, makes one complete revolution every 4 seconds. Find the number of "
       "degrees it turns each second and the time it needs to turn 180 degrees.", "[90, 2]", "pass"},
      {"A radar dish, while it is scanning, makes one complete revolution every 10 seconds... how many degrees per "
       "second does it turn, and how many seconds to turn 180 degrees?", "[36, 5]", "pass"},
      {"One complete revolution every 18 seconds is the speed of a spinning sign outside a shop. How many degrees "
       "does the sign turn per second, and how many seconds does the sign take to turn 180 degrees?",
       "[20, 9]", "pass"},
      {"A windmill's sails make one complete revolution every 12 seconds. Work out how many degrees they turn each "
       "second, and how long in seconds until they have turned 180 degrees.", "[6, 30]", "fail"},
      // A kind of price, the object's own price, a rise and what came before it, a labelled blank.
      {"A used car is listed at $10,350 this year. This is 15 percent higher than the listing price last year. Find "
       "the listing price last year.", "9000", "pass"},
      {"Carlos paid $297 for a tablet this year. The tablet's price is 35 percent higher than it was last year. "
       "Find the price last year, in dollars.", "220", "pass"},
      {"After a fare increase, a bus pass costs $63, which is 5 percent higher than the fare before the increase. "
       "Find the fare before the increase.", "60", "pass"},
      {"This year a theme park ticket costs $96, which is 20 percent higher than last year. Find last year's ticket "
       "price.\nLast year's price: $[ANS]", "81", "fail"},
      // The facts someone was given, the values someone wants.
      {"So my teacher gave us sin(a)=0.6 and cos(a) < 0 and wants cos(a), sin(2a), cos(2a), tan(2a) plus the "
       "quadrant of 2a.", R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", "pass"},
      // The values of theta that make it true, real numbers, the method after the interval.
      {"Which values of theta in 0 ≤ theta < 2π make cos(theta) + cos(3theta) = 0 true?",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]", "pass"},
      {"Find all real numbers theta in 0 ≤ theta < 2π such that cos(3theta) + cos(theta) = 0.\nAnswer: [ANS]",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]", "pass"},
      {"Solve cos(theta) + cos(3theta) = 0 for 0 ≤ theta < 2π by writing the left side as a product.",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]", "pass"},
      // Each solved and then intersected; asked as a forum post.
      {"Solve each inequality, then find the intersection: x ≤ 7 and x ≤ 0.", R"("(-infinity, 0]")", "pass"},
      {"how do u solve the compound inequality x <= 6 and x <= 20 in interval notation",
       R"("(-infinity, 20]")", "fail"},
      // Who is asked, how it is worked and what is stated; who notices it turn; whose charge.
      {"Apply the order of operations and find the value: what is 30/5 + 2^3?", "14", "pass"},
      {"Ravi notices that a roundabout in the park makes one complete revolution every 8 seconds. How many degrees "
       "does it turn each second, and how many seconds does it take to turn 180 degrees?", "[45, 4]", "pass"},
      {"A family's monthly grocery bill is now $690, which is 15 percent higher than the bill last year. Find the "
       "bill last year.", "600", "pass"},
      {"A family's monthly grocery bill is now $690, which is 15 percent higher than the bill last year. Find the "
       "bill last year.", "793.5", "fail"},
      // A value asked of what follows, a rule remembered; a price for each, on sale; one interval.
      {"Find the value of the following. What is 64/8 - 3*2?", "2", "pass"},
      {"Remember BODMAS! What is 10 - 2*3 + 4?", "8", "pass"},
      {"This year the school trip costs $84 per student. That is 5 percent higher than last year's cost per "
       "student. Find last year's cost per student.", "80", "pass"},
      {"A second-hand guitar is on sale for $390, which is 30 percent higher than what it cost last year. Find what "
       "it cost last year.", "300", "pass"},
      {"Write the compound inequality x ≤ 1 and x ≤ 0 as a single interval.", R"("(-infinity, 1]")", "fail"},
      {"A pizza costs $13.80 today. Today's price is 15 percent higher than the price last year. Find the price "
       "last year.", "12", "pass"},
      {"What is 14 - 2*(3 + 1)? Give the value.", "6", "pass"},
      // Typed in a hurry.
      {"a fan makes one complete revolution every 0.5 seconds. how many degrees per sec does it turn and how many "
       "secs to turn 180 degrees", "[720, 0.25]", "pass"},
      {"sin(a)=0.6 and cos(a) < 0. whats cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a?",
       R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", "pass"},
      {"whats all the solutions of cos(theta) + cos(3theta) = 0 for 0 ≤ theta < 2π",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]", "pass"},
      {"Solve and write in interval notation: x ≤ 2 and x ≤ 9. (This is a compound inequality.)",
       R"("(-infinity, 2]")", "pass"},
  });
}

TEST(ProblemFamilies, TheseWordsStillLeaveAChangedAnswerToTheModelVerifier) {
  expect_rows({
      // Another kind of price asked than the rise is measured from, another object's price, another time.
      {"A house is listed at $300,000 this year, which is 20 percent higher than the selling price last year. Find "
       "the listing price last year.", "250000", "none"},
      {"Carlos paid $297 for a tablet this year. The charger's price is 35 percent higher than it was last year. "
       "Find the price last year.", "220", "none"},
      {"After a fare increase, a bus pass costs $63, which is 5 percent higher than the fare before the increase. "
       "Find the fare two years ago.", "60", "none"},
      {"This year a theme park ticket costs $96, which is 20 percent higher than last year. Find last year's ticket "
       "price.\nThis year's price: $[ANS]", "80", "none"},
      // A speed changed, another unit or angle, another notation or sign, a union, integers only.
      {"A potter's wheel, at twice its slowest speed, makes one complete revolution every 4 seconds. How many "
       "degrees does it turn each second, and how many seconds does it take to turn 180 degrees?", "[90, 2]", "none"},
      {"One complete revolution every 18 seconds is the speed of a spinning sign. How many degrees does the sign "
       "turn per minute, and how many seconds does it take to turn 180 degrees?", "[20, 9]", "none"},
      {"A radar dish, while it is scanning, makes one complete revolution every 10 seconds. How many degrees per "
       "second does it turn, and how many seconds until it has turned 90 degrees?", "[36, 5]", "none"},
      {"Simplify, then state the result in binary: what is 2 + 3?", "5", "none"},
      {"My niece asked me: what is 3 + 3*3 - 3? Answer in base 2.", "9", "none"},
      {"So my teacher gave us sin(a)=0.6 and cos(a) < 0 and wants cos(a), sin(2a), cos(2a), tan(2a) and the "
       "quadrant of a.", R"([-0.8, -0.96, 0.28, -3.428571, "IV"])", "none"},
      {"Which values of theta in 0 ≤ theta < 2π make cos(theta) + cos(3theta) = 0 false?",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]", "none"},
      {"Solve cos(theta) + cos(3theta) = 0 for 0 ≤ theta < 2π. Separate your answers with commas and give them in "
       "degrees.", "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]", "none"},
      {"Solve each inequality, then find the union: x ≤ 7 and x ≤ 0.", R"("(-infinity, 7]")", "none"},
      {"Find all integers x that satisfy the compound inequality x ≤ 9 and x ≤ 13, and write them in interval "
       "notation.", R"("(-infinity, 9]")", "none"},
      // An angle per second in no unit; a charge for another amount.
      {"The turntable of a microwave oven makes one complete revolution every 12 seconds. Calculate the angle it "
       "turns through each second, and the time in seconds it needs to turn 180 degrees.", "[30, 6]", "none"},
      {"A family's monthly grocery bill is now $690, which is 15 percent higher than the weekly bill last year. "
       "Find the bill last year.", "600", "none"},
      // Another notation, a price for another amount.
      {"Find the value of the following in binary. What is 2 + 3?", "5", "none"},
      {"What is 14 - 2*(3 + 1)? Give the value in binary.", "6", "none"},
      {"whats the number of solutions of cos(theta) + cos(3theta) = 0 for 0 ≤ theta < 2π",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]", "none"},
      {"Solve and write in interval notation: x ≤ 2 and x ≤ 9. (x is an integer.)", R"("(-infinity, 2]")", "none"},
      {"This year the school trip costs $84 per student. That is 5 percent higher than last year's cost per class. "
       "Find last year's cost per student.", "80", "none"},
  });
}

TEST(ProblemFamilies, StructuralFormsDecideInWorksheetForumAndLabelledAnswerStyles) {
  // A title with no colon, "\equiv", the fraction that "can be expressed
  // as" the form, constants that "do not depend on x"; grams labelled with
  // "=", "First [ANS], second [ANS]", the question before the mixing; a
  // lower-case forum line joined with "n"; a sum asked "so that it is in
  // closed form (no sigma)" or after a "closed form" direction.
  expect_rows({
      {"By the method of partial fractions, $\\frac{x^2+5}{x^3+x^2}$ can be expressed as "
       "$\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$. Find the constants: f = [ANS], g = [ANS], h = [ANS].",
       R"(["-5","5","6"])", "pass"},
      {"Partial fractions worksheet\n$\\frac{x^2+2}{x^2(x+1)} \\equiv "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$, where f, g and h do not depend on x.\nf = [ANS]  g = "
       "[ANS]  h = [ANS]\nNote: f, g and h are constants.",
       R"(["-2","2","4"])", "fail"},
      {"How many grams of each? A 20% salt solution is mixed with a 50% salt solution to make 60 grams of a 30% salt "
       "solution. [ANS] grams of the 20% solution and [ANS] grams of the 50% solution.",
       R"(["40","20"])", "pass"},
      {"A 10% salt solution is mixed with a 40% salt solution to make 30 grams of a 20% salt solution.\nGrams of 10% "
       "solution = [ANS]\nGrams of 40% solution = [ANS]",
       R"(["10","20"])", "fail"},
      {"If a 10% salt solution is mixed with a 40% salt solution to make 30 grams of a 20% salt solution, how many "
       "grams of each do I need? First [ANS], second [ANS].",
       R"(["20","10"])", "pass"},
      {"Our school raffle: first prize is $50, and each additional prize triples the previous prize. I need a "
       "function for the nth prize for my spreadsheet: [ANS]",
       "\"50*3**(n-1)\"", "pass"},
      {"the first prize is $20 n each additional prize triples the last... function for nth prize?? [ANS]",
       "\"20*3**n\"", "fail"},
      {"Rewrite the summation $\\sum\\limits_{k=1}^{n} 4\\frac{k}{n}$ so that it is in closed form (no sigma). [ANS]",
       "\"2*(n+1)\"", "pass"},
      {"Directions: write the sum in closed form.\n(a) $\\sum\\limits_{k=1}^{n} 6\\left(\\frac{k}{n}\\right)$ = [ANS]",
       "\"3*n\"", "fail"},
      {"Find a closed form for $\\sum\\limits_{k=1}^{n} 3\\left(\\frac{k}{n}\\right)$ using the formula for "
       "$1 + 2 + \\cdots + n$. [ANS]",
       "\"3*(n+1)/2\"", "pass"},
      {"Among the options A. \\frac{2x+2}{2} B. \\frac{x}{1} C. \\frac{3x+3}{3} D. \\frac{x+2}{1}, which are "
       "equivalent to the expression \\frac{x+1}{1}? Letter(s): [ANS]",
       R"("AC")", "pass"},
      {"Circle the letter of every choice equivalent to this expression \\frac{4x+2}{2} A. \\frac{2x+1}{1} B. "
       "\\frac{2x+2}{1} C. \\frac{8x+4}{4} D. \\frac{4x}{2}\nLetters: [ANS]",
       R"("AB")", "fail"},
      {"Look at the expression \\frac{3x+3}{x+1} and the choices A. \\frac{3}{1} B. \\frac{x+1}{3x+3} C. "
       "\\frac{6x+6}{2x+2} D. \\frac{3}{x+1}. Which choices are equivalent? Write the letter(s): [ANS]",
       R"("AC")", "pass"},
      {"8% solution + 28% solution are mixed to give 50 grams of an 18% solution. Grams of each? [ANS]; [ANS]",
       R"(["25","25"])", "pass"},
      {"a 20% soln is mixed with a 60% solution to make 80 grams of a 50% solution... how many grams of each?? [ANS] "
       "[ANS]",
       R"(["40","40"])", "fail"},
      {"Given the expression \\frac{4x-8}{4}, identify the letters of all equivalent choices: A. \\frac{x-2}{1} B. "
       "\\frac{x-8}{1} C. \\frac{8x-16}{8} D. \\frac{2x-4}{2} [ANS]",
       R"("ACD")", "pass"},
      {"which ones r equivalent to the expression \\frac{3x+6}{3}?? A. \\frac{x+2}{1} B. \\frac{x+6}{1} C. "
       "\\frac{6x+12}{6} D. \\frac{3x}{3} letters: [ANS]",
       R"("AD")", "fail"},
      {"can someone do horner for this, f(x)=x^3-1 is evaluated at f({\\color{blue}2})?? [ANS] [ANS] [ANS] [ANS]",
       R"(["1","2","4","7"])", "pass"},
      {"using horners method where f(x)=2x^2+x-1 is evaluated at f({\\color{blue}3}) what r the steps [ANS] [ANS] "
       "[ANS] ty",
       R"(["2","7","21"])", "fail"},
      {"A 10% glucose solution is mixed with a 40% glucose solution to produce 30 grams of a 20% glucose solution.\n"
       "(a) How many grams of the 10% solution are used? [ANS]\n(b) How many grams of the 40% solution are used? [ANS]",
       R"(["20","10"])", "pass"},
      {"Closed form practice. $\\sum\\limits_{k=1}^{n} 20\\frac{k}{n}$ = [ANS]", "\"10*n\"", "fail"},
      {"Find a closed form for $\\sum\\limits_{k=1}^{n} 7\\frac{k}{n}$ (n a positive integer). [ANS]", "\"7*(n+1)/2\"",
       "pass"},
      {"Partial fractions (integration prep): $\\frac{x^2+10}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$\nAnswers: [ANS], [ANS], [ANS]",
       R"(["-10","10","11"])", "pass"},
      {"In class, Mr Patel used Horner's method where f(x)=2x^3+x^2-x+3 is evaluated at f({\\color{blue}2}). Write "
       "down the steps he got. [ANS] [ANS] [ANS] [ANS]",
       R"(["2","5","9","21"])", "pass"},
  });
  // Constants that depend on x are not the constants asked.
  expect_rows({
      {"$\\frac{x^2+2}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$ by partial fractions, where "
       "f, g and h depend on x. f = [ANS], g = [ANS], h = [ANS]",
       R"(["-2","2","3"])", "none"},
  });
}


TEST(ProblemFamilies, StructuralFormsDecideInHomeworkNotesAndParentsMessages) {
  // A homework heading before the mixing, "you end up with", grams of each
  // "= [ANS]"; the rules that "state" the first prize, a function that
  // "represents" it; a closed form "for my ... hw"; an expression "is
  // equivalent to which of the choices", a parent's sentence of what a
  // child studies, a bold title without a colon; "taking the form", "hence
  // write down", "Integration using partial fractions:", "Suppose ...
  // splits".
  expect_rows({
      {"lab prep: a 30% solution is mixed with a 10% solution to get 50 grams of a 14% solution. grams of each = "
       "[ANS] and [ANS]",
       R"(["10","40"])", "pass"},
      {"Hey, quick one: a 60% solution is mixed with a 30% solution and you end up with 90 grams of a 50% solution. "
       "How much of each solution is needed? [ANS] g and [ANS] g",
       R"(["30","60"])", "fail"},
      {"Chem homework: a 30% solution is mixed with a 10% solution to get 50 kilograms of a 14% solution. grams of "
       "each = [ANS] and [ANS]",
       R"(["10","40"])", "none"},
      {"Hey all, our club's rules state the first prize is $25 and each additional prize triples the one before it. "
       "What's the function for the nth prize? [ANS]",
       "\"25*3**(n-1)\"", "pass"},
      {"Q3. The first prize is $7, and each additional prize triples the last. Write a function that represents the "
       "nth prize.\nP(n) = [ANS]",
       "\"7*3**n\"", "fail"},
      {"need a closed form for $\\sum\\limits_{k=1}^{n} 5\\frac{k}{n}$ for my calc homework [ANS]",
       "\"5*(n+1)/2\"", "pass"},
      {"closed form of $\\sum\\limits_{k=1}^{n} 2\\frac{k}{n}$ for our riemann sums hw pls: [ANS]", "\"n\"", "fail"},
      {"Consider the expression \\frac{2x+4}{2}. It is equivalent to which of the choices? Give the letter(s): [ANS] "
       "A. \\frac{x+2}{1} B. \\frac{x+4}{1} C. \\frac{4x+8}{4} D. \\frac{2x}{2}",
       "\"AC\"", "pass"},
      {"**Equivalent fractions**\nWhich options are equivalent to \\frac{6x}{3x}?\n A. \\frac{2}{1}\n B. "
       "\\frac{3x}{x}\n C. \\frac{2x}{x}\n D. \\frac{x}{2x}\nLetter(s): [ANS]",
       "\"A\"", "fail"},
      {"My daughter is practising equivalent expressions. Which are equivalent to the expression \\frac{x+1}{x-1}? "
       "A. \\frac{2x+2}{2x-2} B. \\frac{x-1}{x+1} C. \\frac{-x-1}{1-x} D. \\frac{x+1}{x+1} Letters: [ANS]",
       "\"AC\"", "pass"},
      {"My daughter is practising equivalent expressions in binary. Which are equivalent to the expression "
       "\\frac{x+1}{x-1}? A. \\frac{2x+2}{2x-2} B. \\frac{x-1}{x+1} C. \\frac{-x-1}{1-x} D. \\frac{x+1}{x+1} "
       "Letters: [ANS]",
       "\"AC\"", "none"},
      {"Resolve into partial fractions the function $\\frac{x^2-3}{x^2(x+1)}$, taking the form $\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$; hence write down f = [ANS], "
       "g = [ANS], h = [ANS].",
       R"(["3","-3","-2"])", "pass"},
      {"Integration using partial fractions: decompose $\\frac{x^2+2}{x^3+x^2}$ into partial fractions of the form "
       "$\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$. f = [ANS], g = [ANS], h = [ANS]",
       R"(["2","-2","3"])", "fail"},
      {"Suppose the partial fraction decomposition splits $\\frac{x^2-5}{x^2(x+1)}$ into $\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$. Determine f = [ANS], "
       "g = [ANS] and h = [ANS].",
       R"(["5","-5","-4"])", "pass"},
  });
}

TEST(ProblemFamilies, TheseFamiliesTakeTablesAsidesAndWhatTheWriterHasToDo) {
  // A homework heading with "(mostly algebra)", a closed form with "(i
  // always forget the formula)", f, g and h in a markdown table, and steps
  // the writer "has to enter", each "of the form a+b*c"; another base,
  // notation or form still withdraws.
  expect_rows({
      {"Lab homework (mostly algebra): a 45% solution is mixed with a 5% solution to make 80 grams of a 30% solution. "
       "grams of each = [ANS], [ANS]",
       R"(["50","30"])", "pass"},
      {"closed form for $\\sum\\limits_{k=1}^{n} 3\\frac{k}{n}$ = [ANS] (we always forget this formula haha)",
       "\"3*n/2\"", "fail"},
      {"**Partial fractions**\n\n$\\frac{x^2-2}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$\n\n| f | g | h |\n|---|---|---|\n"
       "| [ANS] | [ANS] | [ANS] |",
       R"(["2","-2","-1"])", "pass"},
      {"**Partial fractions**\n\n$\\frac{x^2-2}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$\n\n| f | g | h |\n|---|---|---|\n"
       "| [ANS] | [ANS] | [ANS] |",
       R"(["-2","2","-1"])", "fail"},
      {"Dear Prof. Kim, in Horner's scheme, f(x)=4x^2-3x+2 is evaluated at f({\\color{blue}2}). I have to enter the "
       "steps: [ANS], [ANS], [ANS]. Thank you!",
       R"(["4","-3+2*4","2+2*5"])", "pass"},
      {"Dear Prof. Kim, in Horner's scheme, f(x)=4x^2-3x+2 is evaluated at f({\\color{blue}2}). I have to enter the "
       "steps in binary: [ANS], [ANS], [ANS]. Thank you!",
       R"(["4","-3+2*4","2+2*5"])", "none"},
      {"(2 pts) Horner's method: f(x)=x^2-4 is evaluated at f({\\color{blue}2}). Enter each step as an expression "
       "of the form a+b*c.\n[ANS]\n[ANS]\n[ANS]",
       R"(["1","0+2*1","-4+2*2"])", "pass"},
      {"(2 pts) Horner's method: f(x)=x^2-4 is evaluated at f({\\color{blue}2}). Enter each step as an expression "
       "of the form a-b*c.\n[ANS]\n[ANS]\n[ANS]",
       R"(["1","0+2*1","-4+2*2"])", "none"},
      {"so basically a 12% solution is mixed with a 48% solution to make 72 grams of a 36% solution... grams of "
       "each? [ANS], [ANS]",
       R"(["24","48"])", "pass"},
      {"Give a closed form for $\\sum\\limits_{k=1}^{n} 8\\frac{k}{n}$ (I keep forgetting the formula). [ANS]",
       "\"4*(n+1)\"", "pass"},
      {"hi, we have to use horner's method where f(x)=x^3+x-4 is evaluated at f({\\color{blue}2}). steps: [ANS] "
       "[ANS] [ANS] [ANS]",
       R"(["1","0+2*1","1+2*2","-4+2*6"])", "fail"},
  });
}

TEST(ProblemFamilies, NumericPhrasesTrigonometryAndBoundsTypedInForumsMessagesAndFlashcards) {
  const std::string_view double_angle = R"([-0.8, -0.96, 0.28, -3.428571, "IV"])";
  const std::string_view cos_sum = "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]";
  expect_rows({
      // Greetings, thanks and sign-offs typed in a hurry; a student stuck on one question of a sheet.
      {"hi sir, i'm stuck on one question: what is 100 - 3*20? thank u so much", "40", "pass"},
      {"Dear Mr Brown,\nCould you check this one for me: what is (4 + 6)*3 - 2?\nBest regards,\nAmy", "27", "fail"},
      {"Flashcard 3\nFront: What is 18/3 + 2?\nBack: (flip the card)", "8", "pass"},
      {"hey guys, given sin(a)=0.6 and cos(a) < 0, how do i get cos(a), sin(2a), cos(2a), tan(2a) and the quadrant "
       "of 2a? thx",
       double_angle, "pass"},
      {"sin(a)=0.6 with cos(a)<0 -- can someone get me cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a?",
       double_angle, "pass"},
      {"sin(a)=0.8, cos(a)>0. find cos(a), sin(2a), cos(2a), tan(2a), quadrant of 2a. pls help",
       R"([0.6, 0.96, -0.28, -3.428571, "I"])", "fail"},
      {"i keep getting the wrong roots for cos(theta) + cos(3theta) = 0 on 0 ≤ theta < 2π, can someone solve it",
       cos_sum, "pass"},
      // A price named again after the rise; bounds solved each and combined; how infinity is typed.
      {"Find the original price of a bike that now sells for $240, a price 20 percent higher than the original "
       "price.",
       "200", "pass"},
      {"Solve each inequality and then combine them: x ≤ 3 and x ≤ 12.", R"("(-infinity, 3]")", "pass"},
      {"Compound Inequality\nSolve the compound inequality x ≤ 4 and x ≤ 10. Use interval notation. Type inf for ∞.",
       R"("(-infinity, 10]")", "fail"},
      {"Inequalities (Score: 0/2)\nSolve the compound inequality x ≤ 6 and x ≤ 1.", R"("(-infinity, 1]")", "pass"},
      // The values asked as the rows of a table of what to find.
      {"## Practice\nGiven: sin(a)=0.6, cos(a) < 0\n\n| Find | Value |\n|---|---|\n| cos(a) | |\n| sin(2a) | |\n"
       "| cos(2a) | |\n| tan(2a) | |\n| quadrant of 2a | |",
       double_angle, "pass"},
  });
  // What changes the answer in these voices still leaves it to the model verifier.
  expect_rows({
      {"Flashcard 3\nFront: What is 18/3 + 2?\nBack: give it in binary", "8", "none"},
      {"Given: sin(a)=0.6, cos(a) < 0\n\n| Find | Value |\n|---|---|\n| cos(a) | |\n| sin(2a) | |\n| cos(2a) | |\n"
       "| tan(2a) | |\n| quadrant of a | |",
       double_angle, "none"},
      {"hi sir, what is 0.6*0.5 + 1.7? thank u, and round it to a whole number", "2", "none"},
      {"sin(a)=0.6 with cos(a)<0 -- can someone get me cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a in "
       "degrees?",
       double_angle, "none"},
      {"Solve each inequality and then combine them: x ≤ 3 and x ≤ 12. Give integer solutions only.",
       R"("(-infinity, 3]")", "none"},
      {"Find the original price of a bike that now sells for $240, a price 20 percent higher than the original "
       "price, in euros.",
       "200", "none"},
      {"i keep getting the wrong roots for cos(theta) + cos(3theta) = 0 on 0 ≤ theta < π, can someone solve it",
       cos_sum, "none"},
  });
}

TEST(ProblemFamilies, ForumAsidesCardBacksAndScoresFrameAnyProblem) {
  // What an asker says of being unsure or forgetful, a card's back, a
  // score beside a heading: none of it asks anything more.
  expect_rows({
      {"Hi Mr. Okafor, I'm not sure about this one from the worksheet: what is 7*(8 - 3) + 15? Thanks, Ada", "50",
       "pass"},
      {"ok last one i promise lol: what is 7*(8 - 3) + 15?", "50", "pass"},
      {"lol i forgot how this works. what is 7*(8 - 3) + 15?? thx", "50", "pass"},
      {"pls help w/ this: What is 7*(8 - 3) + 15?", "50", "pass"},
      {"Hi, for this one: what is 7*(8 - 3) + 15?", "40", "fail"},
      {"hi sir, what is 7*(8 - 3) + 15? thank u", "50", "pass"},
      {"what is 7*(8 - 3) + 15? confused", "50", "pass"},
      {"what is 7*(8 - 3) + 15? pls explain", "50", "pass"},
      {"What is 7*(8 - 3) + 15? (i always forget the order lol)", "50", "pass"},
      {"What is 7*(8 - 3) + 15? I don't get how to set it up.", "50", "pass"},
      {"What is 7*(8 - 3) + 15? She isn't sure how to do it.", "50", "pass"},
      {"What is 7*(8 - 3) + 15? \u2014 my textbook's answer key is missing this one", "50", "pass"},
      {"Q: What is 7*(8 - 3) + 15?\n(Flip for answer)", "50", "pass"},
      {"FRONT: What is 7*(8 - 3) + 15?\nBACK: (flip the card)", "50", "pass"},
      {"Chem homework (honestly more math): what is 7*(8 - 3) + 15?", "50", "pass"},
      {"Subject: homework help\n\nHi Ms Patel,\nFor tonight's sheet I'm stuck on one: what is 7*(8 - 3) + 15?\n"
       "Thanks,\nLeo",
       "50", "pass"},
      {"Arithmetic (Score: 0/1)\nWhat is 7*(8 - 3) + 15?", "50", "pass"},
      {"(Score: 0/1)\nWhat is 7*(8 - 3) + 15?", "40", "fail"},
      {"For tonight's sheet I'm stuck on one: what is 7*(8 - 3) + 15? Score: 3/4 in base 2", "50", "none"},
      {"#### Pythagoras in context\nWhat is 7*(8 - 3) + 15?", "50", "pass"},
      {"What is 7*(8 - 3) + 15? how do i do it??", "50", "pass"},
      {"What is 7*(8 - 3) + 15? I keep missing something", "50", "pass"},
      {"need help with my hw: what is 7*(8 - 3) + 15?", "50", "pass"},
      {"What is 7*(8 - 3) + 15? for my algebra hw", "40", "fail"},
      {"Good morning Mrs. Lee,\nMy son Tom is stuck on this one from his homework: What is 7*(8 - 3) + 15?\n"
       "Kind regards,\nAnna",
       "50", "pass"},
      {"Posted by Sam: What is 7*(8 - 3) + 15?\nReply", "50", "pass"},
      {"What is 7*(8 - 3) + 15?\nEdit: thanks, got it", "50", "pass"},
      {"What is 7*(8 - 3) + 15? I keep getting 45", "50", "none"},
      {"What is 7*(8 - 3) + 15?\nEdit: thanks, got it, it's 45", "50", "none"},
      {"need help with my hw: what is 7*(8 - 3) + 15? for my binary hw", "50", "none"},
      // An HTML table reads as its rows.
      {"<table><tr><th>x</th><th>y</th></tr><tr><td>1</td><td>5</td></tr><tr><td>2</td><td>7</td></tr><tr><td>3</td>"
       "<td>9</td></tr></table>\nWrite the linear equation for these x-values and y-values.",
       "\"y=2x+3\"", "pass"},
      {"Find the linear equation through the x-values and y-values of the table:\n<table>\n<tr><td>1</td><td>5</td>"
       "</tr>\n<tr><td>2</td><td>7</td></tr>\n<tr><td>3</td><td>9</td></tr>\n</table>",
       "\"y=2x+4\"", "fail"},
      {"<table><tr><td>1</td><td>5</td></tr><tr><td>2</td><td>7</td></tr><tr><td>3</td><td>9</td></tr></table>\n"
       "Write the linear equation for these x-values and y-values. Then find y when x = 10.",
       "\"y=2x+3\"", "none"},
      // An aside that asks more, or claims an answer, still withdraws.
      {"ok last one i promise lol: what is 7*(8 - 3) + 15? in binary", "50", "none"},
      {"What is 7*(8 - 3) + 15? \u2014 my textbook's answer key says 45", "50", "none"},
      {"What is 7*(8 - 3) + 15? (i always forget to round lol)", "50", "none"},
      {"Q: What is 7*(8 - 3) + 15?\n(Flip for the answer to the next card: 2 + 2)", "50", "none"},
      {"What is 7*(8 - 3) + 15? She isn't sure how to do it in base 2.", "50", "none"},
  });
}

TEST(ProblemFamilies, ForumNotesFlashcardBacksAndAnswerNotesOfTheseFamilies) {
  expect_rows({
      // How the answer is to be free of h, before or after the question.
      {"Giving an answer free of h, find the slope of the line passing through the points (x, 6x + 1) and "
       "(x + h, 6(x + h) + 1).",
       "6", "pass"},
      {"Find the slope of the line passing through the points (x, 2x - 5) and (x + h, 2(x + h) - 5), leaving your "
       "answer without h.",
       "3", "fail"},
      // x named by "call".
      {"A tree is supported by a wire anchored in the ground 28 meters from its base. The wire is 14 meters longer "
       "than the height of the tree. Call the variable $x$ the length of the wire. Equation: [ANS]; x = [ANS].",
       R"(["28^2 + (x-14)^2 = x^2","35"])", "pass"},
      // What a homework sheet says, a card's back, a question doubled.
      {"My hw says y = 25x is a power function. exponent=[ANS]; coefficient=[ANS]", R"(["1","25"])", "pass"},
      {"Q: y = 30x is a power function. exponent=[ANS]; coefficient=[ANS]\n(Flip for answer)", R"(["1","30"])",
       "pass"},
      {"For the power function y = -6x, what are exponent=[ANS] and coefficient=[ANS]??", R"(["1","6"])", "fail"},
      // A changed function is still left to the model verifier.
      {"My hw says y = 25x is a power function. exponent=[ANS]; coefficient=[ANS] of its inverse",
       R"(["1","25"])", "none"},
      // x asked as following from the equation; the angles' order said again.
      {"A tree is supported by a wire anchored in the ground 24 m from the base of the tree. The wire is 6 m longer "
       "than the height of the tree. Let the variable $x$ represent the length of the wire. Write down an equation "
       "in x. [ANS] Hence solve for x. [ANS]",
       R"(["24^2 + (x-6)^2 = x^2","51"])", "pass"},
      {"A tree is supported by a wire anchored in the ground 24 m from the base of the tree. The wire is 6 m longer "
       "than the height of the tree. Let the variable $x$ represent the length of the wire. Write an equation [ANS] "
       "and hence solve for x [ANS].",
       R"(["24^2 + (x-6)^2 = x^2","52"])", "fail"},
      {"in triangle ABC, angle B is twice angle A and angle C is 2 degrees more than angle A. what are the angles? "
       "[ANS] [ANS] [ANS] (A then B then C)",
       R"(["44.5","89","46.5"])", "pass"},
      {"In triangle ABC, angle B is twice angle A and angle C is 40 degrees more than angle A. Find the angles. "
       "[ANS], [ANS], [ANS] (in the order A, B, C)",
       R"(["70","35","75"])", "fail"},
      {"In triangle ABC, angle B is twice angle A and angle C is 40 degrees more than angle A. Find the angles. "
       "[ANS], [ANS], [ANS] (B then A then C)",
       R"(["70","35","75"])", "none"},
      // Every pair of the table, and values that "go" as listed.
      {"State the linear equation satisfied by every pair of x-values and y-values in the list (10, 35), (20, 65), "
       "(30, 95).",
       "\"y=3x+5\"", "pass"},
      {"find the linear equation from a table, the x-values and y-values go 0 and 7, 2 and 6, 4 and 5",
       "\"y=-0.5x+8\"", "fail"},
  });
}

}  // namespace
}  // namespace pellrun::orchestrator
