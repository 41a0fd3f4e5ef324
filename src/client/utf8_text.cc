/*
 * Three loops walk a text from front to back and step by whatever length sequence_length returns,
 * so all of them agree on where an ill-formed subpart ends. Prefix search and counting first skip
 * ASCII runs in bulk through ascii_prefix; repair sends each position through sequence_length. The
 * loops end because that length is at least 1, given n > 0, which each caller checks before the
 * call.
 */
#include "client/utf8_text.h"

#include <cstdint>
#include <cstring>

namespace pellrun::client {
namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

// Length of the well-formed sequence at p (returned with *valid true), or of
// the maximal ill-formed subpart there (with *valid false). n > 0.
std::size_t sequence_length(const unsigned char* p, std::size_t n, bool* valid) noexcept {
  const unsigned char b = p[0];
  *valid = true;
  if (b < 0x80) return 1;
  std::size_t need = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
  if (b >= 0xC2 && b <= 0xDF) {
    need = 1;
  } else if (b >= 0xE0 && b <= 0xEF) {
    need = 2;
    // Narrowing the second byte shuts out overlong forms (E0 80..9F, F0 80..8F), surrogates (ED
    // A0..BF) and values above U+10FFFF (F4 90..BF).
    if (b == 0xE0) lo = 0xA0;
    if (b == 0xED) hi = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    need = 3;
    if (b == 0xF0) lo = 0x90;
    if (b == 0xF4) hi = 0x8F;
  } else {
    *valid = false;
    return 1;
  }
  std::size_t i = 1;
  for (; i <= need; ++i) {
    if (i >= n) break;
    const unsigned char c = p[i];
    const bool ok = i == 1 ? (c >= lo && c <= hi) : (c >= 0x80 && c <= 0xBF);
    if (!ok) break;
  }
  if (i == need + 1) return i;
  *valid = false;
  // Here i counts the lead byte and the continuations accepted before the failure: E2 82 41 gives
  // 2 and leaves 41 to start the next sequence, while E0 80 gives 1.
  return i;
}

// Length of the leading ASCII run.
std::size_t ascii_prefix(const unsigned char* p, std::size_t n) noexcept {
  std::size_t i = 0;
  while (i + 8 <= n) {
    std::uint64_t w;
    std::memcpy(&w, p + i, 8);
    // Some byte of the word is not ASCII; the byte loop below finds which one within eight steps.
    if (w & kHighBits) break;
    i += 8;
  }
  while (i < n && p[i] < 0x80) ++i;
  return i;
}

}  // namespace

std::size_t valid_utf8_prefix_length(std::string_view text) noexcept {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    i += ascii_prefix(p + i, n - i);
    if (i >= n) break;
    bool valid = false;
    const std::size_t len = sequence_length(p + i, n - i, &valid);
    if (!valid) return i;
    i += len;
  }
  return n;
}

std::size_t count_code_points(std::string_view text) noexcept {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t count = 0;
  std::size_t i = 0;
  while (i < n) {
    const std::size_t run = ascii_prefix(p + i, n - i);
    count += run;
    i += run;
    if (i >= n) break;
    bool valid = false;
    i += sequence_length(p + i, n - i, &valid);
    ++count;
  }
  return count;
}

std::string repair_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 16);
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    bool valid = false;
    const std::size_t len = sequence_length(p + i, n - i, &valid);
    if (valid) {
      out.append(text.data() + i, len);
    } else {
      out += "\xEF\xBF\xBD";
    }
    i += len;
  }
  return out;
}

}  // namespace pellrun::client
