/*
 * Turns the public facts gathered for a node into the text a prompt carries, or into the first
 * error found among them. The facts are checked first, lists in order, while sets of their
 * references are built; the plan's references are then looked up in those sets, so the checks must
 * come before the plan. Rendering starts only once the checks have passed, and a text over its
 * budget is refused, never shortened. The history and the trace are measured beside the text and
 * do not enter it. Nothing is kept between calls.
 */
#include "orchestrator/strategy/prompt_state.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <utility>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "core/text.h"
#include "orchestrator/run/run_usage.h"
#include "reasoning/blueprint/graph_records.h"

namespace pellrun::orchestrator {

namespace {

using Kind = LongHorizonStateError::Kind;

// The required and budget fields keep their defaults here; the over-budget case fills them in
// itself.
LongHorizonStateError failure(Kind kind, std::string reference = {}) {
  LongHorizonStateError error;
  error.kind = kind;
  error.reference = std::move(reference);
  return error;
}

// The fact check of one public text.
std::expected<void, LongHorizonStateError> check_fact(std::string_view text) {
  // Blankness is tested first, so an empty or whitespace-only text is reported as
  // EmptyMandatoryFact.
  if (core::is_blank(text)) return std::unexpected(failure(Kind::EmptyMandatoryFact));
  if (contains_state_policy_private_marker(text)) return std::unexpected(failure(Kind::PrivateMarker));
  return {};
}

// Takes pointers because an initializer_list of strings would copy each text. The named texts are
// checked before the evidence, so a bad summary is reported ahead of a bad evidence reference; an
// empty evidence list passes.
std::expected<void, LongHorizonStateError> check_facts(std::initializer_list<const std::string*> texts,
                                                       const std::vector<std::string>& evidence) {
  for (const std::string* text : texts) {
    if (auto ok = check_fact(*text); !ok) return ok;
  }
  for (const std::string& ref : evidence) {
    if (auto ok = check_fact(ref); !ok) return ok;
  }
  return {};
}

// {"a", "b"} becomes "a,b"; an empty list becomes an empty string, so its label is still printed
// with nothing after it.
std::string joined(const std::vector<std::string>& texts) { return fmt::format("{}", fmt::join(texts, ",")); }

// Writes the lowest byte first whatever the host's byte order, which keeps the digest equal across
// machines: 258 becomes 02 01 and six zero bytes.
void append_u64_le(std::string& bytes, std::uint64_t value) {
  for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

}  // namespace

std::expected<void, LongHorizonStateError> check_public_history(std::span<const std::string> public_history) {
  for (const std::string& entry : public_history) {
    if (auto ok = check_fact(entry); !ok) return ok;
  }
  return {};
}

std::string source_trace_digest(std::span<const StatePolicyTraceEntry> trace) {
  std::string bytes;
  for (const StatePolicyTraceEntry& entry : trace) {
    append_u64_le(bytes, entry.sequence);
    bytes += entry.kind;
    bytes += entry.message;
    for (const std::string& ref : entry.evidence_refs) bytes += ref;
  }
  // Zero padding keeps the digest at 16 digits even when the hash has leading zeros. An empty
  // trace hashes an empty byte string and still gives a well-formed digest.
  return fmt::format("fnv1a64:{:016x}", reasoning::fnv1a64(bytes));
}

std::expected<LongHorizonState, LongHorizonStateError> build_long_horizon_state(
    const StatePolicyPromptInput& input, std::optional<std::uint64_t> budget,
    std::span<const StatePolicyTraceEntry> trace) {
  // 1. The problem and the continuation; a marker in either outranks a blank.
  if (!check_fact(input.problem_ref) || !check_fact(input.continuation)) {
    // Both texts are looked at again because the first failed check alone could hide a marker:
    // with a blank problem_ref and a marker in the continuation, the result must be PrivateMarker.
    const bool marker =
        contains_state_policy_private_marker(input.problem_ref) || contains_state_policy_private_marker(input.continuation);
    return std::unexpected(failure(marker ? Kind::PrivateMarker : Kind::EmptyMandatoryFact));
  }

  // 2-4. The facts, each reference new among all of them.
  std::set<std::string_view> seen;
  // Kept apart from the failed references so that a priority can name only an obligation and an
  // avoid only a failed attempt. The sets hold views into the input's strings, which outlive them.
  std::set<std::string_view> open_refs;
  std::set<std::string_view> failed_refs;
  for (const StatePolicyLemma& lemma : input.lemmas) {
    if (auto ok = check_facts({&lemma.lemma_ref, &lemma.summary, &lemma.verification_ref}, lemma.evidence_refs); !ok) {
      return std::unexpected(ok.error());
    }
    // Runs after the text checks, so a blank reference is reported as blank and not as a
    // duplicate.
    if (!seen.insert(lemma.lemma_ref).second) return std::unexpected(failure(Kind::DuplicateFactRef, lemma.lemma_ref));
  }
  for (const StatePolicyObligation& open : input.open_obligations) {
    if (auto ok = check_facts({&open.obligation_ref, &open.description}, open.evidence_refs); !ok) {
      return std::unexpected(ok.error());
    }
    if (!seen.insert(open.obligation_ref).second) {
      return std::unexpected(failure(Kind::DuplicateFactRef, open.obligation_ref));
    }
    open_refs.insert(open.obligation_ref);
  }
  for (const StatePolicyFailedAttempt& attempt : input.failed_attempts) {
    if (auto ok = check_facts({&attempt.attempt_ref, &attempt.module, &attempt.code, &attempt.summary},
                              attempt.evidence_refs);
        !ok) {
      return std::unexpected(ok.error());
    }
    if (!seen.insert(attempt.attempt_ref).second) {
      return std::unexpected(failure(Kind::DuplicateFactRef, attempt.attempt_ref));
    }
    failed_refs.insert(attempt.attempt_ref);
  }

  // 5-6. The history, and the next plan against the facts.
  if (auto ok = check_public_history(input.public_history); !ok) return std::unexpected(ok.error());
  // The plan's references need no text check of their own: one found in the set equals a reference
  // that has already passed. Empty lists pass.
  for (const std::string& ref : input.priority_refs) {
    if (!open_refs.contains(ref)) return std::unexpected(failure(Kind::NextPlanRefAbsent, ref));
  }
  for (const std::string& ref : input.avoid_refs) {
    if (!failed_refs.contains(ref)) return std::unexpected(failure(Kind::NextPlanRefAbsent, ref));
  }

  // 7. The lines and their estimate.
  std::vector<std::string> lines;
  lines.push_back("problem=" + input.problem_ref);
  for (const StatePolicyLemma& lemma : input.lemmas) {
    lines.push_back(fmt::format("lemma[{}]={}; verification={}; evidence={}", lemma.lemma_ref, lemma.summary,
                                lemma.verification_ref, joined(lemma.evidence_refs)));
  }
  for (const StatePolicyObligation& open : input.open_obligations) {
    lines.push_back(
        fmt::format("open[{}]={}; evidence={}", open.obligation_ref, open.description, joined(open.evidence_refs)));
  }
  for (const StatePolicyFailedAttempt& attempt : input.failed_attempts) {
    lines.push_back(fmt::format("failed[{}] module={} code={} summary={}; evidence={}", attempt.attempt_ref,
                                attempt.module, attempt.code, attempt.summary, joined(attempt.evidence_refs)));
  }
  const reasoning::SearchBudgetUsage& usage = input.committed_usage;
  // The usage is only printed here; it is not compared with the token budget below.
  lines.push_back(fmt::format("budget=model_calls:{} tokens:{} tools:{} verifiers:{} wall_ms:{} remaining_units:{}",
                              usage.model_calls, usage.tokens, usage.tool_calls, usage.verifier_calls,
                              usage.wall_time_ms, input.remaining_units));
  lines.push_back(fmt::format("next={}; priority={}; avoid={}", input.continuation, joined(input.priority_refs),
                              joined(input.avoid_refs)));

  LongHorizonState state;
  state.text = fmt::format("{}", fmt::join(lines, "\n"));
  state.estimated_tokens = estimate_prompt_tokens(state.text);
  // The estimate covers the whole text, labels and line breaks included. The comparison is strict:
  // an estimate of 100 fits a budget of 100, while 101 is refused with both numbers in the error.
  if (budget && *budget < state.estimated_tokens) {
    LongHorizonStateError error = failure(Kind::MandatoryFactsOverBudget);
    error.required = state.estimated_tokens;
    error.budget = *budget;
    return std::unexpected(std::move(error));
  }

  // 8-9. The history's size and the trace's fingerprint.
  for (const std::string& entry : input.public_history) {
    // Estimated entry by entry and after the budget check, so a long history cannot cause
    // MandatoryFactsOverBudget.
    state.public_history_tokens = saturating_add(state.public_history_tokens, estimate_prompt_tokens(entry));
  }
  state.source_trace_events = trace.size();
  state.source_trace_digest = source_trace_digest(trace);
  return state;
}

}  // namespace pellrun::orchestrator
