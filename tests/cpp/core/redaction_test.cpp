#include "core/redaction.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/text.h"

namespace pellrun::core {
namespace {

using json::Array;
using json::Object;
using json::Value;

struct TextCase {
  std::string_view name;
  std::string_view input;
  std::string_view expected;
};

// One row per behaviour; each expected text is the whole result.
const TextCase kTextCases[] = {
    // Nothing to do.
    {"empty", "", ""},
    {"no marker", "plain text, a=b; c:d (e) [f] {g}", "plain text, a=b; c:d (e) [f] {g}"},
    {"unicode without markers", "Gr\u00fc\u00dfe \u3000 \u2028 \U0001F600", "Gr\u00fc\u00dfe \u3000 \u2028 \U0001F600"},

    // Bearer and authorization.
    {"authorization colon with bearer", "Authorization: Bearer abc123",
     "Authorization: [REDACTED] [REDACTED]"},
    {"authorization equals bearer", "authorization=bearer abc123", "authorization=[REDACTED] [REDACTED]"},
    {"bearer with several blanks", "Bearer    abc", "Bearer    [REDACTED]"},
    {"bearer alone", "a bearer token", "a bearer [REDACTED]"},

    // Blanks after a marker are skipped, line breaks are not.
    {"password colon blank", "password: hunter2", "password: [REDACTED]"},
    {"token colon blank", "token: x", "token: [REDACTED]"},
    {"password colon tab", "password:\thunter2 next", "password:\t[REDACTED] next"},
    {"blanks then end", "token=   ", "token=   "},
    {"line break is no blank", "password:\nhunter2", "password:\nhunter2"},
    {"no-break space is a delimiter", "token:\u00a0abc", "token:\u00a0abc"},
    {"already redacted after blanks", "token:  [REDACTED] tail", "token:  [REDACTED] tail"},
    {"quoted value after blank is empty", "password: \"x\"", "password: \"x\""},

    // Plain marker values.
    {"password colon direct", "password:hunter2", "password:[REDACTED]"},
    {"semicolon kept", "password=hunter2;next", "password=[REDACTED];next"},
    {"access token via token marker", "access_token=abc", "access_token=[REDACTED]"},
    {"access token colon blank", "ACCESS_TOKEN: abc", "ACCESS_TOKEN: [REDACTED]"},
    {"marker case kept", "TOKEN=abc", "TOKEN=[REDACTED]"},
    {"surrounding case kept", "Token=Abc Other", "Token=[REDACTED] Other"},
    {"apikey colon", "apikey:abc", "apikey:[REDACTED]"},
    {"apikey colon blank", "ApiKey: abc", "ApiKey: [REDACTED]"},
    {"apikey equals", "APIKEY=abc", "APIKEY=[REDACTED]"},
    // "apikey:" runs right after "apikey=", before the secret markers: here it
    // takes x first, then "secret=" takes "apikey:".
    {"apikey colon before secret markers", "secret=apikey: x", "secret=[REDACTED] [REDACTED]"},
    {"api_key colon", "api_key:abc", "api_key:[REDACTED]"},
    {"client secret colon via secret", "client_secret:abc", "client_secret:[REDACTED]"},
    {"client secret equals", "client_secret=abc", "client_secret=[REDACTED]"},
    {"marker inside word", "mysecret=abc", "mysecret=[REDACTED]"},
    {"value ends at comma", "token=abc,rest", "token=[REDACTED],rest"},
    {"colon and slash stay in value", "token=a:b/c.d=e f", "token=[REDACTED] f"},
    {"every delimiter", "token=a\"token=b#token=c&token=d'token=e)token=f,token=g;token=h]token=i}",
     "token=[REDACTED]\"token=[REDACTED]#token=[REDACTED]&token=[REDACTED]'token=[REDACTED])"
     "token=[REDACTED],token=[REDACTED];token=[REDACTED]]token=[REDACTED]}"},
    {"unicode white space ends value", "token=abc\u3000def token=x\u2029y",
     "token=[REDACTED]\u3000def token=[REDACTED]\u2029y"},
    {"empty value then value", "token=;token=abc", "token=;token=[REDACTED]"},
    {"marker at end", "token=", "token="},
    {"two markers", "token=abc&password=def", "token=[REDACTED]&password=[REDACTED]"},
    {"non-ascii capital not folded", "TOK\u00c9N=abc", "TOK\u00c9N=abc"},

    // URL user-info.
    {"url user and password", "see HTTPS://user:pass@Example.com/path?q=1",
     "see HTTPS://[REDACTED]@Example.com/path?q=1"},
    {"two at signs", "https://a@b@host/x", "https://[REDACTED]@b@host/x"},
    {"empty user info", "https://@host", "https://[REDACTED]@host"},
    {"at sign in path only", "https://host/a@b", "https://host/a@b"},
    {"http before https passed over", "http://u:p@one.example then https://v:q@two.example",
     "http://u:p@one.example then https://[REDACTED]@two.example"},
    {"two http urls", "http://a@b http://c@d", "http://[REDACTED]@b http://[REDACTED]@d"},
    {"https then http", "https://a@b http://c@d", "https://[REDACTED]@b http://[REDACTED]@d"},
    {"scheme at end", "go to https://", "go to https://"},
    {"scheme then blank", "https:// user@x", "https:// user@x"},
    {"authority ends at quote", "\"https://host\" and me@x", "\"https://host\" and me@x"},
    {"url then private path", "https://u:p@h/home/x", "https://[REDACTED]@h[REDACTED]"},

    // Private paths.
    {"home path with colon", "/home/alice/app.py: missing", "[REDACTED] missing"},
    {"tmp after another directory", "cat /var/tmp/x.log", "cat /var[REDACTED]"},
    {"windows path any case", "C:\\Users\\Bob\\file.txt and c:\\USERS\\x", "[REDACTED] and [REDACTED]"},
    {"path in parentheses", "(/home/alice/x) done", "([REDACTED]) done"},
    {"tmp marker alone", "/tmp/", "[REDACTED]"},
    {"mac users path", "at /Users/bob/key.pem,", "at [REDACTED],"},
    {"two paths", "/tmp/a /tmp/b", "[REDACTED] [REDACTED]"},
    // A backslash is no delimiter: in JSON text, the one that escapes the
    // quote after a path goes with the path.
    {"escaped quote after a path", "File \\\"/home/u/app.py\\\", line 376", "File \\\"[REDACTED]\", line 376"},
    // A path as a JSON string writes it: backslashes doubled, slashes
    // escaped or not; the rest of the JSON text stays.
    {"windows path in json text", R"({"error":{"message":"C:\\Users\\bob\\a.py, line 3"}})",
     R"({"error":{"message":"[REDACTED], line 3"}})"},
    {"windows path in json text alone", R"(["c:\\USERS\\x"])", R"(["[REDACTED]"])"},
    {"escaped slashes in json text", R"({"m":"at \/home\/bob\/a.py; \/Users\/x and \/tmp\/y"})",
     R"({"m":"at [REDACTED]; [REDACTED] and [REDACTED]"})"},
    {"json escapes that write no path", R"(["c:\\use\\rs", "\/homes\/", "c:\\\\users"])",
     R"(["c:\\use\\rs", "\/homes\/", "c:\\\\users"])"},
};

TEST(RedactionTest, TextTable) {
  for (const auto& c : kTextCases) {
    EXPECT_EQ(redact_secrets(c.input), c.expected) << c.name;
  }
}

TEST(RedactionTest, RedactedTextIsStable) {
  // A second run over a result changes nothing for these inputs.
  for (const auto& c : kTextCases) {
    const std::string once = redact_secrets(c.input);
    EXPECT_EQ(redact_secrets(once), once) << c.name;
  }
}

// A literal, slow model of the four passes: every iteration rebuilds the text
// and searches a fresh lower-cased copy. The real passes must agree with it.
namespace model {

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
  return out;
}

bool delimiter(const std::string& t, std::size_t i) {
  return std::string_view("\"#&'),;]}").find(t[i]) != std::string_view::npos ||
         white_space_prefix_length(std::string_view(t).substr(i)) != 0;
}

bool terminator(const std::string& t, std::size_t i) {
  return std::string_view("\"#'/?").find(t[i]) != std::string_view::npos ||
         white_space_prefix_length(std::string_view(t).substr(i)) != 0;
}

const std::string kR = "[REDACTED]";

constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kUpperAlnum = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::string_view kAlnum = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::string_view kAlnumUnderscore = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_";
constexpr std::string_view kAlnumHyphen = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-";
constexpr std::string_view kToken = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-";
constexpr std::string_view kPemLabel = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ";

// The length of the run of `cls` bytes at p.
std::size_t run(const std::string& t, std::size_t p, std::string_view cls) {
  const std::size_t e = t.find_first_not_of(cls, p);
  return (e == std::string::npos ? t.size() : e) - p;
}

bool starts(const std::string& t, std::size_t p, std::string_view s) { return t.compare(p, s.size(), s) == 0; }

// The end of the credential that starts at p, or npos; `token_start` says
// whether p starts a token.
std::size_t credential_end(const std::string& t, std::size_t p, bool token_start) {
  const auto digit_in = [&](std::size_t from, std::size_t n) {
    return t.substr(from, n).find_first_of(kDigits) != std::string::npos;
  };
  if (starts(t, p, "-----BEGIN ")) {
    const std::size_t l = p + 11;
    const std::size_t n = run(t, l, kPemLabel);
    const std::string label = t.substr(l, n);
    if ((label.ends_with("PRIVATE KEY") || label.ends_with("PRIVATE KEY BLOCK")) && starts(t, l + n, "-----")) {
      std::size_t e = t.find("-----END ", l + n + 5);
      if (e == std::string::npos) return t.size();
      e += 9;
      e += run(t, e, kPemLabel);
      return starts(t, e, "-----") ? e + 5 : e;
    }
  }
  if (!token_start) return std::string::npos;
  if (starts(t, p, "sk-")) {
    const std::size_t n = run(t, p + 3, kToken);
    if (n >= 20 && digit_in(p + 3, n)) return p + 3 + n;
  }
  for (std::string_view prefix : {"ghp_", "gho_", "ghu_", "ghs_", "ghr_"}) {
    if (starts(t, p, prefix) && run(t, p + 4, kAlnum) >= 36) return p + 4 + run(t, p + 4, kAlnum);
  }
  if (starts(t, p, "github_pat_") && run(t, p + 11, kAlnumUnderscore) >= 22) {
    return p + 11 + run(t, p + 11, kAlnumUnderscore);
  }
  if ((starts(t, p, "AKIA") || starts(t, p, "ASIA")) && run(t, p + 4, kUpperAlnum) == 16 &&
      (p + 20 == t.size() || kToken.find(t[p + 20]) == std::string_view::npos)) {
    return p + 20;
  }
  for (std::string_view prefix : {"xoxa-", "xoxb-", "xoxp-", "xoxr-", "xoxs-"}) {
    if (!starts(t, p, prefix)) continue;
    const std::size_t n = run(t, p + 5, kAlnumHyphen);
    if (n >= 10 && digit_in(p + 5, n)) return p + 5 + n;
  }
  if (starts(t, p, "eyJ")) {
    const std::size_t a = run(t, p, kToken);
    if (a >= 10 && starts(t, p + a, ".")) {
      const std::size_t b = run(t, p + a + 1, kToken);
      if (b >= 1 && starts(t, p + a + 1 + b, ".")) {
        const std::size_t c = run(t, p + a + 2 + b, kToken);
        if (c >= 1) return p + a + 2 + b + c;
      }
    }
  }
  return std::string::npos;
}

std::string redact(std::string t, const std::vector<std::string_view>& secrets) {
  for (std::string_view secret : secrets) {
    if (secret.empty()) continue;
    for (std::size_t p = t.find(secret); p != std::string::npos; p = t.find(secret, p + kR.size())) {
      t.replace(p, secret.size(), kR);
    }
  }
  {
    // Credentials, left to right; the last byte written decides whether a
    // credential starts a token.
    std::string out;
    for (std::size_t p = 0; p < t.size();) {
      const bool token_start = out.empty() || kToken.find(out.back()) == std::string_view::npos;
      const std::size_t end = credential_end(t, p, token_start);
      if (end == std::string::npos) {
        out += t[p++];
      } else {
        out += kR;
        p = end;
      }
    }
    t = std::move(out);
  }
  for (std::size_t r = 0;;) {
    const std::string l = lower(t);
    std::size_t s = l.find("https://", r), a;
    if (s != std::string::npos) {
      a = s + 8;
    } else {
      s = l.find("http://", r);
      if (s == std::string::npos) break;
      a = s + 7;
    }
    std::size_t e = a;
    while (e < t.size() && !terminator(t, e)) ++e;
    const std::size_t at = t.find('@', a);
    if (at != std::string::npos && at < e) {
      t.replace(a, at - a, kR);
      r = a + 11;
      continue;
    }
    if (e == t.size()) break;
    r = e == a ? e + 1 : e;
  }
  const std::string_view markers[] = {"bearer ",  "authorization=", "authorization:", "token=",
                                      "token:",   "access_token=",  "access_token:",  "api_key=",
                                      "api_key:", "apikey=",        "apikey:",        "secret=",
                                      "secret:",  "password=",      "password:",      "client_secret="};
  for (std::string_view marker : markers) {
    for (std::size_t r = 0;;) {
      const std::size_t m = lower(t).find(marker, r);
      if (m == std::string::npos) break;
      std::size_t v = m + marker.size();
      while (v < t.size() && (t[v] == ' ' || t[v] == '\t')) ++v;
      if (t.compare(v, kR.size(), kR) == 0) {
        r = v + kR.size();
        continue;
      }
      std::size_t w = v;
      while (w < t.size() && !delimiter(t, w)) ++w;
      if (w == v) {
        r = v;
        continue;
      }
      t.replace(v, w - v, kR);
      r = v + kR.size();
    }
  }
  for (std::string_view marker :
       {"/home/", "/users/", "/tmp/", "c:\\users\\", "\\/home\\/", "\\/users\\/", "\\/tmp\\/", "c:\\\\users\\\\"}) {
    for (std::size_t r = 0;;) {
      const std::size_t s = lower(t).find(marker, r);
      if (s == std::string::npos) break;
      std::size_t w = s + std::string_view(marker).size();
      while (w < t.size() && !delimiter(t, w)) ++w;
      t.replace(s, w - s, kR);
      r = s + kR.size();
    }
  }
  return t;
}

}  // namespace model

TEST(RedactionTest, AgreesWithLiteralModelOnRandomTexts) {
  const std::string_view fragments[] = {
      "token=", "Token:", "TOKEN", "access_", "client_", "secret:", "apikey:", "Api_Key=", "password",
      "bearer ", "Bearer", "authorization:", "https://", "HTTP://", "http://", "@", "/", "?", "#",
      "/home/", "/Users/", "/TMP/", "C:\\Users\\", "C:\\\\Users\\\\", "\\/home\\/", "\\/Tmp\\/", "\\", "[REDACTED]",
      "[REDACTED", "REDACTED]", " ", "  ",
      "\t", "\n", "\u00a0", "\u3000", "\u2028", ",", ";", ")", "]", "}", "&", "'", "\"", ":", "=", "x",
      "ab", "user", "\xC2", "\xE3\x80", "\u00e9",
      // Credential pieces.
      "sk-", "ghp_", "github_pat_", "AKIA", "ASIA", "xoxb-", "eyJ", ".", "-", "_", "0123456789abcdefghij",
      "ABCDEFGHIJKLMNOP", "0123456789ABCDEFGHIJabcdefghij", "-----BEGIN ", "RSA ", "PRIVATE KEY", "-----",
      "-----END ",
  };
  const std::vector<std::string_view> secret_sets[] = {
      {}, {"ab"}, {"x", "", "ED"}, {"token", "[REDACTED]"},
  };
  std::mt19937 rng(20261213);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(fragments) - 1);
  std::uniform_int_distribution<int> length(0, 24);
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    for (int n = length(rng); n > 0; --n) text += fragments[pick(rng)];
    const auto& secrets = secret_sets[round % std::size(secret_sets)];
    ASSERT_EQ(redact_secrets(text, secrets), model::redact(text, secrets)) << "input: " << text;
  }
}

// The quick scan may answer "no change" only where every pass leaves the
// text as it is. Fragments split the markers at every point and vary their
// case, so markers form across fragment borders, at the start and at the end.
TEST(RedactionTest, QuickScanNeverMissesAChange) {
  const std::string_view fragments[] = {
      "tok", "en", "TOK", "EN", "to", "ken", "=", ":", "access_", "client_", "sec", "ret", "SeCrEt", "api",
      "_key", "key", "Api", "pass", "word", "PassWord", "author", "ization", "bear", "er", "BEARER", " ", "\t",
      "http", "s", ":/", "/", "//", "HTTP", "home", "Users", "tmp", "c:", "\\", "C:\\Users", "@", "x", "[REDACTED]",
      "\u00a0", "\u3000", ",", "\"", "h", "t", "p", "ab",
      // Credential prefixes split at every point, and bodies.
      "s", "k-", "sk", "-", "gh", "p_", "ghp", "_", "github", "_pat_", "AK", "IA", "AS", "xo", "xb-", "xox",
      "ey", "J", "eyJ", ".", "-----", "BEGIN", "BEGIN ", "PRIVATE KEY", "END ", "0123456789", "abcdefghij",
      "ABCDEFGH", "AbCd0123EfGh4567IjKl8901", "I", "N", "y",
  };
  const std::vector<std::string_view> secret_sets[] = {{}, {"ab"}, {"", "zz"}, {"ken"}};
  std::mt19937 rng(20270105);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(fragments) - 1);
  // Long enough for markers to straddle 16-byte blocks.
  std::uniform_int_distribution<int> length(0, 24);
  int unchanged_seen = 0;
  int changed_seen = 0;
  for (int round = 0; round < 50000; ++round) {
    std::string text;
    for (int n = length(rng); n > 0; --n) text += fragments[pick(rng)];
    const auto& secrets = secret_sets[round % std::size(secret_sets)];
    const std::string full = model::redact(text, secrets);
    if (!redaction_may_change(text, secrets)) {
      ASSERT_EQ(full, text) << "quick scan missed a change in: " << text;
      ++unchanged_seen;
    } else if (full != text) {
      ++changed_seen;
    }
    ASSERT_EQ(redact_secrets(text, secrets), full) << "input: " << text;
  }
  // Both answers were exercised.
  EXPECT_GT(unchanged_seen, 1000);
  EXPECT_GT(changed_seen, 1000);
}

TEST(RedactionTest, QuickScanTable) {
  struct Case {
    std::string_view text;
    bool may_change;
  };
  const Case cases[] = {
      // Texts a solve writes all the time pass without a full redaction.
      {"", false},
      {R"({"candidate":14,"reasoning_summary":"Multiply first, then add the public terms."})", false},
      {"max_tokens: 10, tokens=3, secrets:none", false},
      {"http:/x https:/y file:///etc c:/users /hom /user/ /tm/", false},
      {"bearer\ttab and bearer", false},
      // Every marker, in any case, anywhere.
      {"Bearer ", true},
      {"xAuthorization:", true},
      {"a token=", true},
      {"ACCESS_TOKEN:", true},
      {"Api_Key=", true},
      {"apikey:", true},
      {"SECRET:", true},
      {"password=", true},
      {"client_secret=", true},
      {"see HTTP://", true},
      {"https://", true},
      {"/Home/", true},
      {"/USERS/", true},
      {"/tmp/", true},
      {"C:\\Users\\", true},
      {R"(C:\\Users\\)", true},
      {R"(\/home\/)", true},
      {R"(\/USERS\/)", true},
      {R"(\/tmp\/)", true},
      {R"(c:\\user \/hom\/ \/tm\/)", false},
      // A credential shape, but not its prefix alone.
      {"note: sk-0123456789abcdefghij", true},
      {"eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.c2ln", true},
      {"sk- ghp_ AKIA xoxb- eyJ -----BEGIN", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(redaction_may_change(c.text), c.may_change) << c.text;
    if (!c.may_change) {
      EXPECT_EQ(model::redact(std::string(c.text), {}), c.text) << c.text;
    }
  }
  const std::string_view secrets[] = {"", "s3cr3t"};
  EXPECT_TRUE(redaction_may_change("plain s3cr3t", secrets));
  EXPECT_FALSE(redaction_may_change("plain s3cr3", secrets));
}

// Credentials recognised by their shape alone, each replaced whole.
const TextCase kCredentialCases[] = {
    {"provider key", "used sk-PLANTEDkey0123456789abcdefABCDEF", "used [REDACTED]"},
    {"provider key with hyphens and underscores", "(sk-proj-Ab3_dEf-GhIjKlMnOpQr).", "([REDACTED])."},
    {"provider key of 20 bytes", "sk-0123456789abcdefghij", "[REDACTED]"},
    {"github tokens", "ghp_0123456789abcdefghijABCDEFGHIJklmnop gho_0123456789abcdefghijABCDEFGHIJklmnop",
     "[REDACTED] [REDACTED]"},
    {"github app and refresh tokens",
     "ghu_0123456789abcdefghijABCDEFGHIJklmnop,ghs_0123456789abcdefghijABCDEFGHIJklmnop;"
     "ghr_0123456789abcdefghijABCDEFGHIJklmnopQR",
     "[REDACTED],[REDACTED];[REDACTED]"},
    {"github fine-grained token", "github_pat_11ABCDEFG0123456789_abcdefghijklmnop!", "[REDACTED]!"},
    {"aws key ids", "id AKIAIOSFODNN7EXAMPLE, ASIA0123456789ABCDEF.", "id [REDACTED], [REDACTED]."},
    {"slack tokens", "xoxb-123456789012-AbCdEf xoxa-2-0123456789 xoxp-1234567890 xoxr-12345abcde xoxs-abcde-12345",
     "[REDACTED] [REDACTED] [REDACTED] [REDACTED] [REDACTED]"},
    {"json web token", "jwt eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.c2ln_-x9. end", "jwt [REDACTED]. end"},
    {"pem private key", "key:\n-----BEGIN RSA PRIVATE KEY-----\nMIIEow/+=\n-----END RSA PRIVATE KEY-----\ndone",
     "key:\n[REDACTED]\ndone"},
    {"pem key block", "-----BEGIN PGP PRIVATE KEY BLOCK-----\nxyz\n-----END PGP PRIVATE KEY BLOCK----- ok", "[REDACTED] ok"},
    {"pem key without end line", "see -----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAA rest",
     "see [REDACTED]"},
    {"pem end line without dashes", "-----BEGIN PRIVATE KEY-----x-----END PRIVATE KEY tail", "[REDACTED]tail"},
    {"credential right after another", "-----BEGIN PRIVATE KEY-----x-----END PRIVATE KEY-----sk-0123456789abcdefghij",
     "[REDACTED][REDACTED]"},
    {"in a json string", R"({"k":"ghp_0123456789abcdefghijABCDEFGHIJklmnop"})", R"({"k":"[REDACTED]"})"},
    {"after a marker", "api_key=sk-0123456789abcdefghij&x", "api_key=[REDACTED]&x"},
    {"after bearer", "Authorization: Bearer eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.c2ln",
     "Authorization: [REDACTED] [REDACTED]"},
    {"in url user-info", "https://u:ghp_0123456789abcdefghijABCDEFGHIJklmnop@github.com/x",
     "https://[REDACTED]@github.com/x"},
};

// Words and near-shapes that stay as they are.
const std::string_view kNotCredentials[] = {
    "sk-etch",
    "skeleton",
    "a well-known multi-step check_result",
    "task-0123456789abcdefghij",
    "sk-learn-compatible-estimators-and-more",
    "sk-0123456789abcdefghi",
    "SK-0123456789abcdefghij",
    "ghp_0123456789abcdefghijABCDEFGHIJklmno",
    "ghx_0123456789abcdefghijABCDEFGHIJklmnop",
    "xghp_0123456789abcdefghijABCDEFGHIJklmnop",
    "github_pat_0123456789abcdefghij1",
    "AKIAIOSFODNN7EXAMPL",
    "AKIAIOSFODNN7EXAMPLEX",
    "AKIAIOSFODNN7EXAMPLEs",
    "AKIAIOSFODNN7EXAMPLE_",
    "XAKIAIOSFODNN7EXAMPLE",
    "akiaiosfodnn7example",
    "ASIA-PACIFIC and ASIAN markets",
    "xoxo-0123456789",
    "xoxb-abcdefghijklmnop",
    "xoxb-012345678",
    "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0",
    "eyJhbGci.eyJzdWIi.c2ln",
    "eyJhbGciOiJIUzI1NiJ9..c2ln",
    "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.",
    "xeyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.c2ln",
    "-----BEGIN PUBLIC KEY-----\nabc\n-----END PUBLIC KEY-----",
    "-----BEGIN CERTIFICATE-----",
    "-----BEGIN private key-----",
    "-----BEGIN PRIVATE KEY",
    "-----BEGINPRIVATE KEY-----",
};

TEST(RedactionTest, CredentialShapes) {
  for (const auto& c : kCredentialCases) {
    EXPECT_EQ(redact_secrets(c.input), c.expected) << c.name;
    EXPECT_TRUE(redaction_may_change(c.input)) << c.name;
    EXPECT_EQ(redact_secrets(c.expected), c.expected) << c.name;
  }
  for (std::string_view text : kNotCredentials) {
    EXPECT_EQ(redact_secrets(text), text) << text;
    EXPECT_FALSE(redaction_may_change(text)) << text;
  }
}

// The quick scan reads sixteen bytes at a time with the byte before each;
// every credential is found wherever it starts, and near-shapes nowhere.
TEST(RedactionTest, CredentialShapesAtEveryOffset) {
  for (std::size_t offset = 0; offset < 40; ++offset) {
    const std::string lead(offset, ' ');
    for (const auto& c : kCredentialCases) {
      const std::string input = lead + std::string(c.input);
      ASSERT_TRUE(redaction_may_change(input)) << c.name << " at " << offset;
      ASSERT_EQ(redact_secrets(input), lead + std::string(c.expected)) << c.name << " at " << offset;
    }
    for (std::string_view text : kNotCredentials) {
      ASSERT_FALSE(redaction_may_change(lead + std::string(text))) << text << " at " << offset;
    }
  }
}

TEST(RedactionTest, KnownSecrets) {
  struct Case {
    std::vector<std::string_view> secrets;
    std::string_view input, expected;
  };
  const Case cases[] = {
      {{}, "", ""},
      {{"", "hunter2"}, "hunter2 and HUNTER2 and hunter2", "[REDACTED] and HUNTER2 and [REDACTED]"},
      {{"aa"}, "aaa", "[REDACTED]a"},  // no overlap, left to right
      // A later secret is searched in the earlier replacements too.
      {{"abc", "ACT"}, "abc", "[RED[REDACTED]ED]"},
      // Secrets apply before the marker passes.
      {{"s3cr3t"}, "key s3cr3t, token=s3cr3t", "key [REDACTED], token=[REDACTED]"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(redact_secrets(c.input, c.secrets), c.expected) << c.input;
  }
}

TEST(RedactionTest, JsonValueExample) {
  Value input = Object{
      {"api_key", Value(42)},
      {"note", Value("token=abc")},
      {"nested", Object{{"Refresh_Token", Value(nullptr)}, {"max_tokens", Value(10)}}},
  };
  const Value expected = Object{
      {"api_key", Value("[REDACTED]")},
      {"note", Value("token=[REDACTED]")},
      {"nested", Object{{"Refresh_Token", Value("[REDACTED]")}, {"max_tokens", Value(10)}}},
  };
  EXPECT_EQ(redact_json_value(input), expected);
}

TEST(RedactionTest, SensitiveMemberNames) {
  const std::string_view sensitive[] = {
      "token", "apikey", "secret", "api_key", "password", "access_key", "credential", "raw_prompt",
      "credentials", "private_cot", "access_token", "authorization", "refresh_token", "client_secret",
      "system_prompt", "chain_of_thought", "hidden_reasoning", "private_reasoning",
      "PASSWORD", "System_Prompt", "github_token", "DB_Password", "aws_secret", "x_credential", "_token",
  };
  const std::string_view ordinary[] = {
      "max_tokens", "tokens", "secret_key", "credentials_file", "token_count", "passwords", "",
      "prompt", "reasoning", "my_credentials", "tok\u00e9n", "api-key",
  };
  for (std::string_view name : sensitive) {
    Object object;
    object.insert_or_assign(std::string(name), Value(Array{Value(1), Value("x")}));
    const Value redacted = redact_json_value(Value(std::move(object)));
    EXPECT_EQ(*redacted.find(name), Value("[REDACTED]")) << name;
  }
  for (std::string_view name : ordinary) {
    Object object;
    object.insert_or_assign(std::string(name), Value(Array{Value(1), Value("x")}));
    const Value input(std::move(object));
    EXPECT_EQ(redact_json_value(input), input) << name;
  }
}

TEST(RedactionTest, JsonKeepsShapeScalarsAndKeys) {
  const std::string_view secrets[] = {"hunter2"};
  const Value input = Array{
      Value(nullptr), Value(true), Value(-3), Value(3), Value(3.5), Value("pw hunter2"),
      Object{{"token=abc", Value("password=x")}, {"list", Array{Value("/tmp/a"), Value(0)}}},
  };
  const Value expected = Array{
      Value(nullptr), Value(true), Value(-3), Value(3), Value(3.5), Value("pw [REDACTED]"),
      Object{{"token=abc", Value("password=[REDACTED]")}, {"list", Array{Value("[REDACTED]"), Value(0)}}},
  };
  EXPECT_EQ(redact_json_value(input, secrets), expected);
}

TEST(RedactionTest, SurvivesRedaction) {
  const std::string_view secrets[] = {"hunter2"};
  struct Case {
    std::string_view name;
    Value value;
    bool survives;
  };
  const Case cases[] = {
      {"password null", Object{{"password", Value(nullptr)}}, false},
      {"password redacted", Object{{"password", Value("[REDACTED]")}}, true},
      {"password lower-case marker", Object{{"password", Value("[redacted]")}}, false},
      {"number", Value(7), true},
      {"plain text", Value("nothing to hide"), true},
      {"marker value", Value("token=abc"), false},
      {"url in array", Array{Value("ok"), Value("https://u@h")}, false},
      {"extra secret", Object{{"note", Value("says hunter2")}}, false},
      {"already redacted text", Value("token=[REDACTED]"), true},
      {"sensitive key holding object", Object{{"secret", Object{}}}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(json_survives_redaction(c.value, secrets), c.survives) << c.name;
    // The same answer as redacting a copy and comparing.
    EXPECT_EQ(redact_json_value(c.value, secrets) == c.value, c.survives) << c.name;
  }
}

// Deep values are walked without recursion. 200000 levels would overflow the
// stack of a recursive walk.
TEST(RedactionTest, DeepValues) {
  constexpr int kDepth = 200000;
  Value deep("token=abc");
  for (int i = 0; i < kDepth; ++i) {
    if (i % 2 == 0) {
      Array array;  // not Array{...}: an initializer list would copy
      array.push_back(std::move(deep));
      deep = Value(std::move(array));
    } else {
      Object object;
      object.insert_or_assign("k", std::move(deep));
      deep = Value(std::move(object));
    }
  }
  EXPECT_FALSE(json_survives_redaction(deep));
  const Value redacted = redact_json_value(std::move(deep));
  const Value* v = &redacted;
  for (int i = kDepth - 1; i >= 0; --i) {
    v = (i % 2 == 0) ? &v->as_array().front() : v->find("k");
    ASSERT_NE(v, nullptr);
  }
  EXPECT_EQ(v->as_string(), "token=[REDACTED]");
  EXPECT_TRUE(json_survives_redaction(redacted));
}

TEST(RedactionTest, LargeTextManyMarkers) {
  // Every marker kind repeated many times; the result is checked piecewise.
  std::string input;
  std::string expected;
  for (int i = 0; i < 20000; ++i) {
    input += "token=v";
    input += std::to_string(i);
    input += " https://u:p@h/x Bearer b /tmp/f; ";
    expected += "token=[REDACTED] https://[REDACTED]@h/x Bearer [REDACTED] [REDACTED]; ";
  }
  EXPECT_EQ(redact_secrets(input), expected);
}

}  // namespace
}  // namespace pellrun::core
