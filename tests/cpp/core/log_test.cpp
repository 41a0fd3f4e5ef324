#include "core/log.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <stdexcept>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

namespace pellrun::log {
namespace {

TEST(LogTest, SinkReceivesTargetTextAndFieldsAndIsReplaceable) {
  std::vector<Record> first;
  std::vector<Record> second;
  EXPECT_FALSE(set_sink([&](const Record& r) { first.push_back(r); }));
  emit(Level::Warn, "pellrun::test", "saved", Fields{{"segment_id", "7"}, {"bytes", "12"}});
  Sink previous = set_sink([&](const Record& r) { second.push_back(r); });
  ASSERT_TRUE(previous);
  line(Level::Debug, "pellrun::test", "plain {}", 1);
  EXPECT_TRUE(set_sink(std::move(previous)));
  emit(Level::Info, "pellrun::test", "back");
  set_sink({});

  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0].level, Level::Warn);
  EXPECT_EQ(first[0].target, "pellrun::test");
  EXPECT_EQ(first[0].text, "saved");
  EXPECT_EQ(first[0].fields, (Fields{{"segment_id", "7"}, {"bytes", "12"}}));
  EXPECT_EQ(first[1].text, "back");
  EXPECT_TRUE(first[1].fields.empty());
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].level, Level::Debug);
  EXPECT_EQ(second[0].text, "plain 1");
}

// The library's logger, routed to a string for a test; the lines that reach
// it while `body` runs.
template <class Body>
std::string spdlog_lines(Threshold least, Body body) {
  std::ostringstream out;
  auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(out);
  sink->set_pattern("%v");
  const auto logger = spdlog_logger();
  const auto saved_sinks = logger->sinks();
  logger->sinks() = {sink};
  const Threshold saved = threshold();
  set_threshold(least);
  body();
  set_threshold(saved);
  logger->sinks() = saved_sinks;
  return out.str();
}

TEST(LogTest, SpdlogLineShowsFieldsAfterTheText) {
  const std::string lines = spdlog_lines(Threshold::Info, [] {
    emit(Level::Info, "pellrun::test", "flushed", Fields{{"segment_id", "0"}, {"entries", "2"}});
    emit(Level::Warn, "pellrun::test", "no fields");
    emit(Level::Debug, "pellrun::test", "below the level");
  });
  EXPECT_EQ(lines, "pellrun::test: flushed segment_id=0 entries=2\npellrun::test: no fields\n");
}

TEST(LogTest, WarningsOnlyUntilTheThresholdIsChanged) {
  EXPECT_EQ(threshold(), Threshold::Warn);
  const auto every_level = [] {
    line(Level::Debug, "t", "d");
    line(Level::Info, "t", "i");
    line(Level::Warn, "t", "w");
  };
  const struct {
    Threshold least;
    std::string lines;
  } cases[] = {
      {Threshold::Debug, "t: d\nt: i\nt: w\n"},
      {Threshold::Info, "t: i\nt: w\n"},
      {Threshold::Warn, "t: w\n"},
      {Threshold::Off, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(spdlog_lines(c.least, every_level), c.lines) << static_cast<int>(c.least);
  // A sink sees every level whatever the threshold.
  std::vector<Record> seen;
  set_sink([&](const Record& r) { seen.push_back(r); });
  spdlog_lines(Threshold::Off, every_level);
  set_sink({});
  EXPECT_EQ(seen.size(), 3u);
}

TEST(LogTest, ThresholdNames) {
  const struct {
    std::string_view text;
    std::optional<Threshold> threshold;
  } cases[] = {
      {"debug", Threshold::Debug}, {"INFO", Threshold::Info},    {"Warning", Threshold::Warn},
      {"warn", Threshold::Warn},   {"off", Threshold::Off},      {"", std::nullopt},
      {"error", std::nullopt},     {" info", std::nullopt},      {"10", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_threshold(c.text), c.threshold) << c.text;
}

TEST(LogTest, TheEnvironmentNamesTheThresholdOrLeavesTheDefault) {
  const struct {
    const char* value;  // nullptr: unset
    Threshold threshold;
  } cases[] = {{nullptr, Threshold::Warn}, {"info", Threshold::Info}, {"off", Threshold::Off}, {"loud", Threshold::Warn}};
  for (const auto& c : cases) {
    if (c.value == nullptr) {
      unsetenv(kThresholdVariable);
    } else {
      setenv(kThresholdVariable, c.value, 1);
    }
    EXPECT_EQ(threshold_from_environment(), c.threshold) << (c.value ? c.value : "unset");
  }
  unsetenv(kThresholdVariable);
}

TEST(LogTest, LinesGoToStandardErrorNotStandardOutput) {
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  emit(Level::Warn, "pellrun::test", "to standard error", Fields{{"n", "1"}});
  const std::string out = ::testing::internal::GetCapturedStdout();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(out, "");
  // [UTC time] [logger] [level] target: text fields
  std::smatch parts;
  ASSERT_TRUE(std::regex_match(err, parts,
                               std::regex(R"(\[(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)\.\d{3}Z\] \[pellrun\] )"
                                          R"(\[warning\] pellrun::test: to standard error n=1\n)")))
      << err;
  std::tm written{};
  ASSERT_NE(::strptime(parts[1].str().c_str(), "%Y-%m-%d %H:%M:%S", &written), nullptr);
  EXPECT_LE(std::abs(std::difftime(std::time(nullptr), ::timegm(&written))), 5.0) << err;
}

// Forks `forks` children while `parent_work` runs in a loop on a thread of
// the parent; each child writes one line. Returns how many children had not
// ended after 5 s (they are killed).
int children_that_hang(const std::function<void()>& parent_work, int forks) {
  const int saved_stderr = ::dup(STDERR_FILENO);
  const int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved_stderr < 0 || null_fd < 0) throw std::runtime_error("cannot redirect standard error");
  ::dup2(null_fd, STDERR_FILENO);
  std::atomic<bool> stop{false};
  std::thread worker([&] {
    while (!stop.load(std::memory_order_relaxed)) parent_work();
  });
  constexpr auto kChildLimit = std::chrono::seconds(5);
  int hung = 0;
  for (int i = 0; i < forks && hung == 0; ++i) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      emit(Level::Warn, "pellrun::test", "from the child");
      ::_exit(0);
    }
    if (pid < 0) break;
    const auto deadline = std::chrono::steady_clock::now() + kChildLimit;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        ++hung;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  stop = true;
  worker.join();
  ::dup2(saved_stderr, STDERR_FILENO);
  ::close(saved_stderr);
  ::close(null_fd);
  return hung;
}

// The child of a fork has only the forking thread: whatever another thread
// of the parent held at that moment stays held in the child. A child still
// writes its own lines when a thread of the parent was writing one, or was
// converting a time as the C library does, under a process-wide lock (as
// Python's logging does for each record).
TEST(LogTest, AForkedChildLogsWhateverAThreadOfTheParentWasDoing) {
  EXPECT_EQ(children_that_hang([] { emit(Level::Warn, "pellrun::test", "from the parent's thread"); }, 100), 0)
      << "writing a line";
  // The first line of a second is where a time conversion would come.
  std::this_thread::sleep_until(std::chrono::ceil<std::chrono::seconds>(std::chrono::system_clock::now()));
  const std::time_t now = std::time(nullptr);
  EXPECT_EQ(children_that_hang(
                [now] {
                  std::tm parts{};
                  ::localtime_r(&now, &parts);
                },
                100),
            0)
      << "converting a time";
}

}  // namespace
}  // namespace pellrun::log
