#include "filekv/segment/segment_handle.h"

#include "filekv/segment/segment_format.h"

namespace pellrun::filekv {

std::expected<std::shared_ptr<SegmentHandle>, StorageError> SegmentHandle::open(
    std::shared_ptr<StorageBackend> storage, std::uint64_t segment_id, const Path& path,
    std::uint64_t requested_size, Settings settings) {
  auto io = [](IoError e) { return std::unexpected(StorageError::io(std::move(e))); };
  std::shared_ptr<SegmentHandle> h(new SegmentHandle());
  h->segment_id_ = segment_id;
  h->path_ = path;
  h->storage_ = storage;
  h->settings_ = settings;
  MemoryMapper* mapper = storage->memory_mapper();
  std::uint64_t size = 0;
  const bool existed = storage->exists(path);
  if (existed) size = storage->file_size(path).value_or(0);
  auto write_file = storage->open(path, true, true, true);
  if (!write_file) return io(write_file.error());
  h->write_file_ = std::move(*write_file);
  if (!existed || size == 0) {
    if (auto ok = h->write_file_->write_all(segment_header()); !ok) return io(ok.error());
    if (auto ok = h->write_file_->flush(); !ok) return io(ok.error());
    size = kSegmentHeaderBytes;
  }
  if (size < requested_size) {
    auto len = h->write_file_->length();
    if (!len) return io(len.error());
    if (requested_size > *len) {
      if (auto ok = h->write_file_->write_all(std::string(requested_size - *len, '\0')); !ok) return io(ok.error());
    }
    size = requested_size;
  }
  auto reader = storage->open(path, true, false, false);
  if (!reader) return io(reader.error());
  h->reader_ = std::move(*reader);
  if (mapper != nullptr) {
    auto mapping = mapper->map(*h->reader_);
    if (!mapping) return io(mapping.error());
    h->mapping_.store(std::move(*mapping));
  }
  if (settings.use_block_cache) h->block_cache_ = std::make_unique<std::map<std::uint64_t, std::string>>();
  h->file_size_ = size;
  return h;
}

std::expected<void, StorageError> SegmentHandle::refresh() {
  {
    std::lock_guard lock(write_mutex_);
    if (auto ok = write_file_->flush(); !ok) return std::unexpected(StorageError::io(ok.error()));
  }
  MemoryMapper* mapper = storage_->memory_mapper();
  if (!settings_.use_mmap || mapper == nullptr) return {};
  auto file = storage_->open(path_, true, false, false);
  if (!file) return std::unexpected(StorageError::io(file.error()));
  auto len = (*file)->length();
  if (!len) return std::unexpected(StorageError::io(len.error()));
  if (*len == 0) {
    mapping_.store(nullptr);
    return {};
  }
  auto mapping = mapper->map(**file);
  if (!mapping) return std::unexpected(StorageError::io(mapping.error()));
  mapping_.store(std::move(*mapping));
  return {};
}

}  // namespace pellrun::filekv
