// The argument object of one tool call, prepared on one of three roads
// chosen by the run's tool dispatch descriptor:
//  - slot road (no descriptor, or model_tool_call_compat): read from the
//    committed output of the preparing reason node; nothing else is done
//    (no contract lookup, no budget);
//  - blueprint road (blueprint_direct): the installed materializer with the
//    plan "runtime-tool-materialization/v1", or, when none is installed, the
//    committed-artifact materializer with the tool node as plan;
//  - JSON road (json_argument_materialization): the bounded materializer
//    asks the model once; the call is bounded and charged to the request
//    budget before it is made.
//
// Runs on the thread that executes the node; holds no lock itself.
#pragma once

#include <expected>
#include <string_view>

#include "core/operation_context.h"
#include "core/port_error.h"
#include "core/validated_json.h"
#include "json/value.h"
#include "orchestrator/run/canonical_runtime.h"
#include "orchestrator/run/request_budget_ledger.h"
#include "orchestrator/run/solve_error.h"
#include "orchestrator/run/solve_request.h"

namespace pellrun::orchestrator {

inline constexpr std::string_view kRuntimeMaterializationPlanSchema = "runtime-tool-materialization/v1";

// NodeFailed {node_id, "argument_materializer", error}.
SolveError argument_materializer_failed(std::string_view node_id, core::PortError error);
// NodeFailed {node_id, "argument_materializer", InvalidInput
// "tool_argument_materialization_missing" "ready materialization did not
// return an argument object"}.
SolveError argument_materialization_missing(std::string_view node_id);

// What one materialization reads; everything is borrowed for the call.
struct ToolArgumentCall {
  const json::Value& node;            // the tool node's JSON object
  std::string_view node_id;
  const core::OperationContext& context;  // the node's child context
  std::string_view capability;
  const SolveRequest& request;        // only its problem text is read
  const json::Object& committed;      // the committed outputs
  bool continue_to_reason = false;    // the capability is optional
};

// The argument object as compact JSON, or:
//  - slot road: NodeFailed {node, "tool", the slot error};
//  - blueprint road: NodeFailed {node, "tool-materializer", error} for a
//    node that does not encode, a contract lookup failure, input_refs that
//    is not an array ("tool_materializer_input_refs_invalid", with an
//    installed materializer), a materializer error, or a result without
//    arguments ("tool_materialization_unresolved");
//  - JSON road: NodeFailed {node, "argument_materializer", error} for a
//    request text that does not render, a materializer error or a result
//    without arguments; BudgetExhausted for a request text over 16,384
//    bytes (nothing reserved); the ledger's error when the reservation of
//    one model call and (text bytes + 2,304) tokens or its commit is
//    refused. The call stays charged when the model fails.
// A result that carries arguments is used whatever its readiness.
std::expected<core::ValidatedJson, SolveError> materialize_tool_arguments(CanonicalRuntime& runtime,
                                                                          RequestBudgetLedger& ledger,
                                                                          const ToolArgumentCall& call);

}  // namespace pellrun::orchestrator
