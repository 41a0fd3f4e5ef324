// Reading numbers, strings and per-variable values out of a candidate answer,
// and comparing a candidate with an expected answer value.
//
// A candidate arrives as ValidatedJson: a bare number, a numeric or textual
// string, an array, or an object that wraps the answer under one of the
// members "candidate", "answer", "value" or "result" (tried in that order).
// Two traversal rules use these wrapper members: the first-member rule (an
// object stands for its first present wrapper member) and the all-members
// rule (an object contributes what each present wrapper member contributes).
//
// Nothing here reports an error: an undecodable candidate reads as an empty
// list, none or false. Walks recurse at most as deep as a decoded value nests,
// which the JSON parser bounds. Pure; safe on any thread.
#pragma once

#include <array>
#include <cstddef>
#include <expected>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/validated_json.h"
#include "json/value.h"
#include "orchestrator/verification/closeness.h"
#include "orchestrator/verification/numeric_value.h"

namespace pellrun::orchestrator {

// The wrapper member names in the order they are tried.
inline constexpr std::array<std::string_view, 4> kCandidateWrapperMembers = {"candidate", "answer", "value", "result"};

// Whether `object` has a wrapper member and every wrapper member it has
// satisfies `answers`: an object that also offers another answer is not the
// answer.
template <class Answers>
bool every_wrapper_member(const json::Object& object, Answers&& answers) {
  bool any = false;
  for (std::string_view name : kCandidateWrapperMembers) {
    const json::Value* member = object.find(name);
    if (member == nullptr) continue;
    if (!answers(*member)) return false;
    any = true;
  }
  return any;
}

// A lower-case variable letter to its value, ordered by letter.
using VariableValues = std::map<char, NumericValue>;

// The numbers of a candidate that should answer with at most `count` values.
// Every leaf the candidate offers (a number, a string, a boolean or null;
// arrays element by element, objects by the all-members rule) is one value.
// More than `count` leaves are one answer only when they are the first
// `count` given again, whole, each time: the answer repeated in a list or
// under several wrapper members, whether it is one value or several
// ([14, "14", 14.0] and {"answer":14,"value":14} are 14;
// {"answer":[12,15],"value":[12,15]} is 12 and 15). Otherwise they give
// none: a list of answers is not the answer ([14, 15] and [14, "anything"] for
// one value, [12, 15, 99] and {"answer":[12,15],"value":[15,12]} for two).
// Then the numbers among the leaves in order, which may be fewer than
// `count`: finite JSON numbers (an integer as itself, one past 64 bits by the
// literal it was read from; one written with a fraction or an exponent as the
// double the caller is given, by its literal where that double writes back as
// it, such as 1e30; a double below 2^53 in magnitude as its binary value, and
// one of 2^53 or more as every integer that rounds to it: it may be the
// double of digits it does not hold, such as 9007199254740993.0, delivered as
// 9007199254740992.0) and strings that read as numbers (arithmetic text, else
// a plain number; exactly where their digits allow). A string
// longer than those readers take (128 bytes) that would read as a number but
// for its length, such as the 151 digits of 2^500, is a number past the bound
// (too_large): no check decides on it, and the model verifier does. A leaf
// given again stands for every number it was given as (either_of). Empty when
// the text does not decode.
std::optional<std::vector<NumericValue>> candidate_numbers_up_to(const core::ValidatedJson& candidate,
                                                                 std::size_t count);
// The one number a candidate answers with: candidate_numbers_up_to with a
// count of one, none when that gives no number.
std::optional<NumericValue> sole_candidate_number(const core::ValidatedJson& candidate);
// The writings, beyond a plain number, in which a check reads a value of the
// candidate: the names the value may be given before '=' ("m = 3", "slope =
// 3"), and the units of the problem that may follow it ("20 g", "20 grams",
// "40°"). Names and units are compared ignoring ASCII case. The spans must
// outlive the reading.
struct ValueWriting {
  std::span<const std::string_view> names;
  std::span<const std::string_view> units;
};

// A string of a candidate read as a number: plainly (arithmetic text, else a
// plain number, as candidate_numbers_up_to reads it) or, where that gives
// none, in `writing`: one of its names and '=' before the number, one of its
// units after it, or both ("m = 3", "20 g"). None when no reading takes the
// whole text.
std::optional<NumericValue> text_as_number_written(std::string_view text, const ValueWriting& writing);

// candidate_numbers_up_to, with strings read as text_as_number_written reads
// them and each read whole: a string that reads as no number ("fourteen",
// "14 apples") is an answer written otherwise, which stands in its place as a
// value no check decides on (past the bound, like a string too long to read),
// so the model verifier judges it unless another value is wrong; given again
// beside a value that is read, it leaves that value open too. Values that are
// read and differ are several answers (none): [14, 15, "x"] for one value. A
// boolean or a null is read, as a value that is no number (the numbers are
// then fewer than its values).
std::optional<std::vector<NumericValue>> candidate_numbers_read_whole(const core::ValidatedJson& candidate,
                                                                      std::size_t count,
                                                                      const ValueWriting& writing = {});

// Every string of the candidate, depth first (collect_candidate_strings);
// empty when the text does not decode.
std::vector<std::string> candidate_strings(const core::ValidatedJson& candidate);

// The values a candidate answers with, depth first: its numbers, strings,
// booleans and nulls, arrays element by element and objects by the
// all-members rule (so an object without wrapper members offers none). Empty
// when the text does not decode.
std::vector<json::Value> candidate_leaves(const core::ValidatedJson& candidate);

// Appends copies of strings; arrays element by element; objects by the
// all-members rule; other kinds add nothing.
void collect_candidate_strings(const json::Value& value, std::vector<std::string>& out);

// A finite number; a string read as arithmetic text, else as a plain number;
// an object by the first-member rule (its first present wrapper member
// decides, even when that reads as none); anything else none. Read exactly
// where it can be (see candidate_numbers_up_to).
std::optional<NumericValue> json_value_as_numeric_value(const json::Value& value);

// A trimmed text of 1 to 128 bytes: blanks, one sign and one '$' before the
// digits, then digits with commas or blanks (one kind) only as thousands
// separators (grouped_digits_length), then a point and digits, then an
// exponent (e or E, a sign, digits) only where the number written is an
// integer. "$1,234.50" gives 1234.5, "- 5" -5, "1 415" 1415, "1e5" 100000 and
// "9.007199254740993e15" 9007199254740993; "14, 15", "1 4", "$1$4", "1.5e-3",
// "1e", "5%" and "1.2.3" give none. Read exactly: "$1,000.10" is 100010/100.
std::optional<NumericValue> parse_plain_value(std::string_view text);

// White space removed and every other character replaced by its full Unicode
// lower-case mapping, character by character.
std::string compact_lowercase(std::string_view text);

// Structural comparison: the expected value unwrapped by the first-member
// rule; a candidate object matches when it has wrapper members and every one
// of them matches (an object that offers two different answers is not one of
// them). Numbers compare by judge_match (within a relative 1e-9, never a
// whole unit or more off; Undecided where an enclosure leaves that open: a
// power known only so, or a double of 2^53 or more that stands for every
// integer that rounds to it); a string against a number by reading the
// string as a number; two strings equal in compact_lowercase form or,
// failing that, as numbers; arrays of equal length pair by pair (Mismatch
// when a pair is one, else Undecided when a pair is). Every other pairing
// (booleans, null, an array against a scalar) is a Mismatch.
Verdict candidate_value_matches(const json::Value& candidate, const json::Value& expected);

// Why a candidate gives no value per variable.
enum class VariableValuesFailure {
  Missing,         // some variable has no readable value
  SeveralAnswers,  // an array of more values than variables, or wrapper members that disagree
};

// The candidate's value of every listed variable: from a text such as
// "x = 3, y = -2" (U+2212 read as '-'; a value written with thousands
// commas or a decimal comma, which would be cut at its first comma, is no
// value, nor one that words other than the next "name =" follow: "x = 4 and
// a half", "x = 3 times 4"), read whole: a variable given again must be given
// the same value, and one given two values is several answers ("x = 2, y =
// 1, x = 3", "x = 2, y = 1 or x = 1, y = 2"), while one that stands inside
// something else ("2x = 4", "x + y = 3") leaves it missing; from an ordered
// tuple, "(3, -2)" in list order or "(x, y) = (3, -2)" by its names (a
// comma that may separate thousands, "(1,500)", leaves it missing); from an
// array holding one value per variable in list order, or from an object by
// its wrapper members first (all of those that give values must give the
// same ones) and then by one member per variable letter.
std::expected<VariableValues, VariableValuesFailure> candidate_variable_values(const json::Value& candidate,
                                                                               std::span<const char> variables);

}  // namespace pellrun::orchestrator
