/*
 * Checks how a validated blueprint is tied to the runtime request that will use it.
 * `bind_findings` turns a failed binding into readable lines, and the tests compare these lists
 * exactly, so wording and order are both fixed. Blueprint validation comes first, and the runtime
 * references are examined once it has passed.
 */
#include "reasoning/blueprint/request_binding.h"

#include <gtest/gtest.h>

#include "blueprint_fixture.h"

namespace pellrun::reasoning {
namespace {

using testing::parse_or_die;

// The problem_ref must equal the one in the fixture blueprint, or binding fails. The last value
// has 64 characters, the length of a SHA-256 digest in hex.
BlueprintBindingRequest good_request() {
  return {"problem:1", "route:1", "profile:1", "req-1", "trace-1", std::string(64, 'a')};
}

// An empty list means the binding succeeded.
std::vector<std::string> bind_findings(const json::Value& bp, const BlueprintBindingRequest& request) {
  auto r = bind_request_blueprint(bp, testing::tools(), request);
  if (r) return {};
  return format_diagnostic_list(r.error());
}

TEST(RequestBindingTest, BindsAValidPlan) {
  const json::Value bp = testing::valid_blueprint();
  auto binding = bind_request_blueprint(bp, testing::tools(), good_request());
  ASSERT_TRUE(binding.has_value());
  EXPECT_EQ(binding->blueprint_id, "bp-1");
  EXPECT_EQ(binding->revision, 0u);
  EXPECT_EQ(binding->blueprint_identity, blueprint_identity(bp));
  EXPECT_EQ(binding->problem_ref, "problem:1");
  EXPECT_EQ(binding->trace_id, "trace-1");
  EXPECT_EQ(binding->capability_snapshot_sha256, std::string(64, 'a'));
  // Binding the same input twice gives equal results.
  EXPECT_EQ(*binding, *bind_request_blueprint(bp, testing::tools(), good_request()));
}

TEST(RequestBindingTest, RevisionIsCheckedByTheValidatorFirst) {
  // Covers a negative number, a fraction, an exponent and a string. 2e3 is refused although its
  // value, 2000, is whole.
  for (const char* revision : {"-1", "1.5", "2e3", "\"0\""}) {
    json::Value bp = testing::valid_blueprint();
    bp.as_object().insert_or_assign("revision", parse_or_die(revision));
    // The request is left unfilled, yet no runtime finding appears: a validation failure ends the
    // check before the references are looked at.
    EXPECT_EQ(bind_findings(bp, BlueprintBindingRequest{}),
              (std::vector<std::string>{"InvalidShape: revision must be a non-negative integer"}))
        << revision;
  }
}

TEST(RequestBindingTest, RuntimeReferenceFindingsInOrder) {
  const json::Value bp = testing::valid_blueprint();
  // Each reference is empty or made of whitespace, including U+3000. All six are reported
  // together, and a blank problem_ref isn't also reported as a mismatch.
  BlueprintBindingRequest blank{"  ", "", " ", "\t", "\u3000", "\n"};
  EXPECT_EQ(bind_findings(bp, blank), (std::vector<std::string>{
                                          "LifecycleIdentityMismatch: runtime problem_ref must be non-empty",
                                          "LifecycleIdentityMismatch: runtime route_ref must be non-empty",
                                          "LifecycleIdentityMismatch: runtime profile_ref must be non-empty",
                                          "LifecycleIdentityMismatch: runtime request_id must be non-empty",
                                          "LifecycleIdentityMismatch: runtime trace_id must be non-empty",
                                          "LifecycleIdentityMismatch: runtime capability_snapshot_sha256 must be "
                                          "non-empty",
                                      }));
  BlueprintBindingRequest padded = good_request();
  // References are compared exactly; the trailing blank is enough to make a mismatch.
  padded.problem_ref = "problem:1 ";
  EXPECT_EQ(bind_findings(bp, padded),
            (std::vector<std::string>{
                "LifecycleIdentityMismatch: blueprint problem_ref does not match the admitted runtime problem"}));
}

TEST(RequestBindingTest, ValidationFindingsAreReturnedUnchanged) {
  json::Value bp = testing::valid_blueprint();
  bp.as_object().erase("strategy");
  EXPECT_EQ(bind_findings(bp, BlueprintBindingRequest{}),
            (std::vector<std::string>{"InvalidShape: strategy must be a non-empty string"}));
}

}  // namespace
}  // namespace pellrun::reasoning
