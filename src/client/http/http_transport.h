// HttpTransport: the HTTP layer of one client. It holds the client's
// connection pool (a libcurl share handle: connection cache and DNS cache),
// the shared configuration and the shared rate limiter; copies share all
// three. Exchange is one HTTP POST attempt run on the process-wide engine.
//
// Every Exchange runs on the engine's I/O thread: create, start, abandon and
// destroy it there only.
//
// The pool and the limiter are per process: in a forked child, a client
// made before the fork gets fresh ones at its first call there, and the
// parent's are never touched (transfer_sockets.h says why).
#pragma once

#include <curl/curl.h>

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/http/client_config.h"
#include "client/http/client_error.h"
#include "client/http/http_engine.h"
#include "client/http/rate_limiter.h"
#include "client/http/secret.h"
#include "core/per_process.h"

namespace pellrun::client {

// Proxies taken from the environment once, when a transport is built.
// Lower-case names win over upper-case ones. Upper-case HTTP_PROXY is
// ignored when REQUEST_METHOD is set (a CGI process, where HTTP_PROXY may
// come from a request header).
struct ProxySettings {
  std::string http;      // for http:// URLs
  std::string https;     // for https:// URLs
  std::string no_proxy;  // libcurl's NO_PROXY list syntax
  friend bool operator==(const ProxySettings&, const ProxySettings&) = default;
};
using EnvLookup = std::function<const char*(const char*)>;
ProxySettings proxy_settings_from_env(const EnvLookup& getenv_fn);
ProxySettings proxy_settings_from_env();
// The proxy for `url` ("" for none; NO_PROXY is applied by libcurl).
std::string_view proxy_for_url(const ProxySettings& proxies, std::string_view url) noexcept;

// A header line "name: value". The value must be a valid header value:
// no byte below 0x20 other than tab, and no 0x7F.
bool valid_header_value(std::string_view value) noexcept;

struct ResponseHead {
  std::uint16_t status = 0;
  std::vector<std::pair<std::string, std::string>> headers;  // names lower-cased, values trimmed
  // The first header of that (lower-case) name, or nullptr.
  const std::string* find(std::string_view lower_name) const noexcept;
};

class Exchange;

// Receives the events of one Exchange on the I/O thread.
class ExchangeListener {
 public:
  virtual ~ExchangeListener() = default;
  // The final response head arrived; choose the body mode here.
  virtual void on_head(Exchange& exchange) = 0;
  // Stream mode only: body bytes. Return false to pause the transfer without
  // consuming them (they are delivered again after resume).
  virtual bool on_body(Exchange& exchange, std::string_view bytes) = 0;
  // The transfer ended; `error` is empty when the whole body was received.
  virtual void on_complete(Exchange& exchange, std::optional<HttpError> error) = 0;
};

class ConnectionPool;

class Exchange final : public Transfer {
 public:
  enum class BodyMode : std::uint8_t {
    Collect,   // keep up to the limit; more is a Body error
    Truncate,  // keep up to the limit, then stop reading without error
    Stream,    // hand each piece to the listener
  };

  // Sets up the easy handle for a POST of `body` with `header_lines`. The
  // header lines are owned (and wiped) by the exchange.
  Exchange(std::shared_ptr<ConnectionPool> pool, const std::string& url, std::vector<SecretString> header_lines,
           std::shared_ptr<const std::string> body, ExchangeListener* listener);
  ~Exchange() override;

  void set_body_mode(BodyMode mode, std::size_t limit) noexcept {
    mode_ = mode;
    limit_ = limit;
  }
  const ResponseHead& head() const noexcept { return head_; }
  bool head_received() const noexcept { return head_done_; }
  std::string& body() noexcept { return body_; }
  bool truncated() const noexcept { return truncated_; }
  // Set when the transfer failed because the peer's reply is no readable
  // HTTP/1.x head (not HTTP at all, a header line or a head above libcurl's
  // limits): what was wrong, in this client's words. on_complete then gets
  // an error as well.
  const std::optional<std::string>& reply_fault() const noexcept { return reply_fault_; }

  void on_done(CURLcode code) override;

 private:
  static std::size_t header_cb(char* data, std::size_t size, std::size_t n, void* user) noexcept;
  static std::size_t write_cb(char* data, std::size_t size, std::size_t n, void* user) noexcept;
  static std::size_t header_line(Exchange* self, std::string_view line);
  static std::size_t body_piece(Exchange* self, char* data, std::size_t len);
  void finish_head();
  // The reply fault behind a failed transfer, if that is what it was.
  std::optional<std::string> find_reply_fault(CURLcode code, std::string_view detail) const;

  std::shared_ptr<ConnectionPool> pool_;
  std::vector<SecretString> header_lines_;
  curl_slist* slist_ = nullptr;
  std::shared_ptr<const std::string> request_body_;
  ExchangeListener* listener_;
  char errbuf_[CURL_ERROR_SIZE] = {};

  ResponseHead head_;
  bool head_done_ = false;
  BodyMode mode_ = BodyMode::Collect;
  std::size_t limit_ = 0;
  std::string body_;
  bool truncated_ = false;
  bool overflow_ = false;
  std::optional<std::string> reply_fault_;
};

class HttpTransport {
 public:
  // Validates the configuration on its own: blank base URL ("base_url is
  // empty"), the base URL's rules (base_url_refusal), empty token ("bearer
  // token is empty"), user agent ("failed to build HTTP client: ...").
  // Every failure is Config.
  static std::expected<HttpTransport, ClientError> create(std::shared_ptr<const ClientConfig> config);

  const ClientConfig& config() const noexcept { return *config_; }
  const std::shared_ptr<const ClientConfig>& shared_config() const noexcept { return config_; }
  // This process's limiter (a forked child's starts with full buckets). On
  // the engine's I/O thread only.
  RateLimiter& limiter() const { return limiter_->get(); }
  HttpEngine& engine() const;
  const std::shared_ptr<ConnectionPool>& pool() const noexcept { return pool_; }

  // base_url without its trailing "/"s, "/", path; parsed as an absolute URL.
  // A parse failure is Config "invalid base_url+path: {}".
  std::expected<std::string, ClientError> endpoint_url(std::string_view path) const;
  // "Bearer " followed by the token.
  SecretString bearer_header_value() const;
  // An Http error with its text redacted (credentials, the token itself).
  ClientError http_error(HttpErrorKind kind, std::string_view text) const;
  // Redacts a text for an error message, the token counting as a secret.
  std::string redact(std::string_view text) const;

 private:
  HttpTransport() = default;
  std::shared_ptr<ConnectionPool> pool_;
  std::shared_ptr<const ClientConfig> config_;
  std::shared_ptr<core::PerProcess<RateLimiter>> limiter_;
};

}  // namespace pellrun::client
