/*
 * Turns text into byte-pair tokens, or just counts them, with encodings built once and shared by
 * the process. Text is first repaired if it is not valid UTF-8, then cut at special tokens; the
 * stretches between go through the pretokenizer, and each piece goes to a sink that merges or
 * counts it. An encoding does not change after construction, so encoding takes no lock; only the
 * slots that hold the shared instances are guarded by mutexes.
 */
#include "client/tokens/bpe_encoding.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <new>

#include <fmt/format.h>

#include "client/tokens/bpe_merge.h"
#include "client/utf8_text.h"
#include "core/out_of_memory.h"
#include "core/sha256.h"
#include "json/utf8.h"

namespace pellrun::client::bpe {
namespace {

// CountSink and TokenSink offer the same two calls, so one template walks the text for both.
// Counting keeps a number only and builds no token list.
struct CountSink {
  std::size_t count = 0;
  void piece(const RankTable& ranks, std::string_view p) { count += count_piece(ranks, p); }
  void special(Rank) { ++count; }
};

struct TokenSink {
  std::vector<Rank> tokens;
  void piece(const RankTable& ranks, std::string_view p) { merge_piece(ranks, p, tokens); }
  void special(Rank rank) { tokens.push_back(rank); }
};

// The encodings built in this process, by EncodingId.
struct Slot {
  std::mutex mutex;  // held while building, so concurrent first callers wait
  std::shared_ptr<const BpeEncoding> encoding;  // set once built; never reset
};
// Never destroyed: a thread may count tokens until the process ends.
std::atomic<Slot*> g_slots{new Slot[2]};

// A forked child has only the forking thread. A slot that a thread of the
// parent held at the fork, building its encoding, would stay locked in the
// child for ever: the child gets slots of its own, with the encodings that
// were whole at the fork. The parent's copies are left as they are.
void own_slots_in_child() {
  Slot* parents = g_slots.load(std::memory_order_relaxed);
  Slot* own = new Slot[2];
  for (int i = 0; i < 2; ++i) {
    // A lock that cannot be had leaves the child's slot empty, and its first call to shared()
    // builds the encoding again. The locks taken here are not released, which is harmless as the
    // child uses only its own slots from now on.
    if (parents[i].mutex.try_lock()) own[i].encoding = parents[i].encoding;
  }
  g_slots.store(own, std::memory_order_release);
}

// Installed when the library loads (see core/per_process.cc).
const bool g_own_slots_in_children = pthread_atfork(nullptr, nullptr, own_slots_in_child) == 0;

}  // namespace

BpeEncoding::BpeEncoding(std::string name, RankTable ranks, Pretokenizer pretokenizer, std::vector<Special> specials)
    : name_(std::move(name)),
      ranks_(std::move(ranks)),
      pretokenizer_(std::move(pretokenizer)),
      specials_(std::move(specials)) {
  // Stable, so special tokens of equal length keep the order of the data.
  std::stable_sort(specials_.begin(), specials_.end(),
                   [](const Special& a, const Special& b) { return a.text.size() > b.text.size(); });
  for (const Special& s : specials_) special_first_byte_[static_cast<unsigned char>(s.text[0])] = true;
  if (!specials_.empty()) {
    // With specials "<|a|>" and "<|bc|>" this stays '<', and find_special can jump with memchr.
    // Adding "[x]" would make it -1 and select the search byte by byte.
    common_first_byte_ = static_cast<unsigned char>(specials_[0].text[0]);
    for (const Special& s : specials_) {
      if (static_cast<unsigned char>(s.text[0]) != common_first_byte_) common_first_byte_ = -1;
    }
  }
}

std::expected<std::shared_ptr<const BpeEncoding>, std::string> BpeEncoding::build(const EncodingData& data) {
  return core::out_of_memory_as_error([&] { return build_or_throw(data); },
                                      [] { return std::string(core::kOutOfMemoryText); });
}

// The digest is checked before parsing, so a vocabulary that differs from the expected one is
// reported as such and not as a parse error.
std::expected<std::shared_ptr<const BpeEncoding>, std::string> BpeEncoding::build_or_throw(const EncodingData& data) {
  const std::string actual = core::sha256_hex(data.vocabulary);
  if (actual != data.vocabulary_sha256) {
    return std::unexpected(
        fmt::format("vocabulary SHA-256 {} does not match the expected {}", actual, data.vocabulary_sha256));
  }
  auto ranks = RankTable::parse(data.vocabulary);
  if (!ranks) return std::unexpected(fmt::format("vocabulary: {}", ranks.error()));
  auto pretokenizer = Pretokenizer::compile(data.pattern);
  if (!pretokenizer) return std::unexpected(fmt::format("pre-split {}", pretokenizer.error()));
  std::vector<Special> specials;
  for (const SpecialToken& s : data.special_tokens) {
    // An empty text would match at every position, and encode_valid would never move past it.
    if (s.text.empty()) return std::unexpected(std::string("empty special token"));
    specials.push_back(Special{std::string(s.text), s.rank});
  }
  return std::shared_ptr<const BpeEncoding>(
      new BpeEncoding(std::string(data.name), std::move(*ranks), std::move(*pretokenizer), std::move(specials)));
}

// The lock is held through the build and while the pointer is copied for the caller. The index
// must stay below the two slots that exist, so a third encoding needs a larger array here and in
// own_slots_in_child.
std::expected<std::shared_ptr<const BpeEncoding>, std::string> BpeEncoding::shared(EncodingId id) {
  Slot& slot = g_slots.load(std::memory_order_acquire)[id == EncodingId::Cl100kBase ? 0 : 1];
  std::lock_guard lock(slot.mutex);
  if (!slot.encoding) {
    auto built = build(encoding_data(id));
    if (!built) return std::unexpected(std::move(built.error()));
    slot.encoding = std::move(*built);
  }
  return slot.encoding;
}

std::size_t BpeEncoding::find_special(std::string_view text, std::size_t from, const Special** found) const {
  const char* base = text.data();
  const std::size_t n = text.size();
  auto match_at = [&](std::size_t i) {
    for (const Special& s : specials_) {
      // Near the end of the text substr is cut short, so the comparison fails rather than reading
      // past the end.
      if (text.substr(i, s.text.size()) == s.text) {
        *found = &s;
        return true;
      }
    }
    return false;
  };
  if (common_first_byte_ >= 0) {
    for (std::size_t i = from; i < n; ++i) {
      const void* hit = std::memchr(base + i, common_first_byte_, n - i);
      if (hit == nullptr) break;
      // Moves i to the hit; if no special token matches there, the loop goes on one byte later.
      i = static_cast<std::size_t>(static_cast<const char*>(hit) - base);
      if (match_at(i)) return i;
    }
    return std::string_view::npos;
  }
  for (std::size_t i = from; i < n; ++i) {
    if (special_first_byte_[static_cast<unsigned char>(base[i])] && match_at(i)) return i;
  }
  return std::string_view::npos;
}

// With a special token "<|x|>", the text "ab<|x|>c" gives the ordinary segment "ab", the special
// rank, then start = 2 + 5 = 7 and the segment "c". The text must be valid UTF-8, which encode_any
// sees to.
template <class Sink>
void BpeEncoding::encode_valid(std::string_view text, bool allow_special, Sink& sink) const {
  auto ordinary = [&](std::string_view segment) {
    pretokenizer_.split(segment, [&](std::string_view piece) { sink.piece(ranks_, piece); });
  };
  if (!allow_special || specials_.empty()) {
    ordinary(text);
    return;
  }
  std::size_t start = 0;
  while (start < text.size()) {
    const Special* special = nullptr;
    const std::size_t at = find_special(text, start, &special);
    if (at == std::string_view::npos) {
      ordinary(text.substr(start));
      return;
    }
    // Each ordinary segment is split on its own, so a pattern that looks at
    // the end of the text (\s+(?!\S)) sees the special token's start as one.
    if (at > start) ordinary(text.substr(start, at - start));
    sink.special(special->rank);
    start = at + special->text.size();
  }
}

// The repaired copy lives only for this call, which is enough because the sinks keep ranks or a
// count, not views of the text.
template <class Sink>
void BpeEncoding::encode_any(std::string_view text, bool allow_special, Sink& sink) const {
  if (json::is_valid_utf8(text)) {
    encode_valid(text, allow_special, sink);
  } else {
    const std::string repaired = repair_utf8(text);
    encode_valid(repaired, allow_special, sink);
  }
}

std::vector<Rank> BpeEncoding::encode(std::string_view text) const {
  TokenSink sink;
  encode_any(text, true, sink);
  // The move is needed: a member of a local is not moved on return by itself, so the vector would
  // be copied.
  return std::move(sink.tokens);
}

// Takes the same path as encode, so the result is the size of its vector as long as count_piece
// and merge_piece agree.
std::size_t BpeEncoding::count(std::string_view text) const {
  CountSink sink;
  encode_any(text, true, sink);
  return sink.count;
}

// The text of a special token is split and merged like any other here, so it usually gives several
// tokens rather than its one special rank.
std::vector<Rank> BpeEncoding::encode_ordinary(std::string_view text) const {
  TokenSink sink;
  encode_any(text, false, sink);
  return std::move(sink.tokens);
}

std::size_t BpeEncoding::count_ordinary(std::string_view text) const {
  CountSink sink;
  encode_any(text, false, sink);
  return sink.count;
}

}  // namespace pellrun::client::bpe
