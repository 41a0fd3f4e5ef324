/*
 * Checks bytes one UTF-8 sequence at a time, and applies that check to the strings and keys of a
 * value tree, stopping at the first failure.
 */
#include "json/utf8.h"

#include <vector>

namespace pellrun::json {

bool is_valid_utf8(std::string_view text) noexcept {
  // Unsigned, because a plain char may be signed and bytes from 0x80 up would then compare as
  // negative.
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char* end = p + text.size();
  while (p != end) {
    const unsigned char lead = *p;
    if (lead < 0x80) {
      ++p;
      continue;
    }
    Utf8Lead seq;
    if (!utf8_lead(lead, seq)) return false;
    const int need = seq.need;
    const unsigned char lo = seq.lo, hi = seq.hi;
    // The distance counts the lead byte too: E2 82 at the end leaves 2 with need 2, so it fails
    // before p[2] is read.
    if (end - p <= need) return false;
    if (p[1] < lo || p[1] > hi) return false;
    for (int k = 2; k <= need; ++k) {
      if (p[k] < 0x80 || p[k] > 0xBF) return false;
    }
    p += need + 1;
  }
  return true;
}

bool value_is_valid_utf8(const Value& value) {
  // Holds pointers into the caller's tree, not copies; nesting depth costs heap rather than call
  // stack.
  std::vector<const Value*> stack{&value};
  while (!stack.empty()) {
    const Value* v = stack.back();
    stack.pop_back();
    if (const std::string* s = v->if_string()) {
      if (!is_valid_utf8(*s)) return false;
    } else if (const Array* a = v->if_array()) {
      for (const Value& e : *a) stack.push_back(&e);
    } else if (const Object* o = v->if_object()) {
      for (const Member& m : *o) {
        if (!is_valid_utf8(m.key)) return false;
        stack.push_back(&m.value);
      }
    }
  }
  return true;
}

}  // namespace pellrun::json
