// ValidatedJson: shared, immutable compact JSON text known to be well formed.
// Copies share one buffer (atomic reference count); the text never changes.
// Beside the text it keeps where the value's wide integers stand in it
// (json::WideIntegerAt), so a value read back has the integers it was made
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
#include "json/record.h"
#include "json/value.h"

namespace pellrun::core {

class ValidatedJson {
 public:
  std::string_view text() const noexcept { return held_->text; }
  std::size_t length() const noexcept { return held_->text.size(); }
  // The wide integers of the text, by offset (empty for most texts).
  std::span<const json::WideIntegerAt> wide_integers() const noexcept { return held_->wide_integers; }

  // The same text with the same wide integers.
  friend bool operator==(const ValidatedJson& a, const ValidatedJson& b) noexcept {
    return a.held_ == b.held_ || (a.held_->text == b.held_->text && a.held_->wide_integers == b.held_->wide_integers);
  }

 private:
  struct Held {
    std::string text;
    std::vector<json::WideIntegerAt> wide_integers;
  };
  explicit ValidatedJson(std::shared_ptr<const Held> held) noexcept : held_(std::move(held)) {}
  friend std::expected<ValidatedJson, PortError> encode_json(const json::Value& value);
  friend std::expected<ValidatedJson, PortError> encode_json_text(std::string compact_text);
  friend std::expected<ValidatedJson, PortError> parse_json_text(std::string text);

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
// "invalid_json" with the parser's message and position on failure.
std::expected<ValidatedJson, PortError> parse_json_text(std::string text);
// The value, its wide integers included. Internal
// "validated_json_decode_failed" when the text does not read back.
std::expected<json::Value, PortError> decode_validated_json(const ValidatedJson& json);

}  // namespace pellrun::core
