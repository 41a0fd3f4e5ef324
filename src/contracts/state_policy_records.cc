/*
 * Describes the two state policy records to the JSON writers, one table for each. A table pairs a
 * pointer to a member with the text written as its key, so the struct decides the type and the
 * string decides the public name. The two tables are independent: a change to a shared key, such
 * as evidence_refs, has to be made in both.
 */
#include "contracts/state_policy_records.h"

namespace pellrun::contracts {

const json::RecordDesc& StatePolicyPromptRecord::json_record() {
  using R = StatePolicyPromptRecord;
  const json::RecordDesc& desc = json::made_once([&] {
    // Renaming a C++ member only needs the pointer changed here; the quoted key can stay, which
    // keeps the written records the same.
    return json::record<R>("StatePolicyPromptRecord", json::Closed, {
        json::field<&R::contract_version>("contract_version"),
        json::field<&R::memory_public_context>("memory_public_context"),
        json::field<&R::history_prompt_summary>("history_prompt_summary"),
        json::field<&R::evidence_refs>("evidence_refs"),
        json::field<&R::invalidated_lemma_refs>("invalidated_lemma_refs"),
        json::field<&R::estimated_prompt_tokens>("estimated_prompt_tokens"),
        json::field<&R::source_trace_events>("source_trace_events"),
        json::field<&R::source_trace_digest>("source_trace_digest"),
        json::field<&R::prompt_state_hash>("prompt_state_hash"),
    });
  });
  return desc;
}

const json::RecordDesc& StatePolicyRunRecord::json_record() {
  using R = StatePolicyRunRecord;
  const json::RecordDesc& desc = json::made_once([&] {
    // The last_ entries are single values, not lists: one run record holds one prompt state hash,
    // however many prepare_calls it counts.
    return json::record<R>("StatePolicyRunRecord", json::Closed, {
        json::field<&R::contract_version>("contract_version"),
        json::field<&R::memory_policy>("memory_policy"),
        json::field<&R::history_policy>("history_policy"),
        json::field<&R::isolation_scope>("isolation_scope"),
        json::field<&R::prepare_calls>("prepare_calls"),
        json::field<&R::admitted_lemmas>("admitted_lemmas"),
        json::field<&R::invalidation_checks>("invalidation_checks"),
        json::field<&R::invalidated_lemmas>("invalidated_lemmas"),
        json::field<&R::peak_recalled_lemmas>("peak_recalled_lemmas"),
        json::field<&R::last_prompt_tokens>("last_prompt_tokens"),
        json::field<&R::last_source_trace_events>("last_source_trace_events"),
        json::field<&R::last_source_trace_digest>("last_source_trace_digest"),
        json::field<&R::last_prompt_state_hash>("last_prompt_state_hash"),
        json::field<&R::evidence_refs>("evidence_refs"),
        json::field<&R::invalidated_lemma_refs>("invalidated_lemma_refs"),
    });
  });
  return desc;
}

}  // namespace pellrun::contracts
