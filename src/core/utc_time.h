// UTC instants with nanosecond resolution, their RFC 3339 text (as the
// context store's documents, conversation turns and the file store's audit
// lines write and read them) and the civil calendar beneath.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace pellrun::core {

using UtcTime = std::chrono::sys_time<std::chrono::nanoseconds>;

// Days from 1970-01-01 to the proleptic Gregorian date y-m-d (m 1..12;
// d may run past the month's end and counts on). Valid for every year an
// int64 nanosecond count can reach.
std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) noexcept;

// The calendar fields of an instant in UTC.
struct CivilTime {
  std::int64_t year = 1970;
  unsigned month = 1;   // 1..12
  unsigned day = 1;     // 1..31
  unsigned hour = 0;    // 0..23
  unsigned minute = 0;  // 0..59
  unsigned second = 0;  // 0..59
  std::int64_t nanos = 0;  // 0..999'999'999
};
CivilTime civil_time(UtcTime t) noexcept;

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

}  // namespace pellrun::core
