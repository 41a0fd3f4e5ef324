#include "python/official_client.h"

#include <fmt/format.h>

#include <exception>

#include "python/arguments.h"
#include "python/host_exception.h"
#include "python/host_reply.h"
#include "python/python_entry.h"

namespace pellrun::python {

namespace {

constexpr std::string_view kMessagePrefix = "build official client message: ";
constexpr std::string_view kMessagesPrefix = "build official client messages: ";
constexpr std::string_view kCallPrefix = "official client.chat failed: ";
constexpr std::string_view kReplyPrefix = "official client.chat must return str: ";
// When the interpreter is shutting down no Python may run; the text reads
// as a cancellation to the ports that classify it.
constexpr std::string_view kShutdownFailure =
    "official client.chat failed: cancelled: the Python interpreter is shutting down";

std::unexpected<std::string> failure(std::string_view prefix) {
  std::string text(prefix);
  text += take_exception_description();
  return std::unexpected(std::move(text));
}

}  // namespace

PyOfficialClient::PyOfficialClient(PyObject* client) : client_(Py_NewRef(client)) {}

PyOfficialClient::~PyOfficialClient() { release_later(client_); }

std::expected<std::string, std::string> PyOfficialClient::chat(std::string_view prompt,
                                                               std::uint32_t max_output_tokens, float temperature) {
  PythonEntry entry;
  if (!entry.entered()) return std::unexpected(std::string(kShutdownFailure));
  try {
    return chat_locked(prompt, max_output_tokens, temperature);
  } catch (const std::exception& e) {
    // Only memory exhaustion gets here; no Python error may stay set.
    discard_exception();
    std::string text(kCallPrefix);
    text += "internal error: ";
    text += e.what();
    return std::unexpected(std::move(text));
  }
}

std::expected<std::string, std::string> PyOfficialClient::chat_locked(std::string_view prompt,
                                                                      std::uint32_t max_output_tokens,
                                                                      float temperature) {
  // A fresh list and dict per call: what `chat` does to them cannot reach
  // a later call.
  PyRef message = PyRef::steal(PyDict_New());
  if (!message) return failure(kMessagePrefix);
  // "role" first, then "content": the dict keeps that order.
  PyRef role = PyRef::steal(new_text("user"));
  if (!role || PyDict_SetItemString(message.get(), "role", role.get()) < 0) return failure(kMessagePrefix);
  PyRef content = PyRef::steal(new_text(prompt));
  if (!content || PyDict_SetItemString(message.get(), "content", content.get()) < 0) return failure(kMessagePrefix);
  PyRef messages = PyRef::steal(PyList_New(0));
  if (!messages || PyList_Append(messages.get(), message.get()) < 0) return failure(kMessagesPrefix);

  PyRef chat = PyRef::steal(PyObject_GetAttrString(client_, "chat"));
  if (!chat) return failure(kCallPrefix);
  PyRef temperature_arg = PyRef::steal(PyFloat_FromDouble(static_cast<double>(temperature)));
  PyRef limit_arg = PyRef::steal(PyLong_FromUnsignedLong(max_output_tokens));
  if (!temperature_arg || !limit_arg) return failure(kCallPrefix);
  PyRef reply = PyRef::steal(
      PyObject_CallFunctionObjArgs(chat.get(), messages.get(), temperature_arg.get(), limit_arg.get(), nullptr));
  if (!reply) return failure(kCallPrefix);

  // Refused before it is copied: the runtime copies and parses a reply a
  // few times over.
  const std::size_t limit = orchestrator::max_reply_bytes(max_output_tokens);
  auto text = to_bounded_text(reply.get(), limit);
  if (!text && text.error() == ReplyRefusal::TooLarge) {
    return std::unexpected(fmt::format("{}the reply exceeds the limit of {} bytes", kReplyPrefix, limit));
  }
  if (!text) return failure(kReplyPrefix);
  return std::string(*text);
}

}  // namespace pellrun::python
