// Hostile input: mutated, truncated and deeply nested texts must give a
// reader error or a record, never a crash, for every document reader.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "contracts/budget.h"
#include "contracts/competition_result.h"
#include "contracts/embedded_tool_contract.h"
#include "contracts/run_manifest.h"
#include "contracts/stored_event.h"
#include "contracts/verification_report.h"
#include "json/parser.h"

namespace pellrun::contracts {
namespace {

// The order matters: SeedsAreValidDocuments picks each seed by index and pairs it with its reader,
// so a new seed belongs at the end or the indexes must move with it.
constexpr std::string_view kSeeds[] = {
    R"([{"schema_version":"v1","tool_id":"t","capability":"c","version":"1","args_schema":{"a":[1,{"b":null}]},)"
    R"("result_schema":true,"preconditions":["x"],"postconditions":[],"deterministic":true,"idempotent":false,)"
    R"("side_effect_class":"pure","trust_source":"e","timeout_ms":5,"error_codes":[],"safety_class":"s",)"
    R"("complexity_policy":["k","b",1,2,3,4],"deadline_policy":{"mode":"m","soft_deadline_ms":1,"hard_kill":false}}])",
    R"({"sequence":1,"event":{"kind":"x","n":[1.5,-2,"\u00e9"]},"prev_hash":"","event_hash":"h"})",
    R"({"schema_version":"v1","request_id":"r","status":{"failed":null},"answer":[1],"reasoning_summary":"",)"
    R"("educational_explanation":"","term_annotations":[["a","reasoning_summary",-1,2,"t","d","f"]],)"
    R"("verification":["v1","a","b","c",[{}],[["l","pass"]],"error",1e300,"cal",[["mcp:x","tool",["a","k"]]]],)"
    R"("tools":[{}],"trace":["t","r"],"metrics":{},"provenance":{"p":1},"errors":[["c","m",true,null]]})",
    R"(["v1","r","t","c",null,"m","p","h",[1,2,3,4,5,6,7,8],null,{},{},"e","s","f",{"a":"b"}])",
    R"({"initial":{"max_tokens":1},"request_limits":null,"escalation":{"enabled":true,"max_levels":2,"per_level":[]}})",
};

// Reads the text with every reader; only the absence of a crash matters,
// plus the invariant that a failed reading reports a message.
void read_with_every_reader(const std::string& text) {
  // The catalogue and event readers take raw text, so they also see input that is not JSON at all.
  auto catalogue = read_embedded_tool_catalogue(text);
  if (!catalogue) {
    EXPECT_FALSE(catalogue.error().text.empty());
  }
  auto event = read_stored_event(text);
  if (!event) {
    EXPECT_FALSE(event.error().text.empty());
  }
  // The remaining readers need a parsed value, so text the parser refuses ends here and never
  // reaches them.
  auto value = json::parse(text);
  if (!value) return;
  auto result = json::read<CompetitionResultV1>(*value);
  if (!result) {
    EXPECT_FALSE(result.error().text.empty());
  }
  (void)json::read<RunManifestV1>(*value);
  (void)json::read<VerificationReportV1>(*value);
  (void)json::read<StrategyPortfolioConfigV1Budget>(*value);
  (void)json::read<RequestBudgetUsageV1>(*value);
}

// Guards the mutation test, which accepts errors and would still pass if a seed had gone stale. A
// seed that its reader refuses at once would leave the deeper parts of that reader untried.
TEST(HostileInputTest, SeedsAreValidDocuments) {
  EXPECT_TRUE(read_embedded_tool_catalogue(kSeeds[0]).has_value());
  EXPECT_TRUE(read_stored_event(kSeeds[1]).has_value());
  auto result = json::read<CompetitionResultV1>(*json::parse(kSeeds[2]));
  EXPECT_TRUE(result.has_value()) << result.error().text;
  auto manifest = json::read<RunManifestV1>(*json::parse(kSeeds[3]));
  EXPECT_TRUE(manifest.has_value()) << manifest.error().text;
  EXPECT_TRUE(json::read<StrategyPortfolioConfigV1Budget>(*json::parse(kSeeds[4])).has_value());
}

TEST(HostileInputTest, MutatedDocumentsNeverCrashAReader) {
  // The constant seed gives the same sequence of mutated texts on every run, so a crash can be
  // reproduced.
  std::mt19937_64 rng(0x5eed);
  // Holds the JSON punctuation, the quote and backslash, digits, the letters of true, false and
  // null, white space, a control byte and a byte that is not valid in UTF-8. Replacements and
  // insertions therefore often hit the grammar instead of only changing text contents.
  const std::string alphabet = "{}[],:\"\\0123456789-.eEtrufalsn \n\x01\xff";
  for (std::string_view seed : kSeeds) {
    read_with_every_reader(std::string(seed));
    for (int round = 0; round < 400; ++round) {
      std::string text(seed);
      // Each round makes one to four edits. The loop also stops once the text is empty, because
      // the remainder by text.size() would then divide by zero.
      const int edits = 1 + static_cast<int>(rng() % 4);
      for (int e = 0; e < edits && !text.empty(); ++e) {
        const std::size_t at = rng() % text.size();
        // Replaces a byte, erases one to eight bytes, inserts one, or cuts the text off. An erase
        // that runs past the end stops at the end, and a cut at position 0 leaves an empty text,
        // which is still passed to the readers.
        switch (rng() % 4) {
          case 0: text[at] = alphabet[rng() % alphabet.size()]; break;
          case 1: text.erase(at, 1 + rng() % 8); break;
          case 2: text.insert(at, 1, alphabet[rng() % alphabet.size()]); break;
          case 3: text.resize(at); break;
        }
      }
      read_with_every_reader(text);
    }
  }
}

TEST(HostileInputTest, DeepNestingIsRefusedOrSkippedWithoutRecursionLimits) {
  // The depths step by one up to 128 and then jump to 200000, where a reader that used a stack
  // frame for each level could run out of stack.
  for (std::size_t depth : {126u, 127u, 128u, 5000u, 200000u}) {
    const std::string arrays = std::string(depth, '[') + std::string(depth, ']');
    read_with_every_reader(arrays);
    read_with_every_reader(std::string(depth, '{'));
    // An undeclared member of an open record read straight from text is
    // skipped however deep it is.
    const std::string line = R"({"sequence":1,"event":null,"prev_hash":"","event_hash":"","x":)" + arrays + "}";
    // Unlike read_with_every_reader, which accepts an error, this demands success at each depth:
    // the nested part sits in the undeclared member "x" and must not affect the declared ones.
    EXPECT_TRUE(read_stored_event(line).has_value()) << depth;
  }
}

}  // namespace
}  // namespace pellrun::contracts
