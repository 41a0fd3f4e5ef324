/*
 * Exercises write_immutable_artifact, which publishes a file under its final name once and refuses
 * to replace it. The tests compare the bytes, the permission bits and the error texts, and list
 * the directory to show that no temporary file survives success, refusal or a race. The last test
 * starts several writers on one path and requires a single winner whose content is whole.
 */
#include "orchestrator/delivery/immutable_artifact.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "cpp/orchestrator/delivery/delivery_fixtures.h"
#include "support/temp_dir.h"

namespace pellrun::orchestrator {
namespace {

namespace fs = std::filesystem;
using testing::scratch_dir;

// Directory iteration has no specified order, so the names are sorted to make them comparable with
// a fixed list.
std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ImmutableArtifact, WritesTheBytesWithTheUmaskedMode) {
  const fs::path dir = scratch_dir("artifact_mode");
  const fs::path path = dir / "trace-1.result.json";
  // The mask belongs to the whole process. It is set to a known value for the write and restored
  // before the first assertion, so a failed check cannot leave it changed for later tests.
  const mode_t old_mask = ::umask(022);
  auto written = write_immutable_artifact(path, R"({"answer":42})");
  ::umask(old_mask);
  ASSERT_TRUE(written.has_value()) << written.error();
  EXPECT_EQ(test_support::slurp(path), R"({"answer":42})");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // 0666 with the bits of 022 removed gives 0644. A temporary file's private mode such as 0600
  // must therefore not reach the published file.
  EXPECT_EQ(st.st_mode & 0777, 0644U);
  // Nothing but the artifact is left in the directory.
  EXPECT_EQ(names_in(dir), std::vector<std::string>{"trace-1.result.json"});
}

TEST(ImmutableArtifact, AnExistingFileIsNeverReplaced) {
  const fs::path dir = scratch_dir("artifact_exists");
  const fs::path path = dir / "a.json";
  ASSERT_TRUE(write_immutable_artifact(path, "first").has_value());
  auto again = write_immutable_artifact(path, "second");
  ASSERT_FALSE(again.has_value());
  // The message carries the path as given and the system's EEXIST text, with no redaction at this
  // level.
  EXPECT_EQ(again.error(), "create immutable artifact " + path.string() + ": File exists (os error 17)");
  EXPECT_EQ(test_support::slurp(path), "first");
  EXPECT_EQ(names_in(dir), std::vector<std::string>{"a.json"});
}

TEST(ImmutableArtifact, AMissingDirectoryIsACreateFailure) {
  // Only the scratch directory exists. The writer does not create the missing parent, and the
  // error names the final path, not a temporary one.
  const fs::path path = scratch_dir("artifact_missing_dir") / "absent" / "a.json";
  auto written = write_immutable_artifact(path, "x");
  ASSERT_FALSE(written.has_value());
  EXPECT_EQ(written.error(), "create immutable artifact " + path.string() + ": No such file or directory (os error 2)");
}

TEST(ImmutableArtifact, ALongNameFitsItsTemporaryName) {
  // 250 bytes: within the file system's limit, which the temporary name
  // must not exceed either.
  const fs::path dir = scratch_dir("artifact_long_name");
  // With the usual limit of 255 bytes, a temporary name made by adding more than five bytes to
  // this one would fail.
  const fs::path path = dir / (std::string(240, 't') + ".json.long");
  auto written = write_immutable_artifact(path, "x");
  ASSERT_TRUE(written.has_value()) << written.error();
  EXPECT_EQ(names_in(dir).size(), 1U);
}

TEST(ImmutableArtifact, EmptyContentIsAWholeFile) {
  const fs::path path = scratch_dir("artifact_empty") / "empty.json";
  // Zero bytes is valid content: the file must still be published and not be skipped as nothing to
  // write.
  ASSERT_TRUE(write_immutable_artifact(path, "").has_value());
  EXPECT_TRUE(fs::exists(path));
  EXPECT_EQ(fs::file_size(path), 0U);
}

TEST(ImmutableArtifact, RacingWritersLeaveExactlyOneWinner) {
  constexpr int kWriters = 8;
  constexpr int kRounds = 20;
  const fs::path dir = scratch_dir("artifact_race");
  for (int round = 0; round < kRounds; ++round) {
    const fs::path path = dir / ("race-" + std::to_string(round) + ".json");
    std::atomic<int> winners{0};
    std::atomic<int> winner_id{-1};
    std::atomic<bool> go{false};
    std::vector<std::thread> writers;
    for (int id = 0; id < kWriters; ++id) {
      // The id is captured by value because the loop variable changes while the threads start. The
      // rest is captured by reference and outlives them, since they are joined within the round.
      writers.emplace_back([&, id] {
        while (!go.load()) std::this_thread::yield();
        // Large enough that the writes overlap.
        const std::string bytes(64 * 1024, static_cast<char>('a' + id));
        auto written = write_immutable_artifact(path, bytes);
        if (written) {
          ++winners;
          winner_id = id;
        } else {
          // A loser must fail with the ordinary creation error. EXPECT is used because ASSERT
          // would only return from this lambda, not from the test.
          EXPECT_TRUE(written.error().starts_with("create immutable artifact ")) << written.error();
        }
      });
    }
    // The writers spin until this flag is set, so they start close together and not in the order
    // of their creation.
    go = true;
    // All threads are joined before the next assertion; a return from the test with a joinable
    // thread would terminate the process.
    for (auto& writer : writers) writer.join();
    ASSERT_EQ(winners.load(), 1) << "round " << round;
    // Each writer fills its 64 KiB with its own letter, 'a' for 0 and 'h' for 7, so mixed or
    // partial content cannot match the winner's text.
    EXPECT_EQ(test_support::slurp(path), std::string(64 * 1024, static_cast<char>('a' + winner_id.load())));
  }
  // Only the published artifacts remain: every loser removed its temporary file.
  EXPECT_EQ(names_in(dir).size(), static_cast<std::size_t>(kRounds));
}

}  // namespace
}  // namespace pellrun::orchestrator
