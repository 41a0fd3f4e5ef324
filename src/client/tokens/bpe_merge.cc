#include "client/tokens/bpe_merge.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <vector>

#include "client/tokens/bpe_merge_queue.h"

namespace pellrun::client::bpe {
namespace {

// The length of the first part at byte i of a piece: the whole character
// there when it is of two or three bytes, complete, encoded the shortest
// way, and one merging may take as one part beside the bytes around it
// (RankTable::whole_character_start); otherwise 1.
std::uint32_t multibyte_part_length(const RankTable& ranks, std::string_view piece, std::uint32_t i) {
  using Beside = RankTable::Beside;
  const auto* p = reinterpret_cast<const unsigned char*>(piece.data());
  const auto n = static_cast<std::uint32_t>(piece.size());
  const unsigned b = p[i];
  std::uint32_t length, code_point;
  if (b < 0xE0) {
    if (i + 1 >= n || (p[i + 1] & 0xC0) != 0x80) return 1;
    length = 2;
    code_point = ((b & 0x1F) << 6) | (p[i + 1] & 0x3F);
  } else {
    if (i + 2 >= n || (p[i + 1] & 0xC0) != 0x80 || (p[i + 2] & 0xC0) != 0x80) return 1;
    length = 3;
    code_point = ((b & 0x0F) << 12) | ((p[i + 1] & 0x3F) << 6) | (p[i + 2] & 0x3F);
    if (code_point < 0x800) return 1;
  }
  const auto beside = [](unsigned char byte) {
    return byte < 0x80 ? Beside::kAscii : (byte & 0xC0) == 0x80 ? Beside::kContinuation : Beside::kLead;
  };
  const Beside before = i == 0 ? Beside::kNothing : beside(p[i - 1]);
  const Beside after = i + length == n ? Beside::kNothing : beside(p[i + length]);
  return ranks.whole_character_start(code_point, before, after) ? length : 1;
}

inline std::uint32_t first_part_length(const RankTable& ranks, std::string_view piece, std::uint32_t i) {
  const auto b = static_cast<unsigned char>(piece[i]);
  return b < 0xC2 || b >= 0xF0 ? 1 : multibyte_part_length(ranks, piece, i);
}

// Keys of the flat merge: the rank of a pair above the position of its
// first part, so that the lowest key is the lowest rank and, of equal
// ranks, the leftmost pair. Pieces of up to kFlatMergeMaxBytes (positions
// below 64) whose table ranks stay below 2^25 pack a key in 31 bits, and
// the scan for the lowest key then compares four keys an instruction (the
// baseline vector instructions compare signed 32-bit numbers, not 64-bit
// ones); other pieces use 64-bit keys.
struct NarrowKeys {
  using Key = std::int32_t;
  static constexpr Key kNone = INT32_MAX;
  static constexpr unsigned kShift = 6;
  static constexpr Rank kRankLimit = Rank{1} << 25;
};
struct WideKeys {
  using Key = std::uint64_t;
  static constexpr Key kNone = UINT64_MAX;
  static constexpr unsigned kShift = 32;
};
static_assert(kFlatMergeMaxBytes <= (std::size_t{1} << NarrowKeys::kShift));

// Flat merge. A part is named by its first byte; next[i] is where the part
// that starts at i ends, and key[i] is the key of part i joined with the
// part after it (kNone when that is not a token, when part i is the last
// one, or when no part starts at i any more). Each round takes the lowest
// key: the lowest rank, the first one winning a tie, which is the leftmost
// pair. With the position inside the key the scan is one branch-free
// minimum (vector code for narrow keys), not a search whose branches the
// processor cannot predict. Parts are unlinked rather than moved, so a
// round costs one scan and the two lookups of the pairs around the merged
// part. Calls emit(begin, end) for each final part, in order. next and prev
// have room for piece.size() entries, key for `scan` >= piece.size() (the
// entries past the piece are kept at kNone, so the scan may run over them).
template <class Keys, class Emit>
void flat_merge(const RankTable& ranks, std::string_view piece, bool whole_characters, std::uint32_t* next,
                std::uint32_t* prev, typename Keys::Key* key, std::uint32_t scan, Emit&& emit) {
  using Key = typename Keys::Key;
  constexpr Key kPositionMask = (Key{1} << Keys::kShift) - 1;
  const std::uint32_t n = static_cast<std::uint32_t>(piece.size());
  const char* p = piece.data();
  const auto pair_key = [](Rank rank, std::uint32_t i) {
    return rank == kNoRank ? Keys::kNone : static_cast<Key>(static_cast<Key>(rank) << Keys::kShift | i);
  };
  // The first parts: single bytes, and the characters that may start whole.
  for (std::uint32_t i = 0; i < scan; ++i) key[i] = Keys::kNone;
  std::uint32_t last = 0;
  for (std::uint32_t i = 0; i < n;) {
    next[i] = i + (whole_characters ? first_part_length(ranks, piece, i) : 1);
    prev[i] = last;  // never read for the first part
    last = i;
    i = next[i];
  }
  for (std::uint32_t i = 0; next[i] < n; i = next[i]) key[i] = pair_key(ranks.find(p + i, next[next[i]] - i), i);
  for (;;) {
    Key best = Keys::kNone;
    for (std::uint32_t i = 0; i < scan; ++i) best = key[i] < best ? key[i] : best;
    if (best == Keys::kNone) break;
    const std::uint32_t at = static_cast<std::uint32_t>(best & kPositionMask);
    const std::uint32_t j = next[at];  // the part absorbed into part `at`
    const std::uint32_t k = next[j];   // the part after the merged one
    next[at] = k;
    key[j] = Keys::kNone;
    if (k < n) {
      prev[k] = at;
      key[at] = pair_key(ranks.find(p + at, next[k] - at), at);
    } else {
      key[at] = Keys::kNone;
    }
    if (at > 0) {
      const std::uint32_t h = prev[at];
      key[h] = pair_key(ranks.find(p + h, k - h), h);
    }
  }
  for (std::uint32_t i = 0; i < n; i = next[i]) emit(i, next[i]);
}

// The narrow scan runs over whole vectors: the key array is a multiple of
// eight entries long and the scan length rounded up to it.
constexpr std::uint32_t kScanStep = 8;
static_assert(kFlatMergeMaxBytes % kScanStep == 0);

struct FlatScratch {
  std::uint32_t next[kFlatMergeMaxBytes];
  std::uint32_t prev[kFlatMergeMaxBytes];
  NarrowKeys::Key narrow[kFlatMergeMaxBytes];
  WideKeys::Key wide[kFlatMergeMaxBytes];
};

template <class Emit>
void flat_parts(const RankTable& ranks, std::string_view piece, bool whole_characters, Emit&& emit) {
  const auto n = static_cast<std::uint32_t>(piece.size());
  if (n <= kFlatMergeMaxBytes) {
    FlatScratch s;
    if (ranks.rank_limit() <= NarrowKeys::kRankLimit) {
      const std::uint32_t scan = (n + kScanStep - 1) / kScanStep * kScanStep;
      flat_merge<NarrowKeys>(ranks, piece, whole_characters, s.next, s.prev, s.narrow, scan, emit);
    } else {
      flat_merge<WideKeys>(ranks, piece, whole_characters, s.next, s.prev, s.wide, n, emit);
    }
  } else {
    std::vector<std::uint32_t> next(n), prev(n);
    std::vector<WideKeys::Key> key(n);
    flat_merge<WideKeys>(ranks, piece, whole_characters, next.data(), prev.data(), key.data(), n, emit);
  }
}

// The arrays and queue of the heap merge, kept by the caller so that the
// windows of a long piece reuse their memory.
struct HeapScratch {
  std::vector<std::uint32_t> next, prev;
  std::vector<Rank> pair_rank;
  MergeQueue queue;
};

// Heap merge: parts form a doubly linked list named by their first byte
// (next[i] is where part i ends, n for the last part). The queue holds
// candidate pairs as rank << 32 | start; an entry is stale when its part is
// gone (its pair rank is then kNoRank) or the part's pair has another rank
// now, and is skipped. A live entry taken first is the global minimum, ties
// going to the lowest start, which is the leftmost pair: the same choice
// the flat scan makes. On return the parts are the chain of s.next from 0.
void heap_merge(const RankTable& ranks, std::string_view piece, HeapScratch& s, bool whole_characters = true) {
  const std::uint32_t n = static_cast<std::uint32_t>(piece.size());
  const char* p = piece.data();
  constexpr std::uint32_t kNone = UINT32_MAX;
  s.next.resize(n);
  s.prev.resize(n);
  s.pair_rank.resize(n);
  s.queue.clear();
  std::uint32_t* next = s.next.data();
  std::uint32_t* prev = s.prev.data();
  Rank* pair_rank = s.pair_rank.data();
  MergeQueue& queue = s.queue;
  auto entry = [](Rank rank, std::uint32_t i) { return static_cast<std::uint64_t>(rank) << 32 | i; };
  auto push = [&](std::uint32_t i) {
    if (pair_rank[i] != kNoRank) queue.push(entry(pair_rank[i], i));
  };
  // The first parts: single bytes, and the characters that may start whole.
  std::uint32_t last = kNone;
  for (std::uint32_t i = 0; i < n;) {
    const std::uint32_t end = i + (whole_characters ? first_part_length(ranks, piece, i) : 1);
    for (std::uint32_t inside = i; inside < end; ++inside) pair_rank[inside] = kNoRank;
    next[i] = end;
    prev[i] = last;
    last = i;
    i = end;
  }
  for (std::uint32_t i = 0; next[i] < n; i = next[i]) {
    pair_rank[i] = ranks.find(p + i, next[next[i]] - i);
    push(i);
  }
  auto join_rank = [&](std::uint32_t i) -> Rank {
    const std::uint32_t j = next[i];
    return j < n ? ranks.find(p + i, next[j] - i) : kNoRank;
  };
  while (!queue.empty()) {
    const std::uint64_t top = queue.pop();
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
}

template <class Emit>
void heap_parts(const RankTable& ranks, std::string_view piece, bool whole_characters, Emit&& emit) {
  HeapScratch s;
  heap_merge(ranks, piece, s, whole_characters);
  const std::uint32_t n = static_cast<std::uint32_t>(piece.size());
  for (std::uint32_t i = 0; i < n; i = s.next[i]) emit(i, s.next[i]);
}

// Parts are named by 32-bit offsets, so no merge, whole or of one window,
// takes more bytes than this.
constexpr std::size_t kMaxMergeBytes = UINT32_MAX - 1;

// Windowed merge of a long piece.
//
// Why the result is that of merging the piece whole. Write enc(X) for the
// parts the merge leaves of a text X. Merges only ever join parts, so a
// boundary between two final parts was never crossed; and as long as no
// merge crosses a given set of positions, the texts between them evolve
// exactly as if each were merged alone (each merge taken is the lowest, and
// leftmost, pair of its own text too). Two consequences:
// 1. A run of consecutive parts of enc(X) merges alone into those same parts.
// 2. If enc(XY) = enc(X)enc(Y) and enc(YZ) = enc(Y)enc(Z) with Y not empty,
//    then enc(XYZ) = enc(X)enc(Y)enc(Z). (Consider the first merge of XYZ
//    that crosses either junction: until then X, Y and Z evolve alone, so
//    the pair crossing X|Y is then the lowest against X's and Y's next
//    merges, which would make the merge of XY cross that junction too;
//    likewise for Y|Z, whose pair does not involve X since Y is not empty.)
// A window V merged alone from position a yields enc(V); its tokens are
// taken up to a cut c, a boundary of enc(V) near the window's end, and the
// next window starts at c. The junction is accepted when some position x
// with c < x <= c' (the next window's cut) is a boundary of both windows'
// merges: by 1, enc([a,x)) = enc([a,c))enc([c,x)) and enc([c,c')) =
// enc([c,x))enc([x,c')), so by 2 (Y = [c,x)) the two slices join as the
// whole would; chaining 2 over all junctions gives enc(piece). When no such
// x exists (the merge near a cut depends on bytes further away than the
// overlap reaches, which the published vocabularies do not show) the piece
// is merged again with windows four times as large, and whole once a window
// would hold it.
//
// Calls emit(begin, end) for each part of `piece` and returns true, or
// returns false (some parts emitted) when a junction fails the check, unless
// `accept_unchecked`, which takes every junction as it comes.
template <class Emit>
bool windowed_parts(const RankTable& ranks, std::string_view piece, MergeWindow w, bool accept_unchecked,
                    HeapScratch& s, Emit&& emit) {
  const std::size_t n = piece.size();
  std::vector<std::size_t> pending;  // boundaries of the last window after its cut, ascending
  std::size_t a = 0;
  for (;;) {
    const std::size_t end = n - a > w.bytes + w.overlap ? a + w.bytes + w.overlap : n;
    const std::uint32_t len = static_cast<std::uint32_t>(end - a);
    heap_merge(ranks, piece.substr(a, len), s);
    const std::uint32_t* next = s.next.data();
    const bool last = end == n;
    // The cut: the last boundary at or before a + w.bytes (offsets from a).
    std::uint32_t cut = len;
    if (!last) {
      cut = 0;
      for (std::uint32_t i = 0; next[i] <= w.bytes; i = next[i]) cut = next[i];
      if (cut == 0) return false;  // a part longer than the window: only with a window under a token's length
    }
    if (a > 0 && !accept_unchecked) {
      bool joined = false;
      std::uint32_t i = 0;
      for (std::size_t x : pending) {
        const std::size_t offset = x - a;
        if (offset > cut) break;
        while (next[i] < offset) i = next[i];
        if (next[i] == offset) {
          joined = true;
          break;
        }
      }
      if (!joined) return false;
    }
    for (std::uint32_t i = 0; i < cut; i = next[i]) emit(a + i, a + next[i]);
    if (last) return true;
    pending.clear();
    for (std::uint32_t i = cut; i < len; i = next[i]) pending.push_back(a + next[i]);
    a += cut;
  }
}

// A piece's parts through a sink that can take back what it was given since
// a mark: sink.part(begin, end), sink.mark(), sink.rollback(mark). Windows
// grow fourfold after a failed junction until one holds the piece, which is
// then merged whole; a piece over 4 GiB, which no window can hold, is cut
// unchecked once its windows pass a gigabyte. Returns the number of times
// the windows were enlarged.
template <class Sink>
std::size_t long_parts(const RankTable& ranks, std::string_view piece, MergeWindow w, Sink& sink) {
  HeapScratch s;
  auto emit = [&](std::size_t b, std::size_t e) { sink.part(b, e); };
  for (std::size_t enlarged = 0;; ++enlarged) {
    if (piece.size() <= w.bytes + w.overlap) {
      heap_merge(ranks, piece, s);
      for (std::uint32_t i = 0; i < piece.size(); i = s.next[i]) emit(i, s.next[i]);
      return enlarged;
    }
    const bool final_try = piece.size() > kMaxMergeBytes && (w.bytes + w.overlap) > kMaxMergeBytes / 4;
    const auto mark = sink.mark();
    if (windowed_parts(ranks, piece, w, final_try, s, emit)) return enlarged;
    sink.rollback(mark);
    w.bytes *= 4;
    w.overlap *= 4;
  }
}

struct TokenParts {
  const RankTable& ranks;
  std::string_view piece;
  std::vector<Rank>& out;
  void part(std::size_t b, std::size_t e) { out.push_back(ranks.find(piece.data() + b, e - b)); }
  std::size_t mark() const { return out.size(); }
  void rollback(std::size_t m) { out.resize(m); }
};

struct CountParts {
  std::size_t count = 0;
  void part(std::size_t, std::size_t) { ++count; }
  std::size_t mark() const { return count; }
  void rollback(std::size_t m) { count = m; }
};

// A window needs room for a few tokens before its cut, or no junction
// could pass the check.
MergeWindow usable(const RankTable& ranks, MergeWindow w) {
  const std::size_t least = 4 * std::max<std::size_t>(ranks.max_token_length(), 1);
  w.bytes = std::max(w.bytes, least);
  w.overlap = std::max(w.overlap, least);
  return w;
}

template <class Sink>
void parts_of(const RankTable& ranks, std::string_view piece, Sink& sink) {
  if (piece.size() <= kFlatMergeMaxBytes) {
    flat_parts(ranks, piece, true, [&](std::size_t b, std::size_t e) { sink.part(b, e); });
  } else {
    long_parts(ranks, piece, usable(ranks, MergeWindow{}), sink);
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
  TokenParts sink{ranks, piece, out};
  parts_of(ranks, piece, sink);
}

std::size_t count_piece(const RankTable& ranks, std::string_view piece) {
  if (piece.empty()) return 0;
  if (ranks.find(piece) != kNoRank) return 1;
  CountParts sink;
  parts_of(ranks, piece, sink);
  return sink.count;
}

void merge_piece_flat(const RankTable& ranks, std::string_view piece, std::vector<Rank>& out) {
  if (piece.empty()) return;
  flat_parts(ranks, piece, true,
             [&](std::size_t b, std::size_t e) { out.push_back(ranks.find(piece.data() + b, e - b)); });
}

void merge_piece_heap(const RankTable& ranks, std::string_view piece, std::vector<Rank>& out) {
  if (piece.empty()) return;
  heap_parts(ranks, piece, true,
             [&](std::size_t b, std::size_t e) { out.push_back(ranks.find(piece.data() + b, e - b)); });
}

std::size_t merge_piece_windowed(const RankTable& ranks, std::string_view piece, MergeWindow window,
                                 std::vector<Rank>& out) {
  if (piece.empty()) return 0;
  TokenParts sink{ranks, piece, out};
  return long_parts(ranks, piece, usable(ranks, window), sink);
}

void merge_piece_bytewise(const RankTable& ranks, std::string_view piece, std::vector<Rank>& out) {
  if (piece.empty()) return;
  const auto emit = [&](std::size_t b, std::size_t e) { out.push_back(ranks.find(piece.data() + b, e - b)); };
  if (piece.size() <= kFlatMergeMaxBytes) {
    flat_parts(ranks, piece, false, emit);
  } else {
    heap_parts(ranks, piece, false, emit);
  }
}

}  // namespace pellrun::client::bpe
