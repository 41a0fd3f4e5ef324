// content_hash: the text by which the whole system names content by digest,
// "sha256:" followed by the 64 lower-case hexadecimal digits of the SHA-256
// of exactly the given bytes. Pure; never fails; callable from any thread.
#pragma once

#include <string>
#include <string_view>

namespace pellrun::context {

// Length of every content hash: 7 prefix characters and 64 digits.
inline constexpr std::size_t kContentHashLength = 71;

std::string content_hash(std::string_view bytes);

}  // namespace pellrun::context
