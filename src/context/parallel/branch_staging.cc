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
    auto lock = take_owner_lock(AT_FDCWD, dir, OwnedEntry::Directory);
    if (!lock) {
      // Swept by another process's open before the lock was taken.
      ec = lock.error();
      continue;
    }
    return BranchStaging(std::move(dir), branches_dir / branch_id, std::move(*lock));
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
  // Held through the removal, so no open sweeps what is being removed. A
  // lock held elsewhere (a publisher that has yet to let its own go) or a
  // directory gone meanwhile does not stop the rename, which decides.
  auto lock = take_owner_lock(AT_FDCWD, branch_dir, OwnedEntry::Directory);
  if (!lock && lock.error() != std::errc::resource_unavailable_try_again &&
      lock.error() != std::errc::no_such_file_or_directory) {
    return std::unexpected(lock.error());
  }
  std::error_code ec;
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
  auto is_side_dir = [](std::string_view name) {
    return name.starts_with(kCreatingPrefix) || name.starts_with(kRemovingPrefix);
  };
  return sweep_abandoned_entries(
      dir_fd.get(), OwnedEntry::Directory, is_side_dir, [&branches_dir](const std::string& name, int) {
        const fs::path path = branches_dir / name;
        std::error_code ec;
        fs::remove_all(path, ec);
        if (ec) {
          log::line(Level::Warn, kManagerTarget, "Failed to remove interrupted branch directory {}: {}",
                    quoted_path(path), io_error_text(ec));
        } else {
          log::line(Level::Info, kManagerTarget, "Removed interrupted branch directory {}", quoted_path(path));
        }
        return ec;
      });
}

}  // namespace pellrun::context
