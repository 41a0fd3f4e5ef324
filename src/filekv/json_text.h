// The store's small JSON text writing: quoted strings with standard escapes
// (quotation mark, backslash, \b \t \n \f \r, other control bytes as \u00xx
// with lower-case digits; every other byte copied, so UTF-8 stays as is).
#pragma once

#include <string>
#include <string_view>

namespace pellrun::filekv {

void append_json_string(std::string& out, std::string_view text);

// True when `text` is well-formed UTF-8 (no overlongs, no surrogates).
bool is_valid_utf8(std::string_view text);

}  // namespace pellrun::filekv
