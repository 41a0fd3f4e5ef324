/*
 * Pins how a tool port with no tools behind it answers its four calls. With a live context,
 * listing capabilities succeeds with an empty list and an audit succeeds, while asking for a
 * contract or executing a tool fails as unavailable. With a cancelled context, each of the four
 * fails with operation_cancelled instead. Every test builds its own port, so no state passes
 * between them.
 */
#include "orchestrator/tools/unavailable_tool_port.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tool_fixtures.h"

namespace pellrun::orchestrator {
namespace {

using testing::tool_context;
using testing::validated_text;

// Built by hand because the port refuses to supply a contract, yet execute() needs one in its
// request.
RuntimeToolContract sympy_contract() {
  return RuntimeToolContract{.tool_id = "portable_core.sympy_solve",
                             .capability = "sympy_solve",
                             .version = "1.0.0",
                             .preconditions = {},
                             .postconditions = {},
                             .args_schema = validated_text(testing::kArgsSchema),
                             .timeout_ms = 30000,
                             .idempotent = true};
}

// The token is cancelled before the context is built, so a call sees the cancellation on entry.
core::OperationContext cancelled_context() {
  core::CancellationToken token;
  token.cancel();
  return tool_context("tool-node-1", std::nullopt, "run-1", token);
}

TEST(UnavailableToolPort, OffersNoCapabilities) {
  UnavailableToolPort port;
  auto names = port.capabilities(tool_context());
  ASSERT_TRUE(names.has_value());
  // Having no tools is a successful, empty answer; callers must not expect an error here.
  EXPECT_TRUE(names->empty());
  auto cancelled = port.capabilities(cancelled_context());
  ASSERT_FALSE(cancelled.has_value());
  EXPECT_EQ(cancelled.error().code(), "operation_cancelled");
}

TEST(UnavailableToolPort, EveryContractIsUnavailable) {
  UnavailableToolPort port;
  auto contract = port.contract(tool_context(), "sympy_solve");
  ASSERT_FALSE(contract.has_value());
  EXPECT_EQ(contract.error().kind(), core::PortErrorKind::Unavailable);
  EXPECT_EQ(contract.error().code(), "embedded_tool_unavailable");
  // The code is fixed, so the message carries the capability that was asked for.
  EXPECT_EQ(contract.error().message(), "sympy_solve");
  EXPECT_EQ(port.contract(cancelled_context(), "sympy_solve").error().code(), "operation_cancelled");
}

TEST(UnavailableToolPort, ExecuteChecksTheContextAndTheArgumentLimitsFirst) {
  UnavailableToolPort port;
  auto small =
      port.execute(tool_context(), ToolExecutionRequest{sympy_contract(), validated_text(R"({"expression":"x"})")});
  ASSERT_FALSE(small.has_value());
  EXPECT_EQ(small.error().kind(), core::PortErrorKind::Unavailable);
  EXPECT_EQ(small.error().code(), "embedded_tool_unavailable");
  // The message is the contract's capability, not its tool_id "portable_core.sympy_solve".
  EXPECT_EQ(small.error().message(), "sympy_solve");

  // 15 bytes of opening JSON, 70000 of filler and 2 to close make 70017, which is over the byte
  // limit.
  const std::string big = R"({"expression":")" + std::string(70000, 'x') + R"("})";
  auto oversize = port.execute(tool_context(), ToolExecutionRequest{sympy_contract(), validated_text(big)});
  ASSERT_FALSE(oversize.has_value());
  EXPECT_EQ(oversize.error().kind(), core::PortErrorKind::Rejected);
  EXPECT_EQ(oversize.error().code(), "embedded_tool_input_too_large");
  EXPECT_EQ(oversize.error().message(), "embedded tool input exceeds the byte limit");

  // This text is far too short for the byte limit, so its nested arrays are what gets it refused.
  auto deep = port.execute(tool_context(),
                           ToolExecutionRequest{sympy_contract(), validated_text("[[[[[[[[[[[[1]]]]]]]]]]]]")});
  ASSERT_FALSE(deep.has_value());
  EXPECT_EQ(deep.error().code(), "embedded_tool_input_too_complex");

  // Reusing the oversize argument proves the order: cancellation is reported before the size error
  // that the same text gave above.
  auto cancelled = port.execute(cancelled_context(), ToolExecutionRequest{sympy_contract(), validated_text(big)});
  ASSERT_FALSE(cancelled.has_value());
  EXPECT_EQ(cancelled.error().code(), "operation_cancelled");
}

TEST(UnavailableToolPort, AuditRecordsNothingAndHonoursTheContext) {
  // Held as the base type, so the audit calls go through the ToolPort interface.
  std::shared_ptr<ToolPort> port = std::make_shared<UnavailableToolPort>();
  const ToolCallRecord record{ToolObservation{}, std::nullopt, std::nullopt};
  EXPECT_TRUE(port->audit(tool_context(), record).has_value());
  auto cancelled = port->audit(cancelled_context(), record);
  ASSERT_FALSE(cancelled.has_value());
  EXPECT_EQ(cancelled.error().code(), "operation_cancelled");
}

}  // namespace
}  // namespace pellrun::orchestrator
