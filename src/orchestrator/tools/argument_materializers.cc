/*
 * Produces the JSON arguments of a tool call, either from an already committed artifact or from a
 * single model reply. Both paths pass the same gate, refuse a mode that is not theirs, decode the
 * plan and finish in one shared bounds check, and the first failing step ends the call with its
 * error. The model path also compares the request with the tool contract before it spends a model
 * call, and builds its prompt from the plan, the problem and the committed values.
 */
#include "orchestrator/tools/argument_materializers.h"

#include "core/sha256.h"
#include "core/validated_json.h"
#include "json/parser.h"
#include "json/writer.h"
#include "orchestrator/tools/tool_argument_slots.h"
#include "orchestrator/run/solve_error.h"

namespace pellrun::orchestrator {

namespace {

// Sent word for word as the prompt's "task" member, so an edit here changes the text of each
// bounded materialization request.
constexpr std::string_view kMaterializationTask =
    "Return only one JSON object containing arguments for the admitted mathematical capability.";

core::PortError mode_unavailable(std::string_view message) {
  return core::PortError(core::PortErrorKind::Unavailable, "json_argument_materializer_unavailable", message);
}

// The common start of both materializers: the context, then the request's
// identity.
std::expected<void, core::PortError> admit(const core::OperationContext& context,
                                           const core::ToolArgumentMaterializationRequest& request) {
  // An inactive context ends the call before the request is looked at, so its error wins over a
  // bad identity.
  if (auto active = context.check_active(); !active) return active;
  return core::validate_materialization_identity(request);
}

// Replaces the decoder's error with the plan-invalid one, so callers see one code for an
// undecodable plan and find the cause in the message.
std::expected<json::Value, core::PortError> decode_plan(const core::ToolArgumentMaterializationRequest& request) {
  auto plan = core::decode_validated_json(request.plan);
  if (!plan) return std::unexpected(materialization_plan_invalid_error(plan.error()));
  return std::move(*plan);
}

// Wraps the arguments first and then validates the wrapped result, so the check sees what the
// caller would receive. Both materializers return through here; a new path that built its result
// directly would skip the bounds.
std::expected<core::ToolArgumentMaterialization, core::PortError> bounded_result(core::ValidatedJson arguments,
                                                                                 std::string_view reason) {
  auto result = core::ToolArgumentMaterialization::ready(std::move(arguments), std::string(reason));
  if (auto valid = core::validate_materialized_arguments(result); !valid) {
    return std::unexpected(std::move(valid).error());
  }
  return result;
}

}  // namespace

core::PortError materialization_plan_invalid_error(const core::PortError& decode_error) {
  return core::PortError(core::PortErrorKind::InvalidInput, "tool_materialization_plan_invalid",
                         decode_error.message());
}

core::PortError materialization_not_json_error() {
  return core::PortError(core::PortErrorKind::InvalidInput, "tool_argument_materialization_not_json",
                         "bounded argument materialization must return one JSON object");
}

std::expected<std::string, core::PortError> render_materialization_prompt(std::string_view problem,
                                                                          const json::Value& node,
                                                                          std::string_view capability,
                                                                          std::string_view args_schema,
                                                                          const json::Object& committed) {
  const json::Value* input_refs = node.find("input_refs");
  // A missing or non-array member makes this false at once, which also keeps as_array from being
  // called on it. An empty array stays true and leads to a prompt with empty declared_inputs,
  // while ["a", 3] turns false at the 3.
  bool all_strings = input_refs != nullptr && input_refs->is_array();
  if (all_strings) {
    for (const json::Value& ref : input_refs->as_array()) all_strings = all_strings && ref.is_string();
  }
  if (!all_strings) {
    return std::unexpected(core::PortError(core::PortErrorKind::InvalidInput, "tool_materialization_input_refs_invalid",
                                           SolveError::invalid_graph("input_refs").display()));
  }
  json::Object declared_inputs;
  for (std::string_view ref : filter_tool_argument_input_refs(input_refs->as_array())) {
    // A reference without a committed value is left out without an error, so the model sees only
    // inputs that have values. A repeated reference still yields one member.
    if (const json::Value* value = committed.find(ref); value != nullptr) {
      declared_inputs.insert_or_assign(std::string(ref), *value);
    }
  }
  json::Object constraints;
  // These members only tell the model what is wanted. Nothing in this function enforces them; the
  // reply is checked after the call, in materialize.
  constraints.insert_or_assign("json_object_only", true);
  constraints.insert_or_assign("max_bytes", core::kMaxMaterializedArgumentBytes);
  constraints.insert_or_assign("no_explanation", true);
  constraints.insert_or_assign("no_tool_call", true);
  json::Object request;
  request.insert_or_assign("argument_schema", args_schema);
  request.insert_or_assign("capability", capability);
  request.insert_or_assign("constraints", std::move(constraints));
  request.insert_or_assign("declared_inputs", std::move(declared_inputs));
  request.insert_or_assign("problem", problem);
  request.insert_or_assign("task", kMaterializationTask);
  return json::to_compact_string(json::Value(std::move(request)));
}

std::expected<core::ToolArgumentMaterialization, core::PortError> CommittedArtifactMaterializer::materialize(
    const core::OperationContext& context, const core::ToolArgumentMaterializationRequest& request) {
  if (auto admitted = admit(context, request); !admitted) return std::unexpected(std::move(admitted).error());
  // The mode is tested before the plan is decoded, so a request in another mode gets Unavailable
  // even when its plan is malformed.
  if (request.mode != core::ToolDispatchMode::BlueprintDirect) {
    return std::unexpected(mode_unavailable("only explicit blueprint_direct artifact materialization is installed"));
  }
  auto plan = decode_plan(request);
  if (!plan) return std::unexpected(std::move(plan).error());
  // The slot is looked up in the committed outputs with the decoded plan and the requested
  // capability; a failure there is returned unchanged.
  auto arguments = resolve_tool_argument_slot(*plan, request.capability, committed_);
  if (!arguments) return std::unexpected(std::move(arguments).error());
  return bounded_result(std::move(*arguments), kCommittedArtifactReason);
}

std::expected<core::ToolArgumentMaterialization, core::PortError> BoundedJsonArgumentMaterializer::materialize(
    const core::OperationContext& context, const core::ToolArgumentMaterializationRequest& request) {
  if (auto admitted = admit(context, request); !admitted) return std::unexpected(std::move(admitted).error());
  if (request.mode != core::ToolDispatchMode::JsonArgumentMaterialization) {
    return std::unexpected(mode_unavailable("bounded JSON adapter requires json_argument_materialization mode"));
  }
  // The hash is taken over the contract's exact schema text, so even a difference in white space
  // counts as a mismatch. Checking here means that a request made for another schema never reaches
  // the model.
  if (request.capability != capability_ ||
      request.capability_schema_hash != core::sha256_hex(contract_.args_schema.text())) {
    return std::unexpected(core::PortError(core::PortErrorKind::InvalidInput,
                                           "json_argument_materializer_binding_mismatch",
                                           "materializer capability/schema does not match the admitted tool contract"));
  }
  auto plan = decode_plan(request);
  if (!plan) return std::unexpected(std::move(plan).error());
  // The capability held here equals the requested one by now, so the prompt describes the tool the
  // request names.
  auto prompt = render_materialization_prompt(problem_, *plan, capability_, contract_.args_schema.text(), committed_);
  if (!prompt) return std::unexpected(std::move(prompt).error());
  // The reply is asked for once, with no retry. No response schema is named in the request, so its
  // shape has to be established by the checks that follow.
  auto reply = model_->complete(context, ModelRequest{.operation = std::string(kToolArgumentsOperation),
                                                      .prompt = std::move(*prompt),
                                                      .response_schema_id = std::nullopt});
  if (!reply) return std::unexpected(std::move(reply).error());
  // The parser takes surrounding JSON white space and nothing else: a code
  // fence, prose or nesting beyond its depth limit is refused.
  auto value = json::parse(*reply);
  if (!value) return std::unexpected(materialization_not_json_error());
  // Valid JSON is not enough: [1] or "x" parses but is refused here, while {} goes on to the
  // bounds check.
  if (!value->is_object()) {
    return std::unexpected(core::PortError(core::PortErrorKind::InvalidInput,
                                           "tool_argument_materialization_not_object",
                                           "bounded argument materialization must return a JSON object"));
  }
  // The arguments are encoded anew from the parsed value instead of being cut from the reply, so
  // white space around the object is not carried along.
  auto arguments = core::encode_json(*value);
  if (!arguments) return std::unexpected(std::move(arguments).error());
  return bounded_result(std::move(*arguments), kBoundedJsonReason);
}

}  // namespace pellrun::orchestrator
