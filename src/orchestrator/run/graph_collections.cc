/*
 * Flattens graph JSON, verification records and blueprint diagnostics into plain vectors. The
 * helpers differ in how they treat bad input: those that return std::expected give up at the first
 * bad item and drop what they had gathered, while the others skip what does not fit and carry on.
 * Results follow the order of the input, and no helper removes duplicates.
 */
#include "orchestrator/run/graph_collections.h"

#include "core/text.h"

namespace pellrun::orchestrator {

// `field` only labels the error. The items ["a", 3] give the error, not a list holding "a".
std::expected<std::vector<std::string>, SolveError> collect_graph_string_items(const json::Array& items,
                                                                               std::string_view field) {
  std::vector<std::string> texts;
  texts.reserve(items.size());
  for (const json::Value& item : items) {
    const std::string* text = item.if_string();
    if (text == nullptr) return std::unexpected(SolveError::invalid_graph(field));
    texts.push_back(*text);
  }
  return texts;
}

// The order comes from `names`, not from the object, and a name listed twice contributes its
// strings twice. Unlike collect_graph_string_items, a stray item is passed over alone: ["a", 3]
// yields "a".
std::vector<std::string> collect_named_array_strings(const json::Object& object,
                                                     std::span<const std::string_view> names) {
  std::vector<std::string> texts;
  for (std::string_view name : names) {
    const json::Value* member = object.find(name);
    const json::Array* items = member ? member->if_array() : nullptr;
    if (items == nullptr) continue;
    for (const json::Value& item : *items) {
      if (const std::string* text = item.if_string()) texts.push_back(*text);
    }
  }
  return texts;
}

std::vector<std::string> collect_output_slots(std::span<const json::Value> values) {
  std::vector<std::string> slots;
  for (const json::Value& value : values) {
    const json::Value* member = value.find("output_slots");
    const json::Array* items = member ? member->if_array() : nullptr;
    if (items == nullptr) continue;
    auto texts = collect_graph_string_items(*items, "output_slots");
    // One non-string item costs that value its whole list, but not the others: ["x"] in one value
    // and ["y", 1] in the next give just "x".
    if (!texts) continue;
    slots.insert(slots.end(), std::make_move_iterator(texts->begin()), std::make_move_iterator(texts->end()));
  }
  return slots;
}

// The returned views point into the strings of `edges`, so the JSON must outlive them and stay
// unchanged. For edges a to b, a to c and b to c, the node "a" gives b and c; an edge lacking a
// string at either end is ignored.
std::vector<std::string_view> edge_targets_from(std::span<const json::Value> edges, std::string_view node_id) {
  std::vector<std::string_view> targets;
  for (const json::Value& edge : edges) {
    const json::Value* from = edge.find("from");
    const json::Value* to = edge.find("to");
    if (from == nullptr || to == nullptr || !from->is_string() || !to->is_string()) continue;
    if (from->as_string() == node_id) targets.push_back(to->as_string());
  }
  return targets;
}

std::expected<std::vector<std::pair<std::string, core::ValidatedJson>>, core::PortError> encode_member_values(
    const json::Object& object) {
  std::vector<std::pair<std::string, core::ValidatedJson>> pairs;
  pairs.reserve(object.size());
  for (const json::Member& member : object) {
    auto encoded = core::encode_json(member.value);
    if (!encoded) return std::unexpected(std::move(encoded.error()));
    pairs.emplace_back(member.key, std::move(*encoded));
  }
  return pairs;
}

// The node id serves as the obligation id, and entry i belongs to record i.
std::vector<std::string> verification_obligation_ids(std::span<const VerificationRecord> records) {
  std::vector<std::string> ids;
  ids.reserve(records.size());
  for (const VerificationRecord& record : records) ids.push_back(record.node_id);
  return ids;
}

// Pairs rather than a map, so two records for one node both appear, in record order.
std::expected<std::vector<std::pair<std::string, VerificationStatus>>, core::PortError>
verification_statuses_by_obligation(std::span<const VerificationRecord> records) {
  std::vector<std::pair<std::string, VerificationStatus>> pairs;
  pairs.reserve(records.size());
  for (const VerificationRecord& record : records) {
    auto status = parse_verification_status(record.status);
    if (!status) return std::unexpected(std::move(status.error()));
    pairs.emplace_back(record.node_id, *status);
  }
  return pairs;
}

std::vector<std::pair<std::string, json::Value>> committed_tool_argument_refs(std::vector<std::string> refs,
                                                                              const json::Object& committed) {
  std::vector<std::pair<std::string, json::Value>> pairs;
  for (std::string& ref : refs) {
    if (!ref.starts_with(kToolArgumentsPrefix)) continue;
    // The lookup has to come before the move, which may empty `ref`. A reference with the right
    // prefix but no committed output is left out without an error.
    if (const json::Value* output = committed.find(ref)) pairs.emplace_back(std::move(ref), *output);
  }
  return pairs;
}

std::vector<std::string> format_validation_issues(const reasoning::Diagnostics& diagnostics) {
  std::vector<std::string> texts;
  texts.reserve(diagnostics.size());
  for (const reasoning::BlueprintDiagnostic& diagnostic : diagnostics) {
    std::string text(reasoning::diagnostic_code_name(diagnostic.code));
    // The step is optional in the text: code "c", step "s1" and message "m" give "c@s1:m", and
    // without a step "c:m".
    if (diagnostic.step) {
      text += '@';
      text += *diagnostic.step;
    }
    text += ':';
    text += diagnostic.message;
    texts.push_back(std::move(text));
  }
  return texts;
}

std::vector<std::string> non_blank_texts(std::set<std::string> texts) {
  std::vector<std::string> kept;
  for (auto it = texts.begin(); it != texts.end();) {
    // Set elements are const, so the node is extracted to let its string be moved instead of
    // copied. The iterator steps on first, because extraction takes the element it pointed to out
    // of the set.
    auto node = texts.extract(it++);
    if (!core::is_blank(node.value())) kept.push_back(std::move(node.value()));
  }
  return kept;
}

}  // namespace pellrun::orchestrator
