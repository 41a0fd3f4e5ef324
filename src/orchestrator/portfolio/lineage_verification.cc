/*
 * Finds the value to judge in an execution's outputs and takes it through one metered verifier
 * call. verify_lineage_candidate starts with typed_portfolio_candidate, swaps in the numeric
 * verification input if there is one, and encodes the result into the request. The charge is
 * computed from that finished request, then reserved, and committed only once the child context
 * exists, so a refusal before the commit costs the run nothing.
 */
#include "orchestrator/portfolio/lineage_verification.h"

#include <fmt/format.h>

#include <optional>
#include <utility>

#include "orchestrator/run/budget_charges.h"
#include "orchestrator/graph/verifier_transactions.h"
#include "orchestrator/run/public_answer.h"

namespace pellrun::orchestrator {

namespace {

// The outputs that may hold a candidate are named with this prefix; the
// prefix alone is such a name too.
constexpr std::string_view kArtifactPrefix = "artifact:";

}  // namespace

// An unsuitable output is skipped, not refused. If "artifact:a" holds a string and "artifact:b" an
// object whose candidate unwraps, the answer comes from "artifact:b".
std::expected<json::Value, SolveError> typed_portfolio_candidate(const NodeExecution& execution) {
  for (const auto& [name, value] : execution.outputs) {  // ascending byte order of the names
    if (!name.starts_with(kArtifactPrefix)) continue;
    const json::Object* object = value.if_object();
    if (object == nullptr) continue;
    const json::Value* candidate = object->find("candidate");
    if (candidate == nullptr) continue;
    if (std::optional<json::Value> answer = unwrap_value_envelope(*candidate)) return std::move(*answer);
  }
  return std::unexpected(SolveError(solve_error::VerificationRejected{std::string(kPortfolioCandidateNode),
                                                                      std::string(kTypedCandidateMissing)}));
}

// Each early return before the commit leaves the ledger as it was. The execution is only read, so
// the caller can revise it and call again.
std::expected<VerifierDecision, SolveError> verify_lineage_candidate(CanonicalRuntime& runtime,
                                                                     const core::OperationContext& parent,
                                                                     const SolveRequest& request,
                                                                     RequestBudgetLedger& ledger,
                                                                     std::string_view lineage_id,
                                                                     const NodeExecution& execution) {
  auto candidate = typed_portfolio_candidate(execution);
  if (!candidate) return std::unexpected(std::move(candidate).error());
  // The numeric input takes the candidate's place in the payload; the two are never sent together.
  std::optional<json::Value> numeric = trusted_tool_verification_inputs(*candidate, execution.outputs);
  auto payload = core::encode_json(numeric ? *numeric : *candidate);
  if (!payload) return std::unexpected(node_failed_verifier(lineage_id, std::move(payload).error()));

  VerificationRequest verification{
      .obligation_id = fmt::format("portfolio-candidate:{}", lineage_id),
      .problem = request.problem,
      .math_signature = request.math_signature,
      .evidence_refs = execution.evidence_refs,
      .candidate = std::move(*payload),
  };
  // Needs the complete request, since the charge is worked out from it; a field filled in later
  // would go uncharged.
  auto charge = verification_call_charge(verification);
  if (!charge) return std::unexpected(std::move(charge).error());
  auto reservation = ledger.reserve(BudgetPhase::Critic, *charge);
  if (!reservation) return std::unexpected(std::move(reservation).error());
  auto context = core::OperationContext::child(parent, fmt::format("{}:candidate-verifier", lineage_id));
  if (!context) {
    { RuntimeReservation released = std::move(*reservation); }  // destroying an open reservation releases it
    return std::unexpected(node_failed_verifier(lineage_id, std::move(context).error()));
  }
  // Committed before the port is called, so a call that then fails stays charged.
  if (auto committed = reservation->commit(); !committed) return std::unexpected(std::move(committed).error());
  auto decision = runtime.verifier_port().verify(*context, verification);
  if (!decision) return std::unexpected(node_failed_verifier(lineage_id, std::move(decision).error()));
  return std::move(*decision);
}

}  // namespace pellrun::orchestrator
