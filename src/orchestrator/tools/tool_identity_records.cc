/*
 * Computes the hashes that identify a tool contract, a contract that could not be resolved, and
 * the input of a call that failed at the tool boundary. Each function fills a small JSON object
 * and passes it to canonical_json_sha256. Each record has its own schema_version, which keeps the
 * three kinds of identity apart.
 */
#include "orchestrator/tools/tool_identity_records.h"

#include "json/helpers.h"
#include "json/value.h"
#include "orchestrator/run/canonical_json.h"

namespace pellrun::orchestrator {

std::string tool_contract_hash(const RuntimeToolContract& contract) {
  json::Object record;
  record.insert_or_assign("schema_version", "tool-contract-binding-v1");
  record.insert_or_assign("tool_id", contract.tool_id);
  record.insert_or_assign("capability", contract.capability);
  record.insert_or_assign("version", contract.version);
  // The schema goes in as one string, so any difference in its text changes the hash, even one
  // that leaves its meaning alone.
  record.insert_or_assign("args_schema", std::string(contract.args_schema.text()));
  record.insert_or_assign("preconditions", json::json_string_array(contract.preconditions));
  record.insert_or_assign("postconditions", json::json_string_array(contract.postconditions));
  record.insert_or_assign("idempotent", contract.idempotent);
  record.insert_or_assign("timeout_ms", contract.timeout_ms);
  return canonical_json_sha256(json::Value(std::move(record)));
}

// Depends on the capability alone, so repeated failures to resolve it share one hash.
std::string tool_contract_unavailable_hash(std::string_view capability) {
  json::Object record;
  record.insert_or_assign("schema_version", "tool-contract-unavailable-v1");
  record.insert_or_assign("capability", capability);
  record.insert_or_assign("version", kUnavailableContractVersion);
  return canonical_json_sha256(json::Value(std::move(record)));
}

std::string tool_boundary_failure_input_hash(std::string_view node_id, std::string_view capability,
                                             std::string_view port, const core::PortError& error) {
  json::Object record;
  record.insert_or_assign("schema_version", "tool-boundary-failure-input/v1");
  record.insert_or_assign("node_id", node_id);
  record.insert_or_assign("capability", capability);
  record.insert_or_assign("port", port);
  // Only the kind and code describe the error, so two failures that differ just in message text
  // get the same hash.
  record.insert_or_assign("error_kind", core::port_error_kind_name(error.kind()));
  record.insert_or_assign("error_code", error.code());
  return canonical_json_sha256(json::Value(std::move(record)));
}

}  // namespace pellrun::orchestrator
