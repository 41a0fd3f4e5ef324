// The text of numbers in the canonical forms, written into room the caller
// provides: the writers keep a cursor into their buffer and call these
// between checks of room, so the text goes straight into the output.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pellrun::json {

// Bytes of room each function below needs at p: an integer takes at most 20
// digits and a sign, a double at most 24 bytes, and the fixed-size copies
// that lay digits out may write up to 34 bytes past p (bytes past the
// returned end are scratch).
inline constexpr std::size_t kNumberTextRoom = 48;

// Decimal digits, without sign or leading zeros; returns the end.
char* put_u64_text(char* p, std::uint64_t v);
// "-" and the digits of the magnitude for a negative value.
char* put_i64_text(char* p, std::int64_t v);
// Shortest round-trip digits in plain layout for exponents -5..15 and
// scientific otherwise (write_double's form); null when not finite.
char* put_double_text(char* p, double d);

}  // namespace pellrun::json
