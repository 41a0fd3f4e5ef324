// Owning references to Python objects and the pool of references released
// by threads that do not hold the interpreter lock.
//
// PyRef owns one strong reference and releases it when it goes; it must be
// destroyed with the interpreter lock held. release_later() is the one way to
// drop a reference without the lock: the object is queued and released at
// the next entry into the module on any thread (see call_boundary.h).
//
// Once the interpreter finalizes, the host ends every other thread that asks
// for the interpreter lock (pthread_exit, also from inside the host's own
// code that a module call runs). Such a thread unwinds without the lock, so
// whatever drops a reference from a destructor asks python_reachable()
// first and leaves the reference to the ending process when it says no.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <atomic>
#include <utility>

namespace pellrun::python {

// Whether this is the process's main thread, the one that finalizes the
// interpreter.
bool on_finalizing_thread() noexcept;

// Whether this thread may touch Python objects, as a destructor asks: false
// only while the interpreter finalizes (or has finalized), on every thread
// but the finalizing one. Py_IsInitialized() turns false as finalization
// begins, before the host ends any thread.
inline bool python_reachable() noexcept { return Py_IsInitialized() != 0 || on_finalizing_thread(); }

class PyRef {
 public:
  PyRef() = default;
  // Takes over a new reference (nullptr allowed).
  static PyRef steal(PyObject* obj) noexcept { return PyRef(obj); }
  // Adds a reference to a borrowed one.
  static PyRef borrow(PyObject* obj) noexcept {
    Py_XINCREF(obj);
    return PyRef(obj);
  }

  PyRef(const PyRef&) = delete;
  PyRef& operator=(const PyRef&) = delete;
  PyRef(PyRef&& other) noexcept : obj_(std::exchange(other.obj_, nullptr)) {}
  // Releasing a reference may run host code (a finalizer), and the host may
  // end this thread there: neither of these may be noexcept.
  PyRef& operator=(PyRef&& other) {
    if (this != &other) {
      drop();
      obj_ = std::exchange(other.obj_, nullptr);
    }
    return *this;
  }
  ~PyRef() noexcept(false) { drop(); }

  PyObject* get() const noexcept { return obj_; }
  explicit operator bool() const noexcept { return obj_ != nullptr; }
  // Hands the reference to the caller (for returning to the interpreter).
  PyObject* release() noexcept { return std::exchange(obj_, nullptr); }

 private:
  explicit PyRef(PyObject* obj) noexcept : obj_(obj) {}
  void drop() {
    if (obj_ != nullptr && python_reachable()) Py_DECREF(obj_);
  }
  PyObject* obj_ = nullptr;
};

// Drops one reference to `obj`. With the interpreter lock held by a module
// call on this thread it is released at once; otherwise it is queued.
// Neither while the host ends this thread (python_reachable()).
void release_later(PyObject* obj);

namespace detail {
// Whether references are queued; a hint read before taking the queue's
// mutex.
extern std::atomic<bool> g_references_queued;
void drain_queued_references();
}  // namespace detail

// Releases every queued reference. Interpreter lock held.
inline void drain_released_references() {
  if (detail::g_references_queued.load(std::memory_order_acquire)) detail::drain_queued_references();
}

}  // namespace pellrun::python
