/*
 * Tries out a context branch: the request and route outcome are hashed into a key, the store
 * prefix and branch name are cut from that hash, and a branch is created and aborted in a
 * temporary store. The outcome is a record that can be rendered as JSON. Ownership fixes the
 * order: the manager works inside the store's directory, so it must be closed before that
 * directory is removed. Early returns keep this order too, because the manager lives in a scope
 * nested inside the store's.
 */
#include "orchestrator/context_admission/context_branch_preparation.h"

#include <utility>

#include "context/parallel/manager.h"
#include "core/port_error.h"
#include "json/record.h"
#include "orchestrator/context_admission/ephemeral_context_store.h"
#include "orchestrator/run/canonical_json.h"
#include "orchestrator/run/runtime_routines.h"

namespace pellrun::orchestrator {

namespace {

constexpr std::string_view kContextBranchFailed = "brimsel_context_branch_failed";

// Wraps failures that arrive as plain text, which here are those of the store's create and remove;
// the manager's errors go through context_branch_failed.
SolveError context_branch_text_failed(std::string text) {
  return SolveError::state_policy_rejected(
      core::PortError::with_message(core::PortErrorKind::Internal, std::string(kContextBranchFailed), std::move(text)));
}

// Keeps the order of the texts, since the branch key must tell the path a, b from the path b, a.
// An empty list becomes an empty array.
json::Value text_array(const std::vector<std::string>& texts) {
  json::Array array;
  array.reserve(texts.size());
  for (const std::string& text : texts) array.emplace_back(text);
  return json::Value(std::move(array));
}

}  // namespace

json::Value context_branch_key(const ContextBranchRequest& input) {
  return json::Value(json::Object{
      {"schema_version", json::Value(kContextBranchKeyVersion)},
      {"run_id", json::Value(input.request.effective_run_id())},
      {"trace_id", json::Value(input.request.effective_trace_id())},
      {"request_id", json::Value(input.request.request_id)},
      {"profile_hash", json::Value(input.effective_config_hash)},
      {"route_tree_hash", json::Value(input.route_tree_hash)},
      {"decision_path", text_array(input.artifact.decision_path)},
      {"selected_context_mode", json::Value(json::spelling(input.artifact.selected_context_mode))},
  });
}

// aborted_before_return can be a constant because prepare_context_branch fills this record only
// after abort_branch has succeeded.
json::Value PreparedContextBranch::to_json() const {
  return json::Value(json::Object{
      {"schema_version", json::Value(kPreparedBranchVersion)},
      {"branch_id", json::Value(branch_id)},
      {"branch_key_sha256", json::Value(branch_key_sha256)},
      {"run_id", json::Value(run_id)},
      {"trace_id", json::Value(trace_id)},
      {"profile_hash", json::Value(profile_hash)},
      {"route_tree_hash", json::Value(route_tree_hash)},
      {"selected_context_mode", json::Value(json::spelling(selected_context_mode))},
      {"decision_path", text_array(decision_path)},
      {"cleanup", json::Value(json::Object{
                      {"aborted_before_return", json::Value(true)},
                      {"active_non_main_branches_after_cleanup", json::Value(active_non_main_branches_after_cleanup)},
                      {"ephemeral_root_removed", json::Value(ephemeral_root_removed)},
                  })},
  });
}

std::expected<std::optional<PreparedContextBranch>, SolveError> prepare_context_branch(
    const ContextBranchRequest& input, RequestBudgetLedger& ledger) {
  if (!input.artifact.context_engineering_enabled) return std::nullopt;
  // Comes before any file-system work, so a refusal leaves nothing to clean up. A later failure in
  // this function does not hand the node back.
  if (auto admitted = ledger.admit_node(); !admitted) return std::unexpected(std::move(admitted).error());

  const std::string key_hash = canonical_json_sha256(context_branch_key(input));
  auto store = EphemeralContextStore::create(input.temporary_directory, key_hash.substr(0, kStorePrefixHashDigits));
  if (!store) return std::unexpected(context_branch_text_failed(std::move(store).error()));

  const std::string branch_name = std::string(kContextBranchPrefix) + key_hash.substr(0, kBranchNameHashDigits);
  std::string branch_id;
  std::uint64_t active_non_main = 0;
  {
    context::ParallelContextConfig config;
    config.storage_root = store->root();
    config.cleanup_on_abort = true;
    auto manager = context::ParallelContextManager::open(std::move(config));
    if (!manager) return std::unexpected(context_branch_failed(manager.error()));
    auto created = manager->create_branch(branch_name, kContextBranchParent);
    if (!created) return std::unexpected(context_branch_failed(created.error()));
    // The abort takes the id the manager assigned, not branch_name. The string is declared outside
    // the block so that it outlives the manager.
    branch_id = (*created)->branch_id;
    if (auto aborted = manager->abort_branch(branch_id); !aborted) {
      return std::unexpected(context_branch_failed(aborted.error()));
    }
    active_non_main = count_non_main_branches(manager->active_branches(), 0);
  }  // the store is closed here, before its directory goes

  // Called explicitly because the destructor discards the error of its own removal. If this call
  // fails, the destructor tries once more.
  if (auto removed = store->remove(); !removed) {
    return std::unexpected(context_branch_text_failed(std::move(removed).error()));
  }
  // The views in the input are copied into strings, so the record does not depend on the caller's
  // buffers. exists() can still look after remove(), which closes the lock but keeps the parent's
  // descriptor.
  return PreparedContextBranch{
      .branch_id = std::move(branch_id),
      .branch_key_sha256 = key_hash,
      .run_id = input.request.effective_run_id(),
      .trace_id = input.request.effective_trace_id(),
      .profile_hash = std::string(input.effective_config_hash),
      .route_tree_hash = std::string(input.route_tree_hash),
      .selected_context_mode = input.artifact.selected_context_mode,
      .decision_path = input.artifact.decision_path,
      .active_non_main_branches_after_cleanup = active_non_main,
      .ephemeral_root_removed = !store->exists(),
  };
}

}  // namespace pellrun::orchestrator
