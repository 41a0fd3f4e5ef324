// FlatStringMap: a hash map from text keys to small values, with the keys
// copied into an arena and the entries in one open-addressing array.
//
// Inserting costs no heap allocation of its own (the array doubles now and
// then), so the indexes a flush builds for tens of thousands of keys take a
// few large allocations instead of two per key. Keys cannot be removed.
// Iteration visits every entry once, in the array's order, as an item with
// members `first` (the key) and `second` (the value).
//
// Movable, not copyable; not thread-safe.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "filekv/arena.h"
#include "filekv/checksum.h"

namespace pellrun::filekv {

template <class V>
class FlatStringMap {
 public:
  struct Item {
    std::string_view first;  // data() is null in a free slot
    V second{};
  };

  FlatStringMap() = default;
  FlatStringMap(FlatStringMap&&) noexcept = default;
  FlatStringMap& operator=(FlatStringMap&&) noexcept = default;
  FlatStringMap(const FlatStringMap&) = delete;
  FlatStringMap& operator=(const FlatStringMap&) = delete;

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  // Room for `n` entries without growing.
  void reserve(std::size_t n) {
    if (n * kSlotsPerEntry > slots_.size()) rehash(std::bit_ceil(n * kSlotsPerEntry));
  }

  const V* find(std::string_view key) const {
    if (slots_.empty()) return nullptr;
    const Slot& s = slots_[probe(key, xxh3_64(key))];
    return s.item.first.data() == nullptr ? nullptr : &s.item.second;
  }
  V* find(std::string_view key) { return const_cast<V*>(std::as_const(*this).find(key)); }
  std::size_t count(std::string_view key) const { return find(key) != nullptr ? 1 : 0; }
  // Throws std::out_of_range for a missing key, as the standard maps do.
  const V& at(std::string_view key) const {
    if (const V* v = find(key)) return *v;
    throw std::out_of_range("FlatStringMap::at: no such key");
  }

  // Stores `value` under `key`, replacing an older value; true when the key
  // was new.
  bool insert_or_assign(std::string_view key, const V& value) {
    auto [slot, added] = slot_for(key);
    slot->item.second = value;
    return added;
  }
  // Stores `value` only when `key` is new; true when it was.
  bool try_emplace(std::string_view key, const V& value) {
    auto [slot, added] = slot_for(key);
    if (added) slot->item.second = value;
    return added;
  }

  template <class SlotPtr, class Ref>
  class Iter {
   public:
    Iter(SlotPtr p, SlotPtr end) : p_(p), end_(end) { skip(); }
    Ref operator*() const { return p_->item; }
    auto* operator->() const { return &p_->item; }
    Iter& operator++() {
      ++p_;
      skip();
      return *this;
    }
    bool operator==(const Iter& o) const { return p_ == o.p_; }

   private:
    void skip() {
      while (p_ != end_ && p_->item.first.data() == nullptr) ++p_;
    }
    SlotPtr p_;
    SlotPtr end_;
  };

 private:
  struct Slot {
    std::uint64_t hash = 0;
    Item item;
  };

 public:
  using iterator = Iter<Slot*, Item&>;
  using const_iterator = Iter<const Slot*, const Item&>;
  iterator begin() { return {slots_.data(), slots_.data() + slots_.size()}; }
  iterator end() { return {slots_.data() + slots_.size(), slots_.data() + slots_.size()}; }
  const_iterator begin() const { return {slots_.data(), slots_.data() + slots_.size()}; }
  const_iterator end() const { return {slots_.data() + slots_.size(), slots_.data() + slots_.size()}; }

 private:
  // The array stays at most half full.
  static constexpr std::size_t kSlotsPerEntry = 2;
  static constexpr std::size_t kMinSlots = 16;

  // The slot holding `key`, or the free slot where it belongs.
  std::size_t probe(std::string_view key, std::uint64_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      const Slot& s = slots_[i];
      if (s.item.first.data() == nullptr || (s.hash == hash && s.item.first == key)) return i;
    }
  }

  std::pair<Slot*, bool> slot_for(std::string_view key) {
    if ((size_ + 1) * kSlotsPerEntry > slots_.size()) {
      rehash(std::max(kMinSlots, slots_.size() * 2));
    }
    const std::uint64_t hash = xxh3_64(key);
    Slot& s = slots_[probe(key, hash)];
    if (s.item.first.data() != nullptr) return {&s, false};
    char* copy = arena_.allocate(key.size());
    if (!key.empty()) std::memcpy(copy, key.data(), key.size());
    s.hash = hash;
    s.item.first = std::string_view(copy, key.size());
    ++size_;
    return {&s, true};
  }

  void rehash(std::size_t capacity) {
    std::vector<Slot> old(capacity);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (Slot& s : old) {
      if (s.item.first.data() == nullptr) continue;
      std::size_t i = s.hash & mask;
      while (slots_[i].item.first.data() != nullptr) i = (i + 1) & mask;
      slots_[i] = std::move(s);
    }
  }

  Arena arena_;
  std::vector<Slot> slots_;
  std::size_t size_ = 0;
};

}  // namespace pellrun::filekv
