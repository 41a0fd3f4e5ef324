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

// Python 3.12 runs the initialiser of a module like this one (single-phase
// initialisation, state kept for the whole process) in an isolated
// sub-interpreter, and refuses the module there only once the initialiser
// has returned it. Made there, the module's types and exit hook would
// belong to that interpreter, and the interpreter recorded below would
// refuse every later import, the main interpreter's included. So the first
// import asks the host beforehand, through the slot by which a definition
// says "not in such a sub-interpreter" (Py_mod_multiple_interpreters set to
// Py_MOD_MULTIPLE_INTERPRETERS_NOT_SUPPORTED, from 3.12 on; the limited API
// of 3.11 names neither): a probe module made from such a definition is
// refused exactly where this module would be, with the host's own
// ImportError, and nothing else happens. (From 3.13 on, the host runs the
// initialiser in the main interpreter.)
constexpr int kMultipleInterpretersSlot = 3;
constexpr unsigned long kFirstVersionWithTheSlot = 0x030C0000;
// The main interpreter's identifier; it keeps every module.
constexpr std::int64_t kMainInterpreter = 0;

PyModuleDef_Slot g_probe_slots[] = {{kMultipleInterpretersSlot, nullptr}, {0, nullptr}};
PyModuleDef g_probe_def = {
    PyModuleDef_HEAD_INIT, "_pellrun", nullptr, 0, nullptr, g_probe_slots, nullptr, nullptr, nullptr,
};

// Whether the host would keep this module if it were made in `interpreter`,
// the current one; false with the host's ImportError set when not (or with
// the error that stopped the question).
bool host_keeps_it_in(std::int64_t interpreter) {
  if (interpreter == kMainInterpreter || Py_Version < kFirstVersionWithTheSlot) return true;
  // The host reads only the spec's name: a bare object with one will do
  // (one made without importing anything).
  PyRef spec = PyRef::steal(PyModule_New(g_probe_def.m_name));
  PyRef name = PyRef::steal(PyUnicode_FromString(g_probe_def.m_name));
  if (!spec || !name || PyObject_SetAttrString(spec.get(), "name", name.get()) < 0) return false;
  return static_cast<bool>(PyRef::steal(PyModule_FromDefAndSpec(&g_probe_def, spec.get())));
}

// The module object and the interpreter that created it; kept for the
// process, guarded by the interpreter lock.
PyObject* g_module = nullptr;
std::int64_t g_interpreter = -1;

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

  // Not a public name (kept out of __all__): raised for internal faults.
  PyObject* panic = native_panic_error_type();
  if (panic == nullptr || PyModule_AddObjectRef(module, "NativePanicError", panic) < 0) return false;
  return true;
}

PyObject* init_module() {
  return call_boundary([]() -> PyObject* {
    const std::int64_t interpreter = PyInterpreterState_GetID(PyInterpreterState_Get());
    if (interpreter < 0) return nullptr;
    // Nothing is made nor recorded where the host refuses the module.
    if (g_interpreter == -1 && !host_keeps_it_in(interpreter)) return nullptr;
    if (g_interpreter == -1) {
      g_interpreter = interpreter;
    } else if (g_interpreter != interpreter) {
      PyErr_SetString(PyExc_ImportError,
                      "_pellrun does not support sub-interpreters: it can only be imported in one interpreter "
                      "per process");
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
