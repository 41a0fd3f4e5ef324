/*
 * Turns a failed model turn into one line of text, a fixed phrase for the kind followed by the
 * detail unaltered.
 */
#include "reasoning/planning/model_phase_port.h"

namespace pellrun::reasoning {

std::string ModelPhaseError::display() const {
  switch (kind) {
    case Kind::ScriptExhausted: return "script exhausted for " + detail;
    case Kind::CapabilityMissing: return "capability unavailable: " + detail;
    case Kind::PortRejected: return "port rejected request: " + detail;
  }
  return {};
}

}  // namespace pellrun::reasoning
