#include "client/tokens/bpe_merge.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <functional>
#include <vector>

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

// Heap merge: parts form a doubly linked list named by their first byte
// (next[i] is where part i ends, n for the last part). The heap holds
// candidate pairs as rank << 32 | start; an entry is stale when its part is
// gone (its pair rank is then kNoRank) or the part's pair has another rank
// now, and is skipped. A live entry popped first is the global minimum, ties
// going to the lowest start, which is the leftmost pair: the same choice
// the flat scan makes.
template <class Emit>
void heap_parts(const RankTable& ranks, std::string_view piece, Emit&& emit) {
  const std::uint32_t n = static_cast<std::uint32_t>(piece.size());
  const char* p = piece.data();
  constexpr std::uint32_t kNone = UINT32_MAX;
  std::vector<std::uint32_t> next(n), prev(n);
  std::vector<Rank> pair_rank(n);
  std::vector<std::uint64_t> heap;
  heap.reserve(n);
  auto entry = [](Rank rank, std::uint32_t i) { return static_cast<std::uint64_t>(rank) << 32 | i; };
  for (std::uint32_t i = 0; i < n; ++i) {
    next[i] = i + 1;
    prev[i] = i > 0 ? i - 1 : kNone;
    pair_rank[i] = i + 1 < n ? ranks.find(p + i, 2) : kNoRank;
    if (pair_rank[i] != kNoRank) heap.push_back(entry(pair_rank[i], i));
  }
  const auto later = std::greater<std::uint64_t>();
  std::make_heap(heap.begin(), heap.end(), later);
  auto push = [&](std::uint32_t i) {
    if (pair_rank[i] == kNoRank) return;
    heap.push_back(entry(pair_rank[i], i));
    std::push_heap(heap.begin(), heap.end(), later);
  };
  auto join_rank = [&](std::uint32_t i) -> Rank {
    const std::uint32_t j = next[i];
    return j < n ? ranks.find(p + i, next[j] - i) : kNoRank;
  };
  while (!heap.empty()) {
    std::pop_heap(heap.begin(), heap.end(), later);
    const std::uint64_t top = heap.back();
    heap.pop_back();
    const std::uint32_t i = static_cast<std::uint32_t>(top);
    if (pair_rank[i] != static_cast<Rank>(top >> 32)) continue;
    const std::uint32_t j = next[i];  // absorbed into part i
    assert(j < n);
    pair_rank[j] = kNoRank;
    next[i] = next[j];
    if (next[j] < n) prev[next[j]] = i;
    pair_rank[i] = join_rank(i);
    push(i);
    if (prev[i] != kNone) {
      const std::uint32_t h = prev[i];
      pair_rank[h] = join_rank(h);
      push(h);
    }
  }
  for (std::uint32_t i = 0; i < n; i = next[i]) emit(i, next[i]);
}

template <class Emit>
void parts_of(const RankTable& ranks, std::string_view piece, Emit&& emit) {
  if (piece.size() <= kFlatMergeMaxBytes) {
    flat_parts(ranks, piece, emit);
  } else {
    heap_parts(ranks, piece, emit);
  }
}

// Parts are named by 32-bit offsets, so a piece longer than this (over
// 4 GiB: only a text that large holds one) is merged slice by slice rather
// than have its offsets wrap and most of its bytes go uncounted.
constexpr std::size_t kMaxMergeBytes = UINT32_MAX - 1;

}  // namespace

void merge_piece(const RankTable& ranks, std::string_view piece, std::vector<Rank>& out) {
  if (piece.size() > kMaxMergeBytes) {
    for (std::size_t at = 0; at < piece.size(); at += kMaxMergeBytes) {
      merge_piece(ranks, piece.substr(at, kMaxMergeBytes), out);
    }
    return;
  }
  if (piece.empty()) return;
  const Rank whole = ranks.find(piece);
  if (whole != kNoRank) {
    out.push_back(whole);
    return;
  }
  parts_of(ranks, piece, [&](std::size_t b, std::size_t e) { out.push_back(ranks.find(piece.data() + b, e - b)); });
}

std::size_t count_piece(const RankTable& ranks, std::string_view piece) {
  if (piece.size() > kMaxMergeBytes) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < piece.size(); at += kMaxMergeBytes) {
      count += count_piece(ranks, piece.substr(at, kMaxMergeBytes));
    }
    return count;
  }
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
