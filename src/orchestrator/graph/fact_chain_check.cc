/*
 * Recomputes the hashes, call ids and bindings of a finished run from its own records, compares
 * them with the stored values, and hands the facts on for assembly into a result. The checks run
 * in a fixed order and stop at the first failure, so that order decides which code is reported
 * when several links are broken. The audit binding is computed once per call and tested against
 * the verification records. Synthesis texts, annotations and parsed statuses come out of the later
 * checks and go straight to assemble_internal_result, which does not check them again.
 */
#include "orchestrator/graph/fact_chain_check.h"

#include <fmt/format.h>

#include "core/failure_trace.h"
#include "core/hex_hash.h"
#include "core/sha256.h"
#include "core/text.h"
#include "orchestrator/answers/term_annotations.h"
#include "orchestrator/tools/tool_gate.h"
#include "orchestrator/strategy/tool_dispatch_hash.h"

namespace pellrun::orchestrator {

namespace {

constexpr std::string_view kVerifierAuditPrefix = "verifier-audit:";

core::PortError refused(std::string_view code, std::string_view message) {
  return core::PortError(core::PortErrorKind::Rejected, code, message);
}

// The call id is rebuilt from the record's own node id and attempt, so a record stored with
// attempt 2 but the call id of attempt 1 is refused. An absent output hash is accepted, a
// malformed one is not. The last term is an implication: any status other than "completed" passes
// whether or not the record was committed.
bool tool_transaction_bound(const ToolTransactionRecord& record, std::string_view run_id, std::string_view trace_id) {
  const std::string recomputed = tool_transaction_hash(record);
  const std::string expected_call = tool_call_id(run_id, trace_id, record.node_id, record.attempt);
  return record.run_id == run_id && record.trace_id == trace_id && record.call_id == expected_call &&
         !core::is_blank(record.transaction_hash) && record.transaction_hash == recomputed &&
         core::is_hex_hash64(record.contract_hash) && core::is_hex_hash64(record.input_hash) &&
         (!record.output_hash || core::is_hex_hash64(*record.output_hash)) &&
         (record.status != "completed" || record.committed);
}

bool verification_record_bound(const VerificationRecord& record, std::string_view run_id, std::string_view trace_id,
                               std::string_view audit_binding) {
  const std::string recomputed = verifier_transaction_hash(record);
  for (const std::string& ref : record.evidence_refs) {
    // The binding may stand anywhere after the prefix; references without the prefix are not
    // examined here. The match covers both full digests and the colons around them, 3 + 64 + 3 +
    // 64 + 1 = 135 characters, so a reference naming the right run but another trace does not
    // match.
    if (ref.starts_with(kVerifierAuditPrefix) && ref.find(audit_binding) == std::string::npos) return false;
  }
  return record.run_id == run_id && record.trace_id == trace_id && record.transaction_hash == recomputed &&
         core::is_hex_hash64(record.transaction_hash);
}

}  // namespace

std::string verifier_audit_binding(std::string_view run_id, std::string_view trace_id) {
  return fmt::format(":r={}:t={}:", core::sha256_hex(run_id), core::sha256_hex(trace_id));
}

std::expected<contracts::CompetitionResultV1, core::PortError> commit_fact_chain_check(const RunCommitFacts& facts) {
  const std::string& run_id = facts.request.effective_run_id();
  const std::string& trace_id = facts.request.effective_trace_id();
  if (core::is_blank(run_id) || core::is_blank(trace_id)) {
    return std::unexpected(
        refused("fact_chain_identity_missing", "completed results require non-empty run_id and trace_id"));
  }
  for (const ToolTransactionRecord& record : facts.tool_transactions) {
    if (!tool_transaction_bound(record, run_id, trace_id)) {
      return std::unexpected(
          refused("tool_fact_chain_invalid", "tool observation is not committed and bound to the request run"));
    }
  }
  const std::string audit_binding = verifier_audit_binding(run_id, trace_id);
  for (const VerificationRecord& record : facts.verification_records) {
    if (!verification_record_bound(record, run_id, trace_id, audit_binding)) {
      return std::unexpected(refused("verifier_fact_chain_identity_invalid",
                                     "verifier record is not bound to the exact request run and trace"));
    }
  }
  // This scan is what refuses a run without verification records, because the aggregate computed
  // further down is Pass for an empty list.
  bool terminal_pass = false;
  for (const VerificationRecord& record : facts.verification_records) {
    terminal_pass = terminal_pass || (record.terminal && record.status == "pass" && !record.evidence_refs.empty());
  }
  if (!terminal_pass) {
    return std::unexpected(
        refused("verifier_fact_chain_invalid", "completed results require non-neutral terminal verifier evidence"));
  }
  const std::optional<core::ToolDispatchDescriptorV1>& descriptor = facts.strategy.tool_dispatch;
  if (!descriptor) {
    return std::unexpected(
        refused("dispatch_fact_chain_missing", "dispatch descriptor is mandatory for completed canonical results"));
  }
  // The hash is taken over config_hash(), not effective_config_hash(); using the other one here
  // would change which descriptors match.
  if (descriptor->profile_hash != tool_dispatch_profile_hash(facts.strategy.config_hash(), descriptor->mode)) {
    return std::unexpected(refused("dispatch_fact_chain_invalid",
                                   "dispatch descriptor does not bind the immutable strategy portfolio and mode"));
  }
  const TerminalCandidateCommit& commit = facts.terminal_commit;
  if (commit.run_id != run_id || commit.trace_id != trace_id || commit.verification.evidence_refs.empty()) {
    return std::unexpected(refused("terminal_candidate_fact_chain_invalid",
                                   "terminal candidate commit is not bound to this run/trace with verifier evidence"));
  }
  auto texts = validate_terminal_synthesis(facts.synthesis_output, commit.answer);
  if (!texts) return std::unexpected(std::move(texts).error());
  auto annotations = build_term_annotations(texts->reasoning_summary, texts->educational_explanation);
  if (auto answered = core::validate_success_answer(core::RunOutcome::Completed, commit.answer); !answered) {
    return std::unexpected(std::move(answered).error());
  }
  // Parsed in record order, so statuses[i] belongs to verification_records[i]; the assembly pairs
  // the two by index when it builds the layers.
  auto statuses = parse_verification_statuses(facts.verification_records);
  if (!statuses) return std::unexpected(std::move(statuses).error());
  auto aggregate = aggregate_verification_status(facts.verification_records);
  if (!aggregate) return std::unexpected(std::move(aggregate).error());
  // A terminal pass alone is not enough: records with "pass" (terminal) and a skipped status
  // satisfy the earlier scan, yet aggregate to SkippedByPolicy and are refused here.
  if (*aggregate != VerificationStatus::Pass) {
    return std::unexpected(
        refused("terminal_candidate_not_verified", "completed results require a terminal Pass decision"));
  }
  return assemble_internal_result(facts, *texts, std::move(annotations), *statuses);
}

}  // namespace pellrun::orchestrator
