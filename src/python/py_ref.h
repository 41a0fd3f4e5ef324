// Owning references to Python objects and the pool of references released
// by threads that do not hold the interpreter lock.
//
// PyRef owns one strong reference and releases it when it goes; it must be
// destroyed with the interpreter lock held. release_later() is the one way to
// drop a reference without the lock: the object is queued and released at
// the next entry into the module on any thread (see call_boundary.h).
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <utility>

namespace pellrun::python {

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
  PyRef& operator=(PyRef&& other) noexcept {
    if (this != &other) {
      Py_XDECREF(obj_);
      obj_ = std::exchange(other.obj_, nullptr);
    }
    return *this;
  }
  ~PyRef() { Py_XDECREF(obj_); }

  PyObject* get() const noexcept { return obj_; }
  explicit operator bool() const noexcept { return obj_ != nullptr; }
  // Hands the reference to the caller (for returning to the interpreter).
  PyObject* release() noexcept { return std::exchange(obj_, nullptr); }

 private:
  explicit PyRef(PyObject* obj) noexcept : obj_(obj) {}
  PyObject* obj_ = nullptr;
};

// Drops one reference to `obj`. With the interpreter lock held by a module
// call on this thread it is released at once; otherwise it is queued.
void release_later(PyObject* obj) noexcept;

// Releases every queued reference. Interpreter lock held.
void drain_released_references() noexcept;

// Whether this thread is inside a module call (and so holds the lock).
bool inside_module_call() noexcept;

}  // namespace pellrun::python
