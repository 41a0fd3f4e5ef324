// Context branch preparation: when the context admission sidecar has
// admitted a mode that enables context engineering, prove that a context
// branch for this solve can be set up. A stable branch key is derived from
// the solve's identity and the route outcome; a throwaway context store is
// opened in a fresh private directory (EphemeralContextStore); a branch
// "context-{12 hex digits of the key hash}" is created from "main", aborted
// again, and the store is removed. The solve itself never reads or writes
// the branch; the record of what was done is the only result.
//
// Runs synchronously on the solve thread. Nothing of the store outlives the
// call, on success or on failure (a failed step removes the store as well);
// a store left by a process killed during the call is removed by the next
// preparation of any solve of the same user.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "contracts/context_admission.h"
#include "json/value.h"
#include "orchestrator/run/request_budget_ledger.h"
#include "orchestrator/run/solve_error.h"
#include "orchestrator/run/solve_request.h"

namespace pellrun::orchestrator {

inline constexpr std::string_view kContextBranchKeyVersion = "brimsel-context-branch-key-v1";
inline constexpr std::string_view kPreparedBranchVersion = "brimsel-context-branch-artifact-v1";
inline constexpr std::string_view kContextBranchPrefix = "context-";
inline constexpr std::string_view kContextBranchParent = "main";
// Hex digits of the key hash in the branch name and in the store's prefix.
inline constexpr std::size_t kBranchNameHashDigits = 12;
inline constexpr std::size_t kStorePrefixHashDigits = 16;

// What the preparation works from.
struct ContextBranchRequest {
  const SolveRequest& request;
  std::string_view effective_config_hash;
  std::string_view route_tree_hash;
  const contracts::ContextAdmissionArtifactV1& artifact;
  // The directory below which the private store parent lives
  // (system_temporary_directory() in a solve).
  const std::filesystem::path& temporary_directory;
};

// The branch key: {schema_version, run_id, trace_id, request_id,
// profile_hash, route_tree_hash, decision_path, selected_context_mode},
// with the run and trace ids falling back to the request id.
json::Value context_branch_key(const ContextBranchRequest& input);

// What a preparation did.
struct PreparedContextBranch {
  std::string branch_id;  // as the store returned it: "context-{12 hex}_{8 hex}"
  std::string branch_key_sha256;
  std::string run_id;
  std::string trace_id;
  std::string profile_hash;
  std::string route_tree_hash;
  contracts::ContextMode selected_context_mode = contracts::ContextMode::ShortPath;
  std::vector<std::string> decision_path;
  std::uint64_t active_non_main_branches_after_cleanup = 0;
  bool ephemeral_root_removed = false;

  // {schema_version "brimsel-context-branch-artifact-v1", branch_id,
  // branch_key_sha256, run_id, trace_id, profile_hash, route_tree_hash,
  // selected_context_mode, decision_path, cleanup {aborted_before_return
  // (always true), active_non_main_branches_after_cleanup,
  // ephemeral_root_removed}}.
  json::Value to_json() const;
};

// Nothing when the artifact does not enable context engineering (no budget
// use, no file-system access). Otherwise, in order: one graph node admitted
// on the ledger (its refusal, Cancelled or BudgetExhausted, is returned);
// the key and its hash; the private store created; the context store opened
// there with branch removal on abort; the branch created from "main" and
// aborted; the active non-"main" branches counted; the store closed and
// removed. Store and file-system failures are StatePolicyRejected with
// Internal "brimsel_context_branch_failed" and the store's or the operating
// system's text (or the reason the store's parent was refused).
std::expected<std::optional<PreparedContextBranch>, SolveError> prepare_context_branch(
    const ContextBranchRequest& input, RequestBudgetLedger& ledger);

}  // namespace pellrun::orchestrator
