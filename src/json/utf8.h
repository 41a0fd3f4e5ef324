// UTF-8 well-formedness, as the parser checks it: no overlong forms, no
// surrogates, nothing above U+10FFFF, no truncated sequence.
#pragma once

#include <string_view>

#include "json/value.h"

namespace pellrun::json {

// What a lead byte of a multi-byte sequence asks of what follows: `need`
// continuation bytes, the first of them within [lo, hi] (which excludes
// overlong forms, surrogates and code points above U+10FFFF), the others
// within [0x80, 0xBF]. False for a byte that cannot lead a sequence.
struct Utf8Lead {
  int need = 0;
  unsigned char lo = 0x80;
  unsigned char hi = 0xBF;
};

constexpr bool utf8_lead(unsigned char lead, Utf8Lead& out) noexcept {
  out = Utf8Lead{};
  if (lead >= 0xC2 && lead <= 0xDF) {
    out.need = 1;
  } else if (lead == 0xE0) {
    out.need = 2;
    out.lo = 0xA0;
  } else if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) {
    out.need = 2;
  } else if (lead == 0xED) {
    out.need = 2;
    out.hi = 0x9F;
  } else if (lead == 0xF0) {
    out.need = 3;
    out.lo = 0x90;
  } else if (lead >= 0xF1 && lead <= 0xF3) {
    out.need = 3;
  } else if (lead == 0xF4) {
    out.need = 3;
    out.hi = 0x8F;
  } else {
    return false;
  }
  return true;
}

bool is_valid_utf8(std::string_view text) noexcept;
// True when every string and key in the value is valid UTF-8 (iterative walk).
bool value_is_valid_utf8(const Value& value);

}  // namespace pellrun::json
