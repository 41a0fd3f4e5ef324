/*
 * Carries the selected outcome's pass over to terminal verify nodes still open after a portfolio
 * join. It first filters on the outcome, then builds private views of completions and values in
 * which the portfolio already counts as finished, and sweeps the graph against them. Each reuse
 * updates those views, which later readiness checks read, and the caller's execution, which
 * carries the result out. An error return leaves earlier additions in that execution.
 */
#include "orchestrator/portfolio/terminal_pass_reuse.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "orchestrator/answers/terminal_candidate_commit.h"
#include "orchestrator/graph/node_outputs.h"
#include "orchestrator/graph/verify_node_execution.h"
#include "orchestrator/run/public_answer.h"

namespace pellrun::orchestrator {

namespace {

constexpr std::string_view kPassStatus = "pass";

bool has_terminal_slot(std::span<const std::string> slots) {
  return std::find(slots.begin(), slots.end(), kTerminalVerificationSlot) != slots.end();
}

}  // namespace

std::expected<void, SolveError> reuse_terminal_pass_at_join(const SolveRequest& request, const ExecutableGraph& graph,
                                                            const GraphNode& portfolio_node,
                                                            const json::Object& committed,
                                                            const CompletionStatus& completed,
                                                            NodeExecution& execution, const OutcomeRecord& selected) {
  if (selected.status != kPassStatus || selected.evidence_refs.empty()) return {};
  std::optional<json::Value> candidate = unwrap_value_envelope(selected.candidate);
  if (!candidate) return {};

  auto portfolio_id = portfolio_node.node_id();
  if (!portfolio_id) return std::unexpected(std::move(portfolio_id).error());
  CompletionStatus done = completed;
  // Nodes downstream of the portfolio can be found ready only if it and the nodes it executed
  // count as done. On a shared key, this execution's flags and values replace the run's.
  done.insert_or_assign(std::string(*portfolio_id), execution.failed);
  for (const ExecutedNode& node : execution.executed_nodes) done.insert_or_assign(node.node_id, node.failed);
  json::Object working = committed;
  for (const auto& [slot, value] : execution.outputs) working.insert_or_assign(slot, value);

  const std::string summary =
      fmt::format("Reused selected portfolio verifier Pass for terminal commit: {}", selected.summary);
  // The union is built in a copy, so execution.evidence_refs stays as it was and every reused node
  // reports the same evidence.
  std::vector<std::string> evidence = execution.evidence_refs;
  union_sorted_refs(evidence, selected.evidence_refs);
  const json::Value output = verify_node_output(summary, evidence, kPassStatus, *candidate);

  // Graph order need not follow dependencies. If B is listed before A but depends on it, the first
  // pass adds A, the second adds B and the third adds nothing, which ends the loop.
  for (bool added = true; added;) {
    added = false;
    for (const GraphNode& node : graph.nodes()) {
      auto kind = node.kind_text();
      if (!kind || *kind != "verify") continue;
      auto node_id = node.node_id();
      if (!node_id) return std::unexpected(std::move(node_id).error());
      auto slots = node.output_slots();
      if (!slots) return std::unexpected(std::move(slots).error());
      // The test is for the key, not its flag, so a node that completed as failed is not given a
      // pass either.
      if (!has_terminal_slot(*slots) || done.contains(*node_id)) continue;
      auto ready = dependency_ready_priority(*node_id, graph.edges(), done, working);
      if (!ready) return std::unexpected(std::move(ready).error());
      if (!*ready) continue;
      // The node's own inputs must resolve; the selected outcome's Pass
      // stands for its verification.
      if (auto inputs = resolve_input_refs(node, working); !inputs) return std::unexpected(std::move(inputs).error());

      for (const std::string& slot : *slots) {
        execution.outputs.insert_or_assign(slot, output);
        // Without this copy, a later node that takes this slot as input would not see the new
        // value.
        working.insert_or_assign(slot, output);
      }
      const std::string id(*node_id);
      done.insert_or_assign(id, false);
      execution.executed_nodes.push_back(ExecutedNode{id, false});
      // The hash takes the same ids, status, summary, evidence and candidate as the fields beside
      // it, so change both together.
      execution.verification_records.push_back(VerificationRecord{
          .run_id = request.effective_run_id(),
          .trace_id = request.effective_trace_id(),
          .node_id = id,
          .status = std::string(kPassStatus),
          .summary = summary,
          .evidence_refs = evidence,
          .transaction_hash = verifier_transaction_hash(request.effective_run_id(), request.effective_trace_id(), id,
                                                        kPassStatus, summary, evidence, *candidate, true),
          .candidate = *candidate,
          .terminal = true,
      });
      added = true;
    }
  }
  return {};
}

}  // namespace pellrun::orchestrator
