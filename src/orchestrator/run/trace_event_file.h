// The trace event file of a run: "{trace id}.jsonl" inside a trace
// directory, one StoredEvent {sequence, event, prev_hash, event_hash} per
// line, hash-chained with public_event_hash. Nothing in the system writes
// it; these readers fix its format and check every line.
//
// Lines end with "\n", optionally preceded by "\r"; the final line break is
// optional; a blank line is malformed. A missing file is an empty chain.
// Every error text is redacted with the adapter's secrets (and the standard
// patterns), so a private trace directory shows as "[REDACTED]".
//
// Pure functions over the file system; no locks; each call reads the file
// once, whole.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"

namespace pellrun::orchestrator {

// Largest trace event file the readers accept; a larger one is refused
// rather than read into memory.
inline constexpr std::uintmax_t kMaxTraceFileBytes = 64u << 20;

// The file trace's configuration, shared by the facade's trace binding and
// its event source.
struct FileTraceAdapter {
  std::filesystem::path trace_dir;
  // Known secret values every redaction of the file trace replaces.
  std::shared_ptr<const std::vector<std::string>> secrets = std::make_shared<const std::vector<std::string>>();
};

// trace_dir / "{trace_id}.jsonl", or "trace id must contain only ASCII
// alphanumeric, '-' or '_'" for an empty id or any other character (before
// any file is touched).
std::expected<std::filesystem::path, std::string> trace_file_path(const FileTraceAdapter& adapter,
                                                                  std::string_view trace_id);

// The head of the chain (the last line's event_hash, or empty_chain_head()
// for a missing or empty file), after checking every line: its form, its
// sequence (1, 2, ...) and link ("trace {} has an invalid event chain"), its
// hash ("trace {} failed event hash verification") and its public content.
std::expected<std::string, std::string> verify_trace_event_chain(const FileTraceAdapter& adapter,
                                                                 std::string_view trace_id);

// The events of the file in order (empty for a missing file), with the same
// checks and one message per fault: "trace {} line {} has missing or
// duplicate sequence: expected {}, got {}", "trace {} line {} has a broken
// prev_hash", "trace {} line {} failed event_hash verification".
std::expected<std::vector<json::Value>, std::string> read_trace_events(const FileTraceAdapter& adapter,
                                                                       std::string_view trace_id);

}  // namespace pellrun::orchestrator
