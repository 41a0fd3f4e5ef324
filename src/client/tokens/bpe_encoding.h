// BpeEncoding: one prepared byte-pair encoding (vocabulary, pre-split pattern
// and special tokens) that turns text into tokens. Building one parses the
// whole vocabulary, so it is done once per process and encoding: shared()
// hands out the same immutable instance to every caller. Any number of
// threads may encode with one instance at once.
//
// Text that is not well-formed UTF-8 is encoded as if each ill-formed part
// were U+FFFD (see utf8_text.h). Encoding never fails and never stops early;
// the only exception it lets through is std::bad_alloc, when memory runs out
// (counting needs about a megabyte however long a piece is; encoding also
// holds the tokens it returns).
#pragma once

#include <cstddef>
#include <expected>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/tokens/bpe_data.h"
#include "client/tokens/bpe_pretokenizer.h"
#include "client/tokens/bpe_rank_table.h"

namespace pellrun::client::bpe {

class BpeEncoding {
 public:
  // Prepares an encoding from its data: checks the vocabulary's SHA-256,
  // parses it, compiles the pattern. The error text says what failed;
  // running out of memory is the text "out of memory" (never an exception).
  static std::expected<std::shared_ptr<const BpeEncoding>, std::string> build(const EncodingData& data);

  // The process-wide instance of a built-in encoding, built by the first
  // caller (others wait for it) and kept until exit. A failure is not kept,
  // so one that passes (memory running out) does not outlast the moment: the
  // next call tries again.
  static std::expected<std::shared_ptr<const BpeEncoding>, std::string> shared(EncodingId id);

  BpeEncoding(const BpeEncoding&) = delete;
  BpeEncoding& operator=(const BpeEncoding&) = delete;

  std::string_view name() const noexcept { return name_; }
  const RankTable& ranks() const noexcept { return ranks_; }

  // Tokens of `text` with every special token allowed: wherever the text of
  // a special token occurs it becomes that one token, and the text between
  // such occurrences is encoded as ordinary text.
  std::vector<Rank> encode(std::string_view text) const;
  std::size_t count(std::string_view text) const;

  // Tokens of `text` read entirely as ordinary text.
  std::vector<Rank> encode_ordinary(std::string_view text) const;
  std::size_t count_ordinary(std::string_view text) const;

 private:
  struct Special {
    std::string text;
    Rank rank;
  };

  BpeEncoding(std::string name, RankTable ranks, Pretokenizer pretokenizer, std::vector<Special> specials);

  // build, letting std::bad_alloc through.
  static std::expected<std::shared_ptr<const BpeEncoding>, std::string> build_or_throw(const EncodingData& data);

  // Finds the first special token at or after `from`: its position, or npos.
  std::size_t find_special(std::string_view text, std::size_t from, const Special** found) const;

  template <class Sink>
  void encode_valid(std::string_view text, bool allow_special, Sink& sink) const;
  template <class Sink>
  void encode_any(std::string_view text, bool allow_special, Sink& sink) const;

  std::string name_;
  RankTable ranks_;
  Pretokenizer pretokenizer_;
  std::vector<Special> specials_;  // longest first, so a longer text wins at one position
  bool special_first_byte_[256] = {};
  int common_first_byte_ = -1;  // the byte every special token starts with, if any
};

}  // namespace pellrun::client::bpe
