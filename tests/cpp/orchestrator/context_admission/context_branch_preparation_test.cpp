/*
 * Runs prepare_context_branch against real scratch directories and a real budget ledger, then
 * reads back what it left behind. Each test sets up a Preparation, which holds a scratch root and
 * an admission artifact, and passes a request and a ledger through its run method. The outcome has
 * three sides: the returned result, which may succeed and still hold no branch, the node count in
 * the ledger, and the entries left under the scratch root. The assertions on the ledger and the
 * disk show the order of work, since a refused or unneeded preparation must leave no store parent
 * behind.
 */
#include "orchestrator/context_admission/context_branch_preparation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cpp/orchestrator/context_admission/context_admission_fixtures.h"
#include "json/writer.h"
#include "orchestrator/context_admission/ephemeral_context_store.h"
#include "orchestrator/run/canonical_json.h"

namespace pellrun::orchestrator {
namespace {

namespace fs = std::filesystem;
using contracts::ContextAdmissionArtifactV1;
using contracts::ContextMode;
using testing::entries_of;
using testing::roomy_limits;
using testing::scratch_dir;

// Parentheses pick the count-and-character constructor, giving 64 characters, the length of a
// SHA-256 in hex. With braces the same arguments would make a two-character string.
const std::string kTreeHash(64, 'b');

std::shared_ptr<RequestBudgetLedger> ledger_with(contracts::RequestBudgetLimits limits) {
  return RequestBudgetLedger::create("trace-1", limits, core::CancellationToken(), nullptr).value();
}

ContextAdmissionArtifactV1 artifact(ContextMode mode, bool enabled) {
  return ContextAdmissionArtifactV1{
      .schema_version = "context-route-tree-v1",
      .selected_context_mode = mode,
      .context_engineering_enabled = enabled,
      .decision_path = {"blueprint_integrity", "dependency_depth", "proof_context_path"},
      .public_summary = "summary",
      .low_confidence_bounded_fallback = false,
  };
}

SolveRequest request(std::optional<std::string> run_id = "run-7", std::optional<std::string> trace_id = "trace-7") {
  return SolveRequest{"req-7", "problem", "GeneralMathQuestion", std::move(run_id), std::move(trace_id)};
}

// Holds the inputs that stay fixed across runs, so a test that calls run twice varies nothing but
// what the preparation itself generates.
struct Preparation {
  explicit Preparation(std::string_view name, ContextAdmissionArtifactV1 a = artifact(ContextMode::ProofContextPath, true))
      : tmp(scratch_dir(name)), outcome(std::move(a)) {}

  auto run(const SolveRequest& r, RequestBudgetLedger& ledger) const {
    return prepare_context_branch(
        ContextBranchRequest{r, testing::test_profile_hash(), kTreeHash, outcome, tmp}, ledger);
  }
  // Only computes the path and creates nothing, so tests can use it to check that the directory is
  // absent.
  fs::path parent() const { return tmp / context_store_parent_name(); }

  fs::path tmp;
  ContextAdmissionArtifactV1 outcome;
};

TEST(ContextBranchPreparation, PreparesAbortsAndRemovesABranchInARealStore) {
  Preparation p("real-store");
  auto ledger = ledger_with(roomy_limits());
  const SolveRequest r = request();
  auto prepared = p.run(r, *ledger);
  ASSERT_TRUE(prepared) << prepared.error();
  ASSERT_TRUE(prepared->has_value());
  const PreparedContextBranch& branch = **prepared;

  // The expected hash is rebuilt from the same request, hashes, artifact and root that run passes
  // on. Any input that differed here and counted towards the key would break the comparison below.
  const std::string key_hash = canonical_json_sha256(context_branch_key(
      ContextBranchRequest{r, testing::test_profile_hash(), kTreeHash, p.outcome, p.tmp}));
  EXPECT_EQ(branch.branch_key_sha256, key_hash);
  EXPECT_TRUE(branch.branch_id.starts_with("context-" + key_hash.substr(0, 12) + "_")) << branch.branch_id;
  // Eight characters for "context-", 12 of the key hash, an underscore and an 8-character tail
  // make 29.
  EXPECT_EQ(branch.branch_id.size(), std::string("context-").size() + 12 + 1 + 8);
  EXPECT_EQ(branch.run_id, "run-7");
  EXPECT_EQ(branch.trace_id, "trace-7");
  EXPECT_EQ(branch.active_non_main_branches_after_cleanup, 0u);
  EXPECT_TRUE(branch.ephemeral_root_removed);
  // The store is gone; only the private parent stays, empty.
  EXPECT_TRUE(fs::is_directory(p.parent()));
  EXPECT_TRUE(entries_of(p.parent()).empty());
  // The preparation counted as one graph node.
  EXPECT_EQ(ledger->final_usage().value().nodes, 1u);

  // The comparison is of the whole text, so it also fixes the key order, which is alphabetical at
  // both levels, and the nesting of the cleanup fields.
  EXPECT_EQ(json::to_compact_string(branch.to_json()),
            R"({"branch_id":")" + branch.branch_id + R"(","branch_key_sha256":")" + key_hash +
                R"(","cleanup":{"aborted_before_return":true,"active_non_main_branches_after_cleanup":0,)"
                R"("ephemeral_root_removed":true},"decision_path":["blueprint_integrity","dependency_depth",)"
                R"("proof_context_path"],"profile_hash":")" +
                testing::test_profile_hash() + R"(","route_tree_hash":")" + kTreeHash +
                R"(","run_id":"run-7","schema_version":"brimsel-context-branch-artifact-v1",)"
                R"("selected_context_mode":"proof_context_path","trace_id":"trace-7"})");
}

TEST(ContextBranchPreparation, KeyIsStableWhileBranchIdsAreFresh) {
  Preparation p("stable-key");
  auto ledger = ledger_with(roomy_limits());
  const SolveRequest r = request();
  auto first = p.run(r, *ledger);
  auto second = p.run(r, *ledger);
  ASSERT_TRUE(first && second && first->has_value() && second->has_value());
  EXPECT_EQ((*first)->branch_key_sha256, (*second)->branch_key_sha256);
  // Twenty characters cover "context-" (8) and the hash prefix (12). With those equal, the ids can
  // differ only in what follows, which is the tail after the underscore.
  EXPECT_EQ((*first)->branch_id.substr(0, 20), (*second)->branch_id.substr(0, 20));
  EXPECT_NE((*first)->branch_id, (*second)->branch_id);
}

TEST(ContextBranchPreparation, RequestIdStandsInForMissingRunAndTraceIds) {
  Preparation p("request-id");
  auto ledger = ledger_with(roomy_limits());
  // With both ids absent, "req-7" has to appear in the key and in the returned branch alike; a
  // fallback applied in just one of them would leave the branch at odds with its own key.
  const SolveRequest r = request(std::nullopt, std::nullopt);
  const json::Value key =
      context_branch_key(ContextBranchRequest{r, testing::test_profile_hash(), kTreeHash, p.outcome, p.tmp});
  EXPECT_EQ(key.find("run_id")->as_string(), "req-7");
  EXPECT_EQ(key.find("trace_id")->as_string(), "req-7");
  EXPECT_EQ(key.find("schema_version")->as_string(), "brimsel-context-branch-key-v1");
  auto prepared = p.run(r, *ledger);
  ASSERT_TRUE(prepared && prepared->has_value());
  EXPECT_EQ((*prepared)->run_id, "req-7");
  EXPECT_EQ((*prepared)->trace_id, "req-7");
}

TEST(ContextBranchPreparation, LightModesTouchNeitherLedgerNorDisk) {
  for (ContextMode mode : {ContextMode::ShortPath, ContextMode::ToolPrecisePath}) {
    Preparation p("light", artifact(mode, false));
    // A new ledger for each mode keeps the zero count below from depending on the previous pass.
    auto ledger = ledger_with(roomy_limits());
    auto prepared = p.run(request(), *ledger);
    ASSERT_TRUE(prepared);
    // Success with an empty optional means there was nothing to prepare, which callers must tell
    // apart from an error.
    EXPECT_FALSE(prepared->has_value());
    EXPECT_EQ(ledger->final_usage().value().nodes, 0u);
    EXPECT_FALSE(fs::exists(p.parent()));
  }
}

TEST(ContextBranchPreparation, ExhaustedNodeBudgetFailsBeforeAnyDirectory) {
  Preparation p("no-nodes");
  contracts::RequestBudgetLimits limits = roomy_limits();
  // With a limit of zero even the first node is too many, so the budget has to be charged before
  // the store parent is made; otherwise the directory check below would fail.
  limits.max_nodes = 0;
  auto ledger = ledger_with(limits);
  auto prepared = p.run(request(), *ledger);
  ASSERT_FALSE(prepared);
  EXPECT_EQ(prepared.error().kind(), SolveErrorKind::BudgetExhausted);
  EXPECT_FALSE(fs::exists(p.parent()));
}

TEST(ContextBranchPreparation, APlantedParentLinkGivesWayToAPrivateStore) {
  Preparation p("planted-link");
  const fs::path target = p.tmp / "elsewhere";
  fs::create_directories(target);
  // Owner-only permissions make the target look like a private directory by its mode bits, leaving
  // the symbolic link as the thing that sets it apart.
  fs::permissions(target, fs::perms::owner_all, fs::perm_options::replace);
  fs::create_directory_symlink(target, p.parent());
  auto ledger = ledger_with(roomy_limits());
  auto prepared = p.run(request(), *ledger);
  ASSERT_TRUE(prepared) << prepared.error();
  ASSERT_TRUE(*prepared);
  EXPECT_TRUE((*prepared)->ephemeral_root_removed);
  EXPECT_TRUE(entries_of(target).empty());
  // The parent name is still in use after the run and nothing else was left beside it, such as the
  // old link under another name.
  EXPECT_EQ(testing::sorted_entries_of(p.tmp), (std::vector<std::string>{context_store_parent_name(), "elsewhere"}));
}

}  // namespace
}  // namespace pellrun::orchestrator
