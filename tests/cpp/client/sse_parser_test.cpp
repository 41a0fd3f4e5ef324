/*
 * Feeds byte chunks to the event-stream parser and checks the items it appends: events with their
 * joined data, or errors as values in the same list. Chunk borders carry no meaning, so state
 * lasts from one feed to the next until finish hands over what is pending and resets the parser. A
 * size cap bounds both a single line and an event's collected data.
 */
#include <gtest/gtest.h>

#include "client/http/sse_parser.h"

namespace pellrun::client {
namespace {

// Flattens events and errors into prefixed strings in arrival order, so one comparison covers
// content, kind and sequence. Finish is included, so an unterminated last event appears too.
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
  // CR, LF and CRLF each end a line, so "\r\r" is a line end followed by the blank line that
  // closes the event.
  EXPECT_EQ(run({"data: a\r\n\r\ndata: b\r\rdata:c\n\n"}), (V{"data:a", "data:b", "data:c"}));
  EXPECT_EQ(run({"data: a\r", "\n", "\r", "\n"}), V{"data:a"});
  EXPECT_EQ(run({"data: line1\ndata: line2\n\n"}), V{"data:line1\nline2"});
  EXPECT_EQ(run({"da", "ta: spl", "it\n", "\n"}), V{"data:split"});
  EXPECT_EQ(run({": comment\nevent: x\nid: 1\nretry: 5\n\n"}), V{});
  EXPECT_EQ(run({"event: x\ndata: y\n\n"}), V{"data:y"});
  EXPECT_EQ(run({"data\n\n"}), V{"data:"});
  // The literal is split because "da" would otherwise be read as more hex digits of the escape.
  EXPECT_EQ(run({"\xEF\xBB\xBF" "data: bom\n\n"}), V{"data:bom"});
}

TEST(SseParser, FinishHandsOverAnEventTheBodyCutOff) {
  using V = std::vector<std::string>;
  EXPECT_EQ(run({"data: unterminated"}), V{"data:unterminated"});
  EXPECT_EQ(run({"data: a\n"}), V{"data:a"});
  EXPECT_EQ(run({"data: a\ndata: b"}), V{"data:a\nb"});
  EXPECT_EQ(run({"data: whole\n\n", ": comment without end"}), V{"data:whole"});
  EXPECT_EQ(run({"data: whole\n\n", "event: x"}), V{"data:whole"});
  EXPECT_EQ(run({"data: whole\n\n"}), V{"data:whole"});

  // After finish the parser starts fresh.
  SseParser parser;
  std::vector<SseItem> items;
  parser.feed("data: cut", items);
  parser.finish(items);
  parser.feed("data: next\n\n", items);
  parser.finish(items);
  ASSERT_EQ(items.size(), 2u);
  // Data left over from before finish would show up here joined to "next".
  EXPECT_EQ(std::get<SseEvent>(items[1]).data, "next");
}

TEST(SseParser, SameItemsHoweverTheBytesAreSplit) {
  const std::vector<std::string> bodies = {
      "data: a\r\n\r\ndata: b\r\rdata:c\n\n: c\nevent: e\ndata: d\ndata: e\n\n",
      "\xEF\xBB\xBF" "data: bom\n\ndata: \xff\n\ndata: ok\n\n",
      "data: " + std::string(80, 'x') + "\ndata: after\n\ndata: small\n\ndata: cut",
  };
  for (const std::string& body : bodies) {
    const auto whole = run({body}, 64);
    // Both ends are included, so an empty chunk comes first once and last once. Other splits fall
    // inside a CRLF, the byte order mark and the overlong line.
    for (std::size_t at = 0; at <= body.size(); ++at) {
      EXPECT_EQ(run({body.substr(0, at), body.substr(at)}, 64), whole) << "split at " << at;
    }
  }
}

TEST(SseParser, FailuresAreValuesAndParsingGoesOn) {
  const auto out = run({"data: \xff\xfe\n\ndata: ok\n\n"});
  ASSERT_EQ(out.size(), 2u);
  EXPECT_TRUE(out[0].starts_with("error:UTF8 error: "));
  EXPECT_EQ(out[1], "data:ok");
  // The offset counts from the start of the value, not the line: "ab" is valid, and the sequence
  // starting at byte 2 is broken off by "(".
  EXPECT_EQ(run({"data: ab\xE2\x82(\n\n"}),
            std::vector<std::string>{"error:UTF8 error: invalid utf-8 sequence at byte 2 of a data line"});

  const auto big = run({"data: " + std::string(100, 'x') + "\n\n", "data: small\n\n"}, 64);
  ASSERT_EQ(big.size(), 2u);
  EXPECT_EQ(big[0], "error:Overflow error: line exceeds the limit of 64 bytes");
  EXPECT_EQ(big[1], "data:small");

  std::vector<std::string> many;
  // Each line is far below the cap, but the data adds up: six values of 10 bytes with five line
  // feeds between them make 65. The remaining lines add no second error.
  for (int i = 0; i < 10; ++i) many.push_back("data: 0123456789\n");
  many.push_back("\ndata: next\n\n");
  const auto joined = run(many, 64);
  ASSERT_EQ(joined.size(), 2u);
  EXPECT_EQ(joined[0], "error:Overflow error: event data exceeds the limit of 64 bytes");
  EXPECT_EQ(joined[1], "data:next");
}

TEST(SseParser, AnOverlongLineIsReportedBeforeItEnds) {
  SseParser parser(64);
  std::vector<SseItem> items;
  parser.feed("data: " + std::string(50, 'x'), items);
  EXPECT_TRUE(items.empty());
  parser.feed(std::string(50, 'x'), items);  // crosses the cap; no line end yet
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(std::get<SseError>(items[0]).kind, SseError::Kind::Overflow);
  // The failed event is dropped up to its blank line, later data lines included, and its error is
  // not repeated.
  parser.feed(std::string(1000, 'x') + "\ndata: rest of the event\n\ndata: next\n\n", items);
  parser.finish(items);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(std::get<SseEvent>(items[1]).data, "next");
}

TEST(SseParser, ErrorTexts) {
  EXPECT_EQ((SseError{SseError::Kind::Utf8, "d"}).display(), "UTF8 error: d");
  EXPECT_EQ((SseError{SseError::Kind::Parse, "d"}).display(), "Parse error: d");
  EXPECT_EQ((SseError{SseError::Kind::Transport, "d"}).display(), "Transport error: d");
  EXPECT_EQ((SseError{SseError::Kind::Overflow, "d"}).display(), "Overflow error: d");
}

}  // namespace
}  // namespace pellrun::client
