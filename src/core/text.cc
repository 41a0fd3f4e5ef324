#include "core/text.h"

namespace pellrun::core {

namespace {

// Decodes the UTF-8 character at the start of `text`. Returns its length in
// bytes and stores the code point, or returns 0 for malformed input (overlong
// forms, surrogates, values above U+10FFFF and truncated sequences included).
std::size_t decode_utf8(std::string_view text, char32_t& out) noexcept {
  if (text.empty()) return 0;
  const auto b0 = static_cast<unsigned char>(text[0]);
  if (b0 < 0x80) {
    out = b0;
    return 1;
  }
  std::size_t len;
  char32_t cp;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3;
    cp = b0 & 0x0F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4;
    cp = b0 & 0x07;
  } else {
    return 0;
  }
  if (text.size() < len) return 0;
  for (std::size_t i = 1; i < len; ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  if ((len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000)) return 0;  // overlong
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  out = cp;
  return len;
}

// Length of the white-space character that ends `text`, or 0. Every
// white-space character is at most three bytes long, so looking back at most
// three bytes for its lead byte is enough.
std::size_t white_space_suffix_length(std::string_view text) noexcept {
  for (std::size_t len = 1; len <= 3 && len <= text.size(); ++len) {
    const std::string_view tail = text.substr(text.size() - len);
    if (white_space_prefix_length(tail) == len) return len;
  }
  return 0;
}

}  // namespace

bool is_white_space(char32_t cp) noexcept {
  switch (cp) {
    case 0x0020:
    case 0x0085:
    case 0x00A0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
      return true;
    default:
      return (cp >= 0x0009 && cp <= 0x000D) || (cp >= 0x2000 && cp <= 0x200A);
  }
}

std::size_t white_space_prefix_length(std::string_view text) noexcept {
  char32_t cp = 0;
  const std::size_t len = decode_utf8(text, cp);
  return len != 0 && is_white_space(cp) ? len : 0;
}

std::string_view trim_chars(std::string_view text, std::string_view chars) noexcept {
  while (!text.empty() && chars.find(text.front()) != std::string_view::npos) text.remove_prefix(1);
  while (!text.empty() && chars.find(text.back()) != std::string_view::npos) text.remove_suffix(1);
  return text;
}

std::string_view trim_white_space(std::string_view text) noexcept {
  return trim_end_white_space(trim_start_white_space(text));
}

std::string_view trim_start_white_space(std::string_view text) noexcept {
  while (std::size_t len = white_space_prefix_length(text)) text.remove_prefix(len);
  return text;
}

std::string_view trim_end_white_space(std::string_view text) noexcept {
  while (std::size_t len = white_space_suffix_length(text)) text.remove_suffix(len);
  return text;
}

bool is_blank(std::string_view text) noexcept { return trim_start_white_space(text).empty(); }

std::size_t utf8_sequence_length(std::string_view text) noexcept {
  char32_t code_point = 0;
  return decode_utf8(text, code_point);
}

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = ascii_lower(c);
  return out;
}

bool ascii_lower_contains(std::string_view text, std::string_view lower_needle) {
  return ascii_lower(text).find(lower_needle) != std::string::npos;
}

}  // namespace pellrun::core
