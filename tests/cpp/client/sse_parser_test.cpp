#include <gtest/gtest.h>

#include "client/http/sse_parser.h"

namespace pellrun::client {
namespace {

std::vector<std::string> run(const std::vector<std::string>& chunks, std::size_t cap = kMaxSseEventBytes) {
  SseParser parser(cap);
  std::vector<SseItem> items;
  for (const auto& c : chunks) parser.feed(c, items);
  parser.finish(items);
  std::vector<std::string> out;
  for (const auto& item : items) {
    if (const auto* e = std::get_if<SseEvent>(&item)) {
      out.push_back("data:" + e->data);
    } else {
      out.push_back("error:" + std::get<SseError>(item).display());
    }
  }
  return out;
}

TEST(SseParser, EventsAndLineEndings) {
  using V = std::vector<std::string>;
  EXPECT_EQ(run({"data: a\n\n"}), V{"data:a"});
  EXPECT_EQ(run({"data: a\r\n\r\ndata: b\r\rdata:c\n\n"}), (V{"data:a", "data:b", "data:c"}));
  EXPECT_EQ(run({"data: a\r", "\n", "\r", "\n"}), V{"data:a"});
  EXPECT_EQ(run({"data: line1\ndata: line2\n\n"}), V{"data:line1\nline2"});
  EXPECT_EQ(run({"da", "ta: spl", "it\n", "\n"}), V{"data:split"});
  EXPECT_EQ(run({": comment\nevent: x\nid: 1\nretry: 5\n\n"}), V{});
  EXPECT_EQ(run({"event: x\ndata: y\n\n"}), V{"data:y"});
  EXPECT_EQ(run({"data\n\n"}), V{"data:"});
  EXPECT_EQ(run({"\xEF\xBB\xBF" "data: bom\n\n"}), V{"data:bom"});
  EXPECT_EQ(run({"data: unterminated"}), V{});
  EXPECT_EQ(run({"data: a\n"}), V{});
}

TEST(SseParser, FailuresAreValuesAndParsingGoesOn) {
  const auto out = run({"data: \xff\xfe\n\ndata: ok\n\n"});
  ASSERT_EQ(out.size(), 2u);
  EXPECT_TRUE(out[0].starts_with("error:UTF8 error: "));
  EXPECT_EQ(out[1], "data:ok");
  EXPECT_EQ(run({"data: ab\xE2\x82(\n\n"}),
            std::vector<std::string>{"error:UTF8 error: invalid utf-8 sequence at byte 2 of a data line"});

  const auto big = run({"data: " + std::string(100, 'x') + "\n\n", "data: small\n\n"}, 64);
  ASSERT_EQ(big.size(), 2u);
  EXPECT_TRUE(big[0].starts_with("error:Parse error: line exceeds the limit of 64 bytes"));
  EXPECT_EQ(big[1], "data:small");

  std::vector<std::string> many;
  for (int i = 0; i < 10; ++i) many.push_back("data: 0123456789\n");
  many.push_back("\ndata: next\n\n");
  const auto joined = run(many, 64);
  ASSERT_EQ(joined.size(), 2u);
  EXPECT_TRUE(joined[0].starts_with("error:Parse error: event data exceeds"));
  EXPECT_EQ(joined[1], "data:next");
}

TEST(SseParser, ErrorTexts) {
  EXPECT_EQ((SseError{SseError::Kind::Utf8, "d"}).display(), "UTF8 error: d");
  EXPECT_EQ((SseError{SseError::Kind::Parse, "d"}).display(), "Parse error: d");
  EXPECT_EQ((SseError{SseError::Kind::Transport, "d"}).display(), "Transport error: d");
}

}  // namespace
}  // namespace pellrun::client
