#include "filekv/memtable.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "filekv/arena.h"
#include "filekv/checksum.h"

namespace pellrun::filekv {

namespace {

// One entry, placed in the arena with its key right behind it.
struct Node {
  std::uint64_t hash;
  std::uint64_t generation;
  const char* value;  // null: a deletion marker
  std::uint32_t key_len;
  std::uint32_t value_len;
  std::uint32_t value_cap;  // bytes at `value` an overwrite may reuse
  bool superseded;          // frozen part only: written again since the freeze

  std::string_view key() const { return {reinterpret_cast<const char*>(this + 1), key_len}; }
  std::int64_t accounted() const {
    return value ? static_cast<std::int64_t>(key_len) + value_len + kMemTableEntryOverhead : 0;
  }
  MemTable::SnapshotEntry entry() const {
    return {key(), value ? ValueView(value, value_len) : ValueView(), static_cast<std::uint32_t>(generation),
            generation};
  }
};

// Slots per expected entry: the hash table stays at most half full.
constexpr std::size_t kSlotsPerEntry = 2;
constexpr std::size_t kMinSlots = 64;
// Bytes left behind by overwrites that did not fit in place, above which
// (and above the live bytes) the active part is copied afresh.
constexpr std::size_t kMinCompactWaste = 4 << 20;

}  // namespace

// One generation of the table: an arena holding the nodes, an open-addressing
// hash index over them and their insertion order.
class MemTable::Part {
 public:
  explicit Part(std::size_t expected_entries)
      : slots_(std::bit_ceil(std::max(kMinSlots, expected_entries * kSlotsPerEntry))) {
    order_.reserve(expected_entries);
  }

  Node* find(std::string_view key, std::uint64_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      Node* n = slots_[i];
      if (n == nullptr) return nullptr;
      if (n->hash == hash && n->key() == key) return n;
    }
  }

  Node* add(std::string_view key, std::uint64_t hash, std::optional<std::string_view> value, std::uint64_t gen) {
    const std::size_t value_bytes = value ? value->size() : 0;
    char* block = arena_.allocate(sizeof(Node) + key.size() + value_bytes);
    auto* n = new (block) Node{hash, gen, nullptr, static_cast<std::uint32_t>(key.size()), 0, 0, false};
    char* key_bytes = block + sizeof(Node);
    if (!key.empty()) std::memcpy(key_bytes, key.data(), key.size());
    if (value) {
      char* v = key_bytes + key.size();
      if (!value->empty()) std::memcpy(v, value->data(), value->size());
      n->value = v;
      n->value_len = n->value_cap = static_cast<std::uint32_t>(value->size());
    }
    link(n);
    return n;
  }

  // Replaces `n`'s value, in place when the new one fits.
  void overwrite(Node* n, std::optional<std::string_view> value, std::uint64_t gen) {
    n->generation = gen;
    if (!value) {
      wasted_ += n->value_cap;
      n->value = nullptr;
      n->value_len = n->value_cap = 0;
      return;
    }
    char* dest = const_cast<char*>(n->value);
    if (dest == nullptr || value->size() > n->value_cap) {
      wasted_ += n->value_cap;
      dest = arena_.allocate(value->size());
      n->value_cap = static_cast<std::uint32_t>(value->size());
    }
    if (!value->empty()) std::memmove(dest, value->data(), value->size());
    n->value = dest;
    n->value_len = static_cast<std::uint32_t>(value->size());
  }

  // Indexes a node that lives in another arena (see adopt_arena).
  void link(Node* n) {
    if ((order_.size() + 1) * kSlotsPerEntry > slots_.size()) grow();
    place(n);
    order_.push_back(n);
  }
  void adopt_arena(Part& other) { arena_.adopt(other.arena_); }

  // Worth copying afresh: overwrites left more dead bytes than live ones.
  bool wants_compaction() const {
    return wasted_ > kMinCompactWaste && wasted_ > static_cast<std::size_t>(live_bytes);
  }

  const std::vector<Node*>& order() const { return order_; }

  std::int64_t live_bytes = 0;     // accounted bytes of live entries
  std::uint64_t live_count = 0;    // live entries, markers included

 private:
  void place(Node* n) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = n->hash & mask;
    while (slots_[i] != nullptr) i = (i + 1) & mask;
    slots_[i] = n;
  }
  void grow() {
    std::vector<Node*> old(slots_.size() * 2, nullptr);
    old.swap(slots_);
    for (Node* n : old) {
      if (n != nullptr) place(n);
    }
  }

  Arena arena_;
  std::vector<Node*> slots_;
  std::vector<Node*> order_;
  std::size_t wasted_ = 0;
};

MemTable::MemTable(MemTableLimits limits, std::shared_ptr<std::atomic<std::int64_t>> tracker,
                   std::uint64_t first_sequence)
    : limits_(limits),
      tracker_(std::move(tracker)),
      next_generation_(first_sequence),
      active_(std::make_unique<Part>(0)) {}

MemTable::~MemTable() = default;

void MemTable::account(std::int64_t delta) {
  if (delta == 0) return;
  memory_used_.fetch_add(delta, std::memory_order_relaxed);
  if (tracker_) tracker_->fetch_add(delta, std::memory_order_relaxed);
}

std::uint32_t MemTable::store(std::string_view key, std::optional<std::string_view> value) {
  const std::uint64_t hash = xxh3_64(key);
  const std::int64_t added_bytes =
      value ? static_cast<std::int64_t>(key.size() + value->size()) + kMemTableEntryOverhead : 0;
  std::int64_t delta = added_bytes;
  bool added = false;
  std::uint64_t generation = 0;
  std::unique_ptr<Part> replaced;  // freed outside the lock
  {
    std::lock_guard lock(mutex_);
    generation = next_generation_++;
    if (Node* n = active_->find(key, hash)) {
      delta -= n->accounted();
      active_->live_bytes += added_bytes - n->accounted();
      active_->overwrite(n, value, generation);
      if (active_->wants_compaction()) {
        auto fresh = std::make_unique<Part>(active_->order().size());
        for (const Node* old : active_->order()) {
          const SnapshotEntry e = old->entry();
          fresh->add(e.key, old->hash, e.value ? std::optional(e.value.view()) : std::nullopt, old->generation);
        }
        fresh->live_bytes = active_->live_bytes;
        fresh->live_count = active_->live_count;
        replaced = std::exchange(active_, std::move(fresh));
      }
    } else {
      if (frozen_) {
        if (Node* f = frozen_->find(key, hash); f != nullptr && !f->superseded) {
          // Counted once: the frozen entry stops counting, the new one counts.
          f->superseded = true;
          delta -= f->accounted();
          frozen_->live_bytes -= f->accounted();
          --frozen_->live_count;
        } else {
          added = true;
        }
      } else {
        added = true;
      }
      active_->add(key, hash, value, generation);
      active_->live_bytes += added_bytes;
      ++active_->live_count;
    }
  }
  account(delta);
  if (added) entry_count_.fetch_add(1, std::memory_order_relaxed);
  return static_cast<std::uint32_t>(generation);
}

std::uint32_t MemTable::insert(std::string_view key, std::string_view value) { return store(key, value); }

std::uint32_t MemTable::insert_marker(std::string_view key) { return store(key, std::nullopt); }

namespace {
void sort_by_key(std::vector<MemTable::SnapshotEntry>& entries) {
  auto less = [](const MemTable::SnapshotEntry& a, const MemTable::SnapshotEntry& b) { return a.key < b.key; };
  // Keys written in ascending order (a common pattern) need no sort at all.
  if (!std::is_sorted(entries.begin(), entries.end(), less)) std::sort(entries.begin(), entries.end(), less);
}
}  // namespace

std::vector<MemTable::SnapshotEntry> MemTable::freeze() {
  // The fresh part's index is allocated before the lock, sized like the
  // part it replaces.
  auto fresh = std::make_unique<Part>(static_cast<std::size_t>(entry_count()));
  const Part* frozen = nullptr;
  {
    std::lock_guard lock(mutex_);
    if (frozen_) restore_frozen_locked();
    frozen_ = std::exchange(active_, std::move(fresh));
    frozen = frozen_.get();
  }
  // Writers only mark frozen nodes superseded; keys, values and the order
  // are fixed from here on.
  std::vector<SnapshotEntry> entries;
  entries.reserve(frozen->order().size());
  for (const Node* n : frozen->order()) entries.push_back(n->entry());
  sort_by_key(entries);
  return entries;
}

void MemTable::release_frozen() {
  std::unique_ptr<Part> dropped;  // its arena is freed outside the lock
  std::int64_t bytes = 0;
  std::uint64_t count = 0;
  {
    std::lock_guard lock(mutex_);
    dropped = std::move(frozen_);
    if (!dropped) return;
    bytes = dropped->live_bytes;
    count = dropped->live_count;
  }
  account(-bytes);
  entry_count_.fetch_sub(count, std::memory_order_relaxed);
}

void MemTable::restore_frozen() {
  std::lock_guard lock(mutex_);
  restore_frozen_locked();
}

void MemTable::restore_frozen_locked() {
  if (!frozen_) return;
  // Live frozen entries are not in the active part (a write of the same key
  // marks them superseded), so they are linked in as they are.
  for (Node* n : frozen_->order()) {
    if (n->superseded) continue;
    active_->link(n);
  }
  active_->live_bytes += frozen_->live_bytes;
  active_->live_count += frozen_->live_count;
  active_->adopt_arena(*frozen_);
  frozen_.reset();
}

std::vector<MemTable::SnapshotEntry> MemTable::snapshot() const {
  std::vector<SnapshotEntry> out;
  {
    std::lock_guard lock(mutex_);
    if (frozen_) {
      for (const Node* n : frozen_->order()) {
        if (!n->superseded) out.push_back(n->entry());
      }
    }
    for (const Node* n : active_->order()) out.push_back(n->entry());
  }
  sort_by_key(out);
  return out;
}

void MemTable::clear() {
  std::unique_ptr<Part> old_active;
  std::unique_ptr<Part> old_frozen;
  auto fresh = std::make_unique<Part>(0);
  {
    std::lock_guard lock(mutex_);
    old_active = std::exchange(active_, std::move(fresh));
    old_frozen = std::move(frozen_);
    if (tracker_) tracker_->fetch_sub(memory_used_.load(), std::memory_order_relaxed);
    memory_used_.store(0);
    entry_count_.store(0);
  }
}

std::optional<std::string> MemTable::get(std::string_view key) const {
  const std::uint64_t hash = xxh3_64(key);
  std::lock_guard lock(mutex_);
  const Node* n = active_->find(key, hash);
  if (n == nullptr && frozen_) {
    n = frozen_->find(key, hash);
    if (n != nullptr && n->superseded) n = nullptr;
  }
  if (n == nullptr || n->value == nullptr) return std::nullopt;
  return std::string(n->value, n->value_len);
}

}  // namespace pellrun::filekv
