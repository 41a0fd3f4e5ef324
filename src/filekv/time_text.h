// Time texts of the store: RFC 3339 in UTC and the UTC file-name stamp.
#pragma once

#include <chrono>
#include <string>

namespace pellrun::filekv {

using SystemTime = std::chrono::time_point<std::chrono::system_clock, std::chrono::nanoseconds>;

// "2026-12-12T15:42:07Z", or with 3, 6 or 9 fraction digits, the fewest that
// show the sub-second part exactly: "2026-12-12T15:42:07.120Z".
std::string rfc3339_utc(SystemTime t);
// "%Y%m%d_%H%M%S" of the UTC time: "20261212_154207".
std::string file_stamp_utc(SystemTime t);

}  // namespace pellrun::filekv
