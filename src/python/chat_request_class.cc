// class ChatRequest: the mutable request builder; class ChatRequestRef: the
// frozen snapshot build() returns, which the Client calls take.
#include <fmt/format.h>

#include <array>

#include "core/quoted_text.h"
#include "python/arguments.h"
#include "python/call_boundary.h"
#include "python/chat_request_conversion.h"
#include "python/classes.h"
#include "python/float_text.h"
#include "python/instance.h"

namespace pellrun::python {

namespace {

// Lets Python code collect the fields of a chat request and freeze them into a snapshot the client
// can send. The setters write into a ChatRequestRecord held inside the Python object, under an
// exclusive borrow, and build() copies that record into a ChatRequestRef after checking the model
// and messages. Later build_chat_request turns the snapshot into the native core::ChatRequest by
// way of ChatRequestBuilder. Both Python classes hold the same record type and differ in their
// type objects: the snapshot's type has no methods and no constructor, which is what keeps it
// fixed.
constexpr const char* kName = "ChatRequest";
constexpr const char* kRefName = "ChatRequestRef";
using Builder = ExclusiveBorrow<ChatRequestRecord>;

// These names are part of the Python interface, since arguments may be passed by keyword, as in
// temperature(t=0.5); renaming one breaks such callers.
constexpr std::array<Parameter, 1> kModel{{{"model"}}};
constexpr std::array<Parameter, 1> kM{{{"m"}}};
constexpr std::array<Parameter, 1> kT{{{"t"}}};
constexpr std::array<Parameter, 1> kN{{{"n"}}};
constexpr std::array<Parameter, 1> kP{{{"p"}}};
constexpr std::array<Parameter, 1> kU{{{"u"}}};

// The type that self is checked against in each borrow below. require_type turns a null type into
// an internal error, so callers need no null check.
PyTypeObject* own_type() { return require_type(chat_request_type(), kName); }

// An empty model is accepted here and refused later by build(), so the constructor fails just for
// arguments that cannot be parsed or read as text.
PyObject* chat_request_new(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
  return call_boundary([&]() -> PyObject* {
    static constexpr FunctionSignature sig{kName, "__new__", kModel, 1};
    std::array<PyObject*, 1> argv{};
    if (!parse_arguments(sig, args, kwargs, argv)) return nullptr;
    auto model = to_text(argv[0]);
    if (!model) return argument_error("model"), nullptr;
    ChatRequestRecord record;
    record.model = std::string(*model);
    return new_instance(type, std::move(record));
  });
}

// A Message, or a tuple of exactly two str items (role, content).
std::optional<MessageRecord> message_argument(PyObject* m) {
  // A Message is tried first and its record copied out, so the request owns its strings and does
  // not depend on the Message object afterwards.
  PyTypeObject* message = require_type(message_type(), "Message");
  if (PyObject_TypeCheck(m, message)) {
    SharedBorrow<MessageRecord> msg(m, message, "Message");
    if (!msg.ok()) return std::nullopt;
    return *msg;
  }
  // The tuple must hold exactly two str items: ("User", "hi") passes and is stored with the role
  // "user", while a list, a three-item tuple or (1, "hi") falls through to the ValueError at the
  // end.
  if (PyTuple_Check(m) && PyTuple_Size(m) == 2) {
    // PyTuple_GetItem returns borrowed references, so role and content must not be released here;
    // the tuple keeps them alive.
    PyObject* role = PyTuple_GetItem(m, 0);
    PyObject* content = PyTuple_GetItem(m, 1);
    if (PyUnicode_Check(role) && PyUnicode_Check(content)) {
      auto role_text = to_text(role);
      if (!role_text) return std::nullopt;
      auto content_text = to_text(content);
      if (!content_text) return std::nullopt;
      // parse_role has already set its own ValueError naming the bad role, so the general message
      // below must not replace it.
      auto word = parse_role(*role_text);
      if (!word) return std::nullopt;
      return MessageRecord{std::move(*word), std::string(*content_text)};
    }
  }
  PyErr_SetString(PyExc_ValueError, "message(...) expects a Message or a (role, content) tuple");
  return std::nullopt;
}

// Messages are kept in call order and duplicates are allowed. The argument is converted in full
// before push_back, so a refused message leaves the request as it was. The result is None, so
// calls cannot be chained.
PyObject* message(PyObject* self, PyObject* args, PyObject* kwargs) {
  return call_boundary([&]() -> PyObject* {
    static constexpr FunctionSignature sig{kName, "message", kM, 1};
    std::array<PyObject*, 1> argv{};
    if (!parse_arguments(sig, args, kwargs, argv)) return nullptr;
    Builder req(self, own_type(), kName);
    if (!req.ok()) return nullptr;
    auto m = message_argument(argv[0]);
    if (!m) return nullptr;
    req->messages.push_back(std::move(*m));
    Py_RETURN_NONE;
  });
}

// temperature(t) and top_p(p): float conversion, rounded to 32 bits.
template <std::optional<float> ChatRequestRecord::*Field>
PyObject* set_float(const FunctionSignature& sig, const char* param, PyObject* self, PyObject* args,
                    PyObject* kwargs) {
  // The member pointer Field picks the optional to fill, so temperature and top_p share one body.
  // The borrow comes before the conversion, so a failed borrow is reported ahead of a bad value,
  // and the field keeps its old value if either fails.
  return call_boundary([&]() -> PyObject* {
    std::array<PyObject*, 1> argv{};
    if (!parse_arguments(sig, args, kwargs, argv)) return nullptr;
    Builder req(self, own_type(), kName);
    if (!req.ok()) return nullptr;
    auto value = to_f32(argv[0]);
    if (!value) return argument_error(param), nullptr;
    (*req).*Field = *value;
    Py_RETURN_NONE;
  });
}

PyObject* temperature(PyObject* self, PyObject* args, PyObject* kwargs) {
  static constexpr FunctionSignature sig{kName, "temperature", kT, 1};
  return set_float<&ChatRequestRecord::temperature>(sig, "t", self, args, kwargs);
}

PyObject* top_p(PyObject* self, PyObject* args, PyObject* kwargs) {
  static constexpr FunctionSignature sig{kName, "top_p", kP, 1};
  return set_float<&ChatRequestRecord::top_p>(sig, "p", self, args, kwargs);
}

// A second call overwrites the first value, and no method sets the field back to absent. Zero is
// stored as a present value, distinct from never having called this.
PyObject* max_tokens(PyObject* self, PyObject* args, PyObject* kwargs) {
  return call_boundary([&]() -> PyObject* {
    static constexpr FunctionSignature sig{kName, "max_tokens", kN, 1};
    std::array<PyObject*, 1> argv{};
    if (!parse_arguments(sig, args, kwargs, argv)) return nullptr;
    Builder req(self, own_type(), kName);
    if (!req.ok()) return nullptr;
    auto value = to_u32(argv[0]);
    if (!value) return argument_error("n"), nullptr;
    req->max_tokens = *value;
    Py_RETURN_NONE;
  });
}

// The text is copied into the record, so it outlives the Python string. An empty string still
// counts as present and is passed on by build_chat_request.
PyObject* user(PyObject* self, PyObject* args, PyObject* kwargs) {
  return call_boundary([&]() -> PyObject* {
    static constexpr FunctionSignature sig{kName, "user", kU, 1};
    std::array<PyObject*, 1> argv{};
    if (!parse_arguments(sig, args, kwargs, argv)) return nullptr;
    Builder req(self, own_type(), kName);
    if (!req.ok()) return nullptr;
    auto value = to_text(argv[0]);
    if (!value) return argument_error("u"), nullptr;
    req->user = std::string(*value);
    Py_RETURN_NONE;
  });
}

// A shared borrow is enough because the builder is read and not changed. The model is checked
// before the messages, so a request lacking both reports the model.
PyObject* build(PyObject* self, PyObject*) {
  return call_boundary([&]() -> PyObject* {
    SharedBorrow<ChatRequestRecord> req(self, own_type(), kName);
    if (!req.ok()) return nullptr;
    if (req->model.empty()) {
      PyErr_SetString(PyExc_ValueError, "ChatRequest requires a non-empty model");
      return nullptr;
    }
    if (req->messages.empty()) {
      PyErr_SetString(PyExc_ValueError, "ChatRequest requires at least one message");
      return nullptr;
    }
    // The record is copied, so the builder stays usable: build with two messages, add a third, and
    // the first snapshot still holds two while a second build() holds three.
    PyObject* snapshot = new_instance(require_type(chat_request_ref_type(), kRefName), ChatRequestRecord(*req));
    // A failed allocation is thrown as a NativePanic for call_boundary to deal with, instead of
    // being returned as a null result.
    if (snapshot == nullptr) throw NativePanic("failed to allocate a ChatRequestRef");
    return snapshot;
  });
}

// Shows the number of messages, not their content, and leaves out top_p and user. With two
// messages and max_tokens(256) the text ends in "messages=2, temperature=None,
// max_tokens=Some(256))".
PyObject* chat_request_repr(PyObject* self) {
  return call_boundary([&]() -> PyObject* {
    SharedBorrow<ChatRequestRecord> req(self, own_type(), kName);
    if (!req.ok()) return nullptr;
    const std::string temperature =
        req->temperature ? fmt::format("Some({})", float_text(*req->temperature)) : std::string("None");
    const std::string max_tokens = req->max_tokens ? fmt::format("Some({})", *req->max_tokens) : std::string("None");
    return new_text(fmt::format("ChatRequest(model={}, messages={}, temperature={}, max_tokens={})",
                                core::quoted_text(req->model), req->messages.size(), temperature, max_tokens));
  });
}

// A Python type keeps pointing at its method table, so this array needs static storage; the
// all-null entry marks its end.
PyMethodDef kMethods[] = {
    {"message", keywords_method(message), METH_VARARGS | METH_KEYWORDS,
     "message($self, m)\n--\n\nAppend one message: a `Message` or a plain (\"user\", \"hello\") tuple."},
    {"temperature", keywords_method(temperature), METH_VARARGS | METH_KEYWORDS,
     "temperature($self, t)\n--\n\nSet the sampling temperature, sent as `temperature`: any float, rounded to\n"
     "32 bits, without a range check. Returns `None`."},
    {"max_tokens", keywords_method(max_tokens), METH_VARARGS | METH_KEYWORDS,
     "max_tokens($self, n)\n--\n\nSet the longest reply in tokens, sent as `max_tokens`: 0 to 2**32 - 1.\n"
     "Returns `None`."},
    {"top_p", keywords_method(top_p), METH_VARARGS | METH_KEYWORDS,
     "top_p($self, p)\n--\n\nSet the nucleus-sampling mass, sent as `top_p`: any float, rounded to 32\n"
     "bits, without a range check. Returns `None`."},
    {"user", keywords_method(user), METH_VARARGS | METH_KEYWORDS,
     "user($self, u)\n--\n\nSet the end user's identifier, a `str` sent as `user`. Returns `None`."},
    {"build", build, METH_NOARGS,
     "build($self)\n--\n\nFinalise the builder into a `ChatRequestRef`. Raises `ValueError` when the\n"
     "model is empty or no message was added."},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

// If creation fails, type stays null and the next call tries again. The static is filled without a
// lock of its own, so callers must hold the interpreter lock.
PyTypeObject* chat_request_type() {
  static PyTypeObject* type = nullptr;
  if (type != nullptr) return type;
  PyType_Slot slots[] = {
      {Py_tp_new, reinterpret_cast<void*>(chat_request_new)},
      {Py_tp_dealloc, reinterpret_cast<void*>(dealloc_instance<ChatRequestRecord>)},
      {Py_tp_repr, reinterpret_cast<void*>(chat_request_repr)},
      {Py_tp_methods, kMethods},
      {0, nullptr},
  };
  type = create_class(kName, sizeof(Instance<ChatRequestRecord>),
                      class_doc(kName, "(model)",
                                "Fluent builder for a chat request, mirroring the chat client's\n"
                                "`ChatRequestBuilder` with a Pythonic interface."),
                      slots);
  return type;
}

// no_constructor stands in for tp_new, so Python code gets instances through build(), which has
// checked the fields. The instance size and dealloc must match ChatRequestRecord, as build()
// stores that record here.
PyTypeObject* chat_request_ref_type() {
  static PyTypeObject* type = nullptr;
  if (type != nullptr) return type;
  PyType_Slot slots[] = {
      {Py_tp_new, reinterpret_cast<void*>(no_constructor)},
      {Py_tp_dealloc, reinterpret_cast<void*>(dealloc_instance<ChatRequestRecord>)},
      {0, nullptr},
  };
  type = create_class(kRefName, sizeof(Instance<ChatRequestRecord>),
                      class_doc(kRefName, nullptr,
                                "A *built* chat request. Returned from [`PyChatRequest::build`] and\n"
                                "consumed by [`PyClient::create`] / [`PyClient::create_async`]."),
                      slots);
  return type;
}

std::expected<core::ChatRequest, BindingError> build_chat_request(const ChatRequestRecord& snapshot) {
  core::ChatRequestBuilder builder;
  builder.model(snapshot.model);
  // With no messages the builder's messages() is not called at all, leaving the builder to judge
  // the missing field.
  if (!snapshot.messages.empty()) {
    std::vector<core::Message> messages;
    messages.reserve(snapshot.messages.size());
    for (const MessageRecord& m : snapshot.messages) messages.push_back(m.to_chat_message());
    builder.messages(std::move(messages));
  }
  // These tests ask whether a value is present, not whether it is nonzero: max_tokens(0) is passed
  // on, while an unset field is left out.
  if (snapshot.temperature) builder.temperature(*snapshot.temperature);
  if (snapshot.max_tokens) builder.max_tokens(*snapshot.max_tokens);
  if (snapshot.top_p) builder.top_p(*snapshot.top_p);
  if (snapshot.user) builder.user(*snapshot.user);
  auto built = std::move(builder).build();
  if (!built) return std::unexpected(BindingError(BindingError::Variant::Builder, built.error().display()));
  return std::move(*built);
}

}  // namespace pellrun::python
