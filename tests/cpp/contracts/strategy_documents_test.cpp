// Hostile or broken input to the strategy, routing, evidence and verifier
// documents is refused without crashing.
#include <gtest/gtest.h>

#include <string>

#include "contracts/inline_profile.h"
#include "contracts/strategy_portfolio_config.h"
#include "contracts/strategy_profile.h"
#include "contracts/verifier_reply.h"
#include "document_test_util.h"
#include "portfolio_config_sample.h"

namespace pellrun::contracts {
namespace {

using testing::kPlainConfig;
using testing::parse_or_die;

// Every prefix of a valid document, read straight from text and through the
// parser, is refused cleanly; so are a few hostile shapes.
TEST(StrategyDocumentsTest, BrokenAndHostileInputIsRefusedWithoutCrashing) {
  json::Object doc;
  doc.insert_or_assign("strategy_profile", parse_or_die(kPlainConfig));
  doc.insert_or_assign("tool_dispatch", parse_or_die(R"({"schema_version":"v1","mode":"blueprint_direct","profile_hash":"h"})"));
  const std::string text = json::to_compact_string(json::Value(doc));
  // The whole text must be readable first; otherwise the loop below would pass for a document that
  // was wrong from the start.
  ASSERT_TRUE(json::read_text<InlineCanonicalProfileDocument>(text).has_value());
  // Runs from the empty text up to one character short. The last character is the closing brace,
  // so each of these prefixes leaves the object open.
  for (std::size_t n = 0; n < text.size(); ++n) {
    const std::string_view prefix(text.data(), n);
    EXPECT_FALSE(json::read_text<InlineCanonicalProfileDocument>(prefix).has_value()) << prefix;
  }

  // A reader that recursed once per bracket without a limit could exhaust the stack here, so these
  // must end in an ordinary error.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  EXPECT_FALSE(json::read_text<StrategyPortfolioConfigV1>(deep).has_value());
  EXPECT_FALSE(json::read_text<StrategyTuning>(deep).has_value());
  EXPECT_FALSE(json::read_text<VerificationInputs>(deep).has_value());
  // Deep but legal nesting inside members that are skipped or kept.
  const std::string nested = std::string(120, '[') + std::string(120, ']');
  // Here the nesting sits in the undeclared member "x", which is skipped; the module's "params"
  // below must keep it.
  EXPECT_TRUE(json::read_text<StrategyTuning>(R"({"kind":"default","x":)" + nested + "}").has_value());
  json::Value with_params = parse_or_die(kPlainConfig);
  with_params.as_object().find("modules")->as_array()[0].as_object().insert_or_assign(
      "params", parse_or_die(R"({"deep":)" + nested + "}"));
  EXPECT_TRUE(StrategyPortfolioConfigV1::deserialize(with_params).has_value());

  // Each text is tried on two record types, so a refusal does not hinge on one record's members.
  for (const char* hostile : {"", "nul", "{\"kind\":\"default\"", "{\"kind\":\"\\ud800\"}", "[1,]", "{\"a\":1,}",
                              "\"\\u0000\"", "1e999999", "-", "{\"kind\":\"default\"} x"}) {
    EXPECT_FALSE(json::read_text<StrategyTuning>(hostile).has_value()) << hostile;
    EXPECT_FALSE(json::read_text<VerifierDecisionWire>(hostile).has_value()) << hostile;
  }
}

TEST(StrategyDocumentsTest, TextReaderRefusesDuplicatesAndTrailingCharacters) {
  // Finding the message at index 0 checks only its beginning and leaves the position after it
  // open.
  EXPECT_EQ(testing::read_text_error<VerifierDecisionWire>(
                R"({"status":"pass","status":"fail","summary":"","evidence_refs":[]})").find("duplicate field `status`"),
            0u);
  EXPECT_EQ(testing::read_text_error<VerifierDecisionWire>(R"(["pass","",[],])").find("trailing comma"), 0u);
  // The record has three elements, so a fourth is refused as trailing characters instead of being
  // ignored.
  EXPECT_EQ(testing::read_text_error<VerifierDecisionWire>(R"(["pass","",[],1])").find("trailing characters"), 0u);
}

}  // namespace
}  // namespace pellrun::contracts
