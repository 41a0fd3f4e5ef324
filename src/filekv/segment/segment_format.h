// Segment files and the records a flush builds for them.
//
// "segment_{id}.log": the magic "GSCT", the u32 version 1, then entries in
// ascending key order, each: u32 key length, key, u32 stored value length,
// stored value, u32 CRC-32C of key bytes followed by stored value bytes. An
// entry's offset is the position of its key length; the first is at 8. No
// footer.
//
// "segment_{id}.idx": compact JSON {"entries":[{"key":..,"offset":..,
// "seq_num":..},...],"segment_id":..}, entries in file order.
//
// "segment_{id}.dense_idx": u64 entry count; per entry u64 key length, key,
// u64 offset, u32 key_len, u32 value_len, u32 checksum, u64 seq_num,
// u64 block; then u64 dense_interval. Little-endian throughout.
#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "filekv/flat_string_map.h"

namespace pellrun::filekv {

inline constexpr std::string_view kSegmentMagic = "GSCT";
inline constexpr std::uint32_t kSegmentVersion = 1;
inline constexpr std::uint64_t kSegmentHeaderBytes = 8;
// Bytes an entry takes besides its key and stored value.
inline constexpr std::uint64_t kSegmentEntryOverhead = 12;
// The flush writes segment files through a buffer of this size.
inline constexpr std::size_t kSegmentWriteBuffer = 256 * 1024;

// The 8-byte header.
std::string segment_header();
// Appends one entry; returns its checksum.
std::uint32_t append_segment_entry(std::string& out, std::string_view key, std::string_view stored_value);

struct ZoneMapBlock {
  std::string min_key;
  std::string max_key;
  std::uint64_t block_number = 0;  // from 1, in file order
  std::uint64_t start_offset = 0;
  std::uint32_t byte_length = 0;
  std::uint32_t block_entries = 0;
};

// Entries per zone map block: max(dense_interval / 100, 1).
inline std::uint64_t zone_block_size(std::uint64_t dense_interval) {
  return dense_interval / 100 > 0 ? dense_interval / 100 : 1;
}

struct SegmentIndexEntry {
  std::string key;
  std::uint64_t offset = 0;
  std::uint64_t seq_num = 0;
};

struct SegmentIndex {
  std::uint64_t segment_id = 0;
  std::vector<SegmentIndexEntry> entries;  // file order, which is key order
  std::shared_ptr<const std::vector<ZoneMapBlock>> zone_maps;

  // The map from key to offset: a binary search of `entries`, which a
  // segment holds in ascending key order.
  std::optional<std::uint64_t> offset_of(std::string_view key) const;
};

// The compact JSON text of the index file.
std::string segment_index_json(const SegmentIndex& index);

struct DenseEntry {
  std::uint64_t offset = 0;
  std::uint32_t key_len = 0;
  std::uint32_t value_len = 0;  // stored length
  std::uint32_t checksum = 0;
  std::uint64_t seq_num = 0;
  std::uint64_t block = 0;  // offset / dense_interval, 0 when the interval is 0
};

struct DenseIndex {
  FlatStringMap<DenseEntry> entries;
  std::uint64_t dense_interval = 0;
};

// The dense index file's bytes, encoded into one buffer of its exact size
// (16 + sum of 44 + key length).
std::string encode_dense_index(const DenseIndex& index);
std::expected<DenseIndex, std::string> decode_dense_index(std::string_view bytes);

// One entry read back from a segment file.
struct SegmentFileEntry {
  std::string key;
  std::string stored_value;
  std::uint64_t offset = 0;
  std::uint32_t checksum = 0;
};
// Parses a whole segment file, checking header, entry bounds and checksums.
std::expected<std::vector<SegmentFileEntry>, std::string> parse_segment_file(std::string_view bytes);

// Builds the entries, index, dense index and zone maps of one segment as
// entries are appended in key order.
class SegmentBuilder {
 public:
  SegmentBuilder(std::uint64_t segment_id, std::uint64_t dense_interval);

  // Sizes the indexes for `entries` entries.
  void reserve(std::size_t entries);
  // Appends the entry's bytes to `out` and records it for the indexes.
  void add(std::string& out, std::string_view key, std::string_view stored_value, std::uint64_t seq_num);
  // After the last entry: closes the open zone map block and builds the
  // dense index.
  void finish();
  // The steps of finish(), for callers that build the dense index on
  // another thread (it touches only the dense index).
  void finish_zones();
  void build_dense();

  std::uint64_t file_size() const { return offset_; }
  SegmentIndex& index() { return index_; }
  DenseIndex& dense() { return dense_; }
  std::vector<ZoneMapBlock>& zone_maps() { return zones_; }

 private:
  SegmentIndex index_;
  DenseIndex dense_;
  std::vector<DenseEntry> dense_list_;  // parallel to index_.entries
  std::vector<ZoneMapBlock> zones_;
  std::uint64_t block_size_;
  std::uint64_t offset_ = kSegmentHeaderBytes;
  // The open block.
  bool block_has_keys_ = false;
  std::string block_min_;
  std::string block_max_;
  std::uint64_t block_start_ = kSegmentHeaderBytes;
  std::uint32_t block_count_ = 0;
};

}  // namespace pellrun::filekv
