/*
 * Hashes the bytes with SHA-256 and appends the hex digits to a fixed prefix.
 */
#include "context/content_hash.h"

#include "core/sha256.h"

namespace pellrun::context {

std::string content_hash(std::string_view bytes) {
  std::string out;
  out.reserve(kContentHashLength);
  out = "sha256:";
  core::append_sha256_hex(bytes, out);
  return out;
}

}  // namespace pellrun::context
