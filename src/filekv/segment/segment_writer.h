// SegmentWriter: a 256 KiB write buffer over the temporary segment file.
// Released early (a flush that stops), it still writes its buffer out,
// ignoring failure; the file is neither renamed nor removed.
#pragma once

#include <expected>
#include <memory>
#include <string>
#include <string_view>

#include "filekv/storage.h"

namespace pellrun::filekv {

class SegmentWriter {
 public:
  SegmentWriter(std::unique_ptr<StorageFile> file, std::size_t capacity);
  ~SegmentWriter();
  SegmentWriter(const SegmentWriter&) = delete;
  SegmentWriter& operator=(const SegmentWriter&) = delete;

  // The buffer entries are encoded into; call commit() after appending.
  std::string& buffer() { return buffer_; }
  // Writes the buffer out once it has reached its capacity.
  IoResult<> commit();
  // Writes out what is left and flushes the file.
  IoResult<> flush_all();
  // Hands the file back; fails when it was already taken.
  IoResult<std::unique_ptr<StorageFile>> into_file();

 private:
  IoResult<> write_out();
  std::unique_ptr<StorageFile> file_;
  std::string buffer_;
  std::size_t capacity_;
};

}  // namespace pellrun::filekv
