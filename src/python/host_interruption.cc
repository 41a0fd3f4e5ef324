#include "python/host_interruption.h"

#include <utility>

namespace pellrun::python {

namespace {

// The record of the innermost Scope on this thread.
thread_local HostInterruption* t_current = nullptr;

}  // namespace

HostInterruption::~HostInterruption() {
  release_later(type_);
  release_later(value_);
  release_later(traceback_);
}

void HostInterruption::offer(PyObject* type, PyObject* value, PyObject* traceback) noexcept {
  if (type == nullptr || type_ != nullptr) return;
  // After normalisation the value is an instance of the type; a missing
  // value (which normalisation never leaves) is judged by the type.
  if (PyErr_GivenExceptionMatches(value != nullptr ? value : type, PyExc_Exception)) return;
  keep(Py_NewRef(type), Py_XNewRef(value), Py_XNewRef(traceback));
}

bool HostInterruption::check_signals() {
  if (PyErr_CheckSignals() == 0) return stopped();
  PyObject* type = nullptr;
  PyObject* value = nullptr;
  PyObject* traceback = nullptr;
  PyErr_Fetch(&type, &value, &traceback);
  PyErr_NormalizeException(&type, &value, &traceback);
  if (type == nullptr || type_ != nullptr) {
    // Only the first exception is kept.
    Py_XDECREF(type);
    Py_XDECREF(value);
    Py_XDECREF(traceback);
    return stopped();
  }
  keep(type, value, traceback);
  return true;
}

bool HostInterruption::restore() noexcept {
  if (type_ == nullptr) return false;
  PyErr_Restore(std::exchange(type_, nullptr), std::exchange(value_, nullptr), std::exchange(traceback_, nullptr));
  return true;
}

void HostInterruption::keep(PyObject* type, PyObject* value, PyObject* traceback) noexcept {
  type_ = type;
  value_ = value;
  traceback_ = traceback;
  stopped_.store(true, std::memory_order_release);
  // Wakes every wait of the solve. The callbacks it runs are native and
  // short, and by the threading rules no thread waits for the interpreter
  // lock while holding a mutex they take, so running them with the lock
  // held cannot deadlock.
  solve_.cancel();
}

HostInterruption::Scope::Scope(HostInterruption& record) noexcept : previous_(std::exchange(t_current, &record)) {}

HostInterruption::Scope::~Scope() { t_current = previous_; }

HostInterruption* HostInterruption::current() noexcept { return t_current; }

}  // namespace pellrun::python
