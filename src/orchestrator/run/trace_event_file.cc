/*
 * Loads a stored trace, one event per line, and checks that its events form an unbroken hash
 * chain. Both public readers run walk_chain, which resolves the path, reads the text, splits it
 * into lines and tests each event against the one before it. They differ in how they word chain
 * faults and in what they return: the head hash or the events. The first problem ends the walk
 * with an error and no partial result, and walk_chain redacts the error texts it returns.
 */
#include "orchestrator/run/trace_event_file.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <system_error>

#include "context/error.h"
#include "context/file_io.h"
#include "contracts/stored_event.h"
#include "core/redaction.h"
#include "json/utf8.h"
#include "orchestrator/run/public_event_chain.h"

namespace pellrun::orchestrator {

namespace {

// The adapter's secrets as views for the redactor.
std::vector<std::string_view> secret_views(const FileTraceAdapter& adapter) {
  // The views borrow the adapter's strings, so the adapter must outlive them. Unset secrets give
  // an empty list.
  std::vector<std::string_view> views;
  if (adapter.secrets) views.assign(adapter.secrets->begin(), adapter.secrets->end());
  return views;
}

std::string redacted(const FileTraceAdapter& adapter, std::string_view text) {
  const auto secrets = secret_views(adapter);
  return core::redact_secrets(text, secrets);
}

// The whole file, or nothing when its metadata cannot be read.
std::expected<std::optional<std::string>, std::string> read_trace_text(const std::filesystem::path& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  // walk_chain takes the empty optional as a trace without events, not as an error.
  if (ec || !std::filesystem::exists(status)) return std::optional<std::string>();
  // The size is tested before the read so that an oversized file is never loaded; a file of
  // exactly kMaxTraceFileBytes passes. If the size query fails, the read below goes ahead.
  if (std::filesystem::is_regular_file(status)) {
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > kMaxTraceFileBytes) {
      return std::unexpected(fmt::format("read trace {}: file is larger than {} bytes", path.string(),
                                         kMaxTraceFileBytes));
    }
  }
  auto text = context::read_file(path);
  if (!text) return std::unexpected(fmt::format("read trace {}: {}", path.string(), context::io_error_text(text.error())));
  if (!json::is_valid_utf8(*text)) {
    return std::unexpected(fmt::format("read trace {}: stream did not contain valid UTF-8", path.string()));
  }
  return std::optional<std::string>(std::move(*text));
}

// The lines of the text: split at "\n", a "\r" before it removed, no empty
// line after a final "\n".
std::vector<std::string_view> text_lines(std::string_view text) {
  // The lines are views into the caller's text, which must stay alive while they are used. For
  // example "a\r\n\nb" gives "a", an empty line and "b"; a "\r" at the end of an unterminated last
  // line stays.
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    // Must come before remove_prefix: npos + 1 wraps to 0, so nothing would be removed and the
    // loop would never end.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// The three chain faults; each reader words them its own way.
enum class Fault { Sequence, Link, Hash };

}  // namespace

std::expected<std::filesystem::path, std::string> trace_file_path(const FileTraceAdapter& adapter,
                                                                  std::string_view trace_id) {
  // Without dots or separators the id stays a single file name inside trace_dir: "run-1" becomes
  // "run-1.jsonl", while "../x" is refused.
  const bool valid = !trace_id.empty() && std::all_of(trace_id.begin(), trace_id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
  if (!valid) return std::unexpected(std::string("trace id must contain only ASCII alphanumeric, '-' or '_'"));
  return adapter.trace_dir / (std::string(trace_id) + ".jsonl");
}

namespace {

// The shared walk behind both readers. on_fault receives the fault, path, line number, expected
// sequence and found sequence, and returns the message; the two numbers are 0 except for
// Fault::Sequence. head may be null when the caller does not need the closing hash.
template <class OnFault>
std::expected<std::vector<json::Value>, std::string> walk_chain(const FileTraceAdapter& adapter,
                                                                std::string_view trace_id, std::string* head,
                                                                OnFault on_fault) {
  auto path = trace_file_path(adapter, trace_id);
  if (!path) return std::unexpected(redacted(adapter, path.error()));
  auto text = read_trace_text(*path);
  if (!text) return std::unexpected(redacted(adapter, text.error()));
  std::vector<json::Value> events;
  // Set before the early return so that a missing file, or one without lines, still yields the
  // empty-chain head.
  if (head) *head = empty_chain_head();
  if (!*text) return events;

  const std::string shown = path->string();
  const auto secrets = secret_views(adapter);
  // These starting values require the first event to carry sequence 1 and an empty prev_hash.
  std::string previous_hash;
  std::uint64_t previous_sequence = 0;
  std::size_t line_number = 0;
  for (std::string_view line : text_lines(**text)) {
    ++line_number;
    auto stored = contracts::read_stored_event(line);
    if (!stored) {
      return std::unexpected(
          redacted(adapter, fmt::format("trace {} line {}: {}", shown, line_number, stored.error().message())));
    }
    const std::uint64_t expected_sequence = previous_sequence + 1;
    // After sequence 4 only 5 is accepted, so a repeated 4 or a skipped 6 is a fault. The second
    // test covers the wrap: after UINT64_MAX the expected value is 0, which a stored 0 would
    // otherwise match.
    if (stored->sequence != expected_sequence || previous_sequence == UINT64_MAX) {
      return std::unexpected(redacted(adapter, on_fault(Fault::Sequence, shown, line_number, expected_sequence,
                                                        stored->sequence)));
    }
    if (stored->prev_hash != previous_hash) {
      return std::unexpected(redacted(adapter, on_fault(Fault::Link, shown, line_number, 0, 0)));
    }
    // Recomputes the hash from the stored fields, so a change to the sequence, link or event shows
    // up against event_hash.
    if (public_event_hash(stored->sequence, stored->prev_hash, stored->event) != stored->event_hash) {
      return std::unexpected(redacted(adapter, on_fault(Fault::Hash, shown, line_number, 0, 0)));
    }
    // An intact chain is not enough: the event must also pass the content check against the
    // adapter's secrets.
    if (auto checked = check_public_event_content(secrets, stored->event, kPublicEventLabel); !checked) {
      return std::unexpected(redacted(adapter, checked.error()));
    }
    // The chain position advances only after every check has passed. The moves come last because
    // the checks above still read these fields.
    previous_sequence = stored->sequence;
    previous_hash = std::move(stored->event_hash);
    events.push_back(std::move(stored->event));
  }
  // With at least one line read, the head is the last event's hash.
  if (head && line_number > 0) *head = previous_hash;
  return events;
}

}  // namespace

std::expected<std::string, std::string> verify_trace_event_chain(const FileTraceAdapter& adapter,
                                                                 std::string_view trace_id) {
  std::string head;
  // Sequence and link faults share one message here, and the line number is dropped. The events
  // are discarded; head is returned only when the whole walk succeeds.
  auto walked = walk_chain(adapter, trace_id, &head,
                           [](Fault fault, const std::string& path, std::size_t, std::uint64_t, std::uint64_t) {
                             if (fault == Fault::Hash) return fmt::format("trace {} failed event hash verification", path);
                             return fmt::format("trace {} has an invalid event chain", path);
                           });
  if (!walked) return std::unexpected(std::move(walked.error()));
  return head;
}

std::expected<std::vector<json::Value>, std::string> read_trace_events(const FileTraceAdapter& adapter,
                                                                       std::string_view trace_id) {
  return walk_chain(adapter, trace_id, nullptr,
                    [](Fault fault, const std::string& path, std::size_t line, std::uint64_t expected,
                       std::uint64_t got) {
                      switch (fault) {
                        case Fault::Sequence:
                          return fmt::format("trace {} line {} has missing or duplicate sequence: expected {}, got {}",
                                             path, line, expected, got);
                        case Fault::Link: return fmt::format("trace {} line {} has a broken prev_hash", path, line);
                        case Fault::Hash:
                          return fmt::format("trace {} line {} failed event_hash verification", path, line);
                      }
                      // Each Fault returns above; this only closes the path for a value outside
                      // the enumerators.
                      return std::string();
                    });
}

}  // namespace pellrun::orchestrator
