#include "orchestrator/verification/verifier_chat_attempt.h"

#include <pthread.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "core/chat_request_builder.h"
#include "orchestrator/verification/env_flag.h"
#include "orchestrator/verification/failure_mapping.h"
#include "orchestrator/verification/model_call_policy.h"

namespace pellrun::orchestrator {

namespace {

using core::PortError;
using core::PortErrorKind;
using Clock = std::chrono::steady_clock;
using AttemptOutcome = std::expected<std::string, PortError>;

// Linux keeps at most 15 bytes of a thread name.
static_assert(kVerifierWorkerThreadName.size() <= 15);

// How long a worker that cancelled its chat call waits for the engine to
// confirm that the transfer is gone. The engine does so within one turn of
// its loop; the bound only keeps a stalled engine from holding the caller's
// join for ever (the call's state is shared, so leaving early is safe).
constexpr std::chrono::seconds kCancelConfirmWait{1};

// The one result of an attempt, handed from the worker to the caller: a
// single-use slot with a timed receive. The first send wins.
class AttemptResultSlot {
 public:
  void send(AttemptOutcome outcome) {
    {
      std::lock_guard lock(mu_);
      if (value_) return;
      value_ = std::move(outcome);
    }
    ready_.notify_all();
  }

  // The result, or nothing when none came by `deadline`.
  std::optional<AttemptOutcome> receive_until(Clock::time_point deadline) {
    std::unique_lock lock(mu_);
    ready_.wait_until(lock, deadline, [&] { return value_.has_value(); });
    return std::exchange(value_, std::nullopt);
  }

 private:
  std::mutex mu_;
  std::condition_variable ready_;
  std::optional<AttemptOutcome> value_;  // guarded by mu_
};

// Where the engine's completion of the chat call lands; shared between the
// worker and the engine's callback, so either may go first.
class ChatCallState {
 public:
  void complete(client::ChatResult result) {
    {
      std::lock_guard lock(mu_);
      result_ = std::move(result);
    }
    done_.notify_all();
  }

  // The result, once the call has completed; nothing after `timeout`.
  std::optional<client::ChatResult> wait_for(Clock::duration timeout) {
    std::unique_lock lock(mu_);
    done_.wait_for(lock, timeout, [&] { return result_.has_value(); });
    return std::exchange(result_, std::nullopt);
  }

 private:
  std::mutex mu_;
  std::condition_variable done_;
  std::optional<client::ChatResult> result_;  // guarded by mu_
};

PortError runtime_init_failed() {
  return PortError(PortErrorKind::Internal, "verifier_runtime_init_failed",
                   "verifier adapter runtime initialization failed");
}

// Drives the chat call until it completes, or until the attempt's token or
// the context says stop, looking every kVerifierWakeInterval.
AttemptOutcome poll_verifier_chat_call(const client::Client& client, core::ChatRequest request,
                                       const core::CancellationToken& attempt_token,
                                       const core::OperationContext& context) {
  auto call = std::make_shared<ChatCallState>();
  const client::CallHandle handle =
      client.create_async(std::move(request), [call](client::ChatResult result) { call->complete(std::move(result)); });
  for (;;) {
    if (attempt_token.is_cancelled() || !context.check_active()) {
      // Removes the transfer: its connection is closed, not pooled.
      handle.cancel();
      call->wait_for(kCancelConfirmWait);
      return std::unexpected(PortError(PortErrorKind::Cancelled, "verifier_cancelled_in_flight",
                                       "verifier call was cancelled while in flight"));
    }
    if (auto result = call->wait_for(kVerifierWakeInterval)) {
      if (*result) return (*result)->first_message_text();
      return std::unexpected(port_error_from_client_error(ModelCallSide::Verifier, std::move(result->error())));
    }
  }
}

// The worker thread's body: always sends exactly one result.
void verifier_worker(client::Client client, core::ChatRequest request, core::CancellationToken attempt_token,
                     core::OperationContext context, std::shared_ptr<AttemptResultSlot> slot) {
  const std::string name(kVerifierWorkerThreadName);
  pthread_setname_np(pthread_self(), name.c_str());
  AttemptOutcome outcome = std::unexpected(runtime_init_failed());
  try {
    outcome = poll_verifier_chat_call(client, std::move(request), attempt_token, context);
  } catch (const std::exception&) {
    // Only setting the call up can throw (engine start, allocation).
    outcome = std::unexpected(runtime_init_failed());
  }
  slot->send(std::move(outcome));
}

// Cancels the attempt's token and joins the worker when the attempt ends,
// whichever way it ends.
class WorkerJoin {
 public:
  WorkerJoin(core::CancellationToken attempt_token, std::thread worker)
      : attempt_token_(std::move(attempt_token)), worker_(std::move(worker)) {}
  WorkerJoin(const WorkerJoin&) = delete;
  WorkerJoin& operator=(const WorkerJoin&) = delete;
  ~WorkerJoin() {
    attempt_token_.cancel();
    if (worker_.joinable()) worker_.join();
  }

 private:
  core::CancellationToken attempt_token_;
  std::thread worker_;
};

std::uint64_t elapsed_ms(Clock::time_point started) {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count());
}

void write_trace_line(std::FILE* stream, const std::string& line) {
  if (stream == nullptr) return;
  std::fwrite(line.data(), 1, line.size(), stream);
  std::fflush(stream);
}

// The caller's view of a failed attempt: its own context and token decide
// whether the failure was really the deadline or a cancellation.
PortError refine_error(PortError error, const core::CancellationToken& token, const core::OperationContext& context) {
  const auto active = context.check_active();
  if (!active && active.error().kind() == PortErrorKind::DeadlineExceeded) {
    return PortError(PortErrorKind::DeadlineExceeded, "verifier_deadline_exceeded",
                     "verifier call exceeded the operation deadline");
  }
  if (token.is_cancelled() || context.cancellation().is_cancelled()) {
    return PortError(PortErrorKind::Cancelled, "verifier_cancelled", "verifier call was cancelled");
  }
  return error;
}

}  // namespace

VerifierAttemptSettings verifier_attempt_settings() {
  VerifierAttemptSettings settings;
  settings.limit = model_attempt_timeout();
  settings.trace = env_flag_enabled(kTraceModelRequestsVariable);
  settings.trace_stream = stderr;
  return settings;
}

std::expected<core::ChatRequest, std::string> build_verifier_chat_request(std::string_view model_id,
                                                                          std::string_view prompt) {
  core::Message message;
  message.role = core::Role::User;
  message.content = std::string(prompt);
  std::vector<core::Message> messages;
  messages.push_back(std::move(message));
  core::ChatRequestBuilder builder;
  builder.model(std::string(model_id))
      .messages(std::move(messages))
      .temperature(kVerifierTemperature)
      .max_tokens(kVerifierMaxTokens);
  if (model_needs_thinking_off(model_id)) builder.thinking_mode(false);
  auto request = std::move(builder).build();
  if (!request) return std::unexpected(request.error().display());
  return std::move(*request);
}

std::expected<std::string, core::PortError> run_verifier_chat_attempt(const client::Client& client,
                                                                      std::string_view model_id,
                                                                      std::string_view prompt,
                                                                      const core::CancellationToken& token,
                                                                      const core::OperationContext& context) {
  return run_verifier_chat_attempt_with(verifier_attempt_settings(), client, model_id, prompt, token, context);
}

std::expected<std::string, core::PortError> run_verifier_chat_attempt_with(
    const VerifierAttemptSettings& settings, const client::Client& client, std::string_view model_id,
    std::string_view prompt, const core::CancellationToken& token, const core::OperationContext& context) {
  const Clock::time_point started = Clock::now();
  if (settings.trace) {
    write_trace_line(settings.trace_stream,
                     fmt::format("pellrun-verifier-request: model={} prompt_bytes={} max_tokens={} "
                                 "thinking_mode=false timeout_secs={}\n",
                                 model_id, prompt.size(), kVerifierMaxTokens, settings.limit.count()));
  }
  auto request = build_verifier_chat_request(model_id, prompt);
  if (!request) {
    return std::unexpected(
        PortError::with_message(PortErrorKind::InvalidInput, "verifier_request_rejected", std::move(request.error())));
  }

  // The worker watches a child of the verifier's token, so ending this
  // attempt stops it without touching the solve's own token.
  const core::CancellationToken attempt_token = token.child();
  auto slot = std::make_shared<AttemptResultSlot>();
  std::thread thread;
  try {
    thread = std::thread(verifier_worker, client, std::move(*request), attempt_token, context.clone(), slot);
  } catch (const std::system_error& e) {
    return std::unexpected(PortError(PortErrorKind::Internal, "verifier_thread_failed", e.code().message()));
  }

  std::optional<AttemptOutcome> received;
  {
    const WorkerJoin join(attempt_token, std::move(thread));
    received = slot->receive_until(Clock::now() + settings.limit);
  }  // the worker has ended here, whatever it was doing

  if (received && received->has_value()) {
    if (settings.trace) {
      write_trace_line(settings.trace_stream,
                       fmt::format("pellrun-verifier-response: status=ok elapsed_ms={} prompt_bytes={} "
                                   "response_chars={}\n",
                                   elapsed_ms(started), prompt.size(), (*received)->size()));
    }
    return std::move(**received);
  }
  PortError error = received ? std::move(received->error())
                             : PortError::with_format(PortErrorKind::Transient, "verifier_attempt_timeout",
                                                      "verifier provider attempt exceeded {}s", settings.limit.count());
  error = refine_error(std::move(error), token, context);
  if (settings.trace) {
    write_trace_line(settings.trace_stream,
                     fmt::format("pellrun-verifier-response: status=error elapsed_ms={} prompt_bytes={} code={} "
                                 "kind={}\n",
                                 elapsed_ms(started), prompt.size(), error.code(), port_error_kind_name(error.kind())));
  }
  return std::unexpected(std::move(error));
}

}  // namespace pellrun::orchestrator
