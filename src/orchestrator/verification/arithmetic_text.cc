/*
 * Evaluates short arithmetic texts by recursive descent, and separately checks the form of a text
 * without computing anything. Evaluation trims the text, refuses foreign bytes, then runs one
 * parser whose levels call each other from sums down to numbers and share a cursor and a depth
 * count. Any level that fails returns none, and every caller passes that on, so no partial result
 * gets out. The form check is a flat loop with a parenthesis counter instead of recursion, which
 * is why it needs no length limit.
 */
#include "orchestrator/verification/arithmetic_text.h"

#include <cmath>

#include "core/text.h"
#include "orchestrator/verification/decimal_text.h"

namespace pellrun::orchestrator {
namespace {

bool is_arithmetic_char(char c) noexcept {
  switch (c) {
    case ' ':
    case '(':
    case ')':
    case '*':
    case '+':
    case '-':
    case '.':
    case '/':
    case '^':
      return true;
    default:
      return is_ascii_digit(c);
  }
}

// A byte cursor over the trimmed text with the nesting depth of the levels
// that recurse ('(' and '^').
class Evaluator {
 public:
  explicit Evaluator(std::string_view text) noexcept : text_(text) {}

  std::optional<NumericValue> run() noexcept {
    const std::optional<NumericValue> value = eval_sum();
    if (!value) return std::nullopt;
    skip_blanks();
    // Bytes left over mean the grammar stopped early, as "2 3" does after the 2. An exact step
    // that grew too large is refused here, at the end.
    if (pos_ != text_.size() || !std::isfinite(value->approx) || value->too_large) return std::nullopt;
    return value;
  }

 private:
  void skip_blanks() noexcept {
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c != ' ' && c != '\t' && c != '\n' && c != '\f' && c != '\r') return;
      ++pos_;
    }
  }

  // Blanks are skipped even when the character does not match. On a match the cursor stops right
  // after it, which eval_unary relies on to know where a run of signs starts.
  bool accept(char c) noexcept {
    skip_blanks();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }

  // Folding in a loop keeps subtraction left-associative: "10-4-3" becomes 6, then 3.
  std::optional<NumericValue> eval_sum() noexcept {
    std::optional<NumericValue> value = eval_product();
    while (value) {
      if (accept('+')) {
        const std::optional<NumericValue> rhs = eval_product();
        if (!rhs) return std::nullopt;
        *value = *value + *rhs;
      } else if (accept('-')) {
        const std::optional<NumericValue> rhs = eval_product();
        if (!rhs) return std::nullopt;
        *value = *value - *rhs;
      } else {
        break;
      }
    }
    return value;
  }

  // Works left to right like eval_sum, so "12/2*3" is 6, then 18.
  std::optional<NumericValue> eval_product() noexcept {
    std::optional<NumericValue> value = eval_unary();
    while (value) {
      if (accept('*')) {
        const std::optional<NumericValue> rhs = eval_unary();
        if (!rhs) return std::nullopt;
        *value = *value * *rhs;
      } else if (accept('/')) {
        const std::optional<NumericValue> rhs = eval_unary();
        // A zero divisor is refused before dividing, so no infinity or NaN enters the value.
        if (!rhs || rhs->approx == 0.0) return std::nullopt;
        *value = *value / *rhs;
      } else {
        break;
      }
    }
    return value;
  }

  // A sign applies to the power after it, as in the usual order of
  // operations: -3^2 is -(3^2).
  std::optional<NumericValue> eval_unary() noexcept {
    // Signs are read in a loop; only parentheses and powers recurse.
    const std::size_t signs_from = pos_;
    bool negate = false;
    char last_sign = '\0';
    for (;;) {
      skip_blanks();
      if (pos_ >= text_.size() || (text_[pos_] != '+' && text_[pos_] != '-')) break;
      if (!sign_may_stand(text_, pos_, signs_from, last_sign)) return std::nullopt;
      last_sign = text_[pos_];
      // Each minus flips the flag, so "- -3" is 3. It is applied only after eval_power returns,
      // which makes "-3^2" -9.
      negate = negate != (text_[pos_] == '-');
      ++pos_;
    }
    std::optional<NumericValue> value = eval_power();
    if (value && negate) *value = -*value;
    return value;
  }

  // An exponent may carry its own sign (2^-1), and is a power itself, so
  // powers associate to the right (2^3^2 is 2^9).
  std::optional<NumericValue> eval_power() noexcept {
    const std::optional<NumericValue> base = eval_operand();
    if (!base || !accept('^')) return base;
    // Parentheses and exponents share this count. It stays raised on this early return, which is
    // harmless because the failure ends the whole evaluation.
    if (++depth_ > kMaxArithmeticNesting) return std::nullopt;
    const std::optional<NumericValue> exponent = eval_unary();
    --depth_;
    if (!exponent) return std::nullopt;
    // 0^0 has no value.
    if (base->approx == 0.0 && exponent->approx == 0.0) return std::nullopt;
    NumericValue value = power(*base, *exponent);
    // Checked at once and not left to run(), because dividing by an infinity later could give a
    // finite 0 and hide the overflow.
    if (!std::isfinite(value.approx)) return std::nullopt;
    return value;
  }

  std::optional<NumericValue> eval_operand() noexcept {
    if (!accept('(')) return eval_number();
    if (++depth_ > kMaxArithmeticNesting) return std::nullopt;
    const std::optional<NumericValue> value = eval_sum();
    --depth_;
    if (!value || !accept(')')) return std::nullopt;
    return value;
  }

  std::optional<NumericValue> eval_number() noexcept {
    skip_blanks();
    const std::size_t start = pos_;
    std::size_t points = 0;
    while (pos_ < text_.size() && (is_ascii_digit(text_[pos_]) || text_[pos_] == '.')) {
      if (text_[pos_] == '.') ++points;
      ++pos_;
    }
    // The whole run of digits and points is taken first, so "1.2.3" fails as one number instead of
    // being split.
    if (pos_ == start || points > 1) return std::nullopt;
    return read_decimal(text_.substr(start, pos_ - start));
  }

  std::string_view text_;
  // Moves forward only and is never reset, so an Evaluator serves for a single run().
  std::size_t pos_ = 0;
  std::size_t depth_ = 0;
};

}  // namespace

std::optional<NumericValue> evaluate_arithmetic_value(std::string_view text) noexcept {
  const std::string_view trimmed = core::trim_white_space(text);
  if (trimmed.empty() || trimmed.size() > kMaxArithmeticTextBytes) return std::nullopt;
  for (char c : trimmed) {
    if (!is_arithmetic_char(c)) return std::nullopt;
  }
  // The evaluator only views the trimmed text, which outlives this temporary.
  return Evaluator(trimmed).run();
}

bool has_arithmetic_form(std::string_view text) noexcept {
  const std::string_view trimmed = core::trim_white_space(text);
  // The evaluator's grammar as a two-state walk: an operand is wanted (after
  // the start, an operator, a sign or '('), or one has been read.
  bool operand_read = false;
  std::size_t open = 0;
  for (std::size_t i = 0; i < trimmed.size();) {
    const char c = trimmed[i];
    if (c == ' ') {
      ++i;
    } else if (is_ascii_digit(c) || c == '.') {
      if (operand_read) return false;  // "2 3": no implicit multiplication
      std::size_t end = i;
      std::size_t points = 0;
      while (end < trimmed.size() && (is_ascii_digit(trimmed[end]) || trimmed[end] == '.')) {
        points += trimmed[end] == '.' ? 1 : 0;
        ++end;
      }
      // A run made of points alone has as many points as bytes; "2." has two bytes and one point,
      // so it passes.
      if (points > 1 || end - i == points) return false;  // "1.2.3", a lone '.'
      operand_read = true;
      i = end;
    } else if (c == '(') {
      if (operand_read) return false;  // "2(3)"
      ++open;
      ++i;
    } else if (c == ')') {
      // Refuses "()" and a close before its open. The operand state stays set afterwards, so
      // "(2)(3)" fails at the second '('.
      if (!operand_read || open == 0) return false;
      --open;
      ++i;
    } else if (c == '+' || c == '-') {
      operand_read = false;  // an operator after an operand, else a sign
      ++i;
    } else if (c == '*' || c == '/' || c == '^') {
      if (!operand_read) return false;
      operand_read = false;
      ++i;
    } else {
      return false;
    }
  }
  // An empty text or a trailing operator, as in "2+", leaves an operand wanted and fails.
  return operand_read && open == 0;
}

bool sign_may_stand(std::string_view text, std::size_t at, std::size_t signs_from, char last_sign) noexcept {
  // Differing signs in one run are refused even across blanks, as in "+ -1".
  if (last_sign != '\0' && last_sign != text[at]) return false;
  if (at == 0 || (text[at - 1] != '+' && text[at - 1] != '-')) return true;
  // The adjacent sign must lie before the run, making it the operator. In "5+-1" the run starts at
  // 2 and the plus is at 1, so the minus stands; in "--3" both signs belong to the run, so the
  // second is refused.
  return at - 1 < signs_from && text[at - 1] == '+' && text[at] == '-';
}

}  // namespace pellrun::orchestrator
