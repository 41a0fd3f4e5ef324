/*
 * Turns a problem into a blueprint: it renders the prompts, asks the model, lets the planning
 * library check or repair the reply, and publishes what happened on the way. Two failures don't
 * end the stage: a transient error left after the last retry, and a transient failure of the
 * repair turn. Both are logged, announced by an event and replaced by a public fallback blueprint.
 * Other failures are returned as errors. Events from all steps use the run's root context and one
 * shared sequence, so the order of the steps is also the order of the events.
 */
#include "orchestrator/solve/planning_stage.h"

#include <memory>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "json/writer.h"
#include "orchestrator/run/canonical_json.h"
#include "orchestrator/run/operation_checks.h"
#include "orchestrator/solve/compact_planner_prompt.h"
#include "orchestrator/solve/planner_phase_port.h"
#include "orchestrator/solve/stage_failures.h"
#include "reasoning/planning/planner_repair.h"

namespace pellrun::orchestrator {

namespace {

constexpr std::string_view kPlannerNodeId = "planner";
constexpr std::string_view kSkeletonFallbackKind = "planner_public_skeleton_fallback";
constexpr std::string_view kAugmentationKind = "planner_augmentation";
constexpr std::string_view kAugmentationSchema = "planner-augmentation-event-v1";
// A fixed reference, unlike the first turn's fallback, which puts the error code in it: a repair
// failure arrives as text, with no separate code to read.
constexpr std::string_view kRepairTransientRef = "planner-error://blueprint-repair-transient";
// The display of a transient PortError begins with its kind name.
constexpr std::string_view kTransientDisplayPrefix = "Transient/";

// An absent value becomes an explicit null, so the key stays in the hashed payload.
json::Value optional_text(const std::optional<std::string>& text) {
  return text ? json::Value(*text) : json::Value(nullptr);
}

// True when the planner's repair turn failed because the model port
// reported a transient failure.
bool is_transient_repair_failure(const reasoning::PlannerError& error) {
  return error.kind == reasoning::PlannerError::Kind::RepairPort &&
         error.port_error.kind == reasoning::ModelPhaseError::Kind::PortRejected &&
         error.port_error.detail.starts_with(kTransientDisplayPrefix);
}

// The validated public fallback blueprint, or CompileFailed.
std::expected<json::Value, SolveError> fallback_blueprint(const PlanningInput& input) {
  // Needs only the problem and the run's capabilities, no model reply, which is why both fallback
  // paths can end here. A skeleton that fails validation ends the stage with an error, as there is
  // nothing further to fall back to.
  auto blueprint = reasoning::public_fallback_blueprint(input.problem, input.catalogue.run_capabilities);
  if (!blueprint) return std::unexpected(skeleton_validation_failure(blueprint.error()));
  return std::move(*blueprint);
}

// The planner model stayed transiently unavailable.
std::expected<json::Value, SolveError> planner_fallback(const RunScope& scope, const PlanningInput& input,
                                                        const core::PortError& error) {
  CanonicalRuntime& runtime = scope.runtime;
  // The last failed attempt was returned by the retry loop without being logged, so it is recorded
  // here. Earlier failures were logged when their retries were scheduled.
  runtime.failure_log().record_failure(SolveError::planner_model(error));
  // The false flag marks the recovery as not outstanding, as it does for a retry that succeeded.
  runtime.record_attempt(core::FailureAction::Recover, std::string(kPlannerSkeletonOperation), false);
  const std::string message = fmt::format(
      "Planner blueprint model phase remained transiently unavailable after bounded retries ({}); continuing with a "
      "validated public skeleton blueprint that contains no answer.",
      error.code());
  // If the event can't be emitted, the function returns that error and builds no skeleton, so a
  // fallback blueprint is not handed on unannounced.
  if (auto emitted = runtime.emit_event(scope.root, scope.event_sequence, kSkeletonFallbackKind, message,
                                        {fmt::format("planner-error://{}", error.code())}, kPlannerNodeId);
      !emitted) {
    return std::unexpected(std::move(emitted).error());
  }
  return fallback_blueprint(input);
}

// The planner's repair turn stayed transiently unavailable.
std::expected<json::Value, SolveError> repair_fallback(const RunScope& scope, const PlanningInput& input,
                                                       const reasoning::PlannerError& error) {
  CanonicalRuntime& runtime = scope.runtime;
  // Recorded as a rejected plan rather than a planner model error, because the failure came back
  // through the planning library. The error is copied, since the message below still reads it.
  runtime.failure_log().record_failure(SolveError::planner_rejected(error));
  runtime.record_attempt(core::FailureAction::Recover, std::string(kRepairSkeletonOperation), false);
  const std::string message = fmt::format(
      "Planner blueprint repair model phase was transiently unavailable ({}); continuing with a validated public "
      "skeleton blueprint that contains no answer.",
      error.port_error.display());
  if (auto emitted = runtime.emit_event(scope.root, scope.event_sequence, kSkeletonFallbackKind, message,
                                        {std::string(kRepairTransientRef)}, kPlannerNodeId);
      !emitted) {
    return std::unexpected(std::move(emitted).error());
  }
  return fallback_blueprint(input);
}

}  // namespace

// The suffix follows the rendered prompt directly, so it has to bring its own separator; an empty
// one leaves no gap. The digest is written as compact JSON to keep the byte count low. Both are
// added after rendering, so the renderer's byte limit covers only the first part, and the whole
// text is measured when the attempt is charged.
std::string assemble_planner_prompt(std::string_view rendered_prompt, std::string_view theorem_suffix,
                                    const json::Value& tool_contract_digest) {
  return fmt::format(
      "{}{}\n\nBOUNDED TOOL CONTRACT DIGEST (choose only listed capabilities; exact per-tool schemas are enforced "
      "later by Brimsel ToolPort):\n{}",
      rendered_prompt, theorem_suffix, json::to_compact_string(tool_contract_digest));
}

json::Value planner_augmentation_payload(std::string_view request_id,
                                         const reasoning::PlannerAugmentationRecord& augmentation) {
  return json::Value(json::Object{
      {"schema_version", json::Value(kAugmentationSchema)},
      {"request_id", json::Value(request_id)},
      {"phase", json::Value(augmentation.phase)},
      {"outcome", json::Value(augmentation.outcome)},
      {"detail_code", optional_text(augmentation.detail_code)},
      {"capability", optional_text(augmentation.capability)},
  });
}

std::expected<void, SolveError> record_planner_augmentation(
    CanonicalRuntime& runtime, const core::OperationContext& context, std::uint64_t& event_sequence,
    std::string_view request_id, std::span<const reasoning::PlannerAugmentationRecord> augmentations) {
  for (const auto& augmentation : augmentations) {
    // The hash covers the request id as well as the record, so equal augmentations in two requests
    // get different references. Within one request, equal records share a reference.
    const std::string hash = canonical_json_sha256(planner_augmentation_payload(request_id, augmentation));
    // Missing values read as "none" here but are null in the hashed payload, so the message alone
    // can't tell an absent capability from one named "none".
    const std::string message =
        fmt::format("Planner augmentation phase {} outcome={}; detail_code={}; capability={}.", augmentation.phase,
                    augmentation.outcome, augmentation.detail_code.value_or("none"),
                    augmentation.capability.value_or("none"));
    std::vector<std::string> refs{
        fmt::format("planner-augmentation://{}/{}/{}", request_id, augmentation.phase, hash)};
    // The first event that fails ends the loop; those already emitted stay published.
    if (auto emitted =
            runtime.emit_event(context, event_sequence, kAugmentationKind, message, std::move(refs), kPlannerNodeId);
        !emitted) {
      return std::unexpected(std::move(emitted).error());
    }
  }
  return {};
}

std::expected<json::Value, SolveError> run_planning_stage(const RunScope& scope, const PlanningInput& input,
                                                          const RetrySleeper& sleeper) {
  CanonicalRuntime& runtime = scope.runtime;
  const std::vector<std::string>& capabilities = input.catalogue.run_capabilities;

  // Without a theorem intent the suffix is empty, and the prompt goes from the rendered text
  // straight to the tool digest.
  const std::string theorem_suffix =
      input.theorem_intent ? theorem_prompt_suffix(input.theorem_intent->intent, input.theorem_intent->lowering)
                           : std::string();
  // Rendering comes first because it can fail, and an envelope failure then costs no budget and no
  // model call.
  auto rendered = reasoning::render_planner_prompt(input.problem, capabilities, reasoning::kPlannerPromptMaxBytes,
                                                   reasoning::kPlannerPromptMaxCapabilityNames);
  if (!rendered) return std::unexpected(planner_envelope_failure(rendered.error()));
  const std::string planner_prompt =
      assemble_planner_prompt(*rendered, theorem_suffix, input.catalogue.tool_contract_digest);
  // Built before the first call although only a retry uses it. It must live until the call below
  // returns, since both prompts are passed as views.
  const std::string compact_prompt = public_skeleton_blueprint(input.problem, capabilities);

  auto reply = invoke_planner_model(scope, input.planner_context, input.ledger, planner_prompt, compact_prompt,
                                    sleeper);
  // A used-up budget is reported as such even if the context has meanwhile expired or been
  // cancelled. For any other result, an inactive context takes precedence, so a late model error
  // is reported as the cancel or deadline instead of starting a fallback.
  const bool budget_exhausted = !reply && reply.error().kind() == SolveErrorKind::BudgetExhausted;
  if (!budget_exhausted) {
    if (auto active = check_operation_context(input.planner_context); !active) {
      return std::unexpected(std::move(active).error());
    }
  }
  if (!reply) {
    const auto* model = reply.error().get_if<solve_error::PlannerModel>();
    // The pointer is null for errors that don't come from the model, such as a refused charge.
    // Those and lasting model errors are returned; only a transient model error reaches the
    // skeleton.
    if (model == nullptr || model->error.kind() != core::PortErrorKind::Transient) {
      return std::unexpected(std::move(reply).error());
    }
    auto blueprint = planner_fallback(scope, input, model->error);
    if (!blueprint) return std::unexpected(std::move(blueprint).error());
    return std::move(*blueprint);
  }

  std::vector<reasoning::PlannerAugmentationRecord> augmentations;
  json::Value blueprint;
  {
    // The phase port and its observations live until they are published.
    // The port holds a share of the ledger: every ledger is owned by the
    // shared_ptr that RequestBudgetLedger::create returned.
    auto observations = std::make_shared<PhaseObservationLog>();
    // The port gets its own clone of the planner context, as the input is const and keeps its own.
    // Sharing the ledger makes repair and enrichment turns count against the same budget as the
    // first turn.
    const reasoning::ModelPhasePort port = planner_model_phase_port(
        input.planner_context.clone(), runtime.ports().model, input.ledger.shared_from_this(), observations);
    auto planned = reasoning::plan_blueprint(*reply, input.problem, capabilities, port);
    // Observations are published before the planning result is looked at, so turns of a failed
    // plan are on record too. It also puts their events ahead of a fallback or augmentation event.
    // An emission error here hides the planning error.
    if (auto recorded = record_model_phase_observation(runtime, scope.root, scope.event_sequence,
                                                       scope.request.request_id, *observations);
        !recorded) {
      return std::unexpected(std::move(recorded).error());
    }
    if (!planned) {
      // The error is moved only on the rejected path; the fallback still needs it for the failure
      // log and the message.
      if (!is_transient_repair_failure(planned.error())) {
        return std::unexpected(SolveError::planner_rejected(std::move(planned).error()));
      }
      // Returns from inside the block, so no augmentation events follow a repair fallback.
      return repair_fallback(scope, input, planned.error());
    }
    // Both parts are moved out because the planning result ends with this block, while the
    // augmentations are published after it.
    augmentations = std::move(planned->augmentations);
    blueprint = std::move(planned->blueprint);
  }

  // The blueprint is returned only once every augmentation event is out; a failed emission
  // discards a finished plan.
  if (auto recorded = record_planner_augmentation(runtime, scope.root, scope.event_sequence, scope.request.request_id,
                                                  augmentations);
      !recorded) {
    return std::unexpected(std::move(recorded).error());
  }
  return blueprint;
}

PlanningStage planning_stage(RetrySleeper sleeper) {
  // The sleeper is moved into the stage and kept there, so one stage can serve several runs. An
  // empty sleeper is allowed, as the model call then waits on the cancellation token itself.
  return [sleeper = std::move(sleeper)](const RunScope& scope, const PlanningInput& input) {
    return run_planning_stage(scope, input, sleeper);
  };
}

}  // namespace pellrun::orchestrator
