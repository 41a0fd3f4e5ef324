#include "python/call_boundary.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace pellrun::python {

namespace {

thread_local int t_depth = 0;

// References dropped by threads without the interpreter lock. Never
// destroyed: a native thread may drop one until the process ends.
struct ReferencePool {
  std::mutex mu;
  std::vector<PyObject*> items;  // guarded by mu
};
ReferencePool& g_pool = *new ReferencePool();
std::atomic<bool> g_pool_dirty{false};  // a hint read before taking the mutex

constexpr const char* kPanicWithoutMessage = "native code violated an internal invariant";

}  // namespace

bool inside_module_call() noexcept { return t_depth > 0; }

void release_later(PyObject* obj) noexcept {
  if (obj == nullptr) return;
  if (t_depth > 0) {
    Py_DECREF(obj);
    return;
  }
  std::lock_guard lock(g_pool.mu);
  g_pool.items.push_back(obj);
  g_pool_dirty.store(true, std::memory_order_release);
}

void drain_released_references() noexcept {
  std::vector<PyObject*> pending;
  {
    if (!g_pool_dirty.load(std::memory_order_acquire)) return;
    std::lock_guard lock(g_pool.mu);
    pending.swap(g_pool.items);
    g_pool_dirty.store(false, std::memory_order_release);
  }
  for (PyObject* obj : pending) Py_DECREF(obj);
}

CallDepth::CallDepth() noexcept {
  ++t_depth;
  drain_released_references();
}

CallDepth::~CallDepth() { --t_depth; }

ReleasedInterpreterLock::ReleasedInterpreterLock() noexcept : depth_(std::exchange(t_depth, 0)) {
  state_ = PyEval_SaveThread();
}

ReleasedInterpreterLock::~ReleasedInterpreterLock() {
  ExitGate::take_lock_back(state_);
  t_depth = depth_;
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

void raise_native_panic(const char* message) noexcept {
  PyObject* type = native_panic_error_type();
  if (type == nullptr) return;  // the creation error is set
  PyErr_SetString(type, message != nullptr && message[0] != '\0' ? message : kPanicWithoutMessage);
}

void raise_shutting_down() noexcept {
  PyErr_SetString(PyExc_RuntimeError, "the interpreter is shutting down");
}

void abort_at_boundary() noexcept {
  std::fputs("uncaught panic at ffi boundary\n", stderr);
  std::abort();
}

}  // namespace pellrun::python
