/*
 * Interval arithmetic on exact endpoints, where each result must hold every value its operands
 * could produce. Sums, products and quotients first find their extreme endpoints exactly, then
 * pass through outward, which rounds the lower one down and the upper one up. Powers take one of
 * three routes: repeated multiplication for an integer exponent, root bounds for one fractional
 * exponent, and doubles for the rest. A step that cannot keep a bound returns its failure instead
 * of an interval.
 */
#include "orchestrator/verification/enclosure.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <utility>

namespace pellrun::orchestrator {
namespace {

// Returns a reference to one of its arguments, so a caller passing temporaries must copy the
// result within the same expression, as smallest_magnitude does.
const ExactNumber& smaller(const ExactNumber& a, const ExactNumber& b) noexcept { return b < a ? b : a; }
const ExactNumber& larger(const ExactNumber& a, const ExactNumber& b) noexcept { return a < b ? b : a; }

// The smallest and the largest of the four exact results of `step` on the
// endpoint pairs.
template <class Step>
std::expected<std::pair<ExactNumber, ExactNumber>, ExactFailure> corners(const Enclosure& a, const Enclosure& b,
                                                                         Step step) noexcept {
  // Corners suffice because a product, or a quotient whose divisor avoids zero, is monotone in
  // each operand while the other is fixed. [-2, 3] times [4, 5] gives -8, -10, 12 and 15, hence
  // [-10, 15].
  std::optional<ExactNumber> low;
  std::optional<ExactNumber> high;
  for (const ExactNumber* x : {&a.lower(), &a.upper()}) {
    for (const ExactNumber* y : {&b.lower(), &b.upper()}) {
      std::expected<ExactNumber, ExactFailure> r = step(*x, *y);
      if (!r) return std::unexpected(r.error());
      if (!low || *r < *low) low = *r;
      if (!high || *high < *r) high = std::move(*r);
    }
  }
  return std::pair(std::move(*low), std::move(*high));
}

// `d` moved `steps` units in the last place toward `direction`.
double ulps_toward(double d, double direction, int steps) noexcept {
  for (int i = 0; i < steps; ++i) d = std::nextafter(d, direction);
  return d;
}

}  // namespace

// lower_ is declared before upper_, so it copies the value before upper_ moves it away.
Enclosure::Enclosure(ExactNumber value) noexcept : lower_(value), upper_(std::move(value)) {}

Enclosure::Enclosure(ExactNumber lower, ExactNumber upper) noexcept
    : lower_(std::move(lower)), upper_(std::move(upper)) {}

bool Enclosure::holds_zero() const noexcept { return lower_.sign() <= 0 && upper_.sign() >= 0; }

ExactNumber Enclosure::smallest_magnitude() const noexcept {
  // [-3, 2] gives 0, where the endpoints alone would give 2.
  if (holds_zero()) return ExactNumber();
  return smaller(lower_.magnitude(), upper_.magnitude());
}

ExactNumber Enclosure::largest_magnitude() const noexcept { return larger(lower_.magnitude(), upper_.magnitude()); }

double Enclosure::to_double() const noexcept {
  if (is_point()) return lower_.to_double();
  const std::expected<ExactNumber, ExactFailure> sum = lower_.plus(upper_);
  // Halving before adding keeps the fallback from overflowing when both endpoints are near the
  // largest double.
  return sum ? sum->to_double() / 2 : lower_.to_double() / 2 + upper_.to_double() / 2;
}

std::expected<Enclosure, ExactFailure> Enclosure::outward(ExactNumber lower, ExactNumber upper) noexcept {
  // A point must skip the rounding, which could widen it and make is_point false, and power would
  // then lose its integer route.
  if (lower == upper) return Enclosure(std::move(lower));
  std::expected<ExactNumber, ExactFailure> low = lower.rounded_down(kEnclosureBits);
  std::expected<ExactNumber, ExactFailure> high = upper.rounded_up(kEnclosureBits);
  if (!low) return std::unexpected(low.error());
  if (!high) return std::unexpected(high.error());
  return Enclosure(std::move(*low), std::move(*high));
}

std::expected<Enclosure, ExactFailure> Enclosure::plus(const Enclosure& other) const noexcept {
  std::expected<ExactNumber, ExactFailure> low = lower_.plus(other.lower_);
  std::expected<ExactNumber, ExactFailure> high = upper_.plus(other.upper_);
  if (!low) return std::unexpected(low.error());
  if (!high) return std::unexpected(high.error());
  return outward(std::move(*low), std::move(*high));
}

std::expected<Enclosure, ExactFailure> Enclosure::minus(const Enclosure& other) const noexcept {
  // The operands count as independent, so [1, 2] minus itself is [-1, 1], not zero.
  return plus(other.negated());
}

std::expected<Enclosure, ExactFailure> Enclosure::times(const Enclosure& other) const noexcept {
  auto bounds = corners(*this, other, [](const ExactNumber& x, const ExactNumber& y) { return x.times(y); });
  if (!bounds) return std::unexpected(bounds.error());
  return outward(std::move(bounds->first), std::move(bounds->second));
}

std::expected<Enclosure, ExactFailure> Enclosure::divided_by(const Enclosure& other) const noexcept {
  // This has to come before corners: 1 divided by the corners of [-1, 1] gives only -1 and 1, yet
  // 1 / 0.5 is already 2.
  if (other.holds_zero()) return std::unexpected(ExactFailure::NotExact);
  auto bounds = corners(*this, other, [](const ExactNumber& x, const ExactNumber& y) { return x.divided_by(y); });
  if (!bounds) return std::unexpected(bounds.error());
  return outward(std::move(bounds->first), std::move(bounds->second));
}

// Negation reverses the order, so the endpoints swap: [2, 5] becomes [-5, -2].
Enclosure Enclosure::negated() const noexcept { return Enclosure(upper_.negated(), lower_.negated()); }

std::expected<Enclosure, ExactFailure> Enclosure::integer_power(const ExactNumber& exponent) const noexcept {
  // Computed as the reciprocal of the positive power: [2, 4] to the -1 is 1 / [2, 4] = [1/4, 1/2].
  if (exponent.sign() < 0) {
    if (holds_zero()) return std::unexpected(ExactFailure::NotExact);
    std::expected<Enclosure, ExactFailure> p = integer_power(exponent.negated());
    if (!p) return p;
    return Enclosure(ExactNumber::from_u64(1)).divided_by(*p);
  }
  const std::optional<std::uint64_t> k = exponent.to_u64();
  if (!k) return std::unexpected(ExactFailure::TooLarge);
  std::expected<Enclosure, ExactFailure> low = point_power(lower_, *k);
  // For a point base this result is complete, even where point_power could only bound it by an
  // interval.
  if (!low || is_point()) return low;
  std::expected<Enclosure, ExactFailure> high = point_power(upper_, *k);
  if (!high) return high;
  // An odd power increases everywhere, an even one away from zero.
  if (*k % 2 == 1 || lower_.sign() >= 0) return Enclosure(low->lower_, high->upper_);
  // An even power decreases below zero, so the endpoints trade places: [-3, -2] squared is [4, 9].
  if (upper_.sign() <= 0) return Enclosure(high->lower_, low->upper_);
  // The base crosses zero, so the minimum is inside and the maximum at either end: [-2, 3] squared
  // is [0, 9].
  return Enclosure(ExactNumber(), larger(low->upper_, high->upper_));
}

std::expected<Enclosure, ExactFailure> Enclosure::point_power(const ExactNumber& base, std::uint64_t k) noexcept {
  std::expected<ExactNumber, ExactFailure> exact = base.power(ExactNumber::from_u64(k));
  if (exact) return Enclosure(std::move(*exact));
  // An endpoint of kEnclosureBits bits passes the bound of exact numbers
  // after a few squarings: square and multiply, rounding outward each time.
  Enclosure result(ExactNumber::from_u64(1));
  // Encloses base to the powers 1, 2, 4 and so on; for k = 5, binary 101, the result takes in the
  // first and third.
  Enclosure square(base);
  for (std::uint64_t rest = k; rest != 0; rest >>= 1) {
    if (rest & 1) {
      std::expected<Enclosure, ExactFailure> next = result.times(square);
      if (!next) return next;
      result = std::move(*next);
    }
    // No squaring after the last bit, since an unneeded one could fail with TooLarge although the
    // result is ready.
    if (rest > 1) {
      std::expected<Enclosure, ExactFailure> next = square.times(square);
      if (!next) return next;
      square = std::move(*next);
    }
  }
  return result;
}

std::expected<Enclosure, ExactFailure> Enclosure::power_through_doubles(const Enclosure& exponent) const noexcept {
  // On a base above zero, x^y = exp(y ln x) is monotone in each of x and y,
  // so its extremes over the two enclosures lie at their corners.
  const std::optional<std::pair<double, double>> base_low = lower_.double_bounds();
  const std::optional<std::pair<double, double>> base_high = upper_.double_bounds();
  const std::optional<std::pair<double, double>> exponent_low = exponent.lower_.double_bounds();
  const std::optional<std::pair<double, double>> exponent_high = exponent.upper_.double_bounds();
  if (!base_low || !base_high || !exponent_low || !exponent_high) return std::unexpected(ExactFailure::NotExact);
  double low = HUGE_VAL;
  double high = -HUGE_VAL;
  for (double x : {base_low->first, base_high->second}) {
    for (double y : {exponent_low->first, exponent_high->second}) {
      const double p = std::pow(x, y);
      // Also catches a tiny base whose lower double is 0 under a negative exponent, where pow
      // gives infinity.
      if (!std::isfinite(p)) return std::unexpected(ExactFailure::NotExact);
      low = std::min(low, p);
      high = std::max(high, p);
    }
  }
  // Powers of a base at least zero are never negative; without the clamp, a low of 0 would step
  // below zero and a later fractional power would refuse the interval.
  low = std::max(0.0, ulps_toward(low, -HUGE_VAL, kPowUlpSlack));
  high = ulps_toward(high, HUGE_VAL, kPowUlpSlack);
  // Widening can step past the largest double, and the conversions below are dereferenced
  // unchecked, so both ends must be finite.
  if (!std::isfinite(high)) return std::unexpected(ExactFailure::NotExact);
  return Enclosure(*ExactNumber::from_double(low), *ExactNumber::from_double(high));
}

std::expected<Enclosure, ExactFailure> Enclosure::power(const Enclosure& exponent) const noexcept {
  // Integer exponents go first because they alone allow a negative base.
  if (exponent.is_point() && exponent.lower_.is_integer()) return integer_power(exponent.lower_);
  // A fractional exponent: every base must be at least zero, and above it
  // when the exponent may be negative or zero.
  if (lower_.sign() < 0) return std::unexpected(ExactFailure::NotExact);
  if (lower_.is_zero() && exponent.lower_.sign() <= 0) return std::unexpected(ExactFailure::NotExact);
  if (exponent.is_point()) {
    const ExactNumber& e = exponent.lower_;
    auto low = lower_.power_bounds(e, kEnclosureBits);
    auto high = is_point() ? low : upper_.power_bounds(e, kEnclosureBits);
    // A failure of either bound is not returned; the doubles below get a try instead.
    if (low && high) {
      // Increasing in the base for a positive exponent, decreasing for a
      // negative one.
      if (e.sign() > 0) return outward(std::move(low->first), std::move(high->second));
      // [4, 9] to the -1/2 takes its lower end from 9 and its upper end from 4, giving about [1/3,
      // 1/2].
      return outward(std::move(high->first), std::move(low->second));
    }
  }
  return power_through_doubles(exponent);
}

}  // namespace pellrun::orchestrator
