/*
 * Decides whether a published list of tool contracts fits one fixed profile and turns it into a
 * map keyed by capability. The cache takes its lock and returns the stored map if there is one;
 * otherwise it asks the callback for text, which is decoded, checked contract by contract and
 * stored as a shared constant object. The first failure ends the work and drops the partly built
 * map, so callers see a full catalogue or an error. The shared pointer lets them go on reading the
 * map after the lock is released.
 */
#include "orchestrator/tools/embedded_tool_catalogue.h"

#include <cxxabi.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <utility>
#include <vector>

#include "core/text.h"
#include "orchestrator/tools/bounded_tool_json.h"
#include "orchestrator/tools/tool_error_classification.h"
#include "orchestrator/tools/tool_schema.h"

namespace pellrun::orchestrator {
namespace {

using core::PortError;
using core::PortErrorKind;

constexpr std::string_view kDiscoveryFailedMessage = "embedded tool doctor or contract discovery failed";

std::unexpected<PortError> refuse(PortErrorKind kind, std::string_view code, std::string_view message) {
  return std::unexpected(PortError(kind, code, message));
}

// Spelled out as ASCII ranges so that the answer does not depend on the locale. Spaces, slashes
// and bytes outside ASCII are refused.
bool is_capability_byte(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
         c == ':' || c == '-';
}

// The test for empty text is needed because all_of is true for an empty range. The accepted length
// is 1 to 128 bytes.
bool is_valid_capability(std::string_view capability) {
  return !capability.empty() && capability.size() <= kMaxCapabilityBytes &&
         std::all_of(capability.begin(), capability.end(), is_capability_byte);
}

// The four-iterator form of std::equal also compares lengths, so a missing, extra or reordered
// entry is a mismatch.
template <std::size_t N>
bool equals_list(const std::vector<std::string>& given, const std::string_view (&expected)[N]) {
  return std::equal(given.begin(), given.end(), std::begin(expected), std::end(expected));
}

// Compares without regard to order. Equal sizes plus finding each of the six distinct expected
// codes rules out extras and repeats: a list with "invalid_result" twice and no "execution_failed"
// has six entries but fails the search.
bool has_error_policy(const std::vector<std::string>& codes) {
  constexpr std::size_t kCodes = std::size(kToolErrorPolicy);
  if (codes.size() != kCodes) return false;
  return std::all_of(std::begin(kToolErrorPolicy), std::end(kToolErrorPolicy), [&codes](std::string_view code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
  });
}

bool is_bounded_label(std::string_view text, std::size_t max_bytes) {
  return !core::is_blank(text) && text.size() <= max_bytes;
}

// The two labels may hold any text that is not blank and fits its length limit. The four numbers
// must equal the runtime's limits exactly, so a contract promising a smaller limit is refused as
// well.
bool has_runtime_complexity(const contracts::PublishedComplexityPolicy& policy) {
  return is_bounded_label(policy.class_, kMaxComplexityClassBytes) &&
         is_bounded_label(policy.handler_bound, kMaxHandlerBoundBytes) &&
         policy.max_input_bytes == kMaxToolInputBytes && policy.max_json_depth == kMaxToolJsonDepth &&
         policy.max_json_nodes == kMaxToolJsonNodes && policy.max_output_bytes == kMaxToolOutputBytes;
}

// The timeout must lie in 1 to 30000 and the soft deadline must repeat it: a timeout of 5000 with
// a soft deadline of 4000 is refused. The port measures a call against timeout_ms, so the two
// fields may not disagree.
bool has_soft_deadline(const contracts::PublishedEmbeddedToolContract& contract) {
  const contracts::PublishedDeadlinePolicy& deadline = contract.deadline_policy;
  return contract.timeout_ms >= 1 && contract.timeout_ms <= kMaxToolTimeoutMs && deadline.mode == kToolDeadlineMode &&
         deadline.soft_deadline_ms == contract.timeout_ms && !deadline.hard_kill;
}

// Checks one contract against the profile and builds its entry.
std::expected<EmbeddedToolCatalogueEntry, PortError> check_contract(const contracts::PublishedEmbeddedToolContract& c) {
  if (c.schema_version != kToolContractSchemaVersion) {
    return refuse(PortErrorKind::InvalidInput, "embedded_tool_schema_version_unsupported",
                  "embedded tool contract schema_version must be v1");
  }
  if (!is_valid_capability(c.capability)) {
    return refuse(PortErrorKind::InvalidInput, "embedded_tool_capability_invalid",
                  "embedded tool capability is invalid");
  }
  // Capability "algebra.solve" requires tool_id "portable_core.algebra.solve". With a fixed
  // prefix, two different capabilities cannot share an id, and the duplicate check further down
  // relies on that.
  if (c.tool_id != std::string(kToolIdPrefix) + c.capability) {
    return refuse(PortErrorKind::InvalidInput, "embedded_tool_id_invalid",
                  "embedded tool_id must bind portable_core to the exact capability");
  }
  if (c.version != kToolContractVersion) {
    return refuse(PortErrorKind::InvalidInput, "embedded_tool_version_unsupported",
                  "embedded tool contract version must be the frozen 1.0.0 ABI");
  }
  // The true flag asks for a closed schema, which is demanded of the arguments but not of the
  // result.
  if (auto checked = validate_tool_schema(c.args_schema, "args_schema", true); !checked) {
    return std::unexpected(std::move(checked.error()));
  }
  if (auto checked = validate_tool_schema(c.result_schema, "result_schema", false); !checked) {
    return std::unexpected(std::move(checked.error()));
  }
  if (!equals_list(c.preconditions, kToolPreconditions) || !equals_list(c.postconditions, kToolPostconditions)) {
    return refuse(PortErrorKind::InvalidInput, "embedded_tool_conditions_unsupported",
                  "embedded tool conditions do not match the reviewed v1 ABI");
  }
  if (!c.deterministic || !c.idempotent || c.side_effect_class != kToolSideEffectClass ||
      c.trust_source != kToolTrustSource || c.safety_class != kToolSafetyClass) {
    return refuse(PortErrorKind::InvalidInput, "embedded_tool_policy_unsupported",
                  "embedded tool execution policy is outside the portable profile");
  }
  if (!has_error_policy(c.error_codes)) {
    return refuse(PortErrorKind::InvalidInput, "embedded_tool_error_policy_unsupported",
                  "embedded tool error policy does not match the reviewed v1 ABI");
  }
  if (!has_runtime_complexity(c.complexity_policy)) {
    return refuse(PortErrorKind::InvalidInput, "embedded_tool_complexity_policy_unsupported",
                  "embedded tool complexity policy is outside the runtime's bounds");
  }
  if (!has_soft_deadline(c)) {
    return refuse(PortErrorKind::InvalidInput, "embedded_tool_deadline_policy_unsupported",
                  "embedded tool callback must use a bounded soft no-late-commit deadline");
  }
  // The argument schema is kept as encoded text because it travels inside the contract handed out.
  // The result schema stays a decoded value, ready for matching results.
  auto args_schema = core::encode_json(c.args_schema);
  if (!args_schema) return std::unexpected(std::move(args_schema.error()));
  // The port compares the contract in each execution request with this one, so a change to what is
  // filled in here also changes what requests must carry.
  return EmbeddedToolCatalogueEntry{
      .contract = RuntimeToolContract{.tool_id = c.tool_id,
                                      .capability = c.capability,
                                      .version = c.version,
                                      .preconditions = {},
                                      .postconditions = {},
                                      .args_schema = std::move(*args_schema),
                                      .timeout_ms = c.timeout_ms,
                                      .idempotent = c.idempotent},
      .result_schema = c.result_schema,
  };
}

}  // namespace

std::expected<EmbeddedToolCatalogue, core::PortError> check_embedded_tool_contracts(
    std::span<const contracts::PublishedEmbeddedToolContract> published) {
  // Without this test an empty list would pass the loop untouched and count as a valid, empty
  // catalogue.
  if (published.empty()) {
    return refuse(PortErrorKind::Unavailable, "embedded_tool_contract_catalogue_empty",
                  "embedded tool contract catalogue is empty");
  }
  EmbeddedToolCatalogue catalogue;
  std::set<std::string, std::less<>> seen_tool_ids;
  for (const contracts::PublishedEmbeddedToolContract& contract : published) {
    auto entry = check_contract(contract);
    if (!entry) return std::unexpected(std::move(entry.error()));
    // Runs after the contract's own checks, so a second copy of a tool that also has a wrong
    // version reports the version error, not the duplicate.
    if (!seen_tool_ids.insert(contract.tool_id).second) {
      return refuse(PortErrorKind::IdempotencyConflict, "embedded_tool_id_duplicate",
                    "embedded tool catalogue contains a duplicate tool_id");
    }
    // The tool id binds the capability, so a repeated capability has already
    // been refused as a repeated tool id; the check stays as the map's rule.
    if (!catalogue.emplace(contract.capability, std::move(*entry)).second) {
      return refuse(PortErrorKind::IdempotencyConflict, "embedded_tool_capability_duplicate",
                    "embedded tool catalogue contains a duplicate capability");
    }
  }
  return catalogue;
}

std::expected<EmbeddedToolCatalogue, core::PortError> build_embedded_tool_catalogue(
    const core::ValidatedJson& catalogue_text) {
  auto published = contracts::decode_validated_catalogue(catalogue_text);
  if (!published) {
    return refuse(PortErrorKind::InvalidInput, "embedded_tool_contract_catalogue_malformed",
                  "embedded tool contracts() must return a strict v1 contract array");
  }
  return check_embedded_tool_contracts(*published);
}

std::expected<std::shared_ptr<const EmbeddedToolCatalogue>, core::PortError>
EmbeddedToolCatalogueCache::validate_tool_catalogue(EmbeddedToolCallback& callback) {
  auto guard = store_.lock();
  if (!guard) return std::unexpected(std::move(guard.error()));
  // A reference into the locked store, so the assignment near the end fills the cache itself and
  // not a local copy.
  std::shared_ptr<const EmbeddedToolCatalogue>& cached = **guard;
  if (cached != nullptr) return cached;

  // Declared outside the try block so that it can be read after it. The empty error is a
  // placeholder, overwritten whenever the function gets past the block.
  std::expected<core::ValidatedJson, std::string> text = std::unexpected(std::string());
  // The forced-unwind handler has to come before the catch-all. With glibc, thread cancellation
  // unwinds the stack this way, and a catch-all that swallowed it would abort the process.
  try {
    text = callback.contracts();
  } catch (const abi::__forced_unwind&) {
    throw;  // the host ending this thread: never stopped
  } catch (...) {
    // The callback broke its no-throw contract while the cache was held.
    guard->poison();
    return std::unexpected(tool_lock_poisoned(kLockName));
  }
  if (!text) {
    return std::unexpected(PortError::with_message(PortErrorKind::Unavailable, "embedded_tool_doctor_failed",
                                                   classify_tool_error_message(text.error(), kDiscoveryFailedMessage)));
  }
  auto catalogue = build_embedded_tool_catalogue(*text);
  if (!catalogue) return std::unexpected(std::move(catalogue.error()));
  // Assigned last, once decoding and checking have both succeeded; an earlier return leaves the
  // pointer null.
  cached = std::make_shared<const EmbeddedToolCatalogue>(std::move(*catalogue));
  return cached;
}

}  // namespace pellrun::orchestrator
