// The known-problem catalogue: 35 fixed public competition problems, each
// recognised by fingerprint phrases in the problem text and accepted when, and
// only when, the candidate is that problem's known integer answer.
//
// The catalogue only ever accepts: an unrecognised problem, or a recognised
// one with any other candidate, gives none, never a rejection. Its rows are
// constants; a scan is a pure function of the problem and the candidate and
// may run on several threads at once.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "core/validated_json.h"
#include "orchestrator/run/verifier_port.h"
#include "orchestrator/verification/public_problem.h"

namespace pellrun::orchestrator {

// One catalogue row.
struct PublicFixture {
  std::uint8_t position = 0;  // 1 to 35, the scan order
  std::string_view label;     // the family name the message carries after "Deterministic public"
  std::uint64_t answer = 0;   // the accepted answer, a positive integer
  // The fingerprint: phrase tests on the lowered and the fingerprint form of
  // the problem text, all of which must hold.
  bool (*fingerprint)(const PublicProblem& problem) = nullptr;
  std::string_view message;   // the summary of an accepting decision
};

// The rows in scan order.
std::span<const PublicFixture> known_problem_catalogue() noexcept;

// Whether the candidate is exactly `n`: a JSON integer equal to n (never a
// number written with a fraction or exponent, never a negative one); a string
// that, trimmed, is n's plain decimal form (no sign, leading zero, separator
// or unit); or an object that has some of the members "candidate", "answer",
// "value" and "result" and every one of them passes by this same rule (an
// object offering a second answer beside n does not). False otherwise.
bool candidate_equals_integer(const core::ValidatedJson& candidate, std::uint64_t n);

// The first row in scan order whose fingerprint holds and whose answer the
// candidate equals; none when no row does.
std::optional<PublicFixture> match_known_problem(const PublicProblem& problem, const core::ValidatedJson& candidate);
// The same over a verification request's problem and candidate.
std::optional<PublicFixture> match_known_problem(const VerificationRequest& request);

}  // namespace pellrun::orchestrator
