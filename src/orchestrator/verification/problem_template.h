// Problem templates: the family of problems that a deterministic check's
// formula answers, written as a small grammar, and the one matcher that
// tells whether a problem text is written wholly in it.
//
// A check decides only on a problem it has read whole: every word, number,
// clause and sentence of the text must stand where its family's template
// names one. The template lists what the family admits; anything it does
// not name (a negation, a condition, another unit, a count, a second
// question) leaves the problem to the model verifier. The numbers and
// formulas the check computes with are read at the template's places, by
// the place readers (template_places.h), so the check reads exactly what the
// template admitted.
//
// Grammar text. Lines starting with '#' are comments. A rule starts at the
// start of a line with `name:` and runs on over the lines indented below it;
// the first rule is the whole problem. In a rule:
//   word or sign     itself, matched against the lowered text (so a capital
//                    letter in the text matches); an apostrophe also matches
//                    U+2019
//   blank(s)         spacing: white space, '~' and LaTeX's spaces ("\,",
//                    "\;", "\quad", ...), possibly none, but never none
//                    between two letters
//   {a|b|c}          one of the alternatives (a blank inside a group is
//                    spacing too: "{ a|b }" lets spacing stand on both sides,
//                    which a repeated group needs between its repeats)
//   {x}? {x}* {x}+   optional, any number, at least one
//   @name            the rule `name`
//   @line_break      where a line breaks: white space here holds a line
//                    break, or the text starts or ends here (reads nothing)
//   @same_line       no line breaks here: white space here holds none, and
//                    the text neither starts nor ends here (reads nothing)
//   @after_stop      a sentence, a clause, a part set apart or a number ends
//                    before the white space here: a stop, '?', '!', ':', ';',
//                    ',', a closing bracket or quote, a digit, a character
//                    beyond ASCII that is no letter (a typeset quote, an
//                    emoji), a line break, or the text's start (reads nothing)
//   @white           white space is next (reads nothing): a dash before it
//                    is no minus sign
//   @word_next       a word is next, after white space, and no operand (a
//                    number, a sign, a bracket, a letter alone, a function
//                    such as "sin"); reads nothing
//   <name:kind>      a place: the reader `kind` reads it and it is captured
//                    under `name`
//   !name            a mark, captured under `name` where the match passes
//   {=name ...}      a group whose text is captured under `name`; a group
//                    named `object` names the problem's object, and one
//                    named `ref` refers back to it: an `object` group must
//                    have the head noun (last word) of the first, and a
//                    `ref` group matches only words of an `object` group
//                    before it, so a second object of one kind does not
//                    match
//   `...`            the characters inside as themselves, for the signs the
//                    grammar uses ({ } | < > @ ! and the backquote itself
//                    cannot be written inside)
// A rule named `stopwords` (in the shared rules) or `object_words` (in a
// grammar) lists words, as alternatives, that a "word" place never reads:
// the words that may change what a problem asks (a number, a negation, a
// condition, a comparison, a unit). Nothing refers to them.
// Rules may not refer to themselves, directly or through others. Where the
// shared rules (compile's `shared`) define `problem`, it is the whole
// problem and frames every grammar, which it names `@main`: what any
// problem may be dressed in is written once there.
//
// Each rule is compiled once, and called where it is used, so a template
// takes room in the size of its grammar's text however often its rules are
// used. Matching runs in time linear in the text (times the size of the
// grammar with every rule written out where it is called): a backtracking
// search that never enters the same branching of the grammar, inside the
// same calls, at the same offset twice, and that tries no branch that cannot
// start on the character at hand. Pure once compiled; a compiled template is
// immutable and may be shared by threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "orchestrator/verification/template_places.h"

namespace pellrun::orchestrator {

// One place, mark or captured group of a match: its name in the grammar, its
// byte offsets in the problem text and what its reader read there, a number
// or a formula (a mark and a group have neither).
struct TemplateCapture {
  std::string_view name;
  std::size_t start = 0;
  std::size_t end = 0;
  std::optional<NumericValue> value;
  PlaceFormula formula;  // a formula's place: what its reader read
};

// A problem text read whole by a template: its places and marks in text
// order. Holds a view of the problem text and of the template's names, which
// must outlive it.
class TemplateMatch {
 public:
  TemplateMatch(std::string_view text, std::vector<TemplateCapture> captures) noexcept
      : text_(text), captures_(std::move(captures)) {}

  const std::vector<TemplateCapture>& captures() const noexcept { return captures_; }
  // The captures named `name`, in text order.
  std::vector<const TemplateCapture*> all(std::string_view name) const;
  // The first capture named `name`, or null.
  const TemplateCapture* first(std::string_view name) const noexcept;
  // The value read at the first place named `name`, or null (no such place,
  // or one whose reader reads no value).
  const NumericValue* value_of(std::string_view name) const noexcept {
    const TemplateCapture* capture = first(name);
    return capture != nullptr && capture->value ? &*capture->value : nullptr;
  }
  // The formula of kind T a capture's place read, or null.
  template <class T>
  static const T* formula_of(const TemplateCapture& capture) noexcept {
    return std::get_if<T>(&capture.formula);
  }
  // Whether every capture named `name` spans the same text, ASCII letters
  // compared in lower case (true where there are none or one).
  bool all_same_text(std::string_view name) const noexcept;
  // Whether the numbers captured under `name` from offset `from` to `to`
  // run 1, 2, 3, ... in text order (true where one or none stands there):
  // numbers that start elsewhere number a sheet's items ("7. ...\n8.
  // ..."), not one problem's parts.
  bool numbered_from_one(std::string_view name, std::size_t from, std::size_t to) const noexcept;
  // Whether a place or mark named `name` was captured.
  bool has(std::string_view name) const noexcept { return first(name) != nullptr; }
  // The text read.
  std::string_view text() const noexcept { return text_; }
  // The problem text a capture spans, as written.
  std::string_view text_of(const TemplateCapture& capture) const noexcept {
    return text_.substr(capture.start, capture.end - capture.start);
  }

 private:
  std::string_view text_;
  std::vector<TemplateCapture> captures_;
};

// What a match cost: the instructions it ran. A match runs at most
// (instructions x (text length + 1)) of them, with small constants.
struct MatchSteps {
  std::size_t steps = 0;
  std::size_t furthest = 0;  // the furthest offset the match read to: where a text that fails stops reading
  std::size_t search_bytes = 0;  // what the search held at its end (it only grows): its working set
};

// Rules that many templates share (what every family's problems may be
// dressed in, the classes of stop words), read and checked once: each
// template compiled with them uses their trees and stop word list. Cheap to
// copy; immutable, and may be shared by threads. The texts must outlive it
// and every template compiled with it.
class TemplateRules {
 public:
  static std::expected<TemplateRules, std::string> read(std::span<const std::string_view> texts);

 private:
  struct Book;  // problem_template.cc's own
  explicit TemplateRules(std::shared_ptr<const Book> book) noexcept;

  std::shared_ptr<const Book> book_;
  friend class TemplateCompiler;
  friend class ProblemTemplate;
};

// Whether the next thing after white space at `at` of a lowered text is a
// word of two letters or more, and no operand: not a digit, a sign, a
// bracket, a command, a letter alone ("x", "f(x)") or a function's name
// ("sin").
bool word_is_next(std::string_view lowered, std::size_t at) noexcept;

class ProblemTemplate {
 public:
  // The template of `grammar`, whose rules may also use the rules of the
  // `shared` texts; an error names the rule and what is wrong (an unknown
  // rule or place kind, an unclosed group, a rule that refers to itself, a
  // rule of `grammar` that nothing uses). Every text must outlive the
  // template (names are views of them).
  static std::expected<ProblemTemplate, std::string> compile(std::string_view grammar, const TemplateRules& shared);
  static std::expected<ProblemTemplate, std::string> compile(std::string_view grammar,
                                                             std::span<const std::string_view> shared);
  static std::expected<ProblemTemplate, std::string> compile(std::string_view grammar,
                                                             std::string_view shared = {});

  ProblemTemplate(ProblemTemplate&&) noexcept;
  ProblemTemplate& operator=(ProblemTemplate&&) noexcept;
  ~ProblemTemplate();

  // What a match's search may hold (MatchSteps::search_bytes, checked as it
  // runs, so a table that doubles may pass it once): a text whose search
  // would hold more is not matched.
  static constexpr std::size_t kWorkingSetBound = std::size_t{64} << 20;

  // The match of the whole of `text` (leading and trailing spacing aside),
  // or none. `lowered` is `text` with ASCII capitals lower-cased (byte
  // offsets agree). Where `cost` is given, it gets what the match ran.
  std::optional<TemplateMatch> match(std::string_view text, std::string_view lowered,
                                     MatchSteps* cost = nullptr) const;

  // Whether a "word" place refuses `word` (lower case).
  bool is_stopword(std::string_view word) const noexcept;

  // Whether `word` (lower case) is one of the grammar's own words of its
  // objects and quantities (`object_words`), not the shared classes'.
  bool is_object_word(std::string_view word) const noexcept;

  // Whether the shared rules write `word` (lower case letters) in one of
  // their literals (the grammar's own rules where it has none): a shape's
  // own word, never only an open one nor a family's statement's.
  bool writes_word(std::string_view word) const noexcept;

  // Whether a "tag" place refuses `word` (lower case): a word of the shared
  // classes stands inside it ("clockarithmetic", "modten"), or one of two
  // letters ends it ("incm").
  bool holds_stopword(std::string_view word) const noexcept;

  // Whether a word run together from capitalised parts ("ClockArithmetic")
  // holds a part that a "word" place refuses; `lowered` is `word` lower-cased.
  bool parts_hold_stopword(std::string_view word, std::string_view lowered) const noexcept;

  // The number of instructions the grammar compiles to with every rule
  // written out where it is called: what bounds a match's steps at each
  // offset.
  std::size_t size() const noexcept;

 private:
  struct Program;  // the compiled grammar, problem_template.cc's own
  explicit ProblemTemplate(std::unique_ptr<Program> program) noexcept;

  std::unique_ptr<Program> program_;
  friend class TemplateCompiler;
};

}  // namespace pellrun::orchestrator
