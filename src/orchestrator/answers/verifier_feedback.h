// Reading a corrected value out of a failing verifier's public summary
// ("... the correct answer is 15"), so the executor can re-verify that
// value once. Pure; safe on any thread; linear in the summary.
#pragma once

#include <optional>
#include <string_view>

#include "json/value.h"

namespace pellrun::orchestrator {

// The corrected candidate, or nothing. The numbers after the right-most
// correction phrase ("correct answer", "correct total", "correct value",
// "correct result", "correct solution", "should be", "is actually", "must
// be", "equals"; case-insensitive) are read left to right: integers (64-bit,
// optionally signed), decimals (finite doubles) and fractions (kept as text
// such as "3/4"); a number touching an ASCII letter or "_" is skipped. The
// last of them whose answer key differs from the rejected candidate's is
// the correction. Nothing for a summary holding a private-reasoning marker.
std::optional<json::Value> verifier_feedback_correction(std::string_view summary, const json::Value& rejected);

}  // namespace pellrun::orchestrator
