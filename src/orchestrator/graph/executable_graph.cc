/*
 * Gives typed access to the JSON of a compiled graph. A node copies the members it knows out of
 * its object when it is built and remembers an unusable one as absent, so the error appears only
 * when an accessor asks for it. An edge does this for its two ends but reads status, condition and
 * priority from its kept object on each call. Reading a graph fails only over the node list, a
 * node id or the edge list, so users of the other accessors must still handle their errors.
 */
#include "orchestrator/graph/executable_graph.h"

namespace pellrun::orchestrator {

namespace {

constexpr std::string_view kNodeIdMember = "node_id";
constexpr std::string_view kKindMember = "kind";
constexpr std::string_view kOutputSlotsMember = "output_slots";
constexpr std::string_view kInputRefsMember = "input_refs";
// This name and the next serve only as labels in error reports; the node constructor looks up the
// policy object and its member in two separate steps.
constexpr std::string_view kFailurePolicyAction = "node.failure_policy.action";
constexpr std::string_view kMaxAttempts = "node.retry_policy.max_attempts";
// A node is attempted at least once and at most three times.
constexpr std::uint64_t kMaxNodeAttempts = 3;

// A missing member and one of another type both give nullopt, so the accessors built on this
// report the two cases alike.
std::optional<std::string> string_member(const json::Value& object, std::string_view name) {
  const json::Value* member = object.find(name);
  if (member == nullptr || !member->is_string()) return std::nullopt;
  return member->as_string();
}

std::optional<std::vector<std::string>> string_list_member(const json::Value& object, std::string_view name) {
  const json::Value* member = object.find(name);
  if (member == nullptr || !member->is_array()) return std::nullopt;
  std::vector<std::string> items;
  items.reserve(member->as_array().size());
  for (const json::Value& item : member->as_array()) {
    // One item that is not a string discards the whole list: ["a", 1] gives nullopt rather than
    // ["a"], while an empty array gives an empty list.
    if (!item.is_string()) return std::nullopt;
    items.push_back(item.as_string());
  }
  return items;
}

}  // namespace

// The match is exact and case-sensitive, so "Tool" gives nullopt. The texts must stay in step with
// graph_node_kind_text, which maps the other way.
std::optional<GraphNodeKind> graph_node_kind(std::string_view text) noexcept {
  if (text == "reason") return GraphNodeKind::Reason;
  if (text == "tool") return GraphNodeKind::Tool;
  if (text == "verify") return GraphNodeKind::Verify;
  if (text == "synthesize") return GraphNodeKind::Synthesize;
  return std::nullopt;
}

std::string_view graph_node_kind_text(GraphNodeKind kind) noexcept {
  switch (kind) {
    case GraphNodeKind::Reason: return "reason";
    case GraphNodeKind::Tool: return "tool";
    case GraphNodeKind::Verify: return "verify";
    case GraphNodeKind::Synthesize: return "synthesize";
  }
  // Reached only when the value matches none of the cases above.
  return "reason";
}

// The result is a view, not a copy, so it must not be used after the object is gone or changed.
std::expected<std::string_view, SolveError> graph_str_field(const json::Value& object, std::string_view name) {
  const json::Value* member = object.find(name);
  if (member == nullptr || !member->is_string()) return std::unexpected(SolveError::invalid_graph(name));
  return std::string_view(member->as_string());
}

std::expected<std::vector<std::string>, SolveError> graph_str_list_field(const json::Value& object,
                                                                         std::string_view name) {
  auto items = string_list_member(object, name);
  if (!items) return std::unexpected(SolveError::invalid_graph(name));
  return std::move(*items);
}

// The cached members are read from object_, not from the parameter, which has been moved from by
// then. Members are initialised in the order the class declares them, so object_ must stay
// declared before the others.
GraphNode::GraphNode(json::Value object)
    : object_(std::move(object)),
      node_id_(string_member(object_, kNodeIdMember)),
      kind_(string_member(object_, kKindMember)),
      output_slots_(string_list_member(object_, kOutputSlotsMember)),
      input_refs_(string_list_member(object_, kInputRefsMember)) {
  if (const json::Value* policy = object_.find("failure_policy"); policy != nullptr) {
    failure_action_ = string_member(*policy, "action");
  }
  if (const json::Value* policy = object_.find("retry_policy"); policy != nullptr) {
    const json::Value* max = policy->find("max_attempts");
    // Values outside the range are not clamped: 3 is kept, while 0 or 4 leaves the field unset and
    // max_attempts() then returns an error. The range is tested on the 64-bit value, so the cast
    // below cannot lose bits.
    if (max != nullptr && max->is_u64() && max->as_u64() >= 1 && max->as_u64() <= kMaxNodeAttempts) {
      max_attempts_ = static_cast<std::uint32_t>(max->as_u64());
    }
  }
}

std::expected<std::string_view, SolveError> GraphNode::node_id() const {
  if (!node_id_) return std::unexpected(SolveError::invalid_graph(kNodeIdMember));
  return std::string_view(*node_id_);
}

std::expected<std::string_view, SolveError> GraphNode::kind_text() const {
  if (!kind_) return std::unexpected(SolveError::invalid_graph(kKindMember));
  return std::string_view(*kind_);
}

// An empty list is a success; only a missing or malformed one is an error. The span points into
// this node and must not outlive it.
std::expected<std::span<const std::string>, SolveError> GraphNode::output_slots() const {
  if (!output_slots_) return std::unexpected(SolveError::invalid_graph(kOutputSlotsMember));
  return std::span<const std::string>(*output_slots_);
}

std::expected<std::span<const std::string>, SolveError> GraphNode::input_refs() const {
  if (!input_refs_) return std::unexpected(SolveError::invalid_graph(kInputRefsMember));
  return std::span<const std::string>(*input_refs_);
}

std::expected<std::string_view, SolveError> GraphNode::failure_policy_action() const {
  if (!failure_action_) return std::unexpected(SolveError::invalid_graph(kFailurePolicyAction));
  return std::string_view(*failure_action_);
}

std::expected<std::uint32_t, SolveError> GraphNode::max_attempts() const {
  if (!max_attempts_) return std::unexpected(SolveError::invalid_graph(kMaxAttempts));
  return *max_attempts_;
}

GraphEdge::GraphEdge(json::Value object)
    : object_(std::move(object)), from_(string_member(object_, "from")), to_(string_member(object_, "to")) {}

std::expected<std::string_view, SolveError> GraphEdge::from() const {
  if (!from_) return std::unexpected(SolveError::invalid_graph("from"));
  return std::string_view(*from_);
}

// Unlike from(), a missing or non-string target is no error here; the caller gets nullopt and
// decides what it means.
std::optional<std::string_view> GraphEdge::to() const {
  if (!to_) return std::nullopt;
  return std::string_view(*to_);
}

// The error label tells two cases apart: a missing or non-string member is reported as
// "on_status", an unknown text as "edge.on_status".
std::expected<EdgeStatusRule, SolveError> GraphEdge::on_status() const {
  auto text = graph_str_field(object_, "on_status");
  if (!text) return std::unexpected(std::move(text).error());
  if (*text == "success") return EdgeStatusRule::Success;
  if (*text == "failure") return EdgeStatusRule::Failure;
  if (*text == "always") return EdgeStatusRule::Always;
  return std::unexpected(SolveError::invalid_graph("edge.on_status"));
}

std::expected<std::string_view, SolveError> GraphEdge::condition() const {
  return graph_str_field(object_, "condition");
}

std::expected<std::uint64_t, SolveError> GraphEdge::priority() const {
  const json::Value* priority = object_.find("priority");
  if (priority == nullptr || !priority->is_u64()) return std::unexpected(SolveError::invalid_graph("edge.priority"));
  return priority->as_u64();
}

// The result holds its own copies of the nodes and edges, so it does not depend on the given value
// afterwards.
std::expected<ExecutableGraph, SolveError> ExecutableGraph::read(const json::Value& graph) {
  ExecutableGraph result;
  const json::Value* nodes = graph.find("nodes");
  if (nodes == nullptr || !nodes->is_array()) return std::unexpected(SolveError::invalid_graph("nodes"));
  result.nodes_.reserve(nodes->as_array().size());
  for (const json::Value& node : nodes->as_array()) {
    GraphNode typed(node);
    auto id = typed.node_id();
    if (!id) return std::unexpected(std::move(id).error());
    // The current size is the position the node takes on the next line, so this must come before
    // the push. A repeated id overwrites its entry: for ids a, b, a the index maps a to 2, while
    // all three nodes stay in the list.
    result.index_.insert_or_assign(std::string(*id), result.nodes_.size());
    result.nodes_.push_back(std::move(typed));
  }
  const json::Value* edges = graph.find("edges");
  if (edges == nullptr || !edges->is_array()) return std::unexpected(SolveError::invalid_graph("edges"));
  result.edges_.reserve(edges->as_array().size());
  // Edges are stored unchecked: an end that is missing or names no known node does not fail the
  // read.
  for (const json::Value& edge : edges->as_array()) result.edges_.emplace_back(edge);
  // The id is optional here and kept as whatever JSON value it is.
  if (const json::Value* id = graph.find("graph_id"); id != nullptr) result.graph_id_ = *id;
  return result;
}

// Taken from the index, so a repeated id appears once, and the order is the index's rather than
// the document's. The views point at the index keys and must not outlive the graph.
std::vector<std::string_view> ExecutableGraph::node_ids() const {
  std::vector<std::string_view> ids;
  ids.reserve(index_.size());
  for (const auto& [id, position] : index_) ids.push_back(id);
  return ids;
}

// For a repeated id this finds the last node that carried it. The pointer refers into the graph's
// own node list.
const GraphNode* ExecutableGraph::find_node(std::string_view node_id) const noexcept {
  auto it = index_.find(node_id);
  return it == index_.end() ? nullptr : &nodes_[it->second];
}

}  // namespace pellrun::orchestrator
