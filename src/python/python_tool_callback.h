// PythonToolCallback: the host program's `tool_callback` object as the
// runtime's tool callback (the embedded tool port wraps it) and as the
// blueprint_direct argument materializer.
//
// What the Python object offers, every call positional:
//   contracts()            once, when the solver is built: a JSON-serialisable
//                          list of contract objects
//   doctor()               at most once per solver object, before its first
//                          tool call or materialization: an object with
//                          "profile" (1 to 64 bytes of a-z, 0-9, "_", "-")
//                          and "packages" (an array)
//   execute(tool_id, args) once per tool call: a JSON-serialisable result;
//                          a failure is raised with a `code` attribute
// The materializer calls the module function
// blueprint_tool_materializer.materialize_runtime_tool_call(plan,
// tool_callback=<the object>) (see materialize below).
//
// The contracts are frozen at construction: written by the host's
// json.dumps(allow_nan=False, sort_keys=True, separators=(",", ":")),
// re-written in the system's compact form, and hashed into the two tables of
// tool_contract_tables.h. Nothing of them changes afterwards.
//
// Failures are values, never Python exceptions: short snake_case codes in a
// text (the port turns them into PortErrors), and from execute the bound:
//   "doctor_invalid"    json unavailable at construction; a doctor answer
//                       that is not serialisable, not strict JSON, longer
//                       than kMaxHostReplyBytes, or lacks a valid profile or
//                       a packages array
//   "contracts_failed"  contracts() missing or raising, not serialisable,
//                       longer than kMaxHostReplyBytes, or not a valid
//                       catalogue (tool_contract_tables.h)
//   "doctor_failed"     doctor() missing or raising
//   "embedded_tool_doctor_sync_error"  the doctor probe ended abnormally
//   "project tool callback input: {}"  the arguments did not load in Python
//   the exception's code, or "execution_failed"  execute raised
//   ToolResultTooLarge  (not a text) the result's compact JSON must be
//                       longer than the port accepts (kMaxToolOutputBytes),
//                       or its dumps text longer than kMaxHostReplyBytes
//                       (host_json.h): refused before dumps writes it, and
//                       reported by the port as its own result bound
//   "invalid_result"    the result is not serialisable or not strict JSON
//
// One object per solver, shared by the tool port and materializer of every
// solve of that solver (std::shared_ptr), so the doctor's outcome holds
// across solves. execute and materialize may be called from any thread that
// does not hold the interpreter lock; each takes the lock for its duration
// (PythonEntry), letting it go only while waiting for another caller's
// doctor probe. The tables and contracts text are read-only.
#pragma once

#include "python/py_ref.h"

#include <expected>
#include <memory>
#include <string>
#include <string_view>

#include "core/operation_context.h"
#include "core/port_error.h"
#include "core/tool_materialization.h"
#include "core/validated_json.h"
#include "orchestrator/run/argument_materializer.h"
#include "orchestrator/tools/embedded_tool_callback.h"
#include "python/doctor_state.h"
#include "python/tool_contract_tables.h"

namespace pellrun::python {

// The reason of every materialization this materializer resolves.
inline constexpr std::string_view kPythonMaterializerReason = "resolved_by_python_blueprint_tool_materializer";

class PythonToolCallback final : public orchestrator::EmbeddedToolCallback,
                                 public orchestrator::JsonArgumentMaterializer {
 public:
  // Interpreter lock held. Imports json ("doctor_invalid" on failure), calls
  // contracts() once and freezes the catalogue ("contracts_failed"); the
  // doctor state starts Unchecked. Keeps a new reference to `callback`.
  static std::expected<std::shared_ptr<PythonToolCallback>, std::string> create(PyObject* callback);

  // Releases the reference at once with the lock, else queues it.
  ~PythonToolCallback() override;

  // The frozen canonical contracts text; no Python call; never fails.
  std::expected<core::ValidatedJson, std::string> contracts() override;

  // In order: the doctor probe (sync_doctor); json.loads of the arguments;
  // the object's execute(tool_id, args); json.dumps of the result and its
  // compact re-writing. The result text or the code of the step that failed.
  std::expected<core::ValidatedJson, orchestrator::ToolCallbackFailure> execute(
      std::string_view tool_id, const core::ValidatedJson& arguments) override;

  // The blueprint_direct materializer (blueprint_tool_materializer.cc).
  // Checks the context and the request's identity; refuses other dispatch
  // modes; runs the doctor probe; calls materialize_runtime_tool_call(plan,
  // tool_callback=...) of the module found by the module rule; checks every
  // member of the reply against the request and the frozen tables; returns
  // the Ready arguments after validate_materialized_arguments and a last
  // context check. Codes are "python_blueprint_materializer_*"; see the .cc.
  std::expected<core::ToolArgumentMaterialization, core::PortError> materialize(
      const core::OperationContext& context, const core::ToolArgumentMaterializationRequest& request) override;

  // The doctor state for display (DoctorState::label).
  std::string doctor_label() const { return doctor_.label(); }
  const ToolContractTables& tables() const noexcept { return tables_; }

  PythonToolCallback(const PythonToolCallback&) = delete;
  PythonToolCallback& operator=(const PythonToolCallback&) = delete;

 private:
  PythonToolCallback(PyObject* callback, core::ValidatedJson contracts, ToolContractTables tables);

  // Interpreter lock held for all below.
  std::expected<void, std::string> sync_doctor();
  DoctorState::ProbeOutcome run_doctor_probe();
  std::expected<core::ValidatedJson, orchestrator::ToolCallbackFailure> execute_locked(
      std::string_view tool_id, const core::ValidatedJson& arguments);
  // Steps 5 to 17 of materialize: the Python part.
  std::expected<core::ValidatedJson, core::PortError> materialize_locked(
      const core::ToolArgumentMaterializationRequest& request);

  PyObject* callback_;  // strong reference
  const core::ValidatedJson contracts_;
  const ToolContractTables tables_;
  DoctorState doctor_;
};

}  // namespace pellrun::python
