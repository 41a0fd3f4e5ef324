/*
 * Drives WalWriter against a storage back end that counts writes, flushes and syncs and can fail a
 * chosen one. Each test opens a writer through Fixture, appends through put, and then judges the
 * result by the counters in the shared FaultPlan or by scanning the log file. Appends may stay in
 * the writer's buffer until a threshold, a sync or the writer's release, so where a test reads the
 * file matters. Opening on an existing log repairs its tail and continues its numbering.
 */
#include "filekv/wal/wal_writer.h"

#include <gtest/gtest.h>

#include "filekv/checksum.h"
#include "test_support.h"

namespace pellrun::filekv {
namespace {

using testing::FaultPlan;
using testing::FaultyStorage;
using testing::TempDir;

// Members initialise in the order they are declared: storage needs plan, and the paths need dir.
// The plan is shared with the storage, so a test can read counters and arm failures while a writer
// is in use.
struct Fixture {
  TempDir dir;
  std::shared_ptr<FaultPlan> plan = std::make_shared<FaultPlan>();
  std::shared_ptr<StorageBackend> storage = std::make_shared<FaultyStorage>(plan);
  Path wal_dir = dir.path() / "wal";
  Path wal_file = wal_dir / "wal.log";

  std::unique_ptr<WalWriter> writer(WalSyncMode mode, std::uint64_t interval_ms = 1000) {
    return std::make_unique<WalWriter>(storage, wal_dir, wal_file, mode, interval_ms);
  }
  WalScan scan() { return scan_wal(testing::slurp(wal_file)); }
};

// The writer takes the digest from its caller, so the helper computes the one that matches the
// value.
std::expected<void, StorageError> put(WalWriter& w, std::string_view key, std::string_view value) {
  return w.append_put(key, value, xxh3_64(value));
}

TEST(WalWriter, SyncModesOnACountingBackEnd) {
  struct Case {
    const char* name;
    WalSyncMode mode;
    std::uint64_t interval_ms;
    long writes, flushes, syncs;  // after three small appends
  };
  // The counters are read while the writer still lives, because its release would write the buffer
  // out. With an interval of zero each append is already due, which costs a write and a sync but
  // no separate flush.
  const std::vector<Case> cases = {
      {"every append", WalSyncMode::EveryAppend, 1000, 3, 3, 3},
      {"interval not yet passed", WalSyncMode::Interval, 1000, 0, 0, 0},
      {"interval of zero", WalSyncMode::Interval, 0, 3, 0, 3},
      {"never", WalSyncMode::Never, 1000, 0, 0, 0},
  };
  for (const auto& c : cases) {
    Fixture f;
    auto w = f.writer(c.mode, c.interval_ms);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(put(*w, "k", "v").has_value()) << c.name;
    EXPECT_EQ(f.plan->writes.load(), c.writes) << c.name;
    EXPECT_EQ(f.plan->flushes.load(), c.flushes) << c.name;
    EXPECT_EQ(f.plan->syncs.load(), c.syncs) << c.name;
  }
}

TEST(WalWriter, BufferIsWrittenOutAtThresholdWithoutSync) {
  Fixture f;
  auto w = f.writer(WalSyncMode::Interval, 1000);
  ASSERT_TRUE(put(*w, "small", "v").has_value());
  EXPECT_EQ(f.plan->writes.load(), 0);
  // The value alone is as large as the threshold, so this append pushes the buffer over it. Both
  // records leave in a single write, and the scan finds them although nothing was synced.
  ASSERT_TRUE(put(*w, "big", std::string(kWalBufferThreshold, 'x')).has_value());
  EXPECT_EQ(f.plan->writes.load(), 1);
  EXPECT_EQ(f.plan->syncs.load(), 0);
  EXPECT_EQ(f.scan().record_count, 2u);
}

TEST(WalWriter, ReleaseWritesOutAndFlushesOnlyANonEmptyBuffer) {
  Fixture f;
  { auto w = f.writer(WalSyncMode::Never); }
  EXPECT_EQ(f.plan->writes.load(), 0);
  EXPECT_EQ(f.plan->flushes.load(), 0);
  {
    auto w = f.writer(WalSyncMode::Never);
    ASSERT_TRUE(put(*w, "k", "v").has_value());
  }
  EXPECT_EQ(f.plan->writes.load(), 1);
  EXPECT_EQ(f.plan->flushes.load(), 1);
  EXPECT_EQ(f.scan().record_count, 1u);
}

TEST(WalWriter, ReopenAppendsAfterExistingRecordsAndContinuesNumbering) {
  Fixture f;
  {
    auto w = f.writer(WalSyncMode::EveryAppend);
    ASSERT_TRUE(put(*w, "a", "1").has_value());
    ASSERT_TRUE(put(*w, "b", "2").has_value());
  }
  {
    auto w = f.writer(WalSyncMode::EveryAppend);
    ASSERT_TRUE(put(*w, "c", "3").has_value());
  }
  auto scan = f.scan();
  EXPECT_FALSE(scan.torn_tail);
  ASSERT_EQ(scan.records.size(), 3u);
  EXPECT_EQ(scan.records[0].key, "a");
  EXPECT_EQ(scan.records[2].key, "c");
  // Numbering starts at 0, so the first writer used 0 and 1, and the second must learn from the
  // file that 2 is next.
  EXPECT_EQ(scan.records[2].sequence, 2u);
}

TEST(WalWriter, TornTailIsCutBeforeAppending) {
  Fixture f;
  {
    auto w = f.writer(WalSyncMode::EveryAppend);
    ASSERT_TRUE(put(*w, "a", "1").has_value());
  }
  std::string whole = testing::slurp(f.wal_file);
  std::string torn;
  // The half-written frame carries sequence 1. Because it is cut, the next record takes 1 again
  // and the log shows no gap.
  encode_logged_put_frame(torn, 1, "half", "written", xxh3_64("written"));
  {
    // The block closes the stream, so the 38 of 77 bytes are in the file before the next writer
    // opens it.
    std::ofstream out(f.wal_file, std::ios::binary | std::ios::app);
    out << torn.substr(0, torn.size() / 2);
  }
  testing::LogCapture logs;
  {
    auto w = f.writer(WalSyncMode::EveryAppend);
    ASSERT_TRUE(put(*w, "b", "2").has_value());
  }
  auto scan = f.scan();
  EXPECT_FALSE(scan.torn_tail);
  ASSERT_EQ(scan.records.size(), 2u);
  EXPECT_EQ(scan.records[1].key, "b");
  EXPECT_EQ(scan.records[1].sequence, 1u);
  EXPECT_EQ(logs.matching(log::Level::Warn, "Cutting torn write-ahead log tail").size(), 1u);
}

// Damage at the end of the log is cut; damage with data after it is cut too,
// but only after the whole log was kept beside it.
TEST(WalWriter, DamageInsideTheLogIsKeptBeforeItIsCut) {
  std::string log;
  encode_logged_put_frame(log, 0, "a", "1", xxh3_64("1"));
  const std::size_t second = log.size();
  encode_logged_put_frame(log, 1, "b", "2", xxh3_64("2"));
  const std::size_t third = log.size();
  encode_logged_put_frame(log, 2, "c", "3", xxh3_64("3"));
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t kept;  // bytes of the log before the new record
    bool copied;       // the damaged log was kept whole beside it
  };
  std::string flipped_middle = log;
  // Frames here are 68 bytes, so the second starts at 68 and the third at 136. Offset 20 within a
  // frame hits the digest text and leaves the length field intact, so the end of the damaged
  // frame, and whether data follows it, can still be found.
  flipped_middle[second + 20] ^= 0x01;
  std::string flipped_last = log;
  flipped_last[third + 20] ^= 0x01;
  const std::vector<Case> cases = {
      {"bit flip in a middle record", flipped_middle, second, true},
      {"short frame with data after it", log.substr(0, second) + std::string(4, '\0') + log.substr(second), second,
       true},
      {"bit flip in the last record", flipped_last, third, false},
      {"zero bytes after the last record", log + std::string(100, '\0'), log.size(), false},
  };
  for (const auto& c : cases) {
    Fixture f;
    std::filesystem::create_directories(f.wal_dir);
    test_support::spit(f.wal_file, c.bytes);
    testing::LogCapture logs;
    auto w = f.writer(WalSyncMode::EveryAppend);
    ASSERT_TRUE(put(*w, "d", "4").has_value()) << c.name;
    const std::string now = testing::slurp(f.wal_file);
    EXPECT_EQ(now.substr(0, c.kept), c.bytes.substr(0, c.kept)) << c.name;
    auto scan = scan_wal(now);
    EXPECT_FALSE(scan.torn_tail) << c.name;
    // The kept bytes are whole frames of 68, plus the new record: 68 / 68 + 1 = 2, 136 / 68 + 1 =
    // 3, and 204 / 68 + 1 = 4 for the log followed by zero bytes.
    ASSERT_EQ(scan.records.size(), c.kept / second + 1) << c.name;
    EXPECT_EQ(scan.records.back().key, "d") << c.name;
    const Path copy = f.wal_dir / "wal.log.damaged-1";
    EXPECT_EQ(std::filesystem::exists(copy), c.copied) << c.name;
    if (c.copied) {
      EXPECT_EQ(testing::slurp(copy), c.bytes) << c.name;
      EXPECT_EQ(logs.matching(log::Level::Warn, "Write-ahead log damaged at byte ").size(), 1u) << c.name;
    }
  }
}

TEST(WalWriter, FailedWriteOrSyncLatchesAndNothingFollowsIt) {
  struct Case {
    const char* name;
    bool fail_sync;
    bool partial;
  };
  for (const Case& c : {Case{"partial write", false, true}, Case{"failed write", false, false},
                        Case{"failed sync", true, false}}) {
    Fixture f;
    auto w = f.writer(WalSyncMode::EveryAppend);
    ASSERT_TRUE(put(*w, "a", "1").has_value());
    if (c.fail_sync) {
      // Calls are numbered from zero, so the current count names the next call, the one made by
      // the put of "b".
      f.plan->fail_sync_at = f.plan->syncs.load();
    } else {
      f.plan->fail_write_at = f.plan->writes.load();
      f.plan->partial_write = c.partial;
    }
    auto failed = put(*w, "b", "2");
    ASSERT_FALSE(failed.has_value()) << c.name;
    EXPECT_TRUE(failed.error().is_io()) << c.name;
    const long writes = f.plan->writes.load();
    auto later = put(*w, "c", "3");
    ASSERT_FALSE(later.has_value()) << c.name;
    // The later put repeats the first error and never reaches the storage. Writing on would put
    // frames behind a tail of unknown state, where a scan might not reach them.
    EXPECT_EQ(later.error().display(), failed.error().display()) << c.name;
    w.reset();
    EXPECT_EQ(f.plan->writes.load(), writes) << c.name << ": nothing written after the failure";
    auto scan = f.scan();
    // Whether "b" is in the file depends on the case: after a failed sync its bytes may already be
    // written. Only "a" must be there, and "c" must not.
    ASSERT_GE(scan.records.size(), 1u) << c.name;
    EXPECT_EQ(scan.records[0].key, "a") << c.name;
    for (const auto& r : scan.records) EXPECT_NE(r.key, "c") << c.name;
  }
}

TEST(WalWriter, EmptyBatchUsesNoSequenceNumber) {
  Fixture f;
  auto w = f.writer(WalSyncMode::EveryAppend);
  ASSERT_TRUE(w->append_batch({}).has_value());
  // A number spent on an empty batch would leave a gap, since no frame is written for it.
  EXPECT_EQ(w->next_sequence(), 0u);
  const std::vector<WalBatchItem> items = {{"x", "1"}, {"y", "2"}, {"z", "3"}};
  ASSERT_TRUE(w->append_batch(items).has_value());
  EXPECT_EQ(w->next_sequence(), 1u);
  auto scan = f.scan();
  ASSERT_EQ(scan.records.size(), 1u);
  EXPECT_EQ(scan.records[0].items.size(), 3u);
}

}  // namespace
}  // namespace pellrun::filekv
