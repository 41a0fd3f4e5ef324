/*
 * Turns a nanosecond time into UTC text by splitting it into whole seconds, broken into calendar
 * fields, and a sub-second rest.
 */
#include "filekv/time_text.h"

#include <ctime>

#include <fmt/format.h>

namespace pellrun::filekv {

namespace {
struct Split {
  std::tm tm{};
  std::int64_t nanos = 0;
};
Split split(SystemTime t) {
  auto ns = t.time_since_epoch().count();
  std::int64_t secs = ns / 1'000'000'000;
  std::int64_t frac = ns % 1'000'000'000;
  // Division truncates toward zero, so a time before 1970 borrows a second: -1 ns gives secs 0 and
  // frac -1, which become -1 and 999999999, that is 1969-12-31T23:59:59.999999999Z.
  if (frac < 0) {
    frac += 1'000'000'000;
    --secs;
  }
  Split s;
  std::time_t tt = static_cast<std::time_t>(secs);
  gmtime_r(&tt, &s.tm);
  s.nanos = frac;
  return s;
}
}  // namespace

std::string rfc3339_utc(SystemTime t) {
  Split s = split(t);
  std::string out = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", s.tm.tm_year + 1900, s.tm.tm_mon + 1,
                                s.tm.tm_mday, s.tm.tm_hour, s.tm.tm_min, s.tm.tm_sec);
  // 1500 ns is not a whole number of microseconds, so it takes nine digits: ".000001500".
  if (s.nanos != 0) {
    if (s.nanos % 1'000'000 == 0) {
      out += fmt::format(".{:03}", s.nanos / 1'000'000);
    } else if (s.nanos % 1'000 == 0) {
      out += fmt::format(".{:06}", s.nanos / 1'000);
    } else {
      out += fmt::format(".{:09}", s.nanos);
    }
  }
  out.push_back('Z');
  return out;
}

std::string file_stamp_utc(SystemTime t) {
  Split s = split(t);
  // The fraction is dropped, so two times within one second give the same stamp.
  return fmt::format("{:04}{:02}{:02}_{:02}{:02}{:02}", s.tm.tm_year + 1900, s.tm.tm_mon + 1, s.tm.tm_mday,
                     s.tm.tm_hour, s.tm.tm_min, s.tm.tm_sec);
}

}  // namespace pellrun::filekv
