// How the deterministic checks compare numbers: by relative closeness with a
// floor of one (or a check's own bound), which absorbs floating rounding and
// written decimals such as 0.333333333 for 1/3, guarded so that no tolerance
// admits a candidate a whole unit or more off. Also the test for a value that
// is approximately zero. The trigonometry checks, which want a few significant
// digits and not units, compare with is_close alone.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>

#include "orchestrator/verification/exact_number.h"

namespace pellrun::orchestrator {

// The relative tolerance of every comparison unless a check states another.
inline constexpr double kDefaultCloseness = 1e-9;

// True when both values are finite and |c - e| <= t * max(|e|, |c|, 1).
inline bool is_close(double candidate, double expected, double tolerance = kDefaultCloseness) noexcept {
  if (!std::isfinite(candidate) || !std::isfinite(expected)) return false;
  const double scale = std::max({std::fabs(expected), std::fabs(candidate), 1.0});
  return std::fabs(candidate - expected) <= tolerance * scale;
}

// True when `v` is finite and |v| <= 1e-9 (that is, |v| <= 1e-9 * max(|v|, 1)).
inline bool is_approximately_zero(double v) noexcept { return std::isfinite(v) && std::fabs(v) <= kDefaultCloseness; }

// True when the candidate is known to lie one or more away from the expected
// value. Told exactly when the expected value is exact; a candidate that is
// only a double counts as that double's binary value, so an integer written
// past 64 bits, which reaches the checks rounded, matches an exact integer
// only when the rounding is that integer. Told against the expected double's
// binary value when the expected value is a double below 2^53 (by the
// candidate's exact value where it has one, not by its rounding, which may
// lie half a unit further off). A larger double expected value cannot tell,
// and this is false.
inline bool whole_unit_apart(const NumericValue& candidate, const NumericValue& expected) noexcept {
  const auto apart = [&candidate](const ExactNumber& target) {
    if (candidate.exact) return candidate.exact->at_least_one_from(target);
    const std::optional<ExactNumber> binary = ExactNumber::from_double(candidate.approx);
    return !binary || binary->at_least_one_from(target);
  };
  if (expected.exact) return apart(*expected.exact);
  if (!(std::fabs(expected.approx) < kExactIntegerDoubleLimit)) return false;
  return apart(*ExactNumber::from_double(expected.approx));
}

// The one rule by which a check compares a candidate number with its
// expected value: the check's closeness `close(candidate, expected)` on the
// doubles that best stand for both (the exact sides' where known), and never
// a whole unit or more apart (whole_unit_apart). A relative tolerance widens
// with the magnitude; the guard keeps it from admitting another integer or a
// value off by units: 5000000001 is not 5000000003, nor 10000000009 the half
// of 20000000001, while 14.00000001 matches 14 and 3.0000000000000004 matches
// 0.1*30. An expected value whose exact arithmetic went past the bound of
// exact numbers matches nothing: no guess is made about it.
template <class Close>
bool matches_expected(const NumericValue& candidate, const NumericValue& expected, Close close) {
  if (expected.too_large) return false;
  return close(candidate.best_double(), expected.best_double()) && !whole_unit_apart(candidate, expected);
}

// The same with closeness at `tolerance`.
inline bool matches_expected(const NumericValue& candidate, const NumericValue& expected,
                             double tolerance = kDefaultCloseness) {
  return matches_expected(candidate, expected, [tolerance](double c, double e) { return is_close(c, e, tolerance); });
}

}  // namespace pellrun::orchestrator
