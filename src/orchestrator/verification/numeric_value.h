// A number computed several ways at once: the double the checks have always
// computed, the exact rational while every step of the computation is exact,
// and, once a step is not (an irrational power), an enclosure sure to hold
// the value. The checks judge a candidate against an expected value by the
// exact number where there is one and by the enclosure otherwise
// (judge_match in closeness.h), never by a double that drifted.
//
// Values are independent; safe on any thread.
#pragma once

#include <cstdint>
#include <optional>

#include "orchestrator/verification/enclosure.h"
#include "orchestrator/verification/exact_number.h"

namespace pellrun::orchestrator {

// `approx` is what double arithmetic gives, step for step as the checks
// computed it before exact numbers joined it. `exact` is the exact rational
// while every step was exact. Otherwise `bounds`, when present, holds the
// value: it is kept from the first step that is not exact (an irrational
// power) on, or from a double that stands for whatever rounds to it. Once
// a step goes past the bound of exact numbers, `too_large` stays set and
// nothing but the double remains: no check decides on it. A value with none
// of the three is a double taken as the number it denotes (its binary value).
// A step whose result may be undefined for some value in an operand's
// enclosure (dividing by an enclosure that holds zero) makes `approx` NaN,
// which every caller refuses.
struct NumericValue {
  double approx = 0.0;
  std::optional<ExactNumber> exact;
  std::optional<Enclosure> bounds;
  bool too_large = false;

  // A double, taken as the number it denotes, with no exact side.
  static NumericValue approximate(double value) noexcept;
  // An exact rational and the double that stands for it.
  static NumericValue exactly(ExactNumber value, double approx) noexcept;
  // An integer, exact on both sides when it fits a double's 53 bits.
  static NumericValue integer(std::int64_t value) noexcept;
  // A finite double read exactly (as a JSON number is): its exact side is the
  // double's binary value. An infinity or NaN stays approximate.
  static NumericValue of_double(double value) noexcept;
  // A finite double that stands for every integer that rounds to it (a JSON
  // double of 2^53 or more in magnitude, which may have been written with
  // digits it does not hold): enclosed between the first and the last of
  // them (integers_rounding_to), so a check decides on it only where all of
  // them give the same outcome. A double that no integer rounds to decides
  // nothing (as one past the bound); an infinity or NaN stays approximate.
  static NumericValue rounding_to(double value) noexcept;
  // A value known by its double at best, past the bound of exact numbers:
  // no check decides on it.
  static NumericValue past_the_bound(double approx) noexcept;

  // The double that best stands for the value: the exact side's (within a
  // unit in the last place) or the enclosure's when there is one, since
  // double arithmetic may have drifted from it (10^20 + 1 - 10^20 is 0 in
  // doubles), else `approx`.
  double best_double() const noexcept {
    return exact ? exact->to_double() : bounds ? bounds->to_double() : approx;
  }
  // What the value is known to be: the exact number, the enclosure, or a
  // finite double's binary value; none when it is too large or not finite.
  std::optional<Enclosure> enclosure() const noexcept;
};

// Each operation computes the double as plain double arithmetic does and the
// exact side, or failing that the enclosure, as described above. Dividing by
// a zero leaves the exact side empty (the double is then infinite or NaN, and
// every caller refuses it).
NumericValue operator+(const NumericValue& a, const NumericValue& b) noexcept;
NumericValue operator-(const NumericValue& a, const NumericValue& b) noexcept;
NumericValue operator*(const NumericValue& a, const NumericValue& b) noexcept;
NumericValue operator/(const NumericValue& a, const NumericValue& b) noexcept;
NumericValue operator-(const NumericValue& a) noexcept;
// std::pow on the doubles; ExactNumber::power on the exact sides (4^0.5 is
// exactly 2); Enclosure::power where the power is irrational (2^0.5).
NumericValue power(const NumericValue& base, const NumericValue& exponent) noexcept;

// The same value: exactly equal when both sides are exact, equal enclosures
// when both are enclosed, else equal doubles.
bool same_value(const NumericValue& a, const NumericValue& b) noexcept;
// What stands for two values taken as the same (same_value) when either may
// be: `a`, unless either is enclosed, then a value enclosing both, so that a
// decision on it holds for each ("1e30" given again as the exact
// "1000000000000000000000000000866" may be another number), or either is past
// the bound, then a value past the bound too.
NumericValue either_of(const NumericValue& a, const NumericValue& b) noexcept;

}  // namespace pellrun::orchestrator
