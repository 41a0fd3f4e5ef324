// The commit fact-chain check: before a completed result is committed,
// every fact it rests on is derived again and the result is refused unless
// the chain is whole. Each tool transaction belongs to this run and trace,
// still matches its stored hash and was committed if it completed; each
// verification record is bound to this run and trace (and every verifier
// audit receipt it cites names them); a terminal verifier Pass with
// evidence exists; the tool dispatch descriptor binds the strategy
// configuration and mode; the terminal candidate commit belongs to this
// run; the synthesis agrees with the committed candidate; every
// verification record passed. Only then is the internal result assembled.
//
// Called once per completed solve on the solving thread; reads and never
// changes its inputs; records and emits nothing.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "contracts/competition_result.h"
#include "core/port_error.h"
#include "orchestrator/graph/internal_result.h"

namespace pellrun::orchestrator {

// The binding every "verifier-audit:" reference of the run must contain:
// ":r={sha256 of the run id}:t={sha256 of the trace id}:" (64 lower-case
// hexadecimal digits each).
std::string verifier_audit_binding(std::string_view run_id, std::string_view trace_id);

// The internal result, or the first refusal, in this order (all Rejected
// unless noted; the run and trace ids are the request's, untrimmed):
//   "fact_chain_identity_missing"       a run or trace id blank
//   "tool_fact_chain_invalid"           a transaction of another run or
//       trace, with another call id, a stored hash that is blank or differs
//       from the recomputed one, a contract, input or output hash that is
//       not 64 hexadecimal digits, or status "completed" uncommitted
//   "verifier_fact_chain_identity_invalid"  a record of another run or
//       trace, a stored hash that differs or is not 64 hexadecimal digits,
//       or a "verifier-audit:" reference without this run's binding
//   "verifier_fact_chain_invalid"       no terminal "pass" with evidence
//   "dispatch_fact_chain_missing"       no dispatch descriptor
//   "dispatch_fact_chain_invalid"       its profile hash is not exactly
//       tool_dispatch_profile_hash(config hash, mode)
//   "terminal_candidate_fact_chain_invalid"  the commit of another run or
//       trace, or resting on a record without evidence
//   the synthesis check's error, then validate_success_answer's error;
//   InvalidInput "verification_status_unknown" for an unknown status text;
//   "terminal_candidate_not_verified"   some record did not pass.
std::expected<contracts::CompetitionResultV1, core::PortError> commit_fact_chain_check(const RunCommitFacts& facts);

}  // namespace pellrun::orchestrator
