// class Message: one chat message with a validated role. Immutable.
#include <fmt/format.h>

#include <array>

#include "core/quoted_text.h"
#include "core/text.h"
#include "python/arguments.h"
#include "python/binding_error.h"
#include "python/call_boundary.h"
#include "python/classes.h"
#include "python/instance.h"

namespace pellrun::python {

namespace {

constexpr const char* kName = "Message";
using MessageInstance = Instance<MessageRecord>;

constexpr std::array<Parameter, 2> kNewParams{{{"role"}, {"content"}}};
constexpr FunctionSignature kNewSig{kName, "__new__", kNewParams, 2};
constexpr std::array<Parameter, 1> kContentParam{{{"content"}}};

PyObject* message_new(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
  return call_boundary([&]() -> PyObject* {
    std::array<PyObject*, 2> argv{};
    if (!parse_arguments(kNewSig, args, kwargs, argv)) return nullptr;
    auto role = to_text(argv[0]);
    // The comma operator runs argument_error first and then yields nullptr, which tells the
    // interpreter that the call failed.
    if (!role) return argument_error("role"), nullptr;
    auto content = to_text(argv[1]);
    if (!content) return argument_error("content"), nullptr;
    // Both arguments are converted before the role word is checked, so a bad content is reported
    // ahead of an unknown role. parse_role has already set the ValueError when it returns empty.
    auto word = parse_role(*role);
    if (!word) return nullptr;
    return new_instance(type, MessageRecord{std::move(*word), std::string(*content)});
  });
}

// The four per-role constructors differ only in their word and name.
template <const char* Word>
PyObject* make_with_role(PyObject*, PyObject* args, PyObject* kwargs) {
  return call_boundary([&]() -> PyObject* {
    // Word serves twice: as the method name in the signature and as the stored role. Each
    // instantiation has its own static signature, so make_with_role<kUser> parses as "user" and
    // builds a record whose role is "user".
    static constexpr FunctionSignature sig{kName, Word, kContentParam, 1};
    std::array<PyObject*, 1> argv{};
    if (!parse_arguments(sig, args, kwargs, argv)) return nullptr;
    auto content = to_text(argv[0]);
    if (!content) return argument_error("content"), nullptr;
    // A static method is not told which class it was called through, so the type is looked up
    // here; a call through a subclass still builds a plain Message.
    PyTypeObject* type = require_type(message_type(), kName);
    // Word skips parse_role, so each constant below must already be one of its lower-case words.
    return new_instance(type, MessageRecord{Word, std::string(*content)});
  });
}

// Named arrays, because a string literal cannot be a template argument.
constexpr char kSystem[] = "system";
constexpr char kUser[] = "user";
constexpr char kAssistant[] = "assistant";
constexpr char kTool[] = "tool";

PyObject* get_role(PyObject* self, void*) {
  return call_boundary([&]() -> PyObject* {
    SharedBorrow<MessageRecord> msg(self, require_type(message_type(), kName), kName);
    if (!msg.ok()) return nullptr;
    // The text is converted before msg goes out of scope, so the record stays borrowed while it is
    // read.
    return new_text(msg->role);
  });
}

PyObject* get_content(PyObject* self, void*) {
  return call_boundary([&]() -> PyObject* {
    SharedBorrow<MessageRecord> msg(self, require_type(message_type(), kName), kName);
    if (!msg.ok()) return nullptr;
    return new_text(msg->content);
  });
}

PyObject* to_dict(PyObject* self, PyObject*) {
  return call_boundary([&]() -> PyObject* {
    SharedBorrow<MessageRecord> msg(self, require_type(message_type(), kName), kName);
    if (!msg.ok()) return nullptr;
    // PyRef owns the dict until the end, so an early return on a failed insert frees the
    // half-filled dict.
    PyRef dict = PyRef::steal(PyDict_New());
    if (!dict) return nullptr;
    PyRef role = PyRef::steal(new_text(msg->role));
    // PyDict_SetItemString takes its own reference, so the PyRef still drops the one it holds.
    // Inserting role before content fixes the dict's order.
    if (!role || PyDict_SetItemString(dict.get(), "role", role.get()) < 0) return nullptr;
    PyRef content = PyRef::steal(new_text(msg->content));
    if (!content || PyDict_SetItemString(dict.get(), "content", content.get()) < 0) return nullptr;
    return dict.release();
  });
}

PyObject* message_repr(PyObject* self) {
  return call_boundary([&]() -> PyObject* {
    SharedBorrow<MessageRecord> msg(self, require_type(message_type(), kName), kName);
    if (!msg.ok()) return nullptr;
    return new_text(
        fmt::format("Message(role={}, content={})", core::quoted_text(msg->role), core::quoted_text(msg->content)));
  });
}

// The interpreter splits each docstring at the "--" line and serves the part before it as the text
// signature, so that layout must stay exact. The table must outlive the type, which keeps pointers
// into it.
PyMethodDef kMethods[] = {
    {"system", keywords_method(make_with_role<kSystem>), METH_VARARGS | METH_KEYWORDS | METH_STATIC,
     "system(content)\n--\n\nA system message: `Message(\"system\", content)`."},
    {"user", keywords_method(make_with_role<kUser>), METH_VARARGS | METH_KEYWORDS | METH_STATIC,
     "user(content)\n--\n\nA user message: `Message(\"user\", content)`."},
    {"assistant", keywords_method(make_with_role<kAssistant>), METH_VARARGS | METH_KEYWORDS | METH_STATIC,
     "assistant(content)\n--\n\nAn assistant message: `Message(\"assistant\", content)`."},
    {"tool", keywords_method(make_with_role<kTool>), METH_VARARGS | METH_KEYWORDS | METH_STATIC,
     "tool(content)\n--\n\nA tool message: `Message(\"tool\", content)`."},
    {"to_dict", to_dict, METH_NOARGS,
     "to_dict($self)\n--\n\nThe message as a new dict `{\"role\": str, \"content\": str}`."},
    {nullptr, nullptr, 0, nullptr},
};

// The null setters make assignment raise AttributeError, which keeps a message immutable from
// Python.
PyGetSetDef kGetSet[] = {
    {"role", get_role, nullptr, "The role, lower-cased: \"system\", \"user\", \"assistant\" or \"tool\".", nullptr},
    {"content", get_content, nullptr, "The message's text.", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

// The constructors store only the four lower-case words; a role that role_from_text does not know
// becomes User instead of failing. A tool message gets an empty tool_call_id, since Message takes
// no id.
core::Message MessageRecord::to_chat_message() const {
  core::Message m;
  m.role = core::role_from_text(role).value_or(core::Role::User);
  m.content = content;
  if (m.role == core::Role::Tool) m.tool_call_id = std::string();
  return m;
}

// Lowers ASCII letters only and trims nothing: "USER" gives "user", while " user" is refused. The
// error quotes the caller's spelling, not the lowered one. It sets a Python exception, so the
// caller must hold the interpreter lock.
std::optional<std::string> parse_role(std::string_view role) {
  std::string lowered = core::ascii_lower(role);
  if (lowered == "system" || lowered == "user" || lowered == "assistant" || lowered == "tool") return lowered;
  const std::string text =
      fmt::format("invalid role {}: must be one of system, user, assistant, tool", core::quoted_text(role));
  raise_error(PyExc_ValueError, text);
  return std::nullopt;
}

// The first successful call creates the class and later ones return the same pointer, so every
// type check compares against one type. A failed creation leaves the pointer null, and the next
// call tries again.
PyTypeObject* message_type() {
  static PyTypeObject* type = nullptr;
  if (type != nullptr) return type;
  PyType_Slot slots[] = {
      {Py_tp_new, reinterpret_cast<void*>(message_new)},
      {Py_tp_dealloc, reinterpret_cast<void*>(dealloc_instance<MessageRecord>)},
      {Py_tp_repr, reinterpret_cast<void*>(message_repr)},
      {Py_tp_methods, kMethods},
      {Py_tp_getset, kGetSet},
      {0, nullptr},
  };
  type = create_class(kName, sizeof(MessageInstance),
                      class_doc(kName, "(role, content)",
                                "One chat message. Construct with `Message(\"user\", \"hello\")`,\n"
                                "`Message.system(\"...\")`, or the per-role class methods."),
                      slots);
  return type;
}

}  // namespace pellrun::python
