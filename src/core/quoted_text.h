// The quoted form of a text, as messages, debug forms and repr texts show
// it: one line between double quotes that reads back unambiguously.
#pragma once

#include <string>
#include <string_view>

namespace pellrun::core {

// `text` between double quotes, where
// - a backslash or double quote gets a backslash in front;
// - tab, carriage return, line feed and NUL are written \t, \r, \n and \0;
// - any other character that is a control character, is not printable
//   (Unicode categories Zs other than the space, Zl, Zp, Cc, Cf, Cs, Co,
//   Cn) or extends a grapheme is written \u{h}, h being its code point in
//   lower-case hexadecimal without leading zeros;
// - a byte that does not start a well-formed UTF-8 character is written
//   \xhh (two lower-case hexadecimal digits);
// - every other character, non-ASCII included, stands as it is.
// Thread-safe; never fails (it allocates, like any string).
std::string quoted_text(std::string_view text);

}  // namespace pellrun::core
