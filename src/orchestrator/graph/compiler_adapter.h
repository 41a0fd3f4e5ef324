// CompilerAdapter: the CompilePort of every run. It lowers a blueprint's
// proof obligations, compiles it into an executable graph and checks the
// graph (blueprint_graph_validator). It writes nothing and holds nothing, so
// one instance may serve any number of threads at once; the only shared
// object it reads is the context's cancellation flag.
#pragma once

#include <expected>
#include <span>
#include <string>

#include "core/operation_context.h"
#include "core/port_error.h"
#include "orchestrator/run/compile_port.h"

namespace pellrun::orchestrator {

class CompilerAdapter final : public CompilePort {
 public:
  CompilerAdapter() = default;

  // In this order, the first failure ending the call: a cancelled context
  // (checked only here; the deadline is not) gives Cancelled
  // "compile_cancelled" with the context's operation id; the blueprint's
  // json is decoded (decode_validated_json's error unchanged); its proof
  // obligations are lowered with the context's run and trace ids
  // (InvalidInput "proof_obligation_lowering_failed" with the lowering
  // error's text); it is compiled (InvalidInput "blueprint_compile_failed"
  // with the compile error's text); the graph's compact text
  // (parse_json_text) is accepted by blueprint_graph_validator.
  std::expected<ValidatedContract, core::PortError> compile(const core::OperationContext& context,
                                                            const ValidatedContract& blueprint,
                                                            std::span<const std::string> capabilities) override;
};

}  // namespace pellrun::orchestrator
