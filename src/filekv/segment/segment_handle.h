// SegmentHandle: what readers keep of one published segment file: its write
// and reader files, the current read-only mapping (atomically replaceable),
// an optional block cache and the settings copied from the configuration.
// Shared; thread-safe.
#pragma once

#include <atomic>
#include <cstdint>
#include <expected>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "filekv/errors.h"
#include "filekv/storage.h"

namespace pellrun::filekv {

class SegmentHandle {
 public:
  struct Settings {
    bool use_mmap = true;
    std::uint32_t read_setting = 0;  // kept for the read side
    bool use_block_cache = false;
  };

  // Opens `path` (creating it with a bare header when missing or empty, and
  // padding it with zero bytes up to `requested_size`), then a reader and,
  // when the back end can map files, its mapping.
  static std::expected<std::shared_ptr<SegmentHandle>, StorageError> open(
      std::shared_ptr<StorageBackend> storage, std::uint64_t segment_id, const Path& path,
      std::uint64_t requested_size, Settings settings);

  // Flushes the write file and, with mapping on, maps the file afresh.
  std::expected<void, StorageError> refresh();

  std::uint64_t segment_id() const { return segment_id_; }
  const Path& path() const { return path_; }
  std::uint64_t file_size() const { return file_size_; }
  // The current mapping, or nullptr when unmapped.
  std::shared_ptr<Mapping> mapping() const { return mapping_.load(); }
  bool has_block_cache() const { return block_cache_ != nullptr; }
  const Settings& settings() const { return settings_; }

 private:
  SegmentHandle() = default;

  std::uint64_t segment_id_ = 0;
  Path path_;
  std::shared_ptr<StorageBackend> storage_;
  std::mutex write_mutex_;
  std::unique_ptr<StorageFile> write_file_;  // guarded by write_mutex_
  std::unique_ptr<StorageFile> reader_;
  std::atomic<std::shared_ptr<Mapping>> mapping_;
  std::unique_ptr<std::map<std::uint64_t, std::string>> block_cache_;
  std::uint64_t file_size_ = 0;
  Settings settings_;
};

}  // namespace pellrun::filekv
