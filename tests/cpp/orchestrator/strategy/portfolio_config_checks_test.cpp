/*
 * Tests the separate checks applied to a portfolio configuration: its content hash, its budget
 * against the host's limits, its escalation settings and its context admission route depth. The
 * hash tests parse one JSON document into a typed config and hash that, so they also cover which
 * members and which differences in text affect the result. The other tests build typed values
 * directly and compare error codes and messages row by row.
 */
#include "orchestrator/strategy/portfolio_config_checks.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "json/parser.h"
#include "portfolio_config_fixtures.h"

namespace pellrun::orchestrator {
namespace {

using namespace testing;
using contracts::CanonicalHostLimits;
using Config = contracts::StrategyPortfolioConfigV1;

// A configuration document; `head` and `tail` let a test reorder members.
const char* kDocument =
    R"({"schema_version":"v1","config_id":"cfg","config_version":"1","modules":[{"instance_id":"a",)"
    R"("module_id":"direct","module_version":"1.0.0","params":{},"required_capabilities":[]}],)"
    R"("composition":{"mode":"single","entry_nodes":["n"],"nodes":[{"node_id":"n","module_ref":"a",)"
    R"("depends_on":[],"terminal":true}]},"winner_policy":{"selection":"first_verified","tie_breaker":)"
    R"("config_order"},"cancellation_policy":{"mode":"cancel_losers","grace_period_ms":0},"budget":{"initial":)"
    R"({"max_tokens":1,"max_tool_calls":1,"max_nodes":1,"max_wall_time_ms":1,"max_cost_micro_usd":1},)"
    R"("escalation":{"enabled":false,"max_levels":0,"per_level":{}}},"registry_snapshot":{"registry_version":"1",)"
    R"("modules":[]},"config_patches":[],"config_hash":"x"})";
// The SHA-256 of the document's canonical text without config_hash.
constexpr std::string_view kDocumentHash = "f3b339d69aae942982d028576fc0e636093b4f940121d496f059423f47eaae04";

// Reading does not verify the hash: the document carries the placeholder "x" there and still
// deserializes, which leaves check_config_hash to be tested by itself.
Config read(std::string_view text) {
  auto value = json::parse(text);
  EXPECT_TRUE(value);
  auto config = Config::deserialize(*value);
  EXPECT_TRUE(config) << config.error().text;
  return *config;
}

// The token limit is the one a test can vary, and 0 stands for a limit the host has not set. The
// other limits are well above the small values used in the budget rows.
CanonicalHostLimits host(std::uint64_t tokens = 1250000) {
  return CanonicalHostLimits{.max_tokens = tokens, .max_tool_calls = 8, .max_nodes = 128,
                             .max_wall_time_ms = 1200000, .max_cost_micro_usd = 12500000};
}

TEST(PortfolioConfigChecksTest, ContentHash) {
  Config config = read(kDocument);
  EXPECT_EQ(portfolio_config_hash(config), kDocumentHash);

  // Storing the digest in the config does not change the digest, because config_hash is left out
  // of the hashed text. Without that rule no config could state its own hash.
  config.config_hash = std::string(kDocumentHash);
  EXPECT_TRUE(check_config_hash(config));

  // The right digits behind a prefix never match; the message shows the
  // computed digits first.
  config.config_hash = "sha256:" + std::string(kDocumentHash);
  auto refused = check_config_hash(config);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().kind(), core::PortErrorKind::InvalidInput);
  EXPECT_EQ(refused.error().code(), "config_hash_mismatch");
  EXPECT_EQ(refused.error().message(),
            "expected " + std::string(kDocumentHash) + ", got sha256:" + std::string(kDocumentHash));

  // Upper-case digits do not match either.
  std::string upper(kDocumentHash);
  // The cast to unsigned char is needed because std::toupper is undefined for negative char values
  // other than EOF. Decimal digits pass through unchanged, so just the letters a to f differ.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  config.config_hash = upper;
  EXPECT_FALSE(check_config_hash(config));
}

TEST(PortfolioConfigChecksTest, WhatTheContentHashCovers) {
  const Config base = read(kDocument);
  Config other_hash = base;
  other_hash.config_hash = "anything";
  EXPECT_EQ(portfolio_config_hash(other_hash), portfolio_config_hash(base));

  Config patched = base;
  // A patch entry is part of the hashed content even though the budget it points to is left as it
  // was, so recording a patch gives a new hash.
  patched.config_patches.push_back(contracts::StrategyPortfolioConfigV1ConfigPatcheItem{
      .environment_variable = "X", .json_pointer = "/budget", .value = json::Value(nullptr), .applied = true});
  EXPECT_NE(portfolio_config_hash(patched), portfolio_config_hash(base));

  // Member order in the source text does not matter.
  std::string reordered = kDocument;
  const std::string moved = R"("config_id":"cfg",)";
  // The member is cut out together with its trailing comma, which keeps the rest valid JSON.
  reordered.erase(reordered.find(moved), moved.size());
  // The insert position is just before the closing brace. The comma moves from the end of the
  // member to its front, giving ,"config_id":"cfg" as the last member.
  reordered.insert(reordered.size() - 1, "," + moved.substr(0, moved.size() - 1));
  EXPECT_EQ(portfolio_config_hash(read(reordered)), portfolio_config_hash(base));
}

TEST(PortfolioConfigChecksTest, Budget) {
  using contracts::BudgetV1;
  struct Case {
    std::string name;
    BudgetV1 budget;
    std::uint64_t host_tokens;
    std::string code;  // empty: passes
    std::string member;
  };
  // The five numbers are tokens, tool calls, nodes, wall time and cost. Zero is accepted for all
  // but wall time, which needs at least 1. With 2000000 tokens the host limit of 1250000 refuses,
  // while an unset limit of 0 lets the same budget pass. In the row starting with -1, tokens are
  // reported although tool calls are missing, so members are checked in order and the first
  // problem ends the check.
  const std::vector<Case> cases = {
      {"zeros with one wall-time millisecond", {0, 0, 0, 1, 0}, 1250000, "", ""},
      {"zero wall time", {0, 0, 0, 0, 0}, 1250000, "portfolio_budget_invalid", "max_wall_time_ms"},
      {"above a set host member", {2000000, 1, 1, 1, 1}, 1250000, "portfolio_budget_exceeds_run", "max_tokens"},
      {"no ceiling from an unset host member", {2000000, 1, 1, 1, 1}, 0, "", ""},
      {"members in order", {-1, std::nullopt, 1, 1, 1}, 1250000, "portfolio_budget_invalid", "max_tokens"},
      {"missing member", {1, 1, 1, 1, std::nullopt}, 1250000, "portfolio_budget_missing", "max_cost_micro_usd"},
  };
  for (const Case& c : cases) {
    auto checked = check_portfolio_budget(c.budget, host(c.host_tokens));
    if (c.code.empty()) {
      EXPECT_TRUE(checked) << c.name;
      continue;
    }
    ASSERT_FALSE(checked) << c.name;
    EXPECT_EQ(checked.error().code(), c.code) << c.name;
    EXPECT_EQ(checked.error().message(), c.member) << c.name;
    // Going over the host's limit has its own kind, Rejected, since the budget is well formed but
    // too large for this run; missing or invalid members are InvalidInput.
    EXPECT_EQ(checked.error().kind(), c.code == "portfolio_budget_exceeds_run" ? core::PortErrorKind::Rejected
                                                                               : core::PortErrorKind::InvalidInput)
        << c.name;
  }
}

TEST(PortfolioConfigChecksTest, Escalation) {
  struct Case {
    std::string name;
    bool enabled;
    std::int64_t levels;
    std::optional<std::int64_t> per_level_nodes;
    CompositionMode mode;
    std::string code;
    std::string message;
  };
  // The enabled flag and the level count must agree: enabled needs at least one level, disabled
  // needs 0. The per-level budget is checked even when escalation is off, and a budget_escalation
  // composition is refused while it is off.
  const std::vector<Case> cases = {
      {"disabled, no levels", false, 0, 64, CompositionMode::Fallback, "", ""},
      {"enabled with levels", true, 2, 64, CompositionMode::BudgetEscalation, "", ""},
      {"enabled without levels", true, 0, 64, CompositionMode::Fallback, "portfolio_escalation_invalid", "max_levels"},
      {"disabled with levels", false, 2, 64, CompositionMode::Fallback, "portfolio_escalation_invalid", "max_levels"},
      {"negative levels", true, -1, 64, CompositionMode::Fallback, "portfolio_escalation_invalid", "max_levels"},
      {"disabled still needs a complete per-level budget", false, 0, std::nullopt, CompositionMode::Fallback,
       "portfolio_budget_missing", "max_nodes"},
      {"escalation composition while disabled", false, 0, 64, CompositionMode::BudgetEscalation,
       "portfolio_escalation_disabled", "budget_escalation composition"},
  };
  for (const Case& c : cases) {
    // A fresh valid config for each row keeps one row's edits from leaking into the next.
    Config config = fallback_config();
    config.budget.escalation.enabled = c.enabled;
    config.budget.escalation.max_levels = c.levels;
    config.budget.escalation.per_level.max_nodes = c.per_level_nodes;
    config.composition.mode = c.mode;
    auto checked = check_portfolio_escalation(config, host());
    if (c.code.empty()) {
      EXPECT_TRUE(checked) << c.name;
      continue;
    }
    ASSERT_FALSE(checked) << c.name;
    EXPECT_EQ(checked.error().code(), c.code) << c.name;
    EXPECT_EQ(checked.error().message(), c.message) << c.name;
  }
}

TEST(PortfolioConfigChecksTest, ContextAdmissionRouteDepth) {
  using Policy = contracts::StrategyPortfolioConfigV1ContextAdmissionPolicy;
  using Mode = contracts::StrategyPortfolioConfigV1ContextAdmissionPolicyMode;
  // The result is wrapped in an optional because the check also takes an absent policy.
  auto policy = [](Mode mode, std::int64_t decisions) {
    Policy p;
    p.mode = mode;
    p.max_route_decisions = decisions;
    p.low_confidence_fallback_mode = ContextFallbackMode::ProofContextPath;
    return std::optional<Policy>(p);
  };
  auto none = check_context_admission_route_depth(std::nullopt);
  ASSERT_TRUE(none);
  EXPECT_FALSE(*none);
  // A disabled policy gives success with no route, and 99 is not refused, so the depth range is
  // not applied in this mode.
  auto disabled = check_context_admission_route_depth(policy(Mode::Disabled, 99));
  ASSERT_TRUE(disabled);
  EXPECT_FALSE(*disabled);
  auto six = check_context_admission_route_depth(policy(Mode::ModelRouteTree, 6));
  // Two layers are tested: the outer one says the check passed, the inner one that there is a
  // route. Both must hold before the double dereference below.
  ASSERT_TRUE(six && *six);
  EXPECT_EQ(**six, (ContextAdmissionRoute{ContextFallbackMode::ProofContextPath, 6}));

  // Two messages show two steps. A value must first fit in 8 bits, which -1 and 256 do not, and
  // must then lie in 1 to 6, which 0, 7 and 255 do not. Narrowing before the first step would turn
  // 256 into 0 and report the wrong reason.
  const std::pair<std::int64_t, std::string_view> refused[] = {
      {0, "max_route_decisions must be in 1..=6"},   {7, "max_route_decisions must be in 1..=6"},
      {255, "max_route_decisions must be in 1..=6"}, {256, "max_route_decisions must fit u8"},
      {-1, "max_route_decisions must fit u8"},
  };
  for (const auto& [decisions, message] : refused) {
    auto checked = check_context_admission_route_depth(policy(Mode::ModelRouteTree, decisions));
    ASSERT_FALSE(checked) << decisions;
    EXPECT_EQ(checked.error().code(), "context_admission_route_depth_invalid");
    EXPECT_EQ(checked.error().message(), message) << decisions;
  }
}

}  // namespace
}  // namespace pellrun::orchestrator
