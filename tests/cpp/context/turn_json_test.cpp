/*
 * Tests the compact JSON text of sessions and turns, and the text form of the UUIDs in them. A
 * session built in memory is written, compared character by character and read back to an equal
 * value. UUID texts are then parsed directly, and once through a turn, where a bad one must
 * surface as a reading error.
 */
#include <gtest/gtest.h>

#include "context/turn.h"

namespace pellrun::context {
namespace {

TEST(TurnJsonTest, SessionCompactForm) {
  Turn t;
  t.id = std::string("00000000-0000-4000-8000-000000000000");
  t.session_id = std::string("s");
  t.role = Role::Assistant;
  t.content = std::string("hi \"you\"");
  t.timestamp = core::UtcTime(std::chrono::seconds(1700000000)) + std::chrono::milliseconds(5);
  // The copy fills the optional members that t leaves empty, so the expected text shows both
  // cases. Absent tokens_used, parent_id and content_hash are written as null, but an absent
  // parent_turn_id is left out.
  Turn u = t;
  u.tokens_used = 12;
  u.role = Role::Tool;
  u.tool_calls.push_back({"c1", "calc", json::Object{{"x", json::Value(1)}}});
  u.metadata.insert_or_assign("k", json::Value("v"));
  u.parent_id = std::string("p");
  u.content_hash = std::string("sha256:00");
  Uuid parent;
  // Byte 15 is the last one, so it prints as the final two digits, ab.
  parent.bytes[15] = 0xab;
  u.parent_turn_id = parent;
  Session s = Session::make("s", {t});
  s.push(u);
  EXPECT_EQ(session_to_json(s),
            R"({"session_id":"s","turns":[)"
            R"({"id":"00000000-0000-4000-8000-000000000000","session_id":"s","role":"assistant","content":"hi \"you\"",)"
            R"("timestamp":"2023-11-14T22:13:20.005Z","tokens_used":null,"tool_calls":[],"metadata":{},"version":1,)"
            R"("parent_id":null,"content_hash":null},)"
            R"({"id":"00000000-0000-4000-8000-000000000000","session_id":"s","role":"tool","content":"hi \"you\"",)"
            R"("timestamp":"2023-11-14T22:13:20.005Z","tokens_used":12,"tool_calls":[{"id":"c1","name":"calc","arguments":{"x":1}}],)"
            R"("metadata":{"k":"v"},"version":1,"parent_id":"p","content_hash":"sha256:00",)"
            R"("parent_turn_id":"00000000-0000-0000-0000-0000000000ab"}],"total_tokens":12})");
  // The same table reads the text back.
  auto back = json::read_text<Session>(session_to_json(s));
  ASSERT_TRUE(back.has_value()) << back.error().message();
  EXPECT_EQ(*back, s);
}

TEST(TurnJsonTest, UuidTextsParseBack) {
  const Uuid fresh = Uuid::new_v4();
  EXPECT_EQ(Uuid::parse(fresh.to_string()), fresh);
  // Upper-case hex digits are accepted and give the same bytes.
  auto upper = Uuid::parse("00000000-0000-4000-8000-0000000000AB");
  ASSERT_TRUE(upper.has_value());
  EXPECT_EQ(upper->bytes[15], 0xab);
  // Covers an empty text, one digit too few and too many, a wrong separator, a non-hex digit, and
  // a text of the right length with its first dash one place late.
  for (const char* bad : {"", "00000000-0000-4000-8000-0000000000a", "00000000-0000-4000-8000-0000000000abc",
                          "00000000_0000-4000-8000-0000000000ab", "0000000g-0000-4000-8000-0000000000ab",
                          "000000000-000-4000-8000-0000000000ab"}) {
    EXPECT_FALSE(Uuid::parse(bad).has_value()) << bad;
  }
  EXPECT_NE(json::read_text<Turn>(R"({"id":"i","session_id":"s","role":"user","content":"","timestamp":)"
                                  R"("2024-01-01T00:00:00Z","tool_calls":[],"metadata":{},"version":1,)"
                                  R"("parent_turn_id":"x"})")
                .error()
                .message()
                .find("invalid UUID text"),
            std::string::npos);
}

}  // namespace
}  // namespace pellrun::context
