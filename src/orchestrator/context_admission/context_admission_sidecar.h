// The context admission sidecar: once per solve, after strategy selection
// and tool-intent stripping and before the routing events and binding, it
// decides which context-engineering mode suits the validated blueprint.
// It asks the model for one context-need assessment and then for at most
// `max_route_decisions` route decisions over the built-in context route
// tree; when the admitted mode enables context engineering it prepares (and
// at once aborts and removes) a throwaway context branch. It returns a
// ContextAdmissionRecord; it never changes the blueprint and grants no
// tool, verifier or answer authority.
//
// Without context admission settings it does nothing: no event, no model
// call, no record.
//
// Two kinds of failure:
//  - soft ends: everything the model can get wrong (no or late reply,
//    invalid JSON, a reply that fails typed reading, an unexpected or
//    disallowed route step, no stop within the bound) and the sidecar's own
//    time bounds publish one "context_admission_unavailable" event and
//    return no record; the solve continues;
//  - failures of the run end the solve with a SolveError: the root context
//    cancelled or past its deadline after a failed call (PlannerModel), a
//    child context that cannot be derived (PlannerModel), a refused budget
//    reservation, a failed usage snapshot, a prompt over 16384 bytes
//    (BudgetExhausted), a failed event publication, a contract violation in
//    the blueprint summary, the built-in tree or the typed route walk
//    ("context_admission_contract_invalid"), and a failed branch
//    preparation ("brimsel_context_branch_failed").
//
// Runs synchronously on the solve thread; model calls are sequential and
// no lock is held across one.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "contracts/budget.h"
#include "core/operation_context.h"
#include "json/value.h"
#include "orchestrator/context_admission/context_admission_record.h"
#include "orchestrator/run/canonical_runtime.h"
#include "orchestrator/run/model_call_charge.h"
#include "orchestrator/run/request_budget_ledger.h"
#include "orchestrator/run/solve_error.h"
#include "orchestrator/run/solve_request.h"
#include "orchestrator/solve/pipeline_stages.h"
#include "orchestrator/strategy/execution_strategy.h"

namespace pellrun::orchestrator {

// Below this request wall-time limit the sidecar is skipped: the envelope
// belongs to the canonical solve path.
inline constexpr std::uint64_t kMinRequestWallTimeMs = 120000;
// Below this remaining request wall time the sidecar is skipped, or its
// route loop stops.
inline constexpr std::uint64_t kMinRemainingWallTimeMs = 30000;
// The sidecar context's timeout and the route loop's elapsed bound.
inline constexpr std::uint64_t kSidecarTimeBoundMs = 12000;
inline constexpr std::uint64_t kAssessmentTimeBoundMs = 6000;
inline constexpr std::uint64_t kRouteDecisionTimeBoundMs = 2000;
// The output tokens charged for each call are kContextAssessmentOutputTokens
// and kContextRouteDecisionOutputTokens (model_call_charge.h).

inline constexpr std::string_view kContextAssessmentOperation = "context_assessment";
inline constexpr std::string_view kContextAssessmentSchemaId = "context-need-assessment.json";
inline constexpr std::string_view kRouteDecisionOperation = "context_route_decision";
inline constexpr std::string_view kRouteDecisionSchemaId = "context-route-decision.json";

// How the sidecar reaches the world beyond its inputs. Defaults serve a
// solve; tests replace them.
struct ContextAdmissionOptions {
  // Where the private parent of the ephemeral context stores lives; empty:
  // system_temporary_directory() at the time of the preparation.
  std::optional<std::filesystem::path> temporary_directory;
  // The sidecar clock (monotonic); empty: std::chrono::steady_clock::now.
  std::function<std::chrono::steady_clock::time_point()> clock;
};

// One run of the sidecar. Every reference outlives the call.
struct ContextAdmissionCall {
  CanonicalRuntime& runtime;
  const core::OperationContext& root;  // the solve's root context
  std::uint64_t& event_sequence;
  const SolveRequest& request;
  const json::Value& effective_blueprint;
  std::span<const std::string> run_capabilities;    // sorted, unique: for the blueprint summary
  std::span<const std::string> graph_capabilities;  // for the capability digest
  const ExecutionStrategy& strategy;
  RequestBudgetLedger& ledger;
  const contracts::RequestBudgetLimits& limits;
};

// The sidecar: its record, or null when it did not run (no settings) or
// ended softly, or the SolveError that ends the solve.
std::expected<std::shared_ptr<const ContextAdmissionRecord>, SolveError> run_context_admission(
    const ContextAdmissionCall& call, const ContextAdmissionOptions& options = {});

// The soft end: builds {schema_version "context-sidecar-unavailable-v1",
// reason, diagnostic}, hashes it and emits "context_admission_unavailable"
// (node "context-admission", "Context-engineering sidecar skipped because
// {reason}; canonical Brimsel solve continues without a context branch.",
// evidence "context-admission-unavailable://{request_id}/{hash}") on
// `context`. The emission's error is returned.
std::expected<void, SolveError> context_admission_unavailable(CanonicalRuntime& runtime,
                                                              const core::OperationContext& context,
                                                              std::uint64_t& event_sequence,
                                                              const SolveRequest& request, std::string_view reason,
                                                              std::string_view diagnostic);

// The pipeline's context admission stage over run_context_admission, with
// the run's runtime, root context and event sequence from the scope. A run
// without an execution strategy has no settings: null at once.
ContextAdmissionStage make_context_admission_stage(ContextAdmissionOptions options = {});

}  // namespace pellrun::orchestrator
