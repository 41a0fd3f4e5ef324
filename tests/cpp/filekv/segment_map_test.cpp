/*
 * Checks SegmentMap as an ordered map from segment id to shared handle: inserts in mixed order, a
 * replacement, misses, and a copy that later inserts leave alone. The handles are real ones,
 * opened on files in a temporary directory.
 */
#include "filekv/segment/segment_map.h"

#include <gtest/gtest.h>

#include <vector>

#include "test_support.h"

namespace pellrun::filekv {
namespace {

TEST(SegmentMap, KeepsIdsAscendingAndOneHandlePerId) {
  testing::TempDir dir;
  auto storage = make_posix_storage();
  auto readers = std::make_shared<SegmentReaderCache>(4);
  auto handle = [&](std::uint64_t id) {
    auto h = SegmentHandle::open(storage, id, dir.path() / fmt::format("segment_{}.log", id), 0,
                                 SegmentHandle::Settings{}, readers);
    EXPECT_TRUE(h.has_value());
    return *h;
  };
  SegmentMap map;
  EXPECT_TRUE(map.empty());
  EXPECT_EQ(map.find(0), nullptr);
  auto h5 = handle(5);
  // Ids come out of order, so inserts at the front, in the middle and at the end are covered.
  for (std::uint64_t id : {2, 5, 9, 0, 7}) map.insert_or_assign(id, id == 5 ? h5 : handle(id));
  auto replacement = handle(50);
  // An id already present swaps its handle and adds no entry, so five ids remain.
  map.insert_or_assign(5, replacement);
  std::vector<std::uint64_t> ids;
  for (const auto& [id, h] : map) ids.push_back(id);
  EXPECT_EQ(ids, (std::vector<std::uint64_t>{0, 2, 5, 7, 9}));
  EXPECT_EQ(map.find(5), replacement);
  EXPECT_EQ(map.find(9)->segment_id(), 9u);
  // Gaps between neighbours, and one id past the largest.
  for (std::uint64_t absent : {1, 6, 10}) EXPECT_EQ(map.count(absent), 0u) << absent;
  EXPECT_EQ(map.count(7), 1u);

  const SegmentMap copy = map;  // what a flush publishes: the old map stays as it was
  map.insert_or_assign(11, handle(11));
  EXPECT_EQ(copy.size(), 5u);
  EXPECT_EQ(map.size(), 6u);
}

}  // namespace
}  // namespace pellrun::filekv
