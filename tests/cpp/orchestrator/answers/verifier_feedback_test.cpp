#include "orchestrator/answers/verifier_feedback.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "json/parser.h"

namespace pellrun::orchestrator {
namespace {

using std::nullopt;

json::Value parse(std::string_view text) { return json::parse(text).value(); }

TEST(VerifierFeedbackCorrection, ReadsTheLastDifferingNumberAfterTheLastPhrase) {
  struct Row {
    std::string summary;
    std::string rejected;                  // JSON text
    std::optional<std::string> correction;  // JSON text
  } rows[] = {
      {"the candidate 12 is wrong; the correct answer is 15", "12", "15"},
      {"the candidate 12 is wrong; the correct answer is 15", "15", nullopt},
      {"the candidate 12 is wrong; the correct answer is 15", R"({"value":"15"})", nullopt},
      {"the value should be x2 or 3", "1", "3"},
      {"the hidden_cot says the correct answer is 15", "12", nullopt},
      {"no phrase here: 15", "12", nullopt},
      {"The Correct Value is -4", "4", "-4"},
      {"it should be 2.5", "2", "2.5"},
      {"it should be 3/4 not 1/2", "0.5", R"("3/4")"},  // 1/2 is the rejected 0.5
      {"it should be 3/4 not 1/2", R"("1/2")", R"("3/4")"},
      {"it should be -3/4", "0", R"("-3/4")"},
      {"it should be x-3", "0", "3"},       // a sign after a letter does not count
      {"it should be 5-3", "0", "3"},       // nor one after a digit; 5 is kept too
      {"it should be 5_ or 6", "0", "6"},   // 5 touches an underscore
      {"must be 1e5", "0", nullopt},        // both digit runs touch a letter
      {"equals 99999999999999999999 or 7", "0", "7"},  // out of range is skipped
      {"equals 3 but should be 9 and 3", "3", "9"},    // the right-most phrase starts the scan
      {"is actually +8", "0", "8"},
      {"is actually 8.", "0", "8"},
  };
  for (const Row& row : rows) {
    const auto correction = verifier_feedback_correction(row.summary, parse(row.rejected));
    EXPECT_EQ(correction, row.correction ? std::optional<json::Value>(parse(*row.correction)) : nullopt)
        << row.summary << " / " << row.rejected;
  }
}

TEST(VerifierFeedbackCorrection, LongSummariesStayLinear) {
  std::string summary = "the correct answer is ";
  for (int i = 0; i < 100'000; ++i) summary += "1 ";
  summary += "2";
  EXPECT_EQ(verifier_feedback_correction(summary, json::Value(1)), json::Value(2));
}

}  // namespace
}  // namespace pellrun::orchestrator
