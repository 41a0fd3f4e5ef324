// _pellrun_probe: a test-only module that drives the solver's Python-backed
// ports directly, the way a solve drives them: every port call is made with
// the interpreter lock released, so the port takes it back itself. Built
// only with the C++ tests (PELLRUN_BUILD_TESTS) and never installed.
//
//   chat(client, prompt, max_tokens, temperature) -> ("ok", text) | ("error", text)
//   tool_callback(obj) -> handle; RuntimeError(code) when construction fails
//   tool_contracts(h) -> str; tool_tables(h) -> (entry_hashes, binding_hashes)
//   tool_execute(h, tool_id, args_text) -> ("ok", text) | ("error", text); a
//       result over the port's bound gives ("error", "embedded_tool_result_too_large")
//   tool_materialize(h, request, token=None)
//       -> ("ok", arguments_text, argument_bytes, reason) | ("error", kind, code, message)
//   tool_doctor_label(h) -> str
//   cancellation_token() -> token; cancel(token)
//   doctor_state() -> state; doctor_ensure(state, probe) -> None | code;
//       doctor_label(state) -> str. probe() returns the profile text, or a
//       tuple (code,) for a failure; a probe that raises unwinds as a native
//       exception through the state, and doctor_ensure raises RuntimeError.
//   drop_references_on_a_thread(obj, count): a native thread drops count
//       references to obj as a thread without the interpreter lock does;
//       wait_for_reference_dropper() joins it.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <variant>

#include "core/cancellation.h"
#include "core/operation_context.h"
#include "core/tool_dispatch.h"
#include "core/tool_materialization.h"
#include "orchestrator/tools/bounded_tool_json.h"
#include "python/arguments.h"
#include "python/binding_error.h"
#include "python/call_boundary.h"
#include "python/doctor_state.h"
#include "python/host_exception.h"
#include "python/official_client.h"
#include "python/python_tool_callback.h"

namespace pellrun::python {

namespace {

// PyCapsule_GetPointer compares these names, so passing a token where a tool is expected raises
// ValueError instead of casting the pointer to the wrong type. A capsule keeps only the pointer to
// its name, which must therefore outlive it.
constexpr const char* kToolCapsule = "pellrun_probe.tool_callback";
constexpr const char* kTokenCapsule = "pellrun_probe.token";
constexpr const char* kDoctorCapsule = "pellrun_probe.doctor_state";

// Frees the holder that wrap allocated. This drops one shared owner; the object itself lives on
// while a running call still has its own copy. T must be the type given to wrap, since the capsule
// stores a void pointer.
template <class T>
void destroy_capsule(PyObject* capsule, const char* name) {
  delete static_cast<std::shared_ptr<T>*>(PyCapsule_GetPointer(capsule, name));
}

// The capsule owns a heap-allocated shared_ptr, not the object directly. When PyCapsule_New fails,
// no destructor will run, so the holder is deleted here and null goes back with the Python
// exception set.
template <class T>
PyObject* wrap(std::shared_ptr<T> value, const char* name, PyCapsule_Destructor destructor) {
  auto* holder = new std::shared_ptr<T>(std::move(value));
  PyObject* capsule = PyCapsule_New(holder, name, destructor);
  if (capsule == nullptr) delete holder;
  return capsule;
}

// Returns a copy of the shared_ptr, which keeps the object alive through a call that gives up the
// interpreter lock, even if Python drops the handle meanwhile. Null means the exception is already
// set, so callers just return nullptr.
template <class T>
std::shared_ptr<T> unwrap(PyObject* capsule, const char* name) {
  auto* holder = static_cast<std::shared_ptr<T>*>(PyCapsule_GetPointer(capsule, name));
  return holder == nullptr ? nullptr : *holder;
}

// A capsule destructor receives nothing but the capsule, so each type needs a plain function that
// fixes the type and name. Both must match the pair used in the wrap call.
void destroy_tool(PyObject* c) { destroy_capsule<PythonToolCallback>(c, kToolCapsule); }
void destroy_token(PyObject* c) { destroy_capsule<core::CancellationToken>(c, kTokenCapsule); }
void destroy_doctor(PyObject* c) { destroy_capsule<DoctorState>(c, kDoctorCapsule); }

// Lengths are passed along so that text with an embedded NUL arrives whole. "s#" reads the length
// as Py_ssize_t, hence the casts in a variadic call.
PyObject* text_result(const std::expected<std::string, std::string>& result) {
  if (result) return Py_BuildValue("(ss#)", "ok", result->data(), static_cast<Py_ssize_t>(result->size()));
  return Py_BuildValue("(ss#)", "error", result.error().data(), static_cast<Py_ssize_t>(result.error().size()));
}

// `ok` tells a failed conversion from a text that is really empty, as both give an empty string.
// Callers must look at it before using the result; on false they rely on to_text having raised.
std::string text_of(PyObject* obj, bool& ok) {
  auto view = to_text(obj);
  ok = view.has_value();
  return ok ? std::string(*view) : std::string();
}

PyObject* chat(PyObject*, PyObject* args) {
  return call_boundary([&]() -> PyObject* {
    PyObject* client = nullptr;
    const char* prompt = nullptr;
    Py_ssize_t prompt_size = 0;
    unsigned long max_tokens = 0;
    double temperature = 0;
    if (!PyArg_ParseTuple(args, "Os#kd", &client, &prompt, &prompt_size, &max_tokens, &temperature)) return nullptr;
    auto port = std::make_shared<PyOfficialClient>(client);
    // Copied while the lock is held, so the released section below works on a C++ string and not
    // on memory owned by a Python object.
    std::string prompt_text(prompt, static_cast<std::size_t>(prompt_size));
    // No Python object may be touched directly in here. The result is turned into a tuple only
    // after the lock is back.
    auto result = without_interpreter_lock([&] {
      return port->chat(prompt_text, static_cast<std::uint32_t>(max_tokens), static_cast<float>(temperature));
    });
    return text_result(result);
  });
}

PyObject* tool_callback(PyObject*, PyObject* args) {
  return call_boundary([&]() -> PyObject* {
    PyObject* obj = nullptr;
    if (!PyArg_ParseTuple(args, "O", &obj)) return nullptr;
    auto created = PythonToolCallback::create(obj);
    if (!created) {
      // A refused object raises instead of giving an ("error", ...) pair, because there is no
      // handle to return.
      raise_error(PyExc_RuntimeError, created.error());
      return nullptr;
    }
    return wrap(std::move(*created), kToolCapsule, destroy_tool);
  });
}

// For the functions whose sole argument is the handle. Null covers both a bad argument list and a
// wrong capsule, each with its exception set; functions with more arguments parse for themselves
// and call unwrap.
std::shared_ptr<PythonToolCallback> tool_arg(PyObject* args) {
  PyObject* capsule = nullptr;
  if (!PyArg_ParseTuple(args, "O", &capsule)) return nullptr;
  return unwrap<PythonToolCallback>(capsule, kToolCapsule);
}

PyObject* tool_contracts(PyObject*, PyObject* args) {
  return call_boundary([&]() -> PyObject* {
    auto tool = tool_arg(args);
    if (!tool) return nullptr;
    auto text = tool->contracts();
    // The result is a pair like that of tool_execute, not a bare string. Both arms of the
    // conditional spell out the same expected type, since the success arm copies text and the
    // other wraps the port's error.
    return text_result(text ? std::expected<std::string, std::string>(std::string(text->text()))
                            : std::expected<std::string, std::string>(std::unexpected(text.error())));
  });
}

// PyDict_SetItem takes its own references, so k and v give theirs up at the end of each round. On
// failure the half-filled dict is dropped by its PyRef; on success release() hands the one
// reference to the caller.
PyObject* dict_of(const std::map<std::string, std::string, std::less<>>& table) {
  PyRef dict = PyRef::steal(PyDict_New());
  if (!dict) return nullptr;
  for (const auto& [key, value] : table) {
    PyRef k = PyRef::steal(new_text(key));
    PyRef v = PyRef::steal(new_text(value));
    if (!k || !v || PyDict_SetItem(dict.get(), k.get(), v.get()) < 0) return nullptr;
  }
  return dict.release();
}

PyObject* tool_tables(PyObject*, PyObject* args) {
  return call_boundary([&]() -> PyObject* {
    auto tool = tool_arg(args);
    if (!tool) return nullptr;
    PyRef entry = PyRef::steal(dict_of(tool->tables().entry_hashes));
    PyRef binding = PyRef::steal(dict_of(tool->tables().binding_hashes));
    if (!entry || !binding) return nullptr;
    // PyTuple_Pack adds its own references, so the two PyRefs can release theirs on return. Entry
    // hashes come first, binding hashes second.
    return PyTuple_Pack(2, entry.get(), binding.get());
  });
}

PyObject* tool_doctor_label(PyObject*, PyObject* args) {
  return call_boundary([&]() -> PyObject* {
    auto tool = tool_arg(args);
    if (!tool) return nullptr;
    return new_text(tool->doctor_label());
  });
}

PyObject* tool_execute(PyObject*, PyObject* args) {
  return call_boundary([&]() -> PyObject* {
    PyObject* capsule = nullptr;
    PyObject* tool_id = nullptr;
    PyObject* arguments = nullptr;
    if (!PyArg_ParseTuple(args, "OUU", &capsule, &tool_id, &arguments)) return nullptr;
    auto tool = unwrap<PythonToolCallback>(capsule, kToolCapsule);
    if (!tool) return nullptr;
    bool ok = false;
    std::string id = text_of(tool_id, ok);
    if (!ok) return nullptr;
    auto parsed = core::parse_json_text(text_of(arguments, ok));
    // This check must come before the one on `parsed`: a failed conversion hands the parser an
    // empty string, and the parse error would then hide the real exception.
    if (!ok) return nullptr;
    // Malformed arguments raise ValueError and do not reach the tool, which keeps a caller's
    // mistake apart from an ("error", ...) pair reported by the port.
    if (!parsed) {
      raise_error(PyExc_ValueError, parsed.error().display());
      return nullptr;
    }
    auto result = without_interpreter_lock([&] { return tool->execute(id, *parsed); });
    if (result) return text_result(std::string(result->text()));
    // The error is a variant. A string is passed on as it is; a null here means the other
    // alternative, the size bound. The pointer reaches into `result`, which lives until the
    // return.
    const std::string* text = std::get_if<std::string>(&result.error());
    // The bound reads as the code the port reports for it.
    return text_result(std::unexpected(text ? *text : orchestrator::tool_result_too_large().code()));
  });
}

// PyDict_GetItemString returns null for a missing key without raising, so the KeyError is set
// here. The text is copied out because the item is only borrowed from the dict.
std::optional<std::string> dict_text(PyObject* dict, const char* key) {
  PyObject* item = PyDict_GetItemString(dict, key);  // borrowed
  if (item == nullptr) {
    PyErr_Format(PyExc_KeyError, "%s", key);
    return std::nullopt;
  }
  auto view = to_text(item);
  if (!view) return std::nullopt;
  return std::string(*view);
}

PyObject* tool_materialize(PyObject*, PyObject* args) {
  return call_boundary([&]() -> PyObject* {
    PyObject* capsule = nullptr;
    PyObject* request = nullptr;
    PyObject* token_capsule = Py_None;
    // "O!" makes the parser itself insist on a dict for the request. The token may be left out or
    // given as None, which come to the same thing.
    if (!PyArg_ParseTuple(args, "OO!|O", &capsule, &PyDict_Type, &request, &token_capsule)) return nullptr;
    auto tool = unwrap<PythonToolCallback>(capsule, kToolCapsule);
    if (!tool) return nullptr;
    auto invocation = dict_text(request, "invocation_id");
    auto capability = dict_text(request, "capability");
    auto plan_hash = dict_text(request, "plan_schema_hash");
    auto schema_hash = dict_text(request, "capability_schema_hash");
    auto contract_hash = dict_text(request, "capability_contract_hash");
    auto plan = dict_text(request, "plan");
    auto mode = dict_text(request, "mode");
    // All seven entries are required. "plan" must be JSON text rather than a nested dict, as it
    // goes through the JSON parser next.
    if (!invocation || !capability || !plan_hash || !schema_hash || !contract_hash || !plan || !mode) return nullptr;
    auto plan_json = core::parse_json_text(std::move(*plan));
    auto mode_value = core::tool_dispatch_mode_from_text(*mode);
    if (!plan_json || !mode_value) {
      PyErr_SetString(PyExc_ValueError, "bad plan or mode");
      return nullptr;
    }
    core::ToolMaterializationRequest req{
        .invocation_id = std::move(*invocation),
        .capability = std::move(*capability),
        .plan_schema_hash = std::move(*plan_hash),
        .capability_schema_hash = std::move(*schema_hash),
        .capability_contract_hash = std::move(*contract_hash),
        .plan = std::move(*plan_json),
        .mode = *mode_value,
        .required = true,
    };

    // Without a token argument this default one is used. No Python handle refers to it, so
    // cancel() has no way to name it.
    core::CancellationToken token;
    if (token_capsule != Py_None) {
      auto shared = unwrap<core::CancellationToken>(token_capsule, kTokenCapsule);
      if (!shared) return nullptr;
      token = *shared;
    }
    auto context = core::OperationContext::root("probe-run", "probe-trace", std::nullopt, token);
    if (!context) {
      raise_error(PyExc_RuntimeError, context.error().display());
      return nullptr;
    }
    // With the lock released, another Python thread can run while the port works, for instance to
    // call cancel() on the token's handle.
    auto result = without_interpreter_lock([&] { return tool->materialize(*context, req); });
    if (!result) {
      const core::PortError& e = result.error();
      const std::string_view kind = core::port_error_kind_name(e.kind());
      // The failure tuple has four items and the success tuple below also has four, so callers
      // must branch on the first item, not on the length.
      return Py_BuildValue("(ss#s#s#)", "error", kind.data(), static_cast<Py_ssize_t>(kind.size()), e.code().data(),
                           static_cast<Py_ssize_t>(e.code().size()), e.message().data(),
                           static_cast<Py_ssize_t>(e.message().size()));
    }
    // Absent arguments come out as empty text, still under "ok"; the reason in the last place goes
    // along with them.
    const std::string_view text = result->arguments ? result->arguments->text() : std::string_view();
    // "I" reads an unsigned int from the variadic list, so argument_bytes must be cast to exactly
    // that width. The text view points into `result`, and Py_BuildValue copies it before `result`
    // goes away.
    return Py_BuildValue("(ss#Is#)", "ok", text.data(), static_cast<Py_ssize_t>(text.size()),
                         static_cast<unsigned>(result->argument_bytes), result->reason.data(),
                         static_cast<Py_ssize_t>(result->reason.size()));
  });
}

PyObject* cancellation_token(PyObject*, PyObject*) {
  return call_boundary([&]() -> PyObject* {
    return wrap(std::make_shared<core::CancellationToken>(), kTokenCapsule, destroy_token);
  });
}

PyObject* cancel(PyObject*, PyObject* args) {
  return call_boundary([&]() -> PyObject* {
    PyObject* capsule = nullptr;
    if (!PyArg_ParseTuple(args, "O", &capsule)) return nullptr;
    auto token = unwrap<core::CancellationToken>(capsule, kTokenCapsule);
    if (!token) return nullptr;
    token->cancel();
    Py_RETURN_NONE;
  });
}

// The state lives as long as its handle, so several doctor_ensure calls on one handle work on the
// same state, while a new handle starts afresh.
PyObject* doctor_state(PyObject*, PyObject*) {
  return call_boundary(
      [&]() -> PyObject* { return wrap(std::make_shared<DoctorState>(), kDoctorCapsule, destroy_doctor); });
}

// The error a probe that raised unwinds with; `text` keeps the whole
// description (what() would end at a NUL).
struct ProbeRaised : std::runtime_error {
  explicit ProbeRaised(std::string description) : std::runtime_error("probe raised"), text(std::move(description)) {}
  std::string text;
};

PyObject* doctor_ensure(PyObject*, PyObject* args) {
  return call_boundary([&]() -> PyObject* {
    PyObject* capsule = nullptr;
    PyObject* probe = nullptr;
    if (!PyArg_ParseTuple(args, "OO", &capsule, &probe)) return nullptr;
    auto state = unwrap<DoctorState>(capsule, kDoctorCapsule);
    if (!state) return nullptr;
    std::expected<void, std::string> outcome;
    try {
      // Called with the interpreter lock held, unlike the port calls above. `probe` is borrowed,
      // which is enough because the argument tuple keeps it alive until this function returns.
      outcome = state->ensure([probe]() -> DoctorState::ProbeOutcome {
        PyRef answer = PyRef::steal(PyObject_CallNoArgs(probe));
        // Takes the pending Python exception and carries its description in a C++ one, which then
        // unwinds through ensure() to the handler below.
        if (!answer) throw ProbeRaised(take_exception_description());
        // A tuple marks a failure and its first item is the code: ("x",) ends as the error "x",
        // while a plain "x" would be taken as the profile text.
        if (PyTuple_Check(answer.get())) {
          bool ok = false;
          std::string code = text_of(PyTuple_GetItem(answer.get(), 0), ok);
          if (!ok) throw ProbeRaised(take_exception_description());
          return std::unexpected(std::move(code));
        }
        bool ok = false;
        std::string profile = text_of(answer.get(), ok);
        if (!ok) throw ProbeRaised(take_exception_description());
        return profile;
      });
    } catch (const ProbeRaised& e) {
      raise_error(PyExc_RuntimeError, e.text);
      return nullptr;
    }
    // A probe failure is an ordinary answer: its code is returned as a string and nothing is
    // raised. None stands for success.
    if (outcome) Py_RETURN_NONE;
    return new_text(outcome.error());
  });
}

PyObject* doctor_label(PyObject*, PyObject* args) {
  return call_boundary([&]() -> PyObject* {
    PyObject* capsule = nullptr;
    if (!PyArg_ParseTuple(args, "O", &capsule)) return nullptr;
    auto state = unwrap<DoctorState>(capsule, kDoctorCapsule);
    if (!state) return nullptr;
    return new_text(state->label());
  });
}

// A native thread that drops `count` references to one object, each the way
// a thread without the interpreter lock does (release_later), while the
// caller goes on; wait_for_reference_dropper() joins it. Never destroyed:
// a thread still joinable at exit would end the process.
std::thread& g_reference_dropper = *new std::thread();

PyObject* drop_references_on_a_thread(PyObject*, PyObject* args) {
  return call_boundary([&]() -> PyObject* {
    PyObject* obj = nullptr;
    Py_ssize_t count = 0;
    if (!PyArg_ParseTuple(args, "On", &obj, &count)) return nullptr;
    // A thread stays joinable after its work is done, until it is joined, so
    // wait_for_reference_dropper() is needed between two runs. Assigning over a joinable
    // std::thread would terminate the process.
    if (g_reference_dropper.joinable()) {
      raise_error(PyExc_RuntimeError, "a reference dropper runs already");
      return nullptr;
    }
    // All references are taken up front, while the lock is held, so the object cannot die under
    // the new thread. A count of 3 adds three here and the thread gives back three; zero or less
    // does nothing in either loop.
    for (Py_ssize_t i = 0; i < count; ++i) Py_INCREF(obj);
    // Captured by value, because this function returns while the thread may still be running.
    g_reference_dropper = std::thread([obj, count] {
      for (Py_ssize_t i = 0; i < count; ++i) release_later(obj);
    });
    Py_RETURN_NONE;
  });
}

PyObject* wait_for_reference_dropper(PyObject*, PyObject*) {
  return call_boundary([&]() -> PyObject* {
    if (g_reference_dropper.joinable()) {
      // Joining can block. Keeping the lock meanwhile would stall the other Python threads, and
      // would deadlock if the joined thread came to need it. The scope ends right after the join,
      // so the lock is back before None is returned. With no thread to join, the call returns at
      // once.
      ReleasedInterpreterLock released;
      g_reference_dropper.join();
    }
    Py_RETURN_NONE;
  });
}

// The flags must fit the parsing: METH_VARARGS functions get an argument tuple, METH_NOARGS ones
// get null and so leave that parameter unnamed. The null entry ends the table, which must outlive
// the module's functions.
PyMethodDef kFunctions[] = {
    {"chat", chat, METH_VARARGS, nullptr},
    {"tool_callback", tool_callback, METH_VARARGS, nullptr},
    {"tool_contracts", tool_contracts, METH_VARARGS, nullptr},
    {"tool_tables", tool_tables, METH_VARARGS, nullptr},
    {"tool_doctor_label", tool_doctor_label, METH_VARARGS, nullptr},
    {"tool_execute", tool_execute, METH_VARARGS, nullptr},
    {"tool_materialize", tool_materialize, METH_VARARGS, nullptr},
    {"cancellation_token", cancellation_token, METH_NOARGS, nullptr},
    {"cancel", cancel, METH_VARARGS, nullptr},
    {"doctor_state", doctor_state, METH_NOARGS, nullptr},
    {"doctor_ensure", doctor_ensure, METH_VARARGS, nullptr},
    {"doctor_label", doctor_label, METH_VARARGS, nullptr},
    {"drop_references_on_a_thread", drop_references_on_a_thread, METH_VARARGS, nullptr},
    {"wait_for_reference_dropper", wait_for_reference_dropper, METH_NOARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

// The size 0 declares no per-module storage; what outlasts a call sits in the capsules and in the
// process-wide g_reference_dropper.
PyModuleDef kModule = {PyModuleDef_HEAD_INIT, "_pellrun_probe", "Test-only access to the solver's ports.", 0,
                       kFunctions, nullptr, nullptr, nullptr, nullptr};

}  // namespace

}  // namespace pellrun::python

// The import system looks for PyInit_ followed by the module name, so the leading underscore of
// _pellrun_probe gives the double one here. Renaming the module means changing both.
PyMODINIT_FUNC PyInit__pellrun_probe(void) { return PyModule_Create(&pellrun::python::kModule); }
