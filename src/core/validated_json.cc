#include "core/validated_json.h"

#include "json/parser.h"
#include "json/writer.h"

namespace pellrun::core {

std::expected<ValidatedJson, PortError> encode_json(const json::Value& value) {
  // Writing a value cannot fail, so "json_encode_failed" has no path here.
  std::string text;
  text.reserve(json::kInitialWriteCapacity);
  json::write_compact(value, text);
  return ValidatedJson(std::make_shared<const std::string>(std::move(text)));
}

std::expected<ValidatedJson, PortError> encode_json_text(std::string compact_text) {
  return ValidatedJson(std::make_shared<const std::string>(std::move(compact_text)));
}

std::expected<ValidatedJson, PortError> parse_json_text(std::string text) {
  auto parsed = json::parse(text);
  // The input is released whatever the outcome.
  std::string().swap(text);
  if (!parsed) return std::unexpected(PortError::with_message(PortErrorKind::InvalidInput, "invalid_json", parsed.error().message()));
  return encode_json(*parsed);
}

std::expected<json::Value, PortError> decode_validated_json(const ValidatedJson& json) {
  auto parsed = json::parse(json.text());
  if (!parsed) {
    return std::unexpected(
        PortError::with_message(PortErrorKind::Internal, "validated_json_decode_failed", parsed.error().message()));
  }
  return std::move(*parsed);
}

}  // namespace pellrun::core
