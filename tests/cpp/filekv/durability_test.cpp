// Durability: a writer killed at random points leaves a log that reads to a
// prefix holding every acknowledged put, and segments that are absent or
// whole; injected write and sync failures never produce a phantom success.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <random>
#include <set>
#include <thread>

#include "filekv/checksum.h"
#include "filekv/file_kv.h"
#include "filekv/segment/segment_format.h"
#include "test_support.h"

namespace pellrun::filekv {
namespace {

using testing::FaultPlan;
using testing::FaultyStorage;
using testing::ScratchDir;
using testing::TempDir;

// A memtable this small is flushed every few puts, so a writer killed after
// a few dozen puts has flushed more than once, and a good share of its time
// goes to flushes, where a kill can then land.
constexpr int kFlushEntries = 8;

// The direct-logging writer flushes inline, the channel writer in the
// background, so a kill can land inside either kind of flush.
StoreConfig crash_config(const Path& dir, bool channel) {
  StoreConfig c;
  c.data_dir = dir;
  c.wal_channel_enabled = channel;
  c.background_flush = channel;
  c.sync_mode = WalSyncMode::EveryAppend;
  c.flush_entries = kFlushEntries;  // flushes happen while the writer runs
  c.dense_interval = 300;
  return c;
}

std::string value_for(int round, int i) { return std::string(static_cast<std::size_t>(1 + (i * 37) % 300), 'a' + round); }

// Runs in the forked child: makes puts number 0 to `limit` - 1, reporting
// each acknowledged index on `fd`, then waits to be killed (a background
// flush may still be running). Never returns.
[[noreturn]] void writer_child(const Path& dir, bool channel, int round, int limit, int fd) {
  auto kv = FileKv::open(crash_config(dir, channel));
  if (!kv) _exit(3);
  std::vector<std::thread> threads;
  std::atomic<int> next{0};
  for (int t = 0; t < 2; ++t) {
    threads.emplace_back([&] {
      for (;;) {
        int i = next++;
        if (i >= limit) {
          for (;;) ::pause();
        }
        if (!kv->put(fmt::format("r{}-{}", round, i), value_for(round, i))) _exit(4);
        std::int32_t ack = i;
        if (::write(fd, &ack, sizeof ack) != sizeof ack) _exit(5);
      }
    });
  }
  for (auto& t : threads) t.join();
  _exit(0);
}

// Every logged put, by key, from the readable prefix of the log.
std::map<std::string, std::string> logged_values(const WalScan& scan) {
  std::map<std::string, std::string> out;
  for (const auto& r : scan.records) {
    if (r.kind == WalKind::Put) {
      auto v = unwrap_log_payload(r.value);
      EXPECT_TRUE(v.has_value()) << r.key;
      if (v) out[r.key] = std::string(*v);
    }
    for (const auto& item : r.items) {
      EXPECT_EQ(item.digest, digest_text(xxh3_64(item.value)));
      out[item.key] = item.value;
    }
  }
  return out;
}

void expect_segments_whole(const Path& dir) {
  for (const auto& name : testing::list_names(dir)) {
    if (name.starts_with("segment_") && name.ends_with(".log")) {
      auto parsed = parse_segment_file(testing::slurp(dir / name));
      EXPECT_TRUE(parsed.has_value()) << name << ": " << (parsed ? "" : parsed.error());
    }
    if (name.ends_with(".idx")) {
      const std::string id = name.substr(8, name.size() - 8 - 4);
      const std::string text = testing::slurp(dir / name);
      EXPECT_TRUE(text.starts_with("{\"entries\":[") && text.ends_with(fmt::format("\"segment_id\":{}}}", id)))
          << name;
      EXPECT_TRUE(std::filesystem::exists(dir / fmt::format("segment_{}.log", id))) << name;
    }
    if (name.ends_with(".dense_idx")) {
      EXPECT_TRUE(decode_dense_index(testing::slurp(dir / name)).has_value()) << name;
    }
  }
}

TEST(Durability, KilledWriterLeavesEveryAcknowledgedPutReadable) {
  for (bool channel : {false, true}) {
    int most_acks = 0;
    // A killed process leaves in the file system what it wrote, whether the
    // disk has it yet or not; in memory, the writer's syncs do not wait on
    // a disk that other work keeps busy.
    ScratchDir tmp("pellrun-durability");
    const Path dir = tmp.path() / "store";
    const Path wal = dir / "wal" / "wal.log";
    std::mt19937 rng(channel ? 7 : 11);
    std::map<std::string, std::string> acknowledged;
    for (int round = 0; round < 5; ++round) {
      // Kill once a random number of puts has been acknowledged: enough for
      // one to three flushes. Each acknowledgement is waited for, however
      // long a loaded machine keeps the writer from running; the pipe ends
      // early only when the writer has exited (the status check below
      // reports that). The writer goes on meanwhile, so the kill lands in
      // whatever it is doing then; it stops a random number of puts later,
      // so that a writer the machine lets run ahead does not log thousands
      // of puts.
      const int target = std::uniform_int_distribution<int>(kFlushEntries + 1, 3 * kFlushEntries + 2)(rng);
      const int limit = target + std::uniform_int_distribution<int>(0, 2 * kFlushEntries)(rng);
      int fds[2];
      ASSERT_EQ(::pipe(fds), 0);
      pid_t pid = ::fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        ::close(fds[0]);
        writer_child(dir, channel, round, limit, fds[1]);
      }
      ::close(fds[1]);
      int acks = 0;
      auto record = [&](std::int32_t ack) {
        acknowledged[fmt::format("r{}-{}", round, ack)] = value_for(round, ack);
        ++acks;
      };
      std::int32_t ack = 0;
      while (acks < target) {
        const ssize_t n = ::read(fds[0], &ack, sizeof ack);
        if (n < 0 && errno == EINTR) continue;
        if (n != sizeof ack) break;
        record(ack);
      }
      ::kill(pid, SIGKILL);
      int status = 0;
      ::waitpid(pid, &status, 0);
      ASSERT_TRUE(WIFSIGNALED(status)) << "child exited early with status " << WEXITSTATUS(status);
      while (::read(fds[0], &ack, sizeof ack) == sizeof ack) record(ack);
      ::close(fds[0]);
      EXPECT_GT(acks, 0) << "round " << round;
      most_acks = std::max(most_acks, acks);

      auto scan = scan_wal(testing::slurp(wal));
      auto logged = logged_values(scan);
      for (const auto& [key, value] : acknowledged) {
        auto it = logged.find(key);
        ASSERT_NE(it, logged.end()) << "acknowledged put " << key << " missing from the log";
        EXPECT_EQ(it->second, value) << key;
      }
      expect_segments_whole(dir);
    }
    // A flush runs inside the put that fills the memtable, so a round with
    // that many acknowledged puts wrote a segment while being killed.
    std::size_t segments = 0;
    for (const auto& name : testing::list_names(dir)) segments += name.starts_with("segment_") && name.ends_with(".log");
    if (!channel && most_acks >= kFlushEntries) {
      EXPECT_GT(segments, 0u);
    }
    // Reopening cuts any torn tail and appends after the readable prefix.
    {
      auto kv = FileKv::open(crash_config(dir, channel));
      ASSERT_TRUE(kv.has_value());
      ASSERT_TRUE(kv->put("after-crash", "ok").has_value());
    }
    auto scan = scan_wal(testing::slurp(wal));
    EXPECT_FALSE(scan.torn_tail) << scan.tail_reason;
    auto logged = logged_values(scan);
    EXPECT_EQ(logged["after-crash"], "ok");
    for (const auto& [key, value] : acknowledged) EXPECT_EQ(logged[key], value) << key;
    for (const auto& name : testing::list_names(dir)) EXPECT_FALSE(name.ends_with(".tmp")) << name;
  }
}

// Each failure point in turn: the puts before it succeed and are logged, the
// put that meets it and every later put fail, and nothing reported failed
// was acknowledged.
TEST(Durability, InjectedWriteAndSyncFailuresNeverReportPhantomSuccess) {
  struct Case {
    const char* name;
    bool channel;
    bool fail_sync;
    bool partial;
  };
  const std::vector<Case> cases = {
      {"direct, failed write", false, false, false}, {"direct, partial write", false, false, true},
      {"direct, failed sync", false, true, false},   {"channel, failed write", true, false, false},
      {"channel, partial write", true, false, true}, {"channel, failed sync", true, true, false},
  };
  for (const Case& c : cases) {
    for (long at : {0L, 1L, 3L}) {
      TempDir tmp;
      auto plan = std::make_shared<FaultPlan>();
      (c.fail_sync ? plan->fail_sync_at : plan->fail_write_at) = at;
      plan->partial_write = c.partial;
      StoreConfig cfg = crash_config(tmp.path() / "store", c.channel);
      cfg.flush_entries = 1'000'000;
      cfg.storage = std::make_shared<FaultyStorage>(plan);
      std::set<std::string> ok;
      bool failed = false;
      std::string first_error;
      {
        auto kv = FileKv::open(cfg);
        ASSERT_TRUE(kv.has_value());
        for (int i = 0; i < 6; ++i) {
          const std::string key = fmt::format("k{}", i);
          auto r = kv->put(key, "value");
          if (r) {
            EXPECT_FALSE(failed) << c.name << " at " << at << ": success after a failure";
            ok.insert(key);
          } else {
            if (!failed) first_error = r.error().display();
            failed = true;
            EXPECT_TRUE(r.error().display().starts_with(kWalNotPersistedPrefix)) << r.error().display();
            EXPECT_FALSE(kv->engine().memtable().get(key).has_value()) << c.name;
          }
        }
      }
      EXPECT_TRUE(failed) << c.name << " at " << at;
      EXPECT_EQ(ok.size(), static_cast<std::size_t>(at)) << c.name;
      auto logged = logged_values(scan_wal(testing::slurp(cfg.data_dir / "wal" / "wal.log")));
      for (const auto& key : ok) EXPECT_TRUE(logged.count(key)) << c.name << ": " << key;
    }
  }
}

TEST(Durability, FailedSegmentWritesLeaveTheMemtableAndNoFiles) {
  for (bool fail_sync : {false, true}) {
    TempDir tmp;
    auto plan = std::make_shared<FaultPlan>();
    StoreConfig cfg = crash_config(tmp.path() / "store", false);
    cfg.wal_enabled = false;
    cfg.storage = std::make_shared<FaultyStorage>(plan);
    auto kv = FileKv::open(cfg);
    ASSERT_TRUE(kv.has_value());
    ASSERT_TRUE(kv->put("a", "1").has_value());
    (fail_sync ? plan->fail_sync_at : plan->fail_write_at) = fail_sync ? plan->syncs.load() : plan->writes.load();
    ASSERT_FALSE(kv->flush().has_value());
    EXPECT_EQ(testing::list_names(cfg.data_dir), (std::vector<std::string>{"LOCK"}));
    EXPECT_EQ(kv->engine().memtable().get("a"), "1");
    ASSERT_TRUE(kv->flush().has_value());
    EXPECT_EQ(kv->stats().segments_written, 1u);
  }
}

}  // namespace
}  // namespace pellrun::filekv
