#include "client/http/client_config.h"

#include <fmt/format.h>

#include <cstdlib>

#include "client/http/client.h"
#include "json/utf8.h"

namespace pellrun::client {

bool has_http_scheme(std::string_view url) noexcept {
  return url.starts_with("http://") || url.starts_with("https://");
}

std::optional<std::string> base_url_refusal(std::string_view url) {
  if (!has_http_scheme(url)) return fmt::format("base_url must start with http:// or https://, got {}", url);
  if (const auto cut = url.find_first_of("?#"); cut != std::string_view::npos) {
    return fmt::format("base_url must have no query or fragment, got {}...", url.substr(0, cut + 1));
  }
  return std::nullopt;
}

TenantContext TenantContext::from_environment() {
  TenantContext t;
  const char* v = std::getenv(std::string(kTenantEnv).c_str());
  // Environment values are bytes; only well-formed text is taken.
  if (v != nullptr && *v != '\0' && json::is_valid_utf8(v)) t.tenant_id = v;
  return t;
}

ClientBuilder& ClientBuilder::bearer(std::string_view token) {
  if (bearer_) {
    bearer_->assign(token);  // wipes the previous bytes first
  } else {
    bearer_.emplace(token);
  }
  return *this;
}
ClientBuilder& ClientBuilder::base_url(std::string url) {
  base_url_ = std::move(url);
  return *this;
}
ClientBuilder& ClientBuilder::user_agent(std::string agent) {
  user_agent_ = std::move(agent);
  return *this;
}
ClientBuilder& ClientBuilder::tenant(TenantContext tenant) {
  tenant_ = std::move(tenant);
  return *this;
}
ClientBuilder& ClientBuilder::retry(RetryPolicy policy) {
  retry_ = policy;
  return *this;
}
ClientBuilder& ClientBuilder::timeouts(Timeouts timeouts) {
  timeouts_ = timeouts;
  return *this;
}
ClientBuilder& ClientBuilder::rate_limits(std::uint32_t tokens_per_minute, std::uint32_t requests_per_minute) {
  rate_limits_ = std::make_pair(tokens_per_minute, requests_per_minute);
  return *this;
}
ClientBuilder& ClientBuilder::claude_like(bool on) {
  claude_like_ = on;
  return *this;
}

std::expected<Client, ClientError> ClientBuilder::build() {
  ClientBuilder taken = std::move(*this);  // the builder is left empty
  *this = ClientBuilder();
  if (!taken.bearer_) return std::unexpected(ClientError::config("builder: `bearer` must be initialized"));

  auto config = std::make_shared<ClientConfig>();
  config->bearer = std::move(*taken.bearer_);
  taken.bearer_.reset();
  bool from_env = false;
  if (taken.base_url_) {
    config->base_url = std::move(*taken.base_url_);
  } else if (const char* env = std::getenv(std::string(kBaseUrlEnv).c_str()); env != nullptr) {
    config->base_url = env;
    from_env = true;
  } else {
    config->base_url = std::string(kPlaceholderBaseUrl);
  }
  config->user_agent = taken.user_agent_ ? std::move(*taken.user_agent_) : std::string(kDefaultUserAgent);
  config->tenant = taken.tenant_ ? std::move(*taken.tenant_) : TenantContext::from_environment();
  config->retry = taken.retry_.value_or(RetryPolicy{});
  config->timeouts = taken.timeouts_.value_or(Timeouts{});
  if (taken.rate_limits_) {
    config->tokens_per_minute = taken.rate_limits_->first;
    config->requests_per_minute = taken.rate_limits_->second;
  }
  config->claude_like = taken.claude_like_;

  if (config->bearer.empty()) return std::unexpected(ClientError::config("auth token is empty"));
  if (auto refused = base_url_refusal(config->base_url)) {
    return std::unexpected(ClientError::config(from_env ? fmt::format("{}: {}", kBaseUrlEnv, *refused) : *refused));
  }
  if (!config->base_url.ends_with('/')) config->base_url.push_back('/');

  auto transport = HttpTransport::create(config);
  if (!transport) return std::unexpected(std::move(transport.error()));
  return Client(std::move(config), std::move(*transport));
}

}  // namespace pellrun::client
