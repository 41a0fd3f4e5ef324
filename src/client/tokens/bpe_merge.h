// Byte-pair merging of one pre-split piece: starting from single bytes, the
// adjacent pair whose concatenation has the lowest rank is merged, the
// leftmost pair winning a tie, until no adjacent pair is a token. The result
// is the sequence of tokens the piece encodes to.
//
// Short pieces use a flat array scanned for the minimum each round (fastest
// for the few bytes of a typical piece); longer ones a linked list and a
// priority queue of candidate pairs (bpe_merge_queue.h). Either starts with
// the characters of two or three bytes that the vocabulary allows as whole
// parts (RankTable::whole_character_start), which gives the same tokens
// with fewer merges. A piece longer than
// a merge window (tens of kilobytes: a text without spaces) is merged window
// by window, each window reaching a little past where its tokens are taken,
// and the junction of two windows is checked to be one where the whole
// piece's merge would leave a boundary too (see bpe_merge.cc), so the tokens
// are those of merging the piece whole while the working memory stays that
// of one window and the time linear in the piece. Only where the merge at
// one point depends on bytes further away than a window's overlap (which no
// published vocabulary shows, though a crafted one can) do the windows grow,
// up to the whole piece; a piece over 4 GiB whose junctions fail even with
// windows of a gigabyte is the one case cut without the check. Thread-safe:
// no shared state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "client/tokens/bpe_rank_table.h"

namespace pellrun::client::bpe {

// Pieces up to this many bytes use the flat array; longer ones the heap.
// Measured on both vocabularies, the heap wins from about 48 bytes on.
inline constexpr std::size_t kFlatMergeMaxBytes = 48;

// The windows of a long piece. A window's merge needs about 30 bytes per
// byte it merges, so a window of 32 KiB keeps a long piece's working memory
// near a megabyte whatever the piece's length, and within the processor's
// caches: measured on both vocabularies, 32 KiB merged a long piece faster
// than windows of 8 KiB (more junctions) or of 256 KiB and more (cache
// misses). The overlap lets the merge near a window's cut see what follows
// it; the junction check compares boundaries within a few tokens of the cut,
// so 4 KiB (dozens of the longest tokens) is ample.
struct MergeWindow {
  std::size_t bytes = 32 * 1024;
  std::size_t overlap = 4 * 1024;
};

// Appends the tokens of `piece` to `out`; the empty piece adds none.
void merge_piece(const RankTable& ranks, std::string_view piece, std::vector<Rank>& out);

// The number of tokens of `piece`; 0 for the empty piece.
std::size_t count_piece(const RankTable& ranks, std::string_view piece);

// The algorithms on their own, for tests that check they agree: each
// appends the tokens of a non-empty piece to `out`, merging it from single
// bytes (a piece that is itself a token is merged too). The windowed merge
// takes its window sizes from `window` (tests use small ones to cross many
// junctions); a piece no longer than one window is merged whole. It
// returns how many times it started over with larger windows because a
// junction failed its check.
void merge_piece_flat(const RankTable& ranks, std::string_view piece, std::vector<Rank>& out);
void merge_piece_heap(const RankTable& ranks, std::string_view piece, std::vector<Rank>& out);
std::size_t merge_piece_windowed(const RankTable& ranks, std::string_view piece, MergeWindow window,
                                 std::vector<Rank>& out);
// The merge from single bytes only, no character starting whole: what the
// others must agree with.
void merge_piece_bytewise(const RankTable& ranks, std::string_view piece, std::vector<Rank>& out);

}  // namespace pellrun::client::bpe
