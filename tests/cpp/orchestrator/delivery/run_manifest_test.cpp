/*
 * Exercises build_run_manifest, which turns a request, a finished run, two times and an
 * environment lookup into the record archived beside the result. The helpers hold the request and
 * the times fixed, so a test changes the run or the environment and reads back the affected
 * members. Expected digests are recomputed from the run's own parts, which ties each artifact hash
 * to its source. Environment values are passed in through a lookup and not read from the process,
 * so the tests do not depend on the machine's variables.
 */
#include "orchestrator/delivery/run_manifest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <string>
#include <vector>

#include "core/sha256.h"
#include "cpp/orchestrator/delivery/delivery_fixtures.h"
#include "json/writer.h"
#include "orchestrator/run/canonical_json.h"

namespace pellrun::orchestrator {
namespace {

using testing::completed_run;
using testing::environment_of;
using testing::parse_json;

// The run id is optional so that the fallback to the request id can be tested.
SolveRequest request_with(std::optional<std::string> run_id) {
  return SolveRequest{.request_id = "req-1",
                      .problem = "Solve 2x + 3 = 7.",
                      .math_signature = "GeneralMathQuestion",
                      .run_id = std::move(run_id),
                      .trace_id = "trace-1"};
}

core::UtcTime at(std::int64_t seconds, std::int64_t nanos = 0) {
  // Adding seconds to nanoseconds gives nanoseconds, so the sub-second part is kept exactly.
  return core::UtcTime(std::chrono::seconds(seconds) + std::chrono::nanoseconds(nanos));
}

// The default environment is a temporary bound to a reference; it lives until the end of the
// calling expression, long enough for the build.
contracts::RunManifestV1 manifest_of(const CanonicalRunResult& run, const EnvironmentLookup& env = environment_of({}),
                                     std::optional<std::string> run_id = "run-1") {
  return build_run_manifest(request_with(std::move(run_id)), "trace-1", "injected-model-port", run, at(1700000000),
                            at(1700000001, 250000000), env);
}

// Keys come back in the object's own order, so a comparison with a list checks the order as well
// as the names.
std::vector<std::string> keys_of(const json::Object& object) {
  std::vector<std::string> keys;
  for (const auto& member : object) keys.push_back(member.key);
  return keys;
}

TEST(RunManifest, MembersOfACompletedRun) {
  const CanonicalRunResult run = completed_run();
  const contracts::RunManifestV1 manifest = manifest_of(run);
  EXPECT_EQ(manifest.schema_version, contracts::SchemaVersionV1::V1);
  EXPECT_EQ(manifest.run_id, "run-1");
  EXPECT_EQ(manifest.trace_id, "trace-1");
  // With no commit in the environment a placeholder of seven zeros is recorded, while the snapshot
  // digest on the next line is simply absent.
  EXPECT_EQ(manifest.commit_sha, "0000000");
  EXPECT_EQ(manifest.source_snapshot_sha256, std::nullopt);
  EXPECT_EQ(manifest.model, "injected-model-port");
  EXPECT_EQ(manifest.profile, "competition-blueprint-v1");
  EXPECT_EQ(manifest.strategy_config_hash, std::string(64, 'b'));
  EXPECT_EQ(manifest.request_budget_limits, contracts::to_v1(run.request_limits));
  EXPECT_EQ(manifest.request_budget_usage, contracts::to_v1(run.final_usage));
  // The fingerprint is a digest of one text that joins system, architecture and version with
  // colons, so a change of version changes this expectation.
  EXPECT_EQ(manifest.environment_fingerprint, core::sha256_hex("linux:x86_64:0.1.0"));
  EXPECT_EQ(manifest.started_at, "2023-11-14T22:13:20+00:00");
  // The run ends 1.25 seconds after its start; the fraction is printed with three digits, and the
  // start with no fraction at all.
  EXPECT_EQ(manifest.finished_at, "2023-11-14T22:13:21.250+00:00");

  EXPECT_EQ(keys_of(manifest.effective_config),
            (std::vector<std::string>{"local_cost_model", "portfolio_routing", "request_budget", "runtime",
                                      "state_policy", "strategy_config_ref", "strategy_patch_policy", "verifier"}));
  const json::Value config(manifest.effective_config);
  EXPECT_EQ(*config.find("strategy_config_ref"), json::Value("strategy-config://competition-conservative-v1"));
  // A run without routing still has the member, holding null, so the set of keys does not depend
  // on the run.
  EXPECT_TRUE(config.find("portfolio_routing")->is_null());
  EXPECT_EQ(*config.find("local_cost_model"),
            parse_json(R"({"micro_usd_per_million_reserved_tokens":10000000,"source":"local_admission_budget",)"
                       R"("version":"local-reserved-token-ceiling-v1"})"));
  EXPECT_EQ(*config.find("runtime"),
            parse_json(R"({"crate":"pellrun-brimsel-orchestrator","name":"solve-runtime-v1",)"
                       R"("scheduler":"brimsel-canonical","version":"0.1.0"})"));
  // decision_count and the length of statuses both follow the run's two verification records, and
  // have to change together with the fixture.
  EXPECT_EQ(*config.find("verifier"),
            parse_json(R"({"decision_count":2,"halvex_s1_adapter":"halvex-s1-verifier-adapter@0.1.0",)"
                       R"("layered_adapter":"layered-verifier@0.1.0","port_contract":"verifier-port-v1",)"
                       R"("statuses":["pass","pass"]})"));
  EXPECT_EQ(*config.find("strategy_patch_policy"),
            parse_json(R"({"oscillation_guard":"candidate-feedback-fingerprint-v1","revision_count":0,)"
                       R"("schema_version":"strategy-feedback-patch-v1"})"));
  EXPECT_EQ(*config.find("state_policy"), json::to_value(run.state_policy));

  // This object is never stored in the manifest, only hashed. It binds the configuration's hash
  // and reference to the routing, which is null here.
  const json::Value profile = parse_json(R"({"config_hash":")" + std::string(64, 'b') +
                                         R"(","config_ref":"strategy-config://competition-conservative-v1",)"
                                         R"("routing":null})");
  // The whole map is compared, so an added digest fails the test. With no revisions,
  // strategy_patches is the digest of an empty array and not a missing key.
  EXPECT_EQ(manifest.artifact_hashes,
            (std::map<std::string, std::string>{
                {"executable_graph", canonical_json_sha256(run.executable_graph)},
                {"solution_blueprint", canonical_json_sha256(run.effective_blueprint)},
                {"state_policy", canonical_json_sha256(json::to_value(run.state_policy))},
                {"strategy_patches", canonical_json_sha256(json::Value(json::Array{}))},
                {"strategy_profile", canonical_json_sha256(profile)},
            }));
}

TEST(RunManifest, RunIdFallsBackToTheRequestId) {
  EXPECT_EQ(manifest_of(completed_run(), environment_of({}), std::nullopt).run_id, "req-1");
}

TEST(RunManifest, CommitShaFromTheEnvironment) {
  // A commit is accepted from 7 to 64 hexadecimal digits and stored in lower case. "abc" is too
  // short, 65 digits are too many and "abcdefg" contains a 'g'; each of these gives the
  // placeholder.
  struct Case {
    std::optional<std::string> value;
    std::string recorded;
  };
  const std::vector<Case> cases = {
      {std::nullopt, "0000000"},
      {"abc", "0000000"},
      {"ABCDEF1", "abcdef1"},
      {std::string(64, 'F'), std::string(64, 'f')},
      {std::string(65, 'a'), "0000000"},
      {"abcdefg", "0000000"},
  };
  for (const auto& c : cases) {
    std::map<std::string, std::string, std::less<>> vars;
    // An unset value leaves the variable out of the map, which is a different case from an empty
    // string.
    if (c.value) vars["GIT_COMMIT_SHA"] = *c.value;
    EXPECT_EQ(manifest_of(completed_run(), environment_of(vars)).commit_sha, c.recorded) << c.value.value_or("unset");
  }
}

TEST(RunManifest, SourceSnapshotIsLeftOutUnlessValid) {
  const std::string valid(64, 'a');
  auto with = [](std::string value) {
    return manifest_of(completed_run(), environment_of({{"CARNFELD_SOURCE_SNAPSHOT_SHA256", std::move(value)}}));
  };
  EXPECT_EQ(with(valid).source_snapshot_sha256, valid);
  std::string one_upper = valid;
  // One capital letter is enough for a refusal: unlike the commit, this digest is not converted to
  // lower case.
  one_upper[10] = 'A';
  for (const auto& manifest : {with(one_upper), with(std::string(63, 'a'))}) {
    EXPECT_EQ(manifest.source_snapshot_sha256, std::nullopt);
    // The member is left out of the written text altogether and does not appear as null.
    EXPECT_EQ(json::to_text(manifest).find("source_snapshot_sha256"), std::string::npos);
  }
}

TEST(RunManifest, ToolVersionsPerCapability) {
  CanonicalRunResult run = completed_run();
  // Both extra records are copies, so they differ from the first only in the fields set below: one
  // in call and node, the other in capability and version.
  ToolTransactionRecord second = run.tool_transactions[0];
  second.call_id = "tool-call:run-1:trace-1:solve-2:1";
  second.node_id = "solve-2";
  ToolTransactionRecord other = run.tool_transactions[0];
  other.capability = "z3_check";
  other.contract_version = "2.0.0";
  run.tool_transactions.push_back(second);
  run.tool_transactions.push_back(other);
  const contracts::RunManifestV1 manifest = manifest_of(run);
  EXPECT_EQ(keys_of(manifest.tool_versions), (std::vector<std::string>{"sympy_solve", "z3_check"}));
  const json::Value& sympy = *manifest.tool_versions.find("sympy_solve");
  // Two transactions share version 1.0.0, and it is listed once: versions are collected without
  // duplicates while each transaction is kept.
  EXPECT_EQ(*sympy.find("contract_versions"), parse_json(R"(["1.0.0"])"));
  ASSERT_EQ(sympy.find("transactions")->as_array().size(), 2U);
  // The first transaction comes first, so the order of the run is preserved within a capability.
  EXPECT_EQ(sympy.find("transactions")->as_array()[0],
            parse_json(R"({"attempt":1,"call_id":"tool-call:run-1:trace-1:solve-1:1","committed":true,)"
                       R"("contract_hash":")" + std::string(64, 'f') + R"(","node_id":"solve-1","run_id":"run-1",)"
                       R"("trace_id":"trace-1","transaction_hash":")" + std::string(64, '3') + R"("})"));
  EXPECT_EQ(*manifest.tool_versions.find("z3_check")->find("contract_versions"), parse_json(R"(["2.0.0"])"));
}

TEST(RunManifest, PortfolioRoutingIsWrittenWhenTheRunHadOne) {
  CanonicalRunResult run = completed_run();
  // The decision has to exist before its router id is set, because the field is an optional that
  // starts out empty.
  run.strategy.router_decision = contracts::PortfolioRouteDecision{};
  run.strategy.router_decision->router_id = "typed-portfolio-router";
  const contracts::RunManifestV1 manifest = manifest_of(run);
  const json::Value routing = json::to_value(*run.strategy.router_decision);
  EXPECT_EQ(*manifest.effective_config.find("portfolio_routing"), routing);
  json::Object profile;
  profile.insert_or_assign("config_hash", json::Value(std::string(64, 'b')));
  profile.insert_or_assign("config_ref", json::Value("strategy-config://competition-conservative-v1"));
  // The routing is part of the hashed profile, so two runs with the same configuration but
  // different routes get different strategy_profile digests.
  profile.insert_or_assign("routing", routing);
  EXPECT_EQ(manifest.artifact_hashes.at("strategy_profile"), canonical_json_sha256(json::Value(std::move(profile))));
}

TEST(RunManifest, WideLimitsSaturateOnlyInTheBudgetDocuments) {
  CanonicalRunResult run = completed_run();
  run.request_limits.max_tokens = std::numeric_limits<std::uint64_t>::max();
  const contracts::RunManifestV1 manifest = manifest_of(run);
  // The typed budget member cannot hold the full unsigned range and is capped at kMaxV1Integer,
  // without an error or a wrap to a negative number.
  EXPECT_EQ(manifest.request_budget_limits->max_tokens, contracts::kMaxV1Integer);
  const json::Value* limits = manifest.effective_config.find("request_budget")->find("limits");
  // The free-form configuration keeps the exact 64-bit value, so the true limit can still be read
  // from the manifest.
  EXPECT_EQ(*limits->find("max_tokens"), json::Value(std::numeric_limits<std::uint64_t>::max()));
}

TEST(RunManifest, TimeTexts) {
  // The fraction takes the shortest of 0, 3, 6 or 9 digits that loses nothing: 120000000 ns gives
  // .120, 1000 ns gives .000001 and 1 ns gives .000000001.
  EXPECT_EQ(manifest_time_text(at(0)), "1970-01-01T00:00:00+00:00");
  EXPECT_EQ(manifest_time_text(at(0, 120000000)), "1970-01-01T00:00:00.120+00:00");
  EXPECT_EQ(manifest_time_text(at(0, 1000)), "1970-01-01T00:00:00.000001+00:00");
  EXPECT_EQ(manifest_time_text(at(0, 1)), "1970-01-01T00:00:00.000000001+00:00");
}

}  // namespace
}  // namespace pellrun::orchestrator
