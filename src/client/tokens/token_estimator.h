// Token estimators: how many tokens a text, or the contents of a list of chat
// messages, will cost a language model. Two implementations: a character
// heuristic that needs nothing, and a byte-pair-encoding estimator picked by
// model name. Estimators never change after they are built, estimation never
// fails, and any number of threads may share one estimator without locking.
#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "client/tokens/bpe_data.h"
#include "core/chat_records.h"

namespace pellrun::client {

namespace bpe {
class BpeEncoding;
}

class TokenEstimator {
 public:
  virtual ~TokenEstimator() = default;

  // Token count of `text`; 0 for the empty text.
  virtual std::uint64_t estimate(std::string_view text) const = 0;
  // Token count of the messages' contents (a message without content counts
  // as the empty text) plus the implementation's per-message overhead. Only
  // the content is read.
  virtual std::uint64_t estimate_messages(std::span<const core::Message> messages) const = 0;
  // A fixed text naming the implementation.
  virtual std::string_view name() const = 0;
};

// Characters (code points, not bytes) divided by chars_per_token, rounded
// down. Does no input or output and allocates nothing. Sums saturate at the
// largest 64-bit value instead of wrapping.
class HeuristicEstimator final : public TokenEstimator {
 public:
  // The settings every estimator the system builds uses.
  static constexpr std::uint64_t kDefaultPerMessageOverhead = 10;
  static constexpr std::uint32_t kDefaultCharsPerToken = 4;

  HeuristicEstimator() = default;
  // A chars_per_token of 0 divides by 1.
  HeuristicEstimator(std::uint64_t per_message_overhead, std::uint32_t chars_per_token)
      : per_message_overhead_(per_message_overhead), chars_per_token_(chars_per_token) {}

  std::uint64_t estimate(std::string_view text) const override;
  // Each message's quotient is rounded down on its own before the sum.
  std::uint64_t estimate_messages(std::span<const core::Message> messages) const override;
  std::string_view name() const override { return "heuristic"; }

  std::uint64_t per_message_overhead() const noexcept { return per_message_overhead_; }
  std::uint32_t chars_per_token() const noexcept { return chars_per_token_; }

 private:
  std::uint64_t per_message_overhead_ = kDefaultPerMessageOverhead;
  std::uint32_t chars_per_token_ = kDefaultCharsPerToken;
};

// The error of building a TiktokenEstimator.
class TokenEstimatorError {
 public:
  struct Load {
    std::string text;  // "<encoding>: <what failed>"
    friend bool operator==(const Load&, const Load&) = default;
  };

  explicit TokenEstimatorError(Load load) : load_(std::move(load)) {}

  const Load& load() const noexcept { return load_; }
  // "failed to load tiktoken encoding: " followed by the text.
  std::string display() const;

  friend bool operator==(const TokenEstimatorError&, const TokenEstimatorError&) = default;

 private:
  Load load_;
};

// Exact token counts of a published byte-pair encoding ("cl100k_base" or
// "o200k_base"), with every special token allowed. (Should memory run out
// while encoding a gigantic text, estimate returns the byte count, an upper
// bound, rather than fail.) The vocabularies are
// prepared once per process and shared read-only by all estimators, so
// building an estimator after the first is cheap; an estimator never reads
// another's mutable state (there is none).
class TiktokenEstimator final : public TokenEstimator {
 public:
  // The estimator for a model name, matched exactly (case-sensitive, no
  // trimming, no prefix match): "o1", "gpt-4o", "gpt-4o-mini" and "o3-mini"
  // use o200k_base; "gpt-4", "gpt-3.5-turbo" and "text-embedding-3-small"
  // use cl100k_base. Any other name, the empty one included, uses
  // o200k_base after writing one warning line to standard error. Fails only
  // when the encoding cannot be prepared (running out of memory included:
  // "<encoding>: out of memory"); never throws.
  static std::expected<std::shared_ptr<TiktokenEstimator>, TokenEstimatorError> for_model(std::string_view model);

  // The estimator of an encoding, without any warning. Fails as for_model.
  static std::expected<std::shared_ptr<TiktokenEstimator>, TokenEstimatorError> for_encoding(bpe::EncodingId id);

  // The encoding a model name maps to, and whether the name was known.
  struct ModelEncoding {
    bpe::EncodingId encoding;
    bool known;
  };
  static ModelEncoding encoding_for_model(std::string_view model) noexcept;

  std::uint64_t estimate(std::string_view text) const override;
  // Sum of estimate over the contents, plus 4 per message.
  std::uint64_t estimate_messages(std::span<const core::Message> messages) const override;
  std::string_view name() const override { return "tiktoken"; }

  // "cl100k_base" or "o200k_base".
  std::string_view encoding_name() const noexcept;

  static constexpr std::uint64_t kPerMessageOverhead = 4;

  explicit TiktokenEstimator(std::shared_ptr<const bpe::BpeEncoding> encoding);

 private:
  std::shared_ptr<const bpe::BpeEncoding> encoding_;  // never null
};

}  // namespace pellrun::client
