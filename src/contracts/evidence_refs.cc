/*
 * Sorts reference texts into evidence kinds by prefix and gathers them from JSON values or plain
 * string lists. The two JSON collectors send each value through append_refs_of, which applies the
 * commit gate first and then keeps the strings that classify, as text and with repeats.
 * EvidenceRefCollector works on string lists instead, drops repeats and attaches the kind. Both
 * routes rely on classify_evidence_ref, so a new row in the scheme table changes them together.
 */
#include "contracts/evidence_refs.h"

#include <utility>

namespace pellrun::contracts {

namespace {

struct Scheme {
  std::string_view prefix;
  EvidenceRefV1Kind kind;
};

// No prefix here is a prefix of another, so the order does not matter.
constexpr Scheme kSchemes[] = {
    {"router://", EvidenceRefV1Kind::Derivation},
    {"router-prior://", EvidenceRefV1Kind::Derivation},
    {"derivation-sha256://", EvidenceRefV1Kind::Derivation},
    {"blueprint-binding://", EvidenceRefV1Kind::Derivation},
    {"graph-node://", EvidenceRefV1Kind::Derivation},
    {"verification://", EvidenceRefV1Kind::Derivation},
    {"embedded-tool-sha256:", EvidenceRefV1Kind::Tool},
    {"mcp:", EvidenceRefV1Kind::Tool},
    {"tool-transaction-sha256://", EvidenceRefV1Kind::Tool},
    {"verifier-audit:", EvidenceRefV1Kind::Verifier},
    {"artifact://", EvidenceRefV1Kind::Artifact},
};

// The shortest prefix ("mcp:") is 4 bytes; shorter texts never classify.
constexpr std::size_t kShortestReference = 4;

// Whether a value passes the committed-and-trusted gate.
bool passes_commit_gate(const json::Value& value) {
  // An absent or non-boolean flag lets the value through, false stops it, and true asks for more.
  // With the flag and "trusted" both true but no "typed_result", the answer is false; only the
  // presence of "typed_result" is tested, not its kind.
  const json::Value* committed = value.find("tool_transaction_committed");
  if (committed == nullptr || !committed->is_bool()) return true;
  if (!committed->as_bool()) return false;
  const json::Value* trusted = value.find("trusted");
  return trusted != nullptr && trusted->is_bool() && trusted->as_bool() && value.find("typed_result") != nullptr;
}

void append_refs_of(const json::Value& value, std::vector<std::string>& out) {
  if (!passes_commit_gate(value)) return;
  const json::Value* refs = value.find("evidence_refs");
  if (refs == nullptr || !refs->is_array()) return;
  for (const json::Value& item : refs->as_array()) {
    const std::string* text = item.if_string();
    // An unusable item is skipped without ending the loop: ["mcp:a", 7, "note"] appends only
    // "mcp:a".
    if (text != nullptr && classify_evidence_ref(*text)) out.push_back(*text);
  }
}

}  // namespace

std::optional<EvidenceRefV1Kind> classify_evidence_ref(std::string_view ref) noexcept {
  // Only an early exit, since starts_with refuses such texts too. A table row with a prefix under
  // 4 bytes would need kShortestReference lowered, or its shortest texts would never reach the
  // loop.
  if (ref.size() < kShortestReference) return std::nullopt;
  for (const Scheme& s : kSchemes) {
    if (ref.starts_with(s.prefix)) return s.kind;
  }
  return std::nullopt;
}

std::vector<std::string> collect_committed_tool_evidence_refs(std::span<const json::Value> values) {
  std::vector<std::string> out;
  for (const json::Value& v : values) append_refs_of(v, out);
  return out;
}

std::vector<std::string> collect_typed_evidence_refs(const json::Object& inputs) {
  std::vector<std::string> out;
  for (const json::Member& m : inputs) append_refs_of(m.value, out);
  return out;
}

void EvidenceRefCollector::add(std::span<const std::string> refs) {
  for (const std::string& text : refs) {
    // The set only answers whether a text was seen, across all add() calls since the last take();
    // the order comes from refs_. Texts of no kind are remembered too, so their repeats are not
    // classified again.
    if (!seen_.insert(text).second) continue;
    if (auto kind = classify_evidence_ref(text)) refs_.push_back(EvidenceRefV1{text, *kind, std::nullopt});
  }
}

std::vector<EvidenceRefV1> EvidenceRefCollector::take() {
  // Both members must be reset together: a text left in seen_ would be dropped from the next list.
  // std::exchange leaves refs_ definitely empty, which a plain move would not spell out.
  seen_.clear();
  return std::exchange(refs_, {});
}

std::vector<EvidenceRefV1> collect_unique_evidence_refs(std::span<const std::vector<std::string>> ref_lists) {
  EvidenceRefCollector collector;
  for (const auto& refs : ref_lists) collector.add(refs);
  return collector.take();
}

}  // namespace pellrun::contracts
