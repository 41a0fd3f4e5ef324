/*
 * Decides whether a text is an acceptable tool identity. The text is trimmed, held to the overall
 * length limit and scanned for white space and control characters; then its prefix selects the
 * embedded-tool form or the MCP form, with no fallback from the first to the second.
 */
#include "core/tool_identity.h"

#include "core/hex_hash.h"
#include "core/text.h"

namespace pellrun::core {
namespace {

constexpr std::string_view kEmbeddedPrefix = "embedded-tool-sha256:";
constexpr std::string_view kContextSeparator = ":ctx:";
constexpr std::string_view kMcpPrefix = "mcp:";

bool is_control(char32_t c) { return c <= 0x1F || (c >= 0x7F && c <= 0x9F); }

// True when the text holds a white-space or control character. Decodes
// UTF-8 for the C1 controls (U+0080..U+009F, two bytes C2 80..C2 9F).
bool has_white_space_or_control(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // The byte < 0x80 test matters because UTF-8 continuation bytes overlap the C1 range: in C3 80
    // (U+00C0) the 80 would otherwise count as a control.
    if (byte < 0x80 && is_control(byte)) return true;
    if (byte == 0xC2 && i + 1 < text.size()) {
      const auto next = static_cast<unsigned char>(text[i + 1]);
      if (next >= 0x80 && next <= 0x9F) return true;
    }
    if (white_space_prefix_length(text.substr(i)) > 0) return true;
  }
  return false;
}

bool is_mcp_name_byte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '/' || c == ':' || c == '_';
}

}  // namespace

bool is_valid_tool_identity(std::string_view text) noexcept {
  const std::string_view identity = trim_white_space(text);
  if (identity.empty() || identity.size() > kMaxToolIdentityBytes) return false;
  if (has_white_space_or_control(identity)) return false;

  if (identity.size() > 20 && identity.starts_with(kEmbeddedPrefix)) {
    const std::string_view rest = identity.substr(kEmbeddedPrefix.size());
    // A hash cannot contain ':', so the first separator is the only one that can fit. Both sides
    // must be exactly 64 digits, giving 21 + 64 + 5 + 64 = 154 bytes.
    const std::size_t separator = rest.find(kContextSeparator);
    if (separator == std::string_view::npos) return false;
    return is_lower_hex_hash64(rest.substr(0, separator)) &&
           is_lower_hex_hash64(rest.substr(separator + kContextSeparator.size()));
  }

  // 4 + 192 = 196 bytes, tighter than the general limit; a bare "mcp:" is refused for its empty
  // name.
  const std::size_t max_mcp_bytes = kMcpPrefix.size() + kMaxMcpToolNameBytes;
  if (identity.size() <= kMcpPrefix.size() || identity.size() > max_mcp_bytes) return false;
  if (!identity.starts_with(kMcpPrefix)) return false;
  for (char c : identity.substr(kMcpPrefix.size())) {
    if (!is_mcp_name_byte(c)) return false;
  }
  return true;
}

}  // namespace pellrun::core
