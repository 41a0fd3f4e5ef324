/*
 * Binds a configured state policy to one solve and keeps the run record of what is done under it.
 * Starting a session turns the optional configuration into a bounded policy, copies its fixed
 * facts into the record and opens the context that holds the memory. Later operations ask the
 * context first, map a refusal to a PortError and then update the record; only the invalidation
 * check is counted ahead of that. Rendering also hashes the prepared state and gives the same hash
 * to the record and the caller.
 */
#include "orchestrator/strategy/state_policy_session.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "core/sha256.h"
#include "json/writer.h"
#include "orchestrator/run/graph_collections.h"
#include "orchestrator/run/public_answer.h"
#include "orchestrator/run/run_usage.h"

namespace pellrun::orchestrator {

namespace {

// The largest budgets a configured state policy may ask for.
constexpr std::int64_t kMaxMemoryChars = 65536;
constexpr std::int64_t kMaxPromptTokens = 131072;

constexpr std::string_view kIsolationScope = "single_solve";

core::PortError memory_budget_invalid() {
  return core::PortError(core::PortErrorKind::InvalidInput, "state_policy_memory_budget_invalid",
                         "state policy memory budget invalid");
}
core::PortError prompt_budget_invalid() {
  return core::PortError(core::PortErrorKind::InvalidInput, "state_policy_prompt_budget_invalid",
                         "state policy prompt budget invalid");
}

// Counter additions saturate at the largest 32-bit value, never wrap.
std::uint32_t add_count(std::uint32_t counter, std::size_t amount) noexcept {
  // The clamp comes before the narrowing cast, because a cast alone keeps the low 32 bits: an
  // amount of 4294967297 would count as 1, while here it becomes 4294967295.
  const std::uint64_t limited = std::min<std::uint64_t>(amount, std::numeric_limits<std::uint32_t>::max());
  return saturating_add(counter, static_cast<std::uint32_t>(limited));
}

}  // namespace

core::PortError state_policy_rejected_error(const StatePolicyError& error) {
  return core::PortError::with_message(core::PortErrorKind::InvalidInput, "state_policy_rejected", error.display());
}

std::expected<StatePolicy, core::PortError> state_policy_from_config(
    const std::optional<contracts::StrategyPortfolioConfigV1StatePolicy>& configured) {
  if (!configured) return StatePolicy::defaults();
  // The configured budgets are signed, so negatives must be refused before the unsigned casts
  // below. Both negative checks also precede both upper bounds: memory 70000 with prompt -1 is
  // reported as a prompt budget error.
  if (configured->max_memory_chars < 0) return std::unexpected(memory_budget_invalid());
  if (configured->max_prompt_tokens < 0) return std::unexpected(prompt_budget_invalid());
  if (configured->max_memory_chars > kMaxMemoryChars) return std::unexpected(memory_budget_invalid());
  if (configured->max_prompt_tokens > kMaxPromptTokens) return std::unexpected(prompt_budget_invalid());
  // The configuration admits only one contract version, so the policy
  // carries it whatever the member says.
  StatePolicy policy{
      .contract_version = std::string(contracts::kAlgorithmStatePolicyVersion),
      .memory_policy = configured->memory_policy,
      .history_policy = configured->history_policy,
      .max_memory_chars = static_cast<std::uint64_t>(configured->max_memory_chars),
      .max_prompt_tokens = static_cast<std::uint64_t>(configured->max_prompt_tokens),
  };
  // The bounds above let 0 through; whether 0 memory characters are acceptable depends on the
  // memory policy, which is judged here.
  if (auto frozen = policy.validate_frozen(); !frozen) return std::unexpected(state_policy_rejected_error(frozen.error()));
  return policy;
}

std::set<std::string> graph_output_slot_refs(const json::Value& graph) {
  const json::Value* nodes = graph.find("nodes");
  // A graph without a nodes array declares no slots, which gives an empty set and not an error.
  if (nodes == nullptr || !nodes->is_array()) return {};
  const std::vector<std::string> slots = collect_output_slots(nodes->as_array());
  // The set removes names that several nodes declare before the blank ones are dropped.
  const std::vector<std::string> kept = non_blank_texts(std::set<std::string>(slots.begin(), slots.end()));
  return std::set<std::string>(kept.begin(), kept.end());
}

std::string prompt_state_hash(const std::string& memory_public_context, const std::string& history_prompt_summary,
                              const std::vector<std::string>& evidence_refs) {
  // The parts stay separate JSON elements, so moving text from one part to another changes the
  // hash: ["ab","",[]] and ["a","b",[]] differ, although their joined text is the same. The order
  // of the refs counts too.
  json::Array refs(evidence_refs.begin(), evidence_refs.end());
  const json::Value state(json::Array{json::Value(memory_public_context), json::Value(history_prompt_summary),
                                      json::Value(std::move(refs))});
  return core::sha256_hex(json::to_compact_string(state));
}

std::expected<StatePolicySession, core::PortError> start_state_policy_session(
    const std::optional<contracts::StrategyPortfolioConfigV1StatePolicy>& configured, StatePolicyIsolation isolation,
    std::set<std::string> references) {
  auto policy = state_policy_from_config(configured);
  if (!policy) return std::unexpected(std::move(policy).error());

  // The record is filled before the context opens, because opening moves the policy away and a
  // later read would see a moved-from value.
  contracts::StatePolicyRunRecord record;
  record.contract_version = policy->contract_version;
  record.memory_policy = std::string(memory_policy_text(policy->memory_policy));
  record.history_policy = std::string(history_policy_text(policy->history_policy));
  record.isolation_scope = std::string(kIsolationScope);

  auto context = StatePolicyContext::open(std::move(*policy), std::move(isolation), std::move(references));
  if (!context) return std::unexpected(state_policy_rejected_error(context.error()));
  return StatePolicySession(std::move(*context), std::move(record));
}

std::expected<void, core::PortError> StatePolicySession::admit_verified_lemma(VerifiedLemma lemma) {
  auto admitted = context_.admit_lemma(std::move(lemma));
  if (!admitted) return std::unexpected(state_policy_rejected_error(admitted.error()));
  record_.admitted_lemmas = add_count(record_.admitted_lemmas, 1);
  return {};
}

std::expected<void, core::PortError> StatePolicySession::invalidate_dependents(const std::string& reference) {
  record_.invalidation_checks = add_count(record_.invalidation_checks, 1);
  // Without this return the context would answer VerifiedMemoryDisabled, and a solve that merely
  // runs without memory would get an error here.
  if (!context_.memory) return {};
  auto removed = context_.invalidate(reference);
  if (!removed) return std::unexpected(state_policy_rejected_error(removed.error()));
  record_.invalidated_lemmas = add_count(record_.invalidated_lemmas, removed->size());
  union_sorted_refs(record_.invalidated_lemma_refs, *removed);
  return {};
}

std::expected<contracts::StatePolicyPromptRecord, core::PortError> StatePolicySession::render_context(
    const StatePolicyPromptInput& input, std::span<const StatePolicyTraceEntry> trace) {
  auto prepared = context_.prepare(input, trace);
  if (!prepared) return std::unexpected(state_policy_rejected_error(prepared.error()));
  // The hash and the record updates must come before the moves into the output below, which leave
  // the prepared texts and lists in an unspecified state.
  const std::string hash =
      prompt_state_hash(prepared->memory_public_context, prepared->history_prompt_summary, prepared->evidence_refs);

  record_.prepare_calls = add_count(record_.prepare_calls, 1);
  // The peak is the largest number of lemmas recalled by one call: after 3, 5 and 2 it stays 5. A
  // size beyond 32 bits is clamped before the cast.
  record_.peak_recalled_lemmas = std::max(
      record_.peak_recalled_lemmas,
      static_cast<std::uint32_t>(std::min<std::size_t>(prepared->recalled_lemmas.size(),
                                                       std::numeric_limits<std::uint32_t>::max())));
  record_.last_prompt_tokens = prepared->estimated_prompt_tokens;
  record_.last_source_trace_events = prepared->long_horizon.source_trace_events;
  record_.last_source_trace_digest = prepared->long_horizon.source_trace_digest;
  record_.last_prompt_state_hash = hash;
  union_sorted_refs(record_.evidence_refs, prepared->evidence_refs);
  // Withdrawals that invalidate_dependents already recorded can come up again here, so the refs
  // are merged and not appended.
  union_sorted_refs(record_.invalidated_lemma_refs, prepared->removed_lemma_refs);

  contracts::StatePolicyPromptRecord out;
  out.contract_version = std::move(prepared->contract_version);
  out.memory_public_context = std::move(prepared->memory_public_context);
  out.history_prompt_summary = std::move(prepared->history_prompt_summary);
  out.evidence_refs = std::move(prepared->evidence_refs);
  out.invalidated_lemma_refs = std::move(prepared->removed_lemma_refs);
  out.estimated_prompt_tokens = prepared->estimated_prompt_tokens;
  out.source_trace_events = prepared->long_horizon.source_trace_events;
  out.source_trace_digest = std::move(prepared->long_horizon.source_trace_digest);
  out.prompt_state_hash = hash;
  return out;
}

}  // namespace pellrun::orchestrator
