// How tool calls are dispatched: the dispatch descriptor that pins the
// complete effective profile of a run, and the receipt of a dispatched call
// that must carry that profile's hash. The checks are pure, change nothing
// and report the first failure as a PortError of kind InvalidInput.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "core/port_error.h"

namespace pellrun::core {

enum class ToolDispatchMode : std::uint8_t { BlueprintDirect, JsonArgumentMaterialization, ModelToolCallCompat };

// JSON spelling: "blueprint_direct", "json_argument_materialization" or
// "model_tool_call_compat".
std::string_view tool_dispatch_mode_text(ToolDispatchMode mode) noexcept;
// The mode of an exact JSON spelling; nullopt for any other text.
std::optional<ToolDispatchMode> tool_dispatch_mode_from_text(std::string_view text) noexcept;
// Name in messages: "BlueprintDirect", "JsonArgumentMaterialization" or
// "ModelToolCallCompat".
std::string_view tool_dispatch_mode_name(ToolDispatchMode mode) noexcept;

// The only schema version a dispatch descriptor may carry.
inline constexpr std::string_view kToolDispatchDescriptorSchemaVersion = "v1";

// Selects the dispatch mode of a run and pins the hash of the complete
// effective profile it applies to.
struct ToolDispatchDescriptorV1 {
  std::string schema_version;  // exactly "v1"
  ToolDispatchMode mode = ToolDispatchMode::BlueprintDirect;
  std::string profile_hash;  // 64 hexadecimal digits, either case

  // In this order: a schema version other than exactly "v1" gives
  // "unsupported_tool_dispatch_descriptor" with that version text as the
  // message; a profile hash that is not 64 hexadecimal digits gives
  // "invalid_tool_dispatch_profile_hash".
  std::expected<void, PortError> validate() const;

  friend bool operator==(const ToolDispatchDescriptorV1&, const ToolDispatchDescriptorV1&) = default;
};

// The record of a dispatched tool call. Only its profile hash is checked
// here; the rest of the receipt belongs to the tool transaction.
struct ToolDispatchReceipt {
  std::string profile_hash;

  // "invalid_tool_dispatch_receipt_profile_hash" when the profile hash is not
  // 64 hexadecimal digits (either case).
  std::expected<void, PortError> validate_profile_hash() const;

  friend bool operator==(const ToolDispatchReceipt&, const ToolDispatchReceipt&) = default;
};

}  // namespace pellrun::core
