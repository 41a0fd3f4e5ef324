// How much text the caller's callbacks may hand back to the solver: a chat
// reply of the model object (held to the tighter bound of its call,
// max_reply_bytes in official_chat_client.h), and the JSON text of what the
// tool callback returns (results, the doctor's answer, the contract list,
// materialized calls). A Python object has no size limit of its own, and
// the solver copies and parses what it receives a few times over, so the
// size is checked where the reply becomes native text, before any copy.
//
// Interpreter lock held for every call.
#pragma once

#include "python/py_ref.h"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string_view>

#include "client/http/client.h"

namespace pellrun::python {

// Longest reply text, in bytes of UTF-8: the chat client's own body cap, so
// a model object can hand back no more than the chat service could.
inline constexpr std::size_t kMaxHostReplyBytes = client::kMaxReplyBodyBytes;

// Why a reply did not become text.
enum class ReplyRefusal : std::uint8_t {
  Failed,    // not a str, or not encodable; the Python exception is set
  TooLarge,  // longer than the bound; no exception is set
};

// The UTF-8 text of a str (a subclass counts) of at most `max_bytes` bytes,
// borrowed from the str. A str whose length in code points alone exceeds
// the bound is refused before it is encoded (every code point takes at
// least one byte).
std::expected<std::string_view, ReplyRefusal> to_bounded_text(PyObject* obj, std::size_t max_bytes);

}  // namespace pellrun::python
