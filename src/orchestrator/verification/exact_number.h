// Exact numbers for the deterministic checks: a bounded rational
// (ExactNumber) and a number computed two ways at once (NumericValue), the
// double the checks have always computed and, beside it, the exact rational
// while every step of the computation is exact.
//
// A double cannot tell 5000000001 from 5000000001.000001, nor, past 2^53, one
// integer from the next; the checks use the exact side to tell a candidate
// that is a whole unit or more off (see matches_expected in closeness.h).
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
  NotExact,  // the result is not a rational the inputs determine (a fractional power)
  TooLarge,  // the result, or a power on the way to it, exceeds kMaxExactBits
};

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
  // This number to an integer power (0^0 is 1, as for doubles). NotExact for a
  // fractional exponent or a zero base with a negative exponent; TooLarge when
  // the result would pass the bound (checked before it is computed).
  std::expected<ExactNumber, ExactFailure> power(const ExactNumber& exponent) const noexcept;
  ExactNumber negated() const noexcept;

  bool is_integer() const noexcept;
  bool is_zero() const noexcept;
  // True when |this - other| >= 1 (computed exactly, whatever the sizes).
  bool at_least_one_from(const ExactNumber& other) const noexcept;
  // A double near the value (rounded toward zero; not always the nearest).
  double to_double() const noexcept;
  // "p" for an integer, "p/q" otherwise, in decimal.
  std::string to_string() const;

  friend bool operator==(const ExactNumber& a, const ExactNumber& b) noexcept;
  // Ordering by value.
  friend bool operator<(const ExactNumber& a, const ExactNumber& b) noexcept;

 private:
  friend struct ExactNumberAccess;  // exact_number.cc's view of the storage as a GMP rational

  // `n` when both its parts are within kMaxExactBits, else TooLarge.
  static std::expected<ExactNumber, ExactFailure> bounded(ExactNumber&& n) noexcept;

  // Room for one GMP rational (two integers, each a pair of ints and a limb
  // pointer), held in place so that a number costs no allocation beyond its
  // limbs. Only exact_number.cc reads it as a rational, and checks there that
  // the layout fits.
  static constexpr std::size_t kRationalBytes = 2 * (2 * sizeof(int) + sizeof(void*));
  alignas(void*) unsigned char rational_[kRationalBytes];
};

// A number computed two ways at once. `approx` is what double arithmetic
// gives, step for step as the checks computed it before exact numbers joined
// it; `exact` is the exact rational while every step was exact. Once a step is
// not exact (a fractional power) the value stays approximate; once a step is
// too large, `too_large` stays set and the exact side is gone for good.
struct NumericValue {
  double approx = 0.0;
  std::optional<ExactNumber> exact;
  bool too_large = false;

  // A double with no exact side (a value only floating arithmetic produced).
  static NumericValue approximate(double value) noexcept;
  // An exact rational and the double that stands for it.
  static NumericValue exactly(ExactNumber value, double approx) noexcept;
  // An integer, exact on both sides when it fits a double's 53 bits.
  static NumericValue integer(std::int64_t value) noexcept;
  // A finite double read exactly (as a JSON number is): its exact side is the
  // double's binary value. An infinity or NaN stays approximate.
  static NumericValue of_double(double value) noexcept;

  // The double that best stands for the value: the exact side's (within a
  // unit in the last place) when there is one, since double arithmetic may
  // have drifted from it (10^20 + 1 - 10^20 is 0 in doubles), else `approx`.
  double best_double() const noexcept { return exact ? exact->to_double() : approx; }
};

// Each operation computes the double as plain double arithmetic does and the
// exact side as described above. Dividing by a zero leaves the exact side
// empty (the double is then infinite or NaN, and every caller refuses it).
NumericValue operator+(const NumericValue& a, const NumericValue& b) noexcept;
NumericValue operator-(const NumericValue& a, const NumericValue& b) noexcept;
NumericValue operator*(const NumericValue& a, const NumericValue& b) noexcept;
NumericValue operator/(const NumericValue& a, const NumericValue& b) noexcept;
NumericValue operator-(const NumericValue& a) noexcept;
// std::pow on the doubles; ExactNumber::power on the exact sides.
NumericValue power(const NumericValue& base, const NumericValue& exponent) noexcept;

// The same value: exactly equal when both sides are exact, else equal
// doubles.
bool same_value(const NumericValue& a, const NumericValue& b) noexcept;

}  // namespace pellrun::orchestrator
