/*
 * Keeps the lemmas of one solve together with a graph of what rests on what, and renders them as
 * prompt lines within a character budget. Admission runs all its checks before it writes, then
 * records graph edges from each text the lemma uses to the lemma, and from the lemma to its
 * candidate. Invalidation follows those edges outward from one reference and drops the lemmas it
 * reaches. Recall reads the remaining lemmas in admission order and changes nothing, so rendering
 * can be repeated.
 */
#include "orchestrator/strategy/verified_memory.h"

#include <algorithm>
#include <deque>
#include <utility>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "core/sort_unique.h"
#include "core/text.h"

namespace pellrun::orchestrator {

namespace {

using Kind = StatePolicyMemoryError::Kind;

StatePolicyMemoryError refusal(Kind kind, const VerifiedLemma& lemma, std::string reference = {}) {
  return StatePolicyMemoryError{kind, lemma.lemma_ref, std::move(reference)};
}

// Screens the lemma's texts through pointers, so none is copied. The fields are listed by hand: a
// text field added to the lemma is screened only once it is added here too.
bool has_private_material(const VerifiedLemma& lemma) {
  const std::string* singles[] = {&lemma.summary,       &lemma.lemma_ref,      &lemma.run_id,
                                  &lemma.problem_ref,   &lemma.version,        &lemma.strategy_config_hash,
                                  &lemma.source_step_id, &lemma.candidate_ref, &lemma.trace_id,
                                  &lemma.verification_ref};
  for (const std::string* text : singles) {
    if (contains_state_policy_private_marker(*text)) return true;
  }
  if (lemma.continuation && contains_state_policy_private_marker(*lemma.continuation)) return true;
  for (const std::vector<std::string>* list : {&lemma.evidence_refs, &lemma.depends_on, &lemma.observation_refs}) {
    for (const std::string& text : *list) {
      if (contains_state_policy_private_marker(text)) return true;
    }
  }
  return false;
}

bool has_full_provenance(const VerifiedLemma& lemma) {
  for (const std::string* text : {&lemma.lemma_ref, &lemma.summary, &lemma.source_step_id, &lemma.candidate_ref,
                                  &lemma.trace_id, &lemma.verification_ref}) {
    if (core::is_blank(*text)) return false;
  }
  // The test for an empty list has to stand on its own, because none_of is true for an empty range
  // and would accept a lemma without evidence.
  if (lemma.evidence_refs.empty()) return false;
  return std::none_of(lemma.evidence_refs.begin(), lemma.evidence_refs.end(),
                      [](const std::string& ref) { return core::is_blank(ref); });
}

}  // namespace

std::expected<StatePolicyMemory, StatePolicyMemoryError> StatePolicyMemory::open(StatePolicyIsolation profile,
                                                                                std::set<std::string> valid_refs) {
  // No lemma is involved yet, so the error carries neither a lemma ref nor the name of the blank
  // field.
  for (const std::string* text : {&profile.run_id, &profile.problem_ref, &profile.version, &profile.strategy_config_hash}) {
    if (core::is_blank(*text)) return std::unexpected(StatePolicyMemoryError{Kind::EmptyRequiredField, {}, {}});
  }
  return StatePolicyMemory(std::move(profile), std::move(valid_refs));
}

std::vector<std::string> lemma_dependency_refs(const VerifiedLemma& lemma) {
  std::vector<std::string> refs = lemma.depends_on;
  refs.insert(refs.end(), lemma.observation_refs.begin(), lemma.observation_refs.end());
  core::sort_unique(refs);
  return refs;
}

std::expected<std::vector<std::string>, StatePolicyMemoryError> StatePolicyMemory::admit(VerifiedLemma lemma) {
  if (lemma.recall_count != 0) return std::unexpected(refusal(Kind::NotVerified, lemma));
  if (lemma.version != profile_.version || lemma.strategy_config_hash != profile_.strategy_config_hash ||
      lemma.run_id != profile_.run_id || lemma.problem_ref != profile_.problem_ref) {
    return std::unexpected(refusal(Kind::OutsideIsolation, lemma));
  }
  if (!has_full_provenance(lemma)) return std::unexpected(refusal(Kind::IncompleteProvenance, lemma));
  if (has_private_material(lemma)) return std::unexpected(refusal(Kind::PrivateMaterial, lemma));
  const bool present = std::any_of(lemmas_.begin(), lemmas_.end(),
                                   [&](const VerifiedLemma& held) { return held.lemma_ref == lemma.lemma_ref; });
  // A withdrawn lemma is gone from lemmas_, so its ref has to be looked up in the removed set as
  // well, or it could be admitted again.
  if (present || removed_lemma_refs_.contains(lemma.lemma_ref)) {
    return std::unexpected(refusal(Kind::AlreadyPresent, lemma));
  }
  // The lemma was taken by value, so sorting touches only this call's copy, even if the dependency
  // check below still refuses it.
  core::sort_unique(lemma.evidence_refs);
  core::sort_unique(lemma.depends_on);
  core::sort_unique(lemma.observation_refs);
  std::vector<std::string> dependencies = lemma_dependency_refs(lemma);
  // This is the last check that can refuse. The refs are in sorted order, so the first one missing
  // is also the smallest.
  for (const std::string& ref : dependencies) {
    if (!valid_refs_.contains(ref)) return std::unexpected(refusal(Kind::InvalidDependency, lemma, ref));
  }

  for (const std::vector<std::string>* list : {&lemma.evidence_refs, &lemma.depends_on, &lemma.observation_refs}) {
    for (const std::string& text : *list) dependents_[text].insert(lemma.lemma_ref);
  }
  // This edge carries a withdrawal past the lemma. If L1 rests on "a" and has candidate C1, and L2
  // lists C1 as evidence, invalidating "a" visits a, L1, C1 and L2, and both lemmas leave.
  dependents_[lemma.lemma_ref].insert(lemma.candidate_ref);
  // The move comes last because the edges above still read the lemma's refs.
  lemmas_.push_back(std::move(lemma));
  return dependencies;
}

std::vector<std::string> StatePolicyMemory::invalidate(const std::string& reference) {
  valid_refs_.erase(reference);
  std::set<std::string> visited;
  std::deque<std::string> queue{reference};
  while (!queue.empty()) {
    std::string text = std::move(queue.front());
    queue.pop_front();
    // Skipping visited texts ends the walk on cycles, such as a lemma whose evidence names its own
    // candidate, and handles a text reached by two paths once.
    if (!visited.insert(text).second) continue;
    auto found = dependents_.find(text);
    if (found == dependents_.end()) continue;
    for (const std::string& dependent : found->second) queue.push_back(dependent);
  }
  // The starting reference is marked too, even when nothing rests on it.
  invalidated_refs_.insert(visited.begin(), visited.end());

  std::vector<std::string> removed;
  std::erase_if(lemmas_, [&](const VerifiedLemma& lemma) {
    if (!visited.contains(lemma.lemma_ref)) return false;
    removed.push_back(lemma.lemma_ref);
    return true;
  });
  removed_lemma_refs_.insert(removed.begin(), removed.end());
  // The refs were gathered in admission order, so they need sorting before they are returned.
  std::sort(removed.begin(), removed.end());
  return removed;
}

std::string render_lemma_line(const VerifiedLemma& lemma) {
  std::string line = fmt::format("lemma={}; step={}; candidate={}; verification={}; claim={}; evidence=[{}]; "
                                 "dependencies=[{}]",
                                 lemma.lemma_ref, lemma.source_step_id, lemma.candidate_ref, lemma.verification_ref,
                                 lemma.summary, fmt::join(lemma.evidence_refs, ","),
                                 fmt::join(lemma_dependency_refs(lemma), ","));
  if (lemma.continuation && !core::is_blank(*lemma.continuation)) line += "; next=" + *lemma.continuation;
  return line;
}

std::vector<VerifiedLemma> StatePolicyMemory::recall(std::uint64_t max_chars) const {
  std::vector<VerifiedLemma> recalled;
  std::uint64_t total = 0;
  for (const VerifiedLemma& lemma : lemmas_) {
    const std::uint64_t characters = count_scalar_values(render_lemma_line(lemma));
    // The first test keeps the subtraction in the second from wrapping below zero. With max_chars
    // 100 and lines of 60, 50 and 40, the 60 is taken, the 50 is skipped because 60 > 50, and the
    // 40 is taken because 60 > 60 is false.
    if (characters > max_chars || total > max_chars - characters) continue;
    total += characters;
    recalled.push_back(lemma);
  }
  return recalled;
}

std::string StatePolicyMemory::render_context(std::uint64_t max_chars) const {
  std::vector<std::string> lines;
  for (const VerifiedLemma& lemma : recall(max_chars)) lines.push_back(render_lemma_line(lemma));
  return fmt::format("{}", fmt::join(lines, "\n"));
}

}  // namespace pellrun::orchestrator
