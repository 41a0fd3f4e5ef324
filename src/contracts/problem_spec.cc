/*
 * Maps the problem specification, the theorem intent and the verification plan, with their smaller
 * parts, to JSON members. Each record has its own table, marked open or closed by itself, so
 * strictness can differ between an outer record and what it contains. The theorem intent records
 * and AnswerIrV1 are open, while the specification, answer contract and plan records are closed.
 * Rows with omit_when_empty() disappear from the written form when they hold nothing, which makes
 * an empty list and a missing one look the same in the output.
 */
#include "contracts/problem_spec.h"

namespace pellrun::contracts {

const json::RecordDesc& DomainCandidate::json_record() {
  using R = DomainCandidate;
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("DomainCandidate", json::Closed, {
        json::field<&R::domain>("domain"),
        json::field<&R::confidence>("confidence"),
        json::field<&R::rationale>("rationale"),
    });
  });
  return desc;
}

// A relation without symbols is written with three members: "relation_id", "kind" and "statement".
const json::RecordDesc& ProblemRelation::json_record() {
  using R = ProblemRelation;
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("ProblemRelation", json::Closed, {
        json::field<&R::relation_id>("relation_id"),
        json::field<&R::kind>("kind"),
        json::field<&R::statement>("statement"),
        json::field<&R::symbols>("symbols").omit_when_empty(),
    });
  });
  return desc;
}

// All three members are written each time, so a "required" of false still appears and is not
// mistaken for a missing one.
const json::RecordDesc& VerificationOption::json_record() {
  using R = VerificationOption;
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("VerificationOption", json::Closed, {
        json::field<&R::method>("method"),
        json::field<&R::rationale>("rationale"),
        json::field<&R::required>("required"),
    });
  });
  return desc;
}

// Closed, unlike AnswerIrV1 below, with which it shares "kind" and "equivalence". This one carries
// constraints on an answer, the other a value and a domain, so text for one does not fit the
// other.
const json::RecordDesc& AnswerContractV2::json_record() {
  using R = AnswerContractV2;
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("AnswerContractV2", json::Closed, {
        json::field<&R::kind>("kind"),
        json::field<&R::constraints>("constraints").omit_when_empty(),
        json::field<&R::equivalence>("equivalence"),
    });
  });
  return desc;
}

// With the four omittable members empty, five of the nine remain: "schema_version",
// "domain_candidates", "answer_type", "estimated_difficulty" and "estimated_verifiability".
// "domain_candidates" has no omit rule, so it is written even when it holds nothing.
const json::RecordDesc& ProblemSpecV2::json_record() {
  using R = ProblemSpecV2;
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("ProblemSpecV2", json::Closed, {
        json::field<&R::schema_version>("schema_version"),
        json::field<&R::domain_candidates>("domain_candidates"),
        json::field<&R::answer_type>("answer_type"),
        json::field<&R::relations>("relations").omit_when_empty(),
        json::field<&R::theorem_intents>("theorem_intents").omit_when_empty(),
        json::field<&R::ambiguities>("ambiguities").omit_when_empty(),
        json::field<&R::estimated_difficulty>("estimated_difficulty"),
        json::field<&R::estimated_verifiability>("estimated_verifiability"),
        json::field<&R::verification_options>("verification_options").omit_when_empty(),
    });
  });
  return desc;
}

// Takes the specification by value, so a caller that is done with it can move it in, and one that
// passes a copy keeps its own untouched. The omit rules of the table above apply to the result.
json::Value problem_spec_into_value(ProblemSpecV2 spec) { return json::to_value(spec); }

// Open, so extra members beside "symbol" and "value" are skipped. Making it closed would begin to
// refuse inputs that are read today.
const json::RecordDesc& TheoremSubstitutionV1::json_record() {
  using R = TheoremSubstitutionV1;
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("TheoremSubstitutionV1", json::Open, {
        json::field<&R::symbol>("symbol"),
        json::field<&R::value>("value"),
    });
  });
  return desc;
}

// A candidate with no substitution and no required conditions shrinks to "name" and
// "applicability".
const json::RecordDesc& TheoremCandidateIrV1::json_record() {
  using R = TheoremCandidateIrV1;
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("TheoremCandidateIrV1", json::Open, {
        json::field<&R::name>("name"),
        json::field<&R::applicability>("applicability"),
        json::field<&R::substitution>("substitution").omit_when_empty(),
        json::field<&R::required_conditions>("required_conditions").omit_when_empty(),
    });
  });
  return desc;
}

// None of the four members is omitted when empty, so a reader of the output can count on finding
// each of them.
const json::RecordDesc& AnswerIrV1::json_record() {
  using R = AnswerIrV1;
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("AnswerIrV1", json::Open, {
        json::field<&R::kind>("kind"),
        json::field<&R::value>("value"),
        json::field<&R::domain>("domain"),
        json::field<&R::equivalence>("equivalence"),
    });
  });
  return desc;
}

// Being open here does not loosen the records nested inside: each follows its own table. With the
// three omittable members empty, six of nine are written, "answer_ir" and "verification_plan"
// among them.
const json::RecordDesc& TheoremIntentIrV1::json_record() {
  using R = TheoremIntentIrV1;
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("TheoremIntentIrV1", json::Open, {
        json::field<&R::schema_version>("schema_version"),
        json::field<&R::capability_cluster>("capability_cluster"),
        json::field<&R::difficulty_tier>("difficulty_tier"),
        json::field<&R::domain_signals>("domain_signals").omit_when_empty(),
        json::field<&R::target_type>("target_type"),
        json::field<&R::theorem_candidates>("theorem_candidates").omit_when_empty(),
        json::field<&R::answer_ir>("answer_ir"),
        json::field<&R::risk_flags>("risk_flags").omit_when_empty(),
        json::field<&R::verification_plan>("verification_plan"),
    });
  });
  return desc;
}

// Closed, and "recommended_verifiers" has no omit rule, so an obligation that recommends none
// still shows the member.
const json::RecordDesc& TheoremObligation::json_record() {
  using R = TheoremObligation;
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("TheoremObligation", json::Closed, {
        json::field<&R::obligation_id>("obligation_id"),
        json::field<&R::source>("source"),
        json::field<&R::criterion>("criterion"),
        json::field<&R::recommended_verifiers>("recommended_verifiers"),
    });
  });
  return desc;
}

const json::RecordDesc& CheapToolShadow::json_record() {
  using R = CheapToolShadow;
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("CheapToolShadow", json::Closed, {
        json::field<&R::shadow_id>("shadow_id"),
        json::field<&R::capability_family>("capability_family"),
        json::field<&R::purpose>("purpose"),
        json::field<&R::public_input_summary>("public_input_summary"),
        json::field<&R::escalation_on_mismatch>("escalation_on_mismatch"),
    });
  });
  return desc;
}

// Unlike the specification and the intent, the plan omits nothing: obligations, shadow and
// triggers appear even when empty. Adding omit_when_empty() to a row would change the written form
// of existing plans.
const json::RecordDesc& TheoremVerificationPlan::json_record() {
  using R = TheoremVerificationPlan;
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("TheoremVerificationPlan", json::Closed, {
        json::field<&R::schema_version>("schema_version"),
        json::field<&R::difficulty_tier>("difficulty_tier"),
        json::field<&R::capability_cluster>("capability_cluster"),
        json::field<&R::full_blueprint_required>("full_blueprint_required"),
        json::field<&R::verifier_obligations>("verifier_obligations"),
        json::field<&R::cheap_tool_shadow>("cheap_tool_shadow"),
        json::field<&R::escalation_triggers>("escalation_triggers"),
    });
  });
  return desc;
}

}  // namespace pellrun::contracts
