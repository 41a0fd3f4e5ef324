/*
 * Takes an exclusive lock on a file or directory by name, and uses that lock to clear out entries
 * whose owner is gone. The sweep filters by name and type, then locks each candidate and removes
 * it before the lock is released.
 */
#include "context/owner_lock.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <utility>

namespace pellrun::context {
namespace {

// Never follows a link; O_NONBLOCK keeps the open of a file from waiting
// on a FIFO that took its name.
int open_flags(OwnedEntry kind) noexcept {
  return kind == OwnedEntry::Directory ? O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC
                                       : O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
}

bool same_file(const struct stat& a, const struct stat& b) noexcept {
  // Inode numbers are unique only within one device, so both must match.
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

std::expected<UniqueFd, std::error_code> take_owner_lock(int dir_fd, const std::filesystem::path& name,
                                                         OwnedEntry kind) {
  UniqueFd fd(::openat(dir_fd, name.c_str(), open_flags(kind)));
  if (!fd.valid()) return std::unexpected(last_os_error());
  if (!try_lock_exclusive(fd.get())) return std::unexpected(last_os_error());
  struct stat locked {};
  if (::fstat(fd.get(), &locked) != 0) return std::unexpected(last_os_error());
  if (kind == OwnedEntry::RegularFile && !S_ISREG(locked.st_mode)) {
    return std::unexpected(std::make_error_code(std::errc::invalid_argument));
  }
  struct stat named {};
  // The entry can change between open and lock. If inode 10 was opened, then removed and the name
  // remade as inode 11, the lock on 10 still succeeds, but 10 differs from 11 and the caller gets
  // ENOENT.
  if (locked.st_nlink == 0 || ::fstatat(dir_fd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
      !same_file(locked, named)) {
    return std::unexpected(std::make_error_code(std::errc::no_such_file_or_directory));
  }
  return fd;
}

std::expected<SweepResult, std::error_code> sweep_abandoned_entries(
    int dir_fd, OwnedEntry kind, const std::function<bool(std::string_view)>& is_leftover,
    const RemoveLeftover& remove) {
  auto entries = list_dir(dir_fd);
  if (!entries) return std::unexpected(entries.error());
  const unsigned char type = kind == OwnedEntry::Directory ? DT_DIR : DT_REG;
  SweepResult result;
  for (const DirEntry& entry : *entries) {
    if (!is_leftover(entry.name) || entry_type(dir_fd, entry) != type) continue;
    auto lock = take_owner_lock(dir_fd, entry.name, kind);
    if (!lock) continue;  // a live owner's, or gone meanwhile
    // A set error code converts to true, so this branch is the failure; the lock lives until the
    // end of the iteration.
    if (remove(entry.name, lock->get())) {
      ++result.failed;
    } else {
      ++result.removed;
    }
  }
  return result;
}

}  // namespace pellrun::context
