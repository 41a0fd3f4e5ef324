// Tool observation objects: the output a tool node commits on every output
// slot. The trusted form carries the typed result of a committed ToolGate
// transaction; the untrusted form carries no result, only an explicit
// public failure sentinel, so later reasoning sees a statement of the
// failure instead of an error. Both carry the fields of their
// "tool-gate-transaction-v2" record, so every observation traces back to a
// hashed transaction. The readers of these objects are in
// answers/tool_observation_values.h.
//
// Pure functions; never fail; safe on any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/operation_context.h"
#include "json/value.h"
#include "orchestrator/run/tool_transaction_record.h"

namespace pellrun::orchestrator {

// What a tool node knows about a call it absorbs as untrusted.
struct UntrustedToolCall {
  std::string_view node_id;
  std::uint32_t attempt = 1;
  std::string_view capability;
  std::string_view label;     // the status word shown and stored as "status"
  std::string_view sentinel;  // the failure text later reasoning receives
  std::string contract_hash;
  std::optional<std::string> output_hash;
  std::string input_hash;
  std::string contract_version;
};

struct UntrustedToolObservation {
  json::Value object;
  ToolTransactionRecord record;  // uncommitted
};

// The untrusted object {status = label, capability, summary "Optional
// capability {capability} produced an untrusted {label} observation;
// post-tool reasoning will receive only the explicit failure sentinel:
// {sentinel}", trusted false, evidence_refs [], run_id, trace_id, node_id}
// plus the record's tool_* members, and its uncommitted transaction record
// (status = label, the same summary, no artifact reference, no evidence).
UntrustedToolObservation untrusted_tool_observation(const core::OperationContext& context,
                                                    const UntrustedToolCall& call);

// The trusted object of a committed transaction: {status, capability,
// summary, trusted true, typed_result, artifact_ref (or null),
// evidence_refs} from the record, plus the record's tool_* members,
// run_id, trace_id and node_id.
json::Value trusted_tool_observation(const ToolTransactionRecord& record, json::Value typed_result);

}  // namespace pellrun::orchestrator
