/*
 * Turns paths into message text, either escaped by core's quoting or as plain UTF-8 with
 * undecodable bytes replaced.
 */
#include "context/path_text.h"

#include "core/quoted_text.h"
#include "core/text.h"

namespace pellrun::context {

std::string quoted_path(const std::filesystem::path& path) { return core::quoted_text(path.native()); }

std::string plain_path(const std::filesystem::path& path) {
  std::string_view s = path.native();
  std::string out;
  out.reserve(s.size());
  while (!s.empty()) {
    const std::size_t n = core::utf8_sequence_length(s);
    // Only one byte is dropped, so decoding resumes at the next: 'a', 0xFF, 'b' keeps both
    // letters.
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
