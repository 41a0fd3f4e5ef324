// PyOfficialClient: the solver's model object, the host program's `client`,
// behind the runtime's OfficialChatClient port. Every model and verifier
// prompt of a solve becomes one call
//
//   client.chat([{"role": "user", "content": prompt}], temperature, max_tokens)
//
// with the temperature widened from float to double and the token limit as
// an int. `chat` is looked up anew at every call. The reply must be a str
// (or a subclass) and comes back exactly as returned.
//
// Failures are texts whose prefix names the step that failed and whose rest
// is the Python error as "{type qualname}: {message}" (host_exception.h):
//   "build official client message: {}"   the message dict could not be filled
//   "build official client messages: {}"  the message list could not be built
//   "official client.chat failed: {}"     `chat` missing, or the call raised
//   "official client.chat must return str: {}"  any other reply, and a str
//       longer than max_reply_bytes(max_tokens) (official_chat_client.h:
//       128 bytes a token, at least 1 MiB, at most 32 MiB) as "official
//       client.chat must return str: the reply exceeds the limit of {limit}
//       bytes", refused before it is copied
// The model and verifier ports classify these texts by their words, so the
// prefixes are fixed and the exception's own name and text are kept whole.
// No Python exception escapes; nothing is retried.
//
// Thread safety: callable from any thread that does not hold the
// interpreter lock (the solving thread and portfolio branch threads); each
// call takes the lock for its own duration only (PythonEntry). The object
// holds one strong reference to the client and no other state.
#pragma once

#include "python/py_ref.h"

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "orchestrator/verification/official_chat_client.h"

namespace pellrun::python {

class PyOfficialClient final : public orchestrator::OfficialChatClient {
 public:
  // Interpreter lock held; takes a new reference to `client`.
  explicit PyOfficialClient(PyObject* client);
  // Releases the reference at once with the lock, else queues it
  // (release_later), so the last holder may be any thread.
  ~PyOfficialClient() override;

  std::expected<std::string, std::string> chat(std::string_view prompt, std::uint32_t max_output_tokens,
                                               float temperature) override;

 private:
  std::expected<std::string, std::string> chat_locked(std::string_view prompt, std::uint32_t max_output_tokens,
                                                      float temperature);

  PyObject* client_;  // strong reference
};

}  // namespace pellrun::python
