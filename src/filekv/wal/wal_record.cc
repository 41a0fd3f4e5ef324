/*
 * Encodes log records into frames and reads them back. A frame is a little-endian u32 body length,
 * then the body, whose last 4 bytes are a CRC-32C of the body bytes before them; the length itself
 * is not covered. The encoders append to a caller's string and narrow lengths without checking, so
 * the check functions belong before them. scan_wal walks a log frame by frame, testing length and
 * checksum before decode_body parses the fields, and stops at the first frame that fails.
 * unwrap_log_payload then opens the value written by encode_logged_put_frame.
 */
#include "filekv/wal/wal_record.h"

#include <algorithm>
#include <cassert>

#include <fmt/format.h>

#include "filekv/bytes.h"
#include "filekv/checksum.h"

namespace pellrun::filekv {

namespace {
// Fixed bytes of a put/delete body: sequence 8, kind 1, three u16 lengths,
// u32 value length, u32 checksum.
constexpr std::uint64_t kPutFixed = 8 + 1 + 2 + 2 + 2 + 4 + 4;
// Fixed bytes of a batch body: sequence 8, kind 1, reserved 6, u32 payload
// length, u32 checksum.
constexpr std::uint64_t kBatchFixed = 8 + 1 + 6 + 4 + 4;

// Stores the CRC-32C of the body (after the frame's 4-byte length, up to
// `crc_at`) at `crc_at`, the frame's last 4 bytes.
void store_body_checksum(char* frame, char* crc_at) {
  store_le(crc_at, crc32c(std::string_view(frame + 4, static_cast<std::size_t>(crc_at - frame - 4))));
}

// Completes a frame whose fields were appended one by one. The checksum is computed before it is
// appended, so it does not cover itself; the length is taken afterwards, so it does count those 4
// bytes.
void finish_frame(std::string& out, std::size_t frame_start) {
  const std::size_t body_start = frame_start + 4;
  std::uint32_t crc = crc32c(std::string_view(out).substr(body_start));
  put_u32(out, crc);
  std::uint32_t body_len = static_cast<std::uint32_t>(out.size() - body_start);
  // Low byte first, as scan_wal reads it: a body of 300 bytes is stored as 2C 01 00 00.
  for (int i = 0; i < 4; ++i) out[frame_start + i] = static_cast<char>(body_len >> (8 * i));
}
}  // namespace

// Counts the checksum but not the frame's 4-byte length. A key of 3, texts of 16 and 0 and a value
// of 5 give 23 + 24 = 47, so the frame takes 51 bytes.
std::uint64_t wal_put_body_size(std::size_t key, std::size_t first, std::size_t second,
                                std::uint64_t value) {
  return kPutFixed + key + first + second + value;
}

std::uint64_t wal_batch_body_size(std::span<const WalBatchItem> items) {
  // The extra 2 bytes are the u16 item count that opens the payload, so an empty batch has a body
  // of 25 bytes.
  std::uint64_t size = kBatchFixed + 2;
  for (const auto& item : items) size += wal_batch_item_size(item.key.size(), item.value.size());
  return size;
}

void encode_put_frame(std::string& out, std::uint64_t sequence, std::string_view key,
                      std::string_view first_text, std::string_view second_text, std::string_view value) {
  const std::size_t start = out.size();
  // Reserves the whole frame at once, so the appends below do not reallocate.
  out.reserve(start + 4 + wal_put_body_size(key.size(), first_text.size(), second_text.size(), value.size()));
  put_u32(out, 0);  // body length, filled in by finish_frame
  put_u64(out, sequence);
  put_u8(out, static_cast<std::uint8_t>(WalKind::Put));
  put_u16(out, static_cast<std::uint16_t>(key.size()));
  out.append(key);
  put_u16(out, static_cast<std::uint16_t>(first_text.size()));
  out.append(first_text);
  put_u16(out, static_cast<std::uint16_t>(second_text.size()));
  out.append(second_text);
  put_u32(out, static_cast<std::uint32_t>(value.size()));
  out.append(value);
  finish_frame(out, start);
}

// Writes the same layout as encode_put_frame, with the digest text as first text and
// kSegmentClassText as second. The value field holds the value's length and digest, 8 bytes each,
// and then the value, which is the form unwrap_log_payload expects.
void encode_logged_put_frame(std::string& out, std::uint64_t sequence, std::string_view key,
                             std::string_view value, std::uint64_t digest) {
  const std::size_t start = out.size();
  const std::uint64_t body =
      wal_put_body_size(key.size(), 16, kSegmentClassText.size(), value.size() + kLogPayloadPrefix);
  // A position in the whole string: resize_and_overwrite keeps the bytes before `start`, so frames
  // already in `out` survive.
  const std::size_t end = start + 4 + body;
  // Laid out in one step: no per-field capacity checks. The callback's size
  // argument is not used: g++ 12's library passes the grown capacity there.
  out.resize_and_overwrite(end, [&](char* buf, std::size_t) {
    // The body size is known beforehand, so the length goes in directly and needs no later
    // patching.
    char* p = store_le(buf + start, static_cast<std::uint32_t>(body));
    p = store_le(p, sequence);
    p = store_le(p, static_cast<std::uint8_t>(WalKind::Put));
    p = store_le(p, static_cast<std::uint16_t>(key.size()));
    p = store_bytes(p, key);
    p = store_le(p, std::uint16_t{16});
    p = store_digest_text(p, digest);
    p = store_le(p, static_cast<std::uint16_t>(kSegmentClassText.size()));
    p = store_bytes(p, kSegmentClassText);
    p = store_le(p, static_cast<std::uint32_t>(value.size() + kLogPayloadPrefix));
    p = store_le(p, static_cast<std::uint64_t>(value.size()));
    p = store_le(p, digest);
    p = store_bytes(p, value);
    // The fields must end exactly 4 bytes short of the computed end, leaving room for the
    // checksum. A field added here without a matching change to the size function trips this in
    // debug builds.
    assert(p + 4 == buf + end);
    store_body_checksum(buf + start, p);
    return end;
  });
}

void encode_batch_frame(std::string& out, std::uint64_t sequence, std::span<const WalBatchItem> items) {
  const std::size_t start = out.size();
  const std::uint64_t body = wal_batch_body_size(items);
  const std::size_t end = start + 4 + body;
  out.resize_and_overwrite(end, [&](char* buf, std::size_t) {  // size argument unused, as above
    char* p = store_le(buf + start, static_cast<std::uint32_t>(body));
    p = store_le(p, sequence);
    p = store_le(p, static_cast<std::uint8_t>(WalKind::Batch));
    p = store_le(p, std::uint32_t{0});  // reserved
    p = store_le(p, std::uint16_t{0});  // reserved
    // What remains after the fixed bytes is the item count and the items; an empty batch stores 2.
    p = store_le(p, static_cast<std::uint32_t>(body - kBatchFixed));
    p = store_le(p, static_cast<std::uint16_t>(items.size()));
    for (const auto& item : items) {
      p = store_le(p, static_cast<std::uint16_t>(item.key.size()));
      p = store_bytes(p, item.key);
      p = store_le(p, static_cast<std::uint32_t>(item.value.size()));
      p = store_bytes(p, item.value);
      p = store_le(p, std::uint16_t{16});
      // The value is hashed here only when the caller did not supply its digest.
      p = store_digest_text(p, item.digest ? *item.digest : xxh3_64(item.value));
    }
    assert(p + 4 == buf + end);
    store_body_checksum(buf + start, p);
    return end;
  });
}

// Returns the reason for refusal, or nullopt when the record may be encoded. A size equal to its
// limit passes.
std::optional<std::string> check_put_record(std::string_view key, std::uint64_t value_bytes) {
  if (key.size() > kMaxWalTextBytes) {
    return fmt::format("key too long: {} bytes (limit {})", key.size(), kMaxWalTextBytes);
  }
  if (value_bytes > kMaxValueBytes) {
    return fmt::format("value too large: {} bytes (limit {})", value_bytes, kMaxValueBytes);
  }
  return std::nullopt;
}

std::optional<std::string> check_batch_record(std::span<const WalBatchItem> items) {
  if (items.size() > kMaxWalBatchItems) {
    return fmt::format("batch too large: {} items (limit {})", items.size(), kMaxWalBatchItems);
  }
  for (const auto& item : items) {
    if (auto why = check_put_record(item.key, item.value.size())) return why;
  }
  // Items that each pass can still add up to too much, so the whole body is checked as well.
  if (wal_batch_body_size(items) > kMaxWalBodyBytes) {
    return fmt::format("batch too large: {} bytes (limit {})", wal_batch_body_size(items), kMaxWalBodyBytes);
  }
  return std::nullopt;
}

namespace {

// Parses a body whose checksum has already matched. It must hold at least 4 bytes, which scan_wal
// ensures. With `keep` false every field is still walked and validated, but no text, value or item
// is copied out.
std::expected<WalRecord, std::string> decode_body(std::string_view body, bool keep) {
  // The checksum is cut off, so that the final remaining() test sees only record fields.
  ByteReader r(body.substr(0, body.size() - 4));
  WalRecord rec;
  auto seq = r.le<std::uint64_t>();
  auto kind = r.le<std::uint8_t>();
  if (!seq || !kind) return std::unexpected("short record");
  rec.sequence = *seq;
  auto text16 = [&](std::string& into) -> bool {
    auto len = r.le<std::uint16_t>();
    if (!len) return false;
    auto bytes = r.bytes(*len);
    if (!bytes) return false;
    if (keep) into.assign(*bytes);
    return true;
  };
  if (*kind == 0 || *kind == 1) {
    rec.kind = static_cast<WalKind>(*kind);
    if (!text16(rec.key) || !text16(rec.first_text) || !text16(rec.second_text)) {
      return std::unexpected("truncated text field");
    }
    auto vlen = r.le<std::uint32_t>();
    if (!vlen) return std::unexpected("truncated value length");
    auto value = r.bytes(*vlen);
    if (!value) return std::unexpected("truncated value");
    if (keep) rec.value.assign(*value);
  } else if (*kind == 2) {
    rec.kind = WalKind::Batch;
    // The encoder writes these 6 bytes as zero; any other content makes the record invalid.
    auto r1 = r.le<std::uint32_t>();
    auto r2 = r.le<std::uint16_t>();
    if (!r1 || !r2 || *r1 != 0 || *r2 != 0) return std::unexpected("bad reserved bytes");
    auto plen = r.le<std::uint32_t>();
    if (!plen) return std::unexpected("truncated batch length");
    auto payload = r.bytes(*plen);
    if (!payload) return std::unexpected("truncated batch payload");
    ByteReader p(*payload);
    auto count = p.le<std::uint16_t>();
    if (!count) return std::unexpected("truncated batch count");
    for (std::uint16_t i = 0; i < *count; ++i) {
      WalRecord::Item item;
      auto klen = p.le<std::uint16_t>();
      // Each read happens only if the one before it succeeded, so a shortfall at any point leaves
      // `digest` empty and the single test below catches it.
      auto key = klen ? p.bytes(*klen) : std::nullopt;
      auto vlen = key ? p.le<std::uint32_t>() : std::nullopt;
      auto value = vlen ? p.bytes(*vlen) : std::nullopt;
      auto dlen = value ? p.le<std::uint16_t>() : std::nullopt;
      auto digest = dlen ? p.bytes(*dlen) : std::nullopt;
      if (!digest) return std::unexpected("truncated batch item");
      if (keep) {
        item.key.assign(*key);
        item.value.assign(*value);
        item.digest.assign(*digest);
        rec.items.push_back(std::move(item));
      }
    }
    // The item count and the payload length must agree; leftover bytes mean that one of them is
    // wrong.
    if (p.remaining() != 0) return std::unexpected("bytes after the batch items");
  } else {
    return std::unexpected(fmt::format("unknown record kind {}", *kind));
  }
  if (r.remaining() != 0) return std::unexpected("bytes after the record fields");
  return rec;
}

}  // namespace

// Accepts the longest run of good frames from the start and does not search for another frame
// after a bad one. With a good frame of 60 bytes in a log of 100 and an incomplete one after it,
// valid_bytes is 60, torn_tail is true and stop_frame_end is 100.
WalScan scan_wal(std::string_view log, bool keep_records) {
  WalScan scan;
  std::size_t pos = 0;
  while (pos < log.size()) {
    // Assumes the stopping frame reaches the end of the log until its length proves otherwise.
    scan.stop_frame_end = log.size();
    if (log.size() - pos < 4) {
      scan.tail_reason = "incomplete frame length";
      break;
    }
    ByteReader len_reader(log.substr(pos, 4));
    const std::uint32_t body_len = *len_reader.le<std::uint32_t>();
    // Sequence, kind and checksum take 13 bytes; a shorter body would make the `body_len - 4`
    // arithmetic below and the one in decode_body unsound.
    if (body_len < 8 + 1 + 4) {
      scan.tail_reason = fmt::format("frame at {} too short ({} bytes)", pos, body_len);
      // Capped at the log's end: with 40 bytes and pos 30, a length of 5 gives 39, while 12 would
      // give 46 and becomes 40.
      scan.stop_frame_end = std::min<std::uint64_t>(log.size(), pos + 4 + body_len);
      break;
    }
    // Subtracting cannot wrap, because at least 4 bytes are known to remain after pos.
    if (log.size() - pos - 4 < body_len) {
      scan.tail_reason = fmt::format("frame at {} incomplete", pos);
      break;
    }
    std::string_view body = log.substr(pos + 4, body_len);
    // Set before the checksum and field tests, so a frame failing either one reports its own end.
    scan.stop_frame_end = pos + 4 + body_len;
    ByteReader crc_reader(body.substr(body_len - 4));
    if (*crc_reader.le<std::uint32_t>() != crc32c(body.substr(0, body_len - 4))) {
      scan.tail_reason = fmt::format("frame at {} fails its checksum", pos);
      break;
    }
    auto rec = decode_body(body, keep_records);
    if (!rec) {
      scan.tail_reason = fmt::format("frame at {}: {}", pos, rec.error());
      break;
    }
    ++scan.record_count;
    // The sequence of the last good frame in log order; the scan does not check that sequences
    // rise.
    scan.last_sequence = rec->sequence;
    if (keep_records) scan.records.push_back(std::move(*rec));
    // Advances only past a frame that passed every test, so valid_bytes leaves out the one that
    // stopped the scan.
    pos += 4 + body_len;
  }
  scan.valid_bytes = pos;
  scan.torn_tail = pos < log.size();
  return scan;
}

// The result is a view into `payload`, which must outlive it. An empty value is accepted when its
// prefix says 0 and the digest matches.
std::expected<std::string_view, std::string> unwrap_log_payload(std::string_view payload) {
  ByteReader r(payload);
  auto len = r.le<std::uint64_t>();
  auto digest = r.le<std::uint64_t>();
  if (!len || !digest) return std::unexpected("payload shorter than its prefix");
  // Compared before hashing, so a payload cut short or extended is reported as a length mismatch
  // and not as a bad digest.
  if (*len != r.remaining()) return std::unexpected("payload length does not match its prefix");
  std::string_view value = payload.substr(kLogPayloadPrefix);
  if (xxh3_64(value) != *digest) return std::unexpected("payload digest does not match");
  return value;
}

}  // namespace pellrun::filekv
