/*
 * Exercises the in-memory table's bookkeeping: bytes used, entry count, the shared tracker and the
 * order of snapshots. The freeze tests follow one cycle: freeze() hands out the current entries,
 * writes go on, and then either release_frozen() drops the frozen part or restore_frozen() takes
 * it back. After each step the table's own byte count and the tracker must agree.
 */
#include "filekv/memtable.h"

#include <gtest/gtest.h>

namespace pellrun::filekv {
namespace {

TEST(MemTable, AccountsKeyValueAndOverheadAndReplacesByDifference) {
  auto tracker = std::make_shared<std::atomic<std::int64_t>>(0);
  MemTable mt({}, tracker);
  mt.insert("abc", "0123456789");
  // 3 key bytes + 10 value bytes + 48 of overhead per entry = 61.
  EXPECT_EQ(mt.memory_used(), 61);
  EXPECT_EQ(mt.entry_count(), 1u);
  mt.insert("abc", "0123");
  // Only the value's length changes on a replace: 61 - 10 + 4 = 55.
  EXPECT_EQ(mt.memory_used(), 55);
  EXPECT_EQ(mt.entry_count(), 1u);
  EXPECT_EQ(tracker->load(), 55);
  mt.clear();
  EXPECT_EQ(mt.memory_used(), 0);
  EXPECT_EQ(tracker->load(), 0);
}

TEST(MemTable, InsertSequenceWrapsAt32Bits) {
  // The third argument is the first sequence number handed out, here the largest 32-bit value, so
  // the next insert wraps to 0.
  MemTable mt({}, nullptr, 4294967295ull);
  EXPECT_EQ(mt.insert("a", "1"), 4294967295u);
  EXPECT_EQ(mt.insert("b", "1"), 0u);
}

TEST(MemTable, SnapshotIsSortedByKeyBytes) {
  MemTable mt({});
  for (const char* k : {"b", "ab", "a", "\xC3\xA9", "B"}) mt.insert(k, "v");
  std::vector<std::string> keys;
  for (const auto& e : mt.snapshot()) keys.emplace_back(e.key);
  // Bytes compare as unsigned: "B" (0x42) comes before "a" (0x61), and the two-byte key starting
  // with 0xC3 comes last. A signed char comparison would put it first.
  EXPECT_EQ(keys, (std::vector<std::string>{"B", "a", "ab", "b", "\xC3\xA9"}));
}

TEST(MemTable, ReleasingAFrozenPartKeepsWritesMadeSinceTheFreeze) {
  auto tracker = std::make_shared<std::atomic<std::int64_t>>(0);
  MemTable mt({}, tracker);
  mt.insert("kept-old", "1");
  mt.insert("replaced", "old");
  auto frozen = mt.freeze();
  ASSERT_EQ(frozen.size(), 2u);
  // Entries arrive sorted, so index 1 is "replaced", still with its value from before the later
  // write.
  EXPECT_EQ(frozen[1].value.view(), "old");
  mt.insert("replaced", "newer");  // counted once, by difference
  mt.insert("added", "2");
  EXPECT_EQ(mt.entry_count(), 3u);
  EXPECT_EQ(mt.get("kept-old"), "1");  // still visible until released
  mt.release_frozen();
  EXPECT_FALSE(mt.get("kept-old").has_value());
  EXPECT_EQ(mt.get("replaced"), "newer");
  EXPECT_EQ(mt.get("added"), "2");
  EXPECT_EQ(mt.entry_count(), 2u);
  // What remains is "replaced" with "newer" (61) and "added" with "2" (54), 115 bytes in all.
  const std::int64_t expected = (8 + 5 + 48) + (5 + 1 + 48);
  EXPECT_EQ(mt.memory_used(), expected);
  EXPECT_EQ(tracker->load(), expected);
}

TEST(MemTable, RestoringAFrozenPartKeepsNewerWrites) {
  auto tracker = std::make_shared<std::atomic<std::int64_t>>(0);
  MemTable mt({}, tracker);
  mt.insert("a", "old");
  mt.insert("b", "1");
  mt.insert_marker("m");
  const std::int64_t before = mt.memory_used();
  (void)mt.freeze();
  mt.insert("a", "newer");
  mt.restore_frozen();
  EXPECT_EQ(mt.get("a"), "newer");
  EXPECT_EQ(mt.get("b"), "1");
  EXPECT_EQ(mt.entry_count(), 3u);
  // "newer" is two bytes longer than "old"; the other entries cost what they did before the
  // freeze.
  EXPECT_EQ(mt.memory_used(), before + 2);
  EXPECT_EQ(tracker->load(), before + 2);
  // A later freeze sees every entry once, with its newest value.
  auto all = mt.freeze();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].key, "a");
  EXPECT_EQ(all[0].value.view(), "newer");
  // Index 2 is "m", the marker, which is an entry with a key but no value.
  EXPECT_FALSE(all[2].value);
  mt.release_frozen();
  EXPECT_EQ(mt.entry_count(), 0u);
  EXPECT_EQ(mt.memory_used(), 0);
  EXPECT_EQ(tracker->load(), 0);
}

TEST(MemTable, OverwritesOfOneKeyDoNotGrowWithoutBound) {
  MemTable mt({});
  // Growing values cannot be stored in place; the table copies itself afresh
  // once the dead bytes outweigh the live ones, keeping every entry.
  mt.insert("other", "x");
  for (std::size_t n = 1; n <= 4000; ++n) mt.insert("k", std::string(n, 'v'));
  EXPECT_EQ(mt.get("k"), std::string(4000, 'v'));
  EXPECT_EQ(mt.get("other"), "x");
  EXPECT_EQ(mt.entry_count(), 2u);
  // Only live bytes count: 4049 for the last "k" and 54 for "other", nothing for the 3999 values
  // replaced.
  EXPECT_EQ(mt.memory_used(), (1 + 4000 + 48) + (5 + 1 + 48));
}

}  // namespace
}  // namespace pellrun::filekv
