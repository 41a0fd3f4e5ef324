// class TokenEstimator: one shared, immutable token estimator (the character
// heuristic or a byte-pair encoding chosen by model name). No lock: the
// estimators are safe to share between threads.
#include <fmt/format.h>

#include <array>
#include <exception>
#include <memory>
#include <optional>

#include "client/tokens/token_estimator.h"
#include "core/quoted_text.h"
#include "python/arguments.h"
#include "python/binding_error.h"
#include "python/call_boundary.h"
#include "python/classes.h"
#include "python/instance.h"

namespace pellrun::python {

namespace {

constexpr const char* kName = "TokenEstimator";

// A text at least this many bytes long is estimated with the interpreter
// lock released, so that threads count at once. Releasing costs little on
// one thread, but where several threads count, every release hands the lock
// to another thread and back: a few microseconds. Measured with four
// threads counting texts of one size, keeping the lock was faster for
// texts of 64 bytes and releasing it faster from about 128 bytes on, where
// a byte-pair count (some 30 ns a byte) takes a few microseconds; the
// character heuristic (some 0.1 ns a byte) takes that long from about 32 KiB.
// (The text object is kept alive by the call's arguments and never changes.)
constexpr std::size_t kBpeReleaseLockBytes = 128;
constexpr std::size_t kHeuristicReleaseLockBytes = 32 * 1024;

struct EstimatorRecord {
  std::shared_ptr<const client::TokenEstimator> estimator;  // never null
  std::size_t release_lock_bytes;
};

constexpr FunctionSignature kNewSig{kName, "__new__", {}, 0};
constexpr std::array<Parameter, 1> kModel{{{"model"}}};
constexpr std::array<Parameter, 1> kText{{{"text"}}};

PyTypeObject* own_type() { return require_type(token_estimator_type(), kName); }

PyObject* estimator_new(PyTypeObject*, PyObject* args, PyObject* kwargs) {
  return call_boundary([&]() -> PyObject* {
    if (!parse_arguments(kNewSig, args, kwargs, {})) return nullptr;
    PyErr_SetString(PyExc_ValueError, "use TokenEstimator.heuristic() or TokenEstimator.tiktoken(model) instead");
    return nullptr;
  });
}

PyObject* heuristic(PyObject*, PyObject*) {
  return call_boundary([&]() -> PyObject* {
    auto estimator = std::make_shared<const client::HeuristicEstimator>(
        client::HeuristicEstimator::kDefaultPerMessageOverhead, client::HeuristicEstimator::kDefaultCharsPerToken);
    return new_instance(own_type(), EstimatorRecord{std::move(estimator), kHeuristicReleaseLockBytes});
  });
}

PyObject* tiktoken(PyObject*, PyObject* args, PyObject* kwargs) {
  return call_boundary([&]() -> PyObject* {
    static constexpr FunctionSignature sig{kName, "tiktoken", kModel, 1};
    std::array<PyObject*, 1> argv{};
    if (!parse_arguments(sig, args, kwargs, argv)) return nullptr;
    auto model = to_text(argv[0]);
    if (!model) return argument_error("model"), nullptr;
    // Preparing an encoding the first time reads and indexes its vocabulary:
    // done without the interpreter lock.
    const std::string_view name = *model;
    auto built = without_interpreter_lock([name] { return client::TiktokenEstimator::for_model(name); });
    if (!built) {
      raise_error(PyExc_RuntimeError, built.error().display());
      return nullptr;
    }
    std::shared_ptr<const client::TokenEstimator> estimator = std::move(*built);
    return new_instance(own_type(), EstimatorRecord{std::move(estimator), kBpeReleaseLockBytes});
  });
}

PyObject* estimate(PyObject* self, PyObject* args, PyObject* kwargs) {
  return call_boundary([&]() -> PyObject* {
    static constexpr FunctionSignature sig{kName, "estimate", kText, 1};
    std::array<PyObject*, 1> argv{};
    if (!parse_arguments(sig, args, kwargs, argv)) return nullptr;
    SharedBorrow<EstimatorRecord> est(self, own_type(), kName);
    if (!est.ok()) return nullptr;
    auto text = to_text(argv[0]);
    if (!text) return argument_error("text"), nullptr;
    std::uint64_t count = 0;
    if (text->size() >= est->release_lock_bytes) {
      const client::TokenEstimator& estimator = *est->estimator;
      const std::string_view view = *text;
      count = without_interpreter_lock([&estimator, view] { return estimator.estimate(view); });
    } else {
      count = est->estimator->estimate(*text);
    }
    return PyLong_FromUnsignedLongLong(count);
  });
}

PyObject* name(PyObject* self, PyObject*) {
  return call_boundary([&]() -> PyObject* {
    SharedBorrow<EstimatorRecord> est(self, own_type(), kName);
    if (!est.ok()) return nullptr;
    return new_text(est->estimator->name());
  });
}

PyObject* estimator_repr(PyObject* self) {
  return call_boundary([&]() -> PyObject* {
    SharedBorrow<EstimatorRecord> est(self, own_type(), kName);
    if (!est.ok()) return nullptr;
    return new_text(fmt::format("TokenEstimator(name={})", core::quoted_text(est->estimator->name())));
  });
}

PyMethodDef kMethods[] = {
    {"heuristic", heuristic, METH_NOARGS | METH_STATIC,
     "heuristic()\n--\n\n`TokenEstimator.heuristic()` \xe2\x80\x94 chars/4 estimator, no I/O."},
    {"tiktoken", keywords_method(tiktoken), METH_VARARGS | METH_KEYWORDS | METH_STATIC,
     "tiktoken(model)\n--\n\n"
     "`TokenEstimator.tiktoken(\"gpt-4o\")` \xe2\x80\x94 byte-pair-encoding estimator chosen by model\n"
     "name (o200k_base or cl100k_base). A name outside the known table falls back to\n"
     "o200k_base after a warning line on standard error."},
    {"estimate", keywords_method(estimate), METH_VARARGS | METH_KEYWORDS,
     "estimate($self, text)\n--\n\nEstimate the token count of a single string."},
    {"name", name, METH_NOARGS, "name($self)\n--\n\nStable identifier: `\"heuristic\"` or `\"tiktoken\"`."},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

PyTypeObject* token_estimator_type() {
  static PyTypeObject* type = nullptr;
  if (type != nullptr) return type;
  PyType_Slot slots[] = {
      {Py_tp_new, reinterpret_cast<void*>(estimator_new)},
      {Py_tp_dealloc, reinterpret_cast<void*>(dealloc_instance<EstimatorRecord>)},
      {Py_tp_repr, reinterpret_cast<void*>(estimator_repr)},
      {Py_tp_methods, kMethods},
      {0, nullptr},
  };
  type = create_class(kName, sizeof(Instance<EstimatorRecord>),
                      class_doc(kName, "()",
                                "A token-count estimator. Construct with `TokenEstimator.heuristic()`\n"
                                "or `TokenEstimator.tiktoken(\"gpt-4o\")`."),
                      slots);
  return type;
}

}  // namespace pellrun::python
