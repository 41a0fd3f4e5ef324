/*
 * Converts between nanosecond UTC instants, calendar fields and RFC 3339 text. Formatting splits
 * an instant into days and a time of day with civil_time, which gets the date from
 * civil_from_days; parsing reads fields left to right through a Cursor and rebuilds the instant
 * with days_from_civil, the inverse calculation. Both date routines count years from March, so the
 * leap day falls at the end of a year and month lengths follow one formula. Instants before 1970
 * are negative, which is why divisions here are adjusted to round down.
 */
#include "core/utc_time.h"

#include <cstdint>
#include <cstdlib>

#include <fmt/format.h>

namespace pellrun::core {
namespace {

using std::chrono::days;
using std::chrono::nanoseconds;

constexpr std::int64_t kNanosPerSecond = 1'000'000'000;
constexpr std::int64_t kSecondsPerDay = 86'400;

// Proleptic Gregorian date of a day count since 1970-01-01 (years taken to
// start in March, 400-year cycles of 146097 days).
void civil_from_days(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) noexcept {
  // Moves day zero to 0000-03-01. For 1970-01-01, z becomes 719468, era 4, doe 135080, yoe 369,
  // doy 306 and mp 10, which gives day 1, month 1 and year 369 + 1600 + 1 = 1970.
  z += 719468;
  // Integer division truncates toward zero, so negative values are shifted first: -1 must land in
  // era -1 with doe 146096, not in era 0.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  // January and February belong to the March-based year that began the calendar year before, hence
  // the extra one.
  y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
}

bool is_leap(std::int64_t y) noexcept { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

unsigned days_in_month(std::int64_t y, unsigned m) noexcept {
  static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // m must be 1..12, as it indexes the table unchecked.
  return m == 2 && is_leap(y) ? 29 : kDays[m - 1];
}

// A forward-only reader over borrowed text. peek() and skip() do not check bounds, so callers test
// done() first; digits() and expect() check for themselves and leave the position unchanged on
// failure.
class Cursor {
 public:
  explicit Cursor(std::string_view s) : s_(s) {}
  bool done() const { return i_ >= s_.size(); }
  char peek() const { return s_[i_]; }
  void skip() { ++i_; }
  // Reads exactly n digits.
  bool digits(std::size_t n, std::int64_t& out) {
    if (s_.size() - i_ < n) return false;
    std::int64_t v = 0;
    for (std::size_t k = 0; k < n; ++k) {
      const char c = s_[i_ + k];
      if (c < '0' || c > '9') return false;
      v = v * 10 + (c - '0');
    }
    i_ += n;
    out = v;
    return true;
  }
  bool expect(char c) {
    if (done() || s_[i_] != c) return false;
    ++i_;
    return true;
  }

 private:
  std::string_view s_;
  std::size_t i_ = 0;
};

constexpr std::string_view kInvalid = "input contains invalid characters";
constexpr std::string_view kTooShort = "premature end of input";
constexpr std::string_view kOutOfRange = "input is out of range";
constexpr std::string_view kTrailing = "trailing input";

}  // namespace

UtcTime utc_now() noexcept {
  return std::chrono::time_point_cast<nanoseconds>(std::chrono::system_clock::now());
}

std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) noexcept {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // The unsigned sum with -3 wraps round to the intended m - 3, so March is month 0 and February
  // month 11.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

CivilTime civil_time(UtcTime t) noexcept {
  const std::int64_t ns_total = t.time_since_epoch().count();
  std::int64_t secs = ns_total / kNanosPerSecond;
  std::int64_t nanos = ns_total % kNanosPerSecond;
  // Borrows a second so the fraction is never negative, and the day step below does the same. One
  // nanosecond before the epoch becomes second -1 with 999999999 nanoseconds, then day -1 with
  // 86399 seconds: 1969-12-31T23:59:59.999999999.
  if (nanos < 0) {
    nanos += kNanosPerSecond;
    --secs;
  }
  std::int64_t day = secs / kSecondsPerDay;
  std::int64_t sod = secs % kSecondsPerDay;
  if (sod < 0) {
    sod += kSecondsPerDay;
    --day;
  }
  CivilTime c;
  civil_from_days(day, c.year, c.month, c.day);
  c.hour = static_cast<unsigned>(sod / 3600);
  c.minute = static_cast<unsigned>(sod / 60 % 60);
  c.second = static_cast<unsigned>(sod % 60);
  c.nanos = nanos;
  return c;
}

void append_utc_time(UtcTime t, std::string& out) {
  const CivilTime c = civil_time(t);
  const std::int64_t y = c.year;
  const std::int64_t nanos = c.nanos;
  if (y >= 0 && y <= 9999) {
    fmt::format_to(std::back_inserter(out), "{:04}", y);
  } else {
    fmt::format_to(std::back_inserter(out), "{}{:04}", y < 0 ? '-' : '+', y < 0 ? -y : y);
  }
  fmt::format_to(std::back_inserter(out), "-{:02}-{:02}T{:02}:{:02}:{:02}", c.month, c.day, c.hour, c.minute,
                 c.second);
  if (nanos != 0) {
    // Tries the shortest exact width first: 500000000 prints as .500, 120000 as .000120 and 1500
    // as .000001500.
    if (nanos % 1'000'000 == 0) {
      fmt::format_to(std::back_inserter(out), ".{:03}", nanos / 1'000'000);
    } else if (nanos % 1'000 == 0) {
      fmt::format_to(std::back_inserter(out), ".{:06}", nanos / 1'000);
    } else {
      fmt::format_to(std::back_inserter(out), ".{:09}", nanos);
    }
  }
  out.push_back('Z');
}

std::string format_utc_time(UtcTime t) {
  std::string out;
  out.reserve(32);
  append_utc_time(t, out);
  return out;
}

std::expected<UtcTime, std::string> parse_rfc3339(std::string_view text) {
  Cursor c(text);
  std::int64_t y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  auto fail = [&](std::string_view why) { return std::unexpected(std::string(why)); };
  // An empty view means success. Only a field with nothing left is "premature end of input"; a
  // cut-off one, such as "202" for the year, counts as invalid characters.
  auto field = [&](std::size_t n, std::int64_t& out) -> std::string_view {
    if (c.done()) return kTooShort;
    return c.digits(n, out) ? std::string_view() : kInvalid;
  };
  auto sep = [&](char ch) -> std::string_view {
    if (c.done()) return kTooShort;
    return c.expect(ch) ? std::string_view() : kInvalid;
  };
  if (auto e = field(4, y); !e.empty()) return fail(e);
  if (auto e = sep('-'); !e.empty()) return fail(e);
  if (auto e = field(2, mo); !e.empty()) return fail(e);
  if (auto e = sep('-'); !e.empty()) return fail(e);
  if (auto e = field(2, d); !e.empty()) return fail(e);
  if (c.done()) return fail(kTooShort);
  if (c.peek() == 'T' || c.peek() == 't' || c.peek() == ' ') {
    c.skip();
  } else {
    return fail(kInvalid);
  }
  if (auto e = field(2, h); !e.empty()) return fail(e);
  if (auto e = sep(':'); !e.empty()) return fail(e);
  if (auto e = field(2, mi); !e.empty()) return fail(e);
  if (auto e = sep(':'); !e.empty()) return fail(e);
  if (auto e = field(2, s); !e.empty()) return fail(e);
  std::int64_t nanos = 0;
  if (!c.done() && c.peek() == '.') {
    c.skip();
    int n = 0;
    while (!c.done() && c.peek() >= '0' && c.peek() <= '9') {
      // Digits past the ninth are consumed but not added, which truncates the fraction and keeps
      // nanos below one second.
      if (n < 9) nanos = nanos * 10 + (c.peek() - '0');
      ++n;
      c.skip();
    }
    if (n == 0) return fail(c.done() ? kTooShort : kInvalid);
    // Scales short fractions up to nanoseconds: ".5" gives 5, then eight multiplications by ten
    // make 500000000.
    for (int k = n; k < 9; ++k) nanos *= 10;
  }
  if (c.done()) return fail(kTooShort);
  std::int64_t offset = 0;
  if (c.peek() == 'Z' || c.peek() == 'z') {
    c.skip();
  } else if (c.peek() == '+' || c.peek() == '-') {
    const bool neg = c.peek() == '-';
    c.skip();
    std::int64_t oh = 0, om = 0;
    if (auto e = field(2, oh); !e.empty()) return fail(e);
    if (auto e = sep(':'); !e.empty()) return fail(e);
    if (auto e = field(2, om); !e.empty()) return fail(e);
    if (oh > 23 || om > 59) return fail(kOutOfRange);
    // The offset is subtracted from the local time later, so 12:00+02:00 becomes 10:00 UTC.
    offset = (oh * 3600 + om * 60) * (neg ? -1 : 1);
  } else {
    return fail(kInvalid);
  }
  if (!c.done()) return fail(kTrailing);
  // The month is tested before days_in_month uses it as an index, and short-circuiting keeps that
  // order. These ranges are checked only after the whole text has been read, so trailing input is
  // reported ahead of an impossible date.
  if (mo < 1 || mo > 12 || d < 1 || d > days_in_month(y, static_cast<unsigned>(mo)) || h > 23 || mi > 59 ||
      s > 60) {
    return fail(kOutOfRange);
  }
  // A leap second (60) cannot be held by the clock; it reads as the first
  // second of the next minute.
  const std::int64_t day = days_from_civil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
  const std::int64_t secs = day * kSecondsPerDay + h * 3600 + mi * 60 + s - offset;
  // Range of an int64 nanosecond count: about the years 1677 to 2262.
  constexpr std::int64_t kMaxSecs = INT64_MAX / kNanosPerSecond - 1;
  // The limit sits one second inside the int64 range, so neither the multiplication nor the added
  // fraction can overflow: 9223372035 seconds plus 999999999 nanoseconds still fits.
  if (secs > kMaxSecs || secs < -kMaxSecs) return fail(kOutOfRange);
  return UtcTime(nanoseconds(secs * kNanosPerSecond + nanos));
}

}  // namespace pellrun::core
