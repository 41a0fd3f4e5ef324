// SegmentReaderCache: the readers of published segments that the store keeps
// open, at most `capacity` of them, least recently used first out.
//
// A store accumulates segments for as long as it runs, and every open reader
// holds a file descriptor and a mapping; keeping them all open would exhaust
// the process's descriptor limit after a few hundred flushes. The cache keeps
// the recently read ones and a segment whose reader was let go is reopened on
// its next read. A reader handed out stays usable after eviction: its file
// closes when its last holder lets go, so at most `capacity` readers plus
// those being read at the moment are open.
//
// Thread-safe. Readers are opened and closed outside the cache's lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "filekv/errors.h"
#include "filekv/segment/segment_reader.h"

namespace pellrun::filekv {

class SegmentReaderCache {
 public:
  using Reader = std::shared_ptr<const SegmentReader>;
  using Opener = std::function<std::expected<Reader, StorageError>()>;

  // `capacity` 0 keeps nothing: every read opens its own reader.
  explicit SegmentReaderCache(std::size_t capacity) : capacity_(capacity) {}
  SegmentReaderCache(const SegmentReaderCache&) = delete;
  SegmentReaderCache& operator=(const SegmentReaderCache&) = delete;

  // The cached reader of `segment_id`, or else the one `open` returns (then
  // cached). Either way it becomes the most recently used. An error of
  // `open` is returned and nothing is cached.
  std::expected<Reader, StorageError> get(std::uint64_t segment_id, const Opener& open);
  // Caches `reader` for `segment_id` in place of any earlier one (a segment
  // reopened after its file changed).
  void replace(std::uint64_t segment_id, Reader reader);
  // Lets go of the cached reader of `segment_id`, if any.
  void erase(std::uint64_t segment_id);

  std::size_t size() const;
  std::size_t capacity() const { return capacity_; }

 private:
  using Entry = std::pair<std::uint64_t, Reader>;
  // Puts `reader` first (most recently used) and moves what no longer fits
  // into `evicted`. Caller holds mutex_.
  void insert_locked(std::uint64_t segment_id, Reader reader, std::list<Entry>& evicted);

  const std::size_t capacity_;
  mutable std::mutex mutex_;
  std::list<Entry> lru_;  // most recently used first; guarded by mutex_
  std::unordered_map<std::uint64_t, std::list<Entry>::iterator> by_id_;  // guarded by mutex_
};

}  // namespace pellrun::filekv
