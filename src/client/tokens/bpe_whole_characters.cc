// Which characters merging may take as one part from the start.
//
// Merging a piece starts from single bytes, so a character of two or three
// bytes costs one or two merges (each a scan and two lookups) before it
// meets its neighbours; in text of non-Latin scripts most merges are such.
// Starting such a character as one part gives the same tokens when three
// ranks, all known from the vocabulary alone, are in this order:
//
//   R_int   the highest rank the character's bytes merge with on their own
//           (it must end as one token);
//   R_cross the lowest rank of a token that holds a proper part of the
//           character and bytes beside it: a token ending with a proper
//           prefix of the character after at least one byte of the class
//           found before it in the piece, or starting with a proper suffix
//           of it before a byte of the class found after it;
//   R_ext   the lowest rank of a token that holds the whole character and
//           more.
//
// If R_int < R_cross and R_int < R_ext, the merge from single bytes (O) and
// the merge with the character as one part (P) make the same merges apart
// from those inside the character. Until the character is one part in O,
// some pair inside it of rank at most R_int is there to merge (its bytes
// evolve as they would alone, as long as no merge took part of it with
// something else), so the lowest pair O merges has rank at most R_int: never
// a pair holding part of the character and bytes beside it (rank at least
// R_cross). P lacks the pairs inside the character and has instead the pairs
// of the whole character with its neighbours, of rank at least R_ext, above
// the pair O merges, which is therefore P's lowest pair too. Once the
// character is one part in O, the two merges are in the same state. The
// argument holds for each character whatever the others are, so every
// qualifying character of a piece starts as one part at once. Byte classes
// (ASCII, continuation, lead) narrow R_cross to the tokens that could meet
// the actual neighbours, without looking at more than one byte each side.
#include "client/tokens/bpe_rank_table.h"

#include <algorithm>
#include <array>
#include <vector>

namespace pellrun::client::bpe {
namespace {

constexpr bool continuation(unsigned char b) { return (b & 0xC0) == 0x80; }
constexpr bool lead(unsigned char b) { return b >= 0xC0; }

// Index of the class of the byte before a character (0 ASCII, 1
// continuation) or after it (0 ASCII, 1 lead); -1 for a class that cannot
// be beside a character of well-formed text.
int before_index(unsigned char b) { return b < 0x80 ? 0 : continuation(b) ? 1 : -1; }
int after_index(unsigned char b) { return b < 0x80 ? 0 : lead(b) ? 1 : -1; }

}  // namespace

bool RankTable::find_whole_characters() {
  if (!whole_characters_.assign(65536, 0)) return false;
  // Lowest ranks of tokens around proper parts of characters, per class of
  // the byte beside the part:
  //   ends1[b][c]     tokens ending with lead byte b after a byte of class c
  //   ends2[b][d][c]  ending with lead b and continuation d
  //   starts1[d][c]   starting with continuation d before a byte of class c
  //   starts2[d][e][c] starting with continuations d e
  // (continuation bytes indexed by their low six bits).
  std::vector<std::array<Rank, 2>> ends1(64, {kNoRank, kNoRank}), starts1(64, {kNoRank, kNoRank});
  std::vector<std::array<Rank, 2>> ends2(64 * 64, {kNoRank, kNoRank}), starts2(64 * 64, {kNoRank, kNoRank});
  std::vector<Rank> containing(65536, kNoRank);  // R_ext by code point
  const auto lower = [](Rank& slot, Rank rank) { slot = std::min(slot, rank); };

  const auto visit = [&](const unsigned char* t, std::size_t length, Rank rank) {
    // Ends: a lead byte last, or a lead and a continuation.
    if (length >= 2 && lead(t[length - 1])) {
      if (const int c = before_index(t[length - 2]); c >= 0) lower(ends1[t[length - 1] & 0x3F][c], rank);
    }
    if (length >= 3 && lead(t[length - 2]) && continuation(t[length - 1])) {
      if (const int c = before_index(t[length - 3]); c >= 0) {
        lower(ends2[(t[length - 2] & 0x3F) * 64 + (t[length - 1] & 0x3F)][c], rank);
      }
    }
    // Starts: one or two continuation bytes first.
    if (length >= 2 && continuation(t[0])) {
      if (const int c = after_index(t[1]); c >= 0) lower(starts1[t[0] & 0x3F][c], rank);
    }
    if (length >= 3 && continuation(t[0]) && continuation(t[1])) {
      if (const int c = after_index(t[2]); c >= 0) lower(starts2[(t[0] & 0x3F) * 64 + (t[1] & 0x3F)][c], rank);
    }
    // Whole characters of two or three bytes inside a longer token.
    for (std::size_t i = 0; i + 2 <= length; ++i) {
      const unsigned char b = t[i];
      if (b >= 0xC2 && b < 0xE0 && continuation(t[i + 1]) && length > 2) {
        lower(containing[((b & 0x1F) << 6) | (t[i + 1] & 0x3F)], rank);
      } else if (b >= 0xE0 && b < 0xF0 && i + 3 <= length && continuation(t[i + 1]) && continuation(t[i + 2]) &&
                 length > 3) {
        const std::uint32_t cp = ((b & 0x0F) << 12) | ((t[i + 1] & 0x3F) << 6) | (t[i + 2] & 0x3F);
        if (cp >= 0x800) lower(containing[cp], rank);
      }
    }
  };
  for (std::size_t i = 0; i < 65536; ++i) {
    if (pair_rank_[i] == kNoRank) continue;
    const unsigned char t[2] = {static_cast<unsigned char>(i >> 8), static_cast<unsigned char>(i)};
    visit(t, 2, pair_rank_[i]);
  }
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    const Slot& s = slots_[i];
    if (s.rank == kNoRank) continue;
    visit(reinterpret_cast<const unsigned char*>(arena_.data()) + (s.offset_length >> 8), s.offset_length & 0xFF,
          s.rank);
  }

  for (std::uint32_t cp = 0x80; cp < 0x10000; ++cp) {
    unsigned char c[3];
    std::size_t length;
    if (cp < 0x800) {
      c[0] = static_cast<unsigned char>(0xC0 | (cp >> 6));
      c[1] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
      length = 2;
    } else {
      c[0] = static_cast<unsigned char>(0xE0 | (cp >> 12));
      c[1] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
      c[2] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
      length = 3;
    }
    const char* bytes = reinterpret_cast<const char*>(c);
    const Rank whole = find(bytes, length);
    if (whole == kNoRank) continue;
    // R_int: the character's bytes merged on their own.
    Rank inside = whole;
    if (length == 3) {
      const Rank first = std::min(find(bytes, 2), find(bytes + 1, 2));
      if (first == kNoRank) continue;  // the bytes never merge alone
      inside = std::max(first, whole);
    }
    Rank left[2], right[2];
    for (int k = 0; k < 2; ++k) {
      left[k] = ends1[c[0] & 0x3F][k];
      if (length == 3) left[k] = std::min(left[k], ends2[(c[0] & 0x3F) * 64 + (c[1] & 0x3F)][k]);
      right[k] = starts1[c[length - 1] & 0x3F][k];
      if (length == 3) right[k] = std::min(right[k], starts2[(c[1] & 0x3F) * 64 + (c[2] & 0x3F)][k]);
    }
    if (inside >= containing[cp]) continue;
    std::uint16_t bits = 0;
    for (unsigned before = 0; before < 3; ++before) {
      if (before > 0 && inside >= left[before - 1]) continue;
      for (unsigned after = 0; after < 3; ++after) {
        if (after > 0 && inside >= right[after - 1]) continue;
        bits |= static_cast<std::uint16_t>(1u << (before * 3 + after));
      }
    }
    whole_characters_[cp] = bits;
  }
  return true;
}

}  // namespace pellrun::client::bpe
