/*
 * Turns an accepted blueprint contract into an accepted graph contract. The blueprint's JSON is
 * decoded once, and that one value feeds both the obligation lowering and the graph compilation.
 * The compiled graph is then written out as text, checked, and paired with the schema name the
 * check hands back. Each stage returns on its first error, so a contract leaves here only after
 * every stage has passed.
 */
#include "orchestrator/graph/compiler_adapter.h"

#include <utility>

#include "core/validated_json.h"
#include "json/writer.h"
#include "orchestrator/graph/contract_validators.h"
#include "reasoning/blueprint/blueprint_compiler.h"
#include "reasoning/ir/obligations.h"

namespace pellrun::orchestrator {

std::expected<ValidatedContract, core::PortError> CompilerAdapter::compile(const core::OperationContext& context,
                                                                           const ValidatedContract& blueprint,
                                                                           std::span<const std::string> capabilities) {
  if (context.cancellation().is_cancelled()) {
    return std::unexpected(core::PortError(core::PortErrorKind::Cancelled, "compile_cancelled", context.operation_id()));
  }
  auto value = core::decode_validated_json(blueprint.json);
  if (!value) return std::unexpected(std::move(value).error());
  // Only the success of the lowering counts here: its result goes out of scope with this
  // statement, and the compilation below starts from the decoded blueprint again.
  if (auto lowered = reasoning::lower_proof_obligations(*value, context.run_id(), context.trace_id(), capabilities);
      !lowered) {
    return std::unexpected(core::PortError::with_message(core::PortErrorKind::InvalidInput,
                                                         "proof_obligation_lowering_failed", lowered.error().display()));
  }
  auto graph = reasoning::compile_blueprint_graph(*value, capabilities);
  if (!graph) {
    return std::unexpected(core::PortError::with_message(core::PortErrorKind::InvalidInput, "blueprint_compile_failed",
                                                         graph.error().display()));
  }
  auto json = core::parse_json_text(json::to_compact_string(*graph));
  if (!json) return std::unexpected(std::move(json).error());
  // The check reads the text of the very object that is returned, so the accepted text and the
  // delivered text cannot differ.
  auto schema = blueprint_graph_validator(json->text());
  if (!schema) return std::unexpected(std::move(schema).error());
  return validated_contract(std::move(*json), *schema);
}

}  // namespace pellrun::orchestrator
