// SegmentHandle: what readers keep of one published segment file: its path,
// the write file it was opened with (released once the segment is complete),
// its reader (kept in the store's reader cache and reopened there when it was
// let go), an optional block cache and the settings copied from the
// configuration.
//
// A store holds one handle per segment for its whole life, so a handle holds
// no descriptor of its own once released: the open files of a store are
// bounded by the reader cache, not by the number of its segments.
// Shared; thread-safe.
#pragma once

#include <cstdint>
#include <expected>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "filekv/errors.h"
#include "filekv/segment/segment_reader.h"
#include "filekv/segment/segment_reader_cache.h"
#include "filekv/storage.h"

namespace pellrun::filekv {

class SegmentHandle {
 public:
  struct Settings {
    bool use_mmap = true;
    std::uint32_t read_setting = 0;  // kept for the read side
    bool use_block_cache = false;
  };

  // Opens `path` for writing (creating it with a bare header when missing or
  // empty, and padding it with zero bytes up to `requested_size`), then its
  // reader, mapped when `settings.use_mmap` is on and the back end can map
  // files, which `readers` caches. `readers` (not null) is shared with the
  // store's other handles.
  static std::expected<std::shared_ptr<SegmentHandle>, StorageError> open(
      std::shared_ptr<StorageBackend> storage, std::uint64_t segment_id, const Path& path,
      std::uint64_t requested_size, Settings settings, std::shared_ptr<SegmentReaderCache> readers);

  // Lets the reader cache go of this segment's reader.
  ~SegmentHandle();
  SegmentHandle(const SegmentHandle&) = delete;
  SegmentHandle& operator=(const SegmentHandle&) = delete;

  // Flushes the write file (while held) and, with mapping on, reopens and
  // maps the file afresh in place of the cached reader.
  std::expected<void, StorageError> refresh();
  // Flushes and closes the write file: a complete segment takes no more
  // writes. Later calls do nothing. On failure the file stays held.
  std::expected<void, StorageError> release_write_file();
  bool holds_write_file() const;

  // The segment's reader: the cached one, or the file opened (and mapped)
  // again when the cache let it go. The reader stays valid for as long as
  // the caller holds it.
  std::expected<std::shared_ptr<const SegmentReader>, StorageError> reader() const;

  std::uint64_t segment_id() const { return segment_id_; }
  const Path& path() const { return path_; }
  std::uint64_t file_size() const { return file_size_; }
  bool has_block_cache() const { return block_cache_ != nullptr; }
  const Settings& settings() const { return settings_; }

 private:
  SegmentHandle() = default;
  std::expected<std::shared_ptr<const SegmentReader>, StorageError> open_reader() const;

  std::uint64_t segment_id_ = 0;
  Path path_;
  std::shared_ptr<StorageBackend> storage_;
  std::shared_ptr<SegmentReaderCache> readers_;
  mutable std::mutex write_mutex_;
  std::unique_ptr<StorageFile> write_file_;  // guarded by write_mutex_; null once released
  std::unique_ptr<std::map<std::uint64_t, std::string>> block_cache_;
  std::uint64_t file_size_ = 0;
  Settings settings_;
};

}  // namespace pellrun::filekv
