// MemTable: the in-memory write table.
//
// A concurrent map from key to entry (mutex-sharded), with memory accounting:
// an insert adds key length + value length + 48 to `memory_used`, and when it
// replaces an entry that had a value it subtracts key length + old value
// length + 48 in the same step. `entry_count` counts distinct keys. A shared
// memory tracker, when set, receives the same changes.
//
// Every insert takes the next insert sequence number: the low 32 bits
// (wrapping) are the entry's `seq`, the full 64-bit generation identifies
// the entry exactly, so a flush can remove precisely the entries it wrote
// and keep any written since its snapshot. All members are thread-safe.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pellrun::filekv {

struct MemTableLimits {
  std::uint64_t flush_bytes = 0;
  std::uint64_t flush_entries = 0;
  std::uint64_t memory_limit = 0;
};

// Bytes accounted for an entry besides its key and value.
inline constexpr std::int64_t kMemTableEntryOverhead = 48;

// An immutable value shared by the table and its snapshots. One allocation
// holds the reference count and the bytes; empty (no bytes at all, not even
// an empty value) stands for a deletion marker.
class SharedValue {
 public:
  SharedValue() = default;
  static SharedValue copy_of(std::string_view bytes);

  explicit operator bool() const { return bytes_ != nullptr; }
  std::string_view view() const { return {bytes_.get(), size_}; }
  std::size_t size() const { return size_; }

 private:
  std::shared_ptr<const char[]> bytes_;
  std::size_t size_ = 0;
};

class MemTable {
 public:
  // The key views the table's own key: valid until that entry is removed
  // (by remove_snapshot or clear); inserts never move keys.
  struct SnapshotEntry {
    std::string_view key;
    SharedValue value;  // empty: a deletion marker
    std::uint32_t seq = 0;
    std::uint64_t generation = 0;
  };

  explicit MemTable(MemTableLimits limits, std::shared_ptr<std::atomic<std::int64_t>> tracker = nullptr,
                    std::uint64_t first_sequence = 0);
  MemTable(const MemTable&) = delete;
  MemTable& operator=(const MemTable&) = delete;

  // Stores a copy of `value` under `key`, replacing an older entry. Returns
  // the entry's 32-bit insert sequence number.
  std::uint32_t insert(std::string_view key, std::string_view value);
  // Stores a deletion marker under `key` (used only by tests and replay).
  std::uint32_t insert_marker(std::string_view key);

  // Every entry, sorted by key bytes (a prefix sorts first).
  std::vector<SnapshotEntry> snapshot() const;
  // Removes each snapshot entry that has not been replaced since; returns the
  // number removed.
  std::size_t remove_snapshot(const std::vector<SnapshotEntry>& entries);
  // Removes everything.
  void clear();

  std::optional<std::string> get(std::string_view key) const;

  std::int64_t memory_used() const { return memory_used_.load(std::memory_order_relaxed); }
  std::uint64_t entry_count() const { return entry_count_.load(std::memory_order_relaxed); }
  const MemTableLimits& limits() const { return limits_; }

 private:
  // Values are immutable and shared, so a snapshot copies no value bytes.
  struct Entry {
    SharedValue value;
    std::uint64_t generation;
  };
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  struct Shard {
    mutable std::mutex mutex;
    std::unordered_map<std::string, Entry, Hash, std::equal_to<>> map;
  };
  static constexpr std::size_t kShards = 32;

  Shard& shard_for(std::string_view key) const;
  std::uint32_t store(std::string_view key, std::optional<std::string_view> value);
  void account(std::int64_t delta);

  MemTableLimits limits_;
  std::shared_ptr<std::atomic<std::int64_t>> tracker_;
  std::atomic<std::int64_t> memory_used_{0};
  std::atomic<std::uint64_t> entry_count_{0};
  std::atomic<std::uint64_t> next_generation_;
  mutable std::array<Shard, kShards> shards_;
};

}  // namespace pellrun::filekv
