// Answers for problems with "[ANS]" blanks: how many blanks a problem has,
// the variable names that label them, stripping presentation units from a
// blank's value, and shaping a candidate array for the blank count.
//
// Only the text before "Options for each [ANS] blank" names blanks; the
// markers in an options section are choices, not blanks.
//
// Pure functions; safe on any thread; linear in their texts.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"

namespace pellrun::orchestrator {

inline constexpr std::string_view kAnswerBlankMarker = "[ANS]";
inline constexpr std::string_view kBlankOptionsHeading = "Options for each [ANS] blank";
// How far before a blank its "name =" is looked for, in bytes.
inline constexpr std::size_t kBlankLabelWindowBytes = 64;

// The problem text before the first kBlankOptionsHeading (the whole text
// when there is none).
std::string_view text_before_blank_options(std::string_view problem) noexcept;

// The problem's blank count: the non-overlapping "[ANS]" of
// text_before_blank_options (count_answer_blanks).
std::size_t problem_blank_count(std::string_view problem) noexcept;

// The units a blank's value may end in, by what they measure.
enum class BlankUnit { Degree, Second, Minute, Radian, Unit, Percent };

// The blank's value without its unit, or nothing when no unit was removed
// or what remains is not numeric. The first suffix that applies is removed:
// a final degree sign ("°" or "º"); the longest final LaTeX degree form
// ("^{\circ}", "^\circ", "\circ", "^{\degree}", "^\degree", "\degree"); a
// unit word (seconds, second, secs, sec, minutes, minute, mins, min,
// degrees, degree, radians, radian, rad, units, unit, percent; tried in this
// order, case-insensitively) that ends the text and is the whole text or
// follows white space, "%", "*" or "·"; a final "%". The rest is trimmed,
// stripped of trailing * , . : ; and "·", trimmed again, and returned when
// it holds a digit and only white space (tab, LF, FF, CR, space), the
// characters $ ( ) * + , - . / [ \ ] ^ { }, the letters e i p, digits, "·"
// and "π".
std::optional<std::string> strip_answer_unit(std::string_view text);

// A replacement for a candidate given the problem's blanks, or nothing (the
// candidate stays). Only arrays are reshaped:
//  - one blank: an array of 2 to 8 strings that are each one upper-case
//    ASCII letter (after trimming) becomes those letters joined ("AC");
//  - n >= 2 blanks and exactly n elements: numbers stay, strings lose their
//    unit (strip_answer_unit) where it is the one the problem writes right
//    after their blank ("30°" for "[ANS]°", "5 seconds" for "[ANS]
//    seconds", "10%" for "[ANS]\%"), any other element gives nothing; the
//    public projection of the new array is the result when at least one
//    element changed. Another unit stays with its value, which is then no
//    number of the problem's ("10 %" for a blank in grams, "17 degrees" for
//    one in feet): stripping it would make it one.
std::optional<json::Value> normalize_blank_candidate(std::string_view problem, const json::Value& candidate);

// An answer given as an object of one member per labelled blank ({"x": 3,
// "y": 1} for "x = [ANS], y = [ANS]"): the members' values in blank order,
// each projected (unwrap_value_envelope). Nothing unless the problem's
// blank labels (multi_blank_answer_labels) are as many as the members and
// each names one whose value projects.
std::optional<json::Value> labelled_blank_answer(std::string_view problem, const json::Object& entries);

// The labels of the problem's blanks, in blank order, duplicates kept: for
// each "[ANS]" the variable name written before the last "=" within the
// kBlankLabelWindowBytes bytes before it (white space and "$" between name
// and "=" allowed). The whole list is empty when some blank has no "=" in
// its window or its name does not end with an ASCII letter, and when there
// is no blank.
std::vector<std::string> multi_blank_answer_labels(std::string_view problem);

}  // namespace pellrun::orchestrator
