/*
 * Binds a checked policy to one solve and turns public history and remembered lemmas into a prompt
 * state that fits the token budget. open creates the memory only under the single-run policy, and
 * the presence of that optional steers the other methods from then on. admit_lemma and invalidate
 * change the memory, while prepare only reads it, so each prepared state reflects the changes made
 * before the call. Errors from the memory and the long-horizon builder are wrapped as
 * StatePolicyError.
 */
#include "orchestrator/strategy/state_policy_context.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "orchestrator/run/run_usage.h"

namespace pellrun::orchestrator {

namespace {

// Tokens every prepared prompt state reserves for the framing around the
// memory context and the history.
constexpr std::uint64_t kPromptFramingTokens = 512;

// Shared by the two methods that change the memory. prepare does not use it: a context without
// memory still yields a prompt state.
StatePolicyError memory_disabled() { return StatePolicyError::of(StatePolicyError::Kind::VerifiedMemoryDisabled); }

}  // namespace

std::expected<StatePolicyContext, StatePolicyError> StatePolicyContext::open(StatePolicy policy,
                                                                            StatePolicyIsolation isolation,
                                                                            std::set<std::string> valid_refs) {
  // Both checks run before anything is moved from the parameters, and a bad policy is reported
  // ahead of a bad isolation text.
  if (auto frozen = policy.validate_frozen(); !frozen) return std::unexpected(std::move(frozen).error());
  if (auto isolated = validate_public_isolation(isolation); !isolated) return std::unexpected(std::move(isolated).error());
  // The parameters are moved from here on, so the code below reads context.policy and
  // context.isolation instead.
  StatePolicyContext context{std::move(policy), std::move(isolation), std::nullopt};
  if (context.policy.memory_policy == MemoryPolicy::SingleRun) {
    // The isolation texts were checked non-blank above, so the memory opens.
    auto memory = StatePolicyMemory::open(context.isolation, std::move(valid_refs));
    if (!memory) return std::unexpected(StatePolicyError::from(std::move(memory).error()));
    context.memory.emplace(std::move(*memory));
  }
  return context;
}

std::expected<std::vector<std::string>, StatePolicyError> StatePolicyContext::admit_lemma(VerifiedLemma lemma) {
  if (!memory) return std::unexpected(memory_disabled());
  auto admitted = memory->admit(std::move(lemma));
  if (!admitted) return std::unexpected(StatePolicyError::from(std::move(admitted).error()));
  return std::move(*admitted);
}

std::expected<std::vector<std::string>, StatePolicyError> StatePolicyContext::invalidate(const std::string& reference) {
  if (!memory) return std::unexpected(memory_disabled());
  return memory->invalidate(reference);
}

std::expected<PreparedPromptState, StatePolicyError> StatePolicyContext::prepare(
    const StatePolicyPromptInput& input, std::span<const StatePolicyTraceEntry> trace) const {
  // Refuses input that belongs to another problem before any history or lemma is combined with it.
  if (input.problem_ref != isolation.problem_ref) {
    return std::unexpected(StatePolicyError::of(StatePolicyError::Kind::InvalidPublicIsolation));
  }

  PreparedPromptState state;
  state.contract_version = std::string(contracts::kAlgorithmStatePolicyVersion);
  const bool compressed = policy.history_policy == HistoryPolicy::EvidencePreservingCompressedStateV1;
  // The builder receives the budget only in compressed mode. In raw mode it gets none, because the
  // history lines are still to be added and their total is checked below.
  auto long_horizon =
      build_long_horizon_state(input, compressed ? std::optional(policy.max_prompt_tokens) : std::nullopt, trace);
  if (!long_horizon) return std::unexpected(StatePolicyError::from(std::move(long_horizon).error()));
  state.long_horizon = std::move(*long_horizon);
  if (compressed) {
    state.history_prompt_summary = state.long_horizon.text;
    state.history_tokens = state.long_horizon.estimated_tokens;
  } else {
    // The long-horizon text comes first, then one line per entry: entries "a" and "b" add
    // "public_history=a" and "public_history=b". An empty history leaves the text alone.
    std::vector<std::string> lines{state.long_horizon.text};
    for (const std::string& entry : input.public_history) lines.push_back("public_history=" + entry);
    state.history_prompt_summary = fmt::format("{}", fmt::join(lines, "\n"));
    // Estimated on the joined text, so the fixed cost per text is charged once and not per line.
    state.history_tokens = estimate_prompt_tokens(state.history_prompt_summary);
    // A history exactly at the budget passes here, but the combined check below then refuses it
    // because framing is added.
    if (policy.max_prompt_tokens < state.history_tokens) {
      return std::unexpected(StatePolicyError::over_budget(StatePolicyError::Kind::RawHistoryOverBudget,
                                                           state.history_tokens, policy.max_prompt_tokens));
    }
  }

  if (memory) {
    // Recall is limited in characters, while the final check counts the rendered lines in tokens,
    // so both limits apply.
    state.recalled_lemmas = memory->recall(policy.max_memory_chars);
    for (const VerifiedLemma& lemma : state.recalled_lemmas) {
      state.evidence_refs.insert(state.evidence_refs.end(), lemma.evidence_refs.begin(), lemma.evidence_refs.end());
    }
    // Sorting must come first, since std::unique drops only neighbouring repeats: b, a, b becomes
    // a, b.
    std::sort(state.evidence_refs.begin(), state.evidence_refs.end());
    state.evidence_refs.erase(std::unique(state.evidence_refs.begin(), state.evidence_refs.end()),
                              state.evidence_refs.end());
    std::vector<std::string> lines;
    for (const VerifiedLemma& lemma : state.recalled_lemmas) lines.push_back(render_lemma_line(lemma));
    state.memory_public_context = fmt::format("{}", fmt::join(lines, "\n"));
    // Copied into the state, so later changes to the memory do not alter a state already prepared.
    state.removed_lemma_refs.assign(memory->removed_lemma_refs().begin(), memory->removed_lemma_refs().end());
    state.invalidated_refs.assign(memory->invalidated_refs().begin(), memory->invalidated_refs().end());
  }

  // An empty memory context still costs 4 tokens, so a budget of 8192 leaves at most 8192 - 512 -
  // 4 = 7676 for the history. Saturation keeps a huge sum from wrapping round to a small number
  // that would pass the check.
  state.estimated_prompt_tokens = saturating_add(
      saturating_add(estimate_prompt_tokens(state.memory_public_context), state.history_tokens), kPromptFramingTokens);
  // Applies to both history forms: a compressed text that met the budget alone can still be
  // refused once memory and framing are counted.
  if (policy.max_prompt_tokens < state.estimated_prompt_tokens) {
    return std::unexpected(StatePolicyError::over_budget(StatePolicyError::Kind::CombinedStateOverBudget,
                                                         state.estimated_prompt_tokens, policy.max_prompt_tokens));
  }
  return state;
}

}  // namespace pellrun::orchestrator
