// Guarded<T>: a value behind a blocking mutex that is poisoned when an
// internal fault (a C++ exception) escapes while the lock is held. Every
// later lock of a poisoned Guarded throws NativePanic with "<name> poisoned",
// which the call boundary raises as NativePanicError.
//
// Python code may run on the holding thread while the lock is held (garbage
// collection runs finalizers when select builds its list). A lock taken again
// from that thread would wait for itself for ever; it throws NativePanic
// "<name> re-entered by the thread that holds it" instead.
//
// lock() is called with the interpreter lock held. When the mutex is busy it
// waits with the interpreter lock released: the holder may itself be
// waiting for the interpreter lock (building Python objects can run garbage
// collection and with it Python code, during which the interpreter switches
// threads), and waiting while holding it would deadlock.
#pragma once

#include <atomic>
#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "python/call_boundary.h"

namespace pellrun::python {

template <class T>
class Guarded {
 public:
  // `name` names the mutex in the panic texts ("context mutex").
  template <class... Args>
  explicit Guarded(std::string_view name, Args&&... args)
      : poisoned_text_(std::string(name) + " poisoned"),
        reentered_text_(std::string(name) + " re-entered by the thread that holds it"),
        value_(std::forward<Args>(args)...) {}

  class Lock {
   public:
    explicit Lock(Guarded& g) : g_(g), exceptions_(std::uncaught_exceptions()) {
      // Only this thread ever stores its own id, so a relaxed read is exact
      // for the question "does this thread hold the lock?".
      if (g_.owner_.load(std::memory_order_relaxed) == std::this_thread::get_id()) {
        throw NativePanic(g_.reentered_text_);
      }
      lock_ = std::unique_lock<std::mutex>(g_.mu_, std::try_to_lock);
      if (!lock_.owns_lock()) {
        ReleasedInterpreterLock released;
        lock_.lock();
      }
      if (g_.poisoned_) throw NativePanic(g_.poisoned_text_);
      g_.owner_.store(std::this_thread::get_id(), std::memory_order_relaxed);
    }
    ~Lock() {
      if (std::uncaught_exceptions() > exceptions_) g_.poisoned_ = true;
      g_.owner_.store(std::thread::id(), std::memory_order_relaxed);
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
  std::atomic<std::thread::id> owner_{};  // the holding thread; none when free
  std::string poisoned_text_;
  std::string reentered_text_;
  T value_;
};

}  // namespace pellrun::python
