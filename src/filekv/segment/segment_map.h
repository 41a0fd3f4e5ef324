// SegmentMap: the published segments by id, in ascending id order.
//
// A flush publishes a segment by copying the whole map and swapping the copy
// in, so the map is copied once per flush for as long as the store runs. It
// is therefore a sorted vector, not a node-based map: a copy is one
// allocation (a node map costs one per segment, which made each flush slower
// with every segment before it), and since ids only grow an insert appends.
// A value; not thread-safe (the segment state swaps whole maps atomically).
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "filekv/segment/segment_handle.h"

namespace pellrun::filekv {

class SegmentMap {
 public:
  using value_type = std::pair<std::uint64_t, std::shared_ptr<SegmentHandle>>;
  using const_iterator = std::vector<value_type>::const_iterator;

  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  std::size_t count(std::uint64_t id) const { return find(id) != nullptr ? 1 : 0; }

  // The handle of segment `id`, or nullptr.
  std::shared_ptr<SegmentHandle> find(std::uint64_t id) const {
    auto it = lower_bound(id);
    return it != entries_.end() && it->first == id ? it->second : nullptr;
  }

  // Maps `id` to `handle`, replacing an earlier handle of that id.
  void insert_or_assign(std::uint64_t id, std::shared_ptr<SegmentHandle> handle) {
    if (entries_.empty() || entries_.back().first < id) {
      entries_.emplace_back(id, std::move(handle));
      return;
    }
    auto it = entries_.begin() + (lower_bound(id) - entries_.cbegin());
    if (it != entries_.end() && it->first == id) {
      it->second = std::move(handle);
    } else {
      entries_.emplace(it, id, std::move(handle));
    }
  }

  void reserve(std::size_t n) { entries_.reserve(n); }

 private:
  const_iterator lower_bound(std::uint64_t id) const {
    return std::lower_bound(entries_.begin(), entries_.end(), id,
                            [](const value_type& e, std::uint64_t key) { return e.first < key; });
  }

  std::vector<value_type> entries_;  // ascending ids, each once
};

}  // namespace pellrun::filekv
