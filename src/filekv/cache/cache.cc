/*
 * Spreads entries over shards by key hash, each with its own mutex, so threads working on
 * different shards do not wait for each other. A put may take a shard past its share of the
 * capacity; only rebalance brings it back, passing evicted entries to the L2 cache if there is
 * one. CacheManager runs that step on a background thread and joins it on destruction.
 */
#include "filekv/cache/cache.h"

#include "filekv/log.h"

namespace pellrun::filekv {

ShardedCache::ShardedCache(std::size_t shards, std::uint64_t capacity_bytes, std::shared_ptr<L2Cache> l2)
    : stats_(std::make_shared<Stats>()), l2_(std::move(l2)) {
  // Zero shards would divide by zero below and in shard_for.
  if (shards == 0) shards = 1;
  for (std::size_t i = 0; i < shards; ++i) shards_.push_back(std::make_shared<Shard>());
  // Integer division drops the remainder: 1000 bytes over 16 shards gives 62 each, 992 in all.
  shard_capacity_ = capacity_bytes / shards;
}

ShardedCache::Shard& ShardedCache::shard_for(std::string_view key) const {
  return *shards_[std::hash<std::string_view>{}(key) % shards_.size()];
}

void ShardedCache::put(std::string_view key, std::string_view value) {
  Shard& shard = shard_for(key);
  std::lock_guard lock(shard.mutex);
  auto it = shard.entries.find(std::string(key));
  if (it != shard.entries.end()) {
    // The old size comes off here and the new one is added below: a 3-byte key whose value goes
    // from 10 bytes to 4 takes off 13 and adds 7. The key keeps its place in order, so an
    // overwrite does not make it younger.
    shard.bytes -= it->first.size() + it->second.size();
    it->second.assign(value);
  } else {
    it = shard.entries.emplace(std::string(key), std::string(value)).first;
    shard.order.emplace_back(key);
  }
  shard.bytes += key.size() + value.size();
}

std::optional<std::string> ShardedCache::get(std::string_view key) const {
  Shard& shard = shard_for(key);
  {
    std::lock_guard lock(shard.mutex);
    auto it = shard.entries.find(std::string(key));
    if (it != shard.entries.end()) return it->second;
  }
  // Asked after the shard lock is released. A value found there is not copied back into memory.
  if (l2_) return l2_->get(key);
  return std::nullopt;
}

std::size_t ShardedCache::rebalance() {
  std::size_t evicted = 0;
  for (auto& shard_ptr : shards_) {
    Shard& shard = *shard_ptr;
    std::lock_guard lock(shard.mutex);
    while (shard.bytes > shard_capacity_ && !shard.order.empty()) {
      std::string key = std::move(shard.order.front());
      shard.order.pop_front();
      auto it = shard.entries.find(key);
      if (it == shard.entries.end()) continue;
      // Copied to L2 before the erase, under the shard lock, so a get that misses in memory does
      // not look in L2 too early. The result is ignored: the entry leaves memory even if L2 has no
      // room.
      if (l2_) (void)l2_->put(it->first, it->second);
      shard.bytes -= it->first.size() + it->second.size();
      shard.entries.erase(it);
      ++evicted;
    }
  }
  stats_->evictions.fetch_add(evicted);
  return evicted;
}

std::uint64_t ShardedCache::bytes() const {
  std::uint64_t total = 0;
  for (const auto& s : shards_) {
    std::lock_guard lock(s->mutex);
    total += s->bytes;
  }
  return total;
}

std::size_t ShardedCache::entry_count() const {
  std::size_t total = 0;
  for (const auto& s : shards_) {
    std::lock_guard lock(s->mutex);
    total += s->entries.size();
  }
  return total;
}

namespace {
constexpr std::size_t kCacheShards = 16;
}  // namespace

// Members are initialised in declaration order, cache_ before l2_, so l2 is copied into the cache
// before it is moved from.
CacheManager::CacheManager(std::uint64_t capacity_bytes, std::shared_ptr<L2Cache> l2, std::optional<std::string> name)
    : cache_(std::make_shared<ShardedCache>(kCacheShards, capacity_bytes, l2)),
      bookkeeping_(std::make_shared<Bookkeeping>()),
      l2_(std::move(l2)),
      name_(std::move(name)) {}

void CacheManager::start_rebalance(std::chrono::milliseconds interval, RebalanceStep step) {
  std::lock_guard lock(handle_mutex_);
  if (rebalancer_) return;
  if (!step) step = [](ShardedCache& c) { c.rebalance(); };
  // An exception escaping a step ends the thread; the worker records it.
  rebalancer_.emplace([cache = cache_, book = bookkeeping_, interval, step = std::move(step)](std::stop_token stop) {
    while (!stop.stop_requested()) {
      step(*cache);
      book->rebalance_runs.fetch_add(1);
      if (core::wait_for_stop(stop, interval)) break;
    }
  });
}

CacheManager::~CacheManager() {
  std::lock_guard lock(handle_mutex_);
  if (!rebalancer_) return;
  rebalancer_->request_stop();
  log::emit(log::Level::Debug, log::kCacheTarget, "Waiting for cache rebalance thread to shut down...");
  rebalancer_->stop();
  if (rebalancer_->failed()) {
    log::emit(log::Level::Warn, log::kCacheTarget, "Cache rebalance thread panicked during shutdown");
  } else {
    log::emit(log::Level::Debug, log::kCacheTarget, "Cache rebalance thread shut down gracefully");
  }
}

}  // namespace pellrun::filekv
