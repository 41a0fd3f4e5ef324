/*
 * Turns a tool node into the argument object for its call, either by looking up a committed slot
 * or by running a materializer. The public entry picks the road from the dispatch descriptor; the
 * two materializer roads first get the node's encoding and the tool contract, and build their
 * request through one shared helper. Errors from ports and materializers are wrapped with the node
 * id, while budget errors pass through as the ledger or the charge computation made them. No state
 * is kept here between calls; the JSON road's ledger reservation outlives the call and must be
 * committed before the materializer runs.
 */
#include "orchestrator/tools/tool_argument_materialization.h"

#include <optional>
#include <utility>

#include "core/sha256.h"
#include "core/tool_dispatch.h"
#include "core/tool_materialization.h"
#include "orchestrator/tools/argument_materializers.h"
#include "orchestrator/run/budget_charges.h"
#include "orchestrator/tools/tool_argument_slots.h"
#include "orchestrator/tools/tool_identity_records.h"
#include "orchestrator/run/canonical_json.h"

namespace pellrun::orchestrator {

namespace {

// A materializer's request as both materializer roads fill it.
core::ToolArgumentMaterializationRequest materialization_request(const ToolArgumentCall& call,
                                                                 std::string invocation_id,
                                                                 const RuntimeToolContract& contract,
                                                                 std::string plan_schema_hash,
                                                                 core::ValidatedJson plan,
                                                                 core::ToolDispatchMode mode) {
  // `required` is the negation of `continue_to_reason`: an optional capability yields a request
  // that is not required. The schema hash covers the args_schema text alone, while the contract
  // hash is computed from the whole contract object. The caller chooses `invocation_id`: the
  // blueprint road passes the node id, the JSON road the context's operation id.
  return core::ToolArgumentMaterializationRequest{
      .invocation_id = std::move(invocation_id),
      .capability = std::string(call.capability),
      .plan_schema_hash = std::move(plan_schema_hash),
      .capability_schema_hash = core::sha256_hex(contract.args_schema.text()),
      .capability_contract_hash = tool_contract_hash(contract),
      .plan = std::move(plan),
      .mode = mode,
      .required = !call.continue_to_reason,
  };
}

// Wraps a slot failure under the component `kTool`, which sets it apart from the materializer
// failures of the other two roads.
std::expected<core::ValidatedJson, SolveError> slot_road(const ToolArgumentCall& call) {
  auto arguments = resolve_tool_argument_slot(call.node, call.capability, call.committed);
  if (!arguments) {
    const core::PortError& error = arguments.error();
    // The message passes through the redactor once more on its way out.
    return std::unexpected(
        SolveError::node_failed(call.node_id, component::kTool,
                                core::PortError(error.kind(), error.code(), error.message())));
  }
  return std::move(*arguments);
}

// `node_text` is the node's encoding and serves as the plan only when no materializer is
// installed; otherwise the plan document built below replaces it.
std::expected<core::ValidatedJson, SolveError> blueprint_road(CanonicalRuntime& runtime, const ToolArgumentCall& call,
                                                              const RuntimeToolContract& contract,
                                                              core::ValidatedJson node_text) {
  const std::shared_ptr<JsonArgumentMaterializer>& installed = runtime.argument_materializer();
  // Declared outside the branches because `materializer` may point into it: the built-in object
  // has to live until materialize() below has returned.
  std::optional<CommittedArtifactMaterializer> built_in;
  JsonArgumentMaterializer* materializer = installed.get();
  std::string plan_schema_hash;
  core::ValidatedJson plan_text = std::move(node_text);
  if (installed) {
    const json::Value* input_refs = call.node.find("input_refs");
    if (input_refs == nullptr || !input_refs->is_array()) {
      return std::unexpected(node_failed_tool_materializer(
          call.node_id, core::PortError(core::PortErrorKind::InvalidInput, "tool_materializer_input_refs_invalid",
                                        "tool node input_refs must be an array")));
    }
    // A slot reference with no committed output is left out without an error, so two references of
    // which one is committed give one artifact. A reference listed twice still gives one entry.
    // The installed materializer thus has to cope with an incomplete `artifacts` object.
    json::Object artifacts;
    for (std::string_view ref : filter_tool_argument_input_refs(input_refs->as_array())) {
      if (const json::Value* value = call.committed.find(ref); value != nullptr) {
        artifacts.insert_or_assign(std::string(ref), *value);
      }
    }
    json::Object plan;
    plan.insert_or_assign("artifacts", std::move(artifacts));
    plan.insert_or_assign("capability", call.capability);
    plan.insert_or_assign("node", call.node);
    plan.insert_or_assign("parallel_group", "serial");
    plan.insert_or_assign("required", !call.continue_to_reason);
    plan.insert_or_assign("schema_version", kRuntimeMaterializationPlanSchema);
    json::Value plan_value(std::move(plan));
    // Hash and encoding are taken from the same `plan_value`, so the hash in the request describes
    // the plan sent with it. It covers the artifacts and the node too, not just the plan's layout.
    plan_schema_hash = canonical_json_sha256(plan_value);
    auto encoded = core::encode_json(plan_value);
    if (!encoded) return std::unexpected(node_failed_tool_materializer(call.node_id, std::move(encoded).error()));
    plan_text = std::move(*encoded);
  } else {
    // Without an installed materializer the plan is the bare node, so the hash is taken over the
    // node to match `plan_text`.
    plan_schema_hash = canonical_json_sha256(call.node);
    materializer = &built_in.emplace(call.committed);
  }
  auto result = materializer->materialize(
      call.context, materialization_request(call, std::string(call.node_id), contract, std::move(plan_schema_hash),
                                            std::move(plan_text), core::ToolDispatchMode::BlueprintDirect));
  if (!result) return std::unexpected(node_failed_tool_materializer(call.node_id, std::move(result).error()));
  // Readiness matters only when the arguments are absent, and then it goes into the error.
  if (!result->arguments) return std::unexpected(tool_materialization_unresolved(call.node_id, result->readiness));
  return std::move(*result->arguments);
}

// The order is render, charge, reserve, commit, then call the materializer, so a request that is
// too large or over budget stops before the model is asked. The text rendered here is used only
// for its size; the materializer receives the inputs, not the text.
std::expected<core::ValidatedJson, SolveError> json_road(CanonicalRuntime& runtime, RequestBudgetLedger& ledger,
                                                         const ToolArgumentCall& call,
                                                         const RuntimeToolContract& contract) {
  auto text = render_materialization_prompt(call.request.problem, call.node, call.capability,
                                            contract.args_schema.text(), call.committed);
  if (!text) return std::unexpected(argument_materializer_failed(call.node_id, std::move(text).error()));
  // The charge grows with the size in bytes: a text of 1,000 bytes reserves one model call and
  // 3,304 tokens.
  auto charge = model_call_charge(text->size(), kReasonOutputCapTokens);
  if (!charge) return std::unexpected(std::move(charge).error());
  auto reservation = ledger.reserve(BudgetPhase::Plan, *charge);
  if (!reservation) return std::unexpected(std::move(reservation).error());
  // Committing before the call makes the charge final: the error returns further down give nothing
  // back to the ledger.
  if (auto committed = reservation->commit(); !committed) return std::unexpected(std::move(committed).error());

  BoundedJsonArgumentMaterializer materializer(runtime.ports().model, call.request.problem, call.capability,
                                               contract, call.committed);
  auto plan_text = core::encode_json(call.node);
  if (!plan_text) return std::unexpected(argument_materializer_failed(call.node_id, std::move(plan_text).error()));
  auto result = materializer.materialize(
      call.context, materialization_request(call, call.context.operation_id(), contract,
                                            canonical_json_sha256(call.node), std::move(*plan_text),
                                            core::ToolDispatchMode::JsonArgumentMaterialization));
  if (!result) return std::unexpected(argument_materializer_failed(call.node_id, std::move(result).error()));
  if (!result->arguments) return std::unexpected(argument_materialization_missing(call.node_id));
  return std::move(*result->arguments);
}

}  // namespace

SolveError argument_materializer_failed(std::string_view node_id, core::PortError error) {
  return SolveError::node_failed(node_id, component::kArgumentMaterializer, std::move(error));
}

// Used when a materializer reports success but leaves `arguments` empty. The readiness it reported
// is not carried along, unlike on the blueprint road.
SolveError argument_materialization_missing(std::string_view node_id) {
  return argument_materializer_failed(
      node_id, core::PortError(core::PortErrorKind::InvalidInput, "tool_argument_materialization_missing",
                               "ready materialization did not return an argument object"));
}

std::expected<core::ValidatedJson, SolveError> materialize_tool_arguments(CanonicalRuntime& runtime,
                                                                          RequestBudgetLedger& ledger,
                                                                          const ToolArgumentCall& call) {
  const std::optional<core::ToolDispatchDescriptorV1>& descriptor = runtime.tool_dispatch();
  // The descriptor is tested for presence before its mode is read. Returning here keeps the slot
  // road free of the encoding and the contract lookup below.
  if (!descriptor || descriptor->mode == core::ToolDispatchMode::ModelToolCallCompat) return slot_road(call);

  // Encoding and contract lookup come before the split by mode, so their failures carry the
  // tool-materializer component on both remaining roads and occur before any budget is reserved.
  auto node_text = core::encode_json(call.node);
  if (!node_text) return std::unexpected(node_failed_tool_materializer(call.node_id, std::move(node_text).error()));
  auto contract = runtime.tool_port().contract(call.context, call.capability);
  if (!contract) return std::unexpected(node_failed_tool_materializer(call.node_id, std::move(contract).error()));
  if (descriptor->mode == core::ToolDispatchMode::BlueprintDirect) {
    return blueprint_road(runtime, call, *contract, std::move(*node_text));
  }
  // Any mode not tested above ends here, so a newly added mode would take the JSON road and be
  // charged for a model call until it gets its own branch.
  return json_road(runtime, ledger, call, *contract);
}

}  // namespace pellrun::orchestrator
