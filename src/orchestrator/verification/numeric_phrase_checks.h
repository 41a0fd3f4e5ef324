// The numeric phrase checks: one or two numbers read next to a fixed phrase,
// one expected value computed by a fixed formula, compared with the
// candidate's numbers. See generic_decision.h for what every check promises.
#pragma once

#include <optional>
#include <string_view>

#include "orchestrator/verification/generic_decision.h"

namespace pellrun::orchestrator {

inline constexpr std::string_view kPublicArithmeticCheck = "generic.public_arithmetic";
inline constexpr std::string_view kRotationRateCheck = "generic.rotation_rate";
inline constexpr std::string_view kPercentHigherBaseValueCheck = "generic.percent_higher_base_value";

// Judges only the question that ends the problem: not applicable when
// anything but white space and answer blanks ("[ANS]") follows the '?' of the
// last "what is" (a quoted question, or one followed by the question asked),
// or when the text after an earlier "what is" begins with plain arithmetic
// too ("What is 2+2 and what is 3+3?"; "What is x? What is 7*6?" still
// applies).
// The text after the last "what is" up to the next '?' (or the end) must
// evaluate as plain arithmetic; the candidate must answer with that one number
// (judge_match: within a relative 1e-9, never a whole unit or more off).
// "What is 2 + 3*4?" accepts 14, "14", 14.0 and 14.00000001; rejects 20, 15
// and [14, 15]. A power is exact where it is rational (4^0.5 is 2); where
// it is not (2^0.5), the value is known by an enclosure, and a candidate
// whose outcome the enclosure leaves open is not judged here.
std::optional<LayerDecision> check_public_arithmetic(const PublicProblem& problem,
                                                     const core::ValidatedJson& candidate);

// "complete revolution", "every", "second" and "180", the first two once
// each (two periods leave open which one is asked about): with N the first
// number after "every", the candidate must answer with two numbers, 360/N
// (degrees per second) and N/2 (seconds for 180 degrees), each by
// judge_match.
std::optional<LayerDecision> check_rotation_rate(const PublicProblem& problem, const core::ValidatedJson& candidate);

// Not applicable when "percent higher than" occurs twice, or with "% higher
// than" beside it: two chained increases leave open which base the problem
// asks for. Otherwise:
// "percent higher than" and "find" with a stated dollar amount P: with r the
// last number before "percent higher than", the candidate must answer with
// the one number P / (1 + r/100) within one hundredth (relatively 1e-9 above
// ten million), and never a whole unit or more off (judge_match).
std::optional<LayerDecision> check_percent_higher_base_value(const PublicProblem& problem,
                                                             const core::ValidatedJson& candidate);

}  // namespace pellrun::orchestrator
