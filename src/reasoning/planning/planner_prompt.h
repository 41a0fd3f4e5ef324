// The first planning prompt and the planner's prompt envelope: a sorted,
// bounded snapshot of the run's capability names and a hard byte limit on the
// rendered prompt. Also the small planner helpers shared by the other
// planning steps. Pure; safe on any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"
#include "reasoning/blueprint/blueprint.h"

namespace pellrun::reasoning {

// The planner's view of the admitted problem.
struct PlannerRequest {
  std::string problem_ref;
  std::string problem;               // exactly as the caller supplied it
  std::string math_signature_prior;  // advisory; "general" when the caller gave none
};

// The prompt envelope failure.
enum class PlannerEnvelopeError : std::uint8_t {
  ProblemExceedsPromptEnvelope,  // "problem exceeds planner prompt envelope"
  EmptyCapabilityEnvelope,       // "planner capability envelope is empty"
};
std::string_view display(PlannerEnvelopeError error) noexcept;

// The limits the solve driver uses.
inline constexpr std::size_t kPlannerPromptMaxBytes = 12000;
inline constexpr std::size_t kPlannerPromptMaxCapabilityNames = 32;

// Non-blank names, unchanged, sorted by bytes, exact duplicates removed.
std::vector<std::string> capability_snapshot(std::span<const std::string> capability_names);

// The planning prompt for `request` with at most `max_capability_names`
// names of the snapshot (a truncation note reports the rest), refused when
// longer than `max_prompt_bytes` bytes.
std::expected<std::string, PlannerEnvelopeError> render_planner_prompt(const PlannerRequest& request,
                                                                       std::span<const std::string> capability_names,
                                                                       std::size_t max_prompt_bytes,
                                                                       std::size_t max_capability_names);

// True when a name equals "pari_gcd", "sympy_solve", "pari_factor" or
// "sympy_simplify" exactly.
bool has_reviewed_exact_helper(std::span<const std::string> capability_names) noexcept;

// The wire label of a domain ("number_theory").
std::string_view math_domain_label(MathDomain domain) noexcept;

// One InvalidMathSignature finding when the plan's math_signature.domain is
// exactly "general" while the problem text classifies into another domain;
// otherwise no finding (an empty list).
Diagnostics check_domain_specificity(const json::Value& blueprint, std::string_view problem);

}  // namespace pellrun::reasoning
