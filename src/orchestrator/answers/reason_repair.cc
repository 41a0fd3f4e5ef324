#include "orchestrator/answers/reason_repair.h"

#include "core/text.h"
#include "json/helpers.h"
#include "json/utf8.h"
#include "orchestrator/answers/answer_text.h"
#include "orchestrator/answers/final_answer.h"
#include "orchestrator/answers/reason_reply.h"
#include "orchestrator/run/operation_checks.h"

namespace pellrun::orchestrator {

namespace {

using core::PortError;
using core::PortErrorKind;

constexpr std::string_view kRepairInputRejectedMessage = "malformed reason output was not safe for public JSON repair";
constexpr std::string_view kRepairPromptNotUtf8 = "a string of the repair prompt is not valid UTF-8";
constexpr std::string_view kRepairTask =
    "Return a concise public answer for the same reason node. Prefer exactly two lines: `Final answer: <value>` and "
    "`Public summary: <one sentence>`. If the prior public output contains a candidate, copy it. If it does not, "
    "derive a concise candidate from the public problem and artifacts. Do not include a worked solution, hidden "
    "chain-of-thought, or invented evidence.";

json::Value string_array(std::initializer_list<std::string_view> texts) {
  json::Array items;
  for (std::string_view text : texts) items.emplace_back(text);
  return json::Value(std::move(items));
}

}  // namespace

json::Value reason_repair_document(std::string_view kind, const ReasonNodeRequest& request, std::string_view excerpt) {
  json::Array slots;
  slots.reserve(request.output_slots.size());
  for (const std::string& slot : request.output_slots) slots.emplace_back(slot);

  json::Object document;
  document.insert_or_assign("artifacts", json::Value(json::Object{}));
  document.insert_or_assign(
      "constraints",
      json::Value(json::Object{
          {"allowed_top_level_fields", string_array({"candidate", "reasoning_summary"})},
          {"first_character_must_be_left_brace", json::Value(true)},
          {"forbidden", string_array({"private_reasoning", "hidden_cot", "chain_of_thought", "artifact_refs",
                                      "evidence_refs"})},
          {"json_object_only", json::Value(true)},
      }));
  document.insert_or_assign("example_shape", json::Value(json::Object{
                                                 {"candidate", json::Value("123")},
                                                 {"reasoning_summary", json::Value("Computed the requested public quantity.")},
                                             }));
  document.insert_or_assign("node", json::Value(json::Object{
                                        {"kind", json::Value(kind)},
                                        {"node_id", json::Value(request.node_id)},
                                        {"output_slots", json::Value(std::move(slots))},
                                    }));
  document.insert_or_assign("previous_public_output_excerpt", json::Value(excerpt));
  document.insert_or_assign("problem", json::Value(request.problem));
  document.insert_or_assign(
      "required_shape",
      json::Value(json::Object{
          {"candidate", json::Value("the explicit final answer value if present in the prior public output")},
          {"reasoning_summary", json::Value("one concise public sentence, at most 160 characters")},
      }));
  document.insert_or_assign("task", json::Value(kRepairTask));
  return json::Value(std::move(document));
}

std::expected<json::Value, PortError> repair_reason_output(ModelPort& model, const core::OperationContext& context,
                                                           std::string_view kind, const ReasonNodeRequest& request,
                                                           std::string_view prior_reply) {
  const std::string_view prior = core::trim_white_space(prior_reply);
  // Bytes that are not UTF-8 cannot be quoted in a JSON prompt; such a
  // reply is refused like any other unsafe one.
  if (prior.empty() || prior.size() > kMaxRepairInputBytes || !json::is_valid_utf8(prior) ||
      find_private_reasoning_marker(prior)) {
    return std::unexpected(PortError(PortErrorKind::InvalidInput, kReasonRepairInputRejected,
                                     kRepairInputRejectedMessage));
  }
  const json::Value document = reason_repair_document(kind, request, first_characters(prior, kRepairExcerptChars));

  auto child = child_with_timeout(context, request.node_id + ":reason-repair", kReasonRepairTimeoutMs);
  if (!child) return std::unexpected(std::move(child.error()));

  if (!json::value_is_valid_utf8(document)) {
    return std::unexpected(PortError(PortErrorKind::Internal, kReasonRepairPromptEncodeFailed, kRepairPromptNotUtf8));
  }
  const ModelRequest repair_request{
      .operation = std::string(kReasonRepairOperation),
      .prompt = json::json_value_to_string(document),
      .response_schema_id = std::nullopt,
  };
  auto reply = model.complete(*child, repair_request);
  if (!reply) return std::unexpected(std::move(reply.error()));
  return parse_reason_response(*reply, /*fallback=*/true);
}

}  // namespace pellrun::orchestrator
