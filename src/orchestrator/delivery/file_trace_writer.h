// The file trace writer: archives a finished run next to its trace event
// file. The terminal result goes to "{trace}.result.json" and the run
// manifest to "{trace}.manifest.json" in the adapter's trace directory,
// both sanitised (redacted with the adapter's secrets and bounded), both
// written once (immutable_artifact.h) and never overwritten. The manifest
// carries the hashes that bind it to the event chain ("public_events": the
// chain head of the trace event file) and to the result file
// ("competition_result": sha256_hex of the exact bytes written).
//
// Every error is a text, redacted with the adapter's secrets, so a private
// trace directory shows as "[REDACTED]". Runs on the solving thread after
// the run; takes no lock.
#pragma once

#include <expected>
#include <memory>
#include <string>
#include <string_view>

#include "contracts/competition_result.h"
#include "contracts/run_manifest.h"
#include "orchestrator/run/trace_event_file.h"

namespace pellrun::orchestrator {

// A solve's binding to a file trace: the adapter (shared with a trace-file
// event source) and the id of the trace it archives. The adapter is never
// null.
struct TraceBinding {
  std::shared_ptr<const FileTraceAdapter> adapter;
  std::string trace_id;
};

// The labels under which the two documents are sanitised.
inline constexpr std::string_view kTerminalResultLabel = "terminal result";
inline constexpr std::string_view kRunManifestLabel = "run manifest";

// The document converted to JSON, passed through redact_and_bound_json with
// the adapter's secrets and read back as the same type; "decode sanitized
// {label}: {reader's message}" when the sanitised value no longer reads.
std::expected<contracts::CompetitionResultV1, std::string> sanitize_terminal_result(
    const FileTraceAdapter& adapter, const contracts::CompetitionResultV1& result);
std::expected<contracts::RunManifestV1, std::string> sanitize_run_manifest(const FileTraceAdapter& adapter,
                                                                           const contracts::RunManifestV1& manifest);

// Archives the run, in this order (the first failure ends it):
//  1. the trace id's event file path (its text for a bad id);
//  2. "run manifest/result correlation identifiers disagree" unless the
//     manifest's trace_id is `trace_id`, its run_id the result's trace
//     run_id, and the result's trace trace_id is `trace_id`;
//  3. both documents sanitised;
//  4. the chain head of the trace event file (verify_trace_event_chain);
//  5. the result's compact text; the manifest's "public_events" and then
//     "competition_result" hashes set;
//  6. "{trace}.result.json" written, then "{trace}.manifest.json" (compact
//     text) written.
// Returns the manifest as written.
std::expected<contracts::RunManifestV1, std::string> write_file_trace(const FileTraceAdapter& adapter,
                                                                      std::string_view trace_id,
                                                                      contracts::RunManifestV1 manifest,
                                                                      const contracts::CompetitionResultV1& result);

}  // namespace pellrun::orchestrator
