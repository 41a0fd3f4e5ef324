// Dependency readiness of a graph node: sources, status rules, conditions
// and priorities.
#include "orchestrator/graph/node_readiness.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "json/parser.h"

namespace pellrun::orchestrator {
namespace {

// The text must parse and be an array, but the members of an edge are not checked here. That lets
// the malformed edges below reach the readiness check itself.
std::vector<GraphEdge> edges_of(std::string_view text) {
  const json::Value parsed = json::parse(text).value();
  std::vector<GraphEdge> edges;
  for (const json::Value& edge : parsed.as_array()) edges.emplace_back(edge);
  return edges;
}

// Values are pasted in without escaping, so a quote or backslash in an argument would break the
// JSON. The default condition is one that holds without any committed output, which leaves status
// and priority as the only things under test.
std::string edge(std::string_view from, std::string_view on_status = "success", std::uint64_t priority = 0,
                 std::string_view condition = "upstream completed") {
  return "{\"from\": \"" + std::string(from) + "\", \"to\": \"n\", \"on_status\": \"" + std::string(on_status) +
         "\", \"condition\": \"" + std::string(condition) + "\", \"priority\": " + std::to_string(priority) + "}";
}

// Keeps the three outcomes apart: an error for a malformed edge, an empty optional for a node that
// has to wait, and a priority for a ready one.
std::expected<std::optional<std::uint64_t>, SolveError> readiness(const std::string& edges,
                                                                  const CompletionStatus& completed,
                                                                  const json::Object& committed = {}) {
  const std::vector<GraphEdge> parsed = edges_of(edges);
  return dependency_ready_priority("n", parsed, completed, committed);
}

std::optional<std::uint64_t> ready(const std::string& edges, const CompletionStatus& completed,
                                   const json::Object& committed = {}) {
  auto result = readiness(edges, completed, committed);
  // A refusal would come back as nullopt, exactly like a waiting node; this check is what tells
  // the two apart.
  EXPECT_TRUE(result.has_value()) << result.error().display();
  return result.value_or(std::nullopt);
}

// With no edge pointing at "n" the priority is 0.
TEST(NodeReadiness, ANodeWithoutIncomingEdgesIsReadyFirst) {
  EXPECT_EQ(ready("[]", {}), 0u);
  EXPECT_EQ(ready("[" + edge("a") + "]", {}, {}), std::nullopt);  // its source has not completed
  // Edges that do not lead to "n" are passed over before their other members are looked at, so
  // neither the bogus status nor the missing "to" is an error.
  EXPECT_EQ(ready(R"([{"from": "a", "to": "other", "on_status": "bogus"}, {"from": "x"}])", {}), 0u);
}

// The result is the maximum over sources of each source's minimum. Sources a with 1 and b with 7
// give 7; two edges from a with 9 and 4 give 4.
TEST(NodeReadiness, TheLargestSourcePriorityWinsAndEachSourceOffersItsSmallest) {
  const CompletionStatus done = {{"a", false}, {"b", false}};
  EXPECT_EQ(ready("[" + edge("a", "success", 1) + "," + edge("b", "success", 7) + "]", done), 7u);
  EXPECT_EQ(ready("[" + edge("a", "success", 9) + "," + edge("a", "always", 4) + "]", done), 4u);
  // One unsatisfied source keeps the node waiting.
  EXPECT_EQ(ready("[" + edge("a") + "," + edge("c", "always") + "]", done), std::nullopt);
}

// The flag stored for a completed source says whether it failed. "always" accepts both values, but
// the source still has to have completed.
TEST(NodeReadiness, StatusRulesFollowTheSourcesCompletion) {
  struct Case {
    const char* rule;
    bool source_failed;
    bool ready;
  };
  for (const Case& c : {Case{"success", false, true}, Case{"success", true, false}, Case{"failure", true, true},
                        Case{"failure", false, false}, Case{"always", true, true}, Case{"always", false, true}}) {
    EXPECT_EQ(ready("[" + edge("a", c.rule) + "]", {{"a", c.source_failed}}).has_value(), c.ready)
        << c.rule << " failed=" << c.source_failed;
  }
}

// A blank condition, "always" and "upstream completed" need no output. The others name one: outer
// blanks are ignored and "final answer" finds the key final_answer.
TEST(NodeReadiness, ConditionsNameCommittedOutputs) {
  const CompletionStatus done = {{"a", false}};
  json::Object committed;
  committed.insert_or_assign("final_answer", 1);
  for (std::string_view condition : {"", "  ", "always", "upstream completed", " final answer exists ",
                                     "final answer available", "final  answer completed"}) {
    // Inner blanks are not collapsed, so the doubled space does not match final_answer and the
    // node waits.
    const bool needs_second_space = condition == "final  answer completed";
    EXPECT_EQ(ready("[" + edge("a", "success", 3, condition) + "]", done, committed).has_value(), !needs_second_space)
        << condition;
  }
  // A well-formed condition on an output that is not there makes the node wait; it is not an
  // error.
  EXPECT_EQ(ready("[" + edge("a", "success", 3, "proof exists") + "]", done, committed), std::nullopt);
}

// A missing or wrongly typed member is reported by its bare name, a value of the right type but
// outside the accepted set with the "edge." prefix. The first two cases have no completed source,
// which shows that "from" and the type of "on_status" are checked before completion matters.
TEST(NodeReadiness, RefusesMalformedEdges) {
  struct Case {
    std::string edges;
    CompletionStatus completed;
    std::string field;
  };
  const Case cases[] = {
      {R"([{"to": "n", "on_status": "success", "condition": "", "priority": 0}])", {}, "from"},
      {R"([{"from": "a", "to": "n", "on_status": 1, "condition": "", "priority": 0}])", {}, "on_status"},
      {R"([{"from": "a", "to": "n", "on_status": "sometimes", "condition": "", "priority": 0}])", {{"a", false}},
       "edge.on_status"},
      {R"([{"from": "a", "to": "n", "on_status": "success", "priority": 0}])", {{"a", false}}, "condition"},
      {"[" + edge("a", "success", 0, "answer pending") + "]", {{"a", false}}, "edge.condition"},
      {R"([{"from": "a", "to": "n", "on_status": "success", "condition": "", "priority": -1}])", {{"a", false}},
       "edge.priority"},
      // A malformed edge is reported even behind a source that keeps the
      // node waiting.
      {"[" + edge("a") + R"(, {"from": "b", "to": "n", "on_status": "success", "condition": "", "priority": 2.5}])",
       {{"b", false}}, "edge.priority"},
  };
  for (const Case& c : cases) {
    auto result = readiness(c.edges, c.completed);
    ASSERT_FALSE(result.has_value()) << c.edges;
    EXPECT_EQ(result.error().display(), SolveError::invalid_graph(c.field).display()) << c.edges;
  }
  // The rule of a source that has not completed is only required to be a
  // text.
  EXPECT_EQ(ready(R"([{"from": "a", "to": "n", "on_status": "sometimes", "condition": "", "priority": 0}])", {}),
            std::nullopt);
}

}  // namespace
}  // namespace pellrun::orchestrator
