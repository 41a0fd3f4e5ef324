#include "orchestrator/verification/linear_form.h"

#include "core/text.h"
#include "orchestrator/verification/arithmetic_text.h"
#include "orchestrator/verification/closeness.h"
#include "orchestrator/verification/decimal_text.h"

namespace pellrun::orchestrator {
namespace {

LinearForm scaled(const LinearForm& f, const NumericValue& k) noexcept {
  return {f.constant * k, f.a * k, f.h * k, f.x * k};
}

LinearForm negated(const LinearForm& f) noexcept { return {-f.constant, -f.a, -f.h, -f.x}; }

LinearForm sum(const LinearForm& l, const LinearForm& r) noexcept {
  return {l.constant + r.constant, l.a + r.a, l.h + r.h, l.x + r.x};
}

bool exactly_zero(const NumericValue& v) noexcept { return v.exact && v.exact->is_zero(); }

// A side taken as constant because its variable coefficients are
// approximately zero may still have some that are not exactly zero ("1e-10x"
// written out); what it scales is then no exact value, only a double.
LinearForm scaled_by_constant_side(const LinearForm& f, const LinearForm& side,
                                        const NumericValue& k) noexcept {
  LinearForm result = scaled(f, k);
  if (!exactly_zero(side.a) || !exactly_zero(side.h) || !exactly_zero(side.x)) {
    for (NumericValue* component : {&result.constant, &result.a, &result.h, &result.x}) component->exact.reset();
  }
  return result;
}

// A product stays linear only when one side is constant; the left side is
// tested first, so two constants give the right side scaled by the left.
std::optional<LinearForm> product(const LinearForm& l, const LinearForm& r) noexcept {
  if (l.is_constant()) return scaled_by_constant_side(r, l, l.constant);
  if (r.is_constant()) return scaled_by_constant_side(l, r, r.constant);
  return std::nullopt;
}

// The divisor must be constant; a finite divisor must not be approximately
// zero, while a non-finite one proceeds (1/inf is 0, 1/nan is nan).
std::optional<LinearForm> quotient(const LinearForm& l, const LinearForm& r) noexcept {
  if (!r.is_constant()) return std::nullopt;
  if (is_approximately_zero(r.constant)) return std::nullopt;
  return scaled_by_constant_side(l, r, NumericValue::integer(1) / r.constant);
}

bool at_end(const ExpressionCursor& cursor) noexcept { return cursor.position >= cursor.text.size(); }

// Whether the next byte can begin a factor of an implicit product.
bool starts_factor(char c) noexcept { return c == '(' || c == '.' || is_ascii_digit(c) || is_ascii_letter(c); }

// Tracks one open parenthesis for the nesting limit.
class NestingGuard {
 public:
  explicit NestingGuard(ExpressionCursor& cursor) noexcept : cursor_(cursor) { ++cursor_.depth; }
  ~NestingGuard() { --cursor_.depth; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;

  bool within_limit() const noexcept { return cursor_.depth <= kMaxLinearFormNesting; }

 private:
  ExpressionCursor& cursor_;
};

std::optional<LinearForm> parse_primary_expression(ExpressionCursor& cursor) noexcept;

std::optional<LinearForm> parse_multiplicative_expression(ExpressionCursor& cursor) noexcept {
  std::optional<LinearForm> result = parse_primary_expression(cursor);
  if (!result) return std::nullopt;
  for (;;) {
    skip_whitespace(cursor);
    bool divide = false;
    if (consume_char(cursor, '*')) {
      divide = false;
    } else if (consume_char(cursor, '/')) {
      divide = true;
    } else if (at_end(cursor) || !starts_factor(cursor.text[cursor.position])) {
      return result;
    }
    const std::optional<LinearForm> factor = parse_primary_expression(cursor);
    if (!factor) return std::nullopt;
    result = divide ? quotient(*result, *factor) : product(*result, *factor);
    if (!result) return std::nullopt;
  }
}

std::optional<LinearForm> parse_primary_expression(ExpressionCursor& cursor) noexcept {
  // Signs are read in a loop rather than by recursion: each '-' flips the
  // sign bit of all four components once more, so "- -x" is x and "-(x)" is
  // {-0, -0, -0, -1}; signs that write "\u00b1" or a dash ("+-3a", "--x")
  // are not read (sign_may_stand).
  const std::size_t signs_from = cursor.position;
  char last_sign = '\0';
  bool negate = false;
  for (;;) {
    skip_whitespace(cursor);
    const std::size_t at = cursor.position;
    if (at_end(cursor) || (cursor.text[at] != '+' && cursor.text[at] != '-')) break;
    if (!sign_may_stand(cursor.text, at, signs_from, last_sign)) return std::nullopt;
    last_sign = cursor.text[at];
    negate = negate != (cursor.text[at] == '-');
    ++cursor.position;
  }
  const NumericValue zero = NumericValue::integer(0);
  const NumericValue one = NumericValue::integer(1);
  std::optional<LinearForm> result;
  if (consume_char(cursor, '(')) {
    NestingGuard guard(cursor);
    if (!guard.within_limit()) return std::nullopt;
    result = parse_additive_expression(cursor);
    if (!result || !consume_char(cursor, ')')) return std::nullopt;
  } else {
    skip_whitespace(cursor);
    const std::size_t start = cursor.position;
    std::size_t end = start;
    std::size_t points = 0;
    while (end < cursor.text.size() && (is_ascii_digit(cursor.text[end]) || cursor.text[end] == '.')) {
      if (cursor.text[end] == '.') ++points;
      ++end;
    }
    if (points > 1) return std::nullopt;
    if (std::optional<NumericValue> value =
            end > start ? read_decimal(cursor.text.substr(start, end - start)) : std::nullopt) {
      result = LinearForm{std::move(*value), zero, zero, zero};
      cursor.position = end;
    } else {
      // An empty run or a lone point: the character after the run must be one
      // of the three variables (so ".x" reads as x).
      if (end >= cursor.text.size() || !is_ascii_letter(cursor.text[end])) return std::nullopt;
      const char letter = ascii_lower_char(cursor.text[end]);
      cursor.position = end + 1;
      if (letter == 'a') {
        result = LinearForm{zero, one, zero, zero};
      } else if (letter == 'h') {
        result = LinearForm{zero, zero, one, zero};
      } else if (letter == 'x') {
        result = LinearForm{zero, zero, zero, one};
      } else {
        return std::nullopt;
      }
    }
  }
  return negate ? negated(*result) : *result;
}

}  // namespace

std::optional<LinearForm> parse_additive_expression(ExpressionCursor& cursor) noexcept {
  std::optional<LinearForm> result = parse_multiplicative_expression(cursor);
  if (!result) return std::nullopt;
  for (;;) {
    if (consume_char(cursor, '+')) {
      const std::optional<LinearForm> term = parse_multiplicative_expression(cursor);
      if (!term) return std::nullopt;
      *result = sum(*result, *term);
    } else if (consume_char(cursor, '-')) {
      const std::optional<LinearForm> term = parse_multiplicative_expression(cursor);
      if (!term) return std::nullopt;
      *result = difference(*result, *term);
    } else {
      return result;
    }
  }
}

bool LinearForm::is_constant() const noexcept {
  return is_approximately_zero(a) && is_approximately_zero(h) && is_approximately_zero(x);
}

LinearForm difference(const LinearForm& l, const LinearForm& r) noexcept {
  return {l.constant - r.constant, l.a - r.a, l.h - r.h, l.x - r.x};
}

void skip_whitespace(ExpressionCursor& cursor) noexcept {
  while (!at_end(cursor)) {
    const std::size_t n = core::white_space_prefix_length(cursor.text.substr(cursor.position));
    if (n == 0) return;
    cursor.position += n;
  }
}

bool consume_char(ExpressionCursor& cursor, char expected) noexcept {
  skip_whitespace(cursor);
  if (at_end(cursor) || cursor.text[cursor.position] != expected) return false;
  ++cursor.position;
  return true;
}

std::optional<LinearForm> parse_complete_linear_form(std::string_view text) noexcept {
  ExpressionCursor cursor(text);
  std::optional<LinearForm> form = parse_additive_expression(cursor);
  if (!form) return std::nullopt;
  skip_whitespace(cursor);
  if (cursor.position != text.size()) return std::nullopt;
  return form;
}

}  // namespace pellrun::orchestrator
