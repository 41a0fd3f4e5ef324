// RankTable: the vocabulary of a byte-pair encoding, a map from a token's
// bytes to its rank (the token id, which is also its merge priority: a lower
// rank merges first). Built once from the text of a vocabulary file and never
// changed afterwards, so any number of threads may read one table at once.
#pragma once

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace pellrun::client::bpe {

using Rank = std::uint32_t;
inline constexpr Rank kNoRank = UINT32_MAX;

// Memory for a LargeArray: aligned to 2 MiB when at least that large, and
// marked for transparent huge pages. Null when out of memory.
void* allocate_large(std::size_t bytes);

// A fixed-size array of trivially copyable values, filled with one value at
// creation, on memory the system is asked to back with huge pages.
template <class T>
class LargeArray {
 public:
  LargeArray() = default;
  // False when out of memory.
  [[nodiscard]] bool assign(std::size_t count, const T& value) {
    data_.reset(static_cast<T*>(allocate_large(count * sizeof(T))));
    if (!data_) return false;
    size_ = count;
    for (std::size_t i = 0; i < count; ++i) data_[i] = value;
    return true;
  }
  T& operator[](std::size_t i) noexcept { return data_[i]; }
  const T& operator[](std::size_t i) const noexcept { return data_[i]; }
  std::size_t size() const noexcept { return size_; }

 private:
  struct Free {
    void operator()(T* p) const noexcept { std::free(p); }
  };
  std::unique_ptr<T[], Free> data_;
  std::size_t size_ = 0;
};

class RankTable {
 public:
  // Reads a vocabulary file: lines "<base64 of the token bytes> <rank>", each
  // ended by a line feed (the last one may lack it). Refuses, with a text
  // naming the line, malformed base64 or ranks, a repeated token or rank, an
  // empty token, a token longer than kMaxTokenLength, and a vocabulary that
  // lacks one of the 256 single-byte tokens (without them some text would
  // have no encoding).
  static std::expected<RankTable, std::string> parse(std::string_view file_text);

  RankTable(RankTable&&) noexcept = default;
  RankTable& operator=(RankTable&&) noexcept = default;
  RankTable(const RankTable&) = delete;
  RankTable& operator=(const RankTable&) = delete;

  // The rank of exactly these bytes, or kNoRank when they are not a token.
  Rank find(const char* bytes, std::size_t length) const noexcept {
    if (length == 1) return byte_rank_[static_cast<unsigned char>(bytes[0])];
    if (length == 2) {
      return pair_rank_[(static_cast<std::size_t>(static_cast<unsigned char>(bytes[0])) << 8) |
                        static_cast<unsigned char>(bytes[1])];
    }
    if (length == 0 || length > max_token_length_) return kNoRank;
    // Up to 8 bytes, the prefix is the whole token: hashed in line, and
    // loaded once for the hash and the comparison.
    std::uint64_t prefix, h;
    if (length <= 8) {
      prefix = load_prefix(bytes, length);
      h = hash_short(prefix, length);
    } else {
      prefix = load_prefix(bytes, 8);
      h = hash(bytes, length);
    }
    const std::uint64_t bit = h >> (64 - kFilterBits);
    if (!(filter_[bit >> 6] >> (bit & 63) & 1)) return kNoRank;
    for (std::size_t i = h & mask_;; i = (i + 1) & mask_) {
      const Slot& s = slots_[i];
      if (s.rank == kNoRank) return kNoRank;
      if (s.prefix == prefix && (s.offset_length & 0xFF) == length &&
          (length <= 8 ||
           std::char_traits<char>::compare(arena_.data() + (s.offset_length >> 8) + 8, bytes + 8, length - 8) == 0)) {
        return s.rank;
      }
    }
  }
  Rank find(std::string_view bytes) const noexcept { return find(bytes.data(), bytes.size()); }

  // Character classes for whole_character_start: the byte next to a
  // character in its piece.
  enum class Beside : unsigned {
    kNothing = 0,       // the piece starts or ends there
    kAscii = 1,
    kContinuation = 2,  // 10xxxxxx (before a character: the end of the previous one)
    kLead = 3,          // 11xxxxxx (after a character: the start of the next one)
  };
  // Whether merging a piece may take the character with this code point
  // (U+0080..U+FFFF, so two or three bytes, encoded the shortest way) as one
  // part from the start, when the byte before it in the piece is of class
  // `before` (nothing, ASCII or continuation) and the byte after it of class
  // `after` (nothing, ASCII or lead); any other class answers false. True
  // means the merge of any piece with the character there gives the tokens
  // it gives from single bytes (see bpe_whole_characters.cc), and saves the
  // merges inside the character.
  bool whole_character_start(std::uint32_t code_point, Beside before, Beside after) const noexcept {
    const auto b = static_cast<unsigned>(before);
    const auto a = static_cast<unsigned>(after);
    if (b == static_cast<unsigned>(Beside::kLead) || a == static_cast<unsigned>(Beside::kContinuation)) return false;
    const unsigned column = a == static_cast<unsigned>(Beside::kLead) ? 2 : a;
    return whole_characters_[code_point] >> (b * 3 + column) & 1;
  }

  // Number of tokens, and the length in bytes of the longest one.
  std::size_t size() const noexcept { return size_; }
  // One more than the highest rank: every rank is below it.
  Rank rank_limit() const noexcept { return rank_limit_; }
  std::size_t max_token_length() const noexcept { return max_token_length_; }

  // Longest token accepted: its length must fit the slot's length byte.
  // Both published vocabularies stop at 128.
  static constexpr std::size_t kMaxTokenLength = 255;

  static std::uint64_t hash(const char* bytes, std::size_t length) noexcept;
  // hash() of a text of 1 to 8 bytes, from its load_prefix().
  static std::uint64_t hash_short(std::uint64_t prefix, std::size_t length) noexcept {
    return finish_hash(std::rotl((length * kHashK1) ^ (prefix * kHashK2), 31) * kHashK1);
  }

 private:
  static constexpr std::uint64_t kHashK1 = 0x9E3779B97F4A7C15ull;
  static constexpr std::uint64_t kHashK2 = 0xC2B2AE3D27D4EB4Full;
  static std::uint64_t finish_hash(std::uint64_t h) noexcept {
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 29;
    return h;
  }

  // One slot holds all that a lookup of a token of up to 8 bytes reads, so
  // such a lookup touches one cache line. Longer tokens compare their tail
  // in the arena.
  struct Slot {
    std::uint64_t prefix = 0;          // first (up to) 8 bytes, zero-padded
    Rank rank = kNoRank;               // kNoRank marks an empty slot
    std::uint32_t offset_length = 0;   // arena offset << 8 | length
  };

  // The first min(length, 8) bytes as a little-endian number, upper bytes
  // zero; reads only bytes [0, length). Fixed-size loads only, so no call to
  // memcpy is left in the hot path.
  static std::uint64_t load_prefix(const char* bytes, std::size_t length) noexcept {
    if (length >= 8) {
      std::uint64_t v;
      std::memcpy(&v, bytes, 8);
      return v;
    }
    if (length >= 4) {
      std::uint32_t lo, hi;
      std::memcpy(&lo, bytes, 4);
      std::memcpy(&hi, bytes + length - 4, 4);
      return lo | (static_cast<std::uint64_t>(hi) << ((length - 4) * 8));
    }
    if (length >= 2) {
      std::uint16_t lo, hi;
      std::memcpy(&lo, bytes, 2);
      std::memcpy(&hi, bytes + length - 2, 2);
      return lo | (static_cast<std::uint64_t>(hi) << ((length - 2) * 8));
    }
    return length == 1 ? static_cast<unsigned char>(bytes[0]) : 0;
  }

  RankTable() = default;

  // Fills whole_characters_ once every token is in (bpe_whole_characters.cc).
  // False when out of memory.
  [[nodiscard]] bool find_whole_characters();

  std::string arena_;        // the bytes of every token
  // Tokens of 3 bytes or more; open addressing, linear probing. Lookups
  // land all over this array, so it sits on huge pages where the system
  // offers them (fewer TLB misses).
  LargeArray<Slot> slots_;
  std::size_t mask_ = 0;
  std::size_t size_ = 0;
  std::size_t max_token_length_ = 0;
  Rank rank_limit_ = 0;
  Rank byte_rank_[256] = {};
  LargeArray<Rank> pair_rank_;  // 65536 entries: every two-byte key, direct
  // Per code point below U+10000, nine bits: bit before * 3 + after (after
  // counted 0 nothing, 1 ASCII, 2 lead) says whether whole_character_start.
  LargeArray<std::uint16_t> whole_characters_;
  // One bit per hash value's top kFilterBits bits, set for every token in
  // slots_. Most lookups during merging are of byte strings that are not
  // tokens; the filter (512 KiB, cache-resident) answers most of those
  // without touching the much larger slot array.
  static constexpr unsigned kFilterBits = 22;
  LargeArray<std::uint64_t> filter_;
};

}  // namespace pellrun::client::bpe
