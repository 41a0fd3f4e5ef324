/*
 * Runs tables of literal texts through keyword matching, domain classification, difficulty scoring
 * and Unicode lower-casing, and compares exact results. The domain feeds the score, the score
 * falls into a difficulty bucket, and the combined classifier has to agree with that chain.
 * Several score expectations are written as sums of separate terms, which shows where a changed
 * weight or cap belongs. The tests share no state, so their order does not matter.
 */
#include "reasoning/analysis/classification.h"

#include <gtest/gtest.h>

#include "reasoning/analysis/unicode_lower.h"

namespace pellrun::reasoning {
namespace {

// A match needs a boundary at both ends. ASCII letters and digits break it, while é and Chinese
// characters do not, hence "ringé" matches and "ring2" does not. The space in "mod " is part of
// the keyword, so the boundary is tested after it: "(" passes and "7" fails. A trailing star lifts
// the right-hand check but not the left-hand one, and an empty stem matches nothing. In "codes and
// an ode" the search must go on past the rejected hit inside "codes".
TEST(ClassificationTest, KeywordMatcherBoundaries) {
  struct Case {
    const char* text;
    const char* keyword;
    bool match;
  } cases[] = {
      {"x mod (7)", "mod ", true},      {"x mod 7", "mod ", false},   {"an ode to joy", "ode", true},
      {"code", "ode", false},           {"odes", "ode", false},       {"ode", "ode", true},
      {"the string ring", "ring", true}, {"string", "ring", false},   {"homeomorphism", "homeomorph*", true},
      {"xhomeomorphic", "homeomorph*", false}, {"anything", "*", false}, {"text", "", false},
      {"é ring", "ring", true},         {"ringé", "ring", true},      {"ring2", "ring", false},
      {"a_b", "_b", false},             {"base _b", "_b", true},      {"3_b", "_b", false},
      {"中文组合数学", "组合", true},    {"residue at 0", "residue", true}, {"the resident", "residue", false},
      {"codes and an ode", "ode", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(keyword_matches(c.text, c.keyword), c.match) << c.text << " / " << c.keyword;
  }
}

TEST(ClassificationTest, DomainAndDifficultyOnTheWorkedTexts) {
  struct Case {
    const char* text;
    MathDomain domain;
    std::uint16_t score;
    Difficulty difficulty;
  } cases[] = {
      {"", MathDomain::General, 180, Difficulty::Routine},
      {" \t\n", MathDomain::General, 180, Difficulty::Routine},
      {"Compute 2+3.", MathDomain::General, 180, Difficulty::Routine},
      {"Prove that there are infinitely many primes.", MathDomain::NumberTheory, 620, Difficulty::MultiStep},
      {"Prove that 2 is prime, and compute its square.", MathDomain::NumberTheory, 640, Difficulty::MultiStep},
      {"Find all positive integers n such that n^2+1 is divisible by n+1.", MathDomain::Combinatorics, 1000,
       Difficulty::CompetitionHard},
      {"  Solve for x", MathDomain::Algebra, 440, Difficulty::MultiStep},
      {"求证：对任意正整数n，n^2+n是偶数", MathDomain::General, 680, Difficulty::CompetitionHard},
  };
  // The scorer takes the domain as an argument and is given the expected one, so a wrong
  // classification fails on its own line without shifting the score as well.
  for (const auto& c : cases) {
    EXPECT_EQ(classify_math_domain(c.text), c.domain) << c.text;
    EXPECT_EQ(difficulty_score(c.text, c.domain), c.score) << c.text;
    // This call gets the text alone, so its difficulty also depends on the domain being found
    // correctly.
    const auto [difficulty, risk] = classify_difficulty(c.text);
    EXPECT_EQ(difficulty, c.difficulty) << c.text;
    EXPECT_EQ(risk, risk_band_of(c.difficulty));
  }
}

// Solve wording gives way to a more specific subject: the heat equation text opens with it and
// still lands in Pde, while "solve it" alone gives Algebra. Word boundaries hold here too, so
// "solvex" and "resident" fall through to General.
TEST(ClassificationTest, LexiconOrderGuardsAndFallbacks) {
  EXPECT_EQ(classify_math_domain("Show that the modulo arithmetic on a triangle"), MathDomain::Geometry);
  EXPECT_EQ(classify_math_domain("Consider the string ring"), MathDomain::AbstractAlgebra);
  EXPECT_EQ(classify_math_domain("What is the residue of f at 0?"), MathDomain::ComplexAnalysis);
  EXPECT_EQ(classify_math_domain("The resident"), MathDomain::General);
  EXPECT_EQ(classify_math_domain("Solve the heat equation on a rod"), MathDomain::Pde);
  EXPECT_EQ(classify_math_domain("Find the eigenvalues of the matrix"), MathDomain::LinearAlgebra);
  EXPECT_EQ(classify_math_domain("solvex"), MathDomain::General);
  EXPECT_EQ(classify_math_domain("\u3000solve it"), MathDomain::Algebra);  // ideographic space is white space
}

TEST(ClassificationTest, NonEnglishTexts) {
  // Chinese keywords match as plain substrings.
  EXPECT_EQ(classify_math_domain("计算概率"), MathDomain::Probability);
  EXPECT_EQ(classify_math_domain("求解方程 x^2=1"), MathDomain::Algebra);
  // solve and compute forms (mixed 600), one '=' (35), Algebra (80).
  EXPECT_EQ(difficulty_score("求解方程 x^2=1", MathDomain::Algebra), 715);
  // Full Unicode lower-casing: capital Greek and the Kelvin sign.
  EXPECT_EQ(classify_math_domain("FIND THE \u212AKT POINTS"), MathDomain::Optimization);
  EXPECT_EQ(classify_math_domain("ΛΥΣΗ: HOLOMORPHIC ΣΥΝΑΡΤΗΣΗ"), MathDomain::ComplexAnalysis);
  // Capital sigma lower-cases by position, to ς at the end of a word and to σ elsewhere.
  EXPECT_EQ(unicode_lower("ΟΔΟΣ ΣΟΦΟΣ"), "οδος σοφος");
  EXPECT_EQ(unicode_lower("ΟΔΟΣ"), "οδος");
  EXPECT_EQ(unicode_lower("Ünïcödé ÀÉ"), "ünïcödé àé");
  // One code point becomes two here, so the output can be longer than the input.
  EXPECT_EQ(unicode_lower("İ"), "i\u0307");
  // Ill-formed bytes are kept; the rest is still lower-cased.
  EXPECT_EQ(unicode_lower("\xff\xc3 ABC \xc3\x89"), "\xff\xc3 abc \xc3\xa9");
  EXPECT_EQ(classify_math_domain("\xff\xfe PROBABILITY"), MathDomain::Probability);
  // Score counts use the input text: full-width separators and relations.
  EXPECT_EQ(difficulty_score("a\uFF0Cb\uFF1Bc \u2264 d \u2265 e", MathDomain::General), 180 + 40 + 70);
}

// Length adds one point per 140 letters, up to 250. A backslash adds 18, up to 216, so 500 of them
// give 500 / 140 = 3 for length plus the capped 216.
TEST(ClassificationTest, ScoreTermsAndCaps) {
  EXPECT_EQ(difficulty_score(std::string(139, 'a'), MathDomain::General), 180);
  EXPECT_EQ(difficulty_score(std::string(140, 'a'), MathDomain::General), 181);
  EXPECT_EQ(difficulty_score(std::string(1000000, 'a'), MathDomain::General), 180 + 250);
  EXPECT_EQ(difficulty_score(std::string(5, '\\'), MathDomain::General), 180 + 90);
  EXPECT_EQ(difficulty_score(std::string(500, '\\'), MathDomain::General), 180 + 3 + 216);
  // The length term is at its cap of 250 here, which leaves 400 for the relation term.
  EXPECT_EQ(difficulty_score(std::string(100000, '='), MathDomain::General), 180 + 650);
  EXPECT_EQ(difficulty_score(std::string(100000, '='), MathDomain::NumericalAnalysis), 1000);
  // Lower bounds are inclusive: 320 opens MultiStep and 650 opens CompetitionHard.
  EXPECT_EQ(difficulty_bucket(319), Difficulty::Routine);
  EXPECT_EQ(difficulty_bucket(320), Difficulty::MultiStep);
  EXPECT_EQ(difficulty_bucket(649), Difficulty::MultiStep);
  EXPECT_EQ(difficulty_bucket(650), Difficulty::CompetitionHard);
}

// These texts are too short for a length point and have no separators or relations, so the
// expected values are the base scores of the chosen form.
TEST(ClassificationTest, PrimaryFormRules) {
  // prove and solve without a compute keyword: mixed.
  EXPECT_EQ(difficulty_score("prove the equation", MathDomain::General), 600);
  // enumerate beats the others when prove+compute are not both present.
  EXPECT_EQ(difficulty_score("how many roots", MathDomain::General), 470);
  EXPECT_EQ(difficulty_score("classify", MathDomain::General), 620);
}

}  // namespace
}  // namespace pellrun::reasoning
