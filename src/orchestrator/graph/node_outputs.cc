/*
 * Builds the maps and reference lists that surround a node's execution. Results are fresh copies,
 * so the committed outputs passed in stay untouched; merge_verifier_evidence is the one function
 * that edits its argument in place. References are read from values through evidence_refs_of,
 * which treats an unexpected shape as empty instead of failing.
 */
#include "orchestrator/graph/node_outputs.h"

#include <algorithm>

#include "core/sort_unique.h"
#include "json/helpers.h"

namespace pellrun::orchestrator {

namespace {

}  // namespace

std::expected<json::Object, SolveError> resolve_input_refs(const GraphNode& node, const json::Object& committed) {
  auto refs = node.input_refs();
  if (!refs) return std::unexpected(std::move(refs).error());
  json::Object inputs;
  for (const std::string& ref : *refs) {
    // A skipped reference leaves no trace in the result, so a caller that must know about gaps has
    // to compare the keys with the node's references.
    if (const json::Value* value = committed.find(ref); value != nullptr) inputs.insert_or_assign(ref, *value);
  }
  return inputs;
}

json::Object merge_outputs_and_inputs(const json::Object& inputs, const json::Object& committed) {
  json::Object merged = committed;
  // Starting from the committed map is what lets inputs win: committed {a:1, b:2} with inputs
  // {b:3} gives {a:1, b:3}.
  for (const json::Member& input : inputs) merged.insert_or_assign(input.key, input.value);
  return merged;
}

json::Object slot_outputs(std::span<const std::string> output_slots, const json::Value& value) {
  json::Object outputs;
  for (const std::string& slot : output_slots) outputs.insert_or_assign(slot, value);
  return outputs;
}

std::vector<std::string> evidence_refs_of(const json::Value& value) {
  std::vector<std::string> refs;
  const json::Value* items = value.find("evidence_refs");
  if (items == nullptr || !items->is_array()) return refs;
  for (const json::Value& item : items->as_array()) {
    if (item.is_string()) refs.push_back(item.as_string());
  }
  return refs;
}

std::vector<std::string> collect_evidence_ref_strings(std::span<const json::Value> values) {
  std::vector<std::string> refs;
  for (const json::Value& value : values) {
    std::vector<std::string> more = evidence_refs_of(value);
    // Duplicates across values survive here; the strings can be moved because `more` ends with
    // this iteration.
    refs.insert(refs.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
  }
  return refs;
}

void merge_verifier_evidence(NodeExecution& execution, std::span<const std::string> refs) {
  execution.evidence_refs.insert(execution.evidence_refs.end(), refs.begin(), refs.end());
  core::sort_unique(execution.evidence_refs);
  for (json::Member& output : execution.outputs) {
    json::Object* object = output.value.if_object();
    if (object == nullptr) continue;
    // The old array is copied out before the member is overwritten. An output holding ["b", 7]
    // merged with refs ["a", "b"] ends as ["a", "b"].
    std::vector<std::string> merged = evidence_refs_of(output.value);
    merged.insert(merged.end(), refs.begin(), refs.end());
    core::sort_unique(merged);
    object->insert_or_assign("evidence_refs", json::json_string_array(merged));
  }
}

}  // namespace pellrun::orchestrator
