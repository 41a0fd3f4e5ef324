/*
 * Exercises write_file_trace, which archives one run as a result file and a manifest file tied
 * together by SHA-256 digests. Archive sets up a directory, a completed run and its manifest; a
 * test then changes a field or drops a trace file into the directory, calls write and compares the
 * returned manifest or error text with what is on disk. The manifest is built once, in the
 * constructor, so later changes to the run reach the writer only through the result. The refusal
 * tests also look at the directory, because a refused archive must leave no partial pair behind.
 */
#include "orchestrator/delivery/file_trace_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/redaction.h"
#include "core/sha256.h"
#include "cpp/orchestrator/delivery/delivery_fixtures.h"
#include "support/temp_dir.h"
#include "json/writer.h"
#include "orchestrator/delivery/run_manifest.h"
#include "orchestrator/run/public_event_chain.h"

namespace pellrun::orchestrator {
namespace {

namespace fs = std::filesystem;
using testing::completed_run;
using testing::environment_of;
using testing::scratch_dir;

// Counts direct entries without descending into subdirectories; the default-constructed iterator
// serves as the end. Leftover temporary files would be counted too, which is what the callers rely
// on.
std::size_t entries_in(const fs::path& dir) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

// The run is filled by its member initializer, so it already exists when the constructor body
// builds the manifest from it.
struct Archive {
  explicit Archive(std::string_view name, std::vector<std::string> secrets = {}) {
    adapter.trace_dir = scratch_dir(name);
    adapter.secrets = std::make_shared<const std::vector<std::string>>(std::move(secrets));
    // Both times are value-initialized rather than read from the clock, which keeps the manifest
    // the same from one test run to the next.
    manifest = build_run_manifest(SolveRequest{.request_id = "req-1", .problem = "p", .math_signature = "m",
                                               .run_id = "run-1", .trace_id = "trace-1"},
                                  "trace-1", "injected-model-port", run, core::UtcTime{}, core::UtcTime{},
                                  environment_of({}));
  }
  std::expected<contracts::RunManifestV1, std::string> write() const {
    // The trace id is passed separately from the one inside the manifest and the result, so a test
    // can make the three disagree.
    return write_file_trace(adapter, "trace-1", manifest, run.result);
  }
  fs::path result_path() const { return adapter.trace_dir / "trace-1.result.json"; }
  fs::path manifest_path() const { return adapter.trace_dir / "trace-1.manifest.json"; }

  FileTraceAdapter adapter;
  CanonicalRunResult run = completed_run();
  contracts::RunManifestV1 manifest;
};

TEST(FileTraceWriter, WritesResultAndManifestBoundToTheChain) {
  Archive a("writes");
  auto written = a.write();
  ASSERT_TRUE(written.has_value()) << written.error();
  // The expected text comes from the unsanitized result, so equality also shows that sanitizing
  // leaves an ordinary result untouched.
  const std::string result_bytes = test_support::slurp(a.result_path());
  EXPECT_EQ(result_bytes, json::to_text(a.run.result));
  // No trace event file: the empty chain's head.
  EXPECT_EQ(written->artifact_hashes.at("public_events"), core::sha256_hex("reasoning-event-chain-v1:empty"));
  EXPECT_EQ(written->artifact_hashes.at("competition_result"), core::sha256_hex(result_bytes));
  // Five digests come from build_run_manifest (graph, blueprint, state policy, patches and
  // profile); the writer adds public_events and competition_result, giving seven.
  EXPECT_EQ(written->artifact_hashes.size(), 7U);
  // The returned manifest must be the archived one, including the two digests added during the
  // write, not the manifest that was passed in.
  EXPECT_EQ(test_support::slurp(a.manifest_path()), json::to_text(*written));
  auto read_back = json::read_text<contracts::RunManifestV1>(test_support::slurp(a.manifest_path()));
  ASSERT_TRUE(read_back.has_value());
  EXPECT_EQ(*read_back, *written);
  EXPECT_EQ(entries_in(a.adapter.trace_dir), 2U);
}

TEST(FileTraceWriter, PublicEventsHashIsTheTraceFilesHead) {
  Archive a("chain_head");
  const json::Value event = testing::parse_json(R"({"kind":"run_completed","summary":"done"})");
  // The first event has sequence 1 and an empty previous hash. With a single event, its own hash
  // is also the head of the chain.
  const std::string hash = public_event_hash(1, "", event);
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // write reads the file.
  std::ofstream(a.adapter.trace_dir / "trace-1.jsonl")
      << R"({"sequence":1,"event":)" << json::to_compact_string(event) << R"(,"prev_hash":"","event_hash":")" << hash
      << "\"}\n";
  auto written = a.write();
  ASSERT_TRUE(written.has_value()) << written.error();
  EXPECT_EQ(written->artifact_hashes.at("public_events"), hash);
}

TEST(FileTraceWriter, ABrokenTraceFileWritesNothing) {
  Archive a("broken_chain");
  std::ofstream(a.adapter.trace_dir / "trace-1.jsonl") << "not json\n";
  auto written = a.write();
  ASSERT_FALSE(written.has_value());
  EXPECT_TRUE(written.error().starts_with("trace ")) << written.error();
  // A missing result file shows that the chain is checked before anything is published, not
  // between the two files.
  EXPECT_FALSE(fs::exists(a.result_path()));
  EXPECT_FALSE(fs::exists(a.manifest_path()));
}

TEST(FileTraceWriter, IdentifiersMustCorrelate) {
  // Each case changes one identifier and leaves the others at their matching values, so the
  // refusal can be traced to that single mismatch.
  struct Case {
    std::string name;
    std::function<void(Archive&)> tamper;
  };
  const std::vector<Case> cases = {
      {"manifest trace id", [](Archive& a) { a.manifest.trace_id = "trace-2"; }},
      {"manifest run id", [](Archive& a) { a.manifest.run_id = "run-2"; }},
      {"result trace id", [](Archive& a) { a.run.result.trace.trace_id = "trace-2"; }},
  };
  for (const auto& c : cases) {
    // A new fixture per case keeps one tampered identifier from carrying over into the next.
    Archive a("correlation");
    c.tamper(a);
    auto written = a.write();
    ASSERT_FALSE(written.has_value()) << c.name;
    EXPECT_EQ(written.error(), "run manifest/result correlation identifiers disagree") << c.name;
    EXPECT_EQ(entries_in(a.adapter.trace_dir), 0U) << c.name;
  }
}

TEST(FileTraceWriter, BadTraceIdTouchesNoFile) {
  Archive a("bad_trace_id");
  // The id becomes part of the file names, so the empty text, a dot and path separators are
  // refused before a path is built from it.
  for (std::string_view id : {"", "trace.1", "../trace", "trace/1"}) {
    auto written = write_file_trace(a.adapter, id, a.manifest, a.run.result);
    ASSERT_FALSE(written.has_value());
    EXPECT_EQ(written.error(), "trace id must contain only ASCII alphanumeric, '-' or '_'");
  }
  EXPECT_EQ(entries_in(a.adapter.trace_dir), 0U);
}

TEST(FileTraceWriter, ASecondArchiveOfOneTraceFailsAndChangesNothing) {
  Archive a("second_call");
  ASSERT_TRUE(a.write().has_value());
  const std::string result_before = test_support::slurp(a.result_path());
  const std::string manifest_before = test_support::slurp(a.manifest_path());
  // The second attempt carries different content; otherwise an overwrite would leave equal bytes
  // and go unnoticed.
  a.run.result.reasoning_summary = "another summary";
  auto again = a.write();
  ASSERT_FALSE(again.has_value());
  // The writer redacts its error texts, so the expected message passes through the same redaction
  // in case the scratch path holds something it replaces.
  EXPECT_EQ(again.error(), core::redact_secrets("create immutable artifact " + a.result_path().string() +
                                                ": File exists (os error 17)"));
  EXPECT_EQ(test_support::slurp(a.result_path()), result_before);
  EXPECT_EQ(test_support::slurp(a.manifest_path()), manifest_before);
}

TEST(FileTraceWriter, ErrorsHideTheAdaptersSecrets) {
  // The trace directory itself holds a known secret.
  Archive a("secret-dir-hunter2", {"hunter2"});
  ASSERT_TRUE(a.write().has_value());
  // The repeated write is there to force an error that quotes the path, and with it the secret in
  // the directory name.
  auto again = a.write();
  ASSERT_FALSE(again.has_value());
  EXPECT_EQ(again.error().find("hunter2"), std::string::npos) << again.error();
  EXPECT_TRUE(again.error().starts_with("create immutable artifact ")) << again.error();
}

TEST(FileTraceWriter, ArchivedResultIsRedactedAndBounded) {
  Archive a("sanitised", {"hunter2"});
  a.run.result.reasoning_summary = "the password is hunter2";
  // The text is 4090 + 2 + 10 = 4102 bytes. The expected value keeps 4082 bytes and adds the
  // 14-byte marker, 4096 in total, so the marker counts towards the limit.
  a.run.result.educational_explanation = std::string(4090, 'x') + "\xC3\xA9" + std::string(10, 'y');
  // This metric is a string that holds JSON. It comes back as a string with its inner whitespace
  // removed, not as an array.
  a.run.result.metrics.insert_or_assign("plan", json::Value(std::string("[1, 2,  3]")));
  auto written = a.write();
  ASSERT_TRUE(written.has_value()) << written.error();
  const std::string bytes = test_support::slurp(a.result_path());
  // The digest covers the sanitized bytes on disk, so a reader can check the file without knowing
  // the original result.
  EXPECT_EQ(written->artifact_hashes.at("competition_result"), core::sha256_hex(bytes));
  auto archived = json::read_text<contracts::CompetitionResultV1>(bytes);
  ASSERT_TRUE(archived.has_value());
  EXPECT_EQ(archived->reasoning_summary, "the password is [REDACTED]");
  EXPECT_EQ(archived->educational_explanation, std::string(4082, 'x') + "...[TRUNCATED]");
  EXPECT_EQ(*archived->metrics.find("plan"), json::Value(std::string("[1,2,3]")));
}

TEST(FileTraceWriter, AResultThatNoLongerReadsIsRefused) {
  Archive a("undecodable");
  // JSON has no NaN. It is written as null, and reading the sanitized text back then fails because
  // a number is expected, so the result is refused before a file is created.
  a.run.result.verification.confidence = std::numeric_limits<double>::quiet_NaN();
  auto written = a.write();
  ASSERT_FALSE(written.has_value());
  EXPECT_EQ(written.error(), "decode sanitized terminal result: invalid type: null, expected f64");
  EXPECT_EQ(entries_in(a.adapter.trace_dir), 0U);
}

}  // namespace
}  // namespace pellrun::orchestrator
