// RankTable: the vocabulary of a byte-pair encoding, a map from a token's
// bytes to its rank (the token id, which is also its merge priority: a lower
// rank merges first). Built once from the text of a vocabulary file and never
// changed afterwards, so any number of threads may read one table at once.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace pellrun::client::bpe {

using Rank = std::uint32_t;
inline constexpr Rank kNoRank = UINT32_MAX;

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
    if (length == 0 || length > max_token_length_) return kNoRank;
    const std::uint64_t h = hash(bytes, length);
    const std::uint32_t tag = static_cast<std::uint32_t>(h >> 32);
    for (std::size_t i = h & mask_;; i = (i + 1) & mask_) {
      const Slot& s = slots_[i];
      if (s.token == kEmpty) return kNoRank;
      if (s.tag == tag && lengths_[s.token] == length &&
          std::char_traits<char>::compare(arena_.data() + offsets_[s.token], bytes, length) == 0) {
        return ranks_[s.token];
      }
    }
  }
  Rank find(std::string_view bytes) const noexcept { return find(bytes.data(), bytes.size()); }

  // Number of tokens, and the length in bytes of the longest one.
  std::size_t size() const noexcept { return ranks_.size(); }
  std::size_t max_token_length() const noexcept { return max_token_length_; }

  // Longest token accepted; both published vocabularies stay well below.
  static constexpr std::size_t kMaxTokenLength = 1024;

  static std::uint64_t hash(const char* bytes, std::size_t length) noexcept;

 private:
  static constexpr std::uint32_t kEmpty = UINT32_MAX;
  struct Slot {
    std::uint32_t tag = 0;      // high half of the key's hash
    std::uint32_t token = kEmpty;  // index into offsets_/lengths_/ranks_
  };

  RankTable() = default;

  std::string arena_;                  // every token's bytes, back to back
  std::vector<std::uint32_t> offsets_;  // token i starts at arena_[offsets_[i]]
  std::vector<std::uint16_t> lengths_;
  std::vector<Rank> ranks_;
  std::vector<Slot> slots_;            // open addressing, linear probing
  std::size_t mask_ = 0;
  std::size_t max_token_length_ = 0;
  Rank byte_rank_[256] = {};
};

}  // namespace pellrun::client::bpe
