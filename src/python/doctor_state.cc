#include "python/doctor_state.h"

#include "python/call_boundary.h"

namespace pellrun::python {

namespace {

using Outcome = std::expected<void, std::string>;

}  // namespace

Outcome DoctorState::ensure(const std::function<ProbeOutcome()>& probe) {
  std::unique_lock lock(mu_);
  switch (phase_) {
    case Phase::Ready:
      return {};
    case Phase::Failed:
      return std::unexpected(payload_);
    case Phase::Checking: {
      if (prober_ == std::this_thread::get_id()) return std::unexpected(std::string(kDoctorSyncError));
      lock.unlock();
      // The prober needs the interpreter lock to finish; wait without it.
      ReleasedInterpreterLock released;
      std::unique_lock wait_lock(mu_);
      settled_.wait(wait_lock, [this] { return phase_ != Phase::Checking; });
      if (phase_ == Phase::Ready) return {};
      return std::unexpected(payload_);
    }
    case Phase::Unchecked:
      break;
  }
  phase_ = Phase::Checking;
  prober_ = std::this_thread::get_id();
  lock.unlock();

  // A probe that unwinds must not leave the waiters asleep: the guard
  // settles the state as a sync error (its text is made before the probe
  // runs, so settling it cannot fail).
  struct UnwindGuard {
    DoctorState& state;
    std::string code{kDoctorSyncError};
    bool armed = true;
    ~UnwindGuard() {
      if (armed) state.settle(Phase::Failed, std::move(code));
    }
  } guard{*this};
  ProbeOutcome outcome = probe();
  if (outcome) {
    settle(Phase::Ready, std::move(*outcome));
    guard.armed = false;
    return {};
  }
  std::string code = outcome.error();
  settle(Phase::Failed, std::move(outcome.error()));
  guard.armed = false;
  return std::unexpected(std::move(code));
}

void DoctorState::settle(Phase phase, std::string payload) {
  {
    std::lock_guard lock(mu_);
    // Only the prober settles, once; nothing below can throw.
    if (phase_ == Phase::Checking) {
      phase_ = phase;
      payload_.swap(payload);
    }
  }
  settled_.notify_all();
}

std::string DoctorState::label() const {
  std::lock_guard lock(mu_);
  switch (phase_) {
    case Phase::Unchecked:
      return "unchecked";
    case Phase::Checking:
      return "checking";
    case Phase::Ready:
      return payload_;
    case Phase::Failed:
      return "doctor_failed";
  }
  return "doctor_failed";
}

DoctorState::Phase DoctorState::phase() const {
  std::lock_guard lock(mu_);
  return phase_;
}

}  // namespace pellrun::python
