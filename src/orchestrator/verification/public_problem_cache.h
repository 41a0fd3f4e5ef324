// The public problems a verifier has read, kept so that the verifications
// of one solve (its verify nodes, a portfolio's branches), which share the
// problem text, read it once: its forms and its families' readings
// (public_problem.h) are made for the first and found by the others.
//
// Bounded: it keeps the few texts asked for last (kKeptPublicProblems), so a
// verifier that serves many solves in turn holds no more than those. Safe on
// any thread; a problem handed out is immutable apart from the forms it makes
// once, and safe to share.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "orchestrator/verification/public_problem.h"

namespace pellrun::orchestrator {

// How many problem texts a cache keeps. A solve verifies one text, so one
// would do for a verifier per solve; a few more cover a verifier that one
// caller shares between solves it runs side by side, at the cost of a few
// texts' forms.
inline constexpr std::size_t kKeptPublicProblems = 4;

class PublicProblemCache {
 public:
  PublicProblemCache() = default;
  PublicProblemCache(const PublicProblemCache&) = delete;
  PublicProblemCache& operator=(const PublicProblemCache&) = delete;

  // The problem whose text is `text`, byte for byte: the one kept, or a new
  // one that owns a copy of the text and is kept in place of the one asked
  // for longest ago. The problem lives as long as a caller holds it.
  std::shared_ptr<const PublicProblem> read(std::string_view text);

 private:
  // The kept problem of `text`, moved to the back; null when none is kept.
  // Called with the lock held.
  std::shared_ptr<const PublicProblem> take_kept(std::string_view text);

  std::mutex mutex_;
  std::vector<std::shared_ptr<const PublicProblem>> kept_;  // the one asked for last at the back
};

}  // namespace pellrun::orchestrator
