/*
 * Finds glossary terms in a result's two public texts and turns each hit into an annotation with a
 * stable id and character positions. For each text, a lower-cased copy serves the search, while
 * one flag per byte records what lies in math and what an earlier entry has claimed. Matching
 * works on byte offsets throughout, and only an accepted match is converted to character counts.
 * Both texts append to one list, so the cap is shared and the summary, scanned first, has first
 * call on it.
 */
#include "orchestrator/answers/term_annotations.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include <fmt/format.h>

#include "core/text.h"
#include "orchestrator/answers/answer_text.h"
#include "core/text.h"

namespace pellrun::orchestrator {

namespace {

using contracts::CompetitionResultV1TermAnnotationItem;
using contracts::CompetitionResultV1TermAnnotationItemTextSource;

// The views point at string literals; annotations receive their own std::string copies. A term
// must not be empty, because the match loop advances by the term's length.
struct GlossaryEntry {
  std::string_view term;
  std::string_view definition;
  std::string_view follow_up_prompt;
};

// Tried in this order: the order decides which terms a crowded text keeps.
constexpr std::array<GlossaryEntry, 12> kGlossary = {{
    {"\xe7\xa7\xaf\xe5\x88\x86",  // 积分
     "\xe6\x8a\x8a\xe8\xbf\x9e\xe7\xbb\xad\xe5\x8f\x98\xe5\x8c\x96\xe7\x9a\x84\xe8\xae\xb8\xe5\xa4\x9a\xe5\xbe\x88\xe5"
     "\xb0\x8f\xe9\x83\xa8\xe5\x88\x86\xe7\xb4\xaf\xe5\x8a\xa0\xe8\xb5\xb7\xe6\x9d\xa5\xe7\x9a\x84\xe6\x96\xb9\xe6\xb3"
     "\x95\xe3\x80\x82",  // 把连续变化的许多很小部分累加起来的方法。
     "\xe8\xaf\xb7\xe7\x94\xa8\xe4\xb8\x80\xe4\xb8\xaa\xe9\x9d\xa2\xe7\xa7\xaf\xe4\xbe\x8b\xe5\xad\x90\xe8\xa7\xa3\xe9"
     "\x87\x8a\xe7\xa7\xaf\xe5\x88\x86\xe3\x80\x82"},  // 请用一个面积例子解释积分。
    {"coordinate", "A coordinate names a point's position using numbers on chosen axes.",
     "Please explain coordinates with a simple geometry example."},
    {"coordinates", "Coordinates name positions using numbers on chosen axes.",
     "Please explain coordinates with a simple geometry example."},
    {"enumeration", "Enumeration means checking a finite set of possible cases systematically.",
     "Please explain enumeration using a small counting example."},
    {"probability", "Probability measures how likely an event is among possible outcomes.",
     "Please explain this probability idea in simpler terms."},
    {"inclusion-exclusion", "Inclusion-exclusion counts overlapping groups by adding singles and subtracting overlaps.",
     "Please explain inclusion-exclusion with a small Venn diagram example."},
    {"modulo", "Modulo arithmetic keeps only the remainder after division by a fixed number.",
     "Please explain modulo arithmetic with a clock example."},
    {"linear", "A linear relation uses variables only to the first power.",
     "Please explain what makes an equation linear."},
    {"circle", "A circle is the set of points at a fixed distance from a center.",
     "Please explain how a circle constraint is used here."},
    {"area", "Area measures the amount of two-dimensional space inside a shape.",
     "Please explain how the area is computed in this solution."},
    {"substitution", "Substitution replaces one expression or value with an equal one.",
     "Please explain substitution with a short algebra example."},
    {"verifier", "A verifier checks whether a proposed answer or step satisfies the required conditions.",
     "Please explain what the verifier checked in this result."},
}};

// An opening mark and the mark that ends its region; the two may be the same text, as with the
// dollar signs.
struct MathDelimiter {
  std::string_view open;
  std::string_view close;
};
// "$$" before "$": a double sign opens a display region, not two empty ones.
constexpr std::array<MathDelimiter, 4> kMathDelimiters = {{
    {"$$", "$$"},
    {"$", "$"},
    {"\\(", "\\)"},
    {"\\[", "\\]"},
}};

// Becomes part of annotation_id, so the same term at the same position in both texts still gets
// two different ids.
std::string_view source_name(CompetitionResultV1TermAnnotationItemTextSource source) noexcept {
  return source == CompetitionResultV1TermAnnotationItemTextSource::ReasoningSummary ? "reasoning_summary"
                                                                                      : "educational_explanation";
}

// One flag per byte of `text`: inside a math region (delimiters included).
// An opening without its closing covers nothing; once a closing is known to
// be absent it is not searched again, so the walk stays linear.
std::vector<bool> math_bytes(std::string_view text) {
  std::vector<bool> inside(text.size(), false);
  // One flag per delimiter kind. It stays valid for the rest of the walk because the position only
  // moves forward: a closing mark absent after an earlier point is absent after a later one too.
  std::array<bool, kMathDelimiters.size()> no_closing{};
  std::size_t at = 0;
  while (at < text.size()) {
    bool opened = false;
    for (std::size_t d = 0; d < kMathDelimiters.size(); ++d) {
      const MathDelimiter& delimiter = kMathDelimiters[d];
      if (text.substr(at, delimiter.open.size()) != delimiter.open) continue;
      opened = true;
      const std::size_t after_open = at + delimiter.open.size();
      // The search starts behind the opening mark, so a "$" cannot close itself. In "$a$b" the
      // opening is at 0 and the closing at 2, which flags bytes 0 to 2 and resumes at 3.
      const std::size_t close = no_closing[d] ? std::string_view::npos : text.find(delimiter.close, after_open);
      if (close == std::string_view::npos) {
        no_closing[d] = true;
        // Only the unmatched opening mark is skipped, so regions that start after it are still
        // found.
        at = after_open;
      } else {
        const std::size_t end = close + delimiter.close.size();
        std::fill(inside.begin() + static_cast<std::ptrdiff_t>(at), inside.begin() + static_cast<std::ptrdiff_t>(end),
                  true);
        at = end;
      }
      // The first delimiter that matches decides, even when its closing is missing: an unclosed
      // "$$" is stepped over whole and not retried as "$".
      break;
    }
    // Moves by a whole character, so a multi-byte character is never examined from its middle. The
    // step must be at least one byte or the loop would not end.
    if (!opened) at += answer_char_length(text.substr(at));
  }
  return inside;
}

// Tests the half-open range from begin to end; an empty range gives false.
bool any_set(const std::vector<bool>& flags, std::size_t begin, std::size_t end) {
  return std::any_of(flags.begin() + static_cast<std::ptrdiff_t>(begin),
                     flags.begin() + static_cast<std::ptrdiff_t>(end), [](bool flag) { return flag; });
}

// Counts the characters that start before byte_offset, which should lie on a character boundary.
// With 积分 (two characters of three bytes) and a space in front, a term at byte 7 gets index 3.
// Each call walks from the start of the text.
std::int64_t code_point_index(std::string_view text, std::size_t byte_offset) {
  std::uint64_t count = 0;
  for (std::size_t at = 0; at < byte_offset; at += answer_char_length(text.substr(at))) ++count;
  // Clamped before the cast so that a huge count cannot turn negative.
  return static_cast<std::int64_t>(std::min<std::uint64_t>(count, std::numeric_limits<std::int64_t>::max()));
}

// The first occurrence of the (lower-case) term in the lower-cased text
// that lies outside math and is not glued to a word character.
std::optional<std::size_t> first_acceptable_match(std::string_view lower, std::string_view term,
                                                  const std::vector<bool>& math) {
  // A rejected occurrence only moves the search on. In "coordinates" the entry "coordinate" ends
  // at byte 10, before an "s", and is refused, which leaves the plural to its own entry.
  for (std::size_t at = lower.find(term); at != std::string_view::npos; at = lower.find(term, at + term.size())) {
    const std::size_t end = at + term.size();
    if (any_set(math, at, end)) continue;
    if (at > 0 && core::is_word_char(lower[at - 1])) continue;
    if (end < lower.size() && core::is_word_char(lower[end])) continue;
    return at;
  }
  return std::nullopt;
}

}  // namespace

// Hyphens and non-ASCII bytes vanish: "inclusion-exclusion" becomes "inclusionexclusion", and 积分
// leaves nothing and becomes "unicode". Setting bit 0x20 lower-cases an ASCII letter and leaves
// one already lower-case unchanged.
std::string term_slug(std::string_view term) {
  std::string slug;
  for (char c : term) {
    if (core::is_ascii_digit(c)) slug += c;
    if (core::is_ascii_letter(c)) slug += static_cast<char>(c | 0x20);
  }
  return slug.empty() ? std::string("unicode") : slug;
}

void find_term_annotations(std::vector<CompetitionResultV1TermAnnotationItem>& list,
                           CompetitionResultV1TermAnnotationItemTextSource source, std::string_view text) {
  if (list.size() >= kMaxTermAnnotations || text.empty()) return;
  // Offsets found in this copy are applied to the flags and to the original text, so lower-casing
  // must keep the byte length.
  const std::string lower = core::ascii_lower(text);
  const std::vector<bool> math = math_bytes(text);
  std::vector<bool> covered(text.size(), false);
  for (const GlossaryEntry& entry : kGlossary) {
    // Checked again for each entry because the list grows inside the loop.
    if (list.size() >= kMaxTermAnnotations) return;
    const std::string term = core::ascii_lower(entry.term);
    const auto match = first_acceptable_match(lower, term, math);
    if (!match) continue;
    const std::size_t end = *match + term.size();
    // One shared byte is enough to drop the entry, so the entry earlier in the table wins.
    if (any_set(covered, *match, end)) continue;  // later occurrences are not tried
    std::fill(covered.begin() + static_cast<std::ptrdiff_t>(*match), covered.begin() + static_cast<std::ptrdiff_t>(end),
              true);
    const std::int64_t start_point = code_point_index(text, *match);
    const std::int64_t end_point = code_point_index(text, end);
    // Annotations follow table order, not text order. For the summary "The area of a circle" the
    // list holds "term-reasoning_summary-14-20-circle" and then "term-reasoning_summary-4-8-area";
    // the end position is exclusive. The term field carries the glossary spelling, so "Area" in
    // the text is still reported as "area".
    list.push_back(CompetitionResultV1TermAnnotationItem{
        .annotation_id =
            fmt::format("term-{}-{}-{}-{}", source_name(source), start_point, end_point, term_slug(entry.term)),
        .text_source = source,
        .start_code_point = start_point,
        .end_code_point = end_point,
        .term = std::string(entry.term),
        .definition = std::string(entry.definition),
        .follow_up_prompt = std::string(entry.follow_up_prompt),
    });
  }
}

// When the summary already fills the list, the second call returns at once. A term may appear once
// for each text, since overlap is tracked separately per call.
std::optional<std::vector<CompetitionResultV1TermAnnotationItem>> build_term_annotations(
    std::string_view reasoning_summary, std::string_view educational_explanation) {
  std::vector<CompetitionResultV1TermAnnotationItem> list;
  find_term_annotations(list, CompetitionResultV1TermAnnotationItemTextSource::ReasoningSummary, reasoning_summary);
  find_term_annotations(list, CompetitionResultV1TermAnnotationItemTextSource::EducationalExplanation,
                        educational_explanation);
  if (list.empty()) return std::nullopt;
  return list;
}

}  // namespace pellrun::orchestrator
