// Guarded<T>: a value behind a blocking mutex that is poisoned when an
// internal fault (a C++ exception) escapes while the lock is held. Every
// later lock of a poisoned Guarded throws NativePanic with the given text,
// which the call boundary raises as NativePanicError.
//
// lock() is called with the interpreter lock held. When the mutex is busy it
// waits with the interpreter lock released: the holder may itself be
// waiting for the interpreter lock (building Python objects can run garbage
// collection and with it Python code, during which the interpreter switches
// threads), and waiting while holding it would deadlock.
#pragma once

#include <exception>
#include <mutex>
#include <string>
#include <utility>

#include "python/call_boundary.h"

namespace pellrun::python {

template <class T>
class Guarded {
 public:
  template <class... Args>
  explicit Guarded(std::string poisoned_text, Args&&... args)
      : poisoned_text_(std::move(poisoned_text)), value_(std::forward<Args>(args)...) {}

  class Lock {
   public:
    explicit Lock(Guarded& g) : g_(g), lock_(g.mu_, std::try_to_lock), exceptions_(std::uncaught_exceptions()) {
      if (!lock_.owns_lock()) {
        Py_BEGIN_ALLOW_THREADS
        lock_.lock();
        Py_END_ALLOW_THREADS
      }
      if (g_.poisoned_) throw NativePanic(g_.poisoned_text_);
    }
    ~Lock() {
      if (std::uncaught_exceptions() > exceptions_) g_.poisoned_ = true;
    }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    T& operator*() const noexcept { return g_.value_; }
    T* operator->() const noexcept { return &g_.value_; }

   private:
    Guarded& g_;
    std::unique_lock<std::mutex> lock_;
    int exceptions_;
  };

  Lock lock() { return Lock(*this); }

 private:
  std::mutex mu_;
  bool poisoned_ = false;  // guarded by mu_
  std::string poisoned_text_;
  T value_;
};

}  // namespace pellrun::python
