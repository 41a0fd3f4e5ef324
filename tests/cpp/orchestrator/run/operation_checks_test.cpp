/*
 * Checks how a run's operation context is tested before work starts and how child contexts get
 * their deadline. Context errors are translated into solve errors, while errors from making a
 * child come back untranslated. The deadline arithmetic is tested with a fixed clock value through
 * child_with_timeout_at, and the live clock is used just once, with bounds instead of exact
 * values.
 */
#include "orchestrator/run/operation_checks.h"

#include <gtest/gtest.h>

#include <limits>

#include "cpp/orchestrator/run/runtime_fakes.h"

namespace pellrun::orchestrator {
namespace {

using testing::test_root;

constexpr std::uint64_t kMax64 = std::numeric_limits<std::uint64_t>::max();

TEST(CheckOperationContext, MapsTheContextCheck) {
  EXPECT_TRUE(check_operation_context(test_root()));

  core::CancellationToken token;
  token.cancel();
  auto cancelled = check_operation_context(test_root(token));
  ASSERT_FALSE(cancelled.has_value());
  EXPECT_EQ(cancelled.error().kind(), SolveErrorKind::Cancelled);

  auto expired = check_operation_context(test_root(core::CancellationToken(), 1));
  ASSERT_FALSE(expired.has_value());
  EXPECT_EQ(expired.error().kind(), SolveErrorKind::DeadlineExceeded);

  // Cancellation is checked before the deadline.
  auto both = check_operation_context(test_root(token, 1));
  EXPECT_EQ(both.error().kind(), SolveErrorKind::Cancelled);
}

TEST(CheckOperationContext, OtherContextErrorsBecomeNodeFailed) {
  const auto child = core::OperationContext::child(test_root(), "planner").value();
  // Calls the translation directly with a hand-built clock error. The node id is expected to be
  // the context's operation id, "planner", and the port error travels inside the NodeFailed value.
  const SolveError error = operation_context_failure(
      child, core::PortError(core::PortErrorKind::Internal, "system_clock_before_epoch", "clock"));
  const auto* failed = error.get_if<solve_error::NodeFailed>();
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->node_id, "planner");
  EXPECT_EQ(failed->component, "operation_context");
  EXPECT_EQ(failed->error.code(), "system_clock_before_epoch");
  EXPECT_EQ(error.failure_record().category, core::FailureCategory::Internal);
}

TEST(ChildWithTimeout, DeadlineIsTheEarlierOfParentAndTimeout) {
  struct Case {
    std::optional<std::uint64_t> parent_deadline;
    std::uint64_t now_ms;
    std::uint64_t timeout_ms;
    std::uint64_t expected;
  };
  const Case cases[] = {
      {std::nullopt, 1000, 500, 1500},
      {5000, 1000, 500, 1500},
      {1200, 1000, 500, 1200},  // the parent's deadline is earlier: kept
      {1500, 1000, 500, 1500},
      {std::nullopt, kMax64 - 10, 500, kMax64},  // saturating
  };
  for (const Case& c : cases) {
    core::CancellationToken token;
    const auto parent = test_root(token, c.parent_deadline);
    // The deadline is the smaller of the parent's and now plus timeout: 1000 + 500 = 1500, but a
    // parent at 1200 wins. In the last row a wrapping sum would give 489, a time long past, so the
    // sum must stop at the maximum.
    auto child = child_with_timeout_at(parent, "verify:terminal", c.timeout_ms, c.now_ms);
    ASSERT_TRUE(child.has_value());
    EXPECT_EQ(child->deadline(), std::optional<std::uint64_t>(c.expected));
    EXPECT_EQ(child->operation_id(), "verify:terminal");
    EXPECT_EQ(child->run_id(), "run-1");
    EXPECT_EQ(child->trace_id(), "trace-1");
    EXPECT_EQ(child->idempotency_key(), "run-1:trace-1:verify:terminal");
    // The child's token descends from the parent's.
    EXPECT_FALSE(child->cancellation().is_cancelled());
    token.cancel();
    EXPECT_TRUE(child->cancellation().is_cancelled());
    EXPECT_EQ(child->cancellation().depth(), parent.cancellation().depth() + 1);
  }
}

TEST(ChildWithTimeout, ChildErrorsAreReturnedAsTheyAre) {
  // An id made only of blanks counts as empty.
  auto blank = child_str_with_timeout(test_root(), "  ", 1000);
  ASSERT_FALSE(blank.has_value());
  EXPECT_EQ(blank.error().code(), "empty_operation_id");

  auto live = child_with_timeout(test_root(), "repair", 60000);
  ASSERT_TRUE(live.has_value());
  // Read after the child is made, so the deadline, at most creation time plus 60000, cannot exceed
  // now + 60000. A clock value read beforehand could break that upper bound.
  const std::uint64_t now = core::now_unix_ms().value();
  ASSERT_TRUE(live->deadline().has_value());
  EXPECT_GT(*live->deadline(), now);
  EXPECT_LE(*live->deadline(), now + 60000);
}

}  // namespace
}  // namespace pellrun::orchestrator
