// The file interface of the store. The write-ahead log, the flush, segment
// handles and release reach the file system only through StorageBackend, so
// tests can count or fail its calls. Every failing operation returns an
// IoError; callers wrap it.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "filekv/errors.h"

namespace pellrun::filekv {

using Path = std::filesystem::path;

template <class T = void>
using IoResult = std::expected<T, IoError>;

// An open file. Closed when released. Not thread-safe; owners serialise use.
class StorageFile {
 public:
  virtual ~StorageFile() = default;
  // Writes every byte or fails; a failure may leave part of `data` written.
  virtual IoResult<> write_all(std::string_view data) = 0;
  // Hands user-space buffers to the operating system.
  virtual IoResult<> flush() = 0;
  // Forces written data to stable storage.
  virtual IoResult<> sync() = 0;
  virtual IoResult<std::uint64_t> length() = 0;
  // The operating-system descriptor, or -1 when the file has none.
  virtual int native_handle() const { return -1; }
};

// A read-only memory mapping; unmapped when released.
class Mapping {
 public:
  virtual ~Mapping() = default;
  virtual std::string_view bytes() const = 0;
};

class MemoryMapper {
 public:
  virtual ~MemoryMapper() = default;
  virtual IoResult<std::shared_ptr<Mapping>> map(StorageFile& file) = 0;
};

class StorageBackend {
 public:
  virtual ~StorageBackend() = default;
  // Creates (or truncates) `path` and opens it for writing.
  virtual IoResult<std::unique_ptr<StorageFile>> create(const Path& path) = 0;
  // Opens `path`. A file opened for writing continues after its last byte:
  // every write appends.
  virtual IoResult<std::unique_ptr<StorageFile>> open(const Path& path, bool read, bool write,
                                                      bool create) = 0;
  // Creates `path` and its parents when missing.
  virtual IoResult<> ensure_dir(const Path& path) = 0;
  // Atomically replaces `to` by `from`.
  virtual IoResult<> rename(const Path& from, const Path& to) = 0;
  virtual bool exists(const Path& path) = 0;
  virtual IoResult<std::uint64_t> file_size(const Path& path) = 0;
  // Makes renames and creations inside `path` durable.
  virtual IoResult<> sync_dir(const Path& path) = 0;
  // The mapper, or nullptr when the back end cannot map files.
  virtual MemoryMapper* memory_mapper() = 0;

  // Whole content of `path`.
  virtual IoResult<std::string> read_file(const Path& path) = 0;
  // Cuts `path` to `size` bytes and makes the new length durable.
  virtual IoResult<> truncate(const Path& path, std::uint64_t size) = 0;
  virtual IoResult<> remove(const Path& path) = 0;
  // File names (not paths) in `dir`; a missing directory lists nothing.
  virtual IoResult<std::vector<std::string>> list_dir(const Path& dir) = 0;
};

// The operating system's files: unbuffered descriptors, fdatasync, mmap.
std::shared_ptr<StorageBackend> make_posix_storage();

}  // namespace pellrun::filekv
