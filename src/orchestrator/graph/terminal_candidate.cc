/*
 * Turns a judged candidate into its public answer and binds that answer to the run. The
 * projections here all rest on unwrap_value_envelope; an empty result from it becomes a
 * verification refusal that names the node. build_terminal_candidate_commit assembles the commit
 * from the request, graph, strategy and verification record, and commit_terminal_candidate hands
 * that builder to the runtime as a callback, leaving the decision whether to accept the record to
 * the runtime.
 */
#include "orchestrator/graph/terminal_candidate.h"

#include "core/text.h"
#include "orchestrator/run/public_answer.h"

namespace pellrun::orchestrator {

namespace {

// The node id a refusal names.
std::string_view refusal_node_id(const GraphNode& node) {
  // An unreadable node id falls back to a fixed name, so the refusal is still reported instead of
  // being replaced by an id error.
  auto id = node.node_id();
  return id ? *id : std::string_view("verify");
}

}  // namespace

std::expected<json::Value, SolveError> project_terminal_candidate_answer(const GraphNode& node,
                                                                         const json::Object* inputs) {
  auto refs = node.input_refs();
  if (!refs) return std::unexpected(std::move(refs).error());
  // The references were read first, so a malformed list is an InvalidGraph error even when
  // `inputs` is null.
  if (inputs != nullptr) {
    for (const std::string& ref : *refs) {
      const json::Value* input = inputs->find(ref);
      const json::Value* candidate = input != nullptr && input->is_object() ? input->find("candidate") : nullptr;
      if (candidate == nullptr) continue;
      // A candidate that does not project does not end the search. With refs x and y, where x
      // holds an unprojectable candidate and y a good one, the answer comes from y.
      if (auto answer = unwrap_value_envelope(*candidate)) return std::move(*answer);
    }
  }
  return std::unexpected(SolveError::verification_rejected(refusal_node_id(node), kCandidateNotProjectable));
}

std::expected<json::Value, SolveError> project_reused_portfolio_candidate(const GraphNode& node,
                                                                          json::Value candidate) {
  // There is one candidate and no further input to try, so failure is final; its own reason text
  // tells it apart from the refusal above.
  if (auto answer = unwrap_value_envelope(candidate)) return std::move(*answer);
  return std::unexpected(SolveError::verification_rejected(refusal_node_id(node), kPortfolioCandidateNotProjectable));
}

std::expected<TerminalCandidateCommit, SolveError> build_terminal_candidate_commit(const SolveRequest& request,
                                                                                   const ExecutableGraph& graph,
                                                                                   const ExecutionStrategy& strategy,
                                                                                   VerificationRecord record) {
  // Checked before the candidate, so when both are bad the graph error is the one reported.
  const json::Value& graph_id = graph.graph_id();
  if (!graph_id.is_string() || core::is_blank(graph_id.as_string())) {
    return std::unexpected(SolveError::invalid_graph("terminal graph_id"));
  }
  std::optional<json::Value> answer = unwrap_value_envelope(record.candidate);
  if (!answer) return std::unexpected(SolveError::verification_rejected(record.node_id, kCandidateNotProjectable));
  // The id is derived while `answer` is still whole; the answer is moved into the commit just
  // below.
  std::string candidate_id = candidate_id_for(*answer);
  // The record is moved only now, since the refusal above still needed its candidate and node id.
  return TerminalCandidateCommit{
      .candidate_id = std::move(candidate_id),
      .verification = std::move(record),
      .graph_id = graph_id.as_string(),
      .effective_strategy_config_hash = strategy.effective_config_hash(),
      .run_id = request.effective_run_id(),
      .trace_id = request.effective_trace_id(),
      .answer = std::move(*answer),
  };
}

std::expected<std::shared_ptr<const TerminalCandidateCommit>, SolveError> commit_terminal_candidate(
    CanonicalRuntime& runtime, const SolveRequest& request, const ExecutableGraph& graph,
    const ExecutionStrategy& strategy, VerificationRecord record) {
  // The callback captures the request, graph and strategy by reference, so it must not be kept or
  // run after they are gone.
  return runtime.commit_terminal_candidate(
      std::move(record),
      [&](VerificationRecord passed) -> std::expected<std::shared_ptr<const TerminalCandidateCommit>, SolveError> {
        auto commit = build_terminal_candidate_commit(request, graph, strategy, std::move(passed));
        if (!commit) return std::unexpected(std::move(commit).error());
        // Wrapped as shared and const, so every holder sees one commit that cannot be changed
        // through the pointer.
        return std::make_shared<const TerminalCandidateCommit>(std::move(*commit));
      });
}

}  // namespace pellrun::orchestrator
