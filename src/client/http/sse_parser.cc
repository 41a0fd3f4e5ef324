/*
 * Turns a byte stream into events in three steps: feed cuts the chunks into lines, handle_line
 * adds data lines to the open event, and dispatch delivers it at a blank line. Unfinished lines
 * and events stay in members between calls, so a chunk may end anywhere. After an overflow or
 * invalid UTF-8, lines are skipped until a blank line closes the event.
 */
#include "client/http/sse_parser.h"

#include <fmt/format.h>

#include "client/utf8_text.h"

namespace pellrun::client {

std::string SseError::display() const {
  switch (kind) {
    case Kind::Utf8: return fmt::format("UTF8 error: {}", detail);
    case Kind::Parse: return fmt::format("Parse error: {}", detail);
    case Kind::Transport: return fmt::format("Transport error: {}", detail);
    case Kind::Overflow: return fmt::format("Overflow error: {}", detail);
  }
  return detail;
}

void SseParser::feed(std::string_view bytes, std::vector<SseItem>& out) {
  std::size_t i = 0;
  // The CR that ended the last chunk already completed its line. Its LF must be swallowed, or it
  // would count as a blank line and dispatch the event early. An empty chunk leaves the flag set.
  if (skip_lf_ && !bytes.empty()) {
    if (bytes.front() == '\n') i = 1;
    skip_lf_ = false;
  }
  while (i < bytes.size()) {
    // Find the next line end in the rest of the chunk.
    std::size_t end = i;
    while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r') ++end;
    const std::string_view piece = bytes.substr(i, end - i);
    if (!line_overflow_) {
      if (line_.size() + piece.size() > max_event_bytes_) {
        // Reported now, not when (or whether) the line ends; the line and
        // the rest of its event are dropped.
        line_overflow_ = true;
        // handle_line never sees this line, so the chance of a byte order mark has to be ended
        // here.
        at_start_ = false;
        line_.clear();
        line_.shrink_to_fit();
        drop_event();
        out.push_back(SseError{SseError::Kind::Overflow,
                               fmt::format("line exceeds the limit of {} bytes", max_event_bytes_)});
      } else {
        line_.append(piece);
      }
    }
    if (end == bytes.size()) break;  // the line continues in the next chunk
    // A complete line.
    if (bytes[end] == '\r') {
      if (end + 1 < bytes.size()) {
        if (bytes[end + 1] == '\n') ++end;
      } else {
        skip_lf_ = true;
      }
    }
    i = end + 1;
    // An overlong line left line_ empty. Passing it on would look like a blank line and end the
    // discarding too soon.
    if (line_overflow_) {
      line_overflow_ = false;
      continue;
    }
    handle_line(line_, out);
    line_.clear();
  }
}

void SseParser::drop_event() {
  discarding_ = true;
  data_.clear();
  data_.shrink_to_fit();
  has_data_ = false;
}

void SseParser::handle_line(std::string_view line, std::vector<SseItem>& out) {
  if (at_start_) {
    at_start_ = false;
    if (line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
  }
  if (line.empty()) {
    dispatch(out);
    return;
  }
  if (discarding_) return;
  if (line.front() == ':') return;  // comment
  std::string_view field = line;
  std::string_view value;
  if (const auto colon = line.find(':'); colon != std::string_view::npos) {
    field = line.substr(0, colon);
    value = line.substr(colon + 1);
    // Just one space is removed: "data:  x" keeps the second. A bare "data" has an empty value and
    // still counts as a data line.
    if (!value.empty() && value.front() == ' ') value.remove_prefix(1);
  }
  if (field != "data") return;  // event, id, retry and unknown fields are not used
  // Checked on the whole line, so a character split between two chunks is not an error.
  if (const std::size_t bad = valid_utf8_prefix_length(value); bad != value.size()) {
    out.push_back(SseError{SseError::Kind::Utf8, fmt::format("invalid utf-8 sequence at byte {} of a data line", bad)});
    drop_event();
    return;
  }
  // The extra byte is the joining line feed: with a cap of 10, 6 bytes held and 4 new ones make 11
  // and overflow.
  const std::size_t added = value.size() + (has_data_ ? 1 : 0);
  if (data_.size() + added > max_event_bytes_) {
    drop_event();
    out.push_back(SseError{SseError::Kind::Overflow,
                           fmt::format("event data exceeds the limit of {} bytes", max_event_bytes_)});
    return;
  }
  if (has_data_) data_.push_back('\n');
  data_.append(value);
  has_data_ = true;
}

void SseParser::dispatch(std::vector<SseItem>& out) {
  if (has_data_ && !discarding_) out.push_back(SseEvent{std::move(data_)});
  // A moved-from string has an unspecified value, so it is cleared before the next event.
  data_.clear();
  has_data_ = false;
  discarding_ = false;
}

void SseParser::finish(std::vector<SseItem>& out) {
  // The last line, cut off before its line end, still counts.
  if (!line_overflow_ && !line_.empty()) handle_line(line_, out);
  if (has_data_ && !discarding_) out.push_back(SseEvent{std::move(data_)});
  line_.clear();
  data_.clear();
  has_data_ = false;
  discarding_ = false;
  line_overflow_ = false;
  skip_lf_ = false;
  at_start_ = true;
}

}  // namespace pellrun::client
