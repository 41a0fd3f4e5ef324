// The layout of every instance of the module's classes, the run-time borrow
// checks on the native record behind an instance, and the type-object
// helpers (slot table, docstrings with text signatures).
//
// An instance holds one native record followed by a borrow counter: 0 free,
// above 0 that many shared borrows, -1 one exclusive borrow. Counters are
// guarded by the interpreter lock. A borrow lasts for one method call, also
// when the method lets the lock go; meanwhile other threads may still take
// shared borrows, never an exclusive one.
#pragma once

#include "python/py_ref.h"

#include <cstdint>
#include <new>
#include <string>
#include <utility>

#include "python/arguments.h"

namespace pellrun::python {

template <class Record>
struct Instance {
  PyObject_HEAD
  Record record;
  std::int64_t borrow;
};

// Allocates an instance of `type` holding `record`; nullptr with an error
// set when the allocation fails (the record is then dropped).
template <class Record>
PyObject* new_instance(PyTypeObject* type, Record record) {
  auto alloc = reinterpret_cast<allocfunc>(PyType_GetSlot(type, Py_tp_alloc));
  PyObject* obj = alloc(type, 0);
  if (obj == nullptr) return nullptr;
  auto* inst = reinterpret_cast<Instance<Record>*>(obj);
  new (&inst->record) Record(std::move(record));
  inst->borrow = 0;
  return obj;
}

// tp_dealloc of every class: drops the record, frees the memory and the
// reference the instance holds on its heap type.
template <class Record>
void dealloc_instance(PyObject* obj) {
  PyTypeObject* type = Py_TYPE(obj);
  auto* inst = reinterpret_cast<Instance<Record>*>(obj);
  inst->record.~Record();
  auto free_fn = reinterpret_cast<freefunc>(PyType_GetSlot(type, Py_tp_free));
  free_fn(obj);
  Py_DECREF(type);
}

// Shared (read) borrow of the record of an instance of `type`. Check ok()
// after construction; on failure the Python exception is set: TypeError
// "'<type>' object cannot be converted to '<Class>'" or RuntimeError
// "Already mutably borrowed".
template <class Record>
class SharedBorrow {
 public:
  SharedBorrow(PyObject* obj, PyTypeObject* type, const char* class_name) {
    if (type == nullptr) return;  // the type error is set
    if (!PyObject_TypeCheck(obj, type)) {
      raise_conversion_error(obj, class_name);
      return;
    }
    auto* inst = reinterpret_cast<Instance<Record>*>(obj);
    if (inst->borrow < 0) {
      PyErr_SetString(PyExc_RuntimeError, "Already mutably borrowed");
      return;
    }
    ++inst->borrow;
    inst_ = inst;
  }
  ~SharedBorrow() {
    // Not while the host ends this thread: the counter is the instance's.
    if (inst_ != nullptr && python_reachable()) --inst_->borrow;
  }
  SharedBorrow(const SharedBorrow&) = delete;
  SharedBorrow& operator=(const SharedBorrow&) = delete;

  bool ok() const noexcept { return inst_ != nullptr; }
  const Record& operator*() const noexcept { return inst_->record; }
  const Record* operator->() const noexcept { return &inst_->record; }

 private:
  Instance<Record>* inst_ = nullptr;
};

// Exclusive (write) borrow; RuntimeError "Already borrowed" while any borrow
// is active.
template <class Record>
class ExclusiveBorrow {
 public:
  ExclusiveBorrow(PyObject* obj, PyTypeObject* type, const char* class_name) {
    if (type == nullptr) return;
    if (!PyObject_TypeCheck(obj, type)) {
      raise_conversion_error(obj, class_name);
      return;
    }
    auto* inst = reinterpret_cast<Instance<Record>*>(obj);
    if (inst->borrow != 0) {
      PyErr_SetString(PyExc_RuntimeError, "Already borrowed");
      return;
    }
    inst->borrow = -1;
    inst_ = inst;
  }
  ~ExclusiveBorrow() {
    if (inst_ != nullptr && python_reachable()) inst_->borrow = 0;
  }
  ExclusiveBorrow(const ExclusiveBorrow&) = delete;
  ExclusiveBorrow& operator=(const ExclusiveBorrow&) = delete;

  bool ok() const noexcept { return inst_ != nullptr; }
  Record& operator*() const noexcept { return inst_->record; }
  Record* operator->() const noexcept { return &inst_->record; }

 private:
  Instance<Record>* inst_ = nullptr;
};

// Creates a heap type "pellrun.<name>" (module "pellrun"), not subclassable,
// without instance dictionary or weak references. `doc` is the complete
// class docstring (text signature line first when there is one). The slot
// table must end with {0, nullptr}; Py_tp_doc is added here.
PyTypeObject* create_class(const char* name, int basicsize, const std::string& doc, PyType_Slot* slots);

// The PyCFunction form a PyMethodDef entry holds for a METH_VARARGS |
// METH_KEYWORDS method. The cast goes through a plain function pointer, the
// documented way to store a function of another signature there.
inline PyCFunction keywords_method(PyCFunctionWithKeywords method) noexcept {
  return reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(method));
}

// "<Name><signature>\n--\n\n<description>"
std::string class_doc(const char* name, const char* signature, const char* description);

// tp_new slot of a class without constructor: TypeError "No constructor defined".
PyObject* no_constructor(PyTypeObject* type, PyObject* args, PyObject* kwargs);

// Ends the call as an internal invariant violation when a class's type
// object could not be created.
[[noreturn]] void missing_type_object(const char* class_name);

}  // namespace pellrun::python
