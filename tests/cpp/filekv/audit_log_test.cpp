/*
 * Checks the audit log from the text of one line up to the choice of file. audit_line is compared
 * with whole expected lines, and AuditLogger is run in a temporary directory with a clock and a
 * file creation time that the test sets by hand. A file has to be opened before entries can be
 * logged; after that, log compares the file's age with the rotation limit and moves to a new file
 * when it is reached. Entries that an enabled logger cannot write are reported as errors and
 * counted as dropped.
 */
#include "filekv/audit/audit_log.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace pellrun::filekv {
namespace {

using namespace std::chrono;
using testing::TempDir;

// 2026-12-12T15:42:07 UTC.
constexpr std::int64_t kBaseSeconds = 1797090127;

core::UtcTime at(std::int64_t seconds, std::int64_t nanos = 0) {
  return core::UtcTime(nanoseconds(seconds * 1'000'000'000 + nanos));
}

TEST(AuditLog, TimestampsUseTheFewestExactFractionDigits) {
  EXPECT_EQ(core::format_utc_time(at(kBaseSeconds)), "2026-12-12T15:42:07Z");
  EXPECT_EQ(core::format_utc_time(at(kBaseSeconds, 120'000'000)), "2026-12-12T15:42:07.120Z");
  EXPECT_EQ(core::format_utc_time(at(kBaseSeconds, 120'500'000)), "2026-12-12T15:42:07.120500Z");
  EXPECT_EQ(core::format_utc_time(at(kBaseSeconds, 1)), "2026-12-12T15:42:07.000000001Z");
  // The stamp for file names cuts the fraction off and does not round: 999'999'999 ns past the
  // second still gives 07.
  EXPECT_EQ(file_stamp_utc(at(kBaseSeconds, 999'999'999)), "20261212_154207");
}

// Absent optionals are written as null and not left out, so every line has the same fields in the
// same order. An operation without data is a plain string, while one with data becomes an object
// holding it.
TEST(AuditLog, LineFormats) {
  AuditEntry put{at(kBaseSeconds, 120'000'000), {AuditOperation::Put{}}, {"k\"\\\n\x02"}, std::nullopt, 10,
                 std::nullopt, true, std::nullopt, {}};
  EXPECT_EQ(audit_line(put),
            R"({"timestamp":"2026-12-12T15:42:07.120Z","operation":"PUT","keys":["k\"\\\n\u0002"],"value_hash":null,)"
            R"("value_size":10,"latency_us":null,"success":true,"error":null,"metadata":{"layer":null,)"
            R"("session_id":null,"user_id":null,"request_id":null,"custom":{}}})");

  // The custom entries are given with z before a and must come out in that order, not sorted.
  AuditMetadata meta{"l", std::nullopt, "u", std::nullopt, {{"z", "1"}, {"a", "2"}}};
  AuditEntry batch{at(kBaseSeconds), {AuditOperation::BatchPut{3}}, {}, "h", std::nullopt, 5, false, "boom", meta};
  EXPECT_EQ(audit_line(batch),
            R"({"timestamp":"2026-12-12T15:42:07Z","operation":{"BATCH_PUT":{"count":3}},"keys":[],"value_hash":"h",)"
            R"("value_size":null,"latency_us":5,"success":false,"error":"boom","metadata":{"layer":"l",)"
            R"("session_id":null,"user_id":"u","request_id":null,"custom":{"z":"1","a":"2"}}})");
  AuditEntry flush{at(kBaseSeconds), {AuditOperation::Flush{}}, {}, {}, 36, {}, true, {}, {}};
  EXPECT_NE(audit_line(flush).find(R"("operation":"FLUSH","keys":[])"), std::string::npos);
}

struct LoggerFixture {
  TempDir dir;
  core::UtcTime now = at(kBaseSeconds);
  std::optional<core::UtcTime> created;  // what the creation-time query reports
  bool has_creation_time = true;

  // Both callbacks capture this, so the fixture must stay in place and outlive the logger. The
  // tests declare the fixture first, which also means the logger is gone before the directory is
  // removed.
  std::unique_ptr<AuditLogger> make(std::int64_t rotation_hours, bool enabled = true) {
    return std::make_unique<AuditLogger>(
        dir.path(), rotation_hours, enabled, [this] { return now; },
        [this](const Path&) -> std::optional<core::UtcTime> {
          if (!has_creation_time) return std::nullopt;
          return created;
        });
  }
  void log(AuditLogger& l) {
    (void)l.log({AuditOperation::Put{}}, {"k"}, std::nullopt, 1, std::nullopt, true, std::nullopt, {});
  }
};

TEST(AuditLog, FilesAreNamedByUtcTimeAndRotateByAge) {
  LoggerFixture f;
  // With a limit of zero hours each log call finds the file old enough and opens the next one.
  // Within one second that yields the same name, so the file is opened again and must be appended
  // to, not truncated.
  auto logger = f.make(/*rotation_hours=*/0);
  ASSERT_TRUE(logger->open_next_file().has_value());
  f.created = f.now;
  f.log(*logger);
  f.log(*logger);  // same second: same file
  f.now = at(kBaseSeconds + 1);
  f.log(*logger);
  EXPECT_EQ(testing::list_names(f.dir.path()),
            (std::vector<std::string>{"audit_20261212_154207.log", "audit_20261212_154208.log"}));
  // Two lines against one of equal length: had the second opening truncated the file, the sizes
  // would be the same.
  EXPECT_EQ(testing::slurp(f.dir.path() / "audit_20261212_154207.log").size(),
            2 * testing::slurp(f.dir.path() / "audit_20261212_154208.log").size());
  EXPECT_EQ(logger->stats().entries_written, 3u);
}

// The limit is inclusive: 3599 seconds keeps the file and 3600 starts a second one. A negative
// age, from a clock set back, does not rotate, and neither does an unknown creation time, however
// much time has passed.
TEST(AuditLog, NoRotationBeforeTheAgeOrWithoutCreationTime) {
  struct Case {
    const char* name;
    bool has_creation_time;
    std::int64_t age_seconds;
    std::size_t files;
  };
  for (const Case& c : {Case{"younger than the limit", true, 3599, 1}, Case{"at the limit", true, 3600, 2},
                        Case{"created in the future", true, -1800, 1}, Case{"no creation time", false, 7200, 1}}) {
    LoggerFixture f;
    f.has_creation_time = c.has_creation_time;
    auto logger = f.make(/*rotation_hours=*/1);
    ASSERT_TRUE(logger->open_next_file().has_value());
    // Set after the file is opened, so the age seen by log is exactly the age_seconds of the case.
    f.created = f.now;
    f.now = at(kBaseSeconds + c.age_seconds);
    f.log(*logger);
    EXPECT_EQ(testing::list_names(f.dir.path()).size(), c.files) << c.name;
  }
}

TEST(AuditLog, DisabledAndUnopenedLoggers) {
  LoggerFixture f;
  auto disabled = f.make(24, /*enabled=*/false);
  EXPECT_TRUE(disabled->log({AuditOperation::Put{}}, {}, {}, {}, {}, true, {}, {}).has_value());
  // Skipping an entry because logging is switched off is a success and does not count as a drop.
  EXPECT_EQ(disabled->stats().entries_dropped, 0u);
  EXPECT_TRUE(testing::list_names(f.dir.path()).empty());

  auto unopened = f.make(24);
  for (int i = 0; i < 2; ++i) {
    auto r = unopened->log({AuditOperation::Put{}}, {}, {}, {}, {}, true, {}, {});
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().display(), "Data corruption detected: Audit log file not opened");
  }
  EXPECT_EQ(unopened->stats().entries_dropped, 2u);
}

TEST(AuditLog, OpeningInAMissingDirectoryFailsAndKeepsTheCurrentFile) {
  LoggerFixture f;
  // The logger does not create its directory, so the opening fails with an I/O error. No file was
  // open before, hence the path stays empty.
  auto logger = std::make_unique<AuditLogger>(f.dir.path() / "missing", 24, true);
  auto r = logger->open_next_file();
  ASSERT_FALSE(r.has_value());
  EXPECT_TRUE(r.error().is_io());
  EXPECT_FALSE(logger->current_path().has_value());
}

}  // namespace
}  // namespace pellrun::filekv
