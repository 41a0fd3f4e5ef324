// Whole-buffer I/O on an open POSIX file descriptor, through short reads and
// writes and interruptions (EINTR). Both return 0 or the errno of the call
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

}  // namespace pellrun::core
