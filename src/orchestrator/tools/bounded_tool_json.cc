/*
 * Decodes tool arguments and results under fixed limits. Both entry points share one decoder,
 * which compares the text length with a limit, parses, and then walks the value. They differ in
 * the byte limit and in the error for an overlong text; structural errors are the same for both,
 * so a result nested too deeply also reports the "input" code.
 */
#include "orchestrator/tools/bounded_tool_json.h"

#include <utility>
#include <vector>

namespace pellrun::orchestrator {
namespace {

// Shared by the result decoder and tool_result_too_large, so both report an oversized result
// identically.
constexpr std::string_view kResultTooLargeCode = "embedded_tool_result_too_large";
constexpr std::string_view kResultTooLargeMessage = "embedded tool result exceeds the byte limit";

core::PortError too_complex() {
  return core::PortError(core::PortErrorKind::Rejected, "embedded_tool_input_too_complex",
                         "embedded tool input exceeds the structural complexity limit");
}

}  // namespace

std::expected<void, core::PortError> check_embedded_tool_input(const json::Value& value) {
  // The explicit stack keeps nested input from using up the call stack. Its pointers refer into
  // `value`, which stays unchanged during the walk.
  std::vector<std::pair<const json::Value*, std::size_t>> stack{{&value, 0}};
  std::size_t nodes = 0;
  while (!stack.empty()) {
    const auto [node, depth] = stack.back();
    stack.pop_back();
    ++nodes;
    // Both limits are inclusive: node 4096 passes and node 4097 fails. Eleven nested arrays pass,
    // the innermost being at depth 10; a twelfth fails at depth 11. This test precedes the string
    // test, so it decides when a node breaks both.
    if (nodes > kMaxToolJsonNodes || depth > kMaxToolJsonDepth) return std::unexpected(too_complex());
    if (const std::string* text = node->if_string(); text != nullptr && text->size() > kMaxToolStringBytes) {
      return std::unexpected(core::PortError(core::PortErrorKind::Rejected, "embedded_tool_string_too_large",
                                             "embedded tool input string exceeds the byte limit"));
    }
    // Children are pushed in reverse so that they are visited in order.
    if (const json::Array* items = node->if_array()) {
      for (auto it = items->rbegin(); it != items->rend(); ++it) stack.emplace_back(&*it, depth + 1);
    } else if (const json::Object* members = node->if_object()) {
      // Only the member values are gathered, which keeps names out of the node count.
      std::vector<const json::Value*> values;
      values.reserve(members->size());
      for (const json::Member& member : *members) values.push_back(&member.value);
      for (auto it = values.rbegin(); it != values.rend(); ++it) stack.emplace_back(*it, depth + 1);
    }
  }
  return {};
}

std::expected<json::Value, core::PortError> decode_bounded_json(const core::ValidatedJson& text,
                                                                std::size_t byte_limit, std::string_view code,
                                                                std::string_view message) {
  if (text.length() > byte_limit) {
    return std::unexpected(core::PortError(core::PortErrorKind::Rejected, code, message));
  }
  auto value = core::decode_validated_json(text);
  if (!value) return std::unexpected(std::move(value.error()));
  auto bounded = check_embedded_tool_input(*value);
  if (!bounded) return std::unexpected(std::move(bounded.error()));
  return std::move(*value);
}

std::expected<json::Value, core::PortError> decode_bounded_tool_arguments(const core::ValidatedJson& arguments) {
  return decode_bounded_json(arguments, kMaxToolInputBytes, "embedded_tool_input_too_large",
                             "embedded tool input exceeds the byte limit");
}

core::PortError tool_result_too_large() {
  return core::PortError(core::PortErrorKind::Rejected, kResultTooLargeCode, kResultTooLargeMessage);
}

std::expected<json::Value, core::PortError> decode_bounded_tool_result(const core::ValidatedJson& result) {
  return decode_bounded_json(result, kMaxToolOutputBytes, kResultTooLargeCode, kResultTooLargeMessage);
}

}  // namespace pellrun::orchestrator
