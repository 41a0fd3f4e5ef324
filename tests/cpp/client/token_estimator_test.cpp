#include "client/tokens/token_estimator.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "client/tokens/bpe_encoding.h"

namespace pellrun::client {
namespace {

// Allocation failure on request: when not negative, the allocation this many
// allocations from now, on this thread, throws std::bad_alloc (once).
thread_local long t_fail_allocation = -1;

// Allocation accounting on request: while t_track_allocations is set, the
// bytes this thread holds from operator new (as malloc reserved them), and
// their highest value.
thread_local bool t_track_allocations = false;
thread_local std::size_t t_live_bytes = 0;
thread_local std::size_t t_peak_bytes = 0;

void count_allocation(void* p) noexcept {
  if (!t_track_allocations) return;
  t_live_bytes += malloc_usable_size(p);
  t_peak_bytes = std::max(t_peak_bytes, t_live_bytes);
}

void count_release(void* p) noexcept {
  if (!t_track_allocations || p == nullptr) return;
  const std::size_t n = malloc_usable_size(p);
  t_live_bytes = t_live_bytes > n ? t_live_bytes - n : 0;  // blocks from before tracking began count as nothing
}

}  // namespace
}  // namespace pellrun::client

// The replacement allocates with malloc, so its delete frees with free. The
// nothrow forms are replaced too, forwarding to the throwing one: memory from
// any of them is freed by the replaced delete (a sanitizer's own nothrow new
// would not match it), and the fault injection reaches them as well.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (pellrun::client::t_fail_allocation >= 0 && pellrun::client::t_fail_allocation-- == 0) throw std::bad_alloc();
  if (void* p = std::malloc(size == 0 ? 1 : size)) {
    pellrun::client::count_allocation(p);
    return p;
  }
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return ::operator new(size);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept {
  pellrun::client::count_release(p);
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  pellrun::client::count_release(p);
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  pellrun::client::count_release(p);
  std::free(p);
}
#pragma GCC diagnostic pop

namespace pellrun::client {
namespace {

core::Message message(std::optional<std::string> content) {
  core::Message m;
  m.role = core::Role::User;
  m.content = std::move(content);
  return m;
}

TEST(TokenEstimatorHeuristic, CountsCharactersNotBytes) {
  const HeuristicEstimator h;
  struct Case {
    std::string text;
    std::uint64_t tokens;
  };
  const Case cases[] = {
      {"", 0},
      {"abc", 0},
      {"abcd", 1},
      {"abcdefghi", 2},
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 1},          // four two-byte characters
      {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80" "abcdef", 2},  // emoji count once each
      {"\xFF\xFE\x80" "a", 1},                          // each stray byte is one character
  };
  for (const Case& c : cases) EXPECT_EQ(h.estimate(c.text), c.tokens) << c.text;
  EXPECT_EQ(h.name(), "heuristic");
}

TEST(TokenEstimatorHeuristic, ZeroCharsPerTokenDividesByOne) {
  const HeuristicEstimator h(0, 0);
  EXPECT_EQ(h.estimate("abc"), 3u);
}

TEST(TokenEstimatorHeuristic, MessagesRoundEachQuotientThenAddOverhead) {
  const HeuristicEstimator h;
  EXPECT_EQ(h.estimate_messages({}), 0u);
  const std::vector<core::Message> empty{message(std::nullopt), message(std::nullopt), message(std::nullopt)};
  EXPECT_EQ(h.estimate_messages(empty), 30u);
  const std::vector<core::Message> short3{message("abc"), message("xyz")};
  EXPECT_EQ(h.estimate_messages(short3), 20u);  // 3/4 rounds to 0 per message
  const std::vector<core::Message> mixed{message("abcdefgh"), message(""), message(std::nullopt)};
  EXPECT_EQ(h.estimate_messages(mixed), 2u + 30u);
}

TEST(TokenEstimatorHeuristic, OverheadSaturatesInsteadOfWrapping) {
  const HeuristicEstimator h(UINT64_MAX / 2, 4);
  const std::vector<core::Message> three{message("a"), message("b"), message("c")};
  EXPECT_EQ(h.estimate_messages(three), UINT64_MAX);
}

TEST(TokenEstimatorModels, ExactNamesPickTheirEncodingWithoutWarning) {
  struct Row {
    const char* model;
    const char* encoding;
  };
  const Row rows[] = {
      {"o1", "o200k_base"},         {"gpt-4o", "o200k_base"},         {"gpt-4o-mini", "o200k_base"},
      {"o3-mini", "o200k_base"},    {"gpt-4", "cl100k_base"},         {"gpt-3.5-turbo", "cl100k_base"},
      {"text-embedding-3-small", "cl100k_base"},
  };
  for (const Row& row : rows) {
    testing::internal::CaptureStderr();
    auto estimator = TiktokenEstimator::for_model(row.model);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(estimator.has_value()) << row.model;
    EXPECT_EQ((*estimator)->encoding_name(), row.encoding) << row.model;
    EXPECT_EQ((*estimator)->name(), "tiktoken");
    EXPECT_EQ(err, "") << row.model;
  }
}

TEST(TokenEstimatorModels, OtherNamesFallBackToO200kWithOneWarningLine) {
  for (const std::string& model :
       {std::string(), std::string("GPT-4o"), std::string("gpt-4o-2024-08-06"), std::string(" gpt-4"),
        std::string("gpt-4 "), std::string("claude"), std::string(5000, 'm')}) {
    testing::internal::CaptureStderr();
    auto estimator = TiktokenEstimator::for_model(model);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(estimator.has_value()) << model;
    EXPECT_EQ((*estimator)->encoding_name(), "o200k_base");
    EXPECT_EQ(err, "token_estimator: unknown model '" + model + "', falling back to o200k_base\n");
  }
}

TEST(TokenEstimatorTiktoken, CountsMatchKnownEncodings) {
  struct Case {
    bpe::EncodingId encoding;
    std::string text;
    std::uint64_t tokens;
  };
  const Case cases[] = {
      {bpe::EncodingId::Cl100kBase, "", 0},
      {bpe::EncodingId::Cl100kBase, "hello world", 2},
      {bpe::EncodingId::Cl100kBase, "<|endoftext|>", 1},
      {bpe::EncodingId::Cl100kBase, "<|fim_prefix|>", 1},
      {bpe::EncodingId::Cl100kBase, "The quick brown fox jumps over the lazy dog.", 10},
      {bpe::EncodingId::Cl100kBase, "na\xC3\xAFve caf\xC3\xA9 \xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9F\x98\x80", 8},
      {bpe::EncodingId::Cl100kBase, std::string(1000, 'a'), 125},
      {bpe::EncodingId::Cl100kBase, "1234567890", 4},
      {bpe::EncodingId::O200kBase, "", 0},
      {bpe::EncodingId::O200kBase, "hello world", 2},
      {bpe::EncodingId::O200kBase, "<|endoftext|>", 1},
      {bpe::EncodingId::O200kBase, "<|fim_prefix|>", 6},  // not special in this encoding
      {bpe::EncodingId::O200kBase, "na\xC3\xAFve caf\xC3\xA9 \xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9F\x98\x80", 6},
      {bpe::EncodingId::O200kBase, std::string(1000, 'a'), 125},
  };
  for (const Case& c : cases) {
    auto estimator = TiktokenEstimator::for_encoding(c.encoding);
    ASSERT_TRUE(estimator.has_value());
    EXPECT_EQ((*estimator)->estimate(c.text), c.tokens) << (*estimator)->encoding_name() << ": " << c.text;
  }
}

TEST(TokenEstimatorTiktoken, MessagesAddFourEach) {
  auto estimator = TiktokenEstimator::for_model("gpt-4o");
  ASSERT_TRUE(estimator.has_value());
  EXPECT_EQ((*estimator)->estimate_messages({}), 0u);
  const std::vector<core::Message> empty{message(""), message(std::nullopt)};
  EXPECT_EQ((*estimator)->estimate_messages(empty), 8u);
  const std::vector<core::Message> two{message("hello world"), message("<|endoftext|>")};
  EXPECT_EQ((*estimator)->estimate_messages(two), 2u + 1u + 8u);
}

TEST(TokenEstimatorTiktoken, IllFormedUtf8CountsAsReplacementCharacters) {
  auto estimator = TiktokenEstimator::for_encoding(bpe::EncodingId::Cl100kBase);
  ASSERT_TRUE(estimator.has_value());
  // Each ill-formed part reads as U+FFFD: "x\xFFy" as "x\uFFFDy".
  EXPECT_EQ((*estimator)->estimate("x\xFFy"), (*estimator)->estimate("x\xEF\xBF\xBDy"));
  EXPECT_EQ((*estimator)->estimate("x\xFFy"), 3u);
  EXPECT_EQ((*estimator)->estimate("\xED\xA0\x80"), (*estimator)->estimate("\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"));
  EXPECT_EQ((*estimator)->estimate(std::string("a\0b", 3)), 3u);
}

TEST(TokenEstimatorTiktoken, LongRunsAndHugeWordsGiveACount) {
  auto estimator = TiktokenEstimator::for_encoding(bpe::EncodingId::O200kBase);
  ASSERT_TRUE(estimator.has_value());
  // One piece of 1 MB: the merge is O(n log n); a quadratic merge would not
  // finish within the test timeout.
  std::string word;
  for (std::size_t i = 0; i < (1u << 20); ++i) word += static_cast<char>('a' + (i * 7919 % 26));
  EXPECT_GT((*estimator)->estimate(word), word.size() / 16);
  EXPECT_GT((*estimator)->estimate(std::string(1 << 20, ' ')), 0u);
  EXPECT_GT((*estimator)->estimate(std::string(1 << 20, '7')), 0u);
}

// 24 MiB of letters without a space is one piece for the merge. Its working
// memory is that of one merge window, whatever the piece's length (merging
// it whole would take about 20 bytes per byte, some 500 MiB).
TEST(TokenEstimatorTiktoken, ALongPieceIsCountedInBoundedMemory) {
  constexpr std::size_t kTextBytes = 24u << 20;
  constexpr std::size_t kMemoryBound = 4u << 20;  // a window's merge needs about 1 MiB
  auto estimator = TiktokenEstimator::for_encoding(bpe::EncodingId::O200kBase);
  ASSERT_TRUE(estimator.has_value());
  std::string text(kTextBytes, 'a');
  std::uint32_t state = 12345;
  for (char& c : text) {
    state = state * 1103515245u + 12345u;
    c = static_cast<char>('a' + (state >> 16) % 26);
  }
  t_live_bytes = 0;
  t_peak_bytes = 0;
  t_track_allocations = true;
  const std::uint64_t count = (*estimator)->estimate(text);
  t_track_allocations = false;
  EXPECT_LE(t_peak_bytes, kMemoryBound);
  EXPECT_GT(t_peak_bytes, 0u);  // the accounting saw the merge's memory
  EXPECT_GT(count, kTextBytes / 4);
  EXPECT_LT(count, kTextBytes);  // not the byte count that stands in when memory runs out
}

TEST(TokenEstimatorTiktoken, SharedByManyThreads) {
  const std::string text = "Concurrent estimates of the same text agree. \xF0\x9F\x98\x80 <|endoftext|> 12345";
  std::vector<std::uint64_t> results(8);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < results.size(); ++t) {
    threads.emplace_back([&, t] {
      auto estimator = TiktokenEstimator::for_encoding(t % 2 ? bpe::EncodingId::Cl100kBase : bpe::EncodingId::O200kBase);
      std::uint64_t sum = 0;
      for (int i = 0; i < 200; ++i) sum += (*estimator)->estimate(text);
      results[t] = sum;
    });
  }
  for (auto& th : threads) th.join();
  for (std::size_t t = 2; t < results.size(); ++t) EXPECT_EQ(results[t], results[t % 2]);
}

TEST(TokenEstimatorModels, RunningOutOfMemoryIsALoadErrorNotAnException) {
  testing::internal::CaptureStderr();
  ASSERT_TRUE(TiktokenEstimator::for_model("gpt-4o").has_value());
  // Fail each allocation of a construction in turn, until one needs no more.
  bool completed = false;
  for (long k = 0; k < 1000 && !completed; ++k) {
    bool threw = false;
    std::optional<std::string> error;
    t_fail_allocation = k;
    try {
      auto estimator = TiktokenEstimator::for_model("no-such-model");
      t_fail_allocation = -1;
      if (estimator) {
        completed = true;
      } else {
        error = estimator.error().display();
      }
    } catch (const std::bad_alloc&) {
      threw = true;
    }
    t_fail_allocation = -1;
    EXPECT_FALSE(threw) << "allocation " << k;
    if (error) {
      EXPECT_EQ(*error, "failed to load tiktoken encoding: o200k_base: out of memory");
    }
  }
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(completed);
}

TEST(TokenEstimatorModelsDeathTest, OutOfMemoryWhilePreparingIsNotKept) {
  // In a fresh process (nothing prepared yet): the first preparation runs out
  // of memory and reports it; the next one prepares the encoding.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        t_fail_allocation = 0;
        auto first = TiktokenEstimator::for_encoding(bpe::EncodingId::Cl100kBase);
        t_fail_allocation = -1;
        auto second = TiktokenEstimator::for_encoding(bpe::EncodingId::Cl100kBase);
        const bool ok = !first && first.error().load().text == "cl100k_base: out of memory" && second &&
                        (*second)->estimate("hello world") == 2;
        std::exit(ok ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST(ReplacedAllocation, NothrowNewIsTheReplacedOne) {
  t_fail_allocation = 0;
  void* refused = ::operator new(16, std::nothrow);
  t_fail_allocation = -1;
  EXPECT_EQ(refused, nullptr);
  void* p = ::operator new(16, std::nothrow);
  ASSERT_NE(p, nullptr);
  ::operator delete(p);  // the pairing the standard library relies on

  // stable_sort takes its buffer from the nothrow form and frees it with delete.
  std::vector<int> values(4096);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<int>((i * 7919) % 1000);
  std::stable_sort(values.begin(), values.end());
  EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
}

TEST(TokenEstimatorError, DisplaysLoadText) {
  const TokenEstimatorError e(TokenEstimatorError::Load{"o200k_base: broken"});
  EXPECT_EQ(e.display(), "failed to load tiktoken encoding: o200k_base: broken");
}

}  // namespace
}  // namespace pellrun::client
