#include "client/bpe_merge.h"

#include <algorithm>
#include <cassert>
#include <queue>

namespace pellrun::client::bpe {
namespace {

// Flat merge over part boundaries. starts[i] is where part i begins;
// pair_rank[i] is the rank of part i joined with part i+1 (kNoRank when that
// is not a token or there is no part i+1). Returns the number of parts, with
// their starts left in starts[0..count) and starts[count] == piece size.
template <class Vec>
std::size_t flat_merge(const RankTable& ranks, std::string_view piece, Vec& starts, Vec& pair_rank) {
  const std::size_t n = piece.size();
  const char* p = piece.data();
  for (std::size_t i = 0; i < n; ++i) {
    starts[i] = static_cast<std::uint32_t>(i);
    pair_rank[i] = i + 1 < n ? ranks.find(p + i, 2) : kNoRank;
  }
  starts[n] = static_cast<std::uint32_t>(n);
  std::size_t parts = n;
  while (parts > 1) {
    Rank best = kNoRank;
    std::size_t at = 0;
    for (std::size_t i = 0; i + 1 < parts; ++i) {
      if (pair_rank[i] < best) {
        best = pair_rank[i];
        at = i;
      }
    }
    if (best == kNoRank) break;
    // Part `at` absorbs part at+1; the pairs that involve it change.
    for (std::size_t i = at + 1; i < parts; ++i) {
      starts[i] = starts[i + 1];
      pair_rank[i] = pair_rank[i + 1];
    }
    --parts;
    starts[parts] = static_cast<std::uint32_t>(n);
    auto join_rank = [&](std::size_t i) -> Rank {
      if (i + 1 >= parts) return kNoRank;
      return ranks.find(p + starts[i], starts[i + 2] - starts[i]);
    };
    pair_rank[at] = join_rank(at);
    if (at > 0) pair_rank[at - 1] = join_rank(at - 1);
  }
  return parts;
}

struct FlatScratch {
  std::uint32_t starts[kFlatMergeMaxBytes + 1];
  Rank pair_rank[kFlatMergeMaxBytes + 1];
};

template <class Emit>
void flat_parts(const RankTable& ranks, std::string_view piece, Emit&& emit) {
  if (piece.size() <= kFlatMergeMaxBytes) {
    FlatScratch s;
    const std::size_t parts = flat_merge(ranks, piece, s.starts, s.pair_rank);
    for (std::size_t i = 0; i < parts; ++i) emit(s.starts[i], s.starts[i + 1]);
  } else {
    std::vector<std::uint32_t> starts(piece.size() + 1), pair_rank(piece.size() + 1);
    const std::size_t parts = flat_merge(ranks, piece, starts, pair_rank);
    for (std::size_t i = 0; i < parts; ++i) emit(starts[i], starts[i + 1]);
  }
}

// Heap merge: parts form a doubly linked list indexed by their first byte.
// The heap holds (rank, start) of candidate pairs; an entry is stale when its
// part is gone or the part's current pair has another rank, and is skipped.
// A live entry popped first is the global minimum, ties going to the lowest
// start, which is the leftmost pair: the same choice the flat scan makes.
template <class Emit>
void heap_parts(const RankTable& ranks, std::string_view piece, Emit&& emit) {
  const std::size_t n = piece.size();
  const char* p = piece.data();
  constexpr std::uint32_t kNone = UINT32_MAX;
  std::vector<std::uint32_t> next(n), prev(n);
  std::vector<Rank> pair_rank(n);
  std::vector<bool> alive(n, true);
  using Entry = std::pair<Rank, std::uint32_t>;
  std::vector<Entry> heap_storage;
  heap_storage.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    next[i] = i + 1 < n ? static_cast<std::uint32_t>(i + 1) : kNone;
    prev[i] = i > 0 ? static_cast<std::uint32_t>(i - 1) : kNone;
    pair_rank[i] = i + 1 < n ? ranks.find(p + i, 2) : kNoRank;
    if (pair_rank[i] != kNoRank) heap_storage.emplace_back(pair_rank[i], static_cast<std::uint32_t>(i));
  }
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> heap(std::greater<Entry>{},
                                                                          std::move(heap_storage));
  auto end_of = [&](std::uint32_t i) -> std::size_t { return next[i] == kNone ? n : next[i]; };
  auto join_rank = [&](std::uint32_t i) -> Rank {
    const std::uint32_t j = next[i];
    if (j == kNone) return kNoRank;
    const std::size_t end = end_of(j);
    return ranks.find(p + i, end - i);
  };
  while (!heap.empty()) {
    const auto [rank, i] = heap.top();
    heap.pop();
    if (!alive[i] || pair_rank[i] != rank) continue;
    const std::uint32_t j = next[i];
    assert(j != kNone);
    alive[j] = false;
    next[i] = next[j];
    if (next[j] != kNone) prev[next[j]] = i;
    pair_rank[i] = join_rank(i);
    if (pair_rank[i] != kNoRank) heap.emplace(pair_rank[i], i);
    if (prev[i] != kNone) {
      const std::uint32_t h = prev[i];
      pair_rank[h] = join_rank(h);
      if (pair_rank[h] != kNoRank) heap.emplace(pair_rank[h], h);
    }
  }
  for (std::uint32_t i = 0; i != kNone && i < n; i = next[i]) emit(i, end_of(i));
}

template <class Emit>
void parts_of(const RankTable& ranks, std::string_view piece, Emit&& emit) {
  if (piece.size() <= kFlatMergeMaxBytes) {
    flat_parts(ranks, piece, emit);
  } else {
    heap_parts(ranks, piece, emit);
  }
}

}  // namespace

void merge_piece(const RankTable& ranks, std::string_view piece, std::vector<Rank>& out) {
  if (piece.empty()) return;
  const Rank whole = ranks.find(piece);
  if (whole != kNoRank) {
    out.push_back(whole);
    return;
  }
  parts_of(ranks, piece, [&](std::size_t b, std::size_t e) { out.push_back(ranks.find(piece.data() + b, e - b)); });
}

std::size_t count_piece(const RankTable& ranks, std::string_view piece) {
  if (piece.empty()) return 0;
  if (ranks.find(piece) != kNoRank) return 1;
  std::size_t count = 0;
  parts_of(ranks, piece, [&](std::size_t, std::size_t) { ++count; });
  return count;
}

void merge_piece_flat(const RankTable& ranks, std::string_view piece, std::vector<Rank>& out) {
  if (piece.empty()) return;
  flat_parts(ranks, piece, [&](std::size_t b, std::size_t e) { out.push_back(ranks.find(piece.data() + b, e - b)); });
}

void merge_piece_heap(const RankTable& ranks, std::string_view piece, std::vector<Rank>& out) {
  if (piece.empty()) return;
  heap_parts(ranks, piece, [&](std::size_t b, std::size_t e) { out.push_back(ranks.find(piece.data() + b, e - b)); });
}

}  // namespace pellrun::client::bpe
