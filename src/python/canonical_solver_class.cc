// class CanonicalSolver: the Python entry point of the canonical solve
// runtime. The record is filled by the constructor and never changed, so
// any number of threads may solve on one solver at once without a lock;
// the only state shared across solves is the tool callback's doctor state.
//
// A solve holds the interpreter lock only to convert its arguments and its
// result; the solve itself runs without it, and every call back into
// Python (the client's chat, the tool callback, the materializer) takes
// the lock for its own duration, on the calling thread (CallerRelay; on
// the main thread the native work moves to a worker so that signals are
// answered). A callback that raises what is not an Exception
// (KeyboardInterrupt, SystemExit), or a signal handler that raises while
// the solve waits, stops the solve, and solve raises that very exception
// (HostInterruption).
#include <fmt/format.h>

#include <array>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/cancellation.h"
#include "core/log.h"
#include "core/operation_context.h"
#include "core/text.h"
#include "orchestrator/delivery/inline_profile_intake.h"
#include "orchestrator/run/solve_request.h"
#include "orchestrator/tools/embedded_tool_port.h"
#include "python/arguments.h"
#include "python/binding_error.h"
#include "python/call_boundary.h"
#include "python/caller_relay.h"
#include "python/classes.h"
#include "python/exit_gate.h"
#include "python/host_exception.h"
#include "python/host_interruption.h"
#include "python/host_json.h"
#include "python/instance.h"
#include "python/official_client.h"
#include "python/python_tool_callback.h"
#include "python/solve_bridge.h"

namespace pellrun::python {

namespace {

constexpr const char* kName = "CanonicalSolver";
// The run and trace id of the context the catalogue is checked under.
constexpr std::string_view kConstructionContextId = "canonical-solver-construction";
// What an internal fault becomes, after the label of the call.
constexpr std::string_view kContainedFault = "an internal failure was contained at the Python boundary";
constexpr const char* kDefaultMathSignature = "GeneralMathQuestion";

struct SolverRecord {
  std::shared_ptr<PyOfficialClient> client;  // never null
  std::shared_ptr<PythonToolCallback> tools;  // null without a tool callback
  // The capabilities the tool port reported at construction, in ascending
  // byte order; empty without a tool callback.
  std::vector<std::string> capabilities;
  // The inline profile's configuration; absent: the built-in conservative
  // profile.
  std::optional<contracts::StrategyPortfolioConfigV1> strategy_config;
  // From the inline profile, or the built-in profile's.
  core::ToolDispatchDescriptorV1 tool_dispatch;
};

constexpr std::array<Parameter, 3> kNewParams{{{"client"}, {"tool_callback"}, {"strategy_profile"}}};
constexpr std::array<Parameter, 5> kSolveParams{{{"problem"},
                                                  {"request_id"},
                                                  {"math_signature"},
                                                  {"run_id", /*keyword_only=*/true},
                                                  {"trace_id", /*keyword_only=*/true}}};

PyTypeObject* own_type() { return require_type(canonical_solver_type(), kName); }

void raise_runtime_error(std::string_view text) { raise_error(PyExc_RuntimeError, text); }

void raise_contained_fault(std::string_view label) {
  discard_exception();
  raise_runtime_error(fmt::format("{}: {}", label, kContainedFault));
}

// Steps 4.1 to 4.4: the tool callback, its frozen catalogue checked once by
// a temporary embedded tool port. nullopt with the exception set on
// failure.
std::optional<std::pair<std::shared_ptr<PythonToolCallback>, std::vector<std::string>>> build_tools(
    PyObject* callback) {
  auto tools = PythonToolCallback::create(callback);
  if (!tools) {
    raise_runtime_error(fmt::format("embedded tool construction failed: {}", tools.error()));
    return std::nullopt;
  }
  auto context = core::OperationContext::root(std::string(kConstructionContextId), std::string(kConstructionContextId),
                                              std::nullopt, core::CancellationToken());
  if (!context) {
    raise_runtime_error(context.error().display());
    return std::nullopt;
  }
  orchestrator::EmbeddedToolPort port(*tools);
  auto capabilities = port.capabilities(*context);
  if (!capabilities) {
    raise_runtime_error(capabilities.error().display());
    return std::nullopt;
  }
  return std::make_pair(std::move(*tools), std::move(*capabilities));
}

// The constructor's steps 2 to 6; nullopt with the exception set.
std::optional<SolverRecord> build_record(PyObject* client, PyObject* tool_callback,
                                         std::optional<std::string_view> strategy_profile) {
  PyRef chat = PyRef::steal(PyObject_GetAttrString(client, "chat"));
  if (!chat) {
    discard_exception();
    PyErr_SetString(PyExc_ValueError, "official client must expose chat(...)");
    return std::nullopt;
  }
  if (!PyCallable_Check(chat.get())) {
    PyErr_SetString(PyExc_ValueError, "official client chat attribute must be callable");
    return std::nullopt;
  }

  SolverRecord record;
  if (tool_callback != nullptr) {
    auto tools = build_tools(tool_callback);
    if (!tools) return std::nullopt;
    record.tools = std::move(tools->first);
    record.capabilities = std::move(tools->second);
  }

  if (strategy_profile) {
    auto profile = orchestrator::parse_inline_canonical_profile(*strategy_profile, record.capabilities);
    if (!profile) {
      raise_error(PyExc_ValueError, profile.error());
      return std::nullopt;
    }
    record.strategy_config = std::move(profile->config);
    record.tool_dispatch = std::move(profile->tool_dispatch);
  } else {
    auto builtin = orchestrator::builtin_conservative_profile();
    // The built-in profile passes its own checks in a correct build.
    if (!builtin) throw NativePanic("built-in conservative strategy profile must remain valid");
    record.tool_dispatch = std::move(*builtin);
  }

  record.client = std::make_shared<PyOfficialClient>(client);
  return record;
}

PyObject* solver_new(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
  return call_boundary([&]() -> PyObject* {
    static constexpr FunctionSignature sig{kName, "__new__", kNewParams, 1};
    std::array<PyObject*, 3> argv{};
    if (!parse_arguments(sig, args, kwargs, argv)) return nullptr;
    PyObject* client = argv[0];
    PyObject* tool_callback = argv[1] == Py_None ? nullptr : argv[1];
    std::optional<std::string_view> strategy_profile;
    if (argv[2] != nullptr && argv[2] != Py_None) {
      strategy_profile = to_text(argv[2]);
      if (!strategy_profile) return argument_error("strategy_profile"), nullptr;
    }
    // contracts() and the lookup of chat run host code: what asks to stop
    // (KeyboardInterrupt, SystemExit) goes on instead of the failure text.
    HostInterruption interruption{core::CancellationToken()};
    std::optional<SolverRecord> record;
    {
      HostInterruption::Scope scope(interruption);
      try {
        record = build_record(client, tool_callback, strategy_profile);
      } catch (const std::exception&) {
        raise_contained_fault("CanonicalSolver.__init__");
        record.reset();
      }
    }
    if (interruption.restore()) return nullptr;
    if (!record) return nullptr;
    return new_instance(type, std::move(*record));
  });
}

// A str argument (nullopt with TypeError "argument '<name>': ..." set).
std::optional<std::string> text_argument(PyObject* value, const char* name) {
  auto text = to_text(value);
  if (!text) {
    argument_error(name);
    return std::nullopt;
  }
  return std::string(*text);
}

// An optional str argument: absent or None gives nullopt without error.
bool optional_text_argument(PyObject* value, const char* name, std::optional<std::string>& out) {
  if (value == nullptr || value == Py_None) return true;
  out = text_argument(value, name);
  return out.has_value();
}

PyObject* solve(PyObject* self, PyObject* args, PyObject* kwargs) {
  return call_boundary([&]() -> PyObject* {
    static constexpr FunctionSignature sig{kName, "solve", kSolveParams, 2};
    std::array<PyObject*, 5> argv{};
    if (!parse_arguments(sig, args, kwargs, argv)) return nullptr;
    // Held until solve returns; other threads may take shared borrows too.
    SharedBorrow<SolverRecord> solver(self, own_type(), kName);
    if (!solver.ok()) return nullptr;

    orchestrator::SolveRequest request;
    auto problem = text_argument(argv[0], "problem");
    if (!problem) return nullptr;
    auto request_id = text_argument(argv[1], "request_id");
    if (!request_id) return nullptr;
    std::optional<std::string> math_signature(kDefaultMathSignature);
    if (argv[2] != nullptr) {
      math_signature = text_argument(argv[2], "math_signature");
      if (!math_signature) return nullptr;
    }
    if (!optional_text_argument(argv[3], "run_id", request.run_id)) return nullptr;
    if (!optional_text_argument(argv[4], "trace_id", request.trace_id)) return nullptr;
    if (core::is_blank(*problem)) {
      PyErr_SetString(PyExc_ValueError, "problem must be a non-empty string");
      return nullptr;
    }
    if (core::is_blank(*request_id)) {
      PyErr_SetString(PyExc_ValueError, "request_id must be a non-empty string");
      return nullptr;
    }
    request.problem = std::move(*problem);
    request.request_id = std::move(*request_id);
    request.math_signature = std::move(*math_signature);
    // The run's own bound on its ids, refused here before any work.
    if (auto oversized = orchestrator::oversized_solve_id(request)) {
      raise_error(PyExc_ValueError,
                  fmt::format("{} must be at most {} bytes", *oversized, orchestrator::kMaxSolveIdBytes));
      return nullptr;
    }

    // The log threshold is read at each solve, as the solve's other
    // settings are.
    log::set_threshold(log::threshold_from_environment());
    SolveHandles handles{
        .client = solver->client,
        .tools = solver->tools,
        .strategy_config = solver->strategy_config,
        .tool_dispatch = solver->tool_dispatch,
    };
    core::CancellationToken cancellation;
    // The interpreter's exit waits for this thread: its shutdown ends the
    // solve (at once when it has begun already).
    const core::CancellationCallback on_shutdown =
        ExitGate::shutdown_token().on_cancel([cancellation] { cancellation.cancel(); });
    HostInterruption interruption(cancellation);
    CallerRelay relay(interruption);
    std::expected<std::string, std::string> delivery;
    try {
      delivery = relay.run([&] { return solve_without_interpreter_lock(handles, request, relay, cancellation); });
    } catch (const CallerRelay::ForkedChild& forked) {
      if (interruption.restore()) return nullptr;
      raise_error(PyExc_RuntimeError, forked.what());
      return nullptr;
    } catch (const std::exception&) {
      if (interruption.restore()) return nullptr;
      raise_contained_fault("CanonicalSolver.solve");
      return nullptr;
    }
    // The host asked the solve to stop: what it raised goes on in place of
    // the solve's outcome, whatever that was.
    if (interruption.restore()) return nullptr;
    if (!delivery) {
      raise_runtime_error(delivery.error());
      return nullptr;
    }
    // The host's own json.loads: what it raises passes on unchanged.
    PyRef json = import_host_json();
    if (!json) return nullptr;
    return host_loads(json.get(), *delivery).release();
  });
}

PyObject* solver_repr(PyObject* self) {
  return call_boundary([&]() -> PyObject* {
    SharedBorrow<SolverRecord> solver(self, own_type(), kName);
    if (!solver.ok()) return nullptr;
    const bool with_tools = solver->tools != nullptr;
    return new_text(
        fmt::format("CanonicalSolver(<official-client-callback>, tools={}:{}, capabilities={}, strategy={})",
                    with_tools ? "in-process" : "disabled", with_tools ? solver->tools->doctor_label() : "disabled",
                    solver->capabilities.size(), solver->strategy_config ? "frozen-typed" : "conservative"));
  });
}

// The record holds references to the Python client and tool callback; as a
// module call the dealloc releases them at once rather than queueing them.
// Releasing them runs host code, so a thread the exit gate refuses queues
// them instead (and they stay: the process is ending).
void solver_dealloc(PyObject* self) {
  const ExitGate::Inside inside(ExitGate::Admission::kModuleCall);
  std::optional<CallDepth> frame;
  if (inside.admitted()) frame.emplace();
  dealloc_instance<SolverRecord>(self);
}

PyMethodDef kMethods[] = {
    {"solve", keywords_method(solve), METH_VARARGS | METH_KEYWORDS,
     "solve($self, problem, request_id, math_signature=\"GeneralMathQuestion\", *, run_id=None, trace_id=None)\n--\n\n"
     "Runs planning, graph execution, verification and synthesis natively and\n"
     "returns only public summaries to Python: the delivery envelope as a dict.\n"
     "The interpreter lock is released while the scheduler runs, so worker\n"
     "threads of the caller may solve independently."},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

PyTypeObject* canonical_solver_type() {
  static PyTypeObject* type = nullptr;
  if (type != nullptr) return type;
  PyType_Slot slots[] = {
      {Py_tp_new, reinterpret_cast<void*>(solver_new)},
      {Py_tp_dealloc, reinterpret_cast<void*>(solver_dealloc)},
      {Py_tp_repr, reinterpret_cast<void*>(solver_repr)},
      {Py_tp_methods, kMethods},
      {0, nullptr},
  };
  type = create_class(kName, sizeof(Instance<SolverRecord>),
                      class_doc(kName, "(client, tool_callback=None, strategy_profile=None)",
                                "Python entry point for the one canonical Brimsel solve runtime."),
                      slots);
  return type;
}

}  // namespace pellrun::python
