/*
 * Runs the planner's first model turn as a loop in which each pass charges the budget, calls the
 * model, rechecks the planner context and then returns, fails or backs off. The charge comes
 * before the call, so an attempt that fails has still used its worst case. A transient error picks
 * the next wait by its text and replaces the prompt for the passes that follow. The runtime, the
 * root context and the event sequence come from the caller's run scope, so a retry event joins the
 * same sequence as the run's other events.
 */
#include "orchestrator/solve/planner_model_call.h"

#include <array>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "core/text.h"
#include "orchestrator/run/model_call_charge.h"
#include "orchestrator/run/model_port.h"
#include "orchestrator/run/operation_checks.h"

namespace pellrun::orchestrator {

namespace {

constexpr std::string_view kPlannerNodeId = "planner";
constexpr std::string_view kRetryScheduledKind = "planner_retry_scheduled";
constexpr std::string_view kCompactPromptSuffix = " with a compact public blueprint prompt";

// Texts by which providers say they are overloaded or rate limiting, tested
// on the lower-cased "{code} {message}" in this order.
constexpr std::array<std::string_view, 14> kPressureMarkers = {
    "http_retryable", "model_attempt_timeout", "rate limit",  "rate-limit",
    "pressure",       "busy",                  "capacity",    "throttle",
    "overloaded",     "temporarily unavailable", "-20014",    "体验过于火爆",
    "过于火爆",       "请稍后再试",
};

// Back-offs by retry index (0: after attempt 1, 1: after any later one).
// A transient hiccup clears within seconds; a provider under pressure needs
// longer, and the two waits together stay within a minute.
constexpr std::array<std::chrono::milliseconds, 2> kNormalBackoff = {std::chrono::milliseconds(2000),
                                                                      std::chrono::milliseconds(5000)};
constexpr std::array<std::chrono::milliseconds, 2> kPressureBackoff = {std::chrono::milliseconds(15000),
                                                                        std::chrono::milliseconds(45000)};

// Code and message are joined before the search, so a marker counts in either one. Only ASCII
// letters are lowered: "Rate Limit" matches "rate limit", while the bytes of the Chinese markers
// pass through unchanged. A marker added with a capital ASCII letter could never match.
bool shows_pressure(const core::PortError& error) {
  const std::string text = core::ascii_lower(fmt::format("{} {}", error.code(), error.message()));
  for (std::string_view marker : kPressureMarkers) {
    if (text.find(marker) != std::string::npos) return true;
  }
  return false;
}

// The same text must come out when a retry is scheduled and when it succeeds, since both records
// name the attempt. Failure of attempt 1 logs "planner:blueprint:attempt:2", and a reply on
// attempt 2 logs that same name.
std::string attempt_operation(std::uint32_t attempt) {
  return fmt::format("planner:{}:attempt:{}", kBlueprintOperation, attempt);
}

// Reserves and commits the worst case of one planner attempt.
std::expected<void, SolveError> charge_attempt(RequestBudgetLedger& ledger, std::string_view prompt) {
  // The prompt is measured in bytes, not characters, so non-ASCII text costs more than its length
  // on screen suggests.
  auto charge = model_call_charge(prompt.size(), kPlannerOutputTokens);
  if (!charge) return std::unexpected(std::move(charge).error());
  auto reservation = ledger.reserve(BudgetPhase::Plan, *charge);
  if (!reservation) return std::unexpected(std::move(reservation).error());
  // Committing before the call means that nothing is handed back for a short reply or a failure;
  // three attempts cost three full charges.
  if (auto committed = reservation->commit(); !committed) return std::unexpected(std::move(committed).error());
  return {};
}

}  // namespace

std::chrono::milliseconds planner_retry_backoff(const core::PortError& error, std::uint32_t failed_attempt) {
  // Clamping to 0 or 1 keeps the index inside the two-entry tables for any attempt number. For
  // example, "Server busy" after attempt 2 gives index 1 in the pressure table, so 45000 ms.
  const std::size_t index = failed_attempt <= 1 ? 0 : 1;
  return shows_pressure(error) ? kPressureBackoff[index] : kNormalBackoff[index];
}

RetrySleeper cancellable_sleeper() {
  // The wait's result is dropped because the retry loop finds out about a cancel by itself on its
  // next pass.
  return [](std::chrono::milliseconds delay, const core::CancellationToken& token) { (void)token.wait_for(delay); };
}

std::expected<std::string, SolveError> invoke_planner_model(const RunScope& scope,
                                                            const core::OperationContext& planner_context,
                                                            RequestBudgetLedger& ledger,
                                                            std::string_view planner_prompt,
                                                            std::string_view compact_prompt,
                                                            const RetrySleeper& sleeper) {
  CanonicalRuntime& runtime = scope.runtime;
  std::string_view prompt = planner_prompt;
  // The loop has no end condition of its own: the last allowed attempt returns on every path, with
  // a reply or an error. The charge inside the loop makes a retry compete for the same budget as
  // the first attempt.
  for (std::uint32_t attempt = 1;; ++attempt) {
    if (auto charged = charge_attempt(ledger, prompt); !charged) return std::unexpected(std::move(charged).error());

    const ModelRequest request{
        .operation = std::string(kBlueprintOperation),
        .prompt = std::string(prompt),
        .response_schema_id = std::string(kBlueprintSchemaId),
    };
    auto reply = runtime.model_port().complete(planner_context, request);
    // The reply of a cancelled or expired call is never used.
    if (auto active = check_operation_context(planner_context); !active) {
      return std::unexpected(std::move(active).error());
    }

    // From attempt 2 on, a success also clears the unrecovered mark that was set when this attempt
    // was scheduled. A first attempt had no such record, so none is written.
    if (reply) {
      if (attempt > 1) runtime.record_attempt(core::FailureAction::Retry, attempt_operation(attempt), false);
      return std::move(*reply);
    }
    core::PortError error = std::move(reply).error();
    // With a limit of 3, a transient error on attempt 1 or 2 falls through to the retry, and on
    // attempt 3 it is returned. The caller can still see that it was transient, because the error
    // is wrapped whole.
    if (error.kind() != core::PortErrorKind::Transient || attempt >= kPlannerMaxAttempts) {
      return std::unexpected(SolveError::planner_model(std::move(error)));
    }

    // The error is copied here rather than moved, since the back-off below still reads its text.
    runtime.failure_log().record_failure(SolveError::planner_model(error));
    runtime.record_attempt(core::FailureAction::Retry, attempt_operation(attempt + 1), true);
    const std::chrono::milliseconds wait = planner_retry_backoff(error, attempt);
    const std::string message = fmt::format(
        "Planner phase {} failed transiently on attempt {}; scheduling bounded attempt {}{} after {}ms within the "
        "same request budget.",
        kBlueprintOperation, attempt, attempt + 1, attempt == 1 ? kCompactPromptSuffix : std::string_view(),
        wait.count());
    // The event goes out before the wait, so the announced delay is still ahead when it is
    // published. If it can't be emitted, the function returns without waiting or retrying.
    if (auto emitted = runtime.emit_event(scope.root, scope.event_sequence, kRetryScheduledKind, message, {},
                                          kPlannerNodeId);
        !emitted) {
      return std::unexpected(std::move(emitted).error());
    }
    // Calling an empty std::function would throw, so an empty sleeper takes the direct wait
    // instead.
    if (sleeper) {
      sleeper(wait, planner_context.cancellation());
    } else {
      (void)planner_context.cancellation().wait_for(wait);
    }
    prompt = compact_prompt;
  }
}

}  // namespace pellrun::orchestrator
