// The public facts a node's prompt may rest on, and the long-horizon state
// rendered from them: one line per fact, checked to be public, non-blank,
// unique and self-consistent, with the public history measured and the
// run's public trace fingerprinted. The solve driver gathers the facts
// (StatePolicyPromptInput); the state policy prepares them for a prompt.
// Plain values and pure functions.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "orchestrator/run/state_policy_trace.h"
#include "orchestrator/strategy/state_policy.h"
#include "reasoning/analysis/search_budget_ledger.h"

namespace pellrun::orchestrator {

// A verified public result.
struct StatePolicyLemma {
  std::string lemma_ref;         // "lemma://{request id}/{node id}"
  std::string summary;
  std::string verification_ref;  // "verification://{request id}/{node id}"
  std::vector<std::string> evidence_refs;
  friend bool operator==(const StatePolicyLemma&, const StatePolicyLemma&) = default;
};

// A verification the graph still owes.
struct StatePolicyObligation {
  std::string obligation_ref;  // "obligation://{request id}/{node id}"
  std::string description;
  std::vector<std::string> evidence_refs;
  friend bool operator==(const StatePolicyObligation&, const StatePolicyObligation&) = default;
};

// A tool call whose output was not committed.
struct StatePolicyFailedAttempt {
  std::string attempt_ref;  // "tool-attempt://{request id}/{call id}"
  std::string module;
  std::string code;  // "tool_{status}"
  std::string summary;
  std::vector<std::string> evidence_refs;
  friend bool operator==(const StatePolicyFailedAttempt&, const StatePolicyFailedAttempt&) = default;
};

// The public facts gathered before a node, in this member order.
struct StatePolicyPromptInput {
  std::string problem_ref;
  std::vector<StatePolicyLemma> lemmas;
  std::vector<StatePolicyObligation> open_obligations;
  std::vector<StatePolicyFailedAttempt> failed_attempts;
  std::string continuation;              // what the next step should do
  std::vector<std::string> priority_refs;  // obligation refs
  std::vector<std::string> avoid_refs;     // attempt refs
  std::vector<std::string> public_history; // the messages of the run's public events
  reasoning::SearchBudgetUsage committed_usage;
  std::uint32_t remaining_units = 0;
  friend bool operator==(const StatePolicyPromptInput&, const StatePolicyPromptInput&) = default;
};

struct LongHorizonState {
  std::string text;  // the lines joined with "\n"
  std::uint64_t estimated_tokens = 0;
  std::uint64_t public_history_tokens = 0;
  std::uint64_t source_trace_events = 0;
  std::string source_trace_digest;  // "fnv1a64:" and 16 lower-case hexadecimal digits
  friend bool operator==(const LongHorizonState&, const LongHorizonState&) = default;
};

// Every public history entry must be non-blank (EmptyMandatoryFact) and free
// of private reasoning markers (PrivateMarker); the first failure wins.
std::expected<void, LongHorizonStateError> check_public_history(std::span<const std::string> public_history);

// Checks the facts in this order and renders them: problem_ref and
// continuation (a marker in either is PrivateMarker, else a blank one is
// EmptyMandatoryFact); each lemma, obligation and failed attempt (its texts
// and evidence non-blank and public; its reference new among all fact
// references, else DuplicateFactRef); the public history; each priority ref
// an obligation and each avoid ref a failed attempt (NextPlanRefAbsent).
// Lines: "problem=", one "lemma[..]=..", "open[..]=..", "failed[..] ..." per
// fact, "budget=model_calls:.. tokens:.. tools:.. verifiers:.. wall_ms:..
// remaining_units:..", "next=..; priority=..; avoid=..". A `budget` below
// the text's estimate is MandatoryFactsOverBudget; no budget means none.
std::expected<LongHorizonState, LongHorizonStateError> build_long_horizon_state(
    const StatePolicyPromptInput& input, std::optional<std::uint64_t> budget,
    std::span<const StatePolicyTraceEntry> trace);

// "fnv1a64:" and the 16 lower-case hexadecimal digits of the 64-bit FNV-1a
// digest over every entry's sequence (8 bytes, little-endian), kind,
// message and evidence references, without separators.
std::string source_trace_digest(std::span<const StatePolicyTraceEntry> trace);

}  // namespace pellrun::orchestrator
