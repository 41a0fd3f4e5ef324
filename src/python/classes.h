// The module's classes: their native records, and one type-object getter
// per class. Each getter creates its type on first use and keeps it for the
// life of the process; it returns nullptr with the Python exception set when
// the type cannot be created. require_type() turns that into an internal
// invariant violation for the conversions that need a class later.
#pragma once

#include "python/py_ref.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/chat_records.h"

namespace pellrun::python {

// A message value: the role word ("system", "user", "assistant", "tool") and
// the content.
struct MessageRecord {
  std::string role;
  std::string content;

  // The chat record: no name, no tool calls; a tool message carries a
  // present, empty tool-call id.
  core::Message to_chat_message() const;
};

// The fields of ChatRequest and of its frozen snapshot ChatRequestRef.
struct ChatRequestRecord {
  std::string model;
  std::vector<MessageRecord> messages;
  std::optional<float> temperature;
  std::optional<std::uint32_t> max_tokens;
  std::optional<float> top_p;
  std::optional<std::string> user;
};

PyTypeObject* client_type();
PyTypeObject* message_type();
PyTypeObject* chat_request_type();
PyTypeObject* chat_request_ref_type();
PyTypeObject* context_manager_type();
PyTypeObject* token_estimator_type();
PyTypeObject* canonical_solver_type();

PyTypeObject* require_type(PyTypeObject* type, const char* class_name);

// Role parsing of Message(role, content) and of ChatRequest.message's tuple
// form: ASCII letters lowered, then one of the four words, else ValueError
// "invalid role <quoted role as given>: must be one of system, user,
// assistant, tool" (set; returns nothing).
std::optional<std::string> parse_role(std::string_view role);

}  // namespace pellrun::python
