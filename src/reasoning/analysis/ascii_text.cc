/*
 * Lower-cases ASCII bytes into a new string and trims one end of a text by narrowing a view, so
 * the trimmed results stay valid only while the caller's text does.
 */
#include "reasoning/analysis/ascii_text.h"

#include "core/text.h"

namespace pellrun::reasoning {

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// An empty needle is found at position 0 and gives true.
bool ascii_lower_contains(std::string_view text, std::string_view lower_needle) {
  return ascii_lower(text).find(lower_needle) != std::string::npos;
}

std::string_view trim_start_white_space(std::string_view text) noexcept {
  while (const std::size_t n = core::white_space_prefix_length(text)) text.remove_prefix(n);
  return text;
}

std::string_view trim_end_white_space(std::string_view text) noexcept {
  // trim_white_space trims both ends; the start it removed is added back.
  const std::string_view both = core::trim_white_space(text);
  if (both.empty()) return text.substr(0, 0);
  // For "  ab " the start is 2 and the trimmed size 2, so the first 4 bytes are kept.
  const std::size_t start = static_cast<std::size_t>(both.data() - text.data());
  return text.substr(0, start + both.size());
}

}  // namespace pellrun::reasoning
