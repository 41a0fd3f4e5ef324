#include "core/libcrypto_use.h"

#include <openssl/crypto.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>

namespace pellrun::core {

namespace {

// The scopes in flight (the low bits), the forks waiting for them to end (a
// count in the next bits) and the flag set once the process exits.
constexpr std::uint32_t kExiting = 1u << 31;
constexpr std::uint32_t kForkUnit = 1u << 24;
constexpr std::uint32_t kScopes = kForkUnit - 1;
std::atomic<std::uint32_t> g_uses{0};

// Until `done` holds for the word, as other threads change it.
template <class Done>
std::uint32_t wait_until(Done done) {
  std::uint32_t uses = g_uses.load(std::memory_order_acquire);
  while (!done(uses)) {
    g_uses.wait(uses, std::memory_order_acquire);
    uses = g_uses.load(std::memory_order_acquire);
  }
  return uses;
}

void close_for_exit() {
  g_uses.fetch_or(kExiting, std::memory_order_acq_rel);
  wait_until([](std::uint32_t uses) { return (uses & kScopes) == 0; });
}

// A forked child has only the forking thread, and OpenSSL's locks do not
// start afresh there: a lock that a digest on another thread held at the
// fork would stay held in the child for ever, and so would the guard of a
// table that thread was making. So a fork lets no new scope begin and waits
// for the scopes in flight (digests of the library's own texts: short).
void before_fork() {
  g_uses.fetch_add(kForkUnit, std::memory_order_acq_rel);
  wait_until([](std::uint32_t uses) { return (uses & kScopes) == 0; });
}

void after_fork_in_parent() {
  g_uses.fetch_sub(kForkUnit, std::memory_order_acq_rel);
  g_uses.notify_all();
}

// The child's one thread is in no scope, and no fork of the child is under way.
void after_fork_in_child() {
  g_uses.store(g_uses.load(std::memory_order_relaxed) & kExiting, std::memory_order_relaxed);
}

// OpenSSL first, so that its exit handler is registered before this one.
// An empty option set would return at once without initialising anything
// (the handler would then come with the first digest, after this one); the
// digests are what the scopes use anyway. Done when the library loads: done
// by the first scope, an exit() on another thread could run OpenSSL's
// handler between the two registrations, under a digest about to begin.
const bool g_handlers_registered = [] {
  OPENSSL_init_crypto(OPENSSL_INIT_ADD_ALL_DIGESTS, nullptr);
  const bool at_exit = std::atexit(close_for_exit) == 0;
  return pthread_atfork(before_fork, after_fork_in_parent, after_fork_in_child) == 0 && at_exit;
}();

void leave() noexcept {
  const std::uint32_t left = g_uses.fetch_sub(1, std::memory_order_acq_rel) - 1;
  // The last scope of those an exit or a fork waits for.
  if ((left & kScopes) == 0 && left != 0) g_uses.notify_all();
}

}  // namespace

LibcryptoUse::LibcryptoUse() noexcept {
  for (;;) {
    const std::uint32_t before = g_uses.fetch_add(1, std::memory_order_acq_rel);
    if ((before & ~kScopes) == 0) return;
    leave();
    if ((before & kExiting) != 0) {
      // The process is exiting and OpenSSL's state goes next: this thread
      // waits for the end.
      for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
    }
    // A fork is under way: this scope begins after it.
    wait_until([](std::uint32_t uses) { return (uses & ~kScopes) == 0 || (uses & kExiting) != 0; });
  }
}

LibcryptoUse::~LibcryptoUse() { leave(); }

}  // namespace pellrun::core
