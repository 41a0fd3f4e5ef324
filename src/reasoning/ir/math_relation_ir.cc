/*
 * Selects the JSON part of a model reply, parses it and stops at the first stage that fails, so
 * the order of the stages decides which error a reply with several faults gets. The marker scan
 * runs on the generic value tree before the strict read, and so covers members that the records do
 * not declare. The same two marker lists also test the prose around an embedded object. The record
 * descriptions tie the JSON member names to the struct members that the strict read fills.
 */
#include "reasoning/ir/math_relation_ir.h"

#include <utility>

#include "core/text.h"
#include "json/object_scan.h"
#include "json/parser.h"

namespace pellrun::reasoning {
namespace {

// Entries in both lists must be lower case, since contains_any compares them with lower-cased
// text; an entry with a capital would never match.
constexpr std::string_view kPrivateReasoningMarkers[] = {
    "chain_of_thought", "hidden_cot", "private_reasoning", "hidden reasoning", "private chain-of-thought",
};
constexpr std::string_view kAnswerLeakMarkers[] = {
    "ground_truth", "expected_answer", "official_answer", "known_answer", "cached_answer", "problem_id", "answer_cache",
};

constexpr std::string_view kFence = "```";

// N is deduced from the array, so a list can grow without a separate count. Matching is by
// substring: "My_Problem_IDs" becomes "my_problem_ids" and hits "problem_id".
template <std::size_t N>
bool contains_any(std::string_view text, const std::string_view (&markers)[N]) {
  const std::string lower = core::ascii_lower(text);
  for (std::string_view m : markers) {
    if (lower.find(m) != std::string::npos) return true;
  }
  return false;
}

bool has_marker(std::string_view text) {
  return contains_private_reasoning_marker(text) || contains_answer_leak_marker(text);
}

// The fenced body of a ``` / ```json reply, or nullopt when the fence does
// not qualify (the whole candidate is then parsed and fails).
std::optional<std::string_view> fenced_body(std::string_view candidate) {
  // The search starts after the opening fence. A reply on one line, such as ```{}```, has no line
  // feed and does not qualify.
  const std::size_t line_feed = candidate.find('\n', kFence.size());
  if (line_feed == std::string_view::npos) return std::nullopt;
  // Blanks around the info word are dropped, but the comparison is case-sensitive, so "JSON" does
  // not qualify.
  const std::string_view info = core::trim_white_space(candidate.substr(kFence.size(), line_feed - kFence.size()));
  if (!info.empty() && info != "json") return std::nullopt;
  std::string_view body = candidate.substr(line_feed + 1);
  // The size test keeps remove_suffix inside the body. A missing closing fence is accepted, and
  // the body then runs to the end of the candidate.
  if (candidate.size() >= line_feed + 1 + kFence.size() && candidate.ends_with(kFence)) {
    body.remove_suffix(kFence.size());
  }
  return core::trim_white_space(body);
}

// One top-level object inside prose, when the prose around it is free of
// markers; otherwise the whole candidate.
std::string_view extract_object(std::string_view candidate) {
  // With two objects, or one left open, there is no single choice to make, so the text goes back
  // uncut.
  const json::TopLevelObjects objects = json::scan_top_level_objects(candidate);
  if (objects.count != 1 || objects.open) return candidate;
  const std::size_t start = objects.first_begin;
  const std::size_t end = objects.first_end;
  const std::string_view before = core::trim_white_space(candidate.substr(0, start));
  const std::string_view after = core::trim_white_space(candidate.substr(end));
  // A marker in the prose is therefore reported as NotObject, because the uncut text does not
  // parse as an object.
  if (has_marker(before) || has_marker(after)) return candidate;
  return candidate.substr(start, end - start);
}

}  // namespace

std::string_view MathRelationIrError::code() const noexcept {
  switch (kind) {
    case Kind::NotObject: return "not_object";
    case Kind::SchemaVersion: return "schema_version";
    case Kind::ForbiddenField: return "forbidden_field";
    case Kind::CapabilityUnavailable: return "capability_unavailable";
    case Kind::UnsupportedShape: return "unsupported_shape";
    case Kind::UnsafeExpression: return "unsafe_expression";
  }
  // Reached only by a kind outside the named values. The switch has no default, so a compiler can
  // warn about an enumerator that was left out.
  return "unsupported_shape";
}

const json::RecordDesc& MathRelationV1::json_record() {
  using R = MathRelationV1;
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("MathRelationV1", json::Closed, {
        json::field<&R::relation_id>("relation_id"),
        json::field<&R::kind>("kind"),
        json::field<&R::lhs>("lhs"),
        json::field<&R::op>("op"),
        json::field<&R::rhs>("rhs"),
        json::field<&R::expression>("expression"),
        json::field<&R::description>("description"),
    });
  });
  return desc;
}

const json::RecordDesc& MathTargetV1::json_record() {
  using R = MathTargetV1;
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("MathTargetV1", json::Closed, {
        json::field<&R::kind>("kind"),
        json::field<&R::expression>("expression"),
        json::field<&R::integer>("integer"),
        json::field<&R::integers>("integers"),
        json::field<&R::variable>("variable"),
        json::field<&R::variables>("variables"),
        json::field<&R::relation_refs>("relation_refs"),
        json::field<&R::quantity>("quantity"),
    });
  });
  return desc;
}

const json::RecordDesc& MathRelationIrV1::json_record() {
  using R = MathRelationIrV1;
  const json::RecordDesc& desc = json::made_once([&] {
    // The two lists are plain vectors and need optional() to be allowed to be absent;
    // public_derivation_summary gets this from its std::optional type.
    return json::record<R>("MathRelationIrV1", json::Closed, {
        json::field<&R::schema_version>("schema_version"),
        json::field<&R::problem_kind>("problem_kind"),
        json::field<&R::variables>("variables").optional(),
        json::field<&R::relations>("relations").optional(),
        json::field<&R::target>("target"),
        json::field<&R::public_derivation_summary>("public_derivation_summary"),
    });
  });
  return desc;
}

bool contains_private_reasoning_marker(std::string_view text) { return contains_any(text, kPrivateReasoningMarkers); }

bool contains_answer_leak_marker(std::string_view text) { return contains_any(text, kAnswerLeakMarkers); }

bool json_has_forbidden_content(const json::Value& value) {
  // The stack holds pointers into value, so nesting costs heap memory instead of call depth.
  std::vector<const json::Value*> pending{&value};
  while (!pending.empty()) {
    const json::Value* v = pending.back();
    pending.pop_back();
    if (const std::string* s = v->if_string()) {
      if (has_marker(*s)) return true;
    } else if (const json::Array* a = v->if_array()) {
      // Pushed in reverse so elements are visited in order.
      for (auto it = a->rbegin(); it != a->rend(); ++it) pending.push_back(&*it);
    } else if (const json::Object* o = v->if_object()) {
      for (const json::Member& m : *o) {
        if (has_marker(m.key)) return true;
      }
      // Walks back from end(), which holds no member, so the decrement must come before the
      // access.
      for (auto it = o->end(); it != o->begin();) {
        --it;
        pending.push_back(&it->value);
      }
    }
  }
  return false;
}

std::expected<MathRelationIrV1, MathRelationIrError> parse_math_relation_ir(std::string_view reply) {
  using Kind = MathRelationIrError::Kind;
  const std::string_view candidate = core::trim_white_space(reply);
  std::string_view text = candidate;
  if (candidate.size() >= kFence.size() && candidate.starts_with(kFence)) {
    if (auto body = fenced_body(candidate)) text = *body;
  } else if (!(candidate.starts_with('{') && candidate.ends_with('}'))) {
    // Text that already starts with "{" and ends with "}" skips this scan and must parse as a
    // whole.
    text = extract_object(candidate);
  }
  auto parsed = json::parse(text);
  if (!parsed || !parsed->is_object()) return std::unexpected(MathRelationIrError::of(Kind::NotObject));
  // Must stay ahead of the strict read: a marker in an undeclared member then gives ForbiddenField
  // and not UnsupportedShape.
  if (json_has_forbidden_content(*parsed)) return std::unexpected(MathRelationIrError::of(Kind::ForbiddenField));
  auto document = json::read<MathRelationIrV1>(*parsed);
  if (!document) return std::unexpected(MathRelationIrError::of(Kind::UnsupportedShape));
  // Tested only after the shape is accepted, so a document with both another version and another
  // shape gives UnsupportedShape.
  if (document->schema_version != kMathRelationIrVersion) {
    return std::unexpected(MathRelationIrError::of(Kind::SchemaVersion));
  }
  return std::move(*document);
}

}  // namespace pellrun::reasoning
