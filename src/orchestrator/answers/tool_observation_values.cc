/*
 * Extracts answers from the JSON observations that tools leave behind and reduces several
 * observations to one agreed answer. trusted_tool_values filters the outputs and asks
 * typed_tool_result_value for each remaining one; that function tries the multi-blank reading for
 * solver results before the plain projection. An unexpected shape ends in an empty result, not an
 * error.
 */
#include "orchestrator/answers/tool_observation_values.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/text.h"
#include "json/parser.h"
#include "orchestrator/answers/blank_answers.h"
#include "orchestrator/run/public_answer.h"

namespace pellrun::orchestrator {

namespace {

constexpr std::string_view kSympySolve = "sympy_solve";

const json::Value* typed_result_member(const json::Value& observation, std::string_view member) noexcept {
  const json::Value* typed = observation.find("typed_result");
  return typed == nullptr ? nullptr : typed->find(member);
}

// A string whose text, after leading white space, begins with "[" or "{".
bool is_bracketed_json_text(const json::Value& value) noexcept {
  const std::string* text = value.if_string();
  if (text == nullptr) return false;
  const std::string_view rest = core::trim_white_space(*text);
  return !rest.empty() && (rest.front() == '[' || rest.front() == '{');
}

}  // namespace

// Each type is tested before its value is read, so the string "true" does not count as true.
bool is_committed_trusted_tool_observation(const json::Value& value) noexcept {
  const json::Value* status = value.find("status");
  const json::Value* trusted = value.find("trusted");
  const json::Value* committed = value.find("tool_transaction_committed");
  return status != nullptr && status->is_string() && status->as_string() == "completed" && trusted != nullptr &&
         trusted->is_bool() && trusted->as_bool() && committed != nullptr && committed->is_bool() &&
         committed->as_bool();
}

bool is_sympy_solve_observation(const json::Value& observation) noexcept {
  const json::Value* capability = observation.find("capability");
  // The nested name is consulted only when the outer one is missing or not a string. An outer
  // string naming another capability settles the matter.
  if (capability == nullptr || !capability->is_string()) capability = typed_result_member(observation, "capability");
  return capability != nullptr && capability->is_string() && capability->as_string() == kSympySolve;
}

std::optional<json::Value> trusted_tool_multi_blank_answer(const json::Value& observation, std::string_view problem) {
  if (!is_committed_trusted_tool_observation(observation) || !is_sympy_solve_observation(observation)) {
    return std::nullopt;
  }
  const json::Value* typed = typed_result_member(observation, "value");
  if (typed == nullptr) return std::nullopt;
  // Owns the parsed text. The pointers taken below may lead into it, so it has to live until the
  // answer has been built.
  std::optional<json::Value> parsed;
  if (typed->is_string()) {
    if (!is_bracketed_json_text(*typed)) return std::nullopt;
    auto read = json::parse(typed->as_string());
    if (!read) return std::nullopt;
    parsed = std::move(*read);
    typed = &*parsed;
  }
  const json::Array* items = typed->if_array();
  // Exactly one object is accepted: an array of two solutions gives no answer, as neither is
  // preferred.
  if (items == nullptr || items->size() != 1) return std::nullopt;
  const json::Object* entries = (*items)[0].if_object();
  if (entries == nullptr || entries->empty() || entries->size() > kMaxMultiBlankEntries) return std::nullopt;
  return labelled_blank_answer(problem, *entries);
}

std::optional<json::Value> typed_tool_result_value(const json::Value& observation,
                                                   std::optional<std::string_view> problem) {
  const json::Value* typed = typed_result_member(observation, "value");
  if (is_sympy_solve_observation(observation)) {
    if (problem) {
      if (auto answer = trusted_tool_multi_blank_answer(observation, *problem)) return answer;
    }
    // Bracketed text that gave no multi-blank answer stops here; otherwise the projection below
    // would be handed the raw JSON text as a plain string.
    if (typed != nullptr && is_bracketed_json_text(*typed)) return std::nullopt;
  }
  if (typed != nullptr) {
    if (auto projected = unwrap_value_envelope(*typed)) return projected;
  }
  if (problem) return trusted_tool_multi_blank_answer(observation, *problem);
  return std::nullopt;
}

std::optional<json::Value> trusted_tool_values(const json::Object& outputs, std::optional<std::string_view> problem) {
  std::vector<std::pair<std::string, json::Value>> keyed;
  for (const json::Member& member : outputs) {
    // Outputs that fail this test are skipped, whereas a qualifying one without an answer cancels
    // the whole result.
    if (!member.value.is_object() || !is_committed_trusted_tool_observation(member.value)) continue;
    auto value = typed_tool_result_value(member.value, problem);
    if (!value) return std::nullopt;
    // The key is taken first because the next line moves the value away.
    std::string key = answer_key_text(*value);
    keyed.emplace_back(std::move(key), std::move(*value));
  }
  // std::unique merges only neighbours, hence the sort; its stability keeps the first of equal
  // answers in front. Keys a, b, a become a, a, b and then a, b, which is two answers and so none,
  // while a, a leaves one.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  keyed.erase(std::unique(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
              keyed.end());
  if (keyed.size() != 1) return std::nullopt;
  return std::move(keyed.front().second);
}

}  // namespace pellrun::orchestrator
