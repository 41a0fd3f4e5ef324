#include "python/host_json.h"

#include "python/arguments.h"

namespace pellrun::python {

namespace {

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

std::optional<std::string> host_dumps(PyObject* json, PyObject* value, DumpsForm form) {
  PyRef dumps = PyRef::steal(PyObject_GetAttrString(json, "dumps"));
  if (!dumps) return std::nullopt;
  PyRef args = PyRef::steal(PyTuple_Pack(1, value));
  if (!args) return std::nullopt;
  PyRef kwargs;
  if (form == DumpsForm::Strict) {
    kwargs = strict_dumps_keywords();
    if (!kwargs) return std::nullopt;
  }
  PyRef text = PyRef::steal(PyObject_Call(dumps.get(), args.get(), kwargs.get()));
  if (!text) return std::nullopt;
  auto view = to_text(text.get());
  if (!view) return std::nullopt;
  return std::string(*view);
}

PyRef host_loads(PyObject* json, std::string_view text) {
  PyRef loads = PyRef::steal(PyObject_GetAttrString(json, "loads"));
  if (!loads) return {};
  PyRef arg = PyRef::steal(new_text(text));
  if (!arg) return {};
  return PyRef::steal(PyObject_CallFunctionObjArgs(loads.get(), arg.get(), nullptr));
}

}  // namespace pellrun::python
