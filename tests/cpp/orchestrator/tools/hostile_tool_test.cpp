// A hostile tool callback: whatever it returns or does, the port answers
// with an error value and the process goes on.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <thread>

#include "orchestrator/tools/embedded_tool_port.h"
#include "tool_fixtures.h"

namespace pellrun::orchestrator {
namespace {

using testing::catalogue_text;
using testing::FakeToolCallback;
using testing::profile_contract;
using testing::tool_context;
using testing::validated;
using testing::validated_text;

// Starts from the number 2 and wraps it in one more single-element array on each pass, so
// nested(2) gives [[2]] and nested(0) gives the bare 2.
json::Value nested(std::size_t levels) {
  json::Value value(2);
  for (std::size_t i = 0; i < levels; ++i) value = json::Value(json::Array{std::move(value)});
  return value;
}

// Puts the value under the one key "value", the same shape as the literal answer in the
// late_return case. The object itself adds one level of depth on top of whatever nested() built.
json::Value value_object(json::Value value) {
  json::Object object;
  object.insert_or_assign("value", std::move(value));
  return json::Value(std::move(object));
}

// The answer is a function rather than a stored result, so the large values, the sleep and the
// throw happen while the port is calling the tool, not while the cases are being listed. The name
// becomes part of the test name, so it must be unique and use only letters, digits and
// underscores.
struct HostileCase {
  std::string name;
  std::function<FakeToolCallback::Result()> answer;
  std::string_view code;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// HostileCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

class HostileTool : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileTool, YieldsAnErrorValue) {
  const HostileCase& c = GetParam();
  auto callback = std::make_shared<FakeToolCallback>(catalogue_text({profile_contract("sympy_solve", 50)}));
  auto answer = c.answer;
  // The handler captures its own copy of the answer and ignores the arguments it is given, so the
  // request cannot influence the outcome.
  callback->set_handler([answer](const core::ValidatedJson&) { return answer(); });
  EmbeddedToolPort port(callback);
  auto contract = port.contract(tool_context(), "sympy_solve");
  // The contract lookup must succeed first. Otherwise the dereference below would be invalid, and
  // the error under test would not come from execute.
  ASSERT_TRUE(contract.has_value());
  auto result = port.execute(tool_context(), ToolExecutionRequest{*contract, validated_text(R"({"expression":"x"})")});
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().code(), c.code) << result.error().display();
}

// The expected codes also pin which limit is met first. The ten-megabyte string is far longer than
// the 9000 characters of long_string, yet it is reported by total size. 5000 levels fail while the
// JSON is decoded, while 11 decode and are then refused as too complex. The throwing lambda spells
// out its return type because it has no return statement to deduce it from.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileTool,
    ::testing::Values(
        HostileCase{"ten_megabytes", [] { return validated(value_object(json::Value(std::string(10 << 20, '7')))); },
                    "embedded_tool_result_too_large"},
        HostileCase{"nested_beyond_the_reader", [] { return validated(value_object(nested(5000))); },
                    "validated_json_decode_failed"},
        HostileCase{"nested_eleven_deep", [] { return validated(value_object(nested(11))); },
                    "embedded_tool_input_too_complex"},
        HostileCase{"hundred_thousand_nodes",
                    [] { return validated(value_object(json::Value(json::Array(100000, json::Value(0))))); },
                    "embedded_tool_input_too_complex"},
        HostileCase{"long_string", [] { return validated(value_object(json::Value(std::string(9000, 's')))); },
                    "embedded_tool_string_too_large"},
        // A non-finite number cannot be written as JSON; it arrives as null.
        HostileCase{"nan", [] { return validated(value_object(json::Value(std::nan("")))); },
                    "embedded_tool_result_schema_mismatch"},
        HostileCase{"infinity",
                    [] { return validated(value_object(json::Value(std::numeric_limits<double>::infinity()))); },
                    "embedded_tool_result_schema_mismatch"},
        HostileCase{"host_refused_nan", [] { return FakeToolCallback::Result(std::unexpected("invalid_result")); },
                    "embedded_tool_execution_failed"},
        HostileCase{"garbage_error_text",
                    [] {
                      std::string junk(1 << 20, '\0');
                      // 131 is odd, so the products modulo 256 run through all 256 byte values
                      // before repeating: 0, 131, 6 and so on. The text therefore holds NUL bytes
                      // and invalid UTF-8.
                      for (std::size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>(i * 131 % 256);
                      return FakeToolCallback::Result(std::unexpected(junk));
                    },
                    "embedded_tool_execution_failed"},
        HostileCase{"late_return",
                    [] {
                      // The value returned after the sleep is ordinary JSON, so lateness alone has
                      // to turn it into an error.
                      std::this_thread::sleep_for(std::chrono::milliseconds(150));
                      return validated_text(R"({"value":2})");
                    },
                    "deadline_exceeded"},
        HostileCase{"throws", []() -> FakeToolCallback::Result { throw std::bad_alloc(); },
                    "embedded_tool_lock_poisoned"}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

TEST(HostileCatalogue, DeepAndHugeCataloguesAreRefusedOrReadWithoutCrashing) {
  // A schema nested as deep as the reader allows is checked without trouble.
  json::Value deep_schema = testing::parse_json(R"({"type":"integer"})");
  // Each pass wraps the previous schema in {"items": ...}. The moved-from variable is assigned
  // again before the next pass reads it.
  for (int i = 0; i < 100; ++i) {
    json::Object wrapper;
    wrapper.insert_or_assign("items", std::move(deep_schema));
    deep_schema = json::Value(std::move(wrapper));
  }
  json::Value contract = profile_contract();
  // The schema is copied here, not moved, because the deeper one below is built on top of it.
  contract.as_object().insert_or_assign("result_schema", deep_schema);
  EXPECT_TRUE(build_embedded_tool_catalogue(catalogue_text({contract})).has_value());

  // Deeper than the reader accepts: a malformed catalogue, not a crash.
  json::Value deeper = deep_schema;
  // Another 100 wrappers make 200 in all, before counting the levels of the contract and catalogue
  // around them.
  for (int i = 0; i < 100; ++i) {
    json::Object wrapper;
    wrapper.insert_or_assign("items", std::move(deeper));
    deeper = json::Value(std::move(wrapper));
  }
  contract.as_object().insert_or_assign("result_schema", deeper);
  auto refused = build_embedded_tool_catalogue(catalogue_text({contract}));
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().code(), "embedded_tool_contract_catalogue_malformed");

  // Thousands of contracts, one of them wrong at the end.
  std::vector<json::Value> many;
  for (int i = 0; i < 2000; ++i) many.push_back(profile_contract("tool_" + std::to_string(i)));
  // The repeated id is the last of 2001 contracts and clashes with the eighth, so the duplicate is
  // found only if ids are remembered across the whole catalogue.
  many.push_back(profile_contract("tool_7"));
  auto duplicate = build_embedded_tool_catalogue(catalogue_text(std::move(many)));
  ASSERT_FALSE(duplicate.has_value());
  EXPECT_EQ(duplicate.error().code(), "embedded_tool_id_duplicate");
}

}  // namespace
}  // namespace pellrun::orchestrator
