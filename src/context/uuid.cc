/*
 * Creates random UUIDs and converts them to and from text. The two conversions use the same hyphen
 * positions, so parse accepts whatever to_string produces.
 */
#include "context/uuid.h"

#include <random>

#include <openssl/rand.h>

#include "core/libcrypto_use.h"

namespace pellrun::context {

Uuid Uuid::new_v4() {
  Uuid u;
  // Stays in scope until the function returns, so it covers the RAND_bytes call.
  const core::LibcryptoUse use;
  // RAND_bytes reports success only with 1; on any other result all sixteen bytes are drawn again
  // from the fallback.
  if (RAND_bytes(u.bytes.data(), static_cast<int>(u.bytes.size())) != 1) {
    std::random_device rd;
    for (auto& b : u.bytes) b = static_cast<std::uint8_t>(rd());
  }
  // Keeps the low four bits and fixes the high ones, so 0xab becomes 0x4b.
  u.bytes[6] = static_cast<std::uint8_t>((u.bytes[6] & 0x0f) | 0x40);  // version 4
  // Only the top two bits are fixed, so 0xff becomes 0xbf and the digit is 8, 9, a or b.
  u.bytes[8] = static_cast<std::uint8_t>((u.bytes[8] & 0x3f) | 0x80);  // RFC variant
  return u;
}

std::string Uuid::to_string() const {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(36);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
    out.push_back(kHex[bytes[i] >> 4]);
    out.push_back(kHex[bytes[i] & 0x0f]);
  }
  return out;
}

std::expected<Uuid, std::string> Uuid::parse(std::string_view text) {
  // The hyphens stand after the 4th, 6th, 8th and 10th byte.
  constexpr std::size_t kTextLength = 36;
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  const std::string error = "invalid UUID text: expected 32 hexadecimal digits in groups of 8-4-4-4-12";
  // Checking the length first bounds every read below: 32 digits and 4 hyphens use exactly 36
  // characters.
  if (text.size() != kTextLength) return std::unexpected(error);
  Uuid u;
  std::size_t at = 0;
  for (std::size_t i = 0; i < u.bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) {
      if (text[at++] != '-') return std::unexpected(error);
    }
    const int hi = digit(text[at++]);
    const int lo = digit(text[at++]);
    // Must precede the shift, since digit returns -1 for a character that is not hexadecimal.
    if (hi < 0 || lo < 0) return std::unexpected(error);
    u.bytes[i] = static_cast<std::uint8_t>(hi << 4 | lo);
  }
  return u;
}

}  // namespace pellrun::context
