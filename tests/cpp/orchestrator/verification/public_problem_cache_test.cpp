#include "orchestrator/verification/public_problem_cache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "orchestrator/verification/problem_families.h"

namespace pellrun::orchestrator {
namespace {

TEST(PublicProblemCache, ReadsATextOnceAndKeepsItsFormsAndReadings) {
  PublicProblemCache cache;
  std::string text = "What is 2 + 3*4?";
  const std::shared_ptr<const PublicProblem> first = cache.read(text);
  const std::optional<TemplateMatch>& reading = first->read_as(ProblemFamily::PublicArithmetic);
  ASSERT_TRUE(reading.has_value());
  // The caller's text may go: the problem holds its own copy.
  text.assign("something else entirely");
  const std::shared_ptr<const PublicProblem> again = cache.read("What is 2 + 3*4?");
  EXPECT_EQ(again, first);
  EXPECT_EQ(&again->read_as(ProblemFamily::PublicArithmetic), &reading);
  EXPECT_EQ(again->text(), "What is 2 + 3*4?");
  EXPECT_NE(cache.read("What is 2 + 3*5?"), first);
}

TEST(PublicProblemCache, KeepsTheTextsAskedForLast) {
  PublicProblemCache cache;
  const std::shared_ptr<const PublicProblem> oldest = cache.read("What is 1 + 1?");
  const std::shared_ptr<const PublicProblem> asked_again = cache.read("What is 1 + 2?");
  for (std::size_t k = 0; k + 2 < kKeptPublicProblems; ++k) cache.read("What is 2 + " + std::to_string(k) + "?");
  EXPECT_EQ(cache.read("What is 1 + 2?"), asked_again);  // now the one asked for last
  cache.read("What is 3 + 3?");                          // one past the bound: the oldest goes
  EXPECT_EQ(cache.read("What is 1 + 2?"), asked_again);
  const std::shared_ptr<const PublicProblem> reread = cache.read("What is 1 + 1?");
  EXPECT_NE(reread, oldest);
  // A problem let go by the cache lives on with its holder.
  EXPECT_EQ(oldest->text(), "What is 1 + 1?");
  EXPECT_EQ(oldest->read_as(ProblemFamily::PublicArithmetic).has_value(),
            reread->read_as(ProblemFamily::PublicArithmetic).has_value());
}

TEST(PublicProblemCache, ThreadsShareOneProblemAndItsReadings) {
  constexpr int kThreads = 8;
  PublicProblemCache cache;
  const std::string text = "**Solve** $2x + 3 = 11$ for $x$. [ANS]";
  std::vector<const std::optional<TemplateMatch>*> readings(kThreads);
  std::vector<std::string> unmarked(kThreads);
  {
    std::vector<std::jthread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        const std::shared_ptr<const PublicProblem> problem = cache.read(text);
        for (ProblemFamily family : problem_families()) (void)problem->read_as(family);
        readings[t] = &problem->read_as(ProblemFamily::PublicArithmetic);
        unmarked[t] = std::string(problem->unmarked());
      });
    }
  }
  for (int t = 1; t < kThreads; ++t) {
    EXPECT_EQ(readings[t], readings[0]);
    EXPECT_EQ(unmarked[t], unmarked[0]);
  }
  EXPECT_EQ(unmarked[0], "Solve 2x + 3 = 11 for x. [ANS]");
}

}  // namespace
}  // namespace pellrun::orchestrator
