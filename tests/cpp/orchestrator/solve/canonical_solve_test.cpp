#include "orchestrator/solve/canonical_solve.h"

#include <gtest/gtest.h>

#include "whole_run_fixtures.h"

namespace pellrun::orchestrator {
namespace {

using testing::arithmetic_request;
using testing::WholeRun;

TEST(CanonicalSolve, ArithmeticRunCompletesWithTheVerifiedAnswer) {
  WholeRun f;
  f.script_arithmetic();
  auto result = solve(*f.runtime, arithmetic_request());
  ASSERT_TRUE(result.has_value()) << result.error().display();
  EXPECT_EQ(result->result.answer, json::Value(14));
  EXPECT_EQ(result->outcome, core::RunOutcome::Completed);
  EXPECT_EQ(f.kinds().back(), "run_completed");
  EXPECT_EQ(f.inner_verifier->calls, 0);
}

}  // namespace
}  // namespace pellrun::orchestrator
