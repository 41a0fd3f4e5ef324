// The byte-pair-encoding data built into the library: for each supported
// encoding its vocabulary file (one token per line, base64 of the bytes, a
// space, the rank), the file's expected SHA-256, its pre-split pattern and its
// special tokens. The bytes live in the read-only data of the binary for the
// life of the process; nothing here reads a file or allocates.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace pellrun::client::bpe {

enum class EncodingId : std::uint8_t { Cl100kBase, O200kBase };

struct SpecialToken {
  std::string_view text;
  std::uint32_t rank;
};

struct EncodingData {
  std::string_view name;            // "cl100k_base" or "o200k_base"
  std::string_view vocabulary;      // the whole .tiktoken file
  std::string_view vocabulary_sha256;  // lower-case hex digest it must have
  std::string_view pattern;         // pre-split regular expression (PCRE2 syntax)
  std::span<const SpecialToken> special_tokens;
};

// The built-in data of an encoding (views of data embedded in the library).
// Never fails.
EncodingData encoding_data(EncodingId id) noexcept;

// "cl100k_base" or "o200k_base".
std::string_view encoding_name(EncodingId id) noexcept;

}  // namespace pellrun::client::bpe
