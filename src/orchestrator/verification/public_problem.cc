#include "orchestrator/verification/public_problem.h"

#include <string.h>

#include "core/text.h"
#include "orchestrator/verification/problem_families.h"
#include "orchestrator/verification/problem_markup.h"
#include "orchestrator/verification/text_scanners.h"

namespace pellrun::orchestrator {

bool contains(std::string_view text, std::string_view phrase) noexcept {
  if (phrase.empty()) return true;
  return ::memmem(text.data(), text.size(), phrase.data(), phrase.size()) != nullptr;
}

PublicProblem::PublicProblem(std::string_view text)
    : text_(text), lowered_(core::ascii_lower(text)), answer_blanks_(count_answer_blanks(text)) {}

std::string_view PublicProblem::normalised() const {
  std::call_once(normalised_once_, [this] { normalised_ = normalize_fingerprint_text(text_); });
  return normalised_;
}

const PublicProblem::Unmarked& PublicProblem::unmarked_forms() const {
  std::call_once(unmarked_once_, [this] {
    unmarked_.text = without_markup(text_);
    unmarked_.lowered = core::ascii_lower(unmarked_.text);
  });
  return unmarked_;
}

std::string_view PublicProblem::unmarked() const { return unmarked_forms().text; }

std::string_view PublicProblem::unmarked_lowered() const { return unmarked_forms().lowered; }

const std::optional<TemplateMatch>& PublicProblem::read_as(ProblemFamily family) const {
  {
    const std::lock_guard lock(readings_mutex_);
    for (const auto& [read_family, reading] : readings_) {
      if (read_family == family) return reading;
    }
  }
  // Read without the lock: two threads that ask for one family at once may
  // both read it (the reading is the same), and the first kept is kept.
  std::optional<TemplateMatch> reading = read_as_family(family, *this);
  const std::lock_guard lock(readings_mutex_);
  for (const auto& [read_family, kept] : readings_) {
    if (read_family == family) return kept;
  }
  return readings_.emplace_back(family, std::move(reading)).second;
}

}  // namespace pellrun::orchestrator
