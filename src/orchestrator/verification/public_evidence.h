// What may stand in a verifier's public evidence: the private-marker test
// that text shown to a model or kept as evidence must pass, and the form of a
// public evidence reference. The verifier ports refuse rather than clean: a
// text that fails these tests is never repaired.
//
// Pure functions; safe on any thread.
#pragma once

#include <cstddef>
#include <string_view>

namespace pellrun::orchestrator {

// Longest public evidence reference, in bytes. An audit reference of the
// in-memory sink is 491 bytes plus its sequence digits, so it fits.
inline constexpr std::size_t kMaxPublicEvidenceRefBytes = 512;

// True when `text` holds a Unicode white-space character anywhere (malformed
// UTF-8 bytes are not white space).
bool has_white_space_character(std::string_view text) noexcept;

// True when the ASCII-lower-cased text contains "bearer " (with the blank),
// "api_key", "access_token", "chain_of_thought", "private_reasoning",
// "hidden_reasoning", "file://", "/home/", "/tmp/" or "\users\".
bool contains_private_marker(std::string_view text);

// True for 1 to kMaxPublicEvidenceRefBytes bytes without white space and
// without a private marker. The text is tested as given (callers trim first
// where their rule says so).
bool is_public_evidence_ref(std::string_view text);

}  // namespace pellrun::orchestrator
