/*
 * Checks the reading of two JSON documents: a verifier's decision, and the inputs for the numeric,
 * sympy, z3 and lean4 checks. Accepted text is compared with the expected struct, and refused text
 * with the exact message. The tests separate three kinds of member: required ones, optional ones
 * where null means absent, and ones with a default that may be omitted but not null.
 */
#include "contracts/verifier_reply.h"

#include <gtest/gtest.h>

#include "document_test_util.h"

namespace pellrun::contracts {
namespace {

using testing::parse_or_die;
using testing::read_error;
using testing::read_ok;

TEST(VerifierDecisionWireTest, ReadsObjectAndArrayForms) {
  // An empty summary and an empty list of references are accepted: the members must be present,
  // but their content isn't checked.
  const auto a = read_ok<VerifierDecisionWire>(R"({"status":"fail","summary":"","evidence_refs":[]})");
  EXPECT_EQ(a, (VerifierDecisionWire{VerifierStatusWire::Fail, "", {}}));
  // The two alternative forms can be combined: the record is an array, and its first element gives
  // the status as an object with a null value.
  const auto b = read_ok<VerifierDecisionWire>(R"([{"unavailable":null},"s",["verifier-audit:1","x"]])");
  EXPECT_EQ(b, (VerifierDecisionWire{VerifierStatusWire::Unavailable, "s", {"verifier-audit:1", "x"}}));
  // This entry point takes a value that is already parsed. The arrow reads the result directly, so
  // the input must be one that is accepted.
  EXPECT_EQ(read_verifier_decision(parse_or_die(R"({"status":"error","summary":"x","evidence_refs":[]})"))->status,
            VerifierStatusWire::Error);
}

TEST(VerifierDecisionWireTest, RefusesWithTheReadersTexts) {
  // The decision refuses unknown members, so an added `confidence` fails even though the rest is
  // valid. An empty object names `status`, the first member declared. List elements are checked
  // one by one, which is why the number inside `evidence_refs` is reported as not being a string.
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {R"({"status":"pass","summary":"s","evidence_refs":[],"confidence":0.9})",
       "unknown field `confidence`, expected one of `status`, `summary`, `evidence_refs`"},
      {R"({"status":"pass","summary":"s"})", "missing field `evidence_refs`"},
      {R"({})", "missing field `status`"},
      {R"({"status":"pass","summary":"s","evidence_refs":["a",1]})", "invalid type: integer `1`, expected a string"},
      {R"({"status":"pass","summary":"s","evidence_refs":"a"})", "invalid type: string \"a\", expected a sequence"},
      {R"({"status":"Pass","summary":"s","evidence_refs":[]})",
       "unknown variant `Pass`, expected one of `pass`, `fail`, `unavailable`, `error`"},
      {R"({"status":{"pass":1},"summary":"s","evidence_refs":[]})", "invalid type: integer `1`, expected unit"},
      {R"({"status":{},"summary":"s","evidence_refs":[]})", "invalid value: map, expected map with a single key"},
      {R"({"status":5,"summary":"s","evidence_refs":[]})", "invalid type: integer `5`, expected string or map"},
      {R"({"status":"pass","summary":null,"evidence_refs":[]})", "invalid type: null, expected a string"},
      {R"(["pass","s"])", "invalid length 2, expected struct VerifierDecisionWire with 3 elements"},
      {R"(["pass","s",[],1])", "invalid length 4, expected fewer elements in array"},
      {R"("pass")", "invalid type: string \"pass\", expected struct VerifierDecisionWire"},
  };
  for (const auto& c : cases) EXPECT_EQ(read_error<VerifierDecisionWire>(c.text), c.message) << c.text;
}

TEST(VerificationInputsTest, AbsentNullAndDefaults) {
  // Four ways of giving nothing lead to the same default struct: no members, null members, an
  // empty array and an array that stops early.
  EXPECT_EQ(read_ok<VerificationInputs>("{}"), VerificationInputs{});
  EXPECT_EQ(read_ok<VerificationInputs>(R"({"numeric":null,"sympy":null,"z3":null,"lean4":null})"),
            VerificationInputs{});
  EXPECT_EQ(read_ok<VerificationInputs>("[]"), VerificationInputs{});
  EXPECT_EQ(read_ok<VerificationInputs>("[null,null]"), VerificationInputs{});

  const auto in = read_ok<VerificationInputs>(
      R"({"numeric":{"actual":2,"expected":2.0},"z3":{"claim":"","var":"x"},"lean4":["theorem t : True := trivial"]})");
  ASSERT_TRUE(in.numeric.has_value());
  EXPECT_EQ(in.numeric->actual, 2.0);
  EXPECT_EQ(in.numeric->expected, 2.0);
  // The tolerance wasn't given, so it takes its default of 1e-9. The integer 2 above was read as
  // 2.0.
  EXPECT_EQ(in.numeric->tolerance, 1e-9);
  ASSERT_TRUE(in.z3.has_value());
  // The domain is "Real" unless the input names another. The empty claim in the same object is
  // accepted as it is.
  EXPECT_EQ(in.z3->domain, "Real");
  EXPECT_FALSE(in.sympy.has_value());
  EXPECT_EQ(in.lean4->code, "theorem t : True := trivial");

  EXPECT_EQ(read_ok<Z3Input>(R"({"claim":"x>0","var":"x","domain":"Int"})").domain, "Int");
  EXPECT_EQ(read_ok<NumericInput>("[1.5,1.5]"), (NumericInput{1.5, 1.5, 1e-9}));
  // A third element replaces the default tolerance. The value -0.5 is kept, so the reader doesn't
  // require a tolerance to be positive.
  EXPECT_EQ(read_ok<NumericInput>("[1,-1,-0.5]"), (NumericInput{1.0, -1.0, -0.5}));
  EXPECT_EQ(read_ok<SympyInput>(R"(["x-1"])").residual, "x-1");
}

TEST(VerificationInputsTest, RefusesWithTheReadersTexts) {
  // A default applies to a missing member, not to a null: "tolerance":null and "domain":null are
  // refused, while "numeric":null just means absent. In arrays, [1.5] fails at position 1 because
  // `expected` is required; the message says 3 elements although the tolerance may be left off.
  // Lean4 input refuses unknown members, and with a single allowed name the text drops "one of".
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {R"({"numeric":{"actual":1,"expected":1,"tolerance":null}})", "invalid type: null, expected f64"},
      {R"({"numeric":{"actual":"1","expected":1}})", "invalid type: string \"1\", expected f64"},
      {R"({"numeric":{"actual":1}})", "missing field `expected`"},
      {R"({"numeric":[1.5]})", "invalid length 1, expected struct NumericInput with 3 elements"},
      {R"({"numeric":[1,2,3,4]})", "invalid length 4, expected fewer elements in array"},
      {R"({"z3":{"claim":"c","var":"x","domain":null}})", "invalid type: null, expected a string"},
      {R"({"z3":{"var":"x"}})", "missing field `claim`"},
      {R"({"z3":["c"]})", "invalid length 1, expected struct Z3Input with 3 elements"},
      {R"({"sympy":{}})", "missing field `residual`"},
      {R"({"sympy":[]})", "invalid length 0, expected struct SympyInput with 1 element"},
      {R"({"lean4":{"code":"c","extra":1}})", "unknown field `extra`, expected `code`"},
      {R"({"lean4":"c"})", "invalid type: string \"c\", expected struct Lean4Input"},
      {R"({"numeric":null,"coq":{}})", "unknown field `coq`, expected one of `numeric`, `sympy`, `z3`, `lean4`"},
      {R"([null,null,null,null,null])", "invalid length 5, expected fewer elements in array"},
      {R"(true)", "invalid type: boolean `true`, expected struct VerificationInputs"},
  };
  // The input is printed on failure because messages such as "expected f64" don't say which member
  // was at fault.
  for (const auto& c : cases) EXPECT_EQ(read_error<VerificationInputs>(c.text), c.message) << c.text;
}

}  // namespace
}  // namespace pellrun::contracts
