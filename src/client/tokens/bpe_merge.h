// Byte-pair merging of one pre-split piece: starting from single bytes, the
// adjacent pair whose concatenation has the lowest rank is merged, the
// leftmost pair winning a tie, until no adjacent pair is a token. The result
// is the sequence of tokens the piece encodes to.
//
// Short pieces use a flat array scanned for the minimum each round (fastest
// for the few bytes of a typical piece); long pieces use a linked list and a
// min-heap, O(n log n), so one 100 KB word costs no more than its size
// suggests. Both give the same tokens. Thread-safe: no shared state.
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

// Appends the tokens of `piece` (not empty) to `out`. A piece over 4 GiB is
// merged in slices of just under 4 GiB (offsets are 32-bit).
void merge_piece(const RankTable& ranks, std::string_view piece, std::vector<Rank>& out);

// The number of tokens of `piece`; 0 for the empty piece.
std::size_t count_piece(const RankTable& ranks, std::string_view piece);

// The two algorithms on their own, for tests that check they agree: each
// appends the tokens of a non-empty piece to `out`.
void merge_piece_flat(const RankTable& ranks, std::string_view piece, std::vector<Rank>& out);
void merge_piece_heap(const RankTable& ranks, std::string_view piece, std::vector<Rank>& out);

}  // namespace pellrun::client::bpe
