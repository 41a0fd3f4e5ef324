#include "orchestrator/verification/public_problem_cache.h"

#include <string>

namespace pellrun::orchestrator {
namespace {

// A problem with the text it views.
struct OwnedProblem {
  explicit OwnedProblem(std::string_view text) : text(text), problem(this->text) {}
  const std::string text;
  const PublicProblem problem;
};

}  // namespace

std::shared_ptr<const PublicProblem> PublicProblemCache::read(std::string_view text) {
  {
    const std::lock_guard lock(mutex_);
    if (std::shared_ptr<const PublicProblem> found = take_kept(text)) return found;
  }
  // Made without the lock (the lowered form and the blanks take a pass over
  // the text). Of two threads that ask for a new text at once, the one that
  // comes back second takes the first one's problem.
  const auto owned = std::make_shared<const OwnedProblem>(text);
  std::shared_ptr<const PublicProblem> made(owned, &owned->problem);
  const std::lock_guard lock(mutex_);
  if (std::shared_ptr<const PublicProblem> found = take_kept(text)) return found;
  if (kept_.size() == kKeptPublicProblems) kept_.erase(kept_.begin());
  kept_.push_back(made);
  return made;
}

std::shared_ptr<const PublicProblem> PublicProblemCache::take_kept(std::string_view text) {
  for (auto it = kept_.begin(); it != kept_.end(); ++it) {
    if ((*it)->text() != text) continue;
    std::shared_ptr<const PublicProblem> found = std::move(*it);
    kept_.erase(it);
    kept_.push_back(found);
    return found;
  }
  return nullptr;
}

}  // namespace pellrun::orchestrator
