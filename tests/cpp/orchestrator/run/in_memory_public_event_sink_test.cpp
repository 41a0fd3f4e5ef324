/*
 * Checks that the in-memory sink keeps a strictly growing run of redacted events. Small builders
 * make a context and an event, and the tests pass them to record() and read the kept events back
 * through events(). The order inside record() is pinned too: cancellation and deadline are checked
 * before the sequence, and a refused event leaves the store as it was.
 */
#include "orchestrator/run/in_memory_public_event_sink.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace pellrun::orchestrator {
namespace {

core::OperationContext context(core::CancellationToken token = {}, std::optional<std::uint64_t> deadline = {}) {
  return core::OperationContext::root("run-1", "trace-1", deadline, std::move(token)).value();
}

PublicTraceEvent event(std::uint64_t sequence, std::string summary = "Stage reached.") {
  return PublicTraceEvent{sequence, "stage_reached", std::move(summary), {"router://r"}, std::nullopt};
}

TEST(InMemoryPublicEventSink, SequencesMustGrowGapsAllowed) {
  InMemoryPublicEventSink sink;
  EXPECT_TRUE(sink.events().value().empty());
  for (std::uint64_t s : {1, 2, 5}) EXPECT_TRUE(sink.record(context(), event(s)));
  for (std::uint64_t s : {5, 4}) {
    // 5 repeats the last kept sequence and 4 falls in the gap between 2 and 5. Both must be
    // refused, so a gap cannot be filled later.
    auto refused = sink.record(context(), event(s));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind(), core::PortErrorKind::IdempotencyConflict);
    EXPECT_EQ(refused.error().code(), "embedded_event_sequence_conflict");
    EXPECT_EQ(refused.error().message(), std::to_string(s));
  }
  EXPECT_EQ(sink.events().value().size(), 3u);
}

TEST(InMemoryPublicEventSink, FirstEventAcceptedWhateverItsSequence) {
  InMemoryPublicEventSink sink;
  EXPECT_TRUE(sink.record(context(), event(0)));
  EXPECT_FALSE(sink.record(context(), event(0)));
}

TEST(InMemoryPublicEventSink, EveryTextIsRedactedBeforeItIsKept) {
  InMemoryPublicEventSink sink;
  PublicTraceEvent e{1, "kind token=abc", "called with bearer sk-123", {"ok", "/home/alice/x"}, "node password=pw"};
  ASSERT_TRUE(sink.record(context(), e));
  PublicTraceEvent plain = event(2);
  ASSERT_TRUE(sink.record(context(), plain));
  const auto stored = sink.events().value();
  EXPECT_EQ(stored[0].kind, "kind token=[REDACTED]");
  EXPECT_EQ(stored[0].summary, "called with bearer [REDACTED]");
  EXPECT_EQ(stored[0].evidence_refs, (std::vector<std::string>{"ok", "[REDACTED]"}));
  EXPECT_EQ(stored[0].node_id, "node password=[REDACTED]");
  EXPECT_EQ(stored[1].node_id, std::nullopt);
  EXPECT_EQ(stored[1], plain);
}

TEST(InMemoryPublicEventSink, ContextIsCheckedFirst) {
  InMemoryPublicEventSink sink;
  ASSERT_TRUE(sink.record(context(), event(3)));
  core::CancellationToken token;
  token.cancel();
  auto cancelled = sink.record(context(token), event(1));  // also a stale sequence
  ASSERT_FALSE(cancelled);
  EXPECT_EQ(cancelled.error().code(), "operation_cancelled");
  // Sequence 9 would be accepted after 3, so only the deadline, 1 ms after the Unix epoch, can
  // cause this refusal.
  auto expired = sink.record(context({}, 1), event(9));
  ASSERT_FALSE(expired);
  EXPECT_EQ(expired.error().code(), "deadline_exceeded");
  EXPECT_EQ(sink.events().value().size(), 1u);
}

TEST(InMemoryPublicEventSink, ConcurrentPublishersNeverShareASequence) {
  InMemoryPublicEventSink sink;
  std::atomic<int> accepted{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (std::uint64_t s = 1; s <= 200; ++s) {
        if (sink.record(context(), event(s))) ++accepted;
      }
    });
  }
  // Joining first makes the counter and the stored list final. Each thread offers 1 to 200, so a
  // thread that gets ahead makes the others' lower numbers fail, and at most 200 of the 1600 calls
  // succeed.
  for (auto& thread : threads) thread.join();
  const auto stored = sink.events().value();
  EXPECT_EQ(stored.size(), static_cast<std::size_t>(accepted.load()));
  for (std::size_t i = 1; i < stored.size(); ++i) EXPECT_LT(stored[i - 1].sequence, stored[i].sequence);
}

}  // namespace
}  // namespace pellrun::orchestrator
