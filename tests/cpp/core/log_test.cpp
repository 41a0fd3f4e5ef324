#include "core/log.h"

#include <memory>
#include <sstream>
#include <string>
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

TEST(LogTest, SpdlogLineShowsFieldsAfterTheText) {
  // The library's logger, routed to a string for the test; the process's
  // level (spdlog's default logger) decides what passes.
  std::ostringstream out;
  auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(out);
  sink->set_pattern("%v");
  const auto logger = spdlog_logger();
  const auto saved_sinks = logger->sinks();
  logger->sinks() = {sink};
  const auto saved_level = spdlog::get_level();
  spdlog::set_level(spdlog::level::info);
  emit(Level::Info, "pellrun::test", "flushed", Fields{{"segment_id", "0"}, {"entries", "2"}});
  emit(Level::Warn, "pellrun::test", "no fields");
  emit(Level::Debug, "pellrun::test", "below the level");
  spdlog::set_level(saved_level);
  logger->sinks() = saved_sinks;
  EXPECT_EQ(out.str(), "pellrun::test: flushed segment_id=0 entries=2\npellrun::test: no fields\n");
}

TEST(LogTest, LinesGoToStandardErrorNotStandardOutput) {
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  emit(Level::Warn, "pellrun::test", "to standard error", Fields{{"n", "1"}});
  const std::string out = ::testing::internal::GetCapturedStdout();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(out, "");
  EXPECT_NE(err.find("pellrun::test: to standard error n=1"), std::string::npos) << err;
}

}  // namespace
}  // namespace pellrun::log
