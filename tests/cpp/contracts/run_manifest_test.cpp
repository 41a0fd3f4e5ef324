#include "contracts/run_manifest.h"

#include <gtest/gtest.h>

#include "contracts/sanitize.h"
#include "document_test_util.h"

namespace pellrun::contracts {
namespace {

using testing::expect_writers_agree_and_round_trip;
using testing::parse_or_die;
using testing::read_error;
using testing::read_ok;

RunManifestV1 minimal_manifest() {
  RunManifestV1 m;
  m.run_id = "run-1";
  m.trace_id = "trace-1";
  m.commit_sha = "abc";
  m.model = "model-x";
  m.profile = "default";
  m.environment_fingerprint = "env";
  m.started_at = "2026-01-01T00:00:00Z";
  m.finished_at = "2026-01-01T00:00:01Z";
  return m;
}

RunManifestV1 full_manifest() {
  RunManifestV1 m = minimal_manifest();
  m.source_snapshot_sha256 = "src";
  m.strategy_config_hash = "cfg";
  m.request_budget_limits = to_v1(RequestBudgetLimits{64, 18446744073709551615ull, 4, 64, 64, 1, 60000, 1000000});
  m.request_budget_usage = RequestBudgetUsageV1{1, 2, 3, 4, 5, 1, 7, 8};
  m.effective_config = parse_or_die(R"({"b":{"y":1,"x":2},"a":null})").as_object();
  m.tool_versions = parse_or_die(R"({"calc":"1.0"})").as_object();
  m.artifact_hashes = {{"result.json", "h1"}, {"events.jsonl", "h2"}};
  return m;
}

TEST(RunManifestV1Test, TextWriterOfMinimalManifestSkipsAbsentMembers) {
  EXPECT_EQ(json::to_text(minimal_manifest()),
            R"({"schema_version":"v1","run_id":"run-1","trace_id":"trace-1","commit_sha":"abc",)"
            R"("model":"model-x","profile":"default","effective_config":{},"tool_versions":{},)"
            R"("environment_fingerprint":"env","started_at":"2026-01-01T00:00:00Z",)"
            R"("finished_at":"2026-01-01T00:00:01Z","artifact_hashes":{}})");
  expect_writers_agree_and_round_trip(minimal_manifest());
}

TEST(RunManifestV1Test, TextWriterOfFullManifestIsInDeclarationOrder) {
  EXPECT_EQ(json::to_text(full_manifest()),
            R"({"schema_version":"v1","run_id":"run-1","trace_id":"trace-1","commit_sha":"abc",)"
            R"("source_snapshot_sha256":"src","model":"model-x","profile":"default","strategy_config_hash":"cfg",)"
            R"("request_budget_limits":{"max_model_calls":64,"max_tokens":9223372036854775807,"max_tool_calls":4,)"
            R"("max_verifier_calls":64,"max_nodes":64,"max_internal_concurrency":1,"max_wall_time_ms":60000,)"
            R"("max_cost_micro_usd":1000000},)"
            R"("request_budget_usage":{"model_calls":1,"tokens":2,"tool_calls":3,"verifier_calls":4,"nodes":5,)"
            R"("peak_internal_concurrency":1,"wall_time_ms":7,"cost_micro_usd":8},)"
            R"("effective_config":{"a":null,"b":{"x":2,"y":1}},"tool_versions":{"calc":"1.0"},)"
            R"("environment_fingerprint":"env","started_at":"2026-01-01T00:00:00Z",)"
            R"("finished_at":"2026-01-01T00:00:01Z","artifact_hashes":{"events.jsonl":"h2","result.json":"h1"}})");
  expect_writers_agree_and_round_trip(full_manifest());
  std::vector<std::string> keys;
  const json::Value value = json::to_value(full_manifest());
  for (const auto& m : value.as_object()) keys.push_back(m.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"artifact_hashes", "commit_sha", "effective_config",
                                            "environment_fingerprint", "finished_at", "model", "profile",
                                            "request_budget_limits", "request_budget_usage", "run_id",
                                            "schema_version", "source_snapshot_sha256", "started_at",
                                            "strategy_config_hash", "tool_versions", "trace_id"}));
}

TEST(RunManifestV1Test, ReaderEdgeCases) {
  const std::string full = json::to_compact_string(json::to_value(full_manifest()));
  auto edit = [&](std::string_view name, std::optional<std::string_view> member_json) {
    json::Value v = parse_or_die(full);
    if (member_json) {
      v.as_object().insert_or_assign(std::string(name), parse_or_die(*member_json));
    } else {
      v.as_object().erase(name);
    }
    return json::to_compact_string(v);
  };
  const RunManifestV1 no_source = read_ok<RunManifestV1>(edit("source_snapshot_sha256", "null"));
  EXPECT_FALSE(no_source.source_snapshot_sha256.has_value());
  EXPECT_EQ(json::to_text(no_source).find("source_snapshot_sha256"), std::string::npos);
  EXPECT_EQ(read_ok<RunManifestV1>(edit("extra", R"({"x":1})")), full_manifest());
  EXPECT_TRUE(read_ok<RunManifestV1>(edit("artifact_hashes", "{}")).artifact_hashes.empty());

  struct Case {
    std::string input;
    std::string_view error;
  } cases[] = {
      {edit("source_snapshot_sha256", "5"), "invalid type: integer `5`, expected a string"},
      {edit("artifact_hashes", std::nullopt), "missing field `artifact_hashes`"},
      {edit("artifact_hashes", "7"), "invalid type: integer `7`, expected a map"},
      {edit("artifact_hashes", R"({"a":1})"), "invalid type: integer `1`, expected a string"},
      {edit("effective_config", "null"), "invalid type: null, expected a map"},
      {edit("tool_versions", "[]"), "invalid type: sequence, expected a map"},
      {edit("schema_version", R"("v2")"), "unknown variant `v2`, expected `v1`"},
      {edit("request_budget_usage", R"({"tokens":1})"), "missing field `model_calls`"},
      {"null", "invalid type: null, expected struct RunManifestV1"},
  };
  for (const Case& c : cases) EXPECT_EQ(read_error<RunManifestV1>(c.input), c.error) << c.input;

  json::Value v = parse_or_die(full);
  v.as_object().erase("run_id");
  v.as_object().erase("model");
  EXPECT_EQ(json::read<RunManifestV1>(v).error().text, "missing field `run_id`");
}

TEST(RunManifestV1Test, EffectiveConfigKeysComeOutSortedFromBothWriters) {
  const RunManifestV1 m = read_ok<RunManifestV1>(
      R"(["v1","r","t","c",null,"m","p",null,null,null,{"b":[1],"a":{"z":0}},{},"e","s","f",{}])");
  EXPECT_FALSE(m.request_budget_limits.has_value());
  EXPECT_NE(json::to_text(m).find(R"("effective_config":{"a":{"z":0},"b":[1]})"), std::string::npos);
  EXPECT_NE(json::to_compact_string(json::to_value(m)).find(R"("effective_config":{"a":{"z":0},"b":[1]})"),
            std::string::npos);
}

TEST(RunManifestV1Test, ArrayFormLengths) {
  const std::string_view seventeen = R"(["v1","r","t","c",null,"m","p",null,null,null,{},{},"e","s","f",{},1])";
  EXPECT_EQ(read_error<RunManifestV1>(seventeen), "invalid length 17, expected fewer elements in array");
  EXPECT_EQ(read_error<RunManifestV1>(R"(["v1","r","t","c"])"),
            "invalid length 5, expected struct RunManifestV1 with 16 elements");
  EXPECT_EQ(read_error<RunManifestV1>(R"(["v1","r","t","c",null,"m","p"])"),
            "invalid length 10, expected struct RunManifestV1 with 16 elements");
}

TEST(RunManifestV1Test, RedactionRoundTripRemovesPlantedToken) {
  RunManifestV1 m = full_manifest();
  m.profile = "profile token=ghp_secretvalue";
  m.effective_config.insert_or_assign("endpoint", json::Value("https://user:pw@example.com/v1"));
  const auto clean = redaction_round_trip(m);
  ASSERT_TRUE(clean.has_value()) << clean.error().text;
  EXPECT_EQ(clean->profile, "profile token=[REDACTED]");
  EXPECT_EQ(json::to_text(*clean).find("ghp_secretvalue"), std::string::npos);
  EXPECT_EQ(json::to_text(*clean).find("user:pw"), std::string::npos);
  EXPECT_EQ(clean->request_budget_limits, m.request_budget_limits);
}

}  // namespace
}  // namespace pellrun::contracts
