/*
 * Encodes and decodes the segment file, its JSON index and its binary dense index, and builds all
 * of their records in one pass over sorted entries. The builder's add appends an entry's bytes to
 * the caller's buffer while noting its offset, checksum and zone block; once the last entry is in,
 * finish closes the open block and fills the dense map. Offsets are counted from the end of the
 * header, which the builder does not write, so the caller puts segment_header() first. The two
 * parsers report bad input as error text.
 */
#include "filekv/segment/segment_format.h"

#include <algorithm>
#include <iterator>

#include <fmt/format.h>

#include "filekv/bytes.h"
#include "filekv/checksum.h"
#include "json/writer.h"

namespace pellrun::filekv {

std::string segment_header() {
  std::string out(kSegmentMagic);
  put_u32(out, kSegmentVersion);
  return out;
}

std::uint32_t append_segment_entry(std::string& out, std::string_view key, std::string_view stored_value) {
  // Extending the key's CRC with the value gives the CRC of both joined, without building the
  // joined string. The length fields are not covered.
  const std::uint32_t checksum = crc32c_extend(crc32c(key), stored_value);
  put_u32(out, static_cast<std::uint32_t>(key.size()));
  out.append(key);
  put_u32(out, static_cast<std::uint32_t>(stored_value.size()));
  out.append(stored_value);
  put_u32(out, checksum);
  return checksum;
}

std::string segment_index_json(const SegmentIndex& index) {
  std::string out;
  // Only an estimate to save regrowth; long keys make the string grow past it.
  out.reserve(32 + index.entries.size() * 48);
  json::TextWriter w(out);
  w.begin_object();
  w.key("entries");
  w.begin_array();
  for (const auto& e : index.entries) {
    w.begin_object();
    w.key("key");
    w.string(e.key);
    w.key("offset");
    w.u64(e.offset);
    w.key("seq_num");
    w.u64(e.seq_num);
    w.end_object();
  }
  w.end_array();
  w.key("segment_id");
  w.u64(index.segment_id);
  w.end_object();
  return out;
}

std::string encode_dense_index(const DenseIndex& index) {
  // The 16 bytes are the count and the interval, and the 44 per entry are 8 + 8 + 4 + 4 + 4 + 8 +
  // 8. One entry with key "ab" gives 16 + 44 + 2 = 62 bytes. A change to the fields written below
  // must change these numbers too.
  std::size_t size = 16;
  for (const auto& [key, _] : index.entries) size += 44 + key.size();
  std::string out;
  out.reserve(size);
  put_u64(out, index.entries.size());
  for (const auto& [key, e] : index.entries) {
    put_u64(out, key.size());
    out.append(key);
    put_u64(out, e.offset);
    put_u32(out, e.key_len);
    put_u32(out, e.value_len);
    put_u32(out, e.checksum);
    put_u64(out, e.seq_num);
    put_u64(out, e.block);
  }
  put_u64(out, index.dense_interval);
  return out;
}

std::expected<DenseIndex, std::string> decode_dense_index(std::string_view bytes) {
  ByteReader r(bytes);
  DenseIndex index;
  auto count = r.le<std::uint64_t>();
  if (!count) return std::unexpected("missing entry count");
  // The count is not used to reserve memory: one larger than the data ends at the first entry that
  // runs out of bytes.
  for (std::uint64_t i = 0; i < *count; ++i) {
    auto klen = r.le<std::uint64_t>();
    // Checking the length against what remains is what allows the unchecked dereference on the
    // next line.
    if (!klen || *klen > r.remaining()) return std::unexpected(fmt::format("entry {} truncated", i));
    const std::string_view key = *r.bytes(*klen);
    DenseEntry e;
    auto off = r.le<std::uint64_t>();
    auto kl = r.le<std::uint32_t>();
    auto vl = r.le<std::uint32_t>();
    auto cs = r.le<std::uint32_t>();
    auto sq = r.le<std::uint64_t>();
    auto bl = r.le<std::uint64_t>();
    // Testing the last field covers the five before it: if one of them ran out, fewer than 8 bytes
    // were left, and this one needs 8.
    if (!bl) return std::unexpected(fmt::format("entry {} truncated", i));
    e = DenseEntry{*off, *kl, *vl, *cs, *sq, *bl};
    index.entries.try_emplace(key, e);
  }
  auto interval = r.le<std::uint64_t>();
  if (!interval) return std::unexpected("missing dense interval");
  if (r.remaining() != 0) return std::unexpected("bytes after the dense interval");
  index.dense_interval = *interval;
  return index;
}

std::expected<std::vector<SegmentFileEntry>, std::string> parse_segment_file(std::string_view bytes) {
  if (bytes.size() < kSegmentHeaderBytes || bytes.substr(0, 4) != kSegmentMagic) {
    return std::unexpected("missing segment header");
  }
  ByteReader r(bytes.substr(4));
  // The size check above leaves at least 4 bytes after the magic, so this read cannot come up
  // empty.
  if (*r.le<std::uint32_t>() != kSegmentVersion) return std::unexpected("unknown segment version");
  std::vector<SegmentFileEntry> entries;
  while (r.remaining() > 0) {
    SegmentFileEntry e;
    // The reader starts after the 4-byte magic, so its position is 4 behind the file offset. At
    // the first entry the position is 4, giving 8 + 4 - 4 = 8; after a 17-byte entry it is 21,
    // giving 25.
    e.offset = kSegmentHeaderBytes + r.position() - 4;
    // Each read runs only if the one before it succeeded, so a present checksum proves that key
    // and value are present too.
    auto klen = r.le<std::uint32_t>();
    auto key = klen ? r.bytes(*klen) : std::nullopt;
    auto vlen = key ? r.le<std::uint32_t>() : std::nullopt;
    auto value = vlen ? r.bytes(*vlen) : std::nullopt;
    auto crc = value ? r.le<std::uint32_t>() : std::nullopt;
    if (!crc) return std::unexpected(fmt::format("entry at {} truncated", e.offset));
    if (*crc != crc32c_extend(crc32c(*key), *value)) {
      return std::unexpected(fmt::format("entry at {} fails its checksum", e.offset));
    }
    e.key.assign(*key);
    e.stored_value.assign(*value);
    e.checksum = *crc;
    entries.push_back(std::move(e));
  }
  return entries;
}

SegmentBuilder::SegmentBuilder(std::uint64_t segment_id, std::uint64_t dense_interval)
    : block_size_(zone_block_size(dense_interval)) {
  index_.segment_id = segment_id;
  dense_.dense_interval = dense_interval;
}

void SegmentBuilder::reserve(std::size_t entries) {
  index_.entries.reserve(entries);
  dense_list_.reserve(entries);
}

// Keys must arrive in ascending order, since offset_of searches the entries by halves. The
// position comes from offset_ and not from out.size(), so the caller may write out and empty the
// buffer between calls.
void SegmentBuilder::add(std::string& out, std::string_view key, std::string_view stored_value,
                         std::uint64_t seq_num) {
  const std::uint32_t checksum = append_segment_entry(out, key, stored_value);
  index_.entries.push_back(SegmentIndexEntry{std::string(key), offset_, seq_num});
  const std::uint64_t interval = dense_.dense_interval;
  // With an interval of 4096, an entry at offset 5000 falls in block 1; an interval of 0 would
  // divide by zero and is recorded as block 0.
  dense_list_.push_back(DenseEntry{offset_, static_cast<std::uint32_t>(key.size()),
                                   static_cast<std::uint32_t>(stored_value.size()), checksum, seq_num,
                                   interval == 0 ? 0 : offset_ / interval});
  // Assigned in place: the strings keep their capacity from block to block.
  if (!block_has_keys_ || key < block_min_) block_min_.assign(key);
  if (!block_has_keys_ || key > block_max_) block_max_.assign(key);
  block_has_keys_ = true;
  // Advanced only after the records above have taken the entry's start. A 2-byte key with a 3-byte
  // value at offset 8 moves it to 8 + 2 + 3 + 12 = 25.
  offset_ += key.size() + stored_value.size() + kSegmentEntryOverhead;
  ++block_count_;
  // An interval of 1000 closes a block after 10 entries, one below 200 after every entry. Numbers
  // start at 1 because the size is read before the push.
  if (block_count_ >= block_size_) {
    zones_.push_back(ZoneMapBlock{block_min_, block_max_, zones_.size() + 1, block_start_,
                                  static_cast<std::uint32_t>(offset_ - block_start_), block_count_});
    // The flag, not an empty string, marks a block without keys, so an empty key can still be a
    // real minimum.
    block_has_keys_ = false;
    block_start_ = offset_;
    block_count_ = 0;
  }
}

void SegmentBuilder::finish() {
  finish_zones();
  build_dense();
}

std::optional<std::uint64_t> SegmentIndex::offset_of(std::string_view key) const {
  auto it = std::lower_bound(entries.begin(), entries.end(), key,
                             [](const SegmentIndexEntry& e, std::string_view k) { return std::string_view(e.key) < k; });
  // lower_bound stops at the first key not less than the wanted one: looking for "b" among "a" and
  // "c" lands on "c", hence the equality test.
  if (it == entries.end() || it->key != key) return std::nullopt;
  return it->offset;
}

// Pairs the two lists by position, so the index entries must still be in place and in their
// original order when this runs.
void SegmentBuilder::build_dense() {
  dense_.entries.reserve(dense_list_.size());
  for (std::size_t i = 0; i < dense_list_.size(); ++i) {
    dense_.entries.insert_or_assign(index_.entries[i].key, dense_list_[i]);
  }
}

void SegmentBuilder::finish_zones() {
  // Covers a last block with fewer entries than block_size_. Clearing the count makes a second
  // call add nothing.
  if (block_count_ > 0) {
    zones_.push_back(ZoneMapBlock{block_min_, block_max_, zones_.size() + 1, block_start_,
                                  static_cast<std::uint32_t>(offset_ - block_start_), block_count_});
    block_has_keys_ = false;
    block_count_ = 0;
  }
}

}  // namespace pellrun::filekv
