// The terminal candidate commit: the one terminally verified answer of a
// run, bound to the verifier decision it rests on. The graph's terminal
// commit builds it once per run from a terminal Pass with evidence; the
// synthesis checks and projections only read it. Also the hash that names
// a verifier decision, which the commit checks recompute.
//
// Plain values; copies are deep. Pure functions; safe on any thread.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "json/value.h"
#include "orchestrator/run/run_records.h"

namespace pellrun::orchestrator {

inline constexpr std::string_view kCandidateIdPrefix = "candidate-sha256://";

struct TerminalCandidateCommit {
  std::string candidate_id;          // kCandidateIdPrefix + canonical_json_sha256(answer)
  VerificationRecord verification;   // the terminal Pass the commit rests on
  std::string graph_id;              // the executable graph's id, as stored
  std::string effective_strategy_config_hash;
  std::string run_id;
  std::string trace_id;
  json::Value answer;                // the projected public answer (the immutable terminal candidate)

  friend bool operator==(const TerminalCandidateCommit&, const TerminalCandidateCommit&) = default;
};

// "candidate-sha256://" followed by canonical_json_sha256 of the answer.
std::string candidate_id_for(const json::Value& answer);

// canonical_json_sha256 of the "verifier-transaction-v1" record {schema_version,
// run_id, trace_id, node_id, status, summary, evidence_refs, candidate,
// terminal}. Every caller must pass the same field values to get the same
// hash (the status as its label text, e.g. "pass").
std::string verifier_transaction_hash(std::string_view run_id, std::string_view trace_id, std::string_view node_id,
                                      std::string_view status, std::string_view summary,
                                      std::span<const std::string> evidence_refs, const json::Value& candidate,
                                      bool terminal);

// verifier_transaction_hash over the record's own fields (its recorded
// transaction_hash takes no part).
std::string verifier_transaction_hash(const VerificationRecord& record);

}  // namespace pellrun::orchestrator
