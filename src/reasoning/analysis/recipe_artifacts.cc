/*
 * Maps each artifact kind to a slice of one static name table and merges the slices of several
 * kinds into a sorted set without duplicates.
 */
#include "reasoning/analysis/recipe_artifacts.h"

#include <array>

namespace pellrun::reasoning {
namespace {

// Names of one kind must stay adjacent, since kRanges addresses them by index: Observation is kind
// 3, and its range {3, 2} gives "observation" and "observations".
constexpr std::array<std::string_view, 15> kNames{
    "problem",      "blueprint",     "graph",     "observation", "observations",
    "verification", "verifications", "candidate", "candidates",  "critique",
    "critiques",    "feedback",      "feedbacks", "explanation", "explanations",
};

// Per kind: first name index and count, in kind order.
constexpr std::array<std::pair<std::size_t, std::size_t>, 9> kRanges{{
    {0, 1}, {1, 1}, {2, 1}, {3, 2}, {5, 2}, {7, 2}, {9, 2}, {11, 2}, {13, 2},
}};

}  // namespace

std::span<const std::string_view> artifact_kind_names(RecipeArtifactKind kind) noexcept {
  const auto i = static_cast<std::size_t>(kind);
  // A value outside the enumeration has no names and adds nothing to a set.
  if (i >= kRanges.size()) return {};
  return std::span<const std::string_view>(kNames).subspan(kRanges[i].first, kRanges[i].second);
}

std::set<std::string_view> artifact_reference_name_views(std::span<const RecipeArtifactKind> kinds) {
  std::set<std::string_view> out;
  for (RecipeArtifactKind k : kinds) {
    for (auto name : artifact_kind_names(k)) out.insert(name);
  }
  return out;
}

std::set<std::string> artifact_reference_names(std::span<const RecipeArtifactKind> kinds) {
  std::set<std::string> out;
  for (auto name : artifact_reference_name_views(kinds)) out.emplace(name);
  return out;
}

}  // namespace pellrun::reasoning
