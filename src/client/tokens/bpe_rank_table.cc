/*
 * Turns the text of a vocabulary file into a lookup table from token bytes to rank. parse makes
 * two passes: the first decodes the lines into one shared byte arena and notes offset, length and
 * rank; the second, once the token count has fixed the number of slots, stores tokens by length in
 * a one-byte table, a two-byte table or a hashed slot array behind a bit filter. The hash and slot
 * layout are shared with find in the header, so both sides must change together. A failed step
 * returns a message and drops the partly filled table.
 */
#include "client/tokens/bpe_rank_table.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include <fmt/format.h>
#include <sys/mman.h>

namespace pellrun::client::bpe {
namespace {

// Slots per token, rounded up to a power of two: keeps linear probe runs short.
constexpr std::size_t kSlotsPerToken = 2;

constexpr std::string_view kOutOfMemory = "out of memory for the rank table";

int base64_value(unsigned char c) noexcept {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Standard base64 with padding; appends the bytes to `out`. False when the
// text is not canonical base64.
bool decode_base64(std::string_view text, std::string& out) {
  if (text.empty() || text.size() % 4 != 0) return false;
  std::size_t pad = 0;
  if (text.back() == '=') pad = text[text.size() - 2] == '=' ? 2 : 1;
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    int v[4];
    for (int k = 0; k < 4; ++k) {
      const unsigned char c = static_cast<unsigned char>(text[i + k]);
      // Padding counts as zero bits, and only in the last pad places of the final group; any other
      // '=' gets -1 from base64_value and refuses the text.
      if (last && c == '=' && k >= 4 - static_cast<int>(pad)) {
        v[k] = 0;
      } else {
        v[k] = base64_value(c);
        if (v[k] < 0) return false;
      }
    }
    // Four 6-bit values make 24 bits, less one output byte per padding sign: "TQ==" gives 19, 16,
    // 0, 0, whose top byte is 19 * 4 + 1 = 77, the single byte 'M'.
    const std::uint32_t triple = (static_cast<std::uint32_t>(v[0]) << 18) | (static_cast<std::uint32_t>(v[1]) << 12) |
                                 (static_cast<std::uint32_t>(v[2]) << 6) | static_cast<std::uint32_t>(v[3]);
    out.push_back(static_cast<char>(triple >> 16));
    if (!(last && pad == 2)) out.push_back(static_cast<char>((triple >> 8) & 0xFF));
    if (!(last && pad >= 1)) out.push_back(static_cast<char>(triple & 0xFF));
  }
  return true;
}

bool parse_rank(std::string_view text, Rank& rank) {
  // Ten digits hold every 32-bit value and cannot overflow the 64-bit sum.
  if (text.empty() || text.size() > 10) return false;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  // kNoRank marks empty slots and absent tokens, so no token may carry it; this also keeps rank +
  // 1 within 32 bits.
  if (value >= kNoRank) return false;
  rank = static_cast<Rank>(value);
  return true;
}

}  // namespace

void* allocate_large(std::size_t bytes) {
  constexpr std::size_t kHugePage = std::size_t{2} << 20;
  // malloc(0) may return null, which callers would take for out of memory, so at least one byte is
  // requested.
  if (bytes < kHugePage) return std::malloc(bytes == 0 ? 1 : bytes);
  // aligned_alloc is given a multiple of the alignment: 3 MiB becomes 4 MiB.
  const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  void* p = std::aligned_alloc(kHugePage, rounded);
#ifdef MADV_HUGEPAGE
  if (p != nullptr) madvise(p, rounded, MADV_HUGEPAGE);  // advice only; failure is harmless
#endif
  return p;
}

std::uint64_t RankTable::hash(const char* bytes, std::size_t length) noexcept {
  // For 1 to 8 bytes this is hash_short(load_prefix(bytes, length), length):
  // the loop below does not run (or runs once on exactly 8 bytes).
  std::uint64_t h = length * kHashK1;
  // A 20-byte token takes two rounds here and leaves 4 bytes for the tail step below.
  while (length >= 8) {
    std::uint64_t v;
    std::memcpy(&v, bytes, 8);
    h = std::rotl(h ^ (v * kHashK2), 31) * kHashK1;
    bytes += 8;
    length -= 8;
  }
  if (length > 0) h = std::rotl(h ^ (load_prefix(bytes, length) * kHashK2), 31) * kHashK1;
  return finish_hash(h);
}

std::expected<RankTable, std::string> RankTable::parse(std::string_view file_text) {
  RankTable table;
  std::fill(std::begin(table.byte_rank_), std::end(table.byte_rank_), kNoRank);
  if (!table.pair_rank_.assign(65536, kNoRank) || !table.filter_.assign((std::size_t{1} << kFilterBits) / 64, 0)) {
    return std::unexpected(std::string(kOutOfMemory));
  }
  table.arena_.reserve(file_text.size() * 3 / 4);

  struct Token {
    std::uint32_t offset;
    std::uint32_t length;
    Rank rank;
  };
  std::vector<Token> tokens;
  std::size_t line_no = 0;
  std::size_t pos = 0;
  while (pos < file_text.size()) {
    ++line_no;
    std::size_t end = file_text.find('\n', pos);
    if (end == std::string_view::npos) end = file_text.size();
    const std::string_view line = file_text.substr(pos, end - pos);
    // A final line feed leaves pos at the end of the text, so it adds no empty line; a blank line
    // elsewhere is refused for its missing rank.
    pos = end + 1;
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) return std::unexpected(fmt::format("line {}: missing rank", line_no));
    const std::size_t offset = table.arena_.size();
    if (!decode_base64(line.substr(0, space), table.arena_)) {
      return std::unexpected(fmt::format("line {}: invalid base64 token", line_no));
    }
    Rank rank = 0;
    if (!parse_rank(line.substr(space + 1), rank)) {
      return std::unexpected(fmt::format("line {}: invalid rank", line_no));
    }
    const std::size_t length = table.arena_.size() - offset;
    if (length == 0 || length > kMaxTokenLength) {
      return std::unexpected(fmt::format("line {}: token length {} out of range", line_no, length));
    }
    // The slot packs the offset into the upper 24 bits of a 32-bit word, above the length byte.
    if (offset >= (std::size_t{1} << 24)) return std::unexpected(std::string("vocabulary too large"));
    tokens.push_back(Token{static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(length), rank});
    table.max_token_length_ = std::max(table.max_token_length_, length);
  }
  if (tokens.empty()) return std::unexpected(std::string("empty vocabulary"));

  // At least half the slots stay empty, which ends every probe run, here and in find. 100 tokens
  // get 256 slots and a mask of 255.
  const std::size_t slots = std::bit_ceil(tokens.size() * kSlotsPerToken);
  if (!table.slots_.assign(slots, Slot{})) {
    return std::unexpected(std::string(kOutOfMemory));
  }
  table.mask_ = slots - 1;
  std::vector<bool> rank_seen;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    // Doubling keeps growth cheap for rising ranks, while rank + 1 covers a jump past the doubled
    // size.
    if (t.rank >= rank_seen.size()) rank_seen.resize(std::max<std::size_t>(t.rank + 1, rank_seen.size() * 2), false);
    if (rank_seen[t.rank]) return std::unexpected(fmt::format("rank {} appears twice", t.rank));
    rank_seen[t.rank] = true;
    table.rank_limit_ = std::max(table.rank_limit_, t.rank + 1);
    const char* bytes = table.arena_.data() + t.offset;
    // find already works on the partly filled table, because max_token_length_, mask_ and the
    // arena are complete by now. Each line gave exactly one token, so i + 1 is its line number.
    if (table.find(bytes, t.length) != kNoRank) {
      return std::unexpected(fmt::format("line {}: token appears twice", i + 1));
    }
    if (t.length == 1) {
      table.byte_rank_[static_cast<unsigned char>(bytes[0])] = t.rank;
    } else if (t.length == 2) {
      table.pair_rank_[(static_cast<std::size_t>(static_cast<unsigned char>(bytes[0])) << 8) |
                       static_cast<unsigned char>(bytes[1])] = t.rank;
    } else {
      // find hashes tokens of up to 8 bytes with hash_short, so both functions must agree or
      // stored tokens would not be found.
      const std::uint64_t h = hash(bytes, t.length);
      // The filter takes the hash's top bits and the slot index its low bits. Bit 200 is bit 8 of
      // word 3.
      const std::uint64_t bit = h >> (64 - kFilterBits);
      table.filter_[bit >> 6] |= std::uint64_t{1} << (bit & 63);
      std::size_t s = h & table.mask_;
      while (table.slots_[s].rank != kNoRank) s = (s + 1) & table.mask_;
      table.slots_[s] = Slot{load_prefix(bytes, t.length), t.rank, (t.offset << 8) | t.length};
    }
  }
  for (int b = 0; b < 256; ++b) {
    if (table.byte_rank_[b] == kNoRank) {
      return std::unexpected(fmt::format("single-byte token 0x{:02x} is missing", b));
    }
  }
  table.size_ = tokens.size();
  if (!table.find_whole_characters()) return std::unexpected(std::string(kOutOfMemory));
  return table;
}

}  // namespace pellrun::client::bpe
