#include "python/call_boundary.h"

#include <pthread.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace pellrun::python {

namespace {

// References dropped by threads without the interpreter lock. Never
// destroyed: a native thread may drop one until the process ends.
struct ReferencePool {
  std::mutex mu;
  std::vector<PyObject*> items;  // guarded by mu
};
ReferencePool* g_pool = new ReferencePool();

// A forked child has only the forking thread. A pool whose lock a thread of
// the parent held at the fork would stay locked there for ever: the child
// gets a pool of its own, and the references queued in the parent's are
// never released in the child (leaked, as is the pool).
void own_pool_in_child() {
  if (g_pool->mu.try_lock()) {
    g_pool->mu.unlock();
    return;
  }
  g_pool = new ReferencePool();
}

// Installed when the library loads (see core/per_process.cc).
const bool g_own_pool_in_children = pthread_atfork(nullptr, nullptr, own_pool_in_child) == 0;

constexpr const char* kPanicWithoutMessage = "native code violated an internal invariant";

}  // namespace

namespace detail {

std::atomic<bool> g_references_queued{false};

void drain_queued_references() {
  std::vector<PyObject*> pending;
  {
    std::lock_guard lock(g_pool->mu);
    pending.swap(g_pool->items);
    g_references_queued.store(false, std::memory_order_release);
  }
  for (PyObject* obj : pending) Py_DECREF(obj);
}

}  // namespace detail

void release_later(PyObject* obj) {
  if (obj == nullptr) return;
  if (inside_module_call()) {
    if (python_reachable()) Py_DECREF(obj);
    return;
  }
  std::lock_guard lock(g_pool->mu);
  g_pool->items.push_back(obj);
  detail::g_references_queued.store(true, std::memory_order_release);
}

ReleasedInterpreterLock::ReleasedInterpreterLock() noexcept
    : depth_(std::exchange(this_thread().call_depth, 0)) {
  state_ = PyEval_SaveThread();
}

ReleasedInterpreterLock::~ReleasedInterpreterLock() noexcept(false) {
  ThreadPresence& thread = this_thread();
  // The host ended this thread in a wait for the lock further in, and this
  // runs as it unwinds: the lock is not to be had.
  if (thread.ending) return;
  ExitGate::take_lock_back(state_);
  thread.call_depth = depth_;
}

PyObject* native_panic_error_type() noexcept {
  // Created once under the interpreter lock and never released.
  static PyObject* type = nullptr;
  if (type == nullptr) {
    type = PyErr_NewExceptionWithDoc(
        "pellrun.NativePanicError",
        "Raised when native code violates an internal invariant. Derived from\n"
        "BaseException, so handlers for Exception do not catch it.",
        PyExc_BaseException, nullptr);
  }
  return type;
}

void raise_native_panic(const char* message) {
  PyObject* type = native_panic_error_type();
  if (type == nullptr) return;  // the creation error is set
  PyErr_SetString(type, message != nullptr && message[0] != '\0' ? message : kPanicWithoutMessage);
}

void raise_shutting_down() {
  PyErr_SetString(PyExc_RuntimeError, "the interpreter is shutting down");
}

void abort_at_boundary() noexcept {
  std::fputs("uncaught panic at ffi boundary\n", stderr);
  std::abort();
}

}  // namespace pellrun::python
