#include "orchestrator/verification/known_problem_catalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "check_verdict.h"
#include "core/text.h"
#include "orchestrator/verification/deterministic_public_layer.h"
#include "orchestrator/verification/generic_public_checks.h"

namespace pellrun::orchestrator {
namespace {

using testing::candidate_json;
using testing::request;

constexpr std::string_view kRow1Problem =
    "Every morning Aya goes for a $9$-kilometer-long walk and stops at a coffee shop afterwards. When she walks at a "
    "constant speed of $s$ kilometers per hour, the walk takes her 4 hours, including $t$ minutes spent in the "
    "coffee shop. When she walks $s+2$ kilometers per hour, the walk takes her 2 hours and 24 minutes, including $t$ "
    "minutes spent in the coffee shop. Suppose Aya walks at $s+\\frac{1}{2}$ kilometers per hour. Find the number of "
    "minutes the walk takes her, including the $t$ minutes spent in the coffee shop.";

constexpr std::string_view kRow10Phrases =
    "Rectangles $ABCD$ and $EFGH$ are drawn such that $D,E,C,F$ are collinear. Also, $A,D,H,G$ all lie on a circle. "
    "If $BC=16$, $AB=107$, $FG=17$, and $EF=184$, what is the length of $CE$?";

constexpr std::string_view kRow19Phrases =
    "Let $ABCD$ be a tetrahedron such that $AB=CD= \\sqrt{41}$, $AC=BD= \\sqrt{80}$, and $BC=AD= \\sqrt{89}$. "
    "There exists a point inside the tetrahedron such that the distances from it to each of the faces are equal.";

std::optional<PublicFixture> match(std::string_view problem, std::string_view candidate) {
  return match_known_problem(request(problem, candidate));
}

TEST(KnownProblemCatalogueTest, RowsAreOrderedAndCarryTheirLabel) {
  const auto rows = known_problem_catalogue();
  ASSERT_EQ(rows.size(), 35u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].position, i + 1);
    EXPECT_GT(rows[i].answer, 0u);
    ASSERT_NE(rows[i].fingerprint, nullptr);
    const std::string prefix = "Deterministic public " + std::string(rows[i].label) + " accepted: ";
    EXPECT_TRUE(rows[i].message.starts_with(prefix)) << rows[i].message;
  }
}

TEST(KnownProblemCatalogueTest, RecognisedProblemAcceptsOnlyItsExactAnswer) {
  const std::string_view accepted[] = {
      "204",
      R"("  204 ")",
      R"({"answer":204})",
      R"({"result":{"value":"204"}})",
      R"({"candidate":"204","answer":204})",
      R"({"answer":204,"explanation":"5"})",
      R"({"value":"\u00a0204\u3000"})",
  };
  for (std::string_view candidate : accepted) {
    const std::optional<PublicFixture> row = match(kRow1Problem, candidate);
    ASSERT_TRUE(row.has_value()) << candidate;
    EXPECT_EQ(row->position, 1);
    EXPECT_EQ(row->message,
              "Deterministic public algebra check accepted: the two time equations give s=5/2 and a 24-minute coffee "
              "stop, so speed s+1/2 gives 180+24=204 minutes.");
  }
  const std::string_view refused[] = {
      "204.0", "2.04e2", R"("204.0")", R"("+204")", R"("0204")", R"("204 minutes")", R"("2 04")",
      "[204]", "null",   "-204",       "205",       R"({"answers":204})", R"({"other":204})", "true",
      // A second answer beside the right one.
      R"({"candidate":5,"answer":204})", R"({"answer":204,"result":"205"})", "[204, 205]",
  };
  for (std::string_view candidate : refused) EXPECT_EQ(match(kRow1Problem, candidate), std::nullopt) << candidate;
}

TEST(KnownProblemCatalogueTest, CandidateEqualsInteger) {
  EXPECT_TRUE(candidate_equals_integer(candidate_json("18446744073709551615"), 18446744073709551615u));
  EXPECT_FALSE(candidate_equals_integer(candidate_json("18446744073709551616"), 0));
  EXPECT_FALSE(candidate_equals_integer(candidate_json(R"({"answer":{"answer":{"answer":"7 "}}})"), 8));
  EXPECT_TRUE(candidate_equals_integer(candidate_json(R"({"answer":{"answer":{"answer":"7 "}}})"), 7));
}

TEST(KnownProblemCatalogueTest, VariantsAreNotRecognised) {
  std::string variant(kRow1Problem);
  variant.replace(variant.find("s+2"), 3, "s+3");
  EXPECT_EQ(match(variant, "204"), std::nullopt);
  EXPECT_EQ(match("", "204"), std::nullopt);
  // Row 12 needs \frac{96+144i}{z}; (96+144i)/z fingerprints as 96+144i/z.
  const std::string complex_row =
      "Find the largest possible real part of \\[(75+117i)z+\\frac{96+144i}{z}\\] where $z$ is a complex number "
      "with $|z|=4$.";
  EXPECT_EQ(match(complex_row, "540")->position, 12);
  std::string slashed = complex_row;
  slashed.replace(slashed.find("\\frac{96+144i}{z}"), 17, "(96+144i)/z");
  EXPECT_EQ(match(slashed, "540"), std::nullopt);
}

TEST(KnownProblemCatalogueTest, LetterCaseAndFormFeed) {
  EXPECT_EQ(match(core::ascii_lower(kRow1Problem), "204")->position, 1);
  std::string upper(kRow1Problem);
  for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  EXPECT_EQ(match(upper, "204")->position, 1);
  // "\f" of "\frac" arrived as one form-feed character.
  const std::size_t frac = kRow1Problem.find("\\frac");
  std::string form_feed(kRow1Problem.substr(0, frac));
  form_feed.push_back('\f');
  form_feed.append(kRow1Problem.substr(frac + 2));
  EXPECT_EQ(match(form_feed, "204")->position, 1);
}

TEST(KnownProblemCatalogueTest, FirstMatchingRowWins) {
  const std::string both = std::string(kRow10Phrases) + " " + std::string(kRow19Phrases);
  EXPECT_EQ(match(kRow10Phrases, "104")->position, 10);
  EXPECT_EQ(match(kRow19Phrases, "104")->position, 19);
  EXPECT_EQ(match(both, "104")->position, 10);
}

TEST(KnownProblemCatalogueTest, OneOfGroupsAcrossTexts) {
  // Row 9's one-of group mixes a fingerprint phrase and a lowered phrase.
  const std::string lottery =
      "Jen enters a lottery by picking $4$ distinct numbers from $S=\\{1,2,3,\\cdots,9,10\\}.$ She wins a prize if at "
      "least two of her numbers were $2$ of the randomly chosen numbers, and wins the grand prize if all four of her "
      "numbers were the randomly chosen numbers. Find $m+n$.";
  EXPECT_EQ(match(lottery, "116")->position, 9);
  std::string lowered_member = lottery;
  lowered_member.replace(lowered_member.find("S=\\{1,2,3,\\cdots,9,10\\}"), 23, "the set 1,2,3 up to 10");
  EXPECT_EQ(match(lowered_member, "116")->position, 9);
  // Row 27 has a one-character test (the digit 7 in the lowered text).
  const std::string digits =
      "Let $N$ be the greatest four-digit positive integer with the property that whenever one of its digits is "
      "changed to $1$, the resulting number is divisible by $7$. Let $Q$ and $R$ be the quotient and remainder when "
      "$N$ is divided by $1000$. Find $Q+R$.";
  EXPECT_EQ(match(digits, "699")->position, 27);
  EXPECT_EQ(match(digits, "698"), std::nullopt);
}

TEST(DeterministicPublicLayerTest, CatalogueDecisionShape) {
  const std::optional<LayerDecision> decision = deterministic_public_layer(request(kRow1Problem, "204"));
  ASSERT_TRUE(decision.has_value());
  EXPECT_EQ(decision->layer, VerifierLayer::DeterministicPublic);
  EXPECT_EQ(decision->status, VerificationStatus::Pass);
  EXPECT_TRUE(decision->authoritative);
  EXPECT_EQ(decision->evidence, std::nullopt);
  EXPECT_EQ(decision->summary, known_problem_catalogue()[0].message);
  EXPECT_TRUE(decision->evidence_refs.empty());
}

TEST(DeterministicPublicLayerTest, GenericChecksDecideFirstAndTheCatalogueNeverRejects) {
  // A wrong answer to a recognised problem is no decision: the model layer runs.
  EXPECT_EQ(deterministic_public_layer(request(kRow1Problem, "205")), std::nullopt);
  // A generic check decides, pass or fail, before the catalogue is scanned.
  const auto generic = deterministic_public_layer(request("What is 200 + 4?", "204"));
  ASSERT_TRUE(generic.has_value());
  EXPECT_EQ(generic->evidence, "generic.public_arithmetic");
  const auto rejected = deterministic_public_layer(request("What is 2 + 3?", "204"));
  ASSERT_TRUE(rejected.has_value());
  EXPECT_EQ(rejected->status, VerificationStatus::Fail);
  // A known problem with a question after it is no problem of a check's
  // family: the generic checks leave it alone.
  EXPECT_EQ(generic_public_checks(request(std::string(kRow1Problem) + " What is 200 + 4?", "204")), std::nullopt);
  EXPECT_EQ(deterministic_public_layer(request("Name a colour.", R"("blue")")), std::nullopt);
}

}  // namespace
}  // namespace pellrun::orchestrator
