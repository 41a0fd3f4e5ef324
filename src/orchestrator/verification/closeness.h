// How the deterministic checks compare numbers: by relative closeness with a
// floor of one (or a check's own rule), which absorbs floating rounding and
// written decimals such as 0.333333333 for 1/3, guarded so that no tolerance
// admits a candidate a whole unit or more off; and decided only where the
// values are known well enough to decide. Also the test for a value that is
// approximately zero. The trigonometry checks, which want a few significant
// digits and not units, compare with is_close alone.
#pragma once

#include <algorithm>
#include <cmath>

#include "orchestrator/verification/numeric_value.h"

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

// The same test on a computed value, judged by the double that best stands
// for it (its exact value where it has one): 100000000000000001 -
// 100000000000000000 is 1, not the 0 its doubles cancel to. A value past the
// bound of exact numbers is not known to be zero.
inline bool is_approximately_zero(const NumericValue& v) noexcept {
  return !v.too_large && is_approximately_zero(v.best_double());
}

// A closeness rule: |c - e| <= max(relative * |e|, relative * |c| (when
// `scaled_by_candidate`), absolute). The default is is_close's: a relative
// 1e-9 with a floor of one.
struct Closeness {
  double relative = kDefaultCloseness;
  double absolute = kDefaultCloseness;
  bool scaled_by_candidate = true;

  // The rule on two doubles, computed in doubles; false when either is not
  // finite.
  bool holds(double candidate, double expected) const noexcept;
};

// A relative `tolerance` with a floor of one, as is_close.
constexpr Closeness relative_closeness(double tolerance) noexcept { return Closeness{tolerance, tolerance, true}; }

// What a comparison can say: the candidate matches, it does not, or the
// values are not known well enough to tell (the check then does not apply,
// and the model verifier decides).
enum class Verdict { Match, Mismatch, Undecided };

// Both of two comparisons: Mismatch when either is one (one wrong number
// makes the answer wrong), else Undecided when either is, else Match.
constexpr Verdict both(Verdict a, Verdict b) noexcept {
  if (a == Verdict::Mismatch || b == Verdict::Mismatch) return Verdict::Mismatch;
  if (a == Verdict::Undecided || b == Verdict::Undecided) return Verdict::Undecided;
  return Verdict::Match;
}

// Whether the candidate lies less than one unit from the expected value:
// Match when it surely does, Mismatch when it surely lies one or more away,
// Undecided when their enclosures leave both open or either value went past
// the bound of exact numbers; a value that is not finite is a Mismatch.
// Told exactly for exact values, an integer written past 64 bits among them
// (it reaches the checks with its digits); a double taken as it is counts as
// its binary value. A JSON double of 2^53 or more in magnitude reaches them
// as the enclosure of every integer that rounds to it, so it decides only
// where all of those do: 9007199254740992.0 is neither surely 2^53 nor
// surely a unit off 2^53 + 1, but surely a unit off 2^53 - 1.
Verdict judge_within_unit(const NumericValue& candidate, const NumericValue& expected) noexcept;

// The one rule by which a check compares a candidate number with its
// expected value: `closeness` holds, and the two lie less than one unit apart
// (judge_within_unit). A relative tolerance widens with the magnitude; the
// unit guard keeps it from admitting another integer or a value off by units:
// 5000000001 is not 5000000003, nor 10000000009 the half of 20000000001,
// while 14.00000001 matches 14 and 3.0000000000000004 matches 0.1*30.
// Where both values are points (exact, or doubles taken as they are) the
// closeness is computed on the doubles that best stand for them, as it
// always was, and the verdict is Match or Mismatch. Where either is known
// only by an enclosure (after an irrational power, or a JSON double of 2^53
// or more standing for every integer that rounds to it), the verdict is Match only
// when every pair of values in the enclosures matches, Mismatch only when
// none does, and Undecided otherwise. A value past the bound of exact numbers
// decides nothing; a value that is not finite matches nothing.
Verdict judge_match(const NumericValue& candidate, const NumericValue& expected,
                    const Closeness& closeness = Closeness{}) noexcept;

// Whether judge_match surely finds a match at the relative `tolerance`.
inline bool matches_expected(const NumericValue& candidate, const NumericValue& expected,
                             double tolerance = kDefaultCloseness) noexcept {
  return judge_match(candidate, expected, relative_closeness(tolerance)) == Verdict::Match;
}

}  // namespace pellrun::orchestrator
