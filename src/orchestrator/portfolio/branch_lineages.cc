/*
 * Runs the lineages of a recipe in waves of threads and reduces their attempts to one branch
 * result. Each wave first obtains its concurrency slots, then starts its threads, drains their
 * results from a channel and joins them before the next wave begins. The patch budget is the one
 * object that the lineages of all waves draw on together. An error in a wave ends the branch at
 * once, and attempts from earlier waves are dropped. Selection happens only after the last wave,
 * so a passing lineage does not stop later ones.
 */
#include "orchestrator/portfolio/branch_lineages.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "core/channel.h"
#include "orchestrator/portfolio/dispatch_shape.h"
#include "orchestrator/portfolio/evidence_key.h"
#include "orchestrator/portfolio/portfolio_thread_failure.h"
#include "orchestrator/portfolio/recipe_lineage.h"
#include "orchestrator/portfolio/thread_scope.h"
#include "orchestrator/run/public_answer.h"
#include "orchestrator/run/run_usage.h"

namespace pellrun::orchestrator {

namespace {

using LineageMessage = std::expected<LineageAttempt, SolveError>;

// The position of the selected attempt among `attempts`, if any.
std::optional<std::size_t> select_attempt(const std::vector<LineageAttempt>& attempts, const DispatchShape& shape) {
  // Holds positions in the attempts vector, which need not equal lineage_index; the choice of the
  // winner goes by lineage_index.
  std::vector<std::size_t> passing;
  for (std::size_t i = 0; i < attempts.size(); ++i) {
    if (attempts[i].status == LineageStatus::Pass) passing.push_back(i);
  }
  // Too few passes select nothing, even if those present agree: with two outcomes required, a
  // single pass is not enough.
  if (passing.size() < shape.required_outcomes) return std::nullopt;

  const auto smallest_index = [&](const std::vector<std::size_t>& positions) {
    return *std::min_element(positions.begin(), positions.end(), [&](std::size_t a, std::size_t b) {
      return attempts[a].lineage_index < attempts[b].lineage_index;
    });
  };
  // No agreement is asked for, so answers and evidence are not compared and the passing attempt
  // with the lowest lineage_index wins.
  if (shape.required_agreement <= 1) return smallest_index(passing);

  std::set<std::string> seen_keys;
  std::vector<std::string> group_order;                         // answer keys by first appearance
  std::map<std::string, std::vector<std::size_t>> groups;       // answer key -> positions, in join order
  for (std::size_t position : passing) {
    const LineageAttempt& attempt = attempts[position];
    // A pass without verifier evidence cannot support an agreement, though it did count towards
    // the required outcomes above.
    if (attempt.verifier_evidence_refs.empty()) continue;
    // Evidence counts once across all answers, so attempts resting on the same evidence are not
    // taken as independent. Three passes with answer 4, two of them sharing an evidence key, form
    // a group of two.
    if (!seen_keys.insert(evidence_key(attempt.verifier_evidence_refs)).second) continue;
    std::string answer = answer_key_text(attempt.candidate);
    auto [it, added] = groups.try_emplace(answer);
    if (added) group_order.push_back(std::move(answer));
    it->second.push_back(position);
  }
  const std::vector<std::size_t>* best = nullptr;
  // The largest group that reaches the required agreement wins: with two required, a group of
  // three beats a group of two. On equal size, the group whose first member has the lower
  // lineage_index wins.
  for (const std::string& answer : group_order) {
    const std::vector<std::size_t>& members = groups[answer];
    if (members.size() < shape.required_agreement) continue;
    if (best == nullptr || members.size() > best->size() ||
        (members.size() == best->size() &&
         attempts[members.front()].lineage_index < attempts[best->front()].lineage_index)) {
      best = &members;
    }
  }
  if (best == nullptr) return std::nullopt;
  return smallest_index(*best);
}

// One Fail outweighs everything else. Unavailable needs every attempt to be unavailable, so one
// Pass and one Unavailable give Error, and so do passes that never reached agreement. An empty
// list would give Unavailable, but the caller rejects that case earlier.
LineageStatus unselected_status(const std::vector<LineageAttempt>& attempts) {
  const auto any = [&](LineageStatus status) {
    return std::any_of(attempts.begin(), attempts.end(), [&](const LineageAttempt& a) { return a.status == status; });
  };
  if (any(LineageStatus::Fail)) return LineageStatus::Fail;
  const bool all_unavailable = std::all_of(attempts.begin(), attempts.end(), [](const LineageAttempt& a) {
    return a.status == LineageStatus::Unavailable;
  });
  return all_unavailable ? LineageStatus::Unavailable : LineageStatus::Error;
}

}  // namespace

// A lone lineage keeps the plain branch id. With three branches, index 2 of branch "b" becomes
// "b:lineage:2".
std::string lineage_id_of(std::string_view branch_id, std::uint32_t fanout_branches, std::uint32_t index) {
  if (fanout_branches <= 1) return std::string(branch_id);
  return fmt::format("{}:lineage:{}", branch_id, index);
}

std::expected<std::vector<LineageAttempt>, SolveError> run_lineage_threads(std::vector<WaveAdmission> wave,
                                                                           const PortfolioRunContext& run,
                                                                           const contracts::StrategyRecipe& recipe,
                                                                           const DispatchShape& shape,
                                                                           SharedPatchBudget& patch_budget,
                                                                           std::string_view branch_id) {
  // Room for every result, so no lineage ever waits to report.
  auto channel = core::Channel<LineageMessage>::open(wave.size());
  std::expected<std::vector<LineageAttempt>, SolveError> collected;
  std::optional<std::string> unstarted;
  std::vector<std::string> unwound;
  {
    ThreadScope scope;
    for (WaveAdmission& item : wave) {
      std::string lineage_id = lineage_id_of(branch_id, shape.fanout_branches, item.attempt_index);
      // The thread borrows run, recipe and patch_budget by reference, which holds because the
      // scope is joined before this function returns. The id is copied into the thread, so the
      // local one can still name a failed start.
      const bool started = scope.spawn(
          lineage_id, [&run, &recipe, &patch_budget, shape, index = item.attempt_index, lineage_id,
                       sender = channel.sender, slot = std::move(item.slot)]() mutable {
            LineageMessage result = execute_recipe_lineage(run, recipe, shape, patch_budget, index, lineage_id);
            sender.send(result);  // a receiver that is gone drops the result
            // The sender is dropped before the slot is released, so this thread's reporting is
            // finished by the time its slot becomes free.
            sender = {};
            if (slot) slot->release();
          });
      if (!started) {
        unstarted = std::move(lineage_id);
        // Lineages after the failed one are not started, but those already running are still
        // drained and joined before the error is returned.
        break;
      }
    }
    // This function's own sender has to go before the drain; a receiver that waits for the last
    // sender to disappear would otherwise wait forever.
    channel.sender = {};
    collected = drain_lineage_results(std::move(channel.receiver));
    scope.join();
    // Read after the join, when no thread can still be added to the list.
    unwound = scope.unwound();
  }
  // A thread that did not start is reported first, then one that unwound, and only then what was
  // collected, since the collected results are incomplete in both of those cases.
  if (unstarted) return std::unexpected(portfolio_thread_start_failed(*unstarted));
  if (!unwound.empty()) return std::unexpected(portfolio_thread_unwound(unwound.front()));
  return collected;
}

std::expected<BranchLineageResult, SolveError> reduce_lineage_attempts(std::string_view branch_id,
                                                                       const DispatchShape& shape,
                                                                       std::vector<LineageAttempt> attempts,
                                                                       std::uint64_t wall_ms) {
  if (attempts.empty()) return std::unexpected(SolveError::verification_rejected(branch_id, kRecipeLineageMissing));
  const std::optional<std::size_t> selected = select_attempt(attempts, shape);

  BranchLineageResult result;
  result.outcomes.reserve(attempts.size());
  for (const LineageAttempt& attempt : attempts) {
    OutcomeRecord record = attempt.outcome;
    // The flag is cleared on every record, the winner's included; the choice is reported through
    // selected_lineage_id and the branch outcome.
    record.selected = false;
    result.outcomes.push_back(std::move(record));
  }
  // This is the planned number of lineages, not the number of attempts that arrived.
  result.outcome.usage.nodes = shape.fanout_branches;
  result.outcome.usage.wall_ms = wall_ms;
  if (selected) {
    // The winner's fields are moved out only now, after its outcome record was copied above.
    LineageAttempt& chosen = attempts[*selected];
    result.selected_lineage_id = chosen.outcome.branch_id;
    result.outcome.evidence_refs = std::move(chosen.verifier_evidence_refs);
    result.outcome.candidate = std::move(chosen.candidate);
    result.outcome.score = kSelectedBranchScore;
    result.outcome.status = LineageStatus::Pass;
    result.execution = std::move(chosen.execution);
  } else {
    // The first attempt's id is filled in even though nothing was selected, so callers must read
    // the status to learn whether the branch passed.
    result.selected_lineage_id = attempts.front().outcome.branch_id;
    result.outcome.candidate = json::Value(nullptr);
    result.outcome.score = 0;
    result.outcome.status = unselected_status(attempts);
  }
  return result;
}

std::expected<BranchLineageResult, SolveError> run_branch_lineages(const PortfolioRunContext& run,
                                                                   const PortfolioPlanNode& plan_node,
                                                                   const contracts::StrategyRecipe& recipe) {
  const auto started = std::chrono::steady_clock::now();
  const DispatchShape shape = dispatch_shape_of(recipe);
  // The smaller of the two limits applies, and it is one allowance for the whole branch, not one
  // for each lineage.
  SharedPatchBudget patch_budget(std::min(recipe.limits.max_patch_operations, shape.patch_attempts));
  const std::uint32_t lineages = shape.fanout_branches;
  // The request limits hold the concurrency between 1 and 65535; a wave
  // is never empty.
  const std::uint32_t wave_size = std::max<std::uint32_t>(run.ledger.max_internal_concurrency(), 1);

  std::vector<LineageAttempt> attempts;
  // Five lineages with a wave size of two run as 0 to 1, 2 to 3, and 4 alone. The saturating
  // addition keeps first from wrapping round to a small number, which would start lineages again.
  for (std::uint32_t first = 0; first < lineages; first = saturating_add(first, wave_size)) {
    const std::uint32_t end = std::min(lineages, saturating_add(first, wave_size));
    auto wave = acquire_wave_concurrency_slots(run.ledger, lineages, first, end);
    if (!wave) return std::unexpected(std::move(wave).error());
    auto arrived = run_lineage_threads(std::move(*wave), run, recipe, shape, patch_budget, plan_node.node_id);
    if (!arrived) return std::unexpected(std::move(arrived).error());
    for (LineageAttempt& attempt : *arrived) attempts.push_back(std::move(attempt));
  }
  // The time includes waiting for concurrency slots between waves, not only the lineages' own
  // work.
  const std::uint64_t wall_ms = elapsed_ms(started, std::chrono::steady_clock::now());
  return reduce_lineage_attempts(plan_node.node_id, shape, std::move(attempts), wall_ms);
}

}  // namespace pellrun::orchestrator
