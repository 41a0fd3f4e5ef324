// The algebra checks: the tightest upper bound of a compound inequality, the
// slope through two symbolic points, and the line through a table of x and y
// values. See generic_decision.h for what every check promises.
#pragma once

#include <optional>
#include <string_view>

#include "orchestrator/verification/generic_decision.h"

namespace pellrun::orchestrator {

inline constexpr std::string_view kCompoundUpperBoundCheck = "generic.compound_upper_bound_inequality";
inline constexpr std::string_view kSymbolicTwoPointSlopeCheck = "generic.symbolic_two_point_slope";
inline constexpr std::string_view kLinearTableEquationCheck = "generic.linear_table_equation";

// At least two bounds "x <= m" (written \leq, ≤ or <=): the candidate interval
// string containing infinity ("(-infinity, 4]", "(-∞, 4]") must end at the
// smallest. Bounds with a decimal point are read with it.
std::optional<LayerDecision> check_compound_upper_bound_inequality(const PublicProblem& problem,
                                                                   const core::ValidatedJson& candidate);

// Not applicable when "slope of the line" occurs twice. Otherwise:
// The first two parenthesised points whose coordinates are linear in a, h and
// x and differ only in h: the candidate must be (y2-y1)/(x2-x1). The rejected
// summary names the correct value.
std::optional<LayerDecision> check_symbolic_two_point_slope(const PublicProblem& problem,
                                                            const core::ValidatedJson& candidate);

// The problem's numbers paired as (x, y) rows on one line y = m x + b: some
// candidate string must be that line ("y=2x+3", "2x+3", "Y= 3 + 2x").
std::optional<LayerDecision> check_linear_table_equation(const PublicProblem& problem,
                                                         const core::ValidatedJson& candidate);

}  // namespace pellrun::orchestrator
