/*
 * Checks the reading and writing of verification reports and of the records inside them: layer
 * items, evidence references, artifact references and the enums they use. Text goes in through
 * read_ok or read_error, and the results are compared as structs, as exact output or as exact
 * error messages. Many report cases start from sample_report() and alter it, either with
 * edit_member or by editing its value form. Objects and positional arrays are both accepted, and
 * the tests pin which members may be left out of each.
 */
#include "contracts/verification_report.h"

#include <gtest/gtest.h>

#include "document_samples.h"

namespace pellrun::contracts {
namespace {

using testing::edit_member;
using testing::read_error;
using testing::read_ok;
using testing::sample_report;

// Shared by the layer status and the aggregate status, which are separate enums with the same five
// spellings.
constexpr std::string_view kStatusList = "one of `pass`, `fail`, `unavailable`, `error`, `skipped_by_policy`";

TEST(SchemaVersionV1Test, AcceptsOnlyV1InBothEnumerationForms) {
  EXPECT_EQ(json::to_compact_string(json::to_value(SchemaVersionV1::V1)), R"("v1")");
  EXPECT_EQ(read_ok<SchemaVersionV1>(R"("v1")"), SchemaVersionV1::V1);
  // An enum may also be written as an object whose single key is the variant name. A variant
  // without data must hold null there, so {"v1":1} is refused for its content and {} for having no
  // key.
  EXPECT_EQ(read_ok<SchemaVersionV1>(R"({"v1":null})"), SchemaVersionV1::V1);
  EXPECT_EQ(read_error<SchemaVersionV1>(R"("v2")"), "unknown variant `v2`, expected `v1`");
  EXPECT_EQ(read_error<SchemaVersionV1>(R"("V1")"), "unknown variant `V1`, expected `v1`");
  EXPECT_EQ(read_error<SchemaVersionV1>(R"({"v1":1})"), "invalid type: integer `1`, expected unit");
  EXPECT_EQ(read_error<SchemaVersionV1>(R"({})"), "invalid value: map, expected map with a single key");
  EXPECT_EQ(read_error<SchemaVersionV1>("1"), "invalid type: integer `1`, expected string or map");
}

TEST(VerificationReportV1Test, TextWriterKeepsDeclarationOrder) {
  // The first evidence reference has no artifact and shows no `artifact_ref` at all, not a null.
  // Obligations are free-form objects and are written back with their contents, the empty one
  // included.
  EXPECT_EQ(json::to_text(sample_report()),
            R"({"schema_version":"v1","report_id":"report-1","problem_ref":"problem://1",)"
            R"("candidate_ref":"candidate://1","obligations":[{"a":[true],"b":1},{}],)"
            R"("layers":[{"layer":"numeric","status":"pass"},{"layer":"symbolic","status":"skipped_by_policy"}],)"
            R"("aggregate_status":"fail","confidence":0.75,"calibration_version":"cal-1",)"
            R"("evidence_refs":[{"evidence_id":"verifier-audit:1","kind":"verifier"},)"
            R"({"evidence_id":"artifact://x","kind":"artifact","artifact_ref":{"artifact_id":"x","kind":"file","sha256":"abc"}}]})");
}

TEST(VerificationReportV1Test, IntegerConfidenceReadsAsDouble) {
  const VerificationReportV1 back = read_ok<VerificationReportV1>(edit_member(sample_report(), "confidence", "1"));
  EXPECT_EQ(back.confidence, 1.0);
  // A whole number gains a decimal point when written, so an input of 1 comes back as 1.0. The
  // value is equal but the bytes are not, which matters to anyone comparing or hashing the text.
  EXPECT_NE(json::to_text(back).find(R"("confidence":1.0,)"), std::string::npos);
}

TEST(VerificationReportV1Test, TenElementArrayFormReads) {
  // The elements stand in declaration order: version, three references, obligations, layers,
  // status, confidence, calibration version and evidence.
  const auto r = read_ok<VerificationReportV1>(R"(["v1","a","b","c",[],[],"pass",0.5,"cal",[]])");
  EXPECT_EQ(r.report_id, "a");
  EXPECT_EQ(r.aggregate_status, VerificationReportV1AggregateStatus::Pass);
  EXPECT_EQ(r.confidence, 0.5);
  // Too many elements and too few give different messages. Eleven is the real length, found after
  // all ten members were read; with three elements, reading fails at position 3, where
  // `candidate_ref` should be.
  EXPECT_EQ(read_error<VerificationReportV1>(R"(["v1","a","b","c",[],[],"pass",0.5,"cal",[],1])"),
            "invalid length 11, expected fewer elements in array");
  EXPECT_EQ(read_error<VerificationReportV1>(R"(["v1","a","b"])"),
            "invalid length 3, expected struct VerificationReportV1 with 10 elements");
}

TEST(VerificationReportV1Test, RefusalsFollowMemberOrderRules) {
  const VerificationReportV1 sample = sample_report();
  {
    // Both missing members are required, and `report_id` is named because it is declared first. In
    // the sorted value `layers` would come first, so the input order plays no part here.
    json::Value v = json::to_value(sample);
    v.as_object().erase("report_id");
    v.as_object().erase("layers");
    EXPECT_EQ(json::read<VerificationReportV1>(v).error().text, "missing field `report_id`");
  }
  // Passing std::nullopt removes the member, while the text "null" further down keeps it with a
  // null value.
  EXPECT_EQ(read_error<VerificationReportV1>(edit_member(sample, "schema_version", std::nullopt)),
            "missing field `schema_version`");
  EXPECT_EQ(read_error<VerificationReportV1>(edit_member(sample, "evidence_refs", std::nullopt)),
            "missing field `evidence_refs`");
  {
    // With two bad values the input order decides. The value is sorted, so "PASS" under
    // `aggregate_status` is met before the number under `report_id`, although `report_id` is
    // declared earlier.
    json::Value v = json::to_value(sample);
    v.as_object().insert_or_assign("aggregate_status", json::Value("PASS"));
    v.as_object().insert_or_assign("report_id", json::Value(5));
    EXPECT_EQ(read_error<VerificationReportV1>(json::to_compact_string(v)),
              std::string("unknown variant `PASS`, expected ") + std::string(kStatusList));
  }
  EXPECT_EQ(read_error<VerificationReportV1>(edit_member(sample, "schema_version", R"("v2")")),
            "unknown variant `v2`, expected `v1`");
  EXPECT_EQ(read_error<VerificationReportV1>(edit_member(sample, "obligations", R"(["x"])")),
            R"(invalid type: string "x", expected a map)");
  // Null doesn't stand for a default: confidence is required and must be a number.
  EXPECT_EQ(read_error<VerificationReportV1>(edit_member(sample, "confidence", "null")),
            "invalid type: null, expected f64");
  EXPECT_EQ(read_error<VerificationReportV1>("\"report\""),
            R"(invalid type: string "report", expected struct VerificationReportV1)");
}

TEST(VerificationReportV1Test, StatusSpellingsAreExact) {
  for (std::string_view bad : {"PASS", "Fail", "skippedbypolicy", "skipped-by-policy"}) {
    // The words are listed bare, so quotes are added here to make valid JSON strings. The message
    // shows the rejected word without them.
    const std::string input = std::string("\"") + std::string(bad) + "\"";
    const std::string expected = "unknown variant `" + std::string(bad) + "`, expected " + std::string(kStatusList);
    // Both enums are checked with the same input, so that a spelling accepted by one and refused
    // by the other would be noticed.
    EXPECT_EQ(read_error<VerificationReportV1LayerItemStatus>(input), expected);
    EXPECT_EQ(read_error<VerificationReportV1AggregateStatus>(input), expected);
  }
  EXPECT_EQ(read_ok<VerificationReportV1AggregateStatus>(R"({"skipped_by_policy":null})"),
            VerificationReportV1AggregateStatus::SkippedByPolicy);
  EXPECT_EQ(read_error<EvidenceRefV1Kind>(R"("Tool")"),
            "unknown variant `Tool`, expected one of `tool`, `verifier`, `derivation`, `citation`, `artifact`");
}

TEST(EvidenceRefV1Test, OptionalMembersNullOrMissingAreLeftOut) {
  // A null optional member and an unknown member are both accepted, and neither leaves a trace in
  // the struct or in the output.
  const auto e = read_ok<EvidenceRefV1>(R"({"evidence_id":"mcp:x","kind":"tool","artifact_ref":null,"other":1})");
  EXPECT_EQ(e, (EvidenceRefV1{"mcp:x", EvidenceRefV1Kind::Tool, std::nullopt}));
  EXPECT_EQ(json::to_text(e), R"({"evidence_id":"mcp:x","kind":"tool"})");
  // The optional third element may be left out or given as null, with an equal result. The second
  // is required, so one element is too short; the message still says 3 elements because it counts
  // the optional one.
  EXPECT_EQ(read_ok<EvidenceRefV1>(R"(["mcp:x","tool"])"), e);
  EXPECT_EQ(read_ok<EvidenceRefV1>(R"(["mcp:x","tool",null])"), e);
  EXPECT_EQ(read_error<EvidenceRefV1>(R"(["mcp:x"])"), "invalid length 1, expected struct EvidenceRefV1 with 3 elements");
  EXPECT_EQ(read_error<EvidenceRefV1>(R"(["mcp:x","tool",null,4])"), "invalid length 4, expected fewer elements in array");

  const auto a = read_ok<ArtifactRefV1>(R"({"artifact_id":"a","kind":"k","sha256":null,"uri":"file:///x"})");
  EXPECT_EQ(a, (ArtifactRefV1{"a", "k", std::nullopt, std::string("file:///x")}));
  // The value form also leaves out the null `sha256` and keeps the `uri` that follows it, so
  // absence in the middle doesn't affect later members.
  EXPECT_EQ(json::to_compact_string(json::to_value(a)), R"({"artifact_id":"a","kind":"k","uri":"file:///x"})");
  // Both trailing optionals may be left off an array. To give a `uri` in this form, a null would
  // have to hold the place of `sha256`.
  EXPECT_EQ(read_ok<ArtifactRefV1>(R"(["a","k"])"), (ArtifactRefV1{"a", "k", std::nullopt, std::nullopt}));
  EXPECT_EQ(read_error<ArtifactRefV1>(R"({"artifact_id":"a"})"), "missing field `kind`");
  EXPECT_EQ(read_error<ArtifactRefV1>(R"(["a"])"), "invalid length 1, expected struct ArtifactRefV1 with 4 elements");
}

TEST(VerificationReportV1LayerItemTest, ExtraMemberIsDroppedAndBothMembersRequired) {
  const auto item = read_ok<VerificationReportV1LayerItem>(R"({"layer":"l","status":"error","why":[1,2]})");
  EXPECT_EQ(json::to_text(item), R"({"layer":"l","status":"error"})");
  // Neither member of a layer item has a default, so an array of one is too short and an object
  // without `layer` is refused even with a valid status.
  EXPECT_EQ(read_error<VerificationReportV1LayerItem>(R"(["l"])"),
            "invalid length 1, expected struct VerificationReportV1LayerItem with 2 elements");
  EXPECT_EQ(read_error<VerificationReportV1LayerItem>(R"({"status":"pass"})"), "missing field `layer`");
}

}  // namespace
}  // namespace pellrun::contracts
