// The text form of a 64-digit hexadecimal hash (a SHA-256 digest): exactly 64
// ASCII hexadecimal digits, no prefix ("sha256:" is refused), no trimming.
#pragma once

#include <cstddef>
#include <string_view>

namespace pellrun::core {

// Number of hexadecimal digits of a SHA-256 digest.
inline constexpr std::size_t kHexHashDigits = 64;

// True for exactly 64 bytes of 0-9, a-f or A-F.
constexpr bool is_hex_hash64(std::string_view text) noexcept {
  if (text.size() != kHexHashDigits) return false;
  for (char c : text) {
    const bool digit = c >= '0' && c <= '9';
    const bool lower = c >= 'a' && c <= 'f';
    const bool upper = c >= 'A' && c <= 'F';
    if (!digit && !lower && !upper) return false;
  }
  return true;
}

// True for exactly 64 bytes of 0-9 or a-f; upper-case digits are refused.
constexpr bool is_lower_hex_hash64(std::string_view text) noexcept {
  if (text.size() != kHexHashDigits) return false;
  for (char c : text) {
    if (!(c >= '0' && c <= '9') && !(c >= 'a' && c <= 'f')) return false;
  }
  return true;
}

}  // namespace pellrun::core
