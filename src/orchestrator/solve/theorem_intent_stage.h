// The theorem intent stage: the theorem-first prepass of planning. When the
// run's strategy configuration has a "theorem-direct" module, it asks the
// model once for a public TheoremIntentIrV1 document, validates it, lowers
// it into verification hints and publishes what it found; the planner
// prompt then carries both documents as advisory evidence.
//
// The prepass is advisory: a failed model call or a rejected reply ends it
// softly with one "theorem_intent_unavailable" event and planning goes on
// without it. Only failures of the run itself stop the run: an oversized
// prompt or a refused budget reservation, an event that cannot be
// published. Nothing is recorded in the failure trace.
//
// Runs on the solving thread, once per run, in the Received state.
#pragma once

#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "contracts/strategy_portfolio_config.h"
#include "core/operation_context.h"
#include "orchestrator/run/request_budget_ledger.h"
#include "orchestrator/run/solve_error.h"
#include "orchestrator/solve/pipeline_stages.h"
#include "orchestrator/solve/run_entry.h"
#include "reasoning/ir/theorem_intent.h"
#include "reasoning/planning/planner_prompt.h"

namespace pellrun::orchestrator {

// The strategy module whose presence enables the prepass.
inline constexpr std::string_view kTheoremDirectModule = "theorem-direct";
inline constexpr std::string_view kTheoremIntentOperation = "theorem_intent";
inline constexpr std::string_view kTheoremIntentSchemaId = "theorem-intent-ir-v1.json";

// Longest text of outside origin (a parser message, a schema version, a
// repeated value) that a public theorem-intent event may carry: a version
// string, a member path or a parser position fits; a passage of model prose
// does not.
inline constexpr std::size_t kMaxCarriedDetailBytes = 64;

// Shown in place of a carried text that may not be published.
inline constexpr std::string_view kWithheldDetail = "(withheld)";

// True when a module of `config` has the module_id "theorem-direct"
// (exact comparison); false without a configuration.
bool has_theorem_direct_module(const std::optional<contracts::StrategyPortfolioConfigV1>& config) noexcept;

// True when `text` may stand in a public event: at most
// kMaxCarriedDetailBytes bytes of printable ASCII, and free of the private
// markers that the public history refuses ("private_cot", "raw_cot",
// "hidden_reasoning", "chain_of_thought", "system prompt", "api_key",
// "token=", "secret=", "authorization:", "metadata://...", "<private", and
// the evidence markers "bearer ", "access_token", "file://", private paths).
bool is_publishable_detail(std::string_view text);

// The public form of a theorem intent error: the variant's fixed text, with
// each carried text (parser message, schema version, member path, repeated
// value) in place only when is_publishable_detail, else kWithheldDetail.
// Model-written text therefore never reaches the public history unchecked,
// and the result stays short.
std::string theorem_intent_rejection_text(const reasoning::TheoremIntentError& error);

// The prepass with the planner context:
//  1. without a "theorem-direct" module: nothing (no call, no event, no
//     reservation);
//  2. the rendered prompt over 16384 bytes: BudgetExhausted;
//  3. reserve model_call_charge(prompt bytes, 512) under Plan and commit it
//     at once; a refusal or commit error is returned;
//  4. ModelPort::complete {"theorem_intent", prompt,
//     "theorem-intent-ir-v1.json"}; the context is not checked afterwards
//     (the planner call meets it);
//  5. a PortError of any kind: "theorem_intent_unavailable" "The
//     theorem-first prepass model call failed and the runtime continued
//     with normal blueprint planning: {code}." and nothing;
//  6. a reply that parse_theorem_intent refuses: "theorem_intent_unavailable"
//     "The theorem-first prepass was rejected and the runtime continued
//     with normal blueprint planning: {theorem_intent_rejection_text}." and
//     nothing;
//  7. an accepted intent: lowered; "theorem_intent_created" (evidence
//     "theorem-intent://{intent hash}", "theorem-intent-lowering://{lowering
//     hash}") and "theorem_intent_lowered" (evidence the lowering) are
//     emitted and both documents returned.
// Events carry node id "theorem-direct" and go out with the run's root
// context and sequence; an emission error is returned.
std::expected<std::optional<TheoremIntentValues>, SolveError> run_theorem_intent_stage(
    const RunScope& scope, const core::OperationContext& planner_context, const reasoning::PlannerRequest& problem,
    RequestBudgetLedger& ledger);

// run_theorem_intent_stage as the pipeline frame's stage.
TheoremIntentStage theorem_intent_stage();

}  // namespace pellrun::orchestrator
