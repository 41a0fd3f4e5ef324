// Text helpers shared by every area: the one definition of white space (the
// Unicode White_Space property), of trimming it, of a blank text, of ASCII
// character classes and of ASCII case folding. Pure and thread-safe.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pellrun::core {

// True for the code points with the Unicode White_Space property:
// U+0009..U+000D, U+0020, U+0085, U+00A0, U+1680, U+2000..U+200A, U+2028,
// U+2029, U+202F, U+205F and U+3000.
bool is_white_space(char32_t code_point) noexcept;

// Length in bytes of the white-space character that starts `text`, or 0 when
// `text` is empty or does not start with one. Malformed UTF-8 is never white
// space.
std::size_t white_space_prefix_length(std::string_view text) noexcept;

// `text` without the white space at both ends. Only well-formed UTF-8
// white-space characters are trimmed; anything else (malformed bytes
// included) stops the trim. The result is a view into `text`.
std::string_view trim_white_space(std::string_view text) noexcept;
// `text` without the bytes of `chars` (ASCII characters) at both ends.
std::string_view trim_chars(std::string_view text, std::string_view chars) noexcept;
// The same at one end only.
std::string_view trim_start_white_space(std::string_view text) noexcept;
std::string_view trim_end_white_space(std::string_view text) noexcept;

// True when `text` is empty after trimming white space at both ends.
bool is_blank(std::string_view text) noexcept;

// Length in bytes of the well-formed UTF-8 character that starts `text`, or
// 0 when `text` is empty or starts with an ill-formed sequence (overlong
// forms, surrogates, values above U+10FFFF and truncated sequences included).
std::size_t utf8_sequence_length(std::string_view text) noexcept;

inline constexpr bool is_ascii_digit(char c) noexcept { return c >= '0' && c <= '9'; }
inline constexpr bool is_ascii_letter(char c) noexcept { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// Word characters: ASCII letters, ASCII digits and "_".
inline constexpr bool is_word_char(char c) noexcept { return is_ascii_letter(c) || is_ascii_digit(c) || c == '_'; }

// Calls `visit(word, start)` with each run of ASCII letters in `text`, in
// order, until a call returns true; whether one did.
template <class Visit>
bool any_letter_run(std::string_view text, Visit&& visit) {
  for (std::size_t i = 0; i < text.size();) {
    if (!is_ascii_letter(text[i])) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < text.size() && is_ascii_letter(text[i])) ++i;
    if (visit(text.substr(start, i - start), start)) return true;
  }
  return false;
}

// `c` lowered when it is one of A-Z; any other byte as it is.
inline constexpr char ascii_lower(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// `text` with the ASCII letters A-Z lowered; every other byte is kept.
std::string ascii_lower(std::string_view text);

// True when the ASCII-lowered `text` contains `lower_needle`, which must
// already be lower case.
bool ascii_lower_contains(std::string_view text, std::string_view lower_needle);

}  // namespace pellrun::core
