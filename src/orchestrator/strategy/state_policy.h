// The frozen state policy of a run: whether verified lemmas are remembered
// within the run (memory policy), whether public history reaches prompts
// raw or as an evidence-preserving compressed state (history policy), and
// the budgets of both; the four public isolation texts that bind a policy
// to one solve; the scan for private reasoning markers that every piece of
// public state passes; and StatePolicyError, the error of every state
// policy operation. Plain values and pure functions.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <utility>

#include "contracts/portfolio_policies.h"

namespace pellrun::orchestrator {

using MemoryPolicy = contracts::StrategyPortfolioConfigV1StatePolicyMemoryPolicy;
using HistoryPolicy = contracts::StrategyPortfolioConfigV1StatePolicyHistoryPolicy;

// "disabled" / "single_run".
std::string_view memory_policy_text(MemoryPolicy policy) noexcept;
// "raw_public_history" / "evidence_preserving_compressed_state_v1".
std::string_view history_policy_text(HistoryPolicy policy) noexcept;

// The refusals of the single-run memory; each names the lemma (and, for an
// invalid dependency, the reference).
struct StatePolicyMemoryError {
  enum class Kind : std::uint8_t {
    EmptyRequiredField,    // "memory profile has an empty required field"
    NotVerified,           // "lemma {} did not pass verification"
    OutsideIsolation,      // "lemma {} is outside the memory isolation boundary"
    IncompleteProvenance,  // "lemma {} has incomplete provenance"
    InvalidDependency,     // "lemma {} depends on invalid reference {}"
    AlreadyPresent,        // "lemma {} is already present"
    PrivateMaterial,       // "lemma {} contains private or evaluation-only material"
  };
  Kind kind = Kind::EmptyRequiredField;
  std::string lemma_ref;
  std::string reference;  // InvalidDependency only

  std::string display() const;
  friend bool operator==(const StatePolicyMemoryError&, const StatePolicyMemoryError&) = default;
};

// The refusals of the long-horizon state.
struct LongHorizonStateError {
  enum class Kind : std::uint8_t {
    EmptyMandatoryFact,        // "long-horizon state contains an empty mandatory public fact"
    DuplicateFactRef,          // "duplicate long-horizon fact reference {}"
    NextPlanRefAbsent,         // "next-plan reference {} is absent from the source state"
    PrivateMarker,             // "long-horizon public state contains a private reasoning marker"
    MandatoryFactsOverBudget,  // "mandatory long-horizon facts require {} tokens; budget is {}"
  };
  Kind kind = Kind::EmptyMandatoryFact;
  std::string reference;  // DuplicateFactRef, NextPlanRefAbsent
  std::uint64_t required = 0;
  std::uint64_t budget = 0;

  std::string display() const;
  friend bool operator==(const LongHorizonStateError&, const LongHorizonStateError&) = default;
};

struct StatePolicyError {
  enum class Kind : std::uint8_t {
    UnsupportedContractVersion,  // "unsupported state policy contract version {}"
    InvalidZeroBudget,           // "state policy has an invalid zero budget"
    InvalidPublicIsolation,      // "state policy context has an invalid public isolation field"
    VerifiedMemoryDisabled,      // "verified memory is disabled by the frozen state policy"
    RawHistoryOverBudget,        // "raw public history requires {} tokens; budget is {}"
    CombinedStateOverBudget,     // "combined prompt state requires {} tokens; budget is {}"
    Memory,                      // the memory error's text
    LongHorizon,                 // the long-horizon error's text
  };
  Kind kind = Kind::InvalidZeroBudget;
  std::string contract_version;  // UnsupportedContractVersion
  std::uint64_t required = 0;    // the two over-budget kinds
  std::uint64_t budget = 0;
  StatePolicyMemoryError memory;       // Memory
  LongHorizonStateError long_horizon;  // LongHorizon

  static StatePolicyError of(Kind kind) {
    StatePolicyError error;
    error.kind = kind;
    return error;
  }
  static StatePolicyError over_budget(Kind kind, std::uint64_t required, std::uint64_t budget) {
    StatePolicyError error = of(kind);
    error.required = required;
    error.budget = budget;
    return error;
  }
  static StatePolicyError from(StatePolicyMemoryError memory_error) {
    StatePolicyError error = of(Kind::Memory);
    error.memory = std::move(memory_error);
    return error;
  }
  static StatePolicyError from(LongHorizonStateError long_horizon_error) {
    StatePolicyError error = of(Kind::LongHorizon);
    error.long_horizon = std::move(long_horizon_error);
    return error;
  }

  // The fixed text of the kind, numbers in decimal.
  std::string display() const;
  friend bool operator==(const StatePolicyError&, const StatePolicyError&) = default;
};

struct StatePolicy {
  std::string contract_version;  // must be "algorithm-state-policy-v1"
  MemoryPolicy memory_policy = MemoryPolicy::Disabled;
  HistoryPolicy history_policy = HistoryPolicy::RawPublicHistory;
  std::uint64_t max_memory_chars = 0;   // characters of recalled memory
  std::uint64_t max_prompt_tokens = 0;  // estimated tokens of a prepared prompt state

  // "algorithm-state-policy-v1", memory disabled, raw public history, 0
  // memory characters, 8192 prompt tokens.
  static StatePolicy defaults();

  // UnsupportedContractVersion for any other contract version; then
  // InvalidZeroBudget for 0 prompt tokens, or 0 memory characters with
  // single-run memory. Upper bounds are the session's own business.
  std::expected<void, StatePolicyError> validate_frozen() const;

  friend bool operator==(const StatePolicy&, const StatePolicy&) = default;
};

// The four public identity texts of a solve; the same four texts form the
// profile every remembered lemma must match.
struct StatePolicyIsolation {
  std::string run_id;
  std::string problem_ref;           // "problem:{request id}"
  std::string version;               // "v1"
  std::string strategy_config_hash;  // the run's effective configuration hash

  friend bool operator==(const StatePolicyIsolation&, const StatePolicyIsolation&) = default;
};

// True when the ASCII-lower-cased text contains one of the eighteen private
// reasoning markers ("private_cot", "private cot", "raw_cot",
// "hidden_reasoning", "chain_of_thought", "chain of thought", "raw prompt",
// "system prompt", "api_key", "token=", "secret=", "authorization:",
// "metadata://idx", "metadata://answer", "metadata://judger",
// "metadata://hidden", "metadata://score", "<private").
bool contains_state_policy_private_marker(std::string_view text);

// Each of the four texts, in order, must be non-blank and free of private
// reasoning markers; else InvalidPublicIsolation.
std::expected<void, StatePolicyError> validate_public_isolation(const StatePolicyIsolation& isolation);

// The token estimate of a text: its Unicode scalar values divided by 4,
// rounded up, plus 4.
std::uint64_t estimate_prompt_tokens(std::string_view text) noexcept;

// The number of Unicode scalar values of a UTF-8 text (a malformed byte
// counts as one).
std::uint64_t count_scalar_values(std::string_view text) noexcept;

}  // namespace pellrun::orchestrator
