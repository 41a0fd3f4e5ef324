/*
 * Turns a finished run's result and manifest into two files beside its event file and ties them
 * together by hash. The public entry hands the work to archive, which checks the ids, sanitises
 * both documents, verifies the event chain and only then writes, so a failure in one of these
 * checks leaves both files unwritten. Error texts come up from archive as they are and are
 * redacted once, at the entry.
 */
#include "orchestrator/delivery/file_trace_writer.h"

#include <fmt/format.h>

#include <vector>

#include "core/redaction.h"
#include "core/sha256.h"
#include "json/record.h"
#include "orchestrator/delivery/immutable_artifact.h"
#include "orchestrator/run/public_event_chain.h"

namespace pellrun::orchestrator {

namespace {

constexpr std::string_view kCorrelationMismatch = "run manifest/result correlation identifiers disagree";
constexpr std::string_view kResultExtension = "result.json";
constexpr std::string_view kManifestExtension = "manifest.json";

// The views borrow from the adapter's secrets, so they must not outlive them; an adapter without
// secrets gives an empty list.
std::vector<std::string_view> secret_views(const FileTraceAdapter& adapter) {
  std::vector<std::string_view> views;
  if (adapter.secrets) views.assign(adapter.secrets->begin(), adapter.secrets->end());
  return views;
}

template <class Document>
std::expected<Document, std::string> sanitize(const FileTraceAdapter& adapter, const Document& document,
                                              std::string_view label) {
  const auto secrets = secret_views(adapter);
  json::Value bounded = redact_and_bound_json(secrets, json::to_value(document));
  auto read = json::read<Document>(bounded);
  if (!read) return std::unexpected(fmt::format("decode sanitized {}: {}", label, read.error().message()));
  return std::move(*read);
}

std::expected<contracts::RunManifestV1, std::string> archive(const FileTraceAdapter& adapter,
                                                             std::string_view trace_id,
                                                             const contracts::RunManifestV1& manifest,
                                                             const contracts::CompetitionResultV1& result) {
  auto trace_path = trace_file_path(adapter, trace_id);
  if (!trace_path) return std::unexpected(std::move(trace_path.error()));
  // Compares the ids before sanitising, which could change them. With trace id t1, a manifest for
  // t1 and a result for t2 are refused; the run ids are compared only with each other.
  if (manifest.trace_id != trace_id || manifest.run_id != result.trace.run_id || result.trace.trace_id != trace_id) {
    return std::unexpected(std::string(kCorrelationMismatch));
  }
  auto sanitized_result = sanitize_terminal_result(adapter, result);
  if (!sanitized_result) return std::unexpected(std::move(sanitized_result.error()));
  auto sanitized_manifest = sanitize_run_manifest(adapter, manifest);
  if (!sanitized_manifest) return std::unexpected(std::move(sanitized_manifest.error()));
  auto chain_head = verify_trace_event_chain(adapter, trace_id);
  if (!chain_head) return std::unexpected(std::move(chain_head.error()));

  // Serialised once, so the hash and the file come from the same bytes; a hash over the
  // unsanitised result could differ from the file's.
  const std::string result_bytes = json::to_text(*sanitized_result);
  // Set after the manifest is sanitised, so that redaction and bounding cannot alter the hashes;
  // entries already under these two keys are replaced.
  sanitized_manifest->artifact_hashes.insert_or_assign("public_events", std::move(*chain_head));
  sanitized_manifest->artifact_hashes.insert_or_assign("competition_result", core::sha256_hex(result_bytes));

  // Only the part from the last dot on is swapped, and replace_extension supplies the dot itself:
  // run7.x gives run7.result.json and run7.manifest.json.
  std::filesystem::path result_path = *trace_path;
  result_path.replace_extension(kResultExtension);
  std::filesystem::path manifest_path = *trace_path;
  manifest_path.replace_extension(kManifestExtension);

  if (auto written = write_immutable_artifact(result_path, result_bytes); !written) {
    return std::unexpected(std::move(written.error()));
  }
  // Written last, so that this call creates no manifest before the result file whose hash it
  // carries.
  if (auto written = write_immutable_artifact(manifest_path, json::to_text(*sanitized_manifest)); !written) {
    return std::unexpected(std::move(written.error()));
  }
  return std::move(*sanitized_manifest);
}

}  // namespace

std::expected<contracts::CompetitionResultV1, std::string> sanitize_terminal_result(
    const FileTraceAdapter& adapter, const contracts::CompetitionResultV1& result) {
  return sanitize(adapter, result, kTerminalResultLabel);
}

std::expected<contracts::RunManifestV1, std::string> sanitize_run_manifest(const FileTraceAdapter& adapter,
                                                                           const contracts::RunManifestV1& manifest) {
  return sanitize(adapter, manifest, kRunManifestLabel);
}

std::expected<contracts::RunManifestV1, std::string> write_file_trace(const FileTraceAdapter& adapter,
                                                                      std::string_view trace_id,
                                                                      contracts::RunManifestV1 manifest,
                                                                      const contracts::CompetitionResultV1& result) {
  auto archived = archive(adapter, trace_id, manifest, result);
  if (!archived) {
    const auto secrets = secret_views(adapter);
    return std::unexpected(core::redact_secrets(archived.error(), secrets));
  }
  return archived;
}

}  // namespace pellrun::orchestrator
