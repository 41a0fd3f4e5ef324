/*
 * Turns a Retry-After value into a wait, trying plain seconds first and an HTTP date second. The
 * date path splits the text into six words, turns day, month, year and clock into seconds since
 * the epoch, and subtracts the present. The number readers must consume the whole text, so
 * trailing characters make a value unreadable.
 */
#include "client/http/retry_after.h"

#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "core/text.h"
#include "core/utc_time.h"

namespace pellrun::client {
namespace {

template <class T>
std::optional<T> parse_unsigned(std::string_view s) {
  // std::from_chars takes no plus sign, so one is removed: "+30" reads as 30, while "+", "++5" and
  // "30s" give nothing.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  T value{};
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
  return value;
}

std::optional<std::int32_t> parse_signed32(std::string_view s) {
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // from_chars would accept a minus of its own, so without this digit test "--5" would pass as 5.
  if (s.empty() || s.front() < '0' || s.front() > '9') return std::nullopt;
  // 64 bits leave room for 2147483648 before it is negated into the lowest 32-bit value.
  std::int64_t value{};
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
  if (negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

// Splits at runs of Unicode white space, dropping empty pieces.
std::vector<std::string_view> split_white_space(std::string_view text) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0, i = 0;
  while (i < text.size()) {
    const std::size_t ws = core::white_space_prefix_length(text.substr(i));
    if (ws > 0) {
      if (i > start) pieces.push_back(text.substr(start, i - start));
      i += ws;
      start = i;
    } else {
      ++i;
    }
  }
  if (start < text.size()) pieces.push_back(text.substr(start));
  return pieces;
}

}  // namespace

std::optional<std::uint64_t> parse_http_date(std::string_view text) {
  const auto pieces = split_white_space(text);
  // "Sun, 06 Nov 1994 08:49:37 GMT" gives exactly six pieces, with the day at index 1 and the
  // clock at index 4.
  if (pieces.size() != 6) return std::nullopt;
  const auto day = parse_unsigned<std::uint32_t>(pieces[1]);
  if (!day) return std::nullopt;
  static constexpr std::array<std::string_view, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  unsigned month = 0;
  for (unsigned i = 0; i < kMonths.size(); ++i) {
    // The comparison is exact, so "nov" is not a month.
    if (kMonths[i] == pieces[2]) month = i + 1;
  }
  if (month == 0) return std::nullopt;
  const auto year = parse_signed32(pieces[3]);
  if (!year) return std::nullopt;
  std::array<std::uint32_t, 3> hms{};
  std::string_view clock = pieces[4];
  for (std::size_t part = 0; part < 3; ++part) {
    const std::size_t colon = clock.find(':');
    const std::string_view field = clock.substr(0, colon);
    const auto v = parse_unsigned<std::uint32_t>(field);
    if (!v) return std::nullopt;
    hms[part] = *v;
    if (colon == std::string_view::npos) {
      // The first two fields must be followed by a colon; "08:49" stops here.
      if (part < 2) return std::nullopt;
      clock = {};
    } else {
      clock.remove_prefix(colon + 1);
    }
  }
  // This must come before the subtraction below: the day is unsigned, and 0 - 1 would wrap to
  // 4294967295.
  if (*day < 1 || *day > 31) return std::nullopt;
  const std::int64_t days = core::days_from_civil(*year, month, 1) + (*day - 1);
  // For 08:49:37 the clock part is 28800 + 2940 + 37 = 31777 seconds.
  const std::int64_t secs = days * 86400 + static_cast<std::int64_t>(hms[0]) * 3600 +
                            static_cast<std::int64_t>(hms[1]) * 60 + static_cast<std::int64_t>(hms[2]);
  if (secs < 0) return std::nullopt;
  return static_cast<std::uint64_t>(secs);
}

std::optional<Duration> retry_after_from_value(std::string_view value, double now_unix_seconds) {
  // Only tabs and printable ASCII go on to the two readings below.
  for (unsigned char c : value) {
    if (c != '\t' && (c < 0x20 || c > 0x7E)) return std::nullopt;
  }
  // A digit string too large for 64 bits fails here, then fails as a date because it is a single
  // word.
  if (const auto secs = parse_unsigned<std::uint64_t>(value)) {
    // Saturate rather than overflow the nanosecond count; the retry budget
    // caps every wait long before this matters.
    constexpr std::uint64_t kMaxSeconds = 9'000'000'000ULL;
    return Duration(static_cast<Duration::rep>(std::min(*secs, kMaxSeconds)) * 1'000'000'000LL);
  }
  const auto date = parse_http_date(value);
  if (!date) return std::nullopt;
  // A date of 1000 against a present of 998.5 gives 1.5 s. A date equal to the present gives a
  // zero wait, not nothing.
  const double until = static_cast<double>(*date) - now_unix_seconds;
  if (until < 0) return std::nullopt;
  return Duration(static_cast<Duration::rep>(std::llround(std::min(until, 9.0e9) * 1e9)));
}

std::optional<Duration> retry_after_from_value(std::string_view value) {
  // The header's date is wall-clock time, so a steady clock could not be compared with it.
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return retry_after_from_value(value, std::chrono::duration<double>(now).count());
}

}  // namespace pellrun::client
