/*
 * Answers a reason node by the first route that applies, and shapes each route's result with
 * projected_execution so that callers cannot tell them apart by form. The model route has a fixed
 * order: encode the inputs, estimate, reserve budget, open the child context, commit, call the
 * port, decode. Local failures therefore come before the commit and cost nothing, while a failure
 * of the port or of decoding comes after it and has been paid for.
 */
#include "orchestrator/graph/reason_node_execution.h"

#include <algorithm>
#include <map>
#include <vector>

#include "json/writer.h"
#include "orchestrator/answers/envelope_projections.h"
#include "orchestrator/run/budget_charges.h"
#include "orchestrator/tools/declared_tool_arguments.h"
#include "orchestrator/graph/node_outputs.h"
#include "orchestrator/tools/tool_argument_slots.h"
#include "orchestrator/run/graph_collections.h"
#include "orchestrator/run/run_usage.h"

namespace pellrun::orchestrator {

namespace {

// Puts the same output in every slot of the run. The references and summary are taken by value so
// that callers can move them in.
NodeExecution projected_execution(const NodeRun& run, std::vector<std::string> evidence_refs, std::string summary,
                                  const json::Value& output) {
  NodeExecution execution;
  execution.evidence_refs = std::move(evidence_refs);
  execution.summary = std::move(summary);
  execution.outputs = slot_outputs(run.output_slots, output);
  return execution;
}

// One matching slot is enough to put the whole node on the declaration route.
bool declares_tool_arguments(std::span<const std::string> output_slots) {
  return std::any_of(output_slots.begin(), output_slots.end(),
                     [](const std::string& slot) { return is_tool_argument_slot(slot); });
}

}  // namespace

// Saturating sums keep a huge input from wrapping round to a small estimate that would pass the
// budget limit. A 100-byte problem, a node of 250 bytes and one input with a 5-byte key and 45
// bytes of text give 400.
std::uint64_t estimate_prompt_size(std::string_view problem, const json::Value& node,
                                   std::span<const std::pair<std::string, core::ValidatedJson>> inputs) {
  std::uint64_t estimate = problem.size();
  estimate = saturating_add<std::uint64_t>(estimate, json::to_compact_string(node).size());
  for (const auto& [key, text] : inputs) {
    estimate = saturating_add<std::uint64_t>(estimate, key.size());
    estimate = saturating_add<std::uint64_t>(estimate, text.length());
  }
  return estimate;
}

std::expected<NodeExecution, SolveError> execute_reason_node(const NodeRun& run) {
  // The two shortcuts exclude each other: a node with a tool argument slot never reaches the
  // observation projection, even when its declaration turns out to be empty.
  if (declares_tool_arguments(run.output_slots)) {
    auto declared =
        materialize_declared_tool_arguments(run.request.request_id, run.node_id, run.node.object(), run.output_slots);
    if (!declared) {
      return std::unexpected(
          SolveError::node_failed(run.node_id, component::kDeclaredToolArguments, std::move(declared).error()));
    }
    // An empty optional means nothing was declared, which is not an error; control then falls past
    // the other branch to the model route.
    if (declared->has_value()) {
      DeclaredToolArguments& arguments = **declared;
      return projected_execution(run, std::move(arguments.derivation_refs), std::move(arguments.summary),
                                 arguments.artifact);
    }
  } else if (auto projection = project_tool_observation_envelope(merge_outputs_and_inputs(run.inputs, run.committed),
                                                                 run.request.problem)) {
    return projected_execution(run, std::move(projection->evidence_refs), std::move(projection->reasoning_summary),
                               projection->output);
  }

  // The request lists the reference names as the node gives them, which can include names that
  // resolved to nothing and so are missing from run.inputs.
  auto input_refs = run.node.input_refs();
  if (!input_refs) return std::unexpected(std::move(input_refs).error());
  auto encoded = encode_member_values(run.inputs);
  if (!encoded) return std::unexpected(reason_artifact_encode_failed(run.node_id, encoded.error()));
  // The estimate measures the encoded texts, so it has to run before they are moved into the
  // request below.
  const std::uint64_t estimate = estimate_prompt_size(run.request.problem, run.node.object(), *encoded);
  auto charge = model_call_charge(estimate, kReasonOutputCapTokens);
  if (!charge) return std::unexpected(std::move(charge).error());
  auto reservation = run.ledger.reserve(BudgetPhase::Plan, *charge);
  if (!reservation) return std::unexpected(std::move(reservation).error());
  // Opened while the reservation is still uncommitted, so a refused context can still hand the
  // budget back.
  auto child = core::OperationContext::child_str(run.parent, run.node_id);
  if (!child) {
    // Destroying the still-open reservation gives it back before the
    // failure is reported.
    { RuntimeReservation released = std::move(*reservation); }
    return std::unexpected(reason_context_failed(run.node_id, child.error()));
  }
  ReasonNodeRequest request{
      .node_id = std::string(run.node_id),
      .kind = "reason",
      .input_refs = {input_refs->begin(), input_refs->end()},
      .output_slots = {run.output_slots.begin(), run.output_slots.end()},
      .problem = run.request.problem,
      .artifacts = {},
  };
  for (auto& [key, text] : *encoded) request.artifacts.emplace(std::move(key), std::move(text));
  // The last point at which a failure leaves the charge uncommitted; nothing after this line
  // returns budget.
  if (auto committed = reservation->commit(); !committed) return std::unexpected(std::move(committed).error());

  auto output = run.runtime.reason_port().run(*child, std::move(request));
  if (!output) return std::unexpected(node_failed_reason_node(run.node_id, std::move(output).error()));
  // The port delivers its output as JSON text, while slots hold parsed values, so it is decoded
  // once here and then copied to the slots.
  auto artifact = core::decode_validated_json(output->output);
  if (!artifact) return std::unexpected(reason_artifact_decode_failed(run.node_id, artifact.error()));
  return projected_execution(run, std::move(output->evidence_refs), std::move(output->reasoning_summary), *artifact);
}

}  // namespace pellrun::orchestrator
