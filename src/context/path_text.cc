#include "context/path_text.h"

#include <fmt/format.h>

#include "core/text.h"

namespace pellrun::context {

std::string quoted_text(std::string_view s) {
  std::string out = "\"";
  while (!s.empty()) {
    const std::size_t n = core::utf8_sequence_length(s);
    if (n == 0) {
      fmt::format_to(std::back_inserter(out), "\\x{:02x}", static_cast<unsigned char>(s[0]));
      s.remove_prefix(1);
      continue;
    }
    const char c = s[0];
    if (n == 1) {
      switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\0': out += "\\0"; break;
        default:
          if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            fmt::format_to(std::back_inserter(out), "\\u{{{:x}}}", static_cast<unsigned char>(c));
          } else {
            out.push_back(c);
          }
      }
    } else {
      out.append(s.substr(0, n));
    }
    s.remove_prefix(n);
  }
  out.push_back('"');
  return out;
}

std::string quoted_path(const std::filesystem::path& path) { return quoted_text(path.native()); }

std::string plain_path(const std::filesystem::path& path) {
  std::string_view s = path.native();
  std::string out;
  out.reserve(s.size());
  while (!s.empty()) {
    const std::size_t n = core::utf8_sequence_length(s);
    if (n == 0) {
      out += "\xef\xbf\xbd";
      s.remove_prefix(1);
    } else {
      out.append(s.substr(0, n));
      s.remove_prefix(n);
    }
  }
  return out;
}

}  // namespace pellrun::context
