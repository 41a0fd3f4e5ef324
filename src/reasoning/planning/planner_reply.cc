/*
 * Turns raw model text into a validated blueprint, forgiving a fixed set of small mistakes in the
 * tool intents. The text loses its code fence, is parsed once as generic JSON, and is rewritten in
 * place only if no forbidden key occurs anywhere in it. Counted rewrites cause the tree to be
 * serialised again; otherwise the stripped text goes on as it was. Either way the blueprint parser
 * and then the signature validator have the last word, and their findings are returned as the
 * error.
 */
#include "reasoning/planning/planner_reply.h"

#include <vector>

#include "core/text.h"
#include "json/parser.h"
#include "json/writer.h"
#include "reasoning/blueprint/blueprint_validator.h"

namespace pellrun::reasoning {
namespace {

constexpr std::string_view kFence = "```";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kDefaultReason = "use exact helper for public subtask";
constexpr std::string_view kSerialGroup = "serial";
constexpr std::string_view kProblemTextRef = "problem_text";

constexpr std::string_view kForbiddenKeys[] = {
    "token",        "answer",       "secret",      "raw_cot",        "api_key",
    "candidate",    "hidden_cot",   "final_answer", "ground_truth",  "known_answer",
    "raw_hidden_cot", "expected_answer", "official_answer", "private_raw_cot", "chain_of_thought",
};

// Matched as substrings of free text, unlike the keys above, which must match whole. A bare
// "answer" is therefore a forbidden key but not a marker.
constexpr std::string_view kPrivateMarkers[] = {
    "chain_of_thought", "hidden_cot",   "private_reasoning", "scratchpad",    "deliberation",
    "ground_truth",     "expected_answer", "official_answer", "known_answer", "cached_answer",
    "problem_id",       "answer_cache", "final_answer",      "candidate_answer",
};

// Ignores ASCII case and also rejects any key ending in "_answer": "Cached_Answer" is caught by
// the suffix, while "answers" passes.
bool is_forbidden_key(std::string_view key) {
  const std::string lower = core::ascii_lower(key);
  for (auto k : kForbiddenKeys) {
    if (lower == k) return true;
  }
  return lower.size() >= 7 && std::string_view(lower).ends_with("_answer");
}

bool is_blank_string(const json::Value* v) { return v == nullptr || !v->is_string() || core::is_blank(v->as_string()); }

// Applies the lenient rewrites to one tool intent; returns the number of
// counted rewrites.
int rewrite_intent(json::Object& intent, std::span<const std::string> capability_names,
                   const std::optional<std::string>& step_group) {
  // The count tells the caller whether to serialise the tree again. An intent holding just
  // {"intent":"pari_gcd"}, with that name available, counts 6: capability, reason, parallel_group,
  // input_refs, required and args.
  int counted = 0;
  if (intent.contains("capability")) {
    if (intent.erase("intent")) ++counted;
  } else if (const json::Value* named = intent.find("intent")) {
    // Copied before the erase, because named points into the member about to be removed.
    json::Value value = *named;
    intent.erase("intent");
    if (value.is_string()) {
      // Promoted only on an exact match with an available name. Otherwise the member is dropped
      // without being counted, and no capability is made up.
      for (const auto& c : capability_names) {
        if (c == value.as_string()) {
          intent.insert_or_assign("capability", std::move(value));
          ++counted;
          break;
        }
      }
    }
  }
  if (is_blank_string(intent.find("reason"))) {
    intent.insert_or_assign("reason", json::Value(kDefaultReason));
    ++counted;
  }
  if (is_blank_string(intent.find("parallel_group"))) {
    intent.insert_or_assign("parallel_group", json::Value(step_group ? std::string_view(*step_group) : kSerialGroup));
    ++counted;
  }
  const json::Value* refs = intent.find("input_refs");
  // One blank or non-string entry discards the whole list, which is then replaced by the single
  // reference "problem_text".
  bool refs_ok = refs != nullptr && refs->is_array() && !refs->as_array().empty();
  if (refs_ok) {
    for (const auto& r : refs->as_array()) {
      if (!r.is_string() || core::is_blank(r.as_string())) {
        refs_ok = false;
        break;
      }
    }
  }
  if (!refs_ok) {
    intent.insert_or_assign("input_refs", json::Value(json::Array{json::Value(kProblemTextRef)}));
    ++counted;
  }
  const json::Value* required = intent.find("required");
  // Other types are not converted, so the string "true" becomes false.
  if (required == nullptr || !required->is_bool()) {
    intent.insert_or_assign("required", json::Value(false));
    ++counted;
  }
  const bool has_args = intent.contains("args");
  const bool has_arguments = intent.contains("arguments");
  // When both are present, args wins. An intent with only arguments is left as it stands and
  // nothing is counted.
  if (has_args && has_arguments) {
    intent.erase("arguments");
    ++counted;
  } else if (!has_args && !has_arguments) {
    intent.insert_or_assign("args", json::Value(json::Object{}));
    ++counted;
  }
  return counted;
}

int rewrite_step(json::Object& step, std::span<const std::string> capability_names) {
  int counted = 0;
  // A group given on the step is removed there and becomes the default for its intents; an intent
  // with its own non-blank group keeps it. The name is copied because the trimmed view refers to
  // the member erased below.
  std::optional<std::string> step_group;
  if (const json::Value* group = step.find("parallel_group")) {
    if (group->is_string()) {
      std::string_view trimmed = core::trim_white_space(group->as_string());
      if (!trimmed.empty()) step_group = std::string(trimmed);
    }
    step.erase("parallel_group");
    // Erasing a blank or non-string group is not counted, so by itself it does not change the text
    // passed on.
    if (step_group) ++counted;
  }
  const json::Value* intents = step.find("tool_intents");
  // A proper tool_intents array takes precedence and the misspelt member is dropped. Without one,
  // the misspelt member's value takes over, replacing a tool_intents of the wrong type.
  if (intents != nullptr && intents->is_array()) {
    if (step.erase("tool_intests")) ++counted;
  } else if (const json::Value* misspelt = step.find("tool_intests")) {
    json::Value value = *misspelt;
    step.erase("tool_intests");
    step.insert_or_assign("tool_intents", std::move(value));
    ++counted;
  }
  // Looked up again because the branch above may have inserted or replaced the member.
  json::Value* list = step.find("tool_intents");
  if (list == nullptr || !list->is_array()) return counted;
  for (auto& element : list->as_array()) {
    if (auto* intent = element.if_object()) counted += rewrite_intent(*intent, capability_names, step_group);
  }
  return counted;
}

}  // namespace

std::string_view strip_code_fence(std::string_view text) noexcept {
  while (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  // If the text is not one recognisable fenced block, this trimmed view is the result. For
  // "```json\n{}\n```" the info word is "json", the last fence is at offset 3 of the body, and the
  // result is "{}".
  const std::string_view t = core::trim_white_space(text);
  if (!t.starts_with(kFence)) return t;
  const std::string_view rest = t.substr(kFence.size());
  const std::size_t newline = rest.find('\n');
  if (newline == std::string_view::npos) return t;
  const std::string_view info = core::trim_white_space(rest.substr(0, newline));
  if (!info.empty() && core::ascii_lower(info) != "json") return t;
  std::string_view body = rest.substr(newline + 1);
  body = core::trim_end_white_space(body);
  // Searching from the end leaves earlier fences inside the body alone. With no closing fence, as
  // in a reply cut short, the whole body is used; text after the last fence makes the function
  // return everything unstripped.
  const std::size_t close = body.rfind(kFence);
  if (close == std::string_view::npos) return core::trim_white_space(body);
  if (core::trim_white_space(body.substr(close)) != kFence) return t;
  return core::trim_white_space(body.substr(0, close));
}

bool has_forbidden_plan_key(const json::Value& value) {
  // An explicit stack replaces recursion, so deep nesting does not use up the call stack. The
  // pointers refer into value, which is not changed during the walk. Keys are tested at each
  // level, but string values are not examined.
  std::vector<const json::Value*> stack{&value};
  while (!stack.empty()) {
    const json::Value* v = stack.back();
    stack.pop_back();
    if (const auto* o = v->if_object()) {
      for (const auto& m : *o) {
        if (is_forbidden_key(m.key)) return true;
        if (m.value.is_object() || m.value.is_array()) stack.push_back(&m.value);
      }
    } else if (const auto* a = v->if_array()) {
      for (const auto& e : *a) {
        if (e.is_object() || e.is_array()) stack.push_back(&e);
      }
    }
  }
  return false;
}

bool text_has_private_marker(std::string_view text) {
  const std::string lower = core::ascii_lower(text);
  for (auto marker : kPrivateMarkers) {
    if (lower.find(marker) != std::string::npos) return true;
  }
  return false;
}

std::expected<json::Value, Diagnostics> parse_planner_reply(std::string_view reply,
                                                            std::span<const std::string> capability_names) {
  const std::string_view t = strip_code_fence(reply);
  // Declared out here because text may come to view it and must remain valid until the blueprint
  // is parsed.
  std::string rewritten;
  std::string_view text = t;
  // Text that is not JSON, or that has a forbidden key, skips the rewrites and reaches the
  // blueprint parser as written, so the findings describe what the model actually sent.
  if (auto parsed = json::parse(t); parsed && !has_forbidden_plan_key(*parsed)) {
    json::Value* steps = parsed->is_object() ? parsed->as_object().find("steps") : nullptr;
    if (steps != nullptr && steps->is_array() && !steps->as_array().empty()) {
      int counted = 0;
      for (auto& element : steps->as_array()) {
        if (auto* step = element.if_object()) counted += rewrite_step(*step, capability_names);
      }
      if (counted > 0) {
        rewritten = json::to_compact_string(*parsed);
        text = rewritten;
      }
    }
  }
  auto blueprint = parse_blueprint_json(text);
  if (!blueprint) return std::unexpected(std::move(blueprint.error()));
  // Runs on the parsed blueprint with the caller's full list of names; only its error is used.
  if (auto domain = validate_blueprint_signature(*blueprint, capability_names); !domain) {
    return std::unexpected(std::move(domain.error()));
  }
  return std::move(*blueprint);
}

}  // namespace pellrun::reasoning
