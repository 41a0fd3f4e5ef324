/*
 * Fixes the bytes a segment is made of and the indexes built beside it. SegmentBuilder appends
 * entries to a string that must already hold the header, because offsets count from the start of
 * the file. finish() comes before the indexes and zone maps are read. The results are then
 * compared with hand-built bytes, parsed back, or damaged to see them refused.
 */
#include "filekv/segment/segment_format.h"

#include <gtest/gtest.h>

#include "filekv/checksum.h"

namespace pellrun::filekv {
namespace {

// The header takes 8 bytes. Each entry takes 4 + 1 for the key, 4 + 1 for the value and 4 for the
// checksum, 14 in all, so the second starts at 22 and the file ends at 36.
TEST(SegmentFormat, TwoOneByteEntriesMakeA36ByteFile) {
  SegmentBuilder b(3, 4096);
  std::string file = segment_header();
  b.add(file, "a", "1", 1);
  b.add(file, "b", "2", 0);
  b.finish();
  std::string expected("GSCT\x01\x00\x00\x00", 8);
  auto entry = [](char k, char v) {
    std::string e("\x01\x00\x00\x00", 4);
    e.push_back(k);
    e += std::string("\x01\x00\x00\x00", 4);
    e.push_back(v);
    // The checksum covers the key bytes followed by the value bytes, not the two lengths, and is
    // stored low byte first like them.
    const std::uint32_t crc = crc32c(std::string{k, v});
    for (int i = 0; i < 4; ++i) e.push_back(static_cast<char>(crc >> (8 * i)));
    return e;
  };
  expected += entry('a', '1') + entry('b', '2');
  EXPECT_EQ(file, expected);
  EXPECT_EQ(file.size(), 36u);
  EXPECT_EQ(b.file_size(), 36u);
  EXPECT_EQ(segment_index_json(b.index()),
            R"({"entries":[{"key":"a","offset":8,"seq_num":1},{"key":"b","offset":22,"seq_num":0}],"segment_id":3})");
  auto parsed = parse_segment_file(file);
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(parsed->at(1).offset, 22u);
  EXPECT_EQ(b.index().offset_of("a"), 8u);
  EXPECT_EQ(b.index().offset_of("b"), 22u);
  // Misses before the first key, between the two keys and after the last, where a search over
  // sorted entries could go wrong at its ends.
  for (const char* absent : {"", "0", "ab", "c"}) EXPECT_FALSE(b.index().offset_of(absent).has_value()) << absent;
  EXPECT_EQ(b.dense().entries.at("b").offset, 22u);
}

TEST(SegmentFormat, IndexJsonEscapesKeys) {
  SegmentIndex idx;
  idx.segment_id = 0;
  // The key holds a backslash followed by the letter n and also a real newline. The first becomes
  // \\n and the second \n, so the two stay distinct.
  idx.entries.push_back({"q\"b\\n\n\x01", 8, 0});
  EXPECT_EQ(segment_index_json(idx), R"({"entries":[{"key":"q\"b\\n\n\u0001","offset":8,"seq_num":0}],"segment_id":0})");
}

TEST(SegmentFormat, ZoneMapBlocksFollowTheDenseInterval) {
  struct Case {
    std::uint64_t interval;
    std::vector<std::uint32_t> counts;
  };
  // All five entries together take 75 bytes, yet an interval of 250 puts only two in a block, so
  // the interval is no byte limit on a block. An interval of 0 still gives one entry per block.
  for (const Case& c : {Case{250, {2, 2, 1}}, Case{199, {1, 1, 1, 1, 1}}, Case{0, {1, 1, 1, 1, 1}},
                        Case{4096, {5}}}) {
    SegmentBuilder b(0, c.interval);
    std::string file = segment_header();
    for (char k : std::string("abcde")) b.add(file, std::string(1, k), "vv", 0);
    b.finish();
    std::vector<std::uint32_t> counts;
    for (const auto& z : b.zone_maps()) counts.push_back(z.block_entries);
    EXPECT_EQ(counts, c.counts) << c.interval;
    if (c.interval == 250) {
      const auto& z = b.zone_maps();
      EXPECT_EQ(z[0].min_key, "a");
      EXPECT_EQ(z[0].max_key, "b");
      EXPECT_EQ(z[1].block_number, 2u);
      // An entry here is 4 + 1 + 4 + 2 + 4 = 15 bytes, so the second block starts after the header
      // and two entries, at 38.
      EXPECT_EQ(z[1].start_offset, 8u + 2 * 15);
      EXPECT_EQ(z[1].byte_length, 30u);
      EXPECT_EQ(z[2].min_key, "e");
    }
  }
}

TEST(SegmentFormat, DenseIndexOfOneTwoByteKeyIs62Bytes) {
  SegmentBuilder b(0, 4);
  std::string file = segment_header();
  b.add(file, "ab", "value", 9);
  b.finish();
  const std::string bytes = encode_dense_index(b.dense());
  EXPECT_EQ(bytes.size(), 62u);
  auto decoded = decode_dense_index(bytes);
  ASSERT_TRUE(decoded.has_value());
  const DenseEntry& e = decoded->entries.at("ab");
  EXPECT_EQ(e.offset, 8u);
  EXPECT_EQ(e.key_len, 2u);
  EXPECT_EQ(e.value_len, 5u);
  EXPECT_EQ(e.checksum, crc32c("abvalue"));
  EXPECT_EQ(e.seq_num, 9u);
  EXPECT_EQ(e.block, 2u);  // offset 8 / interval 4
  EXPECT_EQ(decoded->dense_interval, 4u);
}

TEST(SegmentFormat, ParseRejectsCorruptFiles) {
  SegmentBuilder b(0, 100);
  std::string file = segment_header();
  b.add(file, "k", "value", 0);
  std::string flipped = file;
  // Byte 14 is the second byte of the value length: 8 of header, 4 of key length and 1 of key put
  // that length at 13. The flip turns 5 into 8197, far past the end of the 26-byte file.
  flipped[14] ^= 0x20;
  EXPECT_FALSE(parse_segment_file(flipped).has_value());
  EXPECT_FALSE(parse_segment_file(file.substr(0, file.size() - 1)).has_value());
  EXPECT_FALSE(parse_segment_file("GSCX\x01\x00\x00\x00").has_value());
  // A header with no entries is a valid, empty segment, not a corrupt one.
  EXPECT_TRUE(parse_segment_file(segment_header())->empty());
}

}  // namespace
}  // namespace pellrun::filekv
