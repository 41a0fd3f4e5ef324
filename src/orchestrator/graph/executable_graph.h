// The executable graph as the scheduler and the node executor read it: the
// compiler's graph document read once into typed nodes and edges, each
// keeping its own JSON object beside the typed members (the executor
// measures and hashes a node's JSON, lineages rewrite node copies).
//
// Reading is lazy about everything a run may never reach: a node whose
// "kind" or "output_slots" is malformed is still part of the graph, and the
// error (InvalidGraph naming the member) comes from the accessor when a
// caller asks for that member. Only what the scheduler needs to index the
// graph is checked up front.
//
// Plain values; copies are deep. Safe to read from several threads at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"
#include "orchestrator/run/solve_error.h"

namespace pellrun::orchestrator {

// The four node kinds the executor runs, by their exact, case-sensitive
// texts. Any other text is carried as it is and refused by the executor.
enum class GraphNodeKind : std::uint8_t { Reason, Tool, Verify, Synthesize };

// The kind of an exact kind text, or nothing ("Reason" is not a kind).
std::optional<GraphNodeKind> graph_node_kind(std::string_view text) noexcept;
std::string_view graph_node_kind_text(GraphNodeKind kind) noexcept;

// The member's text: absent, not a string or `object` not an object gives
// InvalidGraph naming `name`.
std::expected<std::string_view, SolveError> graph_str_field(const json::Value& object, std::string_view name);

// The member's string items: absent, not an array, or holding an item that
// is not a string gives InvalidGraph naming `name`.
std::expected<std::vector<std::string>, SolveError> graph_str_list_field(const json::Value& object,
                                                                         std::string_view name);

// One node of the graph: its JSON object and the members read from it.
class GraphNode {
 public:
  // Reads the typed members once; never fails (a malformed member is
  // reported by its accessor).
  explicit GraphNode(json::Value object);

  const json::Value& object() const noexcept { return object_; }

  // "node_id": InvalidGraph "node_id" when absent or not a string.
  std::expected<std::string_view, SolveError> node_id() const;
  // "kind": InvalidGraph "kind" when absent or not a string.
  std::expected<std::string_view, SolveError> kind_text() const;
  // "output_slots" in order, duplicates kept: InvalidGraph "output_slots".
  std::expected<std::span<const std::string>, SolveError> output_slots() const;
  // "input_refs" in order, as written: InvalidGraph "input_refs".
  std::expected<std::span<const std::string>, SolveError> input_refs() const;
  // "failure_policy"."action": InvalidGraph "node.failure_policy.action"
  // when the policy is not an object or the action not a string.
  std::expected<std::string_view, SolveError> failure_policy_action() const;
  // "retry_policy"."max_attempts": an integer 1 to 3, else InvalidGraph
  // "node.retry_policy.max_attempts" (also for 2.5, "3", 0 or 4).
  std::expected<std::uint32_t, SolveError> max_attempts() const;

 private:
  json::Value object_;
  std::optional<std::string> node_id_;
  std::optional<std::string> kind_;
  std::optional<std::vector<std::string>> output_slots_;
  std::optional<std::vector<std::string>> input_refs_;
  std::optional<std::string> failure_action_;
  std::optional<std::uint32_t> max_attempts_;
};

// Which completion of an edge's source satisfies it.
enum class EdgeStatusRule : std::uint8_t { Success, Failure, Always };

// One edge of the graph: its JSON object and the members read from it.
class GraphEdge {
 public:
  explicit GraphEdge(json::Value object);

  const json::Value& object() const noexcept { return object_; }

  // "from": InvalidGraph "from" when absent or not a string.
  std::expected<std::string_view, SolveError> from() const;
  // "to": nothing when absent or not a string (such an edge leads nowhere).
  std::optional<std::string_view> to() const;
  // "on_status": InvalidGraph "on_status" when not a string,
  // "edge.on_status" for a text other than "success", "failure", "always".
  std::expected<EdgeStatusRule, SolveError> on_status() const;
  // "condition" as written: InvalidGraph "condition" when not a string.
  std::expected<std::string_view, SolveError> condition() const;
  // "priority": InvalidGraph "edge.priority" unless an unsigned integer.
  std::expected<std::uint64_t, SolveError> priority() const;

 private:
  json::Value object_;
  std::optional<std::string> from_;
  std::optional<std::string> to_;
};

class ExecutableGraph {
 public:
  // Reads a compiled graph. Refusals, in this order: "nodes" absent or not
  // an array gives InvalidGraph "nodes"; a node without a string "node_id"
  // gives InvalidGraph "node_id"; "edges" absent or not an array gives
  // InvalidGraph "edges". Everything else is read lazily (see GraphNode and
  // GraphEdge). When two nodes carry the same id, find_node returns the
  // later one.
  static std::expected<ExecutableGraph, SolveError> read(const json::Value& graph);

  // The graph's "graph_id" as stored (any JSON type; null when absent).
  const json::Value& graph_id() const noexcept { return graph_id_; }
  // The nodes in array order, duplicates included.
  const std::vector<GraphNode>& nodes() const noexcept { return nodes_; }
  const std::vector<GraphEdge>& edges() const noexcept { return edges_; }
  // The node ids in ascending byte order, each once.
  std::vector<std::string_view> node_ids() const;
  // The node named `node_id` (the last of equal ids), or null.
  const GraphNode* find_node(std::string_view node_id) const noexcept;

 private:
  ExecutableGraph() = default;

  json::Value graph_id_;
  std::vector<GraphNode> nodes_;
  std::vector<GraphEdge> edges_;
  std::map<std::string, std::size_t, std::less<>> index_;  // node id -> position in nodes_
};

}  // namespace pellrun::orchestrator
