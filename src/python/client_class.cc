// class Client: the Python handle on the chat-service client. The handle
// sits behind a mutex that is held only while it is copied; each call works
// on its copy, so several threads may call one Client at once.
#include <fmt/format.h>

#include <array>
#include <memory>

#include "client/http/client.h"
#include "client/http/client_config.h"
#include "core/log.h"
#include "python/arguments.h"
#include "python/async_bridge.h"
#include "python/binding_error.h"
#include "python/call_boundary.h"
#include "python/chat_request_conversion.h"
#include "python/classes.h"
#include "python/guarded.h"
#include "python/instance.h"

namespace pellrun::python {

namespace {

// Connects Python's Client to the native chat client for blocking, awaitable and streaming calls.
// Each of the three calls first runs prepare_call, which turns the Python arguments into a native
// client copy and request, then wraps them in a starter function that launches the work and
// reports through a FutureCompletion. run_blocking or start_awaitable takes that starter and
// decides whether the caller waits or gets an awaitable. For streaming, the callbacks gather text
// in a shared StreamState, and the Python callback runs once at the end, on the calling thread's
// path.
constexpr const char* kName = "Client";

using SharedClient = Guarded<client::Client>;

// The mutex lives inside the Guarded object, so the handle must be reached through lock().
struct ClientRecord {
  std::shared_ptr<SharedClient> client;  // never null
};

constexpr std::array<Parameter, 1> kToken{{{"token"}}};
constexpr std::array<Parameter, 1> kReq{{{"req"}}};
constexpr std::array<Parameter, 2> kReqCallback{{{"req"}, {"callback"}}};

PyTypeObject* own_type() { return require_type(client_type(), kName); }

// Checks run in order: an empty token raises ValueError before any settings are read or a client
// is built.
PyObject* client_new(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
  return call_boundary([&]() -> PyObject* {
    static constexpr FunctionSignature sig{kName, "__new__", kToken, 1};
    std::array<PyObject*, 1> argv{};
    if (!parse_arguments(sig, args, kwargs, argv)) return nullptr;
    auto token = to_text(argv[0]);
    if (!token) return argument_error("token"), nullptr;
    if (token->empty()) {
      PyErr_SetString(PyExc_ValueError, "auth token is empty");
      return nullptr;
    }
    // The log threshold is read with the client's other settings.
    log::set_threshold(log::threshold_from_environment());
    client::ClientBuilder builder;
    builder.bearer(*token);
    // Building sets up the connection pool (no thread, no network yet):
    // done without the interpreter lock.
    auto built = without_interpreter_lock([&builder] { return builder.build(); });
    // The interpreter lock is held again at this point, which raising a Python exception requires.
    // The lambda above touches the native builder and no Python object for the same reason.
    if (!built) {
      BindingError::from_client_error(built.error()).into_pending().raise();
      return nullptr;
    }
    auto shared = std::make_shared<SharedClient>("client mutex", std::move(*built));
    return new_instance(type, ClientRecord{std::move(shared)});
  });
}

// Steps shared by the three calls: borrow the client and the ChatRequestRef,
// convert the request, copy the client handle. nullopt with the exception set
// on failure.
struct PreparedCall {
  // Both members are native values with no Python references, so a starter can keep them after the
  // borrows have ended.
  client::Client client;
  core::ChatRequest request;
};

// The request is converted before the client is copied, so a refused request never takes the
// client mutex.
std::optional<PreparedCall> prepare_call(PyObject* self, PyObject* req) {
  SharedBorrow<ClientRecord> client(self, own_type(), kName);
  if (!client.ok()) return std::nullopt;
  std::optional<core::ChatRequest> request;
  {
    // The expected type is the snapshot, so a ChatRequest on which build() was not called is
    // refused. The enclosing block ends this borrow as soon as the native request exists.
    SharedBorrow<ChatRequestRecord> snapshot(req, require_type(chat_request_ref_type(), "ChatRequestRef"),
                                             "ChatRequestRef");
    if (!snapshot.ok()) {
      argument_error("req");
      return std::nullopt;
    }
    auto built = build_chat_request(*snapshot);
    if (!built) {
      std::move(built.error()).into_pending().raise();
      return std::nullopt;
    }
    request = std::move(*built);
  }
  // The guard returned by lock() is a temporary that dies at the end of this statement, so the
  // mutex covers the copy and nothing after it, such as the network call.
  client::Client copy = *client->client->lock();
  return PreparedCall{std::move(copy), std::move(*request)};
}

// The error is packed as a value and not raised here, because the completion callbacks use this to
// hand it to the FutureCompletion; client_new and prepare_call raise theirs directly.
Outcome failure(const client::ClientError& error) {
  return std::unexpected(BindingError::from_client_error(error).into_pending());
}

// The native start of a non-streaming call that completes `completion`.
std::function<client::CallHandle(std::shared_ptr<FutureCompletion>)> create_starter(PreparedCall call) {
  // std::function needs a copyable target, and the shared pointer provides that whatever
  // PreparedCall holds. The request is moved out when the starter runs, so a starter must be run
  // no more than once.
  auto shared = std::make_shared<PreparedCall>(std::move(call));
  return [shared](std::shared_ptr<FutureCompletion> completion) {
    return shared->client.create_async(std::move(shared->request), [completion](client::ChatResult result) {
      completion->complete(result ? Outcome(result->first_message_text()) : failure(result.error()));
    });
  };
}

PyObject* create(PyObject* self, PyObject* args, PyObject* kwargs) {
  return call_boundary([&]() -> PyObject* {
    static constexpr FunctionSignature sig{kName, "create", kReq, 1};
    std::array<PyObject*, 1> argv{};
    if (!parse_arguments(sig, args, kwargs, argv)) return nullptr;
    auto call = prepare_call(self, argv[0]);
    if (!call) return nullptr;
    // The client is copied first because the next line moves the whole PreparedCall into the
    // starter; reading call->client in that same expression could see a moved-from handle.
    const client::Client client = call->client;
    return run_blocking(client, create_starter(std::move(*call)));
  });
}

// Shares its preparation with create, so a bad argument raises at the call itself, not when the
// result is awaited.
PyObject* create_async(PyObject* self, PyObject* args, PyObject* kwargs) {
  return call_boundary([&]() -> PyObject* {
    static constexpr FunctionSignature sig{kName, "create_async", kReq, 1};
    std::array<PyObject*, 1> argv{};
    if (!parse_arguments(sig, args, kwargs, argv)) return nullptr;
    auto call = prepare_call(self, argv[0]);
    if (!call) return nullptr;
    const client::Client client = call->client;
    return start_awaitable(client, create_starter(std::move(*call)));
  });
}

// What a streaming call collects on the I/O thread.
struct StreamState {
  // Guards text and error, which both on_item and on_end use.
  std::mutex mu;
  std::string text;
  std::optional<client::ClientError> error;  // the first error item
  // Made before the call starts, so on_item has something to cancel even if an item arrives before
  // stream_async has returned its handle.
  std::shared_ptr<CallCanceller> stop = std::make_shared<CallCanceller>();
};

std::function<client::CallHandle(std::shared_ptr<FutureCompletion>)> stream_starter(PreparedCall call) {
  auto shared = std::make_shared<PreparedCall>(std::move(call));
  return [shared](std::shared_ptr<FutureCompletion> completion) {
    auto state = std::make_shared<StreamState>();
    client::StreamCallbacks callbacks;
    callbacks.on_item = [state](client::StreamItem item) {
      std::unique_lock lock(state->mu);
      // Items that still arrive after the first error are ignored, so that error is kept and the
      // cleared text stays empty.
      if (state->error) return;
      if (!item) {
        // The text so far is dropped and the stream is not read further.
        state->error = std::move(item.error());
        state->text.clear();
        state->text.shrink_to_fit();
        // Unlocked before cancel(), since std::mutex is not recursive: if cancelling led to on_end
        // on this thread, locking mu again would deadlock.
        lock.unlock();
        state->stop->cancel();
        return;
      }
      // Pieces are joined in arrival order, and a delta without content adds nothing: "Hel", no
      // content, "lo" gives "Hello". With several choices in an item, their texts run together.
      for (const client::ChunkChoice& choice : item->choices) {
        if (choice.delta.content) state->text += *choice.delta.content;
      }
    };
    // A stored item error wins over the error the stream ends with, as the latter may just reflect
    // the cancel that followed. A stream that ends without error or text succeeds with an empty
    // string. The completion is called after mu is released.
    callbacks.on_end = [state, completion](std::optional<client::ClientError> error) {
      Outcome outcome;
      {
        std::lock_guard lock(state->mu);
        if (state->error) {
          outcome = failure(*state->error);
        } else if (error) {
          outcome = failure(*error);
        } else {
          outcome = std::move(state->text);
        }
      }
      completion->complete(std::move(outcome));
    };
    client::CallHandle handle = shared->client.stream_async(std::move(shared->request), std::move(callbacks));
    state->stop->set(handle);
    return handle;
  };
}

// Arguments are checked in order, so a bad req is reported before a bad callback.
PyObject* stream_sync(PyObject* self, PyObject* args, PyObject* kwargs) {
  return call_boundary([&]() -> PyObject* {
    static constexpr FunctionSignature sig{kName, "stream_sync", kReqCallback, 2};
    std::array<PyObject*, 2> argv{};
    if (!parse_arguments(sig, args, kwargs, argv)) return nullptr;
    auto call = prepare_call(self, argv[0]);
    if (!call) return nullptr;
    // Checked before the request is sent: a callback that cannot be called
    // would otherwise fail only after the whole stream had been read.
    if (!PyCallable_Check(argv[1])) {
      raise_error(PyExc_TypeError, fmt::format("'{}' object is not callable", type_name_of(argv[1])));
      argument_error("callback");
      return nullptr;
    }
    const client::Client client = call->client;
    PyRef text = PyRef::steal(run_blocking(client, stream_starter(std::move(*call))));
    if (!text) return nullptr;
    // The callback's return value is dropped, but if it raises, that exception reaches the caller
    // and the streamed text is not returned.
    PyRef ignored = PyRef::steal(PyObject_CallFunctionObjArgs(argv[1], text.get(), nullptr));
    if (!ignored) return nullptr;
    return text.release();
  });
}

// The text is fixed, so the bearer token does not show up in logs or tracebacks that print the
// object. The borrow serves as the type check on self.
PyObject* client_repr(PyObject* self) {
  return call_boundary([&]() -> PyObject* {
    SharedBorrow<ClientRecord> client(self, own_type(), kName);
    if (!client.ok()) return nullptr;
    return new_text("Client(<pellrun>)");
  });
}

PyMethodDef kMethods[] = {
    {"create", keywords_method(create), METH_VARARGS | METH_KEYWORDS,
     "create($self, req)\n--\n\nBlocking chat call; returns the assistant's text (the first choice, trimmed)."},
    {"create_async", keywords_method(create_async), METH_VARARGS | METH_KEYWORDS,
     "create_async($self, req)\n--\n\nReturns an awaitable on the running event loop that resolves to the\n"
     "assistant's text. The request starts at once, whether or not it is awaited."},
    {"stream_sync", keywords_method(stream_sync), METH_VARARGS | METH_KEYWORDS,
     "stream_sync($self, req, callback)\n--\n\nBlocking streaming call: the streamed text is concatenated and handed\n"
     "to `callback` once, after the stream has ended, and returned."},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

// A failed creation leaves the static null, so a later call tries again; the interpreter lock must
// be held, as nothing else guards it.
PyTypeObject* client_type() {
  static PyTypeObject* type = nullptr;
  if (type != nullptr) return type;
  PyType_Slot slots[] = {
      {Py_tp_new, reinterpret_cast<void*>(client_new)},
      {Py_tp_dealloc, reinterpret_cast<void*>(dealloc_instance<ClientRecord>)},
      {Py_tp_repr, reinterpret_cast<void*>(client_repr)},
      {Py_tp_methods, kMethods},
      {0, nullptr},
  };
  type = create_class(kName, sizeof(Instance<ClientRecord>),
                      class_doc(kName, "(token)",
                                "Asynchronous-capable client of the chat service. Construct with\n"
                                "`Client(\"bearer_token\")`. The chat client inside is cheap to clone and\n"
                                "is held behind a mutex; every method clones it out."),
                      slots);
  return type;
}

}  // namespace pellrun::python
