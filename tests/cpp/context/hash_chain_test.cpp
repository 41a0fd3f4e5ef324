/*
 * Checks the hash chain document and the store that keeps chains by session id. The document tests
 * fix the exact JSON written and the rules for reading it back. The store tests open a session
 * directory, then either load or create a chain at a path given by the caller, or look one up by
 * id through the cache and the session directory. Failures are checked at two levels: a short
 * outer message and the cause beneath it.
 */
#include "context/hash_chain.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace pellrun::context {
namespace {

using test_support::slurp;
using test_support::spit;
using test_support::TempDir;

core::UtcTime at(std::int64_t secs, std::int64_t nanos = 0) {
  return core::UtcTime(std::chrono::seconds(secs)) + std::chrono::nanoseconds(nanos);
}

TEST(HashChainTest, ZeroHashAndNewChain) {
  // The length is 2 for the 0x prefix plus 64 hex digits; the search two lines below starts at
  // index 2 to step over that prefix.
  EXPECT_EQ(kZeroChainHash.size(), 66u);
  EXPECT_EQ(kZeroChainHash.substr(0, 2), "0x");
  EXPECT_EQ(kZeroChainHash.find_first_not_of('0', 2), std::string_view::npos);
  HashChain c = HashChain::make("main");
  EXPECT_EQ(c.current_chain_hash, kZeroChainHash);
  EXPECT_TRUE(c.chain.empty());
  EXPECT_EQ(c.created_at, c.updated_at);
}

TEST(HashChainTest, DocumentTextIsExact) {
  // Built field by field rather than with make, whose times would come from the clock and could
  // not be matched against fixed text.
  HashChain c;
  c.session_id = "main";
  c.current_chain_hash = std::string(kZeroChainHash);
  // 120,000,000 ns prints as .120: the fraction is cut to a group of three digits, not to the
  // shortest form .12.
  c.created_at = at(1700000000, 120'000'000);
  c.updated_at = c.created_at;
  EXPECT_EQ(hash_chain_to_json(c),
            "{\n"
            "  \"session_id\": \"main\",\n"
            "  \"current_chain_hash\": \"0x0000000000000000000000000000000000000000000000000000000000000000\",\n"
            "  \"chain\": [],\n"
            "  \"created_at\": \"2023-11-14T22:13:20.120Z\",\n"
            "  \"updated_at\": \"2023-11-14T22:13:20.120Z\"\n"
            "}");
  // These two entries cover the other time forms and the optional tag. A whole second prints with
  // no fraction, 1 ns needs all nine digits, and a missing tag leaves out its member instead of
  // writing null.
  c.chain.push_back({"h1", "p0", "sha256:ab", at(1700000001), std::nullopt});
  c.chain.push_back({"h2", "h1", "sha256:cd", at(1700000002, 1), "tagged"});
  EXPECT_EQ(hash_chain_to_json(c),
            "{\n"
            "  \"session_id\": \"main\",\n"
            "  \"current_chain_hash\": \"0x0000000000000000000000000000000000000000000000000000000000000000\",\n"
            "  \"chain\": [\n"
            "    {\n"
            "      \"hash\": \"h1\",\n"
            "      \"parent_hash\": \"p0\",\n"
            "      \"content_hash\": \"sha256:ab\",\n"
            "      \"timestamp\": \"2023-11-14T22:13:21Z\"\n"
            "    },\n"
            "    {\n"
            "      \"hash\": \"h2\",\n"
            "      \"parent_hash\": \"h1\",\n"
            "      \"content_hash\": \"sha256:cd\",\n"
            "      \"timestamp\": \"2023-11-14T22:13:22.000000001Z\",\n"
            "      \"tag\": \"tagged\"\n"
            "    }\n"
            "  ],\n"
            "  \"created_at\": \"2023-11-14T22:13:20.120Z\",\n"
            "  \"updated_at\": \"2023-11-14T22:13:20.120Z\"\n"
            "}");
  auto back = hash_chain_from_json(hash_chain_to_json(c));
  ASSERT_TRUE(back.has_value()) << back.error();
  EXPECT_EQ(*back, c);
}

TEST(HashChainTest, ReadingRules) {
  const std::string base =
      R"({"session_id":"s","current_chain_hash":"h","chain":[{"hash":"a","parent_hash":"b","content_hash":"c","timestamp":"2024-01-01T00:00:00+01:00","tag":null,"x":1}],"created_at":"2024-01-01T00:00:00Z","updated_at":"2024-01-01T00:00:00Z","version":3})";
  // Whitespace after the document is accepted; a second value after it is refused further down.
  auto c = hash_chain_from_json(base + "\n\n");
  ASSERT_TRUE(c.has_value()) << c.error();
  EXPECT_FALSE(c->chain[0].tag.has_value());
  // Midnight at +01:00 is 23:00 UTC on the day before, and the offset itself is not kept.
  EXPECT_EQ(core::format_utc_time(c->chain[0].timestamp), "2023-12-31T23:00:00Z");
  // Unknown members are ignored on reading, so they are lost once the chain is written again.
  EXPECT_EQ(hash_chain_to_json(*c).find("version"), std::string::npos);

  auto missing = hash_chain_from_json(R"({"session_id":"s","current_chain_hash":"h","chain":[],"created_at":"2024-01-01T00:00:00Z"})");
  ASSERT_FALSE(missing.has_value());
  EXPECT_NE(missing.error().find("missing field `updated_at`"), std::string::npos);

  EXPECT_FALSE(hash_chain_from_json(base + " {}").has_value());
  auto twice = hash_chain_from_json(R"({"session_id":"s","session_id":"t","current_chain_hash":"h","chain":[],"created_at":"2024-01-01T00:00:00Z","updated_at":"2024-01-01T00:00:00Z"})");
  ASSERT_FALSE(twice.has_value());
  // Columns count from 1: the second "session_id" key fills columns 19 to 30, and the error points
  // at its closing quote.
  EXPECT_EQ(twice.error(), "duplicate field `session_id` at line 1 column 30");
  // The positional form needs the members in the order in which they are written out.
  auto arr = hash_chain_from_json(R"(["s","h",[],"2024-01-01T00:00:00Z","2024-01-01T00:00:00Z"])");
  ASSERT_TRUE(arr.has_value()) << arr.error();
  EXPECT_EQ(arr->session_id, "s");
}

TEST(HashChainStoreTest, LoadOrCreateWritesNewChainAndCaches) {
  TempDir tmp;
  const auto dir = tmp.path() / "a" / "b";
  auto store = HashChainStore::open(dir);
  ASSERT_TRUE(store.has_value());
  // Neither "a" nor "b" existed before, so opening creates missing parent directories as well.
  EXPECT_TRUE(std::filesystem::is_directory(dir));
  const auto target = tmp.path() / "hash_chain.json";
  auto head = store->load_or_create("main", target);
  ASSERT_TRUE(head.has_value()) << head.error().text();
  EXPECT_EQ(*head, kZeroChainHash);
  auto written = hash_chain_from_json(slurp(target));
  ASSERT_TRUE(written.has_value());
  EXPECT_EQ(written->session_id, "main");
  EXPECT_EQ(written->created_at, written->updated_at);
  // The new chain goes only to the path passed in; no copy appears in the session directory.
  EXPECT_FALSE(std::filesystem::exists(dir / "hash_chain_main.json"));

  // A chain file in the session directory is read; the cache wins afterwards.
  HashChain other = HashChain::make("elsewhere");
  other.current_chain_hash = "0xabc";
  spit(dir / "hash_chain_s2.json", hash_chain_to_json(other));
  auto got = store->get_or_load("s2");
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ((*got)->current_chain_hash, "0xabc");
  EXPECT_EQ((*got)->session_id, "elsewhere");
  // With the file gone, a second successful lookup can come only from the cache.
  std::filesystem::remove(dir / "hash_chain_s2.json");
  EXPECT_EQ((*store->get_or_load("s2"))->current_chain_hash, "0xabc");
}

TEST(HashChainStoreTest, ErrorsShowOutermostMessage) {
  TempDir tmp;
  auto store = HashChainStore::open(tmp.path());
  ASSERT_TRUE(store.has_value());
  // Valid JSON with the other members missing, so the failure comes from the document rules and
  // not from the syntax.
  spit(tmp.path() / "hash_chain_bad.json", "{\"session_id\": \"x\"}");
  auto bad = store->get_or_load("bad");
  ASSERT_FALSE(bad.has_value());
  EXPECT_EQ(bad.error().text(),
            "Failed to parse chain file: \"" + (tmp.path() / "hash_chain_bad.json").string() + "\"");
  EXPECT_NE(bad.error().cause().find("missing field"), std::string::npos);

  // The id becomes part of a file name, so one that holds path separators is refused as an id.
  auto escape = store->get_or_load("../x");
  ASSERT_FALSE(escape.has_value());
  EXPECT_EQ(escape.error().text(), "Invalid session id: \"../x\"");

  // The parent directory of the target is not created on demand, unlike the session directory in
  // open.
  auto unwritable = store->load_or_create("s", tmp.path() / "missing" / "out.json");
  ASSERT_FALSE(unwritable.has_value());
  EXPECT_EQ(unwritable.error().text(),
            "Failed to write chain file: \"" + (tmp.path() / "missing" / "out.json").string() + "\"");

  // A regular file in the middle of the path makes directory creation fail whatever rights the
  // test runs with.
  spit(tmp.path() / "file", "");
  auto not_dir = HashChainStore::open(tmp.path() / "file" / "sub");
  ASSERT_FALSE(not_dir.has_value());
  EXPECT_EQ(not_dir.error().text(),
            "Failed to create session directory: \"" + (tmp.path() / "file" / "sub").string() + "\"");
}

}  // namespace
}  // namespace pellrun::context
