/*
 * Turns a run scope into an admitted run through steps that each return early on failure, so the
 * planning admission is opened only when nothing is left to refuse.
 */
#include "orchestrator/solve/admission.h"

#include "contracts/request_budget_validation.h"

namespace pellrun::orchestrator {

std::expected<AdmittedRun, SolveError> admit_run(const RunScope& scope) {
  CanonicalRuntime& runtime = scope.runtime;
  // Tested first, so a run both cancelled and over a limit reports the cancellation.
  if (scope.root.cancellation().is_cancelled()) return std::unexpected(SolveError::cancelled());
  if (auto within = runtime.check_host_limits(scope.started_at); !within) {
    return std::unexpected(std::move(within).error());
  }

  const auto& config = runtime.strategy_config();
  const CanonicalHostLimits host = runtime.host_limits();
  // The budget pointer is null without a configuration.
  auto limits = contracts::validate_request_budget_limits(config ? &config->budget : nullptr, host);
  if (!limits) return std::unexpected(SolveError::strategy_profile_rejected(std::move(limits).error()));

  // The ledger gets the same `*limits` that the result carries, so the two agree.
  auto ledger = RequestBudgetLedger::create(scope.request.effective_trace_id(), *limits, scope.root.cancellation(),
                                            runtime.ledger_usage());
  if (!ledger) return std::unexpected(std::move(ledger).error());

  return AdmittedRun{
      .limits = *limits,
      .ledger = std::move(*ledger),
      .planning_admission = runtime.run_ledger()->open(AdmissionKind::Planning),
  };
}

}  // namespace pellrun::orchestrator
