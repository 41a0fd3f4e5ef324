#include "core/credential_shapes.h"

#include <array>
#include <cstdint>

#include "core/last_byte_groups.h"

namespace pellrun::core {

namespace {

// What follows a prefix, one rule per kind of credential.
enum class Body : std::uint8_t { ProviderKey, GithubToken, GithubPat, AwsKeyId, SlackToken, WebToken, PemBlock };

struct Shape {
  std::string_view prefix;
  Body body;
};

constexpr std::array<Shape, 16> kShapes = {{
    {"sk-", Body::ProviderKey},
    {"ghp_", Body::GithubToken},
    {"gho_", Body::GithubToken},
    {"ghu_", Body::GithubToken},
    {"ghs_", Body::GithubToken},
    {"ghr_", Body::GithubToken},
    {"github_pat_", Body::GithubPat},
    {"AKIA", Body::AwsKeyId},
    {"ASIA", Body::AwsKeyId},
    {"xoxa-", Body::SlackToken},
    {"xoxb-", Body::SlackToken},
    {"xoxp-", Body::SlackToken},
    {"xoxr-", Body::SlackToken},
    {"xoxs-", Body::SlackToken},
    {"eyJ", Body::WebToken},
    {"-----BEGIN", Body::PemBlock},  // the blank after it is checked with the label
}};

// Shortest bodies, as secret scanners take them: shorter runs are ordinary
// words and identifiers far more often than keys.
constexpr std::size_t kMinProviderKeyBody = 20;
constexpr std::size_t kMinGithubTokenBody = 36;  // classic tokens carry exactly 36
constexpr std::size_t kMinGithubPatBody = 22;
constexpr std::size_t kAwsKeyIdBody = 16;  // key ids are 20 characters in all
constexpr std::size_t kMinSlackTokenBody = 10;
constexpr std::size_t kMinWebTokenHeader = 10;  // "eyJ" and the start of {"alg":...}

constexpr std::string_view kPemLabelEnds[] = {"PRIVATE KEY", "PRIVATE KEY BLOCK"};
constexpr std::string_view kPemDashes = "-----";
constexpr std::string_view kPemEnd = "-----END ";

bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }
bool is_upper_alnum(char c) noexcept { return (c >= 'A' && c <= 'Z') || is_digit(c); }
bool is_alnum(char c) noexcept { return is_upper_alnum(c) || (c >= 'a' && c <= 'z'); }
bool is_alnum_or_underscore(char c) noexcept { return is_alnum(c) || c == '_'; }
bool is_alnum_or_hyphen(char c) noexcept { return is_alnum(c) || c == '-'; }
// The base64url alphabet; a credential starts and ends outside a run of it.
bool is_token_byte(char c) noexcept { return is_alnum(c) || c == '_' || c == '-'; }
bool is_pem_label_byte(char c) noexcept { return is_upper_alnum(c) || c == ' '; }

// The end of the run of bytes in the class that starts at `from`.
template <class InClass>
std::size_t run_end(std::string_view text, std::size_t from, InClass in_class) noexcept {
  while (from < text.size() && in_class(text[from])) ++from;
  return from;
}

bool holds_digit(std::string_view text) noexcept {
  for (char c : text) {
    if (is_digit(c)) return true;
  }
  return false;
}

// A body of at least `min` bytes of the class, which must hold a digit when
// the class holds '-'; its end, or nothing.
template <class InClass>
std::optional<std::size_t> run_body(std::string_view text, std::size_t from, std::size_t min, InClass in_class,
                                    bool needs_digit) noexcept {
  const std::size_t end = run_end(text, from, in_class);
  if (end - from < min) return std::nullopt;
  if (needs_digit && !holds_digit(text.substr(from, end - from))) return std::nullopt;
  return end;
}

std::optional<std::size_t> web_token_end(std::string_view text, std::size_t begin) noexcept {
  const std::size_t header = run_end(text, begin, is_token_byte);
  if (header - begin < kMinWebTokenHeader || header == text.size() || text[header] != '.') return std::nullopt;
  const std::size_t payload = run_end(text, header + 1, is_token_byte);
  if (payload == header + 1 || payload == text.size() || text[payload] != '.') return std::nullopt;
  const std::size_t signature = run_end(text, payload + 1, is_token_byte);
  if (signature == payload + 1) return std::nullopt;
  return signature;
}

// `after` is just past "-----BEGIN".
std::optional<std::size_t> pem_block_end(std::string_view text, std::size_t after) noexcept {
  if (after == text.size() || text[after] != ' ') return std::nullopt;
  const std::size_t label_end = run_end(text, after + 1, is_pem_label_byte);
  const std::string_view label = text.substr(after + 1, label_end - after - 1);
  bool private_key = false;
  for (std::string_view ending : kPemLabelEnds) private_key = private_key || label.ends_with(ending);
  if (!private_key || !text.substr(label_end).starts_with(kPemDashes)) return std::nullopt;
  const std::size_t end_line = text.find(kPemEnd, label_end + kPemDashes.size());
  if (end_line == std::string_view::npos) return text.size();
  const std::size_t end_label = run_end(text, end_line + kPemEnd.size(), is_pem_label_byte);
  return text.substr(end_label).starts_with(kPemDashes) ? end_label + kPemDashes.size() : end_label;
}

std::optional<std::size_t> body_end(std::string_view text, std::size_t begin, const Shape& shape) noexcept {
  const std::size_t after = begin + shape.prefix.size();
  switch (shape.body) {
    case Body::ProviderKey: return run_body(text, after, kMinProviderKeyBody, is_token_byte, true);
    case Body::GithubToken: return run_body(text, after, kMinGithubTokenBody, is_alnum, false);
    case Body::GithubPat: return run_body(text, after, kMinGithubPatBody, is_alnum_or_underscore, false);
    case Body::SlackToken: return run_body(text, after, kMinSlackTokenBody, is_alnum_or_hyphen, true);
    case Body::AwsKeyId: {
      const std::size_t end = run_end(text, after, is_upper_alnum);
      if (end - after != kAwsKeyIdBody || (end < text.size() && is_token_byte(text[end]))) return std::nullopt;
      return end;
    }
    case Body::WebToken: return web_token_end(text, begin);
    case Body::PemBlock: return pem_block_end(text, after);
  }
  return std::nullopt;  // unreachable: every body is handled above
}

// The shapes grouped by the byte their prefix ends in: a position is
// compared only with the prefixes that can end there.
constexpr auto kShapesByLastByte = group_by_last_byte(kShapes, [](const Shape& shape) { return shape.prefix; });

// kCredentialPrefixEnds names exactly the bytes some prefix ends in, and
// kCredentialPrefixTails exactly the pairs of bytes.
consteval bool prefix_ends_are_listed() {
  for (int byte = 0; byte < 256; ++byte) {
    const bool listed = kCredentialPrefixEnds.find(static_cast<char>(byte)) != std::string_view::npos;
    if (listed != kShapesByLastByte.any_ends_in(static_cast<unsigned char>(byte))) return false;
  }
  return true;
}
static_assert(prefix_ends_are_listed());

consteval bool prefix_tails_are_listed() {
  for (const Shape& shape : kShapes) {
    bool listed = false;
    for (std::string_view tail : kCredentialPrefixTails) listed = listed || shape.prefix.ends_with(tail);
    if (!listed) return false;
  }
  for (std::string_view tail : kCredentialPrefixTails) {
    bool used = false;
    for (const Shape& shape : kShapes) used = used || shape.prefix.ends_with(tail);
    if (!used) return false;
  }
  return true;
}
static_assert(prefix_tails_are_listed());

// Whether `prefix` ends at text[pos], compared from its end: most
// candidates differ in the byte before the anchor, so a miss costs a compare
// or two and no call.
bool prefix_ends_at(std::string_view text, std::size_t pos, std::string_view prefix) noexcept {
  if (pos + 1 < prefix.size()) return false;
  for (std::size_t i = 1; i < prefix.size(); ++i) {
    if (text[pos - i] != prefix[prefix.size() - 1 - i]) return false;
  }
  return true;
}

}  // namespace

std::optional<CredentialRange> credential_at_prefix_end(std::string_view text, std::size_t pos,
                                                        std::size_t fresh_start) noexcept {
  const auto byte = static_cast<unsigned char>(text[pos]);
  for (std::size_t i = kShapesByLastByte.begin[byte]; i < kShapesByLastByte.end[byte]; ++i) {
    const Shape& shape = kShapesByLastByte.items[i];
    if (!prefix_ends_at(text, pos, shape.prefix)) continue;
    const std::size_t begin = pos + 1 - shape.prefix.size();
    const bool token_start = begin == 0 || begin == fresh_start || !is_token_byte(text[begin - 1]);
    if (shape.body != Body::PemBlock && !token_start) continue;
    if (const std::optional<std::size_t> end = body_end(text, begin, shape)) return CredentialRange{begin, *end};
  }
  return std::nullopt;
}

}  // namespace pellrun::core
