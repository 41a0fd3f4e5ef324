// UTF-8 helpers for the token estimators. Text from outside may hold bytes
// that are not UTF-8; it is read the way a lenient decoder reads it: each
// maximal ill-formed subpart (the longest start of a would-be sequence, or a
// single stray byte) stands for one U+FFFD REPLACEMENT CHARACTER. None of
// these functions fails. Whether a text is well-formed at all is
// json::is_valid_utf8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pellrun::client {

// Length of the longest well-formed prefix of `text`: text.size() when the
// whole text is well-formed, else the offset of the first ill-formed subpart.
std::size_t valid_utf8_prefix_length(std::string_view text) noexcept;

// Number of characters: code points of a well-formed text; an ill-formed
// subpart counts as one. Allocates nothing.
std::size_t count_code_points(std::string_view text) noexcept;

// `text` with each ill-formed subpart replaced by U+FFFD (EF BF BD).
std::string repair_utf8(std::string_view text);

}  // namespace pellrun::client
