// Shared fixtures of the answers tests: an intact terminal candidate commit
// and a way to break each of its bindings.
#pragma once

#include <string>

#include "json/parser.h"
#include "orchestrator/answers/terminal_candidate_commit.h"

namespace pellrun::orchestrator::testing {

// The commit of the answer 7 on a terminal pass of "verify-final" in run
// "run-1", trace "trace-1", whose candidate is a value envelope of 7.
inline TerminalCandidateCommit intact_commit() {
  TerminalCandidateCommit commit;
  commit.answer = json::Value(7);
  commit.candidate_id = candidate_id_for(commit.answer);
  commit.graph_id = "graph-1";
  commit.effective_strategy_config_hash = std::string(64, 'a');
  commit.run_id = "run-1";
  commit.trace_id = "trace-1";
  VerificationRecord& record = commit.verification;
  record.run_id = "run-1";
  record.trace_id = "trace-1";
  record.node_id = "verify-final";
  record.status = "pass";
  record.summary = "ok";
  record.evidence_refs = {"verifier-audit:abc"};
  record.candidate = json::parse(R"({"value":7,"evidence_refs":["embedded-tool-sha256:t"]})").value();
  record.terminal = true;
  record.transaction_hash = verifier_transaction_hash(record);
  return commit;
}

}  // namespace pellrun::orchestrator::testing
