// ParallelContextManager owns one context store: a directory tree under a
// storage root holding a graph of named branches.
//
//   <root>/branches/<branch id>/{transient,short-term,long-term}/
//   <root>/branches/<branch id>/{branch.json,hash_chain.json}
//   <root>/merge_logs/     (stays empty)
//   <root>/checkpoints/    (stays empty)
//   <root>/graph/graph.json
//
// Opening bootstraps the "main" branch on first use. Branches are created
// from a parent (forked copy-on-write when the parent is not "main"),
// aborted and listed. Every document is replaced atomically and durably, a
// branch is built whole out of sight and appears in one rename, and a
// removed branch disappears in one rename before it is emptied, so a crash
// leaves a store that opens, with either no branch or a whole one. The root
// is made absolute at open, so links made by forks never depend on the
// working directory. Not synchronised: create_branch and abort_branch need
// exclusive access.
#pragma once

#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "context/error.h"
#include "context/parallel/branch.h"
#include "context/parallel/cow.h"
#include "context/parallel/graph.h"

namespace pellrun::context {

struct ParallelContextConfig {
  std::filesystem::path storage_root = ".context";  // relative roots resolve against the working directory
  std::optional<std::uint32_t> default_ttl_hours;    // copied into every created branch's metadata
  bool cleanup_on_abort = false;                     // abort removes the branch directory
  MergeStrategy default_merge_strategy = MergeStrategy::SelectiveMerge;
};

// The branches and merge-log directories, made at open.
struct BranchMergeDirs {
  std::filesystem::path branches_dir;
  std::filesystem::path merge_log_dir;
  // Creates both (branches first). Errors: "Failed to create branches
  // directory: {}" / "Failed to create merge logs directory: {}" (quoted).
  static std::expected<BranchMergeDirs, ErrorChain> make(std::filesystem::path branches_dir,
                                                         std::filesystem::path merge_log_dir);
};

class ParallelContextManager {
 public:
  // Opens (and on first use bootstraps) the store. Before reading anything
  // it removes what a crash cut short: staging directories of unfinished
  // creations and directories of unfinished removals in "branches", and
  // temporary document files in "graph" (in each case only those whose
  // writer has died: see BranchStaging). Errors: OperationFailed for the
  // four top directories, Io when "branches" or "graph" cannot be listed,
  // Io/Serialization for the graph document, Internal for the main
  // branch's hash chain.
  static std::expected<ParallelContextManager, ContextError> open(ParallelContextConfig config);

  ParallelContextManager(ParallelContextManager&&) noexcept = default;
  ParallelContextManager& operator=(ParallelContextManager&&) noexcept = default;

  // Creates a branch named `name` from the branch id `parent` (empty: a
  // root branch with its own chain). The id is "main" for the name "main",
  // else "<name>_<8 hex digits>". A name outside [A-Za-z0-9][A-Za-z0-9._-]
  // {0,127} is refused with OperationFailed before anything is created.
  // A parent other than "main" has its layers forked into the branch before
  // it is published (ContextGraph::create_branch); when both the linked
  // fork and the deep copy fail, no branch is created and the copy's error
  // is returned. The pointer stays valid until the next change of the
  // manager.
  std::expected<const ContextBranch*, ContextError> create_branch(std::string_view name, std::string_view parent);

  // Marks the branch abandoned and saves it; with cleanup_on_abort, removes
  // its directory (remove_branch_dir). "main" is refused; an unknown id is
  // no error.
  std::expected<void, ContextError> abort_branch(std::string_view branch_id);

  // Branches whose state is active, in the map's order (by id).
  std::vector<const ContextBranch*> active_branches() const;

  const ContextGraph& graph() const noexcept { return graph_; }
  const ParallelContextConfig& config() const noexcept { return config_; }
  const CowManager& cow() const noexcept { return *cow_; }
  const std::filesystem::path& branches_dir() const noexcept { return branches_dir_; }
  const std::filesystem::path& merge_logs_dir() const noexcept { return merge_logs_dir_; }
  const std::filesystem::path& checkpoints_dir() const noexcept { return checkpoints_dir_; }

 private:
  ParallelContextManager(ParallelContextConfig config, ContextGraph graph, BranchMergeDirs merge_dirs,
                         std::shared_ptr<CowManager> cow);

  // The linked fork of the parent's forked layers into `to`, with the deep
  // copy as fallback; the error is the fallback's.
  std::expected<void, ContextError> fork_parent_layers(const ContextBranch& from, const ContextBranch& to,
                                                       const std::string& branch_id);

  ParallelContextConfig config_;
  ContextGraph graph_;
  BranchMergeDirs merge_dirs_;
  std::filesystem::path branches_dir_;
  std::filesystem::path merge_logs_dir_;
  std::filesystem::path checkpoints_dir_;
  // One copy-on-write manager, shared by the linked fork and the deep-copy
  // fallback.
  std::shared_ptr<CowManager> cow_;
  std::shared_ptr<CowManager> copy_fallback_;
};

}  // namespace pellrun::context
