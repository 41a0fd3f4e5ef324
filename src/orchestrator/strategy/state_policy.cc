/*
 * Validates a state policy and its isolation texts, scans text for private markers, estimates
 * prompt tokens and renders the error types as messages. Validation returns an error value at the
 * first rule broken, and validate_public_isolation applies the marker scan to each text it is
 * given. Token estimates rest on count_scalar_values, so budgets follow characters and not bytes.
 * StatePolicyError can carry a memory or long-horizon error, and its display then hands over to
 * the nested one.
 */
#include "orchestrator/strategy/state_policy.h"

#include <array>

#include <fmt/format.h>

#include "core/ascii_needle_set.h"
#include "core/text.h"

namespace pellrun::orchestrator {

namespace {

// Prompt-state budget of a solve without a configured state policy.
constexpr std::uint64_t kDefaultMaxPromptTokens = 8192;
// The token estimate: a quarter token per character, plus a fixed framing
// cost per text.
constexpr std::uint64_t kCharactersPerToken = 4;
// Charged even for an empty text, which therefore costs 4 tokens and not 0.
constexpr std::uint64_t kTokensPerText = 4;

// Markers match anywhere in a text, so a harmless "max_token=5" is caught by "token=". Adding a
// marker means changing both counts of 18, and it must be written in lower case because the
// scanned text is lower-cased first.
constexpr core::AsciiNeedleSet<18> kPrivateReasoningMarkers(std::array<std::string_view, 18>{
    "private_cot",      "private cot",       "raw_cot",           "hidden_reasoning", "chain_of_thought",
    "chain of thought", "raw prompt",        "system prompt",     "api_key",          "token=",
    "secret=",          "authorization:",    "metadata://idx",    "metadata://answer", "metadata://judger",
    "metadata://hidden", "metadata://score", "<private",
});

}  // namespace

// Whatever is not SingleRun reads as "disabled", so a new enumerator needs its own branch here.
std::string_view memory_policy_text(MemoryPolicy policy) noexcept {
  return policy == MemoryPolicy::SingleRun ? "single_run" : "disabled";
}

// As with the memory policy, the second text stands for every value other than the one tested.
std::string_view history_policy_text(HistoryPolicy policy) noexcept {
  return policy == HistoryPolicy::EvidencePreservingCompressedStateV1 ? "evidence_preserving_compressed_state_v1"
                                                                      : "raw_public_history";
}

std::string StatePolicyMemoryError::display() const {
  switch (kind) {
    case Kind::EmptyRequiredField: return "memory profile has an empty required field";
    case Kind::NotVerified: return fmt::format("lemma {} did not pass verification", lemma_ref);
    case Kind::OutsideIsolation: return fmt::format("lemma {} is outside the memory isolation boundary", lemma_ref);
    case Kind::IncompleteProvenance: return fmt::format("lemma {} has incomplete provenance", lemma_ref);
    case Kind::InvalidDependency: return fmt::format("lemma {} depends on invalid reference {}", lemma_ref, reference);
    case Kind::AlreadyPresent: return fmt::format("lemma {} is already present", lemma_ref);
    case Kind::PrivateMaterial: return fmt::format("lemma {} contains private or evaluation-only material", lemma_ref);
  }
  // Reached only by a value outside the enumerators, since each case returns. With no default
  // label, a compiler can warn when a new kind is left out of the switch.
  return {};
}

std::string LongHorizonStateError::display() const {
  switch (kind) {
    case Kind::EmptyMandatoryFact: return "long-horizon state contains an empty mandatory public fact";
    case Kind::DuplicateFactRef: return fmt::format("duplicate long-horizon fact reference {}", reference);
    case Kind::NextPlanRefAbsent: return fmt::format("next-plan reference {} is absent from the source state", reference);
    case Kind::PrivateMarker: return "long-horizon public state contains a private reasoning marker";
    case Kind::MandatoryFactsOverBudget:
      return fmt::format("mandatory long-horizon facts require {} tokens; budget is {}", required, budget);
  }
  return {};
}

std::string StatePolicyError::display() const {
  switch (kind) {
    case Kind::UnsupportedContractVersion:
      return fmt::format("unsupported state policy contract version {}", contract_version);
    case Kind::InvalidZeroBudget: return "state policy has an invalid zero budget";
    case Kind::InvalidPublicIsolation: return "state policy context has an invalid public isolation field";
    case Kind::VerifiedMemoryDisabled: return "verified memory is disabled by the frozen state policy";
    case Kind::RawHistoryOverBudget:
      return fmt::format("raw public history requires {} tokens; budget is {}", required, budget);
    case Kind::CombinedStateOverBudget:
      return fmt::format("combined prompt state requires {} tokens; budget is {}", required, budget);
    // The nested text is returned without a prefix, so only `kind` tells the caller that the error
    // came from the memory.
    case Kind::Memory: return memory.display();
    case Kind::LongHorizon: return long_horizon.display();
  }
  return {};
}

// The result passes validate_frozen because memory is disabled. Switching the memory policy to
// SingleRun also requires a non-zero max_memory_chars, or validation fails.
StatePolicy StatePolicy::defaults() {
  return StatePolicy{
      .contract_version = std::string(contracts::kAlgorithmStatePolicyVersion),
      .memory_policy = MemoryPolicy::Disabled,
      .history_policy = HistoryPolicy::RawPublicHistory,
      .max_memory_chars = 0,
      .max_prompt_tokens = kDefaultMaxPromptTokens,
  };
}

std::expected<void, StatePolicyError> StatePolicy::validate_frozen() const {
  // Tested before the budgets, so a policy with a foreign version and a zero budget is reported
  // for its version.
  if (contract_version != contracts::kAlgorithmStatePolicyVersion) {
    StatePolicyError error = StatePolicyError::of(StatePolicyError::Kind::UnsupportedContractVersion);
    error.contract_version = contract_version;
    return std::unexpected(std::move(error));
  }
  // Zero memory characters are refused only when memory is in use; zero prompt tokens are refused
  // under every policy.
  if (max_prompt_tokens == 0 || (memory_policy == MemoryPolicy::SingleRun && max_memory_chars == 0)) {
    return std::unexpected(StatePolicyError::of(StatePolicyError::Kind::InvalidZeroBudget));
  }
  return {};
}

bool contains_state_policy_private_marker(std::string_view text) {
  return kPrivateReasoningMarkers.contains(text);
}

std::expected<void, StatePolicyError> validate_public_isolation(const StatePolicyIsolation& isolation) {
  // The list holds pointers, so no string is copied. The error does not say which of the texts
  // failed.
  for (const std::string* text :
       {&isolation.run_id, &isolation.problem_ref, &isolation.version, &isolation.strategy_config_hash}) {
    if (core::is_blank(*text) || contains_state_policy_private_marker(*text)) {
      return std::unexpected(StatePolicyError::of(StatePolicyError::Kind::InvalidPublicIsolation));
    }
  }
  return {};
}

std::uint64_t count_scalar_values(std::string_view text) noexcept {
  std::uint64_t count = 0;
  while (!text.empty()) {
    // An ASCII byte is one scalar value on its own; only others are decoded.
    if (static_cast<unsigned char>(text.front()) < 0x80) {
      text.remove_prefix(1);
      ++count;
      continue;
    }
    // A length of 0 marks a malformed sequence. Stepping over one byte then keeps the loop
    // advancing; removing nothing would make it run forever. The bytes 61 C3 A9 FF count as 3: one
    // ASCII letter, one two-byte character and one malformed byte.
    const std::size_t length = core::utf8_sequence_length(text);
    text.remove_prefix(length == 0 ? 1 : length);
    ++count;
  }
  return count;
}

std::uint64_t estimate_prompt_tokens(std::string_view text) noexcept {
  const std::uint64_t characters = count_scalar_values(text);
  // Rounds up by testing the remainder, which avoids the overflow that adding 3 before dividing
  // could cause. 8 characters give 2 + 0 + 4 = 6 tokens, and 9 give 2 + 1 + 4 = 7.
  return characters / kCharactersPerToken + (characters % kCharactersPerToken != 0 ? 1 : 0) + kTokensPerText;
}

}  // namespace pellrun::orchestrator
