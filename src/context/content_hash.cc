#include "context/content_hash.h"

#include <openssl/sha.h>

namespace pellrun::context {

std::string content_hash(std::string_view bytes) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  // One pass over the caller's bytes; OpenSSL buffers only the last block.
  SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out(kContentHashLength, '\0');
  out.replace(0, 7, "sha256:");
  for (std::size_t i = 0; i < SHA256_DIGEST_LENGTH; ++i) {
    out[7 + 2 * i] = kHex[digest[i] >> 4];
    out[8 + 2 * i] = kHex[digest[i] & 0x0f];
  }
  return out;
}

}  // namespace pellrun::context
