// The context graph: main and current branch ids, fork records, merge
// history and the branch map, with its document "graph.json" (two-space
// pretty JSON without the branch records, which live in each branch's own
// "branch.json"). The graph owns its branches; it is not synchronised.
#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "context/error.h"
#include "context/merge_record.h"
#include "context/parallel/branch.h"
#include "core/utc_time.h"

namespace pellrun::context {

inline constexpr std::string_view kGraphFileName = "graph.json";

struct BranchPoint {
  std::string branch_point_id;  // "bp_<new branch id>_<unix seconds>"
  std::string source_branch;
  std::string new_branch;
  core::UtcTime fork_time{};
  std::string inherited_hash;
  friend bool operator==(const BranchPoint&, const BranchPoint&) = default;
  static const json::RecordDesc& json_record();
};

class ContextGraph {
 public:
  using BranchMap = std::map<std::string, ContextBranch, std::less<>>;

  // A fresh graph: current and main branch `main_branch_id`, both times from
  // one clock reading, no branches, records or history. Not tied to a
  // directory until load_or_create.
  static ContextGraph make(std::string main_branch_id);

  // Creates the graph and branches directories, then reads "graph.json"
  // (followed by load_branches) or starts a fresh graph for "main" when the
  // file is absent. Errors: Io, Serialization.
  static std::expected<ContextGraph, ContextError> load_or_create(std::filesystem::path graph_dir,
                                                                  std::filesystem::path branches_dir);

  // Rebuilds the branch map from the branch directories: every directory
  // holding a "branch.json" is loaded and stored under its branch_id; one
  // that fails to load is skipped with a warning. Symbolic links are not
  // followed, and names starting with '.' (which no branch id has: staging
  // and removal directories) are skipped. Error: Io when the directory
  // cannot be listed.
  std::expected<void, ContextError> load_branches();

  // Fills the layers of a branch still being built (its directory is the
  // staging directory); an error abandons the creation and is returned.
  using BranchFiller = std::function<std::expected<void, ContextError>(const ContextBranch& staged)>;

  // Creates a branch (checks in order: parent exists, id is free, no
  // parent cycle; an id that cannot name a directory safely is refused
  // first with OperationFailed, a graph without a branches directory (one
  // made in memory) with InvalidState). The branch is built whole in a staging
  // directory (BranchStaging): layers, hash chain (new for a root branch,
  // the parent's copied for a fork), what `fill` puts into the layers, and
  // "branch.json" last; it is then published by one rename, the fork is
  // recorded and the graph saved. A failure before the rename leaves no
  // trace of the branch; one after it (the graph's save) leaves the whole
  // branch, which the next open finds. An existing directory of the branch
  // id is never replaced (BranchAlreadyExists). The pointer stays valid
  // until the map changes.
  std::expected<const ContextBranch*, ContextError> create_branch(const std::string& branch_id,
                                                                  const std::string& name,
                                                                  const std::string& parent,
                                                                  const BranchMetadata* metadata,
                                                                  const BranchFiller& fill = {});

  bool would_create_cycle(std::string_view branch_id, std::string_view parent) const;
  void add_branch(ContextBranch branch);
  void add_branch_point(BranchPoint point);

  // Writes "graph.json" in the graph directory (atomic replace). Errors:
  // Serialization (nothing touched), Io.
  std::expected<void, ContextError> save() const;

  const ContextBranch* get_branch(std::string_view id) const;
  ContextBranch* get_branch_mut(std::string_view id);

  // The document text; a merge record with a non-UTF-8 path fails it.
  std::expected<std::string, ContextError> to_json() const;
  // Reads a document (a member named twice is refused; "branch_ids" and
  // other unknown members are skipped); any failure is Serialization
  // carrying the reader's positioned message. The graph has no directories.
  static std::expected<ContextGraph, ContextError> from_json(std::string_view text);

  const BranchMap& branches() const noexcept { return branches_; }
  const std::string& current_branch() const noexcept { return current_branch_; }
  const std::string& main_branch() const noexcept { return main_branch_; }
  const std::vector<MergeRecord>& merge_history() const noexcept { return merge_history_; }
  const std::vector<BranchPoint>& branch_points() const noexcept { return branch_points_; }
  core::UtcTime created_at() const noexcept { return created_at_; }
  core::UtcTime updated_at() const noexcept { return updated_at_; }
  const std::filesystem::path& graph_dir() const noexcept { return graph_dir_; }
  const std::filesystem::path& branches_dir() const noexcept { return branches_dir_; }

  // For documents built by hand (tests, migrations).
  std::vector<MergeRecord>& mutable_merge_history() noexcept { return merge_history_; }

  // The document's table: "branches" is read (when present) but never
  // written, "branch_ids" written from the branch map but never read.
  static const json::RecordDesc& json_record();

 private:
  BranchMap branches_;
  std::string current_branch_;
  std::string main_branch_;
  std::vector<MergeRecord> merge_history_;
  std::vector<BranchPoint> branch_points_;
  core::UtcTime created_at_{};
  core::UtcTime updated_at_{};
  std::filesystem::path graph_dir_;
  std::filesystem::path branches_dir_;
};

}  // namespace pellrun::context
