// The checks on formulas displayed in the problem: a system of linear
// equations whose solution the candidate must satisfy, and the structural
// formula forms of structural_formula.h whose derived answer the candidate
// must match. See generic_decision.h for what every check promises.
#pragma once

#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "orchestrator/verification/generic_decision.h"
#include "orchestrator/verification/letter_equation.h"
#include "orchestrator/verification/numeric_value.h"

namespace pellrun::orchestrator {

inline constexpr std::string_view kLinearSystemSolutionCheck = "generic.linear_system_solution";
inline constexpr std::string_view kPublicStructuralFormulaCheck = "generic.public_structural_formula";

// A displayed system holds no more equations than this for its exact
// solution to be sought; a longer one makes the system check not apply
// (it is no displayed exercise, and the elimination grows with every row).
inline constexpr std::size_t kMaxExactSystemEquations = 64;

// Not applicable when the problem holds two \begin{array}. Otherwise:
// The displayed system (the body of the first \begin{array}, else the whole
// text) with at least two equations, solved whole over every letter of its
// equations (exactly, or by enclosures where a coefficient is a power known
// only so): it decides only where that solution surely exists and is unique
// (a dependent or inconsistent system leaves the check out, and so does one
// whose enclosures leave that open). The values asked for are two or more
// unknowns (the letters before the "[ANS]" blanks or the names asked for,
// else every unknown): substituting the candidate's values for them, and the
// solution's for any other unknown, must leave every residual within 1e-8,
// computed exactly where the coefficients and values are exact (in doubles
// the right solution of a system with large constants may leave whole
// units), and no value may be a whole unit or more off the solution
// (judge_within_unit: a value that reaches the check as a double past 2^53,
// or a system nearly singular, may leave a small residual a whole unit off
// the solution). A candidate that
// offers more values than variables, or disagreeing ones, is rejected. Where
// a value or coefficient is a power known only by its enclosure and the
// enclosures leave the outcome open, the check does not apply. A letter right
// after a number is a variable where the blanks name it, or name none and it
// writes no exponent ("3k+2m=11" with k and m); elsewhere a side with a
// number that the letter may continue ("x+y=156k" with x and y, "2e+3")
// makes the check not apply.
std::optional<LayerDecision> check_linear_system_solution(const PublicProblem& problem,
                                                          const core::ValidatedJson& candidate);

// The structural answer of the problem (structural_formula_answer): the
// candidate must match it, read part by part in the writings of each part
// (judge_structural_candidate; the check does not apply where that is
// Undecided).
std::optional<LayerDecision> check_public_structural_formula(const PublicProblem& problem,
                                                             const core::ValidatedJson& candidate);

}  // namespace pellrun::orchestrator
