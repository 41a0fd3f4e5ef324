// Reading the Retry-After header: a whole number of seconds or an HTTP date
// (IMF-fixdate) counted from now. Bad input gives nothing; never fails.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "client/http/client_error.h"

namespace pellrun::client {

// Seconds since the Unix epoch of an IMF-fixdate text such as
// "Sun, 06 Nov 1994 08:49:37 GMT"; nothing when it cannot be read or lies
// before the epoch. Weekday and zone words are not examined.
std::optional<std::uint64_t> parse_http_date(std::string_view text);

// The wait a Retry-After value asks for, measured against `now_unix_seconds`
// (fractional seconds since the epoch). Nothing for an absent, unreadable or
// past value.
std::optional<Duration> retry_after_from_value(std::string_view value, double now_unix_seconds);
// The same against the wall clock.
std::optional<Duration> retry_after_from_value(std::string_view value);

}  // namespace pellrun::client
