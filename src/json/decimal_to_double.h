// The double nearest to a decimal significand times a power of ten, for
// literals whose significant digits fit in 64 bits: the conversion of Eisel
// and Lemire (one or two 64x128-bit products against a table of powers of
// five), which needs no second reading of the digits.
#pragma once

#include <cstdint>

namespace pellrun::json {

// The magnitude of w * 10^q, correctly rounded (ties to even): 0 below the
// smallest subnormal, +infinity above the largest double. w is exact (the
// literal has at most 19 significant digits); any q.
double decimal_to_double(std::uint64_t w, long long q) noexcept;

}  // namespace pellrun::json
