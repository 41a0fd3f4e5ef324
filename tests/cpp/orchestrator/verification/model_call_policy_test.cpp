#include "orchestrator/verification/model_call_policy.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "json/parser.h"
#include "json/value.h"

namespace pellrun::orchestrator {
namespace {

TEST(ModelCallPolicyTest, OperationTable) {
  struct Row {
    std::string_view operation;
    std::size_t bytes;
    std::uint32_t tokens;
    bool recoverable;
  };
  for (const Row& row : {
           Row{"reason", 12000, 1024, true},
           Row{"verifier", 10000, 1024, false},
           Row{"blueprint", 10000, 768, true},
           Row{"theorem_intent", 8000, 512, true},
           Row{"context_route_decision", 8000, 256, true},
           Row{"blueprint_tool_intent", 12000, 2048, true},
           Row{"blueprint_tool_choice", 6000, 96, false},
           Row{"deterministic_public_confirmation", 12000, 64, false},
           Row{"synthesize", 12000, 2048, false},  // unlisted: the default row
           Row{"Reason", 12000, 2048, false},      // names compare byte for byte
           Row{"", 12000, 2048, false},
       }) {
    EXPECT_EQ(prompt_byte_limit_for_operation(row.operation), row.bytes) << row.operation;
    EXPECT_EQ(max_output_tokens_for_operation(row.operation), row.tokens) << row.operation;
    EXPECT_EQ(is_recoverable_structured_operation(row.operation), row.recoverable) << row.operation;
  }
}

TEST(ModelCallPolicyTest, PromptWithinLimitIsUnchanged) {
  const std::string prompt(10000, 'a');
  EXPECT_EQ(compact_prompt_for_operation("verifier", prompt), prompt);
}

TEST(ModelCallPolicyTest, OversizedPromptKeepsHeadAndTail) {
  std::string prompt(4967, 'h');
  prompt += std::string(10001 - 2 * 4967, 'm');
  prompt += std::string(4967, 't');
  ASSERT_EQ(prompt.size(), 10001u);
  const std::string out = compact_prompt_for_operation("verifier", prompt);
  EXPECT_EQ(out.size(), 10000u);
  EXPECT_EQ(out, std::string(4967, 'h') + std::string(kPromptCompactionMarker) + std::string(4967, 't'));
  EXPECT_EQ(kPromptCompactionMarker.size(), 66u);
}

TEST(ModelCallPolicyTest, CompactionNeverSplitsACharacter) {
  // One three-byte character straddles the head budget (byte 4967), another
  // the first byte of the tail budget.
  const std::string euro = "\xE2\x82\xAC";
  const std::string prompt = std::string(4966, 'a') + euro + std::string(100, 'b') + euro + std::string(4965, 'c');
  ASSERT_EQ(prompt.size(), 10037u);
  ASSERT_EQ(prompt.size() - 4967, 4966u + 3 + 100 + 1);  // the tail budget starts inside the second euro
  const std::string out = compact_prompt_for_operation("verifier", prompt);
  EXPECT_EQ(out, std::string(4966, 'a') + std::string(kPromptCompactionMarker) + std::string(4965, 'c'));
}

TEST(ModelCallPolicyTest, BlueprintPromptOfTwentyThousandBytes) {
  const std::string out = compact_prompt_for_operation("blueprint", std::string(20000, 'x'));
  EXPECT_EQ(out.size(), 10000u);
  EXPECT_NE(out.find(kPromptCompactionMarker), std::string::npos);
}

TEST(ModelCallPolicyTest, PrivateFieldScan) {
  struct Case {
    std::string_view json;
    bool is_private;
  };
  for (const Case& c : {
           Case{R"({"answer":1})", false},
           Case{R"({"Chain_Of_Thought":"x"})", true},
           Case{R"({"a":[{"b":{"HIDDEN_COT":1}}]})", true},
           Case{R"({"note":"chain_of_thought"})", false},  // only keys count
           Case{R"({"my_api_key_hint":1})", false},        // whole key only
           Case{R"([{"session":null}])", true},
           Case{R"("raw_cot")", false},
       }) {
    EXPECT_EQ(json_contains_private_field(json::parse(c.json).value()), c.is_private) << c.json;
  }
}

TEST(ModelCallPolicyTest, PrivateFieldScanSurvivesDeepValues) {
  json::Value value(json::Object{{"private_reasoning", json::Value(1)}});
  for (int i = 0; i < 100000; ++i) {
    json::Array wrapper;
    wrapper.push_back(std::move(value));
    value = json::Value(std::move(wrapper));
  }
  EXPECT_TRUE(json_contains_private_field(value));
}

TEST(ModelCallPolicyTest, StructuredOutputGuard) {
  struct Case {
    std::string_view operation;
    bool schema;
    std::string_view reply;
    std::string_view code;  // empty: accepted
  };
  for (const Case& c : {
           Case{"reason", false, "  \n ", "official_client_model_empty_response"},
           Case{"reason", false, "free text", ""},
           Case{"verifier", false, "not json, Bearer abc", ""},
           Case{"reason", true, R"( {"answer":1} )", ""},
           Case{"reason", true, R"({"x":{"Chain_of_Thought":"..."}})", "official_client_model_private_field"},
           Case{"reason", true, R"({"x":"chain_of_thought"})", ""},
           Case{"reason", true, R"({"my_api_key_x":1})", ""},
           Case{"reason", true, "oops, Bearer sk-1", "official_client_model_sensitive_marker"},
           Case{"reason", true, "half {\"a\":", ""},  // left to the caller's repair turn
           Case{"verifier", true, "oops, Bearer sk-1", "official_client_model_invalid_json"},
       }) {
    ModelRequest request{std::string(c.operation), "p",
                         c.schema ? std::optional<std::string>("reason-node-public-result-v1") : std::nullopt};
    const auto result = guard_structured_model_output(request, c.reply);
    if (c.code.empty()) {
      EXPECT_TRUE(result.has_value()) << c.reply << " -> " << result.error().display();
    } else {
      ASSERT_FALSE(result.has_value()) << c.reply;
      EXPECT_EQ(result.error().code(), c.code) << c.reply;
    }
  }
}

TEST(ModelCallPolicyTest, AttemptTimeoutText) {
  using std::chrono::seconds;
  for (std::string_view text : {"45", " 45 ", "+45", "\t+45\n"}) EXPECT_EQ(attempt_timeout_from_text(text), seconds(45)) << text;
  EXPECT_EQ(attempt_timeout_from_text("1"), seconds(1));
  EXPECT_EQ(attempt_timeout_from_text("1200"), seconds(1200));
  EXPECT_EQ(attempt_timeout_from_text("0001200"), seconds(1200));
  for (std::string_view text : {"0", "1201", "-5", "45s", "", " ", "+", "++4", "4 5", "99999999999999999999999",
                                "\xff" "45"}) {
    EXPECT_EQ(attempt_timeout_from_text(text), seconds(120)) << text;
  }
}

TEST(ModelCallPolicyTest, AttemptTimeoutFromEnvironment) {
  ::unsetenv(kModelAttemptTimeoutVariable);
  EXPECT_EQ(model_attempt_timeout(), std::chrono::seconds(120));
  ::setenv(kModelAttemptTimeoutVariable, " 45 ", 1);
  EXPECT_EQ(model_attempt_timeout(), std::chrono::seconds(45));
  ::unsetenv(kModelAttemptTimeoutVariable);
}

TEST(ModelCallPolicyTest, ThinkingOffModels) {
  for (std::string_view id : {"halvex-latest", " HALVEX-Latest\t", "halvex-s2-preview", "halvex-s2-preview-35b",
                              "halvex-s2-preview-397b"}) {
    EXPECT_TRUE(model_needs_thinking_off(id)) << id;
  }
  for (std::string_view id : {"halvex-s2-preview-35b-x", "halvex", "other", ""}) {
    EXPECT_FALSE(model_needs_thinking_off(id)) << id;
  }
}

}  // namespace
}  // namespace pellrun::orchestrator
