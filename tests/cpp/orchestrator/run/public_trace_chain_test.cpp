/*
 * Runs check_public_trace_chain over two kinds of input. Raw events without hash metadata gain
 * ids, a seq and a hash chain; events that already carry the chain are verified and come back
 * unchanged. sink_events() supplies the raw form and chained() passes it once through the
 * function, so the tampering tests start from a chain that the function itself built. Refusals are
 * compared by their full message, which pins the event index and also which check reports first.
 */
#include "orchestrator/run/public_trace_chain.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "json/parser.h"
#include "orchestrator/run/public_event_chain.h"

namespace pellrun::orchestrator {
namespace {

json::Value parse(std::string_view text) { return json::parse(text).value(); }

// The sequence members run 1, 2, 3 without a gap, because a raw event whose sequence does not
// match its position is refused. No event carries hash metadata, which is what makes the function
// add the chain instead of verifying one.
std::vector<json::Value> sink_events() {
  return {
      parse(R"({"evidence_refs":["router://r"],"kind":"run_started","node_id":null,"sequence":1,"summary":"Canonical run admitted."})"),
      parse(R"({"evidence_refs":[],"kind":"node_completed","node_id":"reason:s1:0","sequence":2,"summary":"Node completed."})"),
      parse(R"({"evidence_refs":[],"kind":"run_completed","node_id":null,"sequence":3,"summary":"Run completed."})"),
  };
}

// Tests that check this chain again must pass the same run and trace ids, since ids stored in the
// events are compared with the arguments.
std::vector<json::Value> chained() {
  return check_public_trace_chain(sink_events(), "run-1", "trace-1").value();
}

// The member must exist and hold a string: the result of find() is dereferenced without a check.
std::string text_of(const json::Value& event, std::string_view member) {
  return event.find(member)->as_string();
}

TEST(PublicTraceChainTest, EmptyTraceIsEmpty) {
  const auto out = check_public_trace_chain({}, "run-1", "trace-1");
  ASSERT_TRUE(out.has_value());
  EXPECT_TRUE(out->empty());
}

TEST(PublicTraceChainTest, AddsIdsAndChain) {
  const std::vector<json::Value> events = chained();
  ASSERT_EQ(events.size(), 3u);
  std::string previous;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const json::Value& e = events[i];
    EXPECT_EQ(text_of(e, "run_id"), "run-1");
    EXPECT_EQ(text_of(e, "trace_id"), "trace-1");
    // seq counts from one, so the event at index 0 has seq 1.
    EXPECT_EQ(e.find("seq")->as_u64(), i + 1);
    EXPECT_EQ(text_of(e, "prev_hash"), previous);
    // The event passed here already contains event_hash. Recomputing still gives the same value
    // because the hash leaves that member out.
    EXPECT_EQ(text_of(e, "event_hash"), public_event_hash(i + 1, previous, e));
    EXPECT_EQ(e.find("sequence")->as_u64(), i + 1);  // the sink's own member is kept
    previous = text_of(e, "event_hash");
  }
  EXPECT_EQ(text_of(events[0], "prev_hash"), "");
}

TEST(PublicTraceChainTest, GoodChainPassesUnchanged) {
  const std::vector<json::Value> events = chained();
  const auto again = check_public_trace_chain(events, "run-1", "trace-1");
  ASSERT_TRUE(again.has_value()) << again.error();
  EXPECT_EQ(*again, events);
}

// The sink's sequence member is optional. Without it seq comes from the position alone, so the
// second event gets 2.
TEST(PublicTraceChainTest, EventsWithoutSourceSequenceAreChained) {
  std::vector<json::Value> events = {parse(R"({"kind":"a"})"), parse(R"({"kind":"b"})")};
  const auto out = check_public_trace_chain(events, "r", "t");
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ((*out)[1].find("seq")->as_u64(), 2u);
}

TEST(PublicTraceChainTest, RefusesEveryTampering) {
  // 64 lower-case letters have the form of a valid hash, so this value passes the format check and
  // fails later, on comparison. "abc" and the upper-case hash below stop at the format check.
  const std::string other_hash(64, 'a');
  struct Case {
    std::string label;
    std::function<void(std::vector<json::Value>&)> tamper;
    std::string message;
  };
  auto set = [](std::size_t i, std::string member, json::Value value) {
    // Captures by value because the closure runs after set() has returned, when references to its
    // parameters would dangle.
    return [=](std::vector<json::Value>& events) { events[i].as_object().insert_or_assign(member, value); };
  };
  // Some edits break several rules, and the message shows which check wins. A replaced prev_hash
  // on event 2 would also change that event's hash, yet the broken link is reported. After the
  // swap or the removal, index 1 holds seq 3 where 2 is expected, so the sequence check answers
  // before the link check.
  const std::vector<Case> cases = {
      {"summary changed", set(1, "summary", json::Value("Node completed!")),
       "public trace event 1 failed event_hash verification"},
      {"kind changed", set(2, "kind", json::Value("run_failed")), "public trace event 2 failed event_hash verification"},
      {"hash replaced", set(0, "event_hash", json::Value(other_hash)),
       // the event's own hash is checked before its successor's link
       "public trace event 0 failed event_hash verification"},
      {"upper-case hash",
       [](std::vector<json::Value>& events) {
         std::string h = events[0].find("event_hash")->as_string();
         // The cast keeps a negative char from reaching toupper, where it would be undefined
         // behaviour. Digits stay as they are, so the case needs a hash with at least one letter.
         for (char& c : h) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
         events[0].as_object().insert_or_assign("event_hash", json::Value(h));
       },
       "public trace event 0 has invalid event_hash"},
      {"short hash", set(1, "event_hash", json::Value("abc")), "public trace event 1 has invalid event_hash"},
      {"non-string hash", set(1, "event_hash", json::Value(7)), "public trace event 1 has invalid event_hash"},
      {"broken link", set(2, "prev_hash", json::Value(other_hash)), "public trace event 2 has a broken hash link"},
      {"non-string link", set(1, "prev_hash", json::Value(nullptr)), "public trace event 1 has invalid prev_hash"},
      {"reordered",
       [](std::vector<json::Value>& events) { std::swap(events[1], events[2]); },
       "public trace event 1 has a non-contiguous sequence"},
      {"dropped event",
       [](std::vector<json::Value>& events) { events.erase(events.begin() + 1); },
       "public trace event 1 has a non-contiguous sequence"},
      {"seq as text", set(0, "seq", json::Value("1")), "public trace event 0 has a non-contiguous sequence"},
      {"metadata removed from one event",
       [](std::vector<json::Value>& events) { events[2].as_object().erase("event_hash"); },
       "public trace hash metadata is incomplete or mixed"},
      {"other run", set(0, "run_id", json::Value("run-2")), "public trace event 0 has mismatched run_id"},
      {"numeric trace id", set(1, "trace_id", json::Value(5)), "public trace event 1 has non-string trace_id"},
      {"not an object", [](std::vector<json::Value>& events) { events[2] = json::Value("x"); },
       "public trace event 2 must be a JSON object"},
  };
  for (const Case& c : cases) {
    // A new chain for each case keeps one edit from leaking into the next, and lets the vector be
    // moved away below.
    std::vector<json::Value> events = chained();
    c.tamper(events);
    const auto out = check_public_trace_chain(std::move(events), "run-1", "trace-1");
    ASSERT_FALSE(out.has_value()) << c.label;
    EXPECT_EQ(out.error(), c.message) << c.label;
  }
}

TEST(PublicTraceChainTest, HashCoversChainMembersButNotItself) {
  const std::vector<json::Value> events = chained();
  json::Value e = events[1];
  // Index 1 has seq 2, hence the first argument.
  const std::string hash = public_event_hash(2, text_of(e, "prev_hash"), e);
  json::Value changed_hash = e;
  changed_hash.as_object().insert_or_assign("event_hash", json::Value(std::string(64, 'b')));
  EXPECT_EQ(public_event_hash(2, text_of(e, "prev_hash"), changed_hash), hash);
  for (std::string_view member : {"run_id", "trace_id", "prev_hash"}) {
    json::Value changed = e;
    changed.as_object().insert_or_assign(std::string(member), json::Value("other"));
    // The prev_hash argument keeps its old value while the member changes, so a different result
    // shows that the member itself is hashed too.
    EXPECT_NE(public_event_hash(2, text_of(e, "prev_hash"), changed), hash) << member;
  }
  json::Value changed_seq = e;
  changed_seq.as_object().insert_or_assign("seq", json::Value(9));
  // Here too the argument stays 2 and just the member becomes 9.
  EXPECT_NE(public_event_hash(2, text_of(e, "prev_hash"), changed_seq), hash);
}

TEST(PublicTraceChainTest, AddingRefusesBadInput) {
  {
    std::vector<json::Value> events = sink_events();
    events[1].as_object().insert_or_assign("sequence", json::Value(5));
    const auto out = check_public_trace_chain(std::move(events), "run-1", "trace-1");
    ASSERT_FALSE(out.has_value());
    EXPECT_EQ(out.error(), "public trace event 1 has a non-contiguous source sequence");
  }
  {
    std::vector<json::Value> events = sink_events();
    // One hash member on one raw event makes the trace neither raw nor fully chained, and such a
    // mix is refused instead of completed.
    events[2].as_object().insert_or_assign("event_hash", json::Value(std::string(64, 'a')));
    const auto out = check_public_trace_chain(std::move(events), "run-1", "trace-1");
    ASSERT_FALSE(out.has_value());
    EXPECT_EQ(out.error(), "public trace hash metadata is incomplete or mixed");
  }
  {
    std::vector<json::Value> events = sink_events();
    // An id that is already present is checked, not overwritten.
    events[0].as_object().insert_or_assign("run_id", json::Value("another-run"));
    const auto out = check_public_trace_chain(std::move(events), "run-1", "trace-1");
    ASSERT_FALSE(out.has_value());
    EXPECT_EQ(out.error(), "public trace event 0 has mismatched run_id");
  }
}

}  // namespace
}  // namespace pellrun::orchestrator
