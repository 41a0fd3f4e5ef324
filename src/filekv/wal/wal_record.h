// The write-ahead log's binary record.
//
// The log is a sequence of frames with no file header: a u32 body length,
// then the body. A body holds the sequence (u64), the kind (u8: 0 put,
// 1 delete, 2 batch), the kind's fields and, last, the CRC-32C of every body
// byte before it. All integers are little-endian, nothing is padded.
//   put/delete: key (u16 length + bytes), first text (u16 + bytes), second
//               text (u16 + bytes), value (u32 length + bytes)
//   batch:      six zero bytes, payload (u32 length + bytes) where the payload
//               is a u16 item count and per item key (u16 + bytes), value
//               (u32 + bytes), digest text (u16 + bytes)
// A put written by the store carries as value its log payload: the value
// length (u64), the XXH3-64 digest of the value (u64), then the value.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pellrun::filekv {

enum class WalKind : std::uint8_t { Put = 0, Delete = 1, Batch = 2 };

// Length fields bound what one record can carry.
inline constexpr std::size_t kMaxWalTextBytes = 0xFFFF;     // u16 key and text lengths
inline constexpr std::size_t kMaxWalBatchItems = 0xFFFF;    // u16 item count
inline constexpr std::uint64_t kMaxWalBodyBytes = 0xFFFFFFFFull;  // u32 frame length
// The 16 bytes (length and digest) in front of a put's value.
inline constexpr std::size_t kLogPayloadPrefix = 16;
// Largest value a put accepts: its put frame (with a key of the largest
// size) and a batch frame holding it alone both fit the u32 frame length.
inline constexpr std::uint64_t kMaxValueBytes = kMaxWalBodyBytes - 2 * kMaxWalTextBytes - 256;
// The class text of every put written by this store.
inline constexpr std::string_view kSegmentClassText = "segment";

struct WalBatchItem {
  std::string_view key;
  std::string_view value;
  // The XXH3-64 digest of `value` when the caller has it already; computed
  // while encoding otherwise.
  std::optional<std::uint64_t> digest = std::nullopt;
};

// Body size of a put/delete record (without the 4-byte frame length).
std::uint64_t wal_put_body_size(std::size_t key, std::size_t first, std::size_t second,
                                std::uint64_t value);
// Body size of a batch record holding `items`.
std::uint64_t wal_batch_body_size(std::span<const WalBatchItem> items);
// Size one item adds to a batch body.
inline std::uint64_t wal_batch_item_size(std::size_t key, std::size_t value) {
  return 2 + key + 4 + value + 2 + 16;
}

// Appends one put frame. `value` is the record's value field as stored.
// Preconditions: key and texts fit u16, the body fits u32.
void encode_put_frame(std::string& out, std::uint64_t sequence, std::string_view key,
                      std::string_view first_text, std::string_view second_text,
                      std::string_view value);
// Appends one put frame whose value field is the log payload of `value`
// (length, XXH3-64 digest, bytes) and whose first text is the digest text.
void encode_logged_put_frame(std::string& out, std::uint64_t sequence, std::string_view key,
                             std::string_view value, std::uint64_t digest);
// Appends one batch frame; missing digests are computed here. Preconditions: at most
// kMaxWalBatchItems items, keys fit u16, the body fits u32.
void encode_batch_frame(std::string& out, std::uint64_t sequence, std::span<const WalBatchItem> items);

// Why a record cannot be encoded, or nothing when it can.
std::optional<std::string> check_put_record(std::string_view key, std::uint64_t value_bytes);
std::optional<std::string> check_batch_record(std::span<const WalBatchItem> items);

// One decoded record.
struct WalRecord {
  std::uint64_t sequence = 0;
  WalKind kind = WalKind::Put;
  std::string key;
  std::string first_text;
  std::string second_text;
  std::string value;  // put/delete value field as stored
  struct Item {
    std::string key;
    std::string value;
    std::string digest;
  };
  std::vector<Item> items;  // batch only
};

// The frames of a log, read up to the first frame that is incomplete or does
// not check: everything from `valid_bytes` on is a torn or corrupt tail.
struct WalScan {
  std::vector<WalRecord> records;  // empty unless asked to keep them
  std::size_t record_count = 0;
  std::optional<std::uint64_t> last_sequence;
  std::uint64_t valid_bytes = 0;
  bool torn_tail = false;
  std::string tail_reason;  // why reading stopped early (empty when it did not)
  // Where the frame that stopped the reading ends: the log's size when that
  // frame is cut short by the end of the log (or nothing stopped it).
  std::uint64_t stop_frame_end = 0;
};
WalScan scan_wal(std::string_view log, bool keep_records = true);

// The value of a put written by the store, checked against its prefix:
// the length must match and the digest must be that of the bytes.
std::expected<std::string_view, std::string> unwrap_log_payload(std::string_view payload);

}  // namespace pellrun::filekv
