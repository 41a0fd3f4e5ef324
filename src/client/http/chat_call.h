// ChatCall: one chat call's attempt loop, run as a state machine on the
// HTTP engine's I/O thread. Each attempt waits in the rate limiter, POSTs
// the prepared body, checks the status, and either decodes the reply (or
// opens the stream) or decides on a retry and sleeps on an engine timer.
// Cancellation and the deadline cut any wait short: the timer is dropped or
// the transfer removed, and the call completes at once. So does a loop left
// with nothing to run it (a stranded loop, http_engine.h): the call fails
// with an Http error. A cancel through the call's CancellationToken reaches
// the call by a callback registered on the token (no polling).
//
// Internal to the client; Client (client.h) prepares and starts calls.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/http/client.h"
#include "client/http/http_transport.h"
#include "client/http/sse_parser.h"
#include "core/cancellation.h"

namespace pellrun::client::detail {

class ChatCall final : public ExchangeListener, public std::enable_shared_from_this<ChatCall> {
 public:
  enum class Mode : std::uint8_t { OpenAi, Claude, Stream };

  struct Prepared {
    Mode mode = Mode::OpenAi;
    std::string url;
    std::shared_ptr<const std::string> body;
    SecretString credential;  // "Bearer …" or, for Claude, the bare token
    std::uint32_t tokens = 0;  // limiter charge
    std::string model;         // the span field of the outer span
  };

  // Json modes complete through `done`; the stream mode through `sink`.
  ChatCall(HttpTransport transport, Prepared prepared, CallOptions options, std::function<void(ChatResult)> done,
           std::shared_ptr<StreamSink> sink);
  ~ChatCall() override;

  // Thread-safe. start() runs the loop; cancel() ends it with Cancelled;
  // resume() continues a stream paused by its sink. When no thread can run
  // the engine's loop, start() fails the call at once, on the calling
  // thread (`done` or the sink's on_end runs there).
  void start();
  void cancel();
  void resume();

  void on_head(Exchange& exchange) override;
  bool on_body(Exchange& exchange, std::string_view bytes) override;
  void on_complete(Exchange& exchange, std::optional<HttpError> error) override;

 private:
  void begin();
  void next_attempt();
  void acquire();
  void send();
  // After a failed attempt: retry (sleeping first) or end with `error`.
  // `status` is the reply's, 0 without one.
  void decide(ClientError error, std::uint16_t status);
  void fail(ClientError error);
  void succeed(core::ChatResponse response);
  void finish_common();
  void end_stream_with(std::optional<ClientError> item);
  void deliver_events();
  void watch_cancellation();
  void log_spans(bool enter) const;
  HttpEngine& engine() const { return *engine_; }

  // The engine of the process that made the call, for the call's life: in
  // a forked child, a call that was in flight at the fork stays with the
  // parent's engine and never touches the child's.
  std::shared_ptr<HttpEngine> engine_;
  HttpTransport transport_;
  Prepared prepared_;
  CallOptions options_;
  std::function<void(ChatResult)> done_;
  std::shared_ptr<StreamSink> sink_;

  // I/O thread state.
  std::chrono::steady_clock::time_point started_;
  std::uint32_t attempt_ = 0;
  std::unique_ptr<Exchange> exchange_;
  HttpEngine::TimerId wait_timer_ = 0;
  HttpEngine::TimerId deadline_timer_ = 0;
  HttpEngine::TimerId strand_callback_ = 0;  // while running (HttpEngine::add_strand_callback)
  core::CancellationCallback cancel_watch_;  // while running: options_.cancel cancels the call
  std::shared_ptr<ChatCall> self_;  // keeps a running call alive
  bool finished_ = false;
  bool opened_ = false;
  bool paused_ = false;
  SseParser parser_;
  std::vector<SseItem> events_;
  std::size_t streamed_text_bytes_ = 0;  // capped at kMaxReplyBodyBytes
};

}  // namespace pellrun::client::detail
