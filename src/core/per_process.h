// State that belongs to one process.
//
// A child made by fork() has a copy of its parent's memory but only the
// thread that forked. Whatever the other threads held at that moment (a
// lock, a half-made update) stays held in the child, and the child's copy of
// a socket or a TLS session is the parent's very connection. An object that
// holds such things must not be used in a child: the child makes its own.
//
// fork_generation() tells the processes apart: it is 0 in the process that
// loaded the library, and one more in each child forked after that (a
// child's child counts two). An object made with the current generation belongs to
// this process.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace pellrun::core {

// Forks between the process that loaded the library and the calling one.
// Lock-free; any thread.
std::uint64_t fork_generation() noexcept;

// PerProcess<T>: one T for each process. The T is made at construction;
// in a forked child, get() makes the child's own T on first use and leaves
// the parent's copy alone for good: it is never used, never destroyed (its
// destructor could take a lock held by a thread the child does not have,
// or end a connection the parent still uses), only leaked.
//
// Thread safety: in the process that made it, get() only reads and may be
// called from any thread. In a forked child the first get() writes: call
// get() from one thread at a time there. Destroy it when nobody uses it.
template <class T>
class PerProcess {
 public:
  using Make = std::function<std::unique_ptr<T>()>;

  explicit PerProcess(Make make) : make_(std::move(make)), current_(make_()), generation_(fork_generation()) {}
  ~PerProcess() {
    if (generation_ != fork_generation()) (void)current_.release();  // the parent's: leaked
  }
  PerProcess(const PerProcess&) = delete;
  PerProcess& operator=(const PerProcess&) = delete;

  // This process's T. Throws what `make` throws.
  T& get() {
    const std::uint64_t now = fork_generation();
    if (generation_ != now) {
      std::unique_ptr<T> own = make_();
      (void)current_.release();  // the parent's: leaked
      current_ = std::move(own);
      generation_ = now;
    }
    return *current_;
  }

 private:
  Make make_;
  std::unique_ptr<T> current_;
  std::uint64_t generation_;
};

}  // namespace pellrun::core
