#include "client/tokens/token_estimator.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <new>

#include <fmt/format.h>

#include "client/tokens/bpe_encoding.h"
#include "client/utf8_text.h"
#include "core/out_of_memory.h"

namespace pellrun::client {
namespace {

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) noexcept {
  return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

std::uint64_t saturating_mul(std::uint64_t a, std::uint64_t b) noexcept {
  if (a != 0 && b > std::numeric_limits<std::uint64_t>::max() / a) return std::numeric_limits<std::uint64_t>::max();
  return a * b;
}

std::string_view content_of(const core::Message& m) noexcept {
  return m.content ? std::string_view(*m.content) : std::string_view();
}

struct ModelRow {
  std::string_view model;
  bpe::EncodingId encoding;
};

constexpr ModelRow kModels[] = {
    {"o1", bpe::EncodingId::O200kBase},
    {"gpt-4o", bpe::EncodingId::O200kBase},
    {"gpt-4o-mini", bpe::EncodingId::O200kBase},
    {"o3-mini", bpe::EncodingId::O200kBase},
    {"gpt-4", bpe::EncodingId::Cl100kBase},
    {"gpt-3.5-turbo", bpe::EncodingId::Cl100kBase},
    {"text-embedding-3-small", bpe::EncodingId::Cl100kBase},
};


TokenEstimatorError load_error(bpe::EncodingId id, std::string_view what) {
  return TokenEstimatorError(TokenEstimatorError::Load{fmt::format("{}: {}", bpe::encoding_name(id), what)});
}

// Written without allocating, so that a construction which runs out of
// memory still warns. One write call where the line fits the buffer, so it
// stays whole when other threads (or Python's own stream) write to standard
// error too; a longer name is written in three parts under the stream's lock.
void write_unknown_model_warning(std::string_view model) noexcept {
  constexpr std::string_view kHead = "token_estimator: unknown model '";
  constexpr std::string_view kTail = "', falling back to o200k_base\n";
  char line[1024];
  if (model.size() <= sizeof line - kHead.size() - kTail.size()) {
    char* end = std::copy(kHead.begin(), kHead.end(), line);
    end = std::copy(model.begin(), model.end(), end);
    end = std::copy(kTail.begin(), kTail.end(), end);
    std::fwrite(line, 1, static_cast<std::size_t>(end - line), stderr);
    std::fflush(stderr);
    return;
  }
  flockfile(stderr);
  std::fwrite(kHead.data(), 1, kHead.size(), stderr);
  std::fwrite(model.data(), 1, model.size(), stderr);
  std::fwrite(kTail.data(), 1, kTail.size(), stderr);
  std::fflush(stderr);
  funlockfile(stderr);
}

}  // namespace

std::uint64_t HeuristicEstimator::estimate(std::string_view text) const {
  const std::uint64_t divisor = chars_per_token_ == 0 ? 1 : chars_per_token_;
  return count_code_points(text) / divisor;
}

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
  return core::out_of_memory_as_error(
      [&]() -> std::expected<std::shared_ptr<TiktokenEstimator>, TokenEstimatorError> {
        auto encoding = bpe::BpeEncoding::shared(id);
        if (!encoding) return std::unexpected(load_error(id, encoding.error()));
        return std::make_shared<TiktokenEstimator>(std::move(*encoding));
      },
      [&] { return load_error(id, core::kOutOfMemoryText); });
}

std::expected<std::shared_ptr<TiktokenEstimator>, TokenEstimatorError> TiktokenEstimator::for_model(
    std::string_view model) {
  const ModelEncoding choice = encoding_for_model(model);
  if (!choice.known) write_unknown_model_warning(model);
  return for_encoding(choice.encoding);
}

std::string_view TiktokenEstimator::encoding_name() const noexcept { return encoding_->name(); }

std::uint64_t TiktokenEstimator::estimate(std::string_view text) const {
  try {
    return encoding_->count(text);
  } catch (const std::bad_alloc&) {
    // Counting needs little memory (about a megabyte for the longest
    // piece, and a repaired copy of a text that is not UTF-8); when even
    // that is not to be had, the byte count is returned: every token covers
    // at least one byte, so it is an upper bound, and estimation never fails.
    return text.size();
  }
}

std::uint64_t TiktokenEstimator::estimate_messages(std::span<const core::Message> messages) const {
  std::uint64_t total = 0;
  for (const core::Message& m : messages) total = saturating_add(total, estimate(content_of(m)));
  return saturating_add(total, saturating_mul(kPerMessageOverhead, messages.size()));
}

}  // namespace pellrun::client
