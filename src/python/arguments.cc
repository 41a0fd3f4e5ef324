/*
 * Matches a call's positional tuple and keyword dictionary to the slots of a signature, then turns
 * single Python objects into C++ values. Failure travels as the interpreter's pending exception
 * beside a false, empty or null result, so a caller has to return to Python or handle that
 * exception before making further Python calls. Slots and text views borrow from the caller's
 * objects and last no longer than those do. Everything here calls the Python C API, so the
 * interpreter lock must be held.
 */
#include "python/arguments.h"

#include <fmt/format.h>

#include <climits>
#include <string>
#include <vector>

#include "python/binding_error.h"

namespace pellrun::python {

namespace {

std::string full_name(const FunctionSignature& sig) {
  return fmt::format("{}.{}()", sig.class_name, sig.function_name);
}

void set_type_error(const std::string& text) { raise_error(PyExc_TypeError, text); }

// 'a'; 'a' and 'b'; 'a', 'b', and 'c'
std::string quoted_list(const std::vector<const char*>& names) {
  std::string out;
  const std::size_t n = names.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i != 0) {
      // Two names get no comma, only " and ". With three, i = 1 adds ", " and i = 2 adds ", and ".
      if (n > 2) out.push_back(',');
      out += (i == n - 1) ? " and " : " ";
    }
    out.push_back('\'');
    out += names[i];
    out.push_back('\'');
  }
  return out;
}

void missing_arguments(const FunctionSignature& sig, const char* kind, const std::vector<const char*>& names) {
  set_type_error(fmt::format("{} missing {} required {} {}: {}", full_name(sig), names.size(), kind,
                             names.size() == 1 ? "argument" : "arguments", quoted_list(names)));
}

}  // namespace

bool parse_arguments(const FunctionSignature& sig, PyObject* args, PyObject* kwargs, std::span<PyObject*> out) {
  // A null slot means "not given"; the duplicate and missing checks below both rely on it. `out`
  // needs at least as many slots as there are parameters, since indexing is unchecked.
  for (auto& slot : out) slot = nullptr;
  std::size_t positional = 0;
  while (positional < sig.parameters.size() && !sig.parameters[positional].keyword_only) ++positional;

  const Py_ssize_t nargs = args == nullptr ? 0 : PyTuple_Size(args);
  // PyTuple_Size returns -1 with an exception already set when `args` is not a tuple.
  if (nargs < 0) return false;
  if (static_cast<std::size_t>(nargs) > positional) {
    const char* was = nargs == 1 ? "was" : "were";
    // With 1 required of 3 positional parameters, 4 arguments give "takes from 1 to 3 positional
    // arguments but 4 were given".
    if (sig.required != positional) {
      set_type_error(fmt::format("{} takes from {} to {} positional arguments but {} {} given", full_name(sig),
                                 sig.required, positional, nargs, was));
    } else {
      set_type_error(
          fmt::format("{} takes {} positional arguments but {} {} given", full_name(sig), positional, nargs, was));
    }
    return false;
  }
  for (Py_ssize_t i = 0; i < nargs; ++i) out[static_cast<std::size_t>(i)] = PyTuple_GetItem(args, i);

  if (kwargs != nullptr && PyDict_Size(kwargs) > 0) {
    Py_ssize_t pos = 0;
    PyObject* key = nullptr;
    PyObject* value = nullptr;
    while (PyDict_Next(kwargs, &pos, &key, &value)) {
      if (!PyUnicode_Check(key)) {
        set_type_error(fmt::format("{} keywords must be strings", full_name(sig)));
        return false;
      }
      Py_ssize_t len = 0;
      const char* name = PyUnicode_AsUTF8AndSize(key, &len);
      if (name == nullptr) {
        if (!PyErr_ExceptionMatches(PyExc_UnicodeEncodeError)) return false;
        // A name no UTF-8 can spell (a lone surrogate) names no parameter.
        PyErr_Clear();
        // %U formats the str object itself, so the name needs no UTF-8 form here.
        PyErr_Format(PyExc_TypeError, "%s got an unexpected keyword argument '%U'", full_name(sig).c_str(), key);
        return false;
      }
      // Comparing with the explicit length keeps a key with an embedded NUL from matching a
      // parameter that equals only its first part.
      const std::string_view key_text(name, static_cast<std::size_t>(len));
      std::size_t index = sig.parameters.size();
      for (std::size_t i = 0; i < sig.parameters.size(); ++i) {
        if (key_text == sig.parameters[i].name) {
          index = i;
          break;
        }
      }
      if (index == sig.parameters.size()) {
        set_type_error(fmt::format("{} got an unexpected keyword argument '{}'", full_name(sig), key_text));
        return false;
      }
      // For parameters a and b, the call (1, a=2) fills slot 0 from the tuple and then stops here.
      if (out[index] != nullptr) {
        set_type_error(fmt::format("{} got multiple values for argument '{}'", full_name(sig), key_text));
        return false;
      }
      out[index] = value;
    }
  }

  std::vector<const char*> missing;
  // Missing names are gathered first so that one error lists them together; missing keyword-only
  // ones are reported only when no positional one is missing.
  for (std::size_t i = 0; i < sig.required && i < positional; ++i) {
    if (out[i] == nullptr) missing.push_back(sig.parameters[i].name);
  }
  if (!missing.empty()) {
    missing_arguments(sig, "positional", missing);
    return false;
  }
  for (std::size_t i = positional; i < sig.parameters.size(); ++i) {
    if (sig.parameters[i].required_keyword && out[i] == nullptr) missing.push_back(sig.parameters[i].name);
  }
  if (!missing.empty()) {
    missing_arguments(sig, "keyword", missing);
    return false;
  }
  return true;
}

void argument_error(const char* name) {
  PyObject* type = nullptr;
  PyObject* value = nullptr;
  PyObject* traceback = nullptr;
  PyErr_Fetch(&type, &value, &traceback);
  // Fetching cleared the pending exception and handed over its references; restoring gives them
  // back, traceback included.
  if (type != PyExc_TypeError) {
    PyErr_Restore(type, value, traceback);
    return;
  }
  // The value may still be a bare message rather than an exception instance, and reading its cause
  // needs an instance. Normalizing can replace all three pointers, so it comes before they are
  // owned.
  PyErr_NormalizeException(&type, &value, &traceback);
  PyRef old_type = PyRef::steal(type);
  PyRef old_value = PyRef::steal(value);
  PyRef old_tb = PyRef::steal(traceback);
  PyRef message = PyRef::steal(old_value ? PyObject_Str(old_value.get()) : nullptr);
  // When building the new error fails, that step's own exception stays pending in place of the
  // original.
  if (!message) return;
  PyRef composed = PyRef::steal(PyUnicode_FromFormat("argument '%s': %U", name, message.get()));
  if (!composed) return;
  PyRef error = PyRef::steal(PyObject_CallFunctionObjArgs(PyExc_TypeError, composed.get(), nullptr));
  if (!error) return;
  if (old_value) {
    PyObject* cause = PyException_GetCause(old_value.get());  // new reference or NULL
    if (cause != nullptr) PyException_SetCause(error.get(), cause);  // steals
  }
  PyErr_SetObject(PyExc_TypeError, error.get());
}

std::string type_name_of(PyObject* obj) {
  PyRef name = PyRef::steal(PyType_GetName(Py_TYPE(obj)));
  if (!name) {
    // The failure is cleared because the name only feeds another message, which the fallback text
    // can still complete.
    PyErr_Clear();
    return "<failed to extract type name>";
  }
  Py_ssize_t len = 0;
  const char* text = PyUnicode_AsUTF8AndSize(name.get(), &len);
  if (text == nullptr) {
    PyErr_Clear();
    return "<failed to extract type name>";
  }
  return std::string(text, static_cast<std::size_t>(len));
}

void raise_conversion_error(PyObject* obj, std::string_view target) {
  set_type_error(fmt::format("'{}' object cannot be converted to '{}'", type_name_of(obj), target));
}

std::optional<std::string_view> to_text(PyObject* obj) {
  if (!PyUnicode_Check(obj)) {
    raise_conversion_error(obj, "PyString");
    return std::nullopt;
  }
  Py_ssize_t len = 0;
  // The UTF-8 bytes are cached inside the str, so the view is valid only while `obj` lives. A lone
  // surrogate fails with UnicodeEncodeError, which argument_error leaves as it is.
  const char* text = PyUnicode_AsUTF8AndSize(obj, &len);
  if (text == nullptr) return std::nullopt;
  return std::string_view(text, static_cast<std::size_t>(len));
}

std::optional<float> to_f32(PyObject* obj) {
  const double value = PyFloat_AsDouble(obj);
  // -1.0 is also a legitimate value, so only a pending exception marks failure; none may be
  // pending on entry.
  if (value == -1.0 && PyErr_Occurred() != nullptr) return std::nullopt;
  return static_cast<float>(value);
}

std::optional<std::uint32_t> to_u32(PyObject* obj) {
  const long value = PyLong_AsLong(obj);
  if (value == -1 && PyErr_Occurred() != nullptr) return std::nullopt;
  // 4294967295 passes, while 4294967296 and a genuine -1 are refused here. Values too large for a
  // long have already failed in PyLong_AsLong.
  if (value < 0 || static_cast<unsigned long>(value) > UINT32_MAX) {
    PyErr_SetString(PyExc_OverflowError, "out of range integral type conversion attempted");
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

std::optional<std::uint64_t> to_u64(PyObject* obj) {
  // PyLong_AsUnsignedLongLong takes only int objects, so __index__ is applied first; this also
  // refuses floats.
  PyRef index = PyRef::steal(PyNumber_Index(obj));
  if (!index) return std::nullopt;
  const unsigned long long value = PyLong_AsUnsignedLongLong(index.get());
  // 2^64-1 equals the error marker, so it is accepted when no exception is pending.
  if (value == static_cast<unsigned long long>(-1) && PyErr_Occurred() != nullptr) return std::nullopt;
  return static_cast<std::uint64_t>(value);
}

PyObject* new_text(std::string_view text) noexcept {
  return PyUnicode_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size()));
}

}  // namespace pellrun::python
