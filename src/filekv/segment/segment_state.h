// The shared records a flush publishes: the segment map (swapped whole) with
// the cache of open segment readers, the segment registry (indexes by
// segment id) and the key index (where each key's newest flushed value
// lives). Thread-safe.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <shared_mutex>
#include <string>
#include <string_view>

#include "filekv/flat_string_map.h"
#include "filekv/segment/segment_format.h"
#include "filekv/segment/segment_handle.h"
#include "filekv/segment/segment_map.h"
#include "filekv/segment/segment_reader_cache.h"
#include "filekv/storage.h"

namespace pellrun::filekv {

struct SegmentState {
  // `open_readers`: how many segment readers stay open (see StoreConfig).
  explicit SegmentState(std::size_t open_readers)
      : readers(std::make_shared<SegmentReaderCache>(open_readers)) {}
  // Replaced as a whole, never changed in place: readers see the old or the
  // new map.
  std::atomic<std::shared_ptr<const SegmentMap>> segments{std::make_shared<const SegmentMap>()};
  std::atomic<std::uint64_t> next_segment_id{0};
  std::atomic<std::uint64_t> segment_count{0};
  std::atomic<std::uint64_t> segment_total_bytes{0};
  // Shared with every handle of the map.
  const std::shared_ptr<SegmentReaderCache> readers;
};

struct SegmentRegistry {
  explicit SegmentRegistry(Path dir) : index_dir(std::move(dir)) {}
  std::shared_mutex lock;
  const Path index_dir;
  std::map<std::uint64_t, std::shared_ptr<const SegmentIndex>> indexes;  // guarded by lock
  std::map<std::uint64_t, DenseIndex> dense_indexes;                     // guarded by lock
};

struct KeyLocation {
  std::uint64_t segment_id = 0;
  std::uint64_t offset = 0;
  std::uint64_t version = 0;
  std::uint64_t value_length = 0;  // before compression
};

// Memory estimate per entry of the ordered key index.
inline constexpr std::uint64_t kOrderedIndexEntryBytes = 124;

using KeyLocationMap = FlatStringMap<KeyLocation>;

struct KeyIndex {
  explicit KeyIndex(bool ordered_on) : ordered(ordered_on) {}
  const bool ordered;
  std::shared_mutex lock;
  KeyLocationMap locations;  // guarded by lock
  std::map<std::string, KeyLocation, std::less<>> ordered_locations;  // guarded by lock; used when `ordered`
  std::uint64_t entry_count = 0;                           // guarded by lock
  std::uint64_t ordered_memory_estimate = 0;               // guarded by lock
  std::shared_mutex version_lock;
  std::uint64_t version = 0;  // guarded by version_lock
};

}  // namespace pellrun::filekv
