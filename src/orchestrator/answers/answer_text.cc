/*
 * Trims answer text and cuts it by character count without copying, so the returned views are good
 * only while the caller's buffer lives. Both counting functions step by answer_char_length, which
 * keeps their cuts on the same character boundaries.
 */
#include "orchestrator/answers/answer_text.h"

#include "core/text.h"
#include "orchestrator/run/runtime_routines.h"

namespace pellrun::orchestrator {

namespace {

// Bytes from 0x80 up are refused, since trimming byte by byte would split a multibyte character.
bool is_ascii_edge_char(char c) noexcept {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x80 && !core::is_white_space(byte) && is_answer_edge_trim_char(byte);
}

}  // namespace

std::size_t answer_char_length(std::string_view text) noexcept {
  if (text.empty()) return 0;
  // A length of 0 becomes one byte, so loops over nonempty text always advance.
  const std::size_t n = core::utf8_sequence_length(text);
  return n == 0 ? 1 : n;
}

// True at 1 in "3.14", false for the dot of ".5" or "5.".
bool is_decimal_point(std::string_view text, std::size_t at) noexcept {
  return at > 0 && at + 1 < text.size() && text[at] == '.' && core::is_ascii_digit(text[at - 1]) &&
         core::is_ascii_digit(text[at + 1]);
}

std::string_view trim_answer_edges(std::string_view text) noexcept {
  // White space and the ASCII edge characters may interleave ("12 .$"), so
  // both trims repeat until neither removes anything.
  for (;;) {
    // "12 .$" loses "$" and "." in the first pass and the space in the second; the third changes
    // nothing.
    const std::size_t before = text.size();
    text = core::trim_white_space(text);
    while (!text.empty() && is_ascii_edge_char(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_ascii_edge_char(text.back())) text.remove_suffix(1);
    if (text.size() == before) return text;
  }
}

std::string_view last_characters(std::string_view text, std::size_t count) noexcept {
  std::size_t total = 0;
  for (std::size_t at = 0; at < text.size(); at += answer_char_length(text.substr(at))) ++total;
  if (total <= count) return text;
  // Cannot wrap, as total exceeds count here: 5 characters with a count of 2 skip 3.
  std::size_t skip = total - count;
  std::size_t at = 0;
  while (skip-- > 0) at += answer_char_length(text.substr(at));
  return text.substr(at);
}

std::string_view first_characters(std::string_view text, std::size_t count) noexcept {
  std::size_t at = 0;
  while (count-- > 0 && at < text.size()) at += answer_char_length(text.substr(at));
  return text.substr(0, at);
}

bool ends_with_white_space(std::string_view text) noexcept {
  return core::trim_end_white_space(text).size() < text.size();
}

}  // namespace pellrun::orchestrator
