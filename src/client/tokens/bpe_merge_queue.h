// MergeQueue: the candidate pairs of a heap merge, as keys rank << 32 |
// start, handed out smallest first (lowest rank, then leftmost start).
//
// A radix heap over the ranks: a key waits in the bucket of the highest bit
// in which its rank differs from the rank last handed out, so a push is a
// bit scan and an append; a pop that finds no key of the current rank left
// empties the lowest non-empty bucket into lower ones (each key moves down a
// few times at most, never more than 32) and sorts the keys of the new
// current rank by start. That needs ranks handed out in increasing order,
// which a merge almost keeps: the pairs a merge makes are longer than the
// token it made, and usually rank above it. A vocabulary may still hold a
// longer token of lower rank (made from other parts); such a key ranks
// below every key in the buckets, so it waits in a small binary heap that is
// emptied first. Faster than one binary heap of every key, whose sifts are
// long chains of unpredictable comparisons.
//
// Not thread-safe; one per merge. clear() keeps the memory for the next.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <vector>

namespace pellrun::client::bpe {

class MergeQueue {
 public:
  bool empty() const { return size_ == 0; }

  void push(std::uint64_t key) {
    ++size_;
    const std::uint32_t rank = rank_of(key);
    if (rank < current_) {
      below_.push_back(key);
      std::push_heap(below_.begin(), below_.end(), std::greater<>());
    } else if (rank == current_) {
      // Kept in descending order, the next key at the back.
      std::vector<std::uint64_t>& now = buckets_[0];
      now.insert(std::upper_bound(now.begin(), now.end(), key, std::greater<>()), key);
    } else {
      buckets_[bucket_of(rank)].push_back(key);
    }
  }

  // The smallest key; the queue must not be empty.
  std::uint64_t pop() {
    --size_;
    if (!below_.empty()) {
      std::pop_heap(below_.begin(), below_.end(), std::greater<>());
      const std::uint64_t key = below_.back();
      below_.pop_back();
      return key;
    }
    std::vector<std::uint64_t>& now = buckets_[0];
    if (now.empty()) {
      std::size_t i = 1;
      while (buckets_[i].empty()) ++i;
      std::vector<std::uint64_t>& from = buckets_[i];
      current_ = rank_of(*std::min_element(from.begin(), from.end()));
      for (std::uint64_t key : from) buckets_[bucket_of(rank_of(key))].push_back(key);  // all below i
      from.clear();
      std::sort(now.begin(), now.end(), std::greater<>());
    }
    const std::uint64_t key = now.back();
    now.pop_back();
    return key;
  }

  void clear() {
    for (auto& b : buckets_) b.clear();
    below_.clear();
    current_ = 0;
    size_ = 0;
  }

 private:
  static std::uint32_t rank_of(std::uint64_t key) { return static_cast<std::uint32_t>(key >> 32); }
  // 0 for the current rank, else 1 + the highest bit in which it differs.
  std::size_t bucket_of(std::uint32_t rank) const {
    const std::uint32_t diff = rank ^ current_;
    return diff == 0 ? 0 : 32 - static_cast<std::size_t>(std::countl_zero(diff));
  }

  // [0]: keys of the current rank, descending; [b]: keys whose rank first
  // differs from it in bit b - 1, all above it.
  std::array<std::vector<std::uint64_t>, 33> buckets_;
  std::vector<std::uint64_t> below_;  // keys ranked below the current rank, a min-heap
  std::uint32_t current_ = 0;         // the rank of the keys in buckets_[0]
  std::size_t size_ = 0;
};

}  // namespace pellrun::client::bpe
