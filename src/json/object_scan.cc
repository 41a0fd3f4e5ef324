/*
 * One pass tracks brace depth and, inside an object, string and escape state, so braces within
 * strings do not count; each return to depth zero closes one object, and only the first one's span
 * is kept.
 */
#include "json/object_scan.h"

namespace pellrun::json {

TopLevelObjects scan_top_level_objects(std::string_view text) noexcept {
  TopLevelObjects found;
  std::size_t depth = 0;
  std::size_t begin = 0;
  bool in_string = false;
  bool escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        in_string = false;
      }
      continue;
    }
    if (c == '"') {
      if (depth > 0) in_string = true;
    } else if (c == '{') {
      if (depth++ == 0) begin = i;
    } else if (c == '}' && depth > 0) {
      // In `a } {"k":1} {` the stray brace is passed over, the first object spans 4 to 11, and the
      // last brace leaves `open` true.
      if (--depth == 0 && found.count++ == 0) {
        found.first_begin = begin;
        found.first_end = i + 1;
      }
    }
  }
  found.open = depth > 0;
  return found;
}

}  // namespace pellrun::json
