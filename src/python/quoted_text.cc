#include "python/quoted_text.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <fmt/format.h>
#include <pcre2.h>

#include <charconv>
#include <cmath>
#include <cstdint>

namespace pellrun::python {

namespace {

// Matches one character that the quoted form escapes as \u{h}. Compiled once;
// pcre2 code is read-only after compilation and may be shared by threads.
const pcre2_code* escape_class() {
  static const pcre2_code* code = [] {
    int error = 0;
    PCRE2_SIZE offset = 0;
    constexpr std::string_view pattern = "[\\p{Gr_Ext}\\p{Zs}\\p{Zl}\\p{Zp}\\p{Cc}\\p{Cf}\\p{Cs}\\p{Co}\\p{Cn}]";
    return pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                         PCRE2_UTF | PCRE2_UCP | PCRE2_ANCHORED | PCRE2_NO_UTF_CHECK, &error, &offset, nullptr);
  }();
  return code;
}

bool needs_unicode_escape(std::string_view one_char) {
  const pcre2_code* code = escape_class();
  if (code == nullptr) return true;  // never happens: the pattern is fixed
  thread_local pcre2_match_data* data = pcre2_match_data_create(1, nullptr);
  const int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(one_char.data()), one_char.size(), 0,
                             PCRE2_NO_UTF_CHECK, data, nullptr);
  return rc > 0;
}

// Length of the UTF-8 sequence that starts with `lead`.
std::size_t sequence_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  return 4;
}

std::uint32_t decode(std::string_view s) {
  const auto b = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(s[i])); };
  switch (s.size()) {
    case 1: return b(0);
    case 2: return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    case 3: return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    default: return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
  }
}

}  // namespace

std::string quoted_text(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out.push_back('"');
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      switch (lead) {
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\0': out += "\\0"; break;
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        default:
          if (lead < 0x20 || lead == 0x7F) {
            out += fmt::format("\\u{{{:x}}}", lead);
          } else {
            out.push_back(static_cast<char>(lead));
          }
      }
      ++i;
      continue;
    }
    std::size_t len = sequence_length(lead);
    if (i + len > text.size()) len = text.size() - i;
    const std::string_view one = text.substr(i, len);
    if (needs_unicode_escape(one)) {
      out += fmt::format("\\u{{{:x}}}", decode(one));
    } else {
      out += one;
    }
    i += len;
  }
  out.push_back('"');
  return out;
}

std::string float_text(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  // Shortest round-trip digits and exponent, from the scientific form
  // ("1.2345679e+08", "1e-05").
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  const std::string s(buf, end);
  const std::size_t e = s.find('e');
  const bool negative = s.front() == '-';
  std::string digits;
  for (std::size_t i = negative ? 1 : 0; i < e; ++i) {
    if (s[i] != '.') digits.push_back(s[i]);
  }
  int exponent = 0;
  const std::string_view exp_text = std::string_view(s).substr(e + 1);
  std::from_chars(exp_text.data() + (exp_text.front() == '+' ? 1 : 0), exp_text.data() + exp_text.size(), exponent);

  const float magnitude = std::fabs(value);
  std::string out = negative ? "-" : "";
  if (magnitude != 0.0f && (magnitude >= 1e16f || magnitude < 1e-4f)) {
    out.push_back(digits.front());
    if (digits.size() > 1) {
      out.push_back('.');
      out.append(digits, 1);
    }
    return out + fmt::format("e{}", exponent);
  }
  const int n = static_cast<int>(digits.size());
  if (exponent < 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out += digits;
  } else if (exponent + 1 >= n) {
    out += digits;
    out.append(static_cast<std::size_t>(exponent + 1 - n), '0');
    out += ".0";
  } else {
    out.append(digits, 0, static_cast<std::size_t>(exponent + 1));
    out.push_back('.');
    out.append(digits, static_cast<std::size_t>(exponent + 1));
  }
  return out;
}

}  // namespace pellrun::python
