// Tool identities: the texts by which tool observations name the tool they
// came from. Two forms are accepted, after trimming Unicode white space:
//   embedded tool  "embedded-tool-sha256:<64 lower-case hex>:ctx:<64 lower-case hex>"
//                  (exactly 154 bytes)
//   MCP tool       "mcp:" then 1 to 192 bytes, each an ASCII letter, a digit,
//                  '-', '.', '/', ':' or '_'
#pragma once

#include <cstddef>
#include <string_view>

namespace pellrun::core {

// Longest accepted identity, in bytes after trimming.
inline constexpr std::size_t kMaxToolIdentityBytes = 512;
// Longest name after "mcp:", in bytes.
inline constexpr std::size_t kMaxMcpToolNameBytes = 192;

// True when the trimmed text has one of the two forms above. A text that
// starts with the embedded prefix is judged by the embedded form alone. Pure;
// never fails.
bool is_valid_tool_identity(std::string_view text) noexcept;

}  // namespace pellrun::core
