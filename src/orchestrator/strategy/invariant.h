// Invariant violations of the strategy code: states that the code before
// them rules out (a built-in table that does not register, a resolved module
// that is not among the selections it was resolved from). They are defects,
// never errors a caller can act on, so they are not returned as values: the
// call throws std::logic_error with the given message, which the Python call
// boundary turns into NativePanicError. Nothing reaches this on valid data.
#pragma once

#include <stdexcept>
#include <string>

namespace pellrun::orchestrator {

[[noreturn]] inline void strategy_invariant_violation(const char* message) { throw std::logic_error(message); }

}  // namespace pellrun::orchestrator
