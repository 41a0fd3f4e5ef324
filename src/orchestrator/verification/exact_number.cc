#include "orchestrator/verification/exact_number.h"

#include <gmp.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <new>
#include <optional>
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

namespace {

// The number of bits of |z| (1 for zero).
long bit_length(mpz_srcptr z) noexcept { return static_cast<long>(mpz_sizeinbase(z, 2)); }

// q for an exponent p/q that is no integer, when q is at most kMaxRootDegree;
// else none.
std::optional<unsigned long> root_degree(mpq_srcptr exponent) noexcept {
  const mpz_srcptr q = mpq_denref(exponent);
  if (mpz_cmp_ui(q, kMaxRootDegree) > 0) return std::nullopt;
  return mpz_get_ui(q);
}

}  // namespace

std::expected<ExactNumber, ExactFailure> ExactNumber::integer_power(const ExactNumber& exponent) const noexcept {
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

std::expected<ExactNumber, ExactFailure> ExactNumber::fractional_power_base(const ExactNumber& exponent,
                                                                          unsigned long& degree) const noexcept {
  const std::optional<unsigned long> q_degree = root_degree(q(exponent));
  if (!q_degree || sign() < 0) return std::unexpected(ExactFailure::NotExact);
  if (is_zero() && exponent.sign() < 0) return std::unexpected(ExactFailure::NotExact);
  degree = *q_degree;
  ExactNumber p;
  mpz_set(mpq_numref(q(p)), mpq_numref(q(exponent)));
  return integer_power(p);
}

std::optional<ExactNumber> ExactNumber::exact_root(unsigned long degree) const noexcept {
  // The roots of a numerator and denominator in lowest terms are in lowest
  // terms too.
  ExactNumber n;
  if (mpz_root(mpq_numref(q(n)), mpq_numref(q(*this)), degree) == 0 ||
      mpz_root(mpq_denref(q(n)), mpq_denref(q(*this)), degree) == 0) {
    return std::nullopt;
  }
  return n;
}

std::expected<ExactNumber, ExactFailure> ExactNumber::power(const ExactNumber& exponent) const noexcept {
  if (exponent.is_integer()) return integer_power(exponent);
  // this^(p/q) is rational exactly when the q-th roots of the numerator and
  // denominator of this^p are integers. A this^p past the bound may still
  // have a small root: then no exact result is found, and that is all.
  unsigned long degree = 0;
  const std::expected<ExactNumber, ExactFailure> base = fractional_power_base(exponent, degree);
  if (!base) return std::unexpected(ExactFailure::NotExact);
  std::optional<ExactNumber> root = base->exact_root(degree);
  if (!root) return std::unexpected(ExactFailure::NotExact);
  return std::move(*root);
}

std::expected<std::pair<ExactNumber, ExactNumber>, ExactFailure> ExactNumber::power_bounds(
    const ExactNumber& exponent, std::size_t bits) const noexcept {
  using Bounds = std::pair<ExactNumber, ExactNumber>;
  if (exponent.is_integer()) {
    std::expected<ExactNumber, ExactFailure> exact = integer_power(exponent);
    if (!exact) return std::unexpected(exact.error());
    return Bounds(*exact, *exact);
  }
  unsigned long degree = 0;
  const std::expected<ExactNumber, ExactFailure> base = fractional_power_base(exponent, degree);
  if (!base) return std::unexpected(base.error());
  if (std::optional<ExactNumber> root = base->exact_root(degree)) return Bounds(*root, *root);
  const mpz_srcptr num = mpq_numref(q(*base));
  const mpz_srcptr den = mpq_denref(q(*base));
  // With v = (num/den)^(1/k) and e = floor((bits(num) - bits(den)) / k), v
  // lies above 2^(e-1); for s = bits - e, v * 2^s lies above 2^(bits-1). Its
  // k-th power is num * 2^(k*s) / den, so r = floor(root(floor of that)) has
  // r <= v * 2^s < r + 1, and r / 2^s, (r + 1) / 2^s bound v within a
  // relative 2^(1-bits).
  const long k = static_cast<long>(degree);
  const long difference = bit_length(num) - bit_length(den);
  const long e = difference >= 0 ? difference / k : -((-difference + k - 1) / k);
  const long s = static_cast<long>(bits) - e;
  const long shift = k * s;
  mpz_t scaled;
  mpz_init(scaled);
  if (shift >= 0) {
    mpz_mul_2exp(scaled, num, static_cast<unsigned long>(shift));
    mpz_fdiv_q(scaled, scaled, den);
  } else {
    mpz_mul_2exp(scaled, den, static_cast<unsigned long>(-shift));
    mpz_fdiv_q(scaled, num, scaled);
  }
  mpz_root(scaled, scaled, degree);
  ExactNumber lower;
  ExactNumber upper;
  mpz_set(mpq_numref(q(lower)), scaled);
  mpz_add_ui(mpq_numref(q(upper)), scaled, 1);
  mpz_clear(scaled);
  for (ExactNumber* bound : {&lower, &upper}) {
    if (s >= 0) {
      mpq_div_2exp(q(*bound), q(*bound), static_cast<unsigned long>(s));
    } else {
      mpq_mul_2exp(q(*bound), q(*bound), static_cast<unsigned long>(-s));
    }
  }
  std::expected<ExactNumber, ExactFailure> low = bounded(std::move(lower));
  std::expected<ExactNumber, ExactFailure> high = bounded(std::move(upper));
  if (!low || !high) return std::unexpected(ExactFailure::TooLarge);
  return Bounds(std::move(*low), std::move(*high));
}

std::expected<ExactNumber, ExactFailure> ExactNumber::rounded(std::size_t bits, bool up) const noexcept {
  if (is_zero()) return ExactNumber();
  // |this| lies below 2^(d+1), d = bits(num) - bits(den); with s = bits - d - 1
  // the rounded m = this * 2^s has |m| < 2^bits.
  const mpz_srcptr num = mpq_numref(q(*this));
  const mpz_srcptr den = mpq_denref(q(*this));
  const long s = static_cast<long>(bits) - (bit_length(num) - bit_length(den)) - 1;
  ExactNumber n;
  const mpz_ptr m = mpq_numref(q(n));
  const auto divide = up ? mpz_cdiv_q : mpz_fdiv_q;
  if (s >= 0) {
    mpz_mul_2exp(m, num, static_cast<unsigned long>(s));
    divide(m, m, den);
    mpq_div_2exp(q(n), q(n), static_cast<unsigned long>(s));
  } else {
    mpz_t scaled;
    mpz_init(scaled);
    mpz_mul_2exp(scaled, den, static_cast<unsigned long>(-s));
    divide(m, num, scaled);
    mpz_clear(scaled);
    mpq_mul_2exp(q(n), q(n), static_cast<unsigned long>(-s));
  }
  return bounded(std::move(n));
}

std::expected<ExactNumber, ExactFailure> ExactNumber::rounded_down(std::size_t bits) const noexcept {
  return rounded(bits, false);
}

std::expected<ExactNumber, ExactFailure> ExactNumber::rounded_up(std::size_t bits) const noexcept {
  return rounded(bits, true);
}

ExactNumber ExactNumber::negated() const noexcept {
  ExactNumber n;
  mpq_neg(q(n), q(*this));
  return n;
}

ExactNumber ExactNumber::magnitude() const noexcept {
  ExactNumber n;
  mpq_abs(q(n), q(*this));
  return n;
}

int ExactNumber::sign() const noexcept { return mpq_sgn(q(*this)); }

std::optional<std::uint64_t> ExactNumber::to_u64() const noexcept {
  const mpz_srcptr n = mpq_numref(q(*this));
  if (!is_integer() || mpz_sgn(n) < 0 || mpz_sizeinbase(n, 2) > 64) return std::nullopt;
  // Two halves, so a 32-bit unsigned long would do as well.
  mpz_t high;
  mpz_init(high);
  mpz_tdiv_q_2exp(high, n, 32);
  const std::uint64_t value = (static_cast<std::uint64_t>(mpz_get_ui(high)) << 32) | (mpz_get_ui(n) & 0xffffffffu);
  mpz_clear(high);
  return value;
}

bool ExactNumber::is_integer() const noexcept { return mpz_cmp_ui(mpq_denref(q(*this)), 1) == 0; }

bool ExactNumber::is_zero() const noexcept { return mpq_sgn(q(*this)) == 0; }

bool ExactNumber::at_least_one_from(const ExactNumber& other) const noexcept {
  ExactNumber difference;
  mpq_sub(q(difference), q(*this), q(other));  // unbounded: at most twice the bound, once
  return mpz_cmpabs(mpq_numref(q(difference)), mpq_denref(q(difference))) >= 0;
}

double ExactNumber::to_double() const noexcept { return mpq_get_d(q(*this)); }

std::optional<std::pair<double, double>> ExactNumber::double_bounds() const noexcept {
  // Past 2^1025 no finite double is at least the value (and GMP's conversion
  // of such a value is left to the system).
  if (bit_length(mpq_numref(q(*this))) - bit_length(mpq_denref(q(*this))) > 1025) return std::nullopt;
  const double d = to_double();  // rounded toward zero
  const std::optional<ExactNumber> back = from_double(d);
  if (!back) return std::nullopt;
  if (*back == *this) return std::pair(d, d);
  const double away = std::nextafter(d, sign() > 0 ? HUGE_VAL : -HUGE_VAL);
  if (!std::isfinite(away)) return std::nullopt;
  return sign() > 0 ? std::pair(d, away) : std::pair(away, d);
}

std::string ExactNumber::to_string() const {
  // Room for both parts, a sign, the slash and the terminator.
  std::string text(mpz_sizeinbase(mpq_numref(q(*this)), 10) + mpz_sizeinbase(mpq_denref(q(*this)), 10) + 3, '\0');
  mpq_get_str(text.data(), 10, q(*this));
  text.resize(text.find('\0'));
  return text;
}

std::string ExactNumber::to_fixed(std::size_t digits) const {
  // m = round(|this| * 10^digits), ties to even; then the point goes in.
  mpz_t scale, m, remainder;
  mpz_inits(scale, m, remainder, nullptr);
  mpz_ui_pow_ui(scale, 10, digits);
  mpz_mul(m, mpq_numref(q(*this)), scale);
  mpz_abs(m, m);
  mpz_tdiv_qr(m, remainder, m, mpq_denref(q(*this)));
  mpz_mul_2exp(remainder, remainder, 1);
  const int half = mpz_cmp(remainder, mpq_denref(q(*this)));
  if (half > 0 || (half == 0 && mpz_odd_p(m))) mpz_add_ui(m, m, 1);
  std::string text(mpz_sizeinbase(m, 10) + 2, '\0');
  mpz_get_str(text.data(), 10, m);
  text.resize(text.find('\0'));
  mpz_clears(scale, m, remainder, nullptr);
  if (text.size() <= digits) text.insert(0, digits + 1 - text.size(), '0');
  if (digits > 0) text.insert(text.size() - digits, 1, '.');
  if (sign() < 0) text.insert(0, 1, '-');
  return text;
}

bool operator==(const ExactNumber& a, const ExactNumber& b) noexcept { return mpq_equal(q(a), q(b)) != 0; }

bool operator<(const ExactNumber& a, const ExactNumber& b) noexcept { return mpq_cmp(q(a), q(b)) < 0; }

std::optional<std::pair<ExactNumber, ExactNumber>> integers_rounding_to(double value) noexcept {
  const std::optional<ExactNumber> x = ExactNumber::from_double(value);
  if (!x) return std::nullopt;
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  const std::optional<ExactNumber> below = ExactNumber::from_double(std::nextafter(value, -kInfinity));
  const std::optional<ExactNumber> above = ExactNumber::from_double(std::nextafter(value, kInfinity));
  // The halfway points to the neighbours (exact: a double's binary value
  // takes at most 1075 bits on either side of the point).
  ExactNumber low;
  ExactNumber high;
  if (below) {
    mpq_add(q(low), q(*below), q(*x));
    mpq_div_2exp(q(low), q(low), 1);
  }
  if (above) {
    mpq_add(q(high), q(*x), q(*above));
    mpq_div_2exp(q(high), q(high), 1);
  }
  // Next to the largest double the side without a neighbour spans what the
  // other does (numbers up to half a unit past it still round to it).
  if (!below) {
    mpq_mul_2exp(q(low), q(*x), 1);
    mpq_sub(q(low), q(low), q(high));
  }
  if (!above) {
    mpq_mul_2exp(q(high), q(*x), 1);
    mpq_sub(q(high), q(high), q(low));
  }
  // The last bit of a finite double's encoding is the last bit of its
  // significand, subnormals and powers of two alike.
  const bool ties_round_here = (std::bit_cast<std::uint64_t>(value) & 1u) == 0;
  ExactNumber first;
  ExactNumber last;
  const mpz_ptr lo = mpq_numref(q(first));
  const mpz_ptr hi = mpq_numref(q(last));
  mpz_cdiv_q(lo, mpq_numref(q(low)), mpq_denref(q(low)));
  mpz_fdiv_q(hi, mpq_numref(q(high)), mpq_denref(q(high)));
  if (!ties_round_here) {
    if (low.is_integer()) mpz_add_ui(lo, lo, 1);
    if (high.is_integer()) mpz_sub_ui(hi, hi, 1);
  }
  if (mpz_cmp(lo, hi) > 0) return std::nullopt;
  return std::pair(std::move(first), std::move(last));
}

}  // namespace pellrun::orchestrator
