/*
 * Turns the proof parts of a blueprint's verification obligations into tool intents on the steps
 * they belong to. A first pass checks each proof and builds its document without touching the
 * blueprint, so a fault found there leaves the blueprint as it was; a second pass finds the owning
 * steps and appends the intents. Proofs are checked from relation to term to scalar, with the
 * fragment setting the number rules and the declared variables limiting the names. Separately,
 * step_dependency_depth measures how long a step's dependency chain is, using a memo that the
 * caller owns and can pass to later calls.
 */
#include "reasoning/ir/obligations.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "core/text.h"

namespace pellrun::reasoning {
namespace {

using Error = ObligationLoweringError;

constexpr std::size_t kMaxVariables = 32;
constexpr std::size_t kMaxVariableNameBytes = 32;
constexpr std::size_t kMaxPremises = 64;
constexpr std::size_t kMaxCoefficients = 32;
constexpr std::size_t kMaxCoveredSteps = 64;
// Fits a signed 64-bit integer, which check_scalar relies on when it casts the divisor.
constexpr std::uint64_t kMaxDivisor = 1'000'000'000;
constexpr std::string_view kProofReason = "prove a runtime-lowered typed public proof obligation";
constexpr std::string_view kDefaultSummary = "typed proof obligation lowered from public blueprint";

// QfLia needs "int" variables and whole-number scalars, QfLra needs "real" variables, and
// FiniteEnumeration takes any string as a sort and does not ask for whole numbers.
enum class Fragment : std::uint8_t { FiniteEnumeration, QfLia, QfLra };

// Names the member at fault and copies the name. Faults deep inside a relation are reported under
// the outer member: a bad coefficient in the claim gives "claim".
std::unexpected<Error> fail(std::string_view field) {
  return std::unexpected(Error{Error::Kind::InvalidField, std::string(field)});
}

bool is_nonempty_string(const json::Value* v) { return v != nullptr && v->is_string() && !v->as_string().empty(); }

bool valid_variable_name(std::string_view name) {
  // The empty test must come before name[0] is read. The first character must be a letter, so "_x"
  // and "1x" are refused.
  if (name.empty() || name.size() > kMaxVariableNameBytes || !core::is_ascii_letter(name[0])) return false;
  return std::all_of(name.begin(), name.end(), core::is_word_char);
}

// A signed 64-bit value: a JSON integer, or a decimal text with an optional sign.
bool read_quotient_value(const json::Value& v, std::int64_t& out) {
  if (v.is_u64()) {
    // A larger value would not survive the cast: 9223372036854775808 is one above the signed
    // maximum and is refused.
    if (v.as_u64() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return false;
    out = static_cast<std::int64_t>(v.as_u64());
    return true;
  }
  if (v.is_i64()) {
    out = v.as_i64();
    return true;
  }
  if (!v.is_string()) return false;
  std::string_view text = v.as_string();
  // std::from_chars does not accept a leading plus sign, so it is removed first; "+7" then reads
  // as 7.
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  const bool negative = !text.empty() && text[0] == '-';
  std::string_view digits = negative ? text.substr(1) : text;
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), core::is_ascii_digit)) return false;
  // With the plus removed, "+-1" has become "-1" and would parse, so the original text is looked
  // at again. "++1" has already failed the digit test.
  if (!v.as_string().empty() && v.as_string()[0] == '+' && negative) return false;  // "+-1"
  // The text is now known to be digits with an optional minus, so only a value out of range can
  // still fail here. The smallest signed value, -9223372036854775808, is accepted.
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size();
}

// Accepts a plain number or an object with "value" and "divisor". A null pointer counts as a
// failure, so callers can pass the result of find() directly.
bool check_scalar(const json::Value* v, Fragment fragment) {
  if (v == nullptr) return false;
  if (v->is_number()) {
    if (fragment != Fragment::QfLia) return true;
    if (v->is_integer()) return true;
    const double d = v->as_double();
    // Under QfLia a number written as 2.0 passes and 2.5 does not.
    return d == std::trunc(d);
  }
  const auto* q = v->if_object();
  if (q == nullptr) return false;
  const json::Value* divisor = q->find("divisor");
  const json::Value* value = q->find("value");
  // Refusing a divisor below 1 keeps the remainder further down defined, as neither zero nor -1
  // can reach it.
  if (divisor == nullptr || !divisor->is_u64() || divisor->as_u64() < 1 || divisor->as_u64() > kMaxDivisor) {
    return false;
  }
  std::int64_t n = 0;
  if (value == nullptr || !read_quotient_value(*value, n)) return false;
  if (fragment == Fragment::QfLia) {
    const auto d = static_cast<std::int64_t>(divisor->as_u64());
    // The quotient must come out whole. Value 6 with divisor 3 leaves 0 and passes; value -7 with
    // divisor 3 leaves -1, which becomes 2, and is refused.
    std::int64_t r = n % d;
    if (r < 0) r += d;
    return r == 0;
  }
  return true;
}

// A term is a constant plus a list of named coefficients: 3x + 1 has constant 1 and one entry with
// name "x" and coefficient 3. The constant must be present even when it is zero, while the list
// may be empty.
bool check_term(const json::Value* v, const std::set<std::string, std::less<>>& variables, Fragment fragment) {
  const auto* term = v != nullptr ? v->if_object() : nullptr;
  if (term == nullptr) return false;
  if (!check_scalar(term->find("constant"), fragment)) return false;
  const json::Value* coefficients = term->find("coefficients");
  if (coefficients == nullptr || !coefficients->is_array() || coefficients->as_array().size() > kMaxCoefficients) {
    return false;
  }
  // Holds views of the strings inside v, which outlives this set. A variable listed twice is
  // refused, not summed.
  std::set<std::string_view> seen;
  for (const auto& c : coefficients->as_array()) {
    const auto* entry = c.if_object();
    if (entry == nullptr) return false;
    const json::Value* name = entry->find("name");
    if (name == nullptr || !name->is_string() || !variables.contains(name->as_string())) return false;
    if (!seen.insert(name->as_string()).second) return false;
    if (!check_scalar(entry->find("coefficient"), fragment)) return false;
  }
  return true;
}

bool check_relation(const json::Value* v, const std::set<std::string, std::less<>>& variables, Fragment fragment) {
  const auto* relation = v != nullptr ? v->if_object() : nullptr;
  if (relation == nullptr) return false;
  const json::Value* op = relation->find("relation");
  if (op == nullptr || !op->is_string()) return false;
  const std::string& o = op->as_string();
  // The six words must match exactly; a symbol such as "<=" is refused.
  if (o != "eq" && o != "ne" && o != "lt" && o != "le" && o != "gt" && o != "ge") return false;
  return check_term(relation->find("lhs"), variables, fragment) && check_term(relation->find("rhs"), variables, fragment);
}

// The order of the checks matters: the fragment decides which sorts and scalars are allowed, and
// the variables must be collected before premises and claim can look names up. Success also
// guarantees that "fragment", "variables" and "claim" are present, which the document building in
// lower_proof_obligations depends on.
std::expected<void, Error> validate_proof(const json::Object& proof) {
  const json::Value* fragment_v = proof.find("fragment");
  if (fragment_v == nullptr || !fragment_v->is_string()) return fail("fragment");
  Fragment fragment;
  const std::string& f = fragment_v->as_string();
  if (f == "finite_enumeration") {
    fragment = Fragment::FiniteEnumeration;
  } else if (f == "qf_lia") {
    fragment = Fragment::QfLia;
  } else if (f == "qf_lra") {
    fragment = Fragment::QfLra;
  } else {
    return fail("fragment");
  }
  // May be absent, in which case the lowering writes the same single accepted value.
  if (const json::Value* target = proof.find("assurance_target")) {
    if (!target->is_string() || target->as_string() != "A3_solver_unsat") return fail("assurance_target");
  }
  const json::Value* variables_v = proof.find("variables");
  if (variables_v == nullptr || !variables_v->is_array() || variables_v->as_array().empty() ||
      variables_v->as_array().size() > kMaxVariables) {
    return fail("variables");
  }
  std::set<std::string, std::less<>> variables;
  for (const auto& var : variables_v->as_array()) {
    const auto* object = var.if_object();
    if (object == nullptr) return fail("variables");
    const json::Value* name = object->find("name");
    // A name goes into the set only after its own checks, so finding it there already means a
    // duplicate.
    if (name == nullptr || !name->is_string() || !valid_variable_name(name->as_string()) ||
        variables.contains(name->as_string())) {
      return fail("variables.name");
    }
    const json::Value* sort = object->find("sort");
    if (sort == nullptr || !sort->is_string() || (fragment == Fragment::QfLia && sort->as_string() != "int") ||
        (fragment == Fragment::QfLra && sort->as_string() != "real")) {
      return fail("variables.sort");
    }
    variables.insert(name->as_string());
  }
  if (const json::Value* premises = proof.find("premises"); premises != nullptr && premises->is_array()) {
    if (premises->as_array().size() > kMaxPremises) return fail("premises");
    for (const auto& p : premises->as_array()) {
      if (!check_relation(&p, variables, fragment)) return fail("premises");
    }
  }
  // An absent claim arrives as a null pointer and fails, which makes the claim mandatory.
  if (!check_relation(proof.find("claim"), variables, fragment)) return fail("claim");
  if (const json::Value* covered = proof.find("covered_step_ids")) {
    if (!covered->is_array() || covered->as_array().size() > kMaxCoveredSteps) return fail("covered_step_ids");
    for (const auto& id : covered->as_array()) {
      if (!is_nonempty_string(&id)) return fail("covered_step_ids");
    }
  }
  return {};
}

// Result of the first pass for one proof. It owns its strings and document, so it stays valid
// while the second pass changes the blueprint.
struct LoweredObligation {
  std::string source_step_id;
  std::string obligation_id;
  bool required = true;
  json::Value document;
};

}  // namespace

// Returns success without a change when there is no obligation, no proof member or no proof
// capability on offer. The run, trace, blueprint and step checks come before those exits, so they
// can fail even when there is nothing to lower.
std::expected<void, ObligationLoweringError> lower_proof_obligations(json::Value& blueprint, std::string_view run_id,
                                                                     std::string_view trace_id,
                                                                     std::span<const std::string> capability_names) {
  if (core::is_blank(run_id)) return fail("run_id");
  if (core::is_blank(trace_id)) return fail("trace_id");
  json::Object* doc = blueprint.if_object();
  // A blueprint that is not an object leaves this pointer null and is reported as a "blueprint_id"
  // fault, so doc can be used without a test from there on.
  const json::Value* blueprint_id = doc != nullptr ? doc->find("blueprint_id") : nullptr;
  if (!is_nonempty_string(blueprint_id)) return fail("blueprint_id");
  const json::Value* steps = doc->find("steps");
  if (steps == nullptr || !steps->is_array()) return fail("steps");
  std::set<std::string, std::less<>> step_ids;
  for (const auto& step : steps->as_array()) {
    const json::Value* id = step.is_object() ? step.find("step_id") : nullptr;
    if (!is_nonempty_string(id)) return fail("step_id");
    step_ids.insert(id->as_string());
  }
  const json::Value* obligations = doc->find("verification_obligations");
  if (obligations == nullptr || !obligations->is_array()) return fail("verification_obligations");
  const json::Array& entries = obligations->as_array();
  if (entries.empty()) return {};
  const bool any_proof = std::any_of(entries.begin(), entries.end(),
                                     [](const json::Value& e) { return e.is_object() && e.find("proof") != nullptr; });
  if (!any_proof) return {};
  // Stands before the entry loop, so proofs are not validated when the capability is not offered.
  if (std::find(capability_names.begin(), capability_names.end(), kProofCapability) == capability_names.end()) {
    return {};
  }

  std::vector<LoweredObligation> lowered;
  for (const auto& entry_v : entries) {
    const json::Object* entry = entry_v.if_object();
    if (entry == nullptr) return fail("verification_obligations");
    const json::Value* proof_v = entry->find("proof");
    // An entry without a proof object is passed over and is not an error.
    if (proof_v == nullptr || !proof_v->is_object()) continue;
    const json::Object& proof = proof_v->as_object();
    const json::Value* obligation_id = entry->find("obligation_id");
    if (!is_nonempty_string(obligation_id)) return fail("obligation_id");
    const json::Value* source = entry->find("source_step_id");
    // The proof's own value is used only when the entry has no such member. A value that is
    // present on the entry but invalid fails below and does not fall back.
    if (source == nullptr) source = proof.find("source_step_id");
    if (!is_nonempty_string(source) || !step_ids.contains(source->as_string())) return fail("source_step_id");
    const json::Value* required_v = entry->find("required");
    if (required_v == nullptr) required_v = proof.find("required");
    // Anything but a boolean counts as true, so an obligation is optional only when false is
    // written out.
    const bool required = required_v != nullptr && required_v->is_bool() ? required_v->as_bool() : true;
    // Must run before the document is built, since the building dereferences three find() results
    // without a test.
    if (auto valid = validate_proof(proof); !valid) return std::unexpected(valid.error());

    const json::Value* description = entry->find("description");
    json::Object source_obj{
        {"blueprint_id", *blueprint_id},
        {"step_id", *source},
        {"origin", json::Value("blueprint_verification_obligation")},
        {"public_summary", description != nullptr && description->is_string() ? *description
                                                                               : json::Value(kDefaultSummary)},
    };
    const json::Value* covered = proof.find("covered_step_ids");
    // Without a list of its own, a proof covers just its source step: for source "s2" the coverage
    // is ["s2"].
    json::Object coverage{
        {"covered_step_ids", covered != nullptr ? *covered : json::Value(json::Array{*source})},
        {"required", json::Value(required)},
    };
    const json::Value* target = proof.find("assurance_target");
    const json::Value* premises = proof.find("premises");
    json::Object document{
        {"schema_version", json::Value(kProofObligationSchema)},
        {"obligation_id", *obligation_id},
        {"run_id", json::Value(run_id)},
        {"trace_id", json::Value(trace_id)},
        {"source", json::Value(std::move(source_obj))},
        {"fragment", *proof.find("fragment")},
        {"assurance_target", target != nullptr ? *target : json::Value("A3_solver_unsat")},
        {"variables", *proof.find("variables")},
        {"premises", premises != nullptr ? *premises : json::Value(json::Array{})},
        {"claim", *proof.find("claim")},
        {"coverage", json::Value(std::move(coverage))},
    };
    lowered.push_back(LoweredObligation{source->as_string(), obligation_id->as_string(), required,
                                        json::Value(std::move(document))});
  }
  if (lowered.empty()) return {};

  // The lookup is repeated through the mutable object because the earlier pointer is const.
  json::Value* steps_mut = doc->find("steps");
  if (steps_mut == nullptr || !steps_mut->is_array()) return fail("steps");
  for (auto& record : lowered) {
    json::Object* owner = nullptr;
    // If two steps share an id, the first one in the list receives the intent.
    for (auto& step : steps_mut->as_array()) {
      json::Object* s = step.if_object();
      const json::Value* id = s != nullptr ? s->find("step_id") : nullptr;
      if (id != nullptr && id->is_string() && id->as_string() == record.source_step_id) {
        owner = s;
        break;
      }
    }
    if (owner == nullptr) return fail("source_step_id");
    json::Value* intents = owner->find("tool_intents");
    // The step must already have this array; it is not created here.
    if (intents == nullptr || !intents->is_array()) return fail("tool_intents");
    // An intent counts as the same when capability and obligation id both match. Running the
    // lowering again on its own result therefore adds nothing, and two entries with one id on the
    // same step give a single intent, from the earlier entry.
    const bool present = std::any_of(intents->as_array().begin(), intents->as_array().end(), [&](const json::Value& i) {
      const json::Value* capability = i.find("capability");
      const json::Value* args = i.find("args");
      const json::Value* oid = args != nullptr ? args->find("obligation_id") : nullptr;
      return capability != nullptr && capability->is_string() && capability->as_string() == kProofCapability &&
             oid != nullptr && oid->is_string() && oid->as_string() == record.obligation_id;
    });
    if (present) continue;
    json::Object intent{
        {"capability", json::Value(kProofCapability)},
        {"reason", json::Value(kProofReason)},
        {"input_refs", json::Value(json::Array{})},
        {"required", json::Value(record.required)},
        {"parallel_group", json::Value("proof")},
        {"args", std::move(record.document)},
    };
    intents->as_array().emplace_back(std::move(intent));
  }
  return {};
}

// Gives the number of steps on the longest dependency chain that ends at step_id. If c needs b and
// b needs a, then a is 1, b is 2 and c is 3. A step missing from the map counts as one without
// dependencies and gets 1.
std::uint64_t step_dependency_depth(std::string_view step_id, const StepDependencyMap& dependencies,
                                    StepDepthMemo& memo) {
  if (auto hit = memo.find(step_id); hit != memo.end()) return hit->second;
  // Explicit post-order walk. A frame's best depth collects its finished
  // dependencies; a dependency already on the chain (a cycle) contributes 0.
  struct Frame {
    // Views step_id or a string inside dependencies, so the map must not change during the walk.
    std::string_view id;
    const std::vector<std::string>* deps;
    std::size_t next = 0;
    std::uint64_t deepest = 0;
  };
  // Steps whose frames are still open. If a needs b and b needs a, a walk from a finds a on the
  // chain while it handles b; b then finishes with 1 and a with 2.
  std::set<std::string_view> on_chain;
  std::vector<Frame> stack;
  auto push = [&](std::string_view id) {
    auto it = dependencies.find(id);
    stack.push_back(Frame{id, it != dependencies.end() ? &it->second : nullptr});
    on_chain.insert(id);
  };
  push(step_id);
  std::uint64_t result = 1;
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.deps == nullptr || top.next == top.deps->size()) {
      // Stays at the maximum instead of wrapping round to 0.
      const std::uint64_t depth = top.deepest == std::numeric_limits<std::uint64_t>::max() ? top.deepest : top.deepest + 1;
      // Copied out because top refers to the frame that pop_back removes.
      const std::string_view id = top.id;
      memo.insert_or_assign(std::string(id), depth);
      on_chain.erase(id);
      stack.pop_back();
      if (stack.empty()) {
        result = depth;
      } else {
        // The frame now on top is the one that asked for this step, so the finished depth goes
        // straight to it.
        stack.back().deepest = std::max(stack.back().deepest, depth);
      }
      continue;
    }
    // The index moves on before a push, so the frame resumes at its next dependency. The depth of
    // the pushed one reaches it when that frame is popped.
    const std::string& dep = (*top.deps)[top.next++];
    if (auto hit = memo.find(dep); hit != memo.end()) {
      top.deepest = std::max(top.deepest, hit->second);
    } else if (!on_chain.contains(dep)) {
      // The push may reallocate the stack and leave top dangling, so top must not be used after
      // it; the next round fetches it again.
      push(dep);
    }
  }
  return result;
}

}  // namespace pellrun::reasoning
