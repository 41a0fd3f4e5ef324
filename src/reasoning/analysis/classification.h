// The problem-text classifiers: a fixed bilingual keyword lexicon assigns a
// MathDomain, and a score from 0 to 1000 (task form, text features, domain)
// buckets the text into a Difficulty with its RiskBand. Both match keywords
// against a fully Unicode-lower-cased copy of the text with one shared
// matcher. Deterministic, total and safe on any thread.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "contracts/routing_decisions.h"
#include "reasoning/blueprint/blueprint.h"

namespace pellrun::reasoning {

using Difficulty = contracts::Difficulty;
using RiskBand = contracts::RiskBand;

// The kind of task a text asks for; used only inside the score.
enum class TaskForm : std::uint8_t {
  Compute, Solve, Enumerate, Prove, Classify, Optimize, Approximate, Construct, Disprove, Mixed,
};

// Whether `keyword` occurs in the already lower-cased `text`: non-ASCII
// keywords as plain substrings; ASCII keywords as whole words, or, with a
// trailing "*", as stems that need only a word boundary on the left. Word
// characters are ASCII letters and digits.
bool keyword_matches(std::string_view lowered_text, std::string_view keyword) noexcept;

// The first lexicon group that matches decides; General when none does
// (Algebra for a text that begins with "solve ").
MathDomain classify_math_domain(std::string_view text);
// Same, on a text that is already lower-cased.
MathDomain classify_lowered_math_domain(std::string_view lowered_text);

// The score from 0 to 1000 of `text` (not lower-cased) classified in `domain`.
std::uint16_t difficulty_score(std::string_view text, MathDomain domain);

// The difficulty and the risk band at the same position.
std::pair<Difficulty, RiskBand> classify_difficulty(std::string_view text);

// Bucketing: below 320 routine, below 650 multi_step, else competition_hard.
Difficulty difficulty_bucket(std::uint16_t score) noexcept;
RiskBand risk_band_of(Difficulty difficulty) noexcept;

}  // namespace pellrun::reasoning
