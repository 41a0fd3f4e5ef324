// The native module _pellrun. Importing it creates the module object once
// per process, sets __version__, and registers the classes in their fixed
// order, appending every public name to __all__. No thread, runtime,
// environment read or file access happens here; all of that waits for the
// methods that need it.
#include <array>
#include <cstdint>

#include "client/http/http_engine.h"
#include "python/async_bridge.h"
#include "python/call_boundary.h"
#include "python/classes.h"
#include "python/exit_gate.h"
#include "python/instance.h"

namespace pellrun::python {

namespace {

struct ClassEntry {
  const char* name;
  PyTypeObject* (*type)();
};

// Registration order is part of the interface (and of __all__).
constexpr std::array<ClassEntry, 7> kClasses{{
    {"Client", client_type},
    {"Message", message_type},
    {"ChatRequest", chat_request_type},
    {"ChatRequestRef", chat_request_ref_type},
    {"ContextManager", context_manager_type},
    {"TokenEstimator", token_estimator_type},
    {"CanonicalSolver", canonical_solver_type},
}};

PyModuleDef module_def = {
    PyModuleDef_HEAD_INIT,
    "_pellrun",
    "Python module entry point, built as `_pellrun`. The package `pellrun`\n"
    "re-exports this native module under the public name `pellrun`.",
    0,  // no per-module state
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

// The main interpreter's identifier. The module's types, its exit hook and
// the native state its threads reach are made once for the process and
// belong to the interpreter that makes them; only the main interpreter lives
// as long as the process. So the module is made only there, and every other
// interpreter is refused before anything is made or kept, whatever its
// configuration: an isolated one (where Python 3.12 runs the initialiser
// and refuses the module only once it has been made) as well as one that
// shares the main interpreter's lock (where Python accepts it). Refused
// there first, the main interpreter's later import is untouched.
constexpr std::int64_t kMainInterpreter = 0;

// The module object, made in the main interpreter; kept for the process,
// guarded by the interpreter lock.
PyObject* g_module = nullptr;

void append_to_all(PyObject* all, const char* name) {
  PyRef text = PyRef::steal(PyUnicode_FromString(name));
  if (!text || PyList_Append(all, text.get()) < 0) throw NativePanic("could not append __name__ to __all__");
}

// The module body; false with the exception set on failure.
bool fill_module(PyObject* module) {
  if (PyModule_AddStringConstant(module, "__version__", PELLRUN_VERSION) < 0) return false;
  // __all__ is created empty when the module does not have one yet.
  PyRef all = PyRef::steal(PyObject_GetAttrString(module, "__all__"));
  if (!all) {
    PyErr_Clear();
    all = PyRef::steal(PyList_New(0));
    if (!all || PyModule_AddObjectRef(module, "__all__", all.get()) < 0) return false;
  }
  append_to_all(all.get(), "__version__");

  for (const ClassEntry& entry : kClasses) {
    PyTypeObject* type = entry.type();
    if (type == nullptr) return false;
    append_to_all(all.get(), entry.name);
    if (PyModule_AddObjectRef(module, entry.name, reinterpret_cast<PyObject*>(type)) < 0) return false;
  }

  // The interpreter's exit waits for every thread inside the module and
  // lets no new one in (exit_gate.h).
  if (!ExitGate::install()) return false;
  client::HttpEngine::set_loop_ending_hook(&let_go_of_the_completion_thread_state);
  if (!install_completion_fork_handler()) return false;

  // Not a public name (kept out of __all__): raised for internal faults.
  PyObject* panic = native_panic_error_type();
  if (panic == nullptr || PyModule_AddObjectRef(module, "NativePanicError", panic) < 0) return false;
  return true;
}

PyObject* init_module() {
  return call_boundary([]() -> PyObject* {
    const std::int64_t interpreter = PyInterpreterState_GetID(PyInterpreterState_Get());
    if (interpreter < 0) return nullptr;
    if (interpreter != kMainInterpreter) {
      PyErr_SetString(PyExc_ImportError,
                      "_pellrun does not support sub-interpreters: it can only be imported in the main interpreter");
      return nullptr;
    }
    if (g_module != nullptr) return Py_NewRef(g_module);
    PyRef module = PyRef::steal(PyModule_Create(&module_def));
    if (!module) return nullptr;
    if (!fill_module(module.get())) return nullptr;
    g_module = Py_NewRef(module.get());
    return module.release();
  });
}

}  // namespace

}  // namespace pellrun::python

PyMODINIT_FUNC PyInit__pellrun(void) { return pellrun::python::init_module(); }
