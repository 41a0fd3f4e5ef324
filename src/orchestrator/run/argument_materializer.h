// JsonArgumentMaterializer: produces the argument object of one tool
// invocation from its materialization plan. Optional: a runtime holds one
// only when the host installs it.
//
// Materializers are shared (std::shared_ptr) for the life of one solve and
// must be safe to call from several threads of that solve at once.
#pragma once

#include <expected>

#include "core/operation_context.h"
#include "core/port_error.h"
#include "core/tool_materialization.h"

namespace pellrun::orchestrator {

class JsonArgumentMaterializer {
 public:
  JsonArgumentMaterializer() = default;
  JsonArgumentMaterializer(const JsonArgumentMaterializer&) = delete;
  JsonArgumentMaterializer& operator=(const JsonArgumentMaterializer&) = delete;
  virtual ~JsonArgumentMaterializer() = default;

  // The materialization (Ready with arguments, or unresolved), or a
  // PortError. Implementations check the context and the request's identity
  // (core::validate_materialization_identity) first and the result
  // (core::validate_materialized_arguments) last.
  virtual std::expected<core::ToolArgumentMaterialization, core::PortError> materialize(
      const core::OperationContext& context, const core::ToolArgumentMaterializationRequest& request) = 0;
};

}  // namespace pellrun::orchestrator
