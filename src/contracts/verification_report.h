// Verification report and evidence references: the report of a run's
// terminal candidate (the `verification` member of the competition result),
// its layer items, and the typed evidence references behind it.
//
// All four records are open (undeclared members are skipped and not written
// back). Absent optional members are left out by both writers. A confidence
// that is not finite is written as null, which the reader then refuses, so
// such a report does not read back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "contracts/schema_version.h"
#include "json/record.h"

namespace pellrun::contracts {

// The five statuses of one verification layer.
enum class VerificationReportV1LayerItemStatus : std::uint8_t { Pass, Fail, Unavailable, Error, SkippedByPolicy };
// The aggregate status: a distinct enumeration with the same five spellings.
enum class VerificationReportV1AggregateStatus : std::uint8_t { Pass, Fail, Unavailable, Error, SkippedByPolicy };
// Evidence kinds, in declaration order.
enum class EvidenceRefV1Kind : std::uint8_t { Tool, Verifier, Derivation, Citation, Artifact };

constexpr auto json_spellings(VerificationReportV1LayerItemStatus) {
  using E = VerificationReportV1LayerItemStatus;
  return json::spellings<E>({{E::Pass, "pass"},
                             {E::Fail, "fail"},
                             {E::Unavailable, "unavailable"},
                             {E::Error, "error"},
                             {E::SkippedByPolicy, "skipped_by_policy"}});
}
constexpr auto json_spellings(VerificationReportV1AggregateStatus) {
  using E = VerificationReportV1AggregateStatus;
  return json::spellings<E>({{E::Pass, "pass"},
                             {E::Fail, "fail"},
                             {E::Unavailable, "unavailable"},
                             {E::Error, "error"},
                             {E::SkippedByPolicy, "skipped_by_policy"}});
}
constexpr auto json_spellings(EvidenceRefV1Kind) {
  using E = EvidenceRefV1Kind;
  return json::spellings<E>({{E::Tool, "tool"},
                             {E::Verifier, "verifier"},
                             {E::Derivation, "derivation"},
                             {E::Citation, "citation"},
                             {E::Artifact, "artifact"}});
}

// The stored artifact behind an evidence reference. `kind` is free text.
struct ArtifactRefV1 {
  std::string artifact_id;
  std::string kind;
  std::optional<std::string> sha256;  // not validated
  std::optional<std::string> uri;

  static const json::RecordDesc& json_record();
  friend bool operator==(const ArtifactRefV1&, const ArtifactRefV1&) = default;
};

struct EvidenceRefV1 {
  std::string evidence_id;
  EvidenceRefV1Kind kind = EvidenceRefV1Kind::Tool;
  std::optional<ArtifactRefV1> artifact_ref;

  static const json::RecordDesc& json_record();
  friend bool operator==(const EvidenceRefV1&, const EvidenceRefV1&) = default;
};

struct VerificationReportV1LayerItem {
  std::string layer;  // free text naming the layer
  VerificationReportV1LayerItemStatus status = VerificationReportV1LayerItemStatus::Pass;

  static const json::RecordDesc& json_record();
  friend bool operator==(const VerificationReportV1LayerItem&, const VerificationReportV1LayerItem&) = default;
};

struct VerificationReportV1 {
  SchemaVersionV1 schema_version = SchemaVersionV1::V1;
  std::string report_id;
  std::string problem_ref;
  std::string candidate_ref;
  std::vector<json::Object> obligations;  // each element must be an object
  std::vector<VerificationReportV1LayerItem> layers;
  VerificationReportV1AggregateStatus aggregate_status = VerificationReportV1AggregateStatus::Pass;
  double confidence = 0.0;  // NaN and infinities are written as null
  std::string calibration_version;
  std::vector<EvidenceRefV1> evidence_refs;

  static const json::RecordDesc& json_record();
  // Doubles compare by value, so a NaN confidence never compares equal.
  friend bool operator==(const VerificationReportV1&, const VerificationReportV1&) = default;
};

}  // namespace pellrun::contracts
