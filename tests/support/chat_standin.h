// A stand-in chat service for tests and benchmarks: a small HTTP/1.1 server
// on 127.0.0.1 (an ephemeral port) that records every request (method, path,
// headers, body, the connection it came on) and answers from a script:
// statuses, headers (Retry-After), bodies, delays, replies held at a gate
// until the test opens it, server-sent-event frames sent as separate
// chunks, replies cut off mid-body, and connections closed without a reply. Keep-alive connections are served one thread each. The
// destructor stops the server and joins every thread, so nothing outlives
// the test.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace pellrun::testing {

struct RecordedRequest {
  std::string method;
  std::string path;
  std::vector<std::pair<std::string, std::string>> headers;  // as sent
  std::string body;
  std::size_t connection = 0;  // which connection it came on, in accept order

  static std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
  }
  // The first header of that name (any case), or nothing.
  std::optional<std::string> header(std::string_view name) const {
    const std::string want = lower(name);
    for (const auto& [k, v] : headers) {
      if (lower(k) == want) return v;
    }
    return std::nullopt;
  }
  // Lower-case header names in the order sent.
  std::vector<std::string> header_names() const {
    std::vector<std::string> out;
    for (const auto& [k, v] : headers) out.push_back(lower(k));
    return out;
  }
};

// A hold on a scripted reply that the test opens: the reply waits at it
// until the test opens it (or the server stops), so that "the client gave
// up before the service answered" is a fact the test arranges, not a race
// it measures. So that a client that does wait for the answer still ends,
// the gate lapses after `limit` and lets the reply go; lapsed() then says
// so. Once open it stays open.
class Gate {
 public:
  explicit Gate(std::chrono::milliseconds limit = std::chrono::seconds(30)) : limit_(limit) {}

  void open() {
    {
      std::lock_guard lock(mu_);
      open_ = true;
    }
    cv_.notify_all();
  }
  // Whether a reply went on because the gate lapsed rather than was opened.
  bool lapsed() const {
    std::lock_guard lock(mu_);
    return lapsed_;
  }
  // Waits until the gate is open, `stop` is set or the limit has passed.
  void pass(const std::atomic<bool>& stop) {
    const auto until = std::chrono::steady_clock::now() + limit_;
    std::unique_lock lock(mu_);
    while (!open_ && !stop) {
      if (std::chrono::steady_clock::now() >= until) {
        lapsed_ = true;
        return;
      }
      // Short waits: a stopping server does not notify the gate.
      cv_.wait_for(lock, std::chrono::milliseconds(5));
    }
  }

 private:
  const std::chrono::milliseconds limit_;
  mutable std::mutex mu_;
  std::condition_variable cv_;
  bool open_ = false;
  bool lapsed_ = false;
};

struct ScriptedReply {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  // When not empty, the body is sent chunked, one piece per chunk.
  std::vector<std::string> chunks;
  std::chrono::milliseconds delay_before_head{0};
  std::chrono::milliseconds delay_between_chunks{0};
  // Holds, like the delays above: before the head, and before every chunk
  // after the first.
  std::shared_ptr<Gate> gate_before_head;
  std::shared_ptr<Gate> gate_between_chunks;
  // Announce the whole body's length, send this many bytes, then close.
  std::optional<std::size_t> cut_body_at;
  // Close the connection without any reply.
  bool no_response = false;

  static ScriptedReply json(int status, std::string body) {
    ScriptedReply r;
    r.status = status;
    r.headers = {{"Content-Type", "application/json"}};
    r.body = std::move(body);
    return r;
  }
  static ScriptedReply sse(std::vector<std::string> frames) {
    ScriptedReply r;
    r.headers = {{"Content-Type", "text/event-stream"}};
    r.chunks = std::move(frames);
    return r;
  }
};

class ChatStandin {
 public:
  using Handler = std::function<ScriptedReply(const RecordedRequest& request, std::size_t index)>;

  explicit ChatStandin(Handler handler) : handler_(std::move(handler)) {
    listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // 127.0.0.1 only
    addr.sin_port = 0;
    ::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listen_fd_, 256);
    socklen_t len = sizeof addr;
    ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    accept_thread_ = std::thread([this] { accept_loop(); });
  }

  // Replies served in order; the last one repeats.
  static Handler sequence(std::vector<ScriptedReply> replies) {
    return [replies = std::move(replies)](const RecordedRequest&, std::size_t i) {
      return replies[std::min(i, replies.size() - 1)];
    };
  }

  ~ChatStandin() {
    stop_ = true;
    ::shutdown(listen_fd_, SHUT_RDWR);
    if (accept_thread_.joinable()) accept_thread_.join();
    {
      std::lock_guard lock(mu_);
      for (int fd : open_fds_) ::shutdown(fd, SHUT_RDWR);
    }
    for (auto& t : conn_threads_) {
      if (t.joinable()) t.join();
    }
    ::close(listen_fd_);
  }

  ChatStandin(const ChatStandin&) = delete;
  ChatStandin& operator=(const ChatStandin&) = delete;

  std::uint16_t port() const { return port_; }
  std::string base_url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/api/v1/"; }

  std::vector<RecordedRequest> requests() const {
    std::lock_guard lock(mu_);
    return requests_;
  }
  std::size_t request_count() const {
    std::lock_guard lock(mu_);
    return requests_.size();
  }
  std::size_t connection_count() const { return connections_.load(); }
  // Bytes written on every new connection before anything is read (a
  // server that does not speak the client's protocol). Set before use.
  void set_greeting(std::string bytes) { greeting_ = std::move(bytes); }

 private:
  void accept_loop() {
    while (!stop_) {
      pollfd p{listen_fd_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      int one = 1;
      ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      const std::size_t connection = connections_++;
      std::lock_guard lock(mu_);
      open_fds_.push_back(fd);
      conn_threads_.emplace_back([this, fd, connection] { serve(fd, connection); });
    }
  }

  bool read_more(int fd, std::string& buf) {
    char tmp[16384];
    for (;;) {
      if (stop_) return false;
      pollfd p{fd, POLLIN, 0};
      const int r = ::poll(&p, 1, 50);
      if (r == 0) continue;
      if (r < 0) return false;
      const ssize_t n = ::recv(fd, tmp, sizeof tmp, 0);
      if (n <= 0) return false;
      buf.append(tmp, static_cast<std::size_t>(n));
      return true;
    }
  }

  static bool send_all(int fd, std::string_view data) {
    while (!data.empty()) {
      const ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
      if (n <= 0) return false;
      data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }

  void sleep_for(std::chrono::milliseconds d) {
    const auto until = std::chrono::steady_clock::now() + d;
    while (!stop_ && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::min<std::chrono::milliseconds>(d, std::chrono::milliseconds(5)));
    }
  }

  void serve(int fd, std::size_t connection) {
    if (!greeting_.empty()) send_all(fd, greeting_);
    std::string buf;
    for (;;) {
      std::size_t head_end;
      while ((head_end = buf.find("\r\n\r\n")) == std::string::npos) {
        if (!read_more(fd, buf)) return finish(fd);
      }
      RecordedRequest req;
      req.connection = connection;
      std::string_view head(buf.data(), head_end);
      const auto line_end = head.find("\r\n");
      const std::string_view request_line = head.substr(0, line_end);
      const auto sp1 = request_line.find(' ');
      const auto sp2 = request_line.find(' ', sp1 + 1);
      req.method = std::string(request_line.substr(0, sp1));
      req.path = std::string(request_line.substr(sp1 + 1, sp2 - sp1 - 1));
      std::size_t content_length = 0;
      std::string_view rest = line_end == std::string_view::npos ? std::string_view() : head.substr(line_end + 2);
      while (!rest.empty()) {
        const auto e = rest.find("\r\n");
        const std::string_view line = rest.substr(0, e);
        rest = e == std::string_view::npos ? std::string_view() : rest.substr(e + 2);
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
        req.headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
        if (RecordedRequest::lower(line.substr(0, colon)) == "content-length") {
          content_length = std::stoul(std::string(value));
        }
      }
      buf.erase(0, head_end + 4);
      while (buf.size() < content_length) {
        if (!read_more(fd, buf)) return finish(fd);
      }
      req.body = buf.substr(0, content_length);
      buf.erase(0, content_length);

      std::size_t index;
      {
        std::lock_guard lock(mu_);
        index = requests_.size();
        requests_.push_back(req);
      }
      const ScriptedReply reply = handler_(req, index);
      if (reply.delay_before_head.count() > 0) sleep_for(reply.delay_before_head);
      if (reply.gate_before_head) reply.gate_before_head->pass(stop_);
      if (stop_ || reply.no_response) return finish(fd);
      if (!respond(fd, reply)) return finish(fd);
    }
  }

  bool respond(int fd, const ScriptedReply& reply) {
    std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " Scripted\r\n";
    for (const auto& [k, v] : reply.headers) out += k + ": " + v + "\r\n";
    if (!reply.chunks.empty()) {
      out += "Transfer-Encoding: chunked\r\n\r\n";
      if (!send_all(fd, out)) return false;
      for (std::size_t i = 0; i < reply.chunks.size(); ++i) {
        if (i > 0 && reply.delay_between_chunks.count() > 0) sleep_for(reply.delay_between_chunks);
        if (i > 0 && reply.gate_between_chunks) reply.gate_between_chunks->pass(stop_);
        if (stop_) return false;
        const std::string& c = reply.chunks[i];
        if (c.empty()) continue;
        char size[32];
        std::snprintf(size, sizeof size, "%zx\r\n", c.size());
        if (!send_all(fd, std::string(size) + c + "\r\n")) return false;
      }
      if (reply.cut_body_at) return false;  // drop without the final chunk
      return send_all(fd, "0\r\n\r\n");
    }
    out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n\r\n";
    if (reply.cut_body_at) {
      send_all(fd, out + reply.body.substr(0, *reply.cut_body_at));
      return false;
    }
    return send_all(fd, out + reply.body);
  }

  void finish(int fd) {
    std::lock_guard lock(mu_);
    open_fds_.erase(std::remove(open_fds_.begin(), open_fds_.end(), fd), open_fds_.end());
    ::close(fd);
  }

  Handler handler_;
  std::string greeting_;
  int listen_fd_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<std::size_t> connections_{0};
  std::thread accept_thread_;
  mutable std::mutex mu_;
  std::vector<RecordedRequest> requests_;
  std::vector<int> open_fds_;
  std::list<std::thread> conn_threads_;
};

}  // namespace pellrun::testing
