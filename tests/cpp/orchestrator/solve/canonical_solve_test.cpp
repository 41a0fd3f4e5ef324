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
#include <iostream>
#include "cpp/orchestrator/strategy/portfolio_config_fixtures.h"
namespace pellrun::orchestrator {
namespace {
TEST(CanonicalSolve, ExplorePortfolio) {
  WholeRun f;
  auto config = testing::fallback_config();
  config.modules = {testing::module_item("a", "direct")};
  config.composition.mode = testing::CompositionMode::Single;
  config.composition.entry_nodes = {"n-a"};
  config.composition.nodes = {testing::node_item("n-a", "a")};
  config.budget.initial = testing::complete_budget(400000, 4, 64, 600000, 10000000);
  config.budget.escalation.per_level = config.budget.initial;
  config = testing::sealed(std::move(config));
  f.runtime->set_strategy_config(config);
  ASSERT_TRUE(f.runtime->with_tool_dispatch(derived_tool_dispatch(config)).has_value());
  f.script_arithmetic();
  f.model->reply("reason", testing::reason_reply("14"));
  auto result = solve(*f.runtime, arithmetic_request());
  if (!result) std::cout << "ERROR " << result.error().display() << "\n";
  for (const auto& e : f.sink->attempts) std::cout << e.kind << " | " << e.summary << " | " << (e.node_id ? *e.node_id : "-") << "\n";
  for (const auto& op : f.model->operations()) std::cout << "op " << op << "\n";
}
}
}
