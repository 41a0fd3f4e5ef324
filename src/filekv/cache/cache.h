// The store's read cache: a sharded in-memory cache with an optional L2Cache
// behind it, and the CacheManager that owns them and the cache rebalance
// thread.
//
// The rebalance thread evicts, shard by shard, the oldest entries of shards
// over their share of the capacity, moving them to the L2 cache when there is
// one. Releasing the manager requests the thread's stop (which wakes it) and
// joins it without a time limit while holding the handle lock, logging
// "Waiting for cache rebalance thread to shut down..." and then either
// "Cache rebalance thread shut down gracefully" or, when the thread ended by
// an unhandled failure, "Cache rebalance thread panicked during shutdown".
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/scoped_worker.h"
#include "filekv/cache/l2_cache.h"

namespace pellrun::filekv {

class ShardedCache {
 public:
  ShardedCache(std::size_t shards, std::uint64_t capacity_bytes, std::shared_ptr<L2Cache> l2);
  ShardedCache(const ShardedCache&) = delete;
  ShardedCache& operator=(const ShardedCache&) = delete;

  void put(std::string_view key, std::string_view value);
  // The in-memory value, else the L2 value, else nothing.
  std::optional<std::string> get(std::string_view key) const;
  // Evicts the oldest entries of every shard over its share; returns how
  // many entries left memory.
  std::size_t rebalance();

  std::uint64_t bytes() const;
  std::size_t entry_count() const;

 private:
  struct Shard {
    mutable std::mutex mutex;
    std::unordered_map<std::string, std::string> entries;
    std::deque<std::string> order;  // insertion order, oldest first
    std::uint64_t bytes = 0;
  };
  struct Stats {
    std::atomic<std::uint64_t> evictions{0};
  };
  Shard& shard_for(std::string_view key) const;

  std::vector<std::shared_ptr<Shard>> shards_;
  std::shared_ptr<Stats> stats_;
  std::uint64_t shard_capacity_;
  std::shared_ptr<L2Cache> l2_;
};

class CacheManager {
 public:
  using RebalanceStep = std::function<void(ShardedCache&)>;

  CacheManager(std::uint64_t capacity_bytes, std::shared_ptr<L2Cache> l2, std::optional<std::string> name = {});
  ~CacheManager();
  CacheManager(const CacheManager&) = delete;
  CacheManager& operator=(const CacheManager&) = delete;

  // Starts the rebalance thread, which runs `step` (default: rebalance)
  // every `interval` until release. At most one thread; a second start does
  // nothing.
  void start_rebalance(std::chrono::milliseconds interval, RebalanceStep step = nullptr);

  ShardedCache& cache() { return *cache_; }
  const std::shared_ptr<L2Cache>& l2() const { return l2_; }

 private:
  struct Bookkeeping {
    std::atomic<std::uint64_t> rebalance_runs{0};
  };

  std::shared_ptr<ShardedCache> cache_;
  std::shared_ptr<Bookkeeping> bookkeeping_;
  std::shared_ptr<L2Cache> l2_;
  std::optional<std::string> name_;
  std::mutex handle_mutex_;
  std::optional<core::ScopedWorker> rebalancer_;  // guarded by handle_mutex_
};

}  // namespace pellrun::filekv
