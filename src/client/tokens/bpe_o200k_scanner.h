// O200kScanner: the pieces of o200k_base's pre-split pattern found by hand,
// without the regular-expression engine. A match found by PCRE2 costs a call
// of tens of nanoseconds whatever its length; in prose and code most pieces
// are a word of a few bytes, so the call is most of the splitting time.
//
// The scanner knows each character of the Basic Multilingual Plane by the
// classes the pattern tells apart (upper- or title-case letter, lower-case
// letter, other letter, number, white space, anything else), read from PCRE2
// itself when the scanner is built, so both agree on every character's
// properties. Where the match at a position would depend on something the
// scanner leaves to PCRE2 (a modifier letter or combining mark, a character
// beyond U+FFFF, a non-ASCII letter after an apostrophe) it declines, and
// the caller asks PCRE2 for that one match. Built once, then read-only: any
// number of threads may scan with one scanner at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace pellrun::client::bpe {

class O200kScanner {
 public:
  // Reads the character classes from PCRE2. Null when out of memory or when
  // PCRE2 lacks a property the classes need.
  static std::unique_ptr<O200kScanner> build();

  // Whether `pattern` is the pattern this scanner implements.
  static bool implements(std::string_view pattern) noexcept;

  O200kScanner(const O200kScanner&) = delete;
  O200kScanner& operator=(const O200kScanner&) = delete;

  // The end of the pattern's match at `offset` of `text` (valid UTF-8,
  // offset < text.size(), at a character's start): the match starts there,
  // since the pattern matches every character. 0 when the scanner declines.
  std::size_t match(std::string_view text, std::size_t offset) const noexcept;

  // Character classes, one byte per code point of the BMP.
  enum Class : std::uint8_t {
    kOther = 0,   // not a letter, number, mark or white space
    kUpper,       // Lu, Lt
    kLower,       // Ll
    kOtherLetter, // Lo
    kNumber,      // N
    kSpace,       // White_Space
    kDecline,     // Lm, M, surrogates, beyond the BMP: left to PCRE2
  };

 private:
  O200kScanner() = default;
  std::unique_ptr<std::uint8_t[]> classes_;  // 65536 entries
};

}  // namespace pellrun::client::bpe
