/*
 * Checks how host limits are parsed from text, chosen from two environment variables and compared
 * with a run's usage. Only the wall time is configurable: the millisecond variable is tried first,
 * then the seconds variable, then a built-in default, while the other limits are constants. Most
 * tests pass a lookup function in place of the environment; those that need the real one go
 * through a guard that restores it.
 */
#include "orchestrator/run/host_limits.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace pellrun::orchestrator {
namespace {

constexpr std::uint64_t kMax64 = 18446744073709551615ULL;

TEST(HostLimitValue, ParsesTrimmedUnsignedDecimalsOnly) {
  struct Case {
    std::string text;
    std::optional<std::uint64_t> value;
  };
  // White space is trimmed at both ends and one plus sign may lead. A minus is refused even for
  // zero, and after the sign only digits may follow, so units, exponents and inner spaces fail.
  const Case cases[] = {
      {"90000", 90000},
      {"  90000  ", 90000},
      {"+90000", 90000},
      {"\t\n90000\r", 90000},
      {"\u00a0\u300042\u2003", 42},  // Unicode white space (no-break, ideographic, em space)
      {"0", 0},
      {"007", 7},
      {"18446744073709551615", kMax64},
      {"18446744073709551616", std::nullopt},  // one past 64 bits
      {"99999999999999999999", std::nullopt},
      {"-90000", std::nullopt},
      {"-0", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"++1", std::nullopt},
      {"+ 1", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"9e4", std::nullopt},
      {"90000ms", std::nullopt},
      {"90 000", std::nullopt},
      {"0x10", std::nullopt},
      {"1.5", std::nullopt},
  };
  for (const Case& c : cases) {
    // The text is printed in quotes, so a failing case made of white space can still be
    // recognised.
    EXPECT_EQ(parse_host_limit_value(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(CanonicalHostLimits, WallTimeFromTheTwoVariables) {
  struct Case {
    std::optional<std::string> ms;    // PELLRUN_REQUEST_MAX_WALL_TIME_MS
    std::optional<std::string> secs;  // PELLRUN_SOLVE_STEP_TIMEOUT_SECS
    std::uint64_t wall_ms;
  };
  // A value is used only if it lies in 1 to 1200000 ms; one outside is passed over, not clamped.
  // For example "1200001" with "30" gives 30 x 1000 = 30000, and "1201" seconds alone gives
  // 1201000, which is too large, so the default of 1200000 applies.
  const Case cases[] = {
      {std::nullopt, std::nullopt, 1200000},
      {"90000", std::nullopt, 90000},
      {" 90000 ", std::nullopt, 90000},
      {"+90000", std::nullopt, 90000},
      {"1", "30", 1},
      {"1200000", std::nullopt, 1200000},
      {"1200001", std::nullopt, 1200000},  // valid but out of range, no seconds
      {"1200001", "30", 30000},
      {"-90000", std::nullopt, 1200000},
      {"9e4", "7", 7000},
      {"", "7", 7000},
      {"+", std::nullopt, 1200000},
      {"0", "0", 1200000},  // 0 x 1000 is outside 1..=1200000
      {"0", "5", 5000},
      {std::nullopt, "1200", 1200000},
      {std::nullopt, "1201", 1200000},
      {std::nullopt, "1", 1000},
      {std::nullopt, " +2 ", 2000},
      {std::nullopt, "18446744073709551615", 1200000},  // seconds x 1000 overflows
      {std::nullopt, "18446744073709551", 1200000},     // the product fits but is out of range
      {"99999999999999999999", "5", 5000},              // an overflowing A falls back to B
      {"99999999999999999999", std::nullopt, 1200000},
      {std::nullopt, "abc", 1200000},
      {"60000", "5", 60000},  // A wins when usable
  };
  for (const Case& c : cases) {
    // Any other name is answered as absent, so a lookup under a wrong name would fall through to
    // the default and fail the cases.
    const auto limits = canonical_host_limits_from([&](std::string_view name) -> std::optional<std::string> {
      if (name == kRequestMaxWallTimeMsVariable) return c.ms;
      if (name == kSolveStepTimeoutSecsVariable) return c.secs;
      return std::nullopt;
    });
    EXPECT_EQ(limits.max_wall_time_ms, c.wall_ms) << "A=" << c.ms.value_or("<absent>")
                                                  << " B=" << c.secs.value_or("<absent>");
  }
}

TEST(CanonicalHostLimits, OtherLimitsAreFixed) {
  // The lookup answers "5" to whatever name it is asked, so a limit that started reading a
  // variable would no longer match its constant.
  const auto limits = canonical_host_limits_from([](std::string_view) { return std::optional<std::string>("5"); });
  EXPECT_EQ(limits.max_tokens, 1250000U);
  EXPECT_EQ(limits.max_tool_calls, 8U);
  EXPECT_EQ(limits.max_nodes, 128U);
  EXPECT_EQ(limits.max_wall_time_ms, 5U);
  EXPECT_EQ(limits.max_cost_micro_usd, 12500000U);
}

// Sets or clears both variables for the life of a test and restores them.
class ScopedWallTimeEnvironment {
 public:
  // Both old values are saved before either variable is changed. They are copied into strings
  // because a pointer from getenv may become invalid once the environment is modified.
  ScopedWallTimeEnvironment(const char* ms, const char* secs) {
    for (const char* name : {kMsName, kSecsName}) {
      if (const char* old = std::getenv(name)) saved_[name] = old;
    }
    apply(kMsName, ms);
    apply(kSecsName, secs);
  }
  ~ScopedWallTimeEnvironment() {
    for (const char* name : {kMsName, kSecsName}) {
      auto it = saved_.find(name);
      // A name missing from the saved map was unset before, so it is unset again instead of being
      // left as an empty string.
      apply(name, it == saved_.end() ? nullptr : it->second.c_str());
    }
  }

 private:
  static constexpr const char* kMsName = "PELLRUN_REQUEST_MAX_WALL_TIME_MS";
  static constexpr const char* kSecsName = "PELLRUN_SOLVE_STEP_TIMEOUT_SECS";
  // A null value removes the variable, which differs from setting it to "". The environment
  // belongs to the whole process, so no other thread should use it meanwhile.
  static void apply(const char* name, const char* value) {
    if (value == nullptr) {
      ::unsetenv(name);
    } else {
      ::setenv(name, value, 1);
    }
  }
  std::map<std::string, std::string> saved_;
};

// Three scopes in one process give three different results, so a limit cached after the first call
// would fail here.
TEST(CanonicalHostLimits, ReadsTheProcessEnvironmentOnEveryCall) {
  {
    ScopedWallTimeEnvironment env(" 45000 ", nullptr);
    EXPECT_EQ(canonical_host_limits().max_wall_time_ms, 45000U);
  }
  {
    // With the millisecond variable unset, 12 seconds become 12 x 1000 = 12000 ms.
    ScopedWallTimeEnvironment env(nullptr, "12");
    EXPECT_EQ(canonical_host_limits().max_wall_time_ms, 12000U);
  }
  {
    ScopedWallTimeEnvironment env(nullptr, nullptr);
    EXPECT_EQ(canonical_host_limits().max_wall_time_ms, 1200000U);
  }
}

TEST(CanonicalHostLimits, AValueThatIsNotUtf8CountsAsAbsent) {
  // "\xff" is not UTF-8: A counts as absent, so B decides.
  ScopedWallTimeEnvironment env("\xff", "3");
  EXPECT_EQ(canonical_host_limits().max_wall_time_ms, 3000U);
  // This guard nests inside the first and saves its values. They are destroyed in reverse order,
  // so the original environment returns at the end. With one variable unset and the other
  // unreadable, the default remains.
  ScopedWallTimeEnvironment only_bad_secs(nullptr, "\xff");
  EXPECT_EQ(canonical_host_limits().max_wall_time_ms, 1200000U);
}

TEST(WithinHostLimits, EachLimitAndItsBoundary) {
  const CanonicalHostLimits limits{
      .max_tokens = 100, .max_tool_calls = 3, .max_nodes = 5, .max_wall_time_ms = 60000, .max_cost_micro_usd = 900};
  struct Case {
    const char* what;
    RunUsageSnapshot usage;
    bool within;
  };
  // Fields left out are zero, so each refused case has exactly one cause. Counts and cost may
  // equal their limit and fail one above it, while wall time fails on reaching it: 59999 passes
  // and 60000 does not.
  const Case cases[] = {
      {"nothing used", {}, true},
      {"every limit reached but wall time", {.tokens = 100, .tool_calls = 3, .nodes = 5, .wall_ms = 59999,
                                              .local_cost_micro_usd = 900}, true},
      {"tokens exceeded", {.tokens = 101}, false},
      {"tool calls exceeded", {.tool_calls = 4}, false},
      {"nodes exceeded", {.nodes = 6}, false},
      {"wall time reached at equality", {.wall_ms = 60000}, false},
      {"cost exceeded", {.local_cost_micro_usd = 901}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(within_host_limits(limits, c.usage), c.within) << c.what;
}

TEST(WithinHostLimits, ZeroLimitsAreNeverCompared) {
  const RunUsageSnapshot huge{.tokens = kMax64, .tool_calls = kMax64, .nodes = kMax64, .wall_ms = kMax64,
                              .local_cost_micro_usd = kMax64};
  // Zero means no limit, so even the largest possible usage passes; a plain comparison would
  // refuse every field.
  EXPECT_TRUE(within_host_limits(CanonicalHostLimits{0, 0, 0, 0, 0}, huge));
}

}  // namespace
}  // namespace pellrun::orchestrator
