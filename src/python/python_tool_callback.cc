#include "python/python_tool_callback.h"

#include <exception>

#include "json/parser.h"
#include "orchestrator/tools/bounded_tool_json.h"
#include "python/arguments.h"
#include "python/host_exception.h"
#include "python/host_json.h"
#include "python/host_reply.h"
#include "python/python_entry.h"

namespace pellrun::python {

namespace {

constexpr std::string_view kDoctorInvalid = "doctor_invalid";
constexpr std::string_view kDoctorFailed = "doctor_failed";
constexpr std::string_view kInvalidResult = "invalid_result";
constexpr std::string_view kExecutionFailed = "execution_failed";
constexpr std::string_view kInputPrefix = "project tool callback input: ";
// No Python may run once the interpreter is shutting down; the port reads
// "unavailable" in the text as an Unavailable failure.
constexpr std::string_view kShutdownFailure =
    "embedded tool callback unavailable: the Python interpreter is shutting down";
// Longest doctor profile, in bytes.
constexpr std::size_t kMaxDoctorProfileBytes = 64;

std::unexpected<std::string> code(std::string_view text) { return std::unexpected(std::string(text)); }

bool is_profile_byte(char c) noexcept {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

bool is_valid_profile(std::string_view profile) noexcept {
  if (profile.empty() || profile.size() > kMaxDoctorProfileBytes) return false;
  for (char c : profile) {
    if (!is_profile_byte(c)) return false;
  }
  return true;
}

}  // namespace

std::expected<std::shared_ptr<PythonToolCallback>, std::string> PythonToolCallback::create(PyObject* callback) {
  PyRef json = import_host_json();
  if (!json) {
    discard_exception();
    return code(kDoctorInvalid);
  }
  PyRef published = PyRef::steal(PyObject_CallMethod(callback, "contracts", nullptr));
  if (!published) {
    discard_exception();
    return code(kContractsFailed);
  }
  // allow_nan=False: a NaN or an infinity in a contract fails here.
  auto text = host_dumps(json.get(), published.get(), DumpsForm::Strict, kMaxHostReplyBytes);
  if (!text) {
    discard_exception();
    return code(kContractsFailed);
  }
  auto canonical = core::parse_json_text(std::move(*text), json::DecimalText::WrittenFromDoubles);
  if (!canonical) return code(kContractsFailed);
  auto tables = build_tool_contract_catalogue(*canonical);
  if (!tables) return std::unexpected(std::move(tables.error()));
  return std::shared_ptr<PythonToolCallback>(
      new PythonToolCallback(callback, std::move(*canonical), std::move(*tables)));
}

PythonToolCallback::PythonToolCallback(PyObject* callback, core::ValidatedJson contracts, ToolContractTables tables)
    : callback_(Py_NewRef(callback)), contracts_(std::move(contracts)), tables_(std::move(tables)) {}

PythonToolCallback::~PythonToolCallback() { release_later(callback_); }

std::expected<core::ValidatedJson, std::string> PythonToolCallback::contracts() { return contracts_; }

std::expected<core::ValidatedJson, orchestrator::ToolCallbackFailure> PythonToolCallback::execute(
    std::string_view tool_id, const core::ValidatedJson& arguments) {
  PythonEntry entry;
  if (!entry.entered()) return code(kShutdownFailure);
  try {
    return execute_locked(tool_id, arguments);
  } catch (const std::exception&) {
    // Only memory exhaustion gets here. A probe that unwound has left the
    // doctor failed for good; report that, else the call's own failure.
    discard_exception();
    return code(doctor_.phase() == DoctorState::Phase::Failed ? kDoctorSyncError : kExecutionFailed);
  }
}

std::expected<void, std::string> PythonToolCallback::sync_doctor() {
  return doctor_.ensure([this] { return run_doctor_probe(); });
}

DoctorState::ProbeOutcome PythonToolCallback::run_doctor_probe() {
  PyRef answer = PyRef::steal(PyObject_CallMethod(callback_, "doctor", nullptr));
  if (!answer) {
    discard_exception();
    return code(kDoctorFailed);
  }
  PyRef json = import_host_json();
  if (!json) {
    discard_exception();
    return code(kDoctorInvalid);
  }
  auto text = host_dumps(json.get(), answer.get(), DumpsForm::Plain, kMaxHostReplyBytes);
  if (!text) {
    discard_exception();
    return code(kDoctorInvalid);
  }
  // The strict parser refuses the bare NaN that dumps writes for a
  // non-finite float.
  auto value = json::parse(*text, json::DecimalText::WrittenFromDoubles);
  if (!value) return code(kDoctorInvalid);
  const json::Value* profile = value->find("profile");
  const std::string* profile_text = profile == nullptr ? nullptr : profile->if_string();
  if (profile_text == nullptr || !is_valid_profile(*profile_text)) return code(kDoctorInvalid);
  const json::Value* packages = value->find("packages");
  if (packages == nullptr || !packages->is_array()) return code(kDoctorInvalid);
  return *profile_text;
}

std::expected<core::ValidatedJson, orchestrator::ToolCallbackFailure> PythonToolCallback::execute_locked(
    std::string_view tool_id, const core::ValidatedJson& arguments) {
  if (auto doctor = sync_doctor(); !doctor) return std::unexpected(std::move(doctor.error()));

  PyRef json = import_host_json();
  PyRef args = json ? host_loads(json.get(), arguments.text()) : PyRef();
  if (!args) {
    std::string text(kInputPrefix);
    text += take_exception_description();
    return std::unexpected(std::move(text));
  }

  PyRef id = PyRef::steal(new_text(tool_id));
  PyRef result = id ? PyRef::steal(PyObject_CallMethod(callback_, "execute", "OO", id.get(), args.get())) : PyRef();
  if (!result) return std::unexpected(take_tool_error_code());

  // The port refuses a result whose compact text is longer than
  // kMaxToolOutputBytes; one that must be is refused before dumps writes it.
  auto text = host_dumps(json.get(), result.get(), DumpsForm::Plain, orchestrator::kMaxToolOutputBytes);
  if (!text && text.error() == DumpsFailure::TooLarge) return std::unexpected(orchestrator::ToolResultTooLarge{});
  if (!text) {
    discard_exception();
    return code(kInvalidResult);
  }
  // dumps writes NaN and Infinity by default; the strict parser refuses them.
  auto canonical = core::parse_json_text(std::move(*text), json::DecimalText::WrittenFromDoubles);
  if (!canonical) return code(kInvalidResult);
  return std::move(*canonical);
}

}  // namespace pellrun::python
