// Any JSON value, however deep or large, given to the run routines returns
// a value or an error: never a crash or a stack overflow.
#include <gtest/gtest.h>

#include <string>

#include "json/parser.h"
#include "json/writer.h"
#include "orchestrator/run/canonical_json.h"
#include "orchestrator/run/graph_collections.h"
#include "orchestrator/run/public_answer.h"
#include "orchestrator/run/public_event_chain.h"
#include "orchestrator/run/runtime_routines.h"

namespace pellrun::orchestrator {
namespace {

// Deeper than any parser would accept, and deep enough that a recursive walk
// would exhaust the stack: built in code.
constexpr std::size_t kHostileDepth = 100000;

json::Value deep_arrays(std::size_t levels) {
  json::Value v("leaf");
  for (std::size_t i = 0; i < levels; ++i) {
    json::Array wrapper;
    wrapper.push_back(std::move(v));
    v = json::Value(std::move(wrapper));
  }
  return v;
}

json::Value deep_objects(std::size_t levels) {
  json::Value v(1);
  for (std::size_t i = 0; i < levels; ++i) {
    json::Object wrapper;
    wrapper.insert_or_assign("value", std::move(v));
    v = json::Value(std::move(wrapper));
  }
  return v;
}

TEST(HostileInput, DeepValuesThroughEveryRoutine) {
  const json::Value arrays = deep_arrays(kHostileDepth);
  const json::Value objects = deep_objects(kHostileDepth);
  for (const json::Value* value : {&arrays, &objects}) {
    const json::Value& hostile = *value;
    EXPECT_EQ(canonical_json_sha256(hostile).size(), 64u);
    EXPECT_FALSE(unwrap_value_envelope(hostile).has_value());
    EXPECT_FALSE(canonical_answer_key(hostile).has_value());
    EXPECT_FALSE(answer_key_text(hostile).empty());
    std::uint32_t leaves = 0;
    EXPECT_FALSE(bounded_public_value(hostile, 0, leaves).has_value());
    EXPECT_EQ(public_event_hash(1, "", hostile).size(), 64u);
    EXPECT_FALSE(check_public_event_content({}, hostile, kPublicEventLabel));
    EXPECT_EQ(json::to_compact_string(bound_public_json(hostile)).find("[MAX_DEPTH]") != std::string::npos, true);
    const json::Value values[] = {hostile};
    EXPECT_TRUE(collect_output_slots(values).empty());
    EXPECT_TRUE(edge_targets_from(values, "a").empty());
  }
  json::Object holder;
  holder.insert_or_assign("deep", deep_arrays(kHostileDepth / 10));
  auto encoded = encode_member_values(holder);
  ASSERT_TRUE(encoded);
  EXPECT_GT(encoded->at(0).second.length(), kHostileDepth / 10);
}

TEST(HostileInput, LargeValues) {
  const json::Value wide(json::Array(200000, json::Value(7)));
  EXPECT_FALSE(unwrap_value_envelope(wide).has_value());
  EXPECT_EQ(canonical_json_sha256(wide).size(), 64u);
  EXPECT_EQ(bound_public_json(wide).as_array().size(), 256u);
  const json::Value long_text(std::string(4 << 20, 'z'));
  EXPECT_FALSE(normalize_public_answer(long_text.as_string()).has_value());
  EXPECT_FALSE(unwrap_value_envelope(long_text).has_value());
  EXPECT_EQ(answer_key_text(long_text).size(), long_text.as_string().size());
  // A string holding a deeply nested JSON text is parsed only within the
  // parser's limit and bounded.
  const json::Value nested_text(std::string(100, '[') + std::string(100, ']'));
  EXPECT_EQ(bound_public_json(nested_text).as_string().find("[MAX_DEPTH]") != std::string::npos, true);
}

}  // namespace
}  // namespace pellrun::orchestrator
