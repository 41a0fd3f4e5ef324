#include "context/parallel/branch_staging.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

#include <fmt/format.h>

#include "context/error.h"
#include "context/log.h"
#include "context/path_text.h"

namespace pellrun::context {
namespace fs = std::filesystem;
namespace {

using log::kManagerTarget;
using log::Level;

constexpr std::string_view kCreatingPrefix = ".creating-";
constexpr std::string_view kRemovingPrefix = ".removing-";
// Names tried before giving up: a name is taken only when a directory of a
// dead process with the same pid survived, so the second try all but always
// succeeds.
constexpr int kNameAttempts = 16;

std::string side_name(std::string_view prefix, std::string_view name) {
  static std::atomic<std::uint64_t> counter{0};
  return fmt::format("{}{}.{}.{}", prefix, name, static_cast<long>(::getpid()), counter.fetch_add(1));
}

// Opens a directory without following a link and takes its lock; an empty
// handle when the lock is held elsewhere or the directory was removed
// meanwhile (a removed directory has no links left).
UniqueFd open_locked(const fs::path& dir, std::error_code& ec) {
  UniqueFd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd.valid()) {
    ec = last_os_error();
    return {};
  }
  struct stat st {};
  if (!try_lock_exclusive(fd.get()) || ::fstat(fd.get(), &st) != 0 || st.st_nlink == 0) return {};
  return fd;
}

// Renames without replacing an existing entry. File systems without the
// no-replace flag get a plain rename, which still refuses a non-empty
// directory.
int rename_no_replace(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace

std::expected<BranchStaging, std::error_code> BranchStaging::begin(const fs::path& branches_dir,
                                                                   std::string_view branch_id) {
  std::error_code ec = std::make_error_code(std::errc::file_exists);
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    fs::path dir = branches_dir / side_name(kCreatingPrefix, branch_id);
    if (::mkdir(dir.c_str(), 0777) != 0) {
      ec = last_os_error();
      if (errno == EEXIST) continue;
      return std::unexpected(ec);
    }
    std::error_code open_ec;
    UniqueFd lock = open_locked(dir, open_ec);
    if (!lock.valid()) {
      // Swept by another process's open before the lock was taken.
      ec = open_ec ? open_ec : std::make_error_code(std::errc::resource_unavailable_try_again);
      continue;
    }
    return BranchStaging(std::move(dir), branches_dir / branch_id, std::move(lock));
  }
  return std::unexpected(ec);
}

BranchStaging::BranchStaging(BranchStaging&& other) noexcept
    : dir_(std::move(other.dir_)),
      final_dir_(std::move(other.final_dir_)),
      lock_(std::move(other.lock_)),
      published_(other.published_) {
  other.published_ = true;  // the moved-from object owns nothing to remove
}

BranchStaging::~BranchStaging() {
  if (published_ || dir_.empty()) return;
  std::error_code ec;
  fs::remove_all(dir_, ec);  // under the lock, which goes with lock_ afterwards
  if (ec) {
    log::line(Level::Warn, kManagerTarget, "Failed to remove unfinished branch directory {}: {}", quoted_path(dir_),
              io_error_text(ec));
  }
}

std::expected<void, std::error_code> BranchStaging::publish() {
  if (auto synced = sync_tree(dir_); !synced) return std::unexpected(synced.error());
  if (const int err = rename_no_replace(dir_, final_dir_)) return std::unexpected(std::error_code(err, std::system_category()));
  published_ = true;
  (void)lock_.close();  // a read-only descriptor: nothing to lose on close
  return sync_dir(final_dir_.parent_path());
}

std::expected<void, std::error_code> remove_branch_dir(const fs::path& branch_dir) {
  std::error_code ec;
  // Held through the removal, so no open sweeps what is being removed.
  UniqueFd lock = open_locked(branch_dir, ec);
  if (ec) return std::unexpected(ec);
  const fs::path parent = branch_dir.parent_path();
  const fs::path trash = parent / side_name(kRemovingPrefix, branch_dir.filename().native());
  if (const int err = rename_no_replace(branch_dir, trash)) return std::unexpected(std::error_code(err, std::system_category()));
  if (auto synced = sync_dir(parent); !synced) return std::unexpected(synced.error());
  fs::remove_all(trash, ec);
  if (ec) return std::unexpected(ec);
  return {};
}

std::expected<SweepResult, std::error_code> sweep_interrupted_branches(const fs::path& branches_dir) {
  UniqueFd dir_fd(::open(branches_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir_fd.valid()) {
    if (errno == ENOENT) return SweepResult{};
    return std::unexpected(last_os_error());
  }
  auto entries = list_dir(dir_fd.get());
  if (!entries) return std::unexpected(entries.error());
  SweepResult result;
  for (const DirEntry& e : *entries) {
    if (!e.name.starts_with(kCreatingPrefix) && !e.name.starts_with(kRemovingPrefix)) continue;
    if (entry_type(dir_fd.get(), e) != DT_DIR) continue;
    const fs::path path = branches_dir / e.name;
    std::error_code ec;
    UniqueFd lock = open_locked(path, ec);
    if (!lock.valid()) continue;  // a live owner's, or gone meanwhile
    fs::remove_all(path, ec);
    if (ec) {
      ++result.failed;
      log::line(Level::Warn, kManagerTarget, "Failed to remove interrupted branch directory {}: {}", quoted_path(path),
                io_error_text(ec));
      continue;
    }
    ++result.removed;
    log::line(Level::Info, kManagerTarget, "Removed interrupted branch directory {}", quoted_path(path));
  }
  return result;
}

}  // namespace pellrun::context
