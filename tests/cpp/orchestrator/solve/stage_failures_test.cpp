/*
 * Checks how errors met by the solve stages are turned into a SolveError, mostly by exact text,
 * since those texts are what a CompileFailed error carries. Also fixes the wording that
 * theorem_prompt_suffix adds to a prompt.
 */
#include "orchestrator/solve/stage_failures.h"

#include <gtest/gtest.h>

#include "json/parser.h"

namespace pellrun::orchestrator {
namespace {

using core::PortError;
using core::PortErrorKind;
using reasoning::BlueprintDiagnostic;
using reasoning::BlueprintDiagnosticCode;
using Texts = std::vector<std::string>;

// Uses EXPECT because ASSERT cannot return from a function with a result; another kind of error is
// reported and gives an empty list, so the caller's comparison fails without a null access.
Texts texts_of(const SolveError& error) {
  const auto* failed = error.get_if<solve_error::CompileFailed>();
  EXPECT_NE(failed, nullptr) << error.display();
  return failed == nullptr ? Texts{} : failed->texts;
}

// One finding names a step and the other does not, to cover both text forms.
const reasoning::Diagnostics kTwoFindings = {
    {BlueprintDiagnosticCode::DanglingDependency, "s2", "depends on missing step s9"},
    {BlueprintDiagnosticCode::InvalidShape, std::nullopt, "steps must be an array"},
};

// The port error is kept whole inside the node failure, and the failure record is filed under
// Tool.
TEST(StageFailures, ToolRegistry) {
  const PortError error(PortErrorKind::Unavailable, "registry_down", "m");
  const SolveError failed = tool_registry_failure(error);
  const auto* node = failed.get_if<solve_error::NodeFailed>();
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->node_id, "planner");
  EXPECT_EQ(node->component, "tool_registry");
  EXPECT_EQ(node->error, error);
  EXPECT_EQ(failed.failure_record().category, core::FailureCategory::Tool);
}

TEST(StageFailures, CompileFailedTexts) {
  EXPECT_EQ(texts_of(planner_envelope_failure(reasoning::PlannerEnvelopeError::EmptyCapabilityEnvelope)),
            Texts{"planner capability envelope is empty"});
  EXPECT_EQ(texts_of(planner_envelope_failure(reasoning::PlannerEnvelopeError::ProblemExceedsPromptEnvelope)),
            Texts{"problem exceeds planner prompt envelope"});
  EXPECT_EQ(texts_of(json_write_failure("cannot write")), Texts{"cannot write"});
  // The fallback's failure is the general count message behind its own prefix; both count the two
  // findings.
  EXPECT_EQ(texts_of(skeleton_validation_failure(kTwoFindings)),
            Texts{"public planner skeleton fallback failed validation: blueprint validation failed with 2 "
                  "diagnostic(s)"});
  EXPECT_EQ(texts_of(blueprint_diagnostics_failure(kTwoFindings)),
            Texts{"blueprint validation failed with 2 diagnostic(s)"});
  // Here each finding becomes its own text, in order: code@step:message, or code:message when no
  // step is named.
  EXPECT_EQ(texts_of(binding_diagnostics_failure(kTwoFindings)),
            (Texts{"DanglingDependency@s2:depends on missing step s9", "InvalidShape:steps must be an array"}));
  // A port error is flattened to kind/code: message.
  EXPECT_EQ(texts_of(compile_port_failure(PortError(PortErrorKind::InvalidInput, "blueprint_compile_failed", "bad"))),
            Texts{"InvalidInput/blueprint_compile_failed: bad"});
}

TEST(StageFailures, TheoremPromptSuffixQuotesBothValuesCompactly) {
  // Spaces and key order differ from the expected output on purpose: the suffix writes keys sorted
  // and without spaces, so equal values give equal prompt text.
  const json::Value intent = json::parse("{ \"b\": 1, \"a\": [true, null] }").value();
  const json::Value lowering = json::parse("{\"schema_version\" : \"theorem-intent-lowering-v1\"}").value();
  EXPECT_EQ(theorem_prompt_suffix(intent, lowering),
            "\n\nPUBLIC_THEOREM_INTENT_JSON (advisory theorem-first evidence; do not copy an answer unless verifier "
            "obligations can check it):\n{\"a\":[true,null],\"b\":1}\n\nPUBLIC_THEOREM_LOWERING_JSON (convert these "
            "verifier obligation hints and cheap tool shadow hints into SolutionBlueprintV1 "
            "verification_obligations/tool_intents when exact capabilities exist):\n"
            "{\"schema_version\":\"theorem-intent-lowering-v1\"}");
}

}  // namespace
}  // namespace pellrun::orchestrator
