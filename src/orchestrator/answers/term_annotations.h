// Term annotations: short glossary notes on mathematical terms that occur
// in a public result's reasoning summary and educational explanation, each
// with a definition and a follow-up question. The glossary is a fixed table
// of twelve entries tried in table order; terms inside mathematical
// notation ($..$, $$..$$, \(..\), \[..\]) are never annotated.
//
// Limits: at most kMaxTermAnnotations per result; per text at most one
// annotation per glossary entry; annotations within one text never
// overlap. Positions count Unicode scalar values. Pure; safe on any thread;
// linear in the texts.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "contracts/competition_result.h"

namespace pellrun::orchestrator {

// Glossary notes beyond this many crowd out the answer they explain.
inline constexpr std::size_t kMaxTermAnnotations = 8;

// The annotations of the summary, then of the explanation; nothing when no
// term was found (the result then leaves the member out).
std::optional<std::vector<contracts::CompetitionResultV1TermAnnotationItem>> build_term_annotations(
    std::string_view reasoning_summary, std::string_view educational_explanation);

// Appends the annotations found in `text` (as `source`) while the list
// holds fewer than kMaxTermAnnotations.
void find_term_annotations(std::vector<contracts::CompetitionResultV1TermAnnotationItem>& list,
                           contracts::CompetitionResultV1TermAnnotationItemTextSource source, std::string_view text);

// The term's ASCII letters and digits, lower-cased, in order; "unicode"
// when none remain.
std::string term_slug(std::string_view term);

}  // namespace pellrun::orchestrator
