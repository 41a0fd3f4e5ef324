// CowManager forks the layer directories of one branch into another by
// symbolic links, so a fork costs a few links, not a copy of the contents.
//
// Linked fork, per layer (and per subdirectory where both sides have one):
// when the child's layer is absent or empty, it becomes one link to the
// parent's layer directory (resolved to the real directory, so links never
// chain); otherwise each entry of the parent's layer that the child lacks is
// linked, a directory the child also has is merged one level down, and an
// entry the child already has is left unchanged (and counted). A fork
// therefore costs O(layer directories), not O(files). Where a link cannot be
// made, a file is copied instead. Links inside a parent's layer are never
// descended into, so a link to an ancestor cannot make the walk recurse;
// they are linked as they are. All link contents are absolute.
//
// Sharing is copy-on-write at directory granularity: before writing into a
// child's layer, a writer calls materialize(), which turns each linked
// directory on the way into a real directory of links, leaving the parent
// untouched. Removing a child (remove_all) removes its links, never the
// parent's files.
//
// fork_with_copy copies a whole layer tree (the deep-copy fallback).
// Thread-safety: the link registry takes its own lock per insertion; the
// manager calls forks from one thread at a time.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <map>
#include <optional>
#include <shared_mutex>
#include <span>
#include <string>
#include <string_view>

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
  explicit CowManager(CowSettings settings);
  CowManager(const CowManager&) = delete;
  CowManager& operator=(const CowManager&) = delete;

  // Forks each layer in order; the first error ends the fork (what earlier
  // layers made stays).
  std::expected<ForkResult, ErrorChain> fork_layers(const std::filesystem::path& source_branch_dir,
                                                    const std::filesystem::path& target_branch_dir,
                                                    std::span<const std::string_view> layers);

  // The linked fork of one layer path ("/"-separated components allowed).
  // A missing source layer counts 0. Errors: "Failed to create target layer
  // directory: {}", "Failed to traverse source layer for symlink fork: {}",
  // "Failed to copy file after symlink fallback: {} -> {}".
  std::expected<std::uint64_t, ErrorChain> symlink_layer(const std::filesystem::path& source_branch_dir,
                                                         const std::filesystem::path& target_branch_dir,
                                                         std::string_view layer_path);

  // Copies the layer tree; returns the number of regular files copied.
  // A link to a directory is recreated as a link to the same directory,
  // never descended into; a link in the target is replaced, never written
  // through. Errors: "Failed to create target layer directory: {}", "Failed
  // to traverse source layer for copy: {}", "Failed to copy file during
  // fork_with_copy: {} -> {}".
  std::expected<std::uint64_t, ErrorChain> fork_with_copy(const std::filesystem::path& source_branch_dir,
                                                          const std::filesystem::path& target_branch_dir,
                                                          std::string_view layer) const;

  // Makes `branch_dir`/`layer_path` and every directory above it inside the
  // branch a real directory: a linked directory is replaced by a directory
  // of links to its entries. Returns the links made. Afterwards files may be
  // added there without reaching the parent.
  std::expected<std::uint64_t, ErrorChain> materialize(const std::filesystem::path& branch_dir,
                                                       std::string_view layer_path);

  std::size_t registry_size() const;
  std::optional<SymlinkRecord> registry_entry(const std::filesystem::path& link) const;

 private:
  std::expected<std::uint64_t, ErrorChain> materialize_dir(const std::filesystem::path& dir);
  bool make_link(const std::filesystem::path& source, const std::filesystem::path& link, std::error_code& ec);

  CowSettings settings_;
  Platform platform_;
  mutable std::shared_mutex registry_mutex_;
  std::map<std::filesystem::path, SymlinkRecord> registry_;
};

}  // namespace pellrun::context
