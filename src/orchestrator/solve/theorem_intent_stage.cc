/*
 * Runs an optional model call ahead of planning and turns its reply into an intent document and a
 * lowered plan of verification hints. Control passes through a module check, a budget charge, the
 * model call, parsing, lowering and two events, in that order. A failed call or an unparsable
 * reply leads to an event and an empty result, whereas budget and event errors are returned to the
 * caller. Text that came from the model port or the reply passes a publishability filter before it
 * enters a rejection or failure message.
 */
#include "orchestrator/solve/theorem_intent_stage.h"

#include <utility>
#include <vector>

#include <fmt/format.h>

#include "core/text.h"
#include "json/record.h"
#include "orchestrator/run/canonical_json.h"
#include "orchestrator/run/model_call_charge.h"
#include "orchestrator/run/model_port.h"
#include "orchestrator/strategy/state_policy.h"
#include "orchestrator/verification/public_evidence.h"
#include "reasoning/ir/theorem_intent_lowering.h"

namespace pellrun::orchestrator {

namespace {

constexpr std::string_view kTheoremNodeId = "theorem-direct";
constexpr std::string_view kUnavailableKind = "theorem_intent_unavailable";
constexpr std::string_view kCreatedKind = "theorem_intent_created";
constexpr std::string_view kLoweredKind = "theorem_intent_lowered";

// Accepts bytes 0x20 to 0x7e, so newlines, tabs, DEL and the bytes of any multi-byte UTF-8
// character are refused. Empty text passes.
bool is_printable_ascii(std::string_view text) noexcept {
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte > 0x7e) return false;
  }
  return true;
}

// Returns a view of the argument itself when it is accepted, so the result must not outlive the
// caller's text.
std::string_view publishable_or_withheld(std::string_view text) {
  return is_publishable_detail(text) ? text : kWithheldDetail;
}

// Events use the run's root context, not the planner context, which serves the model call alone.
std::expected<void, SolveError> emit(const RunScope& scope, std::string_view kind, std::string_view message,
                                     std::vector<std::string> refs) {
  return scope.runtime.emit_event(scope.root, scope.event_sequence, kind, message, std::move(refs), kTheoremNodeId);
}

}  // namespace

bool has_theorem_direct_module(const std::optional<contracts::StrategyPortfolioConfigV1>& config) noexcept {
  if (!config) return false;
  for (const auto& module : config->modules) {
    if (module.module_id == kTheoremDirectModule) return true;
  }
  return false;
}

bool is_publishable_detail(std::string_view text) {
  // The cheap length test comes first, so the marker searches only ever see short ASCII text.
  // Exactly 64 bytes is still accepted; 65 is not.
  if (text.size() > kMaxCarriedDetailBytes || !is_printable_ascii(text)) return false;
  // The public history's own markers (a carried detail ends up there) and
  // the evidence markers.
  return !contains_state_policy_private_marker(text) && !contains_private_marker(text);
}

// Every carried text is judged separately: a duplicate may show its member path while the repeated
// value appears as "(withheld)". The return after the switch catches a kind that matches no case,
// and it too reveals nothing of the error.
std::string theorem_intent_rejection_text(const reasoning::TheoremIntentError& error) {
  using Kind = reasoning::TheoremIntentError::Kind;
  switch (error.kind) {
    case Kind::InvalidJson:
      return fmt::format("theorem intent is not valid JSON: {}", publishable_or_withheld(error.detail));
    case Kind::UnsupportedSchemaVersion:
      return fmt::format("unsupported theorem intent schema version {}", publishable_or_withheld(error.detail));
    case Kind::RequiredFieldEmpty:
      return fmt::format("required field {} is empty", publishable_or_withheld(error.detail));
    case Kind::DuplicateValue:
      return fmt::format("duplicate value in {}: {}", publishable_or_withheld(error.detail),
                         publishable_or_withheld(error.value));
    case Kind::FastPathWithoutTheoremCandidate:
    case Kind::AnswerWithoutVerificationPlan:
      return error.display();  // fixed texts, nothing carried
  }
  return std::string(kWithheldDetail);
}

std::expected<std::optional<TheoremIntentValues>, SolveError> run_theorem_intent_stage(
    const RunScope& scope, const core::OperationContext& planner_context, const reasoning::PlannerRequest& problem,
    RequestBudgetLedger& ledger) {
  CanonicalRuntime& runtime = scope.runtime;
  // Tested before the prompt is rendered or any budget touched, so a run without the module pays
  // nothing for this stage.
  if (!has_theorem_direct_module(runtime.strategy_config())) return std::nullopt;

  std::string prompt = reasoning::render_theorem_intent_prompt(problem);
  // The charge needs the prompt's size, so it has to be computed before the prompt is moved into
  // the request below.
  auto charge = model_call_charge(prompt.size(), kTheoremIntentOutputTokens);
  if (!charge) return std::unexpected(std::move(charge).error());
  auto reservation = ledger.reserve(BudgetPhase::Plan, *charge);
  if (!reservation) return std::unexpected(std::move(reservation).error());
  // Committing ahead of the call means that no model call is made on an uncommitted charge; a
  // failed call or a rejected reply below therefore still counts against the Plan phase.
  if (auto committed = reservation->commit(); !committed) return std::unexpected(std::move(committed).error());

  auto reply = runtime.model_port().complete(planner_context, ModelRequest{
                                                                  .operation = std::string(kTheoremIntentOperation),
                                                                  .prompt = std::move(prompt),
                                                                  .response_schema_id =
                                                                      std::string(kTheoremIntentSchemaId),
                                                              });
  // Just the error's code goes into the event, filtered like other carried text; its message is
  // left out. The empty optional returned here is a success value, which tells the caller to plan
  // without an intent.
  if (!reply) {
    const std::string message = fmt::format(
        "The theorem-first prepass model call failed and the runtime continued with normal blueprint planning: {}.",
        publishable_or_withheld(reply.error().code()));
    if (auto emitted = emit(scope, kUnavailableKind, message, {}); !emitted) {
      return std::unexpected(std::move(emitted).error());
    }
    return std::nullopt;
  }

  // The parse error is never returned as a SolveError; it survives only as the filtered rejection
  // text in the event.
  auto intent = reasoning::parse_theorem_intent(*reply);
  if (!intent) {
    const std::string message = fmt::format(
        "The theorem-first prepass was rejected and the runtime continued with normal blueprint planning: {}.",
        theorem_intent_rejection_text(intent.error()));
    if (auto emitted = emit(scope, kUnavailableKind, message, {}); !emitted) {
      return std::unexpected(std::move(emitted).error());
    }
    return std::nullopt;
  }

  const contracts::TheoremVerificationPlan plan = reasoning::lower_theorem_intent(*intent);
  TheoremIntentValues values{.intent = json::to_value(*intent), .lowering = json::to_value(plan)};
  // The hashes are taken over the very JSON values that are returned, so the references in the
  // events identify the documents the caller receives.
  const std::string intent_hash = canonical_json_sha256(values.intent);
  const std::string lowering_hash = canonical_json_sha256(values.lowering);
  const std::string lowering_ref = fmt::format("theorem-intent-lowering://{}", lowering_hash);

  const std::string created = fmt::format(
      "The theorem-first prepass produced a validated public TheoremIntentIR with difficulty {} and cluster {}.",
      reasoning::display_name(intent->difficulty_tier), reasoning::display_name(intent->capability_cluster));
  // The creation event names both documents and goes out before the lowering event. The values are
  // returned only once both emissions have succeeded, so the caller never holds documents whose
  // events failed.
  if (auto emitted = emit(scope, kCreatedKind, created, {fmt::format("theorem-intent://{}", intent_hash), lowering_ref});
      !emitted) {
    return std::unexpected(std::move(emitted).error());
  }
  const std::string lowered = fmt::format(
      "The theorem-first intent was lowered into {} verifier obligation hints and {} cheap tool shadow hints.",
      plan.verifier_obligations.size(), plan.cheap_tool_shadow.size());
  if (auto emitted = emit(scope, kLoweredKind, lowered, {lowering_ref}); !emitted) {
    return std::unexpected(std::move(emitted).error());
  }
  return values;
}

TheoremIntentStage theorem_intent_stage() { return &run_theorem_intent_stage; }

}  // namespace pellrun::orchestrator
