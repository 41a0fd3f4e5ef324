/*
 * Translates dispatch modes to and from fixed texts and checks the profile hash that ties a run's
 * descriptor to its call receipts. Both checks use the same 64-digit hexadecimal test but report
 * different error codes, so a caller can tell which record was bad. Nothing here compares the two
 * hashes with each other.
 */
#include "core/tool_dispatch.h"

#include "core/hex_hash.h"

namespace pellrun::core {

// Must stay the mirror of tool_dispatch_mode_from_text. A new mode left out of this switch would
// fall through and be written as "blueprint_direct", which then reads back as a different mode.
std::string_view tool_dispatch_mode_text(ToolDispatchMode mode) noexcept {
  switch (mode) {
    case ToolDispatchMode::BlueprintDirect: return "blueprint_direct";
    case ToolDispatchMode::JsonArgumentMaterialization: return "json_argument_materialization";
    case ToolDispatchMode::ModelToolCallCompat: return "model_tool_call_compat";
  }
  return "blueprint_direct";  // unreachable for a valid mode
}

std::optional<ToolDispatchMode> tool_dispatch_mode_from_text(std::string_view text) noexcept {
  if (text == "blueprint_direct") return ToolDispatchMode::BlueprintDirect;
  if (text == "json_argument_materialization") return ToolDispatchMode::JsonArgumentMaterialization;
  if (text == "model_tool_call_compat") return ToolDispatchMode::ModelToolCallCompat;
  return std::nullopt;
}

std::string_view tool_dispatch_mode_name(ToolDispatchMode mode) noexcept {
  switch (mode) {
    case ToolDispatchMode::BlueprintDirect: return "BlueprintDirect";
    case ToolDispatchMode::JsonArgumentMaterialization: return "JsonArgumentMaterialization";
    case ToolDispatchMode::ModelToolCallCompat: return "ModelToolCallCompat";
  }
  return "BlueprintDirect";  // unreachable for a valid mode
}

std::expected<void, PortError> ToolDispatchDescriptorV1::validate() const {
  if (schema_version != kToolDispatchDescriptorSchemaVersion) {
    return std::unexpected(
        PortError(PortErrorKind::InvalidInput, "unsupported_tool_dispatch_descriptor", schema_version));
  }
  // Reached only for a "v1" descriptor, so a wrong version hides a bad hash. Unlike the version
  // error, the message is fixed and does not repeat the rejected text.
  if (!is_hex_hash64(profile_hash)) {
    return std::unexpected(PortError(PortErrorKind::InvalidInput, "invalid_tool_dispatch_profile_hash",
                                     "dispatch mode requires the complete effective profile hash"));
  }
  return {};
}

std::expected<void, PortError> ToolDispatchReceipt::validate_profile_hash() const {
  if (!is_hex_hash64(profile_hash)) {
    return std::unexpected(PortError(PortErrorKind::InvalidInput, "invalid_tool_dispatch_receipt_profile_hash",
                                     "dispatch receipt requires a 64-character hexadecimal profile hash"));
  }
  return {};
}

}  // namespace pellrun::core
