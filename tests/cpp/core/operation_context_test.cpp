/*
 * Exercises how an OperationContext is built, derived and checked for being still active. A root
 * takes run id, trace id, deadline and cancellation token; children keep the ids and the deadline,
 * get their own operation id and a token below the parent's. The active checks then combine three
 * sources of failure in a fixed order: an unusable clock, cancellation, and a reached deadline.
 * Most tests pass the time in explicitly, so that they do not depend on the system clock.
 */
#include "core/operation_context.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace pellrun::core {
namespace {

using std::chrono::system_clock;

// Gives the tests a root with fixed ids, whose operation is "solve". The default token is built
// anew on each call, so cancelling one test context does not touch another.
OperationContext make_root(std::optional<std::uint64_t> deadline = std::nullopt,
                           CancellationToken token = CancellationToken()) {
  auto root = OperationContext::root("run-1", "trace-1", deadline, std::move(token));
  EXPECT_TRUE(root.has_value());
  return *root;
}

// Takes the result as auto so that it serves both the factories and the active checks, whose value
// types differ. A failed ASSERT_FALSE leaves only this helper, before error() is read on a
// success, and the calling test goes on.
void expect_error(const auto& result, PortErrorKind kind, std::string_view code, std::string_view message) {
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().kind(), kind);
  EXPECT_EQ(result.error().code(), code);
  EXPECT_EQ(result.error().message(), message);
}

TEST(OperationContextTest, RootFields) {
  const CancellationToken token;
  const auto root = OperationContext::root("run-1", "trace-1", 1234, token);
  ASSERT_TRUE(root.has_value());
  EXPECT_EQ(root->run_id(), "run-1");
  EXPECT_EQ(root->trace_id(), "trace-1");
  EXPECT_EQ(root->operation_id(), "solve");
  EXPECT_EQ(root->idempotency_key(), "run-1:trace-1:solve");
  EXPECT_EQ(root->deadline(), std::optional<std::uint64_t>(1234));
  EXPECT_TRUE(root->cancellation().same_token(token));  // the run's own token, not a child
}

TEST(OperationContextTest, RootRefusesBlankIds) {
  struct Case {
    std::string run_id, trace_id;
    std::string_view code, message;
  };
  // White space here includes Unicode characters such as the ideographic space, the line separator
  // and the no-break space, not just ASCII blanks. The first row has both ids blank to show which
  // error is reported.
  const Case cases[] = {
      {"  ", "", "empty_run_id", "run id must not be empty"},  // the run id is checked first
      {"", "trace", "empty_run_id", "run id must not be empty"},
      {"\u3000", "trace", "empty_run_id", "run id must not be empty"},
      {"\t\u2028\u00a0", "trace", "empty_run_id", "run id must not be empty"},
      {"run", "", "empty_trace_id", "trace id must not be empty"},
      {"run", "\n\u205f", "empty_trace_id", "trace id must not be empty"},
  };
  for (const auto& c : cases) {
    expect_error(OperationContext::root(c.run_id, c.trace_id, std::nullopt, CancellationToken()),
                 PortErrorKind::InvalidInput, c.code, c.message);
  }
}

TEST(OperationContextTest, IdsAreStoredUntrimmedAndJoinedAsGiven) {
  const auto spaced = OperationContext::root(" r ", "t", std::nullopt, CancellationToken());
  ASSERT_TRUE(spaced.has_value());
  EXPECT_EQ(spaced->run_id(), " r ");
  // The key is run id, trace id and operation id joined by colons, with the spaces of the run id
  // kept.
  EXPECT_EQ(spaced->idempotency_key(), " r :t:solve");

  const auto colons = OperationContext::root("a:b", "c", std::nullopt, CancellationToken());
  ASSERT_TRUE(colons.has_value());
  const auto child = OperationContext::child(*colons, "d");
  ASSERT_TRUE(child.has_value());
  // Colons inside an id are not escaped: "a:b", "c" and "d" simply become "a:b:c:d".
  EXPECT_EQ(child->idempotency_key(), "a:b:c:d");

  // A zero width space is no white space, so this id is not blank.
  const auto zwsp = OperationContext::child_str(*colons, "\u200b");
  ASSERT_TRUE(zwsp.has_value());
  EXPECT_EQ(zwsp->operation_id(), "\u200b");
}

TEST(OperationContextTest, ChildKeyNamesTheOperationWithinTheRun) {
  const OperationContext root = make_root(99);
  const auto child = OperationContext::child(root, "verifier:llm");
  ASSERT_TRUE(child.has_value());
  EXPECT_EQ(child->idempotency_key(), "run-1:trace-1:verifier:llm");
  EXPECT_EQ(child->operation_id(), "verifier:llm");
  EXPECT_EQ(child->run_id(), "run-1");
  EXPECT_EQ(child->trace_id(), "trace-1");
  EXPECT_EQ(child->deadline(), std::optional<std::uint64_t>(99));
  const auto grandchild = OperationContext::child_str(*child, "verifier:llm");
  ASSERT_TRUE(grandchild.has_value());
  // The key holds no path of parents, only run, trace and the operation's own id. The same
  // operation id at two depths therefore yields the same key, and callers that need distinct keys
  // must choose distinct ids.
  EXPECT_EQ(grandchild->idempotency_key(), child->idempotency_key());
  // Each derivation adds one level to the token, so two steps below the root give depth 2.
  EXPECT_EQ(grandchild->cancellation().depth(), 2u);

  // A missing deadline is inherited as missing, not replaced by a default.
  const auto no_deadline = OperationContext::child(make_root(), "x");
  ASSERT_TRUE(no_deadline.has_value());
  EXPECT_FALSE(no_deadline->deadline().has_value());
}

TEST(OperationContextTest, ChildRefusesBlankOperation) {
  const OperationContext root = make_root();
  // Both factories must apply the same rule, so each blank goes through child as a string and
  // through child_str as a view.
  for (std::string_view blank : {"", " ", "\t\r\n", "\u3000\u2000"}) {
    expect_error(OperationContext::child(root, std::string(blank)), PortErrorKind::InvalidInput,
                 "empty_operation_id", "operation id must not be empty");
    expect_error(OperationContext::child_str(root, blank), PortErrorKind::InvalidInput, "empty_operation_id",
                 "operation id must not be empty");
  }
}

TEST(OperationContextTest, CancellationFlowsDownOnly) {
  const CancellationToken run_token;
  const OperationContext root = make_root(std::nullopt, run_token);
  const auto child = OperationContext::child(root, "planner");
  ASSERT_TRUE(child.has_value());
  const auto grandchild = OperationContext::child(*child, "compile");
  ASSERT_TRUE(grandchild.has_value());
  const auto sibling = OperationContext::child(root, "reason");
  ASSERT_TRUE(sibling.has_value());

  // Cancelling the planner must reach its descendant "compile" but neither its parent nor its
  // sibling. With no deadline set, time 0 leaves cancellation as the only possible cause of
  // failure.
  child->cancellation().cancel();
  EXPECT_TRUE(root.check_active_at(0).has_value());
  EXPECT_TRUE(sibling->check_active_at(0).has_value());
  // The message names the operation that was checked, "compile", not the one that was cancelled.
  expect_error(grandchild->check_active_at(0), PortErrorKind::Cancelled, "operation_cancelled",
               "operation compile was cancelled");

  // The root holds the run's own token, so cancelling this local handle cancels the root and
  // everything below it.
  run_token.cancel();
  expect_error(root.check_active(), PortErrorKind::Cancelled, "operation_cancelled", "operation solve was cancelled");
  EXPECT_EQ(root.check_active().error().display(), "Cancelled/operation_cancelled: operation solve was cancelled");
  expect_error(sibling->check_active(), PortErrorKind::Cancelled, "operation_cancelled",
               "operation reason was cancelled");
}

TEST(OperationContextTest, CloneSharesTheToken) {
  const OperationContext root = make_root();
  const OperationContext copy = root.clone();
  EXPECT_EQ(copy.idempotency_key(), root.idempotency_key());
  // The child is derived from the original before the copy is cancelled; its failure below shows
  // that the cancellation travels through the shared token.
  const auto child_of_root = OperationContext::child(root, "x");
  ASSERT_TRUE(child_of_root.has_value());
  copy.cancellation().cancel();
  EXPECT_FALSE(root.check_active_at(0).has_value());
  EXPECT_FALSE(copy.check_active_at(0).has_value());
  EXPECT_FALSE(child_of_root->check_active_at(0).has_value());
}

TEST(OperationContextTest, CheckActiveAtTable) {
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  struct Case {
    std::string_view name;
    std::optional<std::uint64_t> deadline;
    bool cancelled;
    std::uint64_t now;
    std::optional<PortErrorKind> failure;
  };
  // The deadline is exclusive: at 1000 a deadline of 1000 has already failed, while 1001 is still
  // active. Cancellation is reported ahead of a passed deadline, and the rows with kMax make sure
  // the comparison holds at the top of the range.
  const Case cases[] = {
      {"no deadline, far future", std::nullopt, false, kMax, std::nullopt},
      {"no deadline, cancelled", std::nullopt, true, 0, PortErrorKind::Cancelled},
      {"deadline equals now", 1000, false, 1000, PortErrorKind::DeadlineExceeded},
      {"deadline one ms later", 1001, false, 1000, std::nullopt},
      {"past deadline", 1000, false, 5000, PortErrorKind::DeadlineExceeded},
      {"cancelled and past deadline", 1000, true, 5000, PortErrorKind::Cancelled},
      {"deadline zero", 0, false, 0, PortErrorKind::DeadlineExceeded},
      {"deadline max", kMax, false, kMax - 1, std::nullopt},
  };
  for (const auto& c : cases) {
    // A new context for each row is needed because a cancelled token would carry over to the rows
    // after it.
    const OperationContext ctx = make_root(c.deadline);
    if (c.cancelled) ctx.cancellation().cancel();
    const auto result = ctx.check_active_at(c.now);
    EXPECT_EQ(result.has_value(), !c.failure.has_value()) << c.name;
    if (!result && c.failure) {
      EXPECT_EQ(result.error().kind(), *c.failure) << c.name;
    }
  }
  expect_error(make_root(10).check_active_at(10), PortErrorKind::DeadlineExceeded, "deadline_exceeded",
               "operation solve exceeded its deadline");
}

TEST(OperationContextTest, MessagesPassThroughRedaction) {
  const OperationContext root = make_root();
  // The operation id becomes part of the error text, so a secret-like piece in it must come out
  // masked there.
  const auto child = OperationContext::child(root, "fetch token=abc");
  ASSERT_TRUE(child.has_value());
  child->cancellation().cancel();
  expect_error(child->check_active_at(0), PortErrorKind::Cancelled, "operation_cancelled",
               "operation fetch token=[REDACTED] was cancelled");
}

TEST(OperationContextTest, WallClockConversion) {
  using namespace std::chrono;
  EXPECT_EQ(unix_time_ms(system_clock::time_point{}), 0u);
  // Fractions are cut off, not rounded: 1,999,999,999 ns is just short of 2000 ms and gives 1999.
  EXPECT_EQ(unix_time_ms(system_clock::time_point{nanoseconds(1'999'999'999)}), 1999u);
  EXPECT_EQ(unix_time_ms(system_clock::time_point{milliseconds(1'700'000'000'123)}), 1'700'000'000'123u);
  const auto before = unix_time_ms(system_clock::time_point{} - milliseconds(1500));
  ASSERT_FALSE(before.has_value());
  EXPECT_EQ(before.error().kind(), PortErrorKind::Internal);
  EXPECT_EQ(before.error().code(), "system_clock_before_epoch");
  EXPECT_EQ(before.error().message(), "system clock reads 1500 ms before the Unix epoch");
  // The extreme time points guard the arithmetic: the lowest tick count has no positive
  // counterpart in its signed type, so the distance to the epoch cannot be found by plain
  // negation.
  EXPECT_FALSE(unix_time_ms(system_clock::time_point::min()).has_value());
  EXPECT_TRUE(unix_time_ms(system_clock::time_point::max()).has_value());
}

TEST(OperationContextTest, ClockBeforeEpochWinsOverCancellation) {
  using namespace std::chrono;
  const OperationContext ctx = make_root(1);
  ctx.cancellation().cancel();
  // One nanosecond before the epoch is reported as 1 ms, so the distance is rounded up and the
  // message does not claim 0 ms. The context is also cancelled, which shows that the clock is
  // judged first.
  const auto result = ctx.check_active_with_clock(system_clock::time_point{} - nanoseconds(1));
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().kind(), PortErrorKind::Internal);
  EXPECT_EQ(result.error().code(), "system_clock_before_epoch");
  EXPECT_EQ(result.error().message(), "system clock reads 1 ms before the Unix epoch");
}

TEST(OperationContextTest, CheckActiveReadsTheSystemClock) {
  EXPECT_TRUE(make_root().check_active().has_value());
  // A deadline in 1970 has passed; one in the year 2200 has not.
  expect_error(make_root(1).check_active(), PortErrorKind::DeadlineExceeded, "deadline_exceeded",
               "operation solve exceeded its deadline");
  EXPECT_TRUE(make_root(7'258'118'400'000).check_active().has_value());
  const auto now = now_unix_ms();
  ASSERT_TRUE(now.has_value());
  // The bound also catches a wrong unit: the same moment counted in seconds would be a thousand
  // times smaller and fail.
  EXPECT_GT(*now, 1'600'000'000'000u);
}

}  // namespace
}  // namespace pellrun::core
