// Text steps that the answer readers of this folder share: character
// lengths that never stall on malformed UTF-8, the decimal point that
// never splits a number, trimming answer punctuation from both ends, and
// taking the last characters of a long text. Pure; safe on any thread.
#pragma once

#include <cstddef>
#include <string_view>

namespace pellrun::orchestrator {

// Length in bytes of the character that starts `text`: the well-formed
// UTF-8 sequence, or one byte for a malformed one (so a walk always moves
// on); 0 only for an empty text.
std::size_t answer_char_length(std::string_view text) noexcept;

// True when the byte at `at` is a full stop with an ASCII digit right
// before and right after it ("3.14"): such a full stop belongs to its
// number and never splits a token.
bool is_decimal_point(std::string_view text, std::size_t at) noexcept;

// `text` without white space and the characters $ ) * , . : ; = ] ` } at
// both ends (is_answer_edge_trim_char).
std::string_view trim_answer_edges(std::string_view text) noexcept;


// The last `count` characters of `text` (a malformed byte counts as one
// character); the whole text when it holds no more.
std::string_view last_characters(std::string_view text, std::size_t count) noexcept;

// The first `count` characters of `text`, counted the same way.
std::string_view first_characters(std::string_view text, std::size_t count) noexcept;

// True when `text` ends with a white-space character.
bool ends_with_white_space(std::string_view text) noexcept;

}  // namespace pellrun::orchestrator
