#include "python/exit_gate.h"

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "client/http/http_engine.h"
#include "python/call_boundary.h"

namespace pellrun::python {

namespace {

// The gate in one word: the number of threads inside the module, and the
// shutting-down flag. Admitting a thread and setting the flag are
// read-modify-writes of this one word, so a thread either came in before
// the closer looked (and is waited for) or sees the flag (and stays out).
constexpr std::uint32_t kShuttingDown = 1u << 31;
constexpr std::uint32_t kThreadsInside = kShuttingDown - 1;
std::atomic<std::uint32_t> g_gate{0};

// How many Inside scopes this thread has open; it counts in g_gate while
// above zero.
thread_local int t_inside = 0;
// Whether this thread closed the gate.
thread_local bool t_closer = false;

// This process's shutdown token; never destroyed (threads may look at it
// until the process ends).
const core::CancellationToken* g_shutdown = new core::CancellationToken();

// A forked child has only the thread that forked: the gate counts that one
// alone, and the registrations of the others, which the child does not
// have, must never run there (a fresh token, cancelled when the gate was
// already closing).
void forget_other_threads_in_child() {
  const std::uint32_t shutting_down = g_gate.load(std::memory_order_relaxed) & kShuttingDown;
  g_gate.store(shutting_down | (t_inside > 0 ? 1 : 0), std::memory_order_relaxed);
  g_shutdown = new core::CancellationToken();
  if (shutting_down != 0) g_shutdown->cancel();
}

PyObject* exit_hook(PyObject*, PyObject*) {
  return call_boundary([]() -> PyObject* {
    ExitGate::close_and_wait();
    Py_RETURN_NONE;
  });
}

PyMethodDef kExitHookDef = {"_pellrun_exit_hook", exit_hook, METH_NOARGS,
                            "Waits for the threads inside pellrun before the interpreter finalizes."};

}  // namespace

bool ExitGate::install() {
  static bool installed = false;  // guarded by the interpreter lock
  if (installed) return true;
  PyRef atexit = PyRef::steal(PyImport_ImportModule("atexit"));
  if (!atexit) return false;
  PyRef hook = PyRef::steal(PyCFunction_NewEx(&kExitHookDef, nullptr, nullptr));
  if (!hook) return false;
  PyRef registered = PyRef::steal(PyObject_CallMethod(atexit.get(), "register", "O", hook.get()));
  if (!registered) return false;
  if (const int failed = pthread_atfork(nullptr, nullptr, forget_other_threads_in_child); failed != 0) {
    PyErr_SetString(PyExc_OSError, "could not register the exit gate's fork handler");
    return false;
  }
  installed = true;
  return true;
}

ExitGate::Inside::Inside(Admission admission) noexcept : admitted_(false) {
  if (t_inside > 0) {
    // Nested: the closer waits for this thread anyway. Only a callback into
    // the host is refused once the gate closes, so the native work ends.
    if (admission == Admission::kHostCallback && !t_closer && shutting_down()) return;
  } else {
    std::uint32_t gate = g_gate.load(std::memory_order_acquire);
    do {
      if ((gate & kShuttingDown) != 0 && !t_closer) return;
    } while (!g_gate.compare_exchange_weak(gate, gate + 1, std::memory_order_acq_rel, std::memory_order_acquire));
  }
  ++t_inside;
  admitted_ = true;
}

ExitGate::Inside::~Inside() {
  if (!admitted_ || --t_inside > 0) return;
  const std::uint32_t gate = g_gate.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if ((gate & kShuttingDown) != 0) g_gate.notify_all();
}

bool ExitGate::shutting_down() noexcept { return (g_gate.load(std::memory_order_acquire) & kShuttingDown) != 0; }

const core::CancellationToken& ExitGate::shutdown_token() noexcept { return *g_shutdown; }

void ExitGate::take_lock_back(PyThreadState* state) noexcept {
  if (t_inside > 0 || t_closer) {
    PyEval_RestoreThread(state);
    return;
  }
  const Inside inside(Admission::kHostCallback);
  if (inside.admitted()) {
    PyEval_RestoreThread(state);
    return;
  }
  for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

void ExitGate::close_and_wait() {
  t_closer = true;
  // The hook runs inside its own module call: that one is the closer's.
  const std::uint32_t own = t_inside > 0 ? 1 : 0;
  const ReleasedInterpreterLock released;
  std::uint32_t gate = g_gate.fetch_or(kShuttingDown, std::memory_order_acq_rel) | kShuttingDown;
  shutdown_token().cancel();
  while ((gate & kThreadsInside) != own) {
    g_gate.wait(gate, std::memory_order_acquire);
    gate = g_gate.load(std::memory_order_acquire);
  }
  // Nothing of the module can start a call any more: the engine's thread is
  // stopped while the process's static objects, which it uses, still live.
  client::HttpEngine::stop_shared();
}

}  // namespace pellrun::python
