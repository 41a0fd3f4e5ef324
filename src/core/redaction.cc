#include "core/redaction.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/credential_shapes.h"
#include "core/last_byte_groups.h"
#include "core/text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pellrun::core {

namespace {

// kRedacted as the lower-cased working copy holds it.
constexpr std::string_view kRedactedLower = "[redacted]";
static_assert(kRedacted.size() == kRedactedLower.size());

// kCredentialPrefixEnds as a table: whether a credential prefix can end in
// the byte.
consteval std::array<bool, 256> credential_prefix_end_table() {
  std::array<bool, 256> table{};
  for (char c : kCredentialPrefixEnds) table[static_cast<unsigned char>(c)] = true;
  return table;
}
constexpr std::array<bool, 256> kEndsCredentialPrefix = credential_prefix_end_table();

// The schemes whose URLs lose their user-info.
constexpr std::string_view kHttpsScheme = "https://";
constexpr std::string_view kHttpScheme = "http://";

// The first credential marker forms a pass of its own, before the table.
constexpr std::string_view kBearerMarker = "bearer ";

// Applied one after another in this order; each one sees the result of the
// ones before it ("token=" comes before "access_token=" and therefore
// replaces the value inside "access_token=" first). Every marker has its
// colon form except "client_secret", whose colon form "secret:" catches.
constexpr std::array<std::string_view, 15> kCredentialMarkers = {
    "authorization=", "authorization:", "token=",  "token:",    "access_token=",
    "access_token:",  "api_key=",       "api_key:", "apikey=",  "apikey:",
    "secret=",        "secret:",        "password=", "password:", "client_secret=",
};

// Single backslashes in the fourth one: "c:\users\" is nine characters. The
// last four are the same paths as a JSON string writes them, inside a JSON
// text such as an error body: each backslash doubled ("c:\\users\\"), and a
// slash escaped as '\/' may be ("\/home\/", which JSON allows and some
// servers write).
constexpr std::array<std::string_view, 8> kPrivatePathMarkers = {
    "/home/", "/users/", "/tmp/", "c:\\users\\", "\\/home\\/", "\\/users\\/", "\\/tmp\\/", "c:\\\\users\\\\",
};

constexpr std::array<std::string_view, 18> kSensitiveNames = {
    "token",         "apikey",        "secret",        "api_key",          "password",
    "access_key",    "credential",    "raw_prompt",    "credentials",      "private_cot",
    "access_token",  "authorization", "refresh_token", "client_secret",    "system_prompt",
    "chain_of_thought", "hidden_reasoning", "private_reasoning",
};

constexpr std::array<std::string_view, 4> kSensitiveSuffixes = {"_token", "_secret", "_password", "_credential"};

// Whether a white-space character starts at `pos`. Every White_Space
// character is ASCII or begins with one of the lead bytes C2, E1, E2 or E3,
// so most bytes are settled without decoding.
bool starts_white_space(std::string_view text, std::size_t pos) noexcept {
  const auto byte = static_cast<unsigned char>(text[pos]);
  if (byte < 0x80) return byte == ' ' || (byte >= 0x09 && byte <= 0x0D);
  if (byte != 0xC2 && byte != 0xE1 && byte != 0xE2 && byte != 0xE3) return false;
  return white_space_prefix_length(text.substr(pos)) != 0;
}

// A value delimiter ends a credential value and a private path: white space
// or one of " # & ' ) , ; ] }. Colon, slash, period and '=' are not.
bool is_value_delimiter(std::string_view text, std::size_t pos) noexcept {
  switch (text[pos]) {
    case '"':
    case '#':
    case '&':
    case '\'':
    case ')':
    case ',':
    case ';':
    case ']':
    case '}':
      return true;
    default:
      return starts_white_space(text, pos);
  }
}

// An authority terminator ends the authority of a URL: white space or one of
// " # ' / ?. Every other character, '@' and ':' included, belongs to it.
bool is_authority_terminator(std::string_view text, std::size_t pos) noexcept {
  switch (text[pos]) {
    case '"':
    case '#':
    case '\'':
    case '/':
    case '?':
      return true;
    default:
      return starts_white_space(text, pos);
  }
}

template <class Pred>
std::size_t find_first(std::string_view text, std::size_t from, Pred pred) noexcept {
  for (std::size_t i = from; i < text.size(); ++i) {
    if (pred(text, i)) return i;
  }
  return text.size();
}

// The text being redacted and its ASCII-lower-cased copy, kept in step: both
// have the same length and every replacement is applied to both, so positions
// found in the copy hold in the text.
struct Working {
  std::string text;
  std::string lower;
};

// One pass over `in` that builds its result by appending to a fresh buffer:
// the bytes between replacements are copied once, so a pass is linear in the
// text however many ranges it replaces. Until the first replacement nothing is
// copied, and a pass that replaces nothing leaves the input as it is.
class PassWriter {
 public:
  explicit PassWriter(Working& in) noexcept : in_(in) {}
  PassWriter(const PassWriter&) = delete;
  PassWriter& operator=(const PassWriter&) = delete;

  // Replaces the input range [from, to) by kRedacted. Ranges must come in
  // ascending order without overlap; an empty range inserts kRedacted.
  void replace(std::size_t from, std::size_t to) {
    if (!changed_) {
      changed_ = true;
      out_.text.reserve(in_.text.size() + kRedacted.size());
      out_.lower.reserve(in_.text.size() + kRedacted.size());
    }
    out_.text.append(in_.text, copied_, from - copied_);
    out_.lower.append(in_.lower, copied_, from - copied_);
    out_.text.append(kRedacted);
    out_.lower.append(kRedactedLower);
    copied_ = to;
  }

  // Copies the rest and makes the result the new input.
  void finish() {
    if (!changed_) return;
    out_.text.append(in_.text, copied_);
    out_.lower.append(in_.lower, copied_);
    in_ = std::move(out_);
  }

 private:
  Working& in_;
  Working out_;
  std::size_t copied_ = 0;
  bool changed_ = false;
};

// Pass 1: every exact, case-sensitive occurrence of each non-empty secret, in
// list order, left to right and without overlap.
void redact_known_secrets(Working& w, std::span<const std::string_view> secrets) {
  for (std::string_view secret : secrets) {
    if (secret.empty()) continue;
    const std::string_view text = w.text;
    PassWriter pass(w);
    for (std::size_t pos = text.find(secret); pos != std::string_view::npos; pos = text.find(secret, pos)) {
      pass.replace(pos, pos + secret.size());
      pos += secret.size();
    }
    pass.finish();
  }
}

// Pass 2: every credential shape (see credential_at_prefix_end), left to
// right and without overlap. A credential that follows right after a
// replaced one starts a token all the same: the pass has written kRedacted
// before it, so a second run would find it at a token start.
void redact_credential_shapes(Working& w) {
  const std::string_view text = w.text;
  PassWriter pass(w);
  std::size_t resume = 0;
  for (std::size_t pos = 0; pos < text.size(); ++pos) {
    if (!kEndsCredentialPrefix[static_cast<unsigned char>(text[pos])]) continue;
    const std::optional<CredentialRange> found = credential_at_prefix_end(text, pos, resume);
    if (!found || found->begin < resume) continue;
    pass.replace(found->begin, found->end);
    resume = found->end;
    pos = found->end - 1;  // a body is never empty, so this moves on
  }
  pass.finish();
}

// Pass 3: the user-info of "https://" and "http://" URLs. "https://" is
// looked for first; only when none is left from the resume position on is
// "http://" looked for, so an "http://" URL before an "https://" one is
// passed over.
void redact_url_userinfo(Working& w) {
  const std::string_view text = w.text;
  const std::string_view lower = w.lower;
  PassWriter pass(w);
  bool https_left = true;
  std::size_t resume = 0;
  while (resume <= text.size()) {
    std::size_t start = std::string_view::npos;
    std::size_t authority = 0;
    if (https_left) {
      start = lower.find(kHttpsScheme, resume);
      // Everything past the resume position is still the pass's input, so an
      // "https://" that is not there now never appears later.
      if (start == std::string_view::npos) https_left = false;
      else authority = start + kHttpsScheme.size();
    }
    if (start == std::string_view::npos) {
      start = lower.find(kHttpScheme, resume);
      if (start == std::string_view::npos) break;
      authority = start + kHttpScheme.size();
    }
    const std::size_t end = find_first(text, authority, is_authority_terminator);
    const std::size_t at = text.substr(authority, end - authority).find('@');
    if (at != std::string_view::npos) {
      pass.replace(authority, authority + at);  // may be empty: inserts before '@'
      resume = authority + at + 1;
    } else if (end == text.size()) {
      break;
    } else {
      resume = end == authority ? end + 1 : end;
    }
  }
  pass.finish();
}

// Pass 4 for one marker: after each match (ASCII case-insensitive, also
// inside a longer word) blanks and tabs are skipped, and the value that
// follows, up to the next value delimiter, becomes kRedacted. A value that
// already begins with kRedacted is kept, and so is an empty one.
void redact_marker(Working& w, std::string_view marker) {
  const std::string_view text = w.text;
  const std::string_view lower = w.lower;
  PassWriter pass(w);
  std::size_t resume = 0;
  for (;;) {
    const std::size_t match = lower.find(marker, resume);
    if (match == std::string_view::npos) break;
    std::size_t value = match + marker.size();
    while (value < text.size() && (text[value] == ' ' || text[value] == '\t')) ++value;
    if (text.substr(value).starts_with(kRedacted)) {
      resume = value + kRedacted.size();
      continue;
    }
    const std::size_t end = find_first(text, value, is_value_delimiter);
    if (end != value) pass.replace(value, end);
    resume = end;
  }
  pass.finish();
}

// Pass 5 for one path marker: the marker and the rest of the path up to the
// next value delimiter become kRedacted.
void redact_private_path(Working& w, std::string_view marker) {
  const std::string_view text = w.text;
  const std::string_view lower = w.lower;
  PassWriter pass(w);
  std::size_t resume = 0;
  for (;;) {
    const std::size_t match = lower.find(marker, resume);
    if (match == std::string_view::npos) break;
    const std::size_t end = find_first(text, match + marker.size(), is_value_delimiter);
    pass.replace(match, end);
    resume = end;
  }
  pass.finish();
}

// Pass 4 for the given markers, one after another, each over the whole text.
template <std::size_t N>
void redact_marker_values(Working& w, const std::array<std::string_view, N>& markers) {
  for (std::string_view marker : markers) redact_marker(w, marker);
}

// Whether text[0, end) ends with `lower_suffix` (which holds no capital),
// ASCII case-insensitively, as the lower-cased working copy would show it.
bool ends_with_folded(std::string_view text, std::size_t end, std::string_view lower_suffix) noexcept {
  if (end < lower_suffix.size()) return false;
  const std::size_t start = end - lower_suffix.size();
  for (std::size_t i = lower_suffix.size(); i-- > 0;) {
    if (ascii_lower(text[start + i]) != lower_suffix[i]) return false;
  }
  return true;
}

bool is_sensitive_key(std::string_view name) {
  for (std::string_view sensitive : kSensitiveNames) {
    if (name.size() == sensitive.size() && ends_with_folded(name, name.size(), sensitive)) return true;
  }
  for (std::string_view suffix : kSensitiveSuffixes) {
    if (ends_with_folded(name, name.size(), suffix)) return true;
  }
  return false;
}

// The markers the quick scan finds by the byte they end in: the two
// schemes, the credential and the private path markers. "bearer " is found
// by its first byte instead (see bearer_starts_at).
constexpr std::size_t kMarkerCount = 2 + kCredentialMarkers.size() + kPrivatePathMarkers.size();

// Those markers, lower-cased as the working copy holds them.
consteval std::array<std::string_view, kMarkerCount> all_markers() {
  std::array<std::string_view, kMarkerCount> all{};
  std::size_t n = 0;
  all[n++] = kHttpsScheme;
  all[n++] = kHttpScheme;
  for (std::string_view m : kCredentialMarkers) all[n++] = m;
  for (std::string_view m : kPrivatePathMarkers) all[n++] = m;
  return all;
}
constexpr auto kAllMarkers = all_markers();

consteval bool is_lower_case(std::string_view marker) {
  for (char c : marker) {
    if (c >= 'A' && c <= 'Z') return false;
  }
  return true;
}

consteval bool markers_are_lower_case() {
  for (std::string_view m : kAllMarkers) {
    if (!is_lower_case(m)) return false;
  }
  return is_lower_case(kBearerMarker);
}
static_assert(markers_are_lower_case(), "markers are matched against the lower-cased text");

// The markers grouped by the byte they end in ('=', ':', '/' or '\'): a
// text position is compared only with the markers that can end there.
constexpr auto kMarkersByLastByte = group_by_last_byte(kAllMarkers, [](std::string_view m) { return m; });

// Whether one of kAllMarkers ends at text[pos], ASCII case-insensitively.
bool marker_ends_at(std::string_view text, std::size_t pos) noexcept {
  const auto byte = static_cast<unsigned char>(text[pos]);
  for (std::size_t i = kMarkersByLastByte.begin[byte]; i < kMarkersByLastByte.end[byte]; ++i) {
    if (ends_with_folded(text, pos + 1, kMarkersByLastByte.items[i])) return true;
  }
  return false;
}

// Whether "bearer " starts at text[pos], ASCII case-insensitively. The
// blank it ends in stands between most words of a text; its first byte, 'b'
// in either case, is far rarer, so the scan looks for that one.
bool bearer_starts_at(std::string_view text, std::size_t pos) noexcept {
  if (text.size() - pos < kBearerMarker.size()) return false;
  for (std::size_t i = 0; i < kBearerMarker.size(); ++i) {
    if (ascii_lower(text[pos + i]) != kBearerMarker[i]) return false;
  }
  return true;
}

// What the quick scan looks for at a byte.
enum class ScanAnchor : std::uint8_t { None, MarkerEnd, BearerStart, CredentialPrefixEnd };

consteval std::array<ScanAnchor, 256> scan_anchors() {
  std::array<ScanAnchor, 256> anchors{};
  for (int byte = 0; byte < 256; ++byte) {
    if (kMarkersByLastByte.any_ends_in(static_cast<unsigned char>(byte))) anchors[byte] = ScanAnchor::MarkerEnd;
  }
  anchors['b'] = ScanAnchor::BearerStart;
  anchors['B'] = ScanAnchor::BearerStart;
  for (char c : kCredentialPrefixEnds) anchors[static_cast<unsigned char>(c)] = ScanAnchor::CredentialPrefixEnd;
  return anchors;
}
constexpr std::array<ScanAnchor, 256> kScanAnchors = scan_anchors();

// The byte-parallel scan below compares against exactly these bytes: the
// four a marker ends in, the two "bearer " starts with and the five a
// credential prefix ends in, eleven bytes with one anchor each.
constexpr std::string_view kScannedBytes = "=:/\\bB-_AJN";

consteval bool every_scanned_byte_is_one_anchor() {
  std::size_t anchors = 0;
  for (int byte = 0; byte < 256; ++byte) {
    const bool scanned = kScannedBytes.find(static_cast<char>(byte)) != std::string_view::npos;
    if (scanned != (kScanAnchors[byte] != ScanAnchor::None)) return false;
    const bool marker_end = kMarkersByLastByte.any_ends_in(static_cast<unsigned char>(byte));
    const bool bearer_start = byte == 'b' || byte == 'B';
    anchors += static_cast<std::size_t>(marker_end) + static_cast<std::size_t>(bearer_start) +
               static_cast<std::size_t>(kEndsCredentialPrefix[byte]);
  }
  return anchors == kScannedBytes.size();
}
static_assert(every_scanned_byte_is_one_anchor());

// The filter the byte-parallel scan applies to credential prefixes, on the
// byte before a prefix's last byte and that byte: '-' and '_' after 'a',
// 'b', 'k' or one of 'o' to 'u'; 'A' and 'N' after 'I'; 'J' after 'y'. It
// must pass the tail of every prefix.
constexpr bool prefix_tail_passes(char before, char last) {
  switch (last) {
    case '-':
    case '_': return (before >= 'a' && before <= 'b') || (before >= 'o' && before <= 'u') || before == 'k';
    case 'A':
    case 'N': return before == 'I';
    case 'J': return before == 'y';
    default: return false;
  }
}

consteval bool every_prefix_tail_passes() {
  for (std::string_view tail : kCredentialPrefixTails) {
    if (!prefix_tail_passes(tail[0], tail[1])) return false;
  }
  return true;
}
static_assert(every_prefix_tail_passes());

// Whether a pass may change the text at `pos`: a marker ends there,
// "bearer " starts there or a credential's prefix ends there.
inline bool change_anchored_at(std::string_view text, std::size_t pos) noexcept {
  switch (kScanAnchors[static_cast<unsigned char>(text[pos])]) {
    case ScanAnchor::None: return false;
    case ScanAnchor::MarkerEnd: return marker_ends_at(text, pos);
    case ScanAnchor::BearerStart: return bearer_starts_at(text, pos);
    case ScanAnchor::CredentialPrefixEnd: return credential_at_prefix_end(text, pos).has_value();
  }
  return false;  // unreachable: every anchor is handled above
}

// The five passes in order over a copy of `text`.
std::string run_all_passes(std::string_view text, std::span<const std::string_view> extra_secrets) {
  Working w{std::string(text), ascii_lower(text)};
  redact_known_secrets(w, extra_secrets);
  redact_credential_shapes(w);
  redact_url_userinfo(w);
  redact_marker_values(w, std::array<std::string_view, 1>{kBearerMarker});
  redact_marker_values(w, kCredentialMarkers);
  for (std::string_view marker : kPrivatePathMarkers) redact_private_path(w, marker);
  return std::move(w.text);
}

}  // namespace

bool redaction_may_change(std::string_view text, std::span<const std::string_view> extra_secrets) noexcept {
  for (std::string_view secret : extra_secrets) {
    if (!secret.empty() && text.find(secret) != std::string_view::npos) return true;
  }
  // With no extra secret present pass 1 changes nothing; each later pass
  // changes the text only where one of its markers or credentials matches,
  // and a text no pass has changed holds only the ones it began with.
  // The first byte is looked at alone: the byte-parallel scan reads the
  // bytes before its chunk as the chunk loaded one byte earlier.
  if (text.empty()) return false;
  if (change_anchored_at(text, 0)) return true;
  std::size_t i = 1;
#if defined(__SSE2__)
  // Sixteen bytes at a time: only the positions holding one of the scanned
  // bytes are looked at further, a credential prefix's end only after a
  // byte that passes prefix_tail_passes.
  const auto equal_to = [](const __m128i chunk, char byte) { return _mm_cmpeq_epi8(chunk, _mm_set1_epi8(byte)); };
  // Bytes in [lo, hi]: moved so that lo lands on -128, then one signed compare.
  const auto within = [](const __m128i chunk, char lo, char hi) {
    const __m128i moved = _mm_add_epi8(chunk, _mm_set1_epi8(static_cast<char>(-128 - lo)));
    return _mm_cmplt_epi8(moved, _mm_set1_epi8(static_cast<char>(-128 + (hi - lo) + 1)));
  };
  for (; text.size() - i >= 16; i += 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
    const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i - 1));
    const __m128i marker_ends = _mm_or_si128(_mm_or_si128(equal_to(chunk, '='), equal_to(chunk, ':')),
                                             _mm_or_si128(equal_to(chunk, '/'), equal_to(chunk, '\\')));
    // Setting bit 5 folds 'B' onto 'b' and no other byte.
    const __m128i bearer_starts = equal_to(_mm_or_si128(chunk, _mm_set1_epi8(0x20)), 'b');
    const __m128i joined_after =
        _mm_or_si128(_mm_or_si128(within(before, 'a', 'b'), within(before, 'o', 'u')), equal_to(before, 'k'));
    const __m128i joined = _mm_and_si128(_mm_or_si128(equal_to(chunk, '-'), equal_to(chunk, '_')), joined_after);
    const __m128i capital = _mm_or_si128(
        _mm_and_si128(_mm_or_si128(equal_to(chunk, 'A'), equal_to(chunk, 'N')), equal_to(before, 'I')),
        _mm_and_si128(equal_to(chunk, 'J'), equal_to(before, 'y')));
    const __m128i hits = _mm_or_si128(_mm_or_si128(marker_ends, bearer_starts), _mm_or_si128(joined, capital));
    for (auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits)); mask != 0; mask &= mask - 1) {
      if (change_anchored_at(text, i + static_cast<std::size_t>(std::countr_zero(mask)))) return true;
    }
  }
#endif
  for (; i < text.size(); ++i) {
    if (change_anchored_at(text, i)) return true;
  }
  return false;
}

std::string redact_secrets(std::string_view text, std::span<const std::string_view> extra_secrets) {
  if (!redaction_may_change(text, extra_secrets)) return std::string(text);
  return run_all_passes(text, extra_secrets);
}

// Walks the value with an explicit stack, so a value of any depth is redacted
// without recursion. Containers are never resized during the walk, which
// keeps the pointers on the stack valid.
json::Value redact_json_value(json::Value value, std::span<const std::string_view> extra_secrets) {
  std::vector<json::Value*> pending{&value};
  while (!pending.empty()) {
    json::Value* v = pending.back();
    pending.pop_back();
    if (v->is_string()) {
      std::string& s = v->as_string();
      if (redaction_may_change(s, extra_secrets)) s = run_all_passes(s, extra_secrets);
    } else if (json::Array* array = v->if_array()) {
      for (json::Value& element : *array) pending.push_back(&element);
    } else if (json::Object* object = v->if_object()) {
      for (json::Member& member : *object) {
        if (is_sensitive_key(member.key)) {
          member.value = json::Value(std::string(kRedacted));
        } else {
          pending.push_back(&member.value);
        }
      }
    }
  }
  return value;
}

// Equivalent to comparing the value with its redacted copy: redaction keeps
// the shape and every scalar, and changes only strings (through
// redact_secrets) and the values of sensitive members (to kRedacted). So the
// value survives exactly when no string changes and every sensitive member
// already holds kRedacted. Iterative, and nothing is copied.
bool json_survives_redaction(const json::Value& value, std::span<const std::string_view> extra_secrets) {
  std::vector<const json::Value*> pending{&value};
  while (!pending.empty()) {
    const json::Value* v = pending.back();
    pending.pop_back();
    if (const std::string* s = v->if_string()) {
      if (redaction_may_change(*s, extra_secrets) && run_all_passes(*s, extra_secrets) != *s) return false;
    } else if (const json::Array* array = v->if_array()) {
      for (const json::Value& element : *array) pending.push_back(&element);
    } else if (const json::Object* object = v->if_object()) {
      for (const json::Member& member : *object) {
        if (is_sensitive_key(member.key)) {
          const std::string* held = member.value.if_string();
          if (held == nullptr || *held != kRedacted) return false;
        } else {
          pending.push_back(&member.value);
        }
      }
    }
  }
  return true;
}

}  // namespace pellrun::core
