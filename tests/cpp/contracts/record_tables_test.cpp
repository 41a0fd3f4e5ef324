// Every record that has a reader names itself in the reader's messages by
// its name text ("struct X") and, for a short array form, its count text
// ("struct X with N elements"; none when every member has a default), and is
// either closed (undeclared members refused) or open (skipped).
#include <gtest/gtest.h>

#include <string_view>

#include "contracts/budget.h"
#include "contracts/competition_result.h"
#include "contracts/context_admission.h"
#include "contracts/embedded_tool_contract.h"
#include "contracts/inline_profile.h"
#include "contracts/problem_spec.h"
#include "contracts/run_manifest.h"
#include "contracts/stored_event.h"
#include "contracts/strategy_portfolio_config.h"
#include "contracts/verification_report.h"
#include "contracts/verifier_reply.h"

namespace pellrun::contracts {
namespace {

// Pins the descriptor of each listed record, so a row must change together with the record it
// describes. N counts the declared members, including those that may be absent: RunManifestV1 says
// 16 although its shortest text form writes only 12. Where a count text exists it is the name text
// followed by " with N elements", and the singular "1 element" is part of the contract too, as for
// SympyInput and Lean4Input. The texts are compared whole, so even a change of wording or spacing
// fails here.
TEST(RecordTablesTest, NameTextsCountTextsAndClosedness) {
  // One expectation per record, filled positionally: the descriptor, its two texts, then its
  // policy on undeclared members. The two texts have the same type, so swapping them in a row
  // would still compile and only show up as a failed comparison.
  struct Case {
    // A reference member has to be bound when the row is initialised, so a row cannot leave its
    // descriptor out. Records normally supply it through their static json_record(); the tool
    // dispatch descriptor comes from the free function tool_dispatch_descriptor_record() instead,
    // yet its texts follow the same pattern.
    const json::RecordDesc& desc;
    // The text a reader puts after "expected" when the input has the wrong shape altogether.
    // Reading the bare string "event" as a stored event, for instance, gives `invalid type: string
    // "event", expected struct StoredEvent`.
    std::string_view name_text;
    // The text used when an array form ends before a required member. Three elements for a stored
    // event give "invalid length 3, expected struct StoredEvent with 4 elements". It is empty for
    // BudgetV1 and VerificationInputs, where a short array leaves no required member unfilled, so
    // there is no such message to word.
    std::string_view count_text;
    // The policy belongs to each record alone and is not inherited from the record around it.
    // StrategyPortfolioConfigV1 is closed while its module items are open, and RunManifestV1 is
    // open while the request budget limits and usage inside it are closed. Changing one row
    // therefore says nothing about the nested records, which need their own rows.
    json::Unknown unknown;
  } cases[] = {
      {ArtifactRefV1::json_record(), "struct ArtifactRefV1", "struct ArtifactRefV1 with 4 elements", json::Open},
      {EvidenceRefV1::json_record(), "struct EvidenceRefV1", "struct EvidenceRefV1 with 3 elements", json::Open},
      {BudgetV1::json_record(), "struct BudgetV1", "", json::Open},
      {RequestBudgetLimitsV1::json_record(), "struct RequestBudgetLimitsV1", "struct RequestBudgetLimitsV1 with 8 elements", json::Closed},
      {RequestBudgetUsageV1::json_record(), "struct RequestBudgetUsageV1", "struct RequestBudgetUsageV1 with 8 elements", json::Closed},
      {ContractErrorV1::json_record(), "struct ContractErrorV1", "struct ContractErrorV1 with 4 elements", json::Open},
      {CompetitionResultV1::json_record(), "struct CompetitionResultV1", "struct CompetitionResultV1 with 13 elements", json::Open},
      {CompetitionResultV1TermAnnotationItem::json_record(), "struct CompetitionResultV1TermAnnotationItem", "struct CompetitionResultV1TermAnnotationItem with 7 elements", json::Closed},
      {CompetitionResultV1Trace::json_record(), "struct CompetitionResultV1Trace", "struct CompetitionResultV1Trace with 2 elements", json::Open},
      {RunManifestV1::json_record(), "struct RunManifestV1", "struct RunManifestV1 with 16 elements", json::Open},
      {VerificationReportV1::json_record(), "struct VerificationReportV1", "struct VerificationReportV1 with 10 elements", json::Open},
      {VerificationReportV1LayerItem::json_record(), "struct VerificationReportV1LayerItem", "struct VerificationReportV1LayerItem with 2 elements", json::Open},
      {StrategyPortfolioConfigV1::json_record(), "struct StrategyPortfolioConfigV1", "struct StrategyPortfolioConfigV1 with 14 elements", json::Closed},
      {StrategyPortfolioConfigV1RoutingPolicy::json_record(), "struct StrategyPortfolioConfigV1RoutingPolicy", "struct StrategyPortfolioConfigV1RoutingPolicy with 1 element", json::Open},
      {StrategyPortfolioConfigV1ContextAdmissionPolicy::json_record(), "struct StrategyPortfolioConfigV1ContextAdmissionPolicy", "struct StrategyPortfolioConfigV1ContextAdmissionPolicy with 5 elements", json::Closed},
      {StrategyPortfolioConfigV1StatePolicy::json_record(), "struct StrategyPortfolioConfigV1StatePolicy", "struct StrategyPortfolioConfigV1StatePolicy with 5 elements", json::Closed},
      {StrategyPortfolioConfigV1ModuleItem::json_record(), "struct StrategyPortfolioConfigV1ModuleItem", "struct StrategyPortfolioConfigV1ModuleItem with 5 elements", json::Open},
      {StrategyPortfolioConfigV1Composition::json_record(), "struct StrategyPortfolioConfigV1Composition", "struct StrategyPortfolioConfigV1Composition with 4 elements", json::Open},
      {StrategyPortfolioConfigV1CompositionNodeItem::json_record(), "struct StrategyPortfolioConfigV1CompositionNodeItem", "struct StrategyPortfolioConfigV1CompositionNodeItem with 6 elements", json::Open},
      {StrategyPortfolioConfigV1WinnerPolicy::json_record(), "struct StrategyPortfolioConfigV1WinnerPolicy", "struct StrategyPortfolioConfigV1WinnerPolicy with 2 elements", json::Open},
      {StrategyPortfolioConfigV1CancellationPolicy::json_record(), "struct StrategyPortfolioConfigV1CancellationPolicy", "struct StrategyPortfolioConfigV1CancellationPolicy with 2 elements", json::Open},
      {StrategyPortfolioConfigV1Budget::json_record(), "struct StrategyPortfolioConfigV1Budget", "struct StrategyPortfolioConfigV1Budget with 3 elements", json::Closed},
      {StrategyPortfolioConfigV1BudgetEscalation::json_record(), "struct StrategyPortfolioConfigV1BudgetEscalation", "struct StrategyPortfolioConfigV1BudgetEscalation with 3 elements", json::Open},
      {StrategyPortfolioConfigV1RegistrySnapshot::json_record(), "struct StrategyPortfolioConfigV1RegistrySnapshot", "struct StrategyPortfolioConfigV1RegistrySnapshot with 2 elements", json::Open},
      {StrategyPortfolioConfigV1RegistrySnapshotModuleItem::json_record(), "struct StrategyPortfolioConfigV1RegistrySnapshotModuleItem", "struct StrategyPortfolioConfigV1RegistrySnapshotModuleItem with 5 elements", json::Open},
      {StrategyPortfolioConfigV1ConfigPatcheItem::json_record(), "struct StrategyPortfolioConfigV1ConfigPatcheItem", "struct StrategyPortfolioConfigV1ConfigPatcheItem with 5 elements", json::Open},
      {InlineCanonicalProfileDocument::json_record(), "struct InlineCanonicalProfileDocument", "struct InlineCanonicalProfileDocument with 2 elements", json::Closed},
      {tool_dispatch_descriptor_record(), "struct ToolDispatchDescriptorV1", "struct ToolDispatchDescriptorV1 with 3 elements", json::Open},
      {VerifierDecisionWire::json_record(), "struct VerifierDecisionWire", "struct VerifierDecisionWire with 3 elements", json::Closed},
      {VerificationInputs::json_record(), "struct VerificationInputs", "", json::Closed},
      {NumericInput::json_record(), "struct NumericInput", "struct NumericInput with 3 elements", json::Closed},
      {SympyInput::json_record(), "struct SympyInput", "struct SympyInput with 1 element", json::Closed},
      {Z3Input::json_record(), "struct Z3Input", "struct Z3Input with 3 elements", json::Closed},
      {Lean4Input::json_record(), "struct Lean4Input", "struct Lean4Input with 1 element", json::Closed},
      {ContextNeedAssessmentV1::json_record(), "struct ContextNeedAssessmentV1", "struct ContextNeedAssessmentV1 with 11 elements", json::Closed},
      {ContextRouteDecisionV1::json_record(), "struct ContextRouteDecisionV1", "struct ContextRouteDecisionV1 with 6 elements", json::Closed},
      {PublishedEmbeddedToolContract::json_record(), "struct PublishedEmbeddedToolContract", "struct PublishedEmbeddedToolContract with 17 elements", json::Closed},
      {PublishedDeadlinePolicy::json_record(), "struct PublishedDeadlinePolicy", "struct PublishedDeadlinePolicy with 3 elements", json::Closed},
      {PublishedComplexityPolicy::json_record(), "struct PublishedComplexityPolicy", "struct PublishedComplexityPolicy with 6 elements", json::Closed},
      {StoredEvent::json_record(), "struct StoredEvent", "struct StoredEvent with 4 elements", json::Open},
      {TheoremIntentIrV1::json_record(), "struct TheoremIntentIrV1", "struct TheoremIntentIrV1 with 9 elements", json::Open},
      {TheoremCandidateIrV1::json_record(), "struct TheoremCandidateIrV1", "struct TheoremCandidateIrV1 with 4 elements", json::Open},
      {TheoremSubstitutionV1::json_record(), "struct TheoremSubstitutionV1", "struct TheoremSubstitutionV1 with 2 elements", json::Open},
      {AnswerIrV1::json_record(), "struct AnswerIrV1", "struct AnswerIrV1 with 4 elements", json::Open},
  };
  // The checks below are EXPECT rather than ASSERT, so one wrong row does not hide the state of
  // the rows after it, and a single run lists every mismatch.
  for (const Case& c : cases) {
    // Needs no extra label: on a mismatch the assertion prints both name texts, which already
    // identify the row.
    EXPECT_EQ(c.desc.name_text, c.name_text);
    // Streams the expected name because two differing count texts may not tell which record is
    // meant, above all when one of them is empty.
    EXPECT_EQ(c.desc.count_text, c.count_text) << c.name_text;
    // The policy value does not name its record either, so the row's name is added here as well.
    // This compares only the declared policy; whether a reader really skips or refuses an extra
    // member is exercised by tests that read documents, such as those for stored events.
    EXPECT_EQ(c.desc.unknown, c.unknown) << c.name_text;
  }
}

}  // namespace
}  // namespace pellrun::contracts
