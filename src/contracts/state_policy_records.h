// Public records of the frozen algorithm state policy: one per prepared
// prompt (StatePolicyPromptRecord) and one run-level summary
// (StatePolicyRunRecord). Write-only: value writers with every member always
// written, lists as arrays also when empty, 64-bit figures at full width.
// In the run record the memory and history policies are plain texts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "json/record.h"

namespace pellrun::contracts {

struct StatePolicyPromptRecord {
  std::string contract_version;
  std::string memory_public_context;
  std::string history_prompt_summary;
  std::vector<std::string> evidence_refs;
  std::vector<std::string> invalidated_lemma_refs;
  std::uint64_t estimated_prompt_tokens = 0;
  std::uint64_t source_trace_events = 0;
  std::string source_trace_digest;
  std::string prompt_state_hash;

  static const json::RecordDesc& json_record();
  friend bool operator==(const StatePolicyPromptRecord&, const StatePolicyPromptRecord&) = default;
};

struct StatePolicyRunRecord {
  std::string contract_version;
  std::string memory_policy;
  std::string history_policy;
  std::string isolation_scope;
  std::uint32_t prepare_calls = 0;
  std::uint32_t admitted_lemmas = 0;
  std::uint32_t invalidation_checks = 0;
  std::uint32_t invalidated_lemmas = 0;
  std::uint32_t peak_recalled_lemmas = 0;
  std::uint64_t last_prompt_tokens = 0;
  std::uint64_t last_source_trace_events = 0;
  std::string last_source_trace_digest;
  std::string last_prompt_state_hash;
  std::vector<std::string> evidence_refs;
  std::vector<std::string> invalidated_lemma_refs;

  static const json::RecordDesc& json_record();
  friend bool operator==(const StatePolicyRunRecord&, const StatePolicyRunRecord&) = default;
};

}  // namespace pellrun::contracts
