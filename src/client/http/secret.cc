/*
 * Wipes string memory and joins two pieces into one secret.
 */
#include "client/http/secret.h"

#include <openssl/crypto.h>

namespace pellrun::client {

void wipe_string(std::string& s) noexcept {
  // A plain memset could be optimized away; the capacity also covers old bytes past the current
  // size.
  if (s.capacity() > 0) OPENSSL_cleanse(s.data(), s.capacity());
  s.clear();
}

SecretString SecretString::concat(std::string_view a, std::string_view b) {
  SecretString out;
  out.value_.reserve(a.size() + b.size());
  out.value_.append(a);
  out.value_.append(b);
  return out;
}

}  // namespace pellrun::client
