// The frame every entry into the module runs in (initialiser, constructor,
// method, getter, repr, and the completion functions the event loop calls).
//
// On entry it counts one more level of interpreter-lock ownership on this
// thread and releases the references other threads queued; the body then
// returns a new reference, or nullptr with the Python exception set. A C++
// exception escaping the body is an internal invariant violation: it becomes
// NativePanicError (derived from BaseException, so `except Exception` does
// not catch it). Failing even to raise that ends the process.
#pragma once

#include "python/py_ref.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>

namespace pellrun::python {

// An internal invariant violation with its message (the native "panic").
class NativePanic : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The NativePanicError class, created on first use and kept for the process.
// nullptr with an exception set when it cannot be created.
PyObject* native_panic_error_type() noexcept;

// Sets NativePanicError(message) as the current exception.
void raise_native_panic(const char* message) noexcept;

// Per-thread nesting count of module calls; drains the reference pool.
class CallDepth {
 public:
  CallDepth() noexcept;
  ~CallDepth();
  CallDepth(const CallDepth&) = delete;
  CallDepth& operator=(const CallDepth&) = delete;
};

[[noreturn]] void abort_at_boundary() noexcept;

template <class Body>
PyObject* call_boundary(Body&& body) noexcept {
  try {
    CallDepth depth;
    try {
      return body();
    } catch (const std::exception& e) {
      raise_native_panic(e.what());
      return nullptr;
    } catch (...) {
      raise_native_panic(nullptr);
      return nullptr;
    }
  } catch (...) {
    abort_at_boundary();
  }
}

// The same for slots that return an int status (0 or -1).
template <class Body>
int call_boundary_int(Body&& body) noexcept {
  try {
    CallDepth depth;
    try {
      return body();
    } catch (const std::exception& e) {
      raise_native_panic(e.what());
      return -1;
    } catch (...) {
      raise_native_panic(nullptr);
      return -1;
    }
  } catch (...) {
    abort_at_boundary();
  }
}

}  // namespace pellrun::python
