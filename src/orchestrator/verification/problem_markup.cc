#include "orchestrator/verification/problem_markup.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/text.h"

namespace pellrun::orchestrator {
namespace {

using core::is_ascii_digit;
using core::is_ascii_letter;

bool is_alnum(char c) noexcept { return is_ascii_letter(c) || is_ascii_digit(c); }

// The code point starting at `i`, or none at the end or inside a sequence
// that does not decode.
std::optional<char32_t> code_point_at(std::string_view text, std::size_t i) noexcept {
  if (i >= text.size()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(text[i]);
  if (lead < 0x80) return lead;
  const std::size_t n = core::utf8_sequence_length(text.substr(i));
  if (n == 0) return std::nullopt;
  char32_t value = lead & (0xffu >> (n + 1));
  for (std::size_t k = 1; k < n; ++k) value = (value << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3fu);
  return value;
}

// The start of the code point that ends just before `i`.
std::size_t previous_start(std::string_view text, std::size_t i) noexcept {
  std::size_t j = i - 1;
  while (j > 0 && (static_cast<unsigned char>(text[j]) & 0xc0u) == 0x80u) --j;
  return j;
}

// White space as markdown's flanking rules see it: the start and end of the
// text count as white space.
bool space_at(std::string_view text, std::size_t i) noexcept {
  const std::optional<char32_t> c = code_point_at(text, i);
  return !c || core::is_white_space(*c);
}
bool space_before(std::string_view text, std::size_t i) noexcept {
  return i == 0 || space_at(text, previous_start(text, i));
}
bool punctuation_at(std::string_view text, std::size_t i) noexcept {
  return i < text.size() && static_cast<unsigned char>(text[i]) < 0x80 && !is_alnum(text[i]) &&
         !space_at(text, i);
}
bool punctuation_before(std::string_view text, std::size_t i) noexcept {
  return i > 0 && punctuation_at(text, i - 1);
}

// Appends `piece` after what `out` holds, with a blank between where the
// markup taken out stood between two letters or digits.
void join(std::string& out, std::string_view piece) {
  if (!out.empty() && !piece.empty() && is_alnum(out.back()) && is_alnum(piece.front())) out.push_back(' ');
  out.append(piece);
}

// ---------------------------------------------------------------- layout

bool is_blank_char(char c) noexcept { return c == ' ' || c == '\t' || c == '\r'; }

// The first offset at or after `i`, and before `end`, that is no space or tab.
std::size_t past_blanks(std::string_view text, std::size_t i, std::size_t end) noexcept {
  while (i < end && (text[i] == ' ' || text[i] == '\t')) ++i;
  return i;
}

// Where a line that holds only a rule across the page ends (after its line
// break): three or more of one mark, '-', '*' or '_', blanks between them
// aside ("---", "* * *"). 0 where the line at `i` is no such rule.
std::size_t thematic_break_end(std::string_view text, std::size_t i) noexcept {
  const char mark = text[i];
  std::size_t marks = 0;
  std::size_t k = i;
  for (; k < text.size() && text[k] != '\n'; ++k) {
    if (text[k] == mark) {
      ++marks;
    } else if (!is_blank_char(text[k])) {
      return 0;
    }
  }
  if (marks < 3) return 0;
  return k < text.size() ? k + 1 : k;
}

// A code fence's name of a language of text or of typeset mathematics
// ("text", "latex", "math"), blanks after it aside. A programming
// language's name is no such name: its arithmetic is its own ("```c" reads
// 45/4 as 11).
bool is_language_name(std::string_view rest) noexcept {
  while (!rest.empty() && is_blank_char(rest.back())) rest.remove_suffix(1);
  constexpr std::string_view kTextLanguages[] = {"text", "txt", "plain", "plaintext", "math", "latex", "tex",
                                                 "katex", "mathjax", "markdown", "md", "html", "none"};
  const std::string name = core::ascii_lower(rest);
  return std::ranges::find(kTextLanguages, name) != std::end(kTextLanguages);
}

// Whether `text` at `i` starts an HTML line break: "<br>", "<br/>" or "<br
// />", in either case; its length, or 0.
std::size_t html_break_at(std::string_view text, std::size_t i) noexcept {
  if (i + 3 >= text.size() || text[i] != '<' || (text[i + 1] | 0x20) != 'b' || (text[i + 2] | 0x20) != 'r') return 0;
  std::size_t j = i + 3;
  while (j < text.size() && text[j] == ' ') ++j;
  if (j < text.size() && text[j] == '/') ++j;
  return j < text.size() && text[j] == '>' ? j + 1 - i : 0;
}

// The length of a dotted answer line at `i` (five points or more, or two
// ellipses or more), or 0. Blanks may stand between single points or
// ellipses (". . . . .", "\u2026 \u2026"), never after or before a run of
// them: "..... ....." is two lines, and a sentence's stop before a line
// ("2a. .....") is no part of it.
std::size_t dotted_line_at(std::string_view text, std::size_t i) noexcept {
  constexpr std::string_view kEllipsis = "\u2026";
  // The length of the point or ellipsis at `at`, or 0.
  const auto unit_at = [&](std::size_t at) -> std::size_t {
    if (at >= text.size()) return 0;
    if (text[at] == '.') return 1;
    return text.substr(at).starts_with(kEllipsis) ? kEllipsis.size() : 0;
  };
  std::size_t j = i;
  std::size_t points = 0;
  std::size_t run = 0;  // points and ellipses since the last blank
  std::size_t end = i;
  while (j < text.size()) {
    if (const std::size_t unit = unit_at(j); unit > 0) {
      points += unit == 1 ? 1 : 3;
      ++run;
      j += unit;
      end = j;
      continue;
    }
    if (text[j] != ' ' || run != 1) break;
    std::size_t next = j;
    while (next < text.size() && text[next] == ' ') ++next;
    const std::size_t unit = unit_at(next);
    if (unit == 0 || unit_at(next + unit) > 0) break;
    j = next;
    run = 0;
  }
  return points >= 5 && (end - i) >= 2 ? end - i : 0;
}

// The length of a mark in the margin at `i` ("[5]", "(3)": one or two
// digits in brackets) that ends its line, or 0.
std::size_t margin_mark_at(std::string_view text, std::size_t i) noexcept {
  if (i >= text.size() || (text[i] != '[' && text[i] != '(')) return 0;
  const char close = text[i] == '[' ? ']' : ')';
  std::size_t j = i + 1;
  while (j < text.size() && j < i + 3 && is_ascii_digit(text[j])) ++j;
  if (j == i + 1 || j >= text.size() || text[j] != close) return 0;
  std::size_t k = j + 1;
  while (k < text.size() && is_blank_char(text[k])) ++k;
  return k == text.size() || text[k] == '\n' ? j + 1 - i : 0;
}

// The HTML entity of a sign or a quote at the start of `text` ("&lt;",
// "&le;", "&#39;") and the sign it writes, or two empty views.
std::pair<std::string_view, std::string_view> html_entity_at(std::string_view text) noexcept {
  constexpr std::pair<std::string_view, std::string_view> kEntities[] = {
      {"&lt;", "<"},  {"&gt;", ">"},  {"&le;", "\u2264"}, {"&ge;", "\u2265"}, {"&amp;", "&"},
      {"&minus;", "\u2212"}, {"&times;", "\u00d7"}, {"&divide;", "\u00f7"}, {"&pi;", "\u03c0"},
      {"&theta;", "\u03b8"}, {"&deg;", "\u00b0"}, {"&ne;", "\u2260"}, {"&#39;", "'"}, {"&#x27;", "'"},
      {"&apos;", "'"}, {"&rsquo;", "\u2019"}, {"&lsquo;", "\u2018"}, {"&quot;", "\""}, {"&#34;", "\""},
      {"&ldquo;", "\u201c"}, {"&rdquo;", "\u201d"}, {"&ndash;", "\u2013"}, {"&mdash;", "\u2014"},
      {"&ang;", "\u2220"}};
  if (text.empty() || text.front() != '&') return {};
  for (const auto& entity : kEntities) {
    if (text.starts_with(entity.first)) return entity;
  }
  return {};
}

// One attribute of a tag: its name in lower case, and its value as written
// (none for a bare name, "hidden").
struct TagAttribute {
  std::string name;
  std::optional<std::string> value;
};

// The attributes of a tag, as they stand between its name and its '>'
// ("class=\"q\" hidden", "type = text /"), or none where a quote is left
// open: such a tag cannot be read.
std::optional<std::vector<TagAttribute>> read_attributes(std::string_view attributes) {
  // A page's spaces between attributes, the form feed too.
  const auto is_space = [](char ch) { return is_blank_char(ch) || ch == '\n' || ch == '\f'; };
  std::vector<TagAttribute> read;
  std::size_t j = 0;
  const std::size_t end = attributes.size();
  while (j < end) {
    if (is_space(attributes[j]) || attributes[j] == '/') {
      ++j;
      continue;
    }
    TagAttribute attribute;
    while (j < end && !is_space(attributes[j]) && attributes[j] != '=' && attributes[j] != '/') {
      const char ch = attributes[j++];
      attribute.name.push_back(static_cast<char>(is_ascii_letter(ch) ? (ch | 0x20) : ch));
    }
    std::size_t k = j;
    while (k < end && is_space(attributes[k])) ++k;
    if (k < end && attributes[k] == '=') {
      j = k + 1;
      while (j < end && is_space(attributes[j])) ++j;
      if (j < end && (attributes[j] == '"' || attributes[j] == '\'')) {
        const std::size_t stop = attributes.find(attributes[j], j + 1);
        if (stop == std::string_view::npos) return std::nullopt;
        attribute.value = std::string(attributes.substr(j + 1, stop - j - 1));
        j = stop + 1;
      } else {
        const std::size_t start = j;
        while (j < end && !is_space(attributes[j]) && !(attributes[j] == '/' && j + 1 == end)) ++j;
        attribute.value = std::string(attributes.substr(start, j - start));
      }
    }
    if (!attribute.name.empty() || attribute.value) read.push_back(std::move(attribute));
  }
  return read;
}

// The text of a value in lower case, without blanks or line breaks: how a
// browser may be led to read it whatever its spacing ("display :\n none").
std::string squeezed(std::string_view text) {
  std::string plain;
  for (char ch : text) {
    if (!is_blank_char(ch) && ch != '\n' && ch != '\f') {
      plain.push_back(static_cast<char>(is_ascii_letter(ch) ? (ch | 0x20) : ch));
    }
  }
  return plain;
}

// The attributes whose words a page shows or reads out.
constexpr std::string_view kShowing[] = {"title", "aria-label", "aria-description", "alt", "placeholder", "value"};

// Whether a tag's attributes show words of their own when the page is used
// ("title", a tooltip; "aria-label", read out; "alt"): they may ask for more
// than the problem says, so the tag stays in the text. A text box names its
// box so (html_input_blank_at).
bool attributes_show_words(const std::vector<TagAttribute>& attributes) {
  return std::ranges::any_of(attributes, [&](const TagAttribute& attribute) {
    return std::ranges::find(kShowing, attribute.name) != std::end(kShowing);
  });
}

// Whether a "lang" (or "xml:lang") attribute names English ("en", "en-GB",
// "en_us"), the page's own language.
bool names_english(const TagAttribute& attribute) {
  if ((attribute.name != "lang" && attribute.name != "xml:lang") || !attribute.value) return false;
  const std::string value = squeezed(*attribute.value);
  return value == "en" || (value.size() == 5 && value.starts_with("en") && (value[2] == '-' || value[2] == '_') &&
                           is_ascii_letter(value[3]) && is_ascii_letter(value[4]));
}

// Whether each font a "font-family" names, between commas and quotes, is a
// common face of text ("georgia", "'timesnewroman',serif": the value as
// squeezed, without blanks, in lower case).
bool names_text_fonts(std::string_view value) {
  constexpr std::string_view kTextFonts[] = {
      "serif",     "sans-serif",   "monospace", "system-ui",     "inherit",        "initial",       "arial",
      "helvetica", "georgia",      "times",     "timesnewroman", "verdana",        "calibri",       "cambria",
      "garamond",  "tahoma",       "trebuchetms", "segoeui",     "roboto",         "opensans",      "courier",
      "couriernew", "palatino",    "bookantiqua", "computermodern", "latinmodern", "cmuserif",      "stixtwotext"};
  for (std::size_t from = 0; from <= value.size();) {
    std::size_t next = value.find(',', from);
    if (next == std::string_view::npos) next = value.size();
    std::string_view face = value.substr(from, next - from);
    from = next + 1;
    while (!face.empty() && (face.front() == ' ' || face.front() == '"' || face.front() == '\'')) face.remove_prefix(1);
    while (!face.empty() && (face.back() == ' ' || face.back() == '"' || face.back() == '\'')) face.remove_suffix(1);
    if (std::ranges::find(kTextFonts, face) == std::end(kTextFonts)) return false;
  }
  return true;
}

// The blanks-parted words of a declaration's value, in lower case.
std::vector<std::string> value_words(std::string_view value) {
  std::vector<std::string> words;
  std::size_t from = 0;
  while (from < value.size()) {
    while (from < value.size() && (is_blank_char(value[from]) || value[from] == '\n')) ++from;
    std::size_t end = from;
    while (end < value.size() && !is_blank_char(value[end]) && value[end] != '\n') ++end;
    if (end > from) words.push_back(core::ascii_lower(value.substr(from, end - from)));
    from = end;
  }
  return words;
}

// A length as a style writes it: a size of digits and points, with no
// sign, and its unit ("12px", "1.5em", "100%", "2").
struct Length {
  double size;
  std::size_t digits;
  std::string_view unit;
};

std::optional<Length> length_of(std::string_view word) {
  std::size_t digits = 0;
  while (digits < word.size() && (is_ascii_digit(word[digits]) || word[digits] == '.')) ++digits;
  if (digits == 0 || digits > 6) return std::nullopt;
  return Length{std::strtod(std::string(word.substr(0, digits)).c_str(), nullptr), digits, word.substr(digits)};
}

// Whether a length is small enough to only space the text: none negative,
// at most 100 pixels or points, 5 ems, or 20 percent ("0", "1em", "12px");
// wider ones, and lengths of the screen ("100vw", "500vmax", "99em"), may
// move it out of sight.
bool is_small_length(std::string_view word) {
  if (word == "0" || word == "auto") return true;
  const std::optional<Length> length = length_of(word);
  if (!length) return false;
  if (length->unit == "px" || length->unit == "pt") return length->size <= 100;
  if (length->unit == "em" || length->unit == "rem" || length->unit == "ex" || length->unit == "ch") {
    return length->size <= 5;
  }
  return length->unit == "%" && length->size <= 20;
}

// Whether lines set this far apart keep the text's own height at least
// ("normal", "1.5", "18px", "120%"): closer lines may print one over another.
bool is_open_line_height(std::string_view word) {
  if (word == "normal") return true;
  const std::optional<Length> length = length_of(word);
  if (!length) return false;
  const auto [size, digits, unit] = *length;
  return ((unit.empty() || unit == "em" || unit == "rem") && size >= 1 && size <= 5) ||
         ((unit == "px" || unit == "pt") && size >= 10 && size <= 100) || (unit == "%" && size >= 100 && size <= 500);
}

// Whether a word of a "border" draws a thin box: a colour or a style, or a
// width of at most 3 pixels ("1px solid #000"); a wide one may cover the
// lines around it.
bool draws_thin_border(std::string_view word) {
  if (word.starts_with('#') || std::ranges::none_of(word, is_ascii_digit)) return word != "medium" && word != "thick";
  if (word == "0") return true;
  const std::optional<Length> length = length_of(word);
  return length && length->digits == 1 && (length->unit == "px" || length->unit == "pt") && length->size <= 3;
}

// Whether a style's declarations only space, align or set a common font of
// the text ("margin:0 0 1em", "font-family: Georgia", "text-align:center").
// Any other property ("display", "opacity", "position", a colour, a border
// on one side, which may draw a bar over a digit or beside a term) may hide
// or change it, and so may a value these do not know: a wide or negative
// space, lines set closer than the text, a list's marker written as a
// string, which stands on to the text ("list-style: inside '-'").
bool style_only_lays_out(std::string_view style) {
  for (std::size_t from = 0; from < style.size();) {
    std::size_t next = style.find(';', from);
    if (next == std::string_view::npos) next = style.size();
    const std::string_view declaration = style.substr(from, next - from);
    from = next + 1;
    const std::size_t colon = declaration.find(':');
    const std::string property = squeezed(declaration.substr(0, colon));
    if (property.empty() && colon == std::string_view::npos) continue;
    if (colon == std::string_view::npos) return false;
    const std::string_view value = declaration.substr(colon + 1);
    const std::vector<std::string> words = value_words(value);
    const auto all_of = [&](auto&& ok) { return !words.empty() && std::ranges::all_of(words, ok); };
    const auto one_of = [](std::initializer_list<std::string_view> names) {
      return [names](const std::string& word) { return std::ranges::find(names, word) != names.end(); };
    };
    bool plain = false;
    if (property.starts_with("margin") || property.starts_with("padding")) {
      plain = all_of(is_small_length);
    } else if (property == "font-family") {
      plain = names_text_fonts(squeezed(value));
    } else if (property == "font-weight" || property == "font-style") {
      plain = all_of([](const std::string& word) {
        return word == "normal" || word == "bold" || word == "bolder" || word == "lighter" || word == "italic" ||
               word == "oblique" || (!word.empty() && std::ranges::all_of(word, is_ascii_digit));
      });
    } else if (property == "text-align") {
      plain = all_of(one_of({"left", "right", "center", "justify", "start", "end"}));
    } else if (property == "line-height") {
      plain = all_of(is_open_line_height);
    } else if (property == "list-style" || property == "list-style-type" || property == "list-style-position") {
      plain = all_of(one_of({"none", "disc", "circle", "square", "decimal", "outside", "lower-alpha", "upper-alpha",
                             "lower-roman", "upper-roman", "lower-latin", "upper-latin"}));
    } else if (property == "border") {
      // A thin box all round; a side alone may draw a bar over a digit or
      // beside a term ("border-top", "border-left").
      plain = all_of(draws_thin_border);
    } else if (property == "border-collapse") {
      plain = all_of(one_of({"collapse", "separate"}));
    } else if (property == "border-spacing") {
      plain = all_of(is_small_length);
    }
    if (!plain) return false;
  }
  return true;
}

// The words of a class's value or a field's name: its runs of letters, in
// lower case ("mc-question q3" is "mc", "question", "q"); digits, '-', '_'
// and blanks part them.
std::vector<std::string> letter_words(std::string_view value) {
  std::vector<std::string> words;
  for (std::size_t at = 0; at < value.size();) {
    while (at < value.size() && !is_ascii_letter(value[at])) ++at;
    std::size_t end = at;
    while (end < value.size() && is_ascii_letter(value[end])) ++end;
    if (end > at) words.push_back(core::ascii_lower(value.substr(at, end - at)));
    at = end;
  }
  return words;
}

// Whether `word` is one of `words`.
bool is_one_of(std::span<const std::string_view> words, std::string_view word) {
  return std::ranges::find(words, word) != words.end();
}

// Whether each word of a class's value names a part of a problem or a page,
// or lays it out ("question", "mc-question", "answer-box", "q3",
// "text-center"): a class is styled by rules the page does not show, so a
// word of any other sense may hide the text ("teacher-only", "redacted",
// "sortkey", "dn").
bool class_only_names(std::string_view value) {
  constexpr std::string_view kNamingWords[] = {
      "question", "questions", "problem",  "problems", "exercise", "exercises", "q",        "qn",      "item",
      "items",    "task",      "prompt",   "stem",     "ans",      "answer",    "answers",  "blank",   "blanks",
      "box",      "boxes",     "field",    "input",    "form",     "control",   "label",    "choice",  "choices",
      "option",   "options",   "mc",       "mcq",      "list",     "table",     "data",     "row",     "col",
      "column",   "cell",      "xy",       "math",     "mjx",      "katex",     "html",     "formula", "equation",
      "expr",     "expression", "num",     "number",   "qty",      "money",     "val",      "value",   "values",
      "amount",   "amounts",   "price",    "title",    "heading",  "header",
      "footer",   "section",   "part",     "body",     "content",  "container", "wrapper",  "main",    "page",
      "card",     "front",     "deck",     "sheet",    "worksheet", "lesson",   "practice", "check",   "note",
      "notes",    "hint",      "instructions", "directions", "example", "step", "steps",    "work",    "working",
      "space",    "line",      "lines",    "text",     "center",   "left",      "right",    "bold",    "italic",
      "small",    "large",     "block",    "inline",   "horner",   "webwork",   "panel",    "statement", "given",
      "hw",       "homework",  "quiz",     "assignment", "lms",      "qtext",     "bordered", "striped", "word"};
  return std::ranges::all_of(letter_words(value), [&](const std::string& word) { return is_one_of(kNamingWords, word); });
}

// Whether a tag's attributes may hide what it holds from one who reads the
// page, or say that it holds code: what a reader sees, or how a program
// reads it, and what the text says may then differ, so the tag is not taken
// out. A style may only lay the text out (style_only_lays_out); one written
// so that it is hard to read ("display:/**/none", "n&#111;ne") may hide. A
// class may hide by its name ("hidden", "sr-only", "offscreen",
// "collapse"), and a code block's class names its language ("language-c").
// The attributes "hidden" (and "aria-hidden") and "popover", and a font's
// colour hide too, as does a script run by an event ("onload", "onclick"),
// which may change the page; a direction other than left to right
// ("dir=\"rtl\"") shows "12 - 5" as "5 - 12". A "lang" attribute may name
// a language of code ("lang=\"python\""); English is the page's own.
// Attributes that cannot be read may hide anything. A style that only lays
// out names no class ("border-collapse:collapse"). An attribute this list
// does not know may hide or set how the text reads ("v-if", "x-show",
// "data-spoiler", "data-round", "face"): only the attributes that name,
// place or lay out the text are known, and the data a page keeps of a
// problem ("data-topic", "data-qid", "data-part", "data-section").
bool attributes_may_hide(const std::optional<std::vector<TagAttribute>>& attributes) {
  if (!attributes) return true;
  constexpr std::string_view kKnown[] = {
      "id",         "class",       "style",       "lang",        "xml:lang",   "dir",        "name",
      "type",       "for",         "href",        "src",         "alt",        "title",      "width",
      "height",     "align",       "valign",      "border",      "cellpadding",
      "cellspacing", "tabindex",   "rel",         "target",      "scope",      "headers",    "size",
      "autocomplete", "start",     "maxlength",   "required",    "disabled",   "readonly",   "checked",
      "selected",   "placeholder", "value",       "aria-label",  "aria-labelledby", "aria-describedby",
      "aria-description", "method", "action",    "data-topic",  "data-id",    "data-qid",   "data-item",
      "data-source", "data-points", "data-marks", "data-level", "data-difficulty", "data-seed", "data-n", "data-number",
      "data-index", "data-question", "data-choice", "data-part", "data-set", "data-section"};
  if (std::ranges::any_of(*attributes, [&](const TagAttribute& attribute) {
        return std::ranges::find(kKnown, attribute.name) == std::end(kKnown) ||
               (attribute.name == "class" && attribute.value && !class_only_names(*attribute.value));
      })) {
    return true;
  }
  std::string plain;
  std::string named;   // the same without a style that only lays out, whose words name no class
  std::string valued;  // the values alone: a class is a value, never an attribute's name ("data-source")
  for (const TagAttribute& attribute : *attributes) {
    if (attribute.name.starts_with("on") || attribute.name == "popover") return true;
    if (attribute.name == "dir" && (!attribute.value || squeezed(*attribute.value) != "ltr")) return true;
    if (names_english(attribute)) continue;
    if (attribute.name == "style" && attribute.value && !style_only_lays_out(*attribute.value)) return true;
    std::string written = attribute.name;
    if (attribute.value) written += '=' + squeezed(*attribute.value);
    written += ' ';
    plain += written;
    if (attribute.name != "style") named += written;
    if (attribute.value && attribute.name != "style") valued += squeezed(*attribute.value) + ' ';
  }
  const auto has = [&](std::string_view mark) { return plain.find(mark) != std::string::npos; };
  const auto names = [&](std::string_view mark) { return named.find(mark) != std::string::npos; };
  if (has("&#") || has("\\") || has("/*") || has("hidden") || has("color") || has("lang")) return true;
  // Classes that hide, fade, shrink, blur or strike out what they hold, or
  // keep it for screen readers only ("opacity-0", "fade", "modal",
  // "katex-mathml", "show-for-sr", "-left-[9999px]").
  constexpr std::string_view kHidingClasses[] = {
      "hid",      "sr-",   "screen-reader", "offscreen", "off-screen", "collapse", "invisible",    "d-none",
      "visually", "clip",  "transparent",   "ghost",     "opacity",    "fade",     "modal",        "tab-pane",
      "dropdown", "toast", "popover",       "tooltip",   "blur",       "scale-0",  "line-through", "strike",
      "for-sr",   "mathml", "assistive",    "[0px]",     "9999",      "none",       "spoiler",  "white",
      "secret",   "reveal", "toggle",       "conceal",   "mask"};
  if (std::ranges::any_of(kHidingClasses, names)) return true;
  // A class of a highlighted code block names the language its text is read
  // in ("highlight-source-java", "hljs", "brush: c"), whose arithmetic is its
  // own. The class is a value: an attribute named "data-source" says where
  // the text came from.
  constexpr std::string_view kCodeClasses[] = {"highlight", "source", "code",   "hljs",   "brush",  "prettyprint",
                                               "syntax",    "java",   "python", "ruby",   "perl",   "php",
                                               "rust",      "golang", "haskell", "sql",   "bash",   "shell",
                                               "matlab",    "cpp",    "csharp"};
  return std::ranges::any_of(kCodeClasses, [&](std::string_view mark) { return valued.find(mark) != std::string::npos; });
}

// Whether a class names an answer or its blank ("answer", "ans-blank",
// "quiz-blank"): a page may style such a tag to hide what it holds (an
// answer shown on a click, a cloze's gap over a number).
bool class_names_an_answer(const std::vector<TagAttribute>& attributes) {
  constexpr std::string_view kAnswerWords[] = {"ans", "answer", "answers", "blank", "blanks"};
  return std::ranges::any_of(attributes, [&](const TagAttribute& attribute) {
    return attribute.name == "class" && attribute.value &&
           std::ranges::any_of(letter_words(*attribute.value),
                               [&](const std::string& word) { return is_one_of(kAnswerWords, word); });
  });
}

// The length of a label naming an answer at `at`, up to and with its colon
// ("Answer:", "your answer :", "Ans:"), or 0; the label starts a word.
std::size_t answer_label_length(std::string_view text, std::size_t at) {
  if (at > 0 && is_alnum(text[at - 1])) return 0;
  for (std::string_view label : {"your answer", "answer", "ans"}) {
    if (at + label.size() > text.size() || core::ascii_lower(text.substr(at, label.size())) != label) continue;
    std::size_t k = at + label.size();
    while (k < text.size() && (text[k] == ' ' || text[k] == '\t')) ++k;
    if (k < text.size() && text[k] == ':') return k + 1 - at;
  }
  return 0;
}

// Whether a field's name, id or class only names a box to answer in
// ("answer3", "ans q-7", "form-control"): words such as "remainder",
// "rounded" or "cents" say what to write in it.
bool names_only_a_box(std::string_view value) {
  constexpr std::string_view kBoxWords[] = {"answer", "ans", "input", "box", "field", "response", "blank", "text",
                                            "q", "question", "a", "your", "form", "control", "entry", "user"};
  return std::ranges::all_of(letter_words(value), [&](const std::string& word) { return is_one_of(kBoxWords, word); });
}

// Whether every word a tag shows only names a box to answer in ("answer",
// "your answer"): letters and spaces alone, no number or sign that may
// name another question or change the value ("answer 2", "answer × 100").
bool shown_words_only_name_a_box(const std::vector<TagAttribute>& attributes) {
  return std::ranges::all_of(attributes, [&](const TagAttribute& attribute) {
    return std::ranges::find(kShowing, attribute.name) == std::end(kShowing) ||
           (attribute.value && std::ranges::all_of(*attribute.value, [](char c) { return is_ascii_letter(c) || c == ' '; }) &&
            names_only_a_box(*attribute.value));
  });
}

// Whether the element `name` that opens before `from` holds only places to
// answer: up to its closing tag (same-named tags within it counted), at
// least one blank ("[ANS]", "____"), and beside them only white space, the
// commas and colons that part them, whole tags and a label that names an
// answer before its colon ("Answer:", "Your answer:"). Any other word may
// say what the blank stands for or what the problem is ("more", "or", "per
// second"), an entity or a point may be a sign or a number's, an element
// that shows no blank may be a gap in a number, and one left open holds the
// rest of the text: none of these is only a place to answer.
bool holds_only_blanks(std::string_view text, std::size_t from, std::string_view name) {
  std::size_t depth = 1;
  bool blank = false;
  for (std::size_t k = from; k < text.size();) {
    if (text[k] == '<') {
      const bool closing = k + 1 < text.size() && text[k + 1] == '/';
      const std::size_t j = k + (closing ? 2 : 1);
      std::size_t end = j;
      while (end < text.size() && is_alnum(text[end])) ++end;
      if (end == j || !is_ascii_letter(text[j])) return false;  // no tag: "x <= 5", "< 3"
      const std::size_t close = text.find_first_of("<>\n", end);
      if (close == std::string_view::npos || text[close] != '>') return false;
      if (core::ascii_lower(text.substr(j, end - j)) == name) {
        if (!closing) {
          ++depth;
        } else if (--depth == 0) {
          return blank;
        }
      }
      k = close + 1;
      continue;
    }
    if (text.substr(k).starts_with("[ANS]")) {
      blank = true;
      k += 5;
      continue;
    }
    if (const std::size_t label = answer_label_length(text, k)) {
      k += label;
      continue;
    }
    if (std::string_view(" \t\r\n_,;:").find(text[k]) == std::string_view::npos) return false;
    blank = blank || text[k] == '_';
    ++k;
  }
  return false;
}

// The length of an HTML tag of text's dress or blocks at `i` ("<p>",
// "</b>", "<strong>", "<h3>", "<hr/>", "<div class=\"q\">", ...: its
// attributes are no text of the problem; never "<sup>" or
// "<sub>", which write powers and indices), or 0. An opening tag right after
// a letter, digit or ')' is no tag ("x<b>y" compares). A tag whose class
// names an answer or a blank stays unless it holds only blanks.
std::size_t html_tag_at(std::string_view text, std::size_t i) noexcept {
  constexpr std::string_view kTags[] = {"p",  "b",  "i",  "u",  "em", "strong", "div",  "span", "small", "big",
                                        "center", "h1", "h2", "h3", "h4", "h5", "h6", "hr", "li", "ul",
                                        "ol", "pre", "code", "blockquote", "table", "thead", "tbody",
                                        "tfoot", "tr", "td", "th", "section", "article", "header", "footer",
                                        "main", "aside", "figure", "figcaption", "font", "label", "dl", "dt",
                                        "dd", "caption", "html", "body", "var"};
  if (i >= text.size() || text[i] != '<') return 0;
  std::size_t j = i + 1;
  const bool closing = j < text.size() && text[j] == '/';
  if (closing) ++j;
  if (!closing && i > 0 && (is_alnum(text[i - 1]) || text[i - 1] == ')')) return 0;
  std::size_t end = j;
  while (end < text.size() && is_alnum(text[end])) ++end;
  if (end == j) return 0;  // no name: "<>", "</>"
  const std::size_t name_end = end;
  // An opening tag's attributes ("<div class=\"question\">"): after a blank,
  // up to the '>' on its line, with no other '<' before it.
  if (!closing && end > j && end < text.size() && (text[end] == ' ' || text[end] == '\t')) {
    while (end < text.size() && text[end] != '>' && text[end] != '<' && text[end] != '\n') ++end;
    if (end < text.size() && text[end] == '>' && text[end - 1] == '/') --end;
  }
  if (end < text.size() && text[end] == '/') ++end;  // "<hr/>"
  if (end >= text.size() || text[end] != '>') return 0;
  const std::size_t close = end;
  const std::string_view attributes = text.substr(name_end, close - name_end);
  const auto read = read_attributes(attributes);
  if (attributes_may_hide(read)) return 0;
  std::string name(text.substr(j, name_end - j));
  for (char& ch : name) ch = static_cast<char>(ch | 0x20);
  // Words a tag shows stay with it, but for those that only name the box of
  // an answer's blank it holds ("<span class=\"answer-blank\"
  // aria-label=\"answer\">[ANS]</span>").
  if (attributes_show_words(*read) &&
      !(!closing && class_names_an_answer(*read) && holds_only_blanks(text, close + 1, name) &&
        shown_words_only_name_a_box(*read))) {
    return 0;
  }
  if (!closing && class_names_an_answer(*read) && !holds_only_blanks(text, close + 1, name)) return 0;
  // A code block's attributes may name the language its text is read in
  // ("<code class=\"hljs c\">", where 7/2 is 3): such a tag stays.
  if ((name == "pre" || name == "code") &&
      std::ranges::any_of(attributes, [](char ch) { return !is_blank_char(ch) && ch != '/'; })) {
    return 0;
  }
  // A list's item shows its number or its bullet before what it holds: a
  // sign after it ("<li>- 3*4") may read as the number's operator or as a
  // marker, so such an item stays.
  if (!closing && name == "li") {
    std::size_t k = close + 1;
    while (k < text.size() && is_blank_char(text[k])) ++k;
    const std::string_view rest = text.substr(std::min(k, text.size()));
    if (!rest.empty() && (std::string_view("+-*/").find(rest.front()) != std::string_view::npos ||
                          rest.starts_with("\u2212") || rest.starts_with("\u00d7") || rest.starts_with("\u00f7"))) {
      return 0;
    }
  }
  for (std::string_view tag : kTags) {
    if (tag == name) return close + 1 - i;
  }
  return 0;
}

// The length of an empty text field at `i` ("<input type=\"text\"
// name=\"answer3\" />"), a box to write the answer in, or 0. Its attributes
// may only name it, size it and say it takes text (a box for a number asks
// for one number, which may not be the form the problem asks). One that
// shows words in the box ("value", "placeholder") or reads them out
// ("aria-label", "title") may ask for more than the problem says, and
// leaves the tag in the text, unless its words only name the box ("Your
// answer", "Type your answer here"), and so does one whose name, id or
// class says what to write ("name=\"remainder\""). A field with no type
// takes text.
std::size_t html_input_blank_at(std::string_view text, std::size_t i) noexcept {
  constexpr std::string_view kOpen = "<input";
  if (text.size() - i < kOpen.size() + 1) return 0;
  for (std::size_t k = 0; k < kOpen.size(); ++k) {
    if ((text[i + k] | 0x20) != kOpen[k]) return 0;
  }
  std::size_t j = i + kOpen.size();
  if (!is_blank_char(text[j]) && text[j] != '>' && text[j] != '/') return 0;
  const std::size_t close = text.find_first_of("<>\n", j);
  if (close == std::string_view::npos || text[close] != '>') return 0;
  const auto read = read_attributes(text.substr(j, close - j));
  if (attributes_may_hide(read)) return 0;
  constexpr std::string_view kNaming[] = {"type", "name", "id", "size", "maxlength", "class", "autocomplete",
                                          "style"};
  constexpr std::string_view kShown[] = {"placeholder", "aria-label", "title"};
  constexpr std::string_view kBoxNames[] = {"answer",           "your answer",           "answer here",
                                            "your answer here", "type your answer",      "type your answer here",
                                            "enter your answer", "enter your answer here", "ans"};
  for (const TagAttribute& attribute : *read) {
    const bool shown = std::ranges::find(kShown, attribute.name) != std::end(kShown);
    if (!attribute.value || (!shown && std::ranges::find(kNaming, attribute.name) == std::end(kNaming))) return 0;
    std::string value = *attribute.value;
    for (char& ch : value) ch = static_cast<char>(is_ascii_letter(ch) ? (ch | 0x20) : ch);
    // A box's name may end on a colon or dots ("Your answer:", "Type your
    // answer...").
    while (!value.empty() && (value.back() == ':' || value.back() == '.' || value.back() == ' ')) value.pop_back();
    if (value.ends_with("\u2026")) value.resize(value.size() - std::string_view("\u2026").size());
    if (shown && std::ranges::find(kBoxNames, value) == std::end(kBoxNames)) return 0;
    if (attribute.name == "type" && value != "text") return 0;
    if ((attribute.name == "name" || attribute.name == "id" || attribute.name == "class") && !names_only_a_box(value)) {
      return 0;
    }
  }
  return close + 1 - i;
}

// How many text fields ("<input", in any case) `text` holds, counted up to
// two.
std::size_t fields_in(std::string_view text) noexcept {
  constexpr std::string_view kOpen = "<input";
  std::size_t fields = 0;
  for (std::size_t at = text.find('<'); at != std::string_view::npos && fields < 2; at = text.find('<', at + 1)) {
    std::size_t k = 0;
    while (k < kOpen.size() && at + k < text.size() && (text[at + k] | 0x20) == kOpen[k]) ++k;
    if (k == kOpen.size()) ++fields;
  }
  return fields;
}

// Whether a text field may stand after what `out` holds: at the start of a
// line, or after a field's name and its ':' or '=' ("Answer:"); after words
// it would fill a blank they open ("... where ____").
bool field_may_stand(std::string_view out) noexcept {
  std::size_t k = out.size();
  while (k > 0 && is_blank_char(out[k - 1])) --k;
  return k == 0 || out[k - 1] == '\n' || out[k - 1] == ':' || out[k - 1] == '=';
}

// Whether an HTML tag (html_tag_at) starts or ends a block, which stands on
// lines of its own.
bool html_tag_breaks_line(std::string_view tag) noexcept {
  std::size_t j = tag.size() > 1 && tag[1] == '/' ? 2 : 1;
  std::string name;
  while (j < tag.size() && is_alnum(tag[j])) name.push_back(static_cast<char>(tag[j++] | 0x20));
  constexpr std::string_view kBlocks[] = {"p",       "div",    "h1",     "h2",   "h3",   "h4",    "h5",
                                          "h6",      "hr",     "li",     "ul",   "ol",   "pre",   "blockquote",
                                          "section", "article", "header", "footer", "main", "aside", "figure",
                                          "figcaption", "dl",  "dt",     "dd",   "caption", "html", "body"};
  for (std::string_view block : kBlocks) {
    if (block == name) return true;
  }
  return false;
}

// Where an HTML tag (html_tag_at) stands in a table: a row's or the
// table's bounds (a line of its own), a cell's opening (after the row's
// first cell, the '|' between two cells), a cell's end, or none.
enum class TableTag : std::uint8_t { None, Row, Cell, CellEnd };

TableTag html_table_tag(std::string_view tag) noexcept {
  const bool closing = tag.size() > 1 && tag[1] == '/';
  std::size_t j = closing ? 2 : 1;
  std::string name;
  while (j < tag.size() && is_alnum(tag[j])) name.push_back(static_cast<char>(tag[j++] | 0x20));
  if (name == "table" || name == "thead" || name == "tbody" || name == "tfoot" || name == "tr") return TableTag::Row;
  if (name == "td" || name == "th") return closing ? TableTag::CellEnd : TableTag::Cell;
  return TableTag::None;
}

// Whether a code point is one of the dingbats' arrows ("\u279C") or the
// long arrow ("\u27F6"), which point from a chat's sender to where it is
// sent, or from a card's side to what it shows, as "\u2192" does.
constexpr bool dingbat_arrow(char32_t c) noexcept {
  return c == 0x2794 || (c >= 0x2798 && c <= 0x27BE && c != 0x27B0) || c == 0x27F6;
}

// The length of a pictograph at `i` (an emoji, a dingbat, their variation
// selector and joiner) that is no sign of arithmetic nor an arrow, or 0.
std::size_t pictograph_at(std::string_view text, std::size_t i) noexcept {
  if (i >= text.size() || static_cast<unsigned char>(text[i]) < 0x80) return 0;
  const std::optional<char32_t> c = code_point_at(text, i);
  if (!c || dingbat_arrow(*c)) return 0;
  // What may be read as a sign, a bracket or a number stays: the crosses,
  // asterisks and stars that print as "\u00d7", "+" or "*" ("\u2715",
  // "\u2613", "\u271A", "\u2731", "\u2605", "\u274C", "\u2795", and the
  // extended shapes' "\U0001F7A3", "\U0001F7B1"), the ornament brackets
  // ("\u2768"), the digits in circles and keycaps ("\u2776", "\U0001F51F",
  // "\U0001F4AF") and the letters and digits of the enclosed supplement
  // ("\U0001F150"); dropped, they would join two numbers into one or lose one.
  // Sparkles ("\u2728") are no star of arithmetic. Exclamation marks
  // ("\u2757", "\u203C") may write a factorial.
  const bool sign = *c == 0x2757 || *c == 0x2755 || *c == 0x2613 || *c == 0x2605 || *c == 0x2606 || (*c >= 0x2715 && *c <= 0x271C) ||
                    (*c >= 0x2720 && *c <= 0x274B && *c != 0x2728) || *c == 0x274C || *c == 0x274E ||
                    (*c >= 0x2768 && *c <= 0x2793) || (*c >= 0x2795 && *c <= 0x2797) || *c == 0x1F4AF ||
                    *c == 0x1F5D9 || (*c >= 0x1F5F4 && *c <= 0x1F5F6) || (*c >= 0x1F780 && *c <= 0x1F7FF) ||
                    *c == 0x1F51F || (*c >= 0x1F100 && *c <= 0x1F1E5);
  // A form's ballot boxes ("\u2610", "\u2611", "\u2612") are its boxes, not pictures.
  const bool box = *c >= 0x2610 && *c <= 0x2612;
  const bool pictograph = !sign && !box && ((*c >= 0x1F000 && *c <= 0x1FAFF) || (*c >= 0x2600 && *c <= 0x27BF) ||
                                    *c == 0xFE0F || *c == 0x200D);
  return pictograph ? core::utf8_sequence_length(text.substr(i)) : 0;
}

// The length of a first line that holds only a section's number ("3.1",
// "2.4.1."), with its line break, or 0.
std::size_t section_number_line(std::string_view text) noexcept {
  std::size_t j = 0;
  while (j < text.size() && is_blank_char(text[j])) ++j;
  std::size_t groups = 0;
  while (j < text.size() && is_ascii_digit(text[j])) {
    while (j < text.size() && is_ascii_digit(text[j])) ++j;
    ++groups;
    if (j + 1 < text.size() && text[j] == '.' && is_ascii_digit(text[j + 1])) ++j;
  }
  if (groups < 2) return 0;
  if (j < text.size() && text[j] == '.') ++j;
  while (j < text.size() && is_blank_char(text[j])) ++j;
  return j < text.size() && text[j] == '\n' ? j + 1 : 0;
}

// A walk back from the end of the text written so far over what a step
// passes (blanks, say), and where it stopped. It remembers where the last
// walk started and stopped, and a later walk that reaches that start stops
// where that one did: the text before it is as it was, so no character is
// walked over twice, and the walks of a whole text take time linear in it.
// The text may grow between walks, or lose blanks at its end (shortened_to);
// every step passes a blank.
class BackWalk {
 public:
  // Where the walk back from the end of `out` stops: `step(before)` is the
  // length of what the walk passes at the end of `before` (0 stops it).
  template <class Step>
  std::size_t stop(std::string_view out, Step step) {
    std::size_t k = out.size();
    while (k != from_) {
      const std::size_t n = step(out.substr(0, k));
      if (n == 0) break;
      k -= n;
    }
    if (k == from_) k = stop_;
    from_ = out.size();
    stop_ = k;
    return k;
  }
  // The text lost the blanks at its end down to `size`. A walk from there
  // stops where the last one did, which passed them.
  void shortened_to(std::size_t size) noexcept {
    if (from_ != kNone && size < from_) from_ = size;
  }

 private:
  static constexpr std::size_t kNone = std::string_view::npos;
  std::size_t from_ = kNone;  // where the last walk started; the text before it is unchanged since
  std::size_t stop_ = 0;      // where it stopped
};

// LaTeX's spaces, which stand between a sentence and a mark in the margin.
// No one of them ends another, so at most one ends a text.
constexpr std::string_view kLayoutSpaces[] = {"\\hfill", "\\qquad", "\\quad"};

std::size_t blank_step(std::string_view before) noexcept {
  return !before.empty() && is_blank_char(before.back()) ? 1 : 0;
}

// A blank, a line break or one of LaTeX's spaces.
std::size_t spacing_step(std::string_view before) noexcept {
  if (before.empty()) return 0;
  if (is_blank_char(before.back()) || before.back() == '\n') return 1;
  for (std::string_view space : kLayoutSpaces) {
    if (before.ends_with(space)) return space.size();
  }
  return 0;
}

// Whether the letters, digits, points and underscores from `i` end in an
// e-mail address's '@' ("tutor12@school.example"), looking a short way
// ahead only.
bool before_email_at(std::string_view text, std::size_t i) noexcept {
  constexpr std::size_t kLongestName = 64;
  for (std::size_t k = i; k < text.size() && k < i + kLongestName; ++k) {
    const char c = text[k];
    if (c == '@') return k > i;
    if (!is_alnum(c) && c != '.' && c != '_' && c != '-') return false;
  }
  return false;
}

// The text without its layout: a first line of a section's number, code fences ("```" lines) and the backquotes
// of inline code, a forum's "[tex]" and "[/tex]", HTML line breaks (a line break) and no-break entities (a
// blank), dotted answer lines (a line to write, "____"), and marks in the margin ("[5]",
// "(3)") that end a line after a sentence's end or a dotted line.
std::string without_layout(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool after_dots = false;  // a dotted line was taken out, only blanks since
  // Where a forum's handle ("u/name") written last ends; a handle goes on
  // only while nothing else was written after it.
  std::size_t handle_end = std::string::npos;
  std::size_t row_cells = 0;  // the cells of an HTML table's row so far
  BackWalk blank_walk;        // over the blanks at the end of `out`
  // An empty text field is the answer's box only where it is the problem's
  // one place to answer: beside blanks, a line to write on or another field
  // it asks one more value.
  const bool has_answer_blanks = text.find("[ANS]") != std::string_view::npos ||
                                 text.find("___") != std::string_view::npos || fields_in(text) > 1;
  BackWalk spacing_walk;      // over its blanks, line breaks and LaTeX's spaces
  const auto drop_trailing_blanks = [&] {
    while (!out.empty() && is_blank_char(out.back())) out.pop_back();
    blank_walk.shortened_to(out.size());
    spacing_walk.shortened_to(out.size());
  };
  const auto at_line_start = [&] {
    const std::size_t k = blank_walk.stop(out, blank_step);
    return k == 0 || out[k - 1] == '\n';
  };
  // Whether what stands before (blanks, line breaks and LaTeX's spaces
  // aside) ends a sentence: a point that is no ellipsis, '?', '!' or an
  // answer's blank.
  const auto after_sentence = [&] {
    const std::size_t k = spacing_walk.stop(out, spacing_step);
    if (k == 0) return false;
    if (std::string_view(out).substr(0, k).ends_with("[ANS]")) return true;  // an answer's blank ends its line
    if (out[k - 1] == '.') return !(k > 1 && out[k - 2] == '.');  // "... (1)" numbers an equation
    return out[k - 1] == '?' || out[k - 1] == '!';
  };
  // Where the text holds no "-->" any more: a comment opened there or later
  // is left open, with no search to the end of the text for each.
  std::size_t comments_unclosed_from = text.size();
  std::size_t i = section_number_line(text);
  while (i < text.size()) {
    const char c = text[i];
    if ((c == '`' || c == '~') && at_line_start() && text.substr(i).starts_with(std::string(3, c))) {
      // A fence goes, and so does its language name ("```text"). A name of
      // one word of another language ("```go") stays with its fence, which
      // no reader takes: the arithmetic below is that language's. Other text
      // after a fence on its line is the problem's and stays.
      std::size_t end = text.find('\n', i);
      if (end == std::string_view::npos) end = text.size();
      std::size_t after = i;
      while (after < end && text[after] == c) ++after;
      while (after < end && is_blank_char(text[after])) ++after;
      drop_trailing_blanks();
      const std::string_view rest = core::trim_end_white_space(text.substr(after, end - after));
      if (after == end || is_language_name(rest)) {
        i = end + (end < text.size() ? 1 : 0);
      } else if (std::ranges::none_of(rest, [](char ch) { return is_blank_char(ch); })) {
        out.append(text.substr(i, end - i));
        i = end;
      } else {
        i = after;
      }
      continue;
    }
    if ((c == '-' || c == '*' || c == '_') && at_line_start()) {
      if (const std::size_t end = thematic_break_end(text, i)) {
        // A rule across the page ("---", "* * *"): the line goes.
        drop_trailing_blanks();
        i = end;
        continue;
      }
    }
    if (c == '`') {
      // Inline code: a pair of single backquotes on one line.
      const std::size_t close = text.find_first_of("`\n", i + 1);
      if (close != std::string_view::npos && text[close] == '`' && close > i + 1 &&
          !(close + 1 < text.size() && text[close + 1] == '`') && !(i > 0 && text[i - 1] == '`')) {
        join(out, text.substr(i + 1, close - i - 1));
        i = close + 1;
        after_dots = false;
        continue;
      }
    }
    if (const std::size_t n = html_break_at(text, i)) {
      out.push_back('\n');
      i += n;
      after_dots = false;
      continue;
    }
    if (text.substr(i).starts_with("[tex]") || text.substr(i).starts_with("[/tex]")) {
      // A forum's math delimiters.
      i += text[i + 1] == '/' ? 6 : 5;
      if (!out.empty() && is_alnum(out.back()) && i < text.size() && is_alnum(text[i])) out.push_back(' ');
      continue;
    }
    if (text.substr(i).starts_with("<!--")) {
      // An HTML comment stands on a line of its own, as one who reads the
      // source reads it ("<!-- imported from LMS -->"): what it says must
      // pass as text around the problem. One left open stays where it is.
      const std::size_t close = i < comments_unclosed_from ? text.find("-->", i + 4) : std::string_view::npos;
      if (close == std::string_view::npos) {
        comments_unclosed_from = i;
      } else {
        if (!out.empty() && out.back() != '\n') out.push_back('\n');
        out.append("<!-- ");
        out.append(core::trim_white_space(text.substr(i + 4, close - i - 4)));
        out.append(" -->\n");
        i = close + 3;
        continue;
      }
    }
    if (const auto entity = html_entity_at(text.substr(i)); !entity.first.empty()) {
      // An HTML entity of a sign: the sign it writes.
      out.append(entity.second);
      i += entity.first.size();
      continue;
    }
    if (text.substr(i).starts_with("&nbsp;")) {
      out.push_back(' ');
      i += 6;
      continue;
    }
    if (const std::size_t n = dotted_line_at(text, i); n > 0 && !(i > 0 && is_ascii_digit(text[i - 1]))) {
      // A line to write on, as "____" is: it is counted with the problem's
      // other places to answer ("Answer: $ .......... $ ..........").
      out.append("____");
      i += n;
      after_dots = true;
      continue;
    }
    if (const std::size_t n = margin_mark_at(text, i); n > 0 && (after_dots || after_sentence())) {
      drop_trailing_blanks();
      i += n;
      after_dots = false;
      continue;
    }
    if (c == '_' && text.substr(i).starts_with("___")) {
      // A line of underscores to write the answer on stays; a mark may
      // follow it.
      while (i < text.size() && text[i] == '_') out.push_back(text[i++]);
      after_dots = true;
      continue;
    }
    if (const std::size_t n = has_answer_blanks || !field_may_stand(out) ? 0 : html_input_blank_at(text, i)) {
      if (!out.empty() && !is_blank_char(out.back()) && out.back() != '\n') out.push_back(' ');
      out.append("____");
      i += n;
      after_dots = true;
      continue;
    }
    if (const std::size_t n = html_tag_at(text, i)) {
      const TableTag table = html_table_tag(text.substr(i, n));
      if (table == TableTag::Row) {
        // One line a row, however many of its bounds meet.
        if (!out.empty() && out.back() != '\n') out.push_back('\n');
        row_cells = 0;
      } else if (table == TableTag::Cell) {
        if (row_cells++ > 0) out.append(" | ");
      }
      if (table != TableTag::None) {
        // The white space between a table's tags is the source's layout.
        i += n;
        while (i < text.size() && (is_blank_char(text[i]) || text[i] == '\n')) ++i;
        continue;
      }
      if (html_tag_breaks_line(text.substr(i, n))) {
        out.push_back('\n');
      } else if (!out.empty() && is_alnum(out.back()) && i + n < text.size() && is_alnum(text[i + n])) {
        out.push_back(' ');
      }
      i += n;
      continue;
    }
    if (const std::size_t n = pictograph_at(text, i)) {
      // Glued between an operand and what may follow one, pictographs stay:
      // taken out, they would join "7\U0001F62D6" into 76, "3\U0001F62D.5" into
      // 3.5 or "7\U0001F62D-6" into 7-6.
      std::size_t j = i + n;
      while (const std::size_t m = pictograph_at(text, j)) j += m;
      if (!out.empty() && (is_alnum(out.back()) || out.back() == '.' || out.back() == ')') && j < text.size() &&
          (is_alnum(text[j]) || text[j] == '.' || text[j] == '(' || text[j] == '-' || text[j] == '+' ||
           text[j] == '*' || text[j] == '/' || text[j] == '^')) {
        out.append(text.substr(i, j - i));
        i = j;
        continue;
      }
      // The run goes whole: each of its pictographs would be judged as its
      // first is, and looking ahead over the run from each would cost its
      // length squared.
      i = j;
      // An emoji set apart between words ends what stands before it, as a
      // line's end would ("ok next one \U0001F629 a turntable ..."): the
      // blank before it is a line break.
      if (out.size() >= 2 && out.back() == ' ' && is_alnum(out[out.size() - 2])) {
        std::size_t j = i;
        while (j < text.size()) {
          if (text[j] == ' ' || text[j] == '\t') {
            ++j;
          } else if (const std::size_t m = pictograph_at(text, j)) {
            j += m;
          } else {
            break;
          }
        }
        if (j > i && j < text.size() && (is_alnum(text[j]) || text[j] == '#' || text[j] == '(' || text[j] == '\\')) {
          out.back() = '\n';
        }
      }
      continue;
    }
    if (const std::optional<char32_t> arrow = static_cast<unsigned char>(c) >= 0x80 ? code_point_at(text, i) : std::nullopt;
        arrow && dingbat_arrow(*arrow)) {
      out += "\u2192";
      i += core::utf8_sequence_length(text.substr(i));
      continue;
    }
    // A forum's handle and an e-mail address keep their letters and digits
    // apart ("u/mateo12" is "u/mateo_12", "tutor12@school.example" is
    // "tutor_12@school.example"), so that the digits are read as the name's,
    // not as a number.
    const bool in_handle = handle_end == out.size();
    if (is_ascii_digit(c) && !out.empty() && is_ascii_letter(out.back()) &&
        (in_handle || before_email_at(text, i))) {
      out.push_back('_');
    }
    const bool handle_starts = c == '/' && !out.empty() && (out.back() == 'u' || out.back() == 'U') &&
                               (out.size() == 1 || !is_ascii_letter(out[out.size() - 2]));
    if (!is_blank_char(c)) after_dots = false;
    out.push_back(c);
    if (handle_starts || (in_handle && (is_alnum(c) || c == '_'))) handle_end = out.size();
    ++i;
  }
  return out;
}

// ---------------------------------------------------------------- lines

// Each line without its quote and list markers.

// Whether an answer's blank starts at `i`, after white space ("[ANS]", "___").
bool blank_after(std::string_view text, std::size_t i, std::size_t end) noexcept {
  i = past_blanks(text, i, end);
  return text.substr(i, end - i).starts_with("[ANS]") || text.substr(i, end - i).starts_with("__");
}

// Whether an operand follows `i` in the line ending at `end`, blanks aside:
// a digit, a point, a bracket, a command, a function's name ("cos(a)") or a
// letter alone ("x", "f(x)"; not "a" of "a step", nor an option's "A.").
bool operand_after(std::string_view text, std::size_t i, std::size_t end) noexcept {
  i = past_blanks(text, i, end);
  if (i >= end) return false;
  const char c = text[i];
  // An answer's blank alone is an item of a list of answers ("- [ANS]"); a
  // name given a blank ("- f = [ANS]") may ask for -f, and its dash stays.
  if (blank_after(text, i, end)) return false;
  if (is_ascii_digit(c) || c == '.' || c == '(' || c == '[' || c == '{' || c == '\\' || c == '$') return true;
  // A function's name is an operand ("- cos(a)").
  for (std::string_view function : {"sin", "cos", "tan", "cot", "sec", "csc", "log", "ln", "exp", "sqrt"}) {
    const std::size_t after = i + function.size();
    if (text.substr(i, function.size()) == function && (after >= end || !is_ascii_letter(text[after]))) return true;
  }
  // A letter alone is an operand, but for an option's label ("A.", "B)").
  if (!is_ascii_letter(c)) return false;
  if (i + 1 >= end) return true;
  const char next = text[i + 1];
  if (is_ascii_letter(next) || ((next == '.' || next == ')') && c >= 'A' && c <= 'Z')) return false;
  // A letter a word follows is a word itself ("a step", "I think").
  const std::size_t k = past_blanks(text, i + 1, end);
  return !(k > i + 1 && k < end && is_ascii_letter(text[k]));
}

// Whether a LaTeX comment starts at `i` of the line ending at `end`: a
// '%' and a blank or the line's end after it. A percent sign follows its
// number on the same line.
bool latex_comment_at(std::string_view text, std::size_t i, std::size_t end) noexcept {
  return i < end && text[i] == '%' && (i + 1 == end || text[i + 1] == ' ' || text[i + 1] == '\t');
}

std::string without_line_markers(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i <= text.size()) {
    std::size_t end = text.find('\n', i);
    if (end == std::string_view::npos) end = text.size();
    std::size_t j = i;
    const auto skip_blanks = [&] { j = past_blanks(text, j, end); };
    skip_blanks();
    bool marked = false;
    while (j < end && text[j] == '>') {
      ++j;
      skip_blanks();
      marked = true;
    }
    // A list item's marker: a sign and a blank after it ("- a step" is an
    // item, "-3" a number). A '-' or '+' before an operand ("- 3", "- x ≤
    // 19") may be its sign as well as a marker, and stays: a template
    // reads neither.
    if (j + 1 < end && (text[j] == '-' || text[j] == '*' || text[j] == '+') &&
        (text[j + 1] == ' ' || text[j + 1] == '\t') && (text[j] == '*' || !operand_after(text, j + 2, end))) {
      j += 2;
      skip_blanks();
      marked = true;
    } else if (std::string_view bullet = "\u2022"; text.substr(j, end - j).starts_with(bullet)) {
      j += bullet.size();
      skip_blanks();
      marked = true;
    } else if (latex_comment_at(text, j, end)) {
      // A LaTeX comment's mark ("% typed up by Lena"); what the comment
      // says is read as any other line.
      ++j;
      skip_blanks();
      marked = true;
    }
    out.append(text.substr(marked ? j : i, end - (marked ? j : i)));
    if (end == text.size()) break;
    out.push_back('\n');
    i = end + 1;
  }
  return out;
}

// ---------------------------------------------------------------- math delimiters

// Whether a digit follows `i`, white space aside ("$ 5" is money).
bool digit_after_spacing(std::string_view text, std::size_t i) noexcept {
  i = past_blanks(text, i, text.size());
  return i < text.size() && is_ascii_digit(text[i]);
}

// Whether a line to write an amount on follows `i`, white space aside ("$
// ____" is money too): two underscores or more, never a subscript ("$_1$").
bool line_after_spacing(std::string_view text, std::size_t i) noexcept {
  i = past_blanks(text, i, text.size());
  return i + 1 < text.size() && text[i] == '_' && text[i + 1] == '_';
}

bool single_dollar_at(std::string_view text, std::size_t i) noexcept {
  return text[i] == '$' && (i == 0 || text[i - 1] != '\\') && !(i + 1 < text.size() && text[i + 1] == '$') &&
         !(i > 0 && text[i - 1] == '$');
}

// Whether the math between the '$' at `open` and the '$' at `close` names a
// blank that follows it ("$x = $ [ANS]"): a letter after the opening '$',
// which no amount of money has, and '=' last before the blanks that end it.
bool names_a_blank(std::string_view text, std::size_t open, std::size_t close) noexcept {
  if (open + 1 >= close || !is_ascii_letter(text[open + 1])) return false;
  std::size_t k = close;
  while (k > open + 1 && is_blank_char(text[k - 1])) --k;
  return k > open + 1 && text[k - 1] == '=';
}

// The '$' that closes math opened by the '$' at `open`, or none: the next
// '$', with no blank line before it, that has white space before it exactly
// where the opening one has white space after it ("$x$", "$ x $") or ends
// math that names a blank ("$x = $ [ANS]"), and no digit after it. An
// opening '$' with a digit after it and white space between is money ("$ 150"),
// and so is one before a line to write on ("$ ____", "$____").
std::optional<std::size_t> closing_dollar(std::string_view text, std::size_t open) noexcept {
  if (open + 1 >= text.size()) return std::nullopt;
  const bool spaced = space_at(text, open + 1);
  if (line_after_spacing(text, open + 1) || (spaced && digit_after_spacing(text, open + 1))) return std::nullopt;
  for (std::size_t j = open + 1; j < text.size(); ++j) {
    if (text[j] == '\\') {
      ++j;  // an escaped character, "\$" among them
      continue;
    }
    if (text[j] == '\n') {
      std::size_t k = j + 1;
      while (k < text.size() && (text[k] == ' ' || text[k] == '\t' || text[k] == '\r')) ++k;
      if (k < text.size() && text[k] == '\n') return std::nullopt;
      continue;
    }
    if (text[j] != '$') continue;
    if (!single_dollar_at(text, j) || digit_after_spacing(text, j + 1) || line_after_spacing(text, j + 1)) {
      return std::nullopt;
    }
    if (space_before(text, j) != spaced && !(!spaced && names_a_blank(text, open, j))) return std::nullopt;
    return j;
  }
  return std::nullopt;
}

// The text without its math delimiters. `in_math` gets, for each byte of
// the result, whether it stood inside math (emphasis is not looked for
// there).
std::string without_math_delimiters(std::string_view text, std::vector<bool>& in_math) {
  std::string out;
  out.reserve(text.size());
  in_math.clear();
  bool math = false;
  std::size_t close = std::string_view::npos;  // the '$' that ends the math open now
  bool removed = false;                // a delimiter was taken out since the last byte kept
  const auto keep = [&](std::string_view piece) {
    if (removed) {
      join(out, piece);
    } else {
      out.append(piece);
    }
    removed = false;
    in_math.resize(out.size(), math);
  };
  const auto toggle = [&](bool open) {
    math = open;
    removed = true;
  };
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\\' && i + 1 < text.size()) {
      const char next = text[i + 1];
      if (next == '(' || next == '[') {
        toggle(true);
        i += 2;
        continue;
      }
      if (next == ')' || next == ']') {
        toggle(false);
        i += 2;
        continue;
      }
      keep(text.substr(i, 2));  // "\\", "\$" and the start of any command
      i += 2;
      continue;
    }
    if (c == '$' && i + 1 < text.size() && text[i + 1] == '$') {
      toggle(!math);
      i += 2;
      continue;
    }
    if (c == '$') {
      if (close == i) {
        close = std::string_view::npos;
        toggle(false);
        ++i;
        continue;
      }
      if (!math && single_dollar_at(text, i)) {
        if (const std::optional<std::size_t> end = closing_dollar(text, i)) {
          close = *end;
          toggle(true);
          ++i;
          continue;
        }
      }
    }
    keep(text.substr(i, 1));
    ++i;
  }
  return out;
}

// ---------------------------------------------------------------- emphasis

struct Run {
  std::size_t at;
  std::size_t length;
  char mark;
};

// The longest run of one mark that can open or close emphasis ("***");
// a longer one is text.
constexpr std::size_t kLongestEmphasisRun = 3;

// The openers of emphasis not closed yet, in text order. A closer pairs
// with the nearest opener of its own mark and length, and the openers after
// that one are closed with it. Each kind of run (a mark and a length) keeps
// the places of its own openers, so a closer finds its opener without
// walking past the others: an opener is kept once and let go once.
class EmphasisOpeners {
 public:
  void open(const Run& run) {
    kinds_[kind_of(run)].push_back(openers_.size());
    openers_.push_back(run);
  }
  // The nearest opener of the run's mark and length, or null.
  const Run* nearest_of_kind(const Run& run) const noexcept {
    const std::vector<std::size_t>& places = kinds_[kind_of(run)];
    return places.empty() ? nullptr : &openers_[places.back()];
  }
  // Lets go of `opener` (nearest_of_kind's) and every opener after it.
  void close_from(const Run* opener) {
    const auto place = static_cast<std::size_t>(opener - openers_.data());
    openers_.resize(place);
    for (std::vector<std::size_t>& places : kinds_) {
      while (!places.empty() && places.back() >= place) places.pop_back();
    }
  }
  void clear() noexcept {
    openers_.clear();
    for (std::vector<std::size_t>& places : kinds_) places.clear();
  }

 private:
  static std::size_t kind_of(const Run& run) noexcept {
    return (run.mark == '*' ? 0 : kLongestEmphasisRun) + run.length - 1;
  }

  std::vector<Run> openers_;
  std::array<std::vector<std::size_t>, 2 * kLongestEmphasisRun> kinds_;  // places in openers_, by kind
};

// The text without its emphasis markers, paired as markdown pairs them
// (openers and closers of one mark and length, the nearest opener first),
// never between two letters or digits.
std::string without_emphasis(std::string_view text, const std::vector<bool>& in_math) {
  std::vector<bool> drop(text.size(), false);
  EmphasisOpeners openers;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if ((c != '*' && c != '_') || in_math[i]) {
      if (c == '\n' && i + 1 < text.size() && text[i + 1] == '\n') openers.clear();  // a paragraph ends
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && text[end] == c && !in_math[end]) ++end;
    const Run run{i, end - i, c};
    i = end;
    if (run.length > kLongestEmphasisRun) continue;
    const bool left = !space_at(text, end) && (!punctuation_at(text, end) || space_before(text, run.at) ||
                                               punctuation_before(text, run.at));
    const bool right = !space_before(text, run.at) && (!punctuation_before(text, run.at) || space_at(text, end) ||
                                                       punctuation_at(text, end));
    const bool alnum_before = run.at > 0 && is_alnum(text[run.at - 1]);
    const bool alnum_after = end < text.size() && is_alnum(text[end]);
    const bool can_open = left && !alnum_before;
    const bool can_close = right && !alnum_after;
    if (can_close) {
      if (const Run* opener = openers.nearest_of_kind(run)) {
        for (std::size_t k = 0; k < run.length; ++k) {
          drop[opener->at + k] = true;
          drop[run.at + k] = true;
        }
        openers.close_from(opener);
        continue;
      }
    }
    if (can_open) openers.open(run);
  }
  std::string out;
  out.reserve(text.size());
  std::size_t from = 0;
  for (std::size_t k = 0; k <= text.size(); ++k) {
    if (k < text.size() && !drop[k]) continue;
    join(out, text.substr(from, k - from));
    from = k + 1;
  }
  return out;
}

// ---------------------------------------------------------------- commands

constexpr std::string_view kTextCommands[] = {"text",   "textrm", "mathrm", "mbox",   "textnormal",
                                              "mathit", "textit", "textbf", "mathbf", "boldsymbol"};
constexpr std::string_view kDropped[] = {"displaystyle", "textstyle", "noindent", "hfill",     "medskip",
                                         "bigskip",      "smallskip", "newline",  "centering", "newpage",
                                         "clearpage",    "par",       "maketitle", "hrule",    "vfill",
                                         "indent",       "pagebreak", "medbreak",  "bigbreak", "smallbreak"};
// Commands whose one argument is layout too ("\vspace{1cm}", "\label{q3}").
constexpr std::string_view kDroppedWithArgument[] = {"vspace", "hspace",    "label",        "vskip",
                                                     "stepcounter", "pagestyle", "thispagestyle"};
// Commands whose two arguments are layout ("\setcounter{enumi}{10}": the
// number a list's next item is given).
constexpr std::string_view kDroppedWithTwoArguments[] = {"setcounter", "addtocounter"};
// Commands that draw a place to write the answer around what they hold
// ("\answerline{[ANS]}"): around a blank, the blank.
constexpr std::string_view kAnswerPlaces[] = {"answerline", "answerbox", "answerspace", "answerblank", "fillin"};
// Whether a list's options only number its items ("(a)", "label=(\alph*)",
// "start=3, label=\arabic*."): with its keys and counters taken out, one
// letter at most is left, a label's own ("(a)", "i.").
bool options_only_number(std::string_view options) {
  if (options.size() > 64) return false;  // no label's format is this long
  std::string rest(options);
  constexpr std::string_view kNumbering[] = {"\\alph*", "\\Alph*", "\\arabic*", "\\roman*", "\\Roman*", "label",
                                             "start", "resume", "noitemsep", "nosep"};
  for (std::string_view word : kNumbering) {
    for (std::size_t at = rest.find(word); at != std::string::npos; at = rest.find(word, at)) rest.erase(at, word.size());
  }
  return std::ranges::count_if(rest, [](char c) { return is_ascii_letter(c); }) <= 1;
}

// Environments of lists and problem sets, whose \begin and \end go.
constexpr std::string_view kLayoutEnvironments[] = {"enumerate", "itemize",  "problem", "problems", "question",
                                                    "questions", "exercise", "exercises", "parts",   "center",
                                                    "framed",    "mdframed", "flushleft", "flushright", "quote",
                                                    "document",  "solution"};
// A document's class and packages ("\documentclass[11pt]{article}",
// "\usepackage{amsmath,amssymb}"): they set how it is printed, not what it
// says; a definition of a command ("\newcommand") stays.
constexpr std::string_view kPreamble[] = {"documentclass", "usepackage"};
// True when the nearest character other than a blank on either side of
// position i is '='.
bool beside_equals_sign(std::string_view text, std::size_t i) {
  const std::size_t after = text.find_first_not_of(' ', i + 1);
  const std::size_t before = i == 0 ? std::string_view::npos : text.find_last_not_of(' ', i - 1);
  return (after != std::string_view::npos && text[after] == '=') ||
         (before != std::string_view::npos && text[before] == '=');
}

// Environments that only align a formula's rows: their \begin and \end go,
// and inside them an alignment mark '&' goes, but for one beside '=' (such
// a row states no equation a check may read: "2x + y &= 5" stays), and a
// row break "\\" is a line break ("\begin{aligned} x &\le 4 \\ x &\le 7
// \end{aligned}" is " x \le 4 \n x \le 7 ").
constexpr std::string_view kAlignmentEnvironments[] = {"align", "align*", "aligned", "equation", "equation*",
                                                       "gather", "gather*", "gathered", "flalign", "flalign*"};
// Headings that keep their words ("\section*{Problem 2}").
constexpr std::string_view kHeadings[] = {"section", "subsection", "subsubsection", "paragraph", "emph",
                                          "underline", "textsf", "texttt", "textup", "textsc"};

std::size_t letters_from(std::string_view text, std::size_t i) noexcept {
  std::size_t end = i;
  while (end < text.size() && is_ascii_letter(text[end])) ++end;
  return end - i;
}

template <std::size_t N>
bool one_of(const std::string_view (&names)[N], std::string_view name) noexcept {
  for (std::string_view n : names) {
    if (n == name) return true;
  }
  return false;
}

// A list item's label without the command that sets its type
// ("\textbf{Q.}" is "Q.").
std::string_view item_label(std::string_view label) noexcept {
  while (label.size() > 3 && label.front() == '\\' && label.back() == '}') {
    const std::size_t open = label.find('{');
    if (open == std::string_view::npos || label.find_first_of("{}", open + 1) != label.size() - 1) break;
    if (!one_of(kTextCommands, label.substr(1, open - 1))) break;
    label = label.substr(open + 1, label.size() - open - 2);
  }
  return label;
}

// Whether a class's or a package's options only size and lay out the page or
// name its encoding ("11pt,a4paper", "margin=2cm", "utf8"); any other
// option may change how what it holds reads, and the command stays.
bool options_only_lay_out(std::string_view options) noexcept {
  constexpr std::string_view kLayout[] = {"a4paper", "a5paper",  "letterpaper", "legalpaper", "landscape",
                                          "portrait", "twocolumn", "onecolumn",   "twoside",    "oneside",
                                          "fleqn",   "leqno",     "reqno",       "final",      "draft",
                                          "utf8",    "utf8x",     "latin1",      "t1",         "english",
                                          "british", "american",  "usenames",    "dvipsnames", "svgnames",
                                          "shortlabels"};
  constexpr std::string_view kMargins[] = {"margin", "top", "bottom", "left", "right", "hmargin", "vmargin"};
  constexpr std::string_view kLengthUnits[] = {"pt", "cm", "mm", "in"};
  std::size_t from = 0;
  while (from <= options.size()) {
    std::size_t end = options.find(',', from);
    if (end == std::string_view::npos) end = options.size();
    std::string option;
    for (char ch : options.substr(from, end - from)) {
      if (ch != ' ') option.push_back(static_cast<char>(is_ascii_letter(ch) ? (ch | 0x20) : ch));
    }
    // A size ("11pt"), or a margin's length ("margin=2cm", "top=1in").
    const std::string_view written = option;
    const std::size_t equals = written.find('=');
    const std::string_view key = equals == std::string_view::npos ? std::string_view() : written.substr(0, equals);
    const std::string_view value = equals == std::string_view::npos ? written : written.substr(equals + 1);
    const std::size_t number_end = value.find_first_not_of("0123456789.");
    const std::string_view unit = number_end == std::string_view::npos ? std::string_view() : value.substr(number_end);
    const bool length = number_end != std::string_view::npos && number_end > 0 &&
                        (key.empty() ? unit == "pt" : one_of(kMargins, key) && one_of(kLengthUnits, unit));
    if (!option.empty() && !length && std::ranges::find(kLayout, option) == std::end(kLayout)) return false;
    from = end + 1;
  }
  return true;
}

// Past the group at `at` when it holds only space: blanks, '~', "\quad",
// "\qquad", "\hfill", "\," and their kin, and "\hspace{...}" (a length);
// npos when it holds anything else. Reads no further than the group.
std::size_t past_spacing_group(std::string_view text, std::size_t at) noexcept {
  if (at >= text.size() || text[at] != '{') return std::string_view::npos;
  std::size_t k = at + 1;
  while (k < text.size()) {
    const char c = text[k];
    if (c == '}') return k + 1;
    if (is_blank_char(c) || c == '~') {
      ++k;
      continue;
    }
    if (c != '\\' || k + 1 >= text.size()) return std::string_view::npos;
    if (std::string_view(",;:! ").find(text[k + 1]) != std::string_view::npos) {
      k += 2;
      continue;
    }
    const std::size_t n = letters_from(text, k + 1);
    const std::string_view name = text.substr(k + 1, n);
    k += 1 + n;
    if (name == "quad" || name == "qquad" || name == "hfill") continue;
    if (name != "hspace") return std::string_view::npos;
    if (k < text.size() && text[k] == '*') ++k;
    if (k >= text.size() || text[k] != '{') return std::string_view::npos;
    const std::size_t close = text.find_first_of("{}", k + 1);
    if (close == std::string_view::npos || text[close] != '}') return std::string_view::npos;
    k = close + 1;
  }
  return std::string_view::npos;
}

// The first `c` at or after an offset of a text, for offsets that do not
// go back: a search that found none, or found one past the offset asked
// now, answers again, so each part of the text is searched once however
// many commands open a brace that never closes.
class NextOf {
 public:
  NextOf(std::string_view text, char c) noexcept : text_(text), c_(c) {}
  std::size_t at_or_after(std::size_t from) noexcept {
    if (from < searched_from_ || (found_ != std::string_view::npos && found_ < from)) {
      searched_from_ = from;
      found_ = text_.find(c_, from);
    }
    return found_;
  }

 private:
  std::string_view text_;
  char c_;
  std::size_t searched_from_ = std::string_view::npos;  // none searched yet
  std::size_t found_ = std::string_view::npos;
};

// The text with the commands that only dress what they hold taken out.
std::string without_dressing(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  NextOf next_brace(text, '}');
  NextOf next_bracket(text, ']');
  NextOf next_open_brace(text, '{');
  NextOf next_open_brace_after_first(text, '{');  // searched from after a first argument
  NextOf next_brace_after_first(text, '}');
  std::vector<std::size_t> open_text_groups;  // the depth of each \text{ open
  std::size_t depth = 0;
  bool aligning = false;  // inside an environment that aligns rows
  // A comment after a command that goes stands on a line of its own
  // ("\\begin{exercise} % from the review set"): past its mark, if one
  // follows `at`, with a line break put in its place.
  const auto past_comment_mark = [&](std::size_t at) {
    const std::size_t k = past_blanks(text, at, text.size());
    if (!latex_comment_at(text, k, std::min(text.find('\n', k), text.size()))) return at;
    out.push_back('\n');
    return past_blanks(text, k + 1, text.size());
  };
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    // An alignment mark next to '=' ("2x + y &= 5") stays: such a row
    // states no equation a check may read.
    if (aligning && c == '&' && !beside_equals_sign(text, i)) {
      if (!out.empty() && out.back() != ' ') out.push_back(' ');
      ++i;
      continue;
    }
    if (aligning && c == '\\' && i + 1 < text.size() && text[i + 1] == '\\') {
      out.push_back('\n');
      i += 2;
      continue;
    }
    if (c == '{') {
      ++depth;
      out.push_back(c);
      ++i;
      continue;
    }
    if (c == '}') {
      if (!open_text_groups.empty() && open_text_groups.back() == depth) {
        open_text_groups.pop_back();
      } else {
        out.push_back(c);
      }
      if (depth > 0) --depth;
      ++i;
      continue;
    }
    if (c != '\\' || i + 1 >= text.size()) {
      out.push_back(c);
      ++i;
      continue;
    }
    // A row break after a sentence's stop at a line's end breaks the line
    // that already breaks there ("... < 2\pi$. \\"); a row of a formula
    // ("-x+4y=10\\") keeps its break.
    if (text[i + 1] == '\\') {
      const std::size_t end = past_blanks(text, i + 2, text.size());
      std::size_t stop = out.size();
      while (stop > 0 && is_blank_char(out[stop - 1])) --stop;
      if (end < text.size() && text[end] == '\n' && stop > 0 && std::string_view(".?!:").contains(out[stop - 1])) {
        out.resize(stop);
        i = end;
        continue;
      }
    }
    if (!is_ascii_letter(text[i + 1])) {
      out.append(text.substr(i, 2));
      i += 2;
      continue;
    }
    const std::size_t n = letters_from(text, i + 1);
    const std::string_view name = text.substr(i + 1, n);
    std::size_t after = i + 1 + n;
    if (one_of(kDropped, name)) {
      while (after < text.size() && text[after] == ' ') ++after;
      i = past_comment_mark(after);
      continue;
    }
    if ((name == "left" || name == "right") && after < text.size() && !is_ascii_letter(text[after])) {
      std::size_t at = after;
      while (at < text.size() && text[at] == ' ') ++at;
      if (at < text.size() && text[at] == '.') {
        i = at + 1;  // an invisible delimiter
      } else {
        i = at;  // the delimiter itself, as written
      }
      continue;
    }
    if (one_of(kPreamble, name)) {
      std::size_t at = after;
      bool plain = true;
      if (at < text.size() && text[at] == '[') {
        const std::size_t options_end = next_bracket.at_or_after(at);
        plain = options_end != std::string_view::npos && options_only_lay_out(text.substr(at + 1, options_end - at - 1));
        if (plain) at = options_end + 1;
      }
      if (plain && at < text.size() && text[at] == '{') {
        const std::size_t close = next_brace.at_or_after(at);
        const std::size_t inner = next_open_brace.at_or_after(at + 1);
        if (close != std::string_view::npos && inner > close) {
          i = past_comment_mark(close + 1);
          continue;
        }
      }
    }
    if (one_of(kDroppedWithTwoArguments, name) && after < text.size() && text[after] == '{') {
      const std::size_t first_close = next_brace.at_or_after(after);
      if (first_close != std::string_view::npos && first_close + 1 < text.size() && text[first_close + 1] == '{') {
        // Each argument a group of its own, with no group inside it.
        const std::size_t second_close = next_brace_after_first.at_or_after(first_close + 1);
        const std::size_t first_inner = next_open_brace.at_or_after(after + 1);
        const std::size_t second_inner = next_open_brace_after_first.at_or_after(first_close + 2);
        if (second_close != std::string_view::npos && first_inner > first_close && second_inner > second_close) {
          i = second_close + 1;
          continue;
        }
      }
    }
    if (one_of(kAnswerPlaces, name) && after < text.size() && text[after] == '{') {
      const std::size_t close = next_brace.at_or_after(after);
      std::string_view inside =
          close == std::string_view::npos ? std::string_view() : text.substr(after + 1, close - after - 1);
      while (!inside.empty() && is_blank_char(inside.front())) inside.remove_prefix(1);
      while (!inside.empty() && is_blank_char(inside.back())) inside.remove_suffix(1);
      if (inside == "[ANS]") {
        out.append(inside);
        i = close + 1;
        continue;
      }
    }
    if (one_of(kDroppedWithArgument, name) || name == "begin" || name == "end") {
      std::size_t at = after;
      if (at < text.size() && text[at] == '*') ++at;
      if (at < text.size() && text[at] == '{') {
        const std::size_t close = next_brace.at_or_after(at);
        const std::string_view environment =
            close == std::string_view::npos ? std::string_view() : text.substr(at + 1, close - at - 1);
        const bool alignment = (name == "begin" || name == "end") && one_of(kAlignmentEnvironments, environment);
        if (alignment) aligning = name == "begin";
        if (close != std::string_view::npos &&
            (name != "begin" && name != "end" ? true : alignment || one_of(kLayoutEnvironments, environment))) {
          at = close + 1;
          // A block that only lays out starts and ends a line of its own:
          // what it holds never runs on into a number before or after it
          // ("x <= 4\begin{flushright}2\end{flushright}" is not "x <= 42").
          if ((name == "begin" || name == "end") && !alignment && !out.empty() && out.back() != '\n') out.push_back('\n');
          // A list's options ("\begin{enumerate}[(a)]") that only number its
          // items go; any other may print text ("\begin{framed}[Give your
          // answer in binary]", "[label=Give your answer in binary:]"),
          // which stays on a line of its own.
          if (name == "begin" && at < text.size() && text[at] == '[') {
            const std::size_t options_end = next_bracket.at_or_after(at);
            if (options_end != std::string_view::npos) {
              if (!((environment == "enumerate" || environment == "itemize") &&
                    options_only_number(text.substr(at + 1, options_end - at - 1)))) {
                if (!out.empty() && out.back() != '\n') out.push_back('\n');
                out.append(text.substr(at, options_end + 1 - at));
                out.push_back('\n');
              }
              at = options_end + 1;
            }
          }
          i = past_comment_mark(at);
          continue;
        }
      }
    }
    if (name == "item") {
      // A list's item, with its label as written ("\item[(a)]" is "(a)").
      std::size_t at = after;
      if (at < text.size() && text[at] == '[') {
        const std::size_t label_end = next_bracket.at_or_after(at);
        if (label_end != std::string_view::npos) {
          out.append(item_label(text.substr(at + 1, label_end - at - 1)));
          at = label_end + 1;
        }
      }
      i = at;
      continue;
    }
    if (name == "underline") {
      // An underline of nothing but space is a line drawn to write on
      // ("\underline{\hspace{4cm}}"), as "____" is.
      if (const std::size_t end = past_spacing_group(text, after); end != std::string_view::npos) {
        out.append("____");
        i = end;
        continue;
      }
    }
    const bool heading = one_of(kHeadings, name);
    if (heading && after < text.size() && text[after] == '*') ++after;
    if (one_of(kTextCommands, name) || heading) {
      std::size_t at = after;
      while (at < text.size() && text[at] == ' ') ++at;
      if (at < text.size() && text[at] == '{') {
        ++depth;
        open_text_groups.push_back(depth);
        // The words it holds stay apart from a command's letters before it
        // ("\quad\text{and}").
        if (at + 1 < text.size() && is_ascii_letter(text[at + 1]) && !out.empty() && is_ascii_letter(out.back())) {
          out.push_back(' ');
        }
        i = at + 1;
        continue;
      }
    }
    out.append(text.substr(i, after - i));
    i = after;
  }
  return out;
}

}  // namespace

std::string without_markup(std::string_view text) {
  std::vector<bool> in_math;
  const std::string laid = without_layout(text);
  const std::string lines = without_line_markers(laid);
  const std::string unmathed = without_math_delimiters(lines, in_math);
  const std::string plain = without_emphasis(unmathed, in_math);
  return without_dressing(plain);
}

}  // namespace pellrun::orchestrator
