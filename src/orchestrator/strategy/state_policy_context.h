// The state-policy context of one solve (also called its state-policy
// runtime): the frozen policy, the solve's four isolation texts and, only
// under single-run memory, the verified memory. Through it lemmas are
// admitted and withdrawn, and a node's public facts are prepared into the
// prompt state that fits the policy's budgets.
//
// Owned by the solve's state-policy session; used by the solving thread
// only, one operation at a time.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "orchestrator/run/run_records.h"
#include "orchestrator/run/state_policy_trace.h"
#include "orchestrator/strategy/prompt_state.h"
#include "orchestrator/strategy/state_policy.h"
#include "orchestrator/strategy/verified_memory.h"

namespace pellrun::orchestrator {

// The prompt state of one node.
struct PreparedPromptState {
  std::string contract_version;  // "algorithm-state-policy-v1"
  // Memory part; empty without a memory.
  std::vector<VerifiedLemma> recalled_lemmas;
  std::vector<std::string> evidence_refs;  // of the recalled lemmas, sorted, distinct
  std::string memory_public_context;
  std::vector<std::string> removed_lemma_refs;  // the withdrawn lemmas, sorted
  std::vector<std::string> invalidated_refs;    // every withdrawn text, sorted
  // History part.
  std::string history_prompt_summary;
  std::uint64_t history_tokens = 0;
  LongHorizonState long_horizon;
  // The combined estimate the budget was checked against.
  std::uint64_t estimated_prompt_tokens = 0;
};

struct StatePolicyContext {
  StatePolicy policy;
  StatePolicyIsolation isolation;
  std::optional<StatePolicyMemory> memory;  // exactly when memory is single_run

  // Validates the policy (validate_frozen) and the isolation texts
  // (validate_public_isolation), then opens the memory under single-run
  // memory with the isolation texts as its profile and `valid_refs`;
  // otherwise `valid_refs` is dropped.
  static std::expected<StatePolicyContext, StatePolicyError> open(StatePolicy policy, StatePolicyIsolation isolation,
                                                                  std::set<std::string> valid_refs);

  // VerifiedMemoryDisabled without a memory; otherwise the memory's
  // admission (a refusal is Memory). Gives the lemma's dependency refs.
  std::expected<std::vector<std::string>, StatePolicyError> admit_lemma(VerifiedLemma lemma);

  // VerifiedMemoryDisabled without a memory; otherwise the withdrawn lemma
  // refs, sorted.
  std::expected<std::vector<std::string>, StatePolicyError> invalidate(const std::string& reference);

  // Prepares the prompt state of `input` with no prior state:
  //  1 the input's problem_ref must be the context's (InvalidPublicIsolation);
  //  2 history: compressed state builds the long-horizon state within
  //    max_prompt_tokens and uses its text; raw history builds it without a
  //    budget and appends one "public_history={}" line per history entry,
  //    refused above max_prompt_tokens (RawHistoryOverBudget); long-horizon
  //    refusals are LongHorizon;
  //  3 memory: the recalled lemmas within max_memory_chars, their evidence,
  //    the rendered context and the withdrawn and invalidated references;
  //  4 the estimate of the memory context + the history estimate + 512
  //    (saturating) above max_prompt_tokens is CombinedStateOverBudget.
  std::expected<PreparedPromptState, StatePolicyError> prepare(const StatePolicyPromptInput& input,
                                                               std::span<const StatePolicyTraceEntry> trace) const;
};

}  // namespace pellrun::orchestrator
