// The two built-in JSON argument materializers and the request text the
// bounded one sends to the model.
//
//  - CommittedArtifactMaterializer (blueprint_direct mode without an
//    installed materializer): takes the arguments from the committed output
//    of the preparing reason node (resolve_tool_argument_slot); never calls
//    a model.
//  - BoundedJsonArgumentMaterializer (json_argument_materialization mode):
//    asks the model once with a compact JSON request stating the
//    capability's argument schema and the declared inputs, and accepts only
//    a reply that is exactly one JSON object.
//
// Both check the context and the request's identity first and the result
// bounds last. They borrow what they read for one call, keep no state, and
// are created per call by the tool argument materialization.
#pragma once

#include <expected>
#include <memory>
#include <string>
#include <string_view>

#include "core/operation_context.h"
#include "core/port_error.h"
#include "core/tool_materialization.h"
#include "json/value.h"
#include "orchestrator/run/argument_materializer.h"
#include "orchestrator/run/model_port.h"
#include "orchestrator/run/tool_call_records.h"

namespace pellrun::orchestrator {

// The model operation name of a bounded materialization.
inline constexpr std::string_view kToolArgumentsOperation = "tool_arguments";
inline constexpr std::string_view kCommittedArtifactReason = "resolved_from_committed_blueprint_artifact";
inline constexpr std::string_view kBoundedJsonReason = "resolved_by_bounded_json_model_materializer";

// InvalidInput "tool_materialization_plan_invalid" carrying the decoding
// error's message.
core::PortError materialization_plan_invalid_error(const core::PortError& decode_error);
// InvalidInput "tool_argument_materialization_not_json" "bounded argument
// materialization must return one JSON object" (the parser's text is
// dropped).
core::PortError materialization_not_json_error();

// The request text (compact JSON, members in key order): {argument_schema
// (the schema's JSON text as one string), capability, constraints
// {json_object_only true, max_bytes 16384, no_explanation true, no_tool_call
// true}, declared_inputs (each committed slot reference among the node's
// input_refs with its committed value), problem, task}. InvalidInput
// "tool_materialization_input_refs_invalid" ("invalid executable graph:
// input_refs") when the node's input_refs is not an array of strings.
std::expected<std::string, core::PortError> render_materialization_prompt(std::string_view problem,
                                                                          const json::Value& node,
                                                                          std::string_view capability,
                                                                          std::string_view args_schema,
                                                                          const json::Object& committed);

class CommittedArtifactMaterializer final : public JsonArgumentMaterializer {
 public:
  // `committed` must outlive the materializer.
  explicit CommittedArtifactMaterializer(const json::Object& committed) : committed_(committed) {}

  // Context check, identity check, mode blueprint_direct (else Unavailable
  // "json_argument_materializer_unavailable"), plan decoding, slot
  // resolution, result bounds.
  std::expected<core::ToolArgumentMaterialization, core::PortError> materialize(
      const core::OperationContext& context, const core::ToolArgumentMaterializationRequest& request) override;

 private:
  const json::Object& committed_;
};

class BoundedJsonArgumentMaterializer final : public JsonArgumentMaterializer {
 public:
  // Everything borrowed must outlive the materializer.
  BoundedJsonArgumentMaterializer(std::shared_ptr<ModelPort> model, std::string_view problem,
                                  std::string_view capability, const RuntimeToolContract& contract,
                                  const json::Object& committed)
      : model_(std::move(model)), problem_(problem), capability_(capability), contract_(contract),
        committed_(committed) {}

  // Context check, identity check, mode json_argument_materialization (else
  // Unavailable "json_argument_materializer_unavailable"), binding of
  // capability and schema hash (InvalidInput
  // "json_argument_materializer_binding_mismatch"), plan decoding, request
  // text, one model call ("tool_arguments"; its error as is), strict
  // parsing of the whole reply as one JSON value (not_json), an object
  // (InvalidInput "tool_argument_materialization_not_object"), result
  // bounds.
  std::expected<core::ToolArgumentMaterialization, core::PortError> materialize(
      const core::OperationContext& context, const core::ToolArgumentMaterializationRequest& request) override;

 private:
  std::shared_ptr<ModelPort> model_;
  std::string_view problem_;
  std::string_view capability_;
  const RuntimeToolContract& contract_;
  const json::Object& committed_;
};

}  // namespace pellrun::orchestrator
