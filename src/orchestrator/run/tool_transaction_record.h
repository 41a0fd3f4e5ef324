// ToolTransactionRecord: the in-memory form of one "tool-gate-transaction-v2"
// record, built by the tool gate for every tool call of a run and kept in
// the run's tool transaction list. Its transaction_hash identifies the call
// in evidence and events. A plain owned value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pellrun::orchestrator {

inline constexpr std::string_view kToolGateTransactionSchema = "tool-gate-transaction-v2";

struct ToolTransactionRecord {
  std::string run_id;
  std::string trace_id;
  std::string call_id;           // "tool-call:{run}:{trace}:{node}:{attempt}"
  std::string node_id;
  std::string capability;
  std::string contract_version;  // "unavailable" when no contract was resolved
  std::string contract_hash;     // 64 hexadecimal digits
  std::string status;            // a status label or an observation label
  std::string summary;           // not hashed
  std::vector<std::string> evidence_refs;
  std::string input_hash;        // 64 hexadecimal digits
  std::string transaction_hash;  // canonical hash of the hashed record
  std::optional<std::string> artifact_ref;  // not hashed
  std::optional<std::string> output_hash;   // absent without an output
  std::uint32_t attempt = 0;
  bool committed = false;  // true only for a transaction with a committed output

  friend bool operator==(const ToolTransactionRecord&, const ToolTransactionRecord&) = default;
};

}  // namespace pellrun::orchestrator
