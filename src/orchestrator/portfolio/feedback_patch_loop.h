// The strategy feedback patch loop of a recipe lineage: when the lineage's
// candidate fails verification, the verdict becomes a
// StrategyFeedbackPatch, the lineage's current reason step runs again
// through the reason port with the patch attached, the revised artifact
// replaces the step's outputs and the candidate is verified again.
//
// Bounded three ways: by the recipe's patch attempts, by a patch budget
// shared by every lineage of the branch, and by a fingerprint of each
// feedback (candidate, evidence, source, status) that stops a lineage from
// sending the same feedback twice. Leaving the loop early (verdict no
// longer fail, attempts used, feedback repeated, budget at 0, candidate
// unchanged) is not an error.
#pragma once

#include <cstdint>
#include <expected>
#include <mutex>
#include <string_view>

#include "core/operation_context.h"
#include "json/value.h"
#include "orchestrator/graph/executable_graph.h"
#include "orchestrator/run/canonical_runtime.h"
#include "orchestrator/run/node_execution.h"
#include "orchestrator/run/request_budget_ledger.h"
#include "orchestrator/run/solve_error.h"
#include "orchestrator/run/solve_request.h"
#include "orchestrator/run/verifier_port.h"

namespace pellrun::orchestrator {

// The feedback sources a patch names.
inline constexpr std::string_view kPatchSourceToolFailure = "tool_failure";
inline constexpr std::string_view kPatchSourceVerification = "verification";

// The patch units every lineage of one branch draws from. Thread-safe; the
// lock is held only to test and decrement, never across a port call, so
// of lineages racing for the last unit exactly one gets it. (A thread
// cannot die holding it: nothing inside the lock can throw.)
class SharedPatchBudget {
 public:
  explicit SharedPatchBudget(std::uint32_t units) : units_(units) {}
  SharedPatchBudget(const SharedPatchBudget&) = delete;
  SharedPatchBudget& operator=(const SharedPatchBudget&) = delete;

  // Takes one unit; false when none is left.
  bool try_take();
  std::uint32_t remaining() const;

 private:
  mutable std::mutex mutex_;
  std::uint32_t units_;  // guarded by mutex_
};

// What one lineage's loop works with; all borrowed.
struct PatchLoopRun {
  CanonicalRuntime& runtime;             // its reason and verifier ports are called
  const core::OperationContext& parent;  // the portfolio node's context; calls run on children of it
  const SolveRequest& request;
  RequestBudgetLedger& ledger;
  std::string_view lineage_id;
  const GraphNode& current_node;         // the projected node whose reason step is revised
  const json::Object& lineage_values;    // the committed values with the recipe summary and lineage context
  std::uint32_t patch_attempts;          // the dispatch shape's patch attempts
  SharedPatchBudget& budget;
};

// Runs the loop while `decision` is fail, at most `patch_attempts` times.
// Each patch "{lineage}:patch:{revision}" (revisions from 1) targets the
// lineage, carries the verdict ("Fail"), its source ("tool_failure" with an
// uncommitted tool transaction's evidence added, else "verification"), the
// verdict's summary, the sorted feedback evidence and the hash of the
// candidate before it. One patch call reserves {prompt + 2304 tokens, one
// model call} under Retry, where the prompt is the estimate of the current
// node with the lineage values and the execution's outputs, plus the
// verdict's summary (BudgetExhausted above 16,384 bytes). The revised
// artifact is written to every output slot of the current node, the call's
// evidence and the patch join the execution, and the candidate is verified
// again unless it did not change.
//
// Errors end the lineage: the typed-candidate and verification errors of
// lineage_verification.h; NodeFailed {patch id, "strategy_patch", e} for an
// unencodable input, a refused child context, a refused patch call or an
// undecodable artifact; InvalidGraph "input_refs" or "output_slots" for a
// malformed current node; the ledger's error for a refused reservation or
// commit. No reservation stays open after an error.
std::expected<void, SolveError> run_feedback_patch_loop(const PatchLoopRun& run, NodeExecution& execution,
                                                        VerifierDecision& decision);

}  // namespace pellrun::orchestrator
