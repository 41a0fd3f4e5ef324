/*
 * Checks blueprint and graph documents in their text form and answers with the name of the check
 * that accepted them. Both validators parse the text themselves and report a parse failure through
 * the same helper, so a caller gets either a schema name or a PortError. The contract function
 * writes a blueprint value to compact text, has the blueprint validator judge that text, and wraps
 * the same text with the returned name.
 */
#include "orchestrator/graph/contract_validators.h"

#include <array>
#include <memory>
#include <utility>

#include "core/validated_json.h"
#include "json/writer.h"
#include "reasoning/blueprint/blueprint_validator.h"

namespace pellrun::orchestrator {

namespace {

// The members a compiled graph must carry, in the order they are tested.
constexpr std::array<std::string_view, 4> kRequiredGraphMembers = {"graph_id", "graph_hash", "nodes", "edges"};

}  // namespace

core::PortError contract_json_error(const json::ParseError& error) {
  return core::PortError::with_message(core::PortErrorKind::InvalidInput, "invalid_contract_json", error.message());
}

std::expected<std::string, core::PortError> solution_blueprint_validator(std::span<const std::string> capabilities,
                                                                         std::string_view blueprint_text) {
  auto blueprint = json::parse(blueprint_text);
  if (!blueprint) return std::unexpected(contract_json_error(blueprint.error()));
  // Only the number of findings survives: three findings become "blueprint validation failed with
  // 3 diagnostic(s)", and their details are dropped here.
  if (auto valid = reasoning::validate_solution_blueprint(*blueprint, capabilities); !valid) {
    return std::unexpected(core::PortError::with_format(core::PortErrorKind::InvalidInput,
                                                        "invalid_solution_blueprint",
                                                        "blueprint validation failed with {} diagnostic(s)",
                                                        valid.error().size()));
  }
  return std::string(kValidatedBlueprintSchema);
}

std::expected<std::string, core::PortError> blueprint_graph_validator(std::string_view graph_text) {
  auto graph = json::parse(graph_text);
  if (!graph) return std::unexpected(contract_json_error(graph.error()));
  // The first absent member ends the check, so a graph lacking both "nodes" and "edges" is
  // reported as missing "nodes" only.
  for (std::string_view member : kRequiredGraphMembers) {
    if (graph->find(member) == nullptr) {
      return std::unexpected(core::PortError::with_format(core::PortErrorKind::InvalidInput, "invalid_blueprint_graph",
                                                          "compiled graph missing {}", member));
    }
  }
  return std::string(kValidatedGraphSchema);
}

std::expected<ValidatedContract, core::PortError> validate_solution_blueprint_contract(
    const json::Value& blueprint, std::span<const std::string> capabilities) {
  auto json = core::parse_json_text(json::to_compact_string(blueprint));
  if (!json) return std::unexpected(std::move(json).error());
  auto schema = solution_blueprint_validator(capabilities, json->text());
  if (!schema) return std::unexpected(std::move(schema).error());
  return validated_contract(std::move(*json), *schema);
}

// Does no checking itself, so callers must pass a document that the named validator has already
// accepted. The name is copied into a shared string, so the view need only last for the call.
ValidatedContract validated_contract(core::ValidatedJson json, std::string_view schema) {
  return ValidatedContract{std::move(json), std::make_shared<const std::string>(schema)};
}

}  // namespace pellrun::orchestrator
