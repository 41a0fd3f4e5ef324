// The public event chain: each chained event carries the hash of its
// predecessor and its own hash, so a reader can prove that no event was
// dropped, reordered or altered. Also the check that an event holds only
// public content, and the bounded public projection of JSON values that
// this check and the file trace use.
//
// Pure functions; safe on any thread. The bounded projection stops at 16
// levels, so hostile values cost little and never exhaust the stack.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "json/value.h"

namespace pellrun::orchestrator {

// The text whose digest is the head of an empty chain.
inline constexpr std::string_view kEmptyChainSeed = "reasoning-event-chain-v1:empty";
// The label under which trace events are checked.
inline constexpr std::string_view kPublicEventLabel = "public reasoning event";
// Levels kept by the bounded projection (depth 0 to 15).
inline constexpr std::size_t kMaxPublicJsonDepth = 16;
// Longest string kept whole; a longer one is cut to at most
// kTruncatedStringBytes bytes plus kTruncationMarker.
inline constexpr std::size_t kMaxPublicStringBytes = 4096;
inline constexpr std::size_t kTruncatedStringBytes = 4082;
inline constexpr std::string_view kTruncationMarker = "...[TRUNCATED]";
// Elements of an array, members of an object, kept by the projection.
inline constexpr std::size_t kMaxPublicJsonElements = 256;

// sha256_hex of kEmptyChainSeed.
std::string empty_chain_head();

// The chain hash of one event: the SHA-256 (64 lower-case hex digits) of the
// compact, key-sorted text of {"event": e, "prev_hash": prev, "sequence": n},
// where e is a copy of the event whose "event_hash" member (when the event
// is an object) is set to the empty string. Total: cannot fail.
std::string public_event_hash(std::uint64_t sequence, std::string_view prev_hash, const json::Value& event);

// The bounded public copy of a value at `depth`: "[MAX_DEPTH]" from depth
// 16 on; a string that (trimmed) starts with '{' or '[' and reads as JSON is
// replaced by the compact text of its parsed value, redacted and bounded one
// level deeper; strings over kMaxPublicStringBytes are cut at a character
// boundary and marked; arrays and objects keep their first 256 elements
// (members in key order); null, booleans and numbers are unchanged.
json::Value bound_public_json(const json::Value& value, std::size_t depth = 0);

// bound_public_json at depth 0 of the value redacted with `secrets`.
json::Value redact_and_bound_json(std::span<const std::string_view> secrets, const json::Value& value);

// Success when redaction with `secrets` and the bounded projection would
// both leave the event unchanged; otherwise "{label} contains unsafe public
// content".
std::expected<void, std::string> check_public_event_content(std::span<const std::string_view> secrets,
                                                            const json::Value& event, std::string_view label);

}  // namespace pellrun::orchestrator
