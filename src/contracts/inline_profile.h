// The inline profile document a caller may pass as the solver's strategy
// profile: exactly `strategy_profile` (a strategy portfolio configuration)
// and `tool_dispatch` (the dispatch descriptor of core/tool_dispatch.h).
//
// The document is closed (a third member is "unknown field") and has a
// reader only. The descriptor is open (extra members are dropped) and reads
// any text in `schema_version` and `profile_hash`: whether those are "v1" and
// 64 hexadecimal digits is ToolDispatchDescriptorV1::validate(), which the
// caller runs after reading. The descriptor's value writer puts "mode",
// "profile_hash", "schema_version" (sorted); its mode texts are the ones
// core::tool_dispatch_mode_text gives.
#pragma once

#include <expected>
#include <string>

#include "contracts/strategy_portfolio_config.h"
#include "core/tool_dispatch.h"
#include "json/record.h"

namespace pellrun::core {
// The JSON spellings of the dispatch modes, for the reader's enumeration rule.
constexpr auto json_spellings(ToolDispatchMode) {
  using E = ToolDispatchMode;
  return json::spellings<E>({{E::BlueprintDirect, "blueprint_direct"},
                             {E::JsonArgumentMaterialization, "json_argument_materialization"},
                             {E::ModelToolCallCompat, "model_tool_call_compat"}});
}
}  // namespace pellrun::core

namespace pellrun::contracts {

// The member table of the dispatch descriptor (a record owned by core).
const json::RecordDesc& tool_dispatch_descriptor_record();

using ToolDispatchDescriptorCodec = json::TableCodec<core::ToolDispatchDescriptorV1, &tool_dispatch_descriptor_record>;

struct InlineCanonicalProfileDocument {
  StrategyPortfolioConfigV1 strategy_profile;
  core::ToolDispatchDescriptorV1 tool_dispatch;

  // Reads the document from a JSON value; the reader's message on error,
  // nothing partial.
  static std::expected<InlineCanonicalProfileDocument, json::ReadError> deserialize(const json::Value& value);

  static const json::RecordDesc& json_record();
  friend bool operator==(const InlineCanonicalProfileDocument&, const InlineCanonicalProfileDocument&) = default;
};

// The descriptor's reader and value writer; the mode's reader and writer.
std::expected<core::ToolDispatchDescriptorV1, json::ReadError> read_tool_dispatch_descriptor(const json::Value& value);
json::Value tool_dispatch_descriptor_to_value(const core::ToolDispatchDescriptorV1& descriptor);
std::expected<core::ToolDispatchMode, json::ReadError> read_tool_dispatch_mode(const json::Value& value);
json::Value tool_dispatch_mode_to_value(core::ToolDispatchMode mode);

}  // namespace pellrun::contracts

namespace pellrun::json {
template <>
struct Codec<core::ToolDispatchDescriptorV1> : contracts::ToolDispatchDescriptorCodec {};
}  // namespace pellrun::json
