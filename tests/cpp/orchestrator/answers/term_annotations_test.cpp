/*
 * These tests fix how glossary terms are found in the two public texts of a result and turned into
 * annotations. The finder scans one text and appends its matches to a list; the builder applies
 * this to the summary and then the explanation, caps the total and gives no value when nothing
 * matched. Positions are half-open ranges counted in code points, not bytes, and the annotation
 * ids are built from them.
 */
#include "orchestrator/answers/term_annotations.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace pellrun::orchestrator {
namespace {

using contracts::CompetitionResultV1TermAnnotationItem;
using contracts::CompetitionResultV1TermAnnotationItemTextSource;

// (term, start, end) of each annotation in one text.
using Found = std::vector<std::tuple<std::string, std::int64_t, std::int64_t>>;

// Starts from an empty list for each text, so neither the cap nor earlier matches can affect a
// row, and keeps only the fields that depend on the position.
Found found_in(std::string_view text) {
  std::vector<CompetitionResultV1TermAnnotationItem> list;
  find_term_annotations(list, CompetitionResultV1TermAnnotationItemTextSource::ReasoningSummary, text);
  Found found;
  for (const auto& item : list) found.emplace_back(item.term, item.start_code_point, item.end_code_point);
  return found;
}

// "We sum the " is 11 characters long, so "area" covers 11 up to but not including 15. The id
// joins the text source, both offsets and the slug, so a shift in position changes the id too.
TEST(TermAnnotations, TheFirstAreaOfASummary) {
  const auto annotations = build_term_annotations("We sum the area of each part.", "");
  ASSERT_TRUE(annotations.has_value());
  ASSERT_EQ(annotations->size(), 1u);
  const CompetitionResultV1TermAnnotationItem& item = (*annotations)[0];
  EXPECT_EQ(item.annotation_id, "term-reasoning_summary-11-15-area");
  EXPECT_EQ(item.text_source, CompetitionResultV1TermAnnotationItemTextSource::ReasoningSummary);
  EXPECT_EQ(item.start_code_point, 11);
  EXPECT_EQ(item.end_code_point, 15);
  EXPECT_EQ(item.term, "area");
  EXPECT_EQ(item.definition, "Area measures the amount of two-dimensional space inside a shape.");
  EXPECT_EQ(item.follow_up_prompt, "Please explain how the area is computed in this solution.");
}

// A letter, digit or underscore touching a Latin term blocks the match, so "areas", "area2" and
// "area_x" give nothing. Case is ignored, but the reported term is the table's spelling. The
// Chinese term matches with a character directly before it, and its range 1 to 3 counts code
// points where the bytes would run from 3 to 9.
TEST(TermAnnotations, MatchesWholeWordsOutsideMath) {
  struct Row {
    std::string text;
    Found found;
  } rows[] = {
      {"The areas differ.", {}},
      {"Area first.", {{"area", 0, 4}}},
      {"Use coordinates.", {{"coordinates", 4, 15}}},
      {"area and area", {{"area", 0, 4}}},
      {"area_x or area2 or the area", {{"area", 23, 27}}},
      {"$area$ then area", {{"area", 12, 16}}},
      {"$$ area $$ area", {{"area", 11, 15}}},
      {"\\( area \\) area", {{"area", 11, 15}}},
      {"\\[ area \\] area", {{"area", 11, 15}}},
      {"costs $5 for the area", {{"area", 17, 21}}},  // an unclosed $ covers nothing
      {"$a$ and $$b area", {{"area", 12, 16}}},
      {"inclusion-exclusion and modulo", {{"inclusion-exclusion", 0, 19}, {"modulo", 24, 30}}},
      {"\xe6\xb1\x82\xe7\xa7\xaf\xe5\x88\x86\xef\xbc\x8c\xe5\x86\x8d\xe6\xb1\x82 area",  // 求积分，再求 area
       {{"\xe7\xa7\xaf\xe5\x88\x86", 1, 3}, {"area", 7, 11}}},
      {"", {}},
  };
  for (const Row& row : rows) EXPECT_EQ(found_in(row.text), row.found) << row.text;
}

// The slug lowercases, drops the hyphen and falls back to "unicode" when no ASCII letter or digit
// is left. Different Chinese terms can therefore share a slug, and the offsets in the id keep them
// apart within a text.
TEST(TermAnnotations, SlugsAndIds) {
  EXPECT_EQ(term_slug("inclusion-exclusion"), "inclusionexclusion");
  EXPECT_EQ(term_slug("\xe7\xa7\xaf\xe5\x88\x86"), "unicode");
  EXPECT_EQ(term_slug("Area51"), "area51");
  const auto annotations = build_term_annotations("", "\xe7\xa7\xaf\xe5\x88\x86");
  ASSERT_TRUE(annotations.has_value());
  EXPECT_EQ((*annotations)[0].annotation_id, "term-educational_explanation-0-2-unicode");
  EXPECT_EQ((*annotations)[0].text_source, CompetitionResultV1TermAnnotationItemTextSource::EducationalExplanation);
}

// The text names the terms in reverse, yet the result starts with "enumeration", its last word.
// The cap covers both texts together: the summary fills all eight places, "verifier" is dropped,
// and the explanation adds nothing.
TEST(TermAnnotations, EightAtMostInTableOrder) {
  const std::string nine =
      "verifier substitution area circle linear modulo inclusion-exclusion probability enumeration";
  const auto annotations = build_term_annotations(nine, "a linear area");
  ASSERT_TRUE(annotations.has_value());
  ASSERT_EQ(annotations->size(), 8u);
  std::vector<std::string> terms;
  for (const auto& item : *annotations) terms.push_back(item.term);
  EXPECT_EQ(terms, (std::vector<std::string>{"enumeration", "probability", "inclusion-exclusion", "modulo", "linear",
                                              "circle", "area", "substitution"}));
  EXPECT_FALSE(build_term_annotations("nothing to gloss", "here either").has_value());
  EXPECT_FALSE(build_term_annotations("", "").has_value());
}

TEST(TermAnnotations, EachEntryOncePerText) {
  // "coordinate" is refused (glued to "s"), then "coordinates" takes the span.
  EXPECT_EQ(found_in("coordinates"), (Found{{"coordinates", 0, 11}}));
  // The two forms are separate table entries, so each may match once: 0 to 10, then 11 to 22 after
  // the space.
  EXPECT_EQ(found_in("coordinate coordinates"), (Found{{"coordinate", 0, 10}, {"coordinates", 11, 22}}));
  // Both texts may carry the same entry.
  const auto annotations = build_term_annotations("the area", "the area");
  ASSERT_TRUE(annotations.has_value());
  EXPECT_EQ(annotations->size(), 2u);
  EXPECT_EQ((*annotations)[1].annotation_id, "term-educational_explanation-4-8-area");
}

}  // namespace
}  // namespace pellrun::orchestrator
