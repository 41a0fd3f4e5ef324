// The native module _pellrun: created on import with its version and its
// public names; no thread, environment read or file access happens here.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

namespace {

int exec_module(PyObject* module) {
  if (PyModule_AddStringConstant(module, "__version__", PELLRUN_VERSION) < 0) return -1;
  PyObject* all = PyList_New(0);
  if (all == nullptr) return -1;
  if (PyModule_AddObject(module, "__all__", all) < 0) {
    Py_DECREF(all);
    return -1;
  }
  return 0;
}

PyModuleDef_Slot module_slots[] = {
    {Py_mod_exec, reinterpret_cast<void*>(exec_module)},
    {0, nullptr},
};

PyModuleDef module_def = {
    PyModuleDef_HEAD_INIT,
    "_pellrun",
    "Native core of pellrun.",
    0,
    nullptr,
    module_slots,
    nullptr,
    nullptr,
    nullptr,
};

}  // namespace

PyMODINIT_FUNC PyInit__pellrun(void) { return PyModuleDef_Init(&module_def); }
