#include "client/http/transfer_sockets.h"

#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>

namespace pellrun::client {

namespace {

constexpr int kWordBits = 64;
// One bit per descriptor below kRecordedDescriptors: set while libcurl has
// the socket open. Bits are only ever set and cleared with single atomic
// operations, so the copy a child gets is never half-written, whatever a
// parent thread was doing at the fork.
std::atomic<std::uint64_t> g_open[kRecordedDescriptors / kWordBits];

std::uint64_t bit_of(int fd) noexcept { return std::uint64_t{1} << (fd % kWordBits); }
bool on_record(int fd) noexcept { return fd >= 0 && fd < kRecordedDescriptors; }

curl_socket_t open_socket(void*, curlsocktype, curl_sockaddr* address) {
  const int fd = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
  if (fd < 0) return CURL_SOCKET_BAD;
  if (on_record(fd)) g_open[fd / kWordBits].fetch_or(bit_of(fd), std::memory_order_relaxed);
  return fd;
}

int close_socket(void*, curl_socket_t fd) {
  // Off the record first: a fork between the two steps leaves the child an
  // open copy it never uses, never a number that may already name another
  // file of the parent's.
  if (on_record(fd)) g_open[fd / kWordBits].fetch_and(~bit_of(fd), std::memory_order_relaxed);
  return ::close(fd);
}

// Runs in a forked child, on its one thread, before fork() returns there:
// close() and atomic operations only.
void close_copies_in_child() {
  for (int word = 0; word < kRecordedDescriptors / kWordBits; ++word) {
    std::uint64_t bits = g_open[word].exchange(0, std::memory_order_relaxed);
    while (bits != 0) {
      const int bit = __builtin_ctzll(bits);
      bits &= bits - 1;
      ::close(word * kWordBits + bit);
    }
  }
}

// Installed when the library is loaded, so no fork can find it half
// installed. Without it (no memory for the handler) the sockets still work;
// a child then keeps its copies open, untouched.
const bool g_closing_in_children = pthread_atfork(nullptr, nullptr, close_copies_in_child) == 0;

}  // namespace

void record_transfer_sockets(CURL* easy) {
  curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, &open_socket);
  curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, nullptr);
  curl_easy_setopt(easy, CURLOPT_CLOSESOCKETFUNCTION, &close_socket);
  curl_easy_setopt(easy, CURLOPT_CLOSESOCKETDATA, nullptr);
}

std::vector<int> recorded_transfer_sockets() {
  std::vector<int> fds;
  for (int word = 0; word < kRecordedDescriptors / kWordBits; ++word) {
    std::uint64_t bits = g_open[word].load(std::memory_order_relaxed);
    while (bits != 0) {
      fds.push_back(word * kWordBits + __builtin_ctzll(bits));
      bits &= bits - 1;
    }
  }
  return fds;
}

}  // namespace pellrun::client
