// Turning a pending Python exception into text, for the Python-backed ports
// of the solver: no Python exception ever crosses a port, so each port
// consumes the exception and passes on a text instead.
//
// Inside a HostInterruption::Scope, every exception consumed here is first
// offered to the scope's record, which keeps one that asks the solve to
// stop (KeyboardInterrupt, SystemExit, ...: host_interruption.h); the text
// is made as for any other. So is what reading it raises in turn (its
// str() or its `code`, Python code that a Ctrl-C can land in).
//
// Every function here is called with the interpreter lock held and leaves
// no exception set.
#pragma once

#include "python/py_ref.h"

#include <string>

namespace pellrun::python {

// The pending exception, consumed, as "{qualname}: {str()}": the type's
// name without its module, a colon, a blank and the exception's text. When
// str() itself raises, "<exception str() failed>" stands in for the text.
// With no exception pending: "SystemError: error return without exception
// set".
std::string take_exception_description();

// Longest error code a tool exception may name, in bytes.
inline constexpr std::size_t kMaxToolErrorCodeBytes = 64;

// The error code named by the pending exception, consumed: its `code`
// attribute when that is a str of 1 to 64 bytes of 0-9, "_" and a-z, else
// "execution_failed" (no attribute, None, another type, an empty, longer or
// otherwise spelled text, or no exception at all).
std::string take_tool_error_code();

// Drops whatever exception is pending.
void discard_exception();

}  // namespace pellrun::python
