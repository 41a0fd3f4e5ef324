// Parsing JSON text into a value: strict grammar, UTF-8 checked, at most 127
// nested levels, later duplicate keys replacing earlier ones, and messages of
// the form "{} at line {} column {}".
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "json/value.h"

namespace pellrun::json {

// Arrays and objects nest at most this deep; the outermost counts as level 1.
inline constexpr std::size_t kMaxNestingDepth = 127;

struct ParseError {
  std::string text;    // the bare error text, e.g. "trailing characters"
  std::size_t line = 1;    // counted from 1
  std::size_t column = 0;  // bytes of the line read up to and including the bad byte
  // "{text} at line {line} column {column}"
  std::string message() const;
};

// Who wrote a text's decimals (its numbers with a fraction or an exponent).
enum class DecimalText : std::uint8_t {
  // A person or a model, whose digits are the number meant.
  AsMeant,
  // A program from its doubles (Python's json.dumps of a float): a
  // decimal's digits are only its double's writing, and the double is the
  // number. Such a writer writes an integer's digits, which are meant.
  WrittenFromDoubles,
};

// A number literal that its double does not hold (an integer outside both
// integer ranges, 0.1) reads as a literal double: the double nearest to it,
// with its literal (see LiteralDouble). A decimal written from a double
// reads as that double alone.
std::expected<Value, ParseError> parse(std::string_view text, DecimalText decimals = DecimalText::AsMeant);
// A compact text written with its list of literal doubles (write_compact),
// read back with them: its other doubles are plain ones, whatever their
// text (a double made in code has no literal, and its text is none).
std::expected<Value, ParseError> parse(std::string_view text, std::span<const LiteralDoubleAt> literal_doubles);

}  // namespace pellrun::json
