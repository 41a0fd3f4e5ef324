/*
 * Reads and validates one node, gathers its inputs, and passes both in a NodeRun to the function
 * for the node's kind. Reading stops at the first malformed member, before any kind-specific work
 * starts. Synthesize is handled here from the terminal commit; the other three kinds are
 * delegated.
 */
#include "orchestrator/graph/node_executor.h"

#include "orchestrator/answers/envelope_projections.h"
#include "orchestrator/graph/node_outputs.h"
#include "orchestrator/graph/node_run.h"
#include "orchestrator/graph/reason_node_execution.h"
#include "orchestrator/graph/tool_node_execution.h"
#include "orchestrator/graph/verify_node_execution.h"

namespace pellrun::orchestrator {

namespace {

std::expected<NodeExecution, SolveError> execute_synthesize_node(const NodeRun& run,
                                                                 const TerminalCandidateCommit* terminal_commit) {
  // A synthesize node therefore cannot produce an answer before a terminal candidate has been
  // committed.
  if (terminal_commit == nullptr) return std::unexpected(missing_terminal_pass(run.node_id));
  PublicEnvelopeProjection projection = project_terminal_verified_envelope(*terminal_commit);
  NodeExecution execution;
  // Evidence and summary are moved out of the projection, while `output` is a separate member and
  // is still intact when the slots are filled from it.
  execution.evidence_refs = std::move(projection.evidence_refs);
  execution.summary = std::move(projection.reasoning_summary);
  execution.outputs = slot_outputs(run.output_slots, projection.output);
  return execution;
}

}  // namespace

std::expected<NodeExecution, SolveError> execute_graph_node(CanonicalRuntime& runtime,
                                                            const core::OperationContext& parent,
                                                            const SolveRequest& request, const GraphNode& node,
                                                            const json::Object& committed,
                                                            RequestBudgetLedger& ledger,
                                                            const TerminalCandidateCommit* terminal_commit,
                                                            std::uint32_t attempt) {
  auto node_id = node.node_id();
  if (!node_id) return std::unexpected(std::move(node_id).error());
  const std::string id(*node_id);
  auto kind_text = node.kind_text();
  if (!kind_text) return std::unexpected(std::move(kind_text).error());
  auto output_slots = node.output_slots();
  if (!output_slots) return std::unexpected(std::move(output_slots).error());
  auto inputs = resolve_input_refs(node, committed);
  if (!inputs) return std::unexpected(std::move(inputs).error());
  const std::optional<GraphNodeKind> kind = graph_node_kind(*kind_text);
  // An unknown kind is an empty optional and compares unequal, so it skips this block. The
  // prepared prompt replaces any input already stored under that key, and a missing prompt is not
  // an error.
  if (kind == GraphNodeKind::Reason) {
    if (const json::Value* prepared = committed.find(kStatePolicyPreparedKey); prepared != nullptr) {
      inputs->insert_or_assign(std::string(kStatePolicyPreparedKey), *prepared);
    }
  }
  const NodeRun run{
      .runtime = runtime,
      .parent = parent,
      .request = request,
      .node = node,
      .node_id = id,
      .output_slots = *output_slots,
      .inputs = *inputs,
      .committed = committed,
      .ledger = ledger,
      .attempt = attempt,
  };
  // Tested only after the inputs are resolved, so a node with both a bad reference and an unknown
  // kind reports the reference. It must stay before the switch, which dereferences the optional.
  if (!kind) return std::unexpected(SolveError::invalid_graph("node.kind"));
  switch (*kind) {
    case GraphNodeKind::Synthesize: return execute_synthesize_node(run, terminal_commit);
    case GraphNodeKind::Reason: return execute_reason_node(run);
    case GraphNodeKind::Tool: return execute_tool_node(run);
    case GraphNodeKind::Verify: return execute_verify_node(run);
  }
  // Reached only by an enum value outside the four cases, since each case returns.
  return std::unexpected(SolveError::invalid_graph("node.kind"));
}

}  // namespace pellrun::orchestrator
