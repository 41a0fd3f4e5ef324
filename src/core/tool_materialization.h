// Tool argument materialization: what a materializer is asked to produce for
// one tool invocation, what it hands back, and the two checks every
// materializer applies (to each request it serves and each result it
// returns). The checks are pure over borrowed records and report the first
// failing rule as a PortError.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "core/port_error.h"
#include "core/tool_dispatch.h"
#include "core/validated_json.h"

namespace pellrun::core {

// Upper bound of the argument JSON text, in bytes (inclusive).
inline constexpr std::size_t kMaxMaterializedArgumentBytes = 16384;
// Upper bound of the public reason, in bytes (inclusive); it is published.
inline constexpr std::size_t kMaxMaterializationReasonBytes = 1024;

enum class MaterializationReadiness : std::uint8_t { Ready, UnresolvedOptional, UnresolvedRequired };

// "Ready", "UnresolvedOptional" or "UnresolvedRequired".
std::string_view materialization_readiness_name(MaterializationReadiness readiness) noexcept;

// What a materializer is asked to do for one tool invocation.
struct ToolMaterializationRequest {
  std::string invocation_id;             // not blank
  std::string capability;                // not blank, no white space anywhere
  std::string plan_schema_hash;          // 64 hexadecimal digits
  std::string capability_schema_hash;    // 64 hexadecimal digits
  std::string capability_contract_hash;  // 64 hexadecimal digits
  ValidatedJson plan;                    // the materialization plan
  ToolDispatchMode mode = ToolDispatchMode::JsonArgumentMaterialization;
  bool required = false;  // whether the invocation cannot proceed unresolved
};
using ToolArgumentMaterializationRequest = ToolMaterializationRequest;

// What a materializer returns.
struct ToolArgumentMaterialization {
  MaterializationReadiness readiness = MaterializationReadiness::UnresolvedRequired;
  // Present exactly when readiness is Ready; must decode to a JSON object.
  std::optional<ValidatedJson> arguments;
  // Byte length of the argument text; at most kMaxMaterializedArgumentBytes.
  std::uint32_t argument_bytes = 0;
  // Public explanation of how the arguments were obtained, e.g.
  // "resolved_from_committed_blueprint_artifact".
  std::string reason;

  // A Ready result whose argument_bytes is the measured length of the text
  // (saturated at the largest 32-bit value, so it never wraps to a small one).
  static ToolArgumentMaterialization ready(ValidatedJson arguments, std::string reason);
};

// Checks a request in this order, all InvalidInput:
//   blank invocation_id          "materialization_invocation_missing"
//   capability blank or holding white space
//                                "materialization_capability_invalid"
//   plan_schema_hash             "materialization_plan_schema_hash_invalid"
//   capability_schema_hash       "materialization_capability_schema_hash_invalid"
//   capability_contract_hash     "materialization_capability_contract_hash_invalid"
// A hash fails unless it is exactly 64 hexadecimal digits (either case).
std::expected<void, PortError> validate_materialization_identity(const ToolMaterializationRequest& request);

// InvalidInput "materialized_arguments_too_large" "materialized arguments
// exceed the request bound": arguments longer than
// kMaxMaterializedArgumentBytes, whoever finds them so.
PortError materialized_arguments_too_large();

// Checks a result in this order:
//   reason over 1024 bytes        InvalidInput "materialization_reason_too_large"
//   arguments over 16384 bytes    InvalidInput "materialized_arguments_too_large"; both the
//                                 carried argument_bytes and the measured length of the
//                                 argument text are held to the bound, so a wrong count
//                                 cannot let oversized arguments through
//   not Ready, arguments present  InvalidInput "unresolved_materialization_has_arguments"
//   not Ready, no arguments       success
//   Ready, no arguments           InvalidInput "materialization_missing_arguments"
//   Ready, text does not decode   decode_validated_json's error (Internal
//                                 "validated_json_decode_failed")
//   Ready, not a JSON object      InvalidInput "materialization_arguments_not_object"
std::expected<void, PortError> validate_materialized_arguments(const ToolArgumentMaterialization& materialization);

}  // namespace pellrun::core
