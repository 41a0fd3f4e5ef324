/*
 * Tries to add an exact-tool intent to a blueprint, from the cheapest source to the costliest, and
 * stops at the first success. Relations derived without a model call come first, then a
 * model-chosen helper, then a relation reply from the model, one review round and a last derived
 * attempt. The blueprint and the record list belong to the caller and are changed in place through
 * references. The records are appended in the order of the attempts and form the trace of the run.
 * Failure to enrich is not an error: the function returns nothing, and a caller learns the outcome
 * from the records.
 */
#include "reasoning/planning/enrichment.h"

#include <utility>

#include "reasoning/planning/enrichment_prompts.h"
#include "reasoning/planning/exact_helpers.h"
#include "reasoning/planning/planner_reply.h"
#include "reasoning/planning/public_equations.h"
#include "reasoning/planning/route_backed_relations.h"

namespace pellrun::reasoning {
namespace {

// These labels go into the records. The same derived lowering is tried under both the prepass and
// the fallback label, so the label tells at which point of the run it succeeded.
constexpr std::string_view kPhaseRoutePrepass = "blueprint_relation_ir_route_prepass";
constexpr std::string_view kPhaseRelationIr = "blueprint_relation_ir";
constexpr std::string_view kPhaseRelationIrReview = "blueprint_relation_ir_review";
constexpr std::string_view kPhaseRouteFallback = "blueprint_relation_ir_route_fallback";

// Copies the views into owned strings, so callers may pass text that lives only for the call. The
// two optional members stay unset unless given.
PlannerAugmentationRecord record(std::string_view phase, std::string_view outcome,
                                 std::optional<std::string_view> detail_code = std::nullopt,
                                 std::optional<std::string> capability = std::nullopt) {
  PlannerAugmentationRecord r;
  r.phase = std::string(phase);
  r.outcome = std::string(outcome);
  if (detail_code) r.detail_code = std::string(*detail_code);
  r.capability = std::move(capability);
  return r;
}

bool has(std::span<const std::string> names, std::string_view name) {
  for (const std::string& n : names) {
    if (n == name) return true;
  }
  return false;
}

// One enrichment run: the inputs, and the decisions taken so far.
class Enrichment {
 public:
  // Keeps references and a span, not copies, so the object must not outlive the arguments. It is
  // used as a temporary for one run.
  Enrichment(json::Value& blueprint, const PlannerRequest& request, std::span<const std::string> capability_names,
             const ModelPhasePort& port, std::vector<PlannerAugmentationRecord>& records)
      : blueprint_(blueprint), request_(request), caps_(capability_names), port_(port), records_(records) {}

  // May be called once per object, since it fills the helper list and the route flag that the
  // private steps rely on.
  void run() {
    helpers_ = collect_exact_helper_names(caps_);
    // Leaves no record: with no exact helper, or with a tool intent already in place, there is
    // nothing to attempt.
    if (helpers_.empty() || blueprint_has_args_tool_intent(blueprint_)) return;

    route_backed_allowed_ = true;
    // A missing or non-string id is treated like that of an ordinary blueprint. Only the skeleton
    // id adds the extra conditions.
    if (const json::Value* id = blueprint_.find("blueprint_id"); id != nullptr && id->is_string() &&
                                                                  id->as_string() == kSkeletonBlueprintId) {
      // For the skeleton, derived relations are allowed only if the solver helper is available and
      // the problem text itself yields an equation system. The helper test comes first and spares
      // the extraction when it fails.
      route_backed_allowed_ = has(helpers_, kSympySolve) && extract_equation_system(request_.problem).has_value();
    }
    if (route_backed_allowed_) {
      // This attempt makes no call through the port, so a problem solved here costs no model
      // request.
      if (auto h = choose_exact_helper_heuristically(request_, blueprint_, helpers_); h && try_route_backed(*h, kPhaseRoutePrepass)) {
        return;
      }
    }

    // No helper means the run ends, and choose_helper has already recorded why.
    std::optional<std::string> chosen = choose_helper();
    if (!chosen) return;
    // The choice may differ from the heuristic's, so the derived route gets another try before a
    // relation is requested from the model.
    if (route_backed_allowed_ && try_route_backed(*chosen, kPhaseRoutePrepass)) return;

    // The prompt function takes a list; passing one name limits the request to the chosen helper.
    const std::vector<std::string> chosen_list{*chosen};
    const std::string prompt = render_relation_ir_prompt(request_, blueprint_, chosen_list);
    if (auto reply = call(kRelationIrOperation, prompt)) {
      // The relation form is tried first. If it fails, its failure record stays in the list, even
      // when the same reply is then accepted as a whole plan.
      if (try_relation_reply(*reply, kPhaseRelationIr)) return;
      if (try_whole_plan(*reply)) return;
    } else {
      records_.push_back(record(kPhaseRelationIr, "model_error", "model_complete_failed"));
    }

    // The review round uses the same operation with a note appended. It also runs when the first
    // call itself failed, so one model error doesn't end the attempt.
    const std::string review =
        render_relation_ir_prompt(request_, blueprint_, chosen_list) + std::string(kRelationIrReviewNote);
    if (auto reply = call(kRelationIrOperation, review)) {
      (void)try_relation_reply(*reply, kPhaseRelationIrReview);
    } else {
      records_.push_back(record(kPhaseRelationIrReview, "model_error", "model_complete_failed"));
    }
    // The last resort, with no record when it fails. A run may end with "model_error" for the
    // relation phase, "parse_failed" for the review and "lowered" for the fallback.
    if (route_backed_allowed_) (void)try_route_backed(*chosen, kPhaseRouteFallback);
  }

 private:
  // An empty port is turned into an ordinary failed result, because invoking an empty callable
  // would not give one. Callers handle it like any failed model call.
  ModelPhaseResult call(std::string_view operation, std::string_view prompt) const {
    if (!port_) return std::unexpected(ModelPhaseError{ModelPhaseError::Kind::CapabilityMissing, "model phase port"});
    return port_(operation, prompt);
  }

  // The operation choice, then the helper choices and the heuristic; a
  // "skipped" record when no helper results.
  std::optional<std::string> choose_helper() {
    const std::string summary = blueprint_summary(blueprint_);
    // If the call fails, this default-constructed decision goes into the switch.
    OperationDecision decision;
    if (auto reply = call(kToolOperationChoiceOperation,
                          render_operation_choice_prompt(helpers_, request_.problem, summary))) {
      decision = parse_operation_choice(*reply, helpers_);
    }
    switch (decision.kind) {
      // NoTool is final: neither the helper prompt nor the heuristic is consulted after it.
      case OperationDecision::Kind::NoTool: return skipped();
      case OperationDecision::Kind::Helper: return decision.helper;
      case OperationDecision::Kind::Undecided: break;
    }
    const std::string prompt = render_helper_choice_prompt(request_, blueprint_, helpers_);
    // A failed call ends the choice at once. Only a reply that names no usable helper leads to the
    // review prompt.
    auto first = call(kToolChoiceOperation, prompt);
    if (!first) return skipped();
    if (auto helper = parse_exact_helper_choice(*first, helpers_)) return helper;
    auto review = call(kToolChoiceReviewOperation, prompt + std::string(kHelperChoiceReviewNote));
    if (!review) return skipped();
    if (auto helper = parse_exact_helper_choice(*review, helpers_)) return helper;
    // Reached only after two replies without a usable helper.
    if (auto helper = choose_exact_helper_heuristically(request_, blueprint_, helpers_)) return helper;
    return skipped();
  }

  std::optional<std::string> skipped() {
    records_.push_back(record(kPhaseRelationIr, "skipped", "no_exact_helper_selected"));
    return std::nullopt;
  }

  // Returns false without a record, so callers can try it early and go on; only success leaves a
  // trace.
  bool try_route_backed(const std::string& helper, std::string_view phase) {
    auto admitted = lower_route_backed_relations(blueprint_, request_.problem, caps_, helper);
    if (!admitted) return false;
    records_.push_back(record(phase, "lowered", std::nullopt, std::move(*admitted)));
    return true;
  }

  // Unlike the derived route, this records failure as well, with the stage and code of what went
  // wrong.
  bool try_relation_reply(std::string_view reply, std::string_view phase) {
    auto admitted = lower_relation_ir_reply(blueprint_, request_.problem, caps_, reply);
    if (admitted) {
      records_.push_back(record(phase, "lowered", std::nullopt, std::move(*admitted)));
      return true;
    }
    records_.push_back(relation_failure_record(admitted.error(), phase));
    return false;
  }

  // The model may have answered with a whole plan that already carries a
  // complete exact tool intent.
  bool try_whole_plan(std::string_view reply) {
    // The order matters: the later tests read the parsed plan. It must also give an empty
    // specificity result and carry a tool intent with arguments, otherwise the current blueprint
    // is kept.
    auto candidate = parse_planner_reply(reply, caps_);
    if (!candidate || !check_domain_specificity(*candidate, request_.problem).empty() ||
        !blueprint_has_args_tool_intent(*candidate)) {
      return false;
    }
    // Replaces the caller's whole blueprint, not just a step. The run returns right after this, so
    // nothing more is lowered into the new plan.
    blueprint_ = std::move(*candidate);
    records_.push_back(record(kPhaseRelationIr, "candidate_blueprint_applied"));
    return true;
  }

  json::Value& blueprint_;
  const PlannerRequest& request_;
  std::span<const std::string> caps_;
  const ModelPhasePort& port_;
  std::vector<PlannerAugmentationRecord>& records_;
  std::vector<std::string> helpers_;
  // Stays false until run has passed its early exits and weighed the skeleton rule.
  bool route_backed_allowed_ = false;
};

}  // namespace

// The strings are the member names on the wire, bound to the fields by member pointer. Renaming a
// C++ field leaves the document unchanged; changing a string does not.
const json::RecordDesc& PlannerAugmentationRecord::json_record() {
  using R = PlannerAugmentationRecord;
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("PlannerAugmentationRecord", json::Closed, {
        json::field<&R::phase>("phase"),
        json::field<&R::outcome>("outcome"),
        json::field<&R::detail_code>("detail_code"),
        json::field<&R::capability>("capability"),
    });
  });
  return desc;
}

PlannerAugmentationRecord relation_failure_record(const RelationIrFailure& failure, std::string_view phase) {
  // The starting value also covers a stage outside the enumerators, so the outcome is never empty.
  std::string_view outcome = "parse_failed";
  switch (failure.stage) {
    case RelationIrFailure::Stage::Parse: outcome = "parse_failed"; break;
    case RelationIrFailure::Stage::Lowering: outcome = "lowering_failed"; break;
    case RelationIrFailure::Stage::Admission: outcome = "admission_failed"; break;
  }
  return record(phase, outcome, failure.error.code());
}

// The records are appended to, not cleared, so entries from earlier work stay in front.
void enrich_blueprint_with_exact_tools(json::Value& blueprint, const PlannerRequest& request,
                                       std::span<const std::string> capability_names, const ModelPhasePort& port,
                                       std::vector<PlannerAugmentationRecord>& records) {
  Enrichment(blueprint, request, capability_names, port, records).run();
}

}  // namespace pellrun::reasoning
