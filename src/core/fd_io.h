// Whole-buffer I/O and syncing on an open POSIX file descriptor, through
// short reads and writes and interruptions (EINTR). Each returns 0 or the errno of the call
// that failed; the caller owns the descriptor and words the error.
#pragma once

#include <string>
#include <string_view>

namespace pellrun::core {

// Writes every byte of `data` to `fd`.
int write_all(int fd, std::string_view data) noexcept;

// Appends what `fd` holds from its position to its end to `out`. On failure
// `out` keeps what was read before it.
int read_all(int fd, std::string& out);

// Makes the file's data and metadata durable (fsync).
int sync_all(int fd) noexcept;

// Makes the file's data durable, and only the metadata needed to read it
// back (fdatasync).
int sync_data(int fd) noexcept;

}  // namespace pellrun::core
