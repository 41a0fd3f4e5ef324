// Properties shared by the strategy, routing, evidence and verifier
// documents: both writers write the same members and read back to the same
// record; hostile or broken input is refused without crashing.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "contracts/feedback_patch.h"
#include "contracts/inline_profile.h"
#include "contracts/problem_spec.h"
#include "contracts/public_trace_event.h"
#include "contracts/routing_decisions.h"
#include "contracts/state_policy_records.h"
#include "contracts/strategy_binding.h"
#include "contracts/strategy_portfolio_config.h"
#include "contracts/strategy_profile.h"
#include "contracts/verifier_reply.h"
#include "document_test_util.h"
#include "portfolio_config_sample.h"

namespace pellrun::contracts {
namespace {

using testing::expect_writers_agree_and_round_trip;
using testing::kPlainConfig;
using testing::parse_or_die;

TEST(StrategyDocumentsTest, WritersAgreeAndReadBack) {
  RouterDecision router;
  router.router_id = "r";
  router.safety_fallback_reason = "fallback \"quoted\"";
  expect_writers_agree_and_round_trip(router);
  expect_writers_agree_and_round_trip(RouterDecision{});

  PortfolioRouteDecision route;
  route.semantics.value = PortfolioSemantics::Quorum{18446744073709551615u};
  route.fallback = RegisteredStrategyRef{"direct", "1"};
  route.modules.push_back({{"m", "1"}, "p", BudgetClass::Large, {{"lean4", Availability::Partial}},
                           {RouterReasonCode::ExperimentalOptIn}});
  route.reason_codes = {RouterReasonCode::StableFallbackPreserved};
  route.required_budget_units = 255;
  expect_writers_agree_and_round_trip(route);

  StrategyRecipe recipe;
  recipe.nodes = {{"a", {StrategyOperation::Fanout{2, {"x", "y"}}}, {"in"}, {"out"}},
                  {"b", {StrategyOperation::Tool{ToolSelection::DeclaredIntent, true}}, {}, {}},
                  {"c", {StrategyOperation::Quorum{2, 2}}, {}, {}}};
  recipe.edges = {{"a", "b", RecipeEdgeCondition::Unavailable, 4294967295u}};
  StrategyPortfolioBinding binding{std::string(kStrategyPortfolioBindingVersion), "cfg",
                                   {PortfolioSemantics::BudgetEscalation{}}, 3, {recipe}, {}};
  expect_writers_agree_and_round_trip(binding);

  StrategyExecutionPolicy policy;
  policy.operation_path = {"reason", "verify"};
  expect_writers_agree_and_round_trip(policy);
  expect_writers_agree_and_round_trip(BlueprintBinding{"bp", 9, "i", "p", "r", "pr", "q", "t", "s"});

  StrategyProfile profile;
  profile.selections.push_back({{"r_star", "2"}, true, 1, "p", {StrategyTuning::RStar{1, 2}}});
  profile.selections.push_back({{"swarm", "1"}, false, 2, "q", {StrategyTuning::SolverSwarm{1, 18446744073709551615u}}});
  expect_writers_agree_and_round_trip(profile);

  StatePolicyPromptRecord prompt;
  prompt.invalidated_lemma_refs = {"lemma:1"};
  prompt.estimated_prompt_tokens = 18446744073709551615u;
  expect_writers_agree_and_round_trip(prompt);
  expect_writers_agree_and_round_trip(StatePolicyRunRecord{});
  expect_writers_agree_and_round_trip(StrategyFeedbackPatch{});
  expect_writers_agree_and_round_trip(PublicTraceEvent{1, "k", "s", {"e"}, "n"});
  expect_writers_agree_and_round_trip(PublicTraceEvent{2, "k", "s", {}, {}});

  ProblemSpecV2 spec;
  spec.domain_candidates = {{"algebra", 0.25, {}}};
  spec.relations = {{"r", "k", "s", {"x"}}};
  spec.answer_type = {AnswerKindV2::Tuple, {}, "as sets"};
  expect_writers_agree_and_round_trip(spec);
  expect_writers_agree_and_round_trip(ProblemSpecV2{});
  TheoremIntentIrV1 intent;
  intent.theorem_candidates = {{"n", "a", {{"s", "v"}}, {}}};
  intent.answer_ir = AnswerIrV1{"k", "v", "reals", {}};
  intent.risk_flags = {AmbiguityKind::PrimalVsDual};
  expect_writers_agree_and_round_trip(intent);
  expect_writers_agree_and_round_trip(TheoremVerificationPlan{});

  expect_writers_agree_and_round_trip(VerifierDecisionWire{VerifierStatusWire::Error, "s", {"a"}});
  VerificationInputs inputs;
  inputs.numeric = NumericInput{1.5, -2, 1e-12};
  inputs.z3 = Z3Input{"x>0", "x", "Int"};
  expect_writers_agree_and_round_trip(inputs);

  const auto config = StrategyPortfolioConfigV1::deserialize(parse_or_die(kPlainConfig)).value();
  expect_writers_agree_and_round_trip(config);
  expect_writers_agree_and_round_trip(InlineCanonicalProfileDocument{config, {"v1", core::ToolDispatchMode::BlueprintDirect, "h"}});
}

TEST(StrategyDocumentsTest, NonFiniteConfidenceIsNullAndDoesNotReadBack) {
  const DomainCandidate c{"d", std::numeric_limits<double>::infinity(), {}};
  EXPECT_EQ(json::to_text(c), R"({"domain":"d","confidence":null})");
  EXPECT_EQ(json::to_compact_string(json::to_value(c)), R"({"confidence":null,"domain":"d"})");
  auto back = json::read<DomainCandidate>(json::to_value(c));
  ASSERT_FALSE(back.has_value());
  EXPECT_EQ(back.error().text, "invalid type: null, expected f64");
}

// Every prefix of a valid document, read straight from text and through the
// parser, is refused cleanly; so are a few hostile shapes.
TEST(StrategyDocumentsTest, BrokenAndHostileInputIsRefusedWithoutCrashing) {
  json::Object doc;
  doc.insert_or_assign("strategy_profile", parse_or_die(kPlainConfig));
  doc.insert_or_assign("tool_dispatch", parse_or_die(R"({"schema_version":"v1","mode":"blueprint_direct","profile_hash":"h"})"));
  const std::string text = json::to_compact_string(json::Value(doc));
  ASSERT_TRUE(json::read_text<InlineCanonicalProfileDocument>(text).has_value());
  for (std::size_t n = 0; n < text.size(); ++n) {
    const std::string_view prefix(text.data(), n);
    EXPECT_FALSE(json::read_text<InlineCanonicalProfileDocument>(prefix).has_value()) << prefix;
  }

  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  EXPECT_FALSE(json::read_text<StrategyPortfolioConfigV1>(deep).has_value());
  EXPECT_FALSE(json::read_text<StrategyTuning>(deep).has_value());
  EXPECT_FALSE(json::read_text<VerificationInputs>(deep).has_value());
  // Deep but legal nesting inside members that are skipped or kept.
  const std::string nested = std::string(120, '[') + std::string(120, ']');
  EXPECT_TRUE(json::read_text<StrategyTuning>(R"({"kind":"default","x":)" + nested + "}").has_value());
  json::Value with_params = parse_or_die(kPlainConfig);
  with_params.as_object().find("modules")->as_array()[0].as_object().insert_or_assign(
      "params", parse_or_die(R"({"deep":)" + nested + "}"));
  EXPECT_TRUE(StrategyPortfolioConfigV1::deserialize(with_params).has_value());

  for (const char* hostile : {"", "nul", "{\"kind\":\"default\"", "{\"kind\":\"\\ud800\"}", "[1,]", "{\"a\":1,}",
                              "\"\\u0000\"", "1e999999", "-", "{\"kind\":\"default\"} x"}) {
    EXPECT_FALSE(json::read_text<StrategyTuning>(hostile).has_value()) << hostile;
    EXPECT_FALSE(json::read_text<VerifierDecisionWire>(hostile).has_value()) << hostile;
  }
}

TEST(StrategyDocumentsTest, TextReaderRefusesDuplicatesAndTrailingCharacters) {
  EXPECT_EQ(testing::read_text_error<VerifierDecisionWire>(
                R"({"status":"pass","status":"fail","summary":"","evidence_refs":[]})").find("duplicate field `status`"),
            0u);
  EXPECT_EQ(testing::read_text_error<VerifierDecisionWire>(R"(["pass","",[],])").find("trailing comma"), 0u);
  EXPECT_EQ(testing::read_text_error<VerifierDecisionWire>(R"(["pass","",[],1])").find("trailing characters"), 0u);
}

}  // namespace
}  // namespace pellrun::contracts
