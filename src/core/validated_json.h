// ValidatedJson: shared, immutable compact JSON text known to be well formed.
// Copies share one buffer (atomic reference count); the text never changes.
// Beside the text it keeps where the value's literal doubles stand in it
// (json::LiteralDoubleAt), so a value read back has the literals it was made
// from and not only their doubles.
#pragma once

#include <cstddef>
#include <expected>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/port_error.h"
#include "json/parser.h"
#include "json/record.h"
#include "json/value.h"

namespace pellrun::core {

class ValidatedJson {
 public:
  std::string_view text() const noexcept { return held_->text; }
  std::size_t length() const noexcept { return held_->text.size(); }
  // The literal doubles of the text, by offset (empty for most texts).
  std::span<const json::LiteralDoubleAt> literal_doubles() const noexcept { return held_->literal_doubles; }

  // The same text with the same literal doubles.
  friend bool operator==(const ValidatedJson& a, const ValidatedJson& b) noexcept {
    return a.held_ == b.held_ || (a.held_->text == b.held_->text && a.held_->literal_doubles == b.held_->literal_doubles);
  }

 private:
  struct Held {
    std::string text;
    std::vector<json::LiteralDoubleAt> literal_doubles;
  };
  explicit ValidatedJson(std::shared_ptr<const Held> held) noexcept : held_(std::move(held)) {}
  friend std::expected<ValidatedJson, PortError> encode_json(const json::Value& value);
  friend std::expected<ValidatedJson, PortError> encode_json_text(std::string compact_text);
  std::shared_ptr<const Held> held_;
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
// "invalid_json" with the parser's message and position on failure. Text a
// host wrote from its values (json.dumps) says so: its decimals are
// doubles, not literals (json::DecimalText).
std::expected<ValidatedJson, PortError> parse_json_text(std::string text,
                                                        json::DecimalText decimals = json::DecimalText::AsMeant);
// The value, its literal doubles included. Internal
// "validated_json_decode_failed" when the text does not read back.
std::expected<json::Value, PortError> decode_validated_json(const ValidatedJson& json);

}  // namespace pellrun::core
