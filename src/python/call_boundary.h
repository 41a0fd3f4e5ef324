// The frame every entry into the module runs in (initialiser, constructor,
// method, getter, repr, and the completion functions the event loop calls),
// and its counterpart for native work done with the interpreter lock let go.
//
// On entry it asks the exit gate for admission as a module call
// (exit_gate.h): while the interpreter shuts down, a call on a thread that
// is not already inside the module (nor the closer) raises RuntimeError
// "the interpreter is shutting down" at once, before it runs any host code
// or lets the lock go. Admitted, the thread counts as inside the module
// until the frame ends, and the interpreter does not finalize before then.
// The frame then counts one more level of interpreter-lock ownership on
// this thread and releases the references other threads queued; the body
// returns a new reference (or, for slots with a status, 0), or its failure
// value (nullptr or -1) with the Python exception set. A C++ exception
// escaping the body is an internal invariant violation: it becomes
// NativePanicError (derived from BaseException, so `except Exception` does
// not catch it). Failing even to raise that ends the process. The one
// unwinding that passes through untouched is the host ending the thread
// (abi::__forced_unwind): the frame may never stop it, so call_boundary is
// not noexcept.
#pragma once

#include "python/py_ref.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "python/exit_gate.h"
#include "python/thread_presence.h"

namespace pellrun::python {

// An internal invariant violation with its message (the native "panic").
class NativePanic : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The NativePanicError class, created on first use and kept for the process.
// nullptr with an exception set when it cannot be created.
PyObject* native_panic_error_type() noexcept;

// Sets NativePanicError(message) as the current exception. (Setting an
// exception may run host code, where the host may end the thread: not
// noexcept, as everything here that may.)
void raise_native_panic(const char* message);

// Sets the RuntimeError of a module call refused because the interpreter
// is shutting down.
void raise_shutting_down();

// Per-thread nesting count of module calls holding the interpreter lock
// (ThreadPresence::call_depth); drains the reference pool.
class CallDepth {
 public:
  explicit CallDepth(ThreadPresence& thread = this_thread()) : thread_(thread) {
    ++thread_.call_depth;
    drain_released_references();
  }
  ~CallDepth() { --thread_.call_depth; }
  CallDepth(const CallDepth&) = delete;
  CallDepth& operator=(const CallDepth&) = delete;

 private:
  ThreadPresence& thread_;
};

[[noreturn]] void abort_at_boundary() noexcept;

// What a body returns on failure: nullptr for functions returning an
// object, -1 for slots returning an int status.
template <class Result>
constexpr Result boundary_failure() noexcept {
  static_assert(std::is_same_v<Result, PyObject*> || std::is_same_v<Result, int>,
                "a module entry returns PyObject* or an int status");
  if constexpr (std::is_same_v<Result, PyObject*>) {
    return nullptr;
  } else {
    return -1;
  }
}

template <class Body>
auto call_boundary(Body&& body) -> decltype(body()) {
  using Result = decltype(body());
  ThreadPresence& thread = this_thread();
  const ExitGate::Inside inside(ExitGate::Admission::kModuleCall, thread);
  if (!inside.admitted()) {
    raise_shutting_down();
    return boundary_failure<Result>();
  }
  try {
    CallDepth depth(thread);
    try {
      return body();
    } catch (const abi::__forced_unwind&) {
      throw;
    } catch (const std::exception& e) {
      raise_native_panic(e.what());
      return boundary_failure<Result>();
    } catch (...) {
      raise_native_panic(nullptr);
      return boundary_failure<Result>();
    }
  } catch (const abi::__forced_unwind&) {
    throw;
  } catch (...) {
    abort_at_boundary();
  }
}

// Lets the interpreter lock go for the scope's life and takes it back at
// the end. Begin it on a thread that holds the lock inside a module call.
// The thread stays inside the module for the exit gate meanwhile, so it
// takes the lock back even while the interpreter shuts down (the gate's
// closer waits for it: finalization cannot have begun); native work here
// that may take long must end on ExitGate::shutdown_token(). For the
// references, while it lasts the thread does not count as inside a module
// call, so a reference dropped meanwhile (release_later) is queued rather
// than released without the lock. Nothing of Python may be touched in the
// scope; a nested PythonEntry may take the lock again for a call.
//
// When the gate's hook never ran, the host may end the thread in the wait
// for the lock (exit_gate.h): the destructor then ends by the host's
// unwinding (so it is not noexcept), and one that runs while the thread
// unwinds so leaves the lock alone.
class ReleasedInterpreterLock {
 public:
  ReleasedInterpreterLock() noexcept;
  ~ReleasedInterpreterLock() noexcept(false);
  ReleasedInterpreterLock(const ReleasedInterpreterLock&) = delete;
  ReleasedInterpreterLock& operator=(const ReleasedInterpreterLock&) = delete;

 private:
  PyThreadState* state_;
  int depth_;
};

// Runs f() with the interpreter lock released, for native work that may
// block or take long; called with the lock held, inside a call boundary.
// f must not touch Python objects. An exception that f throws is thrown
// again once the lock is back, where the call boundary can report it
// (raising it without the lock would crash the interpreter).
template <class F>
auto without_interpreter_lock(F&& f) -> decltype(f()) {
  using Result = decltype(f());
  std::exception_ptr failure;
  if constexpr (std::is_void_v<Result>) {
    {
      ReleasedInterpreterLock released;
      try {
        f();
      } catch (const abi::__forced_unwind&) {
        throw;
      } catch (...) {
        failure = std::current_exception();
      }
    }
    if (failure) std::rethrow_exception(failure);
  } else {
    std::optional<Result> result;
    {
      ReleasedInterpreterLock released;
      try {
        result.emplace(f());
      } catch (const abi::__forced_unwind&) {
        throw;
      } catch (...) {
        failure = std::current_exception();
      }
    }
    if (failure) std::rethrow_exception(failure);
    return std::move(*result);
  }
}

}  // namespace pellrun::python
