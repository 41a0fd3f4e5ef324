/*
 * Loops over POSIX write, read, fsync and fdatasync that repeat a call interrupted by EINTR and
 * stop at any other error, returning its errno.
 */
#include "core/fd_io.h"

#include <unistd.h>

#include <cerrno>

namespace pellrun::core {

// One read's buffer: large enough that a document takes a few calls.
constexpr std::size_t kReadChunkBytes = 65536;

int write_all(int fd, std::string_view data) noexcept {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // Drops only the bytes taken: if 4 of 10 were written, the next call offers the remaining 6.
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

int sync_all(int fd) noexcept {
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

int sync_data(int fd) noexcept {
  while (::fdatasync(fd) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

int read_all(int fd, std::string& out) {
  char buf[kReadChunkBytes];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // Zero bytes means end of file.
    if (n == 0) return 0;
    out.append(buf, static_cast<std::size_t>(n));
  }
}

}  // namespace pellrun::core
