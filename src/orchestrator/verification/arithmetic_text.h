// The scalar arithmetic evaluator: a short plain arithmetic text (digits,
// points, blanks, parentheses and + - * / ^) evaluated to one finite number,
// as a double and, where every step is exact, exactly.
//
// Every malformed, unsupported or non-finite input yields none. The text is
// at most kMaxArithmeticTextBytes long after trimming, which also bounds its
// nesting; a depth guard refuses anything deeper than
// kMaxArithmeticNesting all the same. Pure; safe on any thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "orchestrator/verification/numeric_value.h"

namespace pellrun::orchestrator {

// Answers and displayed coefficients are short; longer texts are not plain
// arithmetic worth judging.
inline constexpr std::size_t kMaxArithmeticTextBytes = 128;
// Parenthesised groups and exponents may nest this deep (the byte limit
// already keeps every legal text below it).
inline constexpr std::size_t kMaxArithmeticNesting = 64;

// Trims Unicode white space; the rest must be 1 to 128 bytes of ASCII digits,
// blanks, '(', ')', '*', '+', '-', '.', '/' and '^'. Grammar:
//   sum     = product { (+|-) product }           left-associative
//   product = unary { (*|/) unary }                a zero divisor fails
//   unary   = + unary | - unary | power
//   power   = operand [ ^ unary ]                  right-associative
//   operand = ( sum ) | number
// '^' binds tighter than a sign before it, as in the usual order of
// operations (-2^2 is -4), and an exponent may carry its own sign (2^-1 is
// 0.5); there is no implicit multiplication ("2(3)" and "2 3" fail). A
// non-finite power or final value fails.
//
// The value is computed as a double and, alongside, exactly while every step
// is exact (literals, + - * /, integer powers), so "5000000000 + 3*1" is the
// integer 5000000003 however large the operands. A fractional power leaves the
// value approximate; an exact step past kMaxExactBits makes the text fail
// rather than be judged by its double.
std::optional<NumericValue> evaluate_arithmetic_value(std::string_view text) noexcept;

// Whether the text, trimmed and of any length, has the form that
// evaluate_arithmetic_value reads: its characters, its grammar (signs,
// operators between operands, no implicit multiplication), parentheses that
// close and numbers of at most one point. Nothing is computed, so a text that
// would fail on its values (a zero divisor, an overflow, a step past the
// bound of exact numbers, nesting past kMaxArithmeticNesting) still has the
// form. One pass: linear in the text's length, however long.
bool has_arithmetic_form(std::string_view text) noexcept;

// Whether a sign at `at` of `text` is read as a sign, in a run of signs that
// starts at `signs_from` (right after the operator before it) and whose
// sign before it was `last_sign` ('\0' for the first). Two signs written
// together ("+-3", "10 -- 2") are one mark, "\u00b1" or a dash, and so are a
// plus and a minus in a row with a blank between ("+ -1"): neither is read.
// A minus right after the plus that adds it ("5+-1*1", a step written as it
// is worked) is the sign of what is added, and "3 - -2" reads each sign.
bool sign_may_stand(std::string_view text, std::size_t at, std::size_t signs_from, char last_sign) noexcept;

}  // namespace pellrun::orchestrator
