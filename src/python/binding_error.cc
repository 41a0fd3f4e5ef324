/*
 * Carries a client error to Python in two steps: a BindingError fixes the variant and text, then
 * into_pending reduces it to an exception class and a finished message without entering the
 * interpreter. Python objects appear only in the raising and converting functions, which all build
 * their text through error_text.
 */
#include "python/binding_error.h"

#include <fmt/format.h>

namespace pellrun::python {

// The reference is borrowed from the interpreter, so callers must not release it.
PyObject* PendingError::type() const noexcept {
  switch (kind_) {
    case Kind::ValueError: return PyExc_ValueError;
    case Kind::RuntimeError: return PyExc_RuntimeError;
    case Kind::TypeError: return PyExc_TypeError;
  }
  return PyExc_RuntimeError;
}

PyRef error_text(std::string_view message) noexcept {
  return PyRef::steal(PyUnicode_DecodeUTF8(message.data(), static_cast<Py_ssize_t>(message.size()), "replace"));
}

void raise_error(PyObject* type, std::string_view message) {
  PyRef text = error_text(message);
  // The failed conversion has already set its own exception, which stays current in place of the
  // intended one.
  if (!text) return;
  PyErr_SetObject(type, text.get());
}

void PendingError::raise() const noexcept { raise_error(type(), message_); }

PyRef PendingError::to_exception() const noexcept {
  PyRef text = error_text(message_);
  if (!text) return {};
  return PyRef::steal(PyObject_CallFunctionObjArgs(type(), text.get(), nullptr));
}

BindingError BindingError::from_client_error(const client::ClientError& error) {
  if (const auto* invalid = error.as<client::ClientError::InvalidRequest>()) {
    return BindingError(Variant::InvalidArgument, invalid->text);
  }
  if (const auto* config = error.as<client::ClientError::Config>()) {
    return BindingError(Variant::InvalidConfiguration, config->text);
  }
  return BindingError(Variant::Request, error.display());
}

std::string BindingError::display() const {
  switch (variant_) {
    case Variant::InvalidConfiguration: return fmt::format("invalid configuration: {}", text_);
    case Variant::InvalidArgument: return fmt::format("invalid argument: {}", text_);
    case Variant::Request: return fmt::format("request failed: {}", text_);
    case Variant::Builder: return fmt::format("builder error: {}", text_);
  }
  return text_;
}

PendingError BindingError::into_pending() && {
  // The prefix from display() travels along: Config text "x" ends as ValueError "invalid
  // configuration: x", and Request alone becomes RuntimeError.
  const PendingError::Kind kind =
      variant_ == Variant::Request ? PendingError::Kind::RuntimeError : PendingError::Kind::ValueError;
  return PendingError(kind, display());
}

}  // namespace pellrun::python
