/*
 * Opens a branch store on disk, bootstraps its main branch, and creates, aborts and lists
 * branches. open makes and sweeps the directories, loads the graph and adds main if absent before
 * it constructs a manager, so the other methods start from a loaded graph. create_branch passes
 * the graph a callback that forks the parent's layers into the staged branch, then gives the
 * copy-on-write manager the published path. abort_branch changes entries of that same graph, which
 * active_branches filters by state.
 */
#include "context/parallel/manager.h"

#include <array>
#include <chrono>

#include <fmt/format.h>

#include "context/file_io.h"
#include "context/hash_chain.h"
#include "context/log.h"
#include "context/parallel/branch_staging.h"
#include "context/path_text.h"
#include "context/uuid.h"

namespace pellrun::context {
namespace fs = std::filesystem;
namespace {

using log::kManagerTarget;
using log::Level;

// Serves as name, id and directory name of the first branch. create_branch also compares parents
// with it, because a child of main gets no forked layers.
constexpr std::string_view kMainBranch = "main";
// The id suffix: this many characters of a fresh UUID's text.
constexpr std::size_t kIdSuffixLength = 8;
// The transient layer is not listed, so a fork carries nothing over from the parent's transient
// layer.
constexpr std::array<std::string_view, 2> kForkedLayers = {kShortTermLayer, kLongTermLayer};

}  // namespace

std::expected<BranchMergeDirs, ErrorChain> BranchMergeDirs::make(fs::path branches_dir, fs::path merge_log_dir) {
  if (auto made = make_dirs(branches_dir); !made) {
    return std::unexpected(ErrorChain::from_io(made.error())
                               .context(fmt::format("Failed to create branches directory: {}", quoted_path(branches_dir))));
  }
  if (auto made = make_dirs(merge_log_dir); !made) {
    return std::unexpected(ErrorChain::from_io(made.error())
                               .context(fmt::format("Failed to create merge logs directory: {}",
                                                    quoted_path(merge_log_dir))));
  }
  return BranchMergeDirs{std::move(branches_dir), std::move(merge_log_dir)};
}

// Members initialise in declaration order, config_ first, so the directories are built from
// config_.storage_root and not from the moved-from parameter. cow_ must also stay declared before
// copy_fallback_: the pointer is copied into the first and then moved into the second, and the
// reverse order would leave cow_ null.
ParallelContextManager::ParallelContextManager(ParallelContextConfig config, ContextGraph graph,
                                               BranchMergeDirs merge_dirs, std::shared_ptr<CowManager> cow)
    : config_(std::move(config)),
      graph_(std::move(graph)),
      merge_dirs_(std::move(merge_dirs)),
      branches_dir_(config_.storage_root / "branches"),
      merge_logs_dir_(config_.storage_root / "merge_logs"),
      checkpoints_dir_(config_.storage_root / "checkpoints"),
      cow_(cow),
      copy_fallback_(std::move(cow)) {}

std::expected<ParallelContextManager, ContextError> ParallelContextManager::open(ParallelContextConfig config) {
  {
    std::error_code ec;
    fs::path absolute = fs::absolute(config.storage_root, ec);
    if (ec) return std::unexpected(ContextError::io(ec));
    // Written back into config so that the constructor derives the same directories as this
    // function. With the working directory /work, the default ".context" becomes /work/.context.
    config.storage_root = absolute.lexically_normal();
  }
  const fs::path& root = config.storage_root;
  const fs::path branches = root / "branches";
  const fs::path merge_logs = root / "merge_logs";
  const fs::path checkpoints = root / "checkpoints";
  const fs::path graph_dir = root / "graph";

  const std::pair<const fs::path*, std::string_view> dirs[] = {
      {&branches, "branches"}, {&merge_logs, "merge logs"}, {&checkpoints, "checkpoints"}, {&graph_dir, "graph"}};
  for (const auto& [dir, what] : dirs) {
    if (auto made = make_dirs(*dir); !made) {
      return std::unexpected(ContextError::operation_failed(
          fmt::format("Failed to create {} directory: {}: {}", what, quoted_path(*dir), io_error_text(made.error()))));
    }
  }

  // What creations, removals and document writes cut short by a crash left.
  auto swept = sweep_interrupted_branches(branches);
  if (!swept) return std::unexpected(ContextError::io(swept.error()));
  // Both sweeps list a directory, so they follow the loop that creates them, and they precede
  // load_or_create so that it reads the store without the leftovers.
  if (auto removed = remove_abandoned_temp_files(graph_dir); !removed) {
    return std::unexpected(ContextError::io(removed.error()));
  }

  auto graph = ContextGraph::load_or_create(graph_dir, branches);
  if (!graph) return std::unexpected(std::move(graph.error()));

  if (!graph->get_branch(kMainBranch)) {
    // Built in place (an existing main directory keeps what it holds), its
    // document written last: until then the next open bootstraps it again.
    auto main = ContextBranch::create(std::string(kMainBranch), std::string(kMainBranch), "", branches / kMainBranch);
    if (!main) return std::unexpected(std::move(main.error()));
    if (auto removed = remove_abandoned_temp_files(main->branch_dir); !removed) {
      return std::unexpected(ContextError::io(removed.error()));
    }
    auto store = HashChainStore::open(main->branch_dir);
    if (!store) return std::unexpected(ContextError::internal(store.error()));
    auto head = store->load_or_create(std::string(kMainBranch), main->hash_chain_path);
    if (!head) return std::unexpected(ContextError::internal(head.error()));
    main->head_hash = std::move(*head);
    // The tree and then its parent directory are synced before branch.json is written. That
    // document marks the branch as whole, so it must not reach the disk ahead of the layers and
    // chain it stands for.
    if (auto synced = sync_tree(main->branch_dir); !synced) return std::unexpected(ContextError::io(synced.error()));
    if (auto synced = sync_dir(branches); !synced) return std::unexpected(ContextError::io(synced.error()));
    if (auto saved = main->save(); !saved) return std::unexpected(std::move(saved.error()));
    graph->add_branch(std::move(*main));
    if (auto saved = graph->save(); !saved) return std::unexpected(std::move(saved.error()));
  }

  auto merge_dirs = BranchMergeDirs::make(branches, merge_logs);
  if (!merge_dirs) return std::unexpected(ContextError::internal(merge_dirs.error()));

  // One instance serves both the linked fork and the deep copy, so a single rename_recorded call
  // covers a branch filled either way.
  auto cow = std::make_shared<CowManager>(CowSettings{.size_setting = 8192, .use_symlinks = true, .second_flag = true});
  return ParallelContextManager(std::move(config), std::move(*graph), std::move(*merge_dirs), std::move(cow));
}

std::expected<const ContextBranch*, ContextError> ParallelContextManager::create_branch(std::string_view name,
                                                                                       std::string_view parent) {
  if (auto ok = check_branch_name(name); !ok) return std::unexpected(ContextError::operation_failed(ok.error()));
  // "main" keeps its fixed id, which open has already taken, so the graph refuses a second one.
  // Another name gets a suffix, for example "draft" becomes "draft_3f2a9c1e", which lets the same
  // name be used for several branches.
  const std::string branch_id =
      name == kMainBranch ? std::string(kMainBranch)
                          : fmt::format("{}_{}", name, Uuid::new_v4().to_string().substr(0, kIdSuffixLength));
  const std::string parent_id(parent);
  log::line(Level::Info, kManagerTarget, "Creating branch {} from {}", branch_id, parent_id);

  BranchMetadata metadata;
  metadata.created_by = "user";
  metadata.ttl_hours = config_.default_ttl_hours;
  metadata.auto_merge = false;
  metadata.merge_strategy = config_.default_merge_strategy;

  // The parent's layers are forked into the branch while it is still being
  // built, so it is published with them or not at all.
  fs::path staged_dir;
  // Runs inside graph_.create_branch, before publication. A root branch, a child of main or a
  // parent without a directory succeeds with nothing forked and leaves staged_dir empty, which the
  // rename step below tests. An error returned here makes the graph abandon the creation.
  auto fill = [&](const ContextBranch& staged) -> std::expected<void, ContextError> {
    const ContextBranch* from = parent_id.empty() ? nullptr : graph_.get_branch(parent_id);
    if (!from || parent_id == kMainBranch || from->branch_dir.empty()) return {};
    staged_dir = staged.branch_dir;
    return fork_parent_layers(*from, staged, branch_id);
  };
  auto created = graph_.create_branch(branch_id, std::string(name), parent_id, &metadata, fill);
  if (!created) return std::unexpected(std::move(created.error()));
  // The fork ran against the staging directory, which publishing has since renamed. Without this
  // call the copy-on-write manager would keep referring to a path that no longer exists.
  if (!staged_dir.empty()) cow_->rename_recorded(staged_dir, (*created)->branch_dir);
  log::line(Level::Info, kManagerTarget, "Branch {} created successfully", branch_id);

  const ContextBranch* stored = graph_.get_branch(branch_id);
  if (!stored) {
    return std::unexpected(ContextError::operation_failed(
        fmt::format("Branch creation inconsistency: branch '{}' was created but cannot be retrieved", branch_id)));
  }
  return stored;
}

// Tries one linked fork for all the forked layers; if that fails, its error is only logged and the
// layers are deep-copied. create_branch passes the staged branch as `to`, so an error from here
// leaves nothing published.
std::expected<void, ContextError> ParallelContextManager::fork_parent_layers(const ContextBranch& from,
                                                                           const ContextBranch& to,
                                                                           const std::string& branch_id) {
  const fs::path& source_dir = from.branch_dir;
  const fs::path& target_dir = to.branch_dir;
  auto forked = cow_->fork_layers(source_dir, target_dir, kForkedLayers);
  if (forked) {
    log::line(Level::Info, kManagerTarget, "COW fork completed in {}ms, {} symlinks created", forked->duration_ms,
              forked->symlinks_created);
    return {};
  }
  log::line(Level::Warn, kManagerTarget, "COW fork failed for branch {} from {}: {}. Falling back to deep copy.",
            branch_id, from.branch_id, forked.error().text());
  std::uint64_t copied = 0;
  // Starts at the first layer, however far the linked fork had got, and stops at the first copy
  // that fails. File counts add up over the layers, so 3 and 5 are logged as 8.
  for (std::string_view layer : kForkedLayers) {
    auto n = copy_fallback_->fork_with_copy(source_dir, target_dir, layer);
    if (!n) {
      return std::unexpected(ContextError::operation_failed(
          fmt::format("COW fallback deep copy failed for layer '{}' ({} -> {}): {}", layer, plain_path(source_dir),
                      plain_path(target_dir), n.error().text())));
    }
    copied += *n;
  }
  log::line(Level::Info, kManagerTarget, "Fallback deep copy completed for branch {} ({} files copied)", branch_id,
            copied);
  return {};
}

// The entry stays in the graph's map even when its directory is removed; the Abandoned state is
// what keeps it out of active_branches. An unknown id skips the whole block.
std::expected<void, ContextError> ParallelContextManager::abort_branch(std::string_view branch_id) {
  log::line(Level::Info, kManagerTarget, "Aborting branch {}", branch_id);
  if (branch_id == kMainBranch) {
    return std::unexpected(ContextError::invalid_state_transition("Cannot abort main branch", "main"));
  }
  ContextBranch* branch = graph_.get_branch_mut(branch_id);
  if (branch) {
    branch->state = ContextBranchState::Abandoned;
    // Saved before the removal, so a crash between the two leaves a branch already marked
    // abandoned on disk.
    if (auto saved = branch->save(); !saved) return std::unexpected(std::move(saved.error()));
    if (config_.cleanup_on_abort && !branch->branch_dir.empty() && path_exists(branch->branch_dir)) {
      // Gone in one rename, then emptied; links go, never what they point to.
      if (auto removed = remove_branch_dir(branch->branch_dir); !removed) {
        return std::unexpected(ContextError::operation_failed(fmt::format("Failed to remove branch directory: {}: {}",
                                                                          quoted_path(branch->branch_dir),
                                                                          io_error_text(removed.error()))));
      }
    }
  }
  log::line(Level::Info, kManagerTarget, "Branch {} aborted successfully", branch_id);
  return {};
}

// Returns pointers into the graph's map, not copies, so a branch aborted later shows its new state
// through a pointer still held.
std::vector<const ContextBranch*> ParallelContextManager::active_branches() const {
  std::vector<const ContextBranch*> out;
  for (const auto& [id, branch] : graph_.branches()) {
    if (branch.state == ContextBranchState::Active) out.push_back(&branch);
  }
  return out;
}

}  // namespace pellrun::context
