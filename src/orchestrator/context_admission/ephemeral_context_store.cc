#include "orchestrator/context_admission/ephemeral_context_store.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <utility>
#include <vector>

#include "context/error.h"
#include "context/owner_lock.h"
#include "core/text.h"
#include "orchestrator/log.h"

namespace pellrun::orchestrator {

namespace fs = std::filesystem;

namespace {

// Only the owner may list, enter or change the shared parent.
constexpr mode_t kPrivateDirMode = 0700;
constexpr mode_t kPermissionBits = 07777;
// The six characters mkdtemp replaces.
constexpr std::string_view kUniqueSuffix = "-XXXXXX";
constexpr int kDirOpenFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// Fresh names tried before giving up: a name is lost only when another
// process's sweep takes the new store between mkdtemp and its lock, so the
// second try all but always succeeds.
constexpr int kStoreAttempts = 16;

std::string io_failure(std::string_view what, const fs::path& path, const std::error_code& ec) {
  return fmt::format("{} {}: {}", what, path.string(), context::io_error_text(ec));
}

std::string refused_parent(const fs::path& parent, std::string_view reason) {
  return fmt::format("context store parent {} {}", parent.string(), reason);
}

bool same_file(const struct stat& a, const struct stat& b) noexcept {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Why this user's parent cannot serve: `unusable` when something other than
// a private directory of this user stands at its name (stores are then made
// elsewhere); otherwise the temporary directory itself failed.
struct ParentRefusal {
  std::string reason;
  bool unusable = true;
};

std::unexpected<ParentRefusal> unusable_parent(std::string reason) {
  return std::unexpected(ParentRefusal{std::move(reason)});
}

// Creates the parent when it is missing and opens it after checking, without
// following links, that it is a private directory of this user.
std::expected<context::UniqueFd, ParentRefusal> open_private_parent(const fs::path& parent) {
  bool created = false;
  if (::mkdir(parent.c_str(), kPrivateDirMode) == 0) {
    created = true;
  } else if (errno != EEXIST) {
    return std::unexpected(ParentRefusal{
        io_failure("Failed to create context store parent", parent, context::last_os_error()), false});
  }
  struct stat link_stat {};
  if (::lstat(parent.c_str(), &link_stat) != 0) {
    return unusable_parent(io_failure("Failed to inspect context store parent", parent, context::last_os_error()));
  }
  if (S_ISLNK(link_stat.st_mode)) return unusable_parent(refused_parent(parent, "is a symbolic link"));
  if (!S_ISDIR(link_stat.st_mode)) return unusable_parent(refused_parent(parent, "is not a directory"));
  if (link_stat.st_uid != ::geteuid()) return unusable_parent(refused_parent(parent, "is owned by another user"));

  context::UniqueFd fd(::open(parent.c_str(), kDirOpenFlags));
  if (!fd.valid()) {
    return unusable_parent(io_failure("Failed to open context store parent", parent, context::last_os_error()));
  }
  struct stat opened {};
  if (::fstat(fd.get(), &opened) != 0) {
    return unusable_parent(io_failure("Failed to inspect context store parent", parent, context::last_os_error()));
  }
  if (!same_file(opened, link_stat)) return unusable_parent(refused_parent(parent, "changed while it was checked"));
  // A directory this call made may have lost bits to the umask; one that was
  // already there must be private as it stands.
  if (created && (opened.st_mode & kPermissionBits) != kPrivateDirMode) {
    if (::fchmod(fd.get(), kPrivateDirMode) != 0 || ::fstat(fd.get(), &opened) != 0) {
      return unusable_parent(
          io_failure("Failed to restrict context store parent", parent, context::last_os_error()));
    }
  }
  if ((opened.st_mode & kPermissionBits) != kPrivateDirMode) {
    return unusable_parent(
        refused_parent(parent, fmt::format("has mode {:04o}, not {:04o}", opened.st_mode & kPermissionBits,
                                           static_cast<unsigned>(kPrivateDirMode))));
  }
  return fd;
}

// Whether `name` has the form of a store: a prefix that does not start
// with a dot, a dash and the six letters or digits mkdtemp chose.
bool is_store_name(std::string_view name) noexcept {
  if (name.size() <= kUniqueSuffix.size() || name.front() == '.') return false;
  const std::string_view unique = name.substr(name.size() - kUniqueSuffix.size());
  return unique.front() == '-' && std::all_of(unique.begin() + 1, unique.end(), [](char c) {
           return core::is_ascii_letter(c) || core::is_ascii_digit(c);
         });
}

// Removes the stores in `dir_fd` whose owner died: entries named
// `name_prefix` followed by a store name, whose lock can be taken and which
// this user owns (a shared temporary directory holds other users' entries
// too). Best effort: a store that cannot be listed, locked or wholly removed
// is left as it is (what a failed removal leaves is taken by the next
// sweep).
void remove_abandoned_stores(int dir_fd, std::string_view name_prefix) {
  (void)context::sweep_abandoned_entries(
      dir_fd, context::OwnedEntry::Directory,
      [name_prefix](std::string_view name) {
        return name.starts_with(name_prefix) && is_store_name(name.substr(name_prefix.size()));
      },
      [dir_fd](const std::string& name, int locked_fd) -> std::error_code {
        struct stat st {};
        if (::fstat(locked_fd, &st) != 0) return context::last_os_error();
        if (st.st_uid != ::geteuid()) return std::make_error_code(std::errc::operation_not_permitted);
        auto removed = remove_tree_at(dir_fd, name);
        return removed ? std::error_code() : removed.error();
      });
}

// Says once per process that stores are made outside this user's parent,
// and why.
void announce_private_stores(std::string_view reason, const fs::path& base) {
  // Trivially destructible: safe to reach from any thread at any time.
  static std::atomic<bool> announced{false};
  if (announced.exchange(true)) return;
  log::line(log::Level::Warn, log::kContextAdmissionTarget,
            "{}; this process makes its context stores as fresh private directories in {} instead", reason,
            base.string());
}

}  // namespace

std::string context_store_parent_name() {
  return fmt::format("{}-{}", kContextStoreNamespace, static_cast<unsigned long>(::geteuid()));
}

fs::path system_temporary_directory() {
  const char* configured = std::getenv("TMPDIR");
  fs::path directory = configured != nullptr && *configured != '\0' ? fs::path(configured) : fs::path("/tmp");
  std::error_code ec;
  fs::path absolute = fs::absolute(directory, ec);
  return ec ? directory : absolute;
}

std::expected<EphemeralContextStore, std::string> EphemeralContextStore::create(const fs::path& temporary_directory,
                                                                                std::string_view prefix) {
  std::error_code ec;
  fs::path base = fs::absolute(temporary_directory, ec);
  if (ec) return std::unexpected(io_failure("Failed to resolve temporary directory", temporary_directory, ec));
  const fs::path parent = base / context_store_parent_name();
  auto parent_fd = open_private_parent(parent);
  if (parent_fd) {
    remove_abandoned_stores(parent_fd->get(), "");
    return create_in(std::move(*parent_fd), parent, std::string(prefix));
  }
  if (!parent_fd.error().unusable) return std::unexpected(std::move(parent_fd.error().reason));

  // Something else stands at this user's parent's name (another user may
  // have made it first in a shared directory). Nothing is written through
  // it: each store is made as a private directory of its own in the
  // temporary directory, named after the parent.
  announce_private_stores(parent_fd.error().reason, base);
  context::UniqueFd base_fd(::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!base_fd.valid()) {
    return std::unexpected(io_failure("Failed to open temporary directory", base, context::last_os_error()));
  }
  const std::string name_prefix = context_store_parent_name() + "-";
  remove_abandoned_stores(base_fd.get(), name_prefix);
  return create_in(std::move(base_fd), base, name_prefix + std::string(prefix));
}

std::expected<EphemeralContextStore, std::string> EphemeralContextStore::create_in(context::UniqueFd dir_fd,
                                                                                   const fs::path& dir,
                                                                                   const std::string& prefix) {
  const std::string pattern = (dir / (prefix + std::string(kUniqueSuffix))).string();
  std::error_code last_error;
  for (int attempt = 0; attempt < kStoreAttempts; ++attempt) {
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) {
      return std::unexpected(io_failure("Failed to create context store in", dir, context::last_os_error()));
    }
    fs::path root(buffer.data());
    std::string name = root.filename().string();

    // The directory mkdtemp made through the directory's path must be the
    // one in the checked directory; one that is not provably ours is left
    // alone.
    struct stat by_path {};
    struct stat in_dir {};
    if (::lstat(root.c_str(), &by_path) != 0 ||
        ::fstatat(dir_fd.get(), name.c_str(), &in_dir, AT_SYMLINK_NOFOLLOW) != 0) {
      last_error = context::last_os_error();
      if (last_error == std::errc::no_such_file_or_directory) continue;  // taken by another process's sweep
      return std::unexpected(refused_parent(dir, "changed while the store was created"));
    }
    if (!same_file(by_path, in_dir) || !S_ISDIR(in_dir.st_mode)) {
      return std::unexpected(refused_parent(dir, "changed while the store was created"));
    }
    // mkdtemp's 0700 is subject to the umask; the store must stay usable
    // (and openable for its lock).
    if ((in_dir.st_mode & kPermissionBits) != kPrivateDirMode &&
        ::fchmodat(dir_fd.get(), name.c_str(), kPrivateDirMode, 0) != 0) {
      last_error = context::last_os_error();
      if (last_error == std::errc::no_such_file_or_directory) continue;
      return std::unexpected(io_failure("Failed to restrict context store", root, last_error));
    }
    // Until the lock is taken, another process's sweep may take the new
    // store for a leftover and remove it: then a fresh name is tried.
    auto lock = context::take_owner_lock(dir_fd.get(), name, context::OwnedEntry::Directory);
    if (!lock) {
      last_error = lock.error();
      if (last_error == std::errc::no_such_file_or_directory ||
          last_error == std::errc::resource_unavailable_try_again) {
        continue;
      }
      (void)remove_tree_at(dir_fd.get(), name);  // ours, and no sweep can lock it either
      return std::unexpected(io_failure("Failed to lock context store", root, last_error));
    }
    return EphemeralContextStore(std::move(dir_fd), std::move(*lock), std::move(root), std::move(name));
  }
  return std::unexpected(io_failure("Failed to create context store in", dir, last_error));
}

EphemeralContextStore::~EphemeralContextStore() {
  if (parent_.valid() && !removed_) (void)remove();
}

std::expected<void, std::string> EphemeralContextStore::remove() {
  if (!parent_.valid()) return {};
  if (auto removed = remove_tree_at(parent_.get(), name_); !removed) {
    return std::unexpected(context::io_error_text(removed.error()));
  }
  removed_ = true;
  (void)lock_.close();  // a read-only descriptor: nothing to lose on close
  return {};
}

bool EphemeralContextStore::exists() const noexcept {
  if (!parent_.valid()) return false;
  struct stat st {};
  return ::fstatat(parent_.get(), name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

std::expected<void, std::error_code> remove_tree_at(int dir_fd, const std::string& name) {
  // One frame per directory level being emptied: its descriptor, its
  // entries as listed when it was entered, and its name in the level above.
  struct Frame {
    context::UniqueFd fd;
    std::vector<context::DirEntry> entries;
    std::size_t next = 0;
    std::string name;
  };
  std::vector<Frame> stack;
  // Enters `entry_name` below `parent_fd` when it is a directory (without
  // following a link); anything else is unlinked at once.
  auto enter_or_unlink = [&stack](int parent_fd, const std::string& entry_name) -> std::error_code {
    context::UniqueFd fd(::openat(parent_fd, entry_name.c_str(), kDirOpenFlags));
    if (!fd.valid()) {
      const int err = errno;
      if (err == ENOENT) return {};
      if (err != ENOTDIR && err != ELOOP) return {err, std::system_category()};
      if (::unlinkat(parent_fd, entry_name.c_str(), 0) != 0 && errno != ENOENT) return context::last_os_error();
      return {};
    }
    auto entries = context::list_dir(fd.get());
    if (!entries) return entries.error();
    stack.push_back(Frame{std::move(fd), std::move(*entries), 0, entry_name});
    return {};
  };

  if (std::error_code ec = enter_or_unlink(dir_fd, name)) return std::unexpected(ec);
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next == top.entries.size()) {
      const std::string finished = std::move(top.name);
      stack.pop_back();
      const int above = stack.empty() ? dir_fd : stack.back().fd.get();
      if (::unlinkat(above, finished.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT) {
        return std::unexpected(context::last_os_error());
      }
      continue;
    }
    const context::DirEntry entry = top.entries[top.next++];
    const int here = top.fd.get();
    if (context::entry_type(here, entry) == DT_DIR) {
      if (std::error_code ec = enter_or_unlink(here, entry.name)) return std::unexpected(ec);  // `top` may move
    } else if (::unlinkat(here, entry.name.c_str(), 0) != 0 && errno != ENOENT) {
      return std::unexpected(context::last_os_error());
    }
  }
  return {};
}

}  // namespace pellrun::orchestrator
