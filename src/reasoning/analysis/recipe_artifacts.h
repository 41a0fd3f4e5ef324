// The artifact kinds of strategy recipes and the names that may refer to
// them (singular, and plural for most kinds). Static data; pure functions.
#pragma once

#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>

namespace pellrun::reasoning {

enum class RecipeArtifactKind : std::uint8_t {
  Problem, Blueprint, Graph, Observation, Verification, Candidate, Critique, Feedback, Explanation,
};

// The names of one kind, singular first.
std::span<const std::string_view> artifact_kind_names(RecipeArtifactKind kind) noexcept;

// The sorted set of the names of all given kinds (repeats add nothing).
std::set<std::string> artifact_reference_names(std::span<const RecipeArtifactKind> kinds);
// The same set as views into the static name table.
std::set<std::string_view> artifact_reference_name_views(std::span<const RecipeArtifactKind> kinds);

}  // namespace pellrun::reasoning
