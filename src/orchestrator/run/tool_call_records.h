// The records a ToolPort hands out, receives and returns: the runtime tool
// contract, the execution request, the observation of one call, the
// dispatch receipt and the audited call record. Plain values; copies are
// deep for texts and lists and share the JSON texts (ValidatedJson).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/tool_dispatch.h"
#include "core/validated_json.h"

namespace pellrun::orchestrator {

// The capability contract of one tool as the tool port publishes it.
struct RuntimeToolContract {
  std::string tool_id;
  std::string capability;
  std::string version;
  std::vector<std::string> preconditions;   // "input." conditions, in order
  std::vector<std::string> postconditions;  // "result." conditions, in order
  core::ValidatedJson args_schema;          // compact JSON text of the argument schema
  std::uint64_t timeout_ms = 0;
  bool idempotent = false;

  // Equal when every field is equal (the schema by shared text or bytes).
  friend bool operator==(const RuntimeToolContract&, const RuntimeToolContract&) = default;
};

// The outcome of one tool call, in declared order.
enum class ToolTransactionStatus : std::uint8_t { Completed, Failed, TimedOut, Cancelled, Rejected, Quarantined };

// The variant name: "Completed", ..., "Quarantined".
std::string_view tool_transaction_status_name(ToolTransactionStatus status) noexcept;
// The record form, lower-cased without separators: "completed", "failed",
// "timedout", "cancelled", "rejected", "quarantined".
std::string_view tool_transaction_status_label(ToolTransactionStatus status) noexcept;

// What the tool gate hands to the port's execute.
struct ToolExecutionRequest {
  RuntimeToolContract contract;  // a copy of the resolved contract
  core::ValidatedJson arguments; // the argument object as compact JSON

  friend bool operator==(const ToolExecutionRequest&, const ToolExecutionRequest&) = default;
};

// What the port's execute returns (and what the gate builds on its own
// failure paths).
struct ToolObservation {
  std::string capability;                  // the capability that produced it
  std::string summary;                     // public one-line summary
  std::vector<std::string> evidence_refs;  // public evidence references
  std::optional<std::string> artifact_ref; // an artifact reference of the output
  std::optional<core::ValidatedJson> output;  // the typed result
  ToolTransactionStatus status = ToolTransactionStatus::Failed;

  friend bool operator==(const ToolObservation&, const ToolObservation&) = default;
};

// The run's tool dispatch binding as carried into one call.
struct ToolDispatchReceipt {
  std::string profile_hash;  // must be 64 hexadecimal digits
  core::ToolDispatchMode mode = core::ToolDispatchMode::BlueprintDirect;

  friend bool operator==(const ToolDispatchReceipt&, const ToolDispatchReceipt&) = default;
};

// What the tool gate audits for one call.
struct ToolCallRecord {
  ToolObservation observation;               // as reviewed
  std::optional<ToolDispatchReceipt> receipt;
  // Present only for a committed transaction: a second handle on the
  // observation's output.
  std::optional<core::ValidatedJson> committed_output;

  friend bool operator==(const ToolCallRecord&, const ToolCallRecord&) = default;
};

}  // namespace pellrun::orchestrator
