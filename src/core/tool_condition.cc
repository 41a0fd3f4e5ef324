#include "core/tool_condition.h"

#include "core/text.h"
#include "json/parser.h"

namespace pellrun::core {
namespace {

constexpr std::string_view kExistsSuffix = " exists";
constexpr std::string_view kEqualsSeparator = " equals ";

// The value the dotted path selects from `root`, or nullptr when a segment
// names an absent member or meets a value that is not an object.
const json::Value* resolve_path(const json::Value& root, std::string_view path) {
  if (path.empty()) return nullptr;
  const json::Value* current = &root;
  while (true) {
    const std::size_t dot = path.find('.');
    const std::string_view segment = path.substr(0, dot);
    const json::Object* object = current->if_object();
    if (object == nullptr) return nullptr;
    current = object->find(segment);
    if (current == nullptr) return nullptr;
    if (dot == std::string_view::npos) return current;
    path.remove_prefix(dot + 1);
  }
}

}  // namespace

std::expected<bool, PortError> evaluate_tool_condition(std::string_view condition, std::string_view prefix,
                                                       const json::Value& root) {
  const std::string_view trimmed = trim_white_space(condition);
  if (!trimmed.starts_with(prefix)) {
    return std::unexpected(PortError(PortErrorKind::InvalidInput, "unsupported_tool_condition", trimmed));
  }
  const std::string_view body = trimmed.substr(prefix.size());

  // The exists form is tried first, so a text ending in " exists" is an
  // exists test even when it also holds " equals ".
  if (body.ends_with(kExistsSuffix)) {
    const std::string_view path = trim_white_space(body.substr(0, body.size() - kExistsSuffix.size()));
    return resolve_path(root, path) != nullptr;
  }

  const std::size_t separator = body.find(kEqualsSeparator);
  if (separator == std::string_view::npos) {
    return std::unexpected(PortError(PortErrorKind::InvalidInput, "unsupported_tool_condition", trimmed));
  }
  const std::string_view literal_text = trim_white_space(body.substr(separator + kEqualsSeparator.size()));
  std::expected<json::Value, json::ParseError> literal = json::parse(literal_text);
  if (!literal) {
    return std::unexpected(PortError(PortErrorKind::InvalidInput, "invalid_tool_condition_json", trimmed));
  }

  const std::string_view path = trim_white_space(body.substr(0, separator));
  const json::Value* resolved = resolve_path(root, path);
  return resolved != nullptr && *resolved == *literal;
}

}  // namespace pellrun::core
