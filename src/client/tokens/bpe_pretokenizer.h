// Pretokenizer: splits text into the pieces that byte-pair merging then
// encodes one by one, with an encoding's pre-split pattern compiled by PCRE2
// (UTF, Unicode properties, JIT). Pieces are the successive leftmost matches;
// text between matches (there is none with the published patterns, which
// match every character) belongs to no piece. Built once, then read-only:
// any number of threads may split with one pretokenizer at once.
#pragma once

#include <cstddef>
#include <expected>
#include <memory>
#include <string>
#include <string_view>

#include "client/tokens/bpe_o200k_scanner.h"
#include "client/utf8_text.h"

namespace pellrun::client::bpe {

class Pretokenizer {
 public:
  // Compiles `pattern`. The pattern's \s, \S and the \s inside classes are
  // given the meaning of the Unicode White_Space property, which differs
  // from PCRE2's own \s by one character (U+180E). Fails with PCRE2's
  // description and the offset when the pattern does not compile.
  //
  // With Engine::kFastest, a pattern that a hand-written scanner implements
  // (o200k_base's: bpe_o200k_scanner.h) is split by that scanner wherever it
  // can, and by PCRE2 where it declines: the same pieces, faster. Tests use
  // Engine::kRegexOnly to check that the two agree.
  enum class Engine { kFastest, kRegexOnly };
  static std::expected<Pretokenizer, std::string> compile(std::string_view pattern,
                                                          Engine engine = Engine::kFastest);

  Pretokenizer(Pretokenizer&&) noexcept;
  Pretokenizer& operator=(Pretokenizer&&) noexcept;
  ~Pretokenizer();

  // Calls on_piece(std::string_view) for each piece of `text`, which must be
  // valid UTF-8 (see utf8_text.h). A match failure inside PCRE2 (a resource
  // limit; not expected with the published patterns) makes the rest of the
  // text, from the failed position, one piece, so every byte is still
  // counted. Returns false in that case.
  template <class OnPiece>
  bool split(std::string_view text, OnPiece&& on_piece) const {
    // The loop is chosen once per text, so a pattern split by PCRE2 alone
    // pays nothing per piece for the scanner.
    return scanner_ != nullptr ? split_with<true>(text, on_piece) : split_with<false>(text, on_piece);
  }

 private:
  struct Compiled;
  Pretokenizer(std::unique_ptr<Compiled> compiled, std::unique_ptr<O200kScanner> scanner);

  // 1 with [begin, end) a non-empty match at or after `offset`; 0 when none;
  // negative on a PCRE2 failure.
  int next_match(std::string_view text, std::size_t offset, std::size_t& begin, std::size_t& end) const;

  // With kScan, pieces the scanner finds until it declines one; then PCRE2
  // takes that match and the scanner goes on after it.
  template <bool kScan, class OnPiece>
  bool split_with(std::string_view text, OnPiece& on_piece) const {
    std::size_t offset = 0;
    while (offset < text.size()) {
      if constexpr (kScan) {
        if (const std::size_t end = scanner_->match(text, offset); end != 0) {
          on_piece(text.substr(offset, end - offset));
          offset = end;
          continue;
        }
      }
      std::size_t begin = 0, end = 0;
      const int rc = next_match(text, offset, begin, end);
      if (rc == 0) return true;  // no further match
      if (rc < 0) {
        on_piece(text.substr(offset));
        return false;
      }
      on_piece(text.substr(begin, end - begin));
      offset = end;
    }
    return true;
  }

  std::unique_ptr<Compiled> compiled_;
  std::unique_ptr<O200kScanner> scanner_;  // null: every match by PCRE2
};

// The pattern text with \s and \S spelt out as the White_Space set (see
// Pretokenizer::compile). Exposed for tests.
std::string white_space_pattern(std::string_view pattern);

}  // namespace pellrun::client::bpe
