#include "python/host_json.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <unordered_set>
#include <vector>

#include "json/parser.h"
#include "json/writer.h"
#include "python/arguments.h"
#include "python/host_reply.h"

namespace pellrun::python {

namespace {

// What a value's JSON text must at least hold: the runtime's compact
// re-writing, and dumps' own text (either form). Both only grow, and the
// walk stops once one passes its bound, so neither can overflow.
struct JsonFloor {
  std::size_t compact = 0;
  std::size_t dumps = 0;
};

// One open list, tuple or dict of the walk. The references are borrowed:
// the walk runs no Python code, so nothing can drop them meanwhile.
struct OpenContainer {
  PyObject* container;
  bool is_dict;
  // False inside a dict with a key that is not a str: dumps writes such a
  // key as text, which may repeat another key, and the parser keeps only
  // the last of repeated keys, so the compact text may lose any member.
  bool counts_compact;
  Py_ssize_t position = 0;  // the next index, or PyDict_Next's position
  Py_ssize_t written = 0;   // items or members counted so far
};

std::size_t decimal_digits(unsigned long long value) noexcept {
  std::size_t digits = 1;
  while (value >= 10) {
    value /= 10;
    ++digits;
  }
  return digits;
}

// An int's text: the exact digits within 64 bits. A larger one (dumps
// writes all its digits; the parser turns it into a double) counts the
// fewest digits its bit length allows, and one byte compact.
JsonFloor int_floor(PyObject* value) {
  int overflow = 0;
  const long long small = PyLong_AsLongLongAndOverflow(value, &overflow);
  if (overflow == 0) {
    if (small == -1 && PyErr_Occurred() != nullptr) {
      PyErr_Clear();
      return {1, 1};
    }
    const unsigned long long magnitude =
        small < 0 ? 0ULL - static_cast<unsigned long long>(small) : static_cast<unsigned long long>(small);
    const std::size_t size = decimal_digits(magnitude) + (small < 0 ? 1 : 0);
    return {size, size};
  }
  // int.bit_length, so an int subclass cannot answer for itself.
  PyRef bits = PyRef::steal(
      PyObject_CallMethod(reinterpret_cast<PyObject*>(&PyLong_Type), "bit_length", "O", value));
  const std::size_t bit_length = bits ? PyLong_AsSize_t(bits.get()) : static_cast<std::size_t>(-1);
  if (bit_length == static_cast<std::size_t>(-1)) {
    PyErr_Clear();
    return {1, 1};
  }
  // A value of b bits is at least 2^(b-1), which has more than
  // (b-1) * 0.30102 decimal digits (log10(2) = 0.30103).
  return {1, (bit_length - 1) / 100000 * 30102 + (bit_length - 1) % 100000 * 30102 / 100000 + 1};
}

// A float's text: repr's digits are the shortest that read back, and
// to_chars' shortest layout is never longer than repr's.
JsonFloor float_floor(PyObject* value) {
  const double number = PyFloat_AsDouble(value);
  if (!std::isfinite(number)) return {1, 3};  // NaN, Infinity, -Infinity
  char buffer[32];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, number);
  return {1, static_cast<std::size_t>(written.ptr - buffer)};
}

// A scalar's text; a value dumps cannot write counts nothing (dumps fails).
JsonFloor scalar_floor(PyObject* value) {
  if (value == Py_None || value == Py_True) return {4, 4};
  if (value == Py_False) return {5, 5};
  if (PyUnicode_Check(value)) {
    // Every code point takes at least one byte, between two quotes.
    const Py_ssize_t length = PyUnicode_GetLength(value);
    if (length < 0) {
      PyErr_Clear();
      return {};
    }
    const std::size_t size = static_cast<std::size_t>(length) + 2;
    return {size, size};
  }
  if (PyLong_Check(value)) return int_floor(value);
  if (PyFloat_Check(value)) return float_floor(value);
  return {};
}

// A member name: a str between quotes; dumps writes the other keys it
// accepts (int, float, bool, None) as texts of at least one byte.
JsonFloor key_floor(PyObject* key) {
  if (!PyUnicode_Check(key)) return {3, 3};
  return scalar_floor(key);
}

bool has_key_other_than_str(PyObject* dict) {
  Py_ssize_t position = 0;
  PyObject* key = nullptr;
  PyObject* value = nullptr;
  while (PyDict_Next(dict, &position, &key, &value)) {
    if (!PyUnicode_Check(key)) return true;
  }
  return false;
}

// Walks `root` depth first without recursion and refuses it as soon as
// what its JSON must hold passes a bound, or its containers nest deeper
// than the parser reads (a container inside itself is left to dumps). Each item is counted once per reference to it, so
// a list repeating one large value counts it every time, as dumps writes it.
std::optional<DumpsFailure> check_json_floor(PyObject* root, std::size_t max_compact_bytes) {
  JsonFloor floor;
  std::vector<OpenContainer> open;
  std::unordered_set<PyObject*> enclosing;  // the containers in `open`
  const auto add = [&](JsonFloor part, bool counts_compact) {
    if (counts_compact) floor.compact += part.compact;
    floor.dumps += part.dumps;
    return floor.compact > max_compact_bytes || floor.dumps > kMaxHostReplyBytes;
  };
  // Counts one value; opens it when it is a container dumps walks into.
  const auto visit = [&](PyObject* value, bool counts_compact) -> std::optional<DumpsFailure> {
    const bool is_sequence = PyList_Check(value) || PyTuple_Check(value);
    const bool is_dict = PyDict_CheckExact(value);
    if (!is_sequence && !is_dict) {
      if (add(PyDict_Check(value) ? JsonFloor{2, 2} : scalar_floor(value), counts_compact)) {
        return DumpsFailure::TooLarge;
      }
      return std::nullopt;
    }
    // dumps refuses a container inside itself ("Circular reference
    // detected"); it is not walked again, and dumps reports it.
    if (!enclosing.insert(value).second) return std::nullopt;
    if (open.size() >= json::kMaxNestingDepth) return DumpsFailure::TooDeep;
    if (add({2, 2}, counts_compact)) return DumpsFailure::TooLarge;  // the brackets or braces
    open.push_back(OpenContainer{
        .container = value,
        .is_dict = is_dict,
        .counts_compact = counts_compact && !(is_dict && has_key_other_than_str(value)),
    });
    return std::nullopt;
  };

  if (auto refused = visit(root, true)) return refused;
  while (!open.empty()) {
    OpenContainer& top = open.back();
    PyObject* item = nullptr;
    PyObject* key = nullptr;
    if (top.is_dict) {
      if (!PyDict_Next(top.container, &top.position, &key, &item)) {
        enclosing.erase(top.container);
        open.pop_back();
        continue;
      }
    } else {
      const Py_ssize_t size =
          PyList_Check(top.container) ? PyList_Size(top.container) : PyTuple_Size(top.container);
      if (top.position >= size) {
        enclosing.erase(top.container);
        open.pop_back();
        continue;
      }
      item = PyList_Check(top.container) ? PyList_GetItem(top.container, top.position)
                                         : PyTuple_GetItem(top.container, top.position);
      ++top.position;
    }
    const bool counts_compact = top.counts_compact;
    // A comma before every item but the first; a member's name and colon.
    if (top.written++ > 0 && add({1, 1}, counts_compact)) return DumpsFailure::TooLarge;
    if (key != nullptr) {
      JsonFloor name = key_floor(key);
      ++name.compact;
      ++name.dumps;
      if (add(name, counts_compact)) return DumpsFailure::TooLarge;
    }
    // `top` may move when visit opens a container.
    if (auto refused = visit(item, counts_compact)) return refused;
  }
  return std::nullopt;
}

// The keyword dict of the strict form; a new one per call (cheap, and no
// Python object outlives the call).
PyRef strict_dumps_keywords() {
  PyRef kwargs = PyRef::steal(PyDict_New());
  if (!kwargs) return {};
  PyRef separators = PyRef::steal(Py_BuildValue("(ss)", ",", ":"));
  if (!separators) return {};
  if (PyDict_SetItemString(kwargs.get(), "allow_nan", Py_False) < 0 ||
      PyDict_SetItemString(kwargs.get(), "sort_keys", Py_True) < 0 ||
      PyDict_SetItemString(kwargs.get(), "separators", separators.get()) < 0) {
    return {};
  }
  return kwargs;
}

}  // namespace

PyRef import_host_json() { return PyRef::steal(PyImport_ImportModule("json")); }

std::expected<std::string, DumpsFailure> host_dumps(PyObject* json, PyObject* value, DumpsForm form,
                                                    std::size_t max_compact_bytes) {
  if (auto refused = check_json_floor(value, max_compact_bytes)) return std::unexpected(*refused);
  const auto raised = std::unexpected(DumpsFailure::Raised);
  PyRef dumps = PyRef::steal(PyObject_GetAttrString(json, "dumps"));
  if (!dumps) return raised;
  PyRef args = PyRef::steal(PyTuple_Pack(1, value));
  if (!args) return raised;
  PyRef kwargs;
  if (form == DumpsForm::Strict) {
    kwargs = strict_dumps_keywords();
    if (!kwargs) return raised;
  }
  PyRef text = PyRef::steal(PyObject_Call(dumps.get(), args.get(), kwargs.get()));
  if (!text) return raised;
  auto view = to_bounded_text(text.get(), kMaxHostReplyBytes);
  if (!view) return std::unexpected(view.error() == ReplyRefusal::TooLarge ? DumpsFailure::TooLarge : DumpsFailure::Raised);
  return std::string(*view);
}

std::string host_loads_text(const json::Value& value) { return json::to_compact_string_with_integer_literals(value); }

PyRef host_loads(PyObject* json, std::string_view text) {
  PyRef loads = PyRef::steal(PyObject_GetAttrString(json, "loads"));
  if (!loads) return {};
  PyRef arg = PyRef::steal(new_text(text));
  if (!arg) return {};
  return PyRef::steal(PyObject_CallFunctionObjArgs(loads.get(), arg.get(), nullptr));
}

}  // namespace pellrun::python
