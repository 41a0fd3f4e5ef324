/*
 * Checks the byte layout of write-ahead log frames from both sides. Expected bytes are built by
 * hand with Bytes and frame_of and compared with what the encoders append; scan_wal then reads
 * frames back, and unwrap_log_payload opens the payload of a put. The encoders append to the
 * caller's buffer, so a test can chain frames into one log and damage it at a known offset. The
 * size limits are tested apart, without encoding anything.
 */
#include "filekv/wal/wal_record.h"

#include <gtest/gtest.h>
#include <xxhash.h>

#include "filekv/checksum.h"

namespace pellrun::filekv {
namespace {

// Independent little-endian builder for expected bytes.
struct Bytes {
  std::string s;
  Bytes& u8(std::uint8_t v) { return le(v, 1); }
  Bytes& u16(std::uint64_t v) { return le(v, 2); }
  Bytes& u32(std::uint64_t v) { return le(v, 4); }
  Bytes& u64(std::uint64_t v) { return le(v, 8); }
  Bytes& raw(std::string_view t) {
    s.append(t);
    return *this;
  }
  Bytes& le(std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
    return *this;
  }
};

// The length field counts the body together with its four CRC bytes but not itself, while the CRC
// covers the body alone. A reader finds the next frame by that length.
std::string frame_of(const std::string& body_without_crc) {
  Bytes body;
  body.raw(body_without_crc).u32(crc32c(body_without_crc));
  Bytes frame;
  frame.u32(body.s.size()).raw(body.s);
  return frame.s;
}

TEST(WalRecord, PutFrameIsByteExact) {
  const std::string value = "0123456789";
  const std::uint64_t digest = XXH3_64bits(value.data(), value.size());
  Bytes body;
  // The digest is logged twice, as 16 characters of text and in binary inside the payload. The
  // payload length is therefore the value's plus 16, here 26 for ten bytes.
  body.u64(7).u8(0).u16(2).raw("k1").u16(16).raw(digest_text(digest)).u16(7).raw("segment");
  body.u32(value.size() + 16).u64(value.size()).u64(digest).raw(value);

  std::string out;
  encode_logged_put_frame(out, 7, "k1", value, digest);
  EXPECT_EQ(out, frame_of(body.s));
  EXPECT_EQ(out.size(), 4 + 8 + 1 + 2 + 2 + 2 + 16 + 2 + 7 + 4 + 26 + 4);
}

// An empty value still gets its length and digest words, so unwrapping yields an empty value,
// which is different from a failed unwrap.
TEST(WalRecord, EmptyValueHasSixteenBytePayloadWithZeroLength) {
  std::string out;
  encode_logged_put_frame(out, 0, "k", "", xxh3_64(""));
  auto scan = scan_wal(out);
  ASSERT_EQ(scan.records.size(), 1u);
  const auto& rec = scan.records[0];
  EXPECT_EQ(rec.value.size(), 16u);
  EXPECT_EQ(rec.value.substr(0, 8), std::string(8, '\0'));
  EXPECT_EQ(rec.first_text, digest_text(xxh3_64("")));
  EXPECT_EQ(rec.second_text, "segment");
  ASSERT_TRUE(unwrap_log_payload(rec.value).has_value());
  EXPECT_EQ(*unwrap_log_payload(rec.value), "");
}

TEST(WalRecord, BatchFrameIsByteExact) {
  const std::vector<WalBatchItem> items = {{"a", "1"}, {"bb", "22"}, {"ccc", ""}};
  Bytes payload;
  payload.u16(3);
  for (const auto& it : items) {
    payload.u16(it.key.size()).raw(it.key).u32(it.value.size()).raw(it.value);
    payload.u16(16).raw(digest_text(XXH3_64bits(it.value.data(), it.value.size())));
  }
  Bytes body;
  body.u64(42).u8(2).u32(0).u16(0).u32(payload.s.size()).raw(payload.s);

  std::string out;
  encode_batch_frame(out, 42, items);
  EXPECT_EQ(out, frame_of(body.s));
  // The body size includes the CRC but not the length field. Here the payload is 2 + 26 + 28 + 27
  // = 83 bytes, the body 19 + 83 + 4 = 106 and the frame 110.
  EXPECT_EQ(wal_batch_body_size(items) + 4, out.size());

  // A digest the caller already has is written as given, not computed again.
  std::vector<WalBatchItem> with_digests = items;
  for (auto& it : with_digests) it.digest = XXH3_64bits(it.value.data(), it.value.size());
  std::string again;
  encode_batch_frame(again, 42, with_digests);
  EXPECT_EQ(again, out);
  // A digest that does not belong to the value shows that the encoder copies it. The scan returns
  // it as upper-case text and does not compare it with the value.
  with_digests[0].digest = 0xABCDEF0123456789ull;
  again.clear();
  encode_batch_frame(again, 42, with_digests);
  EXPECT_EQ(scan_wal(again).records.at(0).items.at(0).digest, "ABCDEF0123456789");

  auto scan = scan_wal(out);
  ASSERT_EQ(scan.records.size(), 1u);
  EXPECT_EQ(scan.records[0].kind, WalKind::Batch);
  EXPECT_EQ(scan.records[0].sequence, 42u);
  ASSERT_EQ(scan.records[0].items.size(), 3u);
  EXPECT_EQ(scan.records[0].items[1].key, "bb");
  EXPECT_EQ(scan.records[0].items[1].value, "22");
}

// Frames are appended to what the buffer holds, whether it has room for them
// or must grow: the result is the frames one after the other.
TEST(WalRecord, FramesAppendBehindEarlierBytesAsWhenEncodedAlone) {
  const std::string big(5000, 'v');
  const std::vector<WalBatchItem> items = {{"a", "1"}, {"key", big}};
  std::string put_alone, batch_alone, big_alone;
  encode_logged_put_frame(put_alone, 1, "k", "value", xxh3_64("value"));
  encode_batch_frame(batch_alone, 2, items);
  encode_logged_put_frame(big_alone, 3, "k", big, xxh3_64(big));
  // The finished log is 13 + 72 + 5082 + 5067 = 10234 bytes, so a reserve of 65536 never has to
  // grow, while a reserve of 0 must grow on the way.
  for (std::size_t reserved : {std::size_t{0}, std::size_t{1} << 16}) {
    std::string log = "earlier bytes";
    log.reserve(reserved);
    encode_logged_put_frame(log, 1, "k", "value", xxh3_64("value"));
    encode_batch_frame(log, 2, items);
    encode_logged_put_frame(log, 3, "k", big, xxh3_64(big));
    EXPECT_EQ(log, "earlier bytes" + put_alone + batch_alone + big_alone) << "reserved " << reserved;
  }
}

TEST(WalRecord, ScanStopsAtTornOrCorruptTail) {
  std::string log;
  encode_logged_put_frame(log, 1, "a", "x", xxh3_64("x"));
  const std::size_t first = log.size();
  encode_logged_put_frame(log, 2, "b", "y", xxh3_64("y"));

  struct Case {
    const char* name;
    std::string bytes;
  };
  std::string flipped = log;
  // Each frame here is 68 bytes, and offset 20 of a frame lies in its digest text. The length
  // field stays intact, so it is the CRC that must catch the flip.
  flipped[first + 20] ^= 0x01;
  const std::vector<Case> cases = {
      {"cut inside the second frame", log.substr(0, log.size() - 3)},
      {"cut inside the length field", log.substr(0, first + 2)},
      {"bit flip in the second frame", flipped},
      {"zero length frame", log.substr(0, first) + std::string(4, '\0')},
  };
  for (const auto& c : cases) {
    auto scan = scan_wal(c.bytes);
    EXPECT_TRUE(scan.torn_tail) << c.name;
    EXPECT_EQ(scan.valid_bytes, first) << c.name;
    ASSERT_EQ(scan.records.size(), 1u) << c.name;
    EXPECT_EQ(scan.records[0].sequence, 1u) << c.name;
  }
  auto whole = scan_wal(log);
  EXPECT_FALSE(whole.torn_tail);
  EXPECT_EQ(whole.last_sequence, 2u);
}

TEST(WalRecord, LimitsRefuseWhatTheLengthFieldsCannotHold) {
  EXPECT_FALSE(check_put_record(std::string(65535, 'k'), 0).has_value());
  EXPECT_EQ(*check_put_record(std::string(65536, 'k'), 0), "key too long: 65536 bytes (limit 65535)");
  // The check takes the value's size, not its bytes, so the limit can be tested without allocating
  // such a value.
  EXPECT_TRUE(check_put_record("k", kMaxValueBytes + 1).has_value());
  EXPECT_FALSE(check_put_record("k", kMaxValueBytes).has_value());

  std::vector<WalBatchItem> many(65536, WalBatchItem{"", ""});
  EXPECT_EQ(*check_batch_record(many), "batch too large: 65536 items (limit 65535)");
  many.pop_back();
  EXPECT_FALSE(check_batch_record(many).has_value());
}

TEST(WalRecord, PayloadUnwrapChecksLengthAndDigest) {
  std::string frame;
  encode_logged_put_frame(frame, 0, "k", "hello", xxh3_64("hello"));
  std::string payload = scan_wal(frame).records.at(0).value;
  EXPECT_EQ(*unwrap_log_payload(payload), "hello");
  // The length word still says 5 and five bytes still follow it, so the digest is what refuses
  // "hellX".
  payload.back() = 'X';
  EXPECT_FALSE(unwrap_log_payload(payload).has_value());
}

}  // namespace
}  // namespace pellrun::filekv
