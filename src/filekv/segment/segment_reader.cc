/*
 * Goes through the opening in steps, any of which can end the call with an Io error, and builds
 * the reader only once all have succeeded. On an early return the local handles release the file.
 */
#include "filekv/segment/segment_reader.h"

namespace pellrun::filekv {

std::expected<std::shared_ptr<const SegmentReader>, StorageError> SegmentReader::open(StorageBackend& storage,
                                                                                      const Path& path,
                                                                                      bool use_mmap) {
  auto io = [](IoError e) { return std::unexpected(StorageError::io(std::move(e))); };
  auto file = storage.open(path, true, false, false);
  if (!file) return io(file.error());
  auto length = (*file)->length();
  if (!length) return io(length.error());
  std::shared_ptr<Mapping> mapping;
  MemoryMapper* mapper = storage.memory_mapper();
  // mmap refuses a zero length, so an empty file skips this step instead of failing.
  if (use_mmap && mapper != nullptr && *length > 0) {
    auto mapped = mapper->map(**file);
    if (!mapped) return io(mapped.error());
    mapping = std::move(*mapped);
  }
  // The constructor is private, so std::make_shared cannot reach it.
  return std::shared_ptr<const SegmentReader>(new SegmentReader(std::move(*file), std::move(mapping), *length));
}

}  // namespace pellrun::filekv
