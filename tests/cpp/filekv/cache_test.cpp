/*
 * Covers the in-memory cache, the thread that rebalances it, and the mapped L2 file that takes the
 * entries it gives up. Most tests put the object in an inner block and look at the captured log or
 * the file after the block, because stopping the thread, writing back and unmapping happen on
 * release. The last test checks the same shutdown through a whole FileKv store.
 */
#include "filekv/cache/cache.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <thread>

#include "filekv/file_kv.h"

#include "filekv/cache/l2_cache.h"
#include "test_support.h"

namespace pellrun::filekv {
namespace {

using testing::LogCapture;
using testing::TempDir;

// Reduces the log to the cache's own records, in order, so lines from other parts of the store
// cannot disturb a comparison. Anything that is not a warning is marked D.
std::vector<std::string> cache_lines(const LogCapture& logs) {
  std::vector<std::string> out;
  for (const auto& r : logs.records()) {
    if (r.target == log::kCacheTarget) out.push_back(fmt::format("{}:{}", r.level == log::Level::Warn ? "W" : "D", r.text));
  }
  return out;
}

TEST(CacheManager, ReleaseWithoutAThreadLogsNothing) {
  LogCapture logs;
  { CacheManager manager(1024, nullptr); }
  EXPECT_TRUE(cache_lines(logs).empty());
}

TEST(CacheManager, NormalStopLogsWaitingThenGraceful) {
  LogCapture logs;
  // Declared outside the block because the thread goes on counting until the manager has been
  // released.
  std::atomic<int> runs{0};
  {
    CacheManager manager(1024, nullptr);
    manager.start_rebalance(std::chrono::milliseconds(1), [&](ShardedCache& c) {
      c.rebalance();
      ++runs;
    });
    while (runs.load() < 2) std::this_thread::yield();
  }
  EXPECT_EQ(cache_lines(logs), (std::vector<std::string>{"D:Waiting for cache rebalance thread to shut down...",
                                                         "D:Cache rebalance thread shut down gracefully"}));
}

TEST(CacheManager, AbnormalEndLogsOneWarning) {
  LogCapture logs;
  {
    CacheManager manager(1024, nullptr);
    std::atomic<bool> ran{false};
    manager.start_rebalance(std::chrono::milliseconds(1), [&](ShardedCache&) {
      // The flag is set before the throw, since nothing after it would run and the loop below
      // would wait forever. The exception ends the thread, and the warning appears only when the
      // manager is released.
      ran = true;
      throw std::runtime_error("rebalance failed");
    });
    while (!ran) std::this_thread::yield();
  }
  EXPECT_EQ(cache_lines(logs), (std::vector<std::string>{"D:Waiting for cache rebalance thread to shut down...",
                                                         "W:Cache rebalance thread panicked during shutdown"}));
}

TEST(CacheManager, RebalanceMovesTheOldestEntriesToTheL2Cache) {
  TempDir dir;
  auto l2 = L2Cache::open(dir.path() / "l2.bin", 4096);
  ASSERT_TRUE(l2.has_value());
  // Each entry counts its key and value, 3 + 10 = 13 bytes, so the two make 26 against a capacity
  // of 20. Moving the older one leaves 13, which fits, so rebalance stops after one.
  ShardedCache cache(1, 20, *l2);
  cache.put("old", "0123456789");
  cache.put("new", "0123456789");
  EXPECT_EQ(cache.rebalance(), 1u);
  EXPECT_EQ(cache.entry_count(), 1u);
  EXPECT_EQ(cache.bytes(), 13u);
  EXPECT_EQ(cache.get("old"), "0123456789");  // from the L2 cache
  EXPECT_EQ((*l2)->get("old"), "0123456789");
  EXPECT_FALSE((*l2)->get("new").has_value());
}

TEST(L2Cache, FailedWriteBackStillUnmapsAndWarnsOnce) {
  TempDir dir;
  LogCapture logs;
  void* mapped = nullptr;
  {
    // This function stands in for the write-back. It notes the mapped address for the check after
    // release and reports failure by returning an errno value.
    auto l2 = L2Cache::open(dir.path() / "l2.bin", 8192, [&](void* addr, std::size_t) {
      mapped = addr;
      return EIO;
    });
    ASSERT_TRUE(l2.has_value());
    ASSERT_TRUE((*l2)->put("k", "v"));
  }
  auto warnings = logs.matching(log::Level::Warn, "Failed to flush L2 cache on drop: ");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].target, log::kL2CacheTarget);
  // Shows that the write-back was tried at all; with a null address the msync check below would
  // prove nothing.
  ASSERT_NE(mapped, nullptr);
  // The range is no longer mapped: msync on it fails with ENOMEM.
  EXPECT_NE(::msync(mapped, 4096, MS_ASYNC), 0);
  EXPECT_EQ(errno, ENOMEM);
}

TEST(L2Cache, WritesBackItsValuesOnRelease) {
  TempDir dir;
  const Path path = dir.path() / "l2.bin";
  {
    auto l2 = L2Cache::open(path, 64);
    ASSERT_TRUE(l2.has_value());
    ASSERT_TRUE((*l2)->put("k", "hello"));
    // The five bytes of hello are already in place, and 5 + 60 = 65 is one more than the file
    // holds, so the value is refused.
    EXPECT_FALSE((*l2)->put("big", std::string(60, 'x')));
  }
  const std::string bytes = testing::slurp(path);
  EXPECT_EQ(bytes.size(), 64u);
  EXPECT_EQ(bytes.substr(0, 5), "hello");
}

TEST(FileKvCache, StoreWithACacheStopsItsThreadOnRelease) {
  TempDir dir;
  LogCapture logs;
  {
    StoreConfig cfg;
    cfg.data_dir = dir.path() / "store";
    cfg.cache_capacity_bytes = 1 << 20;
    cfg.l2_cache_bytes = 1 << 16;
    auto kv = FileKv::open(cfg);
    ASSERT_TRUE(kv.has_value());
    ASSERT_NE(kv->cache(), nullptr);
    ASSERT_TRUE(kv->put("k", "v").has_value());
  }
  // Only the last line is compared, as the running thread may have logged others before it.
  EXPECT_EQ(cache_lines(logs).back(), "D:Cache rebalance thread shut down gracefully");
}

}  // namespace
}  // namespace pellrun::filekv
