// Dependency readiness of a graph node: whether every upstream source of
// the node is satisfied by the completions so far and the committed
// outputs, and with which priority the node is then ready. The scheduler
// picks the ready node with the smallest priority; the terminal Pass reuse
// after a portfolio join asks the same question of terminal verify nodes.
//
// Pure; safe on any thread.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "json/value.h"
#include "orchestrator/graph/executable_graph.h"
#include "orchestrator/run/solve_error.h"

namespace pellrun::orchestrator {

// The completed nodes of a run: node id -> failed flag (true when the node
// completed with status "failure"). The only input of on_status tests.
using CompletionStatus = std::map<std::string, bool, std::less<>>;

// The priority of `node_id` when it is ready, nothing when it is not, or
// InvalidGraph for a malformed edge. The incoming edges (those whose "to"
// is the node id; an edge without a text "to" leads nowhere) are grouped
// by their "from" (InvalidGraph "from" when it is not a text) in ascending
// source order, graph order within a source. An edge is satisfied when, in
// this order: its "on_status" is a text (else InvalidGraph "on_status");
// its source has completed; the status rule passes ("always"; "success"
// for a source that did not fail; "failure" for one that did; any other
// text is InvalidGraph "edge.on_status"); its "condition" (a text, else
// InvalidGraph "condition"), trimmed, is empty, "upstream completed" or
// "always", or names a committed output as "<name> exists", "<name>
// available" or "<name> completed" (the name trimmed, spaces written as
// "_"; any other form is InvalidGraph "edge.condition"); and then its
// "priority" must be an unsigned integer (InvalidGraph "edge.priority").
// A source is satisfied by any satisfied edge and contributes its smallest
// priority; the node is ready when every source is, with the largest
// contribution (0 without incoming edges).
std::expected<std::optional<std::uint64_t>, SolveError> dependency_ready_priority(
    std::string_view node_id, std::span<const GraphEdge> edges, const CompletionStatus& completed,
    const json::Object& committed);

}  // namespace pellrun::orchestrator
