// SegmentReader: an open, read-only view of one published segment file: its
// reader file and, when mapping is on and the back end can map files, a
// read-only mapping of it.
//
// Immutable once opened and shared: the reader cache and whoever is reading
// hold it, and its file closes (and its mapping goes) when the last holder
// lets go. Thread-safe.
#pragma once

#include <cstdint>
#include <expected>
#include <memory>

#include "filekv/errors.h"
#include "filekv/storage.h"

namespace pellrun::filekv {

class SegmentReader {
 public:
  // Opens `path` read-only and, when `use_mmap` is set and `storage` has a
  // mapper, maps it (an empty file is left unmapped). A failure of the back
  // end is a StorageError Io.
  static std::expected<std::shared_ptr<const SegmentReader>, StorageError> open(StorageBackend& storage,
                                                                                const Path& path, bool use_mmap);

  SegmentReader(const SegmentReader&) = delete;
  SegmentReader& operator=(const SegmentReader&) = delete;

  // The mapping of the whole file, or nullptr when the file is not mapped.
  const std::shared_ptr<Mapping>& mapping() const { return mapping_; }
  // The file's length when it was opened.
  std::uint64_t length() const { return length_; }

 private:
  SegmentReader(std::unique_ptr<StorageFile> file, std::shared_ptr<Mapping> mapping, std::uint64_t length)
      : file_(std::move(file)), mapping_(std::move(mapping)), length_(length) {}

  // Open as long as the reader lives: one descriptor per reader, which is
  // what the reader cache bounds.
  std::unique_ptr<StorageFile> file_;
  std::shared_ptr<Mapping> mapping_;
  std::uint64_t length_;
};

}  // namespace pellrun::filekv
