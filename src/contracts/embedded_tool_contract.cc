/*
 * Ties the published tool contract records to their JSON members and turns catalogue text into
 * typed contracts. Each json_record() describes one struct as a table, and the outer contract
 * holds the two policy structs as members, so reading one contract fills all three records. The
 * text readers hand straight over to json::read_text, while decode_validated_catalogue runs the
 * catalogue reader and turns its ParseError into a PortError.
 */
#include "contracts/embedded_tool_contract.h"

namespace pellrun::contracts {

// The std::size_t limits name the json::USize codec, while the std::uint64_t members of the other
// two records use the default one. The field is class_ because class is a C++ keyword.
const json::RecordDesc& PublishedComplexityPolicy::json_record() {
  using R = PublishedComplexityPolicy;
  // The reference leaves this function, so it must name an object that outlives the call; a table
  // held in a local would dangle.
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("PublishedComplexityPolicy", json::Closed, {
        json::field<&R::class_>("class"),
        json::field<&R::handler_bound>("handler_bound"),
        json::field<&R::max_input_bytes, json::USize>("max_input_bytes"),
        json::field<&R::max_json_depth, json::USize>("max_json_depth"),
        json::field<&R::max_json_nodes, json::USize>("max_json_nodes"),
        json::field<&R::max_output_bytes, json::USize>("max_output_bytes"),
    });
  });
  return desc;
}

const json::RecordDesc& PublishedDeadlinePolicy::json_record() {
  using R = PublishedDeadlinePolicy;
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("PublishedDeadlinePolicy", json::Closed, {
        json::field<&R::mode>("mode"),
        json::field<&R::soft_deadline_ms>("soft_deadline_ms"),
        json::field<&R::hard_kill>("hard_kill"),
    });
  });
  return desc;
}

const json::RecordDesc& PublishedEmbeddedToolContract::json_record() {
  using R = PublishedEmbeddedToolContract;
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("PublishedEmbeddedToolContract", json::Closed, {
        json::field<&R::schema_version>("schema_version"),
        json::field<&R::tool_id>("tool_id"),
        json::field<&R::capability>("capability"),
        json::field<&R::version>("version"),
        json::field<&R::args_schema>("args_schema"),
        json::field<&R::result_schema>("result_schema"),
        json::field<&R::preconditions>("preconditions"),
        json::field<&R::postconditions>("postconditions"),
        json::field<&R::deterministic>("deterministic"),
        json::field<&R::idempotent>("idempotent"),
        json::field<&R::side_effect_class>("side_effect_class"),
        json::field<&R::trust_source>("trust_source"),
        json::field<&R::timeout_ms>("timeout_ms"),
        json::field<&R::error_codes>("error_codes"),
        json::field<&R::safety_class>("safety_class"),
        json::field<&R::complexity_policy>("complexity_policy"),
        json::field<&R::deadline_policy>("deadline_policy"),
    });
  });
  return desc;
}

std::expected<PublishedEmbeddedToolContract, json::ParseError> PublishedEmbeddedToolContract::deserialize(
    std::string_view text) {
  return json::read_text<PublishedEmbeddedToolContract>(text);
}

std::expected<std::vector<PublishedEmbeddedToolContract>, json::ParseError> read_embedded_tool_catalogue(
    std::string_view text) {
  return json::read_text<std::vector<PublishedEmbeddedToolContract>>(text);
}

// Valid JSON can still have the wrong shape: the text {} is no array, so it ends here as an
// Internal error.
std::expected<std::vector<PublishedEmbeddedToolContract>, core::PortError> decode_validated_catalogue(
    const core::ValidatedJson& catalogue) {
  auto contracts = read_embedded_tool_catalogue(catalogue.text());
  if (!contracts) {
    return std::unexpected(core::PortError::with_message(core::PortErrorKind::Internal, "validated_json_decode_failed",
                                                         contracts.error().message()));
  }
  // The local's error type is ParseError and the result's is PortError, so the vector is moved out
  // and wrapped again.
  return std::move(*contracts);
}

}  // namespace pellrun::contracts
