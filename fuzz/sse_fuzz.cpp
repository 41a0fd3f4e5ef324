// Fuzzes the server-sent-events parser with the input as one response body.
// - The events and failures are the same however the bytes are split: all at
//   once, one byte at a time, and in pieces of sizes drawn from the input.
// - finish() appends at most one item (the event cut off at the end, or the
//   failure of its last line), and none when the body ends in a blank line.
// - A parser that finished starts fresh: the same body gives the same items.
// - Events hold well-formed UTF-8 without carriage returns, within the cap;
//   the parser itself only reports UTF-8 and overflow failures, and no
//   overflow under the default cap for bodies this small.
// - The events written back as a plain stream ("data: " lines, a blank line
//   after each event) read back as exactly those events.
// A second parser with a cap of a few bytes (from the first input byte)
// checks the same with overflow on nearly every line.
// Seeds: fuzz/corpus/sse_fuzz.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "client/http/sse_parser.h"
#include "fuzz_check.h"
#include "json/utf8.h"

namespace {

using pellrun::client::SseError;
using pellrun::client::SseEvent;
using pellrun::client::SseItem;
using pellrun::client::SseParser;

// The largest piece of the split run; small enough that line ends and
// multi-byte characters often fall across pieces.
constexpr std::size_t kMaxPiece = 17;

struct Run {
  std::vector<SseItem> before_finish;
  std::vector<SseItem> items;  // after finish
};

// Splits `body` at the sizes `next_size` yields (each in [1, kMaxPiece]).
template <class NextSize>
Run parse_in_pieces(SseParser& parser, std::string_view body, NextSize next_size) {
  Run run;
  std::size_t at = 0;
  while (at < body.size()) {
    const std::size_t n = std::min(next_size(), body.size() - at);
    parser.feed(body.substr(at, n), run.before_finish);
    at += n;
  }
  run.items = run.before_finish;
  parser.finish(run.items);
  return run;
}

Run parse_whole(SseParser& parser, std::string_view body) {
  return parse_in_pieces(parser, body, [&] { return std::max<std::size_t>(body.size(), 1); });
}

// True when the last complete line of `body` is empty, i.e. the body ends in
// a blank line that dispatched whatever was open (or in a lone line end).
bool ends_in_blank_line(std::string_view body) {
  std::string_view rest = body;
  if (rest.ends_with("\r\n")) {
    rest.remove_suffix(2);
  } else if (rest.ends_with('\n') || rest.ends_with('\r')) {
    rest.remove_suffix(1);
  } else {
    return false;
  }
  return rest.empty() || rest.ends_with('\n') || rest.ends_with('\r');
}

std::string write_events(const std::vector<SseItem>& items) {
  std::string out;
  for (const auto& item : items) {
    const auto* event = std::get_if<SseEvent>(&item);
    if (event == nullptr) continue;
    std::string_view data = event->data;
    for (;;) {
      const std::size_t lf = data.find('\n');
      out += "data: ";
      out += data.substr(0, lf);
      out += '\n';
      if (lf == std::string_view::npos) break;
      data.remove_prefix(lf + 1);
    }
    out += '\n';
  }
  return out;
}

std::vector<SseItem> events_only(const std::vector<SseItem>& items) {
  std::vector<SseItem> out;
  for (const auto& item : items) {
    if (std::holds_alternative<SseEvent>(item)) out.push_back(item);
  }
  return out;
}

// Checks every invariant for one cap; returns the items of the whole body.
std::vector<SseItem> check_parser(std::string_view body, std::size_t cap) {
  SseParser whole_parser(cap);
  const Run whole = parse_whole(whole_parser, body);

  SseParser byte_parser(cap);
  FUZZ_CHECK(parse_in_pieces(byte_parser, body, [] { return std::size_t{1}; }).items == whole.items);

  // Piece sizes from a small generator seeded by the body, so a crash
  // reproduces from the input alone.
  std::uint32_t state = 2166136261u;
  for (unsigned char c : body) state = (state ^ c) * 16777619u;
  SseParser split_parser(cap);
  const Run split = parse_in_pieces(split_parser, body, [&] {
    state = state * 1103515245u + 12345u;
    return std::size_t{1} + (state >> 16) % kMaxPiece;
  });
  FUZZ_CHECK(split.items == whole.items);
  FUZZ_CHECK(split.before_finish == whole.before_finish);

  FUZZ_CHECK(whole.items.size() <= whole.before_finish.size() + 1);
  if (ends_in_blank_line(body)) FUZZ_CHECK(whole.items.size() == whole.before_finish.size());

  // The finished parser starts fresh.
  FUZZ_CHECK(parse_whole(whole_parser, body).items == whole.items);

  for (const auto& item : whole.items) {
    if (const auto* event = std::get_if<SseEvent>(&item)) {
      FUZZ_CHECK(event->data.size() <= cap);
      FUZZ_CHECK(event->data.find('\r') == std::string::npos);
      FUZZ_CHECK(pellrun::json::is_valid_utf8(event->data));
    } else {
      const auto& error = std::get<SseError>(item);
      FUZZ_CHECK(error.kind == SseError::Kind::Utf8 || error.kind == SseError::Kind::Overflow);
      FUZZ_CHECK(!error.detail.empty());
    }
  }
  return whole.items;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);

  const std::vector<SseItem> items = check_parser(body, pellrun::client::kMaxSseEventBytes);
  for (const auto& item : items) {
    if (const auto* error = std::get_if<SseError>(&item)) FUZZ_CHECK(error->kind != SseError::Kind::Overflow);
  }
  const std::vector<SseItem> events = events_only(items);
  SseParser reread_parser;
  FUZZ_CHECK(parse_whole(reread_parser, write_events(events)).items == events);

  // Caps of 1 to 64 bytes.
  constexpr std::size_t kSmallCaps = 64;
  if (size > 0) check_parser(body, 1 + data[0] % kSmallCaps);
  return 0;
}
