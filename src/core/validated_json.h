// ValidatedJson: shared, immutable compact JSON text known to be well formed.
// Copies share one buffer (atomic reference count); the text never changes.
#pragma once

#include <cstddef>
#include <expected>
#include <memory>
#include <string>
#include <string_view>

#include "core/port_error.h"
#include "json/record.h"
#include "json/value.h"

namespace pellrun::core {

class ValidatedJson {
 public:
  std::string_view text() const noexcept { return *text_; }
  std::size_t length() const noexcept { return text_->size(); }

  friend bool operator==(const ValidatedJson& a, const ValidatedJson& b) noexcept {
    return a.text_ == b.text_ || *a.text_ == *b.text_;
  }

 private:
  explicit ValidatedJson(std::shared_ptr<const std::string> text) noexcept : text_(std::move(text)) {}
  friend std::expected<ValidatedJson, PortError> encode_json(const json::Value& value);
  friend std::expected<ValidatedJson, PortError> encode_json_text(std::string compact_text);
  friend std::expected<ValidatedJson, PortError> parse_json_text(std::string text);

  std::shared_ptr<const std::string> text_;
};

// The value's compact text. Internal "json_encode_failed" on a writer error.
std::expected<ValidatedJson, PortError> encode_json(const json::Value& value);
// Record form: takes the compact output of a record's text writer; text that
// is not one well-formed JSON value is refused with "json_encode_failed".
std::expected<ValidatedJson, PortError> encode_json_text(std::string compact_text);
// Record form for any record with a member table: its text-writer output
// (members in declaration order).
template <class T>
std::expected<ValidatedJson, PortError> encode_json_record(const T& record) {
  return encode_json_text(json::to_text(record));
}
// Parses outside text and stores its canonical re-encoding; InvalidInput
// "invalid_json" with the parser's message and position on failure.
std::expected<ValidatedJson, PortError> parse_json_text(std::string text);
// Internal "validated_json_decode_failed" when the text does not read back.
std::expected<json::Value, PortError> decode_validated_json(const ValidatedJson& json);

}  // namespace pellrun::core
