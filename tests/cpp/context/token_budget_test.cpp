/*
 * Tests how conversation turns are priced and chosen to fit a token budget. The helpers build
 * turns with a known cost and age relative to a fixed time, and a configuration for a given
 * strategy; allocate_at then orders the candidates, takes those that fit and reports the chosen
 * and left-out turns with their totals. Chosen turns come back in candidate order, so comparing
 * their ids checks the scoring as well as the selection. Later tests cover the edges: repeated
 * ids, zero costs, future times, NaN scores and sums beyond 64 bits.
 */
#include "context/token_budget.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace pellrun::context {
namespace {

using std::chrono::minutes;

// Passed to allocate_at as the current time, so that ages and scores do not depend on when the
// test runs.
const core::UtcTime kNow = core::UtcTime(std::chrono::seconds(1'700'000'000));

// The explicit token count becomes the turn's cost, so the empty content plays no part. A negative
// minutes_ago puts the turn in the future.
Turn turn(std::string id, Role role, std::uint64_t tokens, int minutes_ago = 0) {
  Turn t = Turn::make("s", role, "");
  t.id = std::move(id);
  t.tokens_used = tokens;
  t.timestamp = kNow - minutes(minutes_ago);
  return t;
}

std::vector<std::string> ids(const std::vector<Turn>& turns) {
  std::vector<std::string> out;
  for (const Turn& t : turns) out.push_back(t.id);
  return out;
}

// Half-life, score weights and max_items are not set here and keep their defaults; tests that need
// other values change the returned copy.
TokenBudgetConfig config(BudgetStrategy s, std::uint64_t budget, bool system_first = false) {
  TokenBudgetConfig c;
  c.budget_tokens = budget;
  c.strategy = s;
  c.system_first = system_first;
  c.keep_top_candidate = true;
  return c;
}

// Without a count the cost is the byte length divided by 4, rounded up, plus 10: "abcde" has 5
// bytes, giving 2 + 10 = 12. A stored count replaces the estimate entirely, even when it is 0, so
// absent and zero must stay distinct.
TEST(TurnCostTest, CountOrBytesOverFourPlusTen) {
  const struct {
    std::string content;
    std::optional<std::uint64_t> tokens;
    std::uint64_t cost;
  } cases[] = {
      {"", std::nullopt, 10},     {"abcd", std::nullopt, 11},     {"abcde", std::nullopt, 12},
      {"\xe2\x82\xac", std::nullopt, 11},  // one 3-byte character
      {"abcde", 0, 0},            {"abcde", 7, 7},
  };
  for (const auto& c : cases) {
    Turn t = Turn::make("s", Role::User, c.content);
    t.tokens_used = c.tokens;
    EXPECT_EQ(turn_cost(t), c.cost) << c.content;
  }
}

TEST(TurnTest, NewTurnAndSessionTotals) {
  Turn t = Turn::make("sess", Role::Assistant, "hi");
  ASSERT_EQ(t.id.size(), 36u);
  EXPECT_EQ(t.id[8], '-');
  EXPECT_EQ(t.id[14], '4');  // version nibble
  // The variant digit has the top bits 10, which leaves only 8, 9, a and b.
  EXPECT_NE(std::string("89ab").find(t.id[19]), std::string::npos);
  EXPECT_EQ(t.id.find_first_not_of("0123456789abcdef-"), std::string::npos);
  EXPECT_EQ(t.version, 1u);
  EXPECT_FALSE(t.tokens_used.has_value());
  EXPECT_NE(Turn::make("s", Role::User, "").id, t.id);

  Session s = Session::make("sess", {turn("a", Role::User, 5), Turn::make("sess", Role::User, "x")});
  // The second turn has no token count and adds nothing; the total sums stored counts, not the
  // estimate that turn_cost would give.
  EXPECT_EQ(s.total_tokens, 5u);
  s.push(turn("b", Role::User, 7));
  EXPECT_EQ(s.total_tokens, 12u);
  // The total is 12 before this push, so plain unsigned addition would wrap around to 11.
  s.push(turn("c", Role::User, std::numeric_limits<std::uint64_t>::max()));
  EXPECT_EQ(s.total_tokens, std::numeric_limits<std::uint64_t>::max());  // saturates
  EXPECT_EQ(ids(s.turns), (std::vector<std::string>{s.turns[0].id, s.turns[1].id, "b", "c"}));
}

TEST(TokenBudgetTest, EmptyInput) {
  TokenBudgetManager m(config(BudgetStrategy::RolePerToken, 100));
  BudgetAllocation a = m.allocate({});
  EXPECT_TRUE(a.selected.empty());
  EXPECT_TRUE(a.excluded.empty());
  EXPECT_EQ(a.used_tokens, 0u);
  EXPECT_FALSE(a.truncated);
  EXPECT_EQ(a.strategy, BudgetStrategy::RolePerToken);
}

// Candidate order of each strategy on one table of turns.
TEST(TokenBudgetTest, StrategyOrders) {
  // Listed in neither newest-first nor score order, so an unsorted result would fail under each
  // strategy. The largest cost, 100, is the divisor in the size term of the Weighted figures
  // below.
  const std::vector<Turn> turns = {
      turn("sys-old", Role::System, 40, 120),  // oldest
      turn("user-60", Role::User, 30, 60),
      turn("asst-30", Role::Assistant, 30, 30),
      turn("tool-now", Role::Tool, 10, 0),
      turn("user-now", Role::User, 100, 0),
  };
  const struct {
    BudgetStrategy strategy;
    std::vector<std::string> order;
  } cases[] = {
      // Newest first; equal timestamps keep session order.
      {BudgetStrategy::NewestFirst, {"tool-now", "user-now", "asst-30", "user-60", "sys-old"}},
      // 2^(-age/30) x role: user-now .8, tool-now .4, asst-30 .3, sys-old .0625, user-60 .2.
      {BudgetStrategy::DecayedRole, {"user-now", "tool-now", "asst-30", "user-60", "sys-old"}},
      // role / cost: tool-now .04, user-60 .0267, sys-old .025, asst-30 .02, user-now .008.
      {BudgetStrategy::RolePerToken, {"tool-now", "user-60", "sys-old", "asst-30", "user-now"}},
      // .4 decay + .35 role + .25 (1 - cost/100):
      // tool-now .4+.14+.225=.765, user-60 .1+.28+.175=.555, asst-30 .2+.21+.175=.585,
      // sys-old .025+.35+.15=.525, user-now .4+.28+0=.68.
      {BudgetStrategy::Weighted, {"tool-now", "user-now", "asst-30", "user-60", "sys-old"}},
  };
  for (const auto& c : cases) {
    // The costs add up to 40 + 30 + 30 + 10 + 100 = 210, far below 1000, so every turn is selected
    // and the result shows the complete candidate order.
    TokenBudgetManager m(config(c.strategy, 1000));
    BudgetAllocation a = m.allocate_at(turns, kNow);
    EXPECT_EQ(ids(a.selected), c.order) << static_cast<int>(c.strategy);
    EXPECT_EQ(a.used_tokens, 210u);
    EXPECT_FALSE(a.truncated);
  }
}

TEST(TokenBudgetTest, WorkedScoresTieOnEqualKeys) {
  // Equal scores keep the input order under every scored strategy.
  const std::vector<Turn> same = {turn("a", Role::User, 20, 5), turn("b", Role::User, 20, 5),
                                  turn("c", Role::User, 20, 5)};
  for (auto s : {BudgetStrategy::NewestFirst, BudgetStrategy::DecayedRole, BudgetStrategy::RolePerToken,
                 BudgetStrategy::Weighted}) {
    TokenBudgetManager m(config(s, 1000));
    EXPECT_EQ(ids(m.allocate_at(same, kNow).selected), (std::vector<std::string>{"a", "b", "c"}));
  }
}

TEST(TokenBudgetTest, SkipsWhatDoesNotFitAndGoesOn) {
  TokenBudgetManager m(config(BudgetStrategy::NewestFirst, 100));
  const std::vector<Turn> turns = {turn("c30", Role::User, 30, 3), turn("b50", Role::User, 50, 2),
                                   turn("a60", Role::User, 60, 1)};
  // Newest first: a60 brings the total to 60, b50 would make it 110 and is passed over, and c30
  // still fits at 90. One turn that does not fit must not end the loop.
  BudgetAllocation a = m.allocate_at(turns, kNow);
  EXPECT_EQ(ids(a.selected), (std::vector<std::string>{"a60", "c30"}));
  EXPECT_EQ(ids(a.excluded), (std::vector<std::string>{"b50"}));
  EXPECT_EQ(a.used_tokens, 90u);
  EXPECT_EQ(a.excluded_count, 1u);
  EXPECT_TRUE(a.truncated);
}

TEST(TokenBudgetTest, SystemFirstMayOverrunBudget) {
  TokenBudgetManager m(config(BudgetStrategy::NewestFirst, 100, /*system_first=*/true));
  const std::vector<Turn> turns = {turn("s90", Role::System, 90, 2), turn("s50", Role::System, 50, 3),
                                   turn("u5", Role::User, 5, 1)};
  // System turns are taken before the others without a budget check, 90 + 50 = 140 against 100.
  // Nothing is left for u5, small as it is.
  BudgetAllocation a = m.allocate_at(turns, kNow);
  EXPECT_EQ(ids(a.selected), (std::vector<std::string>{"s90", "s50"}));
  EXPECT_EQ(a.used_tokens, 140u);
  EXPECT_EQ(ids(a.excluded), (std::vector<std::string>{"u5"}));
  EXPECT_TRUE(a.truncated);
}

TEST(TokenBudgetTest, ExactFillTruncatesAndKeepTopChangesNothing) {
  const std::vector<Turn> turns = {turn("a", Role::User, 40, 2), turn("b", Role::Assistant, 60, 1)};
  for (bool keep_top : {true, false}) {
    TokenBudgetConfig c = config(BudgetStrategy::Weighted, 100);
    c.keep_top_candidate = keep_top;
    BudgetAllocation a = TokenBudgetManager(c).allocate_at(turns, kNow);
    EXPECT_EQ(a.selected.size(), 2u);
    EXPECT_EQ(a.used_tokens, 100u);
    // Nothing was left out, yet the flag is set: using exactly the whole budget already counts as
    // truncated.
    EXPECT_TRUE(a.truncated);
    // a leads although b is a minute newer: the role term gives a .35 x .8 = .28 against .21, and
    // a also costs less, which outweighs the decay terms of about .382 and .391.
    EXPECT_EQ(ids(a.selected), (std::vector<std::string>{"a", "b"}));
  }
}

TEST(TokenBudgetTest, DuplicateIdsTakenOnce) {
  TokenBudgetManager m(config(BudgetStrategy::NewestFirst, 100));
  const std::vector<Turn> turns = {turn("x", Role::User, 10, 2), turn("x", Role::User, 10, 1)};
  BudgetAllocation a = m.allocate_at(turns, kNow);
  EXPECT_EQ(a.selected.size(), 1u);
  // The second x is in neither list, because its id is already selected, but the count still
  // includes it. excluded_count can therefore be larger than excluded.size().
  EXPECT_TRUE(a.excluded.empty());
  EXPECT_EQ(a.excluded_count, 1u);

  // Two system turns with one id are both taken by the system-first pass.
  TokenBudgetManager sys(config(BudgetStrategy::NewestFirst, 100, true));
  const std::vector<Turn> two_sys = {turn("y", Role::System, 10, 2), turn("y", Role::System, 10, 1)};
  EXPECT_EQ(sys.allocate_at(two_sys, kNow).selected.size(), 2u);
}

TEST(TokenBudgetTest, MaxItemsCutsTail) {
  TokenBudgetConfig c = config(BudgetStrategy::NewestFirst, 1000);
  // The candidates are d, c, b, a. The first two are kept, for 4 + 3 = 7 tokens, and the rest are
  // excluded in candidate order. The flag is set although the budget of 1000 is nowhere near used.
  c.max_items = 2;
  const std::vector<Turn> turns = {turn("a", Role::User, 1, 4), turn("b", Role::User, 2, 3),
                                   turn("c", Role::User, 3, 2), turn("d", Role::User, 4, 1)};
  BudgetAllocation a = TokenBudgetManager(c).allocate_at(turns, kNow);
  EXPECT_EQ(ids(a.selected), (std::vector<std::string>{"d", "c"}));
  EXPECT_EQ(ids(a.excluded), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(a.used_tokens, 7u);
  EXPECT_EQ(a.excluded_count, 2u);
  EXPECT_TRUE(a.truncated);
}

TEST(TokenBudgetTest, ZeroCostsAndFutureTurns) {
  // RolePerToken with cost 0 scores the bare role weight: system 1.0 beats tool 0.4/1.
  TokenBudgetManager rpt(config(BudgetStrategy::RolePerToken, 10));
  const std::vector<Turn> z = {turn("tool", Role::Tool, 1), turn("sys", Role::System, 0)};
  EXPECT_EQ(ids(rpt.allocate_at(z, kNow).selected), (std::vector<std::string>{"sys", "tool"}));

  // A turn dated in the future has age 0 (decay 1): it ties with a turn of now.
  TokenBudgetManager dr(config(BudgetStrategy::DecayedRole, 100));
  // "now" and "future" both score .8 and stay in input order; "old" is one half-life back and
  // scores .4.
  const std::vector<Turn> f = {turn("now", Role::User, 1, 0), turn("future", Role::User, 1, -90),
                               turn("old", Role::User, 1, 30)};
  EXPECT_EQ(ids(dr.allocate_at(f, kNow).selected), (std::vector<std::string>{"now", "future", "old"}));

  // All costs 0 under Weighted: size term 1 for every turn.
  TokenBudgetManager w(config(BudgetStrategy::Weighted, 0));
  // Zero-cost turns fit even a zero budget. With decay and size terms equal, the role decides: b
  // scores .4 + .35 + .25 = 1 and a scores .4 + .14 + .25 = .79.
  const std::vector<Turn> zeros = {turn("a", Role::Tool, 0), turn("b", Role::System, 0)};
  BudgetAllocation a = w.allocate_at(zeros, kNow);
  EXPECT_EQ(ids(a.selected), (std::vector<std::string>{"b", "a"}));
  EXPECT_TRUE(a.truncated);  // T >= B with B = 0
}

// NaN scores (zero half-life on fresh turns, NaN weights) keep the sort a
// strict weak ordering: NaN sorts after numbers, ties keep input order.
TEST(TokenBudgetTest, NanScoresStayOrdered) {
  TokenBudgetConfig c = config(BudgetStrategy::DecayedRole, 1000);
  c.half_life_minutes = 0.0;  // age 0 gives 0/0
  std::vector<Turn> turns;
  // Every third turn is fresh, so 14 turns get a NaN score and the other 26 score 0.
  for (int i = 0; i < 40; ++i) turns.push_back(turn(fmt::format("t{}", i), Role::User, 1, i % 3 == 0 ? 0 : 5));
  BudgetAllocation a = TokenBudgetManager(c).allocate_at(turns, kNow);
  ASSERT_EQ(a.selected.size(), 40u);
  // Aged turns score 0 (2^-inf), fresh ones NaN and sort last, each in input order.
  std::vector<std::string> expect;
  for (int i = 0; i < 40; ++i)
    if (i % 3 != 0) expect.push_back(fmt::format("t{}", i));
  for (int i = 0; i < 40; i += 3) expect.push_back(fmt::format("t{}", i));
  EXPECT_EQ(ids(a.selected), expect);

  TokenBudgetConfig w = config(BudgetStrategy::Weighted, 1000);
  // A NaN weight makes every score NaN. Only the number of turns is checked: none may get lost in
  // the sort.
  w.recency_weight = std::nan("");
  EXPECT_EQ(TokenBudgetManager(w).allocate_at(turns, kNow).selected.size(), 40u);

  // Weighted with a NaN decay counts it as 1.
  TokenBudgetConfig wz = config(BudgetStrategy::Weighted, 1000);
  wz.half_life_minutes = 0.0;
  // "old" has decay 2^-inf = 0 while "fresh" has 0/0, counted as 1, so "fresh" wins by the recency
  // term alone.
  const std::vector<Turn> two = {turn("old", Role::User, 10, 10), turn("fresh", Role::User, 10, 0)};
  EXPECT_EQ(ids(TokenBudgetManager(wz).allocate_at(two, kNow).selected),
            (std::vector<std::string>{"fresh", "old"}));
}

TEST(TokenBudgetTest, HugeCountsSaturate) {
  constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();
  TokenBudgetConfig c = config(BudgetStrategy::NewestFirst, kMax, true);
  const std::vector<Turn> turns = {turn("s1", Role::System, kMax - 1, 2), turn("s2", Role::System, 5, 1),
                                   turn("u", Role::User, 1, 0)};
  // The system pass adds 5 to kMax - 1, which would wrap to 3 without saturation and make the
  // budget look almost unused.
  BudgetAllocation a = TokenBudgetManager(c).allocate_at(turns, kNow);
  EXPECT_EQ(a.used_tokens, kMax);
  EXPECT_TRUE(a.truncated);
}

}  // namespace
}  // namespace pellrun::context
