// The body of one admitted portfolio branch: it runs the branch's bound
// recipe as one or more lineages (as many as the recipe's largest fanout
// asks for) on scoped threads, in waves no larger than the run's
// internal-concurrency limit, and reduces the attempts to one
// BranchLineageResult by the recipe's required outcomes and agreement.
//
// Threads: every thread of a wave is joined before any of its results is
// acted on, and no lineage cancels another; a wave's error is returned
// after the whole wave has ended, and later waves are not started. A
// lineage thread that unwound or could not be started is an internal
// failure of the branch (portfolio_thread_failure.h), never a verdict.
// Slots are held from their acquisition until the end of the thread that
// owns them.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "contracts/strategy_binding.h"
#include "orchestrator/portfolio/feedback_patch_loop.h"
#include "orchestrator/portfolio/portfolio_run_context.h"
#include "orchestrator/run/concurrency_admissions.h"
#include "orchestrator/run/portfolio_records.h"
#include "orchestrator/run/solve_error.h"

namespace pellrun::orchestrator {

// The branch score of a selection (and of nothing else).
inline constexpr std::uint32_t kSelectedBranchScore = 1000000;
// The status of a branch run that produced no lineage attempt.
inline constexpr std::string_view kRecipeLineageMissing = "recipe_lineage_missing";

// The id of lineage `index`: the branch id itself when the branch runs one
// lineage (fanout 1 or less), else "{branch}:lineage:{index}".
std::string lineage_id_of(std::string_view branch_id, std::uint32_t fanout_branches, std::uint32_t index);

// Runs the branch of `plan_node` (its id is the branch id) with its bound
// recipe. Lineages of a branch that fans out take one internal-concurrency
// slot each; the first refusal releases the wave's slots and ends the
// branch with the ledger's error (BudgetExhausted, or Cancelled). A single
// lineage runs under the branch's own slot. The shared patch budget starts
// at the smaller of the recipe's max_patch_operations and the shape's
// patch attempts. Errors: a slot refusal, the first lineage error of a
// wave, a thread failure, or VerificationRejected {branch,
// "recipe_lineage_missing"}.
std::expected<BranchLineageResult, SolveError> run_branch_lineages(const PortfolioRunContext& run,
                                                                   const PortfolioPlanNode& plan_node,
                                                                   const contracts::StrategyRecipe& recipe);

// Runs one wave: a thread per item, each running its lineage and then
// giving back the item's slot. Returns the attempts in arrival order, or
// the first error received (the other results are dropped) -- but a thread
// that did not report overrides both with its thread failure. Every thread
// has ended when this returns.
std::expected<std::vector<LineageAttempt>, SolveError> run_lineage_threads(std::vector<WaveAdmission> wave,
                                                                           const PortfolioRunContext& run,
                                                                           const contracts::StrategyRecipe& recipe,
                                                                           const DispatchShape& shape,
                                                                           SharedPatchBudget& patch_budget,
                                                                           std::string_view branch_id);

// Reduces the attempts (waves in order, arrival order within a wave):
//  - a selection needs at least required_outcomes passing attempts; with
//    required_agreement above 1 the passing attempts are grouped by the
//    answer key of their candidate, counting each distinct, non-empty set
//    of verifier evidence once, and the largest group of at least
//    required_agreement members wins (equal sizes: the group whose first
//    member has the smaller lineage index); the selected attempt is the
//    group member, or else the passing attempt, with the smallest index;
//  - status pass and score 1000000 with a selection; else fail when an
//    attempt failed, unavailable when every attempt was unavailable, else
//    error, with score 0;
//  - usage: nodes = fanout_branches, wall_ms as given, the rest 0.
// Every outcome record is copied with selected false; the selected lineage
// id is the selection's, or the first attempt's. VerificationRejected
// {branch, "recipe_lineage_missing"} without attempts.
std::expected<BranchLineageResult, SolveError> reduce_lineage_attempts(std::string_view branch_id,
                                                                       const DispatchShape& shape,
                                                                       std::vector<LineageAttempt> attempts,
                                                                       std::uint64_t wall_ms);

}  // namespace pellrun::orchestrator
