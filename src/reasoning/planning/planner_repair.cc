/*
 * Takes the first planning reply through at most one repair turn to an enriched plan or an error.
 * The reply and the repaired reply go through the same acceptance step, which yields either a
 * blueprint or findings. The first findings feed the repair prompt, and both sets then decide
 * whether the built-in skeleton may replace the plan. That skeleton is serialised and put through
 * the same parser as a model reply, so it gets no exemption from validation. All three successful
 * routes end in the same enrichment step, while a port failure ends planning at once.
 */
#include "reasoning/planning/planner_repair.h"

#include <algorithm>
#include <utility>

#include "core/text.h"
#include "json/writer.h"
#include "reasoning/analysis/classification.h"
#include "reasoning/planning/planner_reply.h"

namespace pellrun::reasoning {
namespace {

using Code = BlueprintDiagnosticCode;

// Asks for a nearly filled-in plan, so that the model has little left to get wrong. The findings
// go after this piece, problem_ref after the second and the domain label after the third.
constexpr std::string_view kRepairPiece1 =
    "Your previous output was rejected as SolutionBlueprintV1. Return exactly one compact JSON object and nothing "
    "else. Do not solve the problem, do not include prose, markdown, private chain-of-thought, hidden reasoning, or "
    "terminal candidates. Produce this minimal public planning skeleton with short phrases, copying problem_ref and "
    "math_signature.domain exactly. Diagnostics: ";
constexpr std::string_view kRepairPiece2 =
    "\n{\"schema_version\":\"v1\",\"blueprint_id\":\"bp-repair-1\",\"problem_ref\":";
// Leaves the domain's opening quote in place and kRepairPiece4 begins with the closing one. The
// label is therefore inserted bare and must need no JSON escaping.
constexpr std::string_view kRepairPiece3 = ",\"revision\":0,\"math_signature\":{\"domain\":\"";
constexpr std::string_view kRepairPiece4 =
    "\"},\"normalized_goal\":\"solve the stated problem\",\"assumptions\":[],\"strategy\":\"direct public reasoning "
    "with verification\",\"steps\":[{\"step_id\":\"solve\",\"goal\":\"derive a candidate answer\",\"depends_on\":[],"
    "\"method\":\"public mathematical reasoning\",\"expected_artifact\":\"candidate\",\"tool_intents\":[],"
    "\"completion_condition\":\"candidate derived\",\"fallback\":\"try an alternate public derivation\"}],"
    "\"verification_obligations\":[{\"obligation_id\":\"check\",\"description\":\"verify the candidate against the "
    "problem statement\"}],\"budgets\":{\"max_model_calls\":2,\"max_tool_calls\":0,\"max_verifier_calls\":1,"
    "\"max_nodes\":8}}";

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Lists the findings that concern the form of a plan. Anything else, including a code added later,
// falls to the default and blocks the fallback until it is listed here.
bool is_benign_code(Code code) {
  switch (code) {
    case Code::InvalidJson:
    case Code::InvalidShape:
    case Code::InvalidMathSignature:
    case Code::DanglingDependency:
    case Code::DependencyCycle:
    case Code::NoTerminalPath:
    case Code::InvalidBudget:
    case Code::MissingVerificationObligation: return true;
    default: return false;
  }
}

// The message can overrule the code: a finding with a benign code still counts as serious when its
// text mentions "answer-like".
bool is_benign(const BlueprintDiagnostic& d) {
  return is_benign_code(d.code) && !core::ascii_lower_contains(d.message, "answer-like");
}

// Byte-order marks count as blank wherever they stand among the white space:
// a reply made of nothing else says nothing.
bool reply_is_blank(std::string_view reply) {
  // Each pass removes at least one byte or returns, so the loop ends. Marks and white space may
  // alternate in any order; the first other byte makes the reply non-blank.
  for (;;) {
    if (reply.starts_with(kByteOrderMark)) {
      reply.remove_prefix(kByteOrderMark.size());
    } else if (const std::size_t n = core::white_space_prefix_length(reply)) {
      reply.remove_prefix(n);
    } else {
      return reply.empty();
    }
  }
}

// The skeleton may stand in for the failed plan only when the failures were
// about form, never about privacy, answers or identity.
bool may_fall_back(const Diagnostics& initial, std::string_view initial_reply, const Diagnostics& repaired) {
  // The first reply is held to the stricter standard: each of its findings must be benign, with no
  // allowance for parallel_group, and it must contain some text. A blank first reply rules out the
  // skeleton whatever the repair turn produced.
  if (!std::all_of(initial.begin(), initial.end(), is_benign) || reply_is_blank(initial_reply)) return false;
  // Differs from the next test only for InvalidJson findings whose message contains "answer-like".
  // Those are tolerated when every repaired finding is InvalidJson, but not in a mixed list.
  const bool all_invalid_json = std::all_of(repaired.begin(), repaired.end(),
                                            [](const BlueprintDiagnostic& d) { return d.code == Code::InvalidJson; });
  // A stray parallel_group field is the one unknown field forgiven after the repair turn. The
  // field is recognised by searching the message, so this depends on the wording of that
  // diagnostic.
  const bool each_tolerable = std::all_of(repaired.begin(), repaired.end(), [](const BlueprintDiagnostic& d) {
    return is_benign(d) || (d.code == Code::UnknownField && d.message.find("parallel_group") != std::string::npos);
  });
  return all_invalid_json || each_tolerable;
}

// The reply's blueprint when it parses and passes the domain check;
// otherwise its findings.
std::expected<json::Value, Diagnostics> accept_reply(std::string_view reply, const PlannerRequest& request,
                                                     std::span<const std::string> capability_names) {
  auto blueprint = parse_planner_reply(reply, capability_names);
  if (!blueprint) return std::unexpected(std::move(blueprint.error()));
  // Runs only on a blueprint that has already parsed and validated, so its finding never appears
  // beside parser findings.
  Diagnostics domain = check_domain_specificity(*blueprint, request.problem);
  if (!domain.empty()) return std::unexpected(std::move(domain));
  return std::move(*blueprint);
}

PlannedBlueprint enriched(json::Value blueprint, const PlannerRequest& request,
                          std::span<const std::string> capability_names, const ModelPhasePort& port) {
  PlannedBlueprint planned;
  // The plan is moved in first because enrichment is handed the stored blueprint and the record
  // list side by side, and the finished pair is what gets returned.
  planned.blueprint = std::move(blueprint);
  enrich_blueprint_with_exact_tools(planned.blueprint, request, capability_names, port, planned.augmentations);
  return planned;
}

PlannerError rejected(Diagnostics initial, Diagnostics repaired) {
  PlannerError e;
  e.kind = PlannerError::Kind::BlueprintRejected;
  e.initial = std::move(initial);
  e.repaired = std::move(repaired);
  return e;
}

// Fixes the argument type as string_view, so a string literal is not offered to the constructors
// of json::Value as a bare pointer.
json::Value text(std::string_view s) { return json::Value(s); }

// Elements of an initializer_list are const, so each value is copied into the object even when the
// caller moved it into the list. A repeated key would keep the last value.
json::Object object(std::initializer_list<std::pair<std::string_view, json::Value>> members) {
  json::Object o;
  for (const auto& [k, v] : members) o.insert_or_assign(std::string(k), v);
  return o;
}

}  // namespace

// Only the fields belonging to the current kind are read. plan_blueprint itself produces the first
// two kinds; PromptEnvelope is for a caller that reports a failed prompt rendering through the
// same type.
std::string PlannerError::display() const {
  switch (kind) {
    case Kind::BlueprintRejected:
      return "blueprint rejected after one constrained repair; initial diagnostics: [" + join_diagnostics(initial) +
             "]; repaired diagnostics: [" + join_diagnostics(repaired) + "]";
    case Kind::RepairPort: return "blueprint repair port failed: " + port_error.display();
    case Kind::PromptEnvelope:
      return "blueprint planner prompt envelope failed: " + std::string(reasoning::display(envelope_error));
  }
  return {};
}

std::string join_diagnostics(const Diagnostics& diagnostics) {
  std::string out;
  for (std::size_t i = 0; i < diagnostics.size(); ++i) {
    if (i > 0) out += "; ";
    out += format_diagnostic(diagnostics[i]);
  }
  return out;
}

std::string render_repair_prompt(const Diagnostics& initial, std::string_view problem_ref,
                                 std::string_view domain_label) {
  std::string prompt(kRepairPiece1);
  prompt += join_diagnostics(initial);
  prompt += kRepairPiece2;
  json::write_string(problem_ref, prompt);
  prompt += kRepairPiece3;
  prompt += domain_label;
  prompt += kRepairPiece4;
  return prompt;
}

std::expected<json::Value, Diagnostics> public_fallback_blueprint(const PlannerRequest& request,
                                                                  std::span<const std::string> capability_names) {
  // Uses the classifier's label, the same one the repair prompt names. The skeleton therefore
  // agrees with the domain check, although plan_blueprint does not run that check on it.
  const std::string_view domain = math_domain_label(classify_math_domain(request.problem));
  json::Array steps;
  steps.emplace_back(object({
      {"step_id", text("solve")},
      {"goal", text("derive a candidate answer")},
      {"depends_on", json::Value(json::Array{})},
      {"method", text("public mathematical reasoning with optional exact-tool support")},
      {"expected_artifact", text("candidate")},
      {"tool_intents", json::Value(json::Array{})},
      {"completion_condition", text("candidate derived")},
      {"fallback", text("try a shorter public derivation")},
  }));
  json::Array obligations;
  obligations.emplace_back(object({
      {"obligation_id", text("terminal-check")},
      {"description", text("verify the candidate against the public problem statement")},
  }));
  const json::Object skeleton = object({
      {"schema_version", text("v1")},
      {"blueprint_id", text(kSkeletonBlueprintId)},
      {"problem_ref", text(request.problem_ref)},
      {"revision", json::Value(0)},
      {"math_signature", json::Value(object({{"domain", text(domain)}}))},
      {"normalized_goal", text("solve the stated mathematical problem")},
      {"assumptions", json::Value(json::Array{})},
      {"strategy", text("public fallback plan after non-json planner output")},
      {"steps", json::Value(std::move(steps))},
      {"verification_obligations", json::Value(std::move(obligations))},
      {"budgets", json::Value(object({
                      {"max_model_calls", json::Value(3)},
                      {"max_tool_calls", json::Value(has_reviewed_exact_helper(capability_names) ? 1 : 0)},
                      {"max_verifier_calls", json::Value(1)},
                      {"max_nodes", json::Value(8)},
                  }))},
  });
  // The round trip through text applies the lenient rewrites and the validation that a model reply
  // gets, so an edit to the skeleton that breaks the plan rules comes back as findings.
  return parse_planner_reply(json::to_compact_string(json::Value(skeleton)), capability_names);
}

std::expected<PlannedBlueprint, PlannerError> plan_blueprint(std::string_view initial_reply,
                                                             const PlannerRequest& request,
                                                             std::span<const std::string> capability_names,
                                                             const ModelPhasePort& port) {
  auto initial = accept_reply(initial_reply, request, capability_names);
  if (initial) return enriched(std::move(*initial), request, capability_names, port);
  // Moved out now because the first findings are needed three times: in the repair prompt, in the
  // fallback decision and in a final rejection.
  Diagnostics d1 = std::move(initial.error());

  const std::string prompt =
      render_repair_prompt(d1, request.problem_ref, math_domain_label(classify_math_domain(request.problem)));
  // An empty std::function throws when called, so a port that was not supplied is turned into a
  // CapabilityMissing error and leaves by the same path as a failed call.
  ModelPhaseResult reply =
      port ? port(kBlueprintRepairOperation, prompt)
           : ModelPhaseResult(std::unexpected(ModelPhaseError{ModelPhaseError::Kind::CapabilityMissing, "model phase port"}));
  // A failed turn never leads to the skeleton, even when the first findings were benign. The first
  // findings are not carried in this error.
  if (!reply) {
    PlannerError e;
    e.kind = PlannerError::Kind::RepairPort;
    e.port_error = std::move(reply.error());
    return std::unexpected(std::move(e));
  }
  auto repaired = accept_reply(*reply, request, capability_names);
  if (repaired) return enriched(std::move(*repaired), request, capability_names, port);
  Diagnostics d2 = std::move(repaired.error());

  if (!may_fall_back(d1, initial_reply, d2)) return std::unexpected(rejected(std::move(d1), std::move(d2)));
  auto skeleton = public_fallback_blueprint(request, capability_names);
  // When the skeleton itself fails validation, its findings take the place of the repaired reply's
  // in the error.
  if (!skeleton) return std::unexpected(rejected(std::move(d1), std::move(skeleton.error())));
  return enriched(std::move(*skeleton), request, capability_names, port);
}

}  // namespace pellrun::reasoning
