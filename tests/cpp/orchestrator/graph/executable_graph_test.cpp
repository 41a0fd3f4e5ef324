/*
 * Turns graph JSON into nodes and edges and checks which faults surface when. Reading the graph
 * refuses only what would prevent indexing, while other malformed members are kept and reported by
 * the accessor that asks for them. Both kinds of refusal are InvalidGraph errors naming a field,
 * and the tests compare that name.
 */
#include "orchestrator/graph/executable_graph.h"

#include <gtest/gtest.h>

#include "graph_fakes.h"

namespace pellrun::orchestrator {
namespace {

using testing::parse_value;

// For any other kind of error it returns a marked text with the error's display, so a comparison
// fails with a readable message instead of following a null pointer.
std::string invalid_field(const SolveError& error) {
  const auto* invalid = error.get_if<solve_error::InvalidGraph>();
  return invalid != nullptr ? invalid->field : "<not InvalidGraph: " + error.display() + ">";
}

TEST(ExecutableGraph, ReadsNodesEdgesAndGraphIdAndIndexesTheLastOfEqualIds) {
  auto graph = ExecutableGraph::read(parse_value(R"({
    "graph_id": 17,
    "nodes": [{"node_id": "b", "kind": "reason", "mark": 1}, {"node_id": "a", "kind": "tool"},
              {"node_id": "b", "kind": "verify", "mark": 2}],
    "edges": [{"from": "a", "to": "b", "on_status": "success", "condition": "", "priority": 0}]})"));
  ASSERT_TRUE(graph.has_value()) << graph.error().display();
  // The id is kept as the JSON value it was, here a number, and is not turned into a string.
  EXPECT_EQ(graph->graph_id(), json::Value(17));
  // All three nodes stay in the list although two share the id "b". The index has just two ids,
  // sorted and not in document order, and looking up "b" gives the later node, the one with mark
  // 2.
  EXPECT_EQ(graph->nodes().size(), 3u);
  EXPECT_EQ(graph->node_ids(), (std::vector<std::string_view>{"a", "b"}));
  const GraphNode* b = graph->find_node("b");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(*b->object().find("mark"), json::Value(2));
  EXPECT_EQ(graph->find_node("c"), nullptr);
  ASSERT_EQ(graph->edges().size(), 1u);
  EXPECT_EQ(*graph->edges()[0].from(), "a");
  EXPECT_EQ(graph->edges()[0].on_status().value(), EdgeStatusRule::Success);
}

TEST(ExecutableGraph, RefusesOnlyWhatIndexingNeeds) {
  struct Case {
    const char* graph;
    const char* field;
  };
  // A list that is absent and one of the wrong type give the same field name. A node that is not
  // an object, such as 7, is reported as lacking its node_id.
  const Case cases[] = {
      {R"({"edges": []})", "nodes"},
      {R"({"nodes": {}, "edges": []})", "nodes"},
      {R"({"nodes": [{"kind": "reason"}], "edges": []})", "node_id"},
      {R"({"nodes": [7], "edges": []})", "node_id"},
      {R"({"nodes": []})", "edges"},
      {R"({"nodes": [], "edges": "x"})", "edges"},
  };
  for (const Case& c : cases) {
    auto graph = ExecutableGraph::read(parse_value(c.graph));
    ASSERT_FALSE(graph.has_value()) << c.graph;
    EXPECT_EQ(invalid_field(graph.error()), c.field) << c.graph;
  }
  // A malformed kind or slot list stays in the graph; its accessor reports it.
  auto lazy = ExecutableGraph::read(parse_value(R"({"nodes": [{"node_id": "n", "kind": 3, "output_slots": [1]}],
                                                   "edges": []})"));
  // For slots and references, a wrong element type and an absent member are both errors, each
  // under the member's own name. An absent graph_id is not an error and reads as null.
  ASSERT_TRUE(lazy.has_value());
  EXPECT_EQ(invalid_field(lazy->nodes()[0].kind_text().error()), "kind");
  EXPECT_EQ(invalid_field(lazy->nodes()[0].output_slots().error()), "output_slots");
  EXPECT_EQ(invalid_field(lazy->nodes()[0].input_refs().error()), "input_refs");
  EXPECT_TRUE(lazy->graph_id().is_null());
}

TEST(GraphNode, ReadsPoliciesByTheirRules) {
  struct Case {
    const char* retry_policy;
    // Empty means that the policy must be refused.
    std::optional<std::uint32_t> attempts;
  };
  // Whole numbers from 1 to 3 are accepted. 0 and 4 lie just outside the range; a fraction, a
  // string, a negative number and a policy that is not an object are refused under the same field
  // path.
  const Case cases[] = {
      {R"({"max_attempts": 1})", 1}, {R"({"max_attempts": 3})", 3},     {R"({"max_attempts": 4})", std::nullopt},
      {R"({"max_attempts": 0})", std::nullopt}, {R"({"max_attempts": 2.5})", std::nullopt},
      {R"({"max_attempts": "3"})", std::nullopt}, {R"({"max_attempts": -1})", std::nullopt},
      {R"(3)", std::nullopt},
  };
  for (const Case& c : cases) {
    // Nodes can be made directly from JSON without reading a graph, so each case holds only the
    // member under test.
    GraphNode node(parse_value(std::string(R"({"node_id":"n","retry_policy":)") + c.retry_policy + "}"));
    auto attempts = node.max_attempts();
    if (c.attempts) {
      EXPECT_EQ(attempts.value(), *c.attempts) << c.retry_policy;
    } else {
      ASSERT_FALSE(attempts.has_value()) << c.retry_policy;
      EXPECT_EQ(invalid_field(attempts.error()), "node.retry_policy.max_attempts");
    }
  }
  EXPECT_EQ(GraphNode(parse_value(R"({"failure_policy":{"action":"abort"}})")).failure_policy_action().value(),
            "abort");
  // An absent policy, a policy that is not an object and an action that is not a string are not
  // told apart: all three name the full path.
  for (const char* bad : {R"({})", R"({"failure_policy":"abort"})", R"({"failure_policy":{"action":1}})"}) {
    EXPECT_EQ(invalid_field(GraphNode(parse_value(bad)).failure_policy_action().error()), "node.failure_policy.action")
        << bad;
  }
}

TEST(GraphEdge, ReportsEachMalformedMemberByName) {
  GraphEdge edge(parse_value(R"({"to": 5, "on_status": "sometimes", "condition": 1, "priority": -2})"));
  EXPECT_EQ(invalid_field(edge.from().error()), "from");
  EXPECT_FALSE(edge.to().has_value());
  EXPECT_EQ(invalid_field(edge.on_status().error()), "edge.on_status");
  EXPECT_EQ(invalid_field(edge.condition().error()), "condition");
  EXPECT_EQ(invalid_field(edge.priority().error()), "edge.priority");
  // The field name tells two faults apart: a string outside the known rules, like "sometimes"
  // above, gives "edge.on_status", while a value that is not a string gives plain "on_status".
  EXPECT_EQ(invalid_field(GraphEdge(parse_value(R"({"on_status": 1})")).on_status().error()), "on_status");
  GraphEdge good(parse_value(R"({"from":"a","to":"b","on_status":"always","condition":"x exists","priority":9})"));
  EXPECT_EQ(good.on_status().value(), EdgeStatusRule::Always);
  EXPECT_EQ(good.condition().value(), "x exists");
  EXPECT_EQ(good.priority().value(), 9u);
  EXPECT_EQ(good.to().value(), "b");
}

TEST(GraphNodeKind, KindTextsAreExactAndCaseSensitive) {
  EXPECT_EQ(graph_node_kind("synthesize"), GraphNodeKind::Synthesize);
  EXPECT_FALSE(graph_node_kind("Reason").has_value());
  EXPECT_FALSE(graph_node_kind("portfolio").has_value());
  // Each kind must survive the way to text and back. The list is written by hand, so a new kind
  // has to be added here to be covered.
  for (GraphNodeKind kind : {GraphNodeKind::Reason, GraphNodeKind::Tool, GraphNodeKind::Verify,
                             GraphNodeKind::Synthesize}) {
    EXPECT_EQ(graph_node_kind(graph_node_kind_text(kind)), kind);
  }
}

}  // namespace
}  // namespace pellrun::orchestrator
