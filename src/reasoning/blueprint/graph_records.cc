/*
 * Supplies the pieces a blueprint graph is assembled from: node ids and slot names, node and edge
 * objects, error texts, the graph hash and two queries on step dependencies. Nodes and edges are
 * written with their members already in key order, and the hash relies on that order when it
 * serializes the graph. Edge numbering is the one state carried between calls, and the caller owns
 * it through a counter passed by reference.
 */
#include "reasoning/blueprint/graph_records.h"

#include <array>

#include "json/writer.h"

namespace pellrun::reasoning {
namespace {

// The standard 64-bit FNV prime and offset basis; changing either changes every hash made here.
constexpr std::uint64_t kFnvPrime = 0x100000001b3ULL;
constexpr std::uint64_t kFnvOffsetBasis = 0xcbf29ce484222325ULL;
// The four lanes of the graph hash: the FNV offset basis, then three odd
// constants with well-mixed bits so the lanes never coincide.
constexpr std::array<std::uint64_t, 4> kGraphHashOffsets{kFnvOffsetBasis, 0x9e3779b185ebca87ULL,
                                                         0x517cc1b727220a95ULL, 0x94d049bb133111ebULL};

// Joins the parts with colons: an empty prefix with "s1", "tool" and 2 gives "s1:tool:2". The 24
// spare bytes cover two colons and the at most 20 digits of a 64-bit number.
std::string three_part(std::string_view prefix, std::string_view a, std::string_view b, std::uint64_t n) {
  std::string out;
  out.reserve(prefix.size() + a.size() + b.size() + 24);
  out += prefix;
  out += a;
  out += ':';
  out += b;
  out += ':';
  json::write_u64(n, out);
  return out;
}

// Takes the vector by value so that each string can be moved into the array instead of copied.
json::Value string_array(std::vector<std::string> items) {
  json::Array a;
  a.reserve(items.size());
  for (auto& s : items) a.emplace_back(std::move(s));
  return json::Value(std::move(a));
}

// FNV-1a order: xor first, then multiply, wrapping modulo 2^64. The unsigned char matters, since a
// signed byte of 0x80 or above would be sign-extended and flip the high bits. Empty text returns
// the starting value.
std::uint64_t fnv1a_from(std::uint64_t h, std::string_view text) noexcept {
  for (unsigned char c : text) {
    h ^= c;
    h *= kFnvPrime;
  }
  return h;
}

void append_hex16(std::uint64_t h, std::string& out) {
  static constexpr char kHex[] = "0123456789abcdef";
  // Starts at the top four bits and pads with zeros, giving 16 digits for any value: 0x1f becomes
  // "000000000000001f". The shift has to be signed, or the loop condition would hold forever.
  for (int shift = 60; shift >= 0; shift -= 4) out += kHex[(h >> shift) & 0xf];
}

}  // namespace

BlueprintCompileError BlueprintCompileError::validation(Diagnostics diagnostics) {
  BlueprintCompileError e;
  e.kind = Kind::Validation;
  e.diagnostics = std::move(diagnostics);
  return e;
}

BlueprintCompileError BlueprintCompileError::invalid_field(std::string field) {
  BlueprintCompileError e;
  e.kind = Kind::InvalidField;
  e.field = std::move(field);
  return e;
}

// Gives the number of findings, not their texts; callers wanting details read the diagnostics
// member.
std::string BlueprintCompileError::display() const {
  if (kind == Kind::Validation) {
    std::string out = "blueprint validation failed with ";
    json::write_u64(diagnostics.size(), out);
    out += " diagnostic(s)";
    return out;
  }
  return "invalid blueprint field after validation: " + field;
}

// The payload is a field name for InvalidField and a capability name otherwise.
std::string ObligationLoweringError::display() const {
  if (kind == Kind::InvalidField) return "invalid blueprint field for verification obligations: " + payload;
  return "required proof capability is unavailable: " + payload;
}

std::string graph_node_id(std::string_view step_id, std::string_view kind, std::uint64_t index) {
  return three_part("", step_id, kind, index);
}

// The prefix brings its own colon, so "calc", "s1" and 0 give "tool_arguments:calc:s1:0".
std::string tool_arguments_slot(std::string_view capability, std::string_view step_id, std::uint64_t index) {
  return three_part("tool_arguments:", capability, step_id, index);
}

std::string tool_failure_slot(std::string_view capability, std::string_view step_id, std::uint64_t index) {
  return three_part("failure:", capability, step_id, index);
}

json::Value build_graph_node(std::string_view node_id, std::string_view source_step_id, std::string_view kind,
                             std::vector<std::string> input_refs, std::vector<std::string> output_slots,
                             std::string_view completion_condition, const json::Value& budget) {
  // The kind sets the attempt limit: 2 for "tool", 3 for "reason" and "verify", and 1 for any
  // other kind, such as "synthesize".
  const std::uint64_t attempts = kind == "tool" ? 2 : (kind == "reason" || kind == "verify") ? 3 : 1;
  // Members appended in key order (the object's own order), so no insertion
  // moves earlier members.
  json::Object node;
  node.reserve(14);  // room for the members the compiler adds
  // Each push relies on its key sorting after the one before, so a new member has to go in at its
  // alphabetical place, not at the end.
  node.push_back_sorted("budget", budget);
  node.push_back_sorted("completion_condition", json::Value(completion_condition));
  node.push_back_sorted("disclosure_level", json::Value("public"));
  node.push_back_sorted("failure_policy", json::Value(json::Object{{"action", json::Value("abort")}}));
  node.push_back_sorted("input_refs", string_array(std::move(input_refs)));
  node.push_back_sorted("kind", json::Value(kind));
  node.push_back_sorted("node_id", json::Value(node_id));
  node.push_back_sorted("output_slots", string_array(std::move(output_slots)));
  node.push_back_sorted("retry_policy", json::Value(json::Object{{"max_attempts", json::Value(attempts)}}));
  node.push_back_sorted("source_step_id", json::Value(source_step_id));
  return json::Value(std::move(node));
}

// Raises the counter before using it, so a counter starting at 0 yields "edge-1" first. Edges of
// one graph must share one counter, or their ids would repeat.
void push_graph_edge(json::Array& edges, std::uint64_t& counter, std::string_view from, std::string_view to,
                     std::string_view on_status) {
  ++counter;
  std::string id = "edge-";
  json::write_u64(counter, id);
  json::Object edge;
  edge.reserve(6);
  edge.push_back_sorted("condition", json::Value("upstream completed"));
  edge.push_back_sorted("edge_id", json::Value(std::move(id)));
  edge.push_back_sorted("from", json::Value(from));
  edge.push_back_sorted("on_status", json::Value(on_status));
  edge.push_back_sorted("priority", json::Value(0));
  edge.push_back_sorted("to", json::Value(to));
  edges.emplace_back(std::move(edge));
}

void push_success_edge(json::Array& edges, std::uint64_t& counter, std::string_view from, std::string_view to) {
  push_graph_edge(edges, counter, from, to, "success");
}

// The returned view points into the object's own string, so it is valid only while that object
// lives unchanged. Missing, mistyped and empty members give the same error, which carries the
// member name.
std::expected<std::string_view, BlueprintCompileError> json_nonempty_str_field(const json::Object& object,
                                                                                std::string_view name) {
  const json::Value* v = object.find(name);
  if (v == nullptr || !v->is_string() || v->as_string().empty()) {
    return std::unexpected(BlueprintCompileError::invalid_field(std::string(name)));
  }
  return std::string_view(v->as_string());
}

std::string canonical_json_text(const json::Value& value) { return json::to_compact_string(value); }

std::uint64_t fnv1a64(std::string_view text) noexcept { return fnv1a_from(kFnvOffsetBasis, text); }

// Returns 16 digits per offset, in the order of the offsets. Six offsets give 96 digits: the first
// four lanes run interleaved and the last two go through the single-lane loop, with the same
// result as hashing each alone.
std::string fnv1a_lanes_hex(std::string_view text, std::span<const std::uint64_t> offsets) {
  std::string out;
  out.reserve(offsets.size() * 16);
  std::size_t lane = 0;
  // Four lanes at a time in one pass: the lanes are independent multiply
  // chains, so interleaving them lets the multiplies overlap.
  for (; lane + 4 <= offsets.size(); lane += 4) {
    std::uint64_t h0 = offsets[lane], h1 = offsets[lane + 1], h2 = offsets[lane + 2], h3 = offsets[lane + 3];
    for (unsigned char c : text) {
      h0 = (h0 ^ c) * kFnvPrime;
      h1 = (h1 ^ c) * kFnvPrime;
      h2 = (h2 ^ c) * kFnvPrime;
      h3 = (h3 ^ c) * kFnvPrime;
    }
    for (std::uint64_t h : {h0, h1, h2, h3}) append_hex16(h, out);
  }
  for (; lane < offsets.size(); ++lane) append_hex16(fnv1a_from(offsets[lane], text), out);
  return out;
}

// The stored hash value does not enter the result, so a graph hashes the same before and after its
// hash is filled in. Four lanes give 64 hex digits.
std::string graph_hash(const json::Value& graph) {
  if (!graph.is_object()) return fnv1a_lanes_hex(canonical_json_text(graph), kGraphHashOffsets);
  // Write the document with an empty hash member without copying it: the
  // members are emitted in key order, the hash member in its place.
  const json::Object& object = graph.as_object();
  std::string text;
  text.reserve(4096);
  text += '{';
  bool first = true;
  bool hash_written = false;
  auto write_empty_hash = [&] {
    if (!first) text += ',';
    first = false;
    text += "\"graph_hash\":\"\"";
    hash_written = true;
  };
  for (const auto& member : object) {
    // Finds the hash member's sorted place. With keys "edges" and "nodes" the empty hash goes in
    // before "nodes"; if "graph_hash" is present, its old value is skipped in favour of the empty
    // one.
    if (!hash_written && member.key >= std::string_view("graph_hash")) {
      write_empty_hash();
      if (member.key == "graph_hash") continue;
    }
    if (!first) text += ',';
    first = false;
    json::write_string(member.key, text);
    text += ':';
    json::write_compact(member.value, text);
  }
  // Reached without a hash when every key sorts before "graph_hash", or when the object is empty.
  if (!hash_written) write_empty_hash();
  text += '}';
  return fnv1a_lanes_hex(text, kGraphHashOffsets);
}

// The views point at the map's keys, so the map must outlive the result.
std::vector<std::string_view> root_step_ids(const StepDependencyMap& steps) {
  std::vector<std::string_view> out;
  for (const auto& [id, deps] : steps) {
    if (deps.empty()) out.push_back(id);
  }
  return out;
}

// Keeps repeats, one for each link, and drops names not in ids. The views refer to strings inside
// steps, not to those in ids.
std::vector<std::string_view> known_dependency_ids(const StepDependencyMap& steps, const StepIdSet& ids) {
  std::vector<std::string_view> out;
  for (const auto& [id, deps] : steps) {
    for (const auto& dep : deps) {
      if (ids.contains(dep)) out.push_back(dep);
    }
  }
  return out;
}

}  // namespace pellrun::reasoning
