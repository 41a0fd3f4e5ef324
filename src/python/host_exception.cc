/*
 * Turns the pending Python exception into plain C++ text: a readable description, or a short code
 * for a tool error. Both go through fetch(), which clears the error indicator, shows the exception
 * to this thread's HostInterruption record and takes over the references. A second exception
 * raised while the text is made goes to discard_exception(), and a fixed text stands in.
 */
#include "python/host_exception.h"

#include <string_view>

#include "python/host_interruption.h"

namespace pellrun::python {

namespace {

constexpr std::string_view kNoException = "SystemError: error return without exception set";
constexpr std::string_view kStrFailed = "<exception str() failed>";
constexpr std::string_view kExecutionFailed = "execution_failed";

// The fetched exception, normalised, owned; first offered to the solve's
// interruption record, when this thread has one.
struct Fetched {
  PyRef type;
  PyRef value;
  PyRef traceback;
};

Fetched fetch() {
  PyObject* type = nullptr;
  PyObject* value = nullptr;
  PyObject* traceback = nullptr;
  // This clears the indicator, so the Python calls that later describe the exception start with
  // none pending.
  PyErr_Fetch(&type, &value, &traceback);
  if (type != nullptr) PyErr_NormalizeException(&type, &value, &traceback);
  // The record sees the exception before the PyRefs take ownership; all three pointers are null
  // when nothing was pending.
  if (HostInterruption* record = HostInterruption::current()) record->offer(type, value, traceback);
  return Fetched{PyRef::steal(type), PyRef::steal(value), PyRef::steal(traceback)};
}

// The str's UTF-8 text; non-encodable content is replaced rather than
// failing (a description is for people).
std::string utf8_of(PyObject* text) {
  PyRef bytes = PyRef::steal(PyUnicode_AsEncodedString(text, "utf-8", "backslashreplace"));
  if (!bytes) {
    discard_exception();
    return std::string(kStrFailed);
  }
  char* data = nullptr;
  Py_ssize_t size = 0;
  if (PyBytes_AsStringAndSize(bytes.get(), &data, &size) < 0) {
    discard_exception();
    return std::string(kStrFailed);
  }
  return std::string(data, static_cast<std::size_t>(size));
}

std::string qualified_name(PyObject* type) {
  if (type == nullptr || !PyType_Check(type)) return "<unknown exception>";
  PyRef name = PyRef::steal(PyType_GetQualName(reinterpret_cast<PyTypeObject*>(type)));
  if (!name) {
    discard_exception();
    return "<unknown exception>";
  }
  return utf8_of(name.get());
}

bool is_code_byte(char c) noexcept { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == '_'; }

}  // namespace

std::string take_exception_description() {
  Fetched error = fetch();
  if (!error.type) return std::string(kNoException);
  std::string out = qualified_name(error.type.get());
  out += ": ";
  // str() can run Python code and raise; the type name is already in place, so the result is then
  // "ValueError: <exception str() failed>".
  PyRef text = PyRef::steal(error.value ? PyObject_Str(error.value.get()) : nullptr);
  if (!text) {
    discard_exception();
    out += kStrFailed;
    return out;
  }
  out += utf8_of(text.get());
  return out;
}

std::string take_tool_error_code() {
  Fetched error = fetch();
  if (!error.value) return std::string(kExecutionFailed);
  PyRef code = PyRef::steal(PyObject_GetAttrString(error.value.get(), "code"));
  if (!code) {
    discard_exception();
    return std::string(kExecutionFailed);
  }
  if (!PyUnicode_Check(code.get())) return std::string(kExecutionFailed);
  Py_ssize_t size = 0;
  // Fails on text that UTF-8 cannot hold, such as a lone surrogate; a code is then replaced whole,
  // not escaped as a description is.
  const char* data = PyUnicode_AsUTF8AndSize(code.get(), &size);
  if (data == nullptr) {
    discard_exception();
    return std::string(kExecutionFailed);
  }
  const std::string_view text(data, static_cast<std::size_t>(size));
  if (text.empty() || text.size() > kMaxToolErrorCodeBytes) return std::string(kExecutionFailed);
  for (char c : text) {
    if (!is_code_byte(c)) return std::string(kExecutionFailed);
  }
  return std::string(text);
}

void discard_exception() {
  // With a record present the exception must pass through fetch(), or an interruption raised
  // inside a nested str() or attribute lookup would never reach the record.
  if (HostInterruption::current() == nullptr) {
    PyErr_Clear();
    return;
  }
  const Fetched dropped = fetch();
}

}  // namespace pellrun::python
