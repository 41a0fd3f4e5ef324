// Competition result: the public terminal result of one solve, with its
// term annotations, trace identity and public errors. It travels inside the
// delivery envelope and is stored as a run's result file.
//
// The text writer's bytes (declaration order, compact, absent optional
// members left out) name a committed result by their digest, so they must
// not vary for equal records. The value writer gives the same members sorted
// by name; reading either output back gives the same result (unless the
// report's confidence is not finite, see verification_report.h).
//
// CompetitionResultV1, its trace and ContractErrorV1 are open records
// (undeclared members are dropped); the term annotation is closed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "contracts/schema_version.h"
#include "contracts/verification_report.h"
#include "json/record.h"

namespace pellrun::contracts {

enum class CompetitionResultV1Status : std::uint8_t { Completed, Failed, Cancelled };
enum class CompetitionResultV1TermAnnotationItemTextSource : std::uint8_t { ReasoningSummary, EducationalExplanation };

constexpr auto json_spellings(CompetitionResultV1Status) {
  using E = CompetitionResultV1Status;
  return json::spellings<E>({{E::Completed, "completed"}, {E::Failed, "failed"}, {E::Cancelled, "cancelled"}});
}
constexpr auto json_spellings(CompetitionResultV1TermAnnotationItemTextSource) {
  using E = CompetitionResultV1TermAnnotationItemTextSource;
  return json::spellings<E>(
      {{E::ReasoningSummary, "reasoning_summary"}, {E::EducationalExplanation, "educational_explanation"}});
}

// One glossary term in one of the two explanation texts. The positions count
// code points in that text; the document form carries them unchecked.
struct CompetitionResultV1TermAnnotationItem {
  std::string annotation_id;
  CompetitionResultV1TermAnnotationItemTextSource text_source =
      CompetitionResultV1TermAnnotationItemTextSource::ReasoningSummary;
  std::int64_t start_code_point = 0;
  std::int64_t end_code_point = 0;
  std::string term;
  std::string definition;
  std::string follow_up_prompt;

  static const json::RecordDesc& json_record();
  friend bool operator==(const CompetitionResultV1TermAnnotationItem&,
                         const CompetitionResultV1TermAnnotationItem&) = default;
};

struct CompetitionResultV1Trace {
  std::string trace_id;
  std::string run_id;

  static const json::RecordDesc& json_record();
  friend bool operator==(const CompetitionResultV1Trace&, const CompetitionResultV1Trace&) = default;
};

// One public error of a run.
struct ContractErrorV1 {
  std::string code;
  std::string message;
  bool retryable = false;
  std::optional<std::string> caused_by_node_id;  // left out when absent

  static const json::RecordDesc& json_record();
  friend bool operator==(const ContractErrorV1&, const ContractErrorV1&) = default;
};

struct CompetitionResultV1 {
  SchemaVersionV1 schema_version = SchemaVersionV1::V1;
  std::string request_id;
  CompetitionResultV1Status status = CompetitionResultV1Status::Completed;
  json::Value answer;  // any value; null is a valid answer
  std::string reasoning_summary;
  std::string educational_explanation;
  // Absent is left out; a present empty list is written as [].
  std::optional<std::vector<CompetitionResultV1TermAnnotationItem>> term_annotations;
  VerificationReportV1 verification;
  std::vector<json::Object> tools;
  CompetitionResultV1Trace trace;
  json::Object metrics;
  json::Object provenance;
  std::vector<ContractErrorV1> errors;

  static const json::RecordDesc& json_record();
  friend bool operator==(const CompetitionResultV1&, const CompetitionResultV1&) = default;
};

}  // namespace pellrun::contracts
