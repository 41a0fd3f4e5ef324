// The state-policy session of one solve: the configured state policy bound
// to the solve (its conversion and bounds, the context with its single-run
// memory), the error mapping to PortError, the hash that binds every
// rendered prompt state, and the counters that go into the run record.
//
// The solve driver opens the session once the graph is compiled and uses
// it from the solving thread only, one operation at a time; it holds no
// lock. A failed operation leaves the session as it was, except that
// invalidate_dependents has already counted its check.
#pragma once

#include <expected>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "contracts/portfolio_policies.h"
#include "contracts/state_policy_records.h"
#include "core/port_error.h"
#include "json/value.h"
#include "orchestrator/run/run_records.h"
#include "orchestrator/run/state_policy_trace.h"
#include "orchestrator/strategy/prompt_state.h"
#include "orchestrator/strategy/state_policy.h"
#include "orchestrator/strategy/state_policy_context.h"

namespace pellrun::orchestrator {

// InvalidInput "state_policy_rejected" with the error's text.
core::PortError state_policy_rejected_error(const StatePolicyError& error);

// The policy of a configuration's optional state_policy member. None gives
// StatePolicy::defaults() (not validated here). Otherwise, in this order:
// max_memory_chars below 0 ("state_policy_memory_budget_invalid" "state
// policy memory budget invalid"), max_prompt_tokens below 0
// ("state_policy_prompt_budget_invalid" "state policy prompt budget
// invalid"), max_memory_chars above 65536, max_prompt_tokens above 131072
// (same codes), all InvalidInput; then validate_frozen through
// state_policy_rejected_error (0 prompt tokens, or 0 memory characters
// with single-run memory).
std::expected<StatePolicy, core::PortError> state_policy_from_config(
    const std::optional<contracts::StrategyPortfolioConfigV1StatePolicy>& configured);

// The references lemmas of a run may depend on: every output slot name
// declared by the nodes of the compiled graph, non-blank, in byte order.
std::set<std::string> graph_output_slot_refs(const json::Value& graph);

// The bare 64 lower-case hexadecimal digits of the SHA-256 of the compact
// JSON array [memory_public_context, history_prompt_summary,
// [evidence_refs...]]; the empty state (["","",[]]) included.
std::string prompt_state_hash(const std::string& memory_public_context, const std::string& history_prompt_summary,
                              const std::vector<std::string>& evidence_refs);

class StatePolicySession;

// Converts the policy (state_policy_from_config, its error unchanged),
// prepares the run record, then opens the context (validate_frozen again,
// so the default policy is validated too; the isolation texts; the memory
// under single-run memory with `references`); a failure there is
// state_policy_rejected_error and no session.
std::expected<StatePolicySession, core::PortError> start_state_policy_session(
    const std::optional<contracts::StrategyPortfolioConfigV1StatePolicy>& configured, StatePolicyIsolation isolation,
    std::set<std::string> references);

class StatePolicySession {
 public:
  StatePolicySession(StatePolicySession&&) noexcept = default;
  StatePolicySession& operator=(StatePolicySession&&) noexcept = default;
  StatePolicySession(const StatePolicySession&) = delete;
  StatePolicySession& operator=(const StatePolicySession&) = delete;

  // Admits the lemma (refused: state_policy_rejected_error, nothing counted;
  // without memory "verified memory is disabled by the frozen state
  // policy"); admitted_lemmas +1 on success.
  std::expected<void, core::PortError> admit_verified_lemma(VerifiedLemma lemma);

  // invalidation_checks +1 first, whatever follows; with memory disabled
  // nothing else happens. Otherwise the lemmas resting on `reference` are
  // withdrawn: invalidated_lemmas grows by their number and their refs join
  // invalidated_lemma_refs.
  std::expected<void, core::PortError> invalidate_dependents(const std::string& reference);

  // Prepares the node's prompt state (refused: state_policy_rejected_error,
  // the session unchanged), hashes it (prompt_state_hash) and updates the
  // record: prepare_calls +1, peak_recalled_lemmas, the last_ fields, and
  // the evidence and invalidated-lemma refs merged in.
  std::expected<contracts::StatePolicyPromptRecord, core::PortError> render_context(
      const StatePolicyPromptInput& input, std::span<const StatePolicyTraceEntry> trace);

  // A copy of the run record.
  contracts::StatePolicyRunRecord snapshot() const { return record_; }
  bool memory_enabled() const noexcept { return context_.memory.has_value(); }
  const StatePolicyContext& context() const noexcept { return context_; }

 private:
  friend std::expected<StatePolicySession, core::PortError> start_state_policy_session(
      const std::optional<contracts::StrategyPortfolioConfigV1StatePolicy>&, StatePolicyIsolation,
      std::set<std::string>);
  StatePolicySession(StatePolicyContext context, contracts::StatePolicyRunRecord record)
      : context_(std::move(context)), record_(std::move(record)) {}

  StatePolicyContext context_;
  contracts::StatePolicyRunRecord record_;  // counters saturate at 4294967295
};

}  // namespace pellrun::orchestrator
