// L2Cache: a second-level value cache in one memory-mapped file of fixed
// size. Values are appended into the mapping until it is full; an index maps
// each key to its 24-byte record (offset, length, insert stamp).
//
// Release asks the operating system to write the whole mapping back
// asynchronously (a failure is logged as "Failed to flush L2 cache on drop:
// {}"), then unmaps it. Thread-safe.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "filekv/errors.h"
#include "filekv/storage.h"

namespace pellrun::filekv {

class L2Cache {
 public:
  // The write-back request; the default calls msync(MS_ASYNC). Returns 0 or
  // an errno value.
  using WriteBack = std::function<int(void* addr, std::size_t len)>;

  // Creates or reuses `path`, sized to `capacity` bytes, and maps it.
  static std::expected<std::shared_ptr<L2Cache>, IoError> open(const Path& path, std::uint64_t capacity,
                                                               WriteBack write_back = nullptr);
  ~L2Cache();
  L2Cache(const L2Cache&) = delete;
  L2Cache& operator=(const L2Cache&) = delete;

  // Stores a copy of `value`; false when the mapping has no room left.
  bool put(std::string_view key, std::string_view value);
  std::optional<std::string> get(std::string_view key) const;
  std::uint64_t capacity() const { return size_; }

 private:
  struct Record {  // 24 bytes
    std::uint64_t offset;
    std::uint64_t length;
    std::uint64_t stamp;
  };
  struct Stats {
    std::uint64_t puts = 0;
    std::uint64_t rejected = 0;
  };
  L2Cache() = default;

  Path path_;
  mutable std::shared_mutex map_lock_;
  char* base_ = nullptr;
  std::size_t size_ = 0;
  WriteBack write_back_;
  mutable std::mutex index_mutex_;
  std::unordered_map<std::string, Record> index_;  // guarded by index_mutex_
  std::uint64_t write_pos_ = 0;                    // guarded by index_mutex_
  std::shared_ptr<Stats> stats_;                   // guarded by index_mutex_
};

}  // namespace pellrun::filekv
