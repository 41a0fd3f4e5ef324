/*
 * Builds the text of the first planning turn by splicing run-specific values between fixed prompt
 * pieces, and holds small checks the repair step reuses. The capability names are filtered, sorted
 * and cut to the limit first, and both the listed names and the suggested tool budget come from
 * that shortened list. Size is tested last, on the finished text, so a refusal returns no partial
 * prompt. After a reply has come back, the domain check classifies the problem text itself and
 * compares that with what the plan claims.
 */
#include "reasoning/planning/planner_prompt.h"

#include <algorithm>

#include "core/sort_unique.h"
#include "core/text.h"
#include "json/writer.h"
#include "reasoning/analysis/classification.h"

namespace pellrun::reasoning {
namespace {

// The pieces are joined in numerical order with values between them, so their edges must fit
// together. This one ends with an opening bracket for the domain labels, and the next begins with
// the closing one.
constexpr std::string_view kPiece1 =
    "Produce exactly one compact public, inspectable JSON SolutionBlueprintV1 plan. Do not include prose, "
    "markdown, private chain-of-thought, hidden reasoning, or a worked solution. Required public fields: "
    "schema_version=v1, blueprint_id, problem_ref, revision (start at 0), math_signature, normalized_goal, "
    "assumptions, strategy, steps, verification_obligations, budgets. math_signature must be exactly "
    "{\"domain\":\"<exact_label>\"} with no other fields, where exact_label is one of [";
constexpr std::string_view kPiece2 =
    "]. Classify only the mathematical content of the problem; never infer this signal from problem_ref, an "
    "expected answer, or tool output. Use general when the mathematical subdomain is genuinely ambiguous. The "
    "pre-plan signature below is an advisory prior only. Use at most 6 steps; each goal, method, "
    "completion_condition, fallback, and tool reason must be one short public phrase. Each step must include "
    "step_id, goal, depends_on, method, expected_artifact, tool_intents, completion_condition, and fallback. "
    "Every tool_intent must contain capability, reason, input_refs, required, parallel_group, and a typed args "
    "JSON object with the actual public tool inputs. Use args, never arguments, and never put answer, "
    "final_answer, candidate, ground_truth, known_answer, expected_answer, official_answer, or any *_answer "
    "field in the plan or tool args. Runtime-owned routing, macro-proposal, policy, and private extension "
    "fields are forbidden here. Tool capabilities must be selected only from ";
constexpr std::string_view kPiece3 =
    ". Use this compact JSON shape (replace values; do not add prose): "
    "{\"schema_version\":\"v1\",\"blueprint_id\":\"bp-1\",\"problem_ref\":";
// Ends right after the max_tool_calls key, so the renderer must append a bare number next; kPiece5
// then closes both the budgets object and the example plan.
constexpr std::string_view kPiece4 =
    ",\"revision\":0,\"math_signature\":{\"domain\":\"general\"},\"normalized_goal\":\"goal\","
    "\"assumptions\":[],\"strategy\":\"direct\",\"steps\":[{\"step_id\":\"solve\",\"goal\":\"derive the "
    "answer\",\"depends_on\":[],\"method\":\"direct reasoning with optional exact-tool support\","
    "\"expected_artifact\":\"candidate\",\"tool_intents\":[],\"completion_condition\":\"candidate "
    "established\",\"fallback\":\"check algebra manually\"}],\"verification_obligations\":[{\"obligation_id\":"
    "\"correctness\",\"description\":\"check the candidate against the problem\"}],\"budgets\":{\"max_model_"
    "calls\":2,\"max_tool_calls\":";
constexpr std::string_view kPiece5 = ",\"max_verifier_calls\":1,\"max_nodes\":8}}\nProblem: ";
constexpr std::string_view kPiece6 = "\nPre-plan math-signature prior: ";

// Names that raise the suggested tool-call budget from 0 to 1, both here and in the fallback plan.
// The comparison is exact and case-sensitive.
constexpr std::string_view kReviewedExactHelpers[] = {"pari_gcd", "sympy_solve", "pari_factor", "sympy_simplify"};

}  // namespace

std::string_view display(PlannerEnvelopeError error) noexcept {
  switch (error) {
    case PlannerEnvelopeError::ProblemExceedsPromptEnvelope: return "problem exceeds planner prompt envelope";
    case PlannerEnvelopeError::EmptyCapabilityEnvelope: return "planner capability envelope is empty";
  }
  // Reached only when the value is none of the listed enumerators.
  return "";
}

std::vector<std::string> capability_snapshot(std::span<const std::string> capability_names) {
  std::vector<std::string> out;
  out.reserve(capability_names.size());
  for (const auto& name : capability_names) {
    if (!core::is_blank(name)) out.push_back(name);
  }
  // Sorting makes the prompt independent of the order in which the caller lists its names, and
  // decides which names survive truncation.
  core::sort_unique(out);
  return out;
}

bool has_reviewed_exact_helper(std::span<const std::string> capability_names) noexcept {
  for (const auto& name : capability_names) {
    for (auto helper : kReviewedExactHelpers) {
      if (name == helper) return true;
    }
  }
  return false;
}

std::string_view math_domain_label(MathDomain domain) noexcept { return math_domain_wire_label(domain); }

std::expected<std::string, PlannerEnvelopeError> render_planner_prompt(const PlannerRequest& request,
                                                                       std::span<const std::string> capability_names,
                                                                       std::size_t max_prompt_bytes,
                                                                       std::size_t max_capability_names) {
  std::vector<std::string> snapshot = capability_snapshot(capability_names);
  const std::size_t n = snapshot.size();
  const std::size_t kept = std::min(n, max_capability_names);
  // Fails only when usable names exist but the limit is zero. With no usable names at all,
  // rendering goes on and the prompt shows an empty list.
  if (n > 0 && kept == 0) return std::unexpected(PlannerEnvelopeError::EmptyCapabilityEnvelope);
  // Keeps the names that sort first. With 40 distinct names and a limit of 32, kept is 32 and
  // dropped is 8, which the note at the end reports.
  snapshot.resize(kept);
  const std::size_t dropped = n - kept;

  std::string prompt;
  // The extra 512 bytes are an allowance for the domain labels and capability names; longer lists
  // merely make the string grow again.
  prompt.reserve(kPiece1.size() + kPiece2.size() + kPiece3.size() + kPiece4.size() + 512 +
                 request.problem.size() + request.problem_ref.size() + request.math_signature_prior.size());
  prompt += kPiece1;
  bool first = true;
  for (MathDomain d : all_math_domains()) {
    if (!first) prompt += ", ";
    first = false;
    prompt += math_domain_wire_label(d);
  }
  prompt += kPiece2;
  prompt += '[';
  for (std::size_t i = 0; i < snapshot.size(); ++i) {
    if (i > 0) prompt += ", ";
    json::write_string(snapshot[i], prompt);
  }
  prompt += ']';
  prompt += kPiece3;
  // Written as a complete JSON string literal, quotes included, because it lands inside the
  // example object.
  json::write_string(request.problem_ref, prompt);
  prompt += kPiece4;
  // Looks at the shortened list, so a helper cut off by the limit leaves the budget at 0: the
  // model is not offered a call to a name it cannot see.
  prompt += has_reviewed_exact_helper(snapshot) ? '1' : '0';
  prompt += kPiece5;
  // The problem stands outside the JSON example and is appended as it is, without escaping or
  // shortening.
  prompt += request.problem;
  prompt += kPiece6;
  prompt += request.math_signature_prior;
  if (dropped > 0) {
    prompt += "\nCapability snapshot truncated; ";
    json::write_u64(dropped, prompt);
    prompt += " names are unavailable to this planner turn. Use only the listed exact names.";
  }
  // Counts the truncation note and every inserted value too, so long names or a long prior can
  // also cause this refusal. A prompt of exactly max_prompt_bytes is accepted.
  if (prompt.size() > max_prompt_bytes) return std::unexpected(PlannerEnvelopeError::ProblemExceedsPromptEnvelope);
  return prompt;
}

Diagnostics check_domain_specificity(const json::Value& blueprint, std::string_view problem) {
  const MathDomain classified = classify_math_domain(problem);
  const json::Value* signature = blueprint.find("math_signature");
  const json::Value* domain = signature != nullptr ? signature->find("domain") : nullptr;
  // A missing or non-string domain gives no finding here; this check judges only a domain that is
  // literally "general". A specific label that differs from the classifier's is accepted as well,
  // since the classifier's choice is only a suggestion.
  if (domain == nullptr || !domain->is_string() || domain->as_string() != "general" ||
      classified == MathDomain::General) {
    return {};
  }
  std::string message = "math_signature.domain=general is too low-information for this public problem; use exact domain ";
  message += math_domain_label(classified);
  message += " or another exact reviewed label";
  return Diagnostics{{BlueprintDiagnosticCode::InvalidMathSignature, std::nullopt, std::move(message)}};
}

}  // namespace pellrun::reasoning
