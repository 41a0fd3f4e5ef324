// Branch directories appear and disappear in one rename each, so a crash at
// any point leaves either no branch or a whole one.
//
// A branch is built in a staging directory inside the branches directory,
// named ".creating-<branch id>.<pid>.<n>": the leading dot keeps it from
// ever being taken for a branch (no branch id starts with one). Its owner
// holds an exclusive lock (flock) on it until it is published or removed,
// so a staging directory whose lock can be taken was left by a process that
// died. Removal works the other way round: the branch directory is renamed
// to ".removing-<branch id>.<pid>.<n>" under the same kind of lock, and only
// then emptied.
//
// Not synchronised: one owner per object. Several processes may share a
// branches directory; none removes what another still holds locked.
#pragma once

#include <cstddef>
#include <expected>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "context/file_io.h"
#include "context/owner_lock.h"

namespace pellrun::context {

class BranchStaging {
 public:
  // Makes and locks the staging directory for `branch_id` in
  // `branches_dir` (which must exist). Errors: the operating system's.
  static std::expected<BranchStaging, std::error_code> begin(const std::filesystem::path& branches_dir,
                                                             std::string_view branch_id);

  BranchStaging(BranchStaging&& other) noexcept;
  BranchStaging& operator=(BranchStaging&&) = delete;
  BranchStaging(const BranchStaging&) = delete;
  BranchStaging& operator=(const BranchStaging&) = delete;
  // Removes the staging directory with everything in it unless it was
  // published.
  ~BranchStaging();

  // Where the branch is built, and where publish() puts it.
  const std::filesystem::path& dir() const noexcept { return dir_; }
  const std::filesystem::path& final_dir() const noexcept { return final_dir_; }

  // Syncs every directory and file of the staged tree, renames it to its
  // final name in one step and syncs the branches directory. Refuses to
  // replace anything already at the final name (EEXIST or ENOTEMPTY); after
  // a failure the staging stays to be removed by the destructor.
  std::expected<void, std::error_code> publish();

 private:
  BranchStaging(std::filesystem::path dir, std::filesystem::path final_dir, UniqueFd lock)
      : dir_(std::move(dir)), final_dir_(std::move(final_dir)), lock_(std::move(lock)) {}

  std::filesystem::path dir_;
  std::filesystem::path final_dir_;
  UniqueFd lock_;  // holds the flock while the staging is ours
  bool published_ = false;
};

// Removes a branch directory: one rename takes it out of sight (made
// durable), then its contents are removed. Links are removed, never what
// they point to. Errors: the operating system's; after a failed removal of
// the contents, what is left is swept at the next open.
std::expected<void, std::error_code> remove_branch_dir(const std::filesystem::path& branch_dir);

// Removes from `branches_dir` the staging and removal directories whose
// owner died (their lock can be taken; owner_lock.h); a directory another
// live process holds is left alone, and nothing else is touched. Counts the
// staging and removal directories removed and those that could not be;
// each removal is logged at info level, each failure at warning level. Error: only when the
// directory cannot be listed (a missing one holds nothing).
std::expected<SweepResult, std::error_code> sweep_interrupted_branches(const std::filesystem::path& branches_dir);

}  // namespace pellrun::context
