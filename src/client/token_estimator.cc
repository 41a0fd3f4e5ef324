/*
 * Estimates how many tokens a text or a list of messages takes, either by dividing the number of
 * code points or by running a real byte-pair encoding. Both estimators sum over the messages'
 * contents and add a fixed overhead per message, with arithmetic that stops at the largest value
 * instead of wrapping. The encoding is chosen by model name, and the prepared instance is shared
 * between estimators.
 */
#include "client/token_estimator.h"

#include <cstdio>
#include <limits>
#include <new>

#include <fmt/format.h>

#include "client/bpe_encoding.h"
#include "client/utf8_text.h"

namespace pellrun::client {
namespace {

// Compares against max - b, which cannot wrap, rather than testing a + b afterwards. With a = max
// - 1 and b = 3 the limit is max - 3, so the result is max.
std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) noexcept {
  return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

// The test for zero comes first because a is the divisor in the overflow check.
std::uint64_t saturating_mul(std::uint64_t a, std::uint64_t b) noexcept {
  if (a != 0 && b > std::numeric_limits<std::uint64_t>::max() / a) return std::numeric_limits<std::uint64_t>::max();
  return a * b;
}

// Absent content counts as empty text. The view points into the message, so it must not outlive
// it.
std::string_view content_of(const core::Message& m) noexcept {
  return m.content ? std::string_view(*m.content) : std::string_view();
}

struct ModelRow {
  std::string_view model;
  bpe::EncodingId encoding;
};

// Names match whole, not by prefix: "gpt-4-turbo" does not match the "gpt-4" row and takes the
// fallback in encoding_for_model.
constexpr ModelRow kModels[] = {
    {"o1", bpe::EncodingId::O200kBase},
    {"gpt-4o", bpe::EncodingId::O200kBase},
    {"gpt-4o-mini", bpe::EncodingId::O200kBase},
    {"o3-mini", bpe::EncodingId::O200kBase},
    {"gpt-4", bpe::EncodingId::Cl100kBase},
    {"gpt-3.5-turbo", bpe::EncodingId::Cl100kBase},
    {"text-embedding-3-small", bpe::EncodingId::Cl100kBase},
};

}  // namespace

// Rounds down: at 4 characters per token, 10 code points give 2 and 3 give 0. A setting of 0 is
// treated as 1 to avoid dividing by zero.
std::uint64_t HeuristicEstimator::estimate(std::string_view text) const {
  const std::uint64_t divisor = chars_per_token_ == 0 ? 1 : chars_per_token_;
  return count_code_points(text) / divisor;
}

// Rounding happens per message. Contents of 10 and 3 code points, at 4 per token with an overhead
// of 3, give 2 + 0 + 2 * 3 = 8.
std::uint64_t HeuristicEstimator::estimate_messages(std::span<const core::Message> messages) const {
  std::uint64_t total = 0;
  for (const core::Message& m : messages) total = saturating_add(total, estimate(content_of(m)));
  return saturating_add(total, saturating_mul(per_message_overhead_, messages.size()));
}

std::string TokenEstimatorError::display() const {
  return fmt::format("failed to load tiktoken encoding: {}", load_.text);
}

TiktokenEstimator::TiktokenEstimator(std::shared_ptr<const bpe::BpeEncoding> encoding)
    : encoding_(std::move(encoding)) {}

TiktokenEstimator::ModelEncoding TiktokenEstimator::encoding_for_model(std::string_view model) noexcept {
  for (const ModelRow& row : kModels) {
    if (row.model == model) return {row.encoding, true};
  }
  return {bpe::EncodingId::O200kBase, false};
}

std::expected<std::shared_ptr<TiktokenEstimator>, TokenEstimatorError> TiktokenEstimator::for_encoding(
    bpe::EncodingId id) {
  auto encoding = bpe::BpeEncoding::shared(id);
  if (!encoding) {
    return std::unexpected(
        TokenEstimatorError(TokenEstimatorError::Load{fmt::format("{}: {}", bpe::encoding_name(id), encoding.error())}));
  }
  return std::make_shared<TiktokenEstimator>(std::move(*encoding));
}

// An unknown model is no error: it gets a line on stderr at each call and the fallback encoding.
// Only a failure to load the encoding is returned.
std::expected<std::shared_ptr<TiktokenEstimator>, TokenEstimatorError> TiktokenEstimator::for_model(
    std::string_view model) {
  const ModelEncoding choice = encoding_for_model(model);
  if (!choice.known) {
    // One write call, so the line stays whole when other threads also write.
    const std::string line = fmt::format("token_estimator: unknown model '{}', falling back to o200k_base\n", model);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
  }
  return for_encoding(choice.encoding);
}

std::string_view TiktokenEstimator::encoding_name() const noexcept { return encoding_->name(); }

std::uint64_t TiktokenEstimator::estimate(std::string_view text) const {
  try {
    return encoding_->count(text);
  } catch (const std::bad_alloc&) {
    // Only a single piece of hundreds of megabytes needs memory in
    // proportion (about 20 bytes a byte); when even that is not to be had,
    // the byte count is returned: every token covers at least one byte, so
    // it is an upper bound, and estimation never fails.
    return text.size();
  }
}

// Each message is encoded alone, so no token spans two of them. Roles, names and tool calls are
// not counted beyond the fixed overhead.
std::uint64_t TiktokenEstimator::estimate_messages(std::span<const core::Message> messages) const {
  std::uint64_t total = 0;
  for (const core::Message& m : messages) total = saturating_add(total, estimate(content_of(m)));
  return saturating_add(total, saturating_mul(kPerMessageOverhead, messages.size()));
}

}  // namespace pellrun::client
