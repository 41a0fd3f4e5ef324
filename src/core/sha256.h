// SHA-256 digests as text: the 64 lower-case hexadecimal digits of the digest
// of exactly the given bytes. Pure; never fails; callable from any thread.
#pragma once

#include <string>
#include <string_view>

namespace pellrun::core {

// Appends the 64 digits to `out`.
void append_sha256_hex(std::string_view bytes, std::string& out);
std::string sha256_hex(std::string_view bytes);

}  // namespace pellrun::core
