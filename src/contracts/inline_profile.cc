/*
 * Connects the inline profile document and its dispatch descriptor to the JSON layer. The
 * document's table nests the descriptor, whose struct belongs to core and so gets its table from a
 * free function, bound through the Codec specialisation in the header. The remaining functions are
 * thin typed entries to json::read and json::to_value, and a reading error passes through
 * unchanged.
 */
#include "contracts/inline_profile.h"

namespace pellrun::contracts {

// Open: members other than the three are skipped without inspection.
const json::RecordDesc& tool_dispatch_descriptor_record() {
  using R = core::ToolDispatchDescriptorV1;
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("ToolDispatchDescriptorV1", json::Open, {
        json::field<&R::schema_version>("schema_version"),
        json::field<&R::mode>("mode"),
        json::field<&R::profile_hash>("profile_hash"),
    });
  });
  return desc;
}

// Closed outside, open inside: an extra member beside "tool_dispatch" is refused, while one inside
// it is dropped.
const json::RecordDesc& InlineCanonicalProfileDocument::json_record() {
  using R = InlineCanonicalProfileDocument;
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("InlineCanonicalProfileDocument", json::Closed, {
        json::field<&R::strategy_profile>("strategy_profile"),
        json::field<&R::tool_dispatch>("tool_dispatch"),
    });
  });
  return desc;
}

std::expected<InlineCanonicalProfileDocument, json::ReadError> InlineCanonicalProfileDocument::deserialize(
    const json::Value& value) {
  return json::read<InlineCanonicalProfileDocument>(value);
}

std::expected<core::ToolDispatchDescriptorV1, json::ReadError> read_tool_dispatch_descriptor(const json::Value& value) {
  return json::read<core::ToolDispatchDescriptorV1>(value);
}

json::Value tool_dispatch_descriptor_to_value(const core::ToolDispatchDescriptorV1& descriptor) {
  return json::to_value(descriptor);
}

// Reads a bare mode value, using the spellings declared beside the enumeration in core's
// namespace.
std::expected<core::ToolDispatchMode, json::ReadError> read_tool_dispatch_mode(const json::Value& value) {
  return json::read<core::ToolDispatchMode>(value);
}

json::Value tool_dispatch_mode_to_value(core::ToolDispatchMode mode) { return json::to_value(mode); }

}  // namespace pellrun::contracts
