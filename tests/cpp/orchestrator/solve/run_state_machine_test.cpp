/*
 * Pins the solve state graph from two sides: the yes/no answer of is_allowed_transition, and what
 * transition does to the caller's state, event counter and sink. One table of permitted moves
 * drives both sweeps over each ordered pair of states, so a change to the graph has to be made in
 * that table as well. Two more tests cover the wording of a repeated state and an announcement the
 * sink turns down.
 */
#include "orchestrator/solve/run_state_machine.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "cpp/orchestrator/run/runtime_fakes.h"

namespace pellrun::orchestrator {
namespace {

using S = SolveState;
using testing::FakeRuntime;
using testing::test_root;

// A new state must be added here too, or the sweeps below will skip its pairs without failing.
constexpr S kAllStates[] = {S::Received, S::Planned,   S::Compiled,     S::Running,  S::Verifying,
                            S::Selecting, S::Synthesizing, S::Completed, S::Failed};

// The allowed moves; every other pair of states is refused.
const std::set<std::pair<S, S>> kAllowed = {
    {S::Received, S::Planned},      {S::Received, S::Failed},      {S::Planned, S::Compiled},
    {S::Planned, S::Failed},        {S::Compiled, S::Running},     {S::Compiled, S::Failed},
    {S::Running, S::Verifying},     {S::Running, S::Selecting},    {S::Running, S::Failed},
    {S::Verifying, S::Running},     {S::Verifying, S::Selecting},  {S::Verifying, S::Failed},
    {S::Selecting, S::Synthesizing}, {S::Selecting, S::Failed},    {S::Synthesizing, S::Completed},
    {S::Synthesizing, S::Failed},
};

// Nine states give 81 ordered pairs, self-moves included: 16 are permitted and 65 refused.
// Completed and Failed have no way out, and the other seven can each reach Failed.
TEST(RunStateMachine, EveryPairIsAllowedOrRefusedAsTheTableSays) {
  int allowed = 0;
  for (const S from : kAllStates) {
    for (const S to : kAllStates) {
      const bool expected = kAllowed.contains({from, to});
      EXPECT_EQ(is_allowed_transition(from, to), expected)
          << solve_state_name(from) << " -> " << solve_state_name(to);
      allowed += expected ? 1 : 0;
    }
  }
  // Guards the two lists against each other: a permitted pair whose state is absent from
  // kAllStates would never be visited, and the count would fall short.
  EXPECT_EQ(allowed, 16);
}

TEST(RunStateMachine, TransitionMovesAndAnnouncesOrRefusesAndLeavesAll) {
  for (const S from : kAllStates) {
    for (const S to : kAllStates) {
      FakeRuntime f;
      S state = from;
      std::uint64_t sequence = 4;
      // Brings the runtime's ledger level with the local counter, so the announcement that follows
      // takes number 5.
      ASSERT_TRUE(f.runtime->publication_ledger().publish(4, "earlier"));
      auto moved = transition(*f.runtime, test_root(), state, to, sequence);
      const std::string pair = std::string(solve_state_name(from)) + " -> " + std::string(solve_state_name(to));
      if (kAllowed.contains({from, to})) {
        ASSERT_TRUE(moved.has_value()) << pair;
        EXPECT_EQ(state, to) << pair;
        EXPECT_EQ(sequence, 5U) << pair;
        const auto kept = f.sink->kept();
        ASSERT_EQ(kept.size(), 1U) << pair;
        EXPECT_EQ(kept[0], (PublicTraceEvent{5, "run_state_changed",
                                             "Solve request entered " + std::string(solve_state_word(to)) + " state.",
                                             {}, std::nullopt}))
            << pair;
      } else {
        ASSERT_FALSE(moved.has_value()) << pair;
        const auto* invalid = moved.error().get_if<solve_error::InvalidTransition>();
        ASSERT_NE(invalid, nullptr) << pair;
        EXPECT_EQ(invalid->from, from);
        EXPECT_EQ(invalid->to, to);
        EXPECT_EQ(moved.error().display(), "illegal solve transition: " + pair);
        EXPECT_EQ(state, from) << pair;
        EXPECT_EQ(sequence, 4U) << pair;
        // Looks at attempts, not kept events: a refused move must not even offer the sink an
        // event.
        EXPECT_TRUE(f.sink->attempts.empty()) << pair;
      }
    }
  }
}

TEST(RunStateMachine, StateWords) {
  const std::pair<S, std::string_view> words[] = {
      {S::Received, "received"}, {S::Planned, "planned"},     {S::Compiled, "compiled"},
      {S::Running, "running"},   {S::Verifying, "verifying"}, {S::Selecting, "selecting"},
      {S::Synthesizing, "synthesizing"}, {S::Completed, "completed"}, {S::Failed, "failed"},
  };
  for (const auto& [state, word] : words) EXPECT_EQ(solve_state_word(state), word);
}

// Running can be entered from Compiled or Verifying; the announcement names the state entered, not
// the one left.
TEST(RunStateMachine, VerifyingBackToRunningNamesRunning) {
  FakeRuntime f;
  S state = S::Verifying;
  std::uint64_t sequence = 0;
  ASSERT_TRUE(transition(*f.runtime, test_root(), state, S::Running, sequence));
  EXPECT_EQ(f.sink->kept().at(0).summary, "Solve request entered running state.");
}

// The state is changed before the announcement, and a refusal by the sink does not roll it back.
// The counter advances only when the event is accepted, so it stays at 0 here.
TEST(RunStateMachine, AFailedAnnouncementStillLeavesTheStateChanged) {
  FakeRuntime f;
  f.sink->refused_kinds = {"run_state_changed"};
  S state = S::Received;
  std::uint64_t sequence = 0;
  auto moved = transition(*f.runtime, test_root(), state, S::Planned, sequence);
  ASSERT_FALSE(moved.has_value());
  const auto* failed = moved.error().get_if<solve_error::NodeFailed>();
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->node_id, "runtime");
  EXPECT_EQ(failed->component, "event_sink");
  EXPECT_EQ(state, S::Planned);
  EXPECT_EQ(sequence, 0U);
}

}  // namespace
}  // namespace pellrun::orchestrator
