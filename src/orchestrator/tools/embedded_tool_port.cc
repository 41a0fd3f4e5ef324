/*
 * Runs host tools with checks before and after the call, and remembers finished results by
 * idempotency key. A request passes the context check, the cached catalogue and the admission
 * checks, then takes the replay lock. A key already stored is answered from the store or refused
 * as a conflict; otherwise the callback runs, and its result is bounded, matched to its schema,
 * scanned and timed before it is stored. A failed call adds no replay entry. Audited observations
 * live in a separate store, keyed by run id and under its own lock.
 */
#include "orchestrator/tools/embedded_tool_port.h"

#include <cxxabi.h>

#include <cassert>
#include <chrono>
#include <utility>
#include <variant>

#include <fmt/format.h>

#include "context/content_hash.h"
#include "core/content_scan.h"
#include "json/writer.h"
#include "orchestrator/run/canonical_json.h"
#include "orchestrator/tools/bounded_tool_json.h"
#include "orchestrator/tools/tool_error_classification.h"
#include "orchestrator/tools/tool_schema.h"

namespace pellrun::orchestrator {
namespace {

using core::PortError;
using core::PortErrorKind;

// Its length is what content_digest cuts off, so it must match the prefix that content_hash
// writes.
constexpr std::string_view kContentHashPrefix = "sha256:";

std::unexpected<PortError> refuse(PortErrorKind kind, std::string_view code, std::string_view message) {
  return std::unexpected(PortError(kind, code, message));
}

std::unexpected<PortError> capability_unavailable(std::string_view capability) {
  return refuse(PortErrorKind::Unavailable, "embedded_tool_capability_unavailable", capability);
}

// Keeps the list order, so reordering the conditions changes the context hash built from them.
json::Value string_array(const std::vector<std::string>& texts) {
  json::Array items;
  items.reserve(texts.size());
  for (const std::string& text : texts) items.emplace_back(text);
  return json::Value(std::move(items));
}

// The digits of a content hash, without its "sha256:" prefix.
std::string content_digest(std::string_view bytes) {
  return context::content_hash(bytes).substr(kContentHashPrefix.size());
}

// The same error as the context's own deadline check, for a result that
// outlived the contract's timeout.
PortError tool_deadline_exceeded(const core::OperationContext& context) {
  return PortError::with_format(PortErrorKind::DeadlineExceeded, "deadline_exceeded",
                                "operation {} exceeded its deadline", context.operation_id());
}

// The catalogue entry of a request that may run: every check before the
// replay store.
std::expected<const EmbeddedToolCatalogueEntry*, PortError> admit(const EmbeddedToolCatalogue& catalogue,
                                                                  const ToolExecutionRequest& request) {
  // Yields a pointer into the catalogue's map, so the caller must keep the catalogue alive while
  // using the entry.
  auto found = catalogue.find(request.contract.capability);
  if (found == catalogue.end()) return capability_unavailable(request.contract.capability);
  const EmbeddedToolCatalogueEntry& entry = found->second;
  // The whole contract is compared, not just the tool id, so a caller cannot run a tool under
  // terms that differ from the published ones.
  if (!(request.contract == entry.contract)) {
    return refuse(PortErrorKind::InvalidInput, "embedded_tool_contract_drift",
                  "execution request does not carry the callback's frozen contract");
  }
  // The bounds come first, so the schema match and the capability scan below work on a value of
  // limited size.
  auto arguments = decode_bounded_tool_arguments(request.arguments);
  if (!arguments) return std::unexpected(std::move(arguments.error()));
  auto args_schema = core::decode_validated_json(entry.contract.args_schema);
  if (!args_schema) return std::unexpected(std::move(args_schema.error()));
  if (!matches_tool_schema(*arguments, *args_schema)) {
    return refuse(PortErrorKind::InvalidInput, "embedded_tool_arguments_schema_mismatch",
                  "embedded tool arguments do not match the published args_schema");
  }
  // A value here means that something forbidden was found. Arguments can match the schema, as a
  // plain string field may, and still be refused at this point.
  if (core::check_tool_input_capabilities(*arguments).has_value()) {
    return refuse(PortErrorKind::Rejected, "embedded_tool_ambient_capability_rejected",
                  "embedded tool input requested forbidden network, path, process, or env access");
  }
  return &entry;
}

}  // namespace

// Joins two digests: one of the result text, one of a document describing the request and its
// context. Equal results from two operations share the first digest but differ in the second. The
// idempotency key is not part of the document.
std::string embedded_tool_context_hash(const core::OperationContext& context, const ToolExecutionRequest& request,
                                       std::string_view result_text) {
  const RuntimeToolContract& contract = request.contract;
  json::Object document;
  // The schema and the input enter as strings holding their JSON text, not as nested values, so
  // the hash depends on their exact text.
  document.insert_or_assign("args_schema", json::Value(contract.args_schema.text()));
  document.insert_or_assign("capability", json::Value(contract.capability));
  document.insert_or_assign("contract_version", json::Value(contract.version));
  document.insert_or_assign("idempotent", json::Value(contract.idempotent));
  document.insert_or_assign("input", json::Value(request.arguments.text()));
  document.insert_or_assign("operation_id", json::Value(context.operation_id()));
  document.insert_or_assign("postconditions", string_array(contract.postconditions));
  document.insert_or_assign("preconditions", string_array(contract.preconditions));
  document.insert_or_assign("run_id", json::Value(context.run_id()));
  document.insert_or_assign("schema_version", json::Value(kEmbeddedToolContextSchema));
  document.insert_or_assign("timeout_ms", json::Value(contract.timeout_ms));
  document.insert_or_assign("tool_id", json::Value(contract.tool_id));
  document.insert_or_assign("trace_id", json::Value(context.trace_id()));
  // Adding, renaming or dropping a member above changes this text and with it the evidence
  // references produced for the same call.
  const std::string context_text = json::to_compact_string(json::Value(std::move(document)));
  return fmt::format("embedded-tool-sha256:{}:ctx:{}", content_digest(result_text), content_digest(context_text));
}

EmbeddedToolPort::EmbeddedToolPort(std::shared_ptr<EmbeddedToolCallback> callback)
    : callback_(std::move(callback)), replay_(kReplayLockName), audit_(kAuditLockName) {
  // Tests the member because the parameter has already been moved from. The caller must supply a
  // callback.
  assert(callback_ != nullptr);
}

// Checks the context a second time after the catalogue step, since a first use calls into the host
// and may take long. The names come out in the map's ascending byte order.
std::expected<std::vector<std::string>, core::PortError> EmbeddedToolPort::capabilities(
    const core::OperationContext& context) {
  if (auto active = context.check_active(); !active) return std::unexpected(std::move(active.error()));
  auto catalogue = catalogue_.validate_tool_catalogue(*callback_);
  if (!catalogue) return std::unexpected(std::move(catalogue.error()));
  std::vector<std::string> names;
  names.reserve((*catalogue)->size());
  for (const auto& [capability, entry] : **catalogue) names.push_back(capability);
  if (auto active = context.check_active(); !active) return std::unexpected(std::move(active.error()));
  return names;
}

// Returns a copy of the catalogue's contract. A caller has to put it unchanged into its execution
// request, or admission refuses the request as drift.
std::expected<RuntimeToolContract, core::PortError> EmbeddedToolPort::contract(const core::OperationContext& context,
                                                                               std::string_view capability) {
  if (auto active = context.check_active(); !active) return std::unexpected(std::move(active.error()));
  auto catalogue = catalogue_.validate_tool_catalogue(*callback_);
  if (!catalogue) return std::unexpected(std::move(catalogue.error()));
  auto found = (*catalogue)->find(capability);
  if (found == (*catalogue)->end()) return capability_unavailable(capability);
  return found->second.contract;
}

std::expected<ToolObservation, core::PortError> EmbeddedToolPort::execute(const core::OperationContext& context,
                                                                          ToolExecutionRequest request) {
  if (auto active = context.check_active(); !active) return std::unexpected(std::move(active.error()));
  auto catalogue = catalogue_.validate_tool_catalogue(*callback_);
  if (!catalogue) return std::unexpected(std::move(catalogue.error()));
  // `catalogue` keeps the entry alive for the rest of the call.
  auto admitted = admit(**catalogue, request);
  if (!admitted) return std::unexpected(std::move(admitted.error()));
  const EmbeddedToolCatalogueEntry& entry = **admitted;

  // Held from the lookup through the callback to the insert, so two calls with the same key cannot
  // both run the tool. It also means that tool runs on one port take turns.
  auto replay = replay_.lock();
  if (!replay) return std::unexpected(std::move(replay.error()));
  const std::string& key = context.idempotency_key();
  if (auto stored = (*replay)->find(key); stored != (*replay)->end()) {
    // If "k1" was stored with arguments {"n":2}, the same request gets the stored observation
    // without running the tool, while "k1" with {"n":3} is a conflict. Admission comes earlier, so
    // a replayed request has passed it too.
    if (stored->second.request == request && request.contract.idempotent) return stored->second.observation;
    return refuse(PortErrorKind::IdempotencyConflict, "embedded_tool_idempotency_conflict", key);
  }

  // Taken after the lock is acquired, so time spent waiting for another call does not count
  // against the tool's timeout. The steady clock is unaffected by changes to the system time.
  const auto started = std::chrono::steady_clock::now();
  std::expected<core::ValidatedJson, ToolCallbackFailure> result = std::unexpected(std::string());
  try {
    result = callback_->execute(entry.contract.tool_id, request.arguments);
  } catch (const abi::__forced_unwind&) {
    throw;  // the host ending this thread: never stopped
  } catch (...) {
    // The callback broke its no-throw contract while the replay store was held.
    replay->poison();
    // Later execute calls then fail at the replay lock. The audit store has its own lock and is
    // not affected.
    return std::unexpected(tool_lock_poisoned(kReplayLockName));
  }
  if (!result) {
    // A text is turned into a port error by the classifier; the other alternative is the size
    // bound.
    if (const std::string* text = std::get_if<std::string>(&result.error())) {
      return std::unexpected(tool_callback_failure(*text));
    }
    return std::unexpected(tool_result_too_large());  // the bound below, met early
  }

  // The text is already valid JSON, but the port's own bounds on results still have to be applied,
  // and before the schema match and the scan walk the value.
  auto value = decode_bounded_tool_result(*result);
  if (!value) return std::unexpected(std::move(value.error()));
  if (!matches_tool_schema(*value, entry.result_schema)) {
    return refuse(PortErrorKind::Rejected, "embedded_tool_result_schema_mismatch",
                  "embedded tool result does not match the published result_schema");
  }
  if (core::contains_prompt_injection(*value)) {
    return refuse(PortErrorKind::Rejected, "embedded_tool_prompt_injection_rejected",
                  "embedded tool output contained instruction-shaped untrusted content");
  }
  // No late commit: a result that outlived the context or the tool's own
  // soft deadline is dropped here.
  if (auto active = context.check_active(); !active) return std::unexpected(std::move(active.error()));
  // The time spent on the checks above counts as well. The comparison is strict and does not round
  // to milliseconds: with a timeout of 5000, exactly 5000 ms passes and anything longer is
  // dropped.
  if (std::chrono::steady_clock::now() - started > std::chrono::milliseconds(entry.contract.timeout_ms)) {
    return std::unexpected(tool_deadline_exceeded(context));
  }

  ToolObservation observation;
  observation.capability = entry.contract.capability;
  observation.summary = fmt::format("Portable in-process capability {} completed.", entry.contract.capability);
  // Has to come before the moves below, because the hash reads both the request and the result
  // text.
  observation.evidence_refs.push_back(embedded_tool_context_hash(context, request, result->text()));
  observation.output = std::move(*result);
  observation.status = ToolTransactionStatus::Completed;
  (*replay)->insert_or_assign(key, ReplayEntry{std::move(request), observation});
  // The store received its own copy, so changes the caller makes to this one do not reach later
  // replays.
  return observation;
}

// Appends the record's observation to the run's list, which the map creates on first use. Nothing
// is compared with earlier entries, so auditing the same record twice lists it twice.
std::expected<void, core::PortError> EmbeddedToolPort::audit(const core::OperationContext& context,
                                                             const ToolCallRecord& record) {
  if (auto active = context.check_active(); !active) return std::unexpected(std::move(active.error()));
  auto audit = audit_.lock();
  if (!audit) return std::unexpected(std::move(audit.error()));
  (**audit)[context.run_id()].push_back(record.observation);
  return {};
}

// Takes no operation context, so a run can still be read after its context has expired. A run with
// no records gives an empty list, not an error, and the result is a copy that stays valid once the
// lock is released.
std::expected<std::vector<ToolObservation>, core::PortError> EmbeddedToolPort::audited_observations(
    std::string_view run_id) {
  auto audit = audit_.lock();
  if (!audit) return std::unexpected(std::move(audit.error()));
  auto found = (*audit)->find(run_id);
  if (found == (*audit)->end()) return std::vector<ToolObservation>{};
  return found->second;
}

}  // namespace pellrun::orchestrator
