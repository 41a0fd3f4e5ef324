#include "orchestrator/run/model_call_charge.h"

#include <gtest/gtest.h>

#include <limits>

namespace pellrun::orchestrator {
namespace {

TEST(ModelCallCharge, ChargesPromptOutputAndMarginAsOneModelCall) {
  auto charge = model_call_charge(1000, 384);
  ASSERT_TRUE(charge);
  EXPECT_EQ(*charge, (reasoning::SearchBudgetUsage{.tokens = 1000 + 384 + 256, .model_calls = 1}));
}

TEST(ModelCallCharge, PromptLimitIsInclusive) {
  auto at_limit = model_call_charge(16384, 256);
  ASSERT_TRUE(at_limit);
  EXPECT_EQ(at_limit->tokens, 16384u + 256u + 256u);
  auto over = model_call_charge(16385, 256);
  ASSERT_FALSE(over);
  EXPECT_EQ(over.error().kind(), SolveErrorKind::BudgetExhausted);
}

TEST(ModelCallCharge, TokensSaturate) {
  auto charge = model_call_charge(10, std::numeric_limits<std::uint64_t>::max() - 5);
  ASSERT_TRUE(charge);
  EXPECT_EQ(charge->tokens, std::numeric_limits<std::uint64_t>::max());
}

}  // namespace
}  // namespace pellrun::orchestrator
