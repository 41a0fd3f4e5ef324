#include "python/instance.h"

#include <fmt/format.h>

#include <vector>

#include "python/call_boundary.h"
#include "python/classes.h"

namespace pellrun::python {

PyTypeObject* create_class(const char* name, int basicsize, const std::string& doc, PyType_Slot* slots) {
  // The spec and its strings must outlive the type: the interpreter keeps
  // pointers to the name. Types live for the whole process, so these do too.
  auto* qualified = new std::string(fmt::format("pellrun.{}", name));
  auto* doc_copy = new std::string(doc);
  auto* all_slots = new std::vector<PyType_Slot>();
  for (PyType_Slot* s = slots; s->slot != 0; ++s) all_slots->push_back(*s);
  all_slots->push_back({Py_tp_doc, const_cast<char*>(doc_copy->c_str())});
  all_slots->push_back({0, nullptr});
  auto* spec = new PyType_Spec{qualified->c_str(), basicsize, 0, Py_TPFLAGS_DEFAULT, all_slots->data()};
  return reinterpret_cast<PyTypeObject*>(PyType_FromSpec(spec));
}

std::string class_doc(const char* name, const char* signature, const char* description) {
  if (signature == nullptr) return description;
  return fmt::format("{}{}\n--\n\n{}", name, signature, description);
}

PyObject* no_constructor(PyTypeObject*, PyObject*, PyObject*) {
  return call_boundary([]() -> PyObject* {
    PyErr_SetString(PyExc_TypeError, "No constructor defined");
    return nullptr;
  });
}

void missing_type_object(const char* class_name) {
  throw NativePanic(fmt::format("failed to create type object for {}", class_name));
}

PyTypeObject* require_type(PyTypeObject* type, const char* class_name) {
  if (type == nullptr) missing_type_object(class_name);
  return type;
}

}  // namespace pellrun::python
