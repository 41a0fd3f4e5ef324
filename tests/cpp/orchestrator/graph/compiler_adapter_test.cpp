/*
 * Follows a solution blueprint on its way to an executable graph. A blueprint becomes a contract,
 * which is JSON text together with a schema hash; the adapter then lowers its proof obligations,
 * compiles it and hands back the graph as another contract. Cancellation is looked at first, then
 * lowering, then compilation, and each stage refuses with its own error code. Most adapter tests
 * therefore spoil one stage and check that its code comes back.
 */
#include "orchestrator/graph/compiler_adapter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/validated_json.h"
#include "cpp/reasoning/blueprint_fixture.h"
#include "json/writer.h"
#include "orchestrator/graph/contract_validators.h"
#include "reasoning/blueprint/blueprint_validator.h"

namespace pellrun::orchestrator {
namespace {

using reasoning::testing::blueprint_text;
using reasoning::testing::parse_or_die;
using reasoning::testing::valid_blueprint;
using Names = std::vector<std::string>;

// No tools are offered with the empty list; the second list offers the one prover that the proof
// obligation test relies on.
const Names kNoCapabilities;
const Names kProver = {"z3_prove"};

// Makes a child operation named "compile" under a root run. That name matters: it comes back as
// the message of the cancellation error.
core::OperationContext compile_context(core::CancellationToken token = core::CancellationToken(),
                                       std::optional<std::uint64_t> deadline = std::nullopt) {
  auto root = core::OperationContext::root("run-1", "trace-1", deadline, std::move(token));
  return core::OperationContext::child_str(*root, "compile").value();
}

// Checks only that the text is JSON and then attaches the blueprint schema without running the
// blueprint validator. This is how broken blueprints get as far as the adapter in the tests below.
ValidatedContract contract_of_text(const std::string& text) {
  return validated_contract(core::parse_json_text(text).value(), kValidatedBlueprintSchema);
}

// Returns the ids in the order of the nodes array, so a comparison with a list also fixes the
// order in which the compiler emits nodes.
Names node_ids(const json::Value& graph) {
  Names ids;
  for (const json::Value& node : graph.find("nodes")->as_array()) ids.push_back(node.find("node_id")->as_string());
  return ids;
}

TEST(ContractValidatorsTest, ValidBlueprintContract) {
  auto contract = validate_solution_blueprint_contract(valid_blueprint(), kNoCapabilities);
  ASSERT_TRUE(contract) << contract.error().display();
  ASSERT_TRUE(contract->schema_hash);
  EXPECT_EQ(*contract->schema_hash, "algorithm-validated-solution-blueprint-v1");
  // The contract stores the compact form of the value, so two contracts for the same blueprint can
  // be compared as text.
  EXPECT_EQ(contract->json.text(), json::to_compact_string(valid_blueprint()));
  EXPECT_TRUE(contract->json.text().starts_with(R"({"assumptions":[],"blueprint_id":"bp-1",)"));
}

TEST(ContractValidatorsTest, InvalidBlueprintCountsEveryFinding) {
  // Plants three defects: two missing members and a negative revision. The expected count is taken
  // from the validator itself, so further findings caused by the same defects do not break the
  // test as long as there are at least three.
  json::Value blueprint = valid_blueprint();
  blueprint.as_object().erase("blueprint_id");
  blueprint.as_object().erase("normalized_goal");
  blueprint.as_object().insert_or_assign("revision", json::Value(-1));
  auto findings = reasoning::validate_solution_blueprint(blueprint, kNoCapabilities);
  ASSERT_FALSE(findings);
  auto contract = validate_solution_blueprint_contract(blueprint, kNoCapabilities);
  ASSERT_FALSE(contract);
  EXPECT_EQ(contract.error().kind(), core::PortErrorKind::InvalidInput);
  EXPECT_EQ(contract.error().code(), "invalid_solution_blueprint");
  EXPECT_EQ(contract.error().message(),
            "blueprint validation failed with " + std::to_string(findings.error().size()) + " diagnostic(s)");
  EXPECT_GE(findings.error().size(), 3u);
}

TEST(ContractValidatorsTest, OneJsonValueWithWhiteSpaceAround) {
  const std::string text = blueprint_text();
  // Space, tab, carriage return and line feed are accepted on both sides of the value.
  EXPECT_TRUE(solution_blueprint_validator(kNoCapabilities, " \t\r\n" + text + " \n"));
  // A second value, a stray character and no value at all are refused under one code, which
  // differs from the code for a well-formed but invalid blueprint.
  for (const std::string& bad : {text + " {}", text + "x", std::string("")}) {
    auto refused = solution_blueprint_validator(kNoCapabilities, bad);
    ASSERT_FALSE(refused) << bad.size();
    EXPECT_EQ(refused.error().code(), "invalid_contract_json");
    EXPECT_EQ(refused.error().kind(), core::PortErrorKind::InvalidInput);
  }
  EXPECT_EQ(blueprint_graph_validator("[1] 2").error().code(), "invalid_contract_json");
}

TEST(ContractValidatorsTest, GraphMembersArePresenceChecked) {
  // Members are looked for in the order graph_id, graph_hash, nodes, edges, and the first one
  // missing is named: the first case lacks both graph_id and graph_hash but reports graph_id. An
  // array has no members, so it fails at graph_id as well.
  const std::pair<std::string, std::string> cases[] = {
      {R"({"nodes":[],"edges":[]})", "compiled graph missing graph_id"},
      {R"([1,2])", "compiled graph missing graph_id"},
      {R"({"graph_id":"g","nodes":[],"edges":[]})", "compiled graph missing graph_hash"},
      {R"({"graph_id":"g","graph_hash":"h","edges":[]})", "compiled graph missing nodes"},
      {R"({"graph_id":"g","graph_hash":"h","nodes":[]})", "compiled graph missing edges"},
  };
  for (const auto& [text, message] : cases) {
    auto refused = blueprint_graph_validator(text);
    ASSERT_FALSE(refused) << text;
    EXPECT_EQ(refused.error().code(), "invalid_blueprint_graph");
    EXPECT_EQ(refused.error().message(), message);
  }
  // Null counts as present, so this validator does not guarantee that nodes and edges are arrays.
  auto null_nodes = blueprint_graph_validator(R"({"graph_id":"g","graph_hash":"h","nodes":null,"edges":null})");
  ASSERT_TRUE(null_nodes);
  EXPECT_EQ(*null_nodes, "algorithm-validated-blueprint-graph-v1");
}

TEST(CompilerAdapterTest, CompilesAValidatedBlueprint) {
  CompilerAdapter adapter;
  auto blueprint = validate_solution_blueprint_contract(valid_blueprint(), kNoCapabilities);
  ASSERT_TRUE(blueprint);
  auto graph = adapter.compile(compile_context(), *blueprint, kNoCapabilities);
  ASSERT_TRUE(graph) << graph.error().display();
  EXPECT_EQ(*graph->schema_hash, "algorithm-validated-blueprint-graph-v1");
  const json::Value decoded = core::decode_validated_json(graph->json).value();
  // The single step "solve" yields a reason node and a verify node; the terminal verification and
  // the final synthesis follow once for the whole graph.
  EXPECT_EQ(node_ids(decoded), (Names{"solve:reason:0", "solve:verify:0", "verify:terminal", "synthesize:final"}));
  EXPECT_EQ(decoded.find("graph_hash")->as_string().size(), 64u);
  // Decoding the text and writing it again gives the same text, so the graph too is stored in
  // compact form.
  EXPECT_EQ(graph->json.text(), json::to_compact_string(decoded));
}

TEST(CompilerAdapterTest, ProofObligationsBecomeToolIntents) {
  // The claim reads 0 + 1*x >= 0 for an integer x. It is tied to the step "solve", which is where
  // the tool node's id "solve:tool:0" gets its first part.
  const std::string obligations =
      R"([{"obligation_id":"o1","source_step_id":"solve","description":"x nonneg","proof":{"fragment":"qf_lia",)"
      R"("variables":[{"name":"x","sort":"int"}],"claim":{"relation":"ge","lhs":{"constant":0,"coefficients":)"
      R"([{"name":"x","coefficient":1}]},"rhs":{"constant":0,"coefficients":[]}}}}])";
  json::Value blueprint = valid_blueprint();
  blueprint.as_object().insert_or_assign("verification_obligations", parse_or_die(obligations));
  CompilerAdapter adapter;
  auto graph = adapter.compile(compile_context(), contract_of_text(json::to_compact_string(blueprint)), kProver);
  ASSERT_TRUE(graph) << graph.error().display();
  const json::Value decoded = core::decode_validated_json(graph->json).value();
  const Names ids = node_ids(decoded);
  EXPECT_NE(std::find(ids.begin(), ids.end(), "solve:tool:0"), ids.end());

  // A lowering failure never reaches the compiler.
  blueprint.as_object().insert_or_assign(
      "verification_obligations",
      parse_or_die(R"([{"obligation_id":"o1","source_step_id":"nope","proof":{"fragment":"qf_lia",)"
                   R"("variables":[{"name":"x","sort":"int"}],"claim":{}}}])"));
  // The obligation now names a step the blueprint does not have, and its claim is empty too; the
  // error names source_step_id, so the step reference is what gets reported.
  auto refused = adapter.compile(compile_context(), contract_of_text(json::to_compact_string(blueprint)), kProver);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().code(), "proof_obligation_lowering_failed");
  EXPECT_EQ(refused.error().message(), "invalid blueprint field for verification obligations: source_step_id");
}

TEST(CompilerAdapterTest, CompileFailure) {
  json::Value blueprint = valid_blueprint();
  // The missing goal does not disturb the lowering of obligations, so the refusal comes from
  // compilation, and its message carries the validator's wording.
  blueprint.as_object().erase("normalized_goal");
  CompilerAdapter adapter;
  auto refused = adapter.compile(compile_context(), contract_of_text(json::to_compact_string(blueprint)),
                                 kNoCapabilities);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().kind(), core::PortErrorKind::InvalidInput);
  EXPECT_EQ(refused.error().code(), "blueprint_compile_failed");
  EXPECT_TRUE(refused.error().message().starts_with("blueprint validation failed with ")) << refused.error().message();
}

TEST(CompilerAdapterTest, CancellationOnlyBeforeAnyWork) {
  CompilerAdapter adapter;
  core::CancellationToken token;
  // Cancelled before the context is made; the context receives a copy of the token, which still
  // reports the cancellation.
  token.cancel();
  json::Value broken = valid_blueprint();
  // The blueprint could not compile anyway. Getting the cancellation error instead of a compile
  // error shows that the token is checked before the contract is worked on.
  broken.as_object().erase("steps");
  auto cancelled = adapter.compile(compile_context(token), contract_of_text(json::to_compact_string(broken)),
                                   kNoCapabilities);
  ASSERT_FALSE(cancelled);
  EXPECT_EQ(cancelled.error().kind(), core::PortErrorKind::Cancelled);
  EXPECT_EQ(cancelled.error().code(), "compile_cancelled");
  EXPECT_EQ(cancelled.error().message(), "compile");

  // A passed deadline is not looked at.
  auto late = adapter.compile(compile_context(core::CancellationToken(), 1),
                              contract_of_text(blueprint_text()), kNoCapabilities);
  EXPECT_TRUE(late) << late.error().display();
}

}  // namespace
}  // namespace pellrun::orchestrator
