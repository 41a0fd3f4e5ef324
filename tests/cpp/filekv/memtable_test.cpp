#include "filekv/memtable.h"

#include <gtest/gtest.h>

namespace pellrun::filekv {
namespace {

TEST(MemTable, AccountsKeyValueAndOverheadAndReplacesByDifference) {
  auto tracker = std::make_shared<std::atomic<std::int64_t>>(0);
  MemTable mt({}, tracker);
  mt.insert("abc", "0123456789");
  EXPECT_EQ(mt.memory_used(), 61);
  EXPECT_EQ(mt.entry_count(), 1u);
  mt.insert("abc", "0123");
  EXPECT_EQ(mt.memory_used(), 55);
  EXPECT_EQ(mt.entry_count(), 1u);
  EXPECT_EQ(tracker->load(), 55);
  mt.clear();
  EXPECT_EQ(mt.memory_used(), 0);
  EXPECT_EQ(tracker->load(), 0);
}

TEST(MemTable, InsertSequenceWrapsAt32Bits) {
  MemTable mt({}, nullptr, 4294967295ull);
  EXPECT_EQ(mt.insert("a", "1"), 4294967295u);
  EXPECT_EQ(mt.insert("b", "1"), 0u);
}

TEST(MemTable, SnapshotIsSortedByKeyBytes) {
  MemTable mt({});
  for (const char* k : {"b", "ab", "a", "\xC3\xA9", "B"}) mt.insert(k, "v");
  std::vector<std::string> keys;
  for (const auto& e : mt.snapshot()) keys.emplace_back(e.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"B", "a", "ab", "b", "\xC3\xA9"}));
}

TEST(MemTable, RemovingASnapshotKeepsWritesMadeSinceIt) {
  auto tracker = std::make_shared<std::atomic<std::int64_t>>(0);
  MemTable mt({}, tracker);
  mt.insert("kept-old", "1");
  mt.insert("replaced", "old");
  auto snap = mt.snapshot();
  mt.insert("replaced", "newer");
  mt.insert("added", "2");
  EXPECT_EQ(mt.remove_snapshot(snap), 1u);
  EXPECT_FALSE(mt.get("kept-old").has_value());
  EXPECT_EQ(mt.get("replaced"), "newer");
  EXPECT_EQ(mt.get("added"), "2");
  EXPECT_EQ(mt.entry_count(), 2u);
  const std::int64_t expected = (8 + 5 + 48) + (5 + 1 + 48);
  EXPECT_EQ(mt.memory_used(), expected);
  EXPECT_EQ(tracker->load(), expected);
}

}  // namespace
}  // namespace pellrun::filekv
