// UTC instants with nanosecond resolution and their RFC 3339 text, as the
// context store documents and conversation turns write and read them.
#pragma once

#include <chrono>
#include <expected>
#include <string>
#include <string_view>

namespace pellrun::context {

using UtcTime = std::chrono::sys_time<std::chrono::nanoseconds>;

// The current wall-clock time.
UtcTime utc_now() noexcept;

// "YYYY-MM-DDTHH:MM:SS[.fff|.ffffff|.fffffffff]Z": no fraction when the
// nanoseconds are zero, otherwise the fewest of 3, 6 or 9 digits that hold
// them exactly. Years outside 0..9999 carry a sign and at least four digits.
std::string format_utc_time(UtcTime t);
void append_utc_time(UtcTime t, std::string& out);

// Reads an RFC 3339 date and time with any UTC offset ("Z" or +hh:mm/-hh:mm;
// 'T', 't' or a space between date and time) and converts it to UTC. Fraction
// digits beyond nine are truncated. The error is the reason as text.
std::expected<UtcTime, std::string> parse_rfc3339(std::string_view text);

}  // namespace pellrun::context
