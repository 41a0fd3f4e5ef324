// OfficialChatClient: the host's own model object as the runtime sees it.
// For a solve started from Python it is the host client's `chat` method,
// called with one user message; the model port and the host backend of the
// language-model verifier port reach the model only through it.
//
// Implementations are shared (std::shared_ptr) and must be safe to call from
// any solving thread. A call may block for as long as the host takes; the
// callers check their deadline and cancellation before and after it.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace pellrun::orchestrator {

class OfficialChatClient {
 public:
  OfficialChatClient() = default;
  OfficialChatClient(const OfficialChatClient&) = delete;
  OfficialChatClient& operator=(const OfficialChatClient&) = delete;
  virtual ~OfficialChatClient() = default;

  // One model call with `prompt` as the only user message: the reply text
  // exactly as the host returned it, or a failure text for people (usually
  // the host exception's type and text). Failure texts are not codes: the
  // callers classify them (port_error_from_official_client_failure) and
  // never pass them on.
  virtual std::expected<std::string, std::string> chat(std::string_view prompt, std::uint32_t max_output_tokens,
                                                       float temperature) = 0;
};

}  // namespace pellrun::orchestrator
