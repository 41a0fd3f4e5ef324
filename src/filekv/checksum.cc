/*
 * Computes checksums and value digests and writes digests as fixed-width hexadecimal text; the
 * text functions all go through store_digest_text, so their digits agree.
 */
#include "filekv/checksum.h"

#include <isa-l/crc.h>
#include <xxhash.h>

namespace pellrun::filekv {

// ISA-L's crc32_iscsi neither pre- nor post-inverts: the standard CRC-32C
// starts from all ones and inverts the result.
std::uint32_t crc32c_extend(std::uint32_t crc, std::string_view data) {
  // The inner ~crc undoes the inversion that ended the previous call, so chained calls resume from
  // the raw remainder.
  return ~crc32_iscsi(reinterpret_cast<unsigned char*>(const_cast<char*>(data.data())),
                      static_cast<int>(data.size()), ~crc);
}

// Starting from 0 works because crc32c_extend inverts it to all ones.
std::uint32_t crc32c(std::string_view data) { return crc32c_extend(0, data); }

std::uint64_t xxh3_64(std::string_view data) { return XXH3_64bits(data.data(), data.size()); }

char* store_digest_text(char* out, std::uint64_t digest) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  // Fills from the right, lowest nibble first: 0x1F puts F at out[15], 1 at out[14] and zeros
  // before them. No terminator is written.
  for (int i = 15; i >= 0; --i) {
    out[i] = kHex[digest & 0xF];
    digest >>= 4;
  }
  return out + 16;
}

void append_digest_text(std::string& out, std::uint64_t digest) {
  char buf[16];
  store_digest_text(buf, digest);
  out.append(buf, sizeof buf);
}

std::string digest_text(std::uint64_t digest) {
  std::string out;
  append_digest_text(out, digest);
  return out;
}

}  // namespace pellrun::filekv
