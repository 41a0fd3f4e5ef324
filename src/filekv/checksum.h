// Digests used by the store's binary formats: CRC-32C (Castagnoli) for frame
// and entry checksums, XXH3-64 (seed 0, default secret) for value digests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pellrun::filekv {

// CRC-32C of `data`; crc32c("123456789") == 0xE3069283.
std::uint32_t crc32c(std::string_view data);
// Continues a CRC-32C: crc32c_extend(crc32c(a), b) == crc32c(a + b).
std::uint32_t crc32c_extend(std::uint32_t crc, std::string_view data);

// XXH3-64 of `data` with seed 0 and the standard secret.
std::uint64_t xxh3_64(std::string_view data);

// Exactly 16 upper-case hexadecimal digits with leading zeros.
std::string digest_text(std::uint64_t digest);
// Appends the same 16 digits to `out`.
void append_digest_text(std::string& out, std::uint64_t digest);
// Stores the same 16 digits at `out` (room for 16 bytes); returns out + 16.
char* store_digest_text(char* out, std::uint64_t digest);

}  // namespace pellrun::filekv
