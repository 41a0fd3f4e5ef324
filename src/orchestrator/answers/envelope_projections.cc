#include "orchestrator/answers/envelope_projections.h"

#include <algorithm>

#include "contracts/evidence_refs.h"
#include "core/sort_unique.h"
#include "orchestrator/answers/tool_observation_values.h"

namespace pellrun::orchestrator {

namespace {

constexpr std::string_view kPlanArtifactPrefix = "plan:";
constexpr std::string_view kSympyToolArgumentsPrefix = "tool_arguments:sympy_solve:";

constexpr std::string_view kToolEnvelopeSummary =
    "Projected the candidate from the single committed trusted tool observation; no additional model reasoning was "
    "required after ToolGate evidence.";
constexpr std::string_view kToolProjectionSummary =
    "Brimsel projected the public candidate from one committed trusted tool observation.";
constexpr std::string_view kTerminalProjectionSummary =
    "Projected the immutable terminally verified candidate into the public Tarrowmere result envelope; no "
    "model-authored synthesis answer was accepted.";
constexpr std::string_view kTerminalExplanation =
    "The answer is copied exactly from the terminal verifier commit. The public trace and evidence refs above provide "
    "the auditable reasoning, tool, and verifier path.";

json::Value string_array(const std::vector<std::string>& texts) {
  json::Array items;
  items.reserve(texts.size());
  for (const std::string& text : texts) items.emplace_back(text);
  return json::Value(std::move(items));
}

bool is_sympy_post_tool_plan(const json::Value& plan) noexcept {
  const json::Value* policy = plan.find("candidate_policy");
  if (policy == nullptr || !policy->is_string() || policy->as_string() != kSympyPostToolCandidatePolicy) return false;
  const json::Value* arguments = plan.find("tool_arguments");
  const json::Object* slots = arguments == nullptr ? nullptr : arguments->if_object();
  if (slots == nullptr) return false;
  return std::any_of(slots->begin(), slots->end(),
                     [](const json::Member& slot) { return slot.key.starts_with(kSympyToolArgumentsPrefix); });
}

}  // namespace

bool has_sympy_post_tool_plan(const json::Object& artifacts) noexcept {
  return std::any_of(artifacts.begin(), artifacts.end(), [](const json::Member& artifact) {
    return artifact.key.starts_with(kPlanArtifactPrefix) && is_sympy_post_tool_plan(artifact.value);
  });
}

std::optional<PublicEnvelopeProjection> project_tool_observation_envelope(const json::Object& artifacts,
                                                                          std::string_view problem) {
  if (artifacts.empty()) return std::nullopt;
  if (has_sympy_post_tool_plan(artifacts) &&
      std::none_of(artifacts.begin(), artifacts.end(), [&](const json::Member& artifact) {
        return trusted_tool_multi_blank_answer(artifact.value, problem).has_value();
      })) {
    return std::nullopt;
  }
  auto value = trusted_tool_values(artifacts, problem);
  if (!value) return std::nullopt;
  std::vector<std::string> refs = contracts::collect_typed_evidence_refs(artifacts);
  if (refs.empty()) return std::nullopt;
  json::Value output(json::Object{
      {"schema_version", json::Value("v1")},
      {"status", json::Value("completed")},
      {"candidate", std::move(*value)},
      {"reasoning_summary", json::Value(kToolEnvelopeSummary)},
      {"evidence_refs", string_array(refs)},
  });
  return PublicEnvelopeProjection{
      .evidence_refs = std::move(refs),
      .output = std::move(output),
      .reasoning_summary = std::string(kToolProjectionSummary),
  };
}

PublicEnvelopeProjection project_terminal_verified_envelope(const TerminalCandidateCommit& commit) {
  std::vector<std::string> refs = commit.verification.evidence_refs;
  refs.push_back(commit.candidate_id);
  core::sort_unique(refs);
  json::Value output(json::Object{
      {"schema_version", json::Value("v1")},
      {"status", json::Value("completed")},
      {"answer", commit.answer},
      {"reasoning_summary", json::Value(kTerminalProjectionSummary)},
      {"educational_explanation", json::Value(kTerminalExplanation)},
      {"evidence_refs", string_array(refs)},
      {"candidate_ref", json::Value(commit.candidate_id)},
  });
  return PublicEnvelopeProjection{
      .evidence_refs = std::move(refs),
      .output = std::move(output),
      .reasoning_summary = std::string(kTerminalProjectionSummary),
  };
}

}  // namespace pellrun::orchestrator
