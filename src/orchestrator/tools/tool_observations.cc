/*
 * Builds the JSON objects that describe a tool call to later steps, in a trusted and an untrusted
 * form. The untrusted path first composes a summary and a set of facts, has the gate complete them
 * into a hashed record, and then derives the object from that record. The trusted path starts from
 * a finished record and adds the typed result. Both end in add_transaction_members, so the
 * identity members are the same in either form.
 */
#include "orchestrator/tools/tool_observations.h"

#include <fmt/format.h>

#include <utility>

#include "json/helpers.h"
#include "orchestrator/tools/tool_gate.h"

namespace pellrun::orchestrator {

namespace {

// The members both forms take from the transaction record.
void add_transaction_members(json::Object& object, const ToolTransactionRecord& record) {
  // Needs a completed record: the call id, run id, trace id and transaction hash are copied as
  // they stand.
  object.insert_or_assign("capability", record.capability);
  object.insert_or_assign("tool_call_id", record.call_id);
  object.insert_or_assign("tool_contract_version", record.contract_version);
  object.insert_or_assign("tool_contract_hash", record.contract_hash);
  object.insert_or_assign("tool_attempt", record.attempt);
  object.insert_or_assign("tool_input_hash", record.input_hash);
  object.insert_or_assign("tool_output_hash", record.output_hash ? json::Value(*record.output_hash) : json::Value());
  object.insert_or_assign("tool_transaction_hash", record.transaction_hash);
  object.insert_or_assign("tool_transaction_committed", record.committed);
  object.insert_or_assign("run_id", record.run_id);
  object.insert_or_assign("trace_id", record.trace_id);
  object.insert_or_assign("node_id", record.node_id);
}

}  // namespace

UntrustedToolObservation untrusted_tool_observation(const core::OperationContext& context,
                                                    const UntrustedToolCall& call) {
  // Built once and used in both the record and the object, so the two texts cannot differ.
  std::string summary = fmt::format(
      "Optional capability {} produced an untrusted {} observation; post-tool reasoning will receive only the "
      "explicit failure sentinel: {}",
      call.capability, call.label, call.sentinel);
  ToolTransactionRecord facts;
  facts.node_id = call.node_id;
  facts.capability = call.capability;
  facts.contract_version = call.contract_version;
  facts.contract_hash = call.contract_hash;
  facts.status = call.label;
  // Copied, not moved, because the object below still needs the summary.
  facts.summary = summary;
  facts.input_hash = call.input_hash;
  facts.output_hash = call.output_hash;
  facts.attempt = call.attempt;
  facts.committed = false;
  // Fills in the run, trace and call ids and the transaction hash, so it must run before the
  // members are copied into the object.
  ToolTransactionRecord record = tool_gate_transaction_record(context, std::move(facts));
  json::Object object;
  object.insert_or_assign("status", call.label);
  object.insert_or_assign("summary", std::move(summary));
  object.insert_or_assign("trusted", false);
  object.insert_or_assign("evidence_refs", json::Value(json::Array{}));
  add_transaction_members(object, record);
  // The record is moved out only now, after its members have been read.
  return UntrustedToolObservation{.object = json::Value(std::move(object)), .record = std::move(record)};
}

// Sets trusted to true without looking at record.committed, so the caller must pass the record of
// a committed transaction.
json::Value trusted_tool_observation(const ToolTransactionRecord& record, json::Value typed_result) {
  json::Object object;
  object.insert_or_assign("status", record.status);
  object.insert_or_assign("summary", record.summary);
  object.insert_or_assign("trusted", true);
  object.insert_or_assign("typed_result", std::move(typed_result));
  object.insert_or_assign("artifact_ref", record.artifact_ref ? json::Value(*record.artifact_ref) : json::Value());
  object.insert_or_assign("evidence_refs", json::json_string_array(record.evidence_refs));
  add_transaction_members(object, record);
  return json::Value(std::move(object));
}

}  // namespace pellrun::orchestrator
