// MemTable: the in-memory write table.
//
// A map from key to entry with memory accounting: an insert adds key length
// + value length + 48 to `memory_used`, and when it replaces an entry that
// had a value it subtracts key length + old value length + 48 in the same
// step. `entry_count` counts distinct keys. A shared memory tracker, when
// set, receives the same changes.
//
// Keys and values live in an arena owned by the table's active part, so an
// insert makes no heap allocation of its own. A flush freezes the active
// part (a fresh one takes the writes from then on), writes the frozen part
// out, and then either releases it or, when the flush failed, restores it.
// Writes made while a part is frozen stay: a key written again is counted
// once, and its newer entry survives the frozen part's release. Lookups and
// the counters see the frozen part until it is released.
//
// Every insert takes the next insert sequence number: the low 32 bits
// (wrapping) are the entry's `seq`. All members are thread-safe; inserts are
// serialised by one mutex (the engine already serialises them with its log).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pellrun::filekv {

struct MemTableLimits {
  std::uint64_t flush_bytes = 0;
  std::uint64_t flush_entries = 0;
  std::uint64_t memory_limit = 0;
};

// Bytes accounted for an entry besides its key and value.
inline constexpr std::int64_t kMemTableEntryOverhead = 48;

// A view of an entry's value; empty (no bytes at all, not even an empty
// value) stands for a deletion marker.
class ValueView {
 public:
  ValueView() = default;
  ValueView(const char* data, std::size_t size) : data_(data), size_(size) {}
  explicit operator bool() const { return data_ != nullptr; }
  std::string_view view() const { return {data_, size_}; }
  std::size_t size() const { return size_; }

 private:
  const char* data_ = nullptr;
  std::size_t size_ = 0;
};

class MemTable {
 public:
  struct SnapshotEntry {
    std::string_view key;
    ValueView value;  // empty: a deletion marker
    std::uint32_t seq = 0;
    std::uint64_t generation = 0;
  };

  explicit MemTable(MemTableLimits limits, std::shared_ptr<std::atomic<std::int64_t>> tracker = nullptr,
                    std::uint64_t first_sequence = 0);
  ~MemTable();
  MemTable(const MemTable&) = delete;
  MemTable& operator=(const MemTable&) = delete;

  // Stores a copy of `value` under `key`, replacing an older entry. Returns
  // the entry's 32-bit insert sequence number.
  std::uint32_t insert(std::string_view key, std::string_view value);
  // Stores a deletion marker under `key` (used only by tests and replay).
  std::uint32_t insert_marker(std::string_view key);

  // Freezes the active part and returns its entries sorted by key bytes (a
  // prefix sorts first). The views stay valid until release_frozen() or
  // restore_frozen(); a part still frozen from an earlier call is restored
  // first. Only one caller at a time (the engine's flush mutex).
  std::vector<SnapshotEntry> freeze();
  // Drops the frozen part: its entries leave the counters, except those
  // written again since the freeze, whose newer entries stay.
  void release_frozen();
  // Makes the frozen part's entries active again (a failed flush); entries
  // written again since the freeze keep their newer values.
  void restore_frozen();

  // Every live entry, sorted by key; the views are valid until the next
  // insert or freeze. For inspection (tests); a flush uses freeze().
  std::vector<SnapshotEntry> snapshot() const;
  // Removes everything.
  void clear();

  std::optional<std::string> get(std::string_view key) const;

  std::int64_t memory_used() const { return memory_used_.load(std::memory_order_relaxed); }
  std::uint64_t entry_count() const { return entry_count_.load(std::memory_order_relaxed); }
  const MemTableLimits& limits() const { return limits_; }

 private:
  class Part;

  std::uint32_t store(std::string_view key, std::optional<std::string_view> value);
  void account(std::int64_t delta);
  void restore_frozen_locked();

  MemTableLimits limits_;
  std::shared_ptr<std::atomic<std::int64_t>> tracker_;
  std::atomic<std::int64_t> memory_used_{0};
  std::atomic<std::uint64_t> entry_count_{0};
  mutable std::mutex mutex_;
  std::uint64_t next_generation_;    // guarded by mutex_
  std::unique_ptr<Part> active_;     // guarded by mutex_
  std::unique_ptr<Part> frozen_;     // guarded by mutex_; read by the freezer without it
};

}  // namespace pellrun::filekv
