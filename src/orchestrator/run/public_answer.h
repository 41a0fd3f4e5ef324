// Public answer normalisation: the official projection of an answer value
// (a number, a trimmed text, or a bounded non-empty array of them, possibly
// inside a value envelope) and the canonical key texts by which two answers
// are compared.
//
// Key forms: "rat:{n}/{d}" (exact reduced rational, 128-bit range),
// "sym:{text}" (lower-cased symbolic text), "seq:[{keys}]" (tuple or list),
// "matrix:[[..],[..]]" and "text:{text}" (anything else, white space
// collapsed). Equal keys mean the same answer.
//
// Pure functions; safe on any thread. Texts are bounded (512 bytes for an
// answer text, 16384 bytes for a projected value), and nesting is bounded
// (depth 8 for values), so no input exhausts the stack.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"

namespace pellrun::orchestrator {

// Longest answer text (after trimming white space) that has a key.
inline constexpr std::size_t kMaxAnswerTextBytes = 512;
// Deepest array level keyed by canonical_answer_key and kept by
// bounded_public_value (the top level is depth 0).
inline constexpr std::size_t kMaxAnswerDepth = 8;
// Numbers and texts one projection keeps in all.
inline constexpr std::uint32_t kMaxAnswerLeaves = 256;
// Longest compact text of a projected value (inclusive).
inline constexpr std::size_t kMaxProjectedAnswerBytes = 16384;
// Most elements of a reference array inside a value envelope.
inline constexpr std::size_t kMaxEnvelopeRefs = 256;

// The canonical key of an answer text, or nothing when the text is blank or
// longer than kMaxAnswerTextBytes after trimming. LaTeX delimiters, boxes,
// matrices, text commands, fractions and square roots are rewritten; exact
// rationals, sequences and symbolic texts get their own forms.
std::optional<std::string> normalize_public_answer(std::string_view text);

// The key of a JSON answer value at `depth` (callers pass 0): numbers by
// their JSON text (an integer past 64 bits by its literal, so it has the key
// of the same digits in a string; a double of 2^53 or more in magnitude,
// which may be the rounding of an integer it does not hold, by its exponent
// form, so it has no integer's key), strings as texts, non-empty arrays as
// "seq:[..]" of their elements' keys one level deeper. Nothing for null, booleans,
// objects, empty arrays, a depth above kMaxAnswerDepth, or any element
// without a key.
std::optional<std::string> canonical_answer_key(const json::Value& value, std::size_t depth = 0);

// Whether an answer value is, or holds in its arrays down to kMaxAnswerDepth,
// a double of 2^53 or more in magnitude: one that stands for every integer
// that rounds to it (9007199254740992.0 for 2^53 and 2^53 + 1 alike), so
// that its key names the double and not one answer, and an equal key
// certifies nothing.
bool holds_rounding_double(const json::Value& value, std::size_t depth = 0);

// A bounded copy of an answer value, or nothing. `leaves` is the caller's
// counter of numbers and texts kept so far in one projection (start at 0):
//  - a depth above kMaxAnswerDepth gives nothing;
//  - a number counts one leaf and is kept while fewer than kMaxAnswerLeaves
//    were counted before it;
//  - a text is trimmed; blank gives nothing without counting, otherwise it
//    counts like a number and is kept trimmed;
//  - a non-empty array is copied element by element one level deeper; the
//    first element that gives nothing makes the array nothing (the counter
//    keeps what it counted);
//  - null, booleans, objects and empty arrays give nothing.
std::optional<json::Value> bounded_public_value(const json::Value& value, std::size_t depth,
                                                std::uint32_t& leaves);
// The array form of the same rule: each item at depth + 1, sharing `leaves`.
std::optional<json::Value> bounded_public_array(const json::Array& items, std::size_t depth, std::uint32_t& leaves);

// The public answer of a candidate value, or nothing when it is not an
// official answer. An object must be a value envelope: it has "value" and
// no members other than "value", "artifact_ref" (a non-blank string),
// "artifact_refs" and "evidence_refs" (arrays of at most kMaxEnvelopeRefs
// non-blank strings); its answer is its "value". Any other value is its own
// answer. The answer is copied with bounded_public_value (fresh counter,
// depth 0) and refused when its compact text exceeds
// kMaxProjectedAnswerBytes.
std::optional<json::Value> unwrap_value_envelope(const json::Value& value);

// The comparison text of an answer value: the canonical key of its public
// answer when it has one; else, for a string, the string trimmed of white
// space; else the value's compact JSON text. Total: the JSON writer cannot
// fail, so two different unkeyed values never share a text through a
// failure (only blank strings give the empty text). Two answers are the
// same when these texts are equal byte for byte.
std::string answer_key_text(const json::Value& value);

// Whether a decision on one answer value holds for the other: their
// answer_key_text is equal and, where either public answer (the value itself
// when it has none) holds a double of 2^53 or more in magnitude
// (holds_rounding_double), those are equal values, double for double
// (json::Value equality): such a double's key is also the text of a string
// whose digits are exact ("9.007199254740992e15").
bool same_answer(const json::Value& a, const json::Value& b);

// "[" + entries joined by "," + "]": one row of a matrix key.
std::string format_matrix_row(const std::vector<std::string>& entries);

// `list` becomes the distinct texts of `list` and `other`, sorted by bytes.
void union_sorted_refs(std::vector<std::string>& list, const std::vector<std::string>& other);

// Steps of the normaliser, exposed for their own rules.

// The argument of the first `command` in `text`: after the command and any
// white space, the trimmed content of a brace group (nesting counted;
// nothing when it never closes), or else the first run of non-white-space
// characters with '$' trimmed from both ends (possibly empty); nothing when
// the command is absent or followed only by white space.
std::optional<std::string> latex_command_argument(std::string_view text, std::string_view command);

// An exact decimal: optional outer parentheses, one optional sign, digits
// with an optional fraction part (at least one part non-empty). Gives the
// unreduced numerator and the denominator 10^k (k fraction digits), or
// nothing on any other text or a signed 128-bit overflow.
struct DecimalRational {
  __int128 numerator = 0;
  __int128 denominator = 1;
};
std::optional<DecimalRational> parse_decimal_rational(std::string_view text);

}  // namespace pellrun::orchestrator
