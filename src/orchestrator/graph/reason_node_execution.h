// Reason nodes in the executor. Before any model budget is spent two
// cheaper answers are tried in order: a node that only declares tool
// arguments is answered from its declaration, and a node that follows a
// single committed trusted tool observation is answered by projecting it.
// Only then is the prompt estimated, one model call charged (reserved and
// committed before the call) and the ReasonPort called once.
#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "core/validated_json.h"
#include "json/value.h"
#include "orchestrator/graph/node_run.h"
#include "orchestrator/run/node_execution.h"
#include "orchestrator/run/solve_error.h"

namespace pellrun::orchestrator {

// The prompt estimate: the problem's bytes, plus the node's compact JSON
// bytes, plus for every encoded input its key's and its JSON text's bytes;
// every addition saturates. Nothing is rendered.
std::uint64_t estimate_prompt_size(std::string_view problem, const json::Value& node,
                                   std::span<const std::pair<std::string, core::ValidatedJson>> inputs);

// The reason node's result:
//  - declaring node (a slot begins "tool_arguments:"): the declared
//    arguments on every slot, no budget; a declaration error is NodeFailed
//    {node, "declared_tool_arguments", error}; a node that declares nothing
//    goes straight to the model (no projection);
//  - otherwise the tool observation envelope of the inputs over the
//    committed outputs, when there is one, on every slot, no budget;
//  - otherwise one ReasonPort call on a child context named by the node id:
//    an input that does not encode gives NodeFailed {node, "reason_node",
//    "reason_artifact_encode_failed"}; an estimate above 16,384 gives
//    BudgetExhausted before any reservation; a refused reservation or
//    commit is returned as it comes; a refused child context gives
//    "reason_context_failed" after the reservation is released; a port
//    error gives NodeFailed {node, "reason_node", error} with the charge
//    kept; an artifact that does not decode gives
//    "reason_artifact_decode_failed".
std::expected<NodeExecution, SolveError> execute_reason_node(const NodeRun& run);

}  // namespace pellrun::orchestrator
