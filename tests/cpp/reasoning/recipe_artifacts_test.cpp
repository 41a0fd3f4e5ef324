/*
 * Checks that artifact kinds expand into the set of names that may refer to them.
 */
#include "reasoning/analysis/recipe_artifacts.h"

#include <gtest/gtest.h>

#include <vector>

namespace pellrun::reasoning {
namespace {

using K = RecipeArtifactKind;

TEST(RecipeArtifactsTest, NameSets) {
  EXPECT_TRUE(artifact_reference_names({}).empty());
  const std::vector<K> two{K::Candidate, K::Problem};
  // A kind can bring in more than one name: Candidate adds a singular and a plural, Problem a
  // single name. Repeated kinds add nothing, because the result is a set.
  EXPECT_EQ(artifact_reference_names(two), (std::set<std::string>{"candidate", "candidates", "problem"}));
  const std::vector<K> repeated{K::Observation, K::Observation};
  EXPECT_EQ(artifact_reference_name_views(repeated), (std::set<std::string_view>{"observation", "observations"}));
  const std::vector<K> all{K::Problem,      K::Blueprint, K::Graph,    K::Observation, K::Verification,
                           K::Candidate,    K::Critique,  K::Feedback, K::Explanation};
  // The nine kinds give 15 distinct names.
  EXPECT_EQ(artifact_reference_names(all).size(), 15u);
  EXPECT_EQ(artifact_kind_names(K::Feedback).front(), "feedback");
}

}  // namespace
}  // namespace pellrun::reasoning
