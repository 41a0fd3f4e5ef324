// The driver's side of the planner's own model turns (repair and exact-tool
// enrichment): the ModelPhasePort handed to plan_blueprint, and the public
// record of the observed turns.
//
// Each turn is bounded (a prompt over 16384 bytes is refused unsent),
// charged to the request budget before it is sent (prompt bytes + 1280
// tokens and one model call, phase Retry, committed at once), tagged with
// the response schema of its operation, and, for the five observed phases,
// appended to a shared observation log. After planning the stage publishes
// the log as one "algorithm_model_phase" event per observation.
//
// Phase turns run on the solving thread, called only from plan_blueprint;
// the observation log has its own mutex and may be shared.
#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/operation_context.h"
#include "json/value.h"
#include "orchestrator/run/canonical_runtime.h"
#include "orchestrator/run/model_port.h"
#include "orchestrator/run/request_budget_ledger.h"
#include "orchestrator/run/solve_error.h"
#include "reasoning/planning/model_phase_port.h"

namespace pellrun::orchestrator {

// One observed phase turn.
struct PhaseObservation {
  std::string phase;                               // the turn's operation
  std::string outcome;                             // "completed" or "error:{code}"
  std::optional<std::string> response_schema_id;   // as sent
  std::uint64_t prompt_bytes = 0;

  friend bool operator==(const PhaseObservation&, const PhaseObservation&) = default;
};

// The observations of one planning stage, in call order; never shrinks.
// Thread-safe: appends and snapshots take the log's mutex, which is never
// held with another lock.
class PhaseObservationLog {
 public:
  PhaseObservationLog() = default;
  PhaseObservationLog(const PhaseObservationLog&) = delete;
  PhaseObservationLog& operator=(const PhaseObservationLog&) = delete;

  void append(PhaseObservation observation);
  std::vector<PhaseObservation> snapshot() const;

 private:
  mutable std::mutex mutex_;
  std::vector<PhaseObservation> observations_;  // guarded by mutex_
};

// The response schema file of a model operation (exact comparison):
// "solution-blueprint.json" for "blueprint", "blueprint_repair" and
// "blueprint_tool_intent"; "theorem-intent-ir-v1.json" for
// "theorem_intent"; "math-relation-ir-v1.json" for "blueprint_relation_ir";
// none for every other operation.
std::optional<std::string_view> phase_response_schema_id(std::string_view operation) noexcept;

// True for the five observed phases: "theorem_intent",
// "blueprint_relation_ir", "blueprint_tool_choice",
// "blueprint_tool_choice_review", "blueprint_tool_operation_choice".
bool is_observed_phase(std::string_view operation) noexcept;

// The phase port over `model`, charging `ledger` and observing into
// `observations`; every handle is shared, so the port may outlive the
// caller's references. One call:
//  1. a prompt over 16384 bytes: PortRejected "solve budget exhausted:
//     prompt too large: ..." (model_call_charge); nothing reserved, sent or
//     observed;
//  2. reserve and commit the charge under Retry; a refusal: PortRejected
//     with the SolveError's display ("solve budget exhausted", "solve
//     cancelled");
//  3. ModelPort::complete with `context` and {operation, prompt, schema id};
//  4. an observed phase appends its observation ("completed", or
//     "error:{code}");
//  5. a PortError: PortRejected with its display "{kind}/{code}: {message}"
//     (a transient failure therefore begins "Transient/");
//  6. a reply: `context` is checked; a refused context gives PortRejected
//     with that PortError's display (the observation stays "completed");
//     else the reply.
reasoning::ModelPhasePort planner_model_phase_port(core::OperationContext context, std::shared_ptr<ModelPort> model,
                                                   std::shared_ptr<RequestBudgetLedger> ledger,
                                                   std::shared_ptr<PhaseObservationLog> observations);

// The hashed observation document {schema_version
// "algorithm-model-phase-observation-v1", request_id, phase, prompt_bytes,
// response_schema_id (null when absent), outcome}.
json::Value phase_observation_document(std::string_view request_id, const PhaseObservation& observation);

// Publishes a snapshot of the log in recording order: per observation the
// event "algorithm_model_phase" "Planner requested bounded public model
// phase {phase}; schema={schema id or none}; prompt_bytes={n};
// outcome={outcome}." with the evidence
// "algorithm-model-phase://{request_id}/{phase}/{document hash}", node
// "planner". The first emission error is returned and ends publishing; an
// empty log publishes nothing.
std::expected<void, SolveError> record_model_phase_observation(CanonicalRuntime& runtime,
                                                               const core::OperationContext& context,
                                                               std::uint64_t& event_sequence,
                                                               std::string_view request_id,
                                                               const PhaseObservationLog& observations);

}  // namespace pellrun::orchestrator
