// Small scanners over a public problem text that the deterministic checks
// share: number extraction in three flavours, the one rule for whether a
// number read is the whole of its number (which the readers of a problem
// template's places apply, template_places.h), the first dollar amount, the
// fingerprint form that phrases are matched against, the count of answer
// blanks and the compact number form used to write derived answers.
//
// The number scanners read exactly as well (NumericValue), for the checks
// that compare a candidate with the value (judge_match) and the structural
// formula answers, which derive their numbers exactly; extract_numbers is a
// thin double view for readers that need no more.
//
// Every scanner makes one left-to-right pass (or a fixed few) over its text,
// so a long text costs linear time; the whole-number rule reads what stands
// between a number and its neighbours a fixed few times. Pure; safe on any
// thread.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "orchestrator/verification/numeric_value.h"

namespace pellrun::orchestrator {

// The answer blank of a problem text, one per requested answer.
inline constexpr std::string_view kAnswerBlank = "[ANS]";

// Every signed decimal number in text order. A digit, sign or point opens a
// number; digits and one point extend it; any other byte (a second point or
// sign included) closes it and is examined again, so "5-3" gives 5 and -3,
// "1,000" gives 1 and 0 and "1.2.3" gives 1.2 and 0.3. A number of several
// hundred digits reads as an infinity.
std::vector<double> extract_numbers(std::string_view text);
// The same numbers read exactly as well (read_decimal).
std::vector<NumericValue> extract_numeric_values(std::string_view text);

// A number of extract_numeric_values with the byte offsets [start, end) of
// its digits and point; its sign, when it has one, stands just before start.
struct TextNumber {
  NumericValue value;
  std::size_t start = 0;
  std::size_t end = 0;
};
// The numbers of extract_numeric_values with their places in `text`, for a
// reader that asks whether it read one of them whole (number_stands_whole).
std::vector<TextNumber> extract_text_numbers(std::string_view text);

// The first maximal run of ASCII digits and points (no sign) read as a
// decimal (read_decimal); none when there is no run or when that first run
// does not read ("1.2.3", a lone point), and none when it is not the whole
// of its number ("1" of "1,000", "1 000", "12,5" or "1 1/2", see
// number_stands_whole). Later runs are never tried.
std::optional<NumericValue> first_numeric_value_in_text(std::string_view text) noexcept;

// After blanks and brackets ( ) [ ] { }: a number that starts at a digit,
// sign or point and runs over digits and at most one point; it must hold a
// digit and be finite (read_decimal). "2x" gives 2, "(-3)" gives -3, "+ 5"
// and "x" give none.
std::optional<NumericValue> leading_numeric_value(std::string_view text) noexcept;

// The length of the digits at the start of `text` read across thousands
// separators: a first group of one to three digits, not starting with 0, may
// go on with groups of `separator` and exactly three digits. A separator
// anywhere else ends the digits before it: with ',' "1,234,567.5" gives 9,
// "14,15" 2, "1234,567" 4, "1,2345" 1 and "0,014" 1. 0 when `text` does not
// start with a digit.
std::size_t grouped_digits_length(std::string_view text, char separator) noexcept;

// The same for a reader that takes groups written with any one of
// `separators` (one kind throughout, the first that parts a group), then a
// point and digits: with "," and " ", "4,000.5" gives 7, "4 000" 5, "4,000 000"
// 5 and "4'000" 1.
std::size_t grouped_number_length(std::string_view text, std::span<const std::string_view> separators) noexcept;

// Every thousands separator a number is read across where one kind is used
// throughout: a comma, LaTeX's "{,}" and "\," (a thin space), a blank, a
// no-break space (U+00A0), a narrow no-break space (U+202F), a thin space
// (U+2009), an apostrophe and the typeset apostrophe (U+2019). A reader that
// takes fewer names its own.
inline constexpr std::string_view kThousandsSeparators[] = {
    ",", "{,}", "\\,", " ", "\u00a0", "\u202f", "\u2009", "'", "\u2019",
};

// The number at the start of `text` read across groups of one of
// `separators` (grouped_number_length), written plain: its digits and point
// without the separators ("1,234.5" gives "1234.5", "4 000" gives "4000").
// Empty when `text` does not start with a digit.
std::string grouped_number_plain(std::string_view text, std::span<const std::string_view> separators);

// Whole numbers. A check that reads a number from a text decides on it only
// where it read the whole of it: where what stands on each side of the
// characters it took cannot continue a number. A number ends at
// - the text's start or end, or a line break;
// - white space (or LaTeX's "~", "\,", "\;", "\:", "\ ", "\quad" and the
//   like) followed by a word that is no scale word and no unit before another
//   number ("30 seconds", not "1.2 million" nor "2 minutes 30"), or by
//   anything else that is not a digit, a vulgar fraction, "\frac" of digits
//   or a multiplication by a power of ten. A word that connects two numbers
//   ("and", "or", "to", "of", "in", "per", "for", "times", "are", ...) is
//   no unit: "3 and 5", "$150 in 2024" and "4 times 5" are two numbers each,
//   while "and" before a fraction ("2 and 1/2", "2 and a half"), "and" after
//   a scale word ("1 thousand and 5") and "times" before a power of ten
//   ("3 times 10^5") go on with the number;
// - white space followed by digits that are no group of the number: not
//   three digits, not two or more that start with 0, no numerator and no
//   two-digit group of an Indian number ("1 5 2 7", not "1 000", "1 05",
//   "1 1/2" nor "12 50 000");
// - sentence punctuation: ',' ';' ':' '!' '?' and a '.' followed by white
//   space or the end ("12:30" is two numbers);
// - a comma between items of a list of three or more that is no grouped
//   number ("1,2,3", not "1,000,000" nor "1,00,000"), or of a bracketed pair
//   ("(1,500)", "[4,5]");
// - a bracket, an operator other than '/' and '^' (+ - * = < > and the
//   relation and minus signs), '%', '$', a quote, or a word attached to the
//   number that is no scale word, no exponent and no unit before another
//   number ("2x", not "5k", "1e3" nor "2min30").
// Anything else may continue it: a digit or point, '/', '^' (but for LaTeX's
// degree sign, "30^\circ"), '_', '{', an
// apostrophe, prime or degree sign before a digit, a comma that is neither of
// the above ("1,000", "12,5", "0,125"), and every character not named above
// (U+00B7, U+066B, U+066C, U+FF0C among them).

// Whether what stands before byte offset `start` of `text` may continue a
// number that starts there.
bool number_goes_on_before(std::string_view text, std::size_t start) noexcept;
// Whether what stands from byte offset `end` of `text` on may continue a
// number that ends there.
bool number_goes_on_after(std::string_view text, std::size_t end) noexcept;
// Whether the number a reader took at byte offsets [start, end) of `text` is
// the whole of it: nothing on either side may continue it.
bool number_stands_whole(std::string_view text, std::size_t start, std::size_t end) noexcept;

// Whether LaTeX layout starts at byte offset `i` of `text`: a space ("\,",
// "\;", "\quad", "~" and the like, as the rule above reads them) or a
// command whose argument is text ("\text", "\mathrm", "\mbox", ...).
bool latex_layout_at(std::string_view text, std::size_t i) noexcept;

// The bytes of one unit of spacing at byte offset `i` of `text`: white space
// of any kind (line breaks included), '~' or a LaTeX space ("\,", "\;",
// "\quad", ...); 0 when none starts there.
std::size_t spacing_unit_at(std::string_view text, std::size_t i) noexcept;

// Whether a reader that drops the ASCII characters of `layout` (blanks,
// braces, '$') would join digits of two numbers: whether a digit or point is
// followed by layout and then a digit, except one blank between the groups of
// a number written with blank thousands separators (grouped_digits_length),
// which such a reader takes whole ("1 000" is 1000; "12 1/2", "1  000" and
// "3 50" would read 121/2, 1000 and 350).
bool layout_joins_digits(std::string_view text, std::string_view layout) noexcept;

// The first '$' (also written "\$", with "{,}" for a thousands comma and other
// braces ignored) followed, after white space, by digits (with commas only as
// thousands separators, see grouped_digits_length) and points that read as a
// decimal once the commas are removed (read_decimal): "$1,250" and
// "\$1{,}250" give 1250. None when that amount is not the whole of its
// number (number_stands_whole: "$1 250", "$1'250", "$14,15", "$1234,567",
// "$1,000 000", "$1.2 million"): the first amount is then no single number,
// and no later '$' is tried.
std::optional<NumericValue> first_dollar_value(std::string_view text);

// The fingerprint form: Unicode white space and the characters $ ( ) , . : ;
// [ \ ] dropped, ASCII letters lower-cased, then every "left" and afterwards
// every "right" removed (one left-to-right pass each). Other characters,
// non-ASCII ones included, are kept as they are.
std::string normalize_fingerprint_text(std::string_view text);


// Non-overlapping occurrences of "[ANS]", left to right (case-sensitive).
std::size_t count_answer_blanks(std::string_view text) noexcept;

// Fixed notation with 12 digits after the point, trailing zeros and then a
// trailing point removed, "-0" written "0": 0.1+0.2 gives "0.3", 40 gives
// "40", 1/3 gives "0.333333333333", -1e-13 gives "0". Infinities are written
// "inf" and "-inf", NaN "NaN".
std::string format_number_compact(double value);
// The same for an exact number, rounded from its exact value: 20/3 gives
// "6.666666666667", 10000000000000001 gives "10000000000000001".
std::string format_number_compact(const ExactNumber& value);

// The shortest decimal that reads back as the same double, in fixed notation
// without an exponent: 3.0 gives "3", 0.5 "0.5", -2.25 "-2.25", 1e20 a one and
// twenty zeros. Infinities and NaN as in format_number_compact.
std::string format_number_shortest(double value);

// `text` with every non-overlapping occurrence of `from` (not empty) replaced
// by `to`, left to right; the replacements are not searched again.
std::string replace_all(std::string_view text, std::string_view from, std::string_view to);

// The byte offset of the character after the one at `position` (one byte for
// a malformed sequence); the text's size at or past its end. Searches that
// resume "one character after" an occurrence use it.
std::size_t one_character_after(std::string_view text, std::size_t position) noexcept;

// The first offset at or after `position` that does not start a Unicode
// white-space character (the text's size when none).
std::size_t skip_white_space_from(std::string_view text, std::size_t position) noexcept;

// `text` split before every '+' or '-' that is not its first byte; a sign
// belongs to the term it opens ("2x-3+y" gives "2x", "-3", "+y"). Empty for
// an empty text. The terms are views into `text`.
std::vector<std::string_view> split_signed_terms(std::string_view text);

// Quantities in a reply's prose. The answer readers (written_number.h) take a
// candidate from a model's sentence, where a number may be only a term of the
// quantity the model wrote, and where any word may be its unit: a reader
// cannot list a reply's units as a check lists its own. A number stands for
// the quantity only where nothing right before it, or right after it or its
// unit (one word: "5 apples", "4 100-meter laps", "25%", or a currency before
// it: "$120"), goes on with the quantity:
// - no operator: a sign, '*', '**', '^', '/', '×', '·', '÷', '±', an en dash
//   before a number, "\times", "\cdot", "\div", "\pm", a bracket between
//   it and an operand ("2(3)"); a sign with an operand before it ("10 - 5",
//   "x - 5") is the operation's, while one without belongs to the number
//   ("- 5", "= -5"), and two hyphens, or one apart from a word after it,
//   are a dash ("12 -- a dozen", "12 - that is, a dozen"); '*' and '**' right at it, with no operand
//   beyond them, are emphasis ("**12**");
// - no word of an operation between it and another operand ("times",
//   "plus", "minus", "over", "divided by", "multiplied by", "to the power
//   (of)", "to the", "raised to", "out of", "of", "in", "to", "by", "per",
//   "mod", "x", "than": "3 more than 9"), unless the operand after it is
//   the precision it is written to ("3.14 to 2 decimal places"); none
//   after it that makes it a power or a factor ("squared", "cubed",
//   "factorial", "pi"); none right before it, or before "of" and it, that
//   takes it as a function's operand or as a bound ("sqrt", "root", "twice",
//   "log", "not", "than", "least", "over": "the square root of 5", "at
//   least 5"), and none after it or its unit that makes it a bound ("or
//   more", "and up", "plus or minus 1"); "minus" and "negative" without an
//   operand before them are its sign ("negative 5" is -5);
// - no "and", "&" or comma that joins it to another amount: "and" before a
//   fraction ("2 and one-half", "2 and a half"), "and" before or after an
//   amount with a unit ("2 and 30 seconds", "$120 and 50 cents"), and "and",
//   "&" or a comma between an amount with a unit and another number, number
//   word or fraction ("2 minutes and 30 seconds", "8 feet, 6 inches"). Bare
//   numbers joined so are a list, each of them whole ("3 and 5", "1, 2, 3").
// Anything else stands apart from it: 12 is whole in "12, since 3 × 4 = 12",
// "3 × 4 = 12" and "12 in total", as is a quantity after a sentence's end or
// a line break. Whether the reply commits to it is asked of its sentence
// (sentence_commits_to_number, below).
//
// A group of digits joined by a hyphen to the word after it ("100" of
// "100-meter") belongs to that word: it is no thousands group of a count
// written before it with a blank ("4 100-meter laps" is 4 laps).

// Whether the digits at byte offset `digit` of `text` are joined by a hyphen
// to a word of ASCII letters right after them ("100-meter").
bool digits_join_word_after(std::string_view text, std::size_t digit) noexcept;

// number_stands_whole, except that a group of digits joined by a hyphen to the
// word after it goes on with no number before it and is no group of one, and
// a reason word after a number ("because", "since") is no unit that joins it
// to a number after it ("12 because 3 times 4 is 12").
bool number_stands_whole_in_prose(std::string_view text, std::size_t start, std::size_t end) noexcept;

// How the number at [start, end) of `text` (its digits and point, without a
// sign) stands in the quantity a reply wrote.
struct ProseNumber {
  // Nothing on either side goes on with it (above).
  bool whole = false;
  // A sign that belongs to it: attached ("-5"), apart from it ("- 5") or a
  // word ("minus 5", "negative 5"). Only '-', U+2212, "minus" and "negative"
  // make it negative.
  bool signed_number = false;
  bool negative = false;
  // Where it begins: its sign's first byte when it has one, else `start`.
  std::size_t start = 0;
};
ProseNumber prose_number(std::string_view text, std::size_t start, std::size_t end) noexcept;

// The number a reply commits to. A whole quantity is still no answer where
// the sentence that says it goes on to hedge, scale or deny it ("78 or 79",
// "3 score", "78 is not the answer"). The answer readers take a number only
// where its sentence has this form, read whole, and nothing else:
//   <number> [<unit>] [<reason>] <end>
// - the unit: '%', a degree sign and the letters of its scale ("90°",
//   "20°C") or a currency sign, attached or after spacing; or, after
//   spacing, one word that may be a unit (prose_number's: any word but a
//   connecting or operation word, a sign, power or constant word and a word
//   that writes a number), of two letters or more, which a group of digits
//   hyphen-joined to a word may open ("15 apples", "4 100-meter laps"). A
//   word that writes a count ("score", "grand", "gross", "tens", "twenties")
//   counts as one that writes a number, and a single letter names a variable
//   or the imaginary unit ("2 i");
// - the reason: "because" or "since" as a word, after spacing, a comma or an
//   opening bracket; the rest of the sentence is the reason's, whatever it
//   holds ("12 because 3 times 4 is 12", "12, since 3 × 4 = 12");
// - the end: the text's end or a line break, after spacing; '.', '?' or '!'
//   (not a '!' right after the digits, a factorial) or an ideographic or
//   full-width stop, followed by spacing, a line break or the text's end;
//   ',', ';' and ':' only where nothing but spacing follows them to the
//   text's end or a line break.
// Closing marks after the number and after its unit are read over: emphasis
// ('*', '_'), code ('`'), math ('$', "\)", "\]"), closing brackets and
// quotes. Anything else after the number withdraws it: a second number or
// item ("3, 5", "78 % 3"), a word that joins it to something ("78 or 79",
// "2 per cent", "12 in total"), a clause other than a reason ("78 if we
// count the zero, otherwise 79", "12 - that is, a dozen"), a remark
// ("12 (from 1234)").
//
// Whether the sentence of `text` that holds a number ending at byte offset
// `end` (its last digit, or the end of the expression a reader took) goes
// on from there as the form says.
bool sentence_commits_to_number(std::string_view text, std::size_t end) noexcept;

// The byte offset where the sentence of `text` that holds byte offset `at`
// begins: after the last end of a sentence (the stops above, with the
// closing marks after them) before `at`, and the spacing after it; 0 when
// there is none. Linear in `at`.
std::size_t sentence_start(std::string_view text, std::size_t at) noexcept;

}  // namespace pellrun::orchestrator
