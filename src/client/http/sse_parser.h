// Incremental server-sent-events parser. Bytes go in as they arrive; out
// come events (the data lines of one event joined by line feeds) in arrival
// order, and failures as values. Lines end in LF, CR or CRLF, also across
// chunk boundaries. Comment lines and the event, id and retry fields are
// dropped; an event without any data line is not delivered. A line or an
// event's data above the size cap is an Overflow failure, reported as soon as
// the byte that crosses the cap arrives (never unbounded memory); the rest of
// that event is dropped. The events and failures are the same however the
// bytes are split into pieces.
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
  enum class Kind : std::uint8_t { Utf8, Parse, Transport, Overflow };
  Kind kind = Kind::Parse;
  std::string detail;
  // "UTF8 error: {}", "Parse error: {}", "Transport error: {}" or
  // "Overflow error: {}".
  std::string display() const;
  friend bool operator==(const SseError&, const SseError&) = default;
};

using SseItem = std::variant<SseEvent, SseError>;

class SseParser {
 public:
  explicit SseParser(std::size_t max_event_bytes = kMaxSseEventBytes) : max_event_bytes_(max_event_bytes) {}

  // Parses `bytes` and appends every completed event or failure to `out`.
  void feed(std::string_view bytes, std::vector<SseItem>& out);
  // The body ended. An event still open (data lines not closed by a blank
  // line, or a last line without its line end) is appended as it stands, so
  // the caller can tell a body cut inside an event from a whole one: what
  // finish appends is never a complete event. Further feeds start fresh.
  void finish(std::vector<SseItem>& out);

 private:
  void handle_line(std::string_view line, std::vector<SseItem>& out);
  void dispatch(std::vector<SseItem>& out);
  // Drops the event being built and every line of it still to come.
  void drop_event();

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
