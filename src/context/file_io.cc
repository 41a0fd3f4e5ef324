/*
 * Replaces whole files through a locked temporary file and a rename, and supplies the descriptor,
 * listing, copying and syncing helpers that this needs. replace_file and copy_file_replacing
 * differ just in the callback they hand to replace_with, which does the creating, locking, syncing
 * and renaming. Temporary names are built by temp_path_for and recognised by is_temp_name, so the
 * two must change together or the sweep in remove_abandoned_temp_files misses leftovers. Failures
 * travel as system error codes taken from errno, which is why they are captured before any cleanup
 * call runs.
 */
#include "context/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include <fmt/format.h>

#include "context/owner_lock.h"
#include "core/fd_io.h"

namespace pellrun::context {
namespace fs = std::filesystem;
namespace {

// Between the document name and the writer's pid in a temporary file's name.
constexpr std::string_view kTempMarker = ".tmp.";
// One copy buffer: a few system calls for a typical layer file.
constexpr std::size_t kCopyChunkBytes = 65536;

fs::path temp_path_for(const fs::path& target) {
  // The pid separates processes and the counter separates calls within one, threads included. With
  // pid 412, "/s/a.json" becomes "/s/a.json.tmp.412.0" and then "/s/a.json.tmp.412.1". Appending
  // to the target keeps both names in one directory, as rename cannot cross file systems.
  static std::atomic<std::uint64_t> counter{0};
  fs::path tmp = target;
  tmp += fmt::format("{}{}.{}", kTempMarker, static_cast<long>(::getpid()), counter.fetch_add(1));
  return tmp;
}

fs::path parent_or_dot(const fs::path& p) {
  fs::path parent = p.parent_path();
  // A bare name such as "a.json" has an empty parent, and opening an empty path fails with ENOENT,
  // so the current directory is named explicitly.
  return parent.empty() ? fs::path(".") : parent;
}

bool all_digits(std::string_view s) noexcept {
  // An empty part is no number, so "a.tmp..1" is not taken for a temporary name.
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// True for "<name>.tmp.<digits>.<digits>" with a non-empty name.
bool is_temp_name(std::string_view name) noexcept {
  // The last marker counts, since the document's own name may contain ".tmp.". For
  // "a.json.tmp.12.0" the marker is at 6, the rest is "12.0" and both sides of its first dot are
  // digits. For "a.json.tmp.12.0.1" the second part is "0.1", which fails the digit test.
  const std::size_t marker = name.rfind(kTempMarker);
  if (marker == std::string_view::npos || marker == 0) return false;
  const std::string_view rest = name.substr(marker + kTempMarker.size());
  const std::size_t dot = rest.find('.');
  return dot != std::string_view::npos && all_digits(rest.substr(0, dot)) && all_digits(rest.substr(dot + 1));
}

// Writes the temporary file's content with `fill`, syncs it, renames it over
// `target` and syncs the directory. The temporary file is removed on failure.
template <class Fill>
std::expected<void, std::error_code> replace_with(const fs::path& target, mode_t mode, Durability durability,
                                                  Fill&& fill) {
  const bool synced = durability == Durability::Synced;
  const fs::path tmp = temp_path_for(target);
  // O_EXCL makes an existing file of this name an error instead of truncating it. That failure
  // returns without the unlink, because the file then belongs to someone else.
  UniqueFd fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
  if (!fd.valid()) return std::unexpected(last_os_error());
  // Held until the rename: marks the file as a live writer's.
  (void)try_lock_exclusive(fd.get());
  // The error code arrives by value, built before unlink runs, so unlink cannot overwrite the
  // errno being reported.
  auto fail = [&](std::error_code ec) -> std::expected<void, std::error_code> {
    ::unlink(tmp.c_str());
    return std::unexpected(ec);
  };
  if (std::error_code ec = fill(fd.get())) return fail(ec);
  // The data must reach the disk before the rename does; otherwise a power loss could leave the
  // target's name on a file without its content.
  if (synced) {
    if (const int err = core::sync_data(fd.get())) return fail({err, std::system_category()});
  }
  if (::rename(tmp.c_str(), target.c_str()) != 0) return fail(last_os_error());
  // The rename is done: the lock can go with the descriptor.
  if (std::error_code ec = fd.close()) return std::unexpected(ec);
  if (!synced) return {};
  return sync_dir(parent_or_dot(target));
}

}  // namespace

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) {
    (void)close();
    // The old descriptor is closed first, or it would leak; the self-move test keeps that close
    // from hitting the descriptor being moved.
    fd_ = other.release();
  }
  return *this;
}

UniqueFd::~UniqueFd() { (void)close(); }

int UniqueFd::release() noexcept {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

std::error_code UniqueFd::close() noexcept {
  if (fd_ < 0) return {};
  // The handle is emptied before the system call, so a second close, or the destructor after an
  // explicit close, finds -1 and does nothing.
  const int fd = release();
  // Linux releases the descriptor even when close reports an error, so it
  // is never retried.
  return ::close(fd) == 0 ? std::error_code() : last_os_error();
}

std::error_code last_os_error() noexcept { return {errno, std::system_category()}; }

std::expected<std::string, std::error_code> read_file(const fs::path& path) {
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) return std::unexpected(last_os_error());
  std::string out;
  struct stat st {};
  // The size is a hint that saves reallocations. A failed fstat or a reported size of 0 merely
  // skips the reserve, and the read still runs.
  if (::fstat(fd.get(), &st) == 0 && st.st_size > 0) out.reserve(static_cast<std::size_t>(st.st_size));
  if (const int err = core::read_all(fd.get(), out)) return std::unexpected(std::error_code(err, std::system_category()));
  return out;
}

std::expected<void, std::error_code> replace_file(const fs::path& target, std::string_view data,
                                                  Durability durability) {
  return replace_with(target, 0666, durability, [&](int fd) {
    const int err = core::write_all(fd, data);
    return err ? std::error_code(err, std::system_category()) : std::error_code();
  });
}

std::expected<void, std::error_code> copy_file_replacing(const fs::path& source, const fs::path& target,
                                                         Durability durability) {
  UniqueFd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
  if (!in.valid()) return std::unexpected(last_os_error());
  struct stat st {};
  // The mode is read from the open descriptor, so it belongs to the very file being copied even if
  // the path is replaced meanwhile. Nothing has been created yet if this fails.
  if (::fstat(in.get(), &st) != 0) return std::unexpected(last_os_error());
  const mode_t mode = st.st_mode & 07777;
  return replace_with(target, mode, durability, [&](int out) {
    // Contents go first and permission bits last, since writing can clear set-id bits. A 0664
    // source under umask 022 is created as 0644, and fchmod then restores 0664.
    if (std::error_code ec = copy_contents(in.get(), out)) return ec;
    // The source's bits exactly, whatever the umask took away at creation.
    return ::fchmod(out, mode) == 0 ? std::error_code() : last_os_error();
  });
}

std::expected<void, std::error_code> make_dirs(const fs::path& dir) {
  std::error_code ec;
  // The boolean result is ignored because it is false for a directory that already exists; the
  // error code alone decides.
  fs::create_directories(dir, ec);
  if (ec) return std::unexpected(ec);
  return {};
}

bool path_exists(const fs::path& path) noexcept {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

std::expected<void, std::error_code> sync_dir(const fs::path& dir) {
  UniqueFd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.valid()) return std::unexpected(last_os_error());
  if (const int err = core::sync_all(fd.get())) return std::unexpected(std::error_code(err, std::system_category()));
  return {};
}

std::expected<std::vector<DirEntry>, std::error_code> list_dir(int dir_fd) {
  const int dup_fd = ::fcntl(dir_fd, F_DUPFD_CLOEXEC, 0);
  if (dup_fd < 0) return std::unexpected(last_os_error());
  DIR* dir = ::fdopendir(dup_fd);
  if (dir == nullptr) {
    // fdopendir takes over the duplicate only on success, so here it is closed by hand, after
    // errno has been saved.
    const std::error_code ec = last_os_error();
    ::close(dup_fd);
    return std::unexpected(ec);
  }
  // The duplicate shares the position with `dir_fd`: start from the top.
  ::rewinddir(dir);
  std::vector<DirEntry> out;
  std::error_code ec;
  for (;;) {
    // readdir returns null both at the end and on failure. Clearing errno before each call is what
    // tells the two apart.
    errno = 0;
    const dirent* e = ::readdir(dir);
    if (e == nullptr) {
      if (errno != 0) ec = last_os_error();
      break;
    }
    const std::string_view name(e->d_name);
    if (name == "." || name == "..") continue;
    // The name is copied because the next readdir may overwrite the entry it points into.
    out.push_back(DirEntry{std::string(name), e->d_type});
  }
  ::closedir(dir);
  if (ec) return std::unexpected(ec);
  return out;
}

unsigned char entry_type(int dir_fd, const DirEntry& entry) noexcept {
  if (entry.type != DT_UNKNOWN) return entry.type;
  struct stat st {};
  if (::fstatat(dir_fd, entry.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return DT_UNKNOWN;
  // IFTODT shifts the file-type bits down to the listing's codes: a directory's 0040000 becomes 4,
  // which is DT_DIR.
  return static_cast<unsigned char>(IFTODT(st.st_mode));
}

std::expected<void, std::error_code> sync_tree(const fs::path& dir) {
  // One frame per directory level: its descriptor and the subdirectories
  // still to visit. A directory is synced once its entries are listed.
  struct Frame {
    UniqueFd fd;
    std::vector<std::string> subdirs;
    std::size_t next = 0;
  };
  UniqueFd root(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!root.valid()) return std::unexpected(last_os_error());
  std::vector<Frame> stack;
  // Lists one directory, syncs its regular files, then the directory itself, and pushes a frame
  // for its subdirectories. It takes ownership of the descriptor, which stays open in the frame
  // because the children are opened relative to it.
  auto enter = [&](UniqueFd fd) -> std::error_code {
    auto entries = list_dir(fd.get());
    if (!entries) return entries.error();
    Frame frame{std::move(fd), {}, 0};
    for (DirEntry& e : *entries) {
      const unsigned char type = entry_type(frame.fd.get(), e);
      if (type == DT_DIR) {
        frame.subdirs.push_back(std::move(e.name));
      } else if (type == DT_REG) {
        // The entry may have changed since the listing: O_NOFOLLOW refuses a link put in its
        // place, and O_NONBLOCK keeps the open from hanging on a FIFO without a writer.
        UniqueFd file(::openat(frame.fd.get(), e.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (!file.valid()) {
          // A file this process may not read cannot be synced through a
          // descriptor; its entry is still made durable with the directory.
          if (errno == EACCES || errno == EPERM) continue;
          return last_os_error();
        }
        if (const int err = core::sync_data(file.get())) return {err, std::system_category()};
      }
    }
    // Moving names out of the entries leaves the vector's length alone, so this still tells
    // whether the directory had entries.
    if (!entries->empty()) {
      if (const int err = core::sync_all(frame.fd.get())) return {err, std::system_category()};
    }
    stack.push_back(std::move(frame));
    return {};
  };
  if (std::error_code ec = enter(std::move(root))) return std::unexpected(ec);
  while (!stack.empty()) {
    Frame& top = stack.back();
    // All subdirectories are done: popping the frame closes its descriptor, which bounds the open
    // ones by the current depth.
    if (top.next == top.subdirs.size()) {
      stack.pop_back();
      continue;
    }
    const std::string& name = top.subdirs[top.next++];
    UniqueFd sub(::openat(top.fd.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!sub.valid()) return std::unexpected(last_os_error());
    if (std::error_code ec = enter(std::move(sub))) return std::unexpected(ec);  // `top` is not used after this
  }
  return {};
}

std::error_code copy_contents(int in, int out) noexcept {
  char buf[kCopyChunkBytes];
  for (;;) {
    // A read may return less than the buffer, so just the n bytes received are passed on. A
    // regular file of 150000 bytes typically arrives as 65536, 65536 and 18928, then 0 ends the
    // loop.
    const ssize_t n = ::read(in, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return last_os_error();
    }
    if (n == 0) return {};
    if (const int err = core::write_all(out, std::string_view(buf, static_cast<std::size_t>(n)))) {
      return {err, std::system_category()};
    }
  }
}

bool try_lock_exclusive(int fd) noexcept {
  // A signal restarts the attempt; other failures return with errno untouched for the caller. The
  // lock belongs to the open file description and goes when its last descriptor is closed.
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

std::expected<std::size_t, std::error_code> remove_abandoned_temp_files(const fs::path& dir) {
  UniqueFd dir_fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir_fd.valid()) {
    if (errno == ENOENT) return 0;
    return std::unexpected(last_os_error());
  }
  // Unlinked while the lock is held, so no writer can still be renaming it.
  auto swept = sweep_abandoned_entries(dir_fd.get(), OwnedEntry::RegularFile, is_temp_name,
                                       [&dir_fd](const std::string& name, int) -> std::error_code {
                                         // Unlinking relative to the open directory acts on the
                                         // directory that was listed, even if its path has since
                                         // been renamed.
                                         if (::unlinkat(dir_fd.get(), name.c_str(), 0) != 0) return last_os_error();
                                         return {};
                                       });
  if (!swept) return std::unexpected(swept.error());
  return swept->removed;
}

}  // namespace pellrun::context
