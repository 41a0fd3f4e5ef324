// Admission: the first stage of a run. It refuses a run that is already
// cancelled or already over a host limit, fixes the exact request limits
// for the whole run, creates the run's request budget ledger and opens the
// planning admission (committed once the blueprint is bound). Nothing is
// emitted; the run stays in Received.
#pragma once

#include <expected>
#include <memory>

#include "contracts/budget.h"
#include "orchestrator/run/request_budget_ledger.h"
#include "orchestrator/run/run_ledger.h"
#include "orchestrator/run/solve_error.h"
#include "orchestrator/solve/run_entry.h"

namespace pellrun::orchestrator {

// What admission fixes for the rest of the run.
struct AdmittedRun {
  // The exact request limits, frozen here and compared again after routing.
  contracts::RequestBudgetLimits limits;
  // Named by the run's trace id; publishes into the runtime's ledger usage.
  std::shared_ptr<RequestBudgetLedger> ledger;
  // Open until the blueprint binding commits it.
  AdmissionToken planning_admission;
};

// In this order: the run token already cancelled gives Cancelled; the run
// usage (with the elapsed wall time stored first) over a host limit gives
// BudgetExhausted (CanonicalRuntime::check_host_limits); the request limits
// of validate_request_budget_limits over the runtime's strategy
// configuration (its budget block, none without a configuration) and a copy
// of the host limits, refused as StrategyProfileRejected with the PortError;
// then the ledger (its SolveError is returned) and the planning admission.
std::expected<AdmittedRun, SolveError> admit_run(const RunScope& scope);

}  // namespace pellrun::orchestrator
