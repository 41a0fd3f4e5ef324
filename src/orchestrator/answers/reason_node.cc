#include "orchestrator/answers/reason_node.h"

#include <cassert>
#include <optional>
#include <utility>

#include "core/text.h"
#include "core/validated_json.h"
#include "json/utf8.h"
#include "json/writer.h"
#include "orchestrator/answers/blank_answers.h"
#include "orchestrator/answers/final_answer.h"
#include "orchestrator/answers/reason_reply.h"
#include "orchestrator/answers/reason_repair.h"
#include "orchestrator/answers/tool_observation_values.h"
#include "orchestrator/run/callback_envelope_note.h"
#include "orchestrator/run/public_answer.h"
#include "orchestrator/verification/model_call_policy.h"

namespace pellrun::orchestrator {

namespace {

using core::PortError;
using core::PortErrorKind;

constexpr std::string_view kReasonKind = "reason";
constexpr std::string_view kSynthesizeKind = "synthesize";
constexpr std::string_view kToolArgumentsOperation = "tool_arguments";

constexpr std::string_view kMultiBlankInstruction =
    "Solve the multi-blank problem internally, but return only a concise public result. There are {count} `[ANS]` "
    "blanks. Output exactly one JSON array with {count} string elements, ordered by the blanks as they appear. Do not "
    "output hidden chain-of-thought, a worked solution, Markdown, or any object wrapper.";
constexpr std::string_view kToolArgumentInstructionHead =
    "Return only one public JSON object. Do not reveal hidden chain-of-thought or a worked solution. Include "
    "`reasoning_summary` of at most 160 characters; do not author artifact_refs or evidence_refs. The top-level "
    "`tool_arguments` field is mandatory and MUST be an object mapping each complete declared slot key to that tool's "
    "typed JSON object. Required keys: ";
constexpr std::string_view kToolArgumentInstructionTail =
    ". Never substitute `problem_text`, the artifacts envelope, or guessed arguments for a missing key.";
constexpr std::string_view kReasonInstruction =
    "Return only one public JSON object. Do not reveal hidden chain-of-thought or a worked solution. A reason response "
    "must include exactly an explicit top-level `candidate`; synthesis must include top-level `answer`. Include a "
    "non-empty `reasoning_summary` of at most 240 characters. The candidate should be the final answer value, not a "
    "derivation. For [ANS] blanks, output only the value for each blank and omit labels, prose, and "
    "presentation-only units such as degrees or seconds unless the blank itself asks for a unit word. Do not author "
    "artifact_refs or evidence_refs; the runtime attaches authoritative receipts.";
constexpr std::string_view kSynthesisSuffix =
    " This is terminal synthesis: `artifacts.terminal_verified_candidate` is authoritative. copy that JSON value "
    "exactly into the top-level `answer`; never recalculate, normalize, or replace it.";
constexpr std::string_view kOutputSchemaLine =
    "REQUIRED_OUTPUT_SCHEMA: one public JSON object; the first non-whitespace character must be '{'.";

constexpr std::string_view kToolCandidateSummary =
    "Projected the candidate from the single committed trusted tool observation; the model response did not add a "
    "valid public summary.";
constexpr std::string_view kAcceptedCandidateSummary =
    "Accepted a model-authored public candidate; the model omitted a public reasoning summary, so no additional "
    "mathematical claim was synthesized.";

constexpr std::string_view kPromptNotUtf8 = "a text of the reason prompt input is not valid UTF-8";

PortError invalid_input(std::string_view code, std::string_view message) {
  return PortError(PortErrorKind::InvalidInput, code, message);
}

bool is_non_blank_string(const json::Value* value) noexcept {
  return value != nullptr && value->is_string() && !core::is_blank(value->as_string());
}

bool is_projectable(const json::Value* value) { return value != nullptr && unwrap_value_envelope(*value).has_value(); }

// The model failure as the node reports it: only Unavailable and
// Transient keep their kind (the executor's retry reads them); everything
// else is a rejection of this node.
PortError reason_model_failed(const PortError& error) {
  PortErrorKind kind = PortErrorKind::Rejected;
  if (error.kind() == PortErrorKind::Unavailable || error.kind() == PortErrorKind::Transient) kind = error.kind();
  return PortError::with_message(kind, "reason_model_failed", error.display());
}

std::string replace_all(std::string_view text, std::string_view placeholder, std::string_view with) {
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = text.find(placeholder); at != std::string_view::npos; at = text.find(placeholder, from)) {
    out.append(text.substr(from, at - from));
    out.append(with);
    from = at + placeholder.size();
  }
  out.append(text.substr(from));
  return out;
}

bool strings_are_utf8(const ReasonNodeRequest& request) noexcept {
  auto all_utf8 = [](const std::vector<std::string>& texts) {
    for (const std::string& text : texts) {
      if (!json::is_valid_utf8(text)) return false;
    }
    return true;
  };
  return json::is_valid_utf8(request.node_id) && json::is_valid_utf8(request.kind) &&
         json::is_valid_utf8(request.problem) && all_utf8(request.input_refs) && all_utf8(request.output_slots);
}

void write_string_array(json::TextWriter& writer, const std::vector<std::string>& texts) {
  writer.begin_array();
  for (const std::string& text : texts) writer.string(text);
  writer.end_array();
}

// A bare array of exactly `blank_count` values answers a multi-blank node
// as it was asked to; its projection, when it has one and nothing private
// travels with it.
std::optional<json::Value> accepted_blank_array(const json::Value& value, std::size_t blank_count,
                                                std::string_view reply) {
  const json::Array* items = value.if_array();
  if (blank_count < 2 || items == nullptr || items->size() != blank_count) return std::nullopt;
  if (json_contains_private_field(value) || find_private_reasoning_marker(reply)) return std::nullopt;
  return unwrap_value_envelope(value);
}

// A candidate given as an object of one member per labelled blank ({"x": 3,
// "y": 1} for "x = [ANS], y = [ANS]") becomes the list of its values in the
// blanks' order, which is how a list answers them; any other object stays
// (and is no candidate).
void read_labelled_candidate(json::Value& value, std::string_view problem) {
  json::Object* object = value.if_object();
  json::Value* candidate = object == nullptr ? nullptr : object->find("candidate");
  if (candidate == nullptr || !candidate->is_object() || is_projectable(candidate)) return;
  if (auto answer = labelled_blank_answer(problem, candidate->as_object())) *candidate = std::move(*answer);
}

// Steps 10 and 11: the reply read strictly, a plain reason node's bare
// blank array accepted, and at most one repair turn.
std::expected<json::Value, PortError> read_reply(ModelPort& model, const core::OperationContext& context,
                                                 const ReasonNodeRequest& request, bool plain,
                                                 std::size_t blank_count, std::string_view reply) {
  auto parsed = parse_reason_response(reply, /*fallback=*/false);
  if (parsed) {
    if (plain) {
      // Read before the repair is weighed: such a candidate needs none.
      read_labelled_candidate(*parsed, request.problem);
      if (auto blanks = accepted_blank_array(*parsed, blank_count, reply)) {
        json::Object object;
        object.insert_or_assign("candidate", std::move(*blanks));
        return json::Value(std::move(object));
      }
      if (needs_reason_repair(request.kind, request.output_slots, *parsed) && !json_contains_private_field(*parsed) &&
          !find_private_reasoning_marker(reply)) {
        // A failed repair is dropped: the first reading stands.
        if (auto repaired = repair_reason_output(model, context, request.kind, request, reply)) return repaired;
      }
    }
    return parsed;
  }
  if (!plain || !is_repairable_parse_error(parsed.error()) || find_private_reasoning_marker(reply)) return parsed;
  if (auto repaired = repair_reason_output(model, context, request.kind, request, reply)) return repaired;
  if (auto lenient = parse_reason_response(reply, /*fallback=*/true)) return lenient;
  return parsed;  // the first error, not the later ones
}

// Step 13: a reason node's missing candidate completed from the reply's
// own fields, the raw reply's final answer, its summary, or the single
// trusted tool value; then the blank shaping and the summary defaults.
void complete_candidate(json::Object& object, const json::Object& artifacts, std::string_view problem,
                        std::string_view reply) {
  bool from_tool = false;
  if (!is_projectable(object.find("candidate"))) {
    std::optional<json::Value> candidate = candidate_from_fields(object);
    if (!candidate) {
      if (auto answer = extract_final_answer(reply)) candidate = json::Value(std::move(*answer));
    }
    if (!candidate) {
      if (auto answer = summary_from_fields(object)) candidate = json::Value(std::move(*answer));
    }
    if (!candidate) {
      candidate = trusted_tool_values(artifacts, std::nullopt);
      from_tool = candidate.has_value();
    }
    if (candidate) object.insert_or_assign("candidate", std::move(*candidate));
  }
  if (json::Value* candidate = object.find("candidate")) {
    if (auto shaped = normalize_blank_candidate(problem, *candidate)) *candidate = std::move(*shaped);
  }
  if (from_tool && !is_non_blank_string(object.find("reasoning_summary"))) {
    object.insert_or_assign("reasoning_summary", json::Value(kToolCandidateSummary));
  }
  if (!is_non_blank_string(object.find("reasoning_summary")) && is_projectable(object.find("candidate"))) {
    object.insert_or_assign("reasoning_summary", json::Value(kAcceptedCandidateSummary));
  }
}

// Step 15: the members the node's slots and kind require.
std::expected<void, PortError> check_required_members(const ReasonNodeRequest& request, bool tool_slots,
                                                      const json::Value& value) {
  if (tool_slots) {
    const json::Value* arguments = value.find("tool_arguments");
    if (arguments == nullptr || !arguments->is_object()) {
      return std::unexpected(invalid_input("reason_response_tool_arguments_missing",
                                           "tool-argument reason response must include a tool_arguments object"));
    }
    for (const std::string& slot : request.output_slots) {
      if (!slot.starts_with(kToolArgumentsSlotPrefix)) continue;
      const json::Value* entry = arguments->find(slot);
      if (entry == nullptr || !entry->is_object()) {
        return std::unexpected(invalid_input("reason_response_tool_arguments_incomplete",
                                             "tool_arguments must contain an object for every declared output slot"));
      }
    }
    return {};
  }
  if (request.kind == kReasonKind && !is_projectable(value.find("candidate"))) {
    // A candidate that is there but is no public answer (an object of other
    // members, an empty list) is said to be so, not to be missing.
    const json::Value* candidate = value.find("candidate");
    return std::unexpected(invalid_input(
        kReasonResponseCandidateMissing,
        candidate == nullptr || candidate->is_null()
            ? "reason response must include the exact top-level candidate field"
            : "reason response candidate must be a public answer: a number, a non-blank string or a list of them "
              "(an object only as the problem's labelled blanks or a value envelope)"));
  }
  return {};
}

}  // namespace

std::string reason_node_instruction(std::string_view kind, std::span<const std::string> output_slots,
                                    std::size_t blank_count) {
  const bool tool_slots = has_tool_argument_slot(output_slots);
  const bool plain = kind == kReasonKind && !tool_slots;
  if (plain && blank_count >= 2) return replace_all(kMultiBlankInstruction, "{count}", std::to_string(blank_count));
  const std::string_view suffix = kind == kSynthesizeKind ? kSynthesisSuffix : std::string_view();
  if (tool_slots) {
    std::string instruction(kToolArgumentInstructionHead);
    bool first = true;
    for (const std::string& slot : output_slots) {
      if (!slot.starts_with(kToolArgumentsSlotPrefix)) continue;
      if (!first) instruction += ", ";
      instruction += slot;
      first = false;
    }
    instruction += kToolArgumentInstructionTail;
    instruction += suffix;
    return instruction;
  }
  return std::string(kReasonInstruction) + std::string(suffix);
}

std::expected<std::string, PortError> reason_node_prompt(const ReasonNodeRequest& request,
                                                         const json::Object& artifacts) {
  if (!strings_are_utf8(request)) {
    return std::unexpected(PortError(PortErrorKind::Internal, "reason_prompt_encode_failed", kPromptNotUtf8));
  }
  std::string prompt = "INSTRUCTION: ";
  prompt += reason_node_instruction(request.kind, request.output_slots, problem_blank_count(request.problem));
  prompt += '\n';
  prompt += kOutputSchemaLine;
  prompt += "\nPUBLIC_INPUT_JSON: ";
  // The public input, members in key order.
  json::TextWriter writer(prompt);
  writer.begin_object();
  writer.key("artifacts");
  writer.begin_object();
  for (const json::Member& member : artifacts) {
    writer.key(member.key);
    // An integer past 64 bits by its digits, as the caller is given it: a
    // synthesis copies the verified candidate from here.
    writer.value_with_integer_literals(member.value);
  }
  writer.end_object();
  writer.key("input_refs");
  write_string_array(writer, request.input_refs);
  writer.key("kind");
  writer.string(request.kind);
  writer.key("node_id");
  writer.string(request.node_id);
  writer.key("output_slots");
  write_string_array(writer, request.output_slots);
  writer.key("problem");
  writer.string(request.problem);
  writer.end_object();
  return prompt;
}

std::expected<ReasonNodeOutput, PortError> reason_node(ModelPort& model, const core::OperationContext& context,
                                                       ReasonNodeRequest request) {
  if (context.cancellation().is_cancelled()) {
    return std::unexpected(PortError(PortErrorKind::Cancelled, "reason_node_cancelled", context.operation_id()));
  }
  if (request.kind != kReasonKind && request.kind != kSynthesizeKind) {
    return std::unexpected(invalid_input("invalid_reason_node_kind", request.kind));
  }
  const bool tool_slots = has_tool_argument_slot(request.output_slots);
  const bool plain = request.kind == kReasonKind && !tool_slots;
  const std::size_t blank_count = problem_blank_count(request.problem);

  json::Object artifacts;
  for (const auto& [name, text] : request.artifacts) {
    auto decoded = core::decode_validated_json(text);
    if (!decoded) return std::unexpected(std::move(decoded.error()));
    artifacts.push_back_sorted(name, std::move(*decoded));
  }

  auto prompt = reason_node_prompt(request, artifacts);
  if (!prompt) return std::unexpected(std::move(prompt.error()));
  const ModelRequest model_request{
      .operation = std::string(request.kind == kReasonKind && tool_slots ? kToolArgumentsOperation : request.kind),
      .prompt = std::move(*prompt),
      .response_schema_id = std::string(kReasonNodeResponseSchemaId),
  };
  auto reply = model.complete(context, model_request);
  if (!reply) return std::unexpected(reason_model_failed(reply.error()));

  auto read = read_reply(model, context, request, plain, blank_count, *reply);
  if (!read) return std::unexpected(std::move(read.error()));
  json::Value value = std::move(*read);

  if (!value.is_object() && request.kind == kReasonKind) {
    return std::unexpected(
        invalid_input(kReasonResponseNotObject, "reason-node response must be one strict public JSON object"));
  }
  if (json_contains_private_field(value)) {
    return std::unexpected(invalid_input("reason_response_private_field",
                                         "reason-node response contained a forbidden private reasoning field"));
  }
  if (request.kind == kReasonKind) {
    // A repaired reply's candidate object is read as the first reply's is.
    read_labelled_candidate(value, request.problem);
    complete_candidate(value.as_object(), artifacts, request.problem, *reply);
  }

  std::string summary;
  if (const json::Value* own = value.find("reasoning_summary"); is_non_blank_string(own)) {
    summary = own->as_string();
  } else if (auto note = callback_envelope_note(std::nullopt, request.kind)) {
    summary = std::move(*note);
  } else {
    return std::unexpected(invalid_input(kReasonResponseSummaryMissing,
                                         "reason-node response must include a non-empty reasoning_summary"));
  }

  if (auto required = check_required_members(request, tool_slots, value); !required) {
    return std::unexpected(std::move(required.error()));
  }
  if (json::Object* object = value.if_object()) {
    // Receipts are the runtime's to attach, never the model's.
    object->erase("artifact_refs");
    object->erase("evidence_refs");
  }
  auto output = core::encode_json(value);
  if (!output) return std::unexpected(std::move(output.error()));
  assert(!core::is_blank(summary));
  return ReasonNodeOutput{.reasoning_summary = std::move(summary), .evidence_refs = {}, .output = std::move(*output)};
}

ModelReasonPort::ModelReasonPort(std::shared_ptr<ModelPort> model) noexcept : model_(std::move(model)) {
  assert(model_ != nullptr);
}

std::expected<ReasonNodeOutput, PortError> ModelReasonPort::run(const core::OperationContext& context,
                                                                ReasonNodeRequest request) {
  return reason_node(*model_, context, std::move(request));
}

std::shared_ptr<ReasonPort> make_reason_port(std::shared_ptr<ModelPort> model) {
  return std::make_shared<ModelReasonPort>(std::move(model));
}

}  // namespace pellrun::orchestrator
