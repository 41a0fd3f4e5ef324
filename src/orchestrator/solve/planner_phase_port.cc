/*
 * Builds the callable through which blueprint planning makes its own model turns, and publishes a
 * record of some of them afterwards. A turn is charged, sent, logged if its operation is observed,
 * and then turned into either reply text or an error string. The log is shared between the
 * callable, which appends, and the planning stage, which publishes from a copy once planning has
 * ended. Errors cross this boundary as text only, so the stage recognises a transient failure by
 * how that text begins.
 */
#include "orchestrator/solve/planner_phase_port.h"

#include <array>
#include <utility>

#include <fmt/format.h>

#include "orchestrator/run/canonical_json.h"
#include "orchestrator/run/model_call_charge.h"

namespace pellrun::orchestrator {

namespace {

constexpr std::string_view kPlannerNodeId = "planner";
constexpr std::string_view kModelPhaseKind = "algorithm_model_phase";
constexpr std::string_view kObservationSchema = "algorithm-model-phase-observation-v1";
constexpr std::string_view kCompletedOutcome = "completed";

struct PhaseSchema {
  std::string_view operation;
  std::string_view schema_id;
};
// Operation names must be unique here, as the lookup stops at the first match. An operation
// without a row is still sent, but with no response schema.
constexpr std::array<PhaseSchema, 5> kPhaseSchemas = {{
    {"blueprint", "solution-blueprint.json"},
    {"blueprint_repair", "solution-blueprint.json"},
    {"blueprint_tool_intent", "solution-blueprint.json"},
    {"theorem_intent", "theorem-intent-ir-v1.json"},
    {"blueprint_relation_ir", "math-relation-ir-v1.json"},
}};

// This list is independent of the schema table. The three tool choice phases have no schema row,
// so their observations carry a null schema, while "blueprint" has a schema but is not observed.
constexpr std::array<std::string_view, 5> kObservedPhases = {
    "theorem_intent", "blueprint_relation_ir", "blueprint_tool_choice", "blueprint_tool_choice_review",
    "blueprint_tool_operation_choice",
};

// The text must be passed on unchanged: the planning stage tests whether it starts with
// "Transient/", and any prefix added here would turn a recoverable repair failure into a rejected
// plan.
reasoning::ModelPhaseError port_rejected(std::string text) {
  return reasoning::ModelPhaseError{reasoning::ModelPhaseError::Kind::PortRejected, std::move(text)};
}

// Reserves and commits the worst case of one phase turn.
std::expected<void, SolveError> charge_turn(RequestBudgetLedger& ledger, std::size_t prompt_bytes) {
  auto charge = model_call_charge(prompt_bytes, kPlannerPhaseOutputTokens);
  if (!charge) return std::unexpected(std::move(charge).error());
  // These turns draw on the Retry phase of the budget, apart from the planner's first turn, which
  // is charged under Plan.
  auto reservation = ledger.reserve(BudgetPhase::Retry, *charge);
  if (!reservation) return std::unexpected(std::move(reservation).error());
  if (auto committed = reservation->commit(); !committed) return std::unexpected(std::move(committed).error());
  return {};
}

}  // namespace

void PhaseObservationLog::append(PhaseObservation observation) {
  std::lock_guard lock(mutex_);
  observations_.push_back(std::move(observation));
}

std::vector<PhaseObservation> PhaseObservationLog::snapshot() const {
  // Returns a copy made under the lock, so the caller can loop over it and emit events without
  // holding the mutex.
  std::lock_guard lock(mutex_);
  return observations_;
}

std::optional<std::string_view> phase_response_schema_id(std::string_view operation) noexcept {
  for (const PhaseSchema& row : kPhaseSchemas) {
    if (row.operation == operation) return row.schema_id;
  }
  return std::nullopt;
}

bool is_observed_phase(std::string_view operation) noexcept {
  for (std::string_view phase : kObservedPhases) {
    if (phase == operation) return true;
  }
  return false;
}

reasoning::ModelPhasePort planner_model_phase_port(core::OperationContext context, std::shared_ptr<ModelPort> model,
                                                   std::shared_ptr<RequestBudgetLedger> ledger,
                                                   std::shared_ptr<PhaseObservationLog> observations) {
  // The lambda owns its context and its shares of the model, ledger and log, so it holds no
  // reference to the arguments. The operation and prompt are views, valid only for the call, and
  // are therefore copied into the request.
  return [context = std::move(context), model = std::move(model), ledger = std::move(ledger),
          observations = std::move(observations)](std::string_view operation,
                                                  std::string_view prompt) -> reasoning::ModelPhaseResult {
    if (auto charged = charge_turn(*ledger, prompt.size()); !charged) {
      return std::unexpected(port_rejected(charged.error().display()));
    }
    // Kept as an owned optional because it is used twice: copied into the request, then moved into
    // the observation after the call.
    std::optional<std::string> schema_id;
    if (auto schema = phase_response_schema_id(operation)) schema_id.emplace(*schema);
    const ModelRequest request{
        .operation = std::string(operation),
        .prompt = std::string(prompt),
        .response_schema_id = schema_id,
    };
    auto reply = model->complete(context, request);
    // Logging comes before both failure checks, so a failed turn is recorded too. A turn refused
    // at the charge has already returned and leaves no entry.
    if (is_observed_phase(operation)) {
      observations->append(PhaseObservation{
          .phase = std::string(operation),
          .outcome = reply ? std::string(kCompletedOutcome) : fmt::format("error:{}", reply.error().code()),
          .response_schema_id = std::move(schema_id),
          .prompt_bytes = prompt.size(),
      });
    }
    // The port's error is tested first and wins over an inactive context. If a transient failure
    // and a cancel coincide, the caller sees the "Transient/" text.
    if (!reply) return std::unexpected(port_rejected(reply.error().display()));
    if (auto active = context.check_active(); !active) return std::unexpected(port_rejected(active.error().display()));
    return std::move(*reply);
  };
}

// This document is the input of the evidence hash, so adding, renaming or retyping a field changes
// the hash of every observation.
json::Value phase_observation_document(std::string_view request_id, const PhaseObservation& observation) {
  return json::Value(json::Object{
      {"schema_version", json::Value(kObservationSchema)},
      {"request_id", json::Value(request_id)},
      {"phase", json::Value(observation.phase)},
      {"prompt_bytes", json::Value(observation.prompt_bytes)},
      {"response_schema_id", observation.response_schema_id ? json::Value(*observation.response_schema_id)
                                                            : json::Value(nullptr)},
      {"outcome", json::Value(observation.outcome)},
  });
}

std::expected<void, SolveError> record_model_phase_observation(CanonicalRuntime& runtime,
                                                               const core::OperationContext& context,
                                                               std::uint64_t& event_sequence,
                                                               std::string_view request_id,
                                                               const PhaseObservationLog& observations) {
  for (const PhaseObservation& observation : observations.snapshot()) {
    // The document holds no position or time, so two turns with equal fields give the same hash
    // and the same reference; their events are told apart by the sequence, not by the reference.
    const std::string hash = canonical_json_sha256(phase_observation_document(request_id, observation));
    const std::string message = fmt::format(
        "Planner requested bounded public model phase {}; schema={}; prompt_bytes={}; outcome={}.", observation.phase,
        observation.response_schema_id.value_or("none"), observation.prompt_bytes, observation.outcome);
    // The string is built in full before the emit call, and the vector is moved into that call, so
    // it must not be read afterwards.
    std::vector<std::string> refs{fmt::format("algorithm-model-phase://{}/{}/{}", request_id, observation.phase, hash)};
    if (auto emitted = runtime.emit_event(context, event_sequence, kModelPhaseKind, message, std::move(refs),
                                          kPlannerNodeId);
        !emitted) {
      return std::unexpected(std::move(emitted).error());
    }
  }
  return {};
}

}  // namespace pellrun::orchestrator
