#include "core/sha256.h"

#include <openssl/sha.h>

namespace pellrun::core {

void append_sha256_hex(std::string_view bytes, std::string& out) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  // One pass over the caller's bytes; OpenSSL buffers only the last block.
  SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
  static constexpr char kHex[] = "0123456789abcdef";
  const std::size_t at = out.size();
  out.resize(at + 2 * SHA256_DIGEST_LENGTH);
  for (std::size_t i = 0; i < SHA256_DIGEST_LENGTH; ++i) {
    out[at + 2 * i] = kHex[digest[i] >> 4];
    out[at + 2 * i + 1] = kHex[digest[i] & 0x0f];
  }
}

std::string sha256_hex(std::string_view bytes) {
  std::string out;
  append_sha256_hex(bytes, out);
  return out;
}

}  // namespace pellrun::core
