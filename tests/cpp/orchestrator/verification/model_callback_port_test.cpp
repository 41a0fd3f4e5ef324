#include "orchestrator/verification/model_callback_port.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "orchestrator/verification/model_call_policy.h"
#include "verifier_fakes.h"

namespace pellrun::orchestrator {
namespace {

using testing::context_with;
using testing::deadline_in;
using testing::FakeChatClient;

ModelRequest request(std::string operation, std::string prompt, std::optional<std::string> schema = std::nullopt) {
  return ModelRequest{std::move(operation), std::move(prompt), std::move(schema)};
}

TEST(ModelCallbackPortTest, SendsCompactedPromptWithOperationLimits) {
  auto host = std::make_shared<FakeChatClient>(std::string(" reply \n"));
  ModelCallbackPort port(host);
  const auto reply = port.complete(context_with(), request("blueprint", std::string(20000, 'x')));
  ASSERT_TRUE(reply.has_value()) << reply.error().display();
  EXPECT_EQ(*reply, " reply \n");  // untrimmed
  ASSERT_EQ(host->calls().size(), 1u);
  const auto call = host->calls().front();
  EXPECT_EQ(call.prompt.size(), 10000u);
  EXPECT_NE(call.prompt.find(kPromptCompactionMarker), std::string::npos);
  EXPECT_EQ(call.max_tokens, 768u);
  EXPECT_FLOAT_EQ(call.temperature, 0.2f);
}

TEST(ModelCallbackPortTest, ExpiredContextNeverCallsTheHost) {
  auto host = std::make_shared<FakeChatClient>(std::string("reply"));
  ModelCallbackPort port(host);
  const auto reply = port.complete(context_with(deadline_in(-1000)), request("reason", "p"));
  ASSERT_FALSE(reply.has_value());
  EXPECT_EQ(reply.error().code(), "deadline_exceeded");
  EXPECT_TRUE(host->calls().empty());
}

TEST(ModelCallbackPortTest, LateReplyIsDiscardedWithTheContextError) {
  auto host = std::make_shared<FakeChatClient>(std::string("reply"));
  host->during_call = [] { std::this_thread::sleep_for(std::chrono::milliseconds(80)); };
  ModelCallbackPort port(host);
  const auto reply = port.complete(context_with(deadline_in(30)), request("reason", "p"));
  ASSERT_FALSE(reply.has_value());
  EXPECT_EQ(reply.error().code(), "deadline_exceeded");
  EXPECT_EQ(host->calls().size(), 1u);  // the call was not cut short
}

TEST(ModelCallbackPortTest, CancellationDuringTheCallDropsTheReply) {
  core::CancellationToken token;
  auto host = std::make_shared<FakeChatClient>(std::string("reply"));
  host->during_call = [token] { token.cancel(); };
  ModelCallbackPort port(host);
  const auto reply = port.complete(context_with(std::nullopt, token), request("reason", "p"));
  ASSERT_FALSE(reply.has_value());
  EXPECT_EQ(reply.error().code(), "operation_cancelled");
}

TEST(ModelCallbackPortTest, HostFailuresAreMappedOnTheModelSide) {
  auto host = std::make_shared<FakeChatClient>(std::unexpected(std::string("ReadTimeout: The read operation timed out")));
  ModelCallbackPort port(host);
  const auto reply = port.complete(context_with(), request("reason", "p"));
  ASSERT_FALSE(reply.has_value());
  EXPECT_EQ(reply.error().kind(), core::PortErrorKind::DeadlineExceeded);
  EXPECT_EQ(reply.error().code(), "official_client_model_timeout");
}

TEST(ModelCallbackPortTest, RepliesAreScreened) {
  struct Case {
    std::string_view reply;
    std::optional<std::string> schema;
    std::string_view code;
  };
  for (const Case& c : {
           Case{"   ", std::nullopt, "official_client_model_empty_response"},
           Case{R"({"private_reasoning":"..."})", "reason-node-public-result-v1", "official_client_model_private_field"},
           Case{"not json", "reason-node-public-result-v1", ""},  // reason is repairable
       }) {
    auto host = std::make_shared<FakeChatClient>(std::string(c.reply));
    ModelCallbackPort port(host);
    const auto reply = port.complete(context_with(), request("reason", "p", c.schema));
    if (c.code.empty()) {
      EXPECT_TRUE(reply.has_value()) << c.reply;
    } else {
      ASSERT_FALSE(reply.has_value()) << c.reply;
      EXPECT_EQ(reply.error().code(), c.code);
    }
  }
}

}  // namespace
}  // namespace pellrun::orchestrator
