/*
 * Checks the state policy value, the isolation check on public identifiers, the scan for private
 * markers, the token and character counts, and the error texts. The policy and isolation tests
 * take a valid object, from defaults() or solve_isolation(), and spoil one field, so a refusal can
 * only come from that field. No state is shared between tests, so their order does not matter.
 */
#include "orchestrator/strategy/state_policy.h"

#include <gtest/gtest.h>

#include <string>

#include "state_policy_fixtures.h"

namespace pellrun::orchestrator {
namespace {

using Kind = StatePolicyError::Kind;

TEST(StatePolicyTest, DefaultPolicy) {
  const StatePolicy policy = StatePolicy::defaults();
  EXPECT_EQ(policy.contract_version, "algorithm-state-policy-v1");
  EXPECT_EQ(policy.memory_policy, MemoryPolicy::Disabled);
  EXPECT_EQ(policy.history_policy, HistoryPolicy::RawPublicHistory);
  EXPECT_EQ(policy.max_memory_chars, 0u);
  EXPECT_EQ(policy.max_prompt_tokens, 8192u);
  EXPECT_TRUE(policy.validate_frozen());
}

TEST(StatePolicyTest, FrozenChecks) {
  StatePolicy other_version = StatePolicy::defaults();
  other_version.contract_version = "algorithm-state-policy-v2";
  auto refused = other_version.validate_frozen();
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().display(), "unsupported state policy contract version algorithm-state-policy-v2");

  StatePolicy single_run = StatePolicy::defaults();
  // Turning memory on while max_memory_chars is still the default 0 must be refused; the same 0 is
  // valid while memory is Disabled.
  single_run.memory_policy = MemoryPolicy::SingleRun;
  ASSERT_FALSE(single_run.validate_frozen());
  EXPECT_EQ(single_run.validate_frozen().error().kind, Kind::InvalidZeroBudget);
  // One character is enough: the check separates zero from non-zero and asks for no larger
  // minimum.
  single_run.max_memory_chars = 1;
  EXPECT_TRUE(single_run.validate_frozen());

  StatePolicy no_tokens = StatePolicy::defaults();
  no_tokens.max_prompt_tokens = 0;
  ASSERT_FALSE(no_tokens.validate_frozen());
  EXPECT_EQ(no_tokens.validate_frozen().error().display(), "state policy has an invalid zero budget");
}

TEST(StatePolicyTest, PublicIsolation) {
  EXPECT_TRUE(validate_public_isolation(testing::solve_isolation()));
  // Pairs of near misses pin down the match. "System Prompt" is refused in mixed case inside a
  // longer text, yet "systemprompt" without the space passes; the bare word "authorization"
  // passes, but the header form does not.
  const std::pair<std::string, bool> run_ids[] = {
      {"   ", false},
      {"my System Prompt", false},
      {"systemprompt", true},
      {"Authorization: Bearer x", false},
      {"authorization", true},
      {"\u3000", false},  // Unicode white space only
  };
  for (const auto& [run_id, accepted] : run_ids) {
    StatePolicyIsolation isolation = testing::solve_isolation();
    isolation.run_id = run_id;
    auto checked = validate_public_isolation(isolation);
    EXPECT_EQ(checked.has_value(), accepted) << run_id;
    // error() may be read only on a refusal, so accepted rows skip the text check.
    if (!checked) {
      EXPECT_EQ(checked.error().display(), "state policy context has an invalid public isolation field");
    }
  }
}

TEST(StatePolicyTest, PrivateReasoningMarkers) {
  EXPECT_TRUE(contains_state_policy_private_marker("see METADATA://Answer"));
  EXPECT_TRUE(contains_state_policy_private_marker("<PRIVATE>"));
  EXPECT_TRUE(contains_state_policy_private_marker("token=abc"));
  // The spaces around the equals sign break the marker, so "token = abc" counts as public text.
  EXPECT_FALSE(contains_state_policy_private_marker("token = abc"));
  EXPECT_FALSE(contains_state_policy_private_marker("a public summary"));
}

TEST(StatePolicyTest, TokenEstimate) {
  // The expected values fit 4 plus one token for each started group of four characters: 0
  // characters give 4, 4 give 5, and 5 give 6.
  EXPECT_EQ(estimate_prompt_tokens(""), 4u);
  EXPECT_EQ(estimate_prompt_tokens("abcd"), 5u);
  EXPECT_EQ(estimate_prompt_tokens("abcde"), 6u);
  // Characters, not bytes: four two-byte letters are one token.
  EXPECT_EQ(estimate_prompt_tokens("\u00e9\u00e9\u00e9\u00e9"), 5u);
}

TEST(StatePolicyTest, ScalarValueCount) {
  // Valid text counts once per code point, whatever its byte length. In the mixed row 12 bytes
  // make 6 characters. A cut-off three-byte sequence followed by x gives 2 + 1 = 3.
  const struct {
    std::string_view text;
    std::uint64_t count;
  } cases[] = {
      {"", 0},
      {"ascii only", 10},
      {"a\u00e9b\u3000c\U0001F600", 6},
      // Every byte of a malformed sequence counts on its own.
      {"a\xC3", 2},
      {"\xE3\x80x", 3},
      {"\x80\x80", 2},
      {"\xC0\xAF", 2},  // overlong
  };
  for (const auto& c : cases) EXPECT_EQ(count_scalar_values(c.text), c.count) << c.text;
}

TEST(StatePolicyTest, ErrorTexts) {
  EXPECT_EQ(StatePolicyError::over_budget(Kind::RawHistoryOverBudget, 9000, 8192).display(),
            "raw public history requires 9000 tokens; budget is 8192");
  EXPECT_EQ(StatePolicyError::over_budget(Kind::CombinedStateOverBudget, 600, 512).display(),
            "combined prompt state requires 600 tokens; budget is 512");
  EXPECT_EQ(StatePolicyError::of(Kind::VerifiedMemoryDisabled).display(),
            "verified memory is disabled by the frozen state policy");
  // A memory error keeps its own text when wrapped: "l" fills the lemma's place and "r" the
  // reference's.
  EXPECT_EQ(StatePolicyError::from(StatePolicyMemoryError{StatePolicyMemoryError::Kind::InvalidDependency, "l", "r"})
                .display(),
            "lemma l depends on invalid reference r");
}

}  // namespace
}  // namespace pellrun::orchestrator
