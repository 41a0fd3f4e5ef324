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
  std::ostringstream out;
  auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(out);
  auto logger = std::make_shared<spdlog::logger>("log_test", sink);
  logger->set_pattern("%v");
  logger->set_level(spdlog::level::debug);
  auto saved = spdlog::default_logger();
  spdlog::set_default_logger(logger);
  emit(Level::Info, "pellrun::test", "flushed", Fields{{"segment_id", "0"}, {"entries", "2"}});
  emit(Level::Warn, "pellrun::test", "no fields");
  spdlog::set_default_logger(saved);
  EXPECT_EQ(out.str(), "pellrun::test: flushed segment_id=0 entries=2\npellrun::test: no fields\n");
}

}  // namespace
}  // namespace pellrun::log
