// One PortError for every way a model or verifier call can fail: a typed
// ClientError of the chat-service client, or the failure text of the host's
// model object. The kind tells the driver whether to retry (Transient), stop
// (Cancelled, DeadlineExceeded) or give up (Rejected, InvalidInput); the code
// names the side and the cause: "halvex_s1_{side}_{suffix}" for the chat
// service, "official_client_{side}_{suffix}" for the host model.
//
// Both mappings are total and consume their input. Their messages are fixed
// texts that never repeat the underlying error, so nothing a host exception
// or a service body carries can leak through them. Pure; safe on any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "client/http/client_error.h"
#include "core/port_error.h"

namespace pellrun::orchestrator {

// Where a call failed; part of every code built here.
enum class ModelCallSide : std::uint8_t { Model, Verifier };

// "model" or "verifier".
std::string_view model_call_side_label(ModelCallSide side) noexcept;

// True when the text contains one of the service's pressure markers ("rate
// limit", "too many requests", "quota", "busy", "overloaded", "-20014", the
// service's Chinese busy notices, ...). Does not fold case: callers pass
// ASCII-lower-cased text.
bool is_rate_limit_text(std::string_view text) noexcept;

// The chat-service failure, first matching rule: a time-out (transport or
// the client's own) is DeadlineExceeded "timeout"; the cancelled variant
// Cancelled "cancelled"; a pressure marker in the body (unexpected response)
// or the display text (any other variant) Transient "http_retryable"; an API
// or unexpected-response status 401/403 Rejected "http_rejected", 408/429
// Transient "http_retryable", other 4xx InvalidInput "http_invalid_request",
// 5xx (and server-overloaded) Transient "http_server_error"; everything else
// by the error's class.
core::PortError port_error_from_client_error(ModelCallSide side, client::ClientError error);

// The host model's failure text, lower-cased, first matching rule:
// cancellation words, time-out words, a pressure marker, then a 4xx/5xx
// status read after a marker ("status=", "http ", "code=", ...) or, with
// "client error", "server error" or "httperror" in the text, standing bare;
// without a status, JSON decoding words give InvalidInput "invalid_response"
// and anything else Transient "provider_failure".
core::PortError port_error_from_official_client_failure(ModelCallSide side, std::string failure);

// port_error_from_official_client_failure on the verifier side.
core::PortError official_verifier_client_error(std::string failure);

}  // namespace pellrun::orchestrator
