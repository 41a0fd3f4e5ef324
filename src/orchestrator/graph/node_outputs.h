// What a graph node reads and writes: its inputs resolved from the
// committed outputs of earlier nodes, the output map it commits (one entry
// per output slot), the evidence references carried by output objects, and
// the merge of verifier evidence into a finished execution.
//
// Pure functions over borrowed values; none fails except input resolution,
// which reports a malformed node. Safe on any thread.
#pragma once

#include <expected>
#include <span>
#include <string>
#include <vector>

#include "json/value.h"
#include "orchestrator/graph/executable_graph.h"
#include "orchestrator/run/node_execution.h"
#include "orchestrator/run/solve_error.h"

namespace pellrun::orchestrator {

// The node's inputs: for each "input_refs" text in order, a copy of the
// committed output of that exact key; a reference nothing committed is
// skipped. InvalidGraph "input_refs" when the member is malformed.
std::expected<json::Object, SolveError> resolve_input_refs(const GraphNode& node, const json::Object& committed);

// A copy of the committed outputs with a copy of every input inserted over
// it (an input replaces a committed output of the same key).
json::Object merge_outputs_and_inputs(const json::Object& inputs, const json::Object& committed);

// One entry per output slot (a repeated slot yields one), each a copy of
// `value`; no slots yield an empty map.
json::Object slot_outputs(std::span<const std::string> output_slots, const json::Value& value);

// The string items of the value's "evidence_refs" array, in order; nothing
// for a missing member or a non-array, and non-string items are skipped.
std::vector<std::string> evidence_refs_of(const json::Value& value);
// evidence_refs_of over a sequence of values, concatenated.
std::vector<std::string> collect_evidence_ref_strings(std::span<const json::Value> values);

// Adds verifier references to an execution: its evidence references become
// the sorted, distinct union with `refs`, and so does the "evidence_refs"
// array of every object output (added when missing, non-string items
// dropped). Outputs that are not objects are left as they are.
void merge_verifier_evidence(NodeExecution& execution, std::span<const std::string> refs);

}  // namespace pellrun::orchestrator
