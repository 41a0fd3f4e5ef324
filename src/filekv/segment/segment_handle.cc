/*
 * Manages one segment file from opening to the release of its write side, and gives readers access
 * through a shared cache. open prepares the file, then puts a first reader in the cache under the
 * segment id; reader() fetches it from there, with open_reader as the way to get it back. The
 * write mutex guards only the write file, which refresh flushes and release_write_file closes.
 */
#include "filekv/segment/segment_handle.h"

#include <cassert>

#include "filekv/segment/segment_format.h"

namespace pellrun::filekv {

std::expected<std::shared_ptr<SegmentHandle>, StorageError> SegmentHandle::open(
    std::shared_ptr<StorageBackend> storage, std::uint64_t segment_id, const Path& path,
    std::uint64_t requested_size, Settings settings, std::shared_ptr<SegmentReaderCache> readers) {
  // The cache is dereferenced below without a further check, and asserts vanish in builds with
  // NDEBUG.
  assert(readers != nullptr);
  auto io = [](IoError e) { return std::unexpected(StorageError::io(std::move(e))); };
  // The constructor is private, which std::make_shared cannot reach, so the object is created with
  // new.
  std::shared_ptr<SegmentHandle> h(new SegmentHandle());
  h->segment_id_ = segment_id;
  h->path_ = path;
  h->storage_ = storage;
  h->readers_ = std::move(readers);
  h->settings_ = settings;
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
    // Padding is measured from the file's real length. A new file with a requested size of 100
    // holds the 8 header bytes and gets 92 zero bytes.
    if (requested_size > *len) {
      if (auto ok = h->write_file_->write_all(std::string(requested_size - *len, '\0')); !ok) return io(ok.error());
    }
    size = requested_size;
  }
  // Opened only after header and padding are written, so that a mapping, whose length is fixed
  // when made, can include them.
  auto reader = h->open_reader();
  if (!reader) return std::unexpected(std::move(reader.error()));
  h->readers_->replace(segment_id, std::move(*reader));
  if (settings.use_block_cache) h->block_cache_ = std::make_unique<std::map<std::uint64_t, std::string>>();
  // Set once here; a later refresh() leaves it as it is.
  h->file_size_ = size;
  return h;
}

SegmentHandle::~SegmentHandle() {
  // The cache is shared and can outlive this handle, so the entry has to be removed by id.
  if (readers_) readers_->erase(segment_id_);
}

std::expected<void, StorageError> SegmentHandle::refresh() {
  {
    // The lock ends with this block, so reopening the file below does not hold up
    // release_write_file().
    std::lock_guard lock(write_mutex_);
    if (write_file_) {
      if (auto ok = write_file_->flush(); !ok) return std::unexpected(StorageError::io(ok.error()));
    }
  }
  // Without mapping there is no fixed-length view to renew, so the cached reader stays.
  if (!settings_.use_mmap || storage_->memory_mapper() == nullptr) return {};
  auto reader = open_reader();
  if (!reader) return std::unexpected(std::move(reader.error()));
  readers_->replace(segment_id_, std::move(*reader));
  return {};
}

std::expected<void, StorageError> SegmentHandle::release_write_file() {
  std::lock_guard lock(write_mutex_);
  if (!write_file_) return {};
  if (auto ok = write_file_->flush(); !ok) return std::unexpected(StorageError::io(ok.error()));
  // Reached only after a successful flush; a failed one keeps the file, so the call can be
  // repeated.
  write_file_.reset();
  return {};
}

bool SegmentHandle::holds_write_file() const {
  std::lock_guard lock(write_mutex_);
  return write_file_ != nullptr;
}

std::expected<std::shared_ptr<const SegmentReader>, StorageError> SegmentHandle::reader() const {
  return readers_->get(segment_id_, [this] { return open_reader(); });
}

std::expected<std::shared_ptr<const SegmentReader>, StorageError> SegmentHandle::open_reader() const {
  return SegmentReader::open(*storage_, path_, settings_.use_mmap);
}

}  // namespace pellrun::filekv
