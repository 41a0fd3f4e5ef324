// Finding JSON objects in prose: a quick scan that counts the balanced
// top-level `{...}` spans of a text (a model reply, say) without parsing them.
// Quotes open a string only inside an object, so apostrophes and quotes in the
// surrounding prose do not hide the braces that follow them.
#pragma once

#include <cstddef>
#include <string_view>

namespace pellrun::json {

struct TopLevelObjects {
  std::size_t count = 0;  // closed top-level objects
  // The first closed object is text.substr(first_begin, first_end - first_begin)
  // (both zero when count is zero).
  std::size_t first_begin = 0;
  std::size_t first_end = 0;
  bool open = false;  // the text ends inside an object
};

TopLevelObjects scan_top_level_objects(std::string_view text) noexcept;

}  // namespace pellrun::json
