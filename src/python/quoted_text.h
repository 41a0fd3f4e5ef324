// The text forms the module's repr texts and messages use.
#pragma once

#include <string>
#include <string_view>

namespace pellrun::python {

// The quoted form: the text between double quotes; backslash and double
// quote escaped with a backslash; tab, carriage return, line feed and NUL
// written \t, \r, \n and \0; any other control, unprintable (Unicode
// categories Zs other than the space, Zl, Zp, Cc, Cf, Cs, Co, Cn) or
// grapheme-extending character written \u{h} with h its code point in
// lower-case hexadecimal; every other character as it is. `text` must be
// well-formed UTF-8.
std::string quoted_text(std::string_view text);

// A 32-bit float as the shortest decimal that reads back as the same float,
// with at least one digit after the point ("0.7", "1.0", "-0.0"); exponent
// form ("1e-5", "1.5e16") when the magnitude is at or above 1e16 or below
// 1e-4 but not zero; "NaN", "inf" and "-inf".
std::string float_text(float value);

}  // namespace pellrun::python
