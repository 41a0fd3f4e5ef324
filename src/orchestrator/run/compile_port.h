// CompilePort: turns a validated blueprint into a validated executable
// graph. ValidatedContract is what both sides of it carry: the document as
// compact JSON and the name of the validator that accepted it.
//
// Ports are shared (std::shared_ptr) for the life of one solve and must be
// safe to call from several threads of that solve at once.
#pragma once

#include <expected>
#include <memory>
#include <span>
#include <string>

#include "core/operation_context.h"
#include "core/port_error.h"
#include "core/validated_json.h"

namespace pellrun::orchestrator {

struct ValidatedContract {
  core::ValidatedJson json;  // compact JSON, object members in key order
  // The accepting validator's name, e.g.
  // "algorithm-validated-solution-blueprint-v1"; never empty, never null.
  std::shared_ptr<const std::string> schema_hash;
};

class CompilePort {
 public:
  CompilePort() = default;
  CompilePort(const CompilePort&) = delete;
  CompilePort& operator=(const CompilePort&) = delete;
  virtual ~CompilePort() = default;

  // Compiles `blueprint` (only its json is read) against the tool
  // capability names; the driver passes a child context named "compile".
  // The graph's ValidatedContract, or a PortError.
  virtual std::expected<ValidatedContract, core::PortError> compile(const core::OperationContext& context,
                                                                    const ValidatedContract& blueprint,
                                                                    std::span<const std::string> capabilities) = 0;
};

}  // namespace pellrun::orchestrator
