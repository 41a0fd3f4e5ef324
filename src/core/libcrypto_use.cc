#include "core/libcrypto_use.h"

#include <openssl/crypto.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>

namespace pellrun::core {

namespace {

// The scopes in flight, and the flag set once the process exits.
constexpr std::uint32_t kExiting = 1u << 31;
std::atomic<std::uint32_t> g_uses{0};

void close_for_exit() {
  std::uint32_t uses = g_uses.fetch_or(kExiting, std::memory_order_acq_rel) | kExiting;
  while (uses != kExiting) {
    g_uses.wait(uses, std::memory_order_acquire);
    uses = g_uses.load(std::memory_order_acquire);
  }
}

// OpenSSL first, so that its exit handler is registered before this one.
// An empty option set would return at once without initialising anything
// (the handler would then come with the first digest, after this one); the
// digests are what the scopes use anyway. Done when the library loads: done
// by the first scope, an exit() on another thread could run OpenSSL's
// handler between the two registrations, under a digest about to begin.
const bool g_exit_handler_registered = [] {
  OPENSSL_init_crypto(OPENSSL_INIT_ADD_ALL_DIGESTS, nullptr);
  return std::atexit(close_for_exit) == 0;
}();

void leave() noexcept {
  if (g_uses.fetch_sub(1, std::memory_order_acq_rel) - 1 == kExiting) g_uses.notify_all();
}

}  // namespace

LibcryptoUse::LibcryptoUse() noexcept {
  if ((g_uses.fetch_add(1, std::memory_order_acq_rel) & kExiting) == 0) return;
  leave();
  // The process is exiting and OpenSSL's state goes next: this thread waits
  // for the end.
  for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

LibcryptoUse::~LibcryptoUse() { leave(); }

}  // namespace pellrun::core
