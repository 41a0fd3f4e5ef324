#include "client/bpe_merge.h"

#include <algorithm>
#include <cassert>
#include <queue>

namespace pellrun::client::bpe {
namespace {

// Flat merge. A part is named by its first byte; next[i] is where the part
// that starts at i ends, and pair_rank[i] the rank of part i joined with the
// part after it (kNoRank when that is not a token, when part i is the last
// one, or when no part starts at i any more). Each round scans pair_rank for
// the lowest rank, the first one winning a tie, which is the leftmost pair.
// Parts are unlinked rather than moved, so a round costs one scan and the
// two lookups of the pairs around the merged part. Calls emit(begin, end)
// for each final part, in order.
template <class Emit>
void flat_merge(const RankTable& ranks, std::string_view piece, std::uint32_t* next, std::uint32_t* prev,
                Rank* pair_rank, Emit&& emit) {
  const std::uint32_t n = static_cast<std::uint32_t>(piece.size());
  const char* p = piece.data();
  for (std::uint32_t i = 0; i < n; ++i) {
    next[i] = i + 1;
    prev[i] = i - 1;  // wraps for i == 0; never read there
    pair_rank[i] = i + 1 < n ? ranks.find(p + i, 2) : kNoRank;
  }
  for (;;) {
    Rank best = kNoRank;
    std::uint32_t at = 0;
    for (std::uint32_t i = 0; i + 1 < n; ++i) {
      if (pair_rank[i] < best) {
        best = pair_rank[i];
        at = i;
      }
    }
    if (best == kNoRank) break;
    const std::uint32_t j = next[at];  // the part absorbed into part `at`
    const std::uint32_t k = next[j];   // the part after the merged one
    next[at] = k;
    pair_rank[j] = kNoRank;
    if (k < n) {
      prev[k] = at;
      pair_rank[at] = ranks.find(p + at, next[k] - at);
    } else {
      pair_rank[at] = kNoRank;
    }
    if (at > 0) {
      const std::uint32_t h = prev[at];
      pair_rank[h] = ranks.find(p + h, k - h);
    }
  }
  for (std::uint32_t i = 0; i < n; i = next[i]) emit(i, next[i]);
}

struct FlatScratch {
  std::uint32_t next[kFlatMergeMaxBytes];
  std::uint32_t prev[kFlatMergeMaxBytes];
  Rank pair_rank[kFlatMergeMaxBytes];
};

template <class Emit>
void flat_parts(const RankTable& ranks, std::string_view piece, Emit&& emit) {
  if (piece.size() <= kFlatMergeMaxBytes) {
    FlatScratch s;
    flat_merge(ranks, piece, s.next, s.prev, s.pair_rank, emit);
  } else {
    std::vector<std::uint32_t> next(piece.size()), prev(piece.size());
    std::vector<Rank> pair_rank(piece.size());
    flat_merge(ranks, piece, next.data(), prev.data(), pair_rank.data(), emit);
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
