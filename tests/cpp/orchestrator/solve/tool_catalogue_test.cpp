/*
 * Checks how the tool port's capability names become the lists and the digest used for planning.
 * From one set of names the builder makes a sorted list without repeats, a router list with the
 * served families added, a strategy list with two fixed names added, and a JSON digest. The reader
 * gets the names through the port and turns a failure into a planner node error. The last test
 * covers a neighbouring step, admitting a request and giving its signature to the planner.
 */
#include "orchestrator/solve/tool_catalogue.h"

#include <gtest/gtest.h>

#include "cpp/orchestrator/run/runtime_fakes.h"
#include "json/writer.h"

namespace pellrun::orchestrator {
namespace {

using Names = std::vector<std::string>;

// Expected digests were computed apart from this code (SHA-256 of the
// compact array text with Python's hashlib).
constexpr std::string_view kSha256OfEmptyArray = "4f53cda18c2baa0c0354bb5f9a3ecbe5ed12ab4d8e11ba873c2f11161202b945";
// Hash of the nine bytes ["a","b"], written without spaces; other spacing or order would change
// it.
constexpr std::string_view kSha256OfAB = "0473ef2dc0d324ab659d3580c1134e9d812035905c4781fdd6d529b0c6860e13";

// The tail shared by the expected digests, including the closing brace. The comparison is on exact
// text, so a change of key order or wording in the digest breaks these tests.
const std::string kRules =
    "\"planner_rule\":\"Select capability names only from the planner capability list. Do not invent arguments in "
    "the blueprint unless they are explicitly derived from the public problem.\",\"runtime_rule\":\"Brimsel resolves "
    "the exact per-tool schema hash after blueprint validation and before every ToolPort dispatch.\"}";

TEST(ToolCatalogue, NoCapabilities) {
  const ToolCatalogue catalogue = build_tool_catalogue({});
  EXPECT_TRUE(catalogue.run_capabilities.empty());
  EXPECT_TRUE(catalogue.router_availability_names.empty());
  // The two fixed names are there even when the port offers nothing.
  EXPECT_EQ(catalogue.strategy_capability_snapshot, (Names{"model.chat", "verifier.process"}));
  EXPECT_EQ(json::to_compact_string(catalogue.tool_contract_digest),
            "{\"catalog_capabilities\":[],\"catalog_capabilities_sha256\":\"" + std::string(kSha256OfEmptyArray) +
                "\",\"catalog_capability_count\":0," + kRules);
}

TEST(ToolCatalogue, DuplicatesAppearOnceAndAreCountedOnce) {
  // Four names go in and two remain. The count and the hash are both taken from the cleaned list,
  // so the port's order and repeats cannot change the digest.
  const ToolCatalogue catalogue = build_tool_catalogue({"b", "a", "b", "a"});
  EXPECT_EQ(catalogue.run_capabilities, (Names{"a", "b"}));
  EXPECT_EQ(catalogue.router_availability_names, (Names{"a", "b"}));
  EXPECT_EQ(catalogue.strategy_capability_snapshot, (Names{"a", "b", "model.chat", "verifier.process"}));
  EXPECT_EQ(json::to_compact_string(catalogue.tool_contract_digest),
            "{\"catalog_capabilities\":[\"a\",\"b\"],\"catalog_capabilities_sha256\":\"" + std::string(kSha256OfAB) +
                "\",\"catalog_capability_count\":2," + kRules);
}

TEST(ToolCatalogue, RouterNamesAddTheServedFamilies) {
  const ToolCatalogue catalogue = build_tool_catalogue({"sympy_simplify", "model.chat"});
  EXPECT_EQ(catalogue.run_capabilities, (Names{"model.chat", "sympy_simplify"}));
  // sympy_simplify serves the symbolic_algebra, combinatorics and
  // complex_analysis families of the router's table.
  EXPECT_EQ(catalogue.router_availability_names,
            (Names{"combinatorics", "complex_analysis", "model.chat", "symbolic_algebra", "sympy_simplify"}));
  // A tool already named model.chat is listed once in the strategy snapshot.
  EXPECT_EQ(catalogue.strategy_capability_snapshot, (Names{"model.chat", "sympy_simplify", "verifier.process"}));
}

TEST(ToolCatalogue, SortsByBytes) {
  // Byte values give the order: B is 0x42, _ is 0x5F, a is 0x61, b is 0x62, and the accented
  // letter starts with 0xC3. A locale-aware sort would mix the cases.
  EXPECT_EQ(sorted_unique({"b", "B", "a", "_", "\xc3\xa9", "B"}), (Names{"B", "_", "a", "b", "\xc3\xa9"}));
}

TEST(ToolCatalogue, ReadsThePortOnceWithTheRootContext) {
  testing::FakeRuntime f;
  f.tool->names = {"z", "y"};
  const auto root = testing::test_root();
  SolveRequest request{.request_id = "r-1", .problem = "p", .math_signature = "s", .run_id = {}, .trace_id = {}};
  SolveState state = SolveState::Received;
  std::uint64_t sequence = 0;
  const RunScope scope{*f.runtime, root, request, state, sequence, std::chrono::steady_clock::now()};

  auto catalogue = read_tool_catalogue(scope);
  ASSERT_TRUE(catalogue.has_value());
  EXPECT_EQ(catalogue->run_capabilities, (Names{"y", "z"}));
  EXPECT_EQ(f.tool->calls, 1);
  // The port sees the root operation itself, not a child context opened for the planner.
  EXPECT_EQ(f.tool->last_operation_id, "solve");

  // Set only after the first read has succeeded, so the same scope shows both outcomes. The port's
  // error must come back unchanged inside the node error.
  f.tool->error = core::PortError(core::PortErrorKind::Unavailable, "registry_down", "tools unavailable");
  auto failed = read_tool_catalogue(scope);
  ASSERT_FALSE(failed.has_value());
  const auto* node = failed.error().get_if<solve_error::NodeFailed>();
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->node_id, "planner");
  EXPECT_EQ(node->component, "tool_registry");
  EXPECT_EQ(node->error, *f.tool->error);
  // Covers both reads: neither success nor failure tries to publish an event.
  EXPECT_TRUE(f.sink->attempts.empty());
}

TEST(AdmittedRequest, BlankSignatureBecomesGeneral) {
  struct Case {
    std::string given;
    std::string admitted;
  };
  const Case cases[] = {
      {"", "general"},
      {"   ", "general"},
      {"\t\u3000\n", "general"},
      {"GeneralMathQuestion", "GeneralMathQuestion"},
      {" ComplexAnalysis ", " ComplexAnalysis "},  // kept untrimmed
  };
  for (const Case& c : cases) {
    const SolveRequest request{.request_id = "r-1", .problem = "Find x.", .math_signature = c.given,
                               .run_id = std::nullopt, .trace_id = std::nullopt};
    const SolveRequest admitted = admit_request(request);
    EXPECT_EQ(admitted.math_signature, c.admitted) << '"' << c.given << '"';
    EXPECT_EQ(admitted.request_id, "r-1");
    // Built from the admitted request, because the planner's prior is the signature as admission
    // left it; a blank one has already become "general".
    const reasoning::PlannerRequest problem = planner_problem(admitted);
    EXPECT_EQ(problem.problem_ref, "problem:r-1");
    EXPECT_EQ(problem.problem, "Find x.");
    EXPECT_EQ(problem.math_signature_prior, c.admitted);
  }
}

}  // namespace
}  // namespace pellrun::orchestrator
