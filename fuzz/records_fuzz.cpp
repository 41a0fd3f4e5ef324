// Fuzzes the record readers on the documents of the contracts area, read
// straight from text and from a parsed value. Every input is offered to each
// document in turn. For each one:
// - what the text reader accepts writes back to a canonical text that reads
//   as the same record and writes again to the same bytes, and both writers
//   (value and text) write the same members;
// - where the whole text also parses, the value reader agrees: it accepts
//   whatever the text reader accepts, with the same record, and whatever it
//   accepts reads the same from the value's compact text (the text reader
//   only refuses more, for duplicate members);
// - a refusal always carries a message.
// Seeds: fuzz/corpus/records_fuzz (one whole document of each kind).
#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "contracts/canonical_delivery.h"
#include "contracts/competition_result.h"
#include "contracts/context_admission.h"
#include "contracts/embedded_tool_contract.h"
#include "contracts/feedback_patch.h"
#include "contracts/problem_spec.h"
#include "contracts/routing_decisions.h"
#include "contracts/run_manifest.h"
#include "contracts/stored_event.h"
#include "contracts/strategy_binding.h"
#include "contracts/strategy_portfolio_config.h"
#include "contracts/strategy_profile.h"
#include "contracts/verification_report.h"
#include "contracts/verifier_reply.h"
#include "fuzz_check.h"
#include "json/parser.h"
#include "json/record.h"
#include "json/writer.h"

namespace {

using namespace pellrun;
using Parsed = std::expected<json::Value, json::ParseError>;

template <class T>
void check_document(std::string_view text, const Parsed& parsed) {
  auto from_text = json::read_text<T>(text);
  if (from_text) {
    const std::string written = json::to_text(*from_text);
    auto again = json::read_text<T>(written);
    FUZZ_CHECK(again.has_value() && *again == *from_text);
    FUZZ_CHECK(json::to_text(*again) == written);

    const json::Value value = json::to_value(*from_text);
    auto written_parsed = json::parse(written);
    FUZZ_CHECK(written_parsed.has_value() && *written_parsed == value);
    auto from_value = json::read<T>(value);
    FUZZ_CHECK(from_value.has_value() && *from_value == *from_text);
  } else {
    FUZZ_CHECK(!from_text.error().text.empty());
  }

  // The parser limits nesting; the text reader skips undeclared members of
  // any depth, so it may accept a text the parser refuses.
  if (!parsed) return;
  auto from_value = json::read<T>(*parsed);
  if (from_text) FUZZ_CHECK(from_value.has_value() && *from_value == *from_text);
  if (from_value) {
    auto from_compact = json::read_text<T>(json::to_compact_string(*parsed));
    FUZZ_CHECK(from_compact.has_value() && *from_compact == *from_value);
  } else {
    FUZZ_CHECK(!from_value.error().text.empty());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pellrun::contracts;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Parsed parsed = json::parse(text);

  // Run outcomes and their evidence.
  check_document<CompetitionResultV1>(text, parsed);
  check_document<VerificationReportV1>(text, parsed);
  check_document<RunManifestV1>(text, parsed);
  check_document<CanonicalDelivery>(text, parsed);
  check_document<StoredEvent>(text, parsed);
  // Model replies read with the record tables.
  check_document<VerifierDecisionWire>(text, parsed);
  check_document<VerificationInputs>(text, parsed);
  check_document<TheoremIntentIrV1>(text, parsed);
  check_document<ContextNeedAssessmentV1>(text, parsed);
  check_document<ContextRouteDecisionV1>(text, parsed);
  // Configuration and strategy documents (tagged variants, array forms).
  check_document<StrategyPortfolioConfigV1>(text, parsed);
  check_document<StrategyProfile>(text, parsed);
  check_document<StrategyRecipe>(text, parsed);
  check_document<StrategyFeedbackPatch>(text, parsed);
  check_document<PortfolioRouteDecision>(text, parsed);
  check_document<ProblemSpecV2>(text, parsed);
  check_document<ContextAdmissionArtifactV1>(text, parsed);
  check_document<PublishedEmbeddedToolContract>(text, parsed);
  return 0;
}
