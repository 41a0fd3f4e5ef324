/*
 * Supplies the member tables by which the shared JSON layer reads and writes verification reports.
 * The report table nests the layer and evidence tables, and an evidence reference may in turn nest
 * an artifact reference. Optional members carry no null_when_absent mark here, which is why an
 * absent one leaves no key behind.
 */
#include "contracts/verification_report.h"

namespace pellrun::contracts {

const json::RecordDesc& ArtifactRefV1::json_record() {
  using R = ArtifactRefV1;
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("ArtifactRefV1", json::Open, {
        json::field<&R::artifact_id>("artifact_id"),
        json::field<&R::kind>("kind"),
        json::field<&R::sha256>("sha256"),
        json::field<&R::uri>("uri"),
    });
  });
  return desc;
}

const json::RecordDesc& EvidenceRefV1::json_record() {
  using R = EvidenceRefV1;
  const json::RecordDesc& desc = json::made_once([&] {
    // `kind` is an enumeration here but plain text in the nested artifact reference, so "log" is
    // accepted there and refused here.
    return json::record<R>("EvidenceRefV1", json::Open, {
        json::field<&R::evidence_id>("evidence_id"),
        json::field<&R::kind>("kind"),
        json::field<&R::artifact_ref>("artifact_ref"),
    });
  });
  return desc;
}

const json::RecordDesc& VerificationReportV1LayerItem::json_record() {
  using R = VerificationReportV1LayerItem;
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("VerificationReportV1LayerItem", json::Open, {
        json::field<&R::layer>("layer"),
        json::field<&R::status>("status"),
    });
  });
  return desc;
}

const json::RecordDesc& VerificationReportV1::json_record() {
  using R = VerificationReportV1;
  const json::RecordDesc& desc = json::made_once([&] {
    // No entry ties aggregate_status to layers: a report whose only layer is "fail" and whose
    // aggregate is "pass" still reads, so agreement rests with the code that fills the report.
    return json::record<R>("VerificationReportV1", json::Open, {
        json::field<&R::schema_version>("schema_version"),
        json::field<&R::report_id>("report_id"),
        json::field<&R::problem_ref>("problem_ref"),
        json::field<&R::candidate_ref>("candidate_ref"),
        json::field<&R::obligations>("obligations"),
        json::field<&R::layers>("layers"),
        json::field<&R::aggregate_status>("aggregate_status"),
        json::field<&R::confidence>("confidence"),
        json::field<&R::calibration_version>("calibration_version"),
        json::field<&R::evidence_refs>("evidence_refs"),
    });
  });
  return desc;
}

}  // namespace pellrun::contracts
