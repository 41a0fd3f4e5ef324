/*
 * Computes the identifiers that tie an answer and a verifier decision to their content. Both go
 * through canonical_json_sha256, and the record overload forwards to the field overload, so a hash
 * built from loose fields and one recomputed from a stored record share one layout.
 */
#include "orchestrator/answers/terminal_candidate_commit.h"

#include "orchestrator/run/canonical_json.h"

namespace pellrun::orchestrator {

std::string candidate_id_for(const json::Value& answer) {
  return std::string(kCandidateIdPrefix) + canonical_json_sha256(answer);
}

std::string verifier_transaction_hash(std::string_view run_id, std::string_view trace_id, std::string_view node_id,
                                      std::string_view status, std::string_view summary,
                                      std::span<const std::string> evidence_refs, const json::Value& candidate,
                                      bool terminal) {
  json::Array refs;
  refs.reserve(evidence_refs.size());
  // References keep the given order and any duplicates.
  for (const std::string& ref : evidence_refs) refs.emplace_back(ref);
  // Every member feeds the digest. Adding, renaming or dropping one changes the hash, and
  // previously recorded transaction hashes would no longer match.
  const json::Value record(json::Object{
      {"schema_version", json::Value("verifier-transaction-v1")},
      {"run_id", json::Value(run_id)},
      {"trace_id", json::Value(trace_id)},
      {"node_id", json::Value(node_id)},
      {"status", json::Value(status)},
      {"summary", json::Value(summary)},
      {"evidence_refs", json::Value(std::move(refs))},
      {"candidate", candidate},
      {"terminal", json::Value(terminal)},
  });
  return canonical_json_sha256(record);
}

std::string verifier_transaction_hash(const VerificationRecord& record) {
  return verifier_transaction_hash(record.run_id, record.trace_id, record.node_id, record.status, record.summary,
                                   record.evidence_refs, record.candidate, record.terminal);
}

}  // namespace pellrun::orchestrator
