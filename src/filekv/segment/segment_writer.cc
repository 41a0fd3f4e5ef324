/*
 * Gathers appended bytes and passes them to the file in larger writes; callers finish with
 * flush_all() and then into_file(), which does not itself write the buffer out.
 */
#include "filekv/segment/segment_writer.h"

namespace pellrun::filekv {

SegmentWriter::SegmentWriter(std::unique_ptr<StorageFile> file, std::size_t capacity)
    : file_(std::move(file)), capacity_(capacity) {
  buffer_.reserve(capacity);
}

SegmentWriter::~SegmentWriter() {
  if (file_ && !buffer_.empty()) (void)file_->write_all(buffer_);
}

IoResult<> SegmentWriter::write_out() {
  if (buffer_.empty()) return {};
  auto ok = file_->write_all(buffer_);
  // Cleared on failure too: part of it may already be in the file, and another attempt would
  // repeat those bytes.
  buffer_.clear();
  return ok;
}

IoResult<> SegmentWriter::commit() {
  if (buffer_.size() < capacity_) return {};
  return write_out();
}

IoResult<> SegmentWriter::flush_all() {
  if (!file_) return std::unexpected(IoError::other("segment writer has no file"));
  if (auto ok = write_out(); !ok) return ok;
  return file_->flush();
}

IoResult<std::unique_ptr<StorageFile>> SegmentWriter::into_file() {
  if (!file_) return std::unexpected(IoError::other("segment writer has no file"));
  return std::move(file_);
}

}  // namespace pellrun::filekv
