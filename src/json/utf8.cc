#include "json/utf8.h"

#include <vector>

namespace pellrun::json {

bool is_valid_utf8(std::string_view text) noexcept {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char* end = p + text.size();
  while (p != end) {
    const unsigned char lead = *p;
    if (lead < 0x80) {
      ++p;
      continue;
    }
    int need;
    unsigned char lo = 0x80, hi = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      need = 1;
    } else if (lead == 0xE0) {
      need = 2;
      lo = 0xA0;
    } else if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) {
      need = 2;
    } else if (lead == 0xED) {
      need = 2;
      hi = 0x9F;
    } else if (lead == 0xF0) {
      need = 3;
      lo = 0x90;
    } else if (lead >= 0xF1 && lead <= 0xF3) {
      need = 3;
    } else if (lead == 0xF4) {
      need = 3;
      hi = 0x8F;
    } else {
      return false;
    }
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
