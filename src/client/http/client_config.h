// Client configuration: ClientBuilder collects the settings, build()
// validates them, fills every default and returns a Client (client.h). The
// validated ClientConfig is immutable and shared by reference count; its
// bearer token is secret memory, wiped when replaced or dropped.
#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "client/http/client_error.h"
#include "client/http/retry_policy.h"
#include "client/http/secret.h"

namespace pellrun::client {

// Environment variable naming the default base URL; checked by the same
// rules as a base URL given to the builder.
inline constexpr std::string_view kBaseUrlEnv = "PELLRUN_CHAT_BASE_URL";
// The default when the variable is unset: a reserved ".invalid" host, so an
// unconfigured client never reaches a third party by accident.
inline constexpr std::string_view kPlaceholderBaseUrl = "https://chat.pellrun.invalid/api/v1/";
inline constexpr std::string_view kDefaultUserAgent = "pellrun-curl/0.2.0";
inline constexpr std::string_view kTenantEnv = "PELLRUN_TENANT_ID";

struct Timeouts {
  Duration connect = std::chrono::seconds(10);
  Duration pool_idle = std::chrono::seconds(90);
  Duration request = std::chrono::seconds(60);  // one whole request, body included
  friend bool operator==(const Timeouts&, const Timeouts&) = default;
};

// Three identifiers in fixed order; kept by the configuration, never sent.
struct TenantContext {
  std::string tenant_id = "default";
  std::string second = "default";
  std::string third = "default";
  // tenant_id from PELLRUN_TENANT_ID when set and not empty (kept exactly,
  // white space included), else "default".
  static TenantContext from_environment();
  friend bool operator==(const TenantContext&, const TenantContext&) = default;
};

struct ClientConfig {
  std::string base_url;  // always ends in "/" once built
  std::string user_agent{kDefaultUserAgent};
  TenantContext tenant;
  RetryPolicy retry;
  Timeouts timeouts;
  SecretString bearer;
  std::uint32_t tokens_per_minute = 0;    // 0 = no limit
  std::uint32_t requests_per_minute = 0;  // 0 = no limit
  bool claude_like = false;
};

class Client;

class ClientBuilder {
 public:
  ClientBuilder() = default;

  // Stores the token; a previous one is wiped before it is released.
  ClientBuilder& bearer(std::string_view token);
  ClientBuilder& base_url(std::string url);
  ClientBuilder& user_agent(std::string agent);
  ClientBuilder& tenant(TenantContext tenant);
  ClientBuilder& retry(RetryPolicy policy);
  ClientBuilder& timeouts(Timeouts timeouts);
  ClientBuilder& rate_limits(std::uint32_t tokens_per_minute, std::uint32_t requests_per_minute);
  ClientBuilder& claude_like(bool on);

  // Validates in this order: token set ("builder: `bearer` must be
  // initialized"), token not empty ("auth token is empty"), base URL
  // (base_url_refusal; a bad PELLRUN_CHAT_BASE_URL is named in the text).
  // Every failure is Config.
  // The builder is left empty either way; the token is wiped on failure.
  std::expected<Client, ClientError> build();

 private:
  std::optional<SecretString> bearer_;
  std::optional<std::string> base_url_;
  std::optional<std::string> user_agent_;
  std::optional<TenantContext> tenant_;
  std::optional<RetryPolicy> retry_;
  std::optional<Timeouts> timeouts_;
  std::optional<std::pair<std::uint32_t, std::uint32_t>> rate_limits_;
  bool claude_like_ = false;
};

// The prefix rule shared by the builder and the transport.
bool has_http_scheme(std::string_view url) noexcept;

// Why `url` cannot be a base URL, or nothing. The rules, shared by the
// builder and the transport, in order: the prefix ("base_url must start
// with http:// or https://, got {url}"), then no query or fragment, since
// the endpoint's path is appended to the base URL ("base_url must have no
// query or fragment, got {url up to its first '?' or '#'}..."; the rest of
// the URL, which may carry a key, is not shown).
std::optional<std::string> base_url_refusal(std::string_view url);

}  // namespace pellrun::client
