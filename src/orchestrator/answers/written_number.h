// Numbers as a model writes them in prose, read whole. The answer readers
// cut a reply into tokens at white space and punctuation, and such a cut can
// fall inside a number: "1" and "200" of "1,200", "5" of "12,5". A reader
// asks written_number_at whether a token's digits are the whole of their
// number and, when they are not, what the whole number reads as.
//
// A written number is a run of ASCII digits and every run joined to it by
// glue: white space other than a line break, the characters
// , . : ; ' ~ _ { } \ U+2019 U+02BC U+2032 U+00B7 U+066B U+066C U+FF0C
// (every thousands separator among them) and LaTeX commands
// ("\thinspace", "\times"), with no sentence punctuation followed by white
// space in between ("3, 5" and "3. 5" are two numbers; "1 200", "12,5" and
// "12:30" are one writing each). A point right before its first digit (".5")
// and a sign (+, - or U+2212) before that, when the sign follows no operand,
// belong to it.
//
// It reads as one number only when it is written the way the checks read
// numbers: digits, or a first group of one to three digits (not starting
// with 0) and groups of exactly three digits all joined by one separator of
// the thousands separators (a comma, "{,}", "\,", a blank, U+00A0, U+202F,
// U+2009, an apostrophe or U+2019); then optionally a point and digits. It must also stand
// free: before it the text's start, white space or one of ( [ { $ = : , ; `
// * " < >; after it the text's end, white space, one of ) ] } $ * ` , . ; : !
// ? " or LaTeX's "\)", "\]", "\text" and spacing commands. A comma-grouped
// number between brackets ("(1,500)", "[4,5]") is a pair as much as a number
// and never reads; nor does a number followed by a scale word ("1.2
// million"), a vulgar fraction ("2½") or a power of ten ("1.2 x 10^3").
//
// Pure; safe on any thread. Reading a number looks at its own bytes, the
// white space after it and a few bytes around them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pellrun::orchestrator {

struct WrittenNumber {
  // Byte offsets of the whole written number in the text: [start, end),
  // from its sign or leading point (when it has one) to its last digit.
  std::size_t start = 0;
  std::size_t end = 0;
  // True when it is more than one run of digits with at most a decimal point
  // between two of them ("3.14" is not joined; "1,200", ".5", "12,5" and "1.2
  // million" are): only then can a token be a part of it.
  bool joined = false;
  // Its plain spelling when it is joined and reads as one number (see
  // above): the sign, the digits without separators, then a point and the
  // fraction digits: "1,200" gives "1200", "-1 234.5" "-1234.5", ".5" "0.5".
  std::optional<std::string> plain;
};

// The written number that begins with the run of digits at `digit`, the
// first ASCII digit of a run of `text`. Of what stands before that run only a
// leading point and a sign are read: the caller knows that no earlier run is
// glued to it (the first digits of a token after separators, or the next
// digits after the end of the number before).
WrittenNumber written_number_at(std::string_view text, std::size_t digit);

// Every written number of `text`, left to right.
std::vector<WrittenNumber> written_numbers(std::string_view text);

}  // namespace pellrun::orchestrator
