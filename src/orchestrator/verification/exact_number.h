// Exact numbers for the deterministic checks: a bounded rational
// (ExactNumber), with the few steps that bound a value it cannot hold (a
// fractional power that is irrational) between two of them.
//
// A double cannot tell 5000000001 from 5000000001.000001, nor, past 2^53, one
// integer from the next; the checks use exact numbers to tell a candidate
// that is a whole unit or more off (see judge_match in closeness.h).
//
// Sizes are bounded: a numerator or denominator of more than kMaxExactBits
// bits is never produced; a step that would produce one reports
// ExactFailure::TooLarge instead, and a reader gives up rather than guess.
// Nothing here allocates more than a few hundred bytes per number or reports
// an error through an exception. Values are independent; safe on any thread.
// The arithmetic is GMP's, an implementation detail of exact_number.cc: this
// header does not include it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace pellrun::orchestrator {

// Numerators and denominators are held up to this many bits (616 decimal
// digits): beyond every finite double (below 2^1024) and the denominator of
// the smallest subnormal (2^1074), so every double and every value a short
// text spells within the double range is held exactly, while no input can ask
// for a number whose arithmetic takes more than microseconds.
inline constexpr std::size_t kMaxExactBits = 2048;
// The decimal digits that always fit in kMaxExactBits bits
// (616 * log2(10) < 2047).
inline constexpr std::size_t kMaxExactDigits = 616;

// 2^53: every integer up to here is a double; past it a double is the
// rounding of several integers (and JSON integers beyond 64 bits arrive as
// such doubles).
inline constexpr double kExactIntegerDoubleLimit = 9007199254740992.0;

// Why a step has no exact result.
enum class ExactFailure {
  NotExact,  // the result is not a rational the inputs determine (an irrational power)
  TooLarge,  // the result, or a power on the way to it, exceeds kMaxExactBits
};

// The largest root degree (the denominator of a fractional exponent) that
// power and power_bounds take: the work of a root grows with its degree times
// the bits asked for (about 20 us at 100 and 192 bits, 0.3 ms at 1000), and
// exponents written as 0.5, 1.5, 1/3 or 0.01 need no more. A larger degree
// is NotExact, and callers bound the power otherwise.
inline constexpr unsigned long kMaxRootDegree = 100;

// A rational number in lowest terms whose numerator and denominator each fit
// in kMaxExactBits bits. Copies are deep; a moved-from number is zero.
class ExactNumber {
 public:
  ExactNumber() noexcept;  // zero
  ~ExactNumber();
  ExactNumber(const ExactNumber& other) noexcept;
  ExactNumber(ExactNumber&& other) noexcept;
  ExactNumber& operator=(const ExactNumber& other) noexcept;
  ExactNumber& operator=(ExactNumber&& other) noexcept;

  static ExactNumber from_u64(std::uint64_t value) noexcept;
  static ExactNumber from_i64(std::int64_t value) noexcept;
  // The exact binary value of a finite double (14.0 is 14; 0.1 is
  // 3602879701896397/36028797018963968); none for an infinity or NaN.
  static std::optional<ExactNumber> from_double(double value) noexcept;
  // The value a decimal text denotes, in the grammar of scan_decimal_literal
  // (decimal_text.h: "-12.50", ".5", "1e3"): NotExact when the text is not such a decimal,
  // TooLarge when its digits and exponent go past kMaxExactDigits.
  static std::expected<ExactNumber, ExactFailure> from_decimal(std::string_view text) noexcept;

  std::expected<ExactNumber, ExactFailure> plus(const ExactNumber& other) const noexcept;
  std::expected<ExactNumber, ExactFailure> minus(const ExactNumber& other) const noexcept;
  std::expected<ExactNumber, ExactFailure> times(const ExactNumber& other) const noexcept;
  // NotExact for a zero divisor (there is no value to hold).
  std::expected<ExactNumber, ExactFailure> divided_by(const ExactNumber& other) const noexcept;
  // This number to a rational power p/q (0^0 is 1, as for doubles): exactly
  // whenever the result is rational, that is when the q-th roots of the
  // numerator and denominator of this^p are integers (4^0.5 is 2, 8^(1/3)
  // is 2, 27^(2/3) is 9, (9/4)^0.5 is 3/2, 2^-3 is 1/8). NotExact for an
  // irrational result, a negative base with a fractional exponent (whose
  // double power is NaN), a zero base with a negative exponent, a root
  // degree above kMaxRootDegree, or a fractional exponent whose this^p would
  // pass the bound; TooLarge when an integer power would (checked before it
  // is computed).
  std::expected<ExactNumber, ExactFailure> power(const ExactNumber& exponent) const noexcept;
  // Bounds `lower` <= this^exponent <= `upper` for a fractional exponent p/q
  // (q at most kMaxRootDegree) of a base that is not negative, each within a
  // relative 2^(2 - bits) of the power; both are the power when it is exact.
  // The failures are power's, except that a this^p or a bound past the bound
  // of exact numbers is TooLarge.
  std::expected<std::pair<ExactNumber, ExactNumber>, ExactFailure> power_bounds(const ExactNumber& exponent,
                                                                               std::size_t bits) const noexcept;
  // The number rounded down (toward minus infinity) or up to one of the form
  // m * 2^e with |m| < 2^bits, keeping at least bits - 1 significant bits.
  // TooLarge when 2^-e would pass the bound (a number below 2^-kMaxExactBits).
  std::expected<ExactNumber, ExactFailure> rounded_down(std::size_t bits) const noexcept;
  std::expected<ExactNumber, ExactFailure> rounded_up(std::size_t bits) const noexcept;
  ExactNumber negated() const noexcept;
  ExactNumber magnitude() const noexcept;

  bool is_integer() const noexcept;
  bool is_zero() const noexcept;
  // -1, 0 or 1.
  int sign() const noexcept;
  // The value when it is an integer from 0 to 2^64 - 1.
  std::optional<std::uint64_t> to_u64() const noexcept;
  // True when |this - other| >= 1 (computed exactly, whatever the sizes).
  bool at_least_one_from(const ExactNumber& other) const noexcept;
  // A double near the value (rounded toward zero; not always the nearest).
  double to_double() const noexcept;
  // The largest double at most the value and the smallest at least it (equal
  // when a double holds the value); none when the value lies beyond the
  // largest finite double.
  std::optional<std::pair<double, double>> double_bounds() const noexcept;
  // "p" for an integer, "p/q" otherwise, in decimal.
  std::string to_string() const;
  // Fixed notation with `digits` digits after the point (none and no point
  // for zero digits), rounded to the nearest, ties to even, as std::to_chars
  // writes a double: 2/3 with 3 digits is "0.667", -1/8 with 2 "-0.12".
  std::string to_fixed(std::size_t digits) const;

  friend bool operator==(const ExactNumber& a, const ExactNumber& b) noexcept;
  // Ordering by value.
  friend bool operator<(const ExactNumber& a, const ExactNumber& b) noexcept;

 private:
  friend struct ExactNumberAccess;  // exact_number.cc's view of the storage as a GMP rational

  // `n` when both its parts are within kMaxExactBits, else TooLarge.
  static std::expected<ExactNumber, ExactFailure> bounded(ExactNumber&& n) noexcept;
  // power for an integer exponent.
  std::expected<ExactNumber, ExactFailure> integer_power(const ExactNumber& exponent) const noexcept;
  // For a fractional exponent p/q: this^p, with q in `degree`. NotExact
  // where power is (a negative base, a zero base under a negative exponent,
  // q above kMaxRootDegree); TooLarge when this^p passes the bound.
  std::expected<ExactNumber, ExactFailure> fractional_power_base(const ExactNumber& exponent,
                                                                 unsigned long& degree) const noexcept;
  // The degree-th root when the numerator's and denominator's are integers.
  std::optional<ExactNumber> exact_root(unsigned long degree) const noexcept;
  // rounded_down (up false) or rounded_up (up true).
  std::expected<ExactNumber, ExactFailure> rounded(std::size_t bits, bool up) const noexcept;

  // Room for one GMP rational (two integers, each a pair of ints and a limb
  // pointer), held in place so that a number costs no allocation beyond its
  // limbs. Only exact_number.cc reads it as a rational, and checks there that
  // the layout fits.
  static constexpr std::size_t kRationalBytes = 2 * (2 * sizeof(int) + sizeof(void*));
  alignas(void*) unsigned char rational_[kRationalBytes];
};

// The smallest and the largest integer that round to `value` when read to the
// nearest double, a tie going to the double whose significand is even (as a
// JSON reader reads digits): those within half the gap to each neighbouring
// double, where the gap below a power of two is half the gap above it. A tie
// rounds to `value` only when its significand is even, so the ends of the
// range belong to it only then: 2^53 stands for 2^53 and 2^53 + 1 (not for
// 2^53 - 1, half a gap below it being 2^53 - 1/2), 2^53 + 2 for itself alone,
// 2^53 + 4 for 2^53 + 3 to 2^53 + 5. Next to the largest double the side
// without a neighbour spans what the other does. None for an infinity or NaN,
// or a double that no integer rounds to (0.5).
std::optional<std::pair<ExactNumber, ExactNumber>> integers_rounding_to(double value) noexcept;

}  // namespace pellrun::orchestrator
