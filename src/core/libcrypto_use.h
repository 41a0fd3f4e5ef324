// LibcryptoUse: the scope of one call into libcrypto's shared state (a
// digest, random bytes).
//
// OpenSSL frees that state in an exit handler of its own (OPENSSL_cleanup,
// which its first initialisation registers with atexit). A C-level exit()
// (from another extension, say) runs the exit handlers while the process's
// other threads go on, and a solve's thread that still hashes would then
// use freed state. So the library, as it loads, initialises OpenSSL and
// registers a handler of its own after OpenSSL's, which therefore runs
// before it: it lets no new scope begin and waits for the scopes in flight.
// A thread that begins a scope after that waits for the process to end.
//
// A fork, too, lets no new scope begin until it is done and waits for the
// scopes in flight: OpenSSL's locks do not start afresh in a forked child,
// which has only the forking thread, so one held by a digest on another
// thread at the fork would stay held there for ever.
//
// Thread safety: any thread. A scope costs one atomic count each way.
// Functions that need no shared state (OPENSSL_cleanse) need no scope.
#pragma once

namespace pellrun::core {

class LibcryptoUse {
 public:
  LibcryptoUse() noexcept;
  ~LibcryptoUse();
  LibcryptoUse(const LibcryptoUse&) = delete;
  LibcryptoUse& operator=(const LibcryptoUse&) = delete;
};

}  // namespace pellrun::core
