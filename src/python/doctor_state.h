// DoctorState: the once-only dependency check ("doctor") of one tool
// callback, shared by every solve of a solver object.
//
// The state moves only forward: Unchecked, then Checking while the first
// caller runs the probe, then Ready (with the profile the probe reported)
// or Failed (with its error code) for the rest of the object's life. A
// failed probe is never retried: every later caller gets the stored code.
//
// Callers that arrive while the probe runs wait for its outcome and all see
// the same one; the probe runs at most once. The probe is Python code and
// needs the interpreter lock, so a waiter lets the lock go while it waits
// (holding it, it would block the prober for good). The state mutex is
// never held while the probe runs. A call made from inside the probe, on
// the prober's own thread (doctor() solving on its solver), cannot wait
// for itself: it fails with kDoctorSyncError and leaves the state alone.
//
// Should the probe end abnormally (a C++ exception unwinding through it),
// a guard stores the terminal failure "embedded_tool_doctor_sync_error" and
// wakes every waiter before the exception goes on. The state never returns
// to Unchecked, so even then doctor() is called at most once per object.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <expected>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace pellrun::python {

// The code of a probe that ended abnormally.
inline constexpr std::string_view kDoctorSyncError = "embedded_tool_doctor_sync_error";

class DoctorState {
 public:
  enum class Phase : std::uint8_t { Unchecked, Checking, Ready, Failed };
  // What the probe reports: the profile text, or the failure code.
  using ProbeOutcome = std::expected<std::string, std::string>;

  DoctorState() = default;
  DoctorState(const DoctorState&) = delete;
  DoctorState& operator=(const DoctorState&) = delete;

  // Success once the probe has passed; the stored code once it has failed.
  // The first caller runs `probe` on its own thread. Call with the
  // interpreter lock held (inside a module call or a PythonEntry); it is
  // held while the probe runs and let go only while waiting for another
  // caller's probe. An exception from `probe` leaves the state Failed with
  // kDoctorSyncError and is thrown on to this caller. Called again on the
  // prober's thread while its probe runs: kDoctorSyncError, nothing changed.
  std::expected<void, std::string> ensure(const std::function<ProbeOutcome()>& probe);

  // The state for display: "unchecked", "checking", the profile text when
  // Ready, "doctor_failed" when Failed. Never waits for a probe.
  std::string label() const;

  Phase phase() const;

 private:
  // Stores the outcome of the probe (only while Checking) and wakes every
  // waiter.
  void settle(Phase phase, std::string payload);

  mutable std::mutex mu_;
  std::condition_variable settled_;
  Phase phase_ = Phase::Unchecked;  // guarded by mu_; moves only forward
  std::thread::id prober_;          // guarded by mu_; the thread running the probe while Checking
  std::string payload_;             // guarded by mu_; profile when Ready, code when Failed
};

}  // namespace pellrun::python
