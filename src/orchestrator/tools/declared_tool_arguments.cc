/*
 * Turns argument objects already present on a plan node into a finished artifact, or gives nothing
 * so that the caller can take another route. The output slots are first filtered down to argument
 * references; each referenced object is then looked up, type-checked and searched for answer-like
 * names before it is copied. The copies feed two objects: a binding, hashed into the derivation
 * reference, and the artifact, which lists that reference as its evidence. Both are built after
 * the last check, so a refusal leaves no partial artifact.
 */
#include "orchestrator/tools/declared_tool_arguments.h"

#include <fmt/format.h>

#include <utility>

#include "orchestrator/tools/tool_argument_slots.h"
#include "orchestrator/run/candidate_policy.h"
#include "orchestrator/run/canonical_json.h"
#include "reasoning/blueprint/blueprint_validator.h"

namespace pellrun::orchestrator {

namespace {

// The two schema names label different documents. The binding's name is part of the hashed text,
// so changing it changes the derivation references for unchanged input.
constexpr std::string_view kArtifactSchema = "runtime-declared-tool-arguments/v1";
constexpr std::string_view kBindingSchema = "runtime-declared-tool-arguments-binding-v1";
constexpr std::string_view kReasoningSummary =
    "Brimsel materialized public SolutionBlueprintV1 tool_intents args as typed ToolPort inputs; no hidden CoT or "
    "answer was executed.";
constexpr std::string_view kEducationalExplanation =
    "The public plan identifies the mathematical tool and its input object. The following tool node must still "
    "compute an observation and the verifier must commit evidence before any result is usable.";

core::PortError declared_error(std::string_view code, std::string_view message) {
  return core::PortError(core::PortErrorKind::InvalidInput, code, message);
}

// Puts a dot after each segment and none after the last name: segments "a" and "1" with last "key"
// give "a.1.key". With no segments the result is the last name alone.
std::string join_path(const std::vector<std::string>& segments, std::string_view last) {
  std::string path;
  for (const std::string& segment : segments) {
    path += segment;
    path += '.';
  }
  path += last;
  return path;
}

}  // namespace

// Keeps its own stack of containers, each with the index of its next child, so a parent resumes
// where it stopped once a child is exhausted. If "answer" counts as answer-like,
// {"a":[1,{"answer":2}]} gives "a.1.answer".
std::optional<std::string> find_answer_like_field(const json::Value& value) {
  struct Frame {
    const json::Value* container;
    std::size_t next = 0;
  };
  // segments[i] leads from stack[i] to stack[i + 1].
  std::vector<Frame> stack{Frame{&value}};
  std::vector<std::string> segments;
  while (!stack.empty()) {
    // This reference points into the vector and is not used after the push or pop below, either of
    // which can invalidate it.
    Frame& frame = stack.back();
    const json::Value* child = nullptr;
    std::string segment;
    if (const json::Array* items = frame.container->if_array(); items != nullptr && frame.next < items->size()) {
      segment = std::to_string(frame.next);
      child = &(*items)[frame.next++];
    } else if (const json::Object* members = frame.container->if_object();
               members != nullptr && frame.next < members->size()) {
      const json::Member& member = *(members->begin() + static_cast<std::ptrdiff_t>(frame.next++));
      if (reasoning::is_answer_like_key(member.key)) return join_path(segments, member.key);
      segment = member.key;
      child = &member.value;
    } else {
      // Reached when a container is used up, and also at once when the root is a scalar. The root
      // has no segment of its own, hence the test before the second pop.
      stack.pop_back();
      if (!segments.empty()) segments.pop_back();
      continue;
    }
    if (child->is_array() || child->is_object()) {
      segments.push_back(std::move(segment));
      stack.push_back(Frame{child});
    }
  }
  return std::nullopt;
}

std::expected<std::optional<DeclaredToolArguments>, core::PortError> materialize_declared_tool_arguments(
    std::string_view request_id, std::string_view node_id, const json::Value& node,
    std::span<const std::string> output_slots) {
  const json::Value* declared = node.find("declared_tool_arguments");
  if (declared == nullptr || !declared->is_object()) return std::nullopt;
  const std::vector<std::string_view> refs = filter_tool_argument_refs(output_slots);
  if (refs.empty()) return std::nullopt;

  json::Object checked;
  for (std::string_view ref : refs) {
    const json::Value* arguments = declared->find(ref);
    if (arguments == nullptr) return std::unexpected(declared_error("declared_tool_arguments_missing_slot", ref));
    if (!arguments->is_object()) {
      return std::unexpected(declared_error("declared_tool_arguments_value_not_object", ref));
    }
    if (auto path = find_answer_like_field(*arguments)) {
      return std::unexpected(declared_error("declared_tool_arguments_answer_like_field", fmt::format("{}:{}", ref, *path)));
    }
    // A reference listed twice stores the same declared object again, so duplicates do not change
    // the result.
    checked.insert_or_assign(std::string(ref), *arguments);
  }
  const json::Value* source_member = node.find("declared_tool_arguments_source");
  const std::string source = source_member != nullptr && source_member->is_string()
                                 ? source_member->as_string()
                                 : std::string(kDefaultDeclaredArgumentSource);

  json::Object binding;
  binding.insert_or_assign("schema_version", kBindingSchema);
  binding.insert_or_assign("request_id", request_id);
  binding.insert_or_assign("node_id", node_id);
  // Copied here, not moved, because the artifact below still needs the same arguments.
  binding.insert_or_assign("tool_arguments", checked);
  binding.insert_or_assign("argument_source", source);
  std::string derivation_ref = "derivation-sha256://" + canonical_json_sha256(json::Value(std::move(binding)));

  json::Object artifact;
  artifact.insert_or_assign("schema_version", kArtifactSchema);
  artifact.insert_or_assign("status", "completed");
  artifact.insert_or_assign("tool_arguments", std::move(checked));
  artifact.insert_or_assign("argument_source", source);
  artifact.insert_or_assign("candidate_policy", kSympyPostToolCandidatePolicy);
  artifact.insert_or_assign(
      "artifact_refs",
      json::Value(json::Array{json::Value(fmt::format("artifact://{}/{}/declared-tool-arguments", request_id, node_id))}));
  // The artifact takes a copy of the reference; the original string is moved into the returned
  // struct afterwards.
  artifact.insert_or_assign("evidence_refs", json::Value(json::Array{json::Value(derivation_ref)}));
  artifact.insert_or_assign("reasoning_summary", kReasoningSummary);
  artifact.insert_or_assign("educational_explanation", kEducationalExplanation);
  return DeclaredToolArguments{
      .derivation_refs = {std::move(derivation_ref)},
      .summary = std::string(kDeclaredToolArgumentsSummary),
      .artifact = json::Value(std::move(artifact)),
  };
}

}  // namespace pellrun::orchestrator
