/*
 * Checks a blueprint JSON value against a fixed shape and gathers findings as it goes.
 * Document-wide checks come first, then one loop over the steps fills two structures: the set of
 * declared step ids and the map from step id to dependency list. The closing checks for dangling
 * links, roots, terminal steps and cycles read those structures, so they have to follow the loop.
 * Findings are appended in the order the checks run, so moving a check changes the order callers
 * see. An empty list at the end means success.
 */
#include "reasoning/blueprint/blueprint_validator.h"

#include <array>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/text.h"

namespace pellrun::reasoning {
namespace {

using Code = BlueprintDiagnosticCode;

// Closed set: a document member not listed here is reported as UnknownField, so a new member has
// to be added here as well as checked below.
constexpr std::array<std::string_view, 12> kDocumentMembers{
    "schema_version", "blueprint_id", "problem_ref", "revision", "math_signature", "normalized_goal",
    "assumptions", "strategy", "steps", "verification_obligations", "budgets", "applied_patch_fingerprints",
};
constexpr std::array<std::string_view, 8> kStepMembers{
    "step_id", "goal", "depends_on", "method", "expected_artifact", "tool_intents", "completion_condition",
    "fallback",
};
// Both "args" and "arguments" are accepted names, but check_tool_intent rejects an intent that
// carries the two together.
constexpr std::array<std::string_view, 9> kToolIntentMembers{
    "capability", "reason", "input_refs", "required", "parallel_group", "args", "arguments",
    "json_materialization", "branch_predicate",
};
// Compared byte for byte, unlike the answer-like names, so "Token" does not match "token".
constexpr std::array<std::string_view, 8> kHiddenReasoningKeys{
    "token", "secret", "raw_cot", "api_key", "hidden_cot", "raw_hidden_cot", "private_raw_cot",
    "chain_of_thought",
};
// Entries must be lower case because is_answer_like_key lowers the name before comparing. An entry
// longer than 15 bytes that does not end in "_answer" would not match unless the length limit and
// buffer there grow too.
constexpr std::array<std::string_view, 7> kAnswerLikeKeys{
    "answer", "candidate", "final_answer", "ground_truth", "known_answer", "expected_answer", "official_answer",
};

template <std::size_t N>
bool is_one_of(std::string_view name, const std::array<std::string_view, N>& names) noexcept {
  for (auto n : names) {
    if (n == name) return true;
  }
  return false;
}

// Takes the step id by reference and copies it into the finding, so the finding outlives the loop
// variable that held the id. An empty optional marks a finding about the whole document.
void add(Diagnostics& out, Code code, const std::optional<std::string>& step, std::string message) {
  out.push_back(BlueprintDiagnostic{code, step, std::move(message)});
}

// Walks every object of the value (iteratively) and returns true at the first
// member name for which `hit` is true.
template <class Hit>
bool scan_member_names(const json::Value& root, Hit hit) {
  // Holds pointers into the caller's value, so nothing is copied and nesting depth costs heap
  // space rather than call stack.
  std::vector<const json::Value*> stack{&root};
  while (!stack.empty()) {
    const json::Value* v = stack.back();
    stack.pop_back();
    if (const auto* o = v->if_object()) {
      // All names of an object are tested before any child is queued, so a match at this level
      // ends the scan without visiting deeper values.
      for (const auto& m : *o) {
        if (hit(m.key)) return true;
      }
      for (const auto& m : *o) {
        // Scalars have no member names, so leaving them out keeps the stack small without changing
        // the result.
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

bool is_nonempty_string(const json::Value* v) { return v != nullptr && v->is_string() && !v->as_string().empty(); }

// Checks one tool intent and keeps going after each finding, so a single intent can add several. A
// non-object is the exception, since it has no members to look up. The set of available names is
// built once by the caller and shared by all intents.
void check_tool_intent(const json::Value& intent, const std::optional<std::string>& step,
                       const std::unordered_set<std::string_view>& available, Diagnostics& out) {
  const auto* object = intent.if_object();
  if (object == nullptr) {
    add(out, Code::InvalidShape, step, "tool_intents entries must be objects");
    return;
  }
  for (const auto& m : *object) {
    if (!is_one_of(m.key, kToolIntentMembers)) {
      add(out, Code::UnknownField, step, "unknown SolutionBlueprintV1 tool_intent field " + m.key);
    }
  }
  require_nonempty_string(*object, "reason", step, out);
  require_nonempty_string(*object, "parallel_group", step, out);

  const json::Value* refs = object->find("input_refs");
  // An empty array passes; a missing member, another type or one bad entry fails. The flag folds
  // these cases into one finding, however many entries are bad.
  bool refs_ok = refs != nullptr && refs->is_array();
  if (refs_ok) {
    for (const auto& r : refs->as_array()) {
      if (!r.is_string() || r.as_string().empty()) {
        refs_ok = false;
        break;
      }
    }
  }
  if (!refs_ok) add(out, Code::InvalidShape, step, "tool_intent input_refs must be an array of non-empty strings");

  const json::Value* required = object->find("required");
  if (required == nullptr || !required->is_bool()) {
    add(out, Code::InvalidShape, step, "tool_intent required must be a boolean");
  }
  const json::Value* args = object->find("args");
  const json::Value* arguments = object->find("arguments");
  if (args != nullptr && arguments != nullptr) {
    add(out, Code::InvalidShape, step, "tool_intent must not contain both args and arguments");
  }
  // With both members present "args" is the one whose type is checked, and with neither present
  // nothing is reported, so arguments are optional.
  const json::Value* declared = args != nullptr ? args : arguments;
  if (declared != nullptr && !declared->is_object()) {
    add(out, Code::InvalidShape, step, "tool_intent args/arguments must be an object");
  }
  const json::Value* materialization = object->find("json_materialization");
  if (materialization != nullptr && !materialization->is_bool()) {
    add(out, Code::InvalidShape, step, "tool_intent json_materialization must be a boolean");
  }
  const json::Value* predicate = object->find("branch_predicate");
  if (predicate != nullptr && !predicate->is_string()) {
    add(out, Code::InvalidShape, step, "tool_intent branch_predicate must be a string");
  }
  const json::Value* capability = object->find("capability");
  // The emptiness test has to come first: it also rules out null and non-strings, which makes the
  // as_string calls in the next branch valid. A name therefore gets either a shape finding or an
  // unavailable finding, not both.
  if (!is_nonempty_string(capability)) {
    add(out, Code::InvalidShape, step, "tool_intents entries require a non-empty capability");
  } else if (!available.contains(capability->as_string())) {
    add(out, Code::UnknownCapability, step, "tool capability " + capability->as_string() + " is unavailable");
  }
}

// Zero counts as a published limit here; the wall time limit has its own stricter test.
bool is_published_count(const json::Value* v) { return v != nullptr && v->is_u64(); }

}  // namespace

void require_nonempty_string(const json::Object& object, std::string_view name,
                             const std::optional<std::string>& step, Diagnostics& diagnostics) {
  if (!is_nonempty_string(object.find(name))) {
    add(diagnostics, Code::InvalidShape, step, std::string(name) + " must be a non-empty string");
  }
}

bool scan_hidden_reasoning_keys(const json::Value& value) {
  return scan_member_names(value, [](std::string_view k) { return is_one_of(k, kHiddenReasoningKeys); });
}

// Tests the suffix first, then the exact list. "My_Answer" ends in "_Answer", which lowers to
// "_answer", so it matches. "answers" fails both tests: its last 7 bytes start with "a" instead of
// "_", and the list has no such entry.
bool is_answer_like_key(std::string_view name) noexcept {
  // The longest listed name has 15 bytes; longer names can only match the
  // "_answer" suffix rule, which needs only the last 7 bytes lower-cased.
  constexpr std::string_view kSuffix = "_answer";
  // Without this guard the index name.size() - kSuffix.size() would wrap around for names shorter
  // than 7 bytes.
  if (name.size() >= kSuffix.size()) {
    bool suffix = true;
    for (std::size_t i = 0; i < kSuffix.size(); ++i) {
      if (core::ascii_lower(name[name.size() - kSuffix.size() + i]) != kSuffix[i]) {
        suffix = false;
        break;
      }
    }
    if (suffix) return true;
  }
  // Keeps the copy below inside buf, which has room for 16 bytes.
  if (name.size() > 15) return false;
  char buf[16];
  for (std::size_t i = 0; i < name.size(); ++i) buf[i] = core::ascii_lower(name[i]);
  return is_one_of(std::string_view(buf, name.size()), kAnswerLikeKeys);
}

bool scan_answer_like_keys(const json::Value& value) { return scan_member_names(value, is_answer_like_key); }

// One usable limit is enough, and the other members are not examined for type. {"max_tokens": 0}
// passes because a count may be zero, while {"max_wall_time_ms": 0} alone fails because wall time
// has to be above zero.
bool validate_blueprint_budgets(const json::Object& budgets) {
  for (std::string_view name : {"max_tokens", "max_tool_calls", "max_nodes", "max_cost_micro_usd"}) {
    if (is_published_count(budgets.find(name))) return true;
  }
  const json::Value* wall = budgets.find("max_wall_time_ms");
  return wall != nullptr && wall->is_u64() && wall->as_u64() > 0;
}

// For a with no dependencies and b depending on a, the root is a, the named set is {a}, and two
// declared steps against one named step leaves b as terminal. If a and b depend on each other, no
// list is empty and the first test already fails.
bool has_root_and_terminal_step(const StepDependencyMap& graph, const StepIdSet& declared) {
  if (root_step_ids(graph).empty()) return false;
  // A set, because several steps may name the same dependency and repeats would spoil the size
  // comparison.
  StepIdSet named;
  for (std::string_view id : known_dependency_ids(graph, declared)) named.emplace(id);
  // `named` only holds declared ids, so a larger declared set has a step that
  // nothing depends on.
  return declared.size() > named.size();
}

bool has_dependency_cycle(const StepDependencyMap& graph) {
  // Three-colour depth-first search with an explicit stack: a link back to a
  // step on the current path is a cycle.
  enum class Mark : std::uint8_t { Unseen, OnPath, Done };
  // Keys are views into the graph's own step ids, so the graph must stay unchanged while the
  // search runs.
  std::map<std::string_view, Mark, std::less<>> marks;
  for (const auto& [id, deps] : graph) marks.emplace(id, Mark::Unseen);
  struct Frame {
    StepDependencyMap::const_iterator step;
    // Index of the next dependency to follow, so that a step resumes where it left off once a
    // child has been finished.
    std::size_t next = 0;
  };
  std::vector<Frame> stack;
  // Every step is tried as a start because the links may fall into separate groups. For a
  // depending on b and b on a, the search marks a, then b, then meets a still OnPath and returns
  // true; a step that names itself is caught the same way.
  for (auto start = graph.begin(); start != graph.end(); ++start) {
    if (marks[start->first] != Mark::Unseen) continue;
    marks[start->first] = Mark::OnPath;
    stack.push_back(Frame{start});
    while (!stack.empty()) {
      Frame& top = stack.back();
      const auto& deps = top.step->second;
      // Once its whole list has been followed without finding a cycle, a step is Done and later
      // links to it are skipped, so each step is expanded once.
      if (top.next == deps.size()) {
        marks[top.step->first] = Mark::Done;
        stack.pop_back();
        continue;
      }
      // The index moves on before the child is pushed, because push_back may reallocate the vector
      // and leave the reference top dangling. Nothing may use top after that push.
      const std::string& dep = deps[top.next++];
      auto child = graph.find(dep);
      if (child == graph.end()) continue;  // not registered: reported elsewhere
      Mark& mark = marks[child->first];
      if (mark == Mark::OnPath) return true;
      if (mark == Mark::Done) continue;
      mark = Mark::OnPath;
      stack.push_back(Frame{child});
    }
  }
  return false;
}

std::expected<void, Diagnostics> validate_solution_blueprint(const json::Value& blueprint,
                                                             std::span<const std::string> available_capabilities) {
  Diagnostics out;
  const std::optional<std::string> none;

  // Phase 1: the whole value.
  if (scan_hidden_reasoning_keys(blueprint)) {
    add(out, Code::PrivacyViolation, none, "inspectable blueprints must not contain hidden chain-of-thought fields");
  }
  // Independent of the scan above: a value holding both kinds of name gets two findings, with the
  // privacy one first.
  if (scan_answer_like_keys(blueprint)) {
    add(out, Code::InvalidShape, none, "public plans and tool arguments must not smuggle answer-like fields");
  }
  const auto* doc = blueprint.if_object();
  if (doc == nullptr) {
    return std::unexpected(Diagnostics{{Code::InvalidShape, none, "SolutionBlueprintV1 must be a JSON object"}});
  }

  // Phase 2: document members.
  for (const auto& m : *doc) {
    if (!is_one_of(m.key, kDocumentMembers)) {
      add(out, Code::UnknownField, none, "unknown SolutionBlueprintV1 field " + m.key);
    }
  }
  // A missing, empty or non-string version gets two findings, one from this call and one from the
  // equality test below. A wrong but non-empty string such as "v2" gets the second alone.
  require_nonempty_string(*doc, "schema_version", none, out);
  const json::Value* schema = doc->find("schema_version");
  if (schema == nullptr || !schema->is_string() || schema->as_string() != "v1") {
    add(out, Code::InvalidShape, none, "schema_version must equal v1");
  }
  for (std::string_view name : {"blueprint_id", "problem_ref", "normalized_goal", "strategy"}) {
    require_nonempty_string(*doc, name, none, out);
  }
  const json::Value* revision = doc->find("revision");
  if (revision == nullptr || !revision->is_u64()) {
    add(out, Code::InvalidShape, none, "revision must be a non-negative integer");
  }
  const json::Value* signature = doc->find("math_signature");
  if (signature == nullptr || !signature->is_object()) {
    add(out, Code::InvalidShape, none, "math_signature must be an object");
  }
  const json::Value* budgets = doc->find("budgets");
  if (budgets != nullptr && budgets->is_object()) {
    if (!validate_blueprint_budgets(budgets->as_object())) {
      add(out, Code::InvalidBudget, none, "budgets must contain a non-negative published limit");
    }
  } else {
    add(out, Code::InvalidBudget, none, "budgets must be an object with at least one published budget limit");
  }
  const json::Value* assumptions = doc->find("assumptions");
  if (assumptions == nullptr || !assumptions->is_array()) {
    add(out, Code::InvalidShape, none, "assumptions must be an array");
  }
  const json::Value* steps = doc->find("steps");
  // The later phases need an array to walk, so this ends the pass with the findings gathered so
  // far.
  if (steps == nullptr || !steps->is_array()) {
    add(out, Code::InvalidShape, none, "steps must be a non-empty array");
    return std::unexpected(std::move(out));
  }
  // The pass continues from here. With no steps the graph has no root either, so phase 4 adds its
  // own NoTerminalPath finding.
  if (steps->as_array().empty()) {
    add(out, Code::NoTerminalPath, none, "a blueprint requires at least one step");
  }

  // Phase 3: each step.
  std::unordered_set<std::string_view> available(available_capabilities.begin(), available_capabilities.end());
  StepIdSet declared;
  StepDependencyMap graph;
  for (const auto& entry : steps->as_array()) {
    const auto* step = entry.if_object();
    if (step == nullptr) {
      add(out, Code::InvalidShape, none, "every step must be an object");
      continue;
    }
    // Stays empty when step_id is unusable, so unknown fields of such a step are still reported,
    // just without an id.
    std::optional<std::string> id;
    if (const json::Value* sid = step->find("step_id"); is_nonempty_string(sid)) id = sid->as_string();
    for (const auto& m : *step) {
      if (!is_one_of(m.key, kStepMembers)) {
        add(out, Code::UnknownField, id, "unknown SolutionBlueprintV1 step field " + m.key);
      }
    }
    // Without an id the step can be neither declared nor linked, so its remaining members are not
    // checked.
    if (!id) {
      add(out, Code::InvalidShape, none, "step_id must be a non-empty string");
      continue;
    }
    // A repeated id is reported but its step is still checked in full.
    if (!declared.insert(*id).second) {
      add(out, Code::DuplicateStepId, id, "step_id " + *id + " is duplicated");
    }
    for (std::string_view name : {"goal", "method", "expected_artifact", "completion_condition", "fallback"}) {
      require_nonempty_string(*step, name, id, out);
    }
    const json::Value* depends = step->find("depends_on");
    // The step is already declared at this point but does not enter the graph. Links to it
    // therefore do not count as dangling, and its tool intents are not looked at.
    if (depends == nullptr || !depends->is_array()) {
      add(out, Code::InvalidShape, id, "depends_on must be an array");
      continue;
    }
    // Malformed entries are reported and left out, so the graph holds only non-empty strings.
    std::vector<std::string> valid;
    for (const auto& d : depends->as_array()) {
      if (d.is_string() && !d.as_string().empty()) {
        valid.push_back(d.as_string());
      } else {
        add(out, Code::InvalidShape, id, "depends_on entries must be non-empty strings");
      }
    }
    // For a repeated id the later dependency list replaces the earlier one, so the graph has one
    // entry per id.
    graph.insert_or_assign(*id, std::move(valid));
    const json::Value* intents = step->find("tool_intents");
    if (intents == nullptr || !intents->is_array()) {
      add(out, Code::InvalidShape, id, "tool_intents must be an array");
    } else {
      for (const auto& intent : intents->as_array()) check_tool_intent(intent, id, available, out);
    }
  }

  // Phase 4: the whole plan.
  const json::Value* obligations = doc->find("verification_obligations");
  if (obligations == nullptr || !obligations->is_array() || obligations->as_array().empty()) {
    add(out, Code::MissingVerificationObligation, none, "blueprint must declare at least one verification obligation");
  }
  // Must wait until all steps are declared, since a step may depend on one that comes later in the
  // array.
  for (const auto& [id, deps] : graph) {
    for (const auto& dep : deps) {
      if (!declared.contains(dep)) {
        add(out, Code::DanglingDependency, id, "dependency " + dep + " is not a declared step");
      }
    }
  }
  if (!has_root_and_terminal_step(graph, declared)) {
    add(out, Code::NoTerminalPath, none, "no terminal step is reachable from a root step");
  }
  // Links to undeclared steps are ignored by the search, so a dangling dependency does not also
  // show up as a cycle.
  if (has_dependency_cycle(graph)) {
    add(out, Code::DependencyCycle, none, "step dependencies must form an acyclic graph");
  }
  if (!out.empty()) return std::unexpected(std::move(out));
  return {};
}

std::expected<MathDomain, Diagnostics> validate_blueprint_signature(
    const json::Value& blueprint, std::span<const std::string> available_capabilities) {
  // The signature is parsed only after the whole blueprint has passed, so callers get either the
  // validation findings or the signature's own, not a mix.
  if (auto valid = validate_solution_blueprint(blueprint, available_capabilities); !valid) {
    return std::unexpected(std::move(valid.error()));
  }
  // Validation guarantees an object with an object "math_signature".
  return parse_exact_math_signature(*blueprint.find("math_signature"));
}

}  // namespace pellrun::reasoning
