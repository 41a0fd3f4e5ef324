// The four reviewed exact helpers ("pari_gcd", "pari_factor", "sympy_solve",
// "sympy_simplify"): which capability names are helpers, when a tool intent
// already calls one with complete arguments, the operation catalogue and
// the helper menu the model chooses from, and a deterministic helper choice
// from the problem text. Pure; thread-safe.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"
#include "reasoning/planning/planner_prompt.h"

namespace pellrun::reasoning {

inline constexpr std::string_view kPariGcd = "pari_gcd";
inline constexpr std::string_view kPariFactor = "pari_factor";
inline constexpr std::string_view kSympySolve = "sympy_solve";
inline constexpr std::string_view kSympySimplify = "sympy_simplify";

// One row of the operation catalogue; JSON members in sorted order:
// "mapped_helper", "meaning", "operation".
struct ExactOperationBranch {
  std::string_view operation;
  std::string_view mapped_helper;
  std::string_view meaning;
  json::Value to_value() const;
};

// One entry of the helper menu; JSON members "choice", "output_needed_next",
// "use_when".
struct ExactHelperMenuEntry {
  std::string choice;
  std::string_view use_when;
  std::string_view output_needed_next;
  json::Value to_value() const;
};

// True when `name` is one of the four helpers exactly (case-sensitive).
bool is_reviewed_exact_helper(std::string_view name) noexcept;

// The names that are helpers, in input order, duplicates kept.
std::vector<std::string> collect_exact_helper_names(std::span<const std::string> capability_names);

// True when the intent calls a helper and its "args" are complete for it.
bool tool_intent_args_complete(const json::Value& tool_intent);
// True when some tool intent of some step is complete.
bool blueprint_has_args_tool_intent(const json::Value& blueprint);

// Catalogue rows (in catalogue order, each at most once) whose helper is given.
std::vector<ExactOperationBranch> collect_exact_operation_catalogue(std::span<const std::string> helpers);
// One menu entry per given name, in order. Unknown names are skipped.
std::vector<ExactHelperMenuEntry> describe_exact_helpers(std::span<const std::string> helpers);

// A helper from the problem text alone (parity count, root sum, equation,
// simplification), gated on the problem being combinatorial or algebraic;
// only ever one of `helpers`.
std::optional<std::string> choose_exact_helper_heuristically(const PlannerRequest& request,
                                                             const json::Value& blueprint,
                                                             std::span<const std::string> helpers);

}  // namespace pellrun::reasoning
