// Plain records a run keeps about its verifier decisions and portfolio
// outcomes, and the memory record of a passing public result. Owned values:
// copies are deep; no behaviour beyond their JSON value forms.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "json/record.h"
#include "json/value.h"

namespace pellrun::orchestrator {

// One verifier decision as the run committed it. The record's node_id is
// also the obligation id the verification collections read.
struct VerificationRecord {
  std::string run_id;
  std::string trace_id;
  std::string node_id;
  std::string status;  // the status label; "pass" for a passing decision
  std::string summary;
  std::vector<std::string> evidence_refs;
  std::string transaction_hash;  // of the "verifier-transaction-v1" record
  json::Value candidate;
  bool terminal = false;  // the decision is about the terminal candidate

  friend bool operator==(const VerificationRecord&, const VerificationRecord&) = default;
};

// One portfolio branch (or lineage) outcome.
struct OutcomeRecord {
  std::string branch_id;
  std::string status;  // a lineage status text: "pass", "fail", "unavailable", "error"
  std::string summary;
  json::Value candidate;
  std::vector<std::string> evidence_refs;
  bool selected = false;  // the branch is the selected winner

  // Value form {branch_id, candidate, evidence_refs, selected, status,
  // summary} (members in key order, as every value object).
  static const json::RecordDesc& json_record();
  friend bool operator==(const OutcomeRecord&, const OutcomeRecord&) = default;
};

json::Value outcome_record_to_value(const OutcomeRecord& record);

// The number of records whose status is exactly "pass".
std::size_t count_passing_outcomes(std::span<const OutcomeRecord> records);

// The single-run memory record of one passing public result.
struct VerifiedLemma {
  std::string lemma_ref;             // "lemma://{request id}/{node id}"
  std::string summary;
  std::string run_id;
  std::string problem_ref;           // "problem:{request id}"
  std::string version;               // "v1"
  std::string strategy_config_hash;  // the run's effective configuration hash
  std::string source_step_id;
  std::string candidate_ref;         // "candidate://{request id}/{node id}"
  std::string trace_id;
  std::string verification_ref;      // "verification://{request id}/{node id}"
  std::vector<std::string> evidence_refs;     // sorted by bytes, distinct
  std::vector<std::string> depends_on;
  std::vector<std::string> observation_refs;  // "observation:" inputs, in node order
  std::optional<std::string> continuation;
  std::uint8_t recall_count = 0;

  friend bool operator==(const VerifiedLemma&, const VerifiedLemma&) = default;
};

}  // namespace pellrun::orchestrator
