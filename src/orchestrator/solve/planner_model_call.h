// The planner's first model turn, operation "blueprint", with bounded
// retries. Only a transient model failure is retried, at most twice; each
// retry is announced by a public "planner_retry_scheduled" event, waits a
// back-off chosen by planner_retry_backoff and then sends the compact
// public blueprint prompt (compact_planner_prompt.h) instead of the full
// planner prompt. Every attempt charges its worst case to the request
// budget ledger before the call and commits that reservation at once.
//
// Runs on the solving thread; the back-off is the driver's only wait and
// goes through an injected sleeper, which wakes early when the planner's
// token is cancelled (the next reservation or context check then stops the
// run, so waking early changes only how soon).
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <string>
#include <string_view>

#include "core/cancellation.h"
#include "core/operation_context.h"
#include "core/port_error.h"
#include "orchestrator/run/request_budget_ledger.h"
#include "orchestrator/run/solve_error.h"
#include "orchestrator/solve/run_entry.h"

namespace pellrun::orchestrator {

inline constexpr std::string_view kBlueprintOperation = "blueprint";
inline constexpr std::string_view kBlueprintSchemaId = "solution-blueprint.json";
// One first attempt and at most two retries: the planner's model phase has
// a fallback (the public skeleton), so it need not wait long for a model.
inline constexpr std::uint32_t kPlannerMaxAttempts = 3;

// The back-off before retrying after the transient `error` of attempt
// `failed_attempt`. The error shows provider pressure when "{code}
// {message}", ASCII-lower-cased, contains one of "http_retryable",
// "model_attempt_timeout", "rate limit", "rate-limit", "pressure", "busy",
// "capacity", "throttle", "overloaded", "temporarily unavailable", "-20014",
// "体验过于火爆", "过于火爆" or "请稍后再试". Attempt 0 or 1 waits 2000 ms
// (15000 ms under pressure), every later attempt 5000 ms (45000 ms).
std::chrono::milliseconds planner_retry_backoff(const core::PortError& error, std::uint32_t failed_attempt);

// Blocks the calling thread for `delay`, returning early once `token` is
// cancelled. Must not throw.
using RetrySleeper = std::function<void(std::chrono::milliseconds delay, const core::CancellationToken& token)>;

// The sleeper a run uses: CancellationToken::wait_for, so the wait wakes at
// once on cancel without polling.
RetrySleeper cancellable_sleeper();

// Makes the planner call with the planner context (an empty `sleeper`
// waits as cancellable_sleeper does), at most
// kPlannerMaxAttempts times. Attempt n:
//  1. the prompt (the planner prompt for attempt 1, the compact prompt
//     after) longer than 16384 bytes gives BudgetExhausted, nothing
//     reserved;
//  2. reserve model_call_charge(prompt bytes, 2048) under Plan and commit
//     it at once; a refusal or commit error is returned unchanged
//     (BudgetExhausted, or Cancelled when the run was cancelled);
//  3. ModelPort::complete {"blueprint", prompt, "solution-blueprint.json"};
//  4. whatever it returned, the planner context is checked
//     (check_operation_context); a refused context discards the result and
//     gives DeadlineExceeded, Cancelled or NodeFailed {operation id,
//     "operation_context", error};
//  5. a reply: after a retry, the attempt "planner:blueprint:attempt:{n}"
//     (Retry, unrecovered clear) is logged; the reply is returned;
//  6. a Transient error before the last attempt: the failure is recorded
//     (PlannerModel with the error), the attempt
//     "planner:blueprint:attempt:{n+1}" (Retry, unrecovered set) is logged,
//     "planner_retry_scheduled" is emitted (node "planner"; its emission
//     error is returned), the sleeper waits planner_retry_backoff(error, n)
//     on the planner's token, and attempt n+1 follows;
//  7. any other error, or a Transient one on the last attempt, gives
//     PlannerModel with it.
// Events go out with the run's root context and sequence.
std::expected<std::string, SolveError> invoke_planner_model(const RunScope& scope,
                                                            const core::OperationContext& planner_context,
                                                            RequestBudgetLedger& ledger,
                                                            std::string_view planner_prompt,
                                                            std::string_view compact_prompt,
                                                            const RetrySleeper& sleeper);

}  // namespace pellrun::orchestrator
