#include "orchestrator/verification/exact_number.h"

#include <gmp.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <type_traits>
#include <utility>

#include "orchestrator/verification/decimal_text.h"

namespace pellrun::orchestrator {

// An ExactNumber's storage seen as the GMP rational it holds.
struct ExactNumberAccess {
  using Rational = std::remove_extent_t<mpq_t>;
  static_assert(sizeof(Rational) == ExactNumber::kRationalBytes && alignof(Rational) <= alignof(void*),
                "an ExactNumber's storage must hold a GMP rational");

  // Starts the rational's lifetime in the storage, as zero.
  static void init(ExactNumber& n) noexcept { mpq_init(::new (static_cast<void*>(n.rational_)) Rational); }
  static mpq_ptr q(ExactNumber& n) noexcept { return std::launder(reinterpret_cast<mpq_ptr>(n.rational_)); }
  static mpq_srcptr q(const ExactNumber& n) noexcept {
    return std::launder(reinterpret_cast<mpq_srcptr>(n.rational_));
  }
};

namespace {

mpq_ptr q(ExactNumber& n) noexcept { return ExactNumberAccess::q(n); }
mpq_srcptr q(const ExactNumber& n) noexcept { return ExactNumberAccess::q(n); }

}  // namespace

std::expected<ExactNumber, ExactFailure> ExactNumber::bounded(ExactNumber&& n) noexcept {
  if (mpz_sizeinbase(mpq_numref(q(n)), 2) > kMaxExactBits || mpz_sizeinbase(mpq_denref(q(n)), 2) > kMaxExactBits) {
    return std::unexpected(ExactFailure::TooLarge);
  }
  return std::move(n);
}

ExactNumber::ExactNumber() noexcept { ExactNumberAccess::init(*this); }

ExactNumber::~ExactNumber() { mpq_clear(q(*this)); }

ExactNumber::ExactNumber(const ExactNumber& other) noexcept {
  ExactNumberAccess::init(*this);
  mpq_set(q(*this), q(other));
}

ExactNumber::ExactNumber(ExactNumber&& other) noexcept {
  ExactNumberAccess::init(*this);
  mpq_swap(q(*this), q(other));
}

ExactNumber& ExactNumber::operator=(const ExactNumber& other) noexcept {
  if (this != &other) mpq_set(q(*this), q(other));
  return *this;
}

ExactNumber& ExactNumber::operator=(ExactNumber&& other) noexcept {
  if (this != &other) {
    mpq_swap(q(*this), q(other));
    mpq_set_ui(q(other), 0, 1);
  }
  return *this;
}

ExactNumber ExactNumber::from_u64(std::uint64_t value) noexcept {
  ExactNumber n;
  // Two halves, so a 32-bit unsigned long would do as well.
  mpz_set_ui(mpq_numref(q(n)), static_cast<unsigned long>(value >> 32));
  mpz_mul_2exp(mpq_numref(q(n)), mpq_numref(q(n)), 32);
  mpz_add_ui(mpq_numref(q(n)), mpq_numref(q(n)), static_cast<unsigned long>(value & 0xffffffffu));
  return n;
}

ExactNumber ExactNumber::from_i64(std::int64_t value) noexcept {
  // The magnitude of INT64_MIN is 2^63, which a u64 holds.
  const std::uint64_t magnitude = value < 0 ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
  ExactNumber n = from_u64(magnitude);
  if (value < 0) mpq_neg(q(n), q(n));
  return n;
}

std::optional<ExactNumber> ExactNumber::from_double(double value) noexcept {
  if (!std::isfinite(value)) return std::nullopt;
  ExactNumber n;
  mpq_set_d(q(n), value);  // exact for every finite double
  return n;
}

std::expected<ExactNumber, ExactFailure> ExactNumber::from_decimal(std::string_view text) noexcept {
  const std::optional<DecimalLiteral> lit = scan_decimal_literal(text);
  if (!lit) return std::unexpected(ExactFailure::NotExact);
  const auto& [negative, integer_digits, fraction_digits, exponent] = *lit;

  // value = significant digits * 10^-scale, leading zeros and (for a
  // fraction) trailing zeros dropped first so that neither counts against the
  // bound.
  std::string digits;
  digits.reserve(std::min(integer_digits.size() + fraction_digits.size(), kMaxExactDigits + 1));
  for (std::string_view part : {integer_digits, fraction_digits}) {
    for (char c : part) {
      if (digits.empty() && c == '0') continue;
      digits.push_back(c);
      if (digits.size() > kMaxExactDigits + fraction_digits.size()) return std::unexpected(ExactFailure::TooLarge);
    }
  }
  ExactNumber n;
  if (digits.empty()) return n;
  long long scale = static_cast<long long>(fraction_digits.size()) - exponent;
  while (scale > 0 && digits.back() == '0') {
    digits.pop_back();
    --scale;
  }
  const long long size = static_cast<long long>(digits.size());
  const long long limit = static_cast<long long>(kMaxExactDigits);
  if (size > limit || scale > limit || (scale < 0 && size - scale > limit)) {
    return std::unexpected(ExactFailure::TooLarge);
  }
  mpz_set_str(mpq_numref(q(n)), digits.c_str(), 10);
  mpz_t power;
  mpz_init(power);
  mpz_ui_pow_ui(power, 10, static_cast<unsigned long>(scale < 0 ? -scale : scale));
  if (scale < 0) {
    mpz_mul(mpq_numref(q(n)), mpq_numref(q(n)), power);
  } else {
    mpz_set(mpq_denref(q(n)), power);
  }
  mpz_clear(power);
  mpq_canonicalize(q(n));
  if (negative) mpq_neg(q(n), q(n));
  return bounded(std::move(n));
}

std::expected<ExactNumber, ExactFailure> ExactNumber::plus(const ExactNumber& other) const noexcept {
  ExactNumber n;
  mpq_add(q(n), q(*this), q(other));
  return bounded(std::move(n));
}

std::expected<ExactNumber, ExactFailure> ExactNumber::minus(const ExactNumber& other) const noexcept {
  ExactNumber n;
  mpq_sub(q(n), q(*this), q(other));
  return bounded(std::move(n));
}

std::expected<ExactNumber, ExactFailure> ExactNumber::times(const ExactNumber& other) const noexcept {
  ExactNumber n;
  mpq_mul(q(n), q(*this), q(other));
  return bounded(std::move(n));
}

std::expected<ExactNumber, ExactFailure> ExactNumber::divided_by(const ExactNumber& other) const noexcept {
  if (other.is_zero()) return std::unexpected(ExactFailure::NotExact);
  ExactNumber n;
  mpq_div(q(n), q(*this), q(other));
  return bounded(std::move(n));
}

std::expected<ExactNumber, ExactFailure> ExactNumber::power(const ExactNumber& exponent) const noexcept {
  if (!exponent.is_integer()) return std::unexpected(ExactFailure::NotExact);
  const mpz_srcptr e = mpq_numref(q(exponent));
  ExactNumber n;
  const int exponent_sign = mpz_sgn(e);
  if (exponent_sign == 0) {
    mpq_set_ui(q(n), 1, 1);
    return n;
  }
  if (is_zero()) {
    if (exponent_sign < 0) return std::unexpected(ExactFailure::NotExact);
    return n;
  }
  if (is_integer() && mpz_cmpabs_ui(mpq_numref(q(*this)), 1) == 0) {
    // ±1 to any power, however large the exponent.
    mpq_set_si(q(n), mpz_sgn(mpq_numref(q(*this))) < 0 && mpz_odd_p(e) ? -1 : 1, 1);
    return n;
  }
  // Here |numerator| or the denominator is at least 2, so the result has at
  // least (bits - 1) * |e| bits: refuse before computing when that is over
  // the bound. What passes is at most twice the bound before the last check.
  mpz_t magnitude;
  mpz_init(magnitude);
  mpz_abs(magnitude, e);
  const bool fits = mpz_fits_ulong_p(magnitude) != 0;
  const unsigned long k = fits ? mpz_get_ui(magnitude) : 0;
  mpz_clear(magnitude);
  const std::size_t bits =
      std::max(mpz_sizeinbase(mpq_numref(q(*this)), 2), mpz_sizeinbase(mpq_denref(q(*this)), 2));
  if (!fits || bits - 1 > kMaxExactBits / k) return std::unexpected(ExactFailure::TooLarge);
  mpz_pow_ui(mpq_numref(q(n)), mpq_numref(q(*this)), k);
  mpz_pow_ui(mpq_denref(q(n)), mpq_denref(q(*this)), k);
  if (exponent_sign < 0) {
    mpq_inv(q(n), q(n));  // keeps the sign on the numerator
  }
  mpq_canonicalize(q(n));
  return bounded(std::move(n));
}

ExactNumber ExactNumber::negated() const noexcept {
  ExactNumber n;
  mpq_neg(q(n), q(*this));
  return n;
}

bool ExactNumber::is_integer() const noexcept { return mpz_cmp_ui(mpq_denref(q(*this)), 1) == 0; }

bool ExactNumber::is_zero() const noexcept { return mpq_sgn(q(*this)) == 0; }

bool ExactNumber::at_least_one_from(const ExactNumber& other) const noexcept {
  ExactNumber difference;
  mpq_sub(q(difference), q(*this), q(other));  // unbounded: at most twice the bound, once
  return mpz_cmpabs(mpq_numref(q(difference)), mpq_denref(q(difference))) >= 0;
}

double ExactNumber::to_double() const noexcept { return mpq_get_d(q(*this)); }

std::string ExactNumber::to_string() const {
  // Room for both parts, a sign, the slash and the terminator.
  std::string text(mpz_sizeinbase(mpq_numref(q(*this)), 10) + mpz_sizeinbase(mpq_denref(q(*this)), 10) + 3, '\0');
  mpq_get_str(text.data(), 10, q(*this));
  text.resize(text.find('\0'));
  return text;
}

bool operator==(const ExactNumber& a, const ExactNumber& b) noexcept { return mpq_equal(q(a), q(b)) != 0; }

bool operator<(const ExactNumber& a, const ExactNumber& b) noexcept { return mpq_cmp(q(a), q(b)) < 0; }

NumericValue NumericValue::approximate(double value) noexcept { return NumericValue{value, std::nullopt, false}; }

NumericValue NumericValue::exactly(ExactNumber value, double approx) noexcept {
  return NumericValue{approx, std::move(value), false};
}

NumericValue NumericValue::integer(std::int64_t value) noexcept {
  return exactly(ExactNumber::from_i64(value), static_cast<double>(value));
}

NumericValue NumericValue::of_double(double value) noexcept {
  NumericValue v = approximate(value);
  v.exact = ExactNumber::from_double(value);
  return v;
}

namespace {

template <class Step>
NumericValue combine(double approx, const NumericValue& a, const NumericValue& b, Step step) noexcept {
  NumericValue r = NumericValue::approximate(approx);
  r.too_large = a.too_large || b.too_large;
  if (!r.too_large && a.exact && b.exact) {
    std::expected<ExactNumber, ExactFailure> exact = step(*a.exact, *b.exact);
    if (exact) {
      r.exact = std::move(*exact);
    } else if (exact.error() == ExactFailure::TooLarge) {
      r.too_large = true;
    }
  }
  return r;
}

}  // namespace

NumericValue operator+(const NumericValue& a, const NumericValue& b) noexcept {
  return combine(a.approx + b.approx, a, b, [](const ExactNumber& x, const ExactNumber& y) { return x.plus(y); });
}

NumericValue operator-(const NumericValue& a, const NumericValue& b) noexcept {
  return combine(a.approx - b.approx, a, b, [](const ExactNumber& x, const ExactNumber& y) { return x.minus(y); });
}

NumericValue operator*(const NumericValue& a, const NumericValue& b) noexcept {
  return combine(a.approx * b.approx, a, b, [](const ExactNumber& x, const ExactNumber& y) { return x.times(y); });
}

NumericValue operator/(const NumericValue& a, const NumericValue& b) noexcept {
  return combine(a.approx / b.approx, a, b,
                 [](const ExactNumber& x, const ExactNumber& y) { return x.divided_by(y); });
}

NumericValue operator-(const NumericValue& a) noexcept {
  NumericValue r = NumericValue::approximate(-a.approx);
  r.too_large = a.too_large;
  if (a.exact) r.exact = a.exact->negated();
  return r;
}

NumericValue power(const NumericValue& base, const NumericValue& exponent) noexcept {
  return combine(std::pow(base.approx, exponent.approx), base, exponent,
                 [](const ExactNumber& x, const ExactNumber& y) { return x.power(y); });
}

bool same_value(const NumericValue& a, const NumericValue& b) noexcept {
  if (a.exact && b.exact) return *a.exact == *b.exact;
  return a.approx == b.approx;
}

}  // namespace pellrun::orchestrator
