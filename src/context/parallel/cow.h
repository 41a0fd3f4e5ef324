// CowManager forks the layer directories of one branch into another. The
// child gets a directory tree of its own that mirrors the parent's layer,
// with one symbolic link per regular file pointing at the parent's file, so
// a fork costs one directory entry per file whatever the size of the files,
// and the two branches share no directory: a file either side adds after the
// fork stays its own.
//
// Linked fork of one layer (symlink_layer): every directory level of the
// parent's layer becomes a real directory in the child (an existing one is
// kept); every regular file gets a link whose content is the absolute path
// of the parent's file; an entry the child already has is left unchanged and
// counted. A link inside the parent's layer is never descended into: the
// child gets a link to where it resolves, never to another link, so links do
// not chain from fork to fork; a dangling link, devices, sockets and pipes
// are skipped. Where a link cannot be made, the file is copied instead.
// The walk works on open directories (openat, mkdirat, symlinkat; never
// following a link), is iterative, and holds two descriptors per directory
// level. A directory of the child that is itself a link is never written
// through: the fork of that layer fails with the target-directory error.
//
// A child's file is the parent's file: to change it, replace the link
// (remove it and write a new file), never write through it. Removing a child
// (remove_all) removes its links, never the parent's files.
//
// fork_with_copy copies a whole layer tree (the deep-copy fallback).
// Thread-safety: the link registry takes its own lock per insertion; the
// manager calls forks from one thread at a time.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <shared_mutex>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

#include "context/error.h"
#include "core/utc_time.h"

namespace pellrun::context {

enum class Platform : std::uint8_t { Linux, MacOS, Windows, Unknown };
std::string_view platform_name(Platform p) noexcept;
// The platform this program was built for.
Platform build_platform() noexcept;

struct CowSettings {
  std::uint64_t size_setting = 8192;  // reserved; nothing reads it
  bool use_symlinks = true;           // shown in the creation log line only
  bool second_flag = true;            // reserved; nothing reads it
};

struct SymlinkRecord {
  std::filesystem::path source;  // what the link points to
  core::UtcTime created_at{};
  bool flag = false;  // reserved; always false
};

struct ForkResult {
  std::string source;  // last component of the source branch directory, or "unknown"
  std::string target;
  std::uint64_t symlinks_created = 0;  // links made + files copied + entries already present
  std::uint64_t duration_ms = 0;       // monotonic clock
};

class CowManager {
 public:
  // The link step of the linked fork: makes the link `name` in the open
  // directory `dir_fd` with the content `content`, or returns why it could
  // not (file_exists when the name is taken, which counts the entry as
  // present; any other error falls back to a copy).
  using LinkMaker = std::function<std::error_code(const std::string& content, int dir_fd, const std::string& name)>;

  explicit CowManager(CowSettings settings);
  // The same with the link step replaced: tests make links fail where the
  // operating system would not, to reach the copy fallback.
  CowManager(CowSettings settings, LinkMaker make_link);
  CowManager(const CowManager&) = delete;
  CowManager& operator=(const CowManager&) = delete;

  // Forks each layer in order; the first error ends the fork (what earlier
  // layers made stays).
  std::expected<ForkResult, ErrorChain> fork_layers(const std::filesystem::path& source_branch_dir,
                                                    const std::filesystem::path& target_branch_dir,
                                                    std::span<const std::string_view> layers);

  // The linked fork of one layer path ("/"-separated components allowed; a
  // ".." component or an absolute path is refused with the target-directory
  // error, so the fork never leaves the target branch). A missing source
  // layer counts 0. Errors: "Failed to create target layer directory: {}",
  // "Failed to traverse source layer for symlink fork: {}", "Failed to copy
  // file after symlink fallback: {} -> {}".
  std::expected<std::uint64_t, ErrorChain> symlink_layer(const std::filesystem::path& source_branch_dir,
                                                         const std::filesystem::path& target_branch_dir,
                                                         std::string_view layer_path);

  // Copies the layer tree; returns the number of regular files copied.
  // A link to a directory becomes an empty directory of the same name: it
  // is never descended into, so nothing outside the layer is copied; a link
  // in the target is replaced, never written through. Errors: "Failed to create target layer directory: {}", "Failed
  // to traverse source layer for copy: {}", "Failed to copy file during
  // fork_with_copy: {} -> {}".
  std::expected<std::uint64_t, ErrorChain> fork_with_copy(const std::filesystem::path& source_branch_dir,
                                                          const std::filesystem::path& target_branch_dir,
                                                          std::string_view layer) const;

  // Records the links recorded under the directory `from` under `to`
  // instead, for a tree that was built in one place and then renamed.
  void rename_recorded(const std::filesystem::path& from, const std::filesystem::path& to);

  std::size_t registry_size() const;
  std::optional<SymlinkRecord> registry_entry(const std::filesystem::path& link) const;

 private:
  // One entry of the link registry, keyed by the link's absolute path text
  // (lexically normal); its flag is always false, so it is not stored.
  struct Recorded {
    std::string source;
    core::UtcTime created_at{};
  };

  // Records one link made (the registry's write lock is taken for it alone).
  void record(std::string link, std::string source);

  CowSettings settings_;
  Platform platform_;
  LinkMaker make_link_;
  mutable std::shared_mutex registry_mutex_;
  std::map<std::string, Recorded, std::less<>> registry_;
};

}  // namespace pellrun::context
