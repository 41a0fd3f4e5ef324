/*
 * Tests the write path from a put to the files on disk. A put is checked, held back if the
 * memtable is at its memory limit, logged directly or through the channel, and inserted; it may
 * then trigger a flush or a compaction request. A flush turns the memtable into a numbered segment
 * with its indexes, and on failure leaves the memtable as it was. Tests run on a real directory,
 * with FaultPlan for storage failures and LogCapture for messages, and check counters, files and
 * in-memory state together.
 */
#include "filekv/engine/write_engine.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include <thread>

#include "filekv/checksum.h"
#include "filekv/file_kv.h"
#include "filekv/segment/segment_format.h"
#include "test_support.h"

namespace pellrun::filekv {
namespace {

using testing::FaultPlan;
using testing::FaultyStorage;
using testing::LogCapture;
using testing::ScratchDir;
using testing::TempDir;

// Syncing on each append puts a record in the file before the put returns, so tests can read the
// log while the engine is open. With the channel off, puts take the direct path and write put
// frames instead of batches.
StoreConfig base_config(const TempDir& dir) {
  StoreConfig c;
  c.data_dir = dir.path() / "data";
  c.wal_channel_enabled = false;
  c.sync_mode = WalSyncMode::EveryAppend;
  return c;
}

std::shared_ptr<WriteEngine> open_engine(StoreConfig c) {
  auto e = WriteEngine::open(std::move(c));
  // ASSERT macros return without a value and cannot be used in a function that returns one. A
  // failed open is therefore recorded here and the caller gets a null pointer.
  EXPECT_TRUE(e.has_value()) << (e ? "" : e.error().display());
  return e ? *e : nullptr;
}

TEST(WriteEngine, StatisticsAfterOnePut) {
  struct Case {
    const char* name;
    bool wal;
    bool channel;
    std::uint64_t log_bytes, storage_bytes;
  };
  // The byte counts are accounting figures, not file sizes: both paths expect 126, although the
  // put frame for this write is 79 bytes and the batch frame 66. Storage bytes are the log figure
  // plus the value, 126 + 10 = 136, or just 10 without a log. Logical bytes add the key: 3 + 10 =
  // 13.
  for (const Case& c : {Case{"direct with log", true, false, 126, 136}, Case{"channel", true, true, 126, 136},
                        Case{"no log", false, false, 0, 10}}) {
    TempDir dir;
    StoreConfig cfg = base_config(dir);
    cfg.wal_enabled = c.wal;
    cfg.wal_channel_enabled = c.channel;
    auto e = open_engine(cfg);
    ASSERT_TRUE(e->put("abc", "0123456789").has_value()) << c.name;
    const StatsSnapshot s = e->stats();
    EXPECT_EQ(s.put_value_bytes, 10u) << c.name;
    EXPECT_EQ(s.logical_bytes, 13u) << c.name;
    EXPECT_EQ(s.log_bytes, c.log_bytes) << c.name;
    EXPECT_EQ(s.disk_bytes, c.log_bytes) << c.name;
    EXPECT_EQ(s.physical_bytes, c.log_bytes) << c.name;
    EXPECT_EQ(s.memtable_inserts, 1u) << c.name;
    EXPECT_EQ(s.user_bytes, 10u) << c.name;
    EXPECT_EQ(s.storage_bytes, c.storage_bytes) << c.name;
    // The tests of back pressure use this 61 as their memory limit, so that one such entry fills
    // the memtable exactly.
    EXPECT_EQ(e->memtable().memory_used(), 61) << c.name;
  }
}

TEST(WriteEngine, DirectPutWritesOneExactFrame) {
  TempDir dir;
  auto e = open_engine(base_config(dir));
  ASSERT_TRUE(e->put("k1", "hello").has_value());
  std::string expected;
  encode_logged_put_frame(expected, 0, "k1", "hello", xxh3_64("hello"));
  EXPECT_EQ(testing::slurp(*e->wal_path()), expected);
}

TEST(WriteEngine, ChannelPutIsLoggedOnceBeforeItReturns) {
  TempDir dir;
  StoreConfig cfg = base_config(dir);
  cfg.wal_channel_enabled = true;
  auto e = open_engine(cfg);
  ASSERT_TRUE(e->put("k1", "v1").has_value());
  ASSERT_TRUE(e->put("k2", "v2").has_value());
  auto scan = scan_wal(testing::slurp(*e->wal_path()));
  EXPECT_FALSE(scan.torn_tail);
  std::vector<std::string> logged;
  // Items are gathered across frames, so the test does not depend on how the puts are split into
  // batches. The order and the single appearance of each write are what count.
  for (const auto& r : scan.records) {
    ASSERT_EQ(r.kind, WalKind::Batch);
    for (const auto& item : r.items) logged.push_back(item.key + "=" + item.value);
  }
  EXPECT_EQ(logged, (std::vector<std::string>{"k1=v1", "k2=v2"}));
  EXPECT_EQ(e->memtable().get("k2"), "v2");
  EXPECT_EQ(e->channel_writer()->counters().messages_sent.load(), 2u);
}

TEST(WriteEngine, RefusesWhatTheFormatsCannotHold) {
  TempDir dir;
  auto e = open_engine(base_config(dir));
  const std::string big_key(65536, 'k');
  const std::string small = "x";
  struct Case {
    std::string_view key;
    std::string_view value;
    std::string text;
  };
  // The value length is checked before any byte of it is read.
  const std::vector<Case> cases = {
      {big_key, "v", "key too long: 65536 bytes (limit 65535)"},
      {"\xFF\xFE", "v", "key is not valid UTF-8"},
      {"k", std::string_view(small.data(), kMaxValueBytes + 1),
       fmt::format("value too large: {} bytes (limit {})", kMaxValueBytes + 1, kMaxValueBytes)},
  };
  for (const auto& c : cases) {
    auto r = e->put(c.key, c.value);
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().display(), c.text);
  }
  // Refused writes are not counted. A put turned away by back pressure is different: it has passed
  // these checks and its value bytes are counted.
  EXPECT_EQ(e->stats().put_value_bytes, 0u);
  EXPECT_TRUE(e->put(std::string(65535, 'k'), "v").has_value());
}

TEST(WriteEngine, BackPressure) {
  {
    // A limit of 0 is never below the memory used, even after a flush.
    TempDir dir;
    StoreConfig cfg = base_config(dir);
    cfg.memory_limit = 0;
    auto e = open_engine(cfg);
    auto r = e->put("k", "v");
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().display(), "Backpressure: MemTable memory limit exceeded");
    EXPECT_EQ(r.error().source(), nullptr);
    EXPECT_EQ(e->stats().put_value_bytes, 1u);
  }
  {
    // At the limit the put flushes first and then succeeds.
    TempDir dir;
    StoreConfig cfg = base_config(dir);
    // One entry uses 61 bytes and a put needs the memory used to be below the limit. The second
    // put finds 61 against 61, flushes, and leaves "xyz" as the only entry.
    cfg.memory_limit = 61;
    auto e = open_engine(cfg);
    ASSERT_TRUE(e->put("abc", "0123456789").has_value());
    ASSERT_TRUE(e->put("xyz", "0123456789").has_value());
    EXPECT_EQ(e->stats().flushes, 1u);
    EXPECT_EQ(e->memtable().entry_count(), 1u);
  }
  {
    // A failing flush is returned and leaves everything in place.
    TempDir dir;
    StoreConfig cfg = base_config(dir);
    // With the log on, the put could meet the injected failure in its own log write. Without it,
    // the next write belongs to the flush.
    cfg.wal_enabled = false;
    cfg.memory_limit = 61;
    auto plan = std::make_shared<FaultPlan>();
    cfg.storage = std::make_shared<FaultyStorage>(plan);
    auto e = open_engine(cfg);
    ASSERT_TRUE(e->put("abc", "0123456789").has_value());
    plan->fail_write_at = plan->writes.load();
    auto r = e->put("xyz", "0123456789");
    ASSERT_FALSE(r.has_value());
    EXPECT_TRUE(r.error().display().starts_with("injected write failure")) << r.error().display();
    EXPECT_EQ(e->memtable().get("abc"), "0123456789");
    EXPECT_FALSE(e->memtable().get("xyz").has_value());
    // No partly written segment or temporary file may remain. There is no wal directory either,
    // because the log is off.
    EXPECT_EQ(testing::list_names(cfg.data_dir), (std::vector<std::string>{"LOCK"}));
  }
}

TEST(WriteEngine, FlushWritesSegmentIndexDenseIndexAndAudit) {
  TempDir dir;
  StoreConfig cfg = base_config(dir);
  cfg.audit_enabled = true;
  cfg.dense_interval = 250;
  LogCapture logs;
  auto e = open_engine(cfg);
  ASSERT_TRUE(e->put("b", "2").has_value());
  ASSERT_TRUE(e->put("a", "1").has_value());
  ASSERT_TRUE(e->flush().has_value());

  const std::string segment = testing::slurp(cfg.data_dir / "segment_0.log");
  // Entries begin behind an 8-byte header, and one with a one-byte key and value takes 14 bytes:
  // "a" at 8, "b" at 22, end at 36. They are sorted by key, while seq_num keeps the insertion
  // order, so "a" has 1 and "b" has 0.
  EXPECT_EQ(segment.size(), 36u);
  auto entries = parse_segment_file(segment);
  ASSERT_TRUE(entries.has_value());
  EXPECT_EQ(entries->at(0).key, "a");
  EXPECT_EQ(entries->at(1).offset, 22u);
  EXPECT_EQ(testing::slurp(cfg.data_dir / "segment_0.idx"),
            R"({"entries":[{"key":"a","offset":8,"seq_num":1},{"key":"b","offset":22,"seq_num":0}],"segment_id":0})");
  auto dense = decode_dense_index(testing::slurp(cfg.data_dir / "segment_0.dense_idx"));
  ASSERT_TRUE(dense.has_value());
  EXPECT_EQ(dense->entries.size(), 2u);
  EXPECT_EQ(dense->dense_interval, 250u);

  const StatsSnapshot s = e->stats();
  EXPECT_EQ(s.flushes, 1u);
  EXPECT_EQ(s.segments_written, 1u);
  EXPECT_EQ(s.segment_bytes, 36u);
  // Each of the two puts adds 117 to the log figure and the segment adds its real size, so the sum
  // is 234 + 36 = 270.
  EXPECT_EQ(s.physical_bytes, 2 * 117u + 36u);
  EXPECT_EQ(e->memtable().entry_count(), 0u);
  EXPECT_EQ(e->memtable().memory_used(), 0);
  EXPECT_EQ(e->segment_state().segment_count.load(), 1u);
  EXPECT_EQ(e->segment_state().segment_total_bytes.load(), 36u);
  ASSERT_EQ(e->segment_state().segments.load()->count(0), 1u);
  {
    std::shared_lock lock(e->key_index().lock);
    EXPECT_EQ(e->key_index().locations.at("b").offset, 22u);
    EXPECT_EQ(e->key_index().locations.at("b").value_length, 1u);
  }
  auto info = logs.matching(log::Level::Info, "Flushed segment");
  ASSERT_EQ(info.size(), 1u);
  EXPECT_EQ(info[0].text, "Flushed segment 0 with 2 entries, 1 zone map blocks");
  EXPECT_EQ(info[0].target, log::kWriteEngineTarget);
  auto saved = logs.matching(log::Level::Debug, "Saved dense index to ");
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].fields.at(0), (std::pair<std::string, std::string>{"segment_id", "0"}));

  const auto audit_files = testing::list_names(cfg.data_dir / "audit");
  ASSERT_EQ(audit_files.size(), 1u);
  const std::string audit = testing::slurp(cfg.data_dir / "audit" / audit_files[0]);
  EXPECT_NE(audit.find(R"("operation":"PUT","keys":["b"],"value_hash":null,"value_size":1,)"), std::string::npos);
  EXPECT_NE(audit.find(R"("operation":"FLUSH","keys":[],"value_hash":null,"value_size":36,)"), std::string::npos);
  // One line for each put and one for the flush, whose value_size is the size of the segment.
  EXPECT_EQ(std::count(audit.begin(), audit.end(), '\n'), 3);

  // An empty memtable takes no segment id.
  ASSERT_TRUE(e->flush().has_value());
  EXPECT_EQ(e->segment_state().next_segment_id.load(), 1u);
}

TEST(WriteEngine, DeletionMarkersTakeASegmentIdButNoEntry) {
  TempDir dir;
  LogCapture logs;
  auto e = open_engine(base_config(dir));
  // The marker goes straight into the memtable. The flush counts it as an entry in its message but
  // writes a segment with just the header, then clears it, so the memtable does not stay full of
  // markers.
  e->memtable().insert_marker("gone");
  ASSERT_TRUE(e->flush().has_value());
  EXPECT_EQ(testing::slurp(e->data_dir() / "segment_0.log"), segment_header());
  EXPECT_EQ(testing::slurp(e->data_dir() / "segment_0.idx"), R"({"entries":[],"segment_id":0})");
  EXPECT_EQ(logs.matching(log::Level::Info, "Flushed segment").at(0).text,
            "Flushed segment 0 with 1 entries, 0 zone map blocks");
  EXPECT_EQ(e->memtable().entry_count(), 0u);
}

TEST(WriteEngine, ThresholdsAndTheRequestFlagTriggerFlushes) {
  TempDir dir;
  StoreConfig cfg = base_config(dir);
  cfg.flush_entries = 3;
  // Flushes then run inside the put that triggers them, so the counter can be checked as soon as
  // the put returns.
  cfg.background_flush = false;
  auto e = open_engine(cfg);
  ASSERT_TRUE(e->put("a", "1").has_value());
  ASSERT_TRUE(e->put("b", "1").has_value());
  EXPECT_EQ(e->stats().flushes, 0u);
  ASSERT_TRUE(e->put("c", "1").has_value());
  EXPECT_EQ(e->stats().flushes, 1u);
  // The request flag alone forces a flush at the next put, although that put leaves a single
  // entry, well below the threshold of 3.
  e->request_flush();
  ASSERT_TRUE(e->put("d", "1").has_value());
  EXPECT_EQ(e->stats().flushes, 2u);
  EXPECT_EQ(testing::list_names(cfg.data_dir).size(), 1 + 2 * 3u + 1);  // LOCK, wal dir, 2 x (log, idx, dense)
}

TEST(WriteEngine, AFailingFlushTriggeredByAWriteIsReturnedWithTheWriteApplied) {
  TempDir dir;
  StoreConfig cfg = base_config(dir);
  cfg.flush_entries = 2;
  cfg.background_flush = false;
  auto plan = std::make_shared<FaultPlan>();
  cfg.storage = std::make_shared<FaultyStorage>(plan);
  auto e = open_engine(cfg);
  ASSERT_TRUE(e->put("a", "1").has_value());
  // Armed after the first put, so the next file created is the one for the segment.
  plan->fail_create_at = plan->creates.load();
  auto r = e->put("b", "2");
  ASSERT_FALSE(r.has_value());
  EXPECT_TRUE(r.error().display().starts_with("injected create failure")) << r.error().display();
  // The error concerns the flush, not the write: the value is already in the memtable. A caller
  // must not take this error to mean that the put had no effect.
  EXPECT_EQ(e->memtable().get("b"), "2");
  EXPECT_EQ(e->compaction_channel(), nullptr);
}

TEST(WriteEngine, BackgroundFlushWritesSegmentsOffTheWritersPath) {
  TempDir dir;
  StoreConfig cfg = base_config(dir);
  cfg.flush_entries = 2;
  cfg.background_flush = true;
  auto plan = std::make_shared<FaultPlan>();
  cfg.storage = std::make_shared<FaultyStorage>(plan);
  // Declared before the engine and so destroyed after it, which keeps the capture in place while
  // the background flush can still log.
  LogCapture logs;
  auto e = open_engine(cfg);
  // Polls for at least two seconds before giving up, since the flush runs on another thread and
  // its end cannot be seen from the put.
  auto wait_for = [&](auto done) {
    for (int i = 0; i < 2000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return done();
  };
  plan->fail_create_at = plan->creates.load();
  ASSERT_TRUE(e->put("a", "1").has_value());
  ASSERT_TRUE(e->put("b", "2").has_value());  // crosses the threshold; the flush fails in the background
  ASSERT_TRUE(wait_for([&] { return !logs.matching(log::Level::Warn, "Background flush failed").empty(); }));
  EXPECT_EQ(e->memtable().entry_count(), 2u);
  ASSERT_TRUE(e->put("c", "3").has_value());  // crosses again; this flush succeeds
  ASSERT_TRUE(wait_for([&] { return e->stats().flushes == 1; }));
  // The failed flush used up id 0, so the next one writes segment 1.
  EXPECT_TRUE(std::filesystem::exists(cfg.data_dir / "segment_1.log"));
  // This is read right after the counter changes, so it relies on a flush being counted after the
  // memtable is cleared.
  EXPECT_EQ(e->memtable().entry_count(), 0u);
}

TEST(WriteEngine, CompactionRequestsEveryIntervalPlusOneWrites) {
  TempDir dir;
  StoreConfig cfg = base_config(dir);
  // A request goes out when the count of writes exceeds the interval, and the count then starts
  // again. With 3, writes 1 to 3 stay quiet and the fourth asks, then the eighth and the twelfth.
  cfg.compaction_interval = 3;
  cfg.compaction_enabled = true;
  cfg.compaction_channel_enabled = true;
  auto e = open_engine(cfg);
  std::vector<std::size_t> requested_at;
  for (std::size_t i = 1; i <= 12; ++i) {
    ASSERT_TRUE(e->put(fmt::format("k{}", i), "v").has_value());
    std::vector<CompactionRequest> got;
    // Emptied after each put with no wait, so a request found here belongs to the put just made.
    e->compaction_channel()->receive_all(got, std::chrono::milliseconds(0));
    if (!got.empty()) requested_at.push_back(i);
  }
  EXPECT_EQ(requested_at, (std::vector<std::size_t>{4, 8, 12}));

  // An attached worker is asked first.
  LogCapture logs;
  auto worker = std::make_shared<CompactionWorker>(8);
  e->attach_compaction_worker(worker);
  // The twelfth write restarted the count, so four more writes give exactly one request, which
  // must go to the worker.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(e->put("w", "v").has_value());
  std::vector<CompactionRequest> got;
  worker->requests.receive_all(got, std::chrono::milliseconds(0));
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].kind, 0);
  EXPECT_EQ(logs.matching(log::Level::Debug, "Compaction requested via async channel").size(), 1u);
}

TEST(WriteEngine, CompactionOffSendsNothing) {
  struct Case {
    bool enabled;
    bool channel_enabled;
  };
  for (const Case& c : {Case{false, true}, Case{true, false}, Case{false, false}}) {
    TempDir dir;
    StoreConfig cfg = base_config(dir);
    // With an interval of 0 and compaction on, each write would exceed the interval and ask. An
    // empty queue after five puts is therefore the work of the two switches.
    cfg.compaction_interval = 0;
    cfg.compaction_enabled = c.enabled;
    cfg.compaction_channel_enabled = c.channel_enabled;
    auto e = open_engine(cfg);
    auto worker = std::make_shared<CompactionWorker>(8);
    e->attach_compaction_worker(worker);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(e->put("k", "v").has_value());
    std::vector<CompactionRequest> got;
    worker->requests.receive_all(got, std::chrono::milliseconds(0));
    EXPECT_TRUE(got.empty()) << c.enabled << c.channel_enabled;
    // The engine may have no channel of its own, depending on the settings, so the pointer is
    // tested first.
    if (auto own = e->compaction_channel()) {
      own->receive_all(got, std::chrono::milliseconds(0));
      EXPECT_TRUE(got.empty()) << c.enabled << c.channel_enabled;
    }
  }
}

TEST(WriteEngine, FailedIndexWriteRollsTheFlushBack) {
  TempDir dir;
  StoreConfig cfg = base_config(dir);
  cfg.index_dir = dir.path() / "index";
  auto e = open_engine(cfg);
  ASSERT_TRUE(e->put("a", "1").has_value());
  // Removing the index directory lets the segment itself be written and makes the index step fail,
  // so the flush has something to undo.
  std::filesystem::remove_all(*cfg.index_dir);
  auto r = e->flush();
  ASSERT_FALSE(r.has_value());
  EXPECT_TRUE(r.error().display().starts_with("I/O error: ")) << r.error().display();
  ASSERT_NE(r.error().index_error(), nullptr);
  {
    // The scope ends the shared lock before the next flush, which has to add to this registry.
    std::shared_lock lock(e->registry().lock);
    EXPECT_TRUE(e->registry().indexes.empty());
    EXPECT_TRUE(e->registry().dense_indexes.empty());
  }
  // The segment file is gone again and the entry is still in the memtable, so a later flush can
  // repeat the work. It does so under id 1, because the failed attempt does not give its id back.
  EXPECT_EQ(testing::list_names(cfg.data_dir), (std::vector<std::string>{"LOCK", "wal"}));
  EXPECT_EQ(e->memtable().get("a"), "1");

  std::filesystem::create_directories(*cfg.index_dir);
  ASSERT_TRUE(e->flush().has_value());
  EXPECT_TRUE(std::filesystem::exists(cfg.data_dir / "segment_1.log"));
  EXPECT_TRUE(std::filesystem::exists(*cfg.index_dir / "segment_1.idx"));
}

TEST(WriteEngine, FailedDenseIndexIsLoggedAndTheFlushGoesOn) {
  TempDir dir;
  StoreConfig cfg = base_config(dir);
  auto plan = std::make_shared<FaultPlan>();
  cfg.storage = std::make_shared<FaultyStorage>(plan);
  LogCapture logs;
  auto e = open_engine(cfg);
  ASSERT_TRUE(e->put("a", "1").has_value());
  // Counting from zero, the current count is the next file created and one more is the file after
  // it.
  plan->fail_create_at = plan->creates.load() + 1;  // the segment, then the dense index
  ASSERT_TRUE(e->flush().has_value());
  auto warn = logs.matching(log::Level::Warn, "Failed to save dense index: ");
  ASSERT_EQ(warn.size(), 1u);
  EXPECT_EQ(warn[0].fields.at(0).second, "0");
  EXPECT_FALSE(std::filesystem::exists(cfg.data_dir / "segment_0.dense_idx"));
  // The main index is still written. A missing dense index costs a warning, while a missing main
  // index undoes the flush.
  EXPECT_TRUE(std::filesystem::exists(cfg.data_dir / "segment_0.idx"));
}

TEST(WriteEngine, OpenRemovesTemporaryOrphansAndContinuesSegmentIds) {
  TempDir dir;
  StoreConfig cfg = base_config(dir);
  std::filesystem::create_directories(cfg.data_dir);
  // Temporary files are removed and their ids 4 and 5 are ignored. The next id follows the highest
  // finished segment, 2, so the flush writes segment 3.
  for (const char* name : {".segment_5.log.tmp", "segment_4.dense_idx.tmp", "segment_4.idx.tmp", "segment_2.log"}) {
    std::ofstream(cfg.data_dir / name) << "x";
  }
  auto e = open_engine(cfg);
  // The log is on, yet there is no wal directory after open; it appears with the first write.
  EXPECT_EQ(testing::list_names(cfg.data_dir), (std::vector<std::string>{"LOCK", "segment_2.log"}));
  ASSERT_TRUE(e->put("k", "v").has_value());
  ASSERT_TRUE(e->flush().has_value());
  EXPECT_TRUE(std::filesystem::exists(cfg.data_dir / "segment_3.log"));
  EXPECT_EQ(testing::slurp(cfg.data_dir / "segment_2.log"), "x");
}

TEST(WriteEngine, OpenRefusesWhenSegmentIdsAreUsedUp) {
  TempDir dir;
  StoreConfig cfg = base_config(dir);
  std::filesystem::create_directories(cfg.data_dir);
  // The name holds the largest 64-bit id. Adding one would wrap to 0 and start numbering from the
  // beginning, so open fails instead.
  test_support::spit(cfg.data_dir / "segment_18446744073709551615.log", "x");
  auto e = WriteEngine::open(cfg);
  ASSERT_FALSE(e.has_value());
  EXPECT_EQ(e.error().display(),
            fmt::format("segment ids are used up in {} (segment_18446744073709551615.log exists)", cfg.data_dir.string()));
}

TEST(WriteEngine, ASecondStoreOnTheSameDirectoryIsRefused) {
  TempDir dir;
  // Must stay alive while the second open is tried, since the directory is refused only while a
  // store is using it.
  auto first = open_engine(base_config(dir));
  auto second = WriteEngine::open(base_config(dir));
  ASSERT_FALSE(second.has_value());
  EXPECT_NE(second.error().display().find("in use by another store"), std::string::npos);
}

TEST(WriteEngine, ReleaseKeepsAcknowledgedWrites) {
  {
    // Without a log, release flushes.
    TempDir dir;
    StoreConfig cfg = base_config(dir);
    cfg.wal_enabled = false;
    { ASSERT_TRUE(open_engine(cfg)->put("k", "v").has_value()); }
    auto entries = parse_segment_file(testing::slurp(cfg.data_dir / "segment_0.log"));
    ASSERT_TRUE(entries.has_value());
    ASSERT_EQ(entries->size(), 1u);
    EXPECT_EQ(entries->at(0).stored_value, "v");
  }
  {
    // With a log, release writes its buffer out and makes no segment.
    TempDir dir;
    StoreConfig cfg = base_config(dir);
    cfg.sync_mode = WalSyncMode::Never;
    Path wal;
    {
      auto e = open_engine(cfg);
      ASSERT_TRUE(e->put("k1", "v").has_value());
      ASSERT_TRUE(e->put("k2", "v").has_value());
      // The path is copied because the engine is gone when the log is scanned. While the engine
      // lives the file is still empty, as Never leaves both records in the buffer.
      wal = *e->wal_path();
      EXPECT_EQ(testing::slurp(wal), "");
    }
    EXPECT_EQ(scan_wal(testing::slurp(wal)).record_count, 2u);
    EXPECT_FALSE(std::filesystem::exists(cfg.data_dir / "segment_0.log"));
  }
}

// Every write is logged exactly once, and the memtable holds for each key the
// value of the last record logged for it, with any number of writers.
TEST(WriteEngine, ConcurrentWritersKeepLogOrder) {
  for (bool channel : {false, true}) {
    TempDir dir;
    StoreConfig cfg = base_config(dir);
    cfg.wal_channel_enabled = channel;
    cfg.sync_mode = WalSyncMode::Never;
    cfg.wal_channel_capacity = 4;  // some writes fall back to the direct path
    auto e = open_engine(cfg);
    constexpr int kThreads = 4, kWrites = 300;
    {
      // Seven keys shared by four threads make writers meet on the same key, where a memtable
      // update out of log order would show. The block joins the threads before anything is read.
      std::vector<std::jthread> threads;
      for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
          for (int i = 0; i < kWrites; ++i) {
            ASSERT_TRUE(e->put(fmt::format("key{}", i % 7), fmt::format("t{}-{}", t, i)).has_value());
          }
        });
      }
    }
    const Path wal = *e->wal_path();
    std::map<std::string, std::string> held;  // copied: the views end with the engine
    for (const auto& entry : e->memtable().snapshot()) held.emplace(entry.key, entry.value.view());
    // With Never, records may still be in the writer's buffer. The release writes them out, so the
    // log is complete when it is scanned.
    e.reset();
    auto scan = scan_wal(testing::slurp(wal));
    ASSERT_FALSE(scan.torn_tail);
    std::map<std::string, std::string> last;
    std::size_t logged = 0;
    for (const auto& r : scan.records) {
      // Direct writes appear as put records whose payload must be unwrapped, and channel writes as
      // batch items that hold the bare value. Later records overwrite earlier ones in the map,
      // which leaves the last logged value for each key.
      if (r.kind == WalKind::Put) {
        last[r.key] = std::string(*unwrap_log_payload(r.value));
        ++logged;
      }
      for (const auto& item : r.items) {
        last[item.key] = item.value;
        ++logged;
      }
    }
    EXPECT_EQ(logged, std::size_t{kThreads * kWrites}) << "channel " << channel;
    EXPECT_EQ(held, last) << "channel " << channel;
  }
}

// Writes that land between a flush's snapshot and its clear stay in the
// memtable and reach a later segment.
TEST(WriteEngine, WritesDuringFlushesAreNeverLost) {
  TempDir dir;
  StoreConfig cfg = base_config(dir);
  cfg.sync_mode = WalSyncMode::Never;
  cfg.wal_enabled = false;
  auto e = open_engine(cfg);
  constexpr int kWrites = 2000;
  std::atomic<bool> done{false};
  {
    // The flusher runs until done is set. Clearing the vector joins both writers first, so flushes
    // go on for as long as they write; done must then be set before the block ends, or joining the
    // flusher would never return.
    std::jthread flusher([&] {
      while (!done) ASSERT_TRUE(e->flush().has_value());
    });
    std::vector<std::jthread> writers;
    for (int t = 0; t < 2; ++t) {
      writers.emplace_back([&, t] {
        for (int i = 0; i < kWrites; ++i) ASSERT_TRUE(e->put(fmt::format("w{}-{}", t, i), "v").has_value());
      });
    }
    writers.clear();
    done = true;
  }
  // Picks up writes that arrived after the flusher's last snapshot.
  ASSERT_TRUE(e->flush().has_value());
  // Each write has its own key, so a lost one makes the set smaller than 4000. A set also ignores
  // a key that reached two segments, which this test does not forbid.
  std::set<std::string> keys;
  for (const auto& name : testing::list_names(cfg.data_dir)) {
    if (!name.ends_with(".log")) continue;
    auto entries = parse_segment_file(testing::slurp(cfg.data_dir / name));
    ASSERT_TRUE(entries.has_value()) << name;
    for (const auto& en : *entries) keys.insert(en.key);
  }
  EXPECT_EQ(keys.size(), 2u * kWrites);
  EXPECT_EQ(e->memtable().entry_count(), 0u);
}

// Reports itself as enabled but fails on each value, which forces the flush to decide between
// storing a value plain and giving up.
class FailingCompressor final : public ValueCompressor {
 public:
  FailingCompressor() : ValueCompressor(true) {}
  std::expected<std::string, StoreError> compress(std::string_view) const override {
    return std::unexpected(StoreError::formatted("zstd compression failed: Allocation error : not enough memory"));
  }
};

TEST(WriteEngine, CompressionStoresFramesAndNeverAPlainValueThatLooksLikeOne) {
  {
    TempDir dir;
    StoreConfig cfg = base_config(dir);
    cfg.compression_enabled = true;
    auto e = open_engine(cfg);
    // The value itself begins with the zstd magic, so finding that prefix in the segment proves
    // nothing alone. The smaller stored size shows that the value was compressed, while the key
    // index keeps the length before compression.
    const std::string value = std::string(kZstdMagic) + std::string(1000, 'q');
    ASSERT_TRUE(e->put("k", value).has_value());
    ASSERT_TRUE(e->flush().has_value());
    auto entries = parse_segment_file(testing::slurp(cfg.data_dir / "segment_0.log"));
    ASSERT_TRUE(entries.has_value());
    EXPECT_TRUE(entries->at(0).stored_value.starts_with(kZstdMagic));
    EXPECT_LT(entries->at(0).stored_value.size(), value.size());
    std::shared_lock lock(e->key_index().lock);
    EXPECT_EQ(e->key_index().locations.at("k").value_length, value.size());
  }
  {
    TempDir dir;
    StoreConfig cfg = base_config(dir);
    cfg.compressor = std::make_shared<FailingCompressor>();
    LogCapture logs;
    auto e = open_engine(cfg);
    ASSERT_TRUE(e->put("plain", "value").has_value());
    // Stored plain, this value would look like a compressed frame when read back. The flush must
    // fail as a whole, although "plain" could have been stored uncompressed.
    ASSERT_TRUE(e->put("zz", std::string(kZstdMagic) + "x").has_value());
    auto r = e->flush();
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().display(), "zstd compression failed: Allocation error : not enough memory");
    EXPECT_EQ(testing::list_names(cfg.data_dir), (std::vector<std::string>{"LOCK", "wal"}));
    EXPECT_EQ(e->memtable().entry_count(), 2u);

    // Without such a value the flush stores values plain, one warning each.
    ASSERT_TRUE(e->put("zz", "ordinary").has_value());
    ASSERT_TRUE(e->flush().has_value());
    // Segment 0 was undone and its id is not used again.
    auto entries = parse_segment_file(testing::slurp(cfg.data_dir / "segment_1.log"));
    ASSERT_TRUE(entries.has_value());
    EXPECT_EQ(entries->at(0).stored_value, "value");
    auto warnings = logs.matching(log::Level::Warn, "Dictionary compression failed for key 'plain': ");
    // "plain" sorts before "zz", so the failed flush had already warned about it before it gave
    // up.
    EXPECT_EQ(warnings.size(), 2u);  // once per flush attempt
    EXPECT_EQ(warnings[0].text,
              "Dictionary compression failed for key 'plain': zstd compression failed: Allocation error : not "
              "enough memory, using uncompressed value");
  }
}

TEST(WriteEngine, ADisabledCompressorStoresValuesAsTheyAre) {
  TempDir dir;
  StoreConfig cfg = base_config(dir);
  cfg.compressor = std::make_shared<ValueCompressor>(false);
  auto e = open_engine(cfg);
  // With compression off, the prefix is no ground for refusal. The same kind of value that stops
  // the flush under a failing compressor is stored byte for byte.
  const std::string value = std::string(kZstdMagic) + std::string(100, 'q');
  ASSERT_TRUE(e->put("k", value).has_value());
  ASSERT_TRUE(e->flush().has_value());
  auto entries = parse_segment_file(testing::slurp(cfg.data_dir / "segment_0.log"));
  ASSERT_TRUE(entries.has_value());
  EXPECT_EQ(entries->at(0).stored_value, value);
  auto dense = decode_dense_index(testing::slurp(cfg.data_dir / "segment_0.dense_idx"));
  ASSERT_TRUE(dense.has_value());
  EXPECT_EQ(dense->entries.at("k").value_len, value.size());
}

// Runs in a forked child under a limit of 256 open files: 5,000 flushes, each
// followed by a put that sees the flushed value's segment. Exits 0 when every
// flush and put succeeded; otherwise prints the failure and exits non-zero.
[[noreturn]] void flush_many_under_descriptor_limit(const Path& dir) {
  constexpr rlim_t kDescriptorLimit = 256;
  constexpr int kFlushes = 5000;
  // Lowers the hard limit along with the soft one, which an ordinary process cannot raise again,
  // so this belongs in a child. A single descriptor kept per flush would use up 256 long before
  // 5,000 flushes are done.
  const rlimit limit{kDescriptorLimit, kDescriptorLimit};
  if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(2);
  log::set_sink([](const log::Record&) {});  // 5,000 info lines say nothing here
  StoreConfig cfg;
  cfg.data_dir = dir;
  cfg.sync_mode = WalSyncMode::Never;  // the limit, not the disk, is under test
  auto kv = FileKv::open(cfg);
  if (!kv) {
    std::fprintf(stderr, "open: %s\n", kv.error().display().c_str());
    _exit(3);
  }
  for (int i = 0; i < kFlushes; ++i) {
    if (auto ok = kv->put(fmt::format("key-{}", i), "value"); !ok) {
      std::fprintf(stderr, "put %d: %s\n", i, ok.error().display().c_str());
      _exit(4);
    }
    if (auto ok = kv->flush(); !ok) {
      std::fprintf(stderr, "flush %d: %s\n", i, ok.error().display().c_str());
      _exit(5);
    }
  }
  // Every published segment still reads, though most readers were closed.
  const auto segments = kv->engine().segment_state().segments.load();
  if (segments->size() != kFlushes) _exit(6);
  // The loaded map keeps its handles alive during the walk, and each reader is dropped at the end
  // of its turn. That matters because 5,000 open readers would not fit under the limit.
  for (const auto& [id, handle] : *segments) {
    auto reader = handle->reader();
    if (!reader || !(*reader)->mapping() ||
        !(*reader)->mapping()->bytes().starts_with(segment_header()) || handle->holds_write_file()) {
      std::fprintf(stderr, "segment %llu does not read back\n", static_cast<unsigned long long>(id));
      _exit(7);
    }
  }
  _exit(0);
}

TEST(WriteEngine, ThousandsOfFlushesStayWithinTheDescriptorLimit) {
  // Every flush syncs four times, and thousands of flushes on a busy disk
  // take minutes that say nothing about descriptors.
  ScratchDir dir("pellrun-flushes");
  // Empties the output buffers so that the child does not start with a copy of text still waiting
  // to be printed.
  std::fflush(nullptr);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The call never returns, so the child does not run the rest of the test.
  if (child == 0) flush_many_under_descriptor_limit(dir.path() / "data");
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // False if a signal ended the child; its exit code would then mean nothing.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(FileKv, OpensWithDefaultsAndPuts) {
  TempDir dir;
  StoreConfig cfg;
  cfg.data_dir = dir.path() / "store";
  auto kv = FileKv::open(cfg);
  ASSERT_TRUE(kv.has_value()) << kv.error().display();
  ASSERT_TRUE(kv->put("pellrun:context_log:v1:default", "[]").has_value());
  ASSERT_TRUE(kv->put("pellrun:context_log:v1:default", "[1]").has_value());
  // Overwriting a key counts as another insert, so two puts of one key give 2.
  EXPECT_EQ(kv->stats().memtable_inserts, 2u);
  EXPECT_EQ(kv->engine().memtable().get("pellrun:context_log:v1:default"), "[1]");
  EXPECT_EQ(kv->cache(), nullptr);
  auto missing = FileKv::open(StoreConfig{});
  ASSERT_FALSE(missing.has_value());
  EXPECT_EQ(missing.error().display(), "data directory is not set");
}

}  // namespace
}  // namespace pellrun::filekv
