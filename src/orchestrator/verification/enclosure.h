// An enclosure: an interval [lower, upper] of exact numbers sure to hold a
// value that no exact number holds (an irrational power, and what is computed
// from it). The deterministic checks decide on such a value only when every
// number in its enclosure gives the same outcome (judge_match in
// closeness.h); otherwise the candidate is left to the model verifier.
//
// Every step rounds its endpoints outward to kEnclosureBits significant bits,
// so an enclosure stays a few hundred bytes however long the computation, and
// widens by about 2^-kEnclosureBits of its magnitude per step. A step that
// cannot keep a bound (a divisor whose enclosure holds zero, a base that may
// be negative under a fractional exponent) fails with NotExact; one whose
// endpoints pass the bound of exact numbers with TooLarge. Values are
// independent; safe on any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>

#include "orchestrator/verification/exact_number.h"

namespace pellrun::orchestrator {

// Endpoints keep this many significant bits: a value below 10^40 is then
// bounded within a hundred-millionth of a unit, so whether a candidate is a
// whole unit or more off is decided wherever the texts' digits could matter.
inline constexpr std::size_t kEnclosureBits = 192;

// libm's pow is faithful (within one unit in the last place) on the
// platforms this is built for; a power bounded through doubles (an exponent
// whose denominator passes kMaxRootDegree, or one known only by its own
// enclosure) is widened by this many units in the last place on each side.
inline constexpr int kPowUlpSlack = 4;

class Enclosure {
 public:
  // The one number `value`.
  explicit Enclosure(ExactNumber value) noexcept;
  // [lower, upper]; lower must not exceed upper.
  Enclosure(ExactNumber lower, ExactNumber upper) noexcept;

  const ExactNumber& lower() const noexcept { return lower_; }
  const ExactNumber& upper() const noexcept { return upper_; }
  bool is_point() const noexcept { return lower_ == upper_; }
  // Whether zero lies in the enclosure.
  bool holds_zero() const noexcept;
  // The smallest and the largest magnitude of its numbers.
  ExactNumber smallest_magnitude() const noexcept;
  ExactNumber largest_magnitude() const noexcept;
  // A double within the enclosure's width of every number in it.
  double to_double() const noexcept;

  std::expected<Enclosure, ExactFailure> plus(const Enclosure& other) const noexcept;
  std::expected<Enclosure, ExactFailure> minus(const Enclosure& other) const noexcept;
  std::expected<Enclosure, ExactFailure> times(const Enclosure& other) const noexcept;
  // NotExact when the divisor's enclosure holds zero.
  std::expected<Enclosure, ExactFailure> divided_by(const Enclosure& other) const noexcept;
  Enclosure negated() const noexcept;
  // Every power of a number in this enclosure to an exponent in `exponent`.
  // Exact endpoints for an exact exponent p/q with q up to kMaxRootDegree
  // (the point itself when the power is rational); through libm's pow
  // otherwise (kPowUlpSlack). NotExact where the power is undefined for some
  // number in the enclosures (a base that may be negative under a
  // fractional exponent, or zero under one that may be negative) or beyond
  // the doubles.
  std::expected<Enclosure, ExactFailure> power(const Enclosure& exponent) const noexcept;

 private:
  // [lower, upper] rounded outward to kEnclosureBits bits (a point stays).
  static std::expected<Enclosure, ExactFailure> outward(ExactNumber lower, ExactNumber upper) noexcept;
  // Every power with an integer exponent.
  std::expected<Enclosure, ExactFailure> integer_power(const ExactNumber& exponent) const noexcept;
  // base^k: exactly where the bound allows, else bounded.
  static std::expected<Enclosure, ExactFailure> point_power(const ExactNumber& base, std::uint64_t k) noexcept;
  // Every power through libm's pow at the corners of both enclosures.
  std::expected<Enclosure, ExactFailure> power_through_doubles(const Enclosure& exponent) const noexcept;

  ExactNumber lower_;
  ExactNumber upper_;
};

}  // namespace pellrun::orchestrator
