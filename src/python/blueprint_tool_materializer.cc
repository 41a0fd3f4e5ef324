// The blueprint_direct argument materializer of PythonToolCallback: the
// plan goes to the project's Python function
//
//   blueprint_tool_materializer.materialize_runtime_tool_call(plan, tool_callback=<callback>)
//
// and every member of its reply is checked against the admitted request and
// the frozen catalogue tables before the arguments go back to the runtime.
// The reply is subscripted with text keys (normally a dict):
//   "status"                      the str "ready"
//   "capability"                  the request's capability, exactly
//   "capability_schema_sha256"    the request's capability schema hash, exactly
//   "capability_contract_sha256"  the capability's binding hash in the tables
//   "args"                        the argument object (compact JSON, an object,
//                                 at most 16384 bytes; args that must be
//                                 longer are refused before dumps writes
//                                 them, with core's
//                                 "materialized_arguments_too_large")
// Text items longer than kMaxHostReplyBytes count as missing.
//
// Module rule: a callback whose __name__ is a str of at least 15 bytes
// ending in ".embedded_tools" (a module pkg.embedded_tools) uses
// pkg.blueprint_tool_materializer and nothing else; any other callback uses
// blueprint_tool_materializer, then submission.blueprint_tool_materializer.
//
// Failures are PortErrors "python_blueprint_materializer_{suffix}" (and
// the bound's own error above); no
// Python exception escapes, nothing is retried or cached.
#include <fmt/format.h>

#include <exception>
#include <optional>

#include "python/arguments.h"
#include "python/host_exception.h"
#include "python/host_json.h"
#include "python/host_reply.h"
#include "python/python_entry.h"
#include "python/python_tool_callback.h"

namespace pellrun::python {

namespace {

using core::PortError;
using core::PortErrorKind;

constexpr std::string_view kEmbeddedToolsSuffix = ".embedded_tools";
// The shortest __name__ that names a package's embedded_tools module.
constexpr std::size_t kMinEmbeddedToolsName = 15;
constexpr const char* kModuleName = "blueprint_tool_materializer";
constexpr const char* kFallbackModuleName = "submission.blueprint_tool_materializer";
constexpr const char* kFunctionName = "materialize_runtime_tool_call";

std::unexpected<PortError> fail(PortErrorKind kind, std::string_view suffix, std::string_view message) {
  return std::unexpected(PortError::with_owned_code(kind, fmt::format("python_blueprint_materializer_{}", suffix),
                                                    message));
}

// The str value of reply[key]; nullopt (error consumed) when the item is
// missing, not a str, not UTF-8 or longer than kMaxHostReplyBytes.
std::optional<std::string> str_item(PyObject* reply, const char* key) {
  PyRef name = PyRef::steal(PyUnicode_FromString(key));
  PyRef item = name ? PyRef::steal(PyObject_GetItem(reply, name.get())) : PyRef();
  if (!item) {
    discard_exception();
    return std::nullopt;
  }
  if (!PyUnicode_Check(item.get())) return std::nullopt;
  auto text = to_bounded_text(item.get(), kMaxHostReplyBytes);
  if (!text) {
    discard_exception();
    return std::nullopt;
  }
  return std::string(*text);
}

// The module named by the rule, or nothing (error consumed).
PyRef import_materializer_module(PyObject* callback) {
  PyRef name = PyRef::steal(PyObject_GetAttrString(callback, "__name__"));
  if (!name) discard_exception();
  if (name && PyUnicode_Check(name.get())) {
    Py_ssize_t size = 0;
    const char* data = PyUnicode_AsUTF8AndSize(name.get(), &size);
    if (data == nullptr) discard_exception();
    const std::string_view text = data == nullptr ? std::string_view() : std::string_view(data, size);
    if (text.size() >= kMinEmbeddedToolsName && text.ends_with(kEmbeddedToolsSuffix)) {
      const std::string module =
          fmt::format("{}.{}", text.substr(0, text.size() - kEmbeddedToolsSuffix.size()), kModuleName);
      // Imported by a str of the whole name: a NUL in the package name must
      // not end it early and import another module.
      PyRef module_name = PyRef::steal(new_text(module));
      PyRef found = module_name ? PyRef::steal(PyImport_Import(module_name.get())) : PyRef();
      if (!found) discard_exception();
      return found;
    }
  }
  PyRef found = PyRef::steal(PyImport_ImportModule(kModuleName));
  if (found) return found;
  discard_exception();
  found = PyRef::steal(PyImport_ImportModule(kFallbackModuleName));
  if (!found) discard_exception();
  return found;
}

}  // namespace

std::expected<core::ToolArgumentMaterialization, PortError> PythonToolCallback::materialize(
    const core::OperationContext& context, const core::ToolArgumentMaterializationRequest& request) {
  if (auto active = context.check_active(); !active) return std::unexpected(std::move(active.error()));
  if (auto identity = core::validate_materialization_identity(request); !identity) {
    return std::unexpected(std::move(identity.error()));
  }
  if (request.mode != core::ToolDispatchMode::BlueprintDirect) {
    return fail(PortErrorKind::Unavailable, "unavailable", "Python materializer only handles blueprint_direct mode");
  }

  std::expected<core::ValidatedJson, PortError> arguments = std::unexpected(
      PortError(PortErrorKind::Unavailable, "python_blueprint_materializer_unavailable",
                "the Python interpreter is shutting down"));
  {
    PythonEntry entry;
    if (entry.entered()) {
      try {
        arguments = materialize_locked(request);
      } catch (const std::exception&) {
        // Only memory exhaustion gets here.
        discard_exception();
        arguments = std::unexpected(PortError(PortErrorKind::Internal, "python_blueprint_materializer_internal",
                                              "the Python materializer failed internally"));
      }
    }
  }
  if (!arguments) return std::unexpected(std::move(arguments.error()));

  auto outcome =
      core::ToolArgumentMaterialization::ready(std::move(*arguments), std::string(kPythonMaterializerReason));
  if (auto valid = core::validate_materialized_arguments(outcome); !valid) {
    return std::unexpected(std::move(valid.error()));
  }
  // A reply that arrives after a cancellation or past the deadline is dropped.
  if (auto active = context.check_active(); !active) return std::unexpected(std::move(active.error()));
  return outcome;
}

std::expected<core::ValidatedJson, PortError> PythonToolCallback::materialize_locked(
    const core::ToolArgumentMaterializationRequest& request) {
  if (auto doctor = sync_doctor(); !doctor) {
    return fail(PortErrorKind::Unavailable, "doctor_failed", doctor.error());
  }
  PyRef json = import_host_json();
  if (!json) {
    discard_exception();
    return fail(PortErrorKind::Internal, "json_unavailable", "Python json module is unavailable");
  }
  PyRef plan = host_loads(json.get(), request.plan.text());
  if (!plan) {
    discard_exception();
    return fail(PortErrorKind::InvalidInput, "plan_invalid", "materialization plan is not valid JSON");
  }
  PyRef module = import_materializer_module(callback_);
  if (!module) {
    return fail(PortErrorKind::Unavailable, "module_unavailable", "blueprint_tool_materializer module is unavailable");
  }
  PyRef kwargs = PyRef::steal(PyDict_New());
  if (!kwargs || PyDict_SetItemString(kwargs.get(), "tool_callback", callback_) < 0) {
    discard_exception();
    return fail(PortErrorKind::Internal, "kwargs_failed", "cannot bind tool callback keyword");
  }
  PyRef function = PyRef::steal(PyObject_GetAttrString(module.get(), kFunctionName));
  PyRef args = function ? PyRef::steal(PyTuple_Pack(1, plan.get())) : PyRef();
  PyRef reply = args ? PyRef::steal(PyObject_Call(function.get(), args.get(), kwargs.get())) : PyRef();
  if (!reply) return fail(PortErrorKind::InvalidInput, "rejected", take_tool_error_code());

  const auto status = str_item(reply.get(), "status");
  if (!status) return fail(PortErrorKind::InvalidInput, "status_invalid", "materialized call has no ready status");
  if (*status != "ready") {
    return fail(PortErrorKind::InvalidInput, "not_ready", "materializer returned a non-ready call");
  }
  const auto capability = str_item(reply.get(), "capability");
  if (!capability) {
    return fail(PortErrorKind::InvalidInput, "capability_invalid", "materialized call has no capability");
  }
  if (*capability != request.capability) {
    return fail(PortErrorKind::InvalidInput, "capability_mismatch",
                "materialized call capability does not match the admitted request");
  }
  const auto schema_hash = str_item(reply.get(), "capability_schema_sha256");
  if (!schema_hash) {
    return fail(PortErrorKind::InvalidInput, "schema_hash_invalid", "materialized call has no capability schema hash");
  }
  if (*schema_hash != request.capability_schema_hash) {
    return fail(PortErrorKind::InvalidInput, "schema_hash_mismatch",
                "materialized call schema hash does not match the admitted request");
  }
  const auto contract_hash = str_item(reply.get(), "capability_contract_sha256");
  if (!contract_hash) {
    return fail(PortErrorKind::InvalidInput, "contract_hash_invalid",
                "materialized call has no complete capability contract hash");
  }
  const auto entry = tables_.entry_hashes.find(request.capability);
  const auto binding = tables_.binding_hashes.find(request.capability);
  if (entry == tables_.entry_hashes.end() || binding == tables_.binding_hashes.end()) {
    return fail(PortErrorKind::Unavailable, "contract_unavailable",
                "capability is absent from the frozen callback contract catalogue");
  }
  if (*contract_hash != binding->second || request.capability_contract_hash != binding->second) {
    return fail(PortErrorKind::InvalidInput, "contract_hash_mismatch",
                fmt::format("materialized call or admitted request drifted from the frozen ToolGate contract: "
                            "materialized={} exact_catalogue={} admitted={} expected_port={}",
                            *contract_hash, entry->second, request.capability_contract_hash, binding->second));
  }

  PyRef key = PyRef::steal(PyUnicode_FromString("args"));
  PyRef materialized = key ? PyRef::steal(PyObject_GetItem(reply.get(), key.get())) : PyRef();
  if (!materialized) {
    discard_exception();
    return fail(PortErrorKind::InvalidInput, "args_missing", "materialized call has no args object");
  }
  // Arguments whose compact text must be longer than the request bound are
  // refused before dumps writes them, as the bound's own check would.
  auto text = host_dumps(json.get(), materialized.get(), DumpsForm::Plain, core::kMaxMaterializedArgumentBytes);
  if (!text && text.error() == DumpsFailure::TooLarge) return std::unexpected(core::materialized_arguments_too_large());
  if (!text && text.error() == DumpsFailure::TooDeep) {
    return fail(PortErrorKind::InvalidInput, "args_invalid", "materialized args are not valid opaque JSON");
  }
  if (!text) {
    discard_exception();
    return fail(PortErrorKind::InvalidInput, "args_invalid", "materialized args are not JSON serializable");
  }
  auto canonical = core::parse_json_text(std::move(*text), json::DecimalText::WrittenFromDoubles);
  if (!canonical) {
    return fail(PortErrorKind::InvalidInput, "args_invalid", "materialized args are not valid opaque JSON");
  }
  return std::move(*canonical);
}

}  // namespace pellrun::python
