// UTF-8 well-formedness, as the parser checks it: no overlong forms, no
// surrogates, nothing above U+10FFFF, no truncated sequence.
#pragma once

#include <string_view>

#include "json/value.h"

namespace pellrun::json {

bool is_valid_utf8(std::string_view text) noexcept;
// True when every string and key in the value is valid UTF-8 (iterative walk).
bool value_is_valid_utf8(const Value& value);

}  // namespace pellrun::json
