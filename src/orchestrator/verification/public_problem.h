// A public problem text in the forms the deterministic checks read it: as
// written, lowered (ASCII letters A-Z lower-cased, nothing else changed, so
// byte offsets agree with the text as written), the fingerprint form of
// normalize_fingerprint_text, without its markup (problem_markup.h), and as
// read by each family's template (read_as). Built once per problem and
// shared by every check and the known-problem catalogue, and by every
// verification of a solve that verifies the same text
// (public_problem_cache.h).
//
// Holds a view of the text, which must outlive it. Safe to share between
// threads: the forms past the lowered one are made on first use, once, and
// never change after.
#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "orchestrator/verification/problem_template.h"

namespace pellrun::orchestrator {

enum class ProblemFamily;  // problem_families.h

// Whether `text` contains `phrase` as a contiguous byte sequence. The phrase
// tests of the checks and the catalogue run through it: a substring search
// that skips ahead instead of comparing at every occurrence of the phrase's
// first letter.
bool contains(std::string_view text, std::string_view phrase) noexcept;

class PublicProblem {
 public:
  explicit PublicProblem(std::string_view text);
  PublicProblem(const PublicProblem&) = delete;
  PublicProblem& operator=(const PublicProblem&) = delete;

  std::string_view text() const noexcept { return text_; }
  std::string_view lowered() const noexcept { return lowered_; }
  // normalize_fingerprint_text of the text, computed on first use.
  std::string_view normalised() const;

  // Whether the lowered text contains `phrase` (a plain byte search, so
  // non-ASCII letters are compared as written).
  bool says(std::string_view phrase) const noexcept { return contains(lowered_, phrase); }
  // The text without the markup it is written in (without_markup), as
  // written and lowered; computed on first use. The templates read it.
  std::string_view unmarked() const;
  std::string_view unmarked_lowered() const;
  // Whether the fingerprint form contains `phrase`.
  bool normalised_has(std::string_view phrase) const { return contains(normalised(), phrase); }
  // count_answer_blanks of the text.
  std::size_t answer_blanks() const noexcept { return answer_blanks_; }

  // The problem read as one of `family`'s problems (read_as_family), read on
  // the family's first ask and kept: a check asks here, so that each
  // template reads the text once however many verifications share the
  // problem. The match lives as long as the problem.
  const std::optional<TemplateMatch>& read_as(ProblemFamily family) const;

 private:
  // The text without markup, as written and lowered.
  struct Unmarked {
    std::string text;
    std::string lowered;
  };
  const Unmarked& unmarked_forms() const;

  std::string_view text_;
  std::string lowered_;
  std::size_t answer_blanks_ = 0;
  mutable std::once_flag normalised_once_;
  mutable std::string normalised_;
  mutable std::once_flag unmarked_once_;
  mutable Unmarked unmarked_;
  // The families' readings made so far. A deque, so that a reading handed
  // out stays where it is while others are added.
  mutable std::mutex readings_mutex_;
  mutable std::deque<std::pair<ProblemFamily, std::optional<TemplateMatch>>> readings_;
};

}  // namespace pellrun::orchestrator
