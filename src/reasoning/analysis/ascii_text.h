// Small text helpers of the planner's documents: ASCII-only lower-casing
// (only A to Z change), substring tests on the lower-cased text, and the
// trimming of one end with the Unicode white-space set. Pure.
#pragma once

#include <string>
#include <string_view>

namespace pellrun::reasoning {

// A copy of `text` with A to Z lower-cased; every other byte unchanged.
std::string ascii_lower(std::string_view text);

// True when the ASCII-lower-cased `text` contains `lower_needle` (which must
// already be lower case).
bool ascii_lower_contains(std::string_view text, std::string_view lower_needle);

// `text` without Unicode white space at its end / at its start.
std::string_view trim_end_white_space(std::string_view text) noexcept;
std::string_view trim_start_white_space(std::string_view text) noexcept;

inline bool is_ascii_digit(char c) noexcept { return c >= '0' && c <= '9'; }
inline bool is_ascii_letter(char c) noexcept { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// Word characters: ASCII letters, ASCII digits and "_".
inline bool is_word_char(char c) noexcept { return is_ascii_letter(c) || is_ascii_digit(c) || c == '_'; }

}  // namespace pellrun::reasoning
