// Incremental server-sent-events parser. Bytes go in as they arrive; out
// come events (the data lines of one event joined by line feeds) in arrival
// order, and failures as values. Lines end in LF, CR or CRLF, also across
// chunk boundaries. Comment lines and the event, id and retry fields are
// dropped; an event without any data line is not delivered; an unterminated
// event at the end of the body is dropped (as browsers do). A line or an
// event's data above the size cap is a parse failure, never unbounded memory.
// Not thread-safe: one parser belongs to one stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace pellrun::client {

// Generous cap on one event's data and on one line (32 MiB).
inline constexpr std::size_t kMaxSseEventBytes = std::size_t{32} << 20;

struct SseEvent {
  std::string data;
  friend bool operator==(const SseEvent&, const SseEvent&) = default;
};

struct SseError {
  enum class Kind : std::uint8_t { Utf8, Parse, Transport };
  Kind kind = Kind::Parse;
  std::string detail;
  // "UTF8 error: {}", "Parse error: {}" or "Transport error: {}".
  std::string display() const;
  friend bool operator==(const SseError&, const SseError&) = default;
};

using SseItem = std::variant<SseEvent, SseError>;

class SseParser {
 public:
  explicit SseParser(std::size_t max_event_bytes = kMaxSseEventBytes) : max_event_bytes_(max_event_bytes) {}

  // Parses `bytes` and appends every completed event or failure to `out`.
  void feed(std::string_view bytes, std::vector<SseItem>& out);
  // The body ended; drops an unterminated event. Further feeds start fresh.
  void finish(std::vector<SseItem>& out);

 private:
  void handle_line(std::string_view line, std::vector<SseItem>& out);
  void dispatch(std::vector<SseItem>& out);

  std::size_t max_event_bytes_;
  std::string line_;        // the unterminated line so far
  std::string data_;        // data of the event being built
  bool has_data_ = false;
  bool skip_lf_ = false;    // the previous chunk ended in CR
  bool at_start_ = true;    // a UTF-8 byte order mark may open the stream
  bool discarding_ = false; // the current event overflowed; drop it whole
  bool line_overflow_ = false;
};

}  // namespace pellrun::client
