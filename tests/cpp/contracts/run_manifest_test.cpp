/*
 * Exercises the run manifest in both directions: writing it as text in declaration order, and
 * reading it from object and array form with exact error messages. Sample manifests come from the
 * shared document samples, and edit_member swaps or removes a single member so that each refusal
 * has one cause. Optional members left unset disappear from the text, whereas the array form needs
 * a null to hold their place. Maps inside the manifest are written with sorted keys.
 */
#include "contracts/run_manifest.h"

#include <gtest/gtest.h>

#include "document_samples.h"

namespace pellrun::contracts {
namespace {

using testing::edit_member;
using testing::full_manifest;
using testing::minimal_manifest;
using testing::read_error;
using testing::read_ok;

// Four of the 16 members are optional and missing here: the source snapshot, the strategy config
// hash and the two request budget records. Empty maps are not the same as absent ones and are
// written as {}.
TEST(RunManifestV1Test, TextWriterOfMinimalManifestSkipsAbsentMembers) {
  EXPECT_EQ(json::to_text(minimal_manifest()),
            R"({"schema_version":"v1","run_id":"run-1","trace_id":"trace-1","commit_sha":"abc",)"
            R"("model":"model-x","profile":"default","effective_config":{},"tool_versions":{},)"
            R"("environment_fingerprint":"env","started_at":"2026-01-01T00:00:00Z",)"
            R"("finished_at":"2026-01-01T00:00:01Z","artifact_hashes":{}})");
}

// The token limit is the largest signed 64-bit value and must survive digit for digit. The nested
// budget records are also in declaration order, but map entries such as "events.jsonl" and
// "result.json" are sorted by key.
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
}

TEST(RunManifestV1Test, ReaderEdgeCases) {
  const RunManifestV1 full = full_manifest();
  // For an optional member null reads as absent, so writing the result again drops the key instead
  // of repeating the null.
  const RunManifestV1 no_source = read_ok<RunManifestV1>(edit_member(full, "source_snapshot_sha256", "null"));
  EXPECT_FALSE(no_source.source_snapshot_sha256.has_value());
  EXPECT_EQ(json::to_text(no_source).find("source_snapshot_sha256"), std::string::npos);
  EXPECT_TRUE(read_ok<RunManifestV1>(edit_member(full, "artifact_hashes", "{}")).artifact_hashes.empty());

  // Passing std::nullopt to edit_member takes the member out, which gives "missing field", while a
  // wrong value gives "invalid type". A required map such as effective_config refuses null, unlike
  // the optional source snapshot.
  struct Case {
    std::string input;
    std::string_view error;
  } cases[] = {
      {edit_member(full, "source_snapshot_sha256", "5"), "invalid type: integer `5`, expected a string"},
      {edit_member(full, "artifact_hashes", std::nullopt), "missing field `artifact_hashes`"},
      {edit_member(full, "artifact_hashes", "7"), "invalid type: integer `7`, expected a map"},
      {edit_member(full, "artifact_hashes", R"({"a":1})"), "invalid type: integer `1`, expected a string"},
      {edit_member(full, "effective_config", "null"), "invalid type: null, expected a map"},
      {edit_member(full, "tool_versions", "[]"), "invalid type: sequence, expected a map"},
      {edit_member(full, "schema_version", R"("v2")"), "unknown variant `v2`, expected `v1`"},
      {edit_member(full, "request_budget_usage", R"({"tokens":1})"), "missing field `model_calls`"},
      {"null", "invalid type: null, expected struct RunManifestV1"},
  };
  for (const Case& c : cases) EXPECT_EQ(read_error<RunManifestV1>(c.input), c.error) << c.input;

  // With two required members gone, the one declared first is reported, so the message does not
  // depend on the order of the erasures.
  json::Value v = json::to_value(full);
  v.as_object().erase("run_id");
  v.as_object().erase("model");
  EXPECT_EQ(json::read<RunManifestV1>(v).error().text, "missing field `run_id`");
}

TEST(RunManifestV1Test, EffectiveConfigKeysComeOutSortedFromBothWriters) {
  // The array form is positional, with null at the four optional places. Key "b" is given before
  // "a" on purpose, since input already in order could not show that the keys get sorted.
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
  // The reported length is the index of the first required member that finds no element, not the
  // number of elements given. Four elements leave index 4, the optional source snapshot, which is
  // filled as absent; the model at index 5 then fails, hence 5. In the next case, seven elements
  // pass over the optional indexes 7 to 9 and fail at effective_config, hence 10.
  EXPECT_EQ(read_error<RunManifestV1>(R"(["v1","r","t","c"])"),
            "invalid length 5, expected struct RunManifestV1 with 16 elements");
  EXPECT_EQ(read_error<RunManifestV1>(R"(["v1","r","t","c",null,"m","p"])"),
            "invalid length 10, expected struct RunManifestV1 with 16 elements");
}

}  // namespace
}  // namespace pellrun::contracts
