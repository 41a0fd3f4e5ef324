/*
 * Builds the prompt that asks a model for a theorem intent, then turns the reply into a checked
 * record. A reply passes through byte-order-mark removal, trimming, fence unwrapping, the JSON
 * record reader and the semantic checks, and the first failure ends the path with a
 * TheoremIntentError. The record readers on their own check only the document's shape, so a caller
 * that uses them directly still has to run the validation. The rest is fixed lookup by enumerator:
 * display and wire names, verifier lists and risk shadows. No mutable state is shared between
 * calls.
 */
#include "reasoning/ir/theorem_intent.h"

#include <algorithm>
#include <utility>

#include "core/text.h"
#include "json/writer.h"

namespace pellrun::reasoning {
namespace {

using Kind = TheoremIntentError::Kind;

// ---- the prompt ----

constexpr std::string_view kPromptHead =
    "Produce exactly one compact public JSON TheoremIntentIR object and nothing else. Do not solve by memorized "
    "problem id, benchmark name, answer cache, private chain-of-thought, or hidden reasoning. The object must use "
    "schema_version=";
// These lists repeat in prose the wire spellings that the record reader accepts for the
// enumerations. An enumerator added or respelled there has to be changed here too, or the model is
// told to send a value that the reader refuses.
constexpr std::string_view kPromptRules =
    " and must describe theorem recognition, condition matching, substitution, risk flags, and a verification "
    "plan. Allowed capability_cluster values: algebra_discrete, analysis, complex_analysis, "
    "differential_equations, geometry_topology, probability_optimization. Allowed difficulty_tier values: d0, d1, "
    "d2, d3. Use d0/d1 only when at least one theorem candidate and a cheap verification plan are explicit. "
    "Allowed risk_flags: generator_meaning, inverse_vs_reciprocal, pole_order_vs_zero_order, open_closed, "
    "necessary_vs_sufficient, local_global_optimum, connected_vs_path_connected, compact_vs_bounded_closed, "
    "almost_everywhere_vs_everywhere, strong_vs_weak_solution, primal_vs_dual, ordered_vs_unordered_count. "
    "answer_ir is optional; include it only when the theorem substitution already determines a public answer. "
    "Required JSON shape: ";
// The example object in the document's declaration order.
constexpr std::string_view kPromptExample =
    R"({"schema_version":"theorem-intent-ir-v1","capability_cluster":"algebra_discrete","difficulty_tier":"d0",)"
    R"("domain_signals":[],"target_type":"target","theorem_candidates":[{"name":"theorem_name",)"
    R"("applicability":"public condition","substitution":[{"symbol":"n","value":"1"}],"required_conditions":[]}],)"
    R"("answer_ir":{"kind":"integer","value":"1","domain":"optional domain","equivalence":"exact"},)"
    R"("risk_flags":[],"verification_plan":"deterministic public check"})";

// A reply counts as fenced only when these three characters are its very first ones, which is why
// the reply is trimmed before it is tested.
constexpr std::string_view kFence = "```";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The document text of a reply (see parse_theorem_intent).
std::string_view document_text(std::string_view reply) {
  // The result is a view into `reply`, so it is valid only as long as that text. A wrapper that
  // doesn't fit the accepted form is handed back whole, and the JSON reader then refuses it
  // because it still starts with backticks.
  if (!reply.starts_with(kFence)) return reply;
  const std::string_view rest = reply.substr(kFence.size());
  // The info string runs to the first line feed. A fence with its content on the same line has no
  // such line and is not unwrapped.
  const std::size_t line_feed = rest.find('\n');
  if (line_feed == std::string_view::npos) return reply;
  const std::string info = core::ascii_lower(core::trim_white_space(rest.substr(0, line_feed)));
  // Only an empty info string or "json" in any letter case is accepted; a fence labelled "python"
  // leaves the reply as it was.
  if (!info.empty() && info != "json") return reply;
  const std::string_view body = rest.substr(line_feed + 1);
  // Searching from the end finds the last fence, so backticks inside a JSON string don't cut the
  // document short. For "```json", a line with {"a":1} and a closing "```", the body is {"a":1}
  // plus the closing line, and the result is {"a":1}.
  const std::size_t closing = body.rfind(kFence);
  // An unclosed fence is tolerated: everything after the info line is taken as the document.
  if (closing == std::string_view::npos) return core::trim_white_space(body);
  // Nothing but white space may follow the closing fence. Trailing prose makes the whole reply
  // unreadable rather than being dropped.
  if (core::trim_white_space(body.substr(closing)) != kFence) return reply;
  return core::trim_white_space(body.substr(0, closing));
}

// The trailing arguments default to empty because the fixed-text kinds need neither, and of the
// others only DuplicateValue fills `value`.
TheoremIntentError error(Kind kind, std::string detail = {}, std::string value = {}) {
  return TheoremIntentError{kind, std::move(detail), std::move(value)};
}

// The first entry of `texts` that repeats an earlier one.
const std::string* first_repeat(const std::vector<std::string>& texts) {
  // Each entry is looked up among those before it, so the scan starts at the second one and lists
  // of zero or one entry pass. {"a", "b", "a"} yields a pointer to the entry at index 2. The
  // pointer refers into the caller's vector, and the comparison is exact, so "Ring" and "ring"
  // count as different.
  for (std::size_t i = 1; i < texts.size(); ++i) {
    if (std::find(texts.begin(), texts.begin() + static_cast<std::ptrdiff_t>(i), texts[i]) !=
        texts.begin() + static_cast<std::ptrdiff_t>(i)) {
      return &texts[i];
    }
  }
  return nullptr;
}

// One table row, keyed by `flag`. The views refer to string literals, which live as long as the
// program; risk_flag_shadow copies them into owned strings.
struct RiskShadowRow {
  AmbiguityKind flag;
  std::string_view capability_family;
  std::string_view purpose;
};

// This text and the next one are named because two rows of the table use each of them; an edit
// here changes both flags.
constexpr std::string_view kFinitePurpose =
    "Shadow-check finite constraints, generator semantics, and ordered/unordered counting conventions.";
constexpr std::string_view kDualPurpose =
    "Shadow-check feasibility, stationarity, dual feasibility, and complementary slackness labels.";

// A flag without a row has no shadow, which is a normal result and not an error. Keep one row per
// flag, since the lookup stops at the first match.
constexpr RiskShadowRow kRiskShadows[] = {
    {AmbiguityKind::GeneratorMeaning, "finite_algebra_or_z3", kFinitePurpose},
    {AmbiguityKind::PoleOrderVsZeroOrder, "sympy",
     "Shadow-check zero/pole order and residue-sensitive singularity classification."},
    {AmbiguityKind::LocalGlobalOptimum, "z3_or_sympy", kDualPurpose},
    {AmbiguityKind::StrongVsWeakSolution, "sympy_or_numeric",
     "Shadow-check residual and boundary/initial condition consistency for the stated solution class."},
    {AmbiguityKind::PrimalVsDual, "z3_or_sympy", kDualPurpose},
    {AmbiguityKind::OrderedVsUnorderedCount, "finite_algebra_or_z3", kFinitePurpose},
};

}  // namespace

// `detail` takes a different role per kind: the reader's message, the version found or the member
// path. The return after the switch serves a value outside the enumerators and gives an empty
// text.
std::string TheoremIntentError::display() const {
  switch (kind) {
    case Kind::InvalidJson: return "theorem intent is not valid JSON: " + detail;
    case Kind::UnsupportedSchemaVersion: return "unsupported theorem intent schema version " + detail;
    case Kind::RequiredFieldEmpty: return "required field " + detail + " is empty";
    case Kind::DuplicateValue: return "duplicate value in " + detail + ": " + value;
    case Kind::FastPathWithoutTheoremCandidate:
      return "fast-path theorem intent requires at least one theorem candidate";
    case Kind::AnswerWithoutVerificationPlan: return "answer intent requires a non-empty verification plan";
  }
  return {};
}

std::string_view display_name(CapabilityCluster cluster) noexcept {
  switch (cluster) {
    case CapabilityCluster::AlgebraDiscrete: return "AlgebraDiscrete";
    case CapabilityCluster::Analysis: return "Analysis";
    case CapabilityCluster::ComplexAnalysis: return "ComplexAnalysis";
    case CapabilityCluster::DifferentialEquations: return "DifferentialEquations";
    case CapabilityCluster::GeometryTopology: return "GeometryTopology";
    case CapabilityCluster::ProbabilityOptimization: return "ProbabilityOptimization";
  }
  return {};
}

std::string_view display_name(DifficultyTier tier) noexcept {
  switch (tier) {
    case DifficultyTier::D0: return "D0";
    case DifficultyTier::D1: return "D1";
    case DifficultyTier::D2: return "D2";
    case DifficultyTier::D3: return "D3";
  }
  return {};
}

// These names are more than display text: the lowering builds its risk obligation names and ids
// from them, and risk_flag_shadow builds shadow ids. Renaming one here therefore changes ids in
// the produced plan.
std::string_view display_name(AmbiguityKind flag) noexcept {
  switch (flag) {
    case AmbiguityKind::GeneratorMeaning: return "GeneratorMeaning";
    case AmbiguityKind::InverseVsReciprocal: return "InverseVsReciprocal";
    case AmbiguityKind::PoleOrderVsZeroOrder: return "PoleOrderVsZeroOrder";
    case AmbiguityKind::OpenClosed: return "OpenClosed";
    case AmbiguityKind::NecessaryVsSufficient: return "NecessaryVsSufficient";
    case AmbiguityKind::LocalGlobalOptimum: return "LocalGlobalOptimum";
    case AmbiguityKind::ConnectedVsPathConnected: return "ConnectedVsPathConnected";
    case AmbiguityKind::CompactVsBoundedClosed: return "CompactVsBoundedClosed";
    case AmbiguityKind::AlmostEverywhereVsEverywhere: return "AlmostEverywhereVsEverywhere";
    case AmbiguityKind::StrongVsWeakSolution: return "StrongVsWeakSolution";
    case AmbiguityKind::PrimalVsDual: return "PrimalVsDual";
    case AmbiguityKind::OrderedVsUnorderedCount: return "OrderedVsUnorderedCount";
  }
  return {};
}

// Wire names come from the spellings registered with the JSON layer, not from the switches above,
// so the two sets are kept separately: DifficultyTier::D1 is "D1" for display and "d1" on the
// wire.
std::string_view wire_name(CapabilityCluster cluster) noexcept { return json::spelling(cluster); }
std::string_view wire_name(DifficultyTier tier) noexcept { return json::spelling(tier); }
std::string_view wire_name(AmbiguityKind flag) noexcept { return json::spelling(flag); }

std::expected<TheoremIntentIrV1, json::ReadError> read_theorem_intent(const json::Value& value) {
  return json::read<TheoremIntentIrV1>(value);
}

std::expected<TheoremIntentIrV1, json::ParseError> read_theorem_intent_text(std::string_view text) {
  return json::read_text<TheoremIntentIrV1>(text);
}

// The schema version and example come first and the request's own data last, so the instructions
// are the same text for each request.
std::string render_theorem_intent_prompt(const PlannerRequest& request) {
  std::string prompt;
  // The reservation only saves regrowth while appending; a longer prompt is still built in full.
  prompt.reserve(1700 + request.problem.size() + request.problem_ref.size() + request.math_signature_prior.size());
  prompt += kPromptHead;
  json::write_string(contracts::kTheoremIntentVersion, prompt);
  prompt += kPromptRules;
  prompt += kPromptExample;
  prompt += "\nProblem ref: ";
  // The reference and the signature are written as JSON strings, which keeps each on its labelled
  // line even when it contains quotes or line breaks. The problem is appended raw, so it has to
  // stay last, where no label follows it.
  json::write_string(request.problem_ref, prompt);
  prompt += "\nAdvisory math signature: ";
  json::write_string(request.math_signature_prior, prompt);
  prompt += "\nProblem: ";
  prompt += request.problem;
  return prompt;
}

std::expected<TheoremIntentIrV1, TheoremIntentError> parse_theorem_intent(std::string_view reply) {
  while (reply.starts_with(kByteOrderMark)) reply.remove_prefix(kByteOrderMark.size());
  // Trimming comes after the marks are removed, because a mark at the front would hide the white
  // space behind it and then the fence.
  reply = core::trim_white_space(reply);
  auto intent = read_theorem_intent_text(document_text(reply));
  // Each reader failure is reported under this kind, including well-formed JSON with a missing
  // member or an unknown enumeration name; the reader's message tells them apart.
  if (!intent) return std::unexpected(error(Kind::InvalidJson, intent.error().message()));
  if (auto valid = validate_theorem_intent(*intent); !valid) return std::unexpected(std::move(valid.error()));
  return std::move(*intent);
}

// The checks stop at the first failure, so their order decides which error is reported when
// several apply. Document-wide rules come first, then candidates in list order, then the answer.
std::expected<void, TheoremIntentError> validate_theorem_intent(const TheoremIntentIrV1& intent) {
  if (intent.schema_version != contracts::kTheoremIntentVersion) {
    return std::unexpected(error(Kind::UnsupportedSchemaVersion, intent.schema_version));
  }
  if (core::is_blank(intent.target_type)) return std::unexpected(error(Kind::RequiredFieldEmpty, "target_type"));
  // The plan may be blank as long as no answer is given; an answer without a stated way to check
  // it is refused.
  if (intent.answer_ir && core::is_blank(intent.verification_plan)) {
    return std::unexpected(error(Kind::AnswerWithoutVerificationPlan));
  }
  // D0 and D1 are the fast-path tiers and need at least one candidate. A D2 intent with an empty
  // candidate list passes this check.
  const bool fast_path = intent.difficulty_tier == DifficultyTier::D0 || intent.difficulty_tier == DifficultyTier::D1;
  if (fast_path && intent.theorem_candidates.empty()) {
    return std::unexpected(error(Kind::FastPathWithoutTheoremCandidate));
  }
  if (const std::string* repeat = first_repeat(intent.domain_signals)) {
    return std::unexpected(error(Kind::DuplicateValue, "domain_signals", *repeat));
  }
  // Holds views into `intent`, which is const here and outlives the vector, so no name is copied.
  std::vector<std::string_view> names;
  for (const TheoremCandidateIrV1& candidate : intent.theorem_candidates) {
    // The blank tests precede the duplicate test, so a second blank name could never be reported
    // as a repeat.
    if (core::is_blank(candidate.name)) {
      return std::unexpected(error(Kind::RequiredFieldEmpty, "theorem_candidates.name"));
    }
    if (core::is_blank(candidate.applicability)) {
      return std::unexpected(error(Kind::RequiredFieldEmpty, "theorem_candidates.applicability"));
    }
    if (std::find(names.begin(), names.end(), candidate.name) != names.end()) {
      return std::unexpected(error(Kind::DuplicateValue, "theorem_candidates.name", candidate.name));
    }
    names.push_back(candidate.name);
    // Starts afresh for each candidate: two theorems may both bind "n", but one theorem may not
    // bind it twice.
    std::vector<std::string_view> symbols;
    for (const TheoremSubstitutionV1& entry : candidate.substitution) {
      if (core::is_blank(entry.symbol)) return std::unexpected(error(Kind::RequiredFieldEmpty, "substitution.symbol"));
      if (core::is_blank(entry.value)) return std::unexpected(error(Kind::RequiredFieldEmpty, "substitution.value"));
      if (std::find(symbols.begin(), symbols.end(), entry.symbol) != symbols.end()) {
        return std::unexpected(error(Kind::DuplicateValue, "substitution.symbol", entry.symbol));
      }
      symbols.push_back(entry.symbol);
    }
  }
  // Only the kind and the value must be non-blank; the answer's other members are not examined
  // here.
  if (intent.answer_ir) {
    if (core::is_blank(intent.answer_ir->kind)) return std::unexpected(error(Kind::RequiredFieldEmpty, "answer_ir.kind"));
    if (core::is_blank(intent.answer_ir->value)) {
      return std::unexpected(error(Kind::RequiredFieldEmpty, "answer_ir.value"));
    }
  }
  return {};
}

// The names are copied into each obligation that the lowering makes for a candidate or for the
// plan, in this order. "llm_prm" stands last in each list.
std::vector<std::string> recommended_verifiers_for_cluster(CapabilityCluster cluster) {
  switch (cluster) {
    case CapabilityCluster::AlgebraDiscrete: return {"finite_algebra", "sympy", "z3", "llm_prm"};
    case CapabilityCluster::Analysis:
    case CapabilityCluster::ComplexAnalysis:
    case CapabilityCluster::DifferentialEquations: return {"sympy", "numeric", "llm_prm"};
    case CapabilityCluster::GeometryTopology: return {"lean4", "llm_prm"};
    case CapabilityCluster::ProbabilityOptimization: return {"z3", "sympy", "numeric", "llm_prm"};
  }
  return {};
}

// Returns the row's texts as an owned record, or nothing when the flag has no row.
std::optional<CheapToolShadow> risk_flag_shadow(AmbiguityKind flag) {
  for (const RiskShadowRow& row : kRiskShadows) {
    if (row.flag != flag) continue;
    const std::string_view name = display_name(flag);
    // The id is the display name in lower case, not the wire name, so it has no underscores:
    // PoleOrderVsZeroOrder gives "risk:poleordervszeroorder:shadow". The "risk_flag=" text keeps
    // the original capitals.
    return CheapToolShadow{core::ascii_lower("risk:" + std::string(name) + ":shadow"), std::string(row.capability_family),
                           std::string(row.purpose), "risk_flag=" + std::string(name), true};
  }
  return std::nullopt;
}

}  // namespace pellrun::reasoning
