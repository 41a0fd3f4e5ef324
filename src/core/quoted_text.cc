#include "core/quoted_text.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <fmt/format.h>
#include <pcre2.h>

#include <cstdint>

#include "core/text.h"
#include "json/made_once.h"

namespace pellrun::core {

namespace {

// Matches one character that the quoted form escapes as \u{h}. Compiled once;
// pcre2 code is read-only after compilation and may be shared by threads.
const pcre2_code* escape_class() {
  return json::made_once([] {
    int error = 0;
    PCRE2_SIZE offset = 0;
    constexpr std::string_view pattern = "[\\p{Gr_Ext}\\p{Zs}\\p{Zl}\\p{Zp}\\p{Cc}\\p{Cf}\\p{Cs}\\p{Co}\\p{Cn}]";
    return pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                         PCRE2_UTF | PCRE2_UCP | PCRE2_ANCHORED | PCRE2_NO_UTF_CHECK, &error, &offset, nullptr);
  });
}

// `one_char` is one well-formed UTF-8 character of two to four bytes.
bool needs_unicode_escape(std::string_view one_char) {
  const pcre2_code* code = escape_class();
  if (code == nullptr) return true;  // never happens: the pattern is fixed
  thread_local pcre2_match_data* data = pcre2_match_data_create(1, nullptr);
  if (data == nullptr) return true;  // out of memory: escaping is always a faithful form
  const int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(one_char.data()), one_char.size(), 0,
                             PCRE2_NO_UTF_CHECK, data, nullptr);
  return rc > 0;
}

// The code point of one well-formed UTF-8 character.
std::uint32_t decode(std::string_view s) {
  const auto b = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(s[i])); };
  switch (s.size()) {
    case 1: return b(0);
    case 2: return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    case 3: return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    default: return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
  }
}

void append_ascii(std::string& out, unsigned char c) {
  switch (c) {
    case '\t': out += "\\t"; break;
    case '\r': out += "\\r"; break;
    case '\n': out += "\\n"; break;
    case '\0': out += "\\0"; break;
    case '\\': out += "\\\\"; break;
    case '"': out += "\\\""; break;
    default:
      if (c < 0x20 || c == 0x7F) {
        fmt::format_to(std::back_inserter(out), "\\u{{{:x}}}", c);
      } else {
        out.push_back(static_cast<char>(c));
      }
  }
}

}  // namespace

std::string quoted_text(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out.push_back('"');
  while (!text.empty()) {
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) {
      append_ascii(out, lead);
      text.remove_prefix(1);
      continue;
    }
    const std::size_t len = utf8_sequence_length(text);
    if (len == 0) {
      fmt::format_to(std::back_inserter(out), "\\x{:02x}", lead);
      text.remove_prefix(1);
      continue;
    }
    const std::string_view one = text.substr(0, len);
    if (needs_unicode_escape(one)) {
      fmt::format_to(std::back_inserter(out), "\\u{{{:x}}}", decode(one));
    } else {
      out += one;
    }
    text.remove_prefix(len);
  }
  out.push_back('"');
  return out;
}

}  // namespace pellrun::core
