// Strategy feedback patches applied to a reason request, and refused.
#include "orchestrator/portfolio/feedback_patch_application.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cpp/orchestrator/portfolio/portfolio_fakes.h"

namespace pellrun::orchestrator {
namespace {

using testing::candidate_reply;
using testing::ScriptedReasonPort;

// A valid call carries this id in three places: the patch, the request's node id and the operation
// of the context. The refusal cases below break that agreement one place at a time.
constexpr std::string_view kPatchId = "lineage-a:patch:4";

// The baseline that is accepted as it stands: revision 4 directly follows base revision 3. Tests
// change single fields of it, so a refusal can be traced to that one change.
contracts::StrategyFeedbackPatch valid_patch() {
  return contracts::StrategyFeedbackPatch{
      .schema_version = "strategy-feedback-patch-v1",
      .patch_id = std::string(kPatchId),
      .target_node_id = "lineage-a",
      .base_revision = 3,
      .revision = 4,
      .feedback_status = "Fail",
      .feedback_source = "verification",
      .operation = "revise_candidate",
      .public_summary = "The candidate misses a factor.",
      .evidence_refs = {"verifier-audit:1"},
      .candidate_hash = std::string(64, 'a'),
  };
}

// The node id is the patch id and not the id of a graph node, because the request runs as the
// patch's own operation.
ReasonNodeRequest patch_request(std::vector<std::string> input_refs = {"problem_text"}) {
  ReasonNodeRequest request;
  request.node_id = std::string(kPatchId);
  request.kind = "reason";
  request.input_refs = std::move(input_refs);
  request.output_slots = {"artifact:s1"};
  request.problem = "What is 6 times 7?";
  // value() throws if the encoding fails, so a broken fixture stops the test instead of sending a
  // request without the artifact.
  request.artifacts.emplace("problem_text", core::encode_json(json::Value("What is 6 times 7?")).value());
  return request;
}

core::OperationContext patch_context(std::string operation = std::string(kPatchId),
                                     core::CancellationToken token = core::CancellationToken()) {
  // The token goes into the root, and the child made from it carries the patch operation. A
  // cancellation of the token is therefore seen through the child context.
  auto root = core::OperationContext::root("run-1", "trace-1", std::nullopt, std::move(token)).value();
  return core::OperationContext::child(root, std::move(operation)).value();
}

// Answers every call with 42 and keeps the requests, so a test can check what was sent or that
// nothing was.
struct Recorder {
  std::shared_ptr<ScriptedReasonPort> port = std::make_shared<ScriptedReasonPort>(
      [](const core::OperationContext&, const ReasonNodeRequest&) { return candidate_reply(42); });
};

// The input refs z, a, a come out as a, strategy_feedback_patch, z: the patch's name is added,
// then the list is sorted and its duplicates are dropped.
TEST(FeedbackPatchApplication, AttachesTheAcceptedPatchAsItsTextAndRunsTheRequest) {
  Recorder recorder;
  auto output = apply_strategy_feedback_patch(*recorder.port, patch_context(), patch_request({"z", "a", "a"}),
                                              valid_patch());
  ASSERT_TRUE(output.has_value()) << output.error().display();
  const auto requests = recorder.port->requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].input_refs, (std::vector<std::string>{"a", "strategy_feedback_patch", "z"}));
  EXPECT_EQ(requests[0].artifacts.at("strategy_feedback_patch").text(), contracts::feedback_patch_text(valid_patch()));
  // The check above uses the same text function as the expectation and would follow any change to
  // it. This literal fixes the actual bytes, including the order of the fields.
  EXPECT_EQ(requests[0].artifacts.at("strategy_feedback_patch").text(),
            R"({"schema_version":"strategy-feedback-patch-v1","patch_id":"lineage-a:patch:4",)"
            R"("target_node_id":"lineage-a","base_revision":3,"revision":4,"feedback_status":"Fail",)"
            R"("feedback_source":"verification","operation":"revise_candidate",)"
            R"("public_summary":"The candidate misses a factor.","evidence_refs":["verifier-audit:1"],)"
            R"("candidate_hash":")" + std::string(64, 'a') + R"("})");
  // The patch is added next to the artifacts the request already had and does not replace them.
  EXPECT_TRUE(requests[0].artifacts.contains("problem_text"));
}

// A request may still carry the patch of an earlier round under the same name. The new text has to
// take its place, and the name must not appear twice in the input refs.
TEST(FeedbackPatchApplication, ReplacesAnEarlierPatchInputAndNamesItOnce) {
  Recorder recorder;
  ReasonNodeRequest request = patch_request({"strategy_feedback_patch", "problem_text"});
  request.artifacts.insert_or_assign("strategy_feedback_patch", core::encode_json(json::Value("old")).value());
  ASSERT_TRUE(apply_strategy_feedback_patch(*recorder.port, patch_context(), request, valid_patch()).has_value());
  const auto sent = recorder.port->requests().at(0);
  EXPECT_EQ(sent.input_refs, (std::vector<std::string>{"problem_text", "strategy_feedback_patch"}));
  EXPECT_EQ(sent.artifacts.at("strategy_feedback_patch").text(), contracts::feedback_patch_text(valid_patch()));
}

// spoil receives the three inputs that must fit together, all still valid, and each case breaks
// one of them.
struct RefusalCase {
  const char* name;
  std::function<void(contracts::StrategyFeedbackPatch&, std::string& context_operation, ReasonNodeRequest&)> spoil;
  std::string_view code;
};

class FeedbackPatchRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(FeedbackPatchRefusal, RefusesWithoutCallingThePort) {
  const RefusalCase& c = GetParam();
  contracts::StrategyFeedbackPatch patch = valid_patch();
  std::string operation(kPatchId);
  ReasonNodeRequest request = patch_request();
  // Runs before the context is built, because the context takes its operation from the string that
  // may just have been changed.
  c.spoil(patch, operation, request);
  Recorder recorder;
  auto refused = apply_strategy_feedback_patch(*recorder.port, patch_context(operation), request, patch);
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().code(), c.code);
  EXPECT_EQ(refused.error().kind(), core::PortErrorKind::InvalidInput);
  // The message is the patch id as the patch states it, even in the cases where the context or the
  // request names something else.
  EXPECT_EQ(refused.error().message(), patch.patch_id);
  // The checks must come before the model call, so a refused patch never reaches the port.
  EXPECT_TRUE(recorder.port->requests().empty());
}

// With base revision 3 only revision 4 is accepted: "revision_not_next" sends 3 and
// "revision_skips" sends 5. The case names become part of the test names, where GoogleTest allows
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Contracts, FeedbackPatchRefusal,
    ::testing::Values(
        RefusalCase{"wrong_schema", [](auto& p, auto&, auto&) { p.schema_version = "strategy-feedback-patch-v2"; },
                    "strategy_patch_contract_invalid"},
        RefusalCase{"wrong_operation", [](auto& p, auto&, auto&) { p.operation = "revise"; },
                    "strategy_patch_contract_invalid"},
        RefusalCase{"revision_not_next", [](auto& p, auto&, auto&) { p.revision = p.base_revision; },
                    "strategy_patch_contract_invalid"},
        RefusalCase{"revision_skips", [](auto& p, auto&, auto&) { p.revision = p.base_revision + 2; },
                    "strategy_patch_contract_invalid"},
        RefusalCase{"context_is_another_operation", [](auto&, auto& op, auto&) { op = "lineage-a:patch:9"; },
                    "strategy_patch_contract_invalid"},
        RefusalCase{"request_is_another_node", [](auto&, auto&, auto& r) { r.node_id = "s1:reason:0"; },
                    "strategy_patch_contract_invalid"}),
    [](const auto& info) { return info.param.name; });

// 4294967295 is the largest 32-bit value. The successor stays there instead of wrapping round to
// 0, so base and revision may be equal at this one value. The patch id still ends in 4, which
// shows that its suffix is not compared with the revision.
TEST(FeedbackPatchApplication, ASaturatedRevisionIsItsOwnSuccessor) {
  contracts::StrategyFeedbackPatch patch = valid_patch();
  patch.base_revision = 4294967295u;
  patch.revision = 4294967295u;
  Recorder recorder;
  EXPECT_TRUE(apply_strategy_feedback_patch(*recorder.port, patch_context(), patch_request(), patch).has_value());
}

// Both faults are present, and the error code shows which is looked at first: the cancellation is
// reported, not the contract code that "revise" would give on its own.
TEST(FeedbackPatchApplication, ACancelledContextWinsOverAnInvalidPatch) {
  core::CancellationToken token;
  token.cancel();
  contracts::StrategyFeedbackPatch patch = valid_patch();
  patch.operation = "revise";
  Recorder recorder;
  auto refused = apply_strategy_feedback_patch(*recorder.port, patch_context(std::string(kPatchId), token),
                                               patch_request(), patch);
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().code(), "operation_cancelled");
  EXPECT_TRUE(recorder.port->requests().empty());
}

// Here the patch is valid and the port itself fails. Kind, code and message must survive as they
// are, so a caller can still tell a transient error from a refused patch.
TEST(FeedbackPatchApplication, ThePortsErrorComesBackUnchanged) {
  auto port = std::make_shared<ScriptedReasonPort>([](const core::OperationContext&, const ReasonNodeRequest&) {
    return std::expected<ReasonNodeOutput, core::PortError>(
        std::unexpected(core::PortError(core::PortErrorKind::Transient, "model_busy", "try later")));
  });
  auto failed = apply_strategy_feedback_patch(*port, patch_context(), patch_request(), valid_patch());
  ASSERT_FALSE(failed.has_value());
  EXPECT_EQ(failed.error(), core::PortError(core::PortErrorKind::Transient, "model_busy", "try later"));
}

}  // namespace
}  // namespace pellrun::orchestrator
