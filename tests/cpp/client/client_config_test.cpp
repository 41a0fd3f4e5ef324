// Building a client: validation order, defaults, the base URL from the
// environment, endpoint URLs, proxies from the environment, secret memory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "client/http/client.h"
#include "client/log.h"
#include "client/http/secret.h"
#include "support/log_capture.h"

namespace pellrun::client {
namespace {

using namespace std::chrono_literals;

// Sets an environment variable for one scope, or unsets it when the value is null, and puts the
// earlier state back at the end. The environment belongs to the whole process, so a guard must be
// declared before the build() call it is meant to affect.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied before setenv runs, because the pointer from getenv may no longer be
    // valid once the variable changes.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    // An empty optional means the variable did not exist, which is restored as unset and not as an
    // empty string.
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive the guard; string literals do.
  const char* name_;
  std::optional<std::string> old_;
};

// Returns "ok" on success, so a build that unexpectedly succeeds shows up as a plain text
// mismatch.
std::string build_error(ClientBuilder b) {
  auto c = b.build();
  return c ? std::string("ok") : c.error().display();
}

TEST(ClientConfig, ValidationOrderAndTexts) {
  ScopedEnv env("PELLRUN_CHAT_BASE_URL", nullptr);
  // Both the token and the URL are wrong here; the error names the token, which proves that it is
  // checked first.
  EXPECT_EQ(build_error(ClientBuilder().base_url("ftp://x")), "config: builder: `bearer` must be initialized");
  EXPECT_EQ(build_error(ClientBuilder().bearer("").base_url("ftp://x")), "config: auth token is empty");
  EXPECT_EQ(build_error(ClientBuilder().bearer("t").base_url("HTTPS://x/")),
            "config: base_url must start with http:// or https://, got HTTPS://x/");
  // The endpoint's path is appended to the base URL: a query or a fragment
  // would swallow it. The rest of the URL (it may carry a key) is not shown.
  for (const auto& [url, shown] : std::vector<std::pair<std::string, std::string>>{
           {"http://h/v1/?x=1", "http://h/v1/?..."},
           {"http://h/v1#f", "http://h/v1#..."},
           {"https://h/v1?", "https://h/v1?..."},
           {"https://h/v1/#a?b", "https://h/v1/#..."},
       }) {
    // The shown URL is cut after the first ? or #, whichever comes first: "/#a?b" becomes "/#...".
    // A bare trailing ? is refused as well.
    EXPECT_EQ(build_error(ClientBuilder().bearer("t").base_url(url)),
              "config: base_url must have no query or fragment, got " + shown);
  }
  // The token and URL are valid here, so the build gets as far as the User-Agent, where a line
  // break would end the header early.
  EXPECT_EQ(build_error(ClientBuilder().bearer("t").base_url("https://x/").user_agent("bad\nagent")),
            "config: failed to build HTTP client: builder error: invalid User-Agent header value");
}

TEST(ClientConfig, DefaultsFromATokenAlone) {
  ScopedEnv env("PELLRUN_CHAT_BASE_URL", nullptr);
  ScopedEnv tenant("PELLRUN_TENANT_ID", nullptr);
  auto c = ClientBuilder().bearer("t").build();
  ASSERT_TRUE(c.has_value());
  const ClientConfig& cfg = c->config();
  EXPECT_EQ(cfg.base_url, kPlaceholderBaseUrl);
  EXPECT_TRUE(cfg.base_url.ends_with("/api/v1/"));
  // The .invalid top-level domain is reserved and never resolves, so a client left on the
  // placeholder cannot reach a real host.
  EXPECT_TRUE(cfg.base_url.find(".invalid/") != std::string::npos);
  EXPECT_EQ(cfg.timeouts, (Timeouts{10s, 90s, 60s}));
  EXPECT_EQ(cfg.retry, RetryPolicy{});
  EXPECT_EQ(cfg.tokens_per_minute, 0u);
  EXPECT_EQ(cfg.requests_per_minute, 0u);
  EXPECT_FALSE(cfg.claude_like);
  EXPECT_EQ(cfg.tenant.tenant_id, "default");
  EXPECT_EQ(cfg.user_agent, "pellrun-curl/0.2.0");
}

TEST(ClientConfig, BaseUrlFromTheEnvironment) {
  {
    ScopedEnv env("PELLRUN_CHAT_BASE_URL", "http://127.0.0.1:9/base");
    auto c = ClientBuilder().bearer("t").build();
    ASSERT_TRUE(c.has_value());
    // The closing slash is added by the build, so a path can be appended directly.
    EXPECT_EQ(c->config().base_url, "http://127.0.0.1:9/base/");
    // A base URL given to the builder wins.
    auto given = ClientBuilder().bearer("t").base_url("https://h/").build();
    EXPECT_EQ(given->config().base_url, "https://h/");
  }
  {
    ScopedEnv env("PELLRUN_CHAT_BASE_URL", "chat.example/api");
    // The variable's name in front of the message tells the user that the bad URL came from the
    // environment and not from the builder.
    EXPECT_EQ(build_error(ClientBuilder().bearer("t")),
              "config: PELLRUN_CHAT_BASE_URL: base_url must start with http:// or https://, got chat.example/api");
  }
  {
    ScopedEnv env("PELLRUN_CHAT_BASE_URL", "http://h/v1/?key=secret");
    EXPECT_EQ(build_error(ClientBuilder().bearer("t")),
              "config: PELLRUN_CHAT_BASE_URL: base_url must have no query or fragment, got http://h/v1/?...");
  }
}

TEST(ClientConfig, TenantFromTheEnvironment) {
  {
    // An empty variable counts as unset, while the next block shows that surrounding spaces are
    // kept and not trimmed.
    ScopedEnv tenant("PELLRUN_TENANT_ID", "");
    EXPECT_EQ(ClientBuilder().bearer("t").base_url("https://h").build()->config().tenant.tenant_id, "default");
  }
  {
    ScopedEnv tenant("PELLRUN_TENANT_ID", "  acme ");
    // The built client is a temporary that dies at the end of this statement, so the tenant is
    // copied out; a reference into it could dangle.
    const auto cfg = ClientBuilder().bearer("t").base_url("https://h").build()->config().tenant;
    EXPECT_EQ(cfg.tenant_id, "  acme ");
    EXPECT_EQ(cfg.second, "default");
    EXPECT_EQ(cfg.third, "default");
  }
}

TEST(ClientConfig, EndpointUrls) {
  // None, one or three closing slashes must all give the same endpoint, with exactly one slash
  // before the path.
  for (const std::string base : {"https://h:8443/p", "https://h:8443/p/", "https://h:8443/p///"}) {
    auto c = ClientBuilder().bearer("t").base_url(base).build();
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(*c->transport().endpoint_url("chat/completions"), "https://h:8443/p/chat/completions") << base;
  }
  // The space in the host passes build(), which succeeds here; the error only appears when an
  // endpoint URL is put together.
  auto bad = ClientBuilder().bearer("t").base_url("http://exa mple/").build();
  ASSERT_TRUE(bad.has_value());
  auto url = bad->transport().endpoint_url("chat/completions");
  ASSERT_FALSE(url.has_value());
  EXPECT_TRUE(url.error().display().starts_with("config: invalid base_url+path: ")) << url.error().display();
  EXPECT_EQ(bad->transport().bearer_header_value().view(), "Bearer t");

  // A zero byte would cut the text handed to the URL parser short and send
  // the request somewhere else.
  auto nul = ClientBuilder().bearer("t").base_url(std::string("http://good.example\0.evil/", 26)).build();
  ASSERT_TRUE(nul.has_value());
  auto cut = nul->transport().endpoint_url("chat/completions");
  ASSERT_FALSE(cut.has_value()) << *cut;
  EXPECT_TRUE(cut.error().display().starts_with("config: invalid base_url+path: ")) << cut.error().display();
}

TEST(ClientConfig, TransportConstructionRunsInItsSpan) {
  std::vector<std::string> lines;
  // The capture has to exist before build(), or the span's records would be missed.
  test_support::LogCapture capture;
  auto c = ClientBuilder().bearer("t").base_url("http://h:1/p").build();
  for (const log::Record& r : capture.matching(log::Level::Debug)) {
    if (r.target == "pellrun::http") lines.push_back(r.text);
  }
  ASSERT_TRUE(c.has_value());
  // The logged URL already ends in a slash, so it is normalised before the transport is
  // constructed.
  EXPECT_EQ(lines, (std::vector<std::string>{"enter new base_url=http://h:1/p/", "exit new"}));
}

TEST(ClientConfig, ProxiesFromTheEnvironment) {
  // Wraps a map as the lookup function, so these cases need no change to the process environment.
  // The returned pointers refer to the lambda's own copy of the map.
  const auto settings = [](std::map<std::string, std::string> env) {
    return proxy_settings_from_env([env](const char* name) -> const char* {
      auto it = env.find(name);
      return it == env.end() ? nullptr : it->second.c_str();
    });
  };
  EXPECT_EQ(settings({{"HTTP_PROXY", "http://up:1"}}).http, "http://up:1");
  // Under CGI a request's Proxy header arrives as HTTP_PROXY, so the uppercase name is ignored
  // once REQUEST_METHOD is set. The lowercase name cannot arise that way and still counts.
  EXPECT_EQ(settings({{"HTTP_PROXY", "http://up:1"}, {"REQUEST_METHOD", "GET"}}).http, "");
  EXPECT_EQ(settings({{"http_proxy", "http://low:1"}, {"HTTP_PROXY", "http://up:1"}}).http, "http://low:1");
  EXPECT_EQ(settings({{"http_proxy", "http://low:1"}, {"REQUEST_METHOD", "GET"}}).http, "http://low:1");
  EXPECT_EQ(settings({{"HTTPS_PROXY", "http://s:1"}}).https, "http://s:1");
  // ALL_PROXY fills both schemes when neither has a variable of its own.
  const auto all = settings({{"ALL_PROXY", "socks5://a:1"}, {"no_proxy", "localhost,127.0.0.1"}});
  EXPECT_EQ(all.http, "socks5://a:1");
  EXPECT_EQ(all.https, "socks5://a:1");
  EXPECT_EQ(all.no_proxy, "localhost,127.0.0.1");
  EXPECT_EQ(settings({{"NO_PROXY", "*"}}).no_proxy, "*");
  ProxySettings p{"http://h:1", "http://s:1", ""};
  EXPECT_EQ(proxy_for_url(p, "https://x/"), "http://s:1");
  EXPECT_EQ(proxy_for_url(p, "http://x/"), "http://h:1");
}

TEST(ClientConfig, HeaderValueRule) {
  // A tab and bytes from 0x80 up are allowed; CR, LF, zero and DEL are refused below.
  EXPECT_TRUE(valid_header_value("Bearer abc\tdef \x80"));
  EXPECT_FALSE(valid_header_value("a\rb"));
  EXPECT_FALSE(valid_header_value("a\nb"));
  EXPECT_FALSE(valid_header_value(std::string_view("a\0b", 3)));
  EXPECT_FALSE(valid_header_value("a\x7f"));
}

TEST(Secret, ReplacedAndMovedBytesAreWiped) {
  SecretString s("first-secret-token-value-longer-than-sso");
  // The text has 40 characters, too long for the usual in-object buffer, so this points to the
  // heap block that assign("x") reuses.
  const char* old = s.c_str();
  const std::size_t n = s.size();
  // The capacity is kept by std::string on assign when it fits; the previous
  // bytes must be zero before the new ones are written.
  s.assign("x");
  // The new "x" takes byte 0, so the other 39 must read as zero.
  EXPECT_EQ(std::string_view(old + 1, n - 1), std::string(n - 1, '\0'));
  SecretString moved(std::move(s));
  // The standard leaves a moved-from std::string unspecified, so emptiness is a promise of
  // SecretString itself.
  EXPECT_TRUE(s.empty());
  EXPECT_EQ(moved.view(), "x");
  std::string plain = "abcdef";
  const char* p = plain.data();
  wipe_string(plain);
  EXPECT_TRUE(plain.empty());
  EXPECT_EQ(std::string_view(p, 6), std::string(6, '\0'));
}

}  // namespace
}  // namespace pellrun::client
