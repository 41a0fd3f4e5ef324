/*
 * Compiles a solution blueprint into an execution graph of reason, tool, verify and synthesize
 * nodes. After validation, compile_step runs once per step, appending that step's nodes and inner
 * edges to shared arrays and entering its node ids in a table. Later passes use the table to join
 * steps by their dependencies, find the steps nothing depends on, and close the graph with a
 * terminal verify node and a final synthesize node. Nodes pass data through named slots such as
 * "artifact:{step}", so producer and consumer must spell a slot identically, while edges carry the
 * order of execution. The hash is taken last, over the assembled graph.
 */
#include "reasoning/blueprint/blueprint_compiler.h"

#include <map>
#include <utility>
#include <vector>

#include "reasoning/blueprint/blueprint_validator.h"

namespace pellrun::reasoning {
namespace {

using Error = BlueprintCompileError;

// What the later passes need to join steps: dependency edges arrive at entry and leave from
// verify.
struct StepNodes {
  std::string entry;     // "{step}:reason:0"
  std::string verify;    // "{step}:verify:0"
  std::string artifact;  // "artifact:{step}"
};

std::unexpected<Error> field(std::string_view name) { return std::unexpected(Error::invalid_field(std::string(name))); }

// Gives null both for a missing member and for one that is not an array. Most callers refuse on
// null, but "input_refs" is treated as optional.
const json::Array* array_member(const json::Object& object, std::string_view name) {
  const json::Value* v = object.find(name);
  return v != nullptr ? v->if_array() : nullptr;
}

// The single spelling of an artifact slot, shared by the step that produces it and the nodes that
// read it.
std::string artifact_ref(std::string_view step_id) { return "artifact:" + std::string(step_id); }

// One step's nodes and in-step edges (first pass).
std::expected<void, Error> compile_step(const json::Value& element, const json::Value& budgets, json::Array& nodes,
                                        json::Array& edges, std::uint64_t& counter,
                                        std::map<std::string, StepNodes, std::less<>>& table) {
  const auto* step = element.if_object();
  if (step == nullptr) return field("step");
  auto step_id_r = json_nonempty_str_field(*step, "step_id");
  if (!step_id_r) return std::unexpected(step_id_r.error());
  const std::string step_id(*step_id_r);
  auto condition_r = json_nonempty_str_field(*step, "completion_condition");
  if (!condition_r) return std::unexpected(condition_r.error());
  const std::string_view condition = *condition_r;
  const json::Array* intents = array_member(*step, "tool_intents");
  if (intents == nullptr) return field("tool_intents");
  const json::Array* depends = array_member(*step, "depends_on");
  if (depends == nullptr) return field("depends_on");

  const std::string entry_id = graph_node_id(step_id, "reason", 0);
  const std::string verify_id = graph_node_id(step_id, "verify", 0);
  const std::string artifact = artifact_ref(step_id);
  // Decides the shape of the step. Without tools it is reason:0 to verify:0. With tools it is
  // reason:0, the tool nodes, reason:1, then verify:0, so two tools make five nodes.
  const bool has_tools = !intents->empty();

  std::vector<std::string> entry_inputs;
  for (const auto& d : *depends) {
    // Items that are not strings are skipped here and again when dependency edges are built; the
    // two places must agree, or a node would have an input without the matching edge.
    if (d.is_string()) entry_inputs.push_back(artifact_ref(d.as_string()));
  }

  // First scan: argument slots and declared arguments.
  std::vector<std::string> entry_outputs{has_tools ? "plan:" + step_id : artifact};
  // Collected in a scan of its own because the entry node lists every tool's argument slot as an
  // output and is pushed before any tool node.
  json::Object declared;
  for (std::size_t i = 0; i < intents->size(); ++i) {
    const auto* intent = (*intents)[i].if_object();
    if (intent == nullptr) return field("tool_intent");
    auto capability = json_nonempty_str_field(*intent, "capability");
    if (!capability) return std::unexpected(capability.error());
    // The second scan rebuilds this slot name from the same three arguments. Change one call
    // without the other and the tool would read a slot that nobody writes.
    std::string slot = tool_arguments_slot(*capability, step_id, i);
    const json::Value* args = intent->find("args");
    // "arguments" is consulted only when "args" is absent. An "args" that is present but not an
    // object blocks the fallback, and the slot is then left undeclared.
    if (args == nullptr) args = intent->find("arguments");
    if (args != nullptr && args->is_object()) declared.insert_or_assign(slot, *args);
    entry_outputs.push_back(std::move(slot));
  }

  json::Value entry = build_graph_node(entry_id, step_id, "reason", std::move(entry_inputs), std::move(entry_outputs),
                                       condition, budgets);
  json::Object& entry_object = entry.as_object();
  const json::Value* method = step->find("method");
  entry_object.insert_or_assign("method", method != nullptr ? *method : json::Value(""));
  // With tools the first reason node only plans, and its first output is "plan:{step}"; without
  // tools it produces the artifact itself.
  entry_object.insert_or_assign("reason_phase", json::Value(has_tools ? "pre_tool_plan" : "candidate"));
  if (!declared.empty()) {
    entry_object.insert_or_assign("declared_tool_arguments", json::Value(std::move(declared)));
    entry_object.insert_or_assign("declared_tool_arguments_source",
                                  json::Value("solution_blueprint_public_tool_intents"));
  }
  nodes.push_back(std::move(entry));

  // Second scan: tool nodes.
  std::vector<std::string> post_inputs;
  // Remembered so that the edges into the second reason node can be added after all tool nodes
  // exist.
  std::vector<std::pair<std::string, bool>> tool_nodes;  // id, required
  if (has_tools) post_inputs.push_back("plan:" + step_id);
  for (std::size_t i = 0; i < intents->size(); ++i) {
    const auto* intent = (*intents)[i].if_object();
    if (intent == nullptr) return field("tool_intent");
    auto capability_r = json_nonempty_str_field(*intent, "capability");
    if (!capability_r) return std::unexpected(capability_r.error());
    const std::string_view capability = *capability_r;
    const json::Value* required_v = intent->find("required");
    // There is no default: an intent that does not say whether it is required fails the compile.
    if (required_v == nullptr || !required_v->is_bool()) return field("required");
    const bool required = required_v->as_bool();

    const std::string tool_id = graph_node_id(step_id, "tool", i);
    std::string slot = tool_arguments_slot(capability, step_id, i);
    std::vector<std::string> inputs;
    bool has_slot = false;
    // References keep their order and repeats. The tool's own argument slot is added at the end
    // only if no reference names it already, so it is not listed twice on that account.
    if (const json::Array* refs = array_member(*intent, "input_refs")) {
      for (const auto& r : *refs) {
        if (!r.is_string()) continue;
        if (r.as_string() == slot) has_slot = true;
        inputs.push_back(r.as_string());
      }
    }
    if (!has_slot) inputs.push_back(std::move(slot));
    // The index keeps two intents with the same capability apart: capability "cas" at index 1 of
    // step "s2" gives "observation:cas:s2:1".
    std::string observation = "observation:" + std::string(capability) + ':' + step_id + ':';
    json::write_u64(i, observation);
    std::vector<std::string> outputs{observation};
    std::string failure;
    // An optional tool differs in three linked ways: this extra failure output, the failure policy
    // below, and a failure edge to the second reason node. They belong together, since that node
    // also lists the failure slot as an input.
    if (!required) {
      failure = tool_failure_slot(capability, step_id, i);
      outputs.push_back(failure);
    }
    json::Value node = build_graph_node(tool_id, step_id, "tool", std::move(inputs), std::move(outputs), condition,
                                        budgets);
    if (!required) {
      node.as_object().insert_or_assign("failure_policy",
                                        json::Value(json::Object{{"action", json::Value("continue_to_reason")}}));
    }
    nodes.push_back(std::move(node));
    push_success_edge(edges, counter, entry_id, tool_id);
    post_inputs.push_back(std::move(observation));
    if (!required) post_inputs.push_back(std::move(failure));
    tool_nodes.emplace_back(tool_id, required);
  }

  // Tracks the node that outputs the artifact, so that the verify node hangs off the right one in
  // both shapes.
  std::string last_reason = entry_id;
  if (has_tools) {
    last_reason = graph_node_id(step_id, "reason", 1);
    json::Value post = build_graph_node(last_reason, step_id, "reason", std::move(post_inputs), {artifact}, condition,
                                        budgets);
    post.as_object().insert_or_assign("reason_phase", json::Value("post_tool_candidate"));
    post.as_object().insert_or_assign("candidate_contract",
                                      json::Value("derive_explicit_candidate_from_committed_observations"));
    nodes.push_back(std::move(post));
    for (const auto& [tool_id, required] : tool_nodes) {
      push_success_edge(edges, counter, tool_id, last_reason);
      // An optional tool gets this edge in addition to its success edge, so the same pair of nodes
      // is joined twice. A required tool has the success edge alone.
      if (!required) push_graph_edge(edges, counter, tool_id, last_reason, "failure");
    }
  }

  // Its output is the slot the terminal verify node reads when this step turns out to be terminal.
  nodes.push_back(build_graph_node(verify_id, step_id, "verify", {artifact}, {"verification:" + step_id}, condition,
                                   budgets));
  push_success_edge(edges, counter, last_reason, verify_id);
  table.insert_or_assign(step_id, StepNodes{entry_id, verify_id, artifact});
  return {};
}

}  // namespace

std::size_t minimum_graph_nodes(const json::Value& blueprint) noexcept {
  // Each step: its reason and verify nodes (compile_step); a step with tool
  // intents adds a tool node each and a second reason node. Then the two
  // closing nodes.
  constexpr std::size_t kNodesPerStep = 2;
  // Must stay in line with what compile_step and compile_blueprint_graph emit. Three steps give 3
  // * 2 + 2 = 8. This is a lower bound because tools are not counted: a step with two intents
  // really makes five nodes. Without a steps array the result is 2.
  constexpr std::size_t kClosingNodes = 2;
  const json::Object* doc = blueprint.if_object();
  const json::Array* steps = doc == nullptr ? nullptr : array_member(*doc, "steps");
  return (steps == nullptr ? 0 : steps->size() * kNodesPerStep) + kClosingNodes;
}

std::expected<json::Value, BlueprintCompileError> compile_blueprint_graph(
    const json::Value& blueprint, std::span<const std::string> capability_names) {
  // Runs before anything is built. The member checks that follow still return their own errors
  // instead of relying on the validator for shape.
  if (auto valid = validate_blueprint_signature(blueprint, capability_names); !valid) {
    return std::unexpected(Error::validation(std::move(valid.error())));
  }
  const auto* doc = blueprint.if_object();
  if (doc == nullptr) return field("blueprint");
  auto blueprint_id = json_nonempty_str_field(*doc, "blueprint_id");
  if (!blueprint_id) return std::unexpected(blueprint_id.error());
  const json::Array* steps = array_member(*doc, "steps");
  if (steps == nullptr) return field("steps");
  const json::Value* budgets = doc->find("budgets");
  if (budgets == nullptr) return field("budgets");
  const json::Array* obligations = array_member(*doc, "verification_obligations");
  if (obligations == nullptr) return field("verification_obligations");

  json::Array nodes;
  json::Array edges;
  std::uint64_t counter = 0;
  std::map<std::string, StepNodes, std::less<>> table;
  // Only a size hint: four nodes fit a step with one tool, and two are for the closing nodes.
  nodes.reserve(steps->size() * 4 + 2);

  for (const auto& element : *steps) {
    if (auto r = compile_step(element, *budgets, nodes, edges, counter, table); !r) return std::unexpected(r.error());
  }

  // Dependency edges.
  StepIdSet named;
  // A separate pass, because a step may depend on one that comes later in the document, and the
  // table is complete only once every step is compiled.
  for (const auto& element : *steps) {
    const auto* step = element.if_object();
    if (step == nullptr) return field("step");
    auto id = json_nonempty_str_field(*step, "step_id");
    if (!id) return std::unexpected(id.error());
    auto own = table.find(*id);
    if (own == table.end()) return field("step_id");
    const json::Array* depends = array_member(*step, "depends_on");
    if (depends == nullptr) return field("depends_on");
    for (const auto& d : *depends) {
      if (!d.is_string()) continue;
      auto dep = table.find(d.as_string());
      if (dep == table.end()) return field("depends_on");
      // Runs from the dependency's verify node, not its reason node, so a dependent step waits for
      // a verified result: if s2 depends on s1, the edge is "s1:verify:0" to "s2:reason:0".
      push_success_edge(edges, counter, dep->second.verify, own->second.entry);
      named.insert(d.as_string());
    }
  }

  // Terminal steps: named by no string item of any "depends_on".
  std::vector<std::string> terminals;
  // Keeps document order, which matters because the first terminal step lends its id and condition
  // to both closing nodes. If s2 depends on s1 and s3 stands alone, the terminals are s2 and s3.
  for (const auto& element : *steps) {
    const auto* step = element.if_object();
    const json::Value* id = step != nullptr ? step->find("step_id") : nullptr;
    if (id == nullptr || !id->is_string() || id->as_string().empty()) continue;
    if (!named.contains(id->as_string())) terminals.push_back(id->as_string());
  }
  // Happens when there are no steps, or when every step is named by another, as in a cycle.
  if (terminals.empty()) return field("terminal step");
  std::string_view closing_condition;
  for (const auto& element : *steps) {
    const auto* step = element.if_object();
    const json::Value* id = step != nullptr ? step->find("step_id") : nullptr;
    if (id == nullptr || !id->is_string() || id->as_string() != terminals.front()) continue;
    auto condition = json_nonempty_str_field(*step, "completion_condition");
    if (!condition) return std::unexpected(condition.error());
    // A view into the blueprint's own text, valid here because the caller's blueprint outlives the
    // call.
    closing_condition = *condition;
    break;
  }
  if (closing_condition.empty()) return field("completion_condition");

  std::vector<std::string> terminal_inputs;
  // Input order is fixed: all verifications, then all artifacts, then the obligations in document
  // order.
  for (const auto& t : terminals) terminal_inputs.push_back("verification:" + t);
  for (const auto& t : terminals) terminal_inputs.push_back(artifact_ref(t));
  for (std::size_t i = 0; i < obligations->size(); ++i) {
    const json::Value& o = (*obligations)[i];
    const json::Value* oid = o.is_object() ? o.find("obligation_id") : nullptr;
    if (oid != nullptr && oid->is_string() && !oid->as_string().empty()) {
      terminal_inputs.push_back("obligation:" + oid->as_string());
    } else {
      // An obligation without a usable id is still listed, by position: the third one becomes
      // "obligation:index:2".
      std::string ref = "obligation:index:";
      json::write_u64(i, ref);
      terminal_inputs.push_back(std::move(ref));
    }
  }
  nodes.push_back(build_graph_node("verify:terminal", terminals.front(), "verify", std::move(terminal_inputs),
                                   {"verification:terminal"}, closing_condition, *budgets));
  // The lookup needs no check, since each terminal id comes from a step that compile_step has
  // already entered in the table.
  for (const auto& t : terminals) push_success_edge(edges, counter, table.find(t)->second.verify, "verify:terminal");

  std::vector<std::string> final_inputs{"verification:terminal"};
  // The final node reads the terminal artifacts directly but has no edges from their steps; its
  // single incoming edge comes from "verify:terminal", which holds it back until that check
  // succeeds.
  for (const auto& t : terminals) final_inputs.push_back(artifact_ref(t));
  nodes.push_back(build_graph_node("synthesize:final", terminals.front(), "synthesize", std::move(final_inputs),
                                   {"competition_result"}, closing_condition, *budgets));
  push_success_edge(edges, counter, "verify:terminal", "synthesize:final");

  json::Array entry_nodes;
  for (const auto& element : *steps) {
    const auto* step = element.if_object();
    const json::Array* depends = step != nullptr ? array_member(*step, "depends_on") : nullptr;
    // Only a truly empty "depends_on" makes an entry node; a list holding nothing but non-string
    // items does not count as empty.
    if (depends == nullptr || !depends->empty()) continue;
    const json::Value* id = step->find("step_id");
    entry_nodes.emplace_back(table.find(id->as_string())->second.entry);
  }

  json::Object graph;
  graph.reserve(8);
  graph.insert_or_assign("schema_version", json::Value("v1"));
  graph.insert_or_assign("graph_id", json::Value("graph:" + std::string(*blueprint_id)));
  graph.insert_or_assign("blueprint_ref", json::Value(*blueprint_id));
  graph.insert_or_assign("nodes", json::Value(std::move(nodes)));
  graph.insert_or_assign("edges", json::Value(std::move(edges)));
  graph.insert_or_assign("entry_nodes", json::Value(std::move(entry_nodes)));
  graph.insert_or_assign("terminal_nodes", json::Value(json::Array{json::Value("synthesize:final")}));
  // The member has to exist before the hash is stored, because the find below is dereferenced
  // unchecked.
  graph.insert_or_assign("graph_hash", json::Value(""));
  json::Value result(std::move(graph));
  // Taken once all other members are in place; a later change to the graph would leave the stored
  // hash out of step with it.
  std::string hash = graph_hash(result);
  result.as_object().find("graph_hash")->as_string() = std::move(hash);
  return result;
}

}  // namespace pellrun::reasoning
