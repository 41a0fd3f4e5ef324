#include "client/http/chat_call.h"

#include <fmt/format.h>

#include <algorithm>

#include "client/http/chat_codec.h"
#include "client/http/claude_dialect.h"
#include "client/http/error_envelope.h"
#include "client/log.h"
#include "core/text.h"

namespace pellrun::client::detail {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view kDone = "[DONE]";
// The failure of a call that no thread can run (HttpEngine::post refused
// it: no loop ran and the system started no thread for one), or can run
// any longer (the loop was stranded with the call in flight).
constexpr std::string_view kNoLoopThread = "no thread could be started to run the HTTP loop";
// The most of a refused Content-Type value that an error text quotes.
constexpr std::size_t kMaxQuotedHeaderBytes = 64;

// The bytes of text a chunk adds to what a consumer collects: every
// choice's content and the name and argument fragments of its tool calls.
std::size_t streamed_text_bytes(const ChatCompletionChunk& chunk) {
  std::size_t n = 0;
  for (const ChunkChoice& choice : chunk.choices) {
    if (choice.delta.content) n += choice.delta.content->size();
    if (!choice.delta.tool_calls) continue;
    for (const ChunkToolCall& call : *choice.delta.tool_calls) {
      if (!call.function) continue;
      if (call.function->name) n += call.function->name->size();
      if (call.function->arguments) n += call.function->arguments->size();
    }
  }
  return n;
}

// Why a success reply to a streaming request is no event stream, or nothing
// when its Content-Type is text/event-stream (parameters and case aside).
std::optional<std::string> not_an_event_stream(const ResponseHead& head) {
  const std::string* type = head.find("content-type");
  if (type != nullptr) {
    std::string_view media = std::string_view(*type).substr(0, type->find(';'));
    while (!media.empty() && (media.back() == ' ' || media.back() == '\t')) media.remove_suffix(1);
    if (core::ascii_lower(media) == "text/event-stream") return std::nullopt;
  }
  std::string shown = type == nullptr ? std::string("none") : type->substr(0, kMaxQuotedHeaderBytes);
  if (type != nullptr && type->size() > kMaxQuotedHeaderBytes) shown += "...";
  return fmt::format("<not an event stream: content-type {}>", shown);
}

// The reply-too-large error: the same kind as a blocking call's body above
// its limit.
ClientError reply_too_large(std::string_view what_exceeds) {
  return ClientError::http(HttpErrorKind::Body, fmt::format("error reading response body: {}", what_exceeds));
}

// One event of the stream: nothing (skipped), a chunk or an error item.
std::optional<StreamItem> chunk_from_event(const SseItem& item, const HttpTransport& transport) {
  if (const auto* error = std::get_if<SseError>(&item)) {
    return std::unexpected(ClientError::invalid_request(transport.redact(fmt::format("sse: {}", error->display()))));
  }
  std::string_view data = std::get<SseEvent>(item).data;
  if (core::trim_white_space(data) == kDone) return std::nullopt;
  while (!data.empty() && data.back() == '\n') data.remove_suffix(1);
  auto chunk = parse_chunk(data);
  if (!chunk) return std::unexpected(ClientError::decode(transport.redact(chunk.error().message())));
  return std::move(*chunk);
}

}  // namespace

ChatCall::ChatCall(HttpTransport transport, Prepared prepared, CallOptions options,
                   std::function<void(ChatResult)> done, std::shared_ptr<StreamSink> sink)
    : engine_(HttpEngine::shared()),
      transport_(std::move(transport)),
      prepared_(std::move(prepared)),
      options_(std::move(options)),
      done_(std::move(done)),
      sink_(std::move(sink)) {}

ChatCall::~ChatCall() = default;

void ChatCall::start() {
  if (engine().post([self = shared_from_this()] { self->begin(); })) return;
  // The call never reached the engine (it has no timer, watch nor
  // transfer there): it fails here, on the calling thread.
  fail(transport_.http_error(HttpErrorKind::Other, kNoLoopThread));
}

// A cancel or resume that finds no loop to run it comes after the call has
// ended (a call in flight keeps the loop running): nothing is left to do.
void ChatCall::cancel() {
  engine().post([self = shared_from_this()] {
    if (!self->finished_) self->fail(ClientError::Cancelled{});
  });
}

void ChatCall::resume() {
  engine().post([self = shared_from_this()] {
    if (self->finished_ || !self->paused_ || !self->exchange_) return;
    self->paused_ = false;
    self->engine().unpause(*self->exchange_);
  });
}

// Debug-level span lines: the outer call ("create" or "create_stream",
// field model) around the post ("post_json", "post_claude_json" or
// "post_stream", field endpoint).
void ChatCall::log_spans(bool enter) const {
  if (!log::enabled(log::Level::Debug)) return;
  const bool stream = prepared_.mode == Mode::Stream;
  const std::string_view outer = stream ? "create_stream" : "create";
  const std::string_view inner = stream ? "post_stream" : prepared_.mode == Mode::Claude ? "post_claude_json" : "post_json";
  const std::string_view endpoint = prepared_.mode == Mode::Claude ? "v1/messages" : "chat/completions";
  if (enter) {
    log::line(log::Level::Debug, log::kChatTarget, "enter {} model={}", outer, prepared_.model);
    log::line(log::Level::Debug, log::kHttpTarget, "enter {} endpoint={}", inner, endpoint);
  } else {
    log::line(log::Level::Debug, log::kHttpTarget, "exit {}", inner);
    log::line(log::Level::Debug, log::kChatTarget, "exit {}", outer);
  }
}

void ChatCall::begin() {
  if (finished_) return;
  self_ = shared_from_this();
  log_spans(true);
  started_ = Clock::now();
  if (options_.cancel && options_.cancel->is_cancelled()) return fail(ClientError::Cancelled{});
  if (options_.deadline) {
    if (*options_.deadline <= started_) return fail(ClientError::Timeout{TimeoutPhase::Total, Duration::zero()});
    deadline_timer_ = engine().add_timer(*options_.deadline, [self = shared_from_this()] {
      self->deadline_timer_ = 0;
      if (self->finished_) return;
      const auto after = std::chrono::duration_cast<Duration>(Clock::now() - self->started_);
      self->fail(ClientError::Timeout{TimeoutPhase::Total, after});
    });
  }
  if (options_.cancel) watch_cancellation();
  // The thread that leads the loop may leave it with nothing to carry the
  // call on (http_engine.h): the call then fails now, clearly.
  strand_callback_ = engine().add_strand_callback([self = shared_from_this()] {
    self->strand_callback_ = 0;
    self->fail(self->transport_.http_error(HttpErrorKind::Other, kNoLoopThread));
  });
  next_attempt();
}

// The token's callback runs on the cancelling thread: it only posts the
// cancel to the I/O thread. It holds the call weakly, so a registration
// left behind never keeps a call alive.
void ChatCall::watch_cancellation() {
  cancel_watch_ = options_.cancel->on_cancel([weak = weak_from_this()] {
    if (auto self = weak.lock()) self->cancel();
  });
}

void ChatCall::next_attempt() {
  ++attempt_;
  acquire();
}

void ChatCall::acquire() {
  const Duration wait = transport_.limiter().try_acquire(prepared_.tokens);
  if (wait == Duration::zero()) return send();
  wait_timer_ = engine().add_timer(Clock::now() + wait, [self = shared_from_this()] {
    self->wait_timer_ = 0;
    if (!self->finished_) self->acquire();
  });
}

void ChatCall::send() {
  std::vector<SecretString> lines;
  lines.reserve(5);
  if (!valid_header_value(prepared_.credential.view())) {
    // The request cannot be built; sending it again cannot help.
    const std::string_view header = prepared_.mode == Mode::Claude ? "x-api-key" : "authorization";
    return fail(ClientError::http(HttpErrorKind::Builder,
                                  fmt::format("builder error: invalid value for header `{}`", header)));
  }
  switch (prepared_.mode) {
    case Mode::OpenAi:
    case Mode::Stream:
      lines.push_back(SecretString::concat("authorization: ", prepared_.credential.view()));
      lines.emplace_back("content-type: application/json");
      lines.emplace_back(prepared_.mode == Mode::Stream ? "accept: text/event-stream" : "accept: application/json");
      break;
    case Mode::Claude:
      lines.push_back(SecretString::concat("x-api-key: ", prepared_.credential.view()));
      lines.emplace_back("anthropic-version: 2023-06-01");
      lines.emplace_back("content-type: application/json");
      lines.emplace_back("Accept:");  // no Accept header in this dialect
      break;
  }
  lines.emplace_back("Expect:");  // never wait for "100 Continue"
  exchange_ = std::make_unique<Exchange>(transport_.pool(), prepared_.url, std::move(lines), prepared_.body, this);
  engine().start(*exchange_);
}

void ChatCall::on_head(Exchange& exchange) {
  if (finished_) {
    // Ended meanwhile; its transfer is about to leave the engine.
    exchange.set_body_mode(Exchange::BodyMode::Truncate, 0);
    return;
  }
  const std::uint16_t status = exchange.head().status;
  if (status >= 200 && status <= 299) {
    if (prepared_.mode == Mode::Stream) {
      if (auto refused = not_an_event_stream(exchange.head())) {
        exchange.set_body_mode(Exchange::BodyMode::Truncate, 0);  // the body is never read
        return fail(ClientError::InvalidResponse{status, transport_.redact(*refused)});
      }
      exchange.set_body_mode(Exchange::BodyMode::Stream, 0);
      opened_ = true;
      sink_->on_open(status);
    } else {
      exchange.set_body_mode(Exchange::BodyMode::Collect, kMaxReplyBodyBytes);
    }
  } else {
    exchange.set_body_mode(Exchange::BodyMode::Truncate, kMaxErrorBodyBytes);
  }
}

bool ChatCall::on_body(Exchange&, std::string_view bytes) {
  // A finished call reads nothing more: its transfer is about to leave the
  // engine (paused until then).
  if (finished_) return false;
  if (!sink_->accepting()) {
    paused_ = true;
    return false;
  }
  parser_.feed(bytes, events_);
  deliver_events();
  return !finished_;
}

void ChatCall::deliver_events() {
  for (const SseItem& event : events_) {
    if (finished_) break;
    if (const auto* error = std::get_if<SseError>(&event); error && error->kind == SseError::Kind::Overflow) {
      fail(reply_too_large(error->detail));
      break;
    }
    auto item = chunk_from_event(event, transport_);
    if (!item) continue;
    if (item->has_value()) {
      streamed_text_bytes_ += streamed_text_bytes(**item);
      if (streamed_text_bytes_ > kMaxReplyBodyBytes) {
        fail(reply_too_large(fmt::format("streamed text exceeds the limit of {} bytes", kMaxReplyBodyBytes)));
        break;
      }
    }
    const auto* data = std::get_if<SseEvent>(&event);
    sink_->on_item(std::move(*item), data != nullptr ? data->data.size() : 0);
  }
  events_.clear();
}

void ChatCall::on_complete(Exchange& exchange, std::optional<HttpError> error) {
  if (finished_) return;
  const bool reply = exchange.head_received() && exchange.head().status != 0;
  const std::uint16_t status = reply ? exchange.head().status : 0;

  if (opened_) {
    // The stream's body ended. A transport failure is the last item, as the
    // same failure would be the result of a blocking call.
    if (error) return fail(transport_.http_error(error->kind, error->text));
    // What finish hands over was cut off by the end of the body: only the
    // closing marker may stand without its blank line.
    parser_.finish(events_);
    const bool cut = std::any_of(events_.begin(), events_.end(), [](const SseItem& item) {
      const auto* event = std::get_if<SseEvent>(&item);
      return event != nullptr && core::trim_white_space(event->data) != kDone;
    });
    if (cut) {
      events_.clear();
      return fail(ClientError::http(HttpErrorKind::Body,
                                    "error reading response body: the event stream ended inside an event"));
    }
    deliver_events();
    if (finished_) return;
    return end_stream_with(std::nullopt);
  }
  if (error && exchange.reply_fault()) {
    // Not a readable HTTP reply: sending the request again cannot help.
    return decide(ClientError::InvalidResponse{exchange.head().status, transport_.redact(*exchange.reply_fault())},
                  exchange.head().status);
  }
  if (!reply) {
    return decide(transport_.http_error(error ? error->kind : HttpErrorKind::Request,
                                        error ? error->text : "error sending request: no response"),
                  0);
  }
  if (status >= 200 && status <= 299) {
    if (error) return fail(transport_.http_error(error->kind, error->text));
    std::string& body = exchange.body();
    if (body.empty()) return fail(ClientError::InvalidResponse{0, "<empty>"});
    if (prepared_.mode == Mode::Claude) {
      auto reply_body = decode_claude_response(body);
      if (!reply_body) return fail(ClientError::decode(transport_.redact(reply_body.error().message())));
      auto converted = claude_to_chat_response(*reply_body);
      if (!converted) return fail(std::move(converted.error()));
      return succeed(std::move(*converted));
    }
    auto decoded = decode_chat_response(body);
    if (!decoded) return fail(ClientError::decode(transport_.redact(decoded.error().message())));
    return succeed(std::move(*decoded));
  }
  // An error reply.
  if (error) {
    ClientError unreadable = transport_.http_error(error->kind, error->text);
    if (prepared_.mode == Mode::Stream) return fail(std::move(unreadable));
    return decide(std::move(unreadable), status);
  }
  std::optional<ClientError> api;
  {
    log::Span span(log::kHttpTarget, "parse_error_envelope", "");
    api = api_error_from_reply(status, exchange.head().find("retry-after"), exchange.body(),
                               [this](std::string_view text) { return transport_.redact(text); });
  }
  decide(std::move(*api), status);
}

// One rule for every call, streaming or not: the error alone decides whether
// another attempt may help (a Retry-After only lengthens the wait), within
// the policy's attempts and time budget.
void ChatCall::decide(ClientError error, std::uint16_t status) {
  if (exchange_) engine().post([dead = std::shared_ptr<Exchange>(std::move(exchange_))] {});  // not inside its own callback
  const RetryHint hint = error.retry_hint();
  const RetryPolicy& policy = transport_.config().retry;
  if (!hint.retryable || attempt_ > policy.max_retries) return fail(std::move(error));
  const auto elapsed = std::chrono::duration_cast<Duration>(Clock::now() - started_);
  // A wait the service asked for that reaches past the budget ends the call
  // now: sleeping out the budget to call earlier than asked cannot help.
  if (hint.retry_after && *hint.retry_after > policy.max_elapsed - elapsed) return fail(std::move(error));
  const auto delay = policy.next_delay(attempt_, elapsed, hint.retry_after);
  if (!delay) return fail(std::move(error));
  if (log::enabled(log::Level::Warn)) {
    const auto delay_ms = std::chrono::duration_cast<std::chrono::milliseconds>(*delay).count();
    log::emit(log::Level::Warn, log::kHttpTarget, "pellrun: retrying after transient failure",
              log::Fields{{"attempt", fmt::format("{}", attempt_)},
                          {"status", fmt::format("{}", status)},
                          {"error", error.display()},
                          {"delay_ms", fmt::format("{}", delay_ms)}});
  }
  wait_timer_ = engine().add_timer(Clock::now() + *delay, [self = shared_from_this()] {
    self->wait_timer_ = 0;
    if (self->finished_) return;
    if (self->options_.cancel && self->options_.cancel->is_cancelled()) return self->fail(ClientError::Cancelled{});
    self->next_attempt();
  });
}

void ChatCall::finish_common() {
  finished_ = true;
  if (self_) log_spans(false);
  if (wait_timer_ != 0) engine().cancel_timer(wait_timer_);
  if (deadline_timer_ != 0) engine().cancel_timer(deadline_timer_);
  if (strand_callback_ != 0) engine().cancel_strand_callback(strand_callback_);
  wait_timer_ = deadline_timer_ = strand_callback_ = 0;
  // A callback running right now on the cancelling thread only posts a
  // task, so waiting for it here cannot deadlock.
  cancel_watch_.reset();
  if (exchange_) {
    // Removed and destroyed by a posted task: this may run inside one of the
    // exchange's own callbacks, where libcurl refuses the removal. Until
    // then the finished call reads nothing from it.
    engine().post([&engine = engine(), dead = std::shared_ptr<Exchange>(std::move(exchange_))] {
      engine.abandon(*dead);
    });
  }
  // Released after the current callback has returned.
  if (self_) engine().post([keep = std::move(self_)] {});
}

void ChatCall::fail(ClientError error) {
  if (finished_) return;
  finish_common();
  if (prepared_.mode == Mode::Stream) {
    if (opened_) return end_stream_with(std::move(error));
    auto sink = std::move(sink_);
    sink->on_end(std::move(error));
    return;
  }
  auto done = std::move(done_);
  if (done) done(std::unexpected(std::move(error)));
}

void ChatCall::succeed(core::ChatResponse response) {
  if (finished_) return;
  finish_common();
  auto done = std::move(done_);
  if (done) done(std::move(response));
}

void ChatCall::end_stream_with(std::optional<ClientError> item) {
  if (!finished_) finish_common();
  if (!sink_) return;
  auto sink = std::move(sink_);
  if (item) sink->on_item(std::unexpected(std::move(*item)), 0);
  sink->on_end(std::nullopt);
}

}  // namespace pellrun::client::detail
