// Credential shapes: the well-known forms of keys and tokens that are
// recognised by their own look, with no marker such as "api_key=" in front
// of them. Redaction replaces every one it finds. Matching is
// case-sensitive, needs no lower-cased copy and allocates nothing.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace pellrun::core {

// The last two bytes of every credential prefix, and the bytes a prefix ends
// in. A credential is looked for only where a prefix can end, so a scan can
// pass over every other position.
inline constexpr std::array<std::string_view, 15> kCredentialPrefixTails = {
    "k-", "a-", "b-", "p-", "r-", "s-", "p_", "o_", "u_", "s_", "r_", "t_", "IA", "yJ", "IN",
};
inline constexpr std::string_view kCredentialPrefixEnds = "-_AJN";

// The range [begin, end) of a text that one credential covers.
struct CredentialRange {
  std::size_t begin = 0;
  std::size_t end = 0;

  friend bool operator==(const CredentialRange&, const CredentialRange&) = default;
};

// The credential whose prefix ends at text[pos], or nothing. The shapes:
//  - a provider key: "sk-" and 20 or more of [A-Za-z0-9_-];
//  - a GitHub token: "ghp_", "gho_", "ghu_", "ghs_" or "ghr_" and 36 or more
//    of [A-Za-z0-9]; "github_pat_" and 22 or more of [A-Za-z0-9_];
//  - an AWS access key id: "AKIA" or "ASIA" and exactly 16 of [A-Z0-9];
//  - a Slack token: "xoxa-", "xoxb-", "xoxp-", "xoxr-" or "xoxs-" and 10 or
//    more of [A-Za-z0-9-];
//  - a JSON web token: three non-empty runs of [A-Za-z0-9_-] joined by '.',
//    the first beginning "eyJ" and at least 10 bytes long;
//  - a PEM private key: "-----BEGIN ", a label of [A-Z0-9 ] ending in
//    "PRIVATE KEY" or "PRIVATE KEY BLOCK", and "-----", through the first
//    END line after it ("-----END ", its label and "-----"), or to the end
//    of the text when no "-----END " follows.
// A body takes every byte of its class that follows, so a key is never cut
// in two. The body of a provider key or a Slack token must hold a digit as
// well, so a hyphenated word is never taken for one. Except for the PEM block, the
// prefix must start a token: at the start of the text, at `fresh_start`
// (where a caller has just written a replacement), or after a byte outside
// [A-Za-z0-9_-]; an AWS key id must also end one (no such byte after it).
// So "task-...", "skeleton" and "sk-etch" are never matched.
std::optional<CredentialRange> credential_at_prefix_end(std::string_view text, std::size_t pos,
                                                        std::size_t fresh_start = 0) noexcept;

}  // namespace pellrun::core
