// The single-run verified memory of a solve: the public results it verified,
// kept so that later prompts may build on them. A lemma is admitted only
// when it belongs to this solve, carries full provenance, holds no private
// material, is new and rests only on references the solve knows. The memory
// remembers what rests on what, so withdrawing one reference withdraws,
// transitively, every lemma built on it; a withdrawn lemma never comes
// back. Recall takes as many lemmas as fit a character budget.
//
// Owned by one solve's state-policy context and used by the solving thread
// only; not thread-safe.
#pragma once

#include <cstdint>
#include <expected>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "orchestrator/run/run_records.h"
#include "orchestrator/strategy/state_policy.h"

namespace pellrun::orchestrator {

class StatePolicyMemory {
 public:
  // A memory for the solve named by `profile` (every text non-blank, else
  // EmptyRequiredField), without lemmas, whose dependencies may name the
  // texts of `valid_refs`.
  static std::expected<StatePolicyMemory, StatePolicyMemoryError> open(StatePolicyIsolation profile,
                                                                      std::set<std::string> valid_refs);

  // Admits `lemma`, checks in this order: recall_count 0 (NotVerified); run,
  // problem, version and configuration hash equal to the profile's
  // (OutsideIsolation); lemma_ref, summary, source_step_id, candidate_ref,
  // trace_id and verification_ref non-blank and evidence_refs non-empty with
  // non-blank entries (IncompleteProvenance); no private reasoning marker in
  // any of its texts (PrivateMaterial); a lemma_ref neither present nor
  // withdrawn (AlreadyPresent); its three lists sorted and de-duplicated;
  // every dependency (depends_on and observation_refs) a valid reference
  // (InvalidDependency naming the smallest that is not). Then every
  // evidence, dependency and observation text gets the lemma as dependent,
  // and the lemma_ref gets the lemma's candidate_ref. Returns the lemma's
  // dependency refs (sorted, distinct). A refused lemma changes nothing.
  std::expected<std::vector<std::string>, StatePolicyMemoryError> admit(VerifiedLemma lemma);

  // Withdraws `reference`: it stops being a valid reference, and every text
  // reachable from it through the dependents (breadth first) is marked
  // invalidated; the lemmas among them leave the memory for good. Returns
  // the withdrawn lemma refs, sorted.
  std::vector<std::string> invalidate(const std::string& reference);

  // Copies of the lemmas, in memory order, whose lines fit `max_chars`
  // together: each line is taken when it still fits the running total, and
  // skipped otherwise (a later, shorter one may still fit).
  std::vector<VerifiedLemma> recall(std::uint64_t max_chars) const;

  // The lines of recall(max_chars) joined with "\n"; empty when nothing is
  // recalled.
  std::string render_context(std::uint64_t max_chars) const;

  const std::vector<VerifiedLemma>& lemmas() const noexcept { return lemmas_; }
  const std::set<std::string>& valid_refs() const noexcept { return valid_refs_; }
  const std::set<std::string>& removed_lemma_refs() const noexcept { return removed_lemma_refs_; }
  const std::set<std::string>& invalidated_refs() const noexcept { return invalidated_refs_; }

 private:
  StatePolicyMemory(StatePolicyIsolation profile, std::set<std::string> valid_refs)
      : profile_(std::move(profile)), valid_refs_(std::move(valid_refs)) {}

  StatePolicyIsolation profile_;
  std::vector<VerifiedLemma> lemmas_;  // admission order
  std::set<std::string> valid_refs_;
  std::set<std::string> removed_lemma_refs_;
  std::set<std::string> invalidated_refs_;
  std::map<std::string, std::set<std::string>> dependents_;  // text -> what rests on it; never pruned
};

// A lemma's dependency refs: its depends_on and observation_refs, sorted by
// bytes without duplicates.
std::vector<std::string> lemma_dependency_refs(const VerifiedLemma& lemma);

// "lemma={ref}; step={step}; candidate={candidate}; verification={ref};
// claim={summary}; evidence=[{a,b}]; dependencies=[{a,b}]" plus
// "; next={continuation}" when the continuation is present and non-blank.
std::string render_lemma_line(const VerifiedLemma& lemma);

}  // namespace pellrun::orchestrator
