// File primitives of the context store.
//
// Documents are replaced atomically and durably: the new text goes to a
// temporary file in the same directory (permission bits 0o666 before the
// umask, named "<name>.tmp.<pid>.<n>"), which is synced and renamed over the
// old one, and then the directory is synced. A crash at any point leaves
// either the old or the new document, never a truncated one, and once the
// call has returned the new one survives a power loss. The writer holds an
// exclusive lock (flock) on its temporary file from just after creating it
// until the rename, so a file whose lock can be taken was left by a writer
// that died (remove_abandoned_temp_files).
#pragma once

#include <cstddef>
#include <cstdint>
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

// Whether a write is durable when the call returns.
enum class Durability : std::uint8_t {
  Synced,    // the new file is synced before its rename, its directory after
  Deferred,  // nothing is synced: for a tree that is synced whole (sync_tree)
             // before anything relies on it
};

// Writes `data` as the new content of `target` (atomic replace).
std::expected<void, std::error_code> replace_file(const std::filesystem::path& target, std::string_view data,
                                                  Durability durability = Durability::Synced);

// Copies `source` (contents and permission bits) to `target` by atomic
// replace.
std::expected<void, std::error_code> copy_file_replacing(const std::filesystem::path& source,
                                                         const std::filesystem::path& target,
                                                         Durability durability = Durability::Synced);

// Creates the directory and its missing parents (0o777 before the umask);
// an existing directory is no error.
std::expected<void, std::error_code> make_dirs(const std::filesystem::path& dir);

// True when the path's metadata can be read (following links).
bool path_exists(const std::filesystem::path& path) noexcept;

// Makes the entries of `dir` (creations, renames, removals) durable.
std::expected<void, std::error_code> sync_dir(const std::filesystem::path& dir);

// Syncs every regular file and every directory that has entries in the
// tree under `dir`, `dir` included. An empty directory is made durable by
// its parent's sync, and a link by its directory's; links are never
// followed. The walk is iterative and holds one descriptor per level.
std::expected<void, std::error_code> sync_tree(const std::filesystem::path& dir);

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

// Takes the exclusive lock of an open file or directory without waiting;
// false when another open file description holds it (errno EWOULDBLOCK) or
// the file system cannot lock (errno says why).
bool try_lock_exclusive(int fd) noexcept;

// Removes the temporary files of this module ("<name>.tmp.<pid>.<n>") in
// `dir` whose writer died before its rename, that is those whose lock can be
// taken; a file a live writer still holds is left. Other entries are never
// touched. Returns how many were removed; an error when `dir` cannot be
// listed (a missing directory lists nothing).
std::expected<std::size_t, std::error_code> remove_abandoned_temp_files(const std::filesystem::path& dir);

}  // namespace pellrun::context
