/*
 * Exercises the parser that turns inline JSON text into a strategy configuration plus a tool
 * dispatch descriptor. The text is either a bare configuration, for which the descriptor is
 * derived, or an envelope whose own descriptor must be bound to the configuration hash and mode.
 * The refusal tests fix the error text for each stage: the inline-object check, JSON reading, the
 * envelope, the state policy and the preflight. The last test compares the built-in profile with
 * one computed from the built-in facade.
 */
#include "orchestrator/delivery/inline_profile_intake.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "contracts/inline_profile.h"
#include "cpp/orchestrator/strategy/portfolio_config_fixtures.h"
#include "json/writer.h"
#include "orchestrator/strategy/strategy_facade.h"
#include "orchestrator/strategy/tool_dispatch_hash.h"

namespace pellrun::orchestrator {
namespace {

using core::ToolDispatchMode;
using testing::fallback_config;

const std::vector<std::string> kNoCapabilities;

std::string text_of(const contracts::StrategyPortfolioConfigV1& config) {
  return json::to_compact_string(json::to_value(config));
}

// The envelope text of `config` with a descriptor of the given members.
std::string envelope_of(const contracts::StrategyPortfolioConfigV1& config, std::string_view schema_version,
                        ToolDispatchMode mode, std::string_view profile_hash) {
  // The members are written as given, without a check, so a test can pair a mode with the hash of
  // another mode or with an unknown version.
  json::Object dispatch;
  dispatch.insert_or_assign("schema_version", json::Value(std::string(schema_version)));
  dispatch.insert_or_assign("mode", json::Value(std::string(core::tool_dispatch_mode_text(mode))));
  dispatch.insert_or_assign("profile_hash", json::Value(std::string(profile_hash)));
  json::Object envelope;
  envelope.insert_or_assign("strategy_profile", json::to_value(config));
  envelope.insert_or_assign("tool_dispatch", json::Value(std::move(dispatch)));
  return json::to_compact_string(json::Value(std::move(envelope)));
}

// An accepted text yields the word "accepted", so a refusal test that unexpectedly passes the
// parser fails with a readable difference instead of reading an absent error.
std::string failure_of(std::string_view text) {
  auto profile = parse_inline_canonical_profile(text, kNoCapabilities);
  return profile ? std::string("accepted") : profile.error();
}

TEST(InlineProfileIntake, BareConfigurationGetsTheDerivedDescriptor) {
  const auto config = fallback_config();
  // Whitespace before and after the object is allowed; the test for the opening brace must
  // therefore skip it.
  auto profile = parse_inline_canonical_profile("  \n" + text_of(config) + "\t ", kNoCapabilities);
  ASSERT_TRUE(profile.has_value()) << profile.error();
  EXPECT_EQ(profile->config, config);
  // With no descriptor in the text, the mode is BlueprintDirect and the hash is computed from the
  // configuration's own hash.
  EXPECT_EQ(profile->tool_dispatch,
            (core::ToolDispatchDescriptorV1{"v1", ToolDispatchMode::BlueprintDirect,
                                            tool_dispatch_profile_hash(config.config_hash, ToolDispatchMode::BlueprintDirect)}));
  EXPECT_EQ(derived_tool_dispatch(config), profile->tool_dispatch);
}

TEST(InlineProfileIntake, EnvelopeKeepsItsBoundDescriptor) {
  const auto config = fallback_config();
  // This differs from the mode derived for a bare configuration, so finding it in the result shows
  // that the envelope's descriptor was used.
  const ToolDispatchMode mode = ToolDispatchMode::JsonArgumentMaterialization;
  auto profile = parse_inline_canonical_profile(
      envelope_of(config, "v1", mode, tool_dispatch_profile_hash(config.config_hash, mode)), kNoCapabilities);
  ASSERT_TRUE(profile.has_value()) << profile.error();
  EXPECT_EQ(profile->config, config);
  EXPECT_EQ(profile->tool_dispatch.mode, mode);
}

TEST(InlineProfileIntake, OnlyInlineObjectsAreRead) {
  const std::string inline_only = "strategy_profile must be an inline JSON object; paths and URLs are not accepted";
  // The first character after whitespace decides, not whether the text is valid JSON: the array
  // and the quoted "{}" are both valid JSON and still refused.
  for (std::string_view text : {"", "   ", "/etc/strategy.json", "https://example.com/profile.json", "[1, 2]",
                                "profile.json", "\"{}\""}) {
    EXPECT_EQ(failure_of(text), inline_only) << text;
    // The configuration-only parser applies the same rule with the same message.
    auto bare = parse_strategy_portfolio_config(text);
    ASSERT_FALSE(bare.has_value());
    EXPECT_EQ(bare.error(), inline_only);
  }
  // An opening brace passes the inline check, so the failure comes from the JSON reader. Column 2
  // is the 'n', where a quoted key should begin.
  EXPECT_EQ(failure_of("{not json"), "invalid strategy profile JSON: key must be a string at line 1 column 2");
  // The same bad text gets a different prefix here, which tells the two entry points apart.
  EXPECT_TRUE(parse_strategy_portfolio_config("{not json").error().starts_with("invalid strategy portfolio JSON: "));
}

TEST(InlineProfileIntake, EnvelopeRefusals) {
  const auto config = fallback_config();
  const std::string direct_hash = tool_dispatch_profile_hash(config.config_hash, ToolDispatchMode::BlueprintDirect);
  const std::string materialization_hash =
      tool_dispatch_profile_hash(config.config_hash, ToolDispatchMode::JsonArgumentMaterialization);
  std::string upper_hash = direct_hash;
  // The cast to unsigned char is needed because toupper is undefined for negative char values.
  for (char& c : upper_hash) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::string unbound = "tool dispatch profile_hash must bind strategy_profile.config_hash and mode";
  // The hash is a genuine one, but for the other mode, so a check of its form alone would let it
  // through.
  EXPECT_EQ(failure_of(envelope_of(config, "v1", ToolDispatchMode::BlueprintDirect, materialization_hash)), unbound);
  // The binding compares exact text: the same digest in upper case does not count as equal.
  EXPECT_EQ(failure_of(envelope_of(config, "v1", ToolDispatchMode::BlueprintDirect, upper_hash)), unbound);
  // The hash is correct here, which leaves the schema version as the reason for the refusal.
  EXPECT_EQ(failure_of(envelope_of(config, "v2", ToolDispatchMode::BlueprintDirect, direct_hash)),
            "invalid tool dispatch descriptor: InvalidInput/unsupported_tool_dispatch_descriptor: v2");

  std::string extra = envelope_of(config, "v1", ToolDispatchMode::BlueprintDirect, direct_hash);
  // Position 1 lies just after the opening brace, so the new member and its trailing comma keep
  // the JSON valid.
  extra.insert(1, R"("comment":"x",)");
  EXPECT_TRUE(failure_of(extra).starts_with("invalid canonical strategy profile envelope: unknown field `comment`"))
      << failure_of(extra);
  // An object with strategy_profile but no tool_dispatch is reported as a faulty envelope, not as
  // a bare configuration with an unknown field.
  EXPECT_TRUE(failure_of(R"({"strategy_profile":{}})").starts_with("invalid canonical strategy profile envelope: "));
}

TEST(InlineProfileIntake, StatePolicyHoldsOnlyItsOwnMembers) {
  json::Value config = json::to_value(fallback_config());
  // Each call works on a copy, so one policy does not carry over into the next case.
  auto with_policy = [&](json::Value policy) {
    json::Value copy = config;
    copy.as_object().insert_or_assign("state_policy", std::move(policy));
    return json::to_compact_string(copy);
  };
  // A string in place of the object is caught by its own check, with its own message.
  EXPECT_EQ(failure_of(with_policy(json::Value("shared"))), "strategy state_policy must be a JSON object");
  json::Object policy;
  policy.insert_or_assign("memory_policy", json::Value("single_run_verified"));
  policy.insert_or_assign("shared_memory", json::Value(true));
  // Of the three members set, the message names this one although it was inserted last, and it
  // adds the reason why the scope is refused.
  policy.insert_or_assign("cross_problem_cache", json::Value(true));
  EXPECT_EQ(failure_of(with_policy(json::Value(policy))),
            "invalid strategy state_policy: unknown field cross_problem_cache; cross-problem scope is not representable");
}

TEST(InlineProfileIntake, UnknownConfigurationMemberIsAReaderError) {
  json::Value config = json::to_value(fallback_config());
  // The member sits at the top level of a bare configuration, so the error has the portfolio
  // prefix and not the envelope one.
  config.as_object().insert_or_assign("extra", json::Value(1));
  EXPECT_TRUE(failure_of(json::to_compact_string(config)).starts_with("invalid strategy portfolio JSON: unknown field `extra`"))
      << failure_of(json::to_compact_string(config));
}

TEST(InlineProfileIntake, PreflightRefusesAConfigurationTheFacadeRefuses) {
  auto config = fallback_config();
  // The replacement keeps a digest's length of 64 characters, so the text still reads as a
  // configuration and the refusal is left to the preflight.
  config.config_hash = std::string(64, '0');
  EXPECT_TRUE(failure_of(text_of(config)).starts_with("strategy portfolio preflight failed: ")) << failure_of(text_of(config));
  // The same for an envelope whose descriptor is bound to the wrong hash.
  EXPECT_TRUE(failure_of(envelope_of(config, "v1", ToolDispatchMode::BlueprintDirect,
                                     tool_dispatch_profile_hash(config.config_hash, ToolDispatchMode::BlueprintDirect)))
                  .starts_with("strategy portfolio preflight failed: "));
}

TEST(InlineProfileIntake, DispatchHashBindsOnlyTheConfigurationHashAndMode) {
  auto a = fallback_config();
  auto b = a;
  // The stored config_hash is left as it was; the derived descriptor reads that field and does not
  // hash the configuration again.
  b.config_id = "another";  // differs outside config_hash
  EXPECT_EQ(derived_tool_dispatch(a), derived_tool_dispatch(b));
  // A set drops equal values, so a size of three means the three modes give pairwise different
  // hashes for one configuration.
  std::set<std::string> hashes;
  for (ToolDispatchMode mode : {ToolDispatchMode::BlueprintDirect, ToolDispatchMode::JsonArgumentMaterialization,
                                ToolDispatchMode::ModelToolCallCompat}) {
    hashes.insert(tool_dispatch_profile_hash(a.config_hash, mode));
  }
  EXPECT_EQ(hashes.size(), 3U);
}

TEST(InlineProfileIntake, BuiltinConservativeProfile) {
  auto descriptor = builtin_conservative_profile();
  ASSERT_TRUE(descriptor.has_value()) << descriptor.error().display();
  // The facade is built separately to obtain the configuration hash that the descriptor should be
  // bound to.
  auto facade = build_builtin_strategy_facade(contracts::CanonicalHostLimits{});
  ASSERT_TRUE(facade.has_value());
  EXPECT_EQ(*descriptor, (core::ToolDispatchDescriptorV1{
                             "v1", ToolDispatchMode::BlueprintDirect,
                             tool_dispatch_profile_hash(facade->config_hash(), ToolDispatchMode::BlueprintDirect)}));
  EXPECT_TRUE(descriptor->validate().has_value());
  // Later calls, on this thread and on a fresh one, give the same descriptor.
  EXPECT_EQ(builtin_conservative_profile(), descriptor);
  // The optional shows whether the thread stored anything, which an expected value alone could
  // not, since it starts out holding a value.
  std::optional<std::expected<core::ToolDispatchDescriptorV1, core::PortError>> elsewhere;
  // The join completes before the result is read, so the capture by reference needs no lock.
  std::thread([&] { elsewhere = builtin_conservative_profile(); }).join();
  ASSERT_TRUE(elsewhere.has_value());
  EXPECT_EQ(*elsewhere, descriptor);
}

}  // namespace
}  // namespace pellrun::orchestrator
