/*
 * Turns the body of a failed HTTP reply into a ClientError. The bytes are first made valid UTF-8,
 * then tried against two JSON envelope shapes in a fixed order, and the first that decodes
 * supplies the code and message. A body that fits neither becomes the message itself, and an empty
 * one falls back to the status's reason phrase. Redaction runs last, over the message and trace id
 * whichever branch filled them.
 */
#include "client/error_envelope.h"

#include "client/retry_after.h"
#include "client/wire_codecs.h"
#include "json/record.h"

namespace pellrun::client {

std::expected<RawPellrunErr, json::ParseError> decode_pellrun_error(std::string_view body) {
  return json::read_text<RawPellrunErr, wire::RawPellrunErrCodec>(body);
}

std::expected<RawOaiErr, json::ParseError> decode_oai_error(std::string_view body) {
  return json::read_text<RawOaiErr, wire::RawOaiErrCodec>(body);
}

std::string utf8_lossy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  while (i < n) {
    const unsigned char c = s[i];
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    // Length and the valid range of the second byte (as in the Unicode
    // standard's table of well-formed sequences).
    std::size_t len = 0;
    // The narrowed second-byte bounds below keep out overlong forms (E0, F0), surrogates (ED) and
    // values above U+10FFFF (F4). A lead byte matching no branch leaves len at 0 and is replaced
    // alone.
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    }
    std::size_t good = 0;  // bytes of a valid prefix
    if (len > 0) {
      good = 1;
      // A sequence cut off by the end of the input stops here with good below len, so it is
      // replaced too.
      for (std::size_t k = 1; k < len && i + k < n; ++k) {
        const unsigned char b = s[i + k];
        const unsigned char l = k == 1 ? lo : 0x80;
        const unsigned char h = k == 1 ? hi : 0xBF;
        if (b < l || b > h) break;
        ++good;
      }
    }
    if (len > 0 && good == len) {
      out.append(bytes.substr(i, len));
      i += len;
    } else {
      out += "\xEF\xBF\xBD";  // one replacement for the maximal bad prefix
      // E2 82 41 gives good = 2: one replacement, then 41 is read afresh as "A". The minimum of 1
      // keeps the loop advancing when len is 0.
      i += std::max<std::size_t>(1, good);
    }
  }
  return out;
}

ClientError api_error_from_reply(std::uint16_t status, const std::string* retry_after_header, std::string_view body,
                                 const std::function<std::string(std::string_view)>& redact) {
  ClientError::Api api;
  api.status = status;
  if (retry_after_header != nullptr) api.retry_after = retry_after_from_value(*retry_after_header);
  std::string text = utf8_lossy(body);
  // text is moved from only inside the branch taken, so the second decoder and the fallback still
  // see it whole.
  if (auto own = decode_pellrun_error(text)) {
    api.code = ApiErrorCode::parse(own->msg_code ? std::string_view(*own->msg_code) : std::string_view());
    api.message = own->msg ? std::move(*own->msg) : std::move(text);
    api.trace_id = std::move(own->trace_id);
  } else if (auto oai = decode_oai_error(text)) {
    // The envelope's type stands in when it carries no code.
    const std::optional<std::string>& code = oai->error.code ? oai->error.code : oai->error.type;
    api.code = ApiErrorCode::parse(code ? std::string_view(*code) : std::string_view());
    api.message = std::move(oai->error.message);
  } else {
    api.code = ApiErrorCode::parse("");
    if (!text.empty()) {
      api.message = std::move(text);
    } else {
      const std::string_view phrase = http_reason_phrase(status);
      api.message = phrase.empty() ? "unknown" : std::string(phrase);
    }
  }
  if (redact) {
    api.message = redact(api.message);
    if (api.trace_id) api.trace_id = redact(*api.trace_id);
  }
  return api;
}

}  // namespace pellrun::client
