// The identities of the tool boundary: the hash of a tool contract, of a
// contract that could not be resolved, and of the input of a call that
// failed before dispatch. Each is the canonical hash (canonical_json_sha256)
// of one small JSON record, so every component that names the same fact
// computes the same 64 lower-case hexadecimal digits. The embedded tool
// catalogue hashes its contracts with tool_contract_hash as well.
//
// Pure functions; never fail; safe on any thread.
#pragma once

#include <string>
#include <string_view>

#include "core/port_error.h"
#include "orchestrator/run/tool_call_records.h"

namespace pellrun::orchestrator {

// The contract version paired with tool_contract_unavailable_hash.
inline constexpr std::string_view kUnavailableContractVersion = "unavailable";

// The hash of {schema_version "tool-contract-binding-v1", tool_id,
// capability, version, args_schema (the schema's JSON text as one string),
// preconditions, postconditions, idempotent, timeout_ms}.
std::string tool_contract_hash(const RuntimeToolContract& contract);

// The hash of {schema_version "tool-contract-unavailable-v1", capability,
// version "unavailable"}.
std::string tool_contract_unavailable_hash(std::string_view capability);

// The hash of {schema_version "tool-boundary-failure-input/v1", node_id,
// capability, port (the failing component), error_kind (the variant name,
// e.g. "DeadlineExceeded"), error_code}; the message takes no part.
std::string tool_boundary_failure_input_hash(std::string_view node_id, std::string_view capability,
                                             std::string_view port, const core::PortError& error);

}  // namespace pellrun::orchestrator
