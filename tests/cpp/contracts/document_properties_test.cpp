// The properties every document record has, checked over one table of
// samples that covers every record:
// - round trip: both writers write the same members, and the value, the
//   value of the text and the text itself all read back to the record;
// - undeclared members: a closed record refuses one ("unknown field"), an
//   open one reads as if it were not there;
// - non-finite numbers: a NaN or infinity is written as null and the
//   document is then refused, never read back as another number;
// - redaction: a credential planted in a text member is gone after the
//   redaction round trip, and the document still reads.
// The rules of each record (texts, defaults, array forms) are in its own test.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "contracts/context_admission.h"
#include "contracts/embedded_tool_contract.h"
#include "contracts/inline_profile.h"
#include "contracts/portfolio_policies.h"
#include "contracts/problem_spec.h"
#include "contracts/public_trace_event.h"
#include "contracts/sanitize.h"
#include "contracts/state_policy_records.h"
#include "contracts/stored_event.h"
#include "contracts/strategy_portfolio_config.h"
#include "contracts/strategy_profile.h"
#include "contracts/verifier_reply.h"
#include "document_samples.h"
#include "portfolio_config_sample.h"

namespace pellrun::contracts {
namespace {

using namespace testing;

// The expected behaviour is stated for each sample and not asked of the record. A record that
// changes from open to closed therefore fails until its row is changed as well.
enum class Undeclared { Refused, Dropped };

// One sample and what its record promises.
struct Case {
  std::string name;
  // Holds the typed check behind a plain call, so that samples of different record types can sit
  // in one vector.
  std::function<void()> check;
};

// A credential in two forms the redaction knows: a named token and a URL
// with a user and password.
constexpr std::string_view kPlanted = "call with token=sk-live-0123456789 at https://user:pw@example.com/v1";

// Rows fill this in by position: the record, the undeclared-member rule, the member to plant in,
// the number setter. An empty {} in either of the last two places switches off that part of the
// checks.
template <class T>
struct Sample {
  T record;
  Undeclared undeclared;
  // A text member of the top-level object to plant the credential in; empty
  // when the record has none.
  std::string secret_member;
  // Sets an f64 member to the given value; empty when the record has none.
  std::function<void(T&, double)> set_number;
};

// Runs the parts in turn on one sample. A failed ASSERT leaves only this function, so the
// remaining parts of this sample are skipped while the samples after it still run.
template <class T>
void check_properties(const Sample<T>& s) {
  expect_writers_agree_and_round_trip(s.record);
  auto from_text = json::read_text<T>(json::to_text(s.record));
  ASSERT_TRUE(from_text.has_value()) << from_text.error().message();
  EXPECT_TRUE(*from_text == s.record);

  // The added member holds an object with an array inside, so an open reader has to skip a whole
  // nested value and not just a single number or string.
  const std::string undeclared = edit_member(s.record, "undeclared_member", R"({"deep":[1]})");
  auto read = json::read<T>(parse_or_die(undeclared));
  auto read_text = json::read_text<T>(undeclared);
  if (s.undeclared == Undeclared::Refused) {
    ASSERT_FALSE(read.has_value());
    // rfind with position 0 finds the text only at the very start, which makes this a prefix test.
    // The rest of the message names what the record expects and so differs from record to record.
    EXPECT_EQ(read.error().text.rfind("unknown field `undeclared_member`, expected ", 0), 0u) << read.error().text;
    EXPECT_FALSE(read_text.has_value());
  } else {
    ASSERT_TRUE(read.has_value()) << read.error().text;
    EXPECT_TRUE(*read == s.record);
    ASSERT_TRUE(read_text.has_value()) << read_text.error().message();
    EXPECT_TRUE(*read_text == s.record);
  }

  // An empty std::function converts to false, so records without a floating-point member skip this
  // part.
  if (s.set_number) {
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
      // Each bad number goes into a fresh copy, which leaves the sample unchanged for the next
      // number and for the redaction part.
      T poisoned = s.record;
      s.set_number(poisoned, bad);
      // This finds a null anywhere in the text. The exact refusal below then ties it to a member
      // that must hold a number.
      EXPECT_NE(json::to_text(poisoned).find(":null"), std::string::npos);
      auto back = json::read<T>(json::to_value(poisoned));
      ASSERT_FALSE(back.has_value()) << bad;
      EXPECT_EQ(back.error().text, "invalid type: null, expected f64");
      EXPECT_FALSE(json::read_text<T>(json::to_text(poisoned)).has_value());
      // The redaction round trip has to read the document back as the record, so the same null
      // stops it as well.
      EXPECT_FALSE(redaction_round_trip(poisoned).has_value());
    }
  }

  if (!s.secret_member.empty()) {
    // edit_member takes JSON text, so the credential is first written as a quoted JSON string. The
    // result must still read, which means that secret_member has to name a string member whose
    // reader takes any text.
    auto planted = json::read<T>(parse_or_die(edit_member(s.record, s.secret_member, json::to_text(std::string(kPlanted)))));
    ASSERT_TRUE(planted.has_value()) << planted.error().text;
    auto clean = redaction_round_trip(*planted);
    ASSERT_TRUE(clean.has_value()) << clean.error().text;
    const std::string text = json::to_text(*clean);
    // The token and the user with password are looked for separately, because the planted text
    // holds both forms and removing one does not remove the other. The marker must also be there,
    // so simply emptying the member would not pass.
    EXPECT_EQ(text.find("sk-live-0123456789"), std::string::npos) << text;
    EXPECT_EQ(text.find("user:pw"), std::string::npos) << text;
    EXPECT_NE(text.find("[REDACTED]"), std::string::npos) << text;
    // Nothing else changes.
    const json::Value original = json::to_value(s.record);
    json::Value cleaned = json::to_value(*clean);
    // Puts the original text back into the one member that was meant to change; after that the two
    // documents must be equal. The member has to be present in what the sample writes, because it
    // is looked up there.
    cleaned.as_object().insert_or_assign(s.secret_member, *original.find(s.secret_member));
    EXPECT_EQ(cleaned, original);
  }
}

template <class T>
Case make_case(std::string name, Sample<T> sample) {
  // The closure takes the sample over by move and keeps it, so a case stays valid after the
  // temporary it was made from is gone.
  return Case{std::move(name), [sample = std::move(sample)] { check_properties(sample); }};
}

// Builds the whole table anew on each call. A record gets these checks only through a row here,
// and a record with optional parts or several variants may have more than one row.
std::vector<Case> cases() {
  using D = Undeclared;
  std::vector<Case> out;

  // Version-1 documents with readers.
  out.push_back(make_case("CompetitionResultV1", Sample<CompetitionResultV1>{
      sample_result(), D::Dropped, "reasoning_summary",
      [](CompetitionResultV1& r, double d) { r.verification.confidence = d; }}));
  {
    CompetitionResultV1 r = sample_result();
    // A null answer must come back as null and not be mistaken for a missing member, which the
    // reader refuses.
    r.answer = json::Value();
    // The two code point positions are the smallest and largest i64 values. The reader takes them
    // as they are, so it checks the type of a position but not whether the range makes sense.
    r.term_annotations = {{"t1", CompetitionResultV1TermAnnotationItemTextSource::EducationalExplanation,
                           std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(), "term",
                           "def", "ask"}};
    out.push_back(make_case("CompetitionResultV1 annotated", Sample<CompetitionResultV1>{r, D::Dropped, "educational_explanation", {}}));
  }
  out.push_back(make_case("ContractErrorV1", Sample<ContractErrorV1>{{"c", "m", true, std::string("n")}, D::Dropped, "message", {}}));
  out.push_back(make_case("VerificationReportV1", Sample<VerificationReportV1>{
      sample_report(), D::Dropped, "calibration_version", [](VerificationReportV1& r, double d) { r.confidence = d; }}));
  out.push_back(make_case("EvidenceRefV1", Sample<EvidenceRefV1>{
      {"artifact://x", EvidenceRefV1Kind::Artifact, ArtifactRefV1{"x", "file", std::string("00"), std::string("u")}},
      D::Dropped, "evidence_id", {}}));
  // One optional member is absent and the other is set. The uri has to be set because the
  // credential is planted there.
  out.push_back(make_case("ArtifactRefV1", Sample<ArtifactRefV1>{{"a", "k", std::nullopt, std::string("u")}, D::Dropped, "uri", {}}));
  out.push_back(make_case("BudgetV1", Sample<BudgetV1>{{1, 2, 3, 4, 5}, D::Dropped, {}, {}}));
  out.push_back(make_case("BudgetV1 empty", Sample<BudgetV1>{{}, D::Dropped, {}, {}}));
  // The V1 budget records hold signed numbers, and negative ones such as this -1 and the -8 in the
  // next row must survive the round trip unchanged.
  out.push_back(make_case("RequestBudgetLimitsV1", Sample<RequestBudgetLimitsV1>{{-1, 2, 3, 4, 5, 6, 7, 8}, D::Refused, {}, {}}));
  out.push_back(make_case("RequestBudgetUsageV1", Sample<RequestBudgetUsageV1>{{1, 2, 3, 4, 5, 6, 7, -8}, D::Refused, {}, {}}));
  out.push_back(make_case("RunManifestV1", Sample<RunManifestV1>{full_manifest(), D::Dropped, "profile", {}}));
  out.push_back(make_case("RunManifestV1 minimal", Sample<RunManifestV1>{minimal_manifest(), D::Dropped, "model", {}}));
  // Read once from the plain configuration text and used for two rows: the configuration alone and
  // the inline profile document that contains it.
  const StrategyPortfolioConfigV1 config = StrategyPortfolioConfigV1::deserialize(parse_or_die(kPlainConfig)).value();
  out.push_back(make_case("StrategyPortfolioConfigV1", Sample<StrategyPortfolioConfigV1>{config, D::Refused, "config_id", {}}));
  out.push_back(make_case("StrategyPortfolioConfigV1Budget", Sample<StrategyPortfolioConfigV1Budget>{
      read_ok<StrategyPortfolioConfigV1Budget>(
          R"({"initial":{"max_tokens":10},"request_limits":{"max_model_calls":1,"max_tokens":2,"max_tool_calls":3,)"
          R"("max_verifier_calls":4,"max_nodes":5,"max_internal_concurrency":6,"max_wall_time_ms":7,)"
          R"("max_cost_micro_usd":8},"escalation":{"enabled":true,"max_levels":2,"per_level":{"max_nodes":3}}})"),
      D::Refused, {}, {}}));
  // This policy is open while the context admission and state policies below are closed. The rule
  // belongs to each record and cannot be inferred from its neighbours.
  out.push_back(make_case("StrategyPortfolioConfigV1RoutingPolicy", Sample<StrategyPortfolioConfigV1RoutingPolicy>{
      {StrategyPortfolioConfigV1RoutingPolicyMode::Adaptive}, D::Dropped, {}, {}}));
  // The -3 shows that reading checks the form of the number and not its range.
  out.push_back(make_case("StrategyPortfolioConfigV1ContextAdmissionPolicy",
                          Sample<StrategyPortfolioConfigV1ContextAdmissionPolicy>{
                              read_ok<StrategyPortfolioConfigV1ContextAdmissionPolicy>(
                                  R"({"mode":"model_route_tree","assessment_schema":"context-need-assessment-v1",)"
                                  R"("route_tree_schema":"context-route-tree-v1",)"
                                  R"("max_route_decisions":-3,"low_confidence_fallback_mode":"proof_context_path"})"),
                              D::Refused, {}, {}}));
  // The sample is read from the array form with its five elements in order, but the checks then
  // work on what the writers produce from the record.
  out.push_back(make_case("StrategyPortfolioConfigV1StatePolicy", Sample<StrategyPortfolioConfigV1StatePolicy>{
      read_ok<StrategyPortfolioConfigV1StatePolicy>(
          R"(["algorithm-state-policy-v1","single_run","evidence_preserving_compressed_state_v1",4096,-1])"),
      D::Refused, {}, {}}));
  out.push_back(make_case("InlineCanonicalProfileDocument", Sample<InlineCanonicalProfileDocument>{
      {config, {"v1", core::ToolDispatchMode::ModelToolCallCompat, "h"}}, D::Refused, {}, {}}));
  out.push_back(make_case("ToolDispatchDescriptorV1", Sample<core::ToolDispatchDescriptorV1>{
      {"v1", core::ToolDispatchMode::BlueprintDirect, "h"}, D::Dropped, "profile_hash", {}}));
  out.push_back(make_case("VerifierDecisionWire", Sample<VerifierDecisionWire>{
      {VerifierStatusWire::Error, "s", {"a"}}, D::Refused, "summary", {}}));
  {
    VerificationInputs in;
    in.numeric = NumericInput{1.5, -2, 1e-12};
    in.sympy = SympyInput{"x-1"};
    in.z3 = Z3Input{"x>0", "x", "Int"};
    in.lean4 = Lean4Input{"theorem t : True := trivial"};
    // The setter reaches through the optional numeric input, so that input must be set in the
    // sample before this row is built.
    out.push_back(make_case("VerificationInputs", Sample<VerificationInputs>{
        in, D::Refused, {}, [](VerificationInputs& v, double d) { v.numeric->expected = d; }}));
  }
  {
    ContextNeedAssessmentV1 a;
    a.schema_version = "context-need-assessment-v1";
    a.reasoning_horizon = ReasoningHorizon::Long;
    // The largest unsigned 64-bit value, 2^64-1, has to pass through both writers and both readers
    // without loss.
    a.estimated_dependency_depth = 18446744073709551615ull;
    a.branching_risk = ContextRiskLevel::High;
    a.recommended_context_mode = ContextMode::VerifiedMemoryPath;
    a.confidence = 0.5;
    a.public_rationale_summary = "deep";
    a.evidence_refs = {"graph-node://a"};
    out.push_back(make_case("ContextNeedAssessmentV1", Sample<ContextNeedAssessmentV1>{
        a, D::Refused, "public_rationale_summary", [](ContextNeedAssessmentV1& r, double d) { r.confidence = d; }}));
  }
  out.push_back(make_case("ContextRouteDecisionV1", Sample<ContextRouteDecisionV1>{
      {"root", std::string("depth"), 0.25, "deeper", {"graph-node://a"}, RouteContinuation::Continue}, D::Refused,
      "public_reason", [](ContextRouteDecisionV1& r, double d) { r.confidence = d; }}));
  {
    // The outer array is the catalogue and the inner one a single contract with its members by
    // position. The row keeps only that contract, taken from index 0.
    auto catalogue = read_embedded_tool_catalogue(
        R"([["embedded-tool-contract-v1","calc","math.eval","1.0.0",{"type":"object"},{"type":"number"},)"
        R"(["exists args.x"],[],true,true,"pure","embedded",1000,["bad_input"],"safe",)"
        R"(["linear","n-log-n",4096,8,256,1024],["soft",500,true]]])");
    out.push_back(make_case("PublishedEmbeddedToolContract", Sample<PublishedEmbeddedToolContract>{
        catalogue.value().at(0), D::Refused, "trust_source", {}}));
  }
  // The event body is free-form JSON and must come back as it was, with both 1.5 and -2 in it. The
  // undeclared member is added beside the body, at the top level, where the reader drops it.
  out.push_back(make_case("StoredEvent", Sample<StoredEvent>{
      {18446744073709551615ull, parse_or_die(R"({"kind":"x","n":[1.5,-2]})"), "p", "h"}, D::Dropped, "prev_hash", {}}));
  {
    TheoremIntentIrV1 t;
    t.schema_version = std::string(kTheoremIntentVersion);
    t.capability_cluster = CapabilityCluster::Analysis;
    t.domain_signals = {"limit"};
    t.target_type = "interval";
    // One candidate has empty lists and the other has filled ones, so both shapes pass through the
    // round trip within a single record.
    t.theorem_candidates = {{"mvt", "differentiable", {}, {}}, {"ivt", "continuous", {{"f", "g"}}, {"closed"}}};
    t.answer_ir = AnswerIrV1{"interval", "[0,1]", {}, "set"};
    t.risk_flags = {AmbiguityKind::PrimalVsDual, AmbiguityKind::OpenClosed};
    t.verification_plan = "numeric check";
    out.push_back(make_case("TheoremIntentIrV1", Sample<TheoremIntentIrV1>{t, D::Dropped, "target_type", {}}));
  }
  // StrategyTuning holds one of several alternatives. This row uses one that carries numbers, the
  // second being 2^64-1; the next row uses one that carries none, so the alternative has to be
  // recognised without any data.
  out.push_back(make_case("StrategyTuning", Sample<StrategyTuning>{
      {StrategyTuning::SolverSwarm{1, 18446744073709551615u}}, D::Dropped, {}, {}}));
  out.push_back(make_case("StrategyTuning default", Sample<StrategyTuning>{{StrategyTuning::Default{}}, D::Dropped, {}, {}}));

  // Records written by the runtime (value writers; the same tables read them).
  {
    RouterDecision router;
    router.router_id = "r";
    // The quotation marks inside the text force the writers to escape and the readers to undo it.
    router.safety_fallback_reason = "fallback \"quoted\"";
    out.push_back(make_case("RouterDecision", Sample<RouterDecision>{router, D::Refused, "router_id", {}}));
    // A record with nothing set must pass as well, so its defaults have to be readable by its own
    // reader.
    out.push_back(make_case("RouterDecision empty", Sample<RouterDecision>{{}, D::Refused, {}, {}}));
  }
  {
    PortfolioRouteDecision route = sample_route();
    // Replaces the semantics of the shared sample route with an alternative that carries a number,
    // here 2^64-1, and the next line fills in the fallback.
    route.semantics.value = PortfolioSemantics::Quorum{18446744073709551615u};
    route.fallback = RegisteredStrategyRef{"direct", "1"};
    out.push_back(make_case("PortfolioRouteDecision", Sample<PortfolioRouteDecision>{route, D::Refused, "router_id", {}}));
  }
  {
    StrategyRecipe recipe;
    // Each node has a different kind of operation, so four alternatives are written and read
    // within one recipe. Only the first node has inputs and outputs; the others leave those lists
    // empty.
    recipe.nodes = {{"a", {StrategyOperation::Fanout{2, {"x", "y"}}}, {"in"}, {"out"}},
                    {"b", {StrategyOperation::Tool{ToolSelection::DeclaredIntent, true}}, {}, {}},
                    {"c", {StrategyOperation::Quorum{2, 2}}, {}, {}},
                    {"d", {StrategyOperation::Reason{ReasonRole::Revise}}, {}, {}}};
    // The last number of the edge is 4294967295, or 2^32-1, the largest unsigned 32-bit value.
    recipe.edges = {{"a", "b", RecipeEdgeCondition::Unavailable, 4294967295u}};
    StrategyPortfolioBinding binding{std::string(kStrategyPortfolioBindingVersion), "cfg",
                                     {PortfolioSemantics::BudgetEscalation{}}, 3, {recipe}, RegisteredStrategyRef{"f", "1"}};
    out.push_back(make_case("StrategyPortfolioBinding", Sample<StrategyPortfolioBinding>{binding, D::Refused, "config_ref", {}}));
  }
  {
    StrategyExecutionPolicy policy;
    policy.operation_path = {"reason", "verify"};
    policy.max_node_visits = 4294967295u;
    out.push_back(make_case("StrategyExecutionPolicy", Sample<StrategyExecutionPolicy>{policy, D::Refused, {}, {}}));
  }
  out.push_back(make_case("BlueprintBinding", Sample<BlueprintBinding>{
      {"bp", 18446744073709551615u, "i", "p", "r", "pr", "q", "t", "s"}, D::Refused, "problem_ref", {}}));
  {
    StrategyProfile profile;
    profile.config_ref = "cfg";
    profile.semantics = {PortfolioSemantics::Quorum{2}};
    profile.selections.push_back({{"r_star", "2"}, true, 1, "p", {StrategyTuning::RStar{1, 2}}});
    // The second selection differs from the first in its flag and in its kind of tuning, and it
    // takes its numbers to the limits of 16 bits (65535) and 64 bits.
    profile.selections.push_back({{"swarm", "1"}, false, 65535, "q", {StrategyTuning::SolverSwarm{1, 18446744073709551615u}}});
    profile.fallback = RegisteredStrategyRef{"direct", "1"};
    out.push_back(make_case("StrategyProfile", Sample<StrategyProfile>{profile, D::Refused, "config_ref", {}}));
  }
  {
    StatePolicyPromptRecord prompt;
    prompt.invalidated_lemma_refs = {"lemma:1"};
    prompt.estimated_prompt_tokens = 18446744073709551615u;
    out.push_back(make_case("StatePolicyPromptRecord", Sample<StatePolicyPromptRecord>{prompt, D::Refused, "contract_version", {}}));
  }
  // A default record is enough here even though a credential is planted in it: memory_policy is
  // written without being set, so there is a member to replace and to restore.
  out.push_back(make_case("StatePolicyRunRecord", Sample<StatePolicyRunRecord>{{}, D::Refused, "memory_policy", {}}));
  out.push_back(make_case("StrategyFeedbackPatch", Sample<StrategyFeedbackPatch>{sample_patch(), D::Refused, "public_summary", {}}));
  out.push_back(make_case("PublicTraceEvent", Sample<PublicTraceEvent>{{1, "k", "s", {"e"}, "n"}, D::Refused, "summary", {}}));
  // The same record with an empty evidence list and no node, the counterpart of the full event in
  // the row above.
  out.push_back(make_case("PublicTraceEvent without node", Sample<PublicTraceEvent>{{2, "k", "s", {}, {}}, D::Refused, {}, {}}));
  {
    ProblemSpecV2 spec;
    spec.schema_version = std::string(kProblemSpecVersion);
    // The second confidence is a whole number held as a double. However it is written, it has to
    // read back as the same floating-point value.
    spec.domain_candidates = {{"algebra", 0.25, "because"}, {"ode", 1, {}}};
    spec.relations = {{"r", "k", "s", {"x"}}};
    spec.answer_type = {AnswerKindV2::Tuple, {"x>0"}, "as sets"};
    spec.theorem_intents = {"ivt"};
    spec.verification_options = {{"numeric", "cheap", true}};
    // The setter changes the first domain candidate, so the sample must keep at least one. The
    // empty specification below has none and is therefore given no setter.
    out.push_back(make_case("ProblemSpecV2", Sample<ProblemSpecV2>{
        spec, D::Refused, "estimated_verifiability",
        [](ProblemSpecV2& s, double d) { s.domain_candidates[0].confidence = d; }}));
    out.push_back(make_case("ProblemSpecV2 empty", Sample<ProblemSpecV2>{{}, D::Refused, {}, {}}));
  }
  {
    TheoremVerificationPlan plan;
    plan.schema_version = std::string(kTheoremLoweringVersion);
    plan.verifier_obligations = {{"o1", "intent", "residual<1e-9", {"sympy"}}};
    plan.cheap_tool_shadow = {{"s1", "sympy", "check", "x", true}};
    // The credential replaces the schema version and the document still has to read, so this
    // reader does not compare the version with the known one.
    out.push_back(make_case("TheoremVerificationPlan", Sample<TheoremVerificationPlan>{plan, D::Refused, "schema_version", {}}));
  }
  // The sample delivery contains the embedded result, the trace and the runtime record, so this
  // one row takes all of them through the round trip together.
  out.push_back(make_case("CanonicalDelivery", Sample<CanonicalDelivery>{sample_delivery(), D::Refused, "delivery_version", {}}));
  {
    ContextRouteTreeV1 tree{"context-route-tree-v1", "b", {}};
    tree.nodes["b"] = {"b", ContextRouteCriterion::ContextMode, {"a"}, std::nullopt};
    tree.nodes["a"] = {"a", ContextRouteCriterion::DependencyDepth, {}, ContextMode::ShortPath};
    // Planting in root_node leaves a root that names no entry in the map. The tree must still
    // read, so links between nodes are not checked by the reader.
    out.push_back(make_case("ContextRouteTreeV1", Sample<ContextRouteTreeV1>{tree, D::Refused, "root_node", {}}));
  }
  out.push_back(make_case("ContextAdmissionArtifactV1", Sample<ContextAdmissionArtifactV1>{
      {"context-admission-artifact-v1", ContextMode::CompressedHistoryPath, true, {"root"}, "ok", false}, D::Refused,
      "public_summary", {}}));
  out.push_back(make_case("BlueprintContextSummary", Sample<BlueprintContextSummary>{
      {"context-need-assessment-v1", 18446744073709551615ull, 1, 2, 3, 4, 5, "general"}, D::Refused, "math_domain", {}}));
  // Unlike the V1 budget rows above, these hold unsigned numbers up to 2^32-1 and 2^64-1, and the
  // values must come back exact and not cut down to the signed maximum.
  out.push_back(make_case("RequestBudgetLimits", Sample<RequestBudgetLimits>{
      {4294967295u, 18446744073709551615ull, 3, 4, 5, 65535, 7, 8}, D::Refused, {}, {}}));
  out.push_back(make_case("RequestBudgetUsage", Sample<RequestBudgetUsage>{
      {1, 2, 3, 4, 5, 6, 7, 18446744073709551615ull}, D::Refused, {}, {}}));
  out.push_back(make_case("LocalAdmissionCostModel", Sample<LocalAdmissionCostModel>{
      LocalAdmissionCostModel::default_model(), D::Refused, {}, {}}));
  return out;
}

TEST(DocumentPropertiesTest, EveryRecord) {
  for (const Case& c : cases()) {
    // Adds the name of the record to each failure reported below, including those raised inside
    // the helpers. The trace ends with the loop body, so names do not pile up from one case to the
    // next.
    SCOPED_TRACE(c.name);
    c.check();
  }
}

}  // namespace
}  // namespace pellrun::contracts
