// Client: the chat-service client handle. Cheap to copy (copies share the
// configuration, the connection pool and the rate limiter), immutable and
// usable from any thread. Every call is an attempt loop run on the
// process-wide HTTP engine: limiter wait, POST, status check, retry sleep,
// decoding. Each wait wakes on cancellation and on the call's deadline.
//
// Call forms:
//   create        blocking; must not be called on the engine's I/O thread
//                 (from inside a completion callback), which it refuses
//   create_async  returns at once; `done` runs once on the I/O thread
//   create_stream blocking until the stream opened; then a pull stream
//   stream_async  returns at once; callbacks run on the I/O thread
// Callbacks run on the engine's one I/O thread: they must not block. When
// no thread can run the engine's loop (none runs it, and the system starts
// none: the process's thread limit reached), a call fails at once with an
// Http error, and the asynchronous forms complete on the calling thread,
// before they return. A call in flight when the thread that leads the loop
// leaves it with nothing to carry it on fails then, with the same error
// (http_engine.h).
//
// In a forked child, a Client made before the fork works as one made there:
// its calls run on the child's own engine, connection pool and rate limiter
// (http_engine.h, http_transport.h). A call that was in flight at the fork
// belongs to the parent and never completes in the child.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "client/http/chat_chunk.h"
#include "client/http/client_config.h"
#include "client/http/client_error.h"
#include "client/http/http_transport.h"
#include "core/cancellation.h"
#include "core/chat_records.h"

namespace pellrun::client {

// Largest accepted body of a successful reply, and the most text a stream
// may carry in all (more is an Http body error, never unbounded memory).
// A model object of the host program is held to the same bound.
inline constexpr std::size_t kMaxReplyBodyBytes = std::size_t{32} << 20;

using ChatResult = std::expected<core::ChatResponse, ClientError>;
using StreamItem = std::expected<ChatCompletionChunk, ClientError>;

struct CallOptions {
  // The call fails with Timeout (phase Total) when it is still running then;
  // the wait in progress (limiter, send, body, retry sleep) is cut short.
  std::optional<std::chrono::steady_clock::time_point> deadline;
  // Cancelling the token (or an ancestor) wakes the call at once, whatever
  // it waits for; the call then fails with Cancelled.
  std::optional<core::CancellationToken> cancel;
};

namespace detail {
class ChatCall;
// Receives a streaming call's events on the I/O thread.
class StreamSink {
 public:
  virtual ~StreamSink() = default;
  virtual void on_open(std::uint16_t status) = 0;
  // `wire_bytes`: the size of the event data the item was read from.
  virtual void on_item(StreamItem item, std::size_t wire_bytes) = 0;
  // Once, last. With an error when the stream never opened.
  virtual void on_end(std::optional<ClientError> error) = 0;
  // False pauses reading the body until ChatCall::resume.
  virtual bool accepting() { return true; }
};
class StreamQueue;
}  // namespace detail

// Cancels an asynchronous call. Thread-safe and idempotent; a call that has
// already completed is left alone.
class CallHandle {
 public:
  CallHandle() = default;
  void cancel() const;

 private:
  friend class Client;
  friend class ChatStream;
  explicit CallHandle(std::shared_ptr<detail::ChatCall> call) : call_(std::move(call)) {}
  std::shared_ptr<detail::ChatCall> call_;
};

struct StreamCallbacks {
  std::function<void(std::uint16_t status)> on_open;  // optional
  std::function<void(StreamItem item)> on_item;
  // Once, last; an error when the stream never opened.
  std::function<void(std::optional<ClientError> error)> on_end;
};

// The items of one open streaming reply: chunks in order, error items that
// do not end the stream, the end when the body ends. Reading blocks; the
// transfer pauses while unread items pile up (by count or by size). A body
// cut inside an event, a transport failure and a reply past the size limit
// each end the stream with one Http error item. Dropping it cancels the call.
class ChatStream {
 public:
  ChatStream(ChatStream&&) noexcept = default;
  ChatStream& operator=(ChatStream&&) noexcept = default;
  ~ChatStream();

  std::uint16_t status() const noexcept { return status_; }
  // The next item, or nothing at the end. After cancel() (or the call's
  // deadline) one Cancelled (or Timeout) item comes, then the end.
  std::optional<StreamItem> next();
  void cancel() const { handle_.cancel(); }

 private:
  friend class Client;
  ChatStream(std::shared_ptr<detail::StreamQueue> queue, CallHandle handle, std::uint16_t status)
      : queue_(std::move(queue)), handle_(std::move(handle)), status_(status) {}
  std::shared_ptr<detail::StreamQueue> queue_;
  CallHandle handle_;
  std::uint16_t status_ = 0;
};

class Client {
 public:
  Client(std::shared_ptr<const ClientConfig> config, HttpTransport transport)
      : config_(std::move(config)), transport_(std::move(transport)) {}

  const ClientConfig& config() const noexcept { return *config_; }
  const HttpTransport& transport() const noexcept { return transport_; }

  ChatResult create(core::ChatRequest request, const CallOptions& options = {}) const;
  CallHandle create_async(core::ChatRequest request, std::function<void(ChatResult)> done,
                          const CallOptions& options = {}) const;
  std::expected<ChatStream, ClientError> create_stream(core::ChatRequest request,
                                                       const CallOptions& options = {}) const;
  CallHandle stream_async(core::ChatRequest request, StreamCallbacks callbacks,
                          const CallOptions& options = {}) const;

  // Whether the calling thread may wait for a call to complete: not on the
  // engine's I/O thread, where the completion it waits for would never come
  // (InvalidRequest there). create and create_stream ask it first; a host
  // that waits for create_async's completion itself asks it too.
  std::expected<void, ClientError> check_blocking_allowed() const;

 private:
  std::shared_ptr<const ClientConfig> config_;
  HttpTransport transport_;
};

}  // namespace pellrun::client
