// The two lookup tables a solver keeps of its tool callback's frozen
// contract catalogue, both keyed by capability:
//   entry hashes    the SHA-256 (64 lower-case hexadecimal digits) of the
//                   contract entry's compact, key-sorted JSON text;
//   binding hashes  tool_contract_hash of the contract's
//                   "tool-contract-binding-v1" record, built from tool_id,
//                   capability, version, args_schema (its compact text),
//                   idempotent, timeout_ms and empty pre- and
//                   postcondition lists: the hash the tool gate admits.
// Only those six members of an entry are read here; the embedded tool port
// checks the rest of the catalogue.
//
// Pure; safe on any thread.
#pragma once

#include <expected>
#include <functional>
#include <map>
#include <string>

#include "core/validated_json.h"

namespace pellrun::python {

struct ToolContractTables {
  std::map<std::string, std::string, std::less<>> entry_hashes;
  std::map<std::string, std::string, std::less<>> binding_hashes;
};

// The error code of every refusal below; no detail is given.
inline constexpr std::string_view kContractsFailed = "contracts_failed";

// The tables of a canonical contracts text. Refused with "contracts_failed"
// when the text is not an array, an element is not an object with a string
// "capability", "tool_id" or "version" is not a string, "args_schema" is
// absent, "idempotent" is not a boolean, "timeout_ms" is not an integer from
// 0 to 2^64-1, or a capability occurs twice. An empty array gives empty
// tables.
std::expected<ToolContractTables, std::string> build_tool_contract_catalogue(const core::ValidatedJson& contracts);

}  // namespace pellrun::python
