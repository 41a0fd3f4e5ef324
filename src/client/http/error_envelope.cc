/*
 * Builds an Api error from a failed reply by trying the service's own envelope, then the
 * OpenAI-style one, then the plain body or reason phrase. Redaction comes last, so it covers the
 * message whichever path supplied it.
 */
#include "client/http/error_envelope.h"

#include "client/http/retry_after.h"
#include "client/utf8_text.h"
#include "client/http/wire_codecs.h"
#include "json/record.h"

namespace pellrun::client {

std::expected<RawPellrunErr, json::ParseError> decode_pellrun_error(std::string_view body) {
  return json::read_text<RawPellrunErr, wire::RawPellrunErrCodec>(body);
}

std::expected<RawOaiErr, json::ParseError> decode_oai_error(std::string_view body) {
  return json::read_text<RawOaiErr, wire::RawOaiErrCodec>(body);
}

ClientError api_error_from_reply(std::uint16_t status, const std::string* retry_after_header, std::string_view body,
                                 const std::function<std::string(std::string_view)>& redact) {
  ClientError::Api api;
  api.status = status;
  if (retry_after_header != nullptr) api.retry_after = retry_after_from_value(*retry_after_header);
  // Repaired before decoding, because the same text may become the message; being an own copy, it
  // can be moved from.
  std::string text = repair_utf8(body);
  if (auto own = decode_pellrun_error(text)) {
    // A missing code is parsed as empty text and becomes Other, leaving the status to decide the
    // class where it can.
    api.code = ApiErrorCode::parse(own->msg_code ? std::string_view(*own->msg_code) : std::string_view());
    api.message = own->msg ? std::move(*own->msg) : std::move(text);
    api.trace_id = std::move(own->trace_id);
  } else if (auto oai = decode_oai_error(text)) {
    // The type stands in only when code is absent.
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
  // Calling an empty std::function would throw, so a caller may pass none to skip redaction.
  if (redact) {
    api.message = redact(api.message);
    if (api.trace_id) api.trace_id = redact(*api.trace_id);
  }
  return api;
}

}  // namespace pellrun::client
