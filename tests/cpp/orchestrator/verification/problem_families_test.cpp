#include "orchestrator/verification/problem_families.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace pellrun::orchestrator {
namespace {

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

// A family's wordings, what each decides and what each leaves to the model
// verifier, are tabled in family_wordings/<family>_test.cpp; the frame they
// share in problem_frame_test.cpp.

}  // namespace
}  // namespace pellrun::orchestrator
