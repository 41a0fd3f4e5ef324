// One verifier attempt through the chat-service client: build the judging
// request, hand it to a worker thread that drives the chat call, wait for
// the answer for at most the attempt limit, map every failure to a
// PortError, and optionally trace the attempt on standard error.
//
// The worker is joinable and never outlives the attempt. It watches an
// attempt-local child of the verifier's token and the operation context
// every kVerifierWakeInterval; on every return path the caller cancels that
// child and joins the worker, which then cancels the chat call (the
// transfer is removed and its connection closed, not returned to the pool)
// and ends. A late answer is never committed: the caller has already
// returned its error.
//
// Trace lines (with PELLRUN_TRACE_MODEL_REQUESTS on), one line each:
//   pellrun-verifier-request: model={} prompt_bytes={} max_tokens=1024
//     thinking_mode=false timeout_secs={}
//   pellrun-verifier-response: status=ok elapsed_ms={} prompt_bytes={}
//     response_chars={}
//   pellrun-verifier-response: status=error elapsed_ms={} prompt_bytes={}
//     code={} kind={}
// A request refused by the builder writes only the request line.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <expected>
#include <string>
#include <string_view>

#include "client/http/client.h"
#include "core/cancellation.h"
#include "core/chat_records.h"
#include "core/operation_context.h"
#include "core/port_error.h"

namespace pellrun::orchestrator {

// Output-token limit and temperature of every verifier request.
inline constexpr std::uint32_t kVerifierMaxTokens = 1024;
inline constexpr float kVerifierTemperature = 0.0f;
// How often the worker looks at the tokens and the context while the chat
// call is in flight: the attempt stops within this long of a cancellation.
inline constexpr std::chrono::milliseconds kVerifierWakeInterval{5};
// The worker thread's name; a Linux thread name holds at most 15 bytes.
inline constexpr std::string_view kVerifierWorkerThreadName = "halvex-verifier";

// How one attempt runs; verifier_attempt_settings() reads them from the
// environment.
struct VerifierAttemptSettings {
  std::chrono::seconds limit{120};  // the attempt limit, 1 to 1200 s
  bool trace = false;               // write the trace lines
  std::FILE* trace_stream = stderr; // where the trace lines go
};

// model_attempt_timeout() and env_flag_enabled(PELLRUN_TRACE_MODEL_REQUESTS),
// read afresh, with standard error as the trace stream.
VerifierAttemptSettings verifier_attempt_settings();

// The judging request: `model_id`, one user message holding `prompt`,
// temperature 0.0, 1024 tokens, thinking_mode false for the models that
// need thinking off (otherwise absent); or the builder's refusal text.
std::expected<core::ChatRequest, std::string> build_verifier_chat_request(std::string_view model_id,
                                                                          std::string_view prompt);

// One attempt with the settings read from the environment.
std::expected<std::string, core::PortError> run_verifier_chat_attempt(const client::Client& client,
                                                                      std::string_view model_id,
                                                                      std::string_view prompt,
                                                                      const core::CancellationToken& token,
                                                                      const core::OperationContext& context);

// One attempt: the answer text (the first choice's trimmed content; empty
// when the reply has none), or:
//   InvalidInput "verifier_request_rejected"  the builder refused (message:
//                                             its text)
//   Internal "verifier_thread_failed"         the worker could not start
//   Internal "verifier_runtime_init_failed"   the call could not be set up
//   Transient "verifier_attempt_timeout"      no answer within the limit
//                                             ("verifier provider attempt
//                                             exceeded {}s")
//   "halvex_s1_verifier_{suffix}"             the chat call failed
// Every error but the first two is refined by the caller's own `token` and
// `context` (never the attempt's child token): a context past its deadline
// gives DeadlineExceeded "verifier_deadline_exceeded", a cancelled token or
// context Cancelled "verifier_cancelled".
std::expected<std::string, core::PortError> run_verifier_chat_attempt_with(
    const VerifierAttemptSettings& settings, const client::Client& client, std::string_view model_id,
    std::string_view prompt, const core::CancellationToken& token, const core::OperationContext& context);

}  // namespace pellrun::orchestrator
