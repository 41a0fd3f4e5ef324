/*
 * Pins the hashes that identify tool contracts and boundary failures. Expected values are SHA-256
 * digests of canonical JSON written out by hand, with sorted keys and no white space, so a renamed
 * key, changed schema_version or different encoding fails here. Further checks vary one input and
 * see whether the hash moves.
 */
#include "orchestrator/tools/tool_identity_records.h"

#include <gtest/gtest.h>

#include "core/sha256.h"
#include "cpp/orchestrator/graph/graph_fakes.h"

namespace pellrun::orchestrator {
namespace {

using testing::tool_contract;

TEST(ToolIdentityRecords, TheUnavailableContractHashesItsExactCanonicalText) {
  EXPECT_EQ(tool_contract_unavailable_hash("x"),
            core::sha256_hex(R"({"capability":"x","schema_version":"tool-contract-unavailable-v1","version":"unavailable"})"));
}

TEST(ToolIdentityRecords, TheContractHashBindsEveryPublishedFieldAndTheSchemaBytes) {
  const RuntimeToolContract contract = tool_contract();
  // The args schema appears as an escaped string, not as a nested object, which is why its exact
  // bytes count.
  EXPECT_EQ(tool_contract_hash(contract),
            core::sha256_hex(R"({"args_schema":"{\"type\":\"object\"}","capability":"sympy_solve","idempotent":true,)"
                             R"("postconditions":[],"preconditions":[],"schema_version":"tool-contract-binding-v1",)"
                             R"("timeout_ms":1000,"tool_id":"tool-1","version":"1.0.0"})"));
  const std::string hash = tool_contract_hash(contract);
  EXPECT_EQ(hash.size(), 64u);
  // The hash is bare hex, 64 characters with no algorithm prefix.
  EXPECT_FALSE(hash.starts_with("sha256:"));
  RuntimeToolContract changed = contract;
  changed.preconditions = {"input.x exists"};
  EXPECT_NE(tool_contract_hash(changed), hash);
  changed = contract;
  // One millisecond more is enough to give a different contract hash.
  changed.timeout_ms = 1001;
  EXPECT_NE(tool_contract_hash(changed), hash);
  // The schema is hashed as its text: white space inside it changes the hash.
  changed = contract;
  changed.args_schema = core::encode_json_text(R"({"type": "object"})").value();
  EXPECT_NE(tool_contract_hash(changed), hash);
}

// Two errors that differ only in message must share a hash, so that wording can change without
// changing the identity of the failure.
TEST(ToolIdentityRecords, ABoundaryFailureIsNamedByKindAndCodeNotMessage) {
  const core::PortError late(core::PortErrorKind::DeadlineExceeded, "deadline_exceeded", "first message");
  const core::PortError later(core::PortErrorKind::DeadlineExceeded, "deadline_exceeded", "another message");
  const std::string hash = tool_boundary_failure_input_hash("t", "sympy_solve", "tool-materializer", late);
  EXPECT_EQ(hash, tool_boundary_failure_input_hash("t", "sympy_solve", "tool-materializer", later));
  EXPECT_EQ(hash, core::sha256_hex(R"({"capability":"sympy_solve","error_code":"deadline_exceeded",)"
                                   R"("error_kind":"DeadlineExceeded","node_id":"t","port":"tool-materializer",)"
                                   R"("schema_version":"tool-boundary-failure-input/v1"})"));
  // The port name is part of the hashed text, so the same error at another port is a different
  // failure.
  EXPECT_NE(hash, tool_boundary_failure_input_hash("t", "sympy_solve", "argument_materializer", late));
}

}  // namespace
}  // namespace pellrun::orchestrator
