/*
 * Runs solve requests through planning with a ready-made blueprint and checks how the blueprint is
 * bound to the request and compiled into a graph. Success is judged by the binding's fields, the
 * graph's nodes and the order of public events. The failures cover both sides of the binding: a
 * blueprint for another problem stops before any event, while a refusing compile port leaves the
 * binding's events in place. The last test checks the binding input alone, without a runtime.
 */
#include "orchestrator/solve/compilation_stage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/sha256.h"
#include "cpp/reasoning/blueprint_fixture.h"
#include "stage_fixtures.h"

namespace pellrun::orchestrator {
namespace {

using reasoning::testing::valid_blueprint;
using testing::CompilingRuntime;
using testing::event_of;
using testing::kinds_from;
using testing::request_for;
using testing::run_to_running;
using testing::stages_planning;
using Names = std::vector<std::string>;

// Keeps document order, so comparing the result also pins the order of the nodes. Needs a graph
// with a `nodes` array whose members all have a text `node_id`, since the lookups are dereferenced
// unchecked.
Names node_ids(const json::Value& graph) {
  Names ids;
  for (const json::Value& node : graph.find("nodes")->as_array()) ids.push_back(node.find("node_id")->as_string());
  return ids;
}

TEST(CompilationStageTest, BindsAndCompilesTheValidatedBlueprint) {
  CompilingRuntime f;
  auto outcome = run_to_running(*f.runtime, request_for("1"), stages_planning(valid_blueprint()));
  ASSERT_TRUE(outcome.result) << outcome.result.error().display();
  ASSERT_TRUE(outcome.compiled);
  EXPECT_EQ(outcome.final_state, SolveState::Running);

  const CompiledGraph& compiled = outcome.compiled->compiled;
  const contracts::BlueprintBinding& binding = compiled.binding;
  EXPECT_EQ(binding.blueprint_id, "bp-1");
  EXPECT_EQ(binding.problem_ref, "problem:1");
  EXPECT_EQ(binding.request_id, "1");
  EXPECT_EQ(binding.trace_id, "1");  // no trace id: the request id
  EXPECT_EQ(binding.route_ref, outcome.compiled->references.route_ref);
  EXPECT_EQ(binding.profile_ref, outcome.compiled->references.profile_ref);
  // With this runtime the snapshot digest is that of the two-character text [].
  EXPECT_EQ(binding.capability_snapshot_sha256, core::sha256_hex("[]"));
  // The reference joins the request id and the blueprint's identity, so it can be rebuilt from the
  // binding alone.
  EXPECT_EQ(compiled.binding_ref, "blueprint-binding://1/" + binding.blueprint_identity);
  EXPECT_EQ(node_ids(compiled.graph),
            (Names{"solve:reason:0", "solve:verify:0", "verify:terminal", "synthesize:final"}));
  // Only the length is pinned, which is that of a SHA-256 digest in hex; the value may change with
  // the graph's content.
  EXPECT_EQ(compiled.graph.find("graph_hash")->as_string().size(), 64u);

  // The list starts at the first blueprint event, leaving earlier planning events out. The first
  // state change follows the binding and the second follows the compilation, so a run is not shown
  // as running before its graph exists.
  EXPECT_EQ(kinds_from(*f.sink, "blueprint_created"),
            (Names{"blueprint_created", "blueprint_bound", "run_state_changed", "graph_compiled",
                   "run_state_changed"}));
  const PublicTraceEvent bound = event_of(*f.sink, "blueprint_bound");
  EXPECT_EQ(bound.summary,
            "The validated public blueprint was bound to immutable request, route, profile, trace, and capability "
            "facts.");
  EXPECT_EQ(bound.evidence_refs, (Names{compiled.binding_ref}));
  EXPECT_EQ(bound.node_id, "planner");
  EXPECT_EQ(event_of(*f.sink, "graph_compiled").summary, "The solution blueprint was compiled into an executable graph.");
  EXPECT_EQ(event_of(*f.sink, "blueprint_created").node_id, std::nullopt);
  const std::vector<PublicTraceEvent> kept = f.sink->kept();
  EXPECT_EQ(kept.back().summary, "Solve request entered running state.");
}

TEST(CompilationStageTest, ABlueprintOfAnotherProblemIsNotBound) {
  CompilingRuntime f;
  // The fixture blueprint names problem:1, while request 2 stands for problem:2.
  auto outcome = run_to_running(*f.runtime, request_for("2"), stages_planning(valid_blueprint()));
  ASSERT_FALSE(outcome.result);
  ASSERT_NE(outcome.result.error().get_if<solve_error::CompileFailed>(), nullptr)
      << outcome.result.error().display();
  // Attempts are counted rather than kept events, which shows that the mismatch is found before
  // either event is even offered to the sink.
  EXPECT_EQ(f.sink->attempts_of("blueprint_created"), 0u);
  EXPECT_EQ(f.sink->attempts_of("blueprint_bound"), 0u);
}

TEST(CompilationStageTest, ACompilePortFailureAfterPlanned) {
  testing::FakeRuntime f;  // its compile port refuses every call
  f.set_host_limits(CanonicalHostLimits{.max_tokens = 1250000, .max_tool_calls = 8, .max_nodes = 128,
                                        .max_wall_time_ms = 1200000, .max_cost_micro_usd = 12500000});
  auto outcome = run_to_running(*f.runtime, request_for("1"), stages_planning(valid_blueprint()));
  ASSERT_FALSE(outcome.result);
  const auto* failed = outcome.result.error().get_if<solve_error::CompileFailed>();
  ASSERT_NE(failed, nullptr) << outcome.result.error().display();
  // The port's error reaches the caller as one text made of its kind, its code and its message.
  EXPECT_EQ(failed->texts, (Names{"Unavailable/fake_port_unused: this fake port is not scripted"}));
  // The run stopped in Planned: the binding's events stand, nothing was
  // compiled, and the run was closed as failed.
  EXPECT_EQ(kinds_from(*f.sink, "blueprint_created"),
            (Names{"blueprint_created", "blueprint_bound", "run_state_changed", "run_failed"}));
  EXPECT_EQ(f.sink->attempts_of("graph_compiled"), 0u);
}

TEST(CompilationStageTest, BindingInputOfARequest) {
  SolveRequest request = request_for("r-9");
  request.trace_id = "t-9";
  // The fields are filled by position and are all texts, so a swapped order would still compile.
  // Distinct values let the checks below catch it: the first is the capability digest, the second
  // the route, the third the profile.
  const RouteReferences references{"c", "route:x", "strategy-config:y", "router://z"};
  const reasoning::BlueprintBindingRequest input = blueprint_binding_request(request, references);
  EXPECT_EQ(input.problem_ref, "problem:r-9");
  EXPECT_EQ(input.route_ref, "route:x");
  EXPECT_EQ(input.profile_ref, "strategy-config:y");
  EXPECT_EQ(input.request_id, "r-9");
  EXPECT_EQ(input.trace_id, "t-9");
  EXPECT_EQ(input.capability_snapshot_sha256, "c");
}

}  // namespace
}  // namespace pellrun::orchestrator
