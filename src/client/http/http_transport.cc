/*
 * Runs HTTP POSTs through libcurl for one client and turns what libcurl reports into listener
 * calls and typed errors. HttpTransport::create checks a configuration, then builds the pool and
 * the limiter that copies of the transport share. An Exchange holds the pool, has it set the
 * common options on its easy handle, and adds its own URL, headers and body. During the transfer,
 * header lines build up head_, on_head lets the listener pick a body mode, and body pieces are
 * streamed or stored. on_done closes with on_complete; on success on_head has come first, but a
 * failed transfer may complete without it.
 */
#include "client/http/http_transport.h"

#include <fmt/format.h>
#include <openssl/crypto.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "client/http/transfer_sockets.h"
#include "client/log.h"
#include "core/per_process.h"
#include "core/redaction.h"
#include "core/text.h"

namespace pellrun::client {

namespace {

// libcurl's share handle: the connection, DNS and TLS session caches of one
// client in one process.
class ShareHandle {
 public:
  ShareHandle() : share_(curl_share_init()) {
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
  }
  // Every exchange using the share is gone (each holds the pool), so no
  // transfer can touch it concurrently.
  ~ShareHandle() {
    if (share_ != nullptr) curl_share_cleanup(share_);
  }
  // One owner only: a copy would clean up the same share twice.
  ShareHandle(const ShareHandle&) = delete;
  ShareHandle& operator=(const ShareHandle&) = delete;

  CURLSH* get() const noexcept { return share_; }

 private:
  CURLSH* share_;
};

}  // namespace

// The pooled client of one Client: libcurl's share handle (connection and
// DNS caches) plus the per-client transfer settings. Only transfers on the
// I/O thread touch the share, so it needs no lock callbacks.
//
// The share is per process: its connections in a forked child are its
// parent's (transfer_sockets.h). There the first transfer gets a new,
// empty share; the parent's is left alone, never cleaned up (a clean-up
// would read and write on the parent's connections).
class ConnectionPool {
 public:
  // Copies the settings it needs, so the pool does not depend on the config's lifetime. The share
  // is passed as a factory, which lets a forked child build its own.
  ConnectionPool(const ClientConfig& config, ProxySettings proxies)
      : share_([] { return std::make_unique<ShareHandle>(); }),
        user_agent_(config.user_agent),
        timeouts_(config.timeouts),
        proxies_(std::move(proxies)) {
    const std::filesystem::path bundle("/etc/ssl/certs/ca-certificates.crt");
    // With an error code exists() does not throw; a path that cannot be checked counts as absent.
    std::error_code ec;
    if (std::filesystem::exists(bundle, ec)) ca_bundle_ = bundle.string();
  }
  ConnectionPool(const ConnectionPool&) = delete;
  ConnectionPool& operator=(const ConnectionPool&) = delete;

  // On the I/O thread only.
  void configure(CURL* easy, const std::string& url) {
    curl_easy_setopt(easy, CURLOPT_SHARE, share_.get().get());
    record_transfer_sockets(easy);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, user_agent_.c_str());
    // libcurl takes 0 as its default connect timeout, but as no limit at all for the whole request
    // on the next line.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, to_ms(timeouts_.connect));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, to_ms(timeouts_.request));
    // This option counts whole seconds: 90000 ms gives 90, while 500 ms divides to 0 and is raised
    // to 1.
    curl_easy_setopt(easy, CURLOPT_MAXAGE_CONN, std::max<long>(1, to_ms(timeouts_.pool_idle) / 1000));
    curl_easy_setopt(easy, CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(easy, CURLOPT_TCP_KEEPIDLE, 60L);
    curl_easy_setopt(easy, CURLOPT_TCP_KEEPINTVL, 20L);
    curl_easy_setopt(easy, CURLOPT_TCP_NODELAY, 1L);
    // libcurl decodes the gzip body before the write callback, so an exchange's body limit counts
    // decoded bytes.
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "gzip");
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    // Sets the lowest version accepted; a newer TLS version can still be negotiated.
    curl_easy_setopt(easy, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Without the bundle libcurl keeps its built-in default for CA certificates; verification
    // stays on either way.
    if (!ca_bundle_.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, ca_bundle_.c_str());
    // Keeps libcurl from using signals for timeouts, which would be unsound with transfers on a
    // separate thread.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // A 3xx reply is not followed: it reaches the listener as an ordinary final head, and the
    // request headers go to no second host.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps a proxy's reply to CONNECT out of header_cb. Its "200" status line would otherwise
    // pass for the final head and call on_head before the server has answered.
    curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    // The proxy is chosen here from the environment snapshot; "" tells
    // libcurl to use no proxy and to read no variable itself.
    const std::string proxy(proxy_for_url(proxies_, url));
    curl_easy_setopt(easy, CURLOPT_PROXY, proxy.c_str());
    if (!proxies_.no_proxy.empty()) curl_easy_setopt(easy, CURLOPT_NOPROXY, proxies_.no_proxy.c_str());
  }

  // The process-wide engine, started by the first call rather than by
  // building a client: a client that never calls starts no thread.
  HttpEngine& engine() const { return *HttpEngine::shared(); }

 private:
  // Rounds up so that a positive duration below 1 ms becomes 1 instead of 0, which has a special
  // meaning to libcurl. Negative durations become 0, and the upper clamp, about 24.8 days in
  // milliseconds, fits a 32-bit long.
  static long to_ms(Duration d) {
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(d).count();
    return static_cast<long>(std::clamp<long long>(ms, 0, 0x7fffffffLL));
  }

  core::PerProcess<ShareHandle> share_;
  std::string user_agent_;
  Timeouts timeouts_;
  ProxySettings proxies_;
  std::string ca_bundle_;
};

namespace {

// An empty variable counts as unset: with http_proxy="" and HTTP_PROXY=x the result is x. The
// pointer is the lookup's own, so callers copy the text at once.
const char* first_set(const EnvLookup& getenv_fn, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    const char* v = getenv_fn(name);
    if (v != nullptr && *v != '\0') return v;
  }
  return nullptr;
}

// The listed codes map the same way whether or not a head arrived. For the rest the head decides:
// CURLE_RECV_ERROR is Request before the final head and Body after it.
HttpErrorKind kind_of(CURLcode code, bool head_received) {
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_USE_SSL_FAILED:
    case CURLE_PROXY:
      return HttpErrorKind::Connect;
    case CURLE_OPERATION_TIMEDOUT:
      return HttpErrorKind::Timeout;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_BAD_FUNCTION_ARGUMENT:
    case CURLE_FAILED_INIT:
    case CURLE_OUT_OF_MEMORY:
      return HttpErrorKind::Builder;
    case CURLE_TOO_MANY_REDIRECTS:
      return HttpErrorKind::Redirect;
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_PARTIAL_FILE:
      return HttpErrorKind::Body;
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
      return HttpErrorKind::Request;
    default:
      return head_received ? HttpErrorKind::Body : HttpErrorKind::Request;
  }
}

// libcurl's limit on a whole response head (its MAX_HTTP_RESP_HEADER_SIZE);
// a larger head fails the transfer with CURLE_RECV_ERROR.
constexpr unsigned long kMaxResponseHeadBytes = 300 * 1024;

// The switch has no default, so a compiler can point out a kind left out; the last return covers a
// value outside the enum.
std::string_view kind_prefix(HttpErrorKind kind) {
  switch (kind) {
    case HttpErrorKind::Builder: return "builder error";
    case HttpErrorKind::Connect: return "error trying to connect";
    case HttpErrorKind::Timeout: return "operation timed out";
    case HttpErrorKind::Request: return "error sending request";
    case HttpErrorKind::Body: return "error reading response body";
    case HttpErrorKind::Redirect: return "error following redirect";
    case HttpErrorKind::Status: return "error status";
    case HttpErrorKind::Upgrade: return "error upgrading connection";
    case HttpErrorKind::Other: return "error";
  }
  return "error";
}

}  // namespace

ProxySettings proxy_settings_from_env(const EnvLookup& getenv_fn) {
  ProxySettings p;
  // Presence alone marks a CGI process; an empty REQUEST_METHOD counts too.
  const bool cgi = getenv_fn("REQUEST_METHOD") != nullptr;
  const char* all = first_set(getenv_fn, {"all_proxy", "ALL_PROXY"});
  const char* http = cgi ? first_set(getenv_fn, {"http_proxy"}) : first_set(getenv_fn, {"http_proxy", "HTTP_PROXY"});
  const char* https = first_set(getenv_fn, {"https_proxy", "HTTPS_PROXY"});
  const char* no = first_set(getenv_fn, {"no_proxy", "NO_PROXY"});
  // A scheme's own variable wins over all_proxy: with all_proxy=A and https_proxy=B, http gets A
  // and https gets B. In a CGI process with only HTTP_PROXY and all_proxy set, http falls back to
  // all_proxy.
  if (http != nullptr) {
    p.http = http;
  } else if (all != nullptr) {
    p.http = all;
  }
  if (https != nullptr) {
    p.https = https;
  } else if (all != nullptr) {
    p.https = all;
  }
  if (no != nullptr) p.no_proxy = no;
  return p;
}

ProxySettings proxy_settings_from_env() {
  return proxy_settings_from_env([](const char* name) -> const char* { return std::getenv(name); });
}

// The view points into `proxies` and must not outlive it. The match is case-sensitive, and any
// other scheme gets no proxy.
std::string_view proxy_for_url(const ProxySettings& proxies, std::string_view url) noexcept {
  if (url.starts_with("https://")) return proxies.https;
  if (url.starts_with("http://")) return proxies.http;
  return {};
}

bool valid_header_value(std::string_view value) noexcept {
  return std::none_of(value.begin(), value.end(), [](char ch) {
    // Where char is signed, bytes from 0x80 up would be negative and fail the test below; the cast
    // lets UTF-8 text through. Refusing CR and LF keeps a value from starting another header line.
    const auto c = static_cast<unsigned char>(ch);
    return (c < 0x20 && c != '\t') || c == 0x7F;
  });
}

// Compares exactly, which works because header_line stores names in lower case. The pointer is
// good only until the headers change, as when a new status line resets the head.
const std::string* ResponseHead::find(std::string_view lower_name) const noexcept {
  for (const auto& [name, value] : headers) {
    if (name == lower_name) return &value;
  }
  return nullptr;
}

Exchange::Exchange(std::shared_ptr<ConnectionPool> pool, const std::string& url,
                   std::vector<SecretString> header_lines, std::shared_ptr<const std::string> body,
                   ExchangeListener* listener)
    : pool_(std::move(pool)),
      header_lines_(std::move(header_lines)),
      request_body_(std::move(body)),
      listener_(listener) {
  CURL* e = easy();
  pool_->configure(e, url);
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  // libcurl copies each line into the list, but the handle keeps only a pointer to the list, so
  // slist_ has to outlive the transfer.
  for (const auto& line : header_lines_) slist_ = curl_slist_append(slist_, line.c_str());
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, slist_);
  curl_easy_setopt(e, CURLOPT_POST, 1L);
  // libcurl does not copy the body; request_body_ keeps it alive. The explicit size below lets it
  // contain zero bytes, where libcurl would otherwise measure it with strlen.
  curl_easy_setopt(e, CURLOPT_POSTFIELDS, request_body_->data());
  curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request_body_->size()));
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Exchange::header_cb);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Exchange::write_cb);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errbuf_);
}

Exchange::~Exchange() {
  // The handle points at slist_, errbuf_, the body and the pool's share. Members are destroyed
  // before the Transfer base, so the handle has to be let go here, before any of them.
  release_easy();
  // libcurl duplicated each header line into its list: wipe those copies.
  for (curl_slist* node = slist_; node != nullptr; node = node->next) {
    // Freeing alone would leave the header text in the heap; OPENSSL_cleanse is a wipe the
    // compiler does not drop.
    if (node->data != nullptr) OPENSSL_cleanse(node->data, std::strlen(node->data));
  }
  curl_slist_free_all(slist_);
}

// libcurl calls the two callbacks below from C: nothing may be thrown
// through it, so a failure inside aborts the transfer instead.
std::size_t Exchange::header_cb(char* data, std::size_t size, std::size_t n, void* user) noexcept {
  try {
    return header_line(static_cast<Exchange*>(user), std::string_view(data, size * n));
  } catch (...) {
    // A count other than the one offered makes libcurl stop with CURLE_WRITE_ERROR. As neither
    // truncated_ nor overflow_ explains it, on_done reports a plain failure.
    return 0;
  }
}

std::size_t Exchange::write_cb(char* data, std::size_t size, std::size_t n, void* user) noexcept {
  try {
    return body_piece(static_cast<Exchange*>(user), data, size * n);
  } catch (...) {
    return 0;
  }
}

// Takes one header line per call and returns the full original length even for lines it ignores,
// since a shorter count would abort the transfer.
std::size_t Exchange::header_line(Exchange* self, std::string_view line) {
  const std::size_t len = line.size();
  if (line.starts_with("HTTP/")) {
    // A new status line: an interim (1xx) head or the final one.
    self->head_ = ResponseHead{};
    self->head_done_ = false;
    const auto sp = line.find(' ');
    if (sp != std::string_view::npos) {
      unsigned status = 0;
      // Reads at most three digits: in "HTTP/1.1 404 Not Found" the space is at 8, and indexes 9
      // to 11 give 4, 40, 404. The result is at most 999, so it fits 16 bits.
      for (std::size_t i = sp + 1; i < line.size() && i < sp + 4; ++i) {
        if (line[i] < '0' || line[i] > '9') break;
        status = status * 10 + static_cast<unsigned>(line[i] - '0');
      }
      self->head_.status = static_cast<std::uint16_t>(status);
    }
    return len;
  }
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  if (line.empty()) {
    // The blank line after an interim head such as 100 finishes nothing, as the final head is
    // still to come. Trailers after a chunked body also pass through here, and the head_done_ test
    // prevents a second on_head.
    if (self->head_.status >= 200 && !self->head_done_) self->finish_head();
    return len;
  }
  const auto colon = line.find(':');
  if (colon == std::string_view::npos) return len;
  std::string_view value = line.substr(colon + 1);
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
  // "Content-Type: text/plain" is stored as "content-type" and "text/plain". Repeated names stay
  // as separate entries in order of arrival.
  self->head_.headers.emplace_back(core::ascii_lower(line.substr(0, colon)), std::string(value));
  return len;
}

void Exchange::finish_head() {
  // Set before the call so that head_received() is already true inside on_head.
  head_done_ = true;
  listener_->on_head(*this);
}

std::size_t Exchange::body_piece(Exchange* self, char* data, std::size_t len) {
  // Body bytes can arrive though no blank line finished a head, for instance when the status line
  // gave no number. The listener still gets on_head before any byte, with libcurl's status if none
  // was parsed.
  if (!self->head_done_) {
    long code = 0;
    curl_easy_getinfo(self->easy(), CURLINFO_RESPONSE_CODE, &code);
    if (self->head_.status == 0) self->head_.status = static_cast<std::uint16_t>(code);
    self->finish_head();
  }
  switch (self->mode_) {
    case BodyMode::Stream:
      return self->listener_->on_body(*self, std::string_view(data, len)) ? len : CURL_WRITEFUNC_PAUSE;
    case BodyMode::Collect:
      // A body of exactly limit_ bytes passes: with limit 100 and 90 held, 10 more are kept, while
      // 11 fail and none of that piece is stored. The initial limit is 0, so on_head has to set
      // one for a body to be collected.
      if (self->body_.size() + len > self->limit_) {
        self->overflow_ = true;
        return 0;  // aborts the transfer with CURLE_WRITE_ERROR
      }
      self->body_.append(data, len);
      return len;
    case BodyMode::Truncate: {
      // The min keeps the unsigned subtraction from wrapping if the limit was set below what is
      // already held. With limit 100, 90 held and a piece of 25, room is 10: ten bytes are kept
      // and the transfer stops. A piece that just fills the room does not count as truncated; a
      // further byte does.
      const std::size_t room = self->limit_ - std::min(self->limit_, self->body_.size());
      if (len > room) {
        self->body_.append(data, room);
        self->truncated_ = true;
        return 0;
      }
      self->body_.append(data, len);
      return len;
    }
  }
  return len;
}

void Exchange::on_done(CURLcode code) {
  // Truncation stops the transfer by refusing bytes, so libcurl reports a write error for what is
  // a success here.
  if (code == CURLE_OK || (code == CURLE_WRITE_ERROR && truncated_)) {
    if (!head_done_) {
      long status = 0;
      curl_easy_getinfo(easy(), CURLINFO_RESPONSE_CODE, &status);
      head_.status = static_cast<std::uint16_t>(status);
      head_done_ = true;
      listener_->on_head(*this);
    }
    listener_->on_complete(*this, std::nullopt);
    return;
  }
  HttpError error;
  // The buffer holds libcurl's specific message if it wrote one; otherwise the general text for
  // the code is used.
  const std::string_view detail = errbuf_[0] != '\0' ? std::string_view(errbuf_) : curl_easy_strerror(code);
  // A callback that threw ends with the same code, so the flag tells a body over its limit from
  // other aborts.
  if (code == CURLE_WRITE_ERROR && overflow_) {
    error = {HttpErrorKind::Body, fmt::format("error reading response body: body exceeds the limit of {} bytes", limit_)};
  } else if ((reply_fault_ = find_reply_fault(code, detail))) {
    error = {HttpErrorKind::Body, *reply_fault_};
  } else {
    const HttpErrorKind kind = kind_of(code, head_done_);
    error = {kind, fmt::format("{}: {}", kind_prefix(kind), detail)};
  }
  listener_->on_complete(*this, std::move(error));
}

std::optional<std::string> Exchange::find_reply_fault(CURLcode code, std::string_view detail) const {
  // Only a request that went out can have a bad reply; before that, the
  // same codes mean a request that could not be built.
  long sent = 0;
  long head_bytes = 0;
  curl_easy_getinfo(easy(), CURLINFO_REQUEST_SIZE, &sent);
  curl_easy_getinfo(easy(), CURLINFO_HEADER_SIZE, &head_bytes);
  // Once the final head is in, a failure concerns the body and is left to kind_of.
  if (head_done_ || sent <= 0) return std::nullopt;
  switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL:  // "Received HTTP/0.9 when not allowed"
    case CURLE_WEIRD_SERVER_REPLY:
      return fmt::format("<not an HTTP/1.x reply: {}>", detail);
    case CURLE_OUT_OF_MEMORY:
      // libcurl refuses one header line above its buffer with this code.
      if (head_.status != 0) {
        return fmt::format("<response head too large: a header line exceeds {} bytes>", CURL_MAX_HTTP_HEADER);
      }
      return std::nullopt;
    case CURLE_RECV_ERROR:
      // A receive error with 307200 header bytes or fewer is treated as a lost connection and
      // becomes a Request error through kind_of.
      if (static_cast<unsigned long>(head_bytes) > kMaxResponseHeadBytes) {
        return fmt::format("<response head too large: more than {} bytes>", kMaxResponseHeadBytes);
      }
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

// `config` must not be null. The checks run in order and the first failure is returned, before any
// pool or limiter exists.
std::expected<HttpTransport, ClientError> HttpTransport::create(std::shared_ptr<const ClientConfig> config) {
  // The text is formatted only when debug logging is on.
  const std::string fields =
      log::enabled(log::Level::Debug) ? fmt::format("base_url={}", config->base_url) : std::string();
  log::Span span(log::kHttpTarget, "new", fields);
  if (core::is_blank(config->base_url)) return std::unexpected(ClientError::config("base_url is empty"));
  if (auto refused = base_url_refusal(config->base_url)) return std::unexpected(ClientError::config(*refused));
  if (config->bearer.empty()) return std::unexpected(ClientError::config("bearer token is empty"));
  if (!valid_header_value(config->user_agent)) {
    return std::unexpected(
        ClientError::config("failed to build HTTP client: builder error: invalid User-Agent header value"));
  }
  HttpTransport t;
  // The proxy variables are read here once; later changes to the environment do not affect this
  // transport or its copies.
  t.pool_ = std::make_shared<ConnectionPool>(*config, proxy_settings_from_env());
  // The factory may run again in a forked child, so it captures the two limits by value and does
  // not refer to `config`.
  t.limiter_ = std::make_shared<core::PerProcess<RateLimiter>>(
      [rpm = config->requests_per_minute, tpm = config->tokens_per_minute] {
        return std::make_unique<RateLimiter>(rpm, tpm);
      });
  // Moved last, because the pool and the limiter above still read from it.
  t.config_ = std::move(config);
  return t;
}

HttpEngine& HttpTransport::engine() const { return pool_->engine(); }

std::expected<std::string, ClientError> HttpTransport::endpoint_url(std::string_view path) const {
  std::string_view base = config_->base_url;
  while (!base.empty() && base.back() == '/') base.remove_suffix(1);
  const std::string joined = fmt::format("{}/{}", base, path);
  // The parser reads a C string: a zero byte would silently cut the URL.
  if (joined.find('\0') != std::string::npos) {
    return std::unexpected(ClientError::config("invalid base_url+path: the URL contains a zero byte"));
  }
  CURLU* u = curl_url();
  if (u == nullptr) {
    return std::unexpected(
        ClientError::config(fmt::format("invalid base_url+path: {}", curl_url_strerror(CURLUE_OUT_OF_MEMORY))));
  }
  // With no flags set, a missing scheme is an error instead of being guessed. Parsing also
  // resolves dot segments, so a path "a/../b" ends as "b".
  CURLUcode rc = curl_url_set(u, CURLUPART_URL, joined.c_str(), 0);
  std::string result;
  if (rc == CURLUE_OK) {
    char* full = nullptr;
    rc = curl_url_get(u, CURLUPART_URL, &full, 0);
    if (rc == CURLUE_OK && full != nullptr) result = full;
    // The string was allocated by libcurl and has to go back through curl_free once copied.
    if (full != nullptr) curl_free(full);
  }
  // Runs before the result code is tested, so a failed parse releases the handle too.
  curl_url_cleanup(u);
  if (rc != CURLUE_OK) {
    return std::unexpected(ClientError::config(fmt::format("invalid base_url+path: {}", curl_url_strerror(rc))));
  }
  return result;
}

SecretString HttpTransport::bearer_header_value() const { return SecretString::concat("Bearer ", config_->bearer.view()); }

std::string HttpTransport::redact(std::string_view text) const {
  const std::array<std::string_view, 1> secrets{config_->bearer.view()};
  return core::redact_secrets(text, secrets);
}

// Redacts before the error is built, so callers can pass raw text.
ClientError HttpTransport::http_error(HttpErrorKind kind, std::string_view text) const {
  return ClientError::http(kind, redact(text));
}

}  // namespace pellrun::client
