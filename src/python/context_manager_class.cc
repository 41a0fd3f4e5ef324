// class ContextManager: a handle to one in-memory conversation log. The log
// sits behind a lock held for one method call at a time; no method lets the
// interpreter lock go, so calls from several Python threads run in turn.
#include <fmt/format.h>

#include <array>
#include <memory>

#include "client/conversation/conversation_log.h"
#include "core/quoted_text.h"
#include "python/arguments.h"
#include "python/binding_error.h"
#include "python/call_boundary.h"
#include "python/classes.h"
#include "python/guarded.h"
#include "python/instance.h"

namespace pellrun::python {

namespace {

// Gives Python a handle on a conversation log that accepts messages and picks those that fit a
// token budget. The constructor fixes the budget and selection settings; append then adds Message
// objects, and select returns the chosen ones as plain dicts. Methods take a shared borrow of the
// record, and those that touch the log also take its lock, which guards the actual changes. The
// session id is kept beside the log so it can be read without that lock.
constexpr const char* kName = "ContextManager";
constexpr const char* kMutexName = "context mutex";

using Log = Guarded<client::ContextManager>;

// session_id is set at construction and not changed by any method here, which is why it can sit
// outside the guarded log.
struct ContextRecord {
  std::string session_id;
  std::shared_ptr<Log> log;  // never null
};

constexpr std::array<Parameter, 2> kNewParams{{{"session_id"}, {"max_tokens"}}};
constexpr FunctionSignature kNewSig{kName, "__new__", kNewParams, 2};
constexpr std::array<Parameter, 1> kM{{{"m"}}};

PyTypeObject* own_type() { return require_type(context_manager_type(), kName); }

// The id is copied twice, once for the log and once for the record. max_tokens must convert to an
// unsigned 64-bit value; zero is not refused here.
PyObject* context_new(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
  return call_boundary([&]() -> PyObject* {
    std::array<PyObject*, 2> argv{};
    if (!parse_arguments(kNewSig, args, kwargs, argv)) return nullptr;
    auto session_id = to_text(argv[0]);
    if (!session_id) return argument_error("session_id"), nullptr;
    auto max_tokens = to_u64(argv[1]);
    if (!max_tokens) return argument_error("max_tokens"), nullptr;
    // Python callers choose just the budget; the other settings are fixed here, so changing one
    // affects all ContextManager objects.
    client::ContextManagerConfig config;
    config.budget = *max_tokens;
    config.max_items = 0;
    config.strategy = context::BudgetStrategy::Weighted;
    config.system_first = true;
    config.keep_top = true;
    auto log = std::make_shared<Log>(kMutexName, std::string(*session_id), std::move(config));
    return new_instance(type, ContextRecord{std::string(*session_id), std::move(log)});
  });
}

// Takes a Message object and not the (role, content) tuple that ChatRequest.message allows. A
// shared borrow suffices although the log changes, because the record itself, its pointer
// included, stays the same.
PyObject* append(PyObject* self, PyObject* args, PyObject* kwargs) {
  return call_boundary([&]() -> PyObject* {
    static constexpr FunctionSignature sig{kName, "append", kM, 1};
    std::array<PyObject*, 1> argv{};
    if (!parse_arguments(sig, args, kwargs, argv)) return nullptr;
    SharedBorrow<ContextRecord> ctx(self, own_type(), kName);
    if (!ctx.ok()) return nullptr;
    SharedBorrow<MessageRecord> m(argv[0], require_type(message_type(), "Message"), "Message");
    if (!m.ok()) return argument_error("m"), nullptr;
    auto log = ctx->log->lock();
    auto appended = log->append(m->to_chat_message());
    // A refusal by the log is raised as a Request error carrying the log's own text.
    if (!appended) {
      BindingError(BindingError::Variant::Request, appended.error().display()).into_pending().raise();
      return nullptr;
    }
    Py_RETURN_NONE;
  });
}

PyObject* select(PyObject* self, PyObject*) {
  return call_boundary([&]() -> PyObject* {
    SharedBorrow<ContextRecord> ctx(self, own_type(), kName);
    if (!ctx.ok()) return nullptr;
    // This guard lives until the function returns, so the log stays locked while the Python list
    // is built.
    auto log = ctx->log->lock();
    const std::vector<core::Message> selected = log->select();
    // PyRef owns the list and the objects made in the loop, so each early return releases what was
    // built so far and the caller gets no partial list.
    PyRef list = PyRef::steal(PyList_New(0));
    if (!list) return nullptr;
    for (const core::Message& message : selected) {
      PyRef dict = PyRef::steal(PyDict_New());
      if (!dict) return nullptr;
      PyRef role = PyRef::steal(new_text(core::role_text(message.role)));
      // PyDict_SetItemString takes its own reference and does not steal ours, so the PyRef must
      // still release role; the same holds for content and for PyList_Append below.
      if (!role || PyDict_SetItemString(dict.get(), "role", role.get()) < 0) return nullptr;
      // A message without content is given as an empty string, so both keys are present in each
      // dict: {"role": "user", "content": "hi"}.
      PyRef content = PyRef::steal(new_text(message.content ? std::string_view(*message.content) : ""));
      if (!content || PyDict_SetItemString(dict.get(), "content", content.get()) < 0) return nullptr;
      if (PyList_Append(list.get(), dict.get()) < 0) return nullptr;
    }
    return list.release();
  });
}

PyObject* turn_count(PyObject* self, PyObject*) {
  return call_boundary([&]() -> PyObject* {
    SharedBorrow<ContextRecord> ctx(self, own_type(), kName);
    if (!ctx.ok()) return nullptr;
    auto log = ctx->log->lock();
    return PyLong_FromSize_t(log->turn_count());
  });
}

// Reads the record's copy, so it does not wait for the log's lock.
PyObject* session_id(PyObject* self, PyObject*) {
  return call_boundary([&]() -> PyObject* {
    SharedBorrow<ContextRecord> ctx(self, own_type(), kName);
    if (!ctx.ok()) return nullptr;
    return new_text(ctx->session_id);
  });
}

PyObject* context_repr(PyObject* self) {
  return call_boundary([&]() -> PyObject* {
    SharedBorrow<ContextRecord> ctx(self, own_type(), kName);
    if (!ctx.ok()) return nullptr;
    // The count is read in an inner block so the lock is released before the text is formatted. A
    // log named "a" with three turns ends in "turns=3)".
    std::size_t turns = 0;
    {
      auto log = ctx->log->lock();
      turns = log->turn_count();
    }
    return new_text(fmt::format("ContextManager(session_id={}, turns={})", core::quoted_text(ctx->session_id), turns));
  });
}

// The type refers to this table for as long as it exists, so it must stay static and keep its null
// end entry.
PyMethodDef kMethods[] = {
    {"append", keywords_method(append), METH_VARARGS | METH_KEYWORDS,
     "append($self, m)\n--\n\nAppend a message to the log. Returns `None`."},
    {"select", select, METH_NOARGS,
     "select($self)\n--\n\nRun the budget selection and return a list of `{\"role\": str, \"content\": str}`\n"
     "dicts. Synchronous: the underlying `TokenBudgetManager` works in memory, so\n"
     "there is nothing to wait for."},
    {"turn_count", turn_count, METH_NOARGS, "turn_count($self)\n--\n\nNumber of turns currently in the log."},
    {"session_id", session_id, METH_NOARGS, "session_id($self)\n--\n\nThe session id the log was made with."},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

// Creation is tried again on the next call if it fails, as type is then still null. The record
// type given to dealloc_instance and to sizeof must be the one context_new stores.
PyTypeObject* context_manager_type() {
  static PyTypeObject* type = nullptr;
  if (type != nullptr) return type;
  PyType_Slot slots[] = {
      {Py_tp_new, reinterpret_cast<void*>(context_new)},
      {Py_tp_dealloc, reinterpret_cast<void*>(dealloc_instance<ContextRecord>)},
      {Py_tp_repr, reinterpret_cast<void*>(context_repr)},
      {Py_tp_methods, kMethods},
      {0, nullptr},
  };
  type = create_class(kName, sizeof(Instance<ContextRecord>),
                      class_doc(kName, "(session_id, max_tokens)",
                                "Thread-safe handle to the in-memory conversation log `ContextManager`.\n"
                                "The log sits behind a lock that is held only for the duration of a\n"
                                "single method call."),
                      slots);
  return type;
}

}  // namespace pellrun::python
