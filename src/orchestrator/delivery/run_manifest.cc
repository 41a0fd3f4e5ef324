/*
 * Condenses a finished run into a manifest record: identifiers, budgets, two JSON blocks and a set
 * of digests. build_run_manifest drives the work, filling the plain fields itself and calling the
 * two block builders, which each read the run result and share no state. The larger run parts,
 * such as the executable graph and the blueprint, enter only as SHA-256 digests of their canonical
 * JSON. The routing value comes from one helper, so the readable block and the hashed profile
 * agree on it.
 */
#include "orchestrator/delivery/run_manifest.h"

#include <algorithm>
#include <utility>

#include "json/helpers.h"
#include "json/record.h"
#include "orchestrator/delivery/runtime_evidence.h"
#include "orchestrator/run/canonical_json.h"

namespace pellrun::orchestrator {

namespace {

// The names this runtime is published under in every manifest.
constexpr std::string_view kRuntimeName = "solve-runtime-v1";
constexpr std::string_view kRuntimeCrate = "pellrun-brimsel-orchestrator";
constexpr std::string_view kRuntimeVersion = "0.1.0";
constexpr std::string_view kRuntimeScheduler = "brimsel-canonical";
constexpr std::string_view kVerifierPortContract = "verifier-port-v1";
// Both adapter labels are fixed text written into each effective configuration, even for a run
// without verification records, so they do not show which adapter ran.
constexpr std::string_view kLayeredAdapter = "layered-verifier@0.1.0";
constexpr std::string_view kHalvexS1Adapter = "halvex-s1-verifier-adapter@0.1.0";
constexpr std::string_view kStrategyPatchSchema = "strategy-feedback-patch-v1";
constexpr std::string_view kOscillationGuard = "candidate-feedback-fingerprint-v1";

json::Value text(std::string_view s) { return json::Value(std::string(s)); }

// Elements of an initializer list are const, so each value is copied into the object, even one the
// caller moved into the list. If a name is repeated, the last value wins.
json::Value object_of(std::initializer_list<std::pair<std::string_view, json::Value>> members) {
  json::Object object;
  for (const auto& [name, value] : members) object.insert_or_assign(std::string(name), value);
  return json::Value(std::move(object));
}

// Without a decision the result is an explicit null, so the member stays present in both the
// configuration block and the hashed profile. Omitting it would change the digest.
json::Value portfolio_routing_value(const ExecutionStrategy& strategy) {
  return strategy.router_decision ? json::to_value(*strategy.router_decision) : json::Value(nullptr);
}

// Keeps the patches in run order, which the digest taken over them depends on. A run without
// patches gives an empty array, not null.
json::Value strategy_patches_value(const CanonicalRunResult& run) {
  json::Array patches;
  patches.reserve(run.feedback_patches.size());
  for (const auto& patch : run.feedback_patches) patches.push_back(json::to_value(patch));
  return json::Value(std::move(patches));
}

}  // namespace

std::string manifest_time_text(core::UtcTime time) {
  std::string text = core::format_utc_time(time);
  // The RFC 3339 text ends in "Z"; the manifest writes the offset out.
  if (text.ends_with('Z')) text.pop_back();
  // Removing the "Z" first keeps the text from carrying two offsets: "12:00:00.250Z" becomes
  // "12:00:00.250+00:00". A text without "Z" still gets the offset, so the formatter must deliver
  // UTC.
  text += "+00:00";
  return text;
}

json::Object manifest_effective_config(const CanonicalRunResult& run) {
  // One status per verification record, repeats included, so the array's length equals the
  // decision_count written below.
  json::Array statuses;
  statuses.reserve(run.verification_records.size());
  for (const VerificationRecord& record : run.verification_records) statuses.emplace_back(record.status);

  json::Object config;
  config.insert_or_assign("strategy_config_ref", json::Value(run.strategy.config_ref));
  config.insert_or_assign("portfolio_routing", portfolio_routing_value(run.strategy));
  config.insert_or_assign("request_budget", object_of({{"limits", json::to_value(run.request_limits)},
                                                       {"usage", json::to_value(run.final_usage)}}));
  config.insert_or_assign("local_cost_model", json::to_value(run.local_cost_model));
  config.insert_or_assign("runtime", object_of({{"name", text(kRuntimeName)},
                                                {"crate", text(kRuntimeCrate)},
                                                {"version", text(kRuntimeVersion)},
                                                {"scheduler", text(kRuntimeScheduler)}}));
  // The count is taken from the run's records and not from the statuses array, which is moved away
  // inside the same list.
  config.insert_or_assign(
      "verifier", object_of({{"port_contract", text(kVerifierPortContract)},
                             {"layered_adapter", text(kLayeredAdapter)},
                             {"halvex_s1_adapter", text(kHalvexS1Adapter)},
                             {"decision_count", json::Value(static_cast<std::uint64_t>(run.verification_records.size()))},
                             {"statuses", json::Value(std::move(statuses))}}));
  // Only the number of patches is readable here; their content is represented by the
  // "strategy_patches" digest in build_run_manifest.
  config.insert_or_assign(
      "strategy_patch_policy",
      object_of({{"schema_version", text(kStrategyPatchSchema)},
                 {"revision_count", json::Value(static_cast<std::uint64_t>(run.feedback_patches.size()))},
                 {"oscillation_guard", text(kOscillationGuard)}}));
  config.insert_or_assign("state_policy", json::to_value(run.state_policy));
  return config;
}

json::Object manifest_tool_versions(const CanonicalRunResult& run) {
  json::Object versions;
  for (const ToolTransactionRecord& record : run.tool_transactions) {
    // The default entry has to hold both members as arrays already, because as_array is called on
    // them without a check. The reference points into versions, so it serves this pass only.
    json::Object& entry = json::tool_versions_entry_or_default(versions, record.capability).as_object();
    json::Array& contract_versions = entry["contract_versions"].as_array();
    // A linear search keeps first-seen order, which a sorted set would lose. Versions "2", "1",
    // "2" for one capability give ["2", "1"] but three transactions.
    const bool seen = std::any_of(contract_versions.begin(), contract_versions.end(), [&](const json::Value& v) {
      return v.is_string() && v.as_string() == record.contract_version;
    });
    if (!seen) contract_versions.emplace_back(record.contract_version);
    // Uncommitted transactions are listed too, told apart by the committed flag. The capability is
    // left out because it is the key of the enclosing entry.
    entry["transactions"].as_array().push_back(object_of({
        {"run_id", json::Value(record.run_id)},
        {"trace_id", json::Value(record.trace_id)},
        {"call_id", json::Value(record.call_id)},
        {"node_id", json::Value(record.node_id)},
        {"attempt", json::Value(static_cast<std::uint64_t>(record.attempt))},
        {"contract_hash", json::Value(record.contract_hash)},
        {"committed", json::Value(record.committed)},
        {"transaction_hash", json::Value(record.transaction_hash)},
    }));
  }
  return versions;
}

contracts::RunManifestV1 build_run_manifest(const SolveRequest& request, std::string_view trace_id,
                                            std::string_view model_label, const CanonicalRunResult& run,
                                            core::UtcTime started_at, core::UtcTime finished_at,
                                            const EnvironmentLookup& lookup) {
  const ExecutionStrategy& strategy = run.strategy;
  contracts::RunManifestV1 manifest;
  manifest.run_id = request.effective_run_id();
  manifest.trace_id = std::string(trace_id);
  // Both build values go through the lookup passed in, so a caller can supply them without
  // touching the process environment.
  manifest.commit_sha = commit_sha_from_env(lookup);
  manifest.source_snapshot_sha256 = source_snapshot_sha256_from_env(lookup);
  manifest.model = std::string(model_label);
  manifest.profile = std::string(kDeliveryProfile);
  manifest.strategy_config_hash = strategy.config_hash();
  // The V1 budget fields are converted from the same limits and usage that the effective
  // configuration shows unconverted, so the two places can differ for values beyond the V1 range.
  manifest.request_budget_limits = contracts::to_v1(run.request_limits);
  manifest.request_budget_usage = contracts::to_v1(run.final_usage);
  manifest.effective_config = manifest_effective_config(run);
  manifest.tool_versions = manifest_tool_versions(run);
  manifest.environment_fingerprint = environment_fingerprint();
  manifest.started_at = manifest_time_text(started_at);
  manifest.finished_at = manifest_time_text(finished_at);

  // This object is hashed and then dropped. Its members can be read elsewhere in the manifest,
  // config_hash as strategy_config_hash and the other two inside effective_config, so the digest
  // can be recomputed from them.
  const json::Value profile = object_of({{"config_hash", json::Value(strategy.config_hash())},
                                         {"config_ref", json::Value(strategy.config_ref)},
                                         {"routing", portfolio_routing_value(strategy)}});
  // Renaming a key here, or changing how a hashed value is put together, breaks comparison with
  // manifests already written.
  manifest.artifact_hashes = {
      {"executable_graph", canonical_json_sha256(run.executable_graph)},
      {"solution_blueprint", canonical_json_sha256(run.effective_blueprint)},
      {"state_policy", canonical_json_sha256(json::to_value(run.state_policy))},
      {"strategy_patches", canonical_json_sha256(strategy_patches_value(run))},
      {"strategy_profile", canonical_json_sha256(profile)},
  };
  return manifest;
}

}  // namespace pellrun::orchestrator
