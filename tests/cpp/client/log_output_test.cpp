// Where the library's log lines go when no sink is installed: standard
// error, never the application's standard output.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "client/http/client.h"
#include "client/log.h"
#include "support/chat_standin.h"

namespace pellrun::client {
namespace {

using namespace std::chrono_literals;
using pellrun::testing::ChatStandin;
using pellrun::testing::ScriptedReply;

// The test drives one real retry through an in-process server and captures both output streams
// around that single call. The warning must turn up on standard error while standard output stays
// empty.
TEST(LogOutput, RetryWarningGoesToStandardError) {
  ChatStandin server(ChatStandin::sequence(
      {ScriptedReply::json(503, ""),
       ScriptedReply::json(
           200, R"({"id":"r","object":"chat.completion","created":1,"model":"m","choices":[{"index":0,"message":{"role":"assistant","content":"ok"}}]})")}));
  // A proxy set in the environment could take the requests away from the local server, so the
  // variables go before the client is built.
  for (const char* v : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) ::unsetenv(v);
  RetryPolicy policy;
  policy.initial_backoff = 1ms;
  auto client = ClientBuilder().bearer("sk-test").base_url(server.base_url()).retry(policy).build();
  ASSERT_TRUE(client.has_value());
  core::ChatRequest request;
  request.model = "m";
  core::Message m;
  m.role = core::Role::User;
  m.content = "hi";
  request.messages.push_back(m);

  log::set_sink({});  // the library's own output, as an application sees it
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  const auto result = client->create(request);
  // Both captures end before the first assertion, so a failure message reaches the real output.
  const std::string out = ::testing::internal::GetCapturedStdout();
  const std::string err = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(result.has_value()) << result.error().display();
  // The 503 and its retry make two requests, so the warning had its cause.
  EXPECT_EQ(server.request_count(), 2u);
  EXPECT_EQ(out, "");
  EXPECT_THAT(err, ::testing::HasSubstr("pellrun::http: pellrun: retrying after transient failure attempt=1 status=503"));
}

}  // namespace
}  // namespace pellrun::client
