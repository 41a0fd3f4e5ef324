// x^2 and a constant over x^2(x+1), decomposed as f/x + g/x^2 + h/(x+1): the
// constants f, g and h, in that order.
#include <gtest/gtest.h>

#include "cpp/orchestrator/verification/check_verdict.h"

namespace pellrun::orchestrator {
namespace {

using testing::expect_decided;
using testing::expect_generic;
using testing::expect_withdrawn;

// Multiplying f/x + g/x^2 + h/(x+1) by x^2(x+1) and matching it to x^2 + c gives f + h = 1, f + g
// = 0 and g = c. So the right triple is always (-c, c, c + 1), and every expected answer here can
// be checked by that. For x^2+3 it is (-3, 3, 4), and for x^2-4 it is (4, -4, -3). The
// denominators x^2(x+1) and x^3+x^2 are the same polynomial, so the spelling does not change the
// triple.
TEST(PartialFractionsWordings, DecidesInTheWordsThatNameTheDecomposition) {
  // Each row is the problem text, the answer as a JSON list of strings in blank order, and the
  // expected verdict: "pass", "fail" or "none". Most texts appear twice, once with the right
  // triple and once with f and g swapped. The swap keeps h and still satisfies f + g = 0, so only
  // a check of f or g themselves catches it: for c = 3, (3, -3, 4) gives f + h = 7, not 1. The
  // "none" rows carry the triple that the printed identity gives, yet one added phrase, such as
  // "in reverse" or "for x = 2", must stop any verdict.
  expect_generic({
      // The decomposition named before the identity, or the method before the fraction.
      {"Find the partial fraction decomposition $\\frac{x^2+3}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$. f = [ANS], g = [ANS], h = [ANS]",
       R"(["-3","3","4"])", "pass"},
      {"Find the partial fraction decomposition $\\frac{x^2+3}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$. f = [ANS], g = [ANS], h = [ANS]",
       R"(["3","-3","4"])", "fail"},
      {"Decompose into partial fractions and fill in the blanks:\n$\\frac{x^2+2}{x^3+x^2} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$\nf(x) = [ANS]\ng(x) = [ANS]\nh(x) = [ANS]",
       R"(["-2","2","3"])", "pass"},
      {"Decompose into partial fractions and fill in the blanks:\n$\\frac{x^2+2}{x^3+x^2} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$\nf(x) = [ANS]\ng(x) = [ANS]\nh(x) = [ANS]",
       R"(["2","-2","3"])", "fail"},
      {"Decompose into partial fractions and fill in the blanks in reverse:\n$\\frac{x^2+2}{x^3+x^2} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$\n[ANS]\n[ANS]\n[ANS]",
       R"(["-2","2","3"])", "none"},
      // What is "shown" may be a form, a number or a table the text does not hold.
      {"Write the partial fraction decomposition of the rational function in the form shown:\n$$\\frac{x^2+3}{x^2(x+1)} "
       "= \\frac{f(x)}{x} + \\frac{g(x)}{x^2} + \\frac{h(x)}{x+1}$$\nf(x) = [ANS]\ng(x) = [ANS]\nh(x) = [ANS]",
       R"(["-3","3","4"])", "none"},
      {"Find the partial fraction decomposition \\frac{x^2-2}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}, f = [ANS], g = [ANS], h = [ANS].",
       R"(["2","-2","-1"])", "pass"},
      {"Find the partial fraction decomposition \\frac{x^2-2}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}, f = [ANS], g = [ANS], h = [ANS].",
       R"(["-2","2","-1"])", "fail"},
      {"Decompose into partial fractions: $\\frac{x^2+1}{x^3+x^2} = \\frac{f(x)}{x} + \\frac{g(x)}{x^2} + "
       "\\frac{h(x)}{x+1}$. Find f = [ANS], g = [ANS] and h = [ANS].",
       R"(["-1","1","2"])", "pass"},
      {"Decompose into partial fractions: $\\frac{x^2+1}{x^3+x^2} = \\frac{f(x)}{x} + \\frac{g(x)}{x^2} + "
       "\\frac{h(x)}{x+1}$. Find f = [ANS], g = [ANS] and h = [ANS].",
       R"(["1","-1","2"])", "fail"},
      {"> Write the partial fraction decomposition of $\\frac{x^2-3}{x^2(x+1)}$ in the form "
       "$\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$.\n> f = [ANS]\n> g = [ANS]\n> h = [ANS]",
       R"(["3","-3","-2"])", "pass"},
      {"> Write the partial fraction decomposition of $\\frac{x^2-3}{x^2(x+1)}$ in the form "
       "$\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$.\n> f = [ANS]\n> g = [ANS]\n> h = [ANS]",
       R"(["-3","3","-2"])", "fail"},
      {"Using partial fractions, write $\\frac{x^2+4}{x^2(x+1)}$ as "
       "$\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$. Then f = [ANS], g = [ANS], h = [ANS].",
       R"(["-4","4","5"])", "pass"},
      {"Using partial fractions, write $\\frac{x^2+4}{x^2(x+1)}$ as "
       "$\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$. Then f = [ANS], g = [ANS], h = [ANS].",
       R"(["4","-4","5"])", "fail"},
      {"The partial fraction decomposition of \\frac{x^2-1}{x^3+x^2} has the shape \\frac{f(x)}{x} + "
       "\\frac{g(x)}{x^2} + \\frac{h(x)}{x+1}. What are f, g and h? ([ANS], [ANS], [ANS])",
       R"(["1","-1","0"])", "pass"},
      {"The partial fraction decomposition of \\frac{x^2-1}{x^3+x^2} has the shape \\frac{f(x)}{x} + "
       "\\frac{g(x)}{x^2} + \\frac{h(x)}{x+1}. What are f, g and h? ([ANS], [ANS], [ANS])",
       R"(["-1","1","0"])", "fail"},
      // Asked in a chat's words, the decomposition named as "this one".
      {"can someone do this partial fraction one \U0001F64F $\\frac{x^2+7}{x^3+x^2} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+"
       "\\frac{h(x)}{x+1}$ f = [ANS], g = [ANS], h = [ANS]",
       R"(["-7","7","8"])", "pass"},
      {"can someone do this partial fraction one for x = 2 $\\frac{x^2+7}{x^3+x^2} = \\frac{f(x)}{x}+"
       "\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$ f = [ANS], g = [ANS], h = [ANS]",
       R"(["-7","7","8"])", "none"},
      // The form spaced as written inside its braces.
      {"Find the partial fraction decomposition \\(\\frac{x^2 + 4}{x^2(x + 1)} = \\frac{f(x)}{x} + \\frac{g(x)}{x^2} + "
       "\\frac{h(x)}{x + 1}\\). f = [ANS], g = [ANS], h = [ANS]",
       R"(["-4","4","5"])", "pass"},
      {"Find the partial fraction decomposition \\(\\frac{x^2 + 4}{x^2(x + 1)} = \\frac{f(x)}{x} + \\frac{g(x)}{x^2} + "
       "\\frac{h(x)}{x + 1}\\). f = [ANS], g = [ANS], h = [ANS]",
       R"(["4","-4","5"])", "fail"},
      {"partial fractions pls: $\\frac{x^2+6}{x^2(x+1)}=\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$, "
       "f=[ANS] g=[ANS] h=[ANS]",
       R"(["-6","6","7"])", "pass"},
      {"partial fractions pls: $\\frac{x^2+6}{x^2(x+1)}=\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$, "
       "f=[ANS] g=[ANS] h=[ANS]",
       R"(["6","-6","7"])", "fail"},
      {"Use partial fractions to write \\[\\frac{x^2-4}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}\\] and determine f, g and h.\n(a) f = [ANS]\n(b) g = "
       "[ANS]\n(c) h = [ANS]",
       R"(["4","-4","-3"])", "pass"},
      {"Use partial fractions to write \\[\\frac{x^2-4}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}\\] and determine f, g and h.\n(a) f = [ANS]\n(b) g = "
       "[ANS]\n(c) h = [ANS]",
       R"(["-4","4","-3"])", "fail"},
      {"By the method of partial fractions, $\\frac{x^2+5}{x^3+x^2}$ can be expressed as "
       "$\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$. Find the constants: f = [ANS], g = [ANS], h = "
       "[ANS].",
       R"(["-5","5","6"])", "pass"},
      {"By the method of partial fractions, $\\frac{x^2+5}{x^3+x^2}$ can be expressed as "
       "$\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$. Find the constants: f = [ANS], g = [ANS], h = "
       "[ANS].",
       R"(["5","-5","6"])", "fail"},
      {"Resolve into partial fractions the function $\\frac{x^2-3}{x^2(x+1)}$, taking the form "
       "$\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$; hence write down f = [ANS], g = [ANS], h = [ANS].",
       R"(["3","-3","-2"])", "pass"},
      {"Resolve into partial fractions the function $\\frac{x^2-3}{x^2(x+1)}$, taking the form "
       "$\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$; hence write down f = [ANS], g = [ANS], h = [ANS].",
       R"(["-3","3","-2"])", "fail"},
      {"What are f, g and h in the partial fraction decomposition \\frac{x^2+6}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}? [ANS] [ANS] [ANS]",
       R"(["-6","6","7"])", "pass"},
      {"What are f, g and h in the partial fraction decomposition \\frac{x^2+6}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}? [ANS] [ANS] [ANS]",
       R"(["6","-6","7"])", "fail"},
      {"Q4 (3 marks) Determine the constants f, g and h in the partial fraction decomposition "
       "\\frac{x^2+2}{x^3+x^2} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. f = [ANS], g = [ANS], h = "
       "[ANS]",
       R"(["-2","2","3"])", "pass"},
      {"Q4 (3 marks) Determine the constants f, g and h in the partial fraction decomposition "
       "\\frac{x^2+2}{x^3+x^2} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. f = [ANS], g = [ANS], h = "
       "[ANS]",
       R"(["2","-2","3"])", "fail"},
      // Requests and questions in a chat's words.
      {"hey how do i do partial fractions for $\\frac{x^2-3}{x^3+x^2} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$?? f = [ANS], g = [ANS], h = [ANS]",
       R"(["3","-3","-2"])", "pass"},
      {"hey how do i do partial fractions for $\\frac{x^2-3}{x^3+x^2} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$?? f = [ANS], g = [ANS], h = [ANS]",
       R"(["-3","3","-2"])", "fail"},
      {"hey guys, partial fraction decomposition question: \\frac{x^2+11}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}, what are f, g, and h? [ANS], [ANS], [ANS] thx",
       R"(["-11","11","12"])", "pass"},
      {"hey guys, partial fraction decomposition question: \\frac{x^2+11}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}, what are f, g, and h? [ANS], [ANS], [ANS] thx",
       R"(["11","-11","12"])", "fail"},
      {"need help w partial fractions: \\frac{x^2+14}{x^3+x^2} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}  f=[ANS], g=[ANS], h=[ANS]",
       R"(["-14","14","15"])", "pass"},
      {"need help w partial fractions: \\frac{x^2+14}{x^3+x^2} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}  f=[ANS], g=[ANS], h=[ANS]",
       R"(["14","-14","15"])", "fail"},
      {"Partial fraction decomposition: find f, g and h where \\frac{x^2-7}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. Give your answers as f = [ANS], g = [ANS], h = "
       "[ANS].",
       R"(["7","-7","-6"])", "pass"},
      {"Partial fraction decomposition: find f, g and h where \\frac{x^2-7}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. Give your answers as f = [ANS], g = [ANS], h = "
       "[ANS].",
       R"(["-7","7","-6"])", "fail"},
      // A heading names partial fractions; the identity alone, or given.
      {"**Partial fractions.** Express \\frac{x^2+2}{x^3+x^2} as "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. f = [ANS]; g = [ANS]; h = [ANS]",
       R"(["-2","2","3"])", "pass"},
      {"**Partial fractions.** Express \\frac{x^2+2}{x^3+x^2} as "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. f = [ANS]; g = [ANS]; h = [ANS]",
       R"(["2","-2","3"])", "fail"},
      {"**Partial fractions**\n\n$\\frac{x^2-2}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$\n\nf = [ANS]\ng = [ANS]\nh = [ANS]",
       R"(["2","-2","-1"])", "pass"},
      {"**Partial fractions**\n\n$\\frac{x^2-2}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$\n\nf = [ANS]\ng = [ANS]\nh = [ANS]",
       R"(["-2","2","-1"])", "fail"},
      {"Partial fractions\nGiven that $\\frac{x^2-4}{x^3+x^2} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$, find f, g and h.\nf = [ANS], g = [ANS], h = [ANS]",
       R"(["4","-4","-3"])", "pass"},
      {"Partial fractions\nGiven that $\\frac{x^2-4}{x^3+x^2} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$, find f, g and h.\nf = [ANS], g = [ANS], h = [ANS]",
       R"(["-4","4","-3"])", "fail"},
      {"By partial fractions, \\frac{x^2-3}{x^3+x^2} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. "
       "Compute f = [ANS], g = [ANS], h = [ANS].",
       R"(["3","-3","-2"])", "pass"},
      {"By partial fractions, \\frac{x^2-3}{x^3+x^2} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. "
       "Compute f = [ANS], g = [ANS], h = [ANS].",
       R"(["-3","3","-2"])", "fail"},
      {"Question 5 (6 points)\nUse partial fractions to write \\[\\frac{x^2-4}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}\\] and determine f, g and h.\n(a) f = [ANS]\n(b) g = "
       "[ANS]\n(c) h = [ANS]",
       R"(["4","-4","-3"])", "pass"},
  });
}

// The question stays the same throughout and only the layout of the blanks varies, so a failure
// here points to how blanks are matched to f, g and h rather than to the request's wording. Each
// layout comes with a right triple and its swap. The swap matters because a reader that found the
// three blanks but paired them with the wrong names could still accept a set of the right numbers.
TEST(PartialFractionsWordings, ReadsTheBlanksByTheirShape) {
  // The table puts the names in a header row and the blanks in the row below, so a blank is tied
  // to its constant by column position alone. In the last layout the four backslashes in the C++
  // literal become two in the text, which is a LaTeX row break, and "&=" is an alignment mark
  // before the equals sign. Both must be read as layout and not as part of a value. There c = 3,
  // so (-3, 3, 4) passes and (3, -3, 4) fails.
  expect_generic({
      // Named, bare, in brackets, on lines, in a table, after an answer's label.
      {"**Partial fractions**\n\n$\\frac{x^2-2}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$\n\n| f | g | h |\n|---|---|---|\n| [ANS] | [ANS] | "
       "[ANS] |",
       R"(["2","-2","-1"])", "pass"},
      {"**Partial fractions**\n\n$\\frac{x^2-2}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$\n\n| f | g | h |\n|---|---|---|\n| [ANS] | [ANS] | "
       "[ANS] |",
       R"(["-2","2","-1"])", "fail"},
      {"Split into partial fractions: \\frac{x^2+9}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. (f, g, h) = ([ANS], [ANS], [ANS])",
       R"(["-9","9","10"])", "pass"},
      {"Split into partial fractions: \\frac{x^2+9}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. (f, g, h) = ([ANS], [ANS], [ANS])",
       R"(["9","-9","10"])", "fail"},
      {"Write the partial fraction decomposition: \\frac{x^2+12}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}\nf: [ANS]\ng: [ANS]\nh: [ANS]",
       R"(["-12","12","13"])", "pass"},
      {"Write the partial fraction decomposition: \\frac{x^2+12}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}\nf: [ANS]\ng: [ANS]\nh: [ANS]",
       R"(["12","-12","13"])", "fail"},
      {"Problem: Find the partial fraction decomposition $\\frac{x^2+7}{x^3+x^2} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$.\nSolution: f = [ANS], g = [ANS], h = [ANS]",
       R"(["-7","7","8"])", "pass"},
      {"Problem: Find the partial fraction decomposition $\\frac{x^2+7}{x^3+x^2} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$.\nSolution: f = [ANS], g = [ANS], h = [ANS]",
       R"(["7","-7","8"])", "fail"},
      {"**Q2.** Express in partial fractions: $$\\frac{x^2+3}{x^3+x^2} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$$ Answer: f = [ANS], g = [ANS], h = [ANS]",
       R"(["-3","3","4"])", "pass"},
      {"**Q2.** Express in partial fractions: $$\\frac{x^2+3}{x^3+x^2} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$$ Answer: f = [ANS], g = [ANS], h = [ANS]",
       R"(["3","-3","4"])", "fail"},
      {"Perform the partial fraction decomposition $\\frac{x^2+3}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$, where f, g, h are constants. [ANS], [ANS], [ANS]",
       R"(["-3","3","4"])", "pass"},
      {"Perform the partial fraction decomposition $\\frac{x^2+3}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$, where f, g, h are constants. [ANS], [ANS], [ANS]",
       R"(["3","-3","4"])", "fail"},
      {"Find the partial fraction decomposition $\\frac{x^2+3}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$. f &= [ANS] \\\\ g &= [ANS] \\\\ h &= [ANS]",
       R"(["-3","3","4"])", "pass"},
      {"Find the partial fraction decomposition $\\frac{x^2+3}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$. f &= [ANS] \\\\ g &= [ANS] \\\\ h &= [ANS]",
       R"(["3","-3","4"])", "fail"},
  });
}

// A remark is harmless only when it agrees with what the decomposition already implies. That f, g
// and h do not depend on x is true of the solution, and 0 and -1 are exactly the zeros of
// x^2(x+1), so excluding them takes nothing away. Remarks that contradict or narrow the constants
// belong in the tests that expect no verdict.
TEST(PartialFractionsWordings, DecidesWithWhatIsSaidOfTheConstants) {
  // The request for integers can be decided because c = 7 gives -7, 7 and 8, and in general -c, c
  // and c + 1 are all integers whenever c is. The counterpart with x^2+0.5 gives (-0.5, 0.5, 1.5)
  // and is expected to get "none" in the next test. Keep the two together when changing how
  // "integers" is handled: the word is acceptable only after the constants are known to meet it.
  expect_generic({
      // What is said of the constants beside the identity or after the blanks.
      {"Partial fractions worksheet\n$\\frac{x^2+2}{x^2(x+1)} \\equiv "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$, where f, g and h do not depend on x.\nf = [ANS]  g "
       "= [ANS]  h = [ANS]\nNote: f, g and h are constants.",
       R"(["-2","2","3"])", "pass"},
      {"Partial fractions worksheet\n$\\frac{x^2+2}{x^2(x+1)} \\equiv "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$, where f, g and h do not depend on x.\nf = [ANS]  g "
       "= [ANS]  h = [ANS]\nNote: f, g and h are constants.",
       R"(["2","-2","3"])", "fail"},
      {"(1 point) The partial fraction decomposition $\\frac{x^2+4}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$ holds for all x other than 0 and -1. Enter f, g, h: "
       "[ANS], [ANS], [ANS]",
       R"(["-4","4","5"])", "pass"},
      {"(1 point) The partial fraction decomposition $\\frac{x^2+4}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$ holds for all x other than 0 and -1. Enter f, g, h: "
       "[ANS], [ANS], [ANS]",
       R"(["4","-4","5"])", "fail"},
      {"Find the partial fraction decomposition $\\frac{x^2+3}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$. f = [ANS], g = [ANS], h = [ANS] Each of f, g and h "
       "is a constant.",
       R"(["-3","3","4"])", "pass"},
      {"Find the partial fraction decomposition $\\frac{x^2+3}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$. f = [ANS], g = [ANS], h = [ANS] Each of f, g and h "
       "is a constant.",
       R"(["3","-3","4"])", "fail"},
      // Integers asked, where the constants are integers.
      {"Find the partial fraction decomposition $\\frac{x^2+7}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$. Give integers: f = [ANS], g = [ANS], h = [ANS].",
       R"(["-7","7","8"])", "pass"},
      {"Find the partial fraction decomposition $\\frac{x^2+7}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$. Give integers: f = [ANS], g = [ANS], h = [ANS].",
       R"(["7","-7","8"])", "fail"},
  });
}

// Each answer here is the triple one would read off the printed x^2 + c, so a checker that skipped
// the disturbing words would wrongly answer "pass". The expected verdict is "none" and not "fail",
// because the text no longer asks plainly for that triple. Some rows would have other constants:
// x^2+4x over x^2(x+1) gives (4, 0, -3), and x^2+4+x gives (-3, 4, 4). Neither is (-4, 4, 5).
TEST(PartialFractionsWordings, WithdrawsOnAWordThatChangesTheAnswer) {
  // Corrections placed after the blanks count as much as the fraction itself: changing x^2+4 to
  // x^2+6 moves the triple to (-6, 6, 7), and the erratum from -4 to -1 moves it to (1, -1, 0).
  // The row that also asks for f + g + h has four blanks against three answers. Some rows, such as
  // Ben's and Omar's stories or the fraction standing before the words "partial fractions", have a
  // mathematically right answer and still expect "none", so widening the accepted wording will
  // change these rows first.
  expect_generic({
      // Another numerator, fraction, form, order or thing asked.
      {"Find the partial fraction decomposition \\frac{x^2+4x}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}, f = [ANS], g = [ANS], h = [ANS].",
       R"(["-4","4","5"])", "none"},
      {"Find the partial fraction decomposition \\(\\frac{x^2 + 4}{x^2(x + 1)} = \\frac{f(x)}{x} + \\frac{g(x)}{x^2} + "
       "\\frac{h(x)}{x + 12}\\). f = [ANS], g = [ANS], h = [ANS]",
       R"(["-4","4","5"])", "none"},
      {"Find the partial fraction decomposition \\(\\frac{x^2 + 4}{x^2(x + 1)} = \\frac{f(x)}{x} + \\frac{g(x)}{x^2 + 1} + "
       "\\frac{h(x)}{x + 1}\\). f = [ANS], g = [ANS], h = [ANS]",
       R"(["-4","4","5"])", "none"},
      {"Find the partial fraction decomposition \\frac{x^2+4+x}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}, f = [ANS], g = [ANS], h = [ANS].",
       R"(["-4","4","5"])", "none"},
      {"Find the partial fraction decompositions (a) \\frac{x^2+4}{x^2(x+1)} and (b) \\frac{x^2+9}{x^2(x+1)}, "
       "both of the form \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. For part (b): f = [ANS], g = "
       "[ANS], h = [ANS].",
       R"(["-4","4","5"])", "none"},
      {"Find the partial fraction decomposition \\frac{x^2+4}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}, and give 2f = [ANS], 2g = [ANS], 2h = [ANS].",
       R"(["-4","4","5"])", "none"},
      {"Dear Prof. Abara,\n\nFind the partial fraction decomposition \\frac{x^2+4}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}, f = [ANS], g = [ANS], h = [ANS]. (Correction: the "
       "numerator is x^2+6.)\n\nBest,\nNoor",
       R"(["-4","4","5"])", "none"},
      {"partial fraction decomposition \\frac{x^2+4}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}, give h, g, f in that order: [ANS], [ANS], [ANS]",
       R"(["-4","4","5"])", "none"},
      {"Find the partial fraction decomposition \\frac{x^2+4}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}, f = [ANS], g = [ANS], h = [ANS], and f + g + h = "
       "[ANS].",
       R"(["-4","4","5"])", "none"},
      {"Side A: Find the partial fraction decomposition \\frac{x^2+4}{x^2(x+1)} - \\frac{1}{x+1} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}, f = [ANS], g = [ANS], h = [ANS].\nSide B: ???",
       R"(["-4","4","5"])", "none"},
      {"<p>Find the partial fraction decomposition \\frac{x^2+4}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}, f = [ANS], g = [ANS], h = [ANS]. The book has f = "
       "4; what is the book's mistake?</p>",
       R"(["-4","4","5"])", "none"},
      {"Find the partial fraction decomposition \\frac{x^2+4}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}, f = [ANS], g = [ANS], h = [ANS]. Write each of f, "
       "g, h as a fraction over 3.",
       R"(["-4","4","5"])", "none"},
      {"Using partial fractions, write $\\frac{x^2-4}{x^2(x+1)}$ as "
       "$\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$. Then f = [ANS], g = [ANS], h = [ANS].\n\nSee the "
       "worked example earlier in this section for a similar problem.\n\nErratum: The constant in the numerator "
       "is -1, not -4.",
       R"(["4","-4","-3"])", "none"},
      {"Ordinary Level, Paper One. Question four, part (a).\nThe partial fraction decomposition of "
       "\\frac{x^2+16}{x^3+x^2} has the shape \\frac{f(x)}{x} + \\frac{g(x)}{x^2} + \\frac{h(x)}{x+1}. What are "
       "f, g and h? ([ANS], [ANS], [ANS])\n\nAmendment to this question: The numerator is x^2 plus 19, not x^2 "
       "plus 16.",
       R"(["-16","16","17"])", "none"},
      {"$\\frac{x^2+2}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$ by partial fractions, "
       "where f, g and h depend on x. f = [ANS], g = [ANS], h = [ANS]",
       R"(["-2","2","3"])", "none"},
      {"For his modular arithmetic class, Ben must find the partial fraction decomposition "
       "$\\frac{x^2+3}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$. f = [ANS], g = [ANS], h "
       "= [ANS]",
       R"(["-3","3","4"])", "none"},
      // Integers asked where the constants are not.
      {"Find the partial fraction decomposition $\\frac{x^2+0.5}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$. Enter integers: f = [ANS], g = [ANS], h = [ANS].",
       R"(["-0.5","0.5","1.5"])", "none"},
      {"Find the partial fraction decomposition $\\frac{x^2+0.5}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$. Give f = [ANS], g = [ANS], h = [ANS] as integers.",
       R"(["-0.5","0.5","1.5"])", "none"},
      // The fraction decomposed is the first after the words "partial fraction": none follows them, or two do.
      {"Decompose \\frac{x^2+3}{x^2(x+1)} into partial fractions "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. f = [ANS], g = [ANS], h = [ANS]",
       R"(["-3","3","4"])", "none"},
      {"Express \\frac{x^2+6}{x^2(x+1)} in partial fractions of the form "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. f = [ANS], g = [ANS], h = [ANS]",
       R"(["-6","6","7"])", "none"},
      {"Find the partial fraction decomposition of \\frac{x^2+12}{x^3+x^2}, that is, \\frac{x^2+5}{x^3+x^2} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. f = [ANS]; g = [ANS]; h = [ANS]",
       R"(["-12","12","13"])", "none"},
      // A story of who needs it is no part of the problem's core.
      {"Omar needs the partial fraction decomposition $\\frac{x^2-5}{x^3+x^2} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$. Help him find f = [ANS], g = [ANS], h = [ANS].",
       R"(["5","-5","-4"])", "none"},
  });
}

// The request may come before the fraction, after it or split around it, and may be a command, a
// question or a bare label with an arrow. What the rows have in common is that the fraction, its
// three-term form and the names f, g and h are all present and in order. A new way of asking
// belongs here only if it keeps those three things, and it should come with a failing twin.
TEST(PartialFractionsWordings, DecidesOnTheKindsOfAskingItAdmits) {
  // Adjacent string literals are joined with nothing between them, so a break inside "x^2 + 19"
  // relies on the space kept at the end of the first piece. The larger constants follow the same
  // rule: c = 19 gives (-19, 19, 20), c = -13 gives (13, -13, -12) and c = 40 gives (-40, 40, 41).
  // The arrow and the identity sign are typed directly into the literals, so the source encoding
  // must keep them intact.
  expect_generic({
      // The request in words of asking around the fraction and its form, in any order of its sentences.
      {"Partial fraction decomposition. Determine the numerators in\n\\[\\frac{x^2 + "
       "19}{x^2(x+1)}=\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}\\]\nf = [ANS]; g = [ANS]; h = [ANS]",
       R"(["-19","19","20"])", "pass"},
      {"Partial fraction decomposition. Determine the numerators in\n\\[\\frac{x^2 + "
       "19}{x^2(x+1)}=\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}\\]\nf = [ANS]; g = [ANS]; h = [ANS]",
       R"(["19","-19","20"])", "fail"},
      {"partial fraction q: \\frac{x^2-13}{x^2(x+1)} as \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}, what are "
       "f g h? [ANS] [ANS] [ANS]",
       R"(["13","-13","-12"])", "pass"},
      {"partial fraction q: \\frac{x^2-13}{x^2(x+1)} as \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}, what are "
       "f g h? [ANS] [ANS] [ANS]",
       R"(["-13","13","-12"])", "fail"},
      {"Find the constants in the partial fraction form \\frac{x^2 + "
       "35}{x^2(x+1)}=\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}.\n(f, g, h) = ([ANS], [ANS], [ANS])",
       R"(["-35","35","36"])", "pass"},
      {"Find the constants in the partial fraction form \\frac{x^2 + "
       "35}{x^2(x+1)}=\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}.\n(f, g, h) = ([ANS], [ANS], [ANS])",
       R"(["35","-35","36"])", "fail"},
      {"Partial fractions: \\frac{x^2+40}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1} → f, g, h = "
       "[ANS], [ANS], [ANS]",
       R"(["-40","40","41"])", "pass"},
      {"Partial fractions: \\frac{x^2+40}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1} → f, g, h = "
       "[ANS], [ANS], [ANS]",
       R"(["40","-40","41"])", "fail"},
      {"Find f(x), g(x) and h(x) in the partial fraction decomposition \\frac{x^2+4}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. f(x) = [ANS], g(x) = [ANS], h(x) = [ANS]",
       R"(["-4","4","5"])", "pass"},
      {"Find f(x), g(x) and h(x) in the partial fraction decomposition \\frac{x^2+4}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. f(x) = [ANS], g(x) = [ANS], h(x) = [ANS]",
       R"(["4","-4","5"])", "fail"},
      {"Express in partial fractions: \\frac{x^2+4}{x^2(x+1)} ≡ \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. "
       "Report f, g, h: [ANS], [ANS], [ANS]",
       R"(["-4","4","5"])", "pass"},
      {"Express in partial fractions: \\frac{x^2+4}{x^2(x+1)} ≡ \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. "
       "Report f, g, h: [ANS], [ANS], [ANS]",
       R"(["4","-4","5"])", "fail"},
      {"I need the partial fraction decomposition \\frac{x^2+4}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. Could you tell me f, g and h?\nf = [ANS]\ng = [ANS]\nh = "
       "[ANS]",
       R"(["-4","4","5"])", "pass"},
      {"I need the partial fraction decomposition \\frac{x^2+4}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. Could you tell me f, g and h?\nf = [ANS]\ng = [ANS]\nh = "
       "[ANS]",
       R"(["4","-4","5"])", "fail"},
      {"In partial fractions, \\frac{x^2+4}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. What do "
       "f, g and h come out as? [ANS], [ANS], [ANS]",
       R"(["-4","4","5"])", "pass"},
      {"In partial fractions, \\frac{x^2+4}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. What do "
       "f, g and h come out as? [ANS], [ANS], [ANS]",
       R"(["4","-4","5"])", "fail"},
      {"Find the partial fraction decomposition of \\frac{x^2+4}{x^2(x+1)}, written as "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. Give f, g and h.\n\n| f | g | h |\n|---|---|---|\n| "
       "[ANS] | [ANS] | [ANS] |",
       R"(["-4","4","5"])", "pass"},
      {"Find the partial fraction decomposition of \\frac{x^2+4}{x^2(x+1)}, written as "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. Give f, g and h.\n\n| f | g | h |\n|---|---|---|\n| "
       "[ANS] | [ANS] | [ANS] |",
       R"(["4","-4","5"])", "fail"},
  });
}

// Order and sign belong to the question. With c = 4, asking for g, f and h calls for (4, -4, 5),
// asking for the negatives calls for (4, -4, -5), and asking for squares calls for (16, 16, 25).
// Accepting (-4, 4, 5) for any of these would mark a wrong answer as right, so the text must be
// left without a verdict as soon as such a change is seen.
TEST(PartialFractionsWordings, WithdrawsOnConstantsAskedOtherwise) {
  // Every row uses the same fraction and the same answer, so the wording is the only thing that
  // varies. The sign may sit in the request, as in "Find -f, -g, -h", or on the blank's own line,
  // as in "-f = [ANS]", and both must be noticed. In the last row the dashes stand between bare
  // blanks, where they can be read as subtraction instead of separators.
  expect_generic({
      // The constants named or their blanks in another order, or changed; a dash right before a blank's name is
      // its sign (a list's dash has a blank after it, on every line).
      {"Find the partial fraction decomposition \\frac{x^2+4}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. Give g, f and h: [ANS], [ANS], [ANS]",
       R"(["-4","4","5"])", "none"},
      {"Find the partial fraction decomposition \\frac{x^2+4}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. g = [ANS], f = [ANS], h = [ANS]",
       R"(["-4","4","5"])", "none"},
      {"Find the partial fraction decomposition \\frac{x^2+4}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. Find -f, -g, -h: [ANS], [ANS], [ANS]",
       R"(["-4","4","5"])", "none"},
      {"Find the partial fraction decomposition \\frac{x^2+4}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}.\n-f = [ANS]\n-g = [ANS]\n-h = [ANS]",
       R"(["-4","4","5"])", "none"},
      {"Find the partial fraction decomposition \\frac{x^2+4}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. Give f, g and h squared: [ANS], [ANS], [ANS]",
       R"(["-4","4","5"])", "none"},
      {"Find the partial fraction decomposition of the derivative of \\frac{x^2+4}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}, f = [ANS], g = [ANS], h = [ANS].",
       R"(["-4","4","5"])", "none"},
      {"Find the partial fraction decomposition \\frac{x^2+4}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. What are f, g and h? [ANS] - [ANS] - [ANS]",
       R"(["-4","4","5"])", "none"},
  });
}

// The pieces of one problem may be spread over several chat lines, each with a speaker's name or a
// time before it. The words "partial fractions", the identity, the question and the blanks then
// lie in different turns and must still be read as one problem. The prefixes carry no mathematics,
// so times such as 14:05 must not be taken for values.
TEST(PartialFractionsWordings, DecidesWithEachConstantAskedAcrossTurnsAndRowBreaks) {
  // The constants may be asked one by one, as in "What is f? What is g? What is h?", followed by
  // three bare blanks. This works because the questions run in the order f, g, h, so the blanks
  // can be matched by position. The same questions with h before g expect "none" in the next test.
  // For c = -12 the triple is (12, -12, -11), which shows h = c + 1 staying negative. The JSON
  // lists here have spaces after the commas, which do not change the values.
  expect_generic({
      // Speaker turns and LaTeX row breaks between sentences; each constant asked on its own; what is said of them.
      {"Tutor: partial fractions.\nTutor: Write \\frac{x^2+5}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}.\nTutor: What are f, g and h?\nStudent: f = "
       "[ANS], g = [ANS], h = [ANS]",
       R"(["-5", "5", "6"])", "pass"},
      {"Tutor: partial fractions.\nTutor: Write \\frac{x^2+5}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}.\nTutor: What are f, g and h?\nStudent: f = "
       "[ANS], g = [ANS], h = [ANS]",
       R"(["5", "-5", "6"])", "fail"},
      {"[14:05] Sam: partial fractions q\n[14:05] Sam: "
       "\\frac{x^2+3}{x^3+x^2}=\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}\n[14:06] Sam: what are f "
       "g h\n[14:06] Sam: [ANS] [ANS] [ANS]",
       R"(["-3", "3", "4"])", "pass"},
      {"[14:05] Sam: partial fractions q\n[14:05] Sam: "
       "\\frac{x^2+3}{x^3+x^2}=\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}\n[14:06] Sam: what are f "
       "g h\n[14:06] Sam: [ANS] [ANS] [ANS]",
       R"(["3", "-3", "4"])", "fail"},
      {"Find constants $f$, $g$, $h$ such that the partial fraction decomposition "
       "$$\\frac{x^2+9}{x^2(x+1)}=\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$$ holds. \\\\ $f=$ "
       "[ANS] \\\\ $g=$ [ANS] \\\\ $h=$ [ANS]",
       R"(["-9", "9", "10"])", "pass"},
      {"Find constants $f$, $g$, $h$ such that the partial fraction decomposition "
       "$$\\frac{x^2+9}{x^2(x+1)}=\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$$ holds. \\\\ $f=$ "
       "[ANS] \\\\ $g=$ [ANS] \\\\ $h=$ [ANS]",
       R"(["9", "-9", "10"])", "fail"},
      {"Question 3. In the partial fraction decomposition "
       "\\frac{x^2-12}{x^2(x+1)}=\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}, find the value of f, "
       "the value of g and the value of h. f = [ANS], g = [ANS], h = [ANS]",
       R"(["12", "-12", "-11"])", "pass"},
      {"Question 3. In the partial fraction decomposition "
       "\\frac{x^2-12}{x^2(x+1)}=\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}, find the value of f, "
       "the value of g and the value of h. f = [ANS], g = [ANS], h = [ANS]",
       R"(["-12", "12", "-11"])", "fail"},
      {"Partial fractions: \\frac{x^2+4}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. "
       "What is f? What is g? What is h? [ANS] [ANS] [ANS]",
       R"(["-4", "4", "5"])", "pass"},
      {"Partial fractions: \\frac{x^2+4}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. "
       "What is f? What is g? What is h? [ANS] [ANS] [ANS]",
       R"(["4", "-4", "5"])", "fail"},
      {"partial fraction: \\frac{x^2+1}{x^2(x+1)}=\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}; f=? "
       "g=? h=? [ANS] [ANS] [ANS]",
       R"(["-1", "1", "2"])", "pass"},
      {"partial fraction: \\frac{x^2+1}{x^2(x+1)}=\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}; f=? "
       "g=? h=? [ANS] [ANS] [ANS]",
       R"(["1", "-1", "2"])", "fail"},
      {"In partial fractions, \\frac{x^2-5}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}.\nf → [ANS]; g → [ANS]; h → [ANS]",
       R"(["5", "-5", "-4"])", "pass"},
      {"In partial fractions, \\frac{x^2-5}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}.\nf → [ANS]; g → [ANS]; h → [ANS]",
       R"(["-5", "5", "-4"])", "fail"},
      {"### Partial fractions\nFind $f$, $g$, "
       "$h$:\n\n$$\\frac{x^2+3}{x^3+x^2}=\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$$\n\nf = [ANS] "
       "· g = [ANS] · h = [ANS]",
       R"(["-3", "3", "4"])", "pass"},
      {"### Partial fractions\nFind $f$, $g$, "
       "$h$:\n\n$$\\frac{x^2+3}{x^3+x^2}=\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$$\n\nf = [ANS] "
       "· g = [ANS] · h = [ANS]",
       R"(["3", "-3", "4"])", "fail"},
      {"Partial fractions: \\frac{x^2+6}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. "
       "Find f, g and h (they are constants). [ANS] [ANS] [ANS]",
       R"(["-6", "6", "7"])", "pass"},
      {"Partial fractions: \\frac{x^2+6}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. "
       "Find f, g and h (they are constants). [ANS] [ANS] [ANS]",
       R"(["6", "-6", "7"])", "fail"},
      {"Question 7. Using partial fractions, express \\frac{x^2+12}{x^2(x+1)} in the form "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}, stating the values of f, g and h.\nf = [ANS]    "
       "g = [ANS]    h = [ANS]",
       R"(["-12", "12", "13"])", "pass"},
      {"Question 7. Using partial fractions, express \\frac{x^2+12}{x^2(x+1)} in the form "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}, stating the values of f, g and h.\nf = [ANS]    "
       "g = [ANS]    h = [ANS]",
       R"(["12", "-12", "13"])", "fail"},
  });
}

// Bare blanks carry no names, so the sentence before them has to name f, g and h, all three and in
// that order. "What is the value of f?" before three blanks, or "What are the numerators?" with no
// names, leaves the pairing open. A request for numerators is decided elsewhere when each blank
// has its own "f =", "g =" and "h =" label, so it is the missing names that matter and not the
// word itself.
TEST(PartialFractionsWordings, WithdrawsOnAQuestionThatNamesNoConstantOrAWordOutsideItsList) {
  // All rows share x^2+3 and the answer (-3, 3, 4), so a verdict other than "none" can come only
  // from the wording. Several ask for other values: 2f, 2g and 2h are (-6, 6, 8), and f + g + h is
  // 4. Others leave the numbers true but add a condition or a format, such as integers, decimals
  // or 2 d.p. "Give integers" before named blanks is decided in another test, while "where f, g
  // and h are integers" before bare blanks is not, so the acceptance is narrow.
  expect_generic({
      // A question of its own with bare blanks, a constant alone, another order, form or thing asked.
      {"Partial fractions: \\frac{x^2+3}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. "
       "Find the values of f, g and h when x = 2: [ANS] [ANS] [ANS]",
       R"(["-3", "3", "4"])", "none"},
      {"Partial fractions: \\frac{x^2+3}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. "
       "Find f, g and h, then give h first: [ANS] [ANS] [ANS]",
       R"(["-3", "3", "4"])", "none"},
      {"Partial fractions: \\frac{x^2+3}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. "
       "What is the value of f? [ANS] [ANS] [ANS]",
       R"(["-3", "3", "4"])", "none"},
      {"Partial fractions: \\frac{x^2+3}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. "
       "Complete the table.\n| h | g | f |\n|---|---|---|\n| [ANS] | [ANS] | [ANS] |",
       R"(["-3", "3", "4"])", "none"},
      {"Partial fractions: \\frac{x^2+3}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. If "
       "f = 2, find g and h: [ANS] [ANS] [ANS]",
       R"(["-3", "3", "4"])", "none"},
      {"Partial fractions: \\frac{x^2+3}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1} "
       "where f, g and h are integers. [ANS] [ANS] [ANS]",
       R"(["-3", "3", "4"])", "none"},
      {"Using partial fractions, find f, g and h such that \\frac{x^2+3}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. Then find f + g + h: [ANS] [ANS] [ANS]",
       R"(["-3", "3", "4"])", "none"},
      {"Partial fractions: can \\frac{x^2+3}{x^2(x+1)} be written as "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}? [ANS] [ANS] [ANS]",
       R"(["-3", "3", "4"])", "none"},
      {"Partial fractions: is \\frac{x^2+3}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}? "
       "[ANS] [ANS] [ANS]",
       R"(["-3", "3", "4"])", "none"},
      {"Partial fractions: \\frac{x^2+3}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. "
       "What are the numerators? [ANS] [ANS] [ANS]",
       R"(["-3", "3", "4"])", "none"},
      {"Partial fractions: \\frac{x^2+3}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. "
       "Find f, g and h in reverse order: [ANS] [ANS] [ANS]",
       R"(["-3", "3", "4"])", "none"},
      {"Partial fractions: \\frac{x^2+3}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. f "
       "= [ANS], g = [ANS], h = [ANS] (answers to 2 d.p.)",
       R"(["-3", "3", "4"])", "none"},
      {"Partial fractions: \\frac{x^2+3}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. f "
       "= [ANS], g = [ANS], h = [ANS]. Now do the same for \\frac{x^2+4}{x^2(x+1)}.",
       R"(["-3", "3", "4"])", "none"},
      {"Partial fraction method: \\frac{x^2+3}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. Give your answers as a fraction: [ANS] [ANS] "
       "[ANS]",
       R"(["-3", "3", "4"])", "none"},
      {"Partial fractions: \\frac{x^2+3}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. "
       "Give f, g and h as decimals: [ANS] [ANS] [ANS]",
       R"(["-3", "3", "4"])", "none"},
      {"Partial fractions: \\frac{x^2+3}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. "
       "Find g, f and h: [ANS] [ANS] [ANS]",
       R"(["-3", "3", "4"])", "none"},
      {"Partial fractions: \\frac{x^2+3}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. "
       "Find 2f, 2g and 2h: [ANS] [ANS] [ANS]",
       R"(["-3", "3", "4"])", "none"},
      {"Partial fractions: \\frac{x^2+3}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. "
       "Tutor: what is f?\nStudent: [ANS] [ANS] [ANS]",
       R"(["-3", "3", "4"])", "none"},
      {"Partial fractions: \\frac{x^2+3}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. "
       "Would f, g and h change if the numerator were x^2+4? [ANS] [ANS] [ANS]",
       R"(["-3", "3", "4"])", "none"},
      {"Partial fractions: \\frac{x^2+3}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. "
       "Does it hold? [ANS] [ANS] [ANS]",
       R"(["-3", "3", "4"])", "none"},
      {"In partial fractions, \\frac{x^2+3}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1} "
       "for which x? f, g and h: [ANS] [ANS] [ANS]",
       R"(["-3", "3", "4"])", "none"},
      {"Partial fractions: \\frac{x^2+3}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. "
       "What is f? What is h? What is g? [ANS] [ANS] [ANS]",
       R"(["-3", "3", "4"])", "none"},
      {"Partial fractions: \\frac{x^2+3}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. "
       "Find f, g and h where they are integers: [ANS] [ANS] [ANS]",
       R"(["-3", "3", "4"])", "none"},
      {"Partial fractions: \\frac{x^2+3}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. "
       "What is f? [ANS] [ANS] [ANS]",
       R"(["-3", "3", "4"])", "none"},
      {"Partial fractions: \\frac{x^2+3}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. f "
       "= [ANS]. h = [ANS]. g = [ANS].",
       R"(["-3", "3", "4"])", "none"},
  });
}

// The number and place of the blanks must match the three constants exactly. An extra "Answer:"
// line is harmless when it introduces the named blanks, as in the layout test, but not when it
// holds a blank of its own beside blanks already asked.
TEST(PartialFractionsWordings, WithdrawsOnABlankOutsideTheCore) {
  // The first row has three blanks in total, the same number as the answers, but the third is
  // labelled "Answer" and not h, so counting blanks alone would pair 4 with it and accept. The
  // second has four blanks against three answers, which leaves one with nothing to compare.
  expect_generic({
      // A blank in an answer line around the core asks for more than the core says.
      {"Partial fractions: \\frac{x^2+3}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. f "
       "= [ANS], g = [ANS]. Answer: [ANS]",
       R"(["-3","3","4"])", "none"},
      {"Partial fractions: \\frac{x^2+3}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. "
       "[ANS] [ANS] [ANS]. Answer: [ANS]",
       R"(["-3","3","4"])", "none"},
  });
}

// Rows for expect_decided hold the text, the right answer and a list of wrong answers, so one text
// covers both outcomes. Two kinds of mistake are used here. One swaps f and g, and the other sets
// h to c instead of c + 1. For c = 6 the second is (-6, 6, 6), which satisfies g = c and f + g = 0
// and fails only because f + h is 0 and not 1. Together they make sure that all three constants
// are compared.
TEST(PartialFractionsWordings, DecidesForLabelsEnvironmentsAndNotesOnTheConstants) {
  // "what r f,g,h", the constants labelled "(f)", an align environment,
  // "partial fraction methods", "(constant numerators)", "(all
  // constants)", "(in the order f, g, h)", the fraction named as a
  // rational function before it.
  expect_decided({
      {"need the partial fraction split of \\frac{x^2+6}{x^2(x+1)} as \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}"
       "{x+1} "
       "what r f,g,h? [ANS] [ANS] [ANS]",
       R"j(["-6", "6", "7"])j", {R"j(["6", "-6", "7"])j", R"j(["-6", "6", "6"])j"}},
      {"Partial fraction form:\n"
       "\\begin{align*}\n"
       "\\frac{x^2+11}{x^2(x+1)} &= \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}\n"
       "\\end{align*}\n"
       "f = [ANS], g = [ANS], h = [ANS]",
       R"j(["-11", "11", "12"])j", {R"j(["11", "-11", "12"])j", R"j(["-11", "11", "11"])j"}},
      {"Decompose by partial fraction methods: \\frac{x^2+3}{x^3 + x^2} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+"
       "\\frac{h(x)}{x+1}. "
       "What are f, g and h? [ANS] [ANS] [ANS]",
       R"j(["-3", "3", "4"])j", {R"j(["3", "-3", "4"])j", R"j(["-3", "3", "3"])j"}},
      {"Find f, g and h in the partial fraction decomposition \\frac{x^2-4}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}"
       "{x^2}+\\frac{h(x)}{x+1}.\n"
       "(f) [ANS]\n"
       "(g) [ANS]\n"
       "(h) [ANS]",
       R"j(["4", "-4", "-3"])j", {R"j(["-4", "4", "-3"])j", R"j(["4", "-4", "-4"])j"}},
      {"Set up and solve the partial fraction decomposition \\frac{x^2-2}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}"
       "{x^2}+\\frac{h(x)}{x+1} "
       "(constant numerators). f = [ANS], g = [ANS], h = [ANS]",
       R"j(["2", "-2", "-1"])j", {R"j(["-2", "2", "-1"])j", R"j(["2", "-2", "-2"])j"}},
      {"Find the partial fraction decomposition \\frac{x^2+12}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+"
       "\\frac{h(x)}{x+1}, "
       "where f, g and h are constants. [ANS], [ANS], [ANS] (in the order f, g, h)",
       R"j(["-12", "12", "13"])j", {R"j(["12", "-12", "13"])j", R"j(["-12", "12", "12"])j"}},
      {"Partial fraction decomposition of a rational function: \\frac{x^2+9}{x^2 (x+1)}=\\frac{f(x)}{x}+\\frac{g(x)}"
       "{x^2}+\\frac{h(x)}{x+1}. "
       "f = [ANS]  g = [ANS]  h = [ANS]",
       R"j(["-9", "9", "10"])j", {R"j(["9", "-9", "10"])j", R"j(["-9", "9", "9"])j"}},
      {"By the method of partial fractions, \\frac{x^2+14}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}"
       "{x+1}. "
       "Find f, g and h (all constants). [ANS], [ANS], [ANS]",
       R"j(["-14", "14", "15"])j", {R"j(["14", "-14", "15"])j", R"j(["-14", "14", "14"])j"}},
  });
}

// Rows for expect_withdrawn hold only the text and one answer, and that answer is the triple of
// the printed identity. Most of these texts sit close to an accepted one: "(constant numerators)"
// against "(linear numerators)", or labels (f), (g), (h) against (f), (h), (g), which would call
// for (4, -3, -4). With "- f", "- g" and "-h", the third line has no space after its dash, so it
// asks for -6 where h is 6. Doubling the constants for c = 14 would give (-28, 28, 30).
TEST(PartialFractionsWordings, WithdrawsWhereALabelOrANoteChangesTheConstants) {
  // The constants asked in another order, labels out of order, a fourth
  // label, another line in the environment, numerators that are not
  // constant, a dash glued to h, a note that changes them.
  expect_withdrawn({
      {"need the partial fraction split of \\frac{x^2+6}{x^2(x+1)} as \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}"
       "{x+1} "
       "what r h,g,f? [ANS] [ANS] [ANS]",
       R"j(["-6", "6", "7"])j"},
      {"Find f, g and h in the partial fraction decomposition \\frac{x^2-4}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}"
       "{x^2}+\\frac{h(x)}{x+1}.\n"
       "(f) [ANS]\n"
       "(h) [ANS]\n"
       "(g) [ANS]",
       R"j(["4", "-4", "-3"])j"},
      {"Find f, g and h in the partial fraction decomposition \\frac{x^2-4}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}"
       "{x^2}+\\frac{h(x)}{x+1}.\n"
       "(f) [ANS]\n"
       "(g) [ANS]\n"
       "(h) [ANS]\n"
       "(i) [ANS]",
       R"j(["4", "-4", "-3"])j"},
      {"Partial fraction form:\n"
       "\\begin{align*}\n"
       "\\frac{x^2+11}{x^2(x+1)} &= \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1} \\\\\n"
       "&= \\frac{1}{x}\n"
       "\\end{align*}\n"
       "f = [ANS], g = [ANS], h = [ANS]",
       R"j(["-11", "11", "12"])j"},
      {"Set up and solve the partial fraction decomposition \\frac{x^2-2}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}"
       "{x^2}+\\frac{h(x)}{x+1} "
       "(linear numerators). f = [ANS], g = [ANS], h = [ANS]",
       R"j(["2", "-2", "-1"])j"},
      {"Find the partial fraction decomposition \\frac{x^2+12}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+"
       "\\frac{h(x)}{x+1}, "
       "where f, g and h are constants. [ANS], [ANS], [ANS] (in the order h, g, f)",
       R"j(["-12", "12", "13"])j"},
      {"Rewrite via partial fraction decomposition:\n"
       "\\frac{x^2+5}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}\n"
       "- f = [ANS]\n"
       "- g = [ANS]\n"
       "-h = [ANS]",
       R"j(["-5", "5", "6"])j"},
      {"By the method of partial fractions, \\frac{x^2+14}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}"
       "{x+1}. "
       "Find f, g and h (all constants doubled). [ANS], [ANS], [ANS]",
       R"j(["-14", "14", "15"])j"},
  });
}

// The identity stands between the name of the decomposition and the colon, so its closing bracket
// comes right after the last denominator. The round brackets must be taken as enclosing the whole
// identity and not as a factor or part of h(x)/(x+1). With c = 5 the right triple is (-5, 5, 6),
// and the wrong ones swap f and g or lower h to 5.
TEST(PartialFractionsWordings, DecidesForTheIdentityInBrackets) {
  // "Partial fraction decomposition (F = G): ...".
  expect_decided({
      {"Partial fraction decomposition (\\frac{x^2+5}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}"
       "): "
       "f = [ANS], g = [ANS], h = [ANS]",
       R"j(["-5","5","6"])j", {R"j(["5","-5","6"])j", R"j(["-5","5","5"])j"}},
  });
}

// This is the limit of the previous test: brackets may be dropped only when they hold the identity
// and nothing else. Here ", f doubled" follows the form inside them, which would change the answer
// to (-10, 5, 6). Discarding the rest of a bracket after finding the identity would lose that
// phrase and accept (-5, 5, 6).
TEST(PartialFractionsWordings, WithdrawsWhereTheBracketsHoldMore) {
  // A word inside the brackets that changes the constants.
  expect_withdrawn({
      {"Partial fraction decomposition (\\frac{x^2+5}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}, "
       "f doubled): f = [ANS], g = [ANS], h = [ANS]",
       R"j(["-5","5","6"])j"},
  });
}

// Here each row of the table holds one constant, with its name in the first cell and its blank in
// the second, whereas the layout test has a header row of names over a single row of blanks. The
// headings "constant" and "value" name no constant themselves, so the pairing must come from the
// first cell of each row, read from top to bottom.
TEST(PartialFractionsWordings, DecidesForTheConstantsInATableColumn) {
  // "| constant | value |" over "| f | [ANS] |", "| g | [ANS] |", "| h | [ANS] |".
  expect_decided({
      {"Find the partial fraction decomposition \\frac{x^2+5}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+"
       "\\frac{h(x)}{x+1}.\n"
       "\n"
       "| constant | value |\n"
       "|---|---|\n"
       "| f | [ANS] |\n"
       "| g | [ANS] |\n"
       "| h | [ANS] |",
       R"j(["-5","5","6"])j", {R"j(["5","-5","6"])j", R"j(["-5","5","5"])j"}},
  });
}

// With the rows in the order f, h, g the blanks would call for (-5, 6, 5), so (-5, 5, 6) would put
// g's value in h's place. The expected result is no verdict, not an answer reordered to fit the
// names. Code that matches rows by name must keep that strictness or change this test on purpose.
TEST(PartialFractionsWordings, WithdrawsWhereTheColumnLeavesTheOrder) {
  // The rows of the column out of the order f, g, h.
  expect_withdrawn({
      {"Find the partial fraction decomposition \\frac{x^2+5}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+"
       "\\frac{h(x)}{x+1}.\n"
       "\n"
       "| constant | value |\n"
       "|---|---|\n"
       "| f | [ANS] |\n"
       "| h | [ANS] |\n"
       "| g | [ANS] |",
       R"j(["-5","5","6"])j"},
  });
}

// The name follows its blank, which is the reverse of "f = [ANS]". Each bracketed letter must be
// tied to the blank before it: joining "(f)" to the next blank would shift the names by one and
// leave the first blank without a name. The wrong answers cover both a swap of f and g and an h
// that is one too small.
TEST(PartialFractionsWordings, DecidesForBlanksNamedAfterThem) {
  // "[ANS] (f), [ANS] (g), [ANS] (h)".
  expect_decided({
      {"Find the partial fraction decomposition \\frac{x^2+5}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. "
       "[ANS] (f), [ANS] (g), [ANS] (h)",
       R"j(["-5","5","6"])j", {R"j(["5","-5","6"])j", R"j(["-5","5","5"])j"}},
  });
}

// Asked as g, f, h, the right list would be (5, -5, 6), which is exactly one of the wrong answers
// in the test above, so reading the blanks by position and ignoring the names after them would
// reverse the outcome. The second text moves only h and g and would call for (-5, 6, 5). Two rows
// are needed so that both the first and the last pair of names are checked for order.
TEST(PartialFractionsWordings, WithdrawsWhereBlanksNamedAfterThemLeaveTheOrder) {
  // "[ANS] (g), [ANS] (f), [ANS] (h)".
  expect_withdrawn({
      {"Find the partial fraction decomposition \\frac{x^2+5}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. "
       "[ANS] (g), [ANS] (f), [ANS] (h)",
       R"j(["-5","5","6"])j"},
      {"Find the partial fraction decomposition \\frac{x^2+5}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. "
       "[ANS] (f), [ANS] (h), [ANS] (g)",
       R"j(["-5","5","6"])j"},
  });
}

// The words that join a fraction to its form need not be "=" or "as", provided they state that one
// becomes the other. The layout between a name and its blank may also hold a drawn line, or have
// no equals sign at all, as in "f [ANS] g [ANS] h [ANS]". In each case nothing mathematical is
// added, so the triple for c = 5 still applies.
TEST(PartialFractionsWordings, DecidesWhereTheFormIsJoinedByWordsOrTheBlanksByALine) {
  // These answers use escaped quotes instead of raw strings, and the resulting JSON text has the
  // same form. All four rows share c = 5, with (5, -5, 6) and (-5, 5, 5) as the wrong lists, so a
  // difference between rows points to the joining words or to the blank layout. The long dash in
  // the last row is a separator, and the following test uses a short one in the same place to
  // expect the opposite.
  expect_decided({
      // The form joined by "namely" or "should become"; a line drawn before each blank; the blanks after a long dash.
      {"Write the partial fraction form of $\\frac{x^2+5}{x^2(x+1)}$, namely "
       "$\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$, by finding\nf = [ANS], g = [ANS], h = "
       "[ANS]",
       "[\"-5\",\"5\",\"6\"]",
       {"[\"5\",\"-5\",\"6\"]", "[\"-5\",\"5\",\"5\"]"}},
      {"Partial fraction split: $\\frac{x^2+5}{x^2(x+1)}$ should become "
       "$\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$. What are f = [ANS], g = [ANS], h = [ANS]?",
       "[\"-5\",\"5\",\"6\"]",
       {"[\"5\",\"-5\",\"6\"]", "[\"-5\",\"5\",\"5\"]"}},
      {"Partial fraction practice: write $\\frac{x^2+5}{x^2(x+1)}$ as "
       "$\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$.\nf = ____ [ANS]\ng = ____ [ANS]\nh = "
       "____ [ANS]",
       "[\"-5\",\"5\",\"6\"]",
       {"[\"5\",\"-5\",\"6\"]", "[\"-5\",\"5\",\"5\"]"}},
      {"partial fraction decomp: $\\frac{x^2+5}{x^2(x+1)}$ into "
       "$\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$ — f [ANS] g [ANS] h [ANS]",
       "[\"-5\",\"5\",\"6\"]",
       {"[\"5\",\"-5\",\"6\"]", "[\"-5\",\"5\",\"5\"]"}},
  });
}

// Whatever follows the form or precedes a blank has to be read, not skipped. Adding 1 to the form
// leaves no solution in constants at all: as x grows, the fraction and the three terms all go to
// 0, so the two sides would differ by 1 in the limit. "Should not become" contains the accepted
// joining words "become" with a negation inside them, so looking for "become" alone is not enough.
TEST(PartialFractionsWordings, WithdrawsWhereTheJoiningWordsOrTheLineCarryMore) {
  // In "f = 2 ______ [ANS]" the number stands outside the blank as a factor, so the blank would
  // not hold f itself. The last two rows separate two uses of a dash: the short one before "f" may
  // be a minus sign, while the long one is only a separator, and that row is refused for its order
  // h, g, f, which would call for (6, 5, -5). The first row also never says "partial fraction", so
  // it lacks the name of the method too.
  expect_withdrawn({
      // A term or a change after the form, a number before the drawn line, a short dash (a minus) before f.
      {"Write $\\frac{x^2+5}{x^2(x+1)}$, namely $\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$ + "
       "1, by finding f = [ANS], g = [ANS], h = [ANS]",
       "[\"-5\",\"5\",\"6\"]"},
      {"Partial fractions: $\\frac{x^2+5}{x^2(x+1)}$ should become "
       "$\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$ after doubling. f = [ANS], g = [ANS], h = "
       "[ANS]",
       "[\"-5\",\"5\",\"6\"]"},
      {"Partial fractions: $\\frac{x^2+5}{x^2(x+1)}$ should not become "
       "$\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$. f = [ANS], g = [ANS], h = [ANS]",
       "[\"-5\",\"5\",\"6\"]"},
      {"Partial fractions: write $\\frac{x^2+5}{x^2(x+1)}$ as "
       "$\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$.\nf = 2 ______ [ANS]\ng = ______ [ANS]\nh "
       "= ______ [ANS]",
       "[\"-5\",\"5\",\"6\"]"},
      {"Partial fractions: write $\\frac{x^2+5}{x^2(x+1)}$ as "
       "$\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$ - f [ANS] g [ANS] h [ANS]",
       "[\"-5\",\"5\",\"6\"]"},
      {"Partial fractions: write $\\frac{x^2+5}{x^2(x+1)}$ as "
       "$\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$ — h [ANS] g [ANS] f [ANS]",
       "[\"-5\",\"5\",\"6\"]"},
  });
}

// A statement made before the problem can bear on the constants as much as one inside it. Both
// texts hold a complete and normally accepted request with named blanks, so the only reason for
// refusing them is the extra remark by the person asking.
TEST(PartialFractionsWordings, WithdrawsWhereTheAskerSaysMoreOfTheConstants) {
  // For c = 5 the decomposition gives f = -5, so the teacher's f = 2 contradicts it, and the text
  // does not say which to follow. In the second row "only h" asks for one value while three blanks
  // are printed, so the request and the blanks do not agree. The answer (-5, 5, 6) is right for
  // the identity in both, which makes a careless "pass" easy.
  expect_withdrawn({
      // A constant said, one constant only.
      {"My teacher says f = 2. Partial fraction decomposition: $\\frac{x^2+5}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$. f = [ANS], g = [ANS], h = [ANS]",
       "[\"-5\",\"5\",\"6\"]"},
      {"I'm trying to find only h in the partial fraction decomposition $\\frac{x^2+5}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$. f = [ANS], g = [ANS], h = [ANS]",
       "[\"-5\",\"5\",\"6\"]"},
  });
}

// A dash at the start of a line is a list marker only under a strict pattern: each of the three
// lines begins with it and a space separates it from the name. Under that pattern it must not
// change the sign, so "- f = [ANS]" asks for f and not for -f. This is the accepted half of the
// rule that the next test checks from the other side.
TEST(PartialFractionsWordings, DecidesForTheNamedBlanksAsADashedList) {
  // The two rows use different wrong answers. With c = 4, (4, -4, 5) swaps f and g, as reading the
  // dashes as minus signs on those two would also give. With c = -7 the right list is (7, -7, -6),
  // and (7, -7, -7) has h equal to c instead of c + 1. The second row also writes "f:" instead of
  // "f =", so the dash rule must not depend on the equals sign.
  expect_decided({
      // Every named blank on a line of its own after "- ".
      {"Partial fraction decomposition:\n\\frac{x^2+4}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}\n- f = [ANS]\n- g = [ANS]\n- h = [ANS]",
       "[\"-4\",\"4\",\"5\"]",
       {"[\"4\",\"-4\",\"5\"]"}},
      {"Find the partial fraction decomposition of \\frac{x^2-7}{x^3+x^2} in the form "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}:\n- f: [ANS]\n- g: [ANS]\n- h: [ANS]",
       "[\"7\",\"-7\",\"-6\"]",
       {"[\"7\",\"-7\",\"-7\"]"}},
  });
}

// One departure from the pattern is enough to make the dashes doubtful, and then no sign may be
// assumed. If only g lacks its dash, the other two could be minus signs, and f and h would be
// wanted negated. That is why a single unmarked line makes the whole group undecided, and not only
// the blank on that line.
TEST(PartialFractionsWordings, WithdrawsWhereADashedListIsNoListOrChangesAConstant) {
  // In the second row the first dash follows h(x)/(x+1) on the same line, where it could subtract
  // f from the form. In the third the dash touches the name, so for c = 4 the values wanted would
  // be (4, -4, -5). "2h" keeps a proper list but asks for 10 in the last blank, and the reversed
  // list calls for (5, 4, -4). A valid list pattern therefore does not excuse the checks on names
  // and order.
  expect_withdrawn({
      // A line without its dash, a dash on the form's line, no blank after a dash (a minus), a multiple, another order.
      {"Partial fractions: \\frac{x^2+4}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}\n- f = [ANS]\ng = [ANS]\n- h = [ANS]",
       "[\"-4\",\"4\",\"5\"]"},
      {"Partial fractions: \\frac{x^2+4}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1} - f = [ANS]\n- g = [ANS]\n- h = [ANS]",
       "[\"-4\",\"4\",\"5\"]"},
      {"Partial fractions: \\frac{x^2+4}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}\n-f = [ANS]\n-g = [ANS]\n-h = [ANS]",
       "[\"-4\",\"4\",\"5\"]"},
      {"Partial fractions: \\frac{x^2+4}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}\n- f = [ANS]\n- g = [ANS]\n- 2h = [ANS]",
       "[\"-4\",\"4\",\"5\"]"},
      {"Partial fractions: \\frac{x^2+4}{x^2(x+1)} = "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}\n- h = [ANS]\n- g = [ANS]\n- f = [ANS]",
       "[\"-4\",\"4\",\"5\"]"},
  });
}

// When the blanks come first, f, g and h are asked before the identity that defines them, so the
// text has to be read to its end before the answers can be checked. The closing "hold", "holds" or
// "is true" adds no new condition, since the constants are exactly those that make the identity
// true. For c = -1 the triple is (1, -1, 0): a zero constant is a valid answer, and (1, -1, -1)
// must still fail.
TEST(PartialFractionsWordings, DecidesWithLikeOrWithTheBlanksFirst) {
  // "F like G"; the named blanks before the identity ("Find f = [ANS], ... such
  // that ...", "What numerators ... make ... hold?").
  expect_decided({
      {"Partial fractions: decompose \\frac{x^2+2}{x^2(x+1)} like "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1} and give f, g, h: [ANS], [ANS], [ANS]",
       "[\"-2\", \"2\", \"3\"]",
       {"[\"2\", \"-2\", \"3\"]", "[\"-2\", \"2\", \"2\"]"}},
      {"Using partial fractions, write $\\frac{x^2-5}{x^3+x^2}$ like "
       "$\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$. f = [ANS], g = [ANS], h = [ANS]",
       "[\"5\", \"-5\", \"-4\"]",
       {"[\"-5\", \"5\", \"-4\"]", "[\"5\", \"-5\", \"-5\"]"}},
      {"Find f = [ANS], g = [ANS], h = [ANS] such that the partial fraction decomposition "
       "$\\frac{x^2+4}{x^2(x+1)}=\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$.",
       "[\"-4\", \"4\", \"5\"]",
       {"[\"4\", \"-4\", \"5\"]", "[\"-4\", \"4\", \"4\"]"}},
      {"What numerators f(x) = [ANS], g(x) = [ANS], h(x) = [ANS] make the partial fraction decomposition "
       "$\\frac{x^2-1}{x^3+x^2}=\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$ hold?",
       "[\"1\", \"-1\", \"0\"]",
       {"[\"-1\", \"1\", \"0\"]", "[\"1\", \"-1\", \"-1\"]"}},
      {"Find the partial fraction decomposition of \\frac{x^2+7}{x^2(x+1)} like "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}: f = [ANS], g = [ANS], h = [ANS]",
       "[\"-7\", \"7\", \"8\"]",
       {"[\"7\", \"-7\", \"8\"]", "[\"-7\", \"7\", \"7\"]"}},
      {"Give f(x) = [ANS], g(x) = [ANS], h(x) = [ANS] so that the partial fraction decomposition "
       "\\frac{x^2+3}{x^3+x^2}=\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1} holds.",
       "[\"-3\", \"3\", \"4\"]",
       {"[\"3\", \"-3\", \"4\"]", "[\"-3\", \"3\", \"3\"]"}},
      {"Write the partial fraction decomposition \\frac{x^2+8}{x^2(x+1)} like "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. f(x) = [ANS], g(x) = [ANS], h(x) = [ANS]",
       "[\"-8\", \"8\", \"9\"]",
       {"[\"8\", \"-8\", \"9\"]", "[\"-8\", \"8\", \"8\"]"}},
      {"Determine f = [ANS], g = [ANS], h = [ANS] for which the partial fraction decomposition "
       "\\frac{x^2-2}{x^2(x+1)}=\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1} is true.",
       "[\"2\", \"-2\", \"-1\"]",
       {"[\"-2\", \"2\", \"-1\"]", "[\"2\", \"-2\", \"-2\"]"}},
      {"Make partial fraction decomposition of \\frac{x^2+1}{x^3+x^2} like "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1} and give f(x), g(x), h(x): [ANS], [ANS], [ANS]",
       "[\"-1\", \"1\", \"2\"]",
       {"[\"1\", \"-1\", \"2\"]", "[\"-1\", \"1\", \"1\"]"}},
  });
}

// "Unlike" contains "like", so a search inside words would accept the first row. A factor on the
// form changes the constants too: with 2f(x)/x and c = 6, f would have to be -3 instead of -6. In
// the rows that ask for "true", the decision also depends on what surrounds the word, since "after
// doubling" and "2 times" alter the request and "false" reverses it. Asking for h, g, f would call
// for (7, 6, -6) in the third row.
TEST(PartialFractionsWordings, WithdrawsBesideLikeOrTheBlanksFirst) {
  // "unlike", a multiple, a term added, order changed, false, a change.
  expect_withdrawn({
      {"Make partial fraction decomposition for \\frac{x^2+6}{x^3+x^2} unlike "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}, and give f(x), g(x), h(x): [ANS], [ANS], [ANS]",
       "[\"-6\", \"6\", \"7\"]"},
      {"Make partial fraction decomposition for \\frac{x^2+6}{x^3+x^2} like "
       "2\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}, and give f(x), g(x), h(x): [ANS], [ANS], "
       "[ANS]",
       "[\"-6\", \"6\", \"7\"]"},
      {"Make partial fraction decomposition for \\frac{x^2+6}{x^3+x^2} like "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}, and give h(x), g(x), f(x): [ANS], [ANS], [ANS]",
       "[\"-6\", \"6\", \"7\"]"},
      {"Make partial fraction decomposition for \\frac{x^2+6}{x^3+x^2} like "
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}+1, and give f(x), g(x), h(x): [ANS], [ANS], "
       "[ANS]",
       "[\"-6\", \"6\", \"7\"]"},
      {"Which numerators f(x) = [ANS], g(x) = [ANS], h(x) = [ANS] make the partial fraction decomposition "
       "$\\frac{x^2+9}{x^2(x+1)}=\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$ false?",
       "[\"-9\", \"9\", \"10\"]"},
      {"Which numerators h(x) = [ANS], g(x) = [ANS], f(x) = [ANS] make the partial fraction decomposition "
       "$\\frac{x^2+9}{x^2(x+1)}=\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$ true?",
       "[\"-9\", \"9\", \"10\"]"},
      {"Which numerators f(x) = [ANS], g(x) = [ANS], h(x) = [ANS] make the partial fraction decomposition "
       "$\\frac{x^2+9}{x^2(x+1)}=\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$ true, after doubling?",
       "[\"-9\", \"9\", \"10\"]"},
      {"Which numerators f(x) = [ANS], g(x) = [ANS], h(x) = [ANS] make 2 times the partial fraction "
       "decomposition $\\frac{x^2+9}{x^2(x+1)}=\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$ true?",
       "[\"-9\", \"9\", \"10\"]"},
  });
}

// The names may come after the whole group of blanks, as in "for f, g and h", in which case one
// list of names must be spread over three blanks by position. In the other two rows "They" refers
// back to f, g and h, and the sentence only says that these are the numerators or constants of the
// identity, which is already true of them. The single wrong answer in each row swaps f and g.
TEST(PartialFractionsWordings, DecidesOnBlanksForFGAndHAndOnWhatTheyAre) {
  // "Enter [ANS], [ANS], [ANS] for f, g and h", "They are the numerators in the partial fraction form ...".
  expect_decided({
      {"Find the partial fraction decomposition \\frac{x^2+3}{x^2(x+1)} = \\frac{f(x)}{x} + "
       "\\frac{g(x)}{x^2} + \\frac{h(x)}{x+1}. Enter [ANS], [ANS], [ANS] for f, g and h.",
       R"j(["-3", "3", "4"])j", {R"j(["3", "-3", "4"])j"}},
      {"Give f, g and h: [ANS], [ANS], [ANS]. They are the numerators in the partial fraction form "
       "\\frac{x^2+6}{x^2(x+1)} = \\frac{f(x)}{x} + \\frac{g(x)}{x^2} + \\frac{h(x)}{x+1}.",
       R"j(["-6", "6", "7"])j", {R"j(["6", "-6", "7"])j"}},
      {"Enter f, g, h: [ANS], [ANS], [ANS]. They are the constants of the partial fraction decomposition "
       "\\frac{x^2+2}{x^3+x^2} = \\frac{f(x)}{x} + \\frac{g(x)}{x^2} + \\frac{h(x)}{x+1}.",
       R"j(["-2", "2", "3"])j", {R"j(["2", "-2", "3"])j"}},
  });
}

// Some answers here fit the altered question, not the printed identity: (-3, 4, 3) is right for
// the order f, h, g, and (9, 9, 16) is right for the squares of (-3, 3, 4). They still expect no
// verdict, so the rule is to refuse the changed wording and not to work out its new answer. The
// other rows give (-3, 3, 4) with a doubling, a negation, denominators or a change of x, where
// accepting would ignore a word that matters.
TEST(PartialFractionsWordings, WithdrawsWhereTheBlanksOrderOrWhatTheyAreChanges) {
  // Another order of f, g and h, constants doubled or at a point, denominators, or the form changed.
  expect_withdrawn({
      {"Find the partial fraction decomposition \\frac{x^2+3}{x^2(x+1)} = \\frac{f(x)}{x} + "
       "\\frac{g(x)}{x^2} + \\frac{h(x)}{x+1}. Enter [ANS], [ANS], [ANS] for h, g and f.",
       R"j(["-3", "3", "4"])j"},
      {"Find the partial fraction decomposition \\frac{x^2+3}{x^2(x+1)} = \\frac{f(x)}{x} + "
       "\\frac{g(x)}{x^2} + \\frac{h(x)}{x+1}. Enter [ANS], [ANS], [ANS] for g, f and h.",
       R"j(["-3", "3", "4"])j"},
      {"Give f, g and h: [ANS], [ANS], [ANS]. They are the denominators in the partial fraction form "
       "\\frac{x^2+3}{x^2(x+1)} = \\frac{f(x)}{x} + \\frac{g(x)}{x^2} + \\frac{h(x)}{x+1}.",
       R"j(["-3", "3", "4"])j"},
      {"Give f, g and h: [ANS], [ANS], [ANS]. They are the numerators doubled in the partial fraction "
       "form \\frac{x^2+3}{x^2(x+1)} = \\frac{f(x)}{x} + \\frac{g(x)}{x^2} + \\frac{h(x)}{x+1}.",
       R"j(["-3", "3", "4"])j"},
      {"Find the partial fraction decomposition \\frac{x^2+3}{x^2(x+1)} = \\frac{f(x)}{x} + "
       "\\frac{g(x)}{x^2} + \\frac{h(x)}{x+1}. Enter [ANS], [ANS], [ANS] for f, g and h doubled.",
       R"j(["-3","3","4"])j"},
      {"Find the partial fraction decomposition \\frac{x^2+3}{x^2(x+1)} = \\frac{f(x)}{x} + "
       "\\frac{g(x)}{x^2} + \\frac{h(x)}{x+1}. Enter [ANS], [ANS], [ANS] for f, g and h at x = 1.",
       R"j(["-3","3","4"])j"},
      {"Find the partial fraction decomposition \\frac{x^2+3}{x^2(x+1)} = \\frac{f(x)}{x} + "
       "\\frac{g(x)}{x^2} + \\frac{h(x)}{x+1}. Enter [ANS], [ANS], [ANS] for f, h and g.",
       R"j(["-3","4","3"])j"},
      {"Give f, g and h: [ANS], [ANS], [ANS]. They are not the numerators in the partial fraction form "
       "\\frac{x^2+3}{x^2(x+1)} = \\frac{f(x)}{x} + \\frac{g(x)}{x^2} + \\frac{h(x)}{x+1}.",
       R"j(["-3","3","4"])j"},
      {"Give f, g and h: [ANS], [ANS], [ANS]. They are the numerators squared in the partial fraction "
       "form \\frac{x^2+3}{x^2(x+1)} = \\frac{f(x)}{x} + \\frac{g(x)}{x^2} + \\frac{h(x)}{x+1}.",
       R"j(["9","9","16"])j"},
      {"Give f, g and h: [ANS], [ANS], [ANS]. They are the numerators in the partial fraction form "
       "\\frac{x^2+3}{x^2(x+1)} = \\frac{f(x)}{x} + \\frac{g(x)}{x^2} + \\frac{h(x)}{x+1} with x "
       "replaced by 2x.",
       R"j(["-3","3","4"])j"},
  });
}

// The first answer, (3, -3, -4), is the negative of each constant for c = 3 and so fits its text,
// while the other two rows give the plain triple. Neither kind may be decided. "They are the
// numerators" is accepted elsewhere only when nothing comes between "are" and "the numerators" and
// nothing follows the identity, and these rows break that before the noun, after the form and in
// the verb.
TEST(PartialFractionsWordings, WithdrawsWhereWhatTheyAreIsAnotherValue) {
  // Their negatives, after a multiplication, or what they add up to.
  expect_withdrawn({
      {"Give f, g and h: [ANS], [ANS], [ANS]. They are the negatives of the numerators in the partial "
       "fraction form \\frac{x^2+3}{x^2(x+1)} = \\frac{f(x)}{x} + \\frac{g(x)}{x^2} + \\frac{h(x)}{x+1}.",
       R"j(["3","-3","-4"])j"},
      {"Give f, g and h: [ANS], [ANS], [ANS]. They are the numerators in the partial fraction form "
       "\\frac{x^2+3}{x^2(x+1)} = \\frac{f(x)}{x} + \\frac{g(x)}{x^2} + \\frac{h(x)}{x+1} after "
       "multiplying by x.",
       R"j(["-3","3","4"])j"},
      {"Give f, g and h: [ANS], [ANS], [ANS]. They add up to the numerators in the partial fraction form "
       "\\frac{x^2+3}{x^2(x+1)} = \\frac{f(x)}{x} + \\frac{g(x)}{x^2} + \\frac{h(x)}{x+1}.",
       R"j(["-3","3","4"])j"},
  });
}

// "\frac {" with a blank, "where the numerators are constant", "(constant)"
// between the names and their blanks, and "the numbers f, g and h".
TEST(PartialFractionsWordings, DecidesOnASpacedFractionAndConstantNumeratorsSaidSo) {
  // LaTeX allows a space between a command and its argument, so "\frac {" means the same as
  // "\frac{" and must give the same numerator and denominator. In the second row the note
  // "(constant)" stands between the names and one equals sign that serves all three blanks, so the
  // names have to be carried across it. "Numbers" is accepted as a plain word for the constants
  // because it sets no limit on their values.
  expect_decided({
      {"Use partial fractions to write \\frac {x^2+6}{x^2(x+1)} as \\frac{f(x)}{x} + \\frac{g(x)}{x^2} + "
       "\\frac{h(x)}{x+1}, where the numerators are constant. Then f(x) = [ANS], g(x) = [ANS] and h(x) = [ANS].",
       R"j(["-6", "6", "7"])j", {R"j(["6", "-6", "7"])j"}},
      {"partial fractions: \\frac{x^2+2}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}; "
       "numerators f,g,h (constant) = [ANS] [ANS] [ANS]",
       R"j(["-2", "2", "3"])j", {R"j(["2", "-2", "3"])j"}},
      {"By partial fractions find the numbers f, g and h such that \\frac{x^2+4}{x^3+x^2}=\\frac{f(x)}{x}+"
       "\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. f: [ANS], g: [ANS], h: [ANS]",
       R"j(["-4", "4", "5"])j", {R"j(["4", "-4", "5"])j"}},
  });
}

// Numerators of another kind, a note that changes what is asked, another
// denominator after the spaced "\frac".
TEST(PartialFractionsWordings, WithdrawsWhereTheNumeratorsOrTheNumbersAskedChange) {
  // The spaced fraction over x^2(x-1) shows that loosening the spacing must not loosen the
  // denominator: it is singular at x = 1, while the form is singular at -1, so no constants can
  // satisfy it. "Whole numbers" adds a limit that -4 does not meet, although "numbers" alone is
  // fine. "And their sum" asks for a fourth value with only three blanks, and "for x = 2" ties to
  // a point an identity meant for every x.
  expect_withdrawn({
      {"Use partial fractions to write \\frac {x^2+6}{x^2(x+1)} as \\frac{f(x)}{x} + \\frac{g(x)}{x^2} + "
       "\\frac{h(x)}{x+1}, where the numerators are linear. Then f(x) = [ANS], g(x) = [ANS] and h(x) = [ANS].",
       R"j(["-6", "6", "7"])j"},
      {"Use partial fractions to write \\frac {x^2+6}{x^2(x-1)} as \\frac{f(x)}{x} + \\frac{g(x)}{x^2} + "
       "\\frac{h(x)}{x+1}, where the numerators are constant. Then f(x) = [ANS], g(x) = [ANS] and h(x) = [ANS].",
       R"j(["-6", "6", "7"])j"},
      {"partial fractions: \\frac{x^2+2}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}; "
       "numerators f,g,h (doubled) = [ANS] [ANS] [ANS]",
       R"j(["-2", "2", "3"])j"},
      {"partial fractions: \\frac{x^2+2}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}; "
       "numerators h,g,f (constant) = [ANS] [ANS] [ANS]",
       R"j(["-2", "2", "3"])j"},
      {"By partial fractions find the whole numbers f, g and h such that \\frac{x^2+4}{x^3+x^2}=\\frac{f(x)}{x}+"
       "\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. f: [ANS], g: [ANS], h: [ANS]",
       R"j(["-4", "4", "5"])j"},
      {"By partial fractions find the numbers f, g and h and their sum such that \\frac{x^2+4}{x^3+x^2}="
       "\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. f: [ANS], g: [ANS], h: [ANS]",
       R"j(["-4", "4", "5"])j"},
      {"By partial fractions find the numbers f, g and h such that \\frac{x^2+4}{x^3+x^2}=\\frac{f(x)}{x}+"
       "\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1} for x = 2. f: [ANS], g: [ANS], h: [ANS]",
       R"j(["-4", "4", "5"])j"},
  });
}

// The constants said so without "are": "with f, g, h constant".
TEST(PartialFractionsWordings, DecidesWhereTheConstantsAreSaidSoWithoutAVerb) {
  // "With f, g, h constant" has no verb and uses "constant" as an adjective, so it differs in form
  // from "where f, g and h are constants" but says the same thing. The phrase sits between the
  // form and the "Answer:" label, and both must be passed over to reach the named blanks. For c =
  // 3 the pair (-3, 3, 4) and (3, -3, 4) shows that a real comparison still takes place.
  expect_decided({
      {"Decompose using partial fractions \\frac{x^2+3}{x^2(x+1)}=\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+"
       "\\frac{h(x)}{x+1}, with f, g, h constant.\nAnswer: f = [ANS], g = [ANS], h = [ANS]",
       R"j(["-3", "3", "4"])j", {R"j(["3", "-3", "4"])j"}},
  });
}

// Constants of another kind, or said of some of them only.
TEST(PartialFractionsWordings, WithdrawsWhereTheConstantsSaidSoAreOtherwise) {
  // Each row starts with the phrase accepted above and then adds to it, so the match must run to
  // the end of the phrase and not stop at "constant". "Positive constants" cannot be met, since f
  // is -3. "Constant multiples of x" would make the numerators depend on x, and "constant for x >
  // 1 only" limits where they are constant.
  expect_withdrawn({
      {"Decompose using partial fractions \\frac{x^2+3}{x^2(x+1)}=\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+"
       "\\frac{h(x)}{x+1}, with f, g, h positive constants.\nAnswer: f = [ANS], g = [ANS], h = [ANS]",
       R"j(["-3", "3", "4"])j"},
      {"Decompose using partial fractions \\frac{x^2+3}{x^2(x+1)}=\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+"
       "\\frac{h(x)}{x+1}, with f, g, h constant multiples of x.\nAnswer: f = [ANS], g = [ANS], h = [ANS]",
       R"j(["-3", "3", "4"])j"},
      {"Decompose using partial fractions \\frac{x^2+3}{x^2(x+1)}=\\frac{f(x)}{x}+\\frac{g(x)}{x^2}+"
       "\\frac{h(x)}{x+1}, with f, g, h constant for x > 1 only.\nAnswer: f = [ANS], g = [ANS], h = [ANS]",
       R"j(["-3", "3", "4"])j"},
  });
}

// A question for each blank: "What is f? [ANS] What is g? [ANS] ...".
TEST(PartialFractionsWordings, DecidesOnAQuestionForEachBlank) {
  // Here every question is followed at once by its own blank, while an earlier test puts three
  // questions before three blanks. Each blank therefore belongs to the question just before it,
  // and the text between two blanks names the next constant. Questions and commands both work, and
  // the full stops after the blanks are not part of the answers.
  expect_decided({
      {"Partial fractions. \\frac{x^2+3}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. What is "
       "f? [ANS] What is g? [ANS] What is h? [ANS]",
       R"j(["-3", "3", "4"])j", {R"j(["3", "-3", "4"])j"}},
      {"Find the partial fraction decomposition \\frac{x^2+5}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+"
       "\\frac{h(x)}{x+1}. Find f: [ANS]. Find g: [ANS]. Find h: [ANS].",
       R"j(["-5", "5", "6"])j", {R"j(["5", "-5", "6"])j"}},
  });
}

// The questions in another order, or asking another value.
TEST(PartialFractionsWordings, WithdrawsWhereTheQuestionForEachBlankChanges) {
  // All four answers fit the altered questions: (-3, 4, 3) follows the order f, h, g, -6 is 2f, 0
  // is f + g, and 7 is h + 1 for c = 5. The expected result is still no verdict, so a reader that
  // recognises the question pattern must also insist on a single bare name in each, in the usual
  // order. A change in just one of the three questions is enough to refuse the whole text.
  expect_withdrawn({
      {"Partial fractions. \\frac{x^2+3}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. What is "
       "f? [ANS] What is h? [ANS] What is g? [ANS]",
       R"j(["-3", "4", "3"])j"},
      {"Partial fractions. \\frac{x^2+3}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. What is "
       "2f? [ANS] What is g? [ANS] What is h? [ANS]",
       R"j(["-6", "3", "4"])j"},
      {"Partial fractions. \\frac{x^2+3}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}. What is "
       "f + g? [ANS] What is g? [ANS] What is h? [ANS]",
       R"j(["0", "3", "4"])j"},
      {"Find the partial fraction decomposition \\frac{x^2+5}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+"
       "\\frac{h(x)}{x+1}. Find f: [ANS]. Find g: [ANS]. Find h + 1: [ANS].",
       R"j(["-5", "5", "7"])j"},
  });
}


// "write each numerator in the boxes": the numerators are f, g and h.
TEST(PartialFractionsWordings, DecidesWhereEachNumeratorIsWrittenInTheBoxes) {
  // The text never says that f, g and h are the numerators; that follows from the form, where each
  // stands alone over its denominator. "Each numerator" therefore names the same three values as
  // the labelled blanks, and not the numerator x^2+2 of the fraction being decomposed. The heading
  // has "Practice B" after the method's name, which must be skipped without taking B for a further
  // constant. For c = 2 the right list is (-2, 2, 3).
  expect_decided({
      {"Partial Fractions: Practice B\nDecompose into partial fractions and write each numerator in the boxes.\n\n"
       "$\\frac{x^2+2}{x^3+x^2} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$\n\nf = [ANS]    g = [ANS]    "
       "h = [ANS]",
       R"(["-2", "2", "3"])", {R"(["2", "-2", "3"])"}},
  });
}


// Each numerator written in the space given.
TEST(PartialFractionsWordings, DecidesWhereEachNumeratorIsWrittenInTheSpaceGiven) {
  // "The space given" refers to the blanks themselves, so unlike "in the form shown" it points to
  // nothing that could change the form. The identity stands without dollar signs on a line of its
  // own, and the names are written f(x), g(x) and h(x), although the answers are plain numbers.
  // For c = -2 the result is (2, -2, -1), and the swapped list must fail.
  expect_decided({
      {"Decompose into partial fractions. Write each numerator in the space given.\n\n\\frac{x^2-2}{x^3+x^2} = "
       "\\frac{f(x)}{x} + \\frac{g(x)}{x^2} + \\frac{h(x)}{x+1}\n\nf(x) = [ANS]     g(x) = [ANS]     h(x) = [ANS]",
       R"(["2", "-2", "-1"])", {R"(["-2", "2", "-1"])"}},
  });
}

// The denominator's powers braced, and x+1 bracketed in the form.
TEST(PartialFractionsWordings, DecidesWhereThePowersAreBracedOrXPlusOneBracketed) {
  // Braces around a one-digit exponent and brackets around a whole denominator are pure notation:
  // x^{2} equals x^2, and (x+1) alone equals x+1. All three rows share c = 3 but use different
  // wrong answers, namely the swap (3, -3, 4), h too small at 3 and h too large at 5. Together
  // they check that h is matched exactly and not merely bounded on one side.
  expect_decided({
      {"Find the partial fraction decomposition $\\frac{x^2+3}{x^{2}(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+"
       "\\frac{h(x)}{x+1}$. f = [ANS], g = [ANS], h = [ANS]",
       R"(["-3", "3", "4"])", {R"(["3", "-3", "4"])"}},
      {"Find the partial fraction decomposition $\\frac{x^2+3}{x^{3}+x^{2}} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+"
       "\\frac{h(x)}{x+1}$. f = [ANS], g = [ANS], h = [ANS]",
       R"(["-3", "3", "4"])", {R"(["-3", "3", "3"])"}},
      {"Find the partial fraction decomposition $\\frac{x^2+3}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+"
       "\\frac{h(x)}{(x+1)}$. f = [ANS], g = [ANS], h = [ANS]",
       R"(["-3", "3", "4"])", {R"(["-3", "3", "5"])"}},
  });
  // The notation may vary, but the value inside it may not. With x^{3}(x+1) the fraction has a
  // third-order pole at 0 that the form cannot produce, and with x-1 the pole is at 1 instead of
  // -1. With (x+1)^2 in the form, a double pole would have to match the fraction's simple one. No
  // constants f, g and h satisfy any of these, so normalising braces and brackets must not drop an
  // exponent or a sign.
  expect_withdrawn({
      // Another power or another factor.
      {"Find the partial fraction decomposition $\\frac{x^2+3}{x^{3}(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+"
       "\\frac{h(x)}{x+1}$. f = [ANS], g = [ANS], h = [ANS]",
       R"(["-3", "3", "4"])"},
      {"Find the partial fraction decomposition $\\frac{x^2+3}{x^{2}(x-1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+"
       "\\frac{h(x)}{x+1}$. f = [ANS], g = [ANS], h = [ANS]",
       R"(["-3", "3", "4"])"},
      {"Find the partial fraction decomposition $\\frac{x^2+3}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+"
       "\\frac{h(x)}{(x+1)^2}$. f = [ANS], g = [ANS], h = [ANS]",
       R"(["-3", "3", "4"])"},
  });
}

// Someone asked to explain the decomposition, or its constants filled out or in.
TEST(PartialFractionsWordings, DecidesWhereSomeoneIsAskedToExplainItOrFillItsConstants) {
  // "Explain" asks for a method, but the labelled blanks still ask for the three constants, so the
  // answer can be decided. "Fill out" and "by filling in" are plain instructions to complete those
  // blanks. The first wrong answer, (2, 2, 3), changes only the sign of f, which breaks f + g = 0
  // since the sum becomes 4. The others swap f and g or lower h by one, so each row tests a
  // different slip.
  expect_decided({
      {"pls someone explain partial fraction for this \\frac{x^2+2}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+"
       "\\frac{h(x)}{x+1}  f= [ANS] g= [ANS] h= [ANS]",
       R"(["-2", "2", "3"])", {R"(["2", "2", "3"])"}},
      {"Find the partial fraction decomposition $\\frac{x^2+3}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+"
       "\\frac{h(x)}{x+1}$. Fill out f = [ANS], g = [ANS], h = [ANS]",
       R"(["-3", "3", "4"])", {R"(["3", "-3", "4"])"}},
      {"Find the partial fraction decomposition $\\frac{x^2+3}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+"
       "\\frac{h(x)}{x+1}$ by filling in f = [ANS], g = [ANS], h = [ANS]",
       R"(["-3", "3", "4"])", {R"(["-3", "3", "3"])"}},
  });
  // Both texts keep the accepted opening words and change the request elsewhere. "For its
  // derivative" comes after the last blank, so reading cannot stop there. "Explain why partial
  // fraction fails" turns a request for a method into a claim about the identity, and that claim
  // is at odds with the triple (-2, 2, 3), which does solve it. "Explain" must therefore be
  // accepted only together with the words that follow it.
  expect_withdrawn({
      {"Find the partial fraction decomposition $\\frac{x^2+3}{x^2(x+1)} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+"
       "\\frac{h(x)}{x+1}$. Fill out f = [ANS], g = [ANS], h = [ANS] for its derivative.",
       R"(["-3", "3", "4"])"},
      {"pls someone explain why partial fraction fails for this \\frac{x^2+2}{x^2(x+1)} = \\frac{f(x)}{x}+"
       "\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}  f= [ANS] g= [ANS] h= [ANS]",
       R"(["-2", "2", "3"])"},
  });
}

// The form the decomposition takes, said to be shown.
TEST(PartialFractionsWordings, DecidesWhereTheFormIsSaidToBeShown) {
  // The words "in the form shown" are accepted here because the text goes on to name f(x), g(x)
  // and h(x) and then prints the identity. A similar text in the first test, which says "of the
  // rational function in the form shown" and names no constants in its request, expects "none", so
  // the phrase is not accepted on its own. The wrong answer (-4, 4, 5) is the triple for x^2+4, as
  // if the minus sign in x^2-4 had been lost.
  expect_decided({
      {"Write the partial fraction decomposition in the form shown and fill in f(x), g(x) and h(x).\n\n$\\frac{x^2-4}"
       "{x^3+x^2} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$\n\nf(x) = [ANS]     g(x) = [ANS]     "
       "h(x) = [ANS]",
       R"(["4", "-4", "-3"])", {R"(["-4", "4", "5"])"}},
  });
  // "Of its derivative" is placed before the accepted phrase, so matching from "in the form shown"
  // onwards would miss it. The decomposition of a derivative has other terms: differentiating f/x
  // gives -f/x^2, so (4, -4, -3) would not be its constants in this form. The text therefore
  // expects no verdict, even though the printed identity on its own has exactly that triple.
  expect_withdrawn({
      {"Write the partial fraction decomposition of its derivative in the form shown and fill in f(x), g(x) and "
       "h(x).\n\n$\\frac{x^2-4}{x^3+x^2} = \\frac{f(x)}{x}+\\frac{g(x)}{x^2}+\\frac{h(x)}{x+1}$\n\nf(x) = [ANS]     "
       "g(x) = [ANS]     h(x) = [ANS]",
       R"(["4", "-4", "-3"])"},
  });
}

}  // namespace
}  // namespace pellrun::orchestrator
