/*
 * Ties each RunManifestV1 member to its JSON name in one table, which the JSON reader and writers
 * work from.
 */
#include "contracts/run_manifest.h"

namespace pellrun::contracts {

const json::RecordDesc& RunManifestV1::json_record() {
  using R = RunManifestV1;
  // The reference is handed on to callers, so the description must outlive this call; a plain
  // local object would leave them with a dangling reference.
  const json::RecordDesc& desc = json::made_once([&] {
    // Entries follow the struct's member order. The manifest file is written in declaration order,
    // so moving an entry can change the file's bytes.
    return json::record<R>("RunManifestV1", json::Open, {
        json::field<&R::schema_version>("schema_version"),
        json::field<&R::run_id>("run_id"),
        json::field<&R::trace_id>("trace_id"),
        json::field<&R::commit_sha>("commit_sha"),
        json::field<&R::source_snapshot_sha256>("source_snapshot_sha256"),
        json::field<&R::model>("model"),
        json::field<&R::profile>("profile"),
        json::field<&R::strategy_config_hash>("strategy_config_hash"),
        json::field<&R::request_budget_limits>("request_budget_limits"),
        json::field<&R::request_budget_usage>("request_budget_usage"),
        json::field<&R::effective_config>("effective_config"),
        json::field<&R::tool_versions>("tool_versions"),
        json::field<&R::environment_fingerprint>("environment_fingerprint"),
        json::field<&R::started_at>("started_at"),
        json::field<&R::finished_at>("finished_at"),
        json::field<&R::artifact_hashes>("artifact_hashes"),
    });
  });
  return desc;
}

}  // namespace pellrun::contracts
