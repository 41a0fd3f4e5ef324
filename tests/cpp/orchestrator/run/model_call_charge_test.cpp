#include "orchestrator/run/model_call_charge.h"

#include <gtest/gtest.h>

namespace pellrun::orchestrator {
namespace {

TEST(ModelCallCharge, ChargesPromptOutputAndOverheadAsOneModelCall) {
  struct Case {
    std::size_t prompt_bytes;
    std::uint32_t output_tokens;
    std::uint64_t tokens;
  };
  // The driver's call sites: planner, phase turn, theorem intent, context
  // assessment and route decision.
  for (const Case& c : {Case{100, kPlannerOutputTokens, 100 + 2304}, Case{0, kPlannerPhaseOutputTokens, 1280},
                        Case{16384, kTheoremIntentOutputTokens, 16384 + 768},
                        Case{10, kContextAssessmentOutputTokens, 10 + 384 + 256},
                        Case{10, kContextRouteDecisionOutputTokens, 10 + 512}}) {
    auto charge = model_call_charge(c.prompt_bytes, c.output_tokens);
    ASSERT_TRUE(charge.has_value()) << c.prompt_bytes;
    EXPECT_EQ(charge->tokens, c.tokens);
    EXPECT_EQ(charge->model_calls, 1U);
    EXPECT_EQ(charge->tool_calls, 0U);
    EXPECT_EQ(charge->verifier_calls, 0U);
    EXPECT_EQ(charge->wall_time_ms, 0U);
  }
}

TEST(ModelCallCharge, RefusesAPromptOverTheLimit) {
  auto charge = model_call_charge(kMaxModelCallPromptBytes + 1, kPlannerOutputTokens);
  ASSERT_FALSE(charge.has_value());
  EXPECT_EQ(charge.error().kind(), SolveErrorKind::BudgetExhausted);
  // The refusal names the size that caused it, not only a budget.
  EXPECT_EQ(charge.error().display(),
            "solve budget exhausted: prompt too large: 16385 bytes, over the 16384-byte bound of one call");
  // The largest output allowance cannot overflow the sum.
  auto widest = model_call_charge(kMaxModelCallPromptBytes, UINT32_MAX);
  ASSERT_TRUE(widest.has_value());
  EXPECT_EQ(widest->tokens, 16384ULL + UINT32_MAX + 256ULL);
}

}  // namespace
}  // namespace pellrun::orchestrator
