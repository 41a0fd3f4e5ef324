/*
 * Tests the step that lets a run in: it checks cancellation and the usage so far, settles the
 * request limits from the host limits or a strategy configuration, and opens a ledger with a
 * planning reservation. ManualRun owns what a RunScope needs, so a test can change usage, start
 * time, token or configuration first and then call admit_run directly. Refusals are read from the
 * returned error, accepted runs from the limits and the ledger.
 */
#include "orchestrator/solve/admission.h"

#include <gtest/gtest.h>

#include <chrono>

#include "cpp/orchestrator/run/runtime_fakes.h"

namespace pellrun::orchestrator {
namespace {

using testing::FakeRuntime;

// A run lent to admission directly, without the run entry.
struct ManualRun {
  // The default of five zeros means no host limit is set. The members below are initialized before
  // this body runs, so the runtime already exists here.
  explicit ManualRun(CanonicalHostLimits limits = CanonicalHostLimits{0, 0, 0, 0, 0}) { f.set_host_limits(limits); }

  RunScope scope() {
    // The scope is built anew on each call, so a test has to change fields such as started_at
    // before it calls scope().
    return RunScope{.runtime = *f.runtime, .root = root, .request = request, .state = state,
                    .event_sequence = sequence, .started_at = started_at};
  }

  FakeRuntime f;
  // Members are initialized in declaration order: f must come before token, and token before root.
  // Being a child, this token can be cancelled without cancelling the runtime's own.
  core::CancellationToken token = f.runtime->cancellation().child();
  core::OperationContext root = core::OperationContext::root("run-1", "trace-1", std::nullopt, token).value();
  SolveRequest request{.request_id = "r-1", .problem = "p", .math_signature = "", .run_id = "run-1",
                       .trace_id = "trace-1"};
  SolveState state = SolveState::Received;
  std::uint64_t sequence = 0;
  std::chrono::steady_clock::time_point started_at = std::chrono::steady_clock::now();
};

TEST(Admission, WithoutConfigurationTheHostLimitsBecomeTheRequestLimits) {
  ManualRun run(CanonicalHostLimits{.max_tokens = 500, .max_tool_calls = 3, .max_nodes = 9,
                                    .max_wall_time_ms = 60000, .max_cost_micro_usd = 700});
  auto admitted = admit_run(run.scope());
  ASSERT_TRUE(admitted.has_value()) << admitted.error().display();
  // Five values are the host's. Model calls, verifier calls and internal concurrency have no host
  // counterpart here and get 64, 64 and 1.
  EXPECT_EQ(admitted->limits, (contracts::RequestBudgetLimits{.max_model_calls = 64, .max_tokens = 500,
                                                              .max_tool_calls = 3, .max_verifier_calls = 64,
                                                              .max_nodes = 9, .max_internal_concurrency = 1,
                                                              .max_wall_time_ms = 60000,
                                                              .max_cost_micro_usd = 700}));
  EXPECT_EQ(admitted->ledger->limits(), admitted->limits);
  EXPECT_EQ(admitted->planning_admission.kind(), AdmissionKind::Planning);
  // Planning is still to come, so its reservation is held open, and it is the one entry that the
  // run ledger counts as open.
  EXPECT_FALSE(admitted->planning_admission.committed());
  EXPECT_EQ(run.f.runtime->run_ledger()->open_count(), 1U);
  EXPECT_TRUE(run.sequence == 0 && run.f.sink->attempts.empty());  // admission emits nothing
}

TEST(Admission, ZeroHostLimitsTakeTheRequestDefaults) {
  ManualRun run(CanonicalHostLimits{0, 0, 0, 0, 0});
  auto admitted = admit_run(run.scope());
  ASSERT_TRUE(admitted.has_value());
  EXPECT_EQ(admitted->limits, (contracts::RequestBudgetLimits{.max_model_calls = 64, .max_tokens = 12000,
                                                              .max_tool_calls = 4, .max_verifier_calls = 64,
                                                              .max_nodes = 64, .max_internal_concurrency = 1,
                                                              .max_wall_time_ms = 60000,
                                                              .max_cost_micro_usd = 1000000}));
}

TEST(Admission, HostToolCallsAbove32BitsAreLowered) {
  // The second value is max_tool_calls. 5000000000 does not fit in 32 bits and is cut to
  // 4294967295; a plain narrowing would wrap to 705032704.
  ManualRun run(CanonicalHostLimits{0, 5000000000ULL, 0, 0, 0});
  auto admitted = admit_run(run.scope());
  ASSERT_TRUE(admitted.has_value());
  EXPECT_EQ(admitted->limits.max_tool_calls, 4294967295U);
}

TEST(Admission, ACancelledRunTokenStopsFirst) {
  ManualRun run(CanonicalHostLimits{0, 0, 1, 0, 0});
  // Two nodes against a limit of 1 would be BudgetExhausted, so the Cancelled result below proves
  // that the token is looked at first.
  run.f.runtime->run_usage().record_node();
  run.f.runtime->run_usage().record_node();  // also over the node limit
  run.token.cancel();
  auto admitted = admit_run(run.scope());
  ASSERT_FALSE(admitted.has_value());
  EXPECT_EQ(admitted.error().kind(), SolveErrorKind::Cancelled);
  // A refused run must not leave a reservation behind.
  EXPECT_EQ(run.f.runtime->run_ledger()->open_count(), 0U);
}

TEST(Admission, UsageOverAHostLimitIsBudgetExhausted) {
  ManualRun nodes(CanonicalHostLimits{0, 0, 1, 0, 0});
  nodes.f.runtime->run_usage().record_node();
  // For nodes, only going past the limit refuses: 1 of 1 is admitted, 2 of 1 is not.
  EXPECT_TRUE(admit_run(nodes.scope()).has_value());  // equal to the limit
  nodes.f.runtime->run_usage().record_node();
  auto over = admit_run(nodes.scope());
  ASSERT_FALSE(over.has_value());
  EXPECT_EQ(over.error().kind(), SolveErrorKind::BudgetExhausted);

  ManualRun wall(CanonicalHostLimits{0, 0, 0, 50, 0});
  // Wall time is stricter than nodes, as reaching the limit is enough: 50 ms elapsed of 50 is
  // refused. The clock only moves forward, so the test cannot fall short of the limit.
  wall.started_at -= std::chrono::milliseconds(50);  // elapsed equals the limit
  auto late = admit_run(wall.scope());
  ASSERT_FALSE(late.has_value());
  EXPECT_EQ(late.error().kind(), SolveErrorKind::BudgetExhausted);
  // The elapsed time is recorded in the run usage even though admission refused.
  EXPECT_GE(wall.f.runtime->run_usage().snapshot().wall_ms, 50U);
}

TEST(Admission, RefusedRequestLimitsStopWithTheirPortError) {
  ManualRun missing;
  // An empty configuration still counts as one, so there is no return to the host limits. The
  // message names the missing field.
  missing.f.runtime->set_strategy_config(contracts::StrategyPortfolioConfigV1{});  // no initial budget
  auto refused = admit_run(missing.scope());
  ASSERT_FALSE(refused.has_value());
  const auto* rejected = refused.error().get_if<solve_error::StrategyProfileRejected>();
  ASSERT_NE(rejected, nullptr);
  EXPECT_EQ(rejected->error.code(), "portfolio_budget_missing");
  EXPECT_EQ(rejected->error.message(), "max_tokens");

  ManualRun invalid;
  contracts::StrategyPortfolioConfigV1 config;
  // Zero means unset in the host limits, but in configured request limits it is an invalid value.
  config.budget.request_limits = contracts::RequestBudgetLimitsV1{.max_model_calls = 0};
  invalid.f.runtime->set_strategy_config(config);
  auto bad = admit_run(invalid.scope());
  ASSERT_FALSE(bad.has_value());
  EXPECT_EQ(bad.error().get_if<solve_error::StrategyProfileRejected>()->error.code(), "request_budget_limit_invalid");
}

TEST(Admission, AConfiguredInitialBudgetSetsTheLimits) {
  ManualRun run(CanonicalHostLimits{.max_tokens = 1000, .max_tool_calls = 8, .max_nodes = 128,
                                    .max_wall_time_ms = 90000, .max_cost_micro_usd = 5000});
  contracts::StrategyPortfolioConfigV1 config;
  // Each value lies below its host limit, for example 800 tokens against 1000, so the limits
  // checked below cannot have come from the host.
  config.budget.initial = contracts::BudgetV1{.max_tokens = 800, .max_tool_calls = 2, .max_nodes = 16,
                                              .max_wall_time_ms = 30000, .max_cost_micro_usd = 4000};
  run.f.runtime->set_strategy_config(config);
  auto admitted = admit_run(run.scope());
  ASSERT_TRUE(admitted.has_value()) << admitted.error().display();
  EXPECT_EQ(admitted->limits.max_tokens, 800U);
  EXPECT_EQ(admitted->limits.max_tool_calls, 2U);
  EXPECT_EQ(admitted->limits.max_nodes, 16U);
  EXPECT_EQ(admitted->limits.max_wall_time_ms, 30000U);
  EXPECT_EQ(admitted->limits.max_cost_micro_usd, 4000U);
}

TEST(Admission, TheLedgerCancelsTheRunToken) {
  // All-zero host limits give the default of 12000 tokens, so the 100000 asked for below cannot be
  // reserved.
  ManualRun run;
  auto admitted = admit_run(run.scope());
  ASSERT_TRUE(admitted.has_value());
  // Reserving past the limits records the exhaustion and cancels the run.
  auto refused = admitted->ledger->reserve(BudgetPhase::Plan,
                                           SearchBudgetUsage{.tokens = 100000, .model_calls = 1});
  ASSERT_FALSE(refused.has_value());
  // Cancellation reaches the run's context but does not travel up to the runtime's parent token.
  EXPECT_TRUE(run.root.cancellation().is_cancelled());
  EXPECT_FALSE(run.f.runtime->cancellation().is_cancelled());
}

}  // namespace
}  // namespace pellrun::orchestrator
