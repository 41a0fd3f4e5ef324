// PoisonableStore<T>: a value behind a named mutex that is poisoned when a
// holder leaves abnormally. A holder that finds the value possibly half
// changed (a C++ exception escaped while the lock was held, or the holder
// called poison() because a callback it ran broke its contract) marks the
// store poisoned; every later lock then fails with Internal
// "embedded_tool_lock_poisoned" and the message "{name} lock poisoned", so a
// store whose invariants may be broken is never read again.
//
// Thread safety: lock() may be called from any thread; the Guard it returns
// holds the mutex until it is destroyed and must stay on that thread.
#pragma once

#include <exception>
#include <expected>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include "core/port_error.h"

namespace pellrun::orchestrator {

// The one code of every poisoned store of the embedded tool ports.
inline constexpr std::string_view kToolLockPoisonedCode = "embedded_tool_lock_poisoned";

// Internal "embedded_tool_lock_poisoned" with "{name} lock poisoned".
inline core::PortError tool_lock_poisoned(std::string_view name) {
  return core::PortError::with_format(core::PortErrorKind::Internal, kToolLockPoisonedCode, "{} lock poisoned", name);
}

template <class T>
class PoisonableStore {
 public:
  // `name` names the lock in the poisoned error ("embedded tool replay").
  template <class... Args>
  explicit PoisonableStore(std::string_view name, Args&&... args)
      : name_(name), value_(std::forward<Args>(args)...) {}
  PoisonableStore(const PoisonableStore&) = delete;
  PoisonableStore& operator=(const PoisonableStore&) = delete;

  class Guard {
   public:
    Guard(Guard&& other) noexcept
        : store_(std::exchange(other.store_, nullptr)), lock_(std::move(other.lock_)), exceptions_(other.exceptions_) {}
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    Guard& operator=(Guard&&) = delete;
    ~Guard() {
      if (store_ != nullptr && std::uncaught_exceptions() > exceptions_) store_->poisoned_ = true;
    }

    T& operator*() const noexcept { return store_->value_; }
    T* operator->() const noexcept { return &store_->value_; }
    // Marks the store poisoned; this guard still holds the lock until it is
    // destroyed, and every later lock fails.
    void poison() noexcept { store_->poisoned_ = true; }
    const std::string& name() const noexcept { return store_->name_; }

   private:
    friend class PoisonableStore;
    Guard(PoisonableStore& store, std::unique_lock<std::mutex> lock) noexcept
        : store_(&store), lock_(std::move(lock)), exceptions_(std::uncaught_exceptions()) {}

    PoisonableStore* store_;
    std::unique_lock<std::mutex> lock_;
    int exceptions_;
  };

  // Blocks until the mutex is free; the poisoned error when a former holder
  // poisoned the store (the mutex is released again before returning).
  std::expected<Guard, core::PortError> lock() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (poisoned_) return std::unexpected(tool_lock_poisoned(name_));
    return Guard(*this, std::move(lock));
  }

  const std::string& name() const noexcept { return name_; }

 private:
  std::mutex mutex_;
  bool poisoned_ = false;  // guarded by mutex_
  std::string name_;
  T value_;                // guarded by mutex_
};

}  // namespace pellrun::orchestrator
