#include "orchestrator/verification/numeric_value.h"

#include <cmath>
#include <expected>
#include <limits>
#include <optional>
#include <utility>

namespace pellrun::orchestrator {

NumericValue NumericValue::approximate(double value) noexcept { return NumericValue{value, std::nullopt, {}, false}; }

NumericValue NumericValue::exactly(ExactNumber value, double approx) noexcept {
  return NumericValue{approx, std::move(value), {}, false};
}

NumericValue NumericValue::integer(std::int64_t value) noexcept {
  return exactly(ExactNumber::from_i64(value), static_cast<double>(value));
}

NumericValue NumericValue::of_double(double value) noexcept {
  NumericValue v = approximate(value);
  v.exact = ExactNumber::from_double(value);
  return v;
}

NumericValue NumericValue::past_the_bound(double approx) noexcept {
  NumericValue v = approximate(approx);
  v.too_large = true;
  return v;
}

NumericValue NumericValue::rounding_to(double value) noexcept {
  NumericValue v = approximate(value);
  if (!std::isfinite(value)) return v;
  std::optional<std::pair<ExactNumber, ExactNumber>> integers = integers_rounding_to(value);
  if (!integers) return past_the_bound(value);
  v.bounds = Enclosure(std::move(integers->first), std::move(integers->second));
  return v;
}

std::optional<Enclosure> NumericValue::enclosure() const noexcept {
  if (too_large) return std::nullopt;
  if (exact) return Enclosure(*exact);
  if (bounds) return bounds;
  if (std::optional<ExactNumber> binary = ExactNumber::from_double(approx)) return Enclosure(std::move(*binary));
  return std::nullopt;
}

namespace {

// One step on both operands: the double as given; the exact result while both
// are exact and the step is; else the enclosure of the result while both are
// known that well and one of them is enclosed or the exact step found no
// rational (an irrational power).
template <class ExactStep, class EnclosureStep>
NumericValue combine(double approx, const NumericValue& a, const NumericValue& b, ExactStep exact_step,
                     EnclosureStep enclosure_step) noexcept {
  NumericValue r = NumericValue::approximate(approx);
  r.too_large = a.too_large || b.too_large;
  if (r.too_large) return r;
  if (a.exact && b.exact) {
    std::expected<ExactNumber, ExactFailure> exact = exact_step(*a.exact, *b.exact);
    if (exact) {
      r.exact = std::move(*exact);
      return r;
    }
    if (exact.error() == ExactFailure::TooLarge) {
      r.too_large = true;
      return r;
    }
  } else if (!a.bounds && !b.bounds) {
    return r;  // a double taken as it is, on one side at least: so is the result
  }
  const std::optional<Enclosure> x = a.enclosure();
  const std::optional<Enclosure> y = b.enclosure();
  if (!x || !y) return r;  // an operand that is not finite: so is the double
  std::expected<Enclosure, ExactFailure> bounds = enclosure_step(*x, *y);
  if (bounds) {
    if (bounds->is_point()) {
      r.exact = bounds->lower();
    } else {
      r.bounds = std::move(*bounds);
    }
  } else if (bounds.error() == ExactFailure::TooLarge) {
    r.too_large = true;
  } else if (std::isfinite(r.approx)) {
    // Undefined for some value the operands may have (a divisor that may be
    // zero): no double stands for that.
    r.approx = std::numeric_limits<double>::quiet_NaN();
  }
  return r;
}

}  // namespace

NumericValue operator+(const NumericValue& a, const NumericValue& b) noexcept {
  return combine(
      a.approx + b.approx, a, b, [](const ExactNumber& x, const ExactNumber& y) { return x.plus(y); },
      [](const Enclosure& x, const Enclosure& y) { return x.plus(y); });
}

NumericValue operator-(const NumericValue& a, const NumericValue& b) noexcept {
  return combine(
      a.approx - b.approx, a, b, [](const ExactNumber& x, const ExactNumber& y) { return x.minus(y); },
      [](const Enclosure& x, const Enclosure& y) { return x.minus(y); });
}

NumericValue operator*(const NumericValue& a, const NumericValue& b) noexcept {
  return combine(
      a.approx * b.approx, a, b, [](const ExactNumber& x, const ExactNumber& y) { return x.times(y); },
      [](const Enclosure& x, const Enclosure& y) { return x.times(y); });
}

NumericValue operator/(const NumericValue& a, const NumericValue& b) noexcept {
  return combine(
      a.approx / b.approx, a, b, [](const ExactNumber& x, const ExactNumber& y) { return x.divided_by(y); },
      [](const Enclosure& x, const Enclosure& y) { return x.divided_by(y); });
}

NumericValue operator-(const NumericValue& a) noexcept {
  NumericValue r = NumericValue::approximate(-a.approx);
  r.too_large = a.too_large;
  if (a.exact) r.exact = a.exact->negated();
  if (a.bounds) r.bounds = a.bounds->negated();
  return r;
}

NumericValue power(const NumericValue& base, const NumericValue& exponent) noexcept {
  return combine(
      std::pow(base.approx, exponent.approx), base, exponent,
      [](const ExactNumber& x, const ExactNumber& y) { return x.power(y); },
      [](const Enclosure& x, const Enclosure& y) { return x.power(y); });
}

bool same_value(const NumericValue& a, const NumericValue& b) noexcept {
  if (a.exact && b.exact) return *a.exact == *b.exact;
  if (a.bounds && b.bounds) return a.bounds->lower() == b.bounds->lower() && a.bounds->upper() == b.bounds->upper();
  return a.approx == b.approx;
}

NumericValue either_of(const NumericValue& a, const NumericValue& b) noexcept {
  if (!a.bounds && !b.bounds && !a.too_large && !b.too_large) return a;
  // None for a value past the bound or known by its double alone: then no
  // check decides on the pair either.
  const std::optional<Enclosure> x = a.enclosure();
  const std::optional<Enclosure> y = b.enclosure();
  if (!x || !y) return NumericValue::past_the_bound(a.approx);
  NumericValue r = NumericValue::approximate(a.approx);
  r.bounds = Enclosure(x->lower() < y->lower() ? x->lower() : y->lower(),
                       x->upper() < y->upper() ? y->upper() : x->upper());
  return r;
}

}  // namespace pellrun::orchestrator
