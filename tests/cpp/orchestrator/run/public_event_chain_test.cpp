/*
 * Tests the hash chain over public events, the limits and content check an event must pass, and
 * the trace files that store the chain. Each event's hash covers its sequence, the previous
 * event's hash and the event itself, so an edit or a moved link shows up on recomputing. File
 * tests write lines built from known events and hashes, then read them through
 * verify_trace_event_chain, which returns the chain head, and read_trace_events, which returns the
 * events. Both must refuse the same files, though their messages differ.
 */
#include "orchestrator/run/public_event_chain.h"

#include "core/redaction.h"
#include "core/sha256.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "json/parser.h"
#include "json/writer.h"
#include "orchestrator/run/trace_event_file.h"

namespace pellrun::orchestrator {
namespace {

json::Value parse(std::string_view text) { return json::parse(text).value(); }

// Expected hashes were computed independently with Python's hashlib over the
// canonical texts shown beside them.
constexpr std::string_view kEmptyHead = "384f298527664c6cf5b2d600a6f00075cf118e25746defe1d343acfed91ca2d2";
// {"event":{"event_hash":"","kind":"k"},"prev_hash":"","sequence":1}
constexpr std::string_view kKindOnlyHash = "f7146b972af5e325453d0bdd76f93292cb7359258538e651e522c797072c2133";
// The three events form one chain: kHash1 is taken with an empty previous hash, kHash2 with
// kHash1, and kHash3 with kHash2. Changing any event text here invalidates its own hash and those
// after it.
constexpr std::string_view kEvent1 =
    R"({"evidence_refs":["router://route-1"],"kind":"run_started","node_id":null,"sequence":1,"summary":"Canonical run admitted."})";
constexpr std::string_view kHash1 = "9c6008ea10fefb2f7897af683d4d838dd93d160a8af5536b2b0e779034767b39";
constexpr std::string_view kEvent2 =
    R"({"evidence_refs":[],"kind":"node_completed","node_id":"reason:s1:0","sequence":2,"summary":"Node completed."})";
constexpr std::string_view kHash2 = "0b200fb317d55b8d59edc36b3a05f0b808a4c7c47207b3bd6811bb7a5477eeae";
// An event need not be an object. An array has no event_hash member to blank, so it is hashed as
// it stands.
constexpr std::string_view kEvent3 = R"([1,"two"])";
constexpr std::string_view kHash3 = "88c5ca76754b3c2f3c9d060c20e80b82119f75edd551b1f5f2c10cb98a2a724c";

TEST(PublicEventHash, KnownEvents) {
  EXPECT_EQ(empty_chain_head(), kEmptyHead);
  EXPECT_EQ(public_event_hash(1, "", parse(R"({"kind":"k"})")), kKindOnlyHash);
  EXPECT_EQ(public_event_hash(1, "", parse(kEvent1)), kHash1);
  EXPECT_EQ(public_event_hash(2, kHash1, parse(kEvent2)), kHash2);
  EXPECT_EQ(public_event_hash(3, kHash2, parse(kEvent3)), kHash3);
}

TEST(PublicEventHash, StoredEventHashTakesNoPart) {
  // The member is replaced by an empty string before hashing, and is added when absent, so these
  // two events hash like the one with "kind" alone.
  EXPECT_EQ(public_event_hash(1, "", parse(R"({"kind":"k","event_hash":"anything"})")), kKindOnlyHash);
  EXPECT_EQ(public_event_hash(1, "", parse(R"({"kind":"k","event_hash":{"deep":[1]}})")), kKindOnlyHash);
}

// The hash is taken over text written straight from the event; it must be
// the hash of the payload built as a value and written whole.
TEST(PublicEventHash, AgreesWithThePayloadBuiltAsAValue) {
  const auto reference = [](std::uint64_t sequence, std::string_view prev, const json::Value& event) {
    json::Value copy = event;
    // Only an object's top-level event_hash is blanked. The copy keeps nested members of that
    // name, so they do take part in the hash.
    if (json::Object* object = copy.if_object()) object->insert_or_assign("event_hash", json::Value(""));
    json::Object payload;
    payload.insert_or_assign("event", std::move(copy));
    payload.insert_or_assign("prev_hash", json::Value(prev));
    payload.insert_or_assign("sequence", json::Value(sequence));
    return core::sha256_hex(json::to_compact_string(json::Value(std::move(payload))));
  };
  // The keys place the blanked member at the start, in the middle and at the end of the object.
  // "event_has" and "event_hash2" are near misses that must not be taken for it.
  const std::string_view events[] = {
      R"({})",
      R"({"event_hash":"x"})",
      R"({"a":1,"event":2,"event_has":3})",             // every key before the member
      R"({"event_hash2":1,"evident":2,"z":3})",         // every key after it
      R"({"evidence_refs":[],"event_hash":null,"kind":"k"})",
      R"({"\"quoted\"":"\n\u0001","event_hash":"y","\u00e9":"\ud83d\ude00"})",
      R"({"nested":{"event_hash":"kept","deep":[[[{"event_hash":1}]]]}})",
      R"({"n":-1.5e300,"m":18446744073709551615,"t":true,"f":false,"z":null})",
      R"([{"event_hash":"not top level"}])",
      R"("text")",
      R"(null)",
      R"(42)",
  };
  for (std::string_view text : events) {
    const json::Value event = parse(text);
    // The quote in the previous hash checks that it is escaped when written into the payload text.
    EXPECT_EQ(public_event_hash(7, "prev\"hash", event), reference(7, "prev\"hash", event)) << text;
    EXPECT_EQ(public_event_hash(1, "", event), reference(1, "", event)) << text;
  }
}

TEST(PublicEventHash, TamperedEventOrLinkChangesTheHash) {
  // Only the final full stop of the summary has become an exclamation mark.
  EXPECT_NE(public_event_hash(1, "", parse(R"({"evidence_refs":["router://route-1"],"kind":"run_started",)"
                                           R"("node_id":null,"sequence":1,"summary":"Canonical run admitted!"})")),
            kHash1);
  EXPECT_NE(public_event_hash(2, kHash1, parse(kEvent1)), kHash1);
  // The event and sequence are unchanged; the missing link alone must change the hash.
  EXPECT_NE(public_event_hash(2, "", parse(kEvent2)), kHash2);
}

TEST(BoundPublicJson, Limits) {
  // A long string is cut at a character boundary and marked.
  std::string long_text(4081, 'a');
  long_text += "\xC3\xA9";  // two-byte character across byte 4082
  long_text += std::string(100, 'b');
  // The limit is 4096 bytes and the marker takes 14, which leaves 4082 for text. Byte 4082 is the
  // first half of the two-byte character, so the cut moves back to 4081 and the result is 4095
  // bytes long.
  const json::Value bounded = bound_public_json(json::Value(long_text));
  EXPECT_EQ(bounded.as_string(), std::string(4081, 'a') + "...[TRUNCATED]");
  // A string of exactly 4096 bytes is kept whole, without a marker.
  EXPECT_EQ(bound_public_json(json::Value(std::string(4096, 'x'))).as_string().size(), 4096u);
  // Arrays and objects keep their first 256 elements.
  EXPECT_EQ(bound_public_json(json::Value(json::Array(300, json::Value(1)))).as_array().size(), 256u);
  json::Object wide;
  // Starting at 1000 keeps every key the same length, so their text order matches their numeric
  // order.
  for (int i = 0; i < 300; ++i) wide.insert_or_assign("k" + std::to_string(1000 + i), json::Value(i));
  EXPECT_EQ(bound_public_json(json::Value(wide)).as_object().size(), 256u);
  // Depth 16 becomes the marker.
  json::Value deep(1);
  for (int i = 0; i < 20; ++i) {
    json::Array a;
    a.push_back(std::move(deep));
    deep = json::Value(std::move(a));
  }
  // Of the 20 levels the outer 16 arrays survive, at depths 0 to 15. What stood at depth 16 is
  // replaced whole by the marker, which is why no number is left.
  const std::string text = json::to_compact_string(bound_public_json(deep));
  EXPECT_EQ(text, std::string(16, '[') + "\"[MAX_DEPTH]\"" + std::string(16, ']'));
  // A string holding JSON is rewritten compact; plain strings stay.
  EXPECT_EQ(bound_public_json(json::Value(" [1, 2] ")).as_string(), "[1,2]");
  // Looking like JSON is not enough: text that fails to parse is kept unchanged.
  EXPECT_EQ(bound_public_json(json::Value("[not json")).as_string(), "[not json");
}

TEST(CheckPublicEventContent, UnsafeEventsAreRefused) {
  const std::vector<std::string_view> none;
  EXPECT_TRUE(check_public_event_content(none, parse(kEvent1), kPublicEventLabel));
  // The summary "[1, 2]" holds no secret, but bounding would rewrite it as "[1,2]". An event must
  // already be in its bounded form, which also rules out the 5000-letter string and the
  // 300-element array below.
  const char* unsafe[] = {
      R"({"summary":"call with bearer abc123"})",
      R"({"token":"x"})",
      R"({"summary":"[1, 2]"})",
      R"({"path":"/home/alice/notes"})",
  };
  for (const char* event : unsafe) {
    SCOPED_TRACE(event);
    auto checked = check_public_event_content(none, parse(event), kPublicEventLabel);
    ASSERT_FALSE(checked);
    EXPECT_EQ(checked.error(), "public reasoning event contains unsafe public content");
  }
  EXPECT_FALSE(check_public_event_content(none, json::Value(std::string(5000, 'x')), kPublicEventLabel));
  EXPECT_FALSE(check_public_event_content(none, json::Value(json::Array(300, json::Value(1))), kPublicEventLabel));
  const std::vector<std::string_view> secrets = {"hunter2"};
  // The word is refused because the caller lists it as a secret, beyond the built-in patterns
  // shown above.
  EXPECT_FALSE(check_public_event_content(secrets, parse(R"({"summary":"pw hunter2"})"), kPublicEventLabel));
}

// Trace event files ----------------------------------------------------------

std::filesystem::path test_dir(std::string_view name) {
  const char* base = std::getenv("PELLRUN_TEST_TMPDIR");
  std::filesystem::path dir = std::filesystem::path(base ? base : "test-tmp") / "trace_event_file" / name;
  // Clears what an earlier run left behind, and also lets one test use the same name twice, as the
  // loop over line endings does.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

std::string stored_line(std::uint64_t sequence, std::string_view event, std::string_view prev, std::string_view hash) {
  // Joins the parts as raw text without checking or escaping them, so a test can store a wrong
  // hash, link or sequence. The event must already be valid JSON, and the hashes must need no
  // escaping.
  return "{\"sequence\":" + std::to_string(sequence) + ",\"event\":" + std::string(event) + ",\"prev_hash\":\"" +
         std::string(prev) + "\",\"event_hash\":\"" + std::string(hash) + "\"}";
}

struct TraceFixture {
  explicit TraceFixture(std::string_view name) { adapter.trace_dir = test_dir(name); }
  void write(std::string_view text) const {
    // Binary mode keeps "\n" and "\r\n" as given on every platform. Opening replaces earlier
    // content, and the stream closes on return, so the text is on file before a reader opens it.
    // The name must match the id "trace-1" that the tests ask for.
    std::ofstream out(adapter.trace_dir / "trace-1.jsonl", std::ios::binary);
    out << text;
  }
  FileTraceAdapter adapter;
};

std::string valid_chain(std::string_view line_end = "\n") {
  return stored_line(1, kEvent1, "", kHash1) + std::string(line_end) + stored_line(2, kEvent2, kHash1, kHash2) +
         std::string(line_end) + stored_line(3, kEvent3, kHash2, kHash3) + std::string(line_end);
}

TEST(TraceEventFile, MissingOrEmptyFileIsAnEmptyChain) {
  TraceFixture f("missing");
  // A missing file is not an error: it gives the same head as a chain without events.
  EXPECT_EQ(verify_trace_event_chain(f.adapter, "trace-1").value(), kEmptyHead);
  EXPECT_TRUE(read_trace_events(f.adapter, "trace-1").value().empty());
  f.write("");
  EXPECT_EQ(verify_trace_event_chain(f.adapter, "trace-1").value(), kEmptyHead);
  EXPECT_TRUE(read_trace_events(f.adapter, "trace-1").value().empty());
}

TEST(TraceEventFile, ValidChainIsAccepted) {
  for (std::string_view ending : {"\n", "\r\n"}) {
    TraceFixture f("valid");
    f.write(valid_chain(ending));
    // The head of a chain is the hash of its last event.
    EXPECT_EQ(verify_trace_event_chain(f.adapter, "trace-1").value(), kHash3);
    auto events = read_trace_events(f.adapter, "trace-1");
    ASSERT_TRUE(events) << events.error();
    ASSERT_EQ(events->size(), 3u);
    EXPECT_EQ((*events)[0], parse(kEvent1));
    EXPECT_EQ((*events)[2], parse(kEvent3));
  }
  // The final line break is optional.
  TraceFixture f("no-final-break");
  std::string text = valid_chain();
  text.pop_back();
  f.write(text);
  EXPECT_EQ(verify_trace_event_chain(f.adapter, "trace-1").value(), kHash3);
}

TEST(TraceEventFile, RefusedLines) {
  struct Case {
    std::string name;
    std::string text;
    std::string chain_error;  // after the path
    std::string list_error;   // after the path
  };
  // The edited event keeps the old hash, while its sequence and link are right, so only
  // recomputing the hash can reveal the change.
  const std::string tampered = stored_line(1, kEvent1, "", kHash1) + "\n" +
                               stored_line(2, R"({"kind":"node_completed","summary":"edited"})", kHash1, kHash2) + "\n";
  const std::string gap = stored_line(1, kEvent1, "", kHash1) + "\n" + stored_line(3, kEvent3, kHash2, kHash3) + "\n";
  const std::string sequence_zero = stored_line(0, kEvent1, "", kHash1) + "\n";
  // The stored hash no longer fits this link either, yet the link is what gets reported: it is
  // checked before the hash.
  const std::string broken_link = stored_line(1, kEvent1, "", kHash1) + "\n" +
                                  stored_line(2, kEvent2, kHash3, kHash2) + "\n";
  const std::string first_with_prev = stored_line(1, kEvent1, kHash1, kHash1) + "\n";
  // The hash is computed for this very event, so the chain itself holds and only the content check
  // can refuse the line.
  const std::string unsafe_event = stored_line(1, R"({"summary":"bearer abc"})", "",
                                               public_event_hash(1, "", parse(R"({"summary":"bearer abc"})"))) +
                                   "\n";
  const Case cases[] = {
      {"tampered", tampered, " failed event hash verification", " line 2 failed event_hash verification"},
      {"gap", gap, " has an invalid event chain", " line 2 has missing or duplicate sequence: expected 2, got 3"},
      {"zero", sequence_zero, " has an invalid event chain",
       " line 1 has missing or duplicate sequence: expected 1, got 0"},
      {"link", broken_link, " has an invalid event chain", " line 2 has a broken prev_hash"},
      {"first-prev", first_with_prev, " has an invalid event chain", " line 1 has a broken prev_hash"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TraceFixture f(c.name);
    f.write(c.text);
    const std::string path = (f.adapter.trace_dir / "trace-1.jsonl").string();
    // The verifier's message names just the file and the kind of failure, while the reader's also
    // gives the line and the sequences. The expected text is redacted as well, since the scratch
    // path may match a redaction pattern.
    EXPECT_EQ(verify_trace_event_chain(f.adapter, "trace-1").error(), core::redact_secrets("trace " + path + c.chain_error));
    EXPECT_EQ(read_trace_events(f.adapter, "trace-1").error(), core::redact_secrets("trace " + path + c.list_error));
  }
  TraceFixture f("unsafe");
  f.write(unsafe_event);
  EXPECT_EQ(verify_trace_event_chain(f.adapter, "trace-1").error(),
            "public reasoning event contains unsafe public content");
  EXPECT_EQ(read_trace_events(f.adapter, "trace-1").error(), "public reasoning event contains unsafe public content");
}

TEST(TraceEventFile, MalformedLinesCarryTheReadersMessage) {
  TraceFixture f("blank-line");
  // The second line break at the end makes an empty third line. It is refused and not skipped,
  // unlike a single final break.
  std::string text = stored_line(1, kEvent1, "", kHash1) + "\n" + stored_line(2, kEvent2, kHash1, kHash2) + "\n\n";
  f.write(text);
  const std::string path = (f.adapter.trace_dir / "trace-1.jsonl").string();
  // Messages are redacted whole, so a scratch path under a "/tmp/" folder shows redacted too.
  const std::string prefix = core::redact_secrets("trace " + path + " line 3: ");
  // rfind with position 0 tests only whether the message starts with the prefix, leaving the
  // parser's own wording free.
  EXPECT_EQ(verify_trace_event_chain(f.adapter, "trace-1").error().rfind(prefix, 0), 0u);
  EXPECT_EQ(read_trace_events(f.adapter, "trace-1").error().rfind(prefix, 0), 0u);

  TraceFixture g("missing-member");
  g.write(R"({"sequence":1,"event":{},"prev_hash":""})");
  auto error = read_trace_events(g.adapter, "trace-1").error();
  EXPECT_NE(error.find("line 1: missing field `event_hash`"), std::string::npos) << error;

  TraceFixture h("deep");
  // The unclosed brackets must end in an error without exhausting the stack.
  h.write(std::string(100000, '[') + "\n");
  EXPECT_FALSE(read_trace_events(h.adapter, "trace-1").has_value());

  TraceFixture k("not-utf8");
  k.write("\xff\xfe\n");
  // These bytes never occur in UTF-8, so the failure is reported for reading the file and carries
  // no line number.
  EXPECT_EQ(read_trace_events(k.adapter, "trace-1").error().rfind("read trace ", 0), 0u);
}

TEST(TraceEventFile, TraceIdsAreCheckedFirst) {
  TraceFixture f("ids");
  // Dots and slashes are refused, so an id cannot name a file outside the trace directory. No
  // trace file exists here, so an unchecked id would have given an empty chain instead of this
  // error.
  for (std::string_view bad : {"", "a.b", "../x", "a/b", "tr ace", "\xc3\xa9"}) {
    EXPECT_EQ(verify_trace_event_chain(f.adapter, bad).error(),
              "trace id must contain only ASCII alphanumeric, '-' or '_'");
    EXPECT_EQ(read_trace_events(f.adapter, bad).error(), "trace id must contain only ASCII alphanumeric, '-' or '_'");
  }
  EXPECT_EQ(trace_file_path(f.adapter, "Run_1-b").value(), f.adapter.trace_dir / "Run_1-b.jsonl");
}

TEST(TraceEventFile, ErrorsRedactTheAdaptersSecrets) {
  TraceFixture f("secret-dir-hunter2");
  f.adapter.secrets = std::make_shared<const std::vector<std::string>>(std::vector<std::string>{"hunter2"});
  // The wrong hash forces an error that quotes the path, and the path contains the secret as part
  // of the directory name.
  f.write(stored_line(1, kEvent1, "", "0000") + "\n");
  const std::string error = verify_trace_event_chain(f.adapter, "trace-1").error();
  EXPECT_EQ(error.find("hunter2"), std::string::npos) << error;
  // Needed beside the check above, which a message without any path would also pass.
  EXPECT_NE(error.find("[REDACTED]"), std::string::npos) << error;
}

}  // namespace
}  // namespace pellrun::orchestrator
