/*
 * Fixes the written form of CompetitionResultV1 and the way its reader accepts or refuses input.
 * The tests start from sample_result(), change it as a record, as a JSON value or through
 * edit_member, and then compare the bytes, the record read back or the exact error text. Objects
 * and positional arrays are both covered, because the reader takes either form. The error texts
 * are part of what is tested, so a change of wording in the reader fails here.
 */
#include "contracts/competition_result.h"

#include <gtest/gtest.h>

#include "document_samples.h"

namespace pellrun::contracts {
namespace {

using testing::edit_member;
using testing::parse_or_die;
using testing::read_error;
using testing::read_ok;
using testing::sample_result;

// The exact text writer bytes of sample_result(): declaration order, no
// term_annotations member, compact.
constexpr std::string_view kSampleText =
    R"({"schema_version":"v1","request_id":"req-1","status":"completed","answer":{"unit":"m","value":42},)"
    R"("reasoning_summary":"summary","educational_explanation":"explanation",)"
    R"("verification":{"schema_version":"v1","report_id":"rep","problem_ref":"p","candidate_ref":"c",)"
    R"("obligations":[],"layers":[],"aggregate_status":"pass","confidence":0.5,"calibration_version":"v",)"
    R"("evidence_refs":[]},"tools":[{"a":2,"z":1}],"trace":{"trace_id":"trace-1","run_id":"run-1"},)"
    R"("metrics":{"nodes":3},"provenance":{},)"
    R"("errors":[{"code":"e1","message":"first","retryable":true},)"
    R"({"code":"e2","message":"second","retryable":false,"caused_by_node_id":"node-7"}]})";

// The comparison is byte for byte, so a change in member order, spacing or number format fails
// even if the new text would still read back to the same record.
TEST(CompetitionResultV1Test, TextWriterBytesAreFixed) {
  EXPECT_EQ(json::to_text(sample_result()), kSampleText);
}

// An empty annotation list is present, not absent: written as [] and read
// back as an empty list.
TEST(CompetitionResultV1Test, EmptyTermAnnotationsAreWrittenAndKept) {
  CompetitionResultV1 r = sample_result();
  EXPECT_TRUE(json::to_value(r).find("term_annotations") == nullptr);
  // emplace() with no arguments makes the optional hold an empty list, which differs from the
  // sample, where it holds nothing and the member is not written.
  r.term_annotations.emplace();
  const json::Value with_empty = json::to_value(r);
  ASSERT_NE(with_empty.find("term_annotations"), nullptr);
  EXPECT_TRUE(with_empty.find("term_annotations")->as_array().empty());
  EXPECT_NE(json::to_text(r).find(R"("educational_explanation":"explanation","term_annotations":[],)"),
            std::string::npos);
  const auto back = json::read<CompetitionResultV1>(with_empty).value();
  ASSERT_TRUE(back.term_annotations.has_value());
  EXPECT_TRUE(back.term_annotations->empty());
  // A null answer is a value in its own right and is written out. Leaving the member out would
  // make the document unreadable, since a missing answer is refused.
  r.answer = json::Value();
  EXPECT_NE(json::to_text(r).find(R"("answer":null,)"), std::string::npos);
}

// Each row but the last takes the sample and replaces one member with the given JSON text;
// std::nullopt removes the member instead. Some limits shown: 3.0 is not taken as an integer,
// 9223372036854775808 is one more than the largest i64, and an annotation in array form needs
// exactly 7 elements, so both 6 and 8 fail, with different messages.
TEST(CompetitionResultV1Test, ObjectFormRefusals) {
  const CompetitionResultV1 sample = sample_result();
  struct Case {
    std::string input;
    std::string_view error;
  } cases[] = {
      {edit_member(sample, "answer", std::nullopt), "missing field `answer`"},
      {edit_member(sample, "metrics", "null"), "invalid type: null, expected a map"},
      {edit_member(sample, "provenance", "[]"), "invalid type: sequence, expected a map"},
      {edit_member(sample, "tools", R"(["x"])"), R"(invalid type: string "x", expected a map)"},
      {edit_member(sample, "status", R"("Completed")"), "unknown variant `Completed`, expected one of `completed`, `failed`, `cancelled`"},
      {edit_member(sample, "errors", R"([{"code":"c","message":"m","retryable":true,"caused_by_node_id":3}])"),
       "invalid type: integer `3`, expected a string"},
      {edit_member(sample, "errors", R"([{"code":"c","message":"m","retryable":"yes"}])"), R"(invalid type: string "yes", expected a boolean)"},
      {edit_member(sample, "term_annotations", R"([{"annotation_id":"a","text_source":"reasoning_summary","start_code_point":3.0,)"
                                R"("end_code_point":1,"term":"t","definition":"d","follow_up_prompt":"f"}])"),
       "invalid type: floating point `3.0`, expected i64"},
      {edit_member(sample, "term_annotations", R"([["a","reasoning_summary",9223372036854775808,1,"t","d","f"]])"),
       "invalid value: integer `9223372036854775808`, expected i64"},
      {edit_member(sample, "term_annotations", R"([["a","summary",1,1,"t","d","f"]])"),
       "unknown variant `summary`, expected `reasoning_summary` or `educational_explanation`"},
      {edit_member(sample, "term_annotations", R"([["a","reasoning_summary",1,1,"t","d","f","extra"]])"),
       "invalid length 8, expected fewer elements in array"},
      {edit_member(sample, "term_annotations", R"([["a","reasoning_summary",1,1,"t","d"]])"),
       "invalid length 6, expected struct CompetitionResultV1TermAnnotationItem with 7 elements"},
      {edit_member(sample, "term_annotations", R"([{"annotation_id":"a","text_source":"reasoning_summary","start_code_point":1,)"
                                R"("end_code_point":1,"term":"t","definition":"d","follow_up_prompt":"f","note":0}])"),
       "unknown field `note`, expected one of `annotation_id`, `text_source`, `start_code_point`, `end_code_point`, "
       "`term`, `definition`, `follow_up_prompt`"},
      {edit_member(sample, "trace", R"(["t"])"), "invalid length 1, expected struct CompetitionResultV1Trace with 2 elements"},
      {edit_member(sample, "errors", R"([["c","m",true,null,5]])"), "invalid length 5, expected fewer elements in array"},
      {edit_member(sample, "errors", R"([["c","m"]])"), "invalid length 2, expected struct ContractErrorV1 with 4 elements"},
      {"5", "invalid type: integer `5`, expected struct CompetitionResultV1"},
  };
  for (const Case& c : cases) EXPECT_EQ(read_error<CompetitionResultV1>(c.input), c.error) << c.input;

  // Present members are read before the required check: a bad status wins
  // over a missing request_id.
  json::Value v = json::to_value(sample);
  // Two things are wrong in this document at once, so the error text tells which check came first.
  v.as_object().erase("request_id");
  v.as_object().insert_or_assign("status", json::Value(1));
  // The message says "string or map" because a status may be a plain string or an object with the
  // variant as its key, the form used in the next test.
  EXPECT_EQ(json::read<CompetitionResultV1>(v).error().text, "invalid type: integer `1`, expected string or map");
}

TEST(CompetitionResultV1Test, LenientFormsReadAndUndeclaredMembersAreDropped) {
  json::Value v = json::to_value(sample_result());
  // This is a reference into v, so the edits below land in the value that is read afterwards.
  auto& o = v.as_object();
  // Null for the optional list reads as absent, not as an empty list; otherwise the record would
  // differ from the sample.
  o.insert_or_assign("term_annotations", json::Value());
  o.insert_or_assign("status", parse_or_die(R"({"completed":null})"));
  o.insert_or_assign("extra", json::Value("x"));
  // Undeclared members are also placed inside trace and the first error, because dropping them at
  // the top level alone would not show that the nested readers do the same.
  o.find("trace")->as_object().insert_or_assign("extra", json::Value(1));
  o.find("errors")->as_array()[0].as_object().insert_or_assign("extra", json::Value(true));
  const CompetitionResultV1 back = json::read<CompetitionResultV1>(v).value();
  EXPECT_EQ(back, sample_result());
  EXPECT_EQ(json::to_text(back), kSampleText);

  // In array form the trailing optional element may be left off: three elements read the same as
  // four with a null at the end. The refusal table above shows that two elements are too few.
  const auto error = read_ok<ContractErrorV1>(R"(["c","m",false])");
  EXPECT_FALSE(error.caused_by_node_id.has_value());
  EXPECT_EQ(read_ok<ContractErrorV1>(R"(["c","m",false,null])"), error);
}

TEST(CompetitionResultV1Test, ArrayFormLengths) {
  const json::Value v = json::to_value(sample_result());
  json::Array elements;
  // The names stand in the order the array form expects, which gives each member its position. The
  // list has 13 names, with term_annotations at index 6 and errors at index 12.
  for (std::string_view name : {"schema_version", "request_id", "status", "answer", "reasoning_summary",
                                "educational_explanation", "term_annotations", "verification", "tools", "trace",
                                "metrics", "provenance", "errors"}) {
    const json::Value* m = v.find(name);
    // The sample has no term_annotations, but its position must still be filled. Without the null,
    // verification would move from index 7 to index 6 and be read as the annotation list.
    elements.push_back(m ? *m : json::Value());
  }
  EXPECT_EQ(json::read<CompetitionResultV1>(json::Value(elements)).value(), sample_result());
  // Builds an array of the first n elements; n must not exceed the 13 collected above.
  auto first = [&](std::size_t n) {
    return json::Value(json::Array(elements.begin(), elements.begin() + static_cast<std::ptrdiff_t>(n)));
  };
  // Twelve elements leave out only errors, at index 12, and the message gives that index as the
  // length.
  EXPECT_EQ(json::read<CompetitionResultV1>(first(12)).error().text,
            "invalid length 12, expected struct CompetitionResultV1 with 13 elements");
  // Six elements end just before term_annotations. That member is optional, so its absence is
  // passed over, and the reader stops at verification, index 7. This is why the message says 7 and
  // not 6.
  EXPECT_EQ(json::read<CompetitionResultV1>(first(6)).error().text,
            "invalid length 7, expected struct CompetitionResultV1 with 13 elements");
  // A copy with one element too many. The reader has filled all 13 members by then and refuses the
  // leftover one, so an undeclared member is dropped only in object form.
  json::Array longer = elements;
  longer.push_back(json::Value(1));
  EXPECT_EQ(json::read<CompetitionResultV1>(json::Value(longer)).error().text,
            "invalid length 14, expected fewer elements in array");
}

}  // namespace
}  // namespace pellrun::contracts
