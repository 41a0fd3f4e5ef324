/*
 * Builds the planner prompt that shows the model a complete skeleton blueprint and asks for one
 * JSON object of the same shape. The run's capability names are filtered first, because the
 * resulting list is both printed in the prompt and used to set the skeleton's tool budget. The
 * skeleton is then serialized and placed in a fixed template together with the problem's own
 * fields.
 */
#include "orchestrator/solve/compact_planner_prompt.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/sort_unique.h"
#include "core/text.h"
#include "json/writer.h"

namespace pellrun::orchestrator {

namespace {

// The placeholders are positional, so their order must match the arguments in
// public_skeleton_blueprint. Braces inside the inserted JSON are not interpreted, but a literal
// brace added to this template would have to be doubled.
constexpr std::string_view kCompactPromptTemplate =
    "Return exactly one compact JSON SolutionBlueprintV1 object and no prose. Do not include private reasoning, a "
    "worked solution, final_answer, answer, known_answer, or official_answer. Use this shape and replace public "
    "fields only: {}\nproblem_ref={}\nmath_signature_prior={}\navailable_capabilities={}\nproblem={}";

json::Value text(std::string_view s) { return json::Value(s); }

}  // namespace

// Blank names do not use up the limit: {"a", "", "b", "c"} with limit 2 gives {"a", "b"}. Names
// are kept in input order and untrimmed, and a limit of 0 gives an empty list.
std::vector<std::string> collect_nonblank_strings_limited(std::span<const std::string> names, std::size_t limit) {
  std::vector<std::string> kept;
  for (const std::string& name : names) {
    if (kept.size() >= limit) break;
    if (!core::is_blank(name)) kept.push_back(name);
  }
  return kept;
}

std::vector<std::string> skeleton_capabilities(std::span<const std::string> names) {
  // The limit applies before sorting and removing duplicates, so repeated names count towards it
  // and the result can be shorter than the limit.
  std::vector<std::string> list = collect_nonblank_strings_limited(names, kSkeletonCapabilityLimit);
  core::sort_unique(list);
  return list;
}

json::Value compact_skeleton_blueprint(std::string_view problem_ref, bool has_capabilities) {
  json::Value step(json::Object{
      {"completion_condition", text("candidate established")},
      {"depends_on", json::Value(json::Array{})},
      {"expected_artifact", text("candidate")},
      {"fallback", text("derive directly and verify against the problem")},
      {"goal", text("derive the answer")},
      {"method", text("public mathematical reasoning with exact tools only when necessary")},
      {"step_id", text("solve")},
      {"tool_intents", json::Value(json::Array{})},
  });
  json::Value obligation(json::Object{
      {"description", text("check the candidate against the problem statement")},
      {"obligation_id", text("correctness")},
  });
  // The single step and single obligation built above form the whole plan; `max_tool_calls` is 1
  // when capabilities exist and 0 otherwise.
  return json::Value(json::Object{
      {"assumptions", json::Value(json::Array{})},
      {"blueprint_id", text("bp-compact-1")},
      {"budgets", json::Value(json::Object{
                      {"max_model_calls", json::Value(2)},
                      {"max_nodes", json::Value(8)},
                      {"max_tool_calls", json::Value(has_capabilities ? 1 : 0)},
                      {"max_verifier_calls", json::Value(1)},
                  })},
      {"math_signature", json::Value(json::Object{{"domain", text("general")}})},
      {"normalized_goal", text("derive the requested public answer")},
      {"problem_ref", text(problem_ref)},
      {"revision", json::Value(0)},
      {"schema_version", text("v1")},
      {"steps", json::Value(json::Array{std::move(step)})},
      {"strategy", text("direct")},
      {"verification_obligations", json::Value(json::Array{std::move(obligation)})},
  });
}

std::string public_skeleton_blueprint(const reasoning::PlannerRequest& problem,
                                      std::span<const std::string> run_capabilities) {
  std::string problem_ref_literal;
  // Written as a quoted, escaped JSON string, so a quote or line break in the reference cannot
  // split its prompt line. The skeleton takes the raw reference instead, since serializing it adds
  // the escapes.
  json::write_string(problem.problem_ref, problem_ref_literal);
  const std::vector<std::string> capabilities = skeleton_capabilities(run_capabilities);
  json::Array capability_array;
  capability_array.reserve(capabilities.size());
  for (const std::string& name : capabilities) capability_array.emplace_back(name);

  // Tests the filtered list, so a run whose names are all blank gets a tool budget of 0, matching
  // the empty array shown to the model.
  const std::string skeleton = json::to_compact_string(compact_skeleton_blueprint(problem.problem_ref,
                                                                                  !capabilities.empty()));
  return fmt::format(kCompactPromptTemplate, skeleton, problem_ref_literal, problem.math_signature_prior,
                     json::to_compact_string(json::Value(std::move(capability_array))), problem.problem);
}

}  // namespace pellrun::orchestrator
