/*
 * Checks both ends of argument materialization: the identity fields of a request before it is
 * served, and the result before its arguments are used. A result built by ready() has its byte
 * count measured for it, but it still has to pass validate_materialized_arguments, because ready()
 * enforces no bound and does not look at the JSON kind. Every check stops at its first failure, so
 * the order of the tests decides which error code a caller sees.
 */
#include "core/tool_materialization.h"

#include <fmt/format.h>

#include <limits>
#include <utility>

#include "core/hex_hash.h"
#include "core/text.h"

namespace pellrun::core {
namespace {

PortError invalid(std::string_view code, std::string_view message) {
  return PortError(PortErrorKind::InvalidInput, code, message);
}

bool contains_white_space(std::string_view text) {
  // A continuation byte never starts a well-formed character, so testing
  // every byte offset finds exactly the white-space characters.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (white_space_prefix_length(text.substr(i)) > 0) return true;
  }
  return false;
}

// The field name only fills the message; the code is what tells the three request hashes apart.
std::expected<void, PortError> check_hash(std::string_view hash, std::string_view field, std::string_view code) {
  if (is_hex_hash64(hash)) return {};
  return std::unexpected(invalid(code, fmt::format("{} must be a 64-character hexadecimal hash", field)));
}

}  // namespace

std::string_view materialization_readiness_name(MaterializationReadiness readiness) noexcept {
  switch (readiness) {
    case MaterializationReadiness::Ready: return "Ready";
    case MaterializationReadiness::UnresolvedOptional: return "UnresolvedOptional";
    case MaterializationReadiness::UnresolvedRequired: return "UnresolvedRequired";
  }
  return "UnresolvedRequired";  // unreachable for a valid readiness
}

ToolArgumentMaterialization ToolArgumentMaterialization::ready(ValidatedJson arguments, std::string reason) {
  constexpr std::size_t kMaxCount = std::numeric_limits<std::uint32_t>::max();
  // Measured before the text is moved into the result below; afterwards the parameter can no
  // longer be relied on for its length.
  const std::size_t length = arguments.length();
  ToolArgumentMaterialization result;
  result.readiness = MaterializationReadiness::Ready;
  // Clamping keeps an oversized text looking oversized: a length of 4294967296 would wrap to 0 in
  // 32 bits and pass the count check, while the clamped 4294967295 fails it.
  result.argument_bytes = static_cast<std::uint32_t>(length < kMaxCount ? length : kMaxCount);
  result.arguments = std::move(arguments);
  result.reason = std::move(reason);
  return result;
}

std::expected<void, PortError> validate_materialization_identity(const ToolMaterializationRequest& request) {
  if (is_blank(request.invocation_id)) {
    return std::unexpected(
        invalid("materialization_invocation_missing", "materialization invocation identity is required"));
  }
  // The blank test is still needed beside the white-space scan, since an empty capability holds no
  // white space and would pass the scan alone.
  if (is_blank(request.capability) || contains_white_space(request.capability)) {
    return std::unexpected(
        invalid("materialization_capability_invalid", "materialization capability must be a non-whitespace name"));
  }
  if (auto ok = check_hash(request.plan_schema_hash, "plan_schema_hash", "materialization_plan_schema_hash_invalid");
      !ok) {
    return ok;
  }
  if (auto ok = check_hash(request.capability_schema_hash, "capability_schema_hash",
                           "materialization_capability_schema_hash_invalid");
      !ok) {
    return ok;
  }
  return check_hash(request.capability_contract_hash, "capability_contract_hash",
                    "materialization_capability_contract_hash_invalid");
}

PortError materialized_arguments_too_large() {
  return invalid("materialized_arguments_too_large", "materialized arguments exceed the request bound");
}

std::expected<void, PortError> validate_materialized_arguments(const ToolArgumentMaterialization& materialization) {
  if (materialization.reason.size() > kMaxMaterializationReasonBytes) {
    return std::unexpected(
        invalid("materialization_reason_too_large", "materialization reason exceeds the public bound"));
  }
  // The carried count alone is not trusted: the text itself is measured too.
  const bool count_too_large = materialization.argument_bytes > kMaxMaterializedArgumentBytes;
  // The optional is tested first, so an absent text counts as not too large. Both bounds are
  // inclusive: 16384 bytes pass and 16385 fail.
  const bool text_too_large =
      materialization.arguments && materialization.arguments->length() > kMaxMaterializedArgumentBytes;
  if (count_too_large || text_too_large) return std::unexpected(materialized_arguments_too_large());

  const bool is_ready = materialization.readiness == MaterializationReadiness::Ready;
  // The size checks above also cover unresolved results, so one with a huge argument_bytes is
  // refused even though it carries no text.
  if (!is_ready) {
    if (materialization.arguments) {
      return std::unexpected(invalid("unresolved_materialization_has_arguments",
                                     "unresolved materialization cannot carry executable arguments"));
    }
    return {};
  }
  if (!materialization.arguments) {
    return std::unexpected(
        invalid("materialization_missing_arguments", "ready materialization has no argument object"));
  }
  // Decoding comes last because it is the costly step; by now the text is known to be present and
  // within the bound. The decoded value serves only the object test and is then dropped.
  std::expected<json::Value, PortError> decoded = decode_validated_json(*materialization.arguments);
  if (!decoded) return std::unexpected(std::move(decoded.error()));
  if (!decoded->is_object()) {
    return std::unexpected(invalid("materialization_arguments_not_object", "tool arguments must be a JSON object"));
  }
  return {};
}

}  // namespace pellrun::core
