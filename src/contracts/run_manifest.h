// Run manifest: the record of one finished run that a file trace stores
// beside the run's event and result files (which run and trace, source and
// model, strategy configuration hash, request budget limits and usage,
// effective configuration, tool versions, times and artifact digests).
//
// An open record: undeclared members are dropped on reading. The four
// optional members are left out by both writers when absent. The text
// writer's output (declaration order, compact) is the manifest file's bytes.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "contracts/budget.h"
#include "contracts/schema_version.h"
#include "json/record.h"

namespace pellrun::contracts {

struct RunManifestV1 {
  SchemaVersionV1 schema_version = SchemaVersionV1::V1;
  std::string run_id;
  std::string trace_id;
  std::string commit_sha;
  std::optional<std::string> source_snapshot_sha256;
  std::string model;
  std::string profile;
  std::optional<std::string> strategy_config_hash;
  std::optional<RequestBudgetLimitsV1> request_budget_limits;
  std::optional<RequestBudgetUsageV1> request_budget_usage;
  json::Object effective_config;  // free values, kept unchanged
  json::Object tool_versions;
  std::string environment_fingerprint;
  std::string started_at;
  std::string finished_at;
  std::map<std::string, std::string> artifact_hashes;  // every value a string

  static const json::RecordDesc& json_record();
  friend bool operator==(const RunManifestV1&, const RunManifestV1&) = default;
};

}  // namespace pellrun::contracts
