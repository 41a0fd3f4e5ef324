// The text form the module's repr texts give a 32-bit float.
#pragma once

#include <string>

namespace pellrun::python {

// A 32-bit float as the shortest decimal that reads back as the same float,
// with at least one digit after the point ("0.7", "1.0", "-0.0"); exponent
// form ("1e-5", "1.5e16") when the magnitude is at or above 1e16 or below
// 1e-4 but not zero; "NaN", "inf" and "-inf".
std::string float_text(float value);

}  // namespace pellrun::python
