#include "orchestrator/answers/blank_answers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "json/parser.h"

namespace pellrun::orchestrator {
namespace {

using std::nullopt;

json::Value parse(std::string_view text) { return json::parse(text).value(); }

TEST(ProblemBlankCount, CountsOnlyBeforeTheOptions) {
  EXPECT_EQ(problem_blank_count("no blanks"), 0u);
  EXPECT_EQ(problem_blank_count("a = [ANS]"), 1u);
  EXPECT_EQ(problem_blank_count("[ANS] [ANS] [ANS] Options for each [ANS] blank: [ANS] [ANS]"), 3u);
  EXPECT_EQ(problem_blank_count("[ANS][ANS]"), 2u);
  EXPECT_EQ(problem_blank_count("[ANS]]"), 1u);
}

TEST(StripAnswerUnit, RemovesOneUnitAndKeepsNumericRests) {
  struct Row {
    std::string text;
    std::optional<std::string> value;
  } rows[] = {
      {"90\xc2\xb0", "90"},   // 90°
      {"90\xc2\xba", "90"},   // 90º
      {"90^\\circ", "90"},
      {"90^{\\circ}", "90"},
      {"90\\circ", "90"},
      {"45^\\degree", "45"},
      {"90 degrees", "90"},
      {"90 Degrees.", nullopt},  // the word must end the text
      {"5 SECONDS", "5"},
      {"12 min", "12"},
      {"45%", "45"},
      {"45 percent", "45"},
      {"3 units", "3"},
      {"2*rad", "2"},
      {"7\xc2\xb7sec", "7"},  // 7·sec
      {"90deg", nullopt},
      {"5sec", nullopt},
      {"abc seconds", nullopt},
      {"degrees", nullopt},
      {"42", nullopt},  // no unit removed
      {"", nullopt},
      {"  ", nullopt},
      {" 1.5 *, seconds ", "1.5"},
      {"\\frac{\\pi}{2} rad", nullopt},  // letters of \frac
      {"2\xcf\x80 rad", "2\xcf\x80"},      // 2π rad
  };
  for (const Row& row : rows) EXPECT_EQ(strip_answer_unit(row.text), row.value) << row.text;
}

TEST(NormalizeBlankCandidate, ShapesArraysForTheBlanks) {
  struct Row {
    std::string problem;
    std::string candidate;
    std::optional<std::string> result;  // JSON text
  } rows[] = {
      {"[ANS]", R"(["A","C"])", R"("AC")"},
      {"[ANS]", R"([" B ","D","E"])", R"("BDE")"},
      {"[ANS]", R"(["a","C"])", nullopt},
      {"[ANS]", R"(["A"])", nullopt},
      {"[ANS]", R"(["A","B","C","D","E","F","G","H","I"])", nullopt},
      {"[ANS]", R"(["AB","C"])", nullopt},
      {"[ANS]\xc2\xb0 and [ANS]", "[\"30\xc2\xb0\",\"5\"]", R"(["30","5"])"},
      {"[ANS] and [ANS] seconds", R"([30,"5 seconds"])", R"([30,"5"])"},
      {"[ANS] and [ANS]", R"([30,5])", nullopt},
      {"[ANS] and [ANS]", R"(["30","5"])", nullopt},
      {"[ANS] and [ANS] sec", R"(["30 sec",null])", nullopt},
      {"[ANS] sec and [ANS]", R"(["30 sec",[1]])", nullopt},
      {"[ANS] [ANS] [ANS]", R"(["30 sec","5"])", nullopt},
      {"no blanks", R"(["30 sec","5"])", nullopt},
      {"[ANS] sec and [ANS]", R"("30 sec")", nullopt},
      // A value loses only the unit the problem writes right after its
      // blank, in any of its writings; any other unit is the value's own.
      {"[ANS] and [ANS]", "[\"30\xc2\xb0\",\"5\"]", nullopt},
      {"[ANS] degrees and $[ANS]$\\%", "[\"30\xc2\xb0\",\"5 percent\"]", R"(["30","5"])"},
      {"$[ANS]^\\circ$, [ANS]%", R"(["30 degrees","5%"])", R"(["30","5"])"},
      {"[ANS] minutes and [ANS] seconds", R"(["30 seconds","5 minutes"])", nullopt},
      {"[ANS] degrees and [ANS]", R"(["30 degrees","5 degrees"])", R"(["30","5 degrees"])"},
      {"[ANS] seconds and [ANS] secondary", R"(["30 s","5 sec"])", nullopt},
      // A mixture's grams, a triangle's degrees: a percent is no unit of
      // theirs, though the problem writes percents elsewhere.
      {"A 10% solution is mixed with a 40% solution to make 30 grams of a 20% solution. Grams of each: [ANS] and "
       "[ANS].",
       R"(["20 g","10 %"])", nullopt},
      {"In triangle ABC, angle B is twice angle A. Find A = [ANS], B = [ANS], C = [ANS].", R"(["40 %","80 %","60 %"])",
       nullopt},
  };
  for (const Row& row : rows) {
    const auto result = normalize_blank_candidate(row.problem, parse(row.candidate));
    if (row.result) {
      ASSERT_TRUE(result.has_value()) << row.problem << " " << row.candidate;
      EXPECT_EQ(*result, parse(*row.result)) << row.problem << " " << row.candidate;
    } else {
      EXPECT_FALSE(result.has_value()) << row.problem << " " << row.candidate;
    }
  }
}

TEST(LabelledBlankAnswer, ListsTheLabelledMembersInBlankOrder) {
  struct Row {
    std::string problem;
    std::string entries;
    std::optional<std::string> result;  // JSON text
  } rows[] = {
      {"x = [ANS], y = [ANS]", R"({"y":1,"x":3})", "[3,1]"},
      {"Find $a = $ [ANS] and $b =$ [ANS]", R"({"a":" 3 ","b":["4","5"]})", R"(["3",["4","5"]])"},
      {"x = [ANS], y = [ANS]", R"({"x":3})", nullopt},
      {"x = [ANS], y = [ANS]", R"({"x":3,"y":1,"z":2})", nullopt},
      {"x = [ANS], y = [ANS]", R"({"x":3,"z":1})", nullopt},
      {"x = [ANS], y = [ANS]", R"({"x":3,"y":null})", nullopt},
      {"x = [ANS], y = [ANS]", R"({"x":3,"y":{"v":1}})", nullopt},
      {"x = [ANS], y = [ANS], x = [ANS]", R"({"x":3,"y":1})", nullopt},
      {"[ANS] and [ANS]", R"({"x":3,"y":1})", nullopt},
      {"no blanks", "{}", nullopt},
  };
  for (const Row& row : rows) {
    const auto result = labelled_blank_answer(row.problem, parse(row.entries).as_object());
    if (row.result) {
      ASSERT_TRUE(result.has_value()) << row.problem << " " << row.entries;
      EXPECT_EQ(*result, parse(*row.result)) << row.problem << " " << row.entries;
    } else {
      EXPECT_FALSE(result.has_value()) << row.problem << " " << row.entries;
    }
  }
}

TEST(MultiBlankAnswerLabels, ReadsTheNameBeforeEachEqualsSign) {
  struct Row {
    std::string problem;
    std::vector<std::string> labels;
  } rows[] = {
      {"Find $a = $ [ANS] and $b =$ [ANS]", {"a", "b"}},
      {"x=[ANS], y = [ANS], x = [ANS]", {"x", "y", "x"}},
      {"Let total_sum = [ANS]", {"total_sum"}},
      {"Find b_1 = [ANS]", {}},
      {"a = [ANS] and then [ANS]", {"a", "a"}},  // the second window still holds "a ="
      {"a = [ANS] " + std::string(70, '.') + " [ANS]", {}},
      {"no blanks here", {}},
      {"a = [ANS] Options for each [ANS] blank: b = [ANS]", {"a"}},
      {"= [ANS]", {}},
  };
  for (const Row& row : rows) EXPECT_EQ(multi_blank_answer_labels(row.problem), row.labels) << row.problem;
}

TEST(MultiBlankAnswerLabels, AWindowInsideACharacterStartsAtTheNextOne) {
  // 23 three-byte characters and " q = " put the window's first byte on
  // the second byte of a character; the label is still read.
  std::string problem;
  for (int i = 0; i < 23; ++i) problem += "\xe4\xb8\x80";  // 一
  problem += " q = [ANS]";
  ASSERT_EQ((problem.find("[ANS]") - kBlankLabelWindowBytes) % 3, 1u);
  EXPECT_EQ(multi_blank_answer_labels(problem), std::vector<std::string>{"q"});
}

}  // namespace
}  // namespace pellrun::orchestrator
