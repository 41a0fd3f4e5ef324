// Parsing and writing of five generated documents:
//   "mixed"        records of short strings, integers, doubles, booleans,
//                  nulls and nested objects (1 MiB);
//   "text"         chat messages with long multilingual contents (1 MiB);
//   "numbers"      arrays of doubles and integers of every size (1 MiB);
//   "api_reply"    a page of an issue tracker's list reply: issues with their
//                  author, labels, URLs, timestamps, markdown bodies and
//                  reaction counts (512 KiB);
//   "chat_request" a chat-completion request of a long tool-using
//                  conversation: system prompt, user turns, assistant tool
//                  calls whose arguments are JSON text, tool results, and the
//                  tool definitions with their parameter schemas (256 KiB);
//   "wide_integers" records full of integers past 64 bits, 20 to 80 digits
//                  of either sign (factorials, powers and products as answers
//                  carry them), with a few small integers (1 MiB).
// The documents are built deterministically, as text written member by member
// in the order a producer writes them, so their keys are not sorted (as in
// real documents): the parser pays for putting members in key order. The
// pretty form of each document is the same members in the same order in the
// two-space layout.
//
// Besides the Google Benchmark runs, two modes serve bench/json_vs_python.py,
// which compares against Python's json and orjson on the same bytes:
//   --dump_documents=DIR  writes DIR/<name>.json (compact) and
//                         DIR/<name>.pretty.json (two-space layout), prints
//                         the names one a line, exits;
//   --serve               answers lines "MEASURE DOC N" on standard input with
//                         "WALL_SECONDS CPU_SECONDS" for N runs of MEASURE
//                         (parse, parse_pretty, write) on DOC, and lines
//                         "output MEASURE DOC PATH" by writing what MEASURE
//                         produced on DOC to PATH (the value's compact text
//                         for a parse), so the script can check the work.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "json/parser.h"
#include "json/writer.h"

namespace {

using pellrun::json::TextWriter;
using pellrun::json::Value;

struct SplitMix {
  std::uint64_t state;
  std::uint64_t next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  std::uint64_t below(std::uint64_t n) { return next() % n; }
  bool one_in(std::uint64_t n) { return below(n) == 0; }
};

template <std::size_t N>
std::string_view pick(SplitMix& rng, const std::string_view (&choices)[N]) {
  return choices[rng.below(N)];
}

std::string word(SplitMix& rng) {
  static constexpr std::string_view kWords[] = {
      "alpha", "beta", "gamma", "delta", "proof", "lemma", "graph", "node", "tool", "budget",
      "caf\xc3\xa9", "na\xc3\xafve", "\xe2\x88\x80x", "quote\"d", "back\\slash", "tab\there", "line\nbreak", "\xf0\x9f\x99\x82"};
  return std::string(pick(rng, kWords));
}

std::string sentence(SplitMix& rng, std::size_t words) {
  std::string s;
  for (std::size_t i = 0; i < words; ++i) {
    if (i > 0) s += ' ';
    s += word(rng);
  }
  return s;
}

// Pieces of long texts in several scripts, with the quotes, line breaks and
// tabs that need escapes.
constexpr std::string_view kPieces[] = {
    "The proof proceeds by induction on the length of the derivation. ",
    "Consider the case where the last rule applied is a cut; ",
    "Die Beweisidee \xc3\xbc" "bertr\xc3\xa4gt sich unmittelbar auf den allgemeinen Fall. ",
    "\xe8\xaf\x81\xe6\x98\x8e\xe7\x9a\x84\xe5\x85\xb3\xe9\x94\xae\xe5\x9c\xa8\xe4\xba\x8e\xe5\xbd\x92\xe7\xba\xb3\xe5\x81\x87\xe8\xae\xbe\xe3\x80\x82",
    "\xd0\x94\xd0\xbe\xd0\xba\xd0\xb0\xd0\xb7\xd0\xb0\xd1\x82\xd0\xb5\xd0\xbb\xd1\x8c\xd1\x81\xd1\x82\xd0\xb2\xd0\xbe "
    "\xd0\xb7\xd0\xb0\xd0\xb2\xd0\xb5\xd1\x80\xd1\x88\xd0\xb5\xd0\xbd\xd0\xbe. ",
    "He wrote \"QED\" and moved on.\n",
    "```\nfn main() {\n\tprintln!(\"hello\");\n}\n```\n",
    "Step 3: apply lemma 2.4 with x := y + 1 \xe2\x88\x80 y \xe2\x88\x88 \xe2\x84\x95. ",
    "\xf0\x9f\x99\x82 Looks right to me. ",
    "C:\\path\\to\\file is not a URL. ",
};

std::string long_text(SplitMix& rng, std::uint64_t min_pieces, std::uint64_t max_pieces) {
  std::string text;
  for (std::uint64_t i = 0, n = min_pieces + rng.below(max_pieces - min_pieces + 1); i < n; ++i) {
    text += pick(rng, kPieces);
  }
  return text;
}

// Letters and digits, as opaque identifiers are spelled.
std::string token(SplitMix& rng, std::size_t length) {
  static constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string s(length, ' ');
  for (char& c : s) c = kAlphabet[rng.below(kAlphabet.size())];
  return s;
}

// A UTC timestamp in the "2024-03-05T12:34:56Z" form.
std::string timestamp(SplitMix& rng) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "20%02u-%02u-%02uT%02u:%02u:%02uZ", static_cast<unsigned>(18 + rng.below(8)),
                static_cast<unsigned>(1 + rng.below(12)), static_cast<unsigned>(1 + rng.below(28)),
                static_cast<unsigned>(rng.below(24)), static_cast<unsigned>(rng.below(60)),
                static_cast<unsigned>(rng.below(60)));
  return buf;
}

// ---- generated record documents (arrays of records) ----

void mixed_record(TextWriter& w, std::string&, SplitMix& rng, std::uint64_t id) {
  w.begin_object();
  w.key("id");
  w.u64(id);
  w.key("name");
  w.string(sentence(rng, 2));
  w.key("score");
  w.f64(static_cast<double>(rng.next() % 1'000'000) / 997.0);
  w.key("delta");
  w.i64(-static_cast<std::int64_t>(rng.below(1'000'000)));
  w.key("active");
  w.boolean(rng.below(2) == 0);
  w.key("missing");
  w.null();
  w.key("tags");
  w.begin_array();
  for (std::uint64_t i = 0, n = rng.below(5); i < n; ++i) w.string(word(rng));
  w.end_array();
  w.key("nested");
  w.begin_object();
  w.key("samples");
  w.begin_array();
  for (int i = 0; i < 6; ++i) w.f64(static_cast<double>(rng.next() % 100'000) * 1e-3);
  w.end_array();
  w.key("big");
  w.u64(rng.next());
  w.key("tiny");
  w.f64(static_cast<double>(rng.below(1000) + 1) * 1e-9);
  w.end_object();
  w.key("text");
  w.string(sentence(rng, 12));
  w.end_object();
}

// A chat message with a long content.
void text_record(TextWriter& w, std::string&, SplitMix& rng, std::uint64_t id) {
  w.begin_object();
  w.key("id");
  w.u64(id);
  w.key("role");
  w.string(rng.below(2) == 0 ? "user" : "assistant");
  w.key("content");
  w.string(long_text(rng, 2, 31));
  w.key("tokens");
  w.u64(rng.below(4000));
  w.end_object();
}

// Measurements: doubles of every magnitude, small and large integers.
void numbers_record(TextWriter& w, std::string&, SplitMix& rng, std::uint64_t id) {
  w.begin_object();
  w.key("id");
  w.u64(id);
  w.key("series");
  w.begin_array();
  for (int i = 0; i < 16; ++i) {
    const double mantissa = static_cast<double>(rng.next() >> 11) / static_cast<double>(std::uint64_t{1} << 53);
    const int exponent = static_cast<int>(rng.below(40)) - 20;
    w.f64((rng.below(2) == 0 ? -1.0 : 1.0) * mantissa * std::pow(10.0, exponent));
  }
  w.end_array();
  w.key("counts");
  w.begin_array();
  for (int i = 0; i < 8; ++i) w.u64(rng.next() >> rng.below(64));
  w.end_array();
  w.key("offset");
  w.i64(-static_cast<std::int64_t>(rng.below(1'000'000'000)));
  w.key("ratio");
  w.f64(static_cast<double>(rng.below(10'000)) / 100.0);
  w.end_object();
}

// An integer literal of `digits` digits (at least 20, the first of them 2 or
// more, so that it lies past both integer ranges) and either sign. The writer
// has no form for such a literal (a value holding one writes its double), so
// its first digits go through the writer, which places them in the layout,
// and the others are appended to the text right behind them.
void wide_integer(TextWriter& w, std::string& text, SplitMix& rng, std::uint64_t digits) {
  if (rng.one_in(3)) {
    w.i64(-static_cast<std::int64_t>(2 + rng.below(8)));
  } else {
    w.u64(2 + rng.below(8));
  }
  for (std::uint64_t i = 1; i < digits; ++i) text += static_cast<char>('0' + rng.below(10));
}

constexpr std::uint64_t kWideMinDigits = 20;
constexpr std::uint64_t kWideMaxDigits = 80;

void wide_integers_record(TextWriter& w, std::string& text, SplitMix& rng, std::uint64_t id) {
  w.begin_object();
  w.key("id");
  w.u64(id);
  w.key("values");
  w.begin_array();
  for (int i = 0; i < 12; ++i) wide_integer(w, text, rng, kWideMinDigits + rng.below(kWideMaxDigits - kWideMinDigits + 1));
  w.end_array();
  w.key("product");
  wide_integer(w, text, rng, kWideMinDigits + rng.below(kWideMaxDigits - kWideMinDigits + 1));
  w.key("terms");
  w.u64(1 + rng.below(12));
  w.end_object();
}

void open_array(TextWriter& w, SplitMix&) { w.begin_array(); }
void close_array(TextWriter& w, SplitMix&) { w.end_array(); }

// ---- an issue tracker's list reply ----

constexpr std::string_view kApiBase = "https://api.tracker.example/repos/acme/widgets";
constexpr std::string_view kWebBase = "https://tracker.example/acme/widgets";

void api_user(TextWriter& w, SplitMix& rng) {
  static constexpr std::string_view kLogins[] = {"octo-dev", "mira", "jkowalski", "li-wei", "a.nguyen", "sam",
                                                 "release-bot", "dmitri", "fatima-z", "oss-triage"};
  const std::string login(pick(rng, kLogins));
  const std::uint64_t id = 1'000 + rng.below(90'000'000);
  w.begin_object();
  w.key("login");
  w.string(login);
  w.key("id");
  w.u64(id);
  w.key("node_id");
  w.string("U_" + token(rng, 12));
  w.key("avatar_url");
  w.string("https://avatars.tracker.example/u/" + std::to_string(id) + "?v=4");
  w.key("gravatar_id");
  w.string("");
  w.key("url");
  w.string("https://api.tracker.example/users/" + login);
  w.key("html_url");
  w.string("https://tracker.example/" + login);
  w.key("type");
  w.string(login.ends_with("-bot") ? "Bot" : "User");
  w.key("site_admin");
  w.boolean(false);
  w.end_object();
}

void api_label(TextWriter& w, SplitMix& rng) {
  struct Label {
    std::string_view name, color, description;
  };
  static constexpr Label kLabels[] = {
      {"bug", "d73a4a", "Something isn't working"},
      {"enhancement", "a2eeef", "New feature or request"},
      {"documentation", "0075ca", "Improvements or additions to documentation"},
      {"good first issue", "7057ff", "Good for newcomers"},
      {"needs-triage", "ededed", ""},
      {"area/parser", "fbca04", "The text reader and its error messages"},
      {"perf", "5319e7", "Speed or memory"},
  };
  const std::size_t i = rng.below(std::size(kLabels));
  w.begin_object();
  w.key("id");
  w.u64(100'000'000 + i * 7'919);
  w.key("node_id");
  w.string("LA_" + token(rng, 16));
  w.key("url");
  w.string(std::string(kApiBase) + "/labels/" + std::string(kLabels[i].name));
  w.key("name");
  w.string(kLabels[i].name);
  w.key("color");
  w.string(kLabels[i].color);
  w.key("default");
  w.boolean(i < 3);
  w.key("description");
  if (kLabels[i].description.empty()) {
    w.null();
  } else {
    w.string(kLabels[i].description);
  }
  w.end_object();
}

// A markdown body with the carriage returns that browsers send.
std::string issue_body(SplitMix& rng) {
  std::string body = "### Describe the bug\r\n\r\n";
  body += long_text(rng, 1, 6);
  body += "\r\n\r\n### To reproduce\r\n\r\n1. Run `widgets check --strict`\r\n2. Open the report\r\n\r\n";
  if (rng.one_in(2)) {
    body += "```json\r\n{\"input\": \"";
    body += token(rng, 24);
    body += "\", \"depth\": 3}\r\n```\r\n\r\n";
  }
  body += "### Expected behaviour\r\n\r\n";
  body += long_text(rng, 1, 4);
  return body;
}

void api_issue(TextWriter& w, std::string&, SplitMix& rng, std::uint64_t n) {
  const std::uint64_t number = 4'000 + n;
  const std::string api = std::string(kApiBase) + "/issues/" + std::to_string(number);
  const bool closed = rng.one_in(3);
  w.begin_object();
  w.key("url");
  w.string(api);
  w.key("repository_url");
  w.string(kApiBase);
  w.key("labels_url");
  w.string(api + "/labels{/name}");
  w.key("comments_url");
  w.string(api + "/comments");
  w.key("events_url");
  w.string(api + "/events");
  w.key("html_url");
  w.string(std::string(kWebBase) + "/issues/" + std::to_string(number));
  w.key("id");
  w.u64(1'500'000'000 + rng.below(500'000'000));
  w.key("node_id");
  w.string("I_kw" + token(rng, 14));
  w.key("number");
  w.u64(number);
  w.key("title");
  w.string(sentence(rng, 3 + rng.below(8)));
  w.key("user");
  api_user(w, rng);
  w.key("labels");
  w.begin_array();
  for (std::uint64_t i = 0, k = rng.below(4); i < k; ++i) api_label(w, rng);
  w.end_array();
  w.key("state");
  w.string(closed ? "closed" : "open");
  w.key("locked");
  w.boolean(rng.one_in(20));
  w.key("assignee");
  const bool assigned = rng.one_in(3);
  if (assigned) {
    api_user(w, rng);
  } else {
    w.null();
  }
  w.key("assignees");
  w.begin_array();
  if (assigned) api_user(w, rng);
  w.end_array();
  w.key("milestone");
  w.null();
  w.key("comments");
  w.u64(rng.below(40));
  w.key("created_at");
  w.string(timestamp(rng));
  w.key("updated_at");
  w.string(timestamp(rng));
  w.key("closed_at");
  if (closed) {
    w.string(timestamp(rng));
  } else {
    w.null();
  }
  w.key("author_association");
  static constexpr std::string_view kAssociations[] = {"NONE", "CONTRIBUTOR", "MEMBER", "FIRST_TIME_CONTRIBUTOR"};
  w.string(pick(rng, kAssociations));
  w.key("active_lock_reason");
  w.null();
  w.key("body");
  w.string(issue_body(rng));
  w.key("reactions");
  w.begin_object();
  w.key("url");
  w.string(api + "/reactions");
  std::uint64_t counts[8];
  std::uint64_t total = 0;
  for (auto& c : counts) total += (c = rng.one_in(3) ? rng.below(12) : 0);
  w.key("total_count");
  w.u64(total);
  static constexpr std::string_view kReactions[] = {"+1", "-1", "laugh", "hooray", "confused", "heart", "rocket", "eyes"};
  for (std::size_t i = 0; i < std::size(kReactions); ++i) {
    w.key(kReactions[i]);
    w.u64(counts[i]);
  }
  w.end_object();
  w.key("timeline_url");
  w.string(api + "/timeline");
  w.key("performed_via_app");
  w.null();
  w.key("state_reason");
  if (closed) {
    w.string(rng.one_in(4) ? "not_planned" : "completed");
  } else {
    w.null();
  }
  w.end_object();
}

// ---- a chat-completion request ----

struct ToolSpec {
  std::string_view name;
  std::string_view description;
};

constexpr ToolSpec kTools[] = {
    {"search_documents", "Search the indexed documents and return the best matching passages with their sources."},
    {"read_file", "Read a UTF-8 text file from the workspace. Large files are returned in pages."},
    {"run_tests", "Run the project's test suite, or the tests whose names match a filter, and report failures."},
    {"evaluate", "Evaluate an arithmetic or symbolic expression exactly and return its normal form."},
    {"get_weather", "Current conditions and the forecast for a place, in metric units."},
};

void schema_property(TextWriter& w, std::string_view name, std::string_view type, std::string_view description) {
  w.key(name);
  w.begin_object();
  w.key("type");
  w.string(type);
  w.key("description");
  w.string(description);
  w.end_object();
}

void tool_definition(TextWriter& w, const ToolSpec& tool) {
  w.begin_object();
  w.key("type");
  w.string("function");
  w.key("function");
  w.begin_object();
  w.key("name");
  w.string(tool.name);
  w.key("description");
  w.string(tool.description);
  w.key("parameters");
  w.begin_object();
  w.key("type");
  w.string("object");
  w.key("properties");
  w.begin_object();
  schema_property(w, "query", "string", "What to look for, in plain words or as an expression.");
  w.key("limit");
  w.begin_object();
  w.key("type");
  w.string("integer");
  w.key("minimum");
  w.u64(1);
  w.key("maximum");
  w.u64(50);
  w.key("default");
  w.u64(10);
  w.end_object();
  w.key("mode");
  w.begin_object();
  w.key("type");
  w.string("string");
  w.key("enum");
  w.begin_array();
  for (std::string_view m : {"fast", "thorough", "exact"}) w.string(m);
  w.end_array();
  w.end_object();
  schema_property(w, "path", "string", "A path relative to the workspace root.");
  w.end_object();
  w.key("required");
  w.begin_array();
  w.string("query");
  w.end_array();
  w.key("additionalProperties");
  w.boolean(false);
  w.end_object();
  w.end_object();
  w.end_object();
}

// Tool-call arguments and tool results travel as JSON text inside strings.
std::string call_arguments(SplitMix& rng) {
  std::string args;
  TextWriter a(args);
  a.begin_object();
  a.key("query");
  a.string(sentence(rng, 2 + rng.below(6)));
  a.key("limit");
  a.u64(1 + rng.below(20));
  if (rng.one_in(2)) {
    a.key("mode");
    a.string(rng.one_in(2) ? "thorough" : "fast");
  }
  a.end_object();
  return args;
}

std::string tool_result(SplitMix& rng) {
  std::string result;
  TextWriter r(result);
  r.begin_object();
  r.key("results");
  r.begin_array();
  for (std::uint64_t i = 0, n = 1 + rng.below(4); i < n; ++i) {
    r.begin_object();
    r.key("title");
    r.string(sentence(rng, 4));
    r.key("source");
    r.string("docs/" + token(rng, 8) + ".md");
    r.key("score");
    r.f64(static_cast<double>(rng.below(10'000)) / 10'000.0);
    r.key("snippet");
    r.string(long_text(rng, 1, 3));
    r.end_object();
  }
  r.end_array();
  r.key("truncated");
  r.boolean(rng.one_in(5));
  r.end_object();
  return result;
}

void message(TextWriter& w, std::string_view role, const std::string& content) {
  w.begin_object();
  w.key("role");
  w.string(role);
  w.key("content");
  w.string(content);
  w.end_object();
}

void chat_request_begin(TextWriter& w, SplitMix& rng) {
  w.begin_object();
  w.key("model");
  w.string("reasoner-large-2025-06");
  w.key("messages");
  w.begin_array();
  message(w, "system",
          "You are a careful assistant. Use the tools when a fact can be checked; cite the source of every "
          "claim; answer in the user's language.\n" +
              long_text(rng, 4, 8));
}

// One exchange: a user turn, zero to three tool calls with their results, and
// the assistant's reply.
void chat_request_exchange(TextWriter& w, std::string&, SplitMix& rng, std::uint64_t) {
  message(w, "user", long_text(rng, 1, 6));
  for (std::uint64_t i = 0, calls = rng.below(4); i < calls; ++i) {
    const std::string call_id = "call_" + token(rng, 24);
    w.begin_object();
    w.key("role");
    w.string("assistant");
    w.key("content");
    w.null();
    w.key("tool_calls");
    w.begin_array();
    w.begin_object();
    w.key("id");
    w.string(call_id);
    w.key("type");
    w.string("function");
    w.key("function");
    w.begin_object();
    w.key("name");
    w.string(kTools[rng.below(std::size(kTools))].name);
    w.key("arguments");
    w.string(call_arguments(rng));
    w.end_object();
    w.end_object();
    w.end_array();
    w.end_object();
    w.begin_object();
    w.key("role");
    w.string("tool");
    w.key("tool_call_id");
    w.string(call_id);
    w.key("content");
    w.string(tool_result(rng));
    w.end_object();
  }
  message(w, "assistant", long_text(rng, 2, 10));
}

void chat_request_end(TextWriter& w, SplitMix& rng) {
  w.end_array();
  w.key("tools");
  w.begin_array();
  for (const ToolSpec& tool : kTools) tool_definition(w, tool);
  w.end_array();
  w.key("tool_choice");
  w.string("auto");
  w.key("temperature");
  w.f64(0.2);
  w.key("top_p");
  w.f64(0.95);
  w.key("max_tokens");
  w.u64(4096);
  w.key("stream");
  w.boolean(false);
  w.key("seed");
  w.u64(rng.below(1u << 31));
  w.key("user");
  w.string("session-" + token(rng, 16));
  w.end_object();
}

// ---- the document set ----

// How a document is written: an opening, as many items as fill its target
// size, and a closing.
struct Shape {
  const char* name;
  std::size_t target_bytes;  // of the compact text, reached to within an item
  void (*open)(TextWriter&, SplitMix&);
  // Also given the text written so far, to which it may append.
  void (*item)(TextWriter&, std::string&, SplitMix&, std::uint64_t);
  void (*close)(TextWriter&, SplitMix&);
};

constexpr std::size_t kMiB = std::size_t{1} << 20;

// A list reply page and a request are smaller than the bulk documents, as
// they are in use.
constexpr Shape kShapes[] = {
    {"mixed", kMiB, open_array, mixed_record, close_array},
    {"text", kMiB, open_array, text_record, close_array},
    {"numbers", kMiB, open_array, numbers_record, close_array},
    {"api_reply", kMiB / 2, open_array, api_issue, close_array},
    {"chat_request", kMiB / 4, chat_request_begin, chat_request_exchange, chat_request_end},
    {"wide_integers", kMiB, open_array, wide_integers_record, close_array},
};

constexpr std::uint64_t kSeed = 42;

// Writes `items` items, or (items == 0) as many as reach the target size and
// reports their count in `items`.
std::string write_document(const Shape& shape, TextWriter::Layout layout, std::uint64_t& items) {
  SplitMix rng{kSeed};
  std::string out;
  TextWriter w(out, layout);
  shape.open(w, rng);
  const bool fill = items == 0;
  for (std::uint64_t id = 1; fill ? out.size() < shape.target_bytes : id <= items; ++id) {
    shape.item(w, out, rng, id);
    if (fill) items = id;
  }
  shape.close(w, rng);
  return out;
}

struct Document {
  std::string name;
  std::string compact;
  std::string pretty;
  Value value;  // what the write measure writes: the compact text parsed
};

const std::vector<Document>& documents() {
  static const std::vector<Document> docs = [] {
    std::vector<Document> d;
    for (const Shape& shape : kShapes) {
      Document doc;
      doc.name = shape.name;
      std::uint64_t items = 0;
      doc.compact = write_document(shape, TextWriter::Layout::Compact, items);
      doc.pretty = write_document(shape, TextWriter::Layout::Pretty, items);
      doc.value = *pellrun::json::parse(doc.compact);
      d.push_back(std::move(doc));
    }
    return d;
  }();
  return docs;
}

const Document* find_document(std::string_view name) {
  for (const Document& doc : documents()) {
    if (doc.name == name) return &doc;
  }
  return nullptr;
}

// One run of a measure; the result's size keeps the work from being elided.
std::size_t run_measure(const std::string& measure, const Document& doc) {
  if (measure == "parse") {
    auto v = pellrun::json::parse(doc.compact);
    benchmark::DoNotOptimize(v);
    return v ? 1 : 0;
  }
  if (measure == "parse_pretty") {
    auto v = pellrun::json::parse(doc.pretty);
    benchmark::DoNotOptimize(v);
    return v ? 1 : 0;
  }
  std::string out = pellrun::json::to_compact_string(doc.value);
  benchmark::DoNotOptimize(out);
  return out.size();
}

void BM_Parse(benchmark::State& state, const Document* doc) {
  for (auto _ : state) {
    auto v = pellrun::json::parse(doc->compact);
    benchmark::DoNotOptimize(v);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc->compact.size()));
}

void BM_ParsePretty(benchmark::State& state, const Document* doc) {
  for (auto _ : state) {
    auto v = pellrun::json::parse(doc->pretty);
    benchmark::DoNotOptimize(v);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc->pretty.size()));
}

void BM_WriteCompact(benchmark::State& state, const Document* doc) {
  for (auto _ : state) {
    std::string out = pellrun::json::to_compact_string(doc->value);
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc->compact.size()));
}

void BM_WritePretty(benchmark::State& state, const Document* doc) {
  for (auto _ : state) {
    std::string out = pellrun::json::to_pretty_string(doc->value);
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc->pretty.size()));
}

void BM_ParseAndWrite(benchmark::State& state, const Document* doc) {
  for (auto _ : state) {
    auto v = pellrun::json::parse(doc->compact);
    std::string out = pellrun::json::to_compact_string(*v);
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc->compact.size()));
}

void register_benchmarks() {
  for (const Document& doc : documents()) {
    const std::string suffix = "/" + doc.name;
    benchmark::RegisterBenchmark(("BM_Parse" + suffix).c_str(), BM_Parse, &doc)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_WriteCompact" + suffix).c_str(), BM_WriteCompact, &doc)
        ->Unit(benchmark::kMillisecond);
  }
  for (const char* name : {"mixed", "api_reply", "wide_integers"}) {
    benchmark::RegisterBenchmark((std::string("BM_ParsePretty/") + name).c_str(), BM_ParsePretty, find_document(name))
        ->Unit(benchmark::kMillisecond);
  }
  const Document* mixed = find_document("mixed");
  benchmark::RegisterBenchmark("BM_WritePretty/mixed", BM_WritePretty, mixed)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_ParseAndWrite/mixed", BM_ParseAndWrite, mixed)->Unit(benchmark::kMillisecond);
}

double process_cpu_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

bool write_file(const std::string& path, std::string_view bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

int dump_documents(const std::string& dir) {
  for (const Document& doc : documents()) {
    if (!write_file(dir + "/" + doc.name + ".json", doc.compact)) return 1;
    if (!write_file(dir + "/" + doc.name + ".pretty.json", doc.pretty)) return 1;
    std::cout << doc.name << '\n';
  }
  return std::cout.flush() ? 0 : 1;
}

// The timing server: wall time on the monotonic clock and the process's CPU
// time, the clocks Python's time.perf_counter and time.process_time read.
// An unknown document or measure ends the server (the script sees it stop).
int serve() {
  documents();  // built before the first timing
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream in(line);
    std::string measure, name;
    in >> measure;
    if (measure == "output") {
      std::string path;
      in >> measure >> name >> path;
      const Document* doc = find_document(name);
      if (doc == nullptr) return 1;
      std::string out;
      if (measure == "write") {
        out = pellrun::json::to_compact_string(doc->value);
      } else {
        auto v = pellrun::json::parse(measure == "parse" ? doc->compact : doc->pretty);
        if (!v) return 1;
        out = pellrun::json::to_compact_string(*v);
      }
      std::cout << (write_file(path, out) ? "ok" : "failed") << std::endl;
      continue;
    }
    int runs = 0;
    in >> name >> runs;
    const Document* doc = find_document(name);
    if (doc == nullptr) return 1;
    std::size_t work = 0;
    const double cpu0 = process_cpu_seconds();
    const auto wall0 = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i) work += run_measure(measure, *doc);
    const auto wall1 = std::chrono::steady_clock::now();
    const double cpu1 = process_cpu_seconds();
    benchmark::DoNotOptimize(work);
    std::cout << std::chrono::duration<double>(wall1 - wall0).count() << ' ' << (cpu1 - cpu0) << std::endl;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  constexpr std::string_view kDump = "--dump_documents=";
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], kDump.data(), kDump.size()) == 0) return dump_documents(argv[i] + kDump.size());
    if (std::strcmp(argv[i], "--serve") == 0) return serve();
  }
  register_benchmarks();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
