#include "core/sha256.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <memory>

#include "core/libcrypto_use.h"

namespace pellrun::core {

namespace {

// The algorithm is fetched from the provider once: the one-shot SHA256()
// fetches it on every call, which costs more than hashing a short text.
// Null when no provider offers it; then the one-shot call is used.
const EVP_MD* fetched_sha256() noexcept {
  static EVP_MD* const md = EVP_MD_fetch(nullptr, "SHA256", nullptr);
  return md;
}

struct DigestContextFree {
  void operator()(EVP_MD_CTX* ctx) const noexcept {
    const LibcryptoUse use;
    EVP_MD_CTX_free(ctx);
  }
};

// One context per thread, reset by every digest; freed when the thread ends.
EVP_MD_CTX* thread_digest_context() noexcept {
  thread_local const std::unique_ptr<EVP_MD_CTX, DigestContextFree> ctx(EVP_MD_CTX_new());
  return ctx.get();
}

void sha256_digest(std::string_view bytes, unsigned char (&digest)[SHA256_DIGEST_LENGTH]) noexcept {
  const LibcryptoUse use;
  const EVP_MD* md = fetched_sha256();
  EVP_MD_CTX* ctx = md != nullptr ? thread_digest_context() : nullptr;
  unsigned int length = 0;
  if (ctx != nullptr && EVP_DigestInit_ex2(ctx, md, nullptr) == 1 &&
      EVP_DigestUpdate(ctx, bytes.data(), bytes.size()) == 1 && EVP_DigestFinal_ex(ctx, digest, &length) == 1 &&
      length == SHA256_DIGEST_LENGTH) {
    return;
  }
  // One pass over the caller's bytes; OpenSSL buffers only the last block.
  SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
}

}  // namespace

void append_sha256_hex(std::string_view bytes, std::string& out) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  sha256_digest(bytes, digest);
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
