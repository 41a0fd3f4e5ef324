/*
 * Keeps the graph of context branches in memory and on disk: one graph document for the state
 * shared by the whole graph, and a directory with its own branch file for each branch. Loading
 * reads the document first, then scans the branches directory, and a record found there replaces
 * one of the same id from the document. Creating a branch runs the other way: its directory is
 * built in staging and published, then the map and the branch points are updated, and the graph
 * document is written last. Adding a branch or a branch point directly changes memory until a
 * save.
 */
#include "context/parallel/graph.h"

#include <set>

#include <fmt/format.h>

#include "context/document_codecs.h"
#include "context/file_io.h"
#include "context/hash_chain.h"
#include "context/log.h"
#include "context/parallel/branch_staging.h"
#include "context/path_text.h"
#include "json/utf8.h"

namespace pellrun::context {
namespace fs = std::filesystem;
namespace {

// Ids come out in the map's iteration order. This is the encoder behind the derived "branch_ids"
// field.
std::vector<std::string> branch_ids(const ContextGraph::BranchMap& branches) {
  std::vector<std::string> ids;
  ids.reserve(branches.size());
  for (const auto& [id, _] : branches) ids.push_back(id);
  return ids;
}

// Rounds down, not toward zero: half a second before the epoch gives -1, where a plain duration
// cast would give 0.
std::int64_t unix_seconds(core::UtcTime t) {
  return std::chrono::floor<std::chrono::seconds>(t).time_since_epoch().count();
}

}  // namespace

// The result has no directories and no branch records, not even one for the main branch;
// load_or_create fills in the directories.
ContextGraph ContextGraph::make(std::string main_branch_id) {
  ContextGraph g;
  // Copied before the next line moves the string away.
  g.current_branch_ = main_branch_id;
  g.main_branch_ = std::move(main_branch_id);
  g.created_at_ = core::utc_now();
  g.updated_at_ = g.created_at_;
  return g;
}

// Without a graph document the result is a fresh graph whose main branch id is "main", and no
// document is written until something saves it.
std::expected<ContextGraph, ContextError> ContextGraph::load_or_create(fs::path graph_dir, fs::path branches_dir) {
  for (const fs::path* dir : {&graph_dir, &branches_dir}) {
    if (auto made = make_dirs(*dir); !made) return std::unexpected(ContextError::io(made.error()));
  }
  const fs::path file = graph_dir / kGraphFileName;
  if (!path_exists(file)) {
    ContextGraph g = make("main");
    g.graph_dir_ = std::move(graph_dir);
    g.branches_dir_ = std::move(branches_dir);
    return g;
  }
  auto text = read_file(file);
  if (!text) return std::unexpected(ContextError::io(text.error()));
  // Checked ahead of the parser so that bad bytes are reported as an I/O error, not as a
  // serialization error.
  if (!json::is_valid_utf8(*text)) return std::unexpected(ContextError::io_text("stream did not contain valid UTF-8"));
  auto g = from_json(*text);
  if (!g) return std::unexpected(std::move(g.error()));
  // The document does not hold the directories. They must be set before load_branches, which would
  // take an empty path for "no branches" and succeed without loading any.
  g->graph_dir_ = std::move(graph_dir);
  g->branches_dir_ = std::move(branches_dir);
  if (auto loaded = g->load_branches(); !loaded) return std::unexpected(std::move(loaded.error()));
  return std::move(*g);
}

// A branch file that fails to load is logged and skipped, so one damaged branch does not block the
// others; an error in listing the directory fails the whole load.
std::expected<void, ContextError> ContextGraph::load_branches() {
  std::error_code ec;
  if (!fs::is_directory(branches_dir_, ec)) return {};
  fs::directory_iterator it(branches_dir_, ec);
  if (ec) return std::unexpected(ContextError::io(ec));
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) return std::unexpected(ContextError::io(ec));
    // Only real directories: a link in the branches directory is never
    // followed, so a store cannot be made to read outside itself.
    const fs::file_status st = it->symlink_status(ec);
    if (ec) return std::unexpected(ContextError::io(ec));
    if (!fs::is_directory(st) || it->path().filename().native().starts_with('.')) continue;
    const fs::path file = it->path() / kBranchFileName;
    if (!path_exists(file)) continue;
    auto branch = ContextBranch::load(file);
    if (!branch) {
      log::line(log::Level::Warn, log::kGraphTarget, "Failed to load branch from {}: {}", quoted_path(file),
                branch.error().text());
      continue;
    }
    // The key is the id stored in the file, not the directory name. If two directories hold the
    // same id, the one visited last wins, and the visiting order is unspecified.
    std::string id = branch->branch_id;
    branches_.insert_or_assign(std::move(id), std::move(*branch));
  }
  // A failed increment turns the iterator into the end iterator, which ends the loop before its
  // own check can run; the error is caught here.
  if (ec) return std::unexpected(ContextError::io(ec));
  return {};
}

// Walks from the proposed parent up through the recorded parents. With b under a and a under main,
// giving main the parent b visits b, a, main and returns true; a new id c under b reaches main,
// whose parent is empty, and returns false.
bool ContextGraph::would_create_cycle(std::string_view branch_id, std::string_view parent) const {
  if (parent.empty()) return false;
  if (parent == branch_id) return true;
  std::set<std::string, std::less<>> visited;
  std::string current(parent);
  for (;;) {
    // The visited set ends the walk when the records already contain a loop, which also counts as
    // a cycle.
    if (!visited.insert(current).second || current == branch_id) return true;
    auto it = branches_.find(current);
    if (it == branches_.end() || it->second.parent_branch.empty()) return false;
    current = it->second.parent_branch;
  }
}

// Replaces a record of the same id.
void ContextGraph::add_branch(ContextBranch branch) {
  std::string id = branch.branch_id;
  branches_.insert_or_assign(std::move(id), std::move(branch));
  updated_at_ = core::utc_now();
}

void ContextGraph::add_branch_point(BranchPoint point) {
  branch_points_.push_back(std::move(point));
  updated_at_ = core::utc_now();
}

// The two directory members are not fields here, so a decoded graph comes without them.
const json::RecordDesc& ContextGraph::json_record() {
  using R = ContextGraph;
  using BranchesCodec = json::MapOf<json::Codec<ContextBranch>, BranchMap>;
  using BranchIdsCodec = json::Encoded<BranchMap, json::ListOf<json::StringCodec>, &branch_ids>;
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("ContextGraph", json::Open, {
        json::field<&R::branches_, BranchesCodec>("branches").optional().read_only(),
        json::field<&R::current_branch_>("current_branch"),
        json::field<&R::main_branch_>("main_branch"),
        json::field<&R::merge_history_>("merge_history").optional(),
        json::field<&R::branch_points_>("branch_points").optional(),
        json::field<&R::created_at_, detail::TimeCodec>("created_at"),
        json::field<&R::updated_at_, detail::TimeCodec>("updated_at"),
        json::derived<&R::branches_, BranchIdsCodec>("branch_ids"),
    }).array_form(json::ArrayForm::TrailingDefaults);
  });
  return desc;
}

const json::RecordDesc& BranchPoint::json_record() {
  using R = BranchPoint;
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("BranchPoint", json::Open, {
        json::field<&R::branch_point_id>("branch_point_id"),
        json::field<&R::source_branch>("source_branch"),
        json::field<&R::new_branch>("new_branch"),
        json::field<&R::fork_time, detail::TimeCodec>("fork_time"),
        json::field<&R::inherited_hash>("inherited_hash"),
    }).array_form(json::ArrayForm::TrailingDefaults);
  });
  return desc;
}

const ContextBranch* ContextGraph::get_branch(std::string_view id) const {
  auto it = branches_.find(id);
  return it == branches_.end() ? nullptr : &it->second;
}

// Changes made through the pointer neither touch updated_at_ nor reach the disk, and branch_id
// must stay equal to the map key.
ContextBranch* ContextGraph::get_branch_mut(std::string_view id) {
  auto it = branches_.find(id);
  return it == branches_.end() ? nullptr : &it->second;
}

// An empty parent makes a root branch. The returned pointer refers to the record held by this
// graph.
std::expected<const ContextBranch*, ContextError> ContextGraph::create_branch(const std::string& branch_id,
                                                                              const std::string& name,
                                                                              const std::string& parent,
                                                                              const BranchMetadata* metadata,
                                                                              const BranchFiller& fill) {
  if (!is_safe_branch_id(branch_id)) {
    return std::unexpected(ContextError::operation_failed(
        fmt::format("invalid branch id {}: it cannot name a branch directory", quoted_text(branch_id))));
  }
  // A graph made in memory (make, from_json) has no directory to build in.
  if (branches_dir_.empty()) return std::unexpected(ContextError::invalid_state("the graph has no branches directory"));
  if (!parent.empty() && !branches_.contains(parent)) return std::unexpected(ContextError::parent_not_found(parent));
  if (branches_.contains(branch_id)) return std::unexpected(ContextError::branch_already_exists(branch_id));
  // Still reachable although branch_id is not in the map: if x names a parent y that was not
  // loaded, creating y under x would close the loop x, y, x.
  if (would_create_cycle(branch_id, parent)) {
    return std::unexpected(ContextError::operation_failed(
        fmt::format("creating branch '{}' with parent '{}' would create a parent cycle", branch_id, parent)));
  }

  // Built whole out of sight, then published by one rename.
  auto staging = BranchStaging::begin(branches_dir_, branch_id);
  if (!staging) return std::unexpected(ContextError::io(staging.error()));
  auto created = ContextBranch::create(branch_id, name, parent, staging->dir());
  if (!created) return std::unexpected(std::move(created.error()));
  ContextBranch branch = std::move(*created);
  if (metadata) branch.metadata = *metadata;

  // A root branch starts a hash chain of its own; a child starts from a copy of its parent's.
  if (parent.empty()) {
    auto store = HashChainStore::open(branch.branch_dir);
    if (!store) return std::unexpected(ContextError::internal(store.error()));
    auto head = store->load_or_create(branch_id, branch.hash_chain_path);
    if (!head) return std::unexpected(ContextError::internal(head.error()));
    branch.head_hash = std::move(*head);
  } else {
    const ContextBranch& from = branches_.find(parent)->second;
    // A record known only from the graph document has no directory.
    if (!from.branch_dir.empty() && path_exists(from.hash_chain_path)) {
      // Made durable with the whole staged tree when it is published.
      if (auto copied = copy_file_replacing(from.hash_chain_path, branch.hash_chain_path, Durability::Deferred);
          !copied) {
        return std::unexpected(ContextError::io(copied.error()));
      }
      // Taken over only together with the chain file, so that the head and the copied chain agree.
      branch.head_hash = from.head_hash;
    }
  }

  // Runs before the save and the publish, so a failure here leaves no published branch.
  if (fill) {
    if (auto filled = fill(branch); !filled) return std::unexpected(std::move(filled.error()));
  }
  if (auto saved = branch.save(Durability::Deferred); !saved) return std::unexpected(std::move(saved.error()));
  if (auto published = staging->publish(); !published) {
    const std::error_code ec = published.error();
    // The map check above can pass while the directory exists, for instance when its branch file
    // failed to load.
    if (ec == std::errc::file_exists || ec == std::errc::directory_not_empty) {
      return std::unexpected(ContextError::branch_already_exists(branch_id));
    }
    return std::unexpected(ContextError::io(ec));
  }
  // The rename has moved the directory, so the record must stop naming the staging path before it
  // enters the map.
  branch.set_branch_dir(staging->final_dir());

  if (!parent.empty()) {
    // One clock reading serves both the id and fork_time: forking "dev" at 1000.9 s gives
    // "bp_dev_1000".
    const core::UtcTime now = core::utc_now();
    add_branch_point(BranchPoint{
        .branch_point_id = fmt::format("bp_{}_{}", branch_id, unix_seconds(now)),
        .source_branch = parent,
        .new_branch = branch_id,
        .fork_time = now,
        .inherited_hash = branch.head_hash,
    });
  }
  add_branch(std::move(branch));
  // Saved after the publish, so the document does not record a fork whose directory never
  // appeared.
  if (auto saved = save(); !saved) return std::unexpected(std::move(saved.error()));
  return get_branch(branch_id);
}

// One merge record that fails the path check refuses the whole document, and save then leaves the
// existing file untouched.
std::expected<std::string, ContextError> ContextGraph::to_json() const {
  for (const MergeRecord& r : merge_history_) {
    if (auto checked = check_merge_record_paths(r); !checked) {
      return std::unexpected(ContextError::serialization(std::move(checked.error())));
    }
  }
  return json::to_pretty_text(*this);
}

std::expected<void, ContextError> ContextGraph::save() const {
  auto text = to_json();
  if (!text) return std::unexpected(std::move(text.error()));
  if (auto written = replace_file(graph_dir_ / kGraphFileName, *text); !written) {
    return std::unexpected(ContextError::io(written.error()));
  }
  return {};
}

std::expected<ContextGraph, ContextError> ContextGraph::from_json(std::string_view text) {
  auto g = detail::read_document<ContextGraph>(text);
  if (!g) return std::unexpected(ContextError::serialization(std::move(g.error())));
  return std::move(*g);
}

}  // namespace pellrun::context
