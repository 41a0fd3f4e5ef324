// EmbeddedToolPort: the ToolPort over the host program's tool callback. The
// callback is untrusted. Before a call the port checks the request against
// the callback's checked catalogue (embedded_tool_catalogue.h), bounds and
// validates the arguments and refuses ambient capabilities (network, paths,
// processes, environment); after the call it bounds and validates the
// result, scans it for instruction-shaped content, refuses a result that
// came back after the call's deadline, and binds it to a content-addressed
// evidence reference. A repeated call under one idempotency key is answered
// from the replay store and never runs twice.
//
// Construction: std::make_shared<EmbeddedToolPort>(callback), one port per
// solve (and one briefly when a solver is built, to check the catalogue
// early). The port starts with empty stores; the catalogue is read on first
// use and kept for the port's life once a check succeeds.
//
// Thread safety: any thread may call any operation. Calls to `execute` on
// one port run one at a time: the replay lock is held from the replay
// lookup through the callback call, the result checks and the insertion, so
// one key is never executed twice. The catalogue lock is released before
// the replay lock is taken; the audit lock is taken alone.
//
// Deadlines are soft: nothing interrupts a running tool. A result that
// comes back after the context's deadline, or more than the contract's
// timeout_ms after the call began, is refused with DeadlineExceeded
// "deadline_exceeded" and never stored.
#pragma once

#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/operation_context.h"
#include "core/port_error.h"
#include "orchestrator/run/tool_call_records.h"
#include "orchestrator/run/tool_port.h"
#include "orchestrator/tools/embedded_tool_callback.h"
#include "orchestrator/tools/embedded_tool_catalogue.h"
#include "orchestrator/tools/poisonable_store.h"

namespace pellrun::orchestrator {

// The schema id of the context document behind an evidence reference.
inline constexpr std::string_view kEmbeddedToolContextSchema = "embedded-tool-context-v2";

// The evidence reference of one result: "embedded-tool-sha256:{output}:ctx:{context}"
// where output is the SHA-256 of the result text and context the SHA-256 of
// the canonical text of the context document {args_schema (the schema text
// as a string), capability, contract_version, idempotent, input (the
// argument text as a string), operation_id, postconditions, preconditions,
// run_id, schema_version "embedded-tool-context-v2", timeout_ms, tool_id,
// trace_id}, both as 64 lower-case hexadecimal digits. Pure; never fails.
std::string embedded_tool_context_hash(const core::OperationContext& context, const ToolExecutionRequest& request,
                                       std::string_view result_text);

class EmbeddedToolPort final : public ToolPort {
 public:
  static constexpr std::string_view kReplayLockName = "embedded tool replay";
  static constexpr std::string_view kAuditLockName = "embedded tool audit";

  // `callback` must not be null; the port shares it.
  explicit EmbeddedToolPort(std::shared_ptr<EmbeddedToolCallback> callback);

  // Checks the context, obtains the catalogue, returns its capabilities in
  // ascending byte order, checks the context again.
  std::expected<std::vector<std::string>, core::PortError> capabilities(const core::OperationContext& context) override;

  // A copy of the catalogue's contract (empty condition lists), or
  // Unavailable "embedded_tool_capability_unavailable" whose message is the
  // capability.
  std::expected<RuntimeToolContract, core::PortError> contract(const core::OperationContext& context,
                                                               std::string_view capability) override;

  // Runs one call; the first failure is returned. In order: the context;
  // the catalogue; the capability (embedded_tool_capability_unavailable);
  // the request's contract must equal the catalogue's (InvalidInput
  // embedded_tool_contract_drift); the arguments' size and shape
  // (embedded_tool_input_too_large / _too_complex / _string_too_large);
  // args_schema (InvalidInput embedded_tool_arguments_schema_mismatch);
  // ambient capabilities (Rejected embedded_tool_ambient_capability_rejected);
  // the replay store: an identical earlier call under the context's
  // idempotency key is answered with its observation, any other earlier
  // call under that key gives IdempotencyConflict
  // embedded_tool_idempotency_conflict (message: the key); then the
  // callback's execute with the contract's tool_id (an error text becomes
  // embedded_tool_execution_failed, tool_error_classification.h), and the
  // result's size (Rejected embedded_tool_result_too_large, also when the
  // callback answers ToolResultTooLarge), decoding
  // (Internal validated_json_decode_failed), shape, result_schema (Rejected
  // embedded_tool_result_schema_mismatch) and content (Rejected
  // embedded_tool_prompt_injection_rejected); finally the context and the
  // contract's timeout again. Only a call that passes everything is stored
  // for replay; the observation has status Completed, one evidence
  // reference (embedded_tool_context_hash) and the result text as output.
  std::expected<ToolObservation, core::PortError> execute(const core::OperationContext& context,
                                                          ToolExecutionRequest request) override;

  // Checks the context and keeps a copy of the record's observation under
  // the context's run id.
  std::expected<void, core::PortError> audit(const core::OperationContext& context,
                                             const ToolCallRecord& record) override;

  // Copies of the observations audited under `run_id`, in audit order.
  std::expected<std::vector<ToolObservation>, core::PortError> audited_observations(std::string_view run_id);

 private:
  struct ReplayEntry {
    ToolExecutionRequest request;
    ToolObservation observation;
  };

  std::shared_ptr<EmbeddedToolCallback> callback_;
  EmbeddedToolCatalogueCache catalogue_;
  PoisonableStore<std::map<std::string, ReplayEntry, std::less<>>> replay_;
  PoisonableStore<std::map<std::string, std::vector<ToolObservation>, std::less<>>> audit_;
};

}  // namespace pellrun::orchestrator
