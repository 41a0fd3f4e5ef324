// The cosine-sum problem as people write it: all the solutions of
// cos(a theta) + cos(b theta) = 0 on 0 <= theta < 2 pi. Where the check
// decides, the right roots pass and wrong ones fail; where a word changes
// the equation, the interval or what is asked, the check leaves the problem
// to the model verifier.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "cpp/orchestrator/verification/check_verdict.h"
#include "orchestrator/verification/generic_public_checks.h"

namespace pellrun::orchestrator {
namespace {

using testing::request;
using testing::verdict;

// A problem the check decides: its right answer passes and each wrong one
// fails.
struct Decided {
  // The rows below fill these views with string literals, which live as long as the program, so
  // storing views copies nothing and cannot dangle. Text built at run time would have to outlive
  // the call that reads the row. The literals escape LaTeX backslashes, so "\\cos" reaches the
  // check as \cos, while other rows hold the symbols ≤ and π directly.
  std::string_view problem;
  // A bracketed list of radians in ascending order, rounded to six decimals with trailing zeros
  // dropped: 11π/8 is written 4.31969, not 4.319690. The roots are irrational multiples of one
  // another's decimals at best, so a row can pass only if the check allows for rounding of about
  // half a unit in the sixth place.
  std::string_view right;
  // The rows use two kinds of near miss, both as long as the right list and still below 2π, so
  // neither the count nor the range gives them away. One moves only the last root by 0.1, as in
  // 5.497787 to 5.597787. The other moves every root by 0.261799, about π/12, as in 0.785398 to
  // 1.047197. The first catches a check that stops before the end of the list, the second one that
  // looks only at the spacing.
  std::vector<std::string_view> wrong;
};

// Asks for a pass on the right list and a fail on the wrong ones for the same problem text. Both
// are needed: a check that accepted anything would satisfy the first half alone, and one that
// rejected anything would satisfy the second. An empty vector of rows makes no assertion, so the
// calling test would pass without testing anything.
void expect_decided(const std::vector<Decided>& rows) {
  // Taken by reference because each row owns a vector, which a copy would allocate again. The
  // braced rows at a call become a temporary vector that lives until the call returns, so the
  // reference stays valid for the whole loop.
  for (const Decided& row : rows) {
    // The problem goes first and the candidate second. Both are string views, so swapping them
    // would still compile and would only show up as a changed verdict. EXPECT_EQ records a failure
    // and carries on, so one run reports each wording that breaks, and the streamed problem text
    // tells which row it was.
    EXPECT_EQ(verdict(generic_public_checks(request(row.problem, row.right))), "pass") << row.problem;
    // A row with an empty wrong list skips this loop and tests only the pass. Adjacent string
    // literals join into one, which the longer lists rely on to span two lines, so a comma left
    // out between two wrong lists would merge them into a single candidate and lose a case.
    for (std::string_view wrong : row.wrong) {
      // The verdict must be "fail" and not merely something other than "pass". If the check
      // stopped recognising a wording and returned "none", this line would break as well, so a row
      // cannot quietly turn from decided into withdrawn. The candidate is printed too, since one
      // problem has several wrong lists.
      EXPECT_EQ(verdict(generic_public_checks(request(row.problem, wrong))), "fail")
          << row.problem << "\ncandidate: " << wrong;
    }
  }
}

// A problem the check leaves to the model verifier, with the answer the
// family's formula would give.
struct Withdrawn {
  // Many of these texts differ from a decided wording by a single word, sign or trailing sentence,
  // and that difference is the point of the row. Tidying the text can remove it: changing "Find a
  // solution" to "Find the solutions" would turn the problem into one that the check decides.
  std::string_view problem;
  // Worked out from the two multiples of theta as first printed, over the full interval, ignoring
  // whatever the row changes. For 2cos(2theta) + cos(4theta) = 0 the list still starts at
  // 0.523599, or π/6, where the left side is 1 - 0.5 = 0.5 and not zero. This is the list a check
  // that overlooked the change would accept, so it tempts the check harder than an arbitrary list
  // would.
  std::string_view candidate;
};

// Needs one candidate per row, because "none" is a statement about the problem and not about the
// list offered. Neither "pass" nor "fail" will do: a pass would approve an answer to another
// question, and a fail would still mean that the check had decided a problem it should hand on.
void expect_withdrawn(const std::vector<Withdrawn>& rows) {
  // As in the decided helper, the rows are only read and an empty vector asserts nothing. A new
  // row needs a problem that differs in what it asks or in how it is written, since repeating a
  // decided wording here would contradict the tests above.
  for (const Withdrawn& row : rows) {
    // "none" means that no decision was made, so it does not say that the candidate is wrong.
    // Printing the candidate beside the problem helps when this breaks, because a "pass" usually
    // means that the list matched the formula for the equation as first printed.
    EXPECT_EQ(verdict(generic_public_checks(request(row.problem, row.candidate))), "none")
        << row.problem << "\ncandidate: " << row.candidate;
  }
}

// The expected lists follow from cos(a theta) + cos(b theta) = 2 cos((a+b) theta/2) cos((a-b)
// theta/2), which is zero at odd multiples of π/(a+b) and of π/|a-b|. For 1 and 3 these are π/4,
// 3π/4, 5π/4, 7π/4 and π/2, 3π/2, giving six roots. A root found in both families is listed once:
// for 4 and 6, the odd multiples of π/10 already contain π/2 and 3π/2, so there are ten and not
// twelve. Swapping the two cosines leaves the list unchanged.
TEST(TrigCosSumRootsWordings, DecidesWithTheEquationBeforeItsInterval) {
  // The task, the equation, then its interval: after a word that sets it,
  // in brackets, or in a sentence of its own.
  expect_decided({
      {"Solve cos(theta) + cos(3theta) = 0 for 0 ≤ theta < 2π.",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]",
       {"[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.597787]",
        "[1.047197, 1.832595, 2.617993, 4.18879, 4.974188, 5.759586]"}},
      {"Solve $\\cos(3\\theta) + \\cos(5\\theta) = 0$ for $0 \\leq \\theta < 2\\pi$.",
       "[0.392699, 1.178097, 1.570796, 1.963495, 2.748894, 3.534292, 4.31969, 4.712389, 5.105088, 5.890486]",
       {"[0.392699, 1.178097, 1.570796, 1.963495, 2.748894, 3.534292, 4.31969, 4.712389, 5.105088, 5.990486]",
        "[0.654498, 1.439896, 1.832595, 2.225294, 3.010693, 3.796091, 4.581489, 4.974188, 5.366887, 6.152285]"}},
      {"Solve $\\cos(4\\theta) + \\cos(6\\theta) = 0$ for $0 \\leq \\theta < 2\\pi$.",
       "[0.314159, 0.942478, 1.570796, 2.199115, 2.827433, 3.455752, 4.08407, 4.712389, 5.340708, 5.969026]",
       {"[0.314159, 0.942478, 1.570796, 2.199115, 2.827433, 3.455752, 4.08407, 4.712389, 5.340708, 6.069026]",
        "[0.575958, 1.204277, 1.832595, 2.460914, 3.089232, 3.717551, 4.345869, 4.974188, 5.602507, 6.230825]"}},
      {"Find all solutions of cos(theta) + cos(2theta) = 0 with 0 ≤ theta < 2π.",
       "[1.047198, 3.141593, 5.235988]", {"[1.047198, 3.141593, 5.335988]", "[1.308997, 3.403392, 5.497787]"}},
      {"Solve the equation \\(\\cos\\theta + \\cos 4\\theta = 0\\) on the interval \\(0 \\leq \\theta < 2\\pi\\). "
       "Give all solutions in radians.",
       "[0.628319, 1.047198, 1.884956, 3.141593, 4.39823, 5.235988, 5.654867]",
       {"[0.628319, 1.047198, 1.884956, 3.141593, 4.39823, 5.235988, 5.754867]",
        "[0.890118, 1.308997, 2.146755, 3.403392, 4.660029, 5.497787, 5.916666]"}},
      {"Solve the equation cos(theta) + cos(3theta) = 0 for 0 ≤ theta < 2π.",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]",
       {"[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.597787]",
        "[1.047197, 1.832595, 2.617993, 4.18879, 4.974188, 5.759586]"}},
      {"Solve the cosine equation $\\cos(\\theta) + \\cos(3\\theta) = 0$ for $0 \\leq \\theta < 2\\pi$.",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]",
       {"[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.597787]",
        "[1.047197, 1.832595, 2.617993, 4.18879, 4.974188, 5.759586]"}},
      {"Solve the trigonometric equation cos(theta) + cos(3theta) = 0 where 0 ≤ theta < 2π.",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]",
       {"[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.597787]",
        "[1.047197, 1.832595, 2.617993, 4.18879, 4.974188, 5.759586]"}},
      {"What are the solutions of \\(\\cos 2\\theta + \\cos 6\\theta = 0\\) when \\(0 \\leq \\theta < 2\\pi\\)?",
       "[0.392699, 0.785398, 1.178097, 1.963495, 2.356194, 2.748894, 3.534292, 3.926991, 4.31969, 5.105088, 5.497787,"
       " 5.890486]",
       {"[0.392699, 0.785398, 1.178097, 1.963495, 2.356194, 2.748894, 3.534292, 3.926991, 4.31969, 5.105088, 5.497787,"
        " 5.990486]",
        "[0.654498, 1.047197, 1.439896, 2.225294, 2.617993, 3.010693, 3.796091, 4.18879, 4.581489, 5.366887,"
        " 5.759586, 6.152285]"}},
      {"What are all the solutions to cos(theta) + cos(3theta) = 0 with 0 ≤ theta < 2π?",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]",
       {"[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.597787]",
        "[1.047197, 1.832595, 2.617993, 4.18879, 4.974188, 5.759586]"}},
      {"whats all the solutions of cos(theta) + cos(3theta) = 0 for 0 ≤ theta < 2π",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]",
       {"[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.597787]",
        "[1.047197, 1.832595, 2.617993, 4.18879, 4.974188, 5.759586]"}},
      {"Solve: cos(theta) + cos(3theta) = 0 (0 ≤ theta < 2π).",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]",
       {"[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.597787]",
        "[1.047197, 1.832595, 2.617993, 4.18879, 4.974188, 5.759586]"}},
      {"Solve cos(theta) + cos(5theta) = 0, where 0 ≤ theta < 2π. Give your answers in radians.",
       "[0.523599, 0.785398, 1.570796, 2.356194, 2.617994, 3.665191, 3.926991, 4.712389, 5.497787, 5.759587]",
       {"[0.523599, 0.785398, 1.570796, 2.356194, 2.617994, 3.665191, 3.926991, 4.712389, 5.497787, 5.859587]",
        "[0.785398, 1.047197, 1.832595, 2.617993, 2.879793, 3.92699, 4.18879, 4.974188, 5.759586, 6.021386]"}},
      {"Determine all solutions of cos(3theta) + cos(theta) = 0 in the interval 0 ≤ theta < 2π.",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]",
       {"[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.597787]",
        "[1.047197, 1.832595, 2.617993, 4.18879, 4.974188, 5.759586]"}},
      {"Find every solution of cos(theta) + cos(3theta) = 0 in 0 ≤ theta < 2π.",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]",
       {"[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.597787]",
        "[1.047197, 1.832595, 2.617993, 4.18879, 4.974188, 5.759586]"}},
      {"Give all solutions of cos(theta) + cos(3theta) = 0 that lie in 0 ≤ theta < 2π.",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]",
       {"[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.597787]",
        "[1.047197, 1.832595, 2.617993, 4.18879, 4.974188, 5.759586]"}},
      {"Find all solutions to cos(theta) + cos(3theta) = 0 for theta in 0 ≤ theta < 2π.",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]",
       {"[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.597787]",
        "[1.047197, 1.832595, 2.617993, 4.18879, 4.974188, 5.759586]"}},
      {"Find the solutions of cos(theta) + cos(3theta) = 0 in 0 ≤ theta < 2π, in radians.",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]",
       {"[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.597787]",
        "[1.047197, 1.832595, 2.617993, 4.18879, 4.974188, 5.759586]"}},
      {"Solve cos(theta) + cos(3theta) = 0. Give all solutions in 0 ≤ theta < 2π.",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]",
       {"[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.597787]",
        "[1.047197, 1.832595, 2.617993, 4.18879, 4.974188, 5.759586]"}},
      {"Solve cos(theta) + cos(3theta) = 0 (0 ≤ theta < 2π) and give the answers in radians.",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]",
       {"[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.597787]",
        "[1.047197, 1.832595, 2.617993, 4.18879, 4.974188, 5.759586]"}},
      {"Solve cos theta + cos 3theta = 0 for 0 ≤ theta < 2π.",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]",
       {"[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.597787]",
        "[1.047197, 1.832595, 2.617993, 4.18879, 4.974188, 5.759586]"}},
      {"Solve [tex]\\cos(4\\theta) + \\cos(6\\theta) = 0[/tex] for [tex]0 \\leq \\theta < 2\\pi[/tex]. pls help",
       "[0.314159, 0.942478, 1.570796, 2.199115, 2.827433, 3.455752, 4.08407, 4.712389, 5.340708, 5.969026]",
       {"[0.314159, 0.942478, 1.570796, 2.199115, 2.827433, 3.455752, 4.08407, 4.712389, 5.340708, 6.069026]",
        "[0.575958, 1.204277, 1.832595, 2.460914, 3.089232, 3.717551, 4.345869, 4.974188, 5.602507, 6.230825]"}},
  });
}

// Here the bounds are read before there is an equation to attach them to, so a reader that looked
// for the interval only after "= 0" would find none. The 2 and 4 rows show one family swallowing
// the other: odd multiples of π/6 give six roots, and those of π/2 are already among them. "make
// ... = 0 true?" has a twin in the withdrawal test that ends in "false?", so the last word of the
// question matters as well.
TEST(TrigCosSumRootsWordings, DecidesWithTheIntervalBeforeItsEquation) {
  // The angles asked for on the interval, then the equation they satisfy;
  // or the interval set first.
  expect_decided({
      {"Find every angle theta with 0 ≤ theta < 2π that satisfies cos(2theta) + cos(4theta) = 0.",
       "[0.523599, 1.570796, 2.617994, 3.665191, 4.712389, 5.759587]",
       {"[0.523599, 1.570796, 2.617994, 3.665191, 4.712389, 5.859587]",
        "[0.785398, 1.832595, 2.879793, 3.92699, 4.974188, 6.021386]"}},
      {"Solve for theta in the interval 0 ≤ theta < 2π: cos(3theta) + cos(theta) = 0. Decimal answers are fine.",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]",
       {"[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.597787]",
        "[1.047197, 1.832595, 2.617993, 4.18879, 4.974188, 5.759586]"}},
      {"On $0 \\leq \\theta < 2\\pi$, find all solutions of $\\cos 3\\theta + \\cos 5\\theta = 0$.",
       "[0.392699, 1.178097, 1.570796, 1.963495, 2.748894, 3.534292, 4.31969, 4.712389, 5.105088, 5.890486]",
       {"[0.392699, 1.178097, 1.570796, 1.963495, 2.748894, 3.534292, 4.31969, 4.712389, 5.105088, 5.990486]",
        "[0.654498, 1.439896, 1.832595, 2.225294, 3.010693, 3.796091, 4.581489, 4.974188, 5.366887, 6.152285]"}},
      {"On the interval 0 ≤ theta < 2π, solve cos(2theta) + cos(4theta) = 0.",
       "[0.523599, 1.570796, 2.617994, 3.665191, 4.712389, 5.759587]",
       {"[0.523599, 1.570796, 2.617994, 3.665191, 4.712389, 5.859587]",
        "[0.785398, 1.832595, 2.879793, 3.92699, 4.974188, 6.021386]"}},
      {"For 0 ≤ theta < 2π, solve cos(theta) + cos(2theta) = 0.",
       "[1.047198, 3.141593, 5.235988]", {"[1.047198, 3.141593, 5.335988]", "[1.308997, 3.403392, 5.497787]"}},
      {"Find all solutions in the interval 0 ≤ theta < 2π of cos(theta) + cos(3theta) = 0.",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]",
       {"[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.597787]",
        "[1.047197, 1.832595, 2.617993, 4.18879, 4.974188, 5.759586]"}},
      {"Find each theta, 0 ≤ theta < 2π, for which cos(theta) + cos(3theta) = 0.",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]",
       {"[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.597787]",
        "[1.047197, 1.832595, 2.617993, 4.18879, 4.974188, 5.759586]"}},
      {"Find all values of theta in 0 ≤ theta < 2π such that cos(2theta) + cos(4theta) = 0.",
       "[0.523599, 1.570796, 2.617994, 3.665191, 4.712389, 5.759587]",
       {"[0.523599, 1.570796, 2.617994, 3.665191, 4.712389, 5.859587]",
        "[0.785398, 1.832595, 2.879793, 3.92699, 4.974188, 6.021386]"}},
      {"Find all real numbers theta in 0 ≤ theta < 2π such that cos(3theta) + cos(theta) = 0.\nAnswer: [ANS]",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]",
       {"[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.597787]",
        "[1.047197, 1.832595, 2.617993, 4.18879, 4.974188, 5.759586]"}},
      {"Which values of theta in 0 ≤ theta < 2π make cos(theta) + cos(3theta) = 0 true?",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]",
       {"[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.597787]",
        "[1.047197, 1.832595, 2.617993, 4.18879, 4.974188, 5.759586]"}},
      {"Determine all theta with 0 ≤ theta < 2π such that cos(theta) + cos(3theta) = 0.",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]",
       {"[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.597787]",
        "[1.047197, 1.832595, 2.617993, 4.18879, 4.974188, 5.759586]"}},
      {"Solve for all theta in 0 ≤ theta < 2π: cos(theta) + cos(3theta) = 0.",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]",
       {"[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.597787]",
        "[1.047197, 1.832595, 2.617993, 4.18879, 4.974188, 5.759586]"}},
  });
}

// The task word comes last, so nothing before the equation announces a problem. In the 1 and 5 row
// the families do not overlap: six odd multiples of π/6 and four of π/4 make ten roots. Its
// shifted wrong list lands on true roots in four places, such as 0.523599 moving to 0.785398, so
// it must be rejected as a whole list and not because each entry is wrong.
TEST(TrigCosSumRootsWordings, DecidesWithTheStatementBeforeTheTask) {
  // The equation and its interval stated, then "Solve."
  expect_decided({
      {"$$\\cos(\\theta) + \\cos(5\\theta) = 0, \\quad 0 \\leq \\theta < 2\\pi$$ Solve.",
       "[0.523599, 0.785398, 1.570796, 2.356194, 2.617994, 3.665191, 3.926991, 4.712389, 5.497787, 5.759587]",
       {"[0.523599, 0.785398, 1.570796, 2.356194, 2.617994, 3.665191, 3.926991, 4.712389, 5.497787, 5.859587]",
        "[0.785398, 1.047197, 1.832595, 2.617993, 2.879793, 3.92699, 4.18879, 4.974188, 5.759586, 6.021386]"}},
      {"cos(theta) + cos(3theta) = 0 for 0 ≤ theta < 2π. Solve.",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]",
       {"[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.597787]",
        "[1.047197, 1.832595, 2.617993, 4.18879, 4.974188, 5.759586]"}},
  });
}

// None of these additions alters the solution set, so the verdict has to stay as it would be
// without them. The 1 and 4 row has five odd multiples of π/5 and three of π/3 with π in common,
// hence seven roots. Numbers outside the equation, as in "Question 4 of 6", must not be taken for
// multiples of theta. "List the solutions in increasing order" is harmless, whereas "list only the
// solutions less than π" appears in the withdrawal test, so an instruction to list cannot be
// skipped unread.
TEST(TrigCosSumRootsWordings, DecidesWithTheMethodTheOrderOrTheWayToAnswerNamed) {
  // A sum-to-product identity or the product named as the method, the
  // order of the list, a polite request, and how to enter the solutions.
  expect_decided({
      {"Use a sum-to-product identity to solve cos(theta) + cos(3theta) = 0, 0 ≤ theta < 2π.",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]",
       {"[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.597787]",
        "[1.047197, 1.832595, 2.617993, 4.18879, 4.974188, 5.759586]"}},
      {"Use the sum-to-product formula to solve cos(4theta) + cos(2theta) = 0 on the interval 0 ≤ theta < 2π.",
       "[0.523599, 1.570796, 2.617994, 3.665191, 4.712389, 5.759587]",
       {"[0.523599, 1.570796, 2.617994, 3.665191, 4.712389, 5.859587]",
        "[0.785398, 1.832595, 2.879793, 3.92699, 4.974188, 6.021386]"}},
      {"By writing the left side as a product, solve cos(theta) + cos(3theta) = 0 for 0 ≤ theta < 2π.",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]",
       {"[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.597787]",
        "[1.047197, 1.832595, 2.617993, 4.18879, 4.974188, 5.759586]"}},
      {"Solve cos(theta) + cos(3theta) = 0 for 0 ≤ theta < 2π by writing the left side as a product.",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]",
       {"[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.597787]",
        "[1.047197, 1.832595, 2.617993, 4.18879, 4.974188, 5.759586]"}},
      {"Solve cos(2theta) + cos(4theta) = 0 for 0 ≤ theta < 2π, and list the solutions from smallest to largest.",
       "[0.523599, 1.570796, 2.617994, 3.665191, 4.712389, 5.759587]",
       {"[0.523599, 1.570796, 2.617994, 3.665191, 4.712389, 5.859587]",
        "[0.785398, 1.832595, 2.879793, 3.92699, 4.974188, 6.021386]"}},
      {"Find all theta with 0 ≤ theta < 2π for which cos(theta) + cos(4theta) = 0. List the solutions in increasing "
       "order.",
       "[0.628319, 1.047198, 1.884956, 3.141593, 4.39823, 5.235988, 5.654867]",
       {"[0.628319, 1.047198, 1.884956, 3.141593, 4.39823, 5.235988, 5.754867]",
        "[0.890118, 1.308997, 2.146755, 3.403392, 4.660029, 5.497787, 5.916666]"}},
      {"Solve cos(theta) + cos(3theta) = 0 on the interval 0 ≤ theta < 2π, showing your method.",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]",
       {"[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.597787]",
        "[1.047197, 1.832595, 2.617993, 4.18879, 4.974188, 5.759586]"}},
      {"Would you mind helping me solve cos(theta) + cos(3theta) = 0 for 0 ≤ theta < 2π?",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]",
       {"[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.597787]",
        "[1.047197, 1.832595, 2.617993, 4.18879, 4.974188, 5.759586]"}},
      {"Would you be so kind as to find every theta with 0 ≤ theta < 2π for which cos(3theta) + cos(theta) = 0?",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]",
       {"[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.597787]",
        "[1.047197, 1.832595, 2.617993, 4.18879, 4.974188, 5.759586]"}},
      {"Question 4 of 6\nSolve cos(theta) + cos(3theta) = 0 for 0 ≤ theta < 2π.\nEnter all solutions separated by "
       "commas.",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]",
       {"[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.597787]",
        "[1.047197, 1.832595, 2.617993, 4.18879, 4.974188, 5.759586]"}},
  });
}

// The wrappers carry digits and brackets of their own, such as "Q17)", "[2 mks]" and "[Total: 3]",
// which must change neither the equation nor the interval. The bracketed hint can be ignored, but
// that is no licence to drop text around a problem: in the withdrawal test, a note on the back of
// a card and a small-print correction each replace a multiple of theta. A change that makes the
// check skip more surrounding text should be tried against both tests.
TEST(TrigCosSumRootsWordings, DecidesAmongTheTextAroundTheProblem) {
  // Headings, labels, marks, greetings, sign-offs and markup around the
  // problem.
  expect_decided({
      {"CHECKPOINT\nFind every angle theta with 0 ≤ theta < 2π that satisfies cos(2theta) + cos(4theta) = 0. (Hint: a "
       "quick sketch helps.)",
       "[0.523599, 1.570796, 2.617994, 3.665191, 4.712389, 5.759587]",
       {"[0.523599, 1.570796, 2.617994, 3.665191, 4.712389, 5.859587]",
        "[0.785398, 1.832595, 2.879793, 3.92699, 4.974188, 6.021386]"}},
      {"SECTION B\nAnswer all questions in this section.\n\n$$\\cos(\\theta) + \\cos(5\\theta) = 0, \\quad 0 \\leq "
       "\\theta < 2\\pi$$ Solve.\n\n[Total: 3]",
       "[0.523599, 0.785398, 1.570796, 2.356194, 2.617994, 3.665191, 3.926991, 4.712389, 5.497787, 5.759587]",
       {"[0.523599, 0.785398, 1.570796, 2.356194, 2.617994, 3.665191, 3.926991, 4.712389, 5.497787, 5.859587]",
        "[0.785398, 1.047197, 1.832595, 2.617993, 2.879793, 3.92699, 4.18879, 4.974188, 5.759586, 6.021386]"}},
      {"Dear tutor,\n\n$$\\cos(4\\theta) + \\cos(2\\theta) = 0, \\quad 0 \\leq \\theta < 2\\pi$$ Solve.\n\nWarm "
       "wishes,\nNadia",
       "[0.523599, 1.570796, 2.617994, 3.665191, 4.712389, 5.759587]",
       {"[0.523599, 1.570796, 2.617994, 3.665191, 4.712389, 5.859587]",
        "[0.785398, 1.832595, 2.879793, 3.92699, 4.974188, 6.021386]"}},
      {"Q17) Solve for theta in the interval 0 ≤ theta < 2π: cos(5theta) + cos(theta) = 0. Decimal answers are fine. "
       "[2 mks]",
       "[0.523599, 0.785398, 1.570796, 2.356194, 2.617994, 3.665191, 3.926991, 4.712389, 5.497787, 5.759587]",
       {"[0.523599, 0.785398, 1.570796, 2.356194, 2.617994, 3.665191, 3.926991, 4.712389, 5.497787, 5.859587]",
        "[0.785398, 1.047197, 1.832595, 2.617993, 2.879793, 3.92699, 4.18879, 4.974188, 5.759586, 6.021386]"}},
      {"\\begin{exercise}\nFind every angle theta with 0 ≤ theta < 2π that satisfies cos(4theta) + cos(6theta) = "
       "0.\n\\end{exercise}",
       "[0.314159, 0.942478, 1.570796, 2.199115, 2.827433, 3.455752, 4.08407, 4.712389, 5.340708, 5.969026]",
       {"[0.314159, 0.942478, 1.570796, 2.199115, 2.827433, 3.455752, 4.08407, 4.712389, 5.340708, 6.069026]",
        "[0.575958, 1.204277, 1.832595, 2.460914, 3.089232, 3.717551, 4.345869, 4.974188, 5.602507, 6.230825]"}},
  });
}

// Many rows pair with a decided wording, so loosening the reader for one test can break this one.
// Some put the change after a complete problem: the card note turns 6theta into 7theta, and a
// check that stopped at the first full statement would pass the list for 3 and 6. With the bound
// lowered to π, only the first three of the six roots for 1 and 3 remain, so the full list is too
// long. Requests for degrees or exact values keep the equation but not the form of the answer. The
// last row writes \le where the LaTeX rows above use \leq, and also expects "none".
TEST(TrigCosSumRootsWordings, WithdrawsOnAWordThatChangesTheAnswer) {
  // Another sign, right-hand side, coefficient, interval or condition;
  // another thing asked (a count, one solution, a sum); another unit or form.
  expect_withdrawn({
      {"Solve $\\cos(3\\theta) - \\cos(5\\theta) = 0$ for $0 \\leq \\theta < 2\\pi$.",
       "[0.392699, 1.178097, 1.570796, 1.963495, 2.748894, 3.534292, 4.31969, 4.712389, 5.105088, 5.890486]"},
      {"Find all theta in 0 ≤ theta < 2π with cos(2theta) - cos(4theta) = 0.",
       "[0.523599, 1.570796, 2.617994, 3.665191, 4.712389, 5.759587]"},
      {"Find all theta in 0 ≤ theta < 2π with cos(theta) + cos(3theta) = 0.5.",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]"},
      {"$$2\\cos(2\\theta) + \\cos(4\\theta) = 0, \\quad 0 \\leq \\theta < 2\\pi$$",
       "[0.523599, 1.570796, 2.617994, 3.665191, 4.712389, 5.759587]"},
      {"Prompt → What are the solutions of \\(\\cos 3\\theta + \\cos 6\\theta = 0\\) when \\(0 \\leq \\theta < "
       "2\\pi\\)?\nTap to reveal\n[back of card, written in] The second cosine has 7theta inside, not 6theta.",
       "[0.349066, 1.047198, 1.745329, 2.443461, 3.141593, 3.839724, 4.537856, 5.235988, 5.934119]"},
      {"> **Question.** Find every angle theta with 0 ≤ theta < 2π that satisfies cos(theta) + cos(5theta) = "
       "0.\n<p><small>Correction: The second cosine has 6theta inside, not 5theta.</small></p>",
       "[0.523599, 0.785398, 1.570796, 2.356194, 2.617994, 3.665191, 3.926991, 4.712389, 5.497787, 5.759587]"},
      {"i keep getting the wrong roots for cos(theta) + cos(3theta) = 0 on 0 ≤ theta < π, can someone solve it",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]"},
      {"Find every angle theta with 0 ≤ theta < 2π that satisfies cos(2theta) + cos(4theta) = 0 and also theta < π.",
       "[0.523599, 1.570796, 2.617994, 3.665191, 4.712389, 5.759587]"},
      {"Solve cos(theta) + cos(3theta) = 0 for 0 ≤ theta < 2π and list only the solutions less than π.",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]"},
      {"Find all theta in 0 ≤ theta < 2π with cos(2theta) + cos(4theta) = 0, leaving out π/2 and 3π/2.",
       "[0.523599, 1.570796, 2.617994, 3.665191, 4.712389, 5.759587]"},
      {"Which values of theta in 0 ≤ theta < 2π make cos(theta) + cos(3theta) = 0 false?",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]"},
      {"How do I find the number of solutions of cos(theta) + cos(3theta) = 0 for 0 ≤ theta < 2π?",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]"},
      {"whats the number of solutions of cos(theta) + cos(3theta) = 0 for 0 ≤ theta < 2π",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]"},
      {"how many solutions does cos(2theta) + cos(4theta) = 0 have with 0 ≤ theta < 2π",
       "[0.523599, 1.570796, 2.617994, 3.665191, 4.712389, 5.759587]"},
      {"My teacher wrote cos(theta) + cos(3theta) = 0 on the board and asked us to count the solutions for 0 ≤ theta "
       "< 2π.", "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]"},
      {"Find a solution of cos(theta) + cos(3theta) = 0 in the interval 0 ≤ theta < 2π.",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]"},
      {"Solve cos(theta) + cos(3theta) = 0 for 0 ≤ theta < 2π, and give the sum of the solutions.",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]"},
      {"Dear Prof. Ito,\n\nFor 0 ≤ theta < 2π, what are the solutions of cos(2theta) + cos(4theta) = 0 added "
       "together?\n\nRegards,\nAnna", "[0.523599, 1.570796, 2.617994, 3.665191, 4.712389, 5.759587]"},
      {"Prompt → Solve cos(2theta) + cos(4theta) = 0 for 0 ≤ theta < 2π and give sin(theta) for each solution.\nTap "
       "to reveal", "[0.523599, 1.570796, 2.617994, 3.665191, 4.712389, 5.759587]"},
      {"Find all theta in 0 ≤ theta < 2π with cos(2theta) + cos(4theta) = 0. The answer key lists only π/6, π/2 and "
       "5π/6 - which solutions did it miss?", "[0.523599, 1.570796, 2.617994, 3.665191, 4.712389, 5.759587]"},
      {"Find all theta in 0 ≤ theta < 2π with cos(2theta) + cos(4theta) = 0. Give the solutions in degrees.",
       "[0.523599, 1.570796, 2.617994, 3.665191, 4.712389, 5.759587]"},
      {"Solve cos(theta) + cos(3theta) = 0 for 0 ≤ theta < 2π. Separate your answers with commas and give them in "
       "degrees.", "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]"},
      {"What values of theta in 0 ≤ theta < 2π satisfy cos(theta) + cos(3theta) = 0? Give them as exact values in "
       "radians.", "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]"},
      {"Solve $\\cos(\\theta) + \\cos(3\\theta) = 0$ for $0 \\le \\theta < 2\\pi$.",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]"},
  });
}

}  // namespace
}  // namespace pellrun::orchestrator
