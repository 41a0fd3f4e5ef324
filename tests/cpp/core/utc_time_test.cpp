/*
 * Checks the conversions between UtcTime, RFC 3339 text and civil calendar fields, on both sides
 * of the 1970 epoch. Every instant in the first table is formatted and then parsed back, which
 * holds the two directions to the same nanosecond. The later tests cover offsets, refused texts
 * and day counts.
 */
#include "core/utc_time.h"

#include <tuple>

#include <gtest/gtest.h>

namespace pellrun::core {
namespace {

using std::chrono::nanoseconds;
using std::chrono::seconds;

// The nanoseconds are added whatever the sign of the seconds, so at(-1, 500'000'000) lies half a
// second before the epoch and reads 23:59:59.500.
UtcTime at(std::int64_t secs, std::int64_t nanos = 0) { return UtcTime(seconds(secs)) + nanoseconds(nanos); }

// The fraction has three, six or nine digits, or is left out for a whole second: 120'500'000 ns
// does not fit in three, so it prints as .120500.
TEST(UtcTimeTest, FractionUsesFewestExactDigits) {
  const struct {
    UtcTime t;
    const char* text;
  } cases[] = {
      {at(0), "1970-01-01T00:00:00Z"},
      {at(1700000000, 120'000'000), "2023-11-14T22:13:20.120Z"},
      {at(1700000000, 120'500'000), "2023-11-14T22:13:20.120500Z"},
      {at(1700000000, 1), "2023-11-14T22:13:20.000000001Z"},
      {at(951782400), "2000-02-29T00:00:00Z"},
      {at(-1), "1969-12-31T23:59:59Z"},
      {at(-1, 500'000'000), "1969-12-31T23:59:59.500Z"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(format_utc_time(c.t), c.text);
    auto back = parse_rfc3339(c.text);
    ASSERT_TRUE(back.has_value()) << c.text;
    EXPECT_EQ(*back, c.t) << c.text;
  }
}

// The offset is subtracted: 12:00 at +02:00 is 10:00 UTC, and 23:30 at -01:30 passes midnight to
// 01:00 of the next day.
TEST(UtcTimeTest, OffsetsConvertToUtc) {
  auto t = parse_rfc3339("2024-05-01T12:00:00.25+02:00");
  ASSERT_TRUE(t.has_value());
  EXPECT_EQ(format_utc_time(*t), "2024-05-01T10:00:00.250Z");
  auto u = parse_rfc3339("2024-05-01t23:30:00-01:30");
  ASSERT_TRUE(u.has_value());
  EXPECT_EQ(format_utc_time(*u), "2024-05-02T01:00:00Z");
}

TEST(UtcTimeTest, RefusesMalformedTexts) {
  for (const char* bad : {"", "2024-05-01", "2024-05-01T12:00:00", "2024-13-01T00:00:00Z", "2023-02-29T00:00:00Z",
                          "2024-05-01T24:00:00Z", "2024-05-01T12:00:00Zjunk", "2024-05-01T12:00:00.Z",
                          "20x4-05-01T12:00:00Z", "2024-05-01T12:00:00+2:00"}) {
    EXPECT_FALSE(parse_rfc3339(bad).has_value()) << bad;
  }
}

TEST(UtcTimeTest, CivilFieldsAndDayCounts) {
  const struct {
    UtcTime t;
    CivilTime c;
  } cases[] = {
      {at(0), {1970, 1, 1, 0, 0, 0, 0}},
      {at(951782400 + 3661, 5), {2000, 2, 29, 1, 1, 1, 5}},
      {at(-1, 500'000'000), {1969, 12, 31, 23, 59, 59, 500'000'000}},
  };
  for (const auto& k : cases) {
    const CivilTime c = civil_time(k.t);
    EXPECT_EQ(std::tie(c.year, c.month, c.day, c.hour, c.minute, c.second, c.nanos),
              std::tie(k.c.year, k.c.month, k.c.day, k.c.hour, k.c.minute, k.c.second, k.c.nanos));
  }
  EXPECT_EQ(days_from_civil(1970, 1, 1), 0);
  // 2000 is a leap year, so this is one day after 29 February, which is day 951782400 / 86400 =
  // 11016.
  EXPECT_EQ(days_from_civil(2000, 3, 1), 11017);
  EXPECT_EQ(days_from_civil(1969, 12, 31), -1);
  EXPECT_EQ(days_from_civil(2024, 2, 30), days_from_civil(2024, 3, 1));  // days run on past the month
}

}  // namespace
}  // namespace pellrun::core
