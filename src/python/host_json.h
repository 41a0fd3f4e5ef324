// The host's `json` module as the solver's ports use it: the callback's
// values cross into the runtime as JSON text written by the host's own
// `dumps`, and the runtime's JSON reaches Python through the host's `loads`.
//
// Interpreter lock held for every call. Each returns its result, or nothing
// with the Python exception left set for the caller to consume.
#pragma once

#include "python/py_ref.h"

#include <optional>
#include <string>
#include <string_view>

namespace pellrun::python {

// `import json`.
PyRef import_host_json();

// How `dumps` is called: with no keyword arguments, or strictly
// (allow_nan=False, sort_keys=True, separators=(",", ":")), the form of the
// tool contracts.
enum class DumpsForm { Plain, Strict };

// json.dumps(value, ...) taken as a str (a subclass counts); a result of
// any other type fails with TypeError.
std::optional<std::string> host_dumps(PyObject* json, PyObject* value, DumpsForm form);

// json.loads(text).
PyRef host_loads(PyObject* json, std::string_view text);

}  // namespace pellrun::python
