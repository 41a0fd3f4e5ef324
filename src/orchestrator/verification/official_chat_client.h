// OfficialChatClient: the host's own model object as the runtime sees it.
// For a solve started from Python it is the host client's `chat` method,
// called with one user message; the model port and the host backend of the
// language-model verifier port reach the model only through it.
//
// Implementations are shared (std::shared_ptr) and must be safe to call from
// any solving thread. A call may block for as long as the host takes; the
// callers check their deadline and cancellation before and after it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "client/http/client.h"

namespace pellrun::orchestrator {

// The longest token of the vocabularies the package ships (cl100k_base and
// o200k_base), in bytes: a model that keeps to a call's output allowance
// of n tokens writes at most n times this many bytes.
inline constexpr std::size_t kMaxReplyBytesPerToken = 128;

// What every call accepts whatever its allowance, so that a server that
// ignores max_tokens, or a tokenizer with longer tokens than the bundled
// ones, does not fail a solve on its first reply. A reply this size costs a
// solve under 64 MB of peak memory even when it is all tiny JSON values
// (bench/host_reply_bounds.py).
inline constexpr std::size_t kMinReplyBoundBytes = std::size_t{1} << 20;
static_assert(kMinReplyBoundBytes <= client::kMaxReplyBodyBytes);

// The longest reply a call with an allowance of `max_output_tokens` tokens
// accepts: the allowance in tokens of kMaxReplyBytesPerToken bytes, at
// least kMinReplyBoundBytes, never more than the chat client's body cap.
// Replies are parsed into trees many times their size, so the bound keeps
// what one reply can cost in line with what the call asked for.
constexpr std::size_t max_reply_bytes(std::uint32_t max_output_tokens) noexcept {
  return std::clamp(std::size_t{max_output_tokens} * kMaxReplyBytesPerToken, kMinReplyBoundBytes,
                    client::kMaxReplyBodyBytes);
}

class OfficialChatClient {
 public:
  OfficialChatClient() = default;
  OfficialChatClient(const OfficialChatClient&) = delete;
  OfficialChatClient& operator=(const OfficialChatClient&) = delete;
  virtual ~OfficialChatClient() = default;

  // One model call with `prompt` as the only user message: the reply text
  // exactly as the host returned it, or a failure text for people (usually
  // the host exception's type and text). A reply longer than
  // max_reply_bytes(max_output_tokens) is a failure, refused before it is
  // copied. Failure texts are not codes: the
  // callers classify them (port_error_from_official_client_failure) and
  // never pass them on.
  virtual std::expected<std::string, std::string> chat(std::string_view prompt, std::uint32_t max_output_tokens,
                                                       float temperature) = 0;
};

}  // namespace pellrun::orchestrator
