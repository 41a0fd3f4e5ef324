// How the deterministic checks compare numbers: an expected integer that
// exact arithmetic produced admits only itself; every other expected value is
// compared by relative closeness with a floor of one (or a check's own
// bound), which absorbs floating rounding and written decimals such as
// 0.333333333 for 1/3. Also the test for a value that is approximately zero.
#pragma once

#include <algorithm>
#include <cmath>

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

// The one rule by which a check compares a candidate number with its
// expected value. When the expected value is an exact integer, the candidate
// must be exactly that integer: read exactly (14, "14", 14.0 and "28/2" are
// 14; 14.00000001, 5000000001 for 5000000000 and a number only floating
// arithmetic produced are not). Otherwise `close(candidate, expected)` on the
// doubles decides. An expected value whose exact arithmetic went past the
// bound of exact numbers matches nothing: no guess is made about it.
template <class Close>
bool matches_expected(const NumericValue& candidate, const NumericValue& expected, Close close) {
  if (expected.too_large) return false;
  if (expected.is_exact_integer()) return candidate.exact && *candidate.exact == *expected.exact;
  return close(candidate.approx, expected.approx);
}

// The same with closeness at `tolerance`.
inline bool matches_expected(const NumericValue& candidate, const NumericValue& expected,
                             double tolerance = kDefaultCloseness) {
  return matches_expected(candidate, expected, [tolerance](double c, double e) { return is_close(c, e, tolerance); });
}

}  // namespace pellrun::orchestrator
