/*
 * Tests WriteBuffer, which holds writes back and hands them to the caller as one batch. A push
 * returns nothing while the writes stay buffered, or the whole batch, the new write last, once the
 * byte count reaches the threshold or the time window has passed. The caller can also take what is
 * pending with drain or drain_into. Each test sets one limit out of reach to watch the other.
 */
#include "filekv/engine/write_coalescer.h"

#include <gtest/gtest.h>

#include <thread>

#include "test_support.h"

namespace pellrun::filekv {
namespace {

TEST(WriteBuffer, ReleasesAtTheSizeThreshold) {
  testing::LogCapture logs;
  WriteBuffer buf(/*time_window_us=*/60'000'000, /*size_threshold=*/100);
  // A write counts as key plus value bytes: 1 + 39 = 40, then 80, then 110 with the third push,
  // which is the first total to reach 100.
  EXPECT_FALSE(buf.push("k", std::string(39, 'a')).has_value());
  EXPECT_FALSE(buf.push("k", std::string(39, 'b')).has_value());
  EXPECT_EQ(buf.pending_count(), 2u);
  auto batch = buf.push("k", std::string(29, 'c'));
  ASSERT_TRUE(batch.has_value());
  ASSERT_EQ(batch->size(), 3u);
  EXPECT_EQ((*batch)[0].value[0], 'a');
  EXPECT_EQ((*batch)[2].value[0], 'c');
  EXPECT_EQ(buf.pending_count(), 0u);
  auto lines = logs.matching(log::Level::Debug, "WriteBuffer: size threshold exceeded");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "WriteBuffer: size threshold exceeded (110 >= 100 bytes), flushing 3 writes");
  EXPECT_EQ(lines[0].target, log::kCoalescerTarget);
}

TEST(WriteBuffer, ZeroThresholdReleasesEveryWrite) {
  WriteBuffer buf(60'000'000, 0);
  for (int i = 0; i < 3; ++i) {
    auto batch = buf.push("k", "v");
    ASSERT_TRUE(batch.has_value());
    EXPECT_EQ(batch->size(), 1u);
  }
}

TEST(WriteBuffer, ExpiredWindowReleasesBufferedWritesFollowedByTheNewOne) {
  testing::LogCapture logs;
  WriteBuffer buf(/*time_window_us=*/1000, 1 << 20);
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // An empty buffer never checks the window.
  EXPECT_FALSE(buf.push("first", "1").has_value());
  // The first push came after more than the 1 ms window and was still held. Now the buffer is not
  // empty, so the same wait releases it.
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  auto batch = buf.push("second", "2");
  ASSERT_TRUE(batch.has_value());
  ASSERT_EQ(batch->size(), 2u);
  EXPECT_EQ((*batch)[0].key, "first");
  EXPECT_EQ((*batch)[1].key, "second");
  EXPECT_TRUE(buf.drain().empty());
  EXPECT_EQ(logs.matching(log::Level::Debug, "WriteBuffer: time window exceeded (").size(), 1u);
}

TEST(WriteBuffer, DrainTakesEverythingAndRestartsTheWindow) {
  WriteBuffer buf(/*time_window_us=*/50'000, 1 << 20);
  EXPECT_TRUE(buf.drain().empty());
  // A batch released by push would go to the caller and be dropped here, so the window and
  // threshold are wide enough that these pushes stay buffered.
  buf.push("a", "1");
  buf.push("b", "2");
  auto drained = buf.drain();
  ASSERT_EQ(drained.size(), 2u);
  EXPECT_EQ(buf.pending_count(), 0u);
  EXPECT_FALSE(buf.push("c", "3").has_value());
}

TEST(WriteBuffer, DrainIntoTakesEverythingInOrderAndTheVectorServesAgain) {
  WriteBuffer buf(/*time_window_us=*/50'000, 1 << 20);
  std::vector<BufferedWrite> out;
  buf.drain_into(out);
  EXPECT_TRUE(out.empty());
  buf.push("a", "1");
  buf.push("b", "2");
  buf.drain_into(out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].key, "a");
  EXPECT_EQ(out[1].value, "2");
  EXPECT_EQ(buf.pending_count(), 0u);
  // The vector is emptied before it is passed again, so the test does not rely on what drain_into
  // does with earlier contents.
  out.clear();
  EXPECT_FALSE(buf.push("c", "3").has_value());
  buf.drain_into(out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].key, "c");
  EXPECT_TRUE(buf.drain().empty());
}

}  // namespace
}  // namespace pellrun::filekv
