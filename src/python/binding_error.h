// Errors on their way to Python.
//
// PendingError is an exception class (one of the interpreter's built-in
// classes) with its message; the Python exception object is made only when
// it is raised, with the interpreter lock held, so a PendingError may be
// created, moved and dropped on any thread.
//
// BindingError is the one error of the Python-facing chat and conversation
// operations. Display texts and classes per variant:
//   InvalidConfiguration  "invalid configuration: {}"  ValueError
//   InvalidArgument       "invalid argument: {}"       ValueError
//   Request               "request failed: {}"         RuntimeError
//   Builder               "builder error: {}"          ValueError
#pragma once

#include "python/py_ref.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "client/http/client_error.h"

namespace pellrun::python {

// Sets an exception of class `type` whose text is `message`, every byte
// kept: the str is built from the text's length, so an embedded NUL does not
// end it, and bytes that are not UTF-8 (a text may quote the environment or
// the network) become U+FFFD rather than a decoding error in place of this
// exception. Every native text raised to Python goes through here or
// PendingError, never through a C string. Lock held.
void raise_error(PyObject* type, std::string_view message);

// The str of an error text, as raise_error builds it; nullptr with an error
// set on failure.
PyRef error_text(std::string_view message) noexcept;

class PendingError {
 public:
  enum class Kind : std::uint8_t { ValueError, RuntimeError, TypeError };

  PendingError(Kind kind, std::string message) : kind_(kind), message_(std::move(message)) {}

  Kind kind() const noexcept { return kind_; }
  const std::string& message() const noexcept { return message_; }

  // Sets the exception as the interpreter's current one. Lock held.
  void raise() const noexcept;
  // A new exception instance (not raised), or nullptr with an error set.
  PyRef to_exception() const noexcept;

 private:
  PyObject* type() const noexcept;
  Kind kind_;
  std::string message_;
};

class BindingError {
 public:
  enum class Variant : std::uint8_t { InvalidConfiguration, InvalidArgument, Request, Builder };

  BindingError(Variant variant, std::string text) : variant_(variant), text_(std::move(text)) {}

  // InvalidRequest gives InvalidArgument with its text, Config gives
  // InvalidConfiguration with its text, every other variant Request with the
  // error's display text.
  static BindingError from_client_error(const client::ClientError& error);

  Variant variant() const noexcept { return variant_; }
  const std::string& text() const noexcept { return text_; }
  std::string display() const;
  PendingError into_pending() &&;

 private:
  Variant variant_;
  std::string text_;
};

}  // namespace pellrun::python
