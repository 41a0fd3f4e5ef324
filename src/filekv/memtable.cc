#include "filekv/memtable.h"

#include <algorithm>
#include <cstring>

namespace pellrun::filekv {

SharedValue SharedValue::copy_of(std::string_view bytes) {
  SharedValue v;
  // At least one byte, so that an empty value is still a value.
  auto block = std::make_shared_for_overwrite<char[]>(std::max<std::size_t>(bytes.size(), 1));
  if (!bytes.empty()) std::memcpy(block.get(), bytes.data(), bytes.size());
  v.bytes_ = std::move(block);
  v.size_ = bytes.size();
  return v;
}

MemTable::MemTable(MemTableLimits limits, std::shared_ptr<std::atomic<std::int64_t>> tracker,
                   std::uint64_t first_sequence)
    : limits_(limits), tracker_(std::move(tracker)), next_generation_(first_sequence) {}

MemTable::Shard& MemTable::shard_for(std::string_view key) const {
  return shards_[Hash{}(key) % kShards];
}

void MemTable::account(std::int64_t delta) {
  if (delta == 0) return;
  memory_used_.fetch_add(delta, std::memory_order_relaxed);
  if (tracker_) tracker_->fetch_add(delta, std::memory_order_relaxed);
}

std::uint32_t MemTable::store(std::string_view key, std::optional<std::string_view> value) {
  const auto key_len = static_cast<std::int64_t>(key.size());
  // The copy is made before the shard lock is taken.
  SharedValue copy = value ? SharedValue::copy_of(*value) : SharedValue();
  Shard& shard = shard_for(key);
  std::int64_t delta = 0;
  std::uint64_t generation = 0;
  bool added = false;
  {
    std::lock_guard lock(shard.mutex);
    generation = next_generation_.fetch_add(1, std::memory_order_relaxed);
    auto it = shard.map.find(key);
    if (it == shard.map.end()) {
      it = shard.map.emplace(std::string(key), Entry{SharedValue(), generation}).first;
      added = true;
    } else if (it->second.value) {
      delta -= key_len + static_cast<std::int64_t>(it->second.value.size()) + kMemTableEntryOverhead;
    }
    it->second.generation = generation;
    if (copy) delta += key_len + static_cast<std::int64_t>(copy.size()) + kMemTableEntryOverhead;
    std::swap(it->second.value, copy);  // the old value is freed outside the lock
  }
  account(delta);
  if (added) entry_count_.fetch_add(1, std::memory_order_relaxed);
  return static_cast<std::uint32_t>(generation);
}

std::uint32_t MemTable::insert(std::string_view key, std::string_view value) { return store(key, value); }

std::uint32_t MemTable::insert_marker(std::string_view key) { return store(key, std::nullopt); }

std::vector<MemTable::SnapshotEntry> MemTable::snapshot() const {
  std::vector<SnapshotEntry> out;
  out.reserve(entry_count());
  for (const Shard& shard : shards_) {
    std::lock_guard lock(shard.mutex);
    for (const auto& [key, entry] : shard.map) {
      out.push_back(SnapshotEntry{std::string_view(key), entry.value, static_cast<std::uint32_t>(entry.generation),
                                  entry.generation});
    }
  }
  // Keys are unique, so an unstable sort orders them the same way.
  std::sort(out.begin(), out.end(),
                   [](const SnapshotEntry& a, const SnapshotEntry& b) { return a.key < b.key; });
  return out;
}

std::size_t MemTable::remove_snapshot(const std::vector<SnapshotEntry>& entries) {
  std::size_t removed = 0;
  for (const SnapshotEntry& e : entries) {
    Shard& shard = shard_for(e.key);
    std::int64_t delta = 0;
    {
      std::lock_guard lock(shard.mutex);
      auto it = shard.map.find(e.key);
      if (it == shard.map.end() || it->second.generation != e.generation) continue;
      if (it->second.value) {
        delta = -(static_cast<std::int64_t>(e.key.size()) + static_cast<std::int64_t>(it->second.value.size()) +
                  kMemTableEntryOverhead);
      }
      shard.map.erase(it);  // e.key dangles from here on
    }
    account(delta);
    entry_count_.fetch_sub(1, std::memory_order_relaxed);
    ++removed;
  }
  return removed;
}

void MemTable::clear() {
  for (Shard& shard : shards_) {
    std::lock_guard lock(shard.mutex);
    shard.map.clear();
  }
  if (tracker_) tracker_->fetch_sub(memory_used_.load(), std::memory_order_relaxed);
  memory_used_.store(0);
  entry_count_.store(0);
}

std::optional<std::string> MemTable::get(std::string_view key) const {
  Shard& shard = shard_for(key);
  std::lock_guard lock(shard.mutex);
  auto it = shard.map.find(key);
  if (it == shard.map.end() || !it->second.value) return std::nullopt;
  return std::string(it->second.value.view());
}

}  // namespace pellrun::filekv
