// The embedded tool contract catalogue: what a tool callback publishes,
// checked against the one reviewed profile (the v1 portable profile). Every
// tool must be an in-process, deterministic, idempotent, side-effect-free
// computation with bounded input, output and time; a catalogue holding
// anything else is refused whole before the first tool runs.
//
// The checked catalogue maps each capability (in ascending byte order) to
// the RuntimeToolContract the port hands out and the tool's result schema.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "contracts/embedded_tool_contract.h"
#include "core/port_error.h"
#include "core/validated_json.h"
#include "json/value.h"
#include "orchestrator/run/tool_call_records.h"
#include "orchestrator/tools/embedded_tool_callback.h"
#include "orchestrator/tools/poisonable_store.h"

namespace pellrun::orchestrator {

// The profile values a published contract must carry.
inline constexpr std::string_view kToolContractSchemaVersion = "v1";
inline constexpr std::string_view kToolIdPrefix = "portable_core.";
inline constexpr std::string_view kToolContractVersion = "1.0.0";  // the frozen ABI
inline constexpr std::size_t kMaxCapabilityBytes = 128;
inline constexpr std::string_view kToolSideEffectClass = "none";
inline constexpr std::string_view kToolTrustSource = "local_verified";
inline constexpr std::string_view kToolSafetyClass = "guarded";
inline constexpr std::string_view kToolDeadlineMode = "soft_no_late_commit";
// Longest time a tool may declare, in milliseconds.
inline constexpr std::uint64_t kMaxToolTimeoutMs = 30000;
inline constexpr std::size_t kMaxComplexityClassBytes = 64;
inline constexpr std::size_t kMaxHandlerBoundBytes = 256;
// The published conditions, exactly and in order. The port enforces them
// itself, so the contracts it hands out carry empty lists.
inline constexpr std::string_view kToolPreconditions[] = {"portable_core dependency doctor passes",
                                                          "arguments validate against args_schema"};
inline constexpr std::string_view kToolPostconditions[] = {"result is bounded JSON",
                                                           "result validates against result_schema"};
// The error codes a contract must list, in any order, each once.
inline constexpr std::string_view kToolErrorPolicy[] = {"invalid_arguments",  "input_too_large",
                                                        "execution_failed",   "resource_exhausted",
                                                        "result_too_large",   "invalid_result"};

// One checked tool: the contract handed out, and the published result
// schema for checking results.
struct EmbeddedToolCatalogueEntry {
  RuntimeToolContract contract;
  json::Value result_schema;
};

// Capability to entry, in ascending byte order of the capability.
using EmbeddedToolCatalogue = std::map<std::string, EmbeddedToolCatalogueEntry, std::less<>>;

// Checks decoded contracts in list order; the first failing check refuses
// the whole list. InvalidInput unless stated: an empty list is Unavailable
// "embedded_tool_contract_catalogue_empty"; then per contract
// embedded_tool_schema_version_unsupported, embedded_tool_capability_invalid,
// embedded_tool_id_invalid, embedded_tool_version_unsupported, the schema
// errors of validate_tool_schema (args_schema closed, then result_schema),
// embedded_tool_conditions_unsupported, embedded_tool_policy_unsupported,
// embedded_tool_error_policy_unsupported,
// embedded_tool_complexity_policy_unsupported,
// embedded_tool_deadline_policy_unsupported, Internal json_encode_failed,
// and IdempotencyConflict embedded_tool_id_duplicate or
// embedded_tool_capability_duplicate.
std::expected<EmbeddedToolCatalogue, core::PortError> check_embedded_tool_contracts(
    std::span<const contracts::PublishedEmbeddedToolContract> published);

// Reads the catalogue text (one strict JSON array of contracts) and checks
// it. Text that does not read as such an array gives InvalidInput
// "embedded_tool_contract_catalogue_malformed" (the reader's own message is
// dropped); otherwise the result of check_embedded_tool_contracts.
std::expected<EmbeddedToolCatalogue, core::PortError> build_embedded_tool_catalogue(
    const core::ValidatedJson& catalogue_text);

// The catalogue cache of one port: empty until the first successful check,
// then filled for good. Thread-safe; the check, including the callback's
// `contracts` call, runs under the cache's mutex, so concurrent first users
// check once and then share the result.
class EmbeddedToolCatalogueCache {
 public:
  // The lock's name in the poisoned error.
  static constexpr std::string_view kLockName = "embedded tool contract snapshot";

  EmbeddedToolCatalogueCache() : store_(kLockName) {}
  EmbeddedToolCatalogueCache(const EmbeddedToolCatalogueCache&) = delete;
  EmbeddedToolCatalogueCache& operator=(const EmbeddedToolCatalogueCache&) = delete;

  // The cached catalogue; or, while empty, one call of the callback's
  // `contracts` and build_embedded_tool_catalogue of its text, cached on
  // success. A failure caches nothing, so the next call asks again. An error
  // text from `contracts` gives Unavailable "embedded_tool_doctor_failed"
  // with classify_tool_error_message(text, "embedded tool doctor or contract
  // discovery failed"). An exception escaping `contracts` poisons the cache:
  // this and every later call give Internal "embedded_tool_lock_poisoned".
  std::expected<std::shared_ptr<const EmbeddedToolCatalogue>, core::PortError> validate_tool_catalogue(
      EmbeddedToolCallback& callback);

 private:
  PoisonableStore<std::shared_ptr<const EmbeddedToolCatalogue>> store_;  // null while empty
};

}  // namespace pellrun::orchestrator
