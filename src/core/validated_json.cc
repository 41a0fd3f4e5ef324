#include "core/validated_json.h"

#include "json/parser.h"
#include "json/text_reader.h"
#include "json/utf8.h"
#include "json/writer.h"

namespace pellrun::core {

// A value built in code may hold bytes that are not UTF-8; its text would not
// read back, so it is refused rather than stored as "validated".
constexpr std::string_view kNotUtf8 = "a string of the value is not valid UTF-8";

std::expected<ValidatedJson, PortError> encode_json(const json::Value& value) {
  if (!json::value_is_valid_utf8(value)) {
    return std::unexpected(PortError(PortErrorKind::Internal, "json_encode_failed", kNotUtf8));
  }
  ValidatedJson::Held held;
  held.text.reserve(json::kInitialWriteCapacity);
  json::write_compact(value, held.text, held.literal_doubles);
  return ValidatedJson(std::make_shared<const ValidatedJson::Held>(std::move(held)));
}

std::expected<ValidatedJson, PortError> encode_json_text(std::string compact_text) {
  // The handle promises well-formed text, so a writer's output is checked
  // once (strings' UTF-8 included); nesting is not limited here, as for
  // encode_json.
  json::TextReader reader(compact_text);
  if (!reader.skip_value() || !reader.finish()) {
    return std::unexpected(PortError::with_message(PortErrorKind::Internal, "json_encode_failed",
                                                   "record text is not well-formed JSON: " + reader.error().message()));
  }
  return ValidatedJson(std::make_shared<const ValidatedJson::Held>(ValidatedJson::Held{std::move(compact_text), {}}));
}

std::expected<ValidatedJson, PortError> parse_json_text(std::string text, json::DecimalText decimals) {
  auto parsed = json::parse(text, decimals);
  // The input is released whatever the outcome.
  std::string().swap(text);
  if (!parsed) return std::unexpected(PortError::with_message(PortErrorKind::InvalidInput, "invalid_json", parsed.error().message()));
  return encode_json(*parsed);
}

std::expected<json::Value, PortError> decode_validated_json(const ValidatedJson& json) {
  auto parsed = json::parse(json.text(), json.literal_doubles());
  if (!parsed) {
    return std::unexpected(
        PortError::with_message(PortErrorKind::Internal, "validated_json_decode_failed", parsed.error().message()));
  }
  return std::move(*parsed);
}

}  // namespace pellrun::core
