// File primitives of the context store.
//
// Documents are replaced atomically: the new text goes to a temporary file
// in the same directory (permission bits 0o666 before the umask) that is
// then renamed over the old one, so a crash at any point leaves either the
// old or the new document, never a truncated one. Temporary files are named
// "<name>.tmp.<pid>.<n>".
#pragma once

#include <cstddef>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace pellrun::context {

// An owned POSIX file descriptor, closed when dropped. Movable, not
// copyable; -1 holds nothing.
class UniqueFd {
 public:
  UniqueFd() noexcept = default;
  explicit UniqueFd(int fd) noexcept : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd();

  int get() const noexcept { return fd_; }
  bool valid() const noexcept { return fd_ >= 0; }
  // Gives the descriptor up without closing it.
  int release() noexcept;
  // Closes now and reports the error of close (none for an empty handle).
  std::error_code close() noexcept;

 private:
  int fd_ = -1;
};

// The calling thread's errno as an error code.
std::error_code last_os_error() noexcept;

// Reads a whole file.
std::expected<std::string, std::error_code> read_file(const std::filesystem::path& path);

// Writes `data` as the new content of `target` (atomic replace, not synced).
std::expected<void, std::error_code> replace_file(const std::filesystem::path& target, std::string_view data);

// Copies `source` (contents and permission bits) to `target` by atomic
// replace.
std::expected<void, std::error_code> copy_file_replacing(const std::filesystem::path& source,
                                                         const std::filesystem::path& target);

// Creates the directory and its missing parents (0o777 before the umask);
// an existing directory is no error.
std::expected<void, std::error_code> make_dirs(const std::filesystem::path& dir);

// True when the path's metadata can be read (following links).
bool path_exists(const std::filesystem::path& path) noexcept;

// One entry of a directory listing: its name and the type the listing gave
// (DT_REG, DT_DIR, DT_LNK, ...; DT_UNKNOWN when the file system does not
// say, in which case the caller asks fstatat without following links).
struct DirEntry {
  std::string name;
  unsigned char type;
};

// The entries of the open directory `dir_fd`, "." and ".." left out, in the
// order the directory returns them. The descriptor stays open and its own
// position is not used (the listing reads through a duplicate).
std::expected<std::vector<DirEntry>, std::error_code> list_dir(int dir_fd);

// The entry's type: the listing's, or when it gave none, what fstatat says
// without following links (DT_REG, DT_DIR, DT_LNK, DT_FIFO, ...).
// DT_UNKNOWN when the entry is gone or cannot be examined.
unsigned char entry_type(int dir_fd, const DirEntry& entry) noexcept;

// Copies what `in` holds from its position to its end into `out`.
std::error_code copy_contents(int in, int out) noexcept;

}  // namespace pellrun::context
