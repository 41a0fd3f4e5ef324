#include "client/http/running_threads.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <string>
#include <string_view>

namespace pellrun::client {

namespace {

constexpr const char* kTasks = "/proc/self/task";

// The start of a thread's stat line, "<tid> (<name>) <state> ...": the name
// is at most 15 bytes, so the state is within it.
constexpr std::size_t kStatHead = 128;

// Whether thread `tid` (its directory's name) has not ended: its state is
// neither zombie nor dead. A thread whose directory is gone has ended; one
// whose state cannot be read is taken to run.
bool thread_running(std::string_view tid) {
  const std::string path = std::string(kTasks) + "/" + std::string(tid) + "/stat";
  int fd = -1;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno != ENOENT && errno != ESRCH;
  char head[kStatHead];
  ssize_t n = -1;
  do {
    n = ::read(fd, head, sizeof head);
  } while (n < 0 && errno == EINTR);
  ::close(fd);
  if (n <= 0) return n < 0 ? errno != ESRCH : true;
  // The state follows the name's last ')' (a name may hold one itself).
  const std::string_view line(head, static_cast<std::size_t>(n));
  const std::size_t close = line.rfind(')');
  if (close == std::string_view::npos || close + 2 >= line.size()) return true;
  const char state = line[close + 2];
  return state != 'Z' && state != 'X' && state != 'x';
}

}  // namespace

bool other_threads_running(std::span<const pid_t> besides) {
  DIR* tasks = ::opendir(kTasks);
  if (tasks == nullptr) return true;
  bool running = false;
  while (!running) {
    errno = 0;
    const dirent* entry = ::readdir(tasks);
    if (entry == nullptr) {
      running = errno != 0;  // a listing cut short may have missed one
      break;
    }
    const std::string_view name(entry->d_name);
    pid_t tid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), tid);
    if (error != std::errc{} || end != name.data() + name.size()) continue;  // "." and ".."
    if (std::find(besides.begin(), besides.end(), tid) != besides.end()) continue;
    running = thread_running(name);
  }
  ::closedir(tasks);
  return running;
}

}  // namespace pellrun::client
