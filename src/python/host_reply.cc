#include "python/host_reply.h"

#include "python/arguments.h"

namespace pellrun::python {

std::expected<std::string_view, ReplyRefusal> to_bounded_text(PyObject* obj, std::size_t max_bytes) {
  if (!PyUnicode_Check(obj)) {
    raise_conversion_error(obj, "PyString");
    return std::unexpected(ReplyRefusal::Failed);
  }
  const Py_ssize_t length = PyUnicode_GetLength(obj);
  if (length < 0) return std::unexpected(ReplyRefusal::Failed);
  if (static_cast<std::size_t>(length) > max_bytes) return std::unexpected(ReplyRefusal::TooLarge);
  auto text = to_text(obj);
  if (!text) return std::unexpected(ReplyRefusal::Failed);
  if (text->size() > max_bytes) return std::unexpected(ReplyRefusal::TooLarge);
  return *text;
}

}  // namespace pellrun::python
