/*
 * Pairs a recency list with a hash map of iterators into it, so lookup, promotion and eviction
 * need no walk through the list. Both change together under mutex_, and an id has one entry in
 * each or in neither. Readers that must go are spliced into a local list declared before the lock
 * guard, and so destroyed after it.
 */
#include "filekv/segment/segment_reader_cache.h"

namespace pellrun::filekv {

std::expected<SegmentReaderCache::Reader, StorageError> SegmentReaderCache::get(std::uint64_t segment_id,
                                                                                const Opener& open) {
  {
    std::lock_guard lock(mutex_);
    if (auto it = by_id_.find(segment_id); it != by_id_.end()) {
      // Splicing relinks the node without copying it, so the iterator held in by_id_ stays valid.
      lru_.splice(lru_.begin(), lru_, it->second);
      return it->second->second;
    }
  }
  auto opened = open();
  if (!opened) return std::unexpected(std::move(opened.error()));
  std::list<Entry> evicted;  // closed after the lock is released
  std::lock_guard lock(mutex_);
  // Another reader may have opened it meanwhile; the cached one is kept, so
  // that a reader put in place by replace() is never undone by a stale one.
  if (auto it = by_id_.find(segment_id); it != by_id_.end()) {
    lru_.splice(lru_.begin(), lru_, it->second);
    return it->second->second;
  }
  // Copied first, since with capacity 0 insert_locked evicts the new entry at once and the caller
  // still needs its reader.
  Reader reader = *opened;
  insert_locked(segment_id, std::move(*opened), evicted);
  return reader;
}

void SegmentReaderCache::replace(std::uint64_t segment_id, Reader reader) {
  std::list<Entry> evicted;
  std::lock_guard lock(mutex_);
  // The old entry leaves before the new one enters: with two nodes for one id, evicting the older
  // would erase the newer one's map entry.
  if (auto it = by_id_.find(segment_id); it != by_id_.end()) {
    evicted.splice(evicted.end(), lru_, it->second);
    by_id_.erase(it);
  }
  insert_locked(segment_id, std::move(reader), evicted);
}

void SegmentReaderCache::erase(std::uint64_t segment_id) {
  std::list<Entry> evicted;
  std::lock_guard lock(mutex_);
  if (auto it = by_id_.find(segment_id); it != by_id_.end()) {
    evicted.splice(evicted.end(), lru_, it->second);
    by_id_.erase(it);
  }
}

std::size_t SegmentReaderCache::size() const {
  std::lock_guard lock(mutex_);
  return lru_.size();
}

void SegmentReaderCache::insert_locked(std::uint64_t segment_id, Reader reader, std::list<Entry>& evicted) {
  lru_.emplace_front(segment_id, std::move(reader));
  by_id_[segment_id] = lru_.begin();
  while (lru_.size() > capacity_) {
    by_id_.erase(lru_.back().first);
    evicted.splice(evicted.end(), lru_, std::prev(lru_.end()));
  }
}

}  // namespace pellrun::filekv
