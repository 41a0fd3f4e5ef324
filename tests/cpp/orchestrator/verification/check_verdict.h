// Test helpers for the deterministic checks: a candidate from JSON text, and a
// check's outcome as one word so that cases read as tables.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/validated_json.h"
#include "orchestrator/run/verifier_port.h"
#include "orchestrator/verification/generic_decision.h"
#include "orchestrator/verification/generic_public_checks.h"

// Each test folder's helpers sit in an inline namespace of their own: all
// orchestrator tests link into one binary, where two helpers of one name
// would silently share a definition.
namespace pellrun::orchestrator::testing {
inline namespace verdict_fixtures {

inline core::ValidatedJson candidate_json(std::string_view text) {
  auto parsed = core::parse_json_text(std::string(text));
  EXPECT_TRUE(parsed.has_value()) << "candidate is not JSON: " << text;
  return parsed ? *parsed : *core::parse_json_text("null");
}

// "pass", "fail" or "none".
inline std::string verdict(const std::optional<LayerDecision>& decision) {
  if (!decision) return "none";
  switch (decision->status) {
    case VerificationStatus::Pass:
      return "pass";
    case VerificationStatus::Fail:
      return "fail";
    default:
      return "other";
  }
}

inline std::optional<LayerDecision> run_check(GenericCheck check, std::string_view problem,
                                              std::string_view candidate) {
  const PublicProblem forms(problem);
  return check(forms, candidate_json(candidate));
}

// One row of a check table: a problem, a candidate as JSON text and the
// expected outcome ("pass", "fail" or "none").
struct CheckCase {
  std::string_view problem;
  std::string_view candidate;
  std::string_view expected;
};

inline void expect_table(GenericCheck check, std::initializer_list<CheckCase> cases) {
  for (const CheckCase& c : cases) {
    EXPECT_EQ(verdict(run_check(check, c.problem, c.candidate)), c.expected)
        << "problem: " << c.problem << "\ncandidate: " << c.candidate;
  }
}

inline VerificationRequest request(std::string_view problem, std::string_view candidate) {
  return VerificationRequest{"obligation-1", std::string(problem), "GeneralMathQuestion", {}, candidate_json(candidate)};
}

// The generic checks' outcome for each row, whichever check decides it: a
// family's wordings are read by the dispatcher, as in a solve.
inline void expect_generic(std::initializer_list<CheckCase> cases) {
  for (const CheckCase& c : cases) {
    EXPECT_EQ(verdict(generic_public_checks(request(c.problem, c.candidate))), c.expected)
        << "problem: " << c.problem << "\ncandidate: " << c.candidate;
  }
}

// A problem the checks decide: its right candidate passes and each wrong
// one fails.
struct Decided {
  std::string_view problem;
  std::string_view right;
  std::vector<std::string_view> wrong;
};

// A problem whose words change the answer or leave it open, with a
// candidate (often the answer the family's formula would give): no check
// decides it, and the model verifier is asked.
struct Withdrawn {
  std::string_view problem;
  std::string_view candidate;
};

// Each row decided as a solve decides it, by the dispatcher; where `check`
// is given, by that check (the decision's evidence).
inline void expect_decided(const std::vector<Decided>& rows, std::string_view check = {}) {
  const auto expect = [check](std::string_view problem, std::string_view candidate, std::string_view expected) {
    const std::optional<LayerDecision> decision = generic_public_checks(request(problem, candidate));
    EXPECT_EQ(verdict(decision), expected) << "problem: " << problem << "\ncandidate: " << candidate;
    if (decision && !check.empty()) {
      EXPECT_EQ(decision->evidence.value_or(""), check) << "problem: " << problem;
    }
  };
  for (const Decided& row : rows) {
    expect(row.problem, row.right, "pass");
    for (std::string_view wrong : row.wrong) expect(row.problem, wrong, "fail");
  }
}

inline void expect_withdrawn(const std::vector<Withdrawn>& rows) {
  for (const Withdrawn& row : rows) {
    EXPECT_EQ(verdict(generic_public_checks(request(row.problem, row.candidate))), "none")
        << "problem: " << row.problem << "\ncandidate: " << row.candidate;
  }
}

}  // inline namespace verdict_fixtures
}  // namespace pellrun::orchestrator::testing
