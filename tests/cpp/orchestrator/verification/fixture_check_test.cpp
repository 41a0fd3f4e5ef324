/*
 * Tests how text becomes an on/off flag, how the benchmark switch reads that flag from the
 * environment, and how a problem with a candidate answer is matched against the catalogue. The
 * switch test edits the process environment, so its guard has to exist before the first edit. In
 * the catalogue tests an empty optional means the check takes no position, which differs from a
 * Fail.
 */
#include "orchestrator/verification/fixture_check.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "check_verdict.h"
#include "orchestrator/verification/env_flag.h"
#include "orchestrator/verification/known_problem_catalogue.h"

namespace pellrun::orchestrator {
namespace {

using testing::request;

constexpr std::string_view kDodecagon =
    "Find the number of rectangles that can be formed inside a fixed regular dodecagon (12-gon) where each side "
    "of the rectangle lies on either a side or a diagonal of the dodecagon.";

// Outer whitespace is trimmed, including the ideographic space U+3000, and case is folded before
// the whole word is compared. The zero-width space U+200B is not trimmed, and malformed UTF-8
// simply reads as off.
TEST(EnvFlagTest, FlagTextTable) {
  for (std::string_view on : {"1", "on", "yes", "true", "TRUE", "Yes", "On", " true ", "\u3000true\n", "\ttRuE"}) {
    EXPECT_TRUE(flag_text_enabled(on)) << on;
  }
  for (std::string_view off : {"", " ", "0", "false", "off", "no", "2", "truee", "t rue", "y", "enabled", "\xff",
                               "tru\xc3", "\u200btrue"}) {
    EXPECT_FALSE(flag_text_enabled(off)) << off;
  }
}

// Sets or clears the switch for one test and restores the previous state.
class SwitchGuard {
 public:
  SwitchGuard() {
    // The value is copied into a string because a later setenv or unsetenv may invalidate the
    // pointer from getenv.
    if (const char* v = std::getenv(kBenchmarkPublicFixturesVariable)) saved_ = v;
  }
  ~SwitchGuard() {
    // An empty value that was set is still an engaged optional, so it comes back as empty rather
    // than as unset.
    if (saved_) {
      setenv(kBenchmarkPublicFixturesVariable, saved_->c_str(), 1);
    } else {
      unsetenv(kBenchmarkPublicFixturesVariable);
    }
  }
  SwitchGuard(const SwitchGuard&) = delete;
  SwitchGuard& operator=(const SwitchGuard&) = delete;

 private:
  std::optional<std::string> saved_;
};

// A result cached in a static would fail at the first change from off to on.
TEST(FixtureCheckTest, SwitchIsReadAfreshOnEveryCall) {
  SwitchGuard guard;
  unsetenv(kBenchmarkPublicFixturesVariable);
  EXPECT_FALSE(benchmark_public_fixtures_enabled());
  setenv(kBenchmarkPublicFixturesVariable, " Yes ", 1);
  EXPECT_TRUE(benchmark_public_fixtures_enabled());
  setenv(kBenchmarkPublicFixturesVariable, "0", 1);
  EXPECT_FALSE(benchmark_public_fixtures_enabled());
  setenv(kBenchmarkPublicFixturesVariable, "", 1);
  EXPECT_FALSE(benchmark_public_fixtures_enabled());
  setenv(kBenchmarkPublicFixturesVariable, "1", 1);
  EXPECT_TRUE(benchmark_public_fixtures_enabled());
}

TEST(FixtureCheckTest, AcceptsOnlyCatalogueAnswers) {
  const std::optional<VerifierDecision> decision = deterministic_public_checks(request(kDodecagon, "315"));
  ASSERT_TRUE(decision.has_value());
  EXPECT_EQ(decision->status, VerificationStatus::Pass);
  // Index 34 ties this test to the catalogue's order: an entry inserted earlier shifts the
  // expected message.
  EXPECT_EQ(decision->summary, known_problem_catalogue()[34].message);
  EXPECT_TRUE(decision->evidence_refs.empty());
  // A wrong answer to a catalogued problem yields no decision, not a Fail.
  EXPECT_EQ(deterministic_public_checks(request(kDodecagon, "316")), std::nullopt);
  EXPECT_EQ(deterministic_public_checks(request("What is 2 + 3*4?", "14")), std::nullopt);
}

TEST(FixtureCheckTest, GenericChecksPlayNoPart) {
  // The generic arithmetic check would reject 315 here; the fixture check
  // consults only the catalogue.
  const std::string problem = std::string(kDodecagon) + " What is 2 + 3?";
  // The catalogue problem is still recognised with extra text after it.
  const std::optional<VerifierDecision> decision = deterministic_public_checks(request(problem, "315"));
  ASSERT_TRUE(decision.has_value());
  EXPECT_EQ(decision->status, VerificationStatus::Pass);
}

}  // namespace
}  // namespace pellrun::orchestrator
