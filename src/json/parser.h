// Parsing JSON text into a value: strict grammar, UTF-8 checked, at most 127
// nested levels, later duplicate keys replacing earlier ones, and messages of
// the form "{} at line {} column {}".
#pragma once

#include <cstddef>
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

// An integer literal outside both integer ranges reads as a wide integer:
// the double nearest to it, with its literal (see WideInteger).
std::expected<Value, ParseError> parse(std::string_view text);
// A compact text written with its list of wide integers (write_compact),
// read back with them.
std::expected<Value, ParseError> parse(std::string_view text, std::span<const WideIntegerAt> wide_integers);

}  // namespace pellrun::json
