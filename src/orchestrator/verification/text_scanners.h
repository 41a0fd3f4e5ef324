// Small scanners over a public problem text that the deterministic checks
// share: the numbers of a text and its leading number, the one rule for
// whether a number read is the whole of its number (which the readers of a
// problem template's places apply, template_places.h), the fingerprint form
// that phrases are matched against, the count of answer blanks and the
// compact number form used to write derived answers. The numbers are read
// exactly as well (NumericValue).
//
// The reader of a model's reply (answers/prose_numbers.h) builds on the
// whole-number rule and on the pieces it reads a text with (code points,
// spacing, words and the words that write numbers), declared below.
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

// Every signed decimal number in text order, read exactly as well
// (read_decimal), with the byte offsets [start, end) of its digits and point;
// its sign, when it has one, stands just before start. A digit, sign or point
// opens a number; digits and one point extend it; any other byte (a second
// point or sign included) closes it and is examined again, so "5-3" gives 5
// and -3, "1,000" gives 1 and 0 and "1.2.3" gives 1.2 and 0.3. A reader asks
// whether it read one of them whole (number_stands_whole).
struct TextNumber {
  NumericValue value;
  std::size_t start = 0;
  std::size_t end = 0;
};
std::vector<TextNumber> extract_text_numbers(std::string_view text);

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

// Whether a term of a formula that ends at `end` ends there: a letter, a
// digit or a command glued to it ("2\\pi\\theta", "\\frac{k}{n}k"), or,
// after a space, a command, a digit or a letter standing alone ("2π R",
// "\\frac{k}{n} \\, k"; the words "a" and "I" are words), multiply it.
bool term_ends_at(std::string_view text, std::size_t end) noexcept;

// The pieces the whole-number rule reads a text with, which the reply reader
// (answers/prose_numbers.h) reads a model's sentence with too.

// A code point and the bytes it takes; a malformed byte reads as U+FFFD,
// which no class below holds, with length 1; length 0 outside the text.
struct CodePoint {
  char32_t value = 0;
  std::size_t length = 0;
};
// The code point that starts at byte offset `i` of `text`.
CodePoint code_point_at(std::string_view text, std::size_t i) noexcept;
// The code point that ends at byte offset `i` of `text`.
CodePoint code_point_before(std::string_view text, std::size_t i) noexcept;

// Line feed to carriage return, U+0085, U+2028 and U+2029.
bool is_line_break(char32_t c) noexcept;
// Vulgar fractions and superscript and subscript digits: written right after
// a number, they are a part of its value ("2½", "10³").
bool is_number_sign_of_value(char32_t c) noexcept;
// An ASCII digit or a point.
bool is_number_char(char c) noexcept;

// The count of ASCII letters from byte offset `i` on, and of those that end
// at `i`.
std::size_t letters_from(std::string_view text, std::size_t i) noexcept;
std::size_t letters_before(std::string_view text, std::size_t i) noexcept;

// The bytes of one spacing unit at `i` (white space other than a line break,
// '~' or a LaTeX space such as "\," or "\quad"); 0 when none starts there.
std::size_t spacing_at(std::string_view text, std::size_t i) noexcept;
// The offset past the spacing units from `i` on, and the offset where those
// that end at `i` begin.
std::size_t skip_spacing(std::string_view text, std::size_t i) noexcept;
std::size_t skip_spacing_back(std::string_view text, std::size_t i) noexcept;

// Whether `word` is `lower` in any case.
bool same_word(std::string_view lower, std::string_view word) noexcept;
// Whether `word` is one of `words` in any case, or, where `plural`, one of
// them with an 's'.
bool one_of_words(std::span<const std::string_view> words, std::string_view word, bool plural) noexcept;
// Whether `name` is one of `list`, byte for byte.
bool one_of(std::span<const std::string_view> list, std::string_view name) noexcept;

// Words that scale the number before them: in any case, and with a plural
// 's'.
inline constexpr std::string_view kScaleWords[] = {
    "hundred", "thousand", "million", "billion", "trillion", "quadrillion", "lakh", "crore", "dozen",
};
// Whether `word` makes the number before it a fraction ("half", "thirds"),
// in any case.
bool is_fraction_word(std::string_view word) noexcept;
// Whether `word` joins two numbers and is a part of neither ("and", "to",
// "of", "times", "is", ...; see number_goes_on_after), in any case.
bool is_connecting_word(std::string_view word) noexcept;

// LaTeX control words that make the number before them a part of a value: a
// fraction or root of digits after it ("2\frac{1}{2}").
inline constexpr std::string_view kValueCommands[] = {"frac", "dfrac", "tfrac", "cfrac", "sqrt"};

// Whether what stands at `i`, after "and" and spacing, writes the fraction of
// a mixed number: a numerator ("2 and 1/2"), a vulgar fraction ("2 and ½"),
// "\frac" of digits, or a fraction word after a count or none ("2 and a
// half", "2 and three quarters", "2 and 3 quarters", "2 and half").
bool writes_fraction_at(std::string_view text, std::size_t i) noexcept;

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

}  // namespace pellrun::orchestrator
